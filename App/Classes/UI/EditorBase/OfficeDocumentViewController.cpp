#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"

#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/AutoSaveFileHandler.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/EditorBase/ExceptionHandler.h"
#include "App/Classes/UI/EditorBase/MailComposer.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Document/Document1.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SecretString.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kelmo {

namespace {

std::string Localized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

double SaneLength(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

// The view's centre moves from one point to another over the duration; the
// model holds the end at once.
void slideCentre(UIView& view, GraphicsPoint from, GraphicsPoint to, double duration)
{
    view.setCenter(to);
    Ref<CABasicAnimation> slide = CABasicAnimation::animationWithKeyPath("position");
    slide->setFromValue(from);
    slide->setToValue(to);
    slide->setDuration(duration);
    view.addAnimation(*slide, "semiModalSlide");
}

} // namespace

AbstractOfficeDocumentViewController::AbstractOfficeDocumentViewController() : lastSaved(Date::Now()) { }

AbstractOfficeDocumentViewController::~AbstractOfficeDocumentViewController()
{
    if (m_loadTimer)
        m_loadTimer->Invalidate();
    if (autoSaveTimer)
        autoSaveTimer->Invalidate();
    if (m_autosaveWrite)
        m_autosaveWrite->Invalidate();
    if (popOverController && popOverController->delegate() == this)
        popOverController->setDelegate(nullptr);
    if (m_alert && m_alert->delegate() == this)
        m_alert->setDelegate(nullptr);
    removeAlertPanel();
    UIApplication::runLoop().CancelPerforms(*this);
}

bool AbstractOfficeDocumentViewController::showTitle() const
{
    return IsIPadTarget() && !readOnly && !viewOnly;
}

bool AbstractOfficeDocumentViewController::showIPhoneBottomToolbar() const
{
    return IsiPhoneApp() && !viewOnly;
}

// ---- Geometry ----

GraphicsRect AbstractOfficeDocumentViewController::getAppRect()
{
    if (viewOnly)
        return { 0, 0, SaneLength(parentViewFrame.width), SaneLength(parentViewFrame.height) };
    const GraphicsRect frame = applicationFrameOrientationAware();
    double bar = 0;
    UINavigationController* navigation = navigationController();
    if (navigation && !navigation->isNavigationBarHidden() && !(sheet && sheet->fileType() == kFileTypePDF))
        bar = SaneLength(navigation->navigationBar().frame().height);
    const double height = SaneLength(frame.height) - bar + getTopLayoutGuideHeight();
    return { 0, 0, SaneLength(frame.width), std::max(0.0, height) };
}

double AbstractOfficeDocumentViewController::getTopLayoutGuideHeight()
{
    // Content starts under the status bar, which the application frame
    // leaves out.
    return SaneLength(statusBarHeight());
}

GraphicsRect AbstractOfficeDocumentViewController::rectOfVisibleView()
{
    return view()->frame();
}

void AbstractOfficeDocumentViewController::setBackBarButtonTitle(const std::string* title, UIViewController& controller)
{
    controller.navigationItem().backBarButtonItem
        = title ? RefPtr<UIBarButtonItem>(UIBarButtonItem::itemWithTitle(*title)) : nullptr;
}

void AbstractOfficeDocumentViewController::handleNameChange()
{
    this->title = sheet && sheet->displayName() ? sheet->displayName()->UTF8() : std::string();
    // The bar reads the title when it lays out its items: a new name
    // written while nothing else moves (an overwrite's Yes) shows at once.
    if (UINavigationController* navigation = navigationController())
        navigation->titleDidChange();
}

// ---- Busy screen ----

bool AbstractOfficeDocumentViewController::shouldShowActivityScreen(const SpreadSheetObject& entry)
{
    return entry.service || entry.fileSize > kActivityScreenFileSize;
}

void AbstractOfficeDocumentViewController::showActivityScreen(bool show, const std::string& text)
{
    UIView& root = *view();
    auto* screen = dynamic_cast<ActivityScreen*>(root.viewWithTag(kActivityScreenViewTag));
    if (screen) {
        if (UIView* parent = screen->superview())
            parent->bringSubviewToFront(*screen);
        screen->setFrame(root.bounds());
        screen->setActionText(text);
        screen->setHidden(!show);
    }
    for (const Ref<UIBarButtonItem>& item : navigationItem().leftBarButtonItems)
        item->setEnabled(!show);
    for (const Ref<UIBarButtonItem>& item : navigationItem().rightBarButtonItems)
        item->setEnabled(!show);
    root.setNeedsDisplay();
}

void AbstractOfficeDocumentViewController::fadeIn(UIView& view)
{
    // After the delay the alpha runs to 1 over the duration; then the hook.
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    UIApplication::runLoop().PerformAfterDelay(view, "fadeIn", kFadeInDelay, [protect](Object& target) {
        auto& faded = static_cast<UIView&>(target);
        Ref<CABasicAnimation> fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(faded.alpha());
        fade->setToValue(1.0);
        fade->setDuration(kFadeInDuration);
        faded.setAlpha(1);
        faded.addAnimation(*fade, "fadeIn");
        UIApplication::runLoop().PerformAfterDelay(*protect, "fadeInDidFinish", kFadeInDuration,
            [](Object& editor) { static_cast<AbstractOfficeDocumentViewController&>(editor).fadeInDidFinish(); });
    });
}

// ---- Loading ----

void AbstractOfficeDocumentViewController::viewDidAppear(bool animated)
{
    LightTintedViewController::viewDidAppear(animated);
    if (navigationController())
        m_wasInNavigation = true;
    repositionToolbar();
    // Back from a screen pushed over it (the phone's chooser, menus): the
    // keys that went with that screen's views come back to the editor. Not
    // on the first appearance: an editor opens without taking the keys (on
    // the phone that would bring the keyboard up).
    if (m_hasAppeared && !UIApplication::firstResponder())
        if (UIView* keys = keyViewAfterPanel(); keys && keys->window())
            keys->becomeFirstResponder();
    m_hasAppeared = true;
    if (!m_willLoadFile || !sheet || sheet->isLoaded())
        return;
    if (shouldShowActivityScreen(*sheet))
        showActivityScreen(true, Localized(u"Opening..."));
    // The timer holds no reference: an editor that goes first takes its
    // timer with it (the destructor invalidates it).
    m_loadTimer = UIApplication::runLoop().ScheduleTimer(kLoadDelay, false, [this](Timer&) {
        Ref<AbstractOfficeDocumentViewController> protect(*this);
        m_loadTimer = nullptr;
        loadSheet();
    });
    m_willLoadFile = false;
}

void AbstractOfficeDocumentViewController::loadSheet()
{
    // ShouldDisableSleepDuringLoad is off in this edition: the idle timer is
    // left as it is.
    loadSheet(false);
    // The autosave timer starts only over a loaded document: while the
    // password prompt or "Load Failed" shows there is nothing to save. A
    // password accepted later starts it from the answer.
    if (sheet && sheet->isLoaded() && supportsAutoSave && !sheet->saveBack)
        StartAutoSaveTimer();
    if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController); root && sheet)
        root->documentWasLoaded(*sheet);
}

