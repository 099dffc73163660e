#include "CompoundFileTestSupport.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/DirectoryEntry.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kelmo;
using namespace kelmo::cfbtest;

namespace {

std::vector<uint8_t> Written(MemoryOutputStream& out)
{
    uint32_t count = 0;
    const uint8_t* bytes = out.GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

CStructuredStorageHeader SampleHeader()
{
    CStructuredStorageHeader header;
    std::memcpy(header._abSig, CompoundFileFormat::kSignature, 8);
    const uint8_t data4[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    header.m_pCLSID.Setup(0x01020304, 0x0506, 0x0708, data4);
    header._uMinorVersion = 0x3E;
    header._uDllVersion = 3;
    header._uByteOrder = 0xFFFE;
    header._uSectorShift = 9;
    header._uMiniSectorShift = 6;
    header._csectFat = 0x11;
    header._sectDirStart = 0x22;
    header._ulMiniSectorCutoff = 4096;
    header._sectMiniFatStart = 0x33;
    header._csectMiniFat = 0x44;
    header._sectDifStart = 0x55;
    header._csectDif = 0x66;
    for (uint32_t i = 0; i < 109; ++i)
        header._sectFat[i] = 1000 + i;
    return header;
}

} // namespace

TEST(CompoundFileRecords, HeaderIs512BytesInTableOrder)
{
    static_assert(CStructuredStorageHeader::kSize == 512);
    CStructuredStorageHeader header = SampleHeader();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(512);
    ASSERT_TRUE(CompoundFileHelper::WriteCompoundFileHeader(out, header));
    std::vector<uint8_t> bytes = Written(out);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), CompoundFileFormat::kSignature, 8));
    EXPECT_EQ(U32(bytes, 8), 0x01020304u);
    EXPECT_EQ(U16(bytes, 24), 0x3E);
    EXPECT_EQ(U16(bytes, 26), 3);
    EXPECT_EQ(U16(bytes, 28), 0xFFFE);
    EXPECT_EQ(U16(bytes, 30), 9);
    EXPECT_EQ(U16(bytes, 32), 6);
    EXPECT_EQ(U32(bytes, kCsectFat), 0x11u);
    EXPECT_EQ(U32(bytes, kSectDirStart), 0x22u);
    EXPECT_EQ(U32(bytes, kMiniCutoff), 4096u);
    EXPECT_EQ(U32(bytes, kSectMiniFatStart), 0x33u);
    EXPECT_EQ(U32(bytes, kCsectMiniFat), 0x44u);
    EXPECT_EQ(U32(bytes, kSectDifStart), 0x55u);
    EXPECT_EQ(U32(bytes, kCsectDif), 0x66u);
    EXPECT_EQ(U32(bytes, kSectFat), 1000u);
    EXPECT_EQ(U32(bytes, 508), 1108u);

    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), 512);
    CStructuredStorageHeader back;
    ASSERT_TRUE(CompoundFileHelper::ReadCompoundFileHeader(in, back));
    EXPECT_TRUE(back.m_pCLSID.Match(header.m_pCLSID));
    EXPECT_EQ(back._csectDif, 0x66u);
    EXPECT_EQ(back._sectFat[108], 1108u);
    EXPECT_EQ(in->GetOffset(), 512u);
}

TEST(CompoundFileRecords, HeaderSignaturesAndTruncation)
{
    CStructuredStorageHeader header = SampleHeader();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(512);
    ASSERT_TRUE(CompoundFileHelper::WriteCompoundFileHeader(out, header));
    std::vector<uint8_t> bytes = Written(out);

    int32_t flag = -1;
    EXPECT_TRUE(CompoundFileHelper::CheckSignature(header, &flag));
    EXPECT_EQ(flag, 0);

    // The old signature reads like the standard one.
    std::vector<uint8_t> old = bytes;
    std::memcpy(old.data(), CompoundFileFormat::kOldSignature, 8);
    Ref<MemoryInputStream> oldIn = MemoryInputStream::Create(old.data(), 512);
    CStructuredStorageHeader oldHeader;
    ASSERT_TRUE(CompoundFileHelper::ReadCompoundFileHeader(oldIn, oldHeader));
    EXPECT_TRUE(CompoundFileHelper::CheckSignature(oldHeader, &flag));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(oldHeader._sectDirStart, 0x22u);
    EXPECT_TRUE(CompoundFileHelper::HasCompoundFileSignature(old));

    std::vector<uint8_t> unknown = bytes;
    unknown[7] ^= 1;
    Ref<MemoryInputStream> unknownIn = MemoryInputStream::Create(unknown.data(), 512);
    CStructuredStorageHeader refused;
    EXPECT_FALSE(CompoundFileHelper::ReadCompoundFileHeader(unknownIn, refused));
    EXPECT_FALSE(CompoundFileHelper::HasCompoundFileSignature(unknown));

    // Every prefix shorter than 512 bytes is refused.
    for (size_t length = 0; length < 512; ++length) {
        std::unique_ptr<uint8_t[]> heap(new uint8_t[length ? length : 1]);
        std::memcpy(heap.get(), bytes.data(), length);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(heap.get(), static_cast<uint32_t>(length));
        CStructuredStorageHeader partial;
        EXPECT_FALSE(CompoundFileHelper::ReadCompoundFileHeader(in, partial)) << length;
    }
}

