#pragma once

// The picture registry of a document read from a binary format: the BLIPs
// of its drawing group's store, entry i for store entry i (a null entry
// where the store entry has no picture to read), and the picture property
// entries (pib) of shapes that point at them, so that deleting a picture
// renumbers them. Filled from the delay stream (a DOC's WordDocument
// stream, a PPT's "Pictures" stream) and written back as a new one.

#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Platform/Foundation/Data.h"

#include <span>
#include <vector>

namespace kelmo {

class OfficeArtDggContainer;

class OfficeArtImagesAndReferences final : public Object {
public:
    static Ref<OfficeArtImagesAndReferences> init() { return adoptRef(new OfficeArtImagesAndReferences()); }

    // The entry is held by its shape's property table; it must outlive
    // the registry's use of it (the document owns both).
    void RegisterReference(OfficeArtFOPTE* reference) { m_pReferences.push_back(reference); }
    bool HasImages() const { return GetImageCount() != 0; }
    uint32_t GetImageCount() const { return static_cast<uint32_t>(m_pImages.size()); }
    OfficeArtBlip* GetImage(uint32_t index) const
    {
        return index < m_pImages.size() ? m_pImages[index].get() : nullptr;
    }
    // The store entry an image was read for, or null.
    OfficeArtFBSE* GetStoreEntry(uint32_t index) const
    {
        return index < m_pStoreEntries_.size() ? m_pStoreEntries_[index].get() : nullptr;
    }
    uint32_t AddImage(RefPtr<OfficeArtBlip> image, RefPtr<OfficeArtFBSE> entry = nullptr);
    // Removes the entry and renumbers the references past it; a reference
    // to it is dropped. An index out of range changes nothing.
    void DeleteImage(uint32_t index);

    // The store's pictures from the delay stream: one entry per store
    // entry. A picture that does not read (its offset or record past the
    // bytes, a kind no BLIP class reads) gives a null entry. False when a
    // record header could not be read.
    bool SetupFromDelayStream(std::span<const uint8_t> bytes, OfficeArtDggContainer* group);
    // The delay stream of every picture in order, each entry's foDelay set
    // to its place; a store entry left without a picture is marked empty
    // (foDelay 0xFFFFFFFF) so that it points at no other picture. None
    // when there is nothing to write or a write fails.
    RefPtr<Data> CreateDelayStream();

    std::vector<RefPtr<OfficeArtBlip>> m_pImages;
    std::vector<OfficeArtFOPTE*> m_pReferences;

private:
    OfficeArtImagesAndReferences() = default;
    std::vector<RefPtr<OfficeArtFBSE>> m_pStoreEntries_;
};

} // namespace kelmo
