#include "Engine/Base/CompoundFile/CompoundFileHelper.h"

#include "Engine/Base/CompoundFile/CompoundFileLimits.h"
#include "Engine/Base/CompoundFile/CompoundFileStreamIO.h"
#include "Engine/Base/CompoundFile/CompoundFileTreeOrder.h"
#include "Engine/Base/Streams/FileInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace kelmo {

using namespace CompoundFileFormat;
using CompoundFileStreamIO::LoadU16;
using CompoundFileStreamIO::LoadU32;
using CompoundFileStreamIO::StoreU16;
using CompoundFileStreamIO::StoreU32;

bool CompoundFileHelper::s_bOutputMiniFat = true;

namespace {

constexpr uint32_t kUnreached = 0xFFFFFFFFu;

// Visited bits for one chain walk at a time. Clearing touches only the bits
// the walk set, so a walk costs its own length, not the file's.
class ChainMarks {
public:
    void Resize(size_t count)
    {
        m_bits.assign((count + 63) / 64, 0);
        m_touched.clear();
    }
    // False when index was marked already in this walk.
    bool Mark(uint32_t index)
    {
        uint64_t& word = m_bits[index >> 6];
        uint64_t bit = uint64_t(1) << (index & 63);
        if (word & bit)
            return false;
        word |= bit;
        m_touched.push_back(index);
        return true;
    }
    void Clear()
    {
        for (uint32_t index : m_touched)
            m_bits[index >> 6] &= ~(uint64_t(1) << (index & 63));
        m_touched.clear();
    }

private:
    std::vector<uint64_t> m_bits;
    std::vector<uint32_t> m_touched;
};

// Clears a walk's marks on every way out of it.
class MarksScope {
public:
    explicit MarksScope(ChainMarks& marks) : m_marks(marks) { }
    ~MarksScope() { m_marks.Clear(); }

private:
    ChainMarks& m_marks;
};

uint64_t SectorOffset(uint32_t sector)
{
    return kHeaderSize + static_cast<uint64_t>(sector) * kSectorSize;
}

uint64_t DivideRoundingUp(uint64_t value, uint64_t unit)
{
    return (value + unit - 1) / unit;
}

bool IsTreeEntryType(uint8_t type)
{
    return type == STGTY_STORAGE || type == STGTY_STREAM;
}

void EncodeDirectoryEntry(const CStructuredStorageDirectoryEntry& entry, uint8_t* p)
{
    for (size_t i = 0; i < 32; ++i)
        StoreU16(p + 2 * i, static_cast<uint16_t>(entry._ab[i]));
    StoreU16(p + 64, entry._cb);
    p[66] = entry._mse;
    p[67] = entry._bflags;
    StoreU32(p + 68, entry._sidLeftSib);
    StoreU32(p + 72, entry._sidRightSib);
    StoreU32(p + 76, entry._sidChild);
    entry.m_pCLSID.ToBytes(p + 80);
    StoreU32(p + 96, entry._dwUserFlags);
    StoreU32(p + 100, entry.m_pTimeCreated.m_dwLowDateTime);
    StoreU32(p + 104, entry.m_pTimeCreated.m_dwHighDateTime);
    StoreU32(p + 108, entry.m_pTimeModified.m_dwLowDateTime);
    StoreU32(p + 112, entry.m_pTimeModified.m_dwHighDateTime);
    StoreU32(p + 116, entry._sectStart);
    StoreU32(p + 120, entry._ulSize);
    StoreU16(p + 124, entry._dptPropType);
    StoreU16(p + 126, 0);
}

void DecodeDirectoryEntry(const uint8_t* p, CStructuredStorageDirectoryEntry& entry)
{
    for (size_t i = 0; i < 32; ++i)
        entry._ab[i] = static_cast<char16_t>(LoadU16(p + 2 * i));
    entry._cb = LoadU16(p + 64);
    entry._mse = p[66];
    entry._bflags = p[67];
    entry._sidLeftSib = LoadU32(p + 68);
    entry._sidRightSib = LoadU32(p + 72);
    entry._sidChild = LoadU32(p + 76);
    entry.m_pCLSID.FromBytes(p + 80);
    entry._dwUserFlags = LoadU32(p + 96);
    entry.m_pTimeCreated.m_dwLowDateTime = LoadU32(p + 100);
    entry.m_pTimeCreated.m_dwHighDateTime = LoadU32(p + 104);
    entry.m_pTimeModified.m_dwLowDateTime = LoadU32(p + 108);
    entry.m_pTimeModified.m_dwHighDateTime = LoadU32(p + 112);
    entry._sectStart = LoadU32(p + 116);
    entry._ulSize = LoadU32(p + 120);
    entry._dptPropType = LoadU16(p + 124);
}

void EncodeHeader(const CStructuredStorageHeader& header, uint8_t* p)
{
    std::memcpy(p, header._abSig, 8);
    header.m_pCLSID.ToBytes(p + 8);
    StoreU16(p + 24, header._uMinorVersion);
    StoreU16(p + 26, header._uDllVersion);
    StoreU16(p + 28, header._uByteOrder);
    StoreU16(p + 30, header._uSectorShift);
    StoreU16(p + 32, header._uMiniSectorShift);
    StoreU16(p + 34, header._usReserved);
    StoreU32(p + 36, header._ulReserved1);
    StoreU32(p + 40, header._ulReserved2);
    StoreU32(p + 44, header._csectFat);
    StoreU32(p + 48, header._sectDirStart);
    StoreU32(p + 52, header._signature);
    StoreU32(p + 56, header._ulMiniSectorCutoff);
    StoreU32(p + 60, header._sectMiniFatStart);
    StoreU32(p + 64, header._csectMiniFat);
    StoreU32(p + 68, header._sectDifStart);
    StoreU32(p + 72, header._csectDif);
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        StoreU32(p + 76 + 4 * i, header._sectFat[i]);
}

// Decodes everything after the signature.
void DecodeHeader(const uint8_t* p, CStructuredStorageHeader& header)
{
    header.m_pCLSID.FromBytes(p + 8);
    header._uMinorVersion = LoadU16(p + 24);
    header._uDllVersion = LoadU16(p + 26);
    header._uByteOrder = LoadU16(p + 28);
    header._uSectorShift = LoadU16(p + 30);
    header._uMiniSectorShift = LoadU16(p + 32);
    header._usReserved = LoadU16(p + 34);
    header._ulReserved1 = LoadU32(p + 36);
    header._ulReserved2 = LoadU32(p + 40);
    header._csectFat = LoadU32(p + 44);
    header._sectDirStart = LoadU32(p + 48);
    header._signature = LoadU32(p + 52);
    header._ulMiniSectorCutoff = LoadU32(p + 56);
    header._sectMiniFatStart = LoadU32(p + 60);
    header._csectMiniFat = LoadU32(p + 64);
    header._sectDifStart = LoadU32(p + 68);
    header._csectDif = LoadU32(p + 72);
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        header._sectFat[i] = LoadU32(p + 76 + 4 * i);
}

// Entries a directory sector holds for a header's sector shift; 0 for a
// shift that cannot be a sector size.
uint32_t EntriesPerSector(const CStructuredStorageHeader& header)
{
    if (header._uSectorShift >= 32)
        return 0;
    return (uint32_t(1) << header._uSectorShift) / kDirectoryEntrySize;
}

} // namespace

