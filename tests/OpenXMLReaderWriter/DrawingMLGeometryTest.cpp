// Preset names and numbers, adjust guides read and written back, custom
// paths.

#include "DrawingMLTestSupport.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Wraps the given properties in the smallest p:sp these tests need, always with id 2 and name S.
// It declares no namespaces, so the text it's placed in must bind p and whatever prefix spPr uses.
std::u16string GeometrySp(const std::u16string& spPr)
{
    return u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" + spPr
        + u"</p:spPr></p:sp>";
}

// Gives null for a shape without paths, an index past either end or an element that isn't a
// KelmoPath, so a test can assert on the result before it reads fields. The pointer is borrowed
// from the shape, so the container holding the shape must stay alive while it's used.
KelmoPathPoint* PointOf(KelmoComplexShape& shape, uint32_t path, uint32_t index)
{
    MutableArray* paths = shape.GetPaths();
    // The bound is checked before Elements() is indexed. The point index gets its own check below,
    // once the element is known to be a path.
    if (!paths || path >= paths->Count())
        return nullptr;
    auto* p = DynamicCast<KelmoPath>(paths->Elements()[path].get());
    return p && index < p->GetPathPointCount() ? p->GetPathPoint(index) : nullptr;
}

} // namespace

// Checks the two numberings of a preset name side by side: the coarse type, which several names
// share, and the finer number, which leads back to exactly one name for the rows that have one.
TEST(DrawingMLNames, PresetNamesAndTypeNumbers)
{
    struct Case {
        const char16_t* name;
        int type;
        // 0 means that the name has no finer number, and the way back is then skipped.
        int quvType;
    };
    // Type 15 is shared by heart, actionButtonMovie and notPrimitive, so only their finer numbers
    // 110, 196 and 1 tell them apart. "Rect" and "rect" both give type 8, but only the exact
    // spelling gives 44.
    const Case cases[] = {
        { u"Rect", 8, 0 }, // case ignored for the type, counted for the finer number
        { u"ELLIPSE", 6, 0 },
        { u"rect", 8, 44 },
        { u"heart", 15, 110 },
        { u"rtTriangle", 7, 0 },
        { u"borderCallout1", 53, 83 },
        { u"lightningBolt", 26, 109 },
        { u"actionButtonMovie", 15, 196 },
        { u"notPrimitive", 15, 1 },
        { u"bentConnector3", 4, 70 },
    };
    for (const Case& c : cases) {
        // Narrows the name one code unit at a time, which is enough for the ASCII names in the
        // table.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        Ref<String> name = String::Create(c.name);
        EXPECT_EQ(OpenXMLReaderWriter::ShapeTypeFromPrst(name.get()), c.type);
        EXPECT_EQ(OpenXMLReaderWriter::QuvShapeTypeFromPrst(name.get()), c.quvType);
        // The number 0 has no name, as checked below, so calling View() on its result would go
        // through null.
        if (c.quvType) {
            EXPECT_EQ(OpenXMLReaderWriter::PrstFromQuvShapeType(c.quvType)->View(), name->View());
        }
    }
    // The coarse number doesn't lead back to the name it came from: rtTriangle was read as 7
    // above, yet 7 is written as triangle.
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromShapeType(7)->View(), u"triangle");
    // borderCallout1 reads as 53, but 53 has no name to write, so a caller has to handle null even
    // for a number the reader produced.
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromShapeType(53), nullptr);
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromQuvShapeType(0), nullptr);
    // actionButtonMovie has 196, so 197 checks the first number past it, as 0 checks the one
    // before notPrimitive's 1.
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromQuvShapeType(197), nullptr);

    // The shape is built from the name alone, with no scope or tag given. The RefPtr keeps it
    // alive for the raw pointer taken from the cast.
    RefPtr<KelmoGraphicObjectBase> heart = OpenXMLReaderWriter::GetShapeFromPrst_(nullptr, KSTR("heart"));
    auto* complex = DynamicCast<KelmoComplexShape>(heart.get());
    ASSERT_TRUE(complex && complex->GetPresetShapeType());
    EXPECT_EQ(complex->GetPresetShapeType()->View(), u"heart");
    RefPtr<KelmoGraphicObjectBase> empty = OpenXMLReaderWriter::GetShapeFromPrst_(nullptr, KSTR(""));
    auto* rectangle = DynamicCast<KelmoComplexShape>(empty.get());
    ASSERT_TRUE(rectangle && rectangle->GetPresetShapeType());
    EXPECT_EQ(rectangle->GetPresetShapeType()->View(), u"rect");
}

