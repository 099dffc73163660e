/*
 * Reads of a node that stands for another node are answered here by forwarding them to a target
 * that GetTarget resolves once and caches. Value reads go through a Use object, which settles the
 * context, fetches the target and holds the subclass's guard until the read returns. The size
 * queries and GetReferenceTarget go to the target without the guard. The cached target, its error
 * code and the resolved flag are shared by the reads until ClearOwnCache resets them together.
 */
#include "Engine/Spreadsheet/Formula/CellIndirectContent.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

namespace kelmo {

// Resolves the node and enters its guard; a read goes on only when both
// succeed, and leaves the guard when done.
class CellIndirectContent::Use {
public:
    // The initialisers build on one another: the context must exist before the target is resolved
    // with it, and the guard is tried only when there is a target. Members initialise in
    // declaration order, so the order of the fields below has to stay as it is.
    Use(const CellIndirectContent& node, CellContext* context)
        : m_node(node),
          m_pContext(node.EffectiveContext(context)),
          m_pTarget(node.GetTarget(m_pContext)),
          m_bEntered(m_pTarget && node.EnterTarget(m_pContext))
    {
    }
    ~Use()
    {
        // A refused read must not leave: the guard then still belongs to the outer read that
        // entered it.
        if (m_bEntered)
            m_node.LeaveTarget();
    }
    // The target to read, or none: the read answers the error.
    CellContentBase* Target() const { return m_bEntered ? m_pTarget : nullptr; }
    CellContext* Context() const { return m_pContext; }
    // The code the read answers without a target; 0 when the node stands
    // for nothing at all (a table part without rows), which reads as empty.
    int32_t Error() const
    {
        // Here resolving did find a target and only the guard refused, so the read needs a nonzero
        // code of its own; a 0 would make it read as empty.
        if (m_pTarget && !m_bEntered)
            return 5;
        return m_node.m_eResolveError;
    }

private:
    // Held by reference, so the node must outlive the read.
    const CellIndirectContent& m_node;
    CellContext* m_pContext;
    CellContentBase* m_pTarget;
    bool m_bEntered;
};

// May still be null when no context is given and the node has no parent cell. A non-null result
// passes through unchanged, so applying this twice does no harm.
CellContext* CellIndirectContent::EffectiveContext(CellContext* context) const
{
    if (context)
        return context;
    Cell* cell = GetParentCell();
    return cell ? cell->GetContext() : nullptr;
}

// The context matters only for the call that resolves; later calls get the cached target whatever
// context they pass. A failed resolve is cached too, with its error code.
CellContentBase* CellIndirectContent::GetTarget(CellContext* context) const
{
    if (!m_bResolved) {
        // Set before Resolve runs, so a call that comes back to this node meanwhile gets the still
        // empty target instead of resolving again without end.
        m_bResolved = true;
        m_eResolveError = 0;
        m_pTarget = Resolve(EffectiveContext(context), &m_eResolveError);
        if (m_pTarget)
            m_pTarget->SetParent(const_cast<CellIndirectContent*>(this));
    }
    return m_pTarget.get();
}

int32_t CellIndirectContent::GetResolveError(CellContext* context) const
{
    // Called for its side effect: the error code means something only after a resolve.
    GetTarget(context);
    return m_eResolveError;
}

// The check for a reference is made on the innermost node, so a name for a table reference answers
// with the range and not with the table node between them.
CellContentBase* CellIndirectContent::GetReferenceTarget(CellContext* context) const
{
    CellContentBase* target = GetTarget(context);
    // A name standing for a table reference hands on the table's range.
    if (auto* inner = DynamicCast<CellIndirectContent>(target))
        return inner->GetReferenceTarget(EffectiveContext(context));
    return target && target->IsReference() ? target : nullptr;
}

// Drops the node's hold on the target, so a pointer borrowed from GetTarget must not be used past
// this call.
void CellIndirectContent::ClearOwnCache()
{
    m_pTarget = nullptr;
    m_eResolveError = 0;
    m_bResolved = false;
}

RefPtr<CellNumberFormat> CellIndirectContent::GetPreferredNumberFormat(CellContext* context) const
{
    Use use(*this, context);
    return use.Target() ? use.Target()->GetPreferredNumberFormat(use.Context()) : nullptr;
}

// Without a target the node counts as one column by one row, the size of the single error or empty
// value it reads as.
int32_t CellIndirectContent::GetColumnCount(CellContext* context) const
{
    CellContentBase* target = GetTarget(EffectiveContext(context));
    return target ? target->GetColumnCount(EffectiveContext(context)) : 1;
}

int32_t CellIndirectContent::GetRowCount(CellContext* context) const
{
    CellContentBase* target = GetTarget(EffectiveContext(context));
    return target ? target->GetRowCount(EffectiveContext(context)) : 1;
}

CellContentBase* CellIndirectContent::GetCellContent(
    int32_t col, int32_t row, CellContext* context, WorksheetError* errors)
{
    // The local lives until the return expression has been worked out, so the guard covers the
    // whole call into the target. The other reads below rely on the same.
    Use use(*this, context);
    if (!use.Target()) {
        if (errors && use.Error())
            errors->SetErrorType(use.Error());
        return nullptr;
    }
    return use.Target()->GetCellContent(col, row, use.Context(), errors);
}

RefPtr<CellContentBase> CellIndirectContent::GetEvaluatedCellContent(
    int32_t col, int32_t row, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Use use(*this, context);
    if (!use.Target()) {
        if (errors && use.Error())
            errors->SetErrorType(use.Error());
        return nullptr;
    }
    return use.Target()->GetEvaluatedCellContent(col, row, use.Context(), stack, errors);
}

// Without a target, an error code gives type 7 and code 0 gives type 0. DoGetErrorValue returns
// that same code, so type and error agree.
int32_t CellIndirectContent::DoGetCellType(CellContext* context, CellStack* stack)
{
    Use use(*this, context);
    if (!use.Target())
        return use.Error() ? 7 : 0;
    return use.Target()->GetCellType(use.Context(), stack);
}

RefPtr<String> CellIndirectContent::DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Use use(*this, context);
    if (!use.Target()) {
        if (errors && use.Error())
            errors->SetErrorType(use.Error());
        return nullptr;
    }
    return use.Target()->GetTextValue(use.Context(), stack, errors);
}

