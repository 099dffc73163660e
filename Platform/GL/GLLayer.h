#pragma once

// The OpenGL ES layer: a layer whose contents are the last frame a
// GLContext presented into it (see GLContext::presentRenderbuffer), so
// window renders, renderInContext and the X11 window show GL frames like
// any other layer. A frame never presented shows transparent.
//
// GLLayerView is a view backed by one: the layer fills the view's bounds
// and follows them, and the view hands it to its context as the drawable.

#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class GLLayer final : public CALayer {
public:
    static Ref<GLLayer> Create() { return adoptRef(new GLLayer()); }

    // An opaque layer shows every presented pixel with full alpha, as if
    // composited over black; on by default. Clear it to keep the frame's
    // own (premultiplied) alpha.
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }

    // Frames presented into the layer so far.
    unsigned long presentedFrames() const { return m_presentedFrames; }
    // Sets a frame (premultiplied ARGB) as the contents and marks the layer
    // for display; what GLContext::presentRenderbuffer calls.
    void showFrame(Ref<GraphicsImage> frame);

protected:
    bool drawsIntoBacking() override { return false; }

private:
    GLLayer() = default;
    bool m_opaque = true;
    unsigned long m_presentedFrames = 0;
};

class GLLayerView : public UIView {
public:
    static Ref<GLLayerView> Create(GraphicsRect frame = {}) { return adoptRef(new GLLayerView(frame)); }
    GLLayer& glLayer() { return m_glLayer; }
    void setBounds(GraphicsRect bounds) override;

protected:
    explicit GLLayerView(GraphicsRect frame);

private:
    Ref<GLLayer> m_glLayer;
};

} // namespace kelmo
