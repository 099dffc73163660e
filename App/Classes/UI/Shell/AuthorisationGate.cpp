/*
 * Keeps the authorised flag in step with the container's events and reports each setting of it
 * through the handlers. start() installs a delegate that feeds handleEvent, which sets the flag on
 * type 0 with code 0 and clears it on type 1, after NotAuthorisedReaction has decided whether
 * another request is queued.
 */
#include "AuthorisationGate.h"

namespace kelmo {

AuthorisationGate::AuthorisationGate(RunLoop& loop, ContainerAuthorisation& authorisation, Handlers handlers)
    : m_loop(loop),
      m_authorisation(authorisation),
      m_handlers(std::move(handlers))
{
}

AuthorisationGate::~AuthorisationGate()
{
    *m_alive = false;
    m_authorisation.setDelegate(nullptr);
}

void AuthorisationGate::start()
{
    // Held weakly, so a delegate call that comes after the gate's destruction finds no live flag
    // and stops before using this.
    std::weak_ptr<bool> alive = m_alive;
    m_authorisation.setDelegate([this, alive](int64_t type, int64_t code) {
        if (auto live = alive.lock(); live && *live)
            handleEvent(type, code);
    });
    m_authorisation.authorise();
}

AuthorisationGate::Reaction AuthorisationGate::NotAuthorisedReaction(int64_t code)
{
    switch (code) {
    case -101:
    case -102:
    case -103:
        return Reaction::kAskAgain;
    case -100:
    case -104:
    case -300:
    case -301:
    case -302:
    case -303:
    case -304:
        return Reaction::kLocked;
    default:
        return Reaction::kUnhandled;
    }
}

void AuthorisationGate::setAuthorised(bool flag)
{
    m_authorised = flag;
    if (m_handlers.setAuthorised)
        m_handlers.setAuthorised(flag);
}

AuthorisationGate::Reaction AuthorisationGate::handleEvent(int64_t type, int64_t code)
{
    if (type == 0) {
        if (code != 0)
            return Reaction::kIgnored;
        setAuthorised(true);
        if (m_handlers.onAuthorised)
            m_handlers.onAuthorised();
        return Reaction::kAuthorised;
    }
    if (type != 1)
        return Reaction::kIgnored;
    Reaction reaction = NotAuthorisedReaction(code);
    if (reaction == Reaction::kAskAgain && !*m_askPending) {
        *m_askPending = true;
        std::shared_ptr<bool> pending = m_askPending;
        std::weak_ptr<bool> alive = m_alive;
        ContainerAuthorisation* authorisation = &m_authorisation;
        // The pending flag is cleared before authorise(), so a refusal delivered during that call
        // can queue the next request.
        m_loop.Perform([pending, alive, authorisation] {
            *pending = false;
            if (auto live = alive.lock(); live && *live)
                authorisation->authorise();
        });
    } else if (reaction == Reaction::kUnhandled && m_handlers.internalError) {
        m_handlers.internalError("Unhandled authorisation event");
    }
    // Reached for every type 1 event, so even a code outside the table, such as -999, leaves the
    // app locked.
    setAuthorised(false);
    return reaction;
}

} // namespace kelmo
