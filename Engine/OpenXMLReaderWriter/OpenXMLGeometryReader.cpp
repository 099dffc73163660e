// OpenXMLReaderWriter: preset names and type numbers, adjust guides read
// and written back, custom paths.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"
#include "Platform/Foundation/Unicode.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// In number order from 1.
constexpr std::u16string_view kQuvPresetNames[] = {
    u"notPrimitive",
    u"chartPlus",
    u"chartStar",
    u"chartX",
    u"chord",
    u"cloud",
    u"corner",
    u"cornerTabs",
    u"decagon",
    u"diagStripe",
    u"dodecagon",
    u"funnel",
    u"gear6",
    u"gear9",
    u"halfFrame",
    u"heptagon",
    u"leftCircularArrow",
    u"leftRightCircularArrow",
    u"leftRightRibbon",
    u"mathDivide",
    u"mathEqual",
    u"mathMinus",
    u"mathMultiply",
    u"mathNotEqual",
    u"mathPlus",
    u"pie",
    u"pieWedge",
    u"plaqueTabs",
    u"round1Rect",
    u"round2DiagRect",
    u"round2SameRect",
    u"snip1Rect",
    u"snip2DiagRect",
    u"snip2SameRect",
    u"snipRoundRect",
    u"star4",
    u"star6",
    u"star7",
    u"star8",
    u"star10",
    u"star12",
    u"swooshArrow",
    u"teardrop",
    u"rect",
    u"textBox",
    u"roundRect",
    u"ellipse",
    u"diamond",
    u"triangle",
    u"rightTriangle",
    u"parallelogram",
    u"trapezoid",
    u"hexagon",
    u"octagon",
    u"plus",
    u"star5",
    u"rightArrow",
    u"thickArrow",
    u"homePlate",
    u"cube",
    u"balloon",
    u"seal",
    u"arc",
    u"line",
    u"plaque",
    u"can",
    u"donut",
    u"straightConnector1",
    u"bentConnector2",
    u"bentConnector3",
    u"bentConnector4",
    u"bentConnector5",
    u"curvedConnector2",
    u"curvedConnector3",
    u"curvedConnector4",
    u"curvedConnector5",
    u"callout1",
    u"callout2",
    u"callout3",
    u"accentCallout1",
    u"accentCallout2",
    u"accentCallout3",
    u"borderCallout1",
    u"borderCallout2",
    u"borderCallout3",
    u"accentBorderCallout1",
    u"accentBorderCallout2",
    u"accentBorderCallout3",
    u"ribbon",
    u"ribbon2",
    u"chevron",
    u"pentagon",
    u"noSmoking",
    u"seal8",
    u"star16",
    u"star32",
    u"wedgeRectCallout",
    u"wedgeRoundRectCallout",
    u"wedgeEllipseCallout",
    u"wave",
    u"foldedCorner",
    u"leftArrow",
    u"downArrow",
    u"upArrow",
    u"leftRightArrow",
    u"upDownArrow",
    u"irregularSeal1",
    u"irregularSeal2",
    u"lightningBolt",
    u"heart",
    u"frame",
    u"quadArrow",
    u"leftArrowCallout",
    u"rightArrowCallout",
    u"upArrowCallout",
    u"downArrowCallout",
    u"leftRightArrowCallout",
    u"upDownArrowCallout",
    u"quadArrowCallout",
    u"bevel",
    u"leftBracket",
    u"rightBracket",
    u"leftBrace",
    u"rightBrace",
    u"leftUpArrow",
    u"bentUpArrow",
    u"bentArrow",
    u"star24",
    u"stripedRightArrow",
    u"notchedRightArrow",
    u"blockArc",
    u"smileyFace",
    u"verticalScroll",
    u"horizontalScroll",
    u"circularArrow",
    u"notchedCircularArrow",
    u"uturnArrow",
    u"curvedRightArrow",
    u"curvedLeftArrow",
    u"curvedUpArrow",
    u"curvedDownArrow",
    u"cloudCallout",
    u"ellipseRibbon",
    u"ellipseRibbon2",
    u"flowChartProcess",
    u"flowChartDecision",
    u"flowChartInputOutput",
    u"flowChartPredefinedProcess",
    u"flowChartInternalStorage",
    u"flowChartDocument",
    u"flowChartMultidocument",
    u"flowChartTerminator",
    u"flowChartPreparation",
    u"flowChartManualInput",
    u"flowChartManualOperation",
    u"flowChartConnector",
    u"flowChartPunchedCard",
    u"flowChartPunchedTape",
    u"flowChartSummingJunction",
    u"flowChartOr",
    u"flowChartCollate",
    u"flowChartSort",
    u"flowChartExtract",
    u"flowChartMerge",
    u"flowChartOfflineStorage",
    u"flowChartOnlineStorage",
    u"flowChartMagneticTape",
    u"flowChartMagneticDisk",
    u"flowChartMagneticDrum",
    u"flowChartDisplay",
    u"flowChartDelay",
    u"flowChartAlternateProcess",
    u"flowChartOffpageConnector",
    u"callout90",
    u"accentCallout90",
    u"borderCallout90",
    u"accentBorderCallout90",
    u"leftRightUpArrow",
    u"sun",
    u"moon",
    u"bracketPair",
    u"bracePair",
    u"seal4",
    u"doubleWave",
    u"actionButtonBlank",
    u"actionButtonHome",
    u"actionButtonHelp",
    u"actionButtonInformation",
    u"actionButtonForwardNext",
    u"actionButtonBackPrevious",
    u"actionButtonEnd",
    u"actionButtonBeginning",
    u"actionButtonReturn",
    u"actionButtonDocument",
    u"actionButtonSound",
    u"actionButtonMovie",
};

