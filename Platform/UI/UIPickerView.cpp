/*
 * Draws and drives wheels set side by side, each a column of rows with an offset that says which
 * row stands at the middle band. load reads counts and sizes from the data source and delegate,
 * and ensureLoaded runs it on first need after either is replaced. Selection from code, drags,
 * taps, keys and wheel notches end in settle, which jumps or starts a move that tick advances;
 * finishSettle then tells the delegate if the user changed the row. Rows appear either as delegate
 * views, kept by placeViews, or as titles painted by drawRect.
 */
#include "Platform/UI/UIPickerView.h"

#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UILimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// A move this long or less is a tap.
constexpr double kTapSlop = 6;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr GraphicsColor kIndicatorLine { 0.78, 0.78, 0.8, 1 };
constexpr GraphicsColor kFarText { 0.6, 0.6, 0.6, 1 };

// Fast at first, slowing to rest: half the time covers 1 - 0.5 * 0.5 = 0.75 of the way. Input
// outside 0 to 1 is clamped, so a late tick cannot carry a wheel past its target.
double EaseOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t);
}

} // namespace

// A frame with neither width nor height gets the default size at its origin; one with either set
// is used as given.
UIPickerView::UIPickerView(GraphicsRect frame)
    : UIView(frame.width == 0 && frame.height == 0 ? GraphicsRect { frame.x, frame.y, 320, kDefaultHeight } : frame)
{
    setBackgroundColor(UIControlColors::kWhite);
    setClipsToBounds(true);
}

UIPickerView::~UIPickerView()
{
    if (m_timer)
        m_timer->Invalidate();
}

Ref<UIPickerView> UIPickerView::Create(GraphicsRect frame)
{
    return adoptRef(new UIPickerView(frame));
}

void UIPickerView::setDataSource(UIPickerViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // Only marks the wheels stale. The next layout or query loads them, so setting the data source
    // and the delegate in a row can cost a single load.
    m_loaded = false;
    setNeedsLayout();
    setNeedsDisplay();
}

void UIPickerView::setDelegate(UIPickerViewDelegate* delegate)
{
    m_delegate = delegate;
    m_loaded = false;
    setNeedsLayout();
    setNeedsDisplay();
}

void UIPickerView::setShowsSelectionIndicator(bool on)
{
    m_showsIndicator = on;
    setNeedsDisplay();
}

// Answers the delegate's size if it is usable, else the fallback. No value is a normal answer and
// falls back quietly; infinite, NaN, zero, negative and oversized ones are reported too. Row
// heights must stay above zero because offsets are divided by them.
double UIPickerView::sanitized(std::optional<double> value, double fallback, const char* what)
{
    if (!value)
        return fallback;
    if (!std::isfinite(*value) || !(*value > 0) || *value > UILimits::kMaxTableRowHeight) {
        std::fprintf(stderr, "kelmo: a picker's delegate answered a %s of %g; the default is used\n", what, *value);
        return fallback;
    }
    return *value;
}

// Rebuilds all wheels. Only the selected row is carried over from the old ones, by component
// index; a move in progress is not.
void UIPickerView::load()
{
    // Set first, so a data source or delegate that queries the picker from inside the calls below
    // does not start load again through ensureLoaded.
    m_loaded = true;
    std::vector<Wheel> old = std::move(m_wheels);
    m_wheels.clear();
    for (Wheel& wheel : old) {
        for (auto& [row, view] : wheel.views) {
            view->removeFromSuperview();
            m_reusable.push_back(view);
        }
    }
    long count = m_dataSource ? m_dataSource->numberOfComponentsInPickerView(*this) : 0;
    // A negative count cast to size_t would ask for a huge vector, so the range is cut before the
    // resize.
    count = std::clamp(count, 0L, 64L);
    m_wheels.resize(size_t(count));
    const GraphicsRect b = bounds();
    // An equal share of what is left after the side insets and the gaps between wheels, and 0 in a
    // picker too narrow for those. A width from the delegate replaces it for that wheel alone; the
    // others keep the same share.
    const double shared
        = count ? std::max(0.0, (b.width - 2 * kSideInset - kComponentSpacing * double(count - 1)) / double(count)) : 0;
    double x = kSideInset;
    for (long c = 0; c < count; ++c) {
        Wheel& wheel = m_wheels[size_t(c)];
        long rows = m_dataSource->numberOfRowsInComponent(*this, c);
        if (rows > UILimits::kMaxTableRows) {
            std::fprintf(stderr, "kelmo: a picker's data source answered %ld rows; %ld are shown\n", rows,
                UILimits::kMaxTableRows);
            rows = UILimits::kMaxTableRows;
        }
        wheel.rows = std::max(0L, rows);
        wheel.rowHeight = m_delegate ? sanitized(m_delegate->rowHeightForComponent(*this, c), kRowHeight, "row height")
                                     : kRowHeight;
        wheel.width = m_delegate ? sanitized(m_delegate->widthForComponent(*this, c), shared, "width") : shared;
        wheel.x = x;
        x += wheel.width + kComponentSpacing;
        // A wheel that now has fewer rows pulls the selection back: row 9 becomes 4 when 5 rows
        // are left.
        if (size_t(c) < old.size()) {
            wheel.selected = std::clamp(old[size_t(c)].selected, 0L, std::max(0L, wheel.rows - 1));
        }
        // A wheel resting on a row has the offset row * rowHeight: row 3 at a height of 40 gives
        // 120. Placing, drawing and rounding back to a row all build on this.
        wheel.offset = double(wheel.selected) * wheel.rowHeight;
    }
    placeViews();
    setNeedsDisplay();
}

