#pragma once

// The base of every editor screen: it holds the editor's file entry, loads
// the document 0.1 s after the screen is first shown (under the busy
// screen for a large file), asks for a password in the window until it is
// right or the person cancels, reports a failed load, keeps one popover
// and one semi-modal panel, opens web links, and binds the desktop keys
// every editor shares to the operations each editor supplies.
//
// A concrete editor implements the editor interface (the pure operations
// below) and NewNoteObjectViewControllerDelegate; create() refuses, at
// compile time, a class that does not.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UISegmentedControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelmo {

class KelmoHyperlink;
class MailComposer;
class SaveAsViewController;
class SaveBackInfo;
class UIPrintInteractionController;
class SpreadSheetObject;
class SpreadSheetAppDelegate;
class UIImage;

// The tags the editors share for their views, alerts and sheets.
enum : long {
    kPasswordPromptTag = 1,
    kLoadFailedAlertTag = 3,
    kFileExistsAlertTag = 4,
    kActivityScreenViewTag = 6,
    kClosePromptTag = 3000,
    kSavePromptTag = 3001,
    kClosePromptWithSaveAsTag = 3002,
    kSemiModalViewTag = 900001,
    // Views in the key window that hold the automatic close: the
    // spreadsheet editor's sheet list and a row of the search-type list.
    kSheetListViewTag = 20160804,
    kSearchTypeRowViewTag = 20160810,
};

// Posted when an editor's tear-down has run (no object, no user information).
inline constexpr std::u16string_view kDocumentClosedNotification = u"kDocumentClosedNotification";

// How a save back reaches the app that sent the file: the container's
// secure mail, a reply to a request and the file services' requests. Each
// answers whether the hand-back went (queued for the other app).
class EditorSaveBackChannel {
public:
    virtual ~EditorSaveBackChannel() = default;
    // Whether the container lets a file go to the secure mail app.
    virtual bool maySendToSecureMail() = 0;
    // completion(sent) runs later on the loop.
    virtual void sendToSecureMail(const std::string& path, std::function<void(bool)> completion) = 0;
    // The reply to the request requestId of app, path attached.
    virtual bool reply(const std::string& app, const std::string& requestId, const std::string& path) = 0;
    // A request to app through the service of role ("saveEdit" or
    // "transferFile"), with SaveBackInfo's parameters.
    virtual bool sendRequest(const std::string& app, const std::string& serviceRole, const std::string& method,
        bool removeFileOnSaveBack, const std::vector<std::string>& attachments, bool foreground)
        = 0;
};

// Anything the detail pane shows.
class OpenDocumentDelegate {
public:
    virtual ~OpenDocumentDelegate() = default;
    virtual void closeDocument() = 0;
    virtual void handleViewDimensionsChange() { }
    virtual void setToolbarButtonsTintColor(const GraphicsColor&) { }
    virtual bool handlesPinPrompt() { return false; }
};

// The mail composer's callback when the person is done.
class MailComposerDelegate {
public:
    virtual ~MailComposerDelegate() = default;
    virtual void dismissMailComposer() = 0;
};

// The optional callbacks of an editor's root controller: a root controller
// answers them when it implements this interface.
class AbstractOfficeDocumentViewController;

class OfficeDocumentRootCallbacks {
public:
    virtual ~OfficeDocumentRootCallbacks() = default;
    virtual void documentWasLoaded(SpreadSheetObject&) { }
    virtual void documentWasClosed(SpreadSheetObject&) { }
    virtual void documentWasSaved(SpreadSheetObject&) { }
    virtual void documentFileWasAutoSaved(const String&) { }
    virtual void documentDataWasAutoSaved(const Data&) { }
    virtual bool shouldShowPrintInterfaceForPath(const String&) { return true; }
    virtual bool shouldShowPrintInterfaceForData(const Data&) { return true; }
    // The browser gives the editor its Close and Save buttons.
    virtual void setupCloseAndSaveButtons(AbstractOfficeDocumentViewController&) { }
};

