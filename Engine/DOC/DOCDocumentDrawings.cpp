// The drawing edits of the record model. A floating drawing is three
// records: its 0x08 character in the main text, its anchor in the main
// story's anchor table (by the character's cp) and its shape in drawing 0
// (by the anchor's shape id); a picture adds a store entry in the drawing
// group, whose BLIP the save writes after the text. An inline picture is
// its 0x01 character and the record in the Data stream it points at.

#include "Engine/DOC/DOCDocument.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCOfficeArtRecords.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/Spa.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Both index m_pRawBlocks: AnchorTable reads the main story's anchors at 40 and the header story's
// at 41.
constexpr uint32_t kMainAnchorPair = 40;
constexpr uint32_t kHeaderAnchorPair = 41;
// InsertDrawingCharacter sets this property to 1 on the character it places. The location property
// below is added for inline pictures alone and holds the byte offset of the picture's record in
// the Data stream.
constexpr uint16_t kSpecialSprm = 0x0855;
constexpr uint16_t kPictureLocationSprm = 0x6A03;
// SetZOrder stores the drawing order under this property id.
constexpr uint16_t kDhgt = 0x03AA;
// The value's high word is the text-box story number and its low word the place in a chain, so
// code that renumbers stories has to leave the low word alone.
constexpr uint16_t kTextBoxId = 0x0080;
constexpr char16_t kShapeLineBreak = 0x2028;
// Shape ids are handed out in blocks of this size. An id's block is id / 1024 - 1, so id 1024 lies
// in block 0 and id 2049 in block 1.
constexpr uint32_t kClusterSize = 1024;
// The most a shape id may be.
constexpr uint32_t kMaxShapeId = 0x03FFD7FF;
// Where the scale (mx, then my) lies in a picture record.
constexpr size_t kScaleOffset = 32;

// The text-box story a shape's lTxid names (1-based; 0 for none).
uint32_t TextBoxStoryNumber(const OfficeArtSpContainer& shape)
{
    // The low word is shifted out: a value of 0x00030001 names story 3, which is entry 2 of the
    // text-box table. A shape with no option table or no such property gives 0.
    const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
    const OfficeArtFOPTE* id = options ? options->GetProperty(kTextBoxId) : nullptr;
    return id ? id->op >> 16 : 0;
}

// A story's anchor table (the main story's unless told) as its bytes:
// n + 1 CPs, then n anchors of 26 bytes (shape id, rectangle, flags, a count
// kept as read).
class AnchorTable {
public:
    // Checks the layout once and keeps the entry count. Callers have to test IsValid before they
    // trust Count or Find, since a malformed table also reports a count of 0.
    explicit AnchorTable(std::vector<RefPtr<GenericUnknown>>& blocks, uint32_t pair = kMainAnchorPair)
        : m_blocks(blocks),
          m_pair(pair)
    {
        GenericUnknown* block = Block();
        if (!block) {
            // No block at all is a valid empty table, which lets Insert start one for the first
            // drawing.
            m_valid = true;
            return;
        }
        const size_t size = block->m_pData.size();
        constexpr size_t kEntry = 4 + Spa::kLength;
        // n entries take 4 * (n + 1) + 26 * n bytes, so 64 bytes make two entries: (64 - 4) / 30.
        // A size that leaves a remainder, or that disagrees with the stored length, keeps the
        // table invalid and the callers then leave it untouched.
        if (size == block->m_ulDataLength && size >= 4 && (size - 4) % kEntry == 0 && size <= UINT32_MAX) {
            m_count = static_cast<uint32_t>((size - 4) / kEntry);
            m_valid = true;
        }
    }
    bool IsValid() const { return m_valid; }
    uint32_t Count() const { return m_count; }
    // Needs a block, and i no greater than m_count; i == m_count reads the closing position.
    uint32_t CP(uint32_t i) const { return LittleEndian::LoadU32(Block()->m_pData.data() + 4 * size_t { i }); }
    // The anchors start after all n + 1 positions. The pointer goes into the block's vector, so it
    // must not be kept across Insert or a text edit.
    uint8_t* Element(uint32_t i) { return Block()->m_pData.data() + 4 * (size_t { m_count } + 1) + Spa::kLength * i; }
    // The entry at exactly cp, or -1.
    int64_t Find(uint32_t cp) const
    {
        // Where several entries share a position the first one wins, which agrees with the entry
        // LoadShapeAnchors keeps.
        for (uint32_t i = 0; i < m_count; ++i) {
            if (CP(i) == cp)
                return i;
        }
        return -1;
    }
    // A new entry at cp, before any entry further on; an empty table ends
    // at end. Answers its index.
    uint32_t Insert(uint32_t cp, const uint8_t (&element)[Spa::kLength], uint32_t end)
    {
        if (!Block()) {
            m_blocks[m_pair] = GenericUnknown::init();
            std::vector<uint8_t>& data = Block()->m_pData;
            data.resize(8);
            LittleEndian::StoreU32(data.data(), cp);
            // The closing position has to lie past the entry, hence at least cp + 1 even if the
            // given end is smaller.
            LittleEndian::StoreU32(data.data() + 4, std::max(end, cp + 1));
            data.insert(data.end(), element, element + Spa::kLength);
            Block()->m_ulDataLength = static_cast<uint32_t>(data.size());
            m_count = 1;
            return 0;
        }
        uint32_t index = 0;
        // Entries at the same position stay ahead of the new one, and the positions remain in
        // ascending order.
        while (index < m_count && CP(index) <= cp)
            ++index;
        std::vector<uint8_t>& data = Block()->m_pData;
        // The anchor goes in before the position, because this offset is counted in the old
        // layout. With two entries and index 1 it is 12 + 26 = 38; inserting the 4-byte position
        // first would push that place to 42.
        const size_t at = 4 * (size_t { m_count } + 1) + size_t { Spa::kLength } * index;
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), element, element + Spa::kLength);
        uint8_t position[4];
        LittleEndian::StoreU32(position, cp);
        data.insert(data.begin() + 4 * static_cast<std::ptrdiff_t>(index), position, position + 4);
        ++m_count;
        // The stored length must follow the vector's size, or the next AnchorTable built on this
        // block would find itself invalid.
        Block()->m_ulDataLength = static_cast<uint32_t>(data.size());
        return index;
    }

private:
    // Looked up on each use, so the table sees a block that has been changed or replaced in the
    // meantime. m_count is not refreshed, however: after an edit that drops entries a new
    // AnchorTable is needed, as MoveAnchor makes one.
    GenericUnknown* Block() const { return m_pair < m_blocks.size() ? m_blocks[m_pair].get() : nullptr; }
    std::vector<RefPtr<GenericUnknown>>& m_blocks;
    uint32_t m_pair;
    uint32_t m_count = 0;
    bool m_valid = false;
};

// Narrows by clamping rather than by cutting bits: 40000 becomes 32767, where a plain cast would
// turn it negative.
int16_t AnchorTwips16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Reads the rectangle from bytes 4 to 19 and the flags from byte 20. The shape id in the first
// four bytes is not part of the record; callers that need it load it from the element themselves.
DocumentDOCBacking::ShapeAnchorRecord RecordOfElement(const uint8_t* element)
{
    DocumentDOCBacking::ShapeAnchorRecord record;
    record.left = AnchorTwips16(static_cast<int32_t>(LittleEndian::LoadU32(element + 4)));
    record.top = AnchorTwips16(static_cast<int32_t>(LittleEndian::LoadU32(element + 8)));
    record.right = AnchorTwips16(static_cast<int32_t>(LittleEndian::LoadU32(element + 12)));
    record.bottom = AnchorTwips16(static_cast<int32_t>(LittleEndian::LoadU32(element + 16)));
    // A temporary Spa unpacks the flag word, so that the bit layout is known in one place.
    Ref<Spa> spa = Spa::init();
    spa->SetFlags(LittleEndian::LoadU16(element + 20));
    record.bx = spa->bx;
    record.by = spa->by;
    record.wr = spa->wr;
    record.fBelowText = spa->fBelowText;
    return record;
}

// Compares what the record holds and nothing else. WriteShapeAnchors uses it to tell an edited
// anchor from one that is still as it was last stored.
bool SameRecord(const DocumentDOCBacking::ShapeAnchorRecord& a, const DocumentDOCBacking::ShapeAnchorRecord& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.bx == b.bx
        && a.by == b.by && a.wr == b.wr && a.fBelowText == b.fBelowText;
}

