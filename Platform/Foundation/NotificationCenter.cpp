/*
 * Keeps registrations in one vector under a mutex and delivers posts from a snapshot taken under
 * that lock. Removal clears a registration's live flag and, while any post is running, parks the
 * object in m_retired instead of freeing it, because snapshots hold raw pointers. The last post to
 * finish empties that list.
 */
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
    // Built before the lock is taken, so the lock covers only the append.
    auto registration = std::make_unique<Registration>();
    registration->observer = observer;
    registration->anyName = name == nullptr;
    if (name) {
        registration->name = name->Str();
        registration->nameHash = std::hash<std::u16string_view>()(name->View());
    }
    registration->sender = sender;
    registration->handler = std::move(handler);
    std::lock_guard<std::mutex> guard(m_lock);
    m_registrations.push_back(std::move(registration));
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    RemoveObserver(observer, nullptr, nullptr);
}

// Given a name, this leaves the observer's any-name registrations in place; they go only when name
// is null.
void NotificationCenter::RemoveObserver(const void* observer, const String* name, const Object* sender)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_registrations, [&](std::unique_ptr<Registration>& r) {
        bool match = r->observer == observer && (!name || (!r->anyName && r->name == name->View()))
            && (!sender || r->sender == sender);
        if (!match)
            return false;
        // Cleared before the move below, which leaves r null.
        r->live = false;
        if (m_postsUnderWay)
            m_retired.push_back(std::move(r));
        return true;
    });
}

void NotificationCenter::Post(const Notification& notification)
{
    // The handlers run outside the lock, so one may post, register or
    // remove. A registration removed meanwhile is skipped through its live
    // flag, and stays allocated until no post is under way.
    std::u16string_view name = notification.Name().View();
    size_t nameHash = std::hash<std::u16string_view>()(name);
    std::vector<Registration*> matching;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Counted in the same locked section as the snapshot, so no removal can free a
        // registration between the two.
        ++m_postsUnderWay;
        matching.reserve(m_registrations.size());
        for (const auto& r : m_registrations) {
            // The hash rejects most other names cheaply; the string comparison settles equal
            // hashes.
            if (!r->anyName && (r->nameHash != nameHash || r->name != name))
                continue;
            if (r->sender && r->sender != notification.Sender())
                continue;
            matching.push_back(r.get());
        }
    }
    // Runs in a destructor so that the count also drops when a handler throws. With a post nested
    // in a handler the count goes from 2 to 1 and frees nothing; the outer post brings it to 0.
    struct PostEnd {
        NotificationCenter& center;
        ~PostEnd()
        {
            std::lock_guard<std::mutex> guard(center.m_lock);
            if (--center.m_postsUnderWay == 0)
                center.m_retired.clear();
        }
    } end { *this };
    // Registrations added by a handler are not in this snapshot and first hear the next post.
    for (Registration* r : matching) {
        if (r->live)
            r->handler(notification);
    }
}

void NotificationCenter::Post(const String& name, Object* sender, Dictionary* userInfo)
{
    Ref<Notification> notification = Notification::Create(name.Copy(), sender, userInfo);
    Post(*notification);
}

// Retired registrations are not counted, even while a post still holds them.
size_t NotificationCenter::ObserverCount(const void* observer) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<size_t>(std::count_if(m_registrations.begin(), m_registrations.end(),
        [&](const std::unique_ptr<Registration>& r) { return r->observer == observer; }));
}

} // namespace kelmo
