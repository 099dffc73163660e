#pragma once

// The app delegate's half of the container's authorisation: events of
// type 0 and 1 turned into the authorised and not-authorised reactions,
// and the codes that ask for authorisation again. The new request is made
// after the event's handler has returned (a zero-delay perform on the
// loop), never inside it, and one request at most waits at a time: a
// container that refuses at once, every time, cannot recurse or flood the
// loop, and the app stays locked meanwhile.

#include "Platform/Container/ContainerAuthorisation.h"
#include "Platform/Foundation/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class AuthorisationGate {
public:
    struct Handlers {
        // The authorised flag changed (or was set again to the same value).
        std::function<void(bool authorised)> setAuthorised;
        // An event of type 0 and code 0, after the flag became YES.
        std::function<void()> onAuthorised;
        // A code the table does not know.
        std::function<void(const std::string& message)> internalError;
    };

    enum class Reaction { kIgnored, kAuthorised, kAskAgain, kLocked, kUnhandled };

    // The loop and the authorisation outlive the gate.
    AuthorisationGate(RunLoop& loop, ContainerAuthorisation& authorisation, Handlers handlers);
    ~AuthorisationGate();
    AuthorisationGate(const AuthorisationGate&) = delete;
    AuthorisationGate& operator=(const AuthorisationGate&) = delete;

    // Becomes the authorisation's receiver and asks it to authorise.
    void start();
    // One event; what it did.
    Reaction handleEvent(int64_t type, int64_t code);
    bool isAuthorised() const noexcept { return m_authorised; }
    // Not authorised, whatever came before.
    void lock() { setAuthorised(false); }
    bool askAgainPending() const noexcept { return *m_askPending; }

    // The reaction of the not-authorised table to a code.
    static Reaction NotAuthorisedReaction(int64_t code);

private:
    void setAuthorised(bool flag);
    RunLoop& m_loop;
    ContainerAuthorisation& m_authorisation;
    Handlers m_handlers;
    bool m_authorised = false;
    // Shared with the pending perform, which outlives nothing it reaches
    // once the gate is gone.
    std::shared_ptr<bool> m_askPending = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelmo
