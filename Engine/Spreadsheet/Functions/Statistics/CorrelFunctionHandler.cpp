/*
 * Computes the correlation coefficient of two lists of numbers, or an error code in its place.
 * DoSetupCache resolves both arguments, answers the cases that need no reading and refuses unequal
 * or oversized lists before buffers are reserved. The walks then fill a CorrelArgumentIterator, in
 * which values keep their row-major place and one flag array, shared by both lists, marks the
 * pairs left out. CalculateCorrel reads these arrays in two passes, the means first and then the
 * deviations.
 */
#include "Engine/Spreadsheet/Functions/Statistics/CorrelFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

namespace {

// What an argument stands for: a single-cell reference its cell's value.
RefPtr<CellContentBase> CorrelOperand(CellContentBase* argument, CellContext* context, CellStack* stack)
{
    if (!argument)
        return nullptr;
    if (argument->GetCellBaseType() == 1)
        return argument->EvaluateToValueArrayOrRange(context, stack);
    return argument;
}

int64_t ValueCount(CellContentBase* operand, CellContext* context)
{
    // Widened to 64 bits before multiplying, since 1048576 rows by 16384 columns make 17179869184.
    // A dimension of zero or less gives 0, so the count is never negative.
    const int64_t rows = operand->GetRowCount(context), columns = operand->GetColumnCount(context);
    return rows > 0 && columns > 0 ? rows * columns : 0;
}

} // namespace

// Has to run before the walks, because SetInvalidValue ignores an index beyond the flags. Pairs
// start valid and are only ever cleared. The flags are sized from count1 alone, which relies on
// the caller having found both counts equal.
void CorrelArgumentIterator::init(int64_t count1, int64_t count2)
{
    m_pValuesValid.assign(size_t(count1), 1);
    m_pValues_1.reserve(size_t(count1));
    m_pValues_2.reserve(size_t(count2));
}

void CorrelArgumentIterator::AddValue(bool first, double value)
{
    (first ? m_pValues_1 : m_pValues_2).push_back(value);
}

void CorrelArgumentIterator::SetInvalidValue(size_t index)
{
    if (index < m_pValuesValid.size())
        m_pValuesValid[index] = 0;
}

CorrelFunctionHandler::CorrelFunctionHandler()
    : FunctionHandler(2, 424, KSTR("CORREL"), 2, 0, 2, 2,
        KSTR("The CORREL() function returns the correlation coefficient of the array1 and array2 cell ranges. Use "
             "the correlation coefficient to determine the relationship between two properties. For example, you "
             "can examine the relationship between a location's average temperature and the use of air "
             "conditioners."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    SetAllowReferencesToErrors(true);
}

int32_t CorrelFunctionHandler::AddArgsFromRange(
    CellContentBase* range, CorrelArgumentIterator* iterator, bool first, CellContext* context, CellStack* stack)
{
    const int32_t rows = range->GetRowCount(context), columns = range->GetColumnCount(context);
    size_t index = 0;
    for (int32_t row = 0; row < rows; ++row) {
        // The index moves on in the loop header, so it also steps past places that take a
        // continue: in a two-column range, row 1, column 1 is index 3 whatever came before.
        for (int32_t col = 0; col < columns; ++col, ++index) {
            Ref<WorksheetError> errors = WorksheetError::Create();
            RefPtr<CellContentBase> value = range->GetEvaluatedCellContent(col, row, context, stack, errors.get());
            if (!value) {
                iterator->AddValue(first, 0);
                continue;
            }
            const int32_t type = value->GetCellType(context, stack);
            if (type == 0) {
                iterator->AddValue(first, 0);
                continue;
            }
            if (type == 7) {
                if (const int32_t code = value->GetErrorValue(context, stack))
                    return code;
                continue;
            }
            // A text still adds an entry and only its flag is cleared, so later values keep their
            // place. For 1, a text and 3 the list gets three entries with flags 1, 0, 1, and the
            // text's partner in the other list drops out with it.
            iterator->AddValue(
                first, WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr));
            if (type != 2)
                iterator->SetInvalidValue(index);
        }
    }
    return 0;
}

int32_t CorrelFunctionHandler::AddArgsFromArray(
    CellContentBase* array, CorrelArgumentIterator* iterator, bool first, CellContext* context, CellStack* stack)
{
    const int32_t rows = array->GetRowCount(context), columns = array->GetColumnCount(context);
    size_t index = 0;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < columns; ++col, ++index) {
            CellContentBase* element = array->GetCellContent(col, row, context, nullptr);
            const int32_t type = WorkbookHelper::GetCellContentType(element, context, stack);
            if (type == 7)
                return element->GetErrorValue(context, stack);
            iterator->AddValue(first, WorkbookHelper::GetCellContentValueAsNumber(element, context, stack, nullptr));
            // An element of type 0 is flagged out here as well, whereas AddArgsFromRange lets an
            // empty place take part as 0.
            if (type != 2)
                iterator->SetInvalidValue(index);
        }
    }
    return 0;
}

