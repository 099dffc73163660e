/*
 * Puts presented frames into a layer and keeps that layer filling its view's bounds.
 */
#include "Platform/GL/GLLayer.h"

namespace kelmo {

void GLLayer::showFrame(Ref<GraphicsImage> frame)
{
    setContents(std::move(frame));
    ++m_presentedFrames;
    setNeedsDisplay();
}

GLLayerView::GLLayerView(GraphicsRect frame) : UIView(frame), m_glLayer(GLLayer::Create())
{
    const GraphicsRect b = bounds();
    m_glLayer->setFrame({ b.x, b.y, b.width, b.height });
    addSublayer(m_glLayer);
}

void GLLayerView::setBounds(GraphicsRect bounds)
{
    UIView::setBounds(bounds);
    // Read back after the base call, so the layer follows what the view reports.
    const GraphicsRect b = this->bounds();
    m_glLayer->setFrame(b);
}

} // namespace kelmo