constexpr double kTwoPi = 6.28318530717958;

double Real(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    return OpenXMLHelper::RealFromString(value.get());
}

// Turns an adjustor number into its guide name: 0 is "adj", 3 is "adj3", and 11 and 12 are the two
// special names "hf" and "vf". Reading goes the other way through
// PresetShapeDefinitionsHelper::GetAdjustorId, and the two must agree or a value would be written
// back under another name.
std::u16string GuideName(uint32_t adjustor)
{
    if (adjustor == 11)
        return u"hf";
    if (adjustor == 12)
        return u"vf";
    if (adjustor == 0)
        return u"adj";
    std::u16string name = u"adj";
    // The digits are ASCII, so widening them one by one gives valid UTF-16.
    for (char c : std::to_string(adjustor))
        name += static_cast<char16_t>(c);
    return name;
}

// The shape's own spPr (its own prefix), made when create is set.
XMLTag* ShapePropertiesOf(const DrawingMLScope& scope, XMLTag* shape, bool create)
{
    // Also the path for a null shape: the test below returns before the name is read.
    XMLTag* spPr = scope.OwnChild(shape, u"spPr");
    if (spPr || !create || !shape)
        return spPr;
    std::u16string_view name = shape->NameView();
    // The new tag takes the prefix of the shape's own tag: "p:sp" leads to "p:spPr", and a plain
    // "sp" to "spPr". With a fixed prefix the element could end up in a namespace other than its
    // parent's.
    size_t colon = name.find(u':');
    std::u16string qualified = colon == std::u16string_view::npos ? std::u16string(u"spPr")
                                                                  : std::u16string(name.substr(0, colon + 1)) + u"spPr";
    Ref<String> tagName = String::Create(qualified);
    XMLTag* made = shape->GetOrCreateSubTag(tagName.get(), false);
    // The child was made directly on the XML tag, past the scope, so the scope is told about it.
    scope.NoteNewChild(shape, made);
    return made;
}

