/*
 * Drives a ContainerAuthorisation against a temporary container root and a run loop stepped by
 * hand, and records each type and code its delegate receives. authorise() and deliver() queue an
 * event, and Advance(0) hands it to the delegate, so the tests compare the list before and after
 * stepping the loop. The events to answer with come from the container.json that script() writes,
 * which has to be in place before authorise() asks for them.
 */
#include "Platform/Container/ContainerAuthorisation.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/ContainerRoot.h"

#include "ContainerTestSupport.h"

#include <thread>

namespace kelmo {
namespace {

using Events = std::vector<std::pair<int64_t, int64_t>>;

struct AuthorisationFixture {
    AuthorisationFixture()
    {
        container = ContainerRoot::Open(parent.path() + "/root");
        EXPECT_TRUE(container);
        policy = std::make_unique<ContainerPolicy>(container->fileSystem());
        authorisation = std::make_unique<ContainerAuthorisation>(loop, *policy);
        authorisation->setDelegate([this](int64_t type, int64_t code) {
            events.emplace_back(type, code);
            // A delegate that asks again at once (the re-ask of -101 to
            // -103) gets the next event later, not inside this call.
            if (type == 1 && code >= -103 && code <= -101) {
                // The event being delivered is already in the list, so before counts it. A nested
                // authorise() that delivered at once would re-enter this lambda and make the list
                // longer than before.
                size_t before = events.size();
                authorisation->authorise();
                EXPECT_EQ(events.size(), before);
            }
        });
    }
    void script(const std::string& list)
    {
        testing::WriteHostFile(container->hostPath() + "/container.json", "{\"authorisations\": " + list + "}");
    }
    // Members are destroyed from the bottom up: the authorisation goes before the loop and the
    // policy it was built on, and the folder goes last, after the container inside it.
    testing::TemporaryFolder parent;
    std::unique_ptr<ContainerRoot> container;
    std::unique_ptr<ContainerPolicy> policy;
    RunLoop loop;
    std::unique_ptr<ContainerAuthorisation> authorisation;
    Events events;
};

TEST(ContainerAuthorisation, ScriptsDeliverOnTheRunLoopInOrder)
{
    struct Case {
        const char* script; // null: no file
        Events expected;
    } cases[] = {
        { nullptr, { { 0, 0 } } }, { "[[1, -101], [0, 0]]", { { 1, -101 }, { 0, 0 } } },
        { "[[1, -100]]", { { 1, -100 } } }, { "[[7, 0]]", { { 7, 0 } } }, { "[[1, -999]]", { { 1, -999 } } },
        { "[[1, -102], [1, -103], [0, 0]]", { { 1, -102 }, { 1, -103 }, { 0, 0 } } },
        { "[[1, -101]]", { { 1, -101 }, { 0, 0 } } }, // a spent script answers (0, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script ? c.script : "no file");
        AuthorisationFixture fixture;
        if (c.script)
            fixture.script(c.script);
        // The test asks once. Further events come from the delegate asking again after -101 to
        // -103; codes such as -100 and -999 lie outside that range and end the list after one
        // event.
        fixture.authorisation->authorise();
        EXPECT_TRUE(fixture.events.empty()) << "never inside the call";
        // Even if each repeated ask waits for a pass of its own, the longest case, -102 then -103
        // then 0, needs three. The fourth pass would show an event too many.
        for (int pass = 0; pass < 4; ++pass)
            fixture.loop.Advance(0);
        EXPECT_EQ(fixture.events, c.expected);
    }
}

TEST(ContainerAuthorisation, AnEventSentAtRunTimeFollowsAnIdleLockOut)
{
    AuthorisationFixture fixture;
    fixture.script("[[1, -300]]");
    fixture.authorisation->authorise();
    fixture.loop.Advance(0);
    EXPECT_EQ(fixture.events, (Events { { 1, -300 } }));
    // As kelmo container config auth 0 0 does, from the bus's thread.
    std::thread([&] { fixture.authorisation->deliver(0, 0); }).join();
    // The thread has been joined, so the event is queued by now, yet the delegate must not have
    // run on that thread.
    EXPECT_EQ(fixture.events.size(), 1u);
    fixture.loop.Advance(0);
    EXPECT_EQ(fixture.events, (Events { { 1, -300 }, { 0, 0 } }));
}

TEST(ContainerAuthorisation, FinishOnceAndEventsAfterItAreDropped)
{
    AuthorisationFixture fixture;
    std::vector<std::string> lines;
    auto old = SetContainerLogSink([&](const std::string& line) { lines.push_back(line); });
    fixture.authorisation->authorise();
    // The event from authorise() is still queued here, so the Advance below is what shows that
    // finish() drops it.
    fixture.authorisation->finish();
    fixture.loop.Advance(0);
    EXPECT_TRUE(fixture.events.empty());
    EXPECT_TRUE(lines.empty());
    fixture.authorisation->finish();
    // The old sink goes back before the ASSERT, which leaves the function when it fails; the
    // test's sink refers to the local lines and must not outlive them.
    SetContainerLogSink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("second time"), std::string::npos);
    // Destroyed with an event queued: the event is dropped, not run.
    fixture.authorisation->deliver(0, 0);
    fixture.authorisation.reset();
    fixture.loop.Advance(0);
    EXPECT_TRUE(fixture.events.empty());
}

} // namespace
} // namespace kelmo
