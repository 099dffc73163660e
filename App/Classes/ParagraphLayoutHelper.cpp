#include "App/Classes/ParagraphLayoutHelper.h"

#include "App/Classes/Borders/BordersDrawer.h"

#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Glyphs of a paragraph laid out at once, and how near the end of them a
// column's text may stop before more are taken.
constexpr uint32_t kLayoutWindow = 8192;
constexpr uint32_t kWindowMargin = 2048;

// Taller than any page: what a line is measured in when it must be taken
// whatever the room.
constexpr double kUnlimitedHeight = 1e5;

Ref<TextFrame> FrameFor(
    const MutableAttributedString& text, double width, double height, uint32_t length = 0, bool blankMayHang = false)
{
    Ref<Framesetter> setter = Framesetter::Create(text);
    setter->setBlankMayHangPastFoot(blankMayHang);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect({ 0, 0, std::max(width, 1.0), std::clamp(height, 0.0, kUnlimitedHeight) });
    return setter->createFrame({ 0, length }, *path, true);
}

// The next window when a column's text came near the end of the last one:
// what the column holds at the rate the laid lines filled it, with room to
// spare, so a paragraph far longer than the window is laid again once, not
// once per doubling. Never less than twice the last window (the estimate
// may be short when later lines are taller), nor more than 16 times it
// (when they are shorter), so each column still costs its own text.
uint32_t GrownWindow(const TextFrame& frame, uint32_t laid, double columnHeight, uint32_t rest)
{
    double window = 2.0 * laid;
    const double used = frame.usedHeight();
    if (used > 0 && std::isfinite(used) && std::isfinite(columnHeight) && columnHeight > used) {
        const double holds = frame.visibleStringRange().length * (columnHeight / used) * 1.25 + kWindowMargin;
        window = std::clamp(holds, window, 16.0 * laid);
    }
    return static_cast<uint32_t>(std::min<double>(rest, window));
}

void PlaceLines(ParagraphFrame& frame, double x, double top, double pathHeight, uint32_t storyStart)
{
    frame.lines.clear();
    const TextFrame* text = frame.textFrame();
    if (!text)
        return;
    for (size_t i = 0; i < text->lines().size() && i < text->lineOrigins().size(); ++i) {
        const TextLine& line = *text->lines()[i];
        const GraphicsPoint origin = text->lineOrigins()[i];
        const TypographicBounds bounds = line.typographicBounds();
        frame.lines.push_back({ storyStart + line.stringRange().location, line.stringRange().length, x + origin.x,
            top + pathHeight - origin.y, bounds.width, bounds.ascent, bounds.descent });
    }
}

double Finite(double value)
{
    return std::isfinite(value) ? value : 0;
}

// The paragraph beside this one in the same container (step -1 before, +1
// after), none when a table or other block stands there: spacing between
// like paragraphs is judged among siblings only, so a cell's paragraphs
// never see the paragraphs around the table.
Paragraph1* SiblingParagraph(Paragraph1& paragraph, int step)
{
    BaseChildObject1* parent = paragraph.GetParent();
    const int32_t index = paragraph.GetIndexInParent();
    if (!parent || index < 0)
        return nullptr;
    const int64_t count = parent->GetChildSlotCount();
    for (int64_t i = int64_t(index) + step; i >= 0 && i < count; i += step) {
        BaseChildObject1* slot = parent->GetChildSlot(static_cast<uint32_t>(i));
        if (slot)
            return slot->IsParagraph() ? static_cast<Paragraph1*>(slot) : nullptr;
    }
    return nullptr;
}

// Whether the paragraph leaves out its own space on the side of that
// neighbour: its style asks for no space between paragraphs of one style,
// and the neighbour has the same one. Each paragraph answers for its own
// side only; the neighbour's space counts as its own flag says.
bool DropsSpaceBeside(Paragraph1& paragraph, Paragraph1* neighbour)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    ParagraphStyleBase* other = neighbour ? neighbour->GetParagraphStyle() : nullptr;
    return style && other && !style->ShouldApplySpaceBetweenParagraphs(other);
}

