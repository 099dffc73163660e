#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeDocument/Presets/KelmoAdjustmentHandler.h"
#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OfficeDocument/Presets/PresetShapeEvaluation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace kelmo;

namespace {

using Helper = PresetShapeDefinitionsHelper;
using Handler = PresetShapeDefinitionsHandler;
using Values = std::vector<std::pair<uint32_t, double>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Ref<String> S(std::u16string_view text)
{
    return String::Create(text);
}
std::string U8(std::u16string_view text)
{
    return S(text)->UTF8();
}

Ref<MutableArray> Adjust(const Values& values)
{
    Ref<MutableArray> list = MutableArray::Create();
    for (auto [id, value] : values)
        list->Add(KelmoAdjustor::Create(id, value).get());
    return list;
}

// The usable entries of a list of adjust values; null entries show as id 999.
Values ValuesOf(const Array* list)
{
    Values out;
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        const KelmoAdjustor* a = list->At<KelmoAdjustor>(i);
        out.emplace_back(a ? a->m_uiAdjId : 999, a ? a->m_dAdjust : 0);
    }
    return out;
}

void ExpectValues(const Array* list, const Values& expect, double tolerance = 0)
{
    Values got = ValuesOf(list);
    ASSERT_EQ(got.size(), expect.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].first, expect[i].first);
        EXPECT_NEAR(got[i].second, expect[i].second, tolerance);
    }
}

// A handler as a frame view makes it for a drag: the preset, the handle's
// number and the requested point as fractions of the box.
Ref<KelmoAdjustmentHandler> Drag(std::u16string_view preset, uint32_t handle, double x, double y)
{
    Ref<KelmoAdjustmentPoint> point = KelmoAdjustmentPoint::Create(handle);
    point->SetX(x);
    point->SetY(y);
    return KelmoAdjustmentHandler::Create(Helper::GetPresetShapeId(S(preset).get()), std::move(point), nullptr);
}

// The two calls of a drag, in order, as the frame view makes them.
struct DragResult {
    RefPtr<MutableArray> values;
    RefPtr<KelmoAdjustmentPoint> corrected;
};

DragResult RunDrag(KelmoAdjustmentHandler& handler, const Array* shapeValues, double width, double height)
{
    DragResult result;
    result.values = Helper::GetPresetShapeAdjustorsForHandleAdjustor(&handler, shapeValues, width, height);
    handler.SetAdjustors(result.values);
    result.corrected = Helper::GetPresetShapeAdjustorHandlesCorrectedPosition(&handler, width, height);
    return result;
}

Ref<PresetShapeDefinition> Definition(std::string_view xml)
{
    Ref<Data> data = Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
    RefPtr<MutableArray> list = Helper::ReadPresetDefinitionsFromStream_(data.get());
    EXPECT_TRUE(list && list->Count() == 1);
    return Ref<PresetShapeDefinition>(*list->At<PresetShapeDefinition>(0));
}

} // namespace

TEST(PresetAdjustHandles, DefaultAdjustValuesFollowTheHandles)
{
    struct Case {
        const char16_t* preset;
        Values expect;
    } cases[] = {
        { u"roundRect", { { 0, 16667 } } },
        { u"star5", { { 0, 19098 }, { 11, 105146 }, { 12, 110557 } } },
        // Each value goes to the place of its number when the list is long enough.
        { u"accentCallout1", { { 2, -8333 }, { 1, 18750 }, { 4, -38333 }, { 3, 112500 } } },
        { u"hexagon", { { 0, 25000 }, { 12, 115470 } } },
        // "vf" alone, driven by no handle, gives nothing.
        { u"decagon", {} },
        { u"rect", {} },
        { u"nothing", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.preset));
        ExpectValues(Helper::GetPresetShapeAdjustors(S(c.preset).get()).get(), c.expect);
    }
    EXPECT_EQ(Helper::GetPresetShapeAdjustors(nullptr)->Count(), 0u);
}

