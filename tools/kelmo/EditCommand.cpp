// kelmo edit: opens a DOCX, XLSX or PPTX file (plain or password-protected)
// through its format's package and saves it; a deck takes the slide
// operations of SlideEditOps, written into its parts. A CSV workbook (or a
// new one) takes the sheet operations below and is saved as CSV.

#include "Command.h"
#include "FormatTable.h"
#include "CommandFiles.h"
#include "DOCXDrawingViews.h"
#include "EditOperationWords.h"
#include "EntryFormats.h"
#include "DocumentFiles.h"
#include "PasswordInput.h"
#include "PlainTextEditOps.h"
#include "PlainTextLayoutView.h"
#include "PlainTextViews.h"
#include "Printers/DOCPrinter.h"
#include "Printers/PPTPrinter.h"
#include "Printers/XLSPrinter.h"
#include "ProtectedFile.h"
#include "SheetEditOps.h"
#include "SheetFiles.h"
#include "SlideEditOps.h"
#include "SlideTextViews.h"
#include "WordEditOps.h"

#include "App/Classes/WordProcessor/FixedMetricView.h"
#if KELMO_HAVE_PAGE_LAYOUT
#include "App/Classes/PageLayout/DocumentInfo.h"
#endif

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Document/Document1.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace kelmo::tool {

namespace {

// A cell holds line breaks but no paragraphs.
constexpr TextBreaks kCellText { u'\n', 0, "a sheet cell" };

// The rest of a set operation: one quoted TEXT is read as every format
// reads it; other words stand as they are, blanks kept.
Ref<String> CellEntry(const std::string& operation, const std::string& text)
{
    // Anything that does not open with a quote, the empty text included, becomes the entry
    // unchanged, so =SUM(A1:A3) or a number keeps its blanks and backslashes.
    if (text.empty() || text.front() != '"')
        return StringOf(text);
    // Looks for the quote that closes the one at index 0. A backslash takes the character after it
    // along, so an escaped quote does not end the scan, and a backslash at the very end advances
    // by one only, which keeps the index within the text.
    size_t i = 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
    // Characters after the closing quote mean the text is not one quoted whole. For "a" b the scan
    // stops at index 2 of 5 characters, 3 is less than 5, and the entry stays as typed, quotes
    // included. For "a\"b" it stops at 5 of 6 and the text goes on to ReadOperationText. A text
    // whose quote never closes stops at its size and goes there too.
    if (i + 1 < text.size())
        return StringOf(text);
    return String::Create(ReadOperationText(EditOperation { operation, {} }, text, kCellText));
}

// Writes one entry into one cell. The three checks before SetCellValue throw, so a malformed
// operation leaves the workbook unchanged; the entry itself is judged by SetCellValue, which
// reports through the error object.
void ApplySet(Workbook& workbook, const SheetEditArgs& args)
{
    // set TARGET TEXT: TEXT is everything after one blank past TARGET.
    const std::string& operation = args.operation;
    // The operation's own word counts as words[0], so two words are the word set and its target. A
    // target with no text after it passes this test.
    if (args.words.size() < 2)
        throw CommandError { "'" + operation + "': set needs a cell" };
    // The text is cut from the raw operation, not joined from the split words, because joining
    // would lose runs of blanks inside the entry.
    const std::string text = TextAfterWords(args, 2);
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    // The target is parsed as a range in which a single cell has equal corners. A1:B2 gives
    // differing columns and rows and is refused here before the entry is built.
    if (col1 != col2 || row1 != row2)
        throw CommandError { "'" + operation + "': set takes one cell" };
    // SetCellValue's return value is not used; a refusal shows only in this object, so it has to
    // be tested after the call.
    Ref<WorksheetError> errors = WorksheetError::Create();
    Ref<String> value = CellEntry(operation, text);
    sheet.SetCellValue(col1, row1, value.get(), errors.get());
    if (errors->HasError())
        throw CommandError { "'" + operation + "': the entry was refused" };
}

// Empties a range in the way the type number selects. The target may be one cell or a block, since
// both corners are passed on to EmptyCells.
void ApplyClear(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 3, operation);
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    // The type is the optional third word. clear A1:B2 3 has three words and gives type 3, while
    // clear A1:B2 has two and falls back to 0, which removes the cells.
    const int32_t type = args.words.size() == 3 ? ParseIndex(args.words[2], operation) : 0;
    if (type > 3)
        throw CommandError { "'" + operation + "': the clear type is 0 to 3" };
    sheet.EmptyCells(col1, row1, col2, row2, type);
}

// Appended to the messages of both add-sheet and rename-sheet, so the two state the same rule. The
// rule itself is tested by Workbook::IsValidSheetName; this text has to be kept in step with it by
// hand.
constexpr const char* kSheetNameRule = " (1 to 31 characters, none of [ ] : * ? / \\, no apostrophe first or last)";

// Tests the name's form first, then whether it is taken, and only then creates the sheet, so that
// each refusal has its own message. The last message covers a creation that fails although both
// tests passed.
void ApplyAddSheet(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 2, operation);
    Ref<String> name = StringOf(args.words[1]);
    if (!Workbook::IsValidSheetName(name.get()))
        throw CommandError { "'" + operation + "': '" + args.words[1] + "' is no sheet name" + kSheetNameRule };
    if (workbook.FindWorksheetByName(name.get()))
        throw CommandError { "'" + operation + "': a sheet '" + args.words[1] + "' exists" };
    if (!workbook.CreateEmptyWorksheet(name.get()))
        throw CommandError { "'" + operation + "': the sheet was not added" };
}

// Resolves the old name to a sheet, tests the new name, then renames by index. The new name is one
// word of the split operation, as the exact count of three shows.
void ApplyRenameSheet(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    Worksheet* sheet = workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, args.words[1], operation)));
    Ref<String> name = StringOf(args.words[2]);
    if (!Workbook::IsValidSheetName(name.get()))
        throw CommandError { "'" + operation + "': '" + args.words[2] + "' is no sheet name" + kSheetNameRule };
    // The lookup may come back with the very sheet being renamed, which is no clash. Only a
    // different sheet under that name stops the operation, so renaming a sheet to the name it
    // already has is let through.
    Worksheet* other = workbook.FindWorksheetByName(name.get());
    if (other && other != sheet)
        throw CommandError { "'" + operation + "': a sheet '" + args.words[2] + "' exists" };
    // RenameWorksheet wants an index while the clash test above needed the pointer, so the index
    // is looked up again from the sheet.
    workbook.RenameWorksheet(uint32_t(workbook.FindWorksheetIndex(sheet)), name.get());
}

// The two arguments are read differently: the first names an existing sheet and goes through
// SheetIndex, the second is a plain number.
void ApplyMoveSheet(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    const int32_t from = SheetIndex(workbook, args.words[1], operation);
    const int32_t to = ParseIndex(args.words[2], operation);
    // The bounds of the new position are left to MoveWorksheet, whose false result becomes the
    // refusal. In a workbook of three sheets, index 3 is the position after the last one.
    if (!workbook.MoveWorksheet(uint32_t(from), uint32_t(to)))
        throw CommandError { "'" + operation + "': the sheet cannot move there" };
}

