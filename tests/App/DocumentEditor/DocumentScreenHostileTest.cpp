// The document editor's screen over files whose first section is
// outlandish: paper of no width, a negative one, a billion twips, margins
// wider than the paper. Each opens (the engine reads it), the screen's units
// stay finite and positive, the pages are laid out, a word typed goes in
// and comes out again with undo, and a zoom's end keeps everything finite.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"
#include "tests/ZipEntriesSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

// A DOCX of three paragraphs whose only section has the given page size
// and side margins (twips, written as given).
std::string WritePackage(const std::string& name, const std::string& width, const std::string& height,
    const std::string& left, const std::string& right)
{
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    std::string body;
    for (const char* text : { "First paragraph of the page.", "Second one, a little longer than the first.", "Third." })
        body += std::string("<w:p><w:r><w:t>") + text + "</w:t></w:r></w:p>";
    const std::pair<std::string, std::string> entries[] = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>" },
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>" },
        { "word/document.xml",
            "<w:document xmlns:w=\"" + w + "\"><w:body>" + body + "<w:sectPr><w:pgSz w:w=\"" + width + "\" w:h=\""
                + height + "\"/><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"" + left + "\" w:right=\"" + right
                + "\"/></w:sectPr></w:body></w:document>" },
    };
    Ref<Data> zipped = testzip::ZipOf(entries);
    const std::filesystem::path path
        = std::filesystem::path(::testing::TempDir()) / ("hostile-paper-" + name + ".docx");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(zipped->Bytes()), std::streamsize(zipped->Length()));
    return path.string();
}

struct PaperScreen {
    UITestHarness harness;
    RefPtr<DocumentViewController> editor;
    bool failed = false;

    PaperScreen(const std::string& file, bool pad) : harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.formatBars = true;
        setup.open = [file](const String*) {
            DocumentService::OpenRequest request;
            request.name = file;
            return DocumentService::OpenFile(file, request);
        };
        setup.screen.save = [] { return true; };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Paper.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        harness.window().setRootViewController(editor.get());
        harness.advance(1);
    }
    ~PaperScreen()
    {
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    bool loaded() { return editor->pageView() && editor->pageView()->documentInfo() && editor->sheet->workbook; }
};

bool IsFinitePositive(double value)
{
    return std::isfinite(value) && value > 0;
}

TEST(DocumentScreenHostile, OutlandishPaperOfTheFirstSectionKeepsTheScreenWhole)
{
    struct Case {
        const char* name;
        const char* width;
        const char* height;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        { "width-zero", "0", "15840", "1440", "1440" },
        { "width-negative", "-12240", "15840", "1440", "1440" },
        { "width-billion", "1000000000", "15840", "1440", "1440" },
        { "height-billion", "12240", "1000000000", "1440", "1440" },
        { "both-zero", "0", "0", "0", "0" },
        { "margins-wider", "12240", "15840", "9000", "9000" },
        { "margins-negative", "12240", "15840", "-30000", "-30000" },
        { "not-a-number", "wide", "tall", "x", "y" },
    };
    for (bool pad : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pad ? " pad" : " phone"));
            const std::string file = WritePackage(c.name, c.width, c.height, c.left, c.right);
            PaperScreen s(file, pad);
            ASSERT_TRUE(s.loaded());
            CoreTextScrollView& page = *s.editor->pageView();
            EXPECT_TRUE(IsFinitePositive(page.pixelsPerLogicalUnit())) << page.pixelsPerLogicalUnit();
            // Never more pixels an inch than the screen is wide.
            EXPECT_LE(page.pixelsPerLogicalUnit(), UIScreen::mainScreen().bounds().width);
            EXPECT_GE(page.pageCount(), 1);
            const GraphicsSize content = page.contentSize();
            EXPECT_TRUE(std::isfinite(content.width) && std::isfinite(content.height))
                << content.width << " x " << content.height;
            EXPECT_GE(content.width, 0);
            EXPECT_GE(content.height, 0);

            // A word typed at the start goes in, and undo takes it out.
            Document1& document = *s.editor->sheet->workbook->GetWordDocument();
            const std::u16string before(document.GetDocumentContent()->GetText()->View());
            page.setCursorPosition(DocumentRange::Create(document.GetDocumentContent(), 0, 0), true, true);
            s.editor->selectionChanged();
            page.insertTextAtCurrentInsertionPoint(u"Hi ");
            s.harness.advance(0.5);
            const std::u16string typed(document.GetDocumentContent()->GetText()->View());
            EXPECT_EQ(typed, u"Hi " + before);
            EXPECT_TRUE(s.editor->IsDirty());
            s.editor->DoUndo();
            s.harness.advance(0.5);
            EXPECT_EQ(std::u16string(document.GetDocumentContent()->GetText()->View()), before);

            // The end of a pinch folds into the scale factor; the units and
            // the content stay finite.
            s.editor->scrollViewDidEndZooming(page, nullptr, 2.0);
            s.harness.advance(0.5);
            EXPECT_TRUE(IsFinitePositive(page.GetScaleFactor())) << page.GetScaleFactor();
            EXPECT_TRUE(std::isfinite(page.contentSize().width) && std::isfinite(page.contentSize().height));
            s.editor->ShowPage(page.pageCount() - 1);
            s.harness.advance(0.5);
            EXPECT_TRUE(std::isfinite(page.contentOffset().y));
            EXPECT_EQ(s.editor->undoTetherCount(), 1);
            std::remove(file.c_str());
        }
    }
}

