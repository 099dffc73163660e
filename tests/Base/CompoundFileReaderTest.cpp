/*
 * Checks the compound file reader by building a small known file, overwriting a few bytes in a
 * copy, and comparing what is accepted, refused or marked damaged with tables of expected results.
 * Base() builds the file once with the library's own writer, Editor copies it and locates the
 * entries and FAT slots to change, ReadWhole and ReadOne feed the result to the two read paths,
 * and ExpectContent compares accepted files with the original streams. The sector and entry
 * numbers in the tables hold only for the layout the writer produces, which the first test pins
 * down. Later tests cover rewriting, files on disk, shared and copied input, version 4 files, and
 * opening without loading, where a counting input shows how much was read.
 */
#include "CompoundFileTestSupport.h"
#include "CountingInputStream.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileLimits.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace kelmo;
using namespace kelmo::cfbtest;
using kelmo::testsupport::CountingInputStream;

namespace {

// Deterministic content that shows misplaced sectors. i * 13 alone repeats every 256 bytes, so two
// 512-byte sectors would look the same; adding i >> 8 shifts each block. With seed 1, byte 0 is 31
// and byte 512 is 33, so swapped or repeated sectors fail the comparison.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed * 31 + i * 13 + (i >> 8));
    return bytes;
}

// A null result becomes an empty vector, so a failed write shows up as a mismatch in the
// comparison that follows instead of a null dereference here.
std::vector<uint8_t> ReaderBytes(const Data* data)
{
    return data ? std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length()) : std::vector<uint8_t>();
}

// The fixture every hostile case starts from, written by our writer:
//   Big (5000 bytes, normal sectors), Small (100, mini), Sub (storage)
//   holding Inner (200, mini). Entries 1..4 in that order; the root's tree is
//   Sub on top, Big left, Small right.
struct BaseFile {
    std::vector<uint8_t> big = Pattern(5000, 1);
    std::vector<uint8_t> small = Pattern(100, 2);
    std::vector<uint8_t> inner = Pattern(200, 3);
    std::vector<uint8_t> bytes;

    BaseFile()
    {
        // Creation order fixes the directory numbers the cases rely on: Big is entry 1, Small 2,
        // Sub 3 and Inner 4. Reordering these calls changes what a literal link such as 3 points
        // to.
        Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
        file->CreateCompoundFileStream(KSTR("Big"))->SetData(big.data(), 5000, false);
        file->CreateCompoundFileStream(KSTR("Small"))->SetData(small.data(), 100, false);
        CompoundFileStorage* sub = file->CreateCompoundFileStorage(KSTR("Sub"));
        CompoundFileStream* innerStream = file->CreateCompoundFileStream(KSTR("Inner"));
        innerStream->SetData(inner.data(), 200, false);
        // Streams are created at the top level; this call moves Inner below Sub and so gives Sub
        // its child link to entry 4.
        innerStream->SetParent(sub);
        bytes = ReaderBytes(CompoundFileHelper::WriteCompoundFileToData(file).get());
    }
};

// Built on first use and shared by the tests, so it is handed out as const; a test that changes
// bytes does so on its own copy, usually through Editor.
const BaseFile& Base()
{
    static const BaseFile base;
    return base;
}

// Editing helpers on a copy of the fixture.
struct Editor {
    RawFile raw;
    // Snapshot of the used directory entries, taken once at construction and keyed by name. Later
    // edits change the bytes but not this map, so entries.at(u"Big").start still gives the
    // original start sector after Set has overwritten it, and an entry can still be found after
    // SetType has freed its slot.
    std::map<std::u16string, RawEntry> entries;

    explicit Editor(std::vector<uint8_t> bytes) : raw(std::move(bytes))
    {
        for (const RawEntry& e : raw.Directory())
            if (e.type)
                entries[e.name] = e;
    }
    std::vector<uint8_t>& b() { return raw.Bytes(); }
    // at() throws for a name the fixture does not have, so a misspelt case fails instead of
    // editing some other place.
    size_t Entry(const std::u16string& name) { return entries.at(name).offset; }
    void Set(const std::u16string& name, size_t field, uint32_t value) { Put32(b(), Entry(name) + field, value); }
    // Byte 66 of a directory entry is its type; 0 marks a free slot.
    void SetType(const std::u16string& name, uint8_t type) { b().at(Entry(name) + 66) = type; }
    // Offset of the FAT slot for sector n. Only the first FAT sector is consulted, so n must be
    // below 128 (512 bytes at 4 per slot); the fixture has 15 sectors, 0 to 14.
    size_t FatAt(uint32_t n) { return SectorAt(raw.SectFat(0)) + 4 * n; }
    // The same for the MiniFAT, whose start is read from the header at each call. A case that also
    // moves kSectMiniFatStart has to take this offset before it does so.
    size_t MiniFatAt(uint32_t n) { return SectorAt(raw.Header(kSectMiniFatStart)) + 4 * n; }
    void Header(size_t field, uint32_t value) { Put32(b(), field, value); }
};

// Byte offsets of 32-bit fields inside a 128-byte directory entry: the two sibling links, the
// child link, the start sector and the size.
enum EntryField : size_t { kLeft = 68, kRight = 72, kChild = 76, kStart = 116, kSize = 120 };

// Small and Sub\Inner both name Big's chain and size.
void CrossLinkOntoBig(Editor& e)
{
    // The size matters as much as the start: at 100 and 200 bytes these streams live in the mini
    // stream, and their start would count mini sectors. 5000 is above the 4096 cutoff, so the
    // start is taken as a normal sector and all three streams claim the same ten.
    for (const char16_t* name : { u"Small", u"Inner" }) {
        e.Set(name, kStart, e.entries.at(u"Big").start);
        e.Set(name, kSize, 5000);
    }
}

// Null stands for a refusal, whether the reader returned null or threw an EngineException. The
// heap block is freed on return, so the file handed back must not depend on it; the content checks
// made afterwards rely on this.
RefPtr<CompoundFile> ReadWhole(const std::vector<uint8_t>& bytes)
{
    // The bytes end the heap block, so an over-read is caught.
    std::unique_ptr<uint8_t[]> heap(new uint8_t[bytes.size() ? bytes.size() : 1]);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(heap.get(), bytes.data(), bytes.size());
    Ref<MemoryInputStream> in = MemoryInputStream::Create(heap.get(), static_cast<uint32_t>(bytes.size()));
    try {
        return CompoundFileHelper::ReadCompoundFileFromStream(in);
    } catch (const EngineException&) {
        return nullptr;
    }
}

