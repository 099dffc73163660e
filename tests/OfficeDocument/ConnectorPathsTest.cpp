// A line's paths by its connector type: an elbow or curved connector kept
// under the plain "line" preset is drawn with its connector preset's
// geometry (three straight legs, two curves), a straight line stays one
// segment, and a custom geometry keeps its own paths.

#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;

namespace {

std::string Segments(KelmoLine& line)
{
    line.SetPosition_(0, 0);
    line.SetEnd_(2, 1);
    MutableArray* paths = line.GetPaths();
    KelmoPath* path = paths && paths->Count() ? paths->At<KelmoPath>(0) : nullptr;
    std::string out;
    for (uint32_t i = 0; path && i < path->GetPathPointCount(); ++i) {
        const int type = path->GetPathPoint(i)->type;
        out += type == KelmoPathPoint::kMoveTo    ? 'M'
            : type == KelmoPathPoint::kLineTo     ? 'L'
            : type == KelmoPathPoint::kCubicBezTo ? 'C'
                                                  : '?';
    }
    return out;
}

TEST(ConnectorPaths, ElbowAndCurvedConnectorsAreNotStraight)
{
    struct Case {
        int type;
        const char* segments;
    } const cases[] = {
        { KelmoComplexShapeWithLine::kConnectorLine, "ML" },
        { KelmoComplexShapeWithLine::kConnectorStraight, "ML" },
        { KelmoComplexShapeWithLine::kConnectorElbow, "MLLL" },
        { KelmoComplexShapeWithLine::kConnectorCurved, "MCC" },
        { KelmoComplexShapeWithLine::kConnectorBent2, "MLL" },
        { KelmoComplexShapeWithLine::kConnectorCurved2, "MC" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ref<KelmoLine> line = KelmoLine::Create(nullptr, c.type);
        EXPECT_EQ(Segments(line), c.segments);
    }
    EXPECT_EQ(
        KelmoLine::ConnectorPresetName(KelmoComplexShapeWithLine::kConnectorElbow), std::u16string(u"bentConnector3"));
    EXPECT_EQ(KelmoLine::ConnectorPresetName(KelmoComplexShapeWithLine::kConnectorBent2 + 3),
        std::u16string(u"bentConnector5"));
    EXPECT_EQ(KelmoLine::ConnectorPresetName(KelmoComplexShapeWithLine::kConnectorNone), nullptr);
    EXPECT_EQ(KelmoLine::ConnectorPresetName(-1), nullptr);
    EXPECT_EQ(KelmoLine::ConnectorPresetName(1000), nullptr);
}

} // namespace
