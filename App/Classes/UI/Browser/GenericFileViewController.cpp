/*
 * Drives a read-only viewer as a chain of callbacks: loadView builds the views, viewDidLoad starts
 * a waiting page, and the end of that page starts the file's own load. The flag m_bMainViewLoaded
 * tells the two load ends apart, and m_fileShown marks the point from which a scroll position is
 * worth saving. Three one-shot timers hold a plain pointer to the viewer, so they are invalidated
 * before it goes. The navigation bar belongs to the navigation controller, so its look is changed
 * on appearing and put back on disappearing. The free functions above the viewer's methods turn
 * office documents into PDF bytes and empty the app's temporary folder.
 */
#include "GenericFileViewController.h"

#include "BrowserImages.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/Printing/SheetPrinting.h"
#include "App/Classes/Printing/SlidePrinting.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace kelmo {

namespace {

std::string ViewerText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The phone's rules by the screen the app shows on (the program sets the
// screen's profile from --idiom).
bool PhoneScreen()
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPhone;
}

// A function-local static, handed out by reference so that SetNativeTemporaryFolder can write
// through it. Empty means that no folder has been set.
std::string& ConfiguredTemporaryFolder()
{
    static std::string folder;
    return folder;
}

// Removes what is inside the folder open at dir, never following a link;
// depth bounds the walk (a tree deeper than that is left, and counted).
int EmptyFolderAt(int dir, int depth)
{
    // closedir also closes the descriptor that fdopendir took over, so the listing gets a
    // duplicate and dir stays open for the caller. When dup fails, fdopendir fails on -1 and the
    // same check catches both.
    DIR* listing = ::fdopendir(::dup(dir));
    if (!listing)
        return -1;
    int left = 0;
    while (dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info { };
        // An entry that cannot be examined, for instance because it has just gone, is passed over
        // and not counted as left.
        if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Each level passes on depth - 1. At depth 0 the child is not opened, so only an
            // already empty folder can still be removed. O_NOFOLLOW makes the open fail if the
            // name has become a link since fstatat looked at it.
            int child = depth > 0 ? ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
            if (child >= 0) {
                // The nested count is dropped on purpose of the return value: whatever stays
                // inside makes the removal below fail, which counts once. A subfolder with three
                // stuck files therefore adds 1 to left, not 3.
                EmptyFolderAt(child, depth - 1);
                ::close(child);
            }
            if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0)
                ++left;
        } else if (::unlinkat(dir, name.c_str(), 0) != 0) {
            ++left;
        }
    }
    ::closedir(listing);
    return left;
}

