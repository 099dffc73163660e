/*
 * Evaluates and describes an operator node of a formula tree, with a left and a right operand that
 * it owns. There are two ways to a value: DoEvaluateToValue first evaluates the operands to
 * contents and spreads arrays, while the type, number, text, logical and error reads work on the
 * operands in place. Both ways share the same arithmetic, operand checks and comparison order. On
 * the second way the type comes first, since a number read answers 0 on failure and only type 7
 * tells that an error code is waiting. The rest derives a number format, writes the edit text and
 * passes tree operations on to the operands.
 */
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr int32_t kErrorDivByZero = 2;
constexpr int32_t kErrorValue = 3;
constexpr int32_t kErrorNumber = 6;

// The new content has no parent; whoever stores it in a tree has to set one.
RefPtr<CellContentBase> NewError(int32_t code)
{
    return adoptRef(new CellErrorContent(nullptr, code));
}

RefPtr<CellContentBase> NewNumber(double value)
{
    return adoptRef(new CellNumberContent(nullptr, value, false));
}

// x op y for arithmetic codes and negation (x unused). False with an error
// code for a zero divisor, 0^0, and any operand or result that is not a
// finite number.
bool Arithmetic(int32_t op, double x, double y, double* result, int32_t* error)
{
    double r = 0;
    // The left value is exempt for negation because ScalarArithmetic still reads one there, though
    // it never checks that operand.
    if (!std::isfinite(y) || (op != CellOperationContent::kNegate && !std::isfinite(x))) {
        *error = kErrorNumber;
        return false;
    }
    switch (op) {
    case CellOperationContent::kAdd:
        r = x + y;
        break;
    case CellOperationContent::kSubtract:
        r = x - y;
        break;
    case CellOperationContent::kMultiply:
        r = x * y;
        break;
    case CellOperationContent::kDivide:
        // Tested before dividing, since 1/0 would give infinity and end as kErrorNumber below. 0/0
        // takes this branch too.
        if (y == 0) {
            *error = kErrorDivByZero;
            return false;
        }
        r = x / y;
        break;
    case CellOperationContent::kPower:
        // std::pow(0, 0) returns 1, so this case has to be caught by hand. Zero to the power -1
        // gives infinity and is left to the check after the switch.
        if (x == 0 && y == 0) {
            *error = kErrorNumber;
            return false;
        }
        r = std::pow(x, y);
        break;
    case CellOperationContent::kNegate:
        r = -y;
        break;
    default:
        *error = kErrorValue;
        return false;
    }
    // Catches overflow, such as 1e308 * 10, and results that are not real numbers, such as -8 to
    // the power 0.5, which std::pow answers with NaN.
    if (!std::isfinite(r)) {
        *error = kErrorNumber;
        return false;
    }
    *result = r == 0 ? 0 : r; // no negative zero
    return true;
}

// Whether an operand of arithmetic counts as a number; the allow flag lets a
// reference's text or logical count (operands read in place).
bool AcceptsAsValue(CellContentBase* content, CellContext* context, bool allowReference, CellStack* stack)
{
    // No content at all is accepted, as an empty operand.
    return !content || content->CanBeTreatedAsValue_(context, allowReference, stack, nullptr);
}

// The first error an arithmetic operation meets, left operand first: a
// refused text gives #VALUE!, an error operand its own code. 0 for none.
int32_t OperandError(CellContentBase* content, CellContext* context, bool allowReference, CellStack* stack)
{
    // The callers test the left operand before the right and stop at the first code that is not 0,
    // which is what makes the left error win.
    const int32_t type = WorkbookHelper::GetCellContentType(content, context, stack);
    if (type == 7)
        return content->GetErrorValue(context, stack);
    if (type == 1 && !AcceptsAsValue(content, context, allowReference, stack))
        return kErrorValue;
    // Type -1 is what DoGetCellType answers for an operator it does not know; such an operand is
    // refused.
    if (type == -1)
        return kErrorValue;
    // Arithmetic would refuse this number as well, but only after both operands were checked, and
    // an error on the right would then win over a non-finite left.
    if (type == 2 && !std::isfinite(content->GetNumberValue(context, stack, nullptr)))
        return kErrorNumber;
    return 0;
}

