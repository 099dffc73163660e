#pragma once

// The plain-text editor screen on the editor base: the browser's editor
// factory makes it for a plain-text file (init, then the entry and flags)
// and `kelmo view` with a setup that opens the file itself. Its root view
// holds the document scroll container (tag 11000) with the document view
// inside, the menu toolbar (phone) or the format bar (pad) and the busy
// screen (tag 6). The base's load timer loads the entry; the document view
// fades in with the document; Control+S saves through the base (then the
// view is clean), Control+W closes through it, Control+wheel zooms the
// document view.

#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "Engine/DocumentService/DocumentService.h"

#include <functional>
#include <string>

namespace kelmo {

class MenuToolbar;
class Notification;
class CreateTableViewController;
class SearchBarView;
class SearchReplaceViewController;
class SlidingToolbar;
class UIPrintInteractionController;
class UISegmentedControl;
class UIViewController;

// The root view: its layout pass tells its controller.
class LayoutViewDelegate {
public:
    virtual ~LayoutViewDelegate() = default;
    virtual bool respondsToLayoutSubviews() const { return false; }
    virtual void layoutSubviews() { }
    // The platform's pass after the root view laid its subviews out.
    virtual void viewDidLayoutSubviews() { }
};

class LayoutView final : public UIView {
public:
    static Ref<LayoutView> initWithFrame(GraphicsRect frame) { return adoptRef(new LayoutView(frame)); }
    LayoutViewDelegate* controller() const noexcept { return m_controller; }
    void setController(LayoutViewDelegate* controller) noexcept { m_controller = controller; }
    void layoutSubviews() override;

private:
    explicit LayoutView(GraphicsRect frame) : UIView(frame) { }
    LayoutViewDelegate* m_controller = nullptr;
};

// A plain scroll view holding the document view: the view a pinch scales.
class DocumentScrollView final : public UIScrollView {
public:
    static Ref<DocumentScrollView> initWithFrame(GraphicsRect frame) { return adoptRef(new DocumentScrollView(frame)); }

private:
    explicit DocumentScrollView(GraphicsRect frame) : UIScrollView(frame) { }
};

class TextWordProcessorViewController final : public AbstractOfficeDocumentViewController,
                                              public NewNoteObjectViewControllerDelegate,
                                              public LayoutViewDelegate,
                                              public DocumentViewProtocol {
public:
    enum : long {
        kDocumentScrollViewTag = 11000,
        kFormatBarBackdropTag = 3004,
        kSearchBarTag = 20006,
        // The format bar's controls.
        kSaveControlTag = 3101,
        kSearchControlTag = 3102,
        kToolsControlTag = 3103,
        kUndoControlTag = 3104,
    };
    static constexpr double kBarHeight = 44;
    static constexpr double kStatusBarHeight = 20;
    // How the screen ended (for `kelmo view`): 0 closed, 3 the password
    // prompt cancelled, 4 "Load Failed" dismissed.
    enum : int { kEndedClosed = 0, kEndedPasswordCancelled = 3, kEndedLoadFailed = 4 };

    // Opens the document itself (password: the entry's, null when none);
    // without one the entry loads through the document service.
    using Opener = std::function<DocumentOpenResult(const String* password)>;
    struct Setup {
        Opener open;
        std::function<void(int status)> ended;
        // Saves where the host keeps the document (`kelmo view -o`); none:
        // through the entry.
        std::function<bool()> save;
        // The screen fills a window of its own: no status bar above it.
        bool ownWindow = false;
    };

    static Ref<TextWordProcessorViewController> init() { return create<TextWordProcessorViewController>(Setup {}); }
    static Ref<TextWordProcessorViewController> initWithSetup(Setup setup)
    {
        return create<TextWordProcessorViewController>(std::move(setup));
    }
    ~TextWordProcessorViewController() override;

    // ---- Fields ----
    bool keyboardVisible() const noexcept { return m_keyboardVisible; }
    int32_t pageBeforeRotation = 0;
    bool IsSearchClicked = false;
    bool m_bRemovingSearchBar = false;
    DocumentView* documentView() const noexcept { return m_documentView.get(); }
    UIBarButtonItem* closeButton() const noexcept { return m_closeButton.get(); }
    UIView* formatBarView() const noexcept { return m_formatBarView.get(); }
    UIBarButtonItem* showKeyboardButton() const noexcept { return m_showKeyboardButton.get(); }
    // The loaded plain-text document (null before the load).
    wp::Document* plainTextDocument() const;
    // Why the last load failed (for the person, never the password).
    const std::string& lastFailure() const noexcept { return m_failure; }

    // ---- The editor interface ----
    UIView* toolBarView() override;
    void closeSheet() override;
    void hideKeyboard() override;
    // The text takes the keys back once a prompt or panel that had them
    // goes (Control+F works without a click first).
    UIView* defaultKeyView() override;
    void markClean() override;
    void saveWithDelay() override;
    bool IsDirty() override;
    bool save() override;
    void saveDocument() override { save(); }
    void loadSheet(bool now) override;
    using AbstractOfficeDocumentViewController::loadSheet;
    void doLoadSheet() override;
    void doCancelDocument() override;
    bool handleAlertView(UIAlertView& alert, long buttonIndex) override;
    UIView* printableObject() override { return m_documentView.get(); }
    GraphicsRect rectOfVisibleView() override;
    void repositionToolbar() override;
    void handleViewDimensionsChange() override;
    void serviceError(const std::string& error);
    void didReceiveMemoryWarning();

    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }

