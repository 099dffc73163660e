/*
 * Checks how posts are matched to registered handlers by name and sender, and what happens when
 * handlers alter the registrations during a post. Tests build their own center, register lambdas
 * under the address of a local variable, post, and compare counters or a list of calls. Delivery
 * is synchronous: results are read directly after Post returns, and a post from another thread is
 * read after that thread is joined.
 */
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace kelmo;

namespace {

// Adds nothing to Object; two instances differ only in identity, which is all that sender matching
// needs.
struct NotificationSender : Object {
    static Ref<NotificationSender> Create() { return adoptRef(new NotificationSender()); }
};

} // namespace

TEST(NotificationCenter, SendersAreMatchedOnlyWhereAsked)
{
    NotificationCenter center;
    Ref<NotificationSender> a = NotificationSender::Create(), b = NotificationSender::Create();
    int anySender = 0, onlyA = 0, anyName = 0;
    // These serve only as distinct addresses that identify the observers; their values are never
    // read.
    int observer1 = 0, observer2 = 0, observer3 = 0;
    center.AddObserver(&observer1, KSTR("changed"), nullptr, [&](const Notification&) { ++anySender; });
    center.AddObserver(&observer2, KSTR("changed"), a.get(), [&](const Notification&) { ++onlyA; });
    center.AddObserver(&observer3, nullptr, nullptr, [&](const Notification&) { ++anyName; });
    center.Post(*KSTR("changed"), a.get());
    center.Post(*KSTR("changed"), b.get());
    center.Post(*KSTR("changed"));
    center.Post(*KSTR("other"), a.get());
    // The first three posts carry "changed", so the handler without a sender counts 3. Only the
    // first of them comes from a, giving 1, and the handler with neither name nor sender sees all
    // 4.
    EXPECT_EQ(anySender, 3);
    EXPECT_EQ(onlyA, 1);
    EXPECT_EQ(anyName, 4);
}

TEST(NotificationCenter, RegisteringTwiceCallsTwiceAndRemovalIsByNameSenderOrAll)
{
    NotificationCenter center;
    Ref<NotificationSender> a = NotificationSender::Create();
    int observer = 0;
    std::vector<std::string> calls;
    // Builds a handler that appends its label. The list is captured by reference and so must
    // outlive the registrations' use.
    auto note = [&](const char* what) { return [&calls, what](const Notification&) { calls.push_back(what); }; };
    center.AddObserver(&observer, KSTR("x"), nullptr, note("x1"));
    center.AddObserver(&observer, KSTR("x"), nullptr, note("x2"));
    center.AddObserver(&observer, KSTR("x"), a.get(), note("x from a"));
    center.AddObserver(&observer, KSTR("y"), nullptr, note("y"));
    center.Post(*KSTR("x"), a.get());
    EXPECT_EQ(calls, (std::vector<std::string> { "x1", "x2", "x from a" }));
    EXPECT_EQ(center.ObserverCount(&observer), 4u);

    center.RemoveObserver(&observer, KSTR("x"), a.get()); // only the one made for a
    EXPECT_EQ(center.ObserverCount(&observer), 3u);
    // A null sender matches any sender here, so both remaining "x" entries go and the count falls
    // from 3 to 1.
    center.RemoveObserver(&observer, KSTR("x"), nullptr);
    EXPECT_EQ(center.ObserverCount(&observer), 1u);
    calls.clear();
    center.Post(*KSTR("x"), a.get());
    center.Post(*KSTR("y"));
    EXPECT_EQ(calls, (std::vector<std::string> { "y" }));
    center.RemoveObserver(&observer);
    EXPECT_EQ(center.ObserverCount(&observer), 0u);
}

TEST(NotificationCenter, HandlersMayChangeRegistrationsWhileAPostRuns)
{
    NotificationCenter center;
    int first = 0, second = 0;
    std::vector<std::string> calls;
    center.AddObserver(&first, KSTR("go"), nullptr, [&](const Notification&) {
        calls.push_back("first");
        center.RemoveObserver(&second); // not called afterwards in this post
        // A handler added during a post is not called by that post. The second post therefore runs
        // "first" and the one added earlier, while the one it adds itself has to wait again.
        center.AddObserver(&first, KSTR("go"), nullptr, [&](const Notification&) { calls.push_back("added"); });
    });
    center.AddObserver(&second, KSTR("go"), nullptr, [&](const Notification&) { calls.push_back("second"); });
    center.Post(*KSTR("go"));
    EXPECT_EQ(calls, (std::vector<std::string> { "first" }));
    calls.clear();
    center.Post(*KSTR("go"));
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "added" }));
}

TEST(NotificationCenter, HandlersRunOnThePostingThreadWithTheUserInfo)
{
    NotificationCenter center;
    int observer = 0;
    std::thread::id ranOn;
    int64_t value = 0;
    center.AddObserver(&observer, KSTR("n"), nullptr, [&](const Notification& n) {
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(n.Name().Equals(u"n"));
        EXPECT_EQ(n.Sender(), nullptr);
        // -1 stands for a missing or mistyped entry, so it can be told from the initial 0, which
        // would mean that the handler never ran.
        auto* number = n.UserInfo() ? DynamicCast<Number>(n.UserInfo()->Find(u"k")) : nullptr;
        value = number ? number->IntegerValue() : -1;
    });
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(u"k", Number::CreateInteger(42));
    std::thread::id poster;
    std::thread thread([&] {
        poster = std::this_thread::get_id();
        center.Post(*KSTR("n"), nullptr, info.get());
    });
    // The join orders the other thread's writes before the reads below, so the plain variables
    // need no lock.
    thread.join();
    EXPECT_EQ(ranOn, poster);
    EXPECT_EQ(value, 42);
}

TEST(NotificationCenter, AHandlerMayRemoveItselfWhileItRuns)
{
    NotificationCenter center;
    int observer = 0;
    std::vector<std::string> calls;
    std::string kept = "still here";
    // kept is copied into the handler, so it lives inside the very object that RemoveObserver
    // unregisters. The push after the removal works only if the running handler is kept alive
    // until it returns.
    center.AddObserver(&observer, KSTR("once"), nullptr, [&, kept](const Notification&) {
        center.RemoveObserver(&observer);
        calls.push_back(kept); // the handler's own state outlives its removal
    });
    center.Post(*KSTR("once"));
    center.Post(*KSTR("once"));
    EXPECT_EQ(calls, (std::vector<std::string> { "still here" }));
}
