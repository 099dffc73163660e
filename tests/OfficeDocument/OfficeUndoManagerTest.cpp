/*
 * Runs the undo manager through recording, grouping, undo, redo, trimming and renumbering with
 * actions that write what is asked of them into a log, so the order of calls can be compared as a
 * list of strings. The undo list holds the newest action last; undoing moves actions to the end of
 * the redo list, which therefore holds the next one to redo last. Actions tied by their tether
 * flags form a group: counts and the limit go by group, list lengths by action. The walk functions
 * work the group counts out again from the flags, as a check on the counts the manager keeps.
 */
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// An action that logs what the manager asks of it.
class LoggingAction final : public UndoAction {
public:
    // The log is borrowed. In many tests it is destroyed before the manager that still holds
    // actions; that works because the pointer is followed only in the overridden calls, not on
    // destruction.
    static Ref<LoggingAction> Create(std::vector<std::string>* log, std::string name)
    {
        return adoptRef(new LoggingAction(log, std::move(name)));
    }
    void Setup() override { m_log->push_back("setup " + m_name); }
    // Returns true, so the manager sees each undo as a success; a failing action is not covered by
    // this class.
    bool ApplyUndo(UndoCookie* cookie) override
    {
        m_lastCookie = cookie;
        m_log->push_back("undo " + m_name);
        return true;
    }
    bool ApplyRedo(UndoCookie* cookie) override
    {
        m_lastCookie = cookie;
        m_log->push_back("redo " + m_name);
        return true;
    }
    // Logs in the form "number a 7>9 t", with the flag as the last letter. The object is not
    // logged.
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object*, bool flag) override
    {
        m_log->push_back("number " + m_name + " " + std::to_string(oldNumber) + ">" + std::to_string(newNumber)
            + (flag ? " t" : " f"));
    }
    const std::string& Name() const { return m_name; }
    // Kept to compare identity with the cookie handed to Undo. It holds no reference, so it must
    // not be followed once the cookie may be gone.
    UndoCookie* m_lastCookie = nullptr;

private:
    LoggingAction(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) { }
    std::vector<std::string>* m_log;
    std::string m_name;
};

class TestDocument final : public OfficeDocument {
public:
    static Ref<TestDocument> Create() { return adoptRef(new TestDocument); }
};

// The group count by the walk over the tether flags, to check the kept counts.
uint32_t WalkUndo(const OfficeUndoManager& manager)
{
    uint32_t count = 0;
    bool previousNext = false;
    for (uint32_t i = 0; i < manager.GetUndoListLength(); ++i) {
        UndoAction* action = manager.GetUndoActionAt(i);
        // A group is counted at its first action, and a tie set on either side is enough to join
        // two neighbours. An action whose predecessor was trimmed away still has its flag to the
        // previous one, so it is not counted, even at index 0.
        if (!previousNext && !action->m_bTetheredToPrev)
            ++count;
        previousNext = action->m_bTetheredToNext;
    }
    return count;
}
// The redo list runs backwards, so the two flags change roles. Undoing a, b, c leaves [c, b, a]: c
// has no tie to a next action and is counted, b and a are reached through the ties to their
// previous ones.
uint32_t WalkRedo(const OfficeUndoManager& manager)
{
    uint32_t count = 0;
    bool previousPrev = false;
    for (uint32_t i = 0; i < manager.GetRedoListLength(); ++i) {
        UndoAction* action = manager.GetRedoActionAt(i);
        if (!previousPrev && !action->m_bTetheredToNext)
            ++count;
        previousPrev = action->m_bTetheredToPrev;
    }
    return count;
}
void ExpectCountsMatchWalk(const OfficeUndoManager& manager)
{
    EXPECT_EQ(manager.GetUndoActionCount(), WalkUndo(manager));
    EXPECT_EQ(manager.GetRedoActionCount(), WalkRedo(manager));
    EXPECT_EQ(manager.CanUndo(), WalkUndo(manager) > 0);
    EXPECT_EQ(manager.CanRedo(), WalkRedo(manager) > 0);
}

// The index has to be in range: past the end the manager answers null, and Name would be called on
// it.
std::string NameAt(const OfficeUndoManager& manager, uint32_t index)
{
    return static_cast<LoggingAction*>(manager.GetUndoActionAt(index))->Name();
}

// Hands the action back so that a test can look at its flags or reference count. If the result is
// ignored, the manager's reference alone keeps the action alive.
Ref<LoggingAction> Record(OfficeUndoManager& manager, std::vector<std::string>& log, const std::string& name)
{
    Ref<LoggingAction> action = LoggingAction::Create(&log, name);
    manager.RegisterUndoAction_(action.get());
    return action;
}

