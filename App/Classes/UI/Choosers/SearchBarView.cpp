/*
 * Builds a toolbar docked to the bottom of a parent view, just above the keyboard, and turns what
 * the user does in it into notifications. Touches on its buttons post at once, while typing goes
 * through a timer and the end of editing goes through postFinished. The options table writes the
 * chosen row into filter objects it shares with the caller, then posts that they changed. Geometry
 * hangs on m_originalFrame, the frame of the search row alone: resetFrames places the controls
 * from it, and updateSearchBarFrame derives the one-row or two-row bar. initWithFrame creates a
 * bar, and setFocus should open each search.
 */
#include "App/Classes/UI/Choosers/SearchBarView.h"

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILabel.h"

#include <algorithm>
#include <memory>
#include <charconv>
#include <cmath>

namespace kelmo {

namespace {

// leakRef gives up the only owner on purpose, so the returned reference stays valid until the
// program ends, even for observers that go late in shutdown.
const String& SearchName(const char16_t* text)
{
    // The names live for the program; each call site keeps its own.
    return *String::Create(text).leakRef();
}

std::u16string SearchLocalized(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

void SearchPost(const String& name)
{
    NotificationCenter::Default().Post(name);
}

// Keeps layout arithmetic finite: NaN and both infinities become 0, and anything else is held
// within a billion either way. A width of 2e12 comes out as 1e9.
double SearchFinite(double value)
{
    return std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0;
}

const GraphicsColor kFieldBorder { 0.33, 0.33, 0.33, 1 };

// Shared by the search and replace fields so that they look alike. The destructor clears the
// delegate set here, because the fields may outlive the bar.
void SearchStyleField(UITextField& field, const char16_t* placeholderKey, UITextFieldDelegate* delegate)
{
    field.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    field.setBorderStyle(UITextBorderStyle::kBezel);
    field.setClearButtonMode(UITextFieldViewMode::kAlways);
    field.setBorderWidth(1);
    field.setBorderColor(kFieldBorder);
    field.setCornerRadius(4);
    field.setDelegate(delegate);
    field.setPlaceholder(SearchLocalized(placeholderKey));
}

} // namespace

// The notifications.

const String& SearchBarView::kBeginSearch()
{
    // The function-local static runs SearchName once, on the first call, so later calls return the
    // same String object. The accessors below work the same way.
    static const String& name = SearchName(u"kSearchBarViewBeginSearch");
    return name;
}
const String& SearchBarView::kSearchNext()
{
    static const String& name = SearchName(u"kSearchBarViewSearchNext");
    return name;
}
const String& SearchBarView::kSearchPrevious()
{
    static const String& name = SearchName(u"kSearchBarViewSearchPrevious");
    return name;
}
const String& SearchBarView::kReplaceNext()
{
    static const String& name = SearchName(u"kSearchBarViewReplaceNext");
    return name;
}
const String& SearchBarView::kReplaceAll()
{
    static const String& name = SearchName(u"kSearchBarViewReplaceAll");
    return name;
}
const String& SearchBarView::kSearchFilterChanged()
{
    static const String& name = SearchName(u"kSearchBarViewSearchFilterChanged");
    return name;
}
const String& SearchBarView::kFinishedSearching()
{
    static const String& name = SearchName(u"kSearchBarViewFinishedSearching");
    return name;
}
const String& SearchBarView::kRemove()
{
    static const String& name = SearchName(u"kSearchBarRemove");
    return name;
}
// build observes this name on the phone. The options table itself reaches searchFilterDismissed
// through its delegate, so the method has two ways in.
const String& SearchBarView::kSearchFilterDismissedName()
{
    static const String& name = SearchName(u"searchFilterDismissed");
    return name;
}

// SearchTypeCell.

Ref<SearchTypeCell> SearchTypeCell::Create()
{
    return adoptRef(new SearchTypeCell());
}

// A new cell carries no tick; cellForRowAtIndexPath adds one to the selected row.
SearchTypeCell::SearchTypeCell() : UITableViewCell(UITableViewCellStyle::kDefault, "SearchTypeCell")
{
    textLabel().setTextColor(GraphicsColor { 0, 0, 0, 1 });
    textLabel().setFont(Font::CreateWithUTF8("Helvetica Neue", 17));
    setAccessoryType(UITableViewCellAccessoryType::kNone);
}

// SearchTypeViewController.

SearchFilterObject* SearchTypeViewController::filter(long section) const
{
    if (!dictSearchFilters || section < 0 || section >= searchFilterSections)
        return nullptr;
    // 24 characters hold any 64-bit number with its sign. Section 12 becomes "12", and the digits
    // widen one by one to UTF-16 because they are plain ASCII.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, section);
    if (ec != std::errc())
        return nullptr;
    const std::u16string key(digits, end);
    // The cast yields null both for a missing key and for a value of another class, so neither
    // needs a test of its own.
    return dynamic_cast<SearchFilterObject*>(dictSearchFilters->Find(key));
}

GraphicsSize SearchTypeViewController::popoverSize() const
{
    // Two sections with 3 and 4 entries give 7 x 44 + 2 x 30 = 368 points. A section without a
    // filter still adds its header's 30.
    double entries = 0;
    const long sections = std::max<int32_t>(0, searchFilterSections);
    for (long section = 0; section < sections; ++section) {
        if (SearchFilterObject* f = filter(section))
            entries += static_cast<double>(f->items.size());
    }
    return { kPopoverWidth, kRowHeight * entries + kHeaderHeight * static_cast<double>(sections) };
}

long SearchTypeViewController::numberOfSectionsInTableView(UITableView&)
{
    return std::max<int32_t>(0, searchFilterSections);
}

long SearchTypeViewController::numberOfRowsInSection(UITableView&, long section)
{
    SearchFilterObject* f = filter(section);
    return f ? static_cast<long>(f->items.size()) : 0;
}

RefPtr<UITableViewCell> SearchTypeViewController::cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    // A fresh cell is made for each request instead of reusing an old one, so no tick or text from
    // another row can linger. A row outside the filter's entries comes back blank.
    Ref<SearchTypeCell> cell = SearchTypeCell::Create();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    cell->setTag(kCellTag);
    SearchFilterObject* f = filter(indexPath.section);
    if (f && indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < f->items.size()) {
        cell->textLabel().setText(f->items[static_cast<size_t>(indexPath.row)]);
        cell->textLabel().setAdjustsFontSizeToFitWidth(true);
        if (indexPath.row == f->selectedIndex)
            cell->setAccessoryType(UITableViewCellAccessoryType::kCheckmark);
    }
    return cell;
}

RefPtr<UIView> SearchTypeViewController::viewForHeaderInSection(UITableView& table, long section)
{
    const double width = SearchFinite(table.bounds().width);
    Ref<UIView> header = UIView::Create({ 0, 0, width, kHeaderHeight });
    header->setBackgroundColor(GraphicsColor { 0.9, 0.9, 0.9, 1 });
    // The label is inset 10 points on both sides; a table narrower than 20 points gives it a width
    // of 0, not a negative one.
    Ref<UILabel> label = UILabel::Create({ 10, 4, std::max(0.0, width - 20), 21 });
    label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    label->setTextColor(GraphicsColor { 0.33, 0.33, 0.33, 1 });
    label->setFont(Font::CreateWithUTF8("Helvetica Neue", 14));
    label->setAdjustsFontSizeToFitWidth(true);
    if (SearchFilterObject* f = filter(section))
        label->setText(f->header);
    header->addSubview(label);
    return header;
}

void SearchTypeViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    SearchFilterObject* f = filter(indexPath.section);
    if (!f || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= f->items.size())
        return;
    // The choice is stored before the notification goes out, so an observer that reads the filters
    // while handling it sees the new row. The reload moves the tick.
    f->selectedIndex = static_cast<int32_t>(indexPath.row);
    table.reloadData();
    // Also for the entry already ticked: the editor searches again.
    SearchPost(SearchBarView::kSearchFilterChanged());
}

