/*
 * Holds what formula contents share: the link to the parent, cached readings of the value, and the
 * step that evaluates the cells a formula reads before the formula itself. The typed getters and
 * the GetValueAs conversions compute through the DoGet hooks and keep results in a cache block
 * made on first need. That block shares its storage with the parent pointer, so the parent moves
 * into it while it exists. Cached answers stay until ClearCache, which must therefore run when
 * something they depend on changes. PreEvaluateDependantCells orders cells by what they read,
 * which keeps evaluation shallow and finds cycles.
 */
#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>
#include <algorithm>
#include <unordered_map>

namespace kelmo {

// A copy takes over the source's cached type and values along with its brackets, but has the
// parent given here.
CellContentBase::CellContentBase(Object* parent, const CellContentBase* source)
{
    m_parentOrCaches.parent = parent;
    if (!source)
        return;
    m_bBracketed = source->m_bBracketed;
    m_eCachedType = source->m_eCachedType;
    m_bAnswersValuesDirectly = source->m_bAnswersValuesDirectly;
    if (const ValueCaches* caches = source->FoundCaches()) {
        // The block is copied, not shared, because each content deletes its own. The copy still
        // names the source's parent, so that is replaced before the block's address overwrites the
        // parent stored above.
        auto* copy = new ValueCaches(*caches);
        copy->parent = parent;
        m_parentOrCaches.caches = copy;
        m_bHasCaches = true;
    }
}

CellContentBase::~CellContentBase()
{
    DropCaches();
}

// m_bHasCaches tells which of the two the shared storage holds, so it changes together with the
// storage. The parent has to be read out before the block's address is written over it.
CellContentBase::ValueCaches& CellContentBase::Caches()
{
    if (!m_bHasCaches) {
        auto* caches = new ValueCaches();
        caches->parent = m_parentOrCaches.parent;
        m_parentOrCaches.caches = caches;
        m_bHasCaches = true;
    }
    return *m_parentOrCaches.caches;
}

void CellContentBase::DropCaches()
{
    if (!m_bHasCaches)
        return;
    // The address is saved first, since putting the parent back overwrites it, and the block is
    // deleted last because the parent is read from it.
    ValueCaches* caches = m_parentOrCaches.caches;
    m_parentOrCaches.parent = caches->parent;
    m_bHasCaches = false;
    delete caches;
}

// Takes a tree apart with a list instead of nested destructors, so a deeply nested formula does
// not use up the call stack when it is released.
void CellContentBase::ReleaseChildContents(std::vector<RefPtr<CellContentBase>>&& children)
{
    std::vector<RefPtr<CellContentBase>> pending = std::move(children);
    while (!pending.empty()) {
        RefPtr<CellContentBase> child = std::move(pending.back());
        pending.pop_back();
        // A count of 1 means this list holds the last reference, so the child is about to go and
        // its children are moved out first. A child held elsewhere keeps its children and just
        // loses one reference.
        if (child && child->RefCount() == 1)
            child->TakeChildContents(pending);
    }
}

RefPtr<CellContentBase> CellContentBase::CloneWithParent(Object* parent) const
{
    RefPtr<CellContentBase> copy = Clone_();
    if (copy)
        copy->SetParent(parent);
    return copy;
}

RefPtr<CellNumberFormat> CellContentBase::GetPreferredNumberFormat(CellContext*) const
{
    return nullptr;
}

Cell* CellContentBase::GetParentCell() const
{
    // Walks up the parents; a content's parent is a content or the cell.
    const Object* parent = GetParent();
    while (parent) {
        if (auto* cell = DynamicCast<Cell>(const_cast<Object*>(parent)))
            return cell;
        auto* content = DynamicCast<CellContentBase>(parent);
        // A chain of parents that ends at something else belongs to no cell, so users of this
        // method must allow for null.
        if (!content)
            return nullptr;
        parent = content->GetParent();
    }
    return nullptr;
}

Worksheet* CellContentBase::GetParentWorksheet() const
{
    Cell* cell = GetParentCell();
    return cell ? cell->GetWorksheet() : nullptr;
}

// A plain content acts as a grid of one cell: place (0, 0) is the content itself, and any other
// place is an invalid reference.
CellContentBase* CellContentBase::GetCellContent(int32_t col, int32_t row, CellContext*, WorksheetError* errors)
{
    if (col == 0 && row == 0)
        return this;
    if (errors)
        errors->SetInvalidReference();
    return nullptr;
}

// Counts along rows: with 3 columns, index 5 is column 2 of row 1. Without a column count the
// index is used as a column of row 0, which also avoids dividing by zero.
CellContentBase* CellContentBase::GetCellContentByIndex(int32_t index, CellContext* context, WorksheetError* errors)
{
    int32_t columns = GetColumnCount(context);
    if (columns <= 0)
        return GetCellContent(index, 0, context, errors);
    return GetCellContent(index % columns, index / columns, context, errors);
}

RefPtr<CellContentBase> CellContentBase::GetEvaluatedCellContent(
    int32_t col, int32_t row, CellContext* context, CellStack*, WorksheetError* errors)
{
    return GetCellContent(col, row, context, errors);
}

int32_t CellContentBase::GetCellType(CellContext* context, CellStack* stack)
{
    // -1 marks a type not worked out yet, so DoGetCellType runs once until ClearOwnBaseCache sets
    // it back.
    if (m_eCachedType == -1)
        m_eCachedType = int8_t(DoGetCellType(context, stack));
    return m_eCachedType;
}

RefPtr<String> CellContentBase::GetValueAsText_(
    CellContext* context, int32_t localised, CellStack* stack, WorksheetError* errors)
{
    if (const ValueCaches* caches = FoundCaches(); caches && caches->valueAsTextCached)
        return caches->valueAsText;
    RefPtr<String> text;
    switch (GetCellType(context, stack)) {
    case 0:
        text = String::Create();
        break;
    case 1:
        text = GetTextValue(context, stack, errors);
        break;
    case 2: {
        Ref<MutableString> number = MutableString::Create();
        WorkbookHelper::FormatNumberAsGeneralText(*number, GetNumberValue(context, stack, errors), localised != 0);
        text = std::move(number);
        break;
    }
    case 6:
        text = WorkbookHelper::GetLogicalValueText(GetLogicalValue(context, stack, errors));
        break;
    case 7:
        text = WorkbookHelper::StringFromErrorType(GetErrorValue(context, stack));
        break;
    default:
        break;
    }
    // A type not handled above leaves the text null, and that is cached too: the separate flag,
    // not the pointer, tells that an answer is there.
    ValueCaches& caches = Caches();
    caches.valueAsText = text;
    caches.valueAsTextCached = true;
    return text;
}

// Logicals read as 1 or 0, and a text is parsed. Text that is no number, empty contents and errors
// all read as 0, so a caller that has to tell these apart asks CanBeTreatedAsValue_.
double CellContentBase::GetValueAsNumber_(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    if (const ValueCaches* caches = FoundCaches(); caches && caches->valueAsNumberCached)
        return caches->valueAsNumber;
    double value = 0;
    switch (GetCellType(context, stack)) {
    case 6:
        value = GetLogicalValue(context, stack, errors) ? 1 : 0;
        break;
    case 2:
        value = GetNumberValue(context, stack, errors);
        break;
    case 1: {
        RefPtr<String> text = GetTextValue(context, stack, errors);
        if (!WorkbookHelper::NumberFromTextOperand(text.get(), WorkbookHelper::Use1904DateSystemOf(context), &value))
            value = 0;
        break;
    }
    default:
        break;
    }
    // Only a text's reading is worth keeping for a value.
    if (m_bAnswersValuesDirectly && GetCellType(context, stack) != 1)
        return value;
    ValueCaches& caches = Caches();
    caches.valueAsNumber = value;
    caches.valueAsNumberCached = true;
    return value;
}

// Numbers other than 0 are true. The cache has three states, with -1 for not known, so one field
// holds both the flag and the value.
bool CellContentBase::GetValueAsLogical_(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    if (const ValueCaches* caches = FoundCaches(); caches && caches->valueAsLogical3 != -1)
        return caches->valueAsLogical3 == 1;
    bool value = false;
    switch (GetCellType(context, stack)) {
    case 6:
        value = GetLogicalValue(context, stack, errors);
        break;
    case 2:
        value = GetNumberValue(context, stack, errors) != 0;
        break;
    case 1: {
        RefPtr<String> text = GetTextValue(context, stack, errors);
        bool flag = false;
        // The return value says whether the text was recognized and flag says which logical it is;
        // both are needed, so an unrecognized text reads as false.
        value = WorkbookHelper::LogicalValueFromString(text.get(), &flag) && flag;
        break;
    }
    default:
        break;
    }
    if (m_bAnswersValuesDirectly && GetCellType(context, stack) != 1)
        return value;
    Caches().valueAsLogical3 = int8_t(value ? 1 : 0);
    return value;
}

// The serial is read with GetNumberValue whatever the cell type, and an infinite or NaN one gives
// null. The sheet decides the date system; a content without a sheet does not use 1904.
RefPtr<Date> CellContentBase::GetValueAsDate_(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Worksheet* sheet = GetParentWorksheet();
    double serial = GetNumberValue(context, stack, errors);
    if (!std::isfinite(serial))
        return nullptr;
    return MobileHelper::NumberAsDate(serial, sheet && sheet->Use1904DateSystem());
}

RefPtr<String> CellContentBase::GetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    // Contents that answer directly skip the cache, so no block is allocated for them here.
    if (m_bAnswersValuesDirectly)
        return DoGetTextValue(context, stack, errors);
    if (const ValueCaches* caches = FoundCaches(); caches && caches->textValueCached)
        return caches->textValue;
    RefPtr<String> text = DoGetTextValue(context, stack, errors);
    // The block is fetched after the computation, so no pointer into it is held across a call that
    // could itself create or drop it.
    ValueCaches& caches = Caches();
    caches.textValue = text;
    caches.textValueCached = true;
    return text;
}

