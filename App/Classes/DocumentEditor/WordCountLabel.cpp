/*
 * Runs the inherited touch handling first, then reports the touch to the delegate if set.
 */
#include "App/Classes/DocumentEditor/WordCountLabel.h"

namespace kelmo {

void WordCountLabel::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    ZoomLabel::touchesEnded(touches, event);
    if (m_viewDelegate)
        m_viewDelegate->wordCountLabelWasTouched();
}

} // namespace kelmo
