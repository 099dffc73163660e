#pragma once

// An alert with buttons and handlers, the same to its callers on either
// path: through the platform's alert controller where the platform has one
// (decided once), else through an alert view whose delegate this is. On the
// second path the AlertView holds itself (keepAliveCompletion) from its
// making until a button is pressed.

#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIViewController.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class AlertView final : public Object, public UIAlertViewDelegate {
public:
    // The handler of a button: the alert action pressed (null on the alert
    // view's path).
    using Handler = std::function<void(UIAlertAction*)>;

    static Ref<AlertView> alertViewWithTitle(const std::string& title, const std::string& message);
    static bool isAlertControllerAvailable();
    // For tests: the path the next alerts take (the platform decides it
    // otherwise).
    static void setAlertControllerAvailableForTesting(bool available);

    // A null handler is a programming error, reported and refused.
    void addActionWithTitle(const std::string& title, Handler handler);
    void showInViewController(UIViewController* controller);

    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;

    UIAlertController* alertController() const { return m_alertController.get(); }
    UIAlertView* alertView() const { return m_alertView.get(); }
    const std::vector<Handler>& actions() const { return m_actions; }
    bool isKeptAlive() const { return static_cast<bool>(m_keepAliveCompletion); }

private:
    AlertView() = default;
    RefPtr<UIAlertController> m_alertController;
    RefPtr<UIAlertView> m_alertView;
    std::vector<Handler> m_actions;
    std::function<void()> m_keepAliveCompletion;
};

} // namespace kelmo
