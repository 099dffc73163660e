// The menu toolbar driven on a real document: a two-page bar over the page
// view of a corpus DOCX, wired to the page view's own commands. The harness
// taps "Style", lifts on "Bold" (sent 0.2 s later), taps "Align", lifts on
// "Centre"; the saved file is read by python-docx and compared with its
// reading of the source: the word's run bold, the paragraph centred,
// everything else unchanged.

#include "App/Classes/UI/Choosers/MenuToolbar.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelmo {
namespace menudoc {

// Prints one JSON object holding both readings. An alignment the paragraph does not set itself
// comes out as "None", so it stays distinct from an explicit one, while bool(r.bold) folds
// python-docx's None (inherited) into false.
const char* const kReader = R"PY(
import json, sys, docx
def read(path):
    d = docx.Document(path)
    out = []
    for p in d.paragraphs:
        out.append({"text": p.text, "align": str(p.alignment),
                    "runs": [[r.text, bool(r.bold)] for r in p.runs]})
    return out
print(json.dumps({"source": read(sys.argv[1]), "saved": read(sys.argv[2])}))
)PY";

// Returns what the shell command wrote to its standard output. The exit status is dropped and a
// failed popen also gives an empty string, so callers judge success by the text alone.
std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // A count of 0 ends the loop at end of output or on a read error. The buffer is not
        // zero-terminated, hence the append by count.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST(MenuToolbarOnDocument, StyleBoldAndAlignCentreReachTheSavedFile)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Imports docx with the same interpreter path that runs the two scripts below, so passing here
    // means the reader can import it too.
    if (std::system("/usr/bin/python3 -c 'import docx' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python-docx absent (apt-get install python3-docx)";
    const std::filesystem::path source = test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx";
    RefPtr<Data> bytes = FileManager::ReadFileData(source.string(), uint64_t(1) << 26);
    ASSERT_TRUE(bytes);
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
    ASSERT_TRUE(document);

    UITestHarness harness;
    const GraphicsRect screen = harness.window().bounds();
    Ref<CoreTextScrollView> view = DocumentScreens::pageView(*document,
        { .frame = { 0, 0, screen.width, screen.height - 44 }, .parent = &harness.window(), .loadedPages = 1 });
    Ref<VorlanToolbar> bar = VorlanToolbar::initWithFrame({ 0, screen.height - 44, screen.width, 44 });
    harness.window().addSubview(bar);
    // The area above the bar. It has to hold Align's four rows, 40 * 4 + 10 = 170 high, or both
    // menus would open horizontally and the row positions used in choose would not apply.
    bar->setViewRect({ 0, 0, screen.width, screen.height - 44 });

    CoreTextScrollView* page = view.get();
    // Wraps a page view method without arguments as a menu item. The action keeps a raw pointer to
    // the page view; view holds the reference that keeps it alive while the menus are used.
    auto command = [page](const char* image, const char16_t* label, void (CoreTextScrollView::*op)()) {
        return MenuItem::itemWithImageNamed(image, std::u16string(label), UIBarButtonItem::Style::kPlain, page,
            [page, op](UIBarButtonItem&) { (page->*op)(); });
    };
    // The three parents get neither target nor action of their own, which leaves the bar free to
    // make a tap on them open their sub-items.
    Ref<MenuItem> style = MenuItem::itemWithImageNamed(
        "menu_style.png", std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    Ref<MenuItem> align = MenuItem::itemWithImageNamed(
        "menu_align.png", std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    Ref<MenuItem> insert = MenuItem::itemWithImageNamed(
        "menu_insert.png", std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    // Sub-items are attached to their parents first, and the parents enter the bar last through
    // top, all between the start and end calls.
    bar->startMenuDefinition();
    bar->addMenuItems({ command("menu_bold.png", u"Bold", &CoreTextScrollView::performBold),
                          command("menu_italic.png", u"Italic", &CoreTextScrollView::performItalic),
                          command("menu_underline.png", u"Underline", &CoreTextScrollView::performUnderline) },
        style.get());
    bar->addMenuItems({ command("menu_alignleft.png", u"Left", &CoreTextScrollView::leftAlign),
                          command("menu_aligncenter.png", u"Centre", &CoreTextScrollView::centerAlign),
                          command("menu_alignright.png", u"Right", &CoreTextScrollView::rightAlign),
                          command("menu_alignjustify.png", u"Justify", &CoreTextScrollView::justifyAlign) },
        align.get());
    bar->addMenuItem(*command("menu_pagebreak.png", u"Page break", &CoreTextScrollView::insertPageBreak), insert.get());
    UIBarButtonItemList top { style, align, insert };
    // Seven spacers bring the bar to ten items. Two pages then take five each, so the three
    // parents share the first page and can be tapped without scrolling.
    for (int i = 0; i < 7; ++i)
        top.push_back(MenuItem::itemWithFlexibleSpacer());
    bar->addMenuItems(top);
    bar->endMenuDefinition();
    harness.advance(0.1);

    // Select "Right" of "Right aligned.".
    Document1& doc = *document;
    const int32_t length = int32_t(doc.GetGlyphLength());
    // The offset found in this text is used below as a document position, which relies on one
    // UTF-16 unit for each position in front of the phrase.
    const std::u16string all(
        view->documentInfo()->textFromSelection(*DocumentRange::Create(doc.GetDocumentContent(), 0, length))->View());
    const size_t at = all.find(u"Right aligned.");
    ASSERT_NE(at, std::u16string::npos);
    // The range covers the five letters of "Right" and ends before the space, so " aligned." must
    // stay plain in the saved file.
    view->selectRange(*DocumentRange::Create(doc.GetDocumentContent(), int32_t(at), int32_t(at + 5)));

    // Opens a parent's menu by touch and lifts on the given row, counted from 0. A failed ASSERT
    // leaves just this lambda; the test body carries on after the call.
    auto choose = [&](MenuItem& parent, size_t row) {
        ASSERT_TRUE(parent.view());
        harness.tap(harness.pointInView(*parent.view(), { parent.view()->bounds().width / 2, 22 }));
        harness.advance(0.2);
        PopupMenuView* popup = bar->openPopup();
        ASSERT_TRUE(popup);
        EXPECT_FALSE(popup->horizontalDisplay);
        const double rows = double(parent.subItems().size());
        // The frame is in the bar's coordinates: the body ends 10 above the bar. Style's three
        // rows give -10 - 130 = -140, Align's four give -180.
        EXPECT_EQ(popup->frame().y, -10 - (40 * rows + 10));
        // The middle of the row: a margin of 5, rows of 40, then half a row. Row 1 gives 5 + 40 +
        // 20 = 65.
        const GraphicsPoint lift = harness.pointInView(*popup, { 30, 5 + 40 * double(row) + 20 });
        harness.touchDown(0, lift);
        harness.touchUp(0, lift);
        // After 0.1 s the pop-up is fading but still there to be asked. The further 0.3 s passes
        // both the delayed action and the end of the fade, after which popup must not be used.
        harness.advance(0.1);
        EXPECT_TRUE(popup->isHiding());
        harness.advance(0.3);
        EXPECT_EQ(bar->openPopup(), nullptr);
    };
    // Both commands act on the one selection made above: Bold on its letters, Centre on the
    // paragraph around it.
    choose(*style, 0);
    choose(*align, 1);

    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(out);
    const std::filesystem::path saved = out / "menu-on-document.docx";
    RefPtr<Data> written = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), ui.get());
    ASSERT_TRUE(written);
    {
        // The inner scope closes the stream, so the whole file is on disk before Python opens it.
        std::ofstream file(saved, std::ios::binary);
        file.write(reinterpret_cast<const char*>(written->Bytes()), std::streamsize(written->Length()));
    }
    const std::filesystem::path script = out / "menu-on-document.py";
    // The temporary stream is destroyed at the end of the statement, which flushes the script
    // before the next command runs it.
    std::ofstream(script) << kReader;
    const std::string json
        = RunCommand("/usr/bin/python3 " + script.string() + " '" + source.string() + "' '" + saved.string() + "'");
    // A Python error leaves standard output empty, and this is where it shows, as RunCommand does
    // not report the exit status.
    ASSERT_FALSE(json.empty());
    // Checked in Python on the two readings: one paragraph changed, as asked.
    const std::filesystem::path check = out / "menu-on-document-check.py";
    // The text is compared in each paragraph, alignment and runs in all but the changed one. There
    // the runs are joined by boldness first, so the writer may split "Right" into several bold
    // runs and still pass.
    std::ofstream(check) << R"PY(
import json, sys
d = json.load(sys.stdin)
src, out = d["source"], d["saved"]
assert len(src) == len(out), ("paragraphs", len(src), len(out))
hit = [i for i, p in enumerate(src) if p["text"] == "Right aligned."][0]
for i, (a, b) in enumerate(zip(src, out)):
    assert a["text"] == b["text"], (i, a["text"], b["text"])
    if i != hit:
        assert a["align"] == b["align"] and a["runs"] == b["runs"], (i, a, b)
p = out[hit]
assert p["align"].startswith("CENTER"), p["align"]
bold = "".join(t for t, b in p["runs"] if b)
plain = "".join(t for t, b in p["runs"] if not b)
assert bold == "Right" and plain == " aligned.", p["runs"]
print("ok")
)PY";
    const std::filesystem::path jsonFile = out / "menu-on-document.json";
    std::ofstream(jsonFile) << json;
    // Standard error is merged in, so a failed Python assertion ends up in verdict with its
    // traceback; success is exactly "ok" and a newline.
    const std::string verdict = RunCommand("/usr/bin/python3 " + check.string() + " < " + jsonFile.string() + " 2>&1");
    EXPECT_EQ(verdict, "ok\n") << json;
}

} // namespace menudoc
} // namespace kelmo