// Reads a single stream by path without building the whole file, the second read path under test.
// Unlike ReadWhole it catches nothing: this call has to report a bad file by returning null, and
// an exception would fail the test.
RefPtr<Data> ReadOne(const std::vector<uint8_t>& bytes, const char16_t* path, uint32_t* length = nullptr)
{
    std::unique_ptr<uint8_t[]> heap(new uint8_t[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty())
        std::memcpy(heap.get(), bytes.data(), bytes.size());
    Ref<MemoryInputStream> in = MemoryInputStream::Create(heap.get(), static_cast<uint32_t>(bytes.size()));
    // Takes the length when the caller does not ask for one, so the reader gets a valid pointer
    // either way.
    uint32_t dummy = 0;
    return CompoundFileHelper::ReadStreamFromCompoundStream(in, String::Create(path).get(), length ? length : &dummy);
}

// Missing, damaged and empty streams can all come back as an empty vector here, so tests that must
// tell them apart ask the stream object as well.
std::vector<uint8_t> StreamBytes(const CompoundFile& file, const char16_t* path)
{
    uint32_t length = 0;
    const uint8_t* bytes = file.GetStreamData(String::Create(path).get(), &length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// Negative, so neither marker can be mistaken for a stream length, where 0 is a valid value: a
// stream whose chain ends at once is present, undamaged and empty.
constexpr int kNoSuchStream = -1;
constexpr int kDamaged = -2;

// What an accepted file must still hold. A stream whose chain ends before
// its declared size holds what the chain gives and says so; a damaged one
// is listed with no bytes.
void ExpectContent(const CompoundFile& file, int bigLength = 5000, int smallLength = 100, int innerLength = 200)
{
    const BaseFile& base = Base();
    // The ASSERT macros return from this lambda only, so a missing Big still lets Small and Inner
    // be checked, and SCOPED_TRACE tells which path failed.
    auto expect = [&](const char16_t* path, const std::vector<uint8_t>& full, int length) {
        SCOPED_TRACE(String::Create(path)->UTF8());
        auto* stream = DynamicCast<CompoundFileStream>(file.FindCompoundFileObject(String::Create(path).get()));
        if (length == kNoSuchStream) {
            EXPECT_EQ(stream, nullptr);
            return;
        }
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->IsDamaged(), length == kDamaged);
        if (length == kDamaged) {
            EXPECT_NE(stream->GetDamage().what, nullptr);
            EXPECT_EQ(stream->GetBytes(), nullptr);
            EXPECT_EQ(stream->GetDataLength(), 0u);
            uint32_t got = 1;
            EXPECT_EQ(file.GetStreamData(String::Create(path).get(), &got), nullptr);
            return;
        }
        // Expected bytes are the original cut to the length, then zero-filled up to it. For 2560
        // this keeps the first 2560 bytes of Big; for 5120 it is all 5000 bytes and 120 zeros; for
        // Small at 128 it is 100 bytes and 28 zeros.
        std::vector<uint8_t> bytes(full.begin(), full.begin() + std::min<size_t>(length, full.size()));
        bytes.resize(length, 0); // the padding of the last sector
        EXPECT_EQ(StreamBytes(file, path), bytes);
        // Compares the size in the directory entry with what the chain gave, so it needs no flag
        // from the caller: 5000 declared and 2560 read must report short, 5000 and 5000 must not.
        EXPECT_EQ(stream->IsShort(), stream->GetDeclaredLength() > static_cast<uint32_t>(length));
    };
    expect(u"\\Big", base.big, bigLength);
    expect(u"\\Small", base.small, smallLength);
    expect(u"\\Sub\\Inner", base.inner, innerLength);
}

} // namespace

// Guards the numbers used below. If the writer's layout changes, this fails first and explains the
// other failures, whose edits would then land on the wrong sectors or entries.
TEST(CompoundFileReader, FixtureLayoutIsWhatTheCasesAssume)
{
    Editor e(Base().bytes);
    // A 512-byte header and 15 sectors: Big in 0 to 9, the directory in 13 and 14, and the mini
    // stream, MiniFAT and FAT between them. Five entries at four per sector are what give the
    // directory its second sector.
    ASSERT_EQ(e.b().size(), 8192u);
    EXPECT_EQ(e.entries.at(u"Big").offset, SectorAt(13) + 128);
    EXPECT_EQ(e.entries.at(u"Root Entry").child, 3u);
    EXPECT_EQ(e.entries.at(u"Sub").left, 1u);
    EXPECT_EQ(e.entries.at(u"Sub").right, 2u);
    EXPECT_EQ(e.entries.at(u"Sub").child, 4u);
    RefPtr<CompoundFile> file = ReadWhole(Base().bytes);
    ASSERT_TRUE(file);
    ExpectContent(*file);
}

// Each case breaks one structure and states the outcome of both read paths, since they need
// different tables. With the MiniFAT out of reach, for instance, the whole file is refused while
// Big alone still reads, as its sectors are found through the FAT.
TEST(CompoundFileReader, HostileStructuresFailCleanly)
{
    // Members left out of a row keep their defaults, so a row without lengths expects the full
    // content of the fixture. The lengths are looked at only when the whole-file read succeeds.
    struct Case {
        const char* what;
        std::function<void(Editor&)> edit;
        bool wholeOk; // the whole-file read succeeds
        // Need not name the stream that was broken: reading Small while Big's chain loops shows
        // that damage stays with its own stream.
        const char16_t* path; // a single-stream read...
        bool pathOk; // ...and whether it succeeds
        int bigLength = 5000; // what an accepted file holds
        int smallLength = 100;
        int innerLength = 200;
    };
    // Numbers for the chain rows: Big runs through sectors 0 to 9, so FAT slot 3 set to 1 gives 0,
    // 1, 2, 3, 1, and an end mark in slot 4 leaves five sectors, 2560 bytes. Small has mini
    // sectors 0 and 1, Inner 2 to 5, so 6 is the first one outside the mini stream. In the link
    // rows 1 means Big, 3 means Sub and 0 the root.
    const Case cases[] = {
        { "stream chain loops", [](Editor& e) { Put32(e.b(), e.FatAt(3), 1); }, true, u"\\Big", false, kDamaged },
        { "another stream of a file with a broken chain", [](Editor& e) { Put32(e.b(), e.FatAt(3), 1); }, true,
            u"\\Small", true, kDamaged },
        { "stream chain steps past the input", [](Editor& e) { Put32(e.b(), e.FatAt(2), 5000); }, true, u"\\Big", false,
            kDamaged },
        { "stream chain steps on a free sector", [](Editor& e) { Put32(e.b(), e.FatAt(2), kFree); }, true, u"\\Big",
            false, kDamaged },
        // A chain that ends before the declared size gives what it holds.
        { "stream chain ends early", [](Editor& e) { Put32(e.b(), e.FatAt(4), kEnd); }, true, u"\\Big", true, 2560 },
        { "stream chain ends at once", [](Editor& e) { e.Set(u"Big", kStart, kEnd); }, true, u"\\Big", true, 0 },
        { "stream starts past the input", [](Editor& e) { e.Set(u"Big", kStart, 100000); }, true, u"\\Big", false,
            kDamaged },
        { "_ulSize of 4 GiB", [](Editor& e) { e.Set(u"Big", kSize, 0xFFFFFFFFu); }, true, u"\\Big", true, 5120 },
        { "_ulSize of 4 GiB and a chain loop",
            [](Editor& e) {
                // Both edits are needed. Ten sectors already cover 5000 bytes before slot 9 is
                // followed; with the huge size the stream wants more, follows slot 9 and returns
                // to sector 0.
                e.Set(u"Big", kSize, 0xFFFFFFFFu);
                Put32(e.b(), e.FatAt(9), 0);
            },
            true, u"\\Big", false, kDamaged },
        { "mini chain loops", [](Editor& e) { Put32(e.b(), e.MiniFatAt(3), 3); }, true, u"\\Sub\\Inner", false, 5000,
            100, kDamaged },
        { "mini chain shorter than a stream claims", [](Editor& e) { e.Set(u"Small", kSize, 3000); }, true, u"\\Small",
            true, 5000, 128 },
        { "mini chain past the mini stream", [](Editor& e) { Put32(e.b(), e.MiniFatAt(0), 6); }, true, u"\\Small",
            false, 5000, kDamaged },
        // The mini stream's own chain is broken: every stream inside it is.
        { "mini stream chain past the input", [](Editor& e) { e.Set(u"Root Entry", kStart, 9999); }, true, u"\\Big",
            true, 5000, kDamaged, kDamaged },
        { "mini stream chain past the input, small stream", [](Editor& e) { e.Set(u"Root Entry", kStart, 9999); }, true,
            u"\\Small", false, 5000, kDamaged, kDamaged },
        { "MiniFAT past the input", [](Editor& e) { e.Header(kSectMiniFatStart, 9000); }, false, u"\\Big", true },
        { "directory chain loops", [](Editor& e) { Put32(e.b(), e.FatAt(14), 13); }, false, u"\\Big", false },
        { "directory past the input", [](Editor& e) { e.Header(kSectDirStart, 5000); }, false, u"\\Big", false },
        { "FAT sector past the input", [](Editor& e) { e.Header(kSectFat, 5000); }, false, u"\\Big", false },
        { "FAT sector listed twice",
            [](Editor& e) {
                // The count is raised to 2 so that the second slot of the header's list is in use;
                // the next line fills it with the sector the first slot already names.
                e.Header(kCsectFat, 2);
                e.Header(kSectFat + 4, e.raw.SectFat(0));
            },
            false, u"\\Big", false },
        { "_csectFat of 2^32-1", [](Editor& e) { e.Header(kCsectFat, 0xFFFFFFFFu); }, false, u"\\Big", false },
        // The header's list ends at its first free number and the DIFAT
        // chain is empty: a one-sector FAT, read leniently.
        { "_csectFat and _csectDif of 2^32-1",
            [](Editor& e) {
                e.Header(kCsectFat, 0xFFFFFFFFu);
                e.Header(kCsectDif, 0xFFFFFFFFu);
            },
            true, u"\\Big", true },
        { "_csectMiniFat of 2^32-1", [](Editor& e) { e.Header(kCsectMiniFat, 0xFFFFFFFFu); }, true, u"\\Small", true },
        { "self-linked sibling", [](Editor& e) { e.Set(u"Sub", kLeft, 3); }, false, u"\\Big", false },
        { "sibling loop", [](Editor& e) { e.Set(u"Small", kRight, 3); }, false, u"\\Small", false },
        { "child links back to its storage", [](Editor& e) { e.Set(u"Inner", kLeft, 3); }, false, u"\\Sub\\Inner",
            false },
        { "shared subtree", [](Editor& e) { e.Set(u"Inner", kRight, 1); }, false, u"\\Big", false },
        // Streams cross-linked onto one chain would hand out more bytes than
        // the input holds: the first reads, the others are damaged; one of
        // them alone reads.
        { "streams cross-linked onto one chain", CrossLinkOntoBig, true, u"\\Small", true, 5000, kDamaged, kDamaged },
        { "link past the directory", [](Editor& e) { e.Set(u"Small", kLeft, 1000); }, false, u"\\Small", false },
        // 4096-byte sectors over a file laid out in 512-byte ones: the FAT
        // sector named is past the input.
        { "sector shift 12 over 512-byte sectors", [](Editor& e) { Put16(e.b(), 30, 12); }, false, u"\\Big", false },
        { "sector shift 10", [](Editor& e) { Put16(e.b(), 30, 10); }, false, u"\\Big", false },
        // The version number alone does not decide the sector size.
        { "version 4 declared over 512-byte sectors", [](Editor& e) { Put16(e.b(), 26, 4); }, true, u"\\Big", true },
        { "mini sector shift 7", [](Editor& e) { Put16(e.b(), 32, 7); }, false, u"\\Big", false },
        { "unknown signature", [](Editor& e) { e.b()[0] = 0xD1; }, false, u"\\Big", false },
        { "old signature", [](Editor& e) { std::memcpy(e.b().data(), CompoundFileFormat::kOldSignature, 8); }, true,
            u"\\Sub\\Inner", true },
        { "no root entry", [](Editor& e) { e.SetType(u"Root Entry", 0); }, false, u"\\Big", false },
        { "link to a free slot is no link", [](Editor& e) { e.SetType(u"Small", 0); }, true, u"\\Small", false, 5000,
            kNoSuchStream },
        { "link to a type-3 entry is no link", [](Editor& e) { e.SetType(u"Small", 3); }, true, u"\\Small", false, 5000,
            kNoSuchStream },
        { "link back to the root is no link", [](Editor& e) { e.Set(u"Small", kRight, 0); }, true, u"\\Small", true },
        // An entry no link reaches is a stale slot: its broken chain does
        // not matter and it makes no object.
        { "unreached stale entry",
            [](Editor& e) {
                // Sub's right link is the only way to Small, so cutting it leaves a slot that
                // still has a name and type but is in no tree. Its start of 9999 would otherwise
                // make it a damaged stream rather than a missing one.
                e.Set(u"Sub", kRight, kNoStream);
                e.Set(u"Small", kStart, 9999);
            },
            true, u"\\Small", false, 5000, kNoSuchStream },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so edits do not add up from row to row.
        Editor editor(Base().bytes);
        c.edit(editor);
        RefPtr<CompoundFile> file = ReadWhole(editor.b());
        // EXPECT rather than ASSERT here, so one wrong row does not hide the results of those
        // after it.
        EXPECT_EQ(static_cast<bool>(file), c.wholeOk);
        if (file)
            ExpectContent(*file, c.bigLength, c.smallLength, c.innerLength);
        // Starts with a value that is not a plausible result, so the check for 0 after a failure
        // proves that the reader wrote the length.
        uint32_t length = 12345;
        RefPtr<Data> one = ReadOne(editor.b(), c.path, &length);
        EXPECT_EQ(static_cast<bool>(one), c.pathOk);
        if (!one)
            EXPECT_EQ(length, 0u);
        else
            EXPECT_EQ(length, one->Length());
    }
}

// The last sector, 14, is the second half of the directory, so even a file missing just its final
// byte lacks part of a table both read paths need. Damage to one stream is tolerated elsewhere; a
// cut directory is not.
TEST(CompoundFileReader, EveryTruncationFails)
{
    const std::vector<uint8_t>& bytes = Base().bytes;
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        // ASSERT stops at the first length that is wrongly accepted and prints it, instead of
        // reporting up to 8192 failures.
        ASSERT_FALSE(ReadWhole(prefix)) << length;
        ASSERT_FALSE(ReadOne(prefix, u"\\Sub\\Inner")) << length;
    }
    // The control: the full file must read, otherwise the loop above would also pass with a reader
    // that refuses everything.
    EXPECT_TRUE(ReadWhole(bytes));
    EXPECT_TRUE(ReadOne(bytes, u"\\Sub\\Inner"));
}