// The record's fields into the entry; the flags the record does not hold
// (the anchor kind, wrap side, docking) stay.
void WriteRecordToElement(const DocumentDOCBacking::ShapeAnchorRecord& record, uint8_t* element)
{
    Ref<Spa> spa = Spa::init();
    const uint16_t old = LittleEndian::LoadU16(element + 20);
    // Starting from the old flags is what preserves the fields the record has no member for; those
    // it has are then overwritten.
    spa->SetFlags(old);
    // The masks keep a value within its field's width, two bits for bx and by and four for wr, so
    // an oversized one cannot spill into its neighbours.
    spa->bx = static_cast<uint8_t>(record.bx & 3);
    spa->by = static_cast<uint8_t>(record.by & 3);
    spa->wr = static_cast<uint8_t>(record.wr & 15);
    spa->fBelowText = record.fBelowText;
    // The bits the reader does not keep (fHdr, fRcaSimple) as they were.
    const uint16_t kept = old & 0x2001;
    LittleEndian::StoreU16(element + 20, static_cast<uint16_t>(spa->GetFlags() | kept));
    // Widened as a signed number first, so a left edge of -1 is stored as 0xFFFFFFFF and reads
    // back as -1, not as 65535.
    LittleEndian::StoreU32(element + 4, static_cast<uint32_t>(int32_t { record.left }));
    LittleEndian::StoreU32(element + 8, static_cast<uint32_t>(int32_t { record.top }));
    LittleEndian::StoreU32(element + 12, static_cast<uint32_t>(int32_t { record.right }));
    LittleEndian::StoreU32(element + 16, static_cast<uint32_t>(int32_t { record.bottom }));
}

// Each shape container of the drawing's group tree, nested groups too.
void ForEachShapeOf(OfficeArtDgContainer* drawing, const std::function<void(OfficeArtSpContainer&)>& visit)
{
    // A null drawing or one without shapes is simply an empty walk, so callers pass on whatever
    // lookup they made without testing it.
    if (!drawing || !drawing->groupShape)
        return;
    // ForEachShape hands out const references. The cast lets the visitors of this file change
    // anchor indexes, story numbers and picture references in place.
    DOCOfficeArtDgContainer::ForEachShape(*drawing->groupShape,
        [&visit](const OfficeArtSpContainer& shape) { visit(const_cast<OfficeArtSpContainer&>(shape)); });
}

// Null both for a shape without an anchor record and for one whose record is of another class;
// callers skip such shapes.
DOCOfficeArtClientAnchor* ClientAnchorOf(OfficeArtSpContainer& shape)
{
    return dynamic_cast<DOCOfficeArtClientAnchor*>(shape.clientAnchor.get());
}

// The shape's picture store references (properties with fBid set).
void ForEachPictureReference(OfficeArtSpContainer& shape, const std::function<void(OfficeArtFOPTE&)>& visit)
{
    // A reference may sit in either option table. Missing one would leave its index stale when
    // ReleasePicture renumbers the store.
    for (OfficeArtPropertyBase* options : { static_cast<OfficeArtPropertyBase*>(shape.shapePrimaryOptions.get()),
             static_cast<OfficeArtPropertyBase*>(shape.shapeTertiaryOptions1.get()) }) {
        if (!options)
            continue;
        for (OfficeArtFOPTE& property : options->fopt) {
            // The value of a complex property is not itself a store index, so it must not be
            // renumbered or released as one.
            if (property.opid.fBid && !property.opid.fComplex)
                visit(property);
        }
    }
}

// The client records of a new DOC shape: its anchor index (set once its
// anchor entry is made) and the client data. Its counter gives the one id
// the document chose.
class DOCShapeInfo final : public OfficeBinaryInfo {
public:
    static Ref<DOCShapeInfo> Create(uint32_t spid)
    {
        Ref<DOCShapeInfo> info = adoptRef(new DOCShapeInfo());
        // The counter is set one below the id, so that the next id it gives is spid itself.
        // InsertAnchoredShape checks afterwards that the new shape did get it. spid must not be 0.
        info->GetReadWriteHelper()->UpdateNextContainerID(spid - 1);
        return info;
    }
    void SetupClientAnchor(OfficeArtSpContainer* shape) override
    {
        Ref<DOCOfficeArtClientAnchor> anchor = DOCOfficeArtClientAnchor::Create();
        // A placeholder: the index is known once AnchorTable::Insert has placed the entry, and
        // InsertAnchoredShape fills it in then.
        anchor->SetClientAnchor(0);
        shape->clientAnchor = anchor;
    }
    void SetupClientData(OfficeArtSpContainer* shape) override
    {
        Ref<DOCOfficeArtClientData> data = DOCOfficeArtClientData::Create();
        data->m_body.SetValue(0);
        shape->clientData = data;
    }
    // No client text box: the shape has no text box story.
    void SetupClientTextBox(OfficeArtSpContainer*) override { }
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override
    {
        return DOCOfficeArtSpgrContainerFileBlock::Create();
    }

private:
    DOCShapeInfo() = default;
};

// The shape container of a new drawing of that type, by its kind's builder.
OfficeArtSpContainer* MakeDrawingShape(OfficeArtDgContainer& drawing, uint16_t type, OfficeBinaryInfo& info)
{
    // The number passed with the line types groups them: 0 for types 20 and 32, 1 for 33 to 36 and
    // 2 for 37 to 40. Types without a case here go to the general builder. The result can be null,
    // which the caller must test.
    switch (type) {
    case 20:
    case 32:
        return OfficeBinaryHelper::CreateLineContainer(&drawing, type, 0, &info);
    case 33:
    case 34:
    case 35:
    case 36:
        return OfficeBinaryHelper::CreateLineContainer(&drawing, type, 1, &info);
    case 37:
    case 38:
    case 39:
    case 40:
        return OfficeBinaryHelper::CreateLineContainer(&drawing, type, 2, &info);
    case 3:
        return OfficeBinaryHelper::CreateEllipseContainer(&drawing, &info);
    case 5:
    case 6:
        return OfficeBinaryHelper::CreateTriangleContainer(&drawing, &info, type == 6);
    case OfficeBinaryHelper::kShapeRectangle: {
        OfficeArtSpContainer* shape = OfficeBinaryHelper::CreateRectangleContainer(&drawing, &info);
        if (shape)
            OfficeBinaryHelper::SetShapeHasLine(shape, true);
        return shape;
    }
    case OfficeBinaryHelper::kShapePictureFrame:
        return OfficeBinaryHelper::CreateImageContainer(&drawing, &info);
    default:
        return OfficeBinaryHelper::CreateShapeContainer(&drawing, type, &info);
    }
}

// The paragraphs of a shape's text document, marks left out; false for
// one holding anything but paragraphs.
bool ShapeTextLines(Object* textDocument, std::vector<std::u16string>& lines)
{
    // Fills lines with one string per paragraph, an empty paragraph giving an empty string. On
    // false, lines may already hold the paragraphs read before the one that did not fit.
    auto* document = DynamicCast<DocumentBase>(textDocument);
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    // A null document passes with no lines, which WriteShapeText takes as a request to remove the
    // text. A document that is there but has no section fails.
    if (!section)
        return !textDocument;
    // A text box is a plain run of paragraphs, so a second section has no place to go.
    if (content->GetObjectCount() != 1)
        return false;
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        if (!paragraph)
            return false;
        std::u16string line(paragraph->GetText()->View());
        // Paragraph marks are dropped here and put back by the writer between lines. A paragraph
        // of "a", 0x2028, "b" and its mark becomes "a\vb"; the break is swapped one for one, so
        // lengths still match the model's.
        while (!line.empty() && line.back() == 13)
            line.pop_back();
        // A line break inside the paragraph stays one.
        std::replace(line.begin(), line.end(), kShapeLineBreak, u'\v');
        lines.push_back(std::move(line));
    }
    return true;
}

} // namespace

// ---- Shape text ----

