// The drawings of PPT slides read through the OfficeArt classes with the PPT
// client records: anchors of both forms and of other lengths, client data
// and client text boxes whose children keep their order (a second child of
// a kind, an unlisted type, a short tail), the next shape id raised past
// the spids read, and drawings that do not read kept as their bytes.

#include "PPTTestDecks.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeBinary/OfficeArtLimits.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/PPTTraverser.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>

namespace kelmo {
namespace {

using test::Bytes;
using test::Concat;
using test::In;
using test::PutU16;
using test::PutU32;
using test::Record;
using test::Written;

// Joins 32-bit values in the order given with no padding between them, so a record body can be
// spelled out field by field. An empty list gives an empty body.
Bytes U32s(std::initializer_list<uint32_t> values)
{
    Bytes out;
    for (uint32_t value : values)
        PutU32(out, value);
    return out;
}

// The 16-bit companion of U32s. Negative fields are passed as their two's complement word, such as
// 0xFFF6 for -10, because a negative constant inside these braces would be a narrowing conversion
// and would not compile.
Bytes U16s(std::initializer_list<uint16_t> values)
{
    Bytes out;
    for (uint16_t value : values)
        PutU16(out, value);
    return out;
}

// An OfficeArt record's body read after its header; false on failure,
// Read Error included, or when bytes are left.
bool ReadArt(OfficeArtBase& record, const Bytes& bytes)
{
    Ref<MemoryInputStream> in = In(bytes);
    try {
        return record.Read(in.get()) && in->GetOffset() == bytes.size();
    } catch (const EngineException&) {
        return false;
    }
}

Bytes WriteArt(OfficeArtBase& record)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    // EXPECT rather than ASSERT, since a gtest ASSERT can only stand in a function that returns
    // void. After a failed write the bytes so far are still returned, and the caller's comparison
    // shows where they stop.
    EXPECT_TRUE(record.Write(out.get()));
    return Written(out);
}

// Follows the rule of ReadArt: success takes a true result, no engine exception and a buffer used
// to its last byte. The helper comes from the caller because reading leaves state in it, such as
// the next container id and the next placeholder position, which tests inspect afterwards or carry
// into a second read.
bool ReadPPT(PPTRecordBase& record, const Bytes& bytes, PPTReadWriteHelper& helper)
{
    Ref<MemoryInputStream> in = In(bytes);
    try {
        return record.ReadFromStream(in.get(), &helper) && in->GetOffset() == bytes.size();
    } catch (const EngineException&) {
        return false;
    }
}

Bytes WritePPT(PPTRecordBase& record)
{
    // A new helper for each write, so the bytes compared cannot lean on what an earlier read left
    // in the test's own helper.
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(record.WriteToStream(out.get(), helper.get()));
    return Written(out);
}

// Builds a shape container around one shape record that holds the spid and its flags. The records
// in more follow it inside the same container and are counted in its length. Without them the
// result is 24 bytes: two headers of 8 and a body of 8.
Bytes Shape(uint32_t spid, const Bytes& more = {})
{
    return Record(0xF, 0, 0xF004, Concat({ Record(2, 1, 0xF00A, U32s({ spid, 0xA00 })), more }));
}

// Wraps the children in a group container whose first member is the group's own shape container: a
// coordinate space from 0, 0 to 100, 100, then the shape record with the group's spid. The
// children must already be whole records, as they are joined on directly.
Bytes Group(uint32_t spid, const Bytes& children)
{
    Bytes groupShape = Record(0xF, 0, 0xF004,
        Concat({ Record(1, 0, 0xF009, U32s({ 0, 0, 100, 100 })), Record(2, 0, 0xF00A, U32s({ spid, 5 })) }));
    return Record(0xF, 0, 0xF003, Concat({ groupShape, children }));
}

// Puts the drawing's own atom before the top group. Its 7 and 1030 stay the same whatever shapes
// are passed in, so tests that expect a higher next id show that the id follows the shape records
// and not these two figures.
Bytes Drawing(const Bytes& topGroup)
{
    return Record(0xF, 0, 0xF002, Concat({ Record(0, 1, 0xF008, U32s({ 7, 1030 })), topGroup }));
}

// The body length picks the form: 8 bytes are four 16-bit values, 16 bytes are four 32-bit ones.
// On disk the order is top, left, right, bottom, so in the first case 1134 is the top and 2721 the
// left. Bodies of 12 and 0 bytes give no rectangle, yet they read and write back unchanged.
TEST(PPTDrawingRecords, ClientAnchorKeepsItsFormAndOtherLengths)
{
    struct Case {
        const char* name;
        Bytes body;
        bool rectangle;
        bool small;
        int32_t left, top, right, bottom;
    } cases[] = {
        { "small form: top, left, right, bottom", U16s({ 1134, 2721, 4535, 2041 }), true, true, 2721, 1134, 4535,
            2041 },
        { "small form with negative values", U16s({ 0xFFF6, 0xFFEC, 10, 20 }), true, true, -20, -10, 10, 20 },
        { "large form", U32s({ 40000, 70000, 90000, 80000 }), true, false, 70000, 40000, 90000, 80000 },
        { "12 bytes are kept as read", U32s({ 1, 2, 3 }), false, false, 0, 0, 0, 0 },
        { "an empty body is kept", Bytes(), false, false, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Record(0, 0, 0xF010, c.body);
        Ref<PPTOfficeArtClientAnchor> anchor = PPTOfficeArtClientAnchor::Create();
        ASSERT_TRUE(ReadArt(*anchor, bytes));
        EXPECT_EQ(anchor->HasRectangle(), c.rectangle);
        EXPECT_EQ(anchor->IsSmall(), c.small);
        // The zeros in the last two cases only fill the table. Without a rectangle the four fields
        // are not looked at.
        if (c.rectangle) {
            EXPECT_EQ(anchor->left, c.left);
            EXPECT_EQ(anchor->top, c.top);
            EXPECT_EQ(anchor->right, c.right);
            EXPECT_EQ(anchor->bottom, c.bottom);
        }
        // The full length counts the 8-byte header, so the small form gives 16, the large form 24
        // and the empty body 8. A parent record adds up its own length from such values.
        EXPECT_EQ(anchor->GetFullLength(), bytes.size());
        EXPECT_EQ(WriteArt(*anchor), bytes);
    }
}

TEST(PPTDrawingRecords, ClientAnchorTakesTheLargeFormWhenAValueDoesNotFit)
{
    Ref<PPTOfficeArtClientAnchor> anchor = PPTOfficeArtClientAnchor::Create();
    ASSERT_TRUE(ReadArt(*anchor, Record(0, 0, 0xF010, U16s({ 0, 0, 10, 10 }))));
    // Both ends of the 16-bit signed range still fit the small form.
    anchor->SetRectangle(0, 0, 32767, -32768);
    EXPECT_TRUE(anchor->IsSmall());
    // 32768 is one past the largest 16-bit signed value, so this single edge moves the whole
    // rectangle to 32-bit values. The record read with 8 bytes of body is then written with 16.
    anchor->SetRectangle(0, 0, 32768, 100);
    EXPECT_FALSE(anchor->IsSmall());
    EXPECT_EQ(WriteArt(*anchor), Record(0, 0, 0xF010, U32s({ 0, 0, 32768, 100 })));
}

// Two placeholder atoms, a click action, an action of another instance and an unlisted type are
// mixed on purpose. Sorting the children, merging the pair or dropping what has no class would
// change the bytes compared at the end.
TEST(PPTDrawingRecords, ClientDataKeepsEveryChildInPlace)
{
    Bytes first = Record(0, 0, 0x0BC3, Concat({ U32s({ 1 }), Bytes { 13, 0, 0, 0 } }));
    Bytes second = Record(0, 0, 0x0BC3, Concat({ U32s({ 2 }), Bytes { 14, 0, 0, 0 } }));
    Bytes unknown = Record(0, 0, 0x1019, U32s({ 9 }));
    Bytes otherAction = Record(0xF, 2, 0x0FF2, Record(0, 0, 0x0FF3, Bytes(16, 0)));
    Bytes click = Record(0xF, 0, 0x0FF2, Record(0, 0, 0x0FF3, Bytes(16, 1)));
    Bytes bytes = Record(0xF, 0, 0xF011, Concat({ unknown, first, click, second, otherAction }));
    Ref<PPTOfficeArtClientData> data = PPTOfficeArtClientData::Create();
    ASSERT_TRUE(ReadArt(*data, bytes));
    ASSERT_EQ(data->m_children.m_records.size(), 5u);
    ASSERT_NE(data->GetPlaceholderAtom(), nullptr);
    // With two atoms of the kind, the getter gives the first in file order: position 1 and id 13,
    // not 2 and 14.
    EXPECT_EQ(data->GetPlaceholderAtom()->position, 1);
    EXPECT_EQ(data->GetPlaceholderAtom()->placementId, 13);
    EXPECT_STREQ(data->m_children.m_records[2]->GetClassName(), "MouseClickInteractiveInfoContainer");
    // The type is the same as the click record's, but instance 2 has no class in client data, so
    // the child is held as raw bytes. A child's class depends on its type and instance together.
    EXPECT_STREQ(data->m_children.m_records[4]->GetClassName(), "opaque");
    EXPECT_EQ(data->GetFullLength(), bytes.size());
    EXPECT_EQ(WriteArt(*data), bytes);
}

TEST(PPTDrawingRecords, ClientRecordsFailOnChildrenPastTheirBody)
{
    // A placeholder atom too short for its fields; in a text box, where it
    // is no listed child, it is kept whole.
    Bytes shortPlaceholder = Record(0, 0, 0x0BC3, U32s({ 1 }));
    // The atom needs a 4-byte position and 4 bytes after it, and this body has 4 in all. Client
    // data lists the type and parses it, so the short body makes the whole record fail.
    Ref<PPTOfficeArtClientData> data = PPTOfficeArtClientData::Create();
    EXPECT_FALSE(ReadArt(*data, Record(0xF, 0, 0xF011, shortPlaceholder)));
    Ref<PPTOfficeArtClientTextbox> kept = PPTOfficeArtClientTextbox::Create();
    EXPECT_TRUE(ReadArt(*kept, Record(0xF, 0, 0xF00D, shortPlaceholder)));

    // The first child is well formed, so the failure comes from the second: its header announces
    // 40 body bytes and none follow. Both kinds of parent must refuse it, even though the type is
    // unlisted and would otherwise be kept as bytes.
    Bytes overrun = Concat({ Record(0, 0, 0x0F9F, U32s({ 0 })), Record(0, 0, 0x1019, {}, 40) });
    data = PPTOfficeArtClientData::Create();
    EXPECT_FALSE(ReadArt(*data, Record(0xF, 0, 0xF011, overrun)));
    Ref<PPTOfficeArtClientTextbox> box = PPTOfficeArtClientTextbox::Create();
    EXPECT_FALSE(ReadArt(*box, Record(0xF, 0, 0xF00D, overrun)));
}

TEST(PPTDrawingRecords, ClientTextboxReadsItsTextAndKeepsTheRest)
{
    // The children stand in the order a text box needs them: the characters come before the style
    // runs, because the runs are measured against the text already read.
    Bytes header = Record(0, 0, 0x0F9F, U32s({ 1 }));
    Bytes chars = Record(0, 0, 0x0FA0, Bytes { 'H', 0, 'i', 0, '\r', 0, '*', 0 });
    // One paragraph run and one character run over the 4 characters and
    // the final mark, and 3 bytes past them kept.
    Bytes styles = Record(0, 0, 0x0FA1, Concat({ U32s({ 5 }), U16s({ 0 }), U32s({ 0, 5, 0 }), Bytes { 7, 8, 9 } }));
    Bytes footer = Record(0, 0, 0x0FFA, U32s({ 3 }));
    Bytes date = Record(0, 0, 0x1015, Concat({ U32s({ 0 }), Bytes(128, 'x') }));
    Bytes outline = Record(0, 0, 0x0F9E, U32s({ 2 }));
    // The 3 bytes at the end are too few for an 8-byte record header. They do not become a child,
    // so the box has six children, but they count in its length and are written after the last
    // one.
    Bytes bytes = Record(0xF, 0, 0xF00D, Concat({ header, chars, styles, footer, date, outline, Bytes { 1, 2, 3 } }));
    Ref<PPTOfficeArtClientTextbox> box = PPTOfficeArtClientTextbox::Create();
    ASSERT_TRUE(ReadArt(*box, bytes));
    const auto& children = box->m_children.m_records;
    ASSERT_EQ(children.size(), 6u);
    const char* classes[] = { "TextHeaderAtom", "TextCharsAtom", "StyleTextPropAtom", "TextMetaCharacterAtom",
        "TextMetaCharacterAtom", "OutlineTextRefAtom" };
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_STREQ(children[i]->GetClassName(), classes[i]) << i;
    // The carriage return stays in the described text as a character. Splitting into paragraphs
    // happens later, when the text is laid into a shape.
    std::u16string text;
    ASSERT_TRUE(children[1]->DescribeText(text));
    EXPECT_EQ(text, u"Hi\r*");
    EXPECT_EQ(static_cast<TextMetaCharacterAtom&>(*children[3]).position, 3);
    EXPECT_EQ(static_cast<OutlineTextRefAtom&>(*children[5]).index, 2);
    EXPECT_EQ(box->GetFullLength(), bytes.size());
    EXPECT_EQ(WriteArt(*box), bytes);
}

// Each text box reads its runs against its own text: the text of the box
// read before it (whose read state the thread keeps for the next list) is
// not the one a box without text sizes its runs from.
TEST(PPTDrawingRecords, ClientTextboxesSizeTheirRunsFromTheirOwnText)
{
    Bytes chars = Record(0, 0, 0x0FA0, Bytes { 'H', 0, 'i', 0, '\r', 0, '*', 0 });
    Bytes runsOverFive = Record(0, 0, 0x0FA1, Concat({ U32s({ 5 }), U16s({ 0 }), U32s({ 0, 5, 0 }) }));
    // Without text there is just the final mark to cover, so both the paragraph run and the
    // character run have a count of 1.
    Bytes runsOverOne = Record(0, 0, 0x0FA1, Concat({ U32s({ 1 }), U16s({ 0 }), U32s({ 0, 1, 0 }) }));
    // The second round puts a box with text after one without, so state left over in either
    // direction would be noticed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Ref<PPTOfficeArtClientTextbox> withText = PPTOfficeArtClientTextbox::Create();
        ASSERT_TRUE(ReadArt(*withText, Record(0xF, 0, 0xF00D, Concat({ chars, runsOverFive }))));
        auto* runs = dynamic_cast<StyleTextPropAtom*>(withText->m_children.m_records.at(1).get());
        ASSERT_TRUE(runs);
        // The run covers 5 characters, "Hi", the return, "*" and the final mark. The one return
        // splits them into two paragraphs.
        EXPECT_EQ(runs->rgTextPFRun.at(0).m_ulParagraphs, 2u);

        Bytes alone = Record(0xF, 0, 0xF00D, runsOverOne);
        Ref<PPTOfficeArtClientTextbox> withoutText = PPTOfficeArtClientTextbox::Create();
        ASSERT_TRUE(ReadArt(*withoutText, alone));
        runs = dynamic_cast<StyleTextPropAtom*>(withoutText->m_children.m_records.at(0).get());
        ASSERT_TRUE(runs);
        // Had the earlier box's 5 characters been used for sizing, a run of 1 would not have
        // covered them and reading would have gone on for more runs. One run of each kind shows
        // that the size was taken as 1.
        EXPECT_EQ(runs->rgTextPFRun.size(), 1u);
        EXPECT_EQ(runs->rgTextCFRun.size(), 1u);
        EXPECT_EQ(WriteArt(*withoutText), alone);
    }
}

// Spids are gathered at every depth and in file order, which need not be ascending: here 1030
// comes before 1029. The same helper serves both reads, so the second one starts from what the
// first left.
TEST(PPTDrawingRecords, DrawingRaisesTheNextShapeIdAndWritesBack)
{
    Bytes clientData = Record(0xF, 0, 0xF011, Record(0, 0, 0x0BC3, Concat({ U32s({ 0 }), Bytes { 1, 0, 0, 0 } })));
    Bytes anchor = Record(0, 0, 0xF010, U16s({ 1, 2, 3, 4 }));
    Bytes inner = Group(1027, Concat({ Shape(1028), Shape(1030, Concat({ anchor, clientData })) }));
    Bytes bytes = Record(0xF, 0, 0x040C, Drawing(Group(1024, Concat({ Shape(1025), inner, Shape(1029) }))));
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<DrawingContainer> drawing = DrawingContainer::Create();
    ASSERT_TRUE(ReadPPT(*drawing, bytes, *helper));
    ASSERT_NE(drawing->GetDrawing(), nullptr);
    // The highest spid here is 1030, below the helper's starting id, so nothing is raised. Reading
    // low ids must not pull the next id down.
    EXPECT_EQ(helper->GetNextContainerID(), OfficeBinaryReadWriteHelper::kFirstContainerID);
    EXPECT_EQ(drawing->GetLength(), bytes.size());
    EXPECT_EQ(WritePPT(*drawing), bytes);

    Bytes high = Record(0xF, 0, 0x040C, Drawing(Group(4096, Concat({ Shape(4097), Group(5000, Shape(6000)) }))));
    Ref<DrawingContainer> second = DrawingContainer::Create();
    ASSERT_TRUE(ReadPPT(*second, high, *helper));
    // The highest spid sits on a shape in the inner group, and the next id is one past it: 6000
    // gives 6001. An id handed out from here on cannot meet one that was read.
    EXPECT_EQ(helper->GetNextContainerID(), 6001u);
    EXPECT_TRUE(second->Match(second.get()));
    EXPECT_FALSE(second->Match(drawing.get()));
}

// Widens each character to a 16-bit unit without a closing zero. The cast to uint8_t keeps a char
// above 0x7F from being sign-extended on platforms where char is signed.
Bytes TagNameUnits(const std::string& text)
{
    Bytes out;
    for (char c : text)
        PutU16(out, static_cast<uint8_t>(c));
    return out;
}

// One versioned tag: its name, its data, then any records to follow them. The data argument may
// itself hold several whole records, as they only have to fill the body of the data record.
Bytes BinaryTag(const std::string& name, const Bytes& data, const Bytes& after = {})
{
    return Record(
        0xF, 0, 0x138A, Concat({ Record(0, 0, 0x0FBA, TagNameUnits(name)), Record(0, 0, 0x138B, data), after }));
}

TEST(PPTDrawingRecords, ShapeRoundTripDataAndTagsKeepTheirOrderAndBytes)
{
    Bytes shapeId = Record(0, 0, 0x041F, U32s({ 77 }));
    Bytes prop9 = Record(0, 0, 0x0FAC, Bytes(6, 1));
    Bytes prop11 = Record(0, 0, 0x0FB6, Bytes(4, 2));
    // Five tags cover the awkward mixes: a data body with the same record twice, one with an
    // unlisted record at its end, a name with no known version, and a repeated name that has an
    // extra record after its data.
    Bytes tags = Record(0xF, 0, 0x1388,
        Concat({ BinaryTag("___PPT9", prop9), BinaryTag("___PPT10", Concat({ prop9, prop9 })),
            BinaryTag("___PPT11", Concat({ prop11, Record(0, 0, 0x1234, U32s({ 5 })) })), BinaryTag("___PPT12", prop9),
            BinaryTag("___PPT9", prop9, Record(0, 0, 0x4321, {})) }));
    // Flag bytes beyond the defined bits, and an unused placeholder word,
    // are written back as read.
    Bytes flags = Record(0, 0, 0x0BDB, Bytes { 0x03 });
    Bytes flags10 = Record(0, 0, 0x0BDC, Bytes { 0x07 });
    // 0xFFFFFFFF is read as the signed position -1. The two 0xFF bytes at the end are the unused
    // word.
    Bytes placeholder = Record(0, 0, 0x0BC3, Concat({ U32s({ 0xFFFFFFFF }), Bytes { 0x0E, 1, 0xFF, 0xFF } }));
    Bytes bytes = Record(0xF, 0, 0xF011, Concat({ flags, flags10, placeholder, shapeId, tags }));
    Ref<PPTOfficeArtClientData> data = PPTOfficeArtClientData::Create();
    ASSERT_TRUE(ReadArt(*data, bytes));
    const auto& children = data->m_children.m_records;
    ASSERT_EQ(children.size(), 5u);
    EXPECT_TRUE(static_cast<ShapeFlagsAtom&>(*children[0]).IsAlwaysOnTop());
    EXPECT_TRUE(static_cast<ShapeFlags10Atom&>(*children[1]).IsPhotoAlbumPicture());
    EXPECT_EQ(data->GetPlaceholderAtom()->position, -1);
    EXPECT_STREQ(children[3]->GetClassName(), "RoundTripShapeId12Atom");
    auto& container = static_cast<ShapeProgTagsContainer&>(*children[4]);
    std::vector<const PPTRecordBase*> binaryTags;
    container.CollectChildren(binaryTags);
    ASSERT_EQ(binaryTags.size(), 5u);
    // The version is taken from the tag's name, and a name that is not recognised gives 0, as
    // "___PPT12" does here. The second "___PPT9" is listed again and not folded into the first.
    const int32_t versions[] = { 9, 10, 11, 0, 9 };
    for (size_t i = 0; i < binaryTags.size(); ++i)
        EXPECT_EQ(static_cast<const ShapeProgBinaryTagContainer*>(binaryTags[i])->GetVersion(), versions[i]) << i;
    EXPECT_EQ(data->GetFullLength(), bytes.size());
    EXPECT_EQ(WriteArt(*data), bytes);
}

TEST(PPTDrawingRecords, TextAnnotationsAndIndentLevels)
{
    // These records differ only in instance and values. Instances 0 and 1 each have a class, while
    // instance 2 falls back to opaque bytes, so the third child is held but not understood.
    Bytes click = Record(0, 0, 0x0FDF, U32s({ 2, 5 }));
    Bytes over = Record(0, 1, 0x0FDF, U32s({ 0, 1 }));
    Bytes unlisted = Record(0, 2, 0x0FDF, U32s({ 7, 9 }));
    Bytes bookmark = Record(0, 0, 0x0FA7, U32s({ 0, 3, 12 }));
    // Two whole runs and four bytes too few for a third.
    Bytes levels = Record(0, 0, 0x0FA2, Concat({ U32s({ 4 }), U16s({ 0 }), U32s({ 6 }), U16s({ 1 }), U32s({ 9 }) }));
    Bytes bytes = Record(0xF, 0, 0xF00D, Concat({ click, over, unlisted, bookmark, levels }));
    Ref<PPTOfficeArtClientTextbox> box = PPTOfficeArtClientTextbox::Create();
    ASSERT_TRUE(ReadArt(*box, bytes));
    const auto& children = box->m_children.m_records;
    ASSERT_EQ(children.size(), 5u);
    const char* classes[]
        = { "TextInteractiveInfoAtom", "TextInteractiveInfoAtom", "opaque", "TextBookmarkAtom", "MasterTextPropAtom" };
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_STREQ(children[i]->GetClassName(), classes[i]) << i;
    // The extra parentheses around the vector keep the preprocessor from splitting the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(static_cast<PPTInt32FieldsAtom&>(*children[0]).values, (std::vector<int32_t> { 2, 5 }));
    EXPECT_EQ(static_cast<PPTInt32FieldsAtom&>(*children[3]).values, (std::vector<int32_t> { 0, 3, 12 }));
    // A run is 6 bytes, a 32-bit count and a 16-bit level. The body of 16 bytes gives (4, 0) and
    // (6, 1), and the 4 bytes left over make no run but are still written back.
    auto& runs = static_cast<MasterTextPropAtom&>(*children[4]).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].count, 6u);
    EXPECT_EQ(runs[1].indentLevel, 1u);
    EXPECT_EQ(box->GetFullLength(), bytes.size());
    EXPECT_EQ(WriteArt(*box), bytes);
}

