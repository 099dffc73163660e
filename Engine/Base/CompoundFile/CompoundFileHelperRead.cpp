#include "Engine/Base/CompoundFile/CompoundFileHelper.h"

#include "Engine/Base/CompoundFile/CompoundFileLimits.h"
#include "Engine/Base/CompoundFile/CompoundFileStreamIO.h"
#include "Engine/Base/Streams/FileInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelmo {

using namespace CompoundFileFormat;
using CompoundFileStreamIO::LoadU32;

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

bool IsTreeEntryType(uint8_t type)
{
    return type == STGTY_STORAGE || type == STGTY_STREAM;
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

// A piece of a chain: count consecutive sectors from first.
struct ChainRun {
    uint32_t first;
    uint32_t count;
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
    // 512-byte sectors (shift 9) or 4096-byte ones (shift 12); the first
    // sector follows the header's sector either way.
    uint32_t sectorShift = kSectorShift;
    uint32_t sectorSize = kSectorSize;
    uint32_t fatEntriesPerSector = kFatEntriesPerSector;
    CStructuredStorageHeader header;
    std::vector<uint32_t> fat;
    std::vector<uint32_t> miniFat;
    bool miniFatRead = false;
    Ref<MutableArray> directory = MutableArray::Create();
    std::vector<DirectoryEntry*> bySid; // every slot read; null for a free one
    std::vector<uint32_t> containerOf; // per entry: sid of its storage (0: the root), or kUnreached
    ChainMarks sectorMarks;
    ChainMarks miniMarks;
    bool miniFatOk = false;
    CompoundFileReadFailure miniFatFailure;
    // The mini stream: where its chain lies (found once), and its bytes
    // (read once, when a stream in it is first read).
    bool miniStreamLocated = false;
    bool miniStreamOk = false;
    CompoundFileReadFailure miniStreamFailure;
    std::vector<ChainRun> miniStreamRuns;
    uint32_t miniStreamLength = 0;
    CompoundFileBytes miniStream;
    // Sectors and mini sectors handed out to streams so far. The chains of a
    // sound file are disjoint, so together they never claim more than the
    // input holds; cross-linked chains that do would multiply the bytes
    // (and time) one small input can cost.
    uint64_t sectorsClaimed = 0;
    uint64_t miniSectorsClaimed = 0;
    // Off once a file whose streams stay in the input has claimed them all.
    bool countClaims = true;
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

    uint32_t DifEntriesPerSector() const { return fatEntriesPerSector - 1; }
    uint64_t SectorOffset(uint32_t sector) const { return (static_cast<uint64_t>(sector) + 1) << sectorShift; }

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

// Reading: the tables.

bool CompoundFileHelper::ReadFATChain(CompoundFileReadState& state, std::vector<uint32_t>& fatSectors)
{
    const CStructuredStorageHeader& header = state.header;
    // More FAT sectors than the header and the DIFAT sectors can list.
    if (header._csectFat > kHeaderFatEntries + static_cast<uint64_t>(header._csectDif) * state.DifEntriesPerSector())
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
    std::vector<uint8_t> bytes(state.sectorSize);
    for (uint32_t k = 0; k < header._csectDif && fatSectors.size() < header._csectFat; ++k) {
        if (sector == ENDOFCHAIN || sector == FREESECT)
            break;
        if (sector >= state.sectorCount)
            return state.Fail("DIFAT sector past the end of the input", sector);
        if (!marks.Mark(sector))
            return state.Fail("DIFAT chain loops", sector);
        if (!state.ReadAt(state.SectorOffset(sector), bytes.data(), state.sectorSize))
            return state.Fail("DIFAT sector cut short", sector);
        for (uint32_t j = 0; j < state.DifEntriesPerSector() && fatSectors.size() < header._csectFat; ++j) {
            uint32_t fatSector = LoadU32(bytes.data() + 4 * j);
            if (fatSector == ENDOFCHAIN || fatSector == FREESECT)
                break;
            // Checked here so the list never outgrows the input.
            if (fatSector >= state.sectorCount)
                return state.Fail("FAT sector past the end of the input", fatSector);
            fatSectors.push_back(fatSector);
            if (fatSectors.size() > state.sectorCount)
                return state.Fail("more FAT sectors than the input holds", fatSectors.size());
        }
        sector = LoadU32(bytes.data() + state.sectorSize - 4);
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
    const uint32_t perSector = state.fatEntriesPerSector;
    state.fat.assign(fatSectors.size() * perSector, FREESECT);
    // FAT sectors usually follow one another: each run is read in one piece.
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < fatSectors.size();) {
        size_t run = 1;
        while (i + run < fatSectors.size() && fatSectors[i + run] == fatSectors[i] + run)
            ++run;
        bytes.resize(run * state.sectorSize);
        if (!state.ReadAt(state.SectorOffset(fatSectors[i]), bytes.data(), static_cast<uint32_t>(bytes.size())))
            return state.Fail("FAT sector cut short", fatSectors[i]);
        uint32_t* table = state.fat.data() + i * perSector;
        for (size_t k = 0; k < run * perSector; ++k)
            table[k] = LoadU32(bytes.data() + 4 * k);
        i += run;
    }
    return true;
}

bool CompoundFileHelper::ReadFatSector(CompoundFileReadState& state, uint32_t sector, uint32_t* table)
{
    std::vector<uint8_t> bytes(state.sectorSize);
    if (!state.ReadAt(state.SectorOffset(sector), bytes.data(), state.sectorSize))
        return false;
    for (uint32_t i = 0; i < state.fatEntriesPerSector; ++i)
        table[i] = LoadU32(bytes.data() + 4 * i);
    return true;
}

bool CompoundFileHelper::ReadMiniFAT(CompoundFileReadState& state)
{
    if (state.miniFatRead)
        return state.miniFatOk || state.Fail(state.miniFatFailure.what, state.miniFatFailure.at);
    state.miniFatRead = true;
    CompoundFileReadFailure outer = std::exchange(state.failure, CompoundFileReadFailure());
    state.miniFatOk = ReadMiniFATSectors(state);
    state.miniFatFailure = std::exchange(state.failure, outer);
    return state.miniFatOk || state.Fail(state.miniFatFailure.what, state.miniFatFailure.at);
}

bool CompoundFileHelper::ReadMiniFATSectors(CompoundFileReadState& state)
{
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
                return state.Fail("MiniFAT chain loops", sector);
            sectors.push_back(sector);
            sector = state.fat[sector];
        }
    }
    const uint32_t perSector = state.fatEntriesPerSector;
    state.miniFat.assign(sectors.size() * perSector, FREESECT);
    for (size_t i = 0; i < sectors.size(); ++i) {
        if (!ReadFatSector(state, sectors[i], state.miniFat.data() + i * perSector))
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
            return state.Fail("directory chain loops", sector);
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
            return state.Fail("storages nested too deeply", step.sid);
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
    // 512-byte sectors (version 3) or 4096-byte ones (version 4, whose
    // directory entries carry a 64-bit size of which the high half is never
    // needed below 4 GiB); 64-byte mini sectors either way.
    uint16_t shift = state.header._uSectorShift;
    if (shift != kSectorShift && shift != kSectorShiftVersion4)
        return state.Fail("sector shift other than 9 or 12", shift);
    if (state.header._uMiniSectorShift != kMiniSectorShift)
        return state.Fail("mini sector shift other than 6", state.header._uMiniSectorShift);
    state.sectorShift = shift;
    state.sectorSize = uint32_t(1) << shift;
    state.fatEntriesPerSector = state.sectorSize / 4;
    // The first sector follows the one the header occupies.
    state.sectorCount = state.fileLength > state.sectorSize
        ? static_cast<uint32_t>(DivideRoundingUp(state.fileLength - state.sectorSize, state.sectorSize))
        : 0;
    state.sectorMarks.Resize(state.sectorCount);
    return ReadFat(state) && ReadDirectory(state) && ValidateDirectoryTree(state);
}

// Reading: stream bytes.

bool CompoundFileHelper::IsInMiniStream(CompoundFileReadState& state, const CStructuredStorageDirectoryEntry& entry)
{
    return state.header._csectMiniFat && entry._ulSize < state.header._ulMiniSectorCutoff;
}

bool CompoundFileHelper::ReadDataFromDirectoryEntry(
    CompoundFileReadState& state, const CStructuredStorageDirectoryEntry& entry, CompoundFileBytes& bytes)
{
    if (IsInMiniStream(state, entry))
        return ReadStreamFromMiniStream(state, entry._sectStart, entry._ulSize, bytes);
    return ReadStreamFromFat(state, entry._sectStart, entry._ulSize, bytes);
}

bool CompoundFileHelper::LocateDataOfDirectoryEntry(
    CompoundFileReadState& state, const CStructuredStorageDirectoryEntry& entry, uint32_t& length)
{
    std::vector<ChainRun> runs;
    if (IsInMiniStream(state, entry))
        return LocateStreamInMiniStream(state, entry._sectStart, entry._ulSize, runs, length);
    return LocateStreamInFat(state, entry._sectStart, entry._ulSize, runs, length);
}

namespace {

struct ChainReasons {
    const char* outside;
    const char* loop;
};
constexpr ChainReasons kStreamChain { "stream chain steps outside the FAT or the input", "stream chain loops" };
constexpr ChainReasons kMiniChain { "mini chain steps outside the MiniFAT or the mini stream", "mini chain loops" };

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

bool CompoundFileHelper::LocateStreamInFat(
    CompoundFileReadState& state, uint32_t start, uint32_t size, std::vector<ChainRun>& runs, uint32_t& length)
{
    runs.clear();
    length = 0;
    if (!size)
        return true;
    uint64_t sectors = 0;
    uint32_t at = 0;
    if (const char* what = CollectChain(state.fat, state.sectorCount, state.sectorMarks, start,
            DivideRoundingUp(size, state.sectorSize), kStreamChain, runs, sectors, at))
        return state.Fail(what, at);
    if (state.countClaims) {
        // A stream that would overdraw is refused without its claim, so the
        // streams after it are judged on their own.
        if (state.sectorsClaimed + sectors > state.sectorCount)
            return state.Fail("stream chains claim more sectors than the input holds", start);
        state.sectorsClaimed += sectors;
    }
    // A chain that ends before the declared size gives the bytes it holds:
    // files that overstate a size are read as other readers read them. No
    // buffer is sized from the declared size.
    length = static_cast<uint32_t>(std::min<uint64_t>(size, sectors * state.sectorSize));
    // Only the input's last sector can be partial: every piece must be there.
    uint64_t done = 0;
    for (const ChainRun& run : runs) {
        uint64_t piece = std::min<uint64_t>(length - done, static_cast<uint64_t>(run.count) * state.sectorSize);
        uint64_t offset = state.SectorOffset(run.first);
        if (offset > state.fileLength || state.fileLength - offset < piece)
            return state.Fail("stream sector cut short", run.first + (piece - 1) / state.sectorSize);
        done += piece;
    }
    return true;
}

bool CompoundFileHelper::ReadStreamFromFat(
    CompoundFileReadState& state, uint32_t start, uint32_t size, CompoundFileBytes& bytes)
{
    bytes = CompoundFileBytes();
    std::vector<ChainRun> runs;
    uint32_t length = 0;
    if (!LocateStreamInFat(state, start, size, runs, length))
        return false;
    if (!length)
        return true;
    if (runs.size() == 1 && state.source) {
        // One run of sectors: the stream is a view of the input.
        bytes = { state.source, static_cast<uint32_t>(state.SectorOffset(runs[0].first)), length };
        return true;
    }
    ByteBlock buffer;
    if (!ReadStreamDataFromFat(state, runs, length, buffer))
        return false;
    bytes = { Data::Create(std::move(buffer)), 0, length };
    return true;
}

bool CompoundFileHelper::ReadStreamDataFromFat(
    CompoundFileReadState& state, const std::vector<ChainRun>& runs, uint32_t length, ByteBlock& bytes)
{
    // Every byte is read over at once, so the block is not zeroed first.
    bytes = ByteBlock::Allocate(length);
    if (length && !bytes.Bytes())
        return state.Fail("no memory for the stream", runs.empty() ? 0 : runs[0].first);
    uint64_t done = 0;
    for (const ChainRun& run : runs) {
        uint32_t piece = static_cast<uint32_t>(
            std::min<uint64_t>(length - done, static_cast<uint64_t>(run.count) * state.sectorSize));
        if (!state.ReadAt(state.SectorOffset(run.first), bytes.Bytes() + done, piece))
            return state.Fail("stream sector cut short", run.first + (piece - 1) / state.sectorSize);
        done += piece;
    }
    return true;
}

bool CompoundFileHelper::LocateMiniStream(CompoundFileReadState& state)
{
    if (!state.miniStreamLocated) {
        state.miniStreamLocated = true;
        const CStructuredStorageDirectoryEntry& root = state.bySid[0]->m_pEntry;
        CompoundFileReadFailure outer = std::exchange(state.failure, CompoundFileReadFailure());
        state.miniStreamOk
            = LocateStreamInFat(state, root._sectStart, root._ulSize, state.miniStreamRuns, state.miniStreamLength);
        state.miniStreamFailure = std::exchange(state.failure, outer);
        state.miniMarks.Resize(state.miniFat.size());
    }
    return state.miniStreamOk || state.Fail(state.miniStreamFailure.what, state.miniStreamFailure.at);
}

bool CompoundFileHelper::LoadMiniStream(CompoundFileReadState& state)
{
    if (!LocateMiniStream(state))
        return false;
    if (state.miniStream.holder || !state.miniStreamLength)
        return true;
    const std::vector<ChainRun>& runs = state.miniStreamRuns;
    if (runs.size() == 1 && state.source) {
        state.miniStream
            = { state.source, static_cast<uint32_t>(state.SectorOffset(runs[0].first)), state.miniStreamLength };
        return true;
    }
    ByteBlock buffer;
    if (!ReadStreamDataFromFat(state, runs, state.miniStreamLength, buffer))
        return false;
    state.miniStream = { Data::Create(std::move(buffer)), 0, state.miniStreamLength };
    return true;
}

bool CompoundFileHelper::LocateStreamInMiniStream(
    CompoundFileReadState& state, uint32_t start, uint32_t size, std::vector<ChainRun>& runs, uint32_t& length)
{
    runs.clear();
    length = 0;
    if (!ReadMiniFAT(state) || !LocateMiniStream(state))
        return false;
    if (!size)
        return true;
    // Mini sectors must lie inside the MiniFAT and inside the mini stream.
    uint64_t miniSectors = DivideRoundingUp(state.miniStreamLength, kMiniSectorSize);
    uint32_t limit = static_cast<uint32_t>(std::min<uint64_t>(state.miniFat.size(), miniSectors));
    uint64_t sectors = 0;
    uint32_t at = 0;
    if (const char* what = CollectChain(state.miniFat, limit, state.miniMarks, start,
            DivideRoundingUp(size, kMiniSectorSize), kMiniChain, runs, sectors, at))
        return state.Fail(what, at);
    if (state.countClaims) {
        if (state.miniSectorsClaimed + sectors > miniSectors)
            return state.Fail("mini chains claim more mini sectors than the mini stream holds", start);
        state.miniSectorsClaimed += sectors;
    }
    length = static_cast<uint32_t>(std::min<uint64_t>(size, sectors * kMiniSectorSize));
    uint64_t done = 0;
    for (const ChainRun& run : runs) {
        uint64_t offset = static_cast<uint64_t>(run.first) * kMiniSectorSize;
        uint64_t piece = std::min<uint64_t>(length - done, static_cast<uint64_t>(run.count) * kMiniSectorSize);
        if (offset > state.miniStreamLength || state.miniStreamLength - offset < piece)
            return state.Fail("mini sector past the end of the mini stream", run.first);
        done += piece;
    }
    return true;
}

bool CompoundFileHelper::ReadStreamFromMiniStream(
    CompoundFileReadState& state, uint32_t start, uint32_t size, CompoundFileBytes& bytes)
{
    bytes = CompoundFileBytes();
    std::vector<ChainRun> runs;
    uint32_t length = 0;
    if (!LocateStreamInMiniStream(state, start, size, runs, length))
        return false;
    if (!length)
        return true;
    if (!LoadMiniStream(state))
        return false;
    const CompoundFileBytes& miniStream = state.miniStream;
    if (runs.size() == 1) {
        // One run of mini sectors: a view of the mini stream's bytes.
        uint64_t offset = static_cast<uint64_t>(runs[0].first) * kMiniSectorSize;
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

namespace {

// Runs one stream's step with the file's failure set aside, so that what it
// records is that stream's own; answers the step's success.
template <typename Step> bool StreamStep(CompoundFileReadState& state, CompoundFileReadFailure& why, Step step)
{
    CompoundFileReadFailure outer = std::exchange(state.failure, CompoundFileReadFailure());
    bool ok = step();
    why = std::exchange(state.failure, outer);
    if (!ok && !why.what)
        why = { "unreadable stream", 0 };
    return ok;
}

} // namespace

// The input and tables of a file opened with its streams left in the input
// (CompoundFileHelper::OpenCompoundFile), kept by the file for later loads.
class CompoundFileSource final : public Object {
public:
    static Ref<CompoundFileSource> Create(Ref<BaseBinaryInputStream>&& input)
    {
        return adoptRef(new CompoundFileSource(std::move(input)));
    }

    Ref<BaseBinaryInputStream> m_pInput;
    CompoundFileReadState m_state;

private:
    explicit CompoundFileSource(Ref<BaseBinaryInputStream>&& input)
        : m_pInput(std::move(input)),
          m_state(*m_pInput, nullptr)
    {
    }
};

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
    RefPtr<CompoundFile> file = BuildCompoundFile(state, false);
    if (failure)
        *failure = state.failure;
    return file;
}

RefPtr<CompoundFile> CompoundFileHelper::BuildCompoundFile(CompoundFileReadState& state, bool leaveStreams)
{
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
            Ref<CompoundFileStream> streamObject = CompoundFileStream::Create(nullptr, 0, name.get(), black);
            // A stream whose chain cannot be followed is kept as damaged: the
            // others stay readable, and only a read of this one fails.
            CompoundFileReadFailure why;
            if (leaveStreams) {
                uint32_t length = 0;
                if (StreamStep(state, why, [&] { return LocateDataOfDirectoryEntry(state, record, length); }))
                    streamObject->SetLeftInInput(sid, length, record._ulSize);
                else
                    streamObject->SetDamaged(why, record._ulSize);
            } else {
                CompoundFileBytes bytes;
                if (StreamStep(state, why, [&] { return ReadDataFromDirectoryEntry(state, record, bytes); })) {
                    if (bytes.holder
                        && !streamObject->SetData(bytes.holder.releaseNonNull(), bytes.offset, bytes.length))
                        return nullptr;
                    streamObject->SetDeclaredLength(record._ulSize);
                } else {
                    streamObject->SetDamaged(why, record._ulSize);
                }
            }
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
    file->m_pDirectory = state.directory.get();
    if (leaveStreams) {
        // The tables stay with the source for the loads to come; every chain
        // was claimed once above.
        state.countClaims = false;
        file->m_pulFAT_ = state.fat;
        file->m_pulMiniFAT_ = state.miniFat;
    } else {
        file->m_pulFAT_ = std::move(state.fat);
        file->m_pulMiniFAT_ = std::move(state.miniFat);
    }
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

RefPtr<CompoundFile> CompoundFileHelper::OpenCompoundFile(
    const String* path, ErrorOb* error, CompoundFileReadFailure* failure)
{
    if (failure)
        *failure = CompoundFileReadFailure();
    if (!path)
        return nullptr;
    try {
        Ref<BaseBinaryInputStream> input = FileInputStream::Create(path);
        return OpenCompoundFileFromStream(std::move(input), error, failure);
    } catch (const EngineException&) {
        if (failure && !failure->what)
            *failure = { "the file cannot be read", 0 };
        return nullptr;
    }
}

RefPtr<CompoundFile> CompoundFileHelper::OpenCompoundFileFromStream(
    Ref<BaseBinaryInputStream>&& input, ErrorOb* error, CompoundFileReadFailure* failure)
{
    if (failure)
        *failure = CompoundFileReadFailure();
    try {
        if (!input->SetOffset(0))
            return nullptr;
        Ref<CompoundFileSource> source = CompoundFileSource::Create(std::move(input));
        source->m_state.error = error;
        RefPtr<CompoundFile> file = BuildCompoundFile(source->m_state, true);
        source->m_state.error = nullptr;
        if (failure)
            *failure = source->m_state.failure;
        if (file)
            file->m_pSource_ = std::move(source);
        return file;
    } catch (const EngineException&) {
        if (failure && !failure->what)
            *failure = { "the input cannot be read", 0 };
        return nullptr;
    }
}

bool CompoundFileHelper::LoadCompoundFileStream(
    CompoundFile& file, CompoundFileStream& stream, CompoundFileReadFailure* failure)
{
    if (failure)
        *failure = stream.GetDamage();
    if (stream.IsDamaged())
        return false;
    if (!stream.IsLeftInInput())
        return true;
    auto* source = static_cast<CompoundFileSource*>(file.m_pSource_.get());
    uint32_t sid = stream.GetEntryNumber();
    if (!source || sid >= source->m_state.bySid.size() || !source->m_state.bySid[sid])
        return false;
    CompoundFileReadState& state = source->m_state;
    const CStructuredStorageDirectoryEntry& record = state.bySid[sid]->m_pEntry;
    CompoundFileReadFailure why;
    CompoundFileBytes bytes;
    bool ok = false;
    try {
        ok = StreamStep(state, why, [&] { return ReadDataFromDirectoryEntry(state, record, bytes); });
    } catch (const EngineException&) {
        why = { "stream cannot be read from the input", sid };
    }
    // A failed load (the file changed, or a read error) leaves the stream
    // where it was, to be tried again.
    if (!ok) {
        if (failure)
            *failure = why;
        return false;
    }
    if (!bytes.holder)
        bytes.holder = Data::Create();
    if (!stream.SetData(bytes.holder.releaseNonNull(), bytes.offset, bytes.length))
        return false;
    stream.SetDeclaredLength(record._ulSize);
    return true;
}

bool CompoundFileHelper::ReadCompoundFileStreamInPieces(CompoundFile& file, CompoundFileStream& stream,
    const std::function<bool(std::span<const uint8_t>)>& sink, CompoundFileReadFailure* failure, uint32_t limit)
{
    if (failure)
        *failure = stream.GetDamage();
    if (stream.IsDamaged())
        return false;
    auto* source = static_cast<CompoundFileSource*>(file.m_pSource_.get());
    uint32_t sid = stream.GetEntryNumber();
    bool whole = !stream.IsLeftInInput() || !source || sid >= source->m_state.bySid.size()
        || !source->m_state.bySid[sid] || IsInMiniStream(source->m_state, source->m_state.bySid[sid]->m_pEntry);
    if (whole) {
        if (!LoadCompoundFileStream(file, stream, failure))
            return false;
        return sink(std::span<const uint8_t>(stream.GetBytes(), std::min(stream.GetDataLength(), limit)));
    }
    CompoundFileReadState& state = source->m_state;
    const CStructuredStorageDirectoryEntry& record = state.bySid[sid]->m_pEntry;
    CompoundFileReadFailure why;
    std::vector<ChainRun> runs;
    uint32_t length = 0;
    try {
        if (!StreamStep(state, why,
                [&] { return LocateStreamInFat(state, record._sectStart, record._ulSize, runs, length); })) {
            if (failure)
                *failure = why;
            return false;
        }
        length = std::min(length, limit);
        // One buffer for every piece: a large stream never needs its size in
        // memory at once.
        std::vector<uint8_t> buffer(std::min(length, kStreamPieceSize));
        uint64_t done = 0;
        for (const ChainRun& run : runs) {
            if (done >= length)
                break;
            uint64_t offset = state.SectorOffset(run.first);
            uint64_t left = std::min<uint64_t>(length - done, static_cast<uint64_t>(run.count) * state.sectorSize);
            while (left) {
                uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(left, kStreamPieceSize));
                if (!state.ReadAt(offset, buffer.data(), piece)) {
                    if (failure)
                        *failure = { "stream sector cut short", (offset >> state.sectorShift) - 1 };
                    return false;
                }
                if (!sink(std::span<const uint8_t>(buffer.data(), piece)))
                    return false;
                offset += piece;
                left -= piece;
                done += piece;
            }
        }
        return true;
    } catch (const EngineException&) {
        if (failure)
            *failure = { "stream cannot be read from the input", sid };
        return false;
    }
}

bool CompoundFileHelper::LocateCompoundFileStream(
    CompoundFile& file, CompoundFileStream& stream, std::vector<StreamSpan>& spans, CompoundFileReadFailure* failure)
{
    spans.clear();
    if (failure)
        *failure = stream.GetDamage();
    auto* source = static_cast<CompoundFileSource*>(file.m_pSource_.get());
    const uint32_t sid = stream.GetEntryNumber();
    if (stream.IsDamaged() || !stream.IsLeftInInput() || !source || sid >= source->m_state.bySid.size()
        || !source->m_state.bySid[sid] || IsInMiniStream(source->m_state, source->m_state.bySid[sid]->m_pEntry))
        return false;
    CompoundFileReadState& state = source->m_state;
    const CStructuredStorageDirectoryEntry& record = state.bySid[sid]->m_pEntry;
    CompoundFileReadFailure why;
    std::vector<ChainRun> runs;
    uint32_t length = 0;
    try {
        if (!StreamStep(state, why,
                [&] { return LocateStreamInFat(state, record._sectStart, record._ulSize, runs, length); })) {
            if (failure)
                *failure = why;
            return false;
        }
    } catch (const EngineException&) {
        if (failure)
            *failure = { "stream cannot be read from the input", sid };
        return false;
    }
    uint64_t left = length;
    for (const ChainRun& run : runs) {
        if (!left)
            break;
        const uint64_t bytes = std::min<uint64_t>(left, static_cast<uint64_t>(run.count) * state.sectorSize);
        spans.push_back({ state.SectorOffset(run.first), static_cast<uint32_t>(bytes) });
        left -= bytes;
    }
    return true;
}

bool CompoundFileHelper::ReadCompoundFileInput(
    CompoundFile& file, uint64_t fileOffset, uint8_t* destination, uint32_t count)
{
    auto* source = static_cast<CompoundFileSource*>(file.m_pSource_.get());
    if (!source)
        return false;
    try {
        return source->m_state.ReadAt(fileOffset, destination, count);
    } catch (const EngineException&) {
        return false;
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

} // namespace kelmo
