#pragma once

// The file browser screen: one level of the container's Documents folder.
// The top-level screen (no parent folder) shows "Recent files" and "All
// files" with its one row "Local Files"; a folder screen shows the
// delegate's list of that folder, grouped by date or size. A folder row
// pushes a new browser for it. The browser follows the five notifications
// "transfer_started", "transfer_progressed", "transfer_finished",
// "file_added" and "file_deleted", registered once per browser however many
// set-ups it went through.

#include "FileGrouping.h"
#include "ProgressObject.h"

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/EditorHostController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Foundation/DomainError.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UITableView.h"

#include <map>
#include <optional>
#include <string>
#include <thread>

namespace kelmo {

class MultiSelectTableViewCell;
class SecureContainer;
class SpreadSheetAppDelegate;
class UILabel;

class RootViewController : public BaseViewController,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public UIAlertViewDelegate,
                           public EditorHostController {
public:
    // Which kinds may be edited (every one in this edition; tests switch
    // them off).
    struct EditingSwitches {
        bool spreadsheet = true;
        bool document = true;
        bool note = true;
        bool presentation = true;
    };
    static EditingSwitches& editingSwitches();
    // What the last open decision did, for the window and for checks.
    enum class Opened { kNothing, kFolder, kZipOffer, kEditor, kMovie, kViewer, kNoEditor, kNotOpenable };
    Opened lastOpened() const { return m_lastOpened; }
    static constexpr long kNoEditorAlertTag = 8;

    // View tags.
    static constexpr long kEmptyPictureTag = 103;
    static constexpr long kEmptyTextTag = 104;
    static constexpr long kGettingStartedTag = 105;
    static constexpr long kActivityScreenTag = 106;
    // Cell tags.
    static constexpr long kTitleTag = 100;
    static constexpr long kSubtitleTag = 101;
    static constexpr long kSizeTag = 102;
    static constexpr long kMarkTag = 201;
    static constexpr long kNewFolderAlertTag = 7;
    static constexpr double kRowHeight = 70;
    static constexpr double kEditingHorizontalOffset = 35;

    // A pushed screen (the platform's init): can create files and folders,
    // registered for the notifications.
    static Ref<RootViewController> init();
    // The app's first browser (the nib initialiser): creation off until
    // the delegate allows it; the top-level set-up runs in viewDidLoad.
    static Ref<RootViewController> initWithNibName();
    ~RootViewController() override;

    // ---- Set-up ----
    void initFirstRootViewControllerOnce();
    void initRootViewController();
    void registerNotifications();
    void unregisterNotifications();

    // ---- Fields ----
    bool showActivityScreenOnLoad() const { return m_showActivityScreenOnLoad; }
    void setShowActivityScreenOnLoad(bool on) { m_showActivityScreenOnLoad = on; }
    bool hideBackButtonOnLoad() const { return m_hideBackButtonOnLoad; }
    void setHideBackButtonOnLoad(bool on) { m_hideBackButtonOnLoad = on; }
    int32_t editMode() const { return m_editMode; }
    int32_t subEditMode() const { return m_subEditMode; }
    void setSubEditMode(int32_t mode) { m_subEditMode = mode; }
    bool folderPickerMode() const { return m_folderPickerMode; }
    void setFolderPickerMode(bool on) { m_folderPickerMode = on; }
    bool fileCopyMoveMode() const { return m_fileCopyMoveMode; }
    void setFileCopyMoveMode(bool on) { m_fileCopyMoveMode = on; }
    bool localFoldersOnly() const { return m_localFoldersOnly; }
    void setLocalFoldersOnly(bool on) { m_localFoldersOnly = on; }
    bool topLevel() const { return m_topLevel; }
    bool canCreateFiles() const { return m_canCreateFiles; }
    void setCanCreateFiles(bool on) { m_canCreateFiles = on; }
    bool canCreateFolders() const { return m_canCreateFolders; }
    void setCanCreateFolders(bool on) { m_canCreateFolders = on; }
    bool editingService() const { return m_editingService; }
    const std::u16string& subFolder() const { return m_subFolder; }
    void setSubFolder(std::u16string folder) { m_subFolder = std::move(folder); }
    // None on the top-level screen.
    const std::optional<std::u16string>& parentFolder() const { return m_parentFolder; }
    void setParentFolder(std::optional<std::u16string> folder) { m_parentFolder = std::move(folder); }
    // The folder listed, relative to Documents ("" for Documents itself).
    std::u16string listedFolder() const;
    UITableView* myTableView() const { return m_table.get(); }
    const std::vector<Ref<ProgressObject>>& progresses() const { return m_progresses; }
    Timer* progressTimer() const { return m_progressTimer.get(); }
    MutableArray* groupedContainers() const { return m_groupedContainers.get(); }
    const std::vector<std::u16string>& sectionHeaders() const { return m_sectionHeaders; }

    // ---- The view ----
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The appearance refresh: the delegate lists this screen's folder.
    void onViewWillAppear();
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    unsigned supportedInterfaceOrientations() const;
    void didRotateFromInterfaceOrientation(int fromOrientation);
    bool noSheetsAvailable() const;
    void showOrHideViews();
    void enableButtons();
    // The first browser once the user is authorised: creation allowed, the
    // buttons and the list brought up to date.
    void userWasAuthorised();
    // Locked again (an idle lock-out): nothing may be made, and the list,
    // rebuilt while locked, shows nothing.
    void userWasLocked();
    bool canCreateFilesInCurrentFolder() const;
    bool representsSameFolderAs(const RootViewController& other) const;

    // ---- The list ----
    bool isTopLevelScreen() const { return !m_parentFolder.has_value(); }
    void setupSectionHeaders();
    void setupRowHeaders();
    void setupGroupContainers();
    bool noSorting() const;
    SpreadSheetObject* sheetFromIndexPath(UIIndexPath path);
    void reloadData();
    void reloadDelegateData();
    void refreshHeadersAndReloadDate();
    void SetupCellForSpreadsheetFile(MultiSelectTableViewCell& cell, SpreadSheetObject& entry, bool disabled);
    void setupCell(UITableViewCell& cell, const String& title, const String& subtitle, const String* optionalText,
        const GraphicsColor& titleColor);
    void removeSubViewsOfCell(UITableViewCell& cell);
    double getRowHeightGivenTableView(const UITableView& table) const;
    // "MainCs_r" reuse identifiers: the section and row from the sixth
    // character on, split at "_"; nullopt when they are not numbers.
    static std::optional<UIIndexPath> indexPathFromCellReuseIdentifier(const std::string& identifier);
    // The size text of a container file's size, or of an entry's.
    static Ref<String> sizeOfFile(const String& path);
    static Ref<String> sheetFileSize(const SpreadSheetObject& entry);
    bool cellIsSelected(const MultiSelectTableViewCell& cell) const;
    // Multi-selection editing: a folder screen's row in or out of the
    // selections, then the table reloaded.
    void selectCellAtIndexPath(UIIndexPath path, bool selected);
    void deselectAllCells();
    MutableArray& selections() { return *m_selections; }
    // Selection style none while the table edits, blue otherwise.
    void setStyleForCells();
    bool canOpenEntry(const SpreadSheetObject& entry) const;
    // A new pushed browser screen of this screen's class (init()).
    virtual Ref<RootViewController> makeBrowserScreen() const { return init(); }
    // The folder screen pushed for a folder entry (its fields inherited).
    Ref<RootViewController> folderScreenFor(const SpreadSheetObject& folder) const;

    // ---- Opening a file ----
    void editOrViewSheet(SpreadSheetObject& entry);
    // The kind table: a new editor for the entry's document kind, or the
    // reason (a static text) when that kind's screen is not in this build;
    // both empty for a kind no editor opens. Every factory makes its
    // editors here.
    struct EditorForKind {
        RefPtr<AbstractOfficeDocumentViewController> editor;
        const char* missing = nullptr;
    };
    static EditorForKind editorForKind(SpreadSheetObject& entry, SpreadSheetAppDelegate* delegate,
        UIViewController& presenting, const Dictionary* options);
    // The editor factory: the screen for the entry's kind, set up and
    // handed to presenting's pushController (null when the kind has none,
    // or presenting is no EditorHostController; when presenting is a
    // browser level, the kinds whose screens are not in this build say so
    // in one alert). The options are the embedding keys above; view only
    // embeds the editor in presenting's view with kKelmoAPI_ViewOnlyFrame's
    // size and kKelmoAPI_ToolbarTintColor's tint (a UIColorValue).
    static RefPtr<AbstractOfficeDocumentViewController> editSheet(SpreadSheetObject& entry,
        SpreadSheetAppDelegate* delegate, UIViewController& presenting, const Dictionary* options);
    // The three open requests (a shell that opens elsewhere overrides them).
    virtual void editSheet(SpreadSheetObject& entry, const Dictionary* options);
    void editSheet(SpreadSheetObject& entry);
    virtual void viewSheet(SpreadSheetObject& entry);
    virtual void playMovie(SpreadSheetObject& entry);
    static bool isMovieFile(const String* path);
    static bool IsOfficeDocumentThatMayBeViewedReadOnly(const SpreadSheetObject& entry);
    static bool IsPDF(const SpreadSheetObject& entry) { return entry.fileType() == kFileTypePDF; }
    static bool canOpenDocumentTypeForEditing(const SpreadSheetObject& entry);
    static bool canOpenDocumentTypeForViewing(const SpreadSheetObject& entry);
    static bool CanOpenDocumentTypeForEditing(const String* path);
    static bool CanOpenDocumentTypeForViewing(const String* path);
    void pushController(UIViewController& screen, bool animated) override;
    SpreadSheetObject* findSheetFromFilename(const String& filename) const;
    bool editSheetFromName(const String& name);
    void pushTopLevelFilesAnimated(bool animated);
    void reloadLocalOrServiceDelegate();
    // The entry an editor has open (null when none): set by the factory,
    // cleared when the editor reports its close and when a movie starts.
    static SpreadSheetObject* openSheet();
    static void setOpenSheet(SpreadSheetObject* entry);
    // The editor on show (null when none).
    AbstractOfficeDocumentViewController* openEditor() const { return m_openEditor.get(); }
    // The movie or viewer request the last tap made (played and shown by
    // the screens of their rooms).
    SpreadSheetObject* pendingMovie() const { return m_pendingMovie.get(); }
    SpreadSheetObject* pendingViewer() const { return m_pendingViewer.get(); }
    // The editors' callbacks.
    void documentWasClosed(SpreadSheetObject& entry) override;
    // An editor's print copy goes to the app delegate's secure print route.
    bool shouldShowPrintInterfaceForPath(const String& path) override;

    // ---- ZIP archives (RootViewControllerZip.cpp) ----
    static constexpr long kDecompressAlertTag = 60;
    static constexpr long kDecompressErrorAlertTag = 61;
    static constexpr long kCloudZipAlertTag = 62;
    // Whether the entry's file name has the extension "zip".
    bool canDecompressDocument(const SpreadSheetObject& entry) const;
    // "Zip files are not supported from cloud service." (an archive of a
    // storage service; none exists in this build).
    void showCantDecompressZipFromCloud();
    // The question "No" / "Yes"; "Yes" unpacks.
    void askDecompressWithDocument(SpreadSheetObject& entry);
    // The overlay over the key window, the unpacking on a worker thread,
    // progress and the end handed to the main loop: the overlay goes, the
    // list reloads and an error is shown.
    void decompressDocument(SpreadSheetObject& entry);
    void showDecompresError(const DomainError& error);
    // Unpackings started and not yet ended (any browser), for the window
    // and for checks that wait for them.
    static size_t decompressionsInFlight();
    // Waits for every worker still unpacking (the program's end: the
    // container they write into must outlive them) and drops their ends.
    static void waitForDecompressions();
    // The overlay on show while this browser unpacks (null otherwise).
    UIView* decompressOverlay() const { return m_decompressOverlay.get(); }
    // The error of this browser's last unpacking (null after a success).
    const DomainError* lastDecompressError() const { return m_lastDecompressError.get(); }

    // ---- Requests from other apps (RootViewControllerRequests.cpp) ----
    // The container's service callback, on any thread: the seven parts
    // handed, in arrival order, to processRequestForApplication on the
    // main loop. Made once (initialiseVeskOnceOnly) per program.
    static void initialiseVeskOnceOnly(SecureContainer& container, RootViewController& browser);
    // Stops the callback (the container is going).
    static void finishVesk(SecureContainer& container);
    void processRequestForApplication(const std::string& application, const std::string& service,
        const std::string& version, const std::string& method, const JSONValue& parameters,
        const std::vector<std::string>& attachments, const std::string& requestId);
    void editFileAtPath(const String* path, SaveBackInfo& saveBack);
    // Whether the one attachment of an edit-file or transfer-file request
    // may be edited: a regular file under the Inbox, through no link, of a
    // type an editor opens.
    bool canOpenDocumentPathForEditing(const std::string& path) const;
    // The editors' save-back channel over the container initialiseVeskOnceOnly
    // was given (null before, and after finishVesk).
    static EditorSaveBackChannel* containerSaveBackChannel();
    // Requests handled on the main loop so far (any browser).
    static uint64_t requestsHandled();

    // ---- Alerts ----
    // Shows the alert with this browser as its delegate under the tag,
    // drawn as a card over the window when the browser is in one.
    void showAlert(Ref<UIAlertView> alert, long tag);
    // An alert that only tells (tag 0, one button).
    void tell(const std::string& title, const std::string& message);
    void alertView(UIAlertView& alert, long tag, long buttonIndex);
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;
    // The new-folder name entry (tag 7).
    void promptForNewFolder();

    // ---- Transfers ----
    ProgressObject* progressObjectFromFilename(const String& path) const;
    SpreadSheetObject* sheetFromFilename(const String& path) const;
    void transferStarted(const Notification& notification);
    void transferProgressed(const Notification& notification);
    void transferFinished(const Notification& notification);
    void fileAdded(const Notification& notification);
    void fileDeleted(const Notification& notification);
    // An editor of this browser saved its entry as another kind: the
    // editor closes and the entry opens again in its new kind's screen.
    void documentTypeChanged(const Notification& notification);
    void timerFired(Timer& timer);
    // How many times each handler ran (for checks that a browser acts once
    // per notification).
    size_t handledNotifications() const { return m_handled; }

    // ---- Table ----
    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    bool canMoveRowAtIndexPath(UITableView&, UIIndexPath) override { return false; }
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath) override { return kRowHeight; }
    std::optional<double> heightForFooterInSection(UITableView&, long) override { return 1.17549435e-38; }
    void willDisplayHeaderView(UITableView&, UIView& view, long section) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    // A file row's detail button: the file's previous versions.
    void accessoryButtonTappedForRowWithIndexPath(UITableView&, UIIndexPath indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, UIIndexPath) override
    {
        return UITableViewCellEditingStyle::kNone;
    }
    bool shouldIndentWhileEditingRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;

