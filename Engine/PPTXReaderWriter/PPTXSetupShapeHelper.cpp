/*
 * Resolves what the shapes of a slide, layout or master part inherit from the parts above them.
 * Helpers form a chain, one per part, each pointing at its parent; pictures, placeholders,
 * transforms, list styles and colour maps are looked up by walking that chain upwards. A parent
 * has to exist before its child, because the constructor gathers the trees of the whole chain into
 * the child's scope. Chains are built in three ways: for one given slide tree, for every listed
 * slide of a package while its model pages are read, or on demand from package parts through a
 * cache.
 */
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"

#include "Engine/OfficeDocument/KelmoHyperlink.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXTextField.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlideBase.h"
#include "Engine/Presentation/Slide.h"

#include <map>
#include <string>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// Compares the end of the type, since the transitional and strict forms of Office Open XML use
// different prefixes before the same last segment. The suffixes passed in start with a slash, so
// the whole last segment has to match. A null relationship or one without a type is no match.
bool TypeEndsWith(const Relationship* relationship, std::u16string_view suffix)
{
    String* type = relationship ? relationship->GetType() : nullptr;
    return type && type->View().size() >= suffix.size()
        && type->View().substr(type->View().size() - suffix.size()) == suffix;
}

// The part that a relationship of type suffix of source names, or null.
RefPtr<String> RelatedPart(const String* source, const Relationships* relationships, std::u16string_view suffix)
{
    // Null relationships give null, so callers can chain the lookups: a slide without a layout has
    // no layout relationships, hence no master and no theme, without a test at each step.
    if (!relationships)
        return nullptr;
    // The first internal match wins; an external target is passed over because it names no part of
    // the package.
    for (uint32_t i = 0; i < relationships->GetCount(); ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (TypeEndsWith(relationship, suffix) && !relationship->IsExternal())
            return OpenXMLDocument::ResolveTarget(source, *relationship);
    }
    return nullptr;
}

// Placeholder kinds that stand for one another when idx does not decide.
// Returned by value: any other kind is the attribute's own text, which
// lives no longer than this call.
std::u16string PlaceholderKind(const XMLTag* ph)
{
    RefPtr<String> type = DrawingMLScope::Attr(ph, u"type");
    // A placeholder without a type counts as "obj" and so as body text. "subTitle" keeps its own
    // name, so by kind it pairs with another "subTitle" and not with a body.
    std::u16string_view name = type ? type->View() : std::u16string_view(u"obj");
    if (name == u"ctrTitle" || name == u"title")
        return u"title";
    if (name == u"obj" || name == u"body")
        return u"body";
    return std::u16string(name);
}

} // namespace

PPTXSetupShapeHelper::PPTXSetupShapeHelper(PPTXDocument& package, Ref<String> part, Ref<XMLDocument> tree,
    PPTXSetupShapeHelper* parent, RefPtr<XMLDocument> theme)
    : m_package(package),
      m_psPart(std::move(part)),
      m_pTree(std::move(tree)),
      m_pParent(parent),
      m_pTheme(std::move(theme))
{
    m_psXMLDocumentPath = m_psPart.get();
    // The walk starts at this part, so a slide adds its own tree, then the layout's, then the
    // master's, and the theme last. Methods here use this scope on tags of parent trees too, such
    // as the master's text styles, and those trees' namespaces have to be known for that.
    for (PPTXSetupShapeHelper* level = this; level; level = level->m_pParent.get())
        GetScope().AddDocument(level->m_pTree.get());
    GetScope().AddDocument(m_pTheme.get());
}

RefPtr<Relationships> PPTXSetupShapeHelper::GetRelationships()
{
    return OpenXMLSetupShapeHelper::GetRelationships();
}

RefPtr<String> PPTXSetupShapeHelper::GetContainerStartPath()
{
    return OpenXMLSetupShapeHelper::GetContainerStartPath();
}

// Tells by pointer, not by content, whether the tag belongs to this part's own tree. The set is
// filled on the first call and not refreshed, so a tag added to the tree afterwards is reported as
// not held.
bool PPTXSetupShapeHelper::TreeHolds(const XMLTag* tag)
{
    if (!m_treeTagsBuilt) {
        // Once per part, without recursion: pictures ask per element.
        m_treeTagsBuilt = true;
        std::vector<XMLTag*> stack;
        if (XMLTag* root = m_pTree->GetRootTag())
            stack.push_back(root);
        while (!stack.empty()) {
            XMLTag* at = stack.back();
            stack.pop_back();
            m_treeTags.insert(at);
            for (uint32_t i = 0; i < at->GetSubTagCount(); ++i)
                stack.push_back(at->GetSubTag(i));
        }
    }
    return m_treeTags.count(tag) != 0;
}

