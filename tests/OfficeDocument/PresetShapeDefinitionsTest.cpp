/*
 * Checks the preset shape table, the reader that builds definitions from XML, and the evaluator
 * that turns a definition, a size and optional adjust values into paths, text rectangles and
 * connection sites. Built-in presets are fetched by name or id and compared with fixed numbers,
 * while small hand-written XML texts probe formula rules and broken input that the presets do not
 * cover. Evaluated coordinates come out as fractions of the shape's size and angles in radians,
 * whereas guide values stay in the units of the XML. Passing no adjust values means the preset's
 * own defaults apply. Two tests need the shared data file and skip themselves when it is absent.
 */
#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OfficeDocument/Presets/PresetShapePathsProvider.h"
#include "Platform/Foundation/Null.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

using namespace kelmo;

namespace {

using Helper = PresetShapeDefinitionsHelper;
using Handler = PresetShapeDefinitionsHandler;

// The result owns the string, so a call such as PresetString(u"rect").get() passes a pointer that
// lives until the end of that full expression. Keep the Ref in a variable if the pointer is needed
// longer.
Ref<String> PresetString(std::u16string_view text)
{
    return String::Create(text);
}

// Pairs are adjustor id and value, using the ids that GetAdjustorId gives for names: 0 is "adj", 7
// is "adj7", 11 is "hf". The same id may be used with any preset, and means the adjust value of
// that name in it.
Ref<MutableArray> Adjust(std::initializer_list<std::pair<uint32_t, double>> values)
{
    Ref<MutableArray> list = MutableArray::Create();
    for (auto [id, value] : values)
        list->Add(RefPtr<Object>(KelmoAdjustor::Create(id, value)));
    return list;
}

// One definition read from a text holding one preset element.
Ref<PresetShapeDefinition> PresetDefinition(std::string_view xml)
{
    // The length comes from the view, so no terminating zero is handed to the reader.
    Ref<Data> data = Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
    RefPtr<MutableArray> list = Helper::ReadPresetDefinitionsFromStream_(data.get());
    EXPECT_TRUE(list);
    EXPECT_EQ(list ? list->Count() : 0u, 1u);
    // The returned Ref holds the definition itself, since the list it was read into goes away on
    // return.
    return Ref<PresetShapeDefinition>(*list->At<PresetShapeDefinition>(0));
}

// The pointer is borrowed from the list, so it must not be used after the list is released or
// replaced.
KelmoPath* PathAt(const MutableArray& paths, uint32_t i)
{
    return paths.At<KelmoPath>(i);
}

// Every number the paths hold.
std::vector<double> AllNumbers(const MutableArray& paths)
{
    // The order is fixed: width and height of a path, then ten numbers for each of its points, so
    // a path of 9 points gives 92 numbers. Fields that a point's type does not use are included,
    // which means they must hold finite, repeatable values too. Point types, fill and border are
    // not in the result, so two equal vectors do not prove that these match.
    std::vector<double> out;
    for (uint32_t i = 0; i < paths.Count(); ++i) {
        KelmoPath* path = PathAt(paths, i);
        out.push_back(path->GetWidth());
        out.push_back(path->GetHeight());
        for (uint32_t j = 0; j < path->GetPathPointCount(); ++j) {
            const KelmoPathPoint* p = path->GetPathPoint(j);
            for (double v : { p->x1, p->y1, p->x2, p->y2, p->x3, p->y3, p->hR, p->wR, p->stAng, p->swAng })
                out.push_back(v);
        }
    }
    return out;
}

} // namespace

