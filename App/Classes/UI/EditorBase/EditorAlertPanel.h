#pragma once

// An editor's alert drawn over its view in the window: the dimmed view, a
// card with the alert's title, message, its text field (the alert's own,
// so what is typed is the alert's) and a button for each of its buttons.
// Return in the field or on the card presses the first button that is
// neither the cancel nor a destructive one; Escape presses the cancel
// button.

#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class EditorAlertPanel final : public UIView, public UITextFieldDelegate {
public:
    static constexpr double kCardWidth = 360;
    static constexpr GraphicsColor kDim { 0, 0, 0, 0.4 };

    static Ref<EditorAlertPanel> Create(UIView& over, UIAlertView& alert);
    // Shows the alert and its card over the window `over` is in, the card
    // taking the keys: the card, or none when `over` is in no window (the
    // alert shows alone).
    static RefPtr<UIView> Present(UIView* over, UIAlertView& alert);
    // Takes down a card Present gave and forgets it (none: nothing).
    static void TakeDown(RefPtr<UIView>& card);
    ~EditorAlertPanel() override;

    UIAlertView& alert() const { return *m_alert; }
    // The field takes the keys (when the panel is in a window).
    void focus();
    // Lets go of the alert's field (the alert keeps it).
    void detach();

    bool textFieldShouldReturn(UITextField& field) override;
    bool handleKeyCommand(const UIKeyCommand& command) override;
    bool canBecomeFirstResponder() override { return true; }
    void layoutSubviews() override;

private:
    EditorAlertPanel(GraphicsRect frame, UIAlertView& alert);
    long defaultButton() const;
    void press(long index);
    Ref<UIAlertView> m_alert;
    Ref<UIView> m_card;
};

} // namespace kelmo
