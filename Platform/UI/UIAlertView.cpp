/*
 * Builds alerts and action sheets whose buttons are known by their position in one list of titles,
 * and passes taps on to a handler and a delegate. Whether an alert is visible is not stored here:
 * show(), dismiss() and isVisible() all work through the list UIApplication keeps. A tap by title
 * becomes a tap by index, which dismisses the alert before anyone is told.
 */
#include "Platform/UI/UIAlertView.h"

#include "Platform/UI/UIApplication.h"

#include <algorithm>

namespace kelmo {

Ref<UIAlertView> UIAlertView::alertWithTitle(std::string title, std::string message, UIAlertViewDelegate* delegate,
    const std::string* cancelTitle, const std::vector<std::string>& otherTitles)
{
    Ref<UIAlertView> alert = adoptRef(new UIAlertView());
    alert->m_title = std::move(title);
    alert->m_message = std::move(message);
    alert->m_delegate = delegate;
    // With a cancel title, m_cancel becomes 0 and the others start at 1; without one it stays
    // kNoIndex and the others start at 0.
    if (cancelTitle)
        alert->m_cancel = alert->addButtonWithTitle(*cancelTitle);
    for (const std::string& other : otherTitles)
        alert->addButtonWithTitle(other);
    return alert;
}

Ref<UIAlertView> UIAlertView::sheetWithTitle(std::string title, UIAlertViewDelegate* delegate,
    const std::string* cancelTitle, const std::string* destructiveTitle, const std::vector<std::string>& otherTitles)
{
    Ref<UIAlertView> sheet = adoptRef(new UIAlertView());
    sheet->m_kind = Kind::kActionSheet;
    sheet->m_title = std::move(title);
    sheet->m_delegate = delegate;
    // The order of these three steps fixes the indexes: destructive "Delete", others "Copy" and
    // "Move", and a cancel title give 0, 1, 2 and 3, so m_destructive is 0 and m_cancel is 3.
    if (destructiveTitle)
        sheet->m_destructive = sheet->addButtonWithTitle(*destructiveTitle);
    for (const std::string& other : otherTitles)
        sheet->addButtonWithTitle(other);
    if (cancelTitle)
        sheet->m_cancel = sheet->addButtonWithTitle(*cancelTitle);
    return sheet;
}

long UIAlertView::addButtonWithTitle(std::string title)
{
    m_buttons.push_back(std::move(title));
    return long(m_buttons.size()) - 1;
}

void UIAlertView::setAlertViewStyle(UIAlertViewStyle style)
{
    m_style = style;
    // Setting a style, even the same one again, replaces the fields and whatever was typed in
    // them; pointers borrowed from textFieldAtIndex must be fetched again.
    m_fields.clear();
    auto add = [this](bool secure) {
        Ref<UITextField> field = UITextField::Create({ 0, 0, 240, 29 });
        field->setBorderStyle(UITextBorderStyle::kLine);
        field->setSecureTextEntry(secure);
        m_fields.push_back(field);
    };
    switch (style) {
    case UIAlertViewStyle::kDefault:
        break;
    case UIAlertViewStyle::kSecureTextInput:
        add(true);
        break;
    case UIAlertViewStyle::kPlainTextInput:
        add(false);
        break;
    case UIAlertViewStyle::kLoginAndPasswordInput:
        add(false);
        add(true);
        break;
    }
}

UITextField* UIAlertView::textFieldAtIndex(size_t index) const
{
    return index < m_fields.size() ? m_fields[index].get() : nullptr;
}

void UIAlertView::show()
{
    UIApplication::presentAlert(*this);
}

bool UIAlertView::isVisible() const
{
    const auto& alerts = UIApplication::presentedAlerts();
    return std::any_of(alerts.begin(), alerts.end(), [&](const Ref<UIAlertView>& a) { return a.get() == this; });
}

void UIAlertView::dismiss()
{
    UIApplication::dismissAlert(*this);
}

bool UIAlertView::tapButtonAtIndex(long index)
{
    // The sign is tested before the cast, since -1 as a size_t would be huge. Passing on kNoIndex,
    // as from cancelButtonIndex() with no cancel button, therefore just returns false.
    if (index < 0 || size_t(index) >= m_buttons.size() || !isVisible())
        return false;
    // The presented list may hold the last reference, which dismiss() drops while the handler and
    // delegate still have to be called.
    Ref<UIAlertView> keep(*this);
    dismiss();
    if (m_handler) {
        // A copy is run, so the handler can call setHandler without destroying the function it is
        // running in.
        Handler handler = m_handler;
        handler(*this, index);
    }
    // Read after the handler has run, so a delegate the handler sets or clears is the one that
    // counts.
    if (m_delegate)
        m_delegate->alertViewClickedButtonAtIndex(*this, index);
    return true;
}

bool UIAlertView::tapButtonWithTitle(const std::string& title)
{
    // With equal titles the first one is tapped; the later ones can be reached by index only.
    auto it = std::find(m_buttons.begin(), m_buttons.end(), title);
    return it != m_buttons.end() && tapButtonAtIndex(long(it - m_buttons.begin()));
}

} // namespace kelmo
