/*
 * Converts between an object's anchor and its place in inches on the sheet. The init methods fill
 * the anchor records and set the type last, so a non-zero type means that the records it needs
 * exist. The geometry getters turn cells into inches through AxisEdges, which sums column widths
 * or row heights. The setters go the other way: Reanchor finds the cell for a point and updates
 * the record and its element, then NoteAnchorMoved marks the sheet, the wrapper and the drawing
 * part as changed.
 */
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"

#include "Engine/OpenXML/SML_Anchors.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

// A wrapper without an object element answers none even when its sheet has a backing.
OfficeProtocolInfo* SpreadsheetGraphicWrapper::GetProtocolInfo() const
{
    LowLevelWorksheet* backing = m_pWorksheet && m_pObjectElement ? m_pWorksheet->GetLowLevelWorksheet() : nullptr;
    return backing ? backing->GetFloatingObjectsProtocolInfo() : nullptr;
}

OfficeDocument* SpreadsheetGraphicWrapper::GetThemeFontsDocument() const
{
    return m_pWorksheet ? m_pWorksheet->GetWorkbook() : nullptr;
}

namespace {

// The edges of one axis of a sheet (columns or rows) in inches, summed as
// they are asked for: the sum up to an index is kept, so a walk over
// neighbouring indexes costs one step each, not a sum from the start. Past
// the last record every column (row) has the default size and is visible,
// so edges there are one multiplication away.
class AxisEdges {
public:
    // A null sheet leaves no records and a default size of 0, so every edge is 0 and the sheet is
    // never read.
    AxisEdges(Worksheet* sheet, bool columns) : m_pSheet(sheet), m_bColumns(columns)
    {
        m_maxIndex = (columns ? SpreadsheetLimits::kMaxSheetCols : SpreadsheetLimits::kMaxSheetRows) - 1;
        if (sheet) {
            m_records = std::min<int64_t>(columns ? sheet->GetColExtent() : sheet->GetRowExtent(), m_maxIndex);
            m_default = (columns ? sheet->GetDefaultColWidth() : sheet->GetDefaultRowHeight()) / 72.0;
        }
        // m_sums[i] is the edge where index i starts, so the list begins with the 0 of index 0.
        m_sums.push_back(0);
    }

    int64_t MaxIndex() const { return m_maxIndex; }

    // The edge of index (clamped to the grid).
    double Edge(int64_t index)
    {
        index = std::clamp<int64_t>(index, 0, m_maxIndex);
        // Only the recorded part is summed; the rest counts at the default size. With 72-point
        // columns 0 and 2, column 1 hidden, three records and a 36-point default, the sums are 0,
        // 1, 1, 2 and Edge(5) is 2 + 2 * 0.5 = 3.
        const int64_t inRecords = std::min(index, m_records);
        // The size of index i gives the edge of i + 1. Sums once kept are not refreshed, so the
        // sheet's sizes must not change while this object is in use.
        while (int64_t(m_sums.size()) <= inRecords) {
            const int32_t i = int32_t(m_sums.size() - 1);
            const bool hidden = m_bColumns ? m_pSheet->GetHideCol(i) : m_pSheet->GetHideRow(i);
            const double size = hidden ? 0 : (m_bColumns ? m_pSheet->GetColWidth(i) : m_pSheet->GetRowHeight(i)) / 72.0;
            m_sums.push_back(m_sums.back() + size);
        }
        return m_sums[size_t(inRecords)] + double(index - inRecords) * m_default;
    }

