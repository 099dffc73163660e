#pragma once

// A navigation controller whose whole stack is swapped by a segmented
// control: each segment stands for one view controller, and choosing it
// makes that controller the stack's only one, with the control as its
// navigation item's title view. The first controller shows from creation.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UIViewController.h"

#include <vector>

namespace kelmo {

class SegmentsController final : public Object {
public:
    // navigation is not held: it holds this controller (a hold both ways
    // would keep both alive for ever).
    static Ref<SegmentsController> initWithNavigationController(
        UINavigationController& navigation, std::vector<Ref<UIViewController>> controllers);

    const std::vector<Ref<UIViewController>>& viewControllers() const { return m_viewControllers; }
    UINavigationController* navigationController() const { return m_navigation; }
    void setNavigationController(UINavigationController* navigation) { m_navigation = navigation; }
    // The controller of the selected segment becomes the whole stack; false
    // (reported) for a segment index without a controller.
    bool indexDidChangeForSegmentedControl(UISegmentedControl& control);

private:
    SegmentsController(UINavigationController& navigation, std::vector<Ref<UIViewController>> controllers)
        : m_viewControllers(std::move(controllers)),
          m_navigation(&navigation)
    {
    }
    std::vector<Ref<UIViewController>> m_viewControllers;
    UINavigationController* m_navigation;
};

class SegmentsNavigationController final : public TintedNavigationController {
public:
    // One segment per controller, titled with its title, in order.
    static Ref<SegmentsNavigationController> initWithViewControllers(std::vector<Ref<UIViewController>> controllers);
    ~SegmentsNavigationController() override;

    SegmentsController& segmentsController() const { return *m_segmentsController; }
    UISegmentedControl& segmentedControl() const { return *m_segmentedControl; }
    // Selects segment 0 and shows its controller.
    void firstUserExperience();

private:
    SegmentsNavigationController() = default;
    RefPtr<SegmentsController> m_segmentsController;
    RefPtr<UISegmentedControl> m_segmentedControl;
};

} // namespace kelmo
