// Finding the OfficeArt trees of binary documents on built streams: the
// XLS records that carry drawing bytes (and the Continue records that do
// not), the PPT record tree and its persist directories, the DOC FIB's
// DggInfo pair; and every prefix of each stream read without a fault.

#include "Engine/DOC/DOCOfficeArtContent.h"
#include "Engine/PPT/PPTOfficeArtWalk.h"
#include "Engine/XLS/XLSOfficeArtRecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelmo::oa_finders {

namespace {

using Bytes = std::vector<uint8_t>;

// Appends in little-endian order, unlike a plain integer copy, so the streams do not depend on the
// host.
void U16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void U32(Bytes& out, uint32_t v)
{
    U16(out, static_cast<uint16_t>(v));
    U16(out, static_cast<uint16_t>(v >> 16));
}

// Puts the 4-byte header of type and length before the body. The length has 16 bits, so a body
// must stay below 65536 bytes for the header to be true.
Bytes Biff(uint16_t type, const Bytes& body)
{
    Bytes out;
    U16(out, type);
    U16(out, static_cast<uint16_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Puts an 8-byte header before the body. ver fills the whole first word, so the instance is 0; 0xF
// marks a container. An 8-byte body gives a 16-byte record.
Bytes Art(uint8_t ver, uint16_t type, const Bytes& body)
{
    Bytes out;
    U16(out, ver);
    U16(out, type);
    U32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The range is half-open, so slices that share a cut point join up again without a lost or doubled
// byte.
Bytes Slice(const Bytes& bytes, size_t from, size_t to)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// A TXO owning 3 characters and 16 bytes of runs.
Bytes Txo()
{
    Bytes body(18, 0);
    // Low bytes of two little-endian counts. They announce the text and the runs that follow in
    // Continue records, which is how a reader can tell those from Continue records with drawing
    // bytes.
    body[10] = 3;
    body[12] = 16;
    return Biff(0x01B6, body);
}

} // namespace

TEST(OfficeArtFinders, XLSDrawingBytesAndTheirContinueRecords)
{
    Bytes shapeA = Art(0xF, 0xF004, Bytes(8, 1));
    Bytes shapeB = Art(0xF, 0xF004, Bytes(8, 2));
    Bytes drawing = Art(0xF, 0xF002, Cat({ shapeA, shapeB, shapeB }));
    Bytes group = Art(0xF, 0xF000, Bytes(12, 7));
    // The drawing split over MsoDrawing, a Continue after an OBJ, and a
    // Continue after a TXO's text and runs.
    size_t cut1 = 8 + shapeA.size(), cut2 = cut1 + shapeB.size();
    // The drawing has 56 bytes, cut at 24 and 40. The 20-byte group is cut at 10, just after its
    // header, so it needs its Continue as well. Of the three Continue records after the TXO, the
    // first holds a leading byte and 3 characters, the second 16 bytes of runs, and only the third
    // holds drawing bytes.
    Bytes stream = Cat({ Biff(0x0809, Bytes(16, 0)), Biff(0x00EB, Slice(group, 0, 10)),
        Biff(0x003C, Slice(group, 10, group.size())), Biff(0x000A, {}), Biff(0x0809, Bytes(16, 0)),
        Biff(0x00EC, Slice(drawing, 0, cut1)), Biff(0x005D, Bytes(26, 0)), Biff(0x003C, Slice(drawing, cut1, cut2)),
        Txo(), Biff(0x003C, { 0, 'a', 'b', 'c' }), Biff(0x003C, Bytes(16, 9)),
        Biff(0x003C, Slice(drawing, cut2, drawing.size())), Biff(0x000A, {}) });
    std::vector<OfficeArtBlock> blocks = XLSOfficeArtRecords::FindDrawings(stream, "Workbook");
    // Asserted, not merely expected, because the lines below index the result.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].kind, OfficeArtBlock::Kind::DrawingGroup);
    // Equal bytes show that the BIFF headers between the pieces are gone and that no text or run
    // bytes slipped in.
    EXPECT_EQ(blocks[0].bytes, group);
    EXPECT_EQ(blocks[1].kind, OfficeArtBlock::Kind::Drawing);
    EXPECT_EQ(blocks[1].bytes, drawing);

    // A sheet's drawing goes on after an embedded chart's substream.
    Bytes chart = Cat({ Biff(0x0809, Bytes(16, 0)), Biff(0x00EC, Art(0xF, 0xF002, Bytes(4, 3))), Biff(0x000A, {}) });
    // The sheet's drawing is interrupted after 24 bytes by a complete nested substream, and its
    // other 32 bytes come in a Continue after that substream's end record.
    Bytes withChart = Cat({ Biff(0x0809, Bytes(16, 0)), Biff(0x00EC, Slice(drawing, 0, cut1)), chart,
        Biff(0x003C, Slice(drawing, cut1, drawing.size())), Biff(0x000A, {}) });
    blocks = XLSOfficeArtRecords::FindDrawings(withChart, "Workbook");
    ASSERT_EQ(blocks.size(), 2u);
    // The chart's drawing comes first, being complete while the sheet's still waits for its
    // remaining bytes.
    EXPECT_EQ(blocks[0].bytes, Art(0xF, 0xF002, Bytes(4, 3)));
    EXPECT_EQ(blocks[1].bytes, drawing);

    for (size_t length = 0; length < stream.size(); ++length) {
        // Each prefix gets a heap block of its own exact size, so a read past the end leaves the
        // allocation and a memory checker can catch it; inside the full stream it would go
        // unnoticed. Length 0 still allocates one byte, but the view passed on is empty.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
        std::copy(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
        // A cut stream may give fewer or shorter blocks, but no block can hold more bytes than
        // were supplied.
        for (const OfficeArtBlock& block : XLSOfficeArtRecords::FindDrawings({ copy.get(), length }, "Workbook"))
            EXPECT_LE(block.bytes.size(), length);
    }
}

TEST(OfficeArtFinders, PPTRecordTreeAndPersistDirectories)
{
    Bytes drawing = Art(0xF, 0xF002, Art(0, 0xF008, Bytes(8, 0)));
    // Two 8-byte container headers come before the drawing, which is why it is expected at
    // hiddenAt + 16.
    Bytes slide = Art(0xF, 0x03EE, Art(0xF, 0x040C, drawing));
    // A stretch the walk from the start cannot cross, then a slide only the
    // persist directory reaches.
    Bytes garbage = Art(0, 0x0000, {});
    // The length becomes 0x0FFFFFFF, far beyond the end of the stream.
    garbage[4] = 0xFF, garbage[5] = 0xFF, garbage[6] = 0xFF, garbage[7] = 0x0F;
    Bytes first = Art(0xF, 0x03E8, Art(0xF, 0x040B, Art(0xF, 0xF000, {})));
    // 24 bytes of first and 8 of garbage put the slide at 32.
    size_t hiddenAt = first.size() + garbage.size();
    Bytes stream = Cat({ first, garbage, slide });
    // The user edit and its persist directory, after the slide.
    size_t directoryAt = stream.size();
    Bytes directory;
    // The count of offsets is in the upper 12 bits and the first persist id in the lower 20: here
    // one offset, for id 1.
    U32(directory, (1u << 20) | 1);
    U32(directory, static_cast<uint32_t>(hiddenAt));
    stream = Cat({ stream, Art(0, 0x1772, directory) });
    size_t editAt = stream.size();
    Bytes edit(20, 0);
    // The directory's offset is at byte 12 of the edit's body. Two bytes are enough as the stream
    // is short. Bytes 8 to 11, the offset of the previous edit, stay zero, which ends the chain.
    edit[12] = static_cast<uint8_t>(directoryAt), edit[13] = static_cast<uint8_t>(directoryAt >> 8);
    stream = Cat({ stream, Art(0, 0x0FF5, edit) });
    Bytes user(20, 0);
    // The current edit's offset is at byte 16, counted from the start of this stream with its
    // header included. The chain is thus user, edit, directory, slide.
    user[16] = static_cast<uint8_t>(editAt), user[17] = static_cast<uint8_t>(editAt >> 8);

    // Without the user bytes only the group ahead of the garbage can be reached.
    EXPECT_EQ(PPTOfficeArtWalk::FindDrawings(stream, "PowerPoint Document").size(), 1u);
    std::vector<OfficeArtBlock> blocks = PPTOfficeArtWalk::FindDrawings(stream, "PowerPoint Document", user);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].kind, OfficeArtBlock::Kind::DrawingGroup);
    EXPECT_EQ(blocks[1].bytes, drawing);
    EXPECT_EQ(blocks[1].source, "PowerPoint Document:" + std::to_string(hiddenAt + 16));

    // An edit naming itself as the one before stops.
    Bytes looped = stream;
    // Skips the edit's 8-byte header and then 8 bytes of body to reach the previous edit's offset.
    // The result must still be two blocks: the walk ends, and the slide is not reported twice.
    looped[editAt + 8 + 8] = static_cast<uint8_t>(editAt), looped[editAt + 8 + 9] = static_cast<uint8_t>(editAt >> 8);
    EXPECT_EQ(PPTOfficeArtWalk::FindDrawings(looped, "PowerPoint Document", user).size(), 2u);
    // user stays whole here, so for short prefixes its offset points past the end of the data and
    // must be coped with.
    for (size_t length = 0; length < stream.size(); ++length) {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
        std::copy(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
        for (const OfficeArtBlock& block : PPTOfficeArtWalk::FindDrawings({ copy.get(), length }, "s", user))
            EXPECT_LE(block.bytes.size(), length);
    }
}

TEST(OfficeArtFinders, DOCDggInfoPair)
{
    // FibBase, csw 14 words, cslw 22 longs, cbRgFcLcb 93 pairs; DggInfo is
    // pair 50.
    Bytes fib(32, 0);
    // The signature 0xA5EC, low byte first.
    fib[0] = 0xEC, fib[1] = 0xA5;
    fib[0x0B] = 0x02; // fWhichTblStm
    // Each count is followed by that many items: 14 words take 28 bytes, 22 longs take 88 and 93
    // pairs take 744. The pairs therefore start at 32 + 2 + 28 + 2 + 88 + 2 = 154.
    U16(fib, 14);
    fib.resize(fib.size() + 28, 0);
    U16(fib, 22);
    fib.resize(fib.size() + 88, 0);
    U16(fib, 93);
    size_t pairs = fib.size();
    fib.resize(fib.size() + 93 * 8, 0);
    // Pair 50 starts 50 * 8 = 400 bytes into the pairs, with the offset first and the length 4
    // bytes later.
    fib[pairs + 400] = 0x34, fib[pairs + 401] = 0x12;
    fib[pairs + 404] = 0x80;
    auto location = DOCOfficeArtContent::ReadDggInfoLocation(fib);
    ASSERT_TRUE(location.has_value());
    EXPECT_TRUE(location->fWhichTblStm);
    EXPECT_EQ(location->fcDggInfo, 0x1234u);
    EXPECT_EQ(location->lcbDggInfo, 0x80u);
    EXPECT_STREQ(DOCOfficeArtContent::TableStreamName(*location), "1Table");

    Bytes fewPairs = fib;
    // Changes the low byte of the pair count. With 50 pairs the last index is 49, so pair 50 is
    // out of range although its bytes are still there; the count has to decide, not the size.
    fewPairs[pairs - 2] = 50;
    EXPECT_FALSE(DOCOfficeArtContent::ReadDggInfoLocation(fewPairs).has_value());
    Bytes notWord = fib;
    notWord[0] = 0;
    EXPECT_FALSE(DOCOfficeArtContent::ReadDggInfoLocation(notWord).has_value());
    // Pair 50 ends at pairs + 408, so any shorter prefix lacks part of it and must give no
    // location.
    for (size_t length = 0; length < pairs + 408; ++length) {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
        std::copy(fib.begin(), fib.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
        EXPECT_FALSE(DOCOfficeArtContent::ReadDggInfoLocation({ copy.get(), length }).has_value()) << length;
    }

    // The content: the drawing group, then each drawing after its dgglbl.
    Bytes group = Art(0xF, 0xF000, {});
    Bytes drawing = Art(0xF, 0xF002, Bytes(4, 1));
    Bytes content = Cat({ group, Bytes { 0 }, drawing, Bytes { 1 }, drawing });
    std::vector<uint8_t> labels;
    // 100 stands for the content's offset in the table stream and is added to the positions named
    // in source.
    std::vector<OfficeArtBlock> blocks = DOCOfficeArtContent::SplitContent(content, "1Table", 100, &labels);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[2].bytes, drawing);
    EXPECT_EQ(labels, (std::vector<uint8_t> { 0, 1 }));
    // The position named is that of the label, 100 + 8 = 108; the drawing's own record starts one
    // byte later, and its bytes leave the label out.
    EXPECT_EQ(blocks[1].source, "1Table:" + std::to_string(100 + group.size()));
}

} // namespace kelmo::oa_finders
