#pragma once

// An object of a container's vertical sequence (a paragraph or a table):
// alignment and list state.

#include "App/Classes/WordProcessor/BaseChildObject.h"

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

    int32_t alignment = 0; // 0 left, 1 centre, 2 right, 3 justified
    bool m_bBulleted = false;
    int32_t bulletNumber = 0; // above 0: a numbered item with this number
    int32_t level = 0;

protected:
    DocumentObject() = default;
};

} // namespace kelmo::wp
