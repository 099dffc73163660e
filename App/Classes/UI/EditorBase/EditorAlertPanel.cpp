/*
 * Draws an alert as a card on a dimmed view and turns taps and keys into button presses on that
 * alert. Present shows the alert, lays the panel over the whole window and gives it the keys;
 * TakeDown reverses this. The constructor builds the labels and buttons once and tags them, and
 * layoutSubviews finds them again by tag at each layout. Buttons, Return and Escape all end in
 * press, which hands the index to the alert. The text field is only borrowed from the alert, so
 * detach has to return it before the panel goes.
 */
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"

#include "Platform/Text/Font.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kPadding = 16;
constexpr double kTitleHeight = 26;
constexpr double kMessageHeight = 40;
constexpr double kFieldHeight = 30;
constexpr double kButtonHeight = 36;
// A longer message (the names of recovered files) grows the card to this
// many lines.
constexpr size_t kMessageLines = 8;
constexpr GraphicsColor kCardColor { 0.96, 0.96, 0.96, 1 };
constexpr GraphicsColor kButtonColor { 0, 0.38, 0.8, 1 };

std::u16string FromUTF8(const std::string& text)
{
    return String::CreateFromUTF8Lossy(text)->Str();
}

} // namespace

Ref<EditorAlertPanel> EditorAlertPanel::Create(UIView& over, UIAlertView& alert)
{
    Ref<EditorAlertPanel> panel = adoptRef(new EditorAlertPanel(over.bounds(), alert));
    // Both sides stretch with the parent, so the dimming still covers it after a resize.
    panel->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    over.addSubview(panel);
    return panel;
}

RefPtr<UIView> EditorAlertPanel::Present(UIView* over, UIAlertView& alert)
{
    // The alert is shown before the window check, so it counts as shown even when no card can be
    // drawn.
    alert.show();
    if (!over || !over->window())
        return nullptr;
    // The card goes over the window rather than the view, so the views around the editor are
    // dimmed and covered too.
    Ref<EditorAlertPanel> panel = Create(*over->window(), alert);
    panel->focus();
    return panel.get();
}

void EditorAlertPanel::TakeDown(RefPtr<UIView>& card)
{
    // The caller's reference is emptied first, so a second TakeDown reached during the removal
    // finds nothing to do.
    RefPtr<UIView> taken = std::move(card);
    card = nullptr;
    // The cast is unchecked: only a card that Present returned may be passed in.
    auto* panel = static_cast<EditorAlertPanel*>(taken.get());
    if (!panel)
        return;
    panel->detach();
    panel->removeFromSuperview();
}

EditorAlertPanel::EditorAlertPanel(GraphicsRect frame, UIAlertView& alert)
    : UIView(frame),
      m_alert(alert),
      m_card(UIView::Create())
{
    setBackgroundColor(kDim);
    setOpaque(false);
    m_card->setBackgroundColor(kCardColor);
    addSubview(m_card);
    Ref<UILabel> title = UILabel::Create();
    title->setFont(Font::SystemFont(17));
    title->setTextAlignment(StringDrawing::Alignment::kCenter);
    title->setText(FromUTF8(alert.title()));
    // Tags are how layoutSubviews finds the parts: 1 is the title, 2 the message, and 100 plus the
    // index a button, so the third button has 102.
    title->setTag(1);
    m_card->addSubview(title);
    Ref<UILabel> message = UILabel::Create();
    message->setFont(Font::SystemFont(13));
    message->setTextAlignment(StringDrawing::Alignment::kCenter);
    message->setNumberOfLines(kMessageLines);
    message->setText(FromUTF8(alert.message()));
    message->setTag(2);
    m_card->addSubview(message);
    // An alert without a field gives null here. As the field's delegate, the panel hears Return
    // through textFieldShouldReturn.
    if (UITextField* field = alert.textFieldAtIndex(0)) {
        field->setBorderStyle(UITextBorderStyle::kLine);
        field->setDelegate(this);
        m_card->addSubview(*field);
    }
    const std::vector<std::string>& buttons = alert.buttonTitles();
    for (size_t i = 0; i < buttons.size(); ++i) {
        Ref<UIButton> button = UIButton::Create();
        button->setTitle(FromUTF8(buttons[i]));
        button->setTitleColor(kButtonColor);
        button->setTag(static_cast<long>(100 + i));
        // The handler keeps the alert's own button index, not the tag, because press passes it
        // straight to the alert.
        const long index = static_cast<long>(i);
        button->addTarget(
            this, [this, index](UIControl&, UIEvent*) { press(index); }, kUIControlEventTouchUpInside);
        m_card->addSubview(button);
    }
    // Places the parts at once, so the card has its frame before the panel joins a window.
    layoutSubviews();
}

EditorAlertPanel::~EditorAlertPanel()
{
    detach();
}

void EditorAlertPanel::detach()
{
    if (UITextField* field = m_alert->textFieldAtIndex(0)) {
        // Both checks leave the field alone when another panel has since taken it over; they also
        // make a second detach harmless, as when TakeDown is followed by the destructor.
        if (field->delegate() == this)
            field->setDelegate(nullptr);
        if (field->superview() == m_card.get())
            field->removeFromSuperview();
    }
}

