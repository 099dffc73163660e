// `kelmo edit -e 'format RANGE numfmt=CODE'` and the number-format details
// `kelmo dump FILE cells` prints for each cell.

#include "Command.h"
#include "DocumentViews.h"
#include "EditOperationWords.h"
#include "SheetEditOps.h"
#include "SheetFiles.h"

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetReference.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

namespace kelmo::tool {

namespace {

// ---- sheetfmt: `format RANGE key=value...`, `formats RANGE`, `protect`
// and `unprotect`. RANGE is [Sheet!] a cell, a range, columns (B:D) or
// rows (3:5); the attributes go through the sheet's Region formatting
// forms, so whole columns and rows take row and column formats.

// The line style names of the files, by engine border style code.
constexpr const char* kBorderStyleNames[] = { "none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair",
    "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot" };
// The sheet protection flags, by bit.
constexpr const char* kProtectionFlagNames[] = { "selectLockedCells", "selectUnlockedCells", "autoFilter", "sort",
    "deleteRows", "deleteColumns", "insertHyperlinks", "insertRows", "insertColumns", "formatRows", "formatColumns",
    "formatCells", "pivotTables", "scenarios", "objects" };

[[noreturn]] void RefuseFormat(const std::string& operation, const std::string& why)
{
    throw CommandError { "'" + operation + "': " + why };
}

struct FormatTarget {
    Worksheet* sheet;
    WorksheetRegion region;
};

FormatTarget ParseFormatTarget(Workbook& workbook, const std::string& target, const std::string& operation)
{
    Ref<String> text = StringOf(target);
    RefPtr<SpreadsheetReference> reference = SpreadsheetReference::ParseReference(false, text.get());
    if (!reference)
        RefuseFormat(operation, "'" + target + "' is not a cell, range, columns or rows");
    Worksheet* sheet = UnnamedTargetSheet(workbook);
    if (const String* name = reference->GetWorksheetName())
        sheet = workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, name->UTF8(), operation)));
    if (!sheet)
        RefuseFormat(operation, "no sheet");
    const int32_t col1 = std::min(reference->GetColMin(), reference->GetColMax());
    const int32_t col2 = std::max(reference->GetColMin(), reference->GetColMax());
    const int32_t row1 = std::min(reference->GetRowMin(), reference->GetRowMax());
    const int32_t row2 = std::max(reference->GetRowMin(), reference->GetRowMax());
    WorksheetRegion region;
    if (reference->IsCell() || !(reference->IsRows() || reference->IsColumns())) {
        region = WorksheetRegion(col1, row1, col2, row2, 0);
    } else if (reference->IsSheet()) {
        region.m_colsSelected = region.m_rowsSelected = true;
    } else if (reference->IsRows()) {
        region = WorksheetRegion(row1, row2 - row1 + 1, false);
    } else {
        region = WorksheetRegion(col1, col2 - col1 + 1, true);
    }
    return { sheet, region };
}

// key=value settings, blank separated; a value in double quotes may hold
// blanks. numfmt= takes the rest of the operation as its code.
std::vector<std::pair<std::string, std::string>> ParseSettings(const std::string& text, const std::string& operation)
{
    std::vector<std::pair<std::string, std::string>> settings;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        const size_t equals = text.find('=', at);
        const size_t blank = text.find_first_of(" \t", at);
        if (equals == std::string::npos || (blank != std::string::npos && blank < equals))
            RefuseFormat(operation, "'" + text.substr(at, blank - at) + "' is not key=value");
        const std::string key = text.substr(at, equals - at);
        at = equals + 1;
        std::string value;
        if (key == "numfmt") {
            value = text.substr(at);
            at = text.size();
        } else if (at < text.size() && text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            if (close == std::string::npos)
                RefuseFormat(operation, "unbalanced quote in " + key + "=");
            value = text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const size_t end = text.find_first_of(" \t", at);
            value = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end;
        }
        settings.emplace_back(key, value);
    }
    return settings;
}

