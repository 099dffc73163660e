// CoreTextScrollView's taps on objects: a tap selects a table (showing
// its overlay), an inline picture, a field or a break; the overlay's
// delegate sizes rows and columns and adds or deletes them; a tap on a
// misspelling offers the checker's guesses and one on a tracked change
// selects it for accepting or rejecting. The overlay view itself is not
// made: its table, rectangle and selected region are recorded.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include "App/Classes/PageLayout/PageItemRecords.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/DocumentBase/DocumentPropWidth.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

// Turns a tap into the selection of a table, picture, field, break, misspelling or tracked change,
// and carries out the changes offered for it. selectObjectAtDocumentPosition tries the object
// kinds in turn, and a table gets its overlay through showSelectionOverlayForTable. Because a
// relayout replaces frames, the model table and page index are remembered and tableOverlayFrame
// finds the frame again. Overlay edits change the table, then invalidate and lay out the pages,
// then call updateTableOverlayPosition. The selected misspelling and tracked change are kept in
// members that the edit menu's rules read.
constexpr double kSpellMenuSeconds = 0.2;

void HideEditMenu()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    if (menu.isMenuVisible())
        menu.setMenuVisible(false, false);
}

std::u16string ToUTF16(const std::string& text)
{
    RefPtr<String> made = String::CreateFromUTF8Lossy(text);
    return made ? std::u16string(made->View()) : std::u16string();
}

// Whether none of the change's objects is in the document any more (it was
// accepted or rejected already).

} // namespace

// ---- Object selection ----

Quv_Field* CoreTextScrollView::GetFieldAtDocumentPosition(const DocumentPosition& position) const
{
    return dynamic_cast<Quv_Field*>(position.GetParagraphObject());
}

bool CoreTextScrollView::handleObjectSelected(CoreTextPageInfo& page)
{
    if (!m_documentInfo)
        return false;
    // The position is cloned because selecting a field or break sets the selection, which may move
    // the insertion point it was taken from.
    Ref<DocumentPosition> at = m_documentInfo->insertionPoint().Clone();
    return selectObjectAtDocumentPosition(*at, page);
}

// Needs a document, which the callers check. Start 40 and length 5 select from 40 to 45; a
// negative offset becomes 0 before the cast to unsigned, where it would otherwise turn into a huge
// one.
void CoreTextScrollView::selectGlyphs(int64_t start, int64_t length)
{
    DocumentInfo& info = *m_documentInfo;
    Ref<DocumentRange> range = DocumentRange::Create(info.insertionPoint(), info.insertionPoint());
    range->GetStart()->MoveTo(static_cast<uint32_t>(std::max<int64_t>(start, 0)));
    range->GetEnd()->MoveTo(static_cast<uint32_t>(std::max<int64_t>(start + length, 0)));
    info.SetSelectionRange(*range);
    updateCursorPosition();
    selectionRangeController().ShowHandles(false);
}

