/*
 * Collects menu items into a sliding toolbar and opens an item's sub-items in a pop-up above the
 * bar. Callers run startMenuDefinition, the add methods, then endMenuDefinition, which hands the
 * list to the toolbar. A tap on a parent reaches showSubMenuForItem, which measures the sub-items
 * and adds a PopupMenuView as a subview of the bar; hitTest then sends touches to it. The pop-up
 * maps the finger to an item and, on release, has the bar run that item after a delay and closes.
 * Positions and the choice of layout are worked out from m_itemsToAdd.
 */
#include "App/Classes/UI/Choosers/MenuToolbar.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Bound for computed lengths. It fits in an int32_t, and the 64-bit sums made before clamping have
// ample room above it.
constexpr int64_t kLargestInt = 1000000000;
// What an item without an image shows, and measures as, in a pop-up.
constexpr double kPlaceholderSide = 24;
// Scheduling and cancelling must use this same name, or cancelPendingActions would miss the queued
// taps.
const char* const kActionPerform = "menuItemAction";

// Drops the fraction toward zero, so 15.9 gives 15 and -15.9 gives -15.
int64_t Whole(double value)
{
    return static_cast<int64_t>(std::trunc(SlidingToolbarSafe(value)));
}

int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kLargestInt, kLargestInt));
}

// Drawing and width measurement both go through this size, so an item without an image takes the
// same room in each.
GraphicsSize PopupImageSize(const UIImage* image)
{
    if (!image)
        return { kPlaceholderSide, kPlaceholderSide };
    const GraphicsSize size = image->GetSize();
    return { std::max(0.0, SlidingToolbarSafe(size.width)), std::max(0.0, SlidingToolbarSafe(size.height)) };
}

// Made once and shared by measuring and drawing; a different font in either place would make
// labels overrun the width reserved for them.
const Font& LabelFont()
{
    static const Ref<Font> font = Font::SystemFont(PopupMenuView::kLabelFontSize);
    return *font;
}

PopupMenuView* FindPopup(UIView& root)
{
    // Depth first as viewWithTag walks, but only a pop-up counts: another
    // view with the same tag is neither closed nor hit.
    std::vector<UIView*> stack { &root };
    // The cap bounds the walk, so it ends with no result rather than running on in an enormous
    // tree.
    size_t visited = 0;
    while (!stack.empty() && visited < 1000000) {
        UIView* view = stack.back();
        stack.pop_back();
        ++visited;
        if (view->tag() == PopupMenuView::kTag) {
            if (auto* popup = dynamic_cast<PopupMenuView*>(view))
                return popup;
        }
        std::vector<UIView*> children = view->subviews();
        // Pushed last to first so that the first child is popped next; the pop-up returned is the
        // first one in pre-order.
        for (size_t i = children.size(); i-- > 0;)
            stack.push_back(children[i]);
    }
    return nullptr;
}

GraphicsPath& ArcTo(GraphicsPath& path, double x1, double y1, double x2, double y2, double radius)
{
    path.AddArcToPoint(x1, y1, x2, y2, std::max(0.0, radius));
    return path;
}

} // namespace

// MenuItem.

Ref<MenuItem> MenuItem::initWithFlexibleSpacer()
{
    Ref<MenuItem> item = init();
    item->systemItem = kUIBarButtonSystemItemFlexibleSpace;
    return item;
}

Ref<MenuItem> MenuItem::initWithImage(
    RefPtr<UIImage> image, std::optional<std::u16string> label, Style style, const void* target, Action action)
{
    Ref<MenuItem> item = init();
    // The image is copied here before the next line moves it away; swapping the two would leave
    // the landscape image null.
    item->landscapeImagePhone = image;
    item->image = std::move(image);
    item->style = style;
    item->m_target = target;
    item->action = std::move(action);
    item->m_label = std::move(label);
    return item;
}

Ref<MenuItem> MenuItem::itemWithImageNamed(
    const std::string& name, std::optional<std::u16string> label, Style style, const void* target, Action action)
{
    return itemWithImage(imageNamed(name), std::move(label), style, target, std::move(action));
}

void MenuItem::addSubItem(MenuItem& item)
{
    // Set before the self check, so the item counts as a parent even when nothing is added. An
    // item never holds itself, which would be a reference cycle that keeps it alive.
    m_isParent = true;
    if (&item == this)
        return;
    m_subItems.push_back(Ref<MenuItem>(item));
}

