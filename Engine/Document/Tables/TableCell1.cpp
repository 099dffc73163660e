/*
 * Keeps one cell's width, span, merge flag and shading in the node and passes edits on to the
 * table's backing. A public width or shading edit opens a TableEditScope, registers its undo
 * action, then runs a Do worker that updates the node, then the backing, then the dirty state.
 * Text edits follow the same path inside a named undo group, with DoSetTextStyle registering the
 * action itself. Geometry and resolved lookups depend on the first grid column, which must be
 * current before they are called. Without a row or table, lookups fall back to neutral values and
 * edits reach the node alone.
 */
#include "Engine/Document/Tables/TableCell1.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Undo/DocTableUndoActions.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableEditScope.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <cmath>

namespace kelmo {

// ---- Geometry ----

TableRow1* TableCell1::GetTableRow() const
{
    // The kind test must precede the cast: a cell can sit under a parent that is not a row, and
    // the null returned then makes the index and table getters report "no cell".
    BaseChildObject1* parent = GetParent();
    return parent && parent->IsKind(NodeKind::TableRow) ? static_cast<TableRow1*>(parent) : nullptr;
}

Table1* TableCell1::GetTable() const
{
    TableRow1* row = GetTableRow();
    return row ? row->GetTable() : nullptr;
}

uint32_t TableCell1::GetRow() const
{
    TableRow1* row = GetTableRow();
    return row ? row->GetRowIndex() : TableRow1::kNoCell;
}

uint32_t TableCell1::GetCellIndex() const
{
    // The index in the parent counts as a cell index only when that parent is a row, so any other
    // parent is treated like a missing one.
    int32_t index = GetTableRow() ? GetIndexInParent() : -1;
    return index < 0 ? TableRow1::kNoCell : static_cast<uint32_t>(index);
}

void TableCell1::SetColSpan_(uint32_t span)
{
    // The floor of 1 gives the width sum at least one column to add, and the cap bounds how many
    // times it loops.
    m_uiColSpan = span < 2 ? 1 : std::min(span, TableLimits::kMaxColSpan);
}

void TableCell1::DoSetColSpan(uint32_t span)
{
    SetColSpan_(span);
    if (TableRow1* row = GetTableRow()) {
        // Runs after the new span is stored, because the span moves the cells to the right: spans
        // 1, 1, 1 start at columns 0, 1, 2, and widening the first to 2 makes them start at 0, 2,
        // 3. The backing then receives the clamped span, not the argument.
        row->SyncFirstCols();
        if (Table1* table = row->GetTable())
            table->LowLevelSetColSpan(row->GetRowIndex(), GetCellIndex(), m_uiColSpan);
    }
}

// Counts downwards from this cell, not from the top of the merge. With the start in row 2 and
// marked cells in rows 3 and 4, row 2 answers 3 and row 3 answers 2.
uint32_t TableCell1::GetRowSpan() const
{
    Table1* table = GetTable();
    uint32_t row = GetRow();
    if (!table || row == TableRow1::kNoCell)
        return 1;
    uint32_t span = 1;
    for (uint32_t r = row + 1; r < table->GetRowCount(); ++r) {
        TableRow1* below = table->GetRow(r);
        // The lookup is by grid column, so the comparison below rejects a cell that covers this
        // column but starts at another one. The first row that fails ends the span, even if later
        // rows carry the mark.
        TableCell1* cell = below ? below->GetCell(m_uiFirstCol) : nullptr;
        if (!cell || cell->GetFirstCol() != m_uiFirstCol || !cell->GetMergedWithCellAbove())
            break;
        ++span;
    }
    return span;
}

bool TableCell1::ContinuesCellAbove() const
{
    Table1* table = GetTable();
    const uint32_t row = GetRow();
    // A mark in row 0 continues nothing. Testing for it here also keeps the unsigned row - 1 below
    // from wrapping round.
    if (!m_bMergedWithCellAbove || !table || row == TableRow1::kNoCell || row == 0)
        return false;
    TableRow1* above = table->GetRow(row - 1);
    TableCell1* cell = above ? above->GetCell(m_uiFirstCol) : nullptr;
    return cell && cell->GetFirstCol() == m_uiFirstCol;
}

// ---- Widths ----

int32_t TableCell1::CalculateWidthTWIPSEx(bool displayed) const
{
    Table1* table = GetParentTable();
    if (!table)
        return 0;
    // Summed in 64 bits so that wide columns cannot overflow on the way, then clamped before
    // narrowing to 32 bits.
    int64_t sum = 0;
    for (uint32_t i = 0; i < m_uiColSpan; ++i)
        sum += table->GetColumnWidthTWIPSEx(m_uiFirstCol + i, displayed);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

double TableCell1::CalculateWidth() const
{
    return TableInchesFromTwips(CalculateWidthTWIPS());
}

double TableCell1::GetPosition() const
{
    TableRow1* row = GetTableRow();
    double position = 0;
    // Adds the displayed widths of the cells before this one: neighbours of 1440 and 720 twips put
    // it at 1.5 inches. Without a row the loop never starts and the answer is 0.
    for (uint32_t i = 0; row && i < row->GetCellCount(); ++i) {
        TableCell1* cell = row->GetCellAt(i);
        if (cell == this)
            break;
        if (cell)
            position += cell->CalculateWidth();
    }
    return position;
}

void TableCell1::SetAbsoluteWidth(double inches)
{
    SetAbsoluteWidthTWIPS(TableTwipsFromInches(inches));
}

void TableCell1::SetAbsoluteWidthTWIPS(int32_t twips)
{
    // With no group name the scope opens no undo group, so the single action registered here
    // stands as its own step.
    TableEditScope scope(*this, nullptr);
    if (scope.UndoOn())
        scope.Register(DocSetAbsoluteWidthUndoAction::Create(scope.GetDocument(), *this, twips).get());
    // Absolute and percentage widths exclude each other, so the value of the unused form is stored
    // as 0.
    DoSetWidth(true, false, twips, 0);
}

void TableCell1::SetPercentageWidth(double fraction)
{
    // A fraction that is not a number, negative or more than the whole
    // cannot lay out: refused.
    if (!std::isfinite(fraction) || fraction < 0 || fraction > 1)
        return;
    // NaN compares false against both bounds, so the finiteness test above is what stops it. The
    // refusal comes before the scope opens and therefore records no undo step.
    TableEditScope scope(*this, nullptr);
    if (scope.UndoOn())
        scope.Register(DocSetPercentageWidthUndoAction::Create(scope.GetDocument(), *this, fraction).get());
    DoSetWidth(true, true, 0, fraction);
}

void TableCell1::UnspecifyWidth()
{
    // Clearing a width that is not set would otherwise record an undo step with no effect and mark
    // the cell dirty.
    if (!m_bWidthSpecified)
        return;
    TableEditScope scope(*this, nullptr);
    if (scope.UndoOn())
        scope.Register(DocUnspecifyCellWidthUndoAction::Create(scope.GetDocument(), *this).get());
    DoUnspecifyWidth();
}

// Registers no undo itself, so a caller that needs a step must create the action first, while the
// cell still holds the old width: all four width fields are overwritten here.
void TableCell1::DoSetWidth(bool specified, bool isPercentage, int32_t twips, double fraction)
{
    SetWidth_(specified, isPercentage, twips, fraction);
    if (Table1* table = GetTable())
        table->LowLevelSetCellWidth(GetRow(), GetCellIndex(), specified, isPercentage, twips, fraction);
    SetDirty(true, true);
}

void TableCell1::SetWidth_(bool specified, bool isPercentage, int32_t twips, double fraction)
{
    m_bWidthSpecified = specified;
    m_bWidthIsPercentage = isPercentage;
    m_twipsWidth = twips;
    m_dWidthPercentage = fraction;
}

void TableCell1::SetDisplayedWidth(int32_t twips)
{
    if (Table1* table = GetTable())
        table->LowLevelSetCellDisplayedWidth(GetRow(), GetCellIndex(), twips);
}

// ---- Shading and resolved properties ----

DocumentShading* TableCell1::GetBackgroundShading() const
{
    // Resolved properties are looked up by first grid column, while the LowLevel calls address a
    // cell by its index in the row. After a first cell spanning two columns, the second cell has
    // index 1 but first column 2, so the two must not be swapped.
    Table1* table = GetTable();
    return table ? table->GetCellBackgroundShading(GetRow(), m_uiFirstCol) : nullptr;
}

int32_t TableCell1::GetVAlignment() const
{
    Table1* table = GetTable();
    return table ? table->GetCellVAlignment(GetRow(), m_uiFirstCol) : 0;
}

RefPtr<TableCellMargins> TableCell1::GetMargins() const
{
    Table1* table = GetTable();
    return table ? RefPtr<TableCellMargins>(table->GetCellMargins(GetRow(), m_uiFirstCol)) : nullptr;
}

void TableCell1::SetBackgroundColor(uint32_t hostColor)
{
    SetBackgroundShadingWithUndo(
        DocumentShading::Create(0x000000FF, ColorTransformHelper::ClientColorToRGBA(hostColor), true, false, 0));
}

void TableCell1::SetBackgroundShading(uint32_t foregroundHost, uint32_t backgroundHost, int32_t pattern)
{
    SetBackgroundShadingWithUndo(DocumentShading::Create(ColorTransformHelper::ClientColorToRGBA(foregroundHost),
        ColorTransformHelper::ClientColorToRGBA(backgroundHost), false, false, pattern));
}

// Takes its own reference, which keeps the shading alive while raw pointers to it go to the undo
// action, the node and the backing.
void TableCell1::SetBackgroundShadingWithUndo(Ref<DocumentShading> shading)
{
    TableEditScope scope(*this, nullptr);
    if (scope.UndoOn())
        scope.Register(DocSetBackgroundShadingUndoAction::Create(scope.GetDocument(), *this, shading.get()).get());
    DoSetBackgroundShading(shading.get());
}

void TableCell1::DoSetBackgroundShading(DocumentShading* shading)
{
    SetBackgroundShading_(shading);
    LowLevelSetBackgroundShading(shading);
    SetDirty(true, true);
}

void TableCell1::SetBackgroundShading_(DocumentShading* shading)
{
    // The properties object is created only when there is a shading to store. Clearing the shading
    // of a cell without properties leaves it without them.
    if (!m_pTableCellProperties && shading)
        m_pTableCellProperties = DocumentTableCellProperties::Create();
    if (m_pTableCellProperties)
        m_pTableCellProperties->SetBackgroundShading(shading);
}

void TableCell1::LowLevelSetBackgroundShading(const DocumentShading* shading)
{
    if (Table1* table = GetTable())
        table->LowLevelSetCellShading(GetRow(), GetCellIndex(), shading);
}

// ---- Text formatting ----

void TableCell1::ApplyTextStyleGroup(const CharacterStyle& style, const char16_t* groupName)
{
    // The scope must outlive the worker call: its destructor closes the group and names it only if
    // an action was recorded meanwhile. The group name is a key for the localized string lookup,
    // so changing the literal changes the key.
    TableEditScope scope(*this, groupName);
    DoSetTextStyle(style);
}

void TableCell1::SetTextCharacterStyle(const CharacterStyle& style)
{
    ApplyTextStyleGroup(style, u"Set Cell Text Style");
}

void TableCell1::SetTextBold(bool on)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetBold_(on);
    ApplyTextStyleGroup(*style, u"Set Cell Text Bold");
}

void TableCell1::SetTextItalic(bool on)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetItalic_(on);
    ApplyTextStyleGroup(*style, u"Set Cell Text Italic");
}

