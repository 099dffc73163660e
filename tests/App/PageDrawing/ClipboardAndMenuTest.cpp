// The page view's clipboard, edit menu and insertions, through the
// general pasteboard and the shared menu: what a copy puts on the
// pasteboard, which type a paste takes, foreign and oversized bytes,
// pictures, the menu's rules, when and where it shows, hyperlinks and
// writing direction.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/OtherSources/EditionSwitches.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "CorpusSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelmo {
namespace clipboardmenu_test {

using testing::LaidDoc;
using testing::Words;

// The editor screen's side: records what the view asks of it.
struct Screen final : CoreTextScrollViewDelegate {
    void SetDocumentWrapToScreenWidth(bool, bool) override { }
    // Requests are logged as text with the glyph offset, so one comparison checks their kind,
    // place and order.
    void showInsertEndFootnoteAt(const DocumentPosition& at, bool endnote) override
    {
        asked.push_back((endnote ? "endnote " : "footnote ") + std::to_string(at.GetGlyphOffset()));
    }
    // A comment belongs to a range, so both ends are logged, as in "comment 2-8".
    void showInsertCommentAt(const DocumentRange& range) override
    {
        asked.push_back("comment " + std::to_string(range.GetStart()->GetGlyphOffset()) + "-"
            + std::to_string(range.GetEnd()->GetGlyphOffset()));
    }
    void InsertBreakOfType(int32_t kind) override { asked.push_back("break " + std::to_string(kind)); }
    // Counted rather than flagged, so a test can tell one report from two.
    void contentDeleted() override { ++deleted; }
    void selectionChanged() override { ++selections; }
    std::vector<std::string> asked;
    int deleted = 0, selections = 0;
};

// Opens every link it is given: the view's own check is what is tested.
struct LinkOpener final : DocumentDelegate {
    // Says yes to whatever it is asked, so a refusal can come from the view alone.
    bool isHyperlinkSupported(Object*) override { return true; }
    void launchHyperlink(Object* link) override { launched.push_back(link); }
    std::vector<Object*> launched;
};

// Members are destroyed in reverse order, so the view goes first, while the screen and link
// delegates it was given, the document and the harness still exist. Keep the view declared last.
struct Session {
    UITestHarness harness { UIScreenProfile::Tablet() };
    LaidDoc doc;
    Screen screen;
    LinkOpener links;
    RefPtr<CoreTextScrollView> view;
    explicit Session(const std::vector<std::u16string>& paragraphs)
    {
        Section1& section = doc.AddSection();
        for (const std::u16string& text : paragraphs)
            doc.Add(section, text);
        Open(doc.document);
    }
    // Takes a document read from a file in place of the one that LaidDoc starts with.
    explicit Session(Ref<Document1> document) { Open(document); }
    void Open(Ref<Document1> document)
    {
        doc.document = document;
        doc.Content().ClearCache();
        // The view gets its frame and screen delegate at creation and is in the window before
        // pages are loaded. Pages 0 and 1 are then loaded by hand, so tests can ask for positions
        // and table frames at once.
        view = DocumentScreens::pageView(*doc.document, { .frame = harness.window().bounds(), .delegate = &screen });
        view->setDocumentDelegate(&links);
        harness.window().addSubview(*view);
        view->setPage(0);
        view->loadPage(0);
        view->loadPage(1);
        // The pasteboard and the menu are shared by the whole process, so what an earlier test
        // left there is removed before this one starts.
        UIPasteboard::generalPasteboard().setItems({});
        UIMenuController::sharedMenuController().reset();
    }
    // Runs before the members are destroyed, so the shared menu is reset while the view it was
    // shown for still exists.
    ~Session() { UIMenuController::sharedMenuController().reset(); }
    DocumentInfo& info() { return *view->documentInfo(); }
    std::u16string text()
    {
        // Drops cached content first, so the text read is that of the document after the latest
        // edit.
        doc.Content().ClearCache();
        return std::u16string(
            info()
                .textFromSelection(*DocumentRange::Create(&doc.Content(), 0, int32_t(doc.document->GetGlyphLength())))
                ->View());
    }
    // Offsets count glyphs from the start of the content, and a paragraph mark takes one. In
    // "alpha beta", "gamma" the second paragraph starts at 11.
    void select(uint32_t start, uint32_t end) { view->selectRange(*DocumentRange::Create(&doc.Content(), start, end)); }
    void caret(uint32_t at) { select(at, at); }
    Table1& addTable(uint32_t at, uint32_t columns, uint32_t rows)
    {
        Ref<DocumentPosition> position = doc.At(at);
        Table1* table = doc.document->CreateTable(*position, columns, rows);
        EXPECT_TRUE(table);
        // The new table has no frame until the pages are laid out again, and overlay() looks that
        // frame up.
        info().invalidateLayoutFrom(0);
        view->relayoutVisiblePages();
        return *table;
    }
    void overlay(Table1& table, uint32_t row, uint32_t column, bool wholeRow, bool wholeColumn, uint32_t spans = 1)
    {
        // The overlay the page view shows on a tap, its region set as its
        // delegate sets it (the table fits on page 1: frame rows are the
        // table's rows).
        CoreTextPageInfo* page = info().pageInfoForPage(0);
        // An ASSERT in a helper returns from the helper alone: the test goes on after a failure,
        // without an overlay.
        ASSERT_TRUE(page);
        TableFrame* frame = page->tableFrameFromTable(table);
        ASSERT_TRUE(frame);
        // The overlay has to be shown before its region is set. The one spans value is used for
        // rows and columns alike: 1 is a single cell, and the tests use 2 for the whole table.
        view->showSelectionOverlayForTable(*frame, *page);
        view->setSelectedRegion(
            { int32_t(row), int32_t(column), int32_t(spans), int32_t(spans), wholeRow, wholeColumn });
    }
};

void PutItem(std::vector<std::pair<std::string, std::string>> representations)
{
    // All representations go into one item, which makes them alternatives of the same content: the
    // paste has to choose among them.
    UIPasteboard::Item item;
    for (auto& [type, bytes] : representations)
        item.emplace(type, Data::Create(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    // Replaces the whole pasteboard, so nothing from an earlier copy can be pasted by mistake.
    UIPasteboard::generalPasteboard().setItems({ std::move(item) });
}

std::string Bytes(const Data& data)
{
    // Uses the stated length, since the binary forms may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(data.Bytes()), data.Length());
}

std::string Utf16LE(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        // Low byte first and without a byte order mark: u"n" becomes 6e 00.
        bytes.push_back(char(c & 0xff));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

// The first floating picture anywhere in the tree, or none.
ObjectAnchor* FirstAnchor(BaseChildObject1& node)
{
    // The node itself is tested before its children, so the first match in document order is
    // returned.
    if (node.IsKind(NodeKind::ObjectAnchor))
        return static_cast<ObjectAnchor*>(&node);
    // A slot may be empty, hence the null check before going deeper.
    for (uint32_t i = 0; i < node.GetChildSlotCount(); ++i)
        if (BaseChildObject1* child = node.GetChildSlot(i))
            if (ObjectAnchor* found = FirstAnchor(*child))
                return found;
    return nullptr;
}

// Offsets used here: "alpha beta" and its mark take 0 to 10, "gamma delta" 11 to 21 and its mark
// 22.
TEST(PageViewClipboard, CopyPutsOneItemOfBothFormsAndTableCopiesOnlyTheirOwnType)
{
    Session s({ u"alpha beta", u"gamma delta", u"river" });
    UIPasteboard& pasteboard = UIPasteboard::generalPasteboard();
    // Nothing selected: the pasteboard is left as it was.
    s.caret(3);
    PutItem({ { UIPasteboard::kTypeUTF8PlainText, "kept" } });
    // The change count also catches a copy that writes the same contents again, which comparing
    // the contents would miss.
    const long before = pasteboard.changeCount();
    s.view->copy();
    EXPECT_EQ(pasteboard.changeCount(), before);

    // Two whole paragraphs: one item with the document form and the text.
    s.select(0, 23);
    s.view->copy();
    ASSERT_EQ(pasteboard.numberOfItems(), 1u);
    EXPECT_EQ(pasteboard.pasteboardTypes(),
        (std::vector<std::string> { CoreTextScrollView::kDocumentPasteboardType, UIPasteboard::kTypeUTF8PlainText }));
    EXPECT_EQ(pasteboard.string(), "alpha beta\ngamma delta\n");
    // The document form is one the engine reads back.
    RefPtr<Data> form = pasteboard.dataForPasteboardType(CoreTextScrollView::kDocumentPasteboardType);
    ASSERT_TRUE(form);
    EXPECT_TRUE(DocData::ConvertFromNSData(s.doc.document.get(), form->Span(), true));

    // Ending inside a paragraph (before its mark): no line end after it.
    s.select(0, 22);
    s.view->copy();
    EXPECT_EQ(pasteboard.string(), "alpha beta\ngamma delta");
    // "beta" starts at 6 and "gamma" ends before 16, so the mark at 10 is the one line end in the
    // result.
    s.select(6, 16);
    s.view->copy();
    EXPECT_EQ(pasteboard.string(), "beta\ngamma");

    Table1& table = s.addTable(0, 3, 2);
    struct Case {
        const char* what;
        bool wholeRow, wholeColumn;
        uint32_t spans;
        std::vector<std::string> types;
    } cases[] = {
        { "row", true, false, 1, { CoreTextScrollView::kTableRowPasteboardType } },
        { "cell", false, false, 1, { CoreTextScrollView::kTableCellPasteboardType } },
        { "table", false, false, 2, { CoreTextScrollView::kDocumentPasteboardType } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Row, cell and table copies carry their own type and no plain text beside it, so the list
        // of types is compared whole.
        s.overlay(table, 1, 1, c.wholeRow, c.wholeColumn, c.spans);
        s.view->copy();
        ASSERT_EQ(pasteboard.numberOfItems(), 1u);
        EXPECT_EQ(pasteboard.pasteboardTypes(), c.types);
    }
    // A whole column copies nothing; an index past the table neither.
    for (auto [row, column, wholeColumn] : { std::tuple { 0u, 1u, true }, std::tuple { 9u, 0u, false } }) {
        // When wholeColumn is false the region is a whole row, so the second case asks for row 9
        // of a table with two rows.
        s.overlay(table, row, column, !wholeColumn, wholeColumn);
        const long count = pasteboard.changeCount();
        s.view->copy();
        EXPECT_EQ(pasteboard.changeCount(), count);
    }
}

TEST(PageViewClipboard, PasteTakesTheFirstTypeInOrder)
{
    Session s({ u"alpha beta", u"gamma" });
    // Plain text from another program, not UTF-8: "abc".
    s.caret(6);
    // The caret at 6 is just before "beta". Three characters go in there, so the caret ends at 9
    // and the first 13 glyphs are "alpha abcbeta".
    PutItem({ { UIPasteboard::kTypePlainText, "abc" } });
    s.view->paste();
    EXPECT_EQ(s.text().substr(0, 13), u"alpha abcbeta");
    EXPECT_EQ(s.info().insertionPoint().GetGlyphOffset(), 9);
    // UTF-16 with a big-endian mark, and UTF-8 over it when both are
    // there.
    s.caret(0);
    // The length is given because the string contains zero bytes and would otherwise end at the
    // first of them.
    PutItem({ { "public.utf16-external-plain-text", std::string("\xfe\xff\x00X\x00Y", 6) } });
    s.view->paste();
    EXPECT_EQ(s.text().substr(0, 2), u"XY");
    // The two forms hold different text, so the result shows which was taken. The UTF-8 one is 5
    // bytes but 3 glyphs, which puts "XY" at 3.
    PutItem(
        { { UIPasteboard::kTypeUTF8PlainText, "\xc3\xa9t\xc3\xa9" }, { "public.utf16-plain-text", Utf16LE(u"no") } });
    s.caret(0);
    s.view->paste();
    EXPECT_EQ(s.text().substr(0, 5), u"\u00e9t\u00e9XY");

    // A copy pasted over a selection replaces it, in one paste.
    s.select(0, 3);
    s.view->copy();
    // The text is now three accented glyphs and letters, "XY", "alpha abc", "beta". Offsets 5 to
    // 14 cover "alpha abc", so the pasted three glyphs stand between "XY" and "beta", and 3 + 2 +
    // 3 + 4 + 1 mark is 13.
    s.select(5, 14);
    s.view->paste();
    EXPECT_EQ(s.text().substr(0, 13), u"\u00e9t\u00e9XY\u00e9t\u00e9beta\r");
}

TEST(PageViewClipboard, ARowOnThePasteboardWinsOverTextAndGoesToTheSelectedRow)
{
    Session s({ u"alpha", u"omega" });
    // Offset 6 is the start of "omega", after the 5 letters of "alpha" and its mark, so the table
    // stands between the paragraphs.
    Table1& table = s.addTable(6, 2, 2);
    s.overlay(table, 0, 0, true, false);
    s.view->copy();
    // The row is copied first to get valid bytes, then put back together with text: a row copy
    // alone offers no text, so the two could not compete.
    RefPtr<Data> row
        = UIPasteboard::generalPasteboard().dataForPasteboardType(CoreTextScrollView::kTableRowPasteboardType);
    ASSERT_TRUE(row);
    PutItem({ { CoreTextScrollView::kTableRowPasteboardType, Bytes(*row) },
        { UIPasteboard::kTypeUTF8PlainText, "plain words" } });
    // The second row selected: the row goes in at its start.
    s.overlay(table, 1, 0, true, false);
    // The caret is outside the table, so the position handed to the paste does not name a row. The
    // selected region has to decide where the row goes.
    s.caret(0);
    s.view->PasteAtDocumentPosition(s.info().insertionPoint());
    EXPECT_EQ(table.GetRowCount(), 3u);
    EXPECT_EQ(s.text().find(u"plain words"), std::u16string::npos);
}

TEST(PageViewClipboard, CutAndDeleteFollowTheMenuRulesForTables)
{
    Session s({ u"alpha", u"omega" });
    Table1& table = s.addTable(6, 3, 2);
    UIPasteboard& pasteboard = UIPasteboard::generalPasteboard();
    // A whole column: the menu hides cut, and cut itself copies and
    // deletes nothing.
    s.overlay(table, 0, 1, false, true);
    // The menu and the command must agree: hiding cut would not be enough, because cut can also be
    // called directly.
    EXPECT_FALSE(s.view->canPerformAction("cut:", nullptr));
    const long count = pasteboard.changeCount();
    s.view->cut();
    EXPECT_EQ(pasteboard.changeCount(), count);
    EXPECT_EQ(table.GetColumnCount(), 3u);
    // Delete takes the column.
    EXPECT_TRUE(s.view->canPerformAction("delete:", nullptr));
    s.view->performAction("delete:", nullptr);
    EXPECT_EQ(table.GetColumnCount(), 2u);
    // The overlay has to go with the column, as its region would otherwise name a column that is
    // no longer there.
    EXPECT_FALSE(s.view->TableSelectionOverlayVisible());
    // One report in all: the cut that did nothing may not report a deletion, and the column's
    // deletion reports once.
    EXPECT_EQ(s.screen.deleted, 1);
    // Cutting a row copies it and deletes it.
    s.overlay(table, 1, 0, true, false);
    s.view->cut();
    EXPECT_EQ(table.GetRowCount(), 1u);
    EXPECT_EQ(pasteboard.pasteboardTypes(), std::vector<std::string> { CoreTextScrollView::kTableRowPasteboardType });
    // A row index the table does not have deletes nothing.
    s.overlay(table, 5, 0, true, false);
    s.view->DeleteSelection();
    EXPECT_EQ(table.GetRowCount(), 1u);
    // The whole table: deleted as one undoable step.
    const std::u16string before = s.text();
    // By now the table has one row and two columns, and the span of 2 still selects all of it.
    s.overlay(table, 0, 0, false, false, 2);
    s.view->DeleteSelection();
    EXPECT_EQ(s.text(), u"alpha\romega\r");
    // Closes the current undo step, so that the single Undo below covers the whole deletion. If
    // the deletion were recorded in pieces, the text would come back in part.
    s.view->SetUndoBoundary();
    s.doc.document->GetUndoManager()->Undo(nullptr);
    EXPECT_EQ(s.text(), before);
}

// One session serves all cases and the original text is compared after each, so a change made by
// any of them shows at once.
TEST(PageViewClipboard, HostilePasteboardBytesPasteNothing)
{
    Session s({ u"alpha beta" });
    const std::u16string before = s.text();
    // 100 x 2^20 = 104,857,600 characters, all of them valid text, so size is the one reason to
    // refuse it.
    const std::string oversized(size_t(100) << 20, 'x');
    struct Case {
        const char* what;
        std::string type, bytes;
    } cases[] = {
        { "document form of another program", CoreTextScrollView::kDocumentPasteboardType,
            std::string("\x01\x00", 2) + std::string(16, 'k') + std::string("\x00\x00\xff\xff\xff\x7f", 6) },
        { "row form cut short", CoreTextScrollView::kTableRowPasteboardType, std::string("\x01\x00\x01", 3) },
        { "empty cell form", CoreTextScrollView::kTableCellPasteboardType, "" },
        { "100 MB of text", UIPasteboard::kTypeUTF8PlainText, oversized },
        { "GIF cut short", UIPasteboard::kTypeGIF, "GIF89a\x0c\x00\x08\x00\xf7" },
        { "BMP with no pixels", UIPasteboard::kTypeBMP, std::string("BM\x3e\x00\x00\x00", 6) },
        // A header claiming 30,000 x 30,000 pixels.
        { "BMP of 30,000 x 30,000", UIPasteboard::kTypeBMP,
            std::string("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x30\x75\x00\x00\x30\x75"
                        "\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00",
                34)
                + std::string(20, '\0') },
        // Whole headers (a PNG's with its checksums) of 30,000 x 30,000
        // pictures in the other picture types.
        { "PNG of 30,000 x 30,000", UIPasteboard::kTypePNG,
            std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x75\x30\x00"
                        "\x00\x75\x30\x08\x02\x00\x00\x00\xe9\x45\x6f\xed\x00\x00\x00\x0c\x49\x44\x41\x54\x78"
                        "\x9c\x63\x60\xa0\x0c\x00\x00\x00\x40\x00\x01\xb7\x34\x7c\xef",
                57) },
        { "GIF of 30,000 x 30,000", UIPasteboard::kTypeGIF,
            std::string("\x47\x49\x46\x38\x39\x61\x30\x75\x30\x75\x00\x00\x00\x2c\x00\x00\x00\x00\x30\x75\x30"
                        "\x75\x00\x02\x02\x44\x01\x00\x3b",
                29) },
        { "JPEG of 30,000 x 30,000", UIPasteboard::kTypeJPEG,
            std::string("\xff\xd8\xff\xc0\x00\x0b\x08\x75\x30\x75\x30\x01\x01\x11\x00\xff\xd9", 17) },
        { "unknown type only", "com.example.other", "abc" },
    };
    // The 30,000 x 30,000 pictures have 900 million pixels, or 3.6 GB at four bytes each, though
    // their data is under 100 bytes. A limit on the byte count would therefore let them through;
    // the size in the header has to be checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutItem({ { c.type, c.bytes } });
        // The caret is set again for each case, at a place where a good paste does insert, so an
        // unchanged text means the bytes were refused.
        s.caret(6);
        s.view->paste();
        EXPECT_EQ(s.text(), before);
        // Looks for a picture in the tree as well, in case one was added without a change in the
        // text.
        EXPECT_FALSE(FirstAnchor(s.doc.Content()));
    }
}

TEST(PageViewClipboard, PastedPicturesBecomeFloatingPicturesOfTheSourcePixels)
{
    const std::string folder = std::string(KELMO_TEST_SOURCE_DIR) + "/App/PageDrawing/pictures/";
    // The tolerance is the largest difference allowed in a colour channel. JPEG loses detail and
    // gets 6. The picture has 12 x 8 = 96 pixels, which fits in a GIF palette of 256, so GIF has
    // to be exact too.
    struct Case {
        const char* file;
        const char* type;
        int tolerance;
    } cases[] = {
        { "pattern.png", UIPasteboard::kTypePNG, 0 },
        { "pattern.jpg", UIPasteboard::kTypeJPEG, 6 },
        { "pattern.gif", UIPasteboard::kTypeGIF, 0 },
        { "pattern.bmp", UIPasteboard::kTypeBMP, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new document for each file, so FirstAnchor cannot find the picture of the case before.
        Session s({ u"alpha beta", u"gamma" });
        RefPtr<Data> bytes = FileManager::ReadFileData(folder + c.file, 1 << 20);
        ASSERT_TRUE(bytes);
        // A picture also on offer as text: the picture wins.
        PutItem({ { c.type, Bytes(*bytes) }, { UIPasteboard::kTypeUTF8PlainText, "words" } });
        s.caret(3);
        s.view->paste();
        ObjectAnchor* anchor = FirstAnchor(s.doc.Content());
        ASSERT_TRUE(anchor);
        EXPECT_EQ(s.text().find(u"words"), std::u16string::npos);
        auto* image = dynamic_cast<KelmoImage*>(anchor->GetFloatingItem()->GetGraphic());
        // Checks the whole chain before the data is used; the cast gives null if the graphic is
        // another kind of object.
        ASSERT_TRUE(image && image->GetImageAttributes() && image->GetImageAttributes()->GetData());
        const ImageDecoder::Result png = ImageDecoder::Decode(image->GetImageAttributes()->GetData()->Span());
        // Whatever format was pasted, the document stores a PNG.
        ASSERT_EQ(png.format, ImageDecoder::Format::kPNG);
        // Width and height must be right before the loops index the pixels by 12 and 8.
        ASSERT_EQ(png.width, 12);
        ASSERT_EQ(png.height, 8);
        int worst = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                // Pixels are four bytes each, row by row: x = 2, y = 1 starts at 4 x (12 + 2) =
                // 56.
                const uint8_t* p = &png.rgba[size_t(4 * (y * 12 + x))];
                // Red grows with x, green with y, and blue alternates like a chessboard, so a
                // flip, a shift or swapped channels would show. At x = 2, y = 1 the colour is 40,
                // 30, 200. Alpha is not compared.
                const int want[3] = { 20 * x, 30 * y, (x + y) % 2 == 0 ? 90 : 200 };
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(int(p[k]) - want[k]));
            }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(PageViewClipboard, ThePasteGateOpensOnlyForFeatureHundred)
{
    // These settings are shared by the process, so the test starts from the defaults: pasting and
    // opening on, printing off.
    ResetApplicationConfigurationAndPolicy();
    EXPECT_TRUE(IsFeatureEnabled(kFeaturePasteFromOutside));
    EXPECT_TRUE(IsFeatureEnabled(kFeatureOpenHandedOverFile));
    EXPECT_FALSE(IsFeatureEnabled(kFeaturePrinting));
    // The two values act on different features: this one turns off opening handed-over files, the
    // next turns on printing.
    SetApplicationConfigurationValue("copyPasteOn", 1);
    SetApplicationPolicyValue("allowPrinting", 2);
    // Data-leakage protection gates handed-over files, never pasting.
    EXPECT_TRUE(IsFeatureEnabled(kFeaturePasteFromOutside));
    EXPECT_FALSE(IsFeatureEnabled(kFeatureOpenHandedOverFile));
    EXPECT_TRUE(IsFeatureEnabled(kFeaturePrinting));
    // Asks the view as well as the switch, to show that a paste goes through while the protection
    // is on.
    Session s({ u"alpha" });
    PutItem({ { UIPasteboard::kTypeUTF8PlainText, "x" } });
    s.caret(0);
    s.view->paste();
    EXPECT_EQ(s.text().substr(0, 2), u"xa");
    // Puts the defaults back for later tests. The checks above are EXPECTs, which do not return
    // early, so a failure among them does not skip this.
    ResetApplicationConfigurationAndPolicy();
}

TEST(PageViewMenu, RulesFollowTheSelection)
{
    Session s({ u"alpha beta", u"gamma" });
    struct Case {
        const char* what;
        // Puts the session into the state under test, after the loop has cleared what the case
        // before it set.
        std::function<void(Session&)> set;
        std::vector<std::string> offered;
    };
    // Offered actions are collected in this order, so the expected lists below have to follow it
    // too.
    const std::vector<std::string> actions { "cut:", "copy:", "paste:", "select:", "selectAll:", "delete:",
        "insertFootnote", "insertEndnote", "insertComment", "insertTab", "insertPageBreak", "insertColumnBreak",
        "insertSectionBreak", "openFieldURL", "acceptSelectedChange", "rejectSelectedChange",
        "ShowTrackChangeReviewPane", "spellCorrectionChosen3", "noReplacementsFound",
        "makeTextWritingDirectionRightToLeft:" };
    const Case cases[] = {
        { "caret", [](Session& s) { s.caret(3); },
            { "paste:", "select:", "selectAll:", "insertTab", "insertPageBreak", "insertColumnBreak",
                "insertSectionBreak" } },
        { "range", [](Session& s) { s.select(0, 5); },
            { "cut:", "copy:", "paste:", "insertFootnote", "insertEndnote", "insertComment" } },
        { "misspelling",
            [](Session& s) {
                s.select(0, 5);
                s.view->setSpellErrorSelectionRange(DocumentRange::Create(&s.doc.Content(), 0, 5));
            },
            { "spellCorrectionChosen3", "noReplacementsFound" } },
        { "read-only range",
            [](Session& s) {
                s.select(0, 5);
                s.view->readOnly = true;
            },
            { "copy:" } },
        { "tracked change",
            [](Session& s) {
                s.select(0, 5);
                s.view->setSelectedTrackChange(TrackChangeInfo::init());
            },
            { "acceptSelectedChange", "rejectSelectedChange" } },
        { "tracked change, comments shown",
            [](Session& s) {
                s.select(0, 5);
                s.view->setSelectedTrackChange(TrackChangeInfo::init());
                s.view->SetShowCommentsPanel(true);
            },
            { "acceptSelectedChange", "rejectSelectedChange", "ShowTrackChangeReviewPane" } },
        // A field without a link and no document delegate: nothing at all.
        { "field",
            [](Session& s) {
                s.select(0, 5);
                s.view->setFieldSelected(true);
            },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears all the states that a case can set. Without this, the read-only case would also
        // hide cut and paste in the cases after it.
        s.view->readOnly = false;
        s.view->setSpellErrorSelectionRange(nullptr);
        s.view->setSelectedTrackChange(nullptr);
        s.view->setFieldSelected(false);
        s.view->SetShowCommentsPanel(false);
        c.set(s);
        std::vector<std::string> offered;
        // Asks about the whole list, so an action offered by mistake fails a case just as a
        // missing one does.
        for (const std::string& action : actions)
            if (s.view->canPerformAction(action, nullptr))
                offered.push_back(action);
        EXPECT_EQ(offered, c.offered);
    }
}

TEST(PageViewMenu, ShowsAtTheCaretOrRangeAfterADelayAndNeverWhenReadOnly)
{
    Session s({ u"alpha beta", u"gamma" });
    UIMenuController& menu = UIMenuController::sharedMenuController();
    s.view->readOnly = true;
    s.select(0, 5);
    // Read-only stops the menu before its items are installed, so the list stays empty too,
    // although copying would be allowed.
    s.view->showMenu();
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(menu.menuItems().empty());

    s.view->readOnly = false;
    s.view->showMenu();
    ASSERT_TRUE(menu.isMenuVisible());
    // These are the view's own additions. Cut, Copy and Paste are not among them, which is why the
    // first is Footnote.
    ASSERT_EQ(menu.menuItems().size(), 11u);
    EXPECT_EQ(menu.menuItems().front().title, "Footnote");
    EXPECT_EQ(menu.menuItems().back().action, "ShowTrackChangeReviewPane");
    // Showing the menu makes the view first responder, the object that is asked which actions it
    // can perform.
    EXPECT_EQ(UIApplication::firstResponder(), s.view.get());
    // A range: the empty rectangle between its ends.
    const GraphicsPoint a = s.view->pointFromDocumentPosition(*s.doc.At(0), true);
    const GraphicsPoint b = s.view->pointFromDocumentPosition(*s.doc.At(5));
    EXPECT_EQ(menu.targetRect().width, 0);
    // Both ends are on one line, so the middle between them is where the menu should point.
    EXPECT_DOUBLE_EQ(menu.targetRect().x, (a.x + b.x) / 2);
    // Choosing an item performs it: Footnote asks the screen.
    std::vector<std::string> titles;
    // The visible items are the standard and added ones that canPerformAction allows, the same as
    // in the range case of the rules test.
    for (const UIMenuItem& item : menu.visibleItems())
        titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string> { "Cut", "Copy", "Paste", "Footnote", "Endnote", "Comment" }));
    EXPECT_TRUE(menu.tapItemWithTitle("Footnote"));
    // A footnote goes to the end of the range, so selecting 0 to 5 asks for offset 5.
    EXPECT_EQ(s.screen.asked, std::vector<std::string> { "footnote 5" });

    // At the caret, after 0.4 s: a 10-unit-wide target a line high.
    s.caret(6);
    s.view->showMenuWithDelay();
    EXPECT_TRUE(s.view->willShowMenu());
    // Time moves by hand: at 0.39 s the menu is still pending, and at 0.41 s the delay of 0.4 s
    // has passed.
    s.harness.advance(0.39);
    EXPECT_FALSE(menu.isMenuVisible());
    s.harness.advance(0.02);
    EXPECT_TRUE(menu.isMenuVisible());
    // The pending flag falls once the menu is up, so it tells a waiting menu from a shown one.
    EXPECT_FALSE(s.view->willShowMenu());
    EXPECT_EQ(menu.targetRect().width, 10);
    EXPECT_GT(menu.targetRect().height, 10);

    // A scroll animation that ends after the caret scrolled reshows it.
    s.view->hideMenu();
    s.view->setReshowMenuAfterScroll(true);
    s.view->scrollViewDidEndScrollingAnimation();
    EXPECT_TRUE(menu.isMenuVisible());
    // The request is used up, so a later scroll does not bring the menu back by itself.
    EXPECT_FALSE(s.view->reshowMenuAfterScroll());
}

TEST(PageViewMenu, InsertionsGoToTheScreenAndDirectionToTheTouchedParagraphs)
{
    Session s({ u"alpha", u"beta", u"gamma" });
    // Runs from inside "alpha" to inside "beta", which starts at 6, so it touches two paragraphs
    // and covers neither completely.
    s.select(2, 8);
    for (const char* action : { "insertFootnote", "insertEndnote", "insertComment", "insertTab", "insertPageBreak",
             "insertColumnBreak", "insertSectionBreak" })
        EXPECT_TRUE(s.view->performAction(action, nullptr));
    // Footnote and endnote use the end of the range, a comment uses both ends. The four break
    // commands reach the screen by one method and differ in the kind passed, with a tab as 0.
    EXPECT_EQ(s.screen.asked,
        (std::vector<std::string> {
            "footnote 8", "endnote 8", "comment 2-8", "break 0", "break 2", "break 3", "break 4" }));

    // From the first paragraph into the second: those two only.
    s.view->makeTextWritingDirectionRightToLeft();
    std::vector<bool> rtl;
    // The starts of the paragraphs: "alpha" and its mark take 6 glyphs, "beta" and its mark 5, so
    // the third begins at 11.
    for (uint32_t at : { 0u, 6u, 11u })
        rtl.push_back(s.doc.At(at)->GetParagraph()->GetRTL());
    EXPECT_EQ(rtl, (std::vector<bool> { true, true, false }));
    // The screen has to hear of the change, but how many times is left open.
    EXPECT_GE(s.screen.selections, 1);
    s.view->makeTextWritingDirectionLeftToRight();
    EXPECT_FALSE(s.doc.At(6)->GetParagraph()->GetRTL());
}

RefPtr<Document1> OpenCorpusDocx(const std::string& name)
{
    // Reads at most 2^26 bytes, or 64 MB. A file that cannot be read gives null, which the callers
    // check with an ASSERT.
    RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / name).string(), uint64_t(1) << 26);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    return DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
}

// A link may be either of two unrelated classes, so both casts are tried. An object of another
// class, or a link without a URL, gives an empty string.
std::string UrlOf(Object* link)
{
    if (auto* run = dynamic_cast<KelmoHyperlink*>(link))
        return run && run->GetURL() ? Unicode::EncodeUTF8(run->GetURL()->View()) : "";
    if (auto* field = dynamic_cast<DocumentHyperlink*>(link))
        return field->GetURL() ? Unicode::EncodeUTF8(field->GetURL()->View()) : "";
    return "";
}

TEST(PageViewMenu, GoToOpensOnlyWebAndMailLinks)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Document1> document = OpenCorpusDocx("generated/gen-docx-pydocx-sections.docx");
    ASSERT_TRUE(document);
    Session s { Ref<Document1>(*document) };
    const std::u16string all = s.text();
    const size_t at = all.find(u"the example site");
    ASSERT_NE(at, std::u16string::npos);
    // Offset 4 is inside the 16 characters of the link text, and 25 is 9 past its end, where no
    // link may be found.
    Object* link = s.doc.At(uint32_t(at + 4))->GetHyperlinkAtDocumentPosition();
    ASSERT_TRUE(link);
    EXPECT_EQ(UrlOf(link), "https://example.org/corpus");
    EXPECT_FALSE(s.doc.At(uint32_t(at + 25))->GetHyperlinkAtDocumentPosition());

