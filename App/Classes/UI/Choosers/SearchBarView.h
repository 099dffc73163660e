#pragma once

// The find-and-replace bar over an editor's content: a search row (field,
// options button, previous/next) and a replace row shown by the tab above
// its top-left corner. The bar does not search: it posts notifications on
// the default centre and the editor reads its fields and option choices.
// A keystroke in the search field starts (or moves) a one-shot 0.7 s timer
// that posts the begin-search notification.
//
// Where this differs from the plain reading of the bar's behaviour:
// - "finished searching" and "remove" are posted once per search (from
//   setFocus to the end), so the field's end of editing after loseFocus
//   does not post them again to an editor that already removed the bar;
// - the timer ends with the bar: removed from its parent or freed, the bar
//   posts nothing more.

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UIViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

// One section of the options table: its header, its entries (already
// localised) and the entry chosen.
class SearchFilterObject final : public Object {
public:
    static Ref<SearchFilterObject> Create(std::u16string header = {}, std::vector<std::u16string> items = {})
    {
        Ref<SearchFilterObject> filter = adoptRef(new SearchFilterObject());
        filter->header = std::move(header);
        filter->items = std::move(items);
        return filter;
    }
    int32_t selectedIndex = 0;
    std::u16string header;
    std::vector<std::u16string> items;

private:
    SearchFilterObject() = default;
};

class SearchTypeViewControllerDelegate {
public:
    virtual ~SearchTypeViewControllerDelegate() = default;
    virtual void searchFilterDismissed() = 0;
};

class SearchTypeCell final : public UITableViewCell {
public:
    static Ref<SearchTypeCell> Create();

private:
    SearchTypeCell();
};

// The options table: one section per SearchFilterObject, keyed in the
// dictionary by the section number written in decimal ("0", "1"...). A
// missing key, a value of another kind or a non-numeric key gives no rows.
class SearchTypeViewController final : public UITableViewController {
public:
    static constexpr long kCellTag = 20160810;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kRowHeight = 44;
    static constexpr double kPopoverWidth = 200;

    static Ref<SearchTypeViewController> Create() { return adoptRef(new SearchTypeViewController()); }

    int32_t searchFilterSections = 0;
    RefPtr<Dictionary> dictSearchFilters;
    SearchTypeViewControllerDelegate* delegate = nullptr;

    // The section's filter; null when there is none.
    SearchFilterObject* filter(long section) const;
    // 44 x every entry + 30 x every section.
    GraphicsSize popoverSize() const;

    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(UITableView&, long) override { return kHeaderHeight; }
    RefPtr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void viewWillDisappear(bool animated) override;

private:
    SearchTypeViewController() : UITableViewController(UITableViewStyle::kPlain) { }
};

class SearchBarView final : public UIToolbar, public UITextFieldDelegate, public SearchTypeViewControllerDelegate {
public:
    static constexpr double kSearchDelay = 0.7;
    static constexpr double kReplaceFadeSeconds = 0.1;
    static constexpr double kRelayoutSeconds = 0.25;

    // The eight notifications the bar posts (no object, no user info).
    static const String& kBeginSearch();
    static const String& kSearchNext();
    static const String& kSearchPrevious();
    static const String& kReplaceNext();
    static const String& kReplaceAll();
    static const String& kSearchFilterChanged();
    static const String& kFinishedSearching();
    static const String& kRemove();
    // What the phone's options table posts when it is popped.
    static const String& kSearchFilterDismissedName();

    // The device table.
    struct Metrics {
        double rowHeight, marginX, marginY, inner, inset, prevNext, optionsSlot, replace, replaceAll, buttonHeight,
            titleSize;
        GraphicsRect tab;
    };
    static Metrics metrics();

    static Ref<SearchBarView> initWithFrame(GraphicsRect parentFrame);
    ~SearchBarView() override;