TEST(PresetAdjustHandles, HandlesForDrawing)
{
    RefPtr<MutableArray> handles = Helper::GetPresetShapeAdjustorHandles(S(u"roundRect").get(), 200, 100);
    ASSERT_TRUE(handles);
    ASSERT_EQ(handles->Count(), 1u);
    KelmoAdjustmentHandler* handler = handles->At<KelmoAdjustmentHandler>(0);
    ASSERT_TRUE(handler && handler->GetPosition());
    EXPECT_EQ(handler->GetPresetShapeId(), 152u);
    EXPECT_EQ(handler->GetPosition()->GetAdjustorHandlerId(), 1u);
    EXPECT_NEAR(handler->GetPosition()->GetX(), 0.083335, 1e-12);
    EXPECT_EQ(handler->GetPosition()->GetY(), 0);
    ExpectValues(handler->GetAdjustors(), { { 0, 16667 } });

    // The shape's own values move the handle and travel with it.
    handles = Helper::GetPresetShapeAdjustorHandlesForAdjustors(
        S(u"roundRect").get(), 200, 100, Adjust({ { 0, 50000 } }).get());
    handler = handles->At<KelmoAdjustmentHandler>(0);
    EXPECT_NEAR(handler->GetPosition()->GetX(), 0.25, 1e-12);
    ExpectValues(handler->GetAdjustors(), { { 0, 50000 } });

    // Numbered in document order, each with the values it drives.
    handles = Helper::GetPresetShapeAdjustorHandles(S(u"blockArc").get(), 100, 100);
    ASSERT_EQ(handles->Count(), 2u);
    ExpectValues(handles->At<KelmoAdjustmentHandler>(0)->GetAdjustors(), { { 1, 10800000 } });
    ExpectValues(handles->At<KelmoAdjustmentHandler>(1)->GetAdjustors(), { { 3, 25000 }, { 2, 0 } });
    EXPECT_EQ(handles->At<KelmoAdjustmentHandler>(1)->GetPosition()->GetAdjustorHandlerId(), 2u);

    // Without handles an empty list; unknown names and a collapsed side.
    EXPECT_EQ(Helper::GetPresetShapeAdjustorHandles(S(u"rect").get(), 10, 10)->Count(), 0u);
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorHandles(S(u"nothing").get(), 10, 10));
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorHandlesForAdjustors(nullptr, 10, 10, nullptr));
    handles = Helper::GetPresetShapeAdjustorHandles(S(u"roundRect").get(), 0, 50);
    EXPECT_EQ(handles->At<KelmoAdjustmentHandler>(0)->GetPosition()->GetX(), 0);
}