void MenuItem::addSubItems(const std::vector<Ref<MenuItem>>& items)
{
    // An empty list also marks the item as a parent, and showSubMenuForItem tests that flag, not
    // the number of sub-items.
    m_isParent = true;
    for (const Ref<MenuItem>& item : items) {
        if (item.get() != this)
            m_subItems.push_back(item);
    }
}

// PopupMenuView.

Ref<PopupMenuView> PopupMenuView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new PopupMenuView(frame));
}

PopupMenuView::PopupMenuView(GraphicsRect frame) : UIView(frame)
{
    // Nothing is painted beside the tab below the menu box, so the view has to be see-through
    // there.
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
}

// Null once the pop-up has left the bar, so whatever needs the bar must happen before removal.
MenuToolbar* PopupMenuView::toolbar() const
{
    return dynamic_cast<MenuToolbar*>(superview());
}

double PopupMenuView::tabLeft() const
{
    const MenuToolbar* bar = toolbar();
    const double spacing = bar ? bar->menuItemSpacing() : MenuToolbar::kPortraitSpacing;
    // Turns the bar coordinate tabLeftX into the pop-up's own and shifts it left by half the
    // spacing: an item at 100, a pop-up at 60 and a spacing of 8 give 36.
    return std::trunc(
        SlidingToolbarSafe(tabLeftX) - std::trunc(SlidingToolbarSafe(frame().x)) - std::trunc(spacing / 2));
}

void PopupMenuView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    drawMenu(*context, bounds());
}

void PopupMenuView::drawRoundedRect(GraphicsContext& context, const GraphicsRect& rect, double strokeWidth,
    const GraphicsColor& strokeColor, const GraphicsColor& rectColor, double radius)
{
    // Moving the path in by half the stroke keeps the whole line inside rect. A 100 x 50 rect with
    // a stroke of 2 gives a 98 x 48 path, whose corner radius is then held to 24 at most.
    const double inset = strokeWidth / 2;
    const GraphicsRect r { rect.x + inset, rect.y + inset, std::max(0.0, rect.width - strokeWidth),
        std::max(0.0, rect.height - strokeWidth) };
    const double corner = std::max(0.0, std::min({ radius, r.width / 2, r.height / 2 }));
    const double minX = r.x, minY = r.y, maxX = r.x + r.width, maxY = r.y + r.height;
    const double midX = minX + r.width / 2, midY = minY + r.height / 2;
    Ref<GraphicsPath> path = GraphicsPath::Create();
    // Starting in the middle of the left edge leaves each of the four corners a straight run on
    // both sides.
    path->MoveTo(minX, midY);
    ArcTo(*path, minX, minY, midX, minY, corner);
    ArcTo(*path, maxX, minY, maxX, midY, corner);
    ArcTo(*path, maxX, maxY, midX, maxY, corner);
    ArcTo(*path, minX, maxY, minX, midY, corner);
    path->Close();
    context.SetLineWidth(strokeWidth);
    context.SetStrokeColor(strokeColor);
    context.SetFillColor(rectColor);
    context.BeginPath();
    context.AddPath(*path);
    context.StrokePath();
    // The fill comes after the stroke and covers the inner half of the line, so only its outer
    // half stays visible.
    context.BeginPath();
    context.AddPath(*path);
    context.FillPath();
}

