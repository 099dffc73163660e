// kelmo find: where a text occurs in a word-processing document, through the
// engine's search: one occurrence a line, its paragraph's index in document
// order, its offset in the paragraph and its length (UTF-16 code units).

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentViews.h"
#include "FindOccurrences.h"
#include "ReviewViews.h"
#include "Engine/Document/DocumentContent.h"
#include "DocumentFiles.h"
#include "PasswordInput.h"
#include "SheetFiles.h"
#include "SlideTextViews.h"
#include "WordEditOps.h"
#include "PlainTextViews.h"

#if KELMO_HAVE_APP
#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"
#endif
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/SpreadsheetSearch.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Unicode.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// The parsed command line of one find run. The positional arguments land in password.files, so
// that list holds FILE and TEXT (or TEXT alone), not just the document to open. The parser only
// records the switches; RunFind decides which combinations are allowed once it knows what kind of
// document it has.
struct FindOptions {
    PasswordOptions password;
    bool json = false;
    // When set, the paragraphs come from this file's lines, no document is opened, and TEXT is the
    // sole positional argument.
    std::optional<std::string> paragraphsFrom;
    // Plain text's search options.
    bool caseSensitive = false;
    // Read by two searches: it is handed to the plain-text search as a flag, and it selects
    // kWholeWord in the word-processing filter.
    bool wholeWord = false;
    bool backward = false;
    // The document editor's search types (word processing).
    bool begins = false;
    // At most one of begins, ends and wholeWord may be set. RunFind checks this right after
    // parsing, and the code that picks a search type relies on it.
    bool ends = false;
};

#if KELMO_HAVE_APP
// The document's occurrences as the document editor's find bar filters
// them: the case test and one search type (begins, ends or whole word).
std::vector<FoundOccurrence> FindInDocumentFiltered(DocumentBase& document, const String& text, const FindOptions& o)
{
    // The engine's search runs first with the text alone; the case test and the search type are
    // then applied to its results, so a filter can drop matches but not add any. Without document
    // content or results the answer is an empty list, not an error.
    std::vector<FoundOccurrence> found;
    DocumentContent* content = document.GetDocumentContent();
    RefPtr<DocSearchResults> results = document.Search(&text);
    if (!content || !results)
        return found;
    DocumentSearchFilter::Options options;
    options.caseSensitive = o.caseSensitive;
    // The chain takes the first switch that is set. RunFind has already refused two of them
    // together, so the order does not decide anything. With --case alone the type stays kContains
    // and just the case test narrows the matches.
    options.type = o.begins ? DocumentSearchFilter::kBeginsWith
        : o.ends            ? DocumentSearchFilter::kEndsWith
        : o.wholeWord       ? DocumentSearchFilter::kWholeWord
                            : DocumentSearchFilter::kContains;
    const std::u16string searched(text.View());
    // Built once, before the loop, and asked for each match: it turns an offset in the whole
    // document into a paragraph and an offset inside that paragraph.
    TextPlaces places(*content);
    for (const Ref<DocSearchResult>& match :
        DocumentSearchFilter::ValidResults(document, *results, searched, options)) {
        uint32_t start = 0, end = 0;
        // start and end are offsets in the document, so the length is their difference and needs
        // no mapping. A match from 120 to 125 in a paragraph that begins at 100 is reported at
        // offset 20 with length 5.
        DocumentSearchFilter::MatchOffsets(document, *match, start, end);
        TextPlace place = places.At(start);
        found.push_back({ place.paragraph, place.offset, end - start });
    }
    return found;
}

// kelmo edit's "replace" with the find options: the matches the find bar
// takes, one engine edit each.
uint32_t ReplaceFiltered(
    DocumentBase& document, const std::u16string& from, const std::u16string& to, const ReplaceOptions& o)
{
    // The temporary String made from the search text lives until the end of this full expression,
    // which covers the Search call. No results means nothing was replaced, hence the 0 below.
    RefPtr<DocSearchResults> results = document.Search(String::Create(from).get());
    if (!results)
        return 0;
    DocumentSearchFilter::Options options;
    options.caseSensitive = o.caseSensitive;
    options.type = o.type;
    // The ranges are computed for the whole document before ReplaceRanges is called, so the filter
    // judges the text as it stood before the first replacement. The count it returns is passed on
    // to the caller.
    return DocumentSearchFilter::ReplaceRanges(
        document, DocumentSearchFilter::ValidRanges(document, *results, from, options), to);
}

