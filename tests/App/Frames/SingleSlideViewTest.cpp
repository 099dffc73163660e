#include "App/Frames/SlideTestDecks.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/Printing/SlidePrinting.h"
#include "App/Printing/FilePrintOutput.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "App/Classes/Slides/LaserDotView.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace kelmo::singleslide {
namespace {

// A deck whose first slide holds an empty centred title and an empty
// subtitle (both anchored as their layout says: the title at the bottom,
// the subtitle at the top).
RefPtr<PresentationDocument> EmptyPlaceholderDeck()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const std::string path
        = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/poi/slideshow/61515.pptx";
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 26);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    return PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
}

using frametest::CorpusDeck;

// The paragraphs of the slide's own objects' text, in object order.
std::vector<Paragraph1*> ParagraphsOfSlide(Slide& slide)
{
    std::vector<Paragraph1*> out;
    for (uint32_t i = 0; i < slide.GetObjectCount(); ++i) {
        RefPtr<PresentationGraphicWrapper> entry = slide.GetObjectAtIndex(i);
        auto* shape
            = entry && entry->IsFromSlide() ? DynamicCast<KelmoGraphicObjectBase>(entry->GetGraphic()) : nullptr;
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
        auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
        for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p)
            if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(p)))
                out.push_back(paragraph);
    }
    return out;
}

// The paragraphs of the slide's own objects' text and of its tables'
// cells, in object order.
std::vector<Paragraph1*> ParagraphsInSlide(Slide& slide)
{
    std::vector<Paragraph1*> out = ParagraphsOfSlide(slide);
    for (uint32_t i = 0; i < slide.GetObjectCount(); ++i) {
        RefPtr<PresentationGraphicWrapper> entry = slide.GetObjectAtIndex(i);
        auto* table = entry && entry->IsFromSlide() ? DynamicCast<KelmoTable>(entry->GetGraphic()) : nullptr;
        for (uint32_t r = 0; table && r < table->GetRowCount(); ++r)
            for (uint32_t c = 0; c < table->GetRow(r)->GetCellCount(); ++c) {
                KelmoCell* cell = table->GetRow(r)->GetCell(c);
                KelmoGraphicObjectBase* box = cell ? cell->GetRectangle() : nullptr;
                RefPtr<KelmoDocumentObject> text = box ? box->GetEmbeddedText(false) : nullptr;
                auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
                auto* section
                    = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
                for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p)
                    if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(p)))
                        out.push_back(paragraph);
            }
    }
    return out;
}

CharacterStyle* FirstRunStyle(Paragraph1& paragraph)
{
    for (uint32_t r = 0; r < paragraph.GetObjectCount(); ++r)
        if (auto* run = DynamicCast<TextRun>(paragraph.GetObject(r)))
            return run->GetCharacterStyle();
    return nullptr;
}

std::string Utf8(const String* text)
{
    return text ? text->UTF8() : std::string("(none)");
}

// 720 × 540 view units for the 10 × 7.5 inch slide: a unit a point.
RefPtr<SingleSlideView> ViewOf(PresentationDocument& deck, bool edit)
{
    const GraphicsRect frame { 0, 0, 720, 540 };
    return DocumentScreens::slideView(deck.FindSlideByIndex(0), frame, deck.GetSlideWidth(), edit);
}

std::vector<RectangleFrameView*> Placeholders(SingleSlideView& view)
{
    std::vector<RectangleFrameView*> out;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : view.viewObjects()) {
        auto* rectangle = dynamic_cast<RectangleFrameView*>(frame.get());
        auto* shape = rectangle ? dynamic_cast<KelmoGraphicObjectBase*>(rectangle->GetDorvelObjectBase()) : nullptr;
        if (shape && shape->GetShapeType_() != 0)
            out.push_back(rectangle);
    }
    return out;
}

std::u16string TextOf(ShapeTextView& view)
{
    DocumentContent* content = view.GetDocument() ? view.GetDocument()->GetDocumentContent() : nullptr;
    std::u16string out;
    if (content)
        out = std::u16string(content->GetText()->View());
    while (!out.empty() && (out.back() == u'\r' || out.back() == u'\n'))
        out.pop_back();
    return out;
}

// Inked pixels, placed from the top left of their bounds.
struct InkMask {
    std::vector<std::pair<int, int>> points;
    size_t count() const { return points.size(); }
    static InkMask From(std::vector<std::pair<int, int>> at)
    {
        int x0 = INT32_MAX, y0 = INT32_MAX;
        for (const auto& [x, y] : at) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
        }
        for (auto& [x, y] : at) {
            x -= x0;
            y -= y0;
        }
        std::sort(at.begin(), at.end());
        return { std::move(at) };
    }
    InkMask mirrored() const
    {
        int y1 = 0;
        for (const auto& p : points)
            y1 = std::max(y1, p.second);
        std::vector<std::pair<int, int>> flipped;
        for (const auto& [x, y] : points)
            flipped.push_back({ x, y1 - y });
        return From(std::move(flipped));
    }
    // Where the ink's weight lies down its height: 0 top, 1 bottom.
    double depth() const
    {
        int y1 = 0;
        double sum = 0;
        for (const auto& p : points) {
            y1 = std::max(y1, p.second);
            sum += p.second;
        }
        return points.empty() || y1 == 0 ? 0 : sum / double(points.size()) / y1;
    }
};

// A picture's ink as it shows over white, its first row on top.
InkMask InkMaskOf(const GraphicsImage& image)
{
    const std::vector<GraphicsPixel> pixels = image.GetPixels();
    std::vector<std::pair<int, int>> at;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const GraphicsPixel& p = pixels[size_t(y) * image.GetWidth() + x];
            // Unpremultiplied: laid over white.
            if (p.red * p.alpha / 255 + 255 - p.alpha < 200)
                at.push_back({ x, y });
        }
    return InkMask::From(std::move(at));
}

