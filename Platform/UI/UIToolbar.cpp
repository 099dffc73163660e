// Bar button items and the toolbar's layout (declared in UIViewController.h).

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIViewController.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Gives the words only for kinds shown as text. Every other value, -1 included, gets an empty
// string, which callers read as "draw or measure a glyph instead".
const char* SystemTitle(int kind)
{
    switch (kind) {
    case kUIBarButtonSystemItemDone:
        return "Done";
    case kUIBarButtonSystemItemCancel:
        return "Cancel";
    case kUIBarButtonSystemItemEdit:
        return "Edit";
    case kUIBarButtonSystemItemSave:
        return "Save";
    case kUIBarButtonSystemItemUndo:
        return "Undo";
    case kUIBarButtonSystemItemRedo:
        return "Redo";
    default:
        return "";
    }
}

std::u16string U16(const std::string& utf8)
{
    return Unicode::DecodeUTF8Lossy(utf8);
}

// Measuring and drawing both take the font from here, so a title is drawn in the font its width
// was computed with. The Done style selects trait value 2, the one the navigation bar's title uses
// too.
Ref<Font> TitleFont(const UIBarButtonItem& item)
{
    return Font::CreateWithUTF8("", UIToolbar::kTitleFontSize, item.style == UIBarButtonItem::Style::kDone ? 2u : 0u);
}

} // namespace

// The view showing one item in a bar: its title, image or glyph; a tap
// runs the item's action.
class UIBarItemView final : public UIControl {
public:
    static Ref<UIBarItemView> Create(UIBarButtonItem& item, bool compact, GraphicsColor tint)
    {
        return adoptRef(new UIBarItemView(item, compact, tint));
    }
    // Clears the item's back pointer only while it still names this view. If the item has since
    // been given a newer view, that pointer must survive the old view's destruction.
    ~UIBarItemView() override
    {
        if (m_item->m_view == this)
            m_item->m_view = nullptr;
    }
    // The item's own title wins over the system title. When both are empty, as for an image or a
    // glyph, the text comes from shownLabel().
    std::u16string shownText() const override
    {
        const std::u16string text = U16(m_item->title.empty() ? m_item->systemTitle() : m_item->title);
        return text.empty() ? m_item->shownLabel() : text;
    }

protected:
    // Tries an image first, then a title, then a drawn glyph, and stops at the first one found.
    // UIToolbar::measuredWidth follows the same order, and the two must stay in step or the
    // content will not fit its frame.
    void drawControl(GraphicsContext& context, const GraphicsRect& b) override
    {
        // The item's own tint is read at each draw and beats the bar's, which was fixed when the
        // view was made.
        const GraphicsColor tint = m_item->tintColor.value_or(m_tint);
        UIImage* image
            = m_compact && m_item->landscapeImagePhone ? m_item->landscapeImagePhone.get() : m_item->image.get();
        if (image) {
            // The image keeps its natural size and is centred, so one larger than the bounds
            // extends equally past both sides.
            const GraphicsSize size = image->GetSize();
            image->drawInRect(context,
                { b.x + (b.width - size.width) / 2, b.y + (b.height - size.height) / 2, size.width, size.height });
            return;
        }
        std::string title = m_item->title.empty() ? m_item->systemTitle() : m_item->title;
        if (!title.empty()) {
            Ref<Font> font = TitleFont(m_item);
            const std::u16string text = U16(title);
            const GraphicsSize size = StringDrawing::SizeOnOneLine(font, text);
            context.SetFillColor(tint);
            StringDrawing::DrawAtPoint(
                context, font, text, { b.x + (b.width - size.width) / 2, b.y + (b.height - size.height) / 2 });
            return;
        }
        // A system glyph: a plain sign for each kind that has none of text.
        const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        context.SetStrokeColor(tint);
        context.SetFillColor(tint);
        context.SetLineWidth(2);
        context.SetLineCap(1);
        context.BeginPath();
        // Coordinates are offsets from the centre, with y growing downwards. The trash can, for
        // example, is a box from cy - 6 to cy + 9 under a lid line at cy - 8.
        switch (m_item->systemItem) {
        case kUIBarButtonSystemItemAdd:
            context.MoveTo(cx - 9, cy);
            context.LineTo(cx + 9, cy);
            context.MoveTo(cx, cy - 9);
            context.LineTo(cx, cy + 9);
            break;
        case kUIBarButtonSystemItemStop:
            context.MoveTo(cx - 7, cy - 7);
            context.LineTo(cx + 7, cy + 7);
            context.MoveTo(cx + 7, cy - 7);
            context.LineTo(cx - 7, cy + 7);
            break;
        case kUIBarButtonSystemItemTrash:
            context.AddRect({ cx - 6, cy - 6, 12, 15 });
            context.MoveTo(cx - 9, cy - 8);
            context.LineTo(cx + 9, cy - 8);
            break;
        case kUIBarButtonSystemItemAction:
            context.AddRect({ cx - 8, cy - 3, 16, 13 });
            context.MoveTo(cx, cy - 11);
            context.LineTo(cx, cy + 4);
            context.MoveTo(cx - 4, cy - 7);
            context.LineTo(cx, cy - 11);
            context.LineTo(cx + 4, cy - 7);
            break;
        // Kinds with neither words nor a sign of their own get a plain 16 by 16 square.
        default:
            context.AddRect({ cx - 8, cy - 8, 16, 16 });
            break;
        }
        context.StrokePath();
    }
    // The action runs only when the touch ends inside the tracking area; a null touch or one that
    // slid off does nothing. The base class finishes its own tracking first, because the action
    // may tear this view down.
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override
    {
        UIControl::endTrackingWithTouch(touch, event);
        if (touch && isPointInsideForTracking(touch->locationInView(this))) {
            // A local reference, because the action may replace the bar's items and release this
            // view, and m_item along with it.
            Ref<UIBarButtonItem> item = m_item;
            item->tap();
        }
    }

private:
    UIBarItemView(UIBarButtonItem& item, bool compact, GraphicsColor tint)
        : UIControl({}),
          m_item(item),
          m_compact(compact),
          m_tint(tint)
    {
        // Not opaque, so the bar's background shows around the title or glyph.
        setOpaque(false);
        // Copies the enabled state as it is now; later changes arrive through
        // UIBarButtonItem::setEnabled, by way of the item's m_view.
        setEnabled(item.isEnabled());
    }
    // A strong reference, while the item's m_view pointing back is a plain pointer. That avoids a
    // reference cycle and is why the destructor has to clear it.
    Ref<UIBarButtonItem> m_item;
    bool m_compact;
    GraphicsColor m_tint;
};

