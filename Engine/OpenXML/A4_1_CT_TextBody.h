#pragma once

// The DrawingML text body type: body properties, a list style and the
// paragraphs, for an element that holds a text body without being one (a
// chart's rich text and text properties). The owner offers it each child
// first; what it does not take stays the owner's.

#include "Engine/OpenXML/OpenXML_21_1.h"
#include "Engine/OpenXML/OpenXML_ComplexTypes.h"

#include <string>
#include <vector>

namespace kelmo {

class A4_1_CT_TextBody : public CT_Base {
public:
    static Ref<A4_1_CT_TextBody> Create() { return adoptRef(new A4_1_CT_TextBody()); }
    // "a:bodyPr", "a:lstStyle" (a later one replaces) and every "a:p"; false
    // for anything else. The context is handed to each parse; it may be null.
    bool ParseSubTag(XMLTag& element, Object* context) override;
    // The element classes write nothing; the tree is saved.
    void AddSubTags(XMLTag& parent) override;
    // The text of every run and field ("a:fld"'s "a:t") in the order the
    // paragraphs' tags hold them, paragraphs joined by `separator`. The typed
    // paragraph holds the runs; its fields stay in its tag.
    std::u16string RunsAndFieldsText(char16_t separator) const;

    RefPtr<DML_21_1_2_1_bodyPr> m_bodyPr;
    RefPtr<DML_21_1_2_4_lstStyle> m_lstStyle;
    std::vector<Ref<DML_21_1_2_2_p>> m_pPs;

private:
    A4_1_CT_TextBody() = default;
};

} // namespace kelmo
