#pragma once

// An object of a container's vertical sequence (a paragraph or a table):
// alignment and list state.

#include "App/Classes/WordProcessor/BaseChildObject.h"
#include "App/Classes/WordProcessor/Line.h"

namespace kelmo::wp {

class StyleChange;

class DocumentObject : public BaseChildObject {
public:
    int32_t GetLevel() const noexcept { return level; }
    void SetLevel(int32_t value) noexcept { level = value; }
    int32_t GetBulletNumber() const noexcept { return bulletNumber; }
    void SetBulletNumber(int32_t value) noexcept { bulletNumber = value; }
    bool numbering() const noexcept { return bulletNumber > 0; }
    bool isBulleted() const noexcept { return m_bBulleted; }
    void setAlignment(int32_t value) noexcept { alignment = value; }
    // True when the object is no longer among its parent's children.
    bool isOrphan() const noexcept;
    // The default paragraph style of the Document above; null when none.
    StyleChange* defaultParagraphStyle() const noexcept;

    void Copy(BaseChildObject& target) const override;
    // What a new paragraph inherits from the one it is made from: width,
    // left margin and its scaling flag, alignment, bullet flag and level
    // (not the bullet number).
    void copyAttributes(DocumentObject& target) const noexcept;
    // The parent's width less the scaled side margins (negative ones as 0).
    void updateWidthFromParent() noexcept;
    // Moves the left margin by delta within [minimum, maximum] (a step
    // past the maximum is refused), the level with it, and re-breaks.
    virtual void indentBy(int32_t delta, int32_t minimum, int32_t maximum);
    // The flag, the number (1 when numbering), and with indent a step of 30
    // in or out within the width (300 when 0).
    void setBulleted(bool bulleted, bool indent, bool numbering);
    void setBulleted(bool bulleted) { setBulleted(bulleted, true, false); }
    void setBulletedNumber(bool bulleted, int32_t number)
    {
        setBulleted(bulleted, false, number > 0);
        bulletNumber = number;
    }
    virtual void setAlignmentAll(int32_t value) { alignment = value; }
    // The list-numbering step past this object: 1; a table its children.
    virtual uint32_t bulletNumberIncrement() const noexcept { return 1; }
    virtual void SetLineSpacingMultiplierAll(double) { }

    // Layout, as a paragraph and a table both answer it; the base has no
    // lines and no height.
    virtual double height() { return 0; }
    // Re-breaks the lines for the rectangle's width from the line index;
    // lineCountChanged (may be null) tells whether the count changed.
    virtual void recalculateLines(const LayoutRect& /*rect*/, bool* /*lineCountChanged*/, int32_t /*fromLine*/) { }
    virtual void recalculateLines() { }
    virtual void resizeLines() { }
    // The scaled left margin (0 when negative), plus layoutX for an object
    // standing in the root, plus the parent's offset.
    double XOffsetFromTopLevel() noexcept override;
    double YOffsetFromTopLevel() noexcept override { return layoutY; }

    int32_t alignment = 0; // 0 left, 1 centre, 2 right, 3 justified
    bool m_bBulleted = false;
    int32_t bulletNumber = 0; // above 0: a numbered item with this number
    int32_t level = 0;

protected:
    DocumentObject() = default;
};

} // namespace kelmo::wp