double SpaceBefore(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins || DropsSpaceBeside(paragraph, SiblingParagraph(paragraph, -1)))
        return 0;
    return std::clamp(Finite(margins->GetTopMarginEx(&paragraph)) * 72, 0.0, 1584.0);
}

double SpaceAfter(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins || DropsSpaceBeside(paragraph, SiblingParagraph(paragraph, 1)))
        return 0;
    return std::clamp(Finite(margins->GetBottomMarginEx(&paragraph)) * 72, 0.0, 1584.0);
}

// Whether a column ends at the foot of the page's body (above any
// footnotes): there a line's spacing blank may hang past it, as nothing
// follows on the page. A balanced column or a table cell ends elsewhere,
// where the next section or row starts right below.
bool EndsAtBodyFoot(double bottom, const CoreTextPageInfo& page)
{
    const double notes = page.footnoteHeight > 0 ? (page.footnoteHeight + 0.1) * 72 : 0;
    return std::isfinite(bottom) && bottom >= page.bodyBottom - notes - 0.01;
}

// The height a shown border line takes beside the text: its distance and
// its strokes.
double BorderRoom(bool shown, const Border& border)
{
    if (!shown || !border.hasBorder())
        return 0;
    const double room = border.space + border.totalLinesThickness();
    return std::isfinite(room) && room > 0 ? room : 0;
}

Ref<DocumentPosition> StoryPosition(const ColumnInfo& column, Paragraph1& paragraph, uint32_t offset)
{
    BaseChildObject1* story = column.start() ? column.start()->GetStart() : &paragraph;
    return DocumentPosition::Create(story, static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
}

} // namespace

double ParagraphLayoutHelper::spaceBeforeParagraph(Paragraph1& paragraph)
{
    return SpaceBefore(paragraph);
}

double ParagraphLayoutHelper::spaceAfterParagraph(Paragraph1& paragraph)
{
    return SpaceAfter(paragraph);
}

ParagraphLayoutHelper::ParagraphLayoutHelper(ColumnInfo& column, GraphicsRect& remainingRect, Paragraph1& paragraph,
    uint32_t& start, uint32_t end, DocumentInfo& info, CoreTextPageInfo& page, ColumnContinuationObject* continuation,
    uint32_t tableLevel, bool* encounteredPageBreak, bool* encounteredColumnBreak, bool isFirstParagraphInSection,
    bool isLastParagraphInSection)
    : m_column(column),
      m_remaining(remainingRect),
      m_paragraph(paragraph),
      m_start(start),
      m_end(end),
      m_info(info),
      m_page(page),
      m_continuation(continuation),
      m_tableLevel(tableLevel),
      m_pageBreak(encounteredPageBreak),
      m_columnBreak(encounteredColumnBreak),
      m_first(isFirstParagraphInSection),
      m_last(isLastParagraphInSection)
{
}

bool ParagraphLayoutHelper::shouldRecogniseSpaceAboveDependingOnPolicy() const
{
    if (m_tableLevel)
        return true;
    if (m_first)
        return LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore;
    const auto& columns = m_page.columnInfos();
    const bool isFirstColumn = columns.empty() || columns.front().get() == &m_column
        || std::none_of(columns.begin(), columns.end(), [&](const Ref<ColumnInfo>& c) { return c.get() == &m_column; });
    const bool isFirstParagraphInColumn = m_column.columnFrames().empty();
    return !(isFirstColumn && isFirstParagraphInColumn);
}

