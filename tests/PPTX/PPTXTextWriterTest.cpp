// A shape's model text written back into its slide XML: paragraphs left
// alone keep their XML, a character edit stays inside its paragraph, and a
// paragraph written from the model says what the model holds.

#include "PPTXTestSupport.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/Presentation/PresentationHyperlink.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationMirror.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace kelmo::pptxtest {
namespace {

// Three paragraphs that the tests address by index: 0 is "Alpha " and a slide number field, 1 is
// centred and bold with a line break and end properties, 2 is "Gamma " and a linked run. The tests
// also count characters in them ("Alpha 1" is 7 long, "one" starts at 5 in "Beta one"), so a
// change of wording here means new offsets there. The id rId9 must match the relationship below.
constexpr const char* kTextShape
    = R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
      R"(<p:txBody><a:bodyPr wrap="square" lIns="0"/><a:lstStyle/>)"
      R"(<a:p><a:r><a:rPr lang="de-DE" sz="1800"/><a:t>Alpha </a:t></a:r>)"
      R"(<a:fld id="{5C1B7D2E-0000-4000-8000-000000000001}" type="slidenum"><a:rPr lang="de-DE"/><a:t>1</a:t></a:fld></a:p>)"
      R"(<a:p><a:pPr algn="ctr"/><a:r><a:rPr lang="de-DE" b="1"/><a:t>Beta one</a:t></a:r>)"
      R"(<a:br><a:rPr lang="de-DE" b="1"/></a:br><a:r><a:rPr lang="de-DE" b="1"/><a:t>two</a:t></a:r>)"
      R"(<a:endParaRPr lang="de-DE" b="1"/></a:p>)"
      R"(<a:p><a:r><a:rPr lang="de-DE"/><a:t>Gamma </a:t></a:r>)"
      R"(<a:r><a:rPr lang="de-DE"><a:hlinkClick r:id="rId9"/></a:rPr><a:t>link</a:t></a:r></a:p>)"
      R"(</p:txBody></p:sp>)";

// Added to the slide's relationships by OpenTextDeck. The link test relies on both the id and the
// target: a link to the same address that names rId9 must reuse this entry.
constexpr const char* kLinkRelationship
    = R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" )"
      R"(Target="http://example.com/" TargetMode="External"/>)";

// Holds one deck in both forms: the package with its XML, and the presentation read from it. The
// shape and text pointers are not owning and are good only while the presentation they came from
// is alive. The methods dereference shape unchecked, so a test asserts that the deck opened before
// calling them.
struct TextDeck {
    Ref<PPTXDocument> package;
    Ref<PresentationDocument> presentation;
    KelmoGraphicObjectBase* shape = nullptr;
    EmbeddedDocument* text = nullptr;

    // The XML tag the shape was read from. The cast is unchecked, so this fits only a shape that
    // came from slide XML.
    XMLTag& Element() const { return *static_cast<XMLTag*>(shape->m_pXMLGroupOrShapeTag.get()); }
    PPTXSlideBase& Part() const { return *package->GetPresentation()->GetSlide(0); }
    // Writes the model text back into the shape's XML, in place within the package. A null text is
    // passed on as it is; the deletion test uses that.
    void Mirror() const { presentation->m_pPPTXMirror->SetShapeText(&Element(), &Part(), text); }
};

// Puts kTextShape and its link relationship in place of the plain first slide, packs and reads the
// deck, then looks up the shape and its text. On failure it records the error and returns a deck
// whose text is null, which is why callers assert deck.text first.
TextDeck OpenTextDeck()
{
    Entries entries = MakeDeck({ { "256" } });
    // Both changes are needed together: the new shape names rId9, which the generated
    // relationships lack, so the entry is inserted just before their closing tag.
    for (auto& [name, content] : entries) {
        if (name == "ppt/slides/slide1.xml")
            content = std::string(kDecl) + "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                + "xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR + "\"><p:cSld><p:spTree>" + kTextShape
                + "</p:spTree></p:cSld></p:sld>";
        if (name == "ppt/slides/_rels/slide1.xml.rels")
            content.insert(content.rfind("</Relationships>"), kLinkRelationship);
    }
    // The empty presentation only fills the member until the next line replaces it with the one
    // read from the package. Reading from this same package object is what ties the shape's tag to
    // the XML that the tests inspect.
    TextDeck deck { ReadDeck(MakeZip(entries)), PresentationDocument::Create() };
    deck.presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*deck.package);
    Slide* slide = deck.presentation->GetSlides().empty() ? nullptr : deck.presentation->GetSlides()[0].get();
    EXPECT_TRUE(slide);
    if (!slide)
        return deck;
    deck.shape = DynamicCast<KelmoGraphicObjectBase>(slide->GetObjects()->GetObjectAtIndex(0));
    RefPtr<KelmoDocumentObject> text = deck.shape ? deck.shape->GetEmbeddedText(false) : nullptr;
    // A plain pointer that outlives the local reference, so it depends on the shape keeping its
    // text body alive.
    deck.text = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    EXPECT_TRUE(deck.text);
    return deck;
}