TEST(OfficeUndoManager, DefaultsAndSingleActions)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    EXPECT_TRUE(manager->GetEnabled());
    EXPECT_EQ(manager->GetMaxUndoCount(), 100u);
    EXPECT_FALSE(manager->CanUndo());
    // With nothing recorded both calls answer false and do nothing.
    EXPECT_FALSE(manager->Undo(nullptr));
    EXPECT_FALSE(manager->Redo(nullptr));

    std::vector<std::string> log;
    Ref<LoggingAction> action = Record(*manager, log, "a");
    EXPECT_EQ(action->m_pUndoManager, manager.get());
    // One reference is held by this test and one by the undo list. Later tests read a drop to 1 as
    // "the list let go".
    EXPECT_EQ(action->RefCount(), 2u);
    EXPECT_EQ(log, std::vector<std::string>({ "setup a" }));
    EXPECT_FALSE(action->m_bTetheredToPrev);
    EXPECT_FALSE(action->m_bTetheredToNext);
}

TEST(OfficeUndoManager, KeepsNewestHundredOf101)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    Ref<LoggingAction> first = Record(*manager, log, "0");
    for (int i = 1; i <= 100; ++i)
        Record(*manager, log, std::to_string(i));
    EXPECT_EQ(manager->GetUndoActionCount(), 100u);
    EXPECT_EQ(manager->GetUndoListLength(), 100u);
    // With 101 actions for a limit of 100 the oldest, "0", goes from the front, and the others
    // move down one place.
    EXPECT_EQ(NameAt(*manager, 0), "1");
    EXPECT_EQ(NameAt(*manager, 99), "100");
    // The trimmed action's list reference was dropped.
    EXPECT_EQ(first->RefCount(), 1u);
}

TEST(OfficeUndoManager, ScopeUndoesAndRedoesAsOneGroup)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    Record(*manager, log, "before");
    manager->StartTethering();
    Ref<LoggingAction> a = Record(*manager, log, "a");
    Record(*manager, log, "b");
    Ref<LoggingAction> c = Record(*manager, log, "c");
    // Open scope: one group already, and Undo takes all three.
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    EXPECT_TRUE(a->m_bTetheredToNext);
    EXPECT_FALSE(a->m_bTetheredToPrev);
    EXPECT_TRUE(c->m_bTetheredToPrev);
    // While the scope is open, the newest action is already tied to one that does not exist yet,
    // so that the next one recorded joins the group.
    EXPECT_TRUE(c->m_bTetheredToNext);
    String* description = KSTR("Typing");
    manager->StopTethering(description);
    // Closing the scope takes back that open tie. Left in place, it would pull the next unrelated
    // action into the group.
    EXPECT_FALSE(c->m_bTetheredToNext);
    // The description goes to the last action of the group, the one that is undone first.
    ASSERT_NE(c->GetDescription(), nullptr);
    EXPECT_TRUE(c->GetDescription()->Equals(*description));
    ExpectCountsMatchWalk(*manager);

    log.clear();
    Ref<UndoCookie> cookie = UndoCookie::Create();
    EXPECT_TRUE(manager->Undo(cookie.get()));
    // The group is undone from its last action to its first, since later actions may build on
    // earlier ones.
    EXPECT_EQ(log, std::vector<std::string>({ "undo c", "undo b", "undo a" }));
    // The action a is the last of the three to be undone, so the cookie is passed on through the
    // whole group.
    EXPECT_EQ(a->m_lastCookie, cookie.get());
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
    EXPECT_EQ(manager->GetRedoActionCount(), 1u);
    ExpectCountsMatchWalk(*manager);

    log.clear();
    EXPECT_TRUE(manager->Redo(nullptr));
    // Redo runs in the order of recording again, and the moves between the lists leave the flags
    // of the group as they were.
    EXPECT_EQ(log, std::vector<std::string>({ "redo a", "redo b", "redo c" }));
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    EXPECT_EQ(manager->GetRedoActionCount(), 0u);
    EXPECT_FALSE(c->m_bTetheredToNext);
    EXPECT_TRUE(c->m_bTetheredToPrev);
    ExpectCountsMatchWalk(*manager);
}