// The workbook decides whether the sheet may go. Its false result gives no reason, which is why
// the message only suggests the likely one.
void ApplyDeleteSheet(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 2, operation);
    if (!workbook.DeleteWorksheet(uint32_t(SheetIndex(workbook, args.words[1], operation))))
        throw CommandError { "'" + operation + "': the sheet cannot be deleted (the last one?)" };
}

// These file-scope objects are constructed at static initialization. Each holds an operation's
// first word, its help text and the function that carries it out; a new operation needs such an
// object and, to be accepted on an XLS workbook, an entry in CheckXLSOperations too.
SheetEditRegistration s_set(
    { "set", "set [Sheet!]A1 TEXT      TEXT as typed into the cell (=... a formula)", ApplySet });
SheetEditRegistration s_clear({ "clear",
    "clear RANGE [TYPE]       empty A1 or A1:B2: TYPE 0 removes the cells (default);\n"
    "                           1 to 3 empty their values, 1 resetting the number\n"
    "                           format to its kind's default, 2 keeping the number\n"
    "                           format, 3 the whole format",
    ApplyClear });
SheetEditRegistration s_addSheet(
    { "add-sheet", "add-sheet NAME           a new empty sheet at the end", ApplyAddSheet });
SheetEditRegistration s_renameSheet({ "rename-sheet", "rename-sheet OLD NEW", ApplyRenameSheet });
// The second and later lines of a help text carry their own indentation, so that they line up
// under the description column of the first.
SheetEditRegistration s_moveSheet({ "move-sheet",
    "move-sheet NAME INDEX    before the sheet now at 0-based INDEX (the sheet\n"
    "                           count: to the end)",
    ApplyMoveSheet });
SheetEditRegistration s_deleteSheet(
    { "delete-sheet", "delete-sheet NAME        (the last sheet stays)", ApplyDeleteSheet });

// The sheet settings a workbook's file keeps: a workbook with no file
// behind its sheets (text read as CSV) refuses them.
Worksheet& SettingSheet(Workbook& workbook, const SheetEditArgs& args, size_t count)
{
    // Shared front part of activate, gridlines and headings. The count includes the operation's
    // word and is exact: 2 for activate SHEET, 3 for gridlines SHEET on.
    const std::string& operation = args.operation;
    RequireCount(args.words, count, count, operation);
    Worksheet* sheet = workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, args.words[1], operation)));
    // A sheet without a low-level worksheet has nowhere to keep the setting. Refusing here tells
    // the user so, where going on would accept a setting that a CSV file cannot carry.
    if (!sheet->GetLowLevelWorksheet())
        throw CommandError { "'" + operation + "': this workbook's format keeps no sheet settings" };
    return *sheet;
}

// Reads words[2] without testing the count, so a caller must have gone through SettingSheet with a
// count of 3 first. The words are matched exactly: On or ON is refused.
bool OnOff(const SheetEditArgs& args)
{
    if (args.words[2] != "on" && args.words[2] != "off")
        throw CommandError { "'" + args.operation + "': on or off, not '" + args.words[2] + "'" };
    return args.words[2] == "on";
}

// Takes two words only, and turns the checked sheet back into the index that the workbook stores
// as its active sheet.
void ApplyActivate(Workbook& workbook, const SheetEditArgs& args)
{
    Worksheet& sheet = SettingSheet(workbook, args, 2);
    workbook.SetActiveWorksheetIndex(uint32_t(workbook.FindWorksheetIndex(&sheet)));
}

void ApplyGridlines(Workbook& workbook, const SheetEditArgs& args)
{
    // SettingSheet runs before OnOff, because C++17 evaluates the object expression of a call
    // ahead of its arguments. That order matters: the word count is checked there, and OnOff then
    // reads the third word.
    SettingSheet(workbook, args, 3).SetShowGridlines(OnOff(args));
}

void ApplyHeadings(Workbook& workbook, const SheetEditArgs& args)
{
    // Relies on the same evaluation order as ApplyGridlines: the count check in SettingSheet comes
    // before OnOff looks at the third word.
    SettingSheet(workbook, args, 3).SetShowRowColHeaders(OnOff(args));
}

SheetEditRegistration s_activate({ "activate", "activate SHEET           the sheet shown on opening", ApplyActivate });
SheetEditRegistration s_gridlines(
    { "gridlines", "gridlines SHEET on|off   the sheet's gridlines shown or not", ApplyGridlines });
SheetEditRegistration s_headings(
    { "headings", "headings SHEET on|off    the row and column headings shown or not", ApplyHeadings });

// The operations whose records an XLS workbook writes; the others wait for
// theirs.
void CheckXLSOperations(const std::vector<std::string>& operations)
{
    // Only an operation's first word is compared with this list, and exactly. A word missing here
    // is refused for XLS workbooks even when it is registered and works on the other workbook
    // formats.
    static constexpr const char* kWritten[] = { "set", "clear", "add-sheet", "rename-sheet", "move-sheet",
        "delete-sheet", "width", "height", "activate", "gridlines", "headings",
        // Cell formats become XF records at the save.
        "format", "formats",
        // Structural edits and the sheet's view state.
        "insert-rows", "delete-rows", "insert-cols", "delete-cols", "insert-cells", "move-cells", "sort", "merge",
        "unmerge", "freeze", "unfreeze", "select", "tab-color" };
    // Goes through the whole list before the caller applies the first operation, so an unsupported
    // operation in third place is reported before the first two have changed the model.
    for (size_t i = 0; i < operations.size(); ++i) {
        const std::vector<std::string> words = SplitWords(operations[i]);
        // An operation made of blanks has no first word to look up. It is passed over here and
        // left to ApplySheetOperation.
        if (words.empty())
            continue;
        // Messages count operations from 1: the entry at index 0 is reported as operation 1, the
        // same numbering the apply functions use.
        if (std::find(std::begin(kWritten), std::end(kWritten), words[0]) == std::end(kWritten))
            throw CommandError { "operation " + std::to_string(i + 1) + " '" + operations[i]
                + "': an XLS workbook does not write this operation's records yet" };
    }
}

// The view settings an XLSX package does not save yet: refused before any
// operation runs, so nothing is written.
void CheckPackageViewOperations(const std::vector<std::string>& operations)
{
    // The same kind of check ahead of the run as CheckXLSOperations, but with the list turned
    // round: here one word is refused and the others pass on to ApplySheetOperation.
    for (size_t i = 0; i < operations.size(); ++i) {
        const std::vector<std::string> words = SplitWords(operations[i]);
        if (!words.empty() && words[0] == "select")
            throw CommandError { "operation " + std::to_string(i + 1) + " '" + operations[i]
                + "': an XLSX workbook does not save the selection yet" };
    }
}

