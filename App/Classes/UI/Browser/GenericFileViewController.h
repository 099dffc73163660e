#pragma once

// The read-only viewer of the files no editor opens (PDF, pictures, web
// pages, text) and of kept versions: the file's bytes go into a web view
// (which runs no page script and reads nothing beside the bytes), over
// which the viewer puts its own vertical scroll bar (a rotated slider,
// tag 107), bars that hide themselves on three one-shot timers, a scroll
// position remembered per file under "scrollY_" and the file's path, and
// printing under the container's "allowPrinting" policy.
//
// Loading takes two passes: a waiting page first, then, when that has
// finished, the file; the end of the file's load empties the app's own
// temporary folder, applies the remembered offset and shows the bar. A
// failed load (or content the view cannot show) shows the "Error" alert,
// whose OK pops the viewer.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/Web/UIWebView.h"

#include <cstdint>
#include <string>

namespace kelmo {

class GenericFileViewController;
class SpreadSheetAppDelegate;

// The screens that open the viewer and want to hear from it.
class GenericFileViewControllerDelegate {
public:
    virtual ~GenericFileViewControllerDelegate() = default;
    virtual void serviceError(const std::string& error) = 0;
    virtual void documentWasClosed(SpreadSheetObject& entry) = 0;
    // The secure-print hand-over; false: not handled.
    virtual bool shouldShowPrintInterfaceForData(const Data&) { return false; }
    virtual bool shouldShowPrintInterfaceForPath(const String&) { return false; }
};

// The web view of the viewer: it holds its viewer until the viewer
// disappears (which clears it and breaks the cycle).
class GenericFileView final : public UIWebView {
public:
    static Ref<GenericFileView> initWithFrame(GraphicsRect frame);
    ~GenericFileView() override;
    RefPtr<GenericFileViewController> viewController;

private:
    explicit GenericFileView(GraphicsRect frame) : UIWebView(frame) { }
};

class GenericFileViewController : public BaseViewController,
                                  public UIWebViewDelegate,
                                  public UIGestureRecognizerDelegate,
                                  public UIAlertViewDelegate {
public:
    static constexpr long kActivityScreenTag = 106;
    static constexpr long kScrollBarTag = 107;
    static constexpr double kNavigationBarSeconds = 4;
    static constexpr double kScrollBarSeconds = 5;
    static constexpr double kScrollBarBackgroundSeconds = 1;
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr const char16_t* kScrollKeyPrefix = u"scrollY_";

    static Ref<GenericFileViewController> init() { return adoptRef(new GenericFileViewController()); }
    static Ref<GenericFileViewController> initWithNibName() { return init(); }
    ~GenericFileViewController() override;

    // ---- Fields ----
    bool m_bMainViewLoaded = false;
    RefPtr<SpreadSheetObject> sheet;
    bool m_bSwipeAction = false;
    GenericFileViewControllerDelegate* delegate = nullptr;
    RefPtr<UIBarButtonItem> substituteLeftBarButtonItem;
    std::string uri;
    RefPtr<Timer> navigationBarShowTimer;
    RefPtr<Timer> scrollBarShowTimer;
    RefPtr<Timer> scrollBarBackgroundColorTimer;
    RefPtr<GenericFileView> webView;
    // Where a print goes under "allowPrinting" 2 when no delegate takes
    // it (the phone's browser sets none); not retained.
    SpreadSheetAppDelegate* appDelegate = nullptr;

    // ---- Lifecycle ----
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willMoveToParentViewController(UIViewController* parent) override;
    void didRotateFromInterfaceOrientation();
    bool shouldAutorotateToInterfaceOrientation(int) const { return true; }

    // ---- Web view delegate ----
    void webViewDidFinishLoad(UIWebView& view) override;
    void webViewDidFailLoadWithError(UIWebView& view, const UIWebError& error) override;

    // ---- Commands ----
    void print();
    void closeDocument();
    void handleViewDimensionsChange();
    void serviceError(const std::string& error);
    void fileDownloadedFromService();
    void showActivityScreen(bool show);
    void hideBackButton(bool hide);

    // ---- Scroll bar and bars ----
    void createScrollbar();
    void repositionScrollbar();
    void scrollChanged();
    void makeScrollBarBackColorClear();
    void showScrollBar();
    void hideScrollBar();
    void showNavigationBar();
    void hideNavigationBar();
    void resetNavigationBarShowTimer();
    void resetScrollBarShowTimer();
    void resetScrollBarBackgroundColorTimer();
    int32_t getDocumentContentHeight();
    void setupToolbarRangeFromDocumentSize();
    UISlider* scrollBar() const;
    ActivityScreen* activityScreen() const;

    // ---- Touches ----
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void userDidTapWebView();
    bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return true; }
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override
    {
        return true;
    }

    // ---- The remembered position ----
    void saveLastYScrollPosition();
    // The stored offset, brought within 0 and 2^31 - 1 (a value stored
    // by hand may be anything).
    static int32_t lastYOffsetOfFile(const String* path);
    static void setLastYOffset(int32_t offset, const String* path);
    static Ref<String> URIFromPath(const String& path) { return String::Create(path.View()); }

    // Loads a text file's bytes as text in the encoding they are in.
    static void loadTextFile(const Data& bytes, UIWebView& view);
    // The MIME type of an entry's file: its type code's, else what its
    // name says (web pages, text), else "" (the view judges the bytes).
    static std::string MIMETypeOfEntry(const SpreadSheetObject& entry);
    // An office document's pages as PDF, as they print; null when the
    // bytes do not open or do not print.
    static RefPtr<Data> OfficeDocumentAsPDF(const Data& bytes, const std::string& name);

    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;
    // The alert on show, null when none (tests).
    UIAlertView* shownAlert() const { return m_alert.get(); }

private:
    GenericFileViewController() = default;
    void loadWaitingPage();
    void loadEntry();
    void afterLoad();
    void showAlert(const std::string& title, const std::string& message);
    // The alert shown, and drawn as a card over the window (a window shows
    // no alert of its own).
    void presentAlert(UIAlertView& alert);
    void removeAlertCard();
    void stopTimers();

    RefPtr<ActivityScreen> m_activity;
    RefPtr<UISlider> m_scrollBar;
    RefPtr<UITapGestureRecognizer> m_tap;
    RefPtr<UIAlertView> m_alert;
    RefPtr<UIView> m_alertCard;
    RefPtr<UIBarButtonItem> m_hiddenBack;
    bool m_fileShown = false;
    // The controller whose bars the viewer styles, from its appearance to
    // its disappearance.
    RefPtr<UINavigationController> m_navigation;
};

// The app's own temporary folder outside the container: the one set (the
// program's or a test's), else "$XDG_RUNTIME_DIR/kelmo-office"; empty when
// there is none.
std::string NativeTemporaryFolder();
void SetNativeTemporaryFolder(const std::string& folder);

// Empties the app's own temporary folder: made 0700 when missing; left
// alone unless it is a real folder (no link) owned by this user and closed
// to others, so a wrongly resolved folder ("/tmp", the home folder) is
// never emptied. Entries are removed without following links. Returns the
// number of entries left (0 when emptied), -1 when the folder was refused.
int DeleteAllTemporaryNativeFiles();

} // namespace kelmo
