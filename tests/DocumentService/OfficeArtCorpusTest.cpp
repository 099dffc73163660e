// Every OfficeArt drawing group and drawing of the corpus's plain DOC, PPT
// and XLS files reads into records and writes back byte for byte, or
// differing only by the forms the records do not keep. Those are recognised
// here, independently of the record classes, by rewriting the original
// bytes into them (a generic walk of the record tree) and counted per kind;
// anything else is a failure, listed with its file and reason.

#include "Engine/DocumentService/OfficeArtFileBlocks.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace kelmo::oa_corpus {

namespace {

using Bytes = std::vector<uint8_t>;
using Counts = std::map<std::string, int>;

// A non-empty environment variable wins over the compiled-in directory. An empty path is the
// signal for "no corpus" and makes the test skip instead of fail, so the manifest is looked for
// here and not when it is opened.
std::filesystem::path CorpusDir()
{
    const char* env = std::getenv("KELMO_SHARED_DIR");
    std::filesystem::path dir = std::filesystem::path(env && *env ? env : KELMO_SHARED_DIR) / "corpus";
    return std::filesystem::exists(dir / "MANIFEST.tsv") ? dir : std::filesystem::path();
}

// Little-endian and without a bounds check: at + 1 must lie inside b. The bytes 0x04 0xF0 read as
// 0xF004. Callers test the size first.
uint16_t U16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(const Bytes& b, size_t at)
{
    return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

// Overwrites in place, so the four bytes must already exist in b.
void PutU32(Bytes& b, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// One record with its 8-byte header taken apart. The low 4 bits of word are the version and the
// upper 12 the instance. The length is not kept, because Join derives it from body; that lets a
// body grow or shrink without further bookkeeping.
struct Record {
    uint16_t word;
    uint16_t type;
    Bytes body;
};

// The records of a body, one after another; false when one runs past it.
bool Split(const Bytes& body, std::vector<Record>& out)
{
    size_t at = 0;
    while (at < body.size()) {
        // Fewer than 8 bytes left cannot hold a header. This check also keeps the subtraction in
        // the next one from wrapping.
        if (body.size() - at < 8)
            return false;
        uint32_t length = U32(body, at + 4);
        // Compared by subtraction so that a huge length cannot overflow a sum. With a 20-byte body
        // and at = 0, a length of 12 is accepted and 13 is refused.
        if (length > body.size() - at - 8)
            return false;
        out.push_back({ U16(body, at), U16(body, at + 2),
            Bytes(body.begin() + static_cast<std::ptrdiff_t>(at + 8),
                body.begin() + static_cast<std::ptrdiff_t>(at + 8 + length)) });
        at += 8 + length;
    }
    // An empty body gets here with no records and counts as a valid split. After a false return,
    // out may still hold the records read before the bad one.
    return true;
}

Bytes Join(const Record& record)
{
    Bytes out(8);
    out[0] = static_cast<uint8_t>(record.word);
    out[1] = static_cast<uint8_t>(record.word >> 8);
    out[2] = static_cast<uint8_t>(record.type);
    out[3] = static_cast<uint8_t>(record.type >> 8);
    // The length comes from the body as it is now, so when a child changes size each enclosing
    // record gets a correct length as the recursion returns.
    PutU32(out, 4, static_cast<uint32_t>(record.body.size()));
    out.insert(out.end(), record.body.begin(), record.body.end());
    return out;
}

int OrderIndex(uint16_t type, std::initializer_list<uint16_t> order)
{
    int index = 0;
    for (uint16_t known : order) {
        if (known == type)
            return index;
        ++index;
    }
    return -1;
}

// Reorders children: known ones in that order, the others after, in the
// order read; counts what moved under kind (known order) and "unknown
// children after the known ones".
void Reorder(std::vector<Record>& children, std::initializer_list<uint16_t> order, const char* kind, Counts& counts)
{
    std::vector<Record> sorted = children;
    // The sort must be stable: several children may share a type, and unknown ones all share one
    // key, and both groups have to stay in the order read. The key 1000 only has to exceed the
    // indexes of the known types, which places unknown children last.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Record& a, const Record& b) {
        int ia = OrderIndex(a.type, order), ib = OrderIndex(b.type, order);
        return (ia < 0 ? 1000 : ia) < (ib < 0 ? 1000 : ib);
    });
    bool moved = false, unknownMoved = false;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Types are compared position by position with the order read. With known order A, B, the
        // children X, A become A, X; position 0 held the unknown X, so the move is counted as an
        // unknown child. B, A is counted under kind.
        if (sorted[i].type != children[i].type) {
            moved = true;
            unknownMoved |= OrderIndex(children[i].type, order) < 0;
        }
    }
    // Adds one per container, however many children moved, and the unknown label wins when both
    // sorts of move occur.
    if (moved)
        ++counts[unknownMoved ? "unknown children after the known ones" : kind];
    children = std::move(sorted);
}

// Declared ahead because Canonical and CanonicalChildren call each other.
Bytes Canonical(const Record& in, Counts& counts);

