// The editor base's Save As: the form, the overwrite question and the
// write under the new name, folder and format.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/UI/EditorBase/SaveAsViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"

#include <cctype>
#include <optional>
#include <string>

namespace kelmo {

namespace {

std::string SaveAsText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

std::u16string_view SaveAsExtensionOf(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    const std::u16string_view last = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind(u'.');
    return dot == std::u16string_view::npos || dot == 0 ? std::u16string_view() : last.substr(dot + 1);
}

// A PDF that drew nothing (a deck without slides) says why, with the
// drawing's own notice as a sentence; none for every other failure.
std::optional<std::string> PDFFailureSentence(const String* path, const std::string& notice)
{
    if (notice.empty() || SpreadSheetObject::fileTypeFromFilename(path) != kFileTypePDF)
        return std::nullopt;
    std::string sentence = notice;
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    if (sentence.back() != '.')
        sentence += '.';
    return sentence;
}

void SaveAsPostFileAdded()
{
    NotificationCenter::Default().Post(*String::Create(u"file_added"));
}

// The loaded document's model of any kind; null when none.
OfficeDocument* SaveAsModelOf(const SpreadSheetObject& entry)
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

// What Save As changes on the entry, to be put back after a failed write.
struct SaveAsEntryNaming {
    RefPtr<String> name;
    RefPtr<String> filename;
    RefPtr<Object> service;
    RefPtr<Object> serviceFolder;
    RefPtr<SaveBackInfo> saveBack;
    RefPtr<MutableData> dataRef;
    RefPtr<String> dataType;
    bool untitled = false;

