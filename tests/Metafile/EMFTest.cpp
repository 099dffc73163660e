// The enhanced metafile reader on hand-built records (the header classes,
// the record walk, structures at their offsets, hostile sizes, every
// prefix) and the playback's calls on the recording canvas.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/EMFHelper.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/UILogic/UIEMFHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

// Apart from the other metafile tests, which share a unit with these.
namespace emftest {

namespace {

// Builds little-endian test data piece by piece. Each writer appends and returns the same object,
// so calls can be chained in the order of the fields. Nothing is aligned or padded here: a test
// that needs padding writes it itself.
class Bytes {
public:
    // The braces refuse narrowing, so callers cast negative values themselves, as in
    // uint32_t(-12), which goes out as its two's complement bits.
    Bytes& U32(std::initializer_list<uint32_t> values)
    {
        // Shifting puts the lowest byte first whatever the host's byte order: 0x00CC0020 goes out
        // as 20 00 CC 00.
        for (uint32_t v : values)
            for (int i = 0; i < 4; ++i)
                m_bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Bytes& U16(std::initializer_list<uint16_t> values)
    {
        for (uint16_t v : values) {
            m_bytes.push_back(uint8_t(v));
            m_bytes.push_back(uint8_t(v >> 8));
        }
        return *this;
    }
    Bytes& F32(std::initializer_list<float> values)
    {
        for (float f : values) {
            uint32_t v;
            // The bits are copied, not converted, so NaN and infinity reach the reader as they
            // are. The transform tests rely on that.
            std::memcpy(&v, &f, 4);
            U32({ v });
        }
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& Zeros(size_t n)
    {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    // The reference points into this object and lasts no longer than it does.
    const std::vector<uint8_t>& Get() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// A record: type, size (from the payload unless given), payload.
std::vector<uint8_t> Rec(uint32_t type, const Bytes& payload = {}, int64_t size = -1)
{
    // A given size is stored as it stands while the payload is still written whole, so the two can
    // disagree: size 7 on a rectangle still puts 24 bytes into the data. The parameter is 64 bits
    // wide so that -1 can mean "work it out" and 0xFFFFFFF0 can still be passed.
    Bytes b;
    b.U32({ type, size < 0 ? uint32_t(8 + payload.Size()) : uint32_t(size) }).Raw(payload.Get());
    return b.Get();
}

// The 88 header bytes with the given Size and description fields, then
// extra bytes up to the header's length.
Bytes Header(uint32_t size, uint32_t nDescription = 0, uint32_t offDescription = 0)
{
    // The 22 values make the 88 bytes. The fields for the file's byte count and record count stay
    // 0 even when records follow, so the tests that find those records also show that the reader
    // does not stop at these counts. Size is written unchecked: a caller that gives more than 88
    // appends the remaining bytes.
    Bytes b;
    // The frame at 99 device units a millimetre spans the bounds exactly.
    b.U32({ 1, size, 0, 0, 99, 99, 0, 0, 100, 100, 0x464D4520, 0x10000, 0, 0, 4, nDescription, offDescription, 0, 99,
        99, 1, 1 });
    return b;
}

std::vector<uint8_t> EMF(std::initializer_list<std::vector<uint8_t>> records, bool eof = true)
{
    Bytes b = Header(88);
    for (const std::vector<uint8_t>& r : records)
        b.Raw(r);
    // The end record has 12 bytes of payload, so it is 20 bytes long, and its last field repeats
    // that size. Without it the data stops after the last given record.
    if (eof)
        b.Raw(Rec(14, Bytes().U32({ 0, 16, 20 })));
    return b.Get();
}

RefPtr<EMFObject> Read(const std::vector<uint8_t>& bytes)
{
    // At the end of a heap block of its own, so an over-read is caught.
    std::vector<uint8_t> copy(bytes);
    // The copy is gone once this returns, so whatever the tests look at later has to be held by
    // the returned object itself.
    return EMFHelper::ReadFromEMFData(copy.data(), uint32_t(copy.size()), nullptr);
}

std::vector<uint32_t> Types(const EMFObject& emf)
{
    // The header is kept apart in m_pHeaderRecord and so is missing from this list: a file with
    // just a header and an end record gives { 14 }.
    std::vector<uint32_t> out;
    for (const auto& record : emf.m_pRecords)
        out.push_back(record->Type_);
    return out;
}

// Reads the bytes and plays them on a recording canvas, returning its log. The default 99 by 99
// matches the bounds written by Header, so coordinates come out unscaled and the expected outlines
// can use the records' own numbers.
std::string Play(const std::vector<uint8_t>& bytes, double w = 99, double h = 99)
{
    RefPtr<EMFObject> emf = Read(bytes);
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    // This has to be set before drawing, since Drawn looks for the device points that follow " @ "
    // in a line.
    canvas->SetLogsDevicePoints(true);
    UIEMFHelper::drawEMFObject(emf.get(), *canvas, w, h);
    return canvas->GetLogText();
}

// The device-space outlines the log's drawPath and drawLine lines give, in
// order.
std::vector<std::string> Drawn(const std::string& log)
{
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // The outline starts three characters on, after " @ ". A line without that mark is passed
        // over, as are image and text calls, so the length of the result counts just the shapes
        // and lines drawn.
        const size_t at = line.find(" @ ");
        if ((line.rfind("drawPath", 0) == 0 || line.rfind("drawLine", 0) == 0) && at != std::string::npos)
            out.push_back(line.substr(at + 3));
    }
    return out;
}

std::vector<uint8_t> Rectangle(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // Type 43 with four coordinates, 24 bytes in all. Many tests put one after the record they are
    // about, to see whether reading or drawing goes on and in which coordinates.
    return Rec(43, Bytes().U32({ uint32_t(l), uint32_t(t), uint32_t(r), uint32_t(b) }));
}

std::vector<uint8_t> Xform(uint32_t type, std::initializer_list<float> m, int64_t mode = -1)
{
    Bytes b;
    b.F32(m);
    // Type 35 sets the transform and has just the six floats. Type 36 changes it and needs a mode
    // after them: 1 for identity, 2 for left-multiply, 3 for right-multiply and 4 for set. A
    // negative mode leaves the field out.
    if (mode >= 0)
        b.U32({ uint32_t(mode) });
    return Rec(type, b);
}

std::vector<uint8_t> ReadSeed(const std::string& name)
{
    // A file that cannot be opened gives an empty vector and no error, so the callers assert that
    // the result is not empty.
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/../fuzz/seeds/fuzz_emf/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(EMFReader, HeaderClassFollowsTheHeaderSize)
{
    // The description member is the expected length in bytes, not in characters: four 16-bit units
    // at offset 88 make 8.
    struct Case {
        const char* what;
        Bytes bytes;
        const char* expected;
        size_t description;
    };
    Bytes ext2 = Header(108).U32({ 0, 0, 0, 0, 0 });
    Bytes described = Header(88 + 8, 4, 88).U16({ 'K', 'e', 'l', 0 });
    Bytes ext1 = Header(100).U32({ 0, 0, 0 });
    // The description would end past Size: the header size stays Size.
    Bytes beyond = Header(108, 40, 108).U32({ 0, 0, 0, 0, 0 });
    // A pixel format at 100 shortens the header to 100.
    Bytes pixel = Header(120).U32({ 20, 100, 0 }).Zeros(20);
    // The pixel case says Size 120 but has a format of 20 bytes at offset 100. The extension
    // fields from 100 on would overlap it, so the header counts as 100 bytes long and gets the
    // class for that length.
    Case cases[] = {
        { "108, nothing described", ext2, "EmfMetafileHeaderExtension2", 0 },
        { "88 + 2n described at 88", described, "EmfMetafileHeader", 8 },
        { "100", ext1, "EmfMetafileHeaderExtension1", 0 },
        { "description past Size", beyond, "EmfMetafileHeaderExtension2", 0 },
        { "pixel format at 100", pixel, "EmfMetafileHeaderExtension1", 0 },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.bytes.Raw(Rec(14, Bytes().U32({ 0, 16, 20 })));
        RefPtr<EMFObject> emf = Read(c.bytes.Get());
        ASSERT_TRUE(emf && emf->m_pHeaderRecord);
        EXPECT_STREQ(emf->m_pHeaderRecord->GetName(), c.expected);
        if (auto* h = dynamic_cast<EmfMetafileHeader*>(emf->m_pHeaderRecord.get())) {
            EXPECT_EQ(h->EmfDescriptionBuffer.size(), c.description);
        }
        if (auto* h = dynamic_cast<EmfMetafileHeaderExtension2*>(emf->m_pHeaderRecord.get())) {
            EXPECT_TRUE(h->EmfPixelFormatBuffer.empty());
        }
        // Each header is filled up to its Size before the end record is added, so finding that
        // record shows that the walk starts at Size and not at the end of the shorter header
        // class. In the pixel case that is 120 and not 100, where zeros would have ended the
        // reading.
        EXPECT_EQ(Types(*emf), std::vector<uint32_t>({ 14 }));
    }
}

TEST(EMFReader, RecordsAreWalkedByTheirSize)
{
    const std::vector<uint8_t> eof = Rec(14, Bytes().U32({ 0, 16, 20 }));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> types;
    };
    // The expected types leave out the header and the records that are stepped over without an
    // entry, such as 69 or 200. In the last case the second rectangle stands at 112: in 32 bits
    // 112 + 0xFFFFFFF0 would wrap to 96, back inside the first one. The rectangle itself is
    // complete and so is kept, but nothing after it is read, not even the end record.
    Case cases[] = {
        { "empty", {}, {} },
        { "header and EOF", EMF({}), { 14 } },
        { "records after EOF are not read", EMF({}, true), { 14 } },
        { "no EOF", EMF({ Rectangle(0, 0, 1, 1) }, false), { 43 } },
        { "skipped types",
            EMF({ Rec(1, Bytes().Zeros(80)), Rec(69, Bytes().Zeros(4)), Rec(107), Rec(117), Rec(200),
                Rectangle(0, 0, 1, 1) }),
            { 43, 14 } },
        { "trailing bytes", EMF({ Rec(43, Bytes().U32({ 0, 0, 1, 1 }).Zeros(8)), Rectangle(0, 0, 1, 1) }),
            { 43, 43, 14 } },
        { "an unknown public comment", EMF({ Rec(70, Bytes().U32({ 8, 0x43494447, 0x40 })), Rectangle(0, 0, 1, 1) }),
            { 43, 14 } },
        // Sizes that cannot move on end the reading, keeping what came before.
        { "Size 0", EMF({ Rectangle(0, 0, 1, 1), Rec(43, Bytes().U32({ 0, 0, 1, 1 }), 0), Rectangle(0, 0, 1, 1) }),
            { 43 } },
        { "Size 4", EMF({ Rectangle(0, 0, 1, 1), Rec(43, Bytes().U32({ 0, 0, 1, 1 }), 4) }), { 43 } },
        { "Size 7", EMF({ Rectangle(0, 0, 1, 1), Rec(43, Bytes().U32({ 0, 0, 1, 1 }), 7) }), { 43 } },
        // Not a multiple of 4: the next record is looked for at start + Size.
        { "Size 25", EMF({ Rec(43, Bytes().U32({ 0, 0, 1, 1 }).Zeros(1), 25) }, false), { 43 } },
        { "start + Size past 2^32", EMF({ Rectangle(0, 0, 1, 1), Rec(43, Bytes().U32({ 0, 0, 1, 1 }), 0xFFFFFFF0) }),
            { 43, 43 } },
    };
    {
        // EMF puts the end record last, so the bytes for the case with a record behind it are put
        // together here. They replace the placeholder at index 2, so that case must keep its place
        // in the table.
        std::vector<uint8_t> after = EMF({});
        const std::vector<uint8_t> more = Rectangle(0, 0, 1, 1);
        after.insert(after.end(), more.begin(), more.end());
        cases[2].bytes = after;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<EMFObject> emf = Read(c.bytes);
        ASSERT_TRUE(emf);
        EXPECT_EQ(Types(*emf), c.types);
    }
    // A header Size below 88: the first record is read at 88.
    Bytes small = Header(40);
    small.Raw(Rectangle(1, 2, 3, 4));
    RefPtr<EMFObject> emf = Read(small.Get());
    ASSERT_TRUE(emf && emf->m_pHeaderRecord);
    ASSERT_EQ(Types(*emf), std::vector<uint32_t>({ 43 }));
    EXPECT_EQ(emf->m_pRecords[0]->m_uiOffset, 88u);
    // Fewer than 88 bytes: no header.
    const std::vector<uint8_t> header = Header(88).Get();
    // One byte short of a header still gives an object, just without a header record, so callers
    // have to test m_pHeaderRecord before using it.
    emf = Read(std::vector<uint8_t>(header.begin(), header.begin() + 87));
    ASSERT_TRUE(emf);
    EXPECT_FALSE(emf->m_pHeaderRecord);
}

TEST(EMFReader, CommentsAreChosenByTheirIdentifiers)
{
    // The first value of each payload is its data size, and the identifier after it chooses the
    // class: 0x2B464D45 gives the EMF+ record, while 0x43494447 needs one more number, here 2 for
    // the start of a group and 3 for its end. Anything else stays a plain comment.
    RefPtr<EMFObject> emf = Read(EMF({
        Rec(70, Bytes().U32({ 0 })),
        Rec(70, Bytes().U32({ 5 }).Raw({ 'a', 'b', 'c', 'd', 'e', 0, 0, 0 })),
        Rec(70, Bytes().U32({ 8, 0x2B464D45, 0x12345678 })),
        Rec(70, Bytes().U32({ 12 + 16 + 4 + 4, 0x43494447, 2, 1, 2, 3, 4, 2 }).U16({ 'H', 'i' })),
        Rec(70, Bytes().U32({ 8, 0x43494447, 3 })),
    }));
    ASSERT_TRUE(emf);
    ASSERT_EQ(emf->m_pRecords.size(), 6u);
    EXPECT_STREQ(emf->m_pRecords[5]->GetName(), "EMR_EOF");
    EXPECT_STREQ(emf->m_pRecords[0]->GetName(), "EMR_COMMENT");
    const auto* priv = dynamic_cast<const EMR_COMMENTRecord*>(emf->m_pRecords[1].get());
    ASSERT_TRUE(priv);
    // Eight bytes follow the size, but the size says five, so the three padding bytes are left
    // out.
    EXPECT_EQ(priv->PrivateData, std::vector<uint8_t>({ 'a', 'b', 'c', 'd', 'e' }));
    const auto* plus = dynamic_cast<const EMR_COMMENT_EMFPLUSRecord*>(emf->m_pRecords[2].get());
    ASSERT_TRUE(plus);
    // The data size of 8 includes the four bytes of the identifier, which leaves four for the
    // records.
    EXPECT_EQ(plus->EMFPlusRecords.size(), 4u);
    EXPECT_TRUE(emf->HasEMFPlus());
    const auto* group = dynamic_cast<const EMR_COMMENT_BEGINGROUP*>(emf->m_pRecords[3].get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Description, u"Hi");
    EXPECT_EQ(group->Rectangle.Bottom, 4);
    EXPECT_STREQ(emf->m_pRecords[4]->GetName(), "EMR_COMMENT_ENDGROUP");
}

TEST(EMFReader, StructuresAreReadAtTheirOffsets)
{
    // EMR_EXTTEXTOUTW: with a rectangle, a spacing array of 3 x 2 (PDY).
    Bytes text;
    // Offsets count from the start of the record, its type and size included: 8 + 28 bytes of
    // fixed fields and 40 of text fields put the string at 76. Three characters and one unit of
    // padding take 8 bytes, so the spacing starts at 84. Option 0x2000 gives each character two
    // distances, six values in all.
    text.U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 5, 6, 3, 76, 0x2000, 0, 0, 0, 0, 84 }).U16({ 'a', 'b', 'c', 0 });
    text.U32({ 1, 2, 3, 4, 5, 6 });
    // Without its rectangle: the 4 bytes after Options are offDx, 0 here.
    Bytes bare;
    // Option 0x100 says that there is no rectangle, so the text fields shrink from 40 to 24 bytes
    // and the string moves from 76 to 60. A reader that expected the rectangle anyway would take
    // string bytes for offDx.
    bare.U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 5, 6, 1, 60, 0x100, 0 }).U16({ 'z', 0 });
    // A user-style pen reads its entries; a dash pen does not.
    Bytes user = Bytes().U32({ 1, 0, 0, 0, 0, 0x00010007, 1, 0, 0, 0, 4, 1, 2, 3, 4 });
    // The dash pen states two entries but none follow. Trusting the count without looking at the
    // style would run past the record.
    Bytes dash = Bytes().U32({ 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2 });
    // A region of length 64: its header and two rectangles.
    Bytes region = Bytes().U32({ 64, 0, 32, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2 });
    // EMR_BITBLT: the bitmap follows the fixed fields whatever offBmiSrc says.
    Bytes blt;
    blt.U32({ 0, 0, 0, 0, 1, 2, 30, 40, 0x00CC0020, 0, 0 }).F32({ 1, 0, 0, 1, 0, 0 });
    // The fixed fields end at offset 100 and the bitmap follows there: a 40-byte header and one
    // 32-bit pixel. Both offsets say 9999, so just the two sizes, 40 and 4, are of use.
    blt.U32({ 0, 0, 9999, 40, 9999, 4 }).U32({ 40, 1, 1, 0x00200001, 0, 0, 0, 0, 0, 0 }).U32({ 0xAABBCCDD });
    Bytes noBitmap;
    // All four offset and size fields are 0, so the two values after them are the source extent
    // and must not be taken for bitmap data.
    noBitmap.U32({ 0, 0, 0, 0, 1, 2, 30, 40, 0x00F00021, 0, 0 }).F32({ 1, 0, 0, 1, 0, 0 });
    noBitmap.U32({ 0, 0, 0, 0, 0, 0, 3, 4 });
    Bytes angle = Bytes().U32({ 1, 2, 7 }).F32({ 30, 90 });
    // Option 0x100 drops the rectangle again, and 0x200 makes the characters one byte each. Two
    // bytes of padding bring the text up to a multiple of four.
    Bytes small = Bytes().U32({ 3, 4, 2, 0x100 | 0x200, 1 }).F32({ 1, 1 }).Raw({ 'h', 'i', 0, 0 });
    Bytes grad = Bytes().U32({ 0, 0, 0, 0, 3, 1, 2 }).Zeros(48).U32({ 0, 1, 2 }).Zeros(4);
    Bytes escape = Bytes().U32({ 7, 10, 3 }).U16({ 'd', 'r', 'v', 0, 0 }).Raw({ 1, 2, 3, 0, 0, 0 });
    // The checks below reach the records by index with unchecked static casts, so this order has
    // to match theirs. Adding a record in the middle means renumbering all that come after it. The
    // fourteen records here and the end record make fifteen.
    RefPtr<EMFObject> emf = Read(EMF({ Rec(84, text), Rec(84, bare), Rec(95, user), Rec(95, dash),
        Rec(71, Bytes().U32({ 0, 0, 0, 0, 64, 1 }).Raw(region.Get())), Rec(76, blt), Rec(77, noBitmap), Rec(41, angle),
        Rec(108, small), Rec(118, grad), Rec(110, escape),
        Rec(92, Bytes().U32({ 0, 0, 0, 0, 5 }).Zeros(20).Raw({ 6, 2, 2, 2, 3, 0, 0, 0 })),
        Rec(75, Bytes().U32({ 0, 5 })), Rec(34, Bytes().U32({ 0xFFFFFFFF })) }));
    ASSERT_TRUE(emf);
    ASSERT_EQ(emf->m_pRecords.size(), 15u);
    const auto& t = static_cast<const EMR_EXTTEXTOutWRecord&>(*emf->m_pRecords[0]);
    // Three 16-bit characters without the padding unit: 6 bytes.
    EXPECT_EQ(t.wEmrText.StringBuffer.size(), 6u);
    EXPECT_EQ(t.wEmrText.DxBuffer, std::vector<uint32_t>({ 1, 2, 3, 4, 5, 6 }));
    const auto& b = static_cast<const EMR_EXTTEXTOutWRecord&>(*emf->m_pRecords[1]);
    EXPECT_EQ(b.wEmrText.offDx, 0u);
    EXPECT_EQ(b.wEmrText.StringBuffer, std::vector<uint8_t>({ 'z', 0 }));
    EXPECT_TRUE(b.wEmrText.DxBuffer.empty());
    EXPECT_EQ(static_cast<const EMR_EXTCREATEPENRecord&>(*emf->m_pRecords[2]).elp.StyleEntry,
        std::vector<uint32_t>({ 1, 2, 3, 4 }));
    EXPECT_TRUE(static_cast<const EMR_EXTCREATEPENRecord&>(*emf->m_pRecords[3]).elp.StyleEntry.empty());
    EXPECT_EQ(static_cast<const EMFRegionRecord&>(*emf->m_pRecords[4]).RgnData.Data.size(), 2u);
    const auto& bb = static_cast<const EMR_BITBLTRecord&>(*emf->m_pRecords[5]);
    EXPECT_EQ(bb.BitmapBuffer.size(), 44u);
    // This record type has no source extent of its own, so the destination's 30 by 40 is expected
    // in its place.
    EXPECT_EQ(bb.cxSrc, 30);
    EXPECT_EQ(bb.cySrc, 40);
    EXPECT_FALSE(static_cast<const EMR_STRETCHBLTRecord&>(*emf->m_pRecords[6]).m_bHasBitmapBuffer);
    const auto& a = static_cast<const EMR_ANGLEARCRecord&>(*emf->m_pRecords[7]);
    EXPECT_EQ(a.StartAngle, 30.0f);
    EXPECT_EQ(a.SweepAngle, 90.0f);
    const auto& s = static_cast<const EMR_SMALLTEXTOutRecord&>(*emf->m_pRecords[8]);
    // The two characters and their two bytes of padding are both counted, unlike in the 16-bit
    // text record above.
    EXPECT_EQ(s.m_ulTextStringLength, 4u);
    EXPECT_EQ(s.TextString[0], 'h');
    const auto& g = static_cast<const EMR_GRADIENTFILLRecord&>(*emf->m_pRecords[9]);
    EXPECT_EQ(g.Vertices.size(), 3u);
    EXPECT_EQ(g.Indexes, std::vector<uint32_t>({ 0, 1, 2 }));
    const auto& e = static_cast<const EMFBytesRecord&>(*emf->m_pRecords[10]);
    EXPECT_EQ(e.DriverName.size(), 10u);
    // The name takes 10 bytes and the data 3. The three bytes of padding behind them belong to
    // neither.
    EXPECT_EQ(e.Data, std::vector<uint8_t>({ 1, 2, 3 }));
    EXPECT_EQ(static_cast<const PolyRecordBase&>(*emf->m_pRecords[11]).abTypes.size(), 5u);
    EXPECT_FALSE(static_cast<const EMR_EXTSELECTCLIPRGNRecord&>(*emf->m_pRecords[12]).m_bHasRgnData);
    // The stored 0xFFFFFFFF has to come back as -1, because a restore reads a negative value as a
    // number of steps back.
    EXPECT_EQ(static_cast<const EMFValueStateRecord&>(*emf->m_pRecords[13]).GetSigned(), -1);
    EXPECT_EQ(static_cast<const EMR_EOFRecord&>(*emf->m_pRecords[14]).SizeLast, 20u);
}

// A comment whose DataSize is smaller than its kind's identifiers is kept
// as a private comment of that many bytes, and the reading goes on.
TEST(EMFReader, ShortCommentsAreKeptAsPrivateOnes)
{
    // A size of 2 cannot hold the four-byte identifier, even though all its bytes stand in the
    // record. In the third record the size of 4 covers the identifier but not the number 2 after
    // it, so that one is not a group comment either.
    RefPtr<EMFObject> emf = Read(EMF({ Rec(70, Bytes().U32({ 2, 0x2B464D45 })), Rec(70, Bytes().U32({ 2, 0 })),
        Rec(70, Bytes().U32({ 4, 0x43494447, 2 })), Rectangle(0, 0, 1, 1) }));
    ASSERT_TRUE(emf);
    ASSERT_EQ(Types(*emf), std::vector<uint32_t>({ 70, 70, 70, 43, 14 }));
    for (size_t i = 0; i < 3; ++i) {
        const auto* comment = dynamic_cast<const EMR_COMMENTRecord*>(emf->m_pRecords[i].get());
        ASSERT_TRUE(comment);
        EXPECT_EQ(comment->PrivateData.size(), i == 2 ? 4u : 2u);
    }
    // The first comment has the EMF+ identifier in its bytes, but too short a size for it, so it
    // must not count as EMF+ content.
    EXPECT_FALSE(emf->HasEMFPlus());
}

TEST(EMFReader, FontFormFollowsTheRecordSize)
{
    // The extra bytes come after the 92 bytes of the basic font structure, which gives 92, 320 and
    // 356 bytes. Just the last is long enough here to be read in the form that m_bIsExDv marks.
    struct Case {
        uint32_t extra;
        bool exDv;
    } cases[] = { { 0, false }, { 228, false }, { 264, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        Bytes font;
        font.U32({ 1, uint32_t(-12), 0, 0, 0, 700 }).Zeros(8);
        // All 32 units of the name field are filled, so there is no zero to stop at. Reading on
        // until one came up would run into the bytes that follow.
        for (int i = 0; i < 32; ++i)
            font.U16({ uint16_t('A' + i) });
        font.Zeros(c.extra);
        RefPtr<EMFObject> emf = Read(EMF({ Rec(82, font) }));
        ASSERT_TRUE(emf);
        ASSERT_EQ(emf->m_pRecords.size(), 2u);
        const auto& f = static_cast<const EMR_EXTCREATEFONTINDIRECTWRecord&>(*emf->m_pRecords[0]);
        EXPECT_EQ(f.elw.m_bIsExDv, c.exDv);
        // A face name without terminator keeps all 32 units.
        EXPECT_EQ(f.elw.GetFacename().size(), 32u);
    }
}

// Each hostile record ends the read where it stands: the records before it
// stay, nothing is allocated for bytes that are not there, nothing crashes.
TEST(EMFReader, HostileSizesEndTheReadKeepingEarlierRecords)
{
    // At two bytes a character, 2^31 characters take 2^32 bytes, which is 0 in 32 bits, so a
    // length check on the wrapped product would pass. The bitmap case works the same way:
    // 0xFFFFFFF0 + 0x20 wraps to 16.
    const uint32_t big = 0x80000000u;
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    } cases[] = {
        { "cbBmi + cbBits overflowing",
            Rec(81, Bytes().Zeros(16).U32({ 0, 0, 0, 0, 2, 2, 80, 0xFFFFFFF0, 80, 0x20, 0, 0x00CC0020, 2, 2 })) },
        { "offBmi past the record",
            Rec(81, Bytes().Zeros(16).U32({ 0, 0, 0, 0, 2, 2, 0xFFFFFF00, 40, 80, 4, 0, 0x00CC0020, 2, 2 })) },
        { "offString past the record",
            Rec(84, Bytes().U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 0, 0, 1, 0xFFFFFFF0, 0x100, 0 })) },
        { "offDx past the record",
            Rec(84, Bytes().U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 0, 0, 1, 60, 0x100, 9999 }).Zeros(4)) },
        { "Chars 2^31", Rec(84, Bytes().U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 0, 0, big, 60, 0x2100, 60 })) },
        { "nDescription 2^31", Rec(70, Bytes().U32({ 28, 0x43494447, 2, 0, 0, 0, 0, big })) },
        { "NumStyleEntries 2^32 - 1", Rec(95, Bytes().U32({ 1, 0, 0, 0, 0, 0x00010007, 1, 0, 0, 0, 0xFFFFFFFF })) },
        { "NumAxes 2^31", Rec(82, Bytes().U32({ 1 }).Zeros(92 + 256 + 4).U32({ big }).Zeros(8)) },
        { "RgnDataSize not 32 + 16k", Rec(75, Bytes().U32({ 40, 5 }).Zeros(32 + 8)) },
        { "cbName + cbData overflowing", Rec(113, Bytes().U32({ 0, 0xFFFFFFF0, 0x20 }).Zeros(8)) },
        { "points past the record", Rec(3, Bytes().U32({ 0, 0, 0, 0, 0x40000000 })) },
        { "palette past the record", Rec(49, Bytes().U32({ 1 }).U16({ 0x300, 0xFFFF })) },
        { "multi-format sizes overflowing",
            Rec(70, Bytes().U32({ 36, 0x43494447, 0x40000004, 0, 0, 0, 0, 2, 0, 0, 0xFFFFFFFF, 0, 0, 0, 2, 0 })) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<EMFObject> emf = Read(EMF({ Rectangle(0, 0, 1, 1), c.record, Rectangle(0, 0, 2, 2) }));
        ASSERT_TRUE(emf);
        ASSERT_FALSE(emf->m_pRecords.empty());
        EXPECT_EQ(emf->m_pRecords[0]->Type_, 43u);
        // At most the two rectangles, the record between them and the end record. The bound leaves
        // room for a hostile record that is kept or stepped over, and rules out extra records made
        // from misread sizes.
        EXPECT_LE(emf->m_pRecords.size(), 4u);
        // The log is not looked at: this just runs the playback over whatever the reader kept.
        Play(EMF({ Rectangle(0, 0, 1, 1), c.record, Rectangle(0, 0, 2, 2) }));
    }
}

