/*
 * Shows one table cell holding a grid of sample lines, each with an arrowhead at one end, and
 * copies the style of the tapped sample to the edited line. The controller builds the grid when
 * the table asks for its cell and passes it the line and itself as delegate, so the line must be
 * set before then. A finished touch is turned into a row and column, the line is changed through
 * its setters, and the news goes from grid to controller to the controller's own delegate. The
 * ticks are read from the line at each drawing, so the grid stores no selection of its own.
 */
#include "App/Classes/UI/Choosers/ArrowheadViewController.h"

#include "App/Classes/UI/Frames/ExampleFrameViews.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIResponder.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

Ref<String> ArrowText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

} // namespace

// ---- UIArrowChooserView ----

UIArrowChooserView::UIArrowChooserView(GraphicsRect frame) : BaseOfficeDocumentFrameView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
}

UIArrowChooserView::~UIArrowChooserView()
{
    // The samples are reference counted and may outlive the grid, so the link back to it, set when
    // they were made, is cleared here.
    for (const Ref<ExampleLine>& example : m_examples)
        example->setParentFrame(nullptr);
}

Ref<UIArrowChooserView> UIArrowChooserView::initWithFrame(GraphicsRect frame)
{
    Ref<UIArrowChooserView> view = adoptRef(new UIArrowChooserView(frame));
    // The order matters twice: layoutSubviews places the samples by their index, and touchesEnded
    // finds them by it. Each style gives a start sample and then an end sample, so index 0 is
    // style 1 at the start, 1 is style 1 at the end, and 2 is style 3 at the start.
    for (int style : kRowStyles)
        for (bool atStart : { true, false }) {
            Ref<ExampleLine> example = view->exampleArrowLineWithArrowheadStyle(style, atStart);
            // Every touch is the chooser's.
            example->setUserInteractionEnabled(false);
            view->addSubview(*example);
            view->m_examples.push_back(example);
        }
    return view;
}

Ref<ExampleLine> UIArrowChooserView::exampleArrowLineWithArrowheadStyle(int style, bool atStart)
{
    Ref<KelmoLine> line = KelmoLine::Create(nullptr);
    Ref<ExampleLine> example = ExampleLine::init();
    example->SetDorvelObjectBase(line.get());
    line->SetPosition(kExampleStartX, kExampleY);
    line->SetEnd(kExampleEndX, kExampleY);
    line->SetLineThickness(kExampleThickness);
    // A new line has no outline: the example shows a black one.
    line->GetLineStyle()->SetColor_(0x000000FF);
    line->GetLineStyle()->SetHasLine_(true);
    if (atStart)
        line->SetStartArrowheadStyle(style);
    else
        line->SetEndArrowheadStyle(style);
    example->setParentFrame(this);
    return example;
}

int UIArrowChooserView::rowFromArrowheadType(int style)
{
    // The inverse of kRowStyles, and to be changed together with it: the style at position 3 there
    // is 2, and 2 gives row 4 here. A style without a row puts the tick beside "None".
    switch (style) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 2:
        return 4;
    default:
        return 0;
    }
}

void UIArrowChooserView::layoutSubviews()
{
    BaseOfficeDocumentFrameView::layoutSubviews();
    const double width = bounds().width;
    // Starts one row down, since row 0 holds the drawn "None" texts and has no sample.
    double y = kRowHeight;
    const std::vector<UIView*> views = subviews();
    for (size_t n = 0; n < views.size(); ++n) {
        // Even indexes are the left column, odd ones the right, and y moves on after the right
        // one. The subviews must therefore be just the samples, in the order they were added.
        const bool right = n % 2 == 1;
        const double x0 = right ? width / 2 : 0;
        // Inset 10 on the left, with 30 left free for the tick on the right. In a grid 300 wide,
        // index 2 gets x 10, y 100 and width 110, and so ends at 120, where the tick's box begins.
        views[n]->setFrame({ x0 + 10, y, width / 2 - 40, kRowHeight });
        if (right)
            y += kRowHeight;
    }
}

void UIArrowChooserView::drawRect(const GraphicsRect& rect)
{
    BaseOfficeDocumentFrameView::drawRect(rect);
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect whole = bounds();
    context->SaveState();
    // Off for the one-point grid lines, which would blur across pixels, and on again before the
    // text and ticks.
    context->SetAntialias(false);
    context->SetStrokeColor(kGridColor);
    context->SetLineWidth(1);
    context->BeginPath();
    // Draws just the separators between rows, at 50, 100, 150 and 200, with none at the outer
    // edges.
    for (int row = 1; row < kRowCount; ++row) {
        context->MoveTo(0, kRowHeight * row);
        context->LineTo(whole.width, kRowHeight * row);
    }
    context->MoveTo(whole.width / 2, 0);
    context->LineTo(whole.width / 2, whole.height);
    context->StrokePath();
    context->SetAntialias(true);
    Ref<String> none = ArrowText(u"None");
    Ref<Font> font = Font::Create(nullptr, kNoneFontSize, 0);
    const double textHeight = StringDrawing::SizeOnOneLine(*font, none->View()).height;
    context->SetFillColor(GraphicsColor { 0, 0, 0, 1 });
    for (double x : { 0.0, whole.width / 2 }) {
        // The y offset centres the text in row 0: a text 24 high starts at 13. The clip below
        // keeps a long translation from running into the other column.
        const GraphicsRect box { x, (kRowHeight - textHeight) / 2, whole.width / 2, kRowHeight };
        context->SaveState();
        context->ClipToRect(box);
        StringDrawing::DrawInRect(*context, *font, none->View(), box, StringDrawing::Alignment::kCenter);
        context->RestoreState();
    }
    drawTicks(*context, rect);
    context->RestoreState();
}

