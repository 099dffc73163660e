/*
 * Turns a host's calls into work on file entries, editors and notices. The push calls fill a new
 * entry from a path or from bytes and meet in the private push, which gets the delegate through
 * appDelegate and lets the pad or the phone browser make the editor. The adjusting calls work by
 * casting the controller they are given, and the blank-file calls save a new document to a path or
 * into memory. The delegate with its container, the option store and the last watch message number
 * are process-wide. A host with its own container must call UseContainer before anything that
 * reaches appDelegate, pushes included.
 */
#include "App/OtherSources/KelmoAPI.h"
#include "App/OtherSources/MadeOnce.h"

#include "App/BundleInfo.h"
#include "App/Classes/Files/BlankOfficeFiles.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/UI/Shell/EngineDefaultsBootstrap.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/UI/SmallShell/SmallServices.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIViewController.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>

namespace kelmo {

namespace {

// The class as an object: the sender of the watch notification.
class KelmoAPIClass final : public Object { };

// Process-wide state: the delegate and what it runs over, made once.
struct Embedded {
    MadeOnce<SpreadSheetAppDelegate> delegate;
    // Borrowed: points at the host's container or at ownContainer, and is null until one of them
    // is set.
    SecureContainer* container = nullptr;
    std::unique_ptr<SecureContainer> ownContainer;
    // Guards container and ownContainer; the delegate has its own once-only guard in MadeOnce.
    std::mutex containerLock;
};

Embedded& State()
{
    // Allocated and never deleted, so no destructor runs at exit and code that runs late in the
    // process can still reach the delegate and its container.
    static Embedded* state = new Embedded();
    return *state;
}

std::mutex& OptionsLock()
{
    static std::mutex* lock = new std::mutex();
    return *lock;
}

Dictionary& Options()
{
    static Dictionary* options = Dictionary::Create().leakRef();
    return *options;
}

// The message number of the last watch request passed on.
int64_t s_lastMessageNumber = 0;

Ref<Dictionary> ReadOnlyOptions(bool readOnly)
{
    Ref<Dictionary> options = Dictionary::Create();
    // The key is written for false as well, so the editor side gets an explicit No rather than a
    // missing entry.
    options->Set(kKelmoAPI_ReadOnly, String::Create(readOnly ? kKelmoAPI_Yes : kKelmoAPI_No));
    return options;
}

std::u16string_view LastComponent(std::u16string_view path)
{
    // "/Inbox/a.docx" gives "a.docx", a path without a slash comes back whole, and one ending in a
    // slash gives an empty name. The result is a view into path and must not outlive it.
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// A message number: an integer, a whole double within the 64-bit range, or
// text that is an integer and nothing else.
std::optional<int64_t> MessageNumber(const Object* value)
{
    if (const auto* number = DynamicCast<Number>(value)) {
        if (number->GetKind() != Number::Kind::Double)
            return number->IntegerValue();
        const double d = number->DoubleValue();
        // The range is tested before the cast because converting a double that does not fit is
        // undefined. The lower bound, -2^63, is itself a valid int64_t; the upper, 2^63, is one
        // past the largest, hence < on one side and >= on the other. So 5.0 gives 5, while 5.5,
        // NaN and infinity give nothing.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (const auto* text = DynamicCast<String>(value)) {
        const std::string utf8 = text->UTF8();
        int64_t parsed = 0;
        // from_chars takes no leading space or plus sign and reports overflow as an error. For
        // "12a" it stops at the "a", so end falls short of the text's end and the value is
        // refused; "12" gives 12.
        const auto [end, error] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), parsed);
        if (error != std::errc() || end != utf8.data() + utf8.size() || utf8.empty())
            return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

// Identifiers here must be in lower case: extensionForUTI lowers what it is given and then
// compares exactly. Several identifiers may share an extension, as the two for xlsx do.
const std::pair<std::u16string_view, std::u16string_view> kBlankTypes[] = {
    { u"com.microsoft.excel.xls", u"xls" },
    { u"org.openxmlformats.spreadsheetml.spreadsheet", u"xlsx" },
    { u"org.openxmlformats.spreadsheetml.sheet", u"xlsx" },
    { u"com.microsoft.word.doc", u"doc" },
    { u"org.openxmlformats.wordprocessingml.document", u"docx" },
    { u"com.microsoft.powerpoint.ppt", u"ppt" },
    { u"org.openxmlformats.presentationml.presentation", u"pptx" },
};

} // namespace

// ---- Set-up ----

void KelmoAPI::UseContainer(SecureContainer& container)
{
    Embedded& state = State();
    // Once a delegate exists the call changes nothing, since that delegate already runs over its
    // container. A first making that gave no delegate is not repeated either, so a container
    // handed over after it has no effect on appDelegate.
    std::lock_guard<std::mutex> hold(state.containerLock);
    if (!state.delegate.made())
        state.container = &container;
}

SpreadSheetAppDelegate* KelmoAPI::appDelegate()
{
    Embedded& state = State();
    // The maker runs at most once in the process; concurrent first callers wait in MadeOnce until
    // it ends. If it returns null, later calls get null as well, and each of them is reported
    // below.
    SpreadSheetAppDelegate* delegate = state.delegate.get([&state]() -> std::unique_ptr<SpreadSheetAppDelegate> {
        SecureContainer* container = nullptr;
        {
            // The check and the opening happen under one lock, so UseContainer cannot put in
            // another container between them. The lock is let go before the delegate is
            // constructed, so that longer work does not run under it.
            std::lock_guard<std::mutex> hold(state.containerLock);
            if (!state.container) {
                ContainerError error;
                state.ownContainer = SecureContainer::Open(std::string(), UIApplication::runLoop(), &error);
                state.container = state.ownContainer.get();
            }
            container = state.container;
        }
        if (!container)
            return nullptr;
        auto made = std::make_unique<SpreadSheetAppDelegate>(*container, UIApplication::runLoop());
        EngineDefaultsBootstrap::setupDefaultDateTimeFormat();
        return made;
    });
    if (!delegate)
        BasicAssertFailed("sAppDelegate", __FILE_NAME__, __LINE__, __func__);
    return delegate;
}

uint32_t KelmoAPI::appDelegateCreations()
{
    return State().delegate.made();
}

void KelmoAPI::SetOption(const String& key, RefPtr<Object> value)
{
    std::lock_guard<std::mutex> hold(OptionsLock());
    Options().Set(key.View(), std::move(value));
}

RefPtr<Object> KelmoAPI::GetOption(const String& key)
{
    // The returned reference is taken while the lock is held, so the value stays alive for the
    // caller even if another thread replaces the key straight afterwards.
    std::lock_guard<std::mutex> hold(OptionsLock());
    return Options().Find(key.View());
}

void KelmoAPI::SetAnalyticsTracker(Object* tracker)
{
    AnalyticsObject::SetAnalyticsObject(tracker);
}

std::string KelmoAPI::GetKelmoApiScmVersion()
{
    return std::string("desktop ") + BundleInfo::kBundleName + " KelmoAPI " + kApiVersion + " build "
        + BundleInfo::kBundleVersion;
}

// ---- Pushing ----

bool KelmoAPI::push(SpreadSheetObject& entry, UIViewController& controller, const Dictionary* options)
{
    // The delegate is asked for first, so even a push refused for its controller can bring about
    // the delegate's one making. A controller that is no EditorHostController is turned away
    // before the split controller is changed.
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!delegate || !dynamic_cast<EditorHostController*>(&controller))
        return false;
    // Holds the entry until the editor has been made, whatever the calls below do with their own
    // references.
    Ref<SpreadSheetObject> keep(entry);
    delegate->setSplitController(&controller);
    RefPtr<AbstractOfficeDocumentViewController> editor = IsIPadTarget()
        ? MasterViewController::editSheet(entry, delegate, controller, options)
        : RootViewController::editSheet(entry, delegate, controller, options);
    return static_cast<bool>(editor);
}

bool KelmoAPI::pushDocumentAtPath(const String& path, UIViewController& controller, const Dictionary* options)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->filename = path.Copy();
    entry->name = String::Create(LastComponent(path.View()));
    return push(entry, controller, options);
}

