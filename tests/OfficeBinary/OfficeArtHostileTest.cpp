// Hostile OfficeArt input: lengths past the end at every level, counts
// that disagree with lengths, nesting far past the cap, store entries that
// are not FBSEs, and every prefix of a valid drawing. Each must fail the
// read cleanly (no allocation of an announced size, no deep recursion).

#include "OfficeArtTestSupport.h"

#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtLimits.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelmo::oa_hostile {

using namespace kelmo::oatest;

namespace {

Bytes Shape(uint32_t spid)
{
    return Rec(15, 0, 0xF004,
        Cat({ Rec(2, 1, 0xF00A, U32s({ spid, 0xA00 })), Rec(3, 1, 0xF00B, Cat({ Bytes { 0x7F, 0 }, U32s({ 1 }) })) }));
}

Bytes Drawing(const Bytes& groupBody)
{
    return Rec(15, 0, 0xF002, Cat({ Rec(0, 1, 0xF008, U32s({ 2, 1025 })), Rec(15, 0, 0xF003, groupBody) }));
}

// Groups nested depth deep around one shape, built from the inside out
// into one buffer so a million levels cost only their headers.
Bytes NestedDrawing(uint32_t depth)
{
    Bytes inner = Shape(1025);
    Bytes nested;
    nested.reserve(inner.size() + 8 * size_t { depth } + 64);
    // Headers first, each recLen what follows it.
    uint64_t length = inner.size() + 8 * uint64_t { depth };
    for (uint32_t i = 0; i < depth; ++i) {
        length -= 8;
        PutU16(nested, 0x000F);
        PutU16(nested, 0xF003);
        PutU32(nested, static_cast<uint32_t>(length));
    }
    nested.insert(nested.end(), inner.begin(), inner.end());
    return Drawing(nested);
}

bool ReadsAsDrawing(const Bytes& bytes)
{
    return OfficeArtReader::ReadDrawing(bytes) != nullptr;
}

bool ReadsAsGroup(const Bytes& bytes)
{
    return OfficeArtReader::ReadDrawingGroup(bytes) != nullptr;
}

Bytes Fbse(const Bytes& tail)
{
    Bytes body { 5, 5 };
    body.resize(2 + 16, 0);
    PutU16(body, 0xFF);
    Bytes rest = U32s({ 0, 1, 0xFFFFFFFF });
    body.insert(body.end(), rest.begin(), rest.end());
    body.insert(body.end(), { 0, 0, 0, 0 });
    body.insert(body.end(), tail.begin(), tail.end());
    return Rec(2, 5, 0xF007, body);
}

Bytes Group(const Bytes& children)
{
    return Rec(15, 0, 0xF000, children);
}

} // namespace