// The DIFAT chain matters only when the header's 109 slots are full. With 512-byte sectors each
// FAT sector describes 128 sectors, so a normally filled file gets there at about 7 MB; this one
// is built by hand with FAT sectors that are nearly all free marks, and 112 sectors are enough.
TEST(CompoundFileReader, DifatLoopIsRefused)
{
    // 112 sectors: 0..108 FAT sectors (the header's 109), 109 a DIFAT sector
    // naming FAT sector 110, 111 the directory.
    auto make = [](uint32_t nextDif, uint32_t csectFat, uint32_t csectDif) {
        std::vector<uint8_t> bytes(512 + 112 * 512, 0);
        std::memcpy(bytes.data(), CompoundFileFormat::kSignature, 8);
        Put16(bytes, 24, 0x3E);
        Put16(bytes, 26, 3);
        Put16(bytes, 28, 0xFFFE);
        // The shifts give 512-byte sectors (1 << 9) and 64-byte mini sectors (1 << 6), which the
        // offsets computed below depend on.
        Put16(bytes, 30, 9);
        Put16(bytes, 32, 6);
        Put32(bytes, kCsectFat, csectFat);
        Put32(bytes, kSectDirStart, 111);
        Put32(bytes, kMiniCutoff, 4096);
        Put32(bytes, kSectMiniFatStart, kEnd);
        Put32(bytes, kSectDifStart, 109);
        Put32(bytes, kCsectDif, csectDif);
        for (uint32_t i = 0; i < 109; ++i)
            Put32(bytes, kSectFat + 4 * i, i);
        // Free marks go in first and the real entries over them. Sector 109 is left out because it
        // is the DIFAT sector and is filled separately. Zero-filled slots would not do: 0 is a
        // valid link to sector 0.
        for (uint32_t fatSector = 0; fatSector <= 110; ++fatSector)
            if (fatSector != 109)
                for (uint32_t n = 0; n < 128; ++n)
                    Put32(bytes, SectorAt(fatSector) + 4 * n, kFree);
        // FAT sector 0 covers sectors 0 to 127, so it alone describes all 112 sectors of this
        // file; the other FAT sectors stay free throughout.
        for (uint32_t s = 0; s < 109; ++s)
            Put32(bytes, SectorAt(0) + 4 * s, kFatSect);
        Put32(bytes, SectorAt(0) + 4 * 109, kDifSect);
        Put32(bytes, SectorAt(0) + 4 * 110, kFatSect);
        Put32(bytes, SectorAt(0) + 4 * 111, kEnd);
        for (uint32_t n = 0; n < 128; ++n)
            Put32(bytes, SectorAt(109) + 4 * n, kFree);
        // The first of the 127 slots names the 110th FAT sector. The 128th slot, at byte 508, is
        // not a FAT sector number but the link to the next DIFAT sector.
        Put32(bytes, SectorAt(109), 110);
        Put32(bytes, SectorAt(109) + 508, nextDif);
        // Directory: the root entry alone, then empty slots.
        size_t root = SectorAt(111);
        const char16_t name[] = u"Root Entry";
        for (int i = 0; i < 10; ++i)
            Put16(bytes, root + 2 * i, name[i]);
        // The name length counts bytes and includes the terminator: (10 + 1) * 2 = 22. The
        // terminator itself is there from the zero fill.
        Put16(bytes, root + 64, 22);
        bytes[root + 66] = 5;
        // Entry links need an explicit "none", because a link of 0 would mean entry 0, the root.
        // The three unused slots keep type 0 from the zero fill.
        for (int slot = 0; slot < 4; ++slot)
            for (size_t field : { 68u, 72u, 76u })
                Put32(bytes, root + 128 * slot + field, kNoStream);
        // An empty mini stream: the chain ends at once and the size is 0.
        Put32(bytes, root + 116, kEnd);
        return bytes;
    };
    // 109 sectors from the header and one from the DIFAT sector make 110. That this file reads
    // shows the refusals below come from the changed arguments and not from a slip in the
    // hand-made layout.
    EXPECT_TRUE(ReadWhole(make(kEnd, 110, 1))) << "the well-formed control";
    // One more FAT sector declared than the first DIFAT sector lists, so the
    // reader follows the chain to the next one.
    EXPECT_FALSE(ReadWhole(make(109, 111, 2))) << "DIFAT sector names itself next";
    EXPECT_FALSE(ReadWhole(make(5000, 111, 2))) << "next DIFAT sector past the input";
    // The header and one DIFAT sector can name 109 + 127 = 236 FAT sectors; 237 are declared and
    // the chain ends, so the last one cannot be found.
    EXPECT_FALSE(ReadWhole(make(kEnd, 110 + 127, 1))) << "more FAT sectors than one DIFAT sector can list";
}

