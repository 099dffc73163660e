// The metafile reader on hand-built records (edge cases, hostile sizes and
// every prefix) and the playback's calls on the recording canvas.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeBinary/WMFHelper.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/UILogic/UIWMFHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <initializer_list>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// A metafile: the 18-byte header, the records, META_EOF.
class WMFBuilder {
public:
    explicit WMFBuilder(uint16_t objects = 4)
    {
        Words({ 1, 9, 0x0300, 0, 0, objects });
        U32(0);
        Words({ 0 });
    }
    // A record of the function with its words; size from the words unless
    // given.
    WMFBuilder& Record(uint16_t function, std::initializer_list<uint16_t> words, int64_t size = -1)
    {
        U32(size < 0 ? uint32_t(3 + words.size()) : uint32_t(size));
        Words({ function });
        Words(words);
        return *this;
    }
    WMFBuilder& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    std::vector<uint8_t> Bytes(bool eof = true) const
    {
        std::vector<uint8_t> bytes = m_bytes;
        if (eof)
            bytes.insert(bytes.end(), { 3, 0, 0, 0, 0, 0 });
        return bytes;
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void Words(std::initializer_list<uint16_t> words)
    {
        for (uint16_t w : words) {
            m_bytes.push_back(uint8_t(w));
            m_bytes.push_back(uint8_t(w >> 8));
        }
    }

private:
    std::vector<uint8_t> m_bytes;
};

RefPtr<WMFObject> Read(const std::vector<uint8_t>& bytes)
{
    // At the end of a heap block of its own, so an over-read is caught.
    std::vector<uint8_t> copy(bytes);
    return WMFHelper::ReadFromWMFData(copy.data(), uint32_t(copy.size()), nullptr);
}

std::vector<uint16_t> Functions(const WMFObject& wmf)
{
    std::vector<uint16_t> out;
    for (const auto& record : wmf.m_pRecords)
        out.push_back(record->RecordFunction);
    return out;
}

std::string Play(const std::vector<uint8_t>& bytes, double w = 100, double h = 100)
{
    RefPtr<WMFObject> wmf = Read(bytes);
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    canvas->SetLogsDevicePoints(true);
    UIWMFHelper::drawWMFObject(wmf.get(), *canvas, w, h);
    return canvas->GetLogText();
}

} // namespace

TEST(WMFReader, HeaderForms)
{
    RefPtr<WMFObject> plain = Read(WMFBuilder().Bytes());
    ASSERT_TRUE(plain && plain->m_pHeaderRecord);
    EXPECT_TRUE(plain->GetHeader() == plain->m_pHeaderRecord.get());
    EXPECT_EQ(Functions(*plain), std::vector<uint16_t>({ META_EOF }));

    std::vector<uint8_t> placeable
        = { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0, 0xA0, 0x05, 0, 0, 0, 0, 0, 0 };
    std::vector<uint8_t> body = WMFBuilder().Bytes();
    placeable.insert(placeable.end(), body.begin(), body.end());
    RefPtr<WMFObject> boxed = Read(placeable);
    ASSERT_TRUE(boxed && boxed->GetPlaceable());
    EXPECT_EQ(boxed->GetPlaceable()->Inch, 1440);
    EXPECT_EQ(boxed->GetPlaceable()->BoundingBox.Right, 100);
    ASSERT_EQ(boxed->m_pRecords.size(), 2u);
    EXPECT_TRUE(dynamic_cast<META_HEADERRecord*>(boxed->m_pRecords[0].get()));

    // Too short for a header: an object without header or records.
    RefPtr<WMFObject> tiny = Read({ 1, 0, 9 });
    ASSERT_TRUE(tiny);
    EXPECT_FALSE(tiny->m_pHeaderRecord);
    EXPECT_TRUE(tiny->m_pRecords.empty());
}

TEST(WMFReader, RecordsAreReadAtTheirSize)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> functions;
    };
    const Case cases[] = {
        { "unknown function skipped by its size",
            WMFBuilder().Record(0x0999, { 1, 2, 3, 4, 5, 6, 7 }).Record(META_SAVEDC, {}).Bytes(),
            { META_SAVEDC, META_EOF } },
        { "sizes 0, 1 and 2 move on by the header",
            WMFBuilder().Record(META_SAVEDC, {}, 0).Record(META_SAVEDC, {}, 1).Record(META_SAVEDC, {}, 2).Bytes(),
            { META_EOF } },
        { "a record longer than its fields: the next one is read at its size",
            WMFBuilder().Record(META_SETTEXTALIGN, { 24, 0xFFFF, 0xFFFF }).Record(META_SAVEDC, {}).Bytes(),
            { META_SETTEXTALIGN, META_SAVEDC, META_EOF } },
        { "a font of size 19 keeps 14 face-name bytes and the next record starts 38 bytes on",
            WMFBuilder()
                .Record(META_CREATEFONTINDIRECT,
                    { 20, 0, 0, 0, 400, 0, 0, 0, 0, 0x6241, 0x6463, 0x6665, 0x6867, 0x6A69, 0x6C6B, 0x6E6D })
                .Record(META_SAVEDC, {})
                .Bytes(),
            { META_CREATEFONTINDIRECT, META_SAVEDC, META_EOF } },
        { "a polygon whose points run past its size ends the read",
            WMFBuilder().Record(META_SAVEDC, {}).Record(META_POLYGON, { 500, 1, 2 }).Record(META_SAVEDC, {}).Bytes(),
            { META_SAVEDC } },
        { "a negative string length fails its record only",
            WMFBuilder().Record(META_SAVEDC, {}).Record(META_TEXTOUT, { 0x8000, 0, 0 }).Bytes(), { META_SAVEDC } },
        { "an escape of 65535 bytes in a short record",
            WMFBuilder().Record(META_SAVEDC, {}).Record(META_ESCAPE, { 15, 0xFFFF, 0 }).Bytes(), { META_SAVEDC } },
        { "a size of 2^32-1 ends the reading after its record",
            WMFBuilder().Record(META_SAVEDC, {}, 0xFFFFFFFF).Record(META_SAVEDC, {}).Bytes(), { META_SAVEDC } },
        { "records after META_EOF are not read",
            [] {
                std::vector<uint8_t> b = WMFBuilder().Bytes();
                std::vector<uint8_t> more = { 3, 0, 0, 0, 0x1E, 0 };
                b.insert(b.end(), more.begin(), more.end());
                return b;
            }(),
            { META_EOF } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<WMFObject> wmf = Read(c.bytes);
        ASSERT_TRUE(wmf);
        EXPECT_EQ(Functions(*wmf), c.functions);
    }
    RefPtr<WMFObject> font = Read(cases[3].bytes);
    const auto* record = dynamic_cast<META_CREATEFONTINDIRECTRecord*>(font->m_pRecords[0].get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Font_.GetFacenameLength(), 14u);
    EXPECT_EQ(font->m_pRecords[1]->m_uiOffset, 18u + 38u);
}