void PopupMenuView::drawMenu(GraphicsContext& context, const GraphicsRect& rect)
{
    const GraphicsColor white { 1, 1, 1, 1 };
    const GraphicsColor black { 0, 0, 0, 1 };
    // The height of the menu box without the tab. For three stacked items and a bar 44 high, the
    // view is 184 high and the offset 54, so h is 130; the tab outline then uses yTop 121, yMid
    // 139 and bottom 183.
    const double h = rect.height - subMenuBaseYOffset;
    if (!(h > 0) || !(rect.width > 0))
        return;
    context.SaveState();
    drawRoundedRect(context, { rect.x, rect.y, rect.width, h }, kStrokeWidth, white, black, kRadius);

    const double tabL = tabLeft();
    const double tabR = tabL + kCell;
    const double left = 1;
    const double right = std::trunc(rect.width - 1);
    const double yTop = std::trunc(h - 9);
    const double yMid = std::trunc(h + 9);
    const double bottom = std::trunc(rect.height - 1);
    // One outline covers a band across the foot of the box and the narrow tab that drops from it
    // over the tapped item, so the two look like one piece.
    Ref<GraphicsPath> tab = GraphicsPath::Create();
    tab->MoveTo(left, yTop);
    ArcTo(*tab, right, yTop, right, yMid, kRadius);
    ArcTo(*tab, right, yMid, tabR, yMid, kRadius);
    ArcTo(*tab, tabR, yMid, tabR, bottom, kRadius);
    ArcTo(*tab, tabR, bottom, tabL, bottom, kRadius);
    ArcTo(*tab, tabL, bottom, tabL, yMid, kRadius);
    // Near the left edge there is less room than kRadius between the tab and the side, so the
    // radius shrinks with the gap; ArcTo turns a negative one into 0.
    ArcTo(*tab, tabL, yMid, left, yMid, std::min(kRadius, tabL - 1));
    // The lower left corner is rounded only when the gap is wider than the radius; otherwise the
    // outline goes straight up the side.
    if (tabL - 1 > kRadius)
        ArcTo(*tab, left, yMid, left, yTop, kRadius);
    else
        tab->LineTo(left, yTop);
    tab->Close();
    context.SetStrokeColor(white);
    context.SetFillColor(black);
    context.BeginPath();
    context.AddPath(*tab);
    context.StrokePath();
    context.BeginPath();
    context.AddPath(*tab);
    context.FillPath();
    // Paints over the band's white top edge, which would otherwise show as a line across the menu.
    context.FillRect({ 1, yTop - 1, std::max(0.0, right - 1), 9 });

    if (menuItem) {
        // The parent's image is drawn again inside the tab, centred on the bar's height, because
        // the pop-up covers the bar there.
        const GraphicsSize size = PopupImageSize(menuItem->image.get());
        const GraphicsRect at { tabL + 2 + (kCell - size.width) / 2,
            (rect.height - 1 - toolbarHeight) + (toolbarHeight - size.height) / 2, size.width, size.height };
        if (menuItem->image)
            drawInRect(*menuItem->image, CGRectMake(at.x, at.y, at.width, at.height), context);
    }
    if (horizontalDisplay)
        drawHorizontalMenu(context);
    else
        drawVerticalMenu(context);
    context.RestoreState();
}

void PopupMenuView::drawCell(GraphicsContext& context, const MenuItem& item, const GraphicsRect& cell) const
{
    // Compared by identity, so two items with equal labels are never highlighted together.
    if (&item == selectedMenuItem.get()) {
        context.SetFillColor(GraphicsColor { 1, 0.5, 0, 1 });
        context.SetStrokeColor(GraphicsColor { 1, 1, 1, 1 });
    } else {
        context.SetFillColor(GraphicsColor { 0, 0, 0, 1 });
    }
    context.FillRect(cell);
}

namespace {

void DrawItemImage(GraphicsContext& context, const MenuItem& item, GraphicsPoint at)
{
    const GraphicsSize size = PopupImageSize(item.image.get());
    const GraphicsRect rect { at.x, at.y, size.width, size.height };
    if (item.image) {
        drawInRect(*item.image, CGRectMake(rect.x, rect.y, rect.width, rect.height), context);
        return;
    }
    // An item without a picture shows an outlined square in its place.
    context.SaveState();
    context.SetLineWidth(1);
    context.SetStrokeColor(GraphicsColor { 0.6, 0.6, 0.6, 1 });
    // The inset of 2.5 on each side turns the 24-point placeholder into a 19-point square.
    context.StrokeRect({ rect.x + 2.5, rect.y + 2.5, rect.width - 5, rect.height - 5 });
    context.RestoreState();
}

} // namespace

void PopupMenuView::drawHorizontalMenu(GraphicsContext& context)
{
    if (!menuItem)
        return;
    const std::vector<Ref<MenuItem>>& items = menuItem->subItems();
    // Only the cells inside the view are drawn, so a thousand items cost
    // what fits.
    const double width = bounds().width;
    for (size_t i = 0; i < items.size(); ++i) {
        // shownParts repeats this cell geometry and menuItemFromPoint inverts it, so a change to
        // the origin or step must be made in each of them.
        const GraphicsRect cell { 10 + kCell * static_cast<double>(i), 5, kCell, kCell };
        if (cell.x > width)
            break;
        drawCell(context, *items[i], cell);
        const GraphicsSize size = PopupImageSize(items[i]->image.get());
        DrawItemImage(context, *items[i], { cell.x + (kCell - size.width) / 2, 4 + (kCell - size.height) / 2 });
    }
}