    // The last index whose edge is at or before x (0 when none), searched
    // from a guess scaled from the anchor's current index and edge.
    int64_t Find(int64_t current, double currentEdge, double x)
    {
        int64_t index = 0;
        // The guess only decides where the walk starts. A current edge of 0 offers no scale and
        // cannot be divided by, so the walk then starts at index 0.
        if (currentEdge > 0) {
            const double guess = double(current) * (x / currentEdge);
            // The limit is compared as a double before the cast, since a huge ratio might not fit
            // an int64_t.
            index = guess >= double(m_maxIndex) ? m_maxIndex : (guess > 0 ? int64_t(guess) : 0);
        }
        // Climbs until an edge is no longer below x, then steps back if that went past it. With
        // 1-inch columns, a current anchor at column 2 and 2.5 inches, and x = 5.2, the guess 4.16
        // becomes 4, the climb stops at 6 and one step back gives 5.
        while (index < m_maxIndex && Edge(index) < x)
            ++index;
        while (index > 0 && Edge(index) > x)
            --index;
        return index;
    }

private:
    Worksheet* m_pSheet;
    bool m_bColumns;
    int64_t m_maxIndex;
    int64_t m_records = 0;
    double m_default = 0;
    std::vector<double> m_sums;
};

} // namespace

bool SpreadsheetGraphicWrapper::init(Worksheet* worksheet, SML_anchor_Base* anchor)
{
    // The old anchor is dropped before anything is checked, so a failed call leaves type 0 and no
    // records rather than a mix of two anchors. The worksheet stays set either way.
    m_pWorksheet = worksheet;
    m_eAnchorType = kAnchorNone;
    m_pFrom = m_pTo = nullptr;
    m_pPos = m_pExt = nullptr;
    if (!anchor)
        return false;
    // Null fails too, which covers a marker whose column or row could not be read.
    auto inside = [](const CellAnchor* cell) {
        return cell && cell->m_uiCol < uint32_t(SpreadsheetLimits::kMaxSheetCols)
            && cell->m_uiRow < uint32_t(SpreadsheetLimits::kMaxSheetRows);
    };
    RefPtr<CellAnchor> from;
    RefPtr<CellAnchor> to;
    // A missing position, size or marker reads as zeros bound to no element.
    auto pos = [](const SML_pos* p) {
        return AnchorXY::CreateFromPair(
            p ? p->GetXMLTag() : nullptr, p ? p->m_psX.get() : nullptr, p ? p->m_psY.get() : nullptr);
    };
    auto ext = [](const SML_ext* e) {
        return AnchorXY::CreateFromPair(
            e ? e->GetXMLTag() : nullptr, e ? e->m_psCx.get() : nullptr, e ? e->m_psCy.get() : nullptr);
    };
    // An absolute anchor names no cell, so it has no grid check to fail.
    if (auto* absolute = DynamicCast<SML_absoluteAnchor>(anchor)) {
        m_pPos = pos(absolute->m_pSML_pos.get());
        m_pExt = ext(absolute->m_pSML_ext.get());
        m_eAnchorType = kAnchorAbsolute;
        return true;
    }
    if (auto* oneCell = DynamicCast<SML_oneCellAnchor>(anchor)) {
        from = CellAnchor::CreateFromMarker(oneCell->m_pSML_from_.get());
        if (!inside(from.get()))
            return false;
        m_pFrom = std::move(from);
        m_pExt = ext(oneCell->m_pSML_ext.get());
        m_eAnchorType = kAnchorOneCell;
        return true;
    }
    if (auto* twoCell = DynamicCast<SML_twoCellAnchor>(anchor)) {
        from = CellAnchor::CreateFromMarker(twoCell->m_pSML_from_.get());
        to = CellAnchor::CreateFromMarker(twoCell->m_pSML_to.get());
        // Both cells are checked before either is stored, so a bad to marker leaves no from record
        // behind.
        if (!inside(from.get()) || !inside(to.get()))
            return false;
        m_pFrom = std::move(from);
        m_pTo = std::move(to);
        m_eAnchorType = kAnchorTwoCell;
        return true;
    }
    return false;
}

// ---- Geometry

double SpreadsheetGraphicWrapper::GetCellAbsoluteX_(int64_t col, double offset) const
{
    // Column 0 starts at the sheet's edge, so nothing needs summing. Without a sheet only the
    // offset is known.
    if (col <= 0 || !m_pWorksheet)
        return offset;
    // The sums are built anew on each call, so the answer follows the current widths and hidden
    // states.
    return AxisEdges(m_pWorksheet, true).Edge(col) + offset;
}