// The PDF a printing makes, held in memory.
class MemoryPrintOutput final : public PrintOutput {
public:
    // Streamed pieces are appended in the order they come, while WriteWhole replaces everything
    // gathered so far. Memory has no failing write to report, hence the constant answers here and
    // in StreamFailed.
    bool WriteStream(std::span<const uint8_t> bytes) override
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool StreamFailed() const override { return false; }
    void CommitStream() override { }
    void WriteWhole(int64_t, std::span<const uint8_t> bytes) override { m_bytes.assign(bytes.begin(), bytes.end()); }
    void Notice(const std::string&) override { }
    // Moves the bytes out, so it is meant to be called once, after the printing has ended.
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace

// Opens the bytes read-only, asks the document which of three kinds it is and prints it with that
// kind's routine into memory. A null result stands for each way this can fail, so loadEntry needs
// a single check.
RefPtr<Data> GenericFileViewController::OfficeDocumentAsPDF(const Data& bytes, const std::string& name)
{
    DocumentService::OpenRequest request;
    request.readOnly = true;
    request.name = name;
    // A protected file is not opened here: no password is asked for.
    request.password = [] { return RefPtr<String>(); };
    try {
        DocumentOpenResult opened = DocumentService::OpenData(Data::Create(bytes.Span()), request);
        if (!opened.document)
            return nullptr;
        MemoryPrintOutput output;
        // Refers to the document held by opened, which has to stay in scope until the printing is
        // done.
        ServiceDocument& document = *opened.document;
        if (Document1* words = document.GetWordDocument())
            PrintDocumentPages(*words, output, PageOutputKind::PDF, {});
        else if (Workbook* workbook = document.GetWorkbook())
            PrintSheet(*workbook, output, PageOutputKind::PDF, {});
        else if (PresentationDocument* slides = document.GetPresentation())
            PrintSlides(*slides, output, SlideOutputKind::PDF, {});
        else
            return nullptr;
        std::vector<uint8_t> pdf = output.take();
        // A printing that wrote no bytes counts as a failure too, so that the web view is not
        // given an empty PDF.
        return pdf.empty() ? nullptr : RefPtr<Data>(Data::Create(std::move(pdf)));
    } catch (...) {
        // A document the printing cannot draw is a failed load.
        return nullptr;
    }
}

// ---- The temporary folder ----

std::string NativeTemporaryFolder()
{
    if (!ConfiguredTemporaryFolder().empty())
        return ConfiguredTemporaryFolder();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path is taken, since a relative one would depend on the working directory.
    // With "/run/user/1000" the result is "/run/user/1000/kelmo-office".
    if (!runtime || runtime[0] != '/')
        return {};
    return std::string(runtime) + "/kelmo-office";
}

// Setting an empty string returns to the folder derived from the environment.
void SetNativeTemporaryFolder(const std::string& folder)
{
    ConfiguredTemporaryFolder() = folder;
}

int DeleteAllTemporaryNativeFiles()
{
    const std::string folder = NativeTemporaryFolder();
    // Tested here as well because a configured folder comes back from NativeTemporaryFolder
    // without a check that it is absolute.
    if (folder.empty() || folder[0] != '/')
        return -1;
    // Makes only the last part of the path: a missing parent folder ends in -1. EEXIST is accepted
    // whatever stands there, since the checks below decide whether it will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    // The checks and the emptying both go through this descriptor, not the path, so the folder
    // examined is the one emptied even if the name is moved meanwhile.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return -1;
    // The mask 077 keeps the group's and others' bits: mode 0700 gives 0 and passes, while 0750
    // gives 050 and is refused.
    struct stat info { };
    // Only the app's own folder: this user's, closed to everyone else.
    if (::fstat(dir, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        ::close(dir);
        return -1;
    }
    // Deep enough for any folder the app makes; a deeper tree is left.
    constexpr int kMaxDepth = 32;
    const int left = EmptyFolderAt(dir, kMaxDepth);
    ::close(dir);
    return left;
}

// ---- The web view ----

Ref<GenericFileView> GenericFileView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new GenericFileView(frame));
}

GenericFileView::~GenericFileView()
{
    viewController = nullptr;
    setDelegate(nullptr);
}

// ---- The viewer ----

GenericFileViewController::~GenericFileViewController()
{
    // The timer callbacks hold a plain pointer to this object, so they must be stopped before its
    // fields go. The web view, the alert and the tap may outlive the viewer in other hands, and
    // are therefore told to forget it as their delegate.
    stopTimers();
    if (webView)
        webView->setDelegate(nullptr);
    if (m_alert)
        m_alert->setDelegate(nullptr);
    // Let go of the card's field only: the window holding the card may be
    // the one being taken down now.
    if (m_alertCard)
        static_cast<EditorAlertPanel&>(*m_alertCard).detach();
    if (m_tap)
        m_tap->setDelegate(nullptr);
}

void GenericFileViewController::loadView()
{
    Ref<UIView> root = UIView::Create(UIScreen::mainScreen().applicationFrame());
    root->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    setView(root.get());
    // With the flag down, the next load to finish is taken for the waiting page and leads on to
    // the file.
    m_bMainViewLoaded = false;
    const GraphicsRect bounds = root->bounds();
    webView = GenericFileView::initWithFrame(bounds);
    webView->viewController = this;
    webView->setAutoresizesSubviews(true);
    webView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    webView->setDelegate(this);
    webView->setScalesPageToFit(true);
    root->addSubview(*webView);
    m_activity = ActivityScreen::initWithFrame(bounds);
    m_activity->setTag(kActivityScreenTag);
    m_activity->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // Stays hidden until showActivityScreen asks for it.
    m_activity->setHidden(true);
    root->addSubview(*m_activity);
    if (UIPrintInteractionController::isPrintingAvailable()) {
        Ref<GenericFileViewController> protect(*this);
        GenericFileViewController* self = this;
        RefPtr<UIBarButtonItem> item = UIBarButtonItem::itemWithImage(BrowserImage("print.png"), nullptr,
            UIBarButtonItem::Style::kBordered, [self](UIBarButtonItem&) { self->print(); });
        // Without the picture the button would have nothing to show, so it gets a text label.
        if (!BrowserImage("print.png"))
            item->title = ViewerText(u"Print");
        setNavigationItemRightBarButtonItem(item.get());
    }
    // On the phone the navigation bar starts out visible and its countdown starts at once, so it
    // fades even if nobody touches the screen.
    if (PhoneScreen())
        resetNavigationBarShowTimer();
    // Needs the view set above, whose bounds it measures. The bar is first placed for a navigation
    // bar 44 high, then moved to fit the real one, and stays hidden until the file has loaded.
    createScrollbar();
    repositionScrollbar();
    hideScrollBar();
}