int32_t ParseChoice(const std::string& value, std::initializer_list<const char*> names, const std::string& key,
    const std::string& operation)
{
    int32_t index = 0;
    for (const char* name : names) {
        if (value == name || value == std::to_string(index))
            return index;
        ++index;
    }
    RefuseFormat(operation, key + "=" + value + " is not known");
}

struct BorderSetting {
    int32_t style;
    bool hasColour;
    uint32_t colour;
};

BorderSetting ParseBorder(const std::string& value, const std::string& operation)
{
    const size_t colon = value.find(':');
    const std::string styleName = value.substr(0, colon);
    int32_t style = -1;
    for (int32_t i = 0; i < int32_t(std::size(kBorderStyleNames)); ++i) {
        if (styleName == kBorderStyleNames[i] || styleName == std::to_string(i))
            style = i;
    }
    if (style < 0)
        RefuseFormat(operation, "'" + styleName + "' is not a border style");
    const bool hasColour = colon != std::string::npos;
    return { style, hasColour,
        hasColour ? ReadOperationColor(EditOperation { operation, {} }, "the colour", value.substr(colon + 1)) : 0 };
}

void ApplyBorder(Worksheet& sheet, const WorksheetRegion& region, const std::string& side, BorderSetting border)
{
    const int32_t style = border.style;
    const bool hasColour = border.hasColour;
    const uint32_t colour = border.colour;
    const bool all = side == "all";
    if (all || side == "top") {
        sheet.SetRegionTopBorderStyle(region, style);
        if (hasColour)
            sheet.SetRegionTopBorderColor_(region, colour);
    }
    if (all || side == "bottom") {
        sheet.SetRegionBottomBorderStyle(region, style);
        if (hasColour)
            sheet.SetRegionBottomBorderColor_(region, colour);
    }
    if (all || side == "left") {
        sheet.SetRegionLeftBorderStyle(region, style);
        if (hasColour)
            sheet.SetRegionLeftBorderColor_(region, colour);
    }
    if (all || side == "right") {
        sheet.SetRegionRightBorderStyle(region, style);
        if (hasColour)
            sheet.SetRegionRightBorderColor_(region, colour);
    }
}

void ApplyFormat(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    if (args.words.size() < 3)
        RefuseFormat(operation, "format needs a range and key=value settings");
    const FormatTarget target = ParseFormatTarget(workbook, args.words[1], operation);
    const auto settings = ParseSettings(TextAfterWords(args, 2), operation);
    // Every setting is read before any is applied, so a refused one leaves
    // the sheet as it was.
    std::vector<std::function<void()>> steps;
    Worksheet& sheet = *target.sheet;
    const WorksheetRegion region = target.region;
    for (const auto& [key, value] : settings) {
        if (key == "numfmt") {
            Ref<String> code = StringOf(value);
            steps.push_back([&sheet, region, code] { sheet.SetRegionCustomFormatType(region, code.get()); });
        } else if (key == "bold" || key == "italic" || key == "underline" || key == "strike" || key == "wrap"
            || key == "locked") {
            const bool flag = ReadOperationFlag(EditOperation { operation, {} }, key, value);
            using Setter = void (Worksheet::*)(const WorksheetRegion&, bool);
            const Setter setter = key == "bold" ? &Worksheet::SetRegionBold
                : key == "italic"               ? &Worksheet::SetRegionItalic
                : key == "underline"            ? &Worksheet::SetRegionUnderline
                : key == "strike"               ? &Worksheet::SetRegionStrikethrough
                : key == "wrap"                 ? &Worksheet::SetRegionWrap
                                                : &Worksheet::SetRegionLocked;
            steps.push_back([&sheet, region, setter, flag] { (sheet.*setter)(region, flag); });
        } else if (key == "font") {
            if (value.empty())
                RefuseFormat(operation, "font= needs a name");
            Ref<String> name = StringOf(value);
            steps.push_back([&sheet, region, name] { sheet.SetRegionFontName(region, name.get()); });
        } else if (key == "size") {
            double points = 0;
            const auto result = std::from_chars(value.data(), value.data() + value.size(), points);
            if (result.ec != std::errc() || result.ptr != value.data() + value.size()
                || !(points >= 1 && points <= 409))
                RefuseFormat(operation, "size=" + value + " is not 1 to 409 points");
            steps.push_back([&sheet, region, points] { sheet.SetRegionFontSize(region, points); });
        } else if (key == "color" || key == "fill") {
            const uint32_t colour = ReadOperationColor(EditOperation { operation, {} }, key, value);
            if (key == "color")
                steps.push_back([&sheet, region, colour] { sheet.SetRegionTextColor_(region, colour); });
            else
                steps.push_back([&sheet, region, colour] { sheet.SetRegionBackgroundColor_(region, colour); });
        } else if (key == "halign") {
            const int32_t align = ParseChoice(value, { "general", "center", "right", "left" }, key, operation);
            steps.push_back([&sheet, region, align] { sheet.SetRegionHAlign(region, align); });
        } else if (key == "valign") {
            const int32_t align = ParseChoice(value, { "top", "center", "bottom" }, key, operation);
            steps.push_back([&sheet, region, align] { sheet.SetRegionVAlign(region, align); });
        } else if (key == "indent") {
            uint32_t indent = 0;
            const auto result = std::from_chars(value.data(), value.data() + value.size(), indent);
            if (result.ec != std::errc() || result.ptr != value.data() + value.size() || indent > 250)
                RefuseFormat(operation, "indent=" + value + " is not 0 to 250");
            steps.push_back([&sheet, region, indent] { sheet.SetRegionIndent(region, indent); });
        } else if (key.rfind("border-", 0) == 0) {
            const std::string side = key.substr(7);
            if (side != "top" && side != "bottom" && side != "left" && side != "right" && side != "all")
                RefuseFormat(operation, "'" + key + "' is not a border side");
            const BorderSetting border = ParseBorder(value, operation);
            steps.push_back([&sheet, region, side, border] { ApplyBorder(sheet, region, side, border); });
        } else {
            RefuseFormat(operation, "'" + key + "' is not a format setting");
        }
    }
    for (const auto& step : steps)
        step();
}

