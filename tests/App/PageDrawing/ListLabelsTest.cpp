// List labels of laid-out hand-built lists: where a text label, a picture
// bullet and a missing picture's circle stand against the first line, the
// faint label of an empty item, and the page view's picture cache.

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "Platform/UI/UITestHarness.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/DocumentBase/SectionGridInfo.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Text/TextLine.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace kelmo {
namespace {

using testing::InkIn;
using testing::LaidDoc;

// One level-0 list whose level is set by the caller.
struct ListDoc : LaidDoc {
    Section1& section = AddSection();
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, true);
    Ref<DocumentListLevelStyle> level = DocumentListLevelStyle::Create();
    ListDoc(int32_t type, std::u16string_view format, double alignedAt)
    {
        level->SetListType(type);
        level->SetFormat(String::Create(format));
        level->SetIndentAt(0.5);
        level->SetAlignedAt(alignedAt);
        level->SetNumberAlignment(0);
        level->SetStartAt(1);
        group->SetListLevelStyleAt(0, level);
    }
    Paragraph1& Item(std::u16string_view text)
    {
        Paragraph1& paragraph = Add(section, text);
        auto* style = static_cast<ParagraphStyleBase*>(paragraph.GetOrCreateParagraphStyle());
        auto* info = static_cast<DocumentListInfo*>(style->GetListInfoForWriting());
        info->SetListStyle_(level->GetListStyle());
        info->SetListLevelGroup_(group.get(), true);
        style->SetListIndentLevel_(0);
        return paragraph;
    }
};

std::vector<ParagraphFrame*> FramesOf(CoreTextPageInfo& page)
{
    return DocumentLayoutHelper::paragraphFramesOfPage(page);
}