// Bytes of a stream as read: a range of a buffer that the view keeps alive,
// either the input itself (a stream stored in one run of sectors) or a buffer
// the bytes were gathered into.
struct CompoundFileBytes {
    RefPtr<Data> holder;
    uint32_t offset = 0;
    uint32_t length = 0;

    const uint8_t* Bytes() const { return holder ? holder->Bytes() + offset : nullptr; }
    // A buffer of exactly these bytes: the holder itself when it is that.
    RefPtr<Data> TakeData()
    {
        if (!holder)
            return Data::Create();
        if (!offset && length == holder->Length())
            return std::move(holder);
        return Data::Create(std::span<const uint8_t>(Bytes(), length));
    }
};

// The tables of one file being read, checked as they are read (see the
// header's contract). Offsets are relative to where the file starts in the
// input.
struct CompoundFileReadState {
    CompoundFileReadState(BaseBinaryInputStream& input, ErrorOb* errorOb) : in(input), error(errorOb) { }

    BaseBinaryInputStream& in;
    ErrorOb* error;
    uint32_t base = 0; // where the file starts in the input
    uint32_t fileLength = 0; // bytes from base to the input's end
    uint32_t sectorCount = 0; // sectors with at least one byte present
    CStructuredStorageHeader header;
    std::vector<uint32_t> fat;
    std::vector<uint32_t> miniFat;
    bool miniFatRead = false;
    Ref<MutableArray> directory = MutableArray::Create();
    std::vector<DirectoryEntry*> bySid; // every slot read; null for a free one
    std::vector<uint32_t> containerOf; // per entry: sid of its storage (0: the root), or kUnreached
    ChainMarks sectorMarks;
    ChainMarks miniMarks;
    CompoundFileBytes miniStream;
    bool miniStreamRead = false;
    bool miniStreamOk = false;
    // Sectors and mini sectors handed out to streams so far. The chains of a
    // sound file are disjoint, so together they never claim more than the
    // input holds; cross-linked chains that do would multiply the bytes
    // (and time) one small input can cost.
    uint64_t sectorsClaimed = 0;
    uint64_t miniSectorsClaimed = 0;
    // The input's bytes when they are an immutable buffer that streams may
    // share instead of copying; the file then starts at its first byte.
    RefPtr<Data> source;
    CompoundFileReadFailure failure;

    // Records the first failed check and where it failed; answers false.
    bool Fail(const char* what, uint64_t at)
    {
        if (!failure.what) {
            failure.what = what;
            failure.at = at;
        }
        return false;
    }

    // A sector a chain may step on: inside the FAT and inside the input.
    bool IsChainSector(uint32_t sector) const { return sector < sectorCount && sector < fat.size(); }

    bool ReadAt(uint64_t offset, uint8_t* destination, uint32_t count)
    {
        if (offset > fileLength || fileLength - offset < count)
            return false;
        if (!in.SetOffset(static_cast<uint32_t>(base + offset)))
            return false;
        return CompoundFileStreamIO::ReadBytes(in, destination, count);
    }

    bool PositionAtSector(uint32_t sector)
    {
        uint64_t offset = SectorOffset(sector);
        return offset <= fileLength && in.SetOffset(static_cast<uint32_t>(base + offset));
    }
};

// The layout of a file being written.
struct CompoundFileLayout {
    std::vector<CompoundFileObject*> objects; // entry i + 1 is objects[i]
    std::vector<uint32_t> length; // stream bytes (0 for a storage)
    std::vector<bool> mini; // stream goes to the mini stream
    std::vector<uint32_t> start; // first sector, first mini sector, or ENDOFCHAIN

    uint64_t N = 0; // normal data sectors
    uint64_t M = 0; // mini stream sectors
    uint64_t E = 0; // MiniFAT entries
    uint64_t Q = 0; // MiniFAT sectors
    uint64_t B = 0; // directory sectors
    uint64_t A = 0; // N + M + Q
    uint64_t D = 0; // DIFAT sectors
    uint64_t F = 0; // FAT sectors
    uint64_t miniStreamSize = 0;
    std::vector<uint32_t> miniFat;

    // Directory trees: per object its links as object indexes (kNone for
    // none), its colour, and the top of the root's tree.
    std::vector<uint32_t> left;
    std::vector<uint32_t> right;
    std::vector<uint32_t> child;
    std::vector<bool> black;
    uint32_t rootTop = CompoundFileTreeOrder::kNone;

    CStructuredStorageHeader header;
    RefPtr<MutableArray> directory;
    uint64_t fileSize = 0;

    CompoundFileLayout() = default;
    CompoundFileLayout(const CompoundFileLayout&) = delete;
    CompoundFileLayout& operator=(const CompoundFileLayout&) = delete;
    // The entries the objects were linked to live only as long as the layout.
    ~CompoundFileLayout()
    {
        for (CompoundFileObject* object : objects)
            object->m_pDirectoryEntry_ = nullptr;
    }
};

// Records.

bool CompoundFileHelper::CheckSignature(const CStructuredStorageHeader& header, int32_t* flag)
{
    if (std::memcmp(header._abSig, kSignature, 8) == 0) {
        if (flag)
            *flag = 0;
        return true;
    }
    if (std::memcmp(header._abSig, kOldSignature, 8) == 0) {
        if (flag)
            *flag = 1;
        return true;
    }
    return false;
}

bool CompoundFileHelper::HasCompoundFileSignature(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 8)
        return false;
    return std::memcmp(bytes.data(), kSignature, 8) == 0 || std::memcmp(bytes.data(), kOldSignature, 8) == 0;
}

bool CompoundFileHelper::ReadCompoundFileHeader(
    BaseBinaryInputStream& stream, CStructuredStorageHeader& header, ErrorOb*)
{
    uint8_t bytes[kHeaderSize];
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes, 8))
        return false;
    std::memcpy(header._abSig, bytes, 8);
    if (!CheckSignature(header))
        return false;
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes + 8, kHeaderSize - 8))
        return false;
    DecodeHeader(bytes, header);
    return true;
}

bool CompoundFileHelper::WriteCompoundFileHeader(
    BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header, ErrorOb*)
{
    uint8_t bytes[kHeaderSize];
    EncodeHeader(header, bytes);
    return CompoundFileStreamIO::WriteBytes(stream, bytes, kHeaderSize);
}

bool CompoundFileHelper::ReadDirectoryEntry(
    BaseBinaryInputStream& stream, CStructuredStorageDirectoryEntry& entry, ErrorOb*)
{
    uint8_t bytes[kDirectoryEntrySize];
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes, kDirectoryEntrySize))
        return false;
    DecodeDirectoryEntry(bytes, entry);
    return true;
}

bool CompoundFileHelper::WriteDirectoryEntry(
    BaseBinaryOutputStream& stream, const CStructuredStorageDirectoryEntry& entry, ErrorOb*)
{
    uint8_t bytes[kDirectoryEntrySize];
    EncodeDirectoryEntry(entry, bytes);
    return CompoundFileStreamIO::WriteBytes(stream, bytes, kDirectoryEntrySize);
}

