#pragma once

// The app's delegate over the secure container: locked from its making
// until the container authorises the user, the open-in requests handed to
// it (queued while locked and replayed once after the authorisation),
// and files received taken into the Documents folder. The screens it
// shows (the browser, the editors) come with their rooms.

#include "AuthorisationGate.h"
#include "OpenURLQueue.h"

#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/RunLoop.h"

#include <functional>
#include <optional>
#include <string>

namespace kelmo {

class SpreadSheetAppDelegate {
public:
    // The container and the loop outlive the delegate.
    SpreadSheetAppDelegate(SecureContainer& container, RunLoop& loop);
    ~SpreadSheetAppDelegate();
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

    // Where the last received file went (its container path), for the
    // browser and for tests.
    const std::optional<std::string>& lastReceivedFile() const { return m_lastReceived; }

private:
    void onAuthorised();
    // Runs a decided request after a zero delay.
    void perform(const OpenURLRequest& request, OpenURLQueue::Action action);
    std::optional<std::string> createSheetFromOpenURL(const OpenURLRequest& request);
    void showAlert(const char16_t* titleKey, const char16_t* messageKey);
    bool feature102() const;

    SecureContainer& m_container;
    RunLoop& m_loop;
    OpenURLQueue m_queue;
    AuthorisationGate m_gate;
    std::optional<std::string> m_lastReceived;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelmo
