// The workbook's defined names: the list in stored order and its index.

#include "Engine/Spreadsheet/Workbook.h"

#include "Platform/Foundation/Unicode.h"

namespace kelmo {

// Defined names live in a list in stored order, with a map from case-folded name to ascending list
// positions beside it. Adding appends to both, while a removal shifts the positions after it, so
// the map is then rebuilt from the list. Look-ups take their candidates from the map and let the
// record's Match decide.
DefinedName* Workbook::AddDefinedName(const String* name, const String* formula, int32_t localSheetIndex)
{
    if (!name || name->IsEmpty())
        return nullptr;
    Ref<DefinedName> record = DefinedName::Create(name, formula, localSheetIndex);
    // Taken before the append, the list's size is the position the new record will get.
    m_definedNameIndex[Unicode::FoldCase(name->View())].push_back(uint32_t(m_pDefinedNames.size()));
    m_pDefinedNames.push_back(record.get());
    ClearCache();
    return record.get();
}

DefinedName* Workbook::FindDefinedName(const String* name, int32_t sheetIndex) const
{
    if (!name)
        return nullptr;
    auto found = m_definedNameIndex.find(Unicode::FoldCase(name->View()));
    if (found == m_definedNameIndex.end())
        return nullptr;
    // Positions are kept in list order, so the first match is the list's.
    for (uint32_t position : found->second) {
        DefinedName* record = m_pDefinedNames[position].get();
        // One folded name can have several records, such as names local to different sheets, so
        // the sheet index takes part in the match.
        if (record->Match(name, sheetIndex))
            return record;
    }
    return nullptr;
}

void Workbook::RebuildDefinedNameIndex()
{
    m_definedNameIndex.clear();
    for (uint32_t i = 0; i < m_pDefinedNames.size(); ++i)
        m_definedNameIndex[Unicode::FoldCase(m_pDefinedNames[i]->GetName()->View())].push_back(i);
}

void Workbook::RemoveDefinedName(uint32_t index)
{
    if (index >= m_pDefinedNames.size())
        return;
    m_pDefinedNames.erase(m_pDefinedNames.begin() + index);
    RebuildDefinedNameIndex();
    ClearCache();
}

void Workbook::DropDefinedNameContents()
{
    for (RefPtr<DefinedName>& record : m_pDefinedNames)
        record->DropParsedContent();
}

void Workbook::DeleteLocalDefinedNames(uint32_t sheetIndex)
{
    std::vector<RefPtr<DefinedName>> kept;
    kept.reserve(m_pDefinedNames.size());
    for (RefPtr<DefinedName>& record : m_pDefinedNames) {
        const int32_t local = record->GetLocalSheetIndex();
        // A negative local index equals no sheet and is not above one, so such a record is kept
        // with its index unchanged.
        if (local == int32_t(sheetIndex))
            continue;
        // With sheet 1 deleted, local index 3 becomes 2 and 0 stays.
        if (local > int32_t(sheetIndex))
            record->SetLocalSheetIndex(local - 1);
        record->DropParsedContent();
        kept.push_back(std::move(record));
    }
    m_pDefinedNames = std::move(kept);
    RebuildDefinedNameIndex();
}

void Workbook::MoveLocalDefinedNames(uint32_t from, uint32_t to)
{
    if (from == to)
        return;
    for (RefPtr<DefinedName>& record : m_pDefinedNames) {
        const int32_t local = record->GetLocalSheetIndex();
        if (local < 0)
            continue;
        // Index of the same sheet after it left from and entered at to.
        uint32_t index = uint32_t(local);
        if (index == from)
            index = to;
        else {
            // Moving 1 to 3 turns 1 into 3, 2 into 1 and 3 into 2; 4 drops to 3, then returns to
            // 4.
            if (index > from)
                --index;
            if (index >= to)
                ++index;
        }
        record->SetLocalSheetIndex(int32_t(index));
        record->DropParsedContent();
    }
    RebuildDefinedNameIndex();
}

} // namespace kelmo