TEST(EMFReader, EveryPrefixOfTheSeedsReadsAndPlaysWithoutFault)
{
    for (const char* name : { "shapes.emf", "text.emf", "bitmaps.emf", "transforms.emf", "hostile.emf" }) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadSeed(name);
        ASSERT_FALSE(bytes.empty());
        size_t previous = 0;
        // Both ends are included, from no bytes at all up to the whole file. Each prefix is read
        // and played from the start, so the time grows with the square of a seed's size, which is
        // a reason to keep the seeds small.
        for (size_t n = 0; n <= bytes.size(); ++n) {
            RefPtr<EMFObject> emf = Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
            ASSERT_TRUE(emf);
            EXPECT_EQ(bool(emf->m_pHeaderRecord), n >= 88);
            // A longer prefix never holds fewer records.
            EXPECT_GE(emf->m_pRecords.size(), previous);
            previous = emf->m_pRecords.size();
            Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
            // Prefixes below 88 bytes give an object without a header, and that is drawn too, so
            // the playback has to cope with a missing header record.
            UIEMFHelper::drawEMFObject(emf.get(), *canvas, 64, 64);
        }
    }
}

TEST(EMFReader, EngineImagesOfOtherKindsReadNothing)
{
    const std::vector<uint8_t> bytes = EMF({ Rectangle(0, 0, 1, 1) });
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    Ref<Data> data = Data::Create(std::span<const uint8_t>(bytes));
    image->SetData(data.get());
    // The same EMF bytes are asked for twice and just the type differs, so the first, empty answer
    // comes from the type and not from the data. It must not stick to the image either, as the
    // second call has to succeed.
    image->m_type = ImageAttributes1::kImageWMF;
    EXPECT_FALSE(EMFHelper::GetEMFObject(image.get()));
    image->m_type = ImageAttributes1::kImageEMF;
    RefPtr<EMFObject> emf = EMFHelper::GetEMFObject(image.get());
    ASSERT_TRUE(emf);
    EXPECT_EQ(Types(*emf), std::vector<uint32_t>({ 43, 14 }));
}