void CanonicalChildren(Record& record, Counts& counts, std::initializer_list<uint16_t> order, const char* kind)
{
    std::vector<Record> children;
    // A body that is not a clean run of records stays as it was read, so the bytes are compared
    // unchanged.
    if (!Split(record.body, children))
        return;
    // An empty order means that the children keep their places and are only rewritten themselves.
    if (order.size())
        Reorder(children, order, kind, counts);
    // The children own copies of their bytes, so the body can be emptied and rebuilt from them.
    record.body.clear();
    for (const Record& child : children) {
        Bytes bytes = Canonical(child, counts);
        record.body.insert(record.body.end(), bytes.begin(), bytes.end());
    }
}

// The form the records write back: the MS-ODRAW fields the classes drop,
// put as they write them.
Bytes Canonical(const Record& in, Counts& counts)
{
    Record record = in;
    // The instance is what tells the metafile cases below whether a second UID is present.
    uint16_t instance = record.word >> 4;
    switch (record.type) {
    case 0xF000:
        CanonicalChildren(record, counts, { 0xF006, 0xF001, 0xF00B, 0xF122, 0xF11A, 0xF11E }, "");
        break;
    case 0xF002:
    case 0xF003:
    case 0xF005:
    case 0xF001:
        CanonicalChildren(record, counts, {}, "");
        break;
    case 0xF004:
        CanonicalChildren(record, counts,
            { 0xF009, 0xF00A, 0xF11D, 0xF00B, 0xF121, 0xF122, 0xF00F, 0xF010, 0xF011, 0xF00D },
            "shape-container children in the fixed order");
        break;
    case 0xF00A:
        // Only the low 12 bits of the second field are kept: 0x00012A00 becomes 0x00000A00 and is
        // counted once.
        if (record.body.size() == 8 && (U32(record.body, 4) & 0xFFFFF000)) {
            PutU32(record.body, 4, U32(record.body, 4) & 0xFFF);
            ++counts["FSP bits 12-31"];
        }
        break;
    case 0xF11D:
        if (record.body.size() == 4 && (U32(record.body, 0) & 0x40000000)) {
            PutU32(record.body, 0, U32(record.body, 0) & ~0x40000000u);
            ++counts["FPSPL bit 30"];
        }
        break;
    case 0xF11A:
    case 0xF11E:
        // Visits the top byte of each whole 4-byte entry. Subtracting the remainder leaves a short
        // tail alone: a 6-byte body gives a bound of 4, so only byte 3 is looked at. A top byte of
        // 0x18 becomes 0x08, and each changed entry is counted.
        for (size_t at = 3; at < record.body.size() - record.body.size() % 4; at += 4)
            if (record.body[at] & ~0x08) {
                record.body[at] &= 0x08;
                ++counts["MSOCR flag bits but bit 3"];
            }
        break;
    case 0xF007:
        if (record.body.size() >= 36) {
            uint8_t cbName = record.body[33];
            // The name follows the 36 fixed bytes, and its length sits at offset 33. A length
            // beyond the end of the body leaves the record untouched. Otherwise the name goes and
            // its length is zeroed with it, so that what follows, if anything, starts at 36.
            if (cbName && cbName <= record.body.size() - 36) {
                record.body.erase(record.body.begin() + 36, record.body.begin() + 36 + cbName);
                record.body[33] = 0;
                ++counts["FBSE name dropped"];
            }
            Bytes rest(record.body.begin() + 36, record.body.end());
            std::vector<Record> blip;
            // The remainder is rewritten only if it is exactly one record of a BLIP type; anything
            // else stays as read.
            if (!rest.empty() && Split(rest, blip) && blip.size() == 1 && blip[0].type >= 0xF01A
                && blip[0].type <= 0xF02A) {
                Bytes canonical = Canonical(blip[0], counts);
                record.body.resize(36);
                record.body.insert(record.body.end(), canonical.begin(), canonical.end());
                // size is the embedded BLIP's full length.
                PutU32(record.body, 20, static_cast<uint32_t>(canonical.size()));
            }
        }
        break;
    case 0xF01A:
    case 0xF01B: {
        bool uid2 = instance == (record.type == 0xF01A ? 0x3D5 : 0x217);
        // The metafile header follows one or two 16-byte UIDs, and the filter is its last byte, 33
        // bytes in. That is offset 49 with one UID and 65 with two.
        size_t filter = (uid2 ? 32 : 16) + 33;
        if (record.body.size() > filter && record.body[filter] != 0xFE) {
            record.body[filter] = 0xFE;
            ++counts["metafile filter byte 0xFE"];
        }
        break;
    }
    default:
        break;
    }
    return Join(record);
}

// Results for one file format. Entries in failures fail the test, while refused ones are only
// printed. trees also counts those that could not be read, and files counts only files with at
// least one block.
struct Tally {
    int trees = 0;
    int identical = 0;
    int normalised = 0;
    int files = 0;
    Counts kinds;
    std::vector<std::string> failures;
    std::vector<std::string> refused;
};

} // namespace