TEST(PresetAdjustHandles, DragsGiveValuesAndCorrectedPositions)
{
    const double nan = kNaN;
    struct Case {
        const char* what;
        const char16_t* preset;
        double width, height;
        uint32_t handle;
        double x, y;
        Values shape;
        Values expect;
        double tolerance;
        double cx, cy; // corrected point; NaN when not checked
    } cases[] = {
        { "beyond the upper limit", u"roundRect", 200, 100, 1, 0.9, 0, { { 0, 16667 } }, { { 0, 50000 } }, 0, 0.25, 0 },
        { "below the lower limit", u"roundRect", 200, 100, 1, -0.2, 0, { { 0, 16667 } }, { { 0, 0 } }, 0, 0, 0 },
        { "inside: bisected to 4 places", u"roundRect", 200, 100, 1, 0.1, 0.7, {}, { { 0, 20000 } }, 20, 0.1, 0 },
        { "angle along +x", u"blockArc", 100, 100, 1, 1, 0.5, {}, { { 1, 0 } }, 0, nan, nan },
        { "angle a quarter turn down", u"blockArc", 100, 100, 1, 0.5, 1, {}, { { 1, 5400000 } }, 1e-6, nan, nan },
        { "angle half a turn", u"blockArc", 100, 100, 1, 0, 0.5, {}, { { 1, 10800000 } }, 1e-6, nan, nan },
        { "radius and angle", u"blockArc", 100, 100, 2, 0.75, 0.5, {}, { { 3, 25000 }, { 2, 0 } }, 1e-6, nan, nan },
        { "radius floor of 2000", u"blockArc", 100, 100, 2, 0.99, 0.5, {}, { { 3, 2000 }, { 2, 0 } }, 1e-6, nan, nan },
        { "polar onto the centre gives the lower limits", u"blockArc", 100, 100, 2, 0.5, 0.5, {},
            { { 3, 0 }, { 2, 0 } }, 0, nan, nan },
        { "wide shape: angle measured as if square", u"blockArc", 400, 100, 1, 1, 1, {}, { { 1, 2700000 } }, 1e-6, nan,
            nan },
        { "two values: y searched after x", u"accentCallout1", 100, 100, 1, 0.5, 0.5, {},
            { { 2, 50000 }, { 1, 50000 } }, 20, 0.5, 0.5 },
        // Drags to no point keep the shape's value; infinities go to the limits.
        { "NaN keeps the value", u"roundRect", 200, 100, 1, nan, 0, { { 0, 30000 } }, { { 0, 30000 } }, 0, 0.15, 0 },
        { "+inf", u"roundRect", 200, 100, 1, kInf, 0, { { 0, 30000 } }, { { 0, 50000 } }, 0, 0.25, 0 },
        { "-inf", u"roundRect", 200, 100, 1, -kInf, 0, { { 0, 30000 } }, { { 0, 0 } }, 0, 0, 0 },
        { "NaN keeps a polar value", u"blockArc", 100, 100, 2, nan, 0.5, { { 3, 40000 }, { 2, 700 } },
            { { 3, 40000 }, { 2, 700 } }, 0, nan, nan },
        { "kept value still within limits", u"roundRect", 200, 100, 1, nan, nan, { { 0, 90000 } }, { { 0, 50000 } }, 0,
            0.25, 0 },
        { "collapsed side keeps the value", u"roundRect", 0, 100, 1, 0.5, 0, { { 0, 30000 } }, { { 0, 30000 } }, 0, 0,
            0 },
        // Numbers the preset lacks, null and unusable entries are passed over.
        { "foreign entries", u"roundRect", 200, 100, 1, nan, 0, { { 99, 5 }, { 0, nan }, { 0, 20000 } },
            { { 0, 20000 } }, 0, 0.1, 0 },
        { "no such handle", u"roundRect", 200, 100, 7, 0.5, 0, {}, {}, 0, nan, nan },
        { "preset without handles", u"rect", 200, 100, 1, 0.5, 0.5, {}, {}, 0, nan, nan },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<KelmoAdjustmentHandler> handler = Drag(c.preset, c.handle, c.x, c.y);
        Ref<MutableArray> shape = Adjust(c.shape);
        shape->Add(static_cast<Object*>(nullptr));
        DragResult result = RunDrag(*handler, shape.get(), c.width, c.height);
        ASSERT_TRUE(result.values);
        ExpectValues(result.values.get(), c.expect, c.tolerance);
        if (c.expect.empty()) {
            EXPECT_FALSE(result.corrected);
        }
        if (!std::isnan(c.cx)) {
            ASSERT_TRUE(result.corrected);
            EXPECT_EQ(result.corrected->GetAdjustorHandlerId(), c.handle);
            EXPECT_NEAR(result.corrected->GetX(), c.cx, 1e-4);
            EXPECT_NEAR(result.corrected->GetY(), c.cy, 1e-4);
        }
    }
}