void UIPickerView::ensureLoaded()
{
    if (!m_loaded)
        load();
}

void UIPickerView::reloadAllComponents()
{
    load();
}

// Rereads the row count of one wheel; its row height and width stay as load found them. A running
// move ends at once on the clamped selection, with no didSelectRow from here.
void UIPickerView::reloadComponent(long component)
{
    ensureLoaded();
    if (component < 0 || component >= long(m_wheels.size()) || !m_dataSource)
        return;
    Wheel& wheel = m_wheels[size_t(component)];
    for (auto& [row, view] : wheel.views) {
        view->removeFromSuperview();
        m_reusable.push_back(view);
    }
    // Emptied so that placeViews asks the delegate again for the rows in sight, whose content may
    // have changed.
    wheel.views.clear();
    wheel.rows = std::clamp(m_dataSource->numberOfRowsInComponent(*this, component), 0L, UILimits::kMaxTableRows);
    wheel.selected = std::clamp(wheel.selected, 0L, std::max(0L, wheel.rows - 1));
    wheel.offset = double(wheel.selected) * wheel.rowHeight;
    wheel.start = -1;
    placeViews();
    setNeedsDisplay();
}

long UIPickerView::numberOfComponents()
{
    ensureLoaded();
    return long(m_wheels.size());
}

long UIPickerView::numberOfRowsInComponent(long component)
{
    ensureLoaded();
    return component >= 0 && component < long(m_wheels.size()) ? m_wheels[size_t(component)].rows : 0;
}

GraphicsSize UIPickerView::rowSizeForComponent(long component)
{
    ensureLoaded();
    if (component < 0 || component >= long(m_wheels.size()))
        return {};
    return { m_wheels[size_t(component)].width, m_wheels[size_t(component)].rowHeight };
}

// While a wheel moves this is still the row it last settled on. An unknown component and a wheel
// without rows both answer -1.
long UIPickerView::selectedRowInComponent(long component)
{
    ensureLoaded();
    if (component < 0 || component >= long(m_wheels.size()) || m_wheels[size_t(component)].rows == 0)
        return -1;
    return m_wheels[size_t(component)].selected;
}

// The offset that brings the last row to the middle: 5 rows of 40 points give 160.
double UIPickerView::maxOffset(const Wheel& wheel) const
{
    return double(std::max(0L, wheel.rows - 1)) * wheel.rowHeight;
}

// A row or component out of range is ignored, not clamped. The move does not count as the user's,
// so the delegate hears nothing.
void UIPickerView::selectRow(long row, long component, bool animated)
{
    ensureLoaded();
    if (component < 0 || component >= long(m_wheels.size()))
        return;
    Wheel& wheel = m_wheels[size_t(component)];
    if (row < 0 || row >= wheel.rows)
        return;
    settle(component, row, animated, false);
}

void UIPickerView::stepComponent(long component, long rows)
{
    ensureLoaded();
    if (component < 0 || component >= long(m_wheels.size()))
        return;
    Wheel& wheel = m_wheels[size_t(component)];
    if (wheel.rows == 0)
        return;
    // Steps made while the wheel runs add up from its target: with row 2 selected and row 3 on the
    // way, one more step goes to 4 and not to 3 again.
    const long base = wheel.start >= 0 ? long(std::lround(wheel.to / wheel.rowHeight)) : wheel.selected;
    const long row = std::clamp(base + rows, 0L, wheel.rows - 1);
    // Kept from the first of several steps, so that finishSettle compares with the row the user
    // began at.
    if (wheel.leftRow < 0)
        wheel.leftRow = wheel.selected;
    settle(component, row, true, true);
}

