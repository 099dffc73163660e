// The presenter view's state: its initial values, the two preferences in
// the settings file (defaults by idiom and orientation, saved at once,
// partial ones reset, read back by a fresh manager over the same
// container), and the copy that leaves the fly-in position behind.

#include "App/Classes/PresentersModeState.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo {
namespace {

// Gives every test its own empty settings folder, so no preference carries over from one test to
// the next or from the machine.
class PresentersModeStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the six X
        // characters in place.
        char pattern[] = "/tmp/kelmo-presenter-state-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // The root has to be set before the default manager is asked for, as the manager opens its
        // settings under it. A failed assertion in SetUp keeps the test body from running.
        OfficeFileManager::SetDefaultRoot(m_root);
        ASSERT_TRUE(OfficeFileManager::defaultManager().IsOpen());
    }
    void TearDown() override
    {
        // The orientation belongs to the shared main screen and would otherwise reach the next
        // test, where it can change the default preference.
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        std::error_code ignored;
        // The error code overload reports a failed removal instead of throwing out of the
        // teardown.
        std::filesystem::remove_all(m_root, ignored);
    }
    // What the settings file holds, read by a manager opened afresh.
    int64_t Saved(const char16_t* key)
    {
        // Setting the root again is what drops the manager in memory. Without it, a value that was
        // set but not written to the file would look saved.
        OfficeFileManager::SetDefaultRoot(m_root);
        RefPtr<Object> value = OfficeFileManager::defaultManager().objectForKey(*String::Create(key));
        auto* number = DynamicCast<Number>(value.get());
        // An absent key and a value that is not a number both give -99, which no test expects, so
        // neither can pass for a saved preference.
        return number ? number->IntegerValue() : -99;
    }
    void Store(const char16_t* key, int64_t value)
    {
        OfficeFileManager::defaultManager().setObject(Number::CreateInteger(value).get(), *String::Create(key));
        // Written out at once, so that a manager opened later over the same folder finds it too.
        OfficeFileManager::defaultManager().synchronize();
    }
    std::string m_root;
};

TEST_F(PresentersModeStateTest, InitialValues)
{
    // The harness comes before the state, since the default orientation depends on the device it
    // sets up.
    UITestHarness harness(UIScreenProfile::Phone());
    Ref<PresentersModeState> state = PresentersModeState::init();
    EXPECT_EQ(state->presentersModeStatus(), 0);
    EXPECT_FALSE(state->scrollingSlideListTrayActivated() || state->layoutButtonActivated());
    EXPECT_FALSE(state->hadMemoryPressure() || state->transitionInProgress() || state->animationInProgress());
    // The fields are the current seconds, the value a reset returns to, the reference time of a
    // start, and the status. The countdown begins at 300 seconds, five minutes, and neither clock
    // is running.
    EXPECT_EQ(state->pmts_countdownTime(), (PresentersModeTimerState { 300, 300, 0, 1 }));
    EXPECT_EQ(state->pmts_elapsedTime(), (PresentersModeTimerState { 0, 0, 0, 1 }));
    EXPECT_EQ(state->currentSlidePositioning(), (PresentersModeSlidePositioning { 0, 0 }));
    EXPECT_EQ(state->keyboardAreaWhenEditingNotes().width, 0);
}

