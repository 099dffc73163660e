// The `kelmo edit` operations on sizes and the cell clipboard: column
// widths and row heights (0 hides), copy of a block into the run's
// clipboard or a file, paste of it at a cell or over a range (tiled when
// the range is a multiple of the clip). Also the permission check every
// sheet operation passes before it runs: a refusal stops the run with the
// operation and the reason.

#include "Command.h"
#include "CommandFiles.h"
#include "SheetEditOps.h"

#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace kelmo::tool {

namespace {

// The clip of the run's last copy without a file; it came from this run's
// workbook.
RefPtr<Data>& RunClipboard()
{
    // Null until the first copy without a file. Being static it lasts for the whole process, so
    // one copy can serve many later pastes.
    static RefPtr<Data> s_clip;
    return s_clip;
}

// [Sheet!]TEXT: the sheet (UnnamedTargetSheet without a name) and TEXT.
Worksheet& ClipSheetOf(Workbook& workbook, const std::string& target, const std::string& operation, std::string* rest)
{
    // The last exclamation mark separates the sheet, so a quoted name may contain one itself:
    // 'A!B'!C:D gives the sheet A!B and the text C:D.
    const size_t bang = target.rfind('!');
    if (bang == std::string::npos) {
        *rest = target;
        return *UnnamedTargetSheet(workbook);
    }
    std::string name = target.substr(0, bang);
    // The length test keeps a name that is a single quote from being treated as a quoted pair. For
    // 'My Sheet'!B:D the quotes go and the name is My Sheet.
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    *rest = target.substr(bang + 1);
    return *workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, name, operation)));
}

// "B" or "B:D" (columns), "3" or "3:5" (rows): the first index and count.
void ParseRun(const std::string& text, bool cols, const std::string& operation, int32_t* first, int32_t* count)
{
    // Without a colon both ends are the same text, so "B" becomes a run of one. With "B:D" the
    // ends lie two apart and the count is 3. The ends are sorted afterwards, so "D:B" means the
    // same run.
    const size_t colon = text.find(':');
    const std::string a = text.substr(0, colon);
    const std::string b = colon == std::string::npos ? a : text.substr(colon + 1);
    int32_t ends[2] = { 0, 0 };
    const std::string* parts[2] = { &a, &b };
    for (int i = 0; i < 2; ++i) {
        // The parsers also report through this flag, but its value is not used here.
        bool fixed = false;
        Ref<String> part = StringOf(*parts[i]);
        const bool ok = cols ? SpreadsheetBaseHelper::GetColIndexEx(part.get(), &ends[i], &fixed)
                             : SpreadsheetBaseHelper::GetRowIndexEx(part.get(), &ends[i], &fixed);
        if (!ok)
            throw CommandError { "'" + operation + "': '" + *parts[i] + "' is not a "
                + (cols ? "column (A to XFD)" : "row (1 to 1048576)") };
    }
    *first = std::min(ends[0], ends[1]);
    *count = std::max(ends[0], ends[1]) - *first + 1;
}

double ParseSize(const std::string& text, const std::string& operation)
{
    // The whole word must be a number: "12pt" stops short of the end and is refused, as are an
    // empty word and a leading space or plus sign, which from_chars does not skip. It does accept
    // "inf" and "nan", so the finite test is needed; NaN would pass both range comparisons.
    double size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(size) || size < 0 || size > 4096)
        throw CommandError { "'" + operation + "': the size is a number of points from 0 to 4096" };
    return size;
}

// Shared by width and height; the flag selects both how the run is parsed and which setter is
// called. All arguments are parsed before the sheet is touched, so a bad size leaves it unchanged.
void ApplySize(Workbook& workbook, const SheetEditArgs& args, bool cols)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    std::string text;
    Worksheet& sheet = ClipSheetOf(workbook, args.words[1], operation, &text);
    int32_t first = 0, count = 0;
    ParseRun(text, cols, operation, &first, &count);
    const double size = ParseSize(args.words[2], operation);
    // A size typed by the user is the run's own: best fit (custom height)
    // goes.
    cols ? sheet.SetColWidths(first, count, size, 0) : sheet.SetRowHeights(first, count, size, 1);
}

