#pragma once

// The operator node of a formula tree: a binary operator over two operands
// or a unary one (negation, unary plus) over its right operand.
//
// Operator codes: 2 "+", 3 "-", 4 "*", 5 "/", 7 "=", 8 "<>", 9 "<", 10 ">",
// 11 ">=", 12 "<=", 14 "^", 16 negation, 17 unary plus, 18 "&"; -1 unset.
//
// The node is read two ways. The value path (EvaluateToValue) evaluates both
// operands to values and combines them, spreading arithmetic and comparisons
// over arrays. The scalar path (GetCellType, then the getter of that type)
// answers from the operands in place. Both paths follow one rule set:
// errors travel left first; an empty operand is 0 against a number, the
// empty text against a text and FALSE against a logical; 0^0 and every
// result that is not a finite number are #NUM!.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <cstdint>

namespace kelmo {

class CellOperationContent final : public CellContentBase {
public:
    enum : int32_t {
        kAdd = 2,
        kSubtract = 3,
        kMultiply = 4,
        kDivide = 5,
        kEqual = 7,
        kNotEqual = 8,
        kLess = 9,
        kGreater = 10,
        kGreaterOrEqual = 11,
        kLessOrEqual = 12,
        kPower = 14,
        kNegate = 16,
        kPlus = 17,
        kConcatenate = 18,
    };

    // An empty node: operator -1, no operands.
    explicit CellOperationContent(Object* parent) : CellContentBase(parent) { SetOperator(-1); }
    // Takes both operands (the left may be none) and becomes their parent.
    CellOperationContent(Object* parent, RefPtr<CellContentBase> lhs, int32_t op, RefPtr<CellContentBase> rhs);
    // A copy: operands cloned with the new node as their parent.
    CellOperationContent(Object* parent, const CellOperationContent* source);
    ~CellOperationContent() override;

    int32_t GetCellBaseType() const override { return 4; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellOperationContent(nullptr, this)); }

    int32_t GetOperator() const { return int8_t(GetSubclassByte()); }
    CellContentBase* GetLHS() const { return m_pLHS_.get(); }
    CellContentBase* GetRHS() const { return m_pRHS_.get(); }
    // Replaces what differs; a new operand is re-parented to this node.
    void SetEquationValue(RefPtr<CellContentBase> lhs, int32_t op, RefPtr<CellContentBase> rhs);

    // The operator's text, or none for an unknown code.
    static RefPtr<String> GetOperatorString(int32_t op);
    static bool IsBinaryOperator(int32_t op);
    static bool IsUnaryOperator(int32_t op) { return op == kNegate || op == kPlus; }
    static bool IsComparison(int32_t op) { return op >= kEqual && op <= kLessOrEqual; }
    static bool IsArithmetic(int32_t op)
    {
        return op == kAdd || op == kSubtract || op == kMultiply || op == kDivide || op == kPower;
    }
    static bool IsADisplayTypeCombinationOf(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        return (a == c && b == d) || (b == c && a == d);
    }

    // Value path operations over evaluated values (none reads as empty).
    // Each returns a new value owned by the caller.
    static RefPtr<CellContentBase> EvaluateBinaryOperatorValue(
        CellContext* context, CellContentBase* left, CellContentBase* right, CellStack* stack, int32_t op);
    static RefPtr<CellContentBase> EvaluateCompareValue(
        CellContext* context, CellContentBase* left, CellContentBase* right, CellStack* stack, int32_t op);
    static RefPtr<CellContentBase> EvaluateNegativeValue(
        CellContext* context, CellContentBase* value, CellStack* stack);
    static RefPtr<CellContentBase> EvaluatePositiveValue(
        CellContext* context, CellContentBase* value, CellStack* stack);
    static RefPtr<CellContentBase> EvaluateConcatenateValue(
        CellContext* context, CellContentBase* left, CellContentBase* right, CellStack* stack);
    // The three-way order of two values: numbers < texts < logicals <
    // errors; empty equals 0, the empty text and FALSE.
    static int32_t CompareCellValueContents(CellContext* leftContext, CellContext* rightContext, CellContentBase* left,
        CellContentBase* right, CellStack* stack);
    // A total order of doubles: -inf < finite < +inf < NaN, NaN equal to NaN.
    static int32_t CompareNumbers(double a, double b);

    int32_t DoGetCellType(CellContext* context, CellStack* stack) override;
    double DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    RefPtr<String> DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    bool DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    int32_t DoGetErrorValue(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(CellContext* context) const override;
    RefPtr<String> DoGetEditString(bool localised) const override;
    void DoGetDependantCells(
        std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors) override;
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;
    void ShiftReferences(ShiftReferencesContext* context) override;
    CellContentBase* ConvertRangesToArrays(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    void GetChildContents(std::vector<CellContentBase*>& out) const override;

protected:
    void TakeChildContents(std::vector<RefPtr<CellContentBase>>& out) override;

private:
    // The scalar-path arithmetic result: the number, or an error code.
    bool ScalarArithmetic(CellContext* context, CellStack* stack, double* number, int32_t* error);

    // The code lives in the base's spare byte; a code past it is unset.
    void SetOperator(int32_t op) { SetSubclassByte(uint8_t(op >= -1 && op <= INT8_MAX ? op : -1)); }

    RefPtr<CellContentBase> m_pLHS_;
    RefPtr<CellContentBase> m_pRHS_;
};

static_assert(sizeof(void*) != 8 || sizeof(CellOperationContent) <= 40, "CellOperationContent grew past 40 bytes");

} // namespace kelmo