TEST(PresetAdjustHandles, CorrectedPositionSeesTheShapesOtherValues)
{
    // The first handle of bentConnector4 drives adj1 along x; where it sits
    // vertically comes from adj2, which the drag leaves alone.
    Values shape = { { 1, 50000 }, { 2, 80000 } };
    Ref<KelmoAdjustmentHandler> handler = Drag(u"bentConnector4", 1, 0.3, 0.9);
    DragResult result = RunDrag(*handler, Adjust(shape).get(), 100, 100);
    ASSERT_TRUE(result.values && result.corrected);
    ASSERT_EQ(result.values->Count(), 1u);
    shape[0].second = result.values->At<KelmoAdjustor>(0)->m_dAdjust;
    EXPECT_NEAR(shape[0].second, 30000, 20);

    RefPtr<MutableArray> expected
        = Helper::GetPresetShapeAdjustorHandlesForAdjustors(S(u"bentConnector4").get(), 100, 100, Adjust(shape).get());
    const KelmoAdjustmentPoint* where = expected->At<KelmoAdjustmentHandler>(0)->GetPosition();
    EXPECT_NEAR(result.corrected->GetX(), where->GetX(), 1e-12);
    EXPECT_NEAR(result.corrected->GetY(), where->GetY(), 1e-12);
    EXPECT_NEAR(result.corrected->GetY(), 0.4, 1e-12);

    // A value given beyond its limits is placed at the limit.
    RefPtr<KelmoAdjustmentPoint> point = Helper::GetPresetShapeAdjustorHandlesCorrectedPosition_(
        S(u"roundRect").get(), 1, Adjust({ { 0, -4000 } }).get(), 200, 100);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetX(), 0);
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorHandlesCorrectedPosition_(S(u"decagon").get(), 1, nullptr, 100, 100));
}

TEST(PresetAdjustHandles, HostileHandlersAndValuesStayFinite)
{
    // Handlers that name nothing.
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorsForHandleAdjustor(nullptr, nullptr, 100, 100));
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorHandlesCorrectedPosition(nullptr, 100, 100));
    Ref<KelmoAdjustmentHandler> unknown
        = KelmoAdjustmentHandler::Create(9999, KelmoAdjustmentPoint::Create(1), nullptr);
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorsForHandleAdjustor(unknown.get(), nullptr, 100, 100));
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorHandlesCorrectedPosition(unknown.get(), 100, 100));
    Ref<KelmoAdjustmentHandler> pointless = KelmoAdjustmentHandler::Create(152, nullptr, nullptr);
    EXPECT_EQ(Helper::GetPresetShapeAdjustorsForHandleAdjustor(pointless.get(), nullptr, 100, 100)->Count(), 0u);
    EXPECT_FALSE(Helper::GetPresetShapeAdjustorHandlesCorrectedPosition(pointless.get(), 100, 100));

    // Every handle of every preset, dragged anywhere on any size with any values.
    Ref<MutableArray> hostile
        = Adjust({ { 0, 1e308 }, { 1, -1e308 }, { 2, kNaN }, { 3, kInf }, { 99, 5 }, { 11, -1e308 }, { 12, 1e308 } });
    hostile->Add(static_cast<Object*>(nullptr));
    hostile->Add(S(u"not an adjust value").get());
    const double sizes[][2] = { { 300, 170 }, { 0, 0 }, { kNaN, 100 }, { 1e300, 1 } };
    const double points[][2] = { { 0.3, 0.6 }, { kNaN, kNaN }, { kInf, -kInf }, { 1e300, -1e300 } };
    for (uint32_t id = 0; id < Handler::CountPresetShapeDefinitions(); ++id) {
        String* name = Handler::FindPresetShapeDefinitionById(id)->GetName();
        SCOPED_TRACE(name->UTF8());
        for (const auto& size : sizes) {
            for (const Array* values :
                { static_cast<const Array*>(nullptr), static_cast<const Array*>(hostile.get()) }) {
                RefPtr<MutableArray> handles
                    = Helper::GetPresetShapeAdjustorHandlesForAdjustors(name, size[0], size[1], values);
                ASSERT_TRUE(handles);
                for (uint32_t h = 0; h < handles->Count(); ++h) {
                    const KelmoAdjustmentPoint* at = handles->At<KelmoAdjustmentHandler>(h)->GetPosition();
                    ASSERT_TRUE(std::isfinite(at->GetX()) && std::isfinite(at->GetY()));
                    for (const auto& point : points) {
                        Ref<KelmoAdjustmentHandler> handler
                            = Drag(name->View(), at->GetAdjustorHandlerId(), point[0], point[1]);
                        DragResult result = RunDrag(*handler, values, size[0], size[1]);
                        ASSERT_TRUE(result.values);
                        for (auto [n, v] : ValuesOf(result.values.get()))
                            ASSERT_TRUE(n <= 12 && std::isfinite(v));
                        if (result.corrected) {
                            ASSERT_TRUE(
                                std::isfinite(result.corrected->GetX()) && std::isfinite(result.corrected->GetY()));
                        }
                    }
                }
            }
        }
    }
}

