/*
 * Checks lines, callouts and polygons: their arrowheads, connector values, side counts, preset
 * paths and binary forms, and the Open XML names these values are read from and written to. In the
 * arrowhead tests a public setter is recorded by the presentation's RecordingPPTInfo, while its
 * twin with a trailing underscore changes the model only. Tests that ask a shape for its paths
 * first make a TestPresetEvaluator, whose static members tell which preset was evaluated last and
 * how often. Binary forms are compared with GetLength and then read into a new shape that starts
 * with other values, so what it holds afterwards came from the bytes.
 */
#include "DrawingTestSupport.h"

#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/Presentation/Slide.h"

#include <cmath>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A slide whose presentation records protocol calls.
struct LineSlideWithProtocol {
    // Members are initialised in this order, and the slide needs the presentation to exist.
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    // Runs after the slide is made, so the recorder hears only what happens from here on.
    LineSlideWithProtocol() { presentation->m_pPPTInfo = info.get(); }
};

} // namespace

TEST(KelmoComplexShapeWithLine, NewArrowheadsAndTheirSetters)
{
    Ref<KelmoComplexShapeWithLine> shape = KelmoComplexShapeWithLine::Create(nullptr, KSTR("line"));
    // Asked before the getters on purpose: GetStartArrowhead below answers an object even though
    // the shape reported none here.
    EXPECT_FALSE(shape->HasStartArrowhead_());
    EXPECT_EQ(shape->GetStartArrowheadStyle(), 0);
    EXPECT_EQ(shape->GetStartArrowLength(), 0.2);
    EXPECT_EQ(shape->GetStartArrowWidth(), 0.2);
    EXPECT_EQ(shape->GetEndArrowheadStyle(), 0);
    EXPECT_EQ(shape->GetEndArrowLength(), 0.2);
    EXPECT_EQ(shape->GetEndArrowWidth(), 0.2);
    EXPECT_TRUE(shape->GetStartArrowhead()->GetIsLineStart());
    EXPECT_FALSE(shape->GetEndArrowhead()->GetIsLineStart());

    // Not a connector: fixed answers, sets ignored.
    shape->SetConnectorType(3);
    // Both forms of the setter are tried, since neither may change the 12 that a shape without a
    // connector answers.
    shape->SetConnectorType_(3);
    shape->SetConnectionPoint(2);
    EXPECT_EQ(shape->GetConnectorType(), 12);
    EXPECT_EQ(shape->GetConnectionPoint(), 0);
    EXPECT_EQ(shape->GetLinePath(), nullptr);
    Ref<KelmoCallout> callout = KelmoCallout::Create(nullptr, KSTR("callout1"));
    callout->SetConnectorType(3);
    EXPECT_EQ(callout->GetConnectorType(), 12);
}

TEST(KelmoComplexShapeWithLine, SettersReachTheProtocolObjectInOrder)
{
    LineSlideWithProtocol s;
    Ref<KelmoLine> line = KelmoLine::Create(s.slide->GetObjects());
    s.slide->GetObjects()->AddObject(line);

    line->SetStartArrowheadStyle(2);
    line->SetStartArrowLength(0.75);
    line->SetStartArrowWidth(0.25);
    line->SetEndArrowheadStyle(6);
    line->SetEndArrowLength(0.5);
    line->SetEndArrowWidth(0.5);
    // The whole list is compared, so a call too many or out of order fails as well as a missing
    // one.
    EXPECT_EQ(s.info->Names(),
        (std::vector<std::string> { "SetLineStartArrow", "SetLineStartArrowLength", "SetLineStartArrowWidth",
            "SetLineEndArrow", "SetLineEndArrowLength", "SetLineEndArrowWidth" }));
    EXPECT_EQ(s.info->calls[0].value, "2");
    EXPECT_EQ(s.info->calls[3].value, "6");
    EXPECT_TRUE(s.slide->GetDirty());
    EXPECT_EQ(line->GetStartArrowLength(), 0.75);

    // The model-only forms tell nobody.
    s.info->calls.clear();
    // These two values exist in the model only and turn up again in the copy below, which shows
    // that copying reads the model and not the recorded calls.
    line->SetStartArrowheadStyle_(1);
    line->SetEndArrowWidth_(0.75);
    EXPECT_TRUE(s.info->calls.empty());

    // A copy goes through the public setters, start first.
    Ref<KelmoLine> copy = KelmoLine::Create(s.slide->GetObjects());
    s.slide->GetObjects()->AddObject(copy);
    // Drops whatever adding the copy to the slide may have recorded.
    s.info->calls.clear();
    line->Copy(*copy);
    std::vector<std::string> arrowCalls;
    for (const Call& call : s.info->calls) {
        // A search limited to position 0 is a prefix test. Copy may set other properties too, and
        // their calls are left out of the comparison.
        if (call.name.rfind("SetLine", 0) == 0)
            arrowCalls.push_back(call.name + " " + call.value);
    }
    // All six values are told, even those that equal a new arrowhead's. Start style 1 and end
    // width 0.75 replaced the 2 and 0.5 set earlier.
    EXPECT_EQ(arrowCalls,
        (std::vector<std::string> { "SetLineStartArrow 1", "SetLineStartArrowLength 0.75",
            "SetLineStartArrowWidth 0.25", "SetLineEndArrow 6", "SetLineEndArrowLength 0.5",
            "SetLineEndArrowWidth 0.75" }));
}

