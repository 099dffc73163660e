// The picture registry of a binary document: filled from a delay stream
// entry by entry (null entries keep the store's numbering), renumbering
// picture references on delete, and written back as a new delay stream
// whose offsets land in the store entries.

#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmo {
namespace {

class PlainProtocol final : public OfficeProtocolInfo { };

std::vector<uint8_t> Record(uint16_t verInstance, uint16_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out(8);
    LittleEndian::StoreU16(out.data(), verInstance);
    LittleEndian::StoreU16(out.data() + 2, type);
    LittleEndian::StoreU32(out.data() + 4, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A one-UID BLIP of that type and instance with n picture bytes of value.
std::vector<uint8_t> Blip(uint16_t type, uint16_t instance, size_t n, uint8_t value)
{
    std::vector<uint8_t> body(17, value);
    body.resize(17 + n, value);
    return Record(static_cast<uint16_t>(instance << 4), type, body);
}

struct StoreEntry {
    uint8_t btWin32;
    uint32_t cRef;
    uint32_t foDelay;
};

Ref<OfficeArtDggContainer> Group(const std::vector<StoreEntry>& entries)
{
    std::vector<uint8_t> store;
    for (const StoreEntry& e : entries) {
        std::vector<uint8_t> fbse(36, 0);
        fbse[0] = fbse[1] = e.btWin32;
        LittleEndian::StoreU32(fbse.data() + 24, e.cRef);
        LittleEndian::StoreU32(fbse.data() + 28, e.foDelay);
        const std::vector<uint8_t> entry = Record(0x0002 | (e.btWin32 << 4), 0xF007, fbse);
        store.insert(store.end(), entry.begin(), entry.end());
    }
    std::vector<uint8_t> group
        = Record(0x000F, 0xF000, Record(static_cast<uint16_t>(0x000F | (entries.size() << 4)), 0xF001, store));
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(group.data(), static_cast<uint32_t>(group.size()));
    Ref<OfficeArtDggContainer> read = OfficeArtDggContainer::Create();
    EXPECT_TRUE(read->Read(stream.get()));
    return read;
}

TEST(PictureRegistry, EntriesStandForTheirStoreEntries)
{
    std::vector<uint8_t> delay = Blip(0xF01E, 0x6E0, 10, 0x22); // a PNG at 0
    const uint32_t jpeg = static_cast<uint32_t>(delay.size());
    const std::vector<uint8_t> cmyk = Blip(0xF02A, 0x6E2, 6, 0x33);
    delay.insert(delay.end(), cmyk.begin(), cmyk.end());
    const uint32_t cut = static_cast<uint32_t>(delay.size());
    std::vector<uint8_t> longer = Blip(0xF01E, 0x6E0, 50, 0x44);
    longer.resize(30); // its record runs past the stream
    delay.insert(delay.end(), longer.begin(), longer.end());
    Ref<OfficeArtDggContainer> group = Group({
        { 6, 1, 0 }, // read
        { 6, 0, 0 }, // cRef 0
        { 6, 1, 0xFFFFFFFF }, // no delay
        { 1, 1, 0 }, // btWin32 1
        { 5, 1, jpeg }, // CMYK JPEG, read as JPEG
        { 6, 1, cut }, // record past the bytes
        { 6, 1, 0x7FFFFFF0 }, // offset past the bytes
    });
    PlainProtocol protocol;
    protocol.DoSetupImagesFromPicturesData(delay, group.get());
    OfficeArtImagesAndReferences& registry = *protocol.GetImagesAndReferences();
    ASSERT_EQ(registry.GetImageCount(), 7u);
    const bool present[] = { true, false, false, false, true, false, false };
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(registry.GetImage(i) != nullptr, present[i]) << i;
    EXPECT_EQ(registry.GetImage(4)->rh.recType, 0xF02A);
    EXPECT_EQ(registry.GetImage(4)->GetDataLength(), 6u);
    EXPECT_EQ(registry.GetImage(0)->m_pOfficeArtFBSE, group->blipStore->GetFBSE(1));
    EXPECT_EQ(registry.GetImage(7), nullptr);

    // Written back: the two pictures one after the other; entries left
    // without a picture point at none.
    RefPtr<Data> written = protocol.CreatePictureData();
    ASSERT_TRUE(written);
    std::vector<uint8_t> expected = Blip(0xF01E, 0x6E0, 10, 0x22);
    expected.insert(expected.end(), cmyk.begin(), cmyk.end());
    EXPECT_EQ(written->Vector(), expected);
    EXPECT_EQ(group->blipStore->GetFBSE(1)->foDelay, 0u);
    EXPECT_EQ(group->blipStore->GetFBSE(5)->foDelay, jpeg);
    EXPECT_EQ(group->blipStore->GetFBSE(6)->foDelay, 0xFFFFFFFFu);
    EXPECT_EQ(group->blipStore->GetFBSE(7)->foDelay, 0xFFFFFFFFu);
}

TEST(PictureRegistry, NothingToReadOrWrite)
{
    PlainProtocol protocol;
    Ref<OfficeArtDggContainer> bare = OfficeArtDggContainer::Create();
    EXPECT_TRUE(protocol.DoSetupImagesFromPicturesData({}, bare.get()));
    EXPECT_FALSE(protocol.GetImagesAndReferences()->HasImages());
    // With no bytes every qualifying entry is null and the result false.
    Ref<OfficeArtDggContainer> group = Group({ { 6, 1, 0 }, { 6, 1, 40 } });
    EXPECT_FALSE(protocol.DoSetupImagesFromPicturesData({}, group.get()));
    EXPECT_EQ(protocol.GetImagesAndReferences()->GetImageCount(), 2u);
    EXPECT_FALSE(protocol.CreatePictureData());
}

TEST(PictureRegistry, DeletingRenumbersTheReferences)
{
    Ref<OfficeArtImagesAndReferences> registry = OfficeArtImagesAndReferences::init();
    for (int i = 0; i < 3; ++i)
        registry->AddImage(OfficeArtBlip::CreateForType(0xF01E));
    OfficeArtFOPTE pib1 = OfficeArtFOPTE::init(0x4104, 1);
    OfficeArtFOPTE pib2 = OfficeArtFOPTE::init(0x4104, 2);
    OfficeArtFOPTE pib3 = OfficeArtFOPTE::init(0x4104, 3);
    for (OfficeArtFOPTE* entry : { &pib1, &pib2, &pib3 })
        registry->RegisterReference(entry);
    registry->DeleteImage(7); // out of range: nothing changes
    EXPECT_EQ(registry->GetImageCount(), 3u);
    registry->DeleteImage(1);
    EXPECT_EQ(registry->GetImageCount(), 2u);
    EXPECT_EQ(pib1.op, 1u);
    EXPECT_EQ(pib3.op, 2u);
    ASSERT_EQ(registry->m_pReferences.size(), 2u);
    EXPECT_EQ(registry->m_pReferences[0], &pib1);
    EXPECT_EQ(registry->m_pReferences[1], &pib3);
}

} // namespace
} // namespace kelmo
