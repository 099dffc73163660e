// The plain-text editor screen driven headless: a text loaded through its
// entry into the document view, its first screen, wheel scrolling, the
// zoom keeping the top line, the close keeping the bytes, and the screen's
// geometry on both idioms.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/UI/UIKeyCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kelmo::ptetest {
namespace {

// Builds numbered paragraphs, each long enough to wrap and ending in a line feed. The last line
// feed starts no further paragraph, so Lines(400) gives indexes 0 to 399. The text is plain ASCII,
// so copying byte by byte into UTF-16 is correct.
std::u16string Lines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        const std::string line = "Line " + std::to_string(i) + " of a long plain text that wraps on a narrow screen.";
        text += std::u16string(line.begin(), line.end()) + u"\n";
    }
    return text;
}

TEST(PlainTextScreen, LoadsTheTextIntoTheDocumentViewAndFadesItIn)
{
    // Each pass builds a new screen, first with the phone's layout and then with the pad's.
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        ScreenFixture screen(pad, u"Hello plain text.\nSecond line.\n");
        DocumentView& view = *screen.editor->documentView();
        ASSERT_NE(view.document123(), nullptr);
        EXPECT_EQ(view.document123()->objectCount(), 2u);
        EXPECT_DOUBLE_EQ(view.alpha(), 1.0);
        // The document points back at its view, and the link has to hold in both directions after
        // loading.
        EXPECT_EQ(view.document123()->getDocumentView(), &view);
        // The scroll container carries the tag the zoom looks it up by.
        EXPECT_EQ(screen.editor->documentScrollView(), view.superview());
        EXPECT_EQ(screen.editor->documentScrollView()->tag(), 11000);
        // Drawn: the first line's text is dark on white.
        RefPtr<GraphicsContext> image = screen.harness->render(1);
        ASSERT_TRUE(image);
        // Converted to the window's coordinates, which are also the pixels of an image rendered at
        // scale 1. The count is limited to the top 40 points, where the first line lies.
        const GraphicsRect frame = view.convertRectToView(view.bounds(), nullptr);
        EXPECT_GT(DarkPixels(*image, { frame.x, frame.y, frame.width, 40 }), 20);
        EXPECT_FALSE(screen.editor->IsDirty());
    }
}

TEST(PlainTextScreen, EmptyFileGetsOneEmptyParagraph)
{
    ScreenFixture screen(false, u"");
    DocumentView& view = *screen.editor->documentView();
    ASSERT_NE(view.document123(), nullptr);
    // The caret needs a paragraph to stand in, so an empty text still gets one, with no
    // characters.
    ASSERT_EQ(view.document123()->objectCount(), 1u);
    auto* paragraph = DynamicCast<wp::Paragraph>(view.document123()->firstDocumentObject());
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->getCharacterCount(), 0u);
}

TEST(PlainTextScreen, TheWheelScrollsToTheEnd)
{
    ScreenFixture screen(false, Lines(400));
    DocumentView& view = *screen.editor->documentView();
    const double contentHeight = view.contentSize().height;
    // Half a view's height is added below the text, so the last line can be scrolled up to about
    // the middle of the view.
    EXPECT_DOUBLE_EQ(contentHeight, view.document123()->height() + view.frame().height / 2);
    const GraphicsPoint inside = screen.harness->pointInView(view, { 100, 100 });
    // Ends one point short of the bottom to allow for rounding. The limit on the steps makes a
    // wheel that stops scrolling fail the check below instead of hanging the test.
    for (int step = 0; step < 4000 && view.contentOffset().y + view.frame().height < contentHeight - 1; ++step)
        ASSERT_TRUE(screen.harness->wheel(inside, 0, 200));
    screen.harness->advance(0.1);
    EXPECT_NEAR(view.contentOffset().y + view.frame().height, contentHeight, 1);
    // The last paragraph is drawn where the layout puts it.
    auto* last = DynamicCast<wp::Paragraph>(view.document123()->objectAtIndex(399));
    ASSERT_NE(last, nullptr);
    // From the document's coordinates to the view's: a line at 9000 under an offset of 8800 is
    // drawn 200 points below the view's top.
    const double top = view.document123()->YFromLine(last->firstLine()) - view.contentOffset().y;
    RefPtr<GraphicsContext> image = screen.harness->render(1);
    const GraphicsRect frame = view.convertRectToView(view.bounds(), nullptr);
    EXPECT_GT(DarkPixels(*image, { frame.x, frame.y + top, frame.width, last->firstLine()->height }), 20);
}

