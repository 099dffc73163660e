// The position-table elements of a DOC drawing: Spa's flag word and
// rectangle, text box stories (the last read as a reusable slot whatever
// its flag says) and their breaks, read from tables and written back.

#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/Spa.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmo {
namespace {

// Builds position tables as little-endian bytes, reads them through the engine's table classes and
// checks the decoded fields. Each table is a run of character positions, one more than its
// elements, followed by the fixed-size elements. The anchor and break tests also write the table
// back and compare it with the input after zeroing what is not kept, so their byte offsets must
// follow the order of the Put calls.
std::vector<uint8_t> Written(const PLC& table)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    // EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(table.Write(*out));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return std::vector<uint8_t>(bytes, bytes + count);
}

void PutU32(std::vector<uint8_t>& to, uint32_t value)
{
    to.resize(to.size() + 4);
    LittleEndian::StoreU32(to.data() + to.size() - 4, value);
}

void PutU16(std::vector<uint8_t>& to, uint16_t value)
{
    to.resize(to.size() + 2);
    LittleEndian::StoreU16(to.data() + to.size() - 2, value);
}

TEST(DOCSpa, AnchorsReadAndWriteTheirFlags)
{
    // Two anchors: flags 0x4022 and every bit set.
    std::vector<uint8_t> bytes;
    // Three positions bound two anchors, so the table is 3 * 4 + 2 * 26 = 64 bytes.
    for (uint32_t cp : { 0u, 5u, 9u })
        PutU32(bytes, cp);
    // 0x4022 sets bits 1, 5 and 14, which come back as bx 1, wr 1 and fBelowText.
    const uint16_t flags[] = { 0x4022, 0xFFFF };
    for (int i = 0; i < 2; ++i) {
        PutU32(bytes, 1025 + i);
        for (int32_t v : { -10, 20, 1440, 2880 })
            PutU32(bytes, static_cast<uint32_t>(v));
        PutU16(bytes, flags[i]);
        PutU32(bytes, 7); // cTxbx, dropped
    }
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<PLCFSPA> table = PLCFSPA::Create();
    ASSERT_TRUE(table->Read(*in, static_cast<uint32_t>(bytes.size())));
    ASSERT_EQ(table->GetElementCount(), 2u);
    const Spa* first = table->GetSpa(0);
    EXPECT_EQ(first->lid, 1025u);
    EXPECT_EQ(first->rca.left, -10);
    EXPECT_EQ(first->rca.bottom, 2880);
    EXPECT_EQ(first->bx, 1);
    EXPECT_EQ(first->by, 0);
    EXPECT_EQ(first->wr, 1);
    EXPECT_EQ(first->wrk, 0);
    EXPECT_TRUE(first->fBelowText);
    EXPECT_FALSE(first->fAnchorDock);
    EXPECT_EQ(first->GetFlags(), 0x4022);
    // Bits 0 and 13 are always written 0.
    EXPECT_EQ(table->GetSpa(1)->GetFlags(), 0xDFFE);
    // The search goes by lid, here 1025 + i, not by index; an unknown lid gives null.
    EXPECT_EQ(table->FindSpa(1026), table->GetSpa(1));
    EXPECT_EQ(table->FindSpa(99), nullptr);
    std::vector<uint8_t> expected = bytes;
    for (int i = 0; i < 2; ++i) {
        // 12 bytes of positions, then 26 per anchor: lid 4, rectangle 16, flags 2 at +20, cTxbx 4
        // at +22. The second anchor starts at 38.
        const size_t at = 12 + 26 * i;
        LittleEndian::StoreU16(expected.data() + at + 20, i == 0 ? 0x4022 : 0xDFFE);
        LittleEndian::StoreU32(expected.data() + at + 22, 0);
    }
    EXPECT_EQ(Written(*table), expected);

    // A table longer than the stream is a Read Error, not a read past it.
    Ref<MemoryInputStream> cut = MemoryInputStream::Create(bytes.data(), 20);
    Ref<PLCFSPA> short_ = PLCFSPA::Create();
    // The length still claims 64 bytes while the stream holds 20, which end inside the first
    // anchor.
    EXPECT_THROW(short_->Read(*cut, static_cast<uint32_t>(bytes.size())), EngineException);
}

TEST(DOCSpa, TextBoxStoriesEndWithAReusableSlot)
{
    std::vector<uint8_t> bytes;
    for (uint32_t cp : { 0u, 4u, 8u })
        PutU32(bytes, cp);
    // A chain of two boxes, then the terminator whose fReusable is 0.
    PutU32(bytes, 2);
    // Each story takes 22 bytes, with its 16-bit flag at +8.
    PutU32(bytes, 0xAAAA);
    PutU16(bytes, 0);
    PutU32(bytes, 0xBBBB);
    PutU32(bytes, 1025);
    PutU32(bytes, 0xCCCC);
    PutU32(bytes, 0xFFFFFFFF);
    PutU32(bytes, 0);
    PutU16(bytes, 0);
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<PLCFTXBXS> stories = PLCFTXBXS::Create();
    ASSERT_TRUE(stories->Read(*in, static_cast<uint32_t>(bytes.size())));
    ASSERT_EQ(stories->GetElementCount(), 2u);
    auto* chain = static_cast<FTXBXS*>(stories->GetElement(0));
    // Its flag is 0 like the first story's, so only its place as last element makes the leading
    // 0xFFFFFFFF read as iNextReuse -1.
    auto* last = static_cast<FTXBXS*>(stories->GetElement(1));
    EXPECT_FALSE(chain->fReusable);
    EXPECT_EQ(chain->cTxbx, 2);
    EXPECT_EQ(chain->lid, 1025u);
    EXPECT_EQ(last->iNextReuse, -1);
    EXPECT_EQ(last->cReusable, 0u);

    std::vector<uint8_t> breaks;
    for (uint32_t cp : { 0u, 3u })
        PutU32(breaks, cp);
    // itxbxs is signed: 0xFFFF must come back as -1, not 65535.
    PutU16(breaks, 0xFFFF);
    PutU32(breaks, 0x12345678);
    Ref<MemoryInputStream> bin = MemoryInputStream::Create(breaks.data(), static_cast<uint32_t>(breaks.size()));
    Ref<PLCFTXBXBKD> table = PLCFTXBXBKD::Create();
    ASSERT_TRUE(table->Read(*bin, static_cast<uint32_t>(breaks.size())));
    ASSERT_EQ(table->GetElementCount(), 1u);
    EXPECT_EQ(static_cast<Tbkd*>(table->GetElement(0))->itxbxs, -1);
    std::vector<uint8_t> expected = breaks;
    // Offset 10 is two positions (8 bytes) plus itxbxs (2); the four bytes there, 0x12345678 on
    // input, are written as 0.
    LittleEndian::StoreU32(expected.data() + 10, 0);
    EXPECT_EQ(Written(*table), expected);
}

} // namespace
} // namespace kelmo
