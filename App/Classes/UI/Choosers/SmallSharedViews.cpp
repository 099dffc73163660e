/*
 * Holds several small views and controls that do not depend on each other. ActivityScreen is an
 * overlay that finds its spinner and caption again by tag, and LabelTextViewCell is a table cell
 * around one text field, whose placeholder serves as the cell's label. Others set up an alert with
 * a text field, a bar button that setEnabled cannot enable, and a gradient bar. SaneViewFrame
 * guards the overlay, the bar and the cell's layout against unusable frames.
 */
#include "App/Classes/UI/Choosers/SmallSharedViews.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"

#include <cmath>

namespace kelmo {

GraphicsRect SaneViewFrame(GraphicsRect frame)
{
    // Positions may be negative, lengths may not: {NaN, -5, -20, 40} becomes {0, -5, 0, 40}.
    auto sane = [](double value, bool length) { return !std::isfinite(value) || (length && value < 0) ? 0.0 : value; };
    return { sane(frame.x, false), sane(frame.y, false), sane(frame.width, true), sane(frame.height, true) };
}

// ActivityScreen

Ref<ActivityScreen> ActivityScreen::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new ActivityScreen(SaneViewFrame(frame)));
}

ActivityScreen::ActivityScreen(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    setAlpha(0.7);
    // Starts hidden, with the spinner already turning, so showing the overlay is all its owner has
    // to do.
    setHidden(true);
    // Four flexible margins and no flexible size: the spinner keeps its size and stays centred
    // when the overlay is resized.
    const unsigned margins = kUIViewAutoresizingFlexibleLeftMargin | kUIViewAutoresizingFlexibleRightMargin
        | kUIViewAutoresizingFlexibleTopMargin | kUIViewAutoresizingFlexibleBottomMargin;
    setAutoresizingMask(margins);
    Ref<UIActivityIndicatorView> spinner = UIActivityIndicatorView::Create(UIActivityIndicatorViewStyle::kWhiteLarge);
    spinner->setFrame({ frame.width / 2 - kIndicatorSide / 2, frame.height / 2 - kIndicatorSide / 2, kIndicatorSide,
        kIndicatorSide });
    spinner->setAutoresizingMask(margins);
    spinner->setTag(kIndicatorTag);
    spinner->startAnimating();
    addSubview(spinner);
}

UIActivityIndicatorView* ActivityScreen::indicator()
{
    // The cast is unchecked, so kIndicatorTag must stay on the spinner alone among this view and
    // its subviews. The same holds for kLabelTag and the label.
    return static_cast<UIActivityIndicatorView*>(viewWithTag(kIndicatorTag));
}

UILabel* ActivityScreen::label()
{
    return static_cast<UILabel*>(viewWithTag(kLabelTag));
}

void ActivityScreen::setActionText(const std::string& text)
{
    m_actionText = text;
    UILabel* shown = label();
    // The label is made on first need: empty text with no label adds nothing, while empty text
    // later blanks the label that is there.
    if (!shown && !text.empty()) {
        Ref<Font> font = Font::CreateWithUTF8(kFontName, kFontSize);
        // In the overlay's own coordinates: its frame's x would push the
        // line off an overlay that is not at its parent's left edge.
        UIView* spinner = indicator();
        const GraphicsRect below = spinner ? spinner->frame() : GraphicsRect {};
        // Sits right under the spinner: one at y 100 with height 40 puts the label at 140. A line
        // height of 19.1 is rounded up to 20, so a full line fits.
        Ref<UILabel> made
            = UILabel::Create({ bounds().x, below.y + below.height, bounds().width, std::ceil(font->lineHeight()) });
        made->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        made->setTextColor({ 1, 1, 1, 1 });
        made->setTextAlignment(StringDrawing::Alignment::kCenter);
        made->setFont(font);
        made->setNumberOfLines(1);
        made->setTag(kLabelTag);
        addSubview(made);
        shown = made.get();
    }
    if (shown)
        shown->setText(Unicode::DecodeUTF8Lossy(text));
}

// LabelTextViewCell

Ref<LabelTextViewCell> LabelTextViewCell::initWithStyle(UITableViewCellStyle style, std::string reuseIdentifier)
{
    return adoptRef(new LabelTextViewCell(style, std::move(reuseIdentifier)));
}

LabelTextViewCell::LabelTextViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      m_textField(makeTextField())
{
    m_textField->setDelegate(this);
    contentView().addSubview(m_textField);
}

LabelTextViewCell::~LabelTextViewCell()
{
    // The field may outlive the cell (held by a callback's caller).
    if (m_textField->delegate() == this)
        m_textField->setDelegate(nullptr);
}

Ref<UITextField> LabelTextViewCell::makeTextField()
{
    Ref<UITextField> field = UITextField::Create();
    field->setBorderStyle(UITextBorderStyle::kNone);
    field->setTextColor({ 0, 0, 0, 1 });
    field->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    field->autocorrectionType = UITextAutocorrectionType::kNo;
    field->keyboardType = UIKeyboardType::kDefault;
    field->returnKeyType = UIReturnKeyType::kDone;
    field->setClearButtonMode(UITextFieldViewMode::kWhileEditing);
    return field;
}

