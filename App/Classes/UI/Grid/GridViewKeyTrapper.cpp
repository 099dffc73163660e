// The grid's hidden key trapper: while it is first responder a hardware
// keyboard's arrows, Return, paging and typing reach the editor screen as
// the trapper's notifications, and no on-screen keyboard shows.

#include "App/Classes/UI/Grid/GridView.h"

#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"

namespace kelmo {

bool GridView::becomeFirstResponder()
{
    if (!m_cursorTrapper) {
        m_cursorTrapper = CursorKeyTrapper::Create();
        addSubview(*m_cursorTrapper);
    }
    m_cursorTrapper->hideInputView(true);
    return m_cursorTrapper->isFirstResponder() || m_cursorTrapper->becomeFirstResponder();
}

void GridView::RemoveCursorTrapper()
{
    if (!m_cursorTrapper)
        return;
    Ref<CursorKeyTrapper> trapper = *m_cursorTrapper;
    m_cursorTrapper = nullptr;
    trapper->setDontOverride(true);
    if (trapper->isFirstResponder())
        trapper->resignFirstResponder();
    trapper->removeFromSuperview();
}

} // namespace kelmo