TEST(OfficeUndoManager, NewActionClearsRedo)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    Record(*manager, log, "a");
    Ref<LoggingAction> b = Record(*manager, log, "b");
    ASSERT_TRUE(manager->Undo(nullptr));
    EXPECT_EQ(manager->GetRedoActionCount(), 1u);
    // The undone action is still held, now by the redo list, next to this test's own reference.
    EXPECT_EQ(b->RefCount(), 2u);
    Record(*manager, log, "c");
    EXPECT_EQ(manager->GetRedoActionCount(), 0u);
    EXPECT_EQ(manager->GetRedoListLength(), 0u);
    EXPECT_FALSE(manager->CanRedo());
    // Clearing the redo list drops its reference, so only this test keeps b alive.
    EXPECT_EQ(b->RefCount(), 1u);
}

TEST(OfficeUndoManager, RecordingOffOrLimitZeroDropsTheAction)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    Record(*manager, log, "a");
    ASSERT_TRUE(manager->Undo(nullptr));
    log.clear();

    EXPECT_TRUE(manager->SetEnabled(false));
    // The answer tells whether the setting changed, so turning it off a second time gives false.
    EXPECT_FALSE(manager->SetEnabled(false));
    Ref<LoggingAction> off = Record(*manager, log, "off");
    EXPECT_TRUE(log.empty());
    // The action is dropped before anything is done to it: no Setup call, no link to the manager,
    // no reference kept.
    EXPECT_EQ(off->m_pUndoManager, nullptr);
    EXPECT_EQ(off->RefCount(), 1u);
    // An action that is not recorded must not clear the redo list either.
    EXPECT_EQ(manager->GetRedoActionCount(), 1u);

    manager->SetEnabled(true);
    Ref<OfficeUndoManager> zero = OfficeUndoManager::Create();
    zero->SetMaxUndoCount(0);
    Ref<LoggingAction> dropped = Record(*zero, log, "zero");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(zero->GetUndoListLength(), 0u);
}

TEST(OfficeUndoManager, EveryCallAnswersBeforeTheFirstAction)
{
    // The lists are made with the first action: each call must answer as
    // for empty lists until then.
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    EXPECT_EQ(manager->GetUndoListLength(), 0u);
    EXPECT_EQ(manager->GetRedoListLength(), 0u);
    EXPECT_EQ(manager->GetUndoActionAt(0), nullptr);
    EXPECT_EQ(manager->GetRedoActionAt(0), nullptr);
    // Opens and closes a scope with nothing in it, so there is no last action that could be untied
    // or named.
    manager->StartTethering();
    manager->StopTethering(KSTR("nothing"));
    manager->SetMaxUndoCount(0);
    manager->SetMaxUndoCount(100);
    manager->EnsureListsNotTooLarge();
    manager->UpdateObjectNumber(1, 2, nullptr, false);
    EXPECT_FALSE(manager->Undo(nullptr));
    EXPECT_FALSE(manager->Redo(nullptr));
    EXPECT_EQ(manager->GetUndoActionCount(), 0u);
    EXPECT_EQ(manager->GetRedoActionCount(), 0u);

    // A scope opened before the first action still ties what follows.
    std::vector<std::string> log;
    manager->StartTethering();
    Ref<LoggingAction> a = Record(*manager, log, "a");
    Ref<LoggingAction> b = Record(*manager, log, "b");
    manager->StopTethering(KSTR("pair"));
    EXPECT_FALSE(a->m_bTetheredToPrev);
    EXPECT_TRUE(b->m_bTetheredToPrev);
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
    // Index 1 is b, as the list keeps the order of recording with the newest at the end.
    EXPECT_EQ(manager->GetUndoActionAt(1), b.get());
    log.clear();
    ASSERT_TRUE(manager->Undo(nullptr));
    EXPECT_EQ(log, std::vector<std::string>({ "undo b", "undo a" }));
    // Two actions in the list, but one group, since a and b are tied.
    EXPECT_EQ(manager->GetRedoListLength(), 2u);
}

