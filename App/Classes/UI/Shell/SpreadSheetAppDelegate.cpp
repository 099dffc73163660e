/*
 * Ties the app together around one secure container: authorisation, the file list, settings, files
 * handed over by other apps, and the phone or pad screens. The constructor starts locked and
 * launch() starts the gate; authorisation then leads to onAuthorised(), which rereads the
 * settings, fills the list and replays a waiting open request. While locked, the list is loaded
 * empty and the settings are left unread. Work put off to the run loop or a timer checks m_alive
 * first, since it may come due after the delegate is gone. An optional window on a second screen
 * is handled at the end.
 */
#include "SpreadSheetAppDelegate.h"

#include "App/Classes/UI/Browser/BrowserImages.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"

#include "CustomSplitViewController.h"
#include "DetailViewController2.h"
#include "EngineDefaultsBootstrap.h"
#include "MasterViewController.h"
#include "ReceivedFiles.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/Helpers/MobileHelperLocale.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

namespace kelmo {

namespace {

// Set by the constructor, so the delegate made last is the shared one.
SpreadSheetAppDelegate* s_shared = nullptr;

constexpr const char16_t* kTable = u"Quv_Localizable";

std::string Localized(const char16_t* key)
{
    // An empty key gives empty text without a lookup, which lets showAlert() be called with no
    // title.
    return key[0] ? Bundle::LocalizedString(key, kTable)->UTF8() : std::string();
}

} // namespace

SpreadSheetAppDelegate::SpreadSheetAppDelegate(SecureContainer& container, RunLoop& loop)
    : m_container(container),
      m_loop(loop),
      m_queue(container.root().hostPath()),
      m_gate(loop, container.authorisation(),
          AuthorisationGate::Handlers {
              [this](bool authorised) {
                  // Locked again: a folder's browser on top makes nothing
                  // and shows nothing (the authorisation's own refresh opens
                  // it). The first browser lists no folder, and before the
                  // first authorisation nothing may read the settings.
                  if (authorised)
                      return;
                  RootViewController* browser = topMostViewController();
                  if (browser && !browser->isTopLevelScreen())
                      browser->userWasLocked();
              },
              [this] { onAuthorised(); },
              [](const std::string& message) { ContainerLog(message); },
          })
{
    // Every file operation of the app goes through the program's manager,
    // over this container.
    OfficeFileManager::SetDefaultContainerRoot(container.root());
    // The shared pointer and the value source below are set together, and the destructor clears
    // them together.
    s_shared = this;
    // The app's feature gates (Save As, printing, pictures, handed-over
    // files) follow this container's policy as it stands when asked.
    SetContainerValueSource([&container](bool configuration, const std::string& key) -> std::optional<int64_t> {
        // The local shared pointer keeps this policy alive for the whole lookup, even if the
        // container takes a new one meanwhile. With no policy, or a key not named below, the
        // answer is nullopt and not 0, so the asker can tell "not set" from "off".
        const std::shared_ptr<const ContainerSettings> settings = container.policy().current();
        if (!settings)
            return std::nullopt;
        // The configuration side answers for one key only. The other keys below are looked up when
        // the flag is false.
        if (configuration)
            return key == "copyPasteOn" ? std::optional<int64_t>(settings->copyPasteOn) : std::nullopt;
        if (key == "allowPrinting")
            return settings->allowPrinting;
        if (key == "enableInsertPhoto")
            return settings->enableInsertPhoto ? 1 : 0;
        if (key == "enableSaveAs")
            return settings->enableSaveAs ? 1 : 0;
        return std::nullopt;
    });
    // These two stay in place for the delegate's life: ShellSettings::forget(), called on each
    // authorisation, carries its callbacks over.
    m_settings.onRebuild = [this] { reloadData(); };
    m_settings.onIdleTimerDisabled = [this](bool flag) { setIdleTimerDisabled(flag); };
    applyAuthorizationPolicy();
    setupScreenConnectionNotificationHandlers();
}

void SpreadSheetAppDelegate::setIdleTimerDisabled(bool flag)
{
    // Kept even when no timer can be made, so the field shows what was asked for and not whether a
    // timer runs.
    m_idleTimerDisabled = flag;
    if (!flag) {
        if (m_keepAwakeTimer)
            m_keepAwakeTimer->Invalidate();
        m_keepAwakeTimer = nullptr;
        return;
    }
    // A second "on" leaves the running timer alone, so repeated calls neither stack timers nor
    // restart the interval.
    if (m_keepAwakeTimer || !keepAwake)
        return;
    // The screen saver's idle count is reset now and then while sleep is
    // off, as a video player keeps the screen on.
    keepAwake();
    // The timer holds only a weak reference to the flag. Both a flag that is gone and one set to
    // false mean that the delegate must not be touched.
    std::weak_ptr<bool> alive = m_alive;
    m_keepAwakeTimer = m_loop.ScheduleTimer(kKeepAwakeSeconds, true, [this, alive](Timer&) {
        if (auto live = alive.lock(); live && *live && keepAwake)
            keepAwake();
    });
}

std::u16string SpreadSheetAppDelegate::runningVersion() const
{
    // A version set in m_runningVersion goes before the app's own.
    if (!m_runningVersion.empty())
        return m_runningVersion;
    return std::u16string(String::CreateFromUTF8Lossy(appVersion())->View());
}

// The alive flag falls first, so a timer or a queued block that fires from here on returns without
// using this object. The rest undoes what the constructor and the launch calls set up outside it.
SpreadSheetAppDelegate::~SpreadSheetAppDelegate()
{
    *m_alive = false;
    if (UIApplication::delegate() == this)
        UIApplication::setDelegate(nullptr);
    // The window does not stay on the second screen after its owner.
    if (m_externalWindow)
        m_externalWindow->setHidden(true);
    RootViewController::finishVesk(m_container);
    if (m_keepAwakeTimer)
        m_keepAwakeTimer->Invalidate();
    // The observers' handlers capture this object, so none may stay registered after it.
    NotificationCenter::Default().RemoveObserver(this);
    if (m_detail) {
        m_detail->dismissPopover();
        m_detail->setSplitController(nullptr);
    }
    // Only the delegate that is still the shared one clears the globals. If A is made, then B,
    // destroying A leaves B's pointer and value source in place.
    if (s_shared == this) {
        s_shared = nullptr;
        SetContainerValueSource(nullptr);
    }
}

SpreadSheetAppDelegate* SpreadSheetAppDelegate::shared()
{
    return s_shared;
}

bool SpreadSheetAppDelegate::reloadData()
{
    // In any state but 1 the list is left as it is. The result is true on every path, so it does
    // not tell whether a load took place.
    if (m_transactionState != 1)
        return true;
    // Locked: an empty list, without reading the settings for its order.
    if (!isAuthorised()) {
        m_list.load(false, 0, false);
        return true;
    }
    m_list.load(true, getSortType(), getShowHiddenFiles());
    return true;
}

void SpreadSheetAppDelegate::applyAuthorizationPolicy()
{
    // Locked, with no open-in request kept.
    m_gate.lock();
    m_queue.clear();
    m_list.clear();
}

void SpreadSheetAppDelegate::launch()
{
    // Registered before the gate starts, so the application already has its delegate if starting
    // leads to authorisation.
    UIApplication::setDelegate(this);
    m_gate.start();
    setupDefaultCurrency();
    m_sessionStartTime = m_loop.Now();
}

void SpreadSheetAppDelegate::clearDocumentPasteboardTypes() const
{
    // Does nothing while locked, and nothing when pasting from outside is allowed.
    if (!isAuthorised() || IsFeatureEnabled(kFeaturePasteFromOutside))
        return;
    // Each of the app's three own types is overwritten with empty data. Other types on the
    // pasteboard, such as plain text from another app, are not touched.
    UIPasteboard& pasteboard = UIPasteboard::generalPasteboard();
    for (const char* type : { CoreTextScrollView::kDocumentPasteboardType, CoreTextScrollView::kTableRowPasteboardType,
             CoreTextScrollView::kTableCellPasteboardType })
        pasteboard.setData(Data::Create(), type);
}

void SpreadSheetAppDelegate::applicationDidEnterBackground()
{
    clearDocumentPasteboardTypes();
    synchronize();
}

void SpreadSheetAppDelegate::applicationWillEnterForeground()
{
    clearDocumentPasteboardTypes();
    // The session is timed anew from each return to the foreground, so writeSessionDuration()
    // leaves out the time spent in the background.
    m_sessionStartTime = m_loop.Now();
}

void SpreadSheetAppDelegate::applicationDidBecomeActive()
{
    // The first activation only sets the flag, and one that comes while locked reloads nothing:
    // onAuthorised() fills the list itself. Later ones, with access given, refresh it.
    if (!m_afterFirstActivation || !isAuthorised()) {
        m_afterFirstActivation = true;
        return;
    }
    reloadData();
    reloadDataForAllRootViewControllers();
}

void SpreadSheetAppDelegate::applicationWillTerminate()
{
    synchronize();
    // Saved before the navigation stack is let go, because the open editor may be on that stack
    // and go with it.
    saveData();
    m_navigation = nullptr;
    m_list.spreadSheetList().RemoveAll();
}

void SpreadSheetAppDelegate::writeSessionDuration()
{
    m_settings.setSessionDuration(m_loop.Now() - m_sessionStartTime);
}

bool SpreadSheetAppDelegate::saveData()
{
    AbstractOfficeDocumentViewController* editor = openEditor ? openEditor() : nullptr;
    // A clean document, or one the user may not change, keeps its bytes;
    // an untitled one (it would ask for a name) stays in its autosave copy.
    if (!editor || !editor->sheet || editor->sheet->untitled || editor->readOnly || editor->viewOnly
        || !editor->IsDirty() || !editor->saveAllowed())
        return false;
    // Holds the editor for the length of the save, in case saving makes its screen go away. The
    // result is the save's own; the false above means that there was nothing to save.
    Ref<AbstractOfficeDocumentViewController> keep(*editor);
    return editor->save();
}

std::string SpreadSheetAppDelegate::backgroundImageDuringSecurityChallenge()
{
    const UIScreen& screen = UIScreen::mainScreen();
    if (screen.idiom() != UIUserInterfaceIdiom::kPad) {
        const GraphicsRect bounds = screen.bounds();
        // The longer side is compared, so the answer does not depend on how the phone is held: 320
        // by 568 and 568 by 320 both give the 568 image.
        return std::max(bounds.width, bounds.height) == 568 ? "Default-568h.png" : "Default.png";
    }
    const int orientation = int(screen.orientation());
    // Values 3 and 4 are the two landscape orientations; the others take the portrait image.
    return orientation == 3 || orientation == 4 ? "Default-KelmoHD-Landscape.png" : "Default-KelmoHD-Portrait.png";
}

void SpreadSheetAppDelegate::showSplashScreenForSecurityReasons()
{
    UIViewController* root = m_split ? static_cast<UIViewController*>(m_split.get()) : m_navigation.get();
    UIView* view = root ? root->view() : nullptr;
    // The tag marks a splash already in place, so a second call adds no other on top.
    if (!view || view->viewWithTag(kSecuritySplashTag))
        return;
    RefPtr<UIImage> image = GeneratedImage(backgroundImageDuringSecurityChallenge());
    if (!image)
        return;
    Ref<UIImageView> splash = UIImageView::viewWithImage(*image);
    splash->setTag(kSecuritySplashTag);
    // Without the split view the image starts below the status bar, so its frame is moved down by
    // that height.
    if (!m_split) {
        GraphicsRect frame = splash->frame();
        frame.y = UIScreen::mainScreen().profile().statusBarHeight;
        splash->setFrame(frame);
    }
    view->addSubview(*splash);
}

void SpreadSheetAppDelegate::hideSplashScreenShownForSecurityReasons()
{
    UIViewController* root = m_split ? static_cast<UIViewController*>(m_split.get()) : m_navigation.get();
    // Takes the view only if it is loaded, so that hiding a splash never builds a screen.
    UIView* view = root ? root->viewIfLoaded() : nullptr;
    // Searches again after each removal until no view with the tag is left. Removal takes the
    // found view out of the tree, which is what ends the loop.
    while (UIView* splash = view ? view->viewWithTag(kSecuritySplashTag) : nullptr)
        splash->removeFromSuperview();
}

RootViewController* SpreadSheetAppDelegate::topMostViewController()
{
    // The lookup has a side effect: the list is reloaded first, or emptied when locked.
    reloadData();
    UINavigationController* stack = universalNavigationController();
    if (!stack)
        return nullptr;
    const std::vector<Ref<UIViewController>>& screens = stack->viewControllers();
    // Goes from the top of the stack down, so screens above the browser, such as an editor, are
    // passed over. The result is null if the stack holds no browser.
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        if (auto* browser = dynamic_cast<RootViewController*>(screen->get()))
            return browser;
    }
    return nullptr;
}