RefPtr<String> PPTXSetupShapeHelper::GetPathRelativeImageFile(XMLTag* blipParent, bool inherited)
{
    // An element of a layout's or master's tree (a list level's picture
    // bullet) names its picture by that part's relationships alone.
    if (!inherited && blipParent && !TreeHolds(blipParent)) {
        for (PPTXSetupShapeHelper* level = m_pParent.get(); level; level = level->m_pParent.get()) {
            // The level that holds the element gives the final answer, even a null one: the same
            // relationship id can name different pictures in the slide's and the layout's
            // relationships. The qualified call skips this override, so the level does not start a
            // walk of its own.
            if (level->TreeHolds(blipParent))
                return level->OpenXMLSetupShapeHelper::GetPathRelativeImageFile(blipParent, false);
        }
    }
    // A picture fill inherited from a layout or master names its picture by
    // that part's relationships and folder.
    if (!inherited) {
        if (RefPtr<String> path = OpenXMLSetupShapeHelper::GetPathRelativeImageFile(blipParent, false))
            return path;
    }
    // Nearest part first. With inherited set the search starts here, so the shape's own part is
    // not asked and an equal id in it cannot supply the wrong picture.
    for (PPTXSetupShapeHelper* level = m_pParent.get(); level; level = level->m_pParent.get()) {
        if (RefPtr<String> path = level->OpenXMLSetupShapeHelper::GetPathRelativeImageFile(blipParent, false))
            return path;
    }
    return nullptr;
}

XMLTag* PPTXSetupShapeHelper::GetShapeTree()
{
    return GetScope().Path(m_pTree->GetRootTag(), { u"cSld", u"spTree" }, Ns::P);
}

// An equal index ends the search at once, while the first shape of the same kind is merely
// remembered as the fallback. For a body placeholder with idx 1, a tree holding bodies with idx 10
// and then idx 1 remembers the first and returns the second; with idx 7 it would return the first.
// Null when neither rule finds a shape.
XMLTag* PPTXSetupShapeHelper::FindMatchingPlaceholder(XMLTag* ph)
{
    XMLTag* tree = GetShapeTree();
    if (!tree || !ph)
        return nullptr;
    const DrawingMLScope& scope = GetScope();
    std::u16string kind = PlaceholderKind(ph);
    // Date, footer and slide number match by kind whatever their index.
    bool byKindOnly = kind == u"dt" || kind == u"ftr" || kind == u"sldNum";
    RefPtr<String> idx = byKindOnly ? nullptr : DrawingMLScope::Attr(ph, u"idx");
    XMLTag* byType = nullptr;
    uint32_t count = tree->GetSubTagCount();
    // Direct children of the shape tree are compared; the loop does not go down into groups.
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* shape = tree->GetSubTag(i);
        OpenXMLNvSpPr nv(scope, shape);
        XMLTag* own = nv.GetPlaceholderTag();
        if (!own)
            continue;
        RefPtr<String> ownIdx = DrawingMLScope::Attr(own, u"idx");
        std::u16string ownKind = PlaceholderKind(own);
        // Nor is a date, footer or slide number a match by index for a
        // placeholder of another kind.
        bool ownByKindOnly = ownKind == u"dt" || ownKind == u"ftr" || ownKind == u"sldNum";
        // Index 0 decides nothing, so such a placeholder is matched by kind.
        if (idx && ownIdx && idx->View() == ownIdx->View() && idx->View() != u"0"
            && (!ownByKindOnly || ownKind == kind))
            return shape;
        if (!byType && ownKind == kind)
            byType = shape;
    }
    return byType;
}

XMLTag* PPTXSetupShapeHelper::FindParentPlaceholder(XMLTag* ph, PPTXSetupShapeHelper** owner)
{
    // A level without a match is skipped, not an end: a slide's placeholder that the layout lacks
    // can still find the master's. The owner is written just when a match is returned, so callers
    // may read it only then.
    for (PPTXSetupShapeHelper* level = m_pParent.get(); level && ph; level = level->m_pParent.get()) {
        if (XMLTag* match = level->FindMatchingPlaceholder(ph)) {
            *owner = level;
            return match;
        }
    }
    return nullptr;
}