TEST(OfficeArtCorpus, DrawingsReadAndWriteBack)
{
    std::filesystem::path dir = CorpusDir();
    if (dir.empty())
        GTEST_SKIP() << "no corpus";
    std::ifstream manifest(dir / "MANIFEST.tsv");
    std::string line;
    // The first line holds the column titles.
    std::getline(manifest, line);
    std::map<std::string, Tally> tallies;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        // The notes column may be empty, and then is not there.
        if (fields.size() < 4 || fields[3] != "no" || (fields[1] != "doc" && fields[1] != "ppt" && fields[1] != "xls"))
            continue;
        // The notes are the ninth column, so the size is checked before it is read.
        bool fuzzed = fields.size() > 8 && fields[8].find("fuzzed") != std::string::npos;
        RefPtr<OfficeFileIdentity> identity
            = OfficeFileIdentifier::IdentifyFileAtPath((dir / fields[0]).string(), nullptr);
        if (!identity)
            continue;
        OfficeArtFileBlocks::Result found = OfficeArtFileBlocks::Find(*identity);
        Tally& tally = tallies[fields[1]];
        if (!found.blocks.empty())
            ++tally.files;
        Bytes tiled;
        for (size_t i = 0; i < found.blocks.size(); ++i) {
            const OfficeArtBlock& block = found.blocks[i];
            bool group = block.kind == OfficeArtBlock::Kind::DrawingGroup;
            RefPtr<OfficeArtBase> tree
                = group ? OfficeArtReader::ReadDrawingGroup(block.bytes) : OfficeArtReader::ReadDrawing(block.bytes);
            // In a DOC a label byte stands before each drawing but not before the group, so label
            // i - 1 precedes block i. Blocks 0, 1, 2 are tiled as group, label 0, drawing, label
            // 1, drawing.
            if (i > 0 && fields[1] == "doc" && i - 1 < found.dgglbls.size())
                tiled.push_back(found.dgglbls[i - 1]);
            // Appended before the tree is checked, so that a refused block still takes its place
            // in the tiling compared below.
            tiled.insert(tiled.end(), block.bytes.begin(), block.bytes.end());
            ++tally.trees;
            if (!tree) {
                // A file the corpus calls malformed need only fail cleanly.
                (fuzzed ? tally.refused : tally.failures).push_back(fields[0] + " " + block.source + ": not read");
                continue;
            }
            Bytes written = OfficeArtReader::WriteRecord(*tree);
            if (written == block.bytes) {
                ++tally.identical;
                continue;
            }
            Counts kinds;
            std::vector<Record> original;
            Bytes canonical;
            if (Split(block.bytes, original) && original.size() == 1)
                canonical = Canonical(original[0], kinds);
            // Both conditions matter: the output must equal the rewritten original, and at least
            // one rewrite must have been counted. A new rewrite in Canonical therefore needs its
            // own count to be accepted here.
            if (written == canonical && !kinds.empty()) {
                ++tally.normalised;
                std::string note = fields[0] + " " + block.source + ":";
                for (const auto& [kind, count] : kinds) {
                    tally.kinds[kind] += count;
                    note += " " + kind + " x" + std::to_string(count);
                }
                std::printf("normalised %s\n", note.c_str());
            } else {
                size_t at = 0;
                // If one side is a prefix of the other, the offset reported is the length of the
                // shorter one.
                while (at < written.size() && at < block.bytes.size() && written[at] == block.bytes[at])
                    ++at;
                tally.failures.push_back(
                    fields[0] + " " + block.source + ": written bytes differ at " + std::to_string(at));
            }
        }
        // Shows that the blocks and labels cover the whole content with no gap or overlap. With no
        // blocks found, the content has to be empty too.
        if (fields[1] == "doc" && tiled != found.content)
            tally.failures.push_back(fields[0] + ": the DggInfo block is not its records and labels");
    }
    for (const auto& [kind, tally] : tallies) {
        std::printf("%s: %d files, %d trees, %d identical, %d normalised, %zu refused (malformed files), %zu failed\n",
            kind.c_str(), tally.files, tally.trees, tally.identical, tally.normalised, tally.refused.size(),
            tally.failures.size());
        for (const std::string& refused : tally.refused)
            std::printf("  refused %s\n", refused.c_str());
        for (const auto& [what, count] : tally.kinds)
            std::printf("  %s: %d\n", what.c_str(), count);
        // Failures are raised only after the whole corpus has been read, so one run lists them
        // all.
        for (const std::string& failure : tally.failures)
            ADD_FAILURE() << failure;
    }
    // An exact count, so a finder that loses a file is noticed; it has to change when DOC files
    // with drawings join or leave the corpus. Indexing creates a zero tally if no such file was
    // read.
    EXPECT_EQ(tallies["doc"].files, 61);
    EXPECT_GT(tallies["ppt"].trees, 0);
    EXPECT_GT(tallies["xls"].trees, 0);
}

} // namespace kelmo::oa_corpus
