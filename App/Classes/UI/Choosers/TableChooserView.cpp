/*
 * Builds a fixed set of table previews, draws each from its own record, and passes a tapped record
 * up to whoever uses the chooser. A tap goes from ExampleTable to TableChooserView, then to one of
 * two wrappers, PageableTableChooserView or TableStyleChooserView, and from there to the wrapper's
 * delegate. The record travels the whole way as a constant reference to the preview's own data.
 * Delegates are plain pointers that hold nothing alive, so the destructors clear those that point
 * back at the object being destroyed.
 */
#include "App/Classes/UI/Choosers/TableChooserView.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr GraphicsColor kBlack { 0, 0, 0, 1 };
constexpr GraphicsColor kShadowColor { 1.0 / 3, 1.0 / 3, 1.0 / 3, 1 };

// Rejects NaN and infinite values as well as empty or oversized rectangles, so that the row and
// column sizes drawTable turns into whole numbers stay within range.
bool Usable(const GraphicsRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)
        && std::fabs(r.x) <= AbstractPageableChooserView::kMaxChooserSide
        && std::fabs(r.y) <= AbstractPageableChooserView::kMaxChooserSide && r.width > 0 && r.height > 0
        && r.width <= AbstractPageableChooserView::kMaxChooserSide
        && r.height <= AbstractPageableChooserView::kMaxChooserSide;
}

// The header row's text: bold and white.
void SetHeaderRowText(wp::TableProperties& record)
{
    wp::StyleChange& change = *record.headerRowProperties.characterStyle;
    change.bold = true;
    change.color = 0xFFFFFFFF;
    // The mask names just the two fields written above.
    change.mask = wp::StyleChange::kBold | wp::StyleChange::kColor;
}

} // namespace

// ---- ExampleTable ----

ExampleTable::ExampleTable(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
    _tableProperties.lineThickness = 1;
    _tableProperties.lineColor = kInitialLineColor;
}

Ref<ExampleTable> ExampleTable::init(GraphicsRect frame)
{
    return adoptRef(new ExampleTable(frame));
}

ExampleTable::~ExampleTable()
{
    _delegate = nullptr;
}

Ref<ExampleTable> ExampleTable::copy() const
{
    // The new preview fills a record of its own, so counts and colours changed on the copy leave
    // the source as it was; buildStyles relies on this when it derives one layout from another.
    Ref<ExampleTable> preview = init(frame());
    preview->_tableProperties.fromTableProperties(_tableProperties);
    return preview;
}

void ExampleTable::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UIView::touchesEnded(touches, event);
    // The delegate may let go of the chooser, and this preview with it, in answer to the tap; the
    // reference keeps the preview alive until the call returns.
    Ref<ExampleTable> keep(*this);
    if (_delegate)
        _delegate->exampleTableWasSelected(*this);
}

void ExampleTable::setBounds(GraphicsRect bounds)
{
    const GraphicsRect old = this->bounds();
    UIView::setBounds(bounds);
    // Read back after the base call, so the comparison uses the size actually in effect. A change
    // of origin alone draws nothing again.
    const GraphicsRect now = this->bounds();
    if (now.width != old.width || now.height != old.height)
        setNeedsDisplay();
}

// The whole bounds are passed on, not the rectangle asked for, because row and column sizes are
// worked out from the full size.
void ExampleTable::drawRect(const GraphicsRect&)
{
    // The base view draws nothing over the clear background; calling it
    // would mark the preview as one that does not draw.
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawTable(*context, _tableProperties, bounds());
}

