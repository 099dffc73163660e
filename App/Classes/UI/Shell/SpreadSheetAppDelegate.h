#pragma once

// The app's delegate over the secure container: locked from its making
// until the container authorises the user, the open-in requests handed to
// it (queued while locked and replayed once after the authorisation),
// and files received taken into the Documents folder. The screens it
// shows (the browser, the editors) come with their rooms.

#include "AuthorisationGate.h"
#include "DocumentList.h"
#include "OpenURLQueue.h"
#include "RecentFiles.h"
#include "ShellSettings.h"
#include "VersionInfo.h"

#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UIWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo {

class AbstractOfficeDocumentViewController;
class CustomSplitViewController;
class RootViewController;
class DetailViewController2;
class MasterViewController;
class UINavigationController;

class SpreadSheetAppDelegate : public UIPopoverControllerDelegate, public UIApplicationDelegate {
public:
    // The container and the loop outlive the delegate.
    SpreadSheetAppDelegate(SecureContainer& container, RunLoop& loop);
    ~SpreadSheetAppDelegate() override;
    SpreadSheetAppDelegate(const SpreadSheetAppDelegate&) = delete;
    SpreadSheetAppDelegate& operator=(const SpreadSheetAppDelegate&) = delete;

    // Becomes the container's receiver of authorisation events and asks
    // it to authorise; nothing here reads the Documents folder.
    void launch();

    // The open-URL entry: a URL string (file: or the secure-documents
    // scheme), the source application. YES when the request was taken to
    // open; NO when queued, refused or not a URL of either kind.
    bool openURL(const std::string& url, std::optional<std::string> sourceApplication);

    bool isAuthorised() const { return m_gate.isAuthorised(); }
    void applyAuthorizationPolicy();
    // The engine's default currency from the current locale's symbol
    // (pound, euro, yen, dollar); any other symbol leaves it unchanged.
    void setupDefaultCurrency();

    // Where the last received file went (its container path), for the
    // browser and for tests.
    const std::optional<std::string>& lastReceivedFile() const { return m_lastReceived; }

    // The one delegate of the program (the last made); null when none.
    static SpreadSheetAppDelegate* shared();
    // The secure container the delegate runs over (the Info panel's mail
    // and Open In).
    SecureContainer& container() const { return m_container; }

    // ---- The list of the folder on show ----
    MutableArray& spreadSheetList() { return m_list.spreadSheetList(); }
    uint32_t getCountOfSpreadSheets() const { return m_list.getCountOfSpreadSheets(); }
    SpreadSheetObject* sheetFromFilename(const String& path) const { return m_list.sheetFromFilename(path); }
    // The folder on show, relative to Documents.
    void setCurrentSubFolder(std::u16string subDir) { m_list.setSubDir(std::move(subDir)); }
    const std::u16string& currentSubFolder() const { return m_list.subDir(); }
    // Empties the list and lists the folder on show again when the user is
    // authorised and no copy or move is under way. YES.
    bool reloadData();
    void setCloudServiceTransactionState(int32_t state) { m_transactionState = state; }

    // ---- Recent files ----
    MutableArray& recentFiles() { return m_recent.recentFiles(); }
    void setRecentFiles(Ref<MutableArray> list) { m_recent.setRecentFiles(std::move(list)); }
    void addRecentFile(const SpreadSheetObject& entry) { m_recent.addRecentFile(entry); }
    void removeRecentFileWithPath(const String& path) { m_recent.removeRecentFileWithPath(path); }
    void renameRecentFileWithPath(const String& oldPath, const String& newPath)
    {
        m_recent.renameRecentFileWithPath(oldPath, newPath);
    }
    void filterRecentFiles() { m_recent.filterRecentFiles(); }
    void saveRecentFiles() { m_recent.saveRecentFiles(); }
    bool loadRecentFiles() { return m_recent.loadRecentFiles(); }
    static SpreadSheetObject* findSpreadsheetObjectByPath(const String& path, const Array& list)
    {
        return RecentFiles::findSpreadsheetObjectByPath(path, list);
    }