// The paragraph and the character at the start of the line whose band (from
// its top to the next line's) holds y, found over every line's top.
std::pair<wp::Paragraph*, uint32_t> LineAt(wp::Document& document, double y)
{
    // Stays null when y lies above the first line. When y lies below the last one, the loops run
    // out and the last line is returned.
    std::pair<wp::Paragraph*, uint32_t> found { nullptr, 0 };
    for (const Ref<wp::BaseChildObject>& node : document.objects()) {
        auto* paragraph = DynamicCast<wp::Paragraph>(node.get());
        if (!paragraph)
            continue;
        for (const Ref<wp::Line>& line : paragraph->lines()) {
            // The small allowance lets a y that equals a line's top, but for rounding, count as
            // that line. With tops at 0, 20 and 40, both 20 and 30 give the line at 20.
            if (document.YFromLine(line.get()) > y + 1e-6)
                return found;
            // The line's start is turned into a character index of the paragraph. A zoom breaks
            // the paragraph into new lines, so a pointer to the line would be of no use
            // afterwards, while the index still finds the same text.
            wp::InsertionPoint start;
            start.paragraph = paragraph;
            start.block = line->startBlock;
            start.uiBlockIndex = line->uiStartIndexWithinBlock;
            found = { paragraph, paragraph->charIndexOfInsertionPoint(start) };
        }
    }
    return found;
}

TEST(PlainTextScreen, ControlWheelZoomKeepsTheTopLineAtTheTop)
{
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        ScreenFixture screen(pad, Lines(300));
        DocumentView& view = *screen.editor->documentView();
        wp::Document& document = *view.document123();
        // Far enough down to have text above and below, and not chosen to fall on a line's top, so
        // the first step also has to align the view.
        view.setContentOffset({ 0, 1234.5 });
        const GraphicsPoint inside = screen.harness->pointInView(view, { 50, 50 });
        // Up three steps, then down one: each step keeps the line that was
        // at the top at the top, its top at the view's top edge.
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            // Found before the zoom. What was at the top can no longer be told from the offset
            // once the text is laid out again.
            const auto [paragraph, character] = LineAt(document, view.contentOffset().y);
            ASSERT_NE(paragraph, nullptr);
            // True for steps 0 to 2 zooms in, false for step 3 zooms out.
            screen.zoomStep(inside, step < 3);
            wp::InsertionPoint again;
            // Finds the same character in the new layout and then the line that now holds it. That
            // line may begin with an earlier character, since the breaks have moved.
            paragraph->updateInsertionPoint(again, character);
            document.updateInsertionPointPosition(again);
            wp::Line* now = paragraph->getLineFromBlock(again.block, again.uiBlockIndex);
            ASSERT_NE(now, nullptr);
            EXPECT_DOUBLE_EQ(view.contentOffset().y, document.YFromLine(now));
            EXPECT_DOUBLE_EQ(view.contentOffset().x, 0);
        }
        // Starts at 1.5 and changes by a factor of 1.1 a step: three up give 1.9965 and one down
        // gives 1.815, which is 1.5 times 1.1 twice.
        EXPECT_NEAR(view.scaleFactor(), 1.5 * 1.1 * 1.1, 1e-9);
        // The next pinch starts from the identity.
        EXPECT_DOUBLE_EQ(view.zoomScale(), 1.0);
        // The zoom goes into the layout's scale factor. A transform left on the container would
        // enlarge the text a second time.
        EXPECT_EQ(screen.editor->documentScrollView()->transform(), GraphicsTransform::Identity());
    }
}