// Looks before it creates, so repeated calls do not pile up duplicate elements.
XMLTag* GetOrCreateA(const DrawingMLScope& scope, XMLTag* parent, std::u16string_view local)
{
    if (XMLTag* child = scope.Child(parent, Ns::A, local))
        return child;
    return scope.CreateDrawingMLSubTag(parent, local);
}

} // namespace

// Creates the shape object for a preset name. A missing or empty name gives a plain rectangle, and
// null comes back when the object created for the type is not a graphic object, so callers need to
// test the result.
RefPtr<KelmoGraphicObjectBase> OpenXMLReaderWriter::GetShapeFromPrst_(Object* parent, const String* name)
{
    if (!name || name->View().empty())
        return DorvelRectangle::Create(parent, KSTR("rect"));
    RefPtr<KelmoObjectBase> object = KelmoObjectBase::CreateObjectFromType_(ShapeTypeFromPrst(name), name, parent);
    return RefPtr<KelmoGraphicObjectBase>(DynamicCast<KelmoGraphicObjectBase>(object.get()));
}

// The number is the position in the name table plus one, so "chord", the fifth entry, gives 5. The
// comparison is exact, including case. 0 is never a valid type and stands for a null or unknown
// name. Inserting a name in the middle of the table would shift every number after it.
int OpenXMLReaderWriter::QuvShapeTypeFromPrst(const String* name)
{
    if (!name)
        return 0;
    for (size_t i = 0; i < std::size(kQuvPresetNames); ++i) {
        if (kQuvPresetNames[i] == name->View())
            return static_cast<int>(i + 1);
    }
    return 0;
}

// Inverse of QuvShapeTypeFromPrst. The 0 which that method returns for unknown names gives null
// here, as does anything past the table.
String* OpenXMLReaderWriter::PrstFromQuvShapeType(int type)
{
    // The strings are created on the first call and kept for the life of the program, so the same
    // type gives the same pointer each time. Initialising a function-local static runs once even
    // when several threads arrive together.
    static String* const* s_names = [] {
        static String* names[std::size(kQuvPresetNames)];
        for (size_t i = 0; i < std::size(kQuvPresetNames); ++i)
            names[i] = String::CreateConstant(kQuvPresetNames[i]);
        return names;
    }();
    if (type < 1 || type > static_cast<int>(std::size(kQuvPresetNames)))
        return nullptr;
    return s_names[type - 1];
}

// Finds a guide by name in the geometry's avLst. Names are compared without regard to case,
// children other than gd are skipped, and the first match wins when a name occurs twice. Null
// means there is no list or no such guide.
XMLTag* OpenXMLReaderWriter::FindGuide(const DrawingMLScope& scope, XMLTag* prstGeom, std::u16string_view name)
{
    XMLTag* list = scope.Child(prstGeom, Ns::A, u"avLst");
    if (!list)
        return nullptr;
    uint32_t count = list->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* guide = list->GetSubTag(i);
        if (!scope.Is(guide, Ns::A, u"gd"))
            continue;
        RefPtr<String> guideName = DrawingMLScope::Attr(guide, u"name");
        if (guideName && Unicode::EqualsIgnoringCase(guideName->View(), name))
            return guide;
    }
    return nullptr;
}

// Succeeds as soon as the guide exists, whatever its formula holds; making a fraction of it is
// left to the helper. fraction may be null for a caller that merely asks whether the guide is
// there.
bool OpenXMLReaderWriter::DoGetAdjustPercentage(
    const DrawingMLScope& scope, XMLTag* prstGeom, std::u16string_view name, double* fraction)
{
    XMLTag* guide = FindGuide(scope, prstGeom, name);
    if (!guide)
        return false;
    RefPtr<String> formula = DrawingMLScope::Attr(guide, u"fmla");
    if (fraction)
        *fraction = OpenXMLHelper::GetFormulaValueFromString(formula.get());
    return true;
}

