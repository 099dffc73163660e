/*
 * Keeps one column's settings as plain values behind getters and setters, in an object made
 * through Create. A new width or hidden flag is also noted in SheetSizesEpoch, while the other
 * setters just store their value.
 */
#pragma once

// The properties of one column: width, best-fit and hidden flags, and
// default format. A column holds no cells; they live in the rows.

#include "Engine/Spreadsheet/SheetSizesEpoch.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class MutableCellFormat;
class Worksheet;

class WorksheetColInfo final : public Object {
public:
    static Ref<WorksheetColInfo> Create() { return adoptRef(new WorksheetColInfo()); }

    double GetWidth() const { return m_Width; }
    void SetWidth(double width)
    {
        m_Width = width;
        // Noted on each call, even when the width is the same as before.
        SheetSizesEpoch::NoteChange();
    }
    bool GetCustomWidth() const { return m_CustomWidth; }
    void SetCustomWidth(bool custom) { m_CustomWidth = custom; }
    bool GetBestFit() const { return m_BestFit; }
    void SetBestFit(bool bestFit) { m_BestFit = bestFit; }
    bool GetHidden() const { return m_Hidden; }
    void SetHidden(bool hidden)
    {
        m_Hidden = hidden;
        SheetSizesEpoch::NoteChange();
    }
    uint32_t GetDefaultFormatIndex() const { return m_DefaultFormatIndex; }
    void SetDefaultFormatIndex(uint32_t index) { m_DefaultFormatIndex = index; }
    uint32_t GetNewFormatIndex() const { return m_NewFormatIndex; }
    void SetNewFormatIndex(uint32_t index) { m_NewFormatIndex = index; }
    // 0xFFFFFFFF in an index stands for no format, so index 0 already counts as formatting. One
    // set index is enough: default 0xFFFFFFFF with new index 7 gives true.
    bool HasFormatting() const { return m_DefaultFormatIndex != 0xFFFFFFFF || m_NewFormatIndex != 0xFFFFFFFF; }

    // As WorksheetRow::SetFormat, with the column's back-end step.
    void SetFormat(Worksheet* sheet, int32_t col, MutableCellFormat* format);

private:
    WorksheetColInfo() = default;

    double m_Width = 0;
    bool m_CustomWidth = false;
    bool m_BestFit = false;
    bool m_Hidden = false;
    uint32_t m_DefaultFormatIndex = 0xFFFFFFFF;
    uint32_t m_NewFormatIndex = 0xFFFFFFFF;
};

} // namespace kelmo