    // The link under the last touch: offered and opened.
    CoreTextPageInfo* page = s.info().pageContainingDocumentPosition(int64_t(at + 4), true);
    ASSERT_TRUE(page);
    // The link's page is made the current one first, so that the point computed next belongs to
    // the page on show.
    s.view->setPage(page->pageIndex);
    GraphicsPoint p = s.view->pointFromDocumentPosition(*s.doc.At(uint32_t(at + 4)));
    // Moves the point by the offset of the page views and then a little right and down, so that it
    // falls inside the glyph and not on its edge.
    p.x += s.view->pageViewsOffset() + 2;
    p.y += 6;
    s.view->setLastEventPosition(p, true);
    // Puts the caret away from the link, so the link can be found by the touch position alone.
    s.caret(0);
    ASSERT_EQ(s.view->getHyperlinkAtPoint(p), link);
    EXPECT_TRUE(s.view->canPerformAction("openFieldURL", nullptr));
    s.view->openFieldURL();
    EXPECT_EQ(s.links.launched, std::vector<Object*> { link });
    // The same point, now marked as not valid, must give no link: an old touch may not open one
    // later.
    s.view->setLastEventPosition(p, false);
    EXPECT_FALSE(s.view->getHyperlinkAtPoint(p));

    // Other schemes are never handed on, whatever the screen answers.
    struct Case {
        const char16_t* url;
        bool openable;
    } cases[] = {
        { u"https://example.org", true },
        { u"HTTP://example.org", true },
        { u"mailto:someone@example.org", true },
        { u"file:///etc/passwd", false },
        { u"javascript:alert(1)", false },
        { u"tel:123", false },
        { u"no scheme", false },
    };
    // The scheme is compared without regard to case, as HTTP shows. An address without a scheme is
    // refused, not completed.
    for (const Case& c : cases) {
        Ref<KelmoHyperlink> other = KelmoHyperlink::Create();
        other->SetHyperlinkType(KelmoHyperlink::kTypeURL);
        other->SetURL(String::Create(c.url).get());
        EXPECT_EQ(IsOpenableHyperlink(*other), c.openable) << Unicode::EncodeUTF8(c.url);
    }
}

