#pragma once

// Notifications by name: observers register a handler for a name, from one
// sender or from any, and every post of that name calls the matching
// handlers at once, on the posting thread, in registration order. A handler
// registered twice is called twice. Senders are matched by identity and are
// not retained, as observers are not: an observer removes its registrations
// before it goes away. A handler may post, register or remove while it
// runs; a registration removed during a post is not called afterwards.

#include "Dictionary.h"
#include "Object.h"
#include "String.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class Notification final : public Object {
public:
    static Ref<Notification> Create(Ref<String> name, RefPtr<Object> sender, RefPtr<Dictionary> userInfo)
    {
        return adoptRef(new Notification(std::move(name), std::move(sender), std::move(userInfo)));
    }
    const String& Name() const noexcept { return *m_name; }
    // Borrowed; null when the poster gave none.
    Object* Sender() const noexcept { return m_sender.get(); }
    Dictionary* UserInfo() const noexcept { return m_userInfo.get(); }

private:
    Notification(Ref<String> name, RefPtr<Object> sender, RefPtr<Dictionary> userInfo)
        : m_name(std::move(name)),
          m_sender(std::move(sender)),
          m_userInfo(std::move(userInfo))
    {
    }
    Ref<String> m_name;
    RefPtr<Object> m_sender;
    RefPtr<Dictionary> m_userInfo;
};

class NotificationCenter final {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The program's centre.
    static NotificationCenter& Default();

    // Registers handler for notifications of name (every name when null)
    // posted by sender (any sender when null). The observer is an identity
    // used only for removal.
    void AddObserver(const void* observer, const String* name, const Object* sender, Handler handler);
    // Removes every registration of the observer.
    void RemoveObserver(const void* observer);
    // Removes the observer's registrations for name (every name when null)
    // and, when sender is given, only those made for that sender.
    void RemoveObserver(const void* observer, const String* name, const Object* sender);
    void Post(const Notification& notification);
    void Post(const String& name, Object* sender = nullptr, Dictionary* userInfo = nullptr);

    // How many registrations the observer holds.
    size_t ObserverCount(const void* observer) const;

private:
    struct Registration {
        const void* observer;
        bool anyName;
        std::u16string name;
        size_t nameHash;
        const Object* sender;
        Handler handler;
        std::atomic<bool> live { true };
    };
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Registration>> m_registrations;
    // Registrations removed while a post may still be calling them; freed
    // when the last post under way ends.
    std::vector<std::unique_ptr<Registration>> m_retired;
    int m_postsUnderWay = 0;
};

} // namespace kelmo