TEST(OfficeUndoManager, StopWithoutStartAndNestedScopes)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    Ref<LoggingAction> a = Record(*manager, log, "a");
    manager->StopTethering(KSTR("ignored"));
    // A stop without a start leaves the count at 0. The count is unsigned, so taking one off would
    // wrap to a huge value and leave a scope open.
    EXPECT_EQ(manager->GetTetherCount(), 0u);
    EXPECT_EQ(a->GetDescription(), nullptr);

    // An inner pair adds its actions to the outer group.
    manager->StartTethering();
    Record(*manager, log, "b");
    manager->StartTethering();
    Record(*manager, log, "c");
    // Closes just the inner level. The outer scope is still open, so d below is tied to c as well.
    manager->StopTethering(KSTR("inner"));
    Ref<LoggingAction> d = Record(*manager, log, "d");
    manager->StopTethering(nullptr);
    // Two groups: a by itself, and b, c, d together.
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    // Closing with a null description leaves the last action without a name.
    EXPECT_EQ(d->GetDescription(), nullptr);
    log.clear();
    ASSERT_TRUE(manager->Undo(nullptr));
    EXPECT_EQ(log, std::vector<std::string>({ "undo d", "undo c", "undo b" }));

    // An empty scope names the last action of the previous group.
    manager->StartTethering();
    // After the undo above a is the newest action in the undo list, so the empty scope gives its
    // name to a.
    manager->StopTethering(KSTR("named"));
    ASSERT_NE(a->GetDescription(), nullptr);
    EXPECT_TRUE(a->GetDescription()->Equals(u"named"));
}

TEST(OfficeUndoManager, SetMaxUndoCountTrimsBothLists)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    for (int i = 0; i < 5; ++i)
        Record(*manager, log, std::to_string(i));
    // Lowering the limit trims at once, not at the next recording: "0", "1" and "2" go from the
    // front.
    manager->SetMaxUndoCount(2);
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    EXPECT_EQ(NameAt(*manager, 0), "3");
    EXPECT_EQ(NameAt(*manager, 1), "4");

    // Two in undo, then one undone: both lists together keep two groups; a
    // lower limit cuts the redo list from its front (redone last).
    Ref<OfficeUndoManager> other = OfficeUndoManager::Create();
    for (int i = 0; i < 4; ++i)
        Record(*other, log, std::to_string(i));
    ASSERT_TRUE(other->Undo(nullptr));
    ASSERT_TRUE(other->Undo(nullptr));
    ASSERT_TRUE(other->Undo(nullptr));
    // Undo: [0], redo: [3, 2, 1].
    other->SetMaxUndoCount(2);
    // One group in undo plus three in redo is two over the limit. "3" and "2" leave the redo list,
    // and "1", the next to be redone, stays.
    EXPECT_EQ(other->GetUndoActionCount(), 1u);
    EXPECT_EQ(other->GetRedoActionCount(), 1u);
    EXPECT_EQ(static_cast<LoggingAction*>(other->GetRedoActionAt(0))->Name(), "1");
    ExpectCountsMatchWalk(*other);
}

// Shows that trimming removes single actions and stops as soon as the group count fits, so it can
// end in the middle of a group.
TEST(OfficeUndoManager, PartialTrimLeavesUncountedActions)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    manager->SetMaxUndoCount(2);
    std::vector<std::string> log;
    manager->StartTethering();
    Record(*manager, log, "g1");
    Record(*manager, log, "g2");
    Record(*manager, log, "g3");
    manager->StopTethering(nullptr);
    Record(*manager, log, "s1");
    // Four actions but two groups, so the limit of 2 is kept and nothing is trimmed yet.
    EXPECT_EQ(manager->GetUndoListLength(), 4u);
    Record(*manager, log, "s2");
    // Only the group's first action went; the other two stay, uncounted.
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    // The second single makes three groups. Removing g1 takes one group off the count, because g2
    // is still tied to a previous action and does not start a new one: 5 - 1 = 4 actions stay.
    EXPECT_EQ(manager->GetUndoListLength(), 4u);
    EXPECT_EQ(NameAt(*manager, 0), "g2");
    ExpectCountsMatchWalk(*manager);

    log.clear();
    EXPECT_TRUE(manager->Undo(nullptr));
    EXPECT_TRUE(manager->Undo(nullptr));
    // g2 and g3 are still in the list, but with no group counted there is nothing to undo.
    EXPECT_FALSE(manager->CanUndo());
    EXPECT_FALSE(manager->Undo(nullptr));
    EXPECT_EQ(log, std::vector<std::string>({ "undo s2", "undo s1" }));
    EXPECT_EQ(manager->GetUndoListLength(), 2u);
    ExpectCountsMatchWalk(*manager);

    // A later trim removes the leftovers one by one.
    Record(*manager, log, "s3");
    Record(*manager, log, "s4");
    Record(*manager, log, "s5");
    // Recording s5 makes three groups again. Removing g2 and g3 changes no count, so the trim goes
    // on until s3 is gone too, which leaves s4 and s5.
    EXPECT_EQ(manager->GetUndoListLength(), 2u);
    EXPECT_EQ(NameAt(*manager, 0), "s4");
    ExpectCountsMatchWalk(*manager);
}