void EditorAlertPanel::layoutSubviews()
{
    const GraphicsRect area = bounds();
    // An area 800 wide gives the full 360; one 320 wide gives 320 - 32 = 288; below 32 the width
    // stops at 0.
    const double width = std::min(kCardWidth, std::max(0.0, area.width - 2 * kPadding));
    UITextField* field = m_alert->textFieldAtIndex(0);
    double messageHeight = kMessageHeight;
    if (UIView* message = m_card->viewWithTag(2)) {
        // The huge height lets the label report what its text needs at this width.
        const double fits = message->sizeThatFits({ std::max(0.0, width - 2 * kPadding), 1e6 }).height;
        // The message may grow to half the area's height but never gets less than its base height:
        // in an area 568 high, a text needing 300 gets 284.
        if (std::isfinite(fits) && fits > messageHeight)
            messageHeight = std::min(std::ceil(fits), std::max(kMessageHeight, area.height / 2));
    }
    // A sheet of more than three buttons, or of titles a row would cut,
    // stands them in a column; alerts keep their row.
    const size_t count = m_alert->buttonTitles().size();
    bool column = m_alert->kind() == UIAlertView::Kind::kActionSheet && count > 3;
    if (m_alert->kind() == UIAlertView::Kind::kActionSheet && count > 0 && !column) {
        // With a card 360 wide and three buttons, each share is 328 / 3, about 109; one title
        // needing 120 turns the whole sheet into a column.
        const double share = (width - 2 * kPadding) / static_cast<double>(count);
        for (size_t i = 0; i < count && !column; ++i)
            if (UIView* button = m_card->viewWithTag(static_cast<long>(100 + i)))
                column = button->sizeThatFits({ 1e6, kButtonHeight }).width > share;
    }
    const double buttons = column ? kButtonHeight * static_cast<double>(count) : kButtonHeight;
    // A one-row card with a 40-high message and a field is 16 + 26 + 40 + 46 + 36 + 16 = 180 high,
    // and 134 without the field.
    const double height
        = kPadding + kTitleHeight + messageHeight + (field ? kFieldHeight + kPadding : 0) + buttons + kPadding;
    // Rounding down keeps the card's origin on whole points.
    m_card->setFrame({ std::floor((area.width - width) / 2), std::floor((area.height - height) / 2), width, height });
    double y = kPadding;
    if (UIView* title = m_card->viewWithTag(1))
        title->setFrame({ kPadding, y, width - 2 * kPadding, kTitleHeight });
    y += kTitleHeight;
    if (UIView* message = m_card->viewWithTag(2))
        message->setFrame({ kPadding, y, width - 2 * kPadding, messageHeight });
    y += messageHeight;
    // After detach the field may sit in another view, so it is moved only while it is on this
    // card.
    if (field && field->superview() == m_card.get()) {
        field->setFrame({ kPadding, y, width - 2 * kPadding, kFieldHeight });
        y += kFieldHeight + kPadding;
    }
    // Also keeps the division below from a count of zero.
    if (count == 0)
        return;
    if (column) {
        for (size_t i = 0; i < count; ++i)
            if (UIView* button = m_card->viewWithTag(static_cast<long>(100 + i)))
                button->setFrame(
                    { kPadding, y + kButtonHeight * static_cast<double>(i), width - 2 * kPadding, kButtonHeight });
        return;
    }
    const double buttonWidth = (width - 2 * kPadding) / static_cast<double>(count);
    for (size_t i = 0; i < count; ++i)
        if (UIView* button = m_card->viewWithTag(static_cast<long>(100 + i)))
            button->setFrame({ kPadding + buttonWidth * static_cast<double>(i), y, buttonWidth, kButtonHeight });
}

void EditorAlertPanel::focus()
{
    // Without a usable field the panel itself takes the keys, so that Return and Escape still
    // reach handleKeyCommand.
    if (UITextField* field = m_alert->textFieldAtIndex(0); field && field->window()) {
        field->becomeFirstResponder();
        return;
    }
    if (window())
        becomeFirstResponder();
}

long EditorAlertPanel::defaultButton() const
{
    // Return never presses a destructive button ("Don't Save" drops the
    // edits): the first button that is neither it nor the cancel button.
    const long count = static_cast<long>(m_alert->buttonTitles().size());
    for (long i = 0; i < count; ++i)
        if (i != m_alert->cancelButtonIndex() && i != m_alert->destructiveButtonIndex())
            return i;
    for (long i = 0; i < count; ++i)
        if (i != m_alert->cancelButtonIndex())
            return i;
    // A lone cancel button is still pressed by Return. With no buttons the result is kNoIndex,
    // which press ignores.
    return count > 0 ? 0 : UIAlertView::kNoIndex;
}

void EditorAlertPanel::press(long index)
{
    if (index == UIAlertView::kNoIndex)
        return;
    // The tap may end this panel.
    Ref<EditorAlertPanel> protect(*this);
    m_alert->tapButtonAtIndex(index);
}

bool EditorAlertPanel::textFieldShouldReturn(UITextField&)
{
    press(defaultButton());
    // The press has dealt with Return, so the field must not act on it as well.
    return false;
}

bool EditorAlertPanel::handleKeyCommand(const UIKeyCommand& command)
{
    // True means the key is used up; false passes it on to the window's default. Without a cancel
    // button Escape falls back to the default button, so the keyboard can still answer the alert.
    if (command.is("Escape")) {
        const long cancel = m_alert->cancelButtonIndex();
        press(cancel != UIAlertView::kNoIndex ? cancel : defaultButton());
        return true;
    }
    if (command.is("Return") || command.is("KP_Enter")) {
        press(defaultButton());
        return true;
    }
    // The field's own editing keys (paste, copy, cut, select all, undo)
    // go on to the window's default, which gives them to the field.
    if (m_alert->textFieldAtIndex(0) && command.control && !command.alt && command.name.size() == 1) {
        // Upper and lower case count as the same key. The cast matters because tolower is
        // undefined for negative char values.
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(command.name[0])));
        if (key == 'v' || key == 'c' || key == 'x' || key == 'a' || key == 'z')
            return false;
    }
    // The editor's own commands wait while the alert shows; typing goes on
    // to the field (the window's default inserts it).
    return command.control || command.alt;
}

} // namespace kelmo
