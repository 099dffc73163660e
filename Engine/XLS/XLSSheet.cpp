/*
 * Reads and changes the window flags of a sheet and strips groups of records from its record list.
 * The displayed and selected states have no fields of their own here: they live in the sheet's
 * Window2 record, which GetWindow2 looks up on each call. Display and Select also walk the
 * document's other sheets to clear their state. The lookup and RemoveAdditionalWindows count BOF
 * and EOF nesting, so that records of embedded substreams are not taken for the sheet's own.
 */
#include "Engine/XLS/XLSSheet.h"

#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSSheetViewRecords.h"

namespace kelmo {

namespace {

// The records of a Window2 group: Window2, PLV, Scl, Pane, Selection.
bool IsWindowGroupRecord(uint16_t number)
{
    return number == XLSSheet::kWindow2 || number == 0x088B || number == 0x00A0 || number == 0x0041 || number == 0x001D;
}

} // namespace

XLSSheet::XLSSheet(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper, uint16_t sheetType)
    : XLSSubstream(document, std::move(helper)),
      m_usSheetType(sheetType)
{
}

// A sheet without a document has index -1.
int32_t XLSSheet::GetSheetIndex() const
{
    return GetDocument() ? GetDocument()->GetSheetIndex(this) : -1;
}

// Depth is 1 between the sheet's own BOF and EOF, so a Window2 inside a nested substream, at depth
// 2 or more, is passed over. The first match wins, and the result is null when there is none.
Window2* XLSSheet::GetWindow2() const
{
    uint32_t depth = 0;
    for (auto& record : m_pRecords) {
        uint16_t number = record->GetRecordNumber();
        if (number == kBOF || number == kBOF4)
            ++depth;
        else if (number == kEOF && depth > 0)
            --depth;
        else if (number == kWindow2 && depth == 1)
            if (auto* window = DynamicCast<Window2>(record->GetXLSRecord()))
                return window;
    }
    return nullptr;
}

bool XLSSheet::IsDisplayed() const
{
    Window2* window = GetWindow2();
    return window && window->HasFlag(kfPaged);
}

bool XLSSheet::IsSelected() const
{
    Window2* window = GetWindow2();
    return window && window->HasFlag(kfSelected);
}

// Does nothing on a sheet without a Window2, as there is nowhere to keep the flag.
void XLSSheet::SetWindowFlag(uint16_t mask, bool on)
{
    if (Window2* window = GetWindow2())
        window->SetFlag(mask, on);
}

// The other sheets are undisplayed in either case; exclusive decides only whether they lose their
// selection as well. Without a document only this sheet's flags change.
void XLSSheet::Display(bool exclusive)
{
    if (XLSDocument* document = GetDocument())
        for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
            XLSSheet* other = document->GetSheet(i);
            if (other == this)
                continue;
            other->Undisplay();
            if (exclusive)
                other->Unselect();
        }
    SetWindowFlag(kfPaged, true);
    SetWindowFlag(kfSelected, true);
}

void XLSSheet::Select(bool exclusive)
{
    if (XLSDocument* document = GetDocument(); document && exclusive)
        for (uint32_t i = 0; i < document->GetNumSheets(); ++i)
            if (document->GetSheet(i) != this)
                document->GetSheet(i)->Unselect();
    SetWindowFlag(kfSelected, true);
}

// The inherited pass runs over the records first; sort and filter records are then removed if the
// move is marked as concerning this sheet.
void XLSSheet::MoveReferences_(XLSMoveCellReferences& move, int32_t sheetIndex)
{
    XLSSubstream::MoveReferences_(move, sheetIndex);
    if (move.GetbThisSheet())
        RemoveSortingAndFiltering();
}

void XLSSheet::RemoveSortingAndFiltering()
{
    constexpr uint16_t kSort = 0x0090;
    constexpr uint16_t kSortData = 0x0895;
    constexpr uint16_t kContinueFrt12 = 0x087F;
    constexpr uint16_t kFilterMode = 0x009B;
    constexpr uint16_t kDropDownObjIds = 0x0874;
    constexpr uint16_t kAutoFilterInfo = 0x009D;
    constexpr uint16_t kAutoFilter = 0x009E;
    constexpr uint16_t kAutoFilter12 = 0x087E;
    // Sort is looked for first and SortData only in its absence. The index found is kept in at and
    // handed to each later removal.
    int32_t found = GetRecordIndex(kSort);
    uint32_t at = 0;
    if (found >= 0) {
        at = static_cast<uint32_t>(found);
        RemoveRecordAt(at);
    } else {
        found = GetRecordIndex(kSortData);
        if (found < 0)
            return;
        at = static_cast<uint32_t>(found);
        RemoveRecordAt(at);
        RemoveRecordsWithNumber(kContinueFrt12, at);
    }
    RemoveRecordsWithNumber(kFilterMode, at);
    RemoveRecordsWithNumber(kDropDownObjIds, at);
    if (RemoveRecordsWithNumber(kAutoFilterInfo, at) == 0)
        return;
    // Each pass removes records, so the loop ends with the list.
    bool twelve = false;
    // Another pass follows only when this one removed an AutoFilter12, whose ContinueFrt12 records
    // go with it.
    while (true) {
        RemoveRecordsWithNumber(kAutoFilter, at);
        if (RemoveRecordsWithNumber(kAutoFilter12, at) == 0)
            break;
        twelve = true;
        RemoveRecordsWithNumber(kContinueFrt12, at);
    }
    if (!twelve && RemoveRecordsWithNumber(kSortData, at) > 0)
        RemoveRecordsWithNumber(kContinueFrt12, at);
}

void XLSSheet::RemoveAdditionalWindows()
{
    uint32_t depth = 0;
    bool seen = false;
    bool dropping = false;
    for (uint32_t i = 0; i < m_pRecords.size();) {
        uint16_t number = m_pRecords[i]->GetRecordNumber();
        if (number == kBOF || number == kBOF4)
            ++depth;
        else if (number == kEOF && depth > 0)
            --depth;
        if (depth == 1 && number == kWindow2) {
            // The first Window2 sets seen and stays; each later one starts a drop that lasts while
            // window group records follow. In Window2, Pane, Window2, Selection, EOF, the second
            // Window2 and the Selection go, and the EOF ends the drop.
            dropping = seen;
            seen = true;
        } else if (depth != 1 || !IsWindowGroupRecord(number)) {
            dropping = false;
        }
        if (dropping)
            m_pRecords.erase(m_pRecords.begin() + i);
        else
            ++i;
    }
}

Ref<XLSChartSheet> XLSChartSheet::Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper)
{
    return adoptRef(new XLSChartSheet(document, std::move(helper), 2));
}

Ref<XLSOpaqueSheet> XLSOpaqueSheet::Create(
    XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper, uint16_t sheetType)
{
    return adoptRef(new XLSOpaqueSheet(document, std::move(helper), sheetType));
}

} // namespace kelmo