TEST(KelmoComplexShapeWithLine, SwitchEndsMovesArrowheadsAndTheirEnds)
{
    LineSlideWithProtocol s;
    // The line belongs to the slide's object list but is not added to it; its public setter is
    // recorded below all the same.
    Ref<KelmoLine> line = KelmoLine::Create(s.slide->GetObjects());
    line->SetStartArrowheadStyle_(6);
    line->SwitchEnds();
    EXPECT_FALSE(line->HasStartArrowhead_());
    ASSERT_TRUE(line->HasEndArrowhead_());
    EXPECT_EQ(line->GetEndArrowheadStyle(), 6);
    // The arrowhead now at the end reports to the end of the backing.
    EXPECT_FALSE(line->GetEndArrowhead()->GetIsLineStart());
    // The moved arrowhead must have changed its end flag along with its place, or this would be
    // recorded as SetLineStartArrow. The exact list also shows that the switch itself and the
    // model-only setter told nothing.
    line->SetEndArrowheadStyle(3);
    EXPECT_EQ(s.info->Names(), (std::vector<std::string> { "SetLineEndArrow" }));
    // The second switch brings the arrowhead back to the start with the style it was given at the
    // end.
    line->SwitchEnds();
    EXPECT_TRUE(line->GetStartArrowhead()->GetIsLineStart());
    EXPECT_EQ(line->GetStartArrowheadStyle(), 3);
}

TEST(KelmoComplexShapeWithLine, SetupFromShapeCopiesTheFlaggedValues)
{
    Ref<KelmoLine> source = KelmoLine::Create(nullptr);
    source->SetStartArrowheadStyle_(1);
    source->SetStartArrowWidth_(0.25);
    source->SetStartArrowLength_(0.5);
    source->SetEndArrowheadStyle_(2);
    source->SetEndArrowWidth_(0.75);
    source->SetEndArrowLength_(0.25);
    Ref<KelmoLine> target = KelmoLine::Create(nullptr);
    // Only the two flagged values move. Start width keeps its default of 0.2 and end style its 0,
    // although the source has other values for both.
    target->SetupFromShape(
        source.get(), KelmoComplexShapeWithLine::kSetupStartStyle | KelmoComplexShapeWithLine::kSetupEndLength);
    EXPECT_EQ(target->GetStartArrowheadStyle(), 1);
    EXPECT_EQ(target->GetStartArrowWidth(), 0.2);
    EXPECT_EQ(target->GetEndArrowheadStyle(), 0);
    EXPECT_EQ(target->GetEndArrowLength(), 0.25);
    // -1 has every bit set, so it selects all the values.
    target->SetupFromShape(source.get(), -1);
    EXPECT_EQ(target->GetStartArrowLength(), 0.5);
    EXPECT_EQ(target->GetEndArrowWidth(), 0.75);
}