// Tries a table, then an inline picture, then a field or break, and stops at the first one found.
// The result speaks for a selected table that is not being edited, or a selected picture; fields
// and breaks are reported through m_fieldSelected and m_breakSelected instead.
bool CoreTextScrollView::selectObjectAtDocumentPosition(const DocumentPosition& position, CoreTextPageInfo& page)
{
    if (!m_documentInfo)
        return false;
    hideSelectionOverlayForTable(true);
    m_fieldSelected = false;
    m_breakSelected = false;
    bool selected = false;
    bool onTable = false;
    if (TableFrame* table = page.tableFrameFromDocumentPosition(position, true)) {
        onTable = true;
        // Tables are compared by their model table, since frames change with a relayout. A tap
        // inside the table being edited falls through, so a picture, field or break within it can
        // still be selected.
        if (!m_tableBeingEdited || table->table() != m_tableBeingEdited->table()) {
            selectTable(*table, position);
            selected = true;
        }
    }
    const bool hadPicture = m_selectedInlineImage != nullptr;
    if (!selected) {
        GraphicsPoint onPage;
        if (pagePointOf(TextPointToPixelPoint(m_lastTouchedPoint), &onPage))
            if (InlineImageInfo* picture = page.inlineImageInfoFromPoint(onPage)) {
                selectInlineImageInfo(picture);
                selected = true;
            }
    }
    if (!selected) {
        if (Quv_Field* field = GetFieldAtDocumentPosition(position)) {
            selectGlyphs(field->GetGlyphOffset(), field->GetGlyphLength());
            m_fieldSelected = true;
            selected = true;
        } else {
            // A break is taken when the position lies just after it: at offset 120 the object at
            // 119 is tried. Offset 0 has nothing before it and is left out.
            Ref<DocumentPosition> before = position.NewDocumentPosition(-1, 0);
            DocumentPosition* first = page.startingDocumentPositionForInfo();
            DocumentPosition* last = page.endingDocumentPositionForInfo();
            const bool onThisPage = position.GetGlyphOffset() > 0 && (!first || before->Compare(*first) <= 0)
                && (!last || before->Compare(*last) > 0);
            BaseChildObject1* object = onThisPage ? before->GetParagraphObject() : nullptr;
            if (object && (object->IsKind(NodeKind::PageBreak) || object->IsKind(NodeKind::ColumnBreak))) {
                selectGlyphs(object->GetGlyphOffset(), std::max<uint32_t>(object->GetGlyphLength(), 1));
                m_breakSelected = true;
                selected = true;
            } else if (position.IsAtEndOfSection() && !position.IsAtEndOfDocument()) {
                // The glyph at the section's end is selected as the break. At the end of the
                // document no further section follows, so that case is passed over.
                selectGlyphs(position.GetGlyphOffset(), 1);
                m_breakSelected = true;
                selected = true;
            }
        }
    }
    if (!selected) {
        // Inside the table being edited this state is kept, so editing goes on after a tap that
        // found no object. Outside any table it is all cleared.
        if (!onTable) {
            if (hadPicture)
                redrawPages();
            m_selectedTable = nullptr;
            m_selectedInlineImage = nullptr;
            m_tableBeingEdited = nullptr;
        }
        if (isFirstResponder())
            cursorController().SetVisible(true);
        else
            startKeyboardTimer();
    }
    return (m_selectedTable && !m_tableBeingEdited) || m_selectedInlineImage;
}

void CoreTextScrollView::selectTable(TableFrame& table, const DocumentPosition& position)
{
    m_selectedTable = &table;
    // Giving up first responder and deselecting frames may lead to a relayout, so the frame is
    // held until the method ends.
    Ref<TableFrame> held(table);
    deselectActiveFrame();
    m_selectedInlineImage = nullptr;
    if (m_tableBeingEdited && m_tableBeingEdited->table() == table.table())
        return;
    resignFirstResponder();
    CoreTextPageInfo* page
        = m_documentInfo->pageContainingDocumentPosition(position.GetGlyphOffset(), m_documentInfo->favourEarlierPage);
    if (!page)
        return;
    // The frame passed in may no longer be the one on the page, so the page is asked for its frame
    // of the same table before the overlay is measured from it.
    if (table.table())
        if (TableFrame* shown = page->tableFrameFromTable(*table.table()))
            m_selectedTable = shown;
    showSelectionOverlayForTable(*m_selectedTable, *page);
    m_tableBeingEdited = nullptr;
    redrawPages();
}

void CoreTextScrollView::selectInlineImageInfo(InlineImageInfo* info)
{
    m_selectedInlineImage = info;
    m_selectedTable = nullptr;
    deselectActiveFrame();
    resignFirstResponder();
    redrawPages();
}

// Null clears the selection. An item missing from its page's list leaves the earlier selection as
// it was, and nothing is redrawn in any case.
void CoreTextScrollView::setSelectedInlineImage1(InlineItem* item)
{
    if (!item) {
        m_selectedInlineImage = nullptr;
        return;
    }
    if (!m_documentInfo)
        return;
    CoreTextPageInfo* page
        = m_documentInfo->pageContainingDocumentPosition(item->GetGlyphOffset(), m_documentInfo->favourEarlierPage);
    if (!page)
        return;
    for (const Ref<InlineImageInfo>& each : page->inlineItems())
        if (each->image() == item) {
            m_selectedInlineImage = each.get();
            return;
        }
}