TEST_F(PresentersModeStateTest, AbsentPreferencesTakeTheDevicesDefaultsAndAreSaved)
{
    struct Case {
        const char* name;
        UIScreenProfile profile;
        UIInterfaceOrientation orientation;
        // A phone gets 1 even when held in landscape. A pad keeps the landscape side it is on, and
        // in portrait gets 4.
        int64_t expected;
    } const cases[] = {
        { "phone", UIScreenProfile::Phone(), UIInterfaceOrientation::kLandscapeLeft, 1 },
        { "pad in landscape 3", UIScreenProfile::Tablet(), UIInterfaceOrientation::kLandscapeLeft, 3 },
        { "pad in landscape 4", UIScreenProfile::Tablet(), UIInterfaceOrientation::kLandscapeRight, 4 },
        { "pad in portrait", UIScreenProfile::Tablet(), UIInterfaceOrientation::kPortrait, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file goes first and the manager is reopened second. The other way round, the new
        // manager could already have read the previous case's values, and the defaults would not
        // be taken.
        std::filesystem::remove(m_root + "/settings.xml");
        OfficeFileManager::SetDefaultRoot(m_root);
        UITestHarness harness(c.profile);
        // Must stand between the harness and the state: it needs this case's screen, and init
        // reads the orientation.
        UIScreen::mainScreen().setOrientation(c.orientation);
        Ref<PresentersModeState> state = PresentersModeState::init();
        EXPECT_EQ(state->layoutTrayIconSelected(), 0);
        EXPECT_EQ(state->preferredOrientation(), c.expected);
        // Nothing here called savePreferences, so init itself has written the defaults it chose.
        EXPECT_EQ(Saved(PresentersModeState::kPreferredOrientationKey), c.expected);
        EXPECT_EQ(Saved(PresentersModeState::kLayoutTrayIconSelectedKey), 0);
    }
}

TEST_F(PresentersModeStateTest, SavedPreferencesSurviveAndAPartialPairIsReset)
{
    UITestHarness harness(UIScreenProfile::Phone());
    Ref<PresentersModeState> state = PresentersModeState::init();
    state->setLayoutTrayIconSelected(2);
    state->setPreferredOrientation(4);
    // The setters change the state object; this call is what puts the pair into the settings.
    state->savePreferences();
    EXPECT_EQ(Saved(PresentersModeState::kLayoutTrayIconSelectedKey), 2);
    // Reads through the manager that Saved has just reopened, so these values come from the file
    // and not from memory.
    Ref<PresentersModeState> again = PresentersModeState::init();
    EXPECT_EQ(again->layoutTrayIconSelected(), 2);
    EXPECT_EQ(again->preferredOrientation(), 4);

    // One key of another type: both back to the defaults, saved.
    OfficeFileManager::defaultManager().setObject(
        String::Create(u"4").get(), *String::Create(PresentersModeState::kPreferredOrientationKey));
    // The text "4" would be a good orientation as a number, but its type is wrong. That resets the
    // whole pair, so the good layout 2 saved above is lost as well.
    Ref<PresentersModeState> reset = PresentersModeState::init();
    EXPECT_EQ(reset->layoutTrayIconSelected(), 0);
    EXPECT_EQ(reset->preferredOrientation(), 1);
    EXPECT_EQ(Saved(PresentersModeState::kPreferredOrientationKey), 1);
    EXPECT_EQ(Saved(PresentersModeState::kLayoutTrayIconSelectedKey), 0);
}

// A stored layout outside the five, or an orientation the screen never
// takes, reads as the default (layout 0, the idiom's orientation) and the
// store is mended; a good value of the other key is kept.
TEST_F(PresentersModeStateTest, StoredValuesOutOfRangeReadAsTheDefaults)
{
    UITestHarness harness(UIScreenProfile::Phone());
    struct Case {
        const char* name;
        // Both are 64 bits wide so that the table can hold 2^32 + 4. Cut to 32 bits that would be
        // 4, a valid layout, so the range has to be checked before the value is narrowed.
        int64_t layout, orientation;
        int32_t expectedLayout;
        int64_t expectedOrientation;
    } const cases[] = {
        { "layout 7", 7, 4, 0, 4 },
        { "layout -1", -1, 3, 0, 3 },
        { "layout 2^31-1", 2147483647, 1, 0, 1 },
        { "layout 2^32+4", 4294967300, 1, 0, 1 },
        { "orientation 0", 3, 0, 3, 1 },
        { "orientation 99", 4, 99, 4, 1 },
        { "orientation 2 (upside down)", 2, 2, 2, 1 },
        { "both good", 4, 3, 4, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are written for each case, so what the previous case left or mended has no
        // influence.
        Store(PresentersModeState::kLayoutTrayIconSelectedKey, c.layout);
        Store(PresentersModeState::kPreferredOrientationKey, c.orientation);
        Ref<PresentersModeState> state = PresentersModeState::init();
        EXPECT_EQ(state->layoutTrayIconSelected(), c.expectedLayout);
        EXPECT_EQ(state->preferredOrientation(), c.expectedOrientation);
        // Read from the file right after init, so a value out of range is replaced there too and
        // not just in the state.
        EXPECT_EQ(Saved(PresentersModeState::kLayoutTrayIconSelectedKey), c.expectedLayout);
        EXPECT_EQ(Saved(PresentersModeState::kPreferredOrientationKey), c.expectedOrientation);
    }
    // A string or a missing key: both defaults.
    OfficeFileManager::defaultManager().setObject(
        String::Create(u"3").get(), *String::Create(PresentersModeState::kLayoutTrayIconSelectedKey));
    EXPECT_EQ(PresentersModeState::init()->layoutTrayIconSelected(), 0);
    // The key has to be removed here because the init above has mended it into a number again.
    OfficeFileManager::defaultManager().removeObjectForKey(
        *String::Create(PresentersModeState::kLayoutTrayIconSelectedKey));
    // 4 is a good orientation and would be kept beside a layout merely out of range, as in the
    // case of layout 7. Beside a missing key it is dropped, and the phone's 1 is expected.
    Store(PresentersModeState::kPreferredOrientationKey, 4);
    Ref<PresentersModeState> missing = PresentersModeState::init();
    EXPECT_EQ(missing->layoutTrayIconSelected(), 0);
    EXPECT_EQ(missing->preferredOrientation(), 1);
}

TEST_F(PresentersModeStateTest, ShallowCopyLeavesTheFlyInPosition)
{
    UITestHarness harness(UIScreenProfile::Phone());
    Ref<PresentersModeState> state = PresentersModeState::init();
    // The values set from here on are chosen away from the initial ones, so a field the copy
    // forgets shows up as its default.
    state->setPresentersModeStatus(3);
    state->setScrollingSlideListTrayActivated(true);
    state->setLayoutButtonActivated(true);
    // 5 is past the range accepted from the settings. Setter and copy take it as it is; the range
    // is applied when preferences are loaded.
    state->setLayoutTrayIconSelected(5);
    state->setKeyboardAreaWhenEditingNotes({ 0, 400, 768, 264 });
    state->setPreferredOrientation(3);
    state->setHadMemoryPressure(true);
    state->setTransitionInProgress(true);
    state->setAnimationInProgress(true);
    state->setPmts_elapsedTime({ 12, 0, 100, 0 });
    state->setPmts_countdownTime({ 250, 300, 100, 0 });
    state->setCurrentSlidePositioning({ 4, 2 });
    state->setPreviousSlidePositioning({ 3, 1 });
    state->setNextSlidePositioning({ 5, 0 });
    state->setFlyInPositioning({ 2, 1 });
    Ref<PresentersModeState> copy = state->shallowCopy();
    EXPECT_NE(copy.get(), state.get());
    // The original holds 2 and 1 here, so zeros mean the position was left out and not that it
    // happened to match.
    EXPECT_EQ(copy->flyInPositioning(), (PresentersModeSlidePositioning { 0, 0 }));
    EXPECT_EQ(copy->presentersModeStatus(), 3);
    EXPECT_TRUE(copy->scrollingSlideListTrayActivated() && copy->layoutButtonActivated());
    EXPECT_EQ(copy->layoutTrayIconSelected(), 5);
    EXPECT_EQ(copy->keyboardAreaWhenEditingNotes().height, 264);
    EXPECT_EQ(copy->preferredOrientation(), 3);
    EXPECT_TRUE(copy->hadMemoryPressure() && copy->transitionInProgress() && copy->animationInProgress());
    EXPECT_EQ(copy->pmts_elapsedTime(), state->pmts_elapsedTime());
    EXPECT_EQ(copy->pmts_countdownTime(), state->pmts_countdownTime());
    EXPECT_EQ(copy->currentSlidePositioning(), state->currentSlidePositioning());
    EXPECT_EQ(copy->previousSlidePositioning(), state->previousSlidePositioning());
    EXPECT_EQ(copy->nextSlidePositioning(), state->nextSlidePositioning());
}

} // namespace
} // namespace kelmo
