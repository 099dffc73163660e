// Picture bullets: read as the picture with the relationship id it was read
// under, and written back under a relationship of the part being written
// (the kept one where it leads to the same picture there, else a new one).

#include "PPTXTestSupport.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXMLReaderWriter/LowLevelPPTXListBulletImage.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationMirror.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kelmo::pptxtest {
namespace {

// Two pictures that differ: the slide's own and the layout's.
const std::string kOwnPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "own bullet picture";
// Both pictures share the eight-byte PNG signature, and what follows is plain text rather than
// image data. The tests therefore compare raw bytes and don't decode anything. The two also differ
// in length, so a mix-up shows at once in a failure message.
const std::string kLayoutPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "layout bullet picture, longer";

// Holds one open deck: the package that gets saved, the presentation built from it, and the shape
// under test. The shape and text pointers are borrowed from the presentation and own nothing, so
// keep the deck alive while using them or any paragraph taken from them. They stay null until a
// text shape has been found.
struct BulletDeck {
    Ref<PPTXDocument> package;
    RefPtr<PresentationDocument> presentation;
    KelmoGraphicObjectBase* shape = nullptr;
    EmbeddedDocument* text = nullptr;

    // Dereferences the shape without a check, so a test must first assert that text is set; text
    // is accepted only for a shape that has an XML element. This is the element that Mirror
    // rewrites, so serializing it afterwards shows what was written.
    XMLTag& Element() const { return *static_cast<XMLTag*>(shape->m_pXMLGroupOrShapeTag.get()); }
    // Writes the text model back into the shape's XML. The part passed in is the one whose
    // relationships the written ids have to belong to, so it must be the slide the shape came
    // from.
    void Mirror(PPTXSlideBase& part) const { presentation->m_pPPTXMirror->SetShapeText(&Element(), &part, text); }
};

// The first shape of the slide at index with its text.
void TakeShape(BulletDeck& deck, size_t index)
{
    // The assertions here leave this helper, not the calling test. A caller has to check deck.text
    // afterwards, since after a failure both pointers are still null.
    const auto& slides = deck.presentation->GetSlides();
    ASSERT_LT(index, slides.size());
    KelmoObjectGroup* objects = slides[index]->GetObjects();
    for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        // A shape without its XML element is passed over, because Element would have nothing to
        // return. Setting shape and text together lets callers test just one of them.
        if (document && shape->m_pXMLGroupOrShapeTag) {
            deck.shape = shape;
            deck.text = document;
            return;
        }
    }
    // Reached when the slide has no objects as well as when none of them holds text.
    FAIL() << "no text shape on slide " << index;
}

// Looks at the first object of the document content and takes it to be the section. If it isn't
// one, the result is empty instead of an error, so tests assert the count before indexing.
std::vector<Paragraph1*> Paragraphs(const BulletDeck& deck)
{
    std::vector<Paragraph1*> out;
    auto* section = DynamicCast<Section1>(deck.text->GetDocumentContent()->GetObject(0));
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i)))
            out.push_back(paragraph);
    }
    return out;
}

// Follows paragraph style, list level and low-level bullet, and gives null where a step is absent
// or the bullet is not a picture. An inherited bullet is found the same way as the paragraph's
// own, which is what lets the tests compare the two.
LowLevelPPTXListBulletImage* BulletOf(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    ListLevelStyleBase* level = style ? style->GetListLevelStyle() : nullptr;
    return level ? DynamicCast<LowLevelPPTXListBulletImage>(level->GetLowLevelListBulletImage()) : nullptr;
}

// Accepts null so that it can wrap BulletOf directly. A missing bullet, image or data gives
// "(none)", which equals neither test picture, so the comparison fails with a readable text
// instead of a crash.
std::string BytesOf(LowLevelPPTXListBulletImage* bullet)
{
    RefPtr<ImageAttributes1> image = bullet ? bullet->GetImage() : nullptr;
    Data* data = image ? image->GetData() : nullptr;
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string("(none)");
}

