#include "Engine/Spreadsheet/Formula/CellDefinedName.h"

#include "Engine/Spreadsheet/DefinedName.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <unordered_set>

namespace kelmo {

CellDefinedName::CellDefinedName(Object* parent, const String* name)
    : CellIndirectContent(parent),
      m_psName(name ? name->Copy() : String::Create())
{
}

CellDefinedName::CellDefinedName(Object* parent, const CellDefinedName* source)
    : CellIndirectContent(parent, source),
      m_psName(source ? source->m_psName : RefPtr<String>(String::Create()))
{
}

void CellDefinedName::SetName(const String* name)
{
    m_psName = name ? name->Copy() : String::Create();
    ClearCache();
}

DefinedName* CellDefinedName::LookUp(CellContext* context) const
{
    Worksheet* sheet = context ? context->GetWorksheet() : nullptr;
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    if (!workbook)
        return nullptr;
    return workbook->FindDefinedName(m_psName.get(), workbook->FindWorksheetIndex(sheet));
}

RefPtr<String> CellDefinedName::DoGetEditString(bool) const
{
    return m_psName->Copy();
}

void CellDefinedName::ClearOwnCache()
{
    CellIndirectContent::ClearOwnCache();
    m_pRecords.clear();
}

RefPtr<CellContentBase> CellDefinedName::Resolve(CellContext* context, int32_t* error) const
{
    m_pRecords.clear();
    *error = 5;
    Worksheet* sheet = context ? context->GetWorksheet() : nullptr;
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    if (!workbook)
        return nullptr;
    const int32_t sheetIndex = workbook->FindWorksheetIndex(sheet);
    // A chain of names defined as names is followed in a loop; a record
    // met twice closes a cycle.
    const String* name = m_psName.get();
    std::unordered_set<const DefinedName*> seen;
    for (;;) {
        DefinedName* record = workbook->FindDefinedName(name, sheetIndex);
        if (!record || !seen.insert(record).second)
            return nullptr;
        m_pRecords.push_back(record);
        CellContentBase* tree = record->ParseCellContent(sheet);
        if (!tree)
            return nullptr;
        if (auto* inner = DynamicCast<CellDefinedName>(tree); inner && !inner->GetBracketed()) {
            name = inner->GetName();
            continue;
        }
        RefPtr<CellContentBase> copy = tree->Clone_();
        if (!copy)
            return nullptr;
        WorkbookHelper::MakeReferencesAbsolute(copy.get(), context);
        *error = 0;
        return copy;
    }
}

bool CellDefinedName::EnterTarget(CellContext* context) const
{
    // The tree read is the last record's: a name met again inside it comes
    // back to that record whatever aliases lead there, so entering it alone
    // catches the cycle, and a long chain of aliases costs one entry.
    m_uiEntered = 0;
    if (m_pRecords.empty() || !WorkbookHelper::PushDefinedName(m_pRecords.back().get(), context))
        return false;
    m_uiEntered = 1;
    return true;
}

void CellDefinedName::LeaveTarget() const
{
    for (; m_uiEntered > 0; --m_uiEntered)
        WorkbookHelper::PopDefinedName();
}

} // namespace kelmo