// The bars are the navigation controller's, which a view loaded before the
// push does not have yet: they take the viewer's look as it appears.
void GenericFileViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    UINavigationController* navigation = navigationController();
    // The same controller as before means the bars are styled already. viewWillDisappear clears
    // m_navigation, so a later appearance styles them afresh.
    if (!navigation || m_navigation.get() == navigation)
        return;
    m_navigation = navigation;
    navigation->setToolbarHidden(true);
    modernStyle(*navigation);
    // Larger screens get the opener's own left button. The phone gets a see-through bar at 0.8,
    // the same strength showNavigationBar fades back to.
    if (!PhoneScreen()) {
        navigation->navigationItem().setLeftBarButtonItem(substituteLeftBarButtonItem.get());
    } else {
        navigation->navigationBar().setTranslucent(true);
        navigation->navigationBar().setAlpha(0.8);
    }
    // The controller is known from here on, so the bar can be laid out by its real height instead
    // of the assumed 44.
    repositionScrollbar();
}

void GenericFileViewController::viewDidLoad()
{
    GenericFileViewController* self = this;
    m_tap = UITapGestureRecognizer::Create([self](UIGestureRecognizer& recognizer) {
        if (recognizer.state() == UIGestureRecognizerState::kEnded)
            self->userDidTapWebView();
    });
    // As the tap's delegate the viewer allows it to be recognised together with other gestures, so
    // the web view's own scrolling and tapping are not blocked by it.
    m_tap->setDelegate(this);
    webView->addGestureRecognizer(*m_tap);
    // No remote storage service exists: the waiting page at once.
    loadWaitingPage();
}

// This page does more than fill the screen: its end calls webViewDidFinishLoad, which is what
// starts loadEntry.
void GenericFileViewController::loadWaitingPage()
{
    webView->loadHTMLString("<html><body><table width=\"100%\" height=\"100%\"><tr><td align=\"center\" "
                            "style=\"vertical-align:middle;font-family:arial;font-size:44px\">"
            + ViewerText(u"PLEASE_WAIT_DDD") + "</td></tr></table></body></html>",
        "");
}

std::string GenericFileViewController::MIMETypeOfEntry(const SpreadSheetObject& entry)
{
    std::string type = SpreadSheetObject::mimeTypeFromFileType(entry.fileType())->UTF8();
    // The type code wins over the name. Without a name there is nothing else to go by, and the
    // empty answer stands.
    if (!type.empty() || !entry.filename)
        return type;
    const std::string path = entry.filename->UTF8();
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // The dot must lie in the last part of the path. In "/a.b/readme" the last dot is at 2 and the
    // last slash at 4, so there is no extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::u16string extension;
        // Lowers ASCII letters only, so "TXT" is looked up as "txt".
        for (char c : path.substr(dot + 1))
            extension += char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // Asked before the general table, so an extension known as text shows as plain text
        // whatever type that table would give it.
        if (SpreadSheetObject::isTextExtension(extension))
            return "text/plain";
    }
    type = WebContentFactory::MIMETypeForPath(path);
    // Web archives and the like: the bytes decide (text shows as text,
    // anything else is refused).
    return type == "application/octet-stream" ? std::string() : type;
}

void GenericFileViewController::loadTextFile(const Data& bytes, UIWebView& view)
{
    // No encoding named: the view finds it (a BOM, else its detector) and
    // replaces what does not decode.
    view.loadData(Data::Create(bytes.Span()), "text/plain", "", "");
}

