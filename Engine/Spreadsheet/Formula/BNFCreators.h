#pragma once

// The object creators of the formula grammar's structure and constants.
// Each turns the match of one rule (a BNFResult) into a new cell content, or
// none; the cookie (a SpreadsheetBNFCreateObjectCookie, may be none) learns
// whether the text was a formula and which number format a constant
// implies. Operator chains and array rows are matched as repeats, so their
// creators walk flat lists of sub-results; an operator chain is built
// directly in precedence order.

#include "Engine/Base/Grammar/BNFBase.h"

namespace kelmo {

#define KELMO_BNF_CREATOR(Name)                                                                                        \
    class Name final : public BNFObjectCreator {                                                                       \
    public:                                                                                                            \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;    \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
    };

// FORMULA: the value of FORMULA_VALUE; marks the cookie as a formula.
KELMO_BNF_CREATOR(FormulaCellCreator)
// FORMULA_EXPRESSION: TERM and its (BINARY_OPERATOR, TERM) repeats as one
// operator tree in precedence order, or the lone TERM's value.
KELMO_BNF_CREATOR(FormulaExpressionCellCreator)
// BRACKETED_FORMULA_VALUE: the inner value, marked bracketed.
KELMO_BNF_CREATOR(BracketedCellCreator)
// UNARY_EQUATION: a negation (16) or unary plus (17) node.
KELMO_BNF_CREATOR(UnaryEquationCellCreator)
// ARRAY: a CellArray of the rows, each row its values (rows may differ in
// length; nothing pads them).
KELMO_BNF_CREATOR(ArrayCellCreator)
KELMO_BNF_CREATOR(QuotedStringConstantCellCreator)
// STRING_CONSTANT: the text with doubled double quotes made single.
KELMO_BNF_CREATOR(StringConstantCellCreator)
KELMO_BNF_CREATOR(LogicalConstantCellCreator)
KELMO_BNF_CREATOR(ErrorCellCreator)
// DELETED_REFERENCE: a sheet's place that no longer exists (Sheet1!#REF!),
// the error #REF!.
KELMO_BNF_CREATOR(DeletedReferenceCellCreator)
// NUM_CONST, UNSIGNED_NUM_CONST, ENGINEERING_CONST: the number as far as
// the covered text forms one; a number too large for a double is #NUM!.
// ENGINEERING_CONST implies a 2-decimal scientific format.
KELMO_BNF_CREATOR(NumberConstantCellCreator)
// PCNT_CONST: x / 100 marked as percentage, with a percent format of 0 or 2
// decimals.
KELMO_BNF_CREATOR(PercentageConstantCellCreator)
// CURRENCY_CONST: the number, with a currency format of the symbol's code.
KELMO_BNF_CREATOR(CurrencyConstantCellCreator)
// DATE_TIME_CONSTANT: the serial number in the sheet's date system, with a
// date or time format; none for a shape that is no real date.
KELMO_BNF_CREATOR(DateCellCreator)

// ---- funcs: function calls
// FUNCTION: a CellFunctionContent of the registered number and the
// arguments, each re-shaped by precedence on its own; an omitted argument
// is an empty entry. A name the registry does not know gives a call that
// keeps the name and its arguments and evaluates to #NAME?.
KELMO_BNF_CREATOR(FunctionCellCreator)

#undef KELMO_BNF_CREATOR

} // namespace kelmo