class AbstractOfficeDocumentViewController : public LightTintedViewController,
                                             public UIAlertViewDelegate,
                                             public UIPopoverControllerDelegate,
                                             public OpenDocumentDelegate,
                                             public DocumentDelegate,
                                             public MailComposerDelegate {
public:
    // Local files above this many bytes open under the busy screen.
    static constexpr uint64_t kActivityScreenFileSize = 30720;
    static constexpr double kLoadDelay = 0.1;
    static constexpr double kFadeInDelay = 0.2;
    static constexpr double kFadeInDuration = 0.5;
    static constexpr double kSemiModalInDuration = 0.3;
    static constexpr double kSemiModalOutDuration = 0.4;
    // Saving and autosave.
    static constexpr double kSaveDelay = 0.1;
    static constexpr double kSaveBackDelay = 1.0;
    static constexpr double kDefaultAutoSaveInterval = 60.0;
    static constexpr double kAutoSavePostponeInterval = 2.0;
    // A change this many seconds old or younger postpones the autosave.
    static constexpr double kAutoSaveQuietSeconds = 5.0;
    static constexpr double kAutoSaveWriteDelay = 0.1;

    // A new editor of the class: the class must implement the editor
    // interface and NewNoteObjectViewControllerDelegate (checked here, as
    // the build runs).
    template <typename Editor, typename... Arguments> static Ref<Editor> create(Arguments&&... arguments)
    {
        static_assert(std::is_base_of_v<AbstractOfficeDocumentViewController, Editor>);
        static_assert(std::is_base_of_v<NewNoteObjectViewControllerDelegate, Editor>,
            "an editor answers the insert-object chooser");
        static_assert(!std::is_abstract_v<Editor>, "an editor implements every required operation");
        return adoptRef(new Editor(std::forward<Arguments>(arguments)...));
    }
    ~AbstractOfficeDocumentViewController() override;

    // ---- Fields, in declaration order ----
    bool semiModalViewControllerVisible = false;
    bool autosaving = false;
    bool closeActionSheetActive = false;
    bool closeButtonCallbackHandlerWasCalled = false;
    bool showSaveButtonField = true;
    bool showSaveAsOption = false;
    virtual bool shouldShowSaveButtonInIPadNavigationBar() const { return false; }
    // Whether the prompts offer Save As (the editor factory sets it from
    // the policy; an editor of its own sets it itself).
    bool supportsSaveAs = false;
    // Set while Control+S runs: the key saves at once, the Save button's
    // prompt is where Save As is offered.
    bool savingFromKey = false;
    bool supportsAutoSave = true;
    bool useAirPrinting = true;
    bool viewPushed = false;
    bool readOnly = false;
    bool viewOnly = false;
    bool presentationEditorPlayRequested = false;
    bool presentationEditorPreferLocalPlay = false;
    bool shouldCloseAfterSaveAsComplete = false;
    int32_t currentToolbarPage = 0;
    int32_t popoverSegmentIndex = 0;
    int32_t popoverBarButtonIndex = 0;
    RefPtr<SpreadSheetObject> sheet;
    // Not held.
    UIViewController* rootViewController = nullptr;
    RefPtr<BasePopoverController> popOverController;
    RefPtr<UIBarButtonItem> substituteLeftBarButtonItem;
    SpreadSheetAppDelegate* appDelegate = nullptr;
    double timeIntervalBetweenAutosaves = 60.0;
    RefPtr<String> groupContainerFromContainingApp;
    RefPtr<Date> lastSaved;
    RefPtr<Timer> autoSaveTimer;
    GraphicsRect parentViewFrame {};
    // The picture picker a host asked for (unset: the app's own); a
    // factory of the picker's screen.
    std::function<RefPtr<UIViewController>()> imagePickerClass;
    void setImagePickerClass(std::function<RefPtr<UIViewController>()> factory)
    {
        imagePickerClass = std::move(factory);
    }

    bool willLoadFile() const { return m_willLoadFile; }
    void setWillLoadFile(bool load) { m_willLoadFile = load; }

    // ---- Display flags, from the modes ----
    bool showSaveButton() const { return showSaveButtonField && !readOnly && !viewOnly; }
    bool showCloseButton() const { return !readOnly && !viewOnly; }
    bool showTitle() const;
    bool showIPhoneBottomToolbar() const;
    bool showNavigationButtons() const { return !viewOnly; }
    bool showTopToolbarWithPlayButton() const { return viewOnly; }
    bool onlyPlayMode() const { return viewOnly; }

    // ---- The editor interface: required ----
    virtual UIView* toolBarView() = 0;
    virtual void closeSheet() = 0;
    virtual void hideKeyboard() = 0;
    virtual void markClean() = 0;
    virtual void saveWithDelay() = 0;
    // ---- optional, with the base's versions ----
    virtual void presentPrintController() { }
    virtual void setToolbarTintColor(const GraphicsColor&) { }
    void setToolbarButtonsTintColor(const GraphicsColor&) override { }
    virtual void saveDocument() { }

    // ---- Hooks ----
    // The load of the entry (now: at once rather than asynchronously).
    virtual void loadSheet(bool now);
    virtual void doLoadSheet() { }
    // Whether the loaded document has unsaved edits (its model's flag
    // unless the editor knows better).
    virtual bool IsDirty();
    virtual UIView* printableObject() { return nullptr; }
    // The view that takes the keys when a notice goes and nothing had them
    // before it (none: they stay nowhere until a tap).
    virtual UIView* defaultKeyView() { return nullptr; }
    // The view that takes the keys a panel or pushed screen left with.
    virtual UIView* keyViewAfterPanel() { return defaultKeyView(); }
    virtual void documentWillClose() { }
    virtual void repositionToolbar() { }
    void handleViewDimensionsChange() override { }
    virtual void fadeInDidFinish() { }
    virtual void setupSaveErrorDelegate() { }
    // Whether the insert-object chooser offers its "Tables" page.
    virtual bool newObjectChooserShouldIncludeTablePicker() { return false; }
    virtual GraphicsRect getAppRect();
    virtual GraphicsRect rectOfVisibleView();
    // Saves the entry; true when it was saved.
    virtual bool save();
    // True when the editor saves by a route of its own (a file outside the
    // container, written where its command line said): the close prompt's
    // Save then goes through save() rather than the entry.
    virtual bool savesOutsideEntry() const { return false; }
    // Stops the editor's timers, closes its popover and panel, and unloads
    // the entry (its password wiped with it).
    virtual void doCancelDocument();
    void closeDocument() override;
    // The alerts' answers: true when the base handled the alert.
    virtual bool handleAlertView(UIAlertView& alert, long buttonIndex);
    // A repeating timer of timeIntervalBetweenAutosaves calling
    // autoSaveTimerFired.
    virtual void StartAutoSaveTimer();

    // ---- Saving ----
    // Whether the entry's document may be saved (every save, save back and
    // autosave asks; a refusal is silent). Yes unless a host says no.
    virtual bool saveAllowed();
    std::function<bool(const SpreadSheetObject&)> saveAllowedCheck;
    // Save As: builds the form (name, folder, format) and presents it.
    virtual void saveAs();
    // The plain save or the save back; "Save Failed" on failure.
    bool doSave();
    void alertReadonlyFile();
    // What the Save button and Control+S do.
    void doSaveWithPrompt();
    void performRequestedSaveFromButtonIndex(long index);
    bool isSaveBack() const;
    // Saves and hands the file back; with close, closes the editor once
    // both went. A failed save hands nothing back and keeps the editor
    // open with "Save Failed"; a failed hand-back keeps it open and says
    // the file could not be sent back.
    bool doSaveBack(bool close);
    void doSaveBackWithNoClose() { doSaveBack(false); }
    // The picked document's change count; nothing otherwise.
    void notifyDocumentChanged(int32_t changeKind);
    void saveFailed();
    void serviceSavedSheet() { showActivityScreen(false); }
    // Deletes "/Inbox/" + the source app's name; YES when it went.
    static bool removeInboxFolderForApplication(const String& sourceApplication);
    // Where save backs go; null: none can go (the hand-back fails).
    EditorSaveBackChannel* saveBackChannel = nullptr;

    // ---- Save As ----
    // Wraps the form with Cancel and Save and presents it (a form sheet on
    // the pad idiom).
    void presentSaveAsViewController(SaveAsViewController& form);
    // The form on show (null when none).
    SaveAsViewController* saveAsForm() const;
    void cancelSaveAs();
    // then runs once the form is gone (at once when none is up).
    void dismissSaveAsModalViewController(bool animated, std::function<void()> then = nullptr);
    // The form's Save. The entry takes the new name, path and type only
    // once the new file is written: a failed write puts them back (and
    // keeps a received file and its way back), says "Save Failed" and
    // leaves the editor open.
    void doSaveAs();
    // "File Exists" (tag 4): No keeps everything, Yes writes.
    void alertFileAlreadyExists();
    // The picked-document mode's Save As: a copy written, the open entry
    // unchanged (its new entry posted for opening). True when written.
    bool PerformSaveAs();
    void saveAsNewPDF() { }
    // The starting folder of the form, relative to the Documents folder,
    // and its shown text; unset: the folder of the entry's file.
    std::function<std::pair<std::u16string, std::u16string>()> saveAsStartingFolder;
    // Where an untitled entry's form starts when it has no file yet.
    static std::pair<std::u16string, std::u16string> folderOfPath(const String* path);
    // What the last Save As did, for the person and the tests.
    enum class SaveAsOutcome { kNone, kRefused, kAsked, kWritten, kFailed, kCancelled };
    SaveAsOutcome lastSaveAsOutcome() const { return m_saveAsOutcome; }
    // Posted with the editor as the object after a Save As into another
    // kind: the host reopens the entry in that kind's editor.
    static constexpr std::u16string_view kDocumentTypeChangedNotification = u"kRootViewControllerDocumentTypeChanged";

    // ---- Printing and PDF export ----
    // Prints the document drawn by view, as the print policy says: off
    // "Feature disabled"; 1 the print panel; 2 the file handed to the
    // root controller's secure print route; any other value "Feature
    // disabled" too.
    void printView(UIView* view);
    // The print panel's presentation (the phone's unless an editor has its
    // own place for it). Answers whether it went up.
    virtual bool presentPrintInteractionController(UIPrintInteractionController& controller);
    // The document as a PDF at path, page by page through the printable
    // view; NO when saving is not allowed or the write failed.
    bool saveInPDFFormat(const String& path);
    // The last export's or print's note (pages cut), empty when none.
    const std::string& printNotice() const { return m_printNotice; }

    // ---- Autosave ----
    void StopAutoSaveTimer();
    void autoSaveTimerFired(Timer& timer);
    void autosave();
    void setTimeIntervalBetweenAutosaves(double seconds);
    void setLastSaved(RefPtr<Date> date) { lastSaved = std::move(date); }
    // Drops the field without stopping the timer.
    void setAutoSaveTimer(RefPtr<Timer> timer) { autoSaveTimer = std::move(timer); }
    // The document's last change (null: none known).
    virtual RefPtr<Date> lastChange();
    // The announced write's timer while it waits.
    Timer* autoSaveWriteTimer() const { return m_autosaveWrite.get(); }
    // The toast of an autosave on show (null when none).
    UIView* autoSaveToast() const;

    // ---- Closing ----
    // Sheets of tags 3000 and 3002; true when the base answered.
    bool actionSheet(UIAlertView& sheet, long buttonIndex);
    void closeDocumentWithSaveOption(long index);
    void closeDocumentWithSaveAndSaveAsOptions(long index);
    void actionSheetSaveAction();
    bool saveSheetIfAllowed();
    // Whether a file waits to be opened (the end-of-edit request then
    // stays in the background).
    std::function<bool()> isFileQueuedWaitingToOpen;
    // Run after the tear-down: the file list rebuilt, browsers refreshed.
    std::function<void()> reloadFileLists;
    void viewDidDisappear(bool animated) override;
    void prepareToSetupCloseAndSaveButtons();
    // The alert or sheet the close or save prompt shows, when on show.
    bool closePromptShown() const { return closeActionSheetActive; }

    // ---- Geometry ----
    double getTopLayoutGuideHeight();
    void setBackBarButtonTitle(const std::string* title, UIViewController& controller);
    bool shouldAutorotate() const { return true; }
    void handleNameChange();

    // ---- Busy screen ----
    static bool shouldShowActivityScreen(const SpreadSheetObject& entry);
    void showActivityScreen(bool show, const std::string& text);
    void showActivityScreen(bool show) { showActivityScreen(show, std::string()); }
    void fadeIn(UIView& view);

    // ---- Loading ----
    void viewDidAppear(bool animated) override;
    // The timed load step.
    void loadSheet();
    void promptForPassword(bool wrong);
    void loadDownloadedSheet(RefPtr<Object> cookie);
    // The load timer while it waits.
    Timer* loadTimer() const { return m_loadTimer.get(); }

    // ---- Popovers ----
    void setPopover(BasePopoverController& popover, int32_t barButtonIndex, int32_t segmentIndex);
    void dismissExistingPopovers();
    void cleanupPopoverController();
    void popoverControllerDidDismissPopover(UIPopoverController& popover) override;
    // The frame of one segment (segments taken as equal); zero for an index
    // outside the control's segments.
    static GraphicsRect rectOfButtonInSegmentedView(const UISegmentedControl& control, long index);

    // ---- The insert-object chooser ----
    // A new chooser (the host's picker class, the table page when this
    // editor offers it) on page pageIndex, this editor its delegate: on
    // the pad in a popover from button, arrow up, remembered with the
    // indexes (0, segmentIndex); on the phone pushed without its wrapper
    // on this editor's navigation controller, any semi-modal panel gone.
    // The chooser made (on the phone, pushed only when this editor is on a
    // navigation controller's stack).
    Ref<NewNoteObjectViewController> showNoteObjectChooserFromButton(
        UIBarButtonItem& button, int32_t segmentIndex, long pageIndex);

    // ---- Semi-modal panels ----
    void pushSemiModalViewController(UIViewController& controller, bool interactive);
    void popSemiModalViewController();
    bool isSemiModalViewControllerVisible() const { return semiModalViewControllerVisible; }
    void showCustomModalViewWrapping(
        UIViewController& controller, UINavigationController& navigation, bool interactive);
    void dismissSemiModalViewController(UINavigationController& navigation);
    // False (reported) when the view or an out-position is missing.
    static bool calculateSemiModalViewAnimationPositioningFor(UIView* view, GraphicsPoint* start, GraphicsPoint* end);

    // ---- Links ----
    // The URL of a link when it is a URL link whose text parses as a URL of
    // one of the schemes "http", "https", "ftp" or "mailto" (compared
    // exactly): one line of visible ASCII, the web schemes with "//" and a
    // host. Empty otherwise.
    static std::string supportedLinkURL(const KelmoHyperlink& link);
    bool isHyperlinkSupported(const KelmoHyperlink& link);
    // Web and FTP links go to the platform; "mailto" links are the mail
    // composer's (not opened here).
    void launchHyperlink(const KelmoHyperlink& link);
    // The frames' form: a link that is no KelmoHyperlink is not supported.
    bool isHyperlinkSupported(Object* link) override;
    void launchHyperlink(Object* link) override;
    void dismissMailComposer() override;
    // The editor's mail composer, made on first use with the editor as its
    // delegate; the same one until the mail it shows is done.
    MailComposer& getMailComposer();

    // ---- The desktop keys every editor shares ----
    // Control+S save, Control+Shift+S Save As, Control+W close, Control+P
    // print, Control+Z undo,
    // Control+Shift+Z
    // redo, Control+F find, Escape closes the find bar, else the
    // semi-modal panel, else the popover (as a tap outside it would),
    // Control+C, X, V, A copy, cut, paste, select all. True when taken.
    bool handleEditorKey(const UIKeyCommand& command);
    bool handleKeyCommand(const UIKeyCommand& command) override;
    // A wheel step: with Control, one pinch report (zoomByFactor); else
    // nothing here (the window scrolls). True when taken.
    bool handleEditorWheel(GraphicsPoint at, double dy, bool control);
    static constexpr double kWheelZoomStep = 1.1;

    // The operations the keys reach, each editor's own.
    virtual void editorSave() { doSaveWithPrompt(); }
    virtual void editorClose() { closeDocument(); }
    // The printable view, as the print policy says.
    virtual void editorPrint() { printView(printableObject()); }
    virtual void editorUndo() { }
    virtual void editorRedo() { }
    virtual void editorFind() { }
    // True when a find bar was open and is closed now.
    virtual bool editorCloseFindBar() { return false; }
    virtual void editorCopy() { }
    virtual void editorCut() { }
    virtual void editorPaste() { }
    virtual void editorSelectAll() { }
    virtual void editorZoomByFactor(double, GraphicsPoint) { }

    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;
    // The alert on show over the editor (null when none).
    UIAlertView* presentedAlert() const { return m_alert.get(); }

protected:
    AbstractOfficeDocumentViewController();
    // The editors' shared answers: tag 1 (button 1 takes the typed text as
    // the entry's password and loads again; any other closes) and tag 3
    // (closes). True when the alert was one of them.
    bool answerLoadAlert(UIAlertView& alert, long buttonIndex);
    // What follows a load attempt: loaded (and not asynchronous) builds the
    // views and hides the busy screen; a password needed asks for it;
    // anything else shows "Load Failed" with the message of that key.
    void finishLoad(bool loaded, bool asynchronous, bool passwordRequired, std::u16string_view failureMessageKey);
    // Shows the alert over the editor's view (in a window: drawn there,
    // taking the keys).
    void presentAlert(UIAlertView& alert);
    // Takes down the card of the alert presentAlert showed (another's
    // delegate answers it).
    void takeDownAlert(UIAlertView& alert);
    // The end of an editor's close: the first one pops the screen (when it
    // is the navigation's top) and tells the root the document was closed;
    // later ones do nothing.
    void leaveScreenOnce(bool animated);
    bool hasLeftScreen() const { return m_leftScreen; }

private:
    void removeAlertPanel();
    void restartAutoSaveTimer(double period);
    void showAlertWithKeys(std::u16string_view title, std::u16string_view message, long tag);
    // The concrete editor's close after the tear-down (closeSheet).
    void finishClose();
    bool m_willLoadFile = true;
    bool m_leftScreen = false;
    double m_autoSavePeriod = 0;
    RefPtr<Timer> m_autosaveWrite;
    bool m_wasInNavigation = false;
    // viewDidAppear has run once: later appearances are returns.
    bool m_hasAppeared = false;
    RefPtr<Timer> m_loadTimer;
    RefPtr<UIAlertView> m_alert;
    RefPtr<UIView> m_alertPanel;
    // What had the keys before the alert's card took them.
    RefPtr<UIView> m_keysBeforeAlert;
    // Who had the keys when the semi-modal panel came up: they go back
    // there when the panel leaves with them.
    RefPtr<UIView> m_keysBeforeSemiModal;
    // ---- Save As ----
    struct SaveAsTarget {
        RefPtr<String> path;
        RefPtr<String> name;
        bool changed = false;
    };
    // Writes the entry to target: the entry renamed, written, and put back
    // as it was when the write failed. True when written.
    bool writeSaveAs(const SaveAsTarget& target);
    void finishSaveAs(const SaveAsTarget& target, bool saved, bool animated);
    // A failed Save As said: a PDF that drew nothing gives its reason, any
    // other failure the folder's alert.
    void alertSaveAsFailed(const String* path);
    bool answerFileExists(UIAlertView& alert, long buttonIndex);
    std::optional<SaveAsTarget> m_pendingSaveAs;
    SaveAsOutcome m_saveAsOutcome = SaveAsOutcome::kNone;
    bool m_savingAs = false;
    RefPtr<UIViewController> m_saveAsWrapper;
    RefPtr<MailComposer> m_mailComposer;
    // ---- Printing ----
    class PrintTint;
    std::shared_ptr<PrintTint> m_printTint;
    std::string m_printNotice;
};

} // namespace kelmo
