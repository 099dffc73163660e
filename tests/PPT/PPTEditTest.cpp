// Model edits of decks read from PPT reaching their records: shape
// properties and frames through PPTInfo, stacking order, deletion, hidden
// slides and backgrounds through the deck's PPT mirror, each saved and read
// back; and the record operations on records that lack what they change.

#include "PPTTestDecks.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/TextSIException.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTPatternTiles.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTReaderWriter/PPTTraverserImpl.h"
#include "Engine/Presentation/Slide.h"
#include "CorpusSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo::test {
namespace pptedit {
namespace {

// Spelled out because M_PI is not part of standard C++. The model takes rotations in radians, so
// kPi / 6 stands for the 30 degrees looked for in the records.
constexpr double kPi = 3.14159265358979323846;

// Parses PPT bytes into a document. The error object is local and is not handed back, so a failed
// read shows to the caller as null alone; tests assert on the result before they go on.
RefPtr<PresentationDocument> Open(const Data& bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    return PPTReaderWriter::PresentationFromPPTData(&bytes, error.get(), info.get());
}

// Null covers both a corpus file that could not be read and one that did not parse. Tests call it
// after KELMO_SKIP_WITHOUT_CORPUS, so a null after that point is a real failure.
RefPtr<PresentationDocument> OpenCorpus(const char* name)
{
    RefPtr<Data> bytes = ReadFile(CorpusFile(name));
    return bytes ? Open(*bytes) : nullptr;
}

// Saved through the records and read again.
RefPtr<PresentationDocument> Reopen(PresentationDocument& presentation)
{
    // The writer explains a refusal in this string, which is shown with the failed expectation.
    // EXPECT is used because ASSERT needs a function returning void; the null returned instead
    // stops the caller at its own ASSERT_TRUE. The document read back shares no objects with the
    // one saved, so what it shows has gone through the bytes.
    std::string reason;
    RefPtr<Data> saved = PPTReaderWriter::PresentationToPPTData(presentation, reason);
    EXPECT_TRUE(saved) << reason;
    return saved ? Open(*saved) : nullptr;
}

// Top-level object of a slide by its place in the stacking order. Null stands for three cases: no
// such slide, an index past the last object, or an object of another class than
// KelmoGraphicObjectBase. A shape keeps its index over a save, which is how the tests find it
// again in the document read back.
KelmoGraphicObjectBase* ObjectAt(PresentationDocument& presentation, uint32_t slide, uint32_t index)
{
    if (slide >= presentation.GetSlideCount())
        return nullptr;
    // The slide list is indexed without a check of its own, so the count has to be tested first.
    KelmoObjectGroup* objects = presentation.GetSlides()[slide]->GetObjects();
    return index < objects->GetSubObjectCount() ? DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(index))
                                                : nullptr;
}

// The records mirroring a model shape, borrowed from the reference the shape holds. Null when the
// model keeps the shape without records, as with the seven-sided polygon, or when the container is
// not one of a single shape. The pointer goes to the live record: a later setter's change shows
// through it without asking again.
OfficeArtSpContainer* RecordsOf(KelmoGraphicObjectBase& object)
{
    return dynamic_cast<OfficeArtSpContainer*>(object.m_pGroupOrShapeContainer.get());
}

// The drawing of a slide's records, or null when the slide's container holds none. The slide index
// is not checked here, so the caller keeps it below GetSlideCount().
OfficeArtDgContainer* DrawingOf(PresentationDocument& presentation, uint32_t slide)
{
    return PPTHelper::GetDrawing(presentation.GetSlides()[slide]->m_pContainer.get());
}

// The deck shared by the tests that need no special content. They count on its layout: five
// slides, the title slide at index 0, exactly two top-level shapes at index 1, no "Pictures"
// stream, and a font collection that holds font 2. Replacing the deck means checking those
// expectations again.
const char* const kDeck = "generated/gen-pptx-lo.ppt";

TEST(PPTEdit, ShapePropertiesReachTheRecordsAndReadBack)
{
    // The pattern followed through this suite: edit the model, look at the live records at once,
    // then save, read back and look at the model. The first look catches a setter that does not
    // reach the records, the second a record that is written or read wrongly.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    KelmoGraphicObjectBase* shape = ObjectAt(*deck, 1, 1);
    ASSERT_TRUE(shape && RecordsOf(*shape));
    // DoSetColor takes the colour as RGBA, here opaque red, and GetColor_ returns the same number
    // after the reread.
    shape->GetOrCreateFillStyle()->DoSetColor(0xFF0000FF);
    shape->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillSolid);
    shape->GetLineStyle()->SetHasLine(true);
    // Unlike DoSetColor above, this setter takes the client's colour form, so the RGBA number is
    // converted first. GetColor_ gives RGBA again, hence the plain 0x0000FFFF expected below.
    shape->GetLineStyle()->SetColor(ColorTransformHelper::RGBAToClientColor(0x0000FFFF));
    shape->SetLineThickness(2);
    shape->SetRotation(kPi / 6);
    shape->SetFlipX(true);
    shape->SetHidden(true);
    // The records took each edit.
    OfficeArtSpContainer* records = RecordsOf(*shape);
    // Line widths are stored in EMU, 12700 to the point: 2 × 12700 = 25400.
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(records, OfficeBinaryHelper::kPropLineWidth, 0), 25400u);
    // Rotation is stored in degrees as 16.16 fixed point: kPi / 6 is 30 degrees, so the word is 30
    // × 65536.
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(records, 0x0004, 0), 30u << 16);
    EXPECT_TRUE(records->GetShapeProp()->fFlipH);

    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    KelmoGraphicObjectBase* read = ObjectAt(*back, 1, 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetFillStyle()->GetColor_(), 0xFF0000FFu);
    EXPECT_TRUE(read->GetLineStyle()->GetHasLine());
    EXPECT_EQ(read->GetLineStyle()->GetColor_(), 0x0000FFFFu);
    EXPECT_NEAR(read->GetLineStyle()->GetThickness(), 2.0, 1e-9);
    // The angle goes from radians to 16.16 degrees and back, so it is compared within a tolerance
    // and not for equality.
    EXPECT_NEAR(read->GetRotation(), kPi / 6, 1e-6);
    EXPECT_TRUE(read->GetFlipX());
    EXPECT_TRUE(read->GetHidden());
    // Shape 0 was not edited and must not pick up its neighbour's hidden flag; the size of its
    // property table is compared for the same reason.
    EXPECT_FALSE(ObjectAt(*back, 1, 0)->GetHidden());
    // The slide's other shape is as read.
    EXPECT_EQ(RecordsOf(*ObjectAt(*back, 1, 0))->GetShapePrimaryOptions()->GetBodyLength(),
        RecordsOf(*ObjectAt(*deck, 1, 0))->GetShapePrimaryOptions()->GetBodyLength());
}

// A preset shape's own edits: adjust values corrected and stored out of
// 21600, its kind, geometry box, path and vertices, and a placeholder
// kind's text type.
TEST(PPTEdit, PresetShapeEditsReachTheRecords)
{
    // The first half works on one new shape whose records are watched while its kind and geometry
    // change; the values that are set last are the ones expected after the reread. The second half
    // uses a rectangle of its own for the text type.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    // The preset name is passed as a raw pointer, so a local Ref keeps the string alive over the
    // call.
    Ref<String> arrow = String::Create(u"rightArrow");
    auto* shape = DynamicCast<KelmoComplexShape>(slide.NewComplexShape_(1, 1, 2, 1, arrow.get()));
    ASSERT_TRUE(shape);
    OfficeArtSpContainer* records = RecordsOf(*shape);
    ASSERT_TRUE(records && records->GetShapeProp());
    // Reads a property with 0xDEADBEEF as the default, so that an absent property can be told from
    // one stored as zero. The lambda reads the live records each time it is called.
    auto stored = [&](uint16_t id) { return OfficeBinaryHelper::GetShapePropertyValue(records, id, 0xDEADBEEF); };

    // The arrow's shaft (model id 2) is PPT's first value, its head the
    // second; a shaft past the point is a negative value.
    shape->SetAdjustValue(2, 140000);
    // For this shape the shaft is stored as 21600 × (1 − v / 200000), so 140000 gives 21600 × 0.3
    // = 6480, and the head as 21600 × (1 − v / 100000) / 2, so 40000 gives 6480 too. The two agree
    // by the choice of inputs; the next edit changes the shaft alone and shows which slot is
    // whose.
    shape->SetAdjustValue(1, 40000);
    EXPECT_EQ(stored(0x0147), 6480u);
    EXPECT_EQ(stored(0x0148), 6480u);
    shape->SetAdjustValue(2, 250000);
    // 21600 × (1 − 250000 / 200000) = −5400. Properties are unsigned words, so a negative value is
    // stored, and compared, as its two's complement.
    EXPECT_EQ(stored(0x0147), static_cast<uint32_t>(-5400));
    // NaN, infinity and a finite number far outside 32 bits have no stored form, and converting
    // them to an integer would be undefined in C++. Such a call must leave the value of the last
    // good edit in place.
    for (double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300 })
        shape->SetAdjustValue(2, bad);
    EXPECT_EQ(stored(0x0147), static_cast<uint32_t>(-5400));
    // The flip guides are no adjust values of the records.
    shape->SetAdjustValue(11, 50000);
    // Taken for the arrow's own adjust values, 50000 would have stored 16200 in the first slot and
    // 5400 in the second. Both slots staying as they were shows that ids 11 and 12 write to
    // neither.
    shape->SetAdjustValue(12, 50000);
    EXPECT_EQ(stored(0x0147), static_cast<uint32_t>(-5400));
    EXPECT_EQ(stored(0x0148), 6480u);

    Ref<String> ellipse = String::Create(u"ellipse");
    Ref<String> unknown = String::Create(u"noSuchPreset");
    shape->SetPresetShapeType(ellipse.get());
    // The shape type travels in the instance field of the shape record's header, not in a
    // property.
    EXPECT_EQ(records->GetShapeProp()->GetInstance(), 3);
    shape->SetPresetShapeType(unknown.get());
    // A name without a shape type leaves the former type standing; it does not fall back to a
    // default kind.
    EXPECT_EQ(records->GetShapeProp()->GetInstance(), 3);

    // The value comes first and the property id second, the reverse of the order in which
    // GetShapePropertyValue takes its id and default.
    shape->SetGeometryValue(43200, 0x0142);
    EXPECT_EQ(stored(0x0142), 43200u);
    // Only the geometry box takes a caller's property id.
    shape->SetGeometryValue(7, 0x0004);
    // 0x0004 is the rotation checked in the previous test. The shape was never rotated, so the
    // default coming back proves that the call stored nothing.
    EXPECT_EQ(stored(0x0004), 0xDEADBEEFu);
    shape->SetShapePath(4);
    EXPECT_EQ(stored(0x0144), 4u);
    const uint8_t points[] = { 0, 0, 0, 0, 0x10, 0, 0x20, 0 };
    Ref<IMsoArray> vertices = IMsoArray::Create(4, points);
    shape->SetVertices(vertices.get());
    const OfficeArtFOPTE* entry = records->GetShapePrimaryOptions()->GetProperty(0x0145);
    ASSERT_TRUE(entry);
    // A complex property keeps its data outside the table entry: the flag says so, and the entry's
    // own word then holds the number of bytes instead of a value. That is why op is compared with
    // the array's length.
    EXPECT_TRUE(entry->opid.fComplex);
    EXPECT_EQ(entry->op, vertices->GetLength());

    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    KelmoObjectGroup* objects = back->GetSlides()[0]->GetObjects();
    // A new shape goes to the end of the slide's objects, so it is the last one in the document
    // read back.
    auto* read = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(objects->GetSubObjectCount() - 1));
    ASSERT_TRUE(read && RecordsOf(*read));
    OfficeArtSpContainer* readRecords = RecordsOf(*read);
    EXPECT_EQ(readRecords->GetShapeProp()->GetInstance(), 3);
    // The adjust value set while the shape was an arrow outlives the change to an ellipse: a new
    // kind does not clear the values already stored.
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(readRecords, 0x0147, 0), static_cast<uint32_t>(-5400));
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(readRecords, 0x0142, 0), 43200u);
    const OfficeArtFOPTE* readEntry = readRecords->GetShapePrimaryOptions()->GetProperty(0x0145);
    ASSERT_TRUE(readEntry);
    EXPECT_EQ(readEntry->op, vertices->GetLength());

    // Null removes the property altogether instead of leaving an empty array. The edit comes after
    // the save, so it concerns the first document alone.
    shape->SetVertices(nullptr);
    EXPECT_FALSE(records->GetShapePrimaryOptions()->GetProperty(0x0145));

    // A placeholder kind sets the text type of the box's header, made when
    // the shape had no text.
    auto* box = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(0, 0, 1, 1));
    ASSERT_TRUE(box && RecordsOf(*box));
    // Text type of the first header in a shape's text box, or −1 without a box or a header. The
    // conditional yields a temporary list in either case, which the range-based for keeps alive
    // until the loop ends. Kind 1 must give type 0 and kind 17 type 2; as the first header is the
    // one found, the second call has to rewrite the header made by the first, and a second header
    // behind it would not pass.
    auto headerType = [](KelmoGraphicObjectBase& object) {
        auto* text = dynamic_cast<PPTOfficeArtClientTextbox*>(RecordsOf(object)->clientTextbox.get());
        for (const Ref<PPTRecordBase>& child : text ? text->m_children.m_records : BlockVector<Ref<PPTRecordBase>>()) {
            if (auto* header = dynamic_cast<TextHeaderAtom*>(child.get()))
                return header->textType;
        }
        return -1;
    };
    box->SetShapeType(1);
    EXPECT_EQ(headerType(*box), 0);
    box->SetShapeType(17);
    EXPECT_EQ(headerType(*box), 2);
}

// Frames in inches and what the anchor holds after the save.
TEST(PPTEdit, FramesMoveWholeAndLeaveTheSmallAnchorWhenTheyMust)
{
    // The anchor is read after a save because its form is part of the check: four 16-bit values
    // while they fit, four 32-bit ones when one of them does not.
    KELMO_SKIP_WITHOUT_CORPUS();
    // A frame in inches and the anchor expected for it in master units, 576 to the inch; small
    // says whether the 16-bit form must be kept.
    struct Case {
        double x, y, width, height;
        int32_t left, top, right, bottom;
        bool small;
    };
    // In the first case 1 inch is 576, the right edge (1 + 2) × 576 = 1728 and the bottom (1 +
    // 0.5) × 576 = 864. In the second the right edge is the rounded left edge plus the width, −1 +
    // 576 = 575, although 575.5 rounded on its own would be 576: the frame moves whole and keeps
    // its size. In the last, 60 × 576 = 34560 is past 32767 and −70 × 576 = −40320 is below
    // −32768.
    const Case cases[] = {
        { 1, 1, 2, 0.5, 576, 576, 1728, 864, true },
        // Half a unit rounds away from zero either way.
        { -0.5 / 576, 0.5 / 576, 1, 1, -1, 1, 575, 577, true },
        // Past 56.9 in, 16 bits no longer hold the anchor.
        { 60, -70, 1, 1, 34560, -40320, 35136, -39744, false },
    };
    for (const Case& c : cases) {
        // A fresh deck for each frame, so a case does not start from the anchor, or the anchor
        // form, the one before it left.
        RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
        ASSERT_TRUE(deck);
        KelmoGraphicObjectBase* shape = ObjectAt(*deck, 1, 1);
        ASSERT_TRUE(shape);
        shape->SetPosition(c.x, c.y);
        // The end is set after the position. A position keeps the size and carries the far corner
        // along, so the other order would leave the shape's end somewhere else.
        shape->SetEnd(c.x + c.width, c.y + c.height);
        RefPtr<PresentationDocument> back = Reopen(*deck);
        ASSERT_TRUE(back);
        // Taken from the document read back, so the edges have been through the form the writer
        // chose for them.
        auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(RecordsOf(*ObjectAt(*back, 1, 1))->clientAnchor.get());
        ASSERT_TRUE(anchor);
        EXPECT_EQ(anchor->IsSmall(), c.small) << c.x;
        EXPECT_EQ(anchor->left, c.left) << c.x;
        EXPECT_EQ(anchor->top, c.top) << c.x;
        EXPECT_EQ(anchor->right, c.right) << c.x;
        EXPECT_EQ(anchor->bottom, c.bottom) << c.x;
    }
}

