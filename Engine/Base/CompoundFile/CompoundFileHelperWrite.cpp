/*
 * Turns storage and stream objects into the bytes of a compound file, written front to back
 * without seeking. PrepareLayout checks the objects, counts sectors, fixes start positions and
 * builds header, trees and directory entries in a CompoundFileLayout; EmitLayout then writes
 * header, normal streams, mini stream, MiniFAT, DIFAT, FAT and directory. Sector numbers come from
 * the counts before any byte goes out, so the header, the FAT and the write order must follow the
 * same sequence, and streams must be visited in the same object order throughout. The outer entry
 * points differ in where the bytes go and whether streams may still be copied from the input.
 */
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"

#include "Engine/Base/CompoundFile/CompoundFileStreamIO.h"
#include "Engine/Base/CompoundFile/CompoundFileTreeOrder.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace kelmo {

using namespace CompoundFileFormat;
using CompoundFileStreamIO::StoreU32;

namespace {

} // namespace

// The layout of a file being written.
struct CompoundFileLayout {
    // The file written, when its streams left in the input are copied from
    // there in pieces (never loaded whole); null: every stream in memory.
    CompoundFile* source = nullptr;
    // The vectors per object run in parallel, all indexed like this one. The pointers are borrowed
    // from the caller's array, and the objects must outlive the layout because its destructor
    // writes to them.
    std::vector<CompoundFileObject*> objects; // entry i + 1 is objects[i]
    std::vector<uint32_t> length; // stream bytes (0 for a storage)
    std::vector<bool> mini; // stream goes to the mini stream
    std::vector<uint32_t> start; // first sector, first mini sector, or ENDOFCHAIN

    // These counts place everything: sector 0 follows the header, the mini stream starts at N, the
    // MiniFAT at N + M, the DIFAT at N + M + Q, the FAT D sectors later and the directory F
    // sectors after that.
    uint64_t N = 0; // normal data sectors
    uint64_t M = 0; // mini stream sectors
    uint64_t E = 0; // MiniFAT entries
    uint64_t Q = 0; // MiniFAT sectors
    uint64_t B = 0; // directory sectors
    uint64_t A = 0; // N + M + Q
    uint64_t D = 0; // DIFAT sectors
    uint64_t F = 0; // FAT sectors
    // Bytes of the mini stream with each stream rounded up to whole mini sectors, but without the
    // final padding to a full sector.
    uint64_t miniStreamSize = 0;
    // One entry per mini sector, so its size ends up equal to E; the fill up to whole sectors
    // happens when it is written.
    std::vector<uint32_t> miniFat;

    // Directory trees: per object its links as object indexes (kNone for
    // none), its colour, and the top of the root's tree.
    std::vector<uint32_t> left;
    std::vector<uint32_t> right;
    std::vector<uint32_t> child;
    std::vector<bool> black;
    // Also an object index, not a directory entry number; the shift by one for the root entry is
    // made when the directory is built.
    uint32_t rootTop = CompoundFileTreeOrder::kNone;

    CStructuredStorageHeader header;
    // Holds the references that keep the entries alive while the objects point at them.
    RefPtr<MutableArray> directory;
    uint64_t fileSize = 0;

    // Copying is ruled out because the destructor of one copy would clear the entry links that the
    // other still relies on.
    CompoundFileLayout() = default;
    CompoundFileLayout(const CompoundFileLayout&) = delete;
    CompoundFileLayout& operator=(const CompoundFileLayout&) = delete;
    // The entries the objects were linked to live only as long as the layout.
    ~CompoundFileLayout()
    {
        // This runs before the directory member is released, so no object is left pointing at a
        // freed entry. It also covers a refused layout, where only the objects accepted so far are
        // listed.
        for (CompoundFileObject* object : objects)
            object->m_pDirectoryEntry_ = nullptr;
    }
};

// Writing: counts.

uint32_t CompoundFileHelper::GetNormalDataSectorsEx(CompoundFileLayout& layout)
{
    // Storages and empty streams have length 0 and add nothing. The layout keeps the full 64-bit
    // sum and only the returned value is capped, so PrepareLayout can still detect a file that is
    // too large.
    uint64_t sectors = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i)
        if (!layout.mini[i])
            sectors += DivideRoundingUp(layout.length[i], kSectorSize);
    layout.N = sectors;
    return static_cast<uint32_t>(std::min<uint64_t>(sectors, UINT32_MAX));
}

uint32_t CompoundFileHelper::GetMiniStreamSectors(CompoundFileLayout& layout)
{
    // Each stream starts on a mini sector boundary, so lengths are rounded one by one, not as a
    // sum. With 64-byte mini sectors, streams of 100 and 64 bytes take 128 + 64 = 192 bytes, which
    // fit in one 512-byte sector: M is 1.
    uint64_t bytes = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i)
        if (layout.mini[i])
            bytes += DivideRoundingUp(layout.length[i], kMiniSectorSize) * kMiniSectorSize;
    layout.miniStreamSize = bytes;
    layout.M = DivideRoundingUp(bytes, kSectorSize);
    return static_cast<uint32_t>(layout.M);
}