// Builds the shape's own properties and links them to those of the placeholder it inherits from,
// and so on upwards. A slide title that matches in both layout and master gives three linked sets.
// The recursion ends because each step moves to a helper at least one level higher.
RefPtr<OpenXMLShapeProperties> PPTXSetupShapeHelper::SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr& nv)
{
    Ref<OpenXMLShapeProperties> properties = OpenXMLShapeProperties::CreateFlatShapeProperties(GetScope(), shape);
    properties->TakeAlternateContentBlipFills();
    PPTXSetupShapeHelper* owner = nullptr;
    if (XMLTag* match = FindParentPlaceholder(nv.GetPlaceholderTag(), &owner)) {
        // The match lives in the owner's tree, so the owner's scope reads it and the owner
        // continues the search from its own parent; continuing from this helper would find the
        // same match again.
        OpenXMLNvSpPr parentNv(owner->GetScope(), match);
        properties->SetParent(owner->SetupShapeProperties(match, parentNv));
    }
    return properties;
}

bool PPTXSetupShapeHelper::SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr& nv)
{
    // The shape's own transform comes first; otherwise the nearest matching placeholder is tried
    // in the same way. Levels are not merged: the first one that succeeds settles it, and false
    // means that no level did.
    if (OpenXMLReaderWriter::SetupShapeTransform(GetScope(), object, shape))
        return true;
    PPTXSetupShapeHelper* owner = nullptr;
    XMLTag* match = FindParentPlaceholder(nv.GetPlaceholderTag(), &owner);
    if (!match)
        return false;
    OpenXMLNvSpPr parentNv(owner->GetScope(), match);
    return owner->SetupShapeTransform(object, match, parentNv);
}

// Names the text style that ends the inheritance for this shape and hands back the root of the
// topmost part, where most of these styles are kept. A helper without a parent is its own top, so
// this also works for a master's shapes.
std::u16string_view PPTXSetupShapeHelper::ClosingTextStyleName(OpenXMLNvSpPr& nv, XMLTag** masterRoot)
{
    const DrawingMLScope& scope = GetScope();
    PPTXSetupShapeHelper* master = this;
    while (master->m_pParent)
        master = master->m_pParent.get();
    *masterRoot = master->m_pTree->GetRootTag();
    if (DrawingMLScope::Local(*masterRoot) == u"notesMaster")
        return u"notesStyle";
    XMLTag* ph = nv.GetPlaceholderTag();
    // Holding a text body is enough to count as textual, even when the shape is not marked as a
    // text box.
    bool textual = nv.IsTextBox() || scope.Child(nv.GetShapeTag(), Ns::P, u"txBody");
    if (!ph) {
        // A text box or shape's text takes the presentation's default text
        // style (as the peers lay it out), the master's other style only
        // without one.
        if (textual && PresentationDefaultTextStyle())
            return u"defaultTextStyle";
        return u"otherStyle";
    }
    RefPtr<String> type = DrawingMLScope::Attr(ph, u"type");
    std::u16string_view name = type ? type->View() : std::u16string_view();
    if (name == u"ftr")
        return u"defaultTextStyle";
    if (name == u"title" || name == u"ctrTitle")
        return u"titleStyle";
    // The date and the slide number are no body text: no body bullets.
    if (name == u"dt" || name == u"sldNum" || (!textual && !type))
        return u"otherStyle";
    // What is left is body text. A placeholder with no type gets here if it has a text body and
    // takes "otherStyle" if it has none; one with type "pic" gets here either way, because its
    // type is given.
    return u"bodyStyle";
}

XMLTag* PPTXSetupShapeHelper::PresentationDefaultTextStyle()
{
    XMLDocument* main = m_package.GetPresentationXMLDocument();
    if (!main)
        return nullptr;
    // The presentation part is not in the parent chain, so the constructor did not add its tree;
    // it has to join the scope before the lookup. The tag returned is borrowed from that tree.
    GetScope().AddDocument(main);
    return GetScope().Child(main->GetRootTag(), Ns::P, u"defaultTextStyle");
}

XMLTag* PPTXSetupShapeHelper::ClosingTextStyle(OpenXMLNvSpPr& nv)
{
    const DrawingMLScope& scope = GetScope();
    XMLTag* masterRoot = nullptr;
    std::u16string_view name = ClosingTextStyleName(nv, &masterRoot);
    // A notes master keeps its style directly under the root, not inside "txStyles", so it is
    // answered before that element is looked for.
    if (name == u"notesStyle")
        return scope.Child(masterRoot, Ns::P, name);
    XMLTag* styles = scope.Child(masterRoot, Ns::P, u"txStyles");
    if (!styles)
        return nullptr;
    // This style sits in the presentation part, not among the master's styles. It is reached after
    // the "txStyles" test, so a master without that element gives no closing style here either.
    if (name == u"defaultTextStyle")
        return PresentationDefaultTextStyle();
    return scope.Child(styles, Ns::P, name);
}

