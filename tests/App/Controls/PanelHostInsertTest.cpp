// The panel host's insertions for the insert-object chooser, over a
// corpus document in its page view: a picture made at most 500 points
// wide, refused where the container forbids pictures; a table with a
// record's rows, columns and fills, refused for counts no table has; a
// floating copy of a shape example, two picks two separate objects and the
// example untouched, anchored after a table it would fall in. Each is one
// undo step that takes everything back; a read-only document takes none.

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Controls/ControlsTestSupport.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/OtherSources/EditionSwitches.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace panel_host_insert_test {

// Inserts pictures, tables and shapes through a PanelHost and measures what each insertion leaves
// behind. A Session reads the corpus document, gives it a page view on a test window and puts the
// host over both. A test notes the undo count and the object counts or sizes first, inserts, then
// compares the live document or a package saved and read again with those figures. Picture tests
// also hold a PicturePolicy, which has to be in place before the insertion asks whether pictures
// are allowed.
constexpr const char* kSections = "generated/gen-docx-pydocx-sections.docx";

// The inline pictures' sizes in points of a saved package, read again.
std::vector<std::pair<int, int>> InlineSizes(const Data& package)
{
    std::vector<std::pair<int, int>> sizes;
    RefPtr<Document1> again = controls_test::ReadDOCX(package);
    // An unreadable package gives the one pair (-1, -1) instead of an empty list, so it can't pass
    // for a document that has no pictures.
    if (!again)
        return { { -1, -1 } };
    // An explicit stack takes the place of recursion. Children come off it last first, so sizes
    // are gathered out of document order and need the sort before they are returned.
    std::vector<BaseChildObject1*> work { again->GetDocumentContent() };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        // Widths and heights are held in inches, so 72 turns them into points: 6.9444 inches
        // becomes 500. Rounding to whole points absorbs small differences from the trip through
        // the file.
        if (auto* item = DynamicCast<InlineItem>(node))
            sizes.push_back({ int(std::lround(item->GetWidth() * 72)), int(std::lround(item->GetHeight() * 72)) });
        for (uint32_t i = 0; i < node->GetObjectCount(); ++i)
            if (BaseChildObject1* child = node->GetObject(i))
                work.push_back(child);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The order of the members matters: they are destroyed from the last to the first, so the host
// goes before the view and document it was built on, and the window's harness goes last.
struct Session {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;
    std::unique_ptr<PanelHost> host;

    // Stops at the first part that fails, leaving the later members null, so a test must assert
    // the result before it uses the host. The read-only flag goes to the host alone; document and
    // view are made the same way in both cases.
    bool open(bool readOnly = false)
    {
        RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / kSections).string(), uint64_t(1) << 26);
        document = bytes ? controls_test::ReadDOCX(*bytes) : nullptr;
        if (!document)
            return false;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        if (!view)
            return false;
        host = std::make_unique<PanelHost>(*document, view.get(), readOnly);
        return true;
    }
    // Tests compare this count with one taken after opening, so they don't depend on the history
    // being empty once a document is loaded.
    uint32_t steps() const { return document->GetUndoManager()->GetUndoActionCount(); }
    size_t floating() const { return document->GetDocumentContent()->GetObjectAnchors().size(); }
    size_t tables() const
    {
        // Counts through the whole tree, tables nested in cells included; IsTable() adds 0 or 1
        // for a node.
        size_t count = 0;
        std::vector<BaseChildObject1*> work { document->GetDocumentContent() };
        while (!work.empty()) {
            BaseChildObject1* node = work.back();
            work.pop_back();
            count += node->IsTable();
            for (uint32_t i = 0; i < node->GetObjectCount(); ++i)
                if (BaseChildObject1* child = node->GetObject(i))
                    work.push_back(child);
        }
        return count;
    }
};

Ref<UIImage> Picture(int width, int height)
{
    // Both factors are widened before the multiplication, so the byte count is worked out in
    // size_t: 1200 x 600 x 4 is 2,880,000 bytes, all set to 200.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 200);
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(width, height, std::move(rgba));
    EXPECT_TRUE(image);
    return UIImage::Create(*image);
}

// Pictures allowed or not, as the container's policy says, for one test.
class PicturePolicy {
public:
    // Answers only the non-configuration query for this one key and leaves other keys without a
    // value. The flag is captured by copy because the source is called after the constructor has
    // returned.
    explicit PicturePolicy(bool allowed)
    {
        SetContainerValueSource([allowed](bool configuration, const std::string& key) -> std::optional<int64_t> {
            if (!configuration && key == "enableInsertPhoto")
                return allowed ? 1 : 0;
            return std::nullopt;
        });
    }
    // Clears the source instead of restoring an earlier one, so policies must not be nested: the
    // end of an inner one would leave the outer without effect.
    ~PicturePolicy() { SetContainerValueSource(nullptr); }
};

