#pragma once

// A toolbar with a clear background that draws no bar of its own: only its
// items show, over whatever lies beneath it.

#include "Platform/UI/UIViewController.h"

namespace kelmo {

class TransparentToolbar final : public UIToolbar {
public:
    static Ref<TransparentToolbar> Create(GraphicsRect frame = {})
    {
        Ref<TransparentToolbar> toolbar = adoptRef(new TransparentToolbar(frame));
        toolbar->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        toolbar->setOpaque(false);
        return toolbar;
    }
    void drawRect(const GraphicsRect&) override { }
    // The width its items take with the bar's margins, its own height.
    void sizeToFit();

private:
    explicit TransparentToolbar(GraphicsRect frame) : UIToolbar(frame) { }
};

} // namespace kelmo
