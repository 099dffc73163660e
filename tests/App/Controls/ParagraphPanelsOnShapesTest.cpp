// The paragraph style panel on a shape's text: every text-bearing shape of
// a corpus deck's first slide in the slide view, the Style, List and
// Layout changes made through the panel over the frame's text view while
// the shape is only selected (so the whole text takes them), and the
// vertical alignment through the Text page's control. The deck is saved
// and check_paragraph_panel_shapes.py reads the slide with lxml, the
// bullets set through the List page included.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Controls/ParagraphPanelTaps.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace paragraph_panels_shapes_test {

// Only the first slide of each deck is used, and the test expects it to hold at least one shape
// with text of its own.
const char* const kDecks[]
    = { "poi/slideshow/SampleShow.pptx", "poi/slideshow/60810.pptx", "poi/slideshow/WithMaster.pptx" };

// A style panel for one text view, in the window for as long as the object lives. The tests make
// one for each shape inside the loop body, so the old panel is gone before the next is put in the
// same place. The harness is held by reference and must outlive it, as the destructor still uses
// it.
struct Panel {
    UITestHarness& harness;
    RefPtr<ParagraphStyleViewController> controller;
    RefPtr<TintedNavigationController> navigation;

    Panel(UITestHarness& h, ShapeTextView& text) : harness(h)
    {
        controller = ParagraphStyleViewController::initWithParagraphStyleDelegate(text);
        navigation = TintedNavigationController::controllerWithRootViewController(*controller);
        // The slide view fills 720 by 540 points from the origin. The panel starts at y 540, just
        // below it, so taps on the panel do not fall on the slide.
        navigation->view()->setFrame({ 0, 540, 320, 480 });
        harness.window().addSubview(*navigation->view());
        // The vertical alignment control has to be asked for, and the table reloaded to make its
        // row, before the test can tap it.
        controller->styleView()->setShowAlignmentControls(true);
        controller->styleView()->reloadData();
        harness.advance(0.5);
    }
    // The view leaves the window while the controllers still exist, and the harness runs on a
    // little before they are released.
    ~Panel()
    {
        navigation->view()->removeFromSuperview();
        harness.advance(0.2);
    }
    // Same page numbers as in the document tests: 0 Style, 1 List, 2 Layout.
    void page(long index)
    {
        controller->setSelectedPageIndex(index);
        controller->switchToViewAtIndex(index);
        harness.advance(0.3);
    }
    void tapSegment(UISegmentedControl& control, size_t index)
    {
        paragraph_taps::TapSegment(harness, control, index, 0.3);
    }
    void tapRow(UITableView& table, UIIndexPath path) { paragraph_taps::TapRow(harness, table, path, 0.4); }
    void stepTo(NumberUpDownView& control, double target) { paragraph_taps::StepTo(harness, control, target); }
};