std::string ColourText(uint32_t colour)
{
    if (colour == 0xFFFFFF00u)
        return "none";
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour >> 8);
    return text;
}

// What the getters answer for the region: one value, or "mixed".
void PrintFormats(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 2, operation);
    const FormatTarget target = ParseFormatTarget(workbook, args.words[1], operation);
    Worksheet& sheet = *target.sheet;
    const WorksheetRegion& region = target.region;
    std::string out = args.words[1];
    auto flag = [&](const char* key, bool (Worksheet::*getter)(const WorksheetRegion&, bool*)) {
        bool value = false;
        out += std::string(" ") + key + "=" + ((sheet.*getter)(region, &value) ? (value ? "1" : "0") : "mixed");
    };
    flag("bold", &Worksheet::GetRegionBold);
    flag("italic", &Worksheet::GetRegionItalic);
    flag("underline", &Worksheet::GetRegionUnderline);
    flag("strike", &Worksheet::GetRegionStrikethrough);
    flag("wrap", &Worksheet::GetRegionWrap);
    RefPtr<String> font;
    out += " font=" + (sheet.GetRegionFontName(region, &font) ? JsonQuoted(font ? font->UTF8() : "") : "mixed");
    double size = 0;
    if (sheet.GetRegionFontSize(region, &size)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", size);
        out += std::string(" size=") + text;
    } else {
        out += " size=mixed";
    }
    uint32_t colour = 0;
    out += " color=" + (sheet.GetRegionTextColor_(region, &colour) ? ColourText(colour) : "mixed");
    out += " fill=" + (sheet.GetRegionBackgroundColor_(region, &colour) ? ColourText(colour) : "mixed");
    int32_t align = 0;
    static const char* const kHAlign[] = { "general", "center", "right", "left" };
    static const char* const kVAlign[] = { "top", "center", "bottom" };
    out += " halign="
        + (sheet.GetRegionHAlign(region, &align) ? (align >= 0 && align < 4 ? kHAlign[align] : std::to_string(align))
                                                 : std::string("mixed"));
    out += " valign="
        + (sheet.GetRegionVAlign(region, &align) ? (align >= 0 && align < 3 ? kVAlign[align] : std::to_string(align))
                                                 : std::string("mixed"));
    uint32_t indent = 0;
    out += " indent=" + (sheet.GetRegionIndent(region, &indent) ? std::to_string(indent) : "mixed");
    auto border = [&](const char* key, bool (Worksheet::*getter)(const WorksheetRegion&, RefPtr<CellBorderLineInfo>*)) {
        RefPtr<CellBorderLineInfo> line;
        out += std::string(" ") + key + "=";
        if (!(sheet.*getter)(region, &line)) {
            out += "mixed";
            return;
        }
        const int32_t style = line ? line->GetBorderStyle() : 0;
        out += style >= 0 && style < int32_t(std::size(kBorderStyleNames)) ? kBorderStyleNames[style]
                                                                           : std::to_string(style);
        if (style != 0)
            out += ":" + ColourText(line->GetBorderColor_());
    };
    border("border-top", &Worksheet::GetRegionTopBorder);
    border("border-bottom", &Worksheet::GetRegionBottomBorder);
    border("border-left", &Worksheet::GetRegionLeftBorder);
    border("border-right", &Worksheet::GetRegionRightBorder);
    std::printf("%s\n", out.c_str());
}

