/*
 * Turns an XLS compound file into text lines, or into the bytes of a new file, through the
 * engine's record-level reader. The record, token and name views each open the file through
 * ReadDocument, which throws rather than return an unread document, then walk its substreams,
 * cells or defined names and write as they go. The decrypting and encrypting functions share one
 * retry loop, WithXLSPassword, and differ in the attempt they hand it. To view a protected
 * workbook, DecryptXLSRecords must first run on the same CompoundFile, and the view must then be
 * called with decrypted set.
 */
#include "Printers/XLSPrinter.h"

#include "Command.h"
#include "PasswordInput.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSSubFormula.h"
#include "Engine/XLS/XLS_2_5/RgceStructures.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSHelper.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include <cinttypes>
#include <vector>

namespace kelmo::tool {

void ForceXLSDirectFormulaRoad()
{
    // The switch is a static one in the reader, not tied to a document, and nothing in this code
    // turns it off again. It has to be set before the workbook in question is read.
    XLSReaderWriter::SetDirectFormulaRoadForced(true);
}

namespace {

Ref<XLSDocument> ReadDocument(CompoundFile& file, const std::string& path, bool decrypted = false)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    // Must come before the read, which is where the document needs to know that the stream's bytes
    // are already plain.
    document->SetStreamDecrypted(decrypted);
    if (!document->ReadFromCompoundFile(file))
        throw CommandError { path + ": not a readable BIFF8 workbook: " + document->GetFailureReason() };
    return document;
}

// The sheet's name in double quotes, with the record fields' escapes.
std::string Name(const String* name)
{
    // Text writes a whole field, key included. With the one-letter key "n" its lead is three
    // characters long, and cutting them leaves just the quoted value. A longer key would need a
    // different cut. A null name comes out as an empty quoted string.
    std::string out;
    XLSDescribe::Text(out, "n", name ? name->View() : std::u16string_view());
    return out.substr(3);
}

void PrintEntry(XLSDocumentRecord& entry, uint32_t index, uint32_t depth, XLSRecordReadWriteHelper* helper,
    bool placeholder, std::FILE* out)
{
    // A worklist, so that nested children cost memory, never stack.
    std::vector<std::pair<XLSDocumentRecord*, uint32_t>> work { { &entry, depth } };
    // True for the entry itself only: it shows its index in the substream, while records below it
    // show "-".
    bool top = true;
    while (!work.empty()) {
        // The pair is copied out, not bound by reference, because pop_back destroys the element
        // and the pushes below may move the vector's storage.
        auto [record, level] = work.back();
        work.pop_back();
        XLSRecord* object = record->GetXLSRecord();
        // For a parsed record the length is what the object works out for itself with the helper;
        // only a raw record reports the size of its stored bytes.
        uint32_t length = object ? object->GetDataLength(helper) : static_cast<uint32_t>(record->GetRawData().size());
        std::string line(2 * level, ' ');
        line += top ? std::to_string(index) : std::string("-");
        // Room to spare: even with eight hex digits and two ten-digit numbers the text is 34
        // characters.
        char head[64];
        std::snprintf(head, sizeof head, "\t0x%04X\t%" PRIu32 "\t%" PRIu32 "\t", record->GetRecordNumber(), length,
            record->GetFileOffset(false));
        line += head;
        line += XLSHelper::GetRecordNumberName(record->GetRecordNumber());
        if (top && placeholder) {
            line += "\ttable (SST, Continue and ExtSST as written)";
        } else if (object) {
            line += "\tparsed ";
            line += object->GetClassName();
            object->DescribeFields(line);
        } else {
            line += "\traw";
        }
        line += '\n';
        std::fputs(line.c_str(), out);
        top = false;
        // Children are pushed last to first because the list is popped from its end. With three
        // children, 2, 1 and 0 go in and 0 comes out first, followed by its own children before 1,
        // so lines keep file order with each child under its parent.
        if (object)
            for (uint32_t i = object->CountChildRecords(); i-- > 0;)
                work.emplace_back(object->GetChildRecord(i), level + 1);
    }
}

const char* CellKind(const XLSCell& cell)
{
    switch (cell.GetCellType()) {
    case XLSCell::BoolOrError:
        // One cell type covers both booleans and errors, so the value has to be asked. The
        // unchecked cast relies on this cell type always coming with a BoolErr value.
        return static_cast<const BoolErr*>(cell.GetCellValue())->IsBool() ? "bool" : "error";
    case XLSCell::Text:
        return "text";
    case XLSCell::NumberValue:
        return "number";
    case XLSCell::RKNumberValue:
        return "rk";
    case XLSCell::FormulaValue:
        return "formula";
    default:
        return "blank";
    }
}

void PrintCellTable(const XLSWorksheet& sheet, XLSRecordReadWriteHelper* helper, std::FILE* out)
{
    for (auto& row : sheet.GetRows()) {
        // The row list can have empty places; they print nothing, and each row carries its own
        // number, so gaps stay visible.
        if (!row)
            continue;
        std::string line = "row " + std::to_string(row->GetRowNumber());
        // Marks a row whose row record was not in the file; the fields that follow are then not
        // values read from it.
        if (!row->HasRowRecordFromFile())
            line += " made";
        row->GetRowRecord()->DescribeFields(line);
        line += '\n';
        for (const XLSCell& cell : row->GetCells()) {
            line += "  cell " + std::to_string(cell.GetCol()) + " " + CellKind(cell)
                + " ixfe=" + std::to_string(cell.Getixfe());
            XLSCellValue* value = cell.GetCellValue();
            // A shared-string cell prints its index into the string table, not the text. An empty
            // cell ends after its ixfe, and its value is not touched.
            if (auto* label = DynamicCast<LabelSst>(value))
                line += " isst=" + std::to_string(label->Getisst());
            else if (cell.GetCellType() != XLSCell::Empty)
                value->DescribeFields(line);
            line += '\n';
            // Records kept with a cell are printed below it, indented deeper: with their fields
            // when parsed, otherwise with their raw length.
            for (auto& follower : cell.GetFollowingRecords()) {
                uint16_t number = follower->GetRecordNumber();
                line += number == 0x04BC ? "    shrfmla" : "    follows";
                line += " " + XLSHelper::GetRecordNumberName(number);
                if (XLSRecord* object = follower->GetXLSRecord())
                    object->DescribeFields(line);
                else
                    line += " raw length=" + std::to_string(follower->GetRawData().size());
                line += '\n';
            }
        }
        std::fputs(line.c_str(), out);
    }
    // Columns come after all the rows, one line each, from the sheet's own column records.
    for (auto& col : sheet.GetColInfos()) {
        std::string line = "col " + std::to_string(col->GetCol());
        col->GetColInfo()->DescribeFields(line);
        line += '\n';
        std::fputs(line.c_str(), out);
    }
    (void)helper;
}

void PrintSubstream(XLSSubstream& substream, uint32_t number, const std::string& name, XLSRecordReadWriteHelper* helper,
    XLSDocumentRecord* placeholder, std::FILE* out)
{
    std::fprintf(out, "# substream %" PRIu32 " %s %s offset=%" PRIu32 "\n", number, substream.GetKindName(),
        name.c_str(), substream.GetFileOffset());
    const auto& records = substream.GetRecords();
    // The placeholder is recognised by address, so exactly that record is marked. Sheets are
    // printed with a null placeholder, which matches none of their records.
    for (uint32_t i = 0; i < records.size(); ++i)
        PrintEntry(*records[i], i, 0, helper, records[i].get() == placeholder, out);
    // Other kinds of substream end after their records; only a worksheet has a cell table to add.
    if (auto* sheet = DynamicCast<XLSWorksheet>(&substream))
        PrintCellTable(*sheet, helper, out);
}

} // namespace

