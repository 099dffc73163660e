/*
 * Builds compound files in memory, checks their raw header, FAT and directory values, and reads
 * several back through CompoundFileHelper to compare the stream contents. Input comes from
 * Pattern; WriteSingle and WriteFile turn it into file bytes, which RawFile exposes by sector and
 * directory entry. The layout tests expect fixed sector numbers, so a change in the order in which
 * the writer places its sectors shows up there. The CompoundFileTreeOrder tests exercise name
 * order and tree building without writing a file. The last test switches a process-wide writer
 * setting off and on again, because the mini stream tests depend on it.
 */
#include "CompoundFileTestSupport.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileTreeOrder.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace kelmo;
using namespace kelmo::cfbtest;

namespace {

// Since 512 * 7 is a multiple of 256, i * 7 alone would give the same bytes in each 512-byte
// sector. Adding i >> 9, the sector index, makes neighbouring sectors differ: with seed 3, sector
// 0 starts with 3 and sector 1 with 4. Swapped or repeated neighbours therefore fail the content
// comparisons.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
    return bytes;
}

// A null result becomes an empty vector, so a failed write is not dereferenced here.
std::vector<uint8_t> WrittenBytes(const Data* data)
{
    return data ? std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length()) : std::vector<uint8_t>();
}

std::vector<uint8_t> WriteSingle(int32_t kind, const std::vector<uint8_t>& bytes, const char16_t* name)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(10240);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so need
    // a function returning void. After a failure the function carries on with whatever out holds.
    EXPECT_TRUE(CompoundFileHelper::WriteDataToCompoundFileStream(
        out, kind, bytes.data(), static_cast<uint32_t>(bytes.size()), String::Create(name).get()));
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    // The bytes are copied because the pointer comes from out, whose reference ends with this
    // function.
    return std::vector<uint8_t>(written, written + count);
}

std::vector<uint8_t> WriteFile(CompoundFile& file)
{
    RefPtr<Data> data = CompoundFileHelper::WriteCompoundFileToData(file);
    EXPECT_TRUE(data);
    return WrittenBytes(data.get());
}

// Root class id expected for kind 0 and for kKindNewWorkbook, in the byte order in which the
// directory entry holds it.
const std::vector<uint8_t> kWordClsid
    = { 0x06, 0x09, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
const std::vector<uint8_t> kPresentationClsid
    = { 0x10, 0x8D, 0x81, 0x64, 0x9B, 0x4F, 0xCF, 0x11, 0x86, 0xEA, 0x00, 0xAA, 0x00, 0xB9, 0x29, 0xE8 };

} // namespace