void CoreTextScrollView::deselectSelectedTable(bool animated)
{
    if (!m_selectedTable)
        return;
    // Both pointers are cleared before the overlay is hidden, so the redraw made there already
    // finds no selected table.
    m_selectedTable = nullptr;
    m_tableBeingEdited = nullptr;
    hideSelectionOverlayForTable(animated);
}

void CoreTextScrollView::deselectSelectedInlineImage()
{
    if (!m_selectedInlineImage)
        return;
    m_selectedInlineImage = nullptr;
    redrawPages();
}

void CoreTextScrollView::deselectActiveFrame()
{
    // Floating objects are selected in their page's view: a table or an
    // inline picture selected instead leaves none of them active.
    for (const RefPtr<CoreTextPageView>& view : m_pageViews)
        if (view && view->activeFrameView())
            view->deselectActiveFrame();
}

bool CoreTextScrollView::isInlineImageSelected() const
{
    InlineItem* item = m_selectedInlineImage ? m_selectedInlineImage->image() : nullptr;
    return item && dynamic_cast<KelmoImage*>(item->GetGraphic());
}

// ---- The overlay's record ----

GraphicsRect CoreTextScrollView::GetTableOverlayRectForTableFrame(TableFrame& table, CoreTextPageInfo& page)
{
    const GraphicsRect r = textRectToPixelRect(table.rect);
    // The margin comes off the origin once and is added to each size twice, which keeps the table
    // centred: with a margin of 10, a table 200 wide gets an overlay 220 wide. The frame's y
    // counts from its page, so the page's own top is added.
    return { r.x - kTableOverlayMargin + pageViewsOffset(), yFromPage(page.pageIndex) + r.y - kTableOverlayMargin,
        r.width + 2 * kTableOverlayMargin, r.height + 2 * kTableOverlayMargin };
}

// Gives the present frame of the overlay's table on the recorded page, or null when the overlay is
// not in the view or the page has no such frame. A caller that goes on to change the table should
// hold the result in a Ref.
TableFrame* CoreTextScrollView::tableOverlayFrame()
{
    if (!TableSelectionOverlayVisible() || !m_tableOverlayTable || !m_documentInfo)
        return nullptr;
    CoreTextPageInfo* page = m_documentInfo->pageInfoForPage(m_tableOverlayPageIndex);
    return page ? page->tableFrameFromTable(*m_tableOverlayTable) : nullptr;
}

void CoreTextScrollView::showSelectionOverlayForTable(TableFrame& table, CoreTextPageInfo& page)
{
    // Table, page and rectangle are recorded before placing, because the overlay is built from the
    // rectangle and its reading finds the table through the other two.
    m_tableOverlayTable = table.table();
    m_tableOverlayPageIndex = page.pageIndex;
    m_tableOverlayRect = GetTableOverlayRectForTableFrame(table, page);
    m_tableOverlayRegion = {};
    placeTableOverlay(table, true);
}

// Meant to run once the pages are laid out anew. The page is taken from the insertion point, so
// the overlay is removed when that page shows no frame of the table.
void CoreTextScrollView::updateTableOverlayPosition()
{
    if (!TableSelectionOverlayVisible() || !m_documentInfo || !m_tableOverlayTable)
        return;
    Table1* table = m_tableOverlayTable.get();
    CoreTextPageInfo* page
        = m_documentInfo->pageContainingDocumentPosition(m_documentInfo->insertionPoint().GetGlyphOffset(), true);
    TableFrame* shown = page && table ? page->tableFrameFromTable(*table) : nullptr;
    if (!shown) {
        // The table's frames went with a relayout: the overlay goes too.
        hideSelectionOverlayForTable(false);
        return;
    }
    // The selected frame is renewed as well; otherwise it would still name one from the earlier
    // layout.
    if (m_selectedTable && m_selectedTable->table() == table)
        m_selectedTable = shown;
    m_tableOverlayPageIndex = page->pageIndex;
    m_tableOverlayRect = GetTableOverlayRectForTableFrame(*shown, *page);
    placeTableOverlay(*shown, false);
}

// The argument is ignored, so the overlay goes at once either way. m_selectedTable is left alone,
// and tableSelectionOverlayViewShouldStartEditingAtPoint relies on that.
void CoreTextScrollView::hideSelectionOverlayForTable(bool)
{
    if (!TableSelectionOverlayVisible())
        return;
    removeTableOverlay();
    m_tableOverlayTable = nullptr;
    m_tableOverlayRegion = {};
    redrawPages();
}