void AbstractOfficeDocumentViewController::loadSheet(bool now)
{
    if (!sheet)
        return;
    bool asynchronous = false;
    bool passwordRequired = false;
    const bool loaded = sheet->load(now, &asynchronous, &passwordRequired);
    finishLoad(loaded, asynchronous, passwordRequired, u"An error occurred while opening the workbook.");
}

void AbstractOfficeDocumentViewController::finishLoad(
    bool loaded, bool asynchronous, bool passwordRequired, std::u16string_view failureMessageKey)
{
    if (loaded) {
        if (asynchronous)
            return;
        doLoadSheet();
        showActivityScreen(false);
        return;
    }
    if (passwordRequired && HasCCATSPermission()) {
        promptForPassword(sheet && sheet->password && !sheet->password->IsEmpty());
        return;
    }
    const std::string ok = Localized(u"OK");
    Ref<UIAlertView> alert
        = UIAlertView::alertWithTitle(Localized(u"Load Failed"), Localized(failureMessageKey), this, &ok, {});
    alert->setTag(kLoadFailedAlertTag);
    presentAlert(*alert);
    showActivityScreen(false);
}

void AbstractOfficeDocumentViewController::promptForPassword(bool wrong)
{
    hideKeyboard();
    const std::string cancel = Localized(u"Cancel");
    Ref<UIAlertView> alert
        = UITextAlert::initWithTitle(Localized(wrong ? u"INCORRECT_PASSWORD_TITLE" : u"PASSWORD_REQUIRED_TITLE"),
            Localized(wrong ? u"ENTERED_INCORRECT_PASSWORD" : u"Please enter the password to open the file"), this,
            &cancel, { Localized(u"OK") });
    alert->setTag(kPasswordPromptTag);
    if (UITextField* field = UITextAlert::textField(*alert)) {
        field->autocapitalizationType = UITextAutocapitalizationType::kNone;
        field->setTextAlignment(StringDrawing::Alignment::kCenter);
        field->setPlaceholder(String::CreateFromUTF8Lossy(Localized(u"<Enter password>"))->Str());
        field->setSecureTextEntry(true);
    }
    presentAlert(*alert);
}

void AbstractOfficeDocumentViewController::loadDownloadedSheet(RefPtr<Object> cookie)
{
    if (!sheet)
        return;
    sheet->cookie = std::move(cookie);
    loadSheet(true);
    setupSaveErrorDelegate();
}

void AbstractOfficeDocumentViewController::leaveScreenOnce(bool animated)
{
    if (m_leftScreen)
        return;
    m_leftScreen = true;
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(animated);
    if (sheet)
        if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController))
            root->documentWasClosed(*sheet);
}

void AbstractOfficeDocumentViewController::presentAlert(UIAlertView& alert)
{
    removeAlertPanel();
    m_alert = &alert;
    // A notice made without a delegate still has to take its card down
    // when its button is pressed: the editor answers it (no tag of its own).
    if (!alert.delegate())
        alert.setDelegate(this);
    // Over everything in the window: an editor's page may be drawn by views
    // laid over the editor's own.
    UIView* root = viewIfLoaded();
    if (root && root->window())
        m_keysBeforeAlert = dynamic_cast<UIView*>(UIApplication::firstResponder());
    m_alertPanel = EditorAlertPanel::Present(root, alert);
}

void AbstractOfficeDocumentViewController::takeDownAlert(UIAlertView& alert)
{
    if (m_alert != &alert)
        return;
    removeAlertPanel();
    m_alert = nullptr;
}

void AbstractOfficeDocumentViewController::removeAlertPanel()
{
    if (!m_alertPanel)
        return;
    Ref<UIView> panel(*m_alertPanel);
    EditorAlertPanel::TakeDown(m_alertPanel);
    // The keys go back where they were (the page, a field), or to the
    // editor's own view, unless something else took them meanwhile.
    RefPtr<UIView> before = std::move(m_keysBeforeAlert);
    if (!before || !before->window())
        before = defaultKeyView();
    UIResponder* now = UIApplication::firstResponder();
    auto* holder = dynamic_cast<UIView*>(now);
    const bool panelHasKeys = holder && holder->isDescendantOfView(panel);
    if (before && before->window() && (!now || panelHasKeys))
        before->becomeFirstResponder();
    else if (panelHasKeys)
        // No view to hand them to (the window is ending): the panel that
        // left keeps no keys.
        holder->resignFirstResponder();
}

