#include "App/Classes/UI/RectangleFrameView.h"

namespace kelmo {

KELMO_FRAME_KIND_INIT(RectangleFrameView)

} // namespace kelmo