double SpreadsheetGraphicWrapper::GetCellAbsoluteY_(int64_t row, double offset) const
{
    if (row <= 0 || !m_pWorksheet)
        return offset;
    return AxisEdges(m_pWorksheet, false).Edge(row) + offset;
}

double SpreadsheetGraphicWrapper::GetFromAbsoluteX_() const
{
    return m_pFrom ? GetCellAbsoluteX_(m_pFrom->m_uiCol, m_pFrom->m_luColOff) : 0;
}

double SpreadsheetGraphicWrapper::GetFromAbsoluteY_() const
{
    return m_pFrom ? GetCellAbsoluteY_(m_pFrom->m_uiRow, m_pFrom->m_luRowOff) : 0;
}

double SpreadsheetGraphicWrapper::GetToAbsoluteX_() const
{
    // This method and GetWidth call each other, but for different types: a one-cell width comes
    // from the extent and a two-cell right edge from the to cell, so the calls do not loop.
    switch (m_eAnchorType) {
    case kAnchorOneCell:
        return GetFromAbsoluteX_() + GetWidth();
    case kAnchorTwoCell:
        // m_pTo is read unchecked because type 2 is set only once both cells are stored.
        return GetCellAbsoluteX_(m_pTo->m_uiCol, m_pTo->m_luColOff);
    default:
        return 0;
    }
}

double SpreadsheetGraphicWrapper::GetToAbsoluteY_() const
{
    switch (m_eAnchorType) {
    case kAnchorOneCell:
        return GetFromAbsoluteY_() + GetHeight();
    case kAnchorTwoCell:
        return GetCellAbsoluteY_(m_pTo->m_uiRow, m_pTo->m_luRowOff);
    default:
        return 0;
    }
}

double SpreadsheetGraphicWrapper::GetAbsoluteX() const
{
    return m_eAnchorType == kAnchorAbsolute ? GetAbsolutePosX_() : GetFromAbsoluteX_();
}

double SpreadsheetGraphicWrapper::GetAbsoluteY() const
{
    return m_eAnchorType == kAnchorAbsolute ? GetAbsolutePosY_() : GetFromAbsoluteY_();
}

double SpreadsheetGraphicWrapper::GetWidth() const
{
    switch (m_eAnchorType) {
    case kAnchorOneCell:
    case kAnchorAbsolute:
        return GetAbsoluteExtX_();
    // Only a two-cell size depends on the sheet: hiding a 1-inch column that lies between the two
    // cells makes the object 1 inch narrower.
    case kAnchorTwoCell:
        return GetToAbsoluteX_() - GetFromAbsoluteX_();
    default:
        return m_dRight - m_dLeft;
    }
}

double SpreadsheetGraphicWrapper::GetHeight() const
{
    switch (m_eAnchorType) {
    case kAnchorOneCell:
    case kAnchorAbsolute:
        return GetAbsoluteExtY_();
    case kAnchorTwoCell:
        return GetToAbsoluteY_() - GetFromAbsoluteY_();
    default:
        return m_dBottom - m_dTop;
    }
}

// ---- Moving

namespace {

// Re-anchors one cell anchor at (x, y) over the sheet's edges and writes it
// into its element. The edges are summed once per move, however many
// anchors and positions the move asks about.
void Reanchor(AxisEdges& cols, AxisEdges& rows, CellAnchor& anchor, double x, double y)
{
    // Clamping first keeps the offsets below from going negative for a point outside the sheet.
    x = std::max(x, 0.0);
    y = std::max(y, 0.0);
    const int64_t col = cols.Find(anchor.m_uiCol, cols.Edge(anchor.m_uiCol) + anchor.m_luColOff, x);
    const int64_t row = rows.Find(anchor.m_uiRow, rows.Edge(anchor.m_uiRow) + anchor.m_luRowOff, y);
    anchor.m_uiCol = uint32_t(col);
    // Find stops at the grid's last column, so for a point further right the offset takes the
    // whole remainder and can exceed that column's width.
    anchor.m_luColOff = x - cols.Edge(col);
    anchor.m_uiRow = uint32_t(row);
    anchor.m_luRowOff = y - rows.Edge(row);
    SML_anchor_Base::SetAnchorPosition(
        anchor.GetXMLTag(), anchor.m_uiCol, anchor.m_luColOff, anchor.m_uiRow, anchor.m_luRowOff);
}

} // namespace

