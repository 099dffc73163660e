// New shapes on a slide's drawing: the shared builders make the container,
// the slide's drawing and the drawing group keep their ids and counts true.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"

#include <algorithm>
#include <utility>

namespace kelmo {

namespace {

// Shape ids of drawing n lie in n * 1024 and the 1023 after it.
constexpr uint32_t kClusterSize = 1024;

// The largest shape id the drawing holds, its background's included; 0
// without one.
uint32_t HighestShapeId(const OfficeArtDgContainer& drawing, const OfficeArtSpContainer* except)
{
    uint32_t highest = 0;
    if (drawing.shape && drawing.shape.get() != except && drawing.shape->shapeProp)
        highest = drawing.shape->shapeProp->spid;
    if (auto* group = dynamic_cast<const PPTOfficeArtSpgrContainer*>(drawing.groupShape.get())) {
        group->ForEachShape([&](const PPTOfficeArtSpContainer& shape) {
            if (&shape != except && shape.shapeProp)
                highest = std::max(highest, shape.shapeProp->spid);
        });
    }
    return highest;
}

// The new shape takes the next id of its drawing's cluster when there is
// one free, and the drawing group counts it.
void NumberNewShape(OfficeArtDgContainer& drawing, OfficeArtSpContainer& shape, PPTInfo& info)
{
    const uint32_t dgid = drawing.drawingData->GetInstance();
    const uint32_t first = dgid * kClusterSize;
    const uint32_t next = std::max(HighestShapeId(drawing, &shape) + 1, first + 1);
    OfficeArtFSP* fsp = shape.shapeProp.get();
    if (fsp && dgid && next < first + kClusterSize) {
        fsp->spid = next;
        drawing.drawingData->spidCur = next;
    }
    const uint32_t spid = fsp ? fsp->spid : 0;
    info.RaiseNextContainerIDPast(spid);
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(&info);
    OfficeArtFDGGBlock* counts = group ? group->drawingGroup.get() : nullptr;
    if (!counts)
        return;
    counts->head.cspSaved += 1;
    counts->head.spidMax = std::max(counts->head.spidMax, spid + 1);
    for (OfficeArtIDCL& cluster : counts->Rgidcl) {
        if (cluster.dgid == dgid && spid / kClusterSize == dgid) {
            cluster.cspidCur = std::max(cluster.cspidCur, spid % kClusterSize + 1);
            break;
        }
    }
}

// MSOSPT shape types of the presets a slide's records take.
struct PresetType {
    const char16_t* preset;
    uint16_t type;
};
constexpr PresetType kPresetTypes[] = { { u"rect", 1 }, { u"roundRect", 2 }, { u"ellipse", 3 }, { u"diamond", 4 },
    { u"triangle", 5 }, { u"rtTriangle", 6 }, { u"parallelogram", 7 }, { u"hexagon", 9 }, { u"octagon", 10 },
    { u"plus", 11 }, { u"star5", 12 }, { u"rightArrow", 13 }, { u"cube", 16 }, { u"can", 22 }, { u"donut", 23 },
    { u"chevron", 55 }, { u"pentagon", 56 }, { u"leftArrow", 66 }, { u"downArrow", 67 }, { u"upArrow", 68 },
    { u"heart", 74 }, { u"smileyFace", 96 } };

} // namespace

uint16_t PPTHelper::ShapeTypeFromPreset(std::u16string_view preset)
{
    for (const PresetType& entry : kPresetTypes) {
        if (preset == entry.preset)
            return entry.type;
    }
    // Every other preset with a shape type of its own (callouts, arrows,
    // stars...), so that a shape made from it reaches the records.
    int32_t spt = -1;
    if (!preset.empty() && OfficeDocumentHelper::MSOSPTFromPrst(String::Create(preset).get(), &spt) && spt > 0
        && spt <= 0xFFFF && spt != OfficeBinaryHelper::kShapePictureFrame)
        return uint16_t(spt);
    return 0;
}

OfficeArtSpContainer* PPTHelper::AddDrawingShape(Object* container, uint16_t shapeType, uint32_t connectorStyle,
    double x1, double y1, double x2, double y2, PPTInfo* info)
{
    OfficeArtDgContainer* drawing = GetDrawing(container);
    if (!drawing || !info || !shapeType)
        return nullptr;
    OfficeArtSpContainer* shape = nullptr;
    switch (shapeType) {
    case OfficeBinaryHelper::kShapeRectangle:
        shape = OfficeBinaryHelper::CreateRectangleContainer(drawing, info);
        break;
    case 3:
        shape = OfficeBinaryHelper::CreateEllipseContainer(drawing, info);
        break;
    case 5:
    case 6:
        shape = OfficeBinaryHelper::CreateTriangleContainer(drawing, info, shapeType == 6);
        break;
    case 20:
        shape = OfficeBinaryHelper::CreateLineContainer(drawing, shapeType, connectorStyle, info);
        break;
    case OfficeBinaryHelper::kShapePictureFrame:
        shape = OfficeBinaryHelper::CreateImageContainer(drawing, info);
        break;
    default:
        shape = OfficeBinaryHelper::CreateShapeContainer(drawing, shapeType, info);
        break;
    }
    if (shape)
        PlaceNewShape(*drawing, *shape, x1, y1, x2, y2, *info);
    return shape;
}

void PPTHelper::PlaceNewShape(OfficeArtDgContainer& drawing, OfficeArtSpContainer& shape, double x1, double y1,
    double x2, double y2, PPTInfo& info)
{
    auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(shape.clientAnchor.get());
    if (!anchor)
        return;
    // A line keeps its direction in its flips.
    anchor->SetRectangle(MasterUnitsFromInches(std::min(x1, x2)), MasterUnitsFromInches(std::min(y1, y2)),
        MasterUnitsFromInches(std::max(x1, x2)), MasterUnitsFromInches(std::max(y1, y2)));
    if (shape.shapeProp) {
        shape.shapeProp->fFlipH = x2 < x1;
        shape.shapeProp->fFlipV = y2 < y1;
    }
    NumberNewShape(drawing, shape, info);
}

void PPTHelper::NumberDrawingShape(OfficeArtDgContainer& drawing, OfficeArtSpContainer& shape, PPTInfo& info)
{
    NumberNewShape(drawing, shape, info);
    drawing.drawingData->csp += 1;
}

} // namespace kelmo
