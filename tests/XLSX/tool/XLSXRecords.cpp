// Prints what the XLSX package road reads of each workbook, one JSON object
// per line, for the independent-reader checks (tests/readers/xlsx_openpyxl.py):
// sheet names and states, defined names, and per cell its reference, type
// code, value text (shared strings resolved), style, formula kind and text,
// master position and the references found in the formula text.
//
// Usage: kelmo_xlsx_records [--password P] FILE...
//        kelmo_xlsx_records --write IN OUT
//        kelmo_xlsx_records --palette
//        kelmo_xlsx_records --tables FILE
//        kelmo_xlsx_records --rules FILE
//        kelmo_xlsx_records --x14 FILE
// The second form writes into IN's package what the reader check reads back
// with openpyxl: on the first sheet, A1 the number 1.25, A2 the text
// " x & y", A3 TRUE, A4 #N/A, A5 the formula SUM(A1:A1); a sheet "Added"
// inserted first, holding B2 = "new", column widths, hiding and styles,
// row heights, hiding and styles, a red tab, a shared formula whose master
// is overwritten and a comment on A1; the last sheet renamed "Renamed";
// the sheet "Added" then moved last; a sheet "Gone" added and deleted.
// The third prints the default indexed palette (0 to 65) as RGBA hex.
// --tables FILE prints each worksheet table as read (one JSON line each).
// --rules FILE prints each conditional-format rule of each worksheet as
// read, in document order (one JSON line each; codes as the classes give).
// --x14 FILE prints each extension rule ("x14:cfRule") the same way with
// the extension's own fields, then one line per base rule that links to an
// extension rule, naming the rule the link resolves to.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXCondFormat.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXReferences.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

std::string Json(const std::string& text)
{
    std::string out = "\"";
    // The unsigned type matters: with a signed char, the lead byte of an accented letter would be
    // negative, pass the test for values under 0x20 and be escaped as a control character.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // The escape is six characters and its terminator, seven bytes in all, because c is
            // below 0x20 here and needs no more than four hex digits.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A null pointer becomes the bare word null, while an empty string becomes a pair of quotes, so
// the reader check can tell an absent text from an empty one.
std::string Json(const String* text)
{
    return text ? Json(text->UTF8()) : std::string("null");
}

// Builds the whole line in memory and prints it in one go at the end, so a workbook gives either
// one complete object or one error object. The password may be null.
void PrintFile(const std::string& path, const char* password)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened leaves the vector empty, and the package reader
    // then decides the outcome.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    // The UI info object goes to the reader in either case; without a password it is passed on as
    // created.
    if (password)
        uiInfo->SetPassword(String::CreateFromUTF8Lossy(password));
    RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(data.get(), error.get(), uiInfo.get());
    std::string out = "{\"file\":" + Json(path);
    if (!package) {
        // The opening brace and the file name are already in out, so the format only adds the
        // error code and the closing brace.
        std::printf("%s,\"error\":%d}\n", out.c_str(), error->GetErrorCode());
        return;
    }
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    out += ",\"names\":[";
    bool first = true;
    for (const Ref<XLSXDefinedName>& name : workbook.GetDefinedNames()) {
        // The separator is wrapped in std::string so that the chain joins strings; two bare
        // literals cannot be added. Each name becomes an array of name, local sheet id and
        // content.
        out += std::string(first ? "" : ",") + "[" + Json(name->GetName()) + ","
            + std::to_string(name->GetLocalSheetId()) + "," + Json(name->GetContent()) + "]";
        first = false;
    }
    out += "],\"sheets\":[";
    for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook.GetSheet(i);
        out += std::string(i ? "," : "") + "{\"name\":" + Json(sheet->GetName()) + ",\"state\":"
            + Json(sheet->GetState()) + ",\"worksheet\":" + (sheet->IsWorksheet() ? "true" : "false") + ",\"cells\":[";
        // Declared outside the row loop because the cells of all rows share one flat array: the
        // first cell of a later row still needs a comma before it.
        bool firstCell = true;
        // A sheet that is not a worksheet keeps its entry with an empty cell array, so sheet
        // positions in the output match those in the workbook.
        if (sheet->IsWorksheet()) {
            for (XLSXRow* row : sheet->GetXLSXRows()) {
                for (XLSXCell* cell : row->GetXLSXCells()) {
                    // The row comes first here and the column second, the reverse of the SetCell
                    // calls in WriteDemo. Swapping them would compile and print wrong references.
                    Ref<MutableString> ref
                        = SpreadsheetBaseHelper::GetReferenceString(row->GetRowIndex(), cell->GetColumnIndex());
                    out += std::string(firstCell ? "" : ",") + "[" + Json(ref.get()) + ","
                        + std::to_string(cell->GetCellType()) + "," + Json(cell->GetValueText().get()) + ","
                        + std::to_string(cell->GetStyleIndex());
                    firstCell = false;
                    // The cell array is still open at this point. A cell without formula info
                    // closes with four entries; one with it gets five more: formula type, text,
                    // master reference, master flag and the list of references.
                    FormulaInfo* info = cell->GetFormulaInfo();
                    if (info) {
                        Ref<MutableString> master
                            = SpreadsheetBaseHelper::GetReferenceString(info->GetmasterRow(), info->GetmasterCol());
                        out += "," + std::to_string(info->Gettype()) + "," + Json(info->GetformulaText()) + ","
                            + Json(master.get()) + "," + (info->GetisMasterFormula() ? "true" : "false") + ",[";
                        // The references are found afresh in the formula text, not taken from the
                        // cell. The offsets below are applied to the formula this object returns,
                        // so text must be its view and references must outlive it.
                        Ref<XLSXReferences> references = XLSXReferences::Create(info->GetformulaText());
                        std::u16string_view text = references->GetFormula()->View();
                        for (uint32_t r = 0; r < references->GetReferenceCount(); ++r) {
                            SpreadsheetReference* reference = references->GetReference(r);
                            // Cuts the reference out by offset and length in UTF-16 units. In
                            // SUM(A1:A1), offset 4 and length 5 give A1:A1.
                            Ref<String> piece
                                = String::Create(text.substr(reference->GetOffset(), reference->GetLength()));
                            out += std::string(r ? "," : "") + Json(piece.get());
                        }
                        out += "]";
                    }
                    out += "]";
                }
            }
        }
        out += "]}";
    }
    std::printf("%s]}\n", out.c_str());
}

} // namespace

