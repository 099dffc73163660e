// XLSReaderWriter: the model of a workbook's records (workbook, worksheets,
// formats, linked cells) and its save.

#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellProtectionFormat.h"
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellReferences.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSOfficeArtRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/LowLevelXLSCell.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSInfo.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace kelmo {

namespace {

// Callers may pass a null error; the failure then shows only in what they return.
void Fail(ErrorOb* error, const std::string& reason)
{
    if (!error)
        return;
    // The message first: setting it resets the code.
    error->SetErrorEx(String::CreateFromLatin1(reason));
    error->SetErrorCode(-1);
}

// Null when the workbook has no modifier or one of another kind. GetXLSDocument relies on this to
// tell a workbook that has XLS records behind it from one that has none.
XLSSpreadsheetModifier* ModifierOf(const Workbook& workbook)
{
    return dynamic_cast<XLSSpreadsheetModifier*>(workbook.GetSpreadsheetModifier());
}

// the format's default colour table, indexes 8 to 63, as 0xRRGGBB.
constexpr uint32_t kDefaultPalette[56] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
    0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366,
    0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080,
    0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300,
    0x333300, 0x993300, 0x993366, 0x333399, 0x333333 };

// The records of the globals of one class, in order.
template <typename T> std::vector<T*> GlobalRecords(const XLSDocument& document, uint16_t number)
{
    // The pointers are borrowed from the document's records, so the list must not outlive them.
    // Callers use positions in it as font and XF indexes, which is why file order is kept.
    std::vector<T*> out;
    XLSGlobalSubstream* globals = document.GetGlobalSubstream();
    if (!globals)
        return out;
    for (const Ref<XLSDocumentRecord>& record : globals->GetRecords()) {
        if (record->GetRecordNumber() != number)
            continue;
        if (auto* typed = DynamicCast<T>(record->GetXLSRecord()))
            out.push_back(typed);
    }
    return out;
}

// A record of the sheet itself (never one of an embedded chart's), or none.
// The sheet's background picture record (BkHim) and the Continue records
// after it: the format (9 a bare DIB, 0x0E the native picture), two
// reserved bytes, the picture's length and its bytes. A length past what
// the records hold gives none.
RefPtr<ImageAttributes1> BackgroundPictureOf(const XLSSheet& sheet)
{
    constexpr uint16_t kBkHim = 0x00E9;
    constexpr uint16_t kContinue = 0x003C;
    const std::vector<Ref<XLSDocumentRecord>>& records = sheet.GetRecords();
    // A BOF raises the depth and an EOF lowers it, so the sheet's own records stand at depth 1 and
    // those of an embedded chart at 2 or more. The same count is kept by the other record walks
    // below.
    uint32_t depth = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const uint16_t at = records[i]->GetRecordNumber();
        if (at == XLSSubstream::kBOF || at == XLSSubstream::kBOF4)
            ++depth;
        else if (at == XLSSubstream::kEOF && depth > 0)
            --depth;
        if (at != kBkHim || depth > 1)
            continue;
        std::vector<uint8_t> bytes = records[i]->GetRawData();
        // A picture longer than one record goes on in the Continue records directly behind it; the
        // first record with another number ends it. The bytes are joined before the length is
        // checked, since that length covers the whole picture.
        for (size_t j = i + 1; j < records.size() && records[j]->GetRecordNumber() == kContinue; ++j)
            bytes.insert(bytes.end(), records[j]->GetRawData().begin(), records[j]->GetRawData().end());
        if (bytes.size() < 8)
            return nullptr;
        const uint16_t cf = uint16_t(bytes[0] | bytes[1] << 8);
        // Little-endian, put together byte by byte so that neither alignment nor the host's byte
        // order matters.
        const uint32_t lcb
            = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
        // The subtraction cannot wrap, because at least 8 bytes are known to be there. With 108
        // bytes in all, a length of 100 is taken and 101 is refused.
        if (lcb == 0 || lcb > bytes.size() - 8)
            return nullptr;
        Ref<ImageAttributes1> image = ImageAttributes1::Create();
        const uint8_t* blob = bytes.data() + 8;
        // The format field settles only the bare DIB; otherwise the picture's first bytes tell PNG
        // from JPEG, each length test guarding the reads after it. With neither signature the type
        // stays as Create set it.
        if (cf == 0x0009)
            image->m_type = ImageAttributes1::kImageDIB;
        else if (lcb >= 8 && blob[0] == 0x89 && blob[1] == 'P' && blob[2] == 'N' && blob[3] == 'G')
            image->m_type = ImageAttributes1::kImagePNG;
        else if (lcb >= 3 && blob[0] == 0xFF && blob[1] == 0xD8 && blob[2] == 0xFF)
            image->m_type = ImageAttributes1::kImageJPEG;
        // Exactly lcb bytes go into the picture; padding behind them is left out.
        image->SetData(Data::Create(std::span<const uint8_t>(blob, lcb)).get());
        return image;
    }
    return nullptr;
}

// Gives the object of the first record with this number that belongs to the sheet itself. The
// search ends at that record even when it has no object, so null can also mean a record that is
// present but held as raw bytes.
XLSRecord* OwnRecord(const XLSSheet& sheet, uint16_t number)
{
    uint32_t depth = 0;
    for (const Ref<XLSDocumentRecord>& record : sheet.GetRecords()) {
        const uint16_t at = record->GetRecordNumber();
        if (at == XLSSubstream::kBOF || at == XLSSubstream::kBOF4)
            ++depth;
        else if (at == XLSSubstream::kEOF && depth > 0)
            --depth;
        else if (at == number && depth <= 1)
            return record->GetXLSRecord();
    }
    return nullptr;
}

// The Protect record's fLock, parsed or kept raw.
bool SheetLocked(const XLSSheet& sheet)
{
    // OwnRecord will not do here: it gives back the object alone, and a Protect record without one
    // still has to be read from its bytes.
    uint32_t depth = 0;
    for (const Ref<XLSDocumentRecord>& record : sheet.GetRecords()) {
        const uint16_t at = record->GetRecordNumber();
        if (at == XLSSubstream::kBOF || at == XLSSubstream::kBOF4)
            ++depth;
        else if (at == XLSSubstream::kEOF && depth > 0)
            --depth;
        else if (at == Protect::kRecordNumber && depth <= 1) {
            if (auto* protect = DynamicCast<Protect>(record->GetXLSRecord()))
                return protect->GetfLock();
            // The lock is the lowest bit of the first byte. A body shorter than two bytes counts
            // as unlocked.
            const std::vector<uint8_t>& raw = record->GetRawData();
            return raw.size() >= 2 && (raw[0] & 1);
        }
    }
    return false;
}

uint32_t RGBA(uint32_t rgb)
{
    // Turns 0xRRGGBB into 0xRRGGBBAA with full opacity: red 0xFF0000 becomes 0xFF0000FF.
    return (rgb << 8) | 0xFF;
}

} // namespace

// ---- Values

int32_t XLSReaderWriter::ModelErrorFromBErr(uint8_t code)
{
    // The model numbers its errors from 1 in the order of the file's codes, so 0x24 (#NUM!) is 6,
    // the number PutNumber uses. BErrFromModelError holds the same order and must change together
    // with this.
    switch (code) {
    case 0x07:
        return 2;
    case 0x0F:
        return 3;
    case 0x17:
        return 4;
    case 0x1D:
        return 5;
    case 0x24:
        return 6;
    case 0x2A:
        return 7;
    case 0x2B:
        return 8;
    default:
        // 0x00 is #NULL!; a byte the format does not define reads as it too.
        return 1;
    }
}