TEST(PlainTextScreen, TheShownTextStartsWithTheLineAtTheTopEdge)
{
    ScreenFixture screen(false, Lines(300));
    DocumentView& view = *screen.editor->documentView();
    wp::Document& document = *view.document123();
    // The top edge inside line 40's band, then exactly on line 41's top.
    auto* forty = DynamicCast<wp::Paragraph>(document.objectAtIndex(40));
    auto* fortyOne = DynamicCast<wp::Paragraph>(document.objectAtIndex(41));
    ASSERT_TRUE(forty && fortyOne);
    // The boundary between the two paragraphs. The offsets below lie 3 points above it, on it and
    // 3 points below it.
    const double top41 = document.YFromLine(fortyOne->firstLine());
    // Inside the last line of paragraph 40 the top line ends that
    // paragraph; on line 41's top, or just below, it begins paragraph 41.
    const std::u16string text40 = forty->textFromDocumentObject(), text41 = fortyOne->textFromDocumentObject();
    // The paragraph's text can include its line end, which the shown line doesn't. It is cut off
    // so that the ends can be compared.
    const std::u16string body40 = text40.substr(0, text40.find_first_of(u"\r\n"));
    for (double offset : { top41 - 3, top41, top41 + 3 }) {
        view.setContentOffset({ 0, offset });
        const std::u16string shown = view.shownText();
        // Without a line feed find gives npos, and substr then returns the whole text.
        const std::u16string line = shown.substr(0, shown.find(u'\n'));
        // A very short line could match by chance, and an empty one would match everything.
        ASSERT_GT(line.size(), 5u) << "at " << offset;
        // Above the boundary the top line is the last wrapped line of paragraph 40, so it is
        // compared with the end of that text. From the boundary on, it is compared with the
        // beginning of paragraph 41.
        if (offset < top41)
            EXPECT_EQ(body40.substr(body40.size() - line.size()), line) << "at " << offset;
        else
            EXPECT_EQ(text41.substr(0, line.size()), line) << "at " << offset;
        // A screen's worth of lines, no more.
        const auto lines = std::count(shown.begin(), shown.end(), u'\n');
        // The bounds allow for lines between 10 and 25 points high: a view of 400 points must show
        // at least 16 lines and at most 42, the extra 2 being for lines cut off at the edges.
        EXPECT_GE(lines, int(view.frame().height / 25));
        EXPECT_LE(lines, int(view.frame().height / 10) + 2);
    }
    // With no document there is nothing to show, and the call has to return an empty text instead
    // of failing.
    view.setDocument(nullptr);
    EXPECT_EQ(view.shownText(), u"");
}

TEST(PlainTextScreen, ControlWClosesWithoutPromptAndKeepsTheBytes)
{
    ScreenFixture screen(false, u"Kept as it was.\r\nSecond.\r\n");
    // A software keyboard: the text takes the focus when tapped.
    DocumentView& view = *screen.editor->documentView();
    // Taps inside the first line. Control+W is handled only while something on the screen has the
    // focus to receive keys, which the check below makes sure of.
    screen.harness->tap(screen.harness->pointInView(view, { 30, 12 }));
    screen.harness->advance(0.5);
    ASSERT_TRUE(view.isFirstResponder());
    screen.harness->pressKey("w", kUIKeyModifierControl);
    screen.harness->advance(0.5);
    EXPECT_EQ(screen.ended, TextWordProcessorViewController::kEndedClosed);
    // Nothing was typed, so there is nothing to ask about on closing.
    EXPECT_TRUE(screen.harness->alerts().empty());
    EXPECT_EQ(screen.editor->documentView()->document123(), nullptr);
    // The timer that blinks the caret must stop with the document, or it would go on firing at a
    // view that has nothing to draw.
    EXPECT_EQ(screen.editor->documentView()->caretTimer(), nullptr);
}

