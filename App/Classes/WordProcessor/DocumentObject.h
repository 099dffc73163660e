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
