/*
 * Writes a laid-out document as text: its pages, columns, frames, lines and glyph runs, and also
 * hit tests at given points and misspelled words. The layout comes from a DocumentInfo, asked for
 * one page at a time; DumpPage prints a page and goes down through DumpColumn and DumpFrame, which
 * call each other for table cells. A Places object, built from one story's paragraphs, turns glyph
 * offsets into paragraph and offset pairs, so it must belong to the story whose offsets it is
 * given. Page measures kept in inches are multiplied by 72, and frame rectangles are printed as
 * they stand.
 */
#include "DocumentLayoutView.h"

#include "DocumentViews.h"
#include "OutputQuoting.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Section1.h"

#include "Platform/Foundation/Number.h"
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <unordered_map>

namespace kelmo::tool {

namespace {

// Indexed by slot number, so the order must follow Section1's slot constants. A name too many does
// not compile, but a name too few would leave a null pointer at the end.
const char* const kSlotNames[Section1::kSlotCount]
    = { "even-header", "default-header", "even-footer", "default-footer", "first-header", "first-footer" };

// Points to two decimals, trailing zeros dropped.
std::string Points(double value)
{
    // Infinities are also written as "nan", so the output has one word for a number that cannot be
    // shown.
    if (!std::isfinite(value))
        return "nan";
    const double rounded = std::round(value * 100) / 100;
    char buffer[64];
    // A tiny negative such as -0.001 rounds to minus zero; comparing it with 0 swaps in plain
    // zero, so the text is "0" and not "-0".
    auto [end, error]
        = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 2);
    // Fixed notation writes out every digit, so a huge value such as 1e70 does not fit the buffer
    // and is shown as "0".
    if (error != std::errc())
        return "0";
    std::string text(buffer, end);
    // 12.50 becomes "12.5", and 12.00 becomes "12." and then "12". The decimal point stops the
    // loop, so the zeros of 100.00 before it are kept.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string Rect(const GraphicsRect& r)
{
    return Points(r.x) + " " + Points(r.y) + " " + Points(r.width) + " " + Points(r.height);
}

// A rectangle in inches, in points.
std::string Inches(const GraphicsRect& r)
{
    return Points(r.x * 72) + " " + Points(r.y * 72) + " " + Points(r.width * 72) + " " + Points(r.height * 72);
}

// P:OFF places of one story.
class Places {
public:
    // The starts are copied once; if the story is edited afterwards, a new Places is needed.
    Places(BaseChildObject1& story, std::string prefix) : m_prefix(std::move(prefix))
    {
        for (BaseChildObject1* paragraph : ParagraphsInTextOrder(story))
            m_starts.push_back({ paragraph->GetGlyphOffset(), paragraph->GetGlyphLength() });
    }
    // With paragraphs starting at 0, 10 and 25, offset 12 first finds the entry 25, steps back to
    // 10 and gives "1:2". Paragraph ends are not looked at, so offset 40 gives "2:15" even when
    // the last paragraph is shorter.
    std::string At(uint32_t offset) const
    {
        // The last paragraph starting at or before the offset.
        auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset,
            [](uint32_t value, const std::pair<uint32_t, uint32_t>& p) { return value < p.first; });
        // Nothing starts at or before the offset, or the story has no paragraphs; the offset is
        // then given whole against paragraph 0, and stepping back would leave the list.
        if (it == m_starts.begin())
            return m_prefix + "0:" + std::to_string(offset);
        --it;
        return m_prefix + std::to_string(it - m_starts.begin()) + ":" + std::to_string(offset - it->first);
    }

private:
    std::string m_prefix;
    // Glyph offset and length of each paragraph. At searches it by halves, so the offsets must
    // ascend, as text order gives them.
    std::vector<std::pair<uint32_t, uint32_t>> m_starts;
};

uint32_t Offset(const DocumentPosition* position)
{
    // A null position reads as offset 0. Others are clamped first, so a negative offset becomes 0
    // and does not wrap to a huge unsigned number.
    return position ? static_cast<uint32_t>(std::clamp<int64_t>(position->GetGlyphOffset(), 0, UINT32_MAX)) : 0;
}

// Declared ahead because DumpFrame needs it for the content of table cells, while it calls
// DumpFrame for each frame.
void DumpColumn(std::string& out, const ColumnInfo& column, const Places& places, BaseChildObject1& story,
    const std::string& indent, bool runs);

std::string Hex(const GraphicsColor& c)
{
    char buffer[16];
    auto byte = [](double v) {
        // Each part is clamped to 0 to 1 before scaling, so it fits two hex digits: 0.5 gives
        // 127.5, rounded to 128, written "80". A part that is not finite counts as 0. Alpha comes
        // last.
        return static_cast<unsigned>(std::lround(std::clamp(std::isfinite(v) ? v : 0, 0.0, 1.0) * 255));
    };
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha));
    return buffer;
}

