// The model's clipboard: its object list as little-endian records, copying
// a selection onto the pasteboard, pasting a list in at the caret, the
// selection's plain text and its count of caret steps.
//
// The reader takes bytes other programs wrote: every count and length is
// checked against the bytes left, tables nest only so deep, and a short or
// foreign item reads as no objects at all.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pasteboard.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Platform/Foundation/String.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelmo::wp {

namespace {

// Copying turns a selection into fresh objects, the Writer functions lay them out as nested
// records, and pasting runs the matching Reader functions and then puts the objects in around the
// caret. The two halves mirror each other field by field, so a change to one record needs the same
// change in the other. The state kept between calls is this pointer: it is not owned here, so the
// pasteboard has to outlive its use or be replaced through setGeneralPasteboard. While it is null,
// a copy stores nothing and a paste returns an empty list.
Pasteboard* s_generalPasteboard = nullptr;

// Tables within cells within tables: deeper items are refused.
constexpr int kMaxTableDepth = 32;
// A picture whose header declares more pixels is not decoded.
constexpr uint64_t kMaxPicturePixels = 1ull << 26;

constexpr size_t kObjectPart = 21;

// Appends to a vector owned by the caller, which must outlive the Writer. Integers go out byte by
// byte, low byte first, so the record does not depend on the machine's byte order: u32(0x01020304)
// appends 04 03 02 01.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) { }
    // For code that appends its own record, such as TextBlock::serializeTo. It writes to the same
    // vector, so its bytes land in sequence with the Writer's.
    std::vector<uint8_t>& out() noexcept { return m_out; }
    void u8(uint8_t value) { m_out.push_back(value); }
    void u16(uint16_t value) { u8(uint8_t(value)), u8(uint8_t(value >> 8)); }
    void u32(uint32_t value) { u16(uint16_t(value)), u16(uint16_t(value >> 16)); }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void bytes(std::span<const uint8_t> data) { m_out.insert(m_out.end(), data.begin(), data.end()); }

private:
    std::vector<uint8_t>& m_out;
};