// ReplaceFiltered assigns o.type straight to the filter's type with no mapping between the two
// enumerations. These asserts stop the build if one of these values is renumbered on one side
// alone.
static_assert(int(ReplaceOptions::kBeginsWith) == int(DocumentSearchFilter::kBeginsWith)
    && int(ReplaceOptions::kEndsWith) == int(DocumentSearchFilter::kEndsWith)
    && int(ReplaceOptions::kWholeWord) == int(DocumentSearchFilter::kWholeWord));
// The initializer is there for its side effect: during static initialization it stores
// ReplaceFiltered in the slot FilteredReplace() gives back, and the comma operator then yields
// true for the variable. In a build without the app this assignment is not compiled, so nothing
// here fills the slot.
[[maybe_unused]] const bool s_filteredReplace = (FilteredReplace() = &ReplaceFiltered, true);
#endif

// Walks the arguments once, left to right, so switches may stand before, between or after the
// positional ones. The number of positional arguments is not checked here, since it depends on
// --paragraphs-from, which may come last.
FindOptions ParseFindOptions(const std::vector<std::string>& args)
{
    FindOptions options;
    bool positionalOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" are shorter than two characters and count as
        // positional, so an empty TEXT can be passed. After "--" everything is positional: in "--
        // a.docx --json" the last argument is the text to find, not a switch.
        if (positionalOnly || arg.size() < 2 || arg[0] != '-') {
            options.password.files.push_back(arg);
        } else if (arg == "--") {
            positionalOnly = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--case") {
            options.caseSensitive = true;
        } else if (arg == "--word") {
            options.wholeWord = true;
        } else if (arg == "--begins") {
            options.begins = true;
        } else if (arg == "--ends") {
            options.ends = true;
        } else if (arg == "--backward") {
            options.backward = true;
        } else if (arg == "--password-file" || arg == "--paragraphs-from") {
            // The next argument is taken as the file name whatever it looks like, even if it
            // starts with a dash. Advancing i below keeps the loop from reading that name again as
            // a positional argument.
            if (i + 1 >= args.size())
                throw UsageError { arg + " needs a file" };
            (arg == "--password-file" ? options.password.passwordFile : options.paragraphsFrom) = args[++i];
        } else {
            throw UsageError { "unknown option " + arg };
        }
    }
    return options;
}

// The paragraphs of a UTF-8 text file, one a line (a carriage return before
// the line feed is dropped; a last line without one counts).
std::vector<Ref<String>> ReadParagraphLines(const std::string& path)
{
    // The whole file is decoded before it is split, so the offsets reported later count UTF-16
    // code units and not bytes. Invalid UTF-8 ends the command instead of giving shifted offsets.
    const Ref<Data> bytes = ReadWholeFile(path);
    std::u16string text;
    if (!Unicode::DecodeUTF8(std::string_view(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()), text))
        throw CommandError { path + ": not UTF-8 text" };
    std::vector<Ref<String>> paragraphs;
    size_t start = 0;
    // An empty file gives no paragraphs, and a final line feed does not add an empty one, because
    // start has then reached the end. Empty lines in between do become paragraphs, which keeps the
    // paragraph index equal to the zero-based line number.
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        // Computed before end is changed below. If no line feed is left, end is npos, and adding 1
        // would wrap to 0 and start the file over without end.
        const size_t next = end == std::u16string::npos ? text.size() : end + 1;
        if (end == std::u16string::npos)
            end = text.size();
        // For "a\r\nb" the first pass has end 2 and next 3; the carriage return at 1 moves end
        // back to 1, giving "a", and the second pass gives "b". Testing end > start first keeps an
        // empty first line from reading before the text.
        if (end > start && text[end - 1] == u'\r')
            --end;
        paragraphs.push_back(String::Create(std::u16string_view(text).substr(start, end - start)));
        start = next;
    }
    return paragraphs;
}

// ---- sheetsort: workbooks. Every occurrence in each sheet's displayed
// values, case-sensitive, one a line: sheet, cell, offset, length.
std::string FindInWorkbook(Workbook& workbook, const String& text, bool json)
{
    std::string out = json ? "{\"occurrences\": [" : "";
    // Declared outside the loop over the sheets because the results of all sheets form one JSON
    // array: the separator depends on whether anything was written before, not on the position
    // within a sheet.
    bool first = true;
    for (uint32_t s = 0; s < workbook.GetWorksheetCount(); ++s) {
        Worksheet* sheet = workbook.FindWorksheetByIndex(s);
        // A sheet without a name is printed with an empty name, so the line keeps its four fields.
        const std::string name = sheet->GetName_() ? sheet->GetName_()->UTF8() : std::string();
        Ref<SpreadsheetSearchResults> results = SpreadsheetSearch::Search(sheet, &text);
        for (uint32_t i = 0; i < results->GetResultCount(); ++i) {
            SpreadsheetSearchResult* result = results->GetSpreadsheetResultAt(i);
            const std::string cell
                = SpreadsheetBaseHelper::GetReferenceString(result->m_uiRow, result->m_uiCol)->UTF8();
            const std::string offset = std::to_string(result->m_uiOffset);
            const std::string length = std::to_string(result->m_uiLength);
            // The sheet name goes through JsonQuoted because it may hold characters that need
            // escaping; the cell reference is made of letters and digits and is put between plain
            // quotes.
            if (json) {
                out += std::string(first ? "" : ", ") + "{\"sheet\": " + JsonQuoted(name) + ", \"cell\": \"" + cell
                    + "\", \"offset\": " + offset + ", \"length\": " + length + "}";
            } else {
                out += name + "\t" + cell + "\t" + offset + "\t" + length + "\n";
            }
            first = false;
        }
    }
    // Closes the array even when nothing was found, so the JSON form is a complete object. The
    // plain form is then an empty string.
    if (json)
        out += "]}\n";
    return out;
}

