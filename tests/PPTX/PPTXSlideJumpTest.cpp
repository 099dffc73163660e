// A jump to a slide in slide text, written from the model into a part,
// names the slide it named when read, by a relationship of that part.

#include "PPTXTestSupport.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

namespace kelmo::pptxtest {
namespace {

// Checks that slide links survive being copied between parts. A relationship id has meaning only
// within its own part, so the same rId5 can name different slides in two parts. JumpSlideXML
// writes a slide with one text box, linked or plain; ShapeOf gets that box's XML element and model
// text, and LinkId reads the link back from the element after the text has been rewritten.
std::string JumpSlideXML(const std::string& text, const std::string& linkId)
{
    std::string run = linkId.empty() ? "<a:r><a:t>" + text + "</a:t></a:r>"
                                     : "<a:r><a:rPr lang=\"en-GB\"><a:hlinkClick r:id=\"" + linkId
            + "\" action=\"ppaction://hlinksldjump\"/></a:rPr><a:t>" + text + "</a:t></a:r>";
    return std::string(kDecl) + "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:p=\""
        + kP + "\" xmlns:r=\"" + kR
        + "\"><p:cSld><p:spTree><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"T\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/>"
          "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/><a:p>"
        + run + "</a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// Pairs a shape's element in the slide XML with its text in the model. Both pointers are borrowed
// from the presentation and its package.
struct JumpShape {
    XMLTag* element = nullptr;
    EmbeddedDocument* text = nullptr;
};

JumpShape ShapeOf(Slide& slide)
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.GetObjects()->GetObjectAtIndex(0));
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    // A first object that is no graphic object, or has no text, gives two null pointers, which the
    // test asserts against.
    if (!text)
        return {};
    return { static_cast<XMLTag*>(shape->m_pXMLGroupOrShapeTag.get()),
        DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) };
}

// The r:id of the first "a:hlinkClick" under tag, empty when none.
std::string LinkId(XMLTag* tag)
{
    // An explicit stack walks the subtree, so deep nesting does not cost call depth.
    std::vector<XMLTag*> stack = { tag };
    while (!stack.empty()) {
        XMLTag* at = stack.back();
        stack.pop_back();
        std::string name = at->GetName_()->UTF8();
        // Matching the last 10 characters accepts any namespace prefix. The size is tested first
        // because size() - 10 would wrap around for shorter names.
        if (name.size() >= 10 && name.compare(name.size() - 10, 10, "hlinkClick") == 0) {
            RefPtr<String> id = at->GetUnquotedAttributeValue(S("r:id").get());
            return id ? id->UTF8() : std::string();
        }
        for (uint32_t i = 0; i < at->GetSubTagCount(); ++i)
            stack.push_back(at->GetSubTag(i));
    }
    return {};
}

TEST(PPTXSlideJump, RewrittenTextKeepsTheSlideItNames)
{
    // Slide 1 jumps to slide 3 by its rId5; slide 2's rId5 names slide 1.
    Entries entries = MakeDeck({ { "256", "257", "258" } });
    // Ends inside the Target attribute, so each part can complete it with its own slide.
    const std::string slideRel = "<Relationship Id=\"rId5\" Type=\"" + std::string(kR) + "/slide\" Target=\"";
    for (auto& [name, content] : entries) {
        if (name == "ppt/slides/slide1.xml")
            content = JumpSlideXML("to three", "rId5");
        if (name == "ppt/slides/slide2.xml")
            content = JumpSlideXML("plain", "");
        if (name == "ppt/slides/_rels/slide1.xml.rels")
            content.insert(content.rfind("</Relationships>"), slideRel + "slide3.xml\"/>");
        if (name == "ppt/slides/_rels/slide2.xml.rels")
            content.insert(content.rfind("</Relationships>"), slideRel + "slide1.xml\"/>");
    }
    Ref<PPTXDocument> package = ReadDeck(MakeZip(entries));
    Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*package);
    ASSERT_EQ(presentation->GetSlides().size(), 3u);
    JumpShape first = ShapeOf(*presentation->GetSlides()[0]);
    JumpShape second = ShapeOf(*presentation->GetSlides()[1]);
    ASSERT_TRUE(first.text && first.element && second.element);

    // The linked text written over slide 2's text: its rId5 is slide 1.
    PPTXSlideBase& part = *package->GetPresentation()->GetSlide(1);
    // Copying the link as it stands would carry rId5 along, which in this part leads to slide 1.
    // The writer has to find slide 3 from the model and link to it by an id of this part.
    PPTXModifier::SetShapeText(*package, part, *second.element, first.text, presentation.get());
    std::string id = LinkId(second.element);
    ASSERT_FALSE(id.empty());
    Relationships* relationships = part.GetRelationships(*package);
    ASSERT_TRUE(relationships);
    // The id itself is not fixed; what counts is that it resolves to slide 3.
    EXPECT_EQ(Text(relationships->GetTargetForID(S(id).get())), "slide3.xml") << id;
    EXPECT_EQ(Text(relationships->GetTargetForID(S("rId5").get())), "slide1.xml") << "the part's own jump stays";

    // Written twice, the relationship made is used again.
    uint32_t count = relationships->GetCount();
    // Writing null text in between takes the shape through another state, so the last write has to
    // link anew. The unchanged count and id show that it found the existing relationship to slide
    // 3.
    PPTXModifier::SetShapeText(*package, part, *second.element, nullptr, presentation.get());
    PPTXModifier::SetShapeText(*package, part, *second.element, first.text, presentation.get());
    EXPECT_EQ(relationships->GetCount(), count);
    EXPECT_EQ(LinkId(second.element), id);
}

} // namespace
} // namespace kelmo::pptxtest