bool OpenXMLReaderWriter::DoGetAdjustValue(
    const DrawingMLScope& scope, XMLTag* prstGeom, std::u16string_view name, double* value)
{
    // A guide that was not found is passed on as null and ends in the missing formula test below.
    XMLTag* guide = FindGuide(scope, prstGeom, name);
    RefPtr<String> formula = DrawingMLScope::Attr(guide, u"fmla");
    if (!formula)
        return false;
    std::u16string_view text = formula->View();
    size_t space = text.find(u' ');
    if (space == std::u16string_view::npos || text.find(u' ', space + 1) != std::u16string_view::npos)
        return false;
    Ref<String> number = String::Create(text.substr(space + 1));
    if (value)
        *value = OpenXMLHelper::RealFromString(number.get());
    return true;
}

// Stores an adjust value in the shape's XML, creating spPr, prstGeom, avLst and the guide wherever
// they are missing. An existing guide is rewritten in place, so a name does not appear twice.
void OpenXMLReaderWriter::SetAdjust(const DrawingMLScope& scope, XMLTag* shape, uint32_t adjustor, double value)
{
    XMLTag* spPr = ShapePropertiesOf(scope, shape, true);
    if (!spPr)
        return;
    std::u16string name = GuideName(adjustor);
    XMLTag* prstGeom = GetOrCreateA(scope, spPr, u"prstGeom");
    XMLTag* guide = FindGuide(scope, prstGeom, name);
    if (!guide) {
        XMLTag* list = GetOrCreateA(scope, prstGeom, u"avLst");
        guide = scope.CreateDrawingMLSubTag(list, u"gd");
        if (!guide)
            return;
        guide->SetAttributeEx(KSTR("name"), String::Create(name).get(), true, true);
    }
    // Truncated toward zero and held within int32, so no value is undefined.
    double whole = std::isfinite(value) ? std::trunc(value) : 0;
    // The limits have to be applied before the cast, since converting an out-of-range double to
    // int32_t is undefined. 16666.9 ends as "val 16666" and 3e9 as "val 2147483647"; an infinite
    // value was already turned into 0 above and does not reach the limits.
    whole = std::fmin(std::fmax(whole, -2147483648.0), 2147483647.0);
    std::string digits = std::to_string(static_cast<int32_t>(whole));
    std::u16string formula = u"val ";
    for (char c : digits)
        formula += static_cast<char16_t>(c);
    guide->SetAttributeEx(KSTR("fmla"), String::Create(formula).get(), true, true);
}

// Counterpart of DoGetAdjustPercentage, with the helper turning the fraction into a formula.
// Unlike SetAdjust it takes the guide name itself and does not create a preset geometry: a shape
// without one gets no guide.
void OpenXMLReaderWriter::DoSetAdjustPercentage(
    const DrawingMLScope& scope, XMLTag* shape, std::u16string_view name, double fraction)
{
    XMLTag* spPr = ShapePropertiesOf(scope, shape, true);
    XMLTag* prstGeom = scope.Child(spPr, Ns::A, u"prstGeom");
    if (!prstGeom)
        return;
    XMLTag* guide = FindGuide(scope, prstGeom, name);
    // The new guide is named before its formula is set below; without the name FindGuide could not
    // find it again.
    if (!guide) {
        XMLTag* list = GetOrCreateA(scope, prstGeom, u"avLst");
        guide = scope.CreateDrawingMLSubTag(list, u"gd");
        if (!guide)
            return;
        guide->SetAttributeEx(KSTR("name"), String::Create(name).get(), true, true);
    }
    guide->SetAttributeEx(KSTR("fmla"), OpenXMLHelper::GetStringFromFormulaValue(fraction).get(), true, true);
}

