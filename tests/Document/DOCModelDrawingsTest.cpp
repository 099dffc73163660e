// The drawings of corpus DOC files in the word-processing model: the
// pictures the model's items hold are the ones the records give, inline
// pictures are as large as their records say, and the pictures of the
// drawing group stay in the stream they were read from.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOC/DOCOfficeArtRecords.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/FIB.h"
#include "Engine/DOC/GenericUnknown.h"
#include "Engine/DOC/OfficeArtContent.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOCReaderWriter/DOCModelDrawings.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/OfficeBinary/OfficeArtFSP.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Gives null both when no corpus directory is compiled in and when the file does not open. Callers
// take null as a reason to leave the file out, so a checkout without the corpus skips tests rather
// than failing them.
RefPtr<Data> ModelDrawingsCorpusFile(const std::string& name)
{
#ifdef KELMO_SHARED_DIR
    const std::string path = std::string(KELMO_SHARED_DIR) + "/corpus/poi/document/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    // The inner parentheses are needed: without them the line would declare a function named bytes
    // instead of a vector filled from the stream.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return RefPtr<Data>(Data::Create(std::move(bytes)));
#else
    (void)name;
    return nullptr;
#endif
}

const char* const kModelDrawingFiles[]
    = { "FloatingPictures.doc", "testPictures.doc", "pictures_escher.doc", "header_image.doc" };

// The node is a plain pointer into the document's tree, so a list of these may be used only while
// the document it was taken from is alive.
struct ModelDrawing {
    BaseChildObject1* node;
    bool body;
};

// The drawing items of the body, then of each section's own headers and
// footers, in text order.
std::vector<ModelDrawing> ModelDrawingsOf(Document1& document)
{
    std::vector<ModelDrawing> out;
    // Walks the tree depth first on a stack of its own instead of recursing. A node is recorded
    // when popped, before its children, so a drawing nested in another comes after it.
    auto collect = [&out](BaseChildObject1& root, bool body) {
        std::vector<BaseChildObject1*> work { &root };
        while (!work.empty()) {
            BaseChildObject1* node = work.back();
            work.pop_back();
            if (node->IsKind(NodeKind::InlineItem) || node->IsKind(NodeKind::ObjectAnchor))
                out.push_back({ node, body });
            // Children go on the stack last to first so that the first is popped first, which
            // keeps text order: for children A and B, B is pushed, then A, and A's whole subtree
            // is done before B. The decrement in the test lets the unsigned index end at 0, and a
            // node with no children runs no round.
            for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
                if (BaseChildObject1* child = node->GetObjectEx(i))
                    work.push_back(child);
            }
        }
    };
    DocumentContent* content = document.GetDocumentContent();
    collect(*content, true);
    // Holds the parts already walked, so a header reached through more than one slot or section
    // gives its drawings once.
    std::set<const HeaderFooter1*> seen;
    for (uint32_t s = 0; s < content->GetObjectCount(); ++s) {
        auto* section = dynamic_cast<Section1*>(content->GetObjectEx(s));
        for (int32_t slot = 0; section && slot < Section1::kSlotCount; ++slot) {
            HeaderFooter1* part = section->GetHeaderFooter(slot);
            // A part that inherits from another is passed over, as its content belongs to the part
            // it names. The insert comes last in the test, so only parts that are walked enter the
            // set.
            if (part && !part->GetInheritFrom() && seen.insert(part).second)
                collect(*part, false);
        }
    }
    return out;
}

// The node must be an InlineItem or an ObjectAnchor: the second cast is not checked, and any other
// kind would be read as an anchor. ModelDrawingsOf yields just these two kinds. The result is null
// for an anchor without a floating item.
KelmoObjectBase* GraphicOf(BaseChildObject1& node)
{
    if (node.IsKind(NodeKind::InlineItem))
        return static_cast<InlineItem&>(node).GetGraphic();
    FloatingItem* item = static_cast<ObjectAnchor&>(node).GetFloatingItem();
    return item ? item->GetGraphic() : nullptr;
}

// Every picture an object of the model holds, group members among them.
std::multiset<std::vector<uint8_t>> PicturesOf(const std::vector<ModelDrawing>& drawings)
{
    // A multiset compares contents without regard to order but still counts repeats: a picture
    // shown twice must be found twice.
    std::multiset<std::vector<uint8_t>> out;
    for (const ModelDrawing& drawing : drawings) {
        std::vector<KelmoObjectBase*> work;
        if (KelmoObjectBase* graphic = GraphicOf(*drawing.node))
            work.push_back(graphic);
        while (!work.empty()) {
            KelmoObjectBase* object = work.back();
            work.pop_back();
            if (auto* image = DynamicCast<KelmoImage>(object)) {
                ImageAttributes1* attributes = image->GetImageAttributes();
                // An image without attributes or without data adds nothing here, not even an empty
                // entry.
                if (attributes && attributes->GetData())
                    out.insert(attributes->GetData()->Vector());
            }
            if (auto* group = DynamicCast<KelmoObjectGroup>(object)) {
                for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
                    work.push_back(group->GetObjectAtIndex(i));
            }
        }
    }
    return out;
}