    static SaveAsEntryNaming Of(const SpreadSheetObject& entry)
    {
        return { entry.name, entry.filename, entry.service, entry.serviceFolder, entry.saveBack, entry.dataRef,
            entry.dataType, entry.untitled };
    }
    void restore(SpreadSheetObject& entry) const
    {
        entry.name = name;
        entry.filename = filename;
        entry.service = service;
        entry.serviceFolder = serviceFolder;
        entry.saveBack = saveBack;
        entry.dataRef = dataRef;
        entry.dataType = dataType;
        entry.untitled = untitled;
    }
};

} // namespace

std::pair<std::u16string, std::u16string> AbstractOfficeDocumentViewController::folderOfPath(const String* path)
{
    const std::u16string documents = GetAppsFolder()->Str();
    std::u16string folder;
    if (path) {
        const std::u16string_view whole = path->View();
        const size_t slash = whole.rfind(u'/');
        if (slash != std::u16string_view::npos && whole.size() > documents.size() + 1
            && whole.substr(0, documents.size()) == documents && whole[documents.size()] == u'/'
            && slash > documents.size())
            folder = std::u16string(whole.substr(documents.size() + 1, slash - documents.size() - 1));
    }
    std::u16string shown;
    if (folder.empty())
        shown = Bundle::LocalizedString(u"Documents", u"Quv_Localizable")->Str();
    else {
        const size_t last = folder.rfind(u'/');
        shown = last == std::u16string::npos ? folder : folder.substr(last + 1);
    }
    return { folder, shown };
}

void AbstractOfficeDocumentViewController::saveAs()
{
    if (!sheet || !sheet->isLoaded())
        return;
    hideKeyboard();
    // One form at a time: a second Save As while one is up shows that one.
    if (saveAsForm())
        return;
    Ref<SaveAsViewController> form = SaveAsViewController::initWithStyle();
    const auto [folder, shown] = saveAsStartingFolder ? saveAsStartingFolder() : folderOfPath(sheet->filename.get());
    form->setFolder(folder, shown);
    form->setFilename(sheet->displayName() ? sheet->displayName()->Str() : std::u16string());
    form->setExtension(
        std::u16string(SaveAsExtensionOf(sheet->filename ? sheet->filename->View() : std::u16string_view())));
    const int32_t type = sheet->fileType();
    form->setExportFormat(type);
    form->setExportFormats(SaveAsFormatsForFileType(type, SupportSaveAsNonEditableType()));
    if (form->extension.empty())
        form->setExtension(SaveAsExtensionForType(type, u""));
    presentSaveAsViewController(*form);
}

void AbstractOfficeDocumentViewController::presentSaveAsViewController(SaveAsViewController& form)
{
    Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(form);
    form.navigationItem().setLeftBarButtonItem(UIBarButtonItem::itemWithTitle(
        SaveAsText(u"Cancel"), UIBarButtonItem::Style::kBordered, [this](UIBarButtonItem&) {
            Ref<AbstractOfficeDocumentViewController> protect(*this);
            cancelSaveAs();
        }).get());
    form.navigationItem().setRightBarButtonItem(
        UIBarButtonItem::itemWithTitle(SaveAsText(u"Save"), UIBarButtonItem::Style::kDone, [this](UIBarButtonItem&) {
            Ref<AbstractOfficeDocumentViewController> protect(*this);
            doSaveAs();
        }).get());
    m_saveAsWrapper = wrapper.get();
    m_saveAsOutcome = SaveAsOutcome::kNone;
    // The pad's form sheet goes over whatever is presented last; the phone's
    // over the editor.
    UIViewController* presenter = this;
    if (SaveAsPadIdiom()) {
        wrapper->modalPresentationStyle = UIViewController::ModalPresentationStyle::kFormSheet;
        if (UIViewController* leaf = UIViewController::leafFromRoot())
            presenter = leaf;
    }
    presenter->presentViewController(*wrapper, true);
}

SaveAsViewController* AbstractOfficeDocumentViewController::saveAsForm() const
{
    auto* navigation = dynamic_cast<UINavigationController*>(m_saveAsWrapper.get());
    if (!navigation || !navigation->presentingViewController())
        return nullptr;
    for (const Ref<UIViewController>& controller : navigation->viewControllers())
        if (auto* form = dynamic_cast<SaveAsViewController*>(controller.get()))
            return form;
    return nullptr;
}

void AbstractOfficeDocumentViewController::cancelSaveAs()
{
    dismissSaveAsModalViewController(true);
    shouldCloseAfterSaveAsComplete = false;
    m_saveAsOutcome = SaveAsOutcome::kCancelled;
}

void AbstractOfficeDocumentViewController::dismissSaveAsModalViewController(bool animated, std::function<void()> then)
{
    RefPtr<UIViewController> wrapper = std::move(m_saveAsWrapper);
    UIViewController* presenting = wrapper ? wrapper->presentingViewController() : nullptr;
    if (!presenting) {
        if (then)
            then();
        return;
    }
    // The pad's form sheet always goes animated.
    presenting->dismissViewControllerAnimated(SaveAsPadIdiom() || animated, std::move(then));
}

void AbstractOfficeDocumentViewController::doSaveAs()
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    RefPtr<SaveAsViewController> form = saveAsForm();
    // A second tap while the first Save runs, or a Save with nothing
    // loaded, does nothing.
    if (!form || m_savingAs || !sheet || !sheet->isLoaded())
        return;
    form->hideKeyboard();
    const bool changed = form->documentTypeChanged();
    if (!form->willSave()) {
        m_saveAsOutcome = SaveAsOutcome::kRefused;
        return;
    }
    SaveAsTarget target { form->getFullPath(), String::Create(form->filename()), changed };
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    bool directory = false;
    const bool exists = manager.fileExistsAtPath(*target.path, &directory);
    // A folder of that name is never replaced by the document: the form
    // stays for another name.
    if (exists && directory) {
        m_saveAsOutcome = SaveAsOutcome::kRefused;
        const std::string ok = SaveAsText(u"OK");
        Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
            SaveAsText(u"Invalid filename"), SaveAsText(u"A folder with this name already exists."), nullptr, &ok, {});
        alert->show();
        return;
    }
    if (exists) {
        if (UseUIDocument()) {
            m_pendingSaveAs = target;
            alertFileAlreadyExists();
            return;
        }
        // The entry is renamed only after "Yes": "No" leaves it whole.
        m_pendingSaveAs = target;
        m_saveAsOutcome = SaveAsOutcome::kAsked;
        alertFileAlreadyExists();
        SaveAsPostFileAdded();
        dismissSaveAsModalViewController(true);
        return;
    }
    if (UseUIDocument()) {
        m_pendingSaveAs = target;
        PerformSaveAs();
        return;
    }
    m_savingAs = true;
    const bool saved = writeSaveAs(target);
    m_savingAs = false;
    finishSaveAs(target, saved, !(changed && saved));
}

bool AbstractOfficeDocumentViewController::writeSaveAs(const SaveAsTarget& target)
{
    if (!sheet || !target.path || !saveAllowed())
        return false;
    Ref<SpreadSheetObject> entry = *sheet;
    const SaveAsEntryNaming before = SaveAsEntryNaming::Of(*entry);
    const bool pdf = SpreadSheetObject::fileTypeFromFilename(target.path.get()) == kFileTypePDF;
    // The entry takes the new name for the write (its type follows the
    // extension); it is a file in Documents now, not a received or held copy.
    entry->name = target.name;
    entry->filename = target.path;
    entry->service = nullptr;
    entry->serviceFolder = nullptr;
    entry->saveBack = nullptr;
    entry->dataRef = nullptr;
    entry->dataType = nullptr;
    OfficeDocument* model = SaveAsModelOf(*entry);
    const bool wasDirty = model && model->IsDirty();
    const bool contentEdits = model && model->HasContentEdits();
    const bool saved = pdf ? saveInPDFFormat(*target.path) : entry->save();
    if (!saved) {
        if (model && wasDirty && !model->IsDirty()) {
            model->SetDirty();
            if (contentEdits)
                model->NoteContentEdit();
        }
        before.restore(*entry);
        return false;
    }
    // Written: the received copy and its way back go only now.
    if (before.saveBack && before.filename && !before.filename->Equals(*target.path))
        OfficeFileManager::defaultManager().removeItemAtPath(*before.filename);
    entry->untitled = false;
    markClean();
    handleNameChange();
    if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController); root && !pdf)
        root->documentWasSaved(*entry);
    return true;
}

