/*
 * Holds the presenter view's state in memory and keeps two of its values, the layout-tray icon and
 * the preferred orientation, in the settings. A new state gets fixed starting values first and
 * then the saved pair, which is checked on reading and replaced by defaults where it cannot be
 * used. Repaired or default values are written back at once, so merely loading can change the
 * settings. Changes made later through the setters stay in memory until savePreferences is called.
 */
#include "App/Classes/PresentersModeState.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIScreen.h"

namespace kelmo {

Ref<PresentersModeState> PresentersModeState::init()
{
    Ref<PresentersModeState> state = adoptRef(new PresentersModeState());
    state->customInitialization();
    // Must follow customInitialization, which sets the icon to 0 and would wipe out the loaded
    // one. It also gives the preferred orientation its first real value, on every path.
    state->loadPreferences();
    return state;
}

void PresentersModeState::customInitialization()
{
    m_presentersModeStatus = 0;
    m_scrollingSlideListTrayActivated = false;
    m_layoutButtonActivated = false;
    m_layoutTrayIconSelected = 0;
    m_keyboardAreaWhenEditingNotes = {};
    m_hadMemoryPressure = false;
    m_transitionInProgress = false;
    m_animationInProgress = false;
    m_elapsedTime = { 0, 0, 0, 1 };
    // Five minutes left of five, no reference time, paused.
    m_countdownTime = { 300, 300, 0, 1 };
    m_currentSlidePositioning = {};
    m_previousSlidePositioning = {};
    m_nextSlidePositioning = {};
}

void PresentersModeState::loadPreferences()
{
    OfficeFileManager& settings = OfficeFileManager::defaultManager();
    RefPtr<Object> icon = settings.objectForKey(*String::Create(kLayoutTrayIconSelectedKey));
    RefPtr<Object> orientation = settings.objectForKey(*String::Create(kPreferredOrientationKey));
    auto* iconNumber = DynamicCast<Number>(icon.get());
    auto* orientationNumber = DynamicCast<Number>(orientation.get());
    // A value of another type counts as missing.
    if (!iconNumber || !orientationNumber) {
        setAbsentPreferences();
        return;
    }
    // A layout outside the five, or an orientation the screen never takes,
    // reads as the default: the layout tables have five rows.
    const int64_t layout = iconNumber->IntegerValue();
    const int64_t preferred = orientationNumber->IntegerValue();
    // Checked at 64 bits, before the narrowing to int32_t: 4294967298 would otherwise turn into 2
    // and pass as a layout.
    const bool iconValid = layout >= 0 && layout <= 4;
    const bool orientationValid = preferred == 1 || preferred == 3 || preferred == 4;
    if (!iconValid || !orientationValid) {
        // Each half is judged alone. A saved 2 with orientation 2 keeps layout 2 and takes the
        // default orientation; a saved 7 with orientation 3 becomes 0 and 3.
        const int32_t keptIcon = iconValid ? int32_t(layout) : 0;
        setAbsentPreferences();
        m_layoutTrayIconSelected = keptIcon;
        if (orientationValid)
            m_preferredOrientation = preferred;
        // Needed although setAbsentPreferences has just saved: that call stored the defaults, not
        // the half put back since.
        savePreferences();
        return;
    }
    m_layoutTrayIconSelected = int32_t(layout);
    m_preferredOrientation = preferred;
}

// Sets both choices and saves them, replacing whatever was stored. A pad gets landscape left only
// if its screen is that way now; held in portrait, it gets landscape right.
void PresentersModeState::setAbsentPreferences()
{
    m_layoutTrayIconSelected = 0;
    UIScreen& screen = UIScreen::mainScreen();
    if (screen.idiom() != UIUserInterfaceIdiom::kPad)
        m_preferredOrientation = int64_t(UIInterfaceOrientation::kPortrait);
    else
        m_preferredOrientation = screen.orientation() == UIInterfaceOrientation::kLandscapeLeft
            ? int64_t(UIInterfaceOrientation::kLandscapeLeft)
            : int64_t(UIInterfaceOrientation::kLandscapeRight);
    savePreferences();
}

// Both keys are written together because loadPreferences treats one missing value as both missing.
void PresentersModeState::savePreferences() const
{
    OfficeFileManager& settings = OfficeFileManager::defaultManager();
    settings.setObject(
        Number::CreateInteger(m_layoutTrayIconSelected).get(), *String::Create(kLayoutTrayIconSelectedKey));
    settings.setObject(Number::CreateInteger(m_preferredOrientation).get(), *String::Create(kPreferredOrientationKey));
    settings.synchronize();
}

Ref<PresentersModeState> PresentersModeState::shallowCopy() const
{
    // Going through init reads the settings, and may write defaults there; the assignments below
    // then put this object's values over the loaded ones, without saving them.
    Ref<PresentersModeState> copy = init();
    copy->m_presentersModeStatus = m_presentersModeStatus;
    copy->m_scrollingSlideListTrayActivated = m_scrollingSlideListTrayActivated;
    copy->m_layoutButtonActivated = m_layoutButtonActivated;
    copy->m_layoutTrayIconSelected = m_layoutTrayIconSelected;
    copy->m_keyboardAreaWhenEditingNotes = m_keyboardAreaWhenEditingNotes;
    copy->m_countdownTime = m_countdownTime;
    copy->m_elapsedTime = m_elapsedTime;
    copy->m_currentSlidePositioning = m_currentSlidePositioning;
    copy->m_previousSlidePositioning = m_previousSlidePositioning;
    copy->m_nextSlidePositioning = m_nextSlidePositioning;
    copy->m_preferredOrientation = m_preferredOrientation;
    copy->m_hadMemoryPressure = m_hadMemoryPressure;
    copy->m_transitionInProgress = m_transitionInProgress;
    copy->m_animationInProgress = m_animationInProgress;
    return copy;
}

} // namespace kelmo