void GenericFileViewController::loadEntry()
{
    ContainerError error;
    // An entry held in memory has its bytes at hand, and a named one is read through the file
    // manager. An entry with neither gives null and ends in the alert below.
    RefPtr<Data> bytes = sheet->isDataRef() ? RefPtr<Data>(Data::Create(sheet->dataRef->Span()))
        : sheet->filename ? OfficeFileManager::defaultManager().readSecureFile(*sheet->filename, &error)
                          : nullptr;
    // Raised before the file's load begins, so that its end goes to afterLoad. Left down,
    // webViewDidFinishLoad would load the file again and again.
    m_bMainViewLoaded = true;
    if (!bytes) {
        showAlert(ViewerText(u"Error"), ViewerText(u"Error loading document"));
        return;
    }
    const std::string type = MIMETypeOfEntry(*sheet);
    // An office document (a kept version of one) shows as its printed pages.
    if (sheet->documentType() != kDocumentKindNone && sheet->fileType() != kFileTypeTXT
        && sheet->fileType() != kFileTypeCSV) {
        // Text and CSV files are kept out of this branch although they may have a document kind,
        // because they are shown as raw text further down.
        RefPtr<Data> pdf = OfficeDocumentAsPDF(*bytes, sheet->filename ? sheet->filename->UTF8() : std::string());
        if (!pdf) {
            showAlert(ViewerText(u"Error"), ViewerText(u"Error loading document"));
            return;
        }
        webView->loadData(pdf.releaseNonNull(), "application/pdf", "", "");
        return;
    }
    // The type codes are tested beside the MIME type, so a CSV file shows as text whatever type
    // its code maps to. Of the rest, types beginning with "text/" are loaded with no encoding
    // named, and the others with utf-8.
    if (type == "text/plain" || sheet->fileType() == kFileTypeTXT || sheet->fileType() == kFileTypeCSV) {
        loadTextFile(*bytes, *webView);
        return;
    }
    // No base: the page's relative and file: references read nothing, and
    // the view runs none of its scripts.
    webView->loadData(Ref<Data>(*bytes), type, type.rfind("text/", 0) == 0 ? "" : "utf-8", "");
}

void GenericFileViewController::webViewDidFinishLoad(UIWebView&)
{
    Ref<GenericFileViewController> protect(*this);
    // With no sheet there is no file to go on to, so the end of the waiting page itself goes to
    // afterLoad, which then uses offset 0.
    if (!m_bMainViewLoaded && sheet) {
        loadEntry();
        return;
    }
    afterLoad();
}

void GenericFileViewController::afterLoad()
{
    // Stands before the check for content that cannot be shown, so the folder is emptied after
    // such a load too.
    DeleteAllTemporaryNativeFiles();
    // Content the view cannot show is a failed load, not a blank page.
    if (sheet && webView->content() && webView->content()->kind() == WebContent::Kind::kCannotPreview) {
        showAlert(ViewerText(u"Error"), ViewerText(u"Error loading document"));
        return;
    }
    // From here on the page's offset is the file's own, and saveLastYScrollPosition may store it.
    m_fileShown = sheet != nullptr;
    const int32_t offset = sheet ? lastYOffsetOfFile(sheet->filename.get()) : 0;
    webView->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, " + std::to_string(offset) + ");");
    // The range has to come before the value, because a slider holds its value within its range:
    // with the maximum still at 0, an offset of 1200 would become 0. showScrollBar reads the new
    // maximum as well.
    setupToolbarRangeFromDocumentSize();
    if (m_scrollBar)
        m_scrollBar->setValue(offset);
    showScrollBar();
    resetScrollBarShowTimer();
}

void GenericFileViewController::webViewDidFailLoadWithError(UIWebView&, const UIWebError& error)
{
    // A load cut short by the next one is no failure.
    if (error.code == kUIWebErrorCancelled)
        return;
    // Also ends the two passes when it was the waiting page that failed: the file is not tried
    // after that.
    m_bMainViewLoaded = true;
    showAlert(ViewerText(u"Error"), ViewerText(u"Error loading document"));
}

void GenericFileViewController::showAlert(const std::string& title, const std::string& message)
{
    // One failure alert at a time: a second failure while the first is on show is dropped. The
    // field is cleared when the alert is answered.
    if (m_alert)
        return;
    const std::string ok = ViewerText(u"OK");
    m_alert = UIAlertView::alertWithTitle(title, message, this, &ok, {});
    presentAlert(*m_alert);
}

void GenericFileViewController::presentAlert(UIAlertView& alert)
{
    // Takes down the card of an earlier alert first, so that m_alertCard refers to the one on
    // show.
    removeAlertCard();
    m_alertCard = EditorAlertPanel::Present(viewIfLoaded(), alert);
}

void GenericFileViewController::removeAlertCard()
{
    EditorAlertPanel::TakeDown(m_alertCard);
}

