#pragma once

// One "definedName" element of the workbook part: its name, the sheet it
// is local to ("localSheetId", -1 when global) and its formula text with
// the references in it.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/XLSX/XLSXReferences.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class XLSXDefinedName final : public Object {
public:
    // tag is borrowed from the workbook part.
    static Ref<XLSXDefinedName> Create(XMLTag* tag) { return adoptRef(new XLSXDefinedName(tag)); }

    XMLTag* GetTag() const noexcept { return m_pTag; }
    // Read once; borrowed; null without "name".
    String* GetName();
    // -1 when absent or not a sheet index.
    int32_t GetLocalSheetId();
    void SetLocalSheetId(int32_t index);
    // The element's text, decoded; empty when it has none.
    String* GetContent();
    XLSXReferences& GetReferences();
    // New formula text, in the element too.
    void UpdateContent(const String* text);

private:
    explicit XLSXDefinedName(XMLTag* tag) : m_pTag(tag) { }

    XMLTag* m_pTag;
    int32_t m_iLocalSheetId = -1;
    bool m_bLocalSheetIdSetup = false;
    bool m_bNameSetup = false;
    RefPtr<String> m_psName;
    RefPtr<String> m_psContent;
    RefPtr<XLSXReferences> m_pReferences;
};

} // namespace kelmo
