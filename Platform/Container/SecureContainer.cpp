/*
 * Assembles the container's parts around one root folder and routes requests between them. Open()
 * finds the root and makes sure that the policy file is there; startBus() then connects the bus to
 * the outbox, the authorisation object and the watch handler. Bus callbacks hold references to
 * members, so the destructor stops the bus first. The watch handler lives in a separately shared,
 * mutex-guarded entry, because tasks already posted to the loop can outlive the container. The
 * remaining methods consult the current policy or pass files to the outbox or to an app's drop
 * folder.
 */
#include "SecureContainer.h"

#include "ContainerLog.h"
#include "WatchChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

// Returns null on failure, with the reason in *error. The caller owns the result, and loop must
// outlive it, as the container keeps a reference.
std::unique_ptr<SecureContainer> SecureContainer::Open(
    const std::string& option, RunLoop& loop, ContainerError* error, std::string* notice)
{
    std::string path = ContainerRoot::Resolve(option, ContainerRoot::ProcessEnvironment(), notice);
    if (path.empty()) {
        Fail(error, ContainerErrorCode::NotFound, "no container root: give --container DIR or set HOME");
        return nullptr;
    }
    std::unique_ptr<ContainerRoot> root = ContainerRoot::Open(path, error);
    if (!root)
        return nullptr;
    std::unique_ptr<SecureContainer> container(new SecureContainer(std::move(root), loop));
    // On failure here the container is destroyed again, so its destructor also runs for a bus that
    // was never started.
    if (!container->m_policy.ensureFile(error))
        return nullptr;
    return container;
}

// The other members are built from *m_root. Members are initialised in the order the class
// declares them, not in the order of this list, so m_root has to be declared ahead of those that
// use it.
SecureContainer::SecureContainer(std::unique_ptr<ContainerRoot> root, RunLoop& loop)
    : m_root(std::move(root)),
      m_loop(loop),
      m_policy(m_root->fileSystem()),
      m_inbox(m_root->fileSystem()),
      m_outbox(m_root->fileSystem()),
      m_authorisation(loop, m_policy),
      m_bus(*m_root, m_policy, kAppIdentifier)
{
}

// Stopping comes first because the bus callbacks refer to m_outbox, m_policy and m_authorisation.
// Clearing the handler then keeps a loop task that still gets hold of the entry from picking it
// up.
SecureContainer::~SecureContainer()
{
    m_bus.stop();
    std::lock_guard<std::mutex> lock(m_watchEntry->mutex);
    m_watchEntry->handler = nullptr;
}

// May be called before or after startBus(), since the handler is looked up for each request. An
// empty function turns delivery off.
void SecureContainer::setWatchRequestHandler(std::function<void(Ref<Dictionary>)> handler)
{
    std::lock_guard<std::mutex> lock(m_watchEntry->mutex);
    m_watchEntry->handler = std::move(handler);
}

// The two app names are read once, here, so a later policy change does not move the providers. The
// services are looked up again for each request.
bool SecureContainer::startBus(ContainerError* error)
{
    std::shared_ptr<const ContainerSettings> settings = m_policy.current();
    const ContainerOutbox& outbox = m_outbox;
    const ContainerPolicy& policy = m_policy;
    // The stand-in mail app answers "sendEmail" by writing the message.
    m_bus.setLocalProvider(
        settings->secureMailApp, [&outbox, &policy](const ContainerRequest& request, const std::string&) {
            const ContainerService* mail = policy.current()->service("sendEmail");
            // Code 2 answers a request that does not fit: no such service, another service or
            // method, or not exactly one attachment. Code 1 means that it fitted but the outbox
            // failed, and an empty value means success.
            if (!mail || request.service != mail->identifier || request.method != "sendEmail"
                || request.attachments.size() != 1)
                return *JSONValue::Parse(
                    "{\"domain\":\"" + (mail ? mail->identifier : std::string()) + "\",\"code\":2}");
            ContainerError failure;
            if (!outbox.sendFile(request.attachments[0], &failure)) {
                ContainerLog("secure mail: " + failure.message);
                return *JSONValue::Parse("{\"domain\":\"" + mail->identifier + "\",\"code\":1}");
            }
            return JSONValue();
        });
    // The stand-in print app answers "transferFile".
    m_bus.setLocalProvider(
        settings->securePrintApp, [&outbox, &policy](const ContainerRequest& request, const std::string&) {
            // Follows the same pattern as the mail provider, with the same codes, but also hands
            // the outbox the requesting application.
            const ContainerService* transfer = policy.current()->service("transferFile");
            if (!transfer || request.service != transfer->identifier || request.method != "transferFile"
                || request.attachments.size() != 1)
                return *JSONValue::Parse(
                    "{\"domain\":\"" + (transfer ? transfer->identifier : std::string()) + "\",\"code\":2}");
            ContainerError failure;
            if (!outbox.printFile(request.attachments[0], request.application, &failure)) {
                ContainerLog("secure print: " + failure.message);
                return *JSONValue::Parse("{\"domain\":\"" + transfer->identifier + "\",\"code\":1}");
            }
            return JSONValue();
        });
    ContainerAuthorisation& authorisation = m_authorisation;
    m_bus.setAuthorisationHandler([&authorisation](int64_t type, int64_t code) { authorisation.deliver(type, code); });
    // The frame is parsed again on the loop: the objects stay on its thread.
    std::weak_ptr<WatchEntry> watch = m_watchEntry;
    RunLoop& loop = m_loop;
    // Captures the entry weakly and not the container itself, so a task that runs after the
    // container is gone finds nothing to lock and returns.
    m_bus.setWatchRequestHandler([watch, &loop](const std::string& frame) {
        loop.PostFromAnyThread([watch, frame] {
            std::shared_ptr<WatchEntry> entry = watch.lock();
            if (!entry)
                return;
            // The handler is copied under the lock and called after its release. Called under the
            // lock, a handler that sets a new handler would block on the same mutex.
            std::function<void(Ref<Dictionary>)> handler;
            {
                std::lock_guard<std::mutex> lock(entry->mutex);
                handler = entry->handler;
            }
            RefPtr<Dictionary> request = WatchChannel::ParseRequestFrame(frame);
            if (handler && request)
                handler(*request);
        });
    });
    // Started last, when the providers and handlers are in place for the first request.
    return m_bus.start(error);
}