// ---- The overlay's delegate ----

uint32_t CoreTextScrollView::GetColumnCount(TableFrame& table)
{
    return table.table() ? table.table()->GetColumnCount() : 0;
}

double CoreTextScrollView::GetColumnWidth(TableFrame& table, uint32_t column)
{
    // This also covers a frame without a table: its column count is 0, so each column is refused
    // before the table pointer is followed.
    if (column >= GetColumnCount(table))
        return 0;
    return LogicalUnitToUnit(table.table()->GetColumnWidth(column));
}

double CoreTextScrollView::GetCellWidth(TableCellFrame& cell)
{
    return cell.cell ? LogicalUnitToUnit(cell.cell->CalculateWidth()) : 0;
}

double CoreTextScrollView::GetRowHeight(TableRowFrame& row)
{
    return TextUnitsToPixels(row.rect.height);
}

// The limit is the printable width of the page on which the table starts, or 0 when no frame or
// page is found.
double CoreTextScrollView::maximumWidthForTableFrame()
{
    TableFrame* frame = tableOverlayFrame();
    if (!frame || !m_documentInfo || !frame->startPosition())
        return 0;
    CoreTextPageInfo* page
        = m_documentInfo->pageContainingDocumentPosition(frame->startPosition()->GetGlyphOffset(), false);
    return page ? LogicalUnitToUnit(page->printableWidth()) : 0;
}

void CoreTextScrollView::performSelectorOnTableWithUndo(bool (TableFrame::*command)())
{
    TableFrame* frame = tableOverlayFrame();
    if (!frame || readOnly)
        return;
    // The command may cause a relayout, so the frame is held through the call;
    // updateTableOverlayPosition looks the new one up afterwards.
    Ref<TableFrame> held(*frame);
    // The overlay's counters are taps on it, not on the pages: each change
    // is a step of its own.
    SetUndoBoundary();
    (held.get()->*command)();
    SetUndoBoundary();
    invalidateAllPages();
    relayoutVisiblePages();
    updateTableOverlayPosition();
}

void CoreTextScrollView::columnAddedFromtableSelectorOverlayView()
{
    performSelectorOnTableWithUndo(&TableFrame::NewColumnBasedOnTableProperties);
}

// Runs the same steps as performSelectorOnTableWithUndo around its own call, so a change to the
// order there belongs in both.
void CoreTextScrollView::rowAddedFromtableSelectorOverlayView()
{
    TableFrame* frame = tableOverlayFrame();
    if (!frame || readOnly)
        return;
    Ref<TableFrame> held(*frame);
    SetUndoBoundary();
    held->makeRowBasedOnTableProperties();
    SetUndoBoundary();
    invalidateAllPages();
    relayoutVisiblePages();
    updateTableOverlayPosition();
}

void CoreTextScrollView::lastColumnDeletedFromtableSelectorOverlayView()
{
    performSelectorOnTableWithUndo(&TableFrame::DeleteColumnBasedOnTableProperties);
}

void CoreTextScrollView::lastRowDeletedFromtableSelectorOverlayView()
{
    performSelectorOnTableWithUndo(&TableFrame::DeleteRowBasedOnTableProperties);
}

void CoreTextScrollView::setHeight(double height, uint32_t row)
{
    TableFrame* frame = tableOverlayFrame();
    if (!frame || readOnly || row >= frame->rows().size() || !std::isfinite(height) || height <= 0)
        return;
    TableRowFrame& rf = *frame->rows()[row];
    // Frame and row each take the height, the frame in text units and the row in logical units,
    // both converted from the same pixels. This comes before the pages are invalidated, after
    // which rf may be gone.
    rf.setHeightUsingAtLeastHeight(PixelsToTextUnits(height));
    if (rf.row)
        rf.row->SetHeight(UnitToLogicalUnit(height), true);
    invalidateAllPages();
    relayoutVisiblePages();
    updateTableOverlayPosition();
}