    // ---- Toolbar, edit modes and file operations (RootViewControllerFiles.cpp) ----
    static constexpr long kDeleteItemTag = 300;
    static constexpr long kNewFolderItemTag = 301;
    static constexpr long kOrganiseItemTag = 302;
    static constexpr long kChooseItemTag = 202;
    static constexpr long kNewFileSheetTag = 107;
    static constexpr long kDeleteFoldersAlertTag = 50;
    static constexpr long kDeleteSheetTag = 51;
    void setupToolbar();
    void setupNormalToolbar();
    void setupToolbarForDeletion();
    void setupToolbarForMoving();
    void setupToolbarForFolderPicking();
    // A bar item's action calling act while this browser lives.
    UIBarButtonItem::Action guardedAction(void (RootViewController::*act)());
    UIBarButtonItem* findToolbarButtonByTag(long tag) const;
    void enableButton(bool flag, size_t index);
    void updateButtons();
    bool isEditing() const;
    void toggleEditing();
    void editToDeleteFiles();
    void editToMoveFiles();
    void cancelEditing() { toggleEditing(); }
    void setServiceEditing(bool on);
    void editServices() { setServiceEditing(true); }
    void finishEditingServices() { setServiceEditing(false); }
    // The Add button: the new-file sheet where files may be made here.
    void addSheet();
    bool selectionsContainsFolder() const;
    bool selectionsContainsFolderWithSubItems() const;
    size_t getTotalNumberOfSelectedItems() const;
    static size_t GetCountOfItemsInFolder(const String& path);
    // The settings screen pushed (an empty one titled "Settings" until the
    // settings room gives its own).
    void importExport();
    void help();
    void showActivityScreen(bool show);
    bool isBusy() const;