// The label lives in the field's placeholder, so a new field brings its own. The old field's
// delegate is cleared just when it is still this cell, which spares one set by somebody else in
// the meantime.
void LabelTextViewCell::setTextField(Ref<UITextField> field)
{
    if (field.get() == m_textField.get())
        return;
    if (m_textField->delegate() == this)
        m_textField->setDelegate(nullptr);
    m_textField->removeFromSuperview();
    m_textField = std::move(field);
    m_textField->setDelegate(this);
    contentView().addSubview(m_textField);
    setNeedsLayout();
}

void LabelTextViewCell::setLabel(const std::string& text)
{
    // No other copy of the label is kept; label() reads the placeholder back, so bytes that are
    // not valid UTF-8 do not survive the round trip.
    m_textField->setPlaceholder(Unicode::DecodeUTF8Lossy(text));
}

std::string LabelTextViewCell::label() const
{
    return Unicode::EncodeUTF8(m_textField->placeholder());
}

void LabelTextViewCell::setFocus()
{
    // Drops a pending request so that didMoveToWindow does not take the focus a second time.
    m_focusOnShow = false;
    m_textField->becomeFirstResponder();
}

bool LabelTextViewCell::textFieldShouldReturn(UITextField& field)
{
    if (&field != m_textField.get())
        return true;
    // Giving up the keyboard or running the callback may release the last outside reference to the
    // cell.
    Ref<LabelTextViewCell> keep(*this);
    field.resignFirstResponder();
    if (returned) {
        // A copy runs, because the callback may assign to returned, which would destroy the
        // function during its own call.
        const std::function<void(LabelTextViewCell&)> told = returned;
        told(*this);
    }
    return true;
}

void LabelTextViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const GraphicsRect cell = SaneViewFrame(frame());
    // A cell narrower than both insets gets a field of width 0. Vertically the field sits 2 points
    // below centre: a cell 10 points taller than it gives y = 10 / 2 + 2 = 7.
    const double width = cell.width - 2 * kInset;
    m_textField->setFrame({ kInset, (cell.height - kFieldHeight) / 2 + 2, width > 0 ? width : 0, kFieldHeight });
}

void LabelTextViewCell::didMoveToWindow()
{
    UITableViewCell::didMoveToWindow();
    // UIKit also calls this when a view leaves its window, hence the window() test. The flag is
    // cleared first, so the focus is asked for once.
    if (m_focusOnShow && window()) {
        m_focusOnShow = false;
        m_textField->becomeFirstResponder();
    }
}

// MultiSelectTableViewCell

Ref<MultiSelectTableViewCell> MultiSelectTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::string reuseIdentifier)
{
    return adoptRef(new MultiSelectTableViewCell(style, std::move(reuseIdentifier)));
}

MultiSelectTableViewCell::MultiSelectTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
}

MultiSelectTableViewCell::~MultiSelectTableViewCell()
{
    m_sheet = nullptr;
    m_service = nullptr;
}

// UITextAlert

Ref<UIAlertView> UITextAlert::initWithTitle(std::string title, std::string message, UIAlertViewDelegate* delegate,
    const std::string* cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
{
    // One further button only; more is the caller's mistake, made visible.
    KELMO_BASIC_ASSERT(otherButtonTitles.size() <= 1);
    // At most the first button is passed on; given two, the second is dropped.
    std::vector<std::string> others;
    if (!otherButtonTitles.empty())
        others.push_back(otherButtonTitles.front());
    Ref<UIAlertView> alert
        = UIAlertView::alertWithTitle(std::move(title), std::move(message), delegate, cancelButtonTitle, others);
    // The style comes before the lookup, since the plain text input style is what gives the alert
    // a field at index 0.
    alert->setAlertViewStyle(UIAlertViewStyle::kPlainTextInput);
    if (UITextField* field = alert->textFieldAtIndex(0))
        field->autocapitalizationType = UITextAutocapitalizationType::kSentences;
    return alert;
}

UITextField* UITextAlert::textField(const UIAlertView& alert)
{
    return alert.textFieldAtIndex(0);
}

// BarButtonItemPrivateEnabled

Ref<BarButtonItemPrivateEnabled> BarButtonItemPrivateEnabled::itemWithTitle(
    std::string title, Style style, Action action)
{
    Ref<BarButtonItemPrivateEnabled> item = adoptRef(new BarButtonItemPrivateEnabled());
    item->title = std::move(title);
    item->style = style;
    item->action = std::move(action);
    return item;
}

Ref<BarButtonItemPrivateEnabled> BarButtonItemPrivateEnabled::itemWithImage(
    RefPtr<UIImage> image, Style style, Action action)
{
    Ref<BarButtonItemPrivateEnabled> item = adoptRef(new BarButtonItemPrivateEnabled());
    item->image = std::move(image);
    item->style = style;
    item->action = std::move(action);
    return item;
}

void BarButtonItemPrivateEnabled::setEnabled(bool)
{
    // The argument is ignored: setEnabled(true) leaves the item disabled too.
    UIBarButtonItem::setEnabled(false);
}

// DividerBar

Ref<DividerBar> DividerBar::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new DividerBar(SaneViewFrame(frame)));
}

DividerBar::DividerBar(GraphicsRect frame) : UIView(frame) { }

void DividerBar::drawRect(const GraphicsRect&)
{
    // The whole bar, so a partial redraw keeps one gradient end to end.
    const GraphicsRect area = bounds();
    DrawRectangularGradient(false,
        { kStart.red, kStart.green, kStart.blue, kStart.alpha, kEnd.red, kEnd.green, kEnd.blue, kEnd.alpha },
        CGRectMake(area.x, area.y, area.width, area.height));
}

} // namespace kelmo