// 10000 bytes fill 19 sectors (9728 bytes) and 272 bytes of a twentieth, so the data takes sectors
// 0 to 19. The FAT follows as sector 20 and the directory as sector 21, which makes 22 sectors
// after the 512-byte header.
TEST(CompoundFileWriter, WorkbookOf10000BytesHasTheExactLayout)
{
    std::vector<uint8_t> workbook = Pattern(10000, 3);
    RawFile file(WriteSingle(CompoundFile::kKindNewWorkbook, workbook, u"Workbook"));
    ASSERT_EQ(file.Bytes().size(), 512u + 22 * 512);

    EXPECT_EQ(file.Header(kCsectFat), 1u);
    EXPECT_EQ(file.SectFat(0), 20u) << "one FAT sector, sector 20";
    // The header has 109 slots for FAT sector numbers. Unused ones must hold the free marker, as 0
    // would name a real sector.
    for (uint32_t i = 1; i < 109; ++i)
        EXPECT_EQ(file.SectFat(i), kFree);
    EXPECT_EQ(file.Header(kSectDirStart), 21u);
    // 10000 is above the 4096 cutoff, so there is no mini stream: no MiniFAT here, and a root
    // entry with size 0 and no start sector below.
    EXPECT_EQ(file.Header(kSectMiniFatStart), kEnd);
    EXPECT_EQ(file.Header(kCsectMiniFat), 0u);
    EXPECT_EQ(file.Header(kMiniCutoff), 4096u);
    EXPECT_EQ(file.Header(kSectDifStart), kEnd);
    EXPECT_EQ(file.Header(kCsectDif), 0u);
    EXPECT_EQ(U16(file.Bytes(), 26), 3) << "major version";
    EXPECT_EQ(U16(file.Bytes(), 30), 9) << "sector shift";

    // Each FAT entry holds the number of the next sector in its chain, so a contiguous stream
    // reads 1, 2, 3 and so on up to the end marker in entry 19. The FAT sector is marked with its
    // own value, not chained.
    for (uint32_t s = 0; s < 19; ++s)
        EXPECT_EQ(file.Fat(s), s + 1);
    EXPECT_EQ(file.Fat(19), kEnd);
    EXPECT_EQ(file.Fat(20), kFatSect);
    EXPECT_EQ(file.Fat(21), kEnd);
    // One FAT sector holds 512 / 4 = 128 entries. The 106 past the end of the file must be free.
    for (uint32_t s = 22; s < 128; ++s)
        EXPECT_EQ(file.Fat(s), kFree);

    EXPECT_TRUE(std::equal(workbook.begin(), workbook.end(), file.Bytes().begin() + 512));
    // The last data sector is filled up with zeros: 20 * 512 - 10000 = 240 bytes.
    EXPECT_TRUE(std::all_of(
        file.Bytes().begin() + 512 + 10000, file.Bytes().begin() + 512 + 20 * 512, [](uint8_t b) { return b == 0; }));

    std::vector<RawEntry> dir = file.Directory();
    // A directory sector holds four entries of 128 bytes, so four come back although only the root
    // and the stream are in use.
    ASSERT_EQ(dir.size(), 4u);
    EXPECT_EQ(dir[0].name, u"Root Entry");
    // The name length counts bytes and includes the terminator: (10 + 1) * 2 = 22.
    EXPECT_EQ(dir[0].cb, 22);
    EXPECT_EQ(dir[0].type, 5);
    EXPECT_EQ(dir[0].child, 1u);
    EXPECT_EQ(dir[0].size, 0u);
    EXPECT_EQ(dir[0].start, kEnd);
    EXPECT_EQ(dir[0].colour, 1) << "black for every kind but 16";
    EXPECT_EQ(dir[0].clsid, kWordClsid);
    EXPECT_EQ(dir[1].name, u"Workbook");
    EXPECT_EQ(dir[1].type, 2);
    EXPECT_EQ(dir[1].start, 0u);
    EXPECT_EQ(dir[1].size, 10000u);
    EXPECT_EQ(dir[1].left, kNoStream);
    EXPECT_EQ(dir[1].right, kNoStream);
    // Unused entries still need the no-stream marker in their links, since 0 is a valid entry
    // number, that of the root.
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(dir[i].type, 0);
        EXPECT_EQ(dir[i].left, kNoStream);
        EXPECT_EQ(dir[i].child, kNoStream);
    }

    RefPtr<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(file.Bytes()).get());
    ASSERT_TRUE(back);
    uint32_t length = 0;
    const uint8_t* bytes = back->GetStreamData(KSTR("\\Workbook"), &length);
    ASSERT_EQ(length, 10000u);
    EXPECT_TRUE(std::equal(workbook.begin(), workbook.end(), bytes));
}