bool DOCDocument::WriteShapeText(OfficeArtSpContainer& container, Object* textDocument)
{
    // Header drawings keep their boxes in the header text-box story.
    bool inHeaders = false;
    // The shape's home is found by identity: if this very container is in the header drawing its
    // text belongs to the header story, otherwise it is treated as a main document shape.
    if (OfficeArtWordDrawing* headers = m_pOAContent ? m_pOAContent->GetDrawing(1) : nullptr) {
        if (headers->container->groupShape)
            DOCOfficeArtDgContainer::ForEachShape(*headers->container->groupShape,
                [&](const OfficeArtSpContainer& shape) { inHeaders = inHeaders || &shape == &container; });
    }
    const uint8_t dgglbl = inHeaders ? OfficeArtWordDrawing::kHeaders : OfficeArtWordDrawing::kMainDocument;
    const uint32_t pair = inHeaders ? FIB::kPlcfHdrtxbxTxt : FIB::kPlcftxbxTxt;
    GenericUnknown* block = pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr;
    uint32_t count = 0;
    // A missing or badly sized table is no error yet. It matters if the shape already names a
    // story, and is tested further down.
    const bool valid = block && block->m_pData.size() == block->m_ulDataLength
        && PositionTableCount(block->m_pData.size(), FTXBXS::kLength, count);
    const uint32_t number = TextBoxStoryNumber(container);
    std::vector<std::u16string> lines;
    // Refused before a record or a character has been touched, so the file's text stays as it was.
    if (!ShapeTextLines(textDocument, lines)) {
        MarkUnmirrored("a shape's text the file's text box cannot hold");
        return false;
    }
    // No text: the shape's story goes.
    if (!textDocument) {
        if (number)
            RemoveShapeTextStory(container, dgglbl);
        return true;
    }
    // The shape has no story yet. One is appended first, and the shape is pointed at it only after
    // that has worked.
    if (number == 0) {
        // A text of only its last paragraph's mark makes no story.
        if (lines.empty() || (lines.size() == 1 && lines[0].empty()))
            return true;
        const uint32_t lid = container.shapeProp ? container.shapeProp->spid : 0;
        const uint32_t story = AddTextBoxStory(inHeaders, lines, lid);
        // The number stored is story + 1 and has 16 bits to fit in, so index 0xFFFE is the last
        // that can be named; UINT32_MAX is the failure answer.
        if (story == UINT32_MAX || story >= 0xFFFF) {
            MarkUnmirrored("a shape's text where the file cannot take a new text box");
            return false;
        }
        // Story index 2 gives 0x00030000: number 3 in the high word and first place in the chain
        // in the low one.
        const uint32_t id = (story + 1) << 16;
        // The value is assigned as well as passed, so a property that was already there takes the
        // new id too.
        container.GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(kTextBoxId, id)->op = id;
        auto* client = dynamic_cast<DOCOfficeArtClientTextbox*>(container.clientTextbox.get());
        if (!client) {
            Ref<DOCOfficeArtClientTextbox> made = DOCOfficeArtClientTextbox::Create();
            client = made.get();
            container.clientTextbox = std::move(made);
        }
        // The id is held in two places, the option table and the client text box. They have to
        // agree, and RemoveShapeTextStory renumbers both.
        client->SetClientTextbox(id);
        // The table is fetched from m_pRawBlocks again because block was read before the story was
        // added. Its entry is relative to the story, so the story's offset is added to get a
        // document position.
        SetupShapeTextStyle(textDocument,
            GetStoryOffset(inHeaders ? kHeaderTextboxStory : kTextboxStory)
                + LittleEndian::LoadU32(m_pRawBlocks[pair]->m_pData.data() + 4 * size_t { story }));
        return true;
    }
    // The last range names no box.
    if (!valid || number >= count) {
        MarkUnmirrored("a shape's text where the file holds no text box for that shape");
        return false;
    }
    const Story story = inHeaders ? kHeaderTextboxStory : kTextboxStory;
    const uint32_t offset = GetStoryOffset(story);
    const uint32_t from = LittleEndian::LoadU32(block->m_pData.data() + 4 * size_t { number - 1 });
    const uint32_t to = LittleEndian::LoadU32(block->m_pData.data() + 4 * size_t { number });
    // A box holds at least its closing mark, so an empty or backward range, or one past the end of
    // the story, is not written to.
    if (from >= to || to > GetStorySize(story)) {
        MarkUnmirrored("a shape's text the file's text box cannot hold");
        return false;
    }
    // The box's last mark stays and closes the last line; the text of a box
    // holding a field is not replaced.
    bool fields = false;
    // Looks for a field's opening character in everything but the last mark. The loop stops at the
    // first one found.
    for (uint32_t cp = offset + from; cp + 1 < offset + to && !fields; ++cp)
        fields = GetCharacter(cp) == 0x13;
    // A range of one character is just the mark and needs no deletion. For a range from 10 to 16
    // the five characters at 10 to 14 go, and the mark that was at 15 ends up at 10.
    if (to - from > 1 && (fields || !DeleteStoryText(offset + from, to - 1 - from))) {
        MarkUnmirrored("a shape's text box holding fields, notes or drawings");
        return false;
    }
    // New text goes in front of the kept mark, so n lines need n - 1 marks: "ab" and "c" are
    // inserted as "ab", a mark and "c", and the old mark closes "c".
    uint32_t at = offset + from;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) {
            if (!InsertStoryText(u"\r", at, true)) {
                MarkUnmirrored("a shape's text the file could not take");
                return false;
            }
            ++at;
        }
        if (!lines[i].empty() && !InsertStoryText(lines[i], at, false)) {
            MarkUnmirrored("a shape's text the file could not take");
            return false;
        }
        // Moves past the line just inserted, so that the next mark follows it instead of landing
        // in front.
        at += static_cast<uint32_t>(lines[i].size());
    }
    return true;
}

void DOCDocument::RemoveShapeTextStory(OfficeArtSpContainer& shape, uint8_t dgglbl)
{
    // Read before anything is removed, since the property holding it is deleted below and the
    // later stories are compared with it.
    const uint32_t number = TextBoxStoryNumber(shape);
    OfficeArtWordDrawing* held = m_pOAContent ? m_pOAContent->GetDrawing(dgglbl) : nullptr;
    OfficeArtDgContainer* drawing = held ? held->container.get() : nullptr;
    if (!number)
        return;
    // Another shape of the same drawing may name this story, as the boxes of a chain do. The text
    // then has to stay for that shape, and this one's id is left alone.
    bool shared = false;
    ForEachShapeOf(drawing, [&](OfficeArtSpContainer& other) {
        shared = shared || (&other != &shape && TextBoxStoryNumber(other) == number);
    });
    // Numbers are 1-based and table entries 0-based. If the story cannot be removed nothing is
    // renumbered, so ids and table still match.
    if (shared || !RemoveTextBoxStory(dgglbl == OfficeArtWordDrawing::kHeaders, number - 1))
        return;
    shape.GetShapePrimaryOptions()->DeleteProperty(kTextBoxId);
    if (auto* client = dynamic_cast<DOCOfficeArtClientTextbox*>(shape.clientTextbox.get()))
        client->SetClientTextbox(0);
    // The later stories' numbers move down; a box's place in its chain
    // (the low word) stays.
    ForEachShapeOf(drawing, [number](OfficeArtSpContainer& other) {
        OfficeArtFOPT* table = other.GetShapePrimaryOptions();
        OfficeArtFOPTE* id = table ? table->GetProperty(kTextBoxId) : nullptr;
        // With story 2 gone, 0x00030001 becomes 0x00020001, while story 1 keeps its number.
        // Subtracting 0x10000 lowers the high word without touching the low one.
        if (id && id->op >> 16 > number)
            id->op -= 0x10000;
        auto* client = dynamic_cast<DOCOfficeArtClientTextbox*>(other.clientTextbox.get());
        std::optional<uint32_t> value = client ? client->GetClientTextbox() : std::nullopt;
        if (value && *value >> 16 > number)
            client->SetClientTextbox(*value - 0x10000);
    });
}

// Expects cp at the first character of a story whose text was just written from the same document.
// It walks model and text side by side, so both must have the same paragraphs in the same order.
void DOCDocument::SetupShapeTextStyle(Object* textDocument, uint32_t cp)
{
    auto* document = DynamicCast<DocumentBase>(textDocument);
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    if (!section)
        return;
    // Only what the model's runs and paragraphs set: a plain run stays
    // plain, as the model shows it.
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        if (!paragraph)
            return;
        const uint32_t first = cp;
        uint32_t length = 0;
        const Ref<String> held = paragraph->GetText();
        std::u16string_view text = held->View();
        // Trimmed in the same way as in ShapeTextLines; a different rule here would set the styles
        // of all later paragraphs at shifted positions.
        while (!text.empty() && text.back() == 13)
            text.remove_suffix(1);
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
            auto* run = DynamicCast<TextRunBase>(paragraph->GetObject(j));
            if (!run)
                continue;
            // A run may cover the paragraph's mark, which text no longer includes. The limit stops
            // its character style at the last real character.
            const uint32_t n = std::min<uint32_t>(run->GetTextLength(), static_cast<uint32_t>(text.size()) - length);
            if (run->GetCharacterStyle() && n)
                MirrorCharacterStyle(cp + length, n, run->GetCharacterStyle(), false);
            length += n;
        }
        cp = first + static_cast<uint32_t>(text.size());
        // The extra one takes in the paragraph's mark, so even an empty paragraph has a range of
        // one character to carry its style.
        if (paragraph->GetParagraphStyle())
            SetParagraphStyle(first, cp - first + 1, paragraph->GetParagraphStyle(), false);
        // Past the paragraph's mark.
        ++cp;
    }
}