void AbstractOfficeDocumentViewController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    Ref<UIAlertView> keep(alert);
    if (m_alert == &alert) {
        removeAlertPanel();
        m_alert = nullptr;
    }
    if (!handleAlertView(alert, index))
        answerLoadAlert(alert, index);
}

bool AbstractOfficeDocumentViewController::handleAlertView(UIAlertView& alert, long buttonIndex)
{
    if (answerFileExists(alert, buttonIndex))
        return true;
    if (actionSheet(alert, buttonIndex))
        return true;
    if (alert.tag() == kSavePromptTag) {
        performRequestedSaveFromButtonIndex(buttonIndex);
        return true;
    }
    return false;
}

bool AbstractOfficeDocumentViewController::answerLoadAlert(UIAlertView& alert, long buttonIndex)
{
    if (alert.tag() == kLoadFailedAlertTag) {
        doCancelDocument();
        return true;
    }
    if (alert.tag() != kPasswordPromptTag)
        return false;
    UITextField* field = alert.textFieldAtIndex(0);
    if (buttonIndex != 1 || !field || !sheet) {
        if (field)
            field->setText(std::u16string());
        doCancelDocument();
        return true;
    }
    // The typed text goes to the entry as a secret (wiped when the entry
    // lets it go); the field keeps no copy.
    sheet->password = SecretString::CreateFromUTF16(field->text());
    field->setText(std::u16string());
    loadSheet(true);
    if (sheet && sheet->isLoaded() && supportsAutoSave && !sheet->saveBack)
        StartAutoSaveTimer();
    return true;
}

// ---- Saving ----

namespace {

// The loaded document's model, whatever its kind; null when none.
OfficeDocument* ModelOf(const SpreadSheetObject& entry)
{
    if (!entry.workbook)
        return nullptr;
    const ServiceDocument& document = *entry.workbook;
    if (OfficeDocument* model = document.GetWordDocument())
        return model;
    if (OfficeDocument* model = document.GetWorkbook())
        return model;
    if (OfficeDocument* model = document.GetPresentation())
        return model;
    return dynamic_cast<OfficeDocument*>(document.GetPlainText());
}

// The entry's save. The writer marks the document clean once it has made
// the bytes, before they reach the disk: a write that failed then leaves
// the document dirty again, its content edits still to be written.
bool SaveEntry(SpreadSheetObject& entry)
{
    if (!entry.isLoaded())
        return false;
    OfficeDocument* model = ModelOf(entry);
    const bool wasDirty = model && model->IsDirty();
    const bool contentEdits = model && model->HasContentEdits();
    const bool saved = entry.save();
    if (!saved && model && wasDirty && !model->IsDirty()) {
        model->SetDirty();
        if (contentEdits)
            model->NoteContentEdit();
    }
    return saved;
}

} // namespace

bool AbstractOfficeDocumentViewController::saveAllowed()
{
    return !sheet || !saveAllowedCheck || saveAllowedCheck(*sheet);
}

bool AbstractOfficeDocumentViewController::save()
{
    if (!sheet)
        return false;
    if (sheet->untitled) {
        saveAs();
        return false;
    }
    return doSave();
}

bool AbstractOfficeDocumentViewController::doSave()
{
    if (!sheet || !saveAllowed())
        return false;
    if (sheet->saveBack)
        return doSaveBack(false);
    if (sheet->service)
        showActivityScreen(true);
    Ref<SpreadSheetObject> entry = *sheet;
    const bool saved = SaveEntry(*entry);
    if (saved) {
        if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController))
            root->documentWasSaved(*entry);
    } else {
        alertReadonlyFile();
    }
    return saved;
}

void AbstractOfficeDocumentViewController::showAlertWithKeys(
    std::u16string_view title, std::u16string_view message, long tag)
{
    const std::string ok = Localized(u"OK");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(Localized(title), Localized(message), this, &ok, {});
    alert->setTag(tag);
    presentAlert(*alert);
}

void AbstractOfficeDocumentViewController::alertReadonlyFile()
{
    showActivityScreen(false);
    showAlertWithKeys(u"Save Failed", u"The folder is read-only. Try saving to a different folder.", 0);
}

void AbstractOfficeDocumentViewController::saveFailed()
{
    const std::string ok = Localized(u"OK");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        Localized(u"Save Failed"), Localized(u"ERROR_WHILE_SAVING_FILE"), nullptr, &ok, {});
    presentAlert(*alert);
    showActivityScreen(false);
}

void AbstractOfficeDocumentViewController::doSaveWithPrompt()
{
    if (!sheet || !sheet->isLoaded())
        return;
    if (supportsSaveAs && !savingFromKey) {
        hideKeyboard();
        const std::string cancel = Localized(u"Cancel");
        Ref<UIAlertView> prompt
            = UIAlertView::sheetWithTitle(Localized(u"Save the current file, or choose another filename to save as."),
                this, &cancel, nullptr, { Localized(u"Save"), Localized(u"Save As") });
        prompt->setTag(kSavePromptTag);
        presentAlert(*prompt);
        return;
    }
    showActivityScreen(true);
    RunLoop& loop = UIApplication::runLoop();
    // One save waits at a time: a second Control+S before it ran does not
    // queue a second.
    loop.CancelPerforms(*this, nullptr);
    if (!isSaveBack()) {
        loop.PerformAfterDelay(*this, "saveWithDelay", kSaveDelay,
            [](Object& editor) { static_cast<AbstractOfficeDocumentViewController&>(editor).saveWithDelay(); });
        return;
    }
    hideKeyboard();
    loop.PerformAfterDelay(*this, "doSaveBackWithNoClose", kSaveBackDelay,
        [](Object& editor) { static_cast<AbstractOfficeDocumentViewController&>(editor).doSaveBackWithNoClose(); });
}