TEST(PPTDrawingRecords, PlaceholderPositionsReadRaiseTheNextOne)
{
    // Client data with a single placeholder atom at the given position. The id is the same each
    // time, so the position is the one thing that can move the helper's counter.
    auto placed = [](int32_t position) {
        Bytes atom = Record(0, 0, 0x0BC3, Concat({ U32s({ static_cast<uint32_t>(position) }), Bytes { 2, 0, 0, 0 } }));
        return Record(0xF, 0, 0xF011, atom);
    };
    Bytes bytes = Record(0xF, 0, 0x040C,
        Drawing(Group(
            1024, Concat({ Shape(1025, placed(3)), Group(1026, Shape(1027, placed(7))), Shape(1028, placed(-1)) }))));
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<DrawingContainer> drawing = DrawingContainer::Create();
    ASSERT_TRUE(ReadPPT(*drawing, bytes, *helper));
    // The highest position, 7, lies in the nested group and gives 8. The -1 read after it counts
    // as no position: taken as unsigned it would be the largest value of all, and taken as the
    // latest one it would reset the counter.
    EXPECT_EQ(helper->GetNextPlaceholderPosition(), 8);
}

// A group's own shape container: its coordinate space and either a client
// anchor (left, top, right, bottom) or a child anchor.
Ref<OfficeArtSpContainer> GroupContainer(std::array<int32_t, 4> space, std::array<int32_t, 4> anchor, bool clientAnchor)
{
    Bytes body = Record(1, 0, 0xF009,
        U32s({ static_cast<uint32_t>(space[0]), static_cast<uint32_t>(space[1]), static_cast<uint32_t>(space[2]),
            static_cast<uint32_t>(space[3]) }));
    if (clientAnchor) {
        // A client anchor is stored as top, left, right, bottom, so the first two values change
        // places here. The child anchor below keeps left, top, right, bottom. 32-bit values are
        // used throughout, which makes the client anchor the large form.
        body = Concat({ body,
            Record(0, 0, 0xF010,
                Concat({ U32s({ static_cast<uint32_t>(anchor[1]), static_cast<uint32_t>(anchor[0]),
                    static_cast<uint32_t>(anchor[2]), static_cast<uint32_t>(anchor[3]) }) })) });
    } else {
        body = Concat({ body,
            Record(0, 0, 0xF00F,
                U32s({ static_cast<uint32_t>(anchor[0]), static_cast<uint32_t>(anchor[1]),
                    static_cast<uint32_t>(anchor[2]), static_cast<uint32_t>(anchor[3]) })) });
    }
    Ref<PPTOfficeArtSpContainer> container = PPTOfficeArtSpContainer::Create();
    EXPECT_TRUE(ReadArt(*container, Record(0xF, 0, 0xF004, body)));
    return container;
}

