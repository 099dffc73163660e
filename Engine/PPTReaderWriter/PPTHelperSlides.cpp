// New slides: their records (a slide container with its own drawing, under
// a fresh persist id and slide id, listed at the end of the slide list),
// and the placeholders of their layout, record layouts included.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTHeadersFooters.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kelmo {

namespace {

constexpr uint32_t kDrawingClusterSize = 1024;

// Placeholders of a layout no record holds, by layout type: model type and
// frame in inches on a 10 x 7.5 page.
struct PlannedPlaceholder {
    int32_t type;
    double x1, y1, x2, y2;
};
struct SlidePlan {
    int32_t layoutType;
    uint16_t contentMasterInstanceId;
    std::array<uint8_t, 8> placeholderKinds;
    std::array<PlannedPlaceholder, 5> placeholders;
    size_t count;
};
constexpr SlidePlan kSlidePlans[] = {
    { 19, 1, { 15, 16 }, { { { 3, 0.752, 2.331, 9.252, 3.937 }, { 18, 1.5, 4.252, 8.5, 6.157 } } }, 2 },
    { 10, 2, { 13, 14 }, { { { 1, 0.5, 0.3, 9.5, 1.55 }, { 21, 0.5, 1.75, 9.5, 6.7 } } }, 2 },
    { 17, 3, { 13, 14 }, { { { 1, 0.79, 4.819, 9.29, 6.31 }, { 2, 0.79, 3.179, 9.29, 4.819 } } }, 2 },
    { 22, 4, { 13, 19, 19 },
        { { { 1, 0.5, 0.3, 9.5, 1.55 }, { 21, 0.5, 1.75, 4.917, 6.69 }, { 21, 5.083, 1.75, 9.5, 6.7 } } }, 3 },
    { 26, 5, { 13, 14, 19, 14, 19 },
        { { { 1, 0.5, 0.3, 9.5, 1.55 }, { 2, 0.5, 1.679, 4.918, 2.378 }, { 21, 0.5, 2.378, 4.918, 6.7 },
            { 2, 5.08, 1.679, 9.5, 2.378 }, { 21, 5.08, 2.378, 9.5, 6.7 } } },
        5 },
    { 20, 6, { 13 }, { { { 1, 0.5, 0.3, 9.5, 1.55 } } }, 1 },
    { 12, 8, { 13, 19, 14 },
        { { { 1, 0.5, 0.299, 3.79, 1.569 }, { 21, 3.91, 0.299, 9.5, 6.7 }, { 2, 0.5, 1.569, 3.79, 6.7 } } }, 3 },
    { 16, 9, { 13, 19, 14 },
        { { { 1, 1.96, 5.25, 7.96, 5.87 }, { 21, 1.96, 0.67, 7.96, 5.17 }, { 2, 1.96, 5.87, 7.96, 6.75 } } }, 3 },
    { 36, 10, { 13, 18 }, { { { 1, 0.5, 0.3, 9.5, 1.55 }, { 20, 0.5, 1.75, 9.5, 6.7 } } }, 2 },
    { 34, 11, { 17, 18 }, { { { 19, 7.25, 0.3, 9.5, 6.7 }, { 20, 0.5, 0.3, 7.083, 6.7 } } }, 2 },
};
constexpr uint16_t kBlankContentMasterInstanceId = 7;

// The slide kind of a placeholder a master or layout holds: master titles
// and bodies become the slide's own; dates, footers, slide numbers and
// notes kinds give none.
int32_t SlidePlaceholderType(int32_t type)
{
    switch (type) {
    case 6:
        return 1;
    case 7:
        return 2;
    case 8:
        return 3;
    case 9:
        return 18;
    case 1:
    case 2:
    case 3:
        return type;
    default:
        return type >= 18 && type <= 28 ? type : 0;
    }
}

// A new placeholder takes typing at once: an empty paragraph in the model
// and the empty text's atoms in its box.
void GiveEmptyText(Slide& slide, KelmoObjectBase* made)
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(made);
    auto* info = dynamic_cast<PPTInfo*>(slide.GetPPTInfo());
    if (!shape || !shape->m_pGroupOrShapeContainer || !info)
        return;
    if (EmbeddedDocument* document = PresentationHelper::GetOrCreateShapeDocument(*shape))
        PPTHelper::SetShapeText(shape->m_pGroupOrShapeContainer.get(), document, slide.m_persistIdRef, info);
}

} // namespace