TEST(KelmoLine, ConnectionPointIsAFractionOfTheLine)
{
    const struct {
        // Values are held to the range 0 to 1. NaN compares false with both bounds and would pass
        // through a plain clamp, so it needs a rule of its own: it is stored as 0.
        double in, stored;
    } cases[] = { { 0.5, 0.5 }, { 1.7, 1 }, { -0.2, 0 }, { std::nan(""), 0 }, { 1e308, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Ref<KelmoLine> line = KelmoLine::Create(nullptr);
        line->SetConnectionPoint_(c.in);
        EXPECT_EQ(line->GetConnectionPoint(), c.stored);
    }
}

TEST(KelmoLine, BinaryFormKeepsConnectorAndArrowheads)
{
    Ref<KelmoLine> line = KelmoLine::Create(nullptr, 9);
    // The line runs from x 3 back to x 1, which is why the flip is expected after reading.
    line->SetExtent_(3, 4, 1, 2);
    line->SetConnectionPoint_(0.375);
    line->SetStartArrowheadStyle_(4);
    line->SetEndArrowLength_(0.75);
    line->GetLineStyle()->SetHasLine_(true);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return line->Write(out, nullptr); });
    EXPECT_EQ(form.size(), line->GetLength());
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        // Made without a connector type, so the 9 checked below can only come from the form. The
        // checks run only once Read has succeeded; a refused form just answers false.
        Ref<KelmoLine> back = KelmoLine::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetConnectorType(), 9);
        EXPECT_EQ(back->GetConnectionPoint(), 0.375);
        EXPECT_EQ(back->GetStartArrowheadStyle(), 4);
        EXPECT_EQ(back->GetEndArrowLength(), 0.75);
        EXPECT_TRUE(back->GetFlipX());
        EXPECT_TRUE(back->GetLineStyle()->GetHasLine());
        // The preset's name stays "line" whatever the connector type is.
        EXPECT_EQ(back->GetPresetShapeType()->Str(), u"line");
        return true;
    });
}

TEST(KelmoCallout, LeaderLineIsTheLastPresetPath)
{
    TestPresetEvaluator presets;
    Ref<KelmoCallout> callout = KelmoCallout::Create(nullptr, KSTR("accentCallout2"));
    callout->SetExtent_(0, 0, 4, 2);
    // The second round shows that taking the leader line out does not add up: the body still has 2
    // paths, not 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Asked before GetPaths, so finding the leader line must bring about the evaluation by
        // itself.
        KelmoPath* leader = callout->GetLinePath();
        ASSERT_TRUE(leader);
        EXPECT_EQ(leader->GetPathPointCount(), 2u);
        EXPECT_EQ(leader->GetFillType(), KelmoPath::kFillNone);
        MutableArray* body = callout->GetPaths();
        ASSERT_EQ(body->Count(), 2u);
        EXPECT_EQ(body->At<KelmoPath>(0)->GetPathPoint(0)->x1, 4) << "evaluated for the shape's size";
        EXPECT_EQ(body->At<KelmoPath>(0)->GetPathPoint(0)->y1, 2);
    }
    EXPECT_EQ(TestPresetEvaluator::lastName, u"accentCallout2");

    // Preset names match without regard to case.
    Ref<KelmoCallout> upper = KelmoCallout::Create(nullptr, KSTR("BORDERCALLOUT1"));
    EXPECT_TRUE(upper->GetLinePath());
    EXPECT_EQ(upper->GetPaths()->Count(), 2u);

    // Any other preset leaves the leader line as it was: none.
    Ref<KelmoCallout> other = KelmoCallout::Create(nullptr, KSTR("wedgeRectCallout"));
    // All 3 evaluated paths stay in the body here, where the callouts above keep 2 and hand out
    // the third.
    EXPECT_EQ(other->GetPaths()->Count(), 3u);
    EXPECT_EQ(other->GetLinePath(), nullptr);
}

TEST(KelmoComplexShape, PathsAreEvaluatedOnEveryRequest)
{
    TestPresetEvaluator presets;
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, KSTR("sun"));
    shape->SetExtent_(0, 0, 3, 1);
    // The counter is static and outlives a test, so only the difference from this value means
    // anything.
    int before = TestPresetEvaluator::evaluations;
    shape->GetPaths();
    shape->GetPaths();
    EXPECT_EQ(TestPresetEvaluator::evaluations, before + 2);
    // With a kept result the point would still be at x 3.
    shape->SetEnd_(5, 1);
    EXPECT_EQ(shape->GetPaths()->At<KelmoPath>(0)->GetPathPoint(0)->x1, 5);

    // Without an evaluator a preset has no paths.
    PresetShapePathsProvider::Evaluator previous = PresetShapePathsProvider::SetEvaluator(nullptr);
    // An EXPECT rather than an ASSERT: a failure must not leave the test before the evaluator is
    // put back, as the setting is shared by every shape.
    EXPECT_EQ(shape->GetPaths()->Count(), 0u);
    PresetShapePathsProvider::SetEvaluator(previous);
}

