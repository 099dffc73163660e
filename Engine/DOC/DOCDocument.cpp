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
    if (!textDocument) {
        if (at != m_shapeTexts.end())
            m_shapeTexts.erase(at);
        return;
    }
    if (at != m_shapeTexts.end())
        at->textDocument = *textDocument;
    else
        m_shapeTexts.push_back({ *container, *textDocument });
}

Object* DOCDocument::GetShapeText(const OfficeArtSpContainer* container) const
{
    for (const ShapeText& entry : m_shapeTexts) {
        if (entry.container.get() == container)
            return entry.textDocument.get();
    }
    return nullptr;
}

void DOCDocument::SetTableRTL(uint32_t cp, uint32_t tableLevel, uint32_t rowCount, bool value)
{
    if (rowCount == 0)
        return;
    m_propertyChanges.push_back({ PropertyChange::kTableRTL, cp, tableLevel, rowCount, value });
    MirrorTableRTL(cp, tableLevel, rowCount, value);
}

// ---- Paragraph formatting ----

void DOCDocument::SetParagraphTabStops(uint32_t cp, const TabInfo* tabs)
{
    TabsChange change { cp, {} };
    if (tabs && tabs->GetTabStops()) {
        for (const Ref<TabStop1>& stop : *tabs->GetTabStops())
            change.stops.push_back(
                { stop->GetPosition(), stop->GetTabStopType(), stop->GetLeaderType(), stop->m_bIgnoreStop });
    }
    MirrorParagraphTabStops(cp, 1, tabs);
    for (TabsChange& existing : m_tabsChanges) {
        if (existing.cp == cp) {
            existing = std::move(change);
            return;
        }
    }
    m_tabsChanges.push_back(std::move(change));
}

// ---- Text edits ----

void DOCDocument::TrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length, const String* author)
{
    if (!length)
        return;
    m_textEdits.push_back({ TextEdit::kTrackDelete, cp, length, {}, deleteInfo, false });
    MirrorTrackChange(deleteInfo, cp, length, true, author);
}

void DOCDocument::ModifyCharacterStyle(uint32_t cp, uint32_t length, const CharacterStyle* style, bool writeAll)
{
    RefPtr<Object> kept = style ? RefPtr<Object>(style->Clone()) : nullptr;
    m_textEdits.push_back({ TextEdit::kModifyCharacterStyle, cp, length, {}, std::move(kept), writeAll });
    MirrorCharacterStyle(cp, length, style, writeAll);
}

void DOCDocument::TrackInsertTextChange(uint32_t cp, uint32_t length, Object* insertInfo, const String* author)
{
    m_textEdits.push_back({ TextEdit::kTrackInsert, cp, length, {}, insertInfo, false });
    MirrorTrackChange(insertInfo, cp, length, false, author);
}

// ---- Tables ----

int16_t DOCDocument::TableEdit::GetRowHeightValue() const
{
    if (!specified || !std::isfinite(value))
        return 0;
    double twips = std::clamp(std::round(std::fabs(value) * 1440.0), 0.0, 32767.0);
    int16_t h = static_cast<int16_t>(twips);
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
        return static_cast<uint16_t>(std::clamp(std::round(value * 5000.0), 0.0, 65535.0));
    case 3:
        return static_cast<uint16_t>(std::clamp<int32_t>(twips, 0, 65535));
    default:
        return 0;
    }
}

void DOCDocument::InsertTable(uint32_t cp, uint32_t level, uint32_t columns, uint32_t rows)
{
    m_tableEdits.push_back({ TableEdit::kInsertTable, cp, level, rows, columns, 0, 0, false, false, nullptr });
    MirrorTableInsert(cp, level, columns, rows);
}

void DOCDocument::DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount)
{
    m_tableEdits.push_back({ TableEdit::kDeleteTable, cp, level, rowCount, 0, 0, 0, false, false, nullptr });
    DeleteTableRows(cp, level, 0, rowCount, "a table's deletion");
}

