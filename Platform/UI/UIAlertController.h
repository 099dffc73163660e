#pragma once

// The alert controller as a model: a title, a message, a style (action
// sheet 0, alert 1), actions with styles (default 0, cancel 1,
// destructive 2) and an enabled flag, and text fields each made by a
// configuration handler. present() puts it on the list of controllers on
// show, where the harness reads it, types into its fields and taps its
// actions; a tap on an enabled action dismisses it, then runs the
// action's handler. A disabled action cannot be tapped. At most one cancel
// action; a second is refused.
//
// What the app uses: actions with styles and enabled, text fields with
// configuration handlers, present and dismiss.

#include "Platform/Foundation/Object.h"
#include "Platform/UI/UITextField.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo {

enum class UIAlertActionStyle { kDefault = 0, kCancel = 1, kDestructive = 2 };
enum class UIAlertControllerStyle { kActionSheet = 0, kAlert = 1 };

class UIAlertAction final : public Object {
public:
    using Handler = std::function<void(UIAlertAction&)>;
    static Ref<UIAlertAction> actionWithTitle(std::string title, UIAlertActionStyle style, Handler handler = nullptr);
    const std::string& title() const { return m_title; }
    UIAlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void run();

private:
    UIAlertAction(std::string title, UIAlertActionStyle style, Handler handler)
        : m_title(std::move(title)),
          m_style(style),
          m_handler(std::move(handler))
    {
    }
    std::string m_title;
    UIAlertActionStyle m_style;
    Handler m_handler;
    bool m_enabled = true;
};

class UIAlertController final : public Object {
public:
    static Ref<UIAlertController> alertControllerWithTitle(
        std::string title, std::string message, UIAlertControllerStyle style);
    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    UIAlertControllerStyle preferredStyle() const { return m_style; }

    // False (and nothing added) for a second cancel action.
    bool addAction(Ref<UIAlertAction> action);
    const std::vector<Ref<UIAlertAction>>& actions() const { return m_actions; }
    // Text fields exist in alerts only; the handler configures the new one.
    bool addTextFieldWithConfigurationHandler(const std::function<void(UITextField&)>& configure = nullptr);
    const std::vector<Ref<UITextField>>& textFields() const { return m_fields; }

    void present();
    void dismiss();
    bool isPresented() const;
    // Taps the enabled action with the title: dismisses, then runs it.
    bool tapActionWithTitle(const std::string& title);
    // The controllers on show, oldest first; forgotten by reset.
    static const std::vector<Ref<UIAlertController>>& presented();
    static void reset();

private:
    UIAlertController(std::string title, std::string message, UIAlertControllerStyle style)
        : m_title(std::move(title)),
          m_message(std::move(message)),
          m_style(style)
    {
    }
    std::string m_title, m_message;
    UIAlertControllerStyle m_style;
    std::vector<Ref<UIAlertAction>> m_actions;
    std::vector<Ref<UITextField>> m_fields;
};

} // namespace kelmo