// Makes its edits in a fixed order, since later steps address sheets by index and each insert or
// move shifts the indexes. Cell calls take a zero-based column, then a zero-based row. Returns 0
// once the output is written and 1 when a checked step fails; the output file is opened only after
// the package has been turned into bytes.
int WriteDemo(const char* input, const char* output)
{
    std::ifstream in(input, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(data.get(), error.get(), nullptr);
    if (!package)
        return 1;
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    // Fetched before the new sheet is inserted at index 0; after that, the same index would give
    // the new sheet.
    XLSXSheet* first = workbook.GetSheet(0);
    first->SetCellNumericValue(0, 0, 1.25);
    first->SetCellTextValue(0, 1, String::CreateFromLatin1(" x & y").get());
    first->SetCellBoolValue(0, 2, true);
    first->SetCellErrorValue(0, 3, KSTR("#N/A"));
    Ref<FormulaInfo> info = FormulaInfo::Create();
    info->SetformulaText(KSTR("SUM(A1:A1)"));
    // Column 0 and row 4 make A5. The formula text carries no leading equals sign.
    first->SetCellFormulaInfo(0, 4, *info);
    XLSXSheet* added = workbook.NewWorksheet(KSTR("Added"), 0);
    if (!added)
        return 1;
    added->SetCellTextValue(1, 1, KSTR("new"));
    // Columns and rows: B:C 20 characters wide, D hidden, E style 2; row 5
    // 30 points high, row 6 hidden, row 7 style 2; a red tab.
    added->SetColWidth(1, 2, static_cast<int32_t>(std::lround(20 * added->GetNormalFontWidth() * 20)), 0);
    // For width, height and hiding, the first number is the zero-based start and the second a
    // count, so 3 and 1 mean column D alone. The style calls take an index and a style with no
    // count: 4 and 2 mean column E with style 2.
    added->SetHideCol(3, 1, true);
    added->SetColStyleIndex(4, 2);
    // Row heights are in twentieths of a point: 600 / 20 = 30 points.
    added->SetRowHeight(4, 1, 600, 1);
    added->SetHideRow(5, 1, true);
    added->SetRowStyleIndex(6, 2);
    // The colour is packed as RGBA with red in the top byte, so this is opaque red.
    added->SetColor(0xFF0000FF);
    // A shared formula down G1:G3 whose master is then overwritten.
    Ref<FormulaInfo> shared = FormulaInfo::Create();
    // Type 3 together with the shared index ties the cells of the group. Only the master, at
    // column index 6 or G, carries the formula text and the range G1:G3.
    shared->Settype(3);
    shared->SetsharedIndex(0);
    shared->SetformulaText(KSTR("F1*2"));
    shared->Setref(KSTR("G1:G3"));
    added->SetCellFormulaInfo(6, 0, *shared);
    // The follower has just the type and the shared index 0, with no text or range of its own. One
    // object serves both G2 and G3.
    Ref<FormulaInfo> follower = FormulaInfo::Create();
    follower->Settype(3);
    follower->SetsharedIndex(0);
    added->SetCellFormulaInfo(6, 1, *follower);
    added->SetCellFormulaInfo(6, 2, *follower);
    // This has to come after the followers are set: the case wanted is a master replaced by the
    // number 9 while other cells still name its shared index.
    added->SetCellNumericValue(6, 0, 9);
    // A comment on A1 in a new comments part.
    RefPtr<XMLDocument> comments = XMLHelper::ParseXML(
        KSTR("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
             "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors><author>k</author>"
             "</authors><commentList><comment ref=\"A1\" authorId=\"0\"><text><t>note</t></text></comment>"
             "</commentList></comments>"),
        false, true);
    // The tests run from left to right, so the document is released into the call only when
    // parsing gave one.
    if (!comments
        || !added->AddRelatedPart(KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments"),
            KSTR("application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml"),
            KSTR("/xl/comments/comment%d.xml"), comments.releaseNonNull()))
        return 1;
    package->RenameWorksheetByIndex(workbook.GetSheetCount() - 1, KSTR("Renamed"));
    package->MoveWorksheetByIndex(0, workbook.GetSheetCount());
    // Added at index 1 and deleted by the same index, so nothing that shifts sheets may come
    // between the two calls. Starting from one sheet, the order runs: Added, Renamed; after the
    // move Renamed, Added; here Renamed, Gone, Added; and after the delete Renamed, Added.
    workbook.NewWorksheet(KSTR("Gone"), 1);
    package->DeleteWorksheetByIndex(1);
    RefPtr<Data> saved = XLSXReaderWriter::PackageToXLSXData(*package, nullptr);
    if (!saved)
        return 1;
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved->Bytes()), static_cast<std::streamsize>(saved->Length()));
    // The stream is false after a failed open as well as after a write error it has noticed, so
    // either gives exit code 1.
    return out ? 0 : 1;
}

