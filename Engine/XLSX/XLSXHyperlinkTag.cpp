/*
 * Builds a model hyperlink from one hyperlink element, taking the target from the sheet's
 * relationships when the element carries a relationship id and from its location otherwise.
 * Nothing is cached, so each call reads the attributes again. The tag is a plain pointer and has
 * to outlive this object.
 */
#include "Engine/XLSX/XLSXHyperlinkTag.h"

#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

namespace {

// The value of the attribute whose local name is local in the namespace of
// relationships, whatever its prefix.
RefPtr<String> RelationshipId(const XMLTag& tag)
{
    for (uint32_t i = 0, count = tag.GetAttributeCount(); i < count; ++i) {
        XMLAttribute* attribute = tag.GetAttribute(i);
        std::u16string_view name = attribute->NameView();
        const size_t colon = name.find(u':');
        // "r:id" has its colon at 1 and leaves "id"; a plain "id" has no colon and is passed over.
        if (colon != std::u16string_view::npos && name.substr(colon + 1) == u"id")
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

RefPtr<String> NonEmpty(RefPtr<String> text)
{
    return text && !text->IsEmpty() ? text : nullptr;
}

} // namespace

RefPtr<String> XLSXHyperlinkTag::GetRef() const
{
    return XLSXXMLHelper::DecodedValue(*m_pXMLTag, u"ref");
}

RefPtr<SpreadsheetHyperlink> XLSXHyperlinkTag::CreateKelmoHyperlink(XLSXSheet& sheet) const
{
    RefPtr<String> id = RelationshipId(*m_pXMLTag);
    RefPtr<String> location = NonEmpty(XLSXXMLHelper::DecodedValue(*m_pXMLTag, u"location"));
    RefPtr<String> tooltip = NonEmpty(XLSXXMLHelper::DecodedValue(*m_pXMLTag, u"tooltip"));
    if (!id)
        return location ? SpreadsheetHyperlink::CreateFromTarget(nullptr, location.get(), tooltip.get()) : nullptr;
    Relationships* relationships = sheet.GetXLSXRelationships();
    Relationship* relationship = relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    String* target = relationship ? relationship->GetTarget() : nullptr;
    // An id that leads nowhere gives no link even beside a location, which alone would turn an
    // outside link into an inside one.
    if (!target || target->IsEmpty())
        return nullptr;
    return SpreadsheetHyperlink::CreateFromTarget(target, location.get(), tooltip.get());
}

} // namespace kelmo
