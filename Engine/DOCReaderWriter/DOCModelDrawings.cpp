#include "Engine/DOCReaderWriter/DOCModelDrawings.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DOCTraverser.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOC/SPRM.h"
#include "Engine/DOC/Spa.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

constexpr uint16_t sprmCFData = 0x0806;
constexpr uint16_t kTextBoxId = 0x0080;

// A picture object's picture: the kind and bytes, with the size it was
// drawn at in twips.
void SetPicture(KelmoImage& image, const DOCPictureBytes& picture, int16_t width, int16_t height)
{
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    attributes->m_type = picture.imageType;
    attributes->SetData(picture.bytes.get());
    attributes->m_uiOriginalWidth = width;
    attributes->m_uiOriginalHeight = height;
    image.SetImage(attributes.get());
}

} // namespace

double DOCModelDrawings::ScaledInches(int16_t goal, uint16_t scale)
{
    return static_cast<int16_t>(static_cast<int64_t>(goal) * scale / 1000) / 1440.0;
}

Ref<BaseChildObject1> DOCModelDrawings::PictureItem(const PX* chpx)
{
    Ref<InlineItem> item = InlineItem::Create();
    uint32_t location = 0;
    uint8_t isData = 0;
    if (!chpx || !DocHelper::GetPropertyDWORD(chpx, SPRM::sprmCPicLocation, &location)
        || (DocHelper::GetPropertyByte(chpx, sprmCFData, &isData) && isData))
        return item;
    const std::span<const uint8_t> data = m_source.GetDataStream();
    if (data.empty())
        return item;
    Ref<PICFAndOfficeArtData> record = PICFAndOfficeArtData::Create();
    try {
        if (record->Read(data, location) != PICFAndOfficeArtData::ReadResult::kOk)
            return item;
    } catch (const EngineException&) {
        return item;
    }
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    auto* made = DynamicCast<KelmoImage>(holder->NewImage(0, 0, 0, 0));
    if (!made)
        return item;
    Ref<KelmoObjectBase> image(*made);
    holder->GetMutableSubObjects()->RemoveAll();
    made->SetParent_(nullptr);
    const double width = ScaledInches(record->dxaGoal, record->mx);
    const double height = ScaledInches(record->dyaGoal, record->my);
    DOCPictureBytes picture;
    OfficeArtFBSE* fbse = record->GetOfficeArtFBSE();
    if (fbse && fbse->embeddedBlip && DOCPictures::PictureOfBlip(*fbse->embeddedBlip, picture))
        SetPicture(*made, picture, record->dxaGoal, record->dyaGoal);
    if (ImageAttributes1* attributes = made->GetImageAttributes()) {
        attributes->m_usXRatio = record->mx;
        attributes->m_usYRatio = record->my;
    }
    made->SetExtent_(0, 0, width, height);
    item->SetGraphic_(made);
    item->SetWidth_(width);
    item->SetHeight_(height);
    return item;
}

void DOCModelDrawings::Prepare()
{
    m_prepared = true;
    const uint32_t headers = m_source.GetStoryOffset(DOCDocument::kHeaderStory);
    for (const DOCAnchor& anchor : DOCPictures::Anchors(m_source)) {
        const uint64_t at = uint64_t { anchor.cp } + (anchor.dgglbl ? headers : 0);
        if (at <= UINT32_MAX)
            m_anchors.emplace(static_cast<uint32_t>(at), Anchor { anchor.dgglbl, anchor.spa });
    }
    OfficeArtContent* content = m_source.m_pOAContent.get();
    if (m_anchors.empty() || !content)
        return;
    Ref<DocumentInfo_> info = DocumentInfo_::Create();
    for (uint8_t dgglbl = 0; dgglbl < m_objects.size(); ++dgglbl) {
        OfficeArtWordDrawing* drawing = content->GetDrawing(dgglbl);
        if (!drawing)
            continue;
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, false);
        Ref<DOCTraverser> traverser = DOCTraverser::init(info.get());
        DOCTraverser::Made made;
        traverser->TraverseDrawing(*drawing->container, *holder, &made);
        for (const auto& [shape, object] : made) {
            if (auto* image = DynamicCast<KelmoImage>(object)) {
                DOCPictureBytes picture;
                if (DOCPictures::PictureOfShape(*content, *shape, picture))
                    SetPicture(*image, picture, 0, 0);
            }
            const OfficeArtFOPT* options = shape->GetShapePrimaryOptions();
            const OfficeArtFOPTE* textBox = options ? options->GetProperty(kTextBoxId) : nullptr;
            if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object); graphic && textBox)
                m_textBoxes.push_back({ Ref<KelmoGraphicObjectBase>(*graphic), dgglbl, textBox->op });
            const OfficeArtFSP* fsp = shape->GetShapeProp();
            // A member of a group goes with its group.
            if (fsp && object->GetParent() == holder.get())
                m_objects[dgglbl].emplace(fsp->spid, Ref<KelmoObjectBase>(*object));
        }
        // The objects leave the walk's holder for their items; every one of
        // them, kept or not: a text box whose id another shape took, or that
        // has none, is still listed and must not point at the freed holder.
        for (const RefPtr<Object>& element : holder->GetMutableSubObjects()->Elements()) {
            if (auto* member = DynamicCast<KelmoObjectBase>(element.get()))
                member->ReleaseFromParent(holder.get());
        }
        holder->GetMutableSubObjects()->RemoveAll();
    }
}