    // Deleting: the sheet, the second confirmation (tag 50) for folders
    // holding items, then each entry through the delegate.
    void deleteSelections();
    void doDeleteSelections();
    // Moving and copying through the folder chooser: a modal stack of
    // picking browsers.
    void moveSelections();
    void copySelections();
    // The chooser's stack on show (null when none).
    UINavigationController* folderChooser() const { return m_chooser.get(); }
    // The chooser opened at a folder (relative to Documents): one picking
    // screen per level under the first; its stack, not yet presented.
    Ref<UINavigationController> makeFolderChooser(std::u16string_view folderPath, int32_t subEditMode);
    void folderChosen(RootViewController& picker);
    void folderChosenForCopying(RootViewController& picker);
    void folderPickerCancelled();
    // Each selected entry moved or copied in order; the number that failed.
    size_t moveItemsToDestinationFolder(std::u16string_view folder);
    size_t copyItemsToDestinationFolder(std::u16string_view folder);
    size_t transferItemsToDestinationFolder(std::u16string_view folder, bool move);
    bool isFolderDisabledForCopyMove(const SpreadSheetObject&) const { return false; }
    // A picking screen's protocol: Choose tells the target the screen
    // picked; Cancel tells it picking ended.
    RootViewController* folderPickerTarget() const { return m_folderPickerTarget; }
    void setFolderPickerTarget(RootViewController* target) { m_folderPickerTarget = target; }
    void chooseFolder();
    void cancelPicking();
    std::u16string pathAsText() const { return listedFolder(); }
    std::u16string pathAsDisplayText() const;