uint8_t XLSReaderWriter::BErrFromModelError(int32_t code)
{
    // Indexed by the model's number less one: error 7 takes entry 6, which is 0x2A, and
    // ModelErrorFromBErr turns that back into 7.
    static constexpr uint8_t kBErr[] = { 0x00, 0x07, 0x0F, 0x17, 0x1D, 0x24, 0x2A, 0x2B };
    if (code >= 1 && code <= 8)
        return kBErr[code - 1];
    // Numbers outside 1 to 8 have no code of their own here. 101 is written as 0x0F and so reads
    // back as 3; the rest become 0x2A (#N/A) and read back as 7.
    return code == 101 ? 0x0F : 0x2A;
}

// The result is never null and points to static text, so callers may keep it without copying. An
// id missing from the table gives the empty string, which NumberFormatOf treats as General.
const char16_t* XLSReaderWriter::BuiltInNumberFormat(uint32_t id)
{
    // The dates and times (14-22) as the XLSX road gives them; 23-36 are
    // the locale's, and read as General.
    struct BuiltIn {
        uint32_t id;
        const char16_t* code;
    };
    // The \? escapes keep two question marks from standing side by side: in format 13 they would
    // form, with the slash after them, the trigraph for a backslash.
    static constexpr BuiltIn kFormats[] = { { 0, u"General" }, { 1, u"0" }, { 2, u"0.00" }, { 3, u"#,##0" },
        { 4, u"#,##0.00" }, { 5, u"\"$\"#,##0_);\\(\"$\"#,##0\\)" }, { 6, u"\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)" },
        { 7, u"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)" }, { 8, u"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)" }, { 9, u"0%" },
        { 10, u"0.00%" }, { 11, u"0.00E+00" }, { 12, u"# ?/?" }, { 13, u"# ?\?/?\?" }, { 14, u"mm-dd-yy" },
        { 15, u"d-mmm-yy" }, { 16, u"d-mmm" }, { 17, u"mmm-yy" }, { 18, u"h:mm AM/PM" }, { 19, u"h:mm:ss AM/PM" },
        { 20, u"h:mm" }, { 21, u"h:mm:ss" }, { 22, u"m/d/yy h:mm" }, { 37, u"#,##0_);\\(#,##0\\)" },
        { 38, u"#,##0_);[Red]\\(#,##0\\)" }, { 39, u"#,##0.00_);\\(#,##0.00\\)" },
        { 40, u"#,##0.00_);[Red]\\(#,##0.00\\)" }, { 41, u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)" },
        { 42, u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)" },
        { 43, u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)" },
        { 44, u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)" }, { 45, u"mm:ss" },
        { 46, u"[h]:mm:ss" }, { 47, u"mm:ss.0" }, { 48, u"##0.0E+0" }, { 49, u"@" } };
    for (const BuiltIn& format : kFormats) {
        if (format.id == id)
            return format.code;
    }
    return u"";
}

namespace {

void PutNumber(Cell& cell, double value)
{
    // A NaN or an infinity cannot be shown as a number, so the cell gets #NUM! instead.
    if (!std::isfinite(value))
        return cell.SetErrorValue(6);
    // A date or time format marks the number as one (no format changes).
    CellFormat* format = cell.GetFormat();
    // The display type comes from the cell's current format, so the format has to be set before
    // the value. A cell with no format, or no number format, counts as type 0.
    const int32_t display = format && format->GetNumberFormat() ? format->GetNumberFormat()->GetDisplayType() : 0;
    // Only display types 4 and 5 are handed on with the value; any other is stored as 0.
    cell.SetNumericValue_(value, 2, display == 4 || display == 5 ? display : 0);
}

void PutText(Cell& cell, std::u16string_view text)
{
    // The text is copied into a new string, so the view may point at something short-lived.
    Ref<String> value = String::Create(std::u16string(text));
    cell.SetValue(value.get(), nullptr, 1, 0);
}

} // namespace

// Puts the value held by a cell record into the model's cell. It returns false, with the cell
// untouched, when there is nothing to put: an empty cell, a value object that does not fit the
// cell type, or a formula result of unknown kind.
bool XLSReaderWriter::PutXLSCellValueIntoCell(Cell& cell, const XLSCell& record, XLSDocument& document)
{
    XLSCellValue* value = record.GetCellValue();
    // The record's number names its class: one type test per cell, not a
    // chain of them.
    switch (record.GetCellType()) {
    case XLSCell::NumberValue:
        if (auto* number = DynamicCast<XLS_Number>(value)) {
            PutNumber(cell, number->Getnum());
            return true;
        }
        return false;
    case XLSCell::RKNumberValue:
        if (auto* rk = DynamicCast<RK>(value)) {
            PutNumber(cell, rk->GetValue());
            return true;
        }
        return false;
    case XLSCell::Text:
        // Two kinds of record share the Text type: LabelSst holds an index into the globals'
        // string table, while Label carries its own characters. The record number is checked
        // before the cast to LabelSst.
        if (auto* label
            = record.GetRecordNumber() == LabelSst::kRecordNumber ? DynamicCast<LabelSst>(value) : nullptr) {
            XLSGlobalSubstream* globals = document.GetGlobalSubstream();
            RefPtr<String> text = globals ? globals->GetSSTString(label->Getisst()) : nullptr;
            // The table's string is made for this cell: the cell takes it, no
            // copy. An index past the table reads as an empty text.
            if (text)
                cell.SetValue(text.get(), nullptr, 1, 0);
            else
                PutText(cell, std::u16string_view());
            return true;
        }
        if (auto* label = DynamicCast<Label>(value)) {
            PutText(cell, label->GetText());
            return true;
        }
        return false;
    case XLSCell::BoolOrError:
        // One record serves both kinds, and IsBool tells which of them the stored byte is.
        if (auto* boolErr = DynamicCast<BoolErr>(value)) {
            if (boolErr->IsBool())
                cell.SetLogicalValue(boolErr->GetBoolValue());
            else
                cell.SetErrorValue(ModelErrorFromBErr(boolErr->GetErrorValue()));
            return true;
        }
        return false;
    // Formula results take more steps, so this case leaves the switch and goes on below it.
    case XLSCell::FormulaValue:
        break;
    case XLSCell::Empty:
        return false;
    }
    auto* formula = DynamicCast<Formula>(value);
    if (!formula)
        return false;
    // From here on the cached result of the formula is used; nothing is calculated. A result that
    // is no number is marked inside the same result bytes, so this question has to come first.
    if (formula->IsNumberResult()) {
        PutNumber(cell, formula->GetNumberResult());
        return true;
    }
    // Byte 1 names the kind of result: 0 text, 1 logical, 2 error, 3 empty text. For a logical or
    // an error, byte 3 holds the value.
    switch (formula->Getbyte(1)) {
    case 0: {
        // The result bytes only say that there is text; the text itself is asked of the cell
        // record. When none is found the cell shows empty text.
        RefPtr<String> text = record.GetStringResult(document.GetReadWriteHelper());
        PutText(cell, text ? text->View() : std::u16string_view());
        return true;
    }
    case 1:
        cell.SetLogicalValue(formula->Getbyte(3) != 0);
        return true;
    case 2:
        cell.SetErrorValue(ModelErrorFromBErr(formula->Getbyte(3)));
        return true;
    case 3:
        PutText(cell, std::u16string_view());
        return true;
    default:
        return false;
    }
}

// ---- Formats