// The table is changed only after the checks have passed, so a refusal leaves it untouched. An
// inner column trades width with its right neighbour, while the last one may change the width of
// the whole table. The result tells whether the width was applied.
bool CoreTextScrollView::setWidth(double width, uint32_t column)
{
    TableFrame* frame = tableOverlayFrame();
    Table1* table = frame ? frame->table() : nullptr;
    if (!table || readOnly || !m_documentInfo)
        return false;
    const uint32_t count = table->GetColumnCount();
    if (column >= count)
        return false;
    // Widths are kept in twips: the floor is checked on what will be kept.
    auto kept = [](double inches) { return std::isfinite(inches) ? std::round(inches * 1440) / 1440 : inches; };
    // A request for 1.2346 inches is 1777.8 twips, so it is kept as 1778 / 1440, about 1.2347.
    double a = kept(UnitToLogicalUnit(width));
    // NaN fails every comparison: refused with the rest.
    if (!(a > kMinimumColumnWidth))
        return false;
    const double current = table->GetColumnWidth(column);
    double next = 0;
    double preferred = 0;
    const bool last = column + 1 == count;
    if (!last) {
        // What the column gains its neighbour loses, so their sum stays the same: with widths 2
        // and 3, setting the first to 2.5 leaves 3 + (2 - 2.5) = 2.5.
        next = kept(table->GetColumnWidth(column + 1) + (current - a));
        if (!(next > kMinimumColumnWidth))
            return false;
    } else {
        if (!table->AllCellsFixedWidth())
            return false;
        double before = 0;
        for (uint32_t c = 0; c < column; ++c)
            before += table->GetColumnWidth(c);
        double textColumn = 0;
        if (frame->startPosition())
            if (CoreTextPageInfo* page
                = m_documentInfo->pageContainingDocumentPosition(frame->startPosition()->GetGlyphOffset(), true))
                if (ColumnInfo* info = page->columnInfoFromDocumentOffset(
                        static_cast<uint32_t>(frame->startPosition()->GetGlyphOffset()), true))
                    textColumn = info->rect.width / 72;
        // The last column may grow up to the larger of the table's maximum and the text column.
        // With 4 inches before it, a maximum of 6 and a text column of 468 / 72 = 6.5, a request
        // for 3 would reach 7 and is cut to 2.5.
        preferred = static_cast<float>(std::max(table->GetMaxWidth(), textColumn));
        if (before + a > preferred) {
            // Clamped to the preferred width just set, which is never less
            // than the table's maximum.
            a = kept(preferred - before);
            // The clamp may leave nothing: the floor holds after it too.
            if (!(a > kMinimumColumnWidth) || a == current)
                return false;
        }
    }
    // Accepted: only now do percentage widths become absolute.
    const double tableWidth = frame->rect.width / 72;
    // A share of 0.25 in a table 6 inches wide is fixed at 1.5. The table's width comes from the
    // frame as laid out, so it is read before the pages are invalidated.
    for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
        TableRow1* row = table->GetRow(r);
        for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
            TableCell1* cell = row->GetCellAt(c);
            if (cell && cell->GetWidthSpecified() && cell->GetWidthIsPercentage())
                cell->SetAbsoluteWidth(cell->GetWidthPercentage() * tableWidth);
        }
    }
    if (last) {
        DocumentTableProperties* properties = table->GetTableProperties();
        if (properties) {
            if (!properties->GetPreferredWidth())
                properties->SetPreferredWidth(DocumentPropWidth::Create());
            properties->GetPreferredWidth()->SetWidthInches(preferred);
        }
    } else {
        table->SetColumnWidth(column + 1, next);
    }
    table->SetColumnWidth(column, a);
    invalidateAllPages();
    relayoutVisiblePages();
    updateTableOverlayPosition();
    return true;
}

void CoreTextScrollView::tableSelectionOverlayViewShouldStartEditingAtPoint(GraphicsPoint point)
{
    if (!m_documentInfo)
        return;
    // The point counts from the overlay's corner and is moved into content coordinates: (12, 8) in
    // an overlay at (50, 100) becomes (62, 108).
    const GraphicsPoint content = { point.x + m_tableOverlayRect.x, point.y + m_tableOverlayRect.y };
    hideSelectionOverlayForTable(true);
    // From this point taps in the table reach its text: selectObjectAtDocumentPosition compares
    // against this member and does not select the same table again.
    m_tableBeingEdited = m_selectedTable;
    GraphicsPoint onPage;
    if (CoreTextPageInfo* page = pagePointOf(content, &onPage))
        setInsertionPointFromPoint(onPage, *page, true);
    selectionDidChange();
    startKeyboardTimer();
    redrawPages();
}