TEST(ParagraphPanelsOnShapes, EveryTextShapeTakesTheChanges)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-choosers" / "paragraph-shapes";
    std::filesystem::create_directories(out);
    std::ofstream table(out / "decks.tsv");
    for (const char* name : kDecks) {
        SCOPED_TRACE(name);
        UITestHarness harness(UIScreenProfile::Tablet());
        RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / name).string(), uint64_t(1) << 26);
        ASSERT_TRUE(bytes);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
        RefPtr<PresentationDocument> deck
            = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
        ASSERT_TRUE(deck);
        RefPtr<SingleSlideView> view
            = DocumentScreens::slideView(deck->FindSlideByIndex(0), { 0, 0, 720, 540 }, deck->GetSlideWidth(), true);
        ASSERT_TRUE(view);
        harness.window().addSubview(*view);
        harness.advance(0.3);
        // The slide's own shapes (its layout's and master's are not its
        // text).
        Slide* slide = deck->FindSlideByIndex(0);
        // Used only to compare identities: the slide view also makes frames for what the slide
        // takes from its layout and master, and the loop below has to tell those apart.
        std::vector<Object*> own;
        for (uint32_t i = 0; slide && i < slide->GetObjectCount(); ++i) {
            RefPtr<PresentationGraphicWrapper> entry = slide->GetObjectAtIndex(i);
            if (entry && entry->IsFromSlide())
                own.push_back(entry->GetGraphic());
        }
        int shapes = 0;
        for (const Ref<BaseOfficeDocumentFrameView>& frame : view->viewObjects()) {
            // Both sides are compared as Object pointers, the type the list holds.
            if (std::find(own.begin(), own.end(), static_cast<Object*>(frame->GetDorvelObjectBase())) == own.end())
                continue;
            // Not every frame is a shape's and not every shape has text, so each step may give
            // null and the next one passes it on. A shape with an empty text is left out as well,
            // since there would be nothing for the checker to read.
            auto* shapeFrame = dynamic_cast<ShapeFrameView*>(frame.get());
            ShapeTextView* text = shapeFrame ? shapeFrame->GetShapeTextView() : nullptr;
            DocumentBase* document = text ? text->GetDocument() : nullptr;
            if (!document || document->IsEmpty())
                continue;
            // Counted before the changes are made. The number goes into the table, where it tells
            // the checker how many shapes were changed.
            ++shapes;
            Panel panel(harness, *text);
            ParagraphStyleView& style = *panel.controller->styleView();
            panel.stepTo(*style.fontSizeSelectorView(), 14);
            for (size_t trait = 0; trait < 3; ++trait) {
                // As in the document tests, a trait that is already on is not tapped, so every
                // text ends up with all three whatever the deck had.
                const int32_t on = trait == 0 ? text->boldFromInsertionPoint()
                    : trait == 1              ? text->italicFromInsertionPoint()
                                              : text->underlineFromInsertionPoint();
                if (on != 1)
                    panel.tapSegment(*style.characterStyleButtons(), trait);
            }
            // Section 1 is the text colour. The colour is written into the pushed chooser's fill
            // and then reported to the style view, without tapping a swatch.
            panel.tapRow(style, { 1, 0 });
            auto* colours = dynamic_cast<FillColorViewController*>(style.pushedPage());
            ASSERT_TRUE(colours);
            colours->GetFillStyle()->SetFillType_(KelmoFillStyle::kFillSolid);
            QuvAdaptors::setColorWithOpacity(*colours->GetFillStyle(), 0xC00000FF);
            style.propertiesChangedInPageableFillChooserView(*colours->chooserView());
            // The Style page must be on top again before its font row can be tapped.
            panel.navigation->popViewControllerAnimated(false);
            panel.tapRow(style, { 3, 0 });
            auto* fonts = dynamic_cast<GenericChooserViewController*>(style.pushedPage());
            ASSERT_TRUE(fonts);
            for (size_t row = 0; row < fonts->selections().size(); ++row) {
                if (fonts->selections()[row]->desc().UTF8() == "Liberation Serif") {
                    fonts->selectRow({ 0, long(row) });
                    break;
                }
            }
            harness.advance(0.3);
            ASSERT_TRUE(style.verticalAlignmentControl());
            // Segment 1 is the value 1 that verticalAlignment() is checked for at the end of the
            // loop.
            panel.tapSegment(*style.verticalAlignmentControl(), 1);
            panel.page(1);
            panel.tapRow(*panel.controller->listView(), { 0, 1 });
            // The text view's own copy of the text holds the list.
            text->SelectDocument();
            // Read over the whole text, which was selected just above, so the answer does not hang
            // on where the insertion point happens to be.
            EXPECT_EQ(text->GetListStyle(), 1);
            // Puts back the state with no range selected, so that the Layout changes, like the
            // earlier ones, are sent for a shape that is only selected.
            text->CollapseSelectionRange();
            panel.page(2);
            ParagraphLayoutView& layout = *panel.controller->layoutView();
            panel.tapSegment(*layout.alignmentControl(), 1);
            panel.stepTo(*layout.lineSpacingSelector(), 1.5);
            panel.stepTo(*layout.spaceAboveSelector(), 6);
            panel.stepTo(*layout.spaceBelowSelector(), 12);
            // No column footer for a shape's text unless asked; the text
            // view keeps one column whatever is sent.
            EXPECT_EQ(text->columnCountAtInsertionPoint(), 1u);
            EXPECT_EQ(text->verticalAlignment(), 1);
        }
        // Checked for each deck: if every frame were passed over, the file would be saved
        // unchanged and the test would have shown nothing.
        EXPECT_GT(shapes, 0);
        // The text views edit their own copies. This brings the copies back into the deck and so
        // has to come before the save, or the file would hold the old texts.
        view->applyUnsavedChanges();
        RefPtr<Data> saved = PPTXReaderWriter::PresentationToPPTXData(deck.get(), error.get(), info.get());
        ASSERT_TRUE(saved);
        // "poi/slideshow/SampleShow.pptx" becomes "SampleShow-shapes.pptx".
        const std::string file = std::filesystem::path(name).stem().string() + "-shapes.pptx";
        std::ofstream write(out / file, std::ios::binary);
        write.write(reinterpret_cast<const char*>(saved->Bytes()), static_cast<std::streamsize>(saved->Length()));
        write.close();
        table << file << '\t' << shapes << '\n';
        view->removeFromSuperview();
    }
    // The rows must be on disk before the script, a separate process, reads them.
    table.close();
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_paragraph_panel_shapes.py";
    const std::string command = "/usr/bin/python3 " + script.string() + " " + out.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 77 means that the script has no lxml. The checks made above keep their result.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "lxml is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

