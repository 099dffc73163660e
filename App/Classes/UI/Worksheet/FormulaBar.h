#pragma once

// The one-line strip above the worksheet grid: the selected cell's
// reference at its left, its edit text in a field at its right. Beside the
// field's text it keeps the text as typed (currentFormula) and the
// reference the last tap on the grid appended (appendedFormula), which is
// what lets taps on cells write references into a formula being typed.
// The bar is the field's delegate: it filters edits, answers the clear
// button and commits on Return.

#include "Platform/Foundation/String.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UIView.h"

#include <cstdint>
#include <string>

namespace kelmo {

class WorkSheetViewController;

// The formula field: a text field whose text and editing areas are its
// bounds moved 3 points down, 3 points shorter and 30 points narrower. The
// platform's field is not open to subclasses, so the inset is applied to
// where the bar places the field.
class FormulaTextField {
public:
    FormulaTextField() = delete;
    static GraphicsRect textRectForBounds(GraphicsRect bounds);
    static Ref<UITextField> Create(GraphicsRect frame);
};

class FormulaBar final : public UIView, public UITextFieldDelegate {
public:
    static Ref<FormulaBar> initWithFrame(GraphicsRect frame);
    ~FormulaBar() override;

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    int64_t keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int64_t type);
    int32_t row() const { return m_row; }
    void setRow(int32_t row) { m_row = row; }
    int32_t col() const { return m_col; }
    void setCol(int32_t col) { m_col = col; }
    UITextField& formulaField() const { return *m_formulaField; }
    UILabel& coordLabel() const { return *m_coordLabel; }
    const std::u16string& currentFormula() const { return m_currentFormula; }
    void setCurrentFormula(std::u16string text) { m_currentFormula = std::move(text); }
    const std::u16string& previousValue() const { return m_previousValue; }
    // Empty when no reference is appended.
    const std::u16string& appendedFormula() const { return m_appendedFormula; }
    bool hasAppendedFormula() const { return m_hasAppended; }
    WorkSheetViewController* viewController() const { return m_viewController; }
    void setViewController(WorkSheetViewController* controller) { m_viewController = controller; }

    // Starts editing; whether the field took the focus.
    bool setFocus();
    void hideKeyboard();
    void setCoord(std::u16string text);
    // The field's text, currentFormula and previousValue; appendedFormula
    // keeps its value.
    void setFormula(std::u16string text);
    // The field shows currentFormula followed by reference.
    void appendFormula(std::u16string reference);
    // Whether a tap on a grid cell goes into the formula.
    bool cellClickWillUpdateFormula() const;

    // ---- The field's delegate
    bool shouldChangeCharactersInRange(
        UITextField& field, size_t location, size_t length, const std::u16string& replacement) override;
    bool textFieldShouldClear(UITextField& field) override;
    bool textFieldShouldReturn(UITextField& field) override;

    void layoutSubviews() override;
    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit FormulaBar(GraphicsRect frame);
    Ref<UITextField> makeTextField();
    Ref<UILabel> makeLabelControl();

    bool m_readOnly = false;
    int32_t m_row = 0;
    int32_t m_col = 0;
    Ref<UITextField> m_formulaField;
    std::u16string m_currentFormula;
    WorkSheetViewController* m_viewController = nullptr;
    int64_t m_keyboardType = 0;
    std::u16string m_previousValue;
    std::u16string m_appendedFormula;
    bool m_hasAppended = false;
    Ref<UILabel> m_coordLabel;
};

} // namespace kelmo