// 100 bytes lie below the 4096 cutoff, so the stream goes into 64-byte mini sectors: two of them,
// 128 bytes, which in turn occupy one normal sector. MiniFAT, FAT and directory add one sector
// each, giving four.
TEST(CompoundFileWriter, HundredByteStreamGoesToTheMiniStream)
{
    std::vector<uint8_t> small = Pattern(100, 9);
    RawFile file(WriteSingle(0, small, u"Small"));
    ASSERT_EQ(file.Bytes().size(), 512u + 4 * 512);

    // Sector 0: the mini stream (two mini sectors, 128 bytes, then padding).
    EXPECT_TRUE(std::equal(small.begin(), small.end(), file.Bytes().begin() + 512));
    EXPECT_TRUE(std::all_of(file.Bytes().begin() + 612, file.Bytes().begin() + 1024, [](uint8_t b) { return b == 0; }));
    // Sector 1: the MiniFAT.
    EXPECT_EQ(file.Header(kSectMiniFatStart), 1u);
    EXPECT_EQ(file.Header(kCsectMiniFat), 1u);
    // The MiniFAT chains mini sectors as the FAT chains sectors: mini sector 0 leads to 1, and 1
    // ends the chain.
    EXPECT_EQ(U32(file.Bytes(), SectorAt(1)), 1u);
    EXPECT_EQ(U32(file.Bytes(), SectorAt(1) + 4), kEnd);
    for (int i = 2; i < 128; ++i)
        EXPECT_EQ(U32(file.Bytes(), SectorAt(1) + 4 * i), kFree);
    // Sector 2: the FAT; sector 3: the directory.
    EXPECT_EQ(file.SectFat(0), 2u);
    EXPECT_EQ(file.Header(kSectDirStart), 3u);
    EXPECT_EQ(file.Fat(0), kEnd);
    EXPECT_EQ(file.Fat(1), kEnd);
    EXPECT_EQ(file.Fat(2), kFatSect);
    EXPECT_EQ(file.Fat(3), kEnd);
    EXPECT_EQ(file.Fat(4), kFree);

    std::vector<RawEntry> dir = file.Directory();
    // The root entry describes the mini stream as a whole, so its start is a normal sector and its
    // size counts full mini sectors (2 * 64). The stream's own start is a mini sector number and
    // its size is exact.
    EXPECT_EQ(dir[0].start, 0u);
    EXPECT_EQ(dir[0].size, 128u);
    EXPECT_EQ(dir[1].start, 0u);
    EXPECT_EQ(dir[1].size, 100u);
}

// The cutoff is exclusive: 4095 bytes go to the mini stream, 4096 to normal sectors. 4095 bytes
// round up to 64 mini sectors, or 4096 bytes, so both streams end up taking 8 sectors.
TEST(CompoundFileWriter, EmptyStreamsTakeNoSpaceAndSizesAroundTheCutoff)
{
    std::vector<uint8_t> four095 = Pattern(4095, 1);
    std::vector<uint8_t> four096 = Pattern(4096, 2);
    Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
    file->CreateCompoundFileStream(KSTR("Empty"));
    file->CreateCompoundFileStream(KSTR("Mini"))->SetData(four095.data(), 4095, false);
    file->CreateCompoundFileStream(KSTR("Normal"))->SetData(four096.data(), 4096, false);
    RawFile raw(WriteFile(file));

    std::vector<RawEntry> dir = raw.Directory();
    ASSERT_GE(dir.size(), 4u);
    EXPECT_EQ(dir[1].name, u"Empty");
    EXPECT_EQ(dir[1].start, kEnd);
    EXPECT_EQ(dir[1].size, 0u);
    EXPECT_EQ(dir[2].start, 0u) << "first mini sector";
    EXPECT_EQ(dir[3].start, 0u) << "first normal sector";
    // 8 normal sectors, 8 mini-stream sectors, 1 MiniFAT, 1 FAT, 1 directory.
    EXPECT_EQ(raw.Header(kSectMiniFatStart), 16u);
    EXPECT_EQ(raw.SectFat(0), 17u);
    EXPECT_EQ(raw.Header(kSectDirStart), 18u);
    // The mini stream follows the normal stream's sectors 0 to 7, although the mini stream's
    // contents were added to the file first.
    EXPECT_EQ(dir[0].start, 8u);
    EXPECT_EQ(dir[0].size, 4096u);
    EXPECT_EQ(raw.Bytes().size(), 512u + 19 * 512);

    RefPtr<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(raw.Bytes()).get());
    ASSERT_TRUE(back);
    // Starts at 1 so that the 0 expected below can only come from the call.
    uint32_t length = 1;
    back->GetStreamData(KSTR("\\Empty"), &length);
    EXPECT_EQ(length, 0u);
    const uint8_t* mini = back->GetStreamData(KSTR("\\Mini"), &length);
    ASSERT_EQ(length, 4095u);
    EXPECT_TRUE(std::equal(four095.begin(), four095.end(), mini));
    const uint8_t* normal = back->GetStreamData(KSTR("\\Normal"), &length);
    ASSERT_EQ(length, 4096u);
    EXPECT_TRUE(std::equal(four096.begin(), four096.end(), normal));
}

