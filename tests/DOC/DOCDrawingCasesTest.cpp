// The drawing cases of a DOC read, in one table: shape-type and connector
// mappings, metafile inflation, motion-path texts, adjust values through
// the shared and the DOC arrow corrections, picture records, anchor flags
// and a grouped shape's child anchor.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCTraverser.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOC/Spa.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::drawing_cases {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks how drawing data from a DOC is read, with inputs built byte by byte or from small
// property tables. Records nest by passing the bytes of one as the body of the next, which is how
// the metafile and picture helpers work. Adjust values take a longer way: ReadShape runs a
// property table through a DOCTraverser and keeps the resulting shape for inspection. The cases
// are lambdas in one table, run in order by the loop at the end, and apart from the sample
// metafile bytes they share no state.
Bytes Record(uint16_t verInstance, uint16_t type, const Bytes& body)
{
    Bytes out(8);
    LittleEndian::StoreU16(out.data(), verInstance);
    LittleEndian::StoreU16(out.data() + 2, type);
    // The length counts the body without these eight header bytes. A body of 8 bytes therefore
    // makes a record of 16, and that record wrapped in another makes 24.
    LittleEndian::StoreU32(out.data() + 4, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A metafile BLIP (one UID) whose stored bytes follow a header with this
// cbSize and compression byte (0 deflate, 0xFE none).
Bytes MetafileBlip(uint16_t type, const Bytes& stored, uint32_t cbSize, uint8_t compression)
{
    Bytes body(16, 0x22);
    Bytes header(34, 0);
    // Two different lengths are kept: the size after inflation at offset 0 and the number of bytes
    // stored at offset 28. They agree only when the data is not compressed.
    LittleEndian::StoreU32(header.data(), cbSize);
    LittleEndian::StoreU32(header.data() + 28, static_cast<uint32_t>(stored.size()));
    header[32] = compression;
    header[33] = 0xFE;
    body.insert(body.end(), header.begin(), header.end());
    body.insert(body.end(), stored.begin(), stored.end());
    // The first field has to match the record type and the single UID in the body. The helper
    // knows the values for the EMF and PICT types used here; another metafile type would need its
    // own.
    return Record(type == 0xF01A ? 0x3D40 : 0x5420, type, body);
}

// A PICF of 68 bytes with cbHeader and mm, the name when mm is 102, and an
// empty shape container.
Bytes Picf(uint16_t cbHeader, uint16_t mm, const std::string& name)
{
    Bytes out(68, 0);
    LittleEndian::StoreU16(out.data() + 4, cbHeader);
    LittleEndian::StoreU16(out.data() + 6, mm);
    // The name is a length byte followed by its characters, with no terminator, so it can have at
    // most 255 of them.
    if (mm == 102) {
        out.push_back(static_cast<uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    Bytes fsp(8, 0);
    LittleEndian::StoreU32(fsp.data(), 1025);
    Bytes shape = Record(0x04B2, 0xF00A, fsp);
    Bytes container = Record(0x000F, 0xF004, shape);
    out.insert(out.end(), container.begin(), container.end());
    // Written last because the length covers the whole record: 68 + 24 = 92 bytes without a name,
    // and 96 with "abc", which adds its length byte and three characters.
    LittleEndian::StoreU32(out.data(), static_cast<uint32_t>(out.size()));
    return out;
}

// A preset shape of that size (inches) in a group of its own, read by a
// DOC traverser from one property table.
struct ReadShape {
    // Holds the shape that the plain pointer below refers to, so a ReadShape must stay alive for
    // as long as its shape is used.
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    KelmoComplexShape* shape = nullptr;

    ReadShape(const char16_t* preset, double width, double height,
        const std::vector<std::pair<uint16_t, uint32_t>>& properties)
    {
        Ref<String> name = String::Create(preset);
        shape = DynamicCast<KelmoComplexShape>(group->NewRectangle(name.get(), 0, 0, width, height));
        Ref<DOCTraverser> traverser = DOCTraverser::init(nullptr);
        // The group and the current shape have to be in place before the properties are applied,
        // because the traverser works on whatever is current. The pop after that balances this
        // push.
        traverser->PushGroupOntoStack(group.get());
        traverser->SetCurrentShape(shape);
        Ref<OfficeArtFOPT> table = OfficeArtFOPT::Create();
        for (const auto& [id, value] : properties)
            table->AddProperty(id, false, false, value);
        traverser->ApplyProperties(*table);
        traverser->PopGroupFromStack();
    }
    // The adjust values as (id, value), in the shape's order.
    std::vector<std::pair<uint32_t, double>> Adjustors() const
    {
        std::vector<std::pair<uint32_t, double>> out;
        // A shape that is missing, or that has no adjust list, gives an empty result, so a test
        // sees a wrong count and not a crash.
        if (MutableArray* list = shape ? shape->GetAdjustors() : nullptr) {
            for (const RefPtr<Object>& element : list->Elements()) {
                if (auto* adjustor = DynamicCast<KelmoAdjustor>(element.get()))
                    out.emplace_back(adjustor->m_uiAdjId, adjustor->m_dAdjust);
            }
        }
        return out;
    }
};

Ref<OfficeArtSpContainer> GroupedShape(bool clientAnchor)
{
    Ref<OfficeArtSpContainer> shape = OfficeArtSpContainer::Create();
    shape->childAnchor = OfficeArtChildAnchor::Create();
    // These corners make the shape 300 wide and 100 high, the size the position case expects to
    // survive a move.
    shape->childAnchor->xLeft_ = 100;
    shape->childAnchor->yTop_ = 200;
    shape->childAnchor->xRight_ = 400;
    shape->childAnchor->yBottom_ = 300;
    if (clientAnchor)
        shape->clientAnchor = OfficeArtClientAnchor::Create();
    return shape;
}

std::vector<int32_t> Anchor(const OfficeArtSpContainer& shape)
{
    // The child anchor must exist; a shape without one is checked directly and not through this
    // helper.
    const OfficeArtChildAnchor& a = *shape.childAnchor;
    return { a.xLeft_, a.yTop_, a.xRight_, a.yBottom_ };
}

TEST(DOCDrawingCases, TheDrawingCases)
{
    // Multiplying by 13 and keeping the low byte gives 200 different values, so a shifted or
    // shortened copy cannot pass for the original.
    std::vector<uint8_t> metafile(200);
    for (size_t i = 0; i < metafile.size(); ++i)
        metafile[i] = static_cast<uint8_t>(i * 13);
    // Captured by reference, like the bytes; that holds because every case runs before this
    // function returns.
    const auto size = static_cast<uint32_t>(metafile.size());
    struct Case {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        // Mappings.
        { "preset names ignore case; none is the rectangle, empty and notPrimitive 0",
            [] {
                // Starts at -1, which none of the expected answers uses, so a value that was not
                // written can be told from a written 0.
                int32_t spt = -1;
                EXPECT_TRUE(OfficeDocumentHelper::MSOSPTFromPrst(String::Create(u"RECT").get(), &spt));
                EXPECT_EQ(spt, 1);
                EXPECT_TRUE(OfficeDocumentHelper::MSOSPTFromPrst(String::Create(u"notPrimitive").get(), &spt));
                EXPECT_EQ(spt, 0);
                // Reset because the previous lookup also ended at 0.
                spt = -1;
                EXPECT_TRUE(OfficeDocumentHelper::MSOSPTFromPrst(String::Create(u"").get(), &spt));
                EXPECT_EQ(spt, 0);
                // A null name and an empty one differ: no name at all means the rectangle, 1,
                // while an empty name means 0.
                EXPECT_TRUE(OfficeDocumentHelper::MSOSPTFromPrst(nullptr, &spt));
                EXPECT_EQ(spt, 1);
                spt = -1;
                // An unknown name answers false and leaves the caller's value alone, so the caller
                // can set its own default beforehand.
                EXPECT_FALSE(OfficeDocumentHelper::MSOSPTFromPrst(String::Create(u"noSuchShape").get(), &spt));
                EXPECT_EQ(spt, -1);
            } },
        { "every preset the shape types give is known again, so a type survives a write",
            [] {
                // Each of these types must have a name that leads back to it. That does not hold
                // for all types: 202 gives "rect", which reads back as 1.
                for (int32_t spt : { 37, 39, 40, 129 }) {
                    int32_t back = -1;
                    Ref<String> name = String::CreateFromLatin1(OfficeDocumentHelper::PrstFromMSOSPT(spt));
                    EXPECT_TRUE(OfficeDocumentHelper::MSOSPTFromPrst(name.get(), &back)) << spt;
                    EXPECT_EQ(back, spt);
                }
            } },
        { "preset of a shape type",
            [] {
                // Null is a possible answer and differs from "notPrimitive", which 0 and 203 give,
                // so a caller must check before using the text.
                EXPECT_EQ(OfficeDocumentHelper::PrstFromMSOSPT(100), nullptr);
                EXPECT_STREQ(OfficeDocumentHelper::PrstFromMSOSPT(0), "notPrimitive");
                EXPECT_STREQ(OfficeDocumentHelper::PrstFromMSOSPT(202), "rect");
                EXPECT_STREQ(OfficeDocumentHelper::PrstFromMSOSPT(11), "plus");
                EXPECT_STREQ(OfficeDocumentHelper::PrstFromMSOSPT(203), "notPrimitive");
            } },
        { "drawing kinds and connector styles",
            [] {
                // A rectangle stays a rectangle and the arrows keep their
                // own types, so an inserted shape is not written as a text
                // box or as no type.
                EXPECT_EQ(OfficeBinaryReaderWriter::MSOSPTFromShapeType(8), 1);
                // The two numberings are unrelated, so a kind has to be looked up and cannot be
                // passed through: 30 becomes 66, and 10 has no counterpart and gives 0.
                EXPECT_EQ(OfficeBinaryReaderWriter::MSOSPTFromShapeType(30), 66);
                EXPECT_EQ(OfficeBinaryReaderWriter::MSOSPTFromShapeType(10), 0);
                // Connector styles and types are numbered differently as well: style 1 becomes
                // type 2, while style 3 becomes type 0. In the other direction, type 12 falls to
                // style 0.
                EXPECT_EQ(OfficeDocumentHelper::ConnectorTypeFromMSOCXSTYLE(3), 0);
                EXPECT_EQ(OfficeDocumentHelper::ConnectorTypeFromMSOCXSTYLE(1), 2);
                EXPECT_EQ(OfficeDocumentHelper::ConnectorTypeToConnectorStyle(12), 0u);
            } },
        // Inflation: a metafile that does not inflate to its size is none,
        // never stale or short bytes; a PICT is inflated as a metafile is.
        { "a compressed EMF without a deflate header has no picture",
            [&] {
                DOCPictureBytes picture;
                // A zlib stream names deflate with an 8 in the low four bits of its first byte.
                // 0x79 has a 9 there, so inflation fails at once and the 200 bytes promised by the
                // size cannot be produced.
                EXPECT_FALSE(
                    DOCPictures::PictureOfBlipRecord(MetafileBlip(0xF01A, { 0x79, 0x9C, 1, 2 }, size, 0), picture));
            } },
        { "a stored PICT keeps its bytes",
            [&] {
                DOCPictureBytes picture;
                // With compression 0xFE the stored bytes are the picture, so both lengths in the
                // header are 200 and nothing is inflated. The check is an assertion because the
                // bytes are dereferenced below.
                ASSERT_TRUE(DOCPictures::PictureOfBlipRecord(MetafileBlip(0xF01C, metafile, size, 0xFE), picture));
                EXPECT_EQ(picture.imageType, ImageAttributes1::kImagePICT);
                EXPECT_EQ(picture.bytes->Vector(), metafile);
            } },
        // Motion paths.
        { "two closed figures; a text that does not start with a move is no path",
            [] {
                std::u16string text = u"M 0 0 L 1 1 Z M 2 2 L 3 3 Z";
                std::u16string kinds;
                // Collecting just the kinds leaves the coordinates out of the comparison; the next
                // case looks at those.
                for (const OfficeBinaryPathCommand& c : OfficeBinaryReaderWriter::ReadPathCommands(text))
                    kinds += c.kind;
                EXPECT_EQ(kinds, u"MLZMLZ");
                // The whole text is rejected, not merely the part before the first move: the later
                // "M 2 2" does not rescue it.
                EXPECT_TRUE(OfficeBinaryReaderWriter::ReadPathCommands(u"L 1 1 M 2 2 E").empty());
            } },
        { "a cubic between a move and an end",
            [] {
                auto commands = OfficeBinaryReaderWriter::ReadPathCommands(u"M 0 0 C 1 1 2 2 3 3 E");
                ASSERT_EQ(commands.size(), 3u);
                EXPECT_EQ(commands[1].kind, u'C');
                // A cubic carries six numbers, two control points and then the end point, so index
                // 4 is the x of the end point, 3.
                EXPECT_EQ(commands[1].v[4], 3);
                EXPECT_EQ(commands[2].kind, u'E');
            } },
        // Adjust values read from a DOC shape's table.
        { "a single adjust value is the preset's adj, in its handle's units",
            [] {
                // The table counts in 21600ths and the shape in 100000ths, so 3600 becomes 3600 /
                // 21600 * 100000, about 16666.67.
                ReadShape read(u"roundRect", 2, 1, { { 0x0147, 3600 } });
                ASSERT_EQ(read.Adjustors().size(), 1u);
                // Id 0 stands for a preset whose single value is called plain adj, without a
                // number.
                EXPECT_EQ(read.Adjustors()[0].first, 0u);
                EXPECT_NEAR(read.Adjustors()[0].second, 3600 / 21600.0 * 100000, 1e-6);
            } },
        { "the single-valued presets numbered from 1",
            [] {
                ReadShape read(u"frame", 2, 1, { { 0x0147, 2160 } });
                ASSERT_EQ(read.Adjustors().size(), 1u);
                // The same property lands on id 1 here, because the number depends on the preset
                // and not on the property. The value is 2160 / 21600 = 0.1, so 10000.
                EXPECT_EQ(read.Adjustors()[0].first, 1u);
                EXPECT_NEAR(read.Adjustors()[0].second, 10000, 1e-6);
            } },
        { "a right arrow's head and shaft through the DOC corrections",
            [] {
                // adjustValue is the head (adj2), adjust2Value the shaft
                // (adj1); 2 by 1 inches.
                ReadShape read(u"rightArrow", 2, 1, { { 0x0147, 16200 }, { 0x0148, 5400 } });
                auto values = read.Adjustors();
                ASSERT_EQ(values.size(), 2u);
                EXPECT_EQ(values[0].first, 1u);
                // The shaft, 5400 / 21600, is 25000. The DOC value measures the margin on one
                // side, so twice that is taken from the whole: 100000 - 50000 = 50000.
                EXPECT_NEAR(values[0].second, 100000 - 2 * 25000.0, 1e-6);
                EXPECT_EQ(values[1].first, 2u);
                // The head, 16200 / 21600, is 75000, measured from the tail. The remaining 25000
                // is scaled by width over height, 2, and by 1.7, which makes 85000.
                EXPECT_NEAR(values[1].second, (100000 - 75000.0) * 2 * 1.7, 1e-6);
            } },
        { "adjust ids past the preset's change nothing",
            [] {
                // 0x0149 is the third adjust property and 0x014C the sixth, while these presets
                // have one value and two.
                ReadShape roundRect(u"roundRect", 1, 1, { { 0x0149, 9999 } });
                ReadShape arrow(u"rightArrow", 1, 1, { { 0x014C, 9999 } });
                ReadShape fresh(u"rightArrow", 1, 1, {});
                // No property was read for this shape, so its default values are set up by hand to
                // have something to compare with.
                fresh.shape->SetupAdjustors_();
                ASSERT_EQ(roundRect.Adjustors().size(), 1u);
                // The preset's own default. An id that does not apply must still leave a complete
                // list behind, not an empty one.
                EXPECT_EQ(roundRect.Adjustors()[0].second, 16667);
                EXPECT_EQ(arrow.Adjustors(), fresh.Adjustors());
            } },
        { "a negative adjust2Value reads as index 1, value -0.1",
            [] {
                // The table stores unsigned numbers, so -2160 is held as 0xFFFFF790 and has to be
                // read back as signed before it is divided by 21600.
                ReadShape read(u"leftArrowCallout", 1, 1, { { 0x0148, static_cast<uint32_t>(-2160) } });
                // Index 1 is adj2; the callout keeps 2 and gives 50000 - x.
                bool found = false;
                for (const auto& [id, value] : read.Adjustors()) {
                    if (id == 2) {
                        found = true;
                        // The value is -2160 / 21600 * 100000 = -10000, so the result is 50000 +
                        // 10000 = 60000.
                        EXPECT_NEAR(value, 50000 - (-0.1 * 100000), 1e-6);
                    }
                }
                // Without this flag the case would pass silently if no value with id 2 existed.
                EXPECT_TRUE(found);
            } },
        { "the arrow corrections, table by table",
            [] {
                // The sizes are chosen so that a wrong ratio shows: 2 by 1 and 1 by 3 give 2 and
                // 3, and swapping width and height would give a half and a third.
                ReadShape right(u"rightArrow", 2, 1, {});
                ReadShape up(u"upArrow", 1, 3, {});
                ReadShape both(u"leftRightArrow", 1, 2, {});
                ReadShape callout(u"upArrowCallout", 1, 1, {});
                ReadShape plain(u"star5", 2, 1, {});
                // Plain arrows exchange ids 1 and 2, and the callout exchanges 1 and 4 while 3
                // stays. A preset that is not an arrow keeps its ids.
                EXPECT_EQ(DocHelper::GetCorrectedAdjustorIdForShapeRead(*right.shape, 1), 2u);
                EXPECT_EQ(DocHelper::GetCorrectedAdjustorIdForShapeRead(*up.shape, 2), 1u);
                EXPECT_EQ(DocHelper::GetCorrectedAdjustorIdForShapeRead(*callout.shape, 1), 4u);
                EXPECT_EQ(DocHelper::GetCorrectedAdjustorIdForShapeRead(*callout.shape, 4), 1u);
                EXPECT_EQ(DocHelper::GetCorrectedAdjustorIdForShapeRead(*callout.shape, 3), 3u);
                EXPECT_EQ(DocHelper::GetCorrectedAdjustorIdForShapeRead(*plain.shape, 1), 1u);
                // Comes to 170000: the distance is turned round first, then scaled by the ratio of
                // 2 and by 1.7.
                EXPECT_DOUBLE_EQ(DocHelper::GetCorrectedAdjustorValueForShapeRead(*right.shape, 2, 50000),
                    (100000 - 50000) * 2 * 1.7);
                EXPECT_DOUBLE_EQ(DocHelper::GetCorrectedAdjustorValueForShapeRead(*right.shape, 1, 30000), 40000);
                // An up arrow's head is scaled by height over width, 3, and is not turned round
                // first: 10000 * 3 * 1.7 = 51000.
                EXPECT_DOUBLE_EQ(
                    DocHelper::GetCorrectedAdjustorValueForShapeRead(*up.shape, 2, 10000), 10000 * 3 * 1.7);
                // Taller than wide: the left-right arrow's ratio is 1.
                EXPECT_DOUBLE_EQ(DocHelper::GetCorrectedAdjustorValueForShapeRead(*both.shape, 2, 10000), 17000);
                // Read from the shape because the correction for id 1 depends on the value that id
                // 2 has at that moment. The order in which a callout's values are set therefore
                // matters.
                double adj2 = callout.shape->GetAdjustValue(2);
                EXPECT_DOUBLE_EQ(
                    DocHelper::GetCorrectedAdjustorValueForShapeRead(*callout.shape, 1, 1000), adj2 + 50000 - 1000);
                EXPECT_DOUBLE_EQ(DocHelper::GetCorrectedAdjustorValueForShapeRead(*callout.shape, 4, 1000), 99000);
                EXPECT_DOUBLE_EQ(DocHelper::GetCorrectedAdjustorValueForShapeRead(*callout.shape, 3, 1000), 1000);
                EXPECT_DOUBLE_EQ(DocHelper::GetCorrectedAdjustorValueForShapeRead(*plain.shape, 1, 1000), 1000);
            } },
        // Picture records.
        { "a PICF whose cbHeader is not 68, or whose mm is neither 100 nor 102, does not read",
            [] {
                using Result = PICFAndOfficeArtData::ReadResult;
                // The valid record comes first, so the two failures below can be put down to the
                // one field that differs from it.
                EXPECT_EQ(PICFAndOfficeArtData::Create()->Read(Picf(68, 100, ""), 0), Result::kOk);
                EXPECT_EQ(PICFAndOfficeArtData::Create()->Read(Picf(67, 100, ""), 0), Result::kBadHeader);
                EXPECT_EQ(PICFAndOfficeArtData::Create()->Read(Picf(68, 101, ""), 0), Result::kBadKind);
            } },
        { "a picture named in the record keeps its name",
            [] {
                Ref<PICFAndOfficeArtData> read = PICFAndOfficeArtData::Create();
                // The name stands between the header and the shape container, so a wrong length
                // byte would also spoil the container behind it.
                ASSERT_EQ(read->Read(Picf(68, 102, "abc"), 0), PICFAndOfficeArtData::ReadResult::kOk);
                EXPECT_EQ(read->psPicName, "abc");
            } },
        { "binary data behind an empty PICF reads within its lcb and writes back whole",
            [] {
                using Result = PICFAndOfficeArtData::ReadResult;
                Bytes record(68, 0);
                // The length covers the header and the data: 68 + 3 = 71.
                LittleEndian::StoreU32(record.data(), 71);
                LittleEndian::StoreU16(record.data() + 4, 68);
                record.insert(record.end(), { 7, 8, 9 });
                // Three filler bytes in front show that the read starts at the given offset and
                // counts its lengths from there.
                Bytes data(3, 0xEE);
                data.insert(data.end(), record.begin(), record.end());
                Ref<NilPICFAndBinData> read = NilPICFAndBinData::Create();
                ASSERT_EQ(read->Read(data, 3), Result::kOk);
                EXPECT_EQ(read->binData, Bytes({ 7, 8, 9 }));
                // The filler is not part of the record, so writing gives back the 71 bytes alone.
                EXPECT_EQ(read->Write(), record);
                // A length of 67 is shorter than the header itself, and 72 claims one byte more
                // than there is, which counts as truncated and not as a bad header. 0xFFFFFFF0 is
                // refused as a header fault before any size is taken from it.
                struct Broken {
                    uint32_t lcb;
                    uint16_t cbHeader;
                    Result result;
                } broken[] = { { 67, 68, Result::kBadHeader }, { 0xFFFFFFF0, 68, Result::kBadHeader },
                    { 71, 60, Result::kBadHeader }, { 72, 68, Result::kTruncated } };
                for (const Broken& b : broken) {
                    Bytes bad = record;
                    LittleEndian::StoreU32(bad.data(), b.lcb);
                    LittleEndian::StoreU16(bad.data() + 4, b.cbHeader);
                    EXPECT_EQ(NilPICFAndBinData::Create()->Read(bad, 0), b.result) << b.lcb;
                }
                // The offset lies far past the end. Added to the 68 header bytes in 32 bits it
                // would wrap round to 52, which is inside the record, so the check must not rely
                // on such a sum.
                EXPECT_EQ(NilPICFAndBinData::Create()->Read(record, 0xFFFFFFF0), Result::kTruncated);
            } },
        // Anchors.
        { "anchor flags 0x4022 read and write back; bits 0 and 13 are dropped",
            [] {
                Bytes bytes(26, 0);
                // 0x4022 has bits 1, 5 and 14 set, and the flags stand at offset 20 of the 26
                // bytes.
                LittleEndian::StoreU16(bytes.data() + 20, 0x4022);
                Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), 26);
                Ref<Spa> spa = Spa::init();
                ASSERT_TRUE(spa->Read(*in));
                // bx occupies bits 1 and 2, by 3 and 4, wr 5 to 8 and wrk 9 to 12, so bits 1 and 5
                // give bx and wr the value 1. Bit 14 is fBelowText.
                EXPECT_EQ(std::vector<int>({ spa->bx, spa->by, spa->wr, spa->wrk }), std::vector<int>({ 1, 0, 1, 0 }));
                EXPECT_TRUE(spa->fBelowText);
                EXPECT_FALSE(spa->fAnchorDock);
                EXPECT_EQ(spa->GetFlags(), 0x4022);
                spa->SetFlags(0xFFFF);
                // Everything set loses bit 13 (0x2000) and bit 0, which leaves 0xDFFE. Flags from
                // a file that uses those bits do not come back unchanged.
                EXPECT_EQ(spa->GetFlags(), 0xDFFE);
            } },
        // A grouped shape's child anchor.
        { "positions in 576ths of an inch, half away from zero",
            [] {
                Ref<OfficeArtSpContainer> shape = GroupedShape(false);
                // -0.5 * 576 is -288, and 0.0009 * 576 is about 0.52, which rounds to 1. The right
                // and bottom edges follow: -288 + 300 = 12 and 1 + 100 = 101.
                DocHelper::SetShapeAdjustedPosition(*shape, -0.5, 0.0009);
                // Moved whole: the size (300 by 100) stays.
                EXPECT_EQ(Anchor(*shape), std::vector<int32_t>({ -288, 1, 12, 101 }));
                // The extent moves just the right and bottom edges: -288 + 576 = 288 and 1 + 288 =
                // 289.
                DocHelper::SetShapeAdjustedExtent(*shape, 1, 0.5);
                EXPECT_EQ(Anchor(*shape), std::vector<int32_t>({ -288, 1, 288, 289 }));
                // The product is far beyond 32 bits, so it is held at the limits; converting such
                // a double straight to an integer is undefined.
                DocHelper::SetShapeAdjustedPosition(*shape, 1e12, -1e12);
                EXPECT_EQ(shape->childAnchor->xLeft_, INT32_MAX);
                EXPECT_EQ(shape->childAnchor->yTop_, INT32_MIN);
            } },
        { "a shape with a client anchor, or without a child anchor, is left alone",
            [] {
                Ref<OfficeArtSpContainer> anchored = GroupedShape(true);
                // The client anchor makes both calls leave the child anchor alone, even though the
                // shape has one that could be moved.
                DocHelper::SetShapeAdjustedPosition(*anchored, 1, 1);
                DocHelper::SetShapeAdjustedExtent(*anchored, 1, 1);
                EXPECT_EQ(Anchor(*anchored), std::vector<int32_t>({ 100, 200, 400, 300 }));
                Ref<OfficeArtSpContainer> loose = OfficeArtSpContainer::Create();
                // With no child anchor the call must neither dereference null nor create an
                // anchor.
                DocHelper::SetShapeAdjustedPosition(*loose, 1, 1);
                EXPECT_FALSE(loose->childAnchor);
            } },
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported below, since all cases share one test.
        SCOPED_TRACE(c.name);
        // A failed assertion returns from the lambda alone, so the remaining cases still run.
        c.check();
    }
}

} // namespace
} // namespace kelmo::drawing_cases
