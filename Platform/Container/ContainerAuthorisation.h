#pragma once

// The stand-in for the container's authorisation of the user. authorise()
// answers later, never inside the call: each event (type, code) reaches the
// delegate on the run loop's thread at its next pass. By default every
// authorise() is answered (0, 0), the Unix user being the user; the
// configuration may script the events ("authorisations": [[TYPE, CODE],
// ...]), one per authorise() in order and (0, 0) once the script is spent.
// deliver() sends one event from anywhere (kelmo container config auth, an
// idle lock-out), types and codes as given, unknown ones included.

#include "ContainerPolicy.h"

#include "Platform/Foundation/RunLoop.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace kelmo {

class ContainerAuthorisation {
public:
    using Delegate = std::function<void(int64_t type, int64_t code)>;

    // The loop and the policy outlive this object.
    ContainerAuthorisation(RunLoop& loop, const ContainerPolicy& policy);
    ~ContainerAuthorisation();

    // The delegate events go to (the one set when the event runs).
    void setDelegate(Delegate delegate);
    // Asks for the next scripted (or the default) event.
    void authorise();
    // Sends one event, from any thread.
    void deliver(int64_t type, int64_t code);
    // Called once at exit; a second call logs a warning and does nothing.
    void finish();
    bool isFinished() const noexcept { return m_finished; }
    size_t authoriseCount() const noexcept { return m_asked; }

private:
    struct Shared {
        std::mutex mutex;
        Delegate delegate;
        bool alive = true;
    };
    RunLoop& m_loop;
    const ContainerPolicy& m_policy;
    std::shared_ptr<Shared> m_shared;
    size_t m_asked = 0;
    std::atomic<bool> m_finished { false };
};

} // namespace kelmo