// The world transform's four modes: a left-multiplied 16 undoes an earlier
// 1/16 (the shape after it comes out at its own size), right-multiplying
// applies after the current transform, identity resets whatever the
// values, set replaces.
TEST(EMFPlayback, WorldTransformModesCompose)
{
    // Every case plays its records and then the same rectangle from 10,10 to 20,20. With a scale
    // of 2 set, a left-multiplied shift of 5 acts first: (10 + 5) * 2 = 30. Right-multiplied it
    // acts last: 10 * 2 + 5 = 25. The factors are powers of two where it matters, so the results
    // are exact and can be compared as text.
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> before;
        std::string expected;
    } cases[] = {
        { "1/16 then left-multiplied 16",
            { Xform(36, { 0.0625f, 0, 0, 0.0625f, 0, 0 }, 2), Xform(36, { 16, 0, 0, 16, 0, 0 }, 2) },
            "R 10,10 r 20,10 r 20,20 r 10,20" },
        { "left-multiply puts the new one first",
            { Xform(36, { 2, 0, 0, 2, 0, 0 }, 4), Xform(36, { 1, 0, 0, 1, 5, 5 }, 2) },
            "R 30,30 r 50,30 r 50,50 r 30,50" },
        { "right-multiply puts it after", { Xform(36, { 2, 0, 0, 2, 0, 0 }, 4), Xform(36, { 1, 0, 0, 1, 5, 5 }, 3) },
            "R 25,25 r 45,25 r 45,45 r 25,45" },
        { "identity whatever its values", { Xform(36, { 3, 0, 0, 3, 0, 0 }, 4), Xform(36, { 9, 9, 9, 9, 9, 9 }, 1) },
            "R 10,10 r 20,10 r 20,20 r 10,20" },
        { "set", { Xform(36, { 3, 0, 0, 3, 0, 0 }, 4), Xform(36, { 0.5f, 0, 0, 0.5f, 0, 0 }, 4) },
            "R 5,5 r 10,5 r 10,10 r 5,10" },
        { "NaN, infinity and zeros are passed over",
            { Xform(35, { NAN, 0, 0, 1, 0, 0 }), Xform(36, { INFINITY, 0, 0, 1, 0, 0 }, 2),
                Xform(36, { 0, 0, 0, 0, 0, 0 }, 4), Xform(36, { 1, 0, 0, 1, 0, 0 }, 7) },
            "R 10,10 r 20,10 r 20,20 r 10,20" },
        // The world transform saved with the state comes back with it, so
        // a later left-multiply starts from the restored one.
        { "saved and restored with the state",
            { Rec(33), Xform(36, { 4, 0, 0, 4, 0, 0 }, 2), Rec(34, Bytes().U32({ uint32_t(-1) })),
                Xform(36, { 0.5f, 0, 0, 0.5f, 0, 0 }, 2) },
            "R 5,5 r 10,5 r 10,10 r 5,10" },
        { "zero window and viewport extents are passed over",
            { Rec(17, Bytes().U32({ 8 })), Rec(9, Bytes().U32({ 0, 0 })), Rec(11, Bytes().U32({ 0, 5 })) },
            "R 10,10 r 20,10 r 20,20 r 10,20" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records come in a vector, which EMF does not accept, so the file is put together by
        // hand. It has no end record, and the playback has to do without one.
        Bytes b = Header(88);
        for (const auto& r : c.before)
            b.Raw(r);
        b.Raw(Rectangle(10, 10, 20, 20));
        const std::vector<std::string> drawn = Drawn(Play(b.Get()));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], c.expected);
    }
}