bool PPTXSetupShapeHelper::DefaultLevelsBulleted(OpenXMLNvSpPr& nv)
{
    XMLTag* masterRoot = nullptr;
    // Bullets by default go with the body style alone. The master root is needed just to make the
    // call.
    return ClosingTextStyleName(nv, &masterRoot) == u"bodyStyle";
}

void PPTXSetupShapeHelper::InheritedListStyles(
    OpenXMLNvSpPr& nv, OpenXMLShapeProperties* properties, std::vector<XMLTag*>& listStyles)
{
    OpenXMLSetupShapeHelper::InheritedListStyles(nv, properties, listStyles);
    // The list runs from the nearest style to the farthest, so the closing style has to be
    // appended after the ones from the placeholder parents.
    if (XMLTag* closing = ClosingTextStyle(nv))
        listStyles.push_back(closing);
}

// Builds, per list level, the elements that give paragraph and character values, nearest first.
// Say the shape defines level 1 and the closing style levels 1 to 5: five chains result. Level 1
// takes its paragraph values from the shape alone and its characters from shape, parents and
// closing style; levels 2 to 5 use parents and closing style for both.
bool PPTXSetupShapeHelper::ListLevelChains(
    OpenXMLNvSpPr& nv, OpenXMLShapeProperties* properties, XMLTag* txBody, std::vector<OpenXMLListLevelChain>& levels)
{
    const DrawingMLScope& scope = GetScope();
    XMLTag* own = scope.Child(txBody, Ns::A, u"lstStyle");
    XMLTag* closing = ClosingTextStyle(nv);
    // The placeholder parents' list styles, nearest first, between the two.
    std::vector<XMLTag*> parents;
    // The base version is called by name because this class's override would append the closing
    // style, which is placed separately below.
    OpenXMLSetupShapeHelper::InheritedListStyles(nv, properties, parents);
    // The shape's own style and the closing one are added on their own for each level, so leaving
    // them among the parents would put them in a chain twice.
    std::erase_if(parents, [&](XMLTag* style) { return style == own || style == closing; });
    levels.clear();
    for (uint32_t level = 0; level < 9; ++level) {
        // Level 0 gives "lvl1pPr" and level 8 "lvl9pPr". The single added digit holds because the
        // loop stops at nine levels.
        const std::u16string name = u"lvl" + std::u16string(1, static_cast<char16_t>(u'1' + level)) + u"pPr";
        XMLTag* ownLevel = scope.Child(own, Ns::A, name);
        XMLTag* closingLevel = scope.Child(closing, Ns::A, name);
        // Levels run up to the first one neither the shape nor the closing
        // text style defines.
        if (!ownLevel && !closingLevel)
            break;
        OpenXMLListLevelChain chain;
        if (ownLevel)
            chain.character.push_back(ownLevel);
        for (XMLTag* parent : parents) {
            // A level that just a parent defines adds to a chain but does not keep the loop going.
            if (XMLTag* element = scope.Child(parent, Ns::A, name))
                chain.character.push_back(element);
        }
        if (closingLevel)
            chain.character.push_back(closingLevel);
        // Null when the shape alone defines this level.
        chain.closing = closingLevel;
        // The shape's own level stands alone for the paragraph; its
        // characters still take what it leaves open from the parents.
        if (ownLevel)
            chain.paragraph.push_back(ownLevel);
        else
            chain.paragraph = chain.character;
        levels.push_back(std::move(chain));
    }
    return true;
}

void PPTXSetupShapeHelper::ShapeObjectRead(XMLTag* shape, KelmoObjectBase* object)
{
    XMLTag* cNvPr = OpenXMLReaderWriter::GetNonVisualCanvasPropertiesTag(GetScope(), shape);
    RefPtr<String> id = DrawingMLScope::Attr(cNvPr, u"id");
    // The id is kept as the text written in the file, not as a number, so "7" and "07" are
    // different keys. A shape without an id, or one that made no object, is not recorded.
    if (id && object)
        m_shapeIds.emplace(std::u16string(id->View()), object);
}

