/*
 * Turns the attributes and children of an XML element into typed fields by looking their names up
 * in per-class descriptor tables. A parse context follows the descent, holding the namespace
 * bindings in force and the depth, and answers which vocabulary a prefix belongs to. Parse hands
 * each attribute and child to ParseAttribute and ParseSubTag, which search the tables from the
 * most derived class towards the root and pass what they don't find to OpenXMLBase, or drop it in
 * a direct walk. A child may be parsed at once or left waiting with a frozen context, which
 * TypeNow later uses up. Enter and Leave must stay paired around each element, because lookups
 * depend on where the context stands.
 */
#include "Engine/OpenXML/OpenXML_20.h"

#include "Engine/OpenXML/DrawingMLElementLimits.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace kelmo {

namespace {

// Equal texts; a block compare, where the character traits' compare of
// 16-bit units goes unit by unit.
bool SameText(std::u16string_view a, std::u16string_view b) noexcept
{
    // Most names that differ differ in length or first letter.
    return a.size() == b.size() && (a.empty() || a[0] == b[0])
        && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

bool URIInVocabulary(std::u16string_view uri, DrawingMLVocabulary vocabulary) noexcept
{
    using N = OpenXMLNamespaces;
    switch (vocabulary) {
    case DrawingMLVocabulary::kNone:
        return uri.empty();
    case DrawingMLVocabulary::kDrawingML:
        return SameText(uri, N::kDrawingML) || SameText(uri, N::kDrawingMLStrict);
    case DrawingMLVocabulary::kRelationships:
        return SameText(uri, N::kRelationships) || SameText(uri, N::kRelationshipsStrict);
    case DrawingMLVocabulary::kDiagram:
        return SameText(uri, N::kDiagram) || SameText(uri, N::kDiagramStrict);
    case DrawingMLVocabulary::kSpreadsheetDrawing:
        return SameText(uri, N::kSpreadsheetDrawing) || SameText(uri, N::kSpreadsheetDrawingStrict);
    case DrawingMLVocabulary::kWordprocessingDrawing:
        return SameText(uri, N::kWordprocessingDrawing) || SameText(uri, N::kWordprocessingDrawingStrict);
    case DrawingMLVocabulary::kMarkupCompatibility:
        return SameText(uri, N::kMarkupCompatibility);
    case DrawingMLVocabulary::kChart:
        return SameText(uri, N::kChart) || SameText(uri, N::kChartStrict);
    }
    return false;
}

// Has to list every enumerator: InVocabulary builds its remembered mask from this table, so a
// vocabulary left out would be denied during a parse yet still matched at depth zero.
constexpr DrawingMLVocabulary kVocabularies[] = { DrawingMLVocabulary::kNone, DrawingMLVocabulary::kDrawingML,
    DrawingMLVocabulary::kRelationships, DrawingMLVocabulary::kDiagram, DrawingMLVocabulary::kSpreadsheetDrawing,
    DrawingMLVocabulary::kMarkupCompatibility, DrawingMLVocabulary::kWordprocessingDrawing,
    DrawingMLVocabulary::kChart };

// The enumerator's value is the shift, so kDiagram, the fourth, gives 1 << 3 = 8. The mask has
// room for 32 vocabularies.
uint32_t Bit(DrawingMLVocabulary vocabulary) noexcept
{
    return 1u << static_cast<uint32_t>(vocabulary);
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
    // The path went straight into m_scope, so Depth() is still zero and the first Enter by the
    // caller counts as the start of a root parse.
    return context;
}

// Entries are keyed by address, so they must go before the tree's text may have changed: another
// URI could later stand at the same address with the same length.
void OpenXMLParseContext::ForgetKnownURIs() noexcept
{
    for (KnownURI& known : m_known)
        known = KnownURI();
}

void OpenXMLParseContext::Enter(const XMLTag& element)
{
    if (m_depth == 0)
        ForgetKnownURIs();
    ++m_depth;
    // Under a drawing scope the bindings come from that scope, so just the depth is tracked here.
    if (!m_drawingScope) {
        const size_t bindings = m_scope.BindingCount();
        m_scope.Enter(element);
        if (m_scope.BindingCount() != bindings)
            ++m_declaringEnters;
    }
}

// Deferred children of one parent share a single copy as long as nothing declaring is entered
// between them. The binding count alone would not do: leaving an element that declared one prefix
// and entering a sibling that declares another gives the same count, but m_declaringEnters has
// gone from 1 to 2, so a new copy is made.
Ref<OpenXMLParseContext> OpenXMLParseContext::Frozen()
{
    const size_t bindings = m_scope.BindingCount();
    // Nothing declaring was entered since this copy was made, nor was
    // anything it holds left: the bindings are the ones it froze.
    if (m_drawingScope || (m_isFrozenCopy && bindings == m_ownBindings && m_declaringEnters == 0))
        return Ref<OpenXMLParseContext>(*this);
    if (m_frozen && bindings == m_frozenBindings && m_declaringEnters == m_frozenEnters)
        return Ref<OpenXMLParseContext>(*m_frozen);
    Ref<OpenXMLParseContext> copy = Create();
    copy->m_scope = m_scope;
    copy->m_isFrozenCopy = true;
    copy->m_ownBindings = bindings;
    m_frozen = copy;
    m_frozenBindings = bindings;
    m_frozenEnters = m_declaringEnters;
    return copy;
}

void OpenXMLParseContext::Leave()
{
    // A Leave without an Enter keeps the depth at zero instead of wrapping round to the largest
    // value.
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
    // A prefix that is unbound and not listed above comes back empty, which InVocabulary matches
    // to kNone alone.
    return uri;
}

bool OpenXMLParseContext::InVocabulary(std::u16string_view uri, DrawingMLVocabulary vocabulary) const noexcept
{
    if (uri.empty())
        return vocabulary == DrawingMLVocabulary::kNone;
    // Outside a parse nothing clears the memo: ask afresh.
    if (m_depth == 0)
        return URIInVocabulary(uri, vocabulary);
    // A hit needs the same address and length, not the same text. One URI declared in two places
    // takes two entries, each with the right mask.
    for (const KnownURI& known : m_known) {
        if (known.data == uri.data() && known.size == uri.size())
            return (known.vocabularies & Bit(vocabulary)) != 0;
    }
    // The four entries are refilled in turn, so a fifth URI replaces the first.
    KnownURI& made = m_known[m_nextKnown++ % std::size(m_known)];
    made = KnownURI { uri.data(), uri.size(), 0 };
    // All vocabularies are tested once and kept as a mask. The transitional DrawingML URI gives 2
    // (bit 1), so a later question about kDiagram is 2 & 8 = 0, with no text compared.
    for (DrawingMLVocabulary each : kVocabularies) {
        if (URIInVocabulary(uri, each))
            made.vocabularies |= Bit(each);
    }
    return (made.vocabularies & Bit(vocabulary)) != 0;
}

bool OpenXMLParseContext::IsElementOf(const XMLTag& element, DrawingMLVocabulary vocabulary) const
{
    // An empty prefix is looked up too, since in XML a default namespace applies to elements,
    // though not to attributes.
    return InVocabulary(URIForPrefix(element, XMLNamespaceScope::Prefix(element.NameView())), vocabulary);
}

bool OpenXMLParseContext::IsAttributeOf(
    const XMLTag& owner, const XMLAttribute& attribute, DrawingMLVocabulary vocabulary) const
{
    std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute.NameView());
    // An unprefixed attribute is in no namespace, whatever the default.
    if (prefix.empty())
        return vocabulary == DrawingMLVocabulary::kNone;
    // A prefixed attribute whose prefix resolves to nothing would otherwise pass as kNone, because
    // InVocabulary matches an empty URI to it.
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

// Call this while the walk still stands at the parent, before the child is entered: TypeNow enters
// the child itself and counts from the depth saved here.
void DrawingMLBase::Defer(OpenXMLParseContext& walk)
{
    m_deferredContext = walk.Frozen();
    m_deferredDepth = walk.Depth();
}

void DrawingMLBase::TypeNow() const
{
    if (!m_deferredContext)
        return;
    // Moving the context out ends the wait before parsing starts, so a nested call returns at once
    // and the object is typed a single time.
    RefPtr<OpenXMLParseContext> context = std::move(m_deferredContext);
    if (!m_pXMLTag)
        return;
    // The frozen walk stands at the parent: entered there, the element's
    // own declarations come and go with this typing, and the depth limit
    // counts from where the element is.
    auto& self = const_cast<DrawingMLBase&>(*this);
    // Siblings may share this context, so its depth is borrowed and put back. With a parent at
    // depth 3, Enter makes it 4, the same as in an immediate parse.
    const uint32_t depth = context->m_depth;
    context->m_depth = m_deferredDepth;
    // Enter clears the memo just at depth zero, and the depth set here is usually higher. The tree
    // may have been edited since the last use.
    context->ForgetKnownURIs();
    context->Enter(*m_pXMLTag);
    self.Parse(context.get());
    context->Leave();
    context->m_depth = depth;
}

void DrawingMLBase::AddAttributes()
{
    TypeNow();
    OpenXMLBase::AddAttributes();
}

void DrawingMLBase::AddSubTags()
{
    TypeNow();
    OpenXMLBase::AddSubTags();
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

void DrawingMLBase::Parse(Object* context)
{
    if (!m_pXMLTag)
        return;
    RefPtr<OpenXMLParseContext> own;
    OpenXMLParseContext* walk = ContextOf(context);
    // A context passed in must already have this element entered, as ParseElement and TypeNow do.
    // One made here is entered here and needs no Leave, since it ends with the method.
    if (!walk) {
        own = OpenXMLParseContext::Create();
        walk = own.get();
        walk->Enter(*m_pXMLTag);
    }
    // The object holds its element; a tag set by hand is held here.
    RefPtr<XMLTag> protect = m_pXMLTag == m_protectedElement.get() ? nullptr : RefPtr<XMLTag>(m_pXMLTag);
    XMLTag& element = *m_pXMLTag;
    for (uint32_t i = 0; i < element.GetAttributeCount(); ++i) {
        if (XMLAttribute* attribute = element.GetAttribute(i))
            ParseAttribute(*attribute, walk);
    }
    for (uint32_t i = 0; i < element.GetSubTagCount(); ++i) {
        if (XMLTag* child = element.GetSubTag(i))
            ParseSubTag(*child, walk);
    }
}

namespace {

// The field of one level's table the attribute fills; null when none.
const DrawingMLAttributeField* LevelAttributeField(const DrawingMLClass& level, const XMLTag& owner,
    const XMLAttribute& attribute, std::u16string_view local, const OpenXMLParseContext& context)
{
    for (size_t i = 0; i < level.attributeCount; ++i) {
        const DrawingMLAttributeField& field = level.attributes[i];
        if (SameText(field.local, local) && context.IsAttributeOf(owner, attribute, field.vocabulary))
            return &field;
    }
    return nullptr;
}

} // namespace

// Consults the tables but not the takeAttribute hooks, so an attribute that a class takes through
// its hook alone yields null here.
const DrawingMLAttributeField* DrawingMLBase::FindAttributeField(
    const XMLAttribute& attribute, OpenXMLParseContext& context) const
{
    if (!m_pXMLTag)
        return nullptr;
    std::u16string_view local = XMLNamespaceScope::LocalName(attribute.NameView());
    for (const DrawingMLClass* level = &Class(); level; level = level->base) {
        if (const DrawingMLAttributeField* field = LevelAttributeField(*level, *m_pXMLTag, attribute, local, context))
            return field;
    }
    return nullptr;
}

const DrawingMLChildField* DrawingMLBase::FindChildField(const XMLTag& child, OpenXMLParseContext& context) const
{
    std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
    for (const DrawingMLClass* level = &Class(); level; level = level->base) {
        for (size_t i = 0; i < level->childCount; ++i) {
            const DrawingMLChildField& field = level->children[i];
            // The name is compared first: resolving the prefix is paid only
            // by a child whose local name is typed.
            if (SameText(field.local, local) && context.IsElementOf(child, field.vocabulary))
                return &field;
        }
    }
    return nullptr;
}

bool DrawingMLBase::ParseAttribute(XMLAttribute& attribute, Object* context)
{
    OpenXMLParseContext* walk = ContextOf(context);
    RefPtr<OpenXMLParseContext> own;
    if (!walk) {
        // No Enter is needed: the attribute's prefix is resolved at this element, whose own
        // declarations URIForPrefix reads first.
        own = OpenXMLParseContext::Create();
        walk = own.get();
    }
    const DrawingMLClass& objectClass = Class();
    std::u16string_view local = XMLNamespaceScope::LocalName(attribute.NameView());
    // Each level runs its hook and then its table before the base level gets a turn, so a derived
    // table wins over a base's hook.
    for (const DrawingMLClass* level = &objectClass; level; level = level->base) {
        if (level->takeAttribute && level->takeAttribute(*this, attribute, *walk))
            return true;
        // Without an element no prefix can be resolved, so the tables are skipped while the hooks
        // of the remaining levels still run.
        if (!m_pXMLTag)
            continue;
        if (const DrawingMLAttributeField* field = LevelAttributeField(*level, *m_pXMLTag, attribute, local, *walk)) {
            this->*(field->field) = attribute.GetUnquotedValue(true);
            return true;
        }
    }
    if (objectClass.directWalk)
        return true;
    return OpenXMLBase::ParseAttribute(attribute, context);
}

bool DrawingMLBase::ParseSubTag(XMLTag& child, Object* context)
{
    OpenXMLParseContext* walk = ContextOf(context);
    RefPtr<OpenXMLParseContext> own;
    if (!walk) {
        own = OpenXMLParseContext::Create();
        walk = own.get();
        // The child's lookup reads the child's own declarations and then the walk's, so this
        // element's have to be entered for the child to inherit them.
        if (m_pXMLTag)
            walk->Enter(*m_pXMLTag);
    }
    const DrawingMLChildField* field = FindChildField(child, *walk);
    if (!field)
        return Class().directWalk || OpenXMLBase::ParseSubTag(child, context);
    // This bounds the recursion. At the limit even a child with a typed field is treated as an
    // unknown one, so the tree below it is not descended into.
    if (walk->Depth() >= DrawingMLElementLimits::kMaxElementNesting)
        return Class().directWalk || OpenXMLBase::ParseSubTag(child, context);
    Ref<OpenXMLBase> object = field->make(&child);
    // The cast relies on the table marking as deferred just those fields whose maker returns a
    // DrawingMLBase. When the walk can't defer, such a field is parsed at once by the next branch.
    if (field->deferred && walk->CanDefer())
        static_cast<DrawingMLBase*>(object.get())->Defer(*walk);
    else if (!field->plain)
        ParseElement(object, walk);
    // Storing comes last because DrawingMLChild asks IsTyped() when assigned. Stored before Defer,
    // the object would look typed and the field would hand it out unread.
    field->store(*this, std::move(object));
    return true;
}

void DrawingMLBase::CreateXMLTag(XMLTag&) { }

} // namespace kelmo