RefPtr<OfficeArtDgContainer> PPTHelper::CreatePageDrawing(PPTInfo& info)
{
    OfficeArtDggContainer* group = GetDrawingGroup(&info);
    OfficeArtFDGGBlock* counts = group ? group->drawingGroup.get() : nullptr;
    if (!counts)
        return nullptr;
    uint32_t dgid = 0;
    for (const OfficeArtIDCL& cluster : counts->Rgidcl)
        dgid = std::max(dgid, cluster.dgid);
    dgid = std::max(dgid, counts->head.spidMax / kDrawingClusterSize) + 1;
    if (dgid > 0xFFF || dgid * kDrawingClusterSize + kDrawingClusterSize < dgid)
        return nullptr;
    const uint32_t spid = dgid * kDrawingClusterSize + 1;
    counts->AddIDCL(dgid, 2);
    counts->head.cidcl = static_cast<uint32_t>(counts->Rgidcl.size()) + 1;
    counts->head.cdgSaved += 1;
    counts->head.cspSaved += 1;
    counts->head.spidMax = std::max(counts->head.spidMax, spid + 1);
    info.RaiseNextContainerIDPast(spid);

    Ref<PPTOfficeArtDgContainer> drawing = PPTOfficeArtDgContainer::Create();
    drawing->drawingData->SetInstance(static_cast<uint16_t>(dgid));
    drawing->drawingData->csp = 1;
    drawing->drawingData->spidCur = spid;
    OfficeArtSpgrContainer* top = drawing->CreateGroupShape();
    Ref<PPTOfficeArtSpgrContainerFileBlock> block = PPTOfficeArtSpgrContainerFileBlock::Create();
    Ref<PPTOfficeArtSpContainer> own = PPTOfficeArtSpContainer::Create();
    own->shapeGroup = OfficeArtFSPGR::Create();
    OfficeArtFSP* fsp = own->GetOrCreateShapeProp(0);
    fsp->spid = spid;
    fsp->fGroup = true;
    fsp->fPatriarch = true;
    block->SetContainedObject(Ref<OfficeArtBase>(*own));
    top->rgfb.push_back(block);
    return RefPtr<OfficeArtDgContainer>(drawing.get());
}

void PPTHelper::SetNewPageScheme(SlideSchemeColorSchemeAtom& into, const SlideSchemeColorSchemeAtom* from)
{
    if (from && from->rgSchemeColor.size() >= 8) {
        into.rgSchemeColor = from->rgSchemeColor;
        return;
    }
    static constexpr uint8_t kScheme[8][3] = { { 255, 255, 255 }, { 0, 0, 0 }, { 238, 236, 225 }, { 31, 73, 125 },
        { 79, 129, 189 }, { 192, 80, 77 }, { 0, 0, 255 }, { 128, 0, 128 } };
    into.rgSchemeColor.clear();
    for (const auto& color : kScheme)
        into.AddColor(color[0], color[1], color[2]);
}

uint32_t PPTHelper::GetMasterIdRef(Object* masterContainer, PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    if (!document || !helper || !masterContainer)
        return 0;
    uint32_t persistId = 0;
    for (const Ref<LiveRecordHolder>& live : helper->m_pLiveRecords) {
        auto* choice = dynamic_cast<const MasterOrSlideContainer*>(&live->Record());
        if (&live->Record() == masterContainer || (choice && choice->m_pContainedItem_.get() == masterContainer)) {
            persistId = live->m_persistIdRef;
            break;
        }
    }
    for (const Ref<MasterPersistAtom>& atom : document->masterList->rgMasterPersistAtom) {
        if (persistId && atom->persistIdRef == persistId)
            return atom->masterId;
    }
    return 0;
}