TEST(PPTEdit, APositionAloneKeepsTheSize)
{
    // SetPosition without a SetEnd must move both corners of the anchor by the same amount. The
    // live record is looked at here, without a save.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    KelmoGraphicObjectBase* shape = ObjectAt(*deck, 1, 1);
    ASSERT_TRUE(shape);
    auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(RecordsOf(*shape)->clientAnchor.get());
    ASSERT_TRUE(anchor);
    // Taken before the move, because SetPosition changes this same anchor record.
    int32_t width = anchor->right - anchor->left, height = anchor->bottom - anchor->top;
    shape->SetPosition(2, 3);
    // 2 × 576 = 1152 across and 3 × 576 = 1728 down; the right and bottom edges must have
    // followed.
    EXPECT_EQ(anchor->left, 1152);
    EXPECT_EQ(anchor->top, 1728);
    EXPECT_EQ(anchor->right - anchor->left, width);
    EXPECT_EQ(anchor->bottom - anchor->top, height);
}

TEST(PPTEdit, UnitsFromInches)
{
    // Halves round away from zero on both sides, and 0.49 of a unit rounds to 0. A finite length
    // too large for 32 bits is held at the nearest limit (1e12 × 576 is far past it), while NaN
    // and infinity give 0. A caller therefore gets a usable integer for each of these, but cannot
    // tell a bad input from a true zero.
    const std::pair<double, int32_t> cases[]
        = { { 0, 0 }, { 1, 576 }, { -0.5 / 576, -1 }, { 0.5 / 576, 1 }, { 0.49 / 576, 0 },
              { 1e12, std::numeric_limits<int32_t>::max() }, { -1e12, std::numeric_limits<int32_t>::min() },
              { std::nan(""), 0 }, { std::numeric_limits<double>::infinity(), 0 } };
    for (const auto& [inches, units] : cases)
        EXPECT_EQ(PPTHelper::MasterUnitsFromInches(inches), units) << inches;
}

TEST(PPTEdit, HiddenSlidesAndBackgroundsReadBack)
{
    // Hidden state and background are properties of the slide itself, not of a shape on it, so
    // they reach the records through the slide's own containers. The two edits are made on
    // different slides to show that neither leaks to the other.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    deck->GetSlides()[2]->SetHidden(true);
    deck->GetSlides()[1]->SetBackgroundColor(ColorTransformHelper::RGBAToClientColor(0xFF00FFFF));
    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->GetSlides()[2]->GetHidden());
    EXPECT_FALSE(back->GetSlides()[1]->GetHidden());
    // ASSERT_TRUE follows because the colour checks go through this pointer, which is null on a
    // slide that has no background of its own.
    KelmoFillStyle* background = back->GetSlides()[1]->GetOwnBackground_();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->GetFillType(), KelmoFillStyle::kFillSolid);
    EXPECT_EQ(background->GetColor_(), 0xFF00FFFFu);
    // Shown again, the slide's show atom says so.
    back->GetSlides()[2]->SetHidden(false);
    // The second save starts from the document read back, whose records already hold the show atom
    // written for the hidden slide. Showing the slide has to change that atom, whereas hiding a
    // slide without one has to make it.
    RefPtr<PresentationDocument> again = Reopen(*back);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->GetSlides()[2]->GetHidden());
}

// A corpus deck with a background of each kind, read as shapes' fills
// are: a texture repeats its picture instead of stretching it, a pattern
// keeps its tile and colours, a centred shade its focus and focus rule.
TEST(PPTEdit, CorpusBackgroundKinds)
{
    // No edits and no save: this checks the reading of backgrounds on a deck with four slides, one
    // background kind to each.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus("poi/slideshow/backgrounds.ppt");
    ASSERT_TRUE(deck);
    ASSERT_EQ(deck->GetSlideCount(), 4u);
    // What slide n's background must read as, in slide order. Slides 0 and 2 are both picture
    // fills, and the tiled flag is what separates the stretched one from the repeated one. An
    // empty colour list means that no colours are gathered for that kind.
    const struct {
        int fillType;
        bool tiled;
        std::vector<uint32_t> colors; // a pattern's fore and back, a shade's stops
    } cases[] = {
        { KelmoFillStyle::kFillPicture, false, {} },
        { KelmoFillStyle::kFillPattern, false, { 0xFF0000FF, 0x00FF00FF } },
        { KelmoFillStyle::kFillPicture, true, {} },
        { KelmoFillStyle::kFillGradient, false, { 0xFFFFFFFF, 0x404040FF } },
    };
    for (uint32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        KelmoFillStyle* fill = deck->GetSlides()[n]->GetOwnBackground_();
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->GetFillType(), cases[n].fillType);
        EXPECT_EQ(fill->IsTiled(), cases[n].tiled);
        std::vector<uint32_t> colors;
        // The parts are looked at for the expected kind alone. If a pattern fill came without its
        // pattern, the list would stay empty and the comparison at the end of the loop would fail,
        // so a missing part does not pass unnoticed.
        if (KelmoPattern* pattern = fill->GetPattern(); pattern && cases[n].fillType == KelmoFillStyle::kFillPattern) {
            colors = { pattern->GetForegroundColor_(), pattern->GetBackgroundColor_() };
            EXPECT_TRUE(pattern->GetImage()); // the file's tile is a picture, no preset
        }
        if (KelmoGradient* gradient = fill->GetGradient();
            gradient && cases[n].fillType == KelmoFillStyle::kFillGradient) {
            // The stops are listed in the order the gradient holds them, so a shade read with its
            // ends exchanged fails the comparison.
            for (const RefPtr<Object>& element : gradient->GetGraduationColors()->Elements())
                colors.push_back(DynamicCast<KelmoGraduationColor>(element.get())->GetColor_());
            EXPECT_EQ(gradient->GetGradientStyle(), 2);
            EXPECT_EQ(gradient->GetDirection(), 4); // from the top left, the file giving no focus
        }
        EXPECT_EQ(colors, cases[n].colors);
    }
}

TEST(PPTEdit, StackingOrderAndDeletionKeepTheCounts)
{
    // The records hold a slide's shapes as blocks of its top group, with the group's own record in
    // block 0; the object at model index i is block i + 1. Shapes are counted twice, in the
    // drawing and in the drawing group over the whole deck, and both counts must follow a
    // deletion.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[1];
    KelmoGraphicObjectBase* first = ObjectAt(*deck, 1, 0);
    OfficeArtSpContainer* firstRecords = RecordsOf(*first);
    // With two objects on the slide, index 1 is the front, which in the records is the last block.
    slide.SetObjectZOrder(first, 1);
    OfficeArtDgContainer* drawing = DrawingOf(*deck, 1);
    ASSERT_TRUE(drawing && drawing->groupShape);
    // Block 0 stays the top group's own shape record.
    EXPECT_TRUE(drawing->groupShape->rgfb.front()->GetContainedObject() != firstRecords);
    EXPECT_EQ(drawing->groupShape->rgfb.back()->GetContainedObject(), firstRecords);

    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(PPTReaderWriter::GetPPTInfo(deck.get()));
    ASSERT_TRUE(group && group->drawingGroup);
    // Both counts are taken before the deletion. The reordering above must not have changed them,
    // since no shape was made or removed by it.
    uint32_t saved = group->drawingGroup->head.cspSaved, shapes = drawing->drawingData->csp;
    slide.DeleteObject(first);
    EXPECT_EQ(drawing->drawingData->csp, shapes - 1);
    EXPECT_EQ(group->drawingGroup->head.cspSaved, saved - 1);
    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    // The slide had two shapes. One left shows that the block went from the records, and that the
    // count was not merely lowered.
    EXPECT_EQ(back->GetSlides()[1]->GetObjects()->GetSubObjectCount(), 1u);
}

// A group goes with every shape it holds, so it does not come back.
TEST(PPTEdit, DeletingAGroupRemovesItsContainer)
{
    // The deck is searched for a group instead of naming its place, so the test depends on there
    // being one and not on where it stands.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus("poi/slideshow/42474-2.ppt");
    ASSERT_TRUE(deck);
    for (uint32_t s = 0; s < deck->GetSlideCount(); ++s) {
        KelmoObjectGroup* objects = deck->GetSlides()[s]->GetObjects();
        for (uint32_t i = 0; i < objects->GetSubObjectCount(); ++i) {
            auto* group = DynamicCast<KelmoObjectGroup>(objects->GetObjectAtIndex(i));
            // Objects that are not groups are passed over, and so are groups without records or
            // without members: the count check further down needs at least one member.
            if (!group || !group->m_pGroupOrShapeContainer || !group->GetSubObjectCount())
                continue;
            OfficeArtDgContainer* drawing = DrawingOf(*deck, s);
            uint32_t before = drawing->drawingData->csp;
            uint32_t count = objects->GetSubObjectCount();
            deck->GetSlides()[s]->DeleteObject(group);
            // A group counts as a shape besides its members, so at least two go: from 10, the
            // count must fall to 8 or less, which is what being less than before − 1 says. Losing
            // the group's record alone would leave 9 and fail.
            EXPECT_LT(drawing->drawingData->csp, before - 1);
            RefPtr<PresentationDocument> back = Reopen(*deck);
            ASSERT_TRUE(back);
            // Whatever number of shapes the group held, the slide loses exactly one top-level
            // object.
            EXPECT_EQ(back->GetSlides()[s]->GetObjects()->GetSubObjectCount(), count - 1);
            // One group is enough; the loops must not go on over a slide whose objects have just
            // changed.
            return;
        }
    }
    // Reached when no group was found, so the test cannot pass without having deleted anything.
    FAIL() << "the deck holds no group";
}

// Records that lack what an operation changes take no change, or get it
// made, and never crash.
TEST(PPTEdit, OperationsOnRecordsThatLackTheirParts)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Containers made by Create() hold no drawing, which stands in for a slide whose drawing the
    // reader did not take apart. The functions below are called without a document behind them,
    // hence the null last arguments.
    Ref<SlideContainer> empty = SlideContainer::Create();
    Ref<NotesContainer> notes = NotesContainer::Create();
    // A drawing kept as bytes (or never read) takes no shape edits.
    EXPECT_EQ(PPTHelper::GetDrawing(empty.get()), nullptr);
    EXPECT_EQ(PPTHelper::GetDrawing(nullptr), nullptr);
    // Refusals are reported as false when there is no drawing to change, for a deletion as for a
    // move.
    EXPECT_FALSE(PPTHelper::DeleteDrawingShape(nullptr, empty.get(), nullptr, nullptr));
    EXPECT_FALSE(PPTHelper::SetDrawingShapeIndex(nullptr, empty.get(), 0));
    // These two return nothing to check. What is tested is that a container without a drawing, of
    // a slide or of notes, is passed over.
    PPTHelper::SetSlideFillColor(empty.get(), 0xFF0000FF, nullptr);
    PPTHelper::SetSlideFillType(notes.get(), 1, nullptr);
    // No show atom: one is made.
    PPTHelper::SetSlideHidden(empty.get(), true);
    ASSERT_TRUE(empty->slideShowSlideInfoAtom);
    EXPECT_TRUE(empty->slideShowSlideInfoAtom->fHidden);
    // A notes container is not the slide container the hidden state belongs to; the call must
    // simply do nothing harmful.
    PPTHelper::SetSlideHidden(notes.get(), true);
    // The flag has the opposite sense to the call: hiding the parent's graphics clears
    // fMasterObjects.
    PPTHelper::SetSlideHideParentsGraphics(empty.get(), true);
    EXPECT_FALSE(empty->slideAtom->slideFlags.fMasterObjects);
    // No anchor, or no rectangle in it: the frame stays in the model.
    Ref<PPTOfficeArtSpContainer> shape = PPTOfficeArtSpContainer::Create();
    // The shape has no anchor yet. Moving and sizing it must not make one, as the check after the
    // null case shows.
    PPTHelper::SetShapeAdjustedPosition(shape.get(), 1, 1);
    PPTHelper::SetShapeAdjustedExtent(shape.get(), 1, 1);
    PPTHelper::SetShapeAdjustedPosition(nullptr, 1, 1);
    EXPECT_FALSE(shape->clientAnchor);

    // A drawing without a background shape gets one for its new colour.
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    OfficeArtDgContainer* drawing = DrawingOf(*deck, 0);
    ASSERT_TRUE(drawing);
    // This member holds the drawing's background shape, apart from the tree under groupShape.
    // Dropping it leaves a slide whose ordinary shapes are whole but which has nothing to carry a
    // background fill.
    drawing->shape = nullptr;
    deck->GetSlides()[0]->SetBackgroundColor(ColorTransformHelper::RGBAToClientColor(0x00FF00FF));
    ASSERT_TRUE(drawing->shape && drawing->shape->GetShapeProp());
    // The new shape must be flagged as the background; the flag is what marks it off from an
    // ordinary shape in the drawing.
    EXPECT_TRUE(drawing->shape->GetShapeProp()->fBackground);
    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->GetSlides()[0]->GetOwnBackground_());
    EXPECT_EQ(back->GetSlides()[0]->GetOwnBackground_()->GetColor_(), 0x00FF00FFu);
}

// A shared picture entry keeps serving the shape still showing it.
TEST(PPTEdit, DeletingAPictureLowersItsEntrysReferences)
{
    // Built by hand from records, so it runs without the corpus. Three blocks stand for the
    // group's own record and two shapes; the entry stands for a picture both of them show.
    Ref<OfficeArtDgContainer> drawing = OfficeArtDgContainer::Create();
    drawing->groupShape = PPTOfficeArtSpgrContainer::Create();
    for (int i = 0; i < 3; ++i) {
        Ref<PPTOfficeArtSpgrContainerFileBlock> block = PPTOfficeArtSpgrContainerFileBlock::Create();
        block->SetContainedObject(PPTOfficeArtSpContainer::Create());
        drawing->groupShape->rgfb.push_back(block);
    }
    // The blocks were pushed straight into the list, which does not count them. The group's own
    // record is included in the count.
    drawing->drawingData->csp = 3;
    Ref<OfficeArtFBSE> entry = OfficeArtFBSE::Create();
    entry->cRef = 2;
    Object* second = drawing->groupShape->rgfb[1]->GetContainedObject();
    // The entry is passed in by the caller, and the missing drawing group means there is no
    // deck-wide count to lower. One call must take out the block, lower the drawing's count from 3
    // to 2 and give back one of the entry's two references.
    EXPECT_TRUE(PPTHelper::DeleteDrawingShape(drawing.get(), second, entry.get(), nullptr));
    EXPECT_EQ(entry->cRef, 1u);
    EXPECT_EQ(drawing->drawingData->csp, 2u);
    EXPECT_EQ(drawing->groupShape->rgfb.size(), 2u);
    // The top group's own record is never a deletable block.
    Object* top = drawing->groupShape->rgfb[0]->GetContainedObject();
    // Block 0 describes the group that holds the others, so it is refused even though it sits in
    // the same list as the shapes.
    EXPECT_FALSE(PPTHelper::DeleteDrawingShape(drawing.get(), top, nullptr, nullptr));
    // Far past the end, the block goes last.
    Object* last = drawing->groupShape->rgfb[1]->GetContainedObject();
    // An index past the end is held to the last place and still reported as done. With two blocks
    // left that is where this shape already stands.
    EXPECT_TRUE(PPTHelper::SetDrawingShapeIndex(drawing.get(), last, 1000));
    EXPECT_EQ(drawing->groupShape->rgfb.back()->GetContainedObject(), last);
}

} // namespace
} // namespace pptedit
} // namespace kelmo::test