void UIArrowChooserView::drawTicks(GraphicsContext& context, const GraphicsRect&)
{
    if (!m_lineObject)
        return;
    drawTickInRow(context, rowFromArrowheadType(m_lineObject->GetStartArrowheadStyle()), true);
    drawTickInRow(context, rowFromArrowheadType(m_lineObject->GetEndArrowheadStyle()), false);
}

void UIArrowChooserView::drawTickInRow(GraphicsContext& context, int row, bool left)
{
    const double width = bounds().width;
    // The box is the last 30 points of the column, then shrunk by a quarter of its width and a
    // third of its height on each side. For a width of 300, row 2 on the left gives x 127.5 to
    // 142.5 and y 116.7 to 133.3.
    const double x = left ? width / 2 - 30 : width - 30;
    GraphicsRect box { x, kRowHeight * row, 30, kRowHeight };
    const double dx = box.width / 4, dy = box.height / 3;
    box = { box.x + dx, box.y + dy, box.width - 2 * dx, box.height - 2 * dy };
    context.SaveState();
    context.SetStrokeColor(kTickColor);
    context.SetLineWidth(kTickWidth);
    context.BeginPath();
    context.MoveTo(box.x, box.y + box.height / 2);
    context.LineTo(box.x + box.width / 2, box.y + box.height);
    context.LineTo(box.x + box.width, box.y);
    context.StrokePath();
    context.RestoreState();
}

bool UIArrowChooserView::cellAtPoint(GraphicsPoint point, int* row, bool* left) const
{
    const double width = bounds().width;
    // Checked before the conversion to int, which is undefined for NaN or values out of range. The
    // bottom edge is excluded because y 250 would give row 5, while x equal to the width still
    // counts as the right column.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < 0 || point.x > width || point.y < 0
        || point.y >= kGridHeight)
        return false;
    *row = int(point.y / kRowHeight);
    *left = point.x < width / 2;
    // The grid holds rows 0 to 4 only.
    return *row >= 0 && *row < kRowCount;
}

void UIArrowChooserView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    BaseOfficeDocumentFrameView::touchesEnded(touches, event);
    if (touches.empty() || !m_lineObject)
        return;
    int row = 0;
    bool left = true;
    if (!cellAtPoint((*touches.begin())->locationInView(this), &row, &left))
        return;
    // Held: the delegate may let go of the page and the line.
    Ref<UIArrowChooserView> keep(*this);
    Ref<KelmoLine> line(*m_lineObject);
    if (row <= 0) {
        if (left)
            line->SetStartArrowheadStyle(0);
        else
            line->SetEndArrowheadStyle(0);
    } else {
        // Row 3 on the right gives 2 * 2 + 1 = 5, the end sample of style 4.
        const size_t index = size_t(2 * (row - 1) + (left ? 0 : 1));
        if (index >= m_examples.size())
            return;
        // The style is taken from the sample itself, so what is applied is what the cell shows.
        // Without a line behind the sample, nothing is changed or reported.
        auto* example = DynamicCast<KelmoLine>(m_examples[index]->GetDorvelObjectBase());
        if (!example)
            return;
        if (left)
            line->SetStartArrowheadStyle(example->GetStartArrowheadStyle());
        else
            line->SetEndArrowheadStyle(example->GetEndArrowheadStyle());
    }
    // Called after the line has changed, so the delegate reads the new style. A tap on the style
    // already set is reported too.
    if (m_viewDelegate)
        m_viewDelegate->propertiesChangedInArrowChooserView(*this);
    setNeedsDisplay();
}

// ---- ArrowheadViewController ----

ArrowheadViewController::ArrowheadViewController() : UITableViewController(UITableViewStyle::kGrouped)
{
    preferredContentSize = { 320, 480 };
}

ArrowheadViewController::~ArrowheadViewController()
{
    // The table's cell may keep the grid alive after the controller, and the grid holds its
    // delegate as a plain pointer.
    if (m_chooserView)
        m_chooserView->setViewDelegate(nullptr);
}

Ref<ArrowheadViewController> ArrowheadViewController::initWithStyle(UITableViewStyle)
{
    return adoptRef(new ArrowheadViewController());
}

void ArrowheadViewController::loadView()
{
    UITableViewController::loadView();
    tableView().setAllowsSelection(false);
}

void ArrowheadViewController::propertiesChangedInArrowChooserView(UIArrowChooserView&)
{
    if (m_viewDelegate)
        m_viewDelegate->propertiesChangedInArrowheadViewController();
}

RefPtr<UITableViewCell> ArrowheadViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath)
{
    // A reused cell already contains its grid, so a second one is not added. The line and the
    // delegate are handed over only when the cell is new.
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (cell)
        return cell;
    cell = UITableViewCell::Create(UITableViewCellStyle::kDefault, "Cell");
    UIView& content = cell->contentView();
    // A new cell's content view is not laid out yet: the table's width in
    // its grouped insets.
    const double width = content.bounds().width > 0 ? content.bounds().width
                                                    : table.bounds().width - 2 * UITableViewCell::kGroupedInset;
    Ref<UIArrowChooserView> grid
        = UIArrowChooserView::initWithFrame({ 0, 0, std::max(0.0, width - 20), kGridRowHeight });
    grid->setLineObject(m_lineObject.get());
    grid->setViewDelegate(this);
    content.addSubview(*grid);
    // Kept so that the destructor can detach the grid.
    m_chooserView = grid;
    return cell;
}

} // namespace kelmo