// The depth counts the stream as well: nested(n) makes n - 1 storages inside each other with Leaf
// at level n. The cap itself must still read and one more level must not, so an off-by-one in
// either direction shows.
TEST(CompoundFileReader, StorageNestingIsCapped)
{
    auto nested = [](uint32_t depth) {
        Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
        CompoundFileStorage* parent = nullptr;
        // Written as i + 1 < depth because depth - 1 would wrap around for an unsigned depth of 0.
        // The first storage gets a null parent and stays at the top level; later ones go into the
        // one before.
        for (uint32_t i = 0; i + 1 < depth; ++i) {
            CompoundFileStorage* storage = file->CreateCompoundFileStorage(KSTR("S"));
            storage->SetParent(parent);
            parent = storage;
        }
        static const uint8_t leaf[] = { 1, 2, 3 };
        CompoundFileStream* stream = file->CreateCompoundFileStream(KSTR("Leaf"));
        stream->SetData(leaf, 3, false);
        stream->SetParent(parent);
        return ReaderBytes(CompoundFileHelper::WriteCompoundFileToData(file).get());
    };
    const uint32_t cap = CompoundFileLimits::kMaxStorageDepth;
    RefPtr<CompoundFile> deepest = ReadWhole(nested(cap));
    ASSERT_TRUE(deepest);
    std::u16string path;
    // Uses the same bound as the builder, so the path has exactly cap - 1 storages before the
    // leaf.
    for (uint32_t i = 0; i + 1 < cap; ++i)
        path += u"\\S";
    path += u"\\Leaf";
    EXPECT_EQ(StreamBytes(*deepest, path.c_str()).size(), 3u);
    EXPECT_TRUE(ReadOne(nested(cap), path.c_str()));
    EXPECT_FALSE(ReadWhole(nested(cap + 1)));
}