void AbstractOfficeDocumentViewController::performRequestedSaveFromButtonIndex(long index)
{
    if (index == 0 && !isSaveBack()) {
        showActivityScreen(true, Localized(u"Saving..."));
        UIApplication::runLoop().PerformAfterDelay(*this, "saveWithDelay", kSaveDelay,
            [](Object& editor) { static_cast<AbstractOfficeDocumentViewController&>(editor).saveWithDelay(); });
    } else if (index == 0) {
        doSaveBack(false);
    } else if (index == 1 && supportsSaveAs) {
        saveAs();
    }
}

bool AbstractOfficeDocumentViewController::isSaveBack() const
{
    return sheet && sheet->saveBack;
}

bool AbstractOfficeDocumentViewController::doSaveBack(bool close)
{
    if (!sheet || !saveAllowed()) {
        showActivityScreen(false);
        return false;
    }
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    Ref<SpreadSheetObject> entry = *sheet;
    RefPtr<SaveBackInfo> info = entry->saveBack;
    if (!info)
        return false;
    // The other app gets the file only when it was written: a failed save
    // hands nothing back and keeps the editor open with its edits.
    if (!SaveEntry(*entry)) {
        alertReadonlyFile();
        return false;
    }
    markClean();
    if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController))
        root->documentWasSaved(*entry);
    const std::string path = entry->filename ? entry->filename->UTF8() : std::string();
    const std::string app = info->uti ? info->uti->UTF8() : std::string();
    auto* requestId = dynamic_cast<String*>(info->metadata.get());
    EditorSaveBackChannel* channel = saveBackChannel;
    bool sent = false;
    switch (info->type) {
    case 4:
        if (channel && !path.empty() && channel->maySendToSecureMail()) {
            showActivityScreen(false);
            // The send answers later: the editor closes only once it went.
            channel->sendToSecureMail(path, [protect, entry, close](bool went) {
                if (protect->sheet != entry)
                    return;
                if (!went)
                    protect->showAlertWithKeys(u"SAVE_BACK_FAILED_TITLE", u"SAVE_BACK_FAILED", 0);
                else if (close)
                    protect->finishClose();
            });
            return true;
        }
        break;
    case 1:
        sent = channel && !path.empty() && !app.empty() && requestId && channel->reply(app, requestId->UTF8(), path);
        break;
    case 2:
    case 3:
        sent = channel && !path.empty() && !app.empty()
            && channel->sendRequest(app, info->type == 2 ? "saveEdit" : "transferFile",
                info->type == 2 ? "saveEdit" : "transferFile", info->removeFileOnSaveBack, { path }, true);
        break;
    default:
        break;
    }
    showActivityScreen(false);
    if (!sent) {
        // Saved here, not handed back: the editor stays open and says so.
        showAlertWithKeys(u"SAVE_BACK_FAILED_TITLE", u"SAVE_BACK_FAILED", 0);
        return false;
    }
    if (close) {
        finishClose();
        if (info->type == 2 || info->type == 3)
            info->metadata = nullptr;
    }
    return true;
}

void AbstractOfficeDocumentViewController::notifyDocumentChanged(int32_t)
{
    // A picked document counts its own changes; no entry makes one in this
    // edition, so there is nothing to pass on.
}

bool AbstractOfficeDocumentViewController::removeInboxFolderForApplication(const String& sourceApplication)
{
    // One plain component: a name with "/" or a dot name would reach
    // another folder.
    const std::u16string_view name = sourceApplication.View();
    if (name.empty() || name == u"." || name == u".." || name.find(u'/') != std::u16string_view::npos
        || name.find(u'\0') != std::u16string_view::npos)
        return false;
    std::u16string path = u"/Inbox/";
    path += name;
    return OfficeFileManager::defaultManager().removeItemAtPath(*String::Create(path));
}

// ---- Autosave ----

void AbstractOfficeDocumentViewController::StartAutoSaveTimer()
{
    const double period = std::isfinite(timeIntervalBetweenAutosaves) && timeIntervalBetweenAutosaves > 0
        ? timeIntervalBetweenAutosaves
        : kDefaultAutoSaveInterval;
    restartAutoSaveTimer(period);
}

void AbstractOfficeDocumentViewController::restartAutoSaveTimer(double period)
{
    StopAutoSaveTimer();
    m_autoSavePeriod = period;
    // The timer holds no reference: the destructor invalidates it.
    autoSaveTimer = UIApplication::runLoop().ScheduleTimer(period, true, [this](Timer& timer) {
        Ref<AbstractOfficeDocumentViewController> protect(*this);
        autoSaveTimerFired(timer);
    });
}

void AbstractOfficeDocumentViewController::StopAutoSaveTimer()
{
    if (autoSaveTimer)
        autoSaveTimer->Invalidate();
    autoSaveTimer = nullptr;
}

void AbstractOfficeDocumentViewController::setTimeIntervalBetweenAutosaves(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return;
    timeIntervalBetweenAutosaves = seconds;
    if (autoSaveTimer)
        StartAutoSaveTimer();
}

bool AbstractOfficeDocumentViewController::IsDirty()
{
    OfficeDocument* model = sheet ? ModelOf(*sheet) : nullptr;
    return model && model->IsDirty();
}

RefPtr<Date> AbstractOfficeDocumentViewController::lastChange()
{
    OfficeDocument* model = sheet ? ModelOf(*sheet) : nullptr;
    return model ? RefPtr<Date>(model->GetLastChange()) : nullptr;
}

UIView* AbstractOfficeDocumentViewController::autoSaveToast() const
{
    ToastLabel& toast = ToastLabel::defaultInstance();
    UIView* root = viewIfLoaded();
    return root && toast.superview() == root && !toast.isHidden() ? &toast : nullptr;
}

