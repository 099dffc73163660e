/*
 * Holds a package's content types in two places: the parsed XML tree and the parts kept in
 * members. ReadFromXML stores the tree and offers its Override entries to the package code, which
 * may hand parts back to this object. Type lookups read the tree alone, while name searches start
 * from the held parts. Adding or removing an override by name updates both. Until ReadFromXML has
 * succeeded there is no tree: lookups give null, and additions change only the held parts, if
 * anything.
 */
#include "Engine/OpenXML/ContentTypes.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/Relationships.h"
#include "Platform/Foundation/Unicode.h"

#include <string>

namespace kelmo {

namespace {

// One leading slash is dropped from each side, so "/word/styles.xml" and "Word/Styles.xml" are the
// same part.
bool SamePartName(std::u16string_view a, std::u16string_view b)
{
    return Unicode::EqualsIgnoringCase(OpenXMLHelper::WithoutLeadingSlash(a), OpenXMLHelper::WithoutLeadingSlash(b));
}

// Equal for two texts exactly when EqualsIgnoringCase holds of them.
std::u16string FoldedKey(std::u16string_view text)
{
    // Plain ASCII text is folded by hand below. A single unit from 0x80 up sends the whole text
    // through FoldCase instead, since those letters need the Unicode rules.
    for (char16_t unit : text) {
        if (unit >= 0x80)
            return Unicode::FoldCase(text);
    }
    std::u16string key(text);
    // In ASCII a capital and its small letter lie 32 apart: 'A' is 65 and 'a' is 97. Other units,
    // such as digits, dots and slashes, stay as they are.
    for (char16_t& unit : key) {
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit + 32);
    }
    return key;
}

// The extension of a part name's last segment; empty without one.
std::u16string_view ExtensionOf(std::u16string_view path)
{
    // The directory is cut off first so that a dot in a folder name doesn't count: "a.b/file" has
    // no extension, while "_rels/.rels" gives "rels". The result is a view into path and lives no
    // longer than its text.
    size_t slash = path.rfind(u'/');
    std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view() : file.substr(dot + 1);
}

} // namespace

bool ContentTypes::ReadFromXML(Ref<XMLDocument> document)
{
    XMLTag* root = document->GetRootTag();
    XMLNamespaceScope scope;
    // A missing or foreign root is refused before anything is stored, so a false return leaves the
    // object as it was. The other methods rely on this when they use the root of a stored tree
    // without a null check.
    if (!root || !scope.NameIs(*root, OpenXMLNamespaces::kContentTypes, u"Types"))
        return false;
    // Stored before the walk because each part made below is given this reference along with its
    // element.
    m_pXMLDocument = document;
    scope.Enter(*root);
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Override")) {
            RefPtr<String> name = child->GetUnquotedAttributeValue(KSTR("PartName"));
            RefPtr<String> type = child->GetUnquotedAttributeValue(KSTR("ContentType"));
            // An Override lacking either attribute makes no part, but its element stays in the
            // tree.
            if (!name || !type)
                continue;
            Ref<ContentTypePart> part = ContentTypePart::Create(name.releaseNonNull(), type.releaseNonNull());
            part->SetXMLTag(child, m_pXMLDocument);
            if (m_pOpenXMLDocument)
                m_pOpenXMLDocument->PossiblyRetainContentTypePart(part.get(), *this);
            else
                OpenXMLDocument::RetainPackagePart(part.get(), *this);
        } else if (scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Default")) {
            RefPtr<String> extension = child->GetUnquotedAttributeValue(KSTR("Extension"));
            if (!extension)
                continue;
            // Only these two extensions are copied into fields. Other Defaults are looked up in
            // the tree when needed.
            if (Unicode::EqualsIgnoringCase(extension->View(), u"rels"))
                m_psRelsContentType = child->GetUnquotedAttributeValue(KSTR("ContentType"));
            else if (Unicode::EqualsIgnoringCase(extension->View(), u"xml"))
                m_psXmlContentType = child->GetUnquotedAttributeValue(KSTR("ContentType"));
        }
    }
    return true;
}

// Walks the tree on each call. An Override ends the search at once, whereas a matching Default is
// only remembered, because an Override for the same name may still follow it.
RefPtr<String> ContentTypes::GetContentTypeForPartName(const String* name) const
{
    if (!name || !m_pXMLDocument)
        return nullptr;
    XMLTag* root = m_pXMLDocument->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    std::u16string_view path = OpenXMLHelper::WithoutLeadingSlash(name->View());
    std::u16string_view extension = ExtensionOf(path);
    RefPtr<String> byDefault;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Override")) {
            RefPtr<String> partName = child->GetUnquotedAttributeValue(KSTR("PartName"));
            // The first matching Override decides even if it has no ContentType; the result is
            // then null and no Default is used.
            if (partName && SamePartName(partName->View(), path))
                return child->GetUnquotedAttributeValue(KSTR("ContentType"));
        } else if (!byDefault && scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Default")) {
            RefPtr<String> candidate = child->GetUnquotedAttributeValue(KSTR("Extension"));
            // A Default without a ContentType leaves byDefault null, so a later one for the same
            // extension can still supply the type.
            if (candidate && !extension.empty() && Unicode::EqualsIgnoringCase(candidate->View(), extension))
                byDefault = child->GetUnquotedAttributeValue(KSTR("ContentType"));
        }
    }
    return byDefault;
}