// Each glyph run of a line: its glyphs, face, size, baseline offset,
// colour, delegate and the program's own attributes.
void DumpRuns(
    std::string& out, const TextLine& line, uint32_t lineStart, const Places& places, const std::string& indent)
{
    // Run ranges count in the string the line was made from, not in the story. Taking off the
    // line's first index and adding lineStart converts them: a run at 45 in a line from 40, with
    // lineStart 100, is at story offset 105.
    const uint32_t first = line.stringRange().location;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const TextRange range = run->stringRange();
        out += indent + "run " + places.At(lineStart + (range.location - first)) + " " + std::to_string(range.length)
            + " face " + PlainQuoted(run->font().postScriptName()) + " size " + Points(run->font().pointSize());
        auto* baseline = dynamic_cast<Number*>(run->attribute(kBaselineOffsetAttributeName));
        // A run without the attribute is printed with baseline 0, so the field is there for each
        // run.
        out += " baseline " + Points(baseline ? baseline->DoubleValue() : 0);
        if (auto* colour = dynamic_cast<TextColor*>(run->attribute(kForegroundColorAttributeName)))
            out += " colour " + Hex(colour->color());
        if (const RunDelegate* delegate = run->delegate()) {
            Object* reference = delegate->reference();
            // The first matching type wins. A delegate with no reference, or with one of another
            // type, falls through to "zero-width", whatever width it really has; the width printed
            // after it tells.
            const char* kind = dynamic_cast<InlineImageInfo*>(reference) ? "image"
                : dynamic_cast<FootnoteInfo*>(reference)                 ? "footnote"
                : dynamic_cast<PageNumberReference*>(reference)          ? "page-number"
                : reference && dynamic_cast<BaseChildObject1*>(reference)
                    && static_cast<BaseChildObject1*>(reference)->GetKind() == NodeKind::CommentReference
                ? "comment"
                : "zero-width";
            out += std::string(" delegate ") + kind + " " + Points(delegate->width()) + " " + Points(delegate->ascent())
                + " " + Points(delegate->descent());
        }
        // Only the presence of the gradient and the shadow is told, not their values.
        if (run->attribute(JubTextGradientAttributeName))
            out += " gradient";
        if (run->attribute(JubTextShadowAttributeName))
            out += " shadow";
        if (auto* page = dynamic_cast<PageNumberReference*>(run->attribute(JubPageNumberAttributeName)))
            out += " page-number " + PlainQuoted(std::to_string(page->pageNumber));
        // Three states: without the attribute nothing is printed, otherwise its value picks upper
        // or lower.
        if (auto* upper = dynamic_cast<Number*>(run->attribute(kKelmoSmallCapsIsUpper)))
            out += upper->BoolValue() ? " small-caps-upper" : " small-caps-lower";
        out += "\n";
    }
}