TEST(PresetAdjustHandles, LoadedDefinitionsWithBadHandles)
{
    // Adjust values that refer to themselves, limits that refer to guides,
    // a handle without "pos", one whose value is missing, and a non-handle.
    Ref<PresetShapeDefinition> d = Definition(R"(<all><t>
        <avLst><gd name="adj" fmla="+- adj 1 0"/><gd name="adj1" fmla="val 10"/></avLst>
        <gdLst><gd name="half" fmla="*/ w 1 2"/><gd name="x" fmla="*/ adj1 w 100000"/><gd name="ang" fmla="val 1.5"/></gdLst>
        <ahLst><ahXY gdRefX="adj1" minX="0" maxX="half"><pos x="x" y="t"/></ahXY><ahXY gdRefX="adj"/><ahXY gdRefX="missing"><pos x="r" y="b"/></ahXY>
        <other/><ahPolar gdRefAng="adj" minAng="0" maxAng="ang"><pos x="hc" y="vc"/></ahPolar></ahLst>
        <pathLst/></t></all>)");
    ASSERT_EQ(d->m_pAdjustorHandleList.size(), 5u);
    PresetShapeEvaluation evaluation(*d, 1, 1);
    const AdjustorHandleBase& xy = *d->m_pAdjustorHandleList[0];
    const AdjustorHandleBase& polar = *d->m_pAdjustorHandleList[4];
    struct Limit {
        const char* what;
        double value, expect;
    } limits[] = {
        { "\"0\" gives 0", xy.GetMinValAdjustor1(evaluation), 0 },
        { "a length of 0.5", xy.GetMaxValAdjustor1(evaluation), 50000 },
        { "absent", xy.GetMaxValAdjustor2(evaluation), 0 },
        { "an angle of 1.5 radians", polar.GetMaxValAdjustor2(evaluation), 1.5 / 6.28318530717958 * 21600000 },
        { "absent radius", polar.GetMaxValAdjustor1(evaluation), 0 },
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.what);
        EXPECT_NEAR(l.value, l.expect, 1e-6);
    }
    // A handle without "pos" sits at (0, 0).
    Ref<KelmoAdjustmentHandler> drag = KelmoAdjustmentHandler::Create(0, KelmoAdjustmentPoint::Create(1), nullptr);
    drag->GetPosition()->SetX(0.25);
    ExpectValues(
        Helper::GetPresetShapeAdjustorsForHandlerAdjustor_(*d, *drag, nullptr, 100, 100).get(), { { 1, 25000 } }, 20);
    Ref<MutableArray> handles = Helper::GetPresetShapeAdjustorHandles_(*d, 100, 100, nullptr);
    ASSERT_EQ(handles->Count(), 4u);
    const KelmoAdjustmentHandler* noPos = handles->At<KelmoAdjustmentHandler>(1);
    EXPECT_EQ(noPos->GetPosition()->GetX(), 0);
    EXPECT_EQ(noPos->GetPosition()->GetY(), 0);
    // Its value was never computed and its formula holds no number: a null entry.
    ASSERT_EQ(noPos->GetAdjustors()->Count(), 1u);
    EXPECT_FALSE(noPos->GetAdjustors()->At<KelmoAdjustor>(0));
    // A driven name the preset lacks gives no value; the drag of it gives nothing.
    EXPECT_EQ(handles->At<KelmoAdjustmentHandler>(2)->GetAdjustors()->Count(), 1u);
    EXPECT_FALSE(handles->At<KelmoAdjustmentHandler>(2)->GetAdjustors()->At<KelmoAdjustor>(0));
    drag = KelmoAdjustmentHandler::Create(0, KelmoAdjustmentPoint::Create(3), nullptr);
    EXPECT_EQ(Helper::GetPresetShapeAdjustorsForHandlerAdjustor_(*d, *drag, nullptr, 100, 100)->Count(), 0u);
    // The polar handle's angle stays inside its limits.
    drag = KelmoAdjustmentHandler::Create(0, KelmoAdjustmentPoint::Create(5), nullptr);
    drag->GetPosition()->SetX(0);
    drag->GetPosition()->SetY(0);
    ExpectValues(Helper::GetPresetShapeAdjustorsForHandlerAdjustor_(*d, *drag, nullptr, 100, 100).get(),
        { { 0, 1.5 / 6.28318530717958 * 21600000 } }, 1e-6);
}