uint32_t XLSReaderWriter::GetColor(XLSDocument& document, uint32_t icv, uint32_t fallback)
{
    // Indexes 0 to 7 repeat the first eight table colours and ignore the file's own palette. Index
    // 2 is therefore always red, while index 10 is red only until a Palette record changes it.
    if (icv < 8)
        return RGBA(kDefaultPalette[icv]);
    if (icv < 64) {
        std::vector<XLS_Palette*> palettes = GlobalRecords<XLS_Palette>(document, XLS_Palette::kRecordNumber);
        if (!palettes.empty()) {
            // The first Palette record counts. Its colours start at index 8, so index 10 reads
            // entry 2, and an index past a short palette falls through to the default table.
            const auto& colors = palettes.front()->GetrgColor();
            if (icv - 8 < colors.size()) {
                const LongRGB& color = *colors[icv - 8];
                return RGBA((uint32_t { color.red } << 16) | (uint32_t { color.green } << 8) | color.blue);
            }
        }
        return RGBA(kDefaultPalette[icv - 8]);
    }
    // The system colours: window text and window background.
    if (icv == 64)
        return RGBA(0x000000);
    if (icv == 65)
        return RGBA(0xFFFFFF);
    // Anything past 65 is left to the caller: fonts and borders pass black, fills pass kNoFill.
    return fallback;
}

namespace {

// What CellFormatOf and FontFormatOf look up by number: fonts in record order, with no gap at
// index 4, and number format codes by their id. The font pointers are borrowed from the document.
struct FormatTables {
    std::vector<XLS_Font*> fonts;
    std::map<uint32_t, std::u16string> codes;
};

RefPtr<CellNumberFormat> NumberFormatOf(const FormatTables& tables, uint32_t ifmt)
{
    // A code written in the file wins over the built-in one with the same id. Built-ins are asked
    // only below 50, where their table ends, so an unknown id such as 170 gives no format.
    auto found = tables.codes.find(ifmt);
    std::u16string code;
    if (found != tables.codes.end())
        code = found->second;
    else if (ifmt < 50)
        code = XLSReaderWriter::BuiltInNumberFormat(ifmt);
    // General, and the locale's built-ins, show as General.
    if (code.empty() || code == u"General")
        return nullptr;
    Ref<String> text = String::Create(code);
    // The id is kept along with the code.
    return CellNumberFormat::CreateUsingFormat(text.get(), int32_t(ifmt));
}

RefPtr<CellFontFormat> FontFormatOf(XLSDocument& document, const FormatTables& tables, uint32_t ifnt)
{
    // Font index 4 is never written: the records after it count from 5.
    if (ifnt == 4)
        return nullptr;
    // With the gap closed, font 3 is entry 3 and font 5 is entry 4. CreateTextRunsOfSSTEntry
    // repeats this step and must stay in line with it.
    const uint32_t at = ifnt > 4 ? ifnt - 1 : ifnt;
    // An index past the table gives no font format rather than an error; callers have to accept
    // null.
    if (at >= tables.fonts.size())
        return nullptr;
    const XLS_Font& font = *tables.fonts[at];
    std::u16string name = font.fontName ? font.fontName->GetString() : std::u16string();
    // A font record without a name still needs one in the model, so it is given Arial.
    Ref<String> fontName = String::Create(name.empty() ? std::u16string(u"Arial") : name);
    // Heights are in twentieths of a point: 220 is 11 points. A height of zero or less becomes 10
    // points.
    const double size = font.dyHeight > 0 ? font.dyHeight / 20.0 : 10.0;
    int32_t underline = 0;
    // Single, double, and the two accounting underlines become 1 to 4; an unknown value shows no
    // underline.
    switch (font.uls) {
    case 0x01:
        underline = 1;
        break;
    case 0x02:
        underline = 2;
        break;
    case 0x21:
        underline = 3;
        break;
    case 0x22:
        underline = 4;
        break;
    default:
        break;
    }
    // The file and the model number these the other way round: superscript is 1 in the record and
    // 2 in the model, subscript 2 and 1.
    const int32_t vertAlign = font.sss == 1 ? 2 : font.sss == 2 ? 1 : 0;
    // 0x7FFF is the automatic font colour and is shown as opaque black. It is tested here because
    // GetColor knows nothing of it.
    const uint32_t color = font.icv == 0x7FFF ? RGBA(0) : XLSReaderWriter::GetColor(document, font.icv, RGBA(0));
    // The record holds a weight, not a switch: 700 and above count as bold.
    return CellFontFormat::Create(fontName.get(), false, false, size, font.bFamily, font.bCharSet, font.bls >= 700,
        font.fItalic, font.fStrikeOut, font.fOutline, font.fShadow, underline, vertAlign, color);
}

// Builds the model's format from one XF record. Parts that would only say the default stay null,
// so a plain XF yields little more than its index, font and protection.
Ref<CellFormat> CellFormatOf(XLSDocument& document, const FormatTables& tables, uint32_t index, const XF& xf)
{
    RefPtr<CellNumberFormat> number = xf.ifmt ? NumberFormatOf(tables, xf.ifmt->Getifmt()) : nullptr;
    RefPtr<CellFontFormat> font = xf.ifnt ? FontFormatOf(document, tables, xf.ifnt->Getifnt()) : nullptr;
    RefPtr<CellAlignmentFormat> alignment;
    RefPtr<CellFillFormat> fill;
    RefPtr<CellBorderFormat> border;
    if (CellOrStyleXFBase* body = xf.Data.get()) {
        // general, left, center, right, fill, justify, centerContinuous,
        // distributed; then top, center, bottom, justify, distributed.
        static constexpr int32_t kHorizontal[] = { 0, 3, 1, 2, 0, 0, 0, 0 };
        // Bottom is the model's 2 and also stands in for justify and distributed, for which there
        // is no entry of their own; horizontal fill, justify and the rest fall back to general in
        // the same way.
        static constexpr int32_t kVertical[] = { 0, 1, 2, 2, 2 };
        // The range test comes before the lookup because the value is taken from the file; one
        // outside the table reads as general, or as bottom for the vertical.
        const int32_t h = body->alc >= 0 && body->alc < 8 ? kHorizontal[body->alc] : 0;
        const int32_t v = body->alcV >= 0 && body->alcV < 5 ? kVertical[body->alcV] : 2;
        // General, bottom, no indent and no wrap together are the default, and for them no
        // alignment object is made.
        if (h != 0 || v != 2 || body->cIndent != 0 || body->fWrap)
            alignment = CellAlignmentFormat::Create(h, v, int32_t(body->cIndent), body->fWrap);
        // A pattern of 0 is no fill. Every other pattern is shown as a plain fill in its
        // foreground colour, so the pattern itself and its background colour do not reach the
        // model.
        if (body->fls != 0) {
            const uint32_t fore = body->icvFore->Geticv();
            fill = CellFillFormat::Create(XLSReaderWriter::GetColor(document, fore, CellFillFormat::kNoFill), nullptr);
        }
        // The XLS line styles are the model's, 0-13.
        auto style = [](int32_t dg) { return dg >= 0 && dg <= 13 ? dg : 0; };
        // A side without a colour takes index 64, the window text colour, which GetColor gives as
        // black.
        auto color = [&](IcvXF* icv) { return XLSReaderWriter::GetColor(document, icv ? icv->Geticv() : 64, RGBA(0)); };
        const int32_t top = style(body->dgTop);
        const int32_t left = style(body->dgLeft);
        const int32_t bottom = style(body->dgBottom);
        const int32_t right = style(body->dgRight);
        // One visible side is enough for a border object, which then describes all four; sides of
        // style 0 are included with their colours.
        if (top || left || bottom || right)
            border = CellBorderFormat::Create(top, false, color(body->icvTop.get()), left, false,
                color(body->icvLeft.get()), bottom, false, color(body->icvBottom.get()), right, false,
                color(body->icvRight.get()));
    }
    // Made for every XF, since both flags have a meaning whatever their value: unlocked matters
    // once the sheet is protected.
    RefPtr<CellProtectionFormat> protection = CellProtectionFormat::Create(xf.fLocked, xf.fHidden);
    // Only a cell XF has a parent to name; a style XF gets 0.
    return CellFormat::Create(index, std::move(number), std::move(alignment), std::move(font), std::move(border),
        std::move(fill), std::move(protection), xf.fStyle ? 0 : xf.ixfParent);
}

} // namespace