double CellContentBase::GetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    if (m_bAnswersValuesDirectly)
        return DoGetNumberValue(context, stack, errors);
    if (const ValueCaches* caches = FoundCaches(); caches && caches->numericValueCached)
        return caches->numericValue;
    const double value = DoGetNumberValue(context, stack, errors);
    ValueCaches& caches = Caches();
    caches.numericValue = value;
    caches.numericValueCached = true;
    return value;
}

bool CellContentBase::GetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    if (m_bAnswersValuesDirectly)
        return DoGetLogicalValue(context, stack, errors);
    if (const ValueCaches* caches = FoundCaches(); caches && caches->logicalValueCached)
        return caches->logicalValue;
    const bool value = DoGetLogicalValue(context, stack, errors);
    ValueCaches& caches = Caches();
    caches.logicalValue = value;
    caches.logicalValueCached = true;
    return value;
}

int32_t CellContentBase::GetErrorValue(CellContext* context, CellStack* stack)
{
    if (m_bAnswersValuesDirectly)
        return DoGetErrorValue(context, stack);
    if (const ValueCaches* caches = FoundCaches(); caches && caches->errorValueCached)
        return caches->errorValue;
    const int32_t value = DoGetErrorValue(context, stack);
    ValueCaches& caches = Caches();
    caches.errorValue = value;
    caches.errorValueCached = true;
    return value;
}