void DumpFrame(std::string& out, const ColumnFrame& frame, const Places& places, BaseChildObject1& story,
    const std::string& indent, bool runs)
{
    const uint32_t start = Offset(frame.startPosition());
    if (frame.kind() == ColumnFrame::Kind::Paragraph) {
        const auto& paragraph = static_cast<const ParagraphFrame&>(frame);
        out += indent + "frame paragraph " + places.At(start) + " " + std::to_string(frame.length()) + " rect "
            + Rect(frame.rect) + "\n";
        // May be null, and may hold fewer lines than the placements; lines are paired by index,
        // and a placement without a partner is printed without its runs.
        const TextFrame* laid = paragraph.textFrame();
        for (size_t l = 0; l < paragraph.lines.size(); ++l) {
            const ParagraphFrame::LinePlacement& line = paragraph.lines[l];
            // The second argument is an end offset, not a length.
            std::u16string text(story.GetTextInRange(line.start, line.start + line.length)->View());
            const TextLine* textLine = laid && l < laid->lines().size() ? laid->lines()[l].get() : nullptr;
            // A page-number field shows its page's number on its first glyph.
            std::map<uint32_t, std::u16string> numbers;
            // The conditional yields a vector by value, which the loop keeps alive; a null line
            // gives an empty one and the loop does nothing.
            for (const Ref<GlyphRun>& run : textLine ? textLine->glyphRuns() : std::vector<Ref<GlyphRun>> {}) {
                auto* page = dynamic_cast<PageNumberReference*>(run->attribute(JubPageNumberAttributeName));
                // Index within this line's text, so that it can be used on text directly.
                const uint32_t at = run->stringRange().location - textLine->stringRange().location;
                if (!page || at >= text.size())
                    continue;
                const uint32_t end = std::min<uint32_t>(at + run->stringRange().length, text.size());
                // The field's characters are blanked, not erased, so the indexes of later runs
                // still hold. The zeros disappear with the other control characters below.
                std::fill(text.begin() + at, text.begin() + end, u'\0');
                // Only a run whose delegate has width carries the number; the field's other runs
                // are blanked and add nothing.
                if (run->delegate() && run->delegate()->width() > 0)
                    numbers[at] = page->shown->Text();
            }
            // Goes from the last place to the first, since an insertion moves everything after it:
            // with numbers at 3 and 10, inserting "12" at 3 first would put the second one two
            // characters too early.
            for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
                text.insert(it->first, it->second);
            // Marks and breaks show as spaces, other controls not at all.
            std::erase_if(text, [](char16_t unit) { return unit < 32 && unit != 9 && unit != 11 && unit != 13; });
            for (char16_t& unit : text)
                if (unit == 13 || unit == 11)
                    unit = u' ';
            // Trailing spaces go from the shown text alone; the length printed for the line still
            // counts the glyphs of the story.
            while (!text.empty() && text.back() == u' ')
                text.pop_back();
            out += indent + "  line " + places.At(line.start) + " " + std::to_string(line.length) + " at "
                + Points(line.x) + " " + Points(line.baseline) + " width " + Points(line.width) + " ascent "
                + Points(line.ascent) + " descent " + Points(line.descent) + " " + PlainQuoted(text) + "\n";
            if (runs && textLine)
                DumpRuns(out, *textLine, line.start, places, indent + "    ");
        }
        return;
    }
    // Any kind but Paragraph is taken for a table, so a new kind of frame needs its own branch
    // before this cast.
    const auto& table = static_cast<const TableFrame&>(frame);
    out += indent + "frame table " + places.At(start) + " " + std::to_string(frame.length()) + " rect "
        + Rect(frame.rect) + "\n";
    for (const Ref<TableRowFrame>& row : table.rows()) {
        out += indent + "  row " + std::to_string(row->rowIndex) + " rect " + Rect(row->rect) + "\n";
        for (size_t c = 0; c < row->cells().size(); ++c) {
            const TableCellFrame& cell = *row->cells()[c];
            out += indent + "    cell " + std::to_string(c) + " rect " + Rect(cell.containerFrameRect) + "\n";
            // A cell's content lies in the same story as the table, so the same places and story
            // go down with it, and nested tables are printed at a deeper indent.
            DumpColumn(out, *cell.columnInfo(), places, story, indent + "      ", runs);
        }
    }
}