// The bytes belong to the stream, so they are copied into the string before it goes away. A failed
// write is recorded without stopping the test.
std::string Serialized(XMLTag& tag)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tag.WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// The "r:embed" of each "a:buBlip" in the XML, in order.
std::vector<std::string> BulletEmbeds(const std::string& xml)
{
    std::vector<std::string> ids;
    // Matches the serialized text exactly: the blip must follow the bullet element directly and
    // have r:embed as its first attribute. If the writer's layout changes, this finds nothing and
    // the count assertions fail.
    const std::string opening = "<a:buBlip><a:blip r:embed=\"";
    for (size_t at = xml.find(opening); at != std::string::npos; at = xml.find(opening, at + 1)) {
        size_t from = at + opening.size();
        ids.push_back(xml.substr(from, xml.find('"', from) - from));
    }
    return ids;
}

// The value of name in the element (text from '<' to '>').
std::string ValueIn(const std::string& element, const std::string& name)
{
    // The leading space stops a match on the tail of a longer attribute name, and the =" at the
    // end stops one on its beginning: asking for Target does not find TargetMode.
    size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    // The 3 covers the space, the equals sign and the opening quote. For Id in ' Id="rId7"' the
    // value starts 2 + 3 = 5 characters after the space.
    size_t from = at + name.size() + 3;
    return element.substr(from, element.find('"', from) - from);
}

// The archive name a part's relationship id leads to, from the saved
// relationships part (targets relative to the part's folder).
std::string TargetOf(const std::map<std::string, std::string>& entries, const std::string& part, const std::string& id)
{
    // For ppt/slides/slide1.xml the folder is ppt/slides/ with its slash, and the relationships
    // part is ppt/slides/_rels/slide1.xml.rels.
    std::string folder = part.substr(0, part.rfind('/') + 1);
    std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    auto found = entries.find(rels);
    if (found == entries.end())
        return "(no relationships)";
    const std::string& xml = found->second;
    std::string target;
    // The space after the name keeps the enclosing Relationships element from matching.
    for (size_t at = xml.find("<Relationship "); at != std::string::npos; at = xml.find("<Relationship ", at + 1)) {
        std::string element = xml.substr(at, xml.find('>', at) - at);
        if (ValueIn(element, "Id") == id)
            target = ValueIn(element, "Target");
    }
    // Like the text for a missing relationships part, this is no archive name, so a lookup in the
    // saved entries fails and prints the reason.
    if (target.empty())
        return "(no " + id + ")";
    // The base has no trailing slash, so each "../" can cut one folder at the last slash. From
    // ppt/slides, the target ../media/image1.png becomes media/image1.png under ppt, which gives
    // ppt/media/image1.png.
    std::string base = folder.substr(0, folder.size() - 1);
    while (target.rfind("../", 0) == 0) {
        target = target.substr(3);
        base = base.substr(0, base.rfind('/'));
    }
    return base + "/" + target;
}