std::vector<RefPtr<Cell>> CellContentBase::GetDependantCells(
    CellContext* context, CellStack* stack, WorksheetError* errors)
{
    std::vector<RefPtr<Cell>> cells;
    DoGetDependantCells(cells, context, stack, errors);
    return cells;
}

// Brings the cells this content reads up to date ahead of its own evaluation. A returned content
// is an error that stands for the result; null means there is none.
RefPtr<CellContentBase> CellContentBase::PreEvaluateDependantCells(CellContext* context, CellStack* stack)
{
    if (!ReadsCells())
        return nullptr;
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellRange::FormulaCellsOnlyScope formulasOnly;
    std::vector<RefPtr<Cell>> direct = GetDependantCells(context, stack, errors.get());
    // When the references themselves cannot be listed, their error is the result and no cell is
    // walked.
    if (errors->HasError())
        return adoptRef(new CellErrorContent(this, errors->GetErrorType()));
    if (direct.empty())
        return nullptr;

    // Walks the cells below this content depth first without recursion,
    // finding the groups of cells that read each other (strongly connected
    // components, found as Tarjan does). A group that is a cycle, counting
    // every reference of every formula whichever branch runs, is circular
    // as a whole, whatever order its cells are asked in; every other cell
    // is evaluated after everything it reads, so a chain of any length
    // evaluates one cell deep. The cell being evaluated (the top of the
    // stack) is the walk's root; cells deeper in the stack are left to
    // evaluation, which reports them as circular.
    Cell* root = stack && !stack->empty() ? stack->back() : nullptr;
    // index is the order in which a cell was entered, and low the smallest index known to be
    // reachable from it within its open group. onPath stays true after the cell's frame is gone,
    // until its group is closed, so it means being in open rather than in path.
    struct Visit {
        uint32_t index;
        uint32_t low;
        bool onPath;
        bool selfLoop;
        // A formula whose references fail while listed: a leaf holding
        // that error.
        int32_t error;
    };
    struct Frame {
        Cell* cell;
        std::vector<RefPtr<Cell>> children;
        size_t next = 0;
    };
    std::unordered_map<const Cell*, Visit> visits;
    std::vector<Cell*> open;
    struct Finished {
        RefPtr<Cell> cell;
        bool circular;
        int32_t error;
    };
    // Evaluation waits in this list until the walk is over, so no cell changes state while the
    // groups are still being worked out.
    std::vector<Finished> order;
    std::vector<Frame> path;
    bool rootCircular = false;
    uint32_t counter = 0;
    // A cell goes on both stacks: path drives the walk and loses the cell once its children are
    // done, while open keeps it until its whole group is known.
    auto enter = [&](Cell* cell, std::vector<RefPtr<Cell>>&& children, int32_t error) {
        visits[cell] = { counter, counter, true, false, error };
        ++counter;
        open.push_back(cell);
        path.push_back({ cell, std::move(children), 0 });
    };
    // Cells deeper in the stack are left to evaluation; cached values and
    // plain values need no walk (a value reads nothing, so it closes no
    // cycle).
    auto outerStackCell
        = [&](Cell* cell) { return cell != root && (cell->IsOnEvaluationStack_() || !cell->NeedsEvaluation_()); };

    std::vector<RefPtr<Cell>> roots;
    if (root) {
        // The root is already evaluating: it is entered with its references
        // as children, so a cycle back to it is found like any other.
        enter(root, std::move(direct), 0);
    } else {
        roots = std::move(direct);
    }
    size_t nextRoot = 0;
    while (true) {
        if (path.empty()) {
            while (nextRoot < roots.size()) {
                Cell* start = roots[nextRoot++].get();
                // A cell already reached from an earlier start is passed over, so repeated
                // references cost nothing more.
                if (start && !outerStackCell(start) && !visits.count(start)) {
                    int32_t error = 0;
                    std::vector<RefPtr<Cell>> children = start->GetDependantCellsForPreEvaluation(stack, &error);
                    enter(start, std::move(children), error);
                    break;
                }
            }
            if (path.empty())
                break;
        }
        // This reference is good until enter adds to path, which may move the frames; that is why
        // the loop continues right after each such call.
        Frame& frame = path.back();
        if (frame.next < frame.children.size()) {
            Cell* child = frame.children[frame.next++].get();
            if (!child || outerStackCell(child))
                continue;
            // A cell that reads itself forms a group of one, which by size alone would not look
            // like a cycle, so it is remembered separately.
            if (child == frame.cell) {
                visits[child].selfLoop = true;
                continue;
            }
            auto found = visits.find(child);
            if (found == visits.end()) {
                int32_t error = 0;
                std::vector<RefPtr<Cell>> children = child->GetDependantCellsForPreEvaluation(stack, &error);
                enter(child, std::move(children), error);
                continue;
            }
            // A cell that is visited but no longer open belongs to a finished group. It cannot
            // lead back here, so it leaves low alone.
            if (found->second.onPath) {
                Visit& mine = visits[frame.cell];
                mine.low = std::min(mine.low, found->second.index);
            }
            continue;
        }
        Cell* cell = frame.cell;
        path.pop_back();
        const Visit mine = visits[cell];
        // Equality means nothing below leads back past this cell, so it heads a group made of
        // itself and everything above it in open. With A1 reading B1, B1 reading C1 and C1 reading
        // B1, the indexes are 0, 1 and 2; C1 gets low 1 and stays open, then B1 closes with both
        // cells as a circular group, and A1 closes alone as not circular.
        if (mine.low == mine.index) {
            size_t first = open.size();
            while (first > 0 && open[first - 1] != cell)
                --first;
            --first;
            const bool circular = open.size() - first > 1 || mine.selfLoop;
            for (size_t i = first; i < open.size(); ++i) {
                visits[open[i]].onPath = false;
                // The root is already being evaluated further up, so it is not queued; its verdict
                // is handed back through the return value.
                if (open[i] == root)
                    rootCircular = circular;
                else
                    order.push_back({ open[i], circular, visits[open[i]].error });
            }
            open.resize(first);
        }
        // A closed child has a low above the parent's index, so this changes the parent just when
        // the child is still part of an open group.
        if (!path.empty()) {
            Visit& parent = visits[path.back().cell];
            parent.low = std::min(parent.low, mine.low);
        }
    }
    // Components finish after every component they read: evaluating in
    // finishing order finds each cell's references ready.
    for (const auto& [cell, circular, error] : order) {
        // A circular group is marked rather than evaluated, since evaluating it would never reach
        // an end. A listing error is stored as the cell's result in the same way.
        if (circular)
            cell->SetCircular_();
        else if (error)
            cell->SetEvaluatedError_(error);
        else
            cell->GetEvaluatedValueEx(stack, false);
    }
    if (rootCircular)
        return adoptRef(new CellErrorContent(this, 100));
    return nullptr;
}