    // ---- View life ----
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void repositionView();
    void repositionIPadFormatBar();
    void showKeyboard(UIBarButtonItem& sender);
    void willRotateToInterfaceOrientation(int orientation);
    void didRotateFromInterfaceOrientation(int fromOrientation);
    bool shouldAutorotateToInterfaceOrientation(int) { return true; }

    // ---- The bars (TextWordProcessorViewControllerBars.cpp) ----
    // The phone's menu toolbar: File (Save, Save As, Close), Find, Tools
    // (Word count, Spell check, Print), Undo, Redo, as the screen allows.
    void setupToolbarItems();
    // The pad's format bar: the Save, Search, Tools and Undo controls.
    void setupFormatBarItems();
    void setToolbarTintColor(const GraphicsColor& colour) override;
    void setToolbarButtonsTintColor(const GraphicsColor& colour) override;
    MenuToolbar* menuToolbar() const;
    // Below the search bar: the phone's shown toolbar, else the keyboard.
    double searchBarBottomInset() const;
    SlidingToolbar* formatBar() const;
    // The format bar's index of the Tools control's item: 4 after the Save
    // control and its spacer, 2 otherwise.
    int32_t toolsBarButtonIndex() const;
    static bool printingAvailable();

    // ---- Commands ----
    void searchText() { showSearchBar(true); }
    void performUndo();
    void performRedo();
    void print() { printView(m_documentView.get()); }
    void iPadSaveChanged(UISegmentedControl& control);
    void iPadSearchChanged(UISegmentedControl& control);
    void iPadSpellStatisticsChanged(UISegmentedControl& control);
    void iPadUndoRedoChanged(UISegmentedControl& control);
    void spellCheckEnabledChanged(bool on);
    // The tools panel: a 320 x 120 popover from the Tools control's first
    // segment on the pad, modal in a navigation controller on the phone.
    void showSpellOption();
    // The statistics panel: 320 x 240 from the second segment, or modal.
    void showStatistics();
    bool presentPrintInteractionController(UIPrintInteractionController& controller) override;
    // Tools > Create Table: the picker pushed; a pick inserts a table of
    // m_iRows x m_iColumns (3 x 3 unless set) in its style at the caret.
    void showCreateTable();
    // Control+Shift+F: the search form pushed; Search runs
    // startSearchReplace.
    void showSearchForm();
    void startSearchReplace(SearchReplaceViewController& form);
    void createTableChosen(CreateTableViewController& picker);
    // After a rotation: the open popover shown again from its bar item or
    // segment.
    void repositionPopover();
    UISegmentedControl* toolsControl() const;
    static constexpr double kMinimumScreenWidth = 320;
    static constexpr double kToolsPopoverHeight = 120;
    static constexpr double kStatisticsPopoverHeight = 240;

