#pragma once

// What the conditional formats give one position: fill colour, gradient,
// text colour, the four borders, the font flags, a number format code, an
// icon and a data bar. The rule manager is asked once, for everything, on
// the first read after init or Reset; later reads cost a field access. The
// result carries the manager's generation it was made under; the display
// format that owns it re-initialises it when the generation moved on.
//
// Bits of GetFormatsSetFlag: the CFFormatType values (CellCFInfo.h), with
// 0x800 for a data bar and 0x1000 for an icon.

#include "Engine/Spreadsheet/ConditionalFormats/BarInfo.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class CellBorderLineInfo;
class CFRuleManager;
class KelmoGradient;

class CellCFFormat final : public Object {
public:
    static Ref<CellCFFormat> Create(CFRuleManager* manager, uint32_t generation, int32_t col, int32_t row);
    ~CellCFFormat() override;
    // Back to the defaults for the generation and position; the answers are
    // computed again on the next read.
    void Reset(uint32_t generation, int32_t col, int32_t row);
    // The generation is the manager's current one.
    bool IsUpdated() const;
    uint32_t GetGeneration() const { return m_ulRefCount; }
    void Setup();

    uint32_t GetFormatsSetFlag() { return Setup(), m_dwFormatsSetFlag; }
    uint32_t GetBackgroundColor() { return Setup(), m_dwBackGroundColor; }
    KelmoGradient* GetBackgroundGradient();
    int32_t GetHasGradient() { return Setup(), m_b3HasGradient; }
    uint32_t GetTextColor() { return Setup(), m_dwTextColor; }
    CellBorderLineInfo* GetTopBorder();
    CellBorderLineInfo* GetBottomBorder();
    CellBorderLineInfo* GetLeftBorder();
    CellBorderLineInfo* GetRightBorder();
    bool GetBold() { return Setup(), m_bBold; }
    bool GetItalic() { return Setup(), m_bItalic; }
    int32_t GetUnderlineType() { return Setup(), m_eUnderlineType; }
    bool GetStrikethrough() { return Setup(), m_bStrikethrough; }
    int32_t GetIconsetType() { return Setup(), m_eIconsetType; }
    uint32_t GetIconsetIndex() { return Setup(), m_uiIconsetIndex; }
    BarInfo* GetBarInfo() { return Setup(), m_pBarInfo.get(); }
    double GetBarValue() { return Setup(), m_dBarValue; }
    bool GetShowTextValue() { return Setup(), m_bShowTextValue; }
    bool GetApplyIconsetAlignment() { return Setup(), m_bApplyIconsetAlignment; }
    String* GetNumberFormatCode() { return Setup(), m_psNumberFormatCode.get(); }
    // Any of the border bits.
    bool GetApplyBorderFormatting() { return (GetFormatsSetFlag() & 0x78) != 0; }

private:
    CellCFFormat(CFRuleManager* manager, uint32_t generation, int32_t col, int32_t row);
    void Clear();

    // Counted, so a result read after its sheet went stays safe.
    RefPtr<CFRuleManager> m_pCFRuleManager;
    int32_t m_uiRow;
    int32_t m_uiColumn;
    uint32_t m_ulRefCount;
    bool m_bSetup = false;
    uint32_t m_dwFormatsSetFlag = 0;
    uint32_t m_dwBackGroundColor = 0xFFFFFF00u;
    RefPtr<KelmoGradient> m_pBackGroundGradient;
    int32_t m_b3HasGradient = -1;
    uint32_t m_dwTextColor = 0xFFFFFF00u;
    RefPtr<CellBorderLineInfo> m_topBorder;
    RefPtr<CellBorderLineInfo> m_bottomBorder;
    RefPtr<CellBorderLineInfo> m_leftBorder;
    RefPtr<CellBorderLineInfo> m_rightBorder;
    bool m_bBold = false;
    bool m_bItalic = false;
    int32_t m_eUnderlineType = 0;
    bool m_bStrikethrough = false;
    int32_t m_eIconsetType = 4;
    uint32_t m_uiIconsetIndex = 0;
    RefPtr<BarInfo> m_pBarInfo;
    double m_dBarValue = 0;
    bool m_bShowTextValue = true;
    bool m_bApplyIconsetAlignment = false;
    RefPtr<String> m_psNumberFormatCode;
};

} // namespace kelmo