uint32_t CompoundFileHelper::GetMiniFATEntries(CompoundFileLayout& layout)
{
    // Must count mini sectors just as CreateMiniFAT hands them out. The streams of 100 and 64
    // bytes give 2 + 1 = 3 entries.
    uint64_t entries = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i)
        if (layout.mini[i])
            entries += DivideRoundingUp(layout.length[i], kMiniSectorSize);
    layout.E = entries;
    return static_cast<uint32_t>(entries);
}

uint32_t CompoundFileHelper::GetMiniFATSectors(CompoundFileLayout& layout)
{
    // An entry takes 4 bytes, and E must already be set. With 512-byte sectors, 128 entries fill
    // one sector and 129 need two.
    layout.Q = DivideRoundingUp(4 * layout.E, kSectorSize);
    return static_cast<uint32_t>(layout.Q);
}

uint32_t CompoundFileHelper::GetDirectorySectorsEx(CompoundFileLayout& layout)
{
    // Rounds up the object count plus one, the extra entry being the root's. With four entries per
    // sector, 3 objects give 7 / 4 = 1 sector and 4 objects give 8 / 4 = 2; even with no objects
    // there is one.
    layout.B = (layout.objects.size() + kEntriesPerDirectorySector) / kEntriesPerDirectorySector;
    return static_cast<uint32_t>(layout.B);
}

uint64_t CompoundFileHelper::GetAllDataSectorsEx(CompoundFileLayout& layout)
{
    // Needs N, M and Q first. The DIFAT, FAT and directory are left out, since GetFATSectorsEx
    // adds those itself.
    layout.A = layout.N + layout.M + layout.Q;
    return layout.A;
}

uint64_t CompoundFileHelper::GetFATSectorsEx(CompoundFileLayout& layout, uint64_t& difSectors)
{
    // Each FAT sector maps 128 sectors, itself included: F covers
    // A + B + D + F entries when F >= (A + B + D) / 127. Sectors beyond the
    // header's 109 FAT numbers need DIFAT sectors, which need FAT entries.
    difSectors = 0;
    // F and D depend on each other, so they are settled by repetition, D growing until it is
    // enough. With A + B = 13844, F is first 110, one more than the header can list, so D becomes
    // 1. The next round divides 13845 by 127, gets 110 again, needs no further DIFAT sector and
    // returns.
    while (true) {
        uint64_t fatSectors
            = std::max<uint64_t>(1, DivideRoundingUp(layout.A + layout.B + difSectors, kFatEntriesPerSector - 1));
        if (fatSectors <= kHeaderFatEntries) {
            difSectors = 0;
            return fatSectors;
        }
        uint64_t needed = (fatSectors + 17) / kDifEntriesPerSector; // ceil((F - 109) / 127)
        if (needed <= difSectors)
            return fatSectors;
        difSectors = needed;
    }
}

void CompoundFileHelper::CreateMiniFAT(CompoundFileLayout& layout)
{
    // Besides the MiniFAT this fills in the start of each stream. Both counters assume that
    // WriteStreamSectors later writes the streams in this same object order.
    layout.miniFat.clear();
    layout.miniFat.reserve(layout.E);
    uint32_t next = 0;
    uint32_t normal = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        if (layout.objects[i]->IsStorage()) {
            layout.start[i] = 0;
            continue;
        }
        uint32_t length = layout.length[i];
        if (!length) {
            // An empty stream owns no sector, so its chain ends at once.
            layout.start[i] = ENDOFCHAIN;
        } else if (layout.mini[i]) {
            uint32_t count = static_cast<uint32_t>(DivideRoundingUp(length, kMiniSectorSize));
            // The table index is the mini sector number, so next must stay equal to the size of
            // miniFat. A 200-byte stream at next = 5 takes 4 mini sectors: start is 5, the entries
            // added are 6, 7, 8 and ENDOFCHAIN, and next becomes 9.
            layout.start[i] = next;
            for (uint32_t j = 1; j < count; ++j)
                layout.miniFat.push_back(next + j);
            layout.miniFat.push_back(ENDOFCHAIN);
            next += count;
        } else {
            // Normal streams come first in the file, so their sector numbers count from 0; after
            // the last one the counter has reached N.
            layout.start[i] = normal;
            normal += static_cast<uint32_t>(DivideRoundingUp(length, kSectorSize));
        }
    }
}

