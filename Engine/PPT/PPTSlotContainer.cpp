#include "Engine/PPT/PPTSlotContainer.h"

#include "Engine/PPT/PPTLookAhead.h"

#include <algorithm>

namespace kelmo {

std::vector<PPTRecordBase*> PPTSlotContainer::PresentChildren() const
{
    // One block, the absent slots then dropped in place: this runs on every
    // measure and write, so it should not grow a list record by record.
    std::vector<PPTRecordBase*> present;
    present.reserve(kSlotsReserved);
    GetSlots(present);
    std::erase(present, nullptr);
    for (const Ref<PPTRecordBase>& extra : m_extras)
        present.push_back(extra.get());
    for (const Ref<PPTBlobRecordBase>& unknown : GetUnknownRecords())
        present.push_back(unknown.get());
    return present;
}

bool PPTSlotContainer::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    std::vector<PPTRecordBase*> children = PresentChildren();
    if (!m_readOrder.empty() && m_readOrder.size() == children.size()) {
        std::vector<PPTRecordBase*> read;
        for (const Ref<PPTRecordBase>& child : m_readOrder)
            read.push_back(child.get());
        std::vector<PPTRecordBase*> now = children;
        std::sort(now.begin(), now.end());
        std::vector<PPTRecordBase*> was = read;
        std::sort(was.begin(), was.end());
        if (now == was)
            children = std::move(read);
    }
    for (PPTRecordBase* child : children) {
        if (!child->WriteToStream(stream, helper))
            return false;
    }
    return true;
}

uint32_t PPTSlotContainer::GetLength()
{
    uint32_t total = kHeaderLength;
    for (PPTRecordBase* child : PresentChildren())
        total += child->GetLength();
    return total;
}

bool PPTSlotContainer::Match(const PPTRecordBase* other) const
{
    auto* container = dynamic_cast<const PPTSlotContainer*>(other);
    if (!container || !PPTRecordBase::Match(other))
        return false;
    std::vector<PPTRecordBase*> mine;
    std::vector<PPTRecordBase*> theirs;
    mine.reserve(kSlotsReserved);
    theirs.reserve(kSlotsReserved);
    GetSlots(mine);
    container->GetSlots(theirs);
    if (mine.size() != theirs.size())
        return false;
    for (size_t i = 0; i < mine.size(); ++i) {
        if (!mine[i] || !theirs[i]) {
            if (mine[i] || theirs[i])
                return false;
        } else if (!mine[i]->Match(theirs[i])) {
            return false;
        }
    }
    return true;
}

void PPTSlotContainer::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    std::vector<PPTRecordBase*> slots;
    slots.reserve(kSlotsReserved);
    GetSlots(slots);
    for (PPTRecordBase* slot : slots) {
        if (slot)
            slot->Traverse(traverser);
    }
}

void PPTSlotContainer::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    for (PPTRecordBase* child : PresentChildren())
        children.push_back(child);
}

bool PPTSlotContainer::FinishRead(PPTLookAhead& ahead)
{
    if (!ahead.Finish(*this))
        return false;
    std::vector<PPTRecordBase*> children = PresentChildren();
    auto byOffset
        = [](const PPTRecordBase* a, const PPTRecordBase* b) { return a->GetReadOffset() < b->GetReadOffset(); };
    m_readOrder.clear();
    // Nearly every container is read in its writing order, which then needs
    // no list of its own.
    if (std::is_sorted(children.begin(), children.end(), byOffset))
        return true;
    std::stable_sort(children.begin(), children.end(), byOffset);
    m_readOrder.reserve(children.size());
    for (PPTRecordBase* child : children)
        m_readOrder.emplace_back(*child);
    return true;
}

RefPtr<PPTBlobRecordBase> PPTSlotContainer::TakeOpaque(PPTLookAhead& ahead)
{
    if (!ahead.Has())
        return nullptr;
    const RecordHeader& header = ahead.Header();
    Ref<PPTBlobRecordBase> record = PPTBlobRecordBase::Create(header.recVer, header.recInstance, header.recType);
    if (!ahead.Take(*record))
        return nullptr;
    return record;
}

bool PPTSlotContainer::KeepExtra(PPTLookAhead& ahead)
{
    RefPtr<PPTBlobRecordBase> record = TakeOpaque(ahead);
    if (!record)
        return false;
    m_extras.push_back(record.releaseNonNull());
    return true;
}

} // namespace kelmo