bool CompoundFileHelper::ReadTimeT(BaseBinaryInputStream& stream, TIME_T_CLASS& time, ErrorOb*)
{
    return time.ReadFromStream(stream);
}

bool CompoundFileHelper::WriteTimeT(BaseBinaryOutputStream& stream, const TIME_T_CLASS& time, ErrorOb*)
{
    return time.WriteToStream(stream);
}

Ref<String> CompoundFileHelper::newStringWithLMUnicodeBytes(const uint8_t* bytes, uint32_t start, uint32_t byteLength)
{
    std::u16string units;
    if (bytes) {
        const uint8_t* p = bytes + start;
        for (uint32_t i = 0; i < byteLength / 2; ++i) {
            char16_t unit = static_cast<char16_t>(LoadU16(p + 2 * i));
            if (!unit)
                break;
            units.push_back(unit);
        }
    }
    return String::Create(std::move(units));
}

bool CompoundFileHelper::ReadDirectorySector(BaseBinaryInputStream& stream, const CStructuredStorageHeader& header,
    MutableArray& list, uint32_t& sid, ErrorOb* error)
{
    uint32_t count = EntriesPerSector(header);
    for (uint32_t i = 0; i < count; ++i) {
        Ref<DirectoryEntry> entry = DirectoryEntry::Create(sid);
        if (!ReadDirectoryEntry(stream, entry->m_pEntry, error))
            return false;
        ++sid;
        if (entry->m_pEntry._mse != STGTY_INVALID)
            list.Add(entry.get());
    }
    return true;
}

bool CompoundFileHelper::WriteDirectorySector(BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header,
    const Array& list, uint32_t& index, ErrorOb* error)
{
    uint32_t count = EntriesPerSector(header);
    const CStructuredStorageDirectoryEntry empty;
    for (uint32_t i = 0; i < count; ++i) {
        const CStructuredStorageDirectoryEntry* record = &empty;
        if (index < list.Count()) {
            if (DirectoryEntry* entry = list.At<DirectoryEntry>(index))
                record = &entry->m_pEntry;
            ++index;
        }
        if (!WriteDirectoryEntry(stream, *record, error))
            return false;
    }
    return true;
}

// Reading: the tables.

bool CompoundFileHelper::ReadFATChain(CompoundFileReadState& state, std::vector<uint32_t>& fatSectors)
{
    const CStructuredStorageHeader& header = state.header;
    // More FAT sectors than the header and the DIFAT sectors can list.
    if (header._csectFat > kHeaderFatEntries + static_cast<uint64_t>(header._csectDif) * kDifEntriesPerSector)
        return state.Fail("_csectFat exceeds what the header and DIFAT sectors list", header._csectFat);
    uint32_t fromHeader = std::min(header._csectFat, kHeaderFatEntries);
    for (uint32_t i = 0; i < fromHeader; ++i) {
        uint32_t sector = header._sectFat[i];
        // Writers that overstate _csectFat leave the unused numbers free.
        if (sector == FREESECT || sector == ENDOFCHAIN)
            return true;
        fatSectors.push_back(sector);
    }
    if (fatSectors.size() < header._csectFat)
        return ReadDifSectors(state, fatSectors);
    return true;
}

bool CompoundFileHelper::ReadDifSectors(CompoundFileReadState& state, std::vector<uint32_t>& fatSectors)
{
    const CStructuredStorageHeader& header = state.header;
    ChainMarks& marks = state.sectorMarks;
    MarksScope scope(marks);
    uint32_t sector = header._sectDifStart;
    uint8_t bytes[kSectorSize];
    for (uint32_t k = 0; k < header._csectDif && fatSectors.size() < header._csectFat; ++k) {
        if (sector == ENDOFCHAIN || sector == FREESECT)
            break;
        if (sector >= state.sectorCount)
            return state.Fail("DIFAT sector past the end of the input", sector);
        if (!marks.Mark(sector))
            return state.Fail("DIFAT chain loops at sector", sector);
        if (!state.ReadAt(SectorOffset(sector), bytes, kSectorSize))
            return state.Fail("DIFAT sector cut short", sector);
        for (uint32_t j = 0; j < kDifEntriesPerSector && fatSectors.size() < header._csectFat; ++j) {
            uint32_t fatSector = LoadU32(bytes + 4 * j);
            if (fatSector == ENDOFCHAIN || fatSector == FREESECT)
                break;
            // Checked here so the list never outgrows the input.
            if (fatSector >= state.sectorCount)
                return state.Fail("FAT sector past the end of the input", fatSector);
            fatSectors.push_back(fatSector);
            if (fatSectors.size() > state.sectorCount)
                return state.Fail("more FAT sectors than the input holds", fatSectors.size());
        }
        sector = LoadU32(bytes + kSectorSize - 4);
    }
    return true;
}

bool CompoundFileHelper::ReadFat(CompoundFileReadState& state)
{
    std::vector<uint32_t> fatSectors;
    if (!ReadFATChain(state, fatSectors))
        return false;
    ChainMarks& marks = state.sectorMarks;
    MarksScope scope(marks);
    for (uint32_t sector : fatSectors) {
        if (sector >= state.sectorCount)
            return state.Fail("FAT sector past the end of the input", sector);
        if (!marks.Mark(sector))
            return state.Fail("FAT sector listed twice", sector);
    }
    state.fat.assign(fatSectors.size() * kFatEntriesPerSector, FREESECT);
    // FAT sectors usually follow one another: each run is read in one piece.
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < fatSectors.size();) {
        size_t run = 1;
        while (i + run < fatSectors.size() && fatSectors[i + run] == fatSectors[i] + run)
            ++run;
        bytes.resize(run * kSectorSize);
        if (!state.ReadAt(SectorOffset(fatSectors[i]), bytes.data(), static_cast<uint32_t>(bytes.size())))
            return state.Fail("FAT sector cut short", fatSectors[i]);
        uint32_t* table = state.fat.data() + i * kFatEntriesPerSector;
        for (size_t k = 0; k < run * kFatEntriesPerSector; ++k)
            table[k] = LoadU32(bytes.data() + 4 * k);
        i += run;
    }
    return true;
}

bool CompoundFileHelper::ReadFatSector(CompoundFileReadState& state, uint32_t sector, uint32_t* table)
{
    uint8_t bytes[kSectorSize];
    if (!state.ReadAt(SectorOffset(sector), bytes, kSectorSize))
        return false;
    for (uint32_t i = 0; i < kFatEntriesPerSector; ++i)
        table[i] = LoadU32(bytes + 4 * i);
    return true;
}

bool CompoundFileHelper::ReadMiniFAT(CompoundFileReadState& state)
{
    if (state.miniFatRead)
        return true;
    state.miniFatRead = true;
    const CStructuredStorageHeader& header = state.header;
    if (!header._csectMiniFat)
        return true;
    std::vector<uint32_t> sectors;
    {
        ChainMarks& marks = state.sectorMarks;
        MarksScope scope(marks);
        uint32_t sector = header._sectMiniFatStart;
        while (sectors.size() < header._csectMiniFat && sector != ENDOFCHAIN) {
            if (!state.IsChainSector(sector))
                return state.Fail("MiniFAT chain steps outside the FAT or the input", sector);
            if (!marks.Mark(sector))
                return state.Fail("MiniFAT chain loops at sector", sector);
            sectors.push_back(sector);
            sector = state.fat[sector];
        }
    }
    state.miniFat.assign(sectors.size() * kFatEntriesPerSector, FREESECT);
    for (size_t i = 0; i < sectors.size(); ++i) {
        if (!ReadFatSector(state, sectors[i], state.miniFat.data() + i * kFatEntriesPerSector))
            return state.Fail("MiniFAT sector cut short", sectors[i]);
    }
    return true;
}