// Paints in layers: shadowed frame, header column, rows with the lines above them, column lines,
// then the frame again. For a rectangle of 88 by 70 at the origin, the inset leaves 80 by 62 at
// (4, 4). With one header row, three body rows and four columns in all, rows are 15 high (62 / 4,
// cut down) and columns 20 wide.
void ExampleTable::drawTable(GraphicsContext& context, const wp::TableProperties& record, GraphicsRect rect)
{
    const GraphicsRect r { rect.x + kInset, rect.y + kInset, rect.width - 2 * kInset, rect.height - 2 * kInset };
    if (!Usable(r))
        return;
    const double x = r.x, y = r.y, w = r.width, h = r.height;
    context.SaveState();
    const uint32_t c1 = record.rowColor, c2 = record.rowColorAlternate;
    // Without smoothing, the thin lines and the edges of the fills stay sharp.
    context.SetAntialias(false);
    // Negative counts are taken as zero, and the 64-bit type keeps the sums below from
    // overflowing.
    const int64_t headerRows = std::max(0, record.numberOfHeaderRows);
    const int64_t footerRows = std::max(0, record.numberOfFooterRows);
    const int64_t bodyRows = std::max(0, record.numberOfNormalRows);
    const int64_t headerColumns = std::max(0, record.numberOfHeaderColumns);
    const int64_t columns = headerColumns + std::max(0, record.numberOfNormalColumns);
    const int64_t n = headerRows + bodyRows + footerRows;
    // Rows and columns of at least one point, else the frame alone.
    const int64_t RH = n > 0 ? static_cast<int64_t>(h / double(n)) : 0;
    // Cutting down to whole points gives 0 when there are more columns than points: 100 columns in
    // 80 points make 0.8, which becomes 0 and skips the grid.
    const int64_t CW = columns > 0 ? static_cast<int64_t>(w / double(columns)) : 0;
    double column = std::trunc(x);
    double Y = std::trunc(y);

    context.SetStrokeColor(kBlack);
    context.SetLineWidth(1);
    context.SetShadow({ 0, 0 }, kShadowBlur, kShadowColor);
    context.StrokeRect({ x, y, w - 1, h });
    // Cleared before the grid, so that the fills and lines cast no shadow of their own.
    context.ClearShadow();

    if (RH >= 1 && CW >= 1) {
        SetStrokeColorWithCOLORREF(context, record.lineColor);
        // A line no thicker than the table it draws.
        context.SetLineWidth(std::min<double>(std::max(0, record.lineThickness), std::max(w, h)));
        // The band covers the body rows only. Header and footer rows run the full width, while
        // body fills start to the right of the band and leave it visible.
        if (headerColumns > 0) {
            SetFillColorWithCOLORREF(context, record.headerColumnColor);
            context.FillRect(
                { x, y + double(RH * headerRows) + 0.5, double(CW * headerColumns), double(RH * bodyRows) });
        }
        // Q carries the fill for the next body row. It starts at the first colour again after a
        // header row, so three alternating body rows come out as c1, c2, c1.
        uint32_t Q = c1;
        for (int64_t i = 0; i < n; ++i) {
            if (i < headerRows) {
                SetFillColorWithCOLORREF(context, record.headerRowColor);
                context.FillRect({ x, Y, w, double(RH) });
                Q = c1;
            } else {
                // With one header, three body and one footer row, n is 5 and the footer is row 4.
                const bool footer = i >= n - footerRows;
                if (footer)
                    Q = record.footerColor;
                // The last row takes what the rounding left over. In the example above the rows
                // start at 4, 19, 34 and 49, and the last is 66 - 49 = 17 high instead of 15.
                const double height = i == n - 1 ? std::trunc(y + h - Y) : double(RH);
                const double left = footer ? x : x + double(CW * headerColumns);
                const double width = footer ? w : w - double(CW * headerColumns);
                SetFillColorWithCOLORREF(context, Q);
                context.FillRect({ left, Y, width, height });
                if (!footer && record.alternatingRowColors)
                    Q = Q == c1 ? c2 : c1;
            }
            // The line along a row's top is stroked after that row's fill, which would otherwise
            // cover part of it. The first row needs none, since the outer frame runs there.
            if (i > 0) {
                context.BeginPath();
                context.MoveTo(x, Y);
                context.LineTo(x + w, Y);
                context.StrokePath();
            }
            Y += double(RH);
        }
        // Column lines wait until all rows are filled, or the fills would paint over them.
        for (int64_t i = 0; i < columns; ++i) {
            context.BeginPath();
            context.MoveTo(column, y);
            context.LineTo(column, y + h - 1);
            context.StrokePath();
            column += double(CW);
        }
    }

    // The fills and grid lines have run over the first frame, so it is stroked again, this time
    // without a shadow.
    context.SetLineWidth(1);
    context.SetStrokeColor(kBlack);
    context.StrokeRect({ x, y, w - 1, h });
    context.SetAntialias(true);
    context.RestoreState();
}

// ---- TableChooserView ----

TableChooserView::TableChooserView(GraphicsRect frame) : ExampleGridChooserView(frame, kTableChooserGrid) { }

Ref<TableChooserView> TableChooserView::init(GraphicsRect frame)
{
    Ref<TableChooserView> view = adoptRef(new TableChooserView(frame));
    // Runs once the view is fully constructed and owned, because it adds subviews and hands out
    // pointers to the view.
    view->buildStyles();
    return view;
}

TableChooserView::~TableChooserView()
{
    m_tableViewDelegate = nullptr;
    // A preview may be kept by someone else after the chooser is gone; without this it would
    // report a tap to a destroyed object.
    for (ExampleTable* preview : previews())
        preview->setDelegate(nullptr);
}

std::vector<ExampleTable*> TableChooserView::previews() const
{
    std::vector<ExampleTable*> out;
    for (const Ref<ExampleTable>& preview : m_previews)
        out.push_back(preview.get());
    return out;
}