bool SpreadsheetGraphicWrapper::InitOneCell(Worksheet* worksheet, double x, double y, double width, double height)
{
    m_pWorksheet = worksheet;
    m_eAnchorType = kAnchorNone;
    m_pFrom = m_pTo = nullptr;
    m_pPos = m_pExt = nullptr;
    // The finite tests are needed beside the sign tests, because NaN < 0 is false and would pass.
    if (!worksheet || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)
        || width < 0 || height < 0)
        return false;
    AxisEdges cols(worksheet, true);
    AxisEdges rows(worksheet, false);
    Ref<CellAnchor> from = CellAnchor::Create();
    // The new record sits at column 0, row 0 with no offsets, so both searches walk up from index
    // 0.
    Reanchor(cols, rows, *from, x, y);
    Ref<AnchorXY> extent = AnchorXY::Create();
    extent->m_luX = width;
    extent->m_luY = height;
    m_pFrom = std::move(from);
    m_pExt = std::move(extent);
    m_eAnchorType = kAnchorOneCell;
    return true;
}

bool SpreadsheetGraphicWrapper::InitTwoCell(Worksheet* worksheet, uint32_t fromCol, uint32_t fromRow, double fromX,
    double fromY, uint32_t toCol, uint32_t toRow, double toX, double toY)
{
    m_pWorksheet = worksheet;
    m_eAnchorType = kAnchorNone;
    m_pFrom = m_pTo = nullptr;
    m_pPos = m_pExt = nullptr;
    auto offset = [](double value) { return std::isfinite(value) && value >= 0; };
    // Bounding the to cell is enough: the from cell is not past it, so it lies in the grid as
    // well.
    if (!worksheet || fromCol > toCol || fromRow > toRow || toCol >= uint32_t(SpreadsheetLimits::kMaxSheetCols)
        || toRow >= uint32_t(SpreadsheetLimits::kMaxSheetRows) || !offset(fromX) || !offset(fromY) || !offset(toX)
        || !offset(toY))
        return false;
    Ref<CellAnchor> from = CellAnchor::Create();
    from->m_uiCol = fromCol;
    from->m_uiRow = fromRow;
    from->m_luColOff = fromX;
    from->m_luRowOff = fromY;
    Ref<CellAnchor> to = CellAnchor::Create();
    to->m_uiCol = toCol;
    to->m_uiRow = toRow;
    to->m_luColOff = toX;
    to->m_luRowOff = toY;
    m_pFrom = std::move(from);
    m_pTo = std::move(to);
    m_eAnchorType = kAnchorTwoCell;
    return true;
}

void SpreadsheetGraphicWrapper::NoteAnchorMoved()
{
    // The worksheet is used unchecked, so callers must have tested it, as the three setters below
    // do.
    m_pWorksheet->SetDirty();
    SetDirty();
    if (LowLevelDrawing* part = m_pDrawing ? m_pDrawing->GetLowLevelDrawing() : nullptr)
        part->NoteDrawingXMLChanged();
}

bool SpreadsheetGraphicWrapper::SetCellAnchorPosition_(CellAnchor* anchor, double x, double y)
{
    // The anchor is null when the wrapper's type lacks that cell, such as the to cell of a
    // one-cell anchor.
    if (!anchor || !m_pWorksheet || !std::isfinite(x) || !std::isfinite(y))
        return false;
    AxisEdges cols(m_pWorksheet, true);
    AxisEdges rows(m_pWorksheet, false);
    Reanchor(cols, rows, *anchor, x, y);
    NoteAnchorMoved();
    return true;
}