void CompoundFileHelper::CreateHeaderEx(
    CompoundFileLayout& layout, const CStructuredStorageHeader* templateHeader, CStructuredStorageHeader& header)
{
    header = CStructuredStorageHeader();
    // Always the standard signature and the version-3 layout this writer
    // produces: a template read from an old-signature file keeps only its
    // minor version, so what we write is what other readers accept.
    std::memcpy(header._abSig, kSignature, 8);
    header._uMinorVersion = templateHeader ? templateHeader->_uMinorVersion : kMinorVersion;
    header._uDllVersion = kMajorVersion3;
    header._uByteOrder = kByteOrder;
    header._uSectorShift = kSectorShift;
    header._uMiniSectorShift = kMiniSectorShift;

    // The narrowing loses nothing, because PrepareLayout has already refused a file of more than
    // UINT32_MAX bytes.
    uint32_t N = static_cast<uint32_t>(layout.N);
    uint32_t M = static_cast<uint32_t>(layout.M);
    uint32_t Q = static_cast<uint32_t>(layout.Q);
    uint32_t D = static_cast<uint32_t>(layout.D);
    uint32_t F = static_cast<uint32_t>(layout.F);
    header._csectFat = F;
    header._csectDif = D;
    // With N = 10, M = 1, Q = 1, D = 0 and F = 1 there is no DIFAT chain, the MiniFAT is sector
    // 11, the FAT is sector 12 and the directory starts at 13.
    header._sectDifStart = F > kHeaderFatEntries ? N + M + Q : ENDOFCHAIN;
    header._sectMiniFatStart = Q > 0 ? N + M : ENDOFCHAIN;
    header._csectMiniFat = Q;
    // Must agree with the choice in PrepareLayout: with the mini stream switched off no stream
    // goes there, and a cutoff of 0 tells readers that no length counts as small.
    header._ulMiniSectorCutoff = s_bOutputMiniFat ? kMiniSectorCutoff : 0;
    header._sectDirStart = N + M + Q + D + F;
    // The header lists the first FAT sectors directly; numbers beyond its table go to
    // WriteDIFSectors. Unused places must hold FREESECT, since 0 would name a real sector.
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        header._sectFat[i] = i < F ? N + M + Q + D + i : FREESECT;
}

void CompoundFileHelper::CreateFATEx(CompoundFileLayout& layout, std::vector<uint32_t>& fat)
{
    fat.clear();
    fat.reserve(layout.F * kFatEntriesPerSector);
    // Appends the chain of a run of consecutive sectors. It relies on the table size being the
    // number of the next sector: at size 5, a count of 3 appends 6, 7 and ENDOFCHAIN. A count of 0
    // appends nothing, so empty streams and storages leave no trace.
    auto chain = [&](uint64_t count) {
        uint32_t first = static_cast<uint32_t>(fat.size());
        for (uint64_t j = 1; j < count; ++j)
            fat.push_back(first + static_cast<uint32_t>(j));
        if (count)
            fat.push_back(ENDOFCHAIN);
    };
    // From here on the calls must follow the order in which EmitLayout writes the sectors;
    // swapping two would shift the chains away from their data.
    for (size_t i = 0; i < layout.objects.size(); ++i)
        if (!layout.mini[i])
            chain(DivideRoundingUp(layout.length[i], kSectorSize));
    chain(layout.M);
    chain(layout.Q);
    // DIFAT and FAT sectors are marked by kind, not chained: the FAT sectors are found through the
    // header and the DIFAT, and the DIFAT sectors link to each other in their last entry.
    fat.insert(fat.end(), layout.D, DIFSECT);
    fat.insert(fat.end(), layout.F, FATSECT);
    chain(layout.B);
    // Only ever fills up, since F was chosen to cover all the entries. With A + B = 300, F is 3:
    // 303 of the 384 entries are used and 81 become FREESECT.
    fat.resize(layout.F * kFatEntriesPerSector, FREESECT);
}

