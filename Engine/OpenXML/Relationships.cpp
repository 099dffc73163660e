/*
 * Keeps a list of relationships in step with the XML document it was read from or that is built on
 * the first add. Lookups by type or target scan the list in order, while lookups by id go through
 * a hash index that is filled on first use and stores list positions. Adding appends to the list,
 * the XML and a filled index; deleting shifts positions, so it drops the index. New ids and
 * numbered file names are found by trying candidates against the current list.
 */
#include "Engine/OpenXML/Relationships.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/Unicode.h"

#include <limits>
#include <string>

namespace kelmo {

namespace {

// Two nulls don't match, so searching by null finds nothing and deleting by null removes nothing,
// even when an entry lacks that attribute.
bool Same(const String* a, const String* b)
{
    return a && b && a->View() == b->View();
}

} // namespace

bool Relationship::IsExternal() const
{
    // Without a tag there is no mode to read, so the relationship counts as internal.
    if (!m_pXMLTag)
        return false;
    RefPtr<String> mode = m_pXMLTag->GetUnquotedAttributeValue(KSTR("TargetMode"));
    return mode && mode->View() == u"External";
}

bool Relationships::ReadFromXML(RefPtr<XMLDocument> document)
{
    // Old state goes first, so a failed read leaves an empty list and no document. A null document
    // also empties it but counts as success.
    m_pRelationships.clear();
    DropIdIndex();
    m_pXMLDocument = nullptr;
    if (!document)
        return true;
    XMLTag* root = document->GetRootTag();
    XMLNamespaceScope scope;
    if (!root || !scope.NameIs(*root, OpenXMLNamespaces::kPackageRelationships, u"Relationships"))
        return false;
    scope.Enter(*root);
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        // Other children are skipped without failing the read; they stay in the document but get
        // no list entry.
        if (!scope.NameIs(*child, OpenXMLNamespaces::kPackageRelationships, u"Relationship"))
            continue;
        m_pRelationships.push_back(Relationship::Create(child->GetUnquotedAttributeValue(KSTR("Id")),
            child->GetUnquotedAttributeValue(KSTR("Type")), child->GetUnquotedAttributeValue(KSTR("Target")), child,
            document));
    }
    // Moved only after the loop, since each relationship created there is also given the document.
    m_pXMLDocument = std::move(document);
    return true;
}

// A document that was read is returned as it stands. Otherwise a header and an empty root are
// built once and kept for later adds.
XMLDocument* Relationships::GetOrCreateXMLDocument()
{
    if (m_pXMLDocument)
        return m_pXMLDocument.get();
    Ref<XMLDocument> document = XMLDocument::Create();
    XMLTag* header = document->GetHeaderTag();
    header->SetName(KSTR("xml"));
    header->AddAttributeEx(KSTR("version"), KSTR("1.0"), false, true);
    header->AddAttributeEx(KSTR("encoding"), KSTR("UTF-8"), false, true);
    header->AddAttributeEx(KSTR("standalone"), KSTR("yes"), false, true);
    XMLTag* root = document->GetRootTag();
    root->SetName(KSTR("Relationships"));
    Ref<String> uri = String::Create(OpenXMLNamespaces::kPackageRelationships);
    root->AddAttributeEx(KSTR("xmlns"), uri.get(), true, true);
    m_pXMLDocument = std::move(document);
    return m_pXMLDocument.get();
}

Relationship* Relationships::FindRelationshipForID(const String* id) const
{
    if (!id)
        return nullptr;
    // The index is rebuilt in one pass after a drop. emplace keeps the first entry for a repeated
    // id, which agrees with the front-to-back scan in DeleteRelationship.
    if (!m_bIdsIndexed) {
        m_idIndex.clear();
        m_idIndex.reserve(m_pRelationships.size());
        for (size_t i = 0; i < m_pRelationships.size(); ++i) {
            if (String* own = m_pRelationships[i]->GetId())
                m_idIndex.emplace(std::u16string(own->View()), static_cast<uint32_t>(i));
        }
        m_bIdsIndexed = true;
    }
    auto found = m_idIndex.find(std::u16string(id->View()));
    return found == m_idIndex.end() ? nullptr : m_pRelationships[found->second].get();
}

// Must follow any change that moves existing entries: after erasing position 1, the entry at 2
// sits at 1 and a stored 2 would be wrong.
void Relationships::DropIdIndex() const noexcept
{
    m_idIndex.clear();
    m_bIdsIndexed = false;
}

String* Relationships::GetTargetForID(const String* id) const
{
    Relationship* relationship = FindRelationshipForID(id);
    return relationship ? relationship->GetTarget() : nullptr;
}

String* Relationships::GetIDForTarget(const String* target) const
{
    for (const Ref<Relationship>& relationship : m_pRelationships) {
        if (Same(relationship->GetTarget(), target))
            return relationship->GetId();
    }
    return nullptr;
}

String* Relationships::GetTargetForType(const String* type) const
{
    for (const Ref<Relationship>& relationship : m_pRelationships) {
        if (Same(relationship->GetType(), type))
            return relationship->GetTarget();
    }
    return nullptr;
}

String* Relationships::GetIDForType(const String* type) const
{
    for (const Ref<Relationship>& relationship : m_pRelationships) {
        if (Same(relationship->GetType(), type))
            return relationship->GetId();
    }
    return nullptr;
}