void SearchTypeViewController::viewWillDisappear(bool animated)
{
    // Runs whenever the table leaves the screen. The delegate is set when searchTypeClick pushes
    // the table on the phone, and it is what ends the m_searchTypeClick state.
    UITableViewController::viewWillDisappear(animated);
    if (IsiPhoneApp() && delegate)
        delegate->searchFilterDismissed();
}

// SearchBarView.

SearchBarView::Metrics SearchBarView::metrics()
{
    if (IsIPadTarget())
        return { 44, 10, 10, 10, 7, 80, 100, 80, 100, 35, 14, { 23, -20, 50, 22 } };
    return { 34, 2, 2, 6, 4, 60, 65, 55, 70, 28, 12, { 15, -18, 45, 20 } };
}

// Construction has two steps: the constructor creates the parts, and build wires them once
// adoptRef has taken ownership, so code that takes a reference to the bar during the wiring works
// on an owned object.
Ref<SearchBarView> SearchBarView::initWithFrame(GraphicsRect parentFrame)
{
    Ref<SearchBarView> bar = adoptRef(new SearchBarView(parentFrame));
    bar->build(parentFrame);
    return bar;
}

SearchBarView::SearchBarView(GraphicsRect frame)
    : UIToolbar({ SearchFinite(frame.x), SearchFinite(frame.y), std::max(0.0, SearchFinite(frame.width)),
        std::max(0.0, SearchFinite(frame.height)) }),
      m_searchField(UITextField::Create()),
      m_optionsButton(UIButton::Create()),
      m_replaceField(UITextField::Create()),
      m_replaceButton(UIButton::Create()),
      m_replaceAllButton(UIButton::Create()),
      m_prevNext(segmentsWithImageNames({ "prev.png", "next.png" })),
      m_replaceView(UIView::Create()),
      m_tabButton(UIButton::Create()),
      m_tabView(UIView::Create()),
      m_options(SearchTypeViewController::Create())
{
}

