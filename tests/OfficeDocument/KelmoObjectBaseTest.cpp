/*
 * Checks the behaviour that drawing objects share through their common base: geometry, rotation
 * and flips, type numbers, binary form, hosts, cloning and traversal, with a last test for undo
 * descriptions. Most tests build shapes in memory, often inside groups, because a member's
 * displayed size, turn and flips depend on the groups above it. Rotation, extent and flip setters
 * come in pairs: the plain form tells the host's protocol object and then changes the model, while
 * the form ending in an underscore changes the model alone. The host tests put recording protocol
 * objects into a document or presentation and read back what was reported. Tests share only the
 * constants and the small rectangle factory below.
 */
#include "DrawingTestSupport.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"

#include <cmath>
#include <limits>

using namespace kelmo;
using namespace kelmo::test;

namespace {

constexpr double kTwoPi = AngleHelper::kTwoPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With no parent the shape stands alone, so its displayed values are its own and no host hears its
// setters. The table cell test passes a parent to check the climb to a host.
Ref<DorvelRectangle> Rect(Object* parent = nullptr)
{
    return DorvelRectangle::Create(parent, KSTR("rect"));
}

} // namespace

// ---- Setters and the model geometry ----

TEST(KelmoObjectBase, RotationIsStoredNormalised)
{
    // Each input is paired with the angle the getter must return. A negative quarter turn comes
    // back as three quarters, about 4.712, and 7.0 loses one turn to become about 0.717.
    struct Case {
        double in, stored;
    } cases[] = {
        { -AngleHelper::kPi / 2, kTwoPi - AngleHelper::kPi / 2 },
        { 7.0, 7.0 - kTwoPi },
        { kTwoPi, 0 },
        { 0.25, 0.25 },
        // Far from the first turn, one remainder does it.
        { 1e300, std::fmod(1e300, kTwoPi) },
        // Without a direction: none.
        { kNaN, 0 },
        { kInf, 0 },
        { -kInf, 0 },
    };
    // A fresh shape for each case keeps a stored angle from an earlier case from hiding a setter
    // that ignored its input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        Ref<DorvelRectangle> shape = Rect();
        shape->SetRotation(c.in);
        EXPECT_DOUBLE_EQ(shape->GetRotation(), c.stored);
        EXPECT_GE(shape->GetRotation(), 0);
        // The range is half open: a full turn must be stored as 0, so equal directions have one
        // stored value.
        EXPECT_LT(shape->GetRotation(), kTwoPi);
    }
}

TEST(KelmoObjectBase, ExtentSetsFlipsForReversedCornersAndNeverClearsThem)
{
    // Both setter forms must treat reversed corners alike, so the same steps run once through the
    // public form and once through the model-only form.
    for (bool model : { false, true }) {
        SCOPED_TRACE(model ? "SetExtent_" : "SetExtent");
        Ref<DorvelRectangle> shape = Rect();
        auto set = [&](double x1, double y1, double x2, double y2) {
            if (model)
                shape->SetExtent_(x1, y1, x2, y2);
            else
                shape->SetExtent(x1, y1, x2, y2);
        };
        set(5, 5, 1, 1);
        // The corners came in as (5,5) and (1,1). The extent is stored sorted, left 1 and right 5,
        // and the reversal survives only in the two flip flags.
        double l, t, r, b;
        shape->GetExtent(&l, &t, &r, &b);
        EXPECT_EQ(l, 1);
        EXPECT_EQ(t, 1);
        EXPECT_EQ(r, 5);
        EXPECT_EQ(b, 5);
        EXPECT_TRUE(shape->GetFlipX());
        EXPECT_TRUE(shape->GetFlipY());
        set(1, 1, 5, 5);
        // Corners given in normal order leave earlier flips standing, so code that wants an
        // unflipped shape after SetExtent has to clear the flags itself.
        EXPECT_TRUE(shape->GetFlipX());
        EXPECT_TRUE(shape->GetFlipY());
        EXPECT_EQ(shape->GetInternalWidth(), 4);
    }
}