bool CompoundFileHelper::ReadDirectory(CompoundFileReadState& state)
{
    ChainMarks& marks = state.sectorMarks;
    MarksScope scope(marks);
    uint32_t sid = 0;
    uint32_t sector = state.header._sectDirStart;
    while (sector != ENDOFCHAIN) {
        if (!state.IsChainSector(sector))
            return state.Fail("directory chain steps outside the FAT or the input", sector);
        if (!marks.Mark(sector))
            return state.Fail("directory chain loops at sector", sector);
        if (!state.PositionAtSector(sector)
            || !ReadDirectorySector(state.in, state.header, state.directory, sid, state.error))
            return state.Fail("directory sector cut short", sector);
        sector = state.fat[sector];
    }
    state.bySid.assign(sid, nullptr);
    for (uint32_t i = 0; i < state.directory->Count(); ++i) {
        DirectoryEntry* entry = state.directory->At<DirectoryEntry>(i);
        state.bySid[entry->m_ulSid] = entry;
    }
    return true;
}

bool CompoundFileHelper::ValidateDirectoryTree(CompoundFileReadState& state)
{
    size_t count = state.bySid.size();
    if (!count || !state.bySid[0])
        return state.Fail("no root entry", 0);
    state.containerOf.assign(count, kUnreached);
    struct Step {
        uint32_t sid;
        uint32_t container;
        uint32_t depth;
    };
    std::vector<Step> pending { { state.bySid[0]->m_pEntry._sidChild, 0, 1 } };
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        // NOSTREAM, or a link back to the root, is no link.
        if (step.sid == NOSTREAM || step.sid == 0)
            continue;
        if (step.sid >= count)
            return state.Fail("directory link past the last entry", step.sid);
        DirectoryEntry* entry = state.bySid[step.sid];
        // A free slot, or an entry of another type, is no link either.
        if (!entry || !IsTreeEntryType(entry->m_pEntry._mse))
            continue;
        if (state.containerOf[step.sid] != kUnreached)
            return state.Fail("directory entry reached twice (a loop or shared subtree)", step.sid);
        if (step.depth > CompoundFileLimits::kMaxStorageDepth)
            return state.Fail("storages nested too deeply at entry", step.sid);
        state.containerOf[step.sid] = step.container;
        const CStructuredStorageDirectoryEntry& record = entry->m_pEntry;
        pending.push_back({ record._sidLeftSib, step.container, step.depth });
        pending.push_back({ record._sidRightSib, step.container, step.depth });
        if (record._mse == STGTY_STORAGE)
            pending.push_back({ record._sidChild, step.sid, step.depth + 1 });
    }
    return true;
}

bool CompoundFileHelper::ReadDirectoryFromStream(CompoundFileReadState& state)
{
    state.base = state.in.GetOffset();
    uint32_t length = state.in.GetLength();
    state.fileLength = length > state.base ? length - state.base : 0;
    if (!ReadCompoundFileHeader(state.in, state.header, state.error))
        return state.Fail("no compound-file header (unknown signature or cut short)", 0);
    // Only 512-byte sectors and 64-byte mini sectors are supported: a
    // version-4 file (4096-byte sectors) is refused here rather than misread.
    if (state.header._uDllVersion == 4)
        return state.Fail("version 4 (4096-byte sectors) is not supported", 4);
    if (state.header._uSectorShift != kSectorShift)
        return state.Fail("sector shift other than 9", state.header._uSectorShift);
    if (state.header._uMiniSectorShift != kMiniSectorShift)
        return state.Fail("mini sector shift other than 6", state.header._uMiniSectorShift);
    state.sectorCount = state.fileLength > kHeaderSize
        ? static_cast<uint32_t>(DivideRoundingUp(state.fileLength - kHeaderSize, kSectorSize))
        : 0;
    state.sectorMarks.Resize(state.sectorCount);
    return ReadFat(state) && ReadDirectory(state) && ValidateDirectoryTree(state);
}

// Reading: stream bytes.

bool CompoundFileHelper::ReadDataFromDirectoryEntry(
    CompoundFileReadState& state, const CStructuredStorageDirectoryEntry& entry, CompoundFileBytes& bytes)
{
    if (state.header._csectMiniFat && entry._ulSize < state.header._ulMiniSectorCutoff)
        return ReadStreamFromMiniStream(state, entry._sectStart, entry._ulSize, bytes);
    return ReadStreamFromFat(state, entry._sectStart, entry._ulSize, bytes);
}

// A piece of a chain: count consecutive sectors from first.
struct ChainRun {
    uint32_t first;
    uint32_t count;
};

namespace {

struct ChainReasons {
    const char* outside;
    const char* loop;
};
constexpr ChainReasons kStreamChain { "stream chain steps outside the FAT or the input at sector",
    "stream chain loops at sector" };
constexpr ChainReasons kMiniChain { "mini chain steps outside the MiniFAT or the mini stream at",
    "mini chain loops at mini sector" };

// Follows a chain from start through table for at most wanted sectors.
// Every step must name a sector below limit and not yet passed; an end
// marker before wanted sectors ends the chain early (the caller keeps what
// it gives). Any other step answers what failed (at names the sector).
const char* CollectChain(const std::vector<uint32_t>& table, uint32_t limit, ChainMarks& marks, uint32_t start,
    uint64_t wanted, const ChainReasons& reasons, std::vector<ChainRun>& runs, uint64_t& found, uint32_t& at)
{
    MarksScope scope(marks);
    limit = static_cast<uint32_t>(std::min<uint64_t>(limit, table.size()));
    found = 0;
    uint32_t sector = start;
    while (found < wanted) {
        if (sector == ENDOFCHAIN)
            break;
        at = sector;
        if (sector >= limit)
            return reasons.outside;
        if (!marks.Mark(sector))
            return reasons.loop;
        if (!runs.empty() && runs.back().first + runs.back().count == sector)
            ++runs.back().count;
        else
            runs.push_back({ sector, 1 });
        ++found;
        if (found < wanted)
            sector = table[sector];
    }
    return nullptr;
}

} // namespace