// Sends a wheel to a row, at once or over time. selected changes only on arrival; until then from,
// to and start describe the move, and a start below 0 means none is running. The caller must have
// checked component and row.
void UIPickerView::settle(long component, long row, bool animated, bool byUser)
{
    Wheel& wheel = m_wheels[size_t(component)];
    // A move from code drops a pending user change, so it is not reported later.
    if (!byUser)
        wheel.leftRow = -1;
    // Starting at the present offset lets a new move take over a running one without a jump.
    wheel.from = wheel.offset;
    wheel.to = double(row) * wheel.rowHeight;
    // A drag can end exactly on its row. There is nothing to animate then, but finishSettle must
    // still run to report the change.
    if (!animated || wheel.from == wheel.to) {
        wheel.start = -1;
        wheel.offset = wheel.to;
        wheel.selected = row;
        finishSettle(component);
        return;
    }
    wheel.start = UIApplication::now();
    // One repeating timer serves all the wheels, so a second wheel set moving joins the ticks of
    // the first.
    if (!m_timer) {
        // The timer holds the picker by address; the destructor ends it.
        UIPickerView* self = this;
        m_timer = UIApplication::runLoop().ScheduleTimer(kFrameSeconds, true, [self](Timer&) { self->tick(); });
    }
    setNeedsDisplay();
}

void UIPickerView::tick()
{
    // The delegate, called through finishSettle, may let go of the picker; this holds it to the
    // end of the tick.
    Ref<UIPickerView> keep(*this);
    const double now = UIApplication::now();
    bool moving = false;
    for (long c = 0; c < long(m_wheels.size()); ++c) {
        Wheel& wheel = m_wheels[size_t(c)];
        if (wheel.start < 0)
            continue;
        const double t = (now - wheel.start) / kSettleSeconds;
        if (t >= 1) {
            wheel.start = -1;
            wheel.offset = wheel.to;
            // to was made as row * rowHeight, so dividing and rounding gives the row back despite
            // floating point error.
            wheel.selected = long(std::lround(wheel.to / wheel.rowHeight));
            finishSettle(c);
            // The delegate may have reloaded the picker with fewer components.
            if (size_t(c) >= m_wheels.size())
                break;
        } else {
            wheel.offset = wheel.from + (wheel.to - wheel.from) * EaseOut(t);
            moving = true;
        }
    }
    placeViews();
    setNeedsDisplay();
    if (!moving && m_timer) {
        // The timer repeats until it is ended here. Clearing the pointer is what lets settle
        // schedule a new one later.
        m_timer->Invalidate();
        m_timer = nullptr;
    }
}

// Ends a move and reports it if the user's action led to another row. leftRow is -1 for moves from
// code, and a wheel dragged away from row 3 and back to it sends nothing.
void UIPickerView::finishSettle(long component)
{
    Wheel& wheel = m_wheels[size_t(component)];
    const long left = wheel.leftRow;
    wheel.leftRow = -1;
    placeViews();
    setNeedsDisplay();
    // Called last, because the delegate may reload the picker, which replaces the wheels.
    if (left >= 0 && left != wheel.selected && m_delegate)
        m_delegate->didSelectRow(*this, wheel.selected, component);
}

GraphicsRect UIPickerView::componentRect(long component)
{
    ensureLoaded();
    if (component < 0 || component >= long(m_wheels.size()))
        return {};
    const Wheel& wheel = m_wheels[size_t(component)];
    return { wheel.x, 0, wheel.width, bounds().height };
}

// The band spans the whole picker and takes its height from the first wheel, or the default with
// no wheels. Rounding keeps its upper line on a whole point.
GraphicsRect UIPickerView::selectionIndicatorRect()
{
    ensureLoaded();
    const double h = m_wheels.empty() ? kRowHeight : m_wheels.front().rowHeight;
    return { 0, std::round((bounds().height - h) / 2), bounds().width, h };
}

