#include "ContainerAuthorisation.h"

#include "ContainerLog.h"

namespace kelmo {

ContainerAuthorisation::ContainerAuthorisation(RunLoop& loop, const ContainerPolicy& policy)
    : m_loop(loop),
      m_policy(policy),
      m_shared(std::make_shared<Shared>())
{
}

ContainerAuthorisation::~ContainerAuthorisation()
{
    // Events still queued on the loop find no one to deliver to.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->alive = false;
    m_shared->delegate = nullptr;
}

void ContainerAuthorisation::setDelegate(Delegate delegate)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->delegate = std::move(delegate);
}

void ContainerAuthorisation::authorise()
{
    std::shared_ptr<const ContainerSettings> settings = m_policy.current();
    size_t index = m_asked++;
    if (index < settings->authorisations.size()) {
        auto [type, code] = settings->authorisations[index];
        deliver(type, code);
    } else {
        deliver(0, 0);
    }
}

void ContainerAuthorisation::deliver(int64_t type, int64_t code)
{
    std::weak_ptr<Shared> shared = m_shared;
    m_loop.PostFromAnyThread([shared, type, code] {
        std::shared_ptr<Shared> alive = shared.lock();
        if (!alive)
            return;
        Delegate delegate;
        {
            std::lock_guard<std::mutex> lock(alive->mutex);
            if (!alive->alive)
                return;
            delegate = alive->delegate;
        }
        if (delegate)
            delegate(type, code);
    });
}

void ContainerAuthorisation::finish()
{
    if (m_finished.exchange(true)) {
        ContainerLog("finish called a second time: ignored");
        return;
    }
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->delegate = nullptr;
}

} // namespace kelmo