// Decides each storage's (and the root's) tree. Membership comes first from
// the links the objects carry (from the root child and each storage's child
// through the siblings), then from the parent of objects those links miss.
// A carried tree is kept, links and colours, when it covers exactly its
// members, each once, in directory order; otherwise the members get a
// balanced, correctly ordered red-black tree, so readers that search by
// name find every object.
bool CompoundFileHelper::BuildDirectoryTrees(CompoundFileLayout& layout, CompoundFileObject* rootChild)
{
    using CompoundFileTreeOrder::kNone;
    const size_t count = layout.objects.size();
    // One past the last object index, so containers can be numbered 0 to count, and vectors
    // indexed by container need count + 1 places.
    const uint32_t root = static_cast<uint32_t>(count); // the root's container number
    std::unordered_map<const CompoundFileObject*, uint32_t> indexOf;
    for (size_t i = 0; i < count; ++i)
        indexOf.emplace(layout.objects[i], static_cast<uint32_t>(i));
    // Gives kNone for null as well as for an object that is not being written, as PrepareLayout
    // lets no null into the list.
    auto find = [&](const CompoundFileObject* object) {
        auto it = indexOf.find(object);
        return it == indexOf.end() ? kNone : it->second;
    };

    // Stays kNone until an object is claimed, so it also serves as the visited mark of the walk
    // below.
    std::vector<uint32_t> container(count, kNone);
    std::vector<uint32_t> carriedTop(count + 1, kNone);
    // Starts true and is only ever cleared: a container that loses it gets a rebuilt tree in step
    // 4.
    std::vector<bool> carriedValid(count + 1, true);

    // 1. The carried trees.
    struct Step {
        CompoundFileObject* object;
        uint32_t container;
    };
    std::vector<Step> pending;
    CompoundFileObject* rootTop = rootChild;
    // Without a given root child, the first object is tried as the top of the root's tree,
    // provided it has no parent.
    if (!rootTop && count && !layout.objects[0]->m_pParent)
        rootTop = layout.objects[0];
    if (rootTop) {
        carriedTop[root] = find(rootTop);
        pending.push_back({ rootTop, root });
    }
    // An explicit stack keeps long sibling chains off the call stack. Siblings stay in the
    // container of the object that links to them, while a storage's child opens the container of
    // that storage.
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        if (!step.object)
            continue;
        uint32_t i = find(step.object);
        // The links behind such an object are not followed from here. When it was reached twice,
        // the container that claimed it first loses its tree too, because the carried links of
        // both now disagree about who owns it.
        if (i == kNone || container[i] != kNone) {
            // Linked but not written, or reached twice.
            carriedValid[step.container] = false;
            if (i != kNone)
                carriedValid[container[i]] = false;
            continue;
        }
        container[i] = step.container;
        pending.push_back({ step.object->m_pLeftSibling_, step.container });
        pending.push_back({ step.object->m_pRightSibling_, step.container });
        if (step.object->IsStorage()) {
            CompoundFileObject* child = static_cast<CompoundFileStorage*>(step.object)->m_pChild;
            if (child) {
                carriedTop[i] = find(child);
                pending.push_back({ child, i });
            }
        }
    }

    // 2. Objects no carried link reaches go by their parent.
    for (size_t i = 0; i < count; ++i) {
        if (container[i] != kNone)
            continue;
        // An object with no parent, or with a parent that is not written, goes to the root. The
        // container's carried tree evidently misses this member, so it cannot be kept.
        uint32_t parent = find(layout.objects[i]->m_pParent);
        container[i] = parent == kNone ? root : parent;
        carriedValid[container[i]] = false;
    }

    // 3. A parent loop made in memory would leave storages out of the root's
    // reach: the storage where the loop closes moves to the root.
    enum : uint8_t { kUnknown, kOnPath, kReachesRoot };
    // Once a node is known to reach the root, later walks stop there, so each node is put on a
    // path only once.
    std::vector<uint8_t> state(count, kUnknown);
    std::vector<uint32_t> path;
    for (size_t i = 0; i < count; ++i) {
        path.clear();
        uint32_t at = static_cast<uint32_t>(i);
        while (at != root && state[at] == kUnknown) {
            state[at] = kOnPath;
            path.push_back(at);
            at = container[at];
        }
        // Meeting a node of the current path again means a loop. If objects 0 and 1 are each
        // other's container, the walk from 0 marks 0, then 1, and returns to 0: 0 moves to the
        // root and 1 stays inside 0.
        if (at != root && state[at] == kOnPath) {
            // The old container must be marked before it is overwritten; both it and the root now
            // have a member list that differs from their carried links.
            carriedValid[container[at]] = false;
            container[at] = root;
            carriedValid[root] = false;
        }
        for (uint32_t node : path)
            state[node] = kReachesRoot;
    }

    // 4. Each container's tree.
    std::vector<std::vector<uint32_t>> members(count + 1);
    for (size_t i = 0; i < count; ++i)
        members[container[i]].push_back(static_cast<uint32_t>(i));
    layout.left.assign(count, kNone);
    layout.right.assign(count, kNone);
    layout.child.assign(count, kNone);
    layout.black.assign(count, true);
    auto nameOf = [&](uint32_t i) { return layout.objects[i]->m_psName.get(); };

    for (uint32_t c = 0; c <= root; ++c) {
        const std::vector<uint32_t>& group = members[c];
        uint32_t top = kNone;
        if (!group.empty()) {
            bool keep = carriedValid[c] && carriedTop[c] != kNone;
            if (keep) {
                // In-order walk of the carried links: every member once, in
                // strictly increasing order.
                std::vector<uint32_t> stack;
                // The descent along left links ends because a loop among them would have reached
                // an object twice in step 1 and cleared carriedValid for this container.
                uint32_t at = carriedTop[c];
                uint32_t previous = kNone;
                size_t visited = 0;
                while (keep && (at != kNone || !stack.empty())) {
                    while (at != kNone) {
                        stack.push_back(at);
                        at = find(layout.objects[at]->m_pLeftSibling_);
                    }
                    at = stack.back();
                    stack.pop_back();
                    // Two equal names also fail the test, since a search by name needs a strict
                    // order. Clearing keep ends the walk and leads to the rebuild below.
                    if (container[at] != c || ++visited > group.size()
                        || (previous != kNone && CompoundFileTreeOrder::Compare(nameOf(previous), nameOf(at)) >= 0))
                        keep = false;
                    previous = at;
                    at = find(layout.objects[at]->m_pRightSibling_);
                }
                // A walk that ends early in good order has still missed members, so the count must
                // match as well.
                keep = keep && visited == group.size();
            }
            if (keep) {
                top = carriedTop[c];
                for (uint32_t i : group) {
                    CompoundFileObject* object = layout.objects[i];
                    layout.left[i] = find(object->m_pLeftSibling_);
                    layout.right[i] = find(object->m_pRightSibling_);
                    // An object marked as having the default colour is written black, whatever its
                    // own colour flag says.
                    layout.black[i] = object->m_bDefaultColour_ || object->m_bBlack_;
                }
            } else {
                std::vector<uint32_t> sorted = group;
                // A stable sort leaves objects whose names compare equal in the order of the
                // object list, so the result does not vary between runs.
                std::stable_sort(sorted.begin(), sorted.end(),
                    [&](uint32_t a, uint32_t b) { return CompoundFileTreeOrder::Compare(nameOf(a), nameOf(b)) < 0; });
                CompoundFileTreeOrder::BalancedTree tree
                    = CompoundFileTreeOrder::BuildBalancedTree(static_cast<uint32_t>(sorted.size()));
                // The balanced tree speaks of positions in sorted order, which are mapped back to
                // object indexes. With sorted = {7, 2, 5}, a left link from position 1 to position
                // 0 makes object 7 the left sibling of object 2.
                for (size_t k = 0; k < sorted.size(); ++k) {
                    uint32_t i = sorted[k];
                    layout.left[i] = tree.left[k] == kNone ? kNone : sorted[tree.left[k]];
                    layout.right[i] = tree.right[k] == kNone ? kNone : sorted[tree.right[k]];
                    layout.black[i] = tree.black[k];
                }
                top = sorted[tree.top];
            }
        }
        // An empty container keeps kNone here, which later becomes NOSTREAM in its entry.
        if (c == root)
            layout.rootTop = top;
        else
            layout.child[c] = top;
    }
    return true;
}

