#pragma once

// The readings of DrawingML text that a descriptor table cannot say: body
// properties' rotation and vertical flag, default run properties' size,
// bold and italic, and the text of "a:t" and "a:tableStyleId".

#include "Engine/OpenXML/OpenXML_20.h"

namespace kelmo {

// "rot" read as a whole number, "vert" as vertical unless "horz"; then the
// usual walk, which keeps both attributes unrecognised too.
void BodyPrParse(OpenXMLBase& object, Object* context);
// "sz", "b" and "i" converted; the walk keeps only the fill and Latin face.
void DefRPrParse(OpenXMLBase& object, Object* context);
// The element's text, entities decoded (empty without one); attributes and
// children are not looked at.
void TextParse(OpenXMLBase& object, Object* context);

} // namespace kelmo
