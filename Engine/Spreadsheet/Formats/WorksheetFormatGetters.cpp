// The read side of cell formatting: one attribute of a position's effective
// format, or the value common to a rectangle, whole rows, whole columns or a
// region ("mixed" when they differ), the border lines shown on an edge and
// the value types of cells.
//
// Reads are bounded by the used area. Rows past the last row object hold
// no cells and no row format, so each of them reads like the first of
// them; columns past the last cell slot and column record likewise. A
// rectangle is cut one row and one column past those (two, for the border
// lines, whose neighbour may be the first of them), which answers exactly
// as walking every position would. Formats and value types then visit the
// block sparsely (cells, formatted columns and one stand-in for the
// positions that read the defaults), so cells at both far corners of the
// grid cost their rows, not the 17 billion positions between; the border
// lines, which depend on the neighbours, visit the rows and columns beside
// those too.

#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <algorithm>

namespace kelmo {

namespace {

// Both limits are the last valid index, not a count, and 64-bit so that an end such as row + count
// - 1 can be worked out first and cut to the grid afterwards without overflowing int32_t.
constexpr int64_t kGetterLastCol = SpreadsheetLimits::kMaxSheetCols - 1;
constexpr int64_t kGetterLastRow = SpreadsheetLimits::kMaxSheetRows - 1;

// Both corners are inclusive and zero-based. Once BoundFormatBlock has filled a block, col1 <=
// col2 and row1 <= row2 hold and the corners lie inside the grid, so the visitors may narrow a
// position to int32_t and take col2 - col1 + 1 as a width of at least 1.
struct GetterBlock {
    int64_t col1, row1, col2, row2;
};

// Reads the line stored in one format, without looking at the neighbour that shares the edge. None
// comes back for a missing format and for a side outside the four, so callers can pass the result
// of a format lookup straight in.
const CellBorderLineInfo* SideLine(const CellFormatBase* format, int32_t side)
{
    if (!format)
        return nullptr;
    switch (side) {
    case CellBorderFormat::kTop:
        return format->GetTopBorder();
    case CellBorderFormat::kLeft:
        return format->GetLeftBorder();
    case CellBorderFormat::kBottom:
        return format->GetBottomBorder();
    case CellBorderFormat::kRight:
        return format->GetRightBorder();
    default:
        return nullptr;
    }
}

// Two missing lines count as the same and a missing line differs from a present one: with either
// pointer null, a == b holds just when both are. Match therefore runs on two real lines.
bool SameLine(const CellBorderLineInfo* a, const CellBorderLineInfo* b)
{
    if (!a || !b)
        return a == b;
    return a->Match(b);
}

} // namespace

// Blocks of at least this many rows ask the formats first.
constexpr int64_t kUniformCheckRows = 64;

// Orders the corners, cuts them to the grid and, with a margin of 0 or
// more, to the used area (margin rows and columns past it); false when
// nothing is left.
static bool BoundFormatBlock(
    Worksheet& sheet, int64_t col1, int64_t row1, int64_t col2, int64_t row2, int64_t margin, GetterBlock& block)
{
    // Columns and rows are ordered independently, so the corners (5, 3) and (2, 9) become the
    // block (2, 3) to (5, 9).
    if (col2 < col1)
        std::swap(col1, col2);
    if (row2 < row1)
        std::swap(row1, row2);
    // After the cut, a block wholly outside the grid has its corners crossed: columns -5 to -2
    // become 0 to -2, which the test below turns into false.
    col1 = std::max<int64_t>(col1, 0);
    row1 = std::max<int64_t>(row1, 0);
    col2 = std::min(col2, kGetterLastCol);
    row2 = std::min(row2, kGetterLastRow);
    if (col2 < col1 || row2 < row1)
        return false;
    if (margin >= 0) {
        // With a row extent of 10 and a margin of 1, rows 0 to 5000 become 0 to 10, where row 10
        // answers for the rows after it. The max with row1 keeps a block that starts beyond the
        // used area from becoming empty: rows 500 to 900 shrink to row 500 alone.
        row2 = std::min(row2, std::max<int64_t>(row1, int64_t(sheet.GetRowExtent()) + margin - 1));
        col2 = std::min(col2, std::max<int64_t>(col1, int64_t(sheet.GetColExtent()) + margin - 1));
    }
    block = { col1, row1, col2, row2 };
    return true;
}

// Compares the format in force at the position with the given one on the attribute that code
// selects. A position without a format never matches, so a range holding one is reported as having
// no common value.
bool Worksheet::DoMatchCellFormat(int32_t col, int32_t row, int32_t code, const CellFormatBase* format) const
{
    const CellFormat* own = DoGetCellFormat_(col, row);
    return own && own->MatchFormat(code, format);
}

// Every position of the block, sparsely: in each row object the cells,
// the positions of formatted columns without a cell and one other position
// (they all read the row's or the sheet's default); and, when the block
// holds a row without a row object, the formatted columns and one other
// position of such a row. Any order gives the same answer: all positions
// must agree with the first.
template <typename Visit>
static bool VisitFormatPositions(
    Worksheet& sheet, const GetterBlock& block, const std::vector<int32_t>& formattedCols, Visit visit)
{
    // Compared with the number of listed columns to tell whether a row still has a position that
    // reads the defaults. This works because the listed columns lie inside the block and none is
    // listed twice.
    const int64_t width = block.col2 - block.col1 + 1;
    std::vector<int32_t> cols;
    // The first column of the block in neither sorted list, or -1.
    auto otherColumn = [&](const std::vector<int32_t>& taken) -> int64_t {
        // Walks up from the block's first column while the sorted list keeps matching: with col1 =
        // 2 and taken = 2, 3, 5 it stops at 4. The callers ask only when the list is shorter than
        // the width, so a free column exists and -1 is never passed on to visit.
        int64_t c = block.col1;
        for (int32_t t : taken) {
            if (t > c)
                break;
            if (t == c)
                ++c;
        }
        return c <= block.col2 ? c : -1;
    };
    // Is -1 on a sheet without row objects; the loop then stops at its first row and the block is
    // answered by the missing-row pass alone.
    const int64_t lastRowObject = std::min<int64_t>(block.row2, int64_t(sheet.GetRowExtent()) - 1);
    int64_t missingRow = -1;
    for (int64_t r = block.row1; r <= block.row2; ++r) {
        // Stopping here bounds the loop by the row objects, however far down the block goes. An
        // earlier gap between row objects is kept as the missing row, since it reads the same as
        // the rows past the end.
        if (r > lastRowObject) {
            if (missingRow < 0)
                missingRow = r;
            break;
        }
        WorksheetRow* row = sheet.GetRow_(int32_t(r));
        // A row without an object has neither cells nor a format of its own, so its positions read
        // the column's format or the sheet's default. The first such row is remembered and visited
        // once after the loop; further gaps add nothing.
        if (!row) {
            if (missingRow < 0)
                missingRow = r;
            continue;
        }
        cols.clear();
        // The row's cells are in column order: only those of the block's
        // columns are looked at.
        const auto& cells = row->GetOccupiedCells();
        // The binary search finds the first cell at or after col1 and the loop leaves at the first
        // one past col2, so a narrow block in a wide row doesn't pay for the cells on either side.
        auto slot = std::lower_bound(cells.begin(), cells.end(), block.col1,
            [](const auto& cell, int64_t col) { return int64_t(cell.first) < col; });
        for (; slot != cells.end() && int64_t(slot->first) <= block.col2; ++slot)
            cols.push_back(int32_t(slot->first));
        const size_t cellCount = cols.size();
        // A formatted column that has a cell in this row is in the list already. Adding it again
        // would create a duplicate and spoil the comparison of cols.size() with width below.
        for (int32_t c : formattedCols) {
            if (!row->GetCell(c))
                cols.push_back(c);
        }
        // The cells and the added columns are two ascending runs that meet at cellCount, which is
        // what inplace_merge requires. The merged order is needed by otherColumn, which stops at
        // the first entry greater than its candidate.
        std::inplace_merge(cols.begin(), cols.begin() + std::ptrdiff_t(cellCount), cols.end());
        for (int32_t c : cols) {
            if (!visit(c, int32_t(r)))
                return false;
        }
        // With a block of columns 0 to 9 and listed columns 0, 1 and 4, column 2 is visited on
        // behalf of 2, 3 and 5 to 9, which all take the row's format or the sheet's default.
        if (int64_t(cols.size()) < width) {
            if (!visit(int32_t(otherColumn(cols)), int32_t(r)))
                return false;
        }
    }
    // Runs once for however many rows lack an object. When the formatted columns fill the whole
    // width there is no default position left, and the second step is skipped.
    if (missingRow >= 0) {
        for (int32_t c : formattedCols) {
            if (!visit(c, int32_t(missingRow)))
                return false;
        }
        if (int64_t(formattedCols.size()) < width) {
            if (!visit(int32_t(otherColumn(formattedCols)), int32_t(missingRow)))
                return false;
        }
    }
    // Reached when no visit returned false. The first refusal ends the walk, so a mixed block
    // usually costs far less than a uniform one.
    return true;
}

// The formatted columns of the block, in order.
static std::vector<int32_t> FormattedColumnsOf(Worksheet& sheet, const GetterBlock& block)
{
    std::vector<int32_t> cols;
    // Columns past the column extent have no record, so they can't be formatted. Going upwards
    // yields the ascending list without duplicates that VisitFormatPositions merges and searches.
    const int64_t last = std::min<int64_t>(block.col2, int64_t(sheet.GetColExtent()) - 1);
    for (int64_t c = block.col1; c <= last; ++c) {
        const WorksheetColInfo* info = sheet.GetColInfo_(int32_t(c));
        if (info && info->HasFormatting())
            cols.push_back(int32_t(c));
    }
    return cols;
}

// Every format a position of the sheet can have (the workbook's formats,
// read and new, and the defaults) agreeing on the attribute: the first of
// them, the answer for any block without a walk over its cells. None when
// one differs or is missing.
static CellFormat* SheetUniformFormat(const Worksheet& sheet, int32_t code)
{
    // The test is one-sided. Agreement settles the answer, but null means only that the formats
    // can't settle it: a differing format may be used by no cell of the block, or of the sheet,
    // and the caller then has to walk the positions.
    Workbook* book = sheet.GetWorkbook();
    CellFormat* first = book ? sheet.GetDefaultCellFormat() : nullptr;
    if (!first)
        return nullptr;
    // The pointer comparison spares a MatchFormat call when a list holds the very format used as
    // the reference. A null entry counts as disagreement, which sends the caller to the walk
    // instead of guessing.
    auto agrees = [&](CellFormat* format) { return format && (format == first || format->MatchFormat(code, first)); };
    if (!agrees(book->GetDefaultFormat()))
        return nullptr;
    for (uint32_t i = 0, count = book->CountCellFormats(); i < count; ++i)
        if (!agrees(book->GetCellFormat(i)))
            return nullptr;
    for (uint32_t i = 0, count = book->CountNewCellFormats(); i < count; ++i)
        if (!agrees(book->GetNewCellFormat(i)))
            return nullptr;
    // The result is the sheet's default format, not necessarily the one at any position of the
    // block. It is equal to those in the attribute that was asked for and may differ in the
    // others, so a caller must read just that attribute from it.
    return first;
}

// Returns a format that stands for the whole block in the attribute selected by code, or null when
// positions differ, one has no format or the block lies outside the grid. The getters turn null
// into false, so these cases look the same to their callers.
CellFormat* Worksheet::DoGetRangeCellFormat_(int64_t col1, int64_t row1, int64_t col2, int64_t row2, int32_t code)
{
    GetterBlock block;
    if (!BoundFormatBlock(*this, col1, row1, col2, row2, 1, block))
        return nullptr;
    // A block of many rows is answered from the formats when they all agree:
    // a question about whole columns costs what the formats do, not the
    // cells.
    if (block.row2 - block.row1 >= kUniformCheckRows)
        if (CellFormat* uniform = SheetUniformFormat(*this, code))
            return uniform;
    // The first visited position supplies the reference and the later ones are compared with it. A
    // block that passed BoundFormatBlock has at least one position to visit, so candidate is set
    // unless that first lookup finds no format, which failed records and which ends the walk.
    CellFormat* candidate = nullptr;
    bool failed = false;
    const bool agreed
        = VisitFormatPositions(*this, block, FormattedColumnsOf(*this, block), [&](int32_t col, int32_t row) {
              if (!candidate) {
                  candidate = DoGetCellFormat_(col, row);
                  failed = !candidate;
                  return !failed;
              }
              return DoMatchCellFormat(col, row, code, candidate);
          });
    return agreed && !failed ? candidate : nullptr;
}

// The span runs over the full grid width; BoundFormatBlock cuts it to the used columns plus one
// and also cuts an end past the last row. A count below 1 has to be refused here, because the
// ordering of corners there would otherwise turn row + count - 1 < row into a valid block.
CellFormat* Worksheet::DoGetRowsCellFormat_(int64_t row, int64_t count, int32_t code)
{
    if (count < 1)
        return nullptr;
    return DoGetRangeCellFormat_(0, row, kGetterLastCol, row + count - 1, code);
}

// The counterpart for whole columns. Spanning the full grid height is cheap: the rows are cut to
// the used ones plus one, and tall blocks try SheetUniformFormat before any walk.
CellFormat* Worksheet::DoGetColsCellFormat_(int64_t col, int64_t count, int32_t code)
{
    if (count < 1)
        return nullptr;
    return DoGetRangeCellFormat_(col, 0, col + count - 1, kGetterLastRow, code);
}

// The selection flags take precedence over the extents: with both set the stored position and
// extents are ignored, with one set only the start and extent in that direction count.
CellFormat* Worksheet::DoGetRegionCellFormat_(const WorksheetRegion& region, int32_t code)
{
    if (region.m_colsSelected && region.m_rowsSelected)
        return DoGetRangeCellFormat_(0, 0, kGetterLastCol, kGetterLastRow, code);
    if (region.m_colsSelected)
        return DoGetColsCellFormat_(region.m_col, region.m_colExtent, code);
    if (region.m_rowsSelected)
        return DoGetRowsCellFormat_(region.m_row, region.m_rowExtent, code);
    // A region with neither extent is a single position. It is answered by its own lookup, since
    // the end computed below would be start - 1 and the ordering of corners would widen it to the
    // cell before.
    if (region.m_colExtent < 1 && region.m_rowExtent < 1)
        return DoGetCellFormat_(region.m_col, region.m_row);
    return DoGetRangeCellFormat_(region.m_col, region.m_row, int64_t(region.m_col) + region.m_colExtent - 1,
        int64_t(region.m_row) + region.m_rowExtent - 1, code);
}

namespace {

// On false, *out keeps its former value, so a caller can't tell a mixed range from an unformatted
// one by looking at it. A null out is allowed and merely asks whether a common value exists.
template <typename T, typename Read> bool CommonFormatValue(const CellFormat* common, T* out, Read read)
{
    if (!common)
        return false;
    if (out)
        *out = read(common);
    return true;
}

} // namespace

// The five getters of one attribute; Read turns a format (never none) into
// the value, Fallback is the value of a sheet without any format.
#define KELMO_FORMAT_GETTER(Attribute, Type, Code, Read, Fallback)                                                     \
    Type Worksheet::GetCell##Attribute(int32_t col, int32_t row)                                                       \
    {                                                                                                                  \
        const CellFormat* format = DoGetCellFormat_(col, row);                                                         \
        return format ? Read(format) : Type(Fallback);                                                                 \
    }                                                                                                                  \
    bool Worksheet::GetRange##Attribute(int32_t col1, int32_t row1, int32_t col2, int32_t row2, Type* out)             \
    {                                                                                                                  \
        return CommonFormatValue(DoGetRangeCellFormat_(col1, row1, col2, row2, Code), out, Read);                      \
    }                                                                                                                  \
    bool Worksheet::GetRows##Attribute(int32_t row, int32_t count, Type* out)                                          \
    {                                                                                                                  \
        return CommonFormatValue(DoGetRowsCellFormat_(row, count, Code), out, Read);                                   \
    }                                                                                                                  \
    bool Worksheet::GetCols##Attribute(int32_t col, int32_t count, Type* out)                                          \
    {                                                                                                                  \
        return CommonFormatValue(DoGetColsCellFormat_(col, count, Code), out, Read);                                   \
    }                                                                                                                  \
    bool Worksheet::GetRegion##Attribute(const WorksheetRegion& region, Type* out)                                     \
    {                                                                                                                  \
        return CommonFormatValue(DoGetRegionCellFormat_(region, Code), out, Read);                                     \
    }

// The lambda has no captures and is pasted wherever the getter macro names Read: called on the
// spot for a single cell, handed to CommonFormatValue for the other shapes. Both paths check for a
// null format first, so the lambda needn't.
#define KELMO_FORMAT_READ(Getter) [](const CellFormat* format) { return format->Getter(); }

// The code given here and the value read must concern the same attribute, because the code decides
// whether a range agrees and the reader then takes the value from one format on behalf of all.
// Getters sharing a code agree or differ together: Underline and UnderlineType both use 16, so a
// range is common for both or for neither. The last argument serves single cells without a format;
// ranges return false instead. The colour getters without the trailing underscore pass their
// fallback through RGBAToClientColor.
KELMO_FORMAT_GETTER(DisplayType, int32_t, 0, KELMO_FORMAT_READ(GetDisplayType), 0)
KELMO_FORMAT_GETTER(BackgroundColor_, uint32_t, 21, KELMO_FORMAT_READ(GetBackgroundColor_), CellFillFormat::kNoFill)
KELMO_FORMAT_GETTER(BackgroundColor, uint32_t, 21, KELMO_FORMAT_READ(GetBackgroundColor),
    ColorTransformHelper::RGBAToClientColor(CellFillFormat::kNoFill))
KELMO_FORMAT_GETTER(TextColor_, uint32_t, 9, KELMO_FORMAT_READ(GetTextColor_), 0x000000FFu)
KELMO_FORMAT_GETTER(
    TextColor, uint32_t, 9, KELMO_FORMAT_READ(GetTextColor), ColorTransformHelper::RGBAToClientColor(0x000000FFu))
KELMO_FORMAT_GETTER(VAlign, int32_t, 27, KELMO_FORMAT_READ(GetVAlign), 2)
KELMO_FORMAT_GETTER(HAlign, int32_t, 28, KELMO_FORMAT_READ(GetHAlign), 0)
KELMO_FORMAT_GETTER(FontSize, double, 11, KELMO_FORMAT_READ(GetFontSize), 11.0)
KELMO_FORMAT_GETTER(Bold, bool, 14, KELMO_FORMAT_READ(GetBold), false)
KELMO_FORMAT_GETTER(Italic, bool, 15, KELMO_FORMAT_READ(GetItalic), false)
KELMO_FORMAT_GETTER(
    Underline, bool, 16, [](const CellFormat* format) { return format->GetUnderlineType() != 0; }, false)
KELMO_FORMAT_GETTER(UnderlineType, int32_t, 16, KELMO_FORMAT_READ(GetUnderlineType), 0)
KELMO_FORMAT_GETTER(Strikethrough, bool, 17, KELMO_FORMAT_READ(GetStrikethrough), false)
KELMO_FORMAT_GETTER(FontVertAlign, int32_t, 18, KELMO_FORMAT_READ(GetFontVertAlign), 0)
KELMO_FORMAT_GETTER(Outline, bool, 19, KELMO_FORMAT_READ(GetOutline), false)
KELMO_FORMAT_GETTER(Shadow, bool, 20, KELMO_FORMAT_READ(GetShadow), false)
KELMO_FORMAT_GETTER(DecimalPlaces, int32_t, 3, KELMO_FORMAT_READ(GetDecimalPlaces), 0)
KELMO_FORMAT_GETTER(ThousandSeparator, bool, 4, KELMO_FORMAT_READ(GetThousandSeparator), false)
KELMO_FORMAT_GETTER(NegativeStyle, int32_t, 5, KELMO_FORMAT_READ(GetNegativeStyle), 0)
KELMO_FORMAT_GETTER(CurrencyCode, int32_t, 6, KELMO_FORMAT_READ(GetCurrencyCode), 0)
KELMO_FORMAT_GETTER(FractionType, int32_t, 7, KELMO_FORMAT_READ(GetFractionType), 0)
KELMO_FORMAT_GETTER(Indent, uint32_t, 29, KELMO_FORMAT_READ(GetIndent), 0)
KELMO_FORMAT_GETTER(Wrap, bool, 30, KELMO_FORMAT_READ(GetWrap), false)
KELMO_FORMAT_GETTER(
    FontName, RefPtr<String>, 10, [](const CellFormat* format) { return RefPtr<String>(format->GetFontName()); },
    nullptr)
KELMO_FORMAT_GETTER(
    DateFormatType, int32_t, 1,
    [](const CellFormat* format) { return MobileHelper::GetDateFormatFromString(format->GetDateTimeFormat(), false); },
    0)
KELMO_FORMAT_GETTER(
    TimeFormatType, int32_t, 1,
    [](const CellFormat* format) { return MobileHelper::GetTimeFormatFromString(format->GetDateTimeFormat(), false); },
    0)

#undef KELMO_FORMAT_READ
#undef KELMO_FORMAT_GETTER

String* Worksheet::GetCellDateTimeFormat(int32_t col, int32_t row)
{
    // Has no range, row or column variants of its own; DateFormatType and TimeFormatType derive
    // their values from this same string. The pointer is handed on as the format gives it, null
    // when the position has no format.
    const CellFormat* format = DoGetCellFormat_(col, row);
    return format ? format->GetDateTimeFormat() : nullptr;
}

// ---- Border lines

CellBorderLineInfo* Worksheet::GetCellBorderInt(int32_t side, int32_t col, int32_t row)
{
    // The line the position's own format holds, before the neighbour has its say. Nothing is
    // copied and the const is cast away, so changing the line through this pointer would change
    // the format it belongs to.
    return const_cast<CellBorderLineInfo*>(SideLine(DoGetCellFormat_(col, row), side));
}

// An edge belongs to two cells: the right edge of column 2 is the left edge of column 3 in the
// same row. Either cell may store a line for it, so both are read and one is chosen. Conditional
// formats play no part here; GetCellBorderDisplay adds them.
const CellBorderLineInfo* Worksheet::GetCellBorderShown(int32_t side, int32_t col, int32_t row)
{
    const CellBorderLineInfo* own = GetCellBorderInt(side, col, row);
    int64_t c = col, r = row;
    // Relies on CellBorderFormat numbering opposite sides two apart: side 1 gives 3, and side 3
    // gives (3 + 2) % 4 = 1. Renumbering the sides would make this read the wrong edge of the
    // neighbour.
    int32_t across = (side + 2) % 4;
    switch (side) {
    case CellBorderFormat::kTop:
        --r;
        break;
    case CellBorderFormat::kBottom:
        ++r;
        break;
    case CellBorderFormat::kLeft:
        --c;
        break;
    case CellBorderFormat::kRight:
        ++c;
        break;
    default:
        return nullptr;
    }
    // On the grid's outer edge there is no second cell, so the position's own line stands, even
    // when it is none.
    if (!IsInsideGrid(c, r))
        return own;
    return CellBorderLineInfo::GetBorderLineToShow(own, GetCellBorderInt(across, int32_t(c), int32_t(r)));
}

// The drawn line with conditional formats taken into account. It falls back to GetCellBorderShown
// whenever neither cell on the edge has a conditional border, so both functions agree on a sheet
// without rules.
const CellBorderLineInfo* Worksheet::GetCellBorderDisplay(int32_t side, int32_t col, int32_t row)
{
    if (!IsInsideGrid(col, row) || side < 0 || side > 3)
        return nullptr;
    // Without rules no display format sets a border of its own.
    if (!m_pCFRuleManager || !m_pCFRuleManager->HasRules())
        return GetCellBorderShown(side, col, row);
    // A conditional border wins over the neighbour's line on the shared
    // edge; without one on either side the line-to-show rule decides.
    int64_t c = col, r = row;
    // At most one of the two steps is non-zero. The range check on side above matters here: an
    // unknown side would leave c and r on the position itself and compare the cell with itself.
    c += side == CellBorderFormat::kLeft ? -1 : side == CellBorderFormat::kRight ? 1 : 0;
    r += side == CellBorderFormat::kTop ? -1 : side == CellBorderFormat::kBottom ? 1 : 0;
    // Both display formats are held as plain pointers until the line is chosen, so nothing between
    // the two lookups may drop the factory's entries, as TrimDisplayFormats can.
    const CellDisplayFormat* mine = GetCellDisplayFormat(col, row);
    const bool own = mine && mine->GetApplyBorderFormatting();
    // A neighbour outside the grid yields null, which makes theirs false; the position's own
    // conditional border or the plain rule then decides alone.
    const CellDisplayFormat* other = IsInsideGrid(c, r) ? GetCellDisplayFormat(int32_t(c), int32_t(r)) : nullptr;
    const bool theirs = other && other->GetApplyBorderFormatting();
    if (!own && !theirs)
        return GetCellBorderShown(side, col, row);
    // Tolerates a missing display format and a missing border format, returning none for both, so
    // the choices below need no checks of their own.
    auto lineOf = [](const CellDisplayFormat* display, int32_t which) -> const CellBorderLineInfo* {
        const CellBorderFormat* border = display ? display->GetBorderFormat() : nullptr;
        return border ? border->GetBorder(CellBorderFormat::Side(which)) : nullptr;
    };
    const int32_t across = (side + 2) % 4;
    // The conditional border is taken as it is, even if it has no line on this side: the
    // neighbour's ordinary line is not used to fill in. The neighbour's side is read through
    // across, as the shared edge is its opposite side.
    if (own && !theirs)
        return lineOf(mine, side);
    if (theirs && !own)
        return lineOf(other, across);
    return CellBorderLineInfo::GetBorderLineToShow(lineOf(mine, side), lineOf(other, across));
}

// Takes the fill from the display format, so a conditional fill can show here, unlike in
// GetCellBackgroundColor, which reads the cell's format. A position outside the grid has no
// display format and gets the no-fill colour, converted to client form like a real one.
uint32_t Worksheet::GetCellBackgroundColorDisplay(int32_t col, int32_t row)
{
    InternalCallsScope<Worksheet> scope(*this);
    const CellDisplayFormat* display = GetCellDisplayFormat(col, row);
    if (!display)
        return ColorTransformHelper::RGBAToClientColor(CellFillFormat::kNoFill);
    return ColorTransformHelper::RGBAToClientColor(display->GetBackgroundColor_());
}

namespace {

// Every position of the block whose shown lines can differ, sparsely. A
// line depends on the position and its four neighbours, so a row is
// visited at the columns of cells in it and in the rows beside it, and of
// formatted columns, each with the columns beside them, plus one stand-in
// column; rows without a row object and away from one are all alike, and
// one of them stands in for the others.
template <typename Visit> bool VisitBorderPositions(Worksheet& sheet, const GetterBlock& block, Visit visit)
{
    std::vector<int32_t> formatted;
    // Looks one column beyond the block on both sides. For a block of columns 4 to 6, a formatted
    // column 7 has no position in the block but can supply the line on the right edge of column 6.
    const int64_t lastInfo = std::min<int64_t>(block.col2 + 1, int64_t(sheet.GetColExtent()) - 1);
    for (int64_t c = std::max<int64_t>(block.col1 - 1, 0); c <= lastInfo; ++c) {
        const WorksheetColInfo* info = sheet.GetColInfo_(int32_t(c));
        if (info && info->HasFormatting())
            formatted.push_back(int32_t(c));
    }
    std::vector<int32_t> cols;
    // A cell or formatted column affects its own edges and those it shares to the left and right.
    // Clipping happens per column: for a block of 2 to 6, c = 7 adds just 6, and c = 20 adds
    // nothing.
    auto addAround = [&](int64_t c) {
        for (int64_t d = c - 1; d <= c + 1; ++d) {
            if (d >= block.col1 && d <= block.col2)
                cols.push_back(int32_t(d));
        }
    };
    // Visits one row at the columns that may show something different, then at one column that
    // speaks for the rest. Callers pass withCells as false for rows with no row object in them or
    // beside them, which saves the lookups.
    auto visitRow = [&](int64_t r, bool withCells) {
        cols.clear();
        // The grid's edge columns have no neighbour on one side.
        addAround(0);
        addAround(kGetterLastCol);
        for (int32_t c : formatted)
            addAround(c);
        if (withCells) {
            // The rows above and below count as well, because their cells can supply the line on
            // the shared top or bottom edge. The bounds test keeps row -1 and rows past the extent
            // away from GetRow_.
            for (int64_t n = r - 1; n <= r + 1; ++n) {
                WorksheetRow* row = n >= 0 && n < sheet.GetRowExtent() ? sheet.GetRow_(int32_t(n)) : nullptr;
                if (!row)
                    continue;
                for (const auto& slot : row->GetOccupiedCells())
                    addAround(int64_t(slot.first));
            }
        }
        std::sort(cols.begin(), cols.end());
        cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
        // Finds the lowest column of the block that isn't listed: for a block starting at 0 with
        // columns 0, 1 and 4 listed, it is 2. If the list covers the block, standIn ends at col2 +
        // 1 and the final test skips the extra visit.
        int64_t standIn = block.col1;
        for (int32_t c : cols) {
            if (c > standIn)
                break;
            if (c == standIn)
                ++standIn;
        }
        for (int32_t c : cols) {
            if (!visit(c, int32_t(r)))
                return false;
        }
        return standIn > block.col2 || visit(int32_t(standIn), int32_t(r));
    };
    auto nearRowObject = [&](int64_t r) {
        for (int64_t n = r - 1; n <= r + 1; ++n) {
            if (n >= 0 && n < sheet.GetRowExtent() && sheet.GetRow_(int32_t(n)))
                return true;
        }
        return false;
    };
    int64_t standInRow = -1;
    // The grid's first and last rows have no neighbour on one side.
    if (block.row2 == kGetterLastRow && block.row2 > int64_t(sheet.GetRowExtent()) + 1 && !visitRow(block.row2, false))
        return false;
    for (int64_t r = block.row1; r <= block.row2; ++r) {
        if (r > int64_t(sheet.GetRowExtent()) + 1) {
            if (standInRow < 0)
                standInRow = r;
            break;
        }
        // Row 0 is visited on its own because it has no row above, so its top edge shows its own
        // line alone and can't be represented by an inner row.
        if (r == 0 || nearRowObject(r)) {
            if (!visitRow(r, true))
                return false;
        } else if (standInRow < 0) {
            standInRow = r;
        }
    }
    // The remaining rows show lines from formatted columns and the sheet's default at most, so one
    // visit without cells covers them.
    return standInRow < 0 || visitRow(standInRow, false);
}

// The line common to every position of the block, shown on the side.
bool CommonShownLine(Worksheet& sheet, int32_t side, const GetterBlock& block, RefPtr<CellBorderLineInfo>* out)
{
    // A null line is a valid first answer, meaning that no line is shown, so a separate flag
    // records whether the first position has been seen. Testing first for null would restart the
    // comparison at the next position and miss a change from no line to a line.
    const CellBorderLineInfo* first = nullptr;
    bool started = false;
    const bool agreed = VisitBorderPositions(sheet, block, [&](int32_t col, int32_t row) {
        const CellBorderLineInfo* line = sheet.GetCellBorderShown(side, col, row);
        if (!started) {
            first = line;
            started = true;
            return true;
        }
        return SameLine(first, line);
    });
    // True with a null line in *out means that the whole block agrees on showing none. On false
    // *out isn't written.
    if (!agreed || !started)
        return false;
    if (out)
        *out = const_cast<CellBorderLineInfo*>(first);
    return true;
}

} // namespace

// The border getters of one side: the shown line, its style and colour.
#define KELMO_BORDER_GETTERS(Side, SideValue)                                                                          \
    RefPtr<CellBorderLineInfo> Worksheet::GetCell##Side##Border(int32_t col, int32_t row)                              \
    {                                                                                                                  \
        return const_cast<CellBorderLineInfo*>(GetCellBorderShown(SideValue, col, row));                               \
    }                                                                                                                  \
    bool Worksheet::GetRange##Side##Border(                                                                            \
        int32_t col1, int32_t row1, int32_t col2, int32_t row2, RefPtr<CellBorderLineInfo>* out)                       \
    {                                                                                                                  \
        GetterBlock block;                                                                                             \
        return BoundFormatBlock(*this, col1, row1, col2, row2, -1, block)                                              \
            && CommonShownLine(*this, SideValue, block, out);                                                          \
    }                                                                                                                  \
    bool Worksheet::GetRows##Side##Border(int32_t row, int32_t count, RefPtr<CellBorderLineInfo>* out)                 \
    {                                                                                                                  \
        return count > 0                                                                                               \
            && GetRange##Side##Border(0, row, int32_t(kGetterLastCol),                                                 \
                int32_t(std::min<int64_t>(int64_t(row) + count - 1, kGetterLastRow)), out);                            \
    }                                                                                                                  \
    bool Worksheet::GetCols##Side##Border(int32_t col, int32_t count, RefPtr<CellBorderLineInfo>* out)                 \
    {                                                                                                                  \
        return count > 0                                                                                               \
            && GetRange##Side##Border(col, 0, int32_t(std::min<int64_t>(int64_t(col) + count - 1, kGetterLastCol)),    \
                int32_t(kGetterLastRow), out);                                                                         \
    }                                                                                                                  \
    bool Worksheet::GetRegion##Side##Border(const WorksheetRegion& region, RefPtr<CellBorderLineInfo>* out)            \
    {                                                                                                                  \
        if (region.m_colsSelected && region.m_rowsSelected)                                                            \
            return GetRange##Side##Border(0, 0, int32_t(kGetterLastCol), int32_t(kGetterLastRow), out);                \
        if (region.m_colsSelected)                                                                                     \
            return GetCols##Side##Border(region.m_col, region.m_colExtent, out);                                       \
        if (region.m_rowsSelected)                                                                                     \
            return GetRows##Side##Border(region.m_row, region.m_rowExtent, out);                                       \
        if (region.m_colExtent < 1 && region.m_rowExtent < 1) {                                                        \
            if (out)                                                                                                   \
                *out = GetCell##Side##Border(region.m_col, region.m_row);                                              \
            return true;                                                                                               \
        }                                                                                                              \
        return GetRange##Side##Border(region.m_col, region.m_row, region.GetEndCol(), region.GetEndRow(), out);        \
    }                                                                                                                  \
    int32_t Worksheet::GetCell##Side##BorderStyle(int32_t col, int32_t row)                                            \
    {                                                                                                                  \
        const CellBorderLineInfo* line = GetCellBorderShown(SideValue, col, row);                                      \
        return line ? line->GetBorderStyle() : 0;                                                                      \
    }                                                                                                                  \
    uint32_t Worksheet::GetCell##Side##BorderColor_(int32_t col, int32_t row)                                          \
    {                                                                                                                  \
        const CellBorderLineInfo* line = GetCellBorderShown(SideValue, col, row);                                      \
        return line ? line->GetBorderColor_() : 255u;                                                                  \
    }