bool CompoundFileHelper::ReadStreamFromFat(
    CompoundFileReadState& state, uint32_t start, uint32_t size, CompoundFileBytes& bytes)
{
    bytes = CompoundFileBytes();
    if (!size)
        return true;
    std::vector<ChainRun> runs;
    uint64_t sectors = 0;
    uint32_t at = 0;
    if (const char* what = CollectChain(state.fat, state.sectorCount, state.sectorMarks, start,
            DivideRoundingUp(size, kSectorSize), kStreamChain, runs, sectors, at))
        return state.Fail(what, at);
    state.sectorsClaimed += sectors;
    if (state.sectorsClaimed > state.sectorCount)
        return state.Fail("stream chains claim more sectors than the input holds at sector", start);
    // A chain that ends before the declared size gives the bytes it holds:
    // files that overstate a size are read as other readers read them. No
    // buffer is sized from the declared size.
    uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(size, sectors * kSectorSize));
    if (runs.size() == 1 && state.source) {
        // One run of sectors: the stream is a view of the input.
        uint64_t offset = SectorOffset(runs[0].first);
        if (offset > state.fileLength || state.fileLength - offset < length)
            return state.Fail("stream sector cut short", runs[0].first + (length - 1) / kSectorSize);
        bytes = { state.source, static_cast<uint32_t>(offset), length };
        return true;
    }
    std::vector<uint8_t> buffer;
    if (!ReadStreamDataFromFat(state, runs, length, buffer))
        return false;
    bytes = { Data::Create(std::move(buffer)), 0, length };
    return true;
}

bool CompoundFileHelper::ReadStreamDataFromFat(
    CompoundFileReadState& state, const std::vector<ChainRun>& runs, uint32_t length, std::vector<uint8_t>& bytes)
{
    bytes.resize(length);
    uint64_t done = 0;
    for (const ChainRun& run : runs) {
        uint32_t piece
            = static_cast<uint32_t>(std::min<uint64_t>(length - done, static_cast<uint64_t>(run.count) * kSectorSize));
        if (!state.ReadAt(SectorOffset(run.first), bytes.data() + done, piece))
            return state.Fail("stream sector cut short", run.first + (piece - 1) / kSectorSize);
        done += piece;
    }
    return true;
}

bool CompoundFileHelper::ReadStreamFromMiniStream(
    CompoundFileReadState& state, uint32_t start, uint32_t size, CompoundFileBytes& bytes)
{
    bytes = CompoundFileBytes();
    if (!ReadMiniFAT(state))
        return false;
    if (!state.miniStreamRead) {
        state.miniStreamRead = true;
        const CStructuredStorageDirectoryEntry& root = state.bySid[0]->m_pEntry;
        state.miniStreamOk = ReadStreamFromFat(state, root._sectStart, root._ulSize, state.miniStream);
        state.miniMarks.Resize(state.miniFat.size());
    }
    if (!state.miniStreamOk)
        return false;
    if (!size)
        return true;
    // Mini sectors must lie inside the MiniFAT and inside the mini stream.
    const CompoundFileBytes& miniStream = state.miniStream;
    uint32_t limit = static_cast<uint32_t>(
        std::min<uint64_t>(state.miniFat.size(), DivideRoundingUp(miniStream.length, kMiniSectorSize)));
    std::vector<ChainRun> runs;
    uint64_t sectors = 0;
    uint32_t at = 0;
    if (const char* what = CollectChain(state.miniFat, limit, state.miniMarks, start,
            DivideRoundingUp(size, kMiniSectorSize), kMiniChain, runs, sectors, at))
        return state.Fail(what, at);
    state.miniSectorsClaimed += sectors;
    if (state.miniSectorsClaimed > DivideRoundingUp(miniStream.length, kMiniSectorSize))
        return state.Fail("mini chains claim more mini sectors than the mini stream holds at", start);
    uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(size, sectors * kMiniSectorSize));
    if (runs.size() == 1) {
        // One run of mini sectors: a view of the mini stream's bytes.
        uint64_t offset = static_cast<uint64_t>(runs[0].first) * kMiniSectorSize;
        if (offset > miniStream.length || miniStream.length - offset < length)
            return state.Fail("mini sector past the end of the mini stream", runs[0].first);
        bytes = { miniStream.holder, static_cast<uint32_t>(miniStream.offset + offset), length };
        return true;
    }
    std::vector<uint8_t> buffer;
    if (!ReadDataFromMiniStream(state, runs, length, buffer))
        return false;
    bytes = { Data::Create(std::move(buffer)), 0, length };
    return true;
}

bool CompoundFileHelper::ReadDataFromMiniStream(
    CompoundFileReadState& state, const std::vector<ChainRun>& runs, uint32_t length, std::vector<uint8_t>& bytes)
{
    const CompoundFileBytes& miniStream = state.miniStream;
    bytes.resize(length);
    uint64_t done = 0;
    for (const ChainRun& run : runs) {
        uint64_t offset = static_cast<uint64_t>(run.first) * kMiniSectorSize;
        uint64_t piece = std::min<uint64_t>(length - done, static_cast<uint64_t>(run.count) * kMiniSectorSize);
        if (offset > miniStream.length || miniStream.length - offset < piece)
            return state.Fail("mini sector past the end of the mini stream", run.first);
        std::memcpy(bytes.data() + done, miniStream.Bytes() + offset, piece);
        done += piece;
    }
    return true;
}

// Reading: whole file, one stream, names.

RefPtr<CompoundFile> CompoundFileHelper::ReadCompoundFileFromStream(BaseBinaryInputStream& stream, ErrorOb* error)
{
    return ReadCompoundFileFromStream(stream, error, nullptr);
}

RefPtr<CompoundFile> CompoundFileHelper::ReadCompoundFileFromStream(
    BaseBinaryInputStream& stream, ErrorOb* error, CompoundFileReadFailure* failure)
{
    return ReadWholeFile(stream, nullptr, error, failure);
}

RefPtr<CompoundFile> CompoundFileHelper::ReadWholeFile(
    BaseBinaryInputStream& stream, const Data* source, ErrorOb* error, CompoundFileReadFailure* failure)
{
    CompoundFileReadState state(stream, error);
    // Streams stored in one run become views of an immutable input instead
    // of copies; the views keep it alive.
    if (source && !source->IsMutable() && !stream.GetOffset())
        state.source = const_cast<Data*>(source);
    struct Report {
        CompoundFileReadState& state;
        CompoundFileReadFailure* failure;
        ~Report()
        {
            if (failure)
                *failure = state.failure;
        }
    } report { state, failure };
    if (!ReadDirectoryFromStream(state) || !ReadMiniFAT(state))
        return nullptr;

    Ref<CompoundFile> file = CompoundFile::Create();
    size_t count = state.bySid.size();
    std::vector<CompoundFileObject*> objectsBySid(count, nullptr);
    for (uint32_t sid = 1; sid < count; ++sid) {
        if (state.containerOf[sid] == kUnreached)
            continue; // a stale slot no link reaches
        DirectoryEntry* entry = state.bySid[sid];
        const CStructuredStorageDirectoryEntry& record = entry->m_pEntry;
        Ref<String> name = entry->GetPath();
        bool black = record._bflags & 1;
        RefPtr<CompoundFileObject> object;
        if (record._mse == STGTY_STORAGE) {
            object = CompoundFileStorage::Create(name.get(), black);
        } else {
            CompoundFileBytes bytes;
            if (!ReadDataFromDirectoryEntry(state, record, bytes)) {
                state.Fail("unreadable stream, entry", sid);
                return nullptr; // one unreadable stream fails the file
            }
            Ref<CompoundFileStream> streamObject = CompoundFileStream::Create(nullptr, 0, name.get(), black);
            if (bytes.holder && !streamObject->SetData(bytes.holder.releaseNonNull(), bytes.offset, bytes.length))
                return nullptr;
            object = std::move(streamObject);
        }
        object->m_pCLSID = record.m_pCLSID;
        object->m_dwUserFlags = record._dwUserFlags;
        object->m_pTimeCreated = record.m_pTimeCreated;
        object->m_pTimeModified = record.m_pTimeModified;
        objectsBySid[sid] = object.get();
        file->m_pCFObjects->Add(object.get());
    }

    // Links: every link of a reached entry to a storage or stream was walked,
    // so it names a reached entry; other links are none.
    auto objectAt = [&](uint32_t sid) -> CompoundFileObject* { return sid < count ? objectsBySid[sid] : nullptr; };
    for (uint32_t sid = 1; sid < count; ++sid) {
        CompoundFileObject* object = objectsBySid[sid];
        if (!object)
            continue;
        const CStructuredStorageDirectoryEntry& record = state.bySid[sid]->m_pEntry;
        object->m_pLeftSibling_ = objectAt(record._sidLeftSib);
        object->m_pRightSibling_ = objectAt(record._sidRightSib);
        if (object->IsStorage())
            static_cast<CompoundFileStorage*>(object)->m_pChild = objectAt(record._sidChild);
        uint32_t container = state.containerOf[sid];
        if (container)
            object->m_pParent = static_cast<CompoundFileStorage*>(objectsBySid[container]);
    }
    file->m_pRootChild = objectAt(state.bySid[0]->m_pEntry._sidChild);

    file->m_pHeader = std::make_unique<CStructuredStorageHeader>(state.header);
    file->m_pulFAT_ = std::move(state.fat);
    file->m_pulMiniFAT_ = std::move(state.miniFat);
    file->m_pDirectory = state.directory.get();
    return file;
}