void AbstractOfficeDocumentViewController::autoSaveTimerFired(Timer&)
{
    if (!IsDirty())
        return;
    RefPtr<Date> change = lastChange();
    const double age = change ? Date::Now()->SecondsSince1970() - change->SecondsSince1970() : 0;
    if (!(age > kAutoSaveQuietSeconds)) {
        restartAutoSaveTimer(kAutoSavePostponeInterval);
        return;
    }
    if (!change || !lastSaved || change->Compare(*lastSaved) <= 0 || !saveAllowed() || isSaveBack())
        return;
    // Nowhere to write: no toast for a write that cannot happen.
    if (!sheet || (!sheet->dataRef && !sheet->filename))
        return;
    // An announced write already waits.
    if (m_autosaveWrite)
        return;
    autosaving = true;
    if (UIView* root = viewIfLoaded()) {
        ToastLabel& toast = ToastLabel::labelWithTitle(
            String::CreateFromUTF8Lossy(Localized(u"Auto saving..."))->Str(), *root, rectOfVisibleView());
        toast.show();
    }
    m_autosaveWrite = UIApplication::runLoop().ScheduleTimer(kAutoSaveWriteDelay, false, [this](Timer&) {
        Ref<AbstractOfficeDocumentViewController> protect(*this);
        m_autosaveWrite = nullptr;
        autosave();
    });
}

void AbstractOfficeDocumentViewController::autosave()
{
    if (!sheet || isSaveBack() || !sheet->isLoaded()) {
        if (UIView* toast = autoSaveToast())
            static_cast<ToastLabel*>(toast)->hide();
        return;
    }
    Ref<SpreadSheetObject> entry = *sheet;
    auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController);
    if (entry->dataRef) {
        if (RefPtr<Data> data = entry->autosaveToData()) {
            lastSaved = Date::Now();
            autosaving = false;
            if (root)
                root->documentDataWasAutoSaved(*data);
        }
    } else if (!entry->sandboxDocument && entry->filename) {
        Ref<String> path = AutoSaveFileHandler::GetAutoSaveFilename(*entry->filename);
        // The copy is never the document's own file.
        if (!path->Equals(*entry->filename) && entry->autosaveWithFilename(path.get())) {
            lastSaved = Date::Now();
            autosaving = false;
            if (root)
                root->documentFileWasAutoSaved(*path);
        }
    }
    if (UIView* toast = autoSaveToast())
        static_cast<ToastLabel*>(toast)->hide();
    // Back to the editor's own period (60 s unless a host set another).
    StartAutoSaveTimer();
}

// ---- Closing ----

void AbstractOfficeDocumentViewController::finishClose()
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    closeSheet();
}

void AbstractOfficeDocumentViewController::closeDocument()
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    closeButtonCallbackHandlerWasCalled = true;
    documentWillClose();
    if (sheet && sheet->sandboxDocument) {
        sheet->closeSandboxDocument();
        return;
    }
    if (readOnly || !IsDirty()) {
        finishClose();
        return;
    }
    hideKeyboard();
    if (closeActionSheetActive)
        return;
    closeActionSheetActive = true;
    // Save As is offered only where a Save As form exists.
    const bool withSaveAs = showSaveAsOption && supportsSaveAs;
    std::vector<std::string> buttons { Localized(isSaveBack() ? u"Save Back" : u"Save") };
    if (withSaveAs)
        buttons.push_back(Localized(u"Save As"));
    const std::string cancel = Localized(u"Cancel");
    const std::string dontSave = Localized(u"Don't Save");
    Ref<UIAlertView> prompt
        = UIAlertView::sheetWithTitle(Localized(u"CHANGES_MADE_SAVE_DOC"), this, &cancel, &dontSave, buttons);
    prompt->setTag(withSaveAs ? kClosePromptWithSaveAsTag : kClosePromptTag);
    presentAlert(*prompt);
}

bool AbstractOfficeDocumentViewController::actionSheet(UIAlertView& prompt, long buttonIndex)
{
    const long tag = prompt.tag();
    if (tag != kClosePromptTag && tag != kClosePromptWithSaveAsTag)
        return false;
    prompt.setDelegate(nullptr);
    closeActionSheetActive = false;
    // The cancel button (and Escape) leaves the editor as it was: open,
    // and closed again by the next Close or back button with its prompt.
    if (buttonIndex == prompt.cancelButtonIndex() || buttonIndex < 0) {
        closeButtonCallbackHandlerWasCalled = false;
        return true;
    }
    if (tag == kClosePromptTag)
        closeDocumentWithSaveOption(buttonIndex);
    else
        closeDocumentWithSaveAndSaveAsOptions(buttonIndex);
    return true;
}

void AbstractOfficeDocumentViewController::closeDocumentWithSaveOption(long index)
{
    if (index == 0)
        finishClose();
    else if (index == 1)
        actionSheetSaveAction();
    else
        closeButtonCallbackHandlerWasCalled = false;
}

void AbstractOfficeDocumentViewController::closeDocumentWithSaveAndSaveAsOptions(long index)
{
    if (index == 2) {
        // Save As that closes once it has written, as the untitled road.
        shouldCloseAfterSaveAsComplete = true;
        saveAs();
        return;
    }
    closeDocumentWithSaveOption(index);
}

void AbstractOfficeDocumentViewController::actionSheetSaveAction()
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    if (isSaveBack()) {
        if (!doSaveBack(true))
            closeButtonCallbackHandlerWasCalled = false;
        return;
    }
    if (sheet && sheet->untitled)
        shouldCloseAfterSaveAsComplete = true;
    if (!saveSheetIfAllowed()) {
        closeButtonCallbackHandlerWasCalled = false;
        return;
    }
    if (sheet && (sheet->service || sheet->sandboxDocument)) {
        showActivityScreen(true);
        return;
    }
    finishClose();
}

