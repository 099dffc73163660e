// The browser's open decision: a tapped entry becomes an editor screen
// (made by the editor factory), a movie, the read-only viewer, or nothing;
// the editors' callbacks come back here.

#include "RootViewController.h"

#include "BrowserTexts.h"
#include "EditFileVersionsViewController.h"
#include "EditSheetViewController.h"
#include "GenericFileViewController.h"
#include "App/Classes/UI/EditorBase/ExceptionHandler.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/AutoSaveFileHandler.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Shell/DocumentList.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelmo {

namespace {

// Holds one entry for the whole process, shared by every browser level, since the static lives in
// a function and not in a controller. Setting it replaces whatever was open before, whichever
// screen opened that.
RefPtr<SpreadSheetObject>& OpenEntry()
{
    static RefPtr<SpreadSheetObject> entry;
    return entry;
}

// Extension of the last path component in lower case, or empty when there is none.
// "/a.b/Report.XLSX" gives "xlsx", and "/a.b/readme" gives an empty string because the folder's
// dot is cut off before the search. A null path also gives an empty string.
std::u16string LowerExtension(const String* path)
{
    if (!path)
        return {};
    const std::u16string_view view = path->View();
    const size_t slash = view.find_last_of(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? view : view.substr(slash + 1);
    const size_t dot = name.find_last_of(u'.');
    // A leading dot marks a hidden name and not an extension, so ".txt" yields nothing. "name."
    // passes this test but still ends up empty, as nothing follows its dot.
    if (dot == std::u16string_view::npos || dot == 0)
        return {};
    std::u16string extension(name.substr(dot + 1));
    // Only A to Z are folded; other characters stay as they are, which is enough for the plain
    // ASCII lists this is compared with.
    for (char16_t& c : extension)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return extension;
}

bool InList(const std::u16string& extension, std::initializer_list<std::u16string_view> list)
{
    return std::find(list.begin(), list.end(), extension) != list.end();
}

// A string option equal to value; a missing key or a value of another
// type never matches.
bool IsFiniteColour(const GraphicsColor& colour)
{
    return std::isfinite(colour.red) && std::isfinite(colour.green) && std::isfinite(colour.blue)
        && std::isfinite(colour.alpha);
}

bool OptionIs(const Dictionary* options, std::u16string_view key, std::u16string_view value)
{
    // Null options count as having no keys, so callers may pass null for "all defaults".
    const String* text = options ? DynamicCast<String>(options->Find(key)) : nullptr;
    return text && text->View() == value;
}

std::string OpeningText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The last path component of a path.
std::u16string_view LastComponent(std::u16string_view path)
{
    // The result is a view into the caller's text and must not outlive it. "Inbox/a.xls" gives
    // "a.xls", a path without a slash comes back whole, and one ending in a slash gives an empty
    // view.
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// One set of switches for the process, handed out by mutable reference. A change takes effect at
// the next editing check; editors already open are not touched.
RootViewController::EditingSwitches& RootViewController::editingSwitches()
{
    static EditingSwitches switches;
    return switches;
}

// Returns a bare pointer without a reference of its own. A caller that needs the entry beyond the
// next setOpenSheet must hold its own reference.
SpreadSheetObject* RootViewController::openSheet()
{
    return OpenEntry().get();
}

void RootViewController::setOpenSheet(SpreadSheetObject* entry)
{
    OpenEntry() = entry;
}

// ---- What a path can do ----

bool RootViewController::CanOpenDocumentTypeForEditing(const String* path)
{
    // A null path, or a name without an extension, can never be edited, whatever the switches say.
    const std::u16string extension = LowerExtension(path);
    if (extension.empty())
        return false;
    const EditingSwitches& on = editingSwitches();
    // "xml" is not listed: no reader reads an XML spreadsheet, so the
    // browser says so rather than showing "Load Failed".
    if (on.spreadsheet && InList(extension, { u"xls", u"xlsx", u"xlsm", u"csv", u"workbook" }))
        return true;
    if (on.document && InList(extension, { u"doc", u"docx", u"docm", u"txt" }))
        return true;
    // "txt" is listed under two switches: with document off and note on, a "txt" file can be
    // edited while a "docx" cannot.
    if (on.note && extension == u"txt")
        return true;
    return on.presentation && InList(extension, { u"ppt", u"pptx", u"pptm" });
}

// The editing switches play no part here, so a type whose editor is switched off can still be
// viewed if its extension is in the viewable list.
bool RootViewController::CanOpenDocumentTypeForViewing(const String* path)
{
    const std::u16string extension = LowerExtension(path);
    if (extension.empty())
        return false;
    const std::vector<std::u16string_view>& viewable = ViewableExtensions();
    return std::find(viewable.begin(), viewable.end(), std::u16string_view(extension)) != viewable.end();
}

bool RootViewController::canOpenDocumentTypeForEditing(const SpreadSheetObject& entry)
{
    // A data reference is judged by its data type alone, before the folder and file name tests,
    // and the editing switches are not consulted for it.
    if (entry.isDataRef())
        return SpreadSheetObject::fileTypeFromDataType(entry.dataType.get()) != kFileTypeNone;
    // A folder is refused before its name is read, so one called "Budget.xlsx" is not taken for a
    // spreadsheet.
    if (entry.isFolder)
        return false;
    return CanOpenDocumentTypeForEditing(entry.filename.get());
}

bool RootViewController::canOpenDocumentTypeForViewing(const SpreadSheetObject& entry)
{
    // This is the same test as for editing. A data reference that fails there fails here too, and
    // editOrViewSheet then records kNothing for it.
    if (entry.isDataRef())
        return SpreadSheetObject::fileTypeFromDataType(entry.dataType.get()) != kFileTypeNone;
    if (entry.isFolder)
        return false;
    return CanOpenDocumentTypeForViewing(entry.filename.get());
}

bool RootViewController::isMovieFile(const String* path)
{
    // "3pg" as the app has always listed it; "3gp" is not a movie here.
    return InList(LowerExtension(path), { u"mp4", u"mov", u"m4v", u"mpv", u"3pg" });
}

bool RootViewController::IsOfficeDocumentThatMayBeViewedReadOnly(const SpreadSheetObject& entry)
{
    const int32_t type = entry.fileType();
    return type == 0 || type == 4 || type == 6 || (type >= 9 && type <= 14);
}

// ---- Opening ----

void RootViewController::editOrViewSheet(SpreadSheetObject& entry)
{
    // The crash record names the local file being opened.
    ExceptionHandler::instance().setDocument(entry.filename.get(), entry.service.get());
    if (entry.fileType() == kFileTypeXML) {
        // Listed, never tried: the reason instead of a failed load.
        std::string reason;
        SpreadSheetObject::isOpenableFileType(kFileTypeXML, &reason);
        // Static because the alert is given the string's address, which then stays valid after
        // this method returns.
        static const std::string kOK = "OK";
        showAlert(UIAlertView::alertWithTitle("Cannot Open", reason, this, &kOK, {}), kNoEditorAlertTag);
        m_lastOpened = Opened::kNotOpenable;
        return;
    }
    if (canOpenDocumentTypeForEditing(entry)) {
        editSheet(entry);
        return;
    }
    if (!canOpenDocumentTypeForViewing(entry)) {
        m_lastOpened = Opened::kNothing;
        return;
    }
    if (isMovieFile(entry.filename.get())) {
        playMovie(entry);
    } else if (IsOfficeDocumentThatMayBeViewedReadOnly(entry)) {
        // Office types that cannot be edited still open in their editor, with the read-only option
        // set, and not in the generic viewer.
        Ref<Dictionary> options = Dictionary::Create();
        options->Set(kKelmoAPI_ReadOnly, String::Create(kKelmoAPI_Yes));
        editSheet(entry, options.get());
    } else {
        viewSheet(entry);
    }
}

// The document type picks the editor family, and within type 0 the file type separates plain text
// from the rest. Any other document type leaves the editor null, which editSheet treats as nothing
// to open.
RootViewController::EditorForKind RootViewController::editorForKind(SpreadSheetObject& entry,
    [[maybe_unused]] SpreadSheetAppDelegate* delegate, [[maybe_unused]] UIViewController& presenting,
    [[maybe_unused]] const Dictionary* options)
{
    RefPtr<AbstractOfficeDocumentViewController> editor;
    const char* missing = nullptr;
    const int32_t type = entry.fileType();
    switch (entry.documentType()) {
    case 0:
        if (type == kFileTypeTXT)
            editor = TextWordProcessorViewController::init();
        else
            editor = DocumentViewController::init();
        break;
    case 1:
        editor = WorkSheetEditorViewController::init();
        break;
    case 2:
        editor = PresentationViewController::init();
        break;
    default:
        break;
    }
    // Files other apps sent go back over the container's bus.
    if (editor)
        editor->saveBackChannel = containerSaveBackChannel();
    return { std::move(editor), missing };
}

RefPtr<AbstractOfficeDocumentViewController> RootViewController::editSheet(
    SpreadSheetObject& entry, SpreadSheetAppDelegate* delegate, UIViewController& presenting, const Dictionary* options)
{
    // The presenting screen must also be an editor host, because the final push goes through that
    // interface. This is checked first, so a refusal leaves the open sheet and the browser's
    // records as they were.
    auto* host = dynamic_cast<EditorHostController*>(&presenting);
    if (!host)
        return nullptr;
    // A browser level keeps what it opened; another host holds its editor
    // through its own stack or view.
    auto* browser = dynamic_cast<RootViewController*>(&presenting);
    const bool viewOnly = OptionIs(options, kKelmoAPI_ViewOnly, kKelmoAPI_Yes);
    // View-only implies read-only, so a caller need not set both options.
    const bool readOnly = viewOnly || OptionIs(options, kKelmoAPI_ReadOnly, kKelmoAPI_Yes);
    // One key carries three accepted values. Local_Play sets both play and preferLocal, while Yes
    // and Presenters_Play set play alone.
    const bool play = OptionIs(options, kKelmoAPI_Play, kKelmoAPI_Yes)
        || OptionIs(options, kKelmoAPI_Play, kKelmoAPI_Local_Play)
        || OptionIs(options, kKelmoAPI_Play, kKelmoAPI_Presenters_Play);
    const bool preferLocal = OptionIs(options, kKelmoAPI_Play, kKelmoAPI_Local_Play);

    auto [editor, missing] = editorForKind(entry, delegate, presenting, options);
    if (missing) {
        if (browser) {
            static const std::string kOK = "OK";
            browser->showAlert(
                UIAlertView::alertWithTitle("Cannot Open", missing, browser, &kOK, {}), kNoEditorAlertTag);
            browser->m_lastOpened = Opened::kNoEditor;
        }
        return nullptr;
    }
    if (!editor) {
        if (browser)
            browser->m_lastOpened = Opened::kNothing;
        return nullptr;
    }
    // The editor is configured before view() and the push below, so whatever those trigger already
    // finds the entry, the flags and the host in place.
    editor->viewOnly = viewOnly;
    editor->readOnly = readOnly;
    if (!viewOnly && entry.displayName())
        editor->title = entry.displayName()->UTF8();
    editor->appDelegate = delegate;
    editor->sheet = &entry;
    editor->rootViewController = &presenting;
    editor->presentationEditorPlayRequested = play;
    editor->presentationEditorPreferLocalPlay = preferLocal;
    // No "KelmoGroupContainer" key in this bundle.
    editor->groupContainerFromContainingApp = nullptr;
    // The Save As form exists: the prompts offer it unless the policy says no.
    editor->supportsSaveAs = IsFeatureEnabled(kFeatureSaveAs);
    setOpenSheet(&entry);
    if (viewOnly) {
        // Embedded in the presenting screen's view with the frame asked
        // for (a frame that is not finite, negative or beyond the screen
        // is brought within it).
        GraphicsRect frame {};
        if (options)
            UIRectValue::Get(options, kKelmoAPI_ViewOnlyFrame, frame);
        const GraphicsRect screen = UIScreen::mainScreen().bounds();
        // Limits one side length. On a screen 1024 wide, a width of 2000 becomes 1024, while -5,
        // NaN or infinity becomes 0. A negative limit counts as 0, so the result is never
        // negative.
        auto sane = [](double value, double limit) {
            return std::isfinite(value) && value > 0 ? std::min(value, std::max(limit, 0.0)) : 0.0;
        };
        // The origin is only passed on in parentViewFrame; the editor's view itself is placed at
        // 0, 0 with the limited size.
        editor->parentViewFrame = { std::isfinite(frame.x) ? frame.x : 0, std::isfinite(frame.y) ? frame.y : 0,
            sane(frame.width, screen.width), sane(frame.height, screen.height) };
        // The view is made at the frame's size, so that what it lays out
        // on its making is laid out for the frame.
        const GraphicsRect inside { 0, 0, editor->parentViewFrame.width, editor->parentViewFrame.height };
        editor->view()->setFrame(inside);
        // The usual containment order: child controller first, then its view, then the didMove
        // call. Making the editor a child also sets its parent, which is what stops pushController
        // from pushing it later.
        presenting.addChildViewController(*editor);
        presenting.view()->addSubview(*editor->view());
        editor->didMoveToParentViewController(&presenting);
        // The tint is optional. A value of another type, or a colour with a NaN or infinite
        // component, is ignored and the toolbar keeps its own colour.
        const Object* tint = options ? options->Find(kKelmoAPI_ToolbarTintColor) : nullptr;
        if (const auto* colour = DynamicCast<UIColorValue>(tint); colour && IsFiniteColour(colour->colour()))
            editor->setToolbarTintColor(colour->colour());
        // Sets the size again after embedding and tinting, before the mask makes the view follow
        // its parent's size changes from that starting point.
        editor->view()->setFrame(inside);
        editor->view()->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    }
    // The records are made before the push, so code run by the push already sees this editor as
    // the open one.
    if (browser) {
        browser->m_openEditor = editor;
        browser->m_lastOpened = Opened::kEditor;
    }
    // For a view-only editor embedded in a browser, this call only clears the popping flag, since
    // pushController returns once it sees that the screen is its own child.
    host->pushController(*editor, true);
    return editor;
}

void RootViewController::editSheet(SpreadSheetObject& entry, const Dictionary* options)
{
    // Auto-save is set only after the shared overload has pushed the editor. If no editor was
    // made, or there is no delegate, the flag is left alone.
    RefPtr<AbstractOfficeDocumentViewController> editor = editSheet(entry, appDelegate(), *this, options);
    if (editor && appDelegate())
        editor->supportsAutoSave = !appDelegate()->autoSaveDisabled();
}

void RootViewController::editSheet(SpreadSheetObject& entry)
{
    Ref<Dictionary> options = Dictionary::Create();
    // An explicit No has the same effect as a missing key, because only Yes turns read-only on.
    options->Set(kKelmoAPI_ReadOnly, String::Create(kKelmoAPI_No));
    editSheet(entry, options.get());
}

// The read-only viewer on the entry, pushed; the movie player is its own
// room's, and the browser records the request for it.
void RootViewController::viewSheet(SpreadSheetObject& entry)
{
    m_pendingViewer = &entry;
    m_lastOpened = Opened::kViewer;
    Ref<GenericFileViewController> viewer = GenericFileViewController::init();
    if (entry.displayName())
        viewer->title = entry.displayName()->UTF8();
    viewer->sheet = &entry;
    viewer->appDelegate = appDelegate();
    pushController(*viewer, true);
}

void RootViewController::accessoryButtonTappedForRowWithIndexPath(UITableView&, UIIndexPath indexPath)
{
    // Rows of the top-level screen have no Info panel. Folders, data references and entries
    // without a file name are ignored as well.
    SpreadSheetObject* entry = isTopLevelScreen() ? nullptr : sheetFromIndexPath(indexPath);
    if (!entry || entry->isFolder || entry->isDataRef() || !entry->filename)
        return;
    // The file's Info panel (its previous versions are one of its rows).
    Ref<EditSheetViewController> info = EditSheetViewController::initWithNibName();
    info->sheet = entry;
    info->subFolder = m_subFolder;
    info->rootViewController = this;
    info->appDelegate = appDelegate();
    pushController(*info, true);
}

void RootViewController::playMovie(SpreadSheetObject& entry)
{
    // A movie has no editor, so the shared open entry is cleared, even when the entry turns out
    // not to be playable below.
    setOpenSheet(nullptr);
    m_lastOpened = Opened::kMovie;
    // Only a local entry with a non-empty file name becomes the pending movie. For others
    // m_lastOpened still reads kMovie and m_pendingMovie keeps its value.
    if (entry.service || !entry.filename || entry.filename->IsEmpty())
        return;
    m_pendingMovie = &entry;
}

void RootViewController::pushController(UIViewController& screen, bool animated)
{
    // Cleared before the early return, so asking for a screen ends the popping state even when
    // nothing is pushed. Without a navigation controller this is the only effect.
    m_bPoppingViewController = false;
    // An editor embedded in this screen (view only) is on show already:
    // pushing it would take it out of the view it was embedded in.
    if (screen.parentViewController() == this)
        return;
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(screen, animated);
}

// Looks in the delegate's list for the full text given or for its last component: "Inbox/a.xls"
// finds an entry stored as "Inbox/a.xls" or as "a.xls". Entry names are not shortened, so "a.xls"
// does not find "Inbox/a.xls". Returns null when nothing matches or there is no delegate.
SpreadSheetObject* RootViewController::findSheetFromFilename(const String& filename) const
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!delegate)
        return nullptr;
    const std::u16string_view wanted = filename.View();
    const std::u16string_view last = LastComponent(wanted);
    SpreadSheetObject* found = nullptr;
    MutableArray& list = delegate->spreadSheetList();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        SpreadSheetObject* entry = list.At<SpreadSheetObject>(i);
        if (!entry || !entry->filename)
            continue;
        const std::u16string_view name = entry->filename->View();
        // The loop runs on after a match, so with duplicates the last one in the list wins, even
        // over an earlier match on the full path.
        if (name == wanted || name == last)
            found = entry;
    }
    return found;
}