void PopupMenuView::drawVerticalMenu(GraphicsContext& context)
{
    if (!menuItem)
        return;
    const std::vector<Ref<MenuItem>>& items = menuItem->subItems();
    const double width = bounds().width;
    const double height = bounds().height;
    for (size_t i = 0; i < items.size(); ++i) {
        const double y = 5 + kCell * static_cast<double>(i);
        if (y > height)
            break;
        drawCell(context, *items[i], { 10, y, std::max(0.0, width - 20), kCell });
        const GraphicsSize size = PopupImageSize(items[i]->image.get());
        // Images start at the cell's left edge instead of being centred, and each label is placed
        // by its own image's width.
        DrawItemImage(context, *items[i], { 10, y - 2 + (kCell - size.height) / 2 });
        if (items[i]->label() && !items[i]->label()->empty()) {
            const std::u16string& label = *items[i]->label();
            const GraphicsSize text = StringDrawing::SizeOnOneLine(LabelFont(), label);
            context.SetFillColor(GraphicsColor { 1, 1, 1, 1 });
            // The text starts 10 points after the image: a 24-point image beginning at 10 ends at
            // 34, and the label begins at 44. subMenuWidth reserves room on the same terms.
            StringDrawing::DrawInRect(
                context, LabelFont(), label, { size.width + 20, y + (kCell - text.height) / 2, width, text.height });
        }
    }
}

std::vector<UIView::ShownPart> PopupMenuView::shownParts() const
{
    std::vector<ShownPart> parts;
    if (!menuItem)
        return parts;
    const std::vector<Ref<MenuItem>>& items = menuItem->subItems();
    const GraphicsRect b = bounds();
    // The cells as drawn, those inside the view only.
    for (size_t i = 0; i < items.size(); ++i) {
        const GraphicsRect cell = horizontalDisplay
            ? GraphicsRect { 10 + kCell * static_cast<double>(i), 5, kCell, kCell }
            : GraphicsRect { 10, 5 + kCell * static_cast<double>(i), std::max(0.0, b.width - 20), kCell };
        if ((horizontalDisplay ? cell.x : cell.y) > (horizontalDisplay ? b.width : b.height))
            break;
        parts.push_back({ cell, items[i]->shownLabel() });
    }
    return parts;
}

MenuItem* PopupMenuView::menuItemFromPoint(GraphicsPoint point) const
{
    // NaN and infinite coordinates are refused here, since the index computed from them could not
    // be converted to size_t.
    if (!menuItem || !std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    double index = 0;
    if (horizontalDisplay) {
        // The row of cells lies above this limit; a touch further down, on the tab, picks nothing.
        if (!(point.y < 50))
            return nullptr;
        index = std::trunc((point.x - 10) / kCell);
    } else {
        index = std::trunc((point.y - 5) / kCell);
    }
    // A point in the margin before the first cell counts as the first cell.
    index = std::max(0.0, index);
    const std::vector<Ref<MenuItem>>& items = menuItem->subItems();
    // Compared as doubles before the cast, so a far-off coordinate cannot overflow the index.
    if (index >= static_cast<double>(items.size()))
        return nullptr;
    return items[static_cast<size_t>(index)].get();
}

void PopupMenuView::track(const UITouchSet& touches)
{
    if (touches.empty())
        return;
    MenuItem* item = menuItemFromPoint(touches.front()->locationInView(this));
    // Redraws only when the finger reaches another item. Sliding off the items gives null, which
    // clears the highlight.
    if (item != selectedMenuItem.get()) {
        selectedMenuItem = item;
        setNeedsDisplay();
    }
}

void PopupMenuView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    track(touches);
    UIView::touchesBegan(touches, event);
}

void PopupMenuView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    track(touches);
    UIView::touchesMoved(touches, event);
}

