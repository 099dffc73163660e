#include "Engine/DOC/DOCTraverser.h"

#include "Engine/DOC/DocHelper.h"
#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtLimits.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/String.h"

#include <cmath>

namespace kelmo {

namespace {

constexpr int32_t kPictureFrame = 75;

} // namespace

uint32_t DOCTraverser::GetColorFromOfficeArtCOLORREF(uint32_t colorref) const
{
    uint32_t red = colorref & 0xFF, green = colorref >> 8 & 0xFF, blue = colorref >> 16 & 0xFF;
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}

void DOCTraverser::SetAdjustor(KelmoGraphicObjectBase* shape, uint32_t index, double value)
{
    auto* complex = DynamicCast<KelmoComplexShape>(shape);
    if (!complex || !complex->GetPresetShapeType())
        return;
    const uint32_t stored = GetCorrectedAdjustorIdRead(*complex, index);
    // A stored index past the preset's adjust values changes nothing, even
    // where the arrow correction would fold it onto one of them.
    bool known = false;
    if (MutableArray* adjustors = complex->GetAdjustors()) {
        for (const RefPtr<Object>& element : adjustors->Elements()) {
            auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
            known = known || (adjustor && adjustor->m_uiAdjId == stored);
        }
    }
    if (!known)
        return;
    uint32_t id = DocHelper::GetCorrectedAdjustorIdForShapeRead(*complex, stored);
    bool found = false;
    double corrected = GetCorrectedAdjustorValueRead(*complex, id, value, &found);
    if (!found)
        return;
    corrected = DocHelper::GetCorrectedAdjustorValueForShapeRead(*complex, id, corrected);
    if (std::isfinite(corrected))
        complex->SetAdjustValue_(id, corrected);
}

void DOCTraverser::ApplyTables(const OfficeArtSpContainer& shape)
{
    SetupShapeFillColor(shape.GetShapePrimaryOptions());
    if (const OfficeArtFOPT* primary = shape.GetShapePrimaryOptions())
        ApplyProperties(*primary);
    if (shape.shapeSecondaryOptions1)
        ApplyProperties(*shape.shapeSecondaryOptions1);
    if (shape.shapeTertiaryOptions1)
        ApplyProperties(*shape.shapeTertiaryOptions1);
}

KelmoGraphicObjectBase* DOCTraverser::MakeShape(const OfficeArtSpContainer& shape)
{
    KelmoObjectGroup* group = GetCurrentGroup();
    if (!group)
        return nullptr;
    const OfficeArtFSP* fsp = shape.GetShapeProp();
    // A container without its FSP is a rectangle.
    int32_t spt = fsp ? fsp->GetInstance() : 1;
    KelmoObjectBase* made = nullptr;
    if (spt == kPictureFrame) {
        made = group->NewImage(0, 0, 0, 0);
    } else if (int connector = ConnectorTypeOfShapeType(spt); connector >= 0) {
        made = group->NewLine(connector, 0, 0, 0, 0);
        // A bent connector of three segments turns at its middle.
        if (auto* line = DynamicCast<KelmoLine>(made); line && spt == kBentConnector3ShapeType)
            line->SetConnectionPoint_(0.5);
    } else {
        const char* preset = OfficeDocumentHelper::PrstFromMSOSPT(spt);
        Ref<String> name = String::CreateFromLatin1(preset ? preset : "rect");
        made = group->NewRectangle(name.get(), 0, 0, 0, 0);
    }
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(made);
    if (!graphic)
        return nullptr;
    graphic->m_pGroupOrShapeContainer = const_cast<OfficeArtSpContainer*>(&shape);
    SetCurrentShape(graphic);
    if (fsp) {
        graphic->SetFlipX_(fsp->fFlipH);
        graphic->SetFlipY_(fsp->fFlipV);
    }
    // A shape's line is drawn, black and three quarters of a point wide,
    // until its properties say otherwise.
    KelmoLineStyle* line = graphic->GetLineStyle();
    line->SetHasLine_(true);
    line->SetColor_(0x000000FF);
    line->SetThickness_(0.75);
    ApplyTables(shape);
    SetCurrentShape(nullptr);
    return graphic;
}

void DOCTraverser::TraverseDrawing(const OfficeArtDgContainer& drawing, KelmoObjectGroup& top, Made* made)
{
    if (!drawing.groupShape)
        return;
    struct Pending {
        const OfficeArtSpgrContainer* group;
        size_t next;
    };
    // The top group's own shape (its first block) carries no object.
    std::vector<Pending> work { { drawing.groupShape.get(), 1 } };
    PushGroupOntoStack(&top);
    while (!work.empty()) {
        Pending& current = work.back();
        if (current.next >= current.group->rgfb.size()) {
            work.pop_back();
            PopGroupFromStack();
            continue;
        }
        const OfficeArtBase* item = current.group->rgfb[current.next++]->GetContainedObject();
        if (auto* shape = dynamic_cast<const OfficeArtSpContainer*>(item)) {
            KelmoGraphicObjectBase* object = MakeShape(*shape);
            if (made && object)
                made->emplace_back(shape, object);
            continue;
        }
        auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(item);
        KelmoObjectGroup* parent = GetCurrentGroup();
        if (!nested || !parent || work.size() > OfficeArtLimits::kMaxGroupDepth)
            continue;
        KelmoObjectGroup* into = parent->NewGroup();
        if (!into)
            continue;
        work.push_back({ nested, 1 });
        PushGroupOntoStack(into);
        // The group's own shape: its flips and properties are the group's.
        auto* own = nested->rgfb.empty()
            ? nullptr
            : dynamic_cast<const OfficeArtSpContainer*>(nested->rgfb.front()->GetContainedObject());
        if (!own)
            continue;
        into->m_pGroupOrShapeContainer = const_cast<OfficeArtSpContainer*>(own);
        if (const OfficeArtFSP* fsp = own->GetShapeProp()) {
            into->SetFlipX_(fsp->fFlipH);
            into->SetFlipY_(fsp->fFlipV);
        }
        ApplyTables(*own);
        if (made)
            made->emplace_back(own, into);
    }
}

} // namespace kelmo