// One line per table of each worksheet: the part's texts and switches, its
// columns, filter range, and whether the model holds a table of that name.
int PrintTables(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(data.get(), nullptr, nullptr);
    // The model is built from the package just read, so both views describe the same bytes. A null
    // from either step ends in the check below with exit code 1.
    RefPtr<Workbook> model = package ? XLSXReaderWriter::WorkbookFromXLSXDocument(*package) : nullptr;
    if (!model)
        return 1;
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook.GetSheet(i);
        if (!sheet || !sheet->IsWorksheet())
            continue;
        // The model sheet is matched by name, not by index. When none is found the pointer is
        // null, and the loop below then leaves inModel false.
        Worksheet* modelSheet = model->FindWorksheetByName(sheet->GetName());
        for (const Ref<XLSXTable>& table : sheet->GetXLSXTables()) {
            XMLTag& root = *table->GetRootTag();
            // Name, display name and range are read straight from the attributes of the table's
            // root tag, while the style and the switches come from the table object.
            RefPtr<String> name = XLSXXMLHelper::DecodedValue(root, u"name");
            bool inModel = false;
            // The null test comes before the size call and is repeated on each pass, so a sheet
            // absent from the model skips the loop.
            for (size_t t = 0; modelSheet && t < modelSheet->GetTables().size(); ++t) {
                String* own = modelSheet->GetTables()[t]->Getname();
                // One match is enough and later tables cannot undo it. Both names must be present,
                // so two missing names do not count as equal.
                inModel = inModel || (own && name && own->View() == name->View());
            }
            std::string out = "{\"sheet\":" + Json(sheet->GetName()) + ",\"name\":" + Json(name.get())
                + ",\"displayName\":" + Json(XLSXXMLHelper::DecodedValue(root, u"displayName").get()) + ",\"ref\":"
                + Json(XLSXXMLHelper::DecodedValue(root, u"ref").get()) + ",\"style\":" + Json(table->GetStyleName())
                + ",\"rowStripes\":" + (table->GetShowRowStripes() ? "true" : "false")
                + ",\"columnStripes\":" + (table->GetShowColumnStripes() ? "true" : "false")
                + ",\"firstColumn\":" + (table->GetShowFirstColumn() ? "true" : "false")
                + ",\"lastColumn\":" + (table->GetShowLastColumn() ? "true" : "false") + ",\"autoFilter\":"
                + (table->GetAutoFilterRefTag() ? Json(table->GetAutoFilterRefTag()->GetReferences()->GetFormula())
                                                : std::string("null"))
                + ",\"inModel\":" + (inModel ? "true" : "false") + ",\"columns\":[";
            for (size_t c = 0; c < table->GetColumns().size(); ++c)
                out += (c ? "," : "") + Json(table->GetColumns()[c]->GetName());
            std::printf("%s]}\n", out.c_str());
        }
    }
    return 0;
}