TEST(DorvelPolygon, SidesChooseThePreset)
{
    TestPresetEvaluator presets;
    // The last three cases have no preset of their own, 0 sides included, and fall back to the
    // octagon.
    struct Case {
        uint32_t sides;
        const char16_t* preset;
    } cases[] = {
        { 4, u"diamond" },
        { 5, u"pentagon" },
        { 6, u"hexagon" },
        { 8, u"octagon" },
        { 7, u"heptagon" },
        { 10, u"decagon" },
        { 12, u"dodecagon" },
        { 9, u"octagon" },
        { 3, u"octagon" },
        { 0, u"octagon" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        // The name given here is the same in each case, yet the side count decides what is
        // evaluated.
        Ref<DorvelPolygon> polygon = DorvelPolygon::Create(nullptr, c.sides, KSTR("pentagon"));
        polygon->SetEdgeSinkRatio_(0.3);
        // Needed before the next check: lastName is set by an evaluation, not by making the
        // polygon.
        polygon->GetPaths();
        EXPECT_EQ(TestPresetEvaluator::lastName, c.preset);
        // Evaluated for the unit box: the sink ratio plays no part.
        EXPECT_EQ(polygon->GetPaths()->At<KelmoPath>(0)->GetPathPoint(0)->x1, 1);
    }
    EXPECT_EQ(DorvelPolygon::Create(nullptr, nullptr)->GetSides(), 5u);
}

TEST(DorvelPolygon, SettersCopiesAndBinaryForm)
{
    LineSlideWithProtocol s;
    Ref<DorvelPolygon> polygon = DorvelPolygon::Create(s.slide->GetObjects(), 6, KSTR("hexagon"));
    polygon->SetSides(7);
    EXPECT_TRUE(s.slide->GetDirty());
    polygon->SetEdgeSinkRatio(0.125);
    polygon->SetAllowChangeOfSides_(true);
    polygon->SetExtent_(1, 1, 2, 3);

    // Starts from 4 sides, so the 7 below must have been copied.
    Ref<DorvelPolygon> copy = DorvelPolygon::Create(nullptr, 4, nullptr);
    polygon->Copy_(*copy);
    EXPECT_EQ(copy->GetSides(), 7u);
    EXPECT_EQ(copy->GetEdgeSinkRatio(), 0.125);
    EXPECT_FALSE(copy->GetAllowChangeOfSides()) << "not copied";
    RefPtr<KelmoObjectBase> clone = polygon->Clone();
    EXPECT_EQ(DynamicCast<DorvelPolygon>(clone.get())->GetSides(), 7u);

    Ref<DorvelPolygon> setup = DorvelPolygon::Create(nullptr, 4, nullptr);
    // Each flag copies its own value only: after this call the ratio is still 0, and the second
    // call brings it over.
    setup->SetupFromShape(polygon.get(), DorvelPolygon::kSetupSides);
    EXPECT_EQ(setup->GetSides(), 7u);
    EXPECT_EQ(setup->GetEdgeSinkRatio(), 0);
    setup->SetupFromShape(polygon.get(), DorvelPolygon::kSetupEdgeSinkRatio);
    EXPECT_EQ(setup->GetEdgeSinkRatio(), 0.125);

    Bytes form = Written([&](BaseBinaryOutputStream* out) { return polygon->Write(out, nullptr); });
    // A plain shape with the same preset and extent has the same common part, which leaves only
    // the polygon's own fields in the difference: 1 byte of flag, 2 of sides and 8 of ratio make
    // 11. A field added to the form changes this number and the offsets below.
    Ref<KelmoComplexShape> plain = KelmoComplexShape::Create(nullptr, KSTR("hexagon"));
    plain->SetExtent_(1, 1, 2, 3);
    EXPECT_EQ(polygon->GetLength(), plain->GetLength() + 11);
    ASSERT_EQ(form.size(), polygon->GetLength());
    // The last 11 bytes: allow flag, sides (u16), ratio.
    EXPECT_EQ(form[form.size() - 11], 1);
    // The low byte comes first, so 7 sides are written as 7, 0.
    EXPECT_EQ(form[form.size() - 10], 7);
    EXPECT_EQ(form[form.size() - 9], 0);
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<DorvelPolygon> back = DorvelPolygon::Create(nullptr, 5, nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetSides(), 7u);
        EXPECT_EQ(back->GetEdgeSinkRatio(), 0.125);
        EXPECT_TRUE(back->GetAllowChangeOfSides());
        // The stored name is still "hexagon" although there are 7 sides; the form keeps both as
        // they are.
        EXPECT_EQ(back->GetPresetShapeType()->Str(), u"hexagon");
        return true;
    });
}