// Arrays spread: the result's size from both operands, a single row or
// column repeating across the other one.
template <typename Combine>
RefPtr<CellContentBase> SpreadOverArrays(
    CellContext* context, CellContentBase* left, CellContentBase* right, Combine combine)
{
    auto* leftArray = DynamicCast<CellArray>(left);
    auto* rightArray = DynamicCast<CellArray>(right);
    // A size of 1 gives way to the other size, otherwise the smaller one counts: 3 and 1 give 3,
    // while 3 and 2 give 2 and the third row or column is dropped.
    auto size = [](int32_t a, int32_t b) { return a == 1 ? b : b == 1 ? a : std::min(a, b); };
    int32_t rows, cols;
    if (leftArray && rightArray) {
        rows = size(leftArray->GetRowCount(context), rightArray->GetRowCount(context));
        cols = size(leftArray->GetColumnCount(context), rightArray->GetColumnCount(context));
    } else {
        // At least one side must be an array or this pointer is null; the callers test that before
        // they call.
        CellArray* only = leftArray ? leftArray : rightArray;
        rows = only->GetRowCount(context);
        cols = only->GetColumnCount(context);
    }
    // Each array's size once: counting an array's columns walks its rows.
    const int32_t leftCols = leftArray ? std::max(1, leftArray->GetColumnCount(context)) : 1;
    // The floor of 1 keeps the modulo in element from dividing by zero when an array is empty.
    const int32_t leftRows = leftArray ? std::max(1, leftArray->GetRowCount(context)) : 1;
    const int32_t rightCols = rightArray ? std::max(1, rightArray->GetColumnCount(context)) : 1;
    const int32_t rightRows = rightArray ? std::max(1, rightArray->GetRowCount(context)) : 1;
    // A side that is not an array gives the same content for each position. For an array the
    // modulo does the repeating: with one column, col % 1 is 0 throughout, and a longer side is
    // never passed, as the result is no larger than it.
    auto element = [&](CellArray* array, CellContentBase* scalar, int32_t col, int32_t row) -> CellContentBase* {
        if (!array)
            return scalar;
        const int32_t arrayCols = array == leftArray ? leftCols : rightCols;
        const int32_t arrayRows = array == leftArray ? leftRows : rightRows;
        return array->GetCellContent(col % arrayCols, row % arrayRows, context, nullptr);
    };
    std::vector<CellArray::Row> result;
    // A negative count would turn into a huge size_t, so it is raised to 0 before the cast.
    result.reserve(size_t(std::max(0, rows)));
    for (int32_t row = 0; row < rows; ++row) {
        CellArray::Row line;
        line.reserve(size_t(std::max(0, cols)));
        for (int32_t col = 0; col < cols; ++col)
            line.push_back(combine(element(leftArray, left, col, row), element(rightArray, right, col, row)));
        result.push_back(std::move(line));
    }
    return adoptRef(new CellArray(nullptr, std::move(result)));
}

// Each row keeps its own length, so rows of unequal length stay unequal in the result. A row that
// cannot be fetched becomes an empty one.
template <typename Each> RefPtr<CellContentBase> MapArray(CellContext* context, CellArray* array, Each each)
{
    std::vector<CellArray::Row> result;
    for (int32_t row = 0; row < array->GetRowCount(context); ++row) {
        CellArray::Row line;
        const CellArray::Row* source = array->GetRow(row);
        for (size_t col = 0; source && col < source->size(); ++col)
            line.push_back(each((*source)[col].get()));
        result.push_back(std::move(line));
    }
    return adoptRef(new CellArray(nullptr, std::move(result)));
}

// The order is negative when the left value comes first, 0 when they are equal and positive when
// the left comes last. With order -1, kLess, kLessOrEqual and kNotEqual hold.
bool ApplyComparison(int32_t op, int32_t order)
{
    switch (op) {
    case CellOperationContent::kEqual:
        return order == 0;
    case CellOperationContent::kNotEqual:
        return order != 0;
    case CellOperationContent::kLess:
        return order < 0;
    case CellOperationContent::kGreater:
        return order > 0;
    case CellOperationContent::kGreaterOrEqual:
        return order >= 0;
    case CellOperationContent::kLessOrEqual:
        return order <= 0;
    default:
        return false;
    }
}

// FALSE comes before TRUE.
int32_t CompareBooleans(bool a, bool b)
{
    return a == b ? 0 : a ? 1 : -1;
}

} // namespace

