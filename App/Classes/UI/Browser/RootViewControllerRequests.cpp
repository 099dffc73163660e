// Requests from other apps of the container: the bus's callback hands each
// one, in arrival order, to the main loop; the browser opens what it asks
// for with the save-back information and sends the immediate replies.

#include "RootViewController.h"

#include "App/Classes/UI/EditorBase/ContainerSaveBackChannel.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Container/ObjectJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Null.h"
#include "Platform/UI/UIApplication.h"

#include <atomic>
#include <memory>

namespace kelmo {

namespace {

// Main thread only: the container and browser the requests go to.
struct RequestRoute {
    SecureContainer* container = nullptr;
    RefPtr<RootViewController> browser;
    std::unique_ptr<ContainerSaveBackChannel> channel;
    uint64_t handled = 0;
};

RequestRoute& Route()
{
    static RequestRoute route;
    return route;
}

constexpr const char* kOwnVersion = "1.0.0.0";

// The identifier of a role in the container's configuration (empty when it
// names none, so no request matches it).
std::string ServiceIdentifier(const SecureContainer& container, const char* role)
{
    const ContainerService* service = container.policy().current()->service(role);
    return service ? service->identifier : std::string();
}

void Reply(const std::string& application, const std::string& service, int64_t code, const std::string& requestId)
{
    SecureContainer* container = Route().container;
    if (!container)
        return;
    JSONValue parameters;
    if (code)
        parameters
            = JSONValue::Object({ { "domain", JSONValue::String(service) }, { "code", JSONValue::Integer(code) } });
    // The reply's own success is not looked at: a requester that left gets none.
    container->bus().replyToRequest(application, parameters, false, {}, requestId);
}

// A regular file under /Inbox/ reached through no link: only there does
// the container put what other apps hand over, so a request cannot name
// the user's own documents to read them back or have them removed.
bool IsInboxFile(const SecureContainer& container, const std::string& path)
{
    static constexpr std::string_view kInbox = "/Inbox/";
    if (path.size() <= kInbox.size() || path.compare(0, kInbox.size(), kInbox) != 0)
        return false;
    std::optional<ContainerFileStatus> status = container.fileSystem().status(path);
    return status && !status->isFolder;
}

} // namespace

void RootViewController::initialiseVeskOnceOnly(SecureContainer& container, RootViewController& browser)
{
    RequestRoute& route = Route();
    route.browser = &browser;
    if (route.container == &container)
        return;
    route.container = &container;
    route.channel = std::make_unique<ContainerSaveBackChannel>(container);
    RunLoop* loop = &UIApplication::runLoop();
    // On the bus's thread: nothing but the hand-over to the main loop, whose
    // posts run in the order they were made.
    container.bus().setRequestHandler([loop](const ContainerRequest& request) {
        loop->PostFromAnyThread([request] {
            RequestRoute& route = Route();
            if (!route.browser || !route.container)
                return;
            Ref<RootViewController> browser = *route.browser;
            ++route.handled;
            browser->processRequestForApplication(request.application, request.service, request.version, request.method,
                request.parameters, request.attachments, request.requestId);
        });
    });
}

void RootViewController::finishVesk(SecureContainer& container)
{
    RequestRoute& route = Route();
    if (route.container != &container)
        return;
    container.bus().setRequestHandler(nullptr);
    route.container = nullptr;
    route.browser = nullptr;
    route.channel.reset();
}

EditorSaveBackChannel* RootViewController::containerSaveBackChannel()
{
    return Route().channel.get();
}

uint64_t RootViewController::requestsHandled()
{
    return Route().handled;
}

bool RootViewController::canOpenDocumentPathForEditing(const std::string& path) const
{
    SecureContainer* container = Route().container;
    if (!container || !IsInboxFile(*container, path))
        return false;
    RefPtr<String> text = String::CreateFromUTF8(path);
    return text && CanOpenDocumentTypeForEditing(text.get());
}

void RootViewController::processRequestForApplication(const std::string& application, const std::string& service,
    const std::string& version, const std::string& method, const JSONValue& parameters,
    const std::vector<std::string>& attachments, const std::string& requestId)
{
    SecureContainer* container = Route().container;
    if (!container || service.empty())
        return;
    Ref<SaveBackInfo> saveBack = SaveBackInfo::infoWithUTI(String::CreateFromUTF8Lossy(application).get());
    const std::string own = ServiceIdentifier(*container, "edit");
    const std::string editFile = ServiceIdentifier(*container, "editFile");
    const std::string transferFile = ServiceIdentifier(*container, "transferFile");

    if (service == own) {
        if (version != kOwnVersion)
            return;
        RefPtr<String> path;
        if (method == "edit") {
            if (attachments.size() == 1 && IsInboxFile(*container, attachments[0]))
                path = String::CreateFromUTF8(attachments[0]);
        } else if (method == "new" && parameters.isString()) {
            // Only the last component names the file, always directly in
            // the Documents folder.
            const std::string& asked = parameters.string();
            RefPtr<String> name = String::CreateFromUTF8(asked.substr(asked.rfind('/') + 1));
            const OfficeFileManager& files = OfficeFileManager::defaultManager();
            Ref<String> documents = files.GetDocumentsFolder();
            if (name && !name->IsEmpty() && name->View() != u"." && name->View() != u".." && nameIsValid(*name)) {
                // A document of that name is never replaced by a blank one:
                // the new file takes a free name beside it.
                RefPtr<Array> names = files.contentsOfDirectoryAtPath(*documents);
                RefPtr<String> unique = GetUniqueString(names.get(), *name);
                Ref<String> candidate = String::Create(
                    std::u16string(documents->View()) + u"/" + std::u16string(unique ? unique->View() : u""));
                if (unique && !files.fileExistsAtPath(*candidate) && CreateBlankOfficeFile(*candidate))
                    path = candidate.get();
            }
        }
        saveBack->type = 1;
        saveBack->metadata = String::CreateFromUTF8Lossy(requestId);
        editFileAtPath(path.get(), *saveBack);
        return;
    }
    // The one attachment, when it can be edited, opened with the save-back
    // of the kind and the request's parameters, and answered with success;
    // else code 1.
    auto openAttachment = [&](int32_t type) {
        if (!canOpenDocumentPathForEditing(attachments[0]))
            return Reply(application, service, 1, requestId);
        RefPtr<Object> metadata = ObjectJSON::Parse(parameters.Serialize());
        saveBack->type = type;
        saveBack->metadata = metadata ? metadata : RefPtr<Object>(Null::Get());
        editFileAtPath(String::CreateFromUTF8(attachments[0]).get(), *saveBack);
        Reply(application, service, 0, requestId);
    };
    if (service == editFile) {
        if (method != "editFile")
            return;
        if (attachments.size() != 1)
            return Reply(application, service, 2, requestId);
        return openAttachment(2);
    }
    if (service == transferFile) {
        if (version != kOwnVersion)
            return;
        if (method != "transferFile")
            return Reply(application, service, 2, requestId);
        if (attachments.size() != 1)
            return Reply(application, service, 0, requestId);
        return openAttachment(3);
    }
}

void RootViewController::editFileAtPath(const String* path, SaveBackInfo& saveBack)
{
    if (!path)
        return;
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->filename = path->Copy();
    entry->saveBack = &saveBack;
    const std::u16string_view whole = path->View();
    entry->name = String::Create(whole.substr(whole.rfind(u'/') + 1));
    // Opened where it lies: not copied into Documents nor listed.
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (delegate && delegate->masterViewController())
        delegate->masterViewController()->editSheet(*entry);
    else
        editSheet(*entry);
}

} // namespace kelmo