int32_t PPTHelper::GetSlideLayoutTypeFromHighLevelType(int32_t type)
{
    switch (type) {
    case 10:
        return 1;
    case 19:
        return 0;
    case 20:
        return 7;
    case 22:
        return 8;
    case 26:
        return 14;
    case 34:
        return 17;
    default:
        return 16;
    }
}

namespace {

struct PlaceholderKind {
    const char* name;
    uint8_t size;
};
// By model placeholder type, 0 to 29.
constexpr PlaceholderKind kPlaceholderKinds[] = { { " %d", 0 }, { "Title %d", 0 }, { "Body %d", 0 },
    { "Center Title %d", 0 }, { " %d", 0 }, { " %d", 0 }, { "Title Placeholder %d", 0 }, { "Text Placeholder %d", 0 },
    { " %d", 2 }, { " %d", 0 }, { "Slide Image Placeholder %d", 2 }, { "Notes Placeholder %d", 0 },
    { "Date Placeholder %d", 1 }, { "Slide Number Placeholder %d", 2 }, { "Footer Placeholder %d", 2 },
    { "Header Placeholder %d", 2 }, { "Slide Image Placeholder %d", 2 }, { "Notes Placeholder %d", 0 },
    { "Subtitle %d", 0 }, { " %d", 0 }, { " %d", 0 }, { "Content Placeholder %d", 2 }, { " %d", 2 }, { " %d", 2 },
    { " %d", 2 }, { " %d", 2 }, { " %d", 2 }, { " %d", 2 }, { " %d", 2 }, { "Slide Number Placeholder %d", 2 } };

const PlaceholderKind* PlaceholderKindOf(int32_t type)
{
    return type >= 0 && static_cast<size_t>(type) < std::size(kPlaceholderKinds) ? &kPlaceholderKinds[type] : nullptr;
}

} // namespace

RefPtr<String> PPTHelper::GetPlaceholderName(int32_t type, int32_t number)
{
    const PlaceholderKind* kind = PlaceholderKindOf(type);
    if (!kind)
        return nullptr;
    char name[48];
    std::snprintf(name, sizeof name, kind->name, number);
    return RefPtr<String>(String::CreateFromLatin1(name));
}

uint8_t PPTHelper::GetPlaceholderSize(int32_t type)
{
    const PlaceholderKind* kind = PlaceholderKindOf(type);
    return kind ? kind->size : 0;
}

uint8_t PPTHelper::PlaceholderEnumFromShapeType(int32_t type)
{
    static constexpr uint8_t kEnums[]
        = { 0, 13, 14, 15, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 };
    return type >= 0 && static_cast<size_t>(type) < std::size(kEnums) ? kEnums[type] : 0;
}

int32_t PPTHelper::TextTypeEnumFromShapeType(int32_t type)
{
    switch (type) {
    case 1:
    case 6:
    case 19:
        return 0;
    case 2:
    case 7:
    case 9:
    case 20:
    case 21:
        return 1;
    case 3:
    case 8:
        return 6;
    case 5:
    case 10:
    case 11:
    case 16:
    case 17:
        return 2;
    case 4:
    case 18:
        return 5;
    default:
        return 4;
    }
}