TEST(OfficeArtHostile, MalformedRecordsFailCleanly)
{
    Bytes huge = Rec(0, 0, 0xF0AA, Bytes(12, 0), 0xFFFFFFF0);
    struct {
        const char* what;
        Bytes bytes;
        bool group; // read as a drawing group, else a drawing
    } const cases[] = {
        { "a 4 GB unknown record in 20 bytes", Group(huge), true },
        { "a drawing announcing 4 GB", Rec(15, 0, 0xF002, Bytes(12, 0), 0xFFFFFFF0), false },
        { "a group child past the group", Drawing(Rec(15, 0, 0xF004, Bytes(8, 0), 0x7FFFFFFF)), false },
        { "a shape part past the shape", Drawing(Rec(15, 0, 0xF004, Rec(0, 0, 0xF010, Bytes(4, 0), 0x100000))), false },
        { "an FSP longer than its fields", Drawing(Rec(15, 0, 0xF004, Rec(2, 0, 0xF00A, U32s({ 1, 2, 3 })))), false },
        { "FOPT entries past recLen", Drawing(Rec(15, 0, 0xF004, Rec(3, 9, 0xF00B, Bytes(12, 0)))), false },
        { "FOPT recInstance 0xFFF in 6 bytes", Group(Rec(3, 0xFFF, 0xF00B, Bytes(6, 0))), true },
        { "FDGG cidcl 0", Group(Rec(0, 0, 0xF006, U32s({ 1024, 0, 1, 1 }))), true },
        { "FDGG cidcl 0xFFFFFFFF", Group(Rec(0, 0, 0xF006, U32s({ 1024, 0xFFFFFFFF, 1, 1 }))), true },
        { "FDGG shorter than its head", Group(Rec(0, 0, 0xF006, U32s({ 1024 }))), true },
        { "a BLIP shorter than its fixed fields", Group(Rec(15, 1, 0xF001, Rec(0, 0x46A, 0xF01D, Bytes(10, 0)))),
            true },
        { "an FBSE shorter than 36 bytes", Group(Rec(15, 1, 0xF001, Rec(2, 5, 0xF007, Bytes(20, 0)))), true },
        { "an FBSE name past the entry",
            Group(Rec(15, 1, 0xF001,
                Rec(2, 5, 0xF007,
                    [] {
                        Bytes body(36, 0);
                        body[33] = 200;
                        return body;
                    }()))),
            true },
        { "a store entry of another type", Group(Rec(15, 1, 0xF001, Rec(0, 0, 0xF00B, {}))), true },
        { "a group child of another type", Drawing(Rec(0, 0, 0xF00A, U32s({ 1, 2 }))), false },
        { "a rule of another type",
            Rec(15, 0, 0xF002,
                Cat({ Rec(0, 1, 0xF008, U32s({ 0, 0 })), Rec(15, 1, 0xF005, Rec(0, 0, 0xF0AA, U32s({ 1, 2 }))) })),
            false },
        { "a rule count above what recLen holds",
            Rec(15, 0, 0xF002,
                Cat({ Rec(0, 1, 0xF008, U32s({ 0, 0 })), Rec(15, 0xFFF, 0xF005, Rec(0, 0, 0xF017, U32s({ 1, 2 }))) })),
            false },
        { "a FRIT count against recLen",
            Rec(15, 0, 0xF002, Cat({ Rec(0, 1, 0xF008, U32s({ 0, 0 })), Rec(0, 0xFFF, 0xF118, U32s({ 1 })) })), false },
        { "a header cut short", Bytes { 0x0F, 0x00, 0x00, 0xF0, 0x04 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.group ? ReadsAsGroup(c.bytes) : ReadsAsDrawing(c.bytes));
    }
}

TEST(OfficeArtHostile, ComplexLengthsPastTheBlockLeaveEntriesWithoutData)
{
    // 0x0145 says 4 bytes, 0x0157 says 100: the block has 6.
    Bytes body = Cat({ Bytes { 0x45, 0x81 }, U32s({ 4 }), Bytes { 0x57, 0x81 }, U32s({ 100 }), Bytes(6, 0x44) });
    Bytes table = Rec(3, 2, 0xF00B, body);
    Ref<OfficeArtFOPT> fopt = OfficeArtFOPT::Create();
    ASSERT_TRUE(ReadInto(*fopt, table));
    EXPECT_EQ(fopt->GetProperty(0x0145)->GetComplexData().size(), 4u);
    EXPECT_TRUE(fopt->GetProperty(0x0157)->GetComplexData().empty());
    EXPECT_EQ(fopt->GetProperty(0x0157)->m_uiDataOffset, 4u);
    EXPECT_EQ(Written(*fopt), table);
}

TEST(OfficeArtHostile, StoreEntriesThatAreNotFBSEs)
{
    Bytes blip = Rec(0, 0x6E0, 0xF01E, Cat({ Bytes(16, 1), Bytes { 0xFF, 0x89, 'P' } }));
    Bytes group = Group(Rec(15, 2, 0xF001, Cat({ blip, Fbse({}) })));
    RefPtr<OfficeArtBase> read = OfficeArtReader::ReadDrawingGroup(group);
    ASSERT_NE(read, nullptr);
    auto* dgg = static_cast<OfficeArtDggContainer*>(read.get());
    ASSERT_EQ(dgg->blipStore->rgfb.size(), 2u);
    EXPECT_EQ(dgg->blipStore->GetFBSE(1), nullptr);
    ASSERT_NE(dgg->blipStore->GetFBSE(2), nullptr);
    EXPECT_EQ(dgg->blipStore->GetFBSE(3), nullptr);
    EXPECT_EQ(OfficeArtReader::WriteRecord(*read), group);
}

TEST(OfficeArtHostile, NestingIsCappedInEveryWalk)
{
    // At the cap a drawing reads, measures, writes, describes and is
    // released; a million levels fail the read without exhausting the stack.
    Bytes atCap = NestedDrawing(OfficeArtLimits::kMaxGroupDepth);
    RefPtr<OfficeArtBase> deep = OfficeArtReader::ReadDrawing(atCap);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetFullLength(), atCap.size());
    EXPECT_EQ(OfficeArtReader::WriteRecord(*deep), atCap);
    EXPECT_NE(OfficeArtReader::Describe(*deep).find("spid=1025"), std::string::npos);
    deep = nullptr;
    EXPECT_FALSE(ReadsAsDrawing(NestedDrawing(OfficeArtLimits::kMaxGroupDepth + 1)));
    EXPECT_FALSE(ReadsAsDrawing(NestedDrawing(1000000)));
}

TEST(OfficeArtHostile, EveryPrefixOfADrawingFails)
{
    Bytes anchor = Rec(0, 0, 0xF010, Bytes(16, 3));
    Bytes full = Drawing(Cat({ Shape(1024),
        Rec(15, 0, 0xF004,
            Cat({ Rec(2, 1, 0xF00A, U32s({ 1025, 0xA00 })),
                Rec(3, 2, 0xF00B,
                    Cat({ Bytes { 0x7F, 0 }, U32s({ 1 }), Bytes { 0x45, 0x81 }, U32s({ 4 }), Bytes(4, 9) })),
                anchor, Rec(15, 0, 0xF011, Bytes(4, 1)) })) }));
    ASSERT_TRUE(ReadsAsDrawing(full));
    for (size_t length = 0; length < full.size(); ++length) {
        // At the end of its own allocation, so a one-byte over-read is caught.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
        std::copy(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
        EXPECT_EQ(OfficeArtReader::ReadDrawing({ copy.get(), length }), nullptr) << length;
        // Read as a record, past the whole-length check of the entry point,
        // so each level's own checks meet the end.
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(copy.get(), static_cast<uint32_t>(length));
        Ref<GenericOfficeArtDgContainer> drawing = GenericOfficeArtDgContainer::Create();
        bool read = true;
        try {
            read = drawing->Read(stream.get());
        } catch (const EngineException&) {
            read = false;
        }
        EXPECT_FALSE(read) << length;
    }
}

} // namespace kelmo::oa_hostile
