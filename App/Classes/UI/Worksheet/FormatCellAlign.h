#pragma once

// The Format Cells panel's Alignment page as the panel uses it: the
// selection's horizontal and vertical alignment, merge and wrap, as the
// panel read them, and the marks of those the user changed (only those
// does Save write). The page's controls come with the alignment page's
// own work; until then its tab shows an empty page and no mark is set.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Grid/Region.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

class FormatCellAlign final : public BaseViewController {
public:
    enum Changed : unsigned {
        kChangedHorizAlign = 1u << 0,
        kChangedVertAlign = 1u << 1,
        kChangedMergeCells = 1u << 2,
        kChangedWrapText = 1u << 3,
    };
    static Ref<FormatCellAlign> object()
    {
        Ref<FormatCellAlign> page = adoptRef(new FormatCellAlign());
        page->title = Bundle::LocalizedString(u"Align", u"Quv_Localizable")->UTF8();
        return page;
    }
    ValueObject horizAlign() const { return m_horizAlign; }
    void setHorizAlign(ValueObject v) { m_horizAlign = v; }
    ValueObject vertAlign() const { return m_vertAlign; }
    void setVertAlign(ValueObject v) { m_vertAlign = v; }
    ValueObject mergeCells() const { return m_mergeCells; }
    void setMergeCells(ValueObject v) { m_mergeCells = v; }
    ValueObject wrapText() const { return m_wrapText; }
    void setWrapText(ValueObject v) { m_wrapText = v; }
    bool changedByUser(Changed value) const { return (m_changed & value) != 0; }
    void markChanged(Changed value) { m_changed |= value; }

private:
    FormatCellAlign() = default;
    ValueObject m_horizAlign;
    ValueObject m_vertAlign;
    ValueObject m_mergeCells;
    ValueObject m_wrapText;
    unsigned m_changed = 0;
};

} // namespace kelmo