// UTF-8 paragraphs as the search takes them.
std::vector<Ref<String>> ParagraphStrings(const std::vector<std::string>& lines)
{
    // The result has one entry for each input line. A line that cannot be converted becomes an
    // empty paragraph instead of being skipped, since leaving it out would lower the index
    // reported for the paragraphs after it.
    std::vector<Ref<String>> paragraphs;
    for (const std::string& line : lines) {
        RefPtr<String> paragraph = String::CreateFromUTF8(line);
        paragraphs.push_back(paragraph ? paragraph.releaseNonNull() : String::Create());
    }
    return paragraphs;
}

// Checks the arguments first, then picks the search by the kind of input. Sources that yield
// paragraph occurrences mostly fill one list printed at the end; a deck read without its model,
// plain text and workbooks print and return on their own. Errors are thrown as UsageError or
// CommandError, so a normal return means success, with or without matches.
int RunFind(const std::vector<std::string>& args)
{
    FindOptions options = ParseFindOptions(args);
    // Each flag counts as 0 or 1, so --begins with --word adds up to 2 and is refused before a
    // file is touched.
    if (int(options.begins) + int(options.ends) + int(options.wholeWord) > 1)
        throw UsageError { "--begins, --ends and --word are one search type: give one" };
    const std::vector<std::string>& positional = options.password.files;
    const size_t wanted = options.paragraphsFrom ? 1 : 2;
    if (positional.size() != wanted)
        throw UsageError { options.paragraphsFrom ? "TEXT is needed" : "FILE and TEXT are needed" };
    // TEXT is the last positional argument in both forms, with or without FILE. The count check
    // above guarantees that the list is not empty, which back() requires.
    RefPtr<String> text = String::CreateFromUTF8(positional.back());
    if (!text)
        throw UsageError { "TEXT is not UTF-8" };

    std::vector<FoundOccurrence> occurrences;
    if (options.paragraphsFrom) {
        occurrences = FindOccurrences(ReadParagraphLines(*options.paragraphsFrom), *text);
    } else {
        const std::string& path = positional.front();
        // A plain deck is searched in the text its parts give, as "text"
        // reads it, its model never built.
        std::vector<SlideText> slides;
        // On success the command is finished without OpenDocumentFile being called. On false the
        // same path goes through the general opening below, which can still turn out to hold a
        // presentation.
        if (DocumentService::ReadSlideTextsWhereTheyLie(path, slides)) {
            const std::string out = FormatOccurrences(
                FindOccurrences(ParagraphStrings(PresentationParagraphs(slides)), *text), options.json);
            // fwrite may only fill the stream's buffer, so a full disk can show up first in
            // fflush; both are checked to keep a cut-off output from ending with a success status.
            // An empty output passes, since 0 bytes written equals its size.
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
                throw CommandError { "cannot write the occurrences" };
            return kExitOK;
        }
        // Only read: a workbook row at a time.
        Ref<ServiceDocument> opened
            = OpenDocumentFile(path, options.password, DocumentDepth::Model, "find", false, true);
        // Has to come before the check of the other switches below: plain text is the one kind
        // that accepts --backward, and that check refuses it for whatever gets past this block.
        if (wp::Document* plain = PlainTextDocumentOf(*opened)) {
            if (options.begins || options.ends)
                throw UsageError { "--begins and --ends are word processing's" };
            const std::string out = FormatOccurrences(
                FindInPlainText(*plain, text->View(), !options.backward, options.caseSensitive, options.wholeWord),
                options.json);
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
                throw CommandError { "cannot write the occurrences" };
            return kExitOK;
        }
        // The plain-text case has returned by now, so these four switches make sense only for a
        // word-processing document; for a workbook or a presentation they are refused instead of
        // being silently ignored.
        const bool filtered = options.caseSensitive || options.wholeWord || options.begins || options.ends;
        if (options.backward || (filtered && !opened->GetWordDocument()))
            throw UsageError { "--backward is plain text's; --case, --word, --begins and --ends are word "
                               "processing's and plain text's" };
        // Prints here and returns because a workbook match is named by sheet and cell, which
        // FoundOccurrence cannot hold.
        if (Workbook* workbook = opened->GetWorkbook()) {
            const std::string found = FindInWorkbook(*workbook, *text, options.json);
            if (std::fwrite(found.data(), 1, found.size(), stdout) != found.size() || std::fflush(stdout) != 0)
                throw CommandError { "cannot write the occurrences" };
            NoteCutCellTexts(*workbook, "find", path);
            return kExitOK;
        }
        if (PresentationDocument* presentation = opened->GetPresentation()) {
            // ---- presentations: the paragraphs "text" lists, a table cell one each ----
            occurrences = FindOccurrences(ParagraphStrings(PresentationParagraphs(*presentation)), *text);
        } else {
            // ---- word processing: the document's own search ----
#if KELMO_HAVE_APP
            if (filtered)
                occurrences = FindInDocumentFiltered(RequireWordDocument(*opened, path), *text, options);
            else
#else
            if (filtered)
                throw CommandError { "--case, --word, --begins and --ends need the app's search filters" };
#endif
                // With the app this statement is the body of the else above, so a line put in
                // front of it would take its place there. Without the app it stands alone and is
                // reached only when no filter was asked for, as the branch above throws.
                occurrences = FindInDocument(RequireWordDocument(*opened, path), *text);
        }
    }

    const std::string out = FormatOccurrences(occurrences, options.json);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        throw CommandError { "cannot write the occurrences" };
    return kExitOK;
}