void DumpColumn(std::string& out, const ColumnInfo& column, const Places& places, BaseChildObject1& story,
    const std::string& indent, bool runs)
{
    for (const Ref<ColumnFrame>& frame : column.columnFrames())
        DumpFrame(out, *frame, places, story, indent, runs);
}

int32_t SectionIndex(DocumentContent& content, const Section1& section)
{
    for (uint32_t i = 0; i < content.GetChildSlotCount(); ++i)
        if (content.GetChildSlot(i) == &section)
            return static_cast<int32_t>(i);
    // A section that is not found gives 0, the same as the first one.
    return 0;
}

void DumpHeaderFooter(std::string& out, const char* what, const HeaderFooterInfo* record, DocumentContent& content,
    const CoreTextPageInfo& page, bool runs)
{
    // The slot is checked against both ends because it indexes kSlotNames just below.
    if (!record || !record->headerOrFooter || record->slot < 0 || record->slot >= Section1::kSlotCount) {
        out += std::string("  ") + what + " none\n";
        return;
    }
    const char* slot = kSlotNames[record->slot];
    const char* kind = record->slot == Section1::kFirstHeader || record->slot == Section1::kFirstFooter ? "first"
        : record->slot == Section1::kEvenHeader || record->slot == Section1::kEvenFooter                ? "even"
                                                                                                        : "default";
    SectionInfo* main = page.mainSectionInfo();
    // The section in the prefix is the page's main one. Slot "default-header" on a page of section
    // 2 gives "default-header@2:", so a place reads "default-header@2:0:5"; without a main section
    // the "@2" is dropped.
    const std::string prefix
        = std::string(slot) + (main ? "@" + std::to_string(SectionIndex(content, main->section())) : "") + ":";
    out += std::string("  ") + what + " " + kind + " rect " + Rect(record->rect) + "\n";
    // A header or footer is a story of its own, so its offsets need places built from its own
    // paragraphs and not the body's.
    Places places(*record->headerOrFooter, prefix);
    DumpColumn(out, *record, places, *record->headerOrFooter, "    ", runs);
}

// A place in the main story, or a header or footer glyph by its story.
std::string ItemPlace(BaseChildObject1& item, const Places& places)
{
    BaseChildObject1* story = item.GetTopLevelParent_();
    // The places given cover the main story only, so an item in a header or footer is printed with
    // its bare glyph offset.
    if (story && story->GetKind() == NodeKind::HeaderFooter)
        return "header-footer:" + std::to_string(item.GetGlyphOffset());
    return places.At(item.GetGlyphOffset());
}