void PrintXLSRecords(CompoundFile& file, const std::string& path, std::FILE* out, bool decrypted)
{
    Ref<XLSDocument> document = ReadDocument(file, path, decrypted);
    XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
    XLSRecordReadWriteHelper* helper = document->GetReadWriteHelper();
    // The globals take number 0 and the name "-", so the sheet with index 0 prints as substream 1.
    PrintSubstream(globals, 0, "-", helper, globals.GetSSTPlaceholder(), out);
    // The string counts are printed here because the table's own entry above shows no fields.
    // "cut-short" appears when the table had to be repaired while reading.
    std::fprintf(out, "sst total=%" PRIu32 " unique=%" PRIu32 "%s\n", globals.GetSST().GetcstTotal(),
        globals.GetNumSSTStrings(), globals.GetSST().WasRepaired() ? " cut-short" : "");
    for (uint32_t i = 0; i < document->GetNumSheets(); ++i)
        PrintSubstream(*document->GetSheet(i), i + 1, Name(document->GetSheetName(i)), helper, nullptr, out);
}

namespace {

std::string Quoted(std::u16string_view text)
{
    // Same three-character cut as in Name, for text that is already a view.
    std::string out;
    XLSDescribe::Text(out, "n", text);
    return out.substr(3);
}

void PrintTokens(const XLSParsedFormula* tokens, std::FILE* out)
{
    // A formula without tokens prints no token lines; the result line that callers print next
    // gives the reason.
    if (!tokens)
        return;
    uint32_t index = 0;
    for (const Ref<PtgRecord>& token : tokens->GetRgce()) {
        const uint32_t number = token->GetptgRecordNumber();
        std::string fields;
        token->DescribeFields(fields);
        // Bits 5 and 6 of a classed token: 1 reference, 2 value, 3 array.
        std::string type;
        // Shifting right by five brings the class bits down: 0x24 gives 1, 0x44 gives 2 and 0x64
        // gives 3. Numbers below 0x20 have no class, and from 0x80 on the bits would not mean one,
        // so neither prints the field.
        if (number >= 0x20 && number < 0x80)
            type = " class=" + std::to_string((number >> 5) & 3);
        std::fprintf(out, "  %" PRIu32 " %s 0x%02" PRIX32 "%s%s\n", index++, token->GetClassName(), number,
            type.c_str(), fields.c_str());
    }
}

void PrintResult(bool ok, const std::u16string& text, const std::string& reason, std::FILE* out)
{
    // The flag decides, not the text: a formula that was read but has empty text still prints as
    // text="".
    if (ok)
        std::fprintf(out, "  text=%s\n", Quoted(text).c_str());
    else
        std::fprintf(out, "  no-text reason=%s\n", Quoted(std::u16string(reason.begin(), reason.end())).c_str());
}

std::string NameScope(const XLSFormulaNames& names, int32_t itab)
{
    // A negative index means the whole workbook. Otherwise the zero-based sheet index is printed
    // before the quoted name, as in 2:"Costs", so that sheets stay apart even when a name is
    // empty.
    if (itab < 0)
        return "workbook";
    return std::to_string(itab) + ":" + Quoted(names.GetSheetName(static_cast<uint32_t>(itab)));
}

} // namespace