// Both read paths must resolve a path alike. It starts with one backslash, ignores case, has no
// empty parts and ends at a stream, so a storage, a trailing separator, or a step below a stream
// finds nothing.
TEST(CompoundFileReader, PathsAndListings)
{
    RefPtr<CompoundFile> file = ReadWhole(Base().bytes);
    ASSERT_TRUE(file);
    const BaseFile& base = Base();

    struct Case {
        const char16_t* path;
        const std::vector<uint8_t>* expected; // null: no stream there
    };
    const std::vector<uint8_t> none;
    const Case cases[] = {
        { u"\\Big", &base.big },
        { u"\\big", &base.big },
        { u"\\SUB\\inner", &base.inner },
        { u"\\Sub", nullptr },
        { u"\\Inner", nullptr },
        { u"\\Nothing", nullptr },
        { u"Big", nullptr },
        { u"", nullptr },
        { u"\\Sub\\", nullptr },
        { u"\\Big\\More", nullptr },
        { u"\\\\Big", nullptr },
    };
    for (const Case& c : cases) {
        // Narrows each UTF-16 unit to a char for the trace text, which works because the paths in
        // the table are plain ASCII.
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        uint32_t length = 99;
        const uint8_t* bytes = file->GetStreamData(String::Create(c.path).get(), &length);
        uint32_t singleLength = 99;
        RefPtr<Data> single = ReadOne(base.bytes, c.path, &singleLength);
        if (c.expected) {
            ASSERT_TRUE(bytes);
            EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), *c.expected);
            ASSERT_TRUE(single);
            EXPECT_EQ(ReaderBytes(single.get()), *c.expected);
            EXPECT_EQ(singleLength, c.expected->size());
        } else {
            EXPECT_EQ(bytes, nullptr);
            EXPECT_EQ(length, 0u);
            EXPECT_FALSE(single);
            EXPECT_EQ(singleLength, 0u);
        }
    }

    // The listing interface: objects in directory order, '/' paths.
    ASSERT_EQ(file->GetObjectCount(), 4u);
    std::vector<std::u16string> paths;
    for (uint32_t i = 0; i < file->GetObjectCount(); ++i)
        paths.push_back(file->GetObjectAt(i)->CreatePath(u'/', false)->Str());
    EXPECT_EQ(paths, (std::vector<std::u16string> { u"Big", u"Small", u"Sub", u"Sub/Inner" }));
    // This lookup also ignores case, but takes the path with or without a leading separator, while
    // GetStreamData above finds nothing for "Big" without its backslash.
    CompoundFileObject* inner = file->FindCompoundFileObjectByPath(u"sub/INNER", u'/');
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->CreatePath()->Equals(u"\\Sub\\Inner"));
    EXPECT_EQ(file->FindCompoundFileObjectByPath(u"/Sub/Inner", u'/'), inner);
    EXPECT_EQ(file->FindCompoundFileObjectByPath(u"Sub//Inner", u'/'), nullptr);
    EXPECT_EQ(file->FindCompoundFileObjectByPath(u"Big/Inner", u'/'), nullptr);
    // Null asks for the top level. Children come in the order of the sibling tree, left to right,
    // not in directory order: the format sorts shorter names first, so Sub comes before Small
    // although it was created later.
    std::vector<CompoundFileObject*> top = file->CopyChildren(nullptr);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_TRUE(top[0]->GetName()->Equals(u"Big"));
    EXPECT_TRUE(top[1]->GetName()->Equals(u"Sub"));
    EXPECT_TRUE(top[2]->GetName()->Equals(u"Small"));
    // The cast relies on top[1] being Sub, a storage, as the name check two lines up expects.
    EXPECT_EQ(file->CopyChildren(static_cast<CompoundFileStorage*>(top[1])).size(), 1u);

    Ref<MemoryInputStream> in = MemoryInputStream::Create(base.bytes.data(), static_cast<uint32_t>(base.bytes.size()));
    Ref<MutableArray> names = MutableArray::Create();
    ASSERT_TRUE(CompoundFileHelper::EnumerateCompoundFileStructureFromStream(in, names));
    std::vector<std::u16string> listed;
    for (uint32_t i = 0; i < names->Count(); ++i)
        listed.push_back(names->At<String>(i)->Str());
    EXPECT_EQ(listed, (std::vector<std::u16string> { u"Root Entry", u"Big", u"Small", u"Sub", u"Inner" }));

    // A stream's input view and copy.
    auto* big = static_cast<CompoundFileStream*>(file->FindCompoundFileObject(KSTR("\\Big")));
    Ref<MemoryInputStream> view = big->GetMemoryInputStream();
    EXPECT_EQ(view->GetLength(), 5000u);
    // Values are read low byte first: the first two bytes of Big are 31 and 44, which gives 31 +
    // 44 * 256 = 11295.
    EXPECT_EQ(view->ReadUShort(), static_cast<uint16_t>(base.big[0] | base.big[1] << 8));
    EXPECT_EQ(ReaderBytes(big->GetData().get()), base.big);
}