void CompoundFileHelper::SetupRootEntryCLSID(int32_t kind, UID_CLASS& clsid)
{
    // Every kind other than kKindPresentation shares the second class id. This choice counts only
    // when there is no root entry to copy one from.
    if (kind == CompoundFile::kKindPresentation) {
        const uint8_t data4[8] = { 0x86, 0xEA, 0x00, 0xAA, 0x00, 0xB9, 0x29, 0xE8 };
        clsid.Setup(0x64818D10, 0x4F9B, 0x11CF, data4);
    } else {
        const uint8_t data4[8] = { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 };
        clsid.Setup(0x00020906, 0x0000, 0x0000, data4);
    }
}

Ref<MutableArray> CompoundFileHelper::CreateCompoundFileDirectoryEx(
    CompoundFileLayout& layout, int32_t kind, int32_t rootColour, const DirectoryEntry* rootTemplate)
{
    using CompoundFileTreeOrder::kNone;
    // Entry 0 is the root, so the object at index 0 becomes entry 1. kNone must be handled apart,
    // or the addition would turn it into some other number.
    auto entryNumber = [](uint32_t index) { return index == kNone ? NOSTREAM : index + 1; };
    Ref<MutableArray> directory = MutableArray::Create(static_cast<uint32_t>(layout.objects.size() + 1));

    Ref<DirectoryEntry> rootEntry = DirectoryEntry::Create(0);
    CStructuredStorageDirectoryEntry& root = rootEntry->m_pEntry;
    rootEntry->SetName(KSTR("Root Entry"));
    root._mse = STGTY_ROOT;
    root._sidChild = entryNumber(layout.rootTop);
    // The root entry describes the mini stream: its size without the final sector padding, and its
    // first sector, which is N because the mini stream follows the normal sectors. Without small
    // streams there is no chain at all.
    root._ulSize = static_cast<uint32_t>(layout.miniStreamSize);
    root._sectStart = layout.miniStreamSize ? static_cast<uint32_t>(layout.N) : ENDOFCHAIN;
    if (rootTemplate) {
        // A rewrite keeps the file's own class id, flags and times.
        root.m_pCLSID = rootTemplate->m_pEntry.m_pCLSID;
        root._dwUserFlags = rootTemplate->m_pEntry._dwUserFlags;
        root.m_pTimeCreated = rootTemplate->m_pEntry.m_pTimeCreated;
        root.m_pTimeModified = rootTemplate->m_pEntry.m_pTimeModified;
    } else {
        SetupRootEntryCLSID(kind, root.m_pCLSID);
    }
    // A negative colour means that none was given, and then the kind decides; otherwise zero is
    // red and anything else black.
    if (rootColour < 0)
        root._bflags = kind == CompoundFile::kKindPresentation ? DE_RED : DE_BLACK;
    else
        root._bflags = rootColour ? DE_BLACK : DE_RED;
    directory->Add(rootEntry.get());

    for (size_t i = 0; i < layout.objects.size(); ++i) {
        CompoundFileObject* object = layout.objects[i];
        Ref<DirectoryEntry> entry = DirectoryEntry::Create(static_cast<uint32_t>(i + 1));
        CStructuredStorageDirectoryEntry& record = entry->m_pEntry;
        entry->SetName(object->m_psName.get());
        record._bflags = layout.black[i] ? DE_BLACK : DE_RED;
        record._sidLeftSib = entryNumber(layout.left[i]);
        record._sidRightSib = entryNumber(layout.right[i]);
        if (object->IsStorage()) {
            record._mse = STGTY_STORAGE;
            record._sidChild = entryNumber(layout.child[i]);
            record._sectStart = 0;
            record._ulSize = 0;
        } else {
            record._mse = STGTY_STREAM;
            // Counts mini sectors or normal sectors depending on the stream; a reader tells which
            // from the size and the header's cutoff. The size is the true length, without padding.
            record._sectStart = layout.start[i];
            record._ulSize = layout.length[i];
        }
        record.m_pCLSID = object->m_pCLSID;
        record._dwUserFlags = object->m_dwUserFlags;
        record.m_pTimeCreated = object->m_pTimeCreated;
        record.m_pTimeModified = object->m_pTimeModified;
        // A plain pointer that stays valid only while the layout's directory holds the entry; the
        // layout's destructor resets it.
        object->m_pDirectoryEntry_ = entry.get();
        directory->Add(entry.get());
    }
    return directory;
}