TEST(PresetShapeDefinitions, TableOrderAndNumbers)
{
    // Ids are positions in the table and run from 0 to 186. Adding or removing a preset shifts the
    // ids behind it, which the fixed ids below would show.
    EXPECT_EQ(Handler::CountPresetShapeDefinitions(), 187u);
    EXPECT_EQ(Helper::GetAllPresetshapesAsXML_()->Count(), 187u);
    struct Case {
        const char16_t* name;
        uint32_t id;
    } cases[] = { { u"accentBorderCallout1", 0 }, { u"rect", 142 }, { u"roundRect", 152 },
        { u"wedgeRoundRectCallout", 186 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PresetString(c.name)->UTF8()));
        EXPECT_EQ(Helper::GetPresetShapeId(PresetString(c.name).get()), c.id);
        PresetShapeDefinition* byId = Handler::FindPresetShapeDefinitionById(c.id);
        ASSERT_TRUE(byId);
        EXPECT_TRUE(byId->GetName()->Equals(c.name));
    }
    // Names are ordered by character and not by the number in them: '1' comes before '4', so
    // star10 precedes star4.
    EXPECT_LT(Helper::GetPresetShapeId(PresetString(u"star10").get()),
        Helper::GetPresetShapeId(PresetString(u"star4").get()));
    // Lookup by name is case-sensitive, and a null name is answered with null.
    EXPECT_FALSE(Helper::FindPresetShapeDefinition(PresetString(u"Rect").get()));
    EXPECT_FALSE(Helper::FindPresetShapeDefinition(nullptr));
    EXPECT_FALSE(Handler::FindPresetShapeDefinitionById(187));
    // An unknown name gives id 0, which is also the id of accentBorderCallout1. To tell the two
    // apart, look up the definition, which is null for an unknown name.
    EXPECT_EQ(Helper::GetPresetShapeId(PresetString(u"nothing").get()), 0u);
    // Every definition has a name and at least one path.
    for (uint32_t i = 0; i < 187; ++i) {
        PresetShapeDefinition* d = Handler::FindPresetShapeDefinitionById(i);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->GetShapeId(), i);
        EXPECT_FALSE(d->m_pPathList.empty()) << d->GetName()->UTF8();
    }
}