void SearchBarView::build(GraphicsRect parentFrame)
{
    const Metrics m = metrics();
    const GraphicsColor lightGrey { 0.9, 0.9, 0.9, 1 };
    m_readOnly = false;
    setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    kelmo::setLegacyTintColor(*this, GraphicsColor { 0, 0, 0, 0 });
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
    setCornerRadius(7);
    setShadowColor(GraphicsColor { 0, 0, 0, 1 });
    setShadowOpacity(0.3);
    setShadowRadius(3);
    setShadowOffset({ 0, 0 });
    // The tab and the shadow both lie outside the bar's bounds, and clipping to the bounds would
    // cut them off.
    setMasksToBounds(false);

    // Must come before the frame is computed, since heightOfSearchBar reads it to choose one row
    // or two.
    m_replaceVisible = false;
    setSearchBarViewFrameWithinParentFrame(parentFrame, 0);
    m_originalFrame = frame();

    SearchStyleField(*m_searchField, u"Search", this);

    // A momentary control does not keep its segment selected, so the same direction can be pressed
    // again and again.
    m_prevNext->setMomentary(true);
    kelmo::setLegacyTintColor(*m_prevNext, lightGrey);
    m_prevNext->addTarget(
        this, [this](UIControl&, UIEvent*) { prevOrNextPressed(); }, kUIControlEventValueChanged);

    m_optionsButton->setTintColor(lightGrey);
    m_optionsButton->setBackgroundImage(imageNamed("settings.png"));
    // The actions here capture a raw pointer to the bar and are registered under it as target,
    // which is the key the destructor uses to remove them. A new control wired this way needs its
    // own removal there.
    m_optionsButton->addTarget(
        this, [this](UIControl&, UIEvent*) { searchTypeClick(); }, kUIControlEventTouchUpInside);
    // Kept as a member because the popover is anchored to this item.
    m_optionsItem = UIBarButtonItem::itemWithCustomView(*m_optionsButton);

    m_tabButton->setTintColor(lightGrey);
    m_tabButton->setBackgroundImage(imageNamed("toggleSearchReplaceUp.png"));
    m_tabButton->addTarget(
        this, [this](UIControl&, UIEvent*) { showHideReplaceButtonClicked(); }, kUIControlEventTouchUpInside);

    setModernTintColor(*this, darkTintColor());
    setupReplaceBar();

    // A provisional frame; resetFrames replaces it at the first layout.
    m_replaceView->setFrame({ 0, 45, bounds().width, m.rowHeight });
    m_replaceView->addSubview(*m_replaceField);
    m_replaceView->addSubview(*m_replaceButton);
    m_replaceView->addSubview(*m_replaceAllButton);

    UIBarButtonItemList items;
    items.push_back(UIBarButtonItem::itemWithCustomView(*m_searchField));
    items.push_back(Ref<UIBarButtonItem>(*m_optionsItem));
    items.push_back(UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace));
    items.push_back(UIBarButtonItem::itemWithCustomView(*m_prevNext));
    items.push_back(UIBarButtonItem::itemWithCustomView(*m_replaceView));
    setItems(items, false);
    // The replace row is always among the items. Showing and hiding it changes its alpha and the
    // bar's height, not the item list.
    m_replaceView->setAlpha(0);

    m_tabView->setFrame(m.tab);
    m_tabView->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_tabView->setOpaque(false);
    m_tabButton->setFrame({ 0, 0, m.tab.width, m.tab.height });
    m_tabView->addSubview(*m_tabButton);
    addSubview(*m_tabView);

    if (IsiPhoneApp()) {
        m_searchTypeClick = false;
        NotificationCenter::Default().AddObserver(
            this, &kSearchFilterDismissedName(), nullptr, [this](const Notification&) { searchFilterDismissed(); });
    }
}