// ---- Construction

CellOperationContent::CellOperationContent(
    Object* parent, RefPtr<CellContentBase> lhs, int32_t op, RefPtr<CellContentBase> rhs)
    : CellContentBase(parent),
      m_pLHS_(std::move(lhs)),
      m_pRHS_(std::move(rhs))
{
    SetOperator(op);
    // Either side may be null. The unary operators kNegate and kPlus take their value from the
    // right operand.
    if (m_pLHS_)
        m_pLHS_->SetParent(this);
    if (m_pRHS_)
        m_pRHS_->SetParent(this);
}

// Copies deeply: the operands are cloned with this node as their parent, so the two trees share no
// operand. A null source leaves a node with operator -1 and no operands.
CellOperationContent::CellOperationContent(Object* parent, const CellOperationContent* source)
    : CellContentBase(parent, source)
{
    SetOperator(-1);
    if (!source)
        return;
    SetOperator(source->GetOperator());
    if (source->m_pLHS_)
        m_pLHS_ = source->m_pLHS_->CloneWithParent(this);
    if (source->m_pRHS_)
        m_pRHS_ = source->m_pRHS_->CloneWithParent(this);
}

// The operands are moved out before the members are destroyed, so letting the subtree go is left
// to ReleaseChildContents and not to the member destructors.
CellOperationContent::~CellOperationContent()
{
    std::vector<RefPtr<CellContentBase>> children;
    TakeChildContents(children);
    ReleaseChildContents(std::move(children));
}

// Ownership passes to the list, left operand first, and the node is left without operands.
void CellOperationContent::TakeChildContents(std::vector<RefPtr<CellContentBase>>& out)
{
    if (m_pLHS_)
        out.push_back(std::move(m_pLHS_));
    if (m_pRHS_)
        out.push_back(std::move(m_pRHS_));
    m_pLHS_ = nullptr;
    m_pRHS_ = nullptr;
}

// The pointers are borrowed and stay valid only as long as this node keeps its operands. A missing
// operand is skipped, so a list of one does not tell which side it was.
void CellOperationContent::GetChildContents(std::vector<CellContentBase*>& out) const
{
    if (m_pLHS_)
        out.push_back(m_pLHS_.get());
    if (m_pRHS_)
        out.push_back(m_pRHS_.get());
}

// Takes over the given operands. A side passed in unchanged is left as it is, while a new one
// replaces the old and gets this node as parent; null clears the side.
void CellOperationContent::SetEquationValue(RefPtr<CellContentBase> lhs, int32_t op, RefPtr<CellContentBase> rhs)
{
    if (lhs.get() != m_pLHS_.get()) {
        m_pLHS_ = std::move(lhs);
        if (m_pLHS_)
            m_pLHS_->SetParent(this);
    }
    SetOperator(op);
    if (rhs.get() != m_pRHS_.get()) {
        m_pRHS_ = std::move(rhs);
        if (m_pRHS_)
            m_pRHS_->SetParent(this);
    }
}

// The sign alone does not identify the operator: kAdd and kPlus share one, as do kSubtract and
// kNegate. Null marks an unknown operator, which DoGetEditString turns into an empty text.
RefPtr<String> CellOperationContent::GetOperatorString(int32_t op)
{
    switch (op) {
    case kAdd:
    case kPlus:
        return String::Create(u"+");
    case kSubtract:
    case kNegate:
        return String::Create(u"-");
    case kMultiply:
        return String::Create(u"*");
    case kDivide:
        return String::Create(u"/");
    case kEqual:
        return String::Create(u"=");
    case kNotEqual:
        return String::Create(u"<>");
    case kLess:
        return String::Create(u"<");
    case kGreater:
        return String::Create(u">");
    case kGreaterOrEqual:
        return String::Create(u">=");
    case kLessOrEqual:
        return String::Create(u"<=");
    case kPower:
        return String::Create(u"^");
    case kConcatenate:
        return String::Create(u"&");
    default:
        return nullptr;
    }
}

bool CellOperationContent::IsBinaryOperator(int32_t op)
{
    return IsArithmetic(op) || IsComparison(op) || op == kConcatenate;
}

// ---- Value path