// Serialises a tag so that tests can compare XML as strings. The bytes belong to the stream, so
// they are copied out by length before it goes away.
std::string TagText(XMLTag& tag)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tag.WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Strips the prefix, so "a:p" and "p" both give "p". The name is held in a local because the view
// points into it, and the result is a copy for the same reason.
std::u16string LocalOf(const XMLTag& tag)
{
    Ref<String> name = tag.GetName_();
    std::u16string_view view = name->View();
    size_t colon = view.find(u':');
    return std::u16string(colon == std::u16string_view::npos ? view : view.substr(colon + 1));
}

// Direct children only, in document order. Tests index the result with at(), which throws for a
// missing tag, so the test fails there instead of reading past the end.
std::vector<XMLTag*> Children(const XMLTag& parent, std::u16string_view local)
{
    std::vector<XMLTag*> found;
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        if (LocalOf(*parent.GetSubTag(i)) == local)
            found.push_back(parent.GetSubTag(i));
    }
    return found;
}

// Finds the first match below the tag in document order, never the tag itself. A null tag gives
// null, so calls can be nested, as in lnSpc and then spcPct, without a check between them.
XMLTag* Descendant(XMLTag* tag, std::u16string_view local)
{
    if (!tag)
        return nullptr;
    std::vector<XMLTag*> stack = { tag };
    while (!stack.empty()) {
        XMLTag* at = stack.back();
        stack.pop_back();
        if (at != tag && LocalOf(*at) == local)
            return at;
        // Children are pushed last to first so that the first one is popped next, which gives
        // document order. The decrement inside the condition keeps the unsigned index from
        // wrapping when there are no children.
        for (uint32_t i = at->GetSubTagCount(); i-- > 0;)
            stack.push_back(at->GetSubTag(i));
    }
    return nullptr;
}

// A missing tag and a missing attribute both give "(none)". A test that expects "(none)" must
// therefore make sure by other means that the tag is there.
std::string Attribute(XMLTag* tag, const char* name)
{
    RefPtr<String> value = tag ? tag->GetUnquotedAttributeValue(S(name).get()) : nullptr;
    return value ? value->UTF8() : std::string("(none)");
}

XMLTag& Body(const TextDeck& deck)
{
    return *Children(deck.Element(), u"txBody").at(0);
}

// Takes copies as strings, because a later write changes the tags themselves and a kept pointer
// could not show the earlier state.
std::vector<std::string> ParagraphTexts(const TextDeck& deck)
{
    std::vector<std::string> texts;
    for (XMLTag* p : Children(Body(deck), u"p"))
        texts.push_back(TagText(*p));
    return texts;
}

// Reads the first section only and checks nothing, so the index has to name an existing paragraph.
Paragraph1& ModelParagraph(const TextDeck& deck, uint32_t index)
{
    auto* section = DynamicCast<Section1>(deck.text->GetDocumentContent()->GetObject(0));
    return *DynamicCast<Paragraph1>(section->GetObject(index));
}