// Rebuilds the rich text of one shared string: its characters and the stretches with a font of
// their own. A string that is missing, empty or without a full run gives null, so callers can
// treat it as plain text.
RefPtr<CellTextRuns> XLSReaderWriter::CreateTextRunsOfSSTEntry(XLSDocument& document, uint32_t isst)
{
    XLSGlobalSubstream* globals = document.GetGlobalSubstream();
    uint8_t flags = 0;
    std::u16string text;
    std::span<const uint8_t> bytes, phonetic;
    if (!globals || !globals->GetSST().GetEntry(isst, flags, text, bytes, phonetic) || bytes.size() < 4 || text.empty())
        return nullptr;
    // Only the fonts are filled in; number format codes play no part in text runs.
    FormatTables tables;
    tables.fonts = GlobalRecords<XLS_Font>(document, XLS_Font::kRecordNumber);
    // FormatRun: ich, ifnt; ich rising, each run up to the next one's ich.
    std::vector<CellTextRuns::Run> runs;
    // A run's length is unknown until the next one starts, so it is filled in afterwards, from the
    // next start or from the end of the text.
    auto close = [&](uint32_t end) {
        if (!runs.empty())
            runs.back().length = end - runs.back().start;
    };
    // A run takes 4 bytes; a remainder shorter than that at the end is ignored.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const uint32_t ich = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
        const uint32_t ifnt = uint32_t(bytes[at + 2]) | uint32_t(bytes[at + 3]) << 8;
        const uint32_t from = runs.empty() ? 0 : runs.back().start;
        // The first run that starts past the text or does not rise ends the reading, and the runs
        // before it stay. Without this a length could go below zero and wrap, since lengths are
        // unsigned.
        if (ich >= text.size() || (!runs.empty() && ich <= from))
            break;
        // Text in front of the first run has the cell's own font, so it gets a run with none. For
        // 10 characters with runs at 4 and 7, the result is three runs: start 0 length 4, start 4
        // length 3, start 7 length 3.
        if (runs.empty() && ich > 0)
            runs.push_back({ 0, 0, 0, nullptr });
        close(ich);
        CellTextRuns::Run run;
        run.start = ich;
        run.font = FontFormatOf(document, tables, ifnt);
        // An unknown font leaves the mask as it was, so that the run changes nothing. Where a
        // format was found, the index was within the table, and the lookup below may use it
        // unchecked.
        if (run.font) {
            const XLS_Font& font = *tables.fonts[ifnt > 4 ? ifnt - 1 : ifnt];
            // The mask names what the run sets itself. An automatic colour is left out, so the
            // cell's colour shows through instead of a fixed black.
            run.mask = CellTextRuns::kEffects | CellTextRuns::kName | CellTextRuns::kSize
                | (font.icv == 0x7FFF ? 0u : uint32_t(CellTextRuns::kColor));
        }
        runs.push_back(std::move(run));
    }
    // Must come before the text is moved away on the next line, as it needs its length.
    close(uint32_t(text.size()));
    return CellTextRuns::Create(String::Create(std::move(text)), std::move(runs));
}

// Numbers the model's formats by XF position, so a cell's ixfe can serve as its format index
// without translation. It has to run before the sheets are filled.
void XLSReaderWriter::SetupWorkbookCellFormats(Workbook& workbook, XLSDocument& document)
{
    FormatTables tables;
    tables.fonts = GlobalRecords<XLS_Font>(document, XLS_Font::kRecordNumber);
    for (XLS_Format* format : GlobalRecords<XLS_Format>(document, XLS_Format::kRecordNumber)) {
        // When two Format records carry the same id, the later one counts.
        if (format->Getifmt() && format->GetstFormat())
            tables.codes[format->Getifmt()->Getifmt()] = format->GetstFormat()->GetString();
    }
    std::vector<XF*> xfs = GlobalRecords<XF>(document, XF::kRecordNumber);
    for (uint32_t i = 0; i < xfs.size(); ++i)
        workbook.SetCellFormat(i, CellFormatOf(document, tables, i, *xfs[i]).get());
    // The Normal style's cell format: XF 15 where the file has it.
    workbook.SetDefaultFormatIndex(
        xfs.size() > LowLevelXLSWorksheet::kDefaultCellXF ? LowLevelXLSWorksheet::kDefaultCellXF : 0);
}

// ---- Worksheets