// Each paragraph's list (0 none, 1 bullets, 2 numbering) and text.
struct ListedParagraph {
    // 0 also stands for a paragraph with no style at all; see ListsOf().
    int style = 0;
    std::string text;
    // Compares kind and text together. An EXPECT_EQ on two vectors thus also notices a paragraph
    // that was lost, added, moved or reworded, not only a changed list.
    bool operator==(const ListedParagraph&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListedParagraph. A failed comparison then prints 1 "Text" and not the raw bytes.
void PrintTo(const ListedParagraph& paragraph, std::ostream* out)
{
    *out << paragraph.style << " \"" << paragraph.text << "\"";
}

// Used on the text views' copies and on the texts of the file read back, so both sides of each
// comparison are made in the same way.
std::vector<ListedParagraph> ListsOf(DocumentBase& document)
{
    std::vector<ListedParagraph> out;
    for (Paragraph1* paragraph : document.GetParagraphsOfRange(0, document.GetGlyphLength())) {
        const ParagraphStyleBase* style = paragraph->GetParagraphStyle();
        // A list level is asked for only where the style says it is a list; a paragraph without a
        // style or a level counts as 0.
        ListLevelStyleBase* level = style && style->IsList() ? style->GetListLevelStyle() : nullptr;
        const int kind = level ? ListLevelStyleBase::ListStyleFromType(level->GetListType()) : 0;
        std::string text = paragraph->GetText()->UTF8();
        // A paragraph's text may end in its break. Stripping it turns "One\r" into "One", so texts
        // compare equal whether or not a copy carries the break.
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        out.push_back({ kind, text });
    }
    return out;
}

// The slide's own shapes with text of their own, in the slide's order.
std::vector<KelmoGraphicObjectBase*> OwnTextShapes(Slide& slide)
{
    // The order matters: the lists test calls this before the save and again on the file read
    // back, and pairs the results by index.
    std::vector<KelmoGraphicObjectBase*> shapes;
    for (uint32_t i = 0; i < slide.GetObjectCount(); ++i) {
        RefPtr<PresentationGraphicWrapper> entry = slide.GetObjectAtIndex(i);
        auto* shape
            = entry && entry->IsFromSlide() ? DynamicCast<KelmoGraphicObjectBase>(entry->GetGraphic()) : nullptr;
        RefPtr<KelmoDocumentObject> text = shape ? QuvAdaptors::embeddedText(*shape, false) : nullptr;
        auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
        // Empty texts are left out on both occasions, so an empty placeholder does not shift the
        // pairing.
        if (document && !document->IsEmpty())
            shapes.push_back(shape);
    }
    return shapes;
}

// Bullets and numbers set through the List page on a slide's shape texts
// reach the saved deck (PPTX: lxml reads a:buChar or a:buAutoNum on each
// such paragraph and our reader finds them again; PPT: our reader finds
// the bullets and numbers again), and a shape whose text the file already
// lists keeps its lists through a change of bold.
TEST(ParagraphPanelsOnShapes, ListsSetOnShapeTextReachTheSavedDeck)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-choosers" / "paragraph-lists";
    std::filesystem::create_directories(out);
    std::ofstream table(out / "lists.tsv");
    // The decks mix PPTX and PPT, as the two formats have separate readers and writers.
    const char* const decks[] = { "poi/slideshow/ArtisticEffectSample.pptx", "poi/slideshow/SampleShow.pptx",
        "poi/slideshow/WithMaster.pptx", "generated/gen-pptx-lo.ppt", "poi/slideshow/54880_chinese.ppt" };
    // Counts over all decks, not for each one; checked once after the loop.
    int listedByFile = 0;
    for (const char* name : decks) {
        SCOPED_TRACE(name);
        // Picks the reader and the writer, and further down decides whether the deck gets rows for
        // the lxml checker.
        const bool ppt = std::filesystem::path(name).extension() == ".ppt";
        UITestHarness harness(UIScreenProfile::Tablet());
        RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / name).string(), uint64_t(1) << 26);
        ASSERT_TRUE(bytes);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
        RefPtr<PresentationDocument> deck = ppt
            ? PPTReaderWriter::PresentationFromPPTData(bytes.get(), error.get(), info.get())
            : PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
        ASSERT_TRUE(deck);
        Slide* slide = deck->FindSlideByIndex(0);
        ASSERT_TRUE(slide);
        // Pointers to the deck's own objects, which the frames are matched against below; the deck
        // has to stay alive while they are used.
        const std::vector<KelmoGraphicObjectBase*> shapes = OwnTextShapes(*slide);
        RefPtr<SingleSlideView> view
            = DocumentScreens::slideView(slide, { 0, 0, 720, 540 }, deck->GetSlideWidth(), true);
        ASSERT_TRUE(view);
        harness.window().addSubview(*view);
        harness.advance(0.3);
        // What each shape's text should list once saved, in OwnTextShapes's
        // order.
        std::vector<std::vector<ListedParagraph>> wanted;
        // Goes index by index with wanted: true where the test set the list, false where the file
        // already had one.
        std::vector<bool> setHere;
        for (KelmoGraphicObjectBase* shape : shapes) {
            // Finds the frame that shows this shape. It stays null if there is none or it is not a
            // shape frame, and the assertion below then stops the test.
            ShapeTextView* text = nullptr;
            for (const Ref<BaseOfficeDocumentFrameView>& frame : view->viewObjects())
                if (frame->GetDorvelObjectBase() == shape)
                    if (auto* shapeFrame = dynamic_cast<ShapeFrameView*>(frame.get()))
                        text = shapeFrame->GetShapeTextView();
            ASSERT_TRUE(text && text->GetDocument());
            // Taken before the panel touches the text, as it is the basis of what is expected
            // afterwards.
            std::vector<ListedParagraph> lists = ListsOf(*text->GetDocument());
            const bool listed
                = std::any_of(lists.begin(), lists.end(), [](const ListedParagraph& p) { return p.style != 0; });
            Panel panel(harness, *text);
            setHere.push_back(!listed);
            if (listed) {
                ++listedByFile;
                // A change of bold is the whole edit here. The lists read above stay as the
                // expected result, so losing them while writing the text back would show.
                panel.tapSegment(*panel.controller->styleView()->characterStyleButtons(), 0);
            } else {
                // Bullets and numbering in turn (a PPT's numbers go into
                // the shape's version 9 tag).
                const int kind = wanted.size() % 2 == 0 ? 1 : 2;
                panel.page(1);
                // The row number is the list kind, 1 bullets and 2 numbering, so the same value
                // serves as the expected style. The kind follows the shape's place, and listed
                // shapes count too: with only the second of three already listed, the first and
                // third are at 0 and 2 and both get bullets.
                panel.tapRow(*panel.controller->listView(), { 0, kind });
                for (ListedParagraph& paragraph : lists)
                    paragraph.style = kind;
            }
            // The text view's own copy holds what was asked.
            EXPECT_EQ(ListsOf(*text->GetDocument()), lists);
            // Exactly one entry for each shape, listed or not. Both the choice of kind and the
            // pairing after the save depend on that.
            wanted.push_back(lists);
        }
        // A deck whose first slide has no text shape would otherwise pass without testing
        // anything.
        ASSERT_FALSE(wanted.empty());
        // Brings the text views' copies into the deck, so it must come before either writer runs.
        view->applyUnsavedChanges();
        view->removeFromSuperview();
        std::string reason;
        // Only the PPT writer fills reason; for a PPTX the message below stays empty.
        RefPtr<Data> saved = ppt ? PPTReaderWriter::PresentationToPPTData(*deck, reason)
                                 : PPTXReaderWriter::PresentationToPPTXData(deck.get(), error.get(), info.get());
        ASSERT_TRUE(saved) << reason;
        // The extension is kept, as the directory takes both formats.
        const std::string file = std::filesystem::path(name).filename().string();
        std::ofstream write(out / file, std::ios::binary);
        write.write(reinterpret_cast<const char*>(saved->Bytes()), static_cast<std::streamsize>(saved->Length()));
        write.close();
        // Our reader finds the lists in the saved file.
        Ref<ErrorOb> again = ErrorOb::Create();
        Ref<PresentationUIInfo> againInfo = PresentationUIInfo::Create();
        // Reads the saved bytes from memory, with an error object and info of its own, so nothing
        // carries over from the first reading.
        RefPtr<PresentationDocument> reread = ppt
            ? PPTReaderWriter::PresentationFromPPTData(saved.get(), again.get(), againInfo.get())
            : PPTXReaderWriter::PresentationFromPPTXData(saved.get(), again.get(), againInfo.get());
        ASSERT_TRUE(reread);
        Slide* first = reread->FindSlideByIndex(0);
        ASSERT_TRUE(first);
        const std::vector<KelmoGraphicObjectBase*> back = OwnTextShapes(*first);
        // Has to hold before the loop, which uses the same index into both lists.
        ASSERT_EQ(back.size(), wanted.size());
        for (size_t k = 0; k < back.size(); ++k) {
            RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(*back[k], false);
            auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
            ASSERT_TRUE(document);
            EXPECT_EQ(ListsOf(*document), wanted[k]) << "shape " << k;
            // The checker reads the XML of a PPTX, so a PPT is covered by the comparison above
            // alone.
            if (ppt)
                continue;
            // One row for each paragraph that has text: saved file, source deck, 1 if the list was
            // set here or 0 if it came with the file, list kind, text.
            for (const ListedParagraph& paragraph : wanted[k])
                if (!paragraph.text.empty())
                    table << file << '\t' << (test::CorpusRoot() / name).string() << '\t' << (setHere[k] ? 1 : 0)
                          << '\t' << paragraph.style << '\t' << paragraph.text << '\n';
        }
    }
    table.close();
    // Makes sure that the branch for texts already listed ran at least once. Without it, a change
    // of decks could leave that half of the test idle unnoticed.
    EXPECT_GT(listedByFile, 0) << "no deck's shape text was listed by its file";
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_paragraph_panel_lists.py";
    const std::string command = "/usr/bin/python3 " + script.string() + " " + out.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Only the lxml pass is skipped; reading the decks back with our own reader has already been
    // checked.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "lxml is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

} // namespace paragraph_panels_shapes_test
} // namespace kelmo