// Adds up the lengths of the paragraphs before this one. The sum is a document offset only because
// the glyph length has to count whatever takes up a position, the paragraph's end included;
// otherwise edits in later paragraphs would land too early.
uint32_t ParagraphStart(const TextDeck& deck, uint32_t index)
{
    uint32_t start = 0;
    for (uint32_t i = 0; i < index; ++i)
        start += ModelParagraph(deck, i).GetGlyphLength();
    return start;
}

// Replaces a range given relative to a paragraph, or inserts when the length is 0. The assertions
// leave only this helper when they fail; the calling test carries on.
void ReplaceInModel(
    const TextDeck& deck, uint32_t paragraph, uint32_t offset, uint32_t length, std::u16string_view text)
{
    uint32_t from = ParagraphStart(deck, paragraph) + offset;
    RefPtr<DocumentPosition> begin = deck.text->GetOffsetPosition(from);
    RefPtr<DocumentPosition> end = deck.text->GetOffsetPosition(from + length);
    ASSERT_TRUE(begin && end);
    ASSERT_TRUE(length ? deck.text->ReplaceContent(*begin, *end, text) : deck.text->InsertText(*begin, text));
}

TEST(PPTXTextWriter, UnchangedTextKeepsEveryParagraphsXML)
{
    TextDeck deck = OpenTextDeck();
    ASSERT_TRUE(deck.text);
    std::string before = TagText(Body(deck));
    // No edit was made, so the whole body must come back the same, with its body properties and
    // list style as well as the paragraphs.
    deck.Mirror();
    EXPECT_EQ(TagText(Body(deck)), before);
}

TEST(PPTXTextWriter, CharacterEditStaysInsideItsParagraph)
{
    TextDeck deck = OpenTextDeck();
    ASSERT_TRUE(deck.text);
    std::vector<std::string> before = ParagraphTexts(deck);
    // "Beta one<br>two": "one" becomes "uno".
    ReplaceInModel(deck, 1, 5, 3, u"uno");
    deck.Mirror();
    std::vector<std::string> after = ParagraphTexts(deck);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]) << "the field's paragraph";
    EXPECT_EQ(after[2], before[2]) << "the link's paragraph";
    // The expected XML is the old one with just the word changed, so any other difference, such as
    // a lost break or a merged run, fails the comparison.
    std::string edited = before[1];
    edited.replace(edited.find("Beta one"), 8, "Beta uno");
    EXPECT_EQ(after[1], edited) << "break, end properties and language stay";
}

TEST(PPTXTextWriter, ParagraphsAddedAndRemovedAroundKeptOnes)
{
    TextDeck deck = OpenTextDeck();
    ASSERT_TRUE(deck.text);
    std::vector<std::string> before = ParagraphTexts(deck);
    // A new paragraph after the first, then the last one joined away.
    ReplaceInModel(deck, 0, 7, 0, u"\rNew");
    deck.Mirror();
    // The inserted return splits paragraph 0 at its end, offset 7 in "Alpha 1", so "New" is
    // paragraph 1 and the old paragraphs 1 and 2 move to 2 and 3.
    std::vector<std::string> after = ParagraphTexts(deck);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(after[3], before[2]);
    EXPECT_NE(after[1].find(">New<"), std::string::npos) << after[1];
    EXPECT_NE(after[1].find("lang=\"de-DE\""), std::string::npos) << "the language of the paragraph it came from";
}