// The corpus's agile-encrypted DOCX with bytes of its encryption header
// replaced in place (the same lengths, so the compound file stays whole).
std::string WriteAltered(const std::string& name, const std::vector<std::pair<std::string, std::string>>& swaps)
{
    std::ifstream in(test::CorpusRoot() / "generated" / "gen-enc-agile-officecrypto.docx", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    for (const auto& [from, to] : swaps) {
        EXPECT_EQ(from.size(), to.size());
        bool found = false;
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
            bytes.replace(at, from.size(), to);
            found = true;
        }
        EXPECT_TRUE(found) << from;
    }
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / (name + ".docx");
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string PromptText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// A thousand wrong passwords, each answered with the prompt again and
// none of them opening anything, then Cancel ends the screen. The key's
// spin is cut to one round so each attempt is cheap; the right password
// would not open this copy either, which the thousand wrong ones do not
// need.
TEST(DocumentScreenHostile, AThousandWrongPasswordsThenCancelEndsIt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::string file = WriteAltered("quick-spin", { { "spinCount=\"100000\"", "spinCount=\"000001\"" } });
    PaperScreen s(file, true);
    ASSERT_FALSE(s.harness.alerts().empty());
    EXPECT_EQ(s.harness.alerts().back()->title(), PromptText(u"PASSWORD_REQUIRED_TITLE"));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        ASSERT_TRUE(s.harness.typeIntoAlertField(0, "wrong" + std::to_string(attempt)));
        ASSERT_TRUE(s.harness.tapAlertButton(1));
        s.harness.advance(0.05);
        ASSERT_FALSE(s.harness.alerts().empty()) << attempt;
        ASSERT_EQ(s.harness.alerts().back()->title(), PromptText(u"INCORRECT_PASSWORD_TITLE")) << attempt;
        ASSERT_FALSE(s.editor->sheet->isLoaded()) << attempt;
    }
    // Only the latest prompt stands.
    EXPECT_LE(s.harness.alerts().size(), 2u);
    ASSERT_TRUE(s.harness.tapAlertButton(0));
    s.harness.advance(1);
    EXPECT_FALSE(s.editor->sheet->isLoaded());
    EXPECT_FALSE(s.editor->sheet->workbook);
    EXPECT_TRUE(
        s.harness.alerts().empty() || s.harness.alerts().back()->title() != PromptText(u"INCORRECT_PASSWORD_TITLE"));
    std::remove(file.c_str());
}

// An encryption the build has no cipher for: never opened, and Cancel
// always ends the screen.
TEST(DocumentScreenHostile, AnEncryptionTheBuildCannotOpenEndsInLoadFailed)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::string file
        = WriteAltered("unknown-cipher", { { "cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"RC2\"" } });
    PaperScreen s(file, true);
    // No password is asked for: nothing could open it.
    ASSERT_EQ(s.harness.alerts().size(), 1u);
    EXPECT_EQ(s.harness.alerts().back()->title(), "Load Failed");
    EXPECT_EQ(s.harness.alerts().back()->message(), "An error occurred while opening the document.");
    EXPECT_FALSE(s.editor->sheet->isLoaded());
    ASSERT_TRUE(s.harness.tapAlertButton(0));
    s.harness.advance(1);
    EXPECT_FALSE(s.editor->sheet->isLoaded());
    EXPECT_TRUE(s.harness.alerts().empty());
    std::remove(file.c_str());
}

} // namespace
} // namespace kelmo
