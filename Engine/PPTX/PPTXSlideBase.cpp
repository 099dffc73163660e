#include "Engine/PPTX/PPTXSlideBase.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Platform/Foundation/Unicode.h"

#include <set>

namespace kelmo {

namespace {

constexpr std::u16string_view kRelationshipsNamespace
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

} // namespace

XMLDocument* PPTXSlideBase::GetXMLDocument(const OpenXMLDocument& package)
{
    if (!m_bTriedXML) {
        m_bTriedXML = true;
        m_pXMLDocument = package.GetXMLDocumentFromZippedFile(m_psPartName.get());
    }
    return m_pXMLDocument.get();
}

Relationships* PPTXSlideBase::GetRelationships(const OpenXMLDocument& package)
{
    if (!m_bTriedRelationships) {
        m_bTriedRelationships = true;
        m_pRelationships = package.ReadPartRelationships(m_psPartName.get());
    }
    return m_pRelationships.get();
}

std::vector<Ref<String>> PPTXSlideBase::GetRelatedPartNames(const OpenXMLDocument& package, std::u16string_view type)
{
    std::vector<Ref<String>> names;
    Relationships* relationships = GetRelationships(package);
    for (uint32_t i = 0; relationships && i < relationships->GetCount(); ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (!relationship->GetType() || relationship->GetType()->View() != type)
            continue;
        if (RefPtr<String> name = OpenXMLDocument::ResolveTarget(m_psPartName.get(), *relationship))
            names.push_back(name.releaseNonNull());
    }
    return names;
}

RefPtr<String> PPTXSlideBase::GetRelatedPartName(const OpenXMLDocument& package, std::u16string_view type)
{
    std::vector<Ref<String>> names = GetRelatedPartNames(package, type);
    return names.empty() ? nullptr : RefPtr<String>(names.front());
}

const std::vector<Ref<PPTXSlideBase>>& PPTXSlideBase::GetLayouts(const OpenXMLDocument& package)
{
    if (m_bLayoutsRead || m_kind != PPTXPartKind::SlideMaster)
        return m_layouts;
    m_bLayoutsRead = true;
    constexpr std::u16string_view kLayoutType
        = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
    // A layout named twice is one part: listed once.
    std::set<std::u16string> seen;
    auto add = [&](Ref<String> name, uint32_t id, RefPtr<String> relationshipId) {
        if (!seen.insert(Unicode::FoldCase(name->View())).second)
            return;
        Ref<PPTXSlideBase> layout = PPTXSlideBase::Create(PPTXPartKind::SlideLayout, std::move(name));
        layout->SetupFromIdEntry(id, std::move(relationshipId));
        m_layouts.push_back(std::move(layout));
    };
    // The master's layout list gives the order and the ids; layouts its
    // relationships name besides follow.
    XMLDocument* tree = GetXMLDocument(package);
    Relationships* relationships = GetRelationships(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    XMLNamespaceScope scope;
    if (root && root->HasName() && relationships) {
        std::u16string_view uri = scope.NamespaceOf(*root);
        scope.Enter(*root);
        XMLTag* list = scope.FindSubTag(*root, uri, u"sldLayoutIdLst");
        if (list)
            scope.Enter(*list);
        for (uint32_t i = 0, count = list ? list->GetSubTagCount() : 0; i < count; ++i) {
            XMLTag* entry = list->GetSubTag(i);
            scope.Enter(*entry);
            XMLAttribute* rid = scope.FindAttribute(*entry, kRelationshipsNamespace, u"id");
            RefPtr<String> id = rid ? RefPtr<String>(rid->GetUnquotedValue(true)) : nullptr;
            scope.Leave();
            Relationship* relationship = id ? relationships->FindRelationshipForID(id.get()) : nullptr;
            if (!relationship || !relationship->GetType() || relationship->GetType()->View() != kLayoutType)
                continue;
            RefPtr<String> name = OpenXMLDocument::ResolveTarget(m_psPartName.get(), *relationship);
            XMLAttribute* plainId = entry->FindAttribute(KSTR("id"));
            if (name)
                add(name.releaseNonNull(), plainId ? ParseId(XMLAttribute::Unquote(plainId->ValueView())) : 0, id);
        }
    }
    for (Ref<String>& name : GetRelatedPartNames(package, kLayoutType))
        add(std::move(name), 0, nullptr);
    return m_layouts;
}

uint32_t PPTXSlideBase::ParseId(std::u16string_view text)
{
    if (text.empty() || text.size() > 10)
        return 0;
    uint64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return value <= 0xFFFFFFFFu ? static_cast<uint32_t>(value) : 0;
}

RefPtr<String> PPTXSlideBase::GetRootAttribute(const OpenXMLDocument& package, const char16_t* name)
{
    XMLDocument* tree = GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    XMLAttribute* attribute = root ? root->FindAttribute(String::Create(name).get()) : nullptr;
    return attribute ? RefPtr<String>(attribute->GetUnquotedValue(true)) : nullptr;
}

} // namespace kelmo