void ApplyWidth(Workbook& workbook, const SheetEditArgs& args)
{
    ApplySize(workbook, args, true);
}

void ApplyHeight(Workbook& workbook, const SheetEditArgs& args)
{
    ApplySize(workbook, args, false);
}

// Takes the block as a clip and stores it in a file or in the run's clipboard, where ApplyPaste
// finds it.
void ApplyCopy(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 3, operation);
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    // The target's ends are inclusive, hence the added 1: a block three columns wide has ends two
    // apart.
    RefPtr<Data> clip = sheet.GetClipboardData(col1, row1, col2 - col1 + 1, row2 - row1 + 1, nullptr);
    // Thrown before anything is stored, so an earlier clip survives a failed copy.
    if (!clip)
        throw CommandError { "'" + operation + "': the block cannot be copied (a formula names a table)" };
    // A copy into a file leaves the run's clipboard alone, so a later paste without a file still
    // uses the previous clip.
    if (args.words.size() == 3)
        WriteWholeFile(args.words[2], clip->Span());
    else
        RunClipboard() = std::move(clip);
}

// Puts a refusal code from the sheet's checks into words. Zero means allowed and does not reach
// this point, since the callers test for it first; codes without their own text are reported as
// protection.
const char* RefusalReason(int32_t code)
{
    switch (code) {
    case 1:
        return "it would change part of an array formula";
    case 2:
        return "it would change part of a data table";
    case 3:
        return "it would change part of a pivot table";
    case 5:
        return "a formula whose tokens do not read could not follow the change";
    default:
        return "the sheet is protected";
    }
}

[[noreturn]] void Refuse(const std::string& operation, int32_t code)
{
    throw CommandError { "'" + operation + "': refused: " + RefusalReason(code) };
}

// Pastes in two steps, first asking the sheet whether it may and then doing it. The permission
// check is made here because it needs the clip, and "paste" has no entry in SheetChecks.
void ApplyPaste(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 3, operation);
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    const bool fromFile = args.words.size() == 3;
    // Takes a further reference to the run's clip instead of moving it out, so the same clip can
    // be pasted again.
    RefPtr<Data> clip = fromFile ? RefPtr<Data>(ReadWholeFile(args.words[2])) : RunClipboard();
    if (!clip)
        throw CommandError { "'" + operation + "': nothing was copied" };
    // A range of a single cell, such as A1:A1, counts as a cell, and the call without a selection
    // size is used.
    const bool range = col1 != col2 || row1 != row2;
    const int32_t selCols = col2 - col1 + 1, selRows = row2 - row1 + 1;
    // The check must use the same variant, cell or range, as the paste that follows, or it would
    // judge a different area.
    if (int32_t code = range ? sheet.CanSetClipboardDataEx(clip.get(), col1, row1, selCols, selRows)
                             : sheet.CanSetClipboardData(clip.get(), col1, row1))
        Refuse(operation, code);
    // The second argument tells the sheet whether the clip comes from this run; it is false for
    // one read from a file.
    const bool pasted = range ? sheet.SetClipboardDataEx(clip.get(), !fromFile, col1, row1, selCols, selRows, nullptr)
                              : sheet.SetClipboardData(clip.get(), !fromFile, col1, row1, nullptr);
    if (!pasted)
        throw CommandError { "'" + operation + "': the clipboard stream is damaged or of an unknown version" };
}

// The four registrations are namespace-scope objects, so their constructors run during static
// initialisation. Each passes on the operation's word, its help text and its handler. The word
// must equal the key in SheetChecks if the operation is to be checked there.
SheetEditRegistration s_width({ "width",
    "width [Sheet!]COLS W       columns B or B:D W points wide; 0 hides them\n"
    "                           (their widths kept)",
    ApplyWidth });