bool AbstractOfficeDocumentViewController::saveSheetIfAllowed()
{
    if (!sheet || !saveAllowed())
        return false;
    if (sheet->untitled || savesOutsideEntry())
        return save();
    Ref<SpreadSheetObject> entry = *sheet;
    if (!SaveEntry(*entry)) {
        alertReadonlyFile();
        return false;
    }
    markClean();
    if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController))
        root->documentWasSaved(*entry);
    return true;
}

void AbstractOfficeDocumentViewController::doCancelDocument()
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    if (m_loadTimer) {
        m_loadTimer->Invalidate();
        m_loadTimer = nullptr;
    }
    StopAutoSaveTimer();
    // An announced autosave does not run after the tear-down.
    if (m_autosaveWrite) {
        m_autosaveWrite->Invalidate();
        m_autosaveWrite = nullptr;
    }
    autosaving = false;
    if (UIView* toast = autoSaveToast())
        static_cast<ToastLabel*>(toast)->hide();
    // A save waiting for its delay does not run on a closed document.
    UIApplication::runLoop().CancelPerforms(*this, nullptr);
    dismissExistingPopovers();
    AutoSaveFileHandler::RemoveAutoSaveFiles();
    popSemiModalViewController();
    if (m_alert) {
        m_alert->setDelegate(nullptr);
        m_alert->dismiss();
        m_alert = nullptr;
    }
    removeAlertPanel();
    // A "Yes" that comes after the close writes nothing.
    m_pendingSaveAs.reset();
    // No file is open for the crash record once the editor is gone (not
    // at the prompt: a cancelled close keeps the file open and named).
    ExceptionHandler::instance().setDocument(String::Create(u"").get(), nullptr);
    if (sheet && sheet->saveBack && sheet->saveBack->removeFileOnSaveBack) {
        SaveBackInfo& info = *sheet->saveBack;
        const bool foreground = !(isFileQueuedWaitingToOpen && isFileQueuedWaitingToOpen());
        const std::string app = info.uti ? info.uti->UTF8() : std::string();
        if (saveBackChannel && !app.empty() && info.metadata) {
            // The end-of-edit request: its answer does not stop the close.
            if (info.type == 2)
                saveBackChannel->sendRequest(app, "saveEdit", "releaseEdit", info.removeFileOnSaveBack, {}, foreground);
            else if (info.type == 3)
                saveBackChannel->sendRequest(
                    app, "transferFile", "transferFile", info.removeFileOnSaveBack, {}, foreground);
        }
        if (reloadFileLists)
            reloadFileLists();
    }
    if (sheet)
        sheet->unLoad();
    NotificationCenter::Default().Post(*String::Create(kDocumentClosedNotification));
}

void AbstractOfficeDocumentViewController::viewDidDisappear(bool animated)
{
    LightTintedViewController::viewDidDisappear(animated);
    // Only an editor that was in a navigation stack and left it (the back
    // button) closes by itself.
    if (!m_wasInNavigation || navigationController() || closeButtonCallbackHandlerWasCalled)
        return;
    if (UIWindow* key = UIWindow::keyWindow())
        if (key->viewWithTag(kSheetListViewTag) || key->viewWithTag(kSearchTypeRowViewTag))
            return;
    closeDocument();
}

void AbstractOfficeDocumentViewController::prepareToSetupCloseAndSaveButtons()
{
    if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController))
        root->setupCloseAndSaveButtons(*this);
}

// ---- Popovers ----

void AbstractOfficeDocumentViewController::setPopover(
    BasePopoverController& popover, int32_t barButtonIndex, int32_t segmentIndex)
{
    Ref<BasePopoverController> keep(popover);
    dismissExistingPopovers();
    popover.setDelegate(this);
    popOverController = &popover;
    popoverBarButtonIndex = barButtonIndex;
    popoverSegmentIndex = segmentIndex;
}

void AbstractOfficeDocumentViewController::dismissExistingPopovers()
{
    if (!popOverController)
        return;
    popOverController->dismissPopoverAnimated(true);
    cleanupPopoverController();
}

void AbstractOfficeDocumentViewController::cleanupPopoverController()
{
    if (popOverController && popOverController->delegate() == this)
        popOverController->setDelegate(nullptr);
    popOverController = nullptr;
    popoverBarButtonIndex = -1;
    popoverSegmentIndex = -1;
}

void AbstractOfficeDocumentViewController::popoverControllerDidDismissPopover(UIPopoverController&)
{
    cleanupPopoverController();
}

Ref<NewNoteObjectViewController> AbstractOfficeDocumentViewController::showNoteObjectChooserFromButton(
    UIBarButtonItem& button, int32_t segmentIndex, long pageIndex)
{
    Ref<AbstractOfficeDocumentViewController> keep(*this);
    Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
    if (imagePickerClass)
        chooser->setImagePickerClass(imagePickerClass);
    chooser->setShowTableTab(newObjectChooserShouldIncludeTablePicker());
    Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(*chooser);
    // The screen's idiom, as the editors' answers close the chooser by it:
    // a popover on the pad, a pushed screen on the phone.
    if (UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad) {
        dismissExistingPopovers();
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*wrapper);
        popover->setPopoverContentSize(chooser->contentSizeForViewInPopover());
        setPopover(popover, 0, segmentIndex);
        popover->presentPopoverFromBarButtonItem(button, kUIPopoverArrowDirectionUp, true);
    } else {
        popSemiModalViewController();
        // The chooser itself, not its wrapper: it joins this stack.
        chooser->removeFromParentViewController();
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewController(chooser, true);
    }
    // The segment and the page agree from the start.
    chooser->setSelectedPageIndex(pageIndex);
    chooser->switchToViewAtIndex(pageIndex);
    chooser->setDelegate(dynamic_cast<NewNoteObjectViewControllerDelegate*>(this));
    return chooser;
}