void SpreadSheetAppDelegate::reloadDataForAllRootViewControllers()
{
    UINavigationController* stack = universalNavigationController();
    if (!stack)
        return;
    // A copy: a reload may change the stack.
    const std::vector<Ref<UIViewController>> screens = stack->viewControllers();
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        auto* browser = dynamic_cast<RootViewController*>(screen->get());
        // Browsers inside a subfolder and the first screen are left out; only those showing a
        // folder's top level reload.
        if (browser && browser->subFolder().empty() && !browser->isTopLevelScreen())
            browser->reloadData();
    }
}

void SpreadSheetAppDelegate::setupDefaultCurrency()
{
    std::u16string symbol = Locale::CurrencySymbol();
    // Some locales write the sign in its full-width form (Japanese "\uFFE5").
    for (char16_t& unit : symbol) {
        if (unit == u'\uFFE1')
            unit = u'\u00A3';
        else if (unit == u'\uFFE5')
            unit = u'\u00A5';
        else if (unit == u'\uFF04')
            unit = u'$';
    }
    static constexpr struct {
        const char16_t* symbol;
        int32_t code;
    } kCurrencies[] = { { u"\u00A3", 47 }, { u"\u20AC", 68 }, { u"\u00A5", 51 }, { u"$", 26 } };
    for (const auto& currency : kCurrencies) {
        // The whole symbol must match, so "CA$" is not taken for "$". With no match the engine's
        // default currency code stays as it was.
        if (symbol == currency.symbol) {
            MobileHelperLocale::SetDefaultCurrencyCode(currency.code);
            return;
        }
    }
}

