#pragma once

// The base of the formula nodes that stand for another node worked out at
// use: a defined name (CellDefinedName) stands for its formula's tree, a
// table reference (TableReference) for the range the table covers now.
// The node resolves once per cache lifetime, in the context it is asked
// in (or its cell's own), into a target it owns, and answers every value
// question from that target. A node that resolves to nothing reads as the
// error its subclass gives (#NAME?, #REF!), or as empty when it gives none.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <cstdint>

namespace kelmo {

class CellIndirectContent : public CellContentBase {
public:
    // The target in context, borrowed (kept until the next cache clear);
    // none when nothing resolves, GetResolveError then giving the code.
    CellContentBase* GetTarget(CellContext* context) const;
    int32_t GetResolveError(CellContext* context) const;
    // The target when it is a cell reference or a range, for the function
    // call node that hands references to its handlers; none otherwise.
    CellContentBase* GetReferenceTarget(CellContext* context) const;

    bool IsReference() const override { return m_pTarget && m_pTarget->IsReference(); }
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(CellContext* context) const override;
    int32_t GetColumnCount(CellContext* context) const override;
    int32_t GetRowCount(CellContext* context) const override;
    CellContentBase* GetCellContent(int32_t col, int32_t row, CellContext* context, WorksheetError* errors) override;
    RefPtr<CellContentBase> GetEvaluatedCellContent(
        int32_t col, int32_t row, CellContext* context, CellStack* stack, WorksheetError* errors) override;
    int32_t DoGetCellType(CellContext* context, CellStack* stack) override;
    RefPtr<String> DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    double DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    bool DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    int32_t DoGetErrorValue(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    void DoGetDependantCells(
        std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors) override;
    CellContentBase* ConvertRangesToArrays(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    // Forgets the target: the next use resolves again.
    void InvalidateReferenceToWorksheet(Worksheet*) override { ClearCache(); }

protected:
    explicit CellIndirectContent(Object* parent) : CellContentBase(parent) { }
    CellIndirectContent(Object* parent, const CellIndirectContent* source) : CellContentBase(parent, source) { }

    // The target for the context, owned by the caller, or none with the
    // error code set (0: the node stands for nothing and reads as empty).
    virtual RefPtr<CellContentBase> Resolve(CellContext* context, int32_t* error) const = 0;
    // Around every read of the target: false when the read may not go on
    // (a name met again inside its own evaluation), which reads as the
    // resolve error.
    virtual bool EnterTarget(CellContext*) const { return true; }
    virtual void LeaveTarget() const { }
    void ClearOwnCache() override;

    // The context given, or the one of the cell that holds the node.
    CellContext* EffectiveContext(CellContext* context) const;

private:
    // A read of the target: the guard entered for the whole read.
    class Use;

    mutable RefPtr<CellContentBase> m_pTarget;
    mutable int32_t m_eResolveError = 0;
    mutable bool m_bResolved = false;
};

} // namespace kelmo