GraphicsRect AbstractOfficeDocumentViewController::rectOfButtonInSegmentedView(
    const UISegmentedControl& control, long index)
{
    if (index < 0 || static_cast<size_t>(index) >= control.numberOfSegments())
        return {};
    double width = control.widthForSegmentAtIndex(static_cast<size_t>(index));
    if (!(width > 0) || !std::isfinite(width))
        width = control.frame().width / static_cast<double>(control.numberOfSegments());
    width = std::isfinite(width) && width > 0 ? std::trunc(width) : 0;
    const GraphicsRect frame = control.frame();
    return { static_cast<double>(index) * width, frame.y, width, frame.height };
}

// ---- Semi-modal panels ----

void AbstractOfficeDocumentViewController::pushSemiModalViewController(UIViewController& controller, bool interactive)
{
    if (!semiModalViewControllerVisible)
        m_keysBeforeSemiModal = dynamic_cast<UIView*>(UIApplication::firstResponder());
    if (UINavigationController* navigation = navigationController())
        showCustomModalViewWrapping(controller, *navigation, interactive);
    semiModalViewControllerVisible = true;
}

void AbstractOfficeDocumentViewController::popSemiModalViewController()
{
    if (UINavigationController* navigation = navigationController())
        dismissSemiModalViewController(*navigation);
    semiModalViewControllerVisible = false;
}

void AbstractOfficeDocumentViewController::showCustomModalViewWrapping(
    UIViewController& controller, UINavigationController& navigation, bool interactive)
{
    Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(controller);
    controller.navigationItem().setRightBarButtonItem(
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemStop, [this](UIBarButtonItem&) {
            Ref<AbstractOfficeDocumentViewController> keep(*this);
            popSemiModalViewController();
        }).get());
    // The black theme: the legacy tint, which does nothing.
    setLegacyTintColor(wrapper->navigationBar(), GraphicsColor { 0, 0, 0, 1 });
    UIView& panel = *wrapper->view();
    panel.setTag(kSemiModalViewTag);
    const GraphicsRect frame = applicationFrameOrientationAware();
    const double width = SaneLength(frame.width);
    const double height = SaneLength(frame.height);
    panel.setBounds({ 0, 0, width, interactive ? height / 2 : height });
    GraphicsPoint start {}, end {};
    calculateSemiModalViewAnimationPositioningFor(&panel, &start, &end);
    navigation.view()->addSubview(panel);
    // The wrapper lives while its view shows (the view keeps no controller).
    navigation.addChildViewController(wrapper);
    slideCentre(panel, start, end, kSemiModalInDuration);
}

void AbstractOfficeDocumentViewController::dismissSemiModalViewController(UINavigationController& navigation)
{
    UIView* found = navigation.view()->viewWithTag(kSemiModalViewTag);
    if (!found || found == navigation.view())
        return;
    Ref<UIView> panel(*found);
    GraphicsPoint start {}, end {};
    calculateSemiModalViewAnimationPositioningFor(panel.get(), &start, &end);
    const CAValue shown = panel->presentationValueForKeyPath("position");
    slideCentre(
        *panel, shown.As<GraphicsPoint>() ? *shown.As<GraphicsPoint>() : panel->center(), start, kSemiModalOutDuration);
    // The panel leaves its parent (and its wrapper the navigation
    // controller) 0.4 s later; tagged 0 now so a new panel is found first.
    panel->setTag(0);
    // The keys the panel took (a row, a field) go back where they were, or
    // to the editor's own key view: the save key works on.
    RefPtr<UIView> before = std::move(m_keysBeforeSemiModal);
    if (!before || !before->window() || before->isDescendantOfView(*panel))
        before = keyViewAfterPanel();
    // Its wrapper leaves the navigation's stack now, so a screen pushed
    // while the panel slides out covers the editor; it is held until the
    // view goes.
    RefPtr<UIViewController> wrapper;
    for (const Ref<UIViewController>& child : std::vector<Ref<UIViewController>>(navigation.childViewControllers()))
        if (child->viewIfLoaded() == panel.get()) {
            wrapper = child.get();
            child->removeFromParentViewController();
        }
    UIApplication::runLoop().PerformAfterDelay(
        *panel, "removeFromSuperview", kSemiModalOutDuration, [wrapper, before](Object& target) {
            auto& view = static_cast<UIView&>(target);
            auto* holder = dynamic_cast<UIView*>(UIApplication::firstResponder());
            const bool panelHasKeys = holder && holder->isDescendantOfView(view);
            view.removeFromSuperview();
            if (before && before->window() && (panelHasKeys || !UIApplication::firstResponder()))
                before->becomeFirstResponder();
        });
}

bool AbstractOfficeDocumentViewController::calculateSemiModalViewAnimationPositioningFor(
    UIView* view, GraphicsPoint* start, GraphicsPoint* end)
{
    if (!view || !start || !end) {
        BasicAssertFailed("view && start && end", __FILE_NAME__, __LINE__, __func__);
        return false;
    }
    const GraphicsSize screen = screenSize();
    const double width = SaneLength(screen.width);
    const double height = SaneLength(screen.height);
    *start = { width / 2, height * 1.2 };
    *end = { width / 2, height - SaneLength(view->bounds().height) / 2 };
    return true;
}

// ---- Links ----