// Makes four base layouts, P0 to P3, then copies all four once for each of five more colour
// schemes, which gives 24 previews. The base layouts must be finished before the first scheme is
// made, since later changes to them would not reach the copies.
void TableChooserView::buildStyles()
{
    Ref<ExampleTable> p0 = ExampleTable::init();
    p0->setDelegate(this);
    {
        wp::TableProperties& t = p0->mutableTableProperties();
        t.numberOfFooterRows = 0;
        t.numberOfHeaderColumns = 1;
        t.numberOfHeaderRows = 1;
        t.numberOfNormalColumns = 3;
        t.numberOfNormalRows = 3;
        t.alternatingRowColors = true;
        t.rowColor = 0xFFFFFFFF;
        t.rowColorAlternate = 0xDCDCDCFF;
        t.lineThickness = 1;
        t.lineColor = 0xFFFFFFFF;
        t.headerColumnColor = 0x408040FF;
        t.headerRowColor = 0x000080FF;
        t.footerColor = 0x000080FF;
        SetHeaderRowText(t);
    }
    // copy() leaves the delegate unset, so each copy is connected to this chooser here; a preview
    // without it would ignore taps.
    const auto copyOf = [this](const ExampleTable& preview) {
        Ref<ExampleTable> made = preview.copy();
        made->setDelegate(this);
        return made;
    };
    Ref<ExampleTable> p1 = copyOf(p0);
    p1->mutableTableProperties().numberOfHeaderColumns = 0;
    // Derived from P1, so it has no header column either. Dropping the header row and adding a
    // body row keeps the total at four rows.
    Ref<ExampleTable> p2 = copyOf(p1);
    {
        wp::TableProperties& t = p2->mutableTableProperties();
        t.numberOfHeaderRows = 0;
        t.numberOfNormalRows = 4;
        t.rowColor = 0xDCDCDCFF;
        t.rowColorAlternate = 0xC4C4C4FF;
    }
    // One header, three body and one footer row make five, so its rows are lower than those of the
    // other layouts at the same size.
    Ref<ExampleTable> p3 = copyOf(p0);
    p3->mutableTableProperties().numberOfFooterRows = 1;

    // One scheme: the four layouts copied, the scheme's colours set on
    // all, then each copy's own changes (P0 to P3 by index).
    struct Scheme {
        uint32_t headerColumn, headerRow, footer, alternate, lines;
        bool alternating;
    };
    // The scheme has no body colour: P0, P1 and P3 keep their white first row colour, and P2 would
    // keep its grey one unless the own step changes it. That step runs last, so it can also
    // override a scheme colour for a single layout.
    const auto scheme = [&](const Scheme& s, const auto& own) {
        std::vector<Ref<ExampleTable>> four;
        for (const Ref<ExampleTable>& source : { p0, p1, p2, p3 }) {
            Ref<ExampleTable> made = copyOf(source);
            wp::TableProperties& t = made->mutableTableProperties();
            t.headerColumnColor = s.headerColumn;
            t.headerRowColor = s.headerRow;
            t.footerColor = s.footer;
            t.rowColorAlternate = s.alternate;
            t.lineColor = s.lines;
            t.alternatingRowColors = s.alternating;
            four.push_back(made);
        }
        own(four);
        return four;
    };
    const auto whiteBodyOfP2
        = [](std::vector<Ref<ExampleTable>>& four) { four[2]->mutableTableProperties().rowColor = 0xFFFFFFFF; };
    // Only P0 and P3 have a header column, so only those two need it recoloured to match the
    // header row. P3 alone has a footer row and gets a footer colour of its own.
    std::vector<Ref<ExampleTable>> page4 = scheme(
        { 0x408040FF, 0x000080FF, 0x000080FF, 0xDCDCFFFF, 0x808080FF, true }, [](std::vector<Ref<ExampleTable>>& f) {
            f[0]->mutableTableProperties().headerColumnColor = 0x000080FF;
            f[2]->mutableTableProperties().rowColor = 0xFFFFFFFF;
            f[3]->mutableTableProperties().headerColumnColor = 0x000080FF;
            f[3]->mutableTableProperties().footerColor = 0x0000FFFF;
        });
    std::vector<Ref<ExampleTable>> page5
        = scheme({ 0x008000FF, 0x408040FF, 0x408040FF, 0xDCFFDCFF, 0xC4C4C4FF, true }, whiteBodyOfP2);
    std::vector<Ref<ExampleTable>> page6
        = scheme({ 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, true }, whiteBodyOfP2);
    std::vector<Ref<ExampleTable>> page2
        = scheme({ 0x606060FF, 0x808080FF, 0x808080FF, 0xC4C4C4FF, 0x606060FF, true }, whiteBodyOfP2);
    // The one scheme without alternation: drawTable then fills every body row with rowColor, and
    // the alternate colour stays in the record without being drawn.
    std::vector<Ref<ExampleTable>> page1
        = scheme({ 0xDCDCDCFF, 0xA0A0A0FF, 0xA0A0A0FF, 0xC4C4C4FF, 0x606060FF, false }, whiteBodyOfP2);
    // This page shows the base layouts themselves, not copies.
    std::vector<Ref<ExampleTable>> page3 { p0, p1, p2, p3 };
    // This list sets the display order, which differs from the order in which the pages were made.
    // Adding to the view and to m_previews in the same loop keeps previews() in step with the
    // subviews.
    for (const auto* page : { &page1, &page2, &page3, &page4, &page5, &page6 })
        for (const Ref<ExampleTable>& preview : *page) {
            addSubview(*preview);
            m_previews.push_back(preview);
        }
}

