#pragma once

// What the app adds to every reflectable object: notification shortcuts
// over the default notification centre, calls by operation name, and
// deferred calls on the main run loop.

#include "App/Classes/Animations/Jub/PropertyRegistry.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"

#include <string>

namespace kelmo {

// Registers observer for action (an operation of its class, called with the
// notification as its one argument). An observer without that operation is
// reported; the registration is made all the same, and then does nothing.
void safeAddObserver(NotificationCenter& center, Reflectable& observer, const std::string& action, const String* name,
    const Object* sender);

// Notifications of name from any sender reach the receiver's action. The
// sender of the second form is not used (any sender still reaches it).
void addObserverAction(Reflectable& receiver, const std::string& action, const String* name);
void addObserverAction(Reflectable& receiver, const std::string& action, const String* name, const Object* sender);
void removeObserverForNotificationName(Reflectable& receiver, const String* name);
void removeObserverForNotificationName(Reflectable& receiver, const String* name, const Object* sender);
void removeObserverForAllNotifications(Reflectable& receiver);
// The receiver is not made the sender.
void postNotificationName(const String& name, Object* sender = nullptr, Dictionary* userInfo = nullptr);

// Runs the operation and answers its result when the receiver has it; null
// otherwise.
RefPtr<Object> performSelectorSafe(Reflectable& receiver, const std::string& action, Object* argument = nullptr);
// Runs the operation on the receiver from the main run loop after a delay of
// 0, that is after the current event; the loop holds the receiver until
// then.
void performSelectorLater(Reflectable& receiver, const std::string& action, Object* argument = nullptr);
// The same on a given loop.
void performSelectorLater(RunLoop& loop, Reflectable& receiver, const std::string& action, Object* argument);

} // namespace kelmo