SearchBarView::~SearchBarView()
{
    // Goes first: the actions from setDesktopKeys belong to another owner, so the removals below
    // do not reach them. With the token gone they find it expired and return, even if dismissing
    // the popover ends a field's editing.
    m_alive.reset();
    NotificationCenter::Default().RemoveObserver(this);
    endTimer();
    if (m_popover && m_popover->isPopoverVisible())
        m_popover->dismissPopoverAnimated(false);
    // The navigation stack may still hold the options table after the bar is gone, so its raw
    // pointer back has to be cleared.
    m_options->delegate = nullptr;
    m_searchField->setDelegate(nullptr);
    m_replaceField->setDelegate(nullptr);
    m_prevNext->removeTarget(this);
    m_optionsButton->removeTarget(this);
    m_tabButton->removeTarget(this);
    m_replaceButton->removeTarget(this);
    m_replaceAllButton->removeTarget(this);
}

void SearchBarView::setupReplaceBar()
{
    const Metrics m = metrics();
    const GraphicsColor lightGrey { 0.9, 0.9, 0.9, 1 };
    SearchStyleField(*m_replaceField, u"Replace", this);
    struct Button {
        UIButton& button;
        const char* image;
        const char16_t* title;
        void (SearchBarView::*action)();
    };
    // Both buttons get the same setup and differ in image, title and action. The titles double as
    // localisation keys.
    for (const Button& b :
        { Button { *m_replaceButton, "replace.png", u"Replace", &SearchBarView::replaceButtonClicked },
            Button {
                *m_replaceAllButton, "replaceall.png", u"Replace All", &SearchBarView::replaceAllButtonClicked } }) {
        b.button.setTintColor(lightGrey);
        b.button.setBackgroundImage(imageNamed(b.image));
        b.button.setTitle(SearchLocalized(b.title));
        b.button.setTitleFont(Font::CreateWithUTF8("Helvetica Neue", m.titleSize));
        b.button.setTitleEdgeInsets({ 0, 1, 0, 1 });
        // Copied out because the table of buttons is gone by the time a button is pressed; the
        // lambda then holds the member pointer by value.
        auto action = b.action;
        b.button.addTarget(
            this, [this, action](UIControl&, UIEvent*) { (this->*action)(); }, kUIControlEventTouchUpInside);
    }
}

