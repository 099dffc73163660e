// Objects inserted and deleted on a slide view in a window reach the saved
// file: slide 2 of a PPTX and of a PPT of the corpus, opened through the
// document service, read back by our reader here and, with
// KELMO_SLIDE_EDITS_OUT set, by lxml and LibreOffice
// (tests/interop/slide_view_edits_libreoffice.sh).

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelmo::slideviewedits {
namespace {

struct Box {
    double left, top, right, bottom;
};

// The slide's own drawn objects, members of groups in place of their
// groups, in tree order.
std::vector<Box> OwnBoxes(Slide& slide)
{
    std::vector<Box> out;
    std::vector<KelmoObjectGroup*> open { slide.GetTopLevelObjects() };
    while (!open.empty()) {
        KelmoObjectGroup* group = open.back();
        open.pop_back();
        for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i) {
            Object* member = group->GetSubObjects()->ObjectAt(i);
            if (auto* inner = DynamicCast<KelmoObjectGroup>(member)) {
                open.push_back(inner);
            } else if (auto* object = DynamicCast<KelmoObjectBase>(member)) {
                Box b {};
                object->GetExtent(&b.left, &b.top, &b.right, &b.bottom);
                out.push_back(b);
            }
        }
    }
    return out;
}

bool Near(const Box& a, const Box& b, double inches)
{
    return std::fabs(a.left - b.left) <= inches && std::fabs(a.top - b.top) <= inches
        && std::fabs(a.right - b.right) <= inches && std::fabs(a.bottom - b.bottom) <= inches;
}

size_t CountNear(const std::vector<Box>& boxes, const Box& want, double inches)
{
    size_t n = 0;
    for (const Box& b : boxes)
        n += Near(b, want, inches);
    return n;
}

RefPtr<UIImage> Picture(int w, int h)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0xC0;
        rgba[i + 1] = 0x40;
        rgba[i + 2] = 0x20;
        rgba[i + 3] = 0xFF;
    }
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
    return image ? RefPtr<UIImage>(UIImage::Create(*image)) : nullptr;
}

struct Deck {
    const char* path;
    bool ppt;
};

class SlideViewEdits : public testing::TestWithParam<Deck> { };

