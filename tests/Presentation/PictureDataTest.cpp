// New bytes for a picture read from a presentation's PPT records are handed
// to the presentation's PPT side; every other picture stays in the model.

#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// One recorded call. Bytes and description are copied, so they can be checked after the caller's
// buffers are gone; the object pointers are kept just to compare identity.
struct ImageDataCall {
    Object* container;
    uint16_t property;
    Object* blipEntry;
    std::vector<uint8_t> bytes;
    int32_t type;
    std::string description;
    OfficeProtocolInfo* info;
};

class RecordingImageDataPPT final : public PresentationPPTMirror {
public:
    // Null bytes are recorded as an empty vector and a null description as an empty string.
    // Returning true reports the data as written, which the base class does not do.
    bool SetImageData(Object* container, uint16_t property, Object* blipEntry, Data* bytes, int32_t type,
        const String* description, OfficeProtocolInfo* info) override
    {
        std::vector<uint8_t> copy;
        if (bytes)
            copy.assign(bytes->Span().begin(), bytes->Span().end());
        calls.push_back({ container, property, blipEntry, std::move(copy), type,
            description ? description->UTF8() : std::string(), info });
        return true;
    }

    std::vector<ImageDataCall> calls;
};

// Adds nothing to its base, so that a presentation can hold a protocol object that is not a
// PPTInfo.
class PlainProtocolInfo final : public OfficeProtocolInfo { };

enum class Page { Slide, Master };
enum class Info { Own, Other, Base };

// A case says where the picture sits, whether it has a shape container and whose protocol object
// the document holds; told is whether one call to the PPT side is expected.
struct PictureCase {
    const char* name;
    Page page;
    bool fromRecords; // read with a shape container
    Info info;
    bool told;
};

} // namespace

TEST(PictureData, OnlyAPictureFromTheRecordsOfASlideTellsThePPTSide)
{
    // The first case meets every condition. Each of the others changes exactly one of them, so a
    // failure points at the condition that was not checked.
    const PictureCase cases[] = {
        { "a slide picture from the records", Page::Slide, true, Info::Own, true },
        { "a picture without a shape container", Page::Slide, false, Info::Own, false },
        { "a master's picture", Page::Master, true, Info::Own, false },
        { "a protocol object of another presentation", Page::Slide, true, Info::Other, false },
        { "a protocol object that is no PPTInfo", Page::Slide, true, Info::Base, false },
    };
    // These eight bytes are the PNG signature without any image after it, which is enough for the
    // kind to be recognised.
    const std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', 13, 10, 26, 10 };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PresentationDocument> document = PresentationDocument::Create();
        Ref<PresentationDocument> other = PresentationDocument::Create();
        Ref<RecordingImageDataPPT> ppt = adoptRef(new RecordingImageDataPPT());
        document->m_pPPTMirror = ppt.get();
        switch (c.info) {
        case Info::Own:
            document->m_pPPTInfo = PPTInfo::Create(document.get());
            break;
        case Info::Other:
            document->m_pPPTInfo = PPTInfo::Create(other.get());
            // The other presentation gets the same recorder. If the picture's bytes went to that
            // presentation by way of its PPTInfo, the call would still be logged and the expected
            // count of 0 would fail.
            other->m_pPPTMirror = ppt.get();
            break;
        case Info::Base:
            document->m_pPPTInfo = adoptRef(new PlainProtocolInfo());
            break;
        }
        MasterSlide* master = document->NewMasterSlide();
        SlideBase* page = master;
        if (c.page == Page::Slide)
            page = document->NewSlide();

        Ref<KelmoImage> made = KelmoImage::Create(page->GetObjects(), String::CreateFromUTF8Lossy("rect").get());
        // The raw pointer is taken before the reference is moved into the page's object list,
        // since made can't be used afterwards. From then on the page keeps the picture alive.
        KelmoImage* picture = made.get();
        page->GetObjects()->AddObject(std::move(made));
        // Plain strings serve as the container and the blip entry, because they are just passed
        // along and compared by address.
        Ref<Object> container = String::CreateFromUTF8Lossy("container");
        Ref<Object> blip = String::CreateFromUTF8Lossy("blip");
        if (c.fromRecords)
            picture->m_pGroupOrShapeContainer = RefPtr<Object>(container.get());
        // The blip entry is set in all cases, so the shape container alone separates a picture
        // from the records from one without.
        picture->m_pOfficeArtFBSE = RefPtr<Object>(blip.get());
        picture->GetImageAttributes()->SetDescription(String::CreateFromUTF8Lossy("logo.png"));
        // Cleared after the setup, so that a dirty document below is the work of SetData.
        document->SetClean(true);

        picture->SetData(png, 0, static_cast<uint32_t>(png.size()));

        if (c.page == Page::Slide) {
            EXPECT_TRUE(document->IsDirty());
        }
        // This check has to stop the test on failure, because the lines below read the first
        // recorded call.
        ASSERT_EQ(ppt->calls.size(), c.told ? 1u : 0u);
        if (c.told) {
            const ImageDataCall& call = ppt->calls[0];
            EXPECT_EQ(call.container, container.get());
            EXPECT_EQ(call.property, 0x104);
            EXPECT_EQ(call.blipEntry, blip.get());
            EXPECT_EQ(call.bytes, png);
            // The kind is taken from the bytes before the records are told.
            EXPECT_EQ(call.type, ImageAttributes1::kImagePNG);
            EXPECT_EQ(call.description, "logo.png");
            EXPECT_EQ(call.info, document->m_pPPTInfo.get());
        }
        document->m_pPPTMirror = nullptr;
        other->m_pPPTMirror = nullptr;
    }
}