TEST(KelmoObjectBase, SizeCachesFollowGeometryChanges)
{
    // The group gets no extent of its own at first, so its internal width comes from its members:
    // one rectangle from 0 to 2 gives 2.
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectBase* shape = group->NewRectangle(KSTR("rect"), 0, 0, 2, 1);
    EXPECT_EQ(group->GetInternalWidth(), 2);
    // Asking for the width filled the cache. The checks that follow depend on this, since a cache
    // that was never filled could not show that a change drops it.
    EXPECT_TRUE(group->IsInternalSizeCached_());
    EXPECT_EQ(shape->GetDisplayWidth_(), 2);
    // A member's change climbs to the group that cached its size.
    shape->SetEnd_(4, 1);
    EXPECT_FALSE(group->IsInternalSizeCached_());
    EXPECT_EQ(group->GetInternalWidth(), 4);
    EXPECT_EQ(shape->GetDisplayWidth_(), 4);
    // A group's change goes down to its members.
    group->SetEnd_(2, 1);
    // The group now shows a child space 4 wide in a frame 2 wide, a ratio of 0.5, so the member's
    // width of 4 displays as 2. The member's cached display size has to be dropped although the
    // member itself did not change.
    group->SetChEnd_(4, 1);
    EXPECT_EQ(shape->GetDisplayWidth_(), 2);
    // Crossing a quarter turn exchanges the ratios that scale the size.
    group->SetEnd_(2, 3);
    // The frame is now 3 high over a child space 1 high. Horizontal ratio 0.5 gives 4 × 0.5 = 2,
    // and vertical ratio 3 gives 1 × 3 = 3.
    EXPECT_EQ(shape->GetDisplayWidth_(), 2);
    EXPECT_EQ(shape->GetDisplayHeight_(), 3);
    shape->SetRotation_(AngleHelper::kPi / 2);
    // After a quarter turn the member's width lies along the group's vertical axis, so it takes
    // the vertical ratio: 4 × 3 = 12. Its height takes the horizontal one: 1 × 0.5 = 0.5. A
    // rotation change must therefore drop the cached display size too.
    EXPECT_EQ(shape->GetDisplayWidth_(), 12);
    EXPECT_DOUBLE_EQ(shape->GetDisplayHeight_(), 0.5);
}

// ---- Display rotation and flips ----

TEST(KelmoObjectBase, DisplayRotationComposesThroughGroups)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectBase* shape = group->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    group->SetRotation(0.5);
    shape->SetRotation(0.25);
    EXPECT_DOUBLE_EQ(shape->GetDisplayRotation(), 0.75);

    group->SetFlipX(true);
    group->SetFlipY(true);
    EXPECT_DOUBLE_EQ(shape->GetDisplayRotation(), 0.75) << "both flips mirror the member's turn twice: the turns add";

    // One flip mirrors: the group's corrected rotation is 2π − 0.5.
    group->SetFlipY(false);
    // With a single flip the member's turn counts backwards, so it is subtracted. The result is 2π
    // − 0.75, about 5.533, already inside one turn.
    EXPECT_DOUBLE_EQ(shape->GetDisplayRotation(), AngleHelper::NormalizeRadians((kTwoPi - 0.5) - 0.25, true));
    // A shape read from XML keeps its rotation uncorrected.
    group->m_pXMLGroupOrShapeTag = String::Create(u"grpSp");
    EXPECT_DOUBLE_EQ(shape->GetDisplayRotation(), 0.5 - 0.25);

    // Setting the display rotation sets the own rotation that gives it.
    Ref<KelmoObjectGroup> plain = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectBase* member = plain->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    plain->SetRotation(1);
    // The group already turns by 1, so a displayed 1.5 needs an own rotation of 0.5. The setter
    // has to take the parents' share out before storing.
    member->SetDisplayRotation(1.5);
    EXPECT_DOUBLE_EQ(member->GetRotation(), 0.5);
    EXPECT_DOUBLE_EQ(member->GetDisplayRotation(), 1.5);
}