namespace {

// A record's body as the file holds it: the raw bytes, or the record
// object written again.
std::vector<uint8_t> RecordBody(XLSDocument& document, const XLSDocumentRecord& entry)
{
    // Records come in two states, and callers such as ReadPageSetup work on plain bytes; this
    // spares them the difference.
    XLSRecord* record = entry.GetXLSRecord();
    if (!record)
        return entry.GetRawData();
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(64);
    // A record that cannot be written gives an empty body, which callers handle like any body that
    // is too short.
    if (!record->WriteToStream(document.GetReadWriteHelper(), stream.get()))
        return {};
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    // Copied, because the bytes belong to the stream, which is gone when this returns.
    return std::vector<uint8_t>(bytes, bytes + count);
}

// The sheet's print settings from its own records: margins, SETUP (paper,
// scale, fit, orientation, page order; passed over when its fNoPls says
// they were never set), HEADER and FOOTER, the page breaks, WSBOOL's
// fit-to-page switch and whether the headings print. Short or lying records leave their fields at the
// defaults. A custom view (USERSVIEWBEGIN to USERSVIEWEND) holds a page
// setup of its own, shown only when that view is chosen: its records are
// passed over.
void ReadPageSetup(Worksheet& worksheet, const XLSSheet& sheet, XLSDocument& document)
{
    // Starts from the defaults and is handed over whole at the end, so a field no record mentions
    // keeps its default.
    SheetPageSetup setup;
    // Reads past the end give 0, which lets the cases below read before or without a length check.
    auto u16 = [](const std::vector<uint8_t>& b, size_t at) {
        return at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : uint16_t(0);
    };
    // Takes a margin from the first 8 bytes as a little-endian double. A short body, a NaN or an
    // infinity leaves the target alone; other values are held between 0 and 20.
    auto real = [](const std::vector<uint8_t>& b, double& out) {
        if (b.size() < 8)
            return;
        double value = 0;
        uint64_t bits = 0;
        // Runs from the highest byte down, so that byte 0 ends up lowest; memcpy then turns the
        // bits into a double without breaking aliasing rules.
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | b[size_t(i)];
        std::memcpy(&value, &bits, 8);
        if (std::isfinite(value))
            out = std::clamp(value, 0.0, 20.0);
    };
    // An XLUnicodeString: count, flags (bit 0: two bytes a character).
    auto text = [&u16](const std::vector<uint8_t>& b) {
        std::u16string out;
        if (b.size() < 3)
            return out;
        const size_t count = u16(b, 0);
        const bool wide = b[2] & 1;
        for (size_t i = 0; i < count; ++i) {
            // Characters start behind the 3 bytes of count and flags: number 2 stands at byte 7
            // when wide and at byte 5 when narrow. The bounds test below cuts the text short when
            // the count claims more than the body holds.
            const size_t at = 3 + i * (wide ? 2 : 1);
            if (at + (wide ? 2 : 1) > b.size())
                break;
            out += wide ? char16_t(u16(b, at)) : char16_t(b[at]);
        }
        return out;
    };
    constexpr uint16_t kUserViewBegin = 0x01AA, kUserViewEnd = 0x01AB;
    uint32_t depth = 0;
    bool inUserView = false;
    for (const Ref<XLSDocumentRecord>& record : sheet.GetRecords()) {
        const uint16_t number = record->GetRecordNumber();
        // BOF and EOF are handled before the view check, so the depth stays right even inside a
        // custom view.
        if (number == XLSSubstream::kBOF || number == XLSSubstream::kBOF4) {
            ++depth;
            continue;
        }
        if (number == XLSSubstream::kEOF && depth > 0) {
            --depth;
            continue;
        }
        if (depth > 1)
            continue;
        if (number == kUserViewBegin || number == kUserViewEnd) {
            // Begin sets the flag and end clears it; nothing is counted, so a second begin changes
            // nothing.
            inUserView = number == kUserViewBegin;
            continue;
        }
        if (inUserView)
            continue;
        switch (number) {
        case 0x0026:
        case 0x0027:
        case 0x0028:
        case 0x0029: {
            const std::vector<uint8_t> b = RecordBody(document, *record);
            // The four margin records have consecutive numbers in the order left, right, top,
            // bottom: 0x0028 less 0x0026 is 2, the top margin.
            double* field[] = { &setup.left, &setup.right, &setup.top, &setup.bottom };
            real(b, *field[number - 0x0026]);
            setup.given = true;
            break;
        }
        case 0x00A1: {
            const std::vector<uint8_t> b = RecordBody(document, *record);
            // Bit 4 of the flags is fNoPls. The read is harmless on a short body, and the length
            // test that follows covers the fixed offsets up to 32 used further down.
            const uint16_t flags = u16(b, 10);
            if (b.size() < 34 || (flags & 4))
                break;
            setup.given = true;
            // Paper numbers above 118 are held at 118, and the page counts for fitting below at
            // 32767.
            setup.paperSize = std::min<int32_t>(u16(b, 0), 118);
            // A scale of 0 is none set: the page prints at full size.
            if (const uint16_t scale = u16(b, 2); scale != 0)
                setup.scale = std::clamp<int32_t>(scale, 10, 400);
            setup.fitWidth = std::min<int32_t>(u16(b, 6), 32767);
            setup.fitHeight = std::min<int32_t>(u16(b, 8), 32767);
            setup.overThenDown = flags & 1;
            // The bit means portrait, so landscape is its opposite; bit 1 above it is the page
            // order.
            setup.landscape = !(flags & 2);
            // The header and footer margins are doubles at bytes 16 and 24, cut out so that the
            // same reader with its limits can be used on them.
            std::vector<uint8_t> header(b.begin() + 16, b.begin() + 24), footer(b.begin() + 24, b.begin() + 32);
            real(header, setup.header);
            real(footer, setup.footer);
            break;
        }
        case 0x0014:
            setup.headerText = text(RecordBody(document, *record));
            setup.given = true;
            break;
        case 0x0015:
            setup.footerText = text(RecordBody(document, *record));
            setup.given = true;
            break;
        case 0x001A:
        case 0x001B: {
            // cbrk, then (first row or column of the new page, start, end).
            const std::vector<uint8_t> b = RecordBody(document, *record);
            // 0x001B holds the breaks between rows and 0x001A those between columns; the layout is
            // the same.
            std::vector<int32_t>& out = number == 0x001B ? setup.rowBreaks : setup.colBreaks;
            const size_t count = u16(b, 0);
            // Entries are 6 bytes long and only their first word is used, so the start and end of
            // a break are dropped. The second entry is read at byte 8 and needs a body of 10. Both
            // the body's length and kMaxBreaks stop a count that is too high.
            for (size_t i = 0; i < count && 2 + i * 6 + 2 <= b.size() && out.size() < SheetPageSetup::kMaxBreaks; ++i)
                if (const uint16_t at = u16(b, 2 + i * 6); at > 0)
                    out.push_back(at);
            // Sorted first, since unique removes only neighbours that are equal.
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
            break;
        }
        case 0x0081:
            // Bit 0x0100 is the fit-to-page switch. Without it the page counts read from SETUP are
            // still stored, but the switch says they are not in force.
            setup.fitToPage = u16(RecordBody(document, *record), 0) & 0x0100;
            break;
        case 0x002A:
            // PRINTHEADERS: the row numbers and column letters print.
            setup.headings = u16(RecordBody(document, *record), 0) & 1;
            break;
        default:
            break;
        }
    }
    worksheet.SetPageSetup(std::move(setup));
}

// A Formula or ShrFmla record the cell table did not take (it stands in
// the sheet's own record list) reaches the model decoded from its tokens;
// a text box's formula token is decoded and dropped.
void ApplyListedFormulaRecord(
    Worksheet& worksheet, XLSDocument& document, const XLSDocumentRecord& entry, RefPtr<XLSInfo>& info)
{
    const uint16_t number = entry.GetRecordNumber();
    // Formula records appear under three numbers, and all of them go to the same decoder.
    const bool formula = number == Formula::kRecordNumber || number == 0x0206 || number == 0x0406;
    const bool shared = number == ShrFmla::kRecordNumber || number == ShrFmla::kOldRecordNumber;
    const bool textBox = number == XLSOfficeArtRecords::kTxo;
    if (!formula && !shared && !textBox)
        return;
    // Made at the first record that needs it and kept by the caller for the rest of the sheet. A
    // new one for each record would lose the shared formulas that later cells look up.
    if (!info) {
        XLSSpreadsheetModifier* modifier = worksheet.GetWorkbook() ? ModifierOf(*worksheet.GetWorkbook()) : nullptr;
        if (!modifier)
            return;
        // The XLSInfo borrows both the modifier and its names, so it must not outlive the
        // workbook's modifier.
        info = XLSInfo::Create(worksheet.GetWorkbook(), modifier->GetFormulaNames(), modifier);
        info->SetCurrentWorksheet(&worksheet);
        info->SetDocument(&document);
    }
    const std::vector<uint8_t> body = RecordBody(document, entry);
    const uint32_t length = uint32_t(body.size());
    if (formula) {
        XLSReaderWriter::ParseFormula(*info, worksheet, body.data(), length);
    } else if (shared) {
        XLSReaderWriter::ParseSharedFormula(*info, worksheet, body.data(), length);
    } else if (length > 20 && (body[16] | body[17] << 8) != 0) {
        // Decoding starts at byte 20 and is tried only when bytes follow there and the word at 16
        // is not zero. The results stay on this local stack and go with it.
        XLSReaderWriter::ExpressionStack stack;
        uint32_t position = 20;
        XLSReaderWriter::ParsePTG(*info, worksheet, body.data(), length, position, 0xFFFF, 0xFFFF, nullptr, stack);
    }
}

} // namespace

