/*
 * Shows the cell's coordinate in the left quarter and an editable formula in the rest. The text in
 * the field is a base, m_currentFormula, optionally followed by a reference from a tapped cell;
 * tapping another cell replaces that reference, while typing folds it into the base. setFormula
 * loads the cell's text and remembers it for the clear button, and Return hands over to
 * WorkSheetViewController.
 */
#include "App/Classes/UI/Worksheet/FormulaBar.h"

#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>

namespace kelmo {

namespace {

std::u16string FormulaBarText(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

// The characters after which a tap on a cell writes a reference.
bool TakesReferenceAfter(char16_t c)
{
    return std::u16string_view(u"(*+,-/<=>^").find(c) != std::u16string_view::npos;
}

} // namespace

GraphicsRect FormulaTextField::textRectForBounds(GraphicsRect bounds)
{
    // Leaves 3 at the top and 30 at the right; a width under 30 gives 0 and not a negative size.
    return { bounds.x, bounds.y + 3, std::max(0.0, bounds.width - 30), std::max(0.0, bounds.height - 3) };
}

Ref<UITextField> FormulaTextField::Create(GraphicsRect frame)
{
    return UITextField::Create(frame);
}

FormulaBar::FormulaBar(GraphicsRect frame)
    : UIView(frame),
      m_formulaField(UITextField::Create()),
      m_coordLabel(UILabel::Create())
{
}

FormulaBar::~FormulaBar()
{
    // The field may outlive the bar. The delegate is cleared only while it is still this bar, so
    // one set by someone else stays.
    if (m_formulaField->delegate() == this)
        m_formulaField->setDelegate(nullptr);
}

Ref<FormulaBar> FormulaBar::initWithFrame(GraphicsRect frame)
{
    Ref<FormulaBar> bar = adoptRef(new FormulaBar(frame));
    bar->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    // The final controls must exist before the calls below, as setKeyboardType, setReadOnly and
    // layoutSubviews all write to them.
    bar->m_formulaField = bar->makeTextField();
    bar->m_coordLabel = bar->makeLabelControl();
    bar->m_formulaField->setDelegate(bar.get());
    bar->addSubview(*bar->m_formulaField);
    bar->addSubview(*bar->m_coordLabel);
    bar->setKeyboardType(0);
    bar->setReadOnly(false);
    bar->layoutSubviews();
    return bar;
}

Ref<UITextField> FormulaBar::makeTextField()
{
    Ref<UITextField> field = FormulaTextField::Create({});
    field->setBorderStyle(UITextBorderStyle::kNone);
    field->setTextColor(GraphicsColor { 0, 0, 0, 1 });
    field->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    field->setPlaceholder(FormulaBarText(u"Enter value"));
    field->autocorrectionType = UITextAutocorrectionType::kNo;
    field->autocapitalizationType = UITextAutocapitalizationType::kNone;
    field->keyboardType = UIKeyboardType(m_keyboardType);
    field->returnKeyType = UIReturnKeyType::kDone;
    field->setClearButtonMode(UITextFieldViewMode::kWhileEditing);
    return field;
}

Ref<UILabel> FormulaBar::makeLabelControl()
{
    Ref<UILabel> label = UILabel::Create();
    label->setFont(Font::SystemFont(16));
    label->setTextColor(GraphicsColor { 0, 0, 1, 1 });
    return label;
}

void FormulaBar::setReadOnly(bool on)
{
    m_readOnly = on;
    // The placeholder invites typing, so it goes away while the field accepts none.
    m_formulaField->setPlaceholder(on ? std::u16string() : FormulaBarText(u"Enter value"));
    m_formulaField->setUserInteractionEnabled(!on);
}

void FormulaBar::setKeyboardType(int64_t type)
{
    m_keyboardType = type;
    // Other types are clamped to 0 to 4, so 7 becomes 4 and -1 becomes 0, while m_keyboardType
    // keeps the number as given.
    m_formulaField->keyboardType
        = type == 2 ? UIKeyboardType::kNumbersAndPunctuation : UIKeyboardType(std::clamp<int64_t>(type, 0, 4));
}

bool FormulaBar::setFocus()
{
    return m_formulaField->becomeFirstResponder();
}

void FormulaBar::hideKeyboard()
{
    if (m_formulaField->isFirstResponder())
        m_formulaField->resignFirstResponder();
}

void FormulaBar::setCoord(std::u16string text)
{
    m_coordLabel->setText(std::move(text));
}

void FormulaBar::setFormula(std::u16string text)
{
    // The field gets its copy before the text is moved away. m_previousValue is read back from the
    // field, so that textFieldShouldClear compares like with like.
    m_formulaField->setText(text);
    m_currentFormula = std::move(text);
    m_previousValue = m_formulaField->text();
}

void FormulaBar::appendFormula(std::u16string reference)
{
    // The base itself stays unchanged: with "=A1+" a tap on B2 shows "=A1+B2", and a following tap
    // on C3 shows "=A1+C3".
    m_formulaField->setText(m_currentFormula + reference);
    // The caret follows the reference, where the next typed character goes.
    m_formulaField->setSelection(m_formulaField->text().size(), 0);
    m_appendedFormula = std::move(reference);
    m_hasAppended = true;
}

bool FormulaBar::cellClickWillUpdateFormula() const
{
    if (!m_formulaField->isEditing())
        return false;
    const std::u16string& text = m_formulaField->text();
    if (text.empty())
        return false;
    // A reference just appended at the end can still be exchanged for another, even though the
    // text no longer ends in an operator.
    if (m_hasAppended && !m_appendedFormula.empty()) {
        const size_t first = text.find(m_appendedFormula);
        if (first != std::u16string::npos && first + m_appendedFormula.size() == text.size())
            return true;
    }
    const char16_t last = text.back();
    if (TakesReferenceAfter(last))
        return true;
    // A colon counts only once a bracket has been opened: "=SUM(A1:" takes a reference, "A1:" does
    // not.
    return last == u':' && text.find(u'(') != std::u16string::npos;
}

bool FormulaBar::shouldChangeCharactersInRange(
    UITextField& field, size_t location, size_t length, const std::u16string& replacement)
{
    if (m_readOnly)
        return false;
    const std::u16string& text = field.text();
    // Checking location first keeps the subtraction from wrapping below zero.
    if (location > text.size() || length > text.size() - location)
        return false;
    // The field still holds the old text at this point, so the edit is applied to a copy to learn
    // the new base.
    std::u16string changed = text;
    changed.replace(location, length, replacement);
    m_currentFormula = std::move(changed);
    // The reference is now part of the base: typing "+" after "=A1+B2" makes the next tap append
    // to "=A1+B2+".
    m_appendedFormula.clear();
    m_hasAppended = false;
    return true;
}

bool FormulaBar::textFieldShouldClear(UITextField& field)
{
    if (field.text() != m_previousValue) {
        // The first press puts back the text the cell gave.
        field.setText(m_previousValue);
        return false;
    }
    // The text equals the cell's own by now, so this press really empties the field.
    return !m_readOnly;
}

bool FormulaBar::textFieldShouldReturn(UITextField& field)
{
    if (&field != m_formulaField.get())
        return true;
    m_appendedFormula.clear();
    m_hasAppended = false;
    WorkSheetViewController* screen = m_viewController;
    bool answer = true;
    // On a phone with no hardware keyboard and the navigation bar hidden, Return also gives up the
    // focus and answers false.
    if (screen && UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPhone && !screen->hardwareKeyboardInUse()
        && screen->navigationBarHidden()) {
        field.resignFirstResponder();
        answer = false;
    }
    if (screen) {
        // Keeps the controller alive for the duration of the call, whatever the formula change
        // releases.
        Ref<WorkSheetViewController> keep(*screen);
        screen->cellFormulaChanged(true);
    }
    return answer;
}

void FormulaBar::layoutSubviews()
{
    const GraphicsRect b = bounds();
    // At a width of 320 the label spans 5 to 80, and the field starts at 85 with 235, reduced to
    // 205 by the inset.
    const double quarter = b.width / 4;
    m_coordLabel->setFrame({ 5, 0, std::max(0.0, quarter - 5), b.height });
    const GraphicsRect field { quarter + 5, 0, std::max(0.0, b.width - quarter - 5), b.height };
    m_formulaField->setFrame(FormulaTextField::textRectForBounds(field));
}

void FormulaBar::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SetFillColor(GraphicsColor { 0, 0, 0, 1 });
    // The dividing line falls in the gap between label and field, at 81 for a width of 320, and is
    // drawn only over the height that needs repainting.
    context->FillRect({ bounds().width / 4 + 1, dirty.y, 1, dirty.height });
}

void FormulaBar::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // A single tap on the bar counts as a tap on the coordinate; anything else, or a bar without a
    // controller, goes to UIView.
    if (!touches.empty() && touches.front() && touches.front()->tapCount() == 1 && m_viewController) {
        m_viewController->coordTouched();
        return;
    }
    UIView::touchesEnded(touches, event);
}

} // namespace kelmo