// The 0 returned without a target looks like a real zero; only the errors object or the cell type
// tells them apart.
double CellIndirectContent::DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Use use(*this, context);
    if (!use.Target()) {
        if (errors && use.Error())
            errors->SetErrorType(use.Error());
        return 0;
    }
    return use.Target()->GetNumberValue(use.Context(), stack, errors);
}

bool CellIndirectContent::DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Use use(*this, context);
    if (!use.Target()) {
        if (errors && use.Error())
            errors->SetErrorType(use.Error());
        return false;
    }
    return use.Target()->GetLogicalValue(use.Context(), stack, errors);
}

int32_t CellIndirectContent::DoGetErrorValue(CellContext* context, CellStack* stack)
{
    Use use(*this, context);
    return use.Target() ? use.Target()->GetErrorValue(use.Context(), stack) : use.Error();
}

// An unresolved node becomes a new error content without a parent, which the caller owns; code 0
// gives null.
RefPtr<CellContentBase> CellIndirectContent::EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack)
{
    Use use(*this, context);
    if (!use.Target())
        return use.Error() ? RefPtr<CellContentBase>(adoptRef(new CellErrorContent(nullptr, use.Error()))) : nullptr;
    return use.Target()->EvaluateToValueArrayOrRange(use.Context(), stack);
}

RefPtr<CellContentBase> CellIndirectContent::DoEvaluateToValue(
    CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Use use(*this, context);
    if (!use.Target())
        return use.Error() ? RefPtr<CellContentBase>(adoptRef(new CellErrorContent(nullptr, use.Error()))) : nullptr;
    return use.Target()->EvaluateToValue(use.Context(), stack, errors);
}

void CellIndirectContent::DoGetDependantCells(
    std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    // The target's cells are evaluated first, as a formula's own are.
    Use use(*this, context);
    // Without a target no cells are added and no error is set here; the error shows up when the
    // value is read.
    if (use.Target())
        use.Target()->DoGetDependantCells(cells, use.Context(), stack, errors);
}

// The converted target replaces the cached one, so later reads see it until the cache is cleared.
// The node returns itself, which lets its parent keep the same child.
CellContentBase* CellIndirectContent::ConvertRangesToArrays(
    CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Use use(*this, context);
    if (CellContentBase* target = use.Target()) {
        CellContentBase* converted = target->ConvertRangesToArrays(use.Context(), stack, errors);
        if (converted != target) {
            // Takes a reference to the new target before the assignment releases the old one. If
            // the conversion gave null, the node stays resolved with no target and reads by its
            // stored error code.
            RefPtr<CellContentBase> keep = converted;
            m_pTarget = std::move(keep);
            if (m_pTarget)
                m_pTarget->SetParent(this);
        }
    }
    return this;
}

} // namespace kelmo