// An app the settings do not know gives false, just like one outside the container.
bool SecureContainer::maySendToApp(const std::string& app) const
{
    std::shared_ptr<const ContainerSettings> settings = m_policy.current();
    const ContainerApp* entry = settings->app(app);
    return entry && entry->insideContainer;
}

// The file is sent during this call and only the result is posted. The posted task holds the
// callback and a bool, nothing of the container, and an empty completion is allowed.
void SecureContainer::sendToSecureMail(const std::string& path, std::function<void(bool)> completion)
{
    ContainerError error;
    bool sent = m_outbox.sendFile(path, &error).has_value();
    if (!sent)
        ContainerLog("secure mail: " + error.message);
    if (completion)
        m_loop.PostFromAnyThread([completion, sent] { completion(sent); });
}

std::vector<ContainerApp> SecureContainer::openInApps(const std::string& extension) const
{
    std::string lower = extension;
    // Lowers ASCII letters only, whatever the locale: 'P' (80) becomes 'p' (112). The settings'
    // own extensions are compared as they stand, so an upper-case entry there would not match.
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    std::vector<ContainerApp> apps;
    for (const ContainerApp& app : m_policy.current()->apps) {
        if (std::find(app.extensions.begin(), app.extensions.end(), lower) != app.extensions.end())
            apps.push_back(app);
    }
    return apps;
}

// Copies one file out of the container and returns the path written. The app and the policy are
// checked before anything is read, and the file is read before the folder is made, so a refusal or
// a failed read leaves no trace outside.
std::optional<std::string> SecureContainer::sendToOutsideApp(
    const std::string& app, const std::string& path, ContainerError* error) const
{
    std::shared_ptr<const ContainerSettings> settings = m_policy.current();
    const ContainerApp* entry = settings->app(app);
    if (!entry || entry->insideContainer || entry->dropFolder.empty() || entry->dropFolder[0] != '/') {
        Fail(error, ContainerErrorCode::NotFound, "'" + app + "' is no app outside the container with a drop folder");
        return std::nullopt;
    }
    if (settings->copyPasteOn == 1) {
        Fail(error, ContainerErrorCode::Refused, "data-leakage protection is on: nothing goes to '" + app + "'");
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = fileSystem().readFile(path, error);
    if (!bytes)
        return std::nullopt;
    // The drop folder is made private; one that is a link is refused.
    bool made = ::mkdir(entry->dropFolder.c_str(), S_IRWXU) == 0;
    // An existing folder is fine and is used as it is. mkdir makes only the last level, so a
    // missing parent folder ends here as an IO error.
    if (!made && errno != EEXIST) {
        Fail(error, ContainerErrorCode::IO, "'" + entry->dropFolder + "': " + std::strerror(errno), errno);
        return std::nullopt;
    }
    int folder = ::open(entry->dropFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        Fail(error, ContainerErrorCode::IO, "'" + entry->dropFolder + "': " + std::strerror(errno), errno);
        return std::nullopt;
    }
    // The umask may have taken bits from the mode given to mkdir, so it is set again, on the open
    // descriptor. A folder that was already there keeps its mode.
    if (made)
        ::fchmod(folder, S_IRWXU);
    ContainerFileSystem drop(folder);
    // Keeps the last path component: "/a/b.pdf" gives "b.pdf". Without a slash, rfind returns
    // npos, and adding 1 wraps to 0, which keeps the whole path.
    std::string name = path.substr(path.rfind('/') + 1);
    if (!drop.writeFile("/" + name, *bytes, error))
        return std::nullopt;
    return entry->dropFolder + "/" + name;
}

} // namespace kelmo
