#pragma once

// A container whose known children sit in slots of a fixed writing order
// (single children, absent ones null, and lists): it writes, measures,
// compares, traverses and lists them through GetSlots, then its kept
// unknown children. A container read from a file writes its children back
// in the order they were read while they are still the same children, so
// a container whose children came in another order than the writing order
// gives back its bytes.

#include "Engine/PPT/PPTRecordBase.h"
#include "Platform/Foundation/BlockArena.h"

#include <vector>

namespace kelmo {

class PPTLookAhead;

class PPTSlotContainer : public PPTRecordBase {
public:
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    // Headers, then the slots pairwise: two absent children match, an
    // absent against a present one does not; lists by count, then pairwise.
    bool Match(const PPTRecordBase* other) const override;
    // Every present child in writing order.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    // The children in writing order, absent ones null (borrowed).
    virtual void GetSlots(std::vector<PPTRecordBase*>& slots) const = 0;
    // After children were reordered: the writing order holds from then on.
    void ForgetReadOrder() { m_readOrder.clear(); }

protected:
    PPTSlotContainer(uint8_t recVer, uint16_t recInstance, uint16_t recType)
        : PPTRecordBase(recVer, recInstance, recType)
    {
    }
    // Ends a read: the header ahead given back, the rest of the body kept,
    // and the order of the children read noted.
    bool FinishRead(PPTLookAhead& ahead);
    // An opaque record of the header ahead, taken (null when that fails).
    static RefPtr<PPTBlobRecordBase> TakeOpaque(PPTLookAhead& ahead);
    // A second record for a slot already filled, kept whole in place.
    bool KeepExtra(PPTLookAhead& ahead);

private:
    // Room made for the slots up front: more than most containers have.
    static constexpr size_t kSlotsReserved = 16;

    // Every present child in writing order, into present.
    void PresentChildren(std::vector<PPTRecordBase*>& present) const;

    // The children in the order read, when that is not the writing order
    // (else empty). Both lists are cut with the records while a read holds
    // an arena open.
    BlockVector<Ref<PPTRecordBase>> m_readOrder;
    // Records kept for a slot met twice: they are written where read.
    BlockVector<Ref<PPTRecordBase>> m_extras;
};

} // namespace kelmo
