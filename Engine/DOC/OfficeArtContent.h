#pragma once

// The drawing of a DOC document: the table-stream block at fcDggInfo (the
// drawing group, then a drawing for the main text and one for the headers,
// each after its dgglbl byte) and the pictures of the drawing group's store
// that lie in the WordDocument stream at their FBSE's foDelay. A save
// writes the block, appends the pictures to the new WordDocument stream
// (which sets every foDelay) and writes the block again over its place.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Platform/Foundation/Data.h"

#include <array>
#include <span>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// One picture of the delay stream: the store entry it belongs to and the
// BLIP record exactly as it lies there (the entry's size bytes). The bytes
// are the stream's own where its buffer can be shared (the holder keeps it
// alive), else a copy.
class ImageData final : public Object {
public:
    static Ref<ImageData> Create() { return adoptRef(new ImageData()); }
    void Setup(OfficeArtFBSE* fbse, Ref<Object> holder, std::span<const uint8_t> bytes, bool shared);
    std::span<const uint8_t> Bytes() const { return m_bytes; }
    // Whether the bytes are another object's (no copy was made).
    bool IsShared() const { return m_bShared; }

    RefPtr<OfficeArtFBSE> m_pOfficeArtFBSE;

private:
    ImageData() = default;
    RefPtr<Object> m_holder;
    std::span<const uint8_t> m_bytes;
    bool m_bShared = false;
};

class OfficeArtWordDrawing final : public Object {
public:
    static constexpr uint8_t kMainDocument = 0;
    static constexpr uint8_t kHeaders = 1;

    static Ref<OfficeArtWordDrawing> Create();
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const { return 1 + container->GetFullLength(); }

    uint8_t dgglbl = kMainDocument;
    Ref<OfficeArtDgContainer> container;

private:
    explicit OfficeArtWordDrawing(Ref<OfficeArtDgContainer> drawing) : container(std::move(drawing)) { }
};

class OfficeArtContent final : public Object {
public:
    static Ref<OfficeArtContent> Create() { return adoptRef(new OfficeArtContent()); }

    // length bytes at the stream's position: the drawing group, then the
    // drawings. False when a record does not read or the records do not
    // take exactly length bytes; what was read stays.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const;

    // The pictures of the store that lie in the delay stream: with a holder
    // (an object that keeps the stream's bytes alive and unchanged) they
    // stay where they lie, else each is copied. An entry whose bytes are not
    // all there gets none (a save then marks it empty) rather than a
    // zero-filled buffer; false when one was missing.
    bool ReadImageData(std::span<const uint8_t> delayStream, RefPtr<Object> holder = nullptr);
    // Appends each kept picture at the stream's position and sets its
    // entry's foDelay there; entries with no picture kept and no embedded
    // BLIP are marked empty (foDelay 0xFFFFFFFF).
    bool WriteImageData(BaseBinaryOutputStream* delayStream);

    // The store entry of a 1-based pib, or null.
    OfficeArtFBSE* GetFBSE(uint32_t pib) const;
    // The BLIP record of a 1-based pib: its bytes in the delay stream, or
    // the entry's embedded BLIP written out into scratch; empty when it has
    // neither.
    std::span<const uint8_t> GetBlipRecord(uint32_t pib, std::vector<uint8_t>& scratch) const;
    // The drawing of a dgglbl, or null.
    OfficeArtWordDrawing* GetDrawing(uint8_t dgglbl) const
    {
        return dgglbl < Drawings.size() ? Drawings[dgglbl].get() : nullptr;
    }

    Ref<OfficeArtDggContainer> DrawingGroupData;
    // Index 0 the main document's drawing, 1 the headers'.
    std::array<RefPtr<OfficeArtWordDrawing>, 2> Drawings;
    // The headers' drawing was read first: it is written first again, so
    // that an unchanged drawing keeps its bytes.
    bool m_bHeadersFirst_ = false;
    // Parallel to the store's entries; null where an entry has no picture
    // in the delay stream.
    std::vector<RefPtr<ImageData>> m_imageData;

private:
    OfficeArtContent() : DrawingGroupData(OfficeArtDggContainer::Create()) { }
};

} // namespace kelmo
