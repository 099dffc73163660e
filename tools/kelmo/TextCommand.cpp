// kelmo text FILE [--json]: the text of a document as a reader sees it.

#include "Command.h"
#include "DOCXTextViews.h"
#include "DocumentFiles.h"
#include "DocumentViews.h"
#include "PlainTextViews.h"
#include "ReviewViews.h"
#include "SheetFiles.h"
#include "SlideTextViews.h"
#include "TextSkips.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentService/DocumentTextSkips.h"
#include "Engine/DocumentService/PlainDOCText.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace kelmo::tool {

namespace {

// A plain deck's text straight from its slide and notes parts, its model
// never built; none when the parts hold something only the model places.
std::optional<std::string> DeckTextFromParts(
    DocumentService::PackageAtPath& lying, bool asJson, const std::string& path)
{
    std::vector<SlideText> slides;
    size_t embeddedObjects = 0;
    if (!DocumentService::ReadSlideTextsWhereTheyLie(lying, slides, &embeddedObjects))
        return std::nullopt;
    SkippedKinds skipped = SkippedInSlides(slides);
    if (embeddedObjects)
        skipped["embedded objects"] = embeddedObjects;
    SaySkipped(skipped, path);
    return asJson ? PresentationJsonText(slides) : PresentationPlainText(slides);
}

// Pieces gathered into blocks, each written to standard output when the
// next piece would not fit (a piece larger than a block is written
// alone), so the block never grows past its size.
class StdoutPieces final : public TextPieces {
public:
    StdoutPieces() { m_block.reserve(kBlockSize); }
    void Put(std::string_view piece) override
    {
        if (m_block.size() + piece.size() > kBlockSize)
            Flush();
        if (piece.size() >= kBlockSize)
            std::fwrite(piece.data(), 1, piece.size(), stdout);
        else
            m_block += piece;
    }
    void Flush()
    {
        std::fwrite(m_block.data(), 1, m_block.size(), stdout);
        m_block.clear();
    }

private:
    static constexpr size_t kBlockSize = 1 << 16;
    std::string m_block;
};

// A plain DOC file's text as it is read: every paragraph a line in plain
// text; in JSON the paragraphs outside tables, then the tables.
class DOCTextWriter final : public DOCPlainText::Sink {
public:
    DOCTextWriter(BodyParagraphWriter& writer, bool json) : m_writer(writer), m_json(json) { }
    void Line(std::u16string_view paragraph) override
    {
        if (!m_json)
            m_writer.Put(paragraph);
    }
    void BodyParagraph(std::u16string_view paragraph) override
    {
        if (m_json)
            m_writer.Put(paragraph);
    }
    void TableRead(const DOCPlainText::Table& table) override
    {
        DocumentBodyText::Table grid;
        grid.gridColumns = table.gridColumns;
        grid.rows.reserve(table.rows.size());
        for (const std::vector<DOCPlainText::Cell>& row : table.rows) {
            std::vector<DocumentBodyText::Cell>& cells = grid.rows.emplace_back();
            cells.reserve(row.size());
            for (const DOCPlainText::Cell& cell : row) {
                DocumentBodyText::Cell& made = cells.emplace_back();
                made.span = cell.span;
                made.mergedAbove = cell.mergedAbove;
                for (const std::u16string& paragraph : cell.paragraphs)
                    made.paragraphs.push_back(Unicode::EncodeUTF8(paragraph));
            }
        }
        m_writer.PutTable(grid);
    }
    bool WantsTables() const override { return m_json; }

private:
    BodyParagraphWriter& m_writer;
    const bool m_json;
};

// Checks only: a DOC file's text read through its model, the road the
// streamed text is compared with.
bool DOCModelTextForced()
{
    const char* road = std::getenv("KELMO_CHECK_DOC_MODEL_TEXT");
    return road && std::string_view(road) == "1";
}

// Checks only: a DOC file the streamed road leaves to the model fails
// instead, so that a check can tell which road a file takes.
bool DOCStreamedTextRequired()
{
    const char* road = std::getenv("KELMO_CHECK_DOC_STREAMED_TEXT");
    return road && std::string_view(road) == "1";
}

int RunText(const std::vector<std::string>& args)
{
    std::vector<std::string> rest = args;
    auto json = std::find(rest.begin(), rest.end(), "--json");
    bool asJson = json != rest.end();
    if (asJson)
        rest.erase(json);
    auto labels = std::find(rest.begin(), rest.end(), "--labels");
    bool withLabels = labels != rest.end();
    if (withLabels)
        rest.erase(labels);
    auto originalOption = std::find(rest.begin(), rest.end(), "--original");
    const bool original = originalOption != rest.end();
    if (original)
        rest.erase(originalOption);
    auto recalc = std::find(rest.begin(), rest.end(), "--recalc");
    const bool recalculate = recalc != rest.end();
    if (recalculate)
        rest.erase(recalc);
    PasswordOptions options = ParsePasswordOptions(rest);
    if (options.files.size() != 1)
        throw UsageError { "expected one FILE" };
    for (const std::string& file : options.files) {
        if (file.size() > 1 && file[0] == '-')
            throw UsageError { "unknown option '" + file + "'" };
    }
    const std::string& path = options.files[0];
    // The package's directory is read once for both text readers.
    DocumentService::PackageAtPath lying = DocumentService::ReadPackageDirectory(path);
    if (std::optional<std::string> deck = DeckTextFromParts(lying, asJson, path)) {
        std::fwrite(deck->data(), 1, deck->size(), stdout);
        return kExitOK;
    }
    // A plain word-processing body straight from its part, its model
    // never built beside the part's tree; any other body's model read from
    // the package already read.
    const DocumentService::OpenRequest request = DocumentOpenRequest(path, options, DocumentDepth::Model, false, true);
    RefPtr<ServiceDocument> readModel;
    if (DocumentBodyText body; (asJson || !withLabels) && !original
        && DocumentService::ReadBodyTextWhereItLies(lying, body, request, readModel)) {
        StdoutPieces pieces;
        if (asJson)
            PutBodyTextJson(body, pieces);
        else
            PutBodyPlainText(body, pieces);
        pieces.Flush();
        return kExitOK;
    }
    // A plain DOC file's paragraphs straight from its streams, written as
    // they are read; any other DOC file's model is read below.
    if ((asJson || !withLabels) && !original && !readModel && !DOCModelTextForced()) {
        StdoutPieces pieces;
        BodyParagraphWriter writer(pieces, asJson);
        DOCTextWriter sink(writer, asJson);
        const DOCPlainText::Outcome outcome = ReadPlainDOCTextWhereItLies(path, sink);
        if (outcome == DOCPlainText::Outcome::Read)
            writer.Finish();
        pieces.Flush();
        if (outcome == DOCPlainText::Outcome::Read)
            return kExitOK;
        if (outcome == DOCPlainText::Outcome::Failed)
            throw CommandError { path + ": the file's text could not be read to its end" };
        if (DOCStreamedTextRequired())
            throw CommandError { path + ": not read straight from its streams" };
    }
    Ref<ServiceDocument> opened = readModel
        ? TakeOpenedDocument(readModel.releaseNonNull(), path, "text")
        : OpenDocumentFile(path, options, DocumentDepth::Model, "text", false, true);
    if (Workbook* workbook = opened->GetWorkbook()) {
        // A formula cell shows the result its file stores (text stores none).
        workbook->SetShowStoredResults(
            (opened->GetPackage() || opened->GetFormat() == OfficeFileKind::XLS) && !recalculate);
        if (asJson)
            PrintSheetJson(*workbook, stdout);
        else
            PrintSheetText(*workbook, stdout);
        NoteCutCellTexts(*workbook, "text", path);
        SkippedKinds skipped = SkippedInWorkbook(*workbook, opened->GetPackage());
        AddSkipped(skipped, SkippedInFile(*opened));
        SaySkipped(skipped, path);
        return kExitOK;
    }
    if (wp::Document* plain = PlainTextDocumentOf(*opened)) {
        std::string out = asJson ? PlainTextJson(*plain) : PlainTextLines(*plain);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return kExitOK;
    }
    if (PresentationDocument* presentation = opened->GetPresentation()) {
        const std::vector<SlideText> slides = PresentationSlideTexts(*presentation);
        SkippedKinds skipped = SkippedInSlides(slides);
        if (OpenXMLDocument* package = opened->GetPackage())
            AddSkipped(skipped, SkippedInDeckPackage(*package));
        else if (const size_t comments = DocumentTextSkips::CommentsInPPTDeck(*presentation))
            skipped["comments"] += comments;
        AddSkipped(skipped, SkippedInFile(*opened));
        SaySkipped(skipped, path);
        std::string out = asJson ? PresentationJsonText(slides) : PresentationPlainText(slides);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return kExitOK;
    }
    // What the reader left out is said, one line for each kind.
    if (OpenXMLDocument* package = opened->GetPackage()) {
        for (const std::string& leftOut : package->GetLeftOut())
            std::fprintf(stderr, "kelmo text: %s: %s\n", path.c_str(), leftOut.c_str());
    }
    Ref<DocumentBase> document(RequireWordDocument(*opened, path));
    // The text as it was before the tracked changes.
    if (original) {
        if (auto* file = dynamic_cast<Document1*>(document.get()))
            document = file->GetOriginalDocument();
    }
    DocumentContent* content = document->GetDocumentContent();
    if (!content)
        throw CommandError { options.files[0] + ": the document has no content" };
    // What the text leaves out is said, one line a kind.
    SkippedKinds skipped = SkippedInWordText(dynamic_cast<Document1*>(document.get()), *content, asJson);
    if (OpenXMLDocument* package = opened->GetPackage())
        AddSkipped(skipped, SkippedInWordPackage(*package));
    AddSkipped(skipped, SkippedInFile(*opened));
    SaySkipped(skipped, path);
    // A package's tables, and a DOC file's, are laid out on their grid.
    bool docx
        = opened->GetPackage() != nullptr || (opened->GetWordDocument() && opened->GetWordDocument()->m_pDOCDocument);
    if (asJson && docx) {
        // Written as it is made: a large document's text is never held
        // whole beside its model. The review objects close the object.
        auto* file = dynamic_cast<Document1*>(document.get());
        const std::string closing = (file ? ReviewJsonFields(*file) : std::string()) + "}\n";
        StdoutPieces pieces;
        PutDOCXJsonText(*content, closing, pieces);
        pieces.Flush();
        return kExitOK;
    }
    if (!asJson && !withLabels) {
        // Written as it is made, as the JSON of a package is.
        StdoutPieces pieces;
        PutPlainText(*content, pieces);
        pieces.Flush();
        return kExitOK;
    }
    std::string out = asJson ? JsonText(*content) : LabelledPlainText(*content);
    // The review objects close the JSON object.
    if (auto* file = dynamic_cast<Document1*>(document.get()); asJson && file && out.size() >= 2) {
        out.resize(out.size() - 2);
        out += ReviewJsonFields(*file) + "}\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOK;
}

const KelmoCommandRegistration s_textCommand({
    "text",
    "[--json] [--labels] [--original] [--recalc] [--password-file F] FILE",
    "print a document's paragraphs, or a workbook's displayed values",
    RunText,
    "Options:\n"
    "  --json   {\"paragraphs\": [...], \"tables\": [[[...]]], \"text_boxes\": [...]}: the\n"
    "           paragraphs outside tables, each top-level table's rows of cell texts (a DOCX\n"
    "           or DOC table laid out on its grid: a spanned or merged cell repeated), and\n"
    "           each text box as {\"paragraph\": N} (the index in \"paragraphs\" of the\n"
    "           paragraph anchoring it) or {\"table\": N}, with its \"paragraphs\"\n"
    "  --labels each list paragraph starts with its bullet or number and a space\n"
    "  --original the text before its tracked changes (insertions left out, deletions\n"
    "           shown)\n"
    "  With --json a document also gives \"tracked_changes\" ({\"type\": insert or\n"
    "           delete, \"author\", \"text\"}) and \"comments\" ({\"author\", \"initials\",\n"
    "           \"date\", \"text\", \"anchor_text\"}), as \"kelmo dump FILE tree\" lists them\n"
    "\n"
    "A document prints a text box's paragraphs after the line of the paragraph\n"
    "that anchors it (boxes in boxes 8 levels deep).\n"
    "What the text leaves out is said on stderr, one line a kind with its count\n"
    "(\"kelmo text: FILE: skipped 2 footnotes\"), the exit status kept: a document's\n"
    "footnotes, endnotes, headers and footers that show text, comments (without\n"
    "--json), equations, charts and diagrams; a deck's charts, diagrams and\n"
    "comments; a workbook's charts (an XLS file's chart substreams too), diagrams,\n"
    "shapes with text and cell comments (an XLS file's notes).\n"
    "\n"
    "A workbook (XLSX, or text read as CSV) prints \"# sheet NAME\" and then one line\n"
    "per row up to the last row showing a value: its displayed values separated by\n"
    "tabs up to the row's last one showing (\\t \\n \\r \\\\ escaped); with --json\n"
    "{\"sheets\": [{\"name\": ..., \"rows\": [[...]]}]}, the same rows and values, and\n"
    "\"cells\": each non-empty cell's reference, kind (number, text, logical, error)\n"
    "and value (numbers shortest round-trip, dates as serials, error codes). A cell\n"
    "holds 32,767 characters: a file's longer text is cut to them, with a line on\n"
    "stderr.\n"
    "A formula cell of an XLSX or XLS file shows the result stored in the file; one\n"
    "without a stored result, and every formula with --recalc, is computed.\n"
    "\n"
    "A presentation (PPTX) prints \"# slide N\" (\" hidden\" added for a hidden slide), then\n"
    "one paragraph a line of its shapes (groups in place; a table's rows as\n"
    "tab-separated cells), then \"# notes\" and its notes; with --json\n"
    "{\"slides\": [{\"hidden\": ..., \"shapes\": [{\"paragraphs\": [...]} or\n"
    "{\"table\": [[...]]}], \"notes\": [...]}]}.\n"
    "\n"
    "Plain text (a file named *.txt) prints one paragraph a line; with --json\n"
    "{\"encoding\": utf-8, utf-8-bom, utf-16le, utf-16be, utf-16le-unmarked or\n"
    "8-bit, \"line_end\": the first one (crlf, lf, cr, lfcr, none),\n"
    "\"final_line_end\": whether the text ends with one, \"paragraphs\", \"tables\"}.\n"
    "\n"
    "The file's kind comes from its content, whatever its name. The password\n"
    "is taken as decrypt takes it (--password-file, KELMO_PASSWORD, prompt).\n"
    "Exit: 0 ok, 1 failure, 2 usage.\n",
});

} // namespace

} // namespace kelmo::tool