void PopupMenuView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // Keeps the pop-up alive to the end of this method even if closing it drops the last other
    // reference.
    Ref<PopupMenuView> keep(*this);
    // A release during the fade sends no second action. The action is queued before hideMenu
    // because the bar is found through the superview.
    if (!touches.empty() && !m_hiding) {
        if (MenuItem* item = menuItemFromPoint(touches.front()->locationInView(this))) {
            if (MenuToolbar* bar = toolbar())
                bar->sendActionAfterDelay(*item);
        }
    }
    UIView::touchesEnded(touches, event);
    hideMenu();
}

void PopupMenuView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    UIView::touchesCancelled(touches, event);
    // A cancelled touch drops the highlight but neither runs an item nor closes the menu.
    if (selectedMenuItem) {
        selectedMenuItem = nullptr;
        setNeedsDisplay();
    }
}

void PopupMenuView::hideMenuWithAnimation()
{
    // A second close during the fade leaves the running fade alone.
    if (m_hiding)
        return;
    m_hiding = true;
    // Both blocks hold a reference, so the view lasts until the fade is over. Until it is removed,
    // openPopup still finds it and showSubMenuForItem opens no other.
    Ref<PopupMenuView> self(*this);
    UIView::animateWithDuration(
        kFadeSeconds, 0, [self] { self->setAlpha(0); }, [self](bool) { self->hideAnimationDidStop(); });
}

void PopupMenuView::hideAnimationDidStop()
{
    removeFromSuperview();
}

// MenuToolbar.

Ref<MenuToolbar> MenuToolbar::initWithFrame(GraphicsRect frame)
{
    return made(adoptRef(new MenuToolbar(frame)));
}

MenuToolbar::MenuToolbar(GraphicsRect frame) : SlidingToolbar(frame) { }

MenuToolbar::~MenuToolbar()
{
    // Parents keep the bar as their target only while it lives.
    for (const Ref<UIBarButtonItem>& item : m_itemsToAdd) {
        // A target equal to this bar is the mark opensSubMenu leaves; items with another target
        // keep their action.
        if (auto* menu = dynamic_cast<MenuItem*>(item.get()); menu && menu->target() == this) {
            menu->setTarget(nullptr);
            menu->action = nullptr;
        }
    }
}

void MenuToolbar::startMenuDefinition()
{
    // Only the collected list is emptied; the toolbar is handed the new one in endMenuDefinition.
    m_itemsToAdd.clear();
}

void MenuToolbar::addMenuItem(UIBarButtonItem& item, MenuItem* parentItem)
{
    auto* menu = dynamic_cast<MenuItem*>(&item);
    if (menu)
        item.width = 5.0 * m_menuItemSpacing;
    if (parentItem) {
        // With a parent given, the item goes into its sub-items and not onto the bar; one that is
        // not a MenuItem is dropped.
        if (menu)
            parentItem->addSubItem(*menu);
        return;
    }
    m_itemsToAdd.push_back(Ref<UIBarButtonItem>(item));
    // An item that already has sub-items when added gets the opening action in place of any it
    // had, unlike in endMenuDefinition.
    if (menu && !menu->subItems().empty())
        opensSubMenu(*menu);
}

void MenuToolbar::opensSubMenu(MenuItem& menu)
{
    menu.setTarget(this);
    // The bar clears this action when it is freed (see the destructor).
    menu.action = [this](UIBarButtonItem& tapped) {
        if (auto* parent = dynamic_cast<MenuItem*>(&tapped))
            showSubMenuForItem(*parent);
    };
}

void MenuToolbar::addMenuItems(const UIBarButtonItemList& items, MenuItem* parentItem)
{
    for (const Ref<UIBarButtonItem>& item : items)
        addMenuItem(*item, parentItem);
}

void MenuToolbar::endMenuDefinition()
{
    // A parent that gets no sub-items later stays a plain button; one given
    // sub-items after it was added keeps its own action, and one with none
    // of its own opens them (else a tap on it would do nothing).
    for (const Ref<UIBarButtonItem>& item : m_itemsToAdd) {
        auto* menu = dynamic_cast<MenuItem*>(item.get());
        if (menu && !menu->subItems().empty() && !menu->action)
            opensSubMenu(*menu);
    }
    setItems(m_itemsToAdd, true);
}

int64_t MenuToolbar::indexOfMenuItemWithTag(long tag) const
{
    // Looks at the bar's own items, spacers included, and not at sub-items; with duplicate tags
    // the first one wins.
    for (size_t i = 0; i < m_itemsToAdd.size(); ++i) {
        if (m_itemsToAdd[i]->tag == tag)
            return static_cast<int64_t>(i);
    }
    return kNotFound;
}