TEST(CompoundFileRecords, DirectoryEntryIs128BytesAndFreshIsAnEmptySlot)
{
    static_assert(CStructuredStorageDirectoryEntry::kSize == 128);
    CStructuredStorageDirectoryEntry fresh;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(128);
    ASSERT_TRUE(CompoundFileHelper::WriteDirectoryEntry(out, fresh));
    std::vector<uint8_t> bytes = Written(out);
    ASSERT_EQ(bytes.size(), 128u);
    for (size_t i = 0; i < 128; ++i) {
        bool link = i >= 68 && i < 80;
        EXPECT_EQ(bytes[i], link ? 0xFF : 0x00) << "byte " << i;
    }

    Ref<DirectoryEntry> entry = DirectoryEntry::Create(7);
    entry->SetName(KSTR("WordDocument"));
    CStructuredStorageDirectoryEntry& record = entry->m_pEntry;
    record._mse = CompoundFileFormat::STGTY_STREAM;
    record._bflags = 1;
    record._sidLeftSib = 1;
    record._sidRightSib = 2;
    record._sidChild = 3;
    const uint8_t data4[8] = { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    record.m_pCLSID.Setup(0x00020906, 0, 0, data4);
    record._dwUserFlags = 0xA5A5;
    record.m_pTimeCreated = { 0x11111111, 0x22222222 };
    record.m_pTimeModified = { 0x33333333, 0x44444444 };
    record._sectStart = 0x55;
    record._ulSize = 0x66;
    record._dptPropType = 0x77;

    Ref<MemoryOutputStream> entryOut = MemoryOutputStream::Create(128);
    ASSERT_TRUE(CompoundFileHelper::WriteDirectoryEntry(entryOut, record));
    std::vector<uint8_t> form = Written(entryOut);
    ASSERT_EQ(form.size(), 128u);
    EXPECT_EQ(U16(form, 0), u'W');
    EXPECT_EQ(U16(form, 64), 26);
    EXPECT_EQ(form[66], 2);
    EXPECT_EQ(form[67], 1);
    EXPECT_EQ(U32(form, 68), 1u);
    EXPECT_EQ(U32(form, 76), 3u);
    EXPECT_EQ(U32(form, 80), 0x00020906u);
    EXPECT_EQ(U32(form, 96), 0xA5A5u);
    EXPECT_EQ(U32(form, 100), 0x11111111u);
    EXPECT_EQ(U32(form, 112), 0x44444444u);
    EXPECT_EQ(U32(form, 116), 0x55u);
    EXPECT_EQ(U32(form, 120), 0x66u);
    EXPECT_EQ(U16(form, 124), 0x77);
    EXPECT_EQ(U16(form, 126), 0);

    // Padding bytes are ignored on reading.
    form[126] = 0xAB;
    Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), 128);
    CStructuredStorageDirectoryEntry back;
    ASSERT_TRUE(CompoundFileHelper::ReadDirectoryEntry(in, back));
    EXPECT_EQ(back._cb, 26);
    EXPECT_EQ(back._sidRightSib, 2u);
    EXPECT_EQ(back.m_pTimeModified.m_dwLowDateTime, 0x33333333u);
    EXPECT_TRUE(back.m_pCLSID.Match(record.m_pCLSID));
    EXPECT_EQ(back._dptPropType, 0x77);

    Ref<MemoryInputStream> shortIn = MemoryInputStream::Create(form.data(), 127);
    CStructuredStorageDirectoryEntry partial;
    EXPECT_FALSE(CompoundFileHelper::ReadDirectoryEntry(shortIn, partial));
}

