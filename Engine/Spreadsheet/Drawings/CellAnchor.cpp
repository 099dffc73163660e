#include "Engine/Spreadsheet/Drawings/CellAnchor.h"

#include "Engine/OpenXML/SML_Anchors.h"

namespace kelmo {

RefPtr<CellAnchor> CellAnchor::CreateFromMarker(const SML_CT_Marker& marker)
{
    Ref<CellAnchor> anchor = Create(marker.GetXMLTag());
    if (marker.GetCol() && !SML_CT_Marker::ReadIndex(marker.GetCol(), &anchor->m_uiCol))
        return nullptr;
    if (marker.GetRow() && !SML_CT_Marker::ReadIndex(marker.GetRow(), &anchor->m_uiRow))
        return nullptr;
    anchor->m_luColOff = SML_ST_UniversalMeasure::ToLogicalUnit(SML_CT_Marker::ValueText(marker.GetColOff()).get());
    anchor->m_luRowOff = SML_ST_UniversalMeasure::ToLogicalUnit(SML_CT_Marker::ValueText(marker.GetRowOff()).get());
    return anchor;
}

Ref<AnchorXY> AnchorXY::CreateFromPair(const SML_CT_Pair& pair)
{
    Ref<AnchorXY> anchor = Create(pair.GetXMLTag());
    anchor->m_luX = SML_ST_UniversalMeasure::ToLogicalUnit(pair.GetFirst());
    anchor->m_luY = SML_ST_UniversalMeasure::ToLogicalUnit(pair.GetSecond());
    return anchor;
}

} // namespace kelmo
