/*
 * Builds anchor records from parsed markers and value pairs, keeping the XML tag each came from.
 */
#include "Engine/Spreadsheet/Drawings/CellAnchor.h"

#include "Engine/OpenXML/SML_Anchors.h"

namespace kelmo {

RefPtr<CellAnchor> CellAnchor::CreateFromMarker(const SML_MarkerBase* marker)
{
    Ref<CellAnchor> anchor = Create(marker ? marker->GetXMLTag() : nullptr);
    if (!marker)
        return anchor;
    // An unreadable index abandons the half-filled record, so a caller gets a complete anchor or
    // null. An absent element keeps the default 0.
    if (marker->m_pSML_col && !SML_MarkerBase::ReadIndex(marker->m_pSML_col.get(), &anchor->m_uiCol))
        return nullptr;
    if (marker->m_pSML_row && !SML_MarkerBase::ReadIndex(marker->m_pSML_row.get(), &anchor->m_uiRow))
        return nullptr;
    // Each call passes null for the other axis, so one lambda serves both element types through
    // their common base.
    auto offset = [](const RefPtr<SML_colOff>& colOff, const RefPtr<SML_rowOff>& rowOff) {
        const OpenXMLBase* element = colOff ? static_cast<const OpenXMLBase*>(colOff.get()) : rowOff.get();
        return SML_ST_UniversalMeasure::ToLogicalUnit(element ? element->GetCText() : nullptr);
    };
    anchor->m_luColOff = offset(marker->m_pSML_colOff, nullptr);
    anchor->m_luRowOff = offset(nullptr, marker->m_pSML_rowOff);
    return anchor;
}

Ref<AnchorXY> AnchorXY::CreateFromPair(XMLTag* tag, const String* x, const String* y)
{
    Ref<AnchorXY> anchor = Create(tag);
    anchor->m_luX = SML_ST_UniversalMeasure::ToLogicalUnit(x);
    anchor->m_luY = SML_ST_UniversalMeasure::ToLogicalUnit(y);
    return anchor;
}

} // namespace kelmo