namespace kelmo::test {
namespace pptedit {
namespace {

TEST(PPTEdit, NewShapesTakeIdsOfTheirDrawingsCluster)
{
    // Shape ids are handed out in clusters of 1024, each belonging to one drawing. Making a shape
    // has to take the next id of its drawing's cluster and carry four bookkeeping fields along:
    // the drawing's count and last id, the deck's count and highest id.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus("generated/gen-pptx-lo.ppt");
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(slide.m_pContainer.get());
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
    ASSERT_TRUE(drawing && group && group->drawingGroup);
    // The drawing's id is kept in the instance field of its data record's header, and the clusters
    // name their drawing by it.
    const uint32_t dgid = drawing->drawingData->GetInstance();
    // Counts before the new shapes, so the checks hold whatever the deck contained to start with.
    const uint32_t saved = group->drawingGroup->head.cspSaved, shapes = drawing->drawingData->csp;
    const uint32_t before = slide.GetObjects()->GetSubObjectCount();
    std::vector<uint32_t> ids;
    // Four kinds of shape with a record form. The line runs from (5, 5) back to (4, 4), which the
    // end of the test looks at again.
    for (KelmoObjectBase* made : { slide.NewEllipse(1, 1, 3, 2), slide.NewPolygon(1, 3, 3, 4, 6),
             slide.NewLine(5, 5, 4, 4), slide.NewIsoscelesTriangle(0, 0, 1, 1) }) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(made);
        ASSERT_TRUE(shape);
        auto* record = dynamic_cast<OfficeArtSpContainer*>(shape->m_pGroupOrShapeContainer.get());
        ASSERT_TRUE(record && record->shapeProp);
        ids.push_back(record->shapeProp->spid);
    }
    for (uint32_t id : ids) {
        // The cluster number is the id divided by 1024, and the remainder is the place in the
        // cluster. Drawing 2 would thus hand out ids from 2048 to 3071.
        EXPECT_EQ(id / 1024, dgid);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1);
        // The deck's maximum lies above the ids in use, not on the last one, so the comparison is
        // strict.
        EXPECT_GT(group->drawingGroup->head.spidMax, id);
    }
    EXPECT_EQ(drawing->drawingData->csp, shapes + 4);
    // The drawing remembers the id given last, where spidMax names a number still unused.
    EXPECT_EQ(drawing->drawingData->spidCur, ids.back());
    EXPECT_EQ(group->drawingGroup->head.cspSaved, saved + 4);
    for (const OfficeArtIDCL& cluster : group->drawingGroup->Rgidcl) {
        if (cluster.dgid == dgid) {
            // The cluster's counter must have passed the place of the newest id; otherwise the
            // next shape would be given an id already in use.
            EXPECT_GT(cluster.cspidCur, ids.back() % 1024);
        }
    }
    // A seven-sided polygon has no shape type: the model keeps it alone.
    auto* heptagon = DynamicCast<KelmoGraphicObjectBase>(slide.NewPolygon(0, 0, 1, 1, 7));
    ASSERT_TRUE(heptagon);
    EXPECT_FALSE(heptagon->m_pGroupOrShapeContainer);
    // Deleting a shape that has no records must leave the records and their counts alone. The
    // reread below still finds exactly four new objects.
    slide.DeleteObject(heptagon);
    RefPtr<PresentationDocument> reread = Reopen(*deck);
    ASSERT_TRUE(reread);
    KelmoObjectGroup* objects = reread->GetSlides()[0]->GetObjects();
    ASSERT_EQ(objects->GetSubObjectCount(), before + 4);
    auto* ellipse = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(before));
    ASSERT_TRUE(ellipse);
    EXPECT_NEAR(ellipse->GetPositionX_(), 1, 1e-9);
    // NewEllipse(1, 1, 3, 2) ends at y = 2, so its last two numbers are the far corner and not a
    // size.
    EXPECT_NEAR(ellipse->GetEndY_(), 2, 1e-9);
    // The line drawn right to left keeps its direction.
    auto* line = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(before + 2));
    ASSERT_TRUE(line);
    // The frame is stored with its left edge left of its right one, so the direction of the line
    // survives as a flip.
    EXPECT_TRUE(line->GetFlipX());
}

// A connector's kind and connection point reach its records: the shape
// type and cxstyle, the adjust value out of 21600 from the value the model
// keeps; the saved file holds them.
TEST(PPTEdit, ConnectorKindAndConnectionPointReachTheRecords)
{
    // A connector's kind is spread over two places in the records, the shape type in the header
    // and the style property, and both have to change together.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus("generated/gen-pptx-lo.ppt");
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    auto* line = DynamicCast<KelmoLine>(slide.NewLine(1, 1, 3, 2));
    ASSERT_TRUE(line);
    OfficeArtSpContainer* records = RecordsOf(*line);
    ASSERT_TRUE(records && records->GetShapeProp());
    auto stored = [&](uint16_t id) { return OfficeBinaryHelper::GetShapePropertyValue(records, id, 0xDEADBEEF); };
    line->SetConnectorType(2);
    EXPECT_EQ(records->GetShapeProp()->GetInstance(), 34);
    // One call changed both the header's type and this style; a reader that trusts either of them
    // sees the same connector.
    EXPECT_EQ(stored(0x0303), 1u);
    // The value given, the adjust value the records must then hold, and the value the model must
    // report back.
    struct Point {
        double set;
        uint32_t adjust;
        double kept;
    };
    // The point is stored as a share of 21600: 0.25 gives 5400 and 1/3 gives 7200. Values outside
    // 0 to 1 are held at the nearer end in the model as well as the records (1.7 becomes 1, −0.2
    // becomes 0), and NaN counts as 0. The last row is a plain 0.75, because its 16200 is what the
    // saved file is checked for.
    const Point points[] = { { 0.25, 5400, 0.25 }, { 1.0 / 3, 7200, 1.0 / 3 }, { 1.7, 21600, 1 }, { -0.2, 0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0, 0 }, { 0.75, 16200, 0.75 } };
    for (const Point& point : points) {
        SCOPED_TRACE(point.set);
        line->SetConnectionPoint(point.set);
        EXPECT_EQ(stored(0x0147), point.adjust);
        // The model keeps the fraction itself, not the rounded share of 21600, so it comes back to
        // double precision.
        EXPECT_DOUBLE_EQ(line->GetConnectionPoint(), point.kept);
    }
    const uint32_t index = slide.GetObjects()->GetSubObjectCount() - 1;
    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    KelmoGraphicObjectBase* read = ObjectAt(*back, 0, index);
    ASSERT_TRUE(read && RecordsOf(*read) && RecordsOf(*read)->GetShapeProp());
    EXPECT_EQ(RecordsOf(*read)->GetShapeProp()->GetInstance(), 34);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*read), 0x0303, 0), 1u);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*read), 0x0147, 0), 16200u);
}

} // namespace
} // namespace pptedit
} // namespace kelmo::test

namespace kelmo::test {
namespace pptedit {
namespace {

// The deck's stream of picture bytes, or null when the deck has no records, no compound file or no
// such stream. A deck without pictures gets the stream with its first one, so ask again after an
// insertion instead of keeping the pointer.
CompoundFileStream* PicturesStream(PresentationDocument& deck)
{
    auto* info = dynamic_cast<PPTInfo*>(deck.m_pPPTInfo.get());
    CompoundFile* file = info ? info->GetCompoundFile() : nullptr;
    Ref<String> name = String::Create(u"\\Pictures");
    return file ? dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(name.get())) : nullptr;
}

// A copy of the stream's bytes, so that a snapshot taken before an insertion stays as it was while
// the stream grows. A missing and an empty stream both give an empty vector, which makes the
// expected offset of a first picture 0 in either case.
std::vector<uint8_t> StreamBytes(const CompoundFileStream* stream)
{
    return stream && stream->GetDataLength()
        ? std::vector<uint8_t>(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength())
        : std::vector<uint8_t>();
}

// The picture store entry that an image shape refers to; null for another kind of object or an
// image without an entry. It is borrowed from the image, and setting new bytes may give the image
// another entry, so fetch it again after that.
OfficeArtFBSE* EntryOf(KelmoObjectBase* object)
{
    auto* image = DynamicCast<KelmoImage>(object);
    return image ? dynamic_cast<OfficeArtFBSE*>(image->m_pOfficeArtFBSE.get()) : nullptr;
}

// The picture of a deck that has one, read from its own "Pictures".
Ref<Data> PictureOf(const char* deckName, int32_t* type)
{
    // The deck lives only in this function. The picture's data is returned by reference count,
    // which keeps it alive after the deck is gone. Without a picture the expectation fails, the
    // type is 0 and the data empty, and callers stop on their check of the type.
    RefPtr<PresentationDocument> deck = OpenCorpus(deckName);
    auto* info = deck ? dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get()) : nullptr;
    ImageAttributes1* picture = nullptr;
    OfficeArtImagesAndReferences* registry = info ? info->GetImagesAndReferences() : nullptr;
    // Store entries may have no picture or no bytes behind them, so the search goes on to the
    // first one that has data.
    for (uint32_t i = 0; registry && !picture && i < registry->GetImageCount(); ++i)
        picture = info->GetPicture(i) && info->GetPicture(i)->GetData() ? info->GetPicture(i) : nullptr;
    EXPECT_TRUE(picture);
    *type = picture ? picture->m_type : 0;
    return picture && picture->GetData() ? Ref<Data>(*picture->GetData()) : Data::Create();
}

TEST(PPTEdit, NewPicturesGoAfterThePicturesStoredAndReadBack)
{
    // A store entry finds its picture by an offset into the "Pictures" stream. A new picture must
    // therefore go behind the stored ones: moving those would make the entries already there point
    // at the wrong bytes.
    KELMO_SKIP_WITHOUT_CORPUS();
    int32_t type = 0;
    Ref<Data> png = PictureOf("poi/slideshow/ppt_with_png.ppt", &type);
    ASSERT_EQ(type, ImageAttributes1::kImagePNG);
    // A deck with pictures and one without a "Pictures" stream.
    for (const char* name : { "poi/slideshow/ppt_with_png.ppt", kDeck }) {
        SCOPED_TRACE(name);
        RefPtr<PresentationDocument> deck = OpenCorpus(name);
        ASSERT_TRUE(deck);
        // Snapshot of the stream for the offset and prefix checks; empty for the second deck.
        const std::vector<uint8_t> before = StreamBytes(PicturesStream(*deck));
        auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
        OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
        ASSERT_TRUE(group);
        // The second deck may have no picture store at all. Its size then counts as 0, and the
        // store has to be there after the insertion.
        const size_t entries = group->blipStore ? group->blipStore->rgfb.size() : 0;
        Slide& slide = *deck->GetSlides()[0];
        const uint32_t objects = slide.GetObjects()->GetSubObjectCount();
        KelmoObjectBase* made = slide.NewImageWithData(1, 1, 2, 1.5, png.get(), type);
        OfficeArtFBSE* entry = EntryOf(made);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(group->blipStore);
        EXPECT_EQ(group->blipStore->rgfb.size(), entries + 1);
        // The store's header repeats the number of entries in its instance field, so it has to
        // grow along with the list.
        EXPECT_EQ(group->blipStore->rh.recInstance, entries + 1);
        EXPECT_EQ(entry->btWin32, OfficeArtFBSE::kPNG);
        EXPECT_EQ(entry->rh.recInstance, OfficeArtFBSE::kPNG);
        EXPECT_EQ(entry->cRef, 1u);
        // The offset is the old length of the stream: the new picture starts where the stored ones
        // ended, at 0 when there were none.
        EXPECT_EQ(entry->foDelay, before.size());
        // The stored form is larger than the file: 8 bytes of record header, then a 16-byte
        // identifier and one tag byte, then the PNG bytes.
        EXPECT_EQ(entry->size, png->Length() + 8 + 17);
        const std::vector<uint8_t> after = StreamBytes(PicturesStream(*deck));
        // ASSERT and not EXPECT, since the prefix comparison below reads as many bytes of the new
        // stream as the old one had.
        ASSERT_EQ(after.size(), before.size() + entry->size);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
        auto* record = RecordsOf(*DynamicCast<KelmoGraphicObjectBase>(made));
        ASSERT_TRUE(record && record->shapeProp);
        EXPECT_EQ(record->shapeProp->GetInstance(), OfficeBinaryHelper::kShapePictureFrame);
        // The shape names its picture by a number counted from 1. The new entry is at index
        // entries, so the number is entries + 1.
        EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(record, 0x0104, 0), entries + 1);

        RefPtr<PresentationDocument> reread = Reopen(*deck);
        ASSERT_TRUE(reread);
        KelmoObjectGroup* shown = reread->GetSlides()[0]->GetObjects();
        ASSERT_EQ(shown->GetSubObjectCount(), objects + 1);
        auto* image = DynamicCast<KelmoImage>(shown->GetObjectAtIndex(objects));
        ASSERT_TRUE(image);
        Data* read = image->GetImageAttributes()->GetData();
        ASSERT_TRUE(read);
        // The sizes are compared first, since the three-iterator form of std::equal would
        // otherwise read past the shorter span.
        EXPECT_TRUE(read->Span().size() == png->Span().size()
            && std::equal(read->Span().begin(), read->Span().end(), png->Span().begin()));
        EXPECT_NEAR(image->GetPositionX_(), 1, 1e-9);
        // Top 1 plus height 1.5: the last two lengths given to NewImageWithData are a size, where
        // NewEllipse takes the far corner.
        EXPECT_NEAR(image->GetEndY_(), 2.5, 1e-9);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), StreamBytes(PicturesStream(*reread)).begin()));
    }
}