void PrintXLSTokens(CompoundFile& file, const std::string& path, std::FILE* out, bool decrypted)
{
    Ref<XLSDocument> document = ReadDocument(file, path, decrypted);
    // One name table serves the cells of all sheets and the defined names below.
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
    for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
        const XLSWorksheet* sheet = DynamicCast<XLSWorksheet>(document->GetSheet(i));
        // Sheets of other kinds are passed over, but i still counts them, since it is also the
        // index by which sheet names are looked up.
        if (!sheet)
            continue;
        const std::u16string sheetName = XLSFormulaNames::QuoteSheetName(names->GetSheetName(i));
        for (const RefPtr<XLSRow>& row : sheet->GetRows()) {
            if (!row)
                continue;
            for (const XLSCell& cell : row->GetCells()) {
                if (cell.GetCellType() != XLSCell::FormulaValue)
                    continue;
                // The reading carries tokens and info separately, so tokens can be listed even
                // when no text could be made. A null info means failure, with the cause in reason.
                XLSCellFormula::Reading reading = XLSCellFormula::Read(*names, *sheet, cell);
                std::u16string place = sheetName + u"!";
                XLSReferenceText::AppendCell(place, cell.GetCol(), cell.GetRow(), false, false);
                std::string extra;
                if (const FormulaInfo* info = reading.info.get()) {
                    // Each of these fields is printed only when it is not empty, so an ordinary
                    // formula has just its kind.
                    if (info->Getref()->Length())
                        extra += " ref=" + info->Getref()->UTF8();
                    if (info->Getr1()->Length())
                        extra += " r1=" + info->Getr1()->UTF8();
                    if (info->Getr2()->Length())
                        extra += " r2=" + info->Getr2()->UTF8();
                    // A cell that shares another cell's formula names that master cell; the master
                    // itself prints no such field.
                    if (!info->GetisMasterFormula()) {
                        std::u16string master;
                        XLSReferenceText::AppendCell(master, static_cast<uint32_t>(info->GetmasterCol()),
                            static_cast<uint32_t>(info->GetmasterRow()), false, false);
                        extra += " master=" + String::Create(master)->UTF8();
                    }
                }
                std::fprintf(out, "%s kind=%s%s\n", String::Create(place)->UTF8().c_str(), reading.kind, extra.c_str());
                PrintTokens(reading.tokens.get(), out);
                // A null text with a valid info counts as empty text, not as a failure.
                const String* text = reading.info ? reading.info->GetformulaText() : nullptr;
                PrintResult(reading.info != nullptr, text ? std::u16string(text->View()) : std::u16string(),
                    reading.reason, out);
            }
        }
    }
    for (const XLSFormulaNames::DefinedName& name : names->GetNames()) {
        std::fprintf(out, "name %s scope=%s%s\n", Quoted(name.name).c_str(), NameScope(*names, name.itab).c_str(),
            name.function ? " function" : "");
        const XLSSubFormula* formula = name.record->GetNameParsedFormula();
        // A name may have no formula or one of zero token length; then there is nothing to parse
        // and only the result line follows.
        if (formula && formula->GetCCE() > 0) {
            const std::vector<uint8_t>& bytes = formula->GetBytes();
            std::string reason;
            // The size of all the bytes and the length of the token part are passed separately, as
            // the bytes can run on past the tokens. The reason filled here is not printed; the one
            // shown comes from the text conversion below.
            RefPtr<XLSParsedFormula> tokens = XLSFormulaParser::ParseRgceAndRgcb(
                bytes.data(), 0, static_cast<uint32_t>(bytes.size()), formula->GetCCE(), &reason);
            PrintTokens(tokens.get(), out);
        }
        std::u16string text;
        std::string reason;
        const bool ok = XLSCellFormula::GetNameFormulaText(*names, *name.record, text, &reason);
        PrintResult(ok, text, reason, out);
    }
}

