/*
 * Turns a document's paragraphs and tables into JSON or plain text, either from the object tree or
 * from a DocumentBodyText read beforehand. Both sources meet in GridJson, which lays rows of cells
 * over the table's grid, so the two paths share one table format. BodyParagraphWriter is the
 * streamed form: Put for a paragraph and PutTable for a table, in any mix, then Finish once to
 * close the JSON object. In plain text a break inside a paragraph becomes U+2028, which leaves the
 * newline to mark where a paragraph ends.
 */
#include "DOCXTextViews.h"

#include "OutputQuoting.h"
#include "ReviewViews.h"

#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Platform/Foundation/Unicode.h"

#include <vector>

namespace kelmo::tool {

namespace {

// The texts of a cell's own paragraphs.
std::vector<std::string> CellParagraphs(BaseChildObject1& cell)
{
    std::vector<std::string> paragraphs;
    for (uint32_t p = 0; p < cell.GetObjectCount(); ++p) {
        BaseChildObject1* paragraph = cell.GetObjectEx(p);
        // Tables nested in the cell are passed over here, so their text is not part of the cell's.
        if (paragraph && paragraph->IsParagraph())
            paragraphs.push_back(ParagraphText(*paragraph));
    }
    return paragraphs;
}

// A cell's paragraphs as one text, a line each.
std::string CellJoined(const DocumentBodyText::Cell& cell)
{
    std::string text;
    for (size_t p = 0; p < cell.paragraphs.size(); ++p) {
        if (p)
            text += "\n";
        text += cell.paragraphs[p];
    }
    return text;
}

// The cells of the whole table in grid order, then cut into rows of the
// grid's width, one row per table row.
std::string GridJson(size_t columns, const std::vector<std::vector<DocumentBodyText::Cell>>& rows)
{
    std::vector<std::string> cells;
    for (const std::vector<DocumentBodyText::Cell>& row : rows) {
        for (const DocumentBodyText::Cell& cell : row) {
            // A span of 0 counts as 1, so that each cell fills at least one grid column.
            uint32_t span = cell.span ? cell.span : 1;
            for (uint32_t s = 0; s < span; ++s) {
                // The list is flat, so when rows fill the grid the cell above is exactly one grid
                // width back: with 3 columns, entry 4 copies entry 1. The test runs for each
                // spanned column, so a wide continued cell copies the entries above it one by one.
                // In the first row there is nothing to copy and the cell shows its own text.
                if (cell.mergedAbove && columns && cells.size() >= columns)
                    cells.push_back(cells[cells.size() - columns]);
                else if (s > 0)
                    cells.push_back(cells.back());
                else
                    cells.push_back(CellJoined(cell));
            }
        }
    }
    std::string out = "[";
    for (size_t r = 0; r < rows.size(); ++r) {
        out += r ? ", [" : "[";
        for (size_t c = 0; c < columns; ++c) {
            size_t at = r * columns + c;
            // The last row can run out of cells before the grid's width; it is then written
            // shorter, not padded.
            if (at >= cells.size())
                break;
            out += (c ? ", " : "") + JsonQuoted(cells[at]);
        }
        out += "]";
    }
    return out + "]";
}

std::string TableJson(Table1& table)
{
    // Anything in the table that is not a row still takes a row of its own.
    std::vector<std::vector<DocumentBodyText::Cell>> rows(table.GetObjectCount());
    for (uint32_t r = 0; r < table.GetObjectCount(); ++r) {
        auto* row = dynamic_cast<TableRow1*>(table.GetObjectEx(r));
        for (uint32_t c = 0; row && c < row->GetObjectCount(); ++c) {
            if (auto* cell = dynamic_cast<TableCell1*>(row->GetObjectEx(c)))
                rows[r].push_back({ cell->GetColSpan(), cell->GetMergedWithCellAbove(), CellParagraphs(*cell) });
        }
    }
    return GridJson(table.GetGridEntryCount(), rows);
}

} // namespace

void PutDOCXJsonText(BaseChildObject1& content, std::string_view closing, TextPieces& pieces)
{
    // The paragraphs part is JsonText's; the tables are laid out anew.
    std::string boxes;
    // Must come first: it writes the paragraphs part and gathers the text boxes, which are held
    // back in boxes until the tables are out.
    PutJsonParagraphs(content, pieces, boxes);
    pieces.Put(", \"tables\": [");
    std::vector<BaseChildObject1*> work { &content };
    bool first = true;
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsTable()) {
            if (!first)
                pieces.Put(", ");
            pieces.Put(TableJson(static_cast<Table1&>(*node)));
            first = false;
            // A table is written whole and not entered, so a table nested in one of its cells gets
            // no entry of its own.
            continue;
        }
        if (node->IsParagraph())
            continue;
        // Children are pushed last to first, because the stack gives back the latest one: the
        // first child is then visited next and the tables come out in document order.
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    pieces.Put("], \"text_boxes\": [" + boxes + "]");
    pieces.Put(closing);
}