std::vector<uint8_t> BitBlt(std::initializer_list<float> xform)
{
    Bytes b;
    // The bitmap header is at 100, after 8 bytes of type and size, 44 of fields, 24 of transform
    // and 24 of colour, usage, offsets and sizes. The pixels follow at 140, two of four bytes
    // each. Any change to the fields before them means new offsets.
    b.U32({ 0, 0, 2, 2, 0, 0, 2, 1, 0x00CC0020, 0, 0 }).F32(xform).U32({ 0, 0, 100, 40, 140, 8 });
    b.U32({ 40, 2, 1, 0x00200001, 0, 8, 0, 0, 0, 0 }).U32({ 0x00FF0000, 0x0000FF00 });
    return Rec(76, b);
}

// A bitmap's source transform is its own: the shape drawn after it keeps
// its size, and an all-zero one draws nothing for that bitmap alone.
TEST(EMFPlayback, BitBltSourceTransformAppliesToTheBitmapAlone)
{
    const std::string scaled = Play(EMF({ BitBlt({ 2, 0, 0, 2, 0, 0 }), Rectangle(10, 10, 20, 20) }));
    EXPECT_NE(scaled.find("drawImage"), std::string::npos);
    EXPECT_EQ(Drawn(scaled), std::vector<std::string>({ "R 10,10 r 20,10 r 20,20 r 10,20" }));
    // An all-zero matrix has no inverse, so there is no way to place the source. That must cost
    // the bitmap alone and not end the playback.
    const std::string zero = Play(EMF({ BitBlt({ 0, 0, 0, 0, 0, 0 }), Rectangle(10, 10, 20, 20) }));
    EXPECT_EQ(zero.find("drawImage"), std::string::npos);
    EXPECT_EQ(Drawn(zero), std::vector<std::string>({ "R 10,10 r 20,10 r 20,20 r 10,20" }));
}