bool KelmoAPI::pushDocumentAtPath(const String& path, UIViewController& controller, bool readOnly)
{
    // The temporary dictionary lives until the whole call has returned, which covers the push;
    // code that needs the options longer must take its own reference.
    return pushDocumentAtPath(path, controller, ReadOnlyOptions(readOnly).get());
}

bool KelmoAPI::pushDocumentAtPath(const String& path, UIViewController& controller)
{
    return pushDocumentAtPath(path, controller, false);
}

void KelmoAPI::pushDocumentData(MutableData& data, const String& name, const String& typeIdentifier,
    UIViewController& controller, const Dictionary* options)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    // An entry made from bytes has dataRef and dataType set and no filename; the path form sets
    // filename instead.
    entry->dataRef = &data;
    entry->dataType = typeIdentifier.Copy();
    entry->name = name.Copy();
    push(entry, controller, options);
}

void KelmoAPI::pushDocumentData(
    MutableData& data, const String& name, const String& typeIdentifier, UIViewController& controller, bool readOnly)
{
    pushDocumentData(data, name, typeIdentifier, controller, ReadOnlyOptions(readOnly).get());
}

void KelmoAPI::pushDocumentData(
    MutableData& data, const String& name, const String& typeIdentifier, UIViewController& controller)
{
    pushDocumentData(data, name, typeIdentifier, controller, false);
}