void TableCell1::SetTextUnderline(int32_t kind)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetUnderlineStyle_(kind);
    ApplyTextStyleGroup(*style, u"Set Cell Text Underline");
}

void TableCell1::SetTextStrikethrough(bool on)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetSingleStrikethrough_(on);
    // Double strikethrough is switched off in either case, so turning single on replaces a double
    // line and turning it off leaves neither.
    style->SetDoubleStrikethrough_(false);
    ApplyTextStyleGroup(*style, u"Set Cell Text Strikethrough");
}

void TableCell1::SetTextColor(uint32_t hostColor)
{
    // The scope opened further down saves and restores the flag as well. It finds it already on
    // and leaves it on, and the last line here puts back the caller's value.
    bool previous = SetInternalCallsAllowed(true);
    SetTextColor_(ColorTransformHelper::ClientColorToRGBA(hostColor));
    SetInternalCallsAllowed(previous);
}

void TableCell1::SetTextColor_(uint32_t rgba)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetTextColor_(rgba);
    ApplyTextStyleGroup(*style, u"Set Cell Text Color");
}

void TableCell1::SetTextFontSize(double points)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetFontSize_(points, 1.0);
    ApplyTextStyleGroup(*style, u"Set Cell Text Font Size");
}

void TableCell1::SetTextFontName(const String* name)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetFontName_(name);
    ApplyTextStyleGroup(*style, u"Set Cell Text Font Name");
}

