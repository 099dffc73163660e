// Slide and object edits made in the package alone, through the editor a
// read deck's PPTX mirror hands out: what it counts, the layouts a name
// gives, the edits saved into the package, and handles that are not the
// package's refused without harm.

#include "PPTXTestSupport.h"

#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/Presentation/PresentationPackageEditor.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

namespace kelmo::pptxtest {
namespace {

struct OpenDeck {
    Ref<PPTXDocument> package;
    Ref<PresentationDocument> presentation;
    PresentationPackageEditor* editor = nullptr;
};

OpenDeck ReadTwoSlides()
{
    Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ { "256", "257" } })));
    Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*package);
    PresentationPackageEditor* editor
        = presentation->m_pPPTXMirror ? presentation->m_pPPTXMirror->GetPackageEditor() : nullptr;
    return { package, presentation, editor };
}

Ref<Data> Bytes(const std::string& text)
{
    return Data::Create(std::vector<uint8_t>(text.begin(), text.end()));
}

const std::string kPNG = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 29);

TEST(PresentationPackageEditor, SlidesAndTheLayoutsANameGives)
{
    OpenDeck deck = ReadTwoSlides();
    ASSERT_TRUE(deck.editor);
    PresentationPackageEditor& editor = *deck.editor;
    EXPECT_EQ(editor.GetSlideCount(), 2u);
    ASSERT_TRUE(editor.GetSlide(1));
    EXPECT_FALSE(editor.GetSlide(2));
    EXPECT_TRUE(editor.IsSlideReadable(editor.GetSlide(0)));

    // The deck's one layout has type "title" (a title slide, 19) and no
    // name: its type matches exactly, its number too; a name in another
    // case is no type, and 7 is no type the deck has or a standard one.
    Object* layout = deck.package->GetPresentation()->GetSlideMaster(0)->GetLayouts(*deck.package)[0].get();
    EXPECT_EQ(editor.FindOrMakeLayout(*deck.presentation, u"title"), layout);
    EXPECT_EQ(editor.FindOrMakeLayout(*deck.presentation, u"19"), layout);
    EXPECT_FALSE(editor.FindOrMakeLayout(*deck.presentation, u"TITLE"));
    EXPECT_FALSE(editor.FindOrMakeLayout(*deck.presentation, u"7"));
    // A standard type the deck lacks is made once, then found.
    Object* made = editor.FindOrMakeLayout(*deck.presentation, u"10");
    ASSERT_TRUE(made);
    EXPECT_NE(made, layout);
    EXPECT_EQ(editor.FindOrMakeLayout(*deck.presentation, u"10"), made);

    // New, moved and deleted slides change the package alone, so the
    // model no longer stands for it.
    EXPECT_TRUE(deck.presentation->m_pPPTXMirror->ModelFollowsPackage(*deck.presentation));
    Object* second = editor.GetSlide(1);
    ASSERT_TRUE(editor.NewSlide(0, layout));
    EXPECT_EQ(editor.GetSlideCount(), 3u);
    EXPECT_FALSE(deck.presentation->m_pPPTXMirror->ModelFollowsPackage(*deck.presentation));
    EXPECT_EQ(editor.GetSlide(2), second);
    ASSERT_TRUE(editor.MoveSlide(2, 0));
    EXPECT_EQ(editor.GetSlide(0), second);
    ASSERT_TRUE(editor.DuplicateSlide(0));
    EXPECT_EQ(editor.GetSlideCount(), 4u);
    ASSERT_TRUE(editor.DeleteSlide(1));
    EXPECT_EQ(editor.GetSlideCount(), 3u);
    EXPECT_FALSE(editor.DeleteSlide(3));
    EXPECT_TRUE(editor.SetSlideHidden(editor.GetSlide(0), true));
    EXPECT_TRUE(editor.SetSlideBackgroundColor(editor.GetSlide(0), 0x336699FF));

    // A layout handle that is no part, and a slide that is no slide.
    EXPECT_FALSE(editor.NewSlide(0, nullptr));
    EXPECT_FALSE(editor.NewSlide(0, deck.presentation.get()));
    EXPECT_FALSE(editor.IsSlideReadable(nullptr));
    EXPECT_FALSE(editor.SetSlideHidden(deck.presentation.get(), true));
    EXPECT_EQ(editor.GetSlideCount(), 3u);
    EXPECT_TRUE(deck.package->SaveToData());
}