void PrintXLSNames(CompoundFile& file, const std::string& path, std::FILE* out, bool decrypted)
{
    Ref<XLSDocument> document = ReadDocument(file, path, decrypted);
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
    for (const XLSFormulaNames::DefinedName& name : names->GetNames()) {
        // Function and macro names name functions, not cells.
        if (name.function)
            continue;
        std::u16string text;
        std::string reason;
        // Unlike the token view, a failed conversion stays on the name's own line, so each name
        // listed takes exactly one line.
        const bool ok = XLSCellFormula::GetNameFormulaText(*names, *name.record, text, &reason);
        // The strings built inside the argument list live until fprintf returns, which is what
        // keeps their c_str pointers valid. Storing such a pointer in a variable first would leave
        // it dangling.
        std::fprintf(out, "%s scope=%s %s\n", Quoted(name.name).c_str(), NameScope(*names, name.itab).c_str(),
            ok ? ("text=" + Quoted(text)).c_str()
               : ("no-text reason=" + Quoted(std::u16string(reason.begin(), reason.end()))).c_str());
    }
}

void PrintDefinedNames(const Workbook& workbook, std::FILE* out)
{
    for (uint32_t i = 0; i < workbook.GetDefinedNameCount(); ++i) {
        const DefinedName* name = workbook.GetDefinedName(i);
        const int32_t sheet = name->GetLocalSheetIndex();
        std::string scope = "workbook";
        if (sheet >= 0) {
            // A scope index without a matching sheet still prints, with an empty name, as in 3:"".
            Worksheet* local = workbook.FindWorksheetByIndex(static_cast<uint32_t>(sheet));
            scope = std::to_string(sheet) + ":" + Quoted(local ? std::u16string(local->GetName()->View()) : u"");
        }
        const String* formula = name->GetFormula();
        // A null name or formula prints as an empty quoted string; this view has no "no-text"
        // form.
        std::fprintf(out, "%s scope=%s text=%s\n", Quoted(name->GetName() ? name->GetName()->View() : u"").c_str(),
            scope.c_str(), Quoted(formula ? formula->View() : u"").c_str());
    }
}

Ref<Data> SaveXLSRecords(CompoundFile& file, const std::string& path)
{
    Ref<XLSDocument> document = ReadDocument(file, path);
    RefPtr<Data> bytes = document->WriteToData();
    // Null is the only sign of a failed save, so the test must stay ahead of releaseNonNull below.
    if (!bytes)
        throw CommandError { path + ": not saved: " + document->GetFailureReason() };
    return bytes.releaseNonNull();
}

void PrintXLSRecords(CompoundFile& file, const std::string& path, std::FILE* out)
{
    // The three short forms are for a stream that has not been through DecryptXLSRecords.
    PrintXLSRecords(file, path, out, false);
}

void PrintXLSTokens(CompoundFile& file, const std::string& path, std::FILE* out)
{
    PrintXLSTokens(file, path, out, false);
}

void PrintXLSNames(CompoundFile& file, const std::string& path, std::FILE* out)
{
    PrintXLSNames(file, path, out, false);
}

namespace {

// decrypt's status of a reader's code; what is no password question is 4.
int StatusOfXLSCode(int32_t code)
{
    switch (code) {
    case ErrorOb::kErrorPasswordNeeded:
        return kExitPasswordRequired;
    case ErrorOb::kErrorWrongPassword:
        return kExitWrongPassword;
    default:
        return kExitUnreadableEncryption;
    }
}

} // namespace

