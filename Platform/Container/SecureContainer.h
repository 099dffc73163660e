#pragma once

// The container as the app sees it: one object per program (the Parts'
// shared instance) holding the root and its file system, the policy, the
// hand-over inbox, the authorisation stand-in, the bus to other apps and
// the stand-in mail and print apps' Outbox. The window is the UI layer's:
// the program makes it at the main screen's bounds and shows it through
// the X11 back end.

#include "ContainerAuthorisation.h"
#include "ContainerBus.h"
#include "ContainerInbox.h"
#include "ContainerOutbox.h"
#include "ContainerPolicy.h"
#include "ContainerRoot.h"

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelmo {

class SecureContainer {
public:
    // This program's identifier among the container's apps.
    static constexpr const char* kAppIdentifier = "org.kelmo.office";

    // Opens the root the option (--container DIR, may be empty) and the
    // environment resolve to, and writes the default container.json when
    // there is none. Null with a one-line reason when the root is refused.
    // Events and completions run on loop.
    static std::unique_ptr<SecureContainer> Open(
        const std::string& option, RunLoop& loop, ContainerError* error = nullptr, std::string* notice = nullptr);
    ~SecureContainer();

    const ContainerRoot& root() const { return *m_root; }
    const ContainerFileSystem& fileSystem() const { return m_root->fileSystem(); }
    const ContainerPolicy& policy() const { return m_policy; }
    const ContainerInbox& inbox() const { return m_inbox; }
    const ContainerOutbox& outbox() const { return m_outbox; }
    ContainerAuthorisation& authorisation() { return m_authorisation; }
    ContainerBus& bus() { return m_bus; }

    // Starts the bus: other apps' requests, open and auth frames.
    bool startBus(ContainerError* error = nullptr);
    // The paired watch's requests (WatchChannel::MakeRequest's dictionary)
    // on the loop, as they come over the bus; null stops them.
    void setWatchRequestHandler(std::function<void(Ref<Dictionary> request)> handler);

    // Whether the secure-documents service lets files go to app: an app of
    // the registry inside the container (the secure mail app among them).
    bool maySendToApp(const std::string& app) const;
    // Sends a container file to the secure mail app; completion(success)
    // runs on the loop afterwards, never inside the call.
    void sendToSecureMail(const std::string& path, std::function<void(bool)> completion);

    // The registry's apps that open files of extension (no dot, any case).
    std::vector<ContainerApp> openInApps(const std::string& extension) const;
    // Hands a container file to an app outside the container: its plain
    // bytes into the app's host drop folder (made 0700), unless
    // "copyPasteOn" is 1. The host path written.
    std::optional<std::string> sendToOutsideApp(
        const std::string& app, const std::string& path, ContainerError* error = nullptr) const;

private:
    SecureContainer(std::unique_ptr<ContainerRoot> root, RunLoop& loop);
    std::unique_ptr<ContainerRoot> m_root;
    RunLoop& m_loop;
    ContainerPolicy m_policy;
    ContainerInbox m_inbox;
    ContainerOutbox m_outbox;
    ContainerAuthorisation m_authorisation;
    ContainerBus m_bus;
    // Shared with requests queued on the loop, which find it cleared once
    // the container is gone.
    struct WatchEntry {
        std::mutex mutex;
        std::function<void(Ref<Dictionary>)> handler;
    };
    std::shared_ptr<WatchEntry> m_watchEntry = std::make_shared<WatchEntry>();
};

} // namespace kelmo