// The expansions use the shown line, so the neighbours' formats count but conditional borders
// don't. Rows and columns cut their end to the grid in 64 bits before narrowing it, which keeps a
// large count from overflowing. A region without extents returns true even if its position has no
// line. Without a line, the style getter gives 0 and the colour getter 255.
KELMO_BORDER_GETTERS(Top, CellBorderFormat::kTop)
KELMO_BORDER_GETTERS(Bottom, CellBorderFormat::kBottom)
KELMO_BORDER_GETTERS(Left, CellBorderFormat::kLeft)
KELMO_BORDER_GETTERS(Right, CellBorderFormat::kRight)
#undef KELMO_BORDER_GETTERS

// The style of the common shown line (0 for none) of each shape.
#define KELMO_BORDER_STYLE_GETTERS(Side)                                                                               \
    bool Worksheet::GetRange##Side##BorderStyle(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t* out)  \
    {                                                                                                                  \
        RefPtr<CellBorderLineInfo> line;                                                                               \
        if (!GetRange##Side##Border(col1, row1, col2, row2, &line))                                                    \
            return false;                                                                                              \
        if (out)                                                                                                       \
            *out = line ? line->GetBorderStyle() : 0;                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    bool Worksheet::GetRows##Side##BorderStyle(int32_t row, int32_t count, int32_t* out)                               \
    {                                                                                                                  \
        RefPtr<CellBorderLineInfo> line;                                                                               \
        if (!GetRows##Side##Border(row, count, &line))                                                                 \
            return false;                                                                                              \
        if (out)                                                                                                       \
            *out = line ? line->GetBorderStyle() : 0;                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    bool Worksheet::GetCols##Side##BorderStyle(int32_t col, int32_t count, int32_t* out)                               \
    {                                                                                                                  \
        RefPtr<CellBorderLineInfo> line;                                                                               \
        if (!GetCols##Side##Border(col, count, &line))                                                                 \
            return false;                                                                                              \
        if (out)                                                                                                       \
            *out = line ? line->GetBorderStyle() : 0;                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    bool Worksheet::GetRegion##Side##BorderStyle(const WorksheetRegion& region, int32_t* out)                          \
    {                                                                                                                  \
        RefPtr<CellBorderLineInfo> line;                                                                               \
        if (!GetRegion##Side##Border(region, &line))                                                                   \
            return false;                                                                                              \
        if (out)                                                                                                       \
            *out = line ? line->GetBorderStyle() : 0;                                                                  \
        return true;                                                                                                   \
    }

KELMO_BORDER_STYLE_GETTERS(Top)
KELMO_BORDER_STYLE_GETTERS(Bottom)
KELMO_BORDER_STYLE_GETTERS(Left)
KELMO_BORDER_STYLE_GETTERS(Right)
#undef KELMO_BORDER_STYLE_GETTERS

// ---- Value types

int32_t Worksheet::GetCellDataType(int32_t col, int32_t row)
{
    // The scope object lives until the return and so covers both the cell lookup and the type
    // read. A position without a cell reports 0, the same value DoGetRangeDataType uses for empty
    // positions.
    InternalCallsScope<Worksheet> scope(*this);
    Cell* cell = GetCell(col, row);
    return cell ? cell->GetCellType_() : 0;
}

// True means that the counted positions share the type left in *out. A block outside the grid, or
// one with nothing but skipped empty positions, also gives true with type 0. When types differ the
// result is false and *out holds the first type met, so it shouldn't be used then.
bool Worksheet::DoGetRangeDataType(int64_t col1, int64_t row1, int64_t col2, int64_t row2, int32_t* out, bool skipEmpty)
{
    if (!out)
        return false;
    *out = 0;
    GetterBlock block;
    if (!BoundFormatBlock(*this, col1, row1, col2, row2, 1, block))
        return true;
    bool started = false;
    // Only the cells are visited; positions without one have type 0.
    auto counts = [&](int32_t type) {
        // Applies to existing cells of type 0 as well as to positions without a cell. Types 0, 2,
        // 2 give true and 2 with skipEmpty, but false without it.
        if (skipEmpty && type == 0)
            return true;
        if (!started) {
            *out = type;
            started = true;
            return true;
        }
        return type == *out;
    };
    const int64_t width = block.col2 - block.col1 + 1;
    // Empty positions are merely noted during the walk and put to counts once at the end, since
    // one of them answers for any number.
    bool emptyPosition = false;
    for (int64_t r = block.row1; r <= block.row2; ++r) {
        // The margin of 1 lets a block that reaches beyond the used rows keep one row past them.
        // That row has no object, sets emptyPosition and ends the loop; a gap between row objects
        // sets it too but the walk goes on.
        WorksheetRow* row = r < GetRowExtent() ? GetRow_(int32_t(r)) : nullptr;
        if (!row) {
            emptyPosition = true;
            if (r >= GetRowExtent())
                break;
            continue;
        }
        // Counts the cells that fall inside the block's columns. Fewer than width means that at
        // least one position of the row is empty; as the width keeps one column past the used
        // ones, a block reaching beyond them is noticed here too.
        int64_t held = 0;
        for (const auto& slot : row->GetOccupiedCells()) {
            if (int64_t(slot.first) < block.col1 || int64_t(slot.first) > block.col2)
                continue;
            ++held;
            if (!counts(slot.second->GetCellType_()))
                return false;
        }
        emptyPosition = emptyPosition || held < width;
    }
    // Without skipEmpty, an empty position makes a block of type 2 cells mixed, because 0 differs
    // from 2. If no cell was counted, this call makes 0 the common type.
    return !emptyPosition || counts(0);
}

// Opens the internal-call scope around the whole walk and leaves the checks, including the one for
// a null out, to DoGetRangeDataType.
bool Worksheet::GetRangeDataType(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t* out, bool skipEmpty)
{
    InternalCallsScope<Worksheet> scope(*this);
    return DoGetRangeDataType(col1, row1, col2, row2, out, skipEmpty);
}

bool Worksheet::GetRowsDataType(int32_t row, int32_t count, int32_t* out, bool skipEmpty)
{
    // Returns before *out is touched, unlike a range outside the grid, which reports true with
    // type 0. A sheet without columns has no type to report for whole rows.
    if (count < 1 || GetColCount() == 0)
        return false;
    InternalCallsScope<Worksheet> scope(*this);
    // The widening to 64 bits comes before the addition, so a large count can't overflow; the end
    // is cut to the grid afterwards.
    return DoGetRangeDataType(0, row, kGetterLastCol, int64_t(row) + count - 1, out, skipEmpty);
}

bool Worksheet::GetColsDataType(int32_t col, int32_t count, int32_t* out, bool skipEmpty)
{
    // The mirror of the check in GetRowsDataType: here a sheet without rows gives false and leaves
    // *out as it was.
    if (count < 1 || GetRowCount() == 0)
        return false;
    InternalCallsScope<Worksheet> scope(*this);
    return DoGetRangeDataType(col, 0, int64_t(col) + count - 1, kGetterLastRow, out, skipEmpty);
}

} // namespace kelmo