void OpenXMLReaderWriter::DoRemoveGuide(const DrawingMLScope& scope, XMLTag* shape, std::u16string_view name)
{
    // Passes false so that removing a guide never creates shape properties as a side effect.
    XMLTag* prstGeom = scope.Child(ShapePropertiesOf(scope, shape, false), Ns::A, u"prstGeom");
    XMLTag* guide = FindGuide(scope, prstGeom, name);
    // A guide that was found came from this same avLst, so the list cannot be null here. When a
    // name occurs twice, one call removes the first of them.
    if (guide)
        scope.Child(prstGeom, Ns::A, u"avLst")->DeleteSubTag(guide);
}

// Carries the adjust guides of the preset geometry over to the object. Lines and triangles have a
// dedicated property fed by one guide, while a KelmoComplexShape receives the whole list by
// adjustor number.
void OpenXMLReaderWriter::SetupShapeAdjustors(KelmoObjectBase* object, OpenXMLShapeProperties* properties)
{
    if (!object || !properties)
        return;
    const DrawingMLScope& scope = properties->GetScope();
    XMLTag* prstGeom = nullptr;
    // The nearest level with a preset geometry supplies all guides. If the shape's own geometry
    // has an empty list, the guides of its parent are not consulted.
    for (const OpenXMLShapeProperties* level = properties; level && !prstGeom; level = level->GetParent()) {
        if (const DML_20_1_2_2_spPr* spPr = level->GetShapeSpPr())
            prstGeom = OpenXMLShapeProperties::TagOf(spPr->m_prstGeom.get());
    }
    if (!prstGeom)
        return;
    auto* line = DynamicCast<KelmoLine>(object);
    double fraction = 0;
    // Lines of type kConnectorLine take no connection point. For the others "adj1" sets it, and if
    // that guide is absent the line keeps its current one.
    if (line && line->GetConnectorType() != KelmoLine::kConnectorLine) {
        if (DoGetAdjustPercentage(scope, prstGeom, u"adj1", &fraction))
            line->SetConnectionPoint_(fraction);
    } else if (auto* triangle = DynamicCast<DorvelTriangle>(object)) {
        if (DoGetAdjustPercentage(scope, prstGeom, u"adj", &fraction))
            triangle->SetApexRatio_(fraction);
    }
    // Tested separately from the chain above and not as another branch of it, so an object that is
    // also a KelmoComplexShape gets both treatments.
    auto* shape = DynamicCast<KelmoComplexShape>(object);
    XMLTag* list = scope.Child(prstGeom, Ns::A, u"avLst");
    if (!shape || !list)
        return;
    uint32_t count = list->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        RefPtr<String> name = DrawingMLScope::Attr(list->GetSubTag(i), u"name");
        double value = 0;
        // The value is looked up again by name, so of two guides with the same name both rounds
        // see the first one's value. Formulas that are not constants are passed over, and the
        // shape keeps its default for them.
        if (name && DoGetAdjustValue(scope, prstGeom, name->View(), &value))
            shape->SetOrAddAdjustValue_(PresetShapeDefinitionsHelper::GetAdjustorId(name.get()), value);
    }
}