// Where a row lies at the present offset. In a picker 216 high with rows of 40, middle is 88; at
// offset 80, row 2 is at 88 + 80 - 80 = 88, on the band, and row 0 at 8. Rows scrolled away still
// get a rect, outside the bounds.
GraphicsRect UIPickerView::rectForRow(long row, long component)
{
    ensureLoaded();
    if (component < 0 || component >= long(m_wheels.size()))
        return {};
    const Wheel& wheel = m_wheels[size_t(component)];
    if (row < 0 || row >= wheel.rows)
        return {};
    const double middle = std::round((bounds().height - wheel.rowHeight) / 2);
    return { wheel.x, middle + double(row) * wheel.rowHeight - wheel.offset, wheel.width, wheel.rowHeight };
}

double UIPickerView::wheelOffset(long component)
{
    ensureLoaded();
    return component >= 0 && component < long(m_wheels.size()) ? m_wheels[size_t(component)].offset : 0;
}

// Points more than half a spacing outside the outer wheels answer -1.
long UIPickerView::componentAtPoint(GraphicsPoint point)
{
    ensureLoaded();
    for (long c = 0; c < long(m_wheels.size()); ++c) {
        const Wheel& wheel = m_wheels[size_t(c)];
        // The spacing between wheels belongs to the nearer one.
        if (point.x >= wheel.x - kComponentSpacing / 2 && point.x < wheel.x + wheel.width + kComponentSpacing / 2)
            return c;
    }
    return -1;
}

// Null for rows that are not placed now and for wheels that paint titles. It does not load the
// picker first.
UIView* UIPickerView::viewForRow(long row, long component) const
{
    if (component < 0 || component >= long(m_wheels.size()))
        return nullptr;
    auto it = m_wheels[size_t(component)].views.find(row);
    return it == m_wheels[size_t(component)].views.end() ? nullptr : it->second.get();
}

// Keeps views for the rows in sight: takes back the others, asks the delegate for missing ones and
// sets the frames from the offset. When the delegate answers null for the rows, views stays empty
// and drawRect paints that wheel's titles.
void UIPickerView::placeViews()
{
    if (!m_delegate)
        return;
    const double height = bounds().height;
    for (long c = 0; c < long(m_wheels.size()); ++c) {
        Wheel& wheel = m_wheels[size_t(c)];
        if (wheel.rows == 0 || !(wheel.rowHeight > 0))
            continue;
        const double middle = std::round((height - wheel.rowHeight) / 2);
        // With a height of 216, rows of 40 and offset 200, middle is 88: floor(112 / 40) = 2 and
        // ceil(328 / 40) = 9. Row 9 starts at 248, just out of sight, so the range may hold a row
        // more than is seen, but misses none.
        const long first = std::max(0L, long(std::floor((wheel.offset - middle) / wheel.rowHeight)));
        const long last = std::min(wheel.rows - 1, long(std::ceil((wheel.offset - middle + height) / wheel.rowHeight)));
        // Rows out of view give their views back for reuse.
        for (auto it = wheel.views.begin(); it != wheel.views.end();) {
            if (it->first < first || it->first > last) {
                it->second->removeFromSuperview();
                m_reusable.push_back(it->second);
                it = wheel.views.erase(it);
            } else {
                ++it;
            }
        }
        for (long row = first; row <= last; ++row) {
            RefPtr<UIView> view;
            auto it = wheel.views.find(row);
            if (it == wheel.views.end()) {
                // The delegate is offered the view pooled last, which leaves the pool only if it
                // is the one answered. keepReusing holds it should the pool change during the
                // call.
                UIView* reusing = m_reusable.empty() ? nullptr : m_reusable.back().get();
                RefPtr<UIView> keepReusing = reusing;
                view = m_delegate->viewForRow(*this, row, c, reusing);
                if (!view)
                    continue;
                if (view.get() == reusing)
                    m_reusable.pop_back();
                // The data source may have changed the picker meanwhile.
                if (size_t(c) >= m_wheels.size())
                    return;
                wheel.views.emplace(row, *view);
                addSubview(*view);
            } else {
                view = it->second.get();
            }
            // The view keeps its own size, cut to the cell and centred in it: one 20 points high
            // in a row of 40 goes 10 below the row's top.
            const GraphicsRect f = view->frame();
            const double y = middle + double(row) * wheel.rowHeight - wheel.offset;
            view->setFrame({ wheel.x + std::max(0.0, (wheel.width - f.width) / 2),
                y + (wheel.rowHeight - std::min(f.height, wheel.rowHeight)) / 2, std::min(f.width, wheel.width),
                std::min(f.height, wheel.rowHeight) });
        }
    }
    // A few views wait for reuse; more go.
    if (m_reusable.size() > 8)
        m_reusable.erase(m_reusable.begin(), m_reusable.end() - 8);
}

