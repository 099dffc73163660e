#pragma once

// A parsed DrawingML colour choice: the element holding one colour child
// (a "solidFill", a gradient stop, a scheme slot). The srgbClr, sysClr and
// schemeClr children are kept as element objects with their "val" (and a
// sysClr's "lastClr"); the other kinds are kept as unrecognised children.
// Children are recognised in the parent's own namespace, whatever prefix
// binds it, so the scope the element was read in must be given.

#include "Engine/OpenXML/OpenXMLBase.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLScope.h"

namespace kelmo {

class DML_20_1_sysClr : public OpenXMLBase {
public:
    static Ref<DML_20_1_sysClr> Create(XMLTag* tag) { return adoptRef(new DML_20_1_sysClr(tag)); }

    bool ParseAttribute(XMLAttribute& attribute, Object* context) override;
    String* GetLastColor() const noexcept { return m_psLastClr.get(); }

    RefPtr<String> m_psLastClr;

private:
    explicit DML_20_1_sysClr(XMLTag* tag) : OpenXMLBase(tag, u"a:sysClr") { }
};

class DML_20_1_ClrBase : public OpenXMLBase {
public:
    // Parses the element's colour children at once; a null element gives
    // a choice with no colour.
    static Ref<DML_20_1_ClrBase> ParseColorChoice(const DrawingMLScope& scope, XMLTag* element);

    bool ParseSubTag(XMLTag& child, Object* context) override;

    // The first child of each kind; null when absent.
    RefPtr<OpenXMLBase> m_schemeClr;
    RefPtr<OpenXMLBase> m_srgbClr;
    RefPtr<DML_20_1_sysClr> m_sysClr;

private:
    DML_20_1_ClrBase(const DrawingMLScope& scope, XMLTag* tag) : OpenXMLBase(tag, nullptr), m_scope(scope) { }

    const DrawingMLScope& m_scope;
};

} // namespace kelmo