TEST(WMFReader, DIBColourTablesAreSizedAsTheFormatSizesThem)
{
    // A 1-bit 2 x 2 DIB with ColorUsed 0: two quads, then 8 bytes of bits;
    // the record after it must still be found.
    WMFBuilder b;
    b.U32(3 + 11 + 20 + 4 + 4);
    b.Words({ META_STRETCHDIB });
    b.U32(0x00CC0020);
    b.Words({ 0, 2, 2, 0, 0, 2, 2, 0, 0 });
    b.U32(40);
    b.U32(2);
    b.U32(2);
    b.Words({ 1, 1 });
    for (int i = 0; i < 6; ++i)
        b.U32(0);
    b.Raw({ 0, 0, 0, 0, 255, 255, 255, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0 });
    b.Record(META_SAVEDC, {});
    RefPtr<WMFObject> wmf = Read(b.Bytes());
    ASSERT_TRUE(wmf);
    ASSERT_EQ(Functions(*wmf), std::vector<uint16_t>({ META_STRETCHDIB, META_SAVEDC, META_EOF }));
    const auto& dib = static_cast<META_STRETCHDIBRecord&>(*wmf->m_pRecords[0]).DIB;
    EXPECT_EQ(dib.ColorsUsed, 2u);
    EXPECT_EQ(dib.BitmapBufferLen, 8u);
    const std::string log = Play(b.Bytes());
    EXPECT_NE(log.find("makeImage 2 2 8 32 8 16388"), std::string::npos) << log;
}

TEST(WMFReader, EveryPrefixReadsWithoutFault)
{
    std::vector<uint8_t> bytes = WMFBuilder()
                                     .Record(META_CREATEPENINDIRECT, { 0, 2, 0, 0xFF, 0 })
                                     .Record(META_SELECTOBJECT, { 0 })
                                     .Record(META_POLYPOLYGON, { 2, 3, 2, 0, 0, 10, 0, 10, 10, 5, 5, 6, 6 })
                                     .Record(META_EXTTEXTOUT, { 5, 5, 2, 0, 0x4241, 10, 12 })
                                     .Bytes();
    const size_t full = Read(bytes)->m_pRecords.size();
    for (size_t n = 0; n <= bytes.size(); ++n) {
        RefPtr<WMFObject> wmf = Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        ASSERT_TRUE(wmf);
        EXPECT_LE(wmf->m_pRecords.size(), full);
        Play(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)), 64, 64);
    }
}

