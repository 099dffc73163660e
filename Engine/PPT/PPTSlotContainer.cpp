/*
 * Turns the slots a subclass lists through GetSlots into the work of a whole container.
 * PresentChildren drops the absent slots and adds the extras and unknown records; GetLength,
 * WriteBody and CollectChildren work from that list, so the length measured and the bytes written
 * cover the same children. Match and DoTraverse call GetSlots directly and see neither extras nor
 * unknown records. FinishRead ends a read and fills m_readOrder only when the read offsets
 * disagree with the writing order, and WriteBody follows it later.
 */
#include "Engine/PPT/PPTSlotContainer.h"

#include "Engine/PPT/PPTLookAhead.h"

#include <algorithm>

namespace kelmo {

namespace {

// Lists taken back for the children's walks below: one list for each depth
// of a walk in progress, so the measures and writes of a deck's tens of
// thousands of containers make no list of their own. A list that grew past
// what containers hold is not kept.
constexpr size_t kSlotListCapacityKept = 256;
// Caps what one thread holds on to: 64 lists of at most 256 pointers, which is 128 KB with 8-byte
// pointers.
constexpr size_t kSlotListsKept = 64;

// Borrows a list from the thread's pool for one scope. A nested walk finds that list gone from the
// pool and takes another, so a child's walk cannot overwrite its parent's. Copying is deleted
// because two owners would both hand a list back.
class SlotChildList {
public:
    SlotChildList()
    {
        std::vector<std::vector<PPTRecordBase*>>& pool = Pool();
        if (!pool.empty()) {
            m_list = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~SlotChildList()
    {
        std::vector<std::vector<PPTRecordBase*>>& pool = Pool();
        // The pool is filled only up to the capacity reserved for it, so the push_back below never
        // allocates and cannot throw out of this destructor.
        if (m_list.capacity() > kSlotListCapacityKept || pool.size() >= kSlotListsKept
            || pool.size() == pool.capacity())
            return;
        m_list.clear();
        pool.push_back(std::move(m_list));
    }
    SlotChildList(const SlotChildList&) = delete;
    SlotChildList& operator=(const SlotChildList&) = delete;

    std::vector<PPTRecordBase*>& operator*() noexcept { return m_list; }

private:
    static std::vector<std::vector<PPTRecordBase*>>& Pool()
    {
        thread_local std::vector<std::vector<PPTRecordBase*>> pool = [] {
            std::vector<std::vector<PPTRecordBase*>> lists;
            lists.reserve(kSlotListsKept);
            return lists;
        }();
        return pool;
    }

    std::vector<PPTRecordBase*> m_list;
};

} // namespace

void PPTSlotContainer::PresentChildren(std::vector<PPTRecordBase*>& present) const
{
    // One block, the absent slots then dropped in place: this runs on every
    // measure and write, so it should not grow a list record by record.
    present.clear();
    present.reserve(kSlotsReserved);
    GetSlots(present);
    std::erase(present, nullptr);
    for (const Ref<PPTRecordBase>& extra : m_extras)
        present.push_back(extra.get());
    for (const Ref<PPTBlobRecordBase>& unknown : GetUnknownRecords())
        present.push_back(unknown.get());
}

bool PPTSlotContainer::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    SlotChildList list;
    std::vector<PPTRecordBase*>& children = *list;
    PresentChildren(children);
    // The size test is a cheap way out before the copies and sorts. Sorting both lists by address
    // compares them as sets: children A, B, C against a read order C, A, B are equal, so C, A, B
    // is written. With a child added, removed or replaced, the writing order stands.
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
    // The header counts here although WriteBody writes only the children. Order does not change a
    // sum, so m_readOrder is not consulted.
    uint32_t total = kHeaderLength;
    SlotChildList children;
    PresentChildren(*children);
    for (PPTRecordBase* child : *children)
        total += child->GetLength();
    return total;
}

bool PPTSlotContainer::Match(const PPTRecordBase* other) const
{
    // A null other or another kind of record gives null here and so no match.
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
        // Reached with at least one side absent: both absent passes on to the next pair, one
        // absent ends the comparison.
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
    // The caller's list is appended to, not cleared, so the walk needs a list of its own.
    SlotChildList present;
    PresentChildren(*present);
    for (PPTRecordBase* child : *present)
        children.push_back(child);
}

bool PPTSlotContainer::FinishRead(PPTLookAhead& ahead)
{
    // Must come before the order is looked at, since the records it keeps from the rest of the
    // body take part in that order.
    if (!ahead.Finish(*this))
        return false;
    m_readOrder.clear();
    if (PPTCheckingRead::IsOpen())
        return true;
    SlotChildList list;
    std::vector<PPTRecordBase*>& children = *list;
    // Nearly every container is read in its writing order, which then needs
    // no list of its own: the slots, extras and kept records are looked at
    // in that order in one pass, the absent slots passed over.
    children.clear();
    children.reserve(kSlotsReserved);
    GetSlots(children);
    uint32_t last = 0;
    bool inOrder = true;
    // Equal offsets count as in order, and one step back settles the answer for good. Slots A and
    // B read at 0 and 40 with a second A at 20 are seen as 0, 40, 20, so the order has to be noted
    // as A, extra, B.
    auto follows = [&](const PPTRecordBase* child) {
        if (!child)
            return;
        uint32_t at = child->GetReadOffset();
        inOrder = inOrder && at >= last;
        last = at;
    };
    for (const PPTRecordBase* child : children)
        follows(child);
    for (const Ref<PPTRecordBase>& extra : m_extras)
        follows(extra.get());
    for (const Ref<PPTBlobRecordBase>& unknown : GetUnknownRecords())
        follows(unknown.get());
    if (inOrder)
        return true;
    auto byOffset
        = [](const PPTRecordBase* a, const PPTRecordBase* b) { return a->GetReadOffset() < b->GetReadOffset(); };
    PresentChildren(children);
    // Stable, so children with equal offsets keep their writing order.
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

// False both when no header is ahead and when taking the record fails; m_extras is then unchanged.
bool PPTSlotContainer::KeepExtra(PPTLookAhead& ahead)
{
    RefPtr<PPTBlobRecordBase> record = TakeOpaque(ahead);
    if (!record)
        return false;
    m_extras.push_back(record.releaseNonNull());
    return true;
}

} // namespace kelmo