TEST(PresetShapeDefinitions, ReadsDefinitionDetails)
{
    PresetShapeDefinition* callout = Helper::FindPresetShapeDefinition(PresetString(u"accentBorderCallout3").get());
    ASSERT_TRUE(callout);
    // Handle ids count from 1 while the list counts from 0, so the handle at index 3 has id 4.
    ASSERT_EQ(callout->m_pAdjustorHandleList.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(callout->m_pAdjustorHandleList[i]->GetAdjustorHandlerId(), i + 1);

    PresetShapeDefinition* cloud = Helper::FindPresetShapeDefinition(PresetString(u"cloud").get());
    ASSERT_TRUE(cloud);
    // The flag tells a size written in the path from the default of 1. The cloud path declares
    // 43200 and has the flag set; rect declares nothing, so its width of 1 must not be taken for a
    // real coordinate range.
    EXPECT_EQ(cloud->m_pPathList[0].GetWidth(), 43200);
    EXPECT_TRUE(cloud->m_pPathList[0].GetHeightAndWidthSet());
    PresetShapeDefinition* rect = Helper::FindPresetShapeDefinition(PresetString(u"rect").get());
    EXPECT_EQ(rect->m_pPathList[0].GetWidth(), 1);
    EXPECT_FALSE(rect->m_pPathList[0].GetHeightAndWidthSet());

    PresetShapeDefinition* storage = Helper::FindPresetShapeDefinition(PresetString(u"flowChartOfflineStorage").get());
    ASSERT_EQ(storage->m_pPathList.size(), 3u);
    // The flag belongs to the single path and not to the shape, so a reader that kept one value
    // per preset would fail on one of these three lines.
    EXPECT_FALSE(storage->m_pPathList[0].IsExtrusion());
    EXPECT_FALSE(storage->m_pPathList[1].IsExtrusion());
    EXPECT_TRUE(storage->m_pPathList[2].IsExtrusion());

    // A line has no text rectangle, and this flag is how its definition says so.
    // GetPresetShapeRectDimensions returns false for the same preset.
    EXPECT_FALSE(Helper::FindPresetShapeDefinition(PresetString(u"line").get())->m_pRect.GetSetup());
    PresetShapeDefinition* roundRect = Helper::FindPresetShapeDefinition(PresetString(u"roundRect").get());
    // Close elements carry no points, and arcs keep their radii and angles in m_arc instead of the
    // point list. Code that walks the elements has to look at the type first.
    for (const PathElement& e : roundRect->m_pPathList[0].m_pPathElements) {
        if (e.m_iType == PathElement::kClose) {
            EXPECT_TRUE(e.m_pPoints.empty());
        }
        if (e.m_iType == PathElement::kArc) {
            EXPECT_TRUE(e.m_arc.m_psWR && e.m_arc.m_psSwAng);
        }
    }
    // The guide that starts the second half of the long circularArrow text.
    PresetShapeDefinition* circular = Helper::FindPresetShapeDefinition(PresetString(u"circularArrow").get());
    bool found = false;
    // The formula is checked along with the name, because a guide element damaged at that place
    // could still have its name but no operators.
    for (const Ref<Guide>& g : circular->m_pGuideList)
        found = found || (g->m_psName && g->m_psName->Equals(u"dxC") && g->m_pFormula.m_psOperators);
    EXPECT_TRUE(found);
}

TEST(PresetShapeDefinitions, GeneratedTextsMatchTheData)
{
    std::string data = std::string(KELMO_SHARED_DIR) + "/data/presetShapeDefinitions.xml";
    if (!std::ifstream(data))
        GTEST_SKIP() << "shared data absent";
    std::string root = std::string(KELMO_TEST_SOURCE_DIR) + "/..";
    std::string out = std::string(KELMO_BINARY_DIR) + "/PresetShapeTexts.regenerated";
    // The script writes to standard output, which the shell redirects into the build directory, so
    // the committed file is never touched. The single quotes keep paths with spaces in one piece.
    std::string command
        = "/usr/bin/python3 '" + root + "/tools/dev/gen-preset-shapes.py' '" + data + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that
    // cannot be opened reads as an empty string, which is why the committed text is also checked
    // for being non-empty.
    auto Read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream s;
        s << file.rdbuf();
        return s.str();
    };
    std::string committed = Read(root + "/Engine/OfficeDocument/Presets/PresetShapeTexts.inc");
    EXPECT_FALSE(committed.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(committed == Read(out)) << "regenerate Engine/OfficeDocument/Presets/PresetShapeTexts.inc";
    std::remove(out.c_str());
}

TEST(PresetShapeEvaluation, RoundRectPathAndTextRectangle)
{
    // The expected numbers fit a shape scaled to width 1 and height 0.5. The default adjust value
    // 16667 gives a corner radius of 0.5 * 16667 / 100000 = 0.083335. That is the radius as a
    // fraction of the width, and 0.083335 / 0.5 = 0.16667 is the same radius as a fraction of the
    // height.
    RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(PresetString(u"roundRect").get(), 200, 100, nullptr);
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->Count(), 1u);
    KelmoPath* path = PathAt(*paths, 0);
    EXPECT_EQ(path->GetFillType(), KelmoPath::kFillNormal);
    EXPECT_TRUE(path->IsBorder());
    EXPECT_DOUBLE_EQ(path->GetWidth(), 1);
    EXPECT_DOUBLE_EQ(path->GetHeight(), 0.5);
    EXPECT_FALSE(path->GetHeightAndWidthSet());
    // These constants are rounded, with errors of a few 1e-15, so angles are compared within 1e-12
    // and not exactly.
    const double pi = 3.14159265358979, half = 1.570796326794895;
    struct Expect {
        int type;
        // For an arc the four values are hR, wR, stAng and swAng, with the height radius first.
        // For a move or a line, a and b are x1 and y1 and the rest is unused. For a close none is
        // compared.
        double a, b, c, d;
    } expect[] = {
        { KelmoPathPoint::kMoveTo, 0, 0.16667, 0, 0 },
        { KelmoPathPoint::kArcTo, 0.16667, 0.083335, pi, half },
        { KelmoPathPoint::kLineTo, 0.916665, 0, 0, 0 },
        { KelmoPathPoint::kArcTo, 0.16667, 0.083335, 3 * half, half },
        { KelmoPathPoint::kLineTo, 1, 0.83333, 0, 0 },
        { KelmoPathPoint::kArcTo, 0.16667, 0.083335, 0, half },
        { KelmoPathPoint::kLineTo, 0.083335, 1, 0, 0 },
        { KelmoPathPoint::kArcTo, 0.16667, 0.083335, half, half },
        { KelmoPathPoint::kClose, 0, 0, 0, 0 },
    };
    // This has to stop the test on a mismatch, since the loop below indexes the path by the size
    // of the expected table.
    ASSERT_EQ(path->GetPathPointCount(), std::size(expect));
    for (uint32_t i = 0; i < std::size(expect); ++i) {
        SCOPED_TRACE(i);
        const KelmoPathPoint* p = path->GetPathPoint(i);
        const Expect& e = expect[i];
        EXPECT_EQ(p->type, e.type);
        if (e.type == KelmoPathPoint::kArcTo) {
            EXPECT_NEAR(p->hR, e.a, 1e-12);
            EXPECT_NEAR(p->wR, e.b, 1e-12);
            EXPECT_NEAR(p->stAng, e.c, 1e-12);
            EXPECT_NEAR(p->swAng, e.d, 1e-12);
        } else if (e.type != KelmoPathPoint::kClose) {
            EXPECT_NEAR(p->x1, e.a, 1e-12);
            EXPECT_NEAR(p->y1, e.b, 1e-12);
        }
    }
    // The start value -1 lies outside the expected range, so an output that was never written is
    // noticed. The inset is the same length on both axes: 0.02440798815 * 200 and 0.0488159763 *
    // 100 are both 4.88159763. Right and bottom are 1 minus left and top.
    double l = -1, t = -1, r = -1, b = -1;
    ASSERT_TRUE(
        Helper::GetPresetShapeRectDimensions(PresetString(u"roundRect").get(), nullptr, &l, &t, &r, &b, 200, 100));
    EXPECT_NEAR(l, 0.02440798815, 1e-9);
    EXPECT_NEAR(t, 0.0488159763, 1e-9);
    EXPECT_NEAR(r, 0.97559201185, 1e-9);
    EXPECT_NEAR(b, 0.9511840237, 1e-9);

    // Adjust value 50000: the corners take half the shorter side.
    paths
        = Helper::GetShapePathsForAdjustors(PresetString(u"roundRect").get(), 200, 100, Adjust({ { 0, 50000 } }).get());
    // The path pointer from above belonged to the list just replaced, so the path is fetched anew.
    // Index 1 is the first arc, after the move. The radius is now 100 * 50000 / 100000 = 50, which
    // is 0.5 of the height and 0.25 of the width.
    const KelmoPathPoint* arc = PathAt(*paths, 0)->GetPathPoint(1);
    EXPECT_NEAR(arc->hR, 0.5, 1e-12);
    EXPECT_NEAR(arc->wR, 0.25, 1e-12);
}