// Builds a shape from a custom geometry. Null means the tag has none, which lets the caller try a
// preset instead. Points and radii are stored as fractions of the path's own width and height, so
// the result does not depend on the units used in the file.
RefPtr<KelmoComplexShape> OpenXMLReaderWriter::ReadCustGeomShape(
    const DrawingMLScope& scope, Object* parent, XMLTag* shapeTag)
{
    XMLTag* spPr = scope.OwnChild(shapeTag, u"spPr");
    XMLTag* geometry = scope.Child(spPr, Ns::A, u"custGeom");
    if (!geometry)
        return nullptr;
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(parent, nullptr);
    XMLTag* ext = scope.Path(spPr, { u"xfrm", u"ext" });
    // Fallback size for paths that state none. Without an extent it is 1, so dividing by it leaves
    // the coordinates unchanged.
    double defaultWidth = ext ? Real(ext, u"cx") : 1;
    double defaultHeight = ext ? Real(ext, u"cy") : 1;
    Ref<MutableArray> paths = MutableArray::Create();
    XMLTag* list = scope.Child(geometry, Ns::A, u"pathLst");
    uint32_t pathCount = list ? list->GetSubTagCount() : 0;
    for (uint32_t p = 0; p < pathCount; ++p) {
        XMLTag* pathTag = list->GetSubTag(p);
        if (!scope.Is(pathTag, Ns::A, u"path"))
            continue;
        // 0 (or a missing size) means the shape's size; when that is 0 too
        // the path has no size to be a fraction of, and is skipped.
        double w = Real(pathTag, u"w");
        double h = Real(pathTag, u"h");
        // The negated test also catches NaN. Width and height fall back separately, so a path may
        // state one and take the other from the shape.
        if (!(w > 0))
            w = defaultWidth;
        if (!(h > 0))
            h = defaultHeight;
        // Guards every division below, as w and h are divisors for all coordinates. The other
        // paths of the shape are still read.
        if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
            continue;
        Ref<KelmoPath> path = KelmoPath::Create();
        uint32_t commandCount = pathTag->GetSubTagCount();
        for (uint32_t c = 0; c < commandCount; ++c) {
            XMLTag* command = pathTag->GetSubTag(c);
            // close and arcTo are handled before the points are fetched, because they have no pt
            // children and would otherwise be dropped by the test for a first point.
            if (scope.Is(command, Ns::A, u"close")) {
                path->Close();
                continue;
            }
            if (scope.Is(command, Ns::A, u"arcTo")) {
                // Whole degrees, cut toward zero, then radians.
                auto angle = [&](const char16_t* name) {
                    // 5430000 / 60000 is 90.5, cut to 90, which becomes 90 / 360 * kTwoPi, a
                    // quarter turn. The sweep goes through the same steps and keeps its sign.
                    double degrees = std::trunc(Real(command, name) / 60000);
                    return degrees / 360 * kTwoPi;
                };
                // The vertical radius comes first and is measured against the height, the
                // horizontal one against the width; swapping them would distort arcs on paths that
                // are not square.
                path->ArcTo(Real(command, u"hR") / h, Real(command, u"wR") / w, angle(u"stAng"), angle(u"swAng"));
                continue;
            }
            // Up to three points are fetched at once, and missing ones are null. A curve is added
            // only if it has all the points it needs: two for quadBezTo, three for cubicBezTo. An
            // incomplete command is skipped and the path goes on with the next.
            XMLTag* points[3] = { scope.Child(command, Ns::A, u"pt", 0), scope.Child(command, Ns::A, u"pt", 1),
                scope.Child(command, Ns::A, u"pt", 2) };
            if (!points[0])
                continue;
            // With w = 200, x = 50 becomes 0.25. The lambdas read through points[i], so they may
            // be called just for indexes already tested, as the conditions below do.
            auto x = [&](int i) { return Real(points[i], u"x") / w; };
            auto y = [&](int i) { return Real(points[i], u"y") / h; };
            if (scope.Is(command, Ns::A, u"moveTo"))
                path->MoveToPoint(x(0), y(0));
            else if (scope.Is(command, Ns::A, u"lnTo"))
                path->LineToPoint(x(0), y(0));
            else if (scope.Is(command, Ns::A, u"quadBezTo") && points[1])
                path->QuadBezToPoint(x(0), y(0), x(1), y(1));
            else if (scope.Is(command, Ns::A, u"cubicBezTo") && points[1] && points[2])
                path->CubicBezToPoint(x(0), y(0), x(1), y(1), x(2), y(2));
        }
        paths->Add(RefPtr<Object>(std::move(path)));
    }
    // Set even when no path was usable: the shape then has an empty list, and the caller still
    // gets a shape and not null.
    shape->SetPaths_(std::move(paths));
    return shape;
}

} // namespace kelmo
