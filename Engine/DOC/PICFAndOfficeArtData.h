#pragma once

// An inline picture record of the Data stream read through the OfficeArt
// record classes: the 68-byte PICF, the picture name when mm is 102, then
// the inline shape container (a shape container and the picture's store
// entries). And the pictures of a DOC document from its records, in text
// order: those of the main story, then those of the headers.

#include "Engine/DOC/Spa.h"
#include "Engine/OfficeBinary/OfficeArtInlineSpContainer.h"
#include "Platform/Foundation/Data.h"

#include <span>
#include <string>
#include <vector>

namespace kelmo {

class DOCDocument;
class OfficeArtContent;
class OfficeArtSpContainer;

// The DOC inline container: its shape keeps the client records' bodies as
// read, whatever their length.
class DocOfficeArtInlineSpContainer_ final : public OfficeArtInlineSpContainer {
public:
    static Ref<DocOfficeArtInlineSpContainer_> Create();
    void SetupShape() override;

private:
    DocOfficeArtInlineSpContainer_() = default;
};

class PICFAndOfficeArtData final : public Object {
public:
    static constexpr uint16_t kHeaderSize = 68;
    static constexpr uint16_t kMMShape = 100;
    static constexpr uint16_t kMMShapeFile = 102;

    static Ref<PICFAndOfficeArtData> Create() { return adoptRef(new PICFAndOfficeArtData()); }

    enum class ReadResult { kOk, kTruncated, kBadHeader, kBadKind, kBadDrawing };
    // The record at position of the Data stream; nothing outside its lcb
    // is read.
    ReadResult Read(std::span<const uint8_t> data, uint32_t position);
    // The first store entry of the container, or null.
    OfficeArtFBSE* GetOfficeArtFBSE() const;
    OfficeArtFOPT* GetShapePrimaryOptions() const;

    uint32_t lcb = 0;
    uint16_t mm = 0;
    int16_t dxaGoal = 0;
    int16_t dyaGoal = 0;
    uint16_t mx = 0;
    uint16_t my = 0;
    std::string psPicName;
    Ref<DocOfficeArtInlineSpContainer_> picture;

private:
    PICFAndOfficeArtData() : picture(DocOfficeArtInlineSpContainer_::Create()) { }
};

// Binary data behind an empty PICF: lcb (the whole record, header
// included), cbHeader 68, 62 bytes not kept, then lcb - 68 bytes.
class NilPICFAndBinData final : public Object {
public:
    static constexpr uint16_t kHeaderSize = 68;
    static Ref<NilPICFAndBinData> Create() { return adoptRef(new NilPICFAndBinData()); }

    // The record at position of the Data stream: a bad header for an lcb
    // below the header (a negative one among them) or a cbHeader other
    // than 68, truncated when its bytes run past the stream.
    PICFAndOfficeArtData::ReadResult Read(std::span<const uint8_t> data, uint32_t position);
    // Exactly lcb bytes: the header with its 62 bytes as zeros, then the
    // data.
    std::vector<uint8_t> Write() const;
    uint32_t GetLength() const { return kHeaderSize + static_cast<uint32_t>(binData.size()); }

    std::vector<uint8_t> binData;

private:
    NilPICFAndBinData() = default;
};

// One picture as a reader takes it: its kind (ImageAttributes1's kinds)
// and its bytes, a compressed metafile inflated.
struct DOCPictureBytes {
    int32_t imageType = 0;
    RefPtr<Data> bytes;
    bool floating = false;
};

// A floating shape's anchor: its story's drawing (0 main, 1 headers), its
// CP in the story and its Spa.
struct DOCAnchor {
    uint8_t dgglbl = 0;
    uint32_t cp = 0;
    Ref<Spa> spa;
};

// A picture character: its CP, its record's place in the Data stream and
// how the record read (the record only when it read); a character of
// binary data has its data record instead.
struct DOCPictureCharacter {
    uint32_t cp = 0;
    uint32_t location = 0;
    bool isData = false;
    PICFAndOfficeArtData::ReadResult result = PICFAndOfficeArtData::ReadResult::kOk;
    RefPtr<PICFAndOfficeArtData> record;
    RefPtr<NilPICFAndBinData> data;
};

class DOCPictures final {
public:
    DOCPictures() = delete;

    // The anchors of the main story, then of the headers, in table order;
    // a table that does not read gives none.
    static std::vector<DOCAnchor> Anchors(const DOCDocument& document);
    // The picture characters of the main story, then of the headers, in
    // text order, characters of binary data among them.
    static std::vector<DOCPictureCharacter> PictureCharacters(DOCDocument& document);

    // A BLIP's picture: its kind and bytes; none for a BLIP of a kind with
    // no picture, or a metafile that does not inflate to its cbSize.
    static bool PictureOfBlip(const OfficeArtBlip& blip, DOCPictureBytes& picture);
    // A BLIP record's bytes read and taken as above.
    static bool PictureOfBlipRecord(std::span<const uint8_t> record, DOCPictureBytes& picture);
    // A shape's picture through its pib (a simple one), or none.
    static bool PictureOfShape(
        const OfficeArtContent& content, const OfficeArtSpContainer& shape, DOCPictureBytes& picture);
    // Every picture of the document: a picture character's first store
    // entry; a drawn object's shape, or its group's members in walk order,
    // through their pib. Pictures that cannot be read are left out.
    static std::vector<DOCPictureBytes> Collect(DOCDocument& document);
};

} // namespace kelmo