TEST(CompoundFileWriter, KindSelectsRootClassAndColour)
{
    std::vector<uint8_t> bytes = Pattern(10, 0);
    std::vector<RawEntry> presentation
        = RawFile(WriteSingle(CompoundFile::kKindPresentation, bytes, u"PowerPoint Document")).Directory();
    EXPECT_EQ(presentation[0].colour, 0) << "red root for kind 16";
    EXPECT_EQ(presentation[0].clsid, kPresentationClsid);
    std::vector<RawEntry> word = RawFile(WriteSingle(0, bytes, u"WordDocument")).Directory();
    EXPECT_EQ(word[0].colour, 1);
    EXPECT_EQ(word[0].clsid, kWordClsid);

    // An explicit root colour wins over the default.
    Ref<CompoundFileStream> stream = CompoundFileStream::Create(bytes.data(), 10, KSTR("S"));
    Ref<MutableArray> objects = MutableArray::Create();
    objects->Add(stream.get());
    // The kind alone would give a red root (0), so the 1 found in the file can only come from the
    // third argument. The other calls in these tests pass -1 there.
    RefPtr<Data> data = CompoundFileHelper::WriteCompoundFileToDataEx(
        CompoundFile::kKindPresentation, nullptr, 1, stream.get(), objects);
    ASSERT_TRUE(data);
    EXPECT_EQ(RawFile(WrittenBytes(data.get())).Directory()[0].colour, 1);
}

// The FAT has to cover every sector, its own included: 13900 data + 1 DIFAT + 110 FAT + 1
// directory = 14012 entries. 109 FAT sectors would cover only 109 * 128 = 13952, and 110 cover
// 14080.
TEST(CompoundFileWriter, ManyFatSectorsGetDifatSectors)
{
    // 13,900 data sectors need 110 FAT sectors: one more than the header
    // holds, so one DIFAT sector follows the data.
    std::vector<uint8_t> big = Pattern(13900u * 512, 5);
    RawFile file(WriteSingle(0, big, u"Big"));
    // Data sectors are numbered from 0, so N is also the number of the first sector after the
    // data, the DIFAT sector. FAT sectors run from N + 1 to N + 110 and the directory is N + 111.
    const uint32_t N = 13900;
    EXPECT_EQ(file.Header(kCsectFat), 110u);
    EXPECT_EQ(file.Header(kCsectDif), 1u);
    EXPECT_EQ(file.Header(kSectDifStart), N);
    for (uint32_t i = 0; i < 109; ++i)
        ASSERT_EQ(file.SectFat(i), N + 1 + i);
    EXPECT_EQ(U32(file.Bytes(), SectorAt(N)), N + 1 + 109) << "the 110th FAT sector";
    // A DIFAT sector has 127 slots for FAT sector numbers; only the first is needed here. Its last
    // four bytes, at offset 508, link to the next DIFAT sector, and the end marker there says that
    // none follows.
    EXPECT_EQ(U32(file.Bytes(), SectorAt(N) + 4), kFree);
    EXPECT_EQ(U32(file.Bytes(), SectorAt(N) + 508), kEnd);
    EXPECT_EQ(file.Fat(N), kDifSect);
    for (uint32_t i = 0; i < 110; ++i)
        ASSERT_EQ(file.Fat(N + 1 + i), kFatSect);
    EXPECT_EQ(file.Header(kSectDirStart), N + 111);
    EXPECT_EQ(file.Fat(N + 111), kEnd);
    EXPECT_EQ(file.Bytes().size(), 512u + (N + 112) * 512);

    RefPtr<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(file.Bytes()).get());
    ASSERT_TRUE(back);
    uint32_t length = 0;
    const uint8_t* bytes = back->GetStreamData(KSTR("\\Big"), &length);
    ASSERT_EQ(length, big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes));
}