struct SlidePicture {
    RefPtr<GraphicsContext> context;
    // Rows of the rectangle holding grey or darker pixels, its 3-unit rim
    // (where the light outline lies) left out; counted from its top.
    std::vector<int> inkRows(const GraphicsRect& r) const
    {
        std::vector<int> rows;
        for (int y = int(r.y) + 3; y < int(r.MaxY()) - 3; ++y)
            for (int x = int(r.x) + 3; x < int(r.MaxX()) - 3; ++x)
                if (context->GetPixel(x, y).red < 200) {
                    rows.push_back(y - int(r.y));
                    break;
                }
        return rows;
    }
    // Inked pixels of the rectangle, its rim left out.
    InkMask inkMask(const GraphicsRect& r) const
    {
        std::vector<std::pair<int, int>> at;
        for (int y = int(r.y) + 3; y < int(r.MaxY()) - 3; ++y)
            for (int x = int(r.x) + 3; x < int(r.MaxX()) - 3; ++x)
                if (context->GetPixel(x, y).red < 200)
                    at.push_back({ x, y });
        return InkMask::From(std::move(at));
    }
    bool outlineAt(const GraphicsRect& r) const
    {
        for (double x : { r.x - 1, r.x, r.x + 1 }) {
            const GraphicsPixel p = context->GetPixel(int(x), int(r.y + r.height / 2));
            if (p.red > 140 && p.red < 200 && p.red == p.blue)
                return true;
        }
        return false;
    }
};

SlidePicture Picture(SingleSlideView& view)
{
    SlidePicture p { GraphicsContext::CreateImage(720, 540) };
    p.context->Clear({ 1, 1, 1, 1 });
    view.drawSlideInContext(*p.context);
    return p;
}

// The shape's rectangle in the slide view's units.
GraphicsRect ShapeBox(RectangleFrameView& frame, SingleSlideView& view)
{
    return frame.convertRectToView(frame.GetRectInner(), &view);
}

TEST(SingleSlideView, PromptsKeysFollowThePlaceholderKind)
{
    for (int title : { 1, 3, 6, 8, 19 })
        EXPECT_EQ(SingleSlideView::placeholderPromptKey(title), u"Double tap to add title") << title;
    for (int subtitle : { 9, 18 })
        EXPECT_EQ(SingleSlideView::placeholderPromptKey(subtitle), u"Double tap to add subtitle") << subtitle;
    for (int other : { 0, 2, 7, 12, 21, -1, 1000 })
        EXPECT_EQ(SingleSlideView::placeholderPromptKey(other), u"Double tap to add text") << other;
}

TEST(SingleSlideView, EmptyPlaceholdersShowTheirPromptsInEditModeOnly)
{
    RefPtr<PresentationDocument> deck = EmptyPlaceholderDeck();
    ASSERT_TRUE(deck) << "corpus/poi/slideshow/61515.pptx";
    RefPtr<SingleSlideView> edit = ViewOf(*deck, true);
    std::vector<RectangleFrameView*> frames = Placeholders(*edit);
    ASSERT_EQ(frames.size(), 2u);
    const std::u16string expected[] = { u"Double tap to add title", u"Double tap to add subtitle" };
    std::vector<GraphicsRect> boxes;
    const SlidePicture shown = Picture(*edit);
    for (size_t i = 0; i < frames.size(); ++i) {
        RectangleFrameView& frame = *frames[i];
        ASSERT_TRUE(frame.placeholderTextView()) << i;
        EXPECT_EQ(TextOf(*frame.placeholderTextView()), expected[i]);
        EXPECT_TRUE(frame.showsPlaceholderPrompt()) << i;
        boxes.push_back(ShapeBox(frame, *edit));
        EXPECT_FALSE(shown.inkRows(boxes[i]).empty()) << "the prompt is drawn in edit mode, " << i;
        EXPECT_TRUE(shown.outlineAt(boxes[i])) << i;
    }
    // The subtitle is anchored at the top: its prompt's ink lies in the
    // box's first lines, and reads as the prompt's own picture does, top
    // row first (not mirrored).
    const std::vector<int> rows = shown.inkRows(boxes[1]);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.back(), 30) << "the subtitle's prompt lies at the top of its " << boxes[1].height << "-unit box";
    GraphicsImage* cached = frames[1]->GetPlaceholderImage();
    ASSERT_TRUE(cached);
    const InkMask drawn = shown.inkMask(boxes[1]), own = InkMaskOf(*cached);
    ASSERT_GT(own.count(), 50u);
    // A line of Latin text carries its weight below its middle (the x-height
    // over few descenders); mirrored, above it.
    EXPECT_GT(own.depth(), 0.55);
    EXPECT_GT(drawn.depth(), 0.55) << "the prompt is drawn as its picture reads, top row first";
    EXPECT_LT(std::abs(drawn.depth() - own.depth()), std::abs(drawn.depth() - own.mirrored().depth()));

    // The show and printing: no prompt, no outline, nothing drawn at all
    // for the two empty placeholders.
    RefPtr<SingleSlideView> play = ViewOf(*deck, false);
    std::vector<RectangleFrameView*> played = Placeholders(*play);
    ASSERT_EQ(played.size(), 2u);
    const SlidePicture printed = Picture(*play);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_FALSE(played[i]->showsPlaceholderPrompt()) << i;
        EXPECT_TRUE(printed.inkRows(boxes[i]).empty()) << "no prompt in play mode, " << i;
    }
    // An editing view switched to play mode drops its prompts as well.
    edit->setPlayMode(true);
    EXPECT_TRUE(Picture(*edit).inkRows(boxes[0]).empty());
    edit->setPlayMode(false);
    EXPECT_FALSE(Picture(*edit).inkRows(boxes[0]).empty());
}

TEST(SingleSlideView, TypingIntoAPlaceholderHidesItsPromptUntilTheTextIsDeleted)
{
    RefPtr<PresentationDocument> deck = EmptyPlaceholderDeck();
    ASSERT_TRUE(deck);
    RefPtr<SingleSlideView> view = ViewOf(*deck, true);
    std::vector<RectangleFrameView*> frames = Placeholders(*view);
    ASSERT_EQ(frames.size(), 2u);
    RectangleFrameView& title = *frames[0];
    const GraphicsRect inner = ShapeBox(title, *view);
    ShapeTextView* own = title.shapeTextView();
    ASSERT_TRUE(own);
    own->SetText(u"Q");
    EXPECT_FALSE(title.showsPlaceholderPrompt());
    EXPECT_FALSE(Picture(*view).outlineAt(inner)) << "typed: the outline goes with the prompt";
    own->deleteBackwardFromInsertionPoint();
    ASSERT_TRUE(own->GetDocument()->IsEmpty());
    EXPECT_TRUE(title.showsPlaceholderPrompt());
    title.setNeedsLayout();
    EXPECT_TRUE(Picture(*view).outlineAt(inner)) << "deleted: the prompt is back";
}

TEST(SingleSlideView, SettingTheShownSlideAgainKeepsItsFrames)
{
    RefPtr<PresentationDocument> deck = EmptyPlaceholderDeck();
    ASSERT_TRUE(deck);
    RefPtr<SingleSlideView> view = ViewOf(*deck, true);
    const std::vector<RectangleFrameView*> before = Placeholders(*view);
    view->setPage(deck->FindSlideByIndex(0));
    EXPECT_EQ(Placeholders(*view), before);
    // No slide: a blank view.
    view->setPage(nullptr);
    EXPECT_TRUE(view->viewObjects().empty());
    const SlidePicture blank = Picture(*view);
    EXPECT_TRUE(blank.inkRows({ 0, 0, 720, 540 }).empty());
}