// Fills an empty model sheet from its records: visibility and page setup, default sizes, columns,
// rows with their cells, then merges and listed formulas, and last the view and protection. The
// workbook's formats have to be set up before, because rows, columns and cells refer to them by
// index.
void XLSReaderWriter::SetupWorksheetFromXLSWorksheet(
    Worksheet& worksheet, XLSWorksheet& sheet, LowLevelWorksheet* lowLevel, int32_t hsState)
{
    XLSDocument* document = sheet.GetDocument();
    if (!document)
        return;
    // Caching is off while the sheet is filled, and the value returned here is handed back on the
    // last line. An early return added in between would leave it off.
    const bool caching = worksheet.EnableCaching(false);
    // A cell whose XF is past the table shows the default cell XF's format.
    const size_t xfCount = CountCellXFs(*document);
    auto formatIndex = [&](uint16_t ixfe) -> uint32_t {
        if (ixfe < xfCount)
            return ixfe;
        // With 20 XFs a cell that names number 30 gets 15; with only 10 there is no 15 either, and
        // it gets 0.
        return xfCount > LowLevelXLSWorksheet::kDefaultCellXF ? LowLevelXLSWorksheet::kDefaultCellXF : 0;
    };
    // 0 is visible, 1 hidden and 2 very hidden; any other state shows the sheet.
    worksheet.HighLevelSetVisibleState(hsState >= 0 && hsState <= 2 ? hsState : 0);
    ReadPageSetup(worksheet, sheet, *document);
    if (RefPtr<ImageAttributes1> background = BackgroundPictureOf(sheet))
        worksheet.SetBackgroundImageAttributes(background.get());

    // Default sizes, in points.
    const double digitWidth = document->GetNormalFontWidth();
    const double digitHeight = document->GetNormalFontHeight();
    // Eight digits of the Normal font plus 5 for padding: a digit width of 7 gives 61. The value
    // stands when the sheet has no usable DefColWidth record.
    double defaultWidth = digitWidth * 8 + 5;
    // The record counts characters. Zero is passed over, and more than 255 is held at 255, the
    // widest a column can be.
    if (auto* width = DynamicCast<DefColWidth>(OwnRecord(sheet, 0x0055)); width && width->GetcchdefColWidth() > 0)
        defaultWidth = std::min<double>(width->GetcchdefColWidth(), 255) * digitWidth + 5;
    worksheet.SetDefaultColWidth(defaultWidth);
    double defaultHeight = digitHeight;
    // In twentieths of a point: 300 gives 15 points. 409 points is the tallest row the format
    // allows, and the same limit is used for single rows below.
    if (DefaultRowHeight* height = sheet.GetDefaultRowHeight(); height && height->GetHeight() > 0)
        defaultHeight = std::min(height->GetHeight() / 20.0, 409.0);
    worksheet.SetDefaultRowHeight(defaultHeight);

    for (const Ref<XLSCol>& col : sheet.GetColInfos()) {
        ColInfo* record = col->GetColInfo();
        RefPtr<WorksheetColInfo> info = worksheet.GetOrCreateColInfo(col->GetCol());
        if (!info)
            continue;
        // Column widths are in 1/256 of a character: 2560 is 10 characters, or 70 with a digit
        // width of 7. No padding is added here, unlike for the default width.
        info->SetWidth(std::min<double>(record->Getcoldx(), 255 * 256) / 256.0 * digitWidth);
        info->SetCustomWidth(record->GetfUserSet());
        info->SetBestFit(record->GetfBestFit());
        // Hidden is set but never cleared here, so a column keeps its starting state when the flag
        // is off.
        if (record->HasFlag(0x0001))
            info->SetHidden(true);
        info->SetDefaultFormatIndex(formatIndex(record->Getixfe()));
    }

    for (const RefPtr<XLSRow>& xlsRow : sheet.GetRows()) {
        if (!xlsRow)
            continue;
        const int32_t r = xlsRow->GetRowNumber();
        const std::vector<XLSCell>& cells = xlsRow->GetCells();
        // A row may exist just because cells name it. Its row record then did not come from the
        // file and must not be taken for a height or format of its own.
        Row* record = xlsRow->HasRowRecordFromFile() ? xlsRow->GetRowRecord() : nullptr;
        // Nothing to say about this row, so the model gets no object for it and the defaults
        // apply.
        if (cells.empty() && !record)
            continue;
        RefPtr<WorksheetRow> row = worksheet.GetOrCreateRow(r);
        if (!row)
            continue;
        if (record) {
            // miyRw's top bit is no part of the height.
            row->SetHeight(std::min((record->GetmiyRw() & 0x7FFF) / 20.0, 409.0));
            // Unsynced means the height was set by hand and does not follow the fonts in the row.
            row->SetCustomHeight(record->GetfUnsynced());
            if (record->HasFlag(0x20))
                row->SetHidden(true);
            // The row's XF counts only when this flag is set; otherwise the field is ignored and
            // the row keeps its default format.
            if (record->HasFlag(0x80))
                row->SetDefaultFormatIndex(formatIndex(record->Getixfe_val()));
        }
        // Room for all the cells at once, on top of those already there, so that the list does not
        // grow step by step.
        row->ReserveCells(row->GetOccupiedCount() + uint32_t(cells.size()));
        for (const XLSCell& cellRecord : cells) {
            const int32_t c = cellRecord.GetCol();
            RefPtr<Cell> cell = worksheet.DoGetOrCreateCell(row.get(), c, r, nullptr);
            if (!cell)
                continue;
            // No value is copied here. The cell is tied to a low-level cell made for its column
            // and row, and gets its format at once, since PutNumber looks at the format when a
            // value is put.
            cell->SetLowLevelCell(LowLevelXLSCell::Create(lowLevel, cell.get(), uint16_t(c), uint16_t(r)).get());
            cell->SetFormatIndex(formatIndex(cellRecord.Getixfe()));
        }
    }

    // Merged cells: a merge that meets one read before it is left out.
    struct Range {
        uint16_t c1, r1, c2, r2;
    };
    std::vector<Range> merges;
    RefPtr<XLSInfo> formulas;
    uint32_t depth = 0;
    // A single walk serves both the listed formula records and the merges; both are taken from the
    // sheet itself and not from embedded charts.
    for (const Ref<XLSDocumentRecord>& entry : sheet.GetRecords()) {
        const uint16_t at = entry->GetRecordNumber();
        if (at == XLSSubstream::kBOF || at == XLSSubstream::kBOF4)
            ++depth;
        else if (at == XLSSubstream::kEOF && depth > 0)
            --depth;
        // BIFF5 tokens are not decoded.
        if (depth == 1 && !document->IsBiff5())
            ApplyListedFormulaRecord(worksheet, *document, *entry, formulas);
        auto* record = depth <= 1 ? DynamicCast<XLS_MergeCells>(entry->GetXLSRecord()) : nullptr;
        for (uint32_t i = 0; record && i < record->CountRanges(); ++i) {
            Ref8* ref = record->GetRange(i);
            Range range { ref->GetcolFirst(), ref->GetrwFirst(), ref->GetcolLast(), ref->GetrwLast() };
            // A range turned inside out is dropped, and so is one of a single cell, which merges
            // nothing.
            if (range.c2 < range.c1 || range.r2 < range.r1 || (range.c1 == range.c2 && range.r1 == range.r2))
                continue;
            bool overlaps = false;
            // Two ranges meet when both their columns and their rows do. A1:B2 and B2:C3 share B2,
            // so the second is dropped; A1:B2 and C1:D2 share no column, and both stay.
            for (const Range& kept : merges)
                overlaps = overlaps
                    || (kept.c1 <= range.c2 && range.c1 <= kept.c2 && kept.r1 <= range.r2 && range.r1 <= kept.r2);
            if (overlaps)
                continue;
            merges.push_back(range);
            // Takes the first cell and how far the merge reaches beyond it: B2:D3 is passed as 1,
            // 1, 2, 1.
            worksheet.MergeCells_(range.c1, range.r1, range.c2 - range.c1, range.r2 - range.r1);
        }
    }

    if (auto* window = DynamicCast<Window2>(OwnRecord(sheet, Window2::kRecordNumber))) {
        const uint16_t flags = window->GetwFlags();
        // Gridlines and headings are only switched off here; a sheet without a Window2 record
        // keeps the model's defaults.
        if (!(flags & Window2::kGridlines))
            worksheet.SetShowGridlines(false);
        if (!(flags & Window2::kHeaders))
            worksheet.SetShowRowColHeaders(false);
        worksheet.HighLevelSetIsRTL(flags & Window2::kRightToLeft);
        if (flags & Window2::kFrozen) {
            // The frozen flag alone is not enough: the pane record gives the number of rows and
            // columns held, and with both at zero nothing is frozen. Rows go before columns in the
            // call, so y is passed ahead of x.
            if (auto* pane = DynamicCast<XLS_Pane>(OwnRecord(sheet, XLS_Pane::kRecordNumber));
                pane && (pane->Getx() || pane->Gety()))
                worksheet.DoSetFrozenState(
                    pane->Gety(), pane->Getx(), pane->GetrwTop()->Getrw(), pane->GetcolLeft()->Getcol(), true);
        }
    }
    // Sheet protection is the Protect record's; ObjProtect is about objects.
    worksheet.HighLevelSetIsProtected(SheetLocked(sheet));
    // Puts back the setting taken at the top.
    worksheet.EnableCaching(caching);
}

