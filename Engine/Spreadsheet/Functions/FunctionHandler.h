#pragma once

// The base of every spreadsheet function's handler. A handler carries the
// function's catalogue data (name, number, group, argument counts, result
// type, preferred number format), its argument policies (how range and
// reference arguments are evaluated, which error arguments stop the call)
// and the machinery that turns the argument list into one value.
//
// Registered handlers are prototypes (FunctionRegistry.cpp): a call node
// asks for a fresh copy per request (GetFunctionHandler), drives it and lets
// it go, so handlers share no mutable state. A handler either computes its
// result at once in DoSetupCache, or answers its type in DoGetType_ and its
// value through the per-argument callbacks, which an ArgumentIterator calls
// in argument order.
//
// Argument evaluation strategies (m_eArgumentEvluationStrategyType):
//   1 a multi-cell range is an error (m_errorArgumentError, #VALUE!);
//   2 ranges and references pass unevaluated, as nodes;
//   3 a multi-cell range stands for the cell where it meets the formula's
//     row or column (either side);
//   4 as 3, only along a range of one row or one column.
// Under 1, 3 and 4 a one-cell range or a reference gives its cell's value.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class ArgumentIterator;
class CellNumberFormat;
class CellRange;
class MutableString;
class WorksheetError;

// A call's arguments in formula order; an omitted argument is a null entry.
using FunctionArguments = std::vector<RefPtr<CellContentBase>>;

class FunctionHandler : public Object {
public:
    // The maximum argument count that means no limit.
    static constexpr uint32_t kUnlimitedArgs = 2147483647;

    ~FunctionHandler() override;

    // ---- The registry (FunctionRegistry.cpp). Built on first use; the
    // lookups answer borrowed prototypes, first match in registration order.
    static void AddFunctions();
    static void AddFunction(Ref<FunctionHandler> handler);
    static const std::vector<Ref<FunctionHandler>>& get_pFunctions();
    static FunctionHandler* FindFunctionHandler__(int32_t function);
    // Without regard to case (case folding, so no locale changes a match).
    static FunctionHandler* FindFunctionHandlerByName_(const String* name);
    // A fresh copy for one request, owned by the caller; none when the
    // number is not registered.
    static RefPtr<FunctionHandler> GetFunctionHandler(int32_t function);
    // Drops the registry; the next lookup builds it again.
    static void CleanUp();

    // ---- Copies
    // A new instance of the concrete class, by its own constructor.
    virtual RefPtr<FunctionHandler> CreateFunctionHandler() const = 0;
    // Makes the target describe the same function: name and description
    // shared, number format copied, group, number, base types, argument
    // counts and m_bPassRangesAsIs. The target keeps its own strategy and
    // allow flags, and its cache.
    void Copy(FunctionHandler& target) const;
    RefPtr<FunctionHandler> Clone() const;

    // ---- Catalogue data
    String* GetName() const { return m_psName.get(); }
    void SetName(const String* name);
    String* GetDescription() const { return m_psDescription.get(); }
    void SetDescription(const String* description);
    int32_t GetFunctionGroup() const { return m_eFunctionGroup; }
    int32_t GetFunction() const { return m_eFunction; }
    int32_t GetNormalBaseType() const { return m_eNormalBaseType; }
    int32_t GetBaseType() const { return m_eBaseType; }
    uint32_t GetMinArgs() const { return m_uiMinArgs; }
    uint32_t GetMaxArgs() const { return m_uiMaxArgs; }
    bool GetPassRangesAsIs() const { return m_bPassRangesAsIs; }
    int32_t GetArgumentEvaluationStrategy() const { return m_eArgumentEvluationStrategyType; }
    CellNumberFormat* GetNumberFormat() const { return m_pNumberFormat.get(); }
    // The format the result prefers, shared with the handler; none here
    // without one.
    virtual RefPtr<CellNumberFormat> GetPreferredNumberFormat(
        const FunctionArguments& arguments, CellContext* context) const;

    // ---- Policies
    bool GetAllowErrorArgs() const { return m_AllowErrorArgs; }
    void SetAllowErrorArgs(bool allow) { m_AllowErrorArgs = allow; }
    bool GetAllowReferencesToErrors() const { return m_AllowReferencesToErrors; }
    void SetAllowReferencesToErrors(bool allow) { m_AllowReferencesToErrors = allow; }
    bool GetAllowCircularReferenceErrorArgs() const { return m_AllowCircularReferenceErrorArgs; }
    void SetAllowCircularReferenceErrorArgs(bool allow) { m_AllowCircularReferenceErrorArgs = allow; }