void GenericFileViewController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    // Popping the viewer below may drop the last outside reference to it, so it holds itself until
    // the method returns.
    Ref<GenericFileViewController> protect(*this);
    removeAlertCard();
    // The alert for refused printing was not stored in m_alert, so it ends here with its card gone
    // and the viewer still open.
    if (&alert != m_alert.get())
        return;
    m_alert = nullptr;
    if (index == 0)
        if (UINavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
}

void GenericFileViewController::viewWillDisappear(bool)
{
    // Clearing the web view's reference at the end may release the viewer while this method is
    // still running.
    Ref<GenericFileViewController> protect(*this);
    saveLastYScrollPosition();
    // Held from the appearance: a pop may have taken the viewer off the
    // stack already.
    if (UINavigationController* navigation = m_navigation ? m_navigation.get() : navigationController()) {
        // The next screen uses the same bar, which may be translucent or faded to 0 at this
        // moment.
        navigation->navigationBar().setTranslucent(false);
        navigation->navigationBar().setAlpha(1);
    }
    m_navigation = nullptr;
    // A countdown left running would call hideNavigationBar later and fade the bar under the
    // screen that follows.
    stopTimers();
    if (webView) {
        webView->viewController = nullptr;
        webView->setDelegate(nullptr);
    }
}

void GenericFileViewController::willMoveToParentViewController(UIViewController* parent)
{
    // When the viewer is not yet on a stack, the new parent may be the navigation controller
    // itself. A null parent casts to null, and the toolbar is then left as it is.
    UINavigationController* navigation = navigationController();
    if (!navigation)
        navigation = dynamic_cast<UINavigationController*>(parent);
    if (navigation)
        navigation->setToolbarHidden(false);
}

void GenericFileViewController::didRotateFromInterfaceOrientation()
{
    repositionScrollbar();
    handleViewDimensionsChange();
}

void GenericFileViewController::stopTimers()
{
    // Goes over the addresses of the fields so that each is emptied as well as stopped:
    // touchesEnded reads a set navigationBarShowTimer as "the bars are showing".
    for (RefPtr<Timer>* timer : { &navigationBarShowTimer, &scrollBarShowTimer, &scrollBarBackgroundColorTimer }) {
        if (*timer)
            (*timer)->Invalidate();
        *timer = nullptr;
    }
}

// ---- Commands ----

void GenericFileViewController::print()
{
    Ref<GenericFileViewController> protect(*this);
    const PolicyPrintRoute route = PrintRouteUnderPolicy();
    if (route == PolicyPrintRoute::kRefused) {
        // Only told: the viewer stays.
        Ref<UIAlertView> refused = PrintDisabledAlert();
        refused->setDelegate(this);
        presentAlert(*refused);
        return;
    }
    if (route == PolicyPrintRoute::kPanel && webView) {
        UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
        // The print controller is shared by the app, so a panel already open or a job still
        // running is left alone.
        if (!controller.isPresented() && !controller.isJobRunning()) {
            Ref<UIPrintInfo> info = GeneralPrintInfo(title);
            controller.printInfo = info.get();
            // Cleared, like the delegate below, because the shared controller may still carry what
            // an earlier print set.
            controller.printPageRenderer = nullptr;
            Ref<UIViewPrintFormatter> formatter = webView->viewPrintFormatter();
            // A PDF prints as itself: its text stays text.
            formatter->setPrintsVectors(true);
            controller.printFormatter = formatter.get();
            controller.delegate = nullptr;
            UIBarButtonItem* item = navigationItemRightBarButtonItem();
            if (!PhoneScreen() && item)
                controller.presentFromBarButtonItem(*item, true, nullptr);
            else
                controller.presentAnimated(true, nullptr);
        }
    }
    // The panel above prints the web view and needs no entry; the hand-over below does.
    if (!sheet)
        return;
    // A delegate is told on any route that was not refused, the panel's included, and its answer
    // is not used.
    if (delegate) {
        if (sheet->isDataRef()) {
            // An entry in memory is first saved afresh in its own data type. The bytes it came
            // with are handed over only when that yields nothing.
            RefPtr<Data> bytes = sheet->saveWorkbookToDataWithType(sheet->dataType.get(), true);
            if (!bytes)
                bytes = Data::Create(sheet->dataRef->Span());
            delegate->shouldShowPrintInterfaceForData(*bytes);
        } else if (sheet->filename) {
            delegate->shouldShowPrintInterfaceForPath(*sheet->filename);
        }
    } else if (appDelegate && route == PolicyPrintRoute::kSecure && sheet->filename) {
        // Reached only without a delegate, on the secure route and for an entry with a file name.
        appDelegate->shouldShowVeskPrintInterfaceForPath(sheet->filename->UTF8());
    }
}

