#pragma once

// A picture that stands in a paragraph's line as one character: the
// picture as drawn, and the record of its bytes, size in twips and display
// scale that it is rebuilt from and copied with.

#include "App/Classes/WordProcessor/Block.h"

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelmo::wp {

// A picture as the platform draws it; the model asks only its size.
class Picture : public Object {
public:
    virtual double widthInPoints() const = 0;
    virtual double heightInPoints() const = 0;
};

// The platform's pictures: the program that has a graphics layer registers
// one. Without it no bytes make a picture (a block shows 40 by 40 and keeps
// its bytes) and no picture is encoded.
struct PictureLayer {
    // Null when the bytes are no picture the platform reads.
    RefPtr<Picture> (*decode)(std::span<const uint8_t> bytes);
    // The picture as PNG bytes; empty when it cannot be encoded.
    std::vector<uint8_t> (*encodePNG)(const Picture& picture);
};
void SetPictureLayer(const PictureLayer* layer) noexcept;
const PictureLayer* CurrentPictureLayer() noexcept;

class ImageAttributes final : public Object {
public:
    enum : int32_t { kTypeNone = 0, kTypePNG = 2, kTypeEMF = 3 };

    // Type 0, no bytes, no description, sizes and ratios 0.
    static Ref<ImageAttributes> init() { return adoptRef(new ImageAttributes()); }

    const String* GetDescription() const noexcept { return m_psDescription.get(); }
    void SetDescription(RefPtr<String> description) noexcept
    {
        if (description.get() != m_psDescription.get())
            m_psDescription = std::move(description);
    }
    // The metafile the bytes hold when the type is EMF; none for other
    // types or bytes without a metafile header.
    RefPtr<Object> GetEMFObject() const;
    std::span<const uint8_t> data() const noexcept { return m_pData ? m_pData->Span() : std::span<const uint8_t>(); }
    uint32_t dataLength() const noexcept { return static_cast<uint32_t>(data().size()); }
    void setData(RefPtr<Data> bytes) noexcept { m_pData = std::move(bytes); }

    Ref<ImageAttributes> Clone() const;
    // Sizes, ratios, type, a copy of the bytes and of the description.
    void Copy(ImageAttributes& target) const;

    uint32_t m_uiOriginalWidth = 0; // twips
    uint32_t m_uiOriginalHeight = 0;
    uint16_t m_usXRatio = 0; // thousandths: 1000 shows the picture at its size
    uint16_t m_usYRatio = 0;
    int32_t m_type = kTypeNone;

private:
    ImageAttributes() = default;
    RefPtr<Data> m_pData;
    RefPtr<String> m_psDescription;
};

class ImageBlock final : public Block {
public:
    // A block whose record has both ratios 1000.
    static Ref<ImageBlock> init();
    // 40 by 40 without a picture, else the picture's size in points; the
    // record takes the picture's PNG bytes and size.
    static Ref<ImageBlock> initWithImage(RefPtr<Picture> image, RefPtr<StyleChange> style);
    // The other block's picture (shared), size, original size and ratios.
    static Ref<ImageBlock> initWithImageBlock(ImageBlock& block, RefPtr<StyleChange> style);

    // The picture's PNG bytes (type PNG) and size in twips into the record;
    // nothing when it gives no bytes. Ratios and the block's size stay.
    void updateAttributesFromImage(const Picture* image);
    // Without a picture, makes one from the record's bytes and takes its
    // size from the record (40 by 40 when the bytes make none).
    void setupFromAttributes();

    // Each sets the picture up from the record first.
    Picture* image();
    int32_t imageWidth();
    uint32_t imageHeight();
    void setImage(RefPtr<Picture> image) noexcept { m_image = std::move(image); }
    ImageAttributes& imageAttributes() const noexcept { return *m_imageAttributes; }
    void setImageAttributes(Ref<ImageAttributes> attributes) noexcept { m_imageAttributes = std::move(attributes); }

    double GetXDisplayRatio() const noexcept { return m_imageAttributes->m_usXRatio / 1000.0; }
    double GetYDisplayRatio() const noexcept { return m_imageAttributes->m_usYRatio / 1000.0; }
    // Points on screen: size x view scale x ratio.
    double GetDisplayWidth();
    double GetDisplayHeight();
    // The whole display width for the one character (0, 1); else 0.
    double widthBetweenStart(uint32_t start, uint32_t end);
    std::u16string_view text() const noexcept { return u" "; }
    uint32_t blockLength() const noexcept override { return 1; }

    // The own style copied, the record with the picture re-encoded, and the
    // picture rebuilt from it.
    Ref<ImageBlock> copy();
    // The block copy and a clone of the record: no own style, no picture
    // until one is asked for.
    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

private:
    ImageBlock() : m_imageAttributes(ImageAttributes::init()) { }
    RefPtr<Picture> m_image;
    Ref<ImageAttributes> m_imageAttributes;
};

} // namespace kelmo::wp