std::vector<DOCModelDrawings::TextBox> DOCModelDrawings::TakeTextBoxes()
{
    if (!m_prepared)
        Prepare();
    std::vector<TextBox> out;
    out.swap(m_textBoxes);
    return out;
}

RefPtr<KelmoObjectBase> DOCModelDrawings::TakeObject(uint8_t dgglbl, uint32_t spid)
{
    if (dgglbl >= m_objects.size())
        return nullptr;
    auto found = m_objects[dgglbl].find(spid);
    if (found == m_objects[dgglbl].end())
        return nullptr;
    RefPtr<KelmoObjectBase> object = found->second.get();
    m_objects[dgglbl].erase(found);
    return object;
}

RefPtr<BaseChildObject1> DOCModelDrawings::DrawnObjectItem(uint32_t cp)
{
    if (!m_prepared)
        Prepare();
    auto found = m_anchors.find(cp);
    if (found == m_anchors.end())
        return nullptr;
    const Spa& spa = *found->second.spa;
    RefPtr<KelmoObjectBase> object = TakeObject(found->second.dgglbl, spa.lid);
    const double left = TwipsToInches(spa.rca.left);
    const double top = TwipsToInches(spa.rca.top);
    const double width = TwipsToInches(static_cast<int16_t>(spa.rca.right) - static_cast<int16_t>(spa.rca.left));
    const double height = TwipsToInches(static_cast<int16_t>(spa.rca.bottom) - static_cast<int16_t>(spa.rca.top));
    if (object && !DynamicCast<KelmoObjectGroup>(object.get()))
        object->SetExtent_(0, 0, width, height);
    if (auto* image = DynamicCast<KelmoImage>(object.get())) {
        if (ImageAttributes1* attributes = image->GetImageAttributes()) {
            attributes->m_uiOriginalWidth = static_cast<int16_t>(spa.rca.right - spa.rca.left);
            attributes->m_uiOriginalHeight = static_cast<int16_t>(spa.rca.bottom - spa.rca.top);
        }
    }
    if (spa.fAnchorDock) {
        Ref<InlineItem> item = InlineItem::Create();
        item->SetWidth_(width);
        item->SetHeight_(height);
        if (object)
            item->SetGraphic_(object.get());
        return item;
    }
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    FloatingItem::Placement placement;
    placement.left = left;
    placement.top = top;
    placement.width = width;
    placement.height = height;
    placement.horizontalAlignment = FloatingItem::kAlignAbsolute;
    placement.verticalAlignment = FloatingItem::kAlignAbsolute;
    placement.horizontalRelativeTo = spa.bx == 1 ? 2 : spa.bx == 2 ? 3 : 1;
    placement.verticalRelativeTo = spa.by == 1 ? 2 : spa.by == 2 ? 3 : 1;
    placement.wrapType = DocHelper1::WRToWrapType(spa.wr);
    placement.belowText = placement.wrapType == FloatingItem::kWrapNone && spa.fBelowText;
    uint32_t zOrder = 0x7FFFFFFF;
    if (object) {
        if (object->GetZOrder_())
            zOrder = object->GetZOrder_();
        object->SetZOrder_(zOrder);
        // Behind the text when the anchor or the shape's own flag says so.
        placement.belowText = placement.belowText || object->GetBelowText();
        if (placement.belowText)
            object->SetBelowText_(true);
    }
    item->SetPlacement_(placement);
    anchor->SetZOrder_(zOrder);
    if (object)
        item->SetGraphic_(object.get());
    anchor->SetFloatingItem_(item);
    return anchor;
}

} // namespace kelmo