TEST(PPTEdit, PictureKindsTheRecordsTake)
{
    // The inputs are stubs with little more than a signature, or a header of zeros. The kind comes
    // from the type passed along, and the bytes are stored as they are, without being decoded as
    // an image.
    KELMO_SKIP_WITHOUT_CORPUS();
    // A bitmap file is stored without its file header; a GIF has no blip
    // kind and leaves the entry without bytes.
    std::vector<uint8_t> bmp(14 + 40, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    const std::vector<uint8_t> gif = { 'G', 'I', 'F', '8', '9', 'a', 0, 0 };
    const std::vector<uint8_t> jpeg = { 0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3 };
    // blipType is the kind the entry must name; stored is the number of picture bytes kept,
    // without the record's own 25 bytes. The 54-byte bitmap loses its 14-byte file header and
    // keeps 40.
    struct Case {
        const std::vector<uint8_t>* bytes;
        int32_t type;
        uint32_t blipType;
        uint32_t stored;
    } const cases[] = {
        { &bmp, ImageAttributes1::kImageDIB, OfficeArtFBSE::kDIB, 40 },
        { &jpeg, ImageAttributes1::kImageJPEG, OfficeArtFBSE::kJPEG, 7 },
        { &gif, ImageAttributes1::kImageGIF, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
        ASSERT_TRUE(deck);
        Ref<Data> bytes = Data::Create(std::span<const uint8_t>(*c.bytes));
        OfficeArtFBSE* entry = EntryOf(deck->GetSlides()[0]->NewImageWithData(0, 0, 1, 1, bytes.get(), c.type));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->btWin32, c.blipType);
        // The 7-byte JPEG stub gives 7 + 8 + 17 = 32. The GIF gives 0, not 25: no blip record is
        // written for it at all.
        EXPECT_EQ(entry->size, c.stored ? c.stored + 8 + 17 : 0);
    }
    // Bytes of another kind set again take a new record of that kind.
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    KelmoObjectBase* made = deck->GetSlides()[0]->NewImageWithData(
        0, 0, 1, 1, Data::Create(std::span<const uint8_t>(jpeg)).get(), ImageAttributes1::kImageJPEG);
    auto* image = DynamicCast<KelmoImage>(made);
    ASSERT_TRUE(image);
    // The new kind is set before the bytes, since the record SetData makes has to be of that kind.
    image->GetImageAttributes()->m_type = ImageAttributes1::kImageDIB;
    image->SetData(bmp, 0, static_cast<uint32_t>(bmp.size()));
    // Fetched after the bytes were replaced, so it is the entry of the bitmap and not one
    // remembered from the JPEG.
    OfficeArtFBSE* entry = EntryOf(made);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->btWin32, OfficeArtFBSE::kDIB);
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    OfficeArtImagesAndReferences* registry = info->GetImagesAndReferences();
    ASSERT_GE(registry->GetImageCount(), 1u);
    OfficeArtBlip* blip = registry->GetImage(registry->GetImageCount() - 1);
    ASSERT_TRUE(blip);
    // 0xF01F is the record type of a DIB blip. The record's type and the entry's kind must agree,
    // as both say how the bytes are to be read.
    EXPECT_EQ(blip->rh.recType, 0xF01F);
    // The link goes both ways: the entry leads to the blip through its offset, and the blip points
    // back at its entry.
    EXPECT_EQ(blip->m_pOfficeArtFBSE, entry);
    // The entry ends exactly where the stream does, so the new blip was put last and nothing
    // follows it.
    EXPECT_EQ(entry->foDelay + entry->size, StreamBytes(PicturesStream(*deck)).size());
}

} // namespace
} // namespace pptedit
} // namespace kelmo::test

namespace kelmo::test {
namespace pptedit {
namespace {

// The placement ids of a drawing's placeholder shapes, in the order ForEachShape visits them.
// Shapes without client data or without a placeholder atom are left out, so the length is the
// number of placeholders and not of shapes.
std::vector<uint8_t> PlacementsOf(const OfficeArtDgContainer& drawing)
{
    std::vector<uint8_t> placements;
    auto* group = dynamic_cast<const PPTOfficeArtSpgrContainer*>(drawing.groupShape.get());
    if (!group)
        return placements;
    group->ForEachShape([&](const PPTOfficeArtSpContainer& shape) {
        auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
        if (PlaceholderAtom* atom = data ? data->GetPlaceholderAtom() : nullptr)
            placements.push_back(atom->placementId);
    });
    return placements;
}

TEST(PPTEdit, NewSlidesTakeRecordsAndTheirLayoutsPlaceholders)
{
    // A new slide needs more than a container: a drawing with an id of its own, a cluster of shape
    // ids, an entry in the slide list and the layout's placeholders. The test follows these
    // through the records and then through a reread.
    KELMO_SKIP_WITHOUT_CORPUS();
    // A standard layout's plan, and a layout read from master-list records
    // whose placeholders the slide takes (master kinds made the slide's).
    struct Case {
        const char* deck;
        int32_t layoutType;
        bool recordLayout;
        std::vector<uint8_t> placements;
    } const cases[] = {
        { kDeck, 19, false, { 15, 16 } },
        { kDeck, 22, false, { 13, 19, 19 } },
        { kDeck, 0, false, {} },
        { "poi/slideshow/numbers2.ppt", 9, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + " " + std::to_string(c.layoutType));
        RefPtr<PresentationDocument> deck = OpenCorpus(c.deck);
        ASSERT_TRUE(deck);
        LayoutSlide* layout = nullptr;
        // The first master's layouts are searched for one of the wanted type that does, or does
        // not, have records behind it. The test on layout keeps the first match, and the pointer
        // stays valid because the master owns the layout.
        for (const Ref<LayoutSlide>& candidate : deck->GetMasterSlides_().front()->GetLayoutSlides()) {
            if (!layout && candidate->GetSlideType() == c.layoutType && !!candidate->m_pContainer == c.recordLayout)
                layout = candidate.get();
        }
        ASSERT_TRUE(layout);
        auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
        OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
        ASSERT_TRUE(group && group->drawingGroup);
        // Counts before the new slide, as the decks bring different numbers of drawings with them.
        const size_t clusters = group->drawingGroup->Rgidcl.size();
        const uint32_t drawings = group->drawingGroup->head.cdgSaved;
        const uint32_t count = deck->GetSlideCount();
        // Inserted at index 1, between slides already there, so both the model's order and the
        // saved slide list are put to the test. Appending would not show a wrong place.
        RefPtr<Slide> slide = deck->CreateSlide(1, layout);
        ASSERT_TRUE(slide && slide->m_pContainer);
        EXPECT_EQ(deck->FindSlideIndex(slide.get()), 1);
        OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(slide->m_pContainer.get());
        ASSERT_TRUE(drawing);
        // A drawing id of its own, with its cluster.
        const uint32_t dgid = drawing->drawingData->GetInstance();
        for (uint32_t s = 0; s < deck->GetSlideCount(); ++s) {
            OfficeArtDgContainer* other = DrawingOf(*deck, s);
            // Slides whose drawing is missing are passed over, and so is the new slide, which is
            // itself in the list by now.
            if (other && other != drawing) {
                EXPECT_NE(other->drawingData->GetInstance(), dgid);
            }
        }
        ASSERT_EQ(group->drawingGroup->Rgidcl.size(), clusters + 1);
        EXPECT_EQ(group->drawingGroup->Rgidcl.back().dgid, dgid);
        // The stored count is one more than the length of the cluster list. With one cluster added
        // to the old number, that makes clusters + 2.
        EXPECT_EQ(group->drawingGroup->head.cidcl, clusters + 2);
        EXPECT_EQ(group->drawingGroup->head.cdgSaved, drawings + 1);
        // The cluster is already in use by the new drawing's own shapes, so the deck's maximum
        // must lie beyond its last id.
        EXPECT_GT(group->drawingGroup->head.spidMax, drawing->drawingData->spidCur);
        std::vector<uint8_t> placements = PlacementsOf(*drawing);
        // The layout read from records fixes its own placeholders, so that case asks only that
        // there are some; the standard layouts have an exact plan.
        if (c.recordLayout) {
            EXPECT_FALSE(placements.empty());
        } else {
            EXPECT_EQ(placements, c.placements);
        }
        // The drawing's count takes in the top group's own record, hence one more than the
        // placeholders.
        EXPECT_EQ(drawing->drawingData->csp, placements.size() + 1);
        // The slide list names it second, and a reread finds it there on the
        // same layout with its placeholders.
        const uint32_t persistId = PPTHelper::PersistIdOf(slide->m_pContainer.get(), info);
        // The model and the slide list must name the same persist id. It is what the reread finds
        // the slide by, and it has to be the same number afterwards.
        EXPECT_EQ(slide->m_persistIdRef, persistId);
        RefPtr<PresentationDocument> reread = Reopen(*deck);
        ASSERT_TRUE(reread);
        ASSERT_EQ(reread->GetSlideCount(), count + 1);
        Slide& read = *reread->GetSlides()[1];
        EXPECT_EQ(read.m_persistIdRef, persistId);
        auto* parent = DynamicCast<LayoutSlide>(read.GetParentSlide());
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->GetSlideType(), c.layoutType);
        // One object in the model for each placeholder: none is lost in the reading, and no other
        // shape was added to the slide.
        EXPECT_EQ(read.GetObjects()->GetSubObjectCount(), placements.size());
    }
}

TEST(PPTEdit, NewSlidesPlaceholdersTakeTypingAndKeepIt)
{
    // Typing needs a text holder in the records as well as in the model. A placeholder shown in
    // the model alone would lose what is typed into it at the next save.
    KELMO_SKIP_WITHOUT_CORPUS();
    // A standard plan, and a layout read from master-list records.
    struct Case {
        const char* deck;
        int32_t layoutType;
        bool recordLayout;
    } const cases[] = { { kDeck, 19, false }, { "poi/slideshow/numbers2.ppt", 9, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        RefPtr<PresentationDocument> deck = OpenCorpus(c.deck);
        ASSERT_TRUE(deck);
        LayoutSlide* layout = nullptr;
        for (const Ref<LayoutSlide>& candidate : deck->GetMasterSlides_().front()->GetLayoutSlides()) {
            if (!layout && candidate->GetSlideType() == c.layoutType && !!candidate->m_pContainer == c.recordLayout)
                layout = candidate.get();
        }
        ASSERT_TRUE(layout);
        // Made the first slide, so that its paragraphs come first in the deck's list and paragraph
        // p of the slide is also paragraph p of the deck, the index ReplaceParagraphText takes.
        RefPtr<Slide> slide = deck->CreateSlide(0, layout);
        ASSERT_TRUE(slide);
        // Each placeholder holds one empty paragraph, in the model and, once
        // saved, in the records.
        std::vector<PresentationParagraphPlace> places = PresentationTextEdits::GetParagraphPlaces(*deck);
        size_t own = 0;
        // Counts the paragraphs at the head of the list that lie on the new slide; the count ends
        // at the first paragraph of another page.
        while (own < places.size() && places[own].page == slide.get())
            ++own;
        ASSERT_GE(own, 1u);
        // As many paragraphs as objects: one for each placeholder.
        ASSERT_EQ(own, slide->GetObjects()->GetSubObjectCount());
        RefPtr<PresentationDocument> empty = Reopen(*deck);
        ASSERT_TRUE(empty);
        std::vector<PresentationParagraphPlace> read = PresentationTextEdits::GetParagraphPlaces(*empty);
        ASSERT_GE(read.size(), own);
        for (size_t p = 0; p < own; ++p) {
            // Compared with the reread deck's own first slide, as the page pointers of the two
            // documents are unrelated.
            EXPECT_EQ(read[p].page, empty->GetSlides()[0].get());
            EXPECT_TRUE(PresentationTextEdits::GetParagraphText(read[p]).empty());
        }
        // Typed text reaches the records.
        std::string reason;
        // From the last paragraph to the first, so an edit cannot move the index of a paragraph
        // still to be typed into. The loop tests p before lowering it, since size_t cannot go
        // below 0.
        for (size_t p = own; p-- > 0;) {
            // A different digit for each paragraph, so text that lands in the wrong placeholder is
            // noticed. One character is enough for up to ten placeholders.
            std::u16string typed = u"Typed " + std::u16string(1, static_cast<char16_t>(u'0' + p));
            // A range of length 0 at position 0 inserts in front of what is there, here into an
            // empty paragraph.
            ASSERT_TRUE(
                PresentationTextEdits::ReplaceParagraphText(*deck, static_cast<uint32_t>(p), 0, 0, typed, &reason))
                << reason;
        }
        RefPtr<PresentationDocument> typed = Reopen(*deck);
        ASSERT_TRUE(typed);
        read = PresentationTextEdits::GetParagraphPlaces(*typed);
        ASSERT_GE(read.size(), own);
        for (size_t p = 0; p < own; ++p) {
            EXPECT_EQ(PresentationTextEdits::GetParagraphText(read[p]),
                u"Typed " + std::u16string(1, static_cast<char16_t>(u'0' + p)));
        }
    }
}

// A text edit that lands in the records leaves the deck to save, as a
// slide command does; one refused leaves it clean.
TEST(PPTEdit, TextEditsMarkTheDeckChanged)
{
    // A document is marked clean before each edit, so a dirty mark can come from that edit alone.
    // Three ways to change text are tried: a search over the deck, a paragraph range and a slide's
    // notes.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    std::vector<PresentationParagraphPlace> places = PresentationTextEdits::GetParagraphPlaces(*deck);
    size_t first = 0;
    // The deck may begin with empty paragraphs; the first one with text supplies a string that the
    // search below is sure to find.
    while (first < places.size() && PresentationTextEdits::GetParagraphText(places[first]).empty())
        ++first;
    ASSERT_LT(first, places.size());
    const std::u16string word = PresentationTextEdits::GetParagraphText(places[first]).substr(0, 1);
    std::string reason;
    deck->SetClean(true);
    // The string does not occur in the deck, so nothing is replaced. The call returns false and
    // must leave the clean mark standing.
    EXPECT_FALSE(PresentationTextEdits::ReplaceText(*deck, u"\u2603absent", u"x", &reason));
    EXPECT_FALSE(deck->IsDirty());
    // The text is replaced by itself. The content stays the same but the edit went through the
    // records, and that is what marks the deck.
    EXPECT_TRUE(PresentationTextEdits::ReplaceText(*deck, word, word, &reason)) << reason;
    EXPECT_TRUE(deck->IsDirty());
    deck->SetClean(true);
    ASSERT_TRUE(
        PresentationTextEdits::ReplaceParagraphText(*deck, static_cast<uint32_t>(first), 0, 0, u"Typed ", &reason))
        << reason;
    EXPECT_TRUE(deck->IsDirty());
    deck->SetClean(true);
    // Notes belong to a page of their own beside the slide, yet setting them has to mark the same
    // document.
    ASSERT_TRUE(PresentationTextEdits::SetNotesText(*deck, 0, u"said", &reason)) << reason;
    EXPECT_TRUE(deck->IsDirty());
}

} // namespace
} // namespace pptedit
} // namespace kelmo::test

