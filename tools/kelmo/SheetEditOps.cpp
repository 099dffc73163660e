/*
 * Keeps the registry of edit operations and runs one from its text. Static SheetEditRegistration
 * objects fill the registry; ApplySheetOperation then splits the text, finds the entry whose verb
 * is the first word, asks for permission and calls the handler. Handlers read their arguments
 * through the shared readers here, which mostly throw CommandError instead of returning a failure.
 * SplitWords and TextAfterWords must agree on where a word ends, quoted sheet names included.
 */
#include "SheetEditOps.h"

#include "Command.h"
#include "EditOperationWords.h"

#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace kelmo::tool {

namespace {

std::vector<SheetEditOperation>& SheetOperationRegistry()
{
    // Built on first use, so a registration in another file can add to it whatever order the
    // files' statics are initialised in.
    static std::vector<SheetEditOperation> operations;
    return operations;
}

bool IsOperationBlank(char c)
{
    // These are the six characters isspace accepts in the "C" locale, so TextAfterWords finds the
    // same word ends as SplitWords there.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

SheetEditRegistration::SheetEditRegistration(const SheetEditOperation& operation)
{
    SheetOperationRegistry().push_back(operation);
}

const std::vector<SheetEditOperation>& SheetEditOperations()
{
    return SheetOperationRegistry();
}

void ApplySheetOperation(Workbook& workbook, const std::string& operation)
{
    const std::vector<std::string> words = SplitWords(operation);
    if (!words.empty()) {
        for (const SheetEditOperation& entry : SheetOperationRegistry()) {
            // The first match wins, so a second entry with the same verb would never run.
            if (words[0] == entry.verb) {
                // A refusal throws, so the handler isn't reached. SheetEditArgs holds references
                // to the text and the words, which live only for this call; a handler must not
                // keep them.
                CheckSheetPermission(workbook, SheetEditArgs { operation, words });
                entry.apply(workbook, SheetEditArgs { operation, words });
                return;
            }
        }
    }
    // Empty or blank text ends here too.
    throw CommandError { "unknown operation '" + operation + "'" };
}

std::string SheetEditHelp()
{
    std::string help;
    for (const SheetEditOperation& entry : SheetOperationRegistry()) {
        help += "  ";
        help += entry.help;
        help += '\n';
    }
    return help;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    // The blanks the stream reading always took, and a quoted sheet name's kept.
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        const size_t start = at;
        // Steps over a quoted sheet name with its blanks, then the loop takes the rest up to the
        // next blank: 'My Data'!B2 stays one word.
        at = QuotedSheetNameEnd(text, at);
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        words.push_back(text.substr(start, at - start));
    }
    return words;
}

int32_t ParseIndex(const std::string& text, const std::string& operation)
{
    int32_t value = -1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses empty text, trailing characters as in "3x", numbers too big for int32_t, and
    // negatives.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0)
        throw CommandError { "'" + operation + "': '" + text + "' is not an index" };
    return value;
}

Ref<String> StringOf(const std::string& utf8)
{
    RefPtr<String> text = String::CreateFromUTF8(utf8);
    if (!text)
        throw CommandError { "'" + utf8 + "' is not UTF-8" };
    return text.releaseNonNull();
}

int32_t SheetIndex(Workbook& workbook, const std::string& name, const std::string& operation)
{
    Ref<String> text = StringOf(name);
    Worksheet* sheet = workbook.FindWorksheetByName(text.get());
    if (!sheet)
        throw CommandError { "'" + operation + "': no sheet '" + name + "'" };
    return workbook.FindWorksheetIndex(sheet);
}

Worksheet* UnnamedTargetSheet(Workbook& workbook)
{
    Worksheet* sheet = workbook.FindWorksheetByIndex(workbook.GetActiveWorksheetIndex());
    return sheet ? sheet : workbook.FindWorksheetByIndex(0);
}

Worksheet& ParseTarget(Workbook& workbook, const std::string& target, const std::string& operation, int32_t* col1,
    int32_t* row1, int32_t* col2, int32_t* row2)
{
    // May be null; a named sheet replaces it, and the test before the return catches a null that
    // is left.
    Worksheet* sheet = UnnamedTargetSheet(workbook);
    std::string range = target;
    // A quoted name may hold a '!' of its own.
    const size_t quoted = QuotedSheetNameEnd(target, 0);
    // In 'A!B'!C3 the quoted name ends at position 5, the separating '!'. An unquoted A!B!C3 is
    // split at its last '!', giving the same name and cell.
    const size_t bang = quoted > 0 ? quoted : target.rfind('!');
    if (bang != std::string::npos) {
        const std::string name = UnquotedSheetName(std::string_view(target).substr(0, bang));
        sheet = workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, name, operation)));
        range = target.substr(bang + 1);
    }
    Ref<String> text = StringOf(range);
    if (!sheet || !SpreadsheetBaseHelper::GetRangeIndexes(text.get(), col1, row1, col2, row2))
        throw CommandError { "'" + operation + "': '" + range + "' is not a cell or range" };
    return *sheet;
}

void RequireCount(const std::vector<std::string>& words, size_t low, size_t high, const std::string& operation)
{
    if (words.size() < low || words.size() > high)
        throw CommandError { "'" + operation + "': wrong number of arguments" };
}

std::string TextAfterWords(const SheetEditArgs& args, size_t skip)
{
    // Walks the raw text, since joined words would lose their blanks. With skip 2, "verb A1  x "
    // yields " x ": one blank is dropped, the others stay. With too few words the position stops
    // at the end and the result is empty.
    const std::string& text = args.operation;
    size_t at = 0;
    for (size_t word = 0; word < skip; ++word) {
        while (at < text.size() && IsOperationBlank(text[at]))
            ++at;
        at = QuotedSheetNameEnd(text, at);
        while (at < text.size() && !IsOperationBlank(text[at]))
            ++at;
    }
    // One blank separates the last word from the text.
    if (at < text.size())
        ++at;
    return text.substr(at);
}

} // namespace kelmo::tool