// A cursor over borrowed bytes. m_at never passes the end, so left() cannot wrap below zero. A
// failed read of several bytes may already have moved the cursor (u16 with one byte left consumes
// it), so the callers give up on the whole item at the first failure instead of retrying.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : m_data(data) { }
    size_t left() const noexcept { return m_data.size() - m_at; }
    bool u8(uint8_t& value) noexcept
    {
        if (left() < 1)
            return false;
        value = m_data[m_at++];
        return true;
    }
    bool u16(uint16_t& value) noexcept
    {
        uint8_t a, b;
        if (!u8(a) || !u8(b))
            return false;
        value = static_cast<uint16_t>(a | (b << 8));
        return true;
    }
    bool u32(uint32_t& value) noexcept
    {
        uint16_t a, b;
        if (!u16(a) || !u16(b))
            return false;
        value = uint32_t(a) | (uint32_t(b) << 16);
        return true;
    }
    bool i32(int32_t& value) noexcept
    {
        uint32_t raw;
        if (!u32(raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool skip(size_t count) noexcept
    {
        if (left() < count)
            return false;
        m_at += count;
        return true;
    }
    std::span<const uint8_t> rest() const noexcept { return m_data.subspan(m_at); }
    // An empty span means either too few bytes or a count of 0; a caller that must tell them apart
    // checks left() first, as ReadBlock does.
    std::span<const uint8_t> take(size_t count) noexcept
    {
        if (left() < count)
            return {};
        std::span<const uint8_t> out = m_data.subspan(m_at, count);
        m_at += count;
        return out;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_at = 0;
};

// ---- Writing ----

void WriteStyle(std::vector<uint8_t>& out, const Block& block)
{
    // A block without its own style travels with the style it shows.
    Ref<StyleChange> shown = StyleChange::initWithStyleObject(block.style());
    // block.style() may have been the paragraph's default, so the mask is taken from the block's
    // own style alone, and is 0 when it has none. ReadStyle gives the block a style in both cases;
    // the mask is what still tells them apart.
    shown->mask = block.ownStyle() ? block.ownStyle()->mask : 0;
    shown->serializeTo(out);
}

// The 21 bytes common to paragraphs and tables: five 32-bit values and one byte for the bullet
// flag. ReadObjectPart takes them in the same order, and its callers count on this size in their
// length checks.
void WriteObjectPart(Writer& w, const DocumentObject& object)
{
    w.i32(object.width);
    w.i32(object.leftMargin);
    w.u8(object.m_bBulleted ? 1 : 0);
    w.i32(object.bulletNumber);
    w.i32(object.level);
    w.i32(object.alignment);
}

void WriteList(Writer& w, const std::vector<DocumentObject*>& list, uint32_t background);

// An entry is a kind, 1 for a picture and 0 for text, and then that kind's record. A link run is a
// TextBlock as well, so its characters travel as plain text and its urlString is not written.
void WriteBlock(Writer& w, Block& block)
{
    if (auto* image = DynamicCast<ImageBlock>(&block)) {
        w.u32(1);
        WriteStyle(w.out(), block);
        std::vector<uint8_t> png;
        const PictureLayer* layer = CurrentPictureLayer();
        if (Picture* picture = image->image(); picture && layer && layer->encodePNG)
            png = layer->encodePNG(*picture);
        // Without a picture, a layer or an encoder, or when encoding gives nothing, the bytes the
        // block already keeps are written instead. They may be empty too; the length is then 0 and
        // the attributes still follow.
        if (png.empty()) {
            std::span<const uint8_t> kept = image->imageAttributes().data();
            png.assign(kept.begin(), kept.end());
        }
        w.u32(static_cast<uint32_t>(png.size()));
        w.bytes(png);
        const ImageAttributes& attributes = image->imageAttributes();
        w.u32(attributes.m_uiOriginalWidth);
        w.u32(attributes.m_uiOriginalHeight);
        w.u16(attributes.m_usXRatio);
        w.u16(attributes.m_usYRatio);
        return;
    }
    w.u32(0);
    if (auto* text = DynamicCast<TextBlock>(&block)) {
        text->serializeTo(w.out());
        return;
    }
    // Any other block is written as a text record of no characters, so the entry count stays true
    // and the reader gets an empty run with this style.
    WriteStyle(w.out(), block);
    w.u32(0);
}

void WriteObject(Writer& w, DocumentObject& object)
{
    if (auto* table = DynamicCast<Table>(&object)) {
        w.u32(1);
        WriteObjectPart(w, *table);
        w.u32(static_cast<uint32_t>(table->objectCount()));
        for (const Ref<BaseChildObject>& row : table->objects()) {
            // The count covers every child of the row, and the loop below writes a list for each
            // of them, even one that is no TableCell. Skipping a child here would make the reader
            // take later bytes for a cell.
            w.u32(static_cast<uint32_t>(row->objectCount()));
            for (const Ref<BaseChildObject>& cell : row->objects()) {
                std::vector<DocumentObject*> children;
                for (const Ref<BaseChildObject>& child : cell->objects()) {
                    if (auto* each = DynamicCast<DocumentObject>(child.get()))
                        children.push_back(each);
                }
                auto* container = DynamicCast<TableCell>(cell.get());
                WriteList(w, children, container ? container->m_colBackground : 0xFFFFFF00);
            }
        }
        return;
    }
    w.u32(0);
    WriteObjectPart(w, object);
    // The count goes ahead of the entries, so the blocks are gathered first; children that are no
    // Block are neither counted nor written.
    std::vector<Block*> blocks;
    for (const Ref<BaseChildObject>& child : object.objects()) {
        if (auto* block = DynamicCast<Block>(child.get()))
            blocks.push_back(block);
    }
    w.u32(static_cast<uint32_t>(blocks.size()));
    for (Block* block : blocks)
        WriteBlock(w, *block);
}

// The record for the whole selection and for each cell alike: version 1, the count, the objects,
// then the background. WriteObject calls back here for cells, so nested tables need no format of
// their own.
void WriteList(Writer& w, const std::vector<DocumentObject*>& list, uint32_t background)
{
    w.u32(1);
    w.u32(static_cast<uint32_t>(list.size()));
    for (DocumentObject* object : list)
        WriteObject(w, *object);
    w.u32(background);
}

// ---- Reading ----

// The pixels a PNG's header declares; 0 when the bytes are no PNG.
uint64_t DeclaredPixels(std::span<const uint8_t> png) noexcept
{
    static constexpr uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    // The first 24 bytes hold the signature, the first chunk's length and its type at 12, then the
    // big-endian width at 16 and height at 20. Nothing past them is looked at, so this reads the
    // declared size without decoding.
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4))
        return 0;
    auto be = [&](size_t at) {
        return (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) | png[at + 3];
    };
    // Widened before multiplying: the product of two 32-bit values fits in 64 bits, so a huge
    // declared size cannot wrap to a small one.
    return uint64_t(be(16)) * be(20);
}

// The style is decoded from a copy of the remaining bytes, and the cursor then moves by the fixed
// record length. The block gets its style only when both succeed.
bool ReadStyle(Reader& r, Block& block)
{
    Ref<StyleChange> style = StyleChange::Create();
    std::span<const uint8_t> bytes = r.rest();
    if (!style->deserialize(bytes) || !r.skip(StyleChange::serializedLength))
        return false;
    block.setStyle(std::move(style));
    return true;
}

bool ReadObjectPart(Reader& r, DocumentObject& object)
{
    uint8_t bulleted;
    if (!r.i32(object.width) || !r.i32(object.leftMargin) || !r.u8(bulleted) || !r.i32(object.bulletNumber)
        || !r.i32(object.level) || !r.i32(object.alignment))
        return false;
    object.m_bBulleted = bulleted != 0;
    return true;
}

// Reads one entry and adds its block to the paragraph. Kind 0 is text and any other value is read
// as a picture. On false the paragraph may hold the earlier blocks; ReadList then drops it.
bool ReadBlock(Reader& r, Paragraph& paragraph)
{
    uint32_t kind;
    if (!r.u32(kind))
        return false;
    if (kind == 0) {
        std::span<const uint8_t> bytes = r.rest();
        RefPtr<TextBlock> block = TextBlock::deserialize(bytes);
        // deserialize shortens its own span, so the difference is what the run used. With 40 bytes
        // left and the run "hi", the record is 28 + 2 * 2 = 32 bytes, 8 remain, and the cursor
        // skips 32.
        if (!block || !r.skip(r.left() - bytes.size()))
            return false;
        paragraph.addObject2(Ref<TextBlock>(*block));
        return true;
    }
    Ref<ImageBlock> block = ImageBlock::init();
    uint32_t length;
    if (!ReadStyle(r, *block) || !r.u32(length) || r.left() < length)
        return false;
    std::span<const uint8_t> png = r.take(length);
    ImageAttributes& attributes = block->imageAttributes();
    uint16_t x, y;
    if (!r.u32(attributes.m_uiOriginalWidth) || !r.u32(attributes.m_uiOriginalHeight) || !r.u16(x) || !r.u16(y))
        return false;
    attributes.m_usXRatio = x;
    attributes.m_usYRatio = y;
    // A picture too large to decode stays out: the block shows 40 by 40.
    const uint64_t pixels = DeclaredPixels(png);
    // Zero covers both bytes that are no PNG and a header with a side of 0. The limit is
    // 67,108,864 pixels, so 8192 by 8192 still gets its data and 8193 by 8192 does not. The block
    // is added either way, so the rest of the item pastes normally.
    if (pixels > 0 && pixels <= kMaxPicturePixels) {
        attributes.setData(Data::Create(png));
        attributes.m_type = ImageAttributes::kTypePNG;
    }
    block->setupFromAttributes();
    paragraph.addObject2(block);
    return true;
}

bool ReadList(Reader& r, uint32_t& background, std::vector<Ref<DocumentObject>>& list, uint32_t version, int depth);

bool ReadTable(Reader& r, Table& table, uint32_t version, int depth)
{
    uint32_t rows;
    // Each row takes at least the 4 bytes of its cell count, so 10 bytes left allow at most 2
    // rows. Dividing what is left, rather than multiplying the count, keeps a huge count from
    // overflowing, and the check comes before any row is made.
    if (!ReadObjectPart(r, table) || !r.u32(rows) || r.left() / 4 < rows)
        return false;
    for (uint32_t k = 0; k < rows; ++k) {
        Ref<TableRow> row = TableRow::Create();
        uint32_t cells;
        // A cell list is at least 12 bytes.
        if (!r.u32(cells) || r.left() / 12 < cells)
            return false;
        for (uint32_t c = 0; c < cells; ++c) {
            Ref<TableCell> made = TableCell::Create();
            std::vector<Ref<DocumentObject>> children;
            uint32_t cellVersion;
            // Only a cell's own record sets its colour.
            if (!r.u32(cellVersion) || !ReadList(r, made->m_colBackground, children, cellVersion, depth + 1))
                return false;
            for (Ref<DocumentObject>& child : children)
                made->addObject2(std::move(child));
            // An empty cell still takes the caret.
            if (made->objectCount() == 0)
                made->makeParagraph();
            row->addCell(made);
        }
        // A row without cells has no colour and no place: dropped.
        if (row->objectCount())
            table.addObject2(row);
    }
    (void)version;
    return true;
}

// Every container record, the envelope and each cell, skips the 4 bytes
// after a version of 0.
bool ReadList(Reader& r, uint32_t& background, std::vector<Ref<DocumentObject>>& list, uint32_t version, int depth)
{
    // The outer list is depth 0 and each cell's list is one deeper, so lists down to depth 32 are
    // read and one at 33 fails. This bounds the recursion between ReadList and ReadTable; the
    // failure passes up and refuses the whole item.
    if (depth > kMaxTableDepth)
        return false;
    if (version == 0 && !r.skip(4))
        return false;
    uint32_t count;
    // An entry is at least 4 + 21 + 4 bytes.
    if (!r.u32(count) || r.left() / 29 < count)
        return false;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t kind;
        if (!r.u32(kind))
            return false;
        if (kind == 0) {
            Ref<Paragraph> paragraph = Paragraph::initWithText(u"");
            uint32_t blocks;
            // A block entry is at least 4 + 24 + 4 bytes.
            if (!ReadObjectPart(r, *paragraph) || !r.u32(blocks) || r.left() / 32 < blocks)
                return false;
            for (uint32_t b = 0; b < blocks; ++b) {
                if (!ReadBlock(r, *paragraph))
                    return false;
            }
            list.push_back(paragraph);
        } else {
            Ref<Table> table = Table::Create();
            if (!ReadTable(r, *table, version, depth))
                return false;
            // A table of no rows has nothing to paste.
            if (table->objectCount())
                list.push_back(table);
        }
    }
    return r.u32(background);
}