RefPtr<CellContentBase> CellOperationContent::EvaluateBinaryOperatorValue(
    CellContext* context, CellContentBase* left, CellContentBase* right, CellStack* stack, int32_t op)
{
    // Arrays are worked out element by element through this same method, so an error stays in its
    // own element: 6 / {2, 0} gives {3, error 2} and not one error for the whole.
    if (DynamicCast<CellArray>(left) || DynamicCast<CellArray>(right)) {
        return SpreadOverArrays(context, left, right, [&](CellContentBase* l, CellContentBase* r) {
            return EvaluateBinaryOperatorValue(context, l, r, stack, op);
        });
    }
    // The operands are values already, so the allowance for text or logicals behind a reference is
    // off here, unlike in ScalarArithmetic.
    for (CellContentBase* operand : { left, right }) {
        if (const int32_t error = OperandError(operand, context, false, stack)) {
            // An operand that is an error is handed on itself; a new error is made only for a
            // value that was refused.
            if (WorkbookHelper::GetCellContentType(operand, context, stack) == 7)
                return operand;
            return NewError(error);
        }
    }
    const double x = WorkbookHelper::GetCellContentValueAsNumber(left, context, stack, nullptr);
    const double y = WorkbookHelper::GetCellContentValueAsNumber(right, context, stack, nullptr);
    double result = 0;
    int32_t error = 0;
    if (!Arithmetic(op, x, y, &result, &error))
        return NewError(error);
    return NewNumber(result);
}

// NaN is given a fixed place above the other numbers and equal to itself. Plain < and > are both
// false for NaN, which would make it equal to everything; here NaN against 5 gives 1.
int32_t CellOperationContent::CompareNumbers(double a, double b)
{
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    if (nanA || nanB)
        return nanA == nanB ? 0 : nanA ? 1 : -1;
    return a < b ? -1 : a > b ? 1 : 0;
}

// Each side is read in its own context, so values from different places can be compared. The
// result is negative, 0 or positive for left before, equal to or after right.
int32_t CellOperationContent::CompareCellValueContents(CellContext* leftContext, CellContext* rightContext,
    CellContentBase* left, CellContentBase* right, CellStack* stack)
{
    const int32_t lt = WorkbookHelper::GetCellContentType(left, leftContext, stack);
    const int32_t rt = WorkbookHelper::GetCellContentType(right, rightContext, stack);
    auto text = [&](CellContentBase* content, CellContext* context) {
        return WorkbookHelper::GetCellContentValueAsText(content, context, -1, stack, nullptr);
    };
    auto number = [&](CellContentBase* content, CellContext* context) {
        return content->GetNumberValue(context, stack, nullptr);
    };
    auto logical = [&](CellContentBase* content, CellContext* context) {
        return content->GetLogicalValue(context, stack, nullptr);
    };
    // An empty value takes the type of the other side: 0, the empty text or
    // FALSE. The order across types is number < text < logical < error.
    switch (lt) {
    // An empty left side against the number 5 compares 0 with 5 and gives -1, against -5 it gives
    // 1. It equals the empty text and FALSE, and comes before an error.
    case 0:
        switch (rt) {
        case 0:
            return 0;
        case 1:
            return MobileHelper::IsEmptySafe(text(right, rightContext).get()) ? 0 : -1;
        case 2:
            return CompareNumbers(0, number(right, rightContext));
        case 6:
            return logical(right, rightContext) ? -1 : 0;
        default:
            return -1;
        }
    // Text is never read as a number here: the text "2" against the number 10 gives 1, because
    // text comes after numbers. Two texts compare without regard to case.
    case 1:
        switch (rt) {
        case 0:
            return MobileHelper::IsEmptySafe(text(left, leftContext).get()) ? 0 : 1;
        case 1: {
            RefPtr<String> a = text(left, leftContext);
            RefPtr<String> b = text(right, rightContext);
            return MobileHelper::CompareStringsNoCase(a.get(), b.get());
        }
        case 2:
            return 1;
        default:
            return -1;
        }
    // A number against text or a logical gives -1 without either value being read.
    case 2:
        switch (rt) {
        case 0:
            return CompareNumbers(number(left, leftContext), 0);
        case 2:
            return CompareNumbers(number(left, leftContext), number(right, rightContext));
        default:
            return -1;
        }
    case 6:
        switch (rt) {
        case 0:
            return logical(left, leftContext) ? 1 : 0;
        case 1:
        case 2:
            return 1;
        default:
            return CompareBooleans(logical(left, leftContext), logical(right, rightContext));
        }
    case 7:
        // Between two errors the lower code ranks higher: code 2 against code 3 gives 1, and equal
        // codes give 0.
        if (rt == 7) {
            const int32_t a = left->GetErrorValue(leftContext, stack);
            const int32_t b = right->GetErrorValue(rightContext, stack);
            return a < b ? 1 : a > b ? -1 : 0;
        }
        return 1;
    default:
        return 0;
    }
}