TEST(PresetShapeEvaluation, RectTrapezoidAndDefaults)
{
    RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(PresetString(u"rect").get(), 300, 150, nullptr);
    KelmoPath* path = PathAt(*paths, 0);
    const double pts[][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    // Four corners and a close: the edge back to the start is drawn by the close and has no line
    // point of its own.
    ASSERT_EQ(path->GetPathPointCount(), 5u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(path->GetPathPoint(i)->type, i == 0 ? KelmoPathPoint::kMoveTo : KelmoPathPoint::kLineTo);
        EXPECT_DOUBLE_EQ(path->GetPathPoint(i)->x1, pts[i][0]);
        EXPECT_DOUBLE_EQ(path->GetPathPoint(i)->y1, pts[i][1]);
    }
    EXPECT_EQ(path->GetPathPoint(4)->type, KelmoPathPoint::kClose);

    double l, t, r, b;
    ASSERT_TRUE(
        Helper::GetPresetShapeRectDimensions(PresetString(u"trapezoid").get(), nullptr, &l, &t, &r, &b, 100, 100));
    EXPECT_NEAR(l, 1.0 / 6, 1e-12);
    EXPECT_NEAR(t, 1.0 / 6, 1e-12);
    EXPECT_NEAR(r, 5.0 / 6, 1e-12);
    EXPECT_NEAR(b, 1, 1e-12);
    // False covers both a known preset without a text rectangle and a name that is not in the
    // table, so the return value alone does not tell them apart.
    EXPECT_FALSE(Helper::GetPresetShapeRectDimensions(PresetString(u"line").get(), nullptr, &l, &t, &r, &b, 100, 100));
    EXPECT_FALSE(
        Helper::GetPresetShapeRectDimensions(PresetString(u"nothing").get(), nullptr, &l, &t, &r, &b, 100, 100));

    struct Default {
        const char16_t* preset;
        const char16_t* name;
        double value;
    } defaults[] = {
        { u"roundRect", u"adj", 16667 },
        { u"star5", u"adj", 19098 },
        { u"star5", u"hf", 105146 },
        { u"star5", u"vf", 110557 },
        { u"accentCallout1", u"adj1", 18750 },
        { u"accentCallout1", u"adj2", -8333 },
        { u"accentCallout1", u"adj3", 112500 },
        { u"accentCallout1", u"adj4", -38333 },
    };
    for (const Default& d : defaults) {
        SCOPED_TRACE(PresetString(d.preset)->UTF8() + " " + PresetString(d.name)->UTF8());
        PresetShapeDefinition* def = Helper::FindPresetShapeDefinition(PresetString(d.preset).get());
        ASSERT_TRUE(def);
        // An exact comparison is right here, as default adjust values come back as the whole
        // numbers in the definition, neither scaled nor clamped.
        EXPECT_EQ(Helper::ResolveArgumentValueWithAdjustors(PresetString(d.name).get(), *def, nullptr), d.value);
    }
    // The caller's value replaces only the named one.
    PresetShapeDefinition* star5 = Helper::FindPresetShapeDefinition(PresetString(u"star5").get());
    // Id 11 stands for "hf", so "adj" of the same preset must keep its default of 19098.
    Ref<MutableArray> hf = Adjust({ { 11, 5 } });
    EXPECT_EQ(Helper::ResolveArgumentValueWithAdjustors(PresetString(u"hf").get(), *star5, hf.get()), 5);
    EXPECT_EQ(Helper::ResolveArgumentValueWithAdjustors(PresetString(u"adj").get(), *star5, hf.get()), 19098);
}

TEST(PresetShapeEvaluation, FormulaOperators)
{
    // Each guide isolates one rule of the formula evaluator. None of them may fail as a whole: a
    // bad operator, a missing formula or an undefined result gives 0, and evaluation goes on.
    Ref<PresetShapeDefinition> d = PresetDefinition(R"(<all><t><gdLst>
        <gd name="at2a" fmla="at2 0 5"/><gd name="at2b" fmla="at2 1 1"/><gd name="at2c" fmla="at2 0 0"/>
        <gd name="pin" fmla="pin 0 120000 100000"/><gd name="cond" fmla="?: 0 1 2"/><gd name="div0" fmla="*/ 5 7 0"/>
        <gd name="pm4" fmla="+- 10 0 3 0"/><gd name="sqrtNeg" fmla="sqrt -4"/><gd name="mod" fmla="mod 2 3 6"/>
        <gd name="valGuide" fmla="val pm4"/><gd name="valBuiltIn" fmla="val cd4"/><gd name="num" fmla="val 1.5.2"/>
        <gd name="unknown" fmla="frob 1 2"/><gd name="noFormula"/><gd name="min" fmla="min 3 -2"/>
        <gd name="later" fmla="+- after 1 0"/><gd name="after" fmla="val 7"/>
        </gdLst><pathLst/></t></all>)");
    // Angles are in 60000ths of a degree: at2 0 5 is atan2(5, 0) = 90 degrees = 5400000. The
    // condition 0 is not positive, so ?: takes its last operand, 2. In pm4, 10 + 0 - 3 = 7 and the
    // fourth operand is ignored. mod is sqrt(4 + 9 + 36) = 7. "1.5.2" is read up to the second
    // dot. A val that names another guide gives 0, though a built-in name such as cd4 works.
    // Guides see just those before them, so "later" reads "after" as 0 and gives 0 + 1 - 0 = 1.
    struct Case {
        const char16_t* name;
        double value;
    } cases[] = {
        { u"at2a", 5400000 },
        { u"at2b", 2700000 },
        { u"at2c", 0 },
        { u"pin", 100000 },
        { u"cond", 2 },
        { u"div0", 0 },
        { u"pm4", 7 },
        { u"sqrtNeg", 0 },
        { u"mod", 7 },
        { u"valGuide", 0 },
        { u"valBuiltIn", 5400000 },
        { u"num", 1.5 },
        { u"unknown", 0 },
        { u"noFormula", 0 },
        { u"min", -2 },
        { u"later", 1 },
        { u"missing", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PresetString(c.name)->UTF8());
        EXPECT_NEAR(Helper::ResolveArgumentValueWithAdjustors(PresetString(c.name).get(), *d, nullptr), c.value, 1e-6);
    }
    PresetShapeDefinition* gear6 = Helper::FindPresetShapeDefinition(PresetString(u"gear6").get());
    EXPECT_EQ(Helper::ResolveArgumentValueWithAdjustors(PresetString(u"xB2").get(), *gear6, nullptr), 0);
    EXPECT_EQ(Helper::GetAdjustorId(PresetString(u"adj7").get()), 7u);
    EXPECT_EQ(Helper::GetAdjustorId(PresetString(u"hf").get()), 11u);
    // An id without a name gives an empty string and not null, so the result can be used without a
    // check.
    EXPECT_TRUE(Helper::GetAdjustorName(13)->View().empty());
    EXPECT_TRUE(Helper::GetAdjustorName(10)->Equals(u"adj10"));
}

TEST(PresetShapeEvaluation, ConnectionSitesAndZeroWidth)
{
    PresetShapeDefinition* arrow = Helper::FindPresetShapeDefinition(PresetString(u"curvedLeftArrow").get());
    bool sawCd3 = false;
    for (uint32_t i = 0; i < arrow->m_pConnectionList.size(); ++i) {
        if (!arrow->m_pConnectionList[i]->m_psAngle->Equals(u"cd3"))
            continue;
        // The angle name cd3 is not resolved the way cd4 is, and an unresolved name reads as 0.
        // Starting at -1 proves that the call wrote the 0. The x and y outputs are optional and
        // may be null.
        double angle = -1;
        ASSERT_TRUE(Helper::GetConnectionSite(*arrow, i, nullptr, 100, 100, nullptr, nullptr, &angle));
        EXPECT_EQ(angle, 0);
        sawCd3 = true;
    }
    // Without this the loop would pass silently if no site used that angle name.
    EXPECT_TRUE(sawCd3);
    PresetShapeDefinition* rect = Helper::FindPresetShapeDefinition(PresetString(u"rect").get());
    double x = -1, y = -1, angle = -1;
    // Site 0 of rect is the middle of the top edge, given as fractions of the size, and its angle
    // is three quarters of a turn in radians.
    ASSERT_TRUE(Helper::GetConnectionSite(*rect, 0, nullptr, 200, 100, &x, &y, &angle));
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_NEAR(angle, 3 * 1.570796326794895, 1e-12);

    // With a width of 0 there is no fraction of the width to give, so x must become 0 and not NaN
    // or infinity.
    RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(PresetString(u"roundRect").get(), 0, 50, nullptr);
    KelmoPath* path = PathAt(*paths, 0);
    for (uint32_t i = 0; i < path->GetPathPointCount(); ++i)
        EXPECT_EQ(path->GetPathPoint(i)->x1, 0);
}

TEST(PresetShapeEvaluation, HostileSizesAndAdjustValuesStayFinite)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The rows cover division by zero, NaN and infinite sides, extreme ratios, negative sides, and
    // products that overflow: 1e300 * 1e300 exceeds the range of double.
    const double sizes[][2] = { { 0, 0 }, { nan, 100 }, { 100, inf }, { 1e300, 1 }, { -inf, -inf }, { 1e300, 1e300 } };
    // Besides extreme values the list holds an id that no adjust name has (99), and then a null
    // entry and an object of another type. The evaluator has to pass over such entries, so it
    // cannot assume what a caller's list contains.
    Ref<MutableArray> hostile
        = Adjust({ { 0, 1e308 }, { 1, -1e308 }, { 2, nan }, { 3, inf }, { 99, 5 }, { 11, -1e308 }, { 12, 1e308 } });
    hostile->Add(static_cast<Object*>(nullptr));
    hostile->Add(RefPtr<Object>(PresetString(u"not an adjust value")));
    for (uint32_t id = 0; id < 187; ++id) {
        String* name = Handler::FindPresetShapeDefinitionById(id)->GetName();
        SCOPED_TRACE(name->UTF8());
        for (const auto& size : sizes) {
            for (const Array* adjustors :
                { static_cast<const Array*>(nullptr), static_cast<const Array*>(hostile.get()) }) {
                RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(name, size[0], size[1], adjustors);
                ASSERT_TRUE(paths);
                for (double v : AllNumbers(*paths))
                    ASSERT_TRUE(std::isfinite(v));
                double l = 0, t = 0, r = 0, b = 0;
                // The return value is left unchecked because some presets, such as line, have no
                // text rectangle. The outputs start at 0, so they count as finite when the call
                // leaves them alone.
                Helper::GetPresetShapeRectDimensions(name, adjustors, &l, &t, &r, &b, size[0], size[1]);
                ASSERT_TRUE(std::isfinite(l) && std::isfinite(t) && std::isfinite(r) && std::isfinite(b));
            }
        }
    }
    // Values that are not finite are skipped: the preset's own apply.
    RefPtr<MutableArray> plain = Helper::GetShapePathsForAdjustors(PresetString(u"roundRect").get(), 200, 100, nullptr);
    RefPtr<MutableArray> withNaN
        = Helper::GetShapePathsForAdjustors(PresetString(u"roundRect").get(), 200, 100, Adjust({ { 0, nan } }).get());
    // Both lists go through the same arithmetic, so they must match exactly. A NaN in either would
    // fail the check, as NaN is not equal to itself.
    EXPECT_EQ(AllNumbers(*plain), AllNumbers(*withNaN));
    // An empty list is the preset's own values too.
    EXPECT_EQ(AllNumbers(*plain),
        AllNumbers(*Helper::GetShapePathsForAdjustors(
            PresetString(u"roundRect").get(), 200, 100, MutableArray::Create().get())));
}

