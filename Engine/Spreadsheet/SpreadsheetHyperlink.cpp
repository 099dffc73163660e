/*
 * Builds hyperlinks from target, location and tooltip strings, and copies them. The link type set
 * on creation tells Clone which destination member to carry over.
 */
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"

namespace kelmo {

Ref<SpreadsheetHyperlink> SpreadsheetHyperlink::Clone() const
{
    Ref<SpreadsheetHyperlink> copy = Create();
    CopyKelmoHyperlinkMembers(*copy);
    // The reference is cloned, so the two links do not share one object.
    if (GetHyperlinkType() == kTypeDefinedName)
        copy->SetDefinedName(m_definedName.get());
    else if (GetHyperlinkType() == kTypePlaceInWorkbook && m_destinationReference)
        copy->m_destinationReference = m_destinationReference->Clone();
    return copy;
}

RefPtr<SpreadsheetHyperlink> SpreadsheetHyperlink::CreateFromTarget(
    const String* target, const String* location, const String* tooltip)
{
    const bool hasTarget = target && target->Length() > 0;
    const bool hasLocation = location && location->Length() > 0;
    // Null and empty count alike, and a tooltip alone makes no link.
    if (!hasTarget && !hasLocation)
        return nullptr;
    Ref<SpreadsheetHyperlink> link = Create();
    link->SetScreenTip(tooltip);
    if (hasTarget) {
        std::u16string url(target->View());
        // Target "a.xlsx" with location "S!B2" gives "a.xlsx#S!B2"; the location is not parsed on
        // this path.
        if (hasLocation) {
            url += u'#';
            url += location->View();
        }
        link->SetHyperlinkType(kTypeURL);
        link->SetURL(String::Create(std::move(url)).get());
        return link;
    }
    Ref<String> text = String::Create(location->View());
    // Parsing comes first, so a defined name is whatever text fails to parse as a reference.
    if (RefPtr<SpreadsheetReference> reference = SpreadsheetReference::ParseReference(false, text.get())) {
        link->SetHyperlinkType(kTypePlaceInWorkbook);
        link->SetCell(reference.get());
    } else {
        link->SetHyperlinkType(kTypeDefinedName);
        link->SetDefinedName(text.get());
    }
    return link;
}

} // namespace kelmo
