#pragma once

// Alerts and action sheets as models: a title, a message, buttons, the
// cancel and destructive indexes, and a handler or delegate told the index
// of the button tapped. show() puts one on the application's list of
// presented alerts, where a harness (or a window back end) reads and taps
// it; a tap dismisses it, then tells the handler and the delegate.
//
// An alert's style gives it text fields: default 0 (none), secure text 1
// (one secure field), plain text 2 (one field), login and password 3 (a
// field and a secure field); textFieldAtIndex hands them out (null past
// the end). They are text fields off screen: the harness types into them.
//
// What the app uses: alertWithTitle, sheetWithTitle, betterShowInView's
// indexes; alert styles and textFieldAtIndex.

#include "Platform/Foundation/Object.h"
#include "Platform/UI/UITextField.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class UIAlertView;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) = 0;
};

enum class UIAlertViewStyle { kDefault = 0, kSecureTextInput = 1, kPlainTextInput = 2, kLoginAndPasswordInput = 3 };

class UIAlertView : public Object {
public:
    enum class Kind { kAlert, kActionSheet };
    static constexpr long kNoIndex = -1;
    using Handler = std::function<void(UIAlertView&, long)>;

    // An alert: the cancel button first (when given), then the others.
    static Ref<UIAlertView> alertWithTitle(std::string title, std::string message, UIAlertViewDelegate* delegate,
        const std::string* cancelTitle, const std::vector<std::string>& otherTitles);
    // A sheet: the destructive button first (when given), the others, then
    // the cancel button last (when given).
    static Ref<UIAlertView> sheetWithTitle(std::string title, UIAlertViewDelegate* delegate,
        const std::string* cancelTitle, const std::string* destructiveTitle,
        const std::vector<std::string>& otherTitles);

    Kind kind() const { return m_kind; }
    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    const std::vector<std::string>& buttonTitles() const { return m_buttons; }
    long addButtonWithTitle(std::string title);
    long cancelButtonIndex() const { return m_cancel; }
    void setCancelButtonIndex(long index) { m_cancel = index; }
    long destructiveButtonIndex() const { return m_destructive; }
    void setDestructiveButtonIndex(long index) { m_destructive = index; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // What the delegate tells its alerts apart by.
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    UIAlertViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIAlertViewDelegate* delegate) { m_delegate = delegate; }

    UIAlertViewStyle alertViewStyle() const { return m_style; }
    void setAlertViewStyle(UIAlertViewStyle style);
    // Borrowed; null past the style's fields.
    UITextField* textFieldAtIndex(size_t index) const;

    void show();
    bool isVisible() const;
    // Taps the button: dismisses the alert, then tells the handler and the
    // delegate. False for an index out of range or an alert not on show.
    bool tapButtonAtIndex(long index);
    bool tapButtonWithTitle(const std::string& title);
    void dismiss();

private:
    UIAlertView() = default;
    Kind m_kind = Kind::kAlert;
    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttons;
    long m_cancel = kNoIndex;
    long m_destructive = kNoIndex;
    Handler m_handler;
    UIAlertViewDelegate* m_delegate = nullptr;
    long m_tag = 0;
    UIAlertViewStyle m_style = UIAlertViewStyle::kDefault;
    std::vector<Ref<UITextField>> m_fields;
};

} // namespace kelmo