// ---- Workbooks

void XLSReaderWriter::AddDefinedNames(Workbook& workbook, XLSSpreadsheetModifier& modifier)
{
    // Runs after all sheets are made and registered with the modifier, since a local name has to
    // be tied to a model worksheet.
    const XLSFormulaNames& names = modifier.GetFormulaNames();
    for (const XLSFormulaNames::DefinedName& name : names.GetNames()) {
        // Function and macro names name what a call computes, not a value.
        if (name.function || !name.record || name.name.empty())
            continue;
        std::u16string text;
        // A name whose formula cannot be turned into text is left out of the model without failing
        // the load.
        if (!XLSCellFormula::GetNameFormulaText(names, *name.record, text))
            continue;
        // -1 stands for a name of the whole workbook. For a local one the test below also assigns
        // the model's sheet index, so the order of its two halves matters.
        int32_t local = -1;
        // A name local to a sheet the model leaves out names nothing it has.
        if (name.itab >= 0 && (local = modifier.WorksheetIndexOf(uint32_t(name.itab))) < 0)
            continue;
        Ref<String> label = String::Create(name.name);
        // The decoded text has no leading equals sign, so it is added here.
        Ref<String> formula = String::Create(u"=" + text);
        workbook.AddDefinedName(label.get(), formula.get(), local);
    }
}

// Builds the model in a fixed order: modifier, formats, empty sheets, their contents, defined
// names, drawings and last the active sheet. Each step uses what the ones before it made. Null
// means that the document has no globals or that an engine exception was thrown on the way.
RefPtr<Workbook> XLSReaderWriter::WorkbookFromXLSDocument(XLSDocument& document)
{
    try {
        XLSGlobalSubstream* globals = document.GetGlobalSubstream();
        if (!globals)
            return nullptr;
        Ref<Workbook> workbook = Workbook::Create();
        InternalCallsScope<Workbook> scope(*workbook);
        // Created before the sheets, because every low-level worksheet is made with it.
        Ref<XLSSpreadsheetModifier> modifier = XLSSpreadsheetModifier::Create(workbook.get(), &document);
        workbook->SetOfficeDocumentModifier(modifier);
        SetupWorkbookCellFormats(*workbook, document);

        std::vector<BoundSheet8*> bound = globals->GetBoundSheetRecords();
        // Pairs each model worksheet with its low-level one and holds them through all the passes
        // below.
        std::vector<std::pair<Worksheet*, Ref<LowLevelXLSWorksheet>>> sheets;
        // All sheets are created before any is filled, so a formula on the first sheet can already
        // find the last one.
        for (uint32_t i = 0; i < document.GetNumSheets(); ++i) {
            // Sheets without a model worksheet are skipped, so the two numberings drift apart:
            // with a chart sheet second of three, document index 2 is model index 1. The cast
            // below rests on this test as well.
            if (!XLSSpreadsheetModifier::IsModelWorksheet(document, i))
                continue;
            auto* sheet = static_cast<XLSWorksheet*>(document.GetSheet(i));
            String* name = document.GetSheetName(i);
            Worksheet* worksheet = workbook->HighLevelCreateWorksheet(name ? name : KSTR(""));
            sheets.emplace_back(worksheet, LowLevelXLSWorksheet::Create(modifier.get(), worksheet, sheet));
            modifier->AddLowLevelWorksheet(sheets.back().second.get());
        }
        {
            // The destructor ends the deferral even when filling a sheet throws, and the block
            // around it ends before the low-level sheets are attached.
            struct DeferredClears {
                Workbook& workbook;
                explicit DeferredClears(Workbook& book) : workbook(book) { workbook.DeferSheetClears_(); }
                ~DeferredClears() { workbook.EndDeferredSheetClears_(); }
            } deferred(*workbook);
            for (auto& [worksheet, lowLevel] : sheets) {
                const int32_t index = lowLevel->GetDocumentIndex();
                // BoundSheet8 records are indexed by the document's numbering, not the model's. A
                // sheet past their end is treated as visible here, and gets no pictures further
                // down.
                const bool listed = index >= 0 && uint32_t(index) < bound.size();
                const int32_t state = listed ? bound[uint32_t(index)]->GethsState() : 0;
                SetupWorksheetFromXLSWorksheet(*worksheet, *lowLevel->GetXLSWorksheet(), lowLevel.get(), state);
            }
        }
        // Attached only when every sheet is filled, and before names and drawings are read.
        for (auto& [worksheet, lowLevel] : sheets)
            worksheet->SetLowLevelWorksheet(lowLevel.get());

        // A BIFF5 name's formula has the older token forms, which are not
        // decoded: the names are left out of the model.
        if (!document.IsBiff5())
            AddDefinedNames(*workbook, *modifier);
        // After every sheet's cells are bound to their records and the names
        // are read: a chart reads the values of any sheet's cells, formulas
        // taken as they are on first use.
        if (RefPtr<Object> drawingGroup = ReadDrawingGroup(document)) {
            // The position from the BoundSheet8 record tells where the sheet stands in the stream,
            // and its drawings are read from there.
            for (auto& [worksheet, lowLevel] : sheets) {
                const int32_t index = lowLevel->GetDocumentIndex();
                if (index >= 0 && uint32_t(index) < bound.size())
                    SetupWorksheetPictures(
                        *worksheet, document, bound[uint32_t(index)]->GetlbPlyPos(), drawingGroup.get());
            }
        } else {
            // Without a drawing group the sheet's objects can only be in the older form, which has
            // its own reader.
            for (auto& [worksheet, lowLevel] : sheets) {
                const int32_t index = lowLevel->GetDocumentIndex();
                if (index >= 0 && uint32_t(index) < bound.size())
                    SetupWorksheetOldObjects(*worksheet, document, bound[uint32_t(index)]->GetlbPlyPos());
            }
        }

        const uint32_t count = workbook->GetWorksheetCount();
        if (count > 0) {
            std::vector<Window1*> windows = GlobalRecords<Window1>(document, Window1::kRecordNumber);
            int32_t active = -1;
            // The record names a document sheet, so its index has to be converted before it is
            // used on the model.
            if (!windows.empty())
                active = document.SheetIndexToWorksheetIndex(windows.front()->GetitabCur());
            // Covers a workbook without a Window1 record, an index out of range and an active
            // sheet that the model leaves out. The first visible sheet is taken, or sheet 0 when
            // none is visible.
            if (active < 0 || uint32_t(active) >= count)
                active = std::max(workbook->GetFirstVisibleTabIndex(), 0);
            workbook->HighLevelSetActiveWorksheetIndex(uint32_t(active));
        }
        // Comes last, since filling the model changes it; a workbook just opened must not look
        // edited.
        workbook->SetClean(true);
        return workbook;
    } catch (const EngineException&) {
        // The half-built workbook is released with its references. The reason is not passed on:
        // WorkbookFromXLSData puts its own message in its place.
        return nullptr;
    }
}