// Either returns true or throws, never false, so callers can ignore the result. The attempt may
// run twice on the same input and must cope with being repeated after a failure.
bool WithXLSPassword(
    const std::function<bool(OfficeUIInfo&, ErrorOb&)>& attempt, const XLSPasswordAsker& ask, const std::string& path)
{
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    if (attempt(*uiInfo, *error))
        return true;
    // Only "password needed" leads to the question, and it is asked once. Any other failure of the
    // first attempt, a wrong password included, goes straight to the throw at the end.
    if (error->GetErrorCode() == ErrorOb::kErrorPasswordNeeded) {
        RefPtr<String> password = ask();
        if (!password)
            throw CommandError { path + ": password required", kExitPasswordRequired };
        uiInfo->SetPassword(password);
        // A new error object, so that nothing from the first attempt can show up in the second
        // one's code or reason.
        error = ErrorOb::Create();
        if (attempt(*uiInfo, *error))
            return true;
    }
    // Reached from a failed first or second attempt; error belongs to the latest one. A null or
    // empty reason is replaced by a general sentence.
    String* reason = error->ErrorString();
    throw CommandError { path + ": "
            + (reason && reason->Length() ? reason->UTF8() : std::string("cannot be decrypted")),
        StatusOfXLSCode(error->GetErrorCode()) };
}

void DecryptXLSRecords(CompoundFile& file, const XLSPasswordAsker& ask, const std::string& path)
{
    WithXLSPassword(
        [&](OfficeUIInfo& uiInfo, ErrorOb& error) {
            // The reader hands the salt back through this argument; it is not needed here and is
            // dropped.
            RefPtr<MutableData> salt;
            // Every result other than Decrypted counts as a failed attempt and ends in a question
            // or an exception.
            return XLSReaderWriter::DecryptXLSCompoundFile(file, &uiInfo, &error, salt)
                == XLSReaderWriter::StreamProtection::Decrypted;
        },
        ask, path);
}

Ref<Data> DecryptXLSFile(const Data& bytes, const XLSPasswordAsker& ask, const std::string& path)
{
    // Declared outside the lambda so that the decrypted bytes outlive the attempt that made them.
    RefPtr<Data> plain;
    WithXLSPassword(
        [&](OfficeUIInfo& uiInfo, ErrorOb& error) {
            bool notEncrypted = false;
            plain = XLSReaderWriter::DecryptXLSFileData(&bytes, &uiInfo, &error, &notEncrypted);
            // The exception passes straight through WithXLSPassword, so nobody is asked for the
            // password of a file that has none.
            if (notEncrypted)
                throw CommandError { path + ": not encrypted (XLS)", kExitNotEncrypted };
            return static_cast<bool>(plain);
        },
        ask, path);
    // Cannot be null here: the attempt reports success only when plain is set, and every other way
    // out throws.
    return plain.releaseNonNull();
}

Ref<Data> EncryptXLSFile(const Data& protectedBytes, const std::string& protectedPath, const Data& plainBytes,
    const std::string& plainPath, const XLSPasswordAsker& ask)
{
    // The protected file's password, checked against it (its default one
    // when none is given and that opens it).
    RefPtr<String> password;
    WithXLSPassword(
        [&](OfficeUIInfo& uiInfo, ErrorOb& error) {
            bool notEncrypted = false;
            // Decrypting serves only to prove the password; the plain bytes are dropped when the
            // attempt ends.
            RefPtr<Data> plain = XLSReaderWriter::DecryptXLSFileData(&protectedBytes, &uiInfo, &error, &notEncrypted);
            if (notEncrypted)
                throw CommandError { protectedPath + ": not encrypted: a plain file is not given a password",
                    kExitNotEncrypted };
            // Read back from the UI info after decrypting, and set even if that failed. This does
            // no harm, as a failure makes WithXLSPassword try again or throw before the value is
            // used.
            password = uiInfo.GetPassword();
            return static_cast<bool>(plain);
        },
        ask, protectedPath);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Data> bytes = XLSReaderWriter::EncryptXLSFileData(&plainBytes, password.get(), error.get());
    // Errors from here on name the plain file, while those above name the protected one, so the
    // message tells which of the two inputs failed.
    if (!bytes) {
        String* reason = error->ErrorString();
        throw CommandError { plainPath + ": "
            + (reason && reason->Length() ? reason->UTF8() : std::string("not saved")) };
    }
    return bytes.releaseNonNull();
}

} // namespace kelmo::tool