// ---- Anchor records ----

void DOCDocument::LoadShapeAnchors()
{
    // Loads once, on first need, and does nothing in the mode that keeps no drawing records.
    if (m_bShapeAnchorsLoaded || !WritesDrawingRecords())
        return;
    // Set before the table is checked, so an invalid one is not parsed again on later calls.
    m_bShapeAnchorsLoaded = true;
    AnchorTable table(m_pRawBlocks);
    if (!table.IsValid())
        return;
    for (uint32_t i = 0; i < table.Count(); ++i) {
        ShapeAnchorRecord record = RecordOfElement(table.Element(i));
        // The record is kept twice: the first copy is open to edits, the second remembers what the
        // table's bytes say. Comparing them later shows what has to be written.
        m_shapeAnchors.try_emplace(table.CP(i), ShapeAnchorEntry { record, record });
    }
}

// The caller may edit the record through this pointer, and WriteShapeAnchors carries the change to
// the bytes. The pointer does not survive ShiftShapeAnchors or DropShapeAnchors, which rebuild the
// map.
DocumentDOCBacking::ShapeAnchorRecord* DOCDocument::FindMainDocumentSpa(uint32_t cp)
{
    LoadShapeAnchors();
    auto found = m_shapeAnchors.find(cp);
    return found == m_shapeAnchors.end() ? nullptr : &found->second.record;
}

void DOCDocument::WriteShapeAnchors()
{
    if (!WritesDrawingRecords())
        return;
    AnchorTable table(m_pRawBlocks);
    if (!table.IsValid())
        return;
    for (auto& [cp, entry] : m_shapeAnchors) {
        // An untouched anchor keeps its exact bytes. That matters for a coordinate beyond 16 bits,
        // which was clamped on reading and would otherwise be written back clamped.
        if (SameRecord(entry.record, entry.written))
            continue;
        // The entry is looked up by position, not by a remembered index, because insertions and
        // deletions move entries. A record without an entry is passed over, not added.
        int64_t i = table.Find(cp);
        if (i < 0)
            continue;
        WriteRecordToElement(entry.record, table.Element(static_cast<uint32_t>(i)));
        // From here on the entry counts as unchanged, so a second save does not write it again.
        entry.written = entry.record;
    }
}

// Entries at cp or after it move by delta: with cp 10 and delta 1 the one at 10 goes to 11 and the
// one at 9 stays. A map's keys cannot be changed in place, hence the new map.
void DOCDocument::ShiftShapeAnchors(uint32_t cp, int64_t delta)
{
    if (!delta || m_shapeAnchors.empty())
        return;
    std::map<uint32_t, ShapeAnchorEntry> moved;
    for (const auto& [at, entry] : m_shapeAnchors) {
        int64_t to = at >= cp ? static_cast<int64_t>(at) + delta : at;
        // An entry that would land outside the range of a position is dropped instead of wrapping
        // around.
        if (to >= 0 && to <= UINT32_MAX)
            moved[static_cast<uint32_t>(to)] = entry;
    }
    m_shapeAnchors = std::move(moved);
}

void DOCDocument::DropShapeAnchors(uint32_t cp, uint32_t length)
{
    // Summed in 64 bits so that a range reaching the top of the position space does not wrap and
    // match nothing.
    uint64_t end = static_cast<uint64_t>(cp) + length;
    std::erase_if(m_shapeAnchors, [cp, end](const auto& entry) { return entry.first >= cp && entry.first < end; });
    // Records after the range: cp + length and on move down.
    std::map<uint32_t, ShapeAnchorEntry> moved;
    // For a range of two characters at 5, the entries at 5 and 6 are gone by now and the one at 7
    // moves to 5.
    for (const auto& [at, entry] : m_shapeAnchors)
        moved[at >= end ? static_cast<uint32_t>(at - length) : at] = entry;
    m_shapeAnchors = std::move(moved);
}

// ---- The drawing records ----

bool DOCDocument::InsertDrawingCharacter(uint32_t cp, char16_t character, const uint32_t* location)
{
    // Places one character in the main story and marks it as a drawing's. The story's end and the
    // instructions of a field are refused before the text changes.
    if (!CanMirrorText() || cp >= m_pFIB->ccpText || IsInFieldInstructions(cp))
        return false;
    // InsertText reports a refusal by setting the reason. It can be told from an older one only if
    // the reason was empty beforehand.
    const bool wasMirrored = m_unmirroredReason.empty();
    InsertText(cp, std::u16string_view(&character, 1));
    if (wasMirrored && !m_unmirroredReason.empty()) {
        // Not placed: the text is as it was, and the drawing is refused
        // rather than the save.
        m_unmirroredReason.clear();
        // Takes back the one-character shift of the cached anchors: what had moved from cp to cp +
        // 1 returns to cp.
        ShiftShapeAnchors(cp + 1, -1);
        return false;
    }
    SetCharacterProperty(cp, 1, kSpecialSprm, 1);
    // Null for a floating drawing, which is found through the anchor table and needs no stream
    // offset.
    if (location)
        SetCharacterProperty(cp, 1, kPictureLocationSprm, *location);
    return true;
}

// Picks an unused id, books it in the drawing group's tables and returns it, or 0 if there is
// none. The booking is not undone when the caller later gives up; that id is then just skipped.
uint32_t DOCDocument::NewShapeId()
{
    if (!m_pOAContent || !m_pOAContent->DrawingGroupData->drawingGroup)
        return 0;
    OfficeArtFDGGBlock& group = *m_pOAContent->DrawingGroupData->drawingGroup;
    OfficeArtWordDrawing* main = m_pOAContent->GetDrawing(OfficeArtWordDrawing::kMainDocument);
    const uint32_t dgid = main ? main->container->drawingData->rh.recInstance : 0;
    // spidMax is one above the highest id in use, hence the step back.
    uint64_t highest = group.head.spidMax ? group.head.spidMax - 1 : 0;
    if (m_pDocumentInfo_)
        highest = std::max<uint64_t>(highest, m_pDocumentInfo_->GetHighestContainerID());
    // The shapes themselves are looked at too, headers included, so a counter that lags behind
    // them cannot lead to a duplicate id.
    for (const RefPtr<OfficeArtWordDrawing>& drawing : m_pOAContent->Drawings) {
        ForEachShapeOf(drawing ? drawing->container.get() : nullptr, [&highest](OfficeArtSpContainer& shape) {
            if (shape.shapeProp)
                highest = std::max<uint64_t>(highest, shape.shapeProp->spid);
        });
    }
    // Ids start where the id counter starts.
    uint64_t spid = std::max<uint64_t>(highest + 1, OfficeBinaryReadWriteHelper::kFirstContainerID);
    // A cluster another drawing holds is passed over.
    for (;;) {
        const uint64_t cluster = spid / kClusterSize - 1;
        // The search ends at a block past the table, one this drawing already holds, or one with
        // no owner.
        if (cluster >= group.Rgidcl.size() || group.Rgidcl[cluster].dgid == dgid || group.Rgidcl[cluster].dgid == 0)
            break;
        // Jumps to the first id of the next block. If block 1 belongs to another drawing, the next
        // try is (1 + 2) * 1024 = 3072, which is the start of block 2.
        spid = (cluster + 2) * kClusterSize;
    }
    if (spid > kMaxShapeId)
        return 0;
    const size_t cluster = static_cast<size_t>(spid / kClusterSize - 1);
    // Blocks between the old end and the new one are filled in as this drawing's with no ids used,
    // so the table has no gap.
    if (group.Rgidcl.size() <= cluster)
        group.Rgidcl.resize(cluster + 1, OfficeArtIDCL { dgid, 0 });
    OfficeArtIDCL& held = group.Rgidcl[cluster];
    held.dgid = dgid;
    // Records how far into the block ids are used: 2049 is at offset 1, so the count becomes at
    // least 2. The maximum keeps a higher count that is already there.
    held.cspidCur = std::max<uint32_t>(held.cspidCur, static_cast<uint32_t>(spid % kClusterSize) + 1);
    // The header's count is one more than the number of blocks in the table, which is also why
    // SetupForDrawing starts it at 1.
    group.head.cidcl = static_cast<uint32_t>(group.Rgidcl.size() + 1);
    group.head.spidMax = std::max<uint32_t>(group.head.spidMax, static_cast<uint32_t>(spid) + 1);
    // Keeps the document's own id counter ahead, so an id it gives later cannot be this one.
    if (m_pDocumentInfo_)
        m_pDocumentInfo_->RaiseNextContainerIDPast(static_cast<uint32_t>(spid));
    return static_cast<uint32_t>(spid);
}