OfficeArtSpContainer* PPTHelper::NewPlaceholderRecord(OfficeArtDgContainer& drawing, bool fHaveMaster,
    std::string_view name, uint8_t placement, uint8_t size, int32_t textType, PPTInfo& info)
{
    PPTReadWriteHelper* helper = info.GetReadWriteHelper();
    if (!drawing.groupShape || !helper)
        return nullptr;
    Ref<PPTOfficeArtSpgrContainerFileBlock> block = PPTOfficeArtSpgrContainerFileBlock::Create();
    Ref<PPTOfficeArtSpContainer> shape = PPTOfficeArtSpContainer::Create();
    block->m_uiGroupDepth = 1;
    block->SetContainedObject(Ref<OfficeArtBase>(*shape));
    OfficeArtFSP* fsp = shape->GetOrCreateShapeProp(OfficeBinaryHelper::kShapeRectangle);
    fsp->spid = info.GetNextContainerID();
    fsp->fHaveAnchor = true;
    fsp->fHaveMaster = fHaveMaster;
    fsp->fHaveSpt = !fHaveMaster;

    std::vector<uint8_t> nameBytes;
    for (char c : name) {
        nameBytes.push_back(static_cast<uint8_t>(c));
        nameBytes.push_back(0);
    }
    nameBytes.push_back(0);
    nameBytes.push_back(0);
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    const auto nameLength = static_cast<uint32_t>(nameBytes.size());
    options->SetComplexData(std::move(nameBytes));
    options->AddProperty(0x0380, true, true, nameLength);
    options->AddProperty(0x033F, false, false, 0x00080000);
    options->AddProperty(0x03BF, false, false, 0x00020000);

    shape->clientAnchor = shape->CreateClientAnchor();
    if (placement) {
        Ref<PPTOfficeArtClientData> data = PPTOfficeArtClientData::Create();
        Ref<PlaceholderAtom> atom = PlaceholderAtom::Create(helper->GetNextPlaceholderPosition());
        atom->placementId = placement;
        atom->size = size;
        data->m_children.m_records.push_back(atom);
        shape->clientData = data;
    }
    if (textType >= 0) {
        Ref<PPTOfficeArtClientTextbox> box = PPTOfficeArtClientTextbox::Create();
        Ref<TextHeaderAtom> header = TextHeaderAtom::Create();
        header->textType = textType;
        box->m_children.m_records.push_back(header);
        shape->clientTextbox = box;
    }
    drawing.groupShape->rgfb.push_back(block);
    drawing.drawingData->csp += 1;
    drawing.drawingData->spidCur = fsp->spid;
    return shape.get();
}

void PPTHelper::CopyPlaceholderAtom(OfficeArtSpContainer& source, OfficeArtSpContainer& made, PPTInfo& info)
{
    auto* from = dynamic_cast<PPTOfficeArtClientData*>(source.clientData.get());
    PlaceholderAtom* atom = from ? from->GetPlaceholderAtom() : nullptr;
    PPTReadWriteHelper* helper = info.GetReadWriteHelper();
    if (!atom || !helper)
        return;
    auto* into = dynamic_cast<PPTOfficeArtClientData*>(made.clientData.get());
    if (into && into->GetPlaceholderAtom())
        return;
    if (!into) {
        if (made.clientData)
            return; // client data of another kind: left as it is
        Ref<PPTOfficeArtClientData> data = PPTOfficeArtClientData::Create();
        made.clientData = data;
        into = data.get();
    }
    Ref<PlaceholderAtom> copy = PlaceholderAtom::Create(helper->GetNextPlaceholderPosition());
    copy->placementId = atom->placementId;
    copy->size = atom->size;
    into->m_children.m_records.push_back(copy);
}