void TableCell1::DoSetTextStyle(const CharacterStyle& style)
{
    // No scope is opened here, so the undo state is read from the document directly. The action is
    // created before the text changes, while the old formatting is still in place.
    DocumentBase* document = GetDocument();
    if (document && document->GetUndoEnabled())
        document->RegisterUndoAction_(DocSetCellTextStyleUndoAction::Create(document, *this, style).get());
    ApplyTextStyle_(style);
}

void TableCell1::ApplyTextStyle_(const CharacterStyle& style)
{
    // The range is taken once for the whole cell and serves the backing call at the end, while the
    // paragraphs in between use their own offsets and lengths.
    uint32_t start = GetGlyphOffset();
    uint32_t length = GetGlyphLength();
    // Every paragraph of the cell, nested tables' included.
    std::vector<Paragraph1*> paragraphs;
    FindInSubtree(*this, [&](BaseChildObject1& node) {
        if (node.IsParagraph())
            paragraphs.push_back(static_cast<Paragraph1*>(&node));
        // Reporting no match keeps the search going through the whole subtree. Paragraphs are
        // gathered first and styled afterwards, so the tree is not modified during the walk.
        return false;
    });
    for (Paragraph1* paragraph : paragraphs)
        paragraph->SetTextStyle(paragraph->GetGlyphOffset(), paragraph->GetGlyphLength(), &style, false);
    // The content's glyph stream is the main text's: a cell in a header
    // or footer has offsets of its own stream.
    BaseChildObject1* root = this;
    bool inHeader = false;
    // Climbs to the topmost node, noting any header or footer on the way.
    while (root->GetParent()) {
        inHeader = inHeader || root->IsKind(NodeKind::HeaderFooter);
        root = root->GetParent();
    }
    // A cell in a tree that does not end in a DocumentContent also skips the backing. The call
    // takes a start and an end: offset 120 with length 8 passes 120 and 128.
    if (root->IsKind(NodeKind::DocumentContent) && !inHeader)
        static_cast<DocumentContent*>(root)->ApplyLowLevelStyle(&style, start, start + length, false);
    SetDirty(true, true);
}