// Makes whatever the main document's drawing still lacks and returns it, or null if the top group
// cannot be set up. The order counts: NewShapeId needs the drawing group to exist and takes the
// owner of its blocks from the main drawing's id.
OfficeArtDgContainer* DOCDocument::SetupForDrawing()
{
    if (!m_pOAContent)
        m_pOAContent = OfficeArtContent::Create();
    OfficeArtDggContainer& group = *m_pOAContent->DrawingGroupData;
    if (!group.drawingGroup) {
        group.drawingGroup = OfficeArtFDGGBlock::Create();
        group.drawingGroup->head.cidcl = 1;
    }
    OfficeArtWordDrawing* main = m_pOAContent->GetDrawing(OfficeArtWordDrawing::kMainDocument);
    if (!main) {
        Ref<OfficeArtWordDrawing> made = OfficeArtWordDrawing::Create();
        made->dgglbl = OfficeArtWordDrawing::kMainDocument;
        // A drawing id no other drawing has.
        uint16_t dgid = 1;
        if (OfficeArtWordDrawing* headers = m_pOAContent->GetDrawing(OfficeArtWordDrawing::kHeaders))
            dgid = headers->container->drawingData->rh.recInstance == 1 ? 2 : 1;
        made->container->drawingData->rh.recInstance = dgid;
        m_pOAContent->Drawings[OfficeArtWordDrawing::kMainDocument] = made;
        group.drawingGroup->head.cdgSaved += 1;
        main = made.get();
    }
    OfficeArtDgContainer& drawing = *main->container;
    if (!drawing.groupShape) {
        OfficeArtSpgrContainer* top = drawing.CreateGroupShape();
        // The top group's own shape takes an id as well, so the first drawing added to an empty
        // document uses up two.
        const uint32_t spid = NewShapeId();
        if (!top || !spid)
            return nullptr;
        Ref<DOCOfficeArtSpgrContainerFileBlock> block = DOCOfficeArtSpgrContainerFileBlock::Create();
        Ref<DOCOfficeArtSpContainer> patriarch = DOCOfficeArtSpContainer::Create();
        patriarch->shapeGroup = OfficeArtFSPGR::Create();
        patriarch->shapeProp = OfficeArtFSP::Create(0);
        patriarch->shapeProp->spid = spid;
        patriarch->shapeProp->fGroup = true;
        patriarch->shapeProp->fPatriarch = true;
        block->m_uiGroupDepth = 1;
        block->SetContainedObject(std::move(patriarch));
        // This shape must be the group's first entry; RemoveAnchoredShape starts its search at the
        // second because of it.
        top->rgfb.push_back(std::move(block));
        drawing.drawingData->csp += 1;
        drawing.drawingData->spidCur = spid;
        group.drawingGroup->head.cspSaved += 1;
    }
    return &drawing;
}

// Returns the picture's 1-based place in the store, or 0 if the bytes cannot be stored. It uses
// m_pOAContent without a test, so SetupForDrawing has to run first.
uint32_t DOCDocument::AddPictureToStore(int32_t imageType, std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> entry;
    if (!DocHelper1::BlipStoreEntry(imageType, bytes, entry) || entry.size() > UINT32_MAX)
        return 0;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(entry.data(), static_cast<uint32_t>(entry.size()));
    Ref<OfficeArtFBSE> fbse = OfficeArtFBSE::Create();
    try {
        // The entry just built is parsed back into a record. A stream that cannot be read, by
        // result or by exception, leaves the store unchanged.
        if (!fbse->Read(stream.get()) || !fbse->embeddedBlip)
            return 0;
    } catch (const EngineException&) {
        return 0;
    }
    // The BLIP goes after the text at the save, as the file's own do.
    constexpr size_t kEntryHead = 8 + OfficeArtFBSE::kFixedLength;
    // Copies the BLIP alone, without the 8-byte record header and the fixed part in front of it.
    Ref<Data> blip = Data::Create(std::span<const uint8_t>(entry).subspan(kEntryHead));
    fbse->embeddedBlip = nullptr;
    fbse->size = static_cast<uint32_t>(blip->Length());
    fbse->foDelay = 0;
    // One shape refers to it so far. ReleasePicture counts this down and removes the entry with
    // the last reference.
    fbse->cRef = 1;
    OfficeArtDggContainer& group = *m_pOAContent->DrawingGroupData;
    if (!group.blipStore) {
        group.blipStore = OfficeArtBStoreContainer::Create();
        group.blipStore->rh.recVer = 0xF;
    }
    OfficeArtBStoreContainer& store = *group.blipStore;
    // The pictures are parallel to the store's entries.
    m_pOAContent->m_imageData.resize(store.rgfb.size());
    Ref<OfficeArtBStoreContainerFileBlock> block = OfficeArtBStoreContainerFileBlock::Create();
    Ref<ImageData> image = ImageData::Create();
    // The span is taken before blip is moved away in the call below, and fbse in turn is moved
    // into its block only after Setup has used it.
    std::span<const uint8_t> held = blip->Span();
    image->Setup(fbse.get(), std::move(blip), held, false);
    block->SetContainedObject(std::move(fbse));
    store.rgfb.push_back(std::move(block));
    store.rh.recInstance = static_cast<uint16_t>(store.rgfb.size());
    m_pOAContent->m_imageData.push_back(std::move(image));
    return static_cast<uint32_t>(store.rgfb.size());
}

// Gives up one reference. A property that named the entry must be gone or unset by the time the
// last one is released, because nothing here clears it.
void DOCDocument::ReleasePicture(uint32_t pib)
{
    OfficeArtFBSE* fbse = m_pOAContent ? m_pOAContent->GetFBSE(pib) : nullptr;
    if (!fbse)
        return;
    if (fbse->cRef > 1) {
        fbse->cRef -= 1;
        return;
    }
    OfficeArtBStoreContainer& store = *m_pOAContent->DrawingGroupData->blipStore;
    // Store indexes start at 1 and the vectors at 0, so pib 1 is the first element.
    const size_t index = pib - 1;
    store.rgfb.erase(store.rgfb.begin() + static_cast<std::ptrdiff_t>(index));
    store.rh.recInstance = static_cast<uint16_t>(store.rgfb.size());
    std::vector<RefPtr<ImageData>>& images = m_pOAContent->m_imageData;
    if (index < images.size())
        images.erase(images.begin() + static_cast<std::ptrdiff_t>(index));
    // The store serves all drawings, so references in the headers move as well. After entry 2 is
    // removed, a property that held 3 holds 2.
    for (const RefPtr<OfficeArtWordDrawing>& drawing : m_pOAContent->Drawings) {
        ForEachShapeOf(drawing ? drawing->container.get() : nullptr, [pib](OfficeArtSpContainer& shape) {
            ForEachPictureReference(shape, [pib](OfficeArtFOPTE& property) {
                if (property.op > pib)
                    property.op -= 1;
            });
        });
    }
}

