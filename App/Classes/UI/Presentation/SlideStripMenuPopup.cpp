/*
 * Shows the shared menu controller's visible items as a list in a window and passes a tapped row
 * back to the controller by title. The controller's menu must already be showing, with at least
 * one item, or nothing opens. The popup covers the whole window, so a touch that ends outside the
 * list also reaches it and closes it. Titles are copied on opening, and both ways out remove the
 * popup and hide the menu.
 */
#include "App/Classes/UI/Presentation/SlideStripMenuPopup.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>

namespace kelmo {

RefPtr<SlideStripMenuPopup> SlideStripMenuPopup::Open(UIWindow& window, GraphicsPoint point)
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    if (!menu.isMenuVisible())
        return nullptr;
    const std::vector<UIMenuItem> items = menu.visibleItems();
    if (items.empty())
        return nullptr;
    Ref<SlideStripMenuPopup> popup = adoptRef(new SlideStripMenuPopup(window.bounds()));
    const GraphicsRect bounds = window.bounds();
    const double height = kRowHeight * double(items.size());
    // Keeps the list inside the window: 200 wide in a window of 320, opened at x 250, it starts at
    // 120. The inner max stops the upper limit going below 0, which std::clamp does not allow, so
    // a list larger than the window starts at 0.
    const double x = std::clamp(point.x, 0.0, std::max(0.0, bounds.width - kListWidth));
    const double y = std::clamp(point.y, 0.0, std::max(0.0, bounds.height - height));
    popup->m_list = { x, y, kListWidth, height };
    Ref<UIView> list = UIView::Create(popup->m_list);
    list->setBackgroundColor(GraphicsColor { 0.2, 0.2, 0.2, 1 });
    // Touches pass through to the popup itself, which works out the row from the position.
    list->setUserInteractionEnabled(false);
    for (size_t i = 0; i < items.size(); ++i) {
        Ref<UILabel> label = UILabel::Create({ 8, kRowHeight * double(i), kListWidth - 16, kRowHeight });
        label->setText(Unicode::DecodeUTF8Lossy(items[i].title));
        label->setFont(Font::CreateWithUTF8("DejaVu Sans", 14));
        label->setTextColor(GraphicsColor { 1, 1, 1, 1 });
        list->addSubview(label);
        popup->m_titles.push_back(items[i].title);
    }
    popup->addSubview(list);
    window.addSubview(popup);
    return popup;
}

void SlideStripMenuPopup::close()
{
    // Hiding the shared menu may ask this list to close again; a list
    // closed already leaves the menu as it is now.
    if (m_closing || !isOpen())
        return;
    m_closing = true;
    // Leaving the superview can drop the last reference, and m_closing is still written after
    // that.
    Ref<SlideStripMenuPopup> kept(*this);
    UIMenuController::sharedMenuController().setMenuVisible(false);
    removeFromSuperview();
    m_closing = false;
}

void SlideStripMenuPopup::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || !touches.front())
        return;
    const GraphicsPoint p = touches.front()->locationInView(this);
    // The far edges are excluded, so a touch exactly on the bottom edge does not count as a row
    // past the last.
    const bool inside = p.x >= m_list.x && p.x < m_list.MaxX() && p.y >= m_list.y && p.y < m_list.MaxY();
    // Outside the list the row becomes the title count, which no row has, and the touch falls
    // through to close().
    const size_t row = inside ? size_t((p.y - m_list.y) / kRowHeight) : m_titles.size();
    Ref<SlideStripMenuPopup> kept(*this);
    if (row < m_titles.size()) {
        const std::string title = m_titles[row];
        removeFromSuperview();
        // The item's action hides the menu itself.
        UIMenuController::sharedMenuController().tapItemWithTitle(title);
        UIMenuController::sharedMenuController().setMenuVisible(false);
        return;
    }
    close();
}

} // namespace kelmo