// Tries each size from 0 to 300, so that empty, full and partly filled bottom levels all occur.
// BuildBalancedTree works on positions alone, which is why the test must supply names whose order
// matches the positions before CheckTree can judge the result.
TEST(CompoundFileTreeOrder, BalancedTreesAreValidRedBlackTrees)
{
    for (uint32_t count = 0; count <= 300; ++count) {
        SCOPED_TRACE(count);
        CompoundFileTreeOrder::BalancedTree tree = CompoundFileTreeOrder::BuildBalancedTree(count);
        // Names that sort as their numbers: equal length, increasing.
        std::vector<RawEntry> entries(count);
        for (uint32_t i = 0; i < count; ++i) {
            char name[16];
            // Four digits are enough for 300, and the padding matters: names sort by length first,
            // so equal lengths leave the digits to decide.
            std::snprintf(name, sizeof(name), "%04u", i);
            entries[i].name = std::u16string(name, name + 4);
            // The tree and the directory each have their own marker for a missing link, so it is
            // translated instead of copied.
            entries[i].left = tree.left[i] == CompoundFileTreeOrder::kNone ? kNoStream : tree.left[i];
            entries[i].right = tree.right[i] == CompoundFileTreeOrder::kNone ? kNoStream : tree.right[i];
            entries[i].colour = tree.black[i] ? 1 : 0;
        }
        std::vector<uint32_t> members;
        std::string why;
        uint32_t top = tree.top == CompoundFileTreeOrder::kNone ? kNoStream : tree.top;
        ASSERT_TRUE(CheckTree(entries, top, members, why)) << why;
        // A tree can be valid and still have lost nodes, so the member count is checked as well.
        ASSERT_EQ(members.size(), count);
    }
}

// Length decides first, so "Zz" comes before "aaa". Case is folded before units are compared:
// unfolded, 'a' (0x61) would put "abc" after "ABD". In the last pair, 26 letters and 5 digits make
// 31 units, so X and Y are the 32nd and do not count.
TEST(CompoundFileTreeOrder, NamesSortByLengthThenUpperCase)
{
    using CompoundFileTreeOrder::Compare;
    EXPECT_LT(Compare(u"Zz", u"aaa"), 0);
    EXPECT_EQ(Compare(u"workbook", u"WORKBOOK"), 0);
    EXPECT_LT(Compare(u"abc", u"ABD"), 0);
    EXPECT_GT(Compare(u"\u00e9", u"\u00c8"), 0) << "upper-cased: \u00c9 after \u00c8";
    // The cast gives the null pointer the String type, which selects the overload for strings. A
    // null name compares equal to an empty one.
    EXPECT_EQ(Compare(static_cast<const String*>(nullptr), KSTR("")), 0);
    // Only the stored 31 units take part.
    EXPECT_EQ(Compare(u"abcdefghijklmnopqrstuvwxyz01234X", u"abcdefghijklmnopqrstuvwxyz01234Y"), 0);
}