namespace kelmo::test {
namespace pptedit {
namespace {

// The record kinds of a client record list, in order.
std::vector<uint16_t> KindsOf(const BlockVector<Ref<PPTRecordBase>>& records)
{
    // Comparing this list with an expected one checks the kinds, their number and their order at
    // once. The tests assert it before they cast children by position.
    std::vector<uint16_t> kinds;
    for (const Ref<PPTRecordBase>& record : records)
        kinds.push_back(record->rh_.recType);
    return kinds;
}

// New plain shapes get an empty text box of the other-text kind, white,
// left-aligned and wrapping, with the deck's language and the standard
// ruler; rectangles and triangles also the version 9 shape tag. Font 2 is
// named only where the deck holds it. The records save and read back, and
// the shapes read back without text.
TEST(PPTEdit, NewPlainShapesTakeTheirClientRecords)
{
    // Which client records a new shape gets depends on its kind, and their content on the deck:
    // its fonts and its language. Each kind is therefore made in a corpus deck and in a new one
    // with two fonts.
    KELMO_SKIP_WITHOUT_CORPUS();
    // font2 says whether the deck's collection holds index 2, and with it whether the runs may
    // name that font.
    struct Deck {
        const char* name; // none: a new deck (two fonts)
        bool font2;
    } const decks[] = { { kDeck, true }, { nullptr, false } };
    enum class Made { Rectangle, Ellipse, Triangle, Preset, Line };
    // The kind to make and the two client records expected of it. The line gets neither, since it
    // holds no text.
    struct Shape {
        Made made;
        bool textBox, clientData;
    } const shapes[] = { { Made::Rectangle, true, true }, { Made::Ellipse, true, false },
        { Made::Triangle, true, true }, { Made::Preset, true, false }, { Made::Line, false, false } };
    // The order matters as well as the kinds: the header opens a text's records, and the atoms
    // behind it belong to that text.
    const std::vector<uint16_t> boxKinds = { TextHeaderAtom::kRecType, StyleTextPropAtom::kRecType,
        TextSpecialInfoAtom::kRecType, TextRulerAtom::kRecType };
    for (const Deck& d : decks) {
        SCOPED_TRACE(d.name ? d.name : "new deck");
        RefPtr<PresentationDocument> deck = d.name ? OpenCorpus(d.name) : PPTReaderWriter::NewPresentationForPPT();
        ASSERT_TRUE(deck && deck->GetSlideCount());
        auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
        DocumentContainer* document = PPTHelper::GetDocumentContainer(info);
        ASSERT_TRUE(document);
        // Checks the table's own premise, so that a change to either deck fails here and not as a
        // puzzling font mismatch further down.
        EXPECT_EQ(!!document->documentTextInfo->fontCollection->GetFont(2), d.font2);
        Slide& slide = *deck->GetSlides()[0];
        // Shape i of the table is object before + i on the slide, now and after the reread.
        const uint32_t before = slide.GetObjects()->GetSubObjectCount();
        Ref<String> star = String::Create(u"star5");
        for (const Shape& s : shapes) {
            SCOPED_TRACE(static_cast<int>(s.made));
            KelmoObjectBase* made = s.made == Made::Rectangle ? slide.NewRectangle(1, 1, 2, 2)
                : s.made == Made::Ellipse                     ? slide.NewEllipse(1, 1, 2, 2)
                : s.made == Made::Triangle                    ? slide.NewIsoscelesTriangle(1, 1, 2, 2)
                : s.made == Made::Preset                      ? slide.NewComplexShape_(1, 1, 2, 2, star.get())
                                                              : slide.NewLine(1, 1, 2, 2);
            auto* graphic = DynamicCast<KelmoGraphicObjectBase>(made);
            ASSERT_TRUE(graphic && RecordsOf(*graphic));
            OfficeArtSpContainer& records = *RecordsOf(*graphic);
            auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(records.clientTextbox.get());
            // The test compares presence with the table, so an unexpected text box fails just as a
            // missing one does.
            ASSERT_EQ(!!box, s.textBox);
            if (box) {
                const BlockVector<Ref<PPTRecordBase>>& children = box->m_children.m_records;
                ASSERT_EQ(KindsOf(children), boxKinds);
                EXPECT_EQ(static_cast<TextHeaderAtom&>(*children[0]).textType, 4);
                auto& style = static_cast<StyleTextPropAtom&>(*children[1]);
                ASSERT_EQ(style.rgTextPFRun.size(), 1u);
                ASSERT_EQ(style.rgTextCFRun.size(), 1u);
                const TextPFException& pf = style.rgTextPFRun[0].pf;
                // The runs of an empty text still cover one character, the paragraph's closing
                // mark. A count of 0 would leave the formatting attached to nothing.
                EXPECT_EQ(style.rgTextPFRun[0].count, 1u);
                EXPECT_EQ(pf.textAlignment, std::optional<int32_t>(0));
                ASSERT_TRUE(pf.wrapFlags);
                EXPECT_TRUE(pf.wrapFlags->charWrap && pf.wrapFlags->wordWrap && pf.wrapFlags->overflow);
                const TextCFException& cf = style.rgTextCFRun[0].cf;
                // Without a font at index 2 the reference must be absent. A number that names no
                // font in the collection would be a dangling reference.
                EXPECT_EQ(cf.fontRef, d.font2 ? std::optional<uint16_t>(2) : std::nullopt);
                EXPECT_EQ(cf.ansiFontRef, d.font2 ? std::optional<uint16_t>(2) : std::nullopt);
                ASSERT_TRUE(cf.color);
                // The last number is no palette index: 0xFE says that the three bytes before it
                // are the colour itself.
                EXPECT_EQ(std::vector<int>({ cf.color->red, cf.color->green, cf.color->blue, cf.color->index }),
                    std::vector<int>({ 255, 255, 255, 0xFE }));
                auto& special = static_cast<TextSpecialInfoAtom&>(*children[2]);
                ASSERT_EQ(special.rgSIRun.size(), 1u);
                // The language is the deck's, asked of the same document container and not fixed
                // in the test.
                EXPECT_EQ(special.rgSIRun[0].si.lid, std::optional<uint16_t>(PPTHelper::DeckTextLanguage(document)));
                const TextRuler& ruler = static_cast<TextRulerAtom&>(*children[3]).ruler;
                // The levels left unset must stay absent, and a 0 would not pass, because a stored
                // 0 is a value of its own. The margins that are set are in master units: 468 is
                // 0.8125 inch.
                EXPECT_FALSE(ruler.leftMargin[0]);
                EXPECT_EQ(ruler.leftMargin[1], std::optional<int16_t>(468));
                EXPECT_EQ(ruler.leftMargin[4], std::optional<int16_t>(1296));
                EXPECT_FALSE(ruler.indent[1]);
            }
            auto* data = dynamic_cast<PPTOfficeArtClientData*>(records.clientData.get());
            ASSERT_EQ(!!data, s.clientData);
            if (data) {
                // 0x1388 is the type of the tag container, and the assertion on it is what makes
                // the static_cast below correct.
                ASSERT_EQ(KindsOf(data->m_children.m_records), std::vector<uint16_t>({ 0x1388 }));
                auto& tags = static_cast<ShapeProgTagsContainer&>(*data->m_children.m_records[0]);
                ASSERT_EQ(tags.m_children.m_records.size(), 1u);
                auto* tag = dynamic_cast<ShapeProgBinaryTagContainer*>(tags.m_children.m_records[0].get());
                ASSERT_TRUE(tag);
                EXPECT_EQ(tag->GetVersion(), 9);
            }
        }
        RefPtr<PresentationDocument> back = Reopen(*deck);
        ASSERT_TRUE(back);
        KelmoObjectGroup* objects = back->GetSlides()[0]->GetObjects();
        ASSERT_EQ(objects->GetSubObjectCount(), before + std::size(shapes));
        // Paragraph places are gathered once from the document read back; each shape is then
        // looked up in them by its address.
        const std::vector<PresentationParagraphPlace> places = PresentationTextEdits::GetParagraphPlaces(*back);
        for (size_t i = 0; i < std::size(shapes); ++i) {
            SCOPED_TRACE(i);
            auto* read = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(before + i));
            ASSERT_TRUE(read && RecordsOf(*read));
            auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(RecordsOf(*read)->clientTextbox.get());
            ASSERT_EQ(!!box, shapes[i].textBox);
            if (box) {
                EXPECT_EQ(KindsOf(box->m_children.m_records), boxKinds);
            }
            auto* data = dynamic_cast<PPTOfficeArtClientData*>(RecordsOf(*read)->clientData.get());
            EXPECT_EQ(!!data, shapes[i].clientData);
            // The text box of a new shape holds no text, so it must not show up as a place to type
            // in, even though its records are there.
            EXPECT_FALSE(std::any_of(places.begin(), places.end(),
                [&](const PresentationParagraphPlace& place) { return place.shape == read; }));
        }
    }
}

// Gradient fills reach the records with their kind, colours and angle, and
// pattern fills with their kind and colours, from the fill's own parts when
// it has them.
TEST(PPTEdit, GradientAndPatternFillsReachTheRecords)
{
    // A record fill has no separate gradient object: kind, two colours, angle, focus and focus
    // rectangle are properties of the shape. Each case sets up a model fill and names the
    // properties it must come to, with kNone for those that must be absent.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    // kHalf and kOne are 0.5 and 1 in 16.16 fixed point, the form the focus fractions are stored
    // in.
    constexpr uint32_t kNone = 0xDEADBEEF, kHalf = 0x8000, kOne = 0x10000;
    // Type 3 is the gradient and 4 the pattern. The stored angle is 90 less the model's, taken
    // round the circle: 90 gives 0, 0 gives 90, and 225 gives −135, which is 225. The directions
    // name the focus: 2 the centre, 4 the top left, 1 the bottom left, 3 the top right and 0 the
    // bottom right. Colours are written blue, green, red from the high byte down, so red is
    // 0x000000FF and blue 0x00FF0000.
    struct Case {
        const char* name;
        int type;
        int gradientStyle; // -1: no gradient part
        double angle;
        int direction;
        bool pattern;
        uint32_t fillType, fillColor, backColor, fillAngle;
        // The point a centred kind runs from, as fractions of the box.
        uint32_t focusX, focusY;
    } const cases[] = {
        { "linear down", 3, 0, 90, 0, false, 7, 0x000000FF, 0x00FF0000, 0, kNone, kNone },
        { "linear across", 3, 0, 0, 0, false, 7, 0x000000FF, 0x00FF0000, 90u << 16, kNone, kNone },
        { "linear up and left", 3, 0, 225, 0, false, 7, 0x000000FF, 0x00FF0000, 225u << 16, kNone, kNone },
        { "radial from the centre", 3, 1, 0, 2, false, 5, 0x000000FF, 0x00FF0000, 90u << 16, kHalf, kHalf },
        { "rectangle from top left", 3, 2, 0, 4, false, 5, 0x000000FF, 0x00FF0000, 90u << 16, 0, 0 },
        { "radial from bottom left", 3, 1, 0, 1, false, 5, 0x000000FF, 0x00FF0000, 90u << 16, 0, kOne },
        { "radial from top right", 3, 1, 0, 3, false, 5, 0x000000FF, 0x00FF0000, 90u << 16, kOne, 0 },
        { "radial, no direction", 3, 1, 0, 0, false, 5, 0x000000FF, 0x00FF0000, 90u << 16, kOne, kOne },
        { "shape", 3, 3, 0, 2, false, 6, 0x000000FF, 0x00FF0000, 90u << 16, kNone, kNone },
        { "no gradient part", 3, -1, 0, 0, false, 7, 0x0000FF00, 0x00FFFFFF, 90u << 16, kNone, kNone },
        // The pattern kind with its tile (PatternFillsStoreTheirPresetsTile);
        // without a pattern part the fill's colour fills.
        { "pattern", 4, -1, 0, 0, true, 1, 0x00FFFF00, 0x00000080, kNone, kNone, kNone },
        { "no pattern part", 4, -1, 0, 0, false, 0, 0x0000FF00, 0x00FFFFFF, kNone, kNone, kNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 2, 2));
        ASSERT_TRUE(shape && RecordsOf(*shape));
        KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
        // The fill's own colour, green. It must show up in the cases that have no gradient or
        // pattern part, and be overruled by the part's colours in the others.
        fill->DoSetColor(0x00FF00FF);
        // Without this step the fill has no gradient part, and its plain colour runs to white
        // instead.
        if (c.gradientStyle >= 0) {
            KelmoGradient* gradient = fill->GetOrCreateGradient();
            gradient->SetGradientStyle_(c.gradientStyle);
            gradient->SetAngle_(c.angle);
            gradient->SetDirection_(c.direction);
            gradient->SetGradientColor_(0, 0xFF0000FF);
            gradient->SetGradientColor_(0.5, 0x00FF00FF);
            gradient->SetGradientColor_(1, 0x0000FFFF);
        }
        // The foreground becomes the fill colour and the background the back colour: RGBA
        // 0x00FFFFFF is stored as 0x00FFFF00 and 0x800000FF as 0x00000080.
        if (c.pattern) {
            KelmoPattern* pattern = fill->GetOrCreatePattern();
            pattern->SetPatternType(KelmoPattern::PatternTypeFromName(KSTR("dkUpDiag")));
            pattern->SetForegroundColor_(0x00FFFFFF);
            pattern->SetBackgroundColor_(0x800000FF);
        }
        // The kind is set when the parts are complete, so the records take them in their final
        // state.
        fill->SetFillType(c.type);
        OfficeArtSpContainer* records = RecordsOf(*shape);
        auto stored = [&](uint16_t id) { return OfficeBinaryHelper::GetShapePropertyValue(records, id, 0xDEADBEEF); };
        EXPECT_EQ(stored(0x0180), c.fillType);
        // The high byte of a stored colour holds flags on how to read the other three, so it is
        // masked out of the comparison.
        EXPECT_EQ(stored(0x0181) & 0x00FFFFFF, c.fillColor);
        EXPECT_EQ(stored(0x0183) & 0x00FFFFFF, c.backColor);
        EXPECT_EQ(stored(0x018B), c.fillAngle);
        // Focus 100 puts the fill colour at the start and the back colour at the end, which
        // matches the order of the model's stops. Fills that are no gradient must not carry a
        // focus at all.
        EXPECT_EQ(stored(0x018C), c.type == 3 ? 100u : kNone);
        // Left, top, right, bottom of the focus: a point.
        EXPECT_EQ(std::vector<uint32_t>({ stored(0x018D), stored(0x018E), stored(0x018F), stored(0x0190) }),
            std::vector<uint32_t>({ c.focusX, c.focusY, c.focusX, c.focusY }));
        // Filled, and not the background.
        EXPECT_EQ(stored(0x01BF) & 0x00100010, 0x00100010u);
        // A boolean property keeps the values in its low half and, 16 bits higher, marks which of
        // them are set. Here the mark is on and the value off: the shape says outright that it is
        // not the background, which differs from saying nothing.
        EXPECT_EQ(stored(0x033F) & 0x00010001, 0x00010000u);
    }
}

// The complex bytes of a property of a shape's primary table, empty
// without one.
std::vector<uint8_t> ComplexBytesOf(OfficeArtSpContainer& records, uint16_t id)
{
    // The complex data of a table is one block behind the entries, in the order of those entries,
    // without offsets. A property's place is found by adding up the lengths before it: after two
    // complex entries of 6 and 30 bytes, the third begins at 36.
    const OfficeArtFOPT* options = records.GetShapePrimaryOptions();
    const Data* block = options ? options->GetComplexData() : nullptr;
    uint32_t at = 0;
    for (const OfficeArtFOPTE& entry : options ? options->fopt : BlockVector<OfficeArtFOPTE>()) {
        // Such an entry holds its value in op. Adding it would push the offset off by an unrelated
        // number.
        if (!entry.opid.fComplex)
            continue;
        if (entry.opid.opid == id) {
            // The length comes from the entry and the bytes from the block, so a range past the
            // block's end is answered with an empty result and not read.
            if (!block || at + entry.op > block->Length())
                return {};
            return std::vector<uint8_t>(block->Bytes() + at, block->Bytes() + at + entry.op);
        }
        at += entry.op;
    }
    return {};
}

// Stops between a gradient's ends go in its shade colours, each colour with
// its place along the gradient; a gradient of two stops leaves none behind,
// so an earlier array cannot override its ends. The array saves and reads
// back.
TEST(PPTEdit, GradientStopsBetweenTheEndsAreShadeColours)
{
    // The two colour properties can hold the ends alone. The test makes a three-stop gradient,
    // checks the array byte for byte before and after a save, and then goes back to two stops on
    // the same shape.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 2, 2));
    ASSERT_TRUE(shape && RecordsOf(*shape));
    KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
    KelmoGradient* gradient = fill->GetOrCreateGradient();
    gradient->SetGradientColor_(0, 0xFF0000FF);
    gradient->SetGradientColor_(0.25, 0x00FF00FF);
    gradient->SetGradientColor_(1, 0x0000FFFF);
    fill->SetFillType(KelmoFillStyle::kFillGradient);
    // Three elements of eight bytes: the colour as the records hold one,
    // then the place in 16.16.
    std::vector<uint8_t> three = { 3, 0, 3, 0, 8, 0 };
    // The places are 16.16 fractions: 0.25 is 0x4000 and 1 is 0x10000. All three stops are in the
    // array, the ends included, so a reader can take the gradient from it alone.
    for (const auto& [color, place] : { std::pair<uint32_t, uint32_t>(0xFF0000FF, 0),
             std::pair<uint32_t, uint32_t>(0x00FF00FF, 0x4000), std::pair<uint32_t, uint32_t>(0x0000FFFF, 0x10000) }) {
        // Each stop becomes two little-endian words, colour then place, so the expected property
        // is 6 bytes of header and 3 × 8 of elements, 30 in all.
        for (uint32_t word : { OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(color).ToDWORD(), place }) {
            for (int shift = 0; shift < 32; shift += 8)
                three.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    // Nothing else may follow or precede the elements, as the whole property is compared.
    EXPECT_EQ(ComplexBytesOf(*RecordsOf(*shape), 0x0197), three);
    const uint32_t index = slide.GetObjects()->GetSubObjectCount() - 1;
    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    KelmoGraphicObjectBase* read = ObjectAt(*back, 0, index);
    ASSERT_TRUE(read && RecordsOf(*read));
    EXPECT_EQ(ComplexBytesOf(*RecordsOf(*read), 0x0197), three);

    // The old stops are dropped first; otherwise the stop at 0.25 would still be between the new
    // ends.
    gradient->DeleteAllGradientColors_();
    gradient->SetGradientColor_(0, 0xFF0000FF);
    gradient->SetGradientColor_(1, 0x0000FFFF);
    // The shape is a gradient already. Setting the kind once more is what carries the changed
    // stops to the records.
    fill->SetFillType(KelmoFillStyle::kFillGradient);
    // The property must be gone and not just shortened: a reader that finds shade colours takes
    // them in place of the two colours checked below.
    EXPECT_FALSE(RecordsOf(*shape)->GetShapePrimaryOptions()->GetProperty(0x0197));
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shape), 0x0181, 0) & 0x00FFFFFF, 0x000000FFu);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shape), 0x0183, 0) & 0x00FFFFFF, 0x00FF0000u);
}