void CoreTextScrollView::tableSelectorTapped()
{
    TableFrame* frame = tableOverlayFrame();
    Table1* table = frame ? frame->table() : nullptr;
    if (!table || !m_documentInfo)
        return;
    selectGlyphs(table->GetGlyphOffset(), table->GetGlyphLength());
}

// ---- Spelling ----

bool CoreTextScrollView::SpellErrorTouchHandled(CoreTextPageInfo& page, bool hadSelection)
{
    if (!m_documentInfo)
        return false;
    DocumentRange* found = page.spellErrorFromDocumentPosition(m_documentInfo->insertionPoint());
    if (!found)
        return false;
    Ref<DocumentRange> error = found->Clone();
    bool handled = true;
    // A first tap marks the misspelling and offers guesses. A second tap on the same one, told by
    // its equal start, clears the mark, and without an earlier selection it then selects the word
    // and shows the edit menu.
    if (m_spellErrorSelectionRange && !m_spellErrorSelectionRange->IsEmpty()
        && m_spellErrorSelectionRange->GetStart()->Compare(*error->GetStart()) == 0) {
        SetSelectedSpellError(nullptr, &page);
        handled = false;
    }
    if (hadSelection)
        return false;
    if (handled) {
        SetSelectedSpellError(error.get(), &page);
        cursorController().SetVisible(false);
        HideEditMenu();
        showSpellCorrectionChoicesForErrorRange(*error);
        return true;
    }
    HideEditMenu();
    m_documentInfo->SetSelectionRange(*error);
    updateCursorPosition();
    showEditMenuForSelection();
    return false;
}

std::vector<std::u16string> CoreTextScrollView::guessesForErrorRange(const DocumentRange& range)
{
    if (!m_documentInfo)
        return {};
    Ref<String> text = m_documentInfo->textFromSelection(range);
    const std::u16string_view word = text->View();
    SpellChecker& checker = SpellChecker::ForLanguage(m_documentInfo->spellingLanguage);
    return checker.GuessesForWordRange(word, { 0, word.size() });
}

std::vector<UIMenuItem> CoreTextScrollView::spellMenuItemsForGuesses(const std::vector<std::u16string>& guesses)
{
    std::vector<UIMenuItem> items;
    if (guesses.empty()) {
        items.push_back(UIMenuItem::itemWithTitle(
            Bundle::LocalizedString(u"NO_REPLACEMENTS_FOUND", u"Quv_Localizable")->UTF8(), "noReplacementsFound"));
        return items;
    }
    for (size_t i = 0; i < guesses.size(); ++i) {
        // Items past the seventh have no action, so the menu never shows them.
        std::string action = i < kSpellActionCount ? "spellCorrectionChosen" + std::to_string(i) : std::string();
        // spellCorrectionChosen inserts the title as the replacement text, so it must be the bare
        // guess, with no number or quotes added.
        items.push_back(UIMenuItem::itemWithTitle(String::Create(guesses[i])->UTF8(), std::move(action)));
    }
    return items;
}

void CoreTextScrollView::showSpellCorrectionChoicesForErrorRange(const DocumentRange& range)
{
    UIMenuController::sharedMenuController().setMenuItems(spellMenuItemsForGuesses(guessesForErrorRange(range)));
    becomeFirstResponder();
    // The timer's reference keeps the view alive until it fires. showSpellMenuAtInsertionPoint
    // then tests again for a marked misspelling, since the mark can be cleared during the wait.
    Ref<CoreTextScrollView> self(*this);
    UIApplication::runLoop().ScheduleTimer(
        kSpellMenuSeconds, false, [self](Timer&) { self->showSpellMenuAtInsertionPoint(); });
}

void CoreTextScrollView::spellCorrectionChosenAt(size_t index)
{
    const std::vector<UIMenuItem>& items = UIMenuController::sharedMenuController().menuItems();
    // The item is passed as a copy, because the controller's list could be replaced while the
    // correction runs, and a reference into it would dangle.
    if (index < items.size() && index < kSpellActionCount)
        spellCorrectionChosen(UIMenuItem(items[index]));
}