    // ---- The search bar (tag 20006) ----
    SearchBarView* searchBar() const;
    void showSearchBar(bool show);
    void repositionSearchBar();
    void registerForSearchBarNotifications();
    void deRegisterForSearchBarNotifications();
    void startSearch() { find(true); }
    void searchNext() { find(true); }
    void searchPrevious() { find(false); }
    void searchFinished() { }
    void searchRemove();
    void searchReplaceNext();
    // The replacements made from the selection to the document's end; the
    // alert "Replaced {0} items" tells them when there was any.
    int64_t searchReplaceAll();
    void searchFilterChanged() { }
    void editorFind() override { searchText(); }
    bool editorCloseFindBar() override;

    // ---- Keyboard notifications ----
    void registerForKeyboardNotifications();
    void deRegisterForKeyboardNotifications();
    void keyboardWasShown(const Notification& notification);
    void keyboardWasHidden(const Notification& notification);

    // ---- DocumentViewProtocol ----
    bool respondsToDocumentViewOperation(Operation operation) const override;
    GraphicsRect getAppRect() override;
    UIView* documentScrollView() override;
    void showKeyboard() override;
    void tapped() override { }
    void viewDidEndZooming(DocumentView&) override { repositionView(); }

    // ---- The desktop keys through the base ----
    void editorSave() override { doSaveWithPrompt(); }
    void editorUndo() override
    {
        if (m_documentView && !viewOnly)
            m_documentView->performAction("undo:", nullptr);
    }
    void editorRedo() override
    {
        if (m_documentView && !viewOnly)
            m_documentView->performAction("redo:", nullptr);
    }
    // Copy and select all read; cut and paste are refused on a view-only
    // text by the view itself.
    void editorCopy() override { editorAction("copy:"); }
    void editorCut() override { editorAction("cut:"); }
    void editorPaste() override { editorAction("paste:"); }
    // Control+A selects all even over a selection (the menu offers it
    // only without one).
    void editorSelectAll() override
    {
        if (m_documentView)
            m_documentView->selectDocument();
    }
    void editorAction(const char* action)
    {
        if (m_documentView && m_documentView->canPerformAction(action, nullptr))
            m_documentView->performAction(action, nullptr);
    }
    void editorZoomByFactor(double factor, GraphicsPoint at) override;
    // Control+B, I and U: the character traits at the selection or caret;
    // the other keys go to the base.
    bool handleKeyCommand(const UIKeyCommand& command) override;

private:
    friend class AbstractOfficeDocumentViewController;
    explicit TextWordProcessorViewController(Setup setup);
    bool isPad() const;
    double topGuide();
    struct SearchOptions {
        std::u16string text;
        bool caseSensitive = false;
        bool wholeWord = false;
    };
    SearchOptions searchOptions() const;
    void showPanel(UIViewController& panel, double height, int32_t segment);
    bool find(bool forward);
    bool find(const SearchOptions& options, bool forward);
    // Whether the selection is a match of the options: a find from its
    // start selects exactly it (the selection is kept either way).
    bool selectionIsMatch(const SearchOptions& options);
    bool replaceSelection(const std::u16string& replacement);
    void end(int status);

    Setup m_setup;
    RefPtr<DocumentView> m_documentView;
    RefPtr<DocumentScrollView> m_scrollContainer;
    RefPtr<UIBarButtonItem> m_closeButton;
    RefPtr<UIView> m_formatBarView;
    RefPtr<UIView> m_toolBarView;
    RefPtr<UIBarButtonItem> m_showKeyboardButton;
    std::string m_failure;
    double m_laidOutWidth = -1;
    bool m_keyboardVisible = false;
    bool m_keyboardObserved = false;
    bool m_ended = false;
    bool m_searchObserved = false;
    RefPtr<UIView> m_searchBar;
};

} // namespace kelmo
