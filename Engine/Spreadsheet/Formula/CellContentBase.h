#pragma once

// The protocol every cell content follows (values, and the nodes of a
// formula's expression tree): the value type, the typed values with their
// caches, the coercions between types, evaluation to a value, the cells a
// content depends on and the edit text. Each operation has a default here;
// value contents (CellValueContents.h) and the formula engine's nodes
// override what they need.
//
// Contents form trees (an operation over its operands, an array over its
// elements). Tree walks here (cache clearing, teardown) are iterative over
// the children a node reports, so a tree of any depth neither clears nor
// frees recursively.

#include "Engine/Spreadsheet/Formula/CellContext.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/PooledBlocks.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class Cell;
class CellNumberFormat;
class ShiftReferencesContext;
class Worksheet;
class WorksheetError;

// The cells being evaluated, innermost last; membership is by identity.
using CellStack = std::vector<Cell*>;

class CellContentBase : public Object {
public:
    // A parsed formula is a tree of small contents, one per term: blocks
    // without the general allocator's header.
    static void* operator new(size_t size) { return PooledBlocks::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { PooledBlocks::Free(p, size); }
    ~CellContentBase() override;

    // The kind written to streams; -1 here.
    virtual int32_t GetCellBaseType() const { return -1; }
    virtual bool IsReference() const { return false; }
    // A copy without parent, owned by the caller; none here.
    virtual RefPtr<CellContentBase> Clone_() const { return nullptr; }
    RefPtr<CellContentBase> CloneWithParent(Object* parent) const;
    RefPtr<CellContentBase> CloneWithSameParent() const { return CloneWithParent(GetParent()); }

    // The cell at the top of the content's parents, borrowed; none for a
    // content held by no cell.
    Cell* GetParentCell() const;
    Worksheet* GetParentWorksheet() const;
    Object* GetParent() const { return m_bHasCaches ? m_parentOrCaches.caches->parent : m_parentOrCaches.parent; }
    void SetParent(Object* parent)
    {
        if (m_bHasCaches)
            m_parentOrCaches.caches->parent = parent;
        else
            m_parentOrCaches.parent = parent;
    }
    bool GetBracketed() const { return m_bBracketed; }
    void SetBracketed(bool bracketed) { m_bBracketed = bracketed; }

    // The number format the content suggests for its cell, owned by the
    // caller; none here.
    virtual RefPtr<CellNumberFormat> GetPreferredNumberFormat(CellContext* context) const;
    virtual int32_t GetColumnCount(CellContext*) const { return 1; }
    virtual int32_t GetRowCount(CellContext*) const { return 1; }
    int64_t GetValueCount(CellContext* context) const
    {
        return int64_t(GetColumnCount(context)) * GetRowCount(context);
    }
    // The content at (col, row), borrowed: itself at (0, 0), else none with
    // an invalid reference recorded.
    virtual CellContentBase* GetCellContent(int32_t col, int32_t row, CellContext* context, WorksheetError* errors);
    CellContentBase* GetCellContentByIndex(int32_t index, CellContext* context, WorksheetError* errors);
    // As GetCellContent, evaluated, with a reference for the caller.
    virtual RefPtr<CellContentBase> GetEvaluatedCellContent(
        int32_t col, int32_t row, CellContext* context, CellStack* stack, WorksheetError* errors);

    // The value type (-1 not known, 0 empty, 1 text, 2 number, 6 logical,
    // 7 error), cached.
    int32_t GetCellType(CellContext* context, CellStack* stack);
    virtual int32_t DoGetCellType(CellContext*, CellStack*) { return -1; }

    // Coerced values, each cached. localised: 1 or -1 the locale's decimal
    // separator, 0 ".". The text is a new reference, or none.
    RefPtr<String> GetValueAsText_(CellContext* context, int32_t localised, CellStack* stack, WorksheetError* errors);
    double GetValueAsNumber_(CellContext* context, CellStack* stack, WorksheetError* errors);
    bool GetValueAsLogical_(CellContext* context, CellStack* stack, WorksheetError* errors);
    // The number value as a date in the parent sheet's date system; none
    // for a negative or non-finite number.
    RefPtr<Date> GetValueAsDate_(CellContext* context, CellStack* stack, WorksheetError* errors);

    // The typed values, each cached under its own flag (a value's are read
    // from it each time): asking a content for a value of another type than
    // its own answers the neutral value and never hides the value of its own
    // type.
    RefPtr<String> GetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors);
    virtual RefPtr<String> DoGetTextValue(CellContext*, CellStack*, WorksheetError*) { return nullptr; }
    double GetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors);
    virtual double DoGetNumberValue(CellContext*, CellStack*, WorksheetError*) { return 0; }
    bool GetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors);
    virtual bool DoGetLogicalValue(CellContext*, CellStack*, WorksheetError*) { return false; }
    int32_t GetErrorValue(CellContext* context, CellStack* stack);
    virtual int32_t DoGetErrorValue(CellContext*, CellStack*) { return 0; }

    // Evaluation. Each answers a reference the caller owns.
    virtual RefPtr<CellContentBase> EvaluateToValueArrayOrRange(CellContext*, CellStack*) { return this; }
    RefPtr<CellContentBase> EvaluateToValue(CellContext* context, CellStack* stack, WorksheetError* errors)
    {
        return DoEvaluateToValue(context, stack, errors);
    }
    virtual RefPtr<CellContentBase> DoEvaluateToValue(CellContext*, CellStack*, WorksheetError*) { return nullptr; }
    // Evaluates the cells this content depends on, and theirs, deepest
    // first, so that evaluating the content itself finds them cached. An
    // error value when collecting them reported an error; none otherwise.
    RefPtr<CellContentBase> PreEvaluateDependantCells(CellContext* context, CellStack* stack);
    // The cells the content refers to directly, each with a reference.
    std::vector<RefPtr<Cell>> GetDependantCells(CellContext* context, CellStack* stack, WorksheetError* errors);
    virtual void DoGetDependantCells(std::vector<RefPtr<Cell>>&, CellContext*, CellStack*, WorksheetError*) { }
    // False when the content can name no cell (a value): it has no
    // dependants to walk.
    virtual bool ReadsCells() const { return true; }

    // The text for editing, in brackets when the content stood in brackets;
    // owned by the caller, none when the content has no text.
    RefPtr<String> GetEditString(bool localised) const;
    virtual RefPtr<String> DoGetEditString(bool) const { return nullptr; }

    // Clears the caches of this content and of every content below it.
    void ClearCache();

    virtual void InvalidateReferenceToWorksheet(Worksheet*) { }
    // sheetshape: moves the references of a copied content by the context's
    // shift; values have none.
    virtual void ShiftReferences(ShiftReferencesContext*) { }
    virtual CellContentBase* ConvertRangesToArrays(CellContext*, CellStack*, WorksheetError*) { return this; }

    // Whether the value counts as a number or as a logical (not cached).
    bool CanBeTreatedAsValue_(CellContext* context, bool convertReferenced, CellStack* stack, WorksheetError* errors);
    bool CanBeTreatedAsLogical_(CellContext* context, CellStack* stack, WorksheetError* errors);

    // The contents directly below this one, borrowed, for the iterative
    // walks; none here.
    virtual void GetChildContents(std::vector<CellContentBase*>&) const { }