// Items.

Ref<UIBarButtonItem> UIBarButtonItem::itemWithTitle(std::string title, Style style, Action action)
{
    Ref<UIBarButtonItem> item = adoptRef(new UIBarButtonItem());
    item->title = std::move(title);
    item->style = style;
    item->action = std::move(action);
    return item;
}

// No action is set, so tap() does nothing for such an item unless one is assigned later. The bars
// insert the view itself instead of wrapping it in a UIBarItemView.
Ref<UIBarButtonItem> UIBarButtonItem::itemWithCustomView(UIView& view)
{
    Ref<UIBarButtonItem> item = adoptRef(new UIBarButtonItem());
    item->customView = &view;
    return item;
}

Ref<UIBarButtonItem> UIBarButtonItem::itemWithBarButtonSystemItem(int kind, Action action)
{
    Ref<UIBarButtonItem> item = adoptRef(new UIBarButtonItem());
    // A kind outside 0 to kUIBarButtonSystemItemRedo is stored as -1, which has no system title
    // and which measuredWidth counts as having no glyph, so with no width, image or title it takes
    // no room.
    item->systemItem = kind >= 0 && kind <= kUIBarButtonSystemItemRedo ? kind : -1;
    item->action = std::move(action);
    // The Done kind also takes the Done style, which changes its font and so its measured width.
    if (kind == kUIBarButtonSystemItemDone)
        item->style = Style::kDone;
    return item;
}

