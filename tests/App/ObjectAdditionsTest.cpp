/*
 * Exercises the free functions that register observers, post notifications and put off method
 * calls, all of which reach their target by a method name looked up in its class description. The
 * observer's named methods append what they receive to two vectors, and the tests compare those
 * vectors after each step. Posts are checked straight after the call, while deferred calls show up
 * only once the main run loop has been advanced. Names, registration order and turns of the loop
 * therefore decide what the vectors hold.
 */
#include "App/Classes/Animations/Jub/ObjectAdditions.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using kelmo::apptest::PrintedBy;
using kelmo::apptest::ReportedConditions;

namespace {

// An observer whose one operation records what reached it.
class NotedObserver final : public Reflectable {
public:
    static Ref<NotedObserver> Create() { return adoptRef(new NotedObserver()); }
    static const ClassDescription& Description()
    {
        // Built once on first use and not freed, so the reference handed out stays good for the
        // whole process.
        static ClassDescription* const s_class = [] {
            auto* c = new ClassDescription("NotedObserver", nullptr);
            c->AddMethod("noted:", 0, [](Reflectable& self, const std::vector<RefPtr<Object>>& arguments) {
                auto& observer = static_cast<NotedObserver&>(self);
                auto* n = arguments.empty() ? nullptr : DynamicCast<Notification>(arguments[0].get());
                // A null entry stands for a post without a sender, but also for a missing argument
                // or one that is no Notification.
                observer.senders.push_back(n ? n->Sender() : nullptr);
                return RefPtr<Object>();
            });
            c->AddMethod("later:", 0, [](Reflectable& self, const std::vector<RefPtr<Object>>& arguments) {
                auto& observer = static_cast<NotedObserver&>(self);
                auto* s = arguments.empty() ? nullptr : DynamicCast<String>(arguments[0].get());
                // The marker text tells a call that came without a String from no call at all.
                observer.later.push_back(s ? s->Str() : u"<null>");
                return RefPtr<Object>();
            });
            c->AddMethod("answer", 8,
                [](Reflectable&, const std::vector<RefPtr<Object>>&) { return RefPtr<Object>(String::Create(u"42")); });
            return c;
        }();
        return *s_class;
    }
    const ClassDescription& GetClass() const override { return Description(); }
    // Not owned; the tests compare these by address only.
    std::vector<Object*> senders;
    std::vector<std::u16string> later;
};

struct NoteSender : Object {
    static Ref<NoteSender> Create() { return adoptRef(new NoteSender()); }
};

} // namespace

TEST(AppNotifications, ANotificationFromAnotherSenderStillArrives)
{
    Ref<NotedObserver> observer = NotedObserver::Create();
    Ref<NoteSender> a = NoteSender::Create(), b = NoteSender::Create();
    addObserverAction(observer, "noted:", KSTR("ToolkitChanged"), a.get());
    postNotificationName(*KSTR("ToolkitChanged"), b.get());
    postNotificationName(*KSTR("ToolkitChanged"));
    postNotificationName(*KSTR("ToolkitChanged"), a.get());
    postNotificationName(*KSTR("SomethingElse"), a.get());
    // Registering with a as sender does not filter: b and the post without a sender arrive too.
    // The name does filter, so SomethingElse leaves no entry.
    EXPECT_EQ(observer->senders, (std::vector<Object*> { b.get(), nullptr, a.get() }));
    removeObserverForNotificationName(observer, KSTR("ToolkitChanged"), a.get()); // made for any sender: stays
    postNotificationName(*KSTR("ToolkitChanged"));
    EXPECT_EQ(observer->senders.size(), 4u);
    removeObserverForNotificationName(observer, KSTR("ToolkitChanged"));
    postNotificationName(*KSTR("ToolkitChanged"));
    EXPECT_EQ(observer->senders.size(), 4u);

    addObserverAction(observer, "noted:", KSTR("One"));
    addObserverAction(observer, "noted:", KSTR("Two"));
    removeObserverForAllNotifications(observer);
    postNotificationName(*KSTR("One"));
    postNotificationName(*KSTR("Two"));
    EXPECT_EQ(observer->senders.size(), 4u);
}

TEST(AppNotifications, AnObserverWithoutTheActionIsReportedAndStillRegistered)
{
    Ref<NotedObserver> observer = NotedObserver::Create();
    NotificationCenter center;
    // Its own center keeps the count below free of other registrations.
    std::string printed = PrintedBy([&] { safeAddObserver(center, observer, "missing:", KSTR("N"), nullptr); });
    EXPECT_EQ(ReportedConditions(printed).size(), 1u);
    EXPECT_EQ(center.ObserverCount(observer.get()), 1u);
    center.Post(*KSTR("N"));
    EXPECT_TRUE(observer->senders.empty());
}

TEST(AppDeferredCalls, PerformSelectorLaterRunsAfterTheCurrentEvent)
{
    Ref<NotedObserver> observer = NotedObserver::Create();
    RunLoop& loop = RunLoop::Main();
    loop.Perform([&] {
        // The temporary String's Ref ends with this statement, so the pending call has to hold a
        // reference of its own.
        performSelectorLater(observer, "later:", String::Create(u"from event").get());
        observer->later.push_back(u"event done");
    });
    performSelectorLater(observer, "later:");
    EXPECT_TRUE(observer->later.empty());
    EXPECT_EQ(observer->RefCount(), 2u); // the loop holds it
    loop.Advance(0);
    // The call queued inside the event waits for the next turn, although the one queued outside
    // runs in this turn.
    EXPECT_EQ(observer->later, (std::vector<std::u16string> { u"event done", u"<null>" }));
    loop.Advance(0);
    EXPECT_EQ(observer->later.back(), u"from event");
    EXPECT_EQ(observer->RefCount(), 1u);
    EXPECT_TRUE(performSelectorSafe(observer, "answer"));
    EXPECT_FALSE(performSelectorSafe(observer, "nothing"));
}