int32_t CorrelFunctionHandler::AddArgsToIterator(CellContentBase* first, CellContentBase* second,
    CorrelArgumentIterator* iterator, CellContext* context, CellStack* stack)
{
    CellContentBase* operands[2] = { first, second };
    for (int i = 0; i < 2; ++i) {
        CellContentBase* operand = operands[i];
        const int32_t kind = operand ? operand->GetCellBaseType() : -1;
        int32_t code = 0;
        if (kind == 2 || kind == 10)
            code = AddArgsFromRange(operand, iterator, i == 0, context, stack);
        else if (kind == 3)
            code = AddArgsFromArray(operand, iterator, i == 0, context, stack);
        if (code)
            return code;
    }
    return 0;
}

double CorrelFunctionHandler::CalculateCorrel(
    size_t count, const double* values1, const double* values2, const unsigned char* valid, WorksheetError* errors)
{
    size_t k = 0;
    double sumX = 0, sumY = 0;
    for (size_t i = 0; i < count; ++i) {
        if (valid[i]) {
            ++k;
            sumX += values1[i];
            sumY += values2[i];
        }
    }
    if (k <= 1) {
        if (errors)
            errors->SetDivByZero();
        return 0;
    }
    const double mx = sumX / double(k), my = sumY / double(k);
    double sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < count; ++i) {
        if (valid[i]) {
            // Both differences are mean minus value, so the signs cancel in the product. For 1, 2,
            // 3 against 2, 4, 6 the means are 2 and 4, sxx = 2, syy = 8 and sxy = 4, and the
            // result is 4 / sqrt(16) = 1.
            const double dx = mx - values1[i], dy = my - values2[i];
            sxx += dx * dx;
            syy += dy * dy;
            sxy += dx * dy;
        }
    }
    // If the valid values of one list are all 5, sxx and sxy are both 0 and 0 / 0 yields NaN,
    // which the caller turns into code 2.
    return sxy / std::sqrt(sxx * syy);
}

void CorrelFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    RefPtr<CellContentBase> operands[2];
    int32_t kinds[2];
    for (size_t i = 0; i < 2; ++i) {
        operands[i] = CorrelOperand(i < arguments.size() ? arguments[i].get() : nullptr, context, stack);
        kinds[i] = operands[i] ? operands[i]->GetCellBaseType() : -1;
        if (kinds[i] != 2 && kinds[i] != 3 && kinds[i] != 6 && kinds[i] != 10)
            return CacheError(3);
    }
    if (kinds[0] == 6 && kinds[1] == 6)
        return CacheError(2);
    // Kind 6 acts as a list of one. Against a single value it makes one pair, with the same code 2
    // as too few pairs; against any other count it gives the same 7 as lists of unequal length.
    if (kinds[0] == 6 || kinds[1] == 6) {
        CellContentBase* other = kinds[0] == 6 ? operands[1].get() : operands[0].get();
        return CacheError(ValueCount(other, context) == 1 ? 2 : 7);
    }
    // Only the counts have to agree, not the shapes: 2 by 3 pairs with 3 by 2, where index 2 is
    // row 0, column 2 in one and row 1, column 0 in the other.
    const int64_t count1 = ValueCount(operands[0].get(), context), count2 = ValueCount(operands[1].get(), context);
    if (count1 != count2)
        return CacheError(7);
    // Both counts are equal by now, so one test bounds both lists, and it must come before init
    // reserves them.
    if (count1 > kMaxValues)
        return CacheError(6);

    Ref<CorrelArgumentIterator> iterator = adoptRef(new CorrelArgumentIterator(this, &arguments));
    iterator->init(count1, count2);
    if (const int32_t code = AddArgsToIterator(operands[0].get(), operands[1].get(), iterator.get(), context, stack))
        return CacheError(code);
    // Both walks give one value per place; a short list would pair wrongly.
    const size_t pairs = iterator->m_pValuesValid.size();
    if (iterator->m_pValues_1.size() != pairs || iterator->m_pValues_2.size() != pairs)
        return CacheError(7);

    Ref<WorksheetError> errors = WorksheetError::Create();
    const double coefficient = CalculateCorrel(pairs, iterator->m_pValues_1.data(), iterator->m_pValues_2.data(),
        iterator->m_pValuesValid.data(), errors.get());
    // The error object is tested along with the number because a failed calculation returns 0,
    // which is also a valid coefficient.
    if (errors->HasError() || std::isnan(coefficient))
        return CacheError(2);
    if (!std::isfinite(coefficient))
        return CacheError(6);
    CacheNumber(coefficient);
}

} // namespace kelmo