// A missing colour becomes null without quotes, which keeps the field in the object. The result is
// a complete JSON value, ready to follow a key or stand in an array.
std::string RulesColour(XLSXColorSettings* colour)
{
    if (!colour)
        return "null";
    char text[96];
    // Seventeen significant digits carry a double through text and back without change, so the
    // tint can be compared exactly.
    std::snprintf(text, sizeof text, "{\"rgba\":\"%08X\",\"theme\":%u,\"indexed\":%u,\"tint\":%.17g,\"mask\":%u}",
        colour->GetRGBA(), colour->GetTheme(), colour->GetIndexed(), colour->GetTint(), colour->GetPresenceMask());
    return text;
}

// Writes the threshold objects as an array in their stored order. An object of type 1 with value
// 10 and the gte switch on gives {"type":1,"val":"10","gte":true}; the value stays text, and a
// missing one is null.
std::string RulesValueObjects(const std::vector<Ref<XLSXCFValueObject>>& objects)
{
    std::string out = "[";
    for (size_t i = 0; i < objects.size(); ++i)
        out += std::string(i ? "," : "") + "{\"type\":" + std::to_string(objects[i]->GetValueType())
            + ",\"val\":" + (objects[i]->GetVal() ? Json(objects[i]->GetVal()) : std::string("null"))
            + ",\"gte\":" + (objects[i]->GetGTE() ? "true" : "false") + "}";
    return out + "]";
}

// Walks sheets, then formats, then rules, without sorting by priority. A format with several rules
// repeats its sqref on each of their lines, so a line can be read on its own.
int PrintRules(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(data.get(), nullptr, nullptr);
    if (!package || !package->GetXLSXWorkbook())
        return 1;
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    // Both branches give a std::string, so the result can be joined to a literal on either side.
    auto flag = [](bool value) { return value ? std::string("true") : std::string("false"); };
    for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook.GetSheet(i);
        if (!sheet || !sheet->IsWorksheet())
            continue;
        for (const Ref<XLSXCondFormat>& format : sheet->GetCondFormats()) {
            for (const Ref<XLSXCFRule>& rule : format->GetCFRules()) {
                // In dxfId and rank, UINT32_MAX stands for an absent number and is printed as
                // null. Zero is a real value: dxfId 0 prints as 0. The formulas array is left open
                // here for the loop below.
                std::string out = "{\"sheet\":" + Json(sheet->GetName()) + ",\"sqref\":" + Json(format->GetSqRef())
                    + ",\"type\":" + std::to_string(rule->GetRuleType())
                    + ",\"priority\":" + std::to_string(rule->GetPriority()) + ",\"dxfId\":"
                    + (rule->GetDxfId() == UINT32_MAX ? std::string("null") : std::to_string(rule->GetDxfId()))
                    + ",\"operator\":" + std::to_string(rule->GetOperator())
                    + ",\"stopIfTrue\":" + flag(rule->GetStopIfTrue())
                    + ",\"text\":" + (rule->GetText() ? Json(rule->GetText()) : std::string("null")) + ",\"rank\":"
                    + (rule->GetRank() == UINT32_MAX ? std::string("null") : std::to_string(rule->GetRank()))
                    + ",\"percent\":" + flag(rule->GetPercent()) + ",\"bottom\":" + flag(rule->GetBottom())
                    + ",\"aboveAverage\":" + flag(rule->GetAboveAverage()) + ",\"formulas\":[";
                for (size_t f = 0; f < rule->GetFormulas().size(); ++f)
                    out += (f ? "," : "") + Json(rule->GetFormulas()[f]->GetText());
                out += "]";
                // The colour scale, data bar and icon set are each added only when the rule has
                // one, so a missing part shows as a missing key and not as null.
                if (XLSXColorScale* scale = rule->GetColorScale()) {
                    out += ",\"colorScale\":{\"cfvo\":" + RulesValueObjects(scale->GetCFVOs()) + ",\"colors\":[";
                    // Thresholds and colours are written as two separate arrays, each with its own
                    // length, so a mismatch between them stays visible.
                    for (size_t c = 0; c < scale->GetColors().size(); ++c)
                        out += (c ? "," : "") + RulesColour(scale->GetColors()[c].get());
                    out += "]}";
                }
                if (XLSXDataBar* bar = rule->GetDataBar())
                    out += ",\"dataBar\":{\"cfvo\":" + RulesValueObjects(bar->GetCFVOs()) + ",\"color\":"
                        + RulesColour(bar->GetColor()) + ",\"minLength\":" + std::to_string(bar->GetMinLength())
                        + ",\"maxLength\":" + std::to_string(bar->GetMaxLength())
                        + ",\"showValue\":" + flag(bar->GetShowValue()) + "}";
                if (XLSXIconSet* icons = rule->GetIconSet())
                    out += ",\"iconSet\":{\"cfvo\":" + RulesValueObjects(icons->GetCFVOs())
                        + ",\"set\":" + std::to_string(icons->GetIconSet())
                        + ",\"reverse\":" + flag(icons->GetReverse()) + ",\"showValue\":" + flag(icons->GetShowValue())
                        + ",\"percent\":" + flag(icons->GetPercent()) + "}";
                std::printf("%s}\n", out.c_str());
            }
        }
    }
    return 0;
}