// --new csv writes CSV: OUT.csv (any case) or standard output.
bool CSVOutput(const std::string& output)
{
    if (output == "-")
        return true;
    // The name needs at least one character before its extension, so .csv alone does not count.
    // The test also keeps the subtraction below from wrapping round for names shorter than four
    // characters.
    if (output.size() <= 4)
        return false;
    std::string tail = output.substr(output.size() - 4);
    // Lowers ASCII letters by hand, which makes the result independent of the C locale. For
    // OUT.CSV the tail .CSV becomes .csv; the dot is outside A to Z and stays.
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".csv";
}

// A workbook of text (or --new csv): the operations in order, its first
// sheet saved as CSV.
int EditWorkbook(Workbook& workbook, const std::string& output, const std::vector<std::string>& operations,
    const std::string& dump = std::string())
{
    // Called once, ahead of the loop, so that the operations of one run share the same entry
    // formats.
    UseLocaleEntryFormats();
    // A refused operation throws out of this loop before the save below, so nothing is written.
    // Unlike in ApplyXLSXOperations, the error passes on without an operation number.
    for (const std::string& operation : operations)
        ApplySheetOperation(workbook, operation);
    // The save comes before the dump. If it throws, no cells are printed for a file that was not
    // written.
    SaveCSVWorkbook(workbook, output);
    // sheetshape: the edited model as dump shows it (merges do not reach CSV).
    if (dump == "cells")
        PrintDumpCells(workbook, stdout);
    return kExitOK;
}

// Applies the operations in order to a workbook with a package; a refused
// one stops the run with its number and nothing is written.
void ApplyXLSXOperations(Workbook& workbook, const std::vector<std::string>& operations)
{
    UseLocaleEntryFormats();
    for (size_t i = 0; i < operations.size(); ++i) {
        try {
            ApplySheetOperation(workbook, operations[i]);
            // The file's format could not hold what the edit made (a
            // formula without a token form): refused, nothing saved.
            SpreadsheetModifier* modifier = workbook.GetSpreadsheetModifier();
            // The refusal is fetched after each operation, not once at the end, so that it is
            // blamed on the operation that caused it. A workbook without a modifier has none to
            // report.
            if (RefPtr<String> refusal = modifier ? modifier->TakeEditRefusal() : nullptr)
                throw CommandError { "'" + operations[i] + "': " + refusal->UTF8() };
        } catch (const CommandError& error) {
            // Catches both the errors ApplySheetOperation throws and the refusal thrown just
            // above, so the two get the same prefix. A refusal at index 2 reads: operation 3, then
            // the quoted operation and its reason.
            throw CommandError { "operation " + std::to_string(i + 1) + " " + error.message };
        }
    }
}

// Applies the operations in order; a refused one stops the run with its
// number; the caller saves (a DOCX FILE) or only shows (--dump) the result.
int EditWordDocument(DocumentBase& document, const std::vector<std::string>& operations, const std::string& dump)
{
    // The document is changed in place, one operation after another. When the third is refused the
    // first two stay in the model, and it is the exception that keeps callers from reaching their
    // save.
    for (size_t i = 0; i < operations.size(); ++i) {
        try {
            ApplyWordOperation(document, operations[i]);
        } catch (const CommandError& error) {
            throw CommandError { "operation " + std::to_string(i + 1) + " " + error.message };
        }
    }
    // Drawings have their own printer; the other Word views go through WordDumpView by name. An
    // empty dump prints nothing, which is how the saving callers use this function.
    if (dump == "shapes")
        std::fputs(DumpDocumentDrawings(document).c_str(), stdout);
    else if (!dump.empty())
        std::fputs(WordDumpView(document, dump).c_str(), stdout);
#if KELMO_HAVE_PAGE_LAYOUT
    // What the layout-state operations cost the layout.
    if (DocumentInfo* kept = KeptWordLayoutState(document); kept && dump == "layout")
        std::fprintf(stderr, "kelmo: typing: %llu edits laid out the fast way, %llu the full way\n",
            static_cast<unsigned long long>(kept->fastEdits), static_cast<unsigned long long>(kept->fullEdits));
    // The total is not stored but added up from hits and misses: 90 hits and 10 misses print as 90
    // of 100. Both counter lines go to stderr, so stdout holds the view alone.
    if (DocumentInfo* kept = KeptWordLayoutState(document); kept && dump == "layout")
        std::fprintf(stderr, "kelmo: fonts: %llu of %llu lookups found in the cache\n",
            static_cast<unsigned long long>(kept->fontCacheHits),
            static_cast<unsigned long long>(kept->fontCacheHits + kept->fontCacheMisses));
    // Has to stay last in this block, because the counters printed above are read from the state
    // that is dropped here.
    ForgetWordLayoutState();
#endif
    return kExitOK;
}

// Applies the operations in order to the deck; a refused operation stops
// the run with its number and nothing is written.
void ApplyDeckOperations(PresentationDocument& deck, const std::vector<std::string>& operations)
{
    // Puts the one-based position in front of each refusal. The deck is edited in place, so after
    // an exception it may hold the earlier operations and must not be saved.
    for (size_t i = 0; i < operations.size(); ++i) {
        try {
            ApplySlideOperation(deck, operations[i]);
        } catch (const CommandError& error) {
            throw CommandError { "operation " + std::to_string(i + 1) + " " + error.message };
        }
    }
}

// Saves the edited document in its own format to output.
void SaveEdited(ServiceDocument& document, const std::string& output, bool asRead = false)
{
    // The single way out for documents kept in their own format. With asRead the caller states
    // that nothing was edited; it must stay false after operations were applied.
    DocumentWriteOptions writing;
    writing.asRead = asRead;
    WriteDocumentToFile(document, DocumentWriteFormat::Same, output, writing);
}

// A PPT deck opens into the model, takes the operations the model mirrors
// into its records (ApplyRecordSlideOperation) and is saved back through
// them, which keep every byte no edit touched. A protected deck is saved under the password it opened with. A deck
// the records cannot save (damaged) is refused in one line before anything
// is written.
// Each operation through the deck's model; a refused one stops the run
// with its line, nothing written.
void ApplyRecordOperations(PresentationDocument& deck, const std::vector<std::string>& operations)
{
    // Same loop as ApplyDeckOperations, but through ApplyRecordSlideOperation, the entry point
    // whose edits are mirrored into a PPT deck's records. The plain slide operations must not be
    // swapped in here, or the saved records would lack the edit.
    for (size_t i = 0; i < operations.size(); ++i) {
        try {
            ApplyRecordSlideOperation(deck, operations[i]);
        } catch (const CommandError& error) {
            throw CommandError { "operation " + std::to_string(i + 1) + " " + error.message };
        }
    }
}