    // New folders: the name alert (tag 7), then createNewFolder.
    void newFolder() { promptForNewFolder(); }
    // While the delete mode has a selection, Delete (or BackSpace) asks as
    // the toolbar's Delete does; the browser takes the keys in that mode.
    bool canBecomeFirstResponder() override { return isEditing() && m_editMode == 0; }
    bool handleKeyCommand(const UIKeyCommand& command) override;
    void createNewFolder(const std::u16string& name);
    // A name a new folder may take: no separator or other of the nine
    // characters, none of the app's own names.
    static bool folderNameIsValid(std::u16string_view name);
    void serviceError(const std::u16string& message);

    // ---- New documents ----
    void promptForDocumentType();
    void addSheetForButtonIndex(unsigned index);
    void createNewOfficeDocument(int32_t type);
    void createNewDocument();
    void createNewSpreadsheet();
    void createNewPresentation();
    void createNewTextFile() { createNewOfficeDocument(5); }
    // The name alert of a type (a browser of a storage service's).
    void addSheetWithType(int32_t type);
    // The file made blank in the settings' format, saved through its entry
    // and opened: untitled in the temporary folder without a name, in this
    // folder with one. YES when it was made and opened.
    bool createAndOpenSheet(const String* name, int32_t type);
    static bool CreateBlankOfficeFile(const String& path);
    static long tagFromFileType(int32_t type);
    static long alreadyExistsTagFromFileType(int32_t type);
    static int32_t fileTypeFromTag(long tag);
    static int32_t fileTypeFromAlreadyExistsTag(long tag);
    static RefPtr<String> fileExtensionFromFileType(int32_t type);
    void addSpreadSheetObject(SpreadSheetObject& entry);
    bool moveSpreadSheetObject(SpreadSheetObject& entry, std::u16string_view folder);
    bool copySpreadSheet(SpreadSheetObject& entry, std::u16string_view folder);
    bool deleteSpreadSheetObject(SpreadSheetObject& entry);
    bool renameSpreadSheetObject(SpreadSheetObject& entry, std::u16string_view name);

protected:
    explicit RootViewController(bool nib);

private:
    SpreadSheetAppDelegate* appDelegate() const;
    // Whether the row is disabled, for a folder screen's entry.
    bool isEntryDisabled(const SpreadSheetObject& entry) const;
    // Runs the handler on the main thread: at once there, else posted to
    // the main loop.
    void dispatch(const Notification& notification, void (RootViewController::*handler)(const Notification&));