void DumpRecords(std::string& out, DocumentInfo& info, const CoreTextPageInfo& page, const Places& places)
{
    // Not null here: DumpDocumentLayout returns before any page is dumped when there is no
    // content.
    DocumentContent& content = *info.GetDocument().GetDocumentContent();
    for (const Ref<SectionInfo>& section : page.sectionInfos())
        out += "  section-record " + std::to_string(SectionIndex(content, section->section())) + "\n";
    out += "  header-rect " + Inches(page.headerRect()) + " footer-rect " + Inches(page.footerRect())
        + " printable-height " + Points(page.printableHeight() * 72) + "\n";
    const ColumnContinuationObject& next = page.pageContinuationInfo();
    // A table position is tested first, as it also tells the row to go on from; a plain position
    // comes next, and "end" means that neither is set.
    if (TableContinuationObject* table = next.tablePosition())
        out += "  continues table " + places.At(table->tableOffset) + " row " + std::to_string(table->rowIndex) + "\n";
    else if (DocumentPosition* position = next.position())
        out += "  continues " + places.At(Offset(position)) + "\n";
    else
        out += "  continues end\n";
    for (size_t i = 0; i < page.floatingObjects().size(); ++i) {
        const FloatingItemInfo& record = *page.floatingObjects()[i];
        FloatingItem& item = *record.floatingItem();
        // Worked out for this page by the record, whereas the alignments, wrap and order below are
        // read from the item.
        const GraphicsRect rect = record.GetRect(page, false);
        // An item without an anchor is still listed, with "none" for its place.
        ObjectAnchor* anchor = item.GetObjectAnchor();
        out += "  floating " + std::to_string(i) + " at " + (anchor ? ItemPlace(*anchor, places) : "none") + " rect "
            + Rect(rect) + " h " + std::to_string(item.GetHorizontalAlignment()) + "/"
            + std::to_string(item.GetHorizontalRelativeTo()) + " v " + std::to_string(item.GetVerticalAlignment()) + "/"
            + std::to_string(item.GetVerticalRelativeTo()) + " wrap " + std::to_string(item.GetWrapType())
            + (item.GetBelowText() ? " below-text" : "") + " z " + std::to_string(item.GetZOrder())
            + (record.inHeaderOrFooter() ? " header-footer" : "") + " container " + Points(record.ptContainerOffset.x)
            + " " + Points(record.ptContainerOffset.y) + (record.placedFromPaperEdge ? " from-paper-edge" : "") + "\n";
    }
    for (const Ref<InlineImageInfo>& record : page.inlineItems()) {
        InlineItem& item = *record->image();
        out += "  picture " + ItemPlace(item, places) + " size " + Points(item.GetWidth() * 72) + " "
            + Points(item.GetHeight() * 72) + (record->isInHeader() ? " in-header" : "")
            + (record->isInFooter() ? " in-footer" : "") + "\n";
    }
    for (const Ref<PageBreakInfo>& record : page.pageBreaks())
        out += "  page-break " + ItemPlace(*record->pageBreak(), places) + "\n";
    for (const Ref<ColumnBreakInfo>& record : page.columnBreaks())
        out += "  column-break " + ItemPlace(*record->columnBreak(), places) + "\n";
    static const char* const kTypes[] = { "insertion", "deletion", "comment" };
    for (const Ref<TrackChangeInfo>& record : page.trackChanges()) {
        ReviewObjectBase* review = record->reviewObject();
        // The type indexes the three names, so values outside 0 to 2 are caught first and shown as
        // "other".
        const char* type = record->type >= 0 && record->type <= 2 ? kTypes[record->type] : "other";
        // A record without a review object keeps all its fields, as "none" and 0, so the line's
        // layout stays the same. The end is the offset just after the range: start 30 and length 5
        // give the place of 35.
        out += std::string("  change ") + type + " author "
            + (record->author() ? PlainQuoted(record->author()->View()) : std::string("none")) + " author-index "
            + std::to_string(record->authorid) + " range " + (review ? places.At(review->GetGlyphOffset()) : "none")
            + " " + std::to_string(review ? review->GetGlyphLength() : 0) + " end "
            + (review ? places.At(review->GetGlyphOffset() + review->GetGlyphLength()) : "none");
        RefPtr<String> body = record->GetBodyText();
        out += " body " + (body ? PlainQuoted(body->View()) : std::string("none")) + "\n";
    }
}