TEST(KelmoObjectBase, DisplayFlipsAreExclusiveOrAlongTheChain)
{
    // Two nested groups are needed to tell an exclusive or from a plain or: with one flipped group
    // both rules give the same answer.
    Ref<KelmoObjectGroup> outer = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectGroup* inner = outer->NewGroup();
    KelmoObjectBase* shape = inner->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    outer->SetFlipX(true);
    EXPECT_TRUE(shape->GetDisplayFlipX());
    EXPECT_FALSE(shape->GetDisplayFlipY());
    // Two flips along the same axis cancel, so the member shows unflipped again although its own
    // flag was never touched.
    inner->SetFlipX(true);
    EXPECT_FALSE(shape->GetDisplayFlipX());
    inner->SetFlipX(false);

    // Asking for what is already displayed changes nothing.
    shape->SetDisplayFlipX(true);
    EXPECT_FALSE(shape->GetFlipX());
    // Asked for false while the group shows it flipped: the own flag becomes
    // false, which it already was, so the display stays flipped.
    shape->SetDisplayFlipX(false);
    EXPECT_FALSE(shape->GetFlipX());
    EXPECT_TRUE(shape->GetDisplayFlipX());
    // No group flips vertically, so here the displayed and the own value agree, and setting the
    // own flag is enough to change the display.
    shape->SetDisplayFlipY(true);
    EXPECT_TRUE(shape->GetFlipY());
    EXPECT_TRUE(shape->GetDisplayFlipY());
}

TEST(KelmoObjectBase, FlipTransformMirrorsInsideTheDisplayExtent)
{
    Ref<DorvelRectangle> shape = Rect();
    shape->SetExtent_(10, 20, 14, 30);
    double x = 11, y = 21;
    // Without flips the point must come back unchanged. The same x and y then run through the
    // later calls, so each expected value builds on the one before.
    shape->FlipTransform(&x, &y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 21);
    shape->SetFlipX_(true);
    shape->FlipTransform(&x, &y);
    // Mirroring keeps the sum of the two edges: 10 + 14 − 11 = 13. The y value stays because only
    // the horizontal flag is set.
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 21);
    shape->SetFlipY_(true);
    // Either pointer may be null when the caller needs one coordinate only. The horizontal flip is
    // still on, so the null x has to be skipped, not written. For y the result is 20 + 30 − 21 =
    // 29.
    shape->FlipTransform(nullptr, &y);
    EXPECT_EQ(y, 29);
}

// ---- Object types ----

TEST(KelmoObjectBase, ObjectTypeTableRoundTrips)
{
    // Numbers 1 to 64 are the whole valid range. Each goes from number to name to object and back
    // to the number, so a change to one table without the others shows up under the traced type.
    for (int type = 1; type <= 64; ++type) {
        SCOPED_TRACE(type);
        // 15 has no name of its own, and the callouts' names are not given
        // back by number: use a name the table maps to them.
        RefPtr<String> name = OpenXMLReaderWriter::PrstFromShapeType(type);
        if (type == 15)
            name = String::Create(u"star5");
        if (type >= 53) {
            const char16_t* callouts[] = { u"borderCallout1", u"borderCallout2", u"borderCallout3",
                u"accentBorderCallout1", u"accentBorderCallout2", u"accentBorderCallout3", u"accentCallout1",
                u"accentCallout2", u"accentCallout3", u"callout1", u"callout2", u"callout3" };
            // The list order is tied to the numbers: 53 takes the first entry and 64 takes index
            // 11, the last. A new callout type needs its name in the matching place.
            name = String::Create(callouts[type - 53]);
        }
        RefPtr<KelmoObjectBase> object = KelmoObjectBase::CreateObjectFromType_(type, name.get(), nullptr);
        // An assertion, not an expectation, because the object is dereferenced straight after. It
        // ends the whole test, not just this type.
        ASSERT_TRUE(object);
        EXPECT_EQ(KelmoObjectBase::GetShapeTypeFromObject_(object.get()), type);
        EXPECT_EQ(object->GetQuvShapeType(), type);
        // A type that has no preset name is created with null and skips the reverse lookup, which
        // needs a name.
        if (name) {
            EXPECT_EQ(OpenXMLReaderWriter::ShapeTypeFromPrst(name.get()), type);
        }
    }
    // Both neighbours of the valid range and values far from it must yield null, so callers have
    // to check the result before using it.
    for (int type : { 0, 65, 1000, -1 })
        EXPECT_FALSE(KelmoObjectBase::CreateObjectFromType_(type, nullptr, nullptr)) << type;
}