    // ---- Version bookkeeping ----
    // The running version (the bundle's short version unless set).
    void setRunningVersion(std::u16string version) { m_runningVersion = std::move(version); }
    bool updateVersionInfo() { return VersionInfo::updateVersionInfo(runningVersion()); }
    bool tNPSShownForCurrentVersion() { return VersionInfo::tNPSShownForCurrentVersion(); }
    void tNPSShownForCurrentVersion(bool flag) { VersionInfo::setTNPSShownForCurrentVersion(flag); }
    int32_t countOfDocumentClosesForCurrentVersion() { return VersionInfo::countOfDocumentClosesForCurrentVersion(); }
    void setCountOfDocumentClosesForCurrentVersion(int32_t count)
    {
        VersionInfo::setCountOfDocumentClosesForCurrentVersion(count);
    }

    // ---- Settings ----
    ShellSettings& settings() { return m_settings; }
    bool autoSaveDisabled() { return m_settings.autoSaveDisabled(); }
    void setAutoSaveDisabled(bool flag) { m_settings.setAutoSaveDisabled(flag); }
    bool getPreventSleep() { return m_settings.getPreventSleep(); }
    void setPreventSleep(bool flag) { m_settings.setPreventSleep(flag); }
    // The application's idle-timer flag, as prevent-sleep last set it.
    bool idleTimerDisabled() const { return m_idleTimerDisabled; }
    // While the idle timer is off, called at once and then every
    // kKeepAwakeSeconds (the window resets the X screen saver; nothing
    // headless).
    std::function<void()> keepAwake;
    static constexpr double kKeepAwakeSeconds = 30;
    void setIdleTimerDisabled(bool flag);
    bool getSharingSecurityEnabled() { return m_settings.getSharingSecurityEnabled(); }
    void setSharingSecurityEnabled(bool flag) { m_settings.setSharingSecurityEnabled(flag); }
    bool getGoogleConvertFlag() { return m_settings.getGoogleConvertFlag(); }
    void setGoogleConvertFlag(bool flag) { m_settings.setGoogleConvertFlag(flag); }
    RefPtr<String> GetTrackChangesAuthorName() { return m_settings.GetTrackChangesAuthorName(); }
    void SetTrackChangesAuthorName(const String* name) { m_settings.SetTrackChangesAuthorName(name); }
    bool drawParagraphMarkers() { return m_settings.drawParagraphMarkers(); }
    void setDrawParagraphMarkers(bool flag) { m_settings.setDrawParagraphMarkers(flag); }
    bool getShowFileExtensions() { return m_settings.getShowFileExtensions(); }
    void setShowFileExtensions(bool flag) { m_settings.setShowFileExtensions(flag); }
    bool getShowHiddenFiles() { return m_settings.getShowHiddenFiles(); }
    void setShowHiddenFiles(bool flag) { m_settings.setShowHiddenFiles(flag); }
    bool getShowFoldersFirst() { return m_settings.getShowFoldersFirst(); }
    void setShowFoldersFirst(bool flag) { m_settings.setShowFoldersFirst(flag); }
    int32_t getSortType() { return m_settings.getSortType(); }
    void setSortType(int32_t type) { m_settings.setSortType(type); }
    bool getShowRecentFiles() { return m_settings.getShowRecentFiles(); }
    void setShowRecentFiles(bool flag) { m_settings.setShowRecentFiles(flag); }
    int32_t getMaxRecentFiles() { return m_settings.getMaxRecentFiles(); }
    void setMaxRecentFiles(int32_t n) { m_settings.setMaxRecentFiles(n); }
    bool getShowSizes() { return m_settings.getShowSizes(); }
    void setShowSizes(bool flag) { m_settings.setShowSizes(flag); }
    bool getDocumentSpellCheckEnabled() { return m_settings.getDocumentSpellCheckEnabled(); }
    void setDocumentSpellCheckEnabled(bool flag) { m_settings.setDocumentSpellCheckEnabled(flag); }
    bool getDocumentWordCountEnabled() { return m_settings.getDocumentWordCountEnabled(); }
    void setDocumentWordCountEnabled(bool flag) { m_settings.setDocumentWordCountEnabled(flag); }
    bool getFullScreenOnLoad() { return m_settings.getFullScreenOnLoad(); }
    void setFullScreenOnLoad(bool flag) { m_settings.setFullScreenOnLoad(flag); }
    bool getDocumentWrapToScreenWidth() { return m_settings.getDocumentWrapToScreenWidth(); }
    void setDocumentWrapToScreenWidth(bool flag) { m_settings.setDocumentWrapToScreenWidth(flag); }
    int32_t getNewDocumentFormat() { return m_settings.getNewDocumentFormat(); }
    void setNewDocumentFormat(int32_t type) { m_settings.setNewDocumentFormat(type); }
    int32_t getNewSpreadsheetFormat() { return m_settings.getNewSpreadsheetFormat(); }
    void setNewSpreadsheetFormat(int32_t type) { m_settings.setNewSpreadsheetFormat(type); }
    int32_t getNewPresentationFormat() { return m_settings.getNewPresentationFormat(); }
    void setNewPresentationFormat(int32_t type) { m_settings.setNewPresentationFormat(type); }
    int32_t getDefaultPaperSize() { return m_settings.getDefaultPaperSize(); }
    void setDefaultPaperSize(int32_t index) { m_settings.setDefaultPaperSize(index); }
    bool getAnalyticsDisabled() const { return m_settings.getAnalyticsDisabled(); }
    void setAnalyticsDisabled(bool flag) { m_settings.setAnalyticsDisabled(flag); }
    bool getSharingEnabled() const { return m_settings.getSharingEnabled(); }
    void setSharingEnabled(bool flag) { m_settings.setSharingEnabled(flag); }
    // Writes nothing: every setter has written already.
    void synchronize() const { }