void GenericFileViewController::closeDocument()
{
    Ref<GenericFileViewController> protect(*this);
    saveLastYScrollPosition();
    if (!sheet)
        return;
    // A reference of its own keeps the entry alive through the unloading and the delegate's call,
    // even if the delegate clears sheet. The delegate receives the entry already unloaded.
    Ref<SpreadSheetObject> entry(*sheet);
    entry->unLoad();
    if (delegate)
        delegate->documentWasClosed(entry);
}

void GenericFileViewController::handleViewDimensionsChange()
{
    if (webView) {
        // The views that draw the page are sought two levels down. Image views among them are
        // skipped and not redrawn.
        for (UIView* child : webView->subviews())
            for (UIView* grandchild : child->subviews())
                if (!dynamic_cast<UIImageView*>(grandchild))
                    grandchild->setNeedsDisplay();
    }
    hideScrollBar();
}

void GenericFileViewController::serviceError(const std::string& error)
{
    Ref<GenericFileViewController> protect(*this);
    if (delegate)
        delegate->serviceError(error);
    // Gives back the back button and the print button before the viewer is popped.
    showActivityScreen(false);
    if (UINavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void GenericFileViewController::fileDownloadedFromService()
{
    loadWaitingPage();
    showActivityScreen(false);
}

void GenericFileViewController::showActivityScreen(bool show)
{
    if (m_activity) {
        m_activity->setHidden(!show);
        // The scroll bar was added after this view and would otherwise lie on top of it.
        if (show)
            view()->bringSubviewToFront(*m_activity);
    }
    view()->setNeedsDisplay();
    hideBackButton(show);
    if (UIBarButtonItem* item = navigationItemRightBarButtonItem())
        item->setEnabled(!show);
}

void GenericFileViewController::hideBackButton(bool hide)
{
    if (!PhoneScreen())
        return;
    if (hide) {
        // A left item takes the place of the back button, so an empty view one point in size makes
        // it disappear. It is made once and reused, and setting null brings the back button back.
        if (!m_hiddenBack) {
            Ref<UIView> empty = UIView::Create({ 0, 0, 1, 1 });
            m_hiddenBack = UIBarButtonItem::itemWithCustomView(empty);
        }
        setNavigationItemLeftBarButtonItem(m_hiddenBack.get());
    } else {
        setNavigationItemLeftBarButtonItem(nullptr);
    }
    if (UINavigationController* navigation = navigationController())
        navigation->navigationBar().reloadItems();
}

// ---- The scroll bar ----

UISlider* GenericFileViewController::scrollBar() const
{
    return m_scrollBar.get();
}

ActivityScreen* GenericFileViewController::activityScreen() const
{
    return m_activity.get();
}

void GenericFileViewController::createScrollbar()
{
    const GraphicsRect bounds = view()->bounds();
    const double w = bounds.width, h = bounds.height;
    // Laid out lying down, then turned about its centre, which falls at w - 11, h / 2. For a view
    // of 320 by 480 the frame is x 113, y 229, 392 by 22, with its centre at 309, 240. Once
    // turned, it covers x 298 to 320 and y 44 to 436.
    m_scrollBar = UISlider::Create({ w - (h + 22) / 2 + 44, (h - 22) / 2, std::max(h - 88, 0.0), 22 });
    m_scrollBar->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_scrollBar->setMinimumValue(0);
    m_scrollBar->setMaximumValue(0);
    m_scrollBar->setTag(kScrollBarTag);
    if (RefPtr<UIImage> track = BrowserImage("scrollbar_track.png")) {
        m_scrollBar->setMinimumTrackImage(track);
        m_scrollBar->setMaximumTrackImage(track);
    }
    if (RefPtr<UIImage> thumb = BrowserImage("slider.png"))
        m_scrollBar->setThumbImage(thumb);
    GenericFileViewController* self = this;
    m_scrollBar->addTarget(
        this, [self](UIControl&, UIEvent*) { self->scrollChanged(); }, kUIControlEventValueChanged);
    view()->addSubview(*m_scrollBar);
    // A quarter turn clockwise brings the slider's left end, its minimum, to the top.
    m_scrollBar->setTransform(GraphicsTransform::Rotation(std::numbers::pi / 2));
}

void GenericFileViewController::repositionScrollbar()
{
    if (!m_scrollBar)
        return;
    const GraphicsRect bounds = view()->bounds();
    const double w = bounds.width, h = bounds.height;
    double n = 44;
    if (UINavigationController* navigation = navigationController())
        n = std::trunc(navigation->navigationBar().frame().height);
    // A frame describes the box around a turned view, so the turn is undone before the frame is
    // set and applied again afterwards.
    m_scrollBar->setTransform(GraphicsTransform {});
    // The same layout as in createScrollbar with n for 44; n cancels out of the centre, which
    // stays at w - 11. With h 480 and n 32 the bar is 416 long and runs from 32 to 448. A view
    // lower than 2 * n gets length 0, not a negative one.
    m_scrollBar->setFrame({ w - (h + 22) / 2 + n, (h - 22) / 2, std::max(h - 2 * n, 0.0), 22 });
    m_scrollBar->setTransform(GraphicsTransform::Rotation(std::numbers::pi / 2));
    setupToolbarRangeFromDocumentSize();
}

int32_t GenericFileViewController::getDocumentContentHeight()
{
    if (!webView)
        return 0;
    const std::string answer = webView->stringByEvaluatingJavaScriptFromString("document.documentElement.scrollHeight");
    // The script's answer is text: "1840" gives 1840, while an empty or non-numeric answer gives
    // 0. The clamp keeps the narrowing to 32 bits in range.
    const long long height = std::atoll(answer.c_str());
    return int32_t(std::clamp<long long>(height, 0, std::numeric_limits<int32_t>::max()));
}

void GenericFileViewController::setupToolbarRangeFromDocumentSize()
{
    if (!m_scrollBar)
        return;
    m_scrollBar->setMinimumValue(0);
    // The whole height of the content, which showScrollBar compares with the view's height to tell
    // whether there is anything to scroll.
    m_scrollBar->setMaximumValue(getDocumentContentHeight());
}

void GenericFileViewController::scrollChanged()
{
    if (!m_scrollBar || !webView)
        return;
    const int32_t offset = int32_t(std::trunc(m_scrollBar->value()));
    webView->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, " + std::to_string(offset) + ");");
    UISlider* bar = m_scrollBar.get();
    UIView::animateWithDuration(kAnimationSeconds, 0, [bar] {
        bar->setBackgroundColor(GraphicsColor { 0, 0, 0, 0.2 });
    });
    // Both countdowns start over with each change, so during a drag the bar neither loses its grey
    // background nor disappears.
    resetScrollBarBackgroundColorTimer();
    resetScrollBarShowTimer();
}

void GenericFileViewController::makeScrollBarBackColorClear()
{
    // The one-shot timer has fired, so the field lets go of it.
    scrollBarBackgroundColorTimer = nullptr;
    if (!m_scrollBar)
        return;
    UISlider* bar = m_scrollBar.get();
    UIView::animateWithDuration(kAnimationSeconds, 0, [bar] { bar->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 }); });
}

