/*
 * Replaces a navigation controller's whole stack when the user picks a segment. The navigation
 * controller holds both the segmented control and the SegmentsController, which points back
 * without a reference. A value change in the control reaches indexDidChangeForSegmentedControl
 * through the handler added at creation, and firstUserExperience calls the same method once for
 * segment 0. Segment i stands for controller i, so titles and controllers must stay in the same
 * order.
 */
#include "App/Classes/UI/Choosers/SegmentsNavigationController.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

Ref<SegmentsController> SegmentsController::initWithNavigationController(
    UINavigationController& navigation, std::vector<Ref<UIViewController>> controllers)
{
    return adoptRef(new SegmentsController(navigation, std::move(controllers)));
}

bool SegmentsController::indexDidChangeForSegmentedControl(UISegmentedControl& control)
{
    const long index = control.selectedSegmentIndex();
    // UIKit reports -1 when no segment is selected, which fails here, as does index 3 with three
    // controllers or any index with an empty list.
    const bool inside = index >= 0 && static_cast<size_t>(index) < m_viewControllers.size();
    KELMO_BASIC_ASSERT(inside);
    if (!inside || !m_navigation)
        return false;
    Ref<UIViewController> chosen = m_viewControllers[static_cast<size_t>(index)];
    Ref<UINavigationController> navigation(*m_navigation);
    if (navigation->viewControllers().size() == 1 && navigation->topViewController() == chosen.get()) {
        chosen->navigationItem().titleView = &control;
        navigation->titleDidChange();
        return true;
    }
    // Pushed over the old stack, then the old controllers go beneath it,
    // so the chosen one appears as a push shows a screen.
    std::vector<Ref<UIViewController>> old = navigation->viewControllers();
    // The chosen controller may sit lower in the stack already, and UIKit refuses to push one that
    // is still there.
    if (chosen->parentViewController() == navigation.get())
        chosen->removeFromParentViewController();
    for (const Ref<UIViewController>& controller : old)
        if (controller.get() != chosen.get())
            controller->navigationItem().titleView = nullptr;
    chosen->navigationItem().titleView = &control;
    navigation->pushViewController(chosen, false);
    // With A and B on the stack and C chosen, the push gives A, B, C and this loop leaves just C.
    for (const Ref<UIViewController>& controller : old) {
        if (controller.get() == chosen.get() || controller->parentViewController() != navigation.get())
            continue;
        // The push told the old top it disappears and takes its view away.
        controller->removeFromParentViewController();
    }
    navigation->titleDidChange();
    return true;
}

Ref<SegmentsNavigationController> SegmentsNavigationController::initWithViewControllers(
    std::vector<Ref<UIViewController>> controllers)
{
    Ref<SegmentsNavigationController> navigation = adoptRef(new SegmentsNavigationController());
    std::vector<SegmentItem> titles;
    for (const Ref<UIViewController>& controller : controllers)
        titles.push_back(std::u16string(String::CreateFromUTF8Lossy(controller->title)->View()));
    navigation->m_segmentsController = SegmentsController::initWithNavigationController(*navigation, controllers);
    navigation->m_segmentedControl = segmentsWithItems(titles);
    navigation->m_segmentedControl->setSegmentedControlStyle(UISegmentedControlStyle::kBar);
    SegmentsController* segments = navigation->m_segmentsController.get();
    navigation->m_segmentedControl->addTarget(
        segments,
        [segments](UIControl& sender, UIEvent*) {
            if (auto* control = dynamic_cast<UISegmentedControl*>(&sender))
                segments->indexDidChangeForSegmentedControl(*control);
        },
        kUIControlEventValueChanged);
    navigation->firstUserExperience();
    return navigation;
}

SegmentsNavigationController::~SegmentsNavigationController()
{
    // Someone else may still hold the SegmentsController; with a null pointer its index method
    // returns false instead of using a destroyed object.
    if (m_segmentsController)
        m_segmentsController->setNavigationController(nullptr);
}

void SegmentsNavigationController::firstUserExperience()
{
    // Setting the index in code sends no value-changed event in UIKit, hence the direct call that
    // follows.
    m_segmentedControl->setSelectedSegmentIndex(0);
    m_segmentsController->indexDidChangeForSegmentedControl(*m_segmentedControl);
}

} // namespace kelmo