Ref<UIBarButtonItem> UIBarButtonItem::itemWithImage(
    RefPtr<UIImage> image, RefPtr<UIImage> landscapeImagePhone, Style style, Action action)
{
    Ref<UIBarButtonItem> item = adoptRef(new UIBarButtonItem());
    item->image = std::move(image);
    item->landscapeImagePhone = std::move(landscapeImagePhone);
    item->style = style;
    item->action = std::move(action);
    return item;
}

UIBarButtonItem::~UIBarButtonItem() = default;

std::string UIBarButtonItem::systemTitle() const
{
    return SystemTitle(systemItem);
}

// Updates the view on show as well as the flag. A custom view is left as it is, even when it
// happens to be a UIControl; for it the flag only decides whether tap() runs.
void UIBarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (auto* control = dynamic_cast<UIControl*>(m_view); control && !customView)
        control->setEnabled(enabled);
}

// Does nothing when the item is disabled or has no action, so direct callers are held to the same
// rule as touches.
void UIBarButtonItem::tap()
{
    if (!isEnabled() || !action)
        return;
    // The action may drop the last other reference to the item or assign a new action to it.
    // Holding the item and running a copy keeps both alive until the call returns.
    Ref<UIBarButtonItem> keep(*this);
    Action run = action;
    run(*this);
}

// The toolbar.

UIToolbar::UIToolbar(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0.97, 0.97, 0.97, 1 });
}

// A custom view can outlive the toolbar, so nothing else would clear the pointer to it. Items with
// a UIBarItemView are skipped here, as that view's destructor does the clearing.
UIToolbar::~UIToolbar()
{
    for (const Ref<UIBarButtonItem>& item : m_items) {
        if (item->customView && item->m_view == item->customView.get())
            item->m_view = nullptr;
    }
}

Ref<UIToolbar> UIToolbar::Create(GraphicsRect frame)
{
    return adoptRef(new UIToolbar(frame));
}

// Empties m_views so that layoutSubviews sees a count differing from the item count and builds new
// views. The layout runs at once, so views and frames are ready on return. The animation flag is
// ignored.
void UIToolbar::setItems(UIBarButtonItemList items, bool)
{
    for (Ref<UIView>& view : m_views)
        view->removeFromSuperview();
    m_views.clear();
    // Must run before m_items is replaced, as the old items are still needed to release their
    // custom views.
    for (const Ref<UIBarButtonItem>& item : m_items) {
        if (item->m_view && item->customView && item->m_view == item->customView.get())
            item->m_view = nullptr;
    }
    m_items = std::move(items);
    m_frames.clear();
    setNeedsLayout();
    layoutIfNeeded();
}

void UIToolbar::setBarStyle(int style)
{
    // Every style but 1 is treated as 0.
    m_barStyle = style == 1 ? 1 : 0;
    setBackgroundColor(m_barStyle == 1 ? GraphicsColor { 0.1, 0.1, 0.1, m_translucent ? 0.9 : 1.0 }
                                       : GraphicsColor { 0.97, 0.97, 0.97, m_translucent ? 0.94 : 1.0 });
    setNeedsLayout();
}

void UIToolbar::setTranslucent(bool on)
{
    // Translucency is part of the background colour's alpha, so the style is applied again to
    // rebuild that colour.
    m_translucent = on;
    setBarStyle(m_barStyle);
}

void UIToolbar::setTintColor(std::optional<GraphicsColor> color)
{
    m_tint = color;
    // The items' views are made again in the new tint.
    setItems(UIBarButtonItemList(m_items));
}

void UIToolbar::setBounds(GraphicsRect bounds)
{
    const GraphicsRect old = this->bounds();
    UIView::setBounds(bounds);
    // Layout depends on the size alone; a moved origin needs none.
    if (old.width != bounds.width || old.height != bounds.height)
        setNeedsLayout();
}