// Adds up widths over the menu items, skipping other bar items, and starts again after every five.
// With widths of 40 and no wider images, the first five sit at 15, 65, 115, 165 and 215, and the
// sixth is at 15 again. An item not in the list gets the position after the last one.
int32_t MenuToolbar::GetMenuItemX(const UIBarButtonItem& item) const
{
    int64_t x = 0;
    int64_t k = 0;
    const bool landscape = m_eOrientation == 3 || m_eOrientation == 4;
    for (const Ref<UIBarButtonItem>& each : m_itemsToAdd) {
        if (!dynamic_cast<const MenuItem*>(each.get()))
            continue;
        const double width = SlidingToolbarSafe(each->width);
        if (k % 5 == 0)
            x = Whole(width / 2 - 5) + (landscape ? 3 : 0);
        // Checked after the restart above, so the first item of a group of five gets its own start
        // and not the end of the previous group.
        if (each.get() == &item)
            break;
        const double imageWidth = each->image ? std::trunc(SlidingToolbarSafe(each->image->GetSize().width)) : 0;
        const double w = width > imageWidth ? width : imageWidth;
        x = Whole(static_cast<double>(x) + w + 10);
        ++k;
    }
    return Clamp32(x);
}

int32_t MenuToolbar::maxSubMenuHeight() const
{
    int64_t highest = 0;
    for (const Ref<UIBarButtonItem>& each : m_itemsToAdd) {
        if (auto* menu = dynamic_cast<const MenuItem*>(each.get())) {
            // The count is capped before multiplying, so 40 * n stays within kLargestInt.
            const int64_t n = static_cast<int64_t>(std::min<size_t>(menu->subItems().size(), kLargestInt / 40));
            // The tallest menu decides for the whole bar: menus of three and seven items give 130
            // and 290, so 290 is returned and both open in the same direction.
            highest = std::max(highest, 40 * n + 10);
        }
    }
    return Clamp32(highest);
}

int32_t MenuToolbar::subMenuWidth(const MenuItem& item, bool horizontalDisplay) const
{
    const std::vector<Ref<MenuItem>>& items = item.subItems();
    if (horizontalDisplay) {
        const int64_t n = static_cast<int64_t>(std::min<size_t>(items.size(), kLargestInt / 40));
        return Clamp32(40 * n + 20);
    }
    int64_t widest = 0;
    for (const Ref<MenuItem>& sub : items) {
        const double image = PopupImageSize(sub->image.get()).width;
        const double label = sub->label() ? StringDrawing::SizeOnOneLine(LabelFont(), *sub->label()).width : 0;
        // The 30 is the left margin, the gap before the label and the right margin, 10 each. A
        // 24-point image with a 60-point label needs 114.
        widest = std::max(widest, Whole(30 + image + label));
    }
    return Clamp32(widest);
}

PopupMenuView* MenuToolbar::openPopup() const
{
    UIView* root = window();
    // Searching from the window also finds a pop-up opened by another bar; a bar outside a window
    // can search only itself.
    if (!root)
        root = const_cast<MenuToolbar*>(this);
    return FindPopup(*root);
}

