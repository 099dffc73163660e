#pragma once

// Value maps between the styles part's enumerations and the model's cell
// format codes, the small attribute readers the style entries share, and
// the converters from style entries to the model's format-information
// records (differential formats, table-style elements, colours).

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/SpreadsheetBase/FormatInfo.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelmo {

class XLSXBorderSettings;
class XLSXColorSettings;
class XLSXDxfStyle;
class XLSXFontStyle;
class XLSXGradientFill;

class XLSXHelper {
public:
    // The codes of each table are positions in it; a value not in the table
    // answers -1.
    static int32_t CodeOf(std::span<const std::u16string_view> table, std::u16string_view value);
    // The value of a code; empty outside the table.
    static std::u16string_view ValueOf(std::span<const std::u16string_view> table, int32_t code);

    static std::span<const std::u16string_view> PatternTypes();
    static std::span<const std::u16string_view> BorderStyles();
    static std::span<const std::u16string_view> Underlines();
    static std::span<const std::u16string_view> VertAligns();
    static std::span<const std::u16string_view> Schemes();
    static std::span<const std::u16string_view> HorizontalAlignments();
    static std::span<const std::u16string_view> VerticalAlignments();

    // Styles-part border style code (0 "none" ... 13 "thin") to the model's
    // line style and back; values outside either table give 0 and 13.
    static int32_t XLSXBorderStyleTypeToBorderType(int32_t code);
    static int32_t BorderTypeToXLSXBorderStyleType(int32_t type);
    static int32_t XLSXUnderlineToUnderlineType(int32_t code);
    static int32_t UnderlineTypeToXLSXUnderline(int32_t type);
    static int32_t XLSXVertAlignToVertAlignType(int32_t code);
    static int32_t VertAlignTypeToXLSXVertAlign(int32_t type);
    static int32_t GetFirstCustomNumFmtIndex() { return 50; }

    // Attribute readers. A tri-state is -1 absent (or unreadable), 0, 1.
    static int32_t TriState(const XMLTag& tag, std::u16string_view name);
    static bool BoolFromString(std::u16string_view value);
    // The decimal value; fallback when absent or not a 32-bit integer.
    static int32_t Int32(const XMLTag& tag, std::u16string_view name, int32_t fallback, bool* present = nullptr);
    static uint32_t UInt32(const XMLTag& tag, std::u16string_view name, uint32_t fallback, bool* present = nullptr);
    // A finite real; fallback when absent, unreadable or not finite.
    static double Real(const XMLTag& tag, std::u16string_view name, double fallback, bool* present = nullptr);
    static void SetText(XMLTag& tag, std::u16string_view name, std::u16string_view value);
    static void SetNumber(XMLTag& tag, std::u16string_view name, int64_t value);
    static void SetReal(XMLTag& tag, std::u16string_view name, double value);
    static void Remove(XMLTag& tag, std::u16string_view name);

    // Pieces of the keys that index entries by what their Match compares:
    // equal doubles (0 and -0 too) key alike; a null colour keys as the
    // default colour.
    static void AppendKey(std::u16string& key, uint64_t value);
    static uint64_t RealKey(double value);
    static void AppendColorKey(std::u16string& key, XLSXColorSettings* color);

    // Format information from style entries; each record is new.
    static RefPtr<SpreadsheetColor> PopulateOrCreateSpreadsheetColorFromXLSXColor(XLSXColorSettings* color);
    static RefPtr<FormatBorderInfo> GetFormatBorderInfo(XLSXBorderSettings* side);
    static RefPtr<FormatFontInfo> GetFormatFontInfo(XLSXFontStyle* font);
    static Ref<FormatInfo> GetFormatInfo(XLSXDxfStyle* dxf);
};

} // namespace kelmo