// Compares the entry's name, not its file name, exactly and with case. The first match wins,
// unlike in findSheetFromFilename.
bool RootViewController::editSheetFromName(const String& name)
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!delegate)
        return false;
    MutableArray& list = delegate->spreadSheetList();
    for (uint32_t i = 0; i < list.Count(); ++i) {
        SpreadSheetObject* entry = list.At<SpreadSheetObject>(i);
        if (entry && entry->name && entry->name->View() == name.View()) {
            // Goes straight to the editor without the type checks of editOrViewSheet. True means
            // that the name was found, not that an editor appeared.
            editSheet(*entry);
            return true;
        }
    }
    return false;
}

void RootViewController::pushTopLevelFilesAnimated(bool animated)
{
    Ref<RootViewController> documents = makeBrowserScreen();
    documents->m_parentFolder = std::u16string();
    documents->m_subFolder.clear();
    documents->title = OpeningText(u"Local Files");
    // The picker, copy or move, local-only and edit modes carry over, so a task begun on this
    // screen continues in the new one. They are set before the push so that the screen appears
    // with them.
    documents->m_folderPickerMode = m_folderPickerMode;
    documents->m_fileCopyMoveMode = m_fileCopyMoveMode;
    documents->m_localFoldersOnly = m_localFoldersOnly;
    documents->m_subEditMode = m_subEditMode;
    if (UINavigationController* navigation = navigationController())
        navigation->pushViewController(*documents, animated);
}

void RootViewController::reloadLocalOrServiceDelegate()
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!delegate)
        return;
    // The folder is set before the delegate reloads, and this screen refreshes last so that it
    // works from the reloaded list.
    delegate->setCurrentSubFolder(listedFolder());
    delegate->reloadData();
    reloadData();
}

void RootViewController::documentWasClosed(SpreadSheetObject& entry)
{
    // Holds the entry until the method ends, because clearing the shared open entry below may drop
    // the last other reference to it.
    Ref<SpreadSheetObject> keep(entry);
    // Only local entries join the recent files; one that belongs to a service is left out.
    if (SpreadSheetAppDelegate* delegate = appDelegate(); delegate && !entry.service)
        delegate->addRecentFile(entry);
    setOpenSheet(nullptr);
    m_openEditor = nullptr;
}

} // namespace kelmo