TEST(SingleSlideView, LoadingASlideWalksItsShapesOnceNotOnceAShape)
{
    // Each shape's frame asks for the slide group's extent; a frame's
    // prompt copy of the shape's text reset that extent, so every shape
    // walked all the others.
    for (uint32_t shapes : { 40u, 400u }) {
        SCOPED_TRACE(shapes);
        RefPtr<PresentationDocument> deck = EmptyPlaceholderDeck();
        ASSERT_TRUE(deck);
        Slide* slide = deck->FindSlideByIndex(0);
        for (uint32_t i = 0; i < shapes; ++i) {
            const double x = (i % 20) * 0.4, y = (i / 20 % 15) * 0.4;
            ASSERT_TRUE(slide->NewRectangle(x, y, x + 0.3, y + 0.3));
        }
        KelmoObjectGroup* objects = slide->GetObjects();
        const uint64_t before = objects->GetMemberSizeWalks_();
        RefPtr<SingleSlideView> view = ViewOf(*deck, false);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->viewObjects().size(), shapes + 2);
        EXPECT_LE(objects->GetMemberSizeWalks_() - before, 4u) << "walks of the slide's shapes while loading";
    }
}

// The frame of a shape on a slide, found through its object.
ShapeFrameView* FrameOfShape(SingleSlideView& view, const KelmoObjectBase* object)
{
    for (const Ref<UIView>& frame : view.framesOfObject(object))
        if (auto* shape = dynamic_cast<ShapeFrameView*>(frame.get()))
            return shape;
    return nullptr;
}

// Pixels of the box that differ between two pictures of the slide.
size_t ChangedPixels(const SlidePicture& a, const SlidePicture& b, const GraphicsRect& r)
{
    size_t changed = 0;
    for (int y = int(r.y); y < int(r.MaxY()); ++y)
        for (int x = int(r.x); x < int(r.MaxX()); ++x) {
            const GraphicsPixel p = a.context->GetPixel(x, y), q = b.context->GetPixel(x, y);
            changed += p.red != q.red || p.green != q.green || p.blue != q.blue;
        }
    return changed;
}

TEST(SingleSlideView, AShapesTextViewIsMadeForTextItShowsOrWhenAskedFor)
{
    // A text view (its layout, pages and copies) costs many times the
    // shape itself: a shape without text gets one only once its text is
    // asked for or text reaches it.
    enum class Text { None, EmptyBody, Words };
    struct Case {
        const char* name;
        Text text;
        bool madeOnDrawing;
    };
    const Case cases[] = {
        { "no text body", Text::None, false },
        { "an empty text body", Text::EmptyBody, false },
        { "text", Text::Words, true },
    };
    // The deck's first slide with one more rectangle, holding text as said.
    auto deckWith = [](Text text, KelmoGraphicObjectBase** shape) -> RefPtr<PresentationDocument> {
        RefPtr<PresentationDocument> deck = EmptyPlaceholderDeck();
        *shape = deck ? dynamic_cast<KelmoGraphicObjectBase*>(deck->FindSlideByIndex(0)->NewRectangle(1, 1, 5, 2))
                      : nullptr;
        if (!*shape || text == Text::None)
            return *shape ? deck : nullptr;
        auto* document = DynamicCast<DocumentBase>((*shape)->GetEmbeddedText(true)->GetOrCreateEmbeddedDocument());
        RefPtr<DocumentPosition> start = document ? document->GetStartPosition() : nullptr;
        if (!start || (text == Text::Words && !document->InsertText(*start, u"Shape words")))
            return nullptr;
        return deck;
    };
    KelmoGraphicObjectBase* bareShape = nullptr;
    RefPtr<PresentationDocument> bareDeck = deckWith(Text::None, &bareShape);
    ASSERT_TRUE(bareDeck);
    RefPtr<SingleSlideView> bareView = ViewOf(*bareDeck, false);
    ASSERT_TRUE(bareView);
    const SlidePicture bare = Picture(*bareView);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KelmoGraphicObjectBase* shape = nullptr;
        RefPtr<PresentationDocument> deck = deckWith(c.text, &shape);
        ASSERT_TRUE(deck);
        RefPtr<SingleSlideView> view = ViewOf(*deck, false);
        ASSERT_TRUE(view);
        ShapeFrameView* frame = FrameOfShape(*view, shape);
        ASSERT_TRUE(frame);
        const SlidePicture before = Picture(*view);
        EXPECT_EQ(frame->madeShapeTextView() != nullptr, c.madeOnDrawing);
        const GraphicsRect box = frame->convertRectToView(frame->bounds(), view.get());
        EXPECT_EQ(ChangedPixels(before, bare, box) > 20, c.text == Text::Words) << "the text's drawing";
        if (c.text == Text::Words)
            continue;
        // Text put into the shape after the slide was shown is drawn.
        auto* document = DynamicCast<DocumentBase>(shape->GetEmbeddedText(true)->GetOrCreateEmbeddedDocument());
        ASSERT_TRUE(document);
        RefPtr<DocumentPosition> start = document->GetStartPosition();
        ASSERT_TRUE(start && document->InsertText(*start, u"Shape words"));
        frame->setNeedsDisplay();
        EXPECT_GT(ChangedPixels(before, Picture(*view), box), 20u) << "text reaching the shape was not drawn";
        ASSERT_TRUE(frame->madeShapeTextView());
        EXPECT_EQ(frame->madeShapeTextView()->GetDocument(), document);
    }
}

TEST(SingleSlideView, AskingForAnEmptyShapesTextMakesItCentredAsBefore)
{
    // Typing into a shape without text starts a centred paragraph in the
    // shape's own new text, unless the shape is a text box.
    for (bool textBox : { false, true }) {
        SCOPED_TRACE(textBox ? "a text box" : "a rectangle");
        RefPtr<PresentationDocument> deck = EmptyPlaceholderDeck();
        ASSERT_TRUE(deck);
        auto* shape = dynamic_cast<DorvelRectangle*>(deck->FindSlideByIndex(0)->NewRectangle(1, 1, 5, 2));
        ASSERT_TRUE(shape);
        shape->SetTextBox_(textBox);
        RefPtr<SingleSlideView> view = ViewOf(*deck, true);
        ShapeFrameView* frame = view ? FrameOfShape(*view, shape) : nullptr;
        ASSERT_TRUE(frame);
        EXPECT_FALSE(shape->GetEmbeddedText(false)) << "showing the slide gave the shape a text";
        ShapeTextView* text = frame->shapeTextView();
        ASSERT_TRUE(text);
        RefPtr<KelmoDocumentObject> own = shape->GetEmbeddedText(false);
        ASSERT_TRUE(own);
        EXPECT_EQ(text->GetDocument(), own->GetEmbeddedDocument());
        EXPECT_EQ(text->isCentreAligned(), !textBox);
        EXPECT_EQ(frame->shapeTextView(), text) << "a second view was made";
    }
}