// Builds both maps in one pass, following the same precedence as GetContentTypeForPartName. The
// two must be changed together, or a name could get different types from them.
ContentTypes::PartNameTypes::PartNameTypes(const ContentTypes& types)
{
    XMLTag* root = types.m_pXMLDocument ? types.m_pXMLDocument->GetRootTag() : nullptr;
    if (!root)
        return;
    m_bTree = true;
    XMLNamespaceScope scope;
    scope.Enter(*root);
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Override")) {
            RefPtr<String> partName = child->GetUnquotedAttributeValue(KSTR("PartName"));
            if (!partName)
                continue;
            std::u16string key = FoldedKey(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
            // A null type is stored too, so that For finds the entry and returns null rather than
            // going on to the Default.
            if (!m_overrides.count(key))
                m_overrides.emplace(std::move(key), child->GetUnquotedAttributeValue(KSTR("ContentType")));
        } else if (scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Default")) {
            RefPtr<String> extension = child->GetUnquotedAttributeValue(KSTR("Extension"));
            if (!extension)
                continue;
            std::u16string key = FoldedKey(extension->View());
            if (m_defaults.count(key))
                continue;
            // Unlike an Override, a Default without a type is not recorded, which leaves its key
            // free for a later one.
            if (RefPtr<String> type = child->GetUnquotedAttributeValue(KSTR("ContentType")))
                m_defaults.emplace(std::move(key), std::move(type));
        }
    }
}

RefPtr<String> ContentTypes::PartNameTypes::For(const String* name) const
{
    if (!name || !m_bTree)
        return nullptr;
    // As GetContentTypeForPartName compares: the name's leading "/" is
    // dropped there before the comparison drops one more.
    std::u16string_view path = OpenXMLHelper::WithoutLeadingSlash(name->View());
    auto found = m_overrides.find(FoldedKey(OpenXMLHelper::WithoutLeadingSlash(path)));
    if (found != m_overrides.end())
        return found->second;
    std::u16string_view extension = ExtensionOf(path);
    // A name without an extension matches no Default, not even one whose Extension attribute is
    // empty.
    if (extension.empty())
        return nullptr;
    auto byDefault = m_defaults.find(FoldedKey(extension));
    return byDefault == m_defaults.end() ? nullptr : byDefault->second;
}

// Does not add the part to any list; AddPartNameOverride does that. Without a tree the part is
// left with no element.
void ContentTypes::CreateOverrideTag(ContentTypePart& part)
{
    if (!m_pXMLDocument)
        return;
    XMLTag* root = m_pXMLDocument->GetRootTag();
    XMLTag* tag = root->CreateSubTag(OpenXMLHelper::NameWithRootPrefix(*root, u"Override").get(), false);
    tag->AddAttributeEx(KSTR("PartName"), part.GetPath(), true, true);
    tag->AddAttributeEx(KSTR("ContentType"), part.GetContentType(), true, true);
    part.SetXMLTag(tag, m_pXMLDocument);
}

void ContentTypes::SetExtensionContentType(const String* extension, const String* contentType)
{
    if (!extension || !contentType || !m_pXMLDocument)
        return;
    XMLTag* root = m_pXMLDocument->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (!scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Default"))
            continue;
        RefPtr<String> existing = child->GetUnquotedAttributeValue(KSTR("Extension"));
        // An existing Default blocks the new one whether or not it carries a ContentType.
        if (existing && Unicode::EqualsIgnoringCase(existing->View(), extension->View()))
            return;
    }
    Ref<XMLTag> tag = XMLTag::Create(OpenXMLHelper::NameWithRootPrefix(*root, u"Default").get(), false, false);
    Ref<String> extensionCopy = extension->Copy();
    Ref<String> typeCopy = contentType->Copy();
    tag->AddAttributeEx(KSTR("Extension"), extensionCopy.get(), true, true);
    tag->AddAttributeEx(KSTR("ContentType"), typeCopy.get(), true, true);
    root->InsertTag(std::move(tag), 0, true);
}

// Takes copies, so the held part doesn't share the caller's strings. The part is kept even when
// there is no tree to write to. No check is made for an entry of that name; GetNextUniquePartName
// is the way to obtain a free one.
void ContentTypes::AddPartNameOverride(const String* name, const String* contentType)
{
    if (!name || !contentType)
        return;
    Ref<ContentTypePart> part = ContentTypePart::Create(name->Copy(), contentType->Copy());
    CreateOverrideTag(*part);
    m_pOverrides_.push_back(std::move(part));
}

