/*
 * Walks the main part's element tree once and copies out the text of paragraphs and table cells,
 * giving up with false at the first thing it cannot stand for. Read checks the package and hands
 * the root to ReadBody, which sends blocks to ReadParagraph and ReadTable; ReadTable goes on
 * through ReadCell and back to ReadParagraph. They share one namespace scope, so ReadParagraph,
 * ReadRun and ReadTable leave what they entered even when they refuse. A refusal ends the whole
 * read and may leave the output half filled.
 */
#include "Engine/DOCXReaderWriter/DOCXBodyTextReader.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCXReaderWriter/DOCXPropertyReader.h"
#include "Engine/Document/Tables/TableLimits.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

namespace {

using Props = DOCXPropertyReader;
constexpr std::u16string_view kBodyTextW = OpenXMLNamespaces::kWordprocessingML;
constexpr std::u16string_view kBodyTextMC = OpenXMLNamespaces::kMarkupCompatibility;

// Grid columns and cells per row past which the model's own caps could
// shape a table differently; such tables are left to it.
constexpr uint32_t kMostBodyTextColumns = 64;

// Whether a property element holds a revision, a property change, a
// section or a note of anything else the text reader does not stand for.
bool HoldsMarks(const XMLTag& properties)
{
    // Names are compared without their prefix. Elements that hold former formatting, such as
    // rPrChange or tblPrChange, need no entry here, as the ends_with test below catches them.
    static constexpr std::u16string_view kMarks[] = { u"ins", u"del", u"moveFrom", u"moveTo", u"cellIns", u"cellDel",
        u"cellMerge", u"sectPr", u"headerReference", u"footerReference" };
    // An explicit stack instead of recursion, so that deep nesting costs heap and not call stack.
    // The given element itself is not tested, just what lies under it.
    std::vector<const XMLTag*> work { &properties };
    while (!work.empty()) {
        const XMLTag* tag = work.back();
        work.pop_back();
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
            const XMLTag* child = tag->GetSubTag(i);
            std::u16string_view name = XMLNamespaceScope::LocalName(child->NameView());
            if (name.ends_with(u"Change") || std::find(std::begin(kMarks), std::end(kMarks), name) != std::end(kMarks))
                return true;
            work.push_back(child);
        }
    }
    return false;
}

class BodyTextReader {
public:
    explicit BodyTextReader(DocumentBodyText& out) : m_out(out) { }

    bool ReadBody(XMLTag& root);

private:
    bool ReadParagraph(XMLTag& p, std::string& text);
    bool ReadRun(XMLTag& r, std::u16string& text);
    bool ReadTable(XMLTag& tbl, DocumentBodyText::Table& table);
    bool ReadCell(XMLTag& tc, DocumentBodyText::Cell& cell);
    // Blocks the model reads otherwise than as paragraphs and tables.
    bool IsOtherBlock(const XMLTag& child) const
    {
        return DOCXNameIsW(m_scope, child, u"sdt") || DOCXNameIsW(m_scope, child, u"customXml")
            || DOCXNameIsW(m_scope, child, u"commentRangeStart") || DOCXNameIsW(m_scope, child, u"altChunk")
            || DOCXNameIs(m_scope, child, kBodyTextMC, u"AlternateContent");
    }

    DocumentBodyText& m_out;
    XMLNamespaceScope m_scope;
};

bool BodyTextReader::ReadBody(XMLTag& root)
{
    // Entered before the name test, since the root's own namespace declarations are needed to
    // resolve its prefix.
    m_scope.Enter(root);
    if (!DOCXNameIsW(m_scope, root, u"document"))
        return false;
    XMLTag* body = m_scope.FindSubTag(root, kBodyTextW, u"body");
    if (!body)
        return false;
    m_scope.Enter(*body);
    bool anyBlock = false;
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        XMLTag& child = *body->GetSubTag(i);
        if (DOCXNameIsW(m_scope, child, u"p")) {
            std::string text;
            if (!ReadParagraph(child, text))
                return false;
            m_out.paragraphs.push_back(std::move(text));
            // The two kinds of block are kept in separate lists, and blocks holds how they
            // alternate: paragraph, table, paragraph gives false, true, false.
            m_out.blocks.push_back(false);
            anyBlock = true;
        } else if (DOCXNameIsW(m_scope, child, u"tbl")) {
            DocumentBodyText::Table table;
            if (!ReadTable(child, table))
                return false;
            m_out.tables.push_back(std::move(table));
            m_out.blocks.push_back(true);
            anyBlock = true;
        } else if (DOCXNameIsW(m_scope, child, u"sectPr")) {
            // Section properties show no text and do not count as a block, so a body of nothing
            // but w:sectPr still gets the empty paragraph below. A header reference or a tracked
            // change in them is a refusal.
            if (HoldsMarks(child))
                return false;
        } else if (IsOtherBlock(child)) {
            return false;
        }
    }
    // An empty body reads as one empty paragraph.
    if (!anyBlock) {
        m_out.paragraphs.emplace_back();
        m_out.blocks.push_back(false);
    }
    return true;
}