TEST(KelmoObjectBase, ObjectTypeEdgeCases)
{
    // The preset refines the line type only when it belongs to the same family. Type 4 with
    // bentConnector5 gives connector 11, while type 4 with curvedConnector3 falls back to
    // connector 0, just as a missing preset does.
    struct Made {
        int type;
        const char16_t* preset;
        int connector;
    } lines[] = {
        { 4, u"bentConnector5", 11 },
        { 4, u"BENTCONNECTOR2", 8 },
        { 4, u"curvedConnector3", 0 },
        { 4, nullptr, 0 },
        { 5, u"curvedConnector4", 1 },
        { 3, u"straightConnector1", 0 },
    };
    for (const Made& m : lines) {
        SCOPED_TRACE(m.type);
        RefPtr<String> preset = m.preset ? RefPtr<String>(String::Create(m.preset)) : nullptr;
        RefPtr<KelmoObjectBase> line = KelmoObjectBase::CreateObjectFromType_(m.type, preset.get(), nullptr);
        ASSERT_TRUE(DynamicCast<KelmoLine>(line.get()));
        EXPECT_EQ(DynamicCast<KelmoLine>(line.get())->GetConnectorType(), m.connector);
    }
    // Lines by connector type.
    const int expected[13] = { 3, 5, 4, 3, 5, 5, 5, 5, 4, 4, 4, 4, 3 };
    for (int connector = 0; connector <= 12; ++connector)
        EXPECT_EQ(
            KelmoObjectBase::GetShapeTypeFromObject_(KelmoLine::Create(nullptr, connector).get()), expected[connector])
            << connector;

    Ref<DorvelPolygon> seven = DorvelPolygon::Create(nullptr, 7, nullptr);
    // The type number does not carry the side count: a polygon with 7 sides reports 14, and making
    // an object from 14 gives 8 sides. Code that rebuilds a polygon from its number must restore
    // the sides separately.
    EXPECT_EQ(seven->GetQuvShapeType(), 14);
    RefPtr<KelmoObjectBase> made = KelmoObjectBase::CreateObjectFromType_(14, nullptr, nullptr);
    EXPECT_EQ(DynamicCast<DorvelPolygon>(made.get())->GetSides(), 8u);

    EXPECT_EQ(DorvelParallelogram::Create(nullptr, KSTR("parallelogram"))->GetQuvShapeType(), 9);
    made = KelmoObjectBase::CreateObjectFromType_(9, KSTR("parallelogram"), nullptr);
    // Going from object to number and back need not keep the class. A cast to DorvelParallelogram
    // after creation by number gives null.
    EXPECT_FALSE(DynamicCast<DorvelParallelogram>(made.get())) << "9 makes a plain preset shape";
    EXPECT_TRUE(DynamicCast<KelmoComplexShape>(made.get()));

    // Preset names match without regard to case; no name is a rectangle.
    EXPECT_EQ(KelmoComplexShape::Create(nullptr, KSTR("RIGHTARROW"))->GetQuvShapeType(), 16);
    EXPECT_EQ(KelmoComplexShape::Create(nullptr, nullptr)->GetQuvShapeType(), 8);
    EXPECT_EQ(KelmoCallout::Create(nullptr, KSTR("callout2"))->GetQuvShapeType(), 63);
    // Tables, diagrams and free base objects have no number.
    EXPECT_EQ(KelmoTable::Create(nullptr)->GetQuvShapeType(), 0);
    EXPECT_EQ(KelmoDiagram::Create(nullptr)->GetQuvShapeType(), 0);
    EXPECT_EQ(KelmoObjectBase::GetShapeTypeFromObject_(nullptr), 0);
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromShapeType(53), nullptr);
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromShapeType(15), nullptr);
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromShapeType(65), nullptr);
    EXPECT_EQ(OpenXMLReaderWriter::ShapeTypeFromPrst(KSTR("roundRect")), 8);
    EXPECT_EQ(OpenXMLReaderWriter::ShapeTypeFromPrst(KSTR("rtTriangle")), 7);
}

// ---- Binary form ----