OfficeArtSpContainer* PPTHelper::AddPlaceholderToSlide(
    Object* container, int32_t type, int32_t number, double x1, double y1, double x2, double y2, PPTInfo* info)
{
    const bool title = type == 1 || type == 3 || type == 19;
    OfficeArtDgContainer* drawing = GetDrawing(container);
    const uint8_t placement = PlaceholderEnumFromShapeType(type);
    if (!drawing || !info || !placement)
        return nullptr;
    const char* names[] = { "Title %d", "Text Placeholder %d", "Content Placeholder %d", "Subtitle %d" };
    const char* format = title ? names[0] : type == 18 ? names[3] : type == 21 ? names[2] : names[1];
    char name[48];
    std::snprintf(name, sizeof name, format, number);
    // A slide's placeholder takes its geometry from its master's.
    OfficeArtSpContainer* shape = NewPlaceholderRecord(
        *drawing, true, name, placement, type == 21 ? 2 : 0, TextTypeEnumFromShapeType(type), *info);
    if (!shape)
        return nullptr;
    // No fill and no line of its own; text anchored at the top but for a
    // title.
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    options->AddProperty(0x007F, false, false, 0x01EF0001);
    options->AddProperty(0x0080, false, false, title ? 0x053F1360 : 0x053F1D20);
    if (title)
        options->AddProperty(0x0087, false, false, 1);
    options->AddProperty(0x00BF, false, false, 0x00040004);
    options->AddProperty(0x01BF, false, false, 0x00110001);
    options->AddProperty(0x01FF, false, false, 0x00190011);
    PlaceNewShape(*drawing, *shape, x1, y1, x2, y2, *info);
    return shape;
}

OfficeArtSpContainer* PPTHelper::AddPlaceholderToMasterSlide(
    Object* container, int32_t type, int32_t number, double x1, double y1, double x2, double y2, PPTInfo* info)
{
    struct MasterKind {
        int32_t type;
        const char* name;
        uint32_t textId;
    };
    static constexpr MasterKind kKinds[] = {
        { 6, "Title Placeholder %d", 0x053F1360 },
        { 7, "Text Placeholder %d", 0x053F1D20 },
        { 12, "Date Placeholder %d", 0x0614C180 },
        { 13, "Slide Number Placeholder %d", 0x0614C3C0 },
        { 14, "Footer Placeholder %d", 0x0614C2A0 },
    };
    const MasterKind* kind = nullptr;
    for (const MasterKind& candidate : kKinds) {
        if (candidate.type == type)
            kind = &candidate;
    }
    OfficeArtDgContainer* drawing = GetDrawing(container);
    if (!drawing || !info || !kind)
        return nullptr;
    char name[48];
    std::snprintf(name, sizeof name, kind->name, number);
    const int32_t textType = TextTypeEnumFromShapeType(type);
    OfficeArtSpContainer* shape = NewPlaceholderRecord(
        *drawing, false, name, PlaceholderEnumFromShapeType(type), GetPlaceholderSize(type), textType, *info);
    if (!shape)
        return nullptr;
    // A master's boxes hold their prompt text and fields from the start.
    info->SetupMasterTextBox(shape, textType, type);
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    options->AddProperty(0x007F, false, false, 0x01EF0001);
    options->AddProperty(0x0080, false, false, kind->textId);
    // The body's text hangs from the top; every other kind is centred.
    if (type != 7)
        options->AddProperty(0x0087, false, false, 1);
    options->AddProperty(0x00BF, false, false, 0x00040004);
    options->AddProperty(0x01BF, false, false, 0x00110001);
    options->AddProperty(0x01FF, false, false, 0x00190011);
    PlaceNewShape(*drawing, *shape, x1, y1, x2, y2, *info);
    return shape;
}