bool BodyTextReader::ReadParagraph(XMLTag& p, std::string& text)
{
    std::u16string units;
    m_scope.Enter(p);
    bool plain = true;
    // plain sits in the loop condition in place of an early return, so that the Leave below runs
    // on a refusal too. ReadRun and ReadTable work the same way.
    for (uint32_t i = 0; plain && i < p.GetSubTagCount(); ++i) {
        XMLTag& child = *p.GetSubTag(i);
        if (DOCXNameIsW(m_scope, child, u"r"))
            plain = ReadRun(child, units);
        else if (DOCXNameIsW(m_scope, child, u"pPr"))
            plain = !HoldsMarks(child);
        else
            plain = DOCXNameIsW(m_scope, child, u"bookmarkStart") || DOCXNameIsW(m_scope, child, u"bookmarkEnd")
                || DOCXNameIsW(m_scope, child, u"proofErr");
    }
    m_scope.Leave();
    if (!plain)
        return false;
    // As the paragraph text of the model shows its runs.
    for (char16_t& unit : units) {
        if (unit == 11 || unit == 13)
            unit = u'\n';
    }
    text = String::Create(units)->UTF8();
    return true;
}

bool BodyTextReader::ReadRun(XMLTag& r, std::u16string& text)
{
    m_scope.Enter(r);
    bool plain = true;
    for (uint32_t i = 0; plain && i < r.GetSubTagCount(); ++i) {
        XMLTag& item = *r.GetSubTag(i);
        if (DOCXNameIsW(m_scope, item, u"t"))
            text += DOCXParagraphWalker::GetCountedText(item)->View();
        else if (DOCXNameIsW(m_scope, item, u"tab"))
            text += u'\t';
        else if (DOCXNameIsW(m_scope, item, u"rPr"))
            plain = !HoldsMarks(item);
        else
            plain = DOCXNameIsW(m_scope, item, u"lastRenderedPageBreak");
    }
    m_scope.Leave();
    return plain;
}