// A slide whose body placeholder has a paragraph with its own picture
// bullet (rId7) and one inheriting the layout's (the layout's rId7, which
// in the slide names the slide's own picture).
BulletDeck OpenHandMadeDeck()
{
    Entries entries = MakeDeck({ { "256" } });
    const std::string ns = std::string(" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:p=\"")
        + kP + "\" xmlns:r=\"" + kR + "\"";
    // Used by both slide and layout, so the two placeholders have the same idx and the slide's
    // body inherits from the layout's. The shape element is left open here; each part adds its own
    // text body and closes it.
    const std::string body = R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Body"/><p:cNvSpPr/>)"
                             R"(<p:nvPr><p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/>)";
    for (auto& [name, content] : entries) {
        if (name == "ppt/slides/slide1.xml")
            content = std::string(kDecl) + "<p:sld" + ns + "><p:cSld><p:spTree>" + body
                + R"(<p:txBody><a:bodyPr/><a:lstStyle/>)"
                  R"(<a:p><a:pPr><a:buBlip><a:blip r:embed="rId7"/></a:buBlip></a:pPr><a:r><a:t>Own</a:t></a:r></a:p>)"
                  R"(<a:p><a:r><a:t>Inherited</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>)";
        // Inserted rather than replaced, so the relationships MakeDeck wrote for the slide stay,
        // whereas the slide's XML above is replaced whole.
        if (name == "ppt/slides/_rels/slide1.xml.rels")
            content.insert(content.rfind("</Relationships>"),
                "<Relationship Id=\"rId7\" Type=\"" + std::string(kR) + "/image\" Target=\"../media/image1.png\"/>");
        // The master gives the first level a character bullet, so the inherited paragraph shows a
        // picture only if the layout's list style overrides the master's.
        if (name == "ppt/slideMasters/slideMaster1.xml")
            content.insert(content.rfind("</p:sldMaster>"),
                "<p:txStyles "
                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:bodyStyle><a:lvl1pPr><a:buChar "
                "char=\"*\"/></a:lvl1pPr></p:bodyStyle></p:txStyles>");
        if (name == "ppt/slideLayouts/slideLayout1.xml")
            content = std::string(kDecl) + "<p:sldLayout" + ns + " type=\"obj\"><p:cSld><p:spTree>" + body
                + R"(<p:txBody><a:bodyPr/><a:lstStyle><a:lvl1pPr><a:buBlip><a:blip r:embed="rId7"/></a:buBlip>)"
                  R"(</a:lvl1pPr></a:lstStyle><a:p/></p:txBody></p:sp></p:spTree></p:cSld></p:sldLayout>)";
    }
    // The layout's rId7 leads to image2 while the slide's leads to image1. This clash is the point
    // of the deck: an id looked up in the wrong part still finds a picture, but the wrong one. The
    // rId2 relationship ties the layout to its master.
    entries.push_back({ "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
        std::string(kDecl) + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            + "<Relationship Id=\"rId7\" Type=\"" + kR + "/image\" Target=\"../media/image2.png\"/>"
            + "<Relationship Id=\"rId2\" Type=\"" + kR
            + "/slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/></Relationships>" });
    entries.push_back({ "ppt/media/image1.png", kOwnPicture });
    entries.push_back({ "ppt/media/image2.png", kLayoutPicture });
    BulletDeck deck { ReadDeck(MakeZip(entries)), nullptr };
    // The presentation is built from the package, so it can be set only once the deck holds one.
    // If building fails, the deck goes back with text null and the test's own assertion stops it.
    deck.presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*deck.package);
    if (deck.presentation)
        TakeShape(deck, 0);
    return deck;
}

TEST(PPTXBulletPicture, ReadAsPictureWithTheIdOfItsOwnPart)
{
    BulletDeck deck = OpenHandMadeDeck();
    ASSERT_TRUE(deck.text);
    std::vector<Paragraph1*> paragraphs = Paragraphs(deck);
    ASSERT_EQ(paragraphs.size(), 2u);
    LowLevelPPTXListBulletImage* own = BulletOf(*paragraphs[0]);
    ASSERT_TRUE(own);
    EXPECT_EQ(Text(own->GetEmbedId().get()), "rId7");
    EXPECT_EQ(BytesOf(own), kOwnPicture);
    EXPECT_EQ(own->GetImage()->m_type, ImageAttributes1::kImagePNG);
    LowLevelPPTXListBulletImage* inherited = BulletOf(*paragraphs[1]);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(Text(inherited->GetEmbedId().get()), "rId7");
    // The inherited bullet's id means something only in the layout. Looking it up in the slide
    // would give kOwnPicture here.
    EXPECT_EQ(BytesOf(inherited), kLayoutPicture) << "the layout's relationship, not the slide's rId7";
    EXPECT_TRUE(own->Clone()->Match(own));
    // Comparing ids alone would call these equal, and one bullet could then stand in for the
    // other.
    EXPECT_FALSE(own->Match(inherited)) << "one id, two parts, two pictures";
}