// A saved gradient reads back as the gradient it was: its kind, angle,
// direction and stops, two-stop and three-stop alike. A circle and a
// rectangle share the centred kind, which reads as the rectangle.
TEST(PPTEdit, SavedGradientsReadBackAsGradients)
{
    // The way back for gradients: the model is compared with the model, without a look at the
    // properties between. All shapes go into one deck, so a single save covers the table.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    // readStyle differs from style in the circle's rows, as the records have one kind for both
    // centred forms. The direction is compared for styles 1 and 2 and the angle for style 0,
    // because the others have no use for them.
    struct Case {
        const char* name;
        int style, direction;
        double angle;
        bool middle;
        int readStyle;
    } const cases[] = {
        { "linear down", 0, 0, 90, false, 0 },
        { "linear across, three stops", 0, 0, 0, true, 0 },
        { "linear up and left", 0, 0, 225, false, 0 },
        { "rectangle from the centre", 2, 2, 0, true, 2 },
        { "rectangle from top left", 2, 4, 0, false, 2 },
        { "circle from bottom left", 1, 1, 0, false, 2 },
        { "circle from top right", 1, 3, 0, false, 2 },
        { "rectangle from bottom right", 2, 0, 0, false, 2 },
        { "shape", 3, 0, 0, true, 3 },
    };
    // Case i becomes object first + i, which is how the results are matched with the table after
    // the reread.
    const uint32_t first = slide.GetObjects()->GetSubObjectCount();
    for (const Case& c : cases) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 2, 2));
        ASSERT_TRUE(shape);
        KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
        KelmoGradient* gradient = fill->GetOrCreateGradient();
        gradient->SetGradientStyle_(c.style);
        gradient->SetAngle_(c.angle);
        gradient->SetDirection_(c.direction);
        gradient->SetGradientColor_(0, 0xFF0000FF);
        if (c.middle)
            gradient->SetGradientColor_(0.25, 0x00FF00FF);
        gradient->SetGradientColor_(1, 0x0000FFFF);
        fill->SetFillType(KelmoFillStyle::kFillGradient);
    }
    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        KelmoGraphicObjectBase* read = ObjectAt(*back, 0, first + static_cast<uint32_t>(i));
        ASSERT_TRUE(read && read->GetFillStyle());
        EXPECT_EQ(read->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillGradient);
        const KelmoGradient* gradient = read->GetFillStyle()->GetGradient();
        ASSERT_TRUE(gradient);
        EXPECT_EQ(gradient->GetGradientStyle(), c.readStyle);
        // std::remainder takes whole turns out of the difference, so −135 read for a 225 passes
        // while an angle off by a half turn does not.
        if (c.style == 0) {
            // The model keeps the angle within a half turn either way.
            EXPECT_NEAR(std::remainder(gradient->GetAngle() - c.angle, 360), 0, 1e-3);
        }
        if (c.style == 1 || c.style == 2) {
            EXPECT_EQ(gradient->GetDirection(), c.direction);
        }
        std::vector<std::pair<double, uint32_t>> stops;
        MutableArray* colors = gradient->GetGraduationColors();
        for (uint32_t j = 0; j < colors->Count(); ++j) {
            auto* stop = DynamicCast<KelmoGraduationColor>(colors->ObjectAt(j));
            ASSERT_TRUE(stop);
            // Alpha is forced to opaque in what was read, so the comparison is about the three
            // colour bytes.
            stops.emplace_back(stop->GetPercentage(), stop->GetColor_() | 0xFF);
        }
        std::vector<std::pair<double, uint32_t>> expected = { { 0, 0xFF0000FF }, { 1, 0x0000FFFF } };
        // The middle stop belongs between the two ends, as the stops are compared in order.
        if (c.middle)
            expected.insert(expected.begin() + 1, { 0.25, 0x00FF00FF });
        EXPECT_EQ(stops, expected);
    }
}

// Shaded fills as other programs write them: the focus places the back
// colour (a negative one swaps the colours), the shade colours stand for
// both when they hold two or more, and an array that is not one (wrong
// element size, cut short, a single stop) leaves the two colours.
TEST(PPTEdit, ShadedFillsOfOtherProgramsReadAsGradients)
{
    // The properties are written into the records behind the model's back, which gives
    // combinations the writer in this program need not produce. What counts is how the reader
    // understands them.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    const uint32_t red = OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(0xFF0000FF).ToDWORD();
    const uint32_t blue = OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(0x0000FFFF).ToDWORD();
    const uint32_t green = OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(0x00FF00FF).ToDWORD();
    // Appends 32-bit words, low byte first, to an array header given as bytes: element count,
    // count again for the room, then element size, each in 16 bits. The header is taken by value,
    // so it serves as the buffer that is returned.
    auto words = [](std::vector<uint32_t> values, std::vector<uint8_t> header) {
        for (uint32_t word : values) {
            for (int shift = 0; shift < 32; shift += 8)
                header.push_back(static_cast<uint8_t>(word >> shift));
        }
        return header;
    };
    using Stops = std::vector<std::pair<double, uint32_t>>;
    // The shade array is raw bytes and may be malformed on purpose; stops is what the reader must
    // make of the whole. The fill colour is red and the back colour blue throughout, so a result
    // that is not red and blue comes from the array.
    struct Case {
        const char* name;
        uint32_t kind;
        int32_t focus;
        std::vector<uint8_t> shades; // empty: none
        Stops stops;
    } const cases[] = {
        { "focus 100", 7, 100, {}, { { 0, 0xFF0000FF }, { 1, 0x0000FFFF } } },
        { "focus 0", 7, 0, {}, { { 0, 0x0000FFFF }, { 1, 0xFF0000FF } } },
        { "focus 50", 4, 50, {}, { { 0, 0xFF0000FF }, { 0.5, 0x0000FFFF }, { 1, 0xFF0000FF } } },
        { "focus -50", 7, -50, {}, { { 0, 0x0000FFFF }, { 0.5, 0xFF0000FF }, { 1, 0x0000FFFF } } },
        { "focus past a turn", 7, 500, {}, { { 0, 0xFF0000FF }, { 1, 0x0000FFFF } } },
        { "focus -1e9", 7, -1000000000, {}, { { 0, 0x0000FFFF }, { 1, 0xFF0000FF } } },
        { "shade colours", 7, 100, words({ red, 0, green, 0x8000, blue, 0x10000 }, { 3, 0, 3, 0, 8, 0 }),
            { { 0, 0xFF0000FF }, { 0.5, 0x00FF00FF }, { 1, 0x0000FFFF } } },
        { "places past the ends", 7, 100, words({ green, 0xFFFF0000, blue, 0x7FFFFFFF }, { 2, 0, 2, 0, 8, 0 }),
            { { 0, 0x00FF00FF }, { 1, 0x0000FFFF } } },
        { "four-byte elements", 7, 100, words({ green, blue }, { 2, 0, 2, 0, 4, 0 }),
            { { 0, 0xFF0000FF }, { 1, 0x0000FFFF } } },
        { "cut short", 7, 100, words({ green, 0, blue }, { 3, 0, 3, 0, 8, 0 }),
            { { 0, 0xFF0000FF }, { 1, 0x0000FFFF } } },
        { "one stop", 7, 100, words({ green, 0 }, { 1, 0, 1, 0, 8, 0 }), { { 0, 0xFF0000FF }, { 1, 0x0000FFFF } } },
        { "no header", 7, 100, { 1, 0 }, { { 0, 0xFF0000FF }, { 1, 0x0000FFFF } } },
    };
    // Index of the first test shape, so that case i is found at first + i after the save.
    const uint32_t first = slide.GetObjects()->GetSubObjectCount();
    for (const Case& c : cases) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 2, 2));
        ASSERT_TRUE(shape && RecordsOf(*shape));
        // The model is told the shape is solid, and the kind is then replaced in the records
        // alone. Were the gradient set in the model, its own writer would fill in the properties
        // under test.
        shape->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillSolid);
        OfficeArtSpContainer* records = RecordsOf(*shape);
        OfficeBinaryHelper::SetShapePropertyValue(records, 0x0180, c.kind);
        OfficeBinaryHelper::SetShapePropertyValue(records, 0x0181, red);
        OfficeBinaryHelper::SetShapePropertyValue(records, 0x0183, blue);
        // The focus is signed and the property an unsigned word, so it is stored as two's
        // complement. 500 is held at 100 and −1000000000 at −100; the negative one swaps the
        // colours, which gives blue at 0 and red at 1, the same stops as focus 0.
        OfficeBinaryHelper::SetShapePropertyValue(records, 0x018C, static_cast<uint32_t>(c.focus));
        if (!c.shades.empty())
            records->GetOrCreateShapePrimaryOptions()->SetPropertyWithComplexData(0x0197, c.shades);
    }
    // Places outside the gradient are held at its ends: 0xFFFF0000 is −1 and becomes 0, 0x7FFFFFFF
    // is nearly 32768 and becomes 1. The array cut short announces three elements, 24 bytes, and
    // brings 12, so it is dropped as a whole and not read as far as it goes.
    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        KelmoGraphicObjectBase* read = ObjectAt(*back, 0, first + static_cast<uint32_t>(i));
        ASSERT_TRUE(read && read->GetFillStyle() && read->GetFillStyle()->GetGradient());
        EXPECT_EQ(read->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillGradient);
        Stops stops;
        MutableArray* colors = read->GetFillStyle()->GetGradient()->GetGraduationColors();
        for (uint32_t j = 0; j < colors->Count(); ++j) {
            auto* stop = DynamicCast<KelmoGraduationColor>(colors->ObjectAt(j));
            ASSERT_TRUE(stop);
            stops.emplace_back(stop->GetPercentage(), stop->GetColor_() | 0xFF);
        }
        EXPECT_EQ(stops, cases[i].stops);
    }
}

