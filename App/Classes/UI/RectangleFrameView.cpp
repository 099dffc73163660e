#include "App/Classes/UI/RectangleFrameView.h"

namespace kelmo {

RefPtr<RectangleFrameView> RectangleFrameView::initWithFrame(GraphicsRect frame)
{
    if (!IsAcceptableRect(frame))
        return nullptr;
    RefPtr<RectangleFrameView> view = adoptRef(new RectangleFrameView(frame));
    // The dotted outline kind.
    view->setFrameType(2);
    return view;
}

} // namespace kelmo