TEST(EMFPlayback, TextBeforeAnyTextColourIsBlack)
{
    Bytes font;
    // The five letters take 10 bytes, and 54 zeros fill the name field up to its 64, which also
    // ends the name.
    font.U32({ 1, uint32_t(-12), 0, 0, 0, 400 }).Zeros(8).U16({ 'A', 'r', 'i', 'a', 'l' }).Zeros(54);
    Bytes text;
    text.U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 5, 6, 2, 60, 0x100, 0 }).U16({ 'o', 'k' });
    const std::string log = Play(EMF({ Rec(82, font), Rec(84, text) }));
    const size_t black = log.find("makeColorB 0 0 0 255 -> ");
    ASSERT_NE(black, std::string::npos);
    // The 24 is the length of the searched text, so what is left of the line is the name the
    // canvas log gives the colour. A change to the searched text needs a new number here.
    const std::string name = log.substr(black + 24, log.find('\n', black) - black - 24);
    const size_t draw = log.find("drawTextAtPoint \"ok\"");
    ASSERT_NE(draw, std::string::npos);
    // Searching backwards from the text accepts a setting of the black colour that comes before it
    // and not one that comes after.
    EXPECT_NE(log.rfind("setFillColor " + name, draw), std::string::npos);
}

TEST(EMFPlayback, RestoresNeverPassTheSavedStates)
{
    // A negative value is a number of steps back: -3 after four saves restores three times, and
    // the save left over adds no restoreState to the log. The values 0 and 5 are expected to
    // restore once. The lowest int is cut down to the two states there are, and it cannot simply
    // be negated, since its opposite does not fit an int.
    struct Case {
        int32_t savedDC;
        int saves;
        size_t restores;
    } cases[] = { { -3, 4, 3 }, { 0, 2, 1 }, { 5, 2, 1 }, { std::numeric_limits<int32_t>::min(), 2, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedDC);
        Bytes b = Header(88);
        for (int i = 0; i < c.saves; ++i)
            b.Raw(Rec(33));
        b.Raw(Rec(34, Bytes().U32({ uint32_t(c.savedDC) })));
        const std::string log = Play(b.Get());
        size_t count = 0;
        for (size_t at = log.find("restoreState"); at != std::string::npos; at = log.find("restoreState", at + 1))
            ++count;
        EXPECT_EQ(count, c.restores);
    }
}