// Works from the held parts, so an Override present only in the tree is not removed.
// FindPartByName and RemovePart are both virtual, so a derived class that keeps parts elsewhere
// has to override them as a pair.
void ContentTypes::RemovePartNameOverride(const String* name)
{
    ContentTypePart* found = FindPartByName(name);
    if (!found)
        return;
    // This reference keeps the part alive while RemovePart drops the one held by the list or
    // field.
    Ref<ContentTypePart> part(*found);
    // The element is deleted here because RemovePart leaves the tree alone. A part added while
    // there was no tree has no element.
    if (m_pXMLDocument && part->GetXMLTag())
        m_pXMLDocument->GetRootTag()->DeleteSubTag(part->GetXMLTag());
    RemovePart(part.get());
}

bool ContentTypes::DoRemovePart(std::vector<Ref<ContentTypePart>>& parts, ContentTypePart* part)
{
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (it->get() == part) {
            // Erasing invalidates the iterator, so the function returns straight away and takes
            // out one entry at most.
            parts.erase(it);
            return true;
        }
    }
    return false;
}

bool ContentTypes::RemovePart(ContentTypePart* part)
{
    if (!part)
        return false;
    if (DoRemovePart(m_pOverrides_, part) || DoRemovePart(m_pContentTypePartThemes, part))
        return true;
    // The list holds the addresses of the members, so the assignment below clears the member
    // itself and not a copy.
    for (RefPtr<ContentTypePart>* field : { &m_pStyles, &m_pDocPropsApps, &m_pDocPropsCore }) {
        if (field->get() == part) {
            *field = nullptr;
            return true;
        }
    }
    return false;
}

// The name must not be null; FindPartByName checks it first.
ContentTypePart* ContentTypes::DoFindPartByName(const std::vector<Ref<ContentTypePart>>& parts, const String* name)
{
    for (const Ref<ContentTypePart>& part : parts) {
        if (SamePartName(part->GetPath()->View(), name->View()))
            return part.get();
    }
    return nullptr;
}

ContentTypePart* ContentTypes::FindPartByName(const String* name) const
{
    if (!name)
        return nullptr;
    if (ContentTypePart* part = DoFindPartByName(m_pOverrides_, name))
        return part;
    if (ContentTypePart* part = DoFindPartByName(m_pContentTypePartThemes, name))
        return part;
    // The loop runs over copies of the three references. The pointer returned stays valid because
    // the member still holds the part.
    for (const RefPtr<ContentTypePart>& field : { m_pStyles, m_pDocPropsApps, m_pDocPropsCore }) {
        if (field && SamePartName(field->GetPath()->View(), name->View()))
            return field.get();
    }
    return nullptr;
}

// Asks three sources in turn, since none covers the others: held parts may lack an element, an
// Override may have no held part, and a part typed by a Default shows up only in the archive. The
// name must not be null.
bool ContentTypes::IsPartNameTaken(const String* name) const
{
    if (FindPartByName(name))
        return true;
    if (m_pXMLDocument) {
        XMLTag* root = m_pXMLDocument->GetRootTag();
        XMLNamespaceScope scope;
        scope.Enter(*root);
        for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
            XMLTag* child = root->GetSubTag(i);
            if (!scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Override"))
                continue;
            RefPtr<String> partName = child->GetUnquotedAttributeValue(KSTR("PartName"));
            if (partName && SamePartName(partName->View(), name->View()))
                return true;
        }
    }
    if (m_pOpenXMLDocument && m_pOpenXMLDocument->GetZipFile())
        return m_pOpenXMLDocument->GetZipFile()->FindZippedFile(name) != nullptr;
    return false;
}

RefPtr<String> ContentTypes::GetNextUniquePartName(const String* format, const String*) const
{
    // Each taken name rules out at most one candidate.
    uint64_t limit = m_pOverrides_.size() + m_pContentTypePartThemes.size() + 3;
    // Counts every child, Defaults included, and a part may be counted again in the archive.
    // Counting too many only raises the bound.
    if (m_pXMLDocument)
        limit += m_pXMLDocument->GetRootTag()->GetSubTagCount();
    if (m_pOpenXMLDocument && m_pOpenXMLDocument->GetZipFile())
        limit += m_pOpenXMLDocument->GetZipFile()->GetCount();
    // With 2 overrides, 1 theme, 10 root children and 12 archive entries the limit is 2 + 1 + 3 +
    // 10 + 12 = 28. At most 28 names are taken, so one of the numbers 1 to 29 is free. The 64-bit
    // counter can pass UINT32_MAX and end the loop, and the cast below never loses digits.
    for (uint64_t number = 1; number <= limit + 1 && number <= UINT32_MAX; ++number) {
        RefPtr<String> candidate = Relationships::FormatNumbered(format, static_cast<uint32_t>(number));
        if (!candidate)
            return nullptr;
        if (!IsPartNameTaken(candidate.get()))
            return candidate;
    }
    return nullptr;
}

} // namespace kelmo