// ---- Adjusting ----

AbstractOfficeDocumentViewController* KelmoAPI::editorOf(UIViewController& controller)
{
    // Null for a controller that is not itself an editor, which is why the setters built on this
    // quietly do nothing for one.
    return dynamic_cast<AbstractOfficeDocumentViewController*>(&controller);
}

AbstractOfficeDocumentViewController* KelmoAPI::topEditorOf(UIViewController& controller)
{
    UINavigationController* navigation = controller.navigationController();
    UIViewController* top = navigation ? navigation->topViewController() : nullptr;
    return top ? dynamic_cast<AbstractOfficeDocumentViewController*>(top) : nullptr;
}

void KelmoAPI::SetTitle(const std::string& title, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = editorOf(controller))
        editor->title = title;
}

void KelmoAPI::ShowSaveButton(bool flag, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = editorOf(controller))
        editor->showSaveButtonField = flag;
}

void KelmoAPI::ShowSaveAsOptionWhenClose(bool flag, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = editorOf(controller))
        editor->showSaveAsOption = flag;
}

bool KelmoAPI::ForceSave(UIViewController& controller)
{
    AbstractOfficeDocumentViewController* editor = editorOf(controller);
    // A file opened to be viewed is never written, whoever asks.
    if (!editor || editor->readOnly || editor->viewOnly)
        return false;
    // Keeps the editor alive until save has returned, even if something it calls drops the last
    // other reference.
    Ref<AbstractOfficeDocumentViewController> protect(*editor);
    return editor->save();
}

void KelmoAPI::SetSupportsSaveAs(bool flag, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = editorOf(controller))
        editor->supportsSaveAs = flag;
}

void KelmoAPI::SetSupportsAutoSave(bool flag, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = editorOf(controller))
        editor->supportsAutoSave = flag;
}

void KelmoAPI::SetAutoSaveInterval(double seconds, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = editorOf(controller))
        editor->setTimeIntervalBetweenAutosaves(seconds);
}

void KelmoAPI::SetUseAirPrinting(bool flag, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = editorOf(controller))
        editor->useAirPrinting = flag;
}

void KelmoAPI::SetImagePickerClass(std::function<RefPtr<UIViewController>()> factory, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = topEditorOf(controller))
        editor->setImagePickerClass(std::move(factory));
}

void KelmoAPI::SetToolbarTintColor(GraphicsColor colour, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = topEditorOf(controller))
        editor->setToolbarTintColor(colour);
}

void KelmoAPI::SetToolbarButtonsTintColor(GraphicsColor colour, UIViewController& controller)
{
    if (AbstractOfficeDocumentViewController* editor = topEditorOf(controller))
        editor->setToolbarButtonsTintColor(colour);
}