bool ParagraphLayoutHelper::compute()
{
    const uint32_t paragraphStart = m_paragraph.GetGlyphOffset();
    const uint32_t paragraphEnd = paragraphStart + m_paragraph.GetGlyphLength();
    if (m_start >= m_end)
        return shallContinue;
    const bool continuation = m_start > paragraphStart;
    double above = 0;
    if (!continuation && shouldRecogniseSpaceAboveDependingOnPolicy()) {
        const double before = SpaceBefore(m_paragraph);
        above = LayoutPolicy::sharedInstance().shouldMergeSpaceBeforeAndAfter
            ? std::max(before, m_column.spaceAfterLastParagraph)
            : before + m_column.spaceAfterLastParagraph;
    }
    // A box's top line and its distance from the text sit above the first
    // line, whatever spacing the policy keeps.
    const BordersDrawer borders = BordersDrawer::initWithParagraph(m_paragraph);
    if (!continuation)
        above += BorderRoom(borders.showTop, borders.borderTop);
    GraphicsRect layoutRect = m_remaining;
    layoutRect.y += above;
    layoutRect.height -= above;
    bool pageBreak = false, columnBreak = false;
    // A long paragraph is laid out a window at a time: a column holds far
    // fewer glyphs than the window, which grows while the column's text
    // comes near the window's end, so the lines kept are those the whole
    // paragraph gives and each page costs its own text, not the rest of the
    // paragraph.
    uint32_t rangeEnd = m_end - m_start > kLayoutWindow ? m_start + kLayoutWindow : m_end;
    // A cell's column ends at the foot only in a row split there; cells are
    // otherwise laid out without a foot.
    const double columnBottom = m_column.rect.y + m_column.rect.height;
    const bool hangs
        = (!m_tableLevel || columnBottom <= m_page.bodyBottom + 0.01) && EndsAtBodyFoot(columnBottom, m_page);
    RefPtr<MutableAttributedString> windowText;
    RefPtr<TextFrame> windowFrame;
    for (;;) {
        pageBreak = columnBreak = false;
        windowText = m_info.attributedStringFromDocumentRange(
            m_paragraph, m_start, rangeEnd, &m_page, layoutRect, &pageBreak, &columnBreak, continuation);
        windowFrame = FrameFor(*windowText, layoutRect.width, std::max(0.0, layoutRect.height), 0, hangs);
        const uint32_t laid = windowText->Length();
        const bool cutByWindow = rangeEnd < m_end && laid == rangeEnd - m_start;
        if (!cutByWindow || windowFrame->visibleStringRange().length + kWindowMargin <= laid)
            break;
        rangeEnd = m_start + GrownWindow(*windowFrame, laid, layoutRect.height, m_end - m_start);
    }
    Ref<MutableAttributedString> text = *windowText;
    const uint32_t length = text->Length();
    double pathHeight = std::max(0.0, layoutRect.height);
    Ref<TextFrame> frame = *windowFrame;
    uint32_t fit = frame->visibleStringRange().length;
    if (fit == 0 && length > 0) {
        if (!m_column.columnFrames().empty() || !m_page.isEmpty()) {
            // Nothing fits here; the paragraph starts the next column.
            shallContinue = false;
            fittedEntireRange = false;
            return false;
        }
        // An empty column takes the first line whatever its height, so the
        // pages always advance.
        layoutOnlyFirstItemWithoutCutout = true;
        Ref<TextFrame> tall = FrameFor(*text, layoutRect.width, kUnlimitedHeight);
        const uint32_t first
            = tall->lines().empty() ? length : std::max(1u, tall->lines().front()->stringRange().length);
        pathHeight = kUnlimitedHeight;
        frame = FrameFor(*text, layoutRect.width, pathHeight, first);
        fit = std::max(1u, frame->visibleStringRange().length);
    }
    fittedEntireRange = fit >= length;
    if (!fittedEntireRange)
        pageBreak = columnBreak = false;
    // Stopped at a page break with only the mark left: the mark goes too.
    uint32_t extra = 0;
    if (fittedEntireRange && pageBreak && m_start + fit + 1 == paragraphEnd && m_paragraph.HasEndMarker())
        extra = 1;
    Ref<ParagraphFrame> placed = ParagraphFrame::initWithCTFrame(frame, *StoryPosition(m_column, m_paragraph, m_start));
    placed->setIsLastColumnFrameInSection(m_last);
    placed->SetLength(fit + extra);
    placed->paragraphOffset = m_start - paragraphStart;
    const double height = std::min(frame->usedHeight(), std::max(0.0, layoutRect.height));
    placed->setDrawRect({ m_column.rect.x, layoutRect.y, m_remaining.width, layoutRect.height });
    placed->SetRect({ m_column.rect.x, layoutRect.y, m_remaining.width,
        layoutOnlyFirstItemWithoutCutout ? height : frame->usedHeight() });
    if (placed->rect.height > std::max(0.0, layoutRect.height))
        placed->rect.height = std::max(0.0, layoutRect.height);
    placed->pathTop = layoutRect.y;
    placed->pathHeight = pathHeight;
    PlaceLines(*placed, layoutRect.x, layoutRect.y, pathHeight, m_start);
    m_column.addParagraphFrame(placed);
    m_remaining.y = layoutRect.y + placed->rect.height;
    m_remaining.height = layoutRect.height - placed->rect.height;
    m_start += fit + extra;
    m_column.spaceAfterLastParagraph = m_start >= paragraphEnd ? SpaceAfter(m_paragraph) : 0;
    // Below the last line: the bottom line (or the line between this box and
    // the next paragraph's) and its distance.
    if (m_start >= paragraphEnd) {
        const double below = borders.showBottom ? BorderRoom(true, borders.borderBottom)
                                                : BorderRoom(borders.showBottomBetween, borders.borderBottomBetween);
        const double taken = std::min(below, std::max(0.0, m_remaining.height));
        m_remaining.y += taken;
        m_remaining.height -= taken;
    }
    if (m_pageBreak && pageBreak)
        *m_pageBreak = true;
    if (m_columnBreak && columnBreak)
        *m_columnBreak = true;
    if (!fittedEntireRange || layoutOnlyFirstItemWithoutCutout) {
        shallContinue = false;
        if (layoutOnlyFirstItemWithoutCutout)
            m_remaining.height = 0;
    }
    // updateColumnEnd
    Ref<DocumentPosition> end = StoryPosition(m_column, m_paragraph, m_start);
    m_column.setEnd(end.get());
    if (m_continuation)
        m_continuation->setPosition(end.get());
    return shallContinue;
}