SlideContainer* PPTHelper::AddEmptySlide(PPTInfo* info, Object* masterContainer, LayoutSlide* layout)
{
    DocumentContainer* document = GetDocumentContainer(info);
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    if (!document || !helper || !layout)
        return nullptr;
    // A layout with records of its own is the slide's master; otherwise the
    // master is, and the layout type is the slide's geometry.
    auto* own = dynamic_cast<SlideContainerBase*>(layout->m_pContainer.get());
    const uint32_t masterId = GetMasterIdRef(own ? own : masterContainer, info);
    if (!masterId)
        return nullptr;
    RefPtr<OfficeArtDgContainer> drawing = CreatePageDrawing(*info);
    if (!drawing)
        return nullptr;
    Ref<SlideContainer> slide = SlideContainer::Create();
    SlideAtom& atom = *slide->slideAtom;
    atom.geom = own ? own->slideAtom->geom : GetSlideLayoutTypeFromHighLevelType(layout->GetSlideType());
    atom.masterIdRef = masterId;
    atom.slideFlags.fMasterObjects = true;
    atom.slideFlags.fMasterScheme = true;
    atom.slideFlags.fMasterBackground = true;
    slide->drawing->SetOfficeArt(Ref<OfficeArtBase>(*drawing));
    // The master's scheme, which the slide follows.
    auto* master = dynamic_cast<SlideContainerBase*>(masterContainer);
    SetNewPageScheme(*slide->slideSchemeColorSchemeAtom, master ? master->slideSchemeColorSchemeAtom.get() : nullptr);
    const uint32_t persistId = helper->AddNextLiveRecord(Ref<PPTRecordBase>(*slide));
    if (!document->slideList)
        document->slideList = SlideListWithTextContainer::Create();
    Ref<SlideListWithTextSubContainerOrAtom> entry = SlideListWithTextSubContainerOrAtom::Create();
    Ref<SlidePersistAtom> persist = SlidePersistAtom::Create();
    persist->persistIdRef = persistId;
    persist->slideId = helper->GetNextSlideId();
    entry->m_pContainedItem_ = persist;
    document->slideList->rgChildRec.push_back(entry);
    document->slideList->ForgetReadOrder();
    return slide.get();
}

void PPTHelper::PopulateSlideFromLayout(Slide& slide, LayoutSlide& layout)
{
    auto* container = dynamic_cast<SlideContainer*>(slide.m_pContainer.get());
    if (!container)
        return;
    Ref<RoundTripSlideRecord> record = RoundTripSlideRecord::Create();
    Ref<RoundTripContentMasterId12Atom> ids = RoundTripContentMasterId12Atom::Create();
    record->m_pContainedItem_ = ids;
    container->rgRoundTripSlide.push_back(record);
    auto* own = dynamic_cast<SlideContainerBase*>(layout.m_pContainer.get());
    int number = 1;
    if (own) {
        // The layout's placeholders, each with records of its own.
        container->slideAtom->rgPlaceholderTypes = own->slideAtom->rgPlaceholderTypes;
        std::vector<KelmoObjectGroup*> work { layout.GetObjects() };
        while (!work.empty()) {
            KelmoObjectGroup* group = work.back();
            work.pop_back();
            for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i) {
                KelmoObjectBase* object = group->GetObjectAtIndex(i);
                if (auto* inner = DynamicCast<KelmoObjectGroup>(object)) {
                    work.push_back(inner);
                    continue;
                }
                auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
                const int32_t type = shape ? SlidePlaceholderType(shape->GetShapeType_()) : 0;
                if (!type)
                    continue;
                GiveEmptyText(slide,
                    slide.NewRectanglePlaceholder(shape->GetPositionX_(), shape->GetPositionY_(), shape->GetEndX_(),
                        shape->GetEndY_(), type, number++));
            }
        }
        SetupSlidePlaceholdersParent(slide);
        return;
    }
    const SlidePlan* plan = nullptr;
    for (const SlidePlan& candidate : kSlidePlans) {
        if (candidate.layoutType == layout.GetSlideType())
            plan = &candidate;
    }
    ids->mainMasterId = 1;
    ids->contentMasterInstanceId = plan ? plan->contentMasterInstanceId : kBlankContentMasterInstanceId;
    if (!plan)
        return;
    for (size_t k = 0; k < plan->placeholderKinds.size(); ++k)
        container->slideAtom->rgPlaceholderTypes[k] = plan->placeholderKinds[k];
    for (size_t p = 0; p < plan->count; ++p) {
        const PlannedPlaceholder& planned = plan->placeholders[p];
        GiveEmptyText(slide,
            slide.NewRectanglePlaceholder(planned.x1, planned.y1, planned.x2, planned.y2, planned.type, number++));
    }
    SetupSlidePlaceholdersParent(slide);
}

} // namespace kelmo
