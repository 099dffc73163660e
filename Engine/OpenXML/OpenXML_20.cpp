#include "Engine/OpenXML/OpenXML_20.h"

#include "Engine/OpenXML/DrawingMLElementLimits.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

namespace kelmo {

namespace {

bool InVocabulary(std::u16string_view uri, DrawingMLVocabulary vocabulary) noexcept
{
    using N = OpenXMLNamespaces;
    switch (vocabulary) {
    case DrawingMLVocabulary::kNone:
        return uri.empty();
    case DrawingMLVocabulary::kDrawingML:
        return uri == N::kDrawingML || uri == N::kDrawingMLStrict;
    case DrawingMLVocabulary::kRelationships:
        return uri == N::kRelationships || uri == N::kRelationshipsStrict;
    case DrawingMLVocabulary::kDiagram:
        return uri == N::kDiagram || uri == N::kDiagramStrict;
    case DrawingMLVocabulary::kSpreadsheetDrawing:
        return uri == N::kSpreadsheetDrawing || uri == N::kSpreadsheetDrawingStrict;
    case DrawingMLVocabulary::kWordprocessingDrawing:
        return uri == N::kWordprocessingDrawing || uri == N::kWordprocessingDrawingStrict;
    case DrawingMLVocabulary::kMarkupCompatibility:
        return uri == N::kMarkupCompatibility;
    case DrawingMLVocabulary::kChart:
        return uri == N::kChart || uri == N::kChartStrict;
    }
    return false;
}

} // namespace

// ---- Context

Ref<OpenXMLParseContext> OpenXMLParseContext::CreateForElement(const XMLTag* root, const XMLTag* element)
{
    Ref<OpenXMLParseContext> context = Create();
    if (!root || !element || root == element)
        return context;
    // The path includes the element; its own declarations are entered again
    // by its parse, which is harmless, so leave only the last step.
    if (context->m_scope.EnterPath(*root, *element))
        context->m_scope.Leave();
    return context;
}

void OpenXMLParseContext::Enter(const XMLTag& element)
{
    ++m_depth;
    if (!m_drawingScope)
        m_scope.Enter(element);
}

void OpenXMLParseContext::Leave()
{
    if (m_depth)
        --m_depth;
    if (!m_drawingScope)
        m_scope.Leave();
}

std::u16string_view OpenXMLParseContext::URIForPrefix(const XMLTag& tag, std::u16string_view prefix) const
{
    std::u16string_view uri;
    if (m_drawingScope)
        uri = m_drawingScope->PrefixNamespace(&tag, prefix);
    else if (!XMLNamespaceScope::OwnBinding(tag, prefix, uri))
        uri = m_scope.URIForPrefix(prefix);
    if (uri.empty()) {
        // A fragment cut from its part: the usual prefixes keep their
        // vocabulary.
        if (prefix == u"a")
            return OpenXMLNamespaces::kDrawingML;
        if (prefix == u"r")
            return OpenXMLNamespaces::kRelationships;
        if (prefix == u"dgm")
            return OpenXMLNamespaces::kDiagram;
        if (prefix == u"xdr")
            return OpenXMLNamespaces::kSpreadsheetDrawing;
        if (prefix == u"wp")
            return OpenXMLNamespaces::kWordprocessingDrawing;
        if (prefix == u"mc")
            return OpenXMLNamespaces::kMarkupCompatibility;
    }
    return uri;
}

bool OpenXMLParseContext::IsElementOf(const XMLTag& element, DrawingMLVocabulary vocabulary) const
{
    return InVocabulary(URIForPrefix(element, XMLNamespaceScope::Prefix(element.NameView())), vocabulary);
}

bool OpenXMLParseContext::IsAttributeOf(
    const XMLTag& owner, const XMLAttribute& attribute, DrawingMLVocabulary vocabulary) const
{
    std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute.NameView());
    // An unprefixed attribute is in no namespace, whatever the default.
    if (prefix.empty())
        return vocabulary == DrawingMLVocabulary::kNone;
    if (vocabulary == DrawingMLVocabulary::kNone)
        return false;
    return InVocabulary(URIForPrefix(owner, prefix), vocabulary);
}

// ---- Element base

DrawingMLBase::DrawingMLBase(XMLTag* element, const char16_t* tagName)
    : OpenXMLBase(element, tagName),
      m_protectedElement(element)
{
}

DrawingMLBase::~DrawingMLBase() = default;

OpenXMLParseContext* DrawingMLBase::ContextOf(Object* context) noexcept
{
    return context ? DynamicCast<OpenXMLParseContext>(context) : nullptr;
}

void DrawingMLBase::ParseElement(OpenXMLBase& object, Object* context)
{
    XMLTag* element = object.GetXMLTag();
    if (!element)
        return;
    RefPtr<OpenXMLParseContext> own;
    OpenXMLParseContext* walk = ContextOf(context);
    if (!walk) {
        own = OpenXMLParseContext::Create();
        walk = own.get();
    }
    walk->Enter(*element);
    object.Parse(walk);
    walk->Leave();
}

bool DrawingMLBase::ParseAttribute(XMLAttribute& attribute, Object* context)
{
    OpenXMLParseContext* walk = ContextOf(context);
    RefPtr<OpenXMLParseContext> own;
    if (!walk) {
        own = OpenXMLParseContext::Create();
        walk = own.get();
    }
    std::u16string_view local = XMLNamespaceScope::LocalName(attribute.NameView());
    for (const DrawingMLClass* level = &Class(); level; level = level->base) {
        if (level->takeAttribute && level->takeAttribute(*this, attribute, *walk))
            return true;
        for (size_t i = 0; i < level->attributeCount; ++i) {
            const DrawingMLAttributeField& field = level->attributes[i];
            if (field.local != local || !m_pXMLTag || !walk->IsAttributeOf(*m_pXMLTag, attribute, field.vocabulary))
                continue;
            this->*(field.field) = attribute.GetUnquotedValue(true);
            return true;
        }
    }
    if (Class().directWalk)
        return true;
    return OpenXMLBase::ParseAttribute(attribute, context);
}

bool DrawingMLBase::ParseSubTag(XMLTag& child, Object* context)
{
    std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
    OpenXMLParseContext* walk = ContextOf(context);
    RefPtr<OpenXMLParseContext> own;
    for (const DrawingMLClass* level = &Class(); level; level = level->base) {
        for (size_t i = 0; i < level->childCount; ++i) {
            const DrawingMLChildField& field = level->children[i];
            if (field.local != local)
                continue;
            // The name is compared first: resolving the prefix is paid only
            // by a child whose local name is typed.
            if (!walk) {
                own = OpenXMLParseContext::Create();
                walk = own.get();
                if (m_pXMLTag)
                    walk->Enter(*m_pXMLTag);
            }
            if (!walk->IsElementOf(child, field.vocabulary))
                continue;
            if (walk->Depth() >= DrawingMLElementLimits::kMaxElementNesting)
                return Class().directWalk || OpenXMLBase::ParseSubTag(child, context);
            Ref<OpenXMLBase> object = field.make(&child);
            if (!field.plain)
                ParseElement(object, walk);
            field.store(*this, std::move(object));
            return true;
        }
    }
    if (Class().directWalk)
        return true;
    return OpenXMLBase::ParseSubTag(child, context);
}

void DrawingMLBase::CreateXMLTag(XMLTag&) { }

} // namespace kelmo