// Uses the parent's size and ignores its origin, so the result is in the parent's own coordinates.
// On the iPad, a 768 x 1024 parent with a 264-point keyboard and one row gives x 10, y 1024 - 44 -
// 10 - 264 = 706, width 748 and height 44. A negative keyboard height counts as 0.
GraphicsRect SearchBarView::frameForSearchBarInParentFrame(GraphicsRect parent, double keyboardHeight) const
{
    const Metrics m = metrics();
    const double w = SearchFinite(parent.width);
    const double h = SearchFinite(parent.height);
    const double k = std::max(0.0, SearchFinite(keyboardHeight));
    const double H = heightOfSearchBar();
    return { m.marginX, h - H - m.marginY - k, std::max(0.0, w - 2 * m.marginX), H };
}

void SearchBarView::setSearchBarViewFrameWithinParentFrame(GraphicsRect parent, double keyboardHeight)
{
    const GraphicsRect f = frameForSearchBarInParentFrame(parent, keyboardHeight);
    // setFrame can trigger a layout, which ends in updateSearchBarFrame. The flag stops that call
    // from putting back a frame derived from the old m_originalFrame before the new one is stored
    // below.
    m_updatingFrame = true;
    setFrame(f);
    m_updatingFrame = false;
    const double row = metrics().rowHeight;
    // The exact comparison holds because both heights come from the same table entry. With two
    // rows the search row is recorded as the lower half: a bar at y 926 and 88 high stores y 970
    // and height 44, from which updateSearchBarFrame gets back 926 and 88.
    if (f.height == row)
        m_originalFrame = { f.x, f.y, f.width, row };
    else
        m_originalFrame = { f.x, f.y + f.height / 2, f.width, row };
    setNeedsLayout();
}

double SearchBarView::heightOfSearchBar() const
{
    const double row = metrics().rowHeight;
    return m_replaceVisible ? 2 * row : row;
}

GraphicsPoint SearchBarView::getSearchBarExteriorMargin() const
{
    const Metrics m = metrics();
    return { m.marginX, m.marginY };
}

// Hides the tab that toggles the replace row; the flag itself is just kept for readOnly() to
// report.
void SearchBarView::setReadOnly(bool on)
{
    m_readOnly = on;
    m_tabButton->setHidden(on);
}

void SearchBarView::setViewOnly(bool on)
{
    m_viewOnly = on;
    m_tabButton->setHidden(on);
}

void SearchBarView::setSearchFilterSections(int32_t sections, RefPtr<Dictionary> filters)
{
    // A negative count becomes 0, and the upper limit bounds the loop in popoverSize. The
    // dictionary is shared, not copied, so rows picked in the table change the caller's filter
    // objects.
    m_options->searchFilterSections = std::clamp<int32_t>(sections, 0, 10000);
    m_options->dictSearchFilters = std::move(filters);
}

// Must start each search: while m_finishPosted is still set from the last one, postFinished
// returns at once and the end of the new search would go unannounced.
void SearchBarView::setFocus()
{
    // A new search: its end is announced once.
    m_finishPosted = false;
    m_shouldRemove = false;
    m_searchField->becomeFirstResponder();
}

void SearchBarView::postFinished()
{
    if (m_finishPosted)
        return;
    // Set before posting because an observer may remove the bar, which ends the field's editing
    // and leads back here through textFieldDidEndEditing. The reference below keeps the bar alive
    // if that observer drops the last one.
    m_finishPosted = true;
    Ref<SearchBarView> keep(*this);
    // Stops a pending begin-search from firing after the search has been announced as finished.
    endTimer();
    SearchPost(kFinishedSearching());
    SearchPost(kRemove());
}