TEST(PresetShapeEvaluation, LoadedDefinitionsThatLoopOrLackParts)
{
    // Adjust values that refer to themselves and to each other.
    Ref<PresetShapeDefinition> loop = PresetDefinition(
        R"(<all><t><avLst><gd name="adj" fmla="+- adj 1 0"/><gd name="adj1" fmla="+- adj2 1 0"/><gd name="adj2" fmla="+- adj1 1 0"/></avLst>
        <gdLst><gd name="g" fmla="*/ adj 2 1"/><gd name="g" fmla="+- g adj1 0"/></gdLst>
        <pathLst><path><moveTo><pt x="g" y="adj2"/></moveTo><lnTo><pt/></lnTo><cubicBezTo><pt x="1" y="1"/></cubicBezTo><arcTo/><bogus/></path></pathLst></t></all>)");
    // A name met again while it is still being resolved reads as 0, which ends the loop: adj = 0 +
    // 1 - 0 = 1.
    EXPECT_EQ(Helper::ResolveArgumentValueWithAdjustors(PresetString(u"adj").get(), *loop, nullptr), 1);
    // Of two guides with one name the later wins, and it sees the earlier one under that name. The
    // first g is 1 * 2 / 1 = 2. For adj1 the chain adj1, adj2, adj1 stops at 0, so adj2 is 1 and
    // adj1 is 2. The second g is 2 + 2 - 0 = 4.
    EXPECT_EQ(Helper::ResolveArgumentValueWithAdjustors(PresetString(u"g").get(), *loop, nullptr), 4);
    Ref<MutableArray> paths = Helper::GetShapePathsForAdjustors_(*loop, 100, 100, nullptr);
    ASSERT_EQ(paths->Count(), 1u);
    KelmoPath* path = PathAt(*paths, 0);
    // move, line to (0, 0), the short cubic left out, arc, unknown as close.
    ASSERT_EQ(path->GetPathPointCount(), 4u);
    // The guide value arrives as it is, although the shape is 100 wide: the width counts as 1 in
    // evaluation, so x is 4 and not 0.04.
    EXPECT_EQ(path->GetPathPoint(0)->x1, 4);
    EXPECT_EQ(path->GetPathPoint(2)->type, KelmoPathPoint::kArcTo);
    EXPECT_EQ(path->GetPathPoint(3)->type, KelmoPathPoint::kClose);

    // A chain of guides far deeper than any preset stops at the cap instead of the stack.
    std::string chain = R"(<all><t><gdLst><gd name="g0" fmla="val 1"/>)";
    // Each guide adds 1 to the one before, and g0 is 1, so without a limit guide number n is worth
    // n + 1.
    for (int i = 1; i < 20000; ++i)
        chain += "<gd name=\"g" + std::to_string(i) + "\" fmla=\"+- g" + std::to_string(i - 1) + " 1 0\"/>";
    chain += "</gdLst></t></all>";
    Ref<PresetShapeDefinition> deep = PresetDefinition(chain);
    // A depth of 100 must still be exact, so the cap may not be set below what this needs. For
    // g19999 just an upper bound is checked, because the value found at the cap is not part of the
    // contract.
    EXPECT_EQ(Helper::ResolveArgumentValueWithAdjustors(PresetString(u"g100").get(), *deep, nullptr), 101);
    EXPECT_LE(Helper::ResolveArgumentValueWithAdjustors(PresetString(u"g19999").get(), *deep, nullptr), 20000);

    // Missing parts and attributes read as absent.
    Ref<PresetShapeDefinition> bare = PresetDefinition(
        "<all><t><rect/><ahLst><ahXY/><other/><ahPolar><pos/></ahPolar></ahLst><cxnLst><cxn/></cxnLst></t></all>");
    EXPECT_TRUE(bare->m_pPathList.empty());
    // The unknown element keeps its place as a null entry, and the handle after it still gets id
    // 3. Code that walks this list has to check for null.
    ASSERT_EQ(bare->m_pAdjustorHandleList.size(), 3u);
    EXPECT_FALSE(bare->m_pAdjustorHandleList[1]);
    EXPECT_EQ(bare->m_pAdjustorHandleList[2]->GetAdjustorHandlerId(), 3u);
    EXPECT_FALSE(bare->m_pAdjustorHandleList[0]->GetPositionXName());
    double x = -1;
    // A connection site without position attributes is still a site: the call succeeds and x reads
    // as 0.
    EXPECT_TRUE(Helper::GetConnectionSite(*bare, 0, nullptr, 10, 10, &x, nullptr, nullptr));
    EXPECT_EQ(x, 0);
    // A definition without paths gives an empty list and not null.
    EXPECT_EQ(Helper::GetShapePathsForAdjustors_(*bare, 10, 10, nullptr)->Count(), 0u);

    // Bad input gives null.
    for (std::string_view bad : { std::string_view("<all><t>"), std::string_view("\xff\xfe<"), std::string_view("") }) {
        Ref<Data> data
            = Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()));
        RefPtr<MutableArray> list = Helper::ReadPresetDefinitionsFromStream_(data.get());
        // Both null and a list of at most one definition are accepted for text that breaks off or
        // cannot be parsed. What counts is that the reader returns.
        if (list) {
            EXPECT_LE(list->Count(), 1u);
        }
    }
    EXPECT_FALSE(Helper::ReadPresetDefinitionsFromStream_(Data::Create().get()));
    EXPECT_FALSE(Helper::ReadPresetDefinitionsFromStream_(nullptr));
    EXPECT_FALSE(Helper::ReadPresetDefinitionsFromXMLFile_(PresetString(u"/nonexistent/presets.xml").get()));
}

