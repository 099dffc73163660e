/*
 * Drives an AuthorisationGate against a SecureContainer in a temporary folder, on a RunLoop that
 * the tests turn by calling Advance. Events reach the gate as type and code pairs, either straight
 * through handleEvent or by way of the container's authorisation, and the results are read from
 * isAuthorised, the recorded handler calls and authoriseCount. The gate is built by makeGate and
 * not by SetUp, so that a test can first write its script of answers to the container's policy.
 */
#include "App/Classes/UI/Shell/AuthorisationGate.h"

#include "Platform/Container/SecureContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

using namespace kelmo;

namespace {

class AuthorisationGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-gate-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_loop, &error);
        ASSERT_TRUE(m_container) << error.message;
    }
    void TearDown() override
    {
        // The gate was built on the container's authorisation, so it goes before the container,
        // and the folder is deleted once both are gone.
        m_gate.reset();
        m_container.reset();
        std::filesystem::remove_all(m_scratch);
    }
    void script(const std::string& events)
    {
        JSONValue document = ContainerPolicy::DefaultDocument();
        std::string error;
        ASSERT_TRUE(ContainerPolicy::SetKey(document, "authorisations=" + events, &error)) << error;
        ASSERT_TRUE(m_container->policy().write(document));
    }
    void makeGate()
    {
        m_gate = std::make_unique<AuthorisationGate>(m_loop, m_container->authorisation(),
            AuthorisationGate::Handlers {
                [this](bool flag) { m_flags.push_back(flag); },
                [this] { ++m_authorisedCalls; },
                [this](const std::string& message) { m_errors.push_back(message); },
            });
    }
    std::string m_scratch;
    RunLoop m_loop;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<AuthorisationGate> m_gate;
    std::vector<bool> m_flags;
    int m_authorisedCalls = 0;
    std::vector<std::string> m_errors;
};

TEST_F(AuthorisationGateTest, EveryCodeOfTheTableLocksAndOnlyTheRetryCodesAskAgain)
{
    makeGate();
    using R = AuthorisationGate::Reaction;
    // -100 and -104 lie on either side of the three retry codes and so check both ends of that
    // range. -999 and 0 still lock the gate, but are also reported as an error.
    const std::pair<int64_t, R> cases[] = {
        { -101, R::kAskAgain },
        { -102, R::kAskAgain },
        { -103, R::kAskAgain },
        { -100, R::kLocked },
        { -104, R::kLocked },
        { -300, R::kLocked },
        { -301, R::kLocked },
        { -302, R::kLocked },
        { -303, R::kLocked },
        { -304, R::kLocked },
        { -999, R::kUnhandled },
        { 0, R::kUnhandled },
    };
    for (auto [code, expected] : cases) {
        // Authorised first, so that locking is seen to happen.
        ASSERT_EQ(m_gate->handleEvent(0, 0), R::kAuthorised);
        // Counted afresh for each code, so the checks below measure one event: for -101 the count
        // becomes asked + 1 after a turn of the loop, for -300 it stays at asked.
        size_t asked = m_container->authorisation().authoriseCount();
        m_errors.clear();
        EXPECT_EQ(m_gate->handleEvent(1, code), expected) << code;
        EXPECT_FALSE(m_gate->isAuthorised()) << code;
        EXPECT_FALSE(m_flags.back()) << code;
        // Never inside the handler.
        EXPECT_EQ(m_container->authorisation().authoriseCount(), asked) << code;
        m_loop.Advance(0);
        EXPECT_EQ(m_container->authorisation().authoriseCount(), asked + (expected == R::kAskAgain ? 1 : 0)) << code;
        EXPECT_EQ(m_errors,
            expected == R::kUnhandled ? std::vector<std::string> { "Unhandled authorisation event" }
                                      : std::vector<std::string> {})
            << code;
        m_loop.Advance(0);
    }
    // Type 0 with another code, and an unknown type, change nothing.
    m_gate->handleEvent(0, 0);
    // The number of flags is compared as well as the state, because a handler called again with
    // true would leave isAuthorised unchanged.
    size_t flagsBefore = m_flags.size();
    EXPECT_EQ(m_gate->handleEvent(0, -300), R::kIgnored);
    EXPECT_EQ(m_gate->handleEvent(7, -101), R::kIgnored);
    EXPECT_TRUE(m_gate->isAuthorised());
    EXPECT_EQ(m_flags.size(), flagsBefore);
}

TEST_F(AuthorisationGateTest, AScriptedContainerLocksThenAuthorisesThroughTheLoop)
{
    // The answers are used up in order: start gets -300, the request made by the test gets -101,
    // and the gate's own retry gets (0, 0). That makes the three requests counted at the end.
    script("[[1,-300],[1,-101],[0,0]]");
    makeGate();
    m_gate->start();
    EXPECT_FALSE(m_gate->isAuthorised());
    m_loop.Advance(0);
    // -300: locked, not asked again.
    EXPECT_FALSE(m_gate->isAuthorised());
    EXPECT_EQ(m_container->authorisation().authoriseCount(), 1u);
    EXPECT_EQ(m_authorisedCalls, 0);
    // Something else asks again (the container's own lock-out ended).
    m_container->authorisation().authorise();
    for (int turn = 0; turn < 4; ++turn)
        m_loop.Advance(0);
    EXPECT_TRUE(m_gate->isAuthorised());
    EXPECT_EQ(m_authorisedCalls, 1);
    EXPECT_EQ(m_container->authorisation().authoriseCount(), 3u);
}

TEST_F(AuthorisationGateTest, AFloodOfRetryEventsNeitherRecursesNorQueuesMoreThanOneRequest)
{
    makeGate();
    m_gate->start();
    m_loop.Advance(0);
    ASSERT_TRUE(m_gate->isAuthorised());
    size_t asked = m_container->authorisation().authoriseCount();
    // Counts the false flags, so the true one that came with the answer to start is left out of
    // the 10000.
    int flagsChanged = 0;
    for (int i = 0; i < 10000; ++i)
        m_container->authorisation().deliver(1, -101);
    m_loop.Advance(0);
    for (bool flag : m_flags)
        flagsChanged += flag ? 0 : 1;
    // Every event was handled (each locked) and at most one request waits.
    EXPECT_EQ(flagsChanged, 10000);
    EXPECT_LE(m_loop.PendingCount(), 2u);
    for (int turn = 0; turn < 8; ++turn)
        m_loop.Advance(0);
    // One request for the whole flood, answered (0, 0) by default.
    EXPECT_EQ(m_container->authorisation().authoriseCount(), asked + 1);
    EXPECT_TRUE(m_gate->isAuthorised());
}

TEST_F(AuthorisationGateTest, AGateGoneBeforeItsRequestRunsAsksNothing)
{
    makeGate();
    // Queues a retry that has not run yet, so the reset below destroys the gate while its request
    // is still waiting in the loop.
    m_gate->handleEvent(1, -102);
    size_t asked = m_container->authorisation().authoriseCount();
    m_gate.reset();
    m_loop.Advance(0);
    EXPECT_EQ(m_container->authorisation().authoriseCount(), asked);
}

} // namespace