TEST(SingleSlideView, SlideTextTakesItsOwnMastersThemeFonts)
{
    // Runs naming the theme's heading or body face ("+mj-lt", "+mn-lt")
    // resolve through the master of their slide, not a default face.
    struct Case {
        const char* deck;
        uint32_t slide;
        const char* text;
        const char* face;
    };
    const Case cases[] = {
        { "45541_Footer.pptx", 0, "Removing financing obstacles through project structuring", "Times New Roman" },
        { "60810.pptx", 0, "Today\u2019s session", "Calibri" },
        { "themes.pptx", 0, "Standard Office theme", "Calibri" },
        // A deck of several masters: each slide its own master's faces.
        { "themes.pptx", 3, "Austin Theme", "Century Gothic" },
    };
    for (const Case& c : cases) {
        RefPtr<PresentationDocument> deck = CorpusDeck(c.deck);
        ASSERT_TRUE(deck) << c.deck;
        Slide* slide = deck->FindSlideByIndex(c.slide);
        ASSERT_TRUE(slide) << c.deck;
        bool found = false;
        for (Paragraph1* paragraph : ParagraphsOfSlide(*slide)) {
            for (uint32_t r = 0; r < paragraph->GetObjectCount() && !found; ++r) {
                auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
                if (!run || !run->GetText_() || run->GetText_()->UTF8() != c.text)
                    continue;
                found = true;
                ASSERT_TRUE(run->GetCharacterStyle());
                EXPECT_EQ(Utf8(run->GetCharacterStyle()->GetFontName()), c.face) << c.deck << ": " << c.text;
            }
        }
        EXPECT_TRUE(found) << c.deck << ": no run \"" << c.text << "\"";
    }
}

TEST(SingleSlideView, SlideBulletsTakeTheirLevelsFaceSizeAndColour)
{
    // 60810's first slide: level-one bullets "•" in the master's accent
    // colour at the text's size, level-two dashes likewise.
    RefPtr<PresentationDocument> deck = CorpusDeck("60810.pptx");
    ASSERT_TRUE(deck);
    Slide* slide = deck->FindSlideByIndex(0);
    ASSERT_TRUE(slide);
    ParagraphListNumbering numbering;
    int bullets = 0;
    for (Paragraph1* paragraph : ParagraphsOfSlide(*slide)) {
        auto* level = paragraph->GetParagraphStyle()
            ? DynamicCast<NonDocumentListLevelStyle>(paragraph->GetParagraphStyle()->GetListLevelStyle())
            : nullptr;
        if (!level || level->GetListType() != 2 || paragraph->GetGlyphLength() <= 1)
            continue;
        RefPtr<TextRun> label = numbering.GetListBulletOrNumberTextRun(*paragraph);
        ASSERT_TRUE(label);
        CharacterStyle* style = label->GetCharacterStyle();
        ASSERT_TRUE(style) << "the bullet has a style of its own";
        CharacterStyle* text = FirstRunStyle(*paragraph);
        ASSERT_TRUE(text);
        ++bullets;
        uint32_t colour = 0;
        ASSERT_TRUE(style->GetTextColorInternalEx(&colour, false));
        EXPECT_EQ(colour >> 8, 0xB9975Bu) << "the accent colour the level names";
        // Without a size of its own the bullet is the text's size.
        double scaled = 1;
        bool share = true;
        if (level->HasBits(ListLevelStyleBase::kBulletSize))
            scaled = level->GetBulletOrNumberFontSize(&share);
        const double expected = share ? text->GetFontSize() * scaled : scaled;
        EXPECT_NEAR(style->GetFontSize(), expected, 0.01);
        EXPECT_GE(style->GetFontSize(), 10) << "not the tiny default";
        if (level->GetBulletFontName()) {
            EXPECT_EQ(Utf8(style->GetFontName()), Utf8(level->GetBulletFontName()));
        }
    }
    EXPECT_GE(bullets, 6);
}

TEST(SingleSlideView, AShapeStylesTextColourIsOverTheDecksDefaultText)
{
    // A shape whose style names light text (fontRef lt1) over the deck's
    // default black: shapes.pptx's cloud and the gradient boxes' labels are
    // white; a text box without a style keeps the default.
    // A link in a table cell keeps the theme's link colour over the table
    // style's text colour.
    const struct {
        const char* deck;
        uint32_t slide;
        const char* text;
        uint32_t rgb;
    } cases[] = {
        { "shapes.pptx", 0, "Cloud", 0xFFFFFF },
        { "shapes.pptx", 0, "Learning PPTX", 0x000000 },
        { "minimal-gradient-fill-issue.pptx", 0, "linear", 0xFFFFFF },
        { "shapes.pptx", 4, "Web Page", 0x0000FF },
    };
    for (const auto& c : cases) {
        RefPtr<PresentationDocument> deck = CorpusDeck(c.deck);
        ASSERT_TRUE(deck) << c.deck;
        bool found = false;
        for (Paragraph1* paragraph : ParagraphsInSlide(*deck->FindSlideByIndex(c.slide)))
            for (uint32_t r = 0; r < paragraph->GetObjectCount() && !found; ++r) {
                auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
                if (!run || !run->GetText_() || run->GetText_()->UTF8() != c.text || !run->GetCharacterStyle())
                    continue;
                found = true;
                uint32_t colour = 0;
                ASSERT_TRUE(run->GetCharacterStyle()->GetTextColorInternalEx(&colour, false)) << c.text;
                EXPECT_EQ(colour >> 8, c.rgb) << c.deck << ": " << c.text;
            }
        EXPECT_TRUE(found) << c.deck << ": no run \"" << c.text << "\"";
    }
}