TEST(PresetShapeEvaluation, ReadsTheDataFileAndEvaluatesOnSeveralThreads)
{
    std::string data = std::string(KELMO_SHARED_DIR) + "/data/presetShapeDefinitions.xml";
    RefPtr<MutableArray> loaded
        = Helper::ReadPresetDefinitionsFromXMLFile_(PresetString(std::u16string(data.begin(), data.end())).get());
    if (!loaded)
        GTEST_SKIP() << "shared data absent";
    ASSERT_EQ(loaded->Count(), 187u);

    // The same answers on four threads at once as on one.
    std::vector<std::vector<double>> serial(187);
    for (uint32_t id = 0; id < 187; ++id)
        serial[id] = AllNumbers(*Helper::GetShapePathsForAdjustors(
            Handler::FindPresetShapeDefinitionById(id)->GetName(), 300, 170, nullptr));
    // Threads count differences here, and the main thread asserts on the total after the join. The
    // counter is atomic because four threads may raise it at once.
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 3; ++round)
                for (uint32_t id = 0; id < 187; ++id)
                    if (AllNumbers(*Helper::GetShapePathsForAdjustors(
                            Handler::FindPresetShapeDefinitionById(id)->GetName(), 300, 170, nullptr))
                        != serial[id])
                        ++mismatches;
        });
    }
    // The threads hold references to local variables, so they must end before this function does.
    // Destroying a std::thread that was not joined would also terminate the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(PresetShapeEvaluation, DrawingObjectsGetPresetPaths)
{
    // The provider takes the adjust values before the size, unlike the helper. For an unknown name
    // it gives an empty list, so drawing code can loop over the result without a null check.
    Ref<MutableArray> paths = PresetShapePathsProvider::GetShapePathsForAdjustors(KSTR("rect"), nullptr, 2, 1);
    ASSERT_EQ(paths->Count(), 1u);
    EXPECT_EQ(PathAt(*paths, 0)->GetPathPointCount(), 5u);
    EXPECT_EQ(PresetShapePathsProvider::GetShapePathsForAdjustors(KSTR("nothing"), nullptr, 2, 1)->Count(), 0u);
}