// Picks the first rule that applies: flexible space, fixed space, explicit width, custom view,
// image, title, glyph. The navigation bar measures its items with this too.
double UIToolbar::measuredWidth(const UIBarButtonItem& item) const
{
    // NaN, infinite, zero and negative widths become 0 and huge ones are capped at 100000, so one
    // bad item cannot spoil the running sums in layoutSubviews.
    auto sane = [](double w) { return std::isfinite(w) && w > 0 ? std::min(w, 1e5) : 0.0; };
    // Flexible space counts as 0 here; its real width is the share worked out in layoutSubviews
    // once the other items are summed.
    if (item.isFlexibleSpace())
        return 0;
    if (item.isFixedSpace())
        return sane(item.width);
    if (sane(item.width) > 0)
        return sane(item.width);
    if (item.customView)
        return sane(item.customView->frame().width);
    // The same 44-point limit decides the compact flag given to UIBarItemView, so the image
    // measured is the one drawn.
    const bool compact = bounds().height < 44;
    if (UIImage* image = compact && item.landscapeImagePhone ? item.landscapeImagePhone.get() : item.image.get())
        return std::ceil(image->GetSize().width) + 2 * kTitlePadding;
    const std::string title = item.title.empty() ? item.systemTitle() : item.title;
    // Rounded up so the text is never cut by a fraction: a title 40.3 points wide takes 41 plus
    // the padding on both sides.
    if (!title.empty())
        return std::ceil(StringDrawing::SizeOnOneLine(TitleFont(item), U16(title)).width) + 2 * kTitlePadding;
    return item.systemItem >= 0 ? kGlyphWidth : 0;
}

std::vector<GraphicsRect> UIToolbar::itemFrames()
{
    // Runs any pending layout first, so the frames match the current items and bounds.
    layoutIfNeeded();
    return m_frames;
}

// Works in two passes: the first sums the fixed widths and gaps to find what is left for flexible
// spaces, the second places the items from left to right.
void UIToolbar::layoutSubviews()
{
    const GraphicsRect b = bounds();
    const size_t n = m_items.size();
    std::vector<double> widths(n);
    double used = 2 * kEdgeMargin;
    size_t flexible = 0;
    for (size_t i = 0; i < n; ++i) {
        widths[i] = measuredWidth(m_items[i]);
        used += widths[i];
        flexible += m_items[i]->isFlexibleSpace();
        // A gap goes only between two neighbours that are both real items; next to a space item
        // the space itself does the separating. The placing loop repeats this test, and both must
        // agree or the items will not end at the margin.
        if (i + 1 < n && !m_items[i]->isFlexibleSpace() && !m_items[i]->isFixedSpace()
            && !m_items[i + 1]->isFlexibleSpace() && !m_items[i + 1]->isFixedSpace())
            used += kItemSpacing;
    }
    // Flexible spaces split the leftover equally: with 320 points of width, 200 used and two
    // spaces, each gets 60. When the items already overflow, the share is 0 and they run past the
    // right edge.
    const double share = flexible ? std::max(0.0, b.width - used) / double(flexible) : 0;
    // Views: made once per item list; a custom view is its own.
    if (m_views.size() != n) {
        for (Ref<UIView>& view : m_views)
            view->removeFromSuperview();
        m_views.clear();
        const GraphicsColor tint = m_tint.value_or(m_barStyle == 1 ? UIControlColors::kWhite : UIControlColors::kTint);
        for (const Ref<UIBarButtonItem>& item : m_items) {
            if (item->customView) {
                m_views.push_back(*item->customView);
            } else {
                Ref<UIBarItemView> view = UIBarItemView::Create(item, b.height < 44, tint);
                // Space items get a view as well, only hidden, so that m_views and m_items keep
                // matching indexes.
                view->setHidden(item->isFlexibleSpace() || item->isFixedSpace());
                m_views.push_back(view);
            }
            // Lets UIBarButtonItem::setEnabled reach the view on show. The pointer owns nothing;
            // m_views holds the reference.
            item->m_view = m_views.back().get();
            addSubview(m_views.back());
        }
    }
    m_frames.assign(n, {});
    double x = kEdgeMargin;
    for (size_t i = 0; i < n; ++i) {
        const double w = m_items[i]->isFlexibleSpace() ? share : widths[i];
        GraphicsRect frame { x, 0, w, b.height };
        if (m_items[i]->customView) {
            // A custom view keeps its height up to the bar's and is centred: 30 points high in a
            // 44-point bar gives y = 7. Other items fill the full height.
            const double h = std::min(m_items[i]->customView->frame().height, b.height);
            frame = { x, std::round((b.height - h) / 2), w, h };
        }
        m_frames[i] = frame;
        m_views[i]->setFrame(frame);
        x += w;
        if (i + 1 < n && !m_items[i]->isFlexibleSpace() && !m_items[i]->isFixedSpace()
            && !m_items[i + 1]->isFlexibleSpace() && !m_items[i + 1]->isFixedSpace())
            x += kItemSpacing;
    }
}

