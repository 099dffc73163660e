/*
 * Builds an alert on one of two platform paths and routes a press to the handler given with its
 * button. The path is settled when the alert is made: either m_alertController or m_alertView is
 * set, and later methods test those pointers, so changing the override affects only alerts made
 * afterwards. On the alert view's path the handlers wait in m_actions, where the pressed button's
 * index finds them.
 */
#include "App/Classes/Animations/Jub/AlertView.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"

#include <optional>

namespace kelmo {

namespace {

std::optional<bool>& ControllerOverride()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

bool AlertView::isAlertControllerAvailable()
{
    if (ControllerOverride())
        return *ControllerOverride();
    // The platform layer has its alert controller class: decided once.
    static const bool available = true;
    return available;
}

void AlertView::setAlertControllerAvailableForTesting(bool available)
{
    ControllerOverride() = available;
}

Ref<AlertView> AlertView::alertViewWithTitle(const std::string& title, const std::string& message)
{
    Ref<AlertView> alert = adoptRef(new AlertView());
    if (isAlertControllerAvailable()) {
        alert->m_alertController
            = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::kAlert);
        return alert;
    }
    // No button titles are passed here, so buttons and m_actions grow in step: the second one
    // added has index 1 and finds m_actions[1].
    alert->m_alertView = UIAlertView::alertWithTitle(title, message, alert.get(), nullptr, {});
    // Holds the AlertView while its alert view is shown; dropped at the
    // first button.
    Ref<AlertView> self = alert;
    // The closure is not meant to be called; its captured reference makes a cycle through this
    // object's own member, which assigning null breaks.
    alert->m_keepAliveCompletion = [self] { (void)self; };
    return alert;
}

void AlertView::addActionWithTitle(const std::string& title, Handler handler)
{
    if (!handler) {
        BasicAssertFailed("Invalid parameter not satisfying: handler", __FILE_NAME__, __LINE__, __func__);
        return;
    }
    if (m_alertController) {
        m_alertController->addAction(UIAlertAction::actionWithTitle(
            title, UIAlertActionStyle::kDefault, [handler](UIAlertAction& action) { handler(&action); }));
        return;
    }
    m_actions.push_back(std::move(handler));
    if (m_alertView)
        m_alertView->addButtonWithTitle(title);
}

void AlertView::showInViewController(UIViewController*)
{
    if (m_alertController)
        m_alertController->present();
    else if (m_alertView)
        m_alertView->show();
}

void AlertView::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    // The last reference may be the keep-alive one, dropped below.
    Ref<AlertView> protect(*this);
    if (index >= 0 && static_cast<size_t>(index) < m_actions.size()) {
        // Copied first, because a handler that adds another action could reallocate m_actions
        // while it runs.
        Handler handler = m_actions[static_cast<size_t>(index)];
        handler(nullptr);
    }
    alert.setDelegate(nullptr);
    m_keepAliveCompletion = nullptr;
}

} // namespace kelmo