uint32_t ParseProtectionFlags(const std::string& text, const std::string& operation)
{
    uint32_t flags = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = text.find(',', at);
        const std::string name = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        bool known = false;
        for (uint32_t bit = 0; bit < std::size(kProtectionFlagNames); ++bit) {
            if (name == kProtectionFlagNames[bit]) {
                flags |= 1u << bit;
                known = true;
            }
        }
        if (!known)
            RefuseFormat(operation, "'" + name + "' is not a protection flag");
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return flags;
}

Worksheet& ProtectionSheet(Workbook& workbook, const SheetEditArgs& args, size_t sheetWord)
{
    if (args.words.size() > sheetWord)
        return *workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, args.words[sheetWord], args.operation)));
    return *workbook.FindWorksheetByIndex(workbook.GetActiveWorksheetIndex());
}

void ApplyProtect(Workbook& workbook, const SheetEditArgs& args)
{
    RequireCount(args.words, 1, 3, args.operation);
    const uint32_t flags = args.words.size() > 1 ? ParseProtectionFlags(args.words[1], args.operation) : 0;
    ProtectionSheet(workbook, args, 2).SetProtection(true, flags);
}

void ApplyUnprotect(Workbook& workbook, const SheetEditArgs& args)
{
    RequireCount(args.words, 1, 2, args.operation);
    ProtectionSheet(workbook, args, 1).SetProtection(false, 0);
}

SheetEditRegistration s_format({ "format",
    "format RANGE KEY=VALUE... RANGE a cell, range, columns (B:D) or rows (3:5);\n"
    "                           bold= italic= underline= strike= wrap= locked=\n"
    "                           (0 or 1), font=NAME (\"...\" for blanks), size=PT,\n"
    "                           color=#RRGGBB fill=#RRGGBB, halign=general|center|\n"
    "                           right|left, valign=top|center|bottom, indent=N,\n"
    "                           border-top= -bottom= -left= -right= -all=STYLE\n"
    "                           [:#RRGGBB] (thin, medium, dashed, ... or 0-13),\n"
    "                           numfmt=CODE (last: the code runs to the end)",
    ApplyFormat });
SheetEditRegistration s_formats({ "formats",
    "formats RANGE              prints what RANGE's cells share, mixed where\n"
    "                           they differ",
    PrintFormats });
SheetEditRegistration s_protect({ "protect",
    "protect [FLAGS [SHEET]]    protects the sheet (the active one); FLAGS the\n"
    "                           refused actions, comma separated: sort,\n"
    "                           deleteRows, insertColumns, formatCells, ...",
    ApplyProtect });
SheetEditRegistration s_unprotect(
    { "unprotect", "unprotect [SHEET]          lifts the sheet's protection", ApplyUnprotect });

} // namespace

} // namespace kelmo::tool