TEST(PresetAdjustHandles, OriginalListsScalesAndGetters)
{
    const auto* handles = Helper::GetOriginalPresetShapeAdjustorHandles(S(u"blockArc").get());
    ASSERT_TRUE(handles);
    ASSERT_EQ(handles->size(), 2u);
    auto* polar = DynamicCast<AdjustorHandlePolar>((*handles)[1].get());
    ASSERT_TRUE(polar);
    EXPECT_TRUE(polar->GetGDRefR()->m_psName->Equals(u"adj3"));
    EXPECT_TRUE(polar->GetGuideAdjustor2()->m_psName->Equals(u"adj2"));
    EXPECT_FALSE(DynamicCast<AdjustorHandlePolar>((*handles)[0].get())->GetGDRefR());
    EXPECT_FALSE(Helper::GetOriginalPresetShapeAdjustorHandles(S(u"rect").get()));
    EXPECT_FALSE(Helper::GetOriginalPresetShapeAdjustorHandles(S(u"nothing").get()));

    RefPtr<MutableArray> formulas = Helper::GetOriginalPresetShapeFormulas(S(u"roundRect").get());
    ASSERT_TRUE(formulas);
    EXPECT_EQ(formulas->Count(), Helper::FindPresetShapeDefinition(S(u"roundRect").get())->m_pGuideList.size());
    EXPECT_TRUE(formulas->At<Guide>(0)->m_psName);
    EXPECT_FALSE(Helper::GetOriginalPresetShapeFormulas(S(u"rect").get()));
    // Lists the preset lacks are absent, not empty.
    PresetShapeDefinition* rectDefinition = Helper::FindPresetShapeDefinition(S(u"rect").get());
    EXPECT_FALSE(rectDefinition->GetAdjustorValueList());
    EXPECT_FALSE(rectDefinition->GetGuideList());
    EXPECT_TRUE(rectDefinition->GetConnectionList());
    EXPECT_TRUE(Helper::FindPresetShapeDefinition(S(u"roundRect").get())->GetAdjustorValueList());

    struct Scale {
        const char16_t* preset;
        uint32_t id;
        double scale;
    } scales[] = {
        { u"roundRect", 0, 100000 },
        { u"blockArc", 1, 60000 },
        { u"blockArc", 3, 60000 },
        { u"roundRect", 5, 0 },
        { u"rect", 0, 0 },
        { u"accentCallout1", 4, 100000 },
        { u"nothing", 0, 0 },
    };
    for (const Scale& s : scales) {
        SCOPED_TRACE(U8(s.preset) + " " + std::to_string(s.id));
        EXPECT_EQ(Helper::GetAdjustorHandleScale(S(s.preset).get(), s.id), s.scale);
    }

    // Element getters resolve in the caller's evaluation; a position owned
    // by another definition has no value there.
    PresetShapeDefinition* rect = Helper::FindPresetShapeDefinition(S(u"rect").get());
    PresetShapeDefinition* roundRect = Helper::FindPresetShapeDefinition(S(u"roundRect").get());
    PresetShapeEvaluation evaluation(*rect, 1, 0.5);
    const PathElement& line = rect->m_pPathList[0].m_pPathElements[2];
    EXPECT_EQ(line.GetParent(), &rect->m_pPathList[0]);
    EXPECT_EQ(line.GetPoints()[0].GetX(evaluation), 1);
    EXPECT_EQ(line.GetPoints()[0].GetY(evaluation), 0.5);
    EXPECT_EQ(rect->m_pConnectionList[3]->GetPositionX(evaluation), 1);
    EXPECT_EQ(roundRect->m_pConnectionList[3]->GetPositionX(evaluation), 0);
    EXPECT_EQ(rect->m_pRect.GetRight(evaluation), 1);

    // Replace puts the caller's values in force; revert brings the preset's back.
    PresetShapeEvaluation round(*roundRect, 1, 1);
    EXPECT_FALSE(round.ReplaceAdjustorValueList(nullptr));
    auto saved = round.ReplaceAdjustorValueList(Adjust({ { 0, 40000 } }).get());
    ASSERT_TRUE(saved);
    EXPECT_EQ(round.ResolveArgumentValue_(u"adj"), 40000);
    round.RevertAdjustorValueList(std::move(saved));
    round.ClearCalculatedFormulae_(true);
    EXPECT_EQ(round.ResolveArgumentValue_(u"adj"), 16667);
}