TEST(KelmoObjectBase, BaseFormIs11Or27Bytes)
{
    // The base form, through an object whose own form adds to it.
    Ref<KelmoDocumentObject> text = KelmoDocumentObject::Create(nullptr);
    text->SetRotation_(0.5);
    text->SetFlipY_(true);
    // The qualified call bypasses the override, so only the base part is written. An ordinary
    // virtual call would include what the derived class adds, and the byte counts below would not
    // hold.
    Bytes bytes = Written([&](BaseBinaryOutputStream* s) { return text->KelmoObjectBase::Write(s, nullptr); });
    // One leading flag byte, 8 bytes of rotation and one byte for each flip make 11. Everything
    // after this assertion indexes into the buffer, so a wrong size has to stop the test.
    ASSERT_EQ(bytes.size(), 11u);
    EXPECT_EQ(text->KelmoObjectBase::GetLength(), 11u);
    EXPECT_EQ(bytes[0], 0);
    double rotation;
    std::memcpy(&rotation, &bytes[1], 8);
    EXPECT_EQ(rotation, 0.5);
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(bytes[10], 1);

    text->SetPosition_(2.5, -1);
    bytes = Written([&](BaseBinaryOutputStream* s) { return text->KelmoObjectBase::Write(s, nullptr); });
    // Setting a position adds two doubles, 11 + 16 = 27, and turns the leading byte from 0 to 1. A
    // reader has to look at that byte before it knows how much follows, and GetLength must change
    // along with Write.
    ASSERT_EQ(bytes.size(), 27u);
    EXPECT_EQ(text->KelmoObjectBase::GetLength(), 27u);
    EXPECT_EQ(bytes[0], 1);

    ExpectOnlyWholeFormReads(bytes, [](BaseBinaryInputStream* in) {
        Ref<KelmoDocumentObject> back = KelmoDocumentObject::Create(nullptr);
        // The callback hands a refusal back as false and compares fields only after a successful
        // read, so input that is meant to be refused does not fail on half-filled values.
        if (!back->KelmoObjectBase::Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetPositionX_(), 2.5);
        EXPECT_EQ(back->GetPositionY_(), -1);
        EXPECT_EQ(back->GetRotation(), 0.5);
        EXPECT_FALSE(back->GetFlipX());
        EXPECT_TRUE(back->GetFlipY());
        return true;
    });
}

TEST(KelmoObjectBase, ReadRefusesARotationWithoutDirection)
{
    // The other bytes stay zero, so the form is the short one without a position and the rotation
    // is the only thing that can cause the refusal.
    for (double bad : { kNaN, kInf, -kInf }) {
        Bytes bytes(11, 0);
        std::memcpy(&bytes[1], &bad, 8);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), 11);
        EXPECT_FALSE(KelmoDocumentObject::Create(nullptr)->KelmoObjectBase::Read(in.get(), nullptr)) << bad;
    }
    // A finite rotation outside a turn is kept as read.
    Bytes bytes(11, 0);
    double big = 100;
    std::memcpy(&bytes[1], &big, 8);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), 11);
    Ref<KelmoDocumentObject> object = KelmoDocumentObject::Create(nullptr);
    ASSERT_TRUE(object->KelmoObjectBase::Read(in.get(), nullptr));
    // Read differs from SetRotation here: the setter would fold 100 to about 5.752, but reading
    // keeps the value so that it can be written back unchanged. Code that uses a rotation after
    // Read cannot assume it lies within one turn.
    EXPECT_EQ(object->GetRotation(), 100);
}

// ---- Parent chain and hosts ----

