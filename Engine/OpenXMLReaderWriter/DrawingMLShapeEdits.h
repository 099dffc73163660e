#pragma once

// Fill, outline and line-end edits written into a drawing object's element
// of any DrawingML part (a slide's "p:sp", a worksheet drawing's
// "xdr:sp"): each element goes where its parent's schema sequence puts it;
// elements already there keep their places. Colours are 0xRRGGBBAA;
// widths are points. The caller marks the part changed when an edit
// answers true.

#include "Engine/OpenXMLReaderWriter/DrawingMLPartXML.h"

namespace kelmo {

class DrawingMLShapeEdits {
public:
    // The sequences of a drawing object, of its shape properties and of
    // its outline, by local names.
    static const DrawingMLPartXML::Order& ShapeOrder();
    static const DrawingMLPartXML::Order& PropertiesOrder();
    static const DrawingMLPartXML::Order& LineOrder();

    // The element's shape properties ("spPr", a group's "grpSpPr"), made
    // when missing; null for a graphic frame, which has none.
    static XMLTag* Properties(const DrawingMLPartXML& names, XMLTag& shape);
    // The same, never made.
    static XMLTag* ExistingProperties(const DrawingMLPartXML& names, const XMLTag& shape);
    // The outline ("a:ln" of the properties), made when missing; null for
    // a group.
    static XMLTag* Line(const DrawingMLPartXML& names, XMLTag& shape);

    // A copy of the properties element as it stands, or none; and such a
    // copy put back in its place (false when there is none to replace).
    static RefPtr<XMLTag> Keep(const DrawingMLPartXML& names, XMLTag& shape);
    static bool Restore(const DrawingMLPartXML& names, XMLTag& shape, const XMLTag& kept);

    static bool SetNoFill(const DrawingMLPartXML& names, XMLTag& shape);
    // An opaque fill states no alpha.
    static bool SetSolidFill(const DrawingMLPartXML& names, XMLTag& shape, uint32_t color, double opacity);
    static bool SetNoLine(const DrawingMLPartXML& names, XMLTag& shape);
    static bool SetLineWidth(const DrawingMLPartXML& names, XMLTag& shape, double width);
    // style 0 solid, 1 dot, 2 dash, 3 long dash, 4 system dot.
    static bool SetLineDash(const DrawingMLPartXML& names, XMLTag& shape, int style);
    static bool SetLineColor(const DrawingMLPartXML& names, XMLTag& shape, uint32_t color, double opacity);
    // which is "headEnd" or "tailEnd"; style 0 removes it, 1 arrow, 2
    // stealth, 3 diamond, 4 oval, 5 none, 6 triangle; sizes 0 to 1.
    static bool SetLineEnd(const DrawingMLPartXML& names, XMLTag& shape, std::u16string_view which, int style,
        double width, double length);

    // A share (0 to 1) in 100,000ths; 0 for one that is not finite or not
    // above 0.
    static int64_t PercentageValue(double fraction);
};

} // namespace kelmo
