#pragma once

// A stack of DrawingML elements that together hold the properties of one
// paragraph or run: level 0 is the most specific (the paragraph's "a:pPr",
// the run's "a:rPr"), then the list-style levels it inherits from its own
// shape, its placeholder parents and the master. Every search runs from
// level 0 outwards and stops at the first level that answers, so a nearer
// level always wins. The stack holds a reference on each element.
//
// Children are matched by local name in the DrawingML namespace when a
// scope is given (whatever prefix the producer chose), else by local name.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace kelmo {

class OpenXMLTagHierarchy {
public:
    explicit OpenXMLTagHierarchy(const DrawingMLScope* scope = nullptr) : m_scope(scope) { }
    virtual ~OpenXMLTagHierarchy() = default;

    // Appends the element as the next, less specific level; null is skipped
    // so callers can pass look-ups that found nothing.
    void AddTagToHierarchy(XMLTag* tag);
    void ClearTags() { m_xmlTags.clear(); }

    // The first child named local in the first level that has one; null
    // when none.
    XMLTag* FindSubTag(std::u16string_view local) const;
    // The first child named exactly qualified ("a:spcBef"), level by level.
    XMLTag* FindSubTagLiteral(std::u16string_view qualified) const;
    // At the first level that has a child named as any of locals, that
    // level's first such child in document order.
    XMLTag* FindSubTagFromSet(std::initializer_list<std::u16string_view> locals) const;
    // The level element FindSubTagFromSet would have answered from.
    XMLTag* FindParentTagContainingSubTagFromSet(std::initializer_list<std::u16string_view> locals) const;
    // The attribute of the first level that carries it, unquoted; null when
    // none does.
    RefPtr<String> FindUnquotedAttributeValue(const char16_t* name) const;
    // The integer value of the first level whose value is not -1 (absent
    // counts as -1); -1 when none.
    int32_t FindIntAttributeValue(const char16_t* name) const;

    XMLTag* GetTagAtLevel(uint32_t level) const { return level < m_xmlTags.size() ? m_xmlTags[level].get() : nullptr; }
    uint32_t CountLevelsInHierarchy() const { return static_cast<uint32_t>(m_xmlTags.size()); }

protected:
    bool Matches(const XMLTag* child, std::u16string_view local) const;

    std::vector<RefPtr<XMLTag>> m_xmlTags;
    const DrawingMLScope* m_scope;
};

class ShapeTextParagraphStyleTagHierarchy : public OpenXMLTagHierarchy {
public:
    using OpenXMLTagHierarchy::OpenXMLTagHierarchy;

    // The bullet element of the nearest level that has one of "a:buNone",
    // "a:buChar", "a:buBlip", "a:buAutoNum": kind 0 none, 1 character or
    // picture, 2 automatic numbering. False with kind 0 when no level has
    // one.
    bool GetListStyle(int* kind, XMLTag** bullet = nullptr) const;
    uint32_t GetListLevel() const { return m_uiListLevel; }
    void SetListLevel(uint32_t level) { m_uiListLevel = level; }

private:
    uint32_t m_uiListLevel = 0;
};

class ShapeTextCharacterStyleTagHierarchy : public OpenXMLTagHierarchy {
public:
    using OpenXMLTagHierarchy::OpenXMLTagHierarchy;

    uint32_t GetListLevel() const { return m_uiListLevel; }
    void SetListLevel(uint32_t level) { m_uiListLevel = level; }

private:
    uint32_t m_uiListLevel = 0;
};

} // namespace kelmo