TEST(CompoundFileWriter, DirectoryTreesAreOrderedAndBalanced)
{
    // Streams and storages made in no particular order, some inside storages
    // through their parent only: every tree must come out ordered, valid and
    // complete, so a reader searching by name finds each object.
    Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
    std::vector<uint8_t> payload = Pattern(300, 4);
    const char* names[] = { "Workbook", "\x05SummaryInformation", "zeta", "Alpha", "CompObj", "b", "ObjectPool", "Ctls",
        "a1", "A2", "\x01Ole", "WordDocument", "1Table", "Data", "Pictures", "Current User" };
    for (const char* name : names)
        file->CreateCompoundFileStream(String::CreateFromLatin1(name).get())->SetData(payload.data(), 100, false);
    CompoundFileStorage* pool = file->CreateCompoundFileStorage(KSTR("Pool"));
    CompoundFileStorage* inner = file->CreateCompoundFileStorage(KSTR("_1234"));
    inner->SetParent(pool);
    // Names run from _1000 down to _727, so they arrive in falling order, and _1000 still sorts
    // after _993 because it is longer. Even i goes to the inner storage and odd i to Pool, and the
    // size 5 + i tells the streams apart: _1000 has 5 bytes, _993 has 6, _986 has 7.
    for (int i = 0; i < 40; ++i) {
        std::string name = "_" + std::to_string(1000 - 7 * i);
        CompoundFileStream* stream = file->CreateCompoundFileStream(String::CreateFromLatin1(name).get());
        stream->SetData(payload.data(), 5 + i, false);
        stream->SetParent(i % 2 ? pool : inner);
    }
    RawFile raw(WriteFile(file));
    std::vector<RawEntry> dir = raw.Directory();

    // Each storage's child field is the top of a separate tree. The walk starts at the root, entry
    // 0, checks one tree at a time and queues the storages (type 1) found in it, so nested
    // storages are reached too.
    size_t reached = 0;
    std::vector<uint32_t> storages { 0 };
    while (!storages.empty()) {
        uint32_t storage = storages.back();
        storages.pop_back();
        std::vector<uint32_t> members;
        std::string why;
        ASSERT_TRUE(CheckTree(dir, dir[storage].child, members, why)) << why << " under " << storage;
        reached += members.size();
        for (uint32_t member : members)
            if (dir[member].type == 1)
                storages.push_back(member);
    }
    // The root tree holds 16 streams and Pool, Pool holds 20 streams and the inner storage, and
    // that one holds 20 streams: 17 + 21 + 20 = 58, the root entry not counted.
    EXPECT_EQ(reached, 16u + 2 + 40);

    RefPtr<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(raw.Bytes()).get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetObjectCount(), 58u);
    uint32_t length = 0;
    ASSERT_TRUE(back->GetStreamData(KSTR("\\Pool\\_1234\\_1000"), &length));
    EXPECT_EQ(length, 5u);
    ASSERT_TRUE(back->GetStreamData(KSTR("\\Pool\\_993"), &length));
    EXPECT_EQ(length, 6u);
    // The single-stream read searches the trees, too.
    uint32_t single = 0;
    // The path says POOL while the storage is named Pool, so the search has to ignore case.
    RefPtr<Data> found = CompoundFileHelper::ReadStreamFromCompoundStream(
        *MemoryInputStream::Create(raw.Bytes().data(), static_cast<uint32_t>(raw.Bytes().size())),
        KSTR("\\POOL\\_1234\\_986"), &single);
    ASSERT_TRUE(found);
    EXPECT_EQ(single, 7u);
}