RefPtr<Array> Relationships::GetTargetsForType(const String* type) const
{
    // Created on the first match, so no match gives null and not an empty array.
    RefPtr<MutableArray> targets;
    for (const Ref<Relationship>& relationship : m_pRelationships) {
        if (!Same(relationship->GetType(), type))
            continue;
        if (!targets)
            targets = MutableArray::Create();
        targets->Add(relationship->GetTarget());
    }
    return targets;
}

RefPtr<String> Relationships::AddRelationshipEx(const String* type, const String* target, uint32_t firstNumber)
{
    if (!type || !target)
        return nullptr;
    // The id is settled before any XML is touched, so running out of ids leaves no half-made tag
    // behind.
    RefPtr<String> id = GetUniqueReferenceID(firstNumber);
    if (!id)
        return nullptr;
    XMLTag* root = GetOrCreateXMLDocument()->GetRootTag();
    XMLTag* tag = root->CreateSubTag(OpenXMLHelper::NameWithRootPrefix(*root, u"Relationship").get(), false);
    // Escaped: a target may hold "&" or a quote.
    tag->AddAttributeEx(KSTR("Id"), id.get(), true, true);
    Ref<String> typeCopy = type->Copy();
    Ref<String> targetCopy = target->Copy();
    tag->AddAttributeEx(KSTR("Type"), typeCopy.get(), true, true);
    tag->AddAttributeEx(KSTR("Target"), targetCopy.get(), true, true);
    // Runs before push_back, when the size equals the new entry's position: with three entries,
    // the fourth is stored as 3.
    if (m_bIdsIndexed)
        m_idIndex.emplace(std::u16string(id->View()), static_cast<uint32_t>(m_pRelationships.size()));
    m_pRelationships.push_back(
        Relationship::Create(id, std::move(typeCopy), std::move(targetCopy), tag, m_pXMLDocument));
    return id;
}

// The index must be below the list size; it isn't checked here.
void Relationships::DeleteAt(size_t index)
{
    // This reference keeps the relationship alive past the erase, because its tag is still needed
    // to remove the element from the root.
    Ref<Relationship> relationship = m_pRelationships[index];
    m_pRelationships.erase(m_pRelationships.begin() + static_cast<std::ptrdiff_t>(index));
    DropIdIndex();
    if (m_pXMLDocument && relationship->GetXMLTag())
        m_pXMLDocument->GetRootTag()->DeleteSubTag(relationship->GetXMLTag());
}

void Relationships::DeleteRelationship(const String* id)
{
    for (size_t i = 0; i < m_pRelationships.size(); ++i) {
        // Returning at once matters, as the erase shifts the list under the loop. Only the first
        // match goes.
        if (Same(m_pRelationships[i]->GetId(), id))
            return DeleteAt(i);
    }
}

void Relationships::DeleteRelationshipByType(const String* type)
{
    for (size_t i = 0; i < m_pRelationships.size(); ++i) {
        if (Same(m_pRelationships[i]->GetType(), type))
            return DeleteAt(i);
    }
}

RefPtr<String> Relationships::GetUniqueReferenceID(uint32_t firstNumber) const
{
    // Each taken id rules out one candidate, so at most count + 1 are tried.
    uint64_t number = firstNumber;
    for (size_t tried = 0; tried <= m_pRelationships.size(); ++tried, ++number) {
        // Ids stay within a signed 32-bit number. The 64-bit counter can't wrap back to small
        // numbers on the way, so a start above 2147483647 gives null immediately.
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return nullptr;
        Ref<String> candidate = String::Create(u"rId" + Unicode::DecodeUTF8Lossy(std::to_string(number)));
        // With rId1 and rId2 taken and a start of 1, the third and last try returns rId3.
        if (!FindRelationshipForID(candidate.get()))
            return RefPtr<String>(std::move(candidate));
    }
    return nullptr;
}

RefPtr<String> Relationships::DoGetNextUniqueSubItemFilename(const String* format, const String* type) const
{
    // Numbering starts at 2. An entry can block only one candidate, so with three entries the
    // names for 2 to 5 are enough to find a free one.
    for (uint32_t number = 2, tried = 0; tried <= m_pRelationships.size(); ++number, ++tried) {
        RefPtr<String> candidate = FormatNumbered(format, number);
        if (!candidate)
            return nullptr;
        bool taken = false;
        for (const Ref<Relationship>& relationship : m_pRelationships) {
            // Only targets of the same type compete, and case is ignored: "Part2.xml" blocks
            // "part2.xml".
            if (Same(relationship->GetType(), type) && relationship->GetTarget()
                && Unicode::EqualsIgnoringCase(relationship->GetTarget()->View(), candidate->View())) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return candidate;
    }
    return nullptr;
}

// Accepts a format with exactly one "%d" and no other percent sign, and returns null for the rest.
// "part%d.xml" with 2 gives "part2.xml", while "part%02d.xml" and "%d%%" are refused.
RefPtr<String> Relationships::FormatNumbered(const String* format, uint32_t number)
{
    if (!format)
        return nullptr;
    std::u16string_view text = format->View();
    size_t at = text.find(u'%');
    // The npos test has to come first, because substr throws when its start lies past the end. A
    // lone "%" at the end yields one character and fails the comparison.
    if (at == std::u16string_view::npos || text.substr(at, 2) != u"%d"
        || text.find(u'%', at + 2) != std::u16string_view::npos)
        return nullptr;
    std::u16string result(text.substr(0, at));
    result += Unicode::DecodeUTF8Lossy(std::to_string(number));
    result += text.substr(at + 2);
    return String::Create(std::move(result));
}

} // namespace kelmo