// Tries two routes. With nothing to do, SavePPTAsRead works straight from the compound file; when
// that route is not open or returns false, the deck is opened into its model, edited and written
// back.
int SavePPTFile(const std::string& input, const OfficeFileIdentity& identity, const PasswordOptions& options,
    const std::string& output, const std::vector<std::string>& operations, const std::string& dump, bool fromFields)
{
    // Writing every record from its fields only makes sense for an untouched deck, so the option
    // is refused together with operations or a dump before the password is asked for.
    if (fromFields && (!operations.empty() || !dump.empty()))
        throw UsageError { "--from-fields goes with a PPT deck saved with no operation" };
    if (!dump.empty() && dump != "text")
        throw UsageError { "--dump shows the text of a PPT deck (--dump text); use kelmo dump FILE VIEW" };
    // Remembers that the password was asked for, separately from its value: a null password after
    // asking means none was given, and must not lead to a second question.
    bool asked = false;
    RefPtr<String> password;
    // Captures by reference, so whatever it obtains outlives a failed first route and can be used
    // again by the open below. It runs only if SavePPTAsRead calls for a password.
    auto obtain = [&]() {
        asked = true;
        password = ObtainPasswordText(options, input);
        return password;
    };
    // The compound file pointer is tested before it is dereferenced, and the call comes last in
    // the condition, so an edited or dumped deck never starts this route. A false result falls
    // through to the model.
    if (operations.empty() && dump.empty() && identity.GetCompoundFile()
        && SavePPTAsRead(*identity.GetCompoundFile(), input, output, obtain, fromFields))
        return kExitOK;
    DocumentService::OpenRequest request;
    request.depth = DocumentDepth::Model;
    request.name = input;
    // Hands over the first route's answer if there was one, even a null one; otherwise this is the
    // first time the password is asked for.
    request.password = [&]() { return asked ? password : ObtainPasswordText(options, input); };
    DocumentOpenResult opened = OpenFileResult(input, request);
    // The outcome decides the exit status, so a script can tell one kind of failed open from
    // another, while the reason goes into the message.
    if (!opened.document)
        throw CommandError { input + ": " + opened.reason, ExitStatusOf(opened.outcome) };
    PresentationDocument& deck = RequirePresentation(*opened.document, input);
    // Comes before the write, so a refused operation leaves output as it was, which matters most
    // when output is the input file itself.
    ApplyRecordOperations(deck, operations);
    WriteSameFormatToFile(*opened.document, output, input + ": not saved", {}, AtomicFileWriter::Content::Plain,
        [&]() { PrintPPTNotes(*opened.document, input); });
    // Printed from the edited model after the write has succeeded, so the text shown is that of
    // the saved deck.
    if (dump == "text")
        std::fputs(PresentationJsonText(deck).c_str(), stdout);
    return kExitOK;
}

// A new PPT deck: the record operations as on an opened deck's model,
// then its records saved.
int SaveNewPPT(ServiceDocument& created, const std::string& output, const std::vector<std::string>& operations,
    const std::string& dump)
{
    // There is no input file here, so the output name stands in as the subject of the messages.
    PresentationDocument& deck = RequirePresentation(created, output);
    ApplyRecordOperations(deck, operations);
    // The whole file is built in memory first. Missing bytes are reported with their reason before
    // WriteWholeFile is called, so a failed build does not touch an existing output.
    DocumentSaveResult saved = DocumentService::Write(created, DocumentWriteFormat::Same);
    if (!saved.bytes)
        throw CommandError { output + ": not saved: " + saved.reason, ExitStatusOf(saved.outcome) };
    WriteWholeFile(output, saved.bytes->Bytes(), saved.bytes->Length());
    if (dump == "text")
        std::fputs(PresentationJsonText(deck).c_str(), stdout);
    return kExitOK;
}

// A DOC file is saved through its records as a new DOC file; edits of its
// content are not made yet. A protected file is saved protected under its
// own password.
int SaveDOCRecordFile(const std::string& input, const OfficeFileIdentity& identity, const PasswordOptions& options,
    const std::string& output, const std::vector<std::string>& operations, const std::string& dump)
{
    if (!operations.empty())
        throw CommandError { input + ": a DOC document takes no edit operations yet; it is only saved back" };
    // RunEdit shows a DOC view itself when there is no output, so a dump arriving here came
    // together with -o.
    if (!dump.empty())
        throw UsageError { "--dump with -o has no view of a DOC document yet: leave -o out to see the edits" };
    if (!identity.GetCompoundFile())
        throw CommandError { input + ": unreadable compound file" };
    RefPtr<String> password;
    if (identity.IsEncrypted() && identity.GetProtection() != OfficeFileProtection::XORObfuscation) {
        password = ObtainPasswordText(options, input);
        if (!password)
            throw CommandError { input + ": password required", kExitPasswordRequired };
    }
    // The same password is handed over twice, null both times when none was asked for. The
    // complete file is in memory before the output is opened for writing.
    Ref<Data> bytes = SaveDOCFile(*identity.GetCompoundFile(), password.get(), input, password.get());
    WriteWholeFile(output, bytes->Bytes(), bytes->Length());
    return kExitOK;
}

// A DOC file with text operations: its model takes them, each mirrored
// into its records, which are saved (under the file's own password when it
// is protected). An operation the records do not take yet refuses the save.
int SaveEditedDOC(const std::string& input, const PasswordOptions& options, const std::string& output,
    const std::vector<std::string>& operations)
{
    // Opens the file again, this time into the model, since the identity RunEdit worked out
    // carries no document to edit.
    Ref<ServiceDocument> opened = OpenDocumentFile(input, options, DocumentDepth::Model, "edit", true);
    // The empty dump makes EditWordDocument apply the operations and print nothing. A refused one
    // throws past both the building of the bytes and the write.
    EditWordDocument(RequireWordDocument(*opened, input), operations, std::string());
    Ref<Data> bytes = SaveEditedDOCFile(*opened, input);
    WriteWholeFile(output, bytes->Bytes(), bytes->Length());
    return kExitOK;
}

// A new DOC document: a new model with its records from the start takes
// the operations, each mirrored into the records, which are saved.
int SaveNewDOC(const std::string& output, const std::vector<std::string>& operations, bool letter)
{
    // The document starts with the chosen paper and takes the operations before any bytes are
    // built; with an empty list it is saved as the plain new document.
    Ref<Document1> document = NewDOCDocument(letter);
    EditWordDocument(*document, operations, std::string());
    Ref<Data> bytes = SaveDOCModel(*document, nullptr, output);
    WriteWholeFile(output, bytes->Bytes(), bytes->Length());
    return kExitOK;
}