TEST(SingleSlideView, PrintedSlidesAddTheSpacesBetweenParagraphsAsTheScreenDoes)
{
    // aptia's sixth slide: items with 5 points before and 8 after. Printed
    // from anywhere the slide is laid out as the presentation screen lays
    // it out (13 points between items, not the larger 8), and the policy
    // the print found is there again after it.
    RefPtr<PresentationDocument> deck = CorpusDeck("aptia.pptx");
    ASSERT_TRUE(deck);
    SlideOutputOptions options;
    options.slide = 6;
    options.dpi = 36;
    LayoutPolicy& policy = LayoutPolicy::sharedInstance();
    ASSERT_TRUE(policy.shouldMergeSpaceBeforeAndAfter);
    test::MemoryPrintOutput printed;
    PrintSlides(*deck, printed, SlideOutputKind::PNG, options);
    EXPECT_TRUE(policy.shouldMergeSpaceBeforeAndAfter) << "restored";
    RefPtr<PresentationDocument> again = CorpusDeck("aptia.pptx");
    ASSERT_TRUE(again);
    policy.setShouldMergeSpaceBeforeAndAfter(false);
    test::MemoryPrintOutput screen;
    PrintSlides(*again, screen, SlideOutputKind::PNG, options);
    EXPECT_FALSE(policy.shouldMergeSpaceBeforeAndAfter) << "left as the screen set it";
    policy.setDefaultValueMergeSpaceBeforeAndAfter();
    ASSERT_FALSE(printed.bytes.empty());
    EXPECT_EQ(printed.bytes, screen.bytes);
}

TEST(SingleSlideView, GradientBackgroundsAreDrawn)
{
    // 45541's slides inherit a vertical blue gradient from their master.
    RefPtr<PresentationDocument> deck = CorpusDeck("45541_Footer.pptx");
    ASSERT_TRUE(deck);
    RefPtr<SingleSlideView> view = ViewOf(*deck, false);
    ASSERT_TRUE(view);
    KelmoFillStyle* fill = SingleSlideView::backgroundOfSlide(deck->FindSlideByIndex(0));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillGradient);
    const SlidePicture shown = Picture(*view);
    // The right edge, clear of the master's bands and the text.
    const GraphicsPixel top = shown.context->GetPixel(715, 200), bottom = shown.context->GetPixel(715, 530);
    for (const GraphicsPixel& p : { top, bottom }) {
        EXPECT_GT(p.blue, p.red + 60) << "blue, not white";
        EXPECT_GT(p.blue, 90);
    }
    EXPECT_NE(top.blue, bottom.blue) << "a gradient, not one colour";
}

TEST(SingleSlideView, ABackgroundIsFoundPastAPageHidingItsParentsShapes)
{
    // Master (solid red) <- layout hiding its master's shapes, no
    // background <- slide without one: the slide shows the master's.
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Ref<MasterSlide> master = MasterSlide::Create(deck.get());
    Ref<LayoutSlide> layout = LayoutSlide::Create(deck.get());
    Ref<Slide> slide = Slide::Create(deck.get());
    layout->SetParentSlide(master.get());
    slide->SetParentSlide(layout.get());
    layout->SetHideParentsGraphics_(true);
    master->SetBackgroundColor_(0xFF0000FF);
    EXPECT_EQ(SingleSlideView::backgroundOfSlide(slide.get()), master->GetOwnBackground_());
    EXPECT_EQ(SingleSlideView::backgroundOfSlide(nullptr), nullptr);
    // The nearest page with its own background wins.
    layout->SetBackgroundColor_(0x00FF00FF);
    EXPECT_EQ(SingleSlideView::backgroundOfSlide(slide.get()), layout->GetOwnBackground_());
    // A loop in the chain ends.
    slide->SetParentSlide(slide.get());
    EXPECT_EQ(SingleSlideView::backgroundOfSlide(slide.get()), nullptr);
    slide->SetParentSlide(nullptr);
}

TEST(SingleSlideView, TiledPictureBackgroundsRepeatAtTheirOwnSize)
{
    // themes.pptx's fifth slide: a texture tiled from the top left at 100 %.
    RefPtr<PresentationDocument> deck = CorpusDeck("themes.pptx");
    ASSERT_TRUE(deck);
    Slide* slide = deck->FindSlideByIndex(4);
    ASSERT_TRUE(slide);
    KelmoFillStyle* fill = SingleSlideView::backgroundOfSlide(slide);
    ASSERT_TRUE(fill);
    ASSERT_EQ(fill->GetFillType(), KelmoFillStyle::kFillPicture);
    ASSERT_TRUE(fill->IsTiled());
    EXPECT_EQ(fill->GetTileInfo().scaleX, 1);
    EXPECT_EQ(fill->GetTileInfo().scaleY, 1);
    EXPECT_EQ(fill->GetTileInfo().alignment, 0);
    EXPECT_FALSE(fill->GetTileInfo().flipX);
    const GraphicsRect frame { 0, 0, 720, 540 };
    RefPtr<SingleSlideView> view = DocumentScreens::slideView(slide, frame, deck->GetSlideWidth(), false);
    ASSERT_TRUE(view);
    const SlidePicture shown = Picture(*view);
    // The texture's paper colour at the slide's left edge, not white.
    const GraphicsPixel p = shown.context->GetPixel(4, 270);
    EXPECT_LT(p.blue, 235);
    EXPECT_GT(p.red, p.blue + 10);
}

TEST(SingleSlideView, PatternBackgroundsAreDrawnAndHostileTypesFallBack)
{
    // A pattern background: its two colours both show, for a type in the
    // table and for one past it (the first tile), never nothing.
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(deck.get());
    for (int type : { 5, 1000, -3 }) {
        KelmoFillStyle* fill = slide->CreateBackground();
        KelmoPattern* pattern = fill->GetOrCreatePattern();
        pattern->SetPatternType_(type);
        pattern->SetForegroundColor_(0xFF0000FF);
        pattern->SetBackgroundColor_(0x0000FFFF);
        ASSERT_EQ(fill->GetFillType(), KelmoFillStyle::kFillPattern);
        RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(80, 60);
        ASSERT_TRUE(c);
        c->Clear({ 1, 1, 1, 1 });
        SingleSlideView::drawSlideBackground(slide.get(), { 0, 0, 80, 60 }, *c);
        int red = 0, blue = 0, white = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const GraphicsPixel p = c->GetPixel(x, y);
                red += p.red > 200 && p.blue < 60;
                blue += p.blue > 200 && p.red < 60;
                white += p.red > 200 && p.green > 200 && p.blue > 200;
            }
        EXPECT_GT(red, 50) << type;
        EXPECT_GT(blue, 50) << type;
        EXPECT_EQ(white, 0) << type;
    }
    // Rectangles of no size or not finite draw nothing and do not fail.
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(10, 10);
    ASSERT_TRUE(c);
    c->Clear({ 1, 1, 1, 1 });
    for (GraphicsRect bad : { GraphicsRect { 0, 0, 0, 10 }, GraphicsRect { 0, 0, -5, 10 },
             GraphicsRect { 0, 0, std::nan(""), 10 }, GraphicsRect { INFINITY, 0, 10, 10 } })
        SingleSlideView::drawSlideBackground(slide.get(), bad, *c);
    EXPECT_EQ(c->GetPixel(5, 5).red, 255);
    EXPECT_EQ(c->GetPixel(5, 5).blue, 255);
}