// Returns a std::string and not a literal, so it can be joined with a literal on either side.
std::string X14Flag(bool value)
{
    return value ? "true" : "false";
}

// Returns a fragment that starts with a comma, so it must be appended to an open object that
// already has a field. Unlike the bar in PrintRules, it leaves out the main colour and adds
// border, gradient, direction, axis and negative-value fields. The bar must not be null; the
// caller tests it.
std::string X14DataBar(XLSXDataBar* bar)
{
    return ",\"dataBar\":{\"cfvo\":" + RulesValueObjects(bar->GetCFVOs()) + ",\"minLength\":"
        + std::to_string(bar->GetMinLength()) + ",\"maxLength\":" + std::to_string(bar->GetMaxLength())
        + ",\"showValue\":" + X14Flag(bar->GetShowValue()) + ",\"border\":" + X14Flag(bar->GetShowBorder())
        + ",\"gradient\":" + X14Flag(bar->GetGradient()) + ",\"direction\":" + std::to_string(bar->GetDirection())
        + ",\"axisPosition\":" + std::to_string(bar->GetAxisPos())
        + ",\"negativeBarColorSameAsPositive\":" + X14Flag(bar->GetNegativeBarColorSameAsPositive())
        + ",\"negativeBarBorderColorSameAsPositive\":" + X14Flag(bar->GetNegativeBarBorderColorSameAsPositive())
        + ",\"borderColor\":" + RulesColour(bar->GetBorderColor())
        + ",\"negativeFillColor\":" + RulesColour(bar->GetNegativeFillColor()) + ",\"negativeBorderColor\":"
        + RulesColour(bar->GetNegativeBorderColor()) + ",\"axisColor\":" + RulesColour(bar->GetAxisColor()) + "}";
}

// Also a fragment with a leading comma, for a non-null icon set. The icons array is always present
// and stays empty when the set has no custom icon list.
std::string X14IconSet(XLSXIconSet* icons)
{
    std::string out = ",\"iconSet\":{\"cfvo\":" + RulesValueObjects(icons->GetCFVOs())
        + ",\"set\":" + std::to_string(icons->GetIconSet()) + ",\"reverse\":" + X14Flag(icons->GetReverse())
        + ",\"showValue\":" + X14Flag(icons->GetShowValue()) + ",\"percent\":" + X14Flag(icons->GetPercent())
        + ",\"custom\":" + X14Flag(icons->GetCustom()) + ",\"icons\":[";
    if (const std::vector<XLSXCFIconExt>* custom = icons->GetCFIconExts()) {
        // Each custom icon becomes a pair of set and index. An index of UINT32_MAX prints as null,
        // so set 3 without an index gives [3,null].
        for (size_t i = 0; i < custom->size(); ++i)
            out += std::string(i ? "," : "") + "[" + std::to_string((*custom)[i].m_iIconSet) + ","
                + ((*custom)[i].m_uiIndex == UINT32_MAX ? std::string("null") : std::to_string((*custom)[i].m_uiIndex))
                + "]";
    }
    return out + "]}";
}