TEST(PresentationPackageEditor, ObjectsOfASlide)
{
    OpenDeck deck = ReadTwoSlides();
    ASSERT_TRUE(deck.editor);
    PresentationPackageEditor& editor = *deck.editor;
    Object* slide = editor.GetSlide(0);
    ASSERT_EQ(editor.GetObjects(slide).size(), 1u);

    EXPECT_TRUE(editor.IsPicture(*Bytes(kPNG)));
    EXPECT_TRUE(editor.IsPicture(*Bytes("\xFF\xD8\xFF\xE0")));
    EXPECT_FALSE(editor.IsPicture(*Bytes("not a picture")));

    ASSERT_TRUE(editor.AddShape(slide, u"rect", { 1, 1, 2, 1 }));
    ASSERT_TRUE(editor.AddPicture(slide, { Bytes(kPNG), String::Create(u"a dot") }, { 0, 0, 1, 1 }));
    std::vector<Object*> objects = editor.GetObjects(slide);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_FALSE(editor.IsPictureObject(objects[1]));
    EXPECT_TRUE(editor.IsPictureObject(objects[2]));

    // The frame as set, then the picture to the back.
    ASSERT_TRUE(editor.SetFrame(slide, objects[1], { 0.5, 1.5, 3, 2 }));
    PresentationFrame frame;
    double degrees = -1;
    bool flipH = true, flipV = true;
    ASSERT_TRUE(editor.GetFrame(slide, objects[1], &frame, &degrees, &flipH, &flipV));
    EXPECT_EQ(frame.left, 0.5);
    EXPECT_EQ(frame.top, 1.5);
    EXPECT_EQ(frame.width, 3);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(degrees, 0);
    EXPECT_FALSE(flipH || flipV);
    ASSERT_TRUE(editor.SetObjectIndex(slide, objects[2], 0));
    EXPECT_EQ(editor.GetObjects(slide)[0], objects[2]);
    EXPECT_TRUE(editor.SetFillColor(slide, objects[1], 0xFF0000FF, 0.5));
    EXPECT_TRUE(editor.SetLineEnd(slide, objects[1], true, 1, 0.5, 0.5));
    ASSERT_TRUE(editor.DeleteObject(slide, objects[1]));
    EXPECT_EQ(editor.GetObjects(slide).size(), 2u);

    // Handles that are not the package's: nothing happens.
    EXPECT_TRUE(editor.GetObjects(nullptr).empty());
    EXPECT_FALSE(editor.SetNoFill(slide, nullptr));
    EXPECT_FALSE(editor.SetFrame(nullptr, objects[0], { 0, 0, 1, 1 }));
    EXPECT_FALSE(editor.DeleteObject(slide, slide));
    EXPECT_FALSE(editor.IsPictureObject(slide));
    EXPECT_FALSE(editor.AddShape(deck.presentation.get(), u"rect", { 0, 0, 1, 1 }));
    EXPECT_EQ(editor.GetObjects(slide).size(), 2u);
    EXPECT_TRUE(deck.package->SaveToData());
}

// A head's size reaches the package as its class whichever reader filled
// the model: a binary deck's medium (0.2) is no "sm", an XML deck's small
// (0.25) no "lg"; read back, each keeps its class.
TEST(PresentationPackageEditor, ArrowheadSizesKeepTheirClassWhicheverScaleFilledThem)
{
    const struct {
        double width, length;
        const char* w;
        const char* len;
        double readWidth, readLength;
    } cases[] = {
        { 0.25, 0.75, "sm", "lg", 0.25, 0.75 },
        { 0.5, 0.25, "med", "sm", 0.5, 0.25 },
        { 0.75, 0.5, "lg", "med", 0.75, 0.5 },
        { 0.1, 0.3, "sm", "lg", 0.25, 0.75 },
        { 0.2, 0.1, "med", "sm", 0.5, 0.25 },
        { 0.3, 0.2, "lg", "med", 0.75, 0.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
        OpenDeck deck = ReadTwoSlides();
        ASSERT_TRUE(deck.editor);
        Object* slide = deck.editor->GetSlide(0);
        ASSERT_TRUE(deck.editor->AddShape(slide, u"line", { 1, 1, 2, 1 }));
        std::vector<Object*> objects = deck.editor->GetObjects(slide);
        ASSERT_EQ(objects.size(), 2u);
        ASSERT_TRUE(deck.editor->SetLineEnd(slide, objects[1], true, 1, c.width, c.length));
        RefPtr<Data> saved = deck.package->SaveToData();
        ASSERT_TRUE(saved);
        const std::map<std::string, std::string> entries = EntriesOf(*saved);
        const auto part = entries.find("ppt/slides/slide1.xml");
        ASSERT_NE(part, entries.end());
        const std::string head = std::string("<a:headEnd type=\"arrow\" w=\"") + c.w + "\" len=\"" + c.len + "\"/>";
        EXPECT_NE(part->second.find(head), std::string::npos) << part->second;
        // Our reader takes the saved head back at its class.
        Ref<PPTXDocument> again = ReadDeck(*saved);
        Ref<PresentationDocument> read = PPTXReaderWriter::PresentationFromPPTXDocument(*again);
        Slide* first = read->FindSlideByIndex(0);
        ASSERT_TRUE(first);
        KelmoComplexShapeWithLine* line = nullptr;
        for (uint32_t i = 0; i < first->GetObjectCount() && !line; ++i) {
            RefPtr<PresentationGraphicWrapper> entry = first->GetObjectAtIndex(i);
            line = entry ? DynamicCast<KelmoComplexShapeWithLine>(entry->GetGraphic()) : nullptr;
        }
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetStartArrowWidth(), c.readWidth);
        EXPECT_EQ(line->GetStartArrowLength(), c.readLength);
    }
}

} // namespace
} // namespace kelmo::pptxtest