protected:
    explicit CellContentBase(Object* parent) { m_parentOrCaches.parent = parent; }
    // The copy constructor's work: the source's bracketed flag and caches.
    CellContentBase(Object* parent, const CellContentBase* source);

    // Clears a subclass's own caches; the base clears its own.
    virtual void ClearOwnCache() { }
    // Hands the contents below this one to the caller, for teardown; a
    // subclass that owns child contents moves them out here and calls
    // ReleaseChildContents from its destructor.
    virtual void TakeChildContents(std::vector<RefPtr<CellContentBase>>&) { }
    // Releases a set of child contents without recursion: a child whose last
    // reference goes first hands over its own children.
    static void ReleaseChildContents(std::vector<RefPtr<CellContentBase>>&& children);

    // A value (number, text, logical, error) answers its typed values from
    // its own fields, which nothing changes once it is read: it keeps no
    // cache for them.
    void SetAnswersValuesDirectly() { m_bAnswersValuesDirectly = true; }
    // A byte of the base's room in which a subclass keeps small fields of its
    // own (flags, a code), so that they add no padding to a term.
    uint8_t GetSubclassByte() const { return m_uSubclassByte; }
    void SetSubclassByte(uint8_t byte) { m_uSubclassByte = byte; }

private:
    void ClearOwnBaseCache();

    // The caches a content fills only when it is asked for a value: most
    // nodes of a formula are only evaluated, never asked, so they live apart,
    // with the parent while they exist, and a node takes the smallest heap
    // block it can.
    struct ValueCaches {
        static void* operator new(size_t size) { return PooledBlocks::Allocate(size); }
        static void operator delete(void* p, size_t size) noexcept { PooledBlocks::Free(p, size); }
        Object* parent = nullptr;
        RefPtr<String> valueAsText;
        RefPtr<String> textValue;
        double valueAsNumber = 0;
        double numericValue = 0;
        int32_t errorValue = 0;
        int8_t valueAsLogical3 = -1;
        bool valueAsTextCached : 1 = false;
        bool valueAsNumberCached : 1 = false;
        bool textValueCached : 1 = false;
        bool numericValueCached : 1 = false;
        bool logicalValueCached : 1 = false;
        bool errorValueCached : 1 = false;
        bool logicalValue : 1 = false;
    };
    ValueCaches* FoundCaches() const { return m_bHasCaches ? m_parentOrCaches.caches : nullptr; }
    ValueCaches& Caches();
    void DropCaches();

    // Ordered for size: a content is made per term of every formula and per
    // evaluated value; the type and flags fill the end of Object.
    int8_t m_eCachedType = -1;
    bool m_bBracketed : 1 = false;
    bool m_bAnswersValuesDirectly : 1 = false;
    bool m_bHasCaches : 1 = false;
    uint8_t m_uSubclassByte = 0;
    union {
        Object* parent;
        ValueCaches* caches;
    } m_parentOrCaches;
};

// The base of the value contents: a value evaluates to itself.
class CellValueContentBase : public CellContentBase {
public:
    RefPtr<CellContentBase> DoEvaluateToValue(CellContext*, CellStack*, WorksheetError*) override { return this; }
    // A value names no cell.
    bool ReadsCells() const final { return false; }
    void DoGetDependantCells(std::vector<RefPtr<Cell>>&, CellContext*, CellStack*, WorksheetError*) final { }

protected:
    explicit CellValueContentBase(Object* parent) : CellContentBase(parent) { }
    CellValueContentBase(Object* parent, const CellContentBase* source) : CellContentBase(parent, source) { }
};

static_assert(sizeof(void*) != 8 || sizeof(CellContentBase) <= 24, "CellContentBase grew past 24 bytes");

} // namespace kelmo
