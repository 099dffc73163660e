// kelmo dump's "shapes" printer over hand-built drawing objects, against a
// golden file (tests/Kelmo/golden/shapes_built.txt).

#include "ShapeViews.h"

#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace kelmo::tool {
namespace {

// Drawings are built in memory through the object model, printed with DumpShapes and checked
// either against a whole golden text or for chosen fields. The golden file is read in binary mode,
// so its line ends are compared byte for byte. A missing file is reported but doesn't stop the
// test, which then compares the dump with an empty text as well. BuildDrawing sets unlike values
// on neighbouring properties, so that a mixed-up field changes the output.
std::string ReadShapesGolden(const std::string& name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Kelmo/golden/shapes_" + name + ".txt", std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing golden file shapes_" << name << ".txt";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A rotated, flipped, filled rectangle; an arrowheaded line; a picture with
// a crop; a gradient rounded rectangle with an adjust value; a group with a
// scaled child space holding a hidden freeform.
Ref<KelmoObjectGroup> BuildDrawing()
{
    Ref<KelmoObjectGroup> page = KelmoObjectGroup::Create(nullptr, true);

    // NewRectangle also puts the shape into the page, so no AddObject follows. The cast is needed
    // to reach the setters of the more specific class.
    auto* rect = DynamicCast<KelmoGraphicObjectBase>(page->NewRectangle(KSTR("rect"), 1, 1, 3, 2));
    // The angle is passed in radians: 30 degrees is about 0.5236.
    rect->SetRotation_(30 * 3.14159265358979 / 180);
    rect->SetFlipX_(true);
    rect->SetFillColor_(0x3366CCFF);
    rect->SetFillType_(1);
    rect->GetLineStyle()->SetHasLine_(true);
    rect->GetLineStyle()->SetColor_(0x000000FF);
    rect->GetLineStyle()->SetThickness_(1.5);
    rect->GetLineStyle()->SetStyle_(2);

    auto* line = DynamicCast<KelmoLine>(page->NewLine(0, 0.5, 4, 4.5, 4));
    line->GetLineStyle()->SetHasLine_(true);
    // Start and end get different styles, so a printer that swapped the two ends would no longer
    // match.
    line->SetStartArrowheadStyle_(2);
    line->SetEndArrowheadStyle_(1);

    // Creating a picture with the page as parent isn't the whole job: it is added to the page by
    // AddObject below.
    Ref<KelmoImage> picture = KelmoImage::Create(page.get(), KSTR("rect"));
    picture->SetPosition_(5, 1);
    picture->SetEnd_(7, 2.5);
    picture->GetOrCreateFillStyle()->SetFillType_(2);
    // The four crop values differ from one another, so each one can be told apart in the output.
    picture->GetOrCreateFillStyle()->SetCropInfo_(0.1, 0, 0.25, 0.5);
    page->AddObject(Ref<KelmoObjectBase>(picture));

    auto* rounded = DynamicCast<KelmoComplexShape>(page->NewRectangle(KSTR("roundRect"), 5, 3, 6, 3.5));
    rounded->SetOrAddAdjustValue_(0, 25000);
    KelmoGradient* gradient = rounded->GetOrCreateFillStyle()->GetOrCreateGradient();
    gradient->SetGradientColor_(0, 0xFF0000FF);
    gradient->SetGradientColor_(1, 0x0000FF80);
    gradient->SetAngle_(270);
    rounded->GetOrCreateFillStyle()->SetFillType_(3);

    KelmoObjectGroup* group = page->NewGroup();
    // The group spans 0 to 4 by 5 to 7, while its child space is 2 by 2, so children are scaled by
    // 2 across and 1 down. The freeform from 0.5 to 1.5 across would lie at 1 to 3 on the page.
    group->SetExtent_(0, 5, 4, 7);
    group->SetChPos_(0, 0);
    group->SetChEnd_(2, 2);
    Ref<KelmoComplexShape> freeform = KelmoComplexShape::Create(group, nullptr);
    freeform->SetPosition_(0.5, 0.5);
    freeform->SetEnd_(1.5, 1);
    freeform->SetHidden_(true);
    std::vector<uint8_t> vertices(32, 0);
    // The array from Create is a temporary that lives until the end of this statement, so the raw
    // pointer is good during the call.
    freeform->SetVertices_(IMsoArray::Create(8, vertices).get());
    group->AddObject(Ref<KelmoObjectBase>(freeform));
    return page;
}

TEST(ShapesView, BuiltDrawingMatchesItsGolden)
{
    Ref<KelmoObjectGroup> page = BuildDrawing();
    EXPECT_EQ(DumpShapes(*page), ReadShapesGolden("built"));
}

TEST(ShapesView, BevelsDepthAndContourOnlyWhenSet)
{
    Ref<KelmoObjectGroup> page = KelmoObjectGroup::Create(nullptr, true);
    auto* beveled = DynamicCast<KelmoGraphicObjectBase>(page->NewRectangle(KSTR("rect"), 1, 1, 2, 2));
    Kelmo3DFormatStyle* format = beveled->Get3DFormatStyle();
    format->SetBevelTopStyle_(1);
    format->SetBevelTopWidth_(6);
    format->SetBevelTopHeight_(6);
    format->SetDepth_(2);
    // Lighting alone (a scene without sp3d) prints nothing.
    auto* lit = DynamicCast<KelmoGraphicObjectBase>(page->NewRectangle(KSTR("rect"), 3, 1, 4, 2));
    // This second shape is the contrast: it has a 3D format with a value set, yet none of the
    // fields checked below may appear.
    lit->Get3DFormatStyle()->SetSurfaceLighting_(8);
    std::string dump = DumpShapes(*page);
    size_t split = dump.find('\n');
    // The test must stop here if there is no line end: npos + 1 wraps to 0, and second would then
    // hold the whole dump.
    ASSERT_NE(split, std::string::npos);
    // The beveled shape was added first and takes the first line; the rest belongs to the lit one.
    std::string first = dump.substr(0, split), second = dump.substr(split + 1);
    // One search covers the order, the spacing and the three decimals of both fields.
    EXPECT_NE(first.find(" bevelT=1:6.000:6.000 depthPt=2.000"), std::string::npos) << first;
    EXPECT_EQ(first.find("bevelB="), std::string::npos) << first;
    EXPECT_EQ(first.find("contourPt="), std::string::npos) << first;
    EXPECT_EQ(second.find("bevel"), std::string::npos) << second;
    EXPECT_EQ(second.find("depthPt="), std::string::npos) << second;
}

} // namespace
} // namespace kelmo::tool