SheetEditRegistration s_height(
    { "height", "height [Sheet!]ROWS H      rows 3 or 3:5 H points high; 0 hides them", ApplyHeight });
SheetEditRegistration s_copy({ "copy",
    "copy RANGE [FILE]          copy RANGE's values, formulas, formats and merges\n"
    "                           for paste (into FILE when given)",
    ApplyCopy });
SheetEditRegistration s_paste({ "paste",
    "paste CELL|RANGE [FILE]    paste the last copy (or FILE) at CELL, or\n"
    "                           repeated over RANGE when it is a multiple of it",
    ApplyPaste });

// ---- The checks before each operation

using SheetCheck = std::function<int32_t(Workbook&, const SheetEditArgs&)>;

// The sheet and block of a cell or range argument; false when it does not
// parse (the operation itself then says why).
bool CheckTarget(Workbook& workbook, const SheetEditArgs& args, size_t word, Worksheet** sheet, int32_t* c1,
    int32_t* r1, int32_t* c2, int32_t* r2)
{
    // Word 0 is the operation's name, so arguments count from 1. A missing argument is treated
    // like one that does not parse.
    if (args.words.size() <= word)
        return false;
    try {
        *sheet = &ParseTarget(workbook, args.words[word], args.operation, c1, r1, c2, r2);
        return true;
    } catch (const CommandError&) {
        // Swallowing the error lets the operation run and report it in its own words. The outputs
        // may be unset at this point, so callers read them only after true.
        return false;
    }
}

// The counterpart of CheckTarget for a run of whole columns or rows, with the same meaning of
// false.
bool CheckRun(
    Workbook& workbook, const SheetEditArgs& args, bool cols, Worksheet** sheet, int32_t* first, int32_t* count)
{
    if (args.words.size() < 2)
        return false;
    try {
        std::string text;
        *sheet = &ClipSheetOf(workbook, args.words[1], args.operation, &text);
        // For inserting and deleting, the third word is a count that replaces the one from the
        // run. For width and height it is a size in points, so the names have to be tested: "width
        // B:D 40" concerns 3 columns, not 40.
        if (args.words.size() >= 3
            && (args.words[0] == "insert-rows" || args.words[0] == "delete-rows" || args.words[0] == "insert-cols"
                || args.words[0] == "delete-cols")) {
            ParseRun(text, cols, args.operation, first, count);
            *count = ParseIndex(args.words[2], args.operation);
            return true;
        }
        ParseRun(text, cols, args.operation, first, count);
        return true;
    } catch (const CommandError&) {
        return false;
    }
}

// Applies one of the sheet's block checks to the argument at the given word. The result is 0 both
// when the change is allowed and when the argument does not parse.
int32_t CheckBlock(Workbook& workbook, const SheetEditArgs& args, size_t word,
    int32_t (Worksheet::*check)(int32_t, int32_t, int32_t, int32_t))
{
    Worksheet* sheet = nullptr;
    int32_t c1, r1, c2, r2;
    // The coordinates have no initial values and are read only when CheckTarget has succeeded.
    return CheckTarget(workbook, args, word, &sheet, &c1, &r1, &c2, &r2) ? (sheet->*check)(c1, r1, c2, r2) : 0;
}

// The same pattern for checks that take a first index and a count.
int32_t CheckRunOf(
    Workbook& workbook, const SheetEditArgs& args, bool cols, int32_t (Worksheet::*check)(int32_t, int32_t))
{
    Worksheet* sheet = nullptr;
    int32_t first = 0, count = 0;
    return CheckRun(workbook, args, cols, &sheet, &first, &count) ? (sheet->*check)(first, count) : 0;
}

