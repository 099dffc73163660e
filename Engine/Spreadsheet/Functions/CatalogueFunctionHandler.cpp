#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"

#include <span>
#include <vector>

namespace kelmo {

namespace {

// The first implemented entry of the number (a number may also appear
// among the unsupported names, group 9).
const FunctionRegistry::Entry& CatalogueEntryOf(int32_t function)
{
    static const FunctionRegistry::Entry kNone { -1, u"", 0, 0, 0, 2, nullptr };
    for (const FunctionRegistry::Entry& entry : FunctionRegistry::GetEntries()) {
        if (entry.function == function && entry.group != 9)
            return entry;
    }
    return kNone;
}

// The name of an entry as one constant string, made once for every copy of
// the handler (a copy per request must not make a constant each time).
String* CatalogueNameOf(const FunctionRegistry::Entry& entry)
{
    // Held for the life of the process, as every constant string is.
    static const std::vector<String*>* const s_names = [] {
        auto* names = new std::vector<String*>();
        for (const FunctionRegistry::Entry& each : FunctionRegistry::GetEntries())
            names->push_back(String::CreateConstant(each.name));
        return names;
    }();
    const std::span<const FunctionRegistry::Entry> entries = FunctionRegistry::GetEntries();
    if (&entry < entries.data() || &entry >= entries.data() + entries.size())
        return KSTR("");
    return (*s_names)[size_t(&entry - entries.data())];
}

} // namespace

CatalogueFunctionHandler::CatalogueFunctionHandler(int32_t function, int32_t formatKind, String* description)
    : FunctionHandler(CatalogueEntryOf(function).group, function, CatalogueNameOf(CatalogueEntryOf(function)),
        CatalogueEntryOf(function).baseType, formatKind, CatalogueEntryOf(function).minArgs,
        CatalogueEntryOf(function).maxArgs, description)
{
}

void CatalogueFunctionHandler::CacheText(const String* text)
{
    if (!text)
        return CacheText(std::u16string());
    // The value shares the (immutable) text.
    m_pCachedValue = adoptRef(new CellStringContent(nullptr, text));
    m_eBaseType = 1;
}

void CatalogueFunctionHandler::CacheText(std::u16string&& text)
{
    Ref<String> value = String::Create(std::move(text));
    m_pCachedValue = adoptRef(new CellStringContent(nullptr, value.get()));
    m_eBaseType = 1;
}

} // namespace kelmo
