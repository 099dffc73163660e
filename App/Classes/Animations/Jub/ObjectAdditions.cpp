/*
 * Calls operations by name on reflectable objects: at once, when a notification arrives, or from a
 * run loop. Each route asks the class whether it has the operation, builds an Invocation, sets
 * target and argument, and invokes it. For the delayed routes this happens at delivery, not at
 * registration. Observers are referred to by bare pointer, while a deferred call's argument is
 * held until it runs.
 */
#include "App/Classes/Animations/Jub/ObjectAdditions.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"

namespace kelmo {

void safeAddObserver(NotificationCenter& center, Reflectable& observer, const std::string& action, const String* name,
    const Object* sender)
{
    if (!observer.GetClass().respondsToSelector(action))
        BasicAssertFailed("[observer respondsToSelector:action]", __FILE_NAME__, __LINE__, "safeAddObserver");
    // The observer is not retained (as the centre never does): it removes
    // its registrations before it goes away.
    Reflectable* target = &observer;
    // The action name is captured by copy because the caller's string may be gone when a
    // notification arrives; the target is captured as a bare pointer.
    center.AddObserver(&observer, name, sender, [target, action](const Notification& notification) {
        RefPtr<Invocation> call = target->GetClass().respondsToSelector(action)
            ? target->GetClass().invocationForSelector(action)
            : nullptr;
        if (!call)
            return;
        call->SetTarget(target);
        // The argument slot takes a mutable object, hence the cast; the operation receives the
        // notification itself.
        call->SetArgument(0, const_cast<Notification*>(&notification));
        call->Invoke();
    });
}

void addObserverAction(Reflectable& receiver, const std::string& action, const String* name)
{
    safeAddObserver(NotificationCenter::Default(), receiver, action, name, nullptr);
}

void addObserverAction(Reflectable& receiver, const std::string& action, const String* name, const Object*)
{
    addObserverAction(receiver, action, name);
}

void removeObserverForNotificationName(Reflectable& receiver, const String* name)
{
    NotificationCenter::Default().RemoveObserver(&receiver, name, nullptr);
}

void removeObserverForNotificationName(Reflectable& receiver, const String* name, const Object* sender)
{
    NotificationCenter::Default().RemoveObserver(&receiver, name, sender);
}

void removeObserverForAllNotifications(Reflectable& receiver)
{
    NotificationCenter::Default().RemoveObserver(&receiver);
}

void postNotificationName(const String& name, Object* sender, Dictionary* userInfo)
{
    NotificationCenter::Default().Post(name, sender, userInfo);
}

RefPtr<Object> performSelectorSafe(Reflectable& receiver, const std::string& action, Object* argument)
{
    if (!receiver.GetClass().respondsToSelector(action))
        return nullptr;
    RefPtr<Invocation> call = receiver.GetClass().invocationForSelector(action);
    call->SetTarget(&receiver);
    // A null argument leaves the slot unset here, whereas the deferred form sets it even when
    // null.
    if (argument)
        call->SetArgument(0, argument);
    return call->Invoke();
}

void performSelectorLater(Reflectable& receiver, const std::string& action, Object* argument)
{
    performSelectorLater(RunLoop::Main(), receiver, action, argument);
}

void performSelectorLater(RunLoop& loop, Reflectable& receiver, const std::string& action, Object* argument)
{
    // The caller may release the argument before the loop gets to the call, so the closure keeps
    // its own reference.
    RefPtr<Object> kept = argument;
    loop.PerformAfterDelay(receiver, action, 0, [action, kept](Object& target) {
        // The loop hands the receiver back as a plain Object; the downcast holds because the
        // receiver registered below was a Reflectable. The closure captures no pointer to it.
        Reflectable& self = static_cast<Reflectable&>(target);
        RefPtr<Invocation> call
            = self.GetClass().respondsToSelector(action) ? self.GetClass().invocationForSelector(action) : nullptr;
        if (!call)
            return;
        call->SetTarget(&self);
        call->SetArgument(0, kept);
        call->Invoke();
    });
}

} // namespace kelmo