void GenericFileViewController::showScrollBar()
{
    if (!m_scrollBar)
        return;
    // Content that fits never shows the bar.
    if (m_scrollBar->maximumValue() <= view()->frame().height)
        return;
    // Has to be unhidden before the fade, which would otherwise run unseen. hideScrollBar leaves
    // the alpha at 0, so the fade starts from there.
    m_scrollBar->setHidden(false);
    UISlider* bar = m_scrollBar.get();
    UIView::animateWithDuration(kAnimationSeconds, 0, [bar] { bar->setAlpha(1); });
}

void GenericFileViewController::hideScrollBar()
{
    if (!m_scrollBar)
        return;
    m_scrollBar->setAlpha(0);
    m_scrollBar->setHidden(true);
}

void GenericFileViewController::showNavigationBar()
{
    if (UINavigationController* navigation = m_navigation ? m_navigation.get() : navigationController()) {
        UINavigationBar* bar = &navigation->navigationBar();
        UIView::animateWithDuration(kAnimationSeconds, 0, [bar] { bar->setAlpha(0.8); });
    }
}

void GenericFileViewController::hideNavigationBar()
{
    // Besides letting go of the fired timer, this tells touchesEnded that the bar is gone, so the
    // next tap brings it back.
    navigationBarShowTimer = nullptr;
    if (UINavigationController* navigation = m_navigation ? m_navigation.get() : navigationController()) {
        UINavigationBar* bar = &navigation->navigationBar();
        UIView::animateWithDuration(kAnimationSeconds, 0, [bar] { bar->setAlpha(0); });
    }
}