bool BodyTextReader::ReadTable(XMLTag& tbl, DocumentBodyText::Table& table)
{
    m_scope.Enter(tbl);
    bool plain = true;
    // The grid is counted first because the rows are judged against it, and because vertical
    // merges are ignored without one. More than 64 grid columns refuse the table.
    XMLTag* grid = m_scope.FindSubTag(tbl, kBodyTextW, u"tblGrid");
    uint32_t gridColumns = 0;
    if (grid) {
        m_scope.Enter(*grid);
        for (uint32_t i = 0; i < grid->GetSubTagCount(); ++i)
            gridColumns += DOCXNameIsW(m_scope, *grid->GetSubTag(i), u"gridCol") ? 1 : 0;
        m_scope.Leave();
        plain = gridColumns <= kMostBodyTextColumns && !HoldsMarks(*grid);
    }
    if (XMLTag* tblPr = m_scope.FindSubTag(tbl, kBodyTextW, u"tblPr"); tblPr && HoldsMarks(*tblPr))
        plain = false;
    // Columns taken by the widest row: the grid columns it skips plus the spans of its cells. With
    // three gridCol elements, a row of spans 1 and 2 gives 3 and the grid stands; if some row
    // reaches 4, gridColumns is reported as 0, which is not a refusal.
    uint64_t widestRow = 0;
    for (uint32_t i = 0; plain && i < tbl.GetSubTagCount(); ++i) {
        XMLTag& tr = *tbl.GetSubTag(i);
        // Rows inside a content control are the model's to read.
        if (IsOtherBlock(tr))
            plain = false;
        if (!DOCXNameIsW(m_scope, tr, u"tr"))
            continue;
        std::vector<DocumentBodyText::Cell>& row = table.rows.emplace_back();
        m_scope.Enter(tr);
        uint64_t rowColumns = 0;
        if (XMLTag* trPr = m_scope.FindSubTag(tr, kBodyTextW, u"trPr")) {
            plain = !HoldsMarks(*trPr);
            rowColumns = Props::SkippedGridColumns(m_scope, *trPr);
        }
        for (uint32_t j = 0; plain && j < tr.GetSubTagCount(); ++j) {
            XMLTag& tc = *tr.GetSubTag(j);
            if (DOCXNameIsW(m_scope, tc, u"tblPrEx"))
                plain = !HoldsMarks(tc);
            else if (IsOtherBlock(tc))
                plain = false;
            if (!DOCXNameIsW(m_scope, tc, u"tc"))
                continue;
            // This reference and row point into vectors, and hold because nothing is appended to
            // the same vector until the cell, or the row, is finished.
            DocumentBodyText::Cell& cell = row.emplace_back();
            m_scope.Enter(tc);
            if (XMLTag* tcPr = m_scope.FindSubTag(tc, kBodyTextW, u"tcPr")) {
                plain = !HoldsMarks(*tcPr);
                m_scope.Enter(*tcPr);
                int64_t span = 1;
                // A gridSpan that is missing, unreadable or below 2 leaves the span as
                // constructed. Larger ones stop at 64, so 100 counts as 64 in rowColumns too.
                if (XMLTag* gridSpan = m_scope.FindSubTag(*tcPr, kBodyTextW, u"gridSpan");
                    gridSpan && Props::GetNumber(m_scope, *gridSpan, u"val", &span) && span > 1)
                    cell.span = static_cast<uint32_t>(std::min<int64_t>(span, 64));
                // Merges count only beside a grid.
                if (grid) {
                    if (XMLTag* vMerge = m_scope.FindSubTag(*tcPr, kBodyTextW, u"vMerge")) {
                        // A vMerge without a value continues the cell above; restart begins a
                        // merge of its own.
                        RefPtr<String> value = Props::GetAttribute(m_scope, *vMerge, u"val");
                        cell.mergedAbove = !value || value->View() != u"restart";
                    }
                }
                m_scope.Leave();
            }
            rowColumns += cell.span;
            // plain is tested first, so that marks found in tcPr are not covered up by a cell that
            // reads well. ReadCell enters nothing itself and relies on the cell being entered
            // here.
            plain = plain && ReadCell(tc, cell);
            m_scope.Leave();
        }
        plain = plain && row.size() <= kMostBodyTextColumns;
        widestRow = std::max(widestRow, rowColumns);
        m_scope.Leave();
    }
    m_scope.Leave();
    // A grid that disagrees with the rows is not the table's.
    table.gridColumns = grid && gridColumns == widestRow ? std::min(gridColumns, TableLimits::kMaxGridColumns) : 0;
    return plain;
}

bool BodyTextReader::ReadCell(XMLTag& tc, DocumentBodyText::Cell& cell)
{
    // A nested table refuses the whole document, not just this cell. Children with other names are
    // passed over, among them tcPr, which ReadTable has looked at already.
    for (uint32_t i = 0; i < tc.GetSubTagCount(); ++i) {
        XMLTag& child = *tc.GetSubTag(i);
        if (DOCXNameIsW(m_scope, child, u"p")) {
            std::string text;
            if (!ReadParagraph(child, text))
                return false;
            cell.paragraphs.push_back(std::move(text));
        } else if (DOCXNameIsW(m_scope, child, u"tbl") || IsOtherBlock(child)) {
            return false;
        }
    }
    // A cell without a paragraph reads as one empty paragraph.
    if (cell.paragraphs.empty())
        cell.paragraphs.emplace_back();
    return true;
}

} // namespace

bool DOCXBodyTextReader::Read(DOCXDocument& package, DocumentBodyText& out)
{
    // A package without a main tree or a root element is refused before anything is written to
    // out.
    XMLDocument* tree = package.GetMainPartXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return false;
    // The model reads the styles too: a part it could not read fails here.
    package.GetStylesXMLDocument();
    if (!package.GetPartFailure().empty())
        return false;
    BodyTextReader reader(out);
    return reader.ReadBody(*root);
}

} // namespace kelmo