size_t XLSReaderWriter::CountCellXFs(const XLSDocument& document)
{
    // Style XFs are counted too, whatever the name suggests: a cell's ixfe indexes the one table
    // that holds both kinds.
    return GlobalRecords<XF>(document, XF::kRecordNumber).size();
}

RefPtr<Workbook> XLSReaderWriter::WorkbookFromXLSData(
    const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo, bool cellsLeftInFile)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    // Has to be set before the records are read. WorkbookToXLSData later refuses to save such a
    // document.
    document->SetCellsLeftInStream(cellsLeftInFile);
    CompoundFileReadFailure failure;
    // Null data takes the same path as a file that cannot be read, and is reported below.
    RefPtr<CompoundFile> file = data ? CompoundFileHelper::ReadCompoundFileFromData(data, error, &failure) : nullptr;
    if (!file) {
        Fail(error,
            std::string("not a readable compound file") + (failure.what ? std::string(": ") + failure.what : ""));
        return nullptr;
    }
    // A protected stream is decrypted before any record of it is read.
    RefPtr<MutableData> salt;
    // The stream is decrypted inside the compound file itself, so the reading below is the same
    // for both kinds. On failure nothing is added here, as the error object was already passed to
    // the call.
    switch (DecryptXLSCompoundFile(*file, uiInfo, error, salt)) {
    case StreamProtection::Failed:
        return nullptr;
    case StreamProtection::Decrypted:
        // Tells the document before it reads that its stream went through decryption.
        document->SetStreamDecrypted(true);
        break;
    case StreamProtection::Plain:
        break;
    }
    if (!document->ReadFromCompoundFile(*file, error)) {
        Fail(error, document->GetFailureReason());
        return nullptr;
    }
    RefPtr<Workbook> workbook = WorkbookFromXLSDocument(*document);
    if (!workbook) {
        Fail(error, "the records hold no workbook");
        return nullptr;
    }
    // A salt is there only when the stream was decrypted. It is kept with the password so that a
    // later save can tell that an empty password was in use.
    if (salt) {
        String* password = uiInfo ? uiInfo->GetPassword() : nullptr;
        ModifierOf(*workbook)->SetEncryption(salt, RefPtr<String>(password));
    }
    return workbook;
}

RefPtr<Workbook> XLSReaderWriter::NewWorkbookForXLS(const String* sheetName, const String* userName)
{
    // Builds a small set of records and reads it like a file. The new workbook thus has a document
    // behind it and can be saved by WorkbookToXLSData.
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->SetupGlobalsSubstream(userName))
        return nullptr;
    XLSWorksheet* sheet = document->NewWorksheet(sheetName ? sheetName : KSTR("Sheet1"), 0);
    if (!sheet)
        return nullptr;
    sheet->Display(true);
    return WorkbookFromXLSDocument(*document);
}

// Saves by bringing the document's records up to date and writing them, and returns null with a
// message in error when it cannot. The checks on the document come before AboutToSave, so these
// refusals leave the workbook as it was.
RefPtr<Data> XLSReaderWriter::WorkbookToXLSData(
    Workbook& workbook, OfficeUIInfo* uiInfo, ErrorOb* error, bool recalculate)
{
    XLSDocument* document = GetXLSDocument(workbook);
    if (!document) {
        Fail(error, "the workbook has no XLS records");
        return nullptr;
    }
    if (document->GetCellsLeftInStream()) {
        Fail(error, "the workbook was read without its cells; it was not saved");
        return nullptr;
    }
    if (document->IsBiff5()) {
        Fail(error, "BIFF5 workbooks are not written");
        return nullptr;
    }
    // Not null here, because the document above was reached through the same modifier.
    XLSSpreadsheetModifier* modifier = ModifierOf(workbook);
    if (modifier->HasUnwrittenFormula()) {
        Fail(error, "an edited formula has no BIFF8 token form; the workbook was not saved");
        return nullptr;
    }
    try {
        workbook.AboutToSave();
        // Asked after AboutToSave rather than with the refusals above, so that it sees the formats
        // as they stand for this save.
        if (modifier->HasFormatsOverLimit()) {
            Fail(
                error, "the workbook uses more distinct cell formats than an XLS file holds (4,050); it was not saved");
            return nullptr;
        }
        // Readers that do not recalculate show the stored results.
        if (!RefreshFormulaResults(workbook, recalculate)) {
            Fail(error, "a formula's result could not be written; the workbook was not saved");
            return nullptr;
        }
        // Any password protects the save, and so does the empty one the
        // workbook was opened with. Every protected save gets a fresh salt:
        // one key stream is never used over two contents.
        String* password = uiInfo ? uiInfo->GetPassword() : nullptr;
        String* inUse = modifier->GetPasswordInUse();
        // A null password never protects. An empty one does so only if the workbook has a salt and
        // its password in use is empty too; for a workbook that was never protected, an empty
        // password means a plain save.
        const bool protect = password
            && (password->Length() > 0
                || (inUse && modifier->GetEncryptionSalt() && inUse->View() == password->View()));
        RefPtr<MutableData> salt;
        // The old FilePass and salt stay when no new ones can be made.
        if (!document->SetPassword(protect ? password : nullptr, salt) || (protect && !salt)) {
            Fail(error, "no salt could be made for the password; the workbook was not saved");
            return nullptr;
        }
        // The salt is null for a plain save, and that is what tells the writer to leave the stream
        // unencrypted.
        RefPtr<Data> bytes = WriteEncryptedXLSDocument(*document, salt.get(), password, error);
        if (!bytes)
            return nullptr;
        // Done only after the bytes exist, so a failed write leaves the modifier with its former
        // password and salt. A plain save clears both.
        modifier->SetEncryption(salt, salt ? RefPtr<String>(password) : nullptr);
        // A caller that is not finished once the bytes are made can switch this off and keep the
        // workbook marked as changed.
        if (!uiInfo || uiInfo->m_bSetCleanOnSave)
            workbook.SetClean(false);
        return bytes;
    } catch (const EngineException& exception) {
        // Engine exceptions end here and reach the caller as a message; others pass through.
        Fail(error, exception.what());
        return nullptr;
    }
}

XLSDocument* XLSReaderWriter::GetXLSDocument(const Workbook& workbook)
{
    // Null for a workbook without XLS records, which WorkbookToXLSData reports as a failure.
    XLSSpreadsheetModifier* modifier = ModifierOf(workbook);
    return modifier ? modifier->GetXLSDocument() : nullptr;
}

} // namespace kelmo