void TableChooserView::exampleTableWasSelected(ExampleTable& preview)
{
    if (m_tableViewDelegate)
        m_tableViewDelegate->tableWasSelected(preview.tableProperties());
}

// Passes a new content size to the chooser's own delegate; PageableTableChooserView hands it on to
// its grid code, while TableStyleChooserView ignores it.
void TableChooserView::reportContentSize(GraphicsSize size)
{
    if (m_tableViewDelegate)
        m_tableViewDelegate->tableChooserViewContentSizeDidChange(size);
}

// ---- PageableTableChooserView ----

PageableTableChooserView::PageableTableChooserView(Ref<TableChooserView> chooser)
    : PageableExampleGridView(chooser),
      m_tableChooser(*chooser)
{
}

Ref<PageableTableChooserView> PageableTableChooserView::init(GraphicsRect frame)
{
    Ref<PageableTableChooserView> view = adoptRef(new PageableTableChooserView(TableChooserView::init()));
    // The qualified name is needed: the static init of this class hides the inherited one, and a
    // plain init() would make another view instead of setting up this one.
    view->AbstractPageableChooserView::init();
    view->initWrapper();
    // Connected before the frame is set, so that a content size reported in answer to the new
    // frame already reaches this view.
    view->m_tableChooser.setViewDelegate(view.get());
    view->setFrame(frame);
    return view;
}

PageableTableChooserView::~PageableTableChooserView()
{
    m_delegate = nullptr;
    // The chooser is reference counted and may live on, so it must not keep a pointer to this
    // view.
    m_tableChooser.setViewDelegate(nullptr);
}

void PageableTableChooserView::tableChooserViewContentSizeDidChange(GraphicsSize size)
{
    exampleGridContentSizeDidChange(m_tableChooser, size);
}

void PageableTableChooserView::tableWasSelected(const wp::TableProperties& record)
{
    if (m_delegate)
        m_delegate->tableWasSelected(record);
}

// ---- TableStyleChooserView ----

TableStyleChooserView::TableStyleChooserView(GraphicsRect frame)
    : UIView(frame),
      m_chooser(TableChooserView::init()) { }

Ref<TableStyleChooserView> TableStyleChooserView::init(GraphicsRect frame)
{
    Ref<TableStyleChooserView> view = adoptRef(new TableStyleChooserView(frame));
    view->setBackgroundColor(AbstractPageableChooserView::kBackgroundColor);
    TableChooserView& chooser = *view->m_chooser;
    chooser.setTag(AbstractPageableChooserView::kContentTag);
    chooser.setAutoresizesSubviews(true);
    chooser.setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // Two separate links: the view delegate receives picked records and content sizes, the other
    // is the chooser's delegate as a scroll view. The destructor has to undo both.
    chooser.setViewDelegate(view.get());
    chooser.setDelegate(view.get());
    view->addSubview(chooser);
    return view;
}

TableStyleChooserView::~TableStyleChooserView()
{
    m_viewDelegate = nullptr;
    m_chooser->setViewDelegate(nullptr);
    m_chooser->setDelegate(nullptr);
}

void TableStyleChooserView::layoutSubviews()
{
    UIView::layoutSubviews();
    const GraphicsRect b = bounds();
    // Clamping alone would let NaN through, so a width or height that is not finite becomes 0
    // first.
    const double w
        = std::isfinite(b.width) ? std::clamp(b.width, 0.0, AbstractPageableChooserView::kMaxChooserSide) : 0;
    // A height of 220 gives the chooser 200; a height of 10 would give -10 and is raised to 0.
    const double h
        = std::isfinite(b.height) ? std::clamp(b.height - 20, 0.0, AbstractPageableChooserView::kMaxChooserSide) : 0;
    m_chooser->setFrame({ 0, 0, w, h });
}

void TableStyleChooserView::tableWasSelected(const wp::TableProperties& record)
{
    // The same record reference is passed on, so it still belongs to the tapped preview when the
    // delegate sees it.
    if (m_viewDelegate)
        m_viewDelegate->tableWasSelected(record);
}

} // namespace kelmo