// The brackets around a content are a flag and not a node, so they are put back here. Without
// brackets a null text is passed on as null; with them it gives ().
RefPtr<String> CellContentBase::GetEditString(bool localised) const
{
    RefPtr<String> text = DoGetEditString(localised);
    if (!m_bBracketed)
        return text;
    Ref<MutableString> bracketed = MutableString::Create();
    bracketed->AppendChar(u'(');
    if (text)
        bracketed->Append(*text);
    bracketed->AppendChar(u')');
    return bracketed;
}

void CellContentBase::ClearOwnBaseCache()
{
    m_eCachedType = -1;
    DropCaches();
}

// Clears the whole tree below as well, since a parent's answers are built from its children's. The
// explicit list keeps deep formulas from recursing, and the order does not matter, as nothing is
// recomputed here.
void CellContentBase::ClearCache()
{
    // A value has no children: its own caches go without a list.
    ClearOwnBaseCache();
    ClearOwnCache();
    std::vector<CellContentBase*> pending;
    GetChildContents(pending);
    while (!pending.empty()) {
        CellContentBase* content = pending.back();
        pending.pop_back();
        content->ClearOwnBaseCache();
        content->ClearOwnCache();
        content->GetChildContents(pending);
    }
}

// Tells whether GetValueAsNumber_ would give a real number and not the 0 it falls back on. With
// convertReferenced false, texts and logicals behind a reference are refused while the same values
// written in the formula are accepted.
bool CellContentBase::CanBeTreatedAsValue_(
    CellContext* context, bool convertReferenced, CellStack* stack, WorksheetError* errors)
{
    switch (GetCellType(context, stack)) {
    case 0:
    case 2:
        return true;
    case 6:
        return convertReferenced || !IsReference();
    case 1: {
        if (!convertReferenced && IsReference())
            return false;
        // An empty text is a text, not a number: a formula's "" read where
        // a number is wanted gives #VALUE!, as a word would.
        RefPtr<String> text = GetTextValue(context, stack, errors);
        double number = 0;
        return !MobileHelper::IsEmptySafe(text.get())
            && WorkbookHelper::NumberFromTextOperand(text.get(), WorkbookHelper::Use1904DateSystemOf(context), &number);
    }
    default:
        return false;
    }
}

// Tells a text that means false from one that means nothing, which GetValueAsLogical_ reads alike.
// The flag is needed for the call, but its value plays no part here.
bool CellContentBase::CanBeTreatedAsLogical_(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    switch (GetCellType(context, stack)) {
    case 0:
    case 2:
    case 6:
        return true;
    case 1: {
        RefPtr<String> text = GetTextValue(context, stack, errors);
        bool flag = false;
        return WorkbookHelper::LogicalValueFromString(text.get(), &flag);
    }
    default:
        return false;
    }
}

} // namespace kelmo