TEST(KelmoObjectBase, RootParentProtocolInfoAndDirtyMarking)
{
    // A group not attached to any host.
    Ref<KelmoObjectGroup> loose = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectBase* shape = loose->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    EXPECT_EQ(shape->GetRootParent(), nullptr);
    EXPECT_EQ(shape->GetProtocolInfo(), nullptr);
    // The setter returns the previous state of the flag. With no host there is nowhere to keep it,
    // so the call reports false and the flag still reads false afterwards.
    EXPECT_FALSE(shape->SetInternalCallsAllowed(true));
    EXPECT_FALSE(shape->InternalCallsAllowed());

    // On a slide: the presentation's PPTInfo, and the slide gets dirty.
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    presentation->m_pPPTInfo = info.get();
    Ref<Slide> slide = Slide::Create(presentation.get());
    KelmoObjectGroup* group = slide->GetObjects()->NewGroup();
    KelmoObjectBase* onSlide = group->NewEllipse(0, 0, 1, 1);
    EXPECT_EQ(onSlide->GetRootParent(), slide.get());
    EXPECT_EQ(onSlide->GetProtocolInfo(), info.get());
    EXPECT_FALSE(slide->GetDirty());
    onSlide->SetParentDirty();
    EXPECT_TRUE(slide->GetDirty());
    EXPECT_TRUE(presentation->IsDirty());
    // The flag lives on the presentation, not on the shape. The first call returns the old false,
    // and the second returns the true just set, which is how a caller can restore the earlier
    // state.
    EXPECT_FALSE(onSlide->SetInternalCallsAllowed(true));
    EXPECT_TRUE(presentation->InternalCallsAllowed());
    EXPECT_TRUE(onSlide->SetInternalCallsAllowed(false));

    // A master is not marked dirty through its objects; a layout is.
    Ref<MasterSlideBase> master = MasterSlideBase::Create(presentation.get());
    Ref<LayoutSlide> layout = LayoutSlide::Create(presentation.get());
    master->GetObjects()->NewEllipse(0, 0, 1, 1)->SetParentDirty();
    layout->GetObjects()->NewEllipse(0, 0, 1, 1)->SetParentDirty();
    EXPECT_FALSE(master->GetDirty());
    EXPECT_TRUE(layout->GetDirty());

    // In a word-processing document: through the floating item's anchor.
    Ref<Document1> document = Document1::Create();
    Ref<RecordingDocumentInfo> docInfo = RecordingDocumentInfo::Create();
    document->m_pDocumentInfo = docInfo.get();
    // Relies on a new document already holding a first block with a first child, to which the
    // anchor and later the inline item are added.
    BaseChildObject1* paragraph = document->GetDocumentContent()->GetObject(0)->GetObject(0);
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    paragraph->AddObject_(anchor.get(), BaseChildObject1::kAppend);
    Ref<FloatingItem> floating = FloatingItem::Create(anchor.get());
    Ref<KelmoObjectGroup> floatingGroup = KelmoObjectGroup::Create(nullptr, false);
    floating->SetGraphic_(floatingGroup.get());
    KelmoObjectBase* inFloating = floatingGroup->NewEllipse(0, 0, 1, 1);
    EXPECT_EQ(inFloating->GetRootParent(), floating.get());
    EXPECT_EQ(inFloating->GetProtocolInfo(), docInfo.get());
    Ref<InlineItem> inlineItem = InlineItem::Create();
    paragraph->AddObject_(inlineItem.get(), BaseChildObject1::kAppend);
    Ref<DorvelRectangle> inlineShape = Rect();
    inlineItem->SetGraphic_(inlineShape.get());
    EXPECT_EQ(inlineShape->GetProtocolInfo(), docInfo.get());
    EXPECT_FALSE(inlineShape->SetInternalCallsAllowed(true));
    // The flag was raised through the inline shape and is read through the shape in the floating
    // group: both reach the same document, so they share one state.
    EXPECT_TRUE(inFloating->InternalCallsAllowed());

    // In a table cell: the table's host answers.
    Ref<KelmoTable> table = KelmoTable::Create(slide->GetObjects());
    KelmoCell* cell = table->AddRow()->AddCell();
    // The parent here is a cell, so the climb passes through the table to the slide's object group
    // and ends at the slide.
    Ref<DorvelRectangle> inCell = Rect(cell);
    EXPECT_EQ(inCell->GetRootParent(), slide.get());
    EXPECT_EQ(inCell->GetProtocolInfo(), info.get());

    // A sheet wrapper is a host without a protocol object.
    Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create();
    Ref<DorvelRectangle> onSheet = Rect();
    wrapper->SetGraphic_(onSheet.get());
    EXPECT_EQ(onSheet->GetRootParent(), wrapper.get());
    // A null protocol object does not mean that the shape has no host. Callers that need to know
    // about both have to ask for both.
    EXPECT_EQ(onSheet->GetProtocolInfo(), nullptr);
}