TEST(CompoundFileReader, RewritesKeepContentAndRenumber)
{
    // Unchanged: our own file comes back byte for byte.
    RefPtr<CompoundFile> file = ReadWhole(Base().bytes);
    ASSERT_TRUE(file);
    RefPtr<Data> same = CompoundFileHelper::WriteCompoundFileToData(*file);
    ASSERT_TRUE(same);
    EXPECT_EQ(ReaderBytes(same.get()), Base().bytes);

    // A stream replaced: the new bytes, everything else as it was.
    std::vector<uint8_t> replacement = Pattern(7000, 9);
    auto* big = static_cast<CompoundFileStream*>(file->FindCompoundFileObject(KSTR("\\Big")));
    big->SetData(Data::Create(replacement));
    RefPtr<Data> changed = CompoundFileHelper::WriteCompoundFileToData(*file);
    ASSERT_TRUE(changed);
    RefPtr<CompoundFile> back = ReadWhole(ReaderBytes(changed.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(StreamBytes(*back, u"\\Big"), replacement);
    EXPECT_EQ(StreamBytes(*back, u"\\Small"), Base().small);
    EXPECT_EQ(StreamBytes(*back, u"\\Sub\\Inner"), Base().inner);

    // A free slot between streams is closed up: entries renumbered, links
    // following them.
    Editor editor(Base().bytes);
    // Frees slot 2 while Sub's right link still points to it. The reader ignores the link, leaving
    // entries 1, 3 and 4 in use with a gap between them.
    editor.SetType(u"Small", 0);
    RefPtr<CompoundFile> withHole = ReadWhole(editor.b());
    ASSERT_TRUE(withHole);
    RefPtr<Data> closed = CompoundFileHelper::WriteCompoundFileToData(*withHole);
    ASSERT_TRUE(closed);
    std::vector<RawEntry> dir = RawFile(ReaderBytes(closed.get())).Directory();
    ASSERT_EQ(dir.size(), 4u) << "root and three objects fill one sector";
    EXPECT_EQ(dir[1].name, u"Big");
    EXPECT_EQ(dir[2].name, u"Sub");
    EXPECT_EQ(dir[3].name, u"Inner");
    // Links follow the renumbering: Sub moves from 3 to 2 and Inner from 4 to 3, so the root's
    // child and Sub's child each drop by one. Big keeps number 1, and the link to the freed slot
    // becomes "none".
    EXPECT_EQ(dir[0].child, 2u);
    EXPECT_EQ(dir[2].left, 1u);
    EXPECT_EQ(dir[2].right, kNoStream);
    EXPECT_EQ(dir[2].child, 3u);
}

TEST(CompoundFileReader, FilesOnDisk)
{
    std::string dir = ::testing::TempDir();
    Ref<String> path = String::CreateFromLatin1(dir + "/kelmo-cfb-test.bin");
    const std::vector<uint8_t>& big = Base().big;
    ASSERT_TRUE(CompoundFileHelper::WriteDataToCompoundFile(path.get(), 0, big.data(), 5000, KSTR("Data")));
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(path.get());
    ASSERT_TRUE(file);
    EXPECT_EQ(StreamBytes(*file, u"\\Data"), big);
    uint32_t length = 0;
    RefPtr<Data> single = CompoundFileHelper::ReadStreamFromCompoundFile(path.get(), KSTR("\\DATA"), &length);
    ASSERT_TRUE(single);
    EXPECT_EQ(length, 5000u);
    Ref<MutableArray> names = MutableArray::Create();
    EXPECT_TRUE(CompoundFileHelper::EnumerateCompoundFileStructure(path.get(), names));
    // The root entry and Data.
    EXPECT_EQ(names->Count(), 2u);

    Ref<String> copy = String::CreateFromLatin1(dir + "/kelmo-cfb-test-copy.bin");
    ASSERT_TRUE(CompoundFileHelper::WriteCompoundFile(copy.get(), *file));
    RefPtr<CompoundFile> again = CompoundFileHelper::ReadCompoundFile(copy.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(StreamBytes(*again, u"\\Data"), big);

    Ref<String> missing = String::CreateFromLatin1(dir + "/kelmo-cfb-no-such-file.bin");
    EXPECT_FALSE(CompoundFileHelper::ReadCompoundFile(missing.get()));
    // length still holds 5000 from the successful read above, so the 0 expected next shows that a
    // file that cannot be opened resets it too.
    EXPECT_FALSE(CompoundFileHelper::ReadStreamFromCompoundFile(missing.get(), KSTR("\\Data"), &length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(CompoundFileHelper::EnumerateCompoundFileStructure(missing.get(), names));
    // The folder does not exist, so creating the file fails and the writer has to report that
    // through its result.
    Ref<String> unwritable = String::CreateFromLatin1(dir + "/kelmo-no-such-folder/file.bin");
    EXPECT_FALSE(CompoundFileHelper::WriteDataToCompoundFile(unwritable.get(), 0, big.data(), 5000, KSTR("Data")));
    std::remove((dir + "/kelmo-cfb-test.bin").c_str());
    std::remove((dir + "/kelmo-cfb-test-copy.bin").c_str());
}

TEST(CompoundFileReader, StreamsShareAnImmutableInputAndCopyAMutableOne)
{
    const BaseFile& base = Base();
    // Declared outside the block so that it is used after the local input reference has gone. It
    // does not own the stream; shared keeps it alive.
    CompoundFileStream* big = nullptr;
    RefPtr<CompoundFile> shared;
    const uint8_t* start = nullptr;
    {
        Ref<Data> input = Data::Create(base.bytes);
        start = input->Bytes();
        shared = CompoundFileHelper::ReadCompoundFileFromData(input.get());
        ASSERT_TRUE(shared);
        big = static_cast<CompoundFileStream*>(shared->FindCompoundFileObject(KSTR("\\Big")));
        // Pointer equality is the proof that nothing was copied. It can hold only because sectors
        // 0 to 9 follow each other in the input; the 512 bytes before them are the header.
        ASSERT_TRUE(big);
        // Big is stored in one run: its bytes are the input's, 512 bytes in.
        EXPECT_EQ(big->GetBytes(), start + 512);
    }
    // The view keeps the input alive after the caller let it go.
    EXPECT_EQ(std::vector<uint8_t>(big->GetBytes(), big->GetBytes() + big->GetDataLength()), base.big);
    Ref<MemoryInputStream> view = big->GetMemoryInputStream();
    EXPECT_EQ(view->GetLength(), 5000u);
    EXPECT_EQ(ReaderBytes(big->GetData().get()), base.big);

    // A mutable input may change after the read: the streams are copies.
    Ref<MutableData> mutableInput = MutableData::Create(std::span<const uint8_t>(base.bytes));
    RefPtr<CompoundFile> copied = CompoundFileHelper::ReadCompoundFileFromData(mutableInput.get());
    ASSERT_TRUE(copied);
    // Overwrites the whole input after the read. A stream that still pointed into it would now
    // show zeros and fail the comparison that follows.
    std::fill(mutableInput->Storage().begin(), mutableInput->Storage().end(), 0);
    ExpectContent(*copied);
}

// A caller can act on a failure only if it gets the reason, so the text and number are compared
// exactly here, whereas the tables above look only at the outcome.
TEST(CompoundFileReader, RefusalsSayWhatFailedAndWhere)
{
    // A broken table refuses the file; a broken stream chain damages that
    // stream only. The reason never names the number itself, so "REASON at
    // N" reads once.
    struct Case {
        const char* what;
        std::function<void(Editor&)> edit;
        const char16_t* damaged; // null: the file is refused
        const char* reason;
        // What is counted depends on the reason: a directory entry for the sibling loop (3 is Sub,
        // reached again), the shift itself for a bad shift, a sector for chains (1 is the first
        // one met twice), a mini sector for mini chains.
        uint64_t at;
    };
    // In the cross-linked row Big's ten sectors fit the 15 the input holds, but another ten would
    // make 20, so Small is damaged. The number reported is the start sector of the shared chain.
    const Case cases[] = {
        { "sibling loop", [](Editor& e) { e.Set(u"Small", kRight, 3); }, nullptr,
            "directory entry reached twice (a loop or shared subtree)", 3 },
        { "sector shift 10", [](Editor& e) { Put16(e.b(), 30, 10); }, nullptr, "sector shift other than 9 or 12", 10 },
        { "FAT sector past the input", [](Editor& e) { e.Header(kSectFat, 5000); }, nullptr,
            "FAT sector past the end of the input", 5000 },
        { "stream chain loops", [](Editor& e) { Put32(e.b(), e.FatAt(3), 1); }, u"\\Big", "stream chain loops", 1 },
        { "stream chain outside", [](Editor& e) { e.Set(u"Big", kStart, 70000); }, u"\\Big",
            "stream chain steps outside the FAT or the input", 70000 },
        { "mini chain past the mini stream", [](Editor& e) { Put32(e.b(), e.MiniFatAt(0), 6); }, u"\\Small",
            "mini chain steps outside the MiniFAT or the mini stream", 6 },
        { "streams cross-linked onto one chain", CrossLinkOntoBig, u"\\Small",
            "stream chains claim more sectors than the input holds", Editor(Base().bytes).entries.at(u"Big").start },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor editor(Base().bytes);
        c.edit(editor);
        CompoundFileReadFailure failure;
        RefPtr<CompoundFile> file
            = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(editor.b()).get(), nullptr, &failure);
        if (c.damaged) {
            ASSERT_TRUE(file);
            // Damage to one stream is not a failure of the read: the out parameter stays empty and
            // the reason is kept on the stream, from where it is copied so that both kinds share
            // the checks below.
            EXPECT_EQ(failure.what, nullptr);
            auto* stream
                = DynamicCast<CompoundFileStream>(file->FindCompoundFileObject(String::Create(c.damaged).get()));
            ASSERT_NE(stream, nullptr);
            ASSERT_TRUE(stream->IsDamaged());
            failure = stream->GetDamage();
        } else {
            EXPECT_FALSE(file);
        }
        // Must be an ASSERT, because a std::string is built from this pointer below and that is
        // undefined for null.
        ASSERT_NE(failure.what, nullptr);
        EXPECT_STREQ(failure.what, c.reason);
        EXPECT_EQ(failure.at, c.at);
        std::string reason = failure.what;
        EXPECT_FALSE(reason.ends_with(" at")) << reason;
        EXPECT_EQ(reason.find(" at sector"), std::string::npos) << reason;
    }
    // A successful read leaves the reason empty, so callers can test it without looking at the
    // result first.
    CompoundFileReadFailure none;
    EXPECT_TRUE(CompoundFileHelper::ReadCompoundFileFromData(Data::Create(Base().bytes).get(), nullptr, &none));
    EXPECT_EQ(none.what, nullptr);
}

namespace {

// Null when the path is missing or names a storage. The pointer belongs to the file and is valid
// only as long as the file is.
CompoundFileStream* StreamAt(const CompoundFile& file, const char16_t* path)
{
    return DynamicCast<CompoundFileStream>(file.FindCompoundFileObject(String::Create(path).get()));
}

} // namespace

// A mail message file seen in the wild: one stream entry's start sector and
// size are both 1,935,763,044. Its other streams read; only it fails.
TEST(CompoundFileReader, OneDamagedEntryLeavesTheOthersReadable)
{
    constexpr uint32_t kGarbage = 1935763044u;
    Editor editor(Base().bytes);
    editor.Set(u"Big", kStart, kGarbage);
    // The garbage size is far above the mini cutoff, so the garbage start is looked up in the FAT,
    // where no such sector exists; hence the reason and number expected below.
    editor.Set(u"Big", kSize, kGarbage);
    RefPtr<CompoundFile> file = ReadWhole(editor.b());
    ASSERT_TRUE(file);
    ExpectContent(*file, kDamaged);
    CompoundFileStream* big = StreamAt(*file, u"\\Big");
    EXPECT_STREQ(big->GetDamage().what, "stream chain steps outside the FAT or the input");
    EXPECT_EQ(big->GetDamage().at, kGarbage);
    // The declared size is kept as found even though the stream has no bytes, so a listing can
    // still show what the entry claimed.
    EXPECT_EQ(big->GetDeclaredLength(), kGarbage);
    EXPECT_FALSE(ReadOne(editor.b(), u"\\Big"));
    EXPECT_TRUE(ReadOne(editor.b(), u"\\Sub\\Inner"));
    // Written back, the damaged stream would be lost: the writer refuses.
    EXPECT_FALSE(CompoundFileHelper::WriteCompoundFileToData(*file));

    // Opened with the streams left in the input: the same listing, and only
    // the damaged stream's load fails.
    RefPtr<CompoundFile> opened
        = CompoundFileHelper::OpenCompoundFileFromStream(CountingInputStream::Create(editor.b()));
    ASSERT_TRUE(opened);
    CompoundFileStream* lazyBig = StreamAt(*opened, u"\\Big");
    // Already known on opening: the chain is followed through the FAT then, without touching the
    // stream's sectors.
    ASSERT_TRUE(lazyBig && lazyBig->IsDamaged());
    CompoundFileReadFailure why;
    EXPECT_FALSE(CompoundFileHelper::LoadCompoundFileStream(*opened, *lazyBig, &why));
    EXPECT_STREQ(why.what, "stream chain steps outside the FAT or the input");
    // Cleared so that the reason from the load cannot satisfy the check on the read in pieces. The
    // callback accepts all pieces, so a failure there can come only from the stream.
    why = CompoundFileReadFailure();
    EXPECT_FALSE(CompoundFileHelper::ReadCompoundFileStreamInPieces(
        *opened, *lazyBig, [](std::span<const uint8_t>) { return true; }, &why));
    EXPECT_STREQ(why.what, "stream chain steps outside the FAT or the input");
    // ExpectContent compares bytes, and a stream left in the input has none until it is loaded, so
    // the healthy ones are loaded first.
    for (const char16_t* path : { u"\\Small", u"\\Sub\\Inner" })
        EXPECT_TRUE(CompoundFileHelper::LoadCompoundFileStream(*opened, *StreamAt(*opened, path)));
    ExpectContent(*opened, kDamaged);
}

// Version 4 files use 4096-byte sectors (shift 12), header included. The same three streams are
// used, so ExpectContent applies unchanged to the file read whole, the file opened lazily and the
// rewritten one.
TEST(CompoundFileReader, Version4FilesRead)
{
    const BaseFile& base = Base();
    std::vector<uint8_t> v4 = MakeVersion4File(base.big, base.small, base.inner);
    RefPtr<CompoundFile> file = ReadWhole(v4);
    ASSERT_TRUE(file);
    ExpectContent(*file);
    EXPECT_EQ(file->GetHeader()->_uSectorShift, 12);
    uint32_t length = 0;
    RefPtr<Data> inner = ReadOne(v4, u"\\Sub\\Inner", &length);
    ASSERT_TRUE(inner);
    EXPECT_EQ(ReaderBytes(inner.get()), base.inner);
    RefPtr<CompoundFile> opened = CompoundFileHelper::OpenCompoundFileFromStream(CountingInputStream::Create(v4));
    ASSERT_TRUE(opened);
    for (const char16_t* path : { u"\\Big", u"\\Small", u"\\Sub\\Inner" })
        EXPECT_TRUE(CompoundFileHelper::LoadCompoundFileStream(*opened, *StreamAt(*opened, path)));
    ExpectContent(*opened);

    // Written back as version 3.
    RefPtr<Data> rewritten = CompoundFileHelper::WriteCompoundFileToData(*file);
    ASSERT_TRUE(rewritten);
    RawFile raw(ReaderBytes(rewritten.get()));
    // Offset 26 holds the version and 30 the sector shift; 9 means the writer went back to
    // 512-byte sectors, so sector numbers from the input were not carried over.
    EXPECT_EQ(U16(raw.Bytes(), 26), 3);
    EXPECT_EQ(U16(raw.Bytes(), 30), 9);
    RefPtr<CompoundFile> again = ReadWhole(raw.Bytes());
    ASSERT_TRUE(again);
    ExpectContent(*again);

    // Its checks hold with 4096-byte sectors too.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Offsets into this layout: the header fills the first 4096 bytes, sector 0 after it is the
    // FAT and sector 1 the directory. 4096 + 4 * 2 is FAT slot 2, made to point to itself; 4096 *
    // 2 + 128 + 116 is the start field of entry 1, Big.
    const Case damaged[] = {
        { "FAT chain of Big loops", 4096 + 4 * 2, 2 },
        { "Big starts past the input", 4096 * 2 + 128 + 116, 7 },
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = v4;
        Put32(bytes, c.at, c.value);
        RefPtr<CompoundFile> hurt = ReadWhole(bytes);
        ASSERT_TRUE(hurt);
        ExpectContent(*hurt, kDamaged);
    }
    // Keeps 100 bytes of the directory sector, less than one 128-byte entry, so not even the root
    // can be read.
    std::vector<uint8_t> cut(v4.begin(), v4.begin() + 4096 * 2 + 100);
    EXPECT_FALSE(ReadWhole(cut)) << "the directory sector is cut short";
}

// Opening reads the header, FAT, MiniFAT and directory; a stream's sectors
// are read when it is loaded, and only its own.
TEST(CompoundFileReader, OpenedFilesReadOnlyWhatIsLoaded)
{
    // The odd 77 bytes leave the last sector partly used, so reads that return or count whole
    // sectors would be noticed.
    std::vector<uint8_t> huge = Pattern(3 * 1024 * 1024 + 77, 9);
    std::vector<uint8_t> small = Pattern(300, 4);
    Ref<CompoundFile> made = CompoundFileHelper::CreateCompoundFile();
    made->CreateCompoundFileStream(KSTR("Huge"))->SetData(huge.data(), static_cast<uint32_t>(huge.size()), false);
    made->CreateCompoundFileStream(KSTR("Small"))->SetData(small.data(), 300, false);
    RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(made);
    ASSERT_TRUE(written);
    Ref<CountingInputStream> input = CountingInputStream::Create(ReaderBytes(written.get()));
    // The reference is moved into the file on the next line; this plain pointer keeps the counter
    // readable and is valid while the file holds its input.
    CountingInputStream* counter = input.get();
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFileFromStream(std::move(input));
    ASSERT_TRUE(file);
    // The FAT of a 3 MiB file is 48 sectors; the data stays unread.
    EXPECT_LT(counter->BytesRead(), 64u * 1024);
    CompoundFileStream* hugeStream = StreamAt(*file, u"\\Huge");
    CompoundFileStream* smallStream = StreamAt(*file, u"\\Small");
    ASSERT_TRUE(hugeStream && smallStream);
    EXPECT_TRUE(hugeStream->IsLeftInInput());
    // Unloaded shows as null bytes, while GetReadableLength already gives the size, worked out
    // from the tables alone.
    EXPECT_EQ(hugeStream->GetBytes(), nullptr);
    EXPECT_EQ(hugeStream->GetReadableLength(), huge.size());
    EXPECT_EQ(smallStream->GetReadableLength(), 300u);
    // A file whose streams were never loaded is not written empty.
    EXPECT_FALSE(CompoundFileHelper::WriteCompoundFileToData(*file));

    // In pieces through one buffer: the bytes in order, the stream not
    // loaded; a refused piece stops the read.
    uint64_t before = counter->BytesRead();
    std::vector<uint8_t> joined;
    size_t pieces = 0;
    ASSERT_TRUE(
        CompoundFileHelper::ReadCompoundFileStreamInPieces(*file, *hugeStream, [&](std::span<const uint8_t> piece) {
            EXPECT_LE(piece.size(), CompoundFileHelper::kStreamPieceSize);
            joined.insert(joined.end(), piece.begin(), piece.end());
            ++pieces;
            return true;
        }));
    EXPECT_EQ(joined, huge);
    // Rounded-up division: every piece but the last must be full, so a reader that hands out
    // single sectors fails here even though the joined bytes are right.
    EXPECT_EQ(pieces, (huge.size() + CompoundFileHelper::kStreamPieceSize - 1) / CompoundFileHelper::kStreamPieceSize);
    // Exactly the stream's size: neither the padding of the last sector nor any table is read
    // again.
    EXPECT_EQ(counter->BytesRead() - before, huge.size());
    EXPECT_TRUE(hugeStream->IsLeftInInput());
    pieces = 0;
    // Starts with a stale reason to show that it gets cleared. The callback accepts piece 1 and
    // refuses piece 2, so the read returns false with no reason set: stopping on request is not
    // damage to the file.
    CompoundFileReadFailure why { "stale", 1 };
    EXPECT_FALSE(CompoundFileHelper::ReadCompoundFileStreamInPieces(
        *file, *hugeStream, [&](std::span<const uint8_t>) { return ++pieces < 2; }, &why));
    EXPECT_EQ(pieces, 2u);
    EXPECT_EQ(why.what, nullptr);

    before = counter->BytesRead();
    ASSERT_TRUE(CompoundFileHelper::LoadCompoundFileStream(*file, *smallStream));
    // 300 bytes take five 64-byte mini sectors, 320 bytes, which lie within a single 512-byte
    // sector of the mini stream. The check is an upper bound, so reading just the needed part also
    // passes.
    EXPECT_LE(counter->BytesRead() - before, 512u) << "the mini stream's one sector";
    EXPECT_EQ(std::vector<uint8_t>(smallStream->GetBytes(), smallStream->GetBytes() + 300), small);
    before = counter->BytesRead();
    ASSERT_TRUE(CompoundFileHelper::LoadCompoundFileStream(*file, *hugeStream));
    EXPECT_EQ(counter->BytesRead() - before, huge.size());
    EXPECT_FALSE(hugeStream->IsLeftInInput());
    EXPECT_FALSE(hugeStream->IsShort());
    EXPECT_EQ(hugeStream->GetDataLength(), huge.size());
    EXPECT_TRUE(std::equal(huge.begin(), huge.end(), hugeStream->GetBytes()));
    // The same call was refused above; it succeeds now because both streams have been loaded.
    EXPECT_TRUE(CompoundFileHelper::WriteCompoundFileToData(*file));
}

// The stream writer copies streams still in the input from there, piece by
// piece, without loading them: the same bytes as a write of the file read
// whole.
TEST(CompoundFileReader, StreamedWritesCopyUnloadedStreamsFromTheInput)
{
    std::vector<uint8_t> huge = Pattern(3 * 1024 * 1024 + 77, 5);
    std::vector<uint8_t> small = Pattern(300, 8);
    Ref<CompoundFile> made = CompoundFileHelper::CreateCompoundFile();
    made->CreateCompoundFileStream(KSTR("Huge"))->SetData(huge.data(), static_cast<uint32_t>(huge.size()), false);
    made->CreateCompoundFileStream(KSTR("Small"))->SetData(small.data(), 300, false);
    RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(made);
    ASSERT_TRUE(written);
    // The reference result takes the other route: everything read into memory, then written.
    // Comparing whole outputs checks the layout as well as the copied data.
    RefPtr<CompoundFile> whole = CompoundFileHelper::ReadCompoundFileFromData(written.get());
    ASSERT_TRUE(whole);
    RefPtr<Data> expected = CompoundFileHelper::WriteCompoundFileToData(*whole);
    ASSERT_TRUE(expected);

    Ref<CountingInputStream> input = CountingInputStream::Create(ReaderBytes(written.get()));
    CountingInputStream* counter = input.get();
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFileFromStream(std::move(input));
    ASSERT_TRUE(file);
    CompoundFileStream* hugeStream = StreamAt(*file, u"\\Huge");
    ASSERT_TRUE(hugeStream && hugeStream->IsLeftInInput());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    // Neither stream has been loaded at this point, so the writer has to fetch Huge and Small from
    // the input by itself, where WriteCompoundFileToData would refuse.
    ASSERT_TRUE(CompoundFileHelper::WriteCompoundFileToStream(*out, *file));
    uint32_t length = 0;
    const uint8_t* bytes = out->GetBytes(&length);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), expected->Vector());
    // Copied, not loaded: the stream is still in the input.
    EXPECT_TRUE(hugeStream->IsLeftInInput());
    // Only a lower bound, since opening the file also read its tables; it shows that the data came
    // from the input during the write.
    EXPECT_GE(counter->BytesRead(), huge.size());
}

// A stream declaring 4 GiB over a 10-sector chain gives the 5,120 bytes the
// chain holds, and says it is shorter than declared, loaded now or later.
TEST(CompoundFileReader, ShortStreamsSaySo)
{
    Editor editor(Base().bytes);
    // Only the size field changes. The chain is intact and ends after ten sectors, so this is a
    // short stream and not a damaged one: it has bytes, and 10 * 512 = 5120 of them, including 120
    // of padding.
    editor.Set(u"Big", kSize, 0xFFFFFFFFu);
    RefPtr<CompoundFile> file = ReadWhole(editor.b());
    ASSERT_TRUE(file);
    CompoundFileStream* big = StreamAt(*file, u"\\Big");
    EXPECT_TRUE(big->IsShort());
    EXPECT_EQ(big->GetDataLength(), 5120u);
    EXPECT_EQ(big->GetDeclaredLength(), 0xFFFFFFFFu);
    EXPECT_FALSE(StreamAt(*file, u"\\Small")->IsShort());

    RefPtr<CompoundFile> opened
        = CompoundFileHelper::OpenCompoundFileFromStream(CountingInputStream::Create(editor.b()));
    ASSERT_TRUE(opened);
    CompoundFileStream* lazy = StreamAt(*opened, u"\\Big");
    EXPECT_TRUE(lazy->IsShort());
    // The usable length is known before loading, so a caller can size a buffer by it instead of by
    // the declared 4 GiB.
    EXPECT_EQ(lazy->GetReadableLength(), 5120u);
    ASSERT_TRUE(CompoundFileHelper::LoadCompoundFileStream(*opened, *lazy));
    EXPECT_TRUE(lazy->IsShort());
    EXPECT_EQ(lazy->GetDataLength(), 5120u);

    // New bytes make it a plain stream again.
    big->SetData(Data::Create(Base().big));
    EXPECT_FALSE(big->IsShort());
    EXPECT_TRUE(CompoundFileHelper::WriteCompoundFileToData(*file));
}