// Sets the fields directly, so the values need not pass through a record. That lets the tests use
// edges far outside the group's coordinate space.
Ref<OfficeArtChildAnchor> ChildAnchor(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Ref<OfficeArtChildAnchor> anchor = OfficeArtChildAnchor::Create();
    anchor->xLeft_ = left;
    anchor->yTop_ = top;
    anchor->xRight_ = right;
    anchor->yBottom_ = bottom;
    return anchor;
}

// Each step maps a point from a group's coordinate space onto that group's anchor. The top group
// takes 0 to 100 onto 1000 by 500, so x is multiplied by 10 and y by 5. In the nested group, 5 of
// 10 falls halfway between 50 and 100, at 75, which the top group turns into 750 and 375.
TEST(PPTDrawingRecords, ChildAnchorsInMasterUnitsThroughNestedGroups)
{
    Ref<OfficeArtSpContainer> top = GroupContainer({ 0, 0, 100, 100 }, { 0, 0, 1000, 500 }, true);
    Ref<OfficeArtSpContainer> inner = GroupContainer({ 0, 0, 10, 10 }, { 50, 50, 100, 100 }, false);
    Ref<OfficeArtSpContainer> flat = GroupContainer({ 7, 7, 7, 7 }, { 100, 200, 300, 400 }, true);
    Ref<OfficeArtSpContainer> narrow = GroupContainer({ 0, 0, 1, 1 }, { 0, 0, 1000, 1000 }, true);
    // The frames are linked from the inside out by plain pointers and own nothing, so the
    // containers and the outer frames have to outlive every conversion that uses them.
    PPTGroupFrame topFrame { top.get(), nullptr };
    PPTGroupFrame innerFrame { inner.get(), &topFrame };
    PPTGroupFrame flatFrame { flat.get(), nullptr };
    PPTGroupFrame narrowFrame { narrow.get(), nullptr };
    struct Case {
        const char* name;
        const PPTGroupFrame* group;
        Ref<OfficeArtChildAnchor> anchor;
        std::array<int32_t, 4> expected; // left, top, right, bottom
    } cases[] = {
        { "in the top group", &topFrame, ChildAnchor(10, 20, 30, 40), { 100, 100, 300, 200 } },
        { "in a nested group", &innerFrame, ChildAnchor(0, 0, 5, 5), { 500, 250, 750, 375 } },
        { "a zero-size space gives the group's edges", &flatFrame, ChildAnchor(1, 2, 30, 40), { 100, 200, 100, 200 } },
        { "far out of a narrow group, clamped", &narrowFrame, ChildAnchor(-2000000000, 0, 2000000000, 1),
            { INT32_MIN, 0, INT32_MAX, 1000 } },
        { "no group", nullptr, ChildAnchor(1, 2, 3, 4), { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value of -1 appears in no expected result, so an output the call leaves unset
        // is noticed. In the case without a group the call must succeed and store zeros.
        int32_t left = -1, right = -1, topEdge = -1, bottom = -1;
        ASSERT_TRUE(PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(
            *c.anchor, c.group, &left, &right, &topEdge, &bottom));
        // The call takes its outputs as left, right, top, bottom, while the table holds left, top,
        // right, bottom; the array is put together in the table's order. In the clamped case,
        // 2,000,000,000 times 1000 is far beyond 32 bits and ends at the limit instead of
        // wrapping.
        EXPECT_EQ((std::array<int32_t, 4> { left, topEdge, right, bottom }), c.expected);
    }
    // Only the values asked for are given.
    int32_t onlyLeft = 0;
    EXPECT_TRUE(PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(
        *ChildAnchor(10, 20, 30, 40), &topFrame, &onlyLeft, nullptr, nullptr, nullptr));
    EXPECT_EQ(onlyLeft, 100);
}

TEST(PPTDrawingRecords, ChildAnchorConversionRefusesGroupsNestedTooDeep)
{
    // A space of 0 to 10 on an anchor of 0 to 10 changes nothing, so the values stay small at each
    // level and the depth alone can cause the refusal.
    Ref<OfficeArtSpContainer> nested = GroupContainer({ 0, 0, 10, 10 }, { 0, 0, 10, 10 }, false);
    // The vector gets its full size at once because its elements point at each other. Growing it
    // afterwards could move them and leave those pointers dangling.
    std::vector<PPTGroupFrame> frames(100000);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = { nested.get(), i + 1 < frames.size() ? &frames[i + 1] : nullptr };
    int32_t left = 7;
    EXPECT_FALSE(PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(
        *ChildAnchor(0, 0, 1, 1), &frames[0], &left, nullptr, nullptr, nullptr));
    // A refused conversion leaves the output as it was, so callers have to test the result before
    // they use the value.
    EXPECT_EQ(left, 7);
}

// A recolour entry: fDoRecolor word, toColor, toIndex, unused byte, then
// the 34-byte form.
Bytes RecolorEntry(uint16_t type, uint8_t fill)
{
    // After the 2-byte type, every byte holds fill plus its own offset in the form. A field read
    // from the wrong place therefore gives a wrong value. The whole entry is 44 bytes: 8 of words,
    // 2 single bytes and the form of 34.
    Bytes form = U16s({ type });
    for (size_t i = form.size(); i < 34; ++i)
        form.push_back(static_cast<uint8_t>(fill + i));
    return Concat({ U16s({ 0xFFFF, 1, 2, 3 }), Bytes { 9, 0x77 }, form });
}

TEST(PPTDrawingRecords, RecolorInfoAtomKeepsWhatItReads)
{
    // The body starts with six words, 12 bytes, of flags, two counts and a colour. With 44 bytes
    // for each entry, three entries give 12 + 132 = 144, and one entry with 4 bytes after it gives
    // 60.
    auto atom = [](uint16_t flags, uint16_t colors, uint16_t fills, const Bytes& rest) {
        return Record(0, 0, 0x0FE7, Concat({ U16s({ flags, colors, fills, 10, 20, 30 }), rest }));
    };
    struct Case {
        const char* name;
        Bytes bytes;
        bool reads;
        size_t entries;
    } cases[] = {
        { "two colours and a fill in recLen 144",
            atom(0x0001, 2, 1, Concat({ RecolorEntry(0, 1), RecolorEntry(0, 2), RecolorEntry(1, 0x55) })), true, 3 },
        { "one entry and four trailing bytes in recLen 60",
            atom(0x001F, 1, 0, Concat({ RecolorEntry(0, 3), Bytes { 1, 2, 3, 4 } })), true, 1 },
        { "a form of another type is kept whole", atom(0, 1, 0, RecolorEntry(7, 0x40)), true, 1 },
        { "no entries in recLen 12", atom(0, 0, 0, {}), true, 0 },
        { "entries past recLen", atom(0, 3, 0, Concat({ RecolorEntry(0, 1), Bytes(4, 0) })), false, 0 },
        { "counts past recLen by a fill", atom(0, 1, 1, RecolorEntry(0, 1)), false, 0 },
        { "a body shorter than the counts", Record(0, 0, 0x0FE7, U16s({ 0, 0, 0 })), false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = Record(0xF, 0, 0xF011, c.bytes);
        Ref<PPTOfficeArtClientData> clientData = PPTOfficeArtClientData::Create();
        // The atom's own failure has to reach the client data around it. The number of entries is
        // the sum of both counts, so one colour and one fill need 88 bytes and are refused when
        // only 44 are there.
        ASSERT_EQ(ReadArt(*clientData, data), c.reads);
        if (!c.reads)
            continue;
        auto& recolor = static_cast<RecolorInfoAtom&>(*clientData->m_children.m_records.at(0));
        EXPECT_EQ(recolor.entries.size(), c.entries);
        EXPECT_EQ(recolor.GetLength(), c.bytes.size());
        EXPECT_EQ(WriteArt(*clientData), data);
    }

    Ref<PPTOfficeArtClientData> brush = PPTOfficeArtClientData::Create();
    // A count of no colours and one fill makes the single entry a fill, so the type and colour
    // accessors below work on a form of type 1.
    ASSERT_TRUE(ReadArt(*brush, Record(0xF, 0, 0xF011, atom(0x001F, 0, 1, RecolorEntry(1, 0x55)))));
    auto& recolor = static_cast<RecolorInfoAtom&>(*brush->m_children.m_records.at(0));
    EXPECT_TRUE(recolor.ShouldRecolor() && recolor.MissingColors() && recolor.MissingFills() && recolor.MonoRecolor());
    EXPECT_EQ(recolor.monoColor, (WideColor { 10, 20, 30 }));
    const RecolorInfoAtom::Entry& entry = recolor.entries[0];
    EXPECT_TRUE(entry.DoRecolor());
    EXPECT_EQ(entry.toColor, (WideColor { 1, 2, 3 }));
    EXPECT_EQ(entry.toIndex, 9);
    EXPECT_EQ(entry.FormType(), 1);
    // lbColor after type and lbStyle: bytes 4 to 9 of the form.
    EXPECT_EQ(entry.FormColor(), (WideColor { 0x5A59, 0x5C5B, 0x5E5D }));
    // The pattern starts at byte 26 of the form, which holds 0x55 + 26.
    EXPECT_EQ(entry.Pattern()[0], 0x55 + 26);
}

class PageTraverser final : public PPTTraverser {
public:
    // The slide is held as a plain pointer, so it has to outlive the traverser. Null is allowed,
    // and the tests that need no page pass it.
    static Ref<PageTraverser> Create(SlideBase* slide) { return adoptRef(new PageTraverser(slide)); }
    SlideBase* GetCurrentSlide() const override { return m_slide; }

private:
    explicit PageTraverser(SlideBase* slide) : m_slide(slide) { }
    SlideBase* m_slide;
};

// A shape whose FSP says it has a master and whose hspMaster names it.
Bytes ShapeWithMaster(uint32_t spid, uint32_t master)
{
    // The flags differ from those of Shape by the bit 0x20, which says that the shape has a
    // master. The property table has one entry, a 16-bit id and a 32-bit value, and the instance
    // of its header is that count of 1.
    return Record(0xF, 0, 0xF004,
        Concat({ Record(2, 1, 0xF00A, U32s({ spid, 0xA20 })),
            Record(3, 1, 0xF00B, Concat({ U16s({ 0x0301 }), U32s({ master }) })) }));
}

// Fills the drawing the new container already has by reading real records into it, so shapes are
// found in the same structures that a file would give.
Ref<MainMasterContainer> MasterWithDrawing(const Bytes& topGroup)
{
    Ref<MainMasterContainer> container = MainMasterContainer::Create();
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    EXPECT_TRUE(ReadPPT(*container->drawing, Record(0xF, 0, 0x040C, Drawing(topGroup)), *helper));
    return container;
}

// Returns a pointer into the container's own records, valid while the container lives. Comparing
// such pointers shows that a link leads to that very shape and not to one with the same spid
// elsewhere.
PPTOfficeArtSpContainer* ShapeOf(const MainMasterContainer& container, uint32_t spid)
{
    return PPTOfficeArtSpContainer::DoGetShapeContainerFromShapeGroup(
        spid, container.drawing->GetDrawing()->groupShape->rgfb);
}

TEST(PPTDrawingRecords, MasterShapesAreFoundOnTheParentPages)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<MasterSlide> master = MasterSlide::Create(presentation.get());
    Ref<LayoutSlide> layout = LayoutSlide::Create(presentation.get());
    Ref<Slide> slide = Slide::Create(presentation.get());
    // The master's shape 2000 sits in a nested group that another group
    // follows; the layout's shape 3000 takes its master from it, and 3001
    // names itself.
    Ref<MainMasterContainer> masterRecords = MasterWithDrawing(Group(1024,
        Concat({ Shape(1025), Group(1026, Concat({ Shape(1027), Group(1028, Shape(2000)) })),
            Group(1029, Shape(1030)) })));
    Ref<MainMasterContainer> layoutRecords = MasterWithDrawing(Group(2048,
        Concat({ ShapeWithMaster(3000, 2000), ShapeWithMaster(3001, 3001), ShapeWithMaster(3002, 3003),
            ShapeWithMaster(3003, 3002) })));
    master->m_pContainer = masterRecords;
    layout->m_pContainer = layoutRecords;
    // The search climbs these links, from the slide to the layout and on to the master, so they
    // must be in place before a master shape is set up.
    layout->SetParentSlide(master.get());
    slide->SetParentSlide(layout.get());

    Ref<PageTraverser> onSlide = PageTraverser::Create(slide.get());
    Bytes slideDrawing = Record(0xF, 0, 0x040C,
        Drawing(Group(
            4096, Concat({ ShapeWithMaster(4097, 3000), ShapeWithMaster(4098, 99), ShapeWithMaster(4099, 3001) }))));
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<DrawingContainer> drawing = DrawingContainer::Create();
    ASSERT_TRUE(ReadPPT(*drawing, slideDrawing, *helper));
    auto& blocks = drawing->GetDrawing()->groupShape->rgfb;
    auto* follows = PPTOfficeArtSpContainer::DoGetShapeContainerFromShapeGroup(4097, blocks);
    auto* namesNone = PPTOfficeArtSpContainer::DoGetShapeContainerFromShapeGroup(4098, blocks);
    auto* namesLoop = PPTOfficeArtSpContainer::DoGetShapeContainerFromShapeGroup(4099, blocks);
    ASSERT_TRUE(follows && namesNone && namesLoop);

    // One call links the whole chain: 4097 names 3000 on the layout, and 3000 in turn names 2000
    // on the master, two groups deep. ASSERT guards the first link because the next line reads
    // through it.
    follows->SetupShapeMaster(onSlide.get());
    ASSERT_EQ(follows->m_pMasterShape, ShapeOf(layoutRecords, 3000));
    EXPECT_EQ(follows->m_pMasterShape->m_pMasterShape, ShapeOf(masterRecords, 2000));
    // No parent page has a shape 99. The miss leaves the pointer null and is not an error.
    namesNone->SetupShapeMaster(onSlide.get());
    EXPECT_EQ(namesNone->m_pMasterShape, nullptr);
    // 3001 names itself: the chain ends there.
    namesLoop->SetupShapeMaster(onSlide.get());
    EXPECT_EQ(namesLoop->m_pMasterShape, ShapeOf(layoutRecords, 3001));
    EXPECT_EQ(ShapeOf(layoutRecords, 3001)->m_pMasterShape, nullptr);
    // 3002 and 3003 name each other: each gets the other, once.
    PPTOfficeArtSpContainer* first = ShapeOf(layoutRecords, 3002);
    // Linking 3002 finds 3003, which points back to a shape already on the way. Leaving that
    // second pointer null keeps the chain free of a ring, so code that walks it comes to an end.
    first->SetupShapeMaster(onSlide.get());
    EXPECT_EQ(first->m_pMasterShape, ShapeOf(layoutRecords, 3003));
    EXPECT_EQ(ShapeOf(layoutRecords, 3003)->m_pMasterShape, nullptr);
    // The slide's own drawing is not searched.
    EXPECT_EQ(PPTOfficeArtSpContainer::GetMasterShapeContainer(4098, onSlide.get()), nullptr);

    // Parent pages that come back round find nothing and end.
    master->SetParentSlide(layout.get());
    // The layout and the master are now each other's parent. A spid that no page has would keep a
    // search without a stop going round; the next line shows that a spid that does exist is still
    // found.
    EXPECT_EQ(PPTOfficeArtSpContainer::DoGetMasterShapeContainer(12345, slide.get()), nullptr);
    EXPECT_EQ(PPTOfficeArtSpContainer::DoGetMasterShapeContainer(2000, slide.get()), ShapeOf(masterRecords, 2000));
    // Opens the ring again, so the pages form a plain chain when the test ends.
    master->SetParentSlide(nullptr);
}

// depth groups, each the last child of the one holding it, around a shape:
// every group's header and group shape first, so the bytes are built in
// one pass from the inside out.
Bytes NestedGroups(uint32_t depth)
{
    Bytes groupShape = Record(0xF, 0, 0xF004,
        Concat({ Record(1, 0, 0xF009, U32s({ 0, 0, 100, 100 })), Record(2, 0, 0xF00A, U32s({ 2, 5 })) }));
    Bytes inner = Shape(1);
    // What each level adds: an 8-byte group header and the 48-byte group shape, 56 bytes in all.
    uint32_t level = static_cast<uint32_t>(8 + groupShape.size());
    Bytes out;
    out.reserve(uint64_t { depth } * level + inner.size());
    for (uint32_t i = 0; i < depth; ++i) {
        // The length of a group is everything inside it: the levels from here inwards, less its
        // own header, plus the 24-byte shape. With a depth of 2, the outer group gets 2 * 56 - 8 +
        // 24 = 128 and the inner one 72. For 100,000 levels the largest value is 5,600,016, well
        // within 32 bits.
        uint32_t body = (depth - i) * level - 8 + static_cast<uint32_t>(inner.size());
        // Writes the header alone, with the length given by hand, because the contents follow in
        // later rounds. Nesting calls of Group instead would copy everything inside once per
        // level.
        Bytes header = Record(0xF, 0, 0xF003, {}, body);
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), groupShape.begin(), groupShape.end());
    }
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

TEST(PPTDrawingRecords, DrawingsThatDoNotReadAreKeptAsTheirBytes)
{
    struct Case {
        const char* name;
        Bytes body;
    } cases[] = {
        { "not an OfficeArt record", Bytes { 1, 2, 3, 4, 5 } },
        { "a drawing group where a drawing stands", Record(0xF, 0, 0xF000, {}) },
        { "a drawing shorter than the container", Concat({ Drawing(Group(1024, Shape(1025))), Bytes { 0 } }) },
        { "groups nested just past the cap", Drawing(NestedGroups(OfficeArtLimits::kMaxGroupDepth + 2)) },
        { "groups nested 100,000 deep", Drawing(NestedGroups(100000)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Record(0xF, 0, 0x040C, c.body);
        Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
        Ref<DrawingContainer> drawing = DrawingContainer::Create();
        // The container reads successfully even though its drawing does not. A drawing that cannot
        // be understood must not stop the rest of a presentation from loading, and the two deeply
        // nested cases must end without using up the call stack.
        ASSERT_TRUE(ReadPPT(*drawing, bytes, *helper));
        // Null is how callers learn that there are no records to work with, so every user of
        // GetDrawing has to test for it.
        EXPECT_EQ(drawing->GetDrawing(), nullptr);
        EXPECT_STREQ(drawing->GetClassName(), "opaque");
        EXPECT_EQ(drawing->GetKeptBody(), c.body);
        EXPECT_EQ(WritePPT(*drawing), bytes);
    }
}

// A drawing the classes read is kept as records only where writing them
// gives back its bytes: a shape's parts are written in one order, each
// once, unknown children after them, and a shape record keeps twelve flags.
TEST(PPTDrawingRecords, DrawingsReadAsRecordsOnlyWhereTheyWriteBackTheirBytes)
{
    // The parts the cases are built from. The first two cases keep the write order and stay
    // records; each of the others breaks one rule, so a wrong result points at that rule. The flag
    // value 0x10A00 sets bit 16, above the twelve low bits that are kept.
    Bytes fsp = Record(2, 1, 0xF00A, U32s({ 1025, 0xA00 }));
    Bytes anchor = Record(0, 0, 0xF010, U16s({ 1, 2, 3, 4 }));
    Bytes options = Record(3, 1, 0xF00B, Concat({ U16s({ 0x007F }), U32s({ 0x00040004 }) }));
    Bytes unknown = Record(0, 0, 0xF11E, U32s({ 9 }));
    Bytes text = Record(
        0xF, 0, 0xF00D, Concat({ Record(0, 0, 0x0F9F, U32s({ 4 })), Record(0, 0, 0x0FA8, Bytes { 'H', 'i' }) }));
    auto shape = [](std::initializer_list<Bytes> parts) { return Record(0xF, 0, 0xF004, Concat(parts)); };
    struct Case {
        const char* name;
        Bytes shape;
        bool records;
    } cases[] = {
        { "parts in write order", shape({ fsp, options, anchor, text }), true },
        { "an unknown child after the parts", shape({ fsp, options, anchor, unknown }), true },
        { "the anchor before the shape record", shape({ anchor, fsp, options }), false },
        { "the shape record twice", shape({ fsp, Record(2, 1, 0xF00A, U32s({ 1026, 0xA00 })) }), false },
        { "an unknown child before a part", shape({ fsp, unknown, anchor }), false },
        { "a flag past the twelve kept", shape({ Record(2, 1, 0xF00A, U32s({ 1025, 0x10A00 })), anchor }), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body = Drawing(Group(1024, c.shape));
        Bytes bytes = Record(0xF, 0, 0x040C, body);
        Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
        Ref<DrawingContainer> drawing = DrawingContainer::Create();
        ASSERT_TRUE(ReadPPT(*drawing, bytes, *helper));
        // The read itself succeeds either way. What changes is whether the drawing is offered as
        // records or held as bytes, and in both cases the length and the written bytes must equal
        // the input.
        EXPECT_EQ(drawing->GetDrawing() != nullptr, c.records);
        if (!c.records) {
            EXPECT_EQ(drawing->GetKeptBody(), body);
        }
        EXPECT_EQ(drawing->GetLength(), bytes.size());
        EXPECT_EQ(WritePPT(*drawing), bytes);
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Answers only the paragraph properties it was given.
class AnsweringTraverser final : public PPTTraverser {
public:
    // An empty optional means that the traverser has no answer, which differs from an answer of 0
    // or false: a line spacing of 0 is a real value in the cases below.
    std::optional<int32_t> alignment;
    std::optional<bool> bullet;
    std::optional<int16_t> lineSpacing, spaceBefore, spaceAfter, leftMargin;

    SlideBase* GetCurrentSlide() const override { return nullptr; }
    bool HasAlignment(const TextPFRun*, int32_t, int32_t* value) const override { return Give(alignment, value); }
    bool HasBullet(const TextPFRun*, int32_t, bool* value) const override { return Give(bullet, value); }
    bool HasLineSpacing(const TextPFRun*, int32_t, int16_t* value) const override { return Give(lineSpacing, value); }
    bool HasSpaceBefore(const TextPFRun*, int32_t, int16_t* value) const override { return Give(spaceBefore, value); }
    bool HasSpaceAfter(const TextPFRun*, int32_t, int16_t* value) const override { return Give(spaceAfter, value); }
    bool HasLeftMargin(const TextPFRun*, int32_t, int16_t* value) const override { return Give(leftMargin, value); }

private:
    // Writes through the pointer only when there is an answer, so with none the caller's variable
    // keeps what it held and the result of false is the one signal.
    template <typename T> static bool Give(const std::optional<T>& answer, T* value)
    {
        if (answer)
            *value = *answer;
        return answer.has_value();
    }
};

TEST(PPTClientTextbox, ParagraphsTakeWhatTheTraverserAnswers)
{
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    TextPFRun run;
    run.indentLevel = 2;

    {
        // With no answers the paragraph still gets a style, but no line spacing or margins are
        // made for it. Callers have to expect null from both getters.
        AnsweringTraverser nothing;
        Paragraph1* plain = PPTOfficeArtClientTextbox::CreateParagraph(0, *document, nullptr, &run, nothing, true);
        ASSERT_TRUE(plain);
        ParagraphStyleBase* style = plain->GetParagraphStyle();
        ASSERT_TRUE(style);
        EXPECT_EQ(style->GetAlignment_(), 0);
        EXPECT_FALSE(style->GetLineSpacing_());
        EXPECT_FALSE(style->GetMarginInfo_());
    }
    {
        AnsweringTraverser bulleted;
        bulleted.alignment = 4; // justified kinds fold to 3
        bulleted.bullet = true;
        Paragraph1* paragraph = PPTOfficeArtClientTextbox::CreateParagraph(0, *document, nullptr, &run, bulleted, true);
        ASSERT_TRUE(paragraph);
        ParagraphStyleBase* style = paragraph->GetParagraphStyle();
        EXPECT_EQ(style->GetAlignment_(), 3);
        EXPECT_EQ(style->GetListIndentLevel_(), 2u);
        ListLevelStyleBase* level = style->GetListLevelStyle();
        // The list level exists because the traverser answered that there is a bullet. The figures
        // after it belong to indent level 2, which the run carries.
        ASSERT_TRUE(level);
        EXPECT_DOUBLE_EQ(level->GetIndentAt(), 0.75);
        EXPECT_DOUBLE_EQ(level->GetAlignedAt(), -0.25);
        EXPECT_EQ(level->GetListType(), 2);
    }

    struct Spacing {
        int16_t answer;
        int32_t type;
        double value;
    };
    // The sign chooses the meaning. Zero and below are master units, 576 to the inch, given in
    // points: 288 / 576 * 72 = 36. Above zero the value is a percentage of a line, so 150 becomes
    // 1.5.
    for (const Spacing& c : { Spacing { -288, LineSpacing::kExactly, 36 }, Spacing { 0, LineSpacing::kExactly, 0 },
             Spacing { 150, LineSpacing::kMultiple, 1.5 } }) {
        AnsweringTraverser spaced;
        spaced.lineSpacing = c.answer;
        Paragraph1* paragraph = PPTOfficeArtClientTextbox::CreateParagraph(0, *document, nullptr, &run, spaced, true);
        LineSpacing* spacing = paragraph->GetParagraphStyle()->GetLineSpacing_();
        ASSERT_TRUE(spacing) << c.answer;
        EXPECT_EQ(spacing->GetLineSpacingType(), c.type) << c.answer;
        EXPECT_DOUBLE_EQ(spacing->GetMultipler_(), c.value) << c.answer;
    }

    // Space before only when asked for; master units or hundredths of a
    // line of 1.2 em, kept as a share of the font's size.
    AnsweringTraverser margins;
    // -576 master units are 1 inch of space before. 50 after is half a line of 1.2 em, which gives
    // 0.6. The left margin has no percentage form, and 288 units are 0.5 inch.
    margins.spaceBefore = -576;
    margins.spaceAfter = 50;
    margins.leftMargin = 288;
    Paragraph1* spaced = PPTOfficeArtClientTextbox::CreateParagraph(0, *document, nullptr, &run, margins, true);
    MarginInfo* info = spaced->GetParagraphStyle()->GetMarginInfo_();
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->GetTopMargin_(), 1.0);
    EXPECT_FALSE(info->GetTopMarginIsPercentage_());
    EXPECT_TRUE(info->GetBottomMarginIsPercentage_());
    EXPECT_DOUBLE_EQ(info->GetBottomMarginPercentage_(), 0.6);
    EXPECT_DOUBLE_EQ(info->GetLeftMargin_(), 0.5);
    // The same answers with the last argument false: the margins are still made, for the space
    // after and the left edge, but the top is never marked as set.
    Paragraph1* unasked = PPTOfficeArtClientTextbox::CreateParagraph(0, *document, nullptr, &run, margins, false);
    EXPECT_FALSE(unasked->GetParagraphStyle()->GetMarginInfo_()->HasBits(MarginInfo::kTop));

    // Paragraphs go at the end of the first section.
    Section1* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
    ASSERT_TRUE(section);
    ASSERT_GE(section->GetObjectCount(), 2u);
    EXPECT_EQ(section->GetObject(section->GetObjectCount() - 1), unasked);
    EXPECT_EQ(section->GetObject(section->GetObjectCount() - 2), spaced);

    // Closing a paragraph: its own space after goes only when asked, and
    // both references are let go.
    RefPtr<Paragraph1> open = spaced;
    // The run gives ResetParagraph two live references to clear. The document keeps the paragraph,
    // so spaced and info stay usable after the references are gone.
    RefPtr<TextRun> openRun = spaced->NewTextRun(BaseChildObject1::kAppend);
    PPTOfficeArtClientTextbox::ResetParagraph(open, openRun, false);
    EXPECT_FALSE(open);
    EXPECT_FALSE(openRun);
    EXPECT_DOUBLE_EQ(info->GetBottomMarginPercentage_(), 0.6);
    // The call before cleared the reference, so it is set again. The run stays null this time,
    // which the call has to accept.
    open = spaced;
    PPTOfficeArtClientTextbox::ResetParagraph(open, openRun, true);
    EXPECT_DOUBLE_EQ(info->GetBottomMargin_(), 0.0);
    EXPECT_FALSE(info->GetBottomMarginIsPercentage_());
    // No paragraph is open here, as happens before the first one, and closing it must do nothing,
    // even with the space after asked to go.
    RefPtr<Paragraph1> none;
    PPTOfficeArtClientTextbox::ResetParagraph(none, openRun, true);
    EXPECT_FALSE(none);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// A shape container whose FSP has the flags and whose primary table holds
// the properties, read as a drawing's only member.
Ref<DrawingContainer> DrawingOfShapes(const Bytes& shapes)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<DrawingContainer> drawing = DrawingContainer::Create();
    EXPECT_TRUE(ReadPPT(*drawing, Record(0xF, 0, 0x040C, Drawing(Group(1024, shapes))), *helper));
    return drawing;
}

// Each property takes 6 bytes, an id and a value, and the header's instance holds how many there
// are. An empty list still writes the table record, with a count of 0.
Bytes ShapeWithProperties(uint32_t spid, uint32_t flags, const std::vector<std::pair<uint16_t, uint32_t>>& properties)
{
    Bytes table;
    for (const auto& [id, value] : properties)
        table = Concat({ table, U16s({ id }), U32s({ value }) });
    return Record(0xF, 0, 0xF004,
        Concat({ Record(2, 1, 0xF00A, U32s({ spid, flags })),
            Record(3, static_cast<uint16_t>(properties.size()), 0xF00B, table) }));
}

TEST(PPTShapeTraversals, LinesComeFromTheShapeThenItsMaster)
{
    // The booleans property pairs each flag in the low half with a use bit 16 places higher:
    // 0x00080008 sets both for the line, 0x00000008 sets the flag without its use bit, and
    // 0x00080000 says explicitly that there is no line. Widths are in EMU, 12700 to the point, so
    // 38100 is 3 points.
    constexpr uint32_t kPlain = 0xA00, kWithMaster = 0xA20;
    constexpr uint16_t kBooleans = 0x01FF, kWidth = 0x01CB;
    Ref<DrawingContainer> drawing = DrawingOfShapes(Concat({
        ShapeWithProperties(2000, kPlain, { { kBooleans, 0x00080008 }, { kWidth, 38100 } }),
        ShapeWithProperties(2001, kPlain, { { kBooleans, 0x00000008 } }),
        ShapeWithProperties(3000, kWithMaster, {}),
        ShapeWithProperties(3001, kWithMaster, { { kBooleans, 0x00080000 } }),
        ShapeWithProperties(3002, kWithMaster, { { kWidth, 12700 } }),
        ShapeWithProperties(3003, kPlain, {}),
    }));
    auto& blocks = drawing->GetDrawing()->groupShape->rgfb;
    auto shape
        = [&](uint32_t spid) { return PPTOfficeArtSpContainer::DoGetShapeContainerFromShapeGroup(spid, blocks); };
    PPTOfficeArtSpContainer* lined = shape(2000);
    PPTOfficeArtSpContainer* unused = shape(2001);
    ASSERT_TRUE(lined && unused);

    struct Case {
        uint32_t spid;
        PPTOfficeArtSpContainer* master;
        bool line;
        double width;
    };
    // Line and width are looked up separately, so one may come from the shape and the other from
    // its master, as with 3001 and 3002. Where neither gives a width, the result is 0.75 point.
    for (const Case& c : {
             Case { 2000, nullptr, true, 3.0 }, // its own line and width
             Case { 3000, lined, true, 3.0 }, // both from the master
             Case { 3001, lined, false, 3.0 }, // its own use bit without fLine
             Case { 3002, lined, true, 1.0 }, // its own width over the master's
             Case { 3000, unused, false, 0.75 }, // the master's fLine without its use bit
             Case { 3003, lined, false, 0.75 }, // no fHaveMaster: the master is not asked
         }) {
        PPTOfficeArtSpContainer* container = shape(c.spid);
        ASSERT_TRUE(container);
        // The master is set by hand, so no page search is involved. For 3003 the pointer is set
        // and must still be ignored, because the shape's flags lack the bit 0x20.
        container->m_pMasterShape = c.master;
        Ref<KelmoComplexShape> made = KelmoComplexShape::Create(nullptr, KSTR("rect"));
        // Starts from the opposite of the expected value, so a call that leaves the line style
        // alone cannot pass by chance.
        made->GetLineStyle()->SetHasLine_(!c.line);
        Ref<PageTraverser> traverser = PageTraverser::Create(nullptr);
        traverser->SetCurrentShape(made.get());
        container->SetupShapeLine(traverser.get());
        EXPECT_EQ(made->GetLineStyle()->GetHasLine(), c.line) << c.spid;
        EXPECT_DOUBLE_EQ(made->GetLineStyle()->GetThickness(), c.width) << c.spid;
    }
    // Without a current shape nothing is asked.
    Ref<PageTraverser> empty = PageTraverser::Create(nullptr);
    lined->SetupShapeLine(empty.get());
    lined->SetupShapeLine(nullptr);
}

TEST(PPTShapeTraversals, PlaceholdersTypeTheShapeTheSlideTraverserMakes)
{
    Ref<KelmoComplexShape> made = KelmoComplexShape::Create(nullptr, KSTR("rect"));
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    Ref<PageTraverser> slide = PageTraverser::Create(nullptr);
    Ref<OfficeArtTraverser_> officeArt = OfficeArtTraverser_::Create();
    // The atoms are walked by the OfficeArt traverser and reach the slide's current shape and
    // group through its parent. Without this link they have nothing to type.
    officeArt->m_pParentTraverser = slide.get();

    Ref<PlaceholderAtom> placeholder = PlaceholderAtom::Create(0);
    placeholder->placementId = 13;
    // Neither shape nor group: nothing to type.
    placeholder->Traverse(officeArt.get());
    // No shape is current yet, so the group on the stack takes the type.
    slide->PushGroupOntoStack(group.get());
    placeholder->Traverse(officeArt.get());
    EXPECT_EQ(group->GetShapeType_(), PPTHelper::ShapeTypeFromPlaceholderEnum(13));
    // Once a shape is current it is the one that gets typed, although the group is still on the
    // stack. An id of 200 has no shape type and gives 0.
    slide->SetCurrentShape(made.get());
    placeholder->placementId = 200;
    placeholder->Traverse(officeArt.get());
    EXPECT_EQ(made->GetShapeType_(), 0);

    // The header and footer atom takes the same route to the shape and maps its id with the same
    // function as the placeholder atom.
    Ref<RoundTripHFPlaceholder12Atom> footer = RoundTripHFPlaceholder12Atom::Create();
    footer->placeholderId = 1;
    footer->Traverse(officeArt.get());
    EXPECT_EQ(made->GetShapeType_(), PPTHelper::ShapeTypeFromPlaceholderEnum(1));
    // Given the slide traverser itself, whose parent is no slide
    // traverser, both leave the shape alone.
    made->SetShapeType_(-5);
    placeholder->Traverse(slide.get());
    footer->Traverse(slide.get());
    footer->DoTraverse(nullptr);
    EXPECT_EQ(made->GetShapeType_(), -5);
}

// The paragraphs of a shape's text: text and alignment.
std::vector<std::pair<std::u16string, int32_t>> ShapeParagraphs(KelmoGraphicObjectBase& shape)
{
    std::vector<std::pair<std::u16string, int32_t>> out;
    // A shape for which no document comes back gives an empty list, since the null section ends
    // the loop before it is used. An alignment of -1 in the result stands for a paragraph without
    // a style.
    EmbeddedDocument* document = PresentationHelper::GetOrCreateShapeDocument(shape);
    auto* section = document ? document->GetDocumentContent()->GetObject(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        if (!paragraph)
            continue;
        std::u16string text;
        for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r)
            if (auto* run = DynamicCast<TextRun>(paragraph->GetObject(r)))
                text += run->GetText()->Str();
        ParagraphStyleBase* style = paragraph->GetParagraphStyle();
        out.emplace_back(text, style ? style->GetAlignment_() : -1);
    }
    return out;
}

TEST(PPTShapeTraversals, TextBytesGiveCentredParagraphsOnceAndSplitAtMarks)
{
    using Paragraphs = std::vector<std::pair<std::u16string, int32_t>>;
    struct Case {
        Bytes body;
        Paragraphs expected;
    };
    // Each byte is one character, so 0xE9 becomes U+00E9. A 0x0D ends a paragraph and is dropped
    // from the text, while 0x0B stays inside its paragraph. An empty body still gives one empty
    // paragraph, and alignment 1 is centred.
    for (const Case& c : {
             Case { {}, { { u"", 1 } } },
             Case { { 0x48, 0x0D, 0x69 }, { { u"H", 1 }, { u"i", 1 } } },
             Case { { 0xE9, 0x0B, 0x41 }, { { u"\u00E9\u000BA", 1 } } },
         }) {
        Ref<TextBytesAtom> atom = TextBytesAtom::Create();
        Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
        ASSERT_TRUE(ReadPPT(*atom, Record(0, 0, TextBytesAtom::kRecType, c.body), *helper));
        Ref<KelmoComplexShape> made = KelmoComplexShape::Create(nullptr, KSTR("rect"));
        Ref<PageTraverser> traverser = PageTraverser::Create(nullptr);
        // Walked before any shape is current, the atom must do nothing. Text added here would show
        // up as extra paragraphs after the next walk.
        atom->Traverse(traverser.get());
        traverser->SetCurrentShape(made.get());
        atom->Traverse(traverser.get());
        EXPECT_EQ(ShapeParagraphs(*made), c.expected);
        // A second walk finds the text there and adds none; an empty text
        // is made again, the same.
        atom->Traverse(traverser.get());
        EXPECT_EQ(ShapeParagraphs(*made), c.expected);
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(PPTShapeTraversals, FieldsAndRangesMatchByWhatTheyStandFor)
{
    auto meta = [](uint16_t type, int32_t position) {
        Ref<TextMetaCharacterAtom> atom = TextMetaCharacterAtom::Create(type);
        atom->position = position;
        return atom;
    };
    struct Case {
        uint16_t type;
        bool byPlace;
    };
    // The first two types are matched by position as well as by type. The other four match
    // whatever their position, so in those cases 3 and 9 compare as equal.
    for (const Case& c : { Case { 0x0FD8, true }, Case { 0x0FF8, true }, Case { 0x0FF7, false }, Case { 0x0FF9, false },
             Case { 0x0FFA, false }, Case { 0x1015, false } }) {
        EXPECT_TRUE(meta(c.type, 3)->Match(meta(c.type, 3).get())) << c.type;
        EXPECT_EQ(meta(c.type, 3)->Match(meta(c.type, 9).get()), !c.byPlace) << c.type;
    }
    // The positions agree and neither type looks at them, so the difference in type alone makes
    // these two unequal.
    EXPECT_FALSE(meta(0x0FF9, 3)->Match(meta(0x0FFA, 3).get()));

    auto range = [](uint16_t instance, int32_t begin, int32_t end) {
        Ref<TextInteractiveInfoAtom> atom = TextInteractiveInfoAtom::Create(instance);
        atom->values = { begin, end };
        return atom;
    };
    // With instance 0 the range counts: a different start is enough to differ, though both end at
    // 4.
    EXPECT_FALSE(range(0, 0, 4)->Match(range(0, 2, 4).get()));
    EXPECT_TRUE(range(0, 2, 4)->Match(range(0, 2, 4).get()));
    // With instance 1 the range is not compared, so 0 to 4 matches 2 to 9. The last check shows
    // that the instances themselves must agree, even over equal ranges.
    EXPECT_TRUE(range(1, 0, 4)->Match(range(1, 2, 9).get()));
    EXPECT_FALSE(range(1, 0, 4)->Match(range(0, 0, 4).get()));
}

} // namespace
} // namespace kelmo