// Reads the same kind of guide through both readers: one divides by 100000, the other returns the
// number as written. Their return value says whether a guide was found, which isn't the same as
// the guide holding a usable number.
TEST(DrawingMLGeometry, GuidesReadAsFractionAndRawValue)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<XMLDocument> document = setup->Parse(
        u"<a:prstGeom prst=\"wedgeRectCallout\"><a:avLst><a:gd name=\"ADJ\" fmla=\"val 50000\"/>"
        u"<a:gd name=\"adj2\" fmla=\"*/ 1 2\"/><a:gd name=\"adj3\" fmla=\"pin 0 5 10\"/></a:avLst></a:prstGeom>");
    // Parse puts the fragment under a root of its own, so the geometry is the root's first child.
    XMLTag* prstGeom = document->GetRootTag()->GetSubTag(0);
    const DrawingMLScope& scope = setup->GetScope();
    // Starting at -1 makes a reader that returns true without storing anything fail the checks
    // below.
    double fraction = -1, raw = -1;
    EXPECT_TRUE(OpenXMLReaderWriter::DoGetAdjustPercentage(scope, prstGeom, u"adj", &fraction)) << "case ignored";
    // 50000 / 100000 = 0.5.
    EXPECT_DOUBLE_EQ(fraction, 0.5);
    EXPECT_TRUE(OpenXMLReaderWriter::DoGetAdjustValue(scope, prstGeom, u"adj", &raw));
    EXPECT_DOUBLE_EQ(raw, 50000);
    // fraction still holds 0.5 from the read above, so the 0 expected next must have been stored
    // by this call.
    EXPECT_TRUE(OpenXMLReaderWriter::DoGetAdjustPercentage(scope, prstGeom, u"adj2", &fraction));
    EXPECT_EQ(fraction, 0) << "not a val formula: found, with 0";
    EXPECT_FALSE(OpenXMLReaderWriter::DoGetAdjustValue(scope, prstGeom, u"adj3", &raw)) << "four words";
    EXPECT_FALSE(OpenXMLReaderWriter::DoGetAdjustPercentage(scope, prstGeom, u"adj9", &fraction));
}