void SearchBarView::setDesktopKeys(
    const void* owner, std::function<void()> onReturn, std::function<bool()> keepOpen, std::function<void()> close)
{
    // Shared by the two closures. Return also ends the field's editing, so its action sets the
    // flag and the end-of-editing action clears it and stops, which keeps Return from closing the
    // bar.
    auto returning = std::make_shared<bool>(false);
    SearchBarView* self = this;
    // The field holds these closures and the bar holds the field, so a strong reference here would
    // be a cycle that keeps the bar alive for good. A raw pointer checked against this token
    // avoids it.
    std::weak_ptr<bool> alive = m_alive;
    m_searchField->addTarget(
        owner,
        [self, alive, returning, onReturn](UIControl&, UIEvent*) {
            if (alive.expired())
                return;
            *returning = true;
            // onReturn may release the bar, and m_searchField is still needed after it.
            Ref<SearchBarView> keep(*self);
            if (onReturn)
                onReturn();
            // The field resigns after its Return actions: it takes the
            // focus back once that is done.
            Ref<UITextField> again(*self->m_searchField);
            UIApplication::runLoop().Perform([again] {
                // onReturn may also have taken the bar off the screen by the time this runs.
                if (again->window())
                    again->becomeFirstResponder();
            });
        },
        kUIControlEventEditingDidEndOnExit);
    auto ended = [self, alive, returning, keepOpen, close](UIControl&, UIEvent*) {
        if (alive.expired())
            return;
        if (*returning) {
            *returning = false;
            return;
        }
        Ref<SearchBarView> shown(*self);
        // The decision waits for the next turn because, when focus moves from one field to the
        // other, the first ends its editing before the second has the focus. Deciding at once
        // would close the bar on a plain move between fields.
        UIApplication::runLoop().Perform([shown, keepOpen, close] {
            if (!shown->superview() || shown->isSearchTypeClick()
                || (shown->popOver() && shown->popOver()->isPopoverVisible()))
                return;
            if (shown->searchTextField().isFirstResponder() || shown->replaceTextField().isFirstResponder())
                return;
            if (keepOpen && keepOpen())
                return;
            if (close)
                close();
        });
    };
    m_searchField->addTarget(owner, ended, kUIControlEventEditingDidEnd);
    m_replaceField->addTarget(owner, ended, kUIControlEventEditingDidEnd);
}

void SearchBarView::loseFocus()
{
    // While the phone shows the pushed options table, losing focus is part of choosing an option
    // and does not end the search.
    if (!IsIPadTarget() && m_searchTypeClick)
        return;
    m_shouldRemove = true;
    postFinished();
}

void SearchBarView::prevOrNextPressed()
{
    // Segment 0 is prev.png, the first image given in the constructor; the other value means next.
    SearchPost(m_prevNext->selectedSegmentIndex() == 0 ? kSearchPrevious() : kSearchNext());
}

void SearchBarView::replaceButtonClicked()
{
    SearchPost(kReplaceNext());
}

void SearchBarView::replaceAllButtonClicked()
{
    SearchPost(kReplaceAll());
}

void SearchBarView::searchTypeClick()
{
    // The phone pushes the options on its navigation stack; a screen with
    // none (a bare editor window) shows them in the popover, so the button
    // is never a dead one.
    if (IsiPhoneApp() && m_nav) {
        // The touch on this button lies inside the bar, so ending the editing here does not count
        // as a touch elsewhere in textFieldDidEndEditing. The flag set next then holds off
        // loseFocus and the desktop close until searchFilterDismissed clears it.
        m_searchField->resignFirstResponder();
        m_searchTypeClick = true;
        m_options->delegate = this;
        m_nav->pushViewController(*m_options, true);
        return;
    }
    // Created on first use and kept, with its size taken from the filters present at that moment.
    if (!m_popover) {
        m_popover = popoverWithContentViewController(*m_options);
        m_popover->setPopoverContentSize(m_options->popoverSize());
    }
    if (m_popover->isPopoverVisible())
        m_popover->dismissPopoverAnimated(true);
    else if (m_optionsItem)
        m_popover->presentPopoverFromBarButtonItem(*m_optionsItem, kUIPopoverArrowDirectionAny, true);
}

void SearchBarView::searchFilterDismissed()
{
    // The delegate call and the notification can both arrive for one dismissal; the second finds
    // the flag clear and does nothing. The flag drops only after the field has its focus back, so
    // changes of focus on the way are still ignored.
    if (!m_searchTypeClick)
        return;
    m_searchField->becomeFirstResponder();
    m_searchTypeClick = false;
}