// A shape's picture fill goes into the records with its picture: a new
// store entry and its blip in "Pictures", fillBlip naming it and the
// picture kind; a second shape given the same picture shares the entry.
// A picture the records cannot hold (GIF) or a picture kind without a
// picture leaves the records' fill alone; no picture is no fill.
TEST(PPTEdit, PictureFillsTakeTheirPictureIntoTheRecords)
{
    // Follows one store entry through sharing, refusal and release. Its reference count must match
    // the number of shapes filled with it at each step, since a deletion or a change of kind
    // relies on it.
    KELMO_SKIP_WITHOUT_CORPUS();
    int32_t type = 0;
    Ref<Data> png = PictureOf("poi/slideshow/ppt_with_png.ppt", &type);
    ASSERT_EQ(type, ImageAttributes1::kImagePNG);
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
    ASSERT_TRUE(group);
    // The deck may start without a store; the counts below are relative to what it held.
    const size_t entries = group->blipStore ? group->blipStore->rgfb.size() : 0;
    Slide& slide = *deck->GetSlides()[0];
    const uint32_t first = slide.GetObjects()->GetSubObjectCount();
    // Starts each shape as a solid green fill that is already in the records. A refused picture
    // can then be told from one that was taken: the solid kind must still be there.
    auto newShape = [&]() {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 2, 2));
        EXPECT_TRUE(shape && RecordsOf(*shape));
        shape->GetOrCreateFillStyle()->DoSetColor(0x00FF00FF);
        shape->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillSolid);
        return shape;
    };
    auto stored = [](KelmoGraphicObjectBase* shape, uint16_t id) {
        return OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shape), id, 0xDEADBEEF);
    };
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->SetData(png.get());
    picture->m_type = ImageAttributes1::kImagePNG;

    KelmoGraphicObjectBase* filled = newShape();
    ASSERT_TRUE(filled);
    // One call does everything: SetImage also makes the fill a picture, so no SetFillType is
    // needed before the records are checked.
    filled->GetOrCreateFillStyle()->SetImage(picture.get());
    ASSERT_TRUE(group->blipStore);
    ASSERT_EQ(group->blipStore->rgfb.size(), entries + 1);
    OfficeArtFBSE* entry = group->blipStore->rgfb.back()->GetFBSE();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->btWin32, OfficeArtFBSE::kPNG);
    EXPECT_EQ(entry->cRef, 1u);
    EXPECT_EQ(entry->foDelay + entry->size, StreamBytes(PicturesStream(*deck)).size());
    EXPECT_EQ(stored(filled, 0x0180), 3u);
    // The fill names its picture by a number counted from 1, as a picture frame does, though under
    // a property of its own.
    EXPECT_EQ(stored(filled, 0x0186), entries + 1);
    // The flag says that the word is a number in the picture store. Without it, a reader would
    // have no reason to look there.
    EXPECT_TRUE(RecordsOf(*filled)->GetShapePrimaryOptions()->GetProperty(0x0186)->opid.fBid);
    EXPECT_EQ(stored(filled, 0x01BF) & 0x00100010, 0x00100010u);

    // The same picture again shares the entry.
    KelmoGraphicObjectBase* sharing = newShape();
    ASSERT_TRUE(sharing);
    sharing->GetOrCreateFillStyle()->SetImage(picture.get());
    EXPECT_EQ(group->blipStore->rgfb.size(), entries + 1);
    // The count goes to 2 while the store keeps its size: sharing is counted, not copied.
    EXPECT_EQ(entry->cRef, 2u);
    EXPECT_EQ(stored(sharing, 0x0186), entries + 1);

    // A GIF has no blip kind; a picture kind with no picture has nothing
    // to show: both keep the solid fill, and the store is as it was.
    KelmoGraphicObjectBase* gif = newShape();
    ASSERT_TRUE(gif);
    Ref<ImageAttributes1> gifPicture = ImageAttributes1::Create();
    const std::vector<uint8_t> gifBytes = { 'G', 'I', 'F', '8', '9', 'a', 0, 0 };
    gifPicture->SetData(Data::Create(std::span<const uint8_t>(gifBytes)).get());
    gifPicture->m_type = ImageAttributes1::kImageGIF;
    // A fill differs from a picture shape here: the shape takes an entry without bytes for a GIF,
    // while a fill takes no entry and leaves the records' fill as it was.
    gif->GetOrCreateFillStyle()->SetImage(gifPicture.get());
    KelmoGraphicObjectBase* kindOnly = newShape();
    ASSERT_TRUE(kindOnly);
    kindOnly->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPicture);
    // Two different refusals with the same outcome. Neither may leave a half-made fill, such as
    // the picture kind without a picture number.
    for (KelmoGraphicObjectBase* shape : { gif, kindOnly }) {
        EXPECT_EQ(stored(shape, 0x0180), OfficeBinaryHelper::kFillSolid);
        EXPECT_EQ(stored(shape, 0x0186), 0xDEADBEEFu);
    }
    EXPECT_EQ(group->blipStore->rgfb.size(), entries + 1);
    EXPECT_EQ(group->blipStore->rh.recInstance, entries + 1);

    // The kind set again with the picture held keeps its one entry; a
    // shape whose picture goes has no fill and gives its reference back.
    sharing->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPicture);
    // The reference held before the call is the one held after it; setting the kind again must not
    // count the shape twice.
    EXPECT_EQ(entry->cRef, 2u);
    KelmoGraphicObjectBase* emptied = newShape();
    ASSERT_TRUE(emptied);
    emptied->GetOrCreateFillStyle()->SetImage(picture.get());
    EXPECT_EQ(entry->cRef, 3u);
    emptied->GetOrCreateFillStyle()->SetImage(nullptr);
    EXPECT_EQ(entry->cRef, 2u);
    // No picture means no fill, not a return to the green the shape had: kind and picture number
    // are both gone, and the filled flag is stored as off.
    EXPECT_EQ(stored(emptied, 0x0180), 0xDEADBEEFu);
    EXPECT_EQ(stored(emptied, 0x0186), 0xDEADBEEFu);
    EXPECT_EQ(stored(emptied, 0x01BF) & 0x00100010, 0x00100000u);

    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    // The objects stand in the order they were made: filled, sharing, the GIF's, the kind without
    // a picture, and the emptied one. The first two must show the picture.
    for (uint32_t at : { first, first + 1 }) {
        SCOPED_TRACE(at);
        KelmoGraphicObjectBase* read = ObjectAt(*back, 0, at);
        ASSERT_TRUE(read && read->GetFillStyle());
        EXPECT_EQ(read->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillPicture);
        ImageAttributes1* shown = read->GetFillStyle()->GetImage();
        ASSERT_TRUE(shown && shown->GetData());
        EXPECT_TRUE(std::ranges::equal(shown->GetData()->Span(), png->Span()));
    }
    // Both shapes show one picture, read once.
    EXPECT_EQ(ObjectAt(*back, 0, first)->GetFillStyle()->GetImage(),
        ObjectAt(*back, 0, first + 1)->GetFillStyle()->GetImage());
    // The shape whose GIF was refused in the records reads back with the solid fill it had before.
    KelmoGraphicObjectBase* solid = ObjectAt(*back, 0, first + 2);
    ASSERT_TRUE(solid && solid->GetFillStyle());
    EXPECT_EQ(solid->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillSolid);
}

// A picture fill given a picture the deck read shares that picture's
// entry, and the picture frame showing it keeps its own reference.
TEST(PPTEdit, PictureFillOfAPictureTheDeckHoldsSharesItsEntry)
{
    // The picture comes from the deck itself, so the model object is already tied to a store
    // entry. Giving it to a fill has to find that entry and not store the bytes a second time.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus("poi/slideshow/ppt_with_png.ppt");
    ASSERT_TRUE(deck);
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
    ASSERT_TRUE(group && group->blipStore);
    KelmoImage* frame = nullptr;
    uint32_t slideIndex = 0;
    // Both loops end once a frame is found, so slideIndex is that of the slide it stands on, and
    // the new shape is made beside it.
    for (uint32_t s = 0; !frame && s < deck->GetSlideCount(); ++s) {
        KelmoObjectGroup* objects = deck->GetSlides()[s]->GetObjects();
        for (uint32_t i = 0; !frame && i < objects->GetSubObjectCount(); ++i) {
            frame = DynamicCast<KelmoImage>(objects->GetObjectAtIndex(i));
            slideIndex = s;
        }
    }
    ASSERT_TRUE(frame);
    ImageAttributes1* picture = frame->GetImageAttributes();
    // The place in the picture list is also the place in the store, which is how the entry is
    // found on the next lines. Negative means that the picture is not one the deck holds.
    const int32_t index = info->IndexOfPicture(picture);
    ASSERT_GE(index, 0);
    OfficeArtFBSE* entry = group->blipStore->rgfb[static_cast<size_t>(index)]->GetFBSE();
    const uint32_t references = entry->cRef;
    const size_t entries = group->blipStore->rgfb.size();
    const std::vector<uint8_t> pictures = StreamBytes(PicturesStream(*deck));
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(deck->GetSlides()[slideIndex]->NewRectangle(1, 1, 2, 2));
    ASSERT_TRUE(shape && RecordsOf(*shape));
    shape->GetOrCreateFillStyle()->SetImage(picture);
    EXPECT_EQ(group->blipStore->rgfb.size(), entries);
    EXPECT_EQ(entry->cRef, references + 1);
    // The stream is unchanged to the byte: sharing an entry writes no picture.
    EXPECT_EQ(StreamBytes(PicturesStream(*deck)), pictures);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shape), 0x0186, 0), uint32_t(index) + 1);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shape), 0x0180, 0), 3u);
    // The frame's own picture is its record's: its fill's picture kind
    // takes no fill picture beside it.
    frame->GetOrCreateFillStyle()->SetImage_(picture);
    frame->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPicture);
    EXPECT_EQ(entry->cRef, references + 1);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*frame), 0x0186, 0xDEADBEEF), 0xDEADBEEFu);
}

// A pattern fill stores its preset's tile: a one-bit 8 x 8 DIB in the blip
// store, named by fillBlip, with the pattern kind, the foreground as the
// fill colour and the background as the back colour. Every preset reads
// back as itself with its colours; shapes of one preset share one entry; a
// picture pattern stores its own picture and reads back as that picture.
TEST(PPTEdit, PatternFillsStoreTheirPresetsTile)
{
    // The records have no number for a preset pattern; they hold a small tile picture. Writing
    // turns the preset into its tile, and reading has to recognise the tile and give the preset
    // back.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
    ASSERT_TRUE(group);
    const size_t entries = group->blipStore ? group->blipStore->rgfb.size() : 0;
    Slide& slide = *deck->GetSlides()[0];
    const uint32_t first = slide.GetObjects()->GetSubObjectCount();
    // Makes one patterned rectangle: a preset by number, or type −1 with a picture of its own. The
    // colours are the same for each, so differences after the reread come from the tile.
    auto patterned = [&](int type, ImageAttributes1* picture) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 2, 2));
        EXPECT_TRUE(shape && RecordsOf(*shape));
        KelmoPattern* pattern = shape->GetOrCreateFillStyle()->GetOrCreatePattern();
        pattern->SetPatternType(type);
        pattern->SetImage_(picture);
        pattern->SetForegroundColor_(0xFFFF00FF);
        pattern->SetBackgroundColor_(0x000080FF);
        shape->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPattern);
        return shape;
    };
    // In order of their numbers, which makes preset n both the object first + n and the store
    // entry entries + n. The checks below depend on this.
    for (int type = 0; type < KelmoPattern::kPatternCount; ++type)
        patterned(type, nullptr);
    KelmoGraphicObjectBase* again = patterned(10, nullptr);
    int32_t pngType = 0;
    Ref<Data> png = PictureOf("poi/slideshow/ppt_with_png.ppt", &pngType);
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->SetData(png.get());
    picture->m_type = ImageAttributes1::kImagePNG;
    patterned(-1, picture.get());

    ASSERT_TRUE(group->blipStore);
    // One entry for each preset and one for the picture. The repeated preset adds none, and two
    // presets with equal tiles would make the number too small.
    ASSERT_EQ(group->blipStore->rgfb.size(), entries + KelmoPattern::kPatternCount + 1);
    OfficeArtFBSE* dkUpDiag = group->blipStore->rgfb[entries + 10]->GetFBSE();
    ASSERT_TRUE(dkUpDiag);
    EXPECT_EQ(dkUpDiag->btWin32, OfficeArtFBSE::kDIB);
    EXPECT_EQ(dkUpDiag->cRef, 2u);
    auto stored = [](KelmoGraphicObjectBase* shape, uint16_t id) {
        return OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shape), id, 0xDEADBEEF);
    };
    EXPECT_EQ(stored(again, 0x0180), 1u);
    // Preset 10 is the entry at index entries + 10, and numbers count from 1, hence 11.
    EXPECT_EQ(stored(again, 0x0186), entries + 11);
    // The stored order puts red in the low byte: RGBA 0xFFFF00FF becomes 0x0000FFFF and 0x000080FF
    // becomes 0x00800000.
    EXPECT_EQ(stored(again, 0x0181) & 0x00FFFFFF, 0x0000FFFFu);
    EXPECT_EQ(stored(again, 0x0183) & 0x00FFFFFF, 0x00800000u);
    EXPECT_EQ(stored(again, 0x01BF) & 0x00100010, 0x00100010u);
    // The tile as stored: a one-bit DIB of a black and a white colour.
    const std::vector<uint8_t> tile = PPTPatternTiles::TileOfPatternType(10);
    // 40 bytes of header, 8 for two palette colours, and 8 rows of 4 bytes: one byte holds a row's
    // pixels, but bitmap rows are padded to four.
    ASSERT_EQ(tile.size(), 80u);
    EXPECT_EQ(PPTPatternTiles::PatternTypeOfTile(tile), 10);

    RefPtr<PresentationDocument> back = Reopen(*deck);
    ASSERT_TRUE(back);
    // Runs two past the last preset: the index kPatternCount is the second shape of preset 10, and
    // the one after it the picture pattern.
    for (int type = 0; type <= KelmoPattern::kPatternCount + 1; ++type) {
        SCOPED_TRACE(type);
        KelmoGraphicObjectBase* read = ObjectAt(*back, 0, first + static_cast<uint32_t>(type));
        ASSERT_TRUE(read && read->GetFillStyle());
        EXPECT_EQ(read->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillPattern);
        const KelmoPattern* pattern = read->GetFillStyle()->GetPattern();
        ASSERT_TRUE(pattern);
        EXPECT_EQ(pattern->GetForegroundColor_() | 0xFF, 0xFFFF00FFu);
        EXPECT_EQ(pattern->GetBackgroundColor_() | 0xFF, 0x000080FFu);
        if (type < KelmoPattern::kPatternCount) {
            EXPECT_EQ(pattern->GetPatternType(), type);
            // A recognised tile comes back as the preset alone. Keeping the tile's picture as well
            // would give the pattern two sources.
            EXPECT_FALSE(pattern->GetImage());
        } else if (type == KelmoPattern::kPatternCount) {
            EXPECT_EQ(pattern->GetPatternType(), 10);
        } else {
            // A picture that is no preset's tile must not be forced onto one: the type stays −1
            // and the picture itself is kept.
            EXPECT_EQ(pattern->GetPatternType(), -1);
            ASSERT_TRUE(pattern->GetImage() && pattern->GetImage()->GetData());
            EXPECT_TRUE(std::ranges::equal(pattern->GetImage()->GetData()->Span(), png->Span()));
        }
    }
}

// Tiles of other programs: a palette the other way round, rows top down
// and a longer header are the same preset; a tile that is no two-colour
// 8 x 8 bitmap, or is cut short, is no preset.
TEST(PPTEdit, PatternTilesOfOtherProgramsReadByTheirBits)
{
    // Starts from one valid tile and changes a part at a time, so each case shows what a single
    // difference does. No deck is needed, as the function works on plain bytes.
    const std::vector<uint8_t> plaid = PPTPatternTiles::TileOfPatternType(39);
    ASSERT_EQ(plaid.size(), 80u);
    // Applies the change to a copy, so the cases cannot affect each other.
    auto changed = [&](auto&& change) {
        std::vector<uint8_t> bytes = plaid;
        change(bytes);
        return bytes;
    };
    // Writes a little-endian word. The places used are those of a bitmap header: 0 its size, 4 the
    // width, 8 the height, 14 the bits per pixel and 16 the compression, with the palette at 40
    // and the rows from 48.
    auto put32 = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int type;
    } const cases[] = {
        { "as written", plaid, 39 },
        { "palette swapped, bits inverted", changed([&](std::vector<uint8_t>& b) {
             // Exchanging the two colours and inverting the bits cancel out: each pixel keeps its
             // colour, so the tile must still be recognised.
             put32(b, 40, 0x00FFFFFF);
             put32(b, 44, 0);
             for (size_t row = 0; row < 8; ++row)
                 b[48 + 4 * row] = static_cast<uint8_t>(~b[48 + 4 * row]);
         }),
            39 },
        { "rows top down", changed([&](std::vector<uint8_t>& b) {
             // A negative height means that the first row stored is the top one. With the rows
             // reversed as well the picture is the same, so the reader has to honour the sign.
             put32(b, 8, static_cast<uint32_t>(-8));
             for (size_t row = 0; row < 4; ++row)
                 std::swap(b[48 + 4 * row], b[48 + 4 * (7 - row)]);
         }),
            39 },
        { "a coloured foreground", changed([&](std::vector<uint8_t>& b) { put32(b, 44, 0x000000FF); }), 39 },
        { "longer header", changed([&](std::vector<uint8_t>& b) {
             // The palette starts where the header says it ends. With 4 bytes added to the header,
             // the palette moves to 44 and the rows to 52; a reader with fixed places would miss
             // them. The case with a huge header size checks the other side: 0xFFFFFFF0 plus a
             // palette wraps round in 32 bits.
             put32(b, 0, 44);
             b.insert(b.begin() + 40, { 0, 0, 0, 0 });
         }),
            39 },
        { "two whites", changed([&](std::vector<uint8_t>& b) { put32(b, 40, 0x00FFFFFF); }), -1 },
        { "16 wide", changed([&](std::vector<uint8_t>& b) { put32(b, 4, 16); }), -1 },
        { "four bits", changed([&](std::vector<uint8_t>& b) { b[14] = 4; }), -1 },
        { "compressed", changed([&](std::vector<uint8_t>& b) { put32(b, 16, 1); }), -1 },
        { "header past the end", changed([&](std::vector<uint8_t>& b) { put32(b, 0, 0xFFFFFFF0); }), -1 },
        { "a row short", changed([](std::vector<uint8_t>& b) { b.resize(76); }), -1 },
        { "no header", { 'B', 'M', 0, 0 }, -1 },
        { "other bits", changed([](std::vector<uint8_t>& b) { b[48] ^= 1; }), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // −1 is the answer for bytes that are no preset, whether they are malformed or a proper
        // tile with other pixels. With two equal colours nothing tells foreground from background,
        // so that is no preset either.
        EXPECT_EQ(PPTPatternTiles::PatternTypeOfTile(c.bytes), c.type);
    }
    // One below the first type and one past the last: both give an empty tile and not an access
    // outside the table.
    EXPECT_TRUE(PPTPatternTiles::TileOfPatternType(-1).empty());
    EXPECT_TRUE(PPTPatternTiles::TileOfPatternType(KelmoPattern::kPatternCount).empty());
}