bool SpreadSheetAppDelegate::feature102() const
{
    return m_container.policy().IsFeatureEnabled(102);
}

// True means that the request was accepted, not that the file is open: perform() does the work
// later on the run loop. A request that is queued until authorisation returns false.
bool SpreadSheetAppDelegate::openURL(const std::string& url, std::optional<std::string> sourceApplication)
{
    const std::string scheme = m_container.policy().current()->secureDocumentsScheme;
    std::optional<OpenURLRequest> request = OpenURLQueue::Parse(url, scheme, std::move(sourceApplication));
    OpenURLQueue::Action action = OpenURLQueue::Decide(request, isAuthorised(), scheme, feature102());
    // All branches but kNothing read the request, so they rely on Decide() answering kNothing for
    // a URL that did not parse.
    switch (action) {
    case OpenURLQueue::Action::kNothing:
        return false;
    case OpenURLQueue::Action::kQueued:
        m_queue.enqueue(*request);
        return false;
    case OpenURLQueue::Action::kRefuse:
        // A refused file must not stay among the received ones, so it is deleted before the user
        // is told.
        m_queue.deleteReceivedFile(request->path);
        showAlert(u"Open In Denied",
            u"The Vesk data leakage security policy prevented the file from being opened. Please contact your Vesk IT "
            u"administrator for more information.");
        return false;
    case OpenURLQueue::Action::kOpen:
    case OpenURLQueue::Action::kOpenWithAlert:
        perform(*request, action);
        return true;
    }
    return false;
}