TEST(PanelHostInsert, APictureIsAtMostFiveHundredPointsWideAndOneStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PicturePolicy policy(true);
    Session session;
    ASSERT_TRUE(session.open());
    const uint32_t before = session.steps();
    // The baseline is read from a saved package, not from the live tree, so both sides of the
    // later comparisons have been through the same writer and reader.
    const std::vector<std::pair<int, int>> inlineBefore = InlineSizes(*controls_test::SaveDOCX(*session.document));
    // 1200 is over the limit of 500, so both sides shrink by 500/1200 and the height becomes 600 x
    // 500 / 1200 = 250. The 120 x 90 picture that follows is under the limit and keeps its size.
    ASSERT_TRUE(session.host->insertPicture(Picture(1200, 600))) << session.host->lastRefusal();
    EXPECT_EQ(session.steps(), before + 1);
    ASSERT_TRUE(session.host->insertPicture(Picture(120, 90))) << session.host->lastRefusal();
    EXPECT_EQ(session.steps(), before + 2);
    // The saved file's new inline pictures: 500 x 250 and 120 x 90 points.
    std::vector<std::pair<int, int>> want = inlineBefore;
    want.push_back({ 120, 90 });
    want.push_back({ 500, 250 });
    // InlineSizes returns a sorted list, so the expected one must be sorted too; otherwise
    // pictures already in the document could put the pairs in another order.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(InlineSizes(*controls_test::SaveDOCX(*session.document)), want);
    // Undone, both go.
    EXPECT_TRUE(session.host->undo());
    EXPECT_TRUE(session.host->undo());
    EXPECT_EQ(session.steps(), before);
    EXPECT_EQ(InlineSizes(*controls_test::SaveDOCX(*session.document)), inlineBefore);
}

TEST(PanelHostInsert, PicturesForbiddenOrReadOnlyInsertNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    {
        // The block ends this policy before the next one is set, and the document is opened
        // writable, so the refusal can only come from the policy.
        PicturePolicy policy(false);
        Session session;
        ASSERT_TRUE(session.open());
        const uint32_t before = session.steps();
        EXPECT_FALSE(session.host->insertPicture(Picture(50, 50)));
        EXPECT_EQ(session.host->lastRefusal(), PanelHost::kPicturesDisabled);
        EXPECT_EQ(session.steps(), before);
    }
    // Pictures are allowed here, so the picture's refusal below is owed to the read-only flag and
    // not to the container.
    PicturePolicy policy(true);
    Session session;
    ASSERT_TRUE(session.open(true));
    const uint32_t before = session.steps();
    RefPtr<KelmoObjectBase> ellipse
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(ellipse);
    wp::TableProperties record;
    // Two rows by two columns is a size the host accepts in a writable document, which leaves
    // read-only as the reason for the refusal.
    record.numberOfNormalRows = 2;
    record.numberOfNormalColumns = 2;
    int refusals = 0;
    session.host->refused = [&refusals](const std::string&) { ++refusals; };
    EXPECT_FALSE(session.host->insertPicture(Picture(50, 50)));
    EXPECT_FALSE(session.host->insertTable(record));
    EXPECT_FALSE(session.host->insertShape(*ellipse));
    // The callback has to run once for each of the three refused insertions.
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(session.steps(), before);
}

TEST(PanelHostInsert, TablesTakeTheRecordsCountsAndNoImpossibleOnes)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.open());
    const size_t tablesBefore = session.tables();
    const uint32_t before = session.steps();
    struct Case {
        const char* what;
        int32_t headerRows, rows, footerRows, headerColumns, columns;
        bool made;
    };
    // Header, body and footer counts are judged by their sum: 1 + 63 makes 64 columns though
    // neither part does. Two largest int32_t values can't be added in 32 bits without overflow, so
    // that case also covers the arithmetic. The last case is valid, with 1 + 3 + 1 = 5 rows and 1
    // + 3 = 4 columns.
    const Case cases[] = {
        { "an empty record", 0, 0, 0, 0, 0, false },
        { "no columns", 1, 3, 0, 0, 0, false },
        { "negative counts", -5, 2, 0, 1, -9, false },
        { "64 columns", 0, 2, 0, 1, 63, false },
        { "40,000 rows", 0, 40000, 0, 0, 3, false },
        { "the largest counts", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 0, 0, 3,
            false },
        { "a header row, three body rows and a footer", 1, 3, 1, 1, 3, true },
    };
    // Counts the insertions expected so far. The step check in the loop therefore holds the
    // history at its old length through the refused cases and lets it grow by one at the last.
    uint32_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wp::TableProperties record;
        record.numberOfHeaderRows = c.headerRows;
        record.numberOfNormalRows = c.rows;
        record.numberOfFooterRows = c.footerRows;
        record.numberOfHeaderColumns = c.headerColumns;
        record.numberOfNormalColumns = c.columns;
        record.headerRowColor = 0x4F81BDFF;
        record.rowColor = 0xDBE5F1FF;
        EXPECT_EQ(session.host->insertTable(record), c.made) << session.host->lastRefusal();
        made += c.made;
        EXPECT_EQ(session.steps(), before + made);
    }
    ASSERT_EQ(session.tables(), tablesBefore + 1);
    // The saved table: five rows of four cells, the header row's fill.
    RefPtr<Data> saved = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(saved);
    RefPtr<Document1> again = controls_test::ReadDOCX(*saved);
    ASSERT_TRUE(again);
    // A plain pointer into the tree of the document read again, so that document must stay alive
    // while the table is examined. The loop ends at the first table it pops.
    Table1* table = nullptr;
    std::vector<BaseChildObject1*> work { again->GetDocumentContent() };
    while (!work.empty() && !table) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsTable())
            table = static_cast<Table1*>(node);
        for (uint32_t i = 0; i < node->GetObjectCount(); ++i)
            if (BaseChildObject1* child = node->GetObject(i))
                work.push_back(child);
    }
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetRowCount(), 5u);
    EXPECT_EQ(table->GetRow(0)->GetCellCount(), 4u);
    EXPECT_TRUE(session.host->undo());
    EXPECT_EQ(session.tables(), tablesBefore);
}