void DumpPage(std::string& out, DocumentInfo& info, const CoreTextPageInfo& page, const Places& places, bool runs)
{
    DocumentContent& content = *info.GetDocument().GetDocumentContent();
    // pageIndex counts from 0 and is printed from 1; the number after it is the page's own and can
    // differ.
    out += "page " + std::to_string(page.pageIndex + 1) + " number " + PlainQuoted(std::to_string(page.pageNumber()))
        + "\n";
    out += "  paper " + Points(page.paperWidth() * 72) + " " + Points(page.paperHeight() * 72) + "\n";
    out += "  margins top " + Points(page.topMargin() * 72) + " bottom " + Points(page.bottomMargin() * 72) + " left "
        + Points(page.leftMargin() * 72) + " right " + Points(page.rightMargin() * 72) + "\n";
    // A page without a main section has no such line.
    if (SectionInfo* main = page.mainSectionInfo())
        out += "  section " + std::to_string(SectionIndex(content, main->section())) + " header-distance "
            + Points(main->section().GetHeaderDistance() * 72) + " footer-distance "
            + Points(main->section().GetFooterDistance() * 72) + " columns "
            + std::to_string(main->section().GetColumnCount()) + "\n";
    DumpHeaderFooter(out, "header", page.headerInfo(), content, page, runs);
    DumpHeaderFooter(out, "footer", page.footerInfo(), content, page, runs);
    for (size_t c = 0; c < page.columnInfos().size(); ++c) {
        const ColumnInfo& column = *page.columnInfos()[c];
        out += "  column " + std::to_string(c) + " rect " + Rect(column.rect) + "\n";
        DumpColumn(out, column, places, content, "    ", runs);
    }
    // Shared by footnotes and endnotes; what is the word that starts each line.
    auto notes = [&](const char* what, const std::vector<Ref<FootnoteInfo>>& list) {
        for (const Ref<FootnoteInfo>& note : list) {
            out += std::string("  ") + what + " " + std::to_string(note->footnote ? note->footnote->GetNumber() : 0)
                + " at " + places.At(note->glyphOffset) + " rect " + Rect(note->drawRect) + "\n";
            // A note with no frame or text has its heading line and no lines below it.
            if (!note->frame || !note->text)
                continue;
            for (const ParagraphFrame::LinePlacement& line : note->frame->lines) {
                std::u16string_view all = note->text->Text();
                // Note lines count in the note's own text, so they are printed as plain numbers
                // and not as places. Start and length are both cut to that text, as substr throws
                // for a start past the end: 20 characters, start 15 and length 10 give 5.
                const size_t from = std::min<size_t>(line.start, all.size());
                std::u16string text(all.substr(from, std::min<size_t>(line.length, all.size() - from)));
                // Zero-width spaces, object placeholders and line separators have nothing to show
                // in the text.
                std::erase_if(text, [](char16_t unit) { return unit == 0x200B || unit == 0xFFFC || unit == 0x2028; });
                while (!text.empty() && text.back() == u' ')
                    text.pop_back();
                out += "    line " + std::to_string(line.start) + " " + std::to_string(line.length) + " at "
                    + Points(line.x) + " " + Points(line.baseline) + " width " + Points(line.width) + " "
                    + PlainQuoted(text) + "\n";
            }
        }
    };
    notes("footnote", page.footnotes());
    notes("endnote", page.endnotes());
    DumpRecords(out, info, page, places);
}

// Every word of the page's body frames: its place, page, x and baseline.
void DumpWords(std::string& out, const CoreTextPageInfo& page, const Places& places, BaseChildObject1& story)
{
    // Each line is scanned on its own, so a word broken over two lines is listed as two words.
    for (const ParagraphFrame* frame : DocumentLayoutHelper::paragraphFramesOfPage(page)) {
        for (const ParagraphFrame::LinePlacement& line : frame->lines) {
            const std::u16string text(story.GetTextInRange(line.start, line.start + line.length)->View());
            size_t i = 0;
            while (i < text.size()) {
                // Spaces, control characters and no-break spaces part words. In a line starting at
                // 50 with the text "a  bc", the words are at 50 and 53.
                while (i < text.size() && (text[i] <= 32 || text[i] == 0xA0))
                    ++i;
                const size_t from = i;
                while (i < text.size() && text[i] > 32 && text[i] != 0xA0)
                    ++i;
                // Blanks at the end of the line leave an empty word; the outer loop then stops, as
                // i has reached the end.
                if (i == from)
                    continue;
                Ref<DocumentPosition> at = DocumentPosition::Create(&story, 0);
                at->MoveTo(static_cast<uint32_t>(line.start + from));
                // Gives x alone; the baseline printed is the line's, so all words of a line share
                // it.
                const GraphicsPoint point = DocumentLayoutHelper::pointFromDocumentPosition(*at, page, true);
                out += "  word " + places.At(static_cast<uint32_t>(line.start + from)) + " page "
                    + std::to_string(page.pageIndex + 1) + " x " + Points(point.x) + " baseline "
                    + Points(line.baseline) + " " + PlainQuoted(text.substr(from, i - from)) + "\n";
            }
        }
    }
}

} // namespace

