#pragma once

// The bytes of a picture with its kind, original size, scale ratios and
// description: what drawing objects, picture fills, bullet pictures and sheet
// backgrounds hold.
//
// Binary form (14 + n bytes, little-endian): width (i16), height (i16),
// x ratio (u16), y ratio (u16), kind (low 16 bits), n (u32), n picture bytes.
// The description is not part of it.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>

namespace kelmo {

class ImageAttributes1 : public Object {
public:
    // Image kinds (m_type).
    enum : int32_t {
        kImageNone = 0, // none or not recognised (PDF among them)
        kImageJPEG = 1,
        kImagePNG = 2,
        kImageEMF = 3,
        kImageWMF = 4,
        kImagePICT = 5,
        kImageDIB = 6,
        kImageTIFF = 7,
        kImageGIF = 8,
    };
    static constexpr uint32_t kFixedLength = 14;

    // A fresh value: 0 x 0, ratios 1000 and 1000, kind 0, no bytes.
    static Ref<ImageAttributes1> Create() { return adoptRef(new ImageAttributes1()); }

    // A new value (owned by the caller) with this value's kind, bytes (shared),
    // size and ratios; no description.
    Ref<ImageAttributes1> Clone() const;
    // Gives other this value's kind, bytes (shared), size and ratios; the
    // other's description stays.
    void Copy(ImageAttributes1& other) const;
    // Same bytes, size, ratios and kind; descriptions are not compared.
    bool Match(const ImageAttributes1& other) const;

    // Borrowed.
    Data* GetData() const { return m_pData.get(); }
    // Shares the buffer; null leaves the value without bytes.
    void SetData(Data* data) { m_pData = data; }
    // Borrowed.
    String* GetDescription() const { return m_psDescription.get(); }
    // Takes over the caller's reference.
    void SetDescription(RefPtr<String>&& description)
    {
        if (description.get() != m_psDescription.get())
            m_psDescription = std::move(description);
    }

    // Scaled size: original size x ratio / 1000, cut toward zero.
    int32_t GetWidth() const;
    int32_t GetHeight() const;

    // 14 + the number of picture bytes. The context is not used.
    uint32_t GetLength(const void* context = nullptr) const;
    // Reads the binary form at offset from bytes (bounded by the span): false,
    // with the value and offset unchanged, when the form does not fit. The
    // picture bytes go into a new buffer; none for n = 0.
    bool Read(std::span<const uint8_t> bytes, uint32_t& offset, const void* context = nullptr);
    // Stores the binary form at offset: false, with nothing written, when
    // fewer than GetLength bytes are left.
    bool Write(std::span<uint8_t> bytes, uint32_t& offset, const void* context = nullptr) const;

    int16_t m_uiOriginalWidth = 0;
    int16_t m_uiOriginalHeight = 0;
    uint16_t m_usXRatio = 1000;
    uint16_t m_usYRatio = 1000;
    int32_t m_type = kImageNone;

private:
    ImageAttributes1() = default;

    RefPtr<String> m_psDescription;
    RefPtr<Data> m_pData;
};

// Holds one image, made on first request by SetupImage.
class ImageHolder : public Object {
public:
    static Ref<ImageHolder> Create() { return adoptRef(new ImageHolder()); }

    // Borrowed; SetupImage runs first when there is no image yet.
    ImageAttributes1* GetImage();
    // Makes the image; nothing in this class.
    virtual void SetupImage() { }

protected:
    ImageHolder() = default;
    RefPtr<ImageAttributes1> m_pImage;
};

} // namespace kelmo