void SpreadSheetAppDelegate::onAuthorised()
{
    // Values cached before this point may be out of date, so everything below reads the file
    // afresh.
    m_settings.forget();
    // The engine's separators and date formats, from the locale or the
    // user's own.
    EngineDefaultsBootstrap::setupDefaultDateTimeFormat();
    // Before the version is recorded: a new version writes the guide again.
    CopyUserGuideToDocumentsFolder(runningVersion());
    loadRecentFiles();
    updateVersionInfo();
    // Calls the timer code directly and not the setting's setter, as the stored flag only has to
    // be applied, not written again.
    setIdleTimerDisabled(getPreventSleep());
    reloadData();
    if (onListLoaded)
        onListLoaded();
    // After a lock-out the browser on top (a folder's, over the first)
    // makes and shows again.
    if (RootViewController* browser = topMostViewController(); browser && !browser->isTopLevelScreen())
        browser->userWasAuthorised();
    std::optional<OpenURLRequest> queued = m_queue.take();
    if (!queued)
        return;
    const std::string scheme = m_container.policy().current()->secureDocumentsScheme;
    // Decided again and not taken from the time of queueing, since the policy may have changed
    // while the app was locked.
    OpenURLQueue::Action action = OpenURLQueue::Decide(queued, true, scheme, feature102());
    if (action == OpenURLQueue::Action::kRefuse) {
        // Replayed and refused: deleted without a word.
        m_queue.deleteReceivedFile(queued->path);
        return;
    }
    // The replay opens through the same road as a request made now.
    perform(*queued, OpenURLQueue::Action::kOpen);
}