// The paragraphs of the text boxes of the body's drawings (body) or of
// the headers' and footers' (not body), group members' too, marks and
// empty paragraphs left out. With fonts, the resolved font of each one's
// first text run too.
std::vector<std::u16string> TextBoxParagraphs(Document1& document, bool body, std::vector<std::string>* fonts = nullptr)
{
    std::vector<std::u16string> out;
    for (const ModelDrawing& drawing : ModelDrawingsOf(document)) {
        if (drawing.body != body)
            continue;
        std::vector<KelmoObjectBase*> work;
        if (KelmoObjectBase* graphic = GraphicOf(*drawing.node))
            work.push_back(graphic);
        while (!work.empty()) {
            // Taking from the front makes this breadth first: a group's members follow in their
            // own order. With a group of A and B where A is itself a group of C, the order is A,
            // B, C. The expected lists in the tests rely on it.
            KelmoObjectBase* object = work.front();
            work.erase(work.begin());
            if (auto* group = DynamicCast<KelmoObjectGroup>(object)) {
                for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
                    work.push_back(group->GetObjectAtIndex(i));
            }
            auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
            RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
            // Each step from shape to section passes null on, so a graphic that is no shape, has
            // no text or holds another kind of document ends with a null section, and the loop
            // below does not run.
            auto* embedded = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
            DocumentContent* content = embedded ? embedded->GetDocumentContent() : nullptr;
            // Only the first section of the box's document is read; the text in it is what the
            // tests compare.
            auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
            for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
                auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
                if (!paragraph)
                    continue;
                std::u16string line(paragraph->GetText()->View());
                // Character 13 is the paragraph mark. Taking it off first makes a paragraph that
                // holds only its mark empty, so the next test drops it.
                while (!line.empty() && line.back() == 13)
                    line.pop_back();
                if (line.empty())
                    continue;
                out.push_back(line);
                // One entry is pushed for each line pushed above, an empty one when no run names a
                // font, so fonts[i] always belongs to out[i].
                if (fonts) {
                    std::string font;
                    // Stops at the first run that yields a font name; objects that are no text
                    // runs, and runs without a style or a name, are passed over.
                    for (uint32_t j = 0; j < paragraph->GetObjectCount() && font.empty(); ++j) {
                        auto* run = DynamicCast<TextRun>(paragraph->GetObject(j));
                        CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
                        String* name = style ? style->GetFontName() : nullptr;
                        if (name)
                            font = name->UTF8();
                    }
                    fonts->push_back(font);
                }
            }
        }
    }
    return out;
}

// Takes the records over: the caller's reference is given up with the call. Whatever a test wants
// to compare from the records has to be gathered before it.
RefPtr<Document1> ModelOf(Ref<DOCDocument> records)
{
    return DOCReaderWriter::DocumentFromDOCDocument(std::move(records));
}

} // namespace

TEST(DOCModelDrawings, TextBoxesShowTheirOwnStorysText)
{
    // Header drawings read the header text-box story, whose boxes count
    // from its own start, not the main one's.
    struct Case {
        // The same file may stand in two rows, once for its body and once for its headers, so text
        // that strays from one story into the other fails one of them. An empty list asks that no
        // box shows text.
        const char* file;
        bool body;
        std::vector<std::u16string> paragraphs;
    } cases[] = {
        { "test-fields.doc", true, { u"Field in text box: 2" } },
        { "test-fields.doc", false, { u"Textbox in header with field: 3:18 PM" } },
        { "Bug41898.doc", true, { u"すれはテキスト行です。", u"This is a line of text." } },
        { "64132.doc", false, { u"Página1" } },
        // Its WordArt: the text effect's string.
        { "testPictures.doc", true, { u"Caption" } },
        { "header_image.doc", false, {} },
    };
    // Counts the files found, so the test is skipped only when none of them is there; a partial
    // corpus still checks what it has.
    uint32_t files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.body ? " body" : " headers"));
        RefPtr<Data> bytes = ModelDrawingsCorpusFile(c.file);
        if (!bytes)
            continue;
        ++files;
        RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
        ASSERT_TRUE(records);
        RefPtr<Document1> model = ModelOf(records.releaseNonNull());
        ASSERT_TRUE(model);
        EXPECT_EQ(TextBoxParagraphs(*model, c.body), c.paragraphs);
    }
    if (!files)
        GTEST_SKIP() << "corpus is missing";
}

// Text in a box that no style or run gives a font takes the file's
// default, as the main story's does.
TEST(DOCModelDrawings, TextBoxTextTakesTheFilesDefaultFont)
{
    RefPtr<Data> bytes = ModelDrawingsCorpusFile("Bug41898.doc");
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
    ASSERT_TRUE(records);
    RefPtr<Document1> model = ModelOf(records.releaseNonNull());
    ASSERT_TRUE(model);
    std::vector<std::string> fonts;
    const std::vector<std::u16string> paragraphs = TextBoxParagraphs(*model, true, &fonts);
    // Has to be an assertion that stops the test, because both lists are indexed at 1 below.
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[1], u"This is a line of text.");
    EXPECT_EQ(fonts[1], "Times New Roman");
}