TEST(PPTXBulletPicture, WrittenBackUnderThisPartsRelationship)
{
    BulletDeck deck = OpenHandMadeDeck();
    ASSERT_TRUE(deck.text);
    std::vector<Paragraph1*> paragraphs = Paragraphs(deck);
    ASSERT_EQ(paragraphs.size(), 2u);
    // A new paragraph style makes both paragraphs be written from the model.
    for (Paragraph1* paragraph : paragraphs)
        paragraph->GetOrCreateParagraphStyle()->SetAlignment_(1);
    // Slide 0 in the package is the same slide the shape was taken from by index, so its
    // relationships decide which ids can be kept.
    PPTXSlideBase& part = *deck.package->GetPresentation()->GetSlide(0);
    deck.Mirror(part);
    std::vector<std::string> ids = BulletEmbeds(Serialized(deck.Element()));
    // Both paragraphs now name a bullet, including the one that had none in its XML and inherited
    // it.
    ASSERT_EQ(ids.size(), 2u) << Serialized(deck.Element());
    EXPECT_EQ(ids[0], "rId7") << "kept: it leads to the same picture here";
    EXPECT_NE(ids[1], "rId7") << "the slide's rId7 is another picture";

    // Saved after mirroring, so that the package contains the relationship and media made for the
    // second bullet.
    RefPtr<Data> saved = deck.package->SaveToData();
    ASSERT_TRUE(saved);
    std::map<std::string, std::string> entries = EntriesOf(*saved);
    std::string made = TargetOf(entries, "ppt/slides/slide1.xml", ids[1]);
    // Checked before the lookup below, because indexing the map with an unknown name would add an
    // empty entry.
    ASSERT_TRUE(entries.count(made)) << made;
    EXPECT_EQ(entries[made], kLayoutPicture);
    EXPECT_EQ(TargetOf(entries, "ppt/slides/slide1.xml", "rId7"), "ppt/media/image1.png");
    // A part in the package needs a content type, so the saved types must cover the png extension.
    EXPECT_NE(entries["[Content_Types].xml"].find("Extension=\"png\""), std::string::npos);

    // Read again, each paragraph has its picture.
    Ref<PPTXDocument> reread = ReadDeck(*saved);
    BulletDeck again { reread, PPTXReaderWriter::PresentationFromPPTXDocument(*reread) };
    ASSERT_TRUE(again.presentation);
    TakeShape(again, 0);
    ASSERT_TRUE(again.text);
    std::vector<Paragraph1*> read = Paragraphs(again);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(BytesOf(BulletOf(*read[0])), kOwnPicture);
    EXPECT_EQ(BytesOf(BulletOf(*read[1])), kLayoutPicture);

    // Writing again reuses what the part now holds: no further media.
    size_t media = 0;
    // The comparison adds 1 for a name that begins with ppt/media/ and 0 for others.
    for (const auto& [name, bytes] : entries)
        media += name.rfind("ppt/media/", 0) == 0;
    // A value other than the 1 written before, so the paragraphs change again and are written from
    // the model a second time.
    for (Paragraph1* paragraph : read)
        paragraph->GetOrCreateParagraphStyle()->SetAlignment_(2);
    again.Mirror(*reread->GetPresentation()->GetSlide(0));
    RefPtr<Data> second = reread->SaveToData();
    ASSERT_TRUE(second);
    size_t mediaAfter = 0;
    for (const auto& [name, bytes] : EntriesOf(*second))
        mediaAfter += name.rfind("ppt/media/", 0) == 0;
    EXPECT_EQ(mediaAfter, media);
    // Both ids now lead to the right picture from the slide itself, so both are kept, the one made
    // in the first round included.
    EXPECT_EQ(BulletEmbeds(Serialized(again.Element())), ids);
}