OfficeArtSpContainer* DOCDocument::InsertAnchoredShape(uint32_t cp, int16_t left, int16_t top, int16_t width,
    int16_t height, uint16_t shapeType, int32_t imageType, std::span<const uint8_t> picture, bool docked,
    ItemEdit::Kind kind)
{
    // Added in 32 bits so that an overflow is seen: 32000 + 1000 gives 33000 and is refused.
    int32_t right = static_cast<int32_t>(left) + width;
    int32_t bottom = static_cast<int32_t>(top) + height;
    // Whatever can be checked without changing the document is checked here, since after the
    // character is in, a refusal means taking it out again.
    AnchorTable table(m_pRawBlocks);
    if (width <= 0 || height <= 0 || right > INT16_MAX || bottom > INT16_MAX || !table.IsValid()
        || (imageType && !DocHelper1::HoldsImageType(imageType)))
        return nullptr;
    // Loaded while the text is still unchanged, so that the cached anchors shift together with the
    // character.
    LoadShapeAnchors();
    // The records are made only once the text has taken the character.
    if (!InsertDrawingCharacter(cp, 0x08, nullptr))
        return nullptr;
    // Used from here on for failures: the character goes again, and null tells the caller that no
    // drawing was made.
    auto refuse = [this, cp]() -> OfficeArtSpContainer* {
        DeleteContent(cp, 1);
        return nullptr;
    };
    OfficeArtDgContainer* drawing = SetupForDrawing();
    const uint32_t spid = drawing ? NewShapeId() : 0;
    if (!spid)
        return refuse();
    uint32_t pib = 0;
    if (imageType && !(pib = AddPictureToStore(imageType, picture)))
        return refuse();
    Ref<DOCShapeInfo> info = DOCShapeInfo::Create(spid);
    OfficeArtSpContainer* shape = MakeDrawingShape(*drawing, shapeType, *info);
    // The anchor entry will name spid, so a shape with another id could not be found from its
    // anchor.
    if (!shape || !shape->shapeProp || shape->shapeProp->spid != spid) {
        if (pib)
            ReleasePicture(pib);
        return refuse();
    }
    if (pib) {
        OfficeArtFOPTE* property
            = shape->GetOrCreateShapePrimaryOptions()->GetOrCreatePropertyEx(0x0104, true, false, pib);
        // Assigned outright, since a property that was already on the shape may hold another
        // value.
        property->op = pib;
    }
    m_pOAContent->DrawingGroupData->drawingGroup->head.cspSaved += 1;
    // The anchor entry, and the index every later shape's anchor names
    // moves up by it.
    uint8_t element[Spa::kLength] = {};
    LittleEndian::StoreU32(element, spid);
    ShapeAnchorRecord record;
    // A docked shape keeps no position of its own, just its size measured from 0.
    record.left = docked ? 0 : left;
    record.top = docked ? 0 : top;
    record.right = static_cast<int16_t>(record.left + width);
    record.bottom = static_cast<int16_t>(record.top + height);
    // Placed from the column and the paragraph, wrapped around.
    record.bx = 2;
    record.by = 2;
    record.wr = DocHelper1::WrapTypeToWR(1);
    WriteRecordToElement(record, element);
    if (docked) {
        Ref<Spa> spa = Spa::init();
        // The record has no member for docking, so the flag is added to the bytes after the record
        // has been written to them.
        spa->SetFlags(LittleEndian::LoadU16(element + 20));
        spa->fAnchorDock = true;
        LittleEndian::StoreU16(element + 20, spa->GetFlags());
    }
    // The end passed here matters only if this is the first anchor: it becomes the table's closing
    // position.
    const uint32_t index = table.Insert(cp, element, m_cpFullTextLength);
    ForEachShapeOf(drawing, [shape, index](OfficeArtSpContainer& other) {
        DOCOfficeArtClientAnchor* anchor = &other == shape ? nullptr : ClientAnchorOf(other);
        std::optional<uint32_t> value = anchor ? anchor->GetClientAnchor() : std::nullopt;
        // Entries from index on have moved up by one, so a shape that named entry 3 now names 4 if
        // the new one went in at 3 or before.
        if (value && *value >= index)
            anchor->SetClientAnchor(*value + 1);
    });
    if (DOCOfficeArtClientAnchor* anchor = ClientAnchorOf(*shape))
        anchor->SetClientAnchor(index);
    // Both copies are the same because the table already holds this record, so the next save has
    // nothing to write for it.
    m_shapeAnchors[cp] = { record, record };
    m_itemEdits.push_back({ kind, cp, spid, 0, RefPtr<Object>(shape), true });
    return shape;
}

// ---- The model's drawing edits ----

bool DOCDocument::MoveAnchor(uint32_t from, uint32_t to, uint32_t length)
{
    AnchorTable table(m_pRawBlocks);
    const int64_t found = table.IsValid() ? table.Find(from) : -1;
    // One drawn-object character of the main story, to a place in it.
    if (length != 1 || found < 0 || GetCharacter(from) != 0x08 || to >= m_pFIB->ccpText || from >= m_pFIB->ccpText
        || IsInFieldInstructions(to))
        return false;
    // The place right before the character and the one right after it both leave it where it is.
    if (to == from || to == from + 1)
        return true;
    auto index = static_cast<uint32_t>(found);
    // Copied out because the deletion below takes the entry's bytes with it.
    uint8_t element[Spa::kLength];
    std::copy_n(table.Element(index), Spa::kLength, element);
    // A change not yet written travels with it.
    if (auto held = m_shapeAnchors.find(from); held != m_shapeAnchors.end())
        WriteRecordToElement(held->second.record, element);
    const ShapeAnchorRecord record = RecordOfElement(element);
    const uint32_t lid = LittleEndian::LoadU32(element);
    // Out at its place and in at the new one, through the text edits: the
    // position tables (bookmarks, comment ranges) move as for any text, and
    // none of their entries changes order.
    m_bMovingAnchor = true;
    DeleteContent(from, 1);
    m_bMovingAnchor = false;
    // Taking the character out moves later places down by one: from 5 to 9 becomes an insertion at
    // 8, while from 9 to 5 stays at 5.
    const uint32_t at = to > from ? to - 1 : to;
    if (!InsertDrawingCharacter(at, 0x08, nullptr))
        return false;
    // A new table object, because the first one still counts the entry that has been deleted.
    AnchorTable moved(m_pRawBlocks);
    const uint32_t now = moved.Insert(at, element, m_cpFullTextLength);
    m_shapeAnchors[at] = { record, record };
    OfficeArtWordDrawing* main = m_pOAContent ? m_pOAContent->GetDrawing(OfficeArtWordDrawing::kMainDocument) : nullptr;
    ForEachShapeOf(main ? main->container.get() : nullptr, [index, now, lid](OfficeArtSpContainer& shape) {
        DOCOfficeArtClientAnchor* anchor = ClientAnchorOf(shape);
        std::optional<uint32_t> value = anchor ? anchor->GetClientAnchor() : std::nullopt;
        if (!value)
            return;
        // The moved shape is known by its id together with its old index, so another shape that
        // happens to hold that index is not taken for it.
        if (shape.shapeProp && shape.shapeProp->spid == lid && *value == index) {
            anchor->SetClientAnchor(now);
            return;
        }
        // Two steps, closing the old gap and then opening the new one. If entry 1 of four moves to
        // 3, then 2 becomes 1, 3 becomes 2 and the moved one becomes 3.
        uint32_t v = *value > index ? *value - 1 : *value;
        anchor->SetClientAnchor(v >= now ? v + 1 : v);
    });
    return true;
}

// The edit is logged in either mode. Its last field tells whether the records already contain it.
void DOCDocument::MoveContent(uint32_t from, uint32_t to, uint32_t length)
{
    if (WritesDrawingRecords()) {
        m_itemEdits.push_back({ ItemEdit::kMoveContent, from, to, length, nullptr, MoveAnchor(from, to, length) });
        return;
    }
    m_itemEdits.push_back({ ItemEdit::kMoveContent, from, to, length, nullptr, false });
    // The anchor record travels with its character.
    auto found = m_shapeAnchors.find(from);
    if (found != m_shapeAnchors.end() && length > 0) {
        ShapeAnchorEntry entry = found->second;
        m_shapeAnchors.erase(found);
        // A target behind the source is counted before the content is lifted out, so it drops by
        // length: from 5 to 9 with length 1 ends at 8.
        m_shapeAnchors[to > from ? to - length : to] = entry;
    }
}

void DOCDocument::SetZOrder(OfficeArtSpContainer* container, uint32_t order)
{
    if (!container)
        return;
    const bool written = WritesDrawingRecords();
    // The property is signed: an order past its range would read back at
    // the bottom.
    order = std::min<uint32_t>(order, 0x7FFFFFFF);
    // Assigned as well as passed, so that a shape which already has an order takes the new one.
    if (written)
        container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(kDhgt, order)->op = order;
    // Logged with the limited order, and in both modes; written tells whether the shape's own
    // record was changed too.
    m_itemEdits.push_back({ ItemEdit::kZOrder, 0, 0, order, RefPtr<Object>(container), written });
}

// Removes the shapes anchored in the range, not their table entries. It must run while those
// entries are still in the table, since positions and shape ids are read from there.
void DOCDocument::RemoveAnchoredShapes(uint32_t cp, uint32_t count)
{
    AnchorTable table(m_pRawBlocks);
    if (m_bMovingAnchor || !WritesDrawingRecords() || !table.IsValid())
        return;
    // Goes from the last entry to the first. Removing a shape lowers the indexes above its own, so
    // the entries still to come keep theirs.
    for (uint32_t k = table.Count(); k-- > 0;) {
        // The first test makes the subtraction sound, and the subtraction avoids cp + count, which
        // could wrap. For cp 10 and count 3 the positions 10, 11 and 12 match.
        if (table.CP(k) < cp || table.CP(k) - cp >= count)
            continue;
        RemoveAnchoredShape(k, LittleEndian::LoadU32(table.Element(k)));
    }
}

// Here cp counts from the start of the header story, as that table's positions do, and not from
// the start of the document.
void DOCDocument::RemoveHeaderAnchoredShapes(uint32_t cp, uint32_t count)
{
    AnchorTable table(m_pRawBlocks, kHeaderAnchorPair);
    if (m_bMovingAnchor || !WritesDrawingRecords() || !table.IsValid())
        return;
    for (uint32_t k = table.Count(); k-- > 0;) {
        if (table.CP(k) < cp || table.CP(k) - cp >= count)
            continue;
        RemoveAnchoredShape(k, LittleEndian::LoadU32(table.Element(k)), OfficeArtWordDrawing::kHeaders);
    }
}