TEST_P(SlideViewEdits, InsertedAndDeletedObjectsReachTheSavedFile)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const std::string path = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/" + GetParam().path;
    DocumentOpenResult opened = DocumentService::OpenFile(path, {});
    ASSERT_TRUE(opened.document && opened.document->GetPresentation()) << path;
    PresentationDocument& deck = *opened.document->GetPresentation();
    Slide* slide = deck.FindSlideByIndex(1);
    ASSERT_TRUE(slide);
    const double inches = deck.GetSlideWidth(), tall = deck.GetSlideHeight();
    const double width = 720, height = 720 * tall / inches;
    UITestHarness harness(UIScreenProfile::Tablet());
    RefPtr<SingleSlideView> view = DocumentScreens::slideView(slide, { 0, 0, width, height }, inches, true);
    ASSERT_TRUE(view);
    harness.window().addSubview(*view);
    harness.advance(0);

    const std::vector<Box> before = OwnBoxes(*slide);
    ASSERT_FALSE(before.empty());
    const double cx = inches / 2, cy = tall / 2, side = inches / 4;
    const Box square { cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2 };

    Ref<DorvelTriangle> right = DorvelTriangle::Create(nullptr, String::Create(u"rtTriangle").get());
    right->SetIsRightTriangle_(true);
    Ref<KelmoImage> templatePicture = KelmoImage::Create(nullptr, nullptr);
    Ref<ImageAttributes1> bytes = ImageAttributes1::Create();
    {
        std::vector<uint8_t> rgba(300 * 200 * 4, 0x80);
        bytes->SetData(Data::Create(ImageDecoder::EncodePNG(300, 200, rgba)).get());
        bytes->m_type = ImageAttributes1::kImagePNG;
        bytes->m_uiOriginalWidth = 300;
        bytes->m_uiOriginalHeight = 200;
    }
    templatePicture->SetImage(bytes.get());
    const std::vector<Ref<KelmoObjectBase>> templates = {
        DorvelRectangle::Create(nullptr, String::Create(u"rect").get()),
        right,
        DorvelPolygon::Create(nullptr, 7, String::Create(u"heptagon").get()),
        DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get()),
        KelmoCallout::Create(nullptr, String::Create(u"wedgeRectCallout").get()),
        templatePicture,
    };
    for (const Ref<KelmoObjectBase>& made : templates)
        ASSERT_TRUE(view->insertDorvelObjectFromObject(made.get()));
    ASSERT_TRUE(view->insertImage(*Picture(2000, 1000)));
    // The first frame of the deck's own objects (a member of a group
    // among them) goes.
    BaseOfficeDocumentFrameView* gone = nullptr;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : view->viewObjects()) {
        const Object* up = frame->GetDorvelObjectBase();
        for (uint32_t depth = 0; !gone && up && depth < 64; ++depth) {
            if (up == slide->GetTopLevelObjects())
                gone = frame.get();
            auto* shape = DynamicCast<KelmoObjectBase>(const_cast<Object*>(up));
            up = shape ? shape->GetParent() : nullptr;
        }
        if (gone)
            break;
    }
    ASSERT_TRUE(gone);
    Box goneBox {};
    gone->GetDorvelObjectBase()->GetExtent(&goneBox.left, &goneBox.top, &goneBox.right, &goneBox.bottom);
    view->frameViewShouldBeRemoved(*gone);
    harness.advance(0);

    DocumentSaveResult saved = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
    ASSERT_TRUE(saved.bytes);
    DocumentOpenResult again = DocumentService::OpenData(saved.bytes.releaseNonNull(), {});
    ASSERT_TRUE(again.document && again.document->GetPresentation());
    Slide* back = again.document->GetPresentation()->FindSlideByIndex(1);
    ASSERT_TRUE(back);
    const std::vector<Box> after = OwnBoxes(*back);
    // A PPT stores master units (576 an inch), a PPTX EMU.
    const double tolerance = GetParam().ppt ? 1.0 / 576 + 1e-9 : 1.0 / 914400 + 1e-9;
    // A PPT's records have no shape type for a seven-sided polygon: it is
    // not written there (yet).
    const size_t shapes = GetParam().ppt ? 4 : 5;
    EXPECT_EQ(after.size(), before.size() - 1 + shapes + 2);
    EXPECT_EQ(CountNear(after, square, tolerance), shapes) << "rectangle, triangle, heptagon, ellipse, callout";
    const double pw = inches / 2;
    const Box templated { cx - pw / 2, cy - pw / 3, cx + pw / 2, cy + pw / 3 };
    EXPECT_EQ(CountNear(after, templated, tolerance), 1u) << "the picture template: half wide, its 3:2 aspect";
    const Box inserted { cx - pw / 2, cy - pw / 4, cx + pw / 2, cy + pw / 4 };
    EXPECT_EQ(CountNear(after, inserted, tolerance), 1u) << "the 2,000 x 1,000 picture: half wide, 2:1";
    // The inserted picture's line: on, black, 0 pt.
    {
        const Array* objects = back->GetTopLevelObjects()->GetSubObjects();
        size_t lined = 0;
        for (uint32_t i = 0; i < objects->Count(); ++i) {
            auto* picture = DynamicCast<KelmoImage>(objects->ObjectAt(i));
            KelmoLineStyle* line = picture ? picture->GetLineStyle() : nullptr;
            Box b {};
            if (picture)
                picture->GetExtent(&b.left, &b.top, &b.right, &b.bottom);
            if (line && Near(b, inserted, tolerance)) {
                ++lined;
                EXPECT_TRUE(line->GetHasLine());
                EXPECT_EQ(line->GetColor_(), 0x000000FFu);
                // The DrawingML reader keeps its default width for an
                // explicit w="0" (the file's own 0 is checked by lxml).
                if (GetParam().ppt) {
                    EXPECT_EQ(line->GetThickness(), 0);
                }
            }
        }
        EXPECT_EQ(lined, 1u);
    }
    // Every other object stays where it was; the deleted one is gone.
    size_t kept = 0;
    for (const Box& b : before)
        kept += CountNear(after, b, tolerance) > 0;
    EXPECT_EQ(kept, before.size() - CountNear(before, goneBox, 1e-9));
    EXPECT_EQ(CountNear(after, goneBox, tolerance), 0u);

    if (const char* out = std::getenv("KELMO_SLIDE_EDITS_OUT")) {
        DocumentSaveResult written = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
        ASSERT_TRUE(written.bytes);
        const std::string name = std::string(out) + (GetParam().ppt ? "/edited.ppt" : "/edited.pptx");
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_TRUE(file) << name;
        const size_t put = std::fwrite(written.bytes->Bytes(), 1, written.bytes->Length(), file);
        std::fclose(file);
        ASSERT_EQ(put, written.bytes->Length());
    }
}