// A text-effect shape of type spt with the given properties: a complex
// one's bytes are its data.
struct TextEffectProperty {
    // The last two arguments default to a plain property: no bytes, and a length that is true to
    // the data.
    TextEffectProperty(uint16_t id_, uint32_t value_, std::vector<uint8_t> bytes_ = {}, bool shortData_ = false)
        : id(id_),
          value(value_),
          bytes(std::move(bytes_)),
          shortData(shortData_)
    {
    }
    uint16_t id;
    // Used only when there are no bytes. A property with bytes has its length stored in this place
    // instead, which is why the string cases pass 0.
    uint32_t value;
    std::vector<uint8_t> bytes;
    // The value names more bytes than there are.
    bool shortData;
};

// Writes the text as UTF-16 with the low byte first: "A" becomes 41 00, and the closing unit adds
// 00 00. An empty text with its closing unit therefore still gives two bytes, so it is stored as a
// complex property and not as a plain value.
std::vector<uint8_t> TextEffectUnits(std::u16string_view text, bool closing = true)
{
    std::vector<uint8_t> out;
    for (char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    if (closing)
        out.insert(out.end(), { 0, 0 });
    return out;
}

// Builds a shape record in memory with a type and a property table only, no anchor and no text
// record, so what the text-effect code finds comes from these two. Properties keep the order they
// are given in.
Ref<OfficeArtSpContainer> TextEffectContainer(uint16_t spt, const std::vector<TextEffectProperty>& properties)
{
    Ref<OfficeArtSpContainer> shape = OfficeArtSpContainer::Create();
    shape->shapeProp = OfficeArtFSP::Create(spt);
    bool made = false;
    OfficeArtFOPT* table = shape->GetOrCreateShapePrimaryOptions(&made);
    for (const TextEffectProperty& property : properties) {
        OfficeArtFOPTE entry;
        // The last flag marks the entry as complex, which holds exactly when it has bytes; the
        // value below then means a length.
        entry.opid = { property.id, false, !property.bytes.empty() };
        // For a complex entry this is the length of its data. shortData adds 2 to it: "Cut" with
        // its closing unit is 8 bytes, and the entry claims 10, so a reader that trusts the length
        // would run past the data.
        entry.op = property.bytes.empty() ? property.value
                                          : static_cast<uint32_t>(property.bytes.size()) + (property.shortData ? 2 : 0);
        if (!property.bytes.empty())
            entry.m_pData_ = Data::Create(std::span<const uint8_t>(property.bytes));
        table->fopt.push_back(entry);
    }
    return shape;
}

TEST(DOCModelDrawings, TextEffectsGiveTheirStringAsText)
{
    // Keys of the properties used below. The boolean property packs several switches into one
    // value, each with its use bit 16 places higher: bold is bit 5 and its use bit is 21.
    constexpr uint16_t kString = 0x00C0, kSize = 0x00C3, kFont = 0x00C5, kBooleans = 0x00FF;
    // Value bits in the low word, their use bits above.
    constexpr uint32_t kOn = 1u << 14 | 1u << 30, kBold = 1u << 5 | 1u << 21, kItalic = 1u << 4 | 1u << 20;
    struct Case {
        const char* name;
        uint16_t spt;
        std::vector<TextEffectProperty> properties;
        // Matters for types other than 136 and 150 alone: the check below takes those two as text
        // effects whatever their properties say. A row of type 136 may thus have false here and
        // still be one, only without text.
        bool effect;
        // Also tells what SetupTextEffect has to return: an empty list means false, and no
        // embedded text to walk.
        std::vector<std::u16string> paragraphs;
        // Null asks that the run itself carries no font name, which the check compares as an empty
        // string.
        const char16_t* font;
        // The record keeps sizes as 16.16 fixed point, so 36 << 16 is 36. 0x7FFFFFFF lies just
        // under 32768 and 0xFFFF0000 reads as -1 when signed; both are refused. 0 here means that
        // no size may be set on the run.
        double size;
        bool bold;
        bool italic;
    } cases[] = {
        { "plain text type, font, size and styles", 136,
            { { kString, 0, TextEffectUnits(u"Kelmo") }, { kFont, 0, TextEffectUnits(u"Impact") },
                { kSize, 36u << 16, {} }, { kBooleans, kBold | kItalic, {} } },
            true, { u"Kelmo" }, u"Impact", 36, true, true },
        { "a rectangle with the effect on, two lines", 1,
            { { kString, 0, TextEffectUnits(u"Two\r\nlines") }, { kBooleans, kOn, {} } }, true, { u"Two", u"lines" },
            nullptr, 0, false, false },
        { "a value without its use bit is off", 136,
            { { kString, 0, TextEffectUnits(u"A") }, { kBooleans, 1u << 5, {} } }, true, { u"A" }, nullptr, 0, false,
            false },
        { "a rectangle with a string but the effect off", 1, { { kString, 0, TextEffectUnits(u"No") } }, false, {},
            nullptr, 0, false, false },
        { "an empty string", 136, { { kString, 0, TextEffectUnits(u"") } }, false, {}, nullptr, 0, false, false },
        { "no closing unit, an odd last byte", 150,
            { { kString, 0,
                [] {
                    // Gives the bytes 41 00 42 00 43: two whole units and half of a third. The
                    // text has to end with the data, at "AB", without needing a zero unit and
                    // without making a letter of the odd byte.
                    auto b = TextEffectUnits(u"AB", false);
                    b.push_back(0x43);
                    return b;
                }() } },
            true, { u"AB" }, nullptr, 0, false, false },
        { "a string past its data", 136, { { kString, 0, TextEffectUnits(u"Cut"), true } }, false, {}, nullptr, 0,
            false, false },
        { "sizes past a font's bounds are not taken", 136,
            { { kString, 0, TextEffectUnits(u"Big") }, { kSize, 0x7FFFFFFF, {} } }, true, { u"Big" }, nullptr, 0, false,
            false },
        { "a negative size", 136, { { kString, 0, TextEffectUnits(u"Neg") }, { kSize, 0xFFFF0000, {} } }, true,
            { u"Neg" }, nullptr, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<OfficeArtSpContainer> container = TextEffectContainer(c.spt, c.properties);
        // The rectangle is made through a group and reached by a plain pointer, so the group has
        // to stay in scope until the last check on the shape.
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
        Ref<String> preset = String::CreateFromLatin1("rect");
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(holder->NewRectangle(preset.get(), 0, 0, 1, 1));
        ASSERT_TRUE(shape);
        EXPECT_EQ(DOCModelDrawings::IsTextEffect(*container), c.spt == 136 || c.spt == 150 || c.effect);
        // The return value has to agree with the text: true just when the string gave paragraphs.
        // The empty string and the string longer than its data both give false although their type
        // is a text effect.
        EXPECT_EQ(DOCModelDrawings::SetupTextEffect(*container, *shape), !c.paragraphs.empty());
        RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
        auto* embedded = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        DocumentContent* content = embedded ? embedded->GetDocumentContent() : nullptr;
        auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
        std::vector<std::u16string> paragraphs;
        for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
            auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
            if (!paragraph)
                continue;
            // Unlike TextBoxParagraphs this keeps the text as it is, so a stray paragraph mark or
            // an extra empty paragraph shows up as a difference.
            paragraphs.emplace_back(paragraph->GetText()->View());
            auto* run = paragraph->GetObjectCount() ? DynamicCast<TextRun>(paragraph->GetObject(0)) : nullptr;
            CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
            // The style is read right below, so a paragraph without a first run or without a style
            // ends the test here.
            ASSERT_TRUE(style);
            EXPECT_EQ(style->GetBold_(), c.bold);
            EXPECT_EQ(style->GetItalic_(), c.italic);
            String* font = style->GetFontName_();
            EXPECT_EQ(font ? std::u16string(font->View()) : std::u16string(), c.font ? c.font : u"");
            // GetFontSize tells by its result whether the run has a size; the number is compared
            // only where one is expected, since otherwise it is just the 0 set here.
            double size = 0;
            EXPECT_EQ(style->GetFontSize(&size, false), c.size > 0);
            if (c.size > 0) {
                EXPECT_DOUBLE_EQ(size, c.size);
            }
        }
        EXPECT_EQ(paragraphs, c.paragraphs);
        if (!c.paragraphs.empty()) {
            EXPECT_EQ(text->GetTextAlignment(), 4);
        }
    }
}

// A text effect's letters fill its box in their proportions, stretch
// boolean or not; a shape that is no text effect keeps its text laid out.
TEST(DOCModelDrawings, TextEffectsFillTheirBoxInProportion)
{
    constexpr uint16_t kString = 0x00C0, kBooleans = 0x00FF;
    // The value 0xFFFF4400 in the table is the same pair of switches in another form: its low word
    // 0x4400 is bits 14 and 10, and its high word sets all the use bits.
    constexpr uint32_t kOn = 1u << 14 | 1u << 30, kStretch = 1u << 10 | 1u << 26;
    struct Case {
        const char* name;
        uint16_t spt;
        std::vector<TextEffectProperty> properties;
        // 2 for each row that ends up with text-effect letters, 0 for the two that do not: one has
        // no string, the other is a type 1 shape whose effect was never switched on. The stretch
        // switch changes neither.
        int fit;
    } cases[] = {
        { "stretched", 136, { { kString, 0, TextEffectUnits(u"DRAFT") }, { kBooleans, kOn | kStretch, {} } }, 2 },
        { "as a file stores it", 136, { { kString, 0, TextEffectUnits(u"DRAFT") }, { kBooleans, 0xFFFF4400, {} } }, 2 },
        { "not stretched", 136, { { kString, 0, TextEffectUnits(u"DRAFT") }, { kBooleans, kOn, {} } }, 2 },
        { "stretch without its use bit", 150,
            { { kString, 0, TextEffectUnits(u"DRAFT") }, { kBooleans, 1u << 10, {} } }, 2 },
        { "no string", 136, { { kBooleans, kOn | kStretch, {} } }, 0 },
        { "no text effect", 1, { { kString, 0, TextEffectUnits(u"DRAFT") }, { kBooleans, kStretch, {} } }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<OfficeArtSpContainer> container = TextEffectContainer(c.spt, c.properties);
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
        Ref<String> preset = String::CreateFromLatin1("rect");
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(holder->NewRectangle(preset.get(), 0, 0, 1, 1));
        ASSERT_TRUE(shape);
        // The result is left unread on purpose of the rows: the ones that give no text run through
        // here too, and must leave the shape's letter fit at 0.
        DOCModelDrawings::SetupTextEffect(*container, *shape);
        EXPECT_EQ(shape->GetLetterFit(), c.fit);
        // A copy keeps how its letters fill the box.
        RefPtr<KelmoObjectBase> copy = shape->Clone(nullptr);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetLetterFit(), c.fit);
    }
}

TEST(DOCModelDrawings, TextBoxNumbersOutsideTheirStoryGiveNoText)
{
    RefPtr<Data> bytes = ModelDrawingsCorpusFile("test-fields.doc");
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    // lTxid's high word counts the boxes from 1: 0 names none, a number
    // past the table none either; a box whose range runs backwards is
    // skipped too. The header box keeps its text throughout.
    enum Fault { kNumberZero, kNumberPastTable, kRangeBackwards };
    // The file is read anew for each fault, as the patches change the records in place and the
    // conversion then takes them over.
    for (Fault fault : { kNumberZero, kNumberPastTable, kRangeBackwards }) {
        SCOPED_TRACE(static_cast<int>(fault));
        RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
        ASSERT_TRUE(records && records->m_pOAContent);
        OfficeArtWordDrawing* drawing = records->m_pOAContent->GetDrawing(0);
        ASSERT_TRUE(drawing && drawing->container->groupShape);
        uint32_t patched = 0;
        // Finds the one shape of the body's drawing that names a text box, property 0x0080. The
        // walk hands out const shapes, but the option table is reached through a pointer that
        // allows changing its entries.
        DOCOfficeArtDgContainer::ForEachShape(*drawing->container->groupShape, [&](const OfficeArtSpContainer& shape) {
            OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
            OfficeArtFOPTE* id = options ? options->GetProperty(0x0080) : nullptr;
            if (!id)
                return;
            // Keeping the low word alone turns a value such as 0x00010000, box 1, into box 0. The
            // other fault writes 0x7FFF0000, box 32767, far beyond the file's few boxes.
            if (fault == kNumberZero)
                id->op &= 0xFFFF;
            else if (fault == kNumberPastTable)
                id->op = 0x7FFF0000;
            // Counted for the backwards range too, where the entry stays as it is: the check after
            // the walk then proves in each round that the body has exactly one text box to lose.
            ++patched;
        });
        ASSERT_EQ(patched, 1u);
        if (fault == kRangeBackwards) {
            // The table starts with the boxes' character positions, 4 bytes each. Swapping the
            // first two makes the first box end before it starts: with positions 0 and 22, say, it
            // would run from 22 to 0. That needs at least 8 bytes.
            GenericUnknown* table = records->m_pRawBlocks[FIB::kPlcftxbxTxt].get();
            ASSERT_TRUE(table && table->m_pData.size() >= 8);
            std::swap_ranges(table->m_pData.begin(), table->m_pData.begin() + 4, table->m_pData.begin() + 4);
        }
        RefPtr<Document1> model = ModelOf(records.releaseNonNull());
        ASSERT_TRUE(model);
        // The damaged box must fall silent without taking the header's box along, which reads its
        // own story and its own table.
        EXPECT_TRUE(TextBoxParagraphs(*model, true).empty());
        EXPECT_EQ(
            TextBoxParagraphs(*model, false), std::vector<std::u16string> { u"Textbox in header with field: 3:18 PM" });
    }
}

TEST(DOCModelDrawings, ATextBoxWithoutShapePropertiesPointsAtNoFreedWalk)
{
    RefPtr<Data> bytes = ModelDrawingsCorpusFile("test-fields.doc");
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    // The body's text box loses its shape record: without an id it is left
    // out of the items but its text is still read, after the group the walk
    // made is gone. The header box keeps its text.
    RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
    ASSERT_TRUE(records && records->m_pOAContent);
    OfficeArtWordDrawing* drawing = records->m_pOAContent->GetDrawing(0);
    ASSERT_TRUE(drawing && drawing->container->groupShape);
    bool patched = false;
    DOCOfficeArtDgContainer::ForEachShape(*drawing->container->groupShape, [&](const OfficeArtSpContainer& shape) {
        const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
        // Only the first text box is stripped. The walk gives const shapes and shapeProp is a
        // member of the shape itself, so the const has to be cast away here.
        if (!patched && options && options->GetProperty(0x0080)) {
            const_cast<OfficeArtSpContainer&>(shape).shapeProp = nullptr;
            patched = true;
        }
    });
    ASSERT_TRUE(patched);
    // The main demand is that this conversion gets through at all; the header's text is then
    // checked to show that the rest of the file was still read.
    RefPtr<Document1> model = ModelOf(records.releaseNonNull());
    ASSERT_TRUE(model);
    EXPECT_EQ(
        TextBoxParagraphs(*model, false), std::vector<std::u16string> { u"Textbox in header with field: 3:18 PM" });
}

TEST(DOCModelDrawings, ItemsHoldTheRecordsPicturesAtTheirSizes)
{
    // These totals back the checks at the end: equal lists prove little if both are empty in every
    // file. The underscore is there because inline is a keyword.
    uint32_t files = 0, inline_ = 0, floating = 0;
    for (const char* name : kModelDrawingFiles) {
        SCOPED_TRACE(name);
        RefPtr<Data> bytes = ModelDrawingsCorpusFile(name);
        if (!bytes)
            continue;
        ++files;
        RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
        ASSERT_TRUE(records);
        // All that is expected is worked out from the records first, since the conversion below
        // takes them over.
        std::multiset<std::vector<uint8_t>> expected;
        for (const DOCPictureBytes& picture : DOCPictures::Collect(*records))
            expected.insert(picture.bytes ? picture.bytes->Vector() : std::vector<uint8_t>());
        // Each picture character of the main story: the size its record's
        // goal and scale give, in text order.
        // A picture without a picture right after a docked drawing (the
        // stand-in of a SHAPE field's result) is no item.
        std::set<uint32_t> docked;
        // Value 0 marks the anchors of the main document; anchors of the headers are left out here
        // and in the count of floating drawings below.
        for (const DOCAnchor& anchor : DOCPictures::Anchors(*records)) {
            if (anchor.dgglbl == 0 && anchor.spa->fAnchorDock)
                docked.insert(anchor.cp);
        }
        std::vector<std::pair<double, double>> sizes;
        for (const DOCPictureCharacter& character : DOCPictures::PictureCharacters(*records)) {
            const bool standIn = character.record && !character.record->GetOfficeArtFBSE() && character.cp
                && docked.count(character.cp - 1);
            // A text effect is a shape of its own, no picture.
            const bool effect = character.record && character.record->picture->shape
                && DOCModelDrawings::IsTextEffect(*character.record->picture->shape);
            // Positions from the main document's size on belong to other stories, such as the
            // headers, and the sizes shown below are taken from the body only. A character without
            // a record has no size to compare.
            if (character.cp < records->GetMainDocumentSize() && character.record && !standIn && !effect)
                sizes.emplace_back(DOCModelDrawings::ScaledInches(character.record->dxaGoal, character.record->mx),
                    DOCModelDrawings::ScaledInches(character.record->dyaGoal, character.record->my));
        }
        uint32_t anchors = 0;
        // Each comparison adds 0 or 1. Docked drawings are left out because they become inline
        // items, while this number is compared with the floating ones.
        for (const DOCAnchor& anchor : DOCPictures::Anchors(*records))
            anchors += anchor.dgglbl == 0 && !anchor.spa->fAnchorDock;

        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(records.releaseNonNull());
        ASSERT_TRUE(model);
        const std::vector<ModelDrawing> drawings = ModelDrawingsOf(*model);
        EXPECT_EQ(PicturesOf(drawings), expected);
        std::vector<std::pair<double, double>> shown;
        uint32_t floatingInBody = 0;
        for (const ModelDrawing& drawing : drawings) {
            if (!drawing.body)
                continue;
            if (drawing.node->IsKind(NodeKind::ObjectAnchor)) {
                ++floatingInBody;
                continue;
            }
            auto& item = static_cast<InlineItem&>(*drawing.node);
            // Inline items that are no images, such as a docked group or a text effect, are passed
            // over, as they were left out of the sizes above.
            if (DynamicCast<KelmoImage>(item.GetGraphic()))
                shown.emplace_back(item.GetWidth(), item.GetHeight());
        }
        // Compares order as well as values, and the doubles exactly: the model has to arrive at
        // the very numbers ScaledInches gives.
        EXPECT_EQ(shown, sizes);
        EXPECT_EQ(floatingInBody, anchors);
        inline_ += static_cast<uint32_t>(sizes.size());
        floating += anchors;
    }
    if (!files)
        GTEST_SKIP() << "corpus is missing";
    EXPECT_GT(inline_, 0u);
    EXPECT_GT(floating, 0u);
}

// Rewrites the first field's first word, whose letters are ASCII.
void RenameFirstField(DOCDocument& records, const char* word)
{
    uint32_t cp = 0;
    // Character 19 opens a field.
    while (cp < records.GetMainDocumentSize() && records.GetCharacter(cp) != 19)
        ++cp;
    // The increment comes first, so the opening character itself is stepped over, then any spaces;
    // cp ends on the word's first letter.
    while (records.GetCharacter(++cp) == u' ') { }
    for (const char* c = word; *c; ++c, ++cp) {
        ASSERT_NE(records.GetCharacter(cp), u' ');
        // Writes the low byte only. With two bytes per character the high one is already 0 for an
        // ASCII letter and can stay.
        records.m_szTextBuffer[cp * records.BytesPerCharacter()] = static_cast<uint8_t>(*c);
    }
}

TEST(DOCModelDrawings, AShapeFieldsStandInPictureIsNoItemOfItsOwn)
{
    // Each file has one SHAPE field whose result holds a docked drawing and
    // then an empty picture standing in for it: the drawing is the item, the
    // stand-in none; every other picture character stays one, and so does
    // the stand-in of a field of another kind.
    struct Case {
        const char* file;
        const char* word;
        bool standInShown;
    } cases[] = {
        { "Bug41898.doc", nullptr, false },
        { "Bug41898.doc", "shape", false },
        { "Bug41898.doc", "SHAPX", true },
        { "testPictures.doc", nullptr, false },
        { "testPictures.doc", "EMBED", true },
    };
    uint32_t files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.word ? c.word : "as it is"));
        RefPtr<Data> bytes = ModelDrawingsCorpusFile(c.file);
        if (!bytes)
            continue;
        ++files;
        RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
        ASSERT_TRUE(records);
        if (c.word)
            RenameFirstField(*records, c.word);
        uint32_t characters = 0, docked = 0;
        for (const DOCPictureCharacter& character : DOCPictures::PictureCharacters(*records))
            characters += character.cp < records->GetMainDocumentSize();
        for (const DOCAnchor& anchor : DOCPictures::Anchors(*records))
            docked += anchor.dgglbl == 0 && anchor.spa->fAnchorDock;
        ASSERT_EQ(docked, 1u);
        RefPtr<Document1> model = ModelOf(records.releaseNonNull());
        ASSERT_TRUE(model);
        uint32_t inlineItems = 0, groups = 0, empty = 0;
        for (const ModelDrawing& drawing : ModelDrawingsOf(*model)) {
            if (!drawing.body || !drawing.node->IsKind(NodeKind::InlineItem))
                continue;
            ++inlineItems;
            KelmoObjectBase* graphic = GraphicOf(*drawing.node);
            // The docked drawing arrives as a group, so this has to count exactly that one item.
            groups += DynamicCast<KelmoObjectGroup>(graphic) != nullptr;
            auto* image = DynamicCast<KelmoImage>(graphic);
            ImageAttributes1* attributes = image ? image->GetImageAttributes() : nullptr;
            empty += image && !(attributes && attributes->GetData());
        }
        // testPictures' WordArt, a picture character no field holds, is
        // its text-effect shape, no empty picture.
        EXPECT_EQ(inlineItems, characters + docked - (c.standInShown ? 0 : 1));
        EXPECT_EQ(groups, 1u);
        EXPECT_EQ(empty, c.standInShown ? 1u : 0u);
    }
    if (!files)
        GTEST_SKIP() << "corpus is missing";
}