TEST(KelmoObjectBase, PublicSettersTellTheProtocolObjectFirst)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    presentation->m_pPPTInfo = info.get();
    Ref<Slide> slide = Slide::Create(presentation.get());
    KelmoObjectBase* shape = slide->GetObjects()->NewRectangle(KSTR("rect"), 0, 0, 1, 1);

    shape->SetRotation(1);
    // Exactly one report is expected, so a setter that told the host twice would fail here. It is
    // an assertion because the next lines index into the list.
    ASSERT_EQ(info->calls.size(), 1u);
    EXPECT_EQ(info->calls[0].name, "SetShapeRotation");
    EXPECT_EQ(info->calls[0].object, shape);
    EXPECT_EQ(info->calls[0].rotationWhenTold, 0) << "the host hears before the model changes";
    // The setter raises the flag before it reports and puts back the earlier value once done. A
    // protocol object can therefore tell, while it is being called, that the change comes from
    // inside.
    EXPECT_TRUE(info->calls[0].internalCallsWhenTold);
    EXPECT_FALSE(presentation->InternalCallsAllowed()) << "restored afterwards";
    EXPECT_EQ(shape->GetRotation(), 1);
    EXPECT_TRUE(slide->GetDirty());

    info->calls.clear();
    // Both axes are reversed on purpose, so one call has to produce all four reports. The order
    // counts: position, extent, then the two flips.
    shape->SetExtent(4, 3, 2, 1);
    EXPECT_EQ(info->Names(),
        (std::vector<std::string> {
            "SetShapeAdjustedPosition", "SetShapeAdjustedExtent", "SetShapeFlipX", "SetShapeFlipY" }));
    // Reports carry the sorted values, not the corners as given: the smaller corner is 2,1 and the
    // size is 4 − 2 by 3 − 1, which is 2,2.
    EXPECT_EQ(info->calls[0].value, "2,1");
    EXPECT_EQ(info->calls[1].value, "2,2");

    // The model-only forms tell nobody.
    info->calls.clear();
    shape->SetRotation_(2);
    shape->SetExtent_(0, 0, 1, 1);
    shape->SetFlipX_(false);
    EXPECT_TRUE(info->calls.empty());
}

TEST(KelmoObjectBase, IsPlaceholderNeedsAtomMasterAndPosition)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<LayoutSlide> layout = LayoutSlide::Create(presentation.get());
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<PlaceholderAtom> placed = PlaceholderAtom::Create(2);
    Ref<PlaceholderAtom> unplaced = PlaceholderAtom::Create(-1);
    KelmoObjectBase* onLayout = layout->GetObjects()->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    KelmoObjectBase* onSlide = slide->GetObjects()->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    EXPECT_FALSE(onLayout->IsPlaceholder());
    // The same shape is judged three times with only its cookie changed, which shows that the
    // answer is worked out from the current atom and not remembered.
    onLayout->SetCookie_(placed.get());
    EXPECT_TRUE(onLayout->IsPlaceholder());
    onLayout->SetCookie_(unplaced.get());
    EXPECT_FALSE(onLayout->IsPlaceholder());
    // This is the very atom that made the layout's shape a placeholder. On an ordinary slide it is
    // not enough, so the kind of host decides as well.
    onSlide->SetCookie_(placed.get());
    EXPECT_FALSE(onSlide->IsPlaceholder());
}

