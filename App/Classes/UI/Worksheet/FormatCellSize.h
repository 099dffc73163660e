#pragma once

// The Format Cells panel's Size page as the panel uses it: the first
// column's width and first row's height of the selection, and whether the
// user moved either (only then does Save write it). The page's sliders
// come with the size page's own work; until then its tab shows an empty
// page and both marks stay false.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Grid/Region.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

class FormatCellSize final : public BaseViewController {
public:
    static Ref<FormatCellSize> object()
    {
        Ref<FormatCellSize> page = adoptRef(new FormatCellSize());
        page->title = Bundle::LocalizedString(u"Size", u"Quv_Localizable")->UTF8();
        return page;
    }
    ValueObject cellWidth() const { return m_cellWidth; }
    void setCellWidth(ValueObject v) { m_cellWidth = v; }
    ValueObject cellHeight() const { return m_cellHeight; }
    void setCellHeight(ValueObject v) { m_cellHeight = v; }
    bool widthDirty() const { return m_widthDirty; }
    void setWidthDirty(bool on) { m_widthDirty = on; }
    bool heightDirty() const { return m_heightDirty; }
    void setHeightDirty(bool on) { m_heightDirty = on; }

private:
    FormatCellSize() = default;
    ValueObject m_cellWidth;
    ValueObject m_cellHeight;
    bool m_widthDirty = false;
    bool m_heightDirty = false;
};

} // namespace kelmo
