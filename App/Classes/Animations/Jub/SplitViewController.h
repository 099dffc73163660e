#pragma once

// The toolkit's master-detail controller: a master pane 320 points wide on
// the left and a detail pane filling the rest, each a navigation
// controller. Portrait and landscape keep their own settings: whether the
// master shows, whether it sits beside the detail (mode 2) or floats over
// it (mode 3, the detail then dimmed and a tap on it hiding the master),
// and whether swipes may show and hide it. A show/hide button (tag 12345,
// "<<<" or ">>>") sits on the detail's top screen. The app's pad shell
// uses a container of its own; this one serves other screens.

#include "BaseClasses.h"

#include "Platform/UI/UIGestureRecognizer.h"

namespace kelmo {

class SplitViewController final : public BaseViewController, public UIGestureRecognizerDelegate {
public:
    // Orientation groups, as bits of a set; an empty set is the current
    // orientation's group.
    enum : unsigned { kPortraitGroup = 1, kLandscapeGroup = 2 };
    enum : int32_t { kModeBeside = 2, kModeOverlay = 3 };
    static constexpr double kMasterWidth = 320;
    static constexpr double kPaneSeconds = 0.2;
    static constexpr long kToggleButtonTag = 12345;

    static Ref<SplitViewController> splitControllerWithMasterNavigationController(
        UINavigationController& master, UINavigationController& detail);
    ~SplitViewController() override;
    // The most recently made one (none once it is gone).
    static SplitViewController* singleton();

    void setMasterMode(int32_t mode, unsigned groups);
    void setMasterVisible(bool visible, unsigned groups);
    void setGesturesAllowed(bool allowed, unsigned groups);
    int32_t masterModeInOrientations(unsigned groups) const;
    bool masterVisibleInOrientations(unsigned groups) const;
    bool gesturesAllowedInOrientations(unsigned groups) const;
    void setMasterMode(int32_t mode) { setMasterMode(mode, 0); }
    int32_t masterMode() const { return masterModeInOrientations(0); }
    void setMasterVisible(bool visible) { setMasterVisible(visible, 0); }
    bool masterVisible() const { return masterVisibleInOrientations(0); }
    void setGesturesAllowed(bool allowed) { setGesturesAllowed(allowed, 0); }
    bool gesturesAllowed() const { return gesturesAllowedInOrientations(0); }

    bool darkenDetailsWhenOverlap = true;
    bool manageToggleButton = true;

    void toggleMaster();
    void updatePanes();
    // Without animation for a duration of 0, else in a view animation of
    // that duration.
    void updatePanesToInterfaceOrientation(int orientation, double duration);
    // The platform's rotation start: the panes follow the new orientation.
    void willRotateToInterfaceOrientation(int orientation, double duration);
    unsigned supportedInterfaceOrientations() const { return 30; }

    bool shouldRecognizeGesture(UIGestureRecognizer& recognizer);
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

    UINavigationController& masterNavigationController() const { return *m_master; }
    UINavigationController& detailNavigationController() const { return *m_detail; }
    UIView* masterHolder() const { return m_masterHolder.get(); }
    UIView* detailHolder() const { return m_detailHolder.get(); }
    UIView* detailMask() const { return m_detailMask.get(); }
    UISwipeGestureRecognizer* leftGesture() const { return m_leftGesture.get(); }
    UISwipeGestureRecognizer* rightGesture() const { return m_rightGesture.get(); }
    UITapGestureRecognizer* tapGesture() const { return m_tapGesture.get(); }

    void loadView() override;
    void viewDidLoad() override;

private:
    SplitViewController(UINavigationController& master, UINavigationController& detail);
    static unsigned groupOf(int orientation);
    unsigned currentGroup() const;
    void updatePanesForGroup(unsigned group);

    int32_t m_masterMode[2] = { kModeOverlay, kModeBeside };
    bool m_masterVisible[2] = { false, true };
    bool m_gesturesAllowed[2] = { true, true };
    bool m_prohibitUpdate = true;
    Ref<UINavigationController> m_master;
    Ref<UINavigationController> m_detail;
    RefPtr<UIView> m_masterHolder;
    RefPtr<UIView> m_detailHolder;
    RefPtr<UIView> m_detailMask;
    RefPtr<UISwipeGestureRecognizer> m_leftGesture;
    RefPtr<UISwipeGestureRecognizer> m_rightGesture;
    RefPtr<UITapGestureRecognizer> m_tapGesture;
    // The orientation a rotation under way turns to (0: the screen's).
    int m_turningTo = 0;
};

} // namespace kelmo