// A change kept selected after it was applied, or picked again from a
// stale record, is gone: neither command touches the document again.
TEST(PageViewMenu, AcceptOrRejectOfAChangeAlreadyAppliedDoesNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Each command gets its own freshly opened document, as applying a change alters it for good.
    for (const bool accept : { true, false }) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        RefPtr<Document1> document = OpenCorpusDocx("poi/document/58067.docx");
        ASSERT_TRUE(document);
        Session s { Ref<Document1>(*document) };
        s.view->setShowTrackChangesMarkup(true);
        // The changes page 0 records, laid out afresh.
        auto changes = [&] {
            // The records belong to the layout, so the pages are laid out again before they are
            // counted. Counting without this would return the records from before the command.
            s.view->invalidateAllPages();
            s.view->relayoutVisiblePages();
            // Holds references, so that a record stays alive after a later layout has replaced it
            // on the page. The test depends on using such an old record.
            std::vector<RefPtr<TrackChangeInfo>> found;
            // Comments are left out, and so are records whose review object is not a tracked
            // change, as accept and reject are tested on changes alone.
            if (CoreTextPageInfo* page = s.info().pageInfoForPage(0))
                for (const Ref<TrackChangeInfo>& record : page->trackChanges())
                    if (record->type != TrackChangeInfo::kComment
                        && dynamic_cast<TrackChangeObject*>(record->reviewObject()))
                        found.push_back(record.get());
            return found;
        };
        const std::vector<RefPtr<TrackChangeInfo>> before = changes();
        ASSERT_FALSE(before.empty());
        const RefPtr<TrackChangeInfo> change = before.front();
        s.view->setSelectedTrackChange(change);
        accept ? s.view->acceptSelectedChange() : s.view->rejectSelectedChange();
        const size_t left = changes().size();
        // Fewer, not exactly one fewer: applying one change may remove more than one record.
        ASSERT_LT(left, before.size());
        const std::u16string applied = s.text();
        // Both commands are tried on the old record, whichever was used first, so rejecting an
        // accepted change is covered as well.
        for (const bool again : { true, false }) {
            // Selects the record again each time, so the second command also has a change to act
            // on.
            s.view->setSelectedTrackChange(change);
            again ? s.view->acceptSelectedChange() : s.view->rejectSelectedChange();
            EXPECT_EQ(s.text(), applied);
            // The count is compared as well as the text, since a change to formatting alone would
            // leave the text the same.
            EXPECT_EQ(changes().size(), left);
        }
    }
}

} // namespace clipboardmenu_test
} // namespace kelmo
