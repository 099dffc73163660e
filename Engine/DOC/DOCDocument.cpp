/*
 * Passes the model's table, tab-stop, character-style and tracked-change edits on to the Mirror
 * methods and DeleteTableRows, which write them onto the DOC records. An edit the records cannot
 * hold is marked, so that a later save refuses instead of losing it. Replaced shape texts are also
 * kept in m_shapeTexts, one entry per container, with a flag telling whether the text reached the
 * records. The TableEdit getters turn heights and widths into the 16-bit forms that row records
 * store.
 */
#include "Engine/DOC/DOCDocument.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/TabInfo.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void DOCDocument::SetShapeText(OfficeArtSpContainer* container, Object* textDocument)
{
    if (!container)
        return;
    auto at = std::find_if(m_shapeTexts.begin(), m_shapeTexts.end(),
        [container](const ShapeText& entry) { return entry.container.get() == container; });
    // The write is tried before the list is touched. Without a record model holding the file's
    // text it is skipped, and the text is only recorded as not written.
    const bool written = WritesDrawingRecords() && WriteShapeText(*container, textDocument);
    // No text document means the shape's text was cleared, so its entry goes and GetShapeText
    // answers null again.
    if (!textDocument) {
        if (at != m_shapeTexts.end())
            m_shapeTexts.erase(at);
        return;
    }
    if (at != m_shapeTexts.end()) {
        at->textDocument = *textDocument;
        // A failed write sticks: a later success for the same shape leaves written false, and
        // ShapeTextsWritten keeps answering false while the entry exists.
        at->written = at->written && written;
    } else {
        m_shapeTexts.push_back({ *container, *textDocument, written });
    }
}

Object* DOCDocument::GetShapeText(const OfficeArtSpContainer* container) const
{
    for (const ShapeText& entry : m_shapeTexts) {
        if (entry.container.get() == container)
            return entry.textDocument.get();
    }
    // The pointer answered above is borrowed from the entry and holds only until that text is
    // replaced or erased.
    return nullptr;
}

void DOCDocument::SetTableRTL(uint32_t cp, uint32_t tableLevel, uint32_t rowCount, bool value)
{
    if (rowCount == 0)
        return;
    MirrorTableRTL(cp, tableLevel, rowCount, value);
}

// ---- Paragraph formatting ----

void DOCDocument::SetParagraphTabStops(uint32_t cp, const TabInfo* tabs)
{
    // A count of 1 is enough, as a paragraph property covers the whole paragraph that its range
    // touches.
    MirrorParagraphTabStops(cp, 1, tabs);
}

// ---- Text edits ----

void DOCDocument::TrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length, const String* author)
{
    if (!length)
        return;
    // The true marks a deletion; TrackInsertTextChange passes false to the same method.
    MirrorTrackChange(deleteInfo, cp, length, true, author);
}

void DOCDocument::ModifyCharacterStyle(uint32_t cp, uint32_t length, const CharacterStyle* style, bool writeAll)
{
    MirrorCharacterStyle(cp, length, style, writeAll);
}

void DOCDocument::TrackInsertTextChange(uint32_t cp, uint32_t length, Object* insertInfo, const String* author)
{
    MirrorTrackChange(insertInfo, cp, length, false, author);
}

// ---- Tables ----

int16_t DOCDocument::TableEdit::GetRowHeightValue() const
{
    if (!specified || !std::isfinite(value))
        return 0;
    // 1440 twips make an inch, so 0.5 gives 720. The value's own sign is dropped because the
    // stored sign means exact, and the 32767 limit lets the result be negated within 16 bits.
    double twips = std::clamp(std::round(std::fabs(value) * 1440.0), 0.0, 32767.0);
    int16_t h = static_cast<int16_t>(twips);
    // An exact height of 0.5 inches is stored as -720, any other as 720.
    return flag ? static_cast<int16_t>(-h) : h;
}

