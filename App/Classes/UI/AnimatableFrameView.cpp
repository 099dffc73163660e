/*
 * Makes a frame only when its rectangle passes the base's test, so callers must check the result
 * for null.
 */
#include "App/Classes/UI/AnimatableFrameView.h"

namespace kelmo {

RefPtr<AnimatableFrameView> AnimatableFrameView::initWithFrame(GraphicsRect frame)
{
    if (!IsAcceptableRect(frame))
        return nullptr;
    return adoptRef(new AnimatableFrameView(frame));
}

AnimatableFrameView::~AnimatableFrameView()
{
    m_animatedFillColor.reset();
    m_animatedStrokeColor.reset();
}

} // namespace kelmo