// An XLS workbook without operations: it is read into its records
// and saved back through them.
int SaveXLSFile(const std::string& input, const OfficeFileIdentity& identity, const PasswordOptions&,
    const std::string& output, const std::vector<std::string>& operations, const std::string& dump)
{
    // RunEdit sends only unprotected workbooks with neither operations nor a dump here, which is
    // why the password parameter has no name. These checks hold the same conditions for any other
    // caller.
    if (!operations.empty())
        throw CommandError { input + ": an XLS workbook takes no edit operations yet; it is only saved back" };
    if (!dump.empty())
        throw UsageError { "--dump has no view of an XLS workbook: use kelmo dump FILE records" };
    if (!identity.GetCompoundFile())
        throw CommandError { input + ": unreadable compound file" };
    Ref<Data> bytes = SaveXLSRecords(*identity.GetCompoundFile(), input);
    WriteWholeFile(output, bytes->Bytes(), bytes->Length());
    return kExitOK;
}

// Plain text takes the operations through the plain-text model's editing;
// OUT.docx is its conversion, any other OUT its bytes as read (encoding and
// line ends kept where no edit touched them).
void EditPlainText(ServiceDocument& document, const std::string& output, const std::vector<std::string>& operations,
    const std::string& dump, double layoutWidth, const std::vector<wp::LayoutPoint>& taps = {})
{
    // Checked before the session starts, so a view that plain text does not have is refused while
    // the document is still unedited and unsaved.
    if (!dump.empty() && dump != "tree" && dump != "layout")
        throw UsageError { "--dump of plain text is tree or layout" };
    wp::Document* plain = PlainTextDocumentOf(document);
    if (!plain)
        throw CommandError { "no plain-text model to edit" };
    {
        // The inner block ends the session before the document is saved or dumped below. Moving
        // those steps inside would run them while the session is still open.
        PlainTextEditSession session(*plain);
        for (size_t i = 0; i < operations.size(); ++i) {
            try {
                session.apply(operations[i]);
            } catch (const CommandError& error) {
                throw CommandError { "operation " + std::to_string(i + 1) + " " + error.message };
            }
        }
    }
    // An empty output means the edits are only shown. RunEdit leaves it empty on purpose when a
    // dump is asked for without -o.
    if (!output.empty()) {
        // The output's name alone picks the format: a DOCX name gets a freshly built package, and
        // other names get the text in its own format.
        if (OutputNameKindOf(output) == OutputNameKind::DOCX) {
            Ref<Data> bytes = WriteDocumentBytes(document, DocumentWriteFormat::FreshDOCX, output);
            WriteWholeFile(output, bytes->Span());
        } else
            SaveEdited(document, output);
    }
    if (dump == "tree")
        std::fputs(DumpPlainTextTree(*plain).c_str(), stdout);
    else if (dump == "layout") {
        // The layout dump needs a view on the document for its metrics. The view is a local object
        // that the document refers to once registered, so it has to be unregistered before this
        // scope ends.
        wp::FixedMetricView view(1.5);
        plain->registerView(&view);
        PlainTextLayoutOptions layout;
        // Points and width matter for this view only; with --dump tree or without a dump they have
        // no effect.
        layout.taps = taps;
        layout.width = layoutWidth;
        std::fputs(DumpPlainTextLayout(*plain, layout).c_str(), stdout);
        plain->unregisterView(&view);
    }
}

