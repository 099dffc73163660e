#pragma once

// The node of a formula tree for a function call, SUM(A1:A3, 2): the
// function's number and the argument nodes, nothing else. For every request
// the node takes a fresh copy of the registered handler (FunctionHandler),
// feeds it and lets it go.
//
// Two argument lists are in play. The value path evaluates the arguments
// once per cache (each by the handler's strategy: ranges and references
// become values or stay nodes) and hands those to GetCachedValue and
// DoGetType_; the per-argument callbacks always walk the argument nodes,
// with ranges and arrays spread into single cells and elements unless the
// handler takes ranges as they are. IF and IFERROR evaluate their own
// arguments, only the one they choose.
//
// A call of a name the registry does not know keeps the name as written and
// its arguments: it evaluates to #NAME? and writes its text back unchanged,
// so a later save or copy loses nothing.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

#include <memory>

namespace kelmo {

class CellFunctionContent final : public CellContentBase {
public:
    // No function (-1) and no arguments.
    explicit CellFunctionContent(Object* parent);
    // Takes the argument nodes (null entries are omitted arguments) and
    // becomes the parent of each.
    CellFunctionContent(Object* parent, int32_t function, FunctionArguments arguments);
    // A call of an unknown name, kept as written.
    CellFunctionContent(Object* parent, const String* unknownName, FunctionArguments arguments);
    // A copy: argument nodes cloned with the copy as their parent; no
    // evaluated arguments.
    CellFunctionContent(Object* parent, const CellFunctionContent* source);
    ~CellFunctionContent() override;

    int32_t GetCellBaseType() const override { return 5; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellFunctionContent(nullptr, this)); }

    int32_t GetFunction() const { return m_function; }
    // The name of a call of an unknown name, borrowed; none otherwise.
    String* GetUnknownName() const { return m_psUnknownName.get(); }
    const FunctionArguments& GetArguments() const { return m_pArguments; }
    // The evaluated arguments, borrowed; none before the first value request
    // and after ClearCache.
    const FunctionArguments* GetEvaluatedArgumentsIfAny() const { return m_pEvaluatedArguments.get(); }

    // A new copy of the registered handler, or none.
    RefPtr<FunctionHandler> GetFunctionHandler() const;
    // The arguments evaluated by the handler's strategy, kept until
    // ClearCache; borrowed.
    const FunctionArguments& GetEvaluatedArguments(CellContext* context, CellStack* stack, FunctionHandler* handler);
    // Spreads the argument nodes: a range gives a reference per cell, row by
    // row; an array its elements row by row (a short row padded with empty
    // entries); anything else itself. False with #REF! recorded for an
    // invalid range.
    static bool GetArgumentCells(const FunctionArguments& arguments, FunctionArguments& out, CellContext* context,
        CellStack* stack, WorksheetError* errors);

    // The four iterations over the argument nodes with the handler's
    // callbacks; the sink is the request's (recording stops the walk).
    double IterateNumberFunctionArgs(
        CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors);
    Ref<String> IterateStringFunctionArgs(
        CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors);
    bool IterateLogicalFunctionArgs(
        CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors);
    int32_t IterateErrorFunctionArgs(
        CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors);

    // The result type on the scalar path; without a handler #NAME? is
    // recorded and the type is 7.
    int32_t GetFunctionBaseType(CellContext* context, CellStack* stack, WorksheetError* errors);

    int32_t DoGetCellType(CellContext* context, CellStack* stack) override;
    double DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    RefPtr<String> DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    bool DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    int32_t DoGetErrorValue(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    // A function of single values whose evaluated arguments hold arrays:
    // the array of its results, element by element; none otherwise.
    RefPtr<CellContentBase> LiftedValue(CellContext* context, CellStack* stack, const FunctionArguments& arguments);
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(CellContext* context) const override;
    RefPtr<String> DoGetEditString(bool localised) const override;
    void DoGetDependantCells(
        std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors) override;
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;
    // In an array formula's copy: each argument the handler lets go
    // becomes an array of its values (ROW and COLUMN keep their ranges).
    CellContentBase* ConvertRangesToArrays(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    void ShiftReferences(ShiftReferencesContext* context) override;
    void GetChildContents(std::vector<CellContentBase*>& out) const override;

protected:
    void ClearOwnCache() override
    {
        m_pEvaluatedArguments.reset();
        m_pResolvedArguments.reset();
    }
    void TakeChildContents(std::vector<RefPtr<CellContentBase>>& out) override;

private:
    // The list the callbacks walk: the nodes, or the spread list kept in
    // spread. False when spreading failed (the sink has the error).
    const FunctionArguments* ArgumentsToWalk(FunctionHandler* handler, FunctionArguments& spread, CellContext* context,
        CellStack* stack, WorksheetError* errors);
    bool ArgumentCountFits(FunctionHandler* handler) const;
    // refs: the arguments as the handler sees them: a defined name or a
    // table reference that stands for a reference or a range is that
    // reference (kept until ClearCache); the nodes themselves otherwise.
    const FunctionArguments& ArgumentsAt(CellContext* context);
    // The value path's answer from a handler whose cache holds nothing.
    RefPtr<CellContentBase> IteratedValue(
        CellContext* context, CellStack* stack, FunctionHandler* handler, const FunctionArguments& arguments);

    int32_t m_function = -1;
    RefPtr<String> m_psUnknownName;
    FunctionArguments m_pArguments;
    std::unique_ptr<FunctionArguments> m_pEvaluatedArguments;
    std::unique_ptr<FunctionArguments> m_pResolvedArguments;
};

} // namespace kelmo
