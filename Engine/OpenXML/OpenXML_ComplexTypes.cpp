/*
 * Defaults return false for whatever child or attribute they are offered and write nothing, so a
 * subclass overrides just what it handles.
 */
#include "Engine/OpenXML/OpenXML_ComplexTypes.h"

namespace kelmo {

bool EG_Base::ParseSubTag(XMLTag&, Object*)
{
    return false;
}

void EG_Base::AddSubTags(XMLTag&) { }

bool AG_Base::ParseAttribute(XMLAttribute&, Object*)
{
    return false;
}

void AG_Base::AddAttributes(XMLTag&) { }

bool CT_Base::ParseSubTag(XMLTag&, Object*)
{
    return false;
}

void CT_Base::AddSubTags(XMLTag&) { }

} // namespace kelmo