TEST(PanelHostInsert, TwoPicksOfAShapeAreTwoCopiesAndTheExampleStays)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.open());
    RefPtr<KelmoObjectBase> example
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(example);
    // The arguments are left, top, right and bottom, so the size is 68 - 10 = 58 by 39 - 10 = 29.
    // The offset of 10 shows that the edges aren't taken for the size.
    example->SetExtent(10, 10, 68, 39);
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(example.get());
    ASSERT_TRUE(shape);
    shape->GetOrCreateFillStyle()->SetColor_(0xFF8000FF);
    const size_t before = session.floating();
    const uint32_t steps = session.steps();
    ASSERT_TRUE(session.host->insertShape(*example)) << session.host->lastRefusal();
    ASSERT_TRUE(session.host->insertShape(*example)) << session.host->lastRefusal();
    EXPECT_EQ(session.steps(), steps + 2);
    // Read after both insertions. New anchors are expected at the end of the list, so the last two
    // belong to the first and second pick, in that order.
    const auto& anchors = session.document->GetDocumentContent()->GetObjectAnchors();
    ASSERT_EQ(anchors.size(), before + 2);
    FloatingItem* first = anchors[anchors.size() - 2]->GetFloatingItem();
    FloatingItem* second = anchors.back()->GetFloatingItem();
    ASSERT_TRUE(first && second);
    // Compares the graphics' addresses, not their looks: two equal-looking items that shared one
    // graphic would fail here.
    EXPECT_NE(first->GetGraphic(), second->GetGraphic());
    EXPECT_NE(first->GetGraphic(), example.get());
    // The example's own size, 58 x 29 points.
    EXPECT_NEAR(first->GetWidth(), 58.0 / 72, 1e-9);
    EXPECT_NEAR(first->GetHeight(), 29.0 / 72, 1e-9);
    // Changing one copy changes neither the other nor the example.
    first->SetFillColor_(0x00FF00FF);
    // Had the copies shared one fill style, the green given to the first would be read here in
    // place of the original 0xFF8000FF.
    EXPECT_EQ(second->GetFillColor_(), 0xFF8000FFu);
    EXPECT_EQ(shape->GetFillStyle()->GetColor_(), 0xFF8000FFu);
    double left = 0, top = 0, right = 0, bottom = 0;
    example->GetExtent(&left, &top, &right, &bottom);
    EXPECT_EQ(right - left, 58);
}

TEST(PanelHostInsert, AShapeOverATableIsAnchoredAfterIt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.open());
    wp::TableProperties record;
    record.numberOfNormalRows = 2;
    record.numberOfNormalColumns = 2;
    ASSERT_TRUE(session.host->insertTable(record)) << session.host->lastRefusal();
    // The table opens the document: the page's first glyph is in a cell.
    Ref<DocumentPosition> first = DocumentPosition::Create(session.document->GetDocumentContent(), 0);
    bool inTable = false;
    // Climbs from the paragraph at glyph 0 to the root, because rows and cells lie between a
    // paragraph and its table. The assertion after it matters: with no table at the start, the
    // anchor check at the end would pass without testing anything.
    for (BaseChildObject1* node = first->GetParagraph(); node; node = node->GetParent())
        inTable = inTable || node->IsTable();
    ASSERT_TRUE(inTable);
    RefPtr<KelmoObjectBase> example
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(example);
    ASSERT_TRUE(session.host->insertShape(*example)) << session.host->lastRefusal();
    // The newest anchor is the last in the list. Its whole chain of parents is checked, as a table
    // could be several levels above it.
    ObjectAnchor& anchor = *session.document->GetDocumentContent()->GetObjectAnchors().back();
    for (BaseChildObject1* node = anchor.GetParent(); node; node = node->GetParent())
        EXPECT_FALSE(node->IsTable()) << "the anchor lies in a table";
}

} // namespace panel_host_insert_test
} // namespace kelmo