void AbstractOfficeDocumentViewController::finishSaveAs(const SaveAsTarget& target, bool saved, bool animated)
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    m_saveAsOutcome = saved ? SaveAsOutcome::kWritten : SaveAsOutcome::kFailed;
    if (saved)
        SaveAsPostFileAdded();
    if (!saved) {
        dismissSaveAsModalViewController(animated);
        // The editor stays open with its edits, whatever was to follow.
        shouldCloseAfterSaveAsComplete = false;
        alertSaveAsFailed(target.path.get());
        return;
    }
    const bool close = shouldCloseAfterSaveAsComplete;
    shouldCloseAfterSaveAsComplete = false;
    // What follows the write waits for the form to be gone: the reopened
    // screen then appears over the browser, not under a closing form.
    const bool changed = target.changed;
    dismissSaveAsModalViewController(animated, [protect, changed, close] {
        if (changed)
            NotificationCenter::Default().Post(*String::Create(kDocumentTypeChangedNotification), protect.get());
        if (close && protect->sheet && protect->sheet->isLoaded())
            protect->doCancelDocument();
    });
}

void AbstractOfficeDocumentViewController::alertSaveAsFailed(const String* path)
{
    const std::optional<std::string> why = PDFFailureSentence(path, m_printNotice);
    if (!why) {
        alertReadonlyFile();
        return;
    }
    showActivityScreen(false);
    const std::string ok = SaveAsText(u"OK");
    presentAlert(*UIAlertView::alertWithTitle(SaveAsText(u"Save Failed"), *why, this, &ok, {}));
}

void AbstractOfficeDocumentViewController::alertFileAlreadyExists()
{
    const std::string no = SaveAsText(u"No");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        SaveAsText(u"File Exists"), SaveAsText(u"FILE_WITH_NAME_EXISTS_OVERWRITE"), this, &no, { SaveAsText(u"Yes") });
    alert->setTag(kFileExistsAlertTag);
    presentAlert(*alert);
}

bool AbstractOfficeDocumentViewController::answerFileExists(UIAlertView& alert, long buttonIndex)
{
    if (alert.tag() != kFileExistsAlertTag)
        return false;
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    std::optional<SaveAsTarget> target = std::move(m_pendingSaveAs);
    m_pendingSaveAs.reset();
    // "No", Escape, or an answer with nothing left to write (the editor
    // closed meanwhile): nothing is written and the entry stays as it was.
    if (buttonIndex != 1 || !target || !sheet || !sheet->isLoaded()) {
        m_saveAsOutcome = SaveAsOutcome::kCancelled;
        shouldCloseAfterSaveAsComplete = false;
        return true;
    }
    if (UseUIDocument()) {
        m_pendingSaveAs = target;
        PerformSaveAs();
        return true;
    }
    // The form is gone already (dismissed as the question came up).
    m_savingAs = true;
    const bool saved = writeSaveAs(*target);
    m_savingAs = false;
    // Another kind, or the same kind under a new path: the editor's host
    // reopens the entry only when the new file is there.
    finishSaveAs(*target, saved, true);
    return true;
}

bool AbstractOfficeDocumentViewController::PerformSaveAs()
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    std::optional<SaveAsTarget> target = std::move(m_pendingSaveAs);
    m_pendingSaveAs.reset();
    if (!target && saveAsForm()) {
        SaveAsViewController& form = *saveAsForm();
        if (!form.willSave())
            return false;
        target = SaveAsTarget { form.getFullPath(), String::Create(form.filename()), form.documentTypeChanged() };
    }
    if (!target || !sheet || !sheet->isLoaded() || !saveAllowed())
        return false;
    Ref<SpreadSheetObject> copy = SpreadSheetObject::Create();
    copy->filename = target->path;
    copy->name = target->name;
    bool saved = false;
    if (SpreadSheetObject::fileTypeFromFilename(target->path.get()) == kFileTypePDF) {
        saved = saveInPDFFormat(*target->path);
        if (saved)
            markClean();
    } else {
        copy->password = sheet->password;
        copy->workbook = sheet->workbook;
        saved = copy->save();
        copy->setSandboxFilename(target->path.get());
    }
    // The copy lets go of the open document, which stays the editor's.
    copy->workbook = nullptr;
    copy->password = nullptr;
    if (saved)
        SaveAsPostFileAdded();
    dismissSaveAsModalViewController(false);
    m_saveAsOutcome = saved ? SaveAsOutcome::kWritten : SaveAsOutcome::kFailed;
    if (!saved) {
        alertSaveAsFailed(target->path.get());
        return false;
    }
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(u"sheet", copy.get());
    NotificationCenter::Default().Post(*String::Create(kDocumentTypeChangedNotification), this, info.get());
    return true;
}

} // namespace kelmo
