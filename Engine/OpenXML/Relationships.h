#pragma once

// The relationships of a package or of one part ("_rels/.rels", or
// "dir/_rels/name.rels" beside a part): one Relationship per "Relationship"
// element, in file order, then in order of addition. The parsed tree is kept
// and patched in place, so what is added or deleted shows in the saved part
// and everything else (other attributes, such as a target mode, and other
// elements) is written back as it was read.
//
// Elements are found by namespace URI and local name, whatever prefix the
// producer chose; new elements take the root's own prefix. Values are
// escaped when written.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmo {

class Relationship final : public Object {
public:
    // The element is borrowed from document, which the relationship keeps
    // alive, so a relationship held past its list still reads valid memory.
    static Ref<Relationship> Create(
        RefPtr<String> id, RefPtr<String> type, RefPtr<String> target, XMLTag* tag, RefPtr<XMLDocument> document)
    {
        return adoptRef(new Relationship(std::move(id), std::move(type), std::move(target), tag, std::move(document)));
    }

    String* GetId() const noexcept { return m_psId.get(); }
    String* GetType() const noexcept { return m_psType.get(); }
    String* GetTarget() const noexcept { return m_psTarget.get(); }
    XMLTag* GetXMLTag() const noexcept { return m_pXMLTag; }
    // "TargetMode" is "External": the target is a URI outside the package,
    // never a part to open.
    bool IsExternal() const;

private:
    Relationship(
        RefPtr<String> id, RefPtr<String> type, RefPtr<String> target, XMLTag* tag, RefPtr<XMLDocument> document)
        : m_psId(std::move(id)),
          m_psType(std::move(type)),
          m_psTarget(std::move(target)),
          m_pXMLTag(tag),
          m_pDocument(std::move(document))
    {
    }

    RefPtr<String> m_psId;
    RefPtr<String> m_psType;
    RefPtr<String> m_psTarget;
    XMLTag* m_pXMLTag;
    RefPtr<XMLDocument> m_pDocument;
};

class Relationships : public Object {
public:
    static Ref<Relationships> Create() { return adoptRef(new Relationships()); }

    // Fills the list from a relationships tree (kept); a null tree leaves an
    // empty list without a tree. False (list empty, tree dropped) when the
    // root is not a relationships element.
    bool ReadFromXML(RefPtr<XMLDocument> document);

    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    // The tree, made with its declaration and root when there is none.
    XMLDocument* GetOrCreateXMLDocument();

    uint32_t GetCount() const noexcept { return static_cast<uint32_t>(m_pRelationships.size()); }
    Relationship* GetRelationshipAt(uint32_t index) const noexcept
    {
        return index < m_pRelationships.size() ? m_pRelationships[index].get() : nullptr;
    }

    // Exact comparisons; the first match, borrowed; null for a null argument.
    String* GetTargetForID(const String* id) const;
    String* GetIDForTarget(const String* target) const;
    String* GetTargetForType(const String* type) const;
    String* GetIDForType(const String* type) const;
    Relationship* FindRelationshipForID(const String* id) const;
    // The targets of every relationship of the type, in order; null for none.
    RefPtr<Array> GetTargetsForType(const String* type) const;

    // A new relationship; its id ("rId%d", the first free number from
    // firstNumber) is handed back. Null for a null type or target, or when
    // no id is free.
    RefPtr<String> AddRelationship(const String* type, const String* target)
    {
        return AddRelationshipEx(type, target, 1);
    }
    RefPtr<String> AddRelationshipEx(const String* type, const String* target, uint32_t firstNumber);
    // Remove the first relationship with the id (or type): its element and
    // its entry. Nothing when none matches.
    void DeleteRelationship(const String* id);
    void DeleteRelationshipByType(const String* type);

    // "rId%d" for the first of n, n+1, ... that no id equals exactly; null
    // when every number up to the largest id is taken.
    RefPtr<String> GetUniqueReferenceID(uint32_t firstNumber) const;
    // The first of format(2), format(3), ... that is not the target (any
    // case) of a relationship of the type (exact); null for a format
    // without one "%d".
    RefPtr<String> DoGetNextUniqueSubItemFilename(const String* format, const String* type) const;

    // format with its one "%d" replaced by number; null when format has no
    // "%d", or another "%" than that one.
    static RefPtr<String> FormatNumbered(const String* format, uint32_t number);

protected:
    Relationships() = default;

private:
    void DeleteAt(size_t index);
    void DropIdIndex() const noexcept;

    std::vector<Ref<Relationship>> m_pRelationships;
    RefPtr<XMLDocument> m_pXMLDocument;
    // The index of the first relationship of each id, made when first asked
    // (a workbook's list names every sheet, and each sheet is found by id).
    mutable std::unordered_map<std::u16string, uint32_t> m_idIndex;
    mutable bool m_bIdsIndexed = false;
};

} // namespace kelmo