// Writing: the sectors.

bool CompoundFileHelper::WriteStreamSectors(
    BaseBinaryOutputStream& stream, CompoundFileLayout& layout, bool mini, uint64_t& written)
{
    // Writes one class of stream per call, normal or mini, each padded to its own unit. On
    // success, written holds the bytes of this call alone, padding included.
    uint32_t unit = mini ? kMiniSectorSize : kSectorSize;
    written = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        uint32_t length = layout.length[i];
        // Storages have length 0 and are skipped here, which is what makes the cast to a stream
        // below valid.
        if (!length || layout.mini[i] != mini)
            continue;
        auto* object = static_cast<CompoundFileStream*>(layout.objects[i]);
        if (object->IsLeftInInput()) {
            // Piece by piece from the input; its bytes must still be there.
            uint64_t copied = 0;
            // The callback stops before writing a piece that would exceed the planned length, and
            // the final comparison catches an input that ends early. Either mismatch would shift
            // all later sectors away from the numbers already computed, so the write fails.
            if (!layout.source
                || !ReadCompoundFileStreamInPieces(*layout.source, *object,
                    [&](std::span<const uint8_t> piece) {
                        copied += piece.size();
                        return copied <= length
                            && CompoundFileStreamIO::WriteBytes(
                                stream, piece.data(), static_cast<uint32_t>(piece.size()));
                    })
                || copied != length)
                return false;
        } else if (!CompoundFileStreamIO::WriteBytes(stream, object->GetBytes(), length)) {
            return false;
        }
        // For 200 bytes in 64-byte units this is 4 * 64 - 200 = 56; for 1000 bytes in 512-byte
        // sectors it is 24, and for an exact multiple 0.
        uint32_t padding = static_cast<uint32_t>(DivideRoundingUp(length, unit) * unit - length);
        if (!CompoundFileStreamIO::WriteZeros(stream, padding))
            return false;
        written += length + padding;
    }
    return true;
}

bool CompoundFileHelper::WriteStreamSectorsEx(BaseBinaryOutputStream& stream, CompoundFileLayout& layout)
{
    uint64_t written = 0;
    if (!WriteStreamSectors(stream, layout, false, written))
        return false;
    if (!WriteStreamSectors(stream, layout, true, written))
        return false;
    // The mini stream is the bytes of this second pass; it ends on a sector.
    uint32_t padding = static_cast<uint32_t>(layout.M * kSectorSize - written);
    return CompoundFileStreamIO::WriteZeros(stream, padding);
}

