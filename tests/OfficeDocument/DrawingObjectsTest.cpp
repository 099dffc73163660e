// Drawn objects: gradient angles, quarter-turned anchors, the order in which
// public setters tell the document's backing, picture kinds, slide tables
// and the fill flags written for a binary backing.

#include "DrawingTestSupport.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/Drawing/ShapeHelper.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlideBase.h"
#include "Engine/Presentation/Slide.h"

#include <cmath>
#include <limits>
#include <typeinfo>

namespace kelmo::test {
namespace {

// Non-finite inputs for the tests below: NaN is tried as a rotation, a table end and a corner
// ratio, infinity as a rotation and a corner ratio.
constexpr double kDrawingNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDrawingInf = std::numeric_limits<double>::infinity();

// SetAngle_ wraps by whole turns into -180 up to but not including 180. So 540 less two turns is
// -180, -190 plus one turn is 170, and 270 less one turn is -90.
TEST(KelmoGradientAngle, KeptInTheHalfOpenRangeAroundZero)
{
    // 180 and -180 name the same direction. Both must be kept as -180, because the upper end is
    // outside the range, while 179.5 just below it stays as given.
    const struct {
        double given;
        double kept;
    } cases[] = { { 180, -180 }, { 540, -180 }, { -190, 170 }, { -180, -180 }, { 179.5, 179.5 }, { 270, -90 }, { 0, 0 },
        { -360, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
        gradient->SetAngle_(c.given);
        EXPECT_DOUBLE_EQ(gradient->GetAngle(), c.kept);
    }
}

// A turn near a quarter swaps width and height while the centre stays put. The 4 × 2 box at the
// origin has its centre at (2, 1), so the 2 × 4 box starts at (2 - 1, 1 - 2) = (1, -1).
TEST(ShapeHelperRotatedLocation, QuarterTurnsSwapTheBoxAboutItsCentre)
{
    // Boxes are x, y, width, height. The angles are radians: 1.5, 4.5 and -1.5 lie nearer to a
    // quarter turn than to none or a half, so they swap. 0.5 and a half turn do not, and a
    // rotation that is not finite must leave the box alone.
    const struct {
        double rotation;
        double box[4];
        double turned[4];
    } cases[] = {
        { 1.5, { 0, 0, 4, 2 }, { 1, -1, 2, 4 } },
        { 4.5, { 0, 0, 4, 2 }, { 1, -1, 2, 4 } },
        { -1.5, { 0, 0, 4, 2 }, { 1, -1, 2, 4 } },
        { 0.5, { 0, 0, 4, 2 }, { 0, 0, 4, 2 } },
        { M_PI, { 0, 0, 4, 2 }, { 0, 0, 4, 2 } },
        { kDrawingNaN, { 0, 0, 4, 2 }, { 0, 0, 4, 2 } },
        { kDrawingInf, { 0, 0, 4, 2 }, { 0, 0, 4, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        double x = c.box[0], y = c.box[1], w = c.box[2], h = c.box[3];
        ShapeHelper::ActualToRotatedLocation(c.rotation, &x, &y, &w, &h);
        EXPECT_DOUBLE_EQ(x, c.turned[0]);
        EXPECT_DOUBLE_EQ(y, c.turned[1]);
        EXPECT_DOUBLE_EQ(w, c.turned[2]);
        EXPECT_DOUBLE_EQ(h, c.turned[3]);
        // The way back runs on the values just turned, with the same rotation. Both directions
        // must therefore agree on which angles swap, or a box would drift each time it went out
        // and came back.
        ShapeHelper::RotatedToActualLocation(c.rotation, &x, &y, &w, &h);
        EXPECT_DOUBLE_EQ(x, c.box[0]);
        EXPECT_DOUBLE_EQ(y, c.box[1]);
        EXPECT_DOUBLE_EQ(w, c.box[2]);
        EXPECT_DOUBLE_EQ(h, c.box[3]);
    }
}

// One shape on one slide, with a recorder in the place where the presentation's host calls go.
// Members are built in the order they are declared, and that order matters: the slide needs the
// presentation, and the shape needs the slide's object list.
struct ShapeOnSlide {
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(slide->GetObjects(), KSTR("rect"));

    ShapeOnSlide()
    {
        // The recorder is attached after the members are built and before the shape joins the
        // list. The position test expects a single call without clearing first, so adding the
        // shape must not be recorded.
        presentation->m_pPPTInfo = info.get();
        slide->GetObjects()->AddObject(Ref<KelmoObjectBase>(shape));
    }
};

// Setters ending in an underscore change the model alone, while those without it also tell the
// host and mark the slide dirty. The set-up uses the first kind, and the check that the slide is
// still not dirty proves it.
TEST(KelmoGraphicObjectBaseProtocol, PositionIsToldAfterTheModelAsTheTurnedBox)
{
    ShapeOnSlide s;
    s.shape->SetPosition_(0, 0);
    s.shape->SetEnd_(2, 1);
    s.shape->SetRotation_(1.5);
    ASSERT_FALSE(s.slide->GetDirty());

    // SetPosition moves the whole shape, so the end follows: from (0, 0)-(2, 1) to (3, 4)-(5, 5).
    s.shape->SetPosition(3, 4);
    // The size stays 2 × 1; the host hears the corner of the box turned
    // about its centre.
    EXPECT_DOUBLE_EQ(s.shape->GetEndX_(), 5);
    EXPECT_DOUBLE_EQ(s.shape->GetEndY_(), 5);
    ASSERT_EQ(s.info->Names(), (std::vector<std::string> { "SetShapeAdjustedPosition" }));
    // The box is 2 × 1 with its centre at (4, 4.5). Turned by 1.5 rad it counts as 1 × 2, so its
    // corner is (4 - 0.5, 4.5 - 1) = (3.5, 3.5).
    EXPECT_EQ(s.info->calls[0].value, "3.5,3.5");
    // The internal-calls flag must be on while the host is being told, not just before or after
    // the call.
    EXPECT_TRUE(s.info->calls[0].internalCallsWhenTold);
    EXPECT_TRUE(s.slide->GetDirty());

    // The calls pile up in the recorder, so they are dropped before the next setter to make its
    // list of names exact.
    s.info->calls.clear();
    s.shape->SetEnd(6, 7);
    ASSERT_EQ(s.info->Names(), (std::vector<std::string> { "SetShapeAdjustedExtent" }));
    // The host is given a size, not an end point: from (3, 4) to (6, 7) is 3 × 3. Being square, it
    // reads the same whether or not the turn swaps its sides.
    EXPECT_EQ(s.info->calls[0].value, "3,3");
}

// Unlike a move, these setters pass one value with no box to work out. Exactly one host call is
// expected from each, made with internal calls allowed, and afterwards the model holds the new
// value and the slide is dirty.
TEST(KelmoGraphicObjectBaseProtocol, KindAndHiddenAreToldFirstThenMarkDirty)
{
    ShapeOnSlide s;
    // The recorder sees the model as it was when told.
    struct Step {
        // The name doubles as the host call expected from the step, and changed reads the model
        // once run has returned.
        const char* name;
        std::function<void()> run;
        std::function<bool()> changed;
    };
    const Step steps[] = {
        { "SetShapeHidden", [&] { s.shape->SetHidden(true); }, [&] { return s.shape->IsHidden(); } },
        { "SetShapeType", [&] { s.shape->SetShapeType(28); }, [&] { return s.shape->GetShapeType_() == 28; } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        s.info->calls.clear();
        s.slide->GetObjects();
        step.run();
        ASSERT_EQ(s.info->Names(), (std::vector<std::string> { step.name }));
        EXPECT_TRUE(s.info->calls[0].internalCallsWhenTold);
        EXPECT_TRUE(step.changed());
        EXPECT_TRUE(s.slide->GetDirty());
    }
}

// The kind is judged from the leading bytes alone, with no file name or declared type to help.
// Input that is too short or unknown gives kImageNone and must not be read past its end.
TEST(KelmoImageKind, TakenFromKnownSignaturesOnly)
{
    // Near misses sit beside the real signatures. Three bytes of the PNG mark are not enough, and
    // BM counts with 14 bytes, the length of a bitmap file header, but not with 3. TIFF has two
    // marks because the number 42 is stored in the file's own byte order.
    const struct {
        const char* name;
        Bytes bytes;
        int32_t type;
    } cases[] = {
        { "png", { 0x89, 'P', 'N', 'G', 0x0D, 0x0A }, ImageAttributes1::kImagePNG },
        { "jpeg", { 0xFF, 0xD8, 0xFF, 0xE0 }, ImageAttributes1::kImageJPEG },
        { "gif", { 'G', 'I', 'F', '8', '9', 'a' }, ImageAttributes1::kImageGIF },
        { "tiff little", { 'I', 'I', 42, 0, 8, 0 }, ImageAttributes1::kImageTIFF },
        { "tiff big", { 'M', 'M', 0, 42 }, ImageAttributes1::kImageTIFF },
        { "bmp", { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, ImageAttributes1::kImageDIB },
        { "placeable wmf", { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0 }, ImageAttributes1::kImageWMF },
        { "short png", { 0x89, 'P', 'N' }, ImageAttributes1::kImageNone },
        { "empty", {}, ImageAttributes1::kImageNone },
        { "text", { 'h', 'e', 'l', 'l', 'o' }, ImageAttributes1::kImageNone },
        { "short bmp", { 'B', 'M', 1 }, ImageAttributes1::kImageNone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndOfBlock block(c.bytes, c.bytes.size());
        EXPECT_EQ(KelmoImage::ImageTypeFromBytes(block.Span()), c.type);
        // The same bytes go in a second time through SetData. A new image has no kind yet, so it
        // must take the one found in the bytes.
        Ref<KelmoImage> image = KelmoImage::Create(nullptr, KSTR("rect"));
        image->SetData(c.bytes, 0, static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(image->GetImageAttributes()->m_type, c.type);
    }
    // EMF: the header record's signature at byte 40.
    Bytes emf(88, 0);
    emf[0] = 1;
    emf[40] = ' ';
    emf[41] = 'E';
    emf[42] = 'M';
    emf[43] = 'F';
    EXPECT_EQ(KelmoImage::ImageTypeFromBytes(emf), ImageAttributes1::kImageEMF);
    // A kind already known is kept; a window past the bytes gives none.
    Ref<KelmoImage> image = KelmoImage::Create(nullptr, KSTR("rect"));
    image->GetImageAttributes()->m_type = ImageAttributes1::kImageJPEG;
    image->SetData(Bytes { 0x89, 'P', 'N', 'G' }, 0, 4);
    EXPECT_EQ(image->GetImageAttributes()->m_type, ImageAttributes1::kImageJPEG);
    // The window starts at 7 in a 3-byte array and asks for 100 bytes. The result must be a data
    // object of length 0, not a null one and not a read outside the array.
    image->SetData(Bytes { 1, 2, 3 }, 7, 100);
    ASSERT_TRUE(image->GetImageAttributes()->GetData());
    EXPECT_EQ(image->GetImageAttributes()->GetData()->Length(), 0u);
}

// A table of rows of cells laid out as the DrawingML reader does: each cell
// not merged away gets a rectangle at the running x, one grid column wide.
struct TableCellSpec {
    // The fields follow the DrawingML cell attributes. A spanning cell carries the count, and the
    // cells it covers are still listed, marked hMerge when covered from the left and vMerge when
    // covered from above. The defaults describe an ordinary cell.
    uint32_t gridSpan = 1;
    bool hMerge = false;
    uint32_t rowSpan = 1;
    bool vMerge = false;
};

// The table's top left corner is at (1, 1). There must be at least one height for each row, since
// rows index heights directly, but a row may have more cells than there are widths.
Ref<KelmoTable> LaidOutTable(const std::vector<double>& widths, const std::vector<double>& heights,
    const std::vector<std::vector<TableCellSpec>>& rows)
{
    Ref<KelmoTable> table = KelmoTable::Create(nullptr);
    table->SetColumnWidths_(widths);
    double total = 0;
    for (double w : widths)
        total += w;
    double height = 0;
    for (double h : heights)
        height += h;
    // The table gets its box before it has rows. Moving or resizing a table carries its cells
    // along, so doing this after the layout would shift and stretch the rectangles just placed.
    table->SetPosition_(1, 1);
    table->SetEnd_(1 + total, 1 + height);
    double top = 1;
    for (size_t r = 0; r < rows.size(); ++r) {
        KelmoRow* row = table->AddRow();
        row->SetHeight_(heights[r]);
        double x = 1;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const TableCellSpec& spec = rows[r][c];
            KelmoCell* cell = row->AddCell();
            cell->SetSpans_(spec.gridSpan, spec.hMerge, spec.rowSpan, spec.vMerge);
            // A cell beyond the last column gets no width. With widths 1, 2, 2 a fourth cell
            // starts and ends at x = 6.
            double w = c < widths.size() ? widths[c] : 0;
            // Covered cells are left without a rectangle, which TableBox reports as "none".
            if (!spec.hMerge && !spec.vMerge) {
                KelmoGraphicObjectBase* rectangle = cell->CreateRectangle();
                rectangle->SetPosition_(x, top);
                rectangle->SetEnd_(x + w, top + heights[r]);
            }
            // A cell merged from above still takes up its column, so x moves past it. In the first
            // case below the third cell of the second row therefore starts at 1 + 1 + 2 = 4.
            if (!spec.hMerge)
                x += w;
        }
        top += heights[r];
    }
    // This has to wait until the last row is in, because a row span needs the heights of the rows
    // below it. Up to here a spanning cell is just one column wide and one row high.
    table->ResizeMergedCells();
    return table;
}

// Gives a box as left,top-right,bottom, so that one string comparison covers four edges and a
// failure shows the whole box.
std::string TableBox(const KelmoGraphicObjectBase* shape)
{
    if (!shape)
        return "none";
    return Text(shape->GetPositionX_()) + "," + Text(shape->GetPositionY_()) + "-" + Text(shape->GetEndX_()) + ","
        + Text(shape->GetEndY_());
}

// A missing row or cell gives "no cell" and a cell without a rectangle gives "none", so a wrong
// index fails the comparison with a readable text instead of dereferencing null.
std::string TableCellBox(const KelmoTable& table, uint32_t row, uint32_t cell)
{
    KelmoRow* r = table.GetRow(row);
    KelmoCell* c = r ? r->GetCell(cell) : nullptr;
    return c ? TableBox(c->GetRectangle()) : "no cell";
}

TEST(KelmoTableMergedCells, SpansReachOnlyTheColumnsAndRowsThereAre)
{
    // With widths 1, 2, 2 the column edges are at 1, 2, 4 and 6, and rows of height 1 have edges
    // at 1, 2 and 3. A span of 9 from the third column stops at 6, and the largest 32-bit row span
    // in a one-row table stops at 2. Spec values are in the order grid span, hMerge, row span,
    // vMerge.
    const struct {
        const char* name;
        std::vector<std::vector<TableCellSpec>> rows;
        uint32_t row, cell;
        const char* box;
    } cases[] = {
        // The middle cell is merged from above: the third keeps its column.
        { "after a vertical merge", { { {}, {}, {} }, { {}, { 1, false, 1, true }, {} } }, 1, 2, "4,2-6,3" },
        { "grid span 2", { { { 2, false, 1, false }, { 1, true, 1, false }, {} } }, 0, 0, "1,1-4,2" },
        { "row span 2", { { { 1, false, 2, false }, {}, {} }, { { 1, false, 1, true }, {}, {} } }, 0, 0, "1,1-2,3" },
        { "grid span past the last column", { { {}, {}, { 9, false, 1, false } } }, 0, 2, "4,1-6,2" },
        { "row span past the last row", { { {}, { 1, false, 0xFFFFFFFF, false }, {} } }, 0, 1, "2,1-4,2" },
        { "more cells than columns", { { {}, {}, {}, { 3, false, 1, false } } }, 0, 3, "6,1-6,2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> heights(c.rows.size(), 1);
        Ref<KelmoTable> table = LaidOutTable({ 1, 2, 2 }, heights, c.rows);
        EXPECT_EQ(TableCellBox(*table, c.row, c.cell), c.box);
    }
}

TEST(KelmoTableMergedCells, MovingAndResizingCarryTheCells)
{
    Ref<KelmoTable> table = LaidOutTable({ 1, 2 }, { 1, 1 }, { { {}, {} }, { {}, {} } });
    // The table was at (1, 1), so this shifts it by (1, 0.5) and keeps its 3 × 2 size. The last
    // cell goes from 2,2-4,3 to 3,2.5-5,3.5.
    table->SetPosition_(2, 1.5);
    EXPECT_EQ(TableBox(table.get()), "2,1.5-5,3.5");
    EXPECT_EQ(TableCellBox(*table, 1, 1), "3,2.5-5,3.5");

    // Doubling the width doubles each cell's width and distance from the
    // table's left.
    table->SetEnd_(8, 3.5);
    // The table's width goes from 3 to 6. This cell was 1 from the left and 2 wide, so it is now 2
    // from the left and 4 wide: 2 + 2 = 4 to 8. The height is unchanged and so are the y values.
    EXPECT_EQ(TableCellBox(*table, 1, 1), "4,2.5-8,3.5");
    EXPECT_EQ(TableCellBox(*table, 0, 0), "2,1.5-4,2.5");
}

TEST(KelmoTableMergedCells, ZeroSizeTablesKeepFiniteCells)
{
    // Columns and rows of 0: every cell is a point, and growing the table
    // from there has no scale to apply.
    Ref<KelmoTable> table = LaidOutTable({ 0, 0 }, { 0 }, { { {}, {} } });
    EXPECT_EQ(TableBox(table.get()), "1,1-1,1");
    // Growing from a width of 0 to 3 would mean a factor of 3 / 0. The cells must stay where they
    // are rather than take on infinite or NaN coordinates.
    table->SetEnd_(4, 3);
    for (uint32_t c = 0; c < 2; ++c) {
        KelmoGraphicObjectBase* rectangle = table->GetRow(0)->GetCell(c)->GetRectangle();
        EXPECT_TRUE(std::isfinite(rectangle->GetPositionX_()) && std::isfinite(rectangle->GetEndX_())
            && std::isfinite(rectangle->GetPositionY_()) && std::isfinite(rectangle->GetEndY_()))
            << TableBox(rectangle);
    }
    EXPECT_EQ(TableCellBox(*table, 0, 1), "1,1-1,1");
    // An end that is not a number scales nothing either.
    table->SetEnd_(kDrawingNaN, 3);
    // By now the table itself has a size of 3 × 2, so the old width no longer stops the scaling.
    // The new end has to be checked as well, or NaN would spread into the cells.
    EXPECT_EQ(TableCellBox(*table, 0, 1), "1,1-1,1");
    // No rows at all.
    Ref<KelmoTable> empty = KelmoTable::Create(nullptr);
    // Both the merge pass and the resize must cope with a table that has neither rows nor column
    // widths.
    empty->ResizeMergedCells();
    empty->SetEnd_(2, 2);
    EXPECT_EQ(empty->GetRowCount(), 0u);
}

// The fill flags come in pairs: one bit holds the value, and its "use" bit says that the value
// counts. No fill is thus written as the use bit with the filled bit clear, which differs from
// leaving both out.
TEST(OfficeDocumentHelperFill, EveryFillButNoneIsMarkedFilled)
{
    const struct {
        int type;
        uint32_t booleans;
    } cases[] = {
        { 1, OfficeBinaryHelper::kFUsefFilled | OfficeBinaryHelper::kFFilled },
        { 2, OfficeBinaryHelper::kFUsefFilled | OfficeBinaryHelper::kFFilled },
        { 3, OfficeBinaryHelper::kFUsefFilled | OfficeBinaryHelper::kFFilled },
        { 0, OfficeBinaryHelper::kFUsefFilled },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A shape that had no fill.
        Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
        // The container starts out explicitly unfilled, so the filled bit found afterwards for
        // types 1 to 3 must have been added by SetShapeFillType.
        container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(
            OfficeBinaryHelper::kPropFillStyleBooleans, OfficeBinaryHelper::kFUsefFilled);
        OfficeDocumentHelper::SetShapeFillType(container.get(), c.type, nullptr);
        EXPECT_EQ(
            OfficeBinaryHelper::GetShapePropertyValue(container.get(), OfficeBinaryHelper::kPropFillStyleBooleans, 0),
            c.booleans);
    }
}

TEST(OfficeDocumentHelperFill, PictureKindsGiveTheirBlipTypes)
{
    // Unknown, JPEG, PNG, EMF, WMF, PICT, DIB, TIFF, GIF and a kind past them.
    const uint32_t blips[] = { 5, 5, 6, 2, 3, 4, 7, 17, 5, 5 };
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(OfficeDocumentHelper::ImageTypeToMSOBlipType(type), blips[type]) << type;
    EXPECT_EQ(OfficeDocumentHelper::ImageTypeToMSOBlipType(-1), 5u);
}

// The group draws its child space of 5 × 5 in a box of 10 × 10, so a member 1 wide is displayed 2
// wide. Members cache that display size, and the cache must survive the removal of a sibling but
// not a change of the scale.
TEST(KelmoObjectGroupMembership, DeletingAMemberKeepsTheOthersCachedSizes)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    group->SetPosition_(0, 0);
    group->SetEnd_(10, 10);
    group->SetChPos_(0, 0);
    group->SetChEnd_(5, 5);
    // These are plain pointers that keep nothing alive. After the deletion members[0] must not be
    // touched, which is why the later loops start at 1.
    std::vector<KelmoObjectBase*> members;
    for (int i = 0; i < 4; ++i)
        members.push_back(group->NewRectangle(KSTR("rect"), i, 0, i + 1, 1));
    // Reading the width also fills the cache that is checked after the deletion.
    for (KelmoObjectBase* member : members)
        EXPECT_DOUBLE_EQ(member->GetDisplayWidth_(), 2);
    ASSERT_TRUE(group->DeleteObject(members[0]));
    for (size_t i = 1; i < members.size(); ++i)
        EXPECT_TRUE(members[i]->IsDisplaySizeCached_()) << i;
    // A change of the child space still reaches every member.
    group->SetChEnd_(10, 10);
    // The child space now matches the box, so the scale is 10 / 10 = 1. A member still using its
    // old cached size would answer 2.
    for (size_t i = 1; i < members.size(); ++i)
        EXPECT_DOUBLE_EQ(members[i]->GetDisplayWidth_(), 1) << i;
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

TEST(DorvelArrowheadForm, RoundTripsInNineteenBytesAndEveryPrefixFails)
{
    Ref<DorvelArrowhead> head = DorvelArrowhead::Create(nullptr, true);
    head->SetStyle_(3);
    head->SetSideLength_(0.75);
    head->SetWidth_(0.25);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return head->Write(out); });
    ASSERT_EQ(form.size(), DorvelArrowhead::GetLength());
    // The check above ties GetLength to the bytes really written. This one pins the stored size
    // itself, so a field added to both Write and GetLength would still be noticed.
    ASSERT_EQ(form.size(), 19u);
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        // Created as an end arrowhead, the opposite of the one written, so that a true
        // GetIsLineStart can only come from the bytes.
        Ref<DorvelArrowhead> back = DorvelArrowhead::Create(nullptr, false);
        if (!back->Read(in))
            return false;
        EXPECT_TRUE(back->GetIsLineStart());
        EXPECT_EQ(back->GetStyle(), 3);
        EXPECT_EQ(back->GetSideLength(), 0.75);
        EXPECT_EQ(back->GetWidth(), 0.25);
        return true;
    });
}

// Angles are degrees clockwise from straight up: 0 is up, 90 right, 180 down and 270 left. An
// arrowhead points out of the line, so the one at the start faces against the direction in which
// the line runs.
TEST(DorvelArrowheadAngle, PointsAlongTheLineEnds)
{
    // A left-to-right line: the end points right, the start left.
    Ref<KelmoLine> line = KelmoLine::Create(nullptr);
    line->SetPosition_(1, 1);
    line->SetEnd_(3, 1);
    EXPECT_DOUBLE_EQ(line->GetEndArrowhead()->GetAngle(), 90);
    EXPECT_DOUBLE_EQ(line->GetStartArrowhead()->GetAngle(), 270);

    // Directions along paths in box fractions, in a 2 × 1 box.
    auto path = [](std::initializer_list<std::pair<double, double>> points) {
        // A path has to open with a move. The first point becomes that move and later ones become
        // line segments, so a single point gives a path with no segment and hence no direction.
        Ref<KelmoPath> made = KelmoPath::Create();
        bool first = true;
        for (auto [x, y] : points) {
            if (first)
                made->MoveToPoint(x, y);
            else
                made->LineToPoint(x, y);
            first = false;
        }
        return made;
    };
    // Fractions are scaled by the 2 × 1 box before the angle is taken. From (0, 1) to (0.5, 0) is
    // 1 across and 1 up, which gives 45; the bare fractions would give about 26.6. The one-point
    // path falls back to 0.
    const struct {
        const char* name;
        Ref<KelmoPath> path;
        bool atStart;
        double angle;
    } cases[] = {
        { "down", path({ { 0, 0 }, { 0, 1 } }), false, 180 },
        { "up", path({ { 0, 1 }, { 0, 0 } }), false, 0 },
        { "up and right", path({ { 0, 1 }, { 0.5, 0 } }), false, 45 },
        { "down and right", path({ { 0, 0 }, { 0.5, 1 } }), false, 135 },
        { "down and left", path({ { 0.5, 0 }, { 0, 1 } }), false, 225 },
        { "up and left", path({ { 0.5, 1 }, { 0, 0 } }), false, 315 },
        { "start of a descending line", path({ { 0, 0 }, { 0, 1 } }), true, 0 },
        { "one point", path({ { 0, 0 } }), false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(DorvelArrowhead::AngleOnPath(*c.path, c.atStart, 2, 1), c.angle, 1e-9);
    }
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

// Shapes and their parts on every kind of slide answer the internal-calls
// flag from the presentation, layouts and masters included.
TEST(DrawingInternalCalls, AnsweredOnEverySlideKind)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<LayoutSlide> layout = LayoutSlide::Create(presentation.get());
    Ref<MasterSlideBase> master = MasterSlideBase::Create(presentation.get());
    for (SlideBase* page : std::initializer_list<SlideBase*> { slide.get(), layout.get(), master.get() }) {
        KelmoObjectBase* shape = page->GetObjects()->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(shape);
        ASSERT_TRUE(graphic);
        // The shadow style is a part of the shape and not a slide object itself, so its answer has
        // to reach the presentation by way of the shape.
        KelmoShadowStyle* part = graphic->GetShadowStyle();
        EXPECT_FALSE(shape->InternalCallsAllowed());
        // The setter returns the old value so that a caller can put it back. Though set through
        // one shape, the flag is shared: the shadow style and the presentation must see it too.
        bool previous = shape->SetInternalCallsAllowed(true);
        EXPECT_FALSE(previous);
        EXPECT_TRUE(shape->InternalCallsAllowed());
        EXPECT_TRUE(part->InternalCallsAllowed());
        EXPECT_TRUE(presentation->InternalCallsAllowed());
        // The three pages share one presentation, so a flag left on here would fail the first
        // check for the next page.
        shape->SetInternalCallsAllowed(previous);
        EXPECT_FALSE(part->InternalCallsAllowed());
    }
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

// The ratio is a share of the shorter side, held between 0 and 0.5, where two corners on that side
// meet. Infinity is held to 0.5 like other large values. NaN compares false with both limits, so
// it has to be turned into 0 explicitly.
TEST(DorvelRectangleCorners, RatioKeptWithinHalfTheShorterSide)
{
    const struct {
        double given;
        double kept;
    } cases[] = { { 0.8, 0.5 }, { -1, 0 }, { 0.25, 0.25 }, { kDrawingNaN, 0 }, { kDrawingInf, 0.5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Ref<DorvelRectangle> rectangle = DorvelRectangle::Create(nullptr, KSTR("roundRect"));
        rectangle->SetCornerRadiusRatio_(true, c.given);
        EXPECT_EQ(rectangle->GetCornerRadiusRatio(), c.kept);
        // Having a corner radius is kept apart from its size, so it stays true even when the ratio
        // ends up as 0.
        EXPECT_TRUE(rectangle->GetHasCornerRadius());
    }
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

TEST(KelmoDocumentObjectText, AreaIsTheShapeLessItsInsets)
{
    const struct {
        double width, height;
        double textWidth, textHeight;
    } cases[] = { { 2, 1, 1.8, 0.9 }, { 0.1, 1, 0, 0.9 }, { 0.15, 0.05, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, KSTR("rect"));
        shape->SetPosition_(1, 1);
        shape->SetEnd_(1 + c.width, 1 + c.height);
        RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(true);
        ASSERT_TRUE(text);
        // The shape starts at 1, so a width such as 0.1 is stored as the end 1.1 and comes back
        // with a rounding error; hence the small tolerance.
        EXPECT_NEAR(text->GetWidth(), c.textWidth, 1e-12);
        EXPECT_NEAR(text->GetHeight(), c.textHeight, 1e-12);
    }
}

TEST(KelmoDocumentObjectText, FormIs38BytesAfterTheBaseAndEveryPrefixFails)
{
    Ref<KelmoDocumentObject> text = KelmoDocumentObject::Create(nullptr);
    // Just the top and left insets are changed. The bottom and right ones must come back as their
    // defaults, 0.05 and 0.1, which also shows that the four are not mixed up on reading.
    text->SetTopInset_(0.2);
    text->SetLeftInset_(0.3);
    text->SetTextAlignment_(4);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return text->Write(out, nullptr); });
    ASSERT_EQ(form.size(), text->GetLength());
    EXPECT_EQ(form.size(), text->KelmoObjectBase::GetLength() + 38);
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoDocumentObject> back = KelmoDocumentObject::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetTopInset(), 0.2);
        EXPECT_EQ(back->GetBottomInset(), 0.05);
        EXPECT_EQ(back->GetLeftInset(), 0.3);
        EXPECT_EQ(back->GetRightInset(), 0.1);
        EXPECT_EQ(back->GetTextAlignment(), 4);
        return true;
    });
    // A content count it cannot hold is refused, however large.
    for (uint8_t count : { 1, 0xFF }) {
        Bytes claimed = form;
        // The content count starts right after the base form. Raising it promises content that the
        // unchanged rest of the bytes does not hold, so Read must fail rather than trust the
        // number.
        claimed[text->KelmoObjectBase::GetLength()] = count;
        Ref<MemoryInputStream> in = MemoryInputStream::Create(claimed.data(), static_cast<uint32_t>(claimed.size()));
        EXPECT_FALSE(KelmoDocumentObject::Create(nullptr)->Read(in.get(), nullptr));
    }
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

TEST(KelmoImageForm, PictureAndCropRoundTripAndEveryPrefixFails)
{
    Ref<KelmoImage> image = KelmoImage::Create(nullptr, KSTR("rect"));
    image->SetPosition_(1, 1);
    image->SetEnd_(3, 2);
    // The four bytes of the PNG mark are enough to settle the kind; what follows them here is
    // arbitrary. The 7 bytes are added to the fixed length of the attributes below.
    image->SetData(Bytes { 0x89, 'P', 'N', 'G', 1, 2, 3 }, 0, 7);
    image->m_cropLeftPercentage = 0.25;
    image->m_cropBottomPercentage = 0.5;
    // Set to something other than 0 so that the 0 found after reading shows the value was left out
    // of the form.
    image->m_stretchTopPercentage = 0.1;
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return image->Write(out, nullptr); });
    ASSERT_EQ(form.size(), image->GetLength());
    uint32_t attributes = image->GetImageAttributes()->GetLength();
    EXPECT_EQ(attributes, ImageAttributes1::kFixedLength + 7);
    // The form is the preset shape's part, 36 bytes of the picture's own, then the attributes with
    // the picture data. A new stored field has to change GetLength, Write and Read together.
    EXPECT_EQ(form.size(), image->KelmoComplexShape::GetLength() + 36 + attributes);
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoImage> back = KelmoImage::Create(nullptr, nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetImageAttributes()->m_type, ImageAttributes1::kImagePNG);
        EXPECT_EQ(back->GetImageAttributes()->GetData()->Length(), 7u);
        EXPECT_EQ(back->m_cropLeftPercentage, 0.25);
        EXPECT_EQ(back->m_cropBottomPercentage, 0.5);
        // The stretch values stay out of the form.
        EXPECT_EQ(back->m_stretchTopPercentage, 0);
        // Writing the copy again compares the whole form, including base values such as position
        // and preset that are not checked one by one. The copy was created without a preset, so
        // that has to come from the bytes.
        Bytes again = Written([&](BaseBinaryOutputStream* out) { return back->Write(out, nullptr); });
        EXPECT_EQ(again, form);
        return true;
    });
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

// Each simple shape's form: its own bytes after the preset shape's, a
// read-back that writes the same bytes again, and every prefix refused.
TEST(SimpleShapeForms, OwnLengthsAfterThePresetShape)
{
    // own is the number of bytes a class adds after the KelmoComplexShape part, which is where a
    // change to a stored layout shows up.
    struct Case {
        const char* name;
        std::function<Ref<KelmoComplexShape>()> make;
        uint32_t own;
    };
    const Case cases[] = {
        { "rectangle",
            [] {
                Ref<DorvelRectangle> r = DorvelRectangle::Create(nullptr, KSTR("roundRect"));
                r->SetCornerRadiusRatio_(true, 0.3);
                return Ref<KelmoComplexShape>(r);
            },
            10 },
        { "right triangle",
            [] {
                Ref<DorvelTriangle> t = DorvelTriangle::Create(nullptr, KSTR("rtTriangle"));
                // Nothing but the preset name has been given, so the right angle and the apex at 0
                // must both follow from rtTriangle.
                EXPECT_TRUE(t->GetIsRightTriangle());
                EXPECT_EQ(t->GetApexRatio(), 0);
                return Ref<KelmoComplexShape>(t);
            },
            9 },
        { "parallelogram",
            [] {
                Ref<DorvelParallelogram> p = DorvelParallelogram::Create(nullptr, KSTR("parallelogram"));
                // The preset starts out slanted to the right. The slant is then turned off, so the
                // form carries a value that differs from the starting one.
                EXPECT_TRUE(p->GetSlantedRight());
                p->SetSlantedRight_(false);
                p->SetSlantDistance_(0.75);
                p->m_bBackground_ = true;
                return Ref<KelmoComplexShape>(p);
            },
            10 },
        { "line without arrowheads", [] { return Ref<KelmoComplexShape>(KelmoLine::Create(nullptr, 3)); }, 12 },
        { "line with both arrowheads",
            [] {
                // Setting a style is what brings an arrowhead into the form. The line's own part
                // is 12 bytes and an arrowhead adds its 19: 50 with both, 31 with one.
                Ref<KelmoLine> l = KelmoLine::Create(nullptr);
                l->SetStartArrowheadStyle_(2);
                l->SetEndArrowheadStyle_(6);
                return Ref<KelmoComplexShape>(l);
            },
            12 + 2 * 19 },
        { "line with an end arrowhead",
            [] {
                Ref<KelmoLine> l = KelmoLine::Create(nullptr);
                l->SetEndArrowheadStyle_(1);
                return Ref<KelmoComplexShape>(l);
            },
            12 + 19 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<KelmoComplexShape> shape = c.make();
        shape->SetPosition_(1, 1);
        shape->SetEnd_(3, 2);
        Bytes form = Written([&](BaseBinaryOutputStream* out) { return shape->Write(out, nullptr); });
        ASSERT_EQ(form.size(), shape->GetLength());
        // Naming the base class skips the override and writes just the preset shape's part, so the
        // difference in size is what the derived class adds.
        Bytes base
            = Written([&](BaseBinaryOutputStream* out) { return shape->KelmoComplexShape::Write(out, nullptr); });
        EXPECT_EQ(form.size() - base.size(), c.own);
        ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
            // Reading needs an object of the shape's own class, because a plain preset shape would
            // not know the extra bytes at the end. The copy provides one without the loop having
            // to name the class.
            RefPtr<KelmoObjectBase> back = shape->GetObjectCopy();
            if (!back->Read(in, nullptr))
                return false;
            Bytes again = Written([&](BaseBinaryOutputStream* out) { return back->Write(out, nullptr); });
            EXPECT_EQ(again, form);
            return true;
        });
        // A clone is of the same class and writes a form of its own length
        // (a copy gives a line both arrowheads, so lengths may differ).
        RefPtr<KelmoObjectBase> clone = shape->Clone();
        ASSERT_TRUE(clone);
        // typeid on the dereferenced objects compares their run-time classes, so a clone cut down
        // to a base class would be caught.
        EXPECT_EQ(typeid(*clone), typeid(*shape));
        Bytes cloned = Written([&](BaseBinaryOutputStream* out) { return clone->Write(out, nullptr); });
        EXPECT_EQ(cloned.size(), clone->GetLength());
    }
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

// Each bit copies its own property through the public setters, which tell
// the host in order; nothing unflagged moves.
TEST(SetupFromShapeBits, EachBitCopiesItsProperty)
{
    ShapeOnSlide s;
    // The source belongs to no slide, so setting it up leaves no calls in the recorder.
    Ref<KelmoComplexShape> source = KelmoComplexShape::Create(nullptr, KSTR("roundRect"));
    source->SetPosition_(1, 2);
    source->SetEnd_(4, 3);
    source->SetRotation_(0.5);
    source->SetFlipY_(true);
    source->SetShapeType_(7);
    source->GetLineStyle()->SetHasLine_(true);
    source->GetLineStyle()->SetStyle_(3);
    source->SetOrAddAdjustValue_(0, 30000);
    // The names are expected in the order in which SetupFromShape handles the bits. SetShapeFlipX
    // is told although neither shape is flipped that way, so an unchanged value is still passed
    // on. One SetComplexShapeType covers both the preset and its adjust values.
    const struct {
        const char* name;
        int flags;
        std::vector<std::string> told;
    } cases[] = {
        { "position", KelmoGraphicObjectBase::kSetupPosition, { "SetShapeAdjustedPosition" } },
        { "line kind and dash", KelmoGraphicObjectBase::kSetupHasLine | KelmoGraphicObjectBase::kSetupLineDash,
            { "SetShapeHasLine", "SetShapeLineStyle" } },
        { "rotation and flips",
            KelmoGraphicObjectBase::kSetupRotation | KelmoGraphicObjectBase::kSetupFlipX
                | KelmoGraphicObjectBase::kSetupFlipY,
            { "SetShapeRotation", "SetShapeFlipX", "SetShapeFlipY" } },
        { "shape type", KelmoGraphicObjectBase::kSetupShapeType, { "SetShapeType" } },
        { "preset and adjust values", KelmoComplexShape::kSetupPreset, { "SetComplexShapeType" } },
    };
    // The cases run on the same target and build on one another, so the values can be checked
    // together after the loop. The recorder is cleared each time to keep one case's calls out of
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.info->calls.clear();
        s.shape->SetupFromShape(source.get(), c.flags);
        EXPECT_EQ(s.info->Names(), c.told);
    }
    EXPECT_EQ(s.shape->GetPresetShapeType()->UTF8(), "roundRect");
    EXPECT_EQ(s.shape->GetAdjustValue(0), 30000);
    EXPECT_EQ(s.shape->GetPositionX_(), 1);
    EXPECT_EQ(s.shape->GetRotation(), 0.5);
    EXPECT_TRUE(s.shape->GetFlipY());
    EXPECT_EQ(s.shape->GetShapeType_(), 7);
    EXPECT_EQ(s.shape->GetLineStyle()->GetStyle(), 3);
    // The source had no fill: none is made on either side.
    s.shape->SetupFromShape(source.get(), KelmoGraphicObjectBase::kSetupFillColor);
    // Asking for the fill must not create one as a side effect. Copying the fill colour from a
    // shape without a fill has to leave both shapes without one.
    EXPECT_FALSE(source->GetFillStyle());
    EXPECT_FALSE(s.shape->GetFillStyle());
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

// A quarter-turned member counts in its group's box as it is drawn: a 4 × 2
// child at the origin turned by 1.5 rad spans (1, -1) to (3, 3).
TEST(ShapeHelperRotatedLocation, QuarterTurnedChildSpansItsTurnedBox)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectBase* child = group->NewRectangle(KSTR("rect"), 0, 0, 4, 2);
    // The expected boxes are left, top, right, bottom, unlike the x, y, width, height used for the
    // location test above. At 0.2 rad the child counts with its unturned box, although it is drawn
    // slightly tilted.
    const struct {
        double rotation;
        double box[4];
    } cases[] = { { 1.5, { 1, -1, 3, 3 } }, { 0.2, { 0, 0, 4, 2 } }, { M_PI, { 0, 0, 4, 2 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        child->SetRotation_(c.rotation);
        // Marks the child as the first one measured, so its box replaces the zeros below instead
        // of being merged with them. Merged, the left edge in the 1.5 rad case would stay at 0
        // instead of 1. It has to be set again for each case.
        bool first = true;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        ShapeHelper::GetMinMaxGroupedShapePositionAndSize(&first, 4, 2, child, &minX, &minY, &maxX, &maxY);
        EXPECT_DOUBLE_EQ(minX, c.box[0]);
        EXPECT_DOUBLE_EQ(minY, c.box[1]);
        EXPECT_DOUBLE_EQ(maxX, c.box[2]);
        EXPECT_DOUBLE_EQ(maxY, c.box[3]);
    }
}

} // namespace
} // namespace kelmo::test