RefPtr<CellContentBase> CellOperationContent::EvaluateCompareValue(
    CellContext* context, CellContentBase* left, CellContentBase* right, CellStack* stack, int32_t op)
{
    if (DynamicCast<CellArray>(left) || DynamicCast<CellArray>(right)) {
        return SpreadOverArrays(context, left, right,
            [&](CellContentBase* l, CellContentBase* r) { return EvaluateCompareValue(context, l, r, stack, op); });
    }
    // An error operand becomes the result whatever the operator, so even kNotEqual does not give a
    // logical then. The left one wins when both are errors.
    if (WorkbookHelper::GetCellContentType(left, context, stack) == 7)
        return left;
    if (WorkbookHelper::GetCellContentType(right, context, stack) == 7)
        return right;
    const int32_t order = CompareCellValueContents(context, context, left, right, stack);
    return adoptRef(new CellLogicalContent(nullptr, ApplyComparison(op, order)));
}

RefPtr<CellContentBase> CellOperationContent::EvaluateNegativeValue(
    CellContext* context, CellContentBase* value, CellStack* stack)
{
    // Each element is negated by itself, so one refused element does not spoil the others.
    if (auto* array = DynamicCast<CellArray>(value)) {
        return MapArray(
            context, array, [&](CellContentBase* element) { return EvaluateNegativeValue(context, element, stack); });
    }
    if (const int32_t error = OperandError(value, context, false, stack)) {
        if (WorkbookHelper::GetCellContentType(value, context, stack) == 7 && error != 0)
            return value;
        return NewError(error);
    }
    const double y = WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr);
    double result = 0;
    int32_t error = 0;
    // The 0 only fills the unused left place. Negating 0 gives a plain 0, since Arithmetic removes
    // the sign.
    if (!Arithmetic(kNegate, 0, y, &result, &error))
        return NewError(error);
    return NewNumber(result);
}

// Unary plus converts nothing: text, logicals and errors come back as the same content, and only
// an empty value changes, to the number 0. DoGetCellType mirrors this by turning type 0 into 2.
RefPtr<CellContentBase> CellOperationContent::EvaluatePositiveValue(
    CellContext* context, CellContentBase* value, CellStack* stack)
{
    if (auto* array = DynamicCast<CellArray>(value)) {
        return MapArray(
            context, array, [&](CellContentBase* element) { return EvaluatePositiveValue(context, element, stack); });
    }
    if (WorkbookHelper::GetCellContentType(value, context, stack) == 0)
        return NewNumber(0);
    return value;
}

RefPtr<CellContentBase> CellOperationContent::EvaluateConcatenateValue(
    CellContext* context, CellContentBase* left, CellContentBase* right, CellStack* stack)
{
    // Arrays do not spread here: each side stands for its element for the
    // cell.
    RefPtr<CellContentBase> l = WorkbookHelper::GetValueToUse(left, context);
    RefPtr<CellContentBase> r = WorkbookHelper::GetValueToUse(right, context);
    // The pointers in this loop are borrowed from l and r, which have to stay alive until the text
    // is built. The first side that is an error or a non-finite number decides the result.
    for (CellContentBase* operand : { l.get(), r.get() }) {
        const int32_t type = WorkbookHelper::GetCellContentType(operand, context, stack);
        if (type == 7)
            return operand;
        if (type == 2 && !std::isfinite(operand->GetNumberValue(context, stack, nullptr)))
            return NewError(kErrorNumber);
    }
    Ref<MutableString> text = MutableString::Create();
    for (CellContentBase* operand : { l.get(), r.get() }) {
        // A side that yields no text adds nothing, so the other side's text stands alone.
        if (RefPtr<String> part = WorkbookHelper::GetCellContentValueAsText(operand, context, -1, stack, nullptr))
            text->Append(*part);
    }
    return adoptRef(new CellStringContent(nullptr, text.get()));
}