// Must stay above s_find: objects in one source file are initialized from top to bottom, and the
// registration takes this string's c_str(). The string is constant and lives as long as the
// program, so that pointer stays valid.
const std::string kFindDetails
    = std::string("Prints one occurrence a line: the paragraph's index in document order,\n"
                  "the offset in the paragraph and the length, tab-separated (UTF-16 code\n"
                  "units). TEXT is one term, found without regard to case (simple case\n"
                  "folding); occurrences do not overlap. An empty TEXT finds nothing.\n"
                  "  --json  one object {\"occurrences\": [{\"paragraph\": P, \"offset\": O,\n"
                  "          \"length\": L}, ...]}\n"
                  "  --      what follows is FILE and TEXT, even when it starts with -\n\n"
                  "Plain text (a file named *.txt) is searched through its model's search,\n"
                  "each search going on from the last match, from the start (paragraphs in\n"
                  "kelmo text order, a table's cells in place), printed as found; case is\n"
                  "ignored per code point unless --case. --word finds only matches whose\n"
                  "neighbours in the paragraph are no letters or marks; --backward searches\n"
                  "from the end towards the start, each match the last ending at or before\n"
                  "the previous one.\n\n"
                  "In a word-processing document --case keeps the matches whose text has the\n"
                  "case of TEXT, unit for unit; one search type may be given: --begins (the\n"
                  "match at the document's start or after a space), --ends (before a space),\n"
                  "--word (no ASCII letter or digit on either side; a match ending at the\n"
                  "last glyph before the final mark passes there). A paragraph mark, a tab\n"
                  "or a line break is no space for --begins and --ends.\n\n"
                  "A workbook (XLSX, or text read as CSV) prints one occurrence a line: the sheet's name, the\n"
                  "cell (A1), the offset in its displayed value and the length, tab-separated;\n"
                  "there TEXT is found case-sensitively, and --json gives objects {\"sheet\": S,\n"
                  "\"cell\": C, \"offset\": O, \"length\": L}.\n\n"
                  "A word-processing FILE is searched as the document's glyphs: deleted text and field\n"
                  "codes are not there, a picture or other object is one space, a paragraph\n"
                  "mark one space; offsets are glyphs. A presentation is searched in the\n"
                  "paragraphs \"text\" prints (a table cell counts as one paragraph). The\n"
                  "kind comes from the file's content, whatever its name. No DOC, XLS or\n"
                  "PPT reader is built yet: such a FILE gives a one-line error and status 1\n"
                  "(after its password is checked when it is protected).\n\n")
    + kPasswordHelp;

KelmoCommandRegistration s_find(
    { "find", "[--json] [--case] [--word|--begins|--ends] [--backward] [--password-file F] FILE TEXT",
        "where TEXT occurs in a document (paragraph, offset, length) or workbook", RunFind, kFindDetails.c_str() });

} // namespace

} // namespace kelmo::tool