// The writer's forms, each on a paragraph whose model formatting changed.
TEST(PPTXTextWriter, ModelFormattingTable)
{
    // The change edits one paragraph of the model and the check looks at the same paragraph's XML
    // after the write. An assertion that fails inside a check ends only that check, not the loop.
    struct Case {
        const char* what;
        uint32_t paragraph;
        std::function<void(Paragraph1&)> change;
        std::function<void(XMLTag&)> check;
    };
    // Counts text runs only, so other objects in the paragraph do not shift the index. The field
    // counts as a run: in paragraph 0, run 0 is "Alpha " and run 1 is the field.
    auto runStyle = [](Paragraph1& paragraph, uint32_t run) -> CharacterStyle& {
        uint32_t seen = 0;
        for (uint32_t i = 0; i < paragraph.GetObjectCount(); ++i) {
            if (auto* text = DynamicCast<TextRun>(paragraph.GetObject(i))) {
                if (seen++ == run)
                    return *text->GetOrCreateCharacterStyle();
            }
        }
        return *CharacterStyle::Create();
    };
    // List type and start number sit on the list level of the paragraph's style, not on the
    // paragraph style itself, so the numbering cases change them through this.
    auto listLevel = [](Paragraph1& paragraph) -> NonDocumentListLevelStyle& {
        auto* level = DynamicCast<NonDocumentListLevelStyle>(
            paragraph.GetOrCreateParagraphStyle()->GetListLevelStyleForWriting());
        EXPECT_TRUE(level);
        return *level;
    };
    const Case cases[] = {
        { "a linked underlined run has no u", 2,
            [&](Paragraph1& p) {
                runStyle(p, 1).SetUnderline_(true);
                runStyle(p, 1).SetBold_(true);
            },
            [](XMLTag& p) {
                XMLTag* link = Children(p, u"r").at(1);
                XMLTag* properties = Children(*link, u"rPr").at(0);
                // The underline set on the model must not appear for a linked run, while the bold
                // set with it must; that shows the run's properties were written and only the
                // underline was left out.
                EXPECT_EQ(Attribute(properties, "u"), "(none)");
                EXPECT_EQ(Attribute(properties, "b"), "1");
                XMLTag* click = Descendant(properties, u"hlinkClick");
                EXPECT_EQ(Attribute(click, "r:id"), "rId9") << "the part's own relationship";
                XMLTag* plain = Children(*Children(p, u"r").at(0), u"rPr").at(0);
                EXPECT_EQ(Attribute(plain, "lang"), "de-DE");
            } },
        { "theme body font", 0, [&](Paragraph1& p) { runStyle(p, 0).SetUseThemeBodyFont_(true); },
            [](XMLTag& p) {
                XMLTag* properties = Descendant(&p, u"rPr");
                // The typeface is a reference to the theme's minor Latin font and not a font name,
                // so the text follows the theme. The same reference is expected for complex
                // scripts.
                EXPECT_EQ(Attribute(Descendant(properties, u"latin"), "typeface"), "+mn-lt");
                EXPECT_EQ(Attribute(Descendant(properties, u"cs"), "typeface"), "+mn-lt");
            } },
        { "1.5 lines", 0,
            [](Paragraph1& p) {
                // Percentages in DrawingML are in thousandths of a percent: 1.5 lines are 150
                // percent, written as 150000.
                p.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(1.5, 0);
            },
            [](XMLTag& p) { EXPECT_EQ(Attribute(Descendant(Descendant(&p, u"lnSpc"), u"spcPct"), "val"), "150000"); } },
        { "12 pt lines", 0,
            [](Paragraph1& p) {
                // Spacing in points is written in hundredths of a point, so 12 becomes 1200, and
                // under spcPts instead of spcPct.
                p.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(12, true);
            },
            [](XMLTag& p) { EXPECT_EQ(Attribute(Descendant(Descendant(&p, u"lnSpc"), u"spcPts"), "val"), "1200"); } },
        { "left margin 0.5 in", 0,
            [](Paragraph1& p) { p.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetLeftMargin_(0.5); },
            [](XMLTag& p) { EXPECT_EQ(Attribute(Descendant(&p, u"pPr"), "marL"), "457200"); } },
        { "left margin -0.25 in", 0,
            [](Paragraph1& p) { p.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetLeftMargin_(-0.25); },
            [](XMLTag& p) { EXPECT_EQ(Attribute(Descendant(&p, u"pPr"), "marL"), "-228600"); } },
        { "numbering from 3", 0,
            [&](Paragraph1& p) {
                // List type 11 is the one expected as "arabicPeriod" in the XML.
                listLevel(p).SetListType(11);
                listLevel(p).SetStartAt(3);
            },
            [](XMLTag& p) {
                XMLTag* number = Descendant(&p, u"buAutoNum");
                EXPECT_EQ(Attribute(number, "type"), "arabicPeriod");
                EXPECT_EQ(Attribute(number, "startAt"), "3");
            } },
        { "numbering from 1", 0,
            [&](Paragraph1& p) {
                listLevel(p).SetListType(11);
                listLevel(p).SetStartAt(1);
            },
            [](XMLTag& p) {
                XMLTag* number = Descendant(&p, u"buAutoNum");
                // Checked first because Attribute also gives "(none)" for a missing tag; without
                // this, the case would pass if no numbering were written. The start is left out
                // since 1 is what a missing startAt means.
                ASSERT_TRUE(number);
                EXPECT_EQ(Attribute(number, "startAt"), "(none)");
            } },
        { "bold off is written", 1, [&](Paragraph1& p) { runStyle(p, 0).SetBold_(false); },
            [](XMLTag& p) {
                // The run had b="1" before. Turning bold off has to write "0", since a missing
                // attribute would let an inherited bold show through.
                EXPECT_EQ(Attribute(Children(*Children(p, u"r").at(0), u"rPr").at(0), "b"), "0");
                EXPECT_EQ(Children(p, u"br").size(), 1u) << "a line separator is a line break";
                EXPECT_EQ(Attribute(Descendant(&p, u"pPr"), "algn"), "ctr");
            } },
        { "a field in a paragraph written again stays a field", 0,
            [&](Paragraph1& p) {
                // The alignment changes the paragraph as a whole, beyond a character edit, and the
                // bold goes on the field's own run. The field must still come out as a field with
                // its id, type, language and text.
                p.GetOrCreateParagraphStyle()->SetAlignment_(1);
                runStyle(p, 1).SetBold_(true);
            },
            [](XMLTag& p) {
                EXPECT_EQ(Attribute(Descendant(&p, u"pPr"), "algn"), "ctr");
                std::vector<XMLTag*> fields = Children(p, u"fld");
                ASSERT_EQ(fields.size(), 1u);
                EXPECT_EQ(Attribute(fields[0], "id"), "{5C1B7D2E-0000-4000-8000-000000000001}");
                EXPECT_EQ(Attribute(fields[0], "type"), "slidenum");
                XMLTag* properties = Children(*fields[0], u"rPr").at(0);
                EXPECT_EQ(Attribute(properties, "b"), "1");
                EXPECT_EQ(Attribute(properties, "lang"), "de-DE");
                EXPECT_EQ(TagText(*Children(*fields[0], u"t").at(0)), "<a:t>1</a:t>");
                EXPECT_EQ(Children(p, u"r").size(), 1u) << "the run before it";
            } },
        { "colour with its alpha", 0, [&](Paragraph1& p) { runStyle(p, 0).SetTextColor_(0x11223380); },
            [](XMLTag& p) {
                XMLTag* color = Descendant(Descendant(&p, u"solidFill"), u"srgbClr");
                EXPECT_EQ(Attribute(color, "val"), "112233");
                // The low byte of the colour is its alpha: 0x80 is 128, and 128 / 255 is 0.50196,
                // written as 50196 thousandths of a percent. The upper three bytes give the value
                // 112233.
                EXPECT_EQ(Attribute(Descendant(color, u"alpha"), "val"), "50196");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens its own deck, so that changes don't add up from one case to the next.
        TextDeck deck = OpenTextDeck();
        ASSERT_TRUE(deck.text);
        std::vector<std::string> before = ParagraphTexts(deck);
        c.change(ModelParagraph(deck, c.paragraph));
        deck.Mirror();
        // Looked up again after the write, since the write may have replaced paragraph tags.
        std::vector<XMLTag*> paragraphs = Children(Body(deck), u"p");
        ASSERT_EQ(paragraphs.size(), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            if (i != c.paragraph) {
                EXPECT_EQ(TagText(*paragraphs[i]), before[i]) << "paragraph " << i << " stays";
            }
        }
        // Guards against a change that had no effect, where a check could pass on the XML as it
        // was before.
        EXPECT_NE(TagText(*paragraphs[c.paragraph]), before[c.paragraph]);
        c.check(*paragraphs[c.paragraph]);
        // What was written reads back as the model holds it.
        Ref<PresentationDocument> again = PPTXReaderWriter::PresentationFromPPTXDocument(*deck.package);
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(again->GetSlides()[0]->GetObjects()->GetObjectAtIndex(0));
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* reread = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        ASSERT_TRUE(reread);
        // From here the deck's shape and text come from the second presentation, while Mirror
        // still goes through the first one's mirror object. The second presentation has to stay
        // alive until the comparison below.
        deck.text = reread;
        deck.shape = shape;
        std::string written = TagText(Body(deck));
        deck.Mirror();
        EXPECT_EQ(TagText(Body(deck)), written) << "a second write of the read-back text changes nothing";
    }
}

TEST(PPTXTextWriter, FieldTypedOverIsText)
{
    TextDeck deck = OpenTextDeck();
    ASSERT_TRUE(deck.text);
    // "Alpha 1": the space and the field's "1" become "X2": the field goes
    // with its text.
    ReplaceInModel(deck, 0, 5, 2, u"X2");
    deck.Mirror();
    XMLTag& p = *Children(Body(deck), u"p").at(0);
    EXPECT_TRUE(Children(p, u"fld").empty()) << TagText(p);
    // The tags are joined with their markup, so "AlphaX2" is found only if the kept and the typed
    // text lie in one run.
    std::string text;
    for (XMLTag* r : Children(p, u"r"))
        text += TagText(*Children(*r, u"t").at(0));
    EXPECT_NE(text.find("AlphaX2"), std::string::npos) << text;
}

TEST(PPTXTextWriter, NewAddressLinkGetsItsOwnExternalRelationship)
{
    struct Case {
        const char* what;
        const char16_t* url;
        const char* kept;
        bool made;
    };
    // The kept id is a hint that must fit: with none, a relationship is made; rId1 exists on this
    // slide but is its layout, so a new one is made too; rId9 already has this very address and is
    // used again.
    const Case cases[] = {
        { "a new link", u"https://example.com/?a=1&b=\"2\"<x>", nullptr, true },
        { "an id of another part's relationship", u"https://example.org/", "rId1", true },
        { "the kept relationship", u"http://example.com/", "rId9", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextDeck deck = OpenTextDeck();
        ASSERT_TRUE(deck.text);
        Relationships* relationships = deck.Part().GetRelationships(*deck.package);
        ASSERT_TRUE(relationships);
        // Counted before the write, so that the comparison below shows whether an entry was added
        // or an existing one reused.
        uint32_t before = relationships->GetCount();
        // "Gamma " gets the link.
        Paragraph1& paragraph = ModelParagraph(deck, 2);
        auto* run = DynamicCast<TextRun>(paragraph.GetObject(0));
        ASSERT_TRUE(run);
        Ref<PresentationHyperlink> link = PresentationHyperlink::Create(PresentationHyperlink::kTypeURL);
        link->SetURL(String::Create(c.url).get());
        if (c.kept)
            link->SetSlidePPTXTargetId(S(c.kept).get());
        run->SetHyperlink(link.get());
        deck.Mirror();
        XMLTag* click = Descendant(Children(*Children(Body(deck), u"p").at(2), u"r").at(0), u"hlinkClick");
        ASSERT_TRUE(click);
        RefPtr<String> id = click->GetUnquotedAttributeValue(S("r:id").get());
        ASSERT_TRUE(id);
        Relationship* target = relationships->FindRelationshipForID(id.get());
        ASSERT_TRUE(target);
        EXPECT_EQ(relationships->GetCount(), before + (c.made ? 1 : 0));
        EXPECT_TRUE(target->IsExternal());
        // The parsed target is compared with the address unescaped, while the serialised tag
        // further down shows that the escaping took place.
        EXPECT_EQ(Text(target->GetTarget()), String::Create(c.url)->UTF8());
        EXPECT_EQ(
            Text(target->GetType()), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");
        if (c.made) {
            std::string written = TagText(*target->GetXMLTag());
            EXPECT_NE(written.find("TargetMode=\"External\""), std::string::npos) << written;
            // The search starts after the tag's own opening bracket. The first address holds
            // "<x>", so a second bracket would mean that it was written raw.
            EXPECT_EQ(written.find('<', 1), std::string::npos) << "the target is escaped: " << written;
        }
    }
}

// New text in a slide's shape starts from the group the reader gives a read
// body of that shape: the placeholder's chain for a body placeholder, the
// master's other style for a new shape.
TEST(PPTXTextWriter, NewShapeTextTakesTheListGroupTheReaderWouldGive)
{
    std::ifstream in(SharedDir() + "/corpus/poi/slideshow/SampleShow.pptx", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or unreadable file gives no bytes and skips the test, so the result depends on the
    // shared directory being there.
    if (bytes.empty())
        GTEST_SKIP() << "corpus deck missing";
    Ref<Data> data = Data::Create(std::move(bytes));
    RefPtr<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXData(data.get(), nullptr, nullptr);
    ASSERT_TRUE(deck);
    ASSERT_GE(deck->GetSlides().size(), 2u);
    Slide& slide = *deck->GetSlides()[1];
    auto* body = DynamicCast<KelmoGraphicObjectBase>(slide.GetObjects()->GetObjectAtIndex(1));
    ASSERT_TRUE(body);
    RefPtr<KelmoDocumentObject> text = body->GetEmbeddedText(false);
    auto* read = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* readGroup = read ? DynamicCast<NonDocumentListLevelGroup>(read->GetListGroup()) : nullptr;
    ASSERT_TRUE(readGroup);
    // Asks the slide for a new group for the same placeholder whose text was read, so the two
    // should agree level by level.
    RefPtr<ListLevelGroupBase> made = slide.CreateListGroup(body, nullptr);
    auto* group = DynamicCast<NonDocumentListLevelGroup>(made.get());
    ASSERT_TRUE(group);
    // Must hold before the loop, which uses one index for both groups.
    ASSERT_EQ(group->CountLevels(), readGroup->CountLevels());
    for (uint32_t level = 0; level < group->CountLevels(); ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(
            group->GetCharacterStyleAt(level)->GetFontSize_(), readGroup->GetCharacterStyleAt(level)->GetFontSize_());
        EXPECT_EQ(group->GetParagraphStyleAt(level)->GetListIndentLevel_(),
            readGroup->GetParagraphStyleAt(level)->GetListIndentLevel_());
    }
    // A fixed value besides the comparison: two groups that were wrong in the same way would still
    // match each other.
    EXPECT_EQ(group->GetCharacterStyleAt(0)->GetFontSize_(), 32) << "the master's body style";

    // A new shape on the slide: its text starts from the other style.
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(1, 1, 3, 2));
    ASSERT_TRUE(shape);
    EmbeddedDocument* fresh = PresentationHelper::GetOrCreateShapeDocument(*shape);
    ASSERT_TRUE(fresh);
    auto* freshGroup = DynamicCast<NonDocumentListLevelGroup>(fresh->GetListGroup());
    ASSERT_TRUE(freshGroup);
    ASSERT_GT(freshGroup->CountLevels(), 1u);
    // The size differs from the 32 above, which shows that a shape without a placeholder does not
    // pick up the body style.
    EXPECT_EQ(freshGroup->GetCharacterStyleAt(0)->GetFontSize_(), 18);
}

TEST(PPTXTextWriter, AllTextDeletedKeepsBodyAndOneParagraph)
{
    TextDeck deck = OpenTextDeck();
    ASSERT_TRUE(deck.text);
    RefPtr<DocumentPosition> begin = deck.text->GetStartPosition();
    RefPtr<DocumentPosition> end = deck.text->GetEndPosition();
    ASSERT_TRUE(deck.text->DeleteContent(*begin, *end));
    deck.Mirror();
    XMLTag& body = Body(deck);
    // The inset and the list style belong to the body, not to its text, so they must outlast the
    // deletion.
    EXPECT_EQ(Attribute(Children(body, u"bodyPr").at(0), "lIns"), "0");
    EXPECT_EQ(Children(body, u"lstStyle").size(), 1u);
    // One empty paragraph has to remain, because the schema wants at least one in a text body.
    ASSERT_EQ(Children(body, u"p").size(), 1u);
    EXPECT_EQ(Children(*Children(body, u"p").at(0), u"r").size(), 0u);

    // No document at all: the same.
    deck.text = nullptr;
    deck.Mirror();
    EXPECT_EQ(Children(Body(deck), u"p").size(), 1u);
    EXPECT_EQ(Children(Body(deck), u"bodyPr").size(), 1u);
}

TEST(PPTXTextWriter, HostileTextIsEscapedAndReadsBack)
{
    TextDeck deck = OpenTextDeck();
    ASSERT_TRUE(deck.text);
    // Replaces "Gamma" but not the space after it, so the paragraph should read back as the new
    // text, that space and then "link".
    ReplaceInModel(deck, 2, 0, 5, u"<&\"> x");
    deck.Mirror();
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    // The whole slide part is serialised, not just the shape, so the escaping is checked in the
    // XML as it would be stored.
    ASSERT_TRUE(deck.Part().GetXMLDocument(*deck.package)->WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    std::string written(reinterpret_cast<const char*>(bytes), length);
    EXPECT_NE(written.find("&lt;&amp;"), std::string::npos) << written;
    Ref<PresentationDocument> again = PPTXReaderWriter::PresentationFromPPTXDocument(*deck.package);
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(again->GetSlides()[0]->GetObjects()->GetObjectAtIndex(0));
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    auto* reread = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    ASSERT_TRUE(reread);
    auto* section = DynamicCast<Section1>(reread->GetDocumentContent()->GetObject(0));
    auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(2));
    // Joins all runs, since the text may be spread over several and the linked one comes last.
    std::u16string read;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        if (auto* run = DynamicCast<TextRun>(paragraph->GetObject(i)))
            read += run->GetText_()->View();
    }
    EXPECT_EQ(read, u"<&\"> x link");
}

// Drawing edits of an object read from slide XML reach that XML through
// the edit-routing object, and through the PPTX side alone without one; an
// object holding a PPT record is not the PPTX side's.
TEST(PPTXEditRouting, DrawingEditsOfReadShapesReachTheirXML)
{
    // Both routes must give the same XML, so the expectations below are shared and only the
    // presence of m_pPPTInfo differs.
    for (bool withRouting : { true, false }) {
        SCOPED_TRACE(withRouting ? "through the edit-routing object" : "through the PPTX side");
        TextDeck deck = OpenTextDeck();
        ASSERT_TRUE(deck.shape);
        if (withRouting)
            deck.presentation->m_pPPTInfo = PPTInfo::Create(deck.presentation.get());
        // There is no Mirror call in this test: drawing edits are expected in the XML as soon as
        // the setter returns.
        deck.shape->SetFlipX(true);
        deck.shape->SetHidden(true);
        deck.shape->GetOrCreateFillStyle()->SetColor(0x336699FF);
        deck.shape->GetLineStyle()->SetThickness(2);
        XMLTag& shape = deck.Element();
        EXPECT_EQ(Attribute(Descendant(&shape, u"xfrm"), "flipH"), "1");
        EXPECT_EQ(Attribute(Descendant(&shape, u"cNvPr"), "hidden"), "1");
        XMLTag* properties = Children(shape, u"spPr").at(0);
        // Looks only at direct children of the shape properties, as the outline can hold a
        // solidFill of its own. The last byte of the colour, FF, is alpha and not part of the
        // value.
        EXPECT_EQ(Attribute(Descendant(Children(*properties, u"solidFill").at(0), u"srgbClr"), "val"), "336699");
        // Widths are in EMU with 12700 to the point, so 2 becomes 25400.
        EXPECT_EQ(Attribute(Descendant(properties, u"ln"), "w"), "25400");
    }
    TextDeck deck = OpenTextDeck();
    ASSERT_TRUE(deck.shape);
    deck.presentation->m_pPPTInfo = PPTInfo::Create(deck.presentation.get());
    // A plain String plays the part of a PPT record; with the field set, the flip below must leave
    // the slide XML as it was.
    deck.shape->m_pGroupOrShapeContainer = String::Create(u"a record");
    std::string before = TagText(deck.Element());
    deck.shape->SetFlipY(true);
    EXPECT_EQ(TagText(deck.Element()), before);
    // Emptied while the deck is still alive, so that its teardown does not meet a String where a
    // record belongs.
    deck.shape->m_pGroupOrShapeContainer = nullptr;
}

} // namespace
} // namespace kelmo::pptxtest