bool SpreadsheetGraphicWrapper::SetAnchorPosition(double x, double y)
{
    if (m_bFixed || (m_eAnchorType != kAnchorOneCell && m_eAnchorType != kAnchorTwoCell))
        return false;
    if (!m_pFrom || !m_pWorksheet || !std::isfinite(x) || !std::isfinite(y))
        return false;
    AxisEdges cols(m_pWorksheet, true);
    AxisEdges rows(m_pWorksheet, false);
    auto edgeX = [&](const CellAnchor& a) { return cols.Edge(a.m_uiCol) + a.m_luColOff; };
    auto edgeY = [&](const CellAnchor& a) { return rows.Edge(a.m_uiRow) + a.m_luRowOff; };
    // Taken before Reanchor overwrites the from record, since the shift of the to cell is measured
    // from the old place.
    const double fromX = edgeX(*m_pFrom);
    const double fromY = edgeY(*m_pFrom);
    Reanchor(cols, rows, *m_pFrom, x, y);
    // The shift uses where the from cell landed, not the x asked for. With from at 1 and to at
    // 3.5, a move to x = -2 lands at 0, so to goes to 3.5 + 0 - 1 = 2.5 and the width stays 2.5.
    if (m_eAnchorType == kAnchorTwoCell && m_pTo) {
        // The to cell keeps its distance from the from cell: the object
        // keeps its size.
        const double toX = edgeX(*m_pTo) + edgeX(*m_pFrom) - fromX;
        const double toY = edgeY(*m_pTo) + edgeY(*m_pFrom) - fromY;
        Reanchor(cols, rows, *m_pTo, toX, toY);
    }
    NoteAnchorMoved();
    return true;
}

bool SpreadsheetGraphicWrapper::SetAnchorFrame(double x, double y, double width, double height)
{
    if (m_bFixed || !m_pWorksheet || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width)
        || !std::isfinite(height) || width < 0 || height < 0)
        return false;
    // Clamped here as well as in Reanchor, so that the far edge is counted from the clamped
    // corner: x = -1 with width 2 puts the to cell at 2, not at 1.
    x = std::max(x, 0.0);
    y = std::max(y, 0.0);
    AxisEdges cols(m_pWorksheet, true);
    AxisEdges rows(m_pWorksheet, false);
    switch (m_eAnchorType) {
    case kAnchorTwoCell:
        // Each case tests its records before it writes, so a refusal leaves the anchor and its
        // elements untouched.
        if (!m_pFrom || !m_pTo)
            return false;
        Reanchor(cols, rows, *m_pFrom, x, y);
        Reanchor(cols, rows, *m_pTo, x + width, y + height);
        break;
    case kAnchorOneCell:
        if (!m_pFrom || !m_pExt)
            return false;
        Reanchor(cols, rows, *m_pFrom, x, y);
        // The size is stored as given, whereas the two-cell case can only express it through the
        // to cell's place.
        m_pExt->m_luX = width;
        m_pExt->m_luY = height;
        SML_anchor_Base::SetAnchorPair(m_pExt->GetXMLTag(), u"cx", u"cy", width, height);
        break;
    case kAnchorAbsolute:
        if (!m_pPos || !m_pExt)
            return false;
        m_pPos->m_luX = x;
        m_pPos->m_luY = y;
        m_pExt->m_luX = width;
        m_pExt->m_luY = height;
        SML_anchor_Base::SetAnchorPair(m_pPos->GetXMLTag(), u"x", u"y", x, y);
        SML_anchor_Base::SetAnchorPair(m_pExt->GetXMLTag(), u"cx", u"cy", width, height);
        break;
    default:
        return false;
    }
    // Reached only after a rewrite; the refusals above return without marking anything dirty.
    NoteAnchorMoved();
    return true;
}

} // namespace kelmo