std::string DumpDocumentLayout(DocumentInfo& info, int64_t page, bool words, bool runs)
{
    DocumentContent* content = info.GetDocument().GetDocumentContent();
    if (!content)
        return {};
    Places places(*content, "");
    std::string out;
    // A positive page picks one page, counted from 1, and leaves out the "pages" line; zero or
    // less prints them all. A page past the end gives an empty string.
    if (page > 0) {
        CoreTextPageInfo* shown = info.pageInfoForPage(page - 1);
        if (!shown)
            return {};
        DumpPage(out, info, *shown, places, runs);
        if (words)
            DumpWords(out, *shown, places, *content);
        return out;
    }
    // The walk ends at the first index that has no page, not at a count taken beforehand.
    for (int64_t index = 0; CoreTextPageInfo* each = info.pageInfoForPage(index); ++index) {
        DumpPage(out, info, *each, places, runs);
        if (words)
            DumpWords(out, *each, places, *content);
    }
    // The count is asked for only after the walk has gone through the pages, and is then put in
    // front of their text.
    return "pages " + std::to_string(info.pageCount()) + "\n" + out;
}

std::string DumpDocumentHitTests(DocumentInfo& info, int64_t page, const std::vector<std::pair<double, double>>& points)
{
    DocumentContent* content = info.GetDocument().GetDocumentContent();
    // Missing content, a page below 1 and a page that does not exist all end as null, and so as an
    // empty result.
    CoreTextPageInfo* shown = content && page > 0 ? info.pageInfoForPage(page - 1) : nullptr;
    if (!shown)
        return {};
    Places places(*content, "");
    std::string out;
    for (const auto& [x, y] : points) {
        const GraphicsPoint point { x, y };
        out += "at " + Points(x) + " " + Points(y) + " page " + std::to_string(page) + "\n";
        const auto& columns = shown->columnInfos();
        ColumnInfo* column = shown->columnInfoFromPoint(point, true);
        // Finds the column's index by identity. When no column was hit the index is not used, as
        // "none" is printed.
        const auto index = std::find_if(columns.begin(), columns.end(), [&](const Ref<ColumnInfo>& each) {
            return each.get() == column;
        }) - columns.begin();
        out += "  column " + (column ? std::to_string(index) : std::string("none")) + "\n";
        ParagraphFrame* frame = shown->paragraphFrameFromPoint(point, true);
        out += "  frame "
            + (frame ? places.At(Offset(frame->startPosition())) + " " + std::to_string(frame->length()) : "none")
            + "\n";
        TableFrame* table = shown->tableFrameFromPoint(point);
        out += "  table " + (table && table->table() ? places.At(table->table()->GetGlyphOffset()) : "none") + "\n";
        InlineImageInfo* picture = shown->inlineImageInfoFromPoint(point);
        out += "  picture " + (picture ? places.At(picture->image()->GetGlyphOffset()) : "none") + "\n";
        bool startOfLine = false;
        // Sets startOfLine as well, which is why the flag is declared anew for each point.
        const uint32_t offset = DocumentLayoutHelper::documentOffsetFromPoint(point, *shown, &startOfLine);
        // The word around the offset: the run of non-space glyphs it is in
        // or just after.
        const uint32_t length = content->GetGlyphLength();
        // No text, as at the end of the story, counts as a space. An object placeholder is not
        // part of a word either, so a picture parts two words.
        auto isWord = [&](uint32_t at) {
            Ref<String> unit = content->GetTextInRange(at, at + 1);
            const char16_t first = unit->View().empty() ? u' ' : unit->View()[0];
            return first > 32 && first != 0xA0 && first != 0xFFFC;
        };
        uint32_t from = std::min(offset, length);
        // An offset just behind a word takes that word: in "cat dog", offset 3 is the space, so
        // from steps back to 2, and the loops below widen it to 0 and 3, "cat".
        if ((from >= length || !isWord(from)) && from > 0 && isWord(from - 1))
            --from;
        uint32_t to = from;
        // A word longer than this is cut: the view is for reading.
        constexpr uint32_t kMaxWord = 256;
        // Both loops stop at the limit, the first counting back from the offset and the second
        // over the whole word. At 256 glyphs or more before the offset, what follows the offset is
        // not shown.
        while (from > 0 && offset - from < kMaxWord && isWord(from - 1))
            --from;
        while (to < length && to - from < kMaxWord && isWord(to))
            ++to;
        // The place is that of the offset itself, not of the word's start.
        out += "  offset " + places.At(offset) + (startOfLine ? " line-start" : "") + " word "
            + PlainQuoted(std::u16string(content->GetTextInRange(from, to)->View())) + "\n";
    }
    return out;
}

