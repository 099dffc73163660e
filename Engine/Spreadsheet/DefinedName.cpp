/*
 * Turns a name's stored formula text into a tree on demand and holds that tree until the text, the
 * using sheet or the caller makes it stale. ParseCellContent does the parsing, and the rewrite
 * methods borrow its tree, let a callback change it and read the new text back from it.
 */
#include "Engine/Spreadsheet/DefinedName.h"

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <string>

namespace kelmo {

// A null name or formula becomes an empty string, so the other methods use both without a null
// test.
DefinedName::DefinedName(const String* name, const String* formula, int32_t localSheetIndex)
    : m_psName(name ? name->Copy() : String::Create()),
      m_psFormula(formula ? formula->Copy() : String::Create()),
      m_iLocalSheetIndex(localSheetIndex)
{
}

// A record with local index 2 matches only for sheet 2, one with -1 for any sheet; a null name
// never matches.
bool DefinedName::Match(const String* name, int32_t sheetIndex) const
{
    if (!name || (m_iLocalSheetIndex != -1 && m_iLocalSheetIndex != sheetIndex))
        return false;
    return Unicode::EqualsIgnoringCase(m_psName->View(), name->View());
}

void DefinedName::DropParsedContent()
{
    m_pContent = nullptr;
    m_pParsedFor = nullptr;
    m_bParsed = false;
}

void DefinedName::SetFormula(const String* formula)
{
    m_psFormula = formula ? formula->Copy() : String::Create();
    DropParsedContent();
}

RefPtr<String> DefinedName::RewrittenFormula(Worksheet* sheet, const std::function<bool(CellContentBase*)>& edit)
{
    DropParsedContent();
    CellContentBase* content = ParseCellContent(sheet);
    RefPtr<String> text = content && edit(content) ? content->GetEditString(false) : nullptr;
    // The tree was changed in place: the next use parses the kept text.
    DropParsedContent();
    return text;
}

bool DefinedName::RewriteFormula(Worksheet* sheet, const std::function<bool(CellContentBase*)>& edit)
{
    RefPtr<String> text = RewrittenFormula(sheet, edit);
    if (!text)
        return false;
    SetFormula(text.get());
    return true;
}

CellContentBase* DefinedName::ParseCellContent(Worksheet* sheet)
{
    // One tree is held at a time: a call for another sheet drops the earlier one, so a borrowed
    // pointer must not be kept across it. A failed parse is remembered too and returns null at
    // once until the content is dropped.
    if (m_bParsed && m_pParsedFor == sheet)
        return m_pContent.get();
    DropParsedContent();
    m_bParsed = true;
    m_pParsedFor = sheet;
    // The stored text is parsed in file syntax whatever the locale, and
    // with the name grammar, whose root is a formula only.
    Ref<MutableString> text = MobileHelper::TrimString(m_psFormula.get());
    // The empty test must come before the look at the first character below.
    if (text->IsEmpty() || text->Length() >= SpreadsheetLimits::kMaxFormulaLength)
        return nullptr;
    // The formula root needs the leading "=", so a stored 0.2 is parsed as =0.2.
    if (text->View()[0] != u'=') {
        std::u16string withEquals = u"=";
        withEquals.append(text->View());
        text->SetString(withEquals);
    }
    Ref<SpreadsheetBNFCreateObjectCookie> cookie = SpreadsheetBNFCreateObjectCookie::Create(sheet, nullptr, true);
    RefPtr<CellContentBase> content = DynamicCast<CellContentBase>(
        BNFBaseHelper::MatchText(text.get(), BNFHelper::GetBNFRootNode(false, true), cookie.get()));
    if (!content)
        return nullptr;
    // Every parsed tree is re-shaped by precedence: 2*3+1 is 7 here too.
    WorkbookHelper::SetupCellContentOperatorPrecedences(content.get());
    // Measured on the re-shaped tree, since that is the one kept. A tree that is too deep never
    // reaches m_pContent.
    if (WorkbookHelper::GetContentDepth(content.get(), SpreadsheetLimits::kMaxFormulaDepth)
        > SpreadsheetLimits::kMaxFormulaDepth)
        return nullptr;
    m_pContent = std::move(content);
    return m_pContent.get();
}

} // namespace kelmo
