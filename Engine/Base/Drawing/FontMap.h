#pragma once

// The process-wide table that maps font names between the engine's own form
// (internal) and the form used outside (external). Each entry applies in the
// directions its flags name and can be switched off on its own. The table is
// made on first use and dropped by FontMap::Uninitialize at clean-up.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class UnitTestHelper;

class FontMapEntry final : public Object {
public:
    // Both names are shared (new references). A new entry is enabled.
    static Ref<FontMapEntry> Create(
        String* internalName, String* externalName, bool internalToExternal, bool externalToInternal)
    {
        return adoptRef(new FontMapEntry(internalName, externalName, internalToExternal, externalToInternal));
    }

    bool GetEnabled() const { return m_bEnabled; }
    // Answers the previous setting.
    bool SetEnabled(bool enabled)
    {
        bool previous = m_bEnabled;
        m_bEnabled = enabled;
        return previous;
    }

    String* get_psInternal() const { return m_psInternal.get(); }
    String* get_psExternal() const { return m_psExternal.get(); }
    bool get_bInternalToExternal() const { return m_bInternalToExternal; }
    bool get_bExternalToInternal() const { return m_bExternalToInternal; }

private:
    FontMapEntry(String* internalName, String* externalName, bool internalToExternal, bool externalToInternal)
        : m_psInternal(internalName),
          m_psExternal(externalName),
          m_bInternalToExternal(internalToExternal),
          m_bExternalToInternal(externalToInternal)
    {
    }

    RefPtr<String> m_psInternal;
    RefPtr<String> m_psExternal;
    bool m_bInternalToExternal;
    bool m_bExternalToInternal;
    bool m_bEnabled = true;
};

class FontMap final {
public:
    FontMap() = delete;

    // Makes the table with its two built-in entries when there is none.
    static void Initialize();
    // Drops every entry and the table; the next use makes it again.
    static void Uninitialize();

    static uint32_t GetEntryCount();
    // Borrowed; null when the index is out of range.
    static FontMapEntry* GetEntry(uint32_t index);
    // Appends a new enabled entry and answers it, borrowed.
    static FontMapEntry* AddEntry(
        String* internalName, String* externalName, bool internalToExternal, bool externalToInternal);
    // Nothing when the index is out of range.
    static void DeleteEntry(uint32_t index);

    // The other form of the name from the first enabled entry that applies in
    // that direction and whose name matches exactly; otherwise the name
    // itself. Borrowed.
    static String* MapInternalToExternal(String* name);
    static String* MapExternalToInternal(String* name);

    // Answers the previous setting. The mapping reads only the entries' own
    // flags; this switch is for the app.
    static bool Enable(bool enabled);
    static bool get_bEnabled() { return s_bEnabled; }
    static void set_bEnabled(bool enabled) { s_bEnabled = enabled; }
    static MutableArray* get_pFontMap() { return s_pFontMap.get(); }
    static void set_pFontMap(RefPtr<MutableArray> map) { s_pFontMap = std::move(map); }

    static void Test(UnitTestHelper*) { }

private:
    static inline RefPtr<MutableArray> s_pFontMap;
    static inline bool s_bEnabled = true;
};

} // namespace kelmo
