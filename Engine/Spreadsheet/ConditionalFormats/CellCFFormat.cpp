/*
 * Gathers the conditional-format answers for one cell in a single pass over the rule manager and
 * serves later reads from fields. The format getters go through Setup, which fills the fields once
 * and notes in a bit mask which answers were given. Reset returns the object to its unfilled state
 * for another position or generation, and IsUpdated tells whether that is due. Without a manager
 * Setup does nothing and the getters return the defaults.
 */
#include "Engine/Spreadsheet/ConditionalFormats/CellCFFormat.h"

#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"

namespace kelmo {

Ref<CellCFFormat> CellCFFormat::Create(CFRuleManager* manager, uint32_t generation, int32_t col, int32_t row)
{
    return adoptRef(new CellCFFormat(manager, generation, col, row));
}

CellCFFormat::CellCFFormat(CFRuleManager* manager, uint32_t generation, int32_t col, int32_t row)
    : m_pCFRuleManager(manager),
      m_uiRow(row),
      m_uiColumn(col),
      m_ulRefCount(generation)
{
}

CellCFFormat::~CellCFFormat() = default;

// These values repeat the member initialisers in the class, so a default changed in one place has
// to change in the other. Clearing m_bSetup makes the next getter ask the manager again.
void CellCFFormat::Clear()
{
    m_bSetup = false;
    m_dwFormatsSetFlag = 0;
    m_dwBackGroundColor = 0xFFFFFF00u;
    m_pBackGroundGradient = nullptr;
    m_b3HasGradient = -1;
    m_dwTextColor = 0xFFFFFF00u;
    m_topBorder = m_bottomBorder = m_leftBorder = m_rightBorder = nullptr;
    m_bBold = m_bItalic = m_bStrikethrough = false;
    m_eUnderlineType = 0;
    m_eIconsetType = 4;
    m_uiIconsetIndex = 0;
    m_pBarInfo = nullptr;
    m_dBarValue = 0;
    m_bShowTextValue = true;
    m_bApplyIconsetAlignment = false;
    m_psNumberFormatCode = nullptr;
}

void CellCFFormat::Reset(uint32_t generation, int32_t col, int32_t row)
{
    Clear();
    m_ulRefCount = generation;
    m_uiColumn = col;
    m_uiRow = row;
}

// Tests for equality, not order: any other count in the manager makes the result stale. Without a
// manager the answer is false.
bool CellCFFormat::IsUpdated() const
{
    return m_pCFRuleManager && m_ulRefCount == m_pCFRuleManager->GetRefCount();
}

KelmoGradient* CellCFFormat::GetBackgroundGradient()
{
    Setup();
    return m_pBackGroundGradient.get();
}

CellBorderLineInfo* CellCFFormat::GetTopBorder()
{
    Setup();
    return m_topBorder.get();
}

CellBorderLineInfo* CellCFFormat::GetBottomBorder()
{
    Setup();
    return m_bottomBorder.get();
}

CellBorderLineInfo* CellCFFormat::GetLeftBorder()
{
    Setup();
    return m_leftBorder.get();
}

CellBorderLineInfo* CellCFFormat::GetRightBorder()
{
    Setup();
    return m_rightBorder.get();
}

void CellCFFormat::Setup()
{
    // Set first: a read of this result while the rules are asked (a rule
    // reading this cell's display) sees the defaults instead of recursing.
    if (m_bSetup || !m_pCFRuleManager)
        return;
    m_bSetup = true;
    CFRuleManager& manager = *m_pCFRuleManager;
    const int32_t col = m_uiColumn;
    const int32_t row = m_uiRow;
    uint32_t flags = 0;
    uint32_t color = 0;
    // color is read only after the manager says yes; otherwise the default and a clear bit 0x1
    // remain.
    if (manager.GetCellBackgroundColorDisplay(col, row, &color)) {
        m_dwBackGroundColor = color;
        flags |= 0x1;
    }
    int32_t state = -1;
    m_pBackGroundGradient = manager.GetCellGradientDisplay(col, row, &state);
    m_b3HasGradient = state;
    if (state == 1)
        flags |= 0x2;
    if (manager.GetCellTextColorDisplay(col, row, &color)) {
        m_dwTextColor = color;
        flags |= 0x4;
    }
    m_topBorder = manager.GetCellTopBorder(col, row);
    m_bottomBorder = manager.GetCellBottomBorder(col, row);
    m_leftBorder = manager.GetCellLeftBorder(col, row);
    m_rightBorder = manager.GetCellRightBorder(col, row);
    // A border counts as set when its pointer is not null. The four bits add up to 0x78, the mask
    // GetApplyBorderFormatting tests.
    flags |= m_topBorder ? 0x8 : 0;
    flags |= m_bottomBorder ? 0x10 : 0;
    flags |= m_leftBorder ? 0x20 : 0;
    flags |= m_rightBorder ? 0x40 : 0;
    bool flag = false;
    if (manager.GetCellBoldDisplay(col, row, &flag)) {
        m_bBold = flag;
        flags |= 0x80;
    }
    if (manager.GetCellItalicDisplay(col, row, &flag)) {
        m_bItalic = flag;
        flags |= 0x100;
    }
    int32_t underline = 0;
    if (manager.GetCellUnderlineTypeDisplay(col, row, &underline)) {
        m_eUnderlineType = underline;
        flags |= 0x200;
    }
    if (manager.GetCellStrikeThroughDisplay(col, row, &flag)) {
        m_bStrikethrough = flag;
        flags |= 0x400;
    }
    int32_t iconType = 4;
    uint32_t iconIndex = 0;
    bool iconShowsValue = true;
    int32_t iconPriority = -1;
    const bool icon = manager.GetCellIconDisplay(col, row, &iconType, &iconIndex, &iconShowsValue, &iconPriority);
    if (icon) {
        m_eIconsetType = iconType;
        m_uiIconsetIndex = iconIndex;
        m_bApplyIconsetAlignment = !iconShowsValue;
        flags |= 0x1000;
    }
    double fraction = 0;
    int32_t barPriority = -1;
    if (BarInfo* bar = manager.GetCellBarDisplay(col, row, &fraction, &barPriority)) {
        m_pBarInfo = bar;
        m_dBarValue = fraction;
        flags |= 0x800;
    }
    // With both an icon and a bar, the smaller priority number decides whether the text shows, and
    // the bar decides a tie. An icon of priority 1 that hides the value beats a bar of priority 2
    // that shows it, so the text is hidden. With neither, the default true stays.
    if (icon && m_pBarInfo)
        m_bShowTextValue = iconPriority < barPriority ? iconShowsValue : m_pBarInfo->GetShowValue();
    else if (icon)
        m_bShowTextValue = iconShowsValue;
    else if (m_pBarInfo)
        m_bShowTextValue = m_pBarInfo->GetShowValue();
    m_psNumberFormatCode = manager.GetCellNumberFormatCodeDisplay(col, row);
    if (m_psNumberFormatCode)
        flags |= 0x2000;
    // Stored last, so a read from inside one of the manager calls still gets 0 here. A cell with
    // only a fill colour and bold ends with 0x1 | 0x80 = 0x81.
    m_dwFormatsSetFlag = flags;
}

} // namespace kelmo