TEST(CompoundFileWriter, CarriedTreesAreKeptWhenOrderedAndRebuiltOtherwise)
{
    std::vector<uint8_t> payload = Pattern(10, 1);
    // Writes three streams, linked by hand in the order given, and returns the directory. An
    // object's entry number is its list position plus one, because entry 0 is the root. The stream
    // named B is created red and the others black.
    auto make = [&](const char16_t* a, const char16_t* b, const char16_t* c) {
        Ref<MutableArray> objects = MutableArray::Create();
        for (const char16_t* name : { a, b, c }) {
            Ref<CompoundFileStream> stream
                = CompoundFileStream::Create(payload.data(), 10, String::Create(name).get(), name[0] != u'B');
            objects->Add(stream.get());
        }
        // A right-leaning chain in list order, as a simple writer links it.
        auto* first = objects->At<CompoundFileObject>(0);
        auto* second = objects->At<CompoundFileObject>(1);
        first->m_pRightSibling_ = second;
        second->m_pRightSibling_ = objects->At<CompoundFileObject>(2);
        RefPtr<Data> data = CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, first, objects);
        EXPECT_TRUE(data);
        return RawFile(WrittenBytes(data.get())).Directory();
    };

    // Ordered chain: links and colours as carried (A black, B red, C black).
    std::vector<RawEntry> kept = make(u"A", u"B", u"C");
    // The chain leans fully to the right and is not balanced, yet it is kept, because A, B, C is
    // already in name order.
    EXPECT_EQ(kept[0].child, 1u);
    EXPECT_EQ(kept[1].right, 2u);
    EXPECT_EQ(kept[2].right, 3u);
    EXPECT_EQ(kept[1].left, kNoStream);
    EXPECT_EQ(kept[2].colour, 0);
    EXPECT_EQ(kept[3].colour, 1);

    // Unordered chain: rebuilt as an ordered, balanced tree.
    std::vector<RawEntry> rebuilt = make(u"C", u"B", u"A");
    std::vector<uint32_t> members;
    std::string why;
    ASSERT_TRUE(CheckTree(rebuilt, rebuilt[0].child, members, why)) << why;
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(rebuilt[members[0]].name, u"A");
    EXPECT_EQ(rebuilt[0].child, 2u) << "B, entry 2, on top";
}

// Gives a storage a class id, flags and times, then writes, reads and writes again. Comparing the
// two files byte for byte also covers fields without a check of their own, such as the creation
// time.
TEST(CompoundFileWriter, RewriteKeepsClassIdsFlagsAndTimes)
{
    std::vector<uint8_t> payload = Pattern(5000, 2);
    Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
    CompoundFileStorage* storage = file->CreateCompoundFileStorage(KSTR("MBD0001"));
    const uint8_t data4[8] = { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    storage->m_pCLSID.Setup(0x00020820, 0, 0, data4);
    storage->m_dwUserFlags = 0x5;
    storage->m_pTimeCreated = { 0x1234, 0x01D0 };
    storage->m_pTimeModified = { 0x5678, 0x01D1 };
    CompoundFileStream* stream = file->CreateCompoundFileStream(KSTR("Workbook"));
    stream->SetData(payload.data(), static_cast<uint32_t>(payload.size()), false);
    stream->SetParent(storage);
    file->m_kind = CompoundFile::kKindPresentation;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(10240);
    ASSERT_TRUE(CompoundFileHelper::WriteCompoundFileToStream(out, file));
    uint32_t count = 0;
    const uint8_t* first = out->GetBytes(&count);
    std::vector<uint8_t> firstBytes(first, first + count);
    // Written to data, the new file keeps its kind too.
    RefPtr<Data> asData = CompoundFileHelper::WriteCompoundFileToData(file);
    ASSERT_TRUE(asData);
    EXPECT_EQ(std::vector<uint8_t>(asData->Bytes(), asData->Bytes() + asData->Length()), firstBytes);

    RefPtr<CompoundFile> read = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(firstBytes).get());
    ASSERT_TRUE(read);
    // The cast is unchecked and relies on the path naming a storage. A null result stays null
    // through it, so the assertion below still catches a missing object.
    auto* readStorage = static_cast<CompoundFileStorage*>(read->FindCompoundFileObject(KSTR("\\MBD0001")));
    ASSERT_TRUE(readStorage);
    EXPECT_TRUE(readStorage->m_pCLSID.Match(storage->m_pCLSID));
    EXPECT_EQ(readStorage->m_dwUserFlags, 5u);
    EXPECT_EQ(readStorage->m_pTimeModified.m_dwHighDateTime, 0x01D1u);

    // Written back with kind 0: byte for byte the same file, root class id
    // (the presentation's) and colour (red) included.
    std::vector<uint8_t> rewritten = WriteFile(*read);
    // For a new file, kind 0 gives the other class id and a black root, so equality here shows
    // that both values were carried over from the file that was read.
    EXPECT_EQ(rewritten, firstBytes);
    std::vector<RawEntry> dir = RawFile(rewritten).Directory();
    EXPECT_EQ(dir[0].clsid, kPresentationClsid);
    EXPECT_EQ(dir[0].colour, 0);
    EXPECT_EQ(dir[1].flags, 5u);
}