// Typing on a text box low on the slide with the keyboard up: the scroll
// view holding the slide moves the caret's line to 20 points above the
// keyboard and toolbar; a caret already clear of them, or no shape
// selected, scrolls nothing, and nothing scrolls back.
TEST(SlideViewScroll, TheCaretIsKeptAboveTheKeyboard)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const std::string path
        = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/poi/slideshow/61515.pptx";
    DocumentOpenResult opened = DocumentService::OpenFile(path, {});
    ASSERT_TRUE(opened.document && opened.document->GetPresentation());
    PresentationDocument& deck = *opened.document->GetPresentation();
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<UIScrollView> scroller = UIScrollView::Create({ 0, 0, 720, 540 });
    scroller->setContentSize({ 720, 2000 });
    harness.window().addSubview(scroller);
    RefPtr<SingleSlideView> view
        = DocumentScreens::slideView(deck.FindSlideByIndex(0), { 0, 0, 720, 540 }, deck.GetSlideWidth(), true);
    ASSERT_TRUE(view);
    scroller->addSubview(*view);
    view->setAllowScrollAnimations(false);
    harness.advance(0);
    // The lowest placeholder.
    RectangleFrameView* low = nullptr;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : view->viewObjects())
        if (auto* r = dynamic_cast<RectangleFrameView*>(frame.get()); r && (!low || r->frame().y > low->frame().y))
            low = r;
    ASSERT_TRUE(low);
    view->contentChanged();
    EXPECT_EQ(scroller->contentOffset().y, 0) << "nothing selected";
    view->setActiveFrameView(low);
    ShapeTextView* text = low->shapeTextView();
    ASSERT_TRUE(text);
    text->becomeFirstResponder();
    text->SetText(u"A line typed low on the slide");
    harness.advance(0);
    auto caretBottom = [&] {
        const GraphicsRect caret = text->caretRectForPosition(text->endOfDocument().get());
        return text->convertPointToView({ caret.x, caret.MaxY() }, scroller.get()).y - scroller->contentOffset().y;
    };
    const double bottom = caretBottom();
    ASSERT_TRUE(std::isfinite(bottom));
    // The keyboard leaves room below the caret: no scroll.
    view->setCombinedKeyboardAndToolbarHeight(std::max(0.0, 540 - bottom - 60));
    view->contentChanged();
    EXPECT_EQ(scroller->contentOffset().y, 0);
    // The keyboard covers the caret's line.
    view->setCombinedKeyboardAndToolbarHeight(540 - bottom + 50);
    const double visible = 540 - view->combinedKeyboardAndToolbarHeight();
    view->contentChanged();
    const double moved = scroller->contentOffset().y;
    EXPECT_GT(moved, 60);
    EXPECT_NEAR(caretBottom(), visible - 20, 6);
    // Clear of the keyboard now: a second change keeps the offset, and a
    // lower keyboard does not scroll back.
    view->contentChanged();
    EXPECT_EQ(scroller->contentOffset().y, moved);
    view->setCombinedKeyboardAndToolbarHeight(0);
    view->contentChanged();
    EXPECT_EQ(scroller->contentOffset().y, moved);
    text->resignFirstResponder();
}

// A picture template is half the view wide; its height follows the stored
// original sides when both are positive, else the decoded picture's pixels
// (no sides stored, a side past 32,767 pixels read back negative), else it
// is a square.
TEST(SlideViewEdits, APictureTemplatesAspectNeverDividesByItsStoredSides)
{
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Slide* slide = deck->NewSlide();
    ASSERT_TRUE(slide);
    RefPtr<SingleSlideView> view = DocumentScreens::slideView(slide, { 0, 0, 720, 540 }, 10, true);
    ASSERT_TRUE(view);
    struct Case {
        int16_t width, height;
        bool decodable;
        double expectedHeight; // inches, the width being 5
    } cases[] = {
        { 300, 200, true, 5.0 * 200 / 300 },
        { 0, 0, true, 5.0 * 100 / 400 }, // the pixels: 400 x 100
        { -25536, 100, true, 5.0 * 100 / 400 },
        { 300, -1, true, 5.0 * 100 / 400 },
        { 0, 0, false, 5.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Ref<ImageAttributes1> bytes = ImageAttributes1::Create();
        std::vector<uint8_t> rgba(400 * 100 * 4, 0x60);
        bytes->SetData(c.decodable ? Data::Create(ImageDecoder::EncodePNG(400, 100, rgba)).get()
                                   : Data::Create(std::vector<uint8_t>(32, 7)).get());
        bytes->m_type = ImageAttributes1::kImagePNG;
        bytes->m_uiOriginalWidth = c.width;
        bytes->m_uiOriginalHeight = c.height;
        Ref<KelmoImage> made = KelmoImage::Create(nullptr, nullptr);
        made->SetImage(bytes.get());
        RefPtr<BaseOfficeDocumentFrameView> frame = view->insertDorvelObjectFromObject(made.get());
        ASSERT_TRUE(frame);
        Box b {};
        frame->GetDorvelObjectBase()->GetExtent(&b.left, &b.top, &b.right, &b.bottom);
        EXPECT_NEAR(b.right - b.left, 5, 1e-9);
        EXPECT_NEAR(b.bottom - b.top, c.expectedHeight, 1e-9);
        EXPECT_NEAR((b.top + b.bottom) / 2, 3.75, 1e-9) << "centred";
    }
}

INSTANTIATE_TEST_SUITE_P(Decks, SlideViewEdits,
    testing::Values(Deck { "generated/gen-pptx-lo-shapes.pptx", false }, Deck { "generated/gen-pptx-lo.ppt", true }),
    [](const testing::TestParamInfo<Deck>& info) { return info.param.ppt ? std::string("ppt") : std::string("pptx"); });

} // namespace
} // namespace kelmo::slideviewedits