void DOCDocument::RemoveAnchoredShape(uint32_t index, uint32_t lid, uint8_t dgglbl)
{
    OfficeArtWordDrawing* held = m_pOAContent ? m_pOAContent->GetDrawing(dgglbl) : nullptr;
    OfficeArtDgContainer* drawing = held ? held->container.get() : nullptr;
    if (drawing && drawing->groupShape) {
        // The anchored entry of the top group: the shape, or the group it
        // heads, with every member.
        std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& entries = drawing->groupShape->rgfb;
        // Entry 0 is the top group's own shape, which has no anchor and must stay.
        for (size_t i = 1; i < entries.size(); ++i) {
            const OfficeArtBase* held = entries[i]->GetContainedObject();
            auto* shape = dynamic_cast<const OfficeArtSpContainer*>(held);
            auto* group = dynamic_cast<const OfficeArtSpgrContainer*>(held);
            const OfficeArtSpContainer* head = shape;
            // A group is known by its first shape, so the anchor's id is compared with that one.
            if (group && !group->rgfb.empty())
                head = dynamic_cast<const OfficeArtSpContainer*>(group->rgfb[0]->GetContainedObject());
            if (!head || !head->shapeProp || head->shapeProp->spid != lid)
                continue;
            std::vector<uint32_t> pibs;
            std::vector<Ref<OfficeArtSpContainer>> members;
            // The members are held by reference so that they outlive the removal of their entry;
            // their texts and pictures are dealt with afterwards.
            auto release = [&pibs, &members](const OfficeArtSpContainer& member) {
                members.push_back(const_cast<OfficeArtSpContainer&>(member));
                ForEachPictureReference(const_cast<OfficeArtSpContainer&>(member),
                    [&pibs](OfficeArtFOPTE& property) { pibs.push_back(property.op); });
            };
            if (group)
                DOCOfficeArtDgContainer::ForEachShape(*group, release);
            else
                release(*shape);
            const auto shapes = static_cast<uint32_t>(members.size());
            // Taken out of the tree first. The checks for shared stories and the renumbering of
            // pictures then see just the shapes that remain.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            // Their text-box stories go too, the highest number first so
            // that the lower ones still name theirs.
            std::stable_sort(members.begin(), members.end(),
                [](const auto& x, const auto& y) { return TextBoxStoryNumber(*x) > TextBoxStoryNumber(*y); });
            for (const Ref<OfficeArtSpContainer>& member : members) {
                RemoveShapeTextStory(*member, dgglbl);
                // A text entry waiting for a shape that no longer exists must not be kept.
                std::erase_if(
                    m_shapeTexts, [&member](const ShapeText& entry) { return entry.container.get() == member.get(); });
            }
            // The counts are unsigned, so no more is taken off than they hold; a file with a count
            // too low ends at 0 instead of wrapping.
            drawing->drawingData->csp -= std::min(drawing->drawingData->csp, shapes);
            if (OfficeArtFDGGBlock* block = m_pOAContent->DrawingGroupData->drawingGroup.get())
                block->head.cspSaved -= std::min(block->head.cspSaved, shapes);
            // Higher pibs first, so the lower ones still name their entries.
            std::sort(pibs.rbegin(), pibs.rend());
            for (uint32_t pib : pibs)
                ReleasePicture(pib);
            break;
        }
        // Runs whether or not a shape matched the id, because the anchor's table entry goes either
        // way and the later indexes have to follow.
        ForEachShapeOf(drawing, [index](OfficeArtSpContainer& other) {
            DOCOfficeArtClientAnchor* anchor = ClientAnchorOf(other);
            std::optional<uint32_t> value = anchor ? anchor->GetClientAnchor() : std::nullopt;
            if (value && *value > index)
                anchor->SetClientAnchor(*value - 1);
        });
    }
}

// In the record mode this needs a real drawing character with an anchor entry at cp, and otherwise
// the edit is marked as one the file cannot mirror. In the other mode the cached record and stored
// picture are dropped and the edit is logged.
void DOCDocument::DeleteFloatingItem(uint32_t cp, uint32_t spid, Object* blipEntry)
{
    if (!WritesDrawingRecords()) {
        // The record goes with its character.
        DropShapeAnchors(cp, 1);
        if (spid) {
            std::erase_if(m_blipStore, [spid, blipEntry](const Ref<BlipEntry>& entry) {
                return entry->m_spid == spid || entry.get() == blipEntry;
            });
        }
        m_itemEdits.push_back({ ItemEdit::kDeleteFloatingItem, cp, spid, 0, RefPtr<Object>(blipEntry), false });
        return;
    }
    // A header's drawing: its anchor entry is at the place in the header
    // story, its shape in the header drawing.
    const uint32_t headers = GetStoryOffset(kHeaderStory);
    const bool inHeaders = cp >= headers && cp - headers < GetStorySize(kHeaderStory);
    AnchorTable table(m_pRawBlocks, inHeaders ? kHeaderAnchorPair : kMainAnchorPair);
    const int64_t found = table.IsValid() ? table.Find(inHeaders ? cp - headers : cp) : -1;
    // The character is checked as well as the entry, so a stale position cannot delete ordinary
    // text.
    if (found < 0 || (!inHeaders && cp >= m_pFIB->ccpText) || GetCharacter(cp) != 0x08) {
        MarkUnmirrored("a deletion of a drawing whose anchor the records do not hold");
        return;
    }
    // The character, and with it the anchor entry and the shape.
    DeleteContent(cp, 1);
    m_itemEdits.push_back({ ItemEdit::kDeleteFloatingItem, cp, spid, 0, RefPtr<Object>(blipEntry), true });
}

std::vector<uint8_t>& DOCDocument::GetMutableDataStream()
{
    // Until the first change the stream is a view of shared bytes kept alive by the holder. They
    // are copied before the holder is let go, since the view would point at nothing after that.
    // Spans taken from GetDataStream earlier must not be used past this call.
    if (m_dataStreamHolder) {
        m_dataStream.assign(m_sharedDataStream.begin(), m_sharedDataStream.end());
        m_dataStreamHolder = nullptr;
        m_sharedDataStream = {};
    }
    return m_dataStream;
}

bool DOCDocument::InsertInlinePicture(uint32_t cp, const ImageAttributes1& picture)
{
    const bool written = WritesDrawingRecords();
    if (written && (cp >= m_pFIB->ccpText || IsInFieldInstructions(cp)))
        return false;
    std::vector<uint8_t> record;
    // Without drawing records the id is only proposed here; m_spidLast is raised further down,
    // once the picture has been stored.
    uint32_t spid = written ? 0 : m_spidLast + 1;
    if (written) {
        // An id no shape of the drawings has.
        spid = m_pOAContent && m_pOAContent->DrawingGroupData->drawingGroup ? NewShapeId() : 0;
        spid = spid ? spid : ++m_spidLast;
    }
    // The record's own store holds the one blip: index 1.
    if (!DocHelper1::PictureFromImage(picture, spid, 1, record)
        || GetDataStream().size() + record.size() > kMaxDataStreamSize)
        return false;
    std::vector<uint8_t>& stream = GetMutableDataStream();
    // The record is appended, so the old size is its offset; the character's location property
    // will hold this number.
    auto position = static_cast<uint32_t>(stream.size());
    stream.insert(stream.end(), record.begin(), record.end());
    if (written) {
        // The record has to be in the stream first because the character points at it. If the text
        // refuses the character, the stream is cut back to its former length.
        if (!InsertDrawingCharacter(cp, 0x01, &position)) {
            stream.resize(position);
            return false;
        }
    } else {
        m_spidLast = spid;
        // Done by hand in this mode, where no text edit runs to move the cached anchors.
        ShiftShapeAnchors(cp, 1);
    }
    m_itemEdits.push_back({ ItemEdit::kInsertInlinePicture, cp, spid, position, nullptr, written });
    return true;
}