    void setSearchBarViewFrameWithinParentFrame(GraphicsRect parent, double keyboardHeight);
    GraphicsRect frameForSearchBarInParentFrame(GraphicsRect parent, double keyboardHeight) const;
    double heightOfSearchBar() const;
    GraphicsPoint getSearchBarExteriorMargin() const;
    void setReadOnly(bool on);
    void setViewOnly(bool on);
    void setSearchFilterSections(int32_t sections, RefPtr<Dictionary> filters);
    Dictionary* searchFilters() const { return m_options->dictSearchFilters.get(); }
    std::u16string searchString() const { return m_searchField->text(); }
    std::u16string replaceString() const { return m_replaceField->text(); }
    void setFocus();
    void loseFocus();
    void setShouldRemoveFromSuperview() { m_shouldRemove = true; }
    // The desktop's keys in the fields, for the editor that shows the bar
    // (owner): Return in the search field runs onReturn and the field
    // takes the focus back; Escape (the end of a field's editing) runs
    // close on the next turn once neither field has the focus, no options
    // panel is up and keepOpen (when given) does not say otherwise.
    void setDesktopKeys(
        const void* owner, std::function<void()> onReturn, std::function<bool()> keepOpen, std::function<void()> close);

    // Actions.
    void prevOrNextPressed();
    void replaceButtonClicked();
    void replaceAllButtonClicked();
    void searchTypeClick();
    void showHideReplaceButtonClicked();
    void searchTimerFired();
    void searchFilterDismissed() override;

    // Text field delegate.
    bool shouldChangeCharactersInRange(
        UITextField& field, size_t start, size_t length, const std::u16string& text) override;
    void textFieldDidEndEditing(UITextField& field) override;

    bool pointInside(GraphicsPoint point, UIEvent* event) override;
    void layoutSubviews() override;
    void drawRect(const GraphicsRect& dirty) override;
    void didMoveToSuperview() override;

    bool isReplaceVisible() const { return m_replaceVisible; }
    bool shouldRemoveFromSuperview() const { return m_shouldRemove; }
    bool readOnly() const { return m_readOnly; }
    bool viewOnly() const { return m_viewOnly; }
    bool isSearchTypeClick() const { return m_searchTypeClick; }
    const GraphicsRect& originalFrame() const { return m_originalFrame; }
    Timer* searchTimer() const { return m_searchTimer.get(); }
    UINavigationController* navController() const { return m_nav; }
    void setNavController(UINavigationController* nav) { m_nav = nav; }
    Object* cookie = nullptr;
    Object* cookie2 = nullptr;

    UITextField& searchTextField() const { return *m_searchField; }
    UITextField& replaceTextField() const { return *m_replaceField; }
    UIButton& searchTypeButton() const { return *m_optionsButton; }
    UIButton& replaceButton() const { return *m_replaceButton; }
    UIButton& replaceAllButton() const { return *m_replaceAllButton; }
    UISegmentedControl& prevNextControl() const { return *m_prevNext; }
    UIView& replaceView() const { return *m_replaceView; }
    UIButton& showHideReplaceButton() const { return *m_tabButton; }
    UIView& showHideReplaceView() const { return *m_tabView; }
    SearchTypeViewController& searchTypeViewController() const { return *m_options; }
    UIPopoverController* popOver() const { return m_popover.get(); }

private:
    explicit SearchBarView(GraphicsRect frame);
    void build(GraphicsRect parentFrame);
    void setupReplaceBar();
    void resetFrames();
    void updateSearchBarFrame();
    void startSearchTimer();
    void postFinished();
    void endTimer();

    bool m_replaceVisible = false;
    GraphicsPoint m_currentTouch;
    GraphicsRect m_originalFrame;
    bool m_shouldRemove = false;
    bool m_readOnly = false;
    bool m_viewOnly = false;
    bool m_searchTypeClick = false;
    bool m_finishPosted = false;
    // False once the bar is gone: its fields' actions, which the owner
    // holds and which may run while a field resigns during the bar's
    // removal, then leave it alone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_updatingFrame = false;
    UINavigationController* m_nav = nullptr;
    RefPtr<Timer> m_searchTimer;
    Ref<UITextField> m_searchField;
    Ref<UIButton> m_optionsButton;
    RefPtr<UIBarButtonItem> m_optionsItem;
    Ref<UITextField> m_replaceField;
    Ref<UIButton> m_replaceButton;
    Ref<UIButton> m_replaceAllButton;
    Ref<UISegmentedControl> m_prevNext;
    Ref<UIView> m_replaceView;
    Ref<UIButton> m_tabButton;
    Ref<UIView> m_tabView;
    Ref<SearchTypeViewController> m_options;
    RefPtr<UIPopoverController> m_popover;
};

} // namespace kelmo
