/*
 * Reads slide-like parts lazily and links them into the chain a slide inherits through: slide,
 * layout, master, or notes slide, notes master. Each part parses its tree and its relationships at
 * most once and remembers failures. Links are followed by resolving a relationship to an archive
 * name and looking that name up among parts the presentation or a master already lists, so callers
 * share one object per layout or notes master; a notes slide is instead created by its slide.
 * Colour map and theme searches climb the chain through GetParent. Tags handed out belong to the
 * part's tree.
 */
#include "Engine/PPTX/PPTXSlideBase.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Platform/Foundation/Unicode.h"

#include <set>

namespace kelmo {

namespace {

constexpr std::u16string_view kRelationshipsNamespace = PPTXNames::kRelationships;
constexpr std::u16string_view kPresentationMLNamespace = PPTXNames::kPresentationML;
constexpr std::u16string_view kLayoutRelationship = PPTXNames::kSlideLayoutType;
constexpr std::u16string_view kNotesSlideRelationship = PPTXNames::kNotesSlideType;
constexpr std::u16string_view kNotesMasterRelationship = PPTXNames::kNotesMasterType;
constexpr std::u16string_view kThemeRelationship = PPTXNames::kThemeType;
// A slide reaches its master's colour map and theme in two steps; more
// would mean a cycle.
constexpr int kParentDepth = 4;

} // namespace

Ref<PPTXSlideBase> PPTXSlideBase::Create(PPTXPartKind kind, Ref<String> partName)
{
    switch (kind) {
    case PPTXPartKind::Slide:
        return adoptRef(static_cast<PPTXSlideBase*>(new PPTXSlide(std::move(partName))));
    case PPTXPartKind::SlideLayout:
        return adoptRef(static_cast<PPTXSlideBase*>(new PPTXSlideLayout(std::move(partName))));
    case PPTXPartKind::NotesSlide:
        return adoptRef(static_cast<PPTXSlideBase*>(new PPTXNotesSlide(std::move(partName))));
    // Both master kinds share one class, so the kind has to be passed to its constructor; the
    // other classes fix their own.
    case PPTXPartKind::SlideMaster:
    case PPTXPartKind::NotesMaster:
        break;
    }
    return adoptRef(static_cast<PPTXSlideBase*>(new PPTXSlideMasterBase(kind, std::move(partName))));
}

// The view points into m_psPartName and must not outlive the part. "ppt/slides/slide1.xml" gives
// "ppt/slides"; a name without a slash gives an empty view.
std::u16string_view PPTXSlideBase::GetLocation() const noexcept
{
    std::u16string_view name = m_psPartName->View();
    size_t slash = name.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string_view() : name.substr(0, slash);
}

std::u16string_view PPTXSlideBase::GetLeafName() const noexcept
{
    std::u16string_view name = m_psPartName->View();
    size_t slash = name.rfind(u'/');
    return slash == std::u16string_view::npos ? name : name.substr(slash + 1);
}

XMLDocument* PPTXSlideBase::GetXMLDocument(const OpenXMLDocument& package)
{
    if (!m_bTriedXML) {
        // Set before the parse, so a missing or malformed part is not read again on each call.
        // ForgetXMLDocument clears the flag to allow another parse.
        m_bTriedXML = true;
        m_pXMLDocument = package.GetXMLDocumentFromZippedFile(m_psPartName.get());
    }
    return m_pXMLDocument.get();
}

// Follows the same try-once rule as the tree, but nothing here resets it: an unreadable set stays
// null until SetRelationships supplies one, so callers check for null.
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
        // The type is compared exactly, as a full URI; a relationship without a type matches
        // nothing.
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

void PPTXSlideBase::AddLayout(const OpenXMLDocument& package, const Ref<PPTXSlideBase>& layout)
{
    if (m_kind != PPTXPartKind::SlideMaster || layout->GetKind() != PPTXPartKind::SlideLayout)
        return;
    // The existing layouts must be read first. Otherwise the first later GetLayouts would append
    // them after the new one, and could list the new layout a second time if the relationships
    // already name it.
    GetLayouts(package);
    static_cast<PPTXSlideLayout*>(layout.get())->SetSlideMaster(this);
    m_layouts.push_back(layout);
}

// Answers a reference to the member itself, so a caller must not call AddLayout while iterating
// over it.
const std::vector<Ref<PPTXSlideBase>>& PPTXSlideBase::GetLayouts(const OpenXMLDocument& package)
{
    if (m_bLayoutsRead || m_kind != PPTXPartKind::SlideMaster)
        return m_layouts;
    m_bLayoutsRead = true;
    constexpr std::u16string_view kLayoutType = PPTXNames::kSlideLayoutType;
    // A layout named twice is one part: listed once.
    std::set<std::u16string> seen;
    auto add = [&](Ref<String> name, uint32_t id, RefPtr<String> relationshipId) {
        // Names are folded, so two spellings differing only in case count as one part. The first
        // mention wins, which keeps the id from the layout list when the relationship pass below
        // meets the same layout with id 0.
        if (!seen.insert(Unicode::FoldCase(name->View())).second)
            return;
        Ref<PPTXSlideBase> layout = PPTXSlideBase::Create(PPTXPartKind::SlideLayout, std::move(name));
        layout->SetupFromIdEntry(id, std::move(relationshipId));
        static_cast<PPTXSlideLayout*>(layout.get())->SetSlideMaster(this);
        m_layouts.push_back(std::move(layout));
    };
    // The master's layout list gives the order and the ids; layouts its
    // relationships name besides follow.
    XMLDocument* tree = GetXMLDocument(package);
    Relationships* relationships = GetRelationships(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    XMLNamespaceScope scope;
    if (root && root->HasName() && relationships) {
        // The list is sought in whatever namespace the root has, not in a fixed one.
        std::u16string_view uri = scope.NamespaceOf(*root);
        scope.Enter(*root);
        XMLTag* list = scope.FindSubTag(*root, uri, u"sldLayoutIdLst");
        if (list)
            scope.Enter(*list);
        for (uint32_t i = 0, count = list ? list->GetSubTagCount() : 0; i < count; ++i) {
            XMLTag* entry = list->GetSubTag(i);
            // The entry is entered because it may itself declare the prefix of its "r:id"; it is
            // left again before the next sibling so that its declarations do not leak.
            scope.Enter(*entry);
            XMLAttribute* rid = scope.FindAttribute(*entry, kRelationshipsNamespace, u"id");
            RefPtr<String> id = rid ? RefPtr<String>(rid->GetUnquotedValue(true)) : nullptr;
            scope.Leave();
            Relationship* relationship = id ? relationships->FindRelationshipForID(id.get()) : nullptr;
            // An entry whose relationship is missing or of another type adds no layout.
            if (!relationship || !relationship->GetType() || relationship->GetType()->View() != kLayoutType)
                continue;
            RefPtr<String> name = OpenXMLDocument::ResolveTarget(m_psPartName.get(), *relationship);
            // The unprefixed "id" is the layout's number, distinct from the "r:id" read above;
            // without it the layout gets 0.
            XMLAttribute* plainId = entry->FindAttribute(KSTR("id"));
            if (name)
                add(name.releaseNonNull(), plainId ? ParseId(XMLAttribute::Unquote(plainId->ValueView())) : 0, id);
        }
    }
    // Also the only source of layouts when the master's tree is unreadable or has no list.
    for (Ref<String>& name : GetRelatedPartNames(package, kLayoutType))
        add(std::move(name), 0, nullptr);
    return m_layouts;
}

uint32_t PPTXSlideBase::ParseId(std::u16string_view text)
{
    // Ten digits stay far below the limit of uint64_t, so the sum cannot overflow. "4294967295" is
    // accepted, "4294967296" passes the loop but fails the last check, and eleven digits are
    // refused here even with leading zeros.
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

// Climbs from this part, for example slide, layout, master at depths 0, 1 and 2. A part whose tree
// cannot be read is skipped and the climb goes on to its parent.
XMLTag* PPTXSlideBase::FindXMLClrMapTag(PPTXDocument& package)
{
    PPTXSlideBase* part = this;
    for (int depth = 0; part && depth < kParentDepth; ++depth, part = part->GetParent(package)) {
        XMLDocument* tree = part->GetXMLDocument(package);
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        if (!root || !root->HasName())
            continue;
        // A fresh scope for each part: prefixes declared in one part mean nothing in another.
        XMLNamespaceScope scope;
        scope.Enter(*root);
        if (XMLTag* map = scope.FindSubTag(*root, kPresentationMLNamespace, u"clrMap"))
            return map;
    }
    return nullptr;
}

// A part with no theme relationship, or one naming no theme of the package, passes the search to
// its parent. The first matching theme ends it.
XMLDocument* PPTXSlideBase::GetThemeXMLDocument(PPTXDocument& package)
{
    PPTXSlideBase* part = this;
    for (int depth = 0; part && depth < kParentDepth; ++depth, part = part->GetParent(package)) {
        RefPtr<String> name = part->GetRelatedPartName(package, kThemeRelationship);
        if (!name)
            continue;
        // Theme names are compared exactly.
        for (uint32_t i = 0; i < package.GetThemeCount(); ++i) {
            OXMLTheme* theme = package.GetTheme(i);
            String* themeName = theme ? theme->GetPartName() : nullptr;
            if (themeName && OpenXMLHelper::WithoutLeadingSlash(themeName->View()) == name->View())
                return theme->GetThemeXMLDocument();
        }
    }
    return nullptr;
}

// Each Enter is matched by a Leave on every path, so scope comes back as it was given. Callers
// rely on this, as they reuse one scope for all the siblings in the shape tree.
XMLTag* PPTXSlideBase::GetShapePlaceholderTag(XMLNamespaceScope& scope, XMLTag& shape)
{
    scope.Enter(shape);
    XMLTag* properties = scope.FindSubTag(shape, kPresentationMLNamespace, u"nvSpPr");
    XMLTag* placeholder = nullptr;
    if (properties) {
        scope.Enter(*properties);
        if (XMLTag* nvPr = scope.FindSubTag(*properties, kPresentationMLNamespace, u"nvPr")) {
            scope.Enter(*nvPr);
            placeholder = scope.FindSubTag(*nvPr, kPresentationMLNamespace, u"ph");
            scope.Leave();
        }
        scope.Leave();
    }
    scope.Leave();
    return placeholder;
}

// The scope is deliberately left entered, so that the caller can resolve the names of the tree's
// children. On failure it may be entered part of the way, so callers pass a fresh scope and drop
// it afterwards.
XMLTag* PPTXSlideBase::GetShapeTree(const OpenXMLDocument& package, XMLNamespaceScope& scope)
{
    XMLDocument* tree = GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return nullptr;
    scope.Enter(*root);
    XMLTag* common = scope.FindSubTag(*root, kPresentationMLNamespace, u"cSld");
    if (!common)
        return nullptr;
    scope.Enter(*common);
    XMLTag* shapes = scope.FindSubTag(*common, kPresentationMLNamespace, u"spTree");
    if (shapes)
        scope.Enter(*shapes);
    return shapes;
}

// The tags are plain pointers into the part's tree, so they should not be kept across a
// ForgetXMLDocument or SetXMLDocument.
std::vector<XMLTag*> PPTXSlideBase::GetPlaceholderShapes(const OpenXMLDocument& package)
{
    std::vector<XMLTag*> shapes;
    XMLNamespaceScope scope;
    XMLTag* tree = GetShapeTree(package, scope);
    // Direct children only: placeholders inside groups do not count.
    for (uint32_t i = 0, count = tree ? tree->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag* shape = tree->GetSubTag(i);
        if (scope.NameIs(*shape, kPresentationMLNamespace, u"sp") && GetShapePlaceholderTag(scope, *shape))
            shapes.push_back(shape);
    }
    return shapes;
}

XMLTag* PPTXSlideBase::FindPlaceholderShapeXMLTagByType(const OpenXMLDocument& package, std::u16string_view type)
{
    XMLNamespaceScope scope;
    XMLTag* tree = GetShapeTree(package, scope);
    for (uint32_t i = 0, count = tree ? tree->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag* shape = tree->GetSubTag(i);
        if (!scope.NameIs(*shape, kPresentationMLNamespace, u"sp"))
            continue;
        XMLTag* placeholder = GetShapePlaceholderTag(scope, *shape);
        // A placeholder with no "type" attribute gives null here and is passed over, whatever type
        // is asked for.
        RefPtr<String> value = placeholder ? placeholder->GetUnquotedAttributeValue(KSTR("type")) : nullptr;
        if (value && value->View() == type)
            return shape;
    }
    return nullptr;
}

PPTXSlideLayout* PPTXSlide::GetSlideLayout(PPTXDocument& package)
{
    if (m_pSlideLayout)
        return m_pSlideLayout.get();
    RefPtr<String> name = GetRelatedPartName(package, kLayoutRelationship);
    PPTXPresentation* presentation = package.GetPresentation();
    if (!name || !presentation)
        return nullptr;
    // Asking each master for its layouts may parse that master, so the first call can be costly.
    // The search stops at the first match, and the slide then holds the master's own layout
    // object, not a copy, so changes marked on it are seen by all its users.
    for (uint32_t i = 0; i < presentation->GetSlideMasterCount(); ++i) {
        for (const Ref<PPTXSlideBase>& layout : presentation->GetSlideMaster(i)->GetLayouts(package)) {
            // Layout names are compared exactly.
            if (layout->GetPartName()->View() == name->View()) {
                m_pSlideLayout = static_cast<PPTXSlideLayout*>(layout.get());
                return m_pSlideLayout.get();
            }
        }
    }
    return nullptr;
}

PPTXSlideBase* PPTXSlide::GetParent(PPTXDocument& package)
{
    return GetSlideLayout(package);
}

PPTXNotesSlide* PPTXSlide::GetNotesSlide(PPTXDocument& package)
{
    if (m_pNotesSlide)
        return m_pNotesSlide.get();
    RefPtr<String> name = GetRelatedPartName(package, kNotesSlideRelationship);
    if (!name)
        return nullptr;
    Ref<PPTXSlideBase> notes = PPTXSlideBase::Create(PPTXPartKind::NotesSlide, name.releaseNonNull());
    // Goes through the setter rather than assigning the member, so that the notes slide also
    // learns its slide. The setter's reference keeps the part alive after the local one ends.
    SetNotesSlide(static_cast<PPTXNotesSlide*>(notes.get()));
    return m_pNotesSlide.get();
}

void PPTXSlide::SetNotesSlide(RefPtr<PPTXNotesSlide> notes)
{
    if (notes == m_pNotesSlide)
        return;
    // The old notes slide may meanwhile have been given to another slide, whose setter pointed it
    // there; its back pointer is cleared only while it still names this slide. Passing null just
    // detaches.
    if (m_pNotesSlide && m_pNotesSlide->GetSlide() == this)
        m_pNotesSlide->SetSlide(nullptr);
    m_pNotesSlide = std::move(notes);
    if (m_pNotesSlide)
        m_pNotesSlide->SetSlide(this);
}

PPTXSlideBase* PPTXNotesSlide::GetNotesMaster(PPTXDocument& package)
{
    if (m_pNotesMaster)
        return m_pNotesMaster.get();
    PPTXPresentation* presentation = package.GetPresentation();
    // With no notes master to offer, nothing is held, so a later call can still find one added
    // since.
    if (!presentation || !presentation->GetNotesMasterCount())
        return nullptr;
    // Only a notes master of the presentation's list: a relationship naming
    // another kind of part (a slide) never makes it one.
    RefPtr<String> name = GetRelatedPartName(package, kNotesMasterRelationship);
    for (uint32_t i = 0; name && i < presentation->GetNotesMasterCount(); ++i) {
        PPTXSlideBase* master = presentation->GetNotesMaster(i);
        // Case is ignored here, unlike in the search for a slide's layout.
        if (Unicode::EqualsIgnoringCase(master->GetPartName()->View(), name->View())) {
            m_pNotesMaster = master;
            return master;
        }
    }
    // The fallback is held like a real match: once chosen, the relationship is not consulted
    // again, and only SetNotesMaster changes the answer.
    m_pNotesMaster = presentation->GetNotesMaster(0);
    return m_pNotesMaster.get();
}

} // namespace kelmo