// Reads the arguments, then picks one path and returns from it. The --new kinds come first, each
// with its own limits on -o and --dump. For a FILE the order is: record formats by identity, the
// unchanged copy of a presentation package, then the model, split into plain text, Word, workbook
// and deck. Later branches rely on earlier ones having returned, so their order must be kept.
int RunEdit(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    std::string output;
    std::vector<std::string> operations;
    std::string newKind;
    std::string dump;
    std::string paper;
    std::vector<wp::LayoutPoint> taps;
    double layoutWidth = 320;
    bool fromFields = false;
    // One pass in the order given, which is also the order in which operations run. Options that
    // take a value step the index past it.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--from-fields") {
            fromFields = true;
        } else if (args[i] == "-o" || args[i] == "-e") {
            if (i + 1 >= args.size())
                throw UsageError { args[i] + " needs an argument" };
            // The two options share the test for a missing argument but differ in repetition: -e
            // may be given many times and adds up, while -o names a single output.
            if (args[i] == "-o") {
                if (!output.empty())
                    throw UsageError { "-o is given twice" };
                output = args[++i];
            } else
                operations.push_back(args[++i]);
        } else if (args[i] == "--at") {
            // Points the plain-text layout dump places a caret at.
            if (i + 1 >= args.size())
                throw UsageError { "--at needs X,Y" };
            const std::string& point = args[++i];
            const size_t comma = point.find(',');
            double x = 0, y = 0;
            const char* end = point.data() + point.size();
            // Both numbers must fill their piece up to its end. For 12,40 the comma is at index 2,
            // so x is read from the first two characters and y from the last two. For 12,4x the
            // reading of y stops at the x, short of the end, and the point is refused.
            if (comma == std::string::npos
                || std::from_chars(point.data(), point.data() + comma, x).ptr != point.data() + comma
                || std::from_chars(point.data() + comma + 1, end, y).ptr != end)
                throw UsageError { "--at takes X,Y, not '" + point + "'" };
            taps.push_back({ x, y });
        } else if (args[i] == "--script") {
            // One operation a line, in order with the -e ones; blank lines
            // and lines starting with # are skipped.
            if (i + 1 >= args.size())
                throw UsageError { "--script needs a file" };
            // Operations are added where --script stands among the arguments, so -e A --script F
            // -e B runs A, then the lines of F, then B. The view below points into these bytes;
            // each line is copied out of it before they are released.
            Ref<Data> script = ReadWholeFile(args[++i]);
            std::string_view text(reinterpret_cast<const char*>(script->Bytes()), script->Length());
            while (!text.empty()) {
                // A last line without a line end is found too: find gives npos, which min turns
                // into the remaining length.
                const size_t end = std::min(text.find('\n'), text.size());
                std::string line(text.substr(0, end));
                // Steps past the line end without overrunning. For the two lines a and b with no
                // final line end, the first step removes 2 characters, and the second removes 1
                // because 1 + 1 is cut to the size of 1.
                text.remove_prefix(std::min(end + 1, text.size()));
                // Drops the carriage return of a CRLF file. Left in place it would become part of
                // the operation, for instance of the text of a set.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                // The # counts only as the first character. Further in it belongs to the
                // operation, so text that contains one needs no escape.
                if (!line.empty() && line[0] != '#')
                    operations.push_back(std::move(line));
            }
        } else if (args[i] == "--dump") {
            // Checks only that some kind of document has this view. Whether it fits the document
            // at hand is left to the branches below, since the kind may not be known yet while
            // arguments are read.
            if (i + 1 >= args.size()
                || (args[i + 1] != "cells" && args[i + 1] != "text" && args[i + 1] != "layout"
                    && !IsWordDumpView(args[i + 1])))
                throw UsageError { "--dump takes cells, text (a deck's), tree, lists, styles, shapes or layout" };
            dump = args[++i];
        } else if (args[i] == "--width") {
            // The width plain text's --dump layout lays out at.
            double value = 0;
            // When the argument is missing this refers to an empty temporary, whose life the const
            // reference extends to the end of the block. The empty text is then refused with the
            // same message as a bad number.
            const std::string& text = i + 1 < args.size() ? args[i + 1] : std::string();
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Written as a negated comparison so that NaN, which from_chars accepts, is refused as
            // well; value < 1 would let it through. Infinity fails the upper limit, and 320pt
            // fails because the reading stops before the letters.
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= 1)
                || value > 100000)
                throw UsageError { "--width takes a number of points from 1 to 100000" };
            layoutWidth = value;
            ++i;
        } else if (args[i] == "--paper") {
            // Spelled exactly a4 or letter. The branches below test for letter alone, so a4 and no
            // --paper at all give the same result.
            if (i + 1 >= args.size() || (args[i + 1] != "a4" && args[i + 1] != "letter"))
                throw UsageError { "--paper takes a4 or letter" };
            paper = args[++i];
        } else if (args[i] == "--new") {
            if (i + 1 >= args.size())
                throw UsageError { "--new needs a kind (csv, xlsx, docx, pptx)" };
            newKind = args[++i];
            // Refuses an unknown kind at once, so the branches below only meet kinds the format
            // table holds. Arguments not recognized in this loop, password options among them, are
            // collected in rest.
            if (!FindNewFormat(newKind))
                throw UsageError { "--new makes csv, xlsx, xls, docx, doc, pptx, ppt or txt" };
        } else
            rest.push_back(args[i]);
    }
    // The other half of this rule is enforced further down: for a FILE the kind must first be
    // identified, but with --new it is already clear that no deck is being read.
    if (fromFields && !newKind.empty())
        throw UsageError { "--from-fields goes with a PPT deck saved with no operation" };
    if (newKind == "docx") {
        // This refuses password options as well as a FILE, because both end up in rest. The other
        // --new branches test it the same way.
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        if (dump == "cells")
            throw UsageError { "--dump cells is a workbook's view" };
        // Without -o a new Word document is built, edited and shown by its model alone; no package
        // is created and nothing is written.
        if (output.empty()) {
            Ref<DocumentBase> document = NewWordDocument();
            return EditWordDocument(*document, operations, dump);
        }
        Ref<ServiceDocument> created = NewDocumentOf(OfficeFileKind::DOCX, paper == "letter");
        // Edits run before the save, and the view is printed before it too, so a failed save can
        // follow a printed dump.
        EditWordDocument(RequireWordDocument(*created, output), operations, dump);
        // Picture and shape operations write into the package: it is saved,
        // as an opened file's would be.
        SaveEdited(*created, output);
        return kExitOK;
    }
    if (newKind == "pptx") {
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        if (output.empty())
            throw UsageError { "--new needs -o OUT" };
        if (!dump.empty())
            throw UsageError { "--dump has no view of a deck: use kelmo dump OUT slides" };
        Ref<ServiceDocument> created = NewDocumentOf(OfficeFileKind::PPTX);
        // Done before the first operation, as for an opened deck further down; operations applied
        // ahead of it would not have editing begun on the document.
        DocumentService::BeginEditing(*created);
        ApplyDeckOperations(RequirePresentation(*created, output), operations);
        SaveEdited(*created, output);
        return kExitOK;
    }
    if (newKind == "ppt") {
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        if (output.empty())
            throw UsageError { "--new needs -o OUT" };
        // A PPT deck has a text view after saving, unlike --new pptx, which takes no dump at all.
        if (!dump.empty() && dump != "text")
            throw UsageError { "--dump shows the text of a PPT deck (--dump text); use kelmo dump OUT VIEW" };
        Ref<ServiceDocument> created = NewDocumentOf(OfficeFileKind::PPT);
        return SaveNewPPT(*created, output, operations, dump);
    }
    if (newKind == "doc") {
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        if (dump == "cells")
            throw UsageError { "--dump cells is a workbook's view" };
        // For this kind a dump and an output exclude each other: the first shows the edited model,
        // the second saves its records, and the code below picks one by testing the dump.
        if (!dump.empty() && !output.empty())
            throw UsageError { "--dump with -o has no view of a DOC document: use kelmo dump OUT records" };
        // As for a DOC file: the model takes the operations for a view,
        // nothing saved.
        if (!dump.empty()) {
            Ref<Document1> document = NewDOCDocument(paper == "letter");
            return EditWordDocument(*document, operations, dump);
        }
        // Reached only without a dump, so a missing output here would leave the command with
        // nothing to do.
        if (output.empty())
            throw UsageError { "--new needs -o OUT (or --dump)" };
        return SaveNewDOC(output, operations, paper == "letter");
    }
    // The docx and doc branches have returned by now, so a paper size that gets this far belongs
    // to neither of them, nor does it apply to an opened FILE.
    if (!paper.empty())
        throw UsageError { "--paper goes with --new docx or --new doc" };
    if (newKind == "txt") {
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        // Either one is enough: with only a dump the new text is shown and not saved, with only -o
        // it is saved, and with both it is saved first and then shown.
        if (output.empty() && dump.empty())
            throw UsageError { "--new needs -o OUT (or --dump)" };
        Ref<ServiceDocument> created = NewDocumentOf(OfficeFileKind::Text);
        EditPlainText(*created, output, operations, dump, layoutWidth, taps);
        return kExitOK;
    }
    if (newKind == "xlsx") {
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        if (output.empty())
            throw UsageError { "--new needs -o OUT" };
        Ref<ServiceDocument> created = NewDocumentOf(OfficeFileKind::XLSX);
        Workbook& workbook = RequireWorkbook(*created, output);
        // A refused operation throws before SaveEdited, so OUT is not created or replaced.
        ApplyXLSXOperations(workbook, operations);
        SaveEdited(*created, output);
        if (dump == "cells")
            PrintDumpCells(workbook, stdout);
        return kExitOK;
    }
    if (newKind == "xls") {
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        if (output.empty())
            throw UsageError { "--new needs -o OUT" };
        Ref<ServiceDocument> created = NewDocumentOf(OfficeFileKind::XLS);
        Workbook& workbook = RequireWorkbook(*created, output);
        // Runs before the first operation touches the new workbook. The operations themselves go
        // through the same function as for XLSX, which also picks up refusals from the modifier.
        CheckXLSOperations(operations);
        ApplyXLSXOperations(workbook, operations);
        SaveEdited(*created, output);
        if (dump == "cells")
            PrintDumpCells(workbook, stdout);
        return kExitOK;
    }
    // The kinds with a branch of their own have returned, which leaves csv among those the --new
    // message lists. An empty kind skips the block and goes on to open a FILE.
    if (!newKind.empty()) {
        if (!rest.empty())
            throw UsageError { "--new takes no FILE" };
        if (output.empty())
            throw UsageError { "--new needs -o OUT" };
        // The name is tested before the workbook is created, so a wrong extension is reported
        // before any operation runs.
        if (!CSVOutput(output))
            throw CommandError { "a workbook is saved as CSV only yet (-o OUT.csv)" };
        Ref<ServiceDocument> created = NewDocumentOf(OfficeFileKind::CSV);
        return EditWorkbook(RequireWorkbook(*created, output), output, operations, dump);
    }
    // Separates the password options from the file names in what the loop above did not recognize.
    // Exactly one name has to remain.
    PasswordOptions options = ParsePasswordOptions(rest);
    if (options.files.size() != 1)
        throw UsageError { "one FILE is needed" };
    const std::string& input = options.files[0];
    {
        // The kind comes from the identified file, not from its name. The block limits how long
        // this identity is held: it is released before the file is opened again through the
        // package or the model.
        Ref<OfficeFileIdentity> identity = IdentifyWholeFile(input);
        // An empty output becomes the input here, and the deck is saved in place. PPT goes first
        // because it is the one kind for which --from-fields is passed on; the check that follows
        // refuses it for the others.
        if (identity->GetKind() == OfficeFileKind::PPT)
            return SavePPTFile(
                input, *identity, options, output.empty() ? input : output, operations, dump, fromFields);
        if (fromFields)
            throw UsageError { "--from-fields goes with a PPT deck saved with no operation" };
        // A DOC file's model takes the operations for a view; its saves
        // are still of its records.
        if (identity->GetKind() == OfficeFileKind::DOC && !dump.empty() && output.empty()) {
            // The output is empty in this branch, so the operations change the model for the view
            // only and FILE keeps its content.
            Ref<ServiceDocument> opened = OpenDocumentFile(input, options, DocumentDepth::Model, "edit", true);
            EditWordDocument(RequireWordDocument(*opened, input), operations, dump);
            return kExitOK;
        }
        // Operations without a dump go through the model. Together with the branch above, this
        // leaves for the next one an untouched file, or a dump combined with -o.
        if (identity->GetKind() == OfficeFileKind::DOC && !operations.empty() && dump.empty())
            return SaveEditedDOC(input, options, output.empty() ? input : output, operations);
        // With neither operations nor a dump the records are saved without building a model. A
        // dump with -o also lands here and is refused with a usage error.
        if (identity->GetKind() == OfficeFileKind::DOC)
            return SaveDOCRecordFile(input, *identity, options, output.empty() ? input : output, operations, dump);
        // With nothing to change, the records are written back as read.
        // A protected one is saved through the model, under its password.
        if (identity->GetKind() == OfficeFileKind::XLS && operations.empty() && dump.empty()
            && !identity->IsEncrypted())
            return SaveXLSFile(input, *identity, options, output.empty() ? input : output, operations, dump);
    }
    // Opened and saved back with nothing changed: a presentation package is
    // copied from where it lies, its model never built.
    if (operations.empty() && dump.empty()) {
        DocumentService::OpenRequest request;
        // This depth opens the package without going on to the model, which saves the work of
        // building one for a document that will not change.
        request.depth = DocumentDepth::Package;
        DocumentOpenResult lying = DocumentService::OpenPackageWhereItLies(input, request);
        // A part the save cannot copy fails it before anything is written:
        // the open through the model then says which.
        try {
            // No document means the file cannot be handled this way, and control falls through to
            // the ordinary open. The last argument of the save marks the content as unedited.
            if (lying.document) {
                SaveEdited(*lying.document, output.empty() ? input : output, true);
                return kExitOK;
            }
        } catch (const CommandError&) {
        }
    }
    // Formats not finished above are opened into their model here. Password options are passed
    // along, so protected files take this road too.
    Ref<ServiceDocument> opened = OpenDocumentFile(input, options, DocumentDepth::Model, "edit", true);
    if (opened->GetKind() == DocumentKind::PlainText) {
        // With --dump and no -o the edits are only shown.
        EditPlainText(*opened, output.empty() && dump.empty() ? input : output, operations, dump, layoutWidth, taps);
        return kExitOK;
    }
    // A Word view also leads here for a document of another kind; RequireWordDocument then refuses
    // it before any operation runs.
    if (IsWordDumpView(dump) || opened->GetKind() == DocumentKind::WordProcessing) {
        Document1& document = RequireWordDocument(*opened, input);
        EditWordDocument(document, operations, dump);
        // With --dump and no -o the edits are only shown.
        if (!output.empty() || !IsWordDumpView(dump)) {
            // The edits reach the kept package, which saves with every part
            // they did not touch as it was read.
            SaveEdited(*opened, output.empty() ? input : output);
        }
        return kExitOK;
    }
    // Must not move up: the plain-text and Word branches take an empty output together with a dump
    // as show only. From here on a workbook or deck is saved even when a dump is asked for, in
    // FILE itself without -o.
    if (output.empty())
        output = input;
    // An XLS workbook's edits reach its records, which it saves.
    if (Workbook* workbook = opened->GetWorkbook(); workbook && opened->GetFormat() == OfficeFileKind::XLS) {
        // The whole list is checked against what the records can hold before the first edit, then
        // applied, then saved; each step throws on refusal and so keeps the next from running.
        CheckXLSOperations(operations);
        ApplyXLSXOperations(*workbook, operations);
        SaveEdited(*opened, output);
        if (dump == "cells")
            PrintDumpCells(*workbook, stdout);
        return kExitOK;
    }
    // XLS has returned above, so a workbook without a package is one read from text, and it is
    // saved as CSV.
    if (Workbook* workbook = opened->GetWorkbook(); workbook && !opened->GetPackage())
        return EditWorkbook(*workbook, output, operations, dump);
    // What is left among workbooks has a package. The selection check comes first, so a select
    // late in the list is refused before the earlier operations have run.
    if (Workbook* workbook = opened->GetWorkbook()) {
        CheckPackageViewOperations(operations);
        ApplyXLSXOperations(*workbook, operations);
        SaveEdited(*opened, output);
        // The cells are printed from the edited workbook once the save has gone through.
        if (dump == "cells")
            PrintDumpCells(*workbook, stdout);
        return kExitOK;
    }
    // Text, Word documents and workbooks have returned, so what remains has to be a deck; anything
    // else is refused by this call.
    PresentationDocument& deck = RequirePresentation(*opened, input);
    DocumentService::BeginEditing(*opened);
    ApplyDeckOperations(deck, operations);
    // With no operations the save is marked as unedited. That happens here when only a dump was
    // asked for, or when the copy attempted earlier could not be made.
    SaveEdited(*opened, output, operations.empty());
    // dump "text": the edited model's text as kelmo text --json shows a file.
    if (dump == "text")
        std::fputs(PresentationJsonText(deck).c_str(), stdout);
    return kExitOK;
}