TEST(PictureData, WithoutPPTRecordsTheHelperChangesNothing)
{
    // The info is made before the document has a PPT side, and the same info is used throughout.
    // The later steps therefore show that the PPT side is looked up through the document at each
    // call.
    Ref<PresentationDocument> document = PresentationDocument::Create();
    Ref<PPTInfo> info = PPTInfo::Create(document.get());
    Ref<Object> container = String::CreateFromUTF8Lossy("container");
    Ref<Data> bytes = Data::Create(std::vector<uint8_t> { 1, 2, 3 });
    // No PPT side, no presentation, no container: false each time.
    EXPECT_FALSE(PPTHelper::SetImageData(container.get(), 0x104, nullptr, bytes.get(), 1, nullptr, info.get()));
    EXPECT_FALSE(PPTHelper::SetImageData(container.get(), 0x104, nullptr, bytes.get(), 1, nullptr, nullptr));
    // The base PPT side answers that it wrote nothing.
    document->m_pPPTMirror = adoptRef(new PresentationPPTMirror());
    EXPECT_FALSE(PPTHelper::SetImageData(container.get(), 0x104, nullptr, bytes.get(), 1, nullptr, info.get()));
    Ref<RecordingImageDataPPT> ppt = adoptRef(new RecordingImageDataPPT());
    document->m_pPPTMirror = ppt.get();
    // A PPT side is now in place, so the missing container alone causes the false, and the empty
    // log shows that the recorder was not even asked.
    EXPECT_FALSE(PPTHelper::SetImageData(nullptr, 0x104, nullptr, bytes.get(), 1, nullptr, info.get()));
    EXPECT_TRUE(ppt->calls.empty());
    // The blip entry and the description may be null: with a container, the bytes and a PPT side
    // the call goes through, and the recorder's true is handed back.
    EXPECT_TRUE(PPTHelper::SetImageData(container.get(), 0x104, nullptr, bytes.get(), 1, nullptr, info.get()));
    EXPECT_EQ(ppt->calls.size(), 1u);
    document->m_pPPTMirror = nullptr;
}

} // namespace kelmo