TEST(CompoundFileWriter, RefusesWhatItCannotWrite)
{
    std::vector<uint8_t> payload = Pattern(10, 1);
    Ref<CompoundFileStream> stream = CompoundFileStream::Create(payload.data(), 10, KSTR("S"));
    // Each case fills a fresh list with something the writer must answer with a null result; what
    // names the case in a failure message.
    struct Case {
        const char* what;
        std::function<void(MutableArray&)> fill;
    };
    const Case cases[] = {
        { "an object listed twice",
            [&](MutableArray& list) {
                list.Add(stream.get());
                list.Add(stream.get());
            } },
        { "an element that is not a compound-file object", [&](MutableArray& list) { list.Add(KSTR("text")); } },
        { "a length without bytes",
            [&](MutableArray& list) { list.Add(CompoundFileStream::Create(nullptr, 50, KSTR("Hollow")).get()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableArray> list = MutableArray::Create();
        c.fill(list);
        // EXPECT lets the remaining cases run after one fails.
        EXPECT_FALSE(CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, nullptr, list));
    }
    // No objects at all: a file with only the root entry.
    Ref<MutableArray> none = MutableArray::Create();
    RefPtr<Data> empty = CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, nullptr, none);
    ASSERT_TRUE(empty);
    std::vector<RawEntry> dir = RawFile(WrittenBytes(empty.get())).Directory();
    EXPECT_EQ(dir[0].child, kNoStream);
    EXPECT_TRUE(CompoundFileHelper::ReadCompoundFileFromData(empty.get()));
}

TEST(CompoundFileWriter, WithoutTheMiniStreamEverythingGoesToSectors)
{
    // The setting is shared by the whole process. It must be on at the start, and it is restored
    // right after the write, before any assertion that could leave the test early and let the off
    // state leak into other tests.
    ASSERT_TRUE(CompoundFileHelper::get_bOutputMiniFat());
    CompoundFileHelper::set_bOutputMiniFat(false);
    std::vector<uint8_t> small = Pattern(100, 9);
    RawFile file(WriteSingle(0, small, u"Small"));
    CompoundFileHelper::set_bOutputMiniFat(true);

    // No size is below a cutoff of 0, so a reader that follows the header looks for the 100 bytes
    // in normal sectors. With 4096 here it would look in a mini stream that does not exist.
    EXPECT_EQ(file.Header(kMiniCutoff), 0u);
    EXPECT_EQ(file.Header(kCsectMiniFat), 0u);
    EXPECT_EQ(file.Header(kSectMiniFatStart), kEnd);
    std::vector<RawEntry> dir = file.Directory();
    EXPECT_EQ(dir[0].size, 0u);
    EXPECT_EQ(dir[1].start, 0u);
    EXPECT_EQ(file.Fat(0), kEnd);
    RefPtr<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(file.Bytes()).get());
    ASSERT_TRUE(back);
    uint32_t length = 0;
    const uint8_t* bytes = back->GetStreamData(KSTR("\\Small"), &length);
    ASSERT_EQ(length, 100u);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), bytes));
}
