/*
 * Routes drawing to the animated layer or the base frame, builds that layer on demand and hands
 * its presentation colours to the view.
 */
#include "App/Classes/UI/Frames/AnimatableFrameView.h"

namespace kelmo {

void AnimatableFrameViewLayer::applyPresentationValues(UIView& view)
{
    if (auto* frame = dynamic_cast<AnimatableFrameView*>(&view)) {
        frame->setAnimatedFillColor(presentationColorForKey(kFillKey));
        frame->setAnimatedStrokeColor(presentationColorForKey(kStrokeKey));
    }
}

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

AnimatedLayer* AnimatableFrameView::animatedLayer()
{
    // m_layerMade, not a null test, records that layerClass was asked: a kind that gives no layer
    // would otherwise be asked again on each drawing pass.
    if (!m_layerMade) {
        m_layerMade = true;
        m_animatedLayer = layerClass();
    }
    return m_animatedLayer.get();
}

void AnimatableFrameView::drawInContext(GraphicsContext& context)
{
    if (m_animationsEnabled) {
        if (AnimatedLayer* layer = animatedLayer()) {
            Jub_drawLayer(*layer, *this, context);
            return;
        }
    }
    BaseOfficeDocumentFrameView::drawInContext(context);
}

} // namespace kelmo