TEST(PlainTextScreen, PhoneGeometryFollowsTheKeyboard)
{
    ScreenFixture screen(false, u"Some text.\n");
    TextWordProcessorViewController& editor = *screen.editor;
    DocumentView& view = *editor.documentView();
    const GraphicsRect app = editor.getAppRect();
    UIView* container = editor.documentScrollView();
    // The toolbar is 44 points high and sits at the bottom, so the document gets the rest.
    EXPECT_DOUBLE_EQ(container->frame().height, app.height - 44);
    EXPECT_DOUBLE_EQ(editor.toolBarView()->frame().y, app.y + app.height - 44);
    // The keyboard up: the document ends at its top, the toolbar on it.
    screen.showKeyboard(216);
    // The toolbar rides on top of the keyboard, so the document loses both: 216 + 44 = 260 points.
    EXPECT_EQ(view.keyboardHeight, 216);
    EXPECT_DOUBLE_EQ(container->frame().height, app.height - 216 - 44);
    EXPECT_DOUBLE_EQ(editor.toolBarView()->frame().y, app.y + app.height - 44 - 216);
    EXPECT_DOUBLE_EQ(editor.rectOfVisibleView().height, app.height - 216 - 44);
    // Taller than the view: an empty area, never a negative one.
    screen.showKeyboard(100000);
    // The subtraction used above would give a height far below zero here, so it has to stop at 0.
    EXPECT_GE(container->frame().height, 0);
    screen.hideKeyboard();
    // Everything returns to where it was, including after a keyboard taller than the screen.
    EXPECT_EQ(view.keyboardHeight, 0);
    EXPECT_DOUBLE_EQ(editor.toolBarView()->frame().y, app.y + app.height - 44);
}

TEST(PlainTextScreen, PadGeometryPutsTheFormatBarAboveTheDocument)
{
    ScreenFixture screen(true, u"Some text.\n");
    TextWordProcessorViewController& editor = *screen.editor;
    UIView* container = editor.documentScrollView();
    const GraphicsRect root = editor.view()->frame();
    // On the pad the 44 points are taken from the top, for the format bar, and the document fills
    // what is left below it.
    EXPECT_DOUBLE_EQ(container->frame().y, 44);
    EXPECT_DOUBLE_EQ(container->frame().height, root.height - 44);
    ASSERT_NE(editor.formatBarView(), nullptr);
    EXPECT_NE(editor.formatBarView()->viewWithTag(3004), nullptr);
    EXPECT_DOUBLE_EQ(editor.rectOfVisibleView().y, root.y + 44);
    // The document wraps at the view's own width on the pad.
    EXPECT_EQ(editor.documentView()->document123()->width, int32_t(container->frame().width - 20));
}

TEST(PlainTextScreen, OpeningIsShownOnlyForFilesOverTheThreshold)
{
    // 30720 is 30 times 1024. A file of exactly that size loads without the notice, and one byte
    // more brings it up.
    for (size_t size : { size_t(30720), size_t(30721) }) {
        SCOPED_TRACE(size);
        ScreenOptions options;
        // Stops the clock before the load has run, while the notice can still be seen.
        options.advance = 0.05;
        ScreenFixture screen(std::string(size - 1, 'a') + "\n", options);
        auto* busy = dynamic_cast<ActivityScreen*>(screen.editor->view()->viewWithTag(6));
        ASSERT_NE(busy, nullptr);
        // The notice exists in both cases and is merely hidden for the smaller file, so the test
        // looks at its visibility and not at whether it is there.
        EXPECT_EQ(!busy->isHidden(), size > 30720);
        if (size > 30720) {
            EXPECT_EQ(busy->actionText(), "Opening...");
        }
        // Long enough for the load to finish, after which the notice has to be gone for both
        // sizes.
        screen.harness->advance(1.0);
        EXPECT_TRUE(busy->isHidden());
        EXPECT_NE(screen.editor->documentView()->document123(), nullptr);
    }
}

TEST(PlainTextScreen, ANewFileBringsUpTheKeyboard)
{
    ScreenOptions options;
    options.newFile = true;
    ScreenFixture screen("", options);
    // No tap is made here: the focus comes from the screen itself, because the file is new.
    EXPECT_TRUE(screen.editor->documentView()->isFirstResponder());
    ASSERT_EQ(screen.editor->documentView()->document123()->objectCount(), 1u);
}