void SearchBarView::showHideReplaceButtonClicked()
{
    // Flipped before the animations because resetFrames reads it, through updateSearchBarFrame, to
    // pick the target height. The blocks hold a reference that keeps the bar alive while they are
    // pending.
    m_replaceVisible = !m_replaceVisible;
    const bool shown = m_replaceVisible;
    Ref<SearchBarView> self(*this);
    UIView::animateWithDuration(
        kReplaceFadeSeconds, 0, [self, shown] { self->m_replaceView->setAlpha(shown ? 1 : 0); });
    UIView::animateWithDuration(kRelayoutSeconds, 0, [self, shown] {
        self->resetFrames();
        self->m_tabButton->setBackgroundImage(
            imageNamed(shown ? "toggleSearchReplaceDown.png" : "toggleSearchReplaceUp.png"));
    });
    // searchTypeClick toggles the popover, so calling it while the popover is visible dismisses
    // it; its anchor is about to move.
    if (m_popover && m_popover->isPopoverVisible())
        searchTypeClick();
}

void SearchBarView::startSearchTimer()
{
    endTimer();
    // The loop holds the timer; the bar ends it when it goes (endTimer in
    // the destructor and on removal), so the raw pointer never dangles.
    m_searchTimer = UIApplication::runLoop().ScheduleTimer(kSearchDelay, false, [this](Timer&) { searchTimerFired(); });
}

void SearchBarView::endTimer()
{
    // The run loop holds the timer too, so dropping the member alone would not stop it from
    // firing.
    if (m_searchTimer)
        m_searchTimer->Invalidate();
    m_searchTimer = nullptr;
}

void SearchBarView::searchTimerFired()
{
    // An observer of the notification may release the bar. The member is cleared first so that a
    // keystroke from then on schedules a new timer instead of moving the spent one.
    Ref<SearchBarView> keep(*this);
    m_searchTimer = nullptr;
    SearchPost(kBeginSearch());
}

bool SearchBarView::shouldChangeCharactersInRange(UITextField& field, size_t, size_t, const std::u16string&)
{
    // The result is true in all cases: this method watches edits and does not filter them. Typing
    // in the replace field starts no search.
    if (&field != m_searchField.get())
        return true;
    // Each keystroke pushes the deadline back, so a burst gives one search: keys at 0, 0.3 and 0.5
    // s post once, at 1.2 s.
    if (m_searchTimer && m_searchTimer->IsValid())
        m_searchTimer->SetFireDate(UIApplication::runLoop().Now() + kSearchDelay);
    else
        startSearchTimer();
    return true;
}

void SearchBarView::textFieldDidEndEditing(UITextField&)
{
    // Editing can end without a touch elsewhere, so the last point seen by pointInside decides.
    // The search finishes if that point missed both the bar and its tab, or if removal was already
    // requested, except while the phone's options table is up.
    const GraphicsRect tab = m_tabView->frame();
    const GraphicsRect own = bounds();
    auto inside = [](const GraphicsRect& r, GraphicsPoint p) {
        return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
    };
    const bool away = !inside(tab, m_currentTouch) && !inside(own, m_currentTouch);
    if ((away || m_shouldRemove) && (IsIPadTarget() || !m_searchTypeClick))
        postFinished();
}

bool SearchBarView::pointInside(GraphicsPoint point, UIEvent* event)
{
    // Recorded before any test, so points that miss the bar are kept as well;
    // textFieldDidEndEditing depends on those to recognise a touch elsewhere.
    m_currentTouch = point;
    const GraphicsRect tab = m_tabView->frame();
    // The tab lies mostly above the bounds, so the base class alone would refuse touches there. On
    // the iPad, the point (40, -10) is inside the tab but outside the bar.
    if (point.x >= tab.x && point.x < tab.x + tab.width && point.y >= tab.y && point.y < tab.y + tab.height)
        return true;
    return UIToolbar::pointInside(point, event);
}

void SearchBarView::layoutSubviews()
{
    // The toolbar arranges its items first and resetFrames then overrides them; in the other order
    // the toolbar's own placement would win.
    UIToolbar::layoutSubviews();
    resetFrames();
}

