/*
 * Shows one of several child controllers above a bar of tabs and swaps them when a tab is touched
 * or an index is set. The bar only draws and reports touches through onSelect; the controller's
 * select decides, then writes the index back to the bar, so both hold the same selection. select
 * also works before the root view is loaded: it records the index, and viewDidLoad later inserts
 * the chosen view. When the controller is visible, view changes are wrapped in begin and end
 * appearance calls for the children involved.
 */
#include "Platform/UI/UITabBarController.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIControl.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

UITabBar::UITabBar(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0.97, 0.97, 0.97, 1 });
}

void UITabBar::setItems(std::vector<Ref<UITabBarItem>> items)
{
    m_items = std::move(items);
    // The selection follows the index, not the item. An index past the new end falls back to the
    // first item, while -1 stays -1.
    if (m_selected >= long(m_items.size()))
        m_selected = m_items.empty() ? -1 : 0;
    setNeedsDisplay();
}

void UITabBar::setSelectedIndex(long index)
{
    m_selected = index >= 0 && index < long(m_items.size()) ? index : -1;
    setNeedsDisplay();
}

GraphicsRect UITabBar::rectForItem(size_t index) const
{
    // This also covers an empty bar, which would otherwise divide by zero.
    if (index >= m_items.size())
        return {};
    const double w = bounds().width / double(m_items.size());
    // Items share the width equally: with 320 points and 4 items, item 2 starts at 160 and is 80
    // wide.
    return { w * double(index), 0, w, bounds().height };
}

void UITabBar::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SetFillColor(GraphicsColor { 0.7, 0.7, 0.7, 1 });
    context->FillRect({ 0, 0, bounds().width, 0.5 });
    Ref<Font> font = Font::SystemFont(10);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const GraphicsRect r = rectForItem(i);
        const GraphicsColor colour
            = long(i) == m_selected ? UIControlColors::kTint : GraphicsColor { 0.57, 0.57, 0.57, 1 };
        // An image is drawn at its own size and in its own colours, so with images only the
        // title's colour shows which tab is selected.
        if (UIImage* image = m_items[i]->image.get()) {
            const GraphicsSize s = image->GetSize();
            image->drawInRect(*context, { r.x + (r.width - s.width) / 2, r.y + 6, s.width, s.height });
        } else {
            // A plain mark where the picture goes.
            context->SetFillColor(colour);
            context->FillEllipse({ r.x + r.width / 2 - 12, r.y + 6, 24, 24 });
        }
        const std::u16string title = Unicode::DecodeUTF8Lossy(m_items[i]->title);
        const GraphicsSize size = StringDrawing::SizeOnOneLine(font, title);
        context->SetFillColor(colour);
        StringDrawing::DrawAtPoint(
            *context, font, title, { r.x + (r.width - size.width) / 2, r.MaxY() - size.height - 3 });
    }
}

void UITabBar::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || m_items.empty())
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    // A touch lifted outside the bar selects nothing. This test also turns away a bar of zero
    // width before the division below.
    if (at.x < 0 || at.y < 0 || at.x >= bounds().width || at.y >= bounds().height)
        return;
    // At 170 in a bar 320 wide with 4 items, 170 / 80 truncates to 2. The clamp keeps rounding at
    // the right edge from giving an index past the last item.
    const long index = std::clamp(long(at.x / (bounds().width / double(m_items.size()))), 0L, long(m_items.size()) - 1);
    if (onSelect) {
        // The handler may release the bar or replace onSelect while it runs, so the bar is held
        // and a copy of the function is called. The highlight isn't changed here, so a selection
        // the delegate refuses leaves the bar as it was.
        Ref<UITabBar> keep(*this);
        std::function<void(long)> run = onSelect;
        run(index);
    }
}

UITabBarController::UITabBarController() : m_bar(UITabBar::Create())
{
    // The closure holds a plain pointer: a counted one would make a cycle, as the controller holds
    // the bar and the bar holds the closure.
    UITabBarController* self = this;
    m_bar->onSelect = [self](long index) { self->select(index, true); };
}

UITabBarController::~UITabBarController()
{
    // Someone else may still hold the bar, and its closure would then point to a destroyed
    // controller.
    m_bar->onSelect = nullptr;
}

Ref<UITabBarItem> UITabBarController::tabItemFor(UIViewController& controller)
{
    if (controller.tabBarItem)
        return *controller.tabBarItem;
    // An item made here from the title goes to the bar but isn't stored in the controller, so a
    // later title change doesn't reach it through this method.
    return UITabBarItem::Create(controller.title);
}