void CoreTextScrollView::spellCorrectionChosen(const UIMenuItem& item)
{
    if (!m_documentInfo || !m_spellErrorSelectionRange || readOnly)
        return;
    // Cloned because SetSelectedSpellError(nullptr) below clears the member. The range is then
    // selected so that the inserted text takes the place of the misspelling, and the collapse
    // leaves a caret.
    Ref<DocumentRange> range = m_spellErrorSelectionRange->Clone();
    // A range the edits since have pushed past the text is dropped.
    if (range->GetEnd()->GetGlyphOffset() > static_cast<int64_t>(m_documentInfo->textLength())) {
        noReplacementsFound();
        return;
    }
    CoreTextPageInfo* page = m_documentInfo->pageContainingDocumentPosition(range->GetStart()->GetGlyphOffset(), true);
    SetSelectedSpellError(nullptr, page);
    m_documentInfo->SetSelectionRange(*range);
    insertTextAtCurrentInsertionPoint(ToUTF16(item.title));
    m_documentInfo->CollapseSelectionRange();
}

void CoreTextScrollView::noReplacementsFound()
{
    CoreTextPageInfo* page = m_spellErrorSelectionRange && m_documentInfo
        ? m_documentInfo->pageContainingDocumentPosition(m_spellErrorSelectionRange->GetStart()->GetGlyphOffset(), true)
        : nullptr;
    SetSelectedSpellError(nullptr, page);
}

void CoreTextScrollView::showSpellMenuAtInsertionPoint()
{
    if (m_spellErrorSelectionRange)
        showEditMenuForSelection();
}

// The view keeps its own copy of the range and hands the same one to the page. Without a page the
// page's mark stays as it was, so clearing needs the page that shows the misspelling.
void CoreTextScrollView::SetSelectedSpellError(DocumentRange* range, CoreTextPageInfo* page)
{
    m_spellErrorSelectionRange = range ? RefPtr<DocumentRange>(range->Clone()) : nullptr;
    if (page)
        page->setSelectedSpellError(m_spellErrorSelectionRange);
    redrawPages();
}

// Unlike showMenu, this leaves the controller's items as they are, so spelling guesses set
// beforehand stay in the menu.
void CoreTextScrollView::showEditMenuForSelection()
{
    if (readOnly || !m_documentInfo)
        return;
    UIMenuController& menu = UIMenuController::sharedMenuController();
    const GraphicsPoint at = pointFromDocumentPosition(*m_documentInfo->GetSelectionRange().GetStart());
    menu.setTargetRect({ at.x + pageViewsOffset(), at.y, 1, 1 }, this);
    menu.setMenuVisible(true, true);
}

// ---- Tracked changes ----

bool CoreTextScrollView::TrackChangeTouchHandled(CoreTextPageInfo& page, bool hadSelection)
{
    if (!m_documentInfo)
        return false;
    TrackChangeInfo* change = page.trackChangeFromDocumentPosition(m_documentInfo->insertionPoint());
    // A comment is treated like no change at all: the selected change is cleared and the tap is
    // not taken.
    if (!change || change->type == TrackChangeInfo::kComment) {
        SetSelectedTrackChange(nullptr, &page);
        return false;
    }
    bool handled = true;
    // A first tap selects the change, so the menu can offer to accept or reject it. A second tap
    // clears it, and without an earlier selection it then selects the change's text for the
    // ordinary menu.
    if (change == page.selectedTrackChange()) {
        SetSelectedTrackChange(nullptr, &page);
        handled = false;
    }
    if (hadSelection)
        return false;
    if (handled) {
        SetSelectedTrackChange(change, &page);
        cursorController().SetVisible(false);
        HideEditMenu();
        showEditMenuForSelection();
        cursorController().SetVisible(false);
        return true;
    }
    HideEditMenu();
    if (ReviewObjectBase* review = change->reviewObject())
        selectGlyphs(review->GetGlyphOffset(), review->GetGlyphLength());
    showEditMenuForSelection();
    return false;
}