    bool m_nib = false;
    bool m_firstSetUpDone = false;
    bool m_bFirstTimeIn = false;
    bool m_showActivityScreenOnLoad = false;
    bool m_hideBackButtonOnLoad = false;
    Ref<MutableArray> m_selections = MutableArray::Create();
    int32_t m_editMode = -1;
    int32_t m_subEditMode = 0;
    bool m_folderPickerMode = false;
    bool m_fileCopyMoveMode = false;
    bool m_localFoldersOnly = false;
    bool m_topLevel = false;
    bool m_bPoppingViewController = false;
    RefPtr<Timer> m_progressTimer;
    RefPtr<MutableArray> m_groupedContainers;
    bool m_canCreateFiles = false;
    bool m_canCreateFolders = false;
    bool m_editingService = false;
    std::u16string m_subFolder;
    std::optional<std::u16string> m_parentFolder;
    std::vector<std::u16string> m_sectionHeaders;
    std::optional<std::vector<std::u16string>> m_rowHeaders;
    RefPtr<UITableView> m_table;
    std::vector<Ref<ProgressObject>> m_progresses;

    bool m_registered = false;
    std::thread::id m_mainThread = std::this_thread::get_id();
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The alerts shown with this browser as delegate, kept alive (an alert
    // dismissed without a tap must not leave a pointer behind) with their tags.
    struct ShownAlert {
        Ref<UIAlertView> alert;
        long tag = 0;
        // The card drawn over the window (none off screen).
        RefPtr<UIView> panel;
    };
    std::map<const UIAlertView*, ShownAlert> m_alertTags;
    void removeAlertPanel(ShownAlert& shown);
    size_t m_handled = 0;
    Opened m_lastOpened = Opened::kNothing;
    RefPtr<AbstractOfficeDocumentViewController> m_openEditor;
    RefPtr<SpreadSheetObject> m_pendingMovie;
    RefPtr<SpreadSheetObject> m_pendingViewer;
    RefPtr<UINavigationController> m_chooser;
    RootViewController* m_folderPickerTarget = nullptr;
    RefPtr<UIViewController> m_settingsScreen;
    RefPtr<SpreadSheetObject> m_pendingZip;
    RefPtr<UIView> m_decompressOverlay;
    RefPtr<DomainError> m_lastDecompressError;
    friend struct DecompressJobs;
};

} // namespace kelmo