// Arcs whose ends lie at the far edges of the coordinate range: the
// tangents are worked out in doubles, so no coordinate is negated as an int.
TEST(EMFPlayback, ArcsAtTheCoordinateLimitsPlay)
{
    const int32_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    for (int32_t x : { low, high }) {
        SCOPED_TRACE(x);
        // The box has its centre at 20,20, so the distance from there to the lowest coordinate,
        // -2147483648 - 20, is already out of range for an int. Both the start and the end point
        // take one of the extremes.
        const Bytes arc = Bytes().U32({ 0, 0, 40, 40, uint32_t(x), uint32_t(low), 20, uint32_t(x) });
        const std::string log = Play(EMF({ Rec(45, arc), Rectangle(0, 0, 2, 2) }));
        // The arc and the rectangle after it, in finite numbers.
        EXPECT_EQ(Drawn(log).size(), 2u) << log;
        EXPECT_EQ(log.find("nan"), std::string::npos);
    }
}

std::vector<uint8_t> Poly(uint32_t type, std::initializer_list<int32_t> xy)
{
    Bytes b;
    // The count is half the number of values, so the list must hold whole x, y pairs.
    b.U32({ 0, 0, 0, 0, uint32_t(xy.size() / 2) });
    for (int32_t v : xy)
        b.U32({ uint32_t(v) });
    return Rec(type, b);
}

