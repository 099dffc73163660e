#pragma once

// The word-processing drawing classes' own readings: an anchor keeps the
// children no table names among its unrecognised ones, and a position's
// offset is the element's text.

#include "Engine/OpenXML/OpenXMLBase.h"

namespace kelmo {

void WMLAnchorParse(OpenXMLBase& object, Object* context);
void WMLPosOffsetParse(OpenXMLBase& object, Object* context);

} // namespace kelmo