bool DOCDocument::InsertInlineShape(uint32_t cp, int shapeType, bool rightAngled, int16_t width, int16_t height)
{
    // 0 means that the format has no type for the shape, and nothing is changed.
    uint16_t type = DocHelper1::MSOSPTFromShapeType(shapeType, rightAngled);
    if (!type)
        return false;
    // A docked anchor, which the reader gives back as an inline item.
    if (WritesDrawingRecords())
        return InsertAnchoredShape(cp, 0, 0, width, height, type, 0, {}, true, ItemEdit::kInsertInlineShape);
    std::vector<uint8_t> record;
    uint32_t spid = m_spidLast + 1;
    if (!DocHelper1::PictureFromShape(type, width, height, spid, record)
        || GetDataStream().size() + record.size() > kMaxDataStreamSize)
        return false;
    std::vector<uint8_t>& stream = GetMutableDataStream();
    auto position = static_cast<uint32_t>(stream.size());
    stream.insert(stream.end(), record.begin(), record.end());
    // The id is used up only now that the record is in the stream, so a refused shape leaves no
    // gap.
    m_spidLast = spid;
    ShiftShapeAnchors(cp, 1);
    m_itemEdits.push_back({ ItemEdit::kInsertInlineShape, cp, spid, position, nullptr, false });
    return true;
}

// The variant for documents without drawing records: the shape lives in the list of edits and its
// anchor in the cached map. The pointer returned stays good as long as that edit holds the shape.
OfficeArtSpContainer* DOCDocument::AddFloatingShape(uint32_t cp, int16_t left, int16_t top, int16_t width,
    int16_t height, uint16_t shapeType, uint32_t blipIndex, ItemEdit::Kind kind)
{
    // The rectangle's far edges must stay within signed 16 bits too.
    int32_t right = static_cast<int32_t>(left) + width;
    int32_t bottom = static_cast<int32_t>(top) + height;
    if (width <= 0 || height <= 0 || right > INT16_MAX || bottom > INT16_MAX)
        return nullptr;
    Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
    container->shapeProp = OfficeArtFSP::Create(shapeType);
    container->shapeProp->spid = ++m_spidLast;
    container->shapeProp->fHaveAnchor = true;
    container->shapeProp->fHaveSpt = true;
    // Picture indexes start at 1, so 0 stands for a shape without a picture.
    if (blipIndex) {
        OfficeArtFOPTE* pib = container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(0x0104, blipIndex);
        pib->opid.fBid = true;
    }
    // The later anchors make room before the new record is stored at cp; in the other order the
    // new one would be moved along with them.
    ShiftShapeAnchors(cp, 1);
    ShapeAnchorRecord record;
    record.left = left;
    record.top = top;
    record.right = static_cast<int16_t>(right);
    record.bottom = static_cast<int16_t>(bottom);
    // Placed from the column and the paragraph, wrapped around.
    record.bx = 2;
    record.by = 2;
    record.wr = DocHelper1::WrapTypeToWR(1);
    m_shapeAnchors[cp] = { record, record };
    m_itemEdits.push_back({ kind, cp, container->shapeProp->spid, 0, RefPtr<Object>(container.get()), false });
    return container.get();
}

OfficeArtSpContainer* DOCDocument::InsertFloatingImageSpa(uint32_t cp, int16_t left, int16_t top, int16_t width,
    int16_t height, int32_t imageType, const uint8_t* bytes, uint32_t count, Object*, RefPtr<Object>* blipEntry)
{
    if (!bytes || !count)
        return nullptr;
    // Here the picture goes into the drawing group's store, and the caller gets that store's entry
    // back. Below, the picture goes into m_blipStore with an entry of its own.
    if (WritesDrawingRecords()) {
        OfficeArtSpContainer* container
            = InsertAnchoredShape(cp, left, top, width, height, DocHelper1::kPictureFrameShapeType, imageType,
                std::span<const uint8_t>(bytes, count), false, ItemEdit::kInsertFloatingImage);
        if (container && blipEntry) {
            const OfficeArtFOPTE* pib = container->GetShapePrimaryOptions()->GetProperty(0x0104);
            *blipEntry = pib ? RefPtr<Object>(m_pOAContent->GetFBSE(pib->op)) : nullptr;
        }
        return container;
    }
    std::vector<uint8_t> entry;
    if (!DocHelper1::BlipStoreEntry(imageType, std::span<const uint8_t>(bytes, count), entry))
        return nullptr;
    // The index the picture will have. It is appended only after the shape has been made, so a
    // refused rectangle leaves no unused picture behind.
    auto index = static_cast<uint32_t>(m_blipStore.size() + 1);
    OfficeArtSpContainer* container = AddFloatingShape(
        cp, left, top, width, height, DocHelper1::kPictureFrameShapeType, index, ItemEdit::kInsertFloatingImage);
    if (!container)
        return nullptr;
    // The entry remembers its shape's id, which is how DeleteFloatingItem finds it again.
    Ref<BlipEntry> stored = BlipEntry::Create(std::move(entry), container->shapeProp->spid);
    m_blipStore.push_back(stored);
    if (blipEntry)
        *blipEntry = stored.get();
    return container;
}

OfficeArtSpContainer* DOCDocument::InsertFloatingShapeSpa(
    uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height, int shapeType, bool rightAngled)
{
    uint16_t type = DocHelper1::MSOSPTFromShapeType(shapeType, rightAngled);
    if (!type)
        return nullptr;
    if (WritesDrawingRecords())
        return InsertAnchoredShape(cp, left, top, width, height, type, 0, {}, false, ItemEdit::kInsertFloatingShape);
    return AddFloatingShape(cp, left, top, width, height, type, 0, ItemEdit::kInsertFloatingShape);
}

bool DOCDocument::HoldsDrawing(int32_t imageType, int shapeType) const
{
    // A nonzero image type decides by itself and the shape type is then ignored.
    return imageType ? DocHelper1::HoldsImageType(imageType) : DocHelper1::MSOSPTFromShapeType(shapeType) != 0;
}

bool DOCDocument::ResizeInlineDrawing(uint32_t cp, int16_t twips, bool width)
{
    // Handles both inline forms: a docked shape is resized through its anchor, a picture through
    // the scale in its record. False means that nothing was changed.
    if (!WritesDrawingRecords() || cp >= m_pFIB->ccpText || twips <= 0)
        return false;
    const char16_t character = GetCharacter(cp);
    if (character == 0x08) {
        ShapeAnchorRecord* record = FindMainDocumentSpa(cp);
        if (!record)
            return false;
        // The near edge stays and the far one is placed at the new distance, limited to 16 bits.
        // This edits the cached record; WriteShapeAnchors takes it to the table later.
        if (width)
            record->right = AnchorTwips16(int32_t { record->left } + twips);
        else
            record->bottom = AnchorTwips16(int32_t { record->top } + twips);
        return true;
    }
    PX* run = character == 0x01 ? GetPXAtOffset(*m_pCHPXFKPs_, cp, nullptr, nullptr) : nullptr;
    uint32_t location = 0;
    DOCPictureInfo info;
    // The offset comes from the character's own properties, and the record there must parse before
    // any of its sizes are used.
    if (!run || !DocHelper::GetSPRMValue(run->m_pSPRMs, kPictureLocationSprm, &location)
        || DocHelper1::ReadPicture(GetDataStream(), location, info) != DocHelper1::ReadResult::kOk)
        return false;
    const int16_t goal = width ? info.dxaGoal : info.dyaGoal;
    // The goal is the divisor below, so 0 or less cannot be scaled. The stream also needs room for
    // a whole second copy of the record.
    if (goal <= 0 || GetDataStream().size() + info.lcb > kMaxDataStreamSize)
        return false;
    // A record of its own: another character may share the one read.
    const double scale = std::round(static_cast<double>(twips) * 1000.0 / goal);
    // The scale is in thousandths of the goal size: 2160 twips for a goal of 1440 give 1500. At
    // least 1 is stored, so the picture does not vanish, and at most what 16 bits hold.
    const auto value = static_cast<uint16_t>(std::clamp(scale, 1.0, 65535.0));
    std::vector<uint8_t>& stream = GetMutableDataStream();
    auto position = static_cast<uint32_t>(stream.size());
    stream.insert(stream.end(), stream.begin() + location, stream.begin() + location + info.lcb);
    // The two scales lie side by side, width at byte 32 of the record and height at byte 34. The
    // copy is changed and the record it came from is not.
    LittleEndian::StoreU16(stream.data() + position + kScaleOffset + (width ? 0 : 2), value);
    // This character alone is pointed at the copy. The old record remains in the stream for others
    // that may use it.
    SetCharacterProperty(cp, 1, kPictureLocationSprm, position);
    return true;
}

void DOCDocument::SetImageWidth(uint32_t cp, int16_t twips)
{
    // The edit is logged even if the resize fails; the last field then says that the records do
    // not hold it.
    m_itemEdits.push_back({ ItemEdit::kImageWidth, cp, 0, twips, nullptr, ResizeInlineDrawing(cp, twips, true) });
}

void DOCDocument::SetImageHeight(uint32_t cp, int16_t twips)
{
    m_itemEdits.push_back({ ItemEdit::kImageHeight, cp, 0, twips, nullptr, ResizeInlineDrawing(cp, twips, false) });
}

} // namespace kelmo