void UITabBarController::setViewControllers(std::vector<Ref<UIViewController>> controllers, bool)
{
    Ref<UITabBarController> keep(*this);
    // The old child has to be found and its view taken out before m_tabs is replaced, because the
    // selection is only an index into that list.
    UIViewController* old = selectedViewController();
    RefPtr<UIViewController> oldKeep = old;
    const bool shown = isVisible() && viewIfLoaded();
    if (old && shown)
        old->beginAppearanceTransition(false, false);
    if (old && old->viewIfLoaded())
        old->viewIfLoaded()->removeFromSuperview();
    if (old && shown)
        old->endAppearanceTransition();
    for (const Ref<UIViewController>& tab : m_tabs) {
        // A child that has since moved to another parent is left there.
        if (tab->parentViewController() == this)
            tab->removeFromParentViewController();
    }
    m_tabs = std::move(controllers);
    std::vector<Ref<UITabBarItem>> items;
    for (const Ref<UIViewController>& tab : m_tabs) {
        addChildViewController(tab);
        items.push_back(tabItemFor(tab));
    }
    m_bar->setItems(std::move(items));
    // Without this reset, select(0) would take an old selection of 0 for a repeat and return
    // without showing the new first tab.
    m_selected = kNoSelection;
    if (!m_tabs.empty())
        select(0, false);
    else
        m_bar->setSelectedIndex(-1);
}

UIViewController* UITabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < long(m_tabs.size()) ? m_tabs[size_t(m_selected)].get() : nullptr;
}

void UITabBarController::setSelectedIndex(long index)
{
    // Selection from code doesn't ask or tell the delegate.
    select(index, false);
}

void UITabBarController::select(long index, bool byUser)
{
    if (index < 0 || index >= long(m_tabs.size()))
        return;
    Ref<UITabBarController> keep(*this);
    Ref<UIViewController> next = m_tabs[size_t(index)];
    // The delegate is asked before anything changes, and also when the tab touched is the one
    // already shown.
    if (byUser && m_delegate && !m_delegate->shouldSelectViewController(*this, next))
        return;
    // A repeated touch is still reported to the delegate, but no view is moved and no appearance
    // call is made.
    if (index == m_selected) {
        if (byUser && m_delegate)
            m_delegate->didSelectViewController(*this, next);
        return;
    }
    RefPtr<UIViewController> old = selectedViewController();
    const bool shown = isVisible() && viewIfLoaded();
    // The old controller is taken above, before the index moves. Both indices are set before the
    // appearance calls, so code run from those sees the new selection.
    m_selected = index;
    m_bar->setSelectedIndex(index);
    if (shown && old)
        old->beginAppearanceTransition(false, false);
    if (shown)
        next->beginAppearanceTransition(true, false);
    if (old && old->viewIfLoaded())
        old->viewIfLoaded()->removeFromSuperview();
    // Index 0 places the tab's view behind the bar. With no root view yet, nothing is inserted and
    // next's view isn't asked for.
    if (UIView* root = viewIfLoaded())
        root->insertSubview(*next->view(), 0);
    layoutTabs();
    if (shown && old)
        old->endAppearanceTransition();
    if (shown)
        next->endAppearanceTransition();
    if (byUser && m_delegate)
        m_delegate->didSelectViewController(*this, next);
}

void UITabBarController::viewDidLoad()
{
    view()->addSubview(m_bar);
    // Picks up a selection made before the view was loaded.
    if (UIViewController* selected = selectedViewController())
        view()->insertSubview(*selected->view(), 0);
    layoutTabs();
}

void UITabBarController::layoutTabs()
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    const GraphicsRect b = root->bounds();
    m_bar->setFrame({ 0, b.height - UITabBar::kHeight, b.width, UITabBar::kHeight });
    m_bar->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleTopMargin);
    if (UIViewController* selected = selectedViewController()) {
        if (UIView* v = selected->viewIfLoaded()) {
            // The content ends where the bar begins. A root shorter than the bar gives a height of
            // 0 rather than a negative one.
            v->setFrame({ 0, 0, b.width, std::max(0.0, b.height - UITabBar::kHeight) });
            // It follows the root, as the bar does (a popover sizes the
            // root after the tabs were laid out).
            v->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        }
    }
}

} // namespace kelmo
