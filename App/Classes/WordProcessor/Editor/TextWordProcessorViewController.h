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
class SlidingToolbar;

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
};

} // namespace kelmo