RefPtr<CompoundFile> CompoundFileHelper::ReadCompoundFileFromData(
    const Data* data, ErrorOb* error, CompoundFileReadFailure* failure)
{
    if (failure)
        *failure = CompoundFileReadFailure();
    if (!data || data->IsEmpty() || data->Length() > UINT32_MAX) {
        if (failure)
            *failure
                = { data && !data->IsEmpty() ? "input of 4 GiB or more" : "empty input", data ? data->Length() : 0 };
        return nullptr;
    }
    try {
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(data->Bytes(), static_cast<uint32_t>(data->Length()));
        return ReadWholeFile(stream, data, error, failure);
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<CompoundFile> CompoundFileHelper::ReadCompoundFile(
    const String* path, ErrorOb* error, CompoundFileReadFailure* failure)
{
    try {
        RefPtr<Data> data = MobileHelper::ReadDataFromFile(path);
        if (!data && failure) {
            *failure = { "the file cannot be read", 0 };
            return nullptr;
        }
        return ReadCompoundFileFromData(data.get(), error, failure);
    } catch (const EngineException&) {
        return nullptr;
    }
}

bool CompoundFileHelper::BreakUpStreamIntoPath(const String* path, std::vector<std::u16string>& names)
{
    names.clear();
    if (!path || path->IsEmpty() || path->View().front() != u'\\')
        return false;
    std::u16string_view rest = path->View().substr(1);
    while (true) {
        size_t end = rest.find(u'\\');
        std::u16string_view name = rest.substr(0, end);
        if (name.empty())
            return false; // "\\", "\a\\b" or "\a\": no empty names
        names.emplace_back(name);
        if (end == std::u16string_view::npos)
            return true;
        rest.remove_prefix(end + 1);
    }
}

uint32_t CompoundFileHelper::FindStreamSID(CompoundFileReadState& state, const std::vector<std::u16string>& names)
{
    size_t count = state.bySid.size();
    uint32_t top = state.bySid[0]->m_pEntry._sidChild;
    for (size_t level = 0; level < names.size(); ++level) {
        // The tree was checked on open: no entry is reached twice.
        uint32_t found = NOSTREAM;
        std::vector<uint32_t> pending { top };
        while (!pending.empty() && found == NOSTREAM) {
            uint32_t sid = pending.back();
            pending.pop_back();
            if (sid == NOSTREAM || sid == 0 || sid >= count)
                continue;
            DirectoryEntry* entry = state.bySid[sid];
            if (!entry || !IsTreeEntryType(entry->m_pEntry._mse))
                continue;
            if (Unicode::EqualsIgnoringCase(entry->NameView(), names[level])) {
                found = sid;
                break;
            }
            // The right sibling's tree first, then the left's.
            pending.push_back(entry->m_pEntry._sidLeftSib);
            pending.push_back(entry->m_pEntry._sidRightSib);
        }
        if (found == NOSTREAM)
            return NOSTREAM;
        const CStructuredStorageDirectoryEntry& record = state.bySid[found]->m_pEntry;
        bool last = level + 1 == names.size();
        if (last)
            return record._mse == STGTY_STREAM ? found : NOSTREAM;
        if (record._mse != STGTY_STORAGE)
            return NOSTREAM; // a stream cannot hold the names that follow
        top = record._sidChild;
    }
    return NOSTREAM;
}

RefPtr<Data> CompoundFileHelper::ReadStreamData(BaseBinaryInputStream& input, const String* streamPath, ErrorOb* error)
{
    std::vector<std::u16string> names;
    if (!BreakUpStreamIntoPath(streamPath, names))
        return nullptr;
    CompoundFileReadState state(input, error);
    if (!ReadDirectoryFromStream(state))
        return nullptr;
    uint32_t sid = FindStreamSID(state, names);
    if (sid == NOSTREAM)
        return nullptr;
    CompoundFileBytes bytes;
    if (!ReadDataFromDirectoryEntry(state, state.bySid[sid]->m_pEntry, bytes))
        return nullptr;
    return bytes.TakeData();
}

bool CompoundFileHelper::ReadCompoundFileStreamToStream(
    BaseBinaryInputStream& input, const String* streamPath, BaseBinaryOutputStream& output, ErrorOb* error)
{
    RefPtr<Data> data = ReadStreamData(input, streamPath, error);
    return data && CompoundFileStreamIO::WriteBytes(output, data->Bytes(), static_cast<uint32_t>(data->Length()));
}

RefPtr<Data> CompoundFileHelper::ReadStreamFromCompoundStream(
    BaseBinaryInputStream& stream, const String* streamPath, uint32_t* length, ErrorOb* error)
{
    if (length)
        *length = 0;
    try {
        if (!stream.SetOffset(0))
            return nullptr;
        // The stream's bytes are handed over as read, without a copy through
        // an output stream.
        RefPtr<Data> result = ReadStreamData(stream, streamPath, error);
        if (result && length)
            *length = static_cast<uint32_t>(result->Length());
        return result;
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Data> CompoundFileHelper::ReadStreamFromCompoundFile(
    const String* path, const String* streamPath, uint32_t* length, ErrorOb* error)
{
    if (length)
        *length = 0;
    try {
        // Through a file stream: only the tables and the stream's own sectors
        // are read, not the whole file.
        if (!path)
            return nullptr;
        Ref<FileInputStream> stream = FileInputStream::Create(path);
        return ReadStreamFromCompoundStream(stream, streamPath, length, error);
    } catch (const EngineException&) {
        return nullptr; // the file cannot be opened
    }
}

bool CompoundFileHelper::EnumerateCompoundFileStructureFromStream(
    BaseBinaryInputStream& stream, MutableArray& list, ErrorOb* error)
{
    CompoundFileReadState state(stream, error);
    if (!ReadDirectoryFromStream(state))
        return false;
    for (uint32_t i = 0; i < state.directory->Count(); ++i)
        list.Add(state.directory->At<DirectoryEntry>(i)->GetPath().get());
    return true;
}

bool CompoundFileHelper::EnumerateCompoundFileStructure(const String* path, MutableArray& list, ErrorOb* error)
{
    try {
        RefPtr<Data> data = MobileHelper::ReadDataFromFile(path);
        if (!data || data->IsEmpty())
            return false;
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(data->Bytes(), static_cast<uint32_t>(data->Length()));
        return EnumerateCompoundFileStructureFromStream(stream, list, error);
    } catch (const EngineException&) {
        return false;
    }
}

// Writing: counts.

uint32_t CompoundFileHelper::GetNormalDataSectorsEx(CompoundFileLayout& layout)
{
    uint64_t sectors = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i)
        if (!layout.mini[i])
            sectors += DivideRoundingUp(layout.length[i], kSectorSize);
    layout.N = sectors;
    return static_cast<uint32_t>(std::min<uint64_t>(sectors, UINT32_MAX));
}

uint32_t CompoundFileHelper::GetMiniStreamSectors(CompoundFileLayout& layout)
{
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
    uint64_t entries = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i)
        if (layout.mini[i])
            entries += DivideRoundingUp(layout.length[i], kMiniSectorSize);
    layout.E = entries;
    return static_cast<uint32_t>(entries);
}

uint32_t CompoundFileHelper::GetMiniFATSectors(CompoundFileLayout& layout)
{
    layout.Q = DivideRoundingUp(4 * layout.E, kSectorSize);
    return static_cast<uint32_t>(layout.Q);
}

uint32_t CompoundFileHelper::GetDirectorySectorsEx(CompoundFileLayout& layout)
{
    layout.B = (layout.objects.size() + kEntriesPerDirectorySector) / kEntriesPerDirectorySector;
    return static_cast<uint32_t>(layout.B);
}

uint64_t CompoundFileHelper::GetAllDataSectorsEx(CompoundFileLayout& layout)
{
    layout.A = layout.N + layout.M + layout.Q;
    return layout.A;
}

uint64_t CompoundFileHelper::GetFATSectorsEx(CompoundFileLayout& layout, uint64_t& difSectors)
{
    // Each FAT sector maps 128 sectors, itself included: F covers
    // A + B + D + F entries when F >= (A + B + D) / 127. Sectors beyond the
    // header's 109 FAT numbers need DIFAT sectors, which need FAT entries.
    difSectors = 0;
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
            layout.start[i] = ENDOFCHAIN;
        } else if (layout.mini[i]) {
            uint32_t count = static_cast<uint32_t>(DivideRoundingUp(length, kMiniSectorSize));
            layout.start[i] = next;
            for (uint32_t j = 1; j < count; ++j)
                layout.miniFat.push_back(next + j);
            layout.miniFat.push_back(ENDOFCHAIN);
            next += count;
        } else {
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

    uint32_t N = static_cast<uint32_t>(layout.N);
    uint32_t M = static_cast<uint32_t>(layout.M);
    uint32_t Q = static_cast<uint32_t>(layout.Q);
    uint32_t D = static_cast<uint32_t>(layout.D);
    uint32_t F = static_cast<uint32_t>(layout.F);
    header._csectFat = F;
    header._csectDif = D;
    header._sectDifStart = F > kHeaderFatEntries ? N + M + Q : ENDOFCHAIN;
    header._sectMiniFatStart = Q > 0 ? N + M : ENDOFCHAIN;
    header._csectMiniFat = Q;
    header._ulMiniSectorCutoff = s_bOutputMiniFat ? kMiniSectorCutoff : 0;
    header._sectDirStart = N + M + Q + D + F;
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        header._sectFat[i] = i < F ? N + M + Q + D + i : FREESECT;
}

void CompoundFileHelper::CreateFATEx(CompoundFileLayout& layout, std::vector<uint32_t>& fat)
{
    fat.clear();
    fat.reserve(layout.F * kFatEntriesPerSector);
    auto chain = [&](uint64_t count) {
        uint32_t first = static_cast<uint32_t>(fat.size());
        for (uint64_t j = 1; j < count; ++j)
            fat.push_back(first + static_cast<uint32_t>(j));
        if (count)
            fat.push_back(ENDOFCHAIN);
    };
    for (size_t i = 0; i < layout.objects.size(); ++i)
        if (!layout.mini[i])
            chain(DivideRoundingUp(layout.length[i], kSectorSize));
    chain(layout.M);
    chain(layout.Q);
    fat.insert(fat.end(), layout.D, DIFSECT);
    fat.insert(fat.end(), layout.F, FATSECT);
    chain(layout.B);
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
    const uint32_t root = static_cast<uint32_t>(count); // the root's container number
    std::unordered_map<const CompoundFileObject*, uint32_t> indexOf;
    for (size_t i = 0; i < count; ++i)
        indexOf.emplace(layout.objects[i], static_cast<uint32_t>(i));
    auto find = [&](const CompoundFileObject* object) {
        auto it = indexOf.find(object);
        return it == indexOf.end() ? kNone : it->second;
    };

    std::vector<uint32_t> container(count, kNone);
    std::vector<uint32_t> carriedTop(count + 1, kNone);
    std::vector<bool> carriedValid(count + 1, true);

    // 1. The carried trees.
    struct Step {
        CompoundFileObject* object;
        uint32_t container;
    };
    std::vector<Step> pending;
    CompoundFileObject* rootTop = rootChild;
    if (!rootTop && count && !layout.objects[0]->m_pParent)
        rootTop = layout.objects[0];
    if (rootTop) {
        carriedTop[root] = find(rootTop);
        pending.push_back({ rootTop, root });
    }
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        if (!step.object)
            continue;
        uint32_t i = find(step.object);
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
        uint32_t parent = find(layout.objects[i]->m_pParent);
        container[i] = parent == kNone ? root : parent;
        carriedValid[container[i]] = false;
    }

    // 3. A parent loop made in memory would leave storages out of the root's
    // reach: the storage where the loop closes moves to the root.
    enum : uint8_t { kUnknown, kOnPath, kReachesRoot };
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
        if (at != root && state[at] == kOnPath) {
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
                    if (container[at] != c || ++visited > group.size()
                        || (previous != kNone && CompoundFileTreeOrder::Compare(nameOf(previous), nameOf(at)) >= 0))
                        keep = false;
                    previous = at;
                    at = find(layout.objects[at]->m_pRightSibling_);
                }
                keep = keep && visited == group.size();
            }
            if (keep) {
                top = carriedTop[c];
                for (uint32_t i : group) {
                    CompoundFileObject* object = layout.objects[i];
                    layout.left[i] = find(object->m_pLeftSibling_);
                    layout.right[i] = find(object->m_pRightSibling_);
                    layout.black[i] = object->m_bDefaultColour_ || object->m_bBlack_;
                }
            } else {
                std::vector<uint32_t> sorted = group;
                std::stable_sort(sorted.begin(), sorted.end(),
                    [&](uint32_t a, uint32_t b) { return CompoundFileTreeOrder::Compare(nameOf(a), nameOf(b)) < 0; });
                CompoundFileTreeOrder::BalancedTree tree
                    = CompoundFileTreeOrder::BuildBalancedTree(static_cast<uint32_t>(sorted.size()));
                for (size_t k = 0; k < sorted.size(); ++k) {
                    uint32_t i = sorted[k];
                    layout.left[i] = tree.left[k] == kNone ? kNone : sorted[tree.left[k]];
                    layout.right[i] = tree.right[k] == kNone ? kNone : sorted[tree.right[k]];
                    layout.black[i] = tree.black[k];
                }
                top = sorted[tree.top];
            }
        }
        if (c == root)
            layout.rootTop = top;
        else
            layout.child[c] = top;
    }
    return true;
}