RefPtr<String> PPTXSetupShapeHelper::GetFieldText(XMLTag* fld)
{
    RefPtr<String> type = DrawingMLScope::Attr(fld, u"type");
    int fieldType = type ? PPTXReaderWriter::GetFieldTypeFromFieldTypeName(type->View()) : 0;
    // Types 0 (unknown) and 1 (slide number) have no date text, so they give null.
    if (fieldType < 2)
        return nullptr;
    const DrawingMLScope& scope = GetScope();
    uint32_t count = fld->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = fld->GetSubTag(i);
        if (!scope.Is(child, Ns::A, u"rPr"))
            continue;
        RefPtr<String> lang = DrawingMLScope::Attr(child, u"lang");
        // The language picks the form. For "datetime1" with "en-GB" the field type is 3 and the
        // code 1, which gives the UK form of the current moment; "fr-FR" gives code 0, and with no
        // other run properties the result is null.
        int code = lang ? PPTXReaderWriter::GetLanguageCodeFromLanguageName(lang->View()) : 0;
        if (code == 0)
            continue;
        if (RefPtr<String> text = PPTXReaderWriter::GetDateTimeStringFromFieldTypeAndLanguageCode(
                fieldType, code, PPTXReaderWriter::CurrentFieldMoment()))
            return text;
    }
    return nullptr;
}

// Turns a click element into a link by its action. Null means no link: no element, an action not
// handled here, or a file or slide action whose target cannot be found.
RefPtr<PresentationHyperlink> PPTXSetupShapeHelper::CreateHyperlink(XMLTag* hlinkClick)
{
    if (!hlinkClick)
        return nullptr;
    RefPtr<String> id = GetScope().AttrNs(hlinkClick, Ns::R, u"id");
    RefPtr<String> action = DrawingMLScope::Attr(hlinkClick, u"action");
    std::u16string_view verb = action ? action->View() : std::u16string_view();
    RefPtr<Relationships> relationships = id && id->Length() ? GetRelationships() : nullptr;
    // The target may stay null here. The four show jumps do not need it; the URL and slide
    // branches test it themselves.
    Relationship* target = relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    RefPtr<PresentationHyperlink> link;
    if (verb.empty() || verb == u"ppaction://hlinkfile") {
        if (!target || !target->GetTarget() || target->GetTarget()->Length() == 0)
            return nullptr;
        link = PresentationHyperlink::Create(PresentationHyperlink::kTypeURL);
        // The target is stored as written in the relationship, not resolved against the part's
        // folder.
        link->SetURL(target->GetTarget());
    } else if (verb == u"ppaction://hlinkshowjump?jump=firstslide") {
        link = PresentationHyperlink::Create(PresentationHyperlink::kTypeFirstSlide);
    } else if (verb == u"ppaction://hlinkshowjump?jump=lastslide") {
        link = PresentationHyperlink::Create(PresentationHyperlink::kTypeLastSlide);
    } else if (verb == u"ppaction://hlinkshowjump?jump=nextslide") {
        link = PresentationHyperlink::Create(PresentationHyperlink::kTypeNextSlide);
    } else if (verb == u"ppaction://hlinkshowjump?jump=previousslide") {
        link = PresentationHyperlink::Create(PresentationHyperlink::kTypePreviousSlide);
    } else if (verb == u"ppaction://hlinksldjump") {
        String* path = target && !target->IsExternal() ? target->GetTarget() : nullptr;
        PPTXPresentation* parts = m_package.GetPresentation();
        if (!path || !parts || !m_pPresentation)
            return nullptr;
        // Keeps what follows the last slash: "../slides/slide3.xml" becomes "slide3.xml". Without
        // a slash, rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
        std::u16string_view leaf = path->View().substr(path->View().rfind(u'/') + 1);
        // The index comes from the package's slide list and is used on the model's, so both must
        // be in the same order, and the target slide must already be in the model when the link is
        // read.
        Slide* slide = m_pPresentation->FindSlideByIndex(parts->FindSlideIndexByLeafName(leaf));
        if (!slide)
            return nullptr;
        link = PresentationHyperlink::Create(PresentationHyperlink::kTypeSlide);
        // The link holds the slide's GUID rather than its index, so it does not depend on the
        // slide's position.
        link->SetSlideGUID(slide->GetGUID());
    } else {
        return nullptr;
    }
    // The relationship id stays with the link for every kind; for a show jump it may be null.
    link->SetSlidePPTXTargetId(id.get());
    RefPtr<String> tip = DrawingMLScope::Attr(hlinkClick, u"tooltip");
    if (tip && tip->Length())
        link->SetScreenTip(tip.get());
    return link;
}