TEST(SingleSlideView, ThemeBackgroundReferencesTakeTheirColour)
{
    // themes.pptx's third and fourth slides: their layouts name theme
    // background styles by reference (idx 1003) with a scheme colour for
    // the style's placeholder colour; the stops are that colour's shades,
    // opaque, not the unresolved transparent white.
    RefPtr<PresentationDocument> deck = CorpusDeck("themes.pptx");
    ASSERT_TRUE(deck);
    struct Case {
        uint32_t slide;
        bool greener; // the Austin theme's green, else the Office theme's beige
    } cases[] = { { 2, false }, { 3, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slide + 1);
        Slide* slide = deck->FindSlideByIndex(c.slide);
        ASSERT_TRUE(slide);
        KelmoFillStyle* fill = SingleSlideView::backgroundOfSlide(slide);
        ASSERT_TRUE(fill && fill->GetGradient());
        for (const RefPtr<Object>& element : fill->GetGradient()->GetGraduationColors()->Elements()) {
            const uint32_t rgba = DynamicCast<KelmoGraduationColor>(element.get())->GetColor_();
            EXPECT_EQ(rgba & 0xFF, 0xFFu) << std::hex << rgba;
        }
        RefPtr<SingleSlideView> view
            = DocumentScreens::slideView(slide, { 0, 0, 720, 540 }, deck->GetSlideWidth(), false);
        ASSERT_TRUE(view);
        const SlidePicture shown = Picture(*view);
        // The left edge, clear of the master's art and the text.
        const GraphicsPixel p = shown.context->GetPixel(4, 400);
        EXPECT_LT(int(p.red) + p.green + p.blue, 3 * 235) << "not white";
        if (c.greener)
            EXPECT_GT(p.green, p.blue + 40);
        else
            EXPECT_GT(p.red, p.blue + 5);
    }
}

TEST(SingleSlideView, ThemePictureBackgroundsTakeTheThemesPictureAndDuotone)
{
    // themes.pptx's eighth and ninth slides: their layouts name a theme
    // picture style, its picture named by the theme's own relationships
    // and recoloured by a duotone of the placeholder colour (bg2, then a
    // darker tx2): sandy, then dark brown; never white, never grey.
    RefPtr<PresentationDocument> deck = CorpusDeck("themes.pptx");
    ASSERT_TRUE(deck);
    struct Case {
        uint32_t slide;
        bool dark;
    } cases[] = { { 7, false }, { 8, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slide + 1);
        Slide* slide = deck->FindSlideByIndex(c.slide);
        ASSERT_TRUE(slide);
        KelmoFillStyle* fill = SingleSlideView::backgroundOfSlide(slide);
        ASSERT_TRUE(fill);
        ASSERT_EQ(fill->GetFillType(), KelmoFillStyle::kFillPicture);
        ASSERT_TRUE(fill->GetImage() && fill->GetImage()->GetData());
        ASSERT_TRUE(slide->GetAdjustPictureStyle());
        EXPECT_EQ(slide->GetAdjustPictureStyle()->GetRecolorType(), 5);
        RefPtr<SingleSlideView> view
            = DocumentScreens::slideView(slide, { 0, 0, 720, 540 }, deck->GetSlideWidth(), false);
        ASSERT_TRUE(view);
        const SlidePicture shown = Picture(*view);
        const GraphicsPixel p = shown.context->GetPixel(360, 60);
        EXPECT_GT(p.red, p.blue + 20) << "warm, not grey";
        if (c.dark)
            EXPECT_LT(int(p.red) + p.green + p.blue, 3 * 140);
        else
            EXPECT_GT(int(p.red) + p.green + p.blue, 3 * 180);
    }
}

// A corpus deck of any kind, opened by content as the app opens it.
RefPtr<ServiceDocument> OpenedDeck(const char* name)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const std::string path
        = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/poi/slideshow/" + name;
    DocumentService::OpenRequest request;
    DocumentOpenResult opened = DocumentService::OpenFile(path, request);
    return opened.document && opened.document->GetPresentation() ? opened.document : nullptr;
}

// The red, green and blue of each pixel of the top left width × height,
// each the mean of its 3 × 3 neighbourhood (clamped at the edges).
std::vector<int> Blurred(const GraphicsContext& picture, int width, int height)
{
    const std::vector<GraphicsPixel> pixels = picture.GetPixels();
    const int stride = picture.GetWidth();
    std::vector<int> out(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sum[3] = { 0, 0, 0 };
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const GraphicsPixel& p = pixels[size_t(std::clamp(y + dy, 0, height - 1)) * stride
                        + size_t(std::clamp(x + dx, 0, width - 1))];
                    sum[0] += p.red;
                    sum[1] += p.green;
                    sum[2] += p.blue;
                }
            for (int k = 0; k < 3; ++k)
                out[(size_t(y) * width + x) * 3 + k] = sum[k] / 9;
        }
    return out;
}

