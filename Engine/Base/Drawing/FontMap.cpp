/*
 * Translates font names between internal and external forms through one shared table, built on
 * first use. Methods that read or change entries call Initialize themselves, so no setup call is
 * needed. Lookups take the first enabled entry that allows the direction and matches, and
 * otherwise hand back the caller's own pointer.
 */
#include "Engine/Base/Drawing/FontMap.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

void FontMap::Initialize()
{
    if (s_pFontMap)
        return;
    // The table must exist before AddEntry runs, because AddEntry calls Initialize again and would
    // otherwise recurse without end.
    s_pFontMap = MutableArray::Create(2);
    AddEntry(KSTR("'courier new'"), KSTR("Courier New"), true, false);
    AddEntry(KSTR("hiragino mincho pron"), KSTR("hiragino mincho pro"), true, false);
}

void FontMap::Uninitialize()
{
    // The next use rebuilds just the two built-in entries; added ones are lost.
    s_pFontMap = nullptr;
}

uint32_t FontMap::GetEntryCount()
{
    Initialize();
    return s_pFontMap->Count();
}

FontMapEntry* FontMap::GetEntry(uint32_t index)
{
    Initialize();
    if (index >= s_pFontMap->Count())
        return nullptr;
    return s_pFontMap->At<FontMapEntry>(index);
}

FontMapEntry* FontMap::AddEntry(
    String* internalName, String* externalName, bool internalToExternal, bool externalToInternal)
{
    Initialize();
    Ref<FontMapEntry> entry = FontMapEntry::Create(internalName, externalName, internalToExternal, externalToInternal);
    // Taken before the move below empties entry; the table then holds the reference.
    FontMapEntry* borrowed = entry.get();
    s_pFontMap->Add(RefPtr<Object>(std::move(entry)));
    return borrowed;
}

void FontMap::DeleteEntry(uint32_t index)
{
    Initialize();
    if (index < s_pFontMap->Count())
        s_pFontMap->Remove(index);
}

String* FontMap::MapInternalToExternal(String* name)
{
    Initialize();
    for (const RefPtr<Object>& element : s_pFontMap->Elements()) {
        auto* entry = DynamicCast<FontMapEntry>(element.get());
        if (entry && entry->GetEnabled() && entry->get_bInternalToExternal()
            && MobileHelper::MatchString(entry->get_psInternal(), name))
            return entry->get_psExternal();
    }
    return name;
}

String* FontMap::MapExternalToInternal(String* name)
{
    Initialize();
    for (const RefPtr<Object>& element : s_pFontMap->Elements()) {
        auto* entry = DynamicCast<FontMapEntry>(element.get());
        if (entry && entry->GetEnabled() && entry->get_bExternalToInternal()
            && MobileHelper::MatchString(entry->get_psExternal(), name))
            return entry->get_psInternal();
    }
    return name;
}

bool FontMap::Enable(bool enabled)
{
    // The old setting is returned so that a caller can restore it.
    bool previous = s_bEnabled;
    s_bEnabled = enabled;
    return previous;
}

} // namespace kelmo