void SpreadSheetAppDelegate::perform(const OpenURLRequest& request, OpenURLQueue::Action action)
{
    std::weak_ptr<bool> alive = m_alive;
    // Put off to the run loop, so the caller returns before the file is moved and lists reload.
    // The request is captured by value, as the caller's copy is gone by then.
    m_loop.Perform([this, alive, request, action] {
        if (auto live = alive.lock(); !live || !*live)
            return;
        // Replaced on each request, so after a file that could not be taken in it holds nothing
        // rather than the previous path.
        m_lastReceived = createSheetFromOpenURL(request);
        // A file taken into Documents: every browser reloads its list.
        if (m_lastReceived)
            NotificationCenter::Default().Post(*String::Create(u"file_added"));
        if (action == OpenURLQueue::Action::kOpenWithAlert)
            showAlert(u"", u"File copied successfully.");
    });
}

std::optional<std::string> SpreadSheetAppDelegate::createSheetFromOpenURL(const OpenURLRequest& request)
{
    // The closing slash makes the prefix test end at a folder name: with a root of "/data/app",
    // the path "/data/app2/a.xls" does not count as inside.
    const std::string root = m_container.root().hostPath() + "/";
    const ContainerFileSystem& fileSystem = m_container.fileSystem();
    std::string untitled = Localized(u"Untitled");
    if (request.path.compare(0, root.size(), root) == 0) {
        // Keeps the root's last slash, so "/data/app/Inbox/a.xls" becomes "/Inbox/a.xls", a path
        // counted from the container's root.
        std::string inside = request.path.substr(root.size() - 1);
        // Only what the container received moves; a file already in
        // Documents is opened where it is.
        if (inside.rfind("/Inbox/", 0) == 0 || inside.rfind("/tmp/", 0) == 0) {
            ContainerError error;
            std::optional<std::string> taken = ReceivedFiles::TakeIntoDocuments(fileSystem, inside, untitled, &error);
            if (!taken)
                ContainerLog("a received file stays where it is: " + error.message);
            // If the move fails the file is still there, so its present path is returned and it
            // can be opened from where it lies.
            return taken ? taken : std::optional<std::string>(inside);
        }
        return inside;
    }
    // A file outside the container: its bytes copied in through tmp, the
    // user's file left alone.
    ContainerError error;
    std::optional<std::string> copy = m_container.inbox().importHostFile(request.path, &error);
    if (!copy) {
        ContainerLog("a file cannot be taken in: " + error.message);
        return std::nullopt;
    }
    std::optional<std::string> taken = ReceivedFiles::TakeIntoDocuments(fileSystem, *copy, untitled, &error);
    // The import has succeeded by now, so a failed move falls back to the imported copy and the
    // request still gets a file.
    return taken ? taken : copy;
}