TEST(SingleSlideView, AWindowShowsWhatTheSlidesDrawingShows)
{
    // The slide in a window (the view draws its background, each frame
    // its fill, line, picture and text) against the same view drawn
    // straight into a picture, as printing and convert draw it: gradient,
    // tiled texture and picture backgrounds, master art and shapes, in
    // both modes.
    struct Case {
        const char* deck;
        uint32_t slide;
    };
    const std::initializer_list<Case> cases = { { "45541_Footer.pptx", 0 }, { "themes.pptx", 1 }, { "themes.pptx", 4 },
        { "shapes.pptx", 0 }, { "bug58718_008558.ppt", 0 }, { "45543.ppt", 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + " slide " + std::to_string(c.slide + 1));
        RefPtr<ServiceDocument> document = OpenedDeck(c.deck);
        ASSERT_TRUE(document);
        PresentationDocument* deck = document->GetPresentation();
        Slide* slide = deck->FindSlideByIndex(c.slide);
        ASSERT_TRUE(slide);
        const int width = 720, height = int(std::lround(720 * deck->GetSlideHeight() / deck->GetSlideWidth()));
        ASSERT_GT(height, 100);
        ASSERT_LE(height, 1000);
        const GraphicsRect frame { 0, 0, double(width), double(height) };
        // The window's full constructor for every deck; the play mode
        // convert uses once (only prompts and touches differ).
        for (bool edit : { true, false }) {
            if (!edit && &c != cases.begin())
                continue;
            SCOPED_TRACE(edit ? "edit mode" : "play mode");

            RefPtr<SingleSlideView> drawn = DocumentScreens::slideView(slide, frame, deck->GetSlideWidth(), edit);
            ASSERT_TRUE(drawn);
            RefPtr<GraphicsContext> straight = GraphicsContext::CreateImage(width, height);
            ASSERT_TRUE(straight);
            straight->Clear({ 1, 1, 1, 1 });
            drawn->drawSlideInContext(*straight);

            UITestHarness harness(UIScreenProfile::Tablet());
            RefPtr<SingleSlideView> shown = DocumentScreens::slideView(slide, frame, deck->GetSlideWidth(), edit);
            ASSERT_TRUE(shown);
            harness.window().addSubview(*shown);
            harness.advance(0);
            RefPtr<GraphicsContext> window = harness.render(1);
            ASSERT_TRUE(window);
            ASSERT_GE(window->GetWidth(), width);
            ASSERT_GE(window->GetHeight(), height);

            // The slides' image measure: both pictures under a 3 × 3 box
            // blur, a pixel differing when a channel moves by more than 40.
            const std::vector<int> a = Blurred(*straight, width, height), b = Blurred(*window, width, height);
            int differing = 0, coloured = 0;
            for (size_t i = 0; i < a.size(); i += 3) {
                differing
                    += std::max({ std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2]) })
                    > 40;
                coloured += std::min({ a[i], a[i + 1], a[i + 2] }) < 200;
            }
            const double share = double(differing) / (width * height);
            // Text is drawn by the same views both ways; glyph edges a
            // fraction of a pixel apart are all that may differ.
            EXPECT_LT(share, 0.01) << differing << " pixels differ";
            // Something besides white was drawn, so the match shows.
            EXPECT_GT(coloured, width * height / 50);
        }
    }
}

} // namespace
} // namespace kelmo::singleslide

namespace kelmo::singleslide {
namespace {

// The dot's frame on a view, none when it shows no dot.
std::optional<GraphicsRect> LaserDotFrame(SingleSlideView& view)
{
    for (UIView* child : view.subviews())
        if (child->tag() == LaserDotView::kTag)
            return child->frame();
    return std::nullopt;
}

void ExpectDotAt(SingleSlideView& view, double x, double y)
{
    const std::optional<GraphicsRect> dot = LaserDotFrame(view);
    ASSERT_TRUE(dot);
    EXPECT_NEAR(dot->x, x, 1e-9);
    EXPECT_NEAR(dot->y, y, 1e-9);
    EXPECT_DOUBLE_EQ(dot->width, 20);
    EXPECT_DOUBLE_EQ(dot->height, 20);
}

// A finger held 0.6 s on a playing slide shows the dot 10 points left of
// and 45 above it on every observing view at the same relative place (one
// of the same size, one of half), moves it with the finger and takes it
// away when lifted; a quick tap, a cancelled hold, a light view and a
// view of no size show none; an observer ignores a point that is not
// finite.
TEST(SingleSlideView, TheLaserDotFollowsAHeldFingerOnEveryObservingView)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    RefPtr<SingleSlideView> played = SingleSlideView::initWithFrame({ 0, 0, 400, 300 }, 10);
    RefPtr<SingleSlideView> same = SingleSlideView::initWithFrame({ 0, 320, 400, 300 }, 10);
    RefPtr<SingleSlideView> half = SingleSlideView::initWithFrame({ 420, 0, 200, 150 }, 10);
    RefPtr<SingleSlideView> light = SingleSlideView::initBasicWithFrame({ 420, 200, 200, 150 }, 10);
    ASSERT_TRUE(played && same && half && light);
    for (SingleSlideView* view : { played.get(), same.get(), half.get(), light.get() })
        harness.window().addSubview(*view);
    played->setPlayMode(true);
    int removals = 0;
    int marker = 0;
    NotificationCenter::Default().AddObserver(
        &marker, &SingleSlideView::kLaserDotRemovedNotification(), nullptr, [&](const Notification&) { ++removals; });
    harness.advance(0);

    // A quick tap: the removal posted, no dot.
    harness.tap({ 200, 150 });
    harness.advance(1);
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(LaserDotFrame(*played) || LaserDotFrame(*same) || LaserDotFrame(*half));
    EXPECT_FALSE(played->showingLaserDot());

    // Held: nothing before 0.6 s, then the dot on all three observers.
    harness.touchDown(0, { 200, 150 });
    harness.advance(0.5);
    EXPECT_FALSE(LaserDotFrame(*played));
    harness.advance(0.2);
    EXPECT_TRUE(played->showingLaserDot());
    ExpectDotAt(*played, 190, 105);
    ExpectDotAt(*same, 190, 105);
    ExpectDotAt(*half, 95, 52.5);
    EXPECT_FALSE(LaserDotFrame(*light)) << "a light view observes nothing";

    // Moved with the finger; the dot stays the top subview.
    harness.touchMove(0, { 300, 250 });
    ExpectDotAt(*played, 290, 205);
    ExpectDotAt(*half, 145, 102.5);
    ASSERT_FALSE(played->subviews().empty());
    EXPECT_EQ(played->subviews().back()->tag(), LaserDotView::kTag);
    const std::vector<UIView*> children = played->subviews();
    EXPECT_EQ(
        std::count_if(children.begin(), children.end(), [](UIView* v) { return v->tag() == LaserDotView::kTag; }), 1);

    // Lifted: gone everywhere.
    harness.touchUp(0, { 300, 250 });
    EXPECT_EQ(removals, 2);
    EXPECT_FALSE(LaserDotFrame(*played) || LaserDotFrame(*same) || LaserDotFrame(*half));

    // Near the top-left corner the dot's corner lies outside the view.
    harness.touchDown(0, { 5, 20 });
    harness.advance(0.7);
    ExpectDotAt(*same, -5, -25);
    // Cancelled: this view's dot goes, the timer is gone.
    harness.touchCancel(0);
    EXPECT_FALSE(LaserDotFrame(*played));
    EXPECT_FALSE(played->showingLaserDot());
    harness.touchDown(0, { 100, 100 });
    harness.advance(0.3);
    harness.touchCancel(0);
    harness.advance(1);
    EXPECT_FALSE(LaserDotFrame(*played)) << "a hold cancelled before 0.6 s shows nothing";
    NotificationCenter::Default().Post(SingleSlideView::kLaserDotRemovedNotification());