void PutBodyTextJson(const DocumentBodyText& body, TextPieces& pieces)
{
    pieces.Put("{\"paragraphs\": [");
    for (size_t i = 0; i < body.paragraphs.size(); ++i) {
        if (i)
            pieces.Put(", ");
        pieces.Put(JsonQuoted(body.paragraphs[i]));
    }
    pieces.Put("], \"tables\": [");
    for (size_t t = 0; t < body.tables.size(); ++t) {
        if (t)
            pieces.Put(", ");
        pieces.Put(GridJson(body.tables[t].gridColumns, body.tables[t].rows));
    }
    // No text boxes nor review objects: the body holds none.
    pieces.Put("], \"text_boxes\": []" + ReviewJsonFieldsOf({}, {}) + "}\n");
}

void PutBodyPlainText(const DocumentBodyText& body, TextPieces& pieces)
{
    // As PlainText: a line per paragraph, a cell's in place.
    auto line = [&pieces](std::string text) {
        // The search resumes at the replaced place; the three bytes put there hold no newline, so
        // the loop moves on and ends.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, "\xE2\x80\xA8");
        pieces.Put(text + "\n");
    };
    size_t paragraph = 0;
    size_t table = 0;
    // blocks gives only the order of paragraphs and tables; two counters find the matching entry
    // in each list. The flags false, true, false take paragraph 0, table 0, paragraph 1. A flag
    // with no entry left is skipped.
    for (bool isTable : body.blocks) {
        if (!isTable) {
            if (paragraph < body.paragraphs.size())
                line(body.paragraphs[paragraph++]);
            continue;
        }
        if (table >= body.tables.size())
            continue;
        for (const std::vector<DocumentBodyText::Cell>& row : body.tables[table++].rows) {
            for (const DocumentBodyText::Cell& cell : row) {
                for (const std::string& text : cell.paragraphs)
                    line(text);
            }
        }
    }
}

void BodyParagraphWriter::Put(std::u16string_view paragraph)
{
    m_line = Unicode::EncodeUTF8(paragraph);
    if (m_json) {
        // The first paragraph also opens the object, so m_count must be raised after the write,
        // not before.
        m_pieces.Put(m_count ? ", " : "{\"paragraphs\": [");
        m_pieces.Put(JsonQuoted(m_line));
    } else {
        // As PlainText: the paragraph's breaks as U+2028.
        for (size_t at = m_line.find('\n'); at != std::string::npos; at = m_line.find('\n', at))
            m_line.replace(at, 1, "\xE2\x80\xA8");
        m_line.push_back('\n');
        m_pieces.Put(m_line);
    }
    ++m_count;
}

void BodyParagraphWriter::PutTable(const DocumentBodyText::Table& table)
{
    // Tables are kept as finished JSON until Finish, since the paragraphs array is still open
    // while they arrive.
    if (!m_tables.empty())
        m_tables += ", ";
    m_tables += GridJson(table.gridColumns, table.rows);
}

void BodyParagraphWriter::Finish()
{
    if (!m_json)
        return;
    // With no paragraph put, the object was not opened yet; opening it here still gives valid JSON
    // with an empty array.
    if (!m_count)
        m_pieces.Put("{\"paragraphs\": [");
    m_pieces.Put("], \"tables\": [");
    m_pieces.Put(m_tables);
    m_pieces.Put("], \"text_boxes\": []" + ReviewJsonFieldsOf({}, {}) + "}\n");
}

std::string LabelledPlainText(BaseChildObject1& content)
{
    std::string out;
    // One numbering object serves the whole walk, which goes through the paragraphs in text order;
    // do not make a new one for each paragraph.
    ParagraphListNumbering pass;
    for (BaseChildObject1* node : ParagraphsInTextOrder(content)) {
        auto& paragraph = static_cast<Paragraph1&>(*node);
        std::string line = ParagraphText(paragraph);
        for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
            line.replace(at, 1, "\xE2\x80\xA8");
        // A negative level means the paragraph is in no list. A label "2." before the text "Pears"
        // gives "2. Pears"; an empty label adds no space either.
        if (ParagraphListNumbering::GetListIndentLevel(paragraph) >= 0) {
            RefPtr<String> label = pass.GetListBulletOrNumberText(paragraph);
            if (label && !label->IsEmpty())
                line = label->UTF8() + " " + line;
        }
        out += line + "\n";
        // A paragraph's text boxes follow right after its own line, and their lines get no list
        // labels.
        for (BaseChildObject1* box : TextBoxContents(paragraph)) {
            for (std::string& boxLine : TextBoxLines(*box)) {
                for (size_t at = boxLine.find('\n'); at != std::string::npos; at = boxLine.find('\n', at))
                    boxLine.replace(at, 1, "\xE2\x80\xA8");
                out += boxLine + "\n";
            }
        }
    }
    return out;
}

} // namespace kelmo::tool