// Both operands are evaluated before the operator is looked at, so an error on the left does not
// stop the right from being evaluated. An unknown operator gives null.
RefPtr<CellContentBase> CellOperationContent::DoEvaluateToValue(
    CellContext* context, CellStack* stack, WorksheetError* errors)
{
    RefPtr<CellContentBase> left = m_pLHS_ ? m_pLHS_->EvaluateToValue(context, stack, errors) : nullptr;
    RefPtr<CellContentBase> right = m_pRHS_ ? m_pRHS_->EvaluateToValue(context, stack, errors) : nullptr;
    if (IsArithmetic(GetOperator()))
        return EvaluateBinaryOperatorValue(context, left.get(), right.get(), stack, GetOperator());
    if (IsComparison(GetOperator()))
        return EvaluateCompareValue(context, left.get(), right.get(), stack, GetOperator());
    switch (GetOperator()) {
    case kNegate:
        return EvaluateNegativeValue(context, right.get(), stack);
    case kPlus:
        return EvaluatePositiveValue(context, right.get(), stack);
    case kConcatenate:
        return EvaluateConcatenateValue(context, left.get(), right.get(), stack);
    default:
        return nullptr;
    }
}

// ---- Scalar path

bool CellOperationContent::ScalarArithmetic(CellContext* context, CellStack* stack, double* number, int32_t* error)
{
    // Negation has no left operand to check. For the other operators the left is checked first, so
    // its error is the one reported.
    if (GetOperator() != kNegate) {
        if ((*error = OperandError(m_pLHS_.get(), context, true, stack)) != 0)
            return false;
    }
    if ((*error = OperandError(m_pRHS_.get(), context, true, stack)) != 0)
        return false;
    // Reached only when the operand checks passed. Arithmetic may still fail, as with a zero
    // divisor, and then sets the error; the number is written only on success.
    const double x = WorkbookHelper::GetCellContentValueAsNumber(m_pLHS_.get(), context, stack, nullptr);
    const double y = WorkbookHelper::GetCellContentValueAsNumber(m_pRHS_.get(), context, stack, nullptr);
    return Arithmetic(GetOperator(), x, y, number, error);
}

// An arithmetic node has to be worked out in full to know its type: 1/2 is type 2, but 1/0 is type
// 7. The result is not kept, so the number and error reads work it out again.
int32_t CellOperationContent::DoGetCellType(CellContext* context, CellStack* stack)
{
    double number = 0;
    int32_t error = 0;
    if (IsArithmetic(GetOperator()) || GetOperator() == kNegate)
        return ScalarArithmetic(context, stack, &number, &error) ? 2 : 7;
    const int32_t l = WorkbookHelper::GetCellContentType(m_pLHS_.get(), context, stack);
    const int32_t r = WorkbookHelper::GetCellContentType(m_pRHS_.get(), context, stack);
    // No comparison is made here: without an error operand the answer is a logical, whichever way
    // it turns out.
    if (IsComparison(GetOperator()))
        return l == 7 || r == 7 ? 7 : 6;
    if (GetOperator() == kConcatenate) {
        if (l == 7 || r == 7)
            return 7;
        // A number that is not finite makes the concatenation an error, in line with
        // EvaluateConcatenateValue. DoGetErrorValue has the matching code.
        for (CellContentBase* operand : { m_pLHS_.get(), m_pRHS_.get() }) {
            if (operand && WorkbookHelper::GetCellContentType(operand, context, stack) == 2
                && !std::isfinite(operand->GetNumberValue(context, stack, nullptr)))
                return 7;
        }
        return 1;
    }
    // An empty operand counts as the number 0; any other type passes through.
    if (GetOperator() == kPlus)
        return r == 0 ? 2 : r;
    return -1;
}

// A failed calculation gives 0 and leaves the errors object untouched, so the type has to be asked
// to tell it from a true 0.
double CellOperationContent::DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError*)
{
    double number = 0;
    int32_t error = 0;
    if (IsArithmetic(GetOperator()) || GetOperator() == kNegate)
        return ScalarArithmetic(context, stack, &number, &error) ? number : 0;
    if (GetOperator() == kPlus)
        return WorkbookHelper::GetCellContentValueAsNumber(m_pRHS_.get(), context, stack, nullptr);
    return 0;
}