TEST(PresetAdjustHandles, DragsOnSeveralThreadsAgree)
{
    // Drags on one preset from several threads share the definition only.
    auto Answer = [](double x) {
        Ref<KelmoAdjustmentHandler> handler = Drag(u"bentConnector4", 1, x, 0.2);
        DragResult r = RunDrag(*handler, Adjust({ { 2, 10000 + 1000 * x } }).get(), 150, 100);
        return std::vector<double> { r.values->At<KelmoAdjustor>(0)->m_dAdjust, r.corrected->GetX(),
            r.corrected->GetY() };
    };
    std::vector<std::vector<double>> serial;
    for (int i = 0; i < 20; ++i)
        serial.push_back(Answer(i / 20.0));
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round)
                for (int i = 0; i < 20; ++i)
                    if (Answer(i / 20.0) != serial[i])
                        ++mismatches;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(PresetAdjustHandles, GuideStoredForm)
{
    PresetShapeDefinition* roundRect = Helper::FindPresetShapeDefinition(S(u"roundRect").get());
    Ref<Guide> guide = Guide::Create(roundRect);
    guide->m_psName = S(u"adj");
    guide->m_bCalculatedValue = true;
    guide->m_dFormulaValue = -12.5;
    EXPECT_EQ(guide->GetLength(), 5u + 2 * 3 + 9);
    EXPECT_EQ(Guide::Create(roundRect)->GetLength(), 1u + 9);

    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(0);
    ASSERT_TRUE(guide->Write(out.get()));
    uint32_t length = 0;
    const uint8_t* bytes = out->GetBytes(&length);
    ASSERT_EQ(length, guide->GetLength());
    // Every prefix fails and leaves the target alone; the whole form reads back.
    for (uint32_t n = 0; n <= length; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> copy(bytes, bytes + n);
        Ref<Guide> back = Guide::Create(roundRect);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(copy.data(), n);
        EXPECT_EQ(back->Read(in.get()), n == length);
        if (n < length) {
            EXPECT_FALSE(back->m_psName);
            EXPECT_FALSE(back->m_bCalculatedValue);
            continue;
        }
        EXPECT_TRUE(back->m_psName && back->m_psName->Equals(u"adj"));
        EXPECT_TRUE(back->m_bCalculatedValue);
        EXPECT_EQ(back->m_dFormulaValue, -12.5);
    }
}