    // ---- Secure printing ----
    // With the policy's "allowPrinting" 2 a print goes to the container's
    // print app through the transfer-file service (or, without that app
    // among the service's providers, a message says it is not installed):
    // YES. Any other value: NO, nothing happens, the caller's own printing
    // applies.
    bool shouldShowVeskPrintInterfaceForPath(const std::string& path);
    // The address of app among the providers (type 0) of service; none
    // when it does not provide it.
    std::optional<std::string> applicationBundleIDFromService(
        const std::string& service, const std::string& version, const std::string& app) const;
    // "transferFile" with no parameters and the path attached, the print
    // app brought to the front. YES when the request went.
    bool sendPrintRequest(const std::string& path, const std::string& address);

    // ---- The program's lifecycle (the application's delegate) ----
    // The background and the foreground: the app's own document
    // clipboard types emptied while paste from other apps is off (never,
    // in this edition); the settings already written.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The first activation, and any while locked, only mark the first as
    // past; a later one rebuilds the list and the browsers reload theirs.
    void applicationDidBecomeActive() override;
    // The open document saved when it has changes and may be saved; the
    // browser's stack and the list dropped.
    void applicationWillTerminate() override;
    void applicationDidReceiveMemoryWarning() { }
    // Every orientation, for any window.
    static constexpr unsigned kSupportedOrientations = 30;
    bool afterFirstActivation() const { return m_afterFirstActivation; }
    // The start of this session (the launch, then each return to the
    // foreground), on the run loop's clock.
    double sessionStartTime() const { return m_sessionStartTime; }
    // The seconds since then, as "%f", under "SessionDuration".
    void writeSessionDuration();
    // The phone's browser stack (the pad's is the split controller's).
    void setNavigationController(UINavigationController* navigation) { m_navigation = navigation; }
    // The topmost browser screen of the stack, the list rebuilt first.
    RootViewController* topMostViewController();
    // From the top of the browser's stack down: each screen listing
    // Documents itself below another reloads its table.
    void reloadDataForAllRootViewControllers();
    // The open document saved, at termination: only one with unsaved
    // changes in an editor that is neither read-only nor view-only (the
    // program's hook finds the editor). YES when it was saved.
    bool saveData();
    std::function<AbstractOfficeDocumentViewController*()> openEditor;