TEST(KelmoObjectBase, CloneCopiesThroughPublicSettersAndKeepsTheParentGiven)
{
    // The values differ from what the checks below expect of fields that are not copied: z-order 7
    // must come back as 0 and the below-text flag as false.
    Ref<DorvelTriangle> shape = DorvelTriangle::Create(nullptr, KSTR("triangle"));
    shape->SetExtent_(1, 2, 3, 4);
    shape->SetRotation_(0.5);
    shape->SetFlipX_(true);
    shape->SetWatermarkType_(2);
    shape->SetZOrder_(7);
    shape->SetBelowText_(true);
    shape->SetApexRatio_(0.25);
    shape->GetLineStyle()->SetHasLine_(true);
    shape->GetOrCreateFillStyle()->SetColor_(0x112233FF);
    shape->GetOrCreateFillStyle()->SetFillType_(1);

    Ref<KelmoObjectGroup> parent = KelmoObjectGroup::Create(nullptr, false);
    // Clone and CloneInternal must give equal copies, so both run through the same checks against
    // the same source and parent.
    for (bool model : { false, true }) {
        SCOPED_TRACE(model);
        RefPtr<KelmoObjectBase> clone = model ? shape->CloneInternal(parent.get()) : shape->Clone(parent.get());
        auto* copy = DynamicCast<DorvelTriangle>(clone.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetParent(), parent.get());
        double l, t, r, b;
        copy->GetExtent(&l, &t, &r, &b);
        EXPECT_EQ(l, 1);
        EXPECT_EQ(b, 4);
        EXPECT_EQ(copy->GetRotation(), 0.5);
        EXPECT_TRUE(copy->GetFlipX());
        EXPECT_EQ(copy->GetWatermarkType(), 2);
        EXPECT_EQ(copy->GetZOrder_(), 0u) << "z-order is not copied";
        EXPECT_FALSE(copy->GetBelowText());
        EXPECT_EQ(copy->GetApexRatio(), 0.25);
        EXPECT_TRUE(copy->GetLineStyle()->GetHasLine());
        ASSERT_TRUE(copy->GetFillStyle());
        EXPECT_EQ(copy->GetFillStyle()->GetColor_(), 0x112233FFu);
        // The copy must own a fill style that points back to it. A style shared with the source
        // would still name the source as its parent, and changes would reach the wrong shape.
        EXPECT_EQ(copy->GetFillStyle()->GetParent(), copy);
    }

    // Cloned into a floating item, the copy becomes its graphic.
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> floating = FloatingItem::Create(anchor.get());
    // Passing the item as parent is enough to attach the copy, with no separate SetGraphic_ call.
    RefPtr<KelmoObjectBase> graphic = shape->Clone(floating.get());
    EXPECT_EQ(floating->GetGraphic(), graphic.get());
}

TEST(KelmoObjectBase, TraverseVisitsDepthFirst)
{
    class Recorder final : public DorvelDocumentTraverseHelper {
    public:
        std::vector<std::string> events;
        void NodeStart(KelmoObjectBase* o) override { events.push_back("start " + Text(o->GetQuvShapeType())); }
        void NodeEnd(KelmoObjectBase* o) override { events.push_back("end " + Text(o->GetQuvShapeType())); }
    } recorder;
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    group->NewEllipse(0, 0, 1, 1);
    group->NewGroup()->NewLine(0, 0, 0, 1, 1);
    group->Traverse(recorder);
    // Each start is matched by an end, and a group's end comes after those of all its members. The
    // last two ends close the inner group and then the outer one, so a helper can track nesting
    // with a simple stack.
    EXPECT_EQ(recorder.events,
        (std::vector<std::string> { "start 2", "start 6", "end 6", "start 2", "start 3", "end 3", "end 2", "end 2" }));
}

TEST(UndoAction, DescriptionIsACopyOrTheKindsDefault)
{
    // A minimal action that supplies only its default description, so the other values checked
    // below come from the base class.
    class Nudge final : public UndoAction {
    public:
        static Ref<Nudge> Create() { return adoptRef(new Nudge()); }

    protected:
        String* DoGetDescription() const override { return KSTR("Nudge"); }
    };
    Ref<Nudge> action = Nudge::Create();
    EXPECT_FALSE(action->m_bTetheredToPrev);
    EXPECT_FALSE(action->m_bTetheredToNext);
    EXPECT_EQ(action->m_pUndoManager, nullptr);
    // The base forms of undo and redo report false, so an action that does nothing here is not
    // mistaken for one that was applied.
    EXPECT_FALSE(action->ApplyUndo(nullptr));
    EXPECT_FALSE(action->ApplyRedo(nullptr));
    EXPECT_EQ(action->GetDescription()->Str(), u"Nudge");
    Ref<MutableString> text = MutableString::Create(u"Move shape");
    action->SetDescription(text.get());
    // Changing the caller's string after the call shows whether the action kept a reference: if it
    // had, the description would now read "Move shapes".
    text->Append(u"s");
    EXPECT_EQ(action->GetDescription()->Str(), u"Move shape") << "a copy is kept";
    // Null removes the custom text, and the getter goes back to what DoGetDescription returns.
    action->SetDescription(nullptr);
    EXPECT_EQ(action->GetDescription()->Str(), u"Nudge");
}