// Builds the long help when called. The lists of operations come from the help functions of the
// modules that own them, while the prose between them is fixed and needs changing by hand when a
// format learns or loses an operation.
std::string EditDetails()
{
    // The first literal is wrapped in std::string because two character pointers cannot be joined
    // with plus. From there on each addition has a string on its left.
    return std::string("Opens FILE (DOCX, XLSX or PPTX, plain or password-protected, or text read as\n"
                       "CSV; its kind from its content, whatever its name) through its format's\n"
                       "package and saves it in its own format to OUT (FILE itself without -o). The parts\n"
                       "the package reads are written from their trees, every other entry with\n"
                       "its own content; a protected file is encrypted again with its own\n"
                       "parameters and password.\n\n"
                       "A PPT deck is saved back through its records: \"PowerPoint Document\" and\n"
                       "\"Current User\" written from them (each live record as read, one persist\n"
                       "directory and user edit per edit), every other stream as read. A live\n"
                       "record nothing changed is written as the bytes it was read from; with\n"
                       "--from-fields (and no operation) every record writes its fields instead,\n"
                       "which give the same bytes. A\n"
                       "protected deck is encrypted again under its own password and key size\n"
                       "with a new encryption session (new salt and verifier), \"Pictures\" and\n"
                       "the encrypted summary with it. It takes, through its model, insert,\n"
                       "delete, overwrite, replace, notes (a slide without a notes page gets\n"
                       "one, the deck its notes master), add-shape (the presets its records\n"
                       "have a shape type for), add-picture, shape S H (fill, opacity, line,\n"
                       "width, dash, rotate, flipH, flipV, x, y, w, h, hidden), z-order,\n"
                       "delete-shape, hide-slide, show-slide, background S RRGGBB, new-slide\n"
                       "(its placeholders take typing), duplicate-slide (its shapes and their\n"
                       "texts), move-slide and delete-slide; each\n"
                       "changes only the records it names.\n"
                       "The other deck operations are refused with the reason; a damaged deck\n"
                       "is refused, OUT untouched. --new ppt -o OUT makes a new PPT deck on its\n"
                       "own records (10 x 7.5 in slides, one master with its placeholders, the\n"
                       "standard layouts, one slide on the title-slide layout) and takes the\n"
                       "same operations.\n\n"
                       "A DOC file is saved as a new DOC file from its records: the text, the\n"
                       "formatting pages, the sections and the style sheet laid out again, every\n"
                       "other table-stream structure and every other stream with its bytes; a\n"
                       "protected one is encrypted again under its own password and scheme with\n"
                       "a new salt. The text, format, paragraph, style (a name the file's style\n"
                       "sheet lacks joins it, on Normal), list, indent, outdent, tab, table,\n"
                       "row, column, cell, section, break, note, tracking, review and comment\n"
                       "operations reach its records;\n"
                       "bookmark and bookmark-delete, and an edit the records cannot place,\n"
                       "refuse the save with the reason (nothing written), as does\n"
                       "a file whose pictures lie in its WordDocument stream. With --dump VIEW\n"
                       "and no -o its model takes the operations and shows the view; nothing is\n"
                       "saved. --new doc\n"
                       "-o OUT makes a new DOC document (--paper a4, the default, or letter)\n"
                       "whose records follow its edits from the start: it takes the\n"
                       "operations a DOC file takes (--dump VIEW without -o shows them).\n\n"
                       "A word-processing document (--new docx, or a DOCX FILE) takes\n"
                       "these operations through its undoable edit pipeline; --dump tree, lists,\n"
                       "styles or shapes prints that kelmo dump view of the edited document. A DOCX\n"
                       "FILE is saved to OUT (FILE itself without -o; with --dump and no -o it\n"
                       "is only shown): each edit reaches the package's XML, and every part it\n"
                       "did not touch keeps the bytes it was read with. --new docx -o OUT\n"
                       "saves the new document as a DOCX package (--paper a4, the default, or\n"
                       "letter); what the package cannot hold is said on stderr.\n\n"
                       "--new pptx -o OUT saves a new deck: one slide master, the standard\n"
                       "layouts (title slide, title and content, two content, blank) and one\n"
                       "slide on the title-slide layout; it takes the deck's operations.\n\n"
                       "Plain text (a FILE named *.txt) is saved back in the encoding it was read\n"
                       "in, each paragraph with its own line end, so that without operations OUT\n"
                       "holds FILE's bytes. --new txt -o OUT saves one empty paragraph. --dump\n"
                       "layout lays it out in fixed metrics at scale 1.5, --width W points wide\n"
                       "(320 without).\n\n")
        + OperationTextHelp() + "\n" + WordEditHelp() + "\n" + PlainTextEditHelp()
        + "\nA workbook of text (or --new csv) takes operations, applied in order,\n"
          "and its first sheet is saved as CSV (OUT.csv). An XLSX workbook (FILE.xlsx,\n"
          "FILE.xlsm, or --new xlsx) takes them too and is saved as its package: each\n"
          "edit changes its cell's record only, and formulas reading an edited cell\n"
          "get fresh stored results; operations that change a sheet's shape\n"
          "(inserting, deleting, moving or sorting cells, rows or columns) are\n"
          "refused on it. An XLS workbook (FILE.xls, or --new xls) takes set, clear,\n"
          "the sheet operations, width, height, activate, gridlines, headings,\n"
          "format, the structural edits (insert-rows, delete-rows, insert-cols,\n"
          "delete-cols, insert-cells, move-cells, sort: every reference of the\n"
          "workbook follows), merge, unmerge, freeze, unfreeze, select and tab-color,\n"
          "each written into its records (a formula as BIFF8 tokens, with its result\n"
          "stored at save, one without a token form refused; new formats as XF\n"
          "records at the save, past the 4,050 an XLS file holds the save refused);\n"
          "it refuses the others. An edit that would cut an array formula or a data\n"
          "table, or change a protected sheet, is refused:\n"
        + SheetEditHelp()
        + "A protected XLS workbook is saved under its own password (RC4, a fresh\n"
          "salt on every save).\n"
        + "A deck (PPTX) takes these operations, applied in order; each changes only\n"
          "the parts it edits, and the deck is saved as its package (encrypted again\n"
          "when it was protected):\n"
        + SlideEditHelp()
        + "A refused operation fails with status 1 and nothing is written. --dump cells\n"
          "prints the edited workbook as kelmo dump FILE cells does.\n\n"
        + kPasswordHelp;
}

// Binds the word edit to its argument summary, one-line description, RunEdit and the detailed
// help, which is passed as a function and not as finished text. An option added to RunEdit needs
// its place in the summary here as well.
KelmoCommandRegistration s_edit({ "edit",
    "[--password-file F] (FILE | --new csv|xlsx|xls|docx|doc|pptx|txt [--paper a4|letter]) [-o OUT] [-e OP]... "
    "[--script F] [--from-fields] [--dump "
    "cells|tree|lists|styles|shapes|layout]",
    "open a document and save it back", RunEdit, nullptr, EditDetails });

} // namespace

} // namespace kelmo::tool