    // ---- The security splash ----
    // The launch picture tagged 40001 over the root view (the split
    // controller's on the pad, the navigation controller's on the phone,
    // there below the status bar), at its own size from the top left.
    static constexpr long kSecuritySplashTag = 40001;
    void showSplashScreenForSecurityReasons();
    void hideSplashScreenShownForSecurityReasons();
    // "Default-568h.png" on a phone 568 points tall, "Default.png" on other
    // phones; on the pad "Default-KelmoHD-Landscape.png" in landscape,
    // "Default-KelmoHD-Portrait.png" otherwise.
    static std::string backgroundImageDuringSecurityChallenge();

    // ---- The pad shell ----
    // Launch step 2 on the pad: the master pane, the detail pane and the
    // split controller made and kept, the split controller the window's
    // root, the empty pane on show.
    void launchPadShell(UIWindow& window);
    CustomSplitViewController* splitController() const { return m_split.get(); }
    // The embedding host's controller in the split controller's place
    // (KelmoAPI's pushes; each push replaces it): held. Null clears it.
    void setSplitController(UIViewController* host) { m_hostSplit = host; }
    UIViewController* hostSplitController() const { return m_hostSplit.get(); }
    MasterViewController* masterViewController() const { return m_master.get(); }
    DetailViewController2* detailViewController() const { return m_detail.get(); }
    // The master pane's navigation controller and the detail's (none on
    // the phone, where the browser's stack is the program's).
    UINavigationController* universalNavigationController() const;
    UINavigationController* universalNavigationController2() const;
    // The split controller's master column width (0 on the phone).
    int32_t masterColumnWidth() const;
    // The split controller lays out again.
    void popoverControllerDidDismissPopover(UIPopoverController& popover) override;
    // With nothing open the detail pane is shown again, empty.
    void EnsureDetailViewVisibleUnderLowMemoryConditions();
    // Whether the master pane holds a file queued to open.
    bool IsFileQueuedWaitingToOpen() const;
    // The entry of the document that is open (none when none).
    SpreadSheetObject* openSheet() const;
    void setOpenSheet(SpreadSheetObject* entry);
    // After a Save As changed the file's kind: the entry (the user-info
    // "sheet", else the open entry) opened again through the master pane.
    void documentTypeChanged(const Notification& notification);

    // ---- File operations of the browser (SpreadSheetAppDelegateFiles.cpp) ----
    // Folder paths are relative to Documents ("" for Documents itself);
    // each of their names must pass IsSafeEntryName, so that no operation
    // reaches past the Documents folder.
    static bool IsSafeEntryName(std::u16string_view name);
    static bool IsSafeFolderPath(std::u16string_view relative);
    // The Documents folder joined with the relative path.
    static Ref<String> fullPathOfFolder(std::u16string_view relative);
    // "/Documents/User guide.pdf".
    static Ref<String> getUserGuideFilePath();
    // A directory at the container path (a file of that name does not count).
    static bool folderExists(const String& path);
    // The folder with its missing parents; NO when a file holds the name.
    bool createFolder(std::u16string_view relative);
    bool saveAllowedInFolder(std::u16string_view) const { return true; }
    void addSpreadSheet(SpreadSheetObject& entry) { m_list.spreadSheetList().Add(&entry); }
    // name.extension when free in the folder, else the first free
    // "name-CopyN" (N from 1); null when none is free below kMaxCopyNumber.
    static RefPtr<String> getNextCopyFilenameFromName(
        std::u16string_view name, std::u16string_view extension, std::u16string_view subFolder);
    static constexpr int32_t kMaxCopyNumber = 10000;
    // The entry's file into the folder under its shown name (or its next
    // copy name), its kept versions after it once the move succeeded, the
    // recent files told. A folder is never moved into itself or below.
    bool moveSpreadSheetObject(SpreadSheetObject& entry, std::u16string_view folder);
    // The entry's file copied into the folder under its shown name or its
    // next copy name; the path made, or null.
    RefPtr<String> copySpreadSheetToFolder(const SpreadSheetObject& entry, std::u16string_view folder);
    // The copy under a name in the current folder (the Info panel's).
    bool copySpreadSheet(const SpreadSheetObject& entry, std::u16string_view name);
    // Removes the file or folder; on success the entry leaves the list and
    // the recent files, and its versions go.
    bool deleteSpreadSheet(SpreadSheetObject& entry);
    // The file under the new name in its own folder, versions and recent
    // files following it; NO for a name that is the file's own path.
    bool renameSpreadSheet(SpreadSheetObject& entry, std::u16string_view newName);
    // The folder on show, remembered and put back (the chooser's).
    void savePosition() { m_savedPosition = m_list.subDir(); }
    void restorePosition();
    int32_t cloudServiceTransactionState() const { return m_transactionState; }