// DoGetCellType answers type 1 only for kConcatenate and for kPlus over a text, and those are the
// cases this text is built for. kPlus returns the right text alone, without its sign.
RefPtr<String> CellOperationContent::DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    RefPtr<String> right = WorkbookHelper::GetCellContentValueAsText(m_pRHS_.get(), context, -1, stack, errors);
    if (GetOperator() == kPlus)
        return right;
    Ref<MutableString> text = MutableString::Create();
    if (RefPtr<String> left = WorkbookHelper::GetCellContentValueAsText(m_pLHS_.get(), context, -1, stack, errors))
        text->Append(*left);
    if (right)
        text->Append(*right);
    return text;
}

// kPlus passes on the logical of its operand. Apart from that, only a comparison can be true.
bool CellOperationContent::DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError*)
{
    if (GetOperator() == kPlus)
        return m_pRHS_ && m_pRHS_->GetLogicalValue(context, stack, nullptr);
    if (!IsComparison(GetOperator()))
        return false;
    return ApplyComparison(
        GetOperator(), CompareCellValueContents(context, context, m_pLHS_.get(), m_pRHS_.get(), stack));
}

// Meant to be read once the type is 7. When the arithmetic succeeds after all there is no code to
// report, and kErrorValue is the fallback.
int32_t CellOperationContent::DoGetErrorValue(CellContext* context, CellStack* stack)
{
    double number = 0;
    int32_t error = 0;
    if (IsArithmetic(GetOperator()) || GetOperator() == kNegate)
        return ScalarArithmetic(context, stack, &number, &error) ? kErrorValue : error;
    if (IsBinaryOperator(GetOperator())) {
        for (CellContentBase* operand : { m_pLHS_.get(), m_pRHS_.get() }) {
            if (WorkbookHelper::GetCellContentType(operand, context, stack) == 7)
                return operand->GetErrorValue(context, stack);
        }
        // With no error operand, the other way for a concatenation to have type 7 is a number that
        // is not finite, hence this code.
        if (GetOperator() == kConcatenate)
            return kErrorNumber;
        return kErrorValue;
    }
    if (GetOperator() == kPlus && WorkbookHelper::GetCellContentType(m_pRHS_.get(), context, stack) == 7)
        return m_pRHS_->GetErrorValue(context, stack);
    return kErrorValue;
}

// Asks for the type first and then makes the one read that fits it, packing the result into a new
// content without a parent. A type with no case here gives null.
RefPtr<CellContentBase> CellOperationContent::EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack)
{
    switch (GetCellType(context, stack)) {
    case 1:
        return adoptRef(new CellStringContent(nullptr, GetTextValue(context, stack, nullptr).get()));
    case 2:
        return NewNumber(GetNumberValue(context, stack, nullptr));
    case 6:
        return adoptRef(new CellLogicalContent(nullptr, GetLogicalValue(context, stack, nullptr)));
    case 7:
        return NewError(GetErrorValue(context, stack));
    default:
        return nullptr;
    }
}

// ---- Formats, text, structure