// A fill picture's entry counts the shapes showing it: a shape turned to
// another kind, or deleted, gives its reference back (a pattern's tile
// too), and one turned back to the picture takes it again.
TEST(PPTEdit, FillPicturesGiveTheirReferenceBack)
{
    // The count has to follow every way in which a shape can stop showing the picture: another
    // kind of fill, a pattern, a gradient, deletion. A count left too high keeps a picture nobody
    // shows; one too low gives up a picture still in use.
    KELMO_SKIP_WITHOUT_CORPUS();
    int32_t type = 0;
    Ref<Data> png = PictureOf("poi/slideshow/ppt_with_png.ppt", &type);
    RefPtr<PresentationDocument> deck = OpenCorpus(kDeck);
    ASSERT_TRUE(deck);
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
    ASSERT_TRUE(group);
    Slide& slide = *deck->GetSlides()[0];
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->SetData(png.get());
    picture->m_type = ImageAttributes1::kImagePNG;
    std::vector<KelmoGraphicObjectBase*> shapes;
    // Three shapes share the one entry, so the count starts at 3 and each step below can be
    // followed by its number.
    for (int i = 0; i < 3; ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 2, 2));
        ASSERT_TRUE(shape && RecordsOf(*shape));
        shape->GetOrCreateFillStyle()->SetImage(picture.get());
        shapes.push_back(shape);
    }
    ASSERT_TRUE(group->blipStore);
    OfficeArtFBSE* entry = group->blipStore->rgfb.back()->GetFBSE();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->cRef, 3u);
    shapes[0]->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillSolid);
    // The release goes with the picture number being taken off the shape, so a second change of
    // kind has nothing left to give back.
    EXPECT_EQ(entry->cRef, 2u);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shapes[0]), 0x0186, 0xDEADBEEF), 0xDEADBEEFu);
    EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shapes[0]), 0x0180, 0xDEADBEEF), 0u);
    // The model kept the picture: the kind set again shows it again.
    shapes[0]->GetOrCreateFillStyle()->SetImage_(picture.get());
    shapes[0]->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPicture);
    // Taken again, not stored again: the count returns to 3 on the same entry.
    EXPECT_EQ(entry->cRef, 3u);
    // A picture pattern of that picture keeps the one reference, and the
    // picture given back to the fill is the picture kind again.
    auto kind = [&]() { return OfficeBinaryHelper::GetShapePropertyValue(RecordsOf(*shapes[0]), 0x0180, 0xDEADBEEF); };
    KelmoPattern* own = shapes[0]->GetOrCreateFillStyle()->GetOrCreatePattern();
    own->SetImage_(picture.get());
    // The picture now serves as the pattern's tile under the same picture number. The kind changes
    // from 3 to 1, and what is released and what is taken must balance.
    shapes[0]->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPattern);
    EXPECT_EQ(kind(), 1u);
    EXPECT_EQ(entry->cRef, 3u);
    shapes[0]->GetOrCreateFillStyle()->SetImage(picture.get());
    EXPECT_EQ(kind(), 3u);
    EXPECT_EQ(entry->cRef, 3u);
    // A gradient has no picture, so this shape's reference goes, as it did for the solid fill.
    shapes[1]->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillGradient);
    EXPECT_EQ(entry->cRef, 2u);
    slide.DeleteObject(shapes[2]);
    // shapes[0] is the one shape left that shows the picture.
    EXPECT_EQ(entry->cRef, 1u);

    // A pattern's tile the same way.
    KelmoPattern* pattern = shapes[1]->GetOrCreateFillStyle()->GetOrCreatePattern();
    pattern->SetPatternType(5);
    shapes[1]->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPattern);
    OfficeArtFBSE* tile = group->blipStore->rgfb.back()->GetFBSE();
    // The tile must have an entry of its own; taking the picture's would mix the two counts.
    ASSERT_TRUE(tile && tile != entry);
    EXPECT_EQ(tile->cRef, 1u);
    slide.DeleteObject(shapes[1]);
    // The entry is still read here at a count of 0: it stays in the store without a user. Taking
    // it out would shift the numbers by which other shapes name the later entries.
    EXPECT_EQ(tile->cRef, 0u);
    EXPECT_EQ(entry->cRef, 1u);
}

// A linear shade's direction from its stored angle and focus: where the
// fill colour lies seen from the back colour, in degrees clockwise from
// the right. A negative angle names the same line as the angle half a turn
// on, from the other end (LibreOffice's PPT of a 45 degree gradient stores
// -315 with the first colour as the fill colour, and draws it so).
TEST(PPTEdit, LinearShadeRunsByItsAngleAndFocus)
{
    // Angle and focus are stored under a different convention from the model's angle and order of
    // stops, and two errors can cancel out. The table therefore states one visible fact, on which
    // side the fill colour lies, and both results are brought to it.
    struct Case {
        const char* name;
        int32_t angle, focus;
        double towardsFill;
    } const cases[] = {
        { "vertical, back colour on top", 0, 0, 90 },
        { "vertical, focus at the end", 0, 100, 270 },
        { "a quarter turn", 90, 0, 0 },
        { "a quarter turn back", -90, 0, 0 },
        { "45 degrees written as -315", -315, 0, 225 },
        { "-45 as 135", -45, 0, 315 },
        { "-45 as 135, focus at the end", -45, 100, 135 },
        { "135", 135, 0, 315 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader is called on a property table made here, without a shape, a deck or the
        // corpus.
        Ref<OfficeArtFOPT> options = OfficeArtFOPT::Create();
        options->AddProperty(0x0180, false, false, 7);
        options->AddProperty(0x0181, false, false, 0x0000FF);
        options->AddProperty(0x0183, false, false, 0xFF0000);
        // Degrees in 16.16: −315 × 65536 = −20643840 fits in 32 bits and is stored as two's
        // complement.
        options->AddProperty(0x018B, false, false, static_cast<uint32_t>(c.angle * 65536));
        options->AddProperty(0x018C, false, false, static_cast<uint32_t>(c.focus));
        Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
        // Colours are resolved by a function the caller supplies, here a stub that knows two
        // references: the fill colour becomes opaque red and the other one blue. Red in the result
        // therefore marks the fill colour.
        PPTTraverserImpl::ReadShadeFill(
            *fill, *options, 7, [](uint32_t reference) { return reference == 0x0000FF ? 0xFF0000FFu : 0x0000FFFFu; });
        const KelmoGradient* gradient = fill->GetGradient();
        ASSERT_TRUE(gradient);
        ASSERT_EQ(gradient->GetGraduationColors()->Count(), 2u);
        auto* first = DynamicCast<KelmoGraduationColor>(gradient->GetGraduationColors()->ObjectAt(0));
        ASSERT_TRUE(first);
        // Red first means that the gradient starts at the fill colour.
        const bool fillFirst = (first->GetColor_() | 0xFF) == 0xFF0000FF;
        // The model's angle points from the first stop to the last. If the fill colour is first,
        // it lies the opposite way, hence the half turn. Stored angle 0 with focus 0 reads as 90
        // with blue first, so the fill colour lies at 90; with focus 100 red comes first and the
        // answer is 270.
        const double towards = gradient->GetAngle() + (fillFirst ? 180 : 0);
        EXPECT_NEAR(std::remainder(towards - c.towardsFill, 360), 0, 1e-6);
    }
}

// A real deck's shaded fill: the linear gradient LibreOffice reads from
// bug46441.ppt (5E9EFF to FFEBFA, top to bottom), with the two stops
// between them its shade colours hold.
TEST(PPTEdit, ARealDecksShadedFillReadsAsItsGradient)
{
    // Checks against a file of another program's making that angle, focus and shade colours are
    // understood together, where the tests above take them apart.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<PresentationDocument> deck = OpenCorpus("poi/slideshow/bug46441.ppt");
    ASSERT_TRUE(deck && deck->GetSlideCount());
    KelmoObjectGroup* objects = deck->GetSlides()[0]->GetObjects();
    const KelmoGradient* gradient = nullptr;
    // The first shape on the slide with a gradient fill is taken; if there is none, the assertion
    // after the loop stops the test.
    for (uint32_t i = 0; !gradient && i < objects->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
        if (shape && shape->GetFillStyle() && shape->GetFillStyle()->GetFillType() == KelmoFillStyle::kFillGradient)
            gradient = shape->GetFillStyle()->GetGradient();
    }
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->GetGradientStyle(), 0);
    EXPECT_NEAR(gradient->GetAngle(), 90, 1e-3);
    std::vector<std::pair<double, uint32_t>> stops;
    MutableArray* colors = gradient->GetGraduationColors();
    for (uint32_t j = 0; j < colors->Count(); ++j) {
        auto* stop = DynamicCast<KelmoGraduationColor>(colors->ObjectAt(j));
        ASSERT_TRUE(stop);
        // The places are 16.16 fractions, which cannot hold 0.4 exactly (it would be 26214.4 of
        // 65536), so they are rounded to three decimals before being compared.
        stops.emplace_back(std::round(stop->GetPercentage() * 1000) / 1000, stop->GetColor_() | 0xFF);
    }
    const std::vector<std::pair<double, uint32_t>> expected
        = { { 0, 0x5E9EFFFF }, { 0.4, 0x85C2FFFF }, { 0.7, 0xC4D6EBFF }, { 1, 0xFFEBFAFF } };
    EXPECT_EQ(stops, expected);
}

} // namespace
} // namespace pptedit
} // namespace kelmo::test

namespace kelmo::test {
namespace pptedit {
namespace {

// Each slide's paragraphs, in reading order, as one list per slide.
std::vector<std::vector<std::u16string>> SlideTexts(PresentationDocument& deck)
{
    // One list for each slide from the start, so a slide without text still has its empty place
    // and the indexes stay those of the deck.
    std::vector<std::vector<std::u16string>> texts(deck.GetSlideCount());
    for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(deck)) {
        // The page of a paragraph need not be a slide of this deck's list; a negative index marks
        // those, and they are left out.
        const int at = deck.FindSlideIndex(DynamicCast<Slide>(place.page));
        if (at >= 0)
            texts[static_cast<size_t>(at)].push_back(PresentationTextEdits::GetParagraphText(place));
    }
    return texts;
}

// The placeholder kinds of a slide's top-level shapes, in order.
std::vector<int32_t> PlaceholderKinds(Slide& slide)
{
    // Objects that are not graphic objects add no number, so the list can be shorter than the
    // slide's object count. It is compared between a source slide and its reread copy, which leave
    // out the same ones.
    std::vector<int32_t> kinds;
    KelmoObjectGroup* objects = slide.GetObjects();
    for (uint32_t i = 0; i < objects->GetSubObjectCount(); ++i) {
        if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i)))
            kinds.push_back(shape->GetShapeType_());
    }
    return kinds;
}

// A copied slide's text holders reach the records: saved and read again,
// the copy shows its source's paragraphs in their placeholders, the source
// is unchanged, and a text typed into the copy afterwards stays the copy's.
TEST(PPTEdit, CopiedSlidesKeepTheirPlaceholdersTexts)
{
    // A copy can go wrong in two ways: its text may not reach the records and vanish on the save,
    // or it may share the source's text holder. The first reread shows the former, the typing
    // afterwards the latter.
    KELMO_SKIP_WITHOUT_CORPUS();
    // The slide to copy and the index its copy must take. An index equal to the number of slides
    // appends.
    struct Case {
        const char* deck;
        uint32_t source;
        uint32_t at;
    } const cases[] = {
        { kDeck, 1, 2 }, // title and a bulleted body
        { kDeck, 0, 0 }, // the title slide copied in front of itself
        { kDeck, 1, 5 }, // appended after the last slide
        // Bulleted lists; its title placeholder holds a picture, which the
        // copy's records keep a placeholder.
        { "poi/slideshow/numbers2.ppt", 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + " " + std::to_string(c.source) + " to " + std::to_string(c.at));
        RefPtr<PresentationDocument> deck = OpenCorpus(c.deck);
        ASSERT_TRUE(deck);
        ASSERT_LE(c.at, deck->GetSlideCount());
        // Taken before the copy is made, as the reference for the source and the other slides as
        // well as for the copy.
        const std::vector<std::vector<std::u16string>> before = SlideTexts(*deck);
        ASSERT_FALSE(before[c.source].empty());
        Slide* source = deck->GetSlides()[c.source].get();
        const std::vector<int32_t> kinds = PlaceholderKinds(*source);
        // Without a container of its own the copy would exist in the model alone, and the save
        // could not contain it.
        RefPtr<Slide> copy = deck->CloneSlide(source, c.at);
        ASSERT_TRUE(copy && copy->m_pContainer);
        RefPtr<PresentationDocument> read = Reopen(*deck);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->GetSlideCount(), before.size() + 1);
        std::vector<std::vector<std::u16string>> expected = before;
        // The expected deck is the old one with the source's texts put in at the copy's index.
        // Comparing the whole deck shows that no other slide lost or gained a paragraph.
        expected.insert(expected.begin() + c.at, before[c.source]);
        EXPECT_EQ(SlideTexts(*read), expected);
        EXPECT_EQ(PlaceholderKinds(*read->GetSlides()[c.at]), kinds);
        // The copy's text is its own: typed into, the source keeps its own.
        uint32_t first = 0;
        // Counts the paragraphs in front of the copy's first one. That is its index in the deck's
        // list, which ReplaceParagraphText asks for.
        for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(*deck)) {
            if (place.page == copy.get())
                break;
            ++first;
        }
        std::string reason;
        // Inserted in front of the first paragraph, with nothing replaced, so the old text must
        // follow the new words.
        ASSERT_TRUE(PresentationTextEdits::ReplaceParagraphText(*deck, first, 0, 0, u"Copy: ", &reason)) << reason;
        RefPtr<PresentationDocument> typed = Reopen(*deck);
        ASSERT_TRUE(typed);
        std::vector<std::vector<std::u16string>> texts = SlideTexts(*typed);
        ASSERT_EQ(texts.size(), expected.size());
        ASSERT_FALSE(texts[c.at].empty());
        EXPECT_EQ(texts[c.at][0], u"Copy: " + before[c.source][0]);
        // A copy put at or before the source moves the source one further. With source 0 copied to
        // 0 the source is now 1; with source 1 copied to 2 it is still 1.
        const uint32_t sourceNow = c.at <= c.source ? c.source + 1 : c.source;
        EXPECT_EQ(texts[sourceNow], before[c.source]);
    }
}

} // namespace
} // namespace pptedit
} // namespace kelmo::test