void GenericFileViewController::resetNavigationBarShowTimer()
{
    // Stops the earlier countdown, which would otherwise still fire at its old time and hide the
    // bar too soon.
    if (navigationBarShowTimer)
        navigationBarShowTimer->Invalidate();
    GenericFileViewController* self = this;
    navigationBarShowTimer
        = UIApplication::runLoop()
              .ScheduleTimer(kNavigationBarSeconds, false, [self](Timer&) { self->hideNavigationBar(); })
              .get();
}

void GenericFileViewController::resetScrollBarShowTimer()
{
    if (scrollBarShowTimer)
        scrollBarShowTimer->Invalidate();
    GenericFileViewController* self = this;
    scrollBarShowTimer = UIApplication::runLoop()
                             .ScheduleTimer(kScrollBarSeconds, false,
                                 [self](Timer&) {
                                     self->scrollBarShowTimer = nullptr;
                                     self->hideScrollBar();
                                 })
                             .get();
}

void GenericFileViewController::resetScrollBarBackgroundColorTimer()
{
    if (scrollBarBackgroundColorTimer)
        scrollBarBackgroundColorTimer->Invalidate();
    GenericFileViewController* self = this;
    scrollBarBackgroundColorTimer = UIApplication::runLoop()
                                        .ScheduleTimer(kScrollBarBackgroundSeconds, false,
                                            [self](Timer&) { self->makeScrollBarBackColorClear(); })
                                        .get();
}

// ---- Touches ----

void GenericFileViewController::touchesBegan(const UITouchSet&, UIEvent*)
{
    m_bSwipeAction = false;
}

void GenericFileViewController::touchesMoved(const UITouchSet&, UIEvent*)
{
    // A touch that moved is a scroll, and touchesEnded then leaves the bars as they are.
    m_bSwipeAction = true;
}

void GenericFileViewController::touchesEnded(const UITouchSet&, UIEvent*)
{
    if (m_bSwipeAction)
        return;
    // A running countdown means the bars are showing, so this tap hides them at once, without a
    // fade. In the viewer's own calls that timer is started only on the phone, so on larger
    // screens a tap shows the scroll bar and restarts its five seconds.
    if (navigationBarShowTimer) {
        navigationBarShowTimer->Invalidate();
        navigationBarShowTimer = nullptr;
        if (UINavigationController* navigation = m_navigation ? m_navigation.get() : navigationController())
            navigation->navigationBar().setAlpha(0);
        hideScrollBar();
        return;
    }
    showScrollBar();
    if (PhoneScreen()) {
        showNavigationBar();
        resetNavigationBarShowTimer();
    }
    resetScrollBarShowTimer();
}

void GenericFileViewController::userDidTapWebView()
{
    // touchesEnded reads neither argument, so an empty set and no event will do.
    touchesEnded({}, nullptr);
}

// ---- The remembered position ----

void GenericFileViewController::saveLastYScrollPosition()
{
    // Before the file shows, the offset is the waiting page's.
    if (!webView || !sheet || !m_fileShown)
        return;
    // Reads the whole part of the page's offset: "120.5" gives 120. A negative offset, as when the
    // page is pulled past its top, is stored as 0.
    const long long offset = std::atoll(webView->stringByEvaluatingJavaScriptFromString("scrollY").c_str());
    setLastYOffset(
        int32_t(std::clamp<long long>(offset, 0, std::numeric_limits<int32_t>::max())), sheet->filename.get());
}

int32_t GenericFileViewController::lastYOffsetOfFile(const String* path)
{
    // An entry held in memory without a file name has no key, so it opens at the top and
    // setLastYOffset stores nothing for it.
    if ((!path || path->IsEmpty()))
        return 0;
    std::u16string key(kScrollKeyPrefix);
    key += path->View();
    const int64_t stored = OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(key));
    // A stored 5000000000 becomes 2147483647 and a stored -5 becomes 0.
    return int32_t(std::clamp<int64_t>(stored, 0, std::numeric_limits<int32_t>::max()));
}

void GenericFileViewController::setLastYOffset(int32_t offset, const String* path)
{
    if ((!path || path->IsEmpty()))
        return;
    // Must build the key exactly as lastYOffsetOfFile does, or the offset is not found again:
    // "/a/b.pdf" is kept under "scrollY_/a/b.pdf".
    std::u16string key(kScrollKeyPrefix);
    key += path->View();
    OfficeFileManager::defaultManager().setIntegerSetting(offset, *String::Create(key));
}

} // namespace kelmo