TEST(DOCModelDrawings, PicturesStayInTheStreamTheyWereReadFromThroughSaves)
{
    RefPtr<Data> bytes = ModelDrawingsCorpusFile("FloatingPictures.doc");
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    RefPtr<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
    ASSERT_TRUE(document && document->m_pOAContent);
    // Every delayed picture lies inside the WordDocument stream's bytes as
    // the compound file holds them: no copy.
    ASSERT_TRUE(document->m_pCompoundFile_);
    uint32_t length = 0;
    Ref<String> name = String::Create(u"\\WordDocument");
    const uint8_t* begin = document->m_pCompoundFile_->GetStreamData(name.get(), &length);
    ASSERT_TRUE(begin);
    // One past the stream's last byte, so a picture may end exactly here.
    const uint8_t* end = begin + length;
    uint32_t shared = 0;
    for (const RefPtr<ImageData>& image : document->m_pOAContent->m_imageData) {
        // An entry may be null; it is passed over, and the count below makes sure that some entry
        // was really checked.
        if (!image)
            continue;
        EXPECT_TRUE(image->IsShared());
        EXPECT_TRUE(image->Bytes().data() >= begin && image->Bytes().data() + image->Bytes().size() <= end);
        ++shared;
    }
    EXPECT_GT(shared, 0u);
    // Copied out before the saves, so the comparison at the end does not depend on memory the
    // saves may replace.
    std::multiset<std::vector<uint8_t>> before;
    for (const DOCPictureBytes& picture : DOCPictures::Collect(*document))
        before.insert(picture.bytes->Vector());
    // The file's bytes go; two saves in a row (each replacing the kept
    // compound file's streams) still write the same pictures.
    bytes = nullptr;
    std::string reason;
    RefPtr<Data> first = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, &reason);
    ASSERT_TRUE(first) << reason;
    RefPtr<Data> second = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, &reason);
    ASSERT_TRUE(second) << reason;
    // Equal bytes show that the first save changed nothing in the document that the second one
    // writes.
    EXPECT_TRUE(first->Equals(*second));
    // The second result is the one read back, since its pictures had to survive the streams being
    // replaced by the first save.
    RefPtr<DOCDocument> again = DocHelper::ReadDOCDocumentFromDOCData(*second, nullptr, nullptr, nullptr);
    ASSERT_TRUE(again);
    std::multiset<std::vector<uint8_t>> after;
    for (const DOCPictureBytes& picture : DOCPictures::Collect(*again))
        after.insert(picture.bytes->Vector());
    EXPECT_EQ(after, before);
}

