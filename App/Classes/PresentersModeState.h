/*
 * Carries presenter state as plain values in a reference-counted object, with no behaviour beyond
 * loading, saving and copying. Setters only assign: they check nothing, tell nobody and save
 * nothing. The getters return copies, so changing one part of a timer or slide position means
 * reading it, altering the copy and setting it back.
 */
#pragma once

// What the presenter view keeps across a restart in another orientation:
// its status, tray and layout choices, the slides it shows, its two
// timers, the keyboard area while notes are edited and a few progress
// flags. The layout-tray icon and the preferred orientation are saved in
// the settings file.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>

namespace kelmo {

// The default equals a position explicitly set to 0, 0, so no value here can mean "no slide".
struct PresentersModeSlidePositioning {
    int32_t slideIndex = 0;
    // Taps already played on the slide.
    int32_t tapIndex = 0;
    bool operator==(const PresentersModeSlidePositioning&) const = default;
};

// Filled by position in customInitialization, as in { 300, 300, 0, 1 }, so the order of the fields
// matters. Nothing in this class advances a timer: currentSeconds stands still between writes.
// Note the status default: {} is a paused timer, while { 0, 0, 0, 0 } is a running one.
struct PresentersModeTimerState {
    double currentSeconds = 0;
    double initialSeconds = 0;
    // Seconds since the platform's reference date at which the running
    // timer last took its value; 0 when not running.
    double referenceInterval = 0;
    // 0 running, 1 paused.
    uint64_t status = 1;
    // Compares all four fields exactly, so two timers at the same second still differ if their
    // reference times do.
    bool operator==(const PresentersModeTimerState&) const = default;
};

class PresentersModeState final : public Object {
public:
    // The names under which the choices are stored. Changing either string makes the next load
    // find a value missing, which resets both choices and saves the defaults.
    static constexpr const char16_t* kLayoutTrayIconSelectedKey = u"layoutTrayIconSelected";
    static constexpr const char16_t* kPreferredOrientationKey = u"preferredOrientation";

    // The initial values, then the saved preferences.
    static Ref<PresentersModeState> init();
    Ref<PresentersModeState> shallowCopy() const;

    void customInitialization();
    void loadPreferences();
    void savePreferences() const;
    void setAbsentPreferences();

    int32_t presentersModeStatus() const { return m_presentersModeStatus; }
    void setPresentersModeStatus(int32_t value) { m_presentersModeStatus = value; }
    bool scrollingSlideListTrayActivated() const { return m_scrollingSlideListTrayActivated; }
    void setScrollingSlideListTrayActivated(bool value) { m_scrollingSlideListTrayActivated = value; }
    bool layoutButtonActivated() const { return m_layoutButtonActivated; }
    void setLayoutButtonActivated(bool value) { m_layoutButtonActivated = value; }
    int32_t layoutTrayIconSelected() const { return m_layoutTrayIconSelected; }
    // Takes any number, while loadPreferences accepts only 0 to 4; a value outside that range,
    // once saved, reads back as 0.
    void setLayoutTrayIconSelected(int32_t value) { m_layoutTrayIconSelected = value; }
    GraphicsRect keyboardAreaWhenEditingNotes() const { return m_keyboardAreaWhenEditingNotes; }
    void setKeyboardAreaWhenEditingNotes(GraphicsRect value) { m_keyboardAreaWhenEditingNotes = value; }
    int64_t preferredOrientation() const { return m_preferredOrientation; }
    // Loading accepts only 1, 3 and 4, so another value, once saved, is replaced by the default
    // orientation at the next load.
    void setPreferredOrientation(int64_t value) { m_preferredOrientation = value; }
    bool hadMemoryPressure() const { return m_hadMemoryPressure; }
    void setHadMemoryPressure(bool value) { m_hadMemoryPressure = value; }
    bool transitionInProgress() const { return m_transitionInProgress; }
    void setTransitionInProgress(bool value) { m_transitionInProgress = value; }
    bool animationInProgress() const { return m_animationInProgress; }
    void setAnimationInProgress(bool value) { m_animationInProgress = value; }
    PresentersModeTimerState pmts_elapsedTime() const { return m_elapsedTime; }
    void setPmts_elapsedTime(PresentersModeTimerState value) { m_elapsedTime = value; }
    PresentersModeTimerState pmts_countdownTime() const { return m_countdownTime; }
    void setPmts_countdownTime(PresentersModeTimerState value) { m_countdownTime = value; }
    PresentersModeSlidePositioning currentSlidePositioning() const { return m_currentSlidePositioning; }
    void setCurrentSlidePositioning(PresentersModeSlidePositioning value) { m_currentSlidePositioning = value; }
    PresentersModeSlidePositioning previousSlidePositioning() const { return m_previousSlidePositioning; }
    void setPreviousSlidePositioning(PresentersModeSlidePositioning value) { m_previousSlidePositioning = value; }
    PresentersModeSlidePositioning nextSlidePositioning() const { return m_nextSlidePositioning; }
    void setNextSlidePositioning(PresentersModeSlidePositioning value) { m_nextSlidePositioning = value; }
    PresentersModeSlidePositioning flyInPositioning() const { return m_flyInPositioning; }
    void setFlyInPositioning(PresentersModeSlidePositioning value) { m_flyInPositioning = value; }

private:
    // Private, so that outside code gets a state through init, with the preferences already
    // loaded.
    PresentersModeState() = default;

    int32_t m_presentersModeStatus = 0;
    bool m_scrollingSlideListTrayActivated = false;
    bool m_layoutButtonActivated = false;
    int32_t m_layoutTrayIconSelected = 0;
    GraphicsRect m_keyboardAreaWhenEditingNotes {};
    // 0 is not an orientation that loading accepts; it lasts only until loadPreferences runs
    // inside init.
    int64_t m_preferredOrientation = 0;
    bool m_hadMemoryPressure = false;
    bool m_transitionInProgress = false;
    bool m_animationInProgress = false;
    PresentersModeTimerState m_elapsedTime {};
    // Zero seconds and paused at construction; the 300 seconds come from customInitialization.
    PresentersModeTimerState m_countdownTime {};
    PresentersModeSlidePositioning m_currentSlidePositioning {};
    PresentersModeSlidePositioning m_previousSlidePositioning {};
    PresentersModeSlidePositioning m_nextSlidePositioning {};
    PresentersModeSlidePositioning m_flyInPositioning {};
};

} // namespace kelmo