// Paths and shapes: what a bracket collects, what is drawn at once, and
// where a lone line starts.
TEST(EMFPlayback, BracketsCollectAndShapesDrawAtOnce)
{
    const std::vector<uint8_t> triangle = Poly(3, { 10, 10, 30, 10, 20, 30 });
    // Type 59 opens a bracket and 60 closes it. A polygon drawn from a path ends in two closing
    // marks, a polygon drawn at once in one, which tells the two ways apart. In the case with two
    // polygons, the second outline must not contain the first triangle again: drawing the path
    // also uses it up.
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> records;
        std::vector<std::string> drawn;
    } cases[] = {
        { "an ellipse in a bracket is drawn at once", { Rec(59), Rec(42, Bytes().U32({ 0, 0, 10, 10 })), Rec(60) },
            { "E 0,0 e 10,10" } },
        { "a polygon in a bracket waits for the path's drawing", { Rec(59), triangle, Rec(60) }, {} },
        { "and is filled by EMR_FILLPATH", { Rec(59), triangle, Rec(60), Rec(62, Bytes().Zeros(16)) },
            { "M 10,10 L 30,10 L 20,30 Z Z" } },
        { "a polygon after EMR_STROKEANDFILLPATH is drawn alone",
            { Rec(59), triangle, Rec(60), Rec(63, Bytes().Zeros(16)), Poly(3, { 0, 0, 5, 0, 5, 5 }) },
            { "M 10,10 L 30,10 L 20,30 Z Z", "M 0,0 L 5,0 L 5,5 Z" } },
        { "a line without a move starts at 0,0", { Rec(54, Bytes().U32({ 7, 8 })) }, { "M 0,0 L 7,8" } },
        { "a pie of an empty box draws nothing", { Rec(47, Bytes().U32({ 0, 0, 0, 10, 0, 0, 0, 0 })) }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = Header(88);
        for (const auto& r : c.records)
            b.Raw(r);
        EXPECT_EQ(Drawn(Play(b.Get())), c.drawn);
    }
    // The arc direction turns the pie's sweep: 3 pi / 2 counter-clockwise,
    // -pi / 2 clockwise.
    for (uint32_t direction : { 1u, 2u }) {
        SCOPED_TRACE(direction);
        // The box from 60,60 to 90,90 gives the centre 75,75 and the radius 15. The start point
        // 90,75 lies at angle 0 and the end point 75,60 straight above the centre, so the
        // direction alone decides between the long and the short way round.
        const std::string log = Play(
            EMF({ Rec(57, Bytes().U32({ direction })), Rec(47, Bytes().U32({ 60, 60, 90, 90, 90, 75, 75, 60 })) }));
        EXPECT_NE(
            log.find(direction == 1 ? "arcTo 75 75 15 0 4.712389" : "arcTo 75 75 15 0 -1.5707965"), std::string::npos);
    }
}

// Pattern brushes: a top-down one makes a pattern of its size, one past the
// pixel budget makes none, and the fill goes on as it was.
TEST(EMFPlayback, PatternBrushesOfHostileHeaders)
{
    auto pattern = [](int32_t width, int32_t height, std::vector<uint8_t> bits) {
        Bytes b;
        // The header starts at 32, after type, size and six fields. With two palette entries it is
        // 40 + 8 = 48 bytes long, which puts the bits at 80. The height is passed on with its
        // sign, and a negative one means that the top row is stored first.
        b.U32({ 1, 0, 32, 48, 80, uint32_t(bits.size()) });
        b.U32({ 40, uint32_t(width), uint32_t(height), 0x00080001, 0, 0, 0, 0, 2, 0 });
        b.U32({ 0x00FF0000, 0x000000FF }).Raw(bits);
        return Rec(94, b);
    };
    // Each row of one 8-bit pixel is padded to four bytes, so the two rows hold entry 0 and entry
    // 1. The second brush takes the same handle with 0x10000 by 0x10000 pixels, a product of 2^32
    // that would be 0 in 32 bits, so the budget check needs a wider type.
    const std::string log = Play(EMF({ pattern(1, -2, { 0, 0, 0, 0, 1, 0, 0, 0 }), Rec(37, Bytes().U32({ 1 })),
        pattern(0x10000, 0x10000, { 0, 0, 0, 0 }), Rec(37, Bytes().U32({ 1 })), Rectangle(0, 0, 9, 9) }));
    // One pattern made and set; the huge one leaves it.
    size_t made = 0;
    for (size_t at = log.find("setFillPattern"); at != std::string::npos; at = log.find("setFillPattern", at + 1))
        ++made;
    EXPECT_EQ(made, 1u);
    EXPECT_NE(log.find("makeImage 1 2 8 32 4 8194 0 8"), std::string::npos);
    EXPECT_EQ(Drawn(log).size(), 1u);
    // Decoding keeps the stored row order, each row's entry its colour.
    RefPtr<EMFObject> emf = Read(EMF({ pattern(1, -2, { 0, 0, 0, 0, 1, 0, 0, 0 }) }));
    ASSERT_TRUE(emf);
    const auto& brush = static_cast<const EMR_CREATEDIBPATTERNBRUSHPTRecord&>(*emf->m_pRecords[0]);
    // The buffer holds the header, the palette and the bits in one piece, so cbBmi is both the
    // length of the first two and the place where the bits begin.
    const BitmapInfoHeader h = UIEMFHelper::SetupBitmapHeader(brush.BitmapBuffer.data(), brush.cbBmi);
    const std::vector<uint8_t> rows
        = UIEMFHelper::BitmapBufferFromDibBitsExt(h, brush.cbBmi, 8, 1, 2, brush.BitmapBuffer);
    // Two pixels of four bytes in the order blue, green, red, alpha. That makes index 2 the red of
    // the first pixel and index 4 the blue of the second.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[2], 255); // stored first row: entry 0, red
    EXPECT_EQ(rows[4], 255); // stored second row: entry 1, blue
}