// A corpus deck whose layout gives its second level a picture bullet: the
// slide's second-level paragraphs read that picture, and written from the
// model name it by a relationship of the slide. The deck's paragraphs name
// bullets of their own, which win over the layout's picture: slide 3's are
// taken out so its second level inherits the picture.
TEST(PPTXBulletPicture, CorpusLayoutBulletReachesTheSlide)
{
    std::ifstream in(SharedDir() + "/corpus/poi/slideshow/aptia.pptx", std::ios::binary);
    if (!in)
        GTEST_SKIP() << "corpus deck absent";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data
        = Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    std::map<std::string, std::string> original = EntriesOf(*data);
    // Taken from the untouched deck through the layout's own relationship, so the expected bytes
    // don't depend on the code being tested.
    const std::string picture = original.at(TargetOf(original, "ppt/slideLayouts/slideLayout2.xml", "rId3"));
    std::string& slide3 = original.at("ppt/slides/slide3.xml");
    for (const char* element : { "<a:buFont ", "<a:buChar " }) {
        // The search resumes at the same position, not one past it, because erasing moves the
        // following text there.
        for (size_t at = slide3.find(element); at != std::string::npos; at = slide3.find(element, at)) {
            const size_t end = slide3.find("/>", at);
            ASSERT_NE(end, std::string::npos);
            // The 2 takes in the closing "/>". The assertion above guards this sum, which would
            // wrap around if no end had been found.
            slide3.erase(at, end + 2 - at);
        }
    }
    Entries edited;
    for (const auto& [name, bytesOfEntry] : original)
        edited.push_back({ name, bytesOfEntry });
    BulletDeck deck { ReadDeck(*MakeZip(edited)), nullptr };
    deck.presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*deck.package);
    ASSERT_TRUE(deck.presentation);
    // Slide 3 uses that layout and has second-level paragraphs in its body.
    const auto& slides = deck.presentation->GetSlides();
    ASSERT_GE(slides.size(), 3u);
    KelmoObjectGroup* objects = slides[2]->GetObjects();
    std::vector<Paragraph1*> second;
    // Unlike TakeShape, this goes on past text shapes without second-level paragraphs, such as a
    // title. It stops at the first shape that has some, so deck.shape and deck.text belong to the
    // paragraphs collected.
    for (uint32_t i = 0; objects && i < objects->GetSubObjectCount() && second.empty(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        deck.text = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        if (!deck.text || !shape->m_pXMLGroupOrShapeTag)
            continue;
        deck.shape = shape;
        for (Paragraph1* paragraph : Paragraphs(deck)) {
            // List levels count from 0, so 1 is the second level.
            if (paragraph->GetParagraphStyle() && paragraph->GetParagraphStyle()->GetListIndentLevel() == 1)
                second.push_back(paragraph);
        }
    }
    ASSERT_FALSE(second.empty());
    for (Paragraph1* paragraph : second) {
        LowLevelPPTXListBulletImage* bullet = BulletOf(*paragraph);
        ASSERT_TRUE(bullet);
        EXPECT_EQ(BytesOf(bullet), picture);
        EXPECT_EQ(bullet->GetImage()->m_type, ImageAttributes1::kImageJPEG);
    }
    // Just one paragraph is changed. The others keep their XML, which names no bullet, and that is
    // why exactly one id is expected below.
    second[0]->GetOrCreateParagraphStyle()->SetAlignment_(1);
    PPTXSlideBase& part = *deck.package->GetPresentation()->GetSlide(2);
    deck.Mirror(part);
    std::vector<std::string> ids = BulletEmbeds(Serialized(deck.Element()));
    ASSERT_EQ(ids.size(), 1u);
    RefPtr<Data> saved = deck.package->SaveToData();
    ASSERT_TRUE(saved);
    std::map<std::string, std::string> entries = EntriesOf(*saved);
    std::string name = Text(part.GetPartName());
    // Archive entries have no leading slash, so one in the part name is dropped before the lookup.
    if (!name.empty() && name[0] == '/')
        name.erase(0, 1);
    std::string target = TargetOf(entries, name, ids[0]);
    ASSERT_TRUE(entries.count(target)) << target;
    EXPECT_EQ(entries[target], picture);
}

} // namespace
} // namespace kelmo::pptxtest
