/*
 * Puts each slide's objects into frame views and writes, as text, where the frames and their
 * paragraphs, lines and words land. SlideFramesViewText starts each slide's section, and DumpSlide
 * builds a container for that slide, lets it make the frames and walks them, taking tables cell by
 * cell. Frame and cell boxes go through BoxIn, which sets the frame's own transform aside.
 * DumpTextView converts text places with the transform in force, so a turned shape has an unturned
 * box but turned words. All of them append to one string handed down by reference.
 */
#include "SlideFrameViews.h"

#include "DocumentViews.h"
#include "OutputQuoting.h"

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/TableFrameView.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// Large enough for the largest slide a file may give (56 inches).
constexpr double kSlideContainerSide = 5000;

// Writes at most two decimals and trims what says nothing: 12.50 becomes "12.5" and 100.00 becomes
// "100". The trimming loop cannot eat the zeros of a whole number, because the decimal point stops
// it first.
std::string FramePoints(double value)
{
    // Infinities are written as "nan" too, so a place that could not be computed has one spelling.
    if (!std::isfinite(value))
        return "nan";
    char buffer[40];
    // Values that would round to zero are set to zero first; otherwise -0.003 would print as "-0".
    std::snprintf(buffer, sizeof buffer, "%.2f", std::abs(value) < 0.005 ? 0.0 : value);
    std::string out = buffer;
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

std::string FrameRect(const GraphicsRect& r)
{
    return FramePoints(r.x) + " " + FramePoints(r.y) + " " + FramePoints(r.width) + " " + FramePoints(r.height);
}

// Takes the margin off all four sides. A rectangle narrower than twice the margin gets width 0,
// not a negative one: width 10 less 6 a side gives 0, with x still moved by 6.
GraphicsRect Inset(const GraphicsRect& r, double by)
{
    return { r.x + by, r.y + by, std::max(0.0, r.width - 2 * by), std::max(0.0, r.height - 2 * by) };
}

// Control characters count as spaces as well, which covers tabs and the newline that DumpTextView
// puts in place of a line break.
bool IsWordSpace(char16_t unit)
{
    return unit <= 32 || unit == 0xA0 || unit == 0x2028;
}

// The laid-out paragraphs, lines and words of a shape's text view, their
// places converted into the container's coordinates.
void DumpTextView(std::string& out, ShapeTextView& view, const UIView& container, const std::string& indent)
{
    CoreTextPageInfo* page = view.getBackingPage();
    CoreTextPageView* pageView = view.pageView();
    DocumentBase* document = view.GetDocument();
    DocumentContent* story = document ? document->GetDocumentContent() : nullptr;
    // Without a page, a page view or a story there is nothing to place, and the frame's own line
    // stands alone.
    if (!page || !pageView || !story)
        return;
    // The offset at which each paragraph starts. The binary search below relies on these rising,
    // hence the text order.
    std::vector<uint32_t> starts;
    for (BaseChildObject1* paragraph : ParagraphsInTextOrder(*story))
        starts.push_back(paragraph->GetGlyphOffset());
    // No paragraph has the number -1, so the first line always brings its "para" heading.
    int64_t shownParagraph = -1;
    auto place = [&](double x, double y) { return pageView->convertPointToView({ x, y }, &container); };
    for (const ParagraphFrame* frame : DocumentLayoutHelper::paragraphFramesOfPage(*page)) {
        for (const ParagraphFrame::LinePlacement& line : frame->lines) {
            // The line belongs to the last paragraph starting at or before it. With starts 0, 6
            // and 14, a line starting at 6 finds the entry 14, index 2, and so paragraph 1.
            const auto at = std::upper_bound(starts.begin(), starts.end(), line.start);
            const int64_t paragraph = at == starts.begin() ? 0 : (at - starts.begin()) - 1;
            // A paragraph wrapped over several lines gets its heading once.
            if (paragraph != shownParagraph) {
                out += indent + "para " + std::to_string(paragraph) + "\n";
                shownParagraph = paragraph;
            }
            std::u16string text(story->GetTextInRange(line.start, line.start + line.length)->View());
            // The mark leaves the line; a line break reads as a new line.
            while (!text.empty() && (text.back() == u'\r' || text.back() == 7))
                text.pop_back();
            // Units are replaced one for one, and the loop above cuts only at the end. An index
            // into text therefore remains the distance from line.start, which the word positions
            // below depend on.
            for (char16_t& unit : text)
                if (unit == 11 || unit == 0x2028)
                    unit = u'\n';
            const GraphicsPoint origin = place(line.x, line.baseline);
            out += indent + "  line " + FramePoints(origin.x) + " " + FramePoints(origin.y) + " "
                + FramePoints(line.width) + " " + PlainQuoted(text) + "\n";
            size_t i = 0;
            while (i < text.size()) {
                while (i < text.size() && IsWordSpace(text[i]))
                    ++i;
                const size_t from = i;
                while (i < text.size() && !IsWordSpace(text[i]))
                    ++i;
                // Only spaces were left at the end of the line, so there is no word to write.
                if (i == from)
                    continue;
                Ref<DocumentPosition> position = DocumentPosition::Create(story, 0);
                // A line starting at 20 whose second word begins at index 6 asks for the place of
                // offset 26.
                position->MoveTo(static_cast<uint32_t>(line.start + from));
                const GraphicsPoint p = DocumentLayoutHelper::pointFromDocumentPosition(*position, *page, true);
                // Only x comes from the position. The height is the line's baseline, so the words
                // of a line share it before conversion; in a turned frame their written heights
                // may differ.
                const GraphicsPoint shown = place(p.x, line.baseline);
                out += indent + "    word " + FramePoints(shown.x) + " " + FramePoints(shown.y) + " "
                    + PlainQuoted(std::u16string_view(text).substr(from, i - from)) + "\n";
            }
        }
    }
}

// The frame's box in the container: its text frame for a shape, the whole
// frame less its margin for a table.
GraphicsRect BoxIn(BaseOfficeDocumentFrameView& frame, const GraphicsRect& inFrame, const UIView& container)
{
    // The transform is set aside just for the conversion and must be put back, since DumpTextView
    // converts through the same frame afterwards and needs the turn.
    const GraphicsTransform kept = frame.transform();
    frame.setTransform(GraphicsTransform());
    const GraphicsRect r = frame.convertRectToView(inFrame, &container);
    frame.setTransform(kept);
    return r;
}

void DumpSlide(std::string& out, Slide& slide)
{
    // The container starts at 0,0, so its coordinates can be read as distances from the slide's
    // top left. It is made anew for each slide.
    RefPtr<FloatingItemContainerView> container
        = FloatingItemContainerView::initWithFrame({ 0, 0, kSlideContainerSide, kSlideContainerSide });
    if (!container)
        return;
    container->setTopLevelView(true);
    // 72 view units an inch: a view unit is a point.
    container->setScaleFactor(72);
    container->insertDorvelObject(slide.GetObjects());
    size_t index = 0;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : container->viewObjects()) {
        // Counted before anything is skipped, so the number stays the frame's index in the
        // container. With a picture between two text shapes, the shapes are 0 and 2.
        const size_t number = index++;
        if (auto* table = dynamic_cast<TableFrameView*>(frame.get())) {
            KelmoTable* model = table->table();
            if (!model)
                continue;
            // Rows may differ in length, and the widest one gives the column count: rows of 3 and
            // 2 cells give cols=3. A null row adds nothing here but still counts in rows=.
            uint32_t columns = 0;
            for (uint32_t r = 0; r < model->GetRowCount(); ++r)
                if (KelmoRow* row = model->GetRow(r))
                    columns = std::max(columns, row->GetCellCount());
            out += "  frame " + std::to_string(number) + " table rows=" + std::to_string(model->GetRowCount())
                + " cols=" + std::to_string(columns) + " rect "
                + FrameRect(
                    BoxIn(*table, Inset(table->bounds(), BaseOfficeDocumentFrameView::kFrameMargin), *container))
                + "\n";
            for (uint32_t r = 0; r < model->GetRowCount(); ++r) {
                KelmoRow* row = model->GetRow(r);
                for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
                    KelmoCell* cell = row->GetCell(c);
                    // The cell's frame is found through the cell's rectangle. A missing cell, a
                    // missing rectangle or a frame of another kind all end up as null.
                    auto* cellFrame = dynamic_cast<ShapeFrameView*>(cell && cell->GetRectangle()
                            ? table->documentFrameViewFromKelmoObject(cell->GetRectangle())
                            : nullptr);
                    out += "    cell " + std::to_string(r) + " " + std::to_string(c);
                    // The cell keeps its line with "none", so a reader can tell a cell without a
                    // text view from one that was left out.
                    if (!cellFrame || !cellFrame->shapeTextView()) {
                        out += " none\n";
                        continue;
                    }
                    out += " rect " + FrameRect(BoxIn(*cellFrame, cellFrame->GetTextFrame(), *container)) + "\n";
                    DumpTextView(out, *cellFrame->shapeTextView(), *container, "      ");
                }
            }
            continue;
        }
        auto* shape = dynamic_cast<ShapeFrameView*>(frame.get());
        // Frames that are no shape, and shapes without a text view, write nothing, though they
        // have used up a number.
        ShapeTextView* text = shape ? shape->shapeTextView() : nullptr;
        if (!text)
            continue;
        KelmoObjectBase* object = shape->GetDorvelObjectBase();
        // The model's rotation is in radians: pi / 2 is written as rot=90.
        const double degrees = object ? object->GetDisplayRotation() * 180 / std::numbers::pi : 0;
        out += "  frame " + std::to_string(number) + " text rot=" + FramePoints(degrees) + " rect "
            + FrameRect(BoxIn(*shape, shape->GetTextFrame(), *container)) + "\n";
        // Runs after BoxIn has restored the transform, so these places include the turn that the
        // rectangle above leaves out.
        DumpTextView(out, *text, *container, "    ");
    }
}

} // namespace

// Hidden slides are counted and laid out like the others, and a slide without text still gets its
// "slide" line.
std::string SlideFramesViewText(PresentationDocument& presentation)
{
    std::string out;
    size_t number = 0;
    for (const Ref<Slide>& slide : presentation.GetSlides()) {
        out += "slide " + std::to_string(++number) + (slide->GetHidden() ? " hidden" : "") + "\n";
        DumpSlide(out, *slide);
    }
    return out;
}

} // namespace kelmo::tool