void UIToolbar::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // The hairline along the bar's top edge.
    context->SetFillColor(m_barStyle == 1 ? GraphicsColor { 0, 0, 0, 1 } : GraphicsColor { 0.7, 0.7, 0.7, 1 });
    context->FillRect({ 0, 0, bounds().width, 0.5 });
}

// The navigation bar.

namespace {

// The back button: a chevron and the back title; a tap runs the bar's
// onBack.
class BackButton final : public UIControl {
public:
    static Ref<BackButton> Create(std::string title, GraphicsColor tint, std::function<void()> action)
    {
        return adoptRef(new BackButton(std::move(title), tint, std::move(action)));
    }
    std::u16string shownText() const override { return U16(m_title); }
    // The chevron's column plus the rounded-up title. drawControl starts the text at the same
    // kBackChevronWidth, so the two must change together.
    double preferredWidth() const
    {
        return UINavigationBar::kBackChevronWidth
            + std::ceil(StringDrawing::SizeOnOneLine(Font::SystemFont(UIToolbar::kTitleFontSize), U16(m_title)).width);
    }

protected:
    void drawControl(GraphicsContext& context, const GraphicsRect& b) override
    {
        const double cy = b.y + b.height / 2;
        context.BeginPath();
        // The chevron runs from (9, -8) through its tip at (2, 0) to (9, 8), measured from the
        // left edge and the vertical middle.
        context.MoveTo(b.x + 9, cy - 8);
        context.LineTo(b.x + 2, cy);
        context.LineTo(b.x + 9, cy + 8);
        context.SetStrokeColor(m_tint);
        context.SetLineWidth(2.5);
        context.SetLineCap(1);
        context.SetLineJoin(1);
        context.StrokePath();
        Ref<Font> font = Font::SystemFont(UIToolbar::kTitleFontSize);
        const std::u16string text = U16(m_title);
        const GraphicsSize size = StringDrawing::SizeOnOneLine(font, text);
        context.SetFillColor(m_tint);
        StringDrawing::DrawAtPoint(
            context, font, text, { b.x + UINavigationBar::kBackChevronWidth, b.y + (b.height - size.height) / 2 });
    }
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override
    {
        UIControl::endTrackingWithTouch(touch, event);
        if (touch && isPointInsideForTracking(touch->locationInView(this)) && m_action) {
            // Runs a copy, because going back usually rebuilds the bar, which drops this button
            // and could destroy m_action in the middle of the call.
            std::function<void()> run = m_action;
            run();
        }
    }

private:
    BackButton(std::string title, GraphicsColor tint, std::function<void()> action)
        : UIControl({}),
          m_title(std::move(title)),
          m_tint(tint),
          m_action(std::move(action))
    {
        setOpaque(false);
    }
    std::string m_title;
    GraphicsColor m_tint;
    std::function<void()> m_action;
};

} // namespace

UINavigationBar::UINavigationBar(GraphicsRect frame) : UIView(frame)
{
    setBarStyle(0);
}

UINavigationBar::~UINavigationBar() = default;

Ref<UINavigationBar> UINavigationBar::Create(GraphicsRect frame)
{
    return adoptRef(new UINavigationBar(frame));
}