// Whether two points name one place: the same paragraph and character
// (the end of one block is the start of the next).
bool SamePlace(const InsertionPoint& a, const InsertionPoint& b) noexcept
{
    // Two points without a paragraph count as the same place; the null test also keeps the index
    // calls off a null paragraph.
    return a.paragraph.get() == b.paragraph.get()
        && (!a.paragraph || a.paragraph->charIndexOfInsertionPoint(a) == b.paragraph->charIndexOfInsertionPoint(b));
}

// Whatever initWithText puts in the paragraph is taken out again, so a part holds just the blocks
// that the copy adds.
Ref<Paragraph> NewPartParagraph()
{
    Ref<Paragraph> made = Paragraph::initWithText(u"");
    made->removeAllObjects();
    return made;
}

} // namespace

Pasteboard* Pasteboard::generalPasteboard() noexcept
{
    return s_generalPasteboard;
}

void Pasteboard::setGeneralPasteboard(Pasteboard* pasteboard) noexcept
{
    s_generalPasteboard = pasteboard;
}

// Builds the whole record just to measure it, so asking for the length costs as much as writing
// the data.
uint32_t DocumentObjectContainer::serializedLength(const std::vector<Ref<DocumentObject>>& list)
{
    return static_cast<uint32_t>(dataFromDocumentObjects(list)->Length());
}