// ---- Text ----

void TableCell1::AppendText(std::u16string& text, bool flag)
{
    uint32_t index = GetCellIndex();
    // kNoCell is the largest unsigned value and would pass the >= 1 test, hence the separate
    // check. Cells A and B give "A", tab, "B" with the flag clear, and one more tab at the end
    // with it set.
    if (!flag && index != TableRow1::kNoCell && index >= 1)
        text += u'\t';
    std::u16string own(GetText()->View());
    // The last paragraph's mark ends the cell, not its text.
    if (!own.empty() && own.back() == 13)
        own.pop_back();
    text += own;
    if (flag)
        text += u'\t';
}

// ---- Node form and copy ----

void TableCell1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    // The base copy runs for any destination. The cell fields follow only if the destination is
    // another cell, and they are written to the node without touching a backing.
    DocumentObjectContainer1::Copy_(destination, params);
    auto* cell = dynamic_cast<TableCell1*>(&destination);
    if (!cell || cell == this)
        return;
    cell->SetWidth_(m_bWidthSpecified, m_bWidthIsPercentage, m_twipsWidth, m_dWidthPercentage);
    cell->m_bMergedWithCellAbove = m_bMergedWithCellAbove;
    cell->m_uiColSpan = m_uiColSpan;
    cell->m_uiFirstCol = m_uiFirstCol;
    // Cloned rather than shared, because SetBackgroundShading_ changes the properties object in
    // place and would otherwise alter both cells.
    cell->m_pTableCellProperties
        = m_pTableCellProperties ? RefPtr<DocumentTableCellProperties>(m_pTableCellProperties->Clone()) : nullptr;
    cell->m_pFormerCellProperties
        = m_pFormerCellProperties ? RefPtr<DocumentTableCellProperties>(m_pFormerCellProperties->Clone()) : nullptr;
}