// Fallback titles pair with items by index and stand in where an item's own title is empty; the
// list may be shorter than the items. The animation flag is ignored.
void UINavigationBar::setItems(std::vector<Ref<UINavigationItem>> items, bool, std::vector<std::string> fallbackTitles)
{
    m_items = std::move(items);
    m_fallbackTitles = std::move(fallbackTitles);
    reloadItems();
}

void UINavigationBar::pushNavigationItem(UINavigationItem& item, bool)
{
    m_items.push_back(item);
    reloadItems();
}

void UINavigationBar::popNavigationItemAnimated(bool)
{
    if (m_items.empty())
        return;
    m_items.pop_back();
    // Trims the fallbacks with the items. Otherwise, after popping the second of two items, an
    // untitled item pushed next would show the popped one's fallback title.
    if (m_fallbackTitles.size() > m_items.size())
        m_fallbackTitles.resize(m_items.size());
    reloadItems();
}

std::string UINavigationBar::topTitle() const
{
    if (m_items.empty())
        return {};
    const size_t i = m_items.size() - 1;
    if (!m_items[i]->title.empty())
        return m_items[i]->title;
    return i < m_fallbackTitles.size() ? m_fallbackTitles[i] : std::string();
}

// Names the item below the top one: its back button item's title first, then its own title, then
// its fallback, and last the word "Back". Empty when there are fewer than two items.
std::string UINavigationBar::backTitle() const
{
    if (m_items.size() < 2)
        return {};
    const size_t i = m_items.size() - 2;
    const UINavigationItem& back = *m_items[i];
    if (back.backBarButtonItem && !back.backBarButtonItem->title.empty())
        return back.backBarButtonItem->title;
    if (!back.title.empty())
        return back.title;
    if (i < m_fallbackTitles.size() && !m_fallbackTitles[i].empty())
        return m_fallbackTitles[i];
    return "Back";
}

void UINavigationBar::setBarStyle(int style)
{
    m_barStyle = style == 1 ? 1 : 0;
    setBackgroundColor(m_barStyle == 1 ? GraphicsColor { 0.1, 0.1, 0.1, m_translucent ? 0.9 : 1.0 }
                                       : GraphicsColor { 0.97, 0.97, 0.97, m_translucent ? 0.94 : 1.0 });
    // The default tint and the title's colour depend on the style and are fixed when the views are
    // made, so the views are made again.
    reloadItems();
}

void UINavigationBar::setTranslucent(bool on)
{
    m_translucent = on;
    setBarStyle(m_barStyle);
}

void UINavigationBar::setTintColor(std::optional<GraphicsColor> color)
{
    m_tint = color;
    reloadItems();
}

void UINavigationBar::setBounds(GraphicsRect bounds)
{
    const GraphicsRect old = this->bounds();
    UIView::setBounds(bounds);
    if (old.width != bounds.width || old.height != bounds.height)
        setNeedsLayout();
}