void CompoundFileHelper::SetupRootEntryCLSID(int32_t kind, UID_CLASS& clsid)
{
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
    auto entryNumber = [](uint32_t index) { return index == kNone ? NOSTREAM : index + 1; };
    Ref<MutableArray> directory = MutableArray::Create(static_cast<uint32_t>(layout.objects.size() + 1));

    Ref<DirectoryEntry> rootEntry = DirectoryEntry::Create(0);
    CStructuredStorageDirectoryEntry& root = rootEntry->m_pEntry;
    rootEntry->SetName(KSTR("Root Entry"));
    root._mse = STGTY_ROOT;
    root._sidChild = entryNumber(layout.rootTop);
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
            record._sectStart = layout.start[i];
            record._ulSize = layout.length[i];
        }
        record.m_pCLSID = object->m_pCLSID;
        record._dwUserFlags = object->m_dwUserFlags;
        record.m_pTimeCreated = object->m_pTimeCreated;
        record.m_pTimeModified = object->m_pTimeModified;
        object->m_pDirectoryEntry_ = entry.get();
        directory->Add(entry.get());
    }
    return directory;
}

// Writing: the sectors.

bool CompoundFileHelper::WriteStreamSectors(
    BaseBinaryOutputStream& stream, CompoundFileLayout& layout, bool mini, uint64_t& written)
{
    uint32_t unit = mini ? kMiniSectorSize : kSectorSize;
    written = 0;
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        uint32_t length = layout.length[i];
        if (!length || layout.mini[i] != mini)
            continue;
        auto* object = static_cast<CompoundFileStream*>(layout.objects[i]);
        if (!CompoundFileStreamIO::WriteBytes(stream, object->GetBytes(), length))
            return false;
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
    uint64_t next = kHeaderFatEntries;
    for (uint64_t k = 0; k < layout.D; ++k) {
        std::vector<uint32_t> sector(kFatEntriesPerSector, FREESECT);
        for (uint32_t j = 0; j < kDifEntriesPerSector && next < layout.F; ++j, ++next)
            sector[j] = firstFat + static_cast<uint32_t>(next);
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
        layout.objects.push_back(object);
    }
    {
        // Each object is one entry.
        std::vector<CompoundFileObject*> sorted = layout.objects;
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
        uint32_t length = object->GetDataLength();
        if (length && !object->GetBytes())
            return false; // a length without bytes
        layout.length[i] = length;
        layout.mini[i] = s_bOutputMiniFat && length > 0 && length < kMiniSectorCutoff;
    }

    GetNormalDataSectorsEx(layout);
    GetMiniStreamSectors(layout);
    GetMiniFATEntries(layout);
    GetMiniFATSectors(layout);
    GetDirectorySectorsEx(layout);
    GetAllDataSectorsEx(layout);
    layout.F = GetFATSectorsEx(layout, layout.D);
    // Offsets of the streams count in 32 bits: the whole file must fit.
    layout.fileSize = kHeaderSize + (layout.A + layout.D + layout.F + layout.B) * kSectorSize;
    if (layout.fileSize > UINT32_MAX)
        return false;

    CreateMiniFAT(layout);
    if (!BuildDirectoryTrees(layout, rootChild))
        return false;
    CreateHeaderEx(layout, templateHeader, layout.header);
    layout.directory = CreateCompoundFileDirectoryEx(layout, kind, rootColour, rootTemplate);
    return true;
}

