#pragma once

// The worksheet list: every worksheet of the open workbook as a picture of
// the editor's grid, one a page of a paged strip, its name above and a page
// control below (pictures drawn for the pages near the one shown). A tap (or Done) opens the sheet shown; in edit mode
// a new sheet is added, the shown one renamed or deleted. The list draws through the editor's own grid (switched to
// each sheet in turn and put back) and hands every change to its host, which makes it through the workbook.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIScrollView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class String;
class UIButton;
class UIImageView;
class UILabel;
class UIPageControl;
class UIToolbar;
class Workbook;
class WorksheetScrollView;

// The first name the "SHEET_X" template gives for 1, 2, 3... ("{0}", else
// "%d", the number) that no sheet of the book has in any case.
std::u16string FirstFreeSheetName(const Workbook* book);

// The editor side of the list's changes; each answers false (having said
// why) when it refused.
class WorksheetListHost {
public:
    virtual ~WorksheetListHost() = default;
    virtual bool newSheetWithName(const String* name) = 0;
    virtual bool renameWorksheet(uint32_t index, const String* name) = 0;
    virtual bool deleteWorksheet(uint32_t index) = 0;
    // The grid, the title and the formula bar show the worksheet chosen.
    virtual void openWorksheet(uint32_t index) = 0;
    // After a rename or a deletion made while the list stays up.
    virtual void worksheetsChanged() = 0;
};

// The paged strip of pictures: a single one-finger tap outside the delete
// button's corner opens the sheet shown.
class UIWorksheetThumbView final : public UIScrollView {
public:
    static Ref<UIWorksheetThumbView> initWithFrame(GraphicsRect frame);
    // The screen's bounds inset 30 left and right, 10 top and bottom.
    static GraphicsRect worksheetFrame();
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit UIWorksheetThumbView(GraphicsRect frame);
    // Fingers on the strip now, and whether the gesture had several.
    int m_fingersDown = 0;
    bool m_severalFingers = false;
};

class MultipleWorksheetController final : public BaseViewController,
                                          public UIScrollViewDelegate,
                                          public UIAlertViewDelegate {
public:
    static constexpr long kRootViewTag = 20160804;
    static constexpr long kDeleteButtonTag = 1;
    enum : long { kNewSheetAlertTag = 0, kRenameAlertTag = 1, kDeleteAlertTag = 2 };

    static Ref<MultipleWorksheetController> Create();
    ~MultipleWorksheetController() override;

    // Set by the opener before the screen shows (not retained).
    WorksheetScrollView* worksheetScrollView() const { return m_worksheetScrollView; }
    void setWorksheetScrollView(WorksheetScrollView* view) { m_worksheetScrollView = view; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // Where the list's alerts show (none: on the application's list).
    using AlertPresenter = std::function<void(UIAlertView&)>;
    void setAlertPresenter(AlertPresenter presenter) { m_alertPresenter = std::move(presenter); }
    WorksheetListHost* host() const { return m_host; }
    void setHost(WorksheetListHost* host) { m_host = host; }

    bool editing() const { return m_editing; }
    bool pageControlUsed() const { return m_pageControlUsed; }
    UIToolbar* toolBarView() const { return m_toolBarView.get(); }
    UIPageControl* pageControl() const { return m_pageControl.get(); }
    UIWorksheetThumbView* scrollView() const { return m_scrollView.get(); }
    UILabel* worksheetName() const { return m_worksheetName.get(); }
    // The name alert on show (null when none).
    UIAlertView* prompt() const { return m_prompt.get(); }

    void loadView() override;
    void viewDidLoad() override;
    // Yes once, then no.
    bool shouldAutorotate();
    void didRotateFromInterfaceOrientation();

    // ---- Toolbar and strip actions
    void edit();
    void done();
    void newSheet();
    void renameSheet();
    void deleteSheet();
    void changePage();
    void touched();

    void scrollViewDidScroll(UIScrollView&) override;
    void scrollViewWillBeginDragging(UIScrollView&) override;
    void scrollViewDidEndDecelerating(UIScrollView&) override;
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;

    // ---- Steps
    // The pages and their delete buttons made again (pictures of the pages
    // near the one shown).
    void loadScrollViews(bool select);
    // The pictures of the pages within kPicturesAround of the page drawn
    // (the editor's grid switched to each and put back), the others freed.
    static constexpr long kPicturesAround = 2;
    void showPicturesNear(long page);
    // The page's picture view (null past the pages).
    UIImageView* pictureAt(size_t page) const { return page < m_pictures.size() ? m_pictures[page] : nullptr; }
    void doChangePageWithAnimation(bool animated);
    void pageWasChanged(long page);
    void updateWorksheetNameFromPage(long page);
    void showOrHideDeleteButtons(bool show);
    void setupToolbarButtons();
    std::u16string getNewWorksheetName() const;
    void doDeleteSheet();
    void closeView();
    void repositionControls();
    void repositionToolbar();

private:
    MultipleWorksheetController();
    Workbook* workbook() const;
    // The name alerts of tags 0 and 1.
    void promptForName(long tag, std::string message, std::u16string text);
    void notice(std::u16string_view title, std::u16string_view message, bool cancelStyle);
    void present(UIAlertView& alert);
    AlertPresenter m_alertPresenter;

    bool m_pageControlUsed = false;
    bool m_editing = false;
    bool m_bAllowRotate = true;
    bool m_readOnly = false;
    WorksheetScrollView* m_worksheetScrollView = nullptr;
    WorksheetListHost* m_host = nullptr;
    RefPtr<UIToolbar> m_toolBarView;
    RefPtr<UIPageControl> m_pageControl;
    RefPtr<UIWorksheetThumbView> m_scrollView;
    RefPtr<UILabel> m_worksheetName;
    RefPtr<UIAlertView> m_prompt;
    // The pages' picture views, held by the strip.
    std::vector<UIImageView*> m_pictures;
};

} // namespace kelmo
