#pragma once

// Conversions between the codes XLS records store (font underline and
// vertical position, cell alignment, border line style) and the
// spreadsheet model's values, and the names of the record numbers for
// diagnostics. Every mapping is total: a code outside its table maps to
// the table's default.

#include <cstdint>
#include <string>

namespace kelmo {

class XLSHelper final {
public:
    XLSHelper() = delete;

    static int32_t XLSUnderlineToUnderlineType(int32_t uls);
    static int32_t UnderlineTypeToXLSUnderline(int32_t type);
    static int32_t XLSFontVertAlignToFontVertAlignType(int32_t sss);
    static int32_t FontVertAlignTypeToXLSFontVertAlign(int32_t type);
    static int32_t XLSVAlignToCFVAlign(int32_t alcV);
    static int32_t CFVAlignToXLSVAlign(int32_t value);
    static int32_t XLSHAlignToCFHAlign(int32_t alc);
    static int32_t CFHAlignToXLSHAlign(int32_t value);
    static int32_t BorderTypeFromBorderStyle(int32_t dg);
    static int32_t BorderStyleFromBorderType(int32_t value);
    // The record's name, or "0x%04X" for a number the table lacks.
    static std::string GetRecordNumberName(uint16_t recordNumber);
};

} // namespace kelmo