Ref<Data> DocumentObjectContainer::dataFromDocumentObjects(const std::vector<Ref<DocumentObject>>& list)
{
    std::vector<uint8_t> out;
    Writer w(out);
    std::vector<DocumentObject*> objects;
    for (const Ref<DocumentObject>& object : list)
        objects.push_back(object.get());
    WriteList(w, objects, m_colBackground);
    return Data::Create(std::move(out));
}

// All or nothing: when any part fails to read, the objects read so far are dropped and the result
// is empty. Bytes after the list's background are ignored.
std::vector<Ref<DocumentObject>> DocumentObjectContainer::documentObjectsFromData(std::span<const uint8_t> bytes)
{
    Reader r(bytes);
    std::vector<Ref<DocumentObject>> list;
    uint32_t version;
    // The list's background is the copied container's: a paste leaves the
    // reading container's own colour alone.
    uint32_t background = kNoTableColor;
    if (!r.u32(version) || !ReadList(r, background, list, version, 0))
        return {};
    return list;
}

// Appends copies to list and leaves the document as it is. A paragraph at either end gives only
// its selected part, everything between is copied whole, and a table at either end is copied whole
// as well. The range must run forwards.
void DocumentObjectContainer::copySelection(const SelectionRange& range, std::vector<Ref<DocumentObject>>& list)
{
    Paragraph* startParagraph = range.ipstart.paragraph;
    Paragraph* endParagraph = range.ipend.paragraph;
    if (!startParagraph || !endParagraph)
        return;
    if (startParagraph == endParagraph) {
        Ref<Paragraph> part = NewPartParagraph();
        startParagraph->copyAttributes(*part);
        startParagraph->copySelection(range, *part);
        list.push_back(part);
        return;
    }
    BaseChildObject* source = this;
    DocumentObject* s = immediateChildDocumentObject(startParagraph);
    DocumentObject* e = immediateChildDocumentObject(endParagraph);
    // Within one cell the siblings are the cell's paragraphs. Without this case both ends would
    // map to the surrounding table, and two lines of a cell would copy all of it. source changes
    // along with s and e because the indexes below are positions in it.
    if (DynamicCast<TableCell>(startParagraph->parent()) && startParagraph->parent() == endParagraph->parent()) {
        source = startParagraph->parent();
        s = startParagraph;
        e = endParagraph;
    }
    if (!s || !e)
        return;
    if (e != s) {
        if (auto* p = DynamicCast<Paragraph>(s)) {
            Ref<Paragraph> part = NewPartParagraph();
            p->copyFromInsertionPointToEnd(range.ipstart, *part);
            list.push_back(part);
        } else if (RefPtr<BaseChildObject> copy = s->copyObject())
            list.emplace_back(static_cast<DocumentObject&>(*copy));
        const int64_t i = source->indexOfObject(s);
        const int64_t j = source->indexOfObject(e);
        for (int64_t k = i + 1; k < j; ++k) {
            // With s at 2 and e at 5 this copies 3 and 4. The cast is unchecked and relies on the
            // container's direct children being DocumentObjects.
            if (RefPtr<BaseChildObject> copy = source->objectAtIndex(k)->copyObject())
                list.emplace_back(static_cast<DocumentObject&>(*copy));
        }
        if (auto* p = DynamicCast<Paragraph>(e)) {
            Ref<Paragraph> part = NewPartParagraph();
            p->copyFromStartToInsertionPoint(range.ipend, *part);
            list.push_back(part);
            return;
        }
    }
    // Reached with a table at the end, or with s equal to e: two different paragraphs under one
    // child, which is then copied once.
    if (RefPtr<BaseChildObject> copy = e->copyObject())
        list.emplace_back(static_cast<DocumentObject&>(*copy));
}