RefPtr<CellNumberFormat> CellOperationContent::GetPreferredNumberFormat(CellContext* context) const
{
    // These numbers are compared with what GetDisplayType returns, so they have to stay equal to
    // its values.
    enum { kNumber = 1, kCurrency = 2, kDate = 4, kTime = 5, kPercent = 6, kScientific = 8 };
    RefPtr<CellNumberFormat> lf = m_pLHS_ ? m_pLHS_->GetPreferredNumberFormat(context) : nullptr;
    RefPtr<CellNumberFormat> rf = m_pRHS_ ? m_pRHS_->GetPreferredNumberFormat(context) : nullptr;
    const bool additive = GetOperator() == kAdd || GetOperator() == kSubtract;
    const bool multiplicative = GetOperator() == kMultiply || GetOperator() == kDivide;
    if (!lf && !rf)
        return nullptr;
    // With a format on one side only, a sum or difference takes it whatever it is. A product or
    // quotient keeps currency, date, time and scientific but drops percent, so a percent times an
    // unformatted value has no preferred format.
    if (!lf || !rf) {
        RefPtr<CellNumberFormat> f = lf ? lf : rf;
        const int32_t type = f->GetDisplayType();
        if (additive)
            return f;
        if (multiplicative && (type == kCurrency || type == kDate || type == kTime || type == kScientific))
            return f;
        return nullptr;
    }
    const int32_t a = lf->GetDisplayType();
    const int32_t b = rf->GetDisplayType();
    // Currency plus currency stays currency, while currency divided by currency has no format.
    // Percent times percent stays percent. A date minus a date gives none, since the difference of
    // two dates is not itself a date.
    if (a == b) {
        if (multiplicative && (a == kPercent || a == kScientific))
            return lf;
        if (additive && a != kDate)
            return lf;
        return nullptr;
    }
    // A date added to a time needs both parts shown, which neither operand's format does, so a
    // combined format is made.
    if (IsADisplayTypeCombinationOf(a, b, kDate, kTime)) {
        if (!additive)
            return nullptr;
        Ref<String> code = String::Create(u"dd/mm/yy hh:mm");
        return CellNumberFormat::CreateDateFormat(code.get());
    }
    // With a percent beside a date or time, a sum takes the left format, and a product or quotient
    // takes the date or time whichever side it is on.
    for (int32_t other : { kDate, kTime }) {
        if (IsADisplayTypeCombinationOf(a, b, other, kPercent)) {
            if (additive)
                return lf;
            if (multiplicative)
                return a == other ? lf : rf;
            return nullptr;
        }
    }
    // A plain number format gives way to the more specific one: number times currency, or currency
    // times number, shows as currency. This holds for any operator that gets here.
    if (a == kNumber)
        return rf;
    if (b == kNumber)
        return lf;
    // For what remains, such as currency with percent, a sum or difference takes the left format
    // and a product has none.
    return additive ? lf : nullptr;
}

RefPtr<String> CellOperationContent::DoGetEditString(bool localised) const
{
    RefPtr<String> op = GetOperatorString(GetOperator());
    if (!op)
        return String::Create();
    Ref<MutableString> text = MutableString::Create();
    RefPtr<String> right = m_pRHS_ ? m_pRHS_->GetEditString(localised) : nullptr;
    // The plus sign is dropped before a number literal, so +5 is written as 5, but it is kept
    // before other operands, as in +A1.
    if (GetOperator() == kPlus) {
        if (!DynamicCast<CellNumberContent>(m_pRHS_.get()))
            text->Append(*op);
    } else if (GetOperator() == kNegate) {
        text->Append(*op);
    } else {
        // A missing operand is left out and the sign is still written.
        if (RefPtr<String> left = m_pLHS_ ? m_pLHS_->GetEditString(localised) : nullptr)
            text->Append(*left);
        text->Append(*op);
    }
    if (right)
        text->Append(*right);
    return text;
}

void CellOperationContent::DoGetDependantCells(
    std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    if (m_pLHS_)
        m_pLHS_->DoGetDependantCells(cells, context, stack, errors);
    // The right side is skipped once the left has reported an error. Without an errors object both
    // sides are collected.
    if (m_pRHS_ && (!errors || !errors->HasError()))
        m_pRHS_->DoGetDependantCells(cells, context, stack, errors);
}

// A unary operator passes the call only to the right operand, a binary one to both. With an
// unknown operator nothing is passed on.
void CellOperationContent::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    if (IsBinaryOperator(GetOperator()) && m_pLHS_)
        m_pLHS_->InvalidateReferenceToWorksheet(worksheet);
    if ((IsBinaryOperator(GetOperator()) || IsUnaryOperator(GetOperator())) && m_pRHS_)
        m_pRHS_->InvalidateReferenceToWorksheet(worksheet);
}

CellContentBase* CellOperationContent::ConvertRangesToArrays(
    CellContext* context, CellStack* stack, WorksheetError* errors)
{
    // The loop goes over pointers to the members, so that a replacement is stored in the node
    // itself and not in a copy.
    for (RefPtr<CellContentBase>* side : { &m_pLHS_, &m_pRHS_ }) {
        if (!*side)
            continue;
        CellContentBase* converted = (*side)->ConvertRangesToArrays(context, stack, errors);
        // An operand that converted itself in place returns its own pointer and needs nothing
        // more. A different one takes its place and needs this node as parent; null leaves that
        // side empty.
        if (converted != side->get()) {
            *side = converted;
            if (converted)
                converted->SetParent(this);
        }
    }
    return this;
}

} // namespace kelmo
