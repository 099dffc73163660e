#include "App/Classes/Animations/Jub/PopoverClasses.h"

#include "Platform/UI/UIView.h"

namespace kelmo {

bool BasePopoverController::presentPopoverFromRect(
    const GraphicsRect& rect, UIView& view, unsigned arrows, bool animated)
{
    // A view that has left its window (a screen gone meanwhile): not shown.
    if (!view.window())
        return false;
    return m_popover->presentPopoverFromRect(rect, view, arrows, animated);
}

} // namespace kelmo