// Makes two passes over each worksheet: first the rules in the sheet's own extension list, then
// the links from base rules. The lines of one sheet stay together, rules before links.
int PrintExtensionRules(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(data.get(), nullptr, nullptr);
    if (!package || !package->GetXLSXWorkbook())
        return 1;
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook.GetSheet(i);
        if (!sheet || !sheet->IsWorksheet())
            continue;
        // Encoded once, because both passes below put it on each of their lines.
        const std::string sheetName = Json(sheet->GetName());
        if (XLSXExtLst* list = sheet->GetExtLst()) {
            for (const RefPtr<XLSXExt>& ext : list->GetExtLst()) {
                // The list can hold null entries and extensions of other kinds, so the pointer is
                // tested before the kind.
                if (!ext || ext->GetKind() != XLSXExt::kConditionalFormats)
                    continue;
                for (const Ref<XLSXCondFormatExt>& format : ext->GetCondFormats()) {
                    for (const Ref<XLSXCFRuleExt>& rule : format->GetCFRuleExts()) {
                        std::string out = "{\"sheet\":" + sheetName + ",\"sqref\":" + Json(format->GetSqRef())
                            + ",\"pivot\":" + X14Flag(format->GetPivot())
                            + ",\"id\":" + (rule->GetId() ? Json(rule->GetId()) : std::string("null"))
                            + ",\"type\":" + std::to_string(rule->GetRuleType())
                            + ",\"priority\":" + std::to_string(rule->GetPriority()) + ",\"operator\":"
                            + std::to_string(rule->GetOperator()) + ",\"stopIfTrue\":" + X14Flag(rule->GetStopIfTrue());
                        if (XLSXDataBar* bar = rule->GetDataBar())
                            out += X14DataBar(bar);
                        if (XLSXIconSet* icons = rule->GetIconSet())
                            out += X14IconSet(icons);
                        std::printf("%s}\n", out.c_str());
                    }
                }
            }
        }
        for (const Ref<XLSXCondFormat>& format : sheet->GetCondFormats()) {
            for (const Ref<XLSXCFRule>& rule : format->GetCFRules()) {
                // This is the list attached to the single base rule, not the sheet's list read
                // above. Rules without one print nothing in this pass.
                XLSXExtLst* links = rule->GetExtLst();
                if (!links)
                    continue;
                for (const RefPtr<XLSXExt>& ext : links->GetExtLst()) {
                    if (!ext || ext->GetKind() != XLSXExt::kRuleLink || !ext->GetId())
                        continue;
                    // The lookup starts from the base rule, not from the id in the link. Printing
                    // the link's id beside the id of the rule found lets the check compare the
                    // two.
                    XLSXCFRuleExt* target = sheet->GetMatchingCFRuleExtFromCFRule(rule.get());
                    // The temporary strings behind c_str live until the whole printf call has
                    // ended, so the pointers stay valid. Json has already added the quotes, which
                    // is why the format has none around these fields.
                    std::printf("{\"sheet\":%s,\"link\":%s,\"priority\":%d,\"resolves\":%s}\n", sheetName.c_str(),
                        Json(ext->GetId()).c_str(), rule->GetPriority(),
                        target && target->GetId() ? Json(target->GetId()).c_str() : "null");
                }
            }
        }
    }
    return 0;
}

// Each mode needs its exact argument count. With any other count its switch falls through to the
// loop and is taken as a file name, as in --tables with two files. The loop ends with exit code 0
// even when a workbook cannot be read; that failure shows only in its JSON line.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--tables")
        return PrintTables(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--rules")
        return PrintRules(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--x14")
        return PrintExtensionRules(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--write")
        return WriteDemo(argv[2], argv[3]);
    if (argc == 2 && std::string(argv[1]) == "--palette") {
        for (uint32_t index = 0; index < 66; ++index)
            std::printf("%08X\n", XLSXDocument::GetDefaultIndexedColor(index));
        return 0;
    }
    const char* password = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A --password with nothing after it fails the second test and is treated as a file name.
        // Otherwise the increment consumes the value, so it is not read as a file.
        if (arg == "--password" && i + 1 < argc) {
            password = argv[++i];
            continue;
        }
        PrintFile(arg, password);
        // A password holds for the next file only: in --password a X Y, X is read with a and Y
        // with none.
        password = nullptr;
    }
    return 0;
}