    // Posts without a point or with one not finite show nothing.
    auto post = [](RefPtr<Object> value) {
        Ref<Dictionary> info = Dictionary::Create(1);
        if (value)
            info->Set(u"point", value);
        NotificationCenter::Default().Post(SingleSlideView::kLaserDotMovedNotification(), nullptr, info.get());
    };
    post(nullptr);
    post(LaserDotPoint::Create({ std::nan(""), 0.5 }));
    post(LaserDotPoint::Create({ 0.5, std::numeric_limits<double>::infinity() }));
    post(String::Create(u"0.5"));
    EXPECT_FALSE(LaserDotFrame(*same) || LaserDotFrame(*half));

    // A view shrunk to no size posts nothing when held.
    int moves = 0;
    NotificationCenter::Default().AddObserver(
        &marker, &SingleSlideView::kLaserDotMovedNotification(), nullptr, [&](const Notification&) { ++moves; });
    played->setFrame({ 0, 0, 0, 0 });
    played->longPressTimerFired();
    EXPECT_EQ(moves, 0);
    EXPECT_FALSE(LaserDotFrame(*same));

    // A view going away while its timer runs: the timer never fires.
    played->setFrame({ 0, 0, 400, 300 });
    harness.touchDown(0, { 100, 100 });
    harness.advance(0.1);
    played->removeFromSuperview();
    played = nullptr;
    harness.advance(1);
    EXPECT_EQ(moves, 0);
    NotificationCenter::Default().RemoveObserver(&marker);
}

// Entering play mode with a shape selected deselects it and tells the
// delegate once; the frames take no touches while playing.
TEST(SingleSlideView, PlayModeDeselectsOnce)
{
    RefPtr<ServiceDocument> document = OpenedDeck("shapes.pptx");
    if (!document)
        GTEST_SKIP() << "the corpus is missing";
    PresentationDocument* deck = document->GetPresentation();
    Slide* slide = deck->FindSlideByIndex(0);
    ASSERT_TRUE(slide);
    RefPtr<SingleSlideView> view = DocumentScreens::slideView(slide, { 0, 0, 720, 405 }, deck->GetSlideWidth(), true);
    ASSERT_TRUE(view);
    struct Counting final : SingleSlideViewDelegate {
        int changes = 0;
        void contentChangedInSingleSlideView(SingleSlideView&) override { }
        void frameSelectionChanged() override { ++changes; }
    } delegate;
    view->setViewDelegate(&delegate);
    const auto frames = view->viewObjects();
    auto editable
        = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f->mayAllowUserInteraction(); });
    ASSERT_NE(editable, frames.end());
    view->setActiveFrameView(editable->get());
    ASSERT_EQ(view->activeFrameView(), editable->get());
    delegate.changes = 0;
    view->setPlayMode(true);
    EXPECT_EQ(view->activeFrameView(), nullptr);
    EXPECT_EQ(delegate.changes, 1);
    for (const auto& frame : view->viewObjects())
        EXPECT_FALSE(frame->isUserInteractionEnabled());
    view->setPlayMode(false);
    EXPECT_EQ(delegate.changes, 1) << "leaving play mode selects nothing";
    EXPECT_TRUE((*editable)->isUserInteractionEnabled());
    view->setViewDelegate(nullptr);
}

} // namespace
} // namespace kelmo::singleslide

namespace kelmo::singleslide {
namespace {

// The texts of the shapes the view's frames draw, frames inside frames too.
std::vector<std::string> FrameTexts(SingleSlideView& view)
{
    std::vector<std::string> out;
    std::vector<Ref<BaseOfficeDocumentFrameView>> open(view.viewObjects().begin(), view.viewObjects().end());
    while (!open.empty()) {
        Ref<BaseOfficeDocumentFrameView> frame = std::move(open.back());
        open.pop_back();
        for (const Ref<BaseOfficeDocumentFrameView>& inner : frame->viewObjects())
            open.push_back(inner);
        auto* shape = dynamic_cast<KelmoGraphicObjectBase*>(frame->GetDorvelObjectBase());
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
        if (content)
            out.push_back(content->GetText()->UTF8());
    }
    return out;
}

} // namespace

TEST(SingleSlideView, AMastersSlideNumberShowsEachSlidesOwnNumber)
{
    // bug58718: the master's text box holding the number field stands on
    // every slide; PictureTypeZero: the master's number placeholder, which
    // the deck's settings show on every slide. Each slide shows its own
    // number there, as LibreOffice does (the master keeps the field's
    // character). PictureTypeZero's settings ask for a fixed date and give
    // none: no date shows.
    struct Case {
        const char* deck;
        int slide;
        const char* number;
    };
    const Case cases[] = {
        { "bug58718_008558.ppt", 0, "1" },
        { "bug58718_008558.ppt", 1, "2" },
        { "bug58718_008558.ppt", 11, "12" },
        { "PictureTypeZero.ppt", 1, "2" },
        { "PictureTypeZero.ppt", 11, "12" },
    };
    for (const Case& c : cases) {
        RefPtr<ServiceDocument> opened = OpenedDeck(c.deck);
        ASSERT_TRUE(opened) << c.deck;
        PresentationDocument& deck = *opened->GetPresentation();
        Slide* slide = deck.FindSlideByIndex(c.slide);
        ASSERT_TRUE(slide) << c.deck << " " << c.slide;
        for (const bool edit : { false, true }) {
            RefPtr<SingleSlideView> view
                = DocumentScreens::slideView(slide, { 0, 0, 720, 540 }, deck.GetSlideWidth(), edit);
            ASSERT_TRUE(view);
            const std::vector<std::string> texts = FrameTexts(*view);
            auto has = [&](const std::string& wanted) {
                return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
                    return text.find(wanted) != std::string::npos && text.size() <= wanted.size() + 1;
                });
            };
            EXPECT_TRUE(has(c.number)) << c.deck << " slide " << c.slide + 1 << " edit " << edit;
            EXPECT_FALSE(has("*")) << c.deck << " slide " << c.slide + 1 << " edit " << edit;
            for (const std::string& text : texts) {
                EXPECT_EQ(text.find("/20"), std::string::npos) << c.deck << " slide " << c.slide + 1 << ": " << text;
                EXPECT_EQ(text.find("Double tap"), std::string::npos) << c.deck << " slide " << c.slide + 1;
            }
        }
    }
}

} // namespace kelmo::singleslide