uint8_t DOCDocument::TableEdit::GetCellWidthType() const
{
    if (!specified)
        return 1;
    return flag ? 2 : 3;
}

uint16_t DOCDocument::TableEdit::GetCellWidthValue() const
{
    switch (GetCellWidthType()) {
    case 2:
        // Fiftieths of a percent, rounded to the nearest: 0.57 is 2850.
        if (!std::isfinite(value))
            return 0;
        // Negative fractions become 0 and large ones stop at 65535. NaN has to be caught above,
        // since clamp lets it through and its cast to an integer is undefined.
        return static_cast<uint16_t>(std::clamp(std::round(value * 5000.0), 0.0, 65535.0));
    case 3:
        // Clamped rather than cut to 16 bits: 70000 twips give 65535, not 4464.
        return static_cast<uint16_t>(std::clamp<int32_t>(twips, 0, 65535));
    default:
        return 0;
    }
}

void DOCDocument::InsertTable(uint32_t cp, uint32_t level, uint32_t columns, uint32_t rows)
{
    MirrorTableInsert(cp, level, columns, rows);
}

void DOCDocument::DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount)
{
    // Starting at row 0 with the full row count takes the whole table; the text names the edit if
    // the save has to refuse.
    DeleteTableRows(cp, level, 0, rowCount, "a table's deletion");
}

void DOCDocument::InsertTableRow(uint32_t cp, uint32_t level, uint32_t row, uint32_t cellCount)
{
    MirrorTableRowInsert(cp, level, row, cellCount);
}

void DOCDocument::DeleteTableRow(uint32_t cp, uint32_t level, uint32_t row)
{
    DeleteTableRows(cp, level, row, 1, "a row's deletion");
}

void DOCDocument::InsertTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell)
{
    MirrorTableCellEdit(cp, level, row, cell, true);
}

void DOCDocument::DeleteTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell)
{
    MirrorTableCellEdit(cp, level, row, cell, false);
}

void DOCDocument::SetTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips)
{
    (void)cp, (void)level, (void)col, (void)twips;
    // Nothing to write: a DOC row's cell edges are its columns, and the
    // model sets every cell's width with a column's.
}

void DOCDocument::InsertTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips)
{
    // The row edits insert the cells: a DOC row holds no grid of its own.
    (void)cp, (void)level, (void)col, (void)twips;
}

// Nothing to write: deleting a cell also takes its place out of the row's definition.
void DOCDocument::DeleteTableGridCol(uint32_t cp, uint32_t level, uint32_t col)
{
    (void)cp, (void)level, (void)col;
}

void DOCDocument::SetTableCellWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool specified,
    bool isPercentage, int32_t twips, double fraction)
{
    MirrorTableCellWidth(cp, level, row, cell, specified, isPercentage, twips, fraction);
}

void DOCDocument::SetTableCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, int32_t twips)
{
    MirrorTableCellDisplayedWidth(cp, level, row, cell, twips);
}

// The edges are compared as they stand at this call, so they must be set before the span is. Spans
// of 0 and 1 need no check.
void DOCDocument::SetTableCellColSpan(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, uint32_t span)
{
    // A DOC row keeps no spans: a cell's edges carry them, or the save
    // refuses.
    if (span > 1 && !TableCellSpanHeld(cp, level, row, cell, span))
        MarkUnmirrored("a cell spanning columns its row's cell edges do not span");
}

void DOCDocument::SetTableRowHeight(
    uint32_t cp, uint32_t level, uint32_t row, bool specified, double inches, bool exact)
{
    MirrorTableRowHeight(cp, level, row, specified, inches, exact);
}

void DOCDocument::SetTableRowHeader(uint32_t cp, uint32_t level, uint32_t row, bool on)
{
    MirrorTableRowHeader(cp, level, row, on);
}

void DOCDocument::SetTableCellBackgroundShading(
    uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, const DocumentShading* shading)
{
    MirrorTableCellShading(cp, level, row, cell, shading);
}

} // namespace kelmo