// Each case writes one guide into a shape that lacks some of the elements around it, then looks up
// every level that SetAdjust had to make or reuse.
TEST(DrawingMLGeometry, SetAdjustWritesGuidesUnderTheShapesOwnProperties)
{
    struct Case {
        const char* what;
        std::u16string shape;
        // The number picks the guide's name: 0 gives adj, 2 gives adj2 and 11 gives hf.
        uint32_t adjustor;
        double value;
        const char16_t* spPrName;
        const char16_t* name;
        const char16_t* formula;
    };
    // The values also pin down the conversion to a whole number. -8333.9 is cut towards zero to
    // -8333, where rounding down would give -8334, and 1e300 is held at the largest 32-bit int,
    // 2147483647.
    const Case cases[] = {
        { "a new guide", GeometrySp(u"<a:prstGeom prst=\"wedgeRectCallout\"/>"), 2, -8333.9, u"p:spPr", u"adj2",
            u"val -8333" },
        { "hf for 11, on a shape without spPr (made with its own prefix)",
            u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/></p:nvSpPr></p:sp>", 11, 5, u"p:spPr", u"hf", u"val 5" },
        { "a worksheet shape keeps its xdr prefix",
            u"<xdr:sp xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"/>", 0, 1e300,
            u"xdr:spPr", u"adj", u"val 2147483647" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<XMLDocument> document = setup->Parse(c.shape);
        XMLTag* shape = document->GetRootTag()->GetSubTag(0);
        OpenXMLReaderWriter::SetAdjust(setup->GetScope(), shape, c.adjustor, c.value);
        // When the look-up by bare name finds nothing, the last child is taken, which is where
        // spPr stands in all three shapes once the guide is written. The name check below confirms
        // that it's the right element.
        XMLTag* spPr = shape->FindSubTag(KSTR("spPr"), 0);
        if (!spPr)
            spPr = shape->GetSubTag(shape->GetSubTagCount() - 1);
        ASSERT_TRUE(spPr);
        // A spPr that had to be made takes the prefix of its shape, so xdr:sp gets xdr:spPr and
        // not p:spPr.
        EXPECT_EQ(spPr->NameView(), std::u16string_view(c.spPrName));
        XMLTag* prstGeom = setup->GetScope().Child(spPr, DrawingMLScope::Ns::A, u"prstGeom");
        XMLTag* guide = OpenXMLReaderWriter::FindGuide(setup->GetScope(), prstGeom, c.name);
        ASSERT_TRUE(guide);
        EXPECT_EQ(DrawingMLScope::Attr(guide, u"fmla")->View(), std::u16string_view(c.formula));
        // Writing again changes the guide, never adds a second.
        OpenXMLReaderWriter::SetAdjust(setup->GetScope(), shape, c.adjustor, 7);
        // The second write goes to the same adjustor with another value. Had it missed the guide
        // already there, the list would hold two.
        EXPECT_EQ(setup->GetScope().Child(prstGeom, DrawingMLScope::Ns::A, u"avLst")->GetSubTagCount(), 1u);
    }
}

// Every case writes the same guide twice, checks the names and declarations that came out, then
// saves the part and reads the value back from the saved bytes.
TEST(DrawingMLGeometry, WritesUnderDeclarationsBelowThePartRoot)
{
    // The part's root declares only "p" (and, in the last case, "a" for
    // another vocabulary); DrawingML is bound further down or nowhere. What
    // is written must name DrawingML where it stands and be found again.
    struct Case {
        const char* what;
        std::u16string part;
        const char16_t* prstGeomName;
        const char16_t* avLstName;
        const char16_t* gdName;
        bool prstGeomDeclares; // the rest need no declaration of their own
    };
    // The two declarations are kept as strings so that each case can place them on the root, on
    // p:cSld or on both. DrawingML is bound to q instead of the usual a, so code that assumed a
    // fixed prefix would fail.
    const std::u16string p = u"xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
    const std::u16string q = u"xmlns:q=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
    // In the last case a can't be used as it stands, since at that point it means urn:other.
    // prstGeom therefore rebinds it with an xmlns:a of its own, and avLst and gd below it inherit
    // that binding without repeating it.
    const Case cases[] = {
        { "q on p:cSld, a guide list made under an existing prstGeom",
            u"<p:sld " + p + u"><p:cSld " + q + u"><p:spTree>" + GeometrySp(u"<q:prstGeom prst=\"wedgeRectCallout\"/>")
                + u"</p:spTree></p:cSld></p:sld>",
            u"q:prstGeom", u"q:avLst", u"q:gd", false },
        { "p and q both on p:cSld, spPr made with the shape's prefix",
            u"<p:sld " + p + u"><p:cSld " + p + u" " + q
                + u"><p:spTree><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/></p:nvSpPr></p:sp></p:spTree>"
                  u"</p:cSld></p:sld>",
            u"q:prstGeom", u"q:avLst", u"q:gd", false },
        { "no DrawingML prefix anywhere and a bound to another vocabulary: the new element declares its own",
            u"<p:sld " + p
                + u" xmlns:a=\"urn:other\"><p:cSld><p:spTree><p:sp><p:nvSpPr><p:cNvPr id=\"2\" "
                  u"name=\"S\"/></p:nvSpPr></p:sp></p:spTree></p:cSld></p:sld>",
            u"a:prstGeom", u"a:avLst", u"a:gd", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole part is parsed directly instead of through setup->Parse, so its document has
        // to be added to the scope by hand before any look-up.
        Ref<XMLDocument> document = ParseText(c.part);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        DrawingMLScope& scope = setup->GetScope();
        scope.AddDocument(document.get());
        XMLTag* root = document->GetRootTag();
        XMLTag* tree
            = scope.Path(scope.Child(root, DrawingMLScope::Ns::P, u"cSld"), { u"spTree" }, DrawingMLScope::Ns::P);
        ASSERT_TRUE(tree);
        XMLTag* shape = tree->GetSubTag(0);
        OpenXMLReaderWriter::SetAdjust(scope, shape, 2, 5);
        // The second write has to find the spPr, prstGeom, avLst and gd left by the first, through
        // whatever prefix they were given.
        OpenXMLReaderWriter::SetAdjust(scope, shape, 2, 7);
        XMLTag* spPr = scope.OwnChild(shape, u"spPr");
        ASSERT_TRUE(spPr);
        // The two children are nvSpPr and spPr. A second write that didn't recognise the first
        // spPr would have made a third.
        EXPECT_EQ(shape->GetSubTagCount(), 2u) << "one spPr, found again";
        // The look-up goes by namespace, so the same call finds q:prstGeom in the first two cases
        // and a:prstGeom in the last.
        XMLTag* prstGeom = scope.Child(spPr, DrawingMLScope::Ns::A, u"prstGeom");
        ASSERT_TRUE(prstGeom);
        EXPECT_EQ(prstGeom->NameView(), std::u16string_view(c.prstGeomName));
        XMLTag* avLst = scope.Child(prstGeom, DrawingMLScope::Ns::A, u"avLst");
        ASSERT_TRUE(avLst);
        EXPECT_EQ(avLst->NameView(), std::u16string_view(c.avLstName));
        EXPECT_EQ(static_cast<bool>(DrawingMLScope::Attr(prstGeom, u"xmlns:a")), c.prstGeomDeclares);
        EXPECT_FALSE(DrawingMLScope::Attr(avLst, u"xmlns:a"));
        // An assertion rather than an expectation, because the next line reads the first child.
        ASSERT_EQ(avLst->GetSubTagCount(), 1u) << "the second write found the first guide";
        EXPECT_EQ(avLst->GetSubTag(0)->NameView(), std::u16string_view(c.gdName));
        double value = 0;
        EXPECT_TRUE(OpenXMLReaderWriter::DoGetAdjustValue(scope, prstGeom, u"adj2", &value));
        EXPECT_EQ(value, 7);
        // What was written reads back the same in a fresh scope.
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
        ASSERT_TRUE(document->WriteToStream(*stream, -1));
        uint32_t length = 0;
        const uint8_t* bytes = stream->GetBytes(&length);
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        // Parsing can fail and give null, so the result is checked before releaseNonNull turns it
        // into a Ref.
        RefPtr<XMLDocument> written = XMLHelper::ParseXMLData(bytes, length, *options);
        ASSERT_TRUE(written && written->GetRootTag());
        Ref<XMLDocument> again = written.releaseNonNull();
        // A second setup shares nothing with the scope used for writing, so the value can only be
        // found through the declarations that were saved.
        Ref<FragmentSetup> fresh = FragmentSetup::Create();
        fresh->GetScope().AddDocument(again.get());
        XMLTag* againRoot = again->GetRootTag();
        XMLTag* againShape = fresh->GetScope()
                                 .Path(fresh->GetScope().Child(againRoot, DrawingMLScope::Ns::P, u"cSld"),
                                     { u"spTree" }, DrawingMLScope::Ns::P)
                                 ->GetSubTag(0);
        XMLTag* againGeometry = fresh->GetScope().Child(
            fresh->GetScope().OwnChild(againShape, u"spPr"), DrawingMLScope::Ns::A, u"prstGeom");
        value = 0;
        EXPECT_TRUE(OpenXMLReaderWriter::DoGetAdjustValue(fresh->GetScope(), againGeometry, u"adj2", &value));
        EXPECT_EQ(value, 7);
    }
}

// Follows guides one step further, from the markup into the objects built from it: two connectors
// with the same guide but different presets, then a callout with two guides.
TEST(DrawingMLGeometry, AdjustValuesOfNewObjects)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<KelmoObjectGroup> container = setup->Read(
        u"<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"1\" name=\"A\"/></p:nvCxnSpPr><p:spPr><a:prstGeom "
        u"prst=\"bentConnector3\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 25000\"/></a:avLst></a:prstGeom></p:spPr>"
        u"</p:cxnSp><p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"2\" name=\"B\"/></p:nvCxnSpPr><p:spPr><a:prstGeom "
        u"prst=\"line\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 25000\"/></a:avLst></a:prstGeom></p:spPr>"
        u"</p:cxnSp>"
        + GeometrySp(u"<a:prstGeom prst=\"wedgeRectCallout\"><a:avLst><a:gd name=\"adj1\" fmla=\"val -20833\"/>"
                     u"<a:gd name=\"adj2\" fmla=\"val 62500\"/></a:avLst></a:prstGeom>"));
    auto* bent = DynamicCast<KelmoLine>(container->GetObjectAtIndex(0));
    auto* straight = DynamicCast<KelmoLine>(container->GetObjectAtIndex(1));
    auto* callout = DynamicCast<KelmoComplexShape>(container->GetObjectAtIndex(2));
    ASSERT_TRUE(bent && straight && callout);
    // 25000 / 100000 = 0.25. Connectors hold the fraction, while the callout below keeps its raw
    // numbers.
    EXPECT_DOUBLE_EQ(bent->GetConnectionPoint(), 0.25);
    EXPECT_EQ(straight->GetConnectionPoint(), 0) << "a straight connector ignores adj1";
    ASSERT_TRUE(callout->GetAdjustors());
    // Keyed by id, so the order of the adjustors doesn't matter. An id that's missing reads as 0
    // through operator[] and fails its check.
    std::map<uint32_t, double> values;
    for (const RefPtr<Object>& element : callout->GetAdjustors()->Elements()) {
        if (auto* adjustor = DynamicCast<KelmoAdjustor>(element.get()))
            values[adjustor->m_uiAdjId] = adjustor->m_dAdjust;
    }
    EXPECT_EQ(values[1], -20833);
    EXPECT_EQ(values[2], 62500);
}

// A path without w and h is measured against the shape's extent, here 914400 by 457200, and a path
// with them against its own size. Both cases are read from one shape.
TEST(DrawingMLGeometry, CustomPathsMapToFractionsOfTheirSize)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<KelmoObjectGroup> container = setup->Read(GeometrySp(
        u"<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm><a:custGeom><a:avLst/>"
        u"<a:gdLst/><a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/><a:pathLst><a:path><a:moveTo><a:pt x=\"457200\" "
        u"y=\"228600\"/></a:moveTo><a:lnTo><a:pt x=\"wd2\" y=\"914400\"/></a:lnTo><a:arcTo hR=\"228600\" "
        u"wR=\"457200\" stAng=\"5430000\" swAng=\"-5400000\"/><a:cubicBezTo><a:pt x=\"0\" y=\"0\"/></a:cubicBezTo>"
        u"<a:close/></a:path><a:path w=\"100\" h=\"200\"><a:quadBezTo><a:pt x=\"50\" y=\"50\"/><a:pt x=\"100\" "
        u"y=\"200\"/></a:quadBezTo></a:path></a:pathLst></a:custGeom>"));
    auto* shape = DynamicCast<KelmoComplexShape>(container->GetObjectAtIndex(0));
    ASSERT_TRUE(shape);
    // A custom geometry leaves the preset name unset.
    EXPECT_EQ(shape->GetPresetShapeType(), nullptr);
    KelmoPathPoint* move = PointOf(*shape, 0, 0);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, KelmoPathPoint::kMoveTo);
    // 457200 / 914400 = 0.5 across and 228600 / 457200 = 0.5 down.
    EXPECT_DOUBLE_EQ(move->x1, 0.5);
    EXPECT_DOUBLE_EQ(move->y1, 0.5);
    KelmoPathPoint* line = PointOf(*shape, 0, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->x1, 0) << "a guide name reads as 0";
    // 914400 / 457200 = 2, so a point outside the shape keeps its place and isn't held at 1.
    EXPECT_DOUBLE_EQ(line->y1, 2);
    KelmoPathPoint* arc = PointOf(*shape, 0, 2);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->type, KelmoPathPoint::kArcTo);
    // Angles come in 60000ths of a degree: 5430000 / 60000 = 90.5, cut to 90 and then turned into
    // radians. The sweep of -5400000 gives -90 and keeps its sign.
    EXPECT_DOUBLE_EQ(arc->stAng, 90.0 / 360 * kTwoPi) << "90.5 degrees cut to whole degrees";
    EXPECT_DOUBLE_EQ(arc->swAng, -90.0 / 360 * kTwoPi);
    // The vertical radius is divided by the height, 228600 / 457200, and the horizontal one by the
    // width, 457200 / 914400.
    EXPECT_DOUBLE_EQ(arc->hR, 0.5);
    EXPECT_DOUBLE_EQ(arc->wR, 0.5);
    // Index 3 follows move, line and arc directly. Had the incomplete cubic been added, the close
    // would stand at 4.
    KelmoPathPoint* close = PointOf(*shape, 0, 3);
    ASSERT_TRUE(close) << "a cubic without three points adds nothing";
    EXPECT_EQ(close->type, KelmoPathPoint::kClose);
    KelmoPathPoint* quad = PointOf(*shape, 1, 0);
    ASSERT_TRUE(quad);
    // The second path is 100 by 200, so (50, 50) becomes 0.5 and 0.25, and the end point (100,
    // 200) becomes 1 and 1.
    EXPECT_DOUBLE_EQ(quad->x1, 0.5);
    EXPECT_DOUBLE_EQ(quad->y1, 0.25);
    EXPECT_DOUBLE_EQ(quad->x2, 1);
    EXPECT_DOUBLE_EQ(quad->y2, 1);
}

// A size check for the path reader. No time is measured, so work that grew with the square of the
// point count would show up only as a very long run.
TEST(DrawingMLGeometry, AMillionPointsReadInOnePass)
{
    std::u16string points;
    // Each repeated piece is 36 characters, so 40 per point reserves enough for the whole string
    // at once.
    points.reserve(1000000 * 40);
    for (int i = 0; i < 1000000; ++i)
        points += u"<a:lnTo><a:pt x=\"1\" y=\"1\"/></a:lnTo>";
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<KelmoObjectGroup> container = setup->Read(
        GeometrySp(u"<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2\" cy=\"2\"/></a:xfrm><a:custGeom><a:pathLst><a:path>"
            + points + u"</a:path></a:pathLst></a:custGeom>"));
    auto* shape = DynamicCast<KelmoComplexShape>(container->GetObjectAtIndex(0));
    ASSERT_TRUE(shape);
    auto* path = DynamicCast<KelmoPath>(shape->GetPaths()->Elements()[0].get());
    ASSERT_TRUE(path);
    // The exact count shows that no limit cuts the path short and no point is dropped.
    EXPECT_EQ(path->GetPathPointCount(), 1000000u);
}