TEST(DOCModelDrawings, WrapKindsRoundTripThroughTheAnchorCodes)
{
    // Model kinds 0 none, 1 around, 2 top and bottom; anchor codes 1 top
    // and bottom, 2 square, 3 none, 4 tight, 5 through.
    struct Case {
        int32_t kind;
        int32_t wr;
    } written[] = { { 0, 3 }, { 1, 2 }, { 2, 1 } };
    // Checked in both directions, so each model kind comes back as itself.
    for (const Case& c : written) {
        EXPECT_EQ(DocHelper1::WrapTypeToWR(c.kind), c.wr) << c.kind;
        EXPECT_EQ(DocHelper1::WRToWrapType(c.wr), c.kind) << c.wr;
    }
    // These codes all become kind 1, which is written as 2: a tight wrap, code 4, therefore comes
    // back from a round trip as square.
    for (int32_t wr : { 0, 4, 5 })
        EXPECT_EQ(DocHelper1::WRToWrapType(wr), 1) << wr;
}

TEST(DOCModelDrawings, ScaledSizesAreCutTo16Bits)
{
    // The size is goal times scale over 1000 in twips, 1440 to the inch: 1440 at 500 is 720, half
    // an inch. In the row of 30000 at 2000, the 60000 wraps to -5536 in 16 signed bits, so the
    // result is negative, about -3.84 inches.
    struct Case {
        int16_t goal;
        uint16_t scale;
        double inches;
    } cases[] = {
        { 1440, 1000, 1.0 },
        { 720, 1000, 0.5 },
        { 1440, 500, 0.5 },
        // 30000 twips at 200 % pass 32767: cut to 16 bits as the records
        // keep them.
        { 30000, 2000, static_cast<int16_t>(60000) / 1440.0 },
        { -1440, 1000, -1.0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DOCModelDrawings::ScaledInches(c.goal, c.scale), c.inches) << c.goal << " " << c.scale;
}

TEST(DOCModelDrawings, GroupMembersStandWhereTheirChildAnchorsPutThem)
{
    // Each file has a floating group whose members carry child anchors in
    // the group's own space (an organisation chart of text boxes and lines,
    // a picture beside a caption): the group spans its anchor's box and its
    // members stand apart at their anchors, not piled at the group's corner.
    uint32_t files = 0;
    for (const char* name : { "saved-by-table.doc", "Bug41898.doc", "testPictures.doc" }) {
        SCOPED_TRACE(name);
        RefPtr<Data> bytes = ModelDrawingsCorpusFile(name);
        if (!bytes)
            continue;
        ++files;
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCData(bytes.get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        uint32_t groups = 0;
        for (const ModelDrawing& drawing : ModelDrawingsOf(*model)) {
            auto* group = DynamicCast<KelmoObjectGroup>(GraphicOf(*drawing.node));
            // Drawings that are no groups, and groups of fewer than two members, are passed over:
            // a single member cannot show whether members are spread out.
            if (!group || group->GetSubObjectCount() < 2)
                continue;
            ++groups;
            EXPECT_GT(group->GetEndX_() - group->GetPositionX_(), 0);
            EXPECT_GT(group->GetEndY_() - group->GetPositionY_(), 0);
            // The group's child space, in which its members' positions are given; its own position
            // above is in the space outside. Both must have a real extent, or mapping one onto the
            // other would have nothing to scale by.
            const double chLeft = group->GetChPos_()->GetX(), chTop = group->GetChPos_()->GetY();
            const double chRight = group->GetChEnd_()->GetX(), chBottom = group->GetChEnd_()->GetY();
            EXPECT_GT(chRight, chLeft);
            EXPECT_GT(chBottom, chTop);
            // Collects the distinct top left corners. Members piled on one spot would leave a
            // single entry, however many there are.
            std::set<std::pair<double, double>> corners;
            for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
                auto* member = DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(i));
                ASSERT_TRUE(member);
                KelmoGraphicObjectBase* graphic = member;
                // The member still holds the record it was made from, so its position can be
                // compared with that record's own child anchor instead of with numbers written
                // down here.
                auto* shape = dynamic_cast<OfficeArtSpContainer*>(graphic->m_pGroupOrShapeContainer.get());
                ASSERT_TRUE(shape && shape->childAnchor);
                const OfficeArtChildAnchor& anchor = *shape->childAnchor;
                // Child anchors are divided by 576 on the way into the model: an xLeft_ of 1152
                // stands at 2.0.
                EXPECT_DOUBLE_EQ(member->GetPositionX_(), anchor.xLeft_ / 576.0);
                EXPECT_DOUBLE_EQ(member->GetPositionY_(), anchor.yTop_ / 576.0);
                EXPECT_DOUBLE_EQ(member->GetEndX_(), anchor.xRight_ / 576.0);
                EXPECT_DOUBLE_EQ(member->GetEndY_(), anchor.yBottom_ / 576.0);
                // Inside the group's space, which the file gives as their union.
                EXPECT_GE(member->GetPositionX_(), chLeft - 1e-9);
                // The small tolerance allows for rounding where a member touches the group's edge,
                // as the outermost ones do.
                EXPECT_LE(member->GetEndX_(), chRight + 1e-9);
                EXPECT_GE(member->GetPositionY_(), chTop - 1e-9);
                EXPECT_LE(member->GetEndY_(), chBottom + 1e-9);
                corners.emplace(member->GetPositionX_(), member->GetPositionY_());
            }
            EXPECT_GT(corners.size(), 1u);
        }
        // Asked of each file found, so a file whose group is lost in the conversion fails rather
        // than passing with nothing checked.
        EXPECT_GT(groups, 0u);
    }
    if (!files)
        GTEST_SKIP() << "corpus is missing";
}