TEST(OpenXMLCodecs, ConnectorPresetsAndArrowheads)
{
    struct Connector {
        const char16_t* name;
        int type;
    } connectors[] = {
        { u"line", 0 },
        { u"straightConnector1", 3 },
        { u"curvedConnector2", 4 },
        { u"curvedConnector5", 7 },
        { u"bentConnector2", 8 },
        { u"bentConnector5", 11 },
        { u"bentConnector6", 0 },
        { u"BENTCONNECTOR3", 0 },
        { u"rect", 0 },
    };
    for (const Connector& c : connectors)
        EXPECT_EQ(OpenXMLReaderWriter::ConnectorTypeFromPrst(String::Create(c.name).get()), c.type)
            << String::Create(c.name)->UTF8();
    EXPECT_EQ(OpenXMLReaderWriter::ConnectorTypeFromPrst(nullptr), 0);
    // Indexed by connector type, 0 to 12. The names are not unique: 1 shares its name with 5, 2
    // with 9, and 12 with 0, so a type does not always survive a write and a read.
    const char16_t* written[] = { u"line", u"curvedConnector3", u"bentConnector3", u"straightConnector1",
        u"curvedConnector2", u"curvedConnector3", u"curvedConnector4", u"curvedConnector5", u"bentConnector2",
        u"bentConnector3", u"bentConnector4", u"bentConnector5", u"line" };
    for (int type = 0; type <= 12; ++type)
        EXPECT_EQ(OpenXMLReaderWriter::PrstFromConnectorType(type)->Str(), written[type]) << type;
    // The first type past the table gives null, not a default name.
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromConnectorType(13), nullptr);

    EXPECT_EQ(OpenXMLHelper::ArrowheadDimensionFromString(KSTR("sm")), 0.25);
    EXPECT_EQ(OpenXMLHelper::ArrowheadDimensionFromString(KSTR("lg")), 0.75);
    EXPECT_EQ(OpenXMLHelper::ArrowheadDimensionFromString(KSTR("med")), 0.5);
    EXPECT_EQ(OpenXMLHelper::ArrowheadDimensionFromString(nullptr), 0.5);
    // Sizes between the three named ones go to a range: 0.2 is small, 0.3 medium and 0.6 large. A
    // 0.2 written as "sm" therefore reads back as 0.25.
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadDimension(0.2)->Str(), u"sm");
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadDimension(0.3)->Str(), u"med");
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadDimension(0.6)->Str(), u"lg");
    // A new arrowhead's 0.2 is written small.
    EXPECT_EQ(
        OpenXMLHelper::StringFromArrowheadDimension(KelmoLine::Create(nullptr)->GetStartArrowLength())->Str(), u"sm");
    // A name that is not known gives 5, while a null one gives 0 like "none".
    struct Style {
        const char16_t* name;
        int style;
    } styles[] = {
        { u"triangle", 6 },
        { u"stealth", 2 },
        { u"diamond", 3 },
        { u"oval", 4 },
        { u"arrow", 1 },
        { u"none", 0 },
        { u"hook", 5 },
    };
    for (const Style& s : styles)
        EXPECT_EQ(OpenXMLHelper::ArrowheadStyleFromString(String::Create(s.name).get()), s.style);
    EXPECT_EQ(OpenXMLHelper::ArrowheadStyleFromString(nullptr), 0);
    // 5 is written as "none", and 0 gives no name at all, so an unknown style ends up as 0 after
    // one write and read.
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadStyle(5)->Str(), u"none");
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadStyle(6)->Str(), u"triangle");
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadStyle(0), nullptr);
}