void PPTXSetupShapeHelper::SetupShapeHyperlink(KelmoObjectBase* object, XMLTag* cNvPr)
{
    // Without an object the click tag is null and CreateHyperlink then returns null, so the single
    // test below covers a missing object, a missing click element and an unusable link.
    XMLTag* click = object ? GetScope().Child(cNvPr, Ns::A, u"hlinkClick") : nullptr;
    RefPtr<PresentationHyperlink> link = CreateHyperlink(click);
    if (!link)
        return;
    Ref<KelmoHyperlink> shapeLink = KelmoHyperlink::Create();
    shapeLink->SetHyperlinkType(link->GetType());
    shapeLink->SetURL(link->GetURL());
    shapeLink->SetScreenTip(link->GetScreenTip());
    object->SetHyperlink_(shapeLink.get());
}

// Called for fields as well as plain runs. A field is noted before the hyperlink test because it
// needs noting whether or not it carries a link.
void PPTXSetupShapeHelper::SetupRunHyperlink(XMLTag* run, TextRun& textRun, CharacterStyle& style)
{
    const DrawingMLScope& scope = GetScope();
    if (m_bNotesTextFields && m_pPresentation && scope.Is(run, Ns::A, u"fld")) {
        // The mirror gets a clone of the element and a copy of the text, so what it notes does not
        // change with the part's tree or the run.
        if (auto* mirror = DynamicCast<PPTXPresentationMirror>(m_pPresentation->m_pPPTXMirror.get()))
            mirror->NoteTextField(textRun, PPTXTextField::Create(run->Clone(), textRun.GetText_()->Copy()));
    }
    XMLTag* properties = scope.Child(run, Ns::A, u"rPr");
    XMLTag* click = scope.Child(properties, Ns::A, u"hlinkClick");
    if (!click)
        return;
    if (RefPtr<PresentationHyperlink> link = CreateHyperlink(click))
        textRun.SetHyperlink(link.get());
    // An underline attribute of the run's own wins, even one that turns underlining off. This and
    // the colour below follow from the click element, whether or not a link could be made from it.
    if (!DrawingMLScope::Attr(properties, u"u"))
        style.SetUnderline_(true);
    bool ownFill = scope.Child(properties, Ns::A, u"solidFill") || scope.Child(properties, Ns::A, u"gradFill");
    if (ownFill)
        return;
    // The theme's link colour goes through the colour map that applies to this part. If it cannot
    // be resolved, the style keeps the colour it has.
    uint32_t color = OpenXMLReaderWriter::GetSchemeColor(*this, u"hlink", nullptr, FindXMLClrMapTag());
    if (color != OpenXMLReaderWriter::kUnresolvedColor)
        style.SetTextColor_(color);
}

// The nearest map wins: a map on the part's own root, then its override, then the parent's answer.
// A slide that says to use the master's mapping has no override element, so the search moves on to
// the layout and the master.
XMLTag* PPTXSetupShapeHelper::FindXMLClrMapTag()
{
    const DrawingMLScope& scope = GetScope();
    XMLTag* root = m_pTree->GetRootTag();
    if (XMLTag* map = scope.Child(root, Ns::P, u"clrMap"))
        return map;
    if (XMLTag* map = scope.Child(scope.Child(root, Ns::P, u"clrMapOvr"), Ns::A, u"overrideClrMapping"))
        return map;
    return m_pParent ? m_pParent->FindXMLClrMapTag() : nullptr;
}

