/*
 * Answers property look-ups over a stack of XML elements kept nearest first, by plain linear scans
 * from level 0 outwards. The child searches compare names through Matches, apart from the literal
 * one, which compares the whole prefixed name; the attribute searches ask the level elements
 * themselves. Precedence comes from nothing but the order of the AddTagToHierarchy calls.
 * GetListStyle builds on the set search and turns the winning bullet element into a kind.
 */
#include "Engine/OpenXMLReaderWriter/OpenXMLTagHierarchy.h"

#include "Engine/OpenXML/OpenXMLHelper.h"

namespace kelmo {

void OpenXMLTagHierarchy::AddTagToHierarchy(XMLTag* tag)
{
    if (tag)
        m_xmlTags.emplace_back(tag);
}

bool OpenXMLTagHierarchy::Matches(const XMLTag* child, std::u16string_view local) const
{
    if (!child)
        return false;
    if (m_scope)
        return m_scope->Is(child, DrawingMLScope::Ns::A, local);
    return DrawingMLScope::Local(child) == local;
}

XMLTag* OpenXMLTagHierarchy::FindSubTag(std::u16string_view local) const
{
    return FindSubTagFromSet({ local });
}

XMLTag* OpenXMLTagHierarchy::FindSubTagLiteral(std::u16string_view qualified) const
{
    for (const RefPtr<XMLTag>& level : m_xmlTags) {
        uint32_t count = level->GetSubTagCount();
        for (uint32_t i = 0; i < count; ++i) {
            XMLTag* child = level->GetSubTag(i);
            if (child && child->NameView() == qualified)
                return child;
        }
    }
    return nullptr;
}

XMLTag* OpenXMLTagHierarchy::FindSubTagFromSet(std::initializer_list<std::u16string_view> locals) const
{
    for (const RefPtr<XMLTag>& level : m_xmlTags) {
        uint32_t count = level->GetSubTagCount();
        for (uint32_t i = 0; i < count; ++i) {
            XMLTag* child = level->GetSubTag(i);
            // The names are tried inside the child loop, so document order decides and not the
            // order of locals: with "buChar" ahead of "buNone" in one level, "buChar" is returned
            // although "buNone" is listed first.
            for (std::u16string_view local : locals) {
                if (Matches(child, local))
                    return child;
            }
        }
    }
    return nullptr;
}

XMLTag* OpenXMLTagHierarchy::FindParentTagContainingSubTagFromSet(
    std::initializer_list<std::u16string_view> locals) const
{
    for (const RefPtr<XMLTag>& level : m_xmlTags) {
        uint32_t count = level->GetSubTagCount();
        for (uint32_t i = 0; i < count; ++i) {
            XMLTag* child = level->GetSubTag(i);
            for (std::u16string_view local : locals) {
                if (Matches(child, local))
                    return level.get();
            }
        }
    }
    return nullptr;
}

RefPtr<String> OpenXMLTagHierarchy::FindUnquotedAttributeValue(const char16_t* name) const
{
    for (const RefPtr<XMLTag>& level : m_xmlTags) {
        if (RefPtr<String> value = DrawingMLScope::Attr(level.get(), name))
            return value;
    }
    return nullptr;
}

int32_t OpenXMLTagHierarchy::FindIntAttributeValue(const char16_t* name) const
{
    for (const RefPtr<XMLTag>& level : m_xmlTags) {
        RefPtr<String> value = DrawingMLScope::Attr(level.get(), name);
        if (!value)
            continue;
        // A value that reads as -1 passes the search on, while 0 ends it: levels holding -1, 0 and
        // 5 give 0.
        int32_t number = OpenXMLHelper::NumberFromString(value.get());
        if (number != -1)
            return number;
    }
    return -1;
}

bool ShapeTextParagraphStyleTagHierarchy::GetListStyle(int* kind, XMLTag** bullet) const
{
    XMLTag* found = FindSubTagFromSet({ u"buNone", u"buChar", u"buBlip", u"buAutoNum" });
    // Written before the not-found exit, so the caller's pointer becomes null and does not keep an
    // earlier element.
    if (bullet)
        *bullet = found;
    if (!found) {
        *kind = 0;
        return false;
    }
    std::u16string_view local = DrawingMLScope::Local(found);
    *kind = local == u"buNone" ? 0 : local == u"buAutoNum" ? 2 : 1;
    return true;
}

} // namespace kelmo