    // ---- Evaluation, in the order a call node uses it
    // One argument as the strategy wants it: a new value, the node itself
    // (strategy 2), or none for an empty cell.
    RefPtr<CellContentBase> EvaluateArgument(
        CellContext* context, CellContentBase* argument, uint32_t index, CellStack* stack);
    virtual int32_t GetArgumentEvaluationStrategyType(CellContentBase* argument, uint32_t index) const;
    // The result's type for this request, worked out afresh.
    int32_t GetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors);
    // The result computed for this request, borrowed, or none: #ARG! for a
    // wrong argument count, the first error among the arguments (unless the
    // allow flags say otherwise), else what DoSetupCache cached.
    CellContentBase* GetCachedValue(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    CellContentBase* GetCachedValue_() const { return m_pCachedValue.get(); }
    // Drops the cached value and restores the constructor's base type.
    void ClearCache();
    // A new iterator over the list, calling this handler's callbacks.
    virtual Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count);

    // ---- Hooks
    virtual void DoSetupCache(CellContext*, const FunctionArguments&, CellStack*) { }
    virtual int32_t DoGetType_(CellContext*, const FunctionArguments&, CellStack*, WorksheetError*)
    {
        return m_eBaseType;
    }
    virtual bool ConvertRangeArgumentToArray(CellContentBase*, uint32_t) const { return true; }
    // Whether the value path hands the argument nodes to GetCachedValue
    // instead of evaluating them all first: IF and IFERROR evaluate only the
    // argument they choose.
    virtual bool EvaluatesOwnArguments() const { return false; }
    // Whether one value counts as a number: empty, numbers, logicals, and
    // text that is empty or reads as a number.
    virtual bool IsValidCellContent(CellContentBase* container, CellContentBase* value, CellContext* context,
        CellStack* stack, WorksheetError* errors);
    virtual int32_t NonNumericReferenceError() const { return 3; }
    virtual int32_t NonNumericCellError() const { return 3; }
    virtual int32_t EmptyReferenceError() const { return 3; }
    virtual int32_t SetCachedNumber(const std::vector<double>&) { return 2; }
    // A DoGetType_ for numeric functions of many arguments: the base type
    // when some argument offers a usable value, else 7.
    int32_t DoGetTypeMathsMultiArgs(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors);

    // ---- Callbacks, one call per argument (or one with none and count 0).
    // The base ones deliver the cached value.
    virtual void NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors);
    virtual void StringFunctionCallback(CellContext* context, CellContentBase* argument, MutableString* result,
        uint32_t index, uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors);
    virtual void LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors);
    virtual void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors);

protected:
    // formatKind: 0 none, 1 number, 2 currency, 3 accounting, 4 date,
    // 5 time, 6 percentage, 7 fraction, 8 scientific, 9 text. The name and
    // description are shared (constants in the handlers).
    FunctionHandler(int32_t group, int32_t function, String* name, int32_t baseType, int32_t formatKind,
        uint32_t minArgs, uint32_t maxArgs, String* description);

    // The first error value among the range's cells in row order, #REF!
    // (4) for an invalid range, 0 for none.
    static int32_t FirstErrorInRange(CellRange& range, CellContext* context, CellStack* stack);
    // Caches a result and takes its type as the current base type.
    void SetCachedValue(RefPtr<CellContentBase> value, CellContext* context, CellStack* stack);
    // Caches a new number, error or logical value.
    void CacheNumber(double value);
    void CacheError(int32_t code);
    void CacheLogical(bool value);

    RefPtr<String> m_psName;
    RefPtr<String> m_psDescription;
    int32_t m_eFunctionGroup;
    int32_t m_eFunction;
    int32_t m_eNormalBaseType;
    int32_t m_eBaseType;
    RefPtr<CellNumberFormat> m_pNumberFormat;
    // The preferred format's kind (see the constructor).
    int32_t m_eFormatKind;
    uint32_t m_uiMinArgs;
    uint32_t m_uiMaxArgs;
    RefPtr<CellContentBase> m_pCachedValue;
    int32_t m_eArgumentEvluationStrategyType = 1;
    int32_t m_errorArgumentError = 3;
    bool m_bPassRangesAsIs = false;
    bool m_AllowErrorArgs = false;
    bool m_AllowReferencesToErrors = false;
    bool m_AllowCircularReferenceErrorArgs = false;

private:
    // The first error among the arguments (step 4 of GetCachedValue), 0 for
    // none.
    int32_t FindArgumentError(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
};

} // namespace kelmo
