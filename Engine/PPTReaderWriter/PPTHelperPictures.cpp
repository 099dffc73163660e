// New pictures of a slide: a picture frame in the slide's drawing, an entry
// in the drawing group's blip store, and the picture's record appended to
// "Pictures", so the records and pictures already there keep their bytes.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Crypto/PlatformCryptoHelper.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"

#include <cstring>
#include <vector>

namespace kelmo {

namespace {

constexpr uint16_t kPropPictureName = 0x0105;
constexpr uint16_t kPropDescription = 0x0381;

// The blip record of a model image type and its MSOBLIPTYPE; none for a
// kind the records take no picture of.
struct BlipKind {
    RefPtr<OfficeArtBlip> blip;
    uint8_t blipType = 0;
};

BlipKind MakeBlip(int32_t imageType)
{
    switch (imageType) {
    case ImageAttributes1::kImageJPEG:
        return { OfficeArtBlipJPEG::Create(), OfficeArtFBSE::kJPEG };
    case ImageAttributes1::kImagePNG:
        return { OfficeArtBlipPNG::Create(), OfficeArtFBSE::kPNG };
    case ImageAttributes1::kImageEMF:
        return { OfficeArtBlipEMF::Create(), OfficeArtFBSE::kEMF };
    case ImageAttributes1::kImageWMF:
        return { OfficeArtBlipWMF::Create(), OfficeArtFBSE::kWMF };
    case ImageAttributes1::kImageDIB:
        return { OfficeArtBlipDIB::Create(), OfficeArtFBSE::kDIB };
    case ImageAttributes1::kImageTIFF:
        return { OfficeArtBlipTIFF::Create(), OfficeArtFBSE::kTIFF };
    default:
        return {};
    }
}

int32_t Get32(std::span<const uint8_t> bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return static_cast<int32_t>(value);
}

int16_t Get16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
}

// What a blip of the kind stores: a bitmap file without its file header,
// a placeable metafile without its placeable header; bounds (in the
// picture's own units) and size (EMU) where the picture tells them.
std::span<const uint8_t> StoredBytes(int32_t imageType, std::span<const uint8_t> bytes, OfficeArtMetafileHeader& header)
{
    constexpr size_t kFileHeader = 14;
    constexpr size_t kPlaceableHeader = 22;
    constexpr double kEMUPerHundredthMM = 360;
    if (imageType == ImageAttributes1::kImageDIB && bytes.size() > kFileHeader && bytes[0] == 'B' && bytes[1] == 'M')
        return bytes.subspan(kFileHeader);
    if (imageType == ImageAttributes1::kImageWMF && bytes.size() > kPlaceableHeader
        && static_cast<uint32_t>(Get32(bytes, 0)) == 0x9AC6CDD7u) {
        const int16_t left = Get16(bytes, 6), top = Get16(bytes, 8), right = Get16(bytes, 10),
                      bottom = Get16(bytes, 12);
        const int16_t perInch = Get16(bytes, 14);
        header.rcBounds = { left, top, right, bottom };
        if (perInch > 0)
            header.ptSize = { static_cast<int32_t>((right - left) * 914400LL / perInch),
                static_cast<int32_t>((bottom - top) * 914400LL / perInch) };
        return bytes.subspan(kPlaceableHeader);
    }
    if (imageType == ImageAttributes1::kImageEMF && bytes.size() >= 40) {
        header.rcBounds = { Get32(bytes, 8), Get32(bytes, 12), Get32(bytes, 16), Get32(bytes, 20) };
        const double width = (static_cast<double>(Get32(bytes, 32)) - Get32(bytes, 24)) * kEMUPerHundredthMM;
        const double height = (static_cast<double>(Get32(bytes, 36)) - Get32(bytes, 28)) * kEMUPerHundredthMM;
        if (width > 0 && height > 0 && width < INT32_MAX && height < INT32_MAX)
            header.ptSize = { static_cast<int32_t>(width), static_cast<int32_t>(height) };
    }
    return bytes;
}

// The store position of entry, or -1.
int32_t StoreIndexOf(const OfficeArtBStoreContainer& store, const OfficeArtFBSE* entry)
{
    for (size_t i = 0; entry && i < store.rgfb.size(); ++i) {
        if (store.rgfb[i]->GetFBSE() == entry)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The name in UTF-16 with a terminating NUL.
std::vector<uint8_t> NameBytes(const String& name)
{
    std::vector<uint8_t> bytes;
    for (char16_t unit : name.View()) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

} // namespace

OfficeArtFBSE* PPTHelper::AddBlipToBlipStore(PPTInfo* info)
{
    OfficeArtDggContainer* group = GetDrawingGroup(info);
    if (!group)
        return nullptr;
    if (!group->blipStore)
        group->blipStore = OfficeArtBStoreContainer::Create();
    OfficeArtBStoreContainer& store = *group->blipStore;
    if (store.rgfb.size() >= 0xFFF)
        return nullptr;
    // The kind and bytes come with the picture's data.
    Ref<OfficeArtFBSE> entry = OfficeArtFBSE::Create(1);
    entry->tag = 0xFF;
    entry->cRef = 1;
    entry->foDelay = store.GetNextOffset();
    Ref<OfficeArtBStoreContainerFileBlock> block = OfficeArtBStoreContainerFileBlock::Create();
    block->SetContainedObject(Ref<OfficeArtBase>(*entry));
    store.rgfb.push_back(block);
    store.rh.recInstance = static_cast<uint16_t>(store.rgfb.size());
    return entry.get();
}

bool PPTHelper::MarkSlideAsHavingNonOutlineData(Object* container, PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    const uint32_t persistId = PersistIdOf(container, info);
    if (!document || !document->slideList || !persistId)
        return false;
    for (const Ref<SlideListWithTextSubContainerOrAtom>& entry : document->slideList->rgChildRec) {
        if (SlidePersistAtom* atom = entry->GetSlidePersistAtom(); atom && atom->persistIdRef == persistId) {
            atom->fNonOutlineData = true;
            return true;
        }
    }
    return false;
}

OfficeArtSpContainer* PPTHelper::AddImageToSlide(
    Object* container, double x1, double y1, double x2, double y2, PPTInfo* info, RefPtr<OfficeArtFBSE>& entry)
{
    entry = nullptr;
    // Without a drawing group there is no store to hold the picture.
    if (!GetDrawingGroup(info) || !GetDrawing(container))
        return nullptr;
    OfficeArtSpContainer* shape
        = AddDrawingShape(container, OfficeBinaryHelper::kShapePictureFrame, 0, x1, y1, x2, y2, info);
    if (!shape)
        return nullptr;
    entry = AddBlipToBlipStore(info);
    MarkSlideAsHavingNonOutlineData(container, info);
    return shape;
}

bool PPTHelper::StoreImageData(Object* shapeContainer, uint16_t property, Object* blipEntry, Data* bytes,
    int32_t imageType, const String* description, PPTInfo* info)
{
    auto* shape = dynamic_cast<OfficeArtSpContainer*>(shapeContainer);
    auto* entry = dynamic_cast<OfficeArtFBSE*>(blipEntry);
    OfficeArtDggContainer* group = GetDrawingGroup(info);
    OfficeArtImagesAndReferences* registry = info ? info->GetImagesAndReferences() : nullptr;
    CompoundFile* file = info ? info->GetCompoundFile() : nullptr;
    if (!shape || !entry || !group || !group->blipStore || !registry || !file || !bytes || !bytes->Length())
        return false;
    const int32_t index = StoreIndexOf(*group->blipStore, entry);
    BlipKind kind = MakeBlip(imageType);
    if (index < 0 || !kind.blip)
        return false;

    OfficeArtBlip& blip = *kind.blip;
    OfficeArtMetafileHeader metafile;
    std::span<const uint8_t> stored = StoredBytes(imageType, bytes->Span(), metafile);
    RefPtr<MutableData> digest
        = PlatformCryptoHelper::Digest_MD5_Data(stored.data(), static_cast<uint32_t>(stored.size()));
    if (!digest || digest->Length() < 16)
        return false;
    std::memcpy(blip.rgbUid1.data.data(), digest->Bytes(), 16);
    blip.tag = 0xFF;
    if (blip.m_bUseMetaFileHeader) {
        metafile.cbSize = static_cast<uint32_t>(stored.size());
        metafile.cbSave = metafile.cbSize;
        metafile.compression = 0xFE;
        blip.metafileHeader = metafile;
    }
    blip.m_pData = Data::Create(stored);
    blip.SetupHeaderForWrite();
    const uint64_t length = blip.GetFullLength();

    // The record goes after the pictures already stored: their offsets and
    // bytes stay as read.
    Ref<String> name = String::Create(u"\\Pictures");
    auto* pictures = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(name.get()));
    if (pictures && pictures->IsLeftInInput() && !CompoundFileHelper::LoadCompoundFileStream(*file, *pictures))
        return false;
    if (pictures && pictures->IsDamaged())
        return false;
    const uint32_t offset = pictures ? pictures->GetDataLength() : 0;
    if (offset + length > UINT32_MAX)
        return false;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(offset + length));
    if (offset && out->WriteData(pictures->GetBytes(), 0, offset) != offset)
        return false;
    if (!blip.WritePrepared(out.get()))
        return false;
    uint32_t written = 0;
    const uint8_t* all = out->GetBytes(&written);
    if (!all || written != offset + length)
        return false;
    if (!pictures) {
        Ref<String> entryName = String::Create(u"Pictures");
        pictures = file->CreateCompoundFileStream(entryName.get());
    }
    if (!pictures || !pictures->SetData(Data::Create(std::span<const uint8_t>(all, written))))
        return false;

    // The store's positions and the registry's agree: pictures the registry
    // never read stand as empty places.
    const auto at = static_cast<uint32_t>(index);
    while (registry->GetImageCount() < at)
        registry->AddImage(nullptr, group->blipStore->rgfb[registry->GetImageCount()]->GetFBSE());
    if (registry->GetImageCount() == at) {
        registry->AddImage(kind.blip, entry);
    } else {
        // A picture of another kind takes a new record rather than its old
        // record holding other bytes.
        kind.blip->m_pOfficeArtFBSE = entry;
        registry->m_pImages[at] = kind.blip;
    }
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    if (description && description->Length()) {
        options->SetPropertyWithComplexData(kPropPictureName, NameBytes(*description));
        options->SetPropertyWithComplexData(kPropDescription, NameBytes(*description));
    }
    // Not registered for renumbering: the entry lives in a table that later
    // edits may grow, and no picture of a deck is removed from the store.
    if (OfficeArtFOPTE* pib = options->GetProperty(property))
        pib->op = at + 1;
    else
        options->AddProperty(property, true, false, at + 1);
    entry->rh.recInstance = kind.blipType;
    entry->btWin32 = entry->btMacOS = kind.blipType;
    std::memcpy(entry->rgbUid.data.data(), digest->Bytes(), 16);
    entry->size = static_cast<uint32_t>(length);
    entry->foDelay = offset;
    return true;
}

} // namespace kelmo