TEST(OfficeUndoManager, UpdateObjectNumberReachesBothLists)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    Record(*manager, log, "a");
    Record(*manager, log, "b");
    Record(*manager, log, "c");
    ASSERT_TRUE(manager->Undo(nullptr));
    ASSERT_TRUE(manager->Undo(nullptr));
    log.clear();
    manager->UpdateObjectNumber(7, 9, nullptr, true);
    // The undo list comes first, then the redo list from its front, where c stands before b
    // because it was undone first.
    EXPECT_EQ(log, std::vector<std::string>({ "number a 7>9 t", "number c 7>9 t", "number b 7>9 t" }));
}

// Random mixes of every operation keep the counts equal to the walk.
TEST(OfficeUndoManager, KeptCountsFollowTheWalk)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    manager->SetMaxUndoCount(5);
    std::vector<std::string> log;
    // A fixed start value makes each run take the same steps, so a failing step number can be
    // reproduced.
    uint32_t state = 12345;
    for (int step = 0; step < 3000; ++step) {
        state = state * 1103515245u + 12345u;
        // Takes the choice from the higher bits, as the lowest bits of such a generator repeat
        // after a few steps.
        switch ((state >> 16) % 8) {
        case 0:
        case 1:
        case 2:
            Record(*manager, log, "x");
            break;
        case 3:
            manager->StartTethering();
            break;
        case 4:
            // May come with no scope open, or leave outer ones open; both are part of the mix.
            manager->StopTethering(nullptr);
            break;
        case 5:
            manager->Undo(nullptr);
            break;
        case 6:
            manager->Redo(nullptr);
            break;
        case 7:
            // Gives limits from 1 to 6. Zero is left out, as it would stop recording.
            manager->SetMaxUndoCount(1 + (state >> 8) % 6);
            break;
        }
        SCOPED_TRACE(step);
        ExpectCountsMatchWalk(*manager);
        // Ends the test at the first step that fails, since the counts after it would mostly
        // repeat the same error.
        if (HasFailure())
            return;
        log.clear();
    }
}

TEST(OfficeUndoManager, LargeGroupAndManyRegistrations)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    std::vector<std::string> log;
    for (int i = 0; i < 100000; ++i) {
        // The temporary Ref goes at the end of the statement, so from then on only the manager
        // holds the action.
        manager->RegisterUndoAction_(LoggingAction::Create(&log, "").get());
        log.clear();
    }
    EXPECT_EQ(manager->GetUndoActionCount(), 100u);
    EXPECT_EQ(manager->GetUndoListLength(), 100u);

    manager->StartTethering();
    // The first of these starts a new group and pushes one old single out. The other 9,999 add to
    // that group, not to the count, so the limit of 100 does not cut into it.
    for (int i = 0; i < 10000; ++i)
        manager->RegisterUndoAction_(LoggingAction::Create(&log, "").get());
    manager->StopTethering(nullptr);
    log.clear();
    ASSERT_TRUE(manager->Undo(nullptr));
    // All 10,000 are undone in one call, which also shows that none of them was trimmed.
    EXPECT_EQ(log.size(), 10000u);
    EXPECT_EQ(manager->GetRedoActionCount(), 1u);
    ASSERT_TRUE(manager->Redo(nullptr));
    // 99 singles and the large group, the same as before the undo.
    EXPECT_EQ(manager->GetUndoActionCount(), 100u);
}

TEST(OfficeDocument, ForwardsToItsUndoManager)
{
    Ref<TestDocument> document = TestDocument::Create();
    OfficeUndoManager* manager = document->GetUndoManager();
    ASSERT_NE(manager, nullptr);
    std::vector<std::string> log;
    document->StartUndoTethering();
    Ref<LoggingAction> a = LoggingAction::Create(&log, "a");
    Ref<LoggingAction> b = LoggingAction::Create(&log, "b");
    document->RegisterUndoAction_(a.get());
    document->RegisterUndoAction_(b.get());
    document->StopUndoTethering(KSTR("Paste"));
    // The two registrations went through the document, yet the manager shows them as one group, so
    // scope and actions reach the same manager.
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
    EXPECT_EQ(manager->GetUndoListLength(), 2u);
    EXPECT_TRUE(b->GetDescription()->Equals(u"Paste"));
    EXPECT_TRUE(document->GetUndoEnabled());
    manager->SetEnabled(false);
    // The setting was changed on the manager, so the document has to ask it each time and not keep
    // a copy of its own.
    EXPECT_FALSE(document->GetUndoEnabled());
}

} // namespace
} // namespace kelmo