std::string DumpDocumentSpelling(Document1& document, std::string* warning)
{
    SpellChecker& checker = SpellChecker::ForLanguage("en_US");
    // Without a dictionary nothing is laid out, and the empty result looks like that of a document
    // with no errors; the warning is what tells them apart. A caller may pass null for it.
    if (!checker.HasDictionary()) {
        if (warning)
            *warning = std::string("spelling is off: no en_US dictionary in ") + SpellChecker::DictionaryFolder();
        return {};
    }
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document, 72);
    // Set before the first page is asked for, as the loop below reads its errors from the pages.
    info->spellCheckEnabled = true;
    DocumentContent* content = document.GetDocumentContent();
    if (!content)
        return {};
    // A word is recorded by every string that held it; a paragraph that
    // moved on or went on to the next page ends on the later one.
    std::map<std::pair<uint32_t, uint32_t>, int64_t> found;
    for (int64_t index = 0; CoreTextPageInfo* page = info->pageInfoForPage(index); ++index)
        for (const Ref<DocumentRange>& range : page->spellingErrors()) {
            const uint32_t start = Offset(range->GetStart());
            const uint32_t end = Offset(range->GetEnd());
            // Empty ranges are passed over; a range with both ends missing is one, since Offset
            // gives 0 for each.
            if (end > start)
                found[{ start, end - start }] = index + 1;
        }
    Places places(*content, "");
    std::string out;
    for (const auto& [range, page] : found) {
        const std::u16string word(content->GetTextInRange(range.first, range.first + range.second)->View());
        std::string place = places.At(range.first);
        // The place "4:17" becomes "4 17", so the line is split by spaces alone, as in "4 17 3 teh
        // page 2". Guesses follow, one to a line, indented by two spaces.
        std::replace(place.begin(), place.end(), ':', ' ');
        out += place + " " + std::to_string(range.second) + " " + String::Create(word)->UTF8() + " page "
            + std::to_string(page) + "\n";
        for (const std::u16string& guess : checker.GuessesForWordRange(word, { 0, word.size() }))
            out += "  " + String::Create(guess)->UTF8() + "\n";
    }
    return out;
}

std::string DumpDocumentLayout(Document1& document, int64_t page, bool words, bool runs)
{
    // The layout made here lives for this call only; a caller with several views to print can make
    // one DocumentInfo and use the other overload.
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document, 72);
    return DumpDocumentLayout(*info, page, words, runs);
}

} // namespace kelmo::tool