void SearchBarView::resetFrames()
{
    const Metrics m = metrics();
    // Sizes come from the search row's frame, not from bounds, which is two rows high while the
    // replace row is shown.
    const double W = m_originalFrame.width;
    const double h = m_originalFrame.height;
    const double f = h - 2 * m.inset;
    // The search field takes what the fixed controls leave. On an iPad bar 748 wide that is 748 -
    // 40 - 80 - 100 = 528, and b is 548. The previous/next control and the replace-all button then
    // both end at 738, 10 points from the right edge. A bar too narrow for the controls gives the
    // fields a width of 0.
    const double fw = std::max(0.0, W - 4 * m.inner - m.prevNext - m.optionsSlot);
    const double b = fw + 2 * m.inner;
    m_searchField->setFrame({ m.inner, m.inset, fw, f });
    const double optionsX = static_cast<float>(b + (m.optionsSlot + m.inner) / 2 - f / 2);
    m_optionsButton->setFrame({ optionsX, m.inset, f, f });
    m_prevNext->setFrame({ b + m.optionsSlot + m.inner, m.inset, m.prevNext, f });
    // Starts one point below the search row. When the bar is a single row high this lies outside
    // it, and alpha 0 keeps it unseen.
    m_replaceView->setFrame({ 0, h + 1, W, h });
    m_replaceField->setFrame({ m.inner, m.inset / 2, fw, f });
    m_replaceButton->setFrame({ b, m.inset / 2, m.replace, m.buttonHeight });
    m_replaceAllButton->setFrame({ b + m.replace + m.inner, m.inset / 2, m.replaceAll, m.buttonHeight });
    updateSearchBarFrame();
}

void SearchBarView::updateSearchBarFrame()
{
    // setFrame below can cause a layout that comes back here; without the flag the two would keep
    // calling each other.
    if (m_updatingFrame)
        return;
    m_updatingFrame = true;
    const GraphicsRect o = m_originalFrame;
    if (m_replaceVisible)
        setFrame({ o.x, o.y - o.height, o.width, 2 * o.height });
    else
        setFrame(o);
    m_updatingFrame = false;
}

void SearchBarView::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    auto clipRounded = [&](GraphicsRect r, double radius) {
        Ref<CGMutablePath> path = CGMutablePath::Create();
        MakeRoundedRectPath(*path, CGRectMake(r.x, r.y, r.width, r.height), radius);
        context->BeginPath();
        path->AddToContext(*context);
        context->Clip();
    };
    // Paints three nested layers over the whole bounds, whatever part is dirty: a grey edge, a
    // white line and the gradient, each inset one point from the last. Bounds of 748 x 44 give 746
    // x 42 and then 744 x 40.
    GraphicsRect r = bounds();
    (void)dirty;
    // The clips add up, each narrowing the one before, and can only be undone by restoring this
    // saved state. An early return added between the two calls would leave the context clipped.
    context->SaveState();
    clipRounded(r, 6);
    UIToolbar::drawRect(r);
    context->SetFillColor(GraphicsColor { 0.33, 0.33, 0.33, 1 });
    context->FillRect(r);
    r = { r.x + 1, r.y + 1, std::max(0.0, r.width - 2), std::max(0.0, r.height - 2) };
    clipRounded(r, 5);
    context->SetFillColor(GraphicsColor { 1, 1, 1, 1 });
    context->FillRect(r);
    r = { r.x + 1, r.y + 1, std::max(0.0, r.width - 2), std::max(0.0, r.height - 2) };
    clipRounded(r, 5);
    DrawRectangularGradient(
        true, { 0.8, 0.8, 0.83, 0.4, 0.4, 0.4, 0.43, 0.6 }, CGRectMake(r.x, r.y, r.width, r.height));
    context->RestoreState();
}

void SearchBarView::didMoveToSuperview()
{
    UIToolbar::didMoveToSuperview();
    // Having no superview means the bar was just removed. The editor may still hold it, so the
    // timer and the popover are ended here without waiting for the destructor.
    if (!superview()) {
        endTimer();
        if (m_popover && m_popover->isPopoverVisible())
            m_popover->dismissPopoverAnimated(false);
    }
}

} // namespace kelmo