bool CompoundFileHelper::EmitLayout(BaseBinaryOutputStream& stream, CompoundFileLayout& layout, ErrorOb* error)
{
    return WriteCompoundFileHeader(stream, layout.header, error) && WriteStreamSectorsEx(stream, layout)
        && WriteMiniFAT(stream, layout) && WriteDIFSectors(stream, layout) && WriteFAT(stream, layout)
        && WriteDirectory(stream, layout.header, *layout.directory, error);
}

bool CompoundFileHelper::WriteCompoundFileEx(BaseBinaryOutputStream& stream, int32_t kind,
    const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
    const Array& objects, const DirectoryEntry* rootTemplate, ErrorOb* error)
{
    CompoundFileLayout layout;
    return PrepareLayout(layout, kind, templateHeader, rootColour, rootChild, objects, rootTemplate)
        && EmitLayout(stream, layout, error);
}

RefPtr<Data> CompoundFileHelper::WriteCompoundFileToDataEx(int32_t kind, const CStructuredStorageHeader* templateHeader,
    int32_t rootColour, CompoundFileObject* rootChild, const Array& objects, const DirectoryEntry* rootTemplate,
    ErrorOb* error)
{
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
    RefPtr<Data> data = WriteCompoundFileToDataEx(kind, templateHeader, rootColour, rootChild, objects, error);
    return data && MobileHelper::WriteDataToFile(data.get(), path);
}

namespace {

int32_t ReadRootColour(const CompoundFile& file)
{
    DirectoryEntry* root = file.GetRootEntry();
    return root ? (root->m_pEntry._bflags & 1) : -1;
}

} // namespace

bool CompoundFileHelper::WriteCompoundFileToStream(BaseBinaryOutputStream& stream, CompoundFile& file, ErrorOb* error)
{
    return WriteCompoundFileEx(stream, file.m_kind, file.GetHeader(), ReadRootColour(file), file.m_pRootChild,
        file.GetCFObjects(), file.GetRootEntry(), error);
}

RefPtr<Data> CompoundFileHelper::WriteCompoundFileToData(CompoundFile& file, ErrorOb* error)
{
    // The file's kind, as the stream writer uses: 0 for a file that was
    // read, so those are written alike either way.
    return WriteCompoundFileToDataEx(file.m_kind, file.GetHeader(), ReadRootColour(file), file.m_pRootChild,
        file.GetCFObjects(), file.GetRootEntry(), error);
}

bool CompoundFileHelper::WriteCompoundFile(const String* path, CompoundFile& file, ErrorOb* error)
{
    RefPtr<Data> data = WriteCompoundFileToData(file, error);
    return data && MobileHelper::WriteDataToFile(data.get(), path);
}

bool CompoundFileHelper::WriteDataToCompoundFileStream(BaseBinaryOutputStream& stream, int32_t kind,
    const uint8_t* bytes, uint32_t length, const String* name, ErrorOb* error)
{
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
    return WriteDataToCompoundFileEx(path, kind, nullptr, -1, object.get(), objects, error);
}

} // namespace kelmo