namespace {

// Writes a table as whole sectors and fills the places beyond its end with FREESECT. Used for the
// MiniFAT, the FAT and single DIFAT sectors.
bool WriteTable(BaseBinaryOutputStream& stream, const std::vector<uint32_t>& table, uint64_t sectors)
{
    std::vector<uint8_t> bytes(sectors * kSectorSize);
    size_t entries = bytes.size() / 4;
    for (size_t i = 0; i < entries; ++i)
        StoreU32(bytes.data() + 4 * i, i < table.size() ? table[i] : FREESECT);
    return CompoundFileStreamIO::WriteBytes(stream, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace

bool CompoundFileHelper::WriteMiniFAT(BaseBinaryOutputStream& stream, CompoundFileLayout& layout)
{
    // With no entries Q is 0 too, so leaving the table out agrees with the sector numbers.
    if (!layout.E)
        return true;
    return WriteTable(stream, layout.miniFat, layout.Q);
}

bool CompoundFileHelper::WriteDIFSectors(BaseBinaryOutputStream& stream, CompoundFileLayout& layout)
{
    if (layout.F <= kHeaderFatEntries)
        return true;
    uint32_t firstDif = static_cast<uint32_t>(layout.N + layout.M + layout.Q);
    uint32_t firstFat = firstDif + static_cast<uint32_t>(layout.D);
    // The header already lists the first 109 FAT sectors. With F = 300, D is 2: the first sector
    // takes FAT sectors 109 to 235, the second 236 to 299, and the rest of its places stay
    // FREESECT.
    uint64_t next = kHeaderFatEntries;
    for (uint64_t k = 0; k < layout.D; ++k) {
        std::vector<uint32_t> sector(kFatEntriesPerSector, FREESECT);
        for (uint32_t j = 0; j < kDifEntriesPerSector && next < layout.F; ++j, ++next)
            sector[j] = firstFat + static_cast<uint32_t>(next);
        // The last entry of a sector is the link to the next DIFAT sector, which is why only 127
        // of the 128 places carry FAT numbers.
        sector[kDifEntriesPerSector] = k + 1 < layout.D ? firstDif + static_cast<uint32_t>(k + 1) : ENDOFCHAIN;
        if (!WriteTable(stream, sector, 1))
            return false;
    }
    return true;
}

bool CompoundFileHelper::WriteFAT(BaseBinaryOutputStream& stream, CompoundFileLayout& layout)
{
    std::vector<uint32_t> fat;
    CreateFATEx(layout, fat);
    return WriteTable(stream, fat, layout.F);
}

bool CompoundFileHelper::WriteDirectory(
    BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header, const Array& directory, ErrorOb* error)
{
    uint32_t index = 0;
    // The loop never changes index itself: it depends on WriteDirectorySector moving it forward
    // past the entries it has written.
    while (index < directory.Count()) {
        if (!WriteDirectorySector(stream, header, directory, index, error))
            return false;
    }
    return true;
}

bool CompoundFileHelper::PrepareLayout(CompoundFileLayout& layout, int32_t kind,
    const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
    const Array& objects, const DirectoryEntry* rootTemplate)
{
    for (uint32_t i = 0; i < objects.Count(); ++i) {
        CompoundFileObject* object = objects.At<CompoundFileObject>(i);
        if (!object)
            return false;
        // A damaged stream, or one whose bytes were never loaded (and are
        // not to be copied from the input), would be written empty: refused
        // rather than lost.
        if (object->IsStream()) {
            auto* stream = static_cast<CompoundFileStream*>(object);
            if (stream->IsDamaged() || (stream->IsLeftInInput() && !layout.source))
                return false;
        }
        layout.objects.push_back(object);
    }
    {
        // Each object is one entry.
        std::vector<CompoundFileObject*> sorted = layout.objects;
        // A sorted copy brings equal pointers together and leaves the object order alone. A
        // repeated object could not be placed, since BuildDirectoryTrees keeps one index per
        // object.
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return false;
    }
    size_t count = layout.objects.size();
    layout.length.assign(count, 0);
    layout.mini.assign(count, false);
    layout.start.assign(count, ENDOFCHAIN);
    for (size_t i = 0; i < count; ++i) {
        if (layout.objects[i]->IsStorage())
            continue;
        auto* object = static_cast<CompoundFileStream*>(layout.objects[i]);
        // For a stream still in the input this is the length that WriteStreamSectors will later
        // insist on receiving in full.
        uint32_t length = object->IsLeftInInput() ? object->GetReadableLength() : object->GetDataLength();
        if (length && !object->GetBytes() && !object->IsLeftInInput())
            return false; // a length without bytes
        layout.length[i] = length;
        // The cutoff itself is excluded: with a cutoff of 4096, a stream of 4095 bytes is mini and
        // one of 4096 is normal. Empty streams belong to neither and take no space.
        layout.mini[i] = s_bOutputMiniFat && length > 0 && length < kMiniSectorCutoff;
    }

    // The order matters: the MiniFAT sectors need the entry count, A needs N, M and Q, and the FAT
    // needs both A and B. The return values are ignored because the layout keeps the counts in 64
    // bits.
    GetNormalDataSectorsEx(layout);
    GetMiniStreamSectors(layout);
    GetMiniFATEntries(layout);
    GetMiniFATSectors(layout);
    GetDirectorySectorsEx(layout);
    GetAllDataSectorsEx(layout);
    layout.F = GetFATSectorsEx(layout, layout.D);
    // Offsets of the streams count in 32 bits: the whole file must fit.
    layout.fileSize = kHeaderSize + (layout.A + layout.D + layout.F + layout.B) * kSectorSize;
    // Must come before the steps below, which narrow sector numbers and counts to 32 bits.
    if (layout.fileSize > UINT32_MAX)
        return false;

    // The directory entries take the start sectors from this call and the sibling links, child
    // links and colours from the next one, so both must come before the directory is created.
    CreateMiniFAT(layout);
    if (!BuildDirectoryTrees(layout, rootChild))
        return false;
    CreateHeaderEx(layout, templateHeader, layout.header);
    layout.directory = CreateCompoundFileDirectoryEx(layout, kind, rootColour, rootTemplate);
    return true;
}

bool CompoundFileHelper::EmitLayout(BaseBinaryOutputStream& stream, CompoundFileLayout& layout, ErrorOb* error)
{
    // The order here is the file format's order as counted in the layout, and the first failure
    // stops the rest. Nothing takes back what the stream has already received.
    return WriteCompoundFileHeader(stream, layout.header, error) && WriteStreamSectorsEx(stream, layout)
        && WriteMiniFAT(stream, layout) && WriteDIFSectors(stream, layout) && WriteFAT(stream, layout)
        && WriteDirectory(stream, layout.header, *layout.directory, error);
}

bool CompoundFileHelper::WriteCompoundFileEx(BaseBinaryOutputStream& stream, int32_t kind,
    const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
    const Array& objects, const DirectoryEntry* rootTemplate, ErrorOb* error)
{
    // No source is set, so a stream whose bytes are still in the input makes PrepareLayout refuse.
    // A refusal happens before the first byte is written.
    CompoundFileLayout layout;
    return PrepareLayout(layout, kind, templateHeader, rootColour, rootChild, objects, rootTemplate)
        && EmitLayout(stream, layout, error);
}

RefPtr<Data> CompoundFileHelper::WriteCompoundFileToDataEx(int32_t kind, const CStructuredStorageHeader* templateHeader,
    int32_t rootColour, CompoundFileObject* rootChild, const Array& objects, const DirectoryEntry* rootTemplate,
    ErrorOb* error)
{
    // Both kinds of exception end as a null result. The layout lives inside the block, so
    // unwinding destroys it and resets the objects' entry links in that case as well.
    try {
        CompoundFileLayout layout;
        if (!PrepareLayout(layout, kind, templateHeader, rootColour, rootChild, objects, rootTemplate))
            return nullptr;
        // The layout gives the file's size: the buffer is taken once.
        Ref<MutableData> data = MutableData::Create(std::max<size_t>(10240, layout.fileSize));
        Ref<MemoryOutputStream> stream = MemoryOutputStream::CreateWithData(data.get());
        if (!EmitLayout(stream, layout, error))
            return nullptr;
        // Handed over immutable (the bytes move, no copy), so a reader may
        // share them.
        return Data::Create(std::move(data->Storage()));
    } catch (const EngineException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CompoundFileHelper::WriteDataToCompoundFileStreamEx(BaseBinaryOutputStream& stream, int32_t kind,
    const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
    const Array& objects, ErrorOb* error)
{
    // Without a root template, the class id of the root follows from the kind.
    return WriteCompoundFileEx(stream, kind, templateHeader, rootColour, rootChild, objects, nullptr, error);
}

RefPtr<Data> CompoundFileHelper::WriteCompoundFileToDataEx(int32_t kind, const CStructuredStorageHeader* templateHeader,
    int32_t rootColour, CompoundFileObject* rootChild, const Array& objects, ErrorOb* error)
{
    return WriteCompoundFileToDataEx(kind, templateHeader, rootColour, rootChild, objects, nullptr, error);
}

bool CompoundFileHelper::WriteDataToCompoundFileEx(const String* path, int32_t kind,
    const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
    const Array& objects, ErrorOb* error)
{
    // The whole file is built in memory first, so the path is not touched when the build fails.
    RefPtr<Data> data = WriteCompoundFileToDataEx(kind, templateHeader, rootColour, rootChild, objects, error);
    return data && MobileHelper::WriteDataToFile(data.get(), path);
}

namespace {

int32_t ReadRootColour(const CompoundFile& file)
{
    // Yields 1 or 0 from the lowest flag bit, or -1 without a root entry, which lets
    // CreateCompoundFileDirectoryEx choose the colour by kind.
    DirectoryEntry* root = file.GetRootEntry();
    return root ? (root->m_pEntry._bflags & 1) : -1;
}

} // namespace

bool CompoundFileHelper::WriteCompoundFileToStream(BaseBinaryOutputStream& stream, CompoundFile& file, ErrorOb* error)
{
    // Streams still in the input go out from there in pieces.
    CompoundFileLayout layout;
    // Setting the source is what lets PrepareLayout accept streams left in the input. The file
    // must stay readable until EmitLayout has finished.
    layout.source = &file;
    return PrepareLayout(layout, file.m_kind, file.GetHeader(), ReadRootColour(file), file.m_pRootChild,
               file.GetCFObjects(), file.GetRootEntry())
        && EmitLayout(stream, layout, error);
}

// This route sets no source, so a file with a stream still left in its input gives null;
// WriteCompoundFileToStream can copy such streams.
RefPtr<Data> CompoundFileHelper::WriteCompoundFileToData(CompoundFile& file, ErrorOb* error)
{
    // The file's kind, as the stream writer uses: 0 for a file that was
    // read, so those are written alike either way.
    return WriteCompoundFileToDataEx(file.m_kind, file.GetHeader(), ReadRootColour(file), file.m_pRootChild,
        file.GetCFObjects(), file.GetRootEntry(), error);
}

bool CompoundFileHelper::WriteCompoundFile(const String* path, CompoundFile& file, ErrorOb* error)
{
    // Inherits the limit of WriteCompoundFileToData: all streams must be in memory. On failure
    // nothing is written to the path.
    RefPtr<Data> data = WriteCompoundFileToData(file, error);
    return data && MobileHelper::WriteDataToFile(data.get(), path);
}

bool CompoundFileHelper::WriteDataToCompoundFileStream(BaseBinaryOutputStream& stream, int32_t kind,
    const uint8_t* bytes, uint32_t length, const String* name, ErrorOb* error)
{
    // The single stream is both the only object and the root's child. The local references keep it
    // alive until the write is over and the layout has reset its entry link. With no template
    // header and a colour of -1, minor version and root colour take their defaults.
    Ref<CompoundFileStream> object = CompoundFileStream::Create(bytes, length, name);
    Ref<MutableArray> objects = MutableArray::Create(1);
    objects->Add(object.get());
    return WriteDataToCompoundFileStreamEx(stream, kind, nullptr, -1, object.get(), objects, error);
}

bool CompoundFileHelper::WriteDataToCompoundFile(
    const String* path, int32_t kind, const uint8_t* bytes, uint32_t length, const String* name, ErrorOb* error)
{
    Ref<CompoundFileStream> object = CompoundFileStream::Create(bytes, length, name);
    Ref<MutableArray> objects = MutableArray::Create(1);
    objects->Add(object.get());
    // Goes through the in-memory route, so the path is written only once the whole file has been
    // built.
    return WriteDataToCompoundFileEx(path, kind, nullptr, -1, object.get(), objects, error);
}

} // namespace kelmo