// Run-length bits expand to the rows they describe: repeated runs,
// absolute runs with their padding, the end of a row and of the bitmap.
TEST(EMFPlayback, RunLengthBitmapsExpand)
{
    Bytes b;
    b.U32({ 40, 4, 2, 0x00080001, 1, 0, 0, 0, 3, 0 });
    b.U32({ 0x00000000, 0x00FF0000, 0x000000FF });
    // First row: 3,1 is three red pixels, 1,2 one blue, and 0,0 ends the row. Second row: 0,3
    // announces three pixels given one by one, 2,1,2, and a padding byte makes their number even.
    // Then 1,0 is one black pixel and 0,1 ends the bitmap.
    b.Raw({ 3, 1, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 1, 0, 0, 1 });
    const std::vector<uint8_t> buffer = b.Get();
    const BitmapInfoHeader h = UIEMFHelper::SetupBitmapHeader(buffer.data(), 52);
    // The 52 bytes are the 40 of the header and three palette entries. The 16 is the length of the
    // run-length stream, not of the expanded pixels.
    const std::vector<uint8_t> pixels = UIEMFHelper::BitmapBufferFromDibBitsExt(h, 52, 16, 4, 2, buffer);
    ASSERT_EQ(pixels.size(), 32u);
    const uint8_t red[] = { 0, 0, 255, 255 }, blue[] = { 255, 0, 0, 255 }, black[] = { 0, 0, 0, 255 };
    // The rows are expected in stored order, although a positive height means that the bottom one
    // is stored first.
    const uint8_t* expected[] = { red, red, red, blue, blue, red, blue, black };
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4),
            std::vector<uint8_t>(expected[i], expected[i] + 4));
    }
    // Runs past the rows and a cut stream write nothing outside them.
    Bytes hostile;
    // A run of 255 pixels meets a row of 4, a jump then goes 255 columns and 255 rows away, and
    // the last code announces 200 pixels with no bytes behind it. The result still has the full 4
    // * 2 * 4 = 32 bytes.
    hostile.U32({ 40, 4, 2, 0x00080001, 1, 0, 0, 0, 3, 0 }).U32({ 0, 0, 0 }).Raw({ 255, 1, 0, 2, 255, 255, 0, 200 });
    EXPECT_EQ(UIEMFHelper::BitmapBufferFromDibBitsExt(h, 52, 8, 4, 2, hostile.Get()).size(), 32u);
}

namespace {

std::string EMFGolden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/Metafile/golden/emf_" + name + ".log";
    // With the variable set, the file is rewritten and the actual text handed back, so the
    // comparison passes by itself. Without it, a missing file reads as empty text and the
    // comparison fails for any log that is not empty.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return actual;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The bit-block records whose operation takes no source paint their
// rectangle (brush, black, white) with or without a bitmap; DSTCOPY and the
// operations that would read the page paint nothing.
TEST(EMFPlayback, BitBlockFillsFollowTheirOperation)
{
    // A null colour means that the rectangle must not be painted. An empty string means that it
    // must be, with the colour left unchecked, as for the brush.
    struct Case {
        uint32_t rop;
        const char* colour;
    };
    for (const Case& c : { Case { 0x00F00021, "" }, Case { 0x00000042, "setFillColorB 0 0 0 255" },
             Case { 0x00FF0062, "setFillColorB 255 255 255 255" }, Case { 0x00AA0029, nullptr },
             Case { 0x00550009, nullptr } }) {
        for (uint32_t type : { 76u, 77u }) {
            SCOPED_TRACE(std::to_string(c.rop) + " " + std::to_string(type));
            Bytes blt;
            blt.U32({ 0, 0, 0, 0, 5, 10, 20, 30, c.rop, 0, 0 }).F32({ 1, 0, 0, 1, 0, 0 }).U32({ 0, 0, 0, 0, 0, 0 });
            // The stretching record has a source extent at its end, which the plain one lacks.
            if (type == 77)
                blt.U32({ 4, 4 });
            const std::string log = Play(EMF({ Rec(type, blt) }));
            // The destination 5,10 with a size of 20 by 30 gives the corners 5,10 and 25,40.
            const size_t rect = log.find("0 | fill @ R 5,10 r 25,10 r 25,40 r 5,40");
            if (!c.colour) {
                EXPECT_EQ(rect, std::string::npos) << log;
                continue;
            }
            ASSERT_NE(rect, std::string::npos) << log;
            if (*c.colour) {
                EXPECT_NE(log.rfind(c.colour, rect), std::string::npos) << log;
            }
        }
    }
}

// EMR_EXTTEXTOUTW with an advance for each character: every character at
// the sum of those before it, right-aligned text ending at its reference,
// spaces drawn as nothing; the face the font names and its weight.
TEST(EMFPlayback, TextFollowsItsAdvancesInItsFace)
{
    Bytes font;
    font.U32({ 1, uint32_t(-12), 0, 0, 0, 700 }).Zeros(8).U16({ 'C', 'a', 'r', 'l', 'i', 't', 'o' }).Zeros(50);
    Bytes text;
    // The four units at 60 take 8 bytes, so the advances start at 68, one 32-bit value for each of
    // the three characters. The fourth unit is padding.
    text.U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 50, 6, 3, 60, 0x100, 68 }).U16({ 'a', ' ', 'b', 0 });
    text.U32({ 7, 5, 9 });
    for (uint32_t align : { 0u, 2u, 6u }) {
        SCOPED_TRACE(align);
        const std::string log = Play(EMF({ Rec(22, Bytes().U32({ align })), Rec(82, font), Rec(84, text) }));
        EXPECT_NE(log.find("makeFont \"Carlito\" 12 2"), std::string::npos) << log;
        // The advances add up to 7 + 5 + 9 = 21, so right-aligned text starts 21 before its
        // reference point and centred text half of that. The "b" comes 7 + 5 = 12 after the start:
        // the space is not drawn, but its advance counts.
        const double start = align == 2 ? -21 : align == 6 ? -10.5 : 0;
        auto at = [](double x) {
            std::ostringstream s;
            s << x;
            return s.str();
        };
        EXPECT_NE(log.find("drawTextAtPoint \"a\" " + at(start) + " "), std::string::npos) << log;
        EXPECT_NE(log.find("drawTextAtPoint \"b\" " + at(start + 12) + " "), std::string::npos) << log;
        EXPECT_EQ(log.find("drawTextAtPoint \" \""), std::string::npos) << log;
    }
    // Without advances the run is drawn whole.
    Bytes shortDx;
    // An offDx of 0 means that there are no advances, so one call draws the whole string, its
    // space included.
    shortDx.U32({ 0, 0, 0, 0, 2 }).F32({ 1, 1 }).U32({ 50, 6, 3, 60, 0x100, 0 }).U16({ 'a', ' ', 'b', 0 });
    const std::string log = Play(EMF({ Rec(82, font), Rec(84, shortDx) }));
    EXPECT_NE(log.find("drawTextAtPoint \"a b\" 0 "), std::string::npos) << log;
}

// The fuzz seeds (fuzz/make_emf_seeds.py: shapes, paths, pens, text,
// bitmaps, world transforms, hostile values) played at 99 x 99: each call of
// the playback against its golden log.
TEST(EMFPlayback, SeedsLogAsTheirGoldenFiles)
{
    for (const char* name : { "shapes", "text", "bitmaps", "transforms", "hostile" }) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadSeed(std::string(name) + ".emf");
        ASSERT_FALSE(bytes.empty());
        const std::string log = Play(bytes);
        // The whole log is compared, so any added, dropped or reordered canvas call needs new
        // golden files. The log is passed to EMFGolden as well because that is where they are
        // written.
        EXPECT_EQ(log, EMFGolden(name, log));
    }
}

} // namespace emftest
