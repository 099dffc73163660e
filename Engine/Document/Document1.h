#pragma once

// A word-processing document: a content root of sections. (So far what the
// tree asks of it; the editing work completes it.)

#include "Engine/Document/NamedStyle.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <vector>

namespace kelmo {

class Document1 : public DocumentBase {
public:
    // A document whose content holds one section (which holds one empty
    // paragraph once asked).
    static Ref<Document1> Create();
    // A document with an empty content root, for readers that fill it.
    static Ref<Document1> CreateEmpty();

    // The style sheet, in the order added; the document owns the styles.
    const std::vector<Ref<NamedStyle>>& GetNamedStyles() const { return m_namedStyles; }
    // A new named style of this document, added to the sheet; borrowed.
    NamedStyle* AddNamedStyle(const String& name, int32_t type);
    // The first style of that name (exact match), borrowed, or none.
    NamedStyle* FindStyleByName(const String* name) override;

    // Whether lines in table cells may snap to the document grid.
    bool GetAdjustLineHeightInTable() const { return m_bAdjustLineHeightInTable; }
    void SetAdjustLineHeightInTable(bool value) { m_bAdjustLineHeightInTable = value; }

protected:
    Document1();

private:
    std::vector<Ref<NamedStyle>> m_namedStyles;
    bool m_bAdjustLineHeightInTable = false;
};

} // namespace kelmo