TEST(ListLabels, TextLabelsStandTheirOffsetBeforeTheFirstLine)
{
    // Hanging 0.25 in (18 pt) with left, right and centre alignment; no
    // hanging (0.4 of the ascent); a label wider than its offset.
    struct Case {
        const char* name;
        double alignedAt;
        int32_t alignment;
        std::u16string format;
        double share; // of the label's width added to the offset
    };
    const Case cases[] = {
        { "left", -0.25, 0, u"%1.", 0 },
        { "right", -0.25, 1, u"%1.", 1 },
        { "end", -0.25, 5, u"%1.", 1 },
        { "centre", -0.25, 3, u"%1.", 0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListDoc doc(DocumentHelper::kListTypeDecimal, c.format, c.alignedAt);
        doc.level->SetNumberAlignment(c.alignment);
        doc.Item(u"first item");
        doc.Item(u"second item");
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
        view->setPageInfo(&page);
        std::vector<ParagraphFrame*> frames = FramesOf(page);
        ASSERT_EQ(frames.size(), 2u);
        for (ParagraphFrame* frame : frames) {
            const CoreTextPageView::ListLabel label = view->listLabelForParagraphFrame(*frame);
            ASSERT_EQ(label.kind, CoreTextPageView::ListLabel::Kind::kText);
            const double w = label.rect.width;
            EXPECT_GT(w, 5);
            EXPECT_NEAR(label.rect.x, frame->lines[0].x - 18 - c.share * w, 1e-9);
            EXPECT_DOUBLE_EQ(label.baseline, frame->lines[0].baseline);
        }
        // The numbers count the items.
        EXPECT_EQ(view->listLabelForParagraphFrame(*frames[1]).text->stringRange().length, 2u);
        // Drawn: ink in the label's box, left of the text.
        Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        view->drawPageContents(*image);
        const CoreTextPageView::ListLabel label = view->listLabelForParagraphFrame(*frames[0]);
        EXPECT_GT(InkIn(*image, { label.rect.x - 1, label.rect.y, label.rect.width + 2, label.rect.height }), 4);
        EXPECT_EQ(InkIn(*image,
                      { label.rect.MaxX() + 2, label.rect.y, frames[0]->lines[0].x - label.rect.MaxX() - 3,
                          label.rect.height }),
            0);
    }

    // No hanging indent: the label starts the first line and the text
    // follows at the next tab stop past it (here the default stops).
    ListDoc doc(DocumentHelper::kListTypeBullet, u"\u2022", 0);
    doc.Item(u"bullet");
    ListDoc wide(DocumentHelper::kListTypeBullet, u"(wide label)", 0);
    wide.Item(u"wide");
    for (ListDoc* d : { &doc, &wide }) {
        Ref<DocumentInfo> info = d->Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
        view->setPageInfo(&page);
        ParagraphFrame& frame = *FramesOf(page).at(0);
        const CoreTextPageView::ListLabel label = view->listLabelForParagraphFrame(frame);
        ASSERT_EQ(label.kind, CoreTextPageView::ListLabel::Kind::kText);
        const double text = frame.lines[0].x;
        EXPECT_LT(label.rect.MaxX(), text);
        EXPECT_NEAR(std::fmod(text, 36), 0, 1e-6);
        EXPECT_GT(label.rect.MaxX(), text - 36);
    }
}

TEST(ListLabels, AHangingLabelTooWideForItsHangPushesTheTextPastIt)
{
    // Text at 0.5 in, the label hanging 0.25 in (18 pt) before it. A label
    // wider than the hang stands at its own place, not left of it, and the
    // first line's text starts past it: at the next default stop, at the
    // paragraph's own stop past it, or after its space. A label that fits
    // tabs to a stop of the paragraph's inside the hang when there is one;
    // one followed by a space has its text right after that space.
    struct Case {
        const char* name;
        std::u16string format;
        int32_t suffix; // 0 tab, 1 space
        double stop; // the paragraph's own tab stop, inches; 0 none
    };
    const Case cases[] = {
        { "fits the hang", u"%1.", 0, 0 },
        { "fits, to its own stop inside the hang", u"%1.", 0, 0.4 },
        { "fits, a stop under the label", u"%1.", 0, 0.27 },
        { "wide, to the default stop", u"Chapter %1", 0, 0 },
        { "wide, to its own stop", u"Chapter %1", 0, 2.5 },
        { "wide, a space after it", u"Chapter %1", 1, 0 },
        { "fits, a space after it", u"%1.", 1, 0 },
    };
    const std::u16string words = u"a list item long enough to run over the line and wrap onto a second line of "
                                 u"its own below the first, where the text stands at its left indent again";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListDoc doc(DocumentHelper::kListTypeDecimal, c.format, -0.25);
        doc.level->SetNumberSuffix(c.suffix);
        Paragraph1& item = doc.Item(words);
        if (c.stop > 0)
            item.GetOrCreateParagraphStyle()->GetTabInfoForWriting()->AddTabStop_(c.stop, 0, 0);
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
        view->setPageInfo(&page);
        ParagraphFrame& frame = *FramesOf(page).at(0);
        ASSERT_GE(frame.lines.size(), 2u);
        const double indent = frame.lines[1].x; // the left indent, 36 pt in
        const double edge = indent - 36;
        const CoreTextPageView::ListLabel label = view->listLabelForParagraphFrame(frame);
        ASSERT_EQ(label.kind, CoreTextPageView::ListLabel::Kind::kText);
        const double text = frame.lines[0].x;
        EXPECT_NEAR(label.rect.x, edge + 18, 1e-6) << "the label at the number's place";
        if (label.rect.MaxX() <= indent && c.suffix != 1) {
            // The label's tab stops at a stop between its end and the
            // indent, else at the indent.
            const bool inside = c.stop > 0 && edge + c.stop * 72 > label.rect.MaxX() && c.stop * 72 < 36;
            EXPECT_NEAR(text, inside ? edge + c.stop * 72 : indent, 1e-6);
            continue;
        }
        EXPECT_GT(text, label.rect.MaxX()) << "text past the label";
        if (c.suffix == 1)
            EXPECT_LT(text - label.rect.MaxX(), 6) << "a space after the label";
        else if (c.stop > 0)
            EXPECT_NEAR(text - edge, c.stop * 72, 1e-6);
        else
            EXPECT_NEAR(std::fmod(text - edge, 36), 0, 1e-6);
        // Drawn: the label's ink keeps left of the text.
        Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        view->drawPageContents(*image);
        EXPECT_GT(InkIn(*image, { label.rect.x - 1, label.rect.y, label.rect.width + 2, label.rect.height }), 4);
        EXPECT_EQ(
            InkIn(*image, { label.rect.MaxX() + 1, label.rect.y, text - label.rect.MaxX() - 2, label.rect.height }), 0);
    }
}