// Moves and copies: the source block at word 1, the target cell at word 2.
int32_t CheckTransfer(Workbook& workbook, const SheetEditArgs& args, bool move)
{
    Worksheet* source = nullptr;
    Worksheet* target = nullptr;
    int32_t c1, r1, c2, r2, tc, tr, tc2, tr2;
    // Both arguments must parse before any check is made; otherwise the operation is left to
    // report the error.
    if (!CheckTarget(workbook, args, 1, &source, &c1, &r1, &c2, &r2)
        || !CheckTarget(workbook, args, 2, &target, &tc, &tr, &tc2, &tr2))
        return 0;
    // Only the start of the target counts, and its size comes from the source. A source of 3
    // columns and 2 rows covers tc to tc + 2 and tr to tr + 1.
    const int32_t cols = c2 - c1 + 1, rows = r2 - r1 + 1;
    // A move between sheets changes both, so the source must allow emptying and the target must
    // allow editing; the first refusal wins. Within one sheet a single check covers the move.
    if (move && source != target) {
        if (int32_t code = source->CanEmptyCells(c1, r1, c2, r2))
            return code;
        return target->CanEditCells(tc, tr, tc + cols - 1, tr + rows - 1);
    }
    return move ? target->CanMoveCells(c1, r1, tc, tr, cols, rows) : target->CanCopyCells(c1, r1, tc, tr, cols, rows);
}

// Maps an operation's word to its check. The table is built on the first call and reused. An
// operation missing here runs unchecked unless it checks for itself, so a new one that changes
// cells needs an entry.
const std::map<std::string, SheetCheck>& SheetChecks()
{
    static const std::map<std::string, SheetCheck> s_checks {
        { "set", [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 1, &Worksheet::CanEditCells); } },
        { "clear", [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 1, &Worksheet::CanEmptyCells); } },
        { "fill", [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 2, &Worksheet::CanEditCells); } },
        { "merge", [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 1, &Worksheet::CanEditCells); } },
        { "unmerge",
            [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 1, &Worksheet::CanEditCells); } },
        { "sort", [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 1, &Worksheet::CanEditCells); } },
        { "format",
            [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 1, &Worksheet::CanFormatCells); } },
        { "insert-cells",
            [](Workbook& w, const SheetEditArgs& a) { return CheckBlock(w, a, 1, &Worksheet::CanEditCells); } },
        { "insert-rows",
            [](Workbook& w, const SheetEditArgs& a) { return CheckRunOf(w, a, false, &Worksheet::CanInsertRows); } },
        { "delete-rows",
            [](Workbook& w, const SheetEditArgs& a) { return CheckRunOf(w, a, false, &Worksheet::CanDeleteRows); } },
        { "insert-cols",
            [](Workbook& w, const SheetEditArgs& a) { return CheckRunOf(w, a, true, &Worksheet::CanInsertCols); } },
        { "delete-cols",
            [](Workbook& w, const SheetEditArgs& a) { return CheckRunOf(w, a, true, &Worksheet::CanDeleteCols); } },
        { "width",
            [](Workbook& w, const SheetEditArgs& a) { return CheckRunOf(w, a, true, &Worksheet::CanFormatCols); } },
        { "height",
            [](Workbook& w, const SheetEditArgs& a) { return CheckRunOf(w, a, false, &Worksheet::CanFormatRows); } },
        { "copy-cells", [](Workbook& w, const SheetEditArgs& a) { return CheckTransfer(w, a, false); } },
        { "move-cells", [](Workbook& w, const SheetEditArgs& a) { return CheckTransfer(w, a, true); } },
    };
    return s_checks;
}

} // namespace

// Must be called before the operation runs. It returns quietly when the change is allowed, when
// the operation has no check or when its arguments do not parse, and it throws a CommandError
// through Refuse otherwise.
void CheckSheetPermission(Workbook& workbook, const SheetEditArgs& args)
{
    if (args.words.empty())
        return;
    const auto& checks = SheetChecks();
    // The lookup uses the first word, while the refusal message quotes args.operation.
    const auto found = checks.find(args.words[0]);
    if (found == checks.end())
        return;
    if (int32_t code = found->second(workbook, args))
        Refuse(args.operation, code);
}

} // namespace kelmo::tool