TEST(CompoundFileRecords, NamesAndMatching)
{
    Ref<DirectoryEntry> entry = DirectoryEntry::Create(1);
    const char16_t* thirtyOne = u"abcdefghijklmnopqrstuvwxyz01234";
    entry->SetName(String::Create(thirtyOne).get());
    EXPECT_EQ(entry->m_pEntry._cb, 64);
    EXPECT_TRUE(entry->GetPath()->Equals(thirtyOne));
    EXPECT_EQ(entry->m_pEntry._ab[31], 0);

    // Longer names are cut to 31 units so the terminator fits.
    entry->SetName(KSTR("abcdefghijklmnopqrstuvwxyz0123456789"));
    EXPECT_EQ(entry->m_pEntry._cb, 64);
    EXPECT_TRUE(entry->GetPath()->Equals(thirtyOne));

    // A read name of 32 units (no terminator) gives all 32; _cb is not used.
    for (int i = 0; i < 32; ++i)
        entry->m_pEntry._ab[i] = u'A' + (i % 26);
    entry->m_pEntry._cb = 4;
    EXPECT_EQ(entry->GetPath()->Length(), 32u);

    entry->SetName(KSTR("WordDocument"));
    EXPECT_TRUE(entry->Match(KSTR("WORDDOCUMENT")));
    EXPECT_FALSE(entry->Match(KSTR("WordDocument1")));
    EXPECT_FALSE(entry->IsStream());
    entry->m_pEntry._mse = CompoundFileFormat::STGTY_STREAM;
    EXPECT_TRUE(entry->IsStream());
    Ref<DirectoryEntry> unnamed = DirectoryEntry::Create(2);
    EXPECT_TRUE(unnamed->Match(KSTR("")));

    const uint8_t bytes[] = { 0, 0, 'A', 0, 'b', 0, 0, 0, 'z', 0 };
    EXPECT_TRUE(CompoundFileHelper::newStringWithLMUnicodeBytes(bytes, 2, 8)->Equals(u"Ab"));
    EXPECT_TRUE(CompoundFileHelper::newStringWithLMUnicodeBytes(bytes, 2, 3)->Equals(u"A"));
    EXPECT_TRUE(CompoundFileHelper::newStringWithLMUnicodeBytes(bytes, 8, 2)->Equals(u"z"));
}

TEST(CompoundFileRecords, DirectorySectorsNumberDropAndFill)
{
    CStructuredStorageHeader header = SampleHeader();
    Ref<MutableArray> list = MutableArray::Create();
    const char16_t* names[] = { u"One", u"Two", u"Three", u"Four", u"Five" };
    for (uint32_t i = 0; i < 5; ++i) {
        Ref<DirectoryEntry> entry = DirectoryEntry::Create(i);
        entry->SetName(String::Create(names[i]).get());
        entry->m_pEntry._mse = i == 1 ? CompoundFileFormat::STGTY_INVALID : CompoundFileFormat::STGTY_STREAM;
        list->Add(entry.get());
    }
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    uint32_t index = 0;
    ASSERT_TRUE(CompoundFileHelper::WriteDirectorySector(out, header, list, index));
    EXPECT_EQ(index, 4u);
    ASSERT_TRUE(CompoundFileHelper::WriteDirectorySector(out, header, list, index));
    EXPECT_EQ(index, 5u);
    std::vector<uint8_t> bytes = Written(out);
    ASSERT_EQ(bytes.size(), 1024u);
    // The second sector ends in three empty slots.
    for (int slot = 1; slot < 4; ++slot) {
        size_t at = 512 + 128 * slot;
        EXPECT_EQ(bytes[at + 66], 0);
        EXPECT_EQ(U32(bytes, at + 68), kNoStream);
        EXPECT_EQ(U32(bytes, at + 76), kNoStream);
        EXPECT_EQ(U32(bytes, at + 116), 0u);
    }

    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<MutableArray> read = MutableArray::Create();
    uint32_t sid = 10;
    ASSERT_TRUE(CompoundFileHelper::ReadDirectorySector(in, header, read, sid));
    ASSERT_TRUE(CompoundFileHelper::ReadDirectorySector(in, header, read, sid));
    EXPECT_EQ(sid, 18u);
    ASSERT_EQ(read->Count(), 4u) << "the free slots are dropped";
    EXPECT_EQ(read->At<DirectoryEntry>(0)->m_ulSid, 10u);
    EXPECT_EQ(read->At<DirectoryEntry>(1)->m_ulSid, 12u);
    EXPECT_TRUE(read->At<DirectoryEntry>(3)->GetPath()->Equals(u"Five"));

    Ref<MemoryInputStream> shortIn = MemoryInputStream::Create(bytes.data(), 511);
    Ref<MutableArray> partial = MutableArray::Create();
    uint32_t partialSid = 0;
    EXPECT_FALSE(CompoundFileHelper::ReadDirectorySector(shortIn, header, partial, partialSid));
}
