/*
 * Turns a parsed drawing anchor into plain numbers and finds the tag of the object it holds.
 * FromAnchor tells the anchor's kind from the element's class, and the small helpers read its
 * markers and sizes, with each number going through Whole. Nothing is kept between calls.
 */
#include "Engine/XLSX/XLSXDrawingAnchor.h"

#include "Engine/OpenXML/OpenXMLHelper.h"

#include <cmath>

namespace kelmo {

namespace {

// A number of EMU or a cell index, read as a double so no text overflows,
// then held within 64 bits.
int64_t Whole(const String* text)
{
    double value = text ? OpenXMLHelper::RealFromString(text) : 0;
    if (!std::isfinite(value))
        return 0;
    // The bounds sit just inside the 64-bit range (about 9.22e18), because casting a double beyond
    // it is undefined. A value of 1e19 gives INT64_MAX, and 12.7 is cut to 12.
    if (value >= 9.2e18)
        return INT64_MAX;
    if (value <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

int64_t Text(const OpenXMLBase* element)
{
    return element ? Whole(element->GetCText()) : 0;
}

XLSXCellMarker Marker(const SML_MarkerBase* element)
{
    XLSXCellMarker marker;
    if (!element)
        return marker;
    marker.col = Text(element->m_pSML_col.get());
    marker.colOff = Text(element->m_pSML_colOff.get());
    marker.row = Text(element->m_pSML_row.get());
    marker.rowOff = Text(element->m_pSML_rowOff.get());
    return marker;
}

void Extent(const SML_ext* ext, XLSXDrawingAnchor& anchor)
{
    anchor.cx = ext ? Whole(ext->m_psCx.get()) : 0;
    anchor.cy = ext ? Whole(ext->m_psCy.get()) : 0;
}

} // namespace

// The object range, firstObject and objectCount, stays 0 here. An element of none of the three
// classes comes back as a two-cell anchor of zeros, the struct's defaults.
XLSXDrawingAnchor XLSXDrawingAnchor::FromAnchor(const SML_anchor_Base& element)
{
    XLSXDrawingAnchor anchor;
    if (auto* twoCell = DynamicCast<SML_twoCellAnchor>(&element)) {
        anchor.kind = Kind::TwoCell;
        anchor.from = Marker(twoCell->m_pSML_from_.get());
        anchor.to = Marker(twoCell->m_pSML_to.get());
    } else if (auto* oneCell = DynamicCast<SML_oneCellAnchor>(&element)) {
        anchor.kind = Kind::OneCell;
        anchor.from = Marker(oneCell->m_pSML_from_.get());
        Extent(oneCell->m_pSML_ext.get(), anchor);
    } else if (auto* absolute = DynamicCast<SML_absoluteAnchor>(&element)) {
        anchor.kind = Kind::Absolute;
        const SML_pos* pos = absolute->m_pSML_pos.get();
        anchor.x = pos ? Whole(pos->m_psX.get()) : 0;
        anchor.y = pos ? Whole(pos->m_psY.get()) : 0;
        Extent(absolute->m_pSML_ext.get(), anchor);
    }
    return anchor;
}

XMLTag* XLSXDrawingAnchor::FirstObjectTag(const SML_anchor_Base& anchor)
{
    // The order of this list decides when an anchor holds several objects; one without a tag is
    // passed over for the next.
    for (const OpenXMLBase* object : { static_cast<const OpenXMLBase*>(anchor.m_pSML_sp_.get()),
             static_cast<const OpenXMLBase*>(anchor.m_pSML_cxnSp_.get()),
             static_cast<const OpenXMLBase*>(anchor.m_pSML_pic_.get()),
             static_cast<const OpenXMLBase*>(anchor.m_pSML_grpSp_.get()),
             static_cast<const OpenXMLBase*>(anchor.m_pSML_graphicFrame_.get()) }) {
        if (object && object->GetXMLTag())
            return object->GetXMLTag();
    }
    return nullptr;
}

} // namespace kelmo