void SpreadSheetAppDelegate::showAlert(const char16_t* titleKey, const char16_t* messageKey)
{
    // Static, so the address handed to the alert stays valid after this call returns.
    static const std::string kOK = "OK";
    UIAlertView::alertWithTitle(Localized(titleKey), Localized(messageKey), nullptr, &kOK, {})->show();
}

// ---- The pad shell ----

void SpreadSheetAppDelegate::launchPadShell(UIWindow& window)
{
    // Built in order of need: the master takes the detail, and the split view takes both. The
    // links back to the split view and the master can be set only once those exist.
    m_detail = DetailViewController2::Create(this);
    m_master = MasterViewController::initWithNibName(m_detail.get());
    m_split = CustomSplitViewController::initWithMasterViewController(*m_master, *m_detail);
    m_detail->setSplitController(m_split.get());
    m_detail->masterViewController = m_master;
    m_split->setEmptyDetailController(m_detail.get());
    window.setRootViewController(m_split.get());
    m_detail->SetEmpty();
    // With no sender given, the notification is heard from whichever object posts it. The
    // destructor removes the observer.
    NotificationCenter::Default().AddObserver(this, String::Create(u"kRootViewControllerDocumentTypeChanged").get(),
        nullptr, [this](const Notification& notification) { documentTypeChanged(notification); });
}

UINavigationController* SpreadSheetAppDelegate::universalNavigationController() const
{
    // On the pad the file list lives in the master column; without a split view there is one stack
    // for everything. universalNavigationController2() makes the same choice for the detail side.
    return m_split ? &m_split->masterNavigationController() : m_navigation.get();
}

UINavigationController* SpreadSheetAppDelegate::universalNavigationController2() const
{
    return m_detail ? m_detail->navigationController() : m_navigation.get();
}

int32_t SpreadSheetAppDelegate::masterColumnWidth() const
{
    return m_split ? int32_t(m_split->masterColumnWidth()) : 0;
}

void SpreadSheetAppDelegate::popoverControllerDidDismissPopover(UIPopoverController&)
{
    if (m_split)
        m_split->layoutSplitViews();
}

void SpreadSheetAppDelegate::EnsureDetailViewVisibleUnderLowMemoryConditions()
{
    // An open document is left alone, and without the pad shell there is no detail side to fill.
    if (!m_detail || m_detail->openDocument())
        return;
    if (UINavigationController* navigation = m_detail->navigationController())
        navigation->pushViewController(*BaseViewController::Create(), false);
    m_detail->SetEmpty();
}

bool SpreadSheetAppDelegate::IsFileQueuedWaitingToOpen() const
{
    return m_master && m_master->isFileQueuedWaitingToOpen();
}

SpreadSheetObject* SpreadSheetAppDelegate::openSheet() const
{
    return RootViewController::openSheet();
}

void SpreadSheetAppDelegate::setOpenSheet(SpreadSheetObject* entry)
{
    RootViewController::setOpenSheet(entry);
}

void SpreadSheetAppDelegate::documentTypeChanged(const Notification& notification)
{
    if (!m_master)
        return;
    // A counted reference, so the entry stays alive while the master opens it. It comes from the
    // notification's "sheet" value if that has the right type, else from the entry now open; with
    // neither, nothing happens.
    RefPtr<SpreadSheetObject> entry;
    if (const Dictionary* info = notification.UserInfo())
        entry = DynamicCast<SpreadSheetObject>(info->Find(u"sheet"));
    if (!entry)
        entry = openSheet();
    if (entry)
        m_master->editOrViewSheet(*entry);
}

// ---- The external display ----

UIWindow* SpreadSheetAppDelegate::externalWindow()
{
    // The window is made when first asked for, so the result is null only while no second screen
    // is there.
    checkForExistingScreenAndInitializeIfPresent();
    return m_externalWindow.get();
}

