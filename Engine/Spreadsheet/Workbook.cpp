/*
 * Keeps the workbook's model of sheets, cell formats, names and undo history, and passes
 * structural changes on to a back-end when a SpreadsheetModifier is attached. Deleting or moving a
 * sheet changes the model first and restores it if the back-end refuses. Formats made while
 * editing wait in a list of their own until LowLevelAddUsedNewCellFormats moves the used ones into
 * the file's list and renumbers the cells. Cached cell values go stale when a shared generation
 * number rises. Undo and redo pass actions between two stacks and follow the tether flags, so a
 * chain runs as one step.
 */
#include "Engine/Spreadsheet/Workbook.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>

namespace kelmo {

Workbook::Workbook()
    : m_uiUndoActionLimit(SpreadsheetLimits::kUndoActionLimit),
      m_usCountry(WorkbookHelper::get_usDefaultCountryCode())
{
}

Workbook::~Workbook()
{
    // A sheet can outlive the workbook through other references, so its back pointer is cut here
    // before it can dangle.
    for (RefPtr<Worksheet>& sheet : m_pWorksheets)
        sheet->SetWorkbook_(nullptr);
}

// Null when there is no modifier or it is of another kind; callers take that to mean the workbook
// lives in the model alone.
SpreadsheetModifier* Workbook::GetSpreadsheetModifier() const
{
    return DynamicCast<SpreadsheetModifier>(m_pOfficeDocumentModifier.get());
}

void Workbook::DetachLowLevelWorkbook()
{
    if (!m_pOfficeDocumentModifier)
        return;
    // The sheets let go of their back-ends while the modifier that serves them still exists.
    for (RefPtr<Worksheet>& sheet : m_pWorksheets)
        sheet->DetachLowLevelWorksheet();
    m_pOfficeDocumentModifier = nullptr;
}

// ---- Worksheets

Worksheet* Workbook::FindWorksheetByIndex(uint32_t index) const
{
    return index < m_pWorksheets.size() ? m_pWorksheets[index].get() : nullptr;
}

int32_t Workbook::FindWorksheetIndex(const Worksheet* worksheet) const
{
    for (size_t i = 0; i < m_pWorksheets.size(); ++i) {
        if (m_pWorksheets[i].get() == worksheet)
            return int32_t(i);
    }
    return -1;
}

// Case is ignored, and the first match in tab order wins.
Worksheet* Workbook::FindWorksheetByName(const String* name) const
{
    for (const RefPtr<Worksheet>& sheet : m_pWorksheets) {
        if (MobileHelper::MatchStringNoCase(sheet->GetName_(), name))
            return sheet.get();
    }
    return nullptr;
}

bool Workbook::IsValidSheetName(const String* name)
{
    if (!name)
        return false;
    const std::u16string_view text = name->View();
    // The length counts UTF-16 units, so a character outside the basic plane uses two of the 31.
    // An apostrophe is refused only at either end: "It's" passes and "'Q1" fails.
    if (text.empty() || text.size() > 31 || text.front() == u'\'' || text.back() == u'\'')
        return false;
    return text.find_first_of(u"[]:*?/\\") == std::u16string_view::npos;
}

RefPtr<String> Workbook::GetSheetName(uint32_t index) const
{
    Worksheet* sheet = FindWorksheetByIndex(index);
    return sheet ? RefPtr<String>(sheet->GetName()) : nullptr;
}

void Workbook::GetSheetNames(MutableArray& names) const
{
    for (const RefPtr<Worksheet>& sheet : m_pWorksheets)
        names.Add(sheet->GetName().get());
}

int32_t Workbook::GetFirstVisibleTabIndex() const
{
    for (size_t i = 0; i < m_pWorksheets.size(); ++i) {
        // State 0 is the visible one; -1 is returned when every sheet is hidden or there are none.
        if (m_pWorksheets[i]->GetVisibleState() == 0)
            return int32_t(i);
    }
    return -1;
}

// Adds a sheet and initializes its back-end, a step DoCreateWorksheet leaves to its caller. An
// empty name gives null and adds nothing.
Worksheet* Workbook::CreateEmptyWorksheet(const String* name)
{
    InternalCallsScope<Workbook> scope(*this);
    if (MobileHelper::IsEmptySafe(name))
        return nullptr;
    Worksheet* sheet = DoCreateWorksheet(name, false);
    if (LowLevelWorksheet* lowLevel = sheet->GetLowLevelWorksheet())
        lowLevel->Initialize();
    return sheet;
}

// With skipBackEnd the sheet exists in the model only. The same happens when no modifier is
// attached or it returns no sheet, so callers must expect GetLowLevelWorksheet to be null.
Worksheet* Workbook::DoCreateWorksheet(const String* name, bool skipBackEnd)
{
    Worksheet* sheet = HighLevelCreateWorksheet(name);
    if (!skipBackEnd) {
        if (RefPtr<LowLevelWorksheet> lowLevel = LowLevelCreateWorksheet(sheet))
            sheet->SetLowLevelWorksheet(lowLevel.get());
    }
    MarkDirty_();
    return sheet;
}

Worksheet* Workbook::HighLevelCreateWorksheet(const String* name)
{
    Ref<Worksheet> sheet = Worksheet::worksheetWithName(this, name, 0, 0);
    // The list's reference keeps the sheet alive after the local one goes, which is why a borrowed
    // pointer can be returned.
    m_pWorksheets.push_back(sheet.get());
    return sheet.get();
}

RefPtr<LowLevelWorksheet> Workbook::LowLevelCreateWorksheet(Worksheet* worksheet)
{
    SpreadsheetModifier* modifier = GetSpreadsheetModifier();
    return modifier ? modifier->CreateEmptyWorksheet(worksheet) : nullptr;
}

// Takes in a finished sheet at the end of the list without telling the back-end. The dependency
// graph is marked stale because formulas now have one more sheet to take into account.
void Workbook::AddWorksheet_(Ref<Worksheet>&& worksheet)
{
    worksheet->SetWorkbook_(this);
    m_pWorksheets.push_back(std::move(worksheet));
    MarkDependencyGraphStale_();
    MarkDirty_();
}

bool Workbook::DeleteWorksheet(uint32_t index)
{
    InternalCallsScope<Workbook> scope(*this);
    // A workbook keeps at least one sheet, so the last one cannot be deleted.
    if (index >= m_pWorksheets.size() || m_pWorksheets.size() < 2)
        return false;
    // The sheet leaves the list first and the back-end is asked; a refusal
    // puts it back, so model and file never part ways. References into it
    // are invalidated only once the deletion stands.
    Ref<Worksheet> sheet = *m_pWorksheets[index];
    // Names are texts: they are read while the sheet can still be found.
    std::vector<std::pair<RefPtr<DefinedName>, RefPtr<String>>> names = NamesWithoutWorksheet(sheet.get());
    m_pWorksheets.erase(m_pWorksheets.begin() + index);
    if (SpreadsheetModifier* modifier = GetSpreadsheetModifier()) {
        // The index is the one the sheet had before it left the list, which is the position the
        // back-end still has it at.
        if (!modifier->DeleteWorksheet(index)) {
            m_pWorksheets.insert(m_pWorksheets.begin() + index, sheet.get());
            return false;
        }
    }
    for (RefPtr<Worksheet>& other : m_pWorksheets)
        other->InvalidateReferenceToWorksheet(sheet.get());
    // The texts worked out before the deletion are applied only now, so a refusal leaves the names
    // untouched.
    for (auto& [name, text] : names)
        name->SetFormula(text.get());
    DeleteLocalDefinedNames(index);
    sheet->SetWorkbook_(nullptr);
    ClearCache();
    // The active index keeps naming the same sheet, or the one that took the
    // deleted sheet's place, and never points past the end.
    if (m_uiActiveWorksheet > index)
        --m_uiActiveWorksheet;
    // With three sheets and the last active at 2, deleting sheet 0 gives 1 by the decrement;
    // deleting sheet 2 itself skips the decrement and is capped here to 1.
    m_uiActiveWorksheet = std::min<uint32_t>(m_uiActiveWorksheet, uint32_t(m_pWorksheets.size()) - 1);
    MarkDirty_();
    return true;
}

// The target counts positions after the sheet has been lifted out. In A B C D, moving 0 to 2 gives
// B C A D; moving 0 to 4 is capped at 3 and gives B C D A.
bool Workbook::MoveWorksheet(uint32_t from, uint32_t to)
{
    InternalCallsScope<Workbook> scope(*this);
    uint32_t count = uint32_t(m_pWorksheets.size());
    if (from >= count || to > count || from == to)
        return false;
    // Moves one sheet within the list and returns where it landed, which can be lower than the
    // target asked for. The local reference keeps the sheet alive while it is in neither place.
    auto place = [&](uint32_t source, uint32_t target) {
        Ref<Worksheet> sheet = *m_pWorksheets[source];
        m_pWorksheets.erase(m_pWorksheets.begin() + source);
        uint32_t at = std::min<uint32_t>(target, uint32_t(m_pWorksheets.size()));
        m_pWorksheets.insert(m_pWorksheets.begin() + at, sheet.get());
        return at;
    };
    uint32_t landed = place(from, to);
    if (SpreadsheetModifier* modifier = GetSpreadsheetModifier()) {
        if (!modifier->MoveWorksheet(from, to)) {
            // Taking the sheet out at its landing place and putting it back at from restores the
            // old order exactly.
            place(landed, from);
            return false;
        }
    }
    MoveLocalDefinedNames(from, landed);
    // The active index moves with its sheet.
    uint32_t active = m_uiActiveWorksheet;
    // The other indexes close the gap at from, then make room at landed. Moving 0 to 2 among four
    // sheets, an active 1 becomes 0, while an active 3 drops to 2 and returns to 3.
    if (active == from) {
        active = landed;
    } else {
        if (active > from)
            --active;
        if (active >= landed)
            ++active;
    }
    m_uiActiveWorksheet = std::min(active, count - 1);
    MarkDirty_();
    return true;
}

void Workbook::SetActiveWorksheetIndex(uint32_t index)
{
    InternalCallsScope<Workbook> scope(*this);
    if (index >= m_pWorksheets.size())
        return;
    HighLevelSetActiveWorksheetIndex(index);
    // The active sheet is view state: a back-end that keeps no such state
    // (or refuses it) leaves the model's choice standing.
    if (SpreadsheetModifier* modifier = GetSpreadsheetModifier())
        modifier->SetActiveWorksheetIndex(index);
}

// The model's half of the change: it selects the sheet but deselects no other. The index is stored
// as given, so the range check belongs to the caller.
void Workbook::HighLevelSetActiveWorksheetIndex(uint32_t index)
{
    m_uiActiveWorksheet = index;
    if (Worksheet* sheet = FindWorksheetByIndex(index))
        sheet->HighLevelSetSelected(true);
}

void Workbook::ClearSelectedWorksheets()
{
    for (RefPtr<Worksheet>& sheet : m_pWorksheets)
        sheet->SetSelected(false);
}

void Workbook::AddToSelectedWorksheets(uint32_t index)
{
    if (Worksheet* sheet = FindWorksheetByIndex(index))
        sheet->SetSelected(true);
}

void Workbook::RemoveFromSelectedWorksheets(uint32_t index)
{
    if (Worksheet* sheet = FindWorksheetByIndex(index))
        sheet->SetSelected(false);
}

// Breaks the references to a sheet that stays in the list, in the other sheets' cells and in the
// defined names.
void Workbook::InvalidateReferenceToWorksheet(uint32_t index)
{
    Worksheet* gone = FindWorksheetByIndex(index);
    if (!gone)
        return;
    for (RefPtr<Worksheet>& sheet : m_pWorksheets) {
        if (sheet.get() != gone)
            sheet->InvalidateReferenceToWorksheet(gone);
    }
    for (auto& [name, text] : NamesWithoutWorksheet(gone))
        name->SetFormula(text.get());
}

// Works out the new text of each defined name that the loss of the sheet would change, and leaves
// it to the caller to apply them. DeleteWorksheet relies on this to gather the texts early and
// still be able to back out. The result is empty when there is no other sheet to parse the names
// for.
std::vector<std::pair<RefPtr<DefinedName>, RefPtr<String>>> Workbook::NamesWithoutWorksheet(Worksheet* gone)
{
    std::vector<std::pair<RefPtr<DefinedName>, RefPtr<String>>> out;
    // Parsed for another sheet: a reference that names no sheet is on the
    // using one and stays.
    Worksheet* user = nullptr;
    for (RefPtr<Worksheet>& sheet : m_pWorksheets) {
        if (sheet.get() != gone) {
            user = sheet.get();
            break;
        }
    }
    if (!gone || !user)
        return out;
    for (RefPtr<DefinedName>& name : m_pDefinedNames) {
        // The callback breaks the references in the parsed content and reports a change only if
        // its edit text differs, so names that do not mention the sheet are left out.
        RefPtr<String> text = name->RewrittenFormula(user, [gone](CellContentBase* content) {
            RefPtr<String> before = content->GetEditString(false);
            content->InvalidateReferenceToWorksheet(gone);
            RefPtr<String> after = content->GetEditString(false);
            return !MobileHelper::MatchString(before.get(), after.get());
        });
        if (text)
            out.emplace_back(name, std::move(text));
    }
    return out;
}

// ---- Cell formats

void Workbook::PutAt(std::vector<RefPtr<CellFormat>>& list, uint32_t index, CellFormat* format)
{
    // The limit also bounds the resize below, so a huge index cannot make the list grow without
    // end.
    if (index >= SpreadsheetLimits::kMaxCellFormats)
        return;
    // Slots skipped on the way stay null: putting index 7 into a list of three grows it to eight
    // and leaves 3 to 6 empty. Code that walks these lists must allow for that.
    if (index >= list.size())
        list.resize(size_t(index) + 1);
    // The format carries its own position, which IndexesForFormat later reads back instead of
    // searching for it.
    if (format)
        format->SetListIndex_(index);
    list[index] = format;
}

void Workbook::SetCellFormat(uint32_t index, CellFormat* format)
{
    PutCellFormatAt(index, format);
}

void Workbook::PutCellFormatAt(uint32_t index, CellFormat* format)
{
    // Replacing an entry the index already holds rebuilds it; appending
    // past the end is picked up by the next look-up.
    if (index < m_pCellFormats.size())
        m_cellFormatIndex.Invalidate();
    PutAt(m_pCellFormats, index, format);
}

void Workbook::SetCellStyleFormat(uint32_t index, CellFormat* format)
{
    PutAt(m_pCellStyleFormats, index, format);
}

// The index returned counts within the list of new formats and is not a file index;
// LowLevelAddUsedNewCellFormats translates it later. A null format also takes a slot, so the
// numbering stays dense.
uint32_t Workbook::AddNewCellFormat(CellFormat* format)
{
    uint32_t index = uint32_t(m_pNewCellFormats.size());
    if (format)
        format->SetListIndex_(index);
    m_pNewCellFormats.push_back(format);
    return index;
}

namespace {

// The first format of the list the given one matches (a mutable or a fixed
// format: both answer Match against a list entry).
template <typename Format>
CellFormat* FindMatchingFormat(const std::vector<RefPtr<CellFormat>>& list, const Format& format)
{
    for (const RefPtr<CellFormat>& entry : list) {
        // Entries can be null where PutAt left gaps.
        if (entry && format.Match(entry.get()))
            return entry.get();
    }
    return nullptr;
}

} // namespace

// Searches the file's formats, through the look-up index when it is enabled and otherwise by a
// linear scan; both look for the first match.
CellFormat* Workbook::FindMatchingCellFormat(const MutableCellFormat& format) const
{
    if (m_bFormatIndexEnabled)
        return m_cellFormatIndex.FindFirstMatch(m_pCellFormats, format);
    return FindMatchingFormat(m_pCellFormats, format);
}

CellFormat* Workbook::FindMatchingCellFormat(const CellFormat& format) const
{
    if (m_bFormatIndexEnabled)
        return m_cellFormatIndex.FindFirstMatch(m_pCellFormats, format);
    return FindMatchingFormat(m_pCellFormats, format);
}

// The same search over the formats not yet moved to the file's list, which have a look-up index of
// their own.
CellFormat* Workbook::FindMatchingNewCellFormat(const MutableCellFormat& format) const
{
    if (m_bFormatIndexEnabled)
        return m_newCellFormatIndex.FindFirstMatch(m_pNewCellFormats, format);
    return FindMatchingFormat(m_pNewCellFormats, format);
}

CellFormat* Workbook::FindMatchingNewCellFormat(const CellFormat& format) const
{
    if (m_bFormatIndexEnabled)
        return m_newCellFormatIndex.FindFirstMatch(m_pNewCellFormats, format);
    return FindMatchingFormat(m_pNewCellFormats, format);
}

// Sets exactly one of the two indexes and leaves the other at 0xFFFFFFFF; true means the file's
// list already has the format. That list is tried first so that a known format is not added again,
// and only a format found in neither list is appended to the new ones.
bool Workbook::IndexesForFormat(MutableCellFormat& format, uint32_t& fileIndex, uint32_t& newIndex)
{
    if (CellFormat* match = FindMatchingCellFormat(format)) {
        fileIndex = match->GetListIndex_();
        newIndex = 0xFFFFFFFF;
        return true;
    }
    CellFormat* found = FindMatchingNewCellFormat(format);
    newIndex = found ? found->GetListIndex_() : AddNewCellFormat(format.GetCellFormat());
    fileIndex = 0xFFFFFFFF;
    return false;
}

// The choice is made once and kept. It falls back to a built-in format when no default index is
// set or when the slot it names is empty.
CellFormat* Workbook::GetDefaultFormat()
{
    if (m_pDefaultFormat)
        return m_pDefaultFormat.get();
    if (m_defaultFormatIndex != 0xFFFFFFFF)
        m_pDefaultFormat = GetCellFormat(m_defaultFormatIndex);
    if (!m_pDefaultFormat)
        m_pDefaultFormat = CellFormat::CreateDefaultFormat();
    return m_pDefaultFormat.get();
}

// Moves the new formats that cells really use into the file's list, points the cells at their new
// places, then empties the list of new formats. Unused ones are dropped.
void Workbook::LowLevelAddUsedNewCellFormats()
{
    if (m_pNewCellFormats.empty())
        return;
    std::vector<uint32_t> used;
    for (RefPtr<Worksheet>& sheet : m_pWorksheets)
        sheet->GetUsedNewCellFormatIndices(used);
    if (!used.empty()) {
        SpreadsheetModifier* modifier = GetSpreadsheetModifier();
        // Maps each new index to its file index, with 0xFFFFFFFF for those not moved. With ten
        // file formats, no modifier and new formats 0 and 2 in use, it ends as 10, 0xFFFFFFFF, 11.
        std::vector<uint32_t> fileIndexOfNew(m_pNewCellFormats.size(), 0xFFFFFFFF);
        for (uint32_t newIndex : used) {
            CellFormat* format = GetNewCellFormat(newIndex);
            if (!format)
                continue;
            uint32_t fileIndex;
            // Without a back-end the format simply goes to the end of the list.
            if (!modifier) {
                fileIndex = uint32_t(m_pCellFormats.size());
                m_pCellFormats.push_back(format);
            } else {
                fileIndex = modifier->AddStyle(format);
                // The back-end picks the index, which need not be the end of the list, so the
                // format is put there by index; that also refreshes the look-up index if the slot
                // existed.
                PutCellFormatAt(fileIndex, format);
            }
            format->SetListIndex_(fileIndex);
            fileIndexOfNew[newIndex] = fileIndex;
        }
        // Cells must be renumbered before the list is cleared, because their old indexes refer to
        // it and its numbering starts again at 0.
        for (RefPtr<Worksheet>& sheet : m_pWorksheets)
            sheet->UpdateNewCellFormatIndices(fileIndexOfNew);
    }
    m_pNewCellFormats.clear();
    m_newCellFormatIndex.Invalidate();
}

// ---- Functions catalogue

Ref<String> Workbook::GetFunctionGroupName(int32_t group)
{
    // The position is the group number. Number 9 repeats the general name, and a number outside 0
    // to 11 gets it too.
    static const char16_t* const kKeys[] = { u"General Functions", u"Mathematical Functions", u"Statistical Functions",
        u"Trigonometric Functions", u"String Functions", u"Logical Functions", u"Date/Time Functions",
        u"Financial Functions", u"Base Conversion Functions", u"General Functions", u"Engineering Functions",
        u"Lookup & Reference Functions" };
    const char16_t* key = group >= 0 && group <= 11 ? kKeys[group] : kKeys[0];
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

std::vector<std::pair<int32_t, Ref<String>>> Workbook::GetFunctionGroups()
{
    std::vector<std::pair<int32_t, Ref<String>>> groups;
    // Group 9 is left out, since its name would appear twice; GetGroupFunctions returns nothing
    // for it.
    for (int32_t group : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11 })
        groups.emplace_back(group, GetFunctionGroupName(group));
    return groups;
}

// funcs: the picker's records.
std::vector<Ref<FunctionGroup>> Workbook::GetFunctionGroupRecords()
{
    std::vector<Ref<FunctionGroup>> records;
    for (const auto& [group, name] : GetFunctionGroups())
        records.push_back(FunctionGroup::Create(group, name.get()));
    return records;
}

std::vector<Ref<FunctionDetails>> Workbook::GetGroupFunctions(int32_t group)
{
    std::vector<Ref<FunctionDetails>> details;
    if (group == 9)
        return details;
    for (const Ref<FunctionHandler>& handler : FunctionHandler::get_pFunctions()) {
        // Handlers without a name are skipped, which the sort below depends on because it reads
        // each name unchecked.
        if (handler->GetFunctionGroup() != group || !handler->GetName())
            continue;
        details.push_back(
            FunctionDetails::Create(handler->GetFunction(), handler->GetName()->Copy(), handler->GetDescription()));
    }
    // Names compare by UTF-16 unit, so capitals come before small letters whatever the language,
    // and equal names keep the catalogue's order.
    std::stable_sort(details.begin(), details.end(), [](const Ref<FunctionDetails>& a, const Ref<FunctionDetails>& b) {
        return a->GetName()->View() < b->GetName()->View();
    });
    return details;
}

// ---- Other

bool Workbook::Use1904DateSystem() const
{
    SpreadsheetModifier* modifier = GetSpreadsheetModifier();
    // Without a back-end the answer is false.
    return modifier && modifier->Use1904DateSystem();
}

// Makes the cached values of the whole workbook stale by raising the generation, then lets each
// sheet clear what else it keeps.
void Workbook::ClearCache()
{
    InternalCallsScope<Workbook> scope(*this);
    m_bEvaluatedSinceClear = false;
    MarkDependencyGraphStale_();
    if (++m_uiCacheGeneration == 0) {
        // After 2^32 clears a cell could meet its own old generation again:
        // clear every cell now and start over.
        m_uiCacheGeneration = 1;
        for (RefPtr<Worksheet>& sheet : m_pWorksheets)
            sheet->ClearAllCellCachesNow();
    }
    for (RefPtr<Worksheet>& sheet : m_pWorksheets)
        sheet->DoClearCache();
}

// Clears on behalf of one sheet. While clears are deferred, the generation still rises at once, so
// stale cells are caught everywhere, but only this sheet's own clearing runs; the rest wait for
// EndDeferredSheetClears_. For 200 edits in a workbook of 50 sheets that means 200 + 50 sheet
// clears instead of 10,000.
void Workbook::ClearCacheOf_(Worksheet& sheet)
{
    if (m_uiSheetClearDeferrals == 0) {
        ClearCache();
        return;
    }
    InternalCallsScope<Workbook> scope(*this);
    m_bEvaluatedSinceClear = false;
    MarkDependencyGraphStale_();
    if (++m_uiCacheGeneration == 0) {
        m_uiCacheGeneration = 1;
        for (RefPtr<Worksheet>& each : m_pWorksheets)
            each->ClearAllCellCachesNow();
    }
    sheet.DoClearCache();
    m_bSheetClearsPending = true;
}

void Workbook::EndDeferredSheetClears_()
{
    // Deferrals nest: with a count of 2, the first call only lowers it to 1 and the second does
    // the pending work. A call at 0 is ignored, so the count cannot wrap.
    if (m_uiSheetClearDeferrals == 0 || --m_uiSheetClearDeferrals > 0 || !m_bSheetClearsPending)
        return;
    m_bSheetClearsPending = false;
    for (RefPtr<Worksheet>& sheet : m_pWorksheets)
        sheet->DoClearCache();
}

// ---- Undo and redo

void Workbook::AddUndo(Ref<UndoAction>&& action)
{
    m_pUndoStack.push_back(std::move(action));
    // The oldest actions go first. With a limit of 0 even the action just added is dropped.
    while (m_pUndoStack.size() > m_uiUndoActionLimit)
        m_pUndoStack.erase(m_pUndoStack.begin());
    // A new action starts another line of history, so what was undone before can no longer be
    // redone.
    m_pRedoStack.clear();
}

// Undoes the latest action and the ones it is tethered to. The result is true only if the whole
// chain was undone.
bool Workbook::Undo()
{
    bool result = false;
    // A tethered chain is walked in a loop rather than by recursion.
    while (!m_pUndoStack.empty()) {
        // This reference keeps the action alive between leaving one stack and joining the other.
        Ref<UndoAction> action = *m_pUndoStack.back();
        m_pUndoStack.pop_back();
        bool applied = action->ApplyUndo(nullptr);
        // The action changes stacks even if it failed, and the caches are cleared either way,
        // since it may have applied in part.
        m_pRedoStack.push_back(action.get());
        MarkDirty_();
        ClearCache();
        if (!applied) {
            result = false;
            break;
        }
        result = true;
        // If C is tethered to B and B to A, one call undoes C, B and A, and marks B and A as
        // tethered to next. Redo then starts at A and follows those marks back up to C.
        if (!action->m_bTetheredToPrev)
            break;
        if (m_pUndoStack.empty()) {
            // Nothing left to undo with it: the chain ends unfinished.
            m_pRedoStack.back()->m_bTetheredToNext = true;
            result = false;
            break;
        }
        // The next action undone is tethered to this one on redo.
        m_pUndoStack.back()->m_bTetheredToNext = true;
    }
    return result;
}

// Replays the latest undone action and those tethered after it. A chain that runs out of actions
// still returns true here, while Undo returns false in that case.
bool Workbook::Redo()
{
    bool result = false;
    while (!m_pRedoStack.empty()) {
        Ref<UndoAction> action = *m_pRedoStack.back();
        m_pRedoStack.pop_back();
        bool applied = action->ApplyRedo(nullptr);
        m_pUndoStack.push_back(action.get());
        MarkDirty_();
        ClearCache();
        if (!applied) {
            result = false;
            break;
        }
        result = true;
        if (!action->m_bTetheredToNext)
            break;
    }
    return result;
}

// The text belongs to the action and is borrowed; it is null when undo is disabled or the stack is
// empty.
String* Workbook::GetUndoDescription() const
{
    if (!m_bUndoEnabled || m_pUndoStack.empty())
        return nullptr;
    return m_pUndoStack.back()->GetDescription();
}

String* Workbook::GetRedoDescription() const
{
    if (!m_bUndoEnabled || m_pRedoStack.empty())
        return nullptr;
    return m_pRedoStack.back()->GetDescription();
}

// Called after AddUndo, it joins the newest action to the one before it, so a single Undo takes
// back both.
void Workbook::TetherLastUndo()
{
    if (!m_pUndoStack.empty())
        m_pUndoStack.back()->m_bTetheredToPrev = true;
}

// The counterpart for redo: the action on top of the redo stack will carry the one below it along.
void Workbook::TetherNextRedo()
{
    if (!m_pRedoStack.empty())
        m_pRedoStack.back()->m_bTetheredToNext = true;
}

} // namespace kelmo
