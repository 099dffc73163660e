#pragma once

// The takings of DrawingML main that a descriptor table cannot say: the
// scRGB components made from a colour's "r", "g" and "b", an sRGB value
// read as a colour, the "r", "g" and "b" of the component transforms, the
// picture's dropped "xmlns:r", and the container's own writer.

#include "Engine/OpenXML/OpenXML_20.h"

namespace kelmo {

bool ColorBaseAttribute(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
bool SrgbValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
bool RedValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
bool GreenValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
bool BlueValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
bool BlipAttribute(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
// A diagram part root's declarations of the diagram and DrawingML
// vocabularies, and a layout shape's of relationships, are taken and
// dropped.
bool DiagramRootDeclaration(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
bool DiagramShapeDeclaration(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
void EffectDagWriter(OpenXMLBase& object, XMLTag& parent);
// The element base's writer: the tag name, "val" and the kept items.
void GenericWriter(OpenXMLBase& object, XMLTag& parent);

} // namespace kelmo
