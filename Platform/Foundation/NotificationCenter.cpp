#include "NotificationCenter.h"

#include <algorithm>

namespace kelmo {

NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter* const s_center = new NotificationCenter();
    return *s_center;
}

void NotificationCenter::AddObserver(const void* observer, const String* name, const Object* sender, Handler handler)
{
    if (!handler)
        return;
    auto registration = std::make_shared<Registration>(Registration { observer, name == nullptr,
        name ? name->Str() : std::u16string(), sender, std::move(handler), std::make_shared<bool>(true) });
    std::lock_guard<std::mutex> guard(m_lock);
    m_registrations.push_back(std::move(registration));
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    RemoveObserver(observer, nullptr, nullptr);
}

void NotificationCenter::RemoveObserver(const void* observer, const String* name, const Object* sender)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& r) {
        bool match = r->observer == observer && (!name || (!r->anyName && r->name == name->View()))
            && (!sender || r->sender == sender);
        if (match)
            *r->live = false;
        return match;
    });
}

void NotificationCenter::Post(const Notification& notification)
{
    // The handlers run outside the lock on a snapshot, so one may change
    // the registrations; a removed one is skipped through its live flag.
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& r : m_registrations) {
            if (!r->anyName && r->name != notification.Name().View())
                continue;
            if (r->sender && r->sender != notification.Sender())
                continue;
            matching.push_back(r);
        }
    }
    for (const auto& r : matching) {
        if (*r->live)
            r->handler(notification);
    }
}

void NotificationCenter::Post(const String& name, Object* sender, Dictionary* userInfo)
{
    Ref<Notification> notification = Notification::Create(name.Copy(), sender, userInfo);
    Post(*notification);
}

size_t NotificationCenter::ObserverCount(const void* observer) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<size_t>(std::count_if(m_registrations.begin(), m_registrations.end(),
        [&](const std::shared_ptr<Registration>& r) { return r->observer == observer; }));
}

} // namespace kelmo