TEST(ListLabels, OnACharacterGridALabelAndItsTextStartOnWholeCharacters)
{
    // A 10 pt pitch (the first paragraph style's 9 pt and 1 pt spacing)
    // narrows the 468 pt body to 460, 4 pt in. Text at 0.5 in (36 pt) and
    // its label hanging 0.25 in before it move up to 40 and 20; a label
    // followed by a space, hanging the whole 0.5 in, has its text at the
    // first whole character past that space. Without the grid they keep
    // 36 and 18.
    for (const bool grid : { true, false }) {
        for (const int32_t suffix : { 0, 1 }) {
            SCOPED_TRACE(::testing::Message() << (grid ? "grid" : "no grid") << ", suffix " << suffix);
            ListDoc doc(DocumentHelper::kListTypeDecimal, u"%1.", suffix ? -0.5 : -0.25);
            doc.level->SetNumberSuffix(suffix);
            doc.document->AddNamedStyle(*String::Create(u"Normal"), NamedStyle::kParagraph)
                ->GetCharacterStyle()
                ->SetFontSize(9);
            if (grid) {
                Ref<SectionGridInfo> lines = SectionGridInfo::Create();
                lines->SetGridType_(2);
                lines->SetCharSpace_(1);
                doc.section.SetGridInfo_(lines);
            }
            doc.Item(u"a list item long enough to run over the line and wrap onto a second line of its own "
                     u"below the first, where the text stands at its left indent again");
            Ref<DocumentInfo> info = doc.Layout();
            CoreTextPageInfo& page = *info->pageInfoForPage(0);
            Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
            view->setPageInfo(&page);
            ParagraphFrame& frame = *FramesOf(page).at(0);
            ASSERT_GE(frame.lines.size(), 2u);
            const double body = grid ? 76 : 72, pitch = grid ? 10 : 0;
            const CoreTextPageView::ListLabel label = view->listLabelForParagraphFrame(frame);
            ASSERT_EQ(label.kind, CoreTextPageView::ListLabel::Kind::kText);
            EXPECT_NEAR(frame.lines[1].x - body, grid ? 40 : 36, 1e-6);
            EXPECT_NEAR(label.rect.x - body, suffix ? 0 : grid ? 20 : 18, 1e-6);
            const double text = frame.lines[0].x - body;
            if (!suffix) {
                EXPECT_NEAR(text, grid ? 40 : 36, 1e-6);
                continue;
            }
            // After the label's space: within the space's width of its end,
            // on the grid the next whole character.
            const double after = label.rect.MaxX() - body;
            EXPECT_GT(text, after);
            EXPECT_LT(text, after + 4 + pitch);
            if (grid) {
                EXPECT_NEAR(std::fmod(text, pitch), 0, 1e-6);
            }
        }
    }
}

TEST(ListLabels, OnlyTheFrameStartingAnItemGetsALabel)
{
    ListDoc doc(DocumentHelper::kListTypeDecimal, u"%1.", -0.25);
    // Short pages: the item's lines run onto page 2.
    doc.section.GetOrCreatePaperInfo()->SetHeight_(2.5);
    doc.section.GetMarginInfoForWriting()->SetTopMargin_(1);
    doc.section.GetMarginInfoForWriting()->SetBottomMargin_(1);
    doc.Item(testing::Words(60));
    doc.Add(doc.section, u"not in the list");
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_NE(info->pageInfoForPage(1), nullptr) << "the item runs onto page 2";
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(info->pageInfoForPage(0));
    EXPECT_EQ(view->listLabelForParagraphFrame(*FramesOf(*info->pageInfoForPage(0)).at(0)).kind,
        CoreTextPageView::ListLabel::Kind::kText);
    view->setPageInfo(info->pageInfoForPage(1));
    for (ParagraphFrame* frame : FramesOf(*info->pageInfoForPage(1)))
        EXPECT_EQ(view->listLabelForParagraphFrame(*frame).kind, CoreTextPageView::ListLabel::Kind::kNone);
}