// Rebuilds all the bar's views from the top item: old ones are taken out, then the back button,
// left items, right items and title are added and laid out. Anything that changes items, tint or
// style ends up here.
void UINavigationBar::reloadItems()
{
    for (Ref<UIView>& view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    if (m_backView)
        m_backView->removeFromSuperview();
    m_backView = nullptr;
    if (m_titleShown)
        m_titleShown->removeFromSuperview();
    m_titleShown = nullptr;
    UINavigationItem* top = topItem();
    if (!top) {
        setNeedsLayout();
        return;
    }
    const GraphicsColor tint = m_tint.value_or(m_barStyle == 1 ? UIControlColors::kWhite : UIControlColors::kTint);
    auto add = [&](const Ref<UIBarButtonItem>& item) {
        if (item->customView) {
            m_itemViews.push_back(*item->customView);
        } else {
            m_itemViews.push_back(UIBarItemView::Create(item, bounds().height < 44, tint));
        }
        item->m_view = m_itemViews.back().get();
        addSubview(m_itemViews.back());
    };
    // The back button appears only when the top item brings no left items of its own and there is
    // an item to go back to.
    if (top->leftBarButtonItems.empty() && backItem()) {
        UINavigationBar* self = this;
        Ref<BackButton> back = BackButton::Create(backTitle(), tint, [self] {
            // onBack may release the last other reference to the bar, so the bar is held until the
            // callback returns.
            Ref<UINavigationBar> keep(*self);
            if (self->onBack)
                self->onBack();
        });
        m_backView = back.get();
        addSubview(back);
    }
    // Left items go in before right ones; layoutSubviews walks m_itemViews by a running index in
    // this same order.
    for (const Ref<UIBarButtonItem>& item : top->leftBarButtonItems)
        add(item);
    for (const Ref<UIBarButtonItem>& item : top->rightBarButtonItems)
        add(item);
    if (top->titleView) {
        m_titleShown = top->titleView;
    } else {
        Ref<UILabel> label = UILabel::Create();
        label->setText(U16(topTitle()));
        label->setFont(Font::CreateWithUTF8("", UIToolbar::kTitleFontSize, 2));
        label->setTextColor(m_barStyle == 1 ? UIControlColors::kWhite : UIControlColors::kBlack);
        label->setTextAlignment(StringDrawing::Alignment::kCenter);
        m_titleShown = label.get();
    }
    addSubview(*m_titleShown);
    setNeedsLayout();
    layoutIfNeeded();
}

void UINavigationBar::layoutSubviews()
{
    UINavigationItem* top = topItem();
    if (!top)
        return;
    const GraphicsRect b = bounds();
    // A throwaway toolbar used only for measuredWidth. It needs this bar's height to choose
    // between normal and compact images; its width plays no part.
    Ref<UIToolbar> measure = UIToolbar::Create({ 0, 0, 0, b.height });
    double left = kItemMargin;
    if (m_backView) {
        // The cast holds because reloadItems puts nothing but a BackButton in m_backView.
        const double w = static_cast<BackButton&>(*m_backView).preferredWidth();
        m_backView->setFrame({ left, 0, w, b.height });
        left += w + kItemSpacing;
    }
    size_t v = 0;
    // Places the next view and returns its width. A negative x stands for a right edge instead of
    // a left one: with x = -312 and a width of 50, the view starts at 262.
    auto place = [&](const Ref<UIBarButtonItem>& item, double x) {
        UIView& view = m_itemViews[v++];
        double w = 0;
        if (item->customView)
            w = item->width > 0 ? item->width : item->customView->frame().width;
        else
            w = measure->measuredWidth(item);
        const double h = item->customView ? std::min(item->customView->frame().height, b.height) : b.height;
        view.setFrame({ x < 0 ? -x - w : x, std::round((b.height - h) / 2), w, h });
        return w;
    };
    for (const Ref<UIBarButtonItem>& item : top->leftBarButtonItems)
        left += place(item, left) + kItemSpacing;
    // Right items are laid inwards from the edge, so the first in the list ends up rightmost.
    double right = b.width - kItemMargin;
    for (const Ref<UIBarButtonItem>& item : top->rightBarButtonItems)
        right -= place(item, -right) + kItemSpacing;
    // The title centred in the bar, kept between the items.
    if (m_titleShown) {
        double w = top->titleView ? top->titleView->frame().width
                                  : std::ceil(StringDrawing::SizeOnOneLine(
                                      Font::CreateWithUTF8("", UIToolbar::kTitleFontSize, 2), U16(topTitle()))
                                                  .width);
        const double h = top->titleView ? std::min(top->titleView->frame().height, b.height) : b.height;
        // The title gets at most the room between the items, and 0 when they meet or overlap.
        w = std::min(w, std::max(0.0, right - left));
        double x = std::round((b.width - w) / 2);
        // Centred first, then pushed clear of the items: in a 320-point bar with left 100, right
        // 300 and a title of 150, the centred x of 85 becomes 100. The inner max keeps the upper
        // limit from falling below the lower one, which std::clamp requires.
        x = std::clamp(x, left, std::max(left, right - w));
        m_titleShown->setFrame({ x, std::round((b.height - h) / 2), w, h });
    }
}

} // namespace kelmo