void DOCDocument::InsertTableRow(uint32_t cp, uint32_t level, uint32_t row, uint32_t cellCount)
{
    m_tableEdits.push_back({ TableEdit::kInsertRow, cp, level, row, cellCount, 0, 0, false, false, nullptr });
    MirrorTableRowInsert(cp, level, row, cellCount);
}

void DOCDocument::DeleteTableRow(uint32_t cp, uint32_t level, uint32_t row)
{
    m_tableEdits.push_back({ TableEdit::kDeleteRow, cp, level, row, 0, 0, 0, false, false, nullptr });
    DeleteTableRows(cp, level, row, 1, "a row's deletion");
}

void DOCDocument::InsertTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell)
{
    m_tableEdits.push_back({ TableEdit::kInsertCell, cp, level, row, cell, 0, 0, false, false, nullptr });
    MirrorTableCellEdit(cp, level, row, cell, true);
}

void DOCDocument::DeleteTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell)
{
    m_tableEdits.push_back({ TableEdit::kDeleteCell, cp, level, row, cell, 0, 0, false, false, nullptr });
    MirrorTableCellEdit(cp, level, row, cell, false);
}

void DOCDocument::SetTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips)
{
    m_tableEdits.push_back({ TableEdit::kSetGridCol, cp, level, 0, col, twips, 0, false, false, nullptr });
    // Nothing to write: a DOC row's cell edges are its columns, and the
    // model sets every cell's width with a column's.
}

void DOCDocument::InsertTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips)
{
    m_tableEdits.push_back({ TableEdit::kInsertGridCol, cp, level, 0, col, twips, 0, false, false, nullptr });
}

void DOCDocument::DeleteTableGridCol(uint32_t cp, uint32_t level, uint32_t col)
{
    m_tableEdits.push_back({ TableEdit::kDeleteGridCol, cp, level, 0, col, 0, 0, false, false, nullptr });
}

void DOCDocument::SetTableCellWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool specified,
    bool isPercentage, int32_t twips, double fraction)
{
    m_tableEdits.push_back(
        { TableEdit::kSetCellWidth, cp, level, row, cell, twips, fraction, specified, isPercentage, nullptr });
    MirrorTableCellWidth(cp, level, row, cell, specified, isPercentage, twips, fraction);
}

void DOCDocument::SetTableCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, int32_t twips)
{
    m_tableEdits.push_back(
        { TableEdit::kSetCellDisplayedWidth, cp, level, row, cell, twips, 0, false, false, nullptr });
    MirrorTableCellDisplayedWidth(cp, level, row, cell, twips);
}

void DOCDocument::SetTableCellColSpan(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, uint32_t span)
{
    int32_t value = span > INT32_MAX ? INT32_MAX : static_cast<int32_t>(span);
    m_tableEdits.push_back({ TableEdit::kSetColSpan, cp, level, row, cell, value, 0, false, false, nullptr });
    // A DOC row keeps no spans: a cell's edges carry them, or the save
    // refuses.
    if (span > 1 && !TableCellSpanHeld(cp, level, row, cell, span))
        MarkUnmirrored("a cell spanning columns its row's cell edges do not span");
}

void DOCDocument::SetTableRowHeight(
    uint32_t cp, uint32_t level, uint32_t row, bool specified, double inches, bool exact)
{
    m_tableEdits.push_back({ TableEdit::kSetRowHeight, cp, level, row, 0, 0, inches, specified, exact, nullptr });
    MirrorTableRowHeight(cp, level, row, specified, inches, exact);
}

void DOCDocument::SetTableCellBackgroundShading(
    uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, const DocumentShading* shading)
{
    RefPtr<Object> kept = shading ? RefPtr<Object>(shading->Clone()) : nullptr;
    m_tableEdits.push_back({ TableEdit::kSetCellShading, cp, level, row, cell, 0, 0, false, false, std::move(kept) });
    MirrorTableCellShading(cp, level, row, cell, shading);
}

} // namespace kelmo