// After the first load, layout only places the rows again; wheel widths stay as load made them for
// the bounds of that time.
void UIPickerView::layoutSubviews()
{
    if (!m_loaded)
        load();
    else
        placeViews();
}

// Gives the selected title of each wheel that paints its rows, with its place at the middle. Being
// const it does not load, so it is empty before the first load.
std::vector<UIView::ShownPart> UIPickerView::shownParts() const
{
    std::vector<ShownPart> parts;
    if (!m_loaded || !m_delegate)
        return parts;
    // The delegate's titles take the picker itself, which they only read.
    UIPickerView& self = const_cast<UIPickerView&>(*this);
    const double height = bounds().height;
    for (long c = 0; c < long(m_wheels.size()); ++c) {
        const Wheel& wheel = m_wheels[size_t(c)];
        if (wheel.rows == 0 || wheel.selected < 0 || wheel.selected >= wheel.rows || !wheel.views.empty())
            continue;
        std::optional<std::u16string> title = m_delegate->titleForRow(self, wheel.selected, c);
        if (!title || title->empty())
            continue;
        const double middle = std::round((height - wheel.rowHeight) / 2);
        parts.push_back({ { wheel.x, middle, wheel.width, wheel.rowHeight }, std::move(*title) });
    }
    return parts;
}

void UIPickerView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    ensureLoaded();
    const double height = bounds().height;
    Ref<Font> font = Font::SystemFont(21);
    for (long c = 0; c < long(m_wheels.size()); ++c) {
        const Wheel& wheel = m_wheels[size_t(c)];
        // A wheel with even one row view is not painted, so titles never lie under views.
        if (wheel.rows == 0 || !m_delegate || !wheel.views.empty())
            continue;
        const double middle = std::round((height - wheel.rowHeight) / 2);
        const long first = std::max(0L, long(std::floor((wheel.offset - middle) / wheel.rowHeight)));
        const long last = std::min(wheel.rows - 1, long(std::ceil((wheel.offset - middle + height) / wheel.rowHeight)));
        context->SaveState();
        // Keeps a long title from running into the neighbouring wheels; RestoreState lifts the
        // clip before the next one.
        context->ClipToRect({ wheel.x, 0, wheel.width, height });
        for (long row = first; row <= last; ++row) {
            const std::optional<std::u16string> title = m_delegate->titleForRow(*this, row, c);
            if (!title || title->empty())
                continue;
            const double y = middle + double(row) * wheel.rowHeight - wheel.offset;
            const GraphicsSize size = StringDrawing::SizeOnOneLine(font, *title);
            // Rows away from the indicator fade to grey, as on a wheel.
            const bool centre = std::fabs(y - middle) < wheel.rowHeight / 2;
            // Only a row less than half its height from the middle is black: with rows of 40 and
            // the wheel 15 points past row 2, row 2 is black and row 3, 25 away, is grey.
            context->SetFillColor(centre ? UIControlColors::kBlack : kFarText);
            StringDrawing::DrawAtPoint(*context, font, *title,
                { wheel.x + (wheel.width - size.width) / 2, y + (wheel.rowHeight - size.height) / 2 });
        }
        context->RestoreState();
    }
    // Drawn after the rows, so the lines lie over the painted titles.
    if (m_showsIndicator) {
        const GraphicsRect band = selectionIndicatorRect();
        context->SetFillColor(kIndicatorLine);
        context->FillRect({ 0, band.y, bounds().width, 1 });
        context->FillRect({ 0, band.MaxY() - 1, bounds().width, 1 });
    }
}

void UIPickerView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty())
        return;
    ensureLoaded();
    const GraphicsPoint at = touches.front()->locationInView(this);
    m_touchComponent = componentAtPoint(at);
    m_dragged = false;
    // m_touchStartY stays put as the anchor of the drag, while m_lastY follows each move to
    // measure the speed.
    m_touchStartY = m_lastY = at.y;
    m_lastTime = UIApplication::now();
    m_speed = 0;
    if (m_touchComponent < 0)
        return;
    // The Up and Down keys act on the wheel touched or scrolled last.
    m_keyComponent = m_touchComponent;
    Wheel& wheel = m_wheels[size_t(m_touchComponent)];
    // A touch stops a settling wheel where it is.
    if (wheel.start >= 0) {
        wheel.start = -1;
    }
    // Left alone when already set: a touch that catches a wheel in a user's move keeps the row
    // from before that move, so one report covers both.
    if (wheel.leftRow < 0)
        wheel.leftRow = wheel.selected;
    m_touchStartOffset = wheel.offset;
}

