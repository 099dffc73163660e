#pragma once

// A section's properties ("w:sectPr", at the end of the body or in a
// paragraph's properties) read and patched in place. Children made here go
// to their place in the schema's order of a section's properties, so a
// setter never puts "w:pgSz" before "w:type" or "w:cols" first.

#include "Engine/DOCX/DOCXPart.h"

#include <cstdint>

namespace kelmo {

class DOCXSectionProperties : public Object {
public:
    // sectPr borrowed from part's tree.
    static Ref<DOCXSectionProperties> Create(DOCXPart* part, XMLTag* sectPr)
    {
        return adoptRef(new DOCXSectionProperties(part, sectPr));
    }

    // Points: "w:docGrid" "w:linePitch" twips / 20; 0 without one.
    double GetLinePitch() const;
    // Inches; 0 when not written.
    double GetPageWidth() const;
    double GetPageHeight() const;
    // "w:cols" "w:num"; 1 without.
    uint32_t GetColumnCount() const;
    // "w:type" "w:val" ("nextPage", "continuous"...), or null.
    RefPtr<String> GetSectionType() const;

    // Twips; orientation "landscape" when wider than high.
    void SetPageSize(int32_t width, int32_t height);
    // Count and spacing in twips; a count of 1 leaves "w:num" out.
    void SetColumns(uint32_t count, int32_t space);
    // A null type removes "w:type".
    void SetSectionType(const String* type);

private:
    DOCXSectionProperties(DOCXPart* part, XMLTag* sectPr) : m_pPart(part), m_pSectPr(sectPr) { }
    XMLTag* Child(std::u16string_view local) const;
    XMLTag* EnsureChild(std::u16string_view local);

    RefPtr<DOCXPart> m_pPart;
    XMLTag* m_pSectPr;
};

} // namespace kelmo
