/*
 * Builds alert controllers and their actions, and keeps the controllers on show in one list shared
 * by the whole process. present() and dismiss() edit that list by object identity, and
 * isPresented() searches it, so no controller carries a flag of its own. A tap needs a presented
 * controller: it takes the controller off the list first and runs the chosen action's handler
 * last.
 */
#include "Platform/UI/UIAlertController.h"

#include <algorithm>

namespace kelmo {

namespace {

std::vector<Ref<UIAlertController>>& PresentedControllers()
{
    // Each entry is a strong reference, so a presented controller stays alive until dismiss() or
    // reset() drops it.
    static std::vector<Ref<UIAlertController>> presented;
    return presented;
}

} // namespace

Ref<UIAlertAction> UIAlertAction::actionWithTitle(std::string title, UIAlertActionStyle style, Handler handler)
{
    return adoptRef(new UIAlertAction(std::move(title), style, std::move(handler)));
}

void UIAlertAction::run()
{
    // The handler may let go of the last other reference to this action; without this one,
    // m_handler would be destroyed while it is still running.
    Ref<UIAlertAction> keep(*this);
    if (m_handler)
        m_handler(*this);
}

Ref<UIAlertController> UIAlertController::alertControllerWithTitle(
    std::string title, std::string message, UIAlertControllerStyle style)
{
    return adoptRef(new UIAlertController(std::move(title), std::move(message), style));
}

bool UIAlertController::addAction(Ref<UIAlertAction> action)
{
    if (action->style() == UIAlertActionStyle::kCancel
        && std::any_of(m_actions.begin(), m_actions.end(),
            [](const Ref<UIAlertAction>& a) { return a->style() == UIAlertActionStyle::kCancel; }))
        return false;
    m_actions.push_back(std::move(action));
    return true;
}

bool UIAlertController::addTextFieldWithConfigurationHandler(const std::function<void(UITextField&)>& configure)
{
    if (m_style != UIAlertControllerStyle::kAlert)
        return false;
    Ref<UITextField> field = UITextField::Create({ 0, 0, 240, 29 });
    field->setBorderStyle(UITextBorderStyle::kLine);
    // The field joins m_fields only after the handler returns, so textFields() does not list it
    // yet while it is being configured.
    if (configure)
        configure(field);
    m_fields.push_back(std::move(field));
    return true;
}

void UIAlertController::present()
{
    // Presenting twice keeps the one entry and its place in the order.
    if (!isPresented())
        PresentedControllers().push_back(Ref<UIAlertController>(*this));
}

void UIAlertController::dismiss()
{
    std::erase_if(PresentedControllers(), [this](const Ref<UIAlertController>& c) { return c.get() == this; });
}

bool UIAlertController::isPresented() const
{
    const auto& list = PresentedControllers();
    return std::any_of(list.begin(), list.end(), [this](const Ref<UIAlertController>& c) { return c.get() == this; });
}

bool UIAlertController::tapActionWithTitle(const std::string& title)
{
    if (!isPresented())
        return false;
    // dismiss() may drop the last reference to this controller, and m_actions is still in use by
    // the loop.
    Ref<UIAlertController> keep(*this);
    for (const Ref<UIAlertAction>& action : m_actions) {
        // A disabled action does not end the search: with a disabled "OK" at 0 and an enabled "OK"
        // at 1, the second one runs.
        if (action->title() != title || !action->isEnabled())
            continue;
        // The handler may add actions and so reallocate m_actions, which would leave the loop's
        // reference dangling. The loop is not resumed after run() for the same reason.
        Ref<UIAlertAction> chosen = action;
        dismiss();
        chosen->run();
        return true;
    }
    return false;
}

const std::vector<Ref<UIAlertController>>& UIAlertController::presented()
{
    return PresentedControllers();
}

void UIAlertController::reset()
{
    PresentedControllers().clear();
}

} // namespace kelmo