void SpreadSheetAppDelegate::setExternalWindow(UIWindow* window)
{
    m_externalWindow = window;
}

void SpreadSheetAppDelegate::checkForExistingScreenAndInitializeIfPresent()
{
    if (m_externalWindow)
        return;
    const std::vector<Ref<UIScreen>> screens = UIScreen::screens();
    // The first screen is the device's own, so a second display needs at least two entries.
    if (screens.size() < 2)
        return;
    UIScreen& second = *screens[1].get();
    const GraphicsRect bounds = second.bounds();
    m_externalWindow = UIWindow::Create(bounds);
    m_externalWindow->setScreen(second);
    InitializeExternalWindowDisplay(bounds);
    // Shown last, once the black view is in, so the second screen never shows an empty window.
    m_externalWindow->setHidden(false);
}

void SpreadSheetAppDelegate::InitializeExternalWindowDisplay(GraphicsRect frame)
{
    if (!m_externalWindow)
        return;
    Ref<UIView> black = UIView::Create(frame);
    black->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    // The tag is how handleScreenChangedNotification() finds this view again to resize it.
    black->setTag(kExternalBlackViewTag);
    black->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_externalWindow->addSubview(*black);
}

void SpreadSheetAppDelegate::disconnectExternalScreen()
{
    if (!m_externalWindow)
        return;
    // The local reference keeps the window alive while the member is cleared. Clearing comes
    // before hiding, so code that runs during the hiding already finds no external window.
    Ref<UIWindow> leaving = *m_externalWindow;
    m_externalWindow = nullptr;
    leaving->setHidden(true);
}

void SpreadSheetAppDelegate::setupScreenConnectionNotificationHandlers()
{
    NotificationCenter& centre = NotificationCenter::Default();
    centre.AddObserver(this, &UIScreenModeDidChangeNotification(), nullptr,
        [this](const Notification& notification) { handleScreenChangedNotification(notification); });
    centre.AddObserver(this, &UIScreenDidDisconnectNotification(), nullptr,
        [this](const Notification& notification) { handleScreenDisconnectNotification(notification); });
}

void SpreadSheetAppDelegate::handleScreenChangedNotification(const Notification& notification)
{
    auto* screen = DynamicCast<UIScreen>(notification.Sender());
    // The device's own screen turning says nothing of the second's size.
    if (!m_externalWindow || !screen || screen != &m_externalWindow->screen())
        return;
    // The screen's bounds are read after its mode has changed, so they hold the new size. The
    // window takes it first, and the black view then follows the window.
    m_externalWindow->setFrame(screen->bounds());
    if (UIView* black = m_externalWindow->viewWithTag(kExternalBlackViewTag))
        black->setFrame(m_externalWindow->bounds());
}

void SpreadSheetAppDelegate::handleScreenDisconnectNotification(const Notification&)
{
    disconnectExternalScreen();
}

void SpreadSheetAppDelegate::handleScreenConnectNotification(const Notification& notification)
{
    auto* screen = DynamicCast<UIScreen>(notification.Sender());
    // Only a second screen that is still connected counts; a notification without a screen as its
    // sender is dropped as well.
    if (!screen || screen->isMain() || !screen->isConnected())
        return;
    const GraphicsRect before = screen->bounds();
    const std::vector<UIScreenMode> modes = screen->availableModes();
    // Finds the widest mode. The comparison is strict, so the first of equals wins: widths 1280,
    // 1920 and 1920 give index 1. With no modes the index stays 0 and the check below keeps it
    // from being used.
    size_t widest = 0;
    for (size_t index = 1; index < modes.size(); ++index)
        if (modes[index].size.width > modes[widest].size.width)
            widest = index;
    if (!modes.empty())
        screen->setCurrentModeIndex(widest);
    if (!m_externalWindow) {
        m_externalWindow = UIWindow::Create(before);
        m_externalWindow->setScreen(*screen);
    }
    InitializeExternalWindowDisplay(before);
    m_externalWindow->setHidden(false);
}

} // namespace kelmo
