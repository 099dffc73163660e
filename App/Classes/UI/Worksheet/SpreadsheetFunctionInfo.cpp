/*
 * Builds the help record of one spreadsheet function by composing three table keys from its name,
 * starting from either the name or the registry number.
 */
#include "App/Classes/UI/Worksheet/SpreadsheetFunctionInfo.h"

#include "Engine/Spreadsheet/Functions/FunctionDetails.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

// The name goes in unchanged, so its case matters: "SUM" with "DESC" gives "FUNCTION_SUM_DESC".
Ref<String> SpreadsheetFunctionInfo::KeyFor(const String& name, const char16_t* part)
{
    std::u16string key = u"FUNCTION_";
    key += name.View();
    key += u"_";
    key += part;
    return String::Create(std::move(key));
}

// The texts are looked up once, here; a later setName leaves them as they are.
SpreadsheetFunctionInfo::SpreadsheetFunctionInfo(const String& name)
    : m_name(name.Copy()),
      m_syntax(Bundle::LocalizedString(KeyFor(name, u"SYNTAX")->View(), kTable)),
      m_description(Bundle::LocalizedString(KeyFor(name, u"DESC")->View(), kTable)),
      m_example(Bundle::LocalizedString(KeyFor(name, u"EXAMPLE")->View(), kTable))
{
}

Ref<SpreadsheetFunctionInfo> SpreadsheetFunctionInfo::initWithName(const String& name)
{
    return adoptRef(new SpreadsheetFunctionInfo(name));
}

RefPtr<SpreadsheetFunctionInfo> SpreadsheetFunctionInfo::infoWithFunctionID(int32_t function)
{
    for (const auto& group : Workbook::GetFunctionGroups()) {
        for (const Ref<FunctionDetails>& details : Workbook::GetGroupFunctions(group.first)) {
            // An entry with no name is passed over, as no key could be built from it, and the
            // search goes on.
            if (details->GetFunction() == function && details->GetName())
                return initWithName(*details->GetName());
        }
    }
    return nullptr;
}

} // namespace kelmo