// Builds the chain for one slide whose tree the caller supplies, while the layout, master and
// theme are read from the package. A missing layout or master gives null; a missing theme does
// not. No presentation is set here, and slide jumps and the noting of fields need one.
RefPtr<PPTXSetupShapeHelper> PPTXSetupShapeHelper::CreateForSlideTree(
    PPTXDocument& package, const String* slidePart, Ref<XMLDocument> tree)
{
    RefPtr<Relationships> slideRelationships = package.ReadPartRelationships(slidePart);
    RefPtr<String> layoutPart = RelatedPart(slidePart, slideRelationships.get(), u"/slideLayout");
    RefPtr<Relationships> layoutRelationships = layoutPart ? package.ReadPartRelationships(layoutPart.get()) : nullptr;
    RefPtr<String> masterPart = RelatedPart(layoutPart.get(), layoutRelationships.get(), u"/slideMaster");
    RefPtr<Relationships> masterRelationships = masterPart ? package.ReadPartRelationships(masterPart.get()) : nullptr;
    RefPtr<String> themePart = RelatedPart(masterPart.get(), masterRelationships.get(), u"/theme");
    RefPtr<XMLDocument> layoutTree = layoutPart ? package.GetXMLDocumentFromZippedFile(layoutPart.get()) : nullptr;
    RefPtr<XMLDocument> masterTree = masterPart ? package.GetXMLDocumentFromZippedFile(masterPart.get()) : nullptr;
    RefPtr<XMLDocument> theme = themePart ? package.GetXMLDocumentFromZippedFile(themePart.get()) : nullptr;
    if (!layoutTree || !masterTree)
        return nullptr;
    // Made from the top down, since each constructor walks the parents it is given.
    Ref<PPTXSetupShapeHelper> master
        = Create(package, String::Create(masterPart->View()), Ref<XMLDocument>(*masterTree.get()), nullptr, theme);
    Ref<PPTXSetupShapeHelper> layout
        = Create(package, String::Create(layoutPart->View()), Ref<XMLDocument>(*layoutTree.get()), master.get(), theme);
    return Create(package, String::Create(slidePart->View()), std::move(tree), layout.get(), theme);
}

// Reads each slide in the presentation's list into a model page, reading its layout and master on
// the way. Without a presentation tree or its relationships the result is empty.
std::vector<PPTXSetupShapeHelper::ReadPart> PPTXSetupShapeHelper::ReadSlides(
    PPTXDocument& package, PresentationDocument& presentation)
{
    std::vector<ReadPart> slides;
    std::vector<ReadPart> layouts;
    std::vector<ReadPart> masters;
    XMLDocument* main = package.GetPresentationXMLDocument();
    String* mainName = package.GetMainPartName();
    Relationships* mainRelationships = package.GetMainPartRelationships();
    if (!main || !mainRelationships)
        return slides;
    bool previous = presentation.SetInternalCallsAllowed(true);

    DrawingMLScope mainScope;
    mainScope.AddDocument(main);
    std::map<std::u16string, RefPtr<PPTXSetupShapeHelper>> helpers;
    // Borrowed pointers, used to find the page of a parent part. The returned entries own the
    // pages, and moving an entry moves the reference, not the page.
    std::map<std::u16string, SlideBase*> readSlides;

    // The helper of a part, made once: a master with its theme, a layout
    // with its master, a slide with its layout.
    enum class Kind { Slide, Layout, Master };
    auto helperFor = [&](auto& self, const String* part, Kind kind) -> PPTXSetupShapeHelper* {
        if (!part)
            return nullptr;
        std::u16string key(part->View());
        auto found = helpers.find(key);
        if (found != helpers.end())
            return found->second.get();
        helpers[key] = nullptr; // a cycle of parts reads as no parent
        RefPtr<XMLDocument> tree = package.GetXMLDocumentFromZippedFile(part);
        // The null entry stays for a part that cannot be read, so later slides that use it get no
        // parent without trying it again.
        if (!tree || !tree->GetRootTag())
            return nullptr;
        RefPtr<Relationships> relationships = package.ReadPartRelationships(part);
        PPTXSetupShapeHelper* parent = nullptr;
        RefPtr<XMLDocument> theme;
        // The parent is read completely before this part goes on, which is why its page and
        // objects can be used below.
        if (kind == Kind::Slide)
            parent = self(self, RelatedPart(part, relationships.get(), u"/slideLayout").get(), Kind::Layout);
        else if (kind == Kind::Layout)
            parent = self(self, RelatedPart(part, relationships.get(), u"/slideMaster").get(), Kind::Master);
        // A slide gets the master's theme through its layout; a layout without a master has none.
        if (parent)
            theme = parent->m_pTheme;
        if (kind == Kind::Master) {
            if (RefPtr<String> themePart = RelatedPart(part, relationships.get(), u"/theme"))
                theme = package.GetXMLDocumentFromZippedFile(themePart.get());
        }
        Ref<PPTXSetupShapeHelper> helper
            = Create(package, String::Create(part->View()), Ref<XMLDocument>(*tree.get()), parent, theme);
        helpers[key] = helper.get();
        Ref<SlideBase> slide = kind == Kind::Slide ? Ref<SlideBase>(Slide::Create(&presentation))
            : kind == Kind::Layout                 ? Ref<SlideBase>(LayoutSlide::Create(&presentation))
                                                   : Ref<SlideBase>(MasterSlideBase::Create(&presentation));
        if (parent) {
            auto parentSlide = readSlides.find(std::u16string(parent->GetPartName()->View()));
            if (parentSlide != readSlides.end())
                slide->SetParentSlide(parentSlide->second);
        }
        readSlides[key] = slide.get();
        OpenXMLReaderWriter::AddShapesToContainer(*helper, helper->GetShapeTree(), *slide->GetObjects(), nullptr);
        // Placeholders find their parents among the objects of the parts
        // read before them (a slide's layout, a layout's master).
        auto objectsOf = [&](PPTXSetupShapeHelper* level) -> KelmoObjectGroup* {
            if (!level)
                return nullptr;
            auto found = readSlides.find(std::u16string(level->GetPartName()->View()));
            return found != readSlides.end() ? found->second->GetObjects() : nullptr;
        };
        using Part = OpenXMLReaderWriter::PlaceholderPart;
        Part placeholderPart = kind == Kind::Slide ? Part::Slide : kind == Kind::Layout ? Part::Layout : Part::Master;
        // Runs once all the shapes exist. A slide passes the objects of its layout and its master,
        // a layout passes its master's and null, and a master passes null twice.
        OpenXMLReaderWriter::SetPlaceholderDataOfObjects(helper->GetScope(), *slide->GetObjects(), placeholderPart,
            objectsOf(parent), objectsOf(parent ? parent->m_pParent.get() : nullptr));
        std::vector<ReadPart>& list = kind == Kind::Slide ? slides : kind == Kind::Layout ? layouts : masters;
        list.push_back({ helper->m_psPart, std::move(slide), helper.get() });
        return helper.get();
    };

    XMLTag* list = mainScope.Child(main->GetRootTag(), Ns::P, u"sldIdLst");
    uint32_t count = list ? list->GetSubTagCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        // A list entry carries a plain id and a relationship id; the namespaced one leads to the
        // part.
        RefPtr<String> id = mainScope.AttrNs(list->GetSubTag(i), Ns::R, u"id");
        Relationship* relationship = id ? mainRelationships->FindRelationshipForID(id.get()) : nullptr;
        // A broken or external entry is skipped and the remaining slides are still read.
        if (!relationship || relationship->IsExternal())
            continue;
        RefPtr<String> part = OpenXMLDocument::ResolveTarget(mainName, *relationship);
        // The result is not needed, because the call adds the page to the list itself. A part
        // listed twice is found in the cache and appears once.
        helperFor(helperFor, part.get(), Kind::Slide);
    }
    presentation.SetInternalCallsAllowed(previous);
    // Presentation order, then layouts and masters in the order first used.
    slides.insert(slides.end(), std::make_move_iterator(layouts.begin()), std::make_move_iterator(layouts.end()));
    slides.insert(slides.end(), std::make_move_iterator(masters.begin()), std::make_move_iterator(masters.end()));
    return slides;
}