// An object counts as present when its content is the document's own. Anything but a
// TrackChangeObject, or a document without content, also counts as gone, so accepting and
// rejecting then do nothing.
bool CoreTextScrollView::TrackChangeIsGone(const TrackChangeInfo& change)
{
    auto* object = dynamic_cast<TrackChangeObject*>(change.reviewObject());
    if (!object)
        return true;
    DocumentContent* content = nullptr;
    if (Document1* document = dynamic_cast<Document1*>(object->GetDocument()))
        content = document->GetDocumentContent();
    for (const RefPtr<ParagraphObject>& each : object->GetParagraphObjects())
        if (each && content && each->GetDocumentContent() == content)
            return false;
    return true;
}

void CoreTextScrollView::ShowTrackChangeReviewPane()
{
    RefPtr<TrackChangeInfo> change = m_selectedTrackChange;
    if (!change || !m_showCommentsPanel || TrackChangeIsGone(*change))
        return;
    HideEditMenu();
    // The change is sought by identity in three page slots. When none of their pages holds it no
    // pane opens, though the edit menu has been hidden by then.
    for (size_t slot = 0; slot < 3; ++slot) {
        CoreTextPageView* view = pageViewAt(slot);
        CoreTextPageInfo* page = view ? view->pageInfo() : nullptr;
        if (!page)
            continue;
        for (const Ref<TrackChangeInfo>& each : page->trackChanges())
            if (each.get() == change.get()) {
                view->ShowTrackChangeReviewPane(*change);
                return;
            }
    }
}

void CoreTextScrollView::SetSelectedTrackChange(TrackChangeInfo* change, CoreTextPageInfo* page)
{
    if (page)
        page->setSelectedTrackChange(change);
    m_selectedTrackChange = change;
    redrawPages();
}

void CoreTextScrollView::acceptSelectedChange()
{
    if (!m_selectedTrackChange || readOnly || TrackChangeIsGone(*m_selectedTrackChange))
        return;
    // The undo step is closed and the delegate told before the text changes; the closing call then
    // clears the selection and lays out the pages. rejectSelectedChange keeps the same order.
    SetUndoBoundary();
    if (m_viewDelegate)
        m_viewDelegate->trackChangeWillBeAcceptedOrRejected();
    m_selectedTrackChange->accept();
    trackChangeWasAcceptedOrRejected();
}

void CoreTextScrollView::rejectSelectedChange()
{
    if (!m_selectedTrackChange || readOnly || TrackChangeIsGone(*m_selectedTrackChange))
        return;
    SetUndoBoundary();
    if (m_viewDelegate)
        m_viewDelegate->trackChangeWillBeAcceptedOrRejected();
    m_selectedTrackChange->reject();
    trackChangeWasAcceptedOrRejected();
}

void CoreTextScrollView::trackChangeWillBeAcceptedOrRejected()
{
    SetUndoBoundary();
    if (m_viewDelegate)
        m_viewDelegate->trackChangeWillBeAcceptedOrRejected();
}

void CoreTextScrollView::trackChangeWasAcceptedOrRejected()
{
    if (!m_documentInfo)
        return;
    DocumentInfo& info = *m_documentInfo;
    if (m_selectedTrackChange) {
        ReviewObjectBase* review = m_selectedTrackChange->reviewObject();
        // The offset is read before SetSelectedTrackChange lets go of the change, as that may be
        // the last reference to it.
        const int64_t start = review ? review->GetGlyphOffset() : info.insertionPoint().GetGlyphOffset();
        CoreTextPageInfo* page = info.pageContainingDocumentPosition(start, true);
        SetSelectedTrackChange(nullptr, page);
        Ref<DocumentPosition> at = info.insertionPoint().Clone();
        // Accepting or rejecting can shorten the text, so the old offset may lie past its end:
        // with 50 glyphs left, 60 becomes 49, and with none it becomes 0.
        at->MoveTo(static_cast<uint32_t>(std::clamp<int64_t>(start, 0, info.textLength() ? info.textLength() - 1 : 0)));
        info.setInsertionPoint(*at);
    }
    invalidateAllPages();
    relayoutVisiblePages();
    if (m_viewDelegate)
        m_viewDelegate->trackChangeWasAcceptedOrRejected();
    setCursorPosition(info.GetSelectionRange(), true, false);
}

} // namespace kelmo
