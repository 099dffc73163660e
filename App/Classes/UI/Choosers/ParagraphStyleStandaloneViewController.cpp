/*
 * Hosts a ParagraphStyleView as the whole view of a screen. The delegate and the button mode are
 * stored here as well as in the panel, so they can be set before or after loadView() makes it.
 * Pushes and pops go to the navigation controller and do nothing when there is none.
 */
#include "App/Classes/UI/Choosers/ParagraphStyleStandaloneViewController.h"

#include "App/Classes/UI/Choosers/ParagraphStyleView.h"

namespace kelmo {

void ParagraphStyleStandaloneViewController::loadView()
{
    Ref<ParagraphStyleView> panel
        = ParagraphStyleView::initWithFrame({ 0, 0, kContentSize.width, kContentSize.height });
    panel->setAutoresizesSubviews(true);
    panel->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    panel->setViewDelegate(m_delegate);
    // A new panel starts out momentary while this controller starts out not momentary, so the
    // stored value has to be handed over even if nobody set it.
    panel->setMomentaryCharacterStyleButtons(m_momentary);
    setView(panel.get());
}

ParagraphStyleView* ParagraphStyleStandaloneViewController::styleView() const
{
    // Asks for the view without loading it, so the answer is null before loadView() and the
    // setters below then just store their value.
    return dynamic_cast<ParagraphStyleView*>(viewIfLoaded());
}

void ParagraphStyleStandaloneViewController::setViewDelegate(ParagraphStyleDelegate* delegate)
{
    m_delegate = delegate;
    if (ParagraphStyleView* panel = styleView())
        panel->setViewDelegate(delegate);
}

void ParagraphStyleStandaloneViewController::setMomentaryCharacterStyleButtons(bool momentary)
{
    // The panel reads this flag when it builds its header, so buttons already on screen keep their
    // mode until the table asks for the header again.
    m_momentary = momentary;
    if (ParagraphStyleView* panel = styleView())
        panel->setMomentaryCharacterStyleButtons(momentary);
}

void ParagraphStyleStandaloneViewController::pushViewController(UIViewController& controller, bool animated)
{
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(controller, animated);
}

void ParagraphStyleStandaloneViewController::popViewControllerAnimated(bool animated)
{
    if (UINavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(animated);
}

} // namespace kelmo
