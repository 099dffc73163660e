#pragma once

// The base of the traversers that walk a binary record tree and turn it
// into model objects. The stack holds the chain of records from the root to
// the record being visited (each referenced while on it); a subclass that
// reacts to RecordStart or RecordEnd calls these too, so it stays balanced.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class Data;
struct OfficeArtFOPTE;

class OfficeBinaryTraverserBase : public Object {
public:
    // A traverser for the OfficeArt records embedded in the format's
    // records, owned by the caller; none in the base.
    virtual RefPtr<OfficeBinaryTraverserBase> CreateOfficeArtTraverser() { return nullptr; }
    // Empties that traverser's stack and drops it; null is ignored.
    static void ReleaseOfficeArtTraverser(RefPtr<OfficeBinaryTraverserBase> traverser)
    {
        if (traverser)
            traverser->m_pStack.clear();
    }

    virtual void RecordStart(Object* record) { m_pStack.emplace_back(record); }
    // Pops the top record whatever it is; nothing on an empty stack.
    virtual void RecordEnd(Object*)
    {
        if (!m_pStack.empty())
            m_pStack.pop_back();
    }
    // One property entry with its table's complex-data block (null when the
    // table has none) and the running offset into it. The base asks the
    // parent; without one the entry is not handled and the offset stays.
    virtual bool HandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset)
    {
        return m_pParentTraverser ? m_pParentTraverser->HandleProperty(entry, block, offset) : false;
    }

    const std::vector<RefPtr<Object>>& GetStack() const { return m_pStack; }

    // The traverser that made this one (borrowed), or null.
    OfficeBinaryTraverserBase* m_pParentTraverser = nullptr;

protected:
    OfficeBinaryTraverserBase() = default;

    std::vector<RefPtr<Object>> m_pStack;
};

// The traverser base for OfficeArt drawings inside another format's tree.
class OfficeArtTraverser_ : public OfficeBinaryTraverserBase {
public:
    static Ref<OfficeArtTraverser_> Create() { return adoptRef(new OfficeArtTraverser_()); }

protected:
    OfficeArtTraverser_() = default;
};

} // namespace kelmo
