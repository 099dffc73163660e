/*
 * Reads picture and binary-data records out of the Data stream and gathers a DOC document's
 * pictures from them and from its drawings. One path scans the text for picture characters and
 * reads the record each one points to; the other takes shape ids from the anchor tables and looks
 * them up in the story's drawing. Collect merges the two by CP, one story at a time, and both end
 * in PictureOfBlip. Malformed input comes back as a result code, false or an empty list, and an
 * EngineException from a record read is caught here, so one bad record does not stop the rest.
 */
#include "Engine/DOC/PICFAndOfficeArtData.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/DocParseState.h"
#include "Engine/DOC/SPRM.h"
#include "Engine/DOC/Spa.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <utility>

namespace kelmo {

namespace {

// Looked up in a shape's primary options; its op is the 1-based index of an entry in the drawing
// group's store.
constexpr uint16_t kPibProperty = 0x0104;
// A nonzero operand says that the character's record is binary data, to be read by
// NilPICFAndBinData.
constexpr uint16_t sprmCFData = 0x0806;
// The operand is the byte offset of the character's record in the Data stream.
constexpr uint16_t sprmCPicLocation = 0x6A03;
// PlcspaMom and PlcspaHdr among the FIB's pairs.
constexpr uint32_t kPlcspaMom = 40;
constexpr uint32_t kPlcspaHdr = 41;

// The anchors of a story in table order; none when the table does not
// read.
std::vector<std::pair<uint32_t, Ref<Spa>>> ReadSpas(const DOCDocument& document, uint32_t pair)
{
    std::vector<std::pair<uint32_t, Ref<Spa>>> anchors;
    const GenericUnknown* block = pair < document.m_pRawBlocks.size() ? document.m_pRawBlocks[pair].get() : nullptr;
    // A table needs at least one 4-byte CP, and the memory stream below takes a 32-bit length, so
    // the size is checked before the cast.
    if (!block || block->m_pData.size() < 4 || block->m_pData.size() > UINT32_MAX)
        return anchors;
    const std::vector<uint8_t>& bytes = block->m_pData;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<PLCFSPA> table = PLCFSPA::Create();
    try {
        // The read can fail by returning false or by raising; both give an empty list, even when
        // some elements had been read.
        if (!table->Read(*stream, static_cast<uint32_t>(bytes.size())))
            return anchors;
    } catch (const EngineException&) {
        return anchors;
    }
    // Element i is anchored at CP i. The table also holds a closing CP after the last element,
    // which the element count keeps out of the loop.
    for (uint32_t i = 0; i < table->GetElementCount() && i < table->m_pCPs.size(); ++i) {
        if (Spa* spa = table->GetSpa(i))
            anchors.emplace_back(table->m_pCPs[i], Ref<Spa>(*spa));
    }
    return anchors;
}

// One story: start and length are CPs of the whole document, spas is the index of its anchor table
// among the raw blocks, and dgglbl picks its drawing. CPs in the anchor table count from start.
struct StoryRange {
    uint32_t start;
    uint32_t length;
    uint32_t spas;
    uint8_t dgglbl;
};

// The main story must stay first: Anchors, PictureCharacters and Collect walk this same order, and
// Collect's cursor over the characters only moves forward.
std::array<StoryRange, 2> StoriesOf(const DOCDocument& document)
{
    return { { { 0, document.GetMainDocumentSize(), kPlcspaMom, OfficeArtWordDrawing::kMainDocument },
        { document.GetStoryOffset(DOCDocument::kHeaderStory), document.GetHeaderDocumentSize(), kPlcspaHdr,
            OfficeArtWordDrawing::kHeaders } } };
}

// Null for a null record as well as for one of another type. The pointer is borrowed: the drawing
// goes on owning the shape.
OfficeArtSpContainer* ShapeOf(const OfficeArtBase* record)
{
    return dynamic_cast<OfficeArtSpContainer*>(const_cast<OfficeArtBase*>(record));
}

// The shapes of a group in walk order: its own shape, then each member,
// nested groups in place. Depth is bounded by the read's group cap.
void ShapesOfGroup(const OfficeArtSpgrContainer& group, std::vector<OfficeArtSpContainer*>& out)
{
    // A group holding its own shape P, then A, a nested group (Q, B) and C gives P, A, Q, B, C.
    for (const Ref<OfficeArtSpgrContainerFileBlock>& block : group.rgfb) {
        const OfficeArtBase* held = block->GetContainedObject();
        if (OfficeArtSpContainer* shape = ShapeOf(held))
            out.push_back(shape);
        else if (auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(held))
            ShapesOfGroup(*nested, out);
    }
}

// The shapes each lid anchors in a drawing: its shape and, when it heads a
// group, the group's members after it; the first shape of a lid counts.
// One walk for the whole drawing, with an explicit list of groups, so a
// lid deep inside is found.
std::unordered_map<uint32_t, std::vector<OfficeArtSpContainer*>> AnchoredShapes(const OfficeArtDgContainer& drawing)
{
    // The map holds plain pointers into the drawing, so the drawing has to outlive it.
    std::unordered_map<uint32_t, std::vector<OfficeArtSpContainer*>> out;
    if (!drawing.groupShape)
        return out;
    std::vector<const OfficeArtSpgrContainer*> groups { drawing.groupShape.get() };
    // The list grows while it is walked, so it is indexed rather than iterated: push_back may move
    // its storage. The group reference is to the record itself and survives that.
    for (size_t g = 0; g < groups.size(); ++g) {
        const OfficeArtSpgrContainer& group = *groups[g];
        for (size_t i = 0; i < group.rgfb.size(); ++i) {
            const OfficeArtBase* held = group.rgfb[i]->GetContainedObject();
            if (OfficeArtSpContainer* shape = ShapeOf(held)) {
                // A shape with no shapeProp has no id to be found by. The first shape of the
                // outermost group is that group's own, and taking it would make one lid stand for
                // the whole drawing.
                if (!shape->shapeProp || (g == 0 && i == 0) || out.count(shape->shapeProp->spid))
                    continue;
                std::vector<OfficeArtSpContainer*>& shapes = out[shape->shapeProp->spid];
                // The first shape in a group heads it, so its lid stands for the group. For a
                // nested group of shapes 5, 6 and 7, lid 5 gives all three while lid 6 gives only
                // shape 6.
                if (i == 0)
                    ShapesOfGroup(group, shapes);
                else
                    shapes.push_back(shape);
            } else if (auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(held)) {
                groups.push_back(nested);
            }
        }
    }
    return out;
}

bool PictureOfPib(const OfficeArtContent& content, uint32_t pib, DOCPictureBytes& picture)
{
    OfficeArtFBSE* fbse = content.GetFBSE(pib);
    if (!fbse)
        return false;
    // An embedded BLIP is already parsed and is used directly, which saves writing it out to
    // scratch and reading it again.
    if (fbse->embeddedBlip)
        return DOCPictures::PictureOfBlip(*fbse->embeddedBlip, picture);
    // The record may lie in scratch, so scratch has to live until the picture has been taken from
    // it.
    std::vector<uint8_t> scratch;
    const std::span<const uint8_t> record = content.GetBlipRecord(pib, scratch);
    return !record.empty() && DOCPictures::PictureOfBlipRecord(record, picture);
}

} // namespace

Ref<DocOfficeArtInlineSpContainer_> DocOfficeArtInlineSpContainer_::Create()
{
    Ref<DocOfficeArtInlineSpContainer_> container = adoptRef(new DocOfficeArtInlineSpContainer_());
    container->SetupShape();
    return container;
}

void DocOfficeArtInlineSpContainer_::SetupShape()
{
    // A shape already present is kept, so calling this again changes nothing.
    if (!shape)
        shape = GenericOfficeArtSpContainer::Create();
}

PICFAndOfficeArtData::ReadResult PICFAndOfficeArtData::Read(std::span<const uint8_t> data, uint32_t position)
{
    // Position is tested first so that the unsigned subtraction cannot wrap. With 100 bytes and
    // position 40, only 60 are left, too few for the header.
    if (position > data.size() || data.size() - position < kHeaderSize)
        return ReadResult::kTruncated;
    const uint8_t* at = data.data() + position;
    lcb = LittleEndian::LoadU32(at);
    // lcb counts the header too. An lcb below 68 must be refused here, or the lcb - drawing
    // subtractions further down would wrap.
    if (LittleEndian::LoadU16(at + 4) != kHeaderSize || lcb < kHeaderSize)
        return ReadResult::kBadHeader;
    // From here on the whole record is known to lie in data, so later offsets need checking only
    // against lcb. A read that fails after this point leaves the fields already loaded as they
    // are.
    if (data.size() - position < lcb)
        return ReadResult::kTruncated;
    mm = LittleEndian::LoadU16(at + 6);
    dxaGoal = static_cast<int16_t>(LittleEndian::LoadU16(at + 28));
    dyaGoal = static_cast<int16_t>(LittleEndian::LoadU16(at + 30));
    mx = LittleEndian::LoadU16(at + 32);
    my = LittleEndian::LoadU16(at + 34);
    uint32_t drawing = kHeaderSize;
    // The count byte must exist before it is read, and that test also keeps the subtraction from
    // wrapping. With an lcb of 80, 12 bytes follow the header: the count and at most 11
    // characters.
    if (mm == kMMShapeFile) {
        // The name's count byte and characters, inside the record.
        if (drawing >= lcb || lcb - drawing - 1 < at[drawing])
            return ReadResult::kTruncated;
        // A count of 5 puts the name at bytes 69 to 73 of the record and the drawing at 74.
        psPicName.assign(reinterpret_cast<const char*>(at + drawing + 1), at[drawing]);
        drawing += 1 + at[drawing];
    } else if (mm != kMMShape) {
        return ReadResult::kBadKind;
    }
    // The stream covers only the rest of this record, so a container with a wrong length inside
    // cannot read on into the next one.
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(data.data(), position + drawing, lcb - drawing);
    try {
        if (!picture->Read(stream.get()))
            return ReadResult::kBadDrawing;
    } catch (const EngineException&) {
        return ReadResult::kBadDrawing;
    }
    return ReadResult::kOk;
}

OfficeArtFBSE* PICFAndOfficeArtData::GetOfficeArtFBSE() const
{
    return picture->rgfb.empty() ? nullptr : picture->rgfb.front().get();
}

OfficeArtFOPT* PICFAndOfficeArtData::GetShapePrimaryOptions() const
{
    return picture->shape ? picture->shape->GetShapePrimaryOptions() : nullptr;
}

bool DOCPictures::PictureOfBlip(const OfficeArtBlip& blip, DOCPictureBytes& picture)
{
    // Only imageType and bytes are set, and only on success; floating keeps what the caller put
    // there.
    RefPtr<ImageAttributes1> image = OfficeBinaryReaderWriter::ImageAttributesFromOABlip(blip);
    if (!image)
        return false;
    picture.imageType = image->m_type;
    picture.bytes = image->GetData();
    return true;
}

bool DOCPictures::PictureOfBlipRecord(std::span<const uint8_t> record, DOCPictureBytes& picture)
{
    // The record type is the 16-bit value at byte 2, so a full header is required before it is
    // loaded. The type chooses the BLIP class, which then reads the record again from its first
    // byte.
    if (record.size() < OfficeArtBase::GetHeaderLength() || record.size() > UINT32_MAX)
        return false;
    RefPtr<OfficeArtBlip> blip = OfficeArtBlip::CreateForType(LittleEndian::LoadU16(record.data() + 2));
    if (!blip)
        return false;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(record.data(), static_cast<uint32_t>(record.size()));
    try {
        if (!blip->Read(stream.get()))
            return false;
    } catch (const EngineException&) {
        return false;
    }
    return PictureOfBlip(*blip, picture);
}

PICFAndOfficeArtData::ReadResult NilPICFAndBinData::Read(std::span<const uint8_t> data, uint32_t position)
{
    using Result = PICFAndOfficeArtData::ReadResult;
    if (position > data.size() || data.size() - position < kHeaderSize)
        return Result::kTruncated;
    const uint8_t* at = data.data() + position;
    // lcb is signed on file: a negative one is below the header too.
    const auto lcb = static_cast<int32_t>(LittleEndian::LoadU32(at));
    // The comparison is done in signed int, so 0xFFFFFFFF counts as -1 and fails. After it the
    // cast back to unsigned keeps the value.
    if (lcb < kHeaderSize || LittleEndian::LoadU16(at + 4) != kHeaderSize)
        return Result::kBadHeader;
    if (data.size() - position < static_cast<uint32_t>(lcb))
        return Result::kTruncated;
    // An lcb of 75 keeps 7 bytes and an lcb of 68 leaves binData empty; both are good records.
    // Earlier contents are replaced.
    binData.assign(at + kHeaderSize, at + lcb);
    return Result::kOk;
}

std::vector<uint8_t> NilPICFAndBinData::Write() const
{
    // Zero-filling first gives the unkept header bytes their value; only lcb and cbHeader are then
    // stored over it. Read accepts the result, even with no data after the header.
    std::vector<uint8_t> out(kHeaderSize, 0);
    LittleEndian::StoreU32(out.data(), GetLength());
    LittleEndian::StoreU16(out.data() + 4, kHeaderSize);
    out.insert(out.end(), binData.begin(), binData.end());
    return out;
}

std::vector<DOCAnchor> DOCPictures::Anchors(const DOCDocument& document)
{
    std::vector<DOCAnchor> out;
    for (const StoryRange& story : StoriesOf(document)) {
        // The CP stays relative to its story; whoever compares it with a document CP has to add
        // the story's start, as Collect does.
        for (auto& [cp, spa] : ReadSpas(document, story.spas))
            out.push_back({ story.dgglbl, cp, spa });
    }
    return out;
}

std::vector<DOCPictureCharacter> DOCPictures::PictureCharacters(DOCDocument& document)
{
    std::vector<DOCPictureCharacter> out;
    const std::span<const uint8_t> data(document.GetDataStream());
    Ref<DocParseState> state = DocParseState::init();
    const std::vector<Ref<PX>>& chpxs = state->GetCHPXs(document);
    for (const StoryRange& story : StoriesOf(document)) {
        // The sum is made in 64 bits so that a large start and length cannot wrap, then cut to the
        // text that is really there.
        const uint64_t end = std::min<uint64_t>(uint64_t { story.start } + story.length, document.m_cpFullTextLength);
        for (uint64_t cp = story.start; cp < end; ++cp) {
            if (document.GetCharacter(static_cast<uint32_t>(cp)) != 1)
                continue;
            // Character runs are searched by text position, not by CP, so the CP is converted
            // first. A negative result means no run covers it.
            const int64_t found = DocParseState::FindPX(chpxs, document.GetTextPosition(static_cast<uint32_t>(cp)));
            auto* chpx = found < 0 ? nullptr : static_cast<CHPX*>(chpxs[static_cast<size_t>(found)].get());
            DOCPictureCharacter character;
            character.cp = static_cast<uint32_t>(cp);
            uint8_t isData = 0;
            // The character code alone proves nothing: the run must also be special and carry a
            // location. Otherwise the character is passed over and gets no entry.
            if (!chpx || !chpx->IsSpecial()
                || !DocHelper::GetPropertyDWORD(chpx, sprmCPicLocation, &character.location))
                continue;
            if (DocHelper::GetPropertyByte(chpx, sprmCFData, &isData) && isData) {
                character.isData = true;
                Ref<NilPICFAndBinData> binary = NilPICFAndBinData::Create();
                character.result = binary->Read(data, character.location);
                if (character.result == PICFAndOfficeArtData::ReadResult::kOk)
                    character.data = binary;
                // The entry is added even when its record failed to read, with result telling why
                // and data left null. The picture branch below does the same with record.
                out.push_back(std::move(character));
                continue;
            }
            Ref<PICFAndOfficeArtData> record = PICFAndOfficeArtData::Create();
            character.result = record->Read(data, character.location);
            if (character.result == PICFAndOfficeArtData::ReadResult::kOk)
                character.record = record;
            out.push_back(std::move(character));
        }
    }
    return out;
}

bool DOCPictures::PictureOfShape(
    const OfficeArtContent& content, const OfficeArtSpContainer& shape, DOCPictureBytes& picture)
{
    const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
    const OfficeArtFOPTE* pib = options ? options->GetProperty(kPibProperty) : nullptr;
    // In a complex property op is the length of the data that follows, not a store index, so only
    // a simple one is followed.
    return pib && !pib->opid.fComplex && PictureOfPib(content, pib->op, picture);
}

std::vector<DOCPictureBytes> DOCPictures::Collect(DOCDocument& document)
{
    std::vector<DOCPictureBytes> out;
    const OfficeArtContent* content = document.m_pOAContent.get();
    const std::vector<DOCPictureCharacter> characters = PictureCharacters(document);
    const std::vector<DOCAnchor> anchors = Anchors(document);
    // Both lists are in text order, main story first: merged by CP.
    size_t c = 0;
    auto takeCharacter = [&](const DOCPictureCharacter& character) {
        DOCPictureBytes picture;
        // Characters of binary data and those whose record failed have no record and add nothing.
        // Only a BLIP embedded in the first store entry is taken.
        OfficeArtFBSE* fbse = character.record ? character.record->GetOfficeArtFBSE() : nullptr;
        if (fbse && fbse->embeddedBlip && PictureOfBlip(*fbse->embeddedBlip, picture))
            out.push_back(std::move(picture));
    };
    for (const StoryRange& story : StoriesOf(document)) {
        // Sorted by CP, which the early break below relies on; anchors at the same CP keep their
        // table order.
        std::multimap<uint32_t, uint32_t> lids;
        for (const DOCAnchor& anchor : anchors) {
            if (anchor.dgglbl == story.dgglbl)
                lids.emplace(anchor.cp, anchor.spa->lid);
        }
        // Without content there is no drawing and so no anchored shape, which is why content can
        // be dereferenced further down without a test.
        const OfficeArtWordDrawing* drawing = content ? content->GetDrawing(story.dgglbl) : nullptr;
        const auto anchored = drawing ? AnchoredShapes(*drawing->container)
                                      : std::unordered_map<uint32_t, std::vector<OfficeArtSpContainer*>>();
        const uint64_t end = std::min<uint64_t>(uint64_t { story.start } + story.length, document.m_cpFullTextLength);
        for (const auto& [cp, lid] : lids) {
            // Anchor CPs count from the story's start, character CPs from the document's. In a
            // story starting at 500, an anchor at 20 is compared as 520.
            const uint64_t at = uint64_t { story.start } + cp;
            if (at >= end)
                break;
            // Only characters strictly before the anchor go first, so at an equal CP the floating
            // shape precedes the inline picture.
            while (c < characters.size() && characters[c].cp < at)
                takeCharacter(characters[c++]);
            auto shapes = anchored.find(lid);
            if (shapes == anchored.end())
                continue;
            for (OfficeArtSpContainer* shape : shapes->second) {
                DOCPictureBytes picture;
                picture.floating = true;
                if (PictureOfShape(*content, *shape, picture))
                    out.push_back(std::move(picture));
            }
        }
        // The story's remaining characters must be taken before the next story begins, or its
        // inline pictures would land among those of the next. The cursor c is not reset between
        // stories.
        while (c < characters.size() && characters[c].cp < end)
            takeCharacter(characters[c++]);
    }
    return out;
}

} // namespace kelmo