void UIPickerView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    // Checked again, as a reload since the touch began may have left fewer wheels.
    if (touches.empty() || m_touchComponent < 0 || size_t(m_touchComponent) >= m_wheels.size())
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    const double now = UIApplication::now();
    // Points per second over the latest step, positive downwards. Two events at the same time keep
    // the earlier speed instead of dividing by zero.
    if (now > m_lastTime)
        m_speed = (at.y - m_lastY) / (now - m_lastTime);
    m_lastY = at.y;
    m_lastTime = now;
    // Once past the slop the touch stays a drag, even if the finger returns to where it began.
    if (!m_dragged && std::fabs(at.y - m_touchStartY) <= kTapSlop)
        return;
    m_dragged = true;
    Wheel& wheel = m_wheels[size_t(m_touchComponent)];
    // Counted from the start of the touch, so errors do not add up over many events. A finger
    // moving down brings earlier rows: from offset 120, 30 points down gives 90. The ends are hard
    // stops.
    wheel.offset = std::clamp(m_touchStartOffset - (at.y - m_touchStartY), 0.0, maxOffset(wheel));
    placeViews();
    setNeedsDisplay();
}

void UIPickerView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    const long component = m_touchComponent;
    m_touchComponent = -1;
    if (touches.empty() || component < 0 || size_t(component) >= m_wheels.size())
        return;
    Ref<UIPickerView> keep(*this);
    becomeFirstResponder();
    Wheel& wheel = m_wheels[size_t(component)];
    if (wheel.rows == 0)
        return;
    if (!m_dragged) {
        // A tap above or below the indicator moves one row that way.
        const GraphicsPoint at = touches.front()->locationInView(this);
        const GraphicsRect band = selectionIndicatorRect();
        wheel.offset = m_touchStartOffset;
        if (at.y < band.y)
            stepComponent(component, -1);
        else if (at.y >= band.MaxY())
            stepComponent(component, 1);
        else
            wheel.leftRow = -1;
        return;
    }
    // The wheel runs on with the finger's speed (none once it rested),
    // then settles on a row.
    if (UIApplication::now() - m_lastTime > 0.1)
        m_speed = 0;
    // Subtracted because a finger moving down lowers the offset. The result only picks the row:
    // 130 with rows of 40 is lround(3.25) = 3, and settle then runs from the present offset to
    // 120.
    const double coast = std::clamp(wheel.offset - m_speed * kCoastSeconds, 0.0, maxOffset(wheel));
    const long row = std::clamp(long(std::lround(coast / wheel.rowHeight)), 0L, wheel.rows - 1);
    settle(component, row, true, true);
}

// A cancelled touch does not coast but goes to the nearest row. It still counts as the user's
// move, so a changed row is reported.
void UIPickerView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    const long component = m_touchComponent;
    m_touchComponent = -1;
    if (component < 0 || size_t(component) >= m_wheels.size())
        return;
    Wheel& wheel = m_wheels[size_t(component)];
    // An empty wheel takes 0 directly, as its upper bound would be -1, below the lower one.
    const long row = wheel.rows ? std::clamp(long(std::lround(wheel.offset / wheel.rowHeight)), 0L, wheel.rows - 1) : 0;
    settle(component, row, true, true);
}

// One call moves one row whatever the size of dy: positive goes to the next row, negative to the
// one before.
void UIPickerView::wheelNotch(GraphicsPoint point, double dy)
{
    const long component = componentAtPoint(point);
    if (component < 0 || !std::isfinite(dy) || dy == 0)
        return;
    m_keyComponent = component;
    stepComponent(component, dy > 0 ? 1 : -1);
}

bool UIPickerView::handleKeyCommand(const UIKeyCommand& command)
{
    // Both keys count as handled even when the wheel is at its end or has no rows, so they do not
    // go on to UIView.
    if (command.is("Up") || command.is("Down")) {
        stepComponent(m_keyComponent, command.is("Up") ? -1 : 1);
        return true;
    }
    return UIView::handleKeyCommand(command);
}

} // namespace kelmo