namespace {

// A part, its layout, its master and a notes master above them at most.
constexpr uint32_t kMaxPartParentDepth = 4;

} // namespace

// Gives the cached helper of a part, making it and its parents on first use. A helper goes on with
// the tree it was made from, even if the part is later given another.
PPTXSetupShapeHelper* PPTXSetupShapeHelpers::HelperFor(PPTXSlideBase* part, uint32_t depth)
{
    // Counted from 0, depths 0 to 4 are served and a fifth step up gives null, which bounds the
    // recursion.
    if (!part || depth > kMaxPartParentDepth)
        return nullptr;
    auto found = m_helpers.find(part);
    if (found != m_helpers.end())
        return found->second.get();
    // Entered before the parent is asked for, so parts that name each other as parents read as
    // having none. The null also stays when the part has no usable tree or name.
    m_helpers[part] = nullptr;
    XMLDocument* tree = part->GetXMLDocument(m_package);
    if (!tree || !tree->GetRootTag() || !part->GetPartName())
        return nullptr;
    PPTXSetupShapeHelper* parent = HelperFor(part->GetParent(m_package), depth + 1);
    Ref<PPTXSetupShapeHelper> helper
        = PPTXSetupShapeHelper::Create(m_package, String::Create(part->GetPartName()->View()), Ref<XMLDocument>(*tree),
            parent, part->GetThemeXMLDocument(m_package));
    if (m_presentation)
        helper->SetPresentation(m_presentation);
    // The entry is looked up afresh because the parent's call may have added to the map since the
    // null was stored.
    m_helpers[part] = helper.get();
    return helper.get();
}

} // namespace kelmo