    // ---- The external display ----
    // The window on the second screen (index 1 of the screen list), made
    // the first time it is asked for while two screens exist: one black
    // view the size of the screen under what the slide show adds. None
    // with one screen.
    UIWindow* externalWindow();
    // The slide show replaces or drops the window (null).
    void setExternalWindow(UIWindow* window);
    void checkForExistingScreenAndInitializeIfPresent();
    // A black view of frame added to the external window.
    void InitializeExternalWindowDisplay(GraphicsRect frame);
    // Hides and drops the window.
    void disconnectExternalScreen();
    // Mode changes and disconnections of screens, observed from the
    // delegate's making.
    void setupScreenConnectionNotificationHandlers();
    // A mode change of the screen the window is on resizes the window to
    // that screen's bounds; another screen's change leaves it.
    void handleScreenChangedNotification(const Notification& notification);
    void handleScreenDisconnectNotification(const Notification& notification);
    // Offered for a connection (nothing registers it): the screen's widest
    // mode (the first of equal widths) made current, the window made on
    // it when there is none, with its bounds from before the change.
    void handleScreenConnectNotification(const Notification& notification);
    static constexpr long kExternalBlackViewTag = 1070;

    // Told after the authorisation filled the list (the browser reloads).
    std::function<void()> onListLoaded;

private:
    void onAuthorised();
    // Runs a decided request after a zero delay.
    void perform(const OpenURLRequest& request, OpenURLQueue::Action action);
    std::optional<std::string> createSheetFromOpenURL(const OpenURLRequest& request);
    void showAlert(const char16_t* titleKey, const char16_t* messageKey);
    bool feature102() const;
    void clearDocumentPasteboardTypes() const;
    std::u16string runningVersion() const;

    SecureContainer& m_container;
    RunLoop& m_loop;
    OpenURLQueue m_queue;
    AuthorisationGate m_gate;
    std::optional<std::string> m_lastReceived;
    DocumentList m_list;
    ShellSettings m_settings;
    RecentFiles m_recent { [this] { return getMaxRecentFiles(); } };
    std::u16string m_runningVersion;
    bool m_idleTimerDisabled = false;
    RefPtr<Timer> m_keepAwakeTimer;
    int32_t m_transactionState = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    RefPtr<CustomSplitViewController> m_split;
    RefPtr<MasterViewController> m_master;
    RefPtr<DetailViewController2> m_detail;
    RefPtr<UIViewController> m_hostSplit;
    RefPtr<UIWindow> m_externalWindow;
    std::optional<std::u16string> m_savedPosition;
    RefPtr<UINavigationController> m_navigation;
    bool m_afterFirstActivation = false;
    double m_sessionStartTime = 0;
};

// The app's user guide written into the Documents folder once for each
// version that runs (RUNNING): YES when it was written now. A failed write
// leaves "user_guide_copied" as it was, so the next authorisation tries again.
bool CopyUserGuideToDocumentsFolder(std::u16string_view running);

} // namespace kelmo