void DocumentObjectContainer::copySelection(const SelectionRange& range)
{
    std::vector<Ref<DocumentObject>> list;
    copySelection(range, list);
    Pasteboard* board = Pasteboard::generalPasteboard();
    if (!board)
        return;
    board->setData(dataFromDocumentObjects(list), kDocumentPasteboardType);
    // Held in a local because the span below points into it until Data::Create has run. The size
    // leaves out the terminating zero.
    const std::string text = String::Create(textFromSelection(range))->UTF8();
    board->addItems({ { std::string(kPlainTextPasteboardType),
        Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())) } });
}

std::vector<Ref<DocumentObject>> DocumentObjectContainer::pasteAtInsertionPoint(InsertionPoint& ip)
{
    Pasteboard* board = Pasteboard::generalPasteboard();
    RefPtr<Data> bytes = board ? board->dataForPasteboardType(kDocumentPasteboardType) : nullptr;
    if (!bytes)
        return {};
    std::vector<Ref<DocumentObject>> list = documentObjectsFromData(bytes->Span());
    pasteArray(list, ip);
    return list;
}

// One paragraph flows into the caret's paragraph without a split. With more objects, a first
// paragraph joins the head, a last one joins the tail, and the rest go between. Pasting P1, a
// table and P2 at "ab|cd" gives "ab" + P1, the table, then P2 + "cd". The list's own middle
// objects stay out of the document, since copies are inserted.
void DocumentObjectContainer::pasteArray(const std::vector<Ref<DocumentObject>>& list, InsertionPoint& ip)
{
    if (list.empty() || !ip.paragraph)
        return;
    auto* c = DynamicCast<DocumentObjectContainer>(ip.paragraph->parent());
    if (!c)
        return;
    const size_t n = list.size();
    int64_t a = c->indexOfObject(ip.paragraph);
    RefPtr<Paragraph> tail;
    std::vector<Ref<DocumentObject>> inserting;
    bool lastWasObject = false;
    // More than one object: the caret's paragraph is split first, so that
    // the pasted objects stand together between its head and its tail.
    auto* firstParagraph = DynamicCast<Paragraph>(list.front().get());
    // Splitting here would leave an empty paragraph above the pasted objects. The index a already
    // names this paragraph, so the objects are inserted in front of it.
    if (n > 1 && !firstParagraph && ip.paragraph->charIndexOfInsertionPoint(ip) == 0) {
        // At a paragraph's start the objects go before it whole.
        tail = ip.paragraph.get();
    } else if (n > 1) {
        Paragraph& here = *ip.paragraph;
        if (firstParagraph)
            c->insertParagraphBlocks(*firstParagraph, ip);
        tail = c->splitParagraph(here, ip);
        if (tail) {
            a = c->indexOfObject(tail.get());
            // The caret stays at the head's end until the last object.
            here.moveInsertionPointToEnd(ip);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        DocumentObject& object = *list[i];
        auto* paragraph = DynamicCast<Paragraph>(&object);
        if (i == 0 && paragraph) {
            // With more objects the first paragraph's blocks went in before the split, so nothing
            // is left to do for it here.
            if (n == 1)
                c->insertParagraphBlocks(*paragraph, ip);
        } else if (i == n - 1 && paragraph) {
            if (tail)
                tail->moveInsertionPointToStart(ip);
            // The last paragraph's blocks go in front of the text that followed the caret, and the
            // tail then takes that paragraph's attributes.
            c->insertParagraphBlocks(*paragraph, ip);
            if (tail)
                paragraph->copyAttributes(*tail);
        } else {
            RefPtr<BaseChildObject> copy = object.copyObject();
            if (!copy)
                continue;
            auto& made = static_cast<DocumentObject&>(*copy);
            made.setParent(c);
            // A table takes the width of where it stands, not the copied one.
            if (auto* table = DynamicCast<Table>(&made))
                table->takeWidthFrom(*c);
            made.recalculateLines();
            inserting.emplace_back(made);
            lastWasObject = i == n - 1;
        }
    }
    // Inserted in one go after the loop. The tail is held by pointer, not by index, so it stays
    // right when this moves it down.
    c->insertDocumentObjects(inserting, static_cast<int32_t>(std::max<int64_t>(a, 0)));
    if (lastWasObject && tail)
        tail->moveInsertionPointToStart(ip);
    else if (lastWasObject) {
        // A single table goes in before the caret's paragraph, so that paragraph now follows it:
        // with a = 3 and one object it is at 4. The size of inserting is used rather than n
        // because an object that gave no copy was left out.
        if (auto* after = DynamicCast<Paragraph>(c->objectAtIndex(a + static_cast<int64_t>(inserting.size()))))
            after->moveInsertionPointToStart(ip);
    }
}

std::u16string DocumentObjectContainer::textFromSelection(const SelectionRange& range)
{
    Paragraph* startParagraph = range.ipstart.paragraph;
    Paragraph* endParagraph = range.ipend.paragraph;
    if (!startParagraph || !endParagraph)
        return {};
    if (startParagraph == endParagraph)
        return startParagraph->textFromSelection(range);
    DocumentObject* s = immediateChildDocumentObject(startParagraph);
    DocumentObject* e = immediateChildDocumentObject(endParagraph);
    // Different paragraphs under the same direct child are inside one table, which gives no plain
    // text here.
    if (!s || !e || s == e)
        return {};
    // Each paragraph ends in a line feed, the last one too. A table between the ends gives an
    // empty line, and a table at an end gives nothing: from "ab|cd" over a table to "ef|gh" the
    // text is "cd", an empty line, then "ef".
    std::u16string out;
    if (auto* p = DynamicCast<Paragraph>(s))
        out += p->textFromInsertionPoint(range.ipstart) + u'\n';
    const int64_t i = indexOfObject(s);
    const int64_t j = indexOfObject(e);
    for (int64_t k = i + 1; k < j; ++k) {
        if (auto* p = DynamicCast<Paragraph>(objectAtIndex(k)))
            out += p->textFromDocumentObject();
        out += u'\n';
    }
    if (auto* p = DynamicCast<Paragraph>(e))
        out += p->textToInsertionPoint(range.ipend) + u'\n';
    return out;
}

// Counts by walking a copy of the end point back until it names the start's place, so a paragraph
// boundary counts as the one step it takes. From "a|b" to "c|d" in the next paragraph is 3 steps:
// over c, across the boundary, over b. The start must not lie after the end, or the walk misses it
// and goes on until no step is possible.
uint32_t DocumentObjectContainer::charactersInSelectionRange(const SelectionRange& range)
{
    if (SamePlace(range.ipstart, range.ipend))
        return 0;
    InsertionPoint step = range.ipend;
    uint32_t n = 0;
    while (n < UINT32_MAX) {
        // Looked up afresh at each step, because a step may carry the point into or out of a cell,
        // whose container is another one.
        auto* container = step.paragraph ? DynamicCast<DocumentObjectContainer>(step.paragraph->parent()) : this;
        const bool moved = (container ? container : this)->moveBackwards(step);
        ++n;
        if (!moved || SamePlace(step, range.ipstart))
            break;
    }
    return n;
}

// Adds copies after whatever target already holds; children that give no copy are left out.
void DocumentObjectContainer::copyIntoObject(DocumentObjectContainer& target) const
{
    for (const Ref<BaseChildObject>& child : objects()) {
        if (RefPtr<BaseChildObject> copy = child->copyObject())
            target.addObject2(*copy);
    }
}

} // namespace kelmo::wp