uint32_t TableCell1::GetLength(DocSerializeHelper& context)
{
    // The 15 bytes are those Write adds after the base part: two flag bytes, a 4-byte integer, an
    // 8-byte double and one more flag byte. A field added there must be counted here. The 64-bit
    // sum is saturated instead of wrapping.
    return Saturate(static_cast<uint64_t>(BaseChildObject1::GetLength(context)) + 15);
}

bool TableCell1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    // Read takes the fields in this same order, so both must change together. The column span,
    // first column and cell properties are not written here.
    return BaseChildObject1::Write(stream, context) && MobileHelperBinary::WriteByte(&stream, m_bWidthSpecified)
        && MobileHelperBinary::WriteByte(&stream, m_bWidthIsPercentage)
        && MobileHelperBinary::WriteInt(&stream, m_twipsWidth)
        && MobileHelperBinary::WriteDouble(&stream, m_dWidthPercentage)
        && MobileHelperBinary::WriteByte(&stream, m_bMergedWithCellAbove);
}

bool TableCell1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    // Values go into locals first, so a stream that fails part way leaves the cell's width and
    // merge flag as they were.
    uint8_t specified = 0;
    uint8_t percentage = 0;
    int32_t twips = 0;
    double fraction = 0;
    uint8_t merged = 0;
    if (!BaseChildObject1::Read(stream, context) || !MobileHelperBinary::ReadByte(&stream, &specified)
        || !MobileHelperBinary::ReadByte(&stream, &percentage) || !MobileHelperBinary::ReadInt(&stream, &twips)
        || !MobileHelperBinary::ReadDouble(&stream, &fraction) || !MobileHelperBinary::ReadByte(&stream, &merged))
        return false;
    SetWidth_(specified != 0, percentage != 0, twips, fraction);
    m_bMergedWithCellAbove = merged != 0;
    return true;
}

RefPtr<BaseChildObject1> TableCell1::newPlaceholderImpl()
{
    return TableCell1Placeholder::Create();
}

namespace {

// The parts a table style gives a cell's text, strongest first: the
// conditional formats that apply to the cell, then the style's own.
template <typename Style, typename FormatPart, typename OwnPart>
void CollectTableStyleParts(const TableCell1& cell, std::vector<Style*>& out, FormatPart formatPart, OwnPart ownPart)
{
    Table1* table = cell.GetTable();
    uint32_t row = cell.GetRow();
    if (!table || row == TableRow1::kNoCell)
        return;
    // Results are appended to the caller's list without clearing it, and formats that lack the
    // wanted part are skipped. The member pointers let one body serve both character and paragraph
    // styles.
    std::vector<DocumentTableConditionalFormat*> formats;
    table->GetConditionalFormattingForCell(row, cell.GetFirstCol(), formats);
    for (DocumentTableConditionalFormat* format : formats) {
        if (Style* part = (format->*formatPart)())
            out.push_back(part);
    }
    if (Style* own = (table->*ownPart)())
        out.push_back(own);
}

} // namespace

void TableCell1::GetTableStyleCharacterStyles(std::vector<CharacterStyle*>& out) const
{
    CollectTableStyleParts(
        *this, out, &DocumentTableConditionalFormat::GetCharacterStyle, &Table1::GetTableStyleCharacterStyle);
}

void TableCell1::GetTableStyleParagraphStyles(std::vector<ParagraphStyleBase*>& out) const
{
    CollectTableStyleParts(
        *this, out, &DocumentTableConditionalFormat::GetParagraphStyle, &Table1::GetTableStyleParagraphStyle);
}

void TableCell1::LinkDOCXCell(TableCell1& cell, RefPtr<Object> element, RefPtr<Object> paragraph)
{
    // A missing element leaves an existing link in place instead of clearing it.
    if (element)
        cell.m_pDOCXDocumentObjectContainer_ = std::move(element);
    // An empty cell has no first object to ask for. If the first child is a nested table, the
    // paragraph stays unbound even when a later child is a paragraph.
    BaseChildObject1* first = cell.GetChildSlotCount() ? cell.GetFirstObject() : nullptr;
    if (paragraph && first && first->IsParagraph())
        static_cast<Paragraph1*>(first)->SetDOCXDocumentObject(paragraph.get());
}

} // namespace kelmo