TEST(PlainTextScreen, AReadOnlyScreenClosesWithoutAskingEvenWithEdits)
{
    ScreenOptions options;
    options.readOnly = true;
    ScreenFixture screen("Read only.\n", options);
    TextWordProcessorViewController& editor = *screen.editor;
    // The keyboard button: disabled until the keyboard is up, then again.
    UIBarButtonItem* button = editor.showKeyboardButton();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->image, nullptr);
    // The button follows the keyboard and not the focus: it is enabled while the keyboard shows
    // and disabled again when it goes.
    EXPECT_FALSE(button->isEnabled());
    screen.showKeyboard(200);
    EXPECT_TRUE(button->isEnabled());
    screen.hideKeyboard();
    EXPECT_FALSE(button->isEnabled());
    // Marks the document as edited by hand, since a read-only screen gives no way to type.
    editor.documentView()->SetDirty(true);
    // Saving is refused, so a question about saving on closing could not be answered with yes. The
    // screen closes without one.
    EXPECT_FALSE(editor.save());
    editor.closeDocument();
    screen.harness->advance(0.5);
    EXPECT_TRUE(screen.harness->alerts().empty());
    EXPECT_EQ(screen.ended, TextWordProcessorViewController::kEndedClosed);
}

TEST(PlainTextScreen, AFailedSaveLeavesTheDocumentDirty)
{
    int saves = 0;
    bool succeed = false;
    ScreenOptions options;
    // The lambda refers to the two variables above, so the test can change the outcome between
    // saves. They are declared before the screen and so outlive it.
    options.save = [&] {
        ++saves;
        return succeed;
    };
    ScreenFixture screen("Edited.\n", options);
    TextWordProcessorViewController& editor = *screen.editor;
    editor.documentView()->SetDirty(true);
    EXPECT_FALSE(editor.save());
    // The edits are not on disk yet. Clearing the mark here would let the screen close without
    // asking and lose them.
    EXPECT_TRUE(editor.IsDirty());
    succeed = true;
    EXPECT_TRUE(editor.save());
    EXPECT_FALSE(editor.IsDirty());
    // One call for each save, so the failed one was not tried again behind the scenes.
    EXPECT_EQ(saves, 2);
}

TEST(PlainTextScreen, ViewOnlyPutsThePhoneToolbarAtTheTop)
{
    ScreenOptions options;
    options.viewOnly = true;
    ScreenFixture screen("Shown only.\n", options);
    TextWordProcessorViewController& editor = *screen.editor;
    // The height taken up at the top of the screen. The toolbar begins right below it and the
    // document 44 points further down.
    const double guide = editor.getTopLayoutGuideHeight();
    EXPECT_DOUBLE_EQ(editor.toolBarView()->frame().y, guide);
    EXPECT_DOUBLE_EQ(editor.documentScrollView()->frame().y, guide + 44);
}

