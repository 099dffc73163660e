#include "Engine/XLSX/XLSXDrawingAnchor.h"

#include "Engine/OpenXML/OpenXMLHelper.h"

#include <cmath>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// A number of EMU or a cell index, read as a double so no text overflows,
// then held within 64 bits.
int64_t Whole(const String* text)
{
    double value = text ? OpenXMLHelper::RealFromString(text) : 0;
    if (!std::isfinite(value))
        return 0;
    if (value >= 9.2e18)
        return INT64_MAX;
    if (value <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

int64_t ChildText(const DrawingMLScope& scope, const XMLTag* marker, std::u16string_view local)
{
    XMLTag* child = scope.Child(marker, Ns::XDR, local);
    if (!child)
        return 0;
    Ref<String> text = child->GetCTextNow(true);
    return Whole(text.get());
}

int64_t Attribute(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> text = DrawingMLScope::Attr(tag, name);
    return Whole(text.get());
}

XLSXCellMarker Marker(const DrawingMLScope& scope, const XMLTag* anchor, std::u16string_view local)
{
    XLSXCellMarker marker;
    XMLTag* element = scope.Child(anchor, Ns::XDR, local);
    marker.col = ChildText(scope, element, u"col");
    marker.colOff = ChildText(scope, element, u"colOff");
    marker.row = ChildText(scope, element, u"row");
    marker.rowOff = ChildText(scope, element, u"rowOff");
    return marker;
}

} // namespace

std::optional<XLSXDrawingAnchor> XLSXDrawingAnchor::Read(const DrawingMLScope& scope, const XMLTag* element)
{
    XLSXDrawingAnchor anchor;
    if (scope.Is(element, Ns::XDR, u"twoCellAnchor"))
        anchor.kind = Kind::TwoCell;
    else if (scope.Is(element, Ns::XDR, u"oneCellAnchor"))
        anchor.kind = Kind::OneCell;
    else if (scope.Is(element, Ns::XDR, u"absoluteAnchor"))
        anchor.kind = Kind::Absolute;
    else
        return std::nullopt;
    if (anchor.kind != Kind::Absolute)
        anchor.from = Marker(scope, element, u"from");
    if (anchor.kind == Kind::TwoCell)
        anchor.to = Marker(scope, element, u"to");
    if (anchor.kind == Kind::Absolute) {
        XMLTag* position = scope.Child(element, Ns::XDR, u"pos");
        anchor.x = Attribute(position, u"x");
        anchor.y = Attribute(position, u"y");
    }
    if (anchor.kind != Kind::TwoCell) {
        XMLTag* extent = scope.Child(element, Ns::XDR, u"ext");
        anchor.cx = Attribute(extent, u"cx");
        anchor.cy = Attribute(extent, u"cy");
    }
    return anchor;
}

} // namespace kelmo
