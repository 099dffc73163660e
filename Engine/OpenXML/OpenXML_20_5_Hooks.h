#pragma once

// The worksheet drawing classes' own readings: the root's anchors, an
// anchor's objects (made unparsed in a shallow parse), a group's members,
// and the branch of alternate content that both levels read.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/OpenXMLBase.h"

namespace kelmo {

class OpenXMLParseContext;

void SMLDrawingParse(OpenXMLBase& object, Object* context);
void SMLAnchorParse(OpenXMLBase& object, Object* context);
void SMLGroupParse(OpenXMLBase& object, Object* context);

// The branch of an "mc:AlternateContent" that is read: the first
// "mc:Choice" whose every "Requires" prefix names a vocabulary the drawing
// classes read, else the first "mc:Fallback"; null when neither.
XMLTag* SMLChosenBranch(XMLTag& alternate, OpenXMLParseContext& context);

} // namespace kelmo