std::string AbstractOfficeDocumentViewController::supportedLinkURL(const KelmoHyperlink& link)
{
    if (link.GetHyperlinkType() != KelmoHyperlink::kTypeURL || !link.GetURL())
        return {};
    const std::u16string_view url = link.GetURL()->View();
    if (url.size() > UIApplication::kMaxURLLength)
        return {};
    std::string text;
    text.reserve(url.size());
    for (char16_t unit : url) {
        // One line of visible ASCII: no space, control character or
        // anything the opener could read differently.
        if (unit <= 0x20 || unit >= 0x7F)
            return {};
        text.push_back(static_cast<char>(unit));
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return {};
    const std::string scheme = text.substr(0, colon);
    if (scheme == "mailto")
        return colon + 1 < text.size() ? text : std::string();
    if (scheme != "http" && scheme != "https" && scheme != "ftp")
        return {};
    // "//" and a host that is not empty and starts with no "-".
    if (text.compare(colon + 1, 2, "//") != 0)
        return {};
    const size_t host = colon + 3;
    const size_t hostEnd = text.find_first_of("/?#", host);
    const std::string authority = text.substr(host, hostEnd == std::string::npos ? std::string::npos : hostEnd - host);
    const size_t at = authority.rfind('@');
    const std::string name = at == std::string::npos ? authority : authority.substr(at + 1);
    if (name.empty() || name[0] == '-' || name[0] == ':')
        return {};
    return UIApplication::isOpenableURLText(text) ? text : std::string();
}

bool AbstractOfficeDocumentViewController::isHyperlinkSupported(const KelmoHyperlink& link)
{
    return !supportedLinkURL(link).empty();
}

void AbstractOfficeDocumentViewController::launchHyperlink(const KelmoHyperlink& link)
{
    if (link.GetHyperlinkType() != KelmoHyperlink::kTypeURL || !isHyperlinkSupported(link))
        return;
    const std::string url = supportedLinkURL(link);
    if (url.empty())
        return;
    // "mailto" links are the app's mail composer's, whatever the desktop
    // would open them with.
    if (url.compare(0, 7, "mailto:") == 0) {
        getMailComposer().showMail(url, *this);
        return;
    }
    if (!UIApplication::canOpenURL(url))
        return;
    UIApplication::openURL(url);
}

MailComposer& AbstractOfficeDocumentViewController::getMailComposer()
{
    if (!m_mailComposer)
        m_mailComposer = MailComposer::initWithDelegate(this);
    return *m_mailComposer;
}

namespace {

// The frames' and the text's links as the base's: a drawing object's
// KelmoHyperlink as it is, a text field's URL link as a URL link of its
// address; anything else none.
RefPtr<KelmoHyperlink> AsKelmoHyperlink(Object* link)
{
    if (auto* hyperlink = dynamic_cast<KelmoHyperlink*>(link))
        return hyperlink;
    auto* field = dynamic_cast<DocumentHyperlink*>(link);
    if (!field || field->GetType() != DocumentHyperlink::kTypeURL)
        return nullptr;
    Ref<KelmoHyperlink> converted = KelmoHyperlink::Create();
    converted->SetHyperlinkType(KelmoHyperlink::kTypeURL);
    converted->SetURL(field->GetURL());
    return converted;
}

} // namespace

bool AbstractOfficeDocumentViewController::isHyperlinkSupported(Object* link)
{
    RefPtr<KelmoHyperlink> hyperlink = AsKelmoHyperlink(link);
    return hyperlink && isHyperlinkSupported(*hyperlink);
}

void AbstractOfficeDocumentViewController::launchHyperlink(Object* link)
{
    if (RefPtr<KelmoHyperlink> hyperlink = AsKelmoHyperlink(link))
        launchHyperlink(*hyperlink);
}

void AbstractOfficeDocumentViewController::dismissMailComposer()
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    dismissViewControllerAnimated(true, [protect] { protect->m_mailComposer = nullptr; });
}

// ---- Keys ----

bool AbstractOfficeDocumentViewController::handleEditorKey(const UIKeyCommand& command)
{
    if (command.is("Escape")) {
        // An alert on show takes Escape as its cancel button (the field
        // itself takes the first Escape, to let go of the keys).
        if (m_alert && m_alert->isVisible()) {
            Ref<UIAlertView> alert = *m_alert;
            const long cancel = alert->cancelButtonIndex();
            alert->tapButtonAtIndex(cancel != UIAlertView::kNoIndex ? cancel : 0);
            return true;
        }
        if (editorCloseFindBar())
            return true;
        if (semiModalViewControllerVisible) {
            popSemiModalViewController();
            return true;
        }
        if (popOverController && popOverController->isPopoverVisible()) {
            // As a tap outside it: the popover asks its delegate, then
            // tells it.
            Ref<BasePopoverController> popover = *popOverController;
            UIPopoverController& platform = popover->popover();
            if (!popoverControllerShouldDismissPopover(platform))
                return true;
            popover->dismissPopoverAnimated(true);
            popoverControllerDidDismissPopover(platform);
            return true;
        }
        return false;
    }
    if (!command.control || command.alt || command.name.size() != 1)
        return false;
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(command.name[0])));
    const bool shift = command.shift;
    switch (key) {
    case 's':
        // Control+Shift+S: Save As, where the container allows it.
        if (shift) {
            if (supportsSaveAs && sheet && sheet->isLoaded())
                saveAs();
            return true;
        }
        savingFromKey = true;
        editorSave();
        savingFromKey = false;
        return true;
    case 'w':
        editorClose();
        return true;
    case 'p':
        editorPrint();
        return true;
    case 'z':
        if (shift)
            editorRedo();
        else
            editorUndo();
        return true;
    case 'f':
        editorFind();
        return true;
    case 'c':
        editorCopy();
        return true;
    case 'x':
        editorCut();
        return true;
    case 'v':
        editorPaste();
        return true;
    case 'a':
        editorSelectAll();
        return true;
    default:
        return false;
    }
}

bool AbstractOfficeDocumentViewController::handleKeyCommand(const UIKeyCommand& command)
{
    if (handleEditorKey(command))
        return true;
    return LightTintedViewController::handleKeyCommand(command);
}

bool AbstractOfficeDocumentViewController::handleEditorWheel(GraphicsPoint at, double dy, bool control)
{
    if (!control || !std::isfinite(dy) || dy == 0)
        return false;
    // One pinch report per wheel step: up zooms in.
    editorZoomByFactor(dy < 0 ? kWheelZoomStep : 1 / kWheelZoomStep, at);
    return true;
}

} // namespace kelmo