std::vector<uint8_t> PNGOf(int width, int height)
{
    Ref<GraphicsContext> image
        = *GraphicsContext::CreateImageContext({ static_cast<double>(width), static_cast<double>(height) }, 1);
    image->Clear({ 0.8, 0, 0, 1 });
    char path[] = "/tmp/kelmo-bulletXXXXXX";
    const int fd = mkstemp(path);
    close(fd);
    EXPECT_TRUE(image->WritePNG(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::remove(path);
    return bytes;
}

TEST(ListLabels, PictureBulletsScaleToTheLineAndAMissingOneIsACircle)
{
    auto picture = [](const std::vector<uint8_t>& bytes) {
        Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
        attributes->m_type = ImageAttributes1::kImagePNG;
        attributes->SetData(Data::Create(std::span<const uint8_t>(bytes)).get());
        return attributes;
    };
    // A 20 x 10 picture on the 12-point line; bytes that decode to nothing.
    const std::vector<uint8_t> junk { 0x89, 'P', 'N', 'G', 0, 1, 2 };
    for (const bool decodable : { true, false }) {
        SCOPED_TRACE(decodable);
        ListDoc doc(DocumentHelper::kListTypeBullet, u"\u2022", -0.25);
        Ref<ImageAttributes1> attributes = picture(decodable ? PNGOf(20, 10) : junk);
        doc.level->SetLowLevelListBulletImage(attributes);
        doc.Item(u"first");
        doc.Item(u"second");
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
        view->setPageInfo(&page);
        ParagraphFrame& frame = *FramesOf(page).at(0);
        const double ascent = frame.textFrame()->lines()[0]->typographicBounds().ascent;
        const double h = static_cast<double>(0.8f) * ascent;
        const CoreTextPageView::ListLabel label = view->listLabelForParagraphFrame(frame);
        Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        view->drawPageContents(*image);
        EXPECT_NEAR(label.rect.height, h, 1e-9);
        EXPECT_NEAR(label.rect.MaxY(), frame.lines[0].baseline, 1e-9);
        if (decodable) {
            ASSERT_EQ(label.kind, CoreTextPageView::ListLabel::Kind::kPicture);
            EXPECT_NEAR(label.rect.width, 2 * h, 1e-9);
            EXPECT_NEAR(label.rect.x, frame.lines[0].x - 18, 1e-9);
            // Red fills the box; one decode serves both items.
            const GraphicsPixel middle = image->GetPixel(static_cast<int>(label.rect.x + label.rect.width / 2),
                static_cast<int>(label.rect.y + label.rect.height / 2));
            EXPECT_GT(middle.red, 150);
            EXPECT_LT(middle.green, 60);
            EXPECT_EQ(view->graphicBulletCache().Count(), 1u);
        } else {
            ASSERT_EQ(label.kind, CoreTextPageView::ListLabel::Kind::kCircle);
            EXPECT_NEAR(label.rect.width, h, 1e-9);
            EXPECT_EQ(view->graphicBulletCache().Count(), 0u);
            // The small circle's corner is at the box's middle: ink there,
            // none at the box's top-left quarter.
            const double r = static_cast<double>(0.3f) * h / 2;
            const GraphicsRect circle { label.rect.x + h / 2, label.rect.y + h / 2, r, r };
            EXPECT_GT(InkIn(*image, { circle.x - 1, circle.y - 1, circle.width + 2, circle.height + 2 }), 0);
            EXPECT_EQ(InkIn(*image, { label.rect.x, label.rect.y, h / 2 - 1, h / 2 - 1 }), 0);
        }
    }
}

TEST(ListLabels, SymbolFaceBulletsBecomeCharactersTheStandInFacesDraw)
{
    // Every bullet code Wingdings keeps in its private-use row becomes a
    // character the face installed in its stead draws, not its missing glyph
    // (the small diamond was a box).
    auto drawn = [](const char* face, std::u16string_view text) {
        Ref<Font> font = Font::CreateWithUTF8(face, 20);
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(40, 40);
        context->SetFillColor({ 0, 0, 0, 1 });
        StringDrawing::DrawAtPoint(*context, *font, text, { 5, 5 });
        return context->GetPixels();
    };
    int mapped = 0;
    for (const char* face : { "Wingdings" }) {
        Ref<String> name = String::CreateFromLatin1(face);
        const auto missing = drawn(face, u"\u0378");
        for (char16_t code = 0xF020; code <= 0xF0FF; ++code) {
            const std::u16string shown = CoreTextPageView::unicodeOfSymbolBullets(std::u16string(1, code), name.get());
            if (shown == std::u16string(1, code))
                continue;
            ++mapped;
            EXPECT_NE(drawn(face, shown), missing) << face << " " << std::hex << int(code) << " as " << int(shown[0]);
        }
    }
    EXPECT_GE(mapped, 15);
}

TEST(ListLabels, AnEmptyItemOfAFadedBulletEditorShowsItsLabelFaintWhileItsCaretShows)
{
    // The darkest red of the label's box; 255 when no label is drawn.
    auto darkest = [](bool faded, bool caret) {
        LayoutPolicy::sharedInstance().setShouldBulletOnEmptyShapeBeSemiTransparent(faded);
        ListDoc doc(DocumentHelper::kListTypeBullet, u"\u2022", -0.25);
        doc.Item(u"");
        // With the caret: the page view of an editing scroll view whose
        // caret is on; without: a page view of no scroll view.
        UITestHarness harness;
        RefPtr<CoreTextScrollView> scroll;
        Ref<DocumentInfo> info = doc.Layout();
        RefPtr<CoreTextPageView> view;
        CoreTextPageInfo* shown = info->pageInfoForPage(0);
        if (caret) {
            scroll = DocumentScreens::pageView(
                *doc.document, { .frame = harness.window().bounds(), .parent = &harness.window() });
            harness.advance(0.1);
            scroll->setCaretOn(true);
            DocumentInfo* laid = scroll->documentInfo();
            shown = laid ? laid->pageInfoForPage(0) : nullptr;
            view = CoreTextPageView::initWithScrollView(scroll.get());
            view->setPageInfo(shown);
        } else {
            view = CoreTextPageView::initWithScrollView(nullptr);
            view->setPageInfo(shown);
        }
        if (!view || !shown) {
            ADD_FAILURE() << "no page view";
            return 0;
        }
        CoreTextPageInfo& page = *shown;
        Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        view->drawPageContents(*image);
        const CoreTextPageView::ListLabel label = view->listLabelForParagraphFrame(*FramesOf(page).at(0));
        EXPECT_EQ(label.faded, faded && caret);
        int least = 255;
        for (int y = static_cast<int>(label.rect.y); y < static_cast<int>(label.rect.MaxY()); ++y)
            for (int x = static_cast<int>(label.rect.x); x < static_cast<int>(label.rect.MaxX()); ++x)
                least = std::min(least, static_cast<int>(image->GetPixel(x, y).red));
        // Nothing drawn anywhere left of the text either.
        if (faded && !caret)
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x)
                    least = std::min(least, static_cast<int>(image->GetPixel(x, y).red));
        LayoutPolicy::sharedInstance().setDefaultValueShouldBulletOnEmptyShapeBeSemiTransparent();
        return least;
    };
    EXPECT_LT(darkest(false, false), 60);
    EXPECT_LT(darkest(false, true), 60);
    // A quarter of black over white.
    const int faint = darkest(true, true);
    EXPECT_GT(faint, 150);
    EXPECT_LT(faint, 255);
    // Without the caret (a playing slide) no label at all.
    EXPECT_EQ(darkest(true, false), 255);
}

} // namespace
} // namespace kelmo