double ParagraphLayoutHelper::HeightOfLinesInFrame(const ParagraphFrame& frame)
{
    return frame.textFrame() ? frame.textFrame()->usedHeight() : 0;
}

bool ParagraphLayoutHelper::UpdateParagraphFrame(ParagraphFrame& frame, const GraphicsRect& rect, Paragraph1& paragraph,
    uint32_t& start, uint32_t end, DocumentInfo& info, CoreTextPageInfo& page, bool isLastParagraphInSection)
{
    const uint32_t paragraphStart = paragraph.GetGlyphOffset();
    bool pageBreak = false, columnBreak = false;
    Ref<MutableAttributedString> text = info.attributedStringFromDocumentRange(
        paragraph, start, end, &page, rect, &pageBreak, &columnBreak, start > paragraphStart);
    const double pathHeight = std::max(0.0, rect.height);
    Ref<TextFrame> laid = FrameFor(*text, rect.width, pathHeight, 0, EndsAtBodyFoot(rect.y + pathHeight, page));
    const uint32_t fit = laid->visibleStringRange().length;
    if (!fit)
        return false;
    frame.setTextFrame(laid);
    frame.setIsLastColumnFrameInSection(isLastParagraphInSection);
    frame.setStartPosition(*DocumentPosition::Create(
        frame.startPosition() ? frame.startPosition()->GetStart() : &paragraph, static_cast<int32_t>(start)));
    frame.SetLength(fit);
    // Held to the path as the first layout holds it: a spacing blank that
    // hangs past the foot takes no room.
    frame.SetRect({ rect.x, rect.y, rect.width, std::min(laid->usedHeight(), pathHeight) });
    frame.pathTop = rect.y;
    frame.pathHeight = pathHeight;
    PlaceLines(frame, rect.x, rect.y, pathHeight, start);
    start += fit;
    return true;
}

} // namespace kelmo