TEST(WMFPlayback, WindowMappingAndStates)
{
    // Origin (0, 0), extent (1000, -1000) on 100 x 100: y grows upwards.
    std::string log = Play(WMFBuilder()
                               .Record(META_SETWINDOWORG, { 0, 0 })
                               .Record(META_SETWINDOWEXT, { uint16_t(-1000), 1000 })
                               .Record(META_RECTANGLE, { uint16_t(-1000), 1000, 0, 0 })
                               .Bytes());
    EXPECT_NE(log.find("@ R 0,0 r 100,0 r 100,100 r 0,100"), std::string::npos) << log;

    // A zero extent or viewport factor is passed over: drawing stays visible.
    log = Play(WMFBuilder()
                   .Record(META_SETWINDOWEXT, { 500, 0 })
                   .Record(META_SCALEVIEWPORTEXT, { 1, 0, 1, 1 })
                   .Record(META_RECTANGLE, { 50, 50, 0, 0 })
                   .Bytes());
    EXPECT_NE(log.find("@ R 0,0 r 50,0 r 50,50 r 0,50"), std::string::npos) << log;

    // META_OFFSETWINDOWORG moves the window: the same rectangle lands 10
    // pixels further left and up.
    log = Play(WMFBuilder()
                   .Record(META_SETWINDOWEXT, { 200, 200 })
                   .Record(META_OFFSETWINDOWORG, { 20, 20 })
                   .Record(META_RECTANGLE, { 100, 100, 20, 20 })
                   .Bytes());
    EXPECT_NE(log.find("@ R 0,0 r 40,0 r 40,40 r 0,40"), std::string::npos) << log;

    // Three saves, RESTOREDC 1 restores two; -32768 never more than open.
    auto restores = [](const std::string& text) {
        size_t count = 0;
        for (size_t at = text.find("restoreState"); at != std::string::npos; at = text.find("restoreState", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(restores(Play(WMFBuilder()
                                .Record(META_SAVEDC, {})
                                .Record(META_SAVEDC, {})
                                .Record(META_SAVEDC, {})
                                .Record(META_RESTOREDC, { 1 })
                                .Bytes())),
        2u);
    EXPECT_EQ(restores(Play(WMFBuilder().Record(META_SAVEDC, {}).Record(META_RESTOREDC, { 0x8000 }).Bytes())), 1u);
}

TEST(WMFPlayback, ObjectsTextAndColours)
{
    // Slot reuse: three creations, delete 1, a fourth takes slot 1, and
    // selecting 1 sets that pen (blue); indexes past the table do nothing.
    std::string log = Play(WMFBuilder(3)
                               .Record(META_CREATEPENINDIRECT, { 0, 1, 0, 0xFF, 0 })
                               .Record(META_CREATEPENINDIRECT, { 0, 1, 0, 0xFF00, 0 })
                               .Record(META_CREATEPENINDIRECT, { 0, 1, 0, 0, 0xFF })
                               .Record(META_DELETEOBJECT, { 1 })
                               .Record(META_CREATEPENINDIRECT, { 0, 3, 0, 0, 0xFF })
                               .Record(META_SELECTOBJECT, { 1 })
                               .Record(META_SELECTOBJECT, { 70 })
                               .Bytes());
    EXPECT_NE(log.find("setLineWidth 3"), std::string::npos) << log;
    EXPECT_NE(log.find("setStrokeColorB 0 0 255 255"), std::string::npos) << log;

    // Text before a font: nothing; after it, black by default, decoded by
    // the font's character set (é in 1252; Cyrillic in 1251).
    const std::initializer_list<uint16_t> ansiFont = { 0xFFF4, 0, 0, 0, 400, 0, 0, 0, 0x7241, 0x6169, 0x006C };
    log = Play(WMFBuilder()
                   .Record(META_TEXTOUT, { 1, 'a', 10, 10 })
                   .Record(META_CREATEFONTINDIRECT, ansiFont)
                   .Record(META_SELECTOBJECT, { 0 })
                   .Record(META_TEXTOUT, { 1, 0xE9, 20, 20 })
                   .Bytes());
    EXPECT_EQ(log.find("\"a\""), std::string::npos) << log;
    EXPECT_NE(log.find("makeColorB 0 0 0 255"), std::string::npos) << log;
    EXPECT_NE(log.find("drawTextAtPoint \"\xC3\xA9\""), std::string::npos) << log;
    log = Play(WMFBuilder()
                   .Record(META_CREATEFONTINDIRECT, { 0xFFF4, 0, 0, 0, 400, 0, 0xCC00, 0, 0, 0x7241, 0x6169, 0x006C })
                   .Record(META_SELECTOBJECT, { 0 })
                   .Record(META_TEXTOUT, { 1, 0xC4, 20, 20 })
                   .Bytes());
    EXPECT_NE(log.find("drawTextAtPoint \"\xD0\x94\""), std::string::npos) << log;
    // In the symbol set the text goes through the font's table, its face
    // name does not: "Symbol" stays "Symbol".
    log = Play(WMFBuilder()
                   .Record(META_CREATEFONTINDIRECT, { 0xFFF4, 0, 0, 0, 400, 0, 0x0200, 0, 0, 0x7953, 0x626D, 0x6C6F })
                   .Record(META_SELECTOBJECT, { 0 })
                   .Record(META_TEXTOUT, { 1, 'a', 20, 20 })
                   .Bytes());
    EXPECT_NE(log.find("makeFont \"Symbol\""), std::string::npos) << log;
    EXPECT_NE(log.find("drawTextAtPoint \"\xCE\xB1\""), std::string::npos) << log;

    // META_EXTTEXTOUT with Dx (10, 12) at 5: characters at 5 and 15.
    log = Play(WMFBuilder()
                   .Record(META_CREATEFONTINDIRECT, ansiFont)
                   .Record(META_SELECTOBJECT, { 0 })
                   .Record(META_EXTTEXTOUT, { 30, 5, 2, 0, 0x4241, 10, 12 })
                   .Bytes());
    EXPECT_NE(log.find("drawTextAtPoint \"A\" 5 30"), std::string::npos) << log;
    EXPECT_NE(log.find("drawTextAtPoint \"B\" 15 30"), std::string::npos) << log;

    // ETO_CLIPPED text is clipped to its rectangle; without the option the
    // rectangle does not clip.
    for (uint16_t options : { 4, 2 }) {
        log = Play(WMFBuilder()
                       .Record(META_CREATEFONTINDIRECT, ansiFont)
                       .Record(META_SELECTOBJECT, { 0 })
                       .Record(META_EXTTEXTOUT, { 30, 5, 1, options, 0, 0, 20, 40, 'A' })
                       .Bytes());
        EXPECT_EQ(log.find("clipToRect 0 0 20 40") != std::string::npos, options == 4) << log;
    }
}

TEST(WMFReader, DrawingWindowExtent)
{
    // Pair records hold Y then X.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool found;
        double width, height;
    } cases[] = {
        { "a 1 x 1 window reset before the real one",
            WMFBuilder()
                .Record(META_SETMAPMODE, { 8 })
                .Record(META_SETWINDOWEXT, { 1, 1 })
                .Record(META_SETWINDOWORG, { 0, 0 })
                .Record(META_SETWINDOWEXT, { 564, 553 })
                .Record(META_RECTANGLE, { 50, 50, 0, 0 })
                .Record(META_SETWINDOWEXT, { 9, 9 })
                .Bytes(),
            true, 553, 564 },
        { "drawing before any window: the first set after it",
            WMFBuilder()
                .Record(META_RECTANGLE, { 50, 50, 0, 0 })
                .Record(META_SETWINDOWEXT, { 50, 100 })
                .Record(META_SETWINDOWEXT, { 7, 7 })
                .Bytes(),
            true, 100, 50 },
        { "negative extents", WMFBuilder().Record(META_SETWINDOWEXT, { uint16_t(-40), 30 }).Bytes(), true, 30, 40 },
        { "no window", WMFBuilder().Record(META_RECTANGLE, { 50, 50, 0, 0 }).Bytes(), false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<WMFObject> wmf = Read(c.bytes);
        ASSERT_TRUE(wmf);
        double width = 0, height = 0;
        EXPECT_EQ(wmf->GetDrawingWindowExtent(width, height), c.found);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(WMFPlayback, ComputeAngle)
{
    const float pi = 3.14159265f;
    struct Case {
        float x, y, angle;
    } cases[] = { { 0, 1, pi / 2 }, { 0, -1, -pi / 2 }, { 0, 0, -pi / 2 }, { -1, 0, pi }, { -1, 1, 3 * pi / 4 },
        { 1, -1, -pi / 4 } };
    for (const Case& c : cases)
        EXPECT_NEAR(UIWMFHelper::ComputeAngle(c.x, c.y), c.angle, 1e-6) << c.x << "," << c.y;
    // A pie of a zero-size box draws nothing.
    const std::string log = Play(WMFBuilder().Record(META_PIE, { 0, 0, 0, 0, 10, 10, 10, 10 }).Bytes());
    EXPECT_EQ(log.find("drawPath"), std::string::npos) << log;
}

namespace {

// A META_STRETCHDIB of the header words and extra bytes, at 8 x 8 pixels.
std::vector<uint8_t> StretchDIB(uint32_t headerSize, int32_t width, int32_t height, uint16_t bitCount,
    uint32_t compression, uint32_t imageSize, uint32_t colorUsed, size_t extra)
{
    WMFBuilder b;
    std::vector<uint8_t> dib;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib.push_back(uint8_t(v >> (8 * i)));
    };
    u32(headerSize);
    if (headerSize == 12) {
        dib.insert(dib.end(),
            { uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), 1, 0, uint8_t(bitCount), 0 });
    } else {
        u32(uint32_t(width));
        u32(uint32_t(height));
        dib.insert(dib.end(), { 1, 0, uint8_t(bitCount), uint8_t(bitCount >> 8) });
        u32(compression);
        u32(imageSize);
        u32(0);
        u32(0);
        u32(colorUsed);
        u32(0);
    }
    dib.resize(dib.size() + extra, 0x5A);
    if (dib.size() & 1)
        dib.push_back(0);
    b.U32(uint32_t(3 + 11 + dib.size() / 2));
    b.Words({ META_STRETCHDIB });
    b.U32(0x00CC0020);
    b.Words({ 0, 8, 8, 0, 0, 8, 8, 0, 0 });
    for (uint8_t byte : dib)
        b.Raw({ byte });
    b.Record(META_SAVEDC, {});
    return b.Bytes();
}

} // namespace

TEST(WMFReader, HostileInputIsRefusedOrBounded)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Whether the record after the hostile one is still read.
        bool readOn;
    };
    const Case cases[] = {
        { "DIB header size 0", StretchDIB(0, 2, 2, 24, 0, 0, 0, 64), false },
        { "DIB core header", StretchDIB(12, 2, 2, 24, 0, 0, 0, 16), true },
        { "DIB info header", StretchDIB(40, 2, 2, 24, 0, 0, 0, 16), true },
        { "DIB V4 header", StretchDIB(108, 2, 2, 24, 0, 0, 0, 68 + 16), true },
        { "DIB V5 header", StretchDIB(124, 2, 2, 24, 0, 0, 0, 84 + 16), true },
        { "DIB garbage header size", StretchDIB(0x7FFFFFF1, 2, 2, 24, 0, 0, 0, 16), false },
        { "width x planes x bits overflowing", StretchDIB(40, 0x7FFFFFFF, 2, 32, 0, 0, 0, 16), true },
        { "negative height", StretchDIB(40, 2, -2, 24, 0, 0, 0, 16), true },
        { "zero height", StretchDIB(40, 2, 0, 24, 0, 0, 0, 16), true },
        { "height 2^31", StretchDIB(40, 2, int32_t(0x80000000u), 24, 0, 0, 0, 16), true },
        { "ColorUsed 2^32-1", StretchDIB(40, 2, 2, 8, 0, 0, 0xFFFFFFFF, 16), false },
        { "compressed with a huge ImageSize", StretchDIB(40, 2, 2, 24, 1, 0xFFFFFFF0, 0, 16), true },
        { "8-bit indexes past the colour table", StretchDIB(40, 4, 4, 8, 0, 0, 1, 4 + 16), true },
        { "poly-polygon counts past the record",
            WMFBuilder().Record(META_POLYPOLYGON, { 2, 3, 40000, 0, 0, 1, 1, 2, 2 }).Record(META_SAVEDC, {}).Bytes(),
            false },
        { "65535 polygons", WMFBuilder().Record(META_POLYPOLYGON, { 0xFFFF }).Record(META_SAVEDC, {}).Bytes(), false },
        { "region scans past the record",
            WMFBuilder()
                .Record(META_CREATEREGION, { 0, 6, 0, 0, 0, 30000, 0, 0, 0, 10, 10 })
                .Record(META_SAVEDC, {})
                .Bytes(),
            false },
        { "no objects, then creations and selections past the table",
            WMFBuilder(0)
                .Record(META_CREATEPENINDIRECT, { 0, 1, 0, 0, 0 })
                .Record(META_SELECTOBJECT, { 0 })
                .Record(META_DELETEOBJECT, { 9 })
                .Record(META_SAVEDC, {})
                .Bytes(),
            true },
        { "a font 32767 high",
            WMFBuilder()
                .Record(META_CREATEFONTINDIRECT, { 0x7FFF, 0, 0, 0, 400, 0, 0, 0, 0, 0x4141 })
                .Record(META_SELECTOBJECT, { 0 })
                .Record(META_TEXTOUT, { 1, 'a', 0, 0 })
                .Record(META_SAVEDC, {})
                .Bytes(),
            true },
        { "a font record below 12 words", WMFBuilder().Record(META_CREATEFONTINDIRECT, {}, 8).Bytes(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<WMFObject> wmf = Read(c.bytes);
        ASSERT_TRUE(wmf);
        const std::vector<uint16_t> functions = Functions(*wmf);
        const bool readOn = std::find(functions.begin(), functions.end(), META_SAVEDC) != functions.end();
        EXPECT_EQ(readOn, c.readOn);
        Play(c.bytes, 64, 64);
    }
    // The V4 header's bits are found after its 108 bytes: the 2 x 2 picture
    // is drawn from the 0x5A bytes past the header, not from its fields.
    RefPtr<WMFObject> v4 = Read(cases[3].bytes);
    const auto& dib = static_cast<META_STRETCHDIBRecord&>(*v4->m_pRecords[0]).DIB;
    EXPECT_EQ(dib.BitmapBufferLen, 16u);
    EXPECT_EQ(dib.BitmapBuffer[0], 0x5A);
}

TEST(WMFReader, AMillionRecordsReadAndPlayInTime)
{
    WMFBuilder b;
    for (int i = 0; i < 1000000; ++i)
        b.Record(META_SAVEDC, {});
    b.Record(META_RESTOREDC, { 0 });
    const std::vector<uint8_t> bytes = b.Bytes();
    RefPtr<WMFObject> wmf = Read(bytes);
    ASSERT_TRUE(wmf);
    EXPECT_EQ(wmf->m_pRecords.size(), 1000002u);
    // Every save is restored by the one RESTOREDC 0, and none beyond.
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    UIWMFHelper::drawWMFObject(wmf.get(), *canvas, 64, 64);
    size_t restores = 0;
    for (const std::string& line : canvas->GetLog())
        restores += line == "restoreState";
    EXPECT_EQ(restores, 1000000u);
}

TEST(WMFReader, EngineImagesOfOtherKindsReadNothing)
{
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    const std::vector<uint8_t> bytes = WMFBuilder().Bytes();
    image->SetData(Data::Create(std::span<const uint8_t>(bytes)).get());
    image->m_type = ImageAttributes1::kImageEMF;
    EXPECT_FALSE(WMFHelper::GetWMFObject(image.get()));
    image->m_type = ImageAttributes1::kImageWMF;
    RefPtr<WMFObject> wmf = WMFHelper::GetWMFObject(image.get());
    ASSERT_TRUE(wmf);
    EXPECT_TRUE(wmf->m_pHeaderRecord);
}

namespace {

std::string MetafileGolden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/Metafile/golden/" + name + ".log";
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

// The fuzz seeds (fuzz/make_wmf_seeds.py: every shape, text with and
// without spacing, a DIB, hostile sizes) played at 100 x 100: each call of
// the playback against its golden log.
TEST(WMFPlayback, SeedsLogAsTheirGoldenFiles)
{
    for (const char* name : { "shapes", "text", "dib", "hostile" }) {
        SCOPED_TRACE(name);
        std::ifstream in(
            std::string(KELMO_TEST_SOURCE_DIR) + "/../fuzz/seeds/fuzz_wmf/" + name + ".wmf", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        const std::string log = Play(bytes);
        EXPECT_EQ(log, MetafileGolden(name, log));
    }
}

TEST(WMFPlayback, TextIsDecodedByTheFontsCharacterSet)
{
    struct Case {
        uint8_t charSet;
        std::vector<uint8_t> bytes;
        std::u16string text;
    } cases[] = {
        { 0, { 'H', 0xE9 }, u"H\u00E9" },
        { 161, { 0xE9 }, u"\u03B9" },
        { 134, { 0xD6, 0xD0, 0xCE, 0xC4 }, u"\u4E2D\u6587" },
        { 128, { 0x82, 0xA0 }, u"\u3042" },
        { 204, { 0xC4 }, u"\u0414" },
        // Symbol: Greek letters and operators by the font's published table;
        // the bracket pieces (0xE6) and unmapped bytes (0xF0, 0xFF) keep their
        // private-use point, which the text layer's symbol map draws.
        { 2, { 'a', 'D', 0xE5, 0xB4, '(', 0xE6, 0xF0, 0xFF }, u"\u03B1\u0394\u2211\u00D7(\uF0E6\uF0F0\uF0FF" },
        // A lead byte without its trail: the run is decoded leniently (the
        // cut character as the converter's substitute), not lost.
        { 128, { 'a', 0x82 }, u"a\u001A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.charSet));
        Ref<String> text = UIWMFHelper::DecodeText(c.bytes.data(), uint32_t(c.bytes.size()), c.charSet);
        EXPECT_TRUE(text->Equals(c.text)) << text->UTF8();
    }
    // Strict decoding answers none for bytes the code page refuses.
    const uint8_t broken[] = { 'a', 0x82 };
    EXPECT_FALSE(MobileHelper::newStringWithBytes(broken, 0, 2, WindowsCodePageEncoding(932)));
    EXPECT_TRUE(MobileHelper::newStringWithBytes(broken, 0, 1, WindowsCodePageEncoding(932)));
}

TEST(WMFPlayback, SymbolSetFacesOtherThanSymbolKeepTheirPrivateUseCodes)
{
    // LOGFONT words: height, width, escapement, orientation, weight,
    // italic|underline, strike|charset, precisions, quality|pitch, name.
    auto font = [](uint8_t charSet, const char* name) {
        std::vector<uint16_t> words = { 0xFFF4, 0, 0, 0, 400, 0, uint16_t(charSet << 8), 0, 0 };
        const size_t n = std::strlen(name) + 1;
        for (size_t i = 0; i < n; i += 2)
            words.push_back(uint16_t(uint8_t(name[i]) | (i + 1 < n ? uint8_t(name[i + 1]) : 0) << 8));
        return words;
    };
    struct Case {
        uint8_t charSet;
        const char* face;
        const char* drawn; // UTF-8 of the drawn "n"
    } cases[] = {
        // A Wingdings "n" is its filled square, not Symbol's nu.
        { 2, "Wingdings", "\xEF\x81\xAE" },
        { 2, "Monotype Sorts", "\xEF\x81\xAE" },
        { 2, "Symbol", "\xCE\xBD" },
        { 2, "SYMBOL", "\xCE\xBD" },
        { 0, "Wingdings", "n" },
        { 0, "Arial", "n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face + std::string(" ") + std::to_string(c.charSet));
        WMFBuilder b;
        const std::vector<uint16_t> words = font(c.charSet, c.face);
        b.U32(uint32_t(3 + words.size()));
        b.Words({ META_CREATEFONTINDIRECT });
        for (uint16_t w : words)
            b.Words({ w });
        b.Record(META_SELECTOBJECT, { 0 });
        // Plain and spaced text alike: the spaced one is drawn a character
        // at a time, each at its advance.
        b.Record(META_TEXTOUT, { 1, 'n', 20, 20 });
        b.Record(META_EXTTEXTOUT, { 40, 5, 2, 0, 'n' | 'n' << 8, 10, 12 });
        const std::string log = Play(b.Bytes());
        const std::string drawn = std::string("drawTextAtPoint \"") + c.drawn + "\"";
        EXPECT_NE(log.find(drawn + " 20 20"), std::string::npos) << log;
        EXPECT_NE(log.find(drawn + " 5 40"), std::string::npos) << log;
        EXPECT_NE(log.find(drawn + " 15 40"), std::string::npos) << log;
    }
}

namespace {

// The four bytes (alpha, red, green, blue) of pixel i of the index-th image
// drawn, or none.
std::vector<uint8_t> Pixel(const QuvRecordingCanvas& canvas, size_t image, size_t i)
{
    const Data* bytes = canvas.GetDrawnImageBytes(image);
    if (!bytes || bytes->Length() < 4 * (i + 1))
        return {};
    return std::vector<uint8_t>(bytes->Bytes() + 4 * i, bytes->Bytes() + 4 * (i + 1));
}

Ref<QuvRecordingCanvas> PlayOn(const std::vector<uint8_t>& bytes)
{
    RefPtr<WMFObject> wmf = Read(bytes);
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    canvas->SetLogsDevicePoints(true);
    UIWMFHelper::drawWMFObject(wmf.get(), *canvas, 100, 100);
    return canvas;
}

// A DIB of a 40-byte header: width x height, 1 bit (two colours, black
// then white) or 24 bits, then the rows as given.
std::vector<uint16_t> DIB(int16_t width, int16_t height, uint16_t bits, std::initializer_list<uint16_t> rows)
{
    std::vector<uint16_t> w = { 40, 0, uint16_t(width), 0, uint16_t(height), uint16_t(height < 0 ? 0xFFFF : 0), 1, bits,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    if (bits == 1)
        w.insert(w.end(), { 0, 0, 0xFFFF, 0x00FF });
    w.insert(w.end(), rows);
    return w;
}

WMFBuilder& Add(WMFBuilder& b, uint16_t function, const std::vector<uint16_t>& words)
{
    b.U32(uint32_t(3 + words.size()));
    b.Words({ function });
    for (uint16_t w : words)
        b.Words({ w });
    return b;
}

} // namespace

// The bit-block records without a bitmap paint their rectangle by the
// operation: the brush (PATCOPY), black, white; the operations that would
// read the page paint nothing.
TEST(WMFPlayback, BitBlockFillsFollowTheirOperation)
{
    struct Case {
        uint32_t rop;
        const char* colour; // the fill set before the rectangle; none: nothing drawn
    };
    for (const Case& c : { Case { 0x00F00021, "setFillColorB 255 0 0 255" },
             Case { 0x00000042, "setFillColorB 0 0 0 255" }, Case { 0x00FF0062, "setFillColorB 255 255 255 255" },
             Case { 0x00550009, nullptr }, Case { 0x005A0049, nullptr }, Case { 0x12345678, nullptr } }) {
        SCOPED_TRACE(c.rop);
        const uint16_t lo = uint16_t(c.rop), hi = uint16_t(c.rop >> 16);
        for (uint16_t function : { uint16_t(META_PATBLT), uint16_t(META_DIBBITBLT), uint16_t(META_BITBLT) }) {
            SCOPED_TRACE(function);
            WMFBuilder b;
            b.Record(META_CREATEBRUSHINDIRECT, { 0, 0x00FF, 0, 0 }).Record(META_SELECTOBJECT, { 0 });
            if (function == META_PATBLT)
                b.Record(META_PATBLT, { lo, hi, 30, 20, 10, 5 });
            else // without a bitmap: the reserved word, then the rectangle
                b.Record(function, { lo, hi, 0, 0, 0, 30, 20, 10, 5 });
            const std::string log = Play(b.Bytes());
            const size_t rect = log.find("@ R 5,10 r 25,10 r 25,40 r 5,40");
            if (!c.colour) {
                EXPECT_EQ(rect, std::string::npos) << log;
                continue;
            }
            ASSERT_NE(rect, std::string::npos) << log;
            EXPECT_LT(log.rfind(c.colour, rect), rect) << log;
            // A fill only: the bit-block never strokes its edge.
            EXPECT_NE(log.find("0 | fill @ R 5,10"), std::string::npos) << log;
        }
    }
}

// An icon as its producer draws it: the AND mask (the upper half of a
// 2 x 4 one-bit bitmap, cut by the source rectangle), then the colours by
// SRCINVERT. The mask's white and the colours' black leave the page as it
// is; a SRCCOPY bitmap is drawn opaque.
TEST(WMFPlayback, MaskedBitmapsLeaveThePageWhereTheyDoNotPaint)
{
    // Rows bottom first, each padded to 32 bits: the bottom two rows white,
    // then (the upper half) row 2 = [white, black], row 3 (the top) =
    // [black, white].
    const std::vector<uint16_t> mask = DIB(2, 4, 1, { 0x00C0, 0, 0x00C0, 0, 0x0080, 0, 0x0040, 0 });
    // 2 x 2, 24 bits, rows bottom first, 8 bytes each: [red, black], then
    // [black, blue].
    const std::vector<uint16_t> colours = DIB(2, 2, 24, { 0, 0x00FF, 0, 0, 0, 0xFF00, 0, 0 });
    auto stretch = [](uint32_t rop, const std::vector<uint16_t>& dib, int16_t srcHeight) {
        std::vector<uint16_t> w = { uint16_t(rop), uint16_t(rop >> 16), uint16_t(srcHeight), 2, 0, 0, 20, 20, 10, 10 };
        w.insert(w.end(), dib.begin(), dib.end());
        return w;
    };
    WMFBuilder b;
    Add(b, META_DIBSTRETCHBLT, stretch(0x008800C6, mask, 2));
    Add(b, META_DIBSTRETCHBLT, stretch(0x00660046, colours, 2));
    Add(b, META_DIBSTRETCHBLT, stretch(0x00CC0020, colours, 2));
    Ref<QuvRecordingCanvas> canvas = PlayOn(b.Bytes());
    const std::string log = canvas->GetLogText();
    // The mask's upper half only: a 2 x 2 image.
    EXPECT_NE(log.find("makeImage 2 2 8 32 8"), std::string::npos) << log;
    // Output rows go bottom first: the mask's row 2, then its top row.
    EXPECT_EQ(Pixel(*canvas, 0, 0)[0], 0);
    EXPECT_EQ(Pixel(*canvas, 0, 1), std::vector<uint8_t>({ 255, 0, 0, 0 }));
    EXPECT_EQ(Pixel(*canvas, 0, 2), std::vector<uint8_t>({ 255, 0, 0, 0 }));
    EXPECT_EQ(Pixel(*canvas, 0, 3)[0], 0);
    // The colours: black clear, red and blue opaque.
    EXPECT_EQ(Pixel(*canvas, 1, 0), std::vector<uint8_t>({ 255, 255, 0, 0 }));
    EXPECT_EQ(Pixel(*canvas, 1, 1)[0], 0);
    EXPECT_EQ(Pixel(*canvas, 1, 2)[0], 0);
    EXPECT_EQ(Pixel(*canvas, 1, 3), std::vector<uint8_t>({ 255, 0, 0, 255 }));
    // SRCCOPY: every pixel opaque, black too.
    EXPECT_EQ(Pixel(*canvas, 2, 1), std::vector<uint8_t>({ 255, 0, 0, 0 }));
}

// META_BITBLT and META_STRETCHBLT carry a device-dependent bitmap: rows from
// its top, each a whole number of 16-bit words; a set bit is white.
// NOTSRCCOPY draws it inverted.
TEST(WMFPlayback, DeviceDependentBitmapsAreDrawn)
{
    // 3 x 2, one bit: top row [black, white, black], bottom [white, black, white].
    const std::initializer_list<uint16_t> bitmap = { 0, 3, 2, 2, 0x0101, 0x0040, 0x00A0 };
    for (uint32_t rop : { 0x00CC0020u, 0x00330008u }) {
        SCOPED_TRACE(rop);
        WMFBuilder b;
        std::vector<uint16_t> words = { uint16_t(rop), uint16_t(rop >> 16), 0, 0, 20, 30, 5, 5 };
        words.insert(words.end(), bitmap);
        Add(b, META_BITBLT, words);
        Ref<QuvRecordingCanvas> canvas = PlayOn(b.Bytes());
        const std::string log = canvas->GetLogText();
        EXPECT_NE(log.find("makeImage 3 2"), std::string::npos) << log;
        EXPECT_NE(log.find("drawImage 5 5 30 20"), std::string::npos) << log;
        const uint8_t on = rop == 0x00CC0020u ? 255 : 0, off = uint8_t(255 - on);
        // Output rows bottom first: the bottom row [white, black, white].
        EXPECT_EQ(Pixel(*canvas, 0, 0), std::vector<uint8_t>({ 255, on, on, on }));
        EXPECT_EQ(Pixel(*canvas, 0, 1), std::vector<uint8_t>({ 255, off, off, off }));
        EXPECT_EQ(Pixel(*canvas, 0, 3), std::vector<uint8_t>({ 255, off, off, off }));
        EXPECT_EQ(Pixel(*canvas, 0, 4), std::vector<uint8_t>({ 255, on, on, on }));
    }
    // META_STRETCHBLT: source sizes of its own; a source rectangle past the
    // bitmap draws all of it.
    WMFBuilder b;
    std::vector<uint16_t> words = { 0x0020, 0x00CC, 9, 9, 0, 0, 20, 30, 5, 5 };
    words.insert(words.end(), bitmap);
    Add(b, META_STRETCHBLT, words);
    EXPECT_NE(Play(b.Bytes()).find("makeImage 3 2"), std::string::npos);
}

// Bit-block records that lie: sizes at the 16-bit limits, headers far
// larger than their bits, one-bit bitmaps of many planes. Each draws what
// its bits allow or nothing, quickly.
TEST(WMFPlayback, HostileBitBlocksAreBounded)
{
    WMFBuilder b;
    // A 32767 x 32767 DIB with four bytes of bits: past the pixel cap.
    std::vector<uint16_t> huge = { 0x0020, 0x00CC, 0x7FFF, 0x7FFF, 0, 0, 0x8000, 0x8000, 0, 0 };
    const std::vector<uint16_t> lying = DIB(0x7FFF, int16_t(0x8001), 24, { 1, 2 });
    huge.insert(huge.end(), lying.begin(), lying.end());
    Add(b, META_DIBSTRETCHBLT, huge);
    // A 2 x 2 DIB whose bits are missing: drawn white.
    std::vector<uint16_t> empty = { 0x0020, 0x00CC, 0xFFFF, 0xFFFF, 0x8000, 0x8000, 2, 2, 0, 0 };
    const std::vector<uint16_t> none = DIB(2, 2, 24, {});
    empty.insert(empty.end(), none.begin(), none.end());
    Add(b, META_DIBSTRETCHBLT, empty);
    // A device bitmap of 9 planes and one of 7 bits a pixel: not drawn.
    Add(b, META_BITBLT, { 0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2, 2, 2, 0x0109, 0 });
    Add(b, META_BITBLT, { 0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2, 2, 2, 0x0701, 0 });
    // Negative and huge fill rectangles.
    b.Record(META_PATBLT, { 0x0042, 0x0000, 0x8000, 0x8000, 0x7FFF, 0x7FFF });
    b.Record(META_PATBLT, { 0x0042, 0x0000, 0, 0, 1, 1 });
    Ref<QuvRecordingCanvas> canvas = PlayOn(b.Bytes());
    const std::string log = canvas->GetLogText();
    EXPECT_EQ(log.find("makeImage 32767"), std::string::npos) << log;
    EXPECT_NE(log.find("makeImage 2 2"), std::string::npos) << log;
    EXPECT_EQ(Pixel(*canvas, 0, 0), std::vector<uint8_t>({ 255, 255, 255, 255 }));
    EXPECT_EQ(canvas->GetDrawnImageBytes(1), nullptr);
    // The empty fill is passed over; the huge one is a rectangle.
    EXPECT_NE(log.find("addRect -1 -1 32768 32768"), std::string::npos) << log;
    EXPECT_EQ(log.find("addRect 1 1 0 0"), std::string::npos) << log;
}

// Without a placeable header the picture is its window extent at 96 units
// an inch, as the peers size it.
TEST(WMFReader, PictureSizeWithoutPlaceableHeader)
{
    RefPtr<WMFObject> wmf = Read(WMFBuilder()
                                     .Record(META_SETWINDOWORG, { 0, 0 })
                                     .Record(META_SETWINDOWEXT, { 81, 96 })
                                     .Record(META_RECTANGLE, { 81, 96, 0, 0 })
                                     .Bytes());
    ASSERT_TRUE(wmf);
    double w = 0, h = 0;
    EXPECT_TRUE(wmf->GetPictureSize(96, w, h));
    EXPECT_DOUBLE_EQ(w, 96);
    EXPECT_DOUBLE_EQ(h, 81);
    EXPECT_TRUE(wmf->GetPictureSize(192, w, h));
    EXPECT_DOUBLE_EQ(w, 192);
}