void KelmoAPI::viewOnlySessionHasEndedForViewController(UIViewController& controller)
{
    AbstractOfficeDocumentViewController* editor = editorOf(controller);
    // A controller that is no editor and an editor open for editing are both reported as the same
    // violation, and neither is closed.
    if (!editor || !editor->viewOnly) {
        BasicAssertFailed(kApiViolation, __FILE_NAME__, __LINE__, __func__);
        return;
    }
    Ref<AbstractOfficeDocumentViewController> protect(*editor);
    editor->closeDocument();
}

// ---- Blank files ----

Ref<SpreadSheetObject> KelmoAPI::sheetForExt(const String& extension)
{
    return BlankEntryOfExtension(extension.View());
}

bool KelmoAPI::CreateBlankOfficeFile(const String& path)
{
    // The dot is looked for in the last component only, so a dot in a folder name is not taken for
    // an extension: "/a.b/Plan" has none, and "/a.b/Plan.v2.xlsx" gives "xlsx".
    const std::u16string_view name = LastComponent(path.View());
    const size_t dot = name.rfind(u'.');
    Ref<SpreadSheetObject> entry
        = sheetForExt(*String::Create(dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1)));
    entry->filename = path.Copy();
    // No document means the extension is not supported; leaving here means that no save is tried
    // at the path.
    if (!entry->workbook)
        return false;
    const bool saved = entry->save();
    entry->workbook = nullptr;
    return saved;
}

RefPtr<String> KelmoAPI::extensionForUTI(const String& typeIdentifier)
{
    // Works on a copy and lowers only A to Z, so the result does not depend on the locale:
    // "Com.Microsoft.Word.DOC" matches the doc row.
    std::u16string lower(typeIdentifier.View());
    for (char16_t& unit : lower)
        if (unit >= u'A' && unit <= u'Z')
            unit = char16_t(unit - u'A' + u'a');
    for (const auto& [identifier, extension] : kBlankTypes)
        if (lower == identifier)
            return String::Create(extension);
    return nullptr;
}

RefPtr<MutableData> KelmoAPI::CreateBlankOfficeFileFromUTI(const String& typeIdentifier)
{
    RefPtr<String> extension = extensionForUTI(typeIdentifier);
    Ref<SpreadSheetObject> entry = sheetForExt(extension ? *extension : *String::Create(u""));
    // The empty data must be in place before save, which fills it. If there is no document or the
    // save fails, the reference is cleared, so the caller gets null and never an empty or
    // half-written buffer.
    entry->dataRef = MutableData::Create();
    entry->dataType = typeIdentifier.Copy();
    if (!entry->workbook || !entry->save())
        entry->dataRef = nullptr;
    entry->workbook = nullptr;
    return entry->dataRef;
}

// ---- The paired watch ----

Object& KelmoAPI::classObject()
{
    // One object for the life of the process, so observers can compare a notification's sender by
    // address.
    static KelmoAPIClass* object = adoptRef(new KelmoAPIClass()).leakRef();
    return *object;
}

bool KelmoAPI::handleKelmoWearableRequestWithDictionary(
    const Dictionary* request, const std::function<void(Dictionary*)>&)
{
    if (!request || !request->Find(WatchChannel::kRequestKey))
        return false;
    const Object* salt = request->Find(WatchChannel::kSaltKey);
    std::optional<int64_t> number = salt ? MessageNumber(salt) : std::nullopt;
    // Only the last number is remembered: 7, 7, 8, 7 passes on the first 7, the 8 and the final 7.
    // The comparison is by value, so 7, 7.0 and the text "7" count as the same. The memory starts
    // at 0, so a request numbered 0 is held back until another number has gone through.
    if (!number || *number == s_lastMessageNumber)
        return false;
    // Recorded before posting, so the same request arriving again while observers handle this one
    // is already refused.
    s_lastMessageNumber = *number;
    Ref<Dictionary> information = Dictionary::Create(request->Count());
    for (const auto& [key, value] : request->Entries())
        information->Set(key, value);
    NotificationCenter::Default().Post(
        *String::Create(WatchChannel::kRequestNotice), &classObject(), information.get());
    return true;
}

void KelmoAPI::resetWatchStateForTesting()
{
    s_lastMessageNumber = 0;
}

} // namespace kelmo