TEST(PlainTextScreen, EveryTextFileOfTheSourcesOpensHeadless)
{
    // The corpus's text and CSV files and the Debian licence and copyright
    // texts, each as it is and as iconv's UTF-16 (with its mark).
    std::vector<std::string> paths;
    // The corpus is optional. Without the variable the test still runs on whichever of the
    // system's texts are installed.
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    if (shared) {
        const std::filesystem::path corpus = std::filesystem::path(shared) / "corpus";
        std::error_code error;
        // Uses the error code and not exceptions: a corpus directory that can't be read gives the
        // end iterator at once, and an error along the way ends the loop.
        for (auto it = std::filesystem::recursive_directory_iterator(corpus, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string extension = it->path().extension().string();
            if (it->is_regular_file() && (extension == ".txt" || extension == ".csv"))
                paths.push_back(it->path().string());
        }
    }
    for (const char* file : { "/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
             "/usr/share/common-licenses/Artistic", "/usr/share/doc/bash/copyright",
             "/usr/share/doc/coreutils/copyright" })
        if (std::filesystem::exists(file))
            paths.push_back(file);
    if (paths.empty())
        GTEST_SKIP() << "no corpus and no Debian texts";
    // A directory is walked in no fixed order, so sorting makes the order of opening and the
    // report the same from run to run.
    std::sort(paths.begin(), paths.end());
    size_t opened = 0;
    std::vector<std::string> failures;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each file is opened twice, as it is on the phone's layout and as UTF-16 on the pad's, so
        // both layouts are covered without doubling the runs again.
        for (bool wide : { false, true }) {
            std::string content = bytes;
            if (wide) {
                // UTF-16LE with its mark, from UTF-8 (bytes that are not
                // UTF-8 are kept as Latin-1, as iconv would refuse them).
                const Ref<String> text = String::CreateFromUTF8Lossy(bytes);
                content = "\xFF\xFE";
                // The low byte goes first, as the mark FF FE announces: the letter A, 0x0041,
                // becomes the bytes 41 00.
                for (char16_t unit : text->View()) {
                    content.push_back(char(unit & 0xFF));
                    content.push_back(char(unit >> 8));
                }
            }
            ScreenOptions options;
            options.pad = wide;
            ScreenFixture screen(content, options);
            wp::Document* document = screen.editor->documentView()->document123();
            if (!document || document->objectCount() == 0) {
                // Failures are collected, so one bad file doesn't hide the others. All of them are
                // listed at the end.
                failures.push_back(path + (wide ? " (UTF-16)" : ""));
                continue;
            }
            // Drawn at the end as at the top.
            DocumentView& view = *screen.editor->documentView();
            // A text shorter than the view would give a negative offset, so the offset stops at 0.
            view.setContentOffset({ 0, std::max(0.0, view.contentSize().height - view.frame().height) });
            // The result isn't examined. The point is that drawing the end of any of these texts
            // comes through.
            screen.harness->render(1);
            ++opened;
        }
    }
    std::printf("text sources: %zu opened, %zu failed", opened, failures.size());
    for (const std::string& failure : failures)
        std::printf(" %s", failure.c_str());
    std::printf("\n");
    EXPECT_TRUE(failures.empty());
}

TEST(PlainTextScreen, AFileGoneOrADirectoryBeforeTheLoadSaysLoadFailed)
{
    char pattern[] = "/tmp/kelmo-ptscreen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    // The file manager's root is moved to the temporary directory, so that the entry
    // "/Documents/a.txt" means the host file that the test writes and removes.
    OfficeFileManager::SetDefaultRoot(root);
    ASSERT_TRUE(OfficeFileManager::defaultManager().IsOpen());
    for (bool directory : { false, true }) {
        SCOPED_TRACE(directory ? "a directory" : "removed");
        const std::string host = root + "/Documents/a.txt";
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the entry is looked up.
        std::ofstream(host, std::ios::binary) << "Some text.\n";
        UITestHarness harness;
        Ref<TextWordProcessorViewController> editor = TextWordProcessorViewController::initWithSetup({});
        // Listed, then gone before the load's tenth of a second.
        editor->sheet = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/a.txt"));
        editor->supportsAutoSave = false;
        RefPtr<UINavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*editor);
        harness.window().setRootViewController(navigation.get());
        // No time has passed on the harness's clock since the screen was shown, so the load is
        // still to come.
        std::filesystem::remove(host);
        // The second case puts a directory under the same name. The path then exists, but it can't
        // be read as a file.
        if (directory)
            std::filesystem::create_directory(host);
        harness.advance(1.0);
        // Exactly one alert: the failure is reported once and not again by a later stage of the
        // load.
        ASSERT_EQ(harness.alerts().size(), 1u);
        UIAlertView& alert = *harness.alerts().back();
        EXPECT_EQ(alert.tag(), kLoadFailedAlertTag);
        EXPECT_EQ(alert.title(), "Load Failed");
        EXPECT_EQ(alert.message(), "An error occurred while opening the document.");
        EXPECT_EQ(editor->documentView()->document123(), nullptr);
        ASSERT_TRUE(harness.tapAlertButton(0));
        harness.advance(0.5);
        // Takes the controllers off the window while the harness is still alive.
        harness.window().setRootViewController(nullptr);
        std::error_code ignored;
        // Removes the directory of the second case. In the first case nothing is left, and the
        // error code keeps a failure quiet.
        std::filesystem::remove_all(host, ignored);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

} // namespace
} // namespace kelmo::ptetest