void MenuToolbar::showSubMenuForItem(MenuItem& item)
{
    if (!item.isParent())
        return;
    // A tap while a pop-up is open only closes it, even when another parent was tapped; opening
    // that one takes a second tap.
    if (openPopup()) {
        hideSubMenu();
        return;
    }
    const double viewHeight = std::max(0.0, SlidingToolbarSafe(m_viewRect.height));
    const double viewWidth = std::max(0.0, SlidingToolbarSafe(m_viewRect.width));
    const bool horizontal = maxSubMenuHeight() > viewHeight;
    int64_t W = subMenuWidth(item, horizontal);
    const int64_t n = static_cast<int64_t>(std::min<size_t>(item.subItems().size(), kLargestInt / 40));
    const int64_t H = horizontal ? 40 : 40 * n + 10;
    const int64_t X = GetMenuItemX(item);
    const double T = SlidingToolbarSafe(frame().height);
    // Centres the pop-up over the item, then pushes it back inside the view. With X 215, W 200 and
    // a view width of 320, x starts at 135, the right edge would be at 335, and x becomes 120.
    int64_t x = X - ((W - 40) / 2);
    if (x < 0)
        x = 0;
    if (static_cast<double>(x + W) > viewWidth)
        x -= Whole(static_cast<double>(x + W) - viewWidth);
    // Wider than viewRect: the pop-up starts at its left edge and is cut
    // to its width, never left of it.
    if (x < 0) {
        x = 0;
        if (viewWidth > 0)
            W = std::min<int64_t>(W, Whole(viewWidth));
    }
    // The frame is in the bar's coordinates and starts above it. With H 130 and T 44 it runs from
    // -140 to 44, so the tab ends level with the bar's bottom edge.
    Ref<PopupMenuView> popup = PopupMenuView::initWithFrame({ static_cast<double>(x), -10.0 - static_cast<double>(H),
        static_cast<double>(W), static_cast<double>(H) + T + 10 });
    popup->subMenuBaseYOffset = T + 10;
    popup->toolbarHeight = T;
    popup->subMenuWidth = static_cast<double>(W);
    popup->tabLeftX = static_cast<double>(X);
    popup->horizontalDisplay = horizontal;
    popup->setTag(PopupMenuView::kTag);
    addSubview(*popup);
    popup->menuItem = &item;
    animateMenuPopup(*popup);
}

void MenuToolbar::animateMenuPopup(UIView& view)
{
    // The small scale is set outside the animation so that it is the starting point; the block
    // then grows the view to full size.
    view.setTransform(GraphicsTransform::Scaling(0.05, 0.05));
    Ref<UIView> keep(view);
    UIView::animateWithDuration(0.1, 0, [keep] { keep->setTransform(GraphicsTransform::Identity()); });
}

void MenuToolbar::hideSubMenu()
{
    if (PopupMenuView* popup = openPopup())
        popup->hideMenu();
}

void MenuToolbar::setOrientation(int orientation)
{
    m_menuItemSpacing = kPortraitSpacing;
    m_eOrientation = orientation;
    // The same two values count as landscape in GetMenuItemX; keep both tests in step.
    if (orientation == 3 || orientation == 4)
        m_menuItemSpacing = kLandscapeSpacing;
    setNeedsLayout();
}

UIView* MenuToolbar::hitTest(GraphicsPoint point, UIEvent* event)
{
    UIView* hit = SlidingToolbar::hitTest(point, event);
    PopupMenuView* popup = openPopup();
    // The pop-up reaches above the bar's top edge, so its frame is tested here directly and wins
    // over whatever the toolbar found. A pop-up belonging to another bar is left alone.
    if (popup && popup->superview() == this) {
        const GraphicsRect f = popup->frame();
        if (point.x >= f.x && point.x < f.x + f.width && point.y >= f.y && point.y < f.y + f.height)
            return popup;
    }
    return hit;
}

void MenuToolbar::sendActionAfterDelay(MenuItem& item)
{
    // The queued block holds the item, so it is still there to be tapped if the menu is redefined
    // during the delay.
    Ref<MenuItem> keep(item);
    UIApplication::runLoop().PerformAfterDelay(
        *this, kActionPerform, PopupMenuView::kActionDelay, [keep](Object&) { keep->tap(); });
}

void MenuToolbar::cancelPendingActions()
{
    const std::string name = kActionPerform;
    UIApplication::runLoop().CancelPerforms(*this, &name);
}

void MenuToolbar::willMoveToWindow(UIWindow* window)
{
    // A null window means the bar is leaving the screen, so a choice still waiting is dropped and
    // does not fire afterwards.
    if (!window)
        cancelPendingActions();
    SlidingToolbar::willMoveToWindow(window);
}

// The fixed-count bars.

Ref<VorlanToolbar> VorlanToolbar::initWithFrame(GraphicsRect frame)
{
    return made(adoptRef(new VorlanToolbar(frame)));
}

// A base count of 5 gives 2, 1 stays 1, and a negative count becomes 0.
int32_t VorlanToolbar::numberOfPages() const
{
    // Two pages at most; a smaller count given later (view-only mode) is
    // answered, so no empty second page stays scrollable.
    return std::clamp(SlidingToolbar::numberOfPages(), 0, 2);
}

Ref<PresentationToolbar> PresentationToolbar::initWithFrame(GraphicsRect frame)
{
    return made(adoptRef(new PresentationToolbar(frame)));
}

} // namespace kelmo
