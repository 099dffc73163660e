/*
 * Reads a worksheet drawing into objects: the root gathers its anchors in document order, each
 * anchor takes its attributes and drawing objects, and a group records its members by kind. Both
 * the root and the anchors resolve alternate content through SMLChosenBranch, which needs the
 * block's namespace declarations already entered in the shared OpenXMLParseContext. Every Enter
 * during a walk is paired with a Leave, so later siblings resolve prefixes in the right scope. The
 * root passes its shallow flag to each anchor, where it decides whether objects are only
 * constructed or fully parsed.
 */
#include "Engine/OpenXML/OpenXML_20_5_Hooks.h"

#include "Engine/OpenXML/DrawingMLElementLimits.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/OpenXML_20_5.h"

namespace kelmo {

namespace {

using Vocabulary = DrawingMLVocabulary;

// URIs must match exactly; a choice requiring a namespace absent from this list is passed over.
bool Understood(std::u16string_view uri) noexcept
{
    using N = OpenXMLNamespaces;
    for (std::u16string_view known : { N::kDrawingML, N::kDrawingMLStrict, N::kSpreadsheetDrawing,
             N::kSpreadsheetDrawingStrict, N::kRelationships, N::kRelationshipsStrict, N::kPicture, N::kPictureStrict,
             N::kChart, N::kChartStrict, N::kDiagram, N::kDiagramStrict, N::kMarkupCompatibility }) {
        if (uri == known)
            return true;
    }
    return false;
}

// The prefix plays no part: the local name is compared first, then the namespace is resolved
// through the context.
bool IsNamed(const XMLTag& tag, OpenXMLParseContext& context, Vocabulary vocabulary, std::u16string_view local)
{
    return XMLNamespaceScope::LocalName(tag.NameView()) == local && context.IsElementOf(tag, vocabulary);
}

// The context a hook walks under: the one given, else one of the element's
// own declarations (entered).
struct Walk {
    Walk(Object* given, XMLTag* element)
    {
        context = DrawingMLBase::ContextOf(given);
        if (!context) {
            own = OpenXMLParseContext::Create();
            context = own.get();
            // No Leave matches this Enter, since the context made here belongs to this Walk. A
            // context that was given is used as it stands, without entering the element.
            if (element)
                context->Enter(*element);
        }
    }
    // Keeps a context created here alive; stays null when the caller supplied one, which is then
    // only borrowed through the pointer below.
    RefPtr<OpenXMLParseContext> own;
    OpenXMLParseContext* context = nullptr;
};

void ParseAttributes(OpenXMLBase& object, XMLTag& tag, Object* context)
{
    for (uint32_t i = 0; i < tag.GetAttributeCount(); ++i) {
        if (XMLAttribute* attribute = tag.GetAttribute(i))
            object.ParseAttribute(*attribute, context);
    }
}

// An object child of an anchor made over its tag and stored unparsed; false
// when the child is none of the anchor base's objects.
bool StoreShallow(SML_anchor_Base& anchor, XMLTag& child, OpenXMLParseContext& context)
{
    const DrawingMLClass& base = SML_anchor_Base::ClassOf();
    std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
    for (size_t i = 0; i < base.childCount; ++i) {
        const DrawingMLChildField& field = base.children[i];
        if (field.local != local || local == u"clientData" || local == u"contentPart")
            continue;
        // The first field with this local name decides; a namespace mismatch ends the search.
        if (!context.IsElementOf(child, field.vocabulary))
            return false;
        // Only make and store run, with no parse call, so the object keeps its tag for a later
        // reading.
        field.store(anchor, field.make(&child));
        return true;
    }
    return false;
}

// Tests local names only; the namespace is left to the code that takes the object.
bool IsObject(std::u16string_view local)
{
    return local == u"sp" || local == u"grpSp" || local == u"graphicFrame" || local == u"cxnSp" || local == u"pic";
}

void TakeObject(SML_anchor_Base& anchor, XMLTag& child, OpenXMLParseContext& context, bool shallow)
{
    // A child that cannot be stored shallowly falls through to the ordinary parse.
    if (shallow && StoreShallow(anchor, child, context))
        return;
    anchor.ParseSubTag(child, &context);
}

} // namespace

XMLTag* SMLChosenBranch(XMLTag& alternate, OpenXMLParseContext& context)
{
    // All choices are tried before any fallback, so a Fallback placed ahead of an understood
    // Choice does not win.
    for (uint32_t i = 0; i < alternate.GetSubTagCount(); ++i) {
        XMLTag* choice = alternate.GetSubTag(i);
        if (!choice || !IsNamed(*choice, context, Vocabulary::kMarkupCompatibility, u"Choice"))
            continue;
        RefPtr<String> list = choice->GetUnquotedAttributeValue(KSTR("Requires"));
        // A missing or blank Requires leaves understood false, so that choice is skipped.
        std::u16string_view rest = list ? list->View() : std::u16string_view();
        bool understood = false;
        while (!rest.empty()) {
            size_t start = rest.find_first_not_of(u" \t\r\n");
            if (start == std::u16string_view::npos)
                break;
            rest.remove_prefix(start);
            // The last prefix has no space after it, so npos is cut to the remaining length. For
            // "a xdr" the first pass takes "a" with end 1; the second skips one space and takes
            // "xdr" with end 3.
            size_t end = std::min(rest.find_first_of(u" \t\r\n"), rest.size());
            // The choice is handed over because callers have entered only the enclosing block at
            // this point. The loop stops at the first unknown prefix, so a true value at the end
            // covers the whole list.
            understood = Understood(context.URIForPrefix(*choice, rest.substr(0, end)));
            rest.remove_prefix(end);
            if (!understood)
                break;
        }
        if (understood)
            return choice;
    }
    for (uint32_t i = 0; i < alternate.GetSubTagCount(); ++i) {
        XMLTag* fallback = alternate.GetSubTag(i);
        if (fallback && IsNamed(*fallback, context, Vocabulary::kMarkupCompatibility, u"Fallback"))
            return fallback;
    }
    return nullptr;
}

void SMLDrawingParse(OpenXMLBase& object, Object* given)
{
    auto& drawing = static_cast<SML_wsDr&>(object);
    XMLTag* tag = drawing.GetXMLTag();
    if (!tag)
        return;
    Walk walk(given, tag);
    OpenXMLParseContext& context = *walk.context;
    // Returns true only when the child was stored as an anchor; false lets the loop below test it
    // for alternate content.
    auto take = [&](XMLTag& child) -> bool {
        std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
        if (!context.IsElementOf(child, Vocabulary::kSpreadsheetDrawing))
            return false;
        if (local == u"twoCellAnchor")
            drawing.m_pAnchors.push_back(
                SML_twoCellAnchor::ParseSML_twoCellAnchor(&child, &context, drawing.m_bShallow));
        else if (local == u"oneCellAnchor")
            drawing.m_pAnchors.push_back(
                SML_oneCellAnchor::ParseSML_oneCellAnchor(&child, &context, drawing.m_bShallow));
        else if (local == u"absoluteAnchor")
            drawing.m_pAnchors.push_back(
                SML_absoluteAnchor::ParseSML_absoluteAnchor(&child, &context, drawing.m_bShallow));
        else
            return false;
        return true;
    };
    // Holds a reference to the tag for the whole loop, while parsing runs on its children.
    Ref<XMLTag> protect(*tag);
    for (uint32_t i = 0; i < protect->GetSubTagCount(); ++i) {
        XMLTag* child = protect->GetSubTag(i);
        if (!child || take(*child) || !IsNamed(*child, context, Vocabulary::kMarkupCompatibility, u"AlternateContent"))
            continue;
        // The anchors of the chosen branch, in their block's place.
        context.Enter(*child);
        // The block is entered before choosing, so prefixes declared on it can be resolved, and
        // the branch before its anchors are read.
        if (XMLTag* branch = SMLChosenBranch(*child, context)) {
            context.Enter(*branch);
            for (uint32_t b = 0; b < branch->GetSubTagCount(); ++b) {
                // The result is ignored: anything but an anchor is dropped, including alternate
                // content nested in the branch.
                if (XMLTag* inner = branch->GetSubTag(b))
                    take(*inner);
            }
            context.Leave();
        }
        context.Leave();
    }
}

// Reads objects only; attributes, other children and nested alternate content are passed over.
// SMLAnchorParse calls it with the branch already entered.
void SML_anchor_Base::ParseContent(XMLTag* tag, Object* given, bool shallow)
{
    if (!tag)
        return;
    Walk walk(given, tag);
    OpenXMLParseContext& context = *walk.context;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child && IsObject(XMLNamespaceScope::LocalName(child->NameView())))
            TakeObject(*this, *child, context, shallow);
    }
}

void SMLAnchorParse(OpenXMLBase& object, Object* given)
{
    // The cast is unchecked, so this hook may be installed only on classes derived from
    // SML_anchor_Base.
    auto& anchor = static_cast<SML_anchor_Base&>(object);
    XMLTag* tag = anchor.GetXMLTag();
    if (!tag)
        return;
    Walk walk(given, tag);
    OpenXMLParseContext& context = *walk.context;
    Ref<XMLTag> protect(*tag);
    ParseAttributes(anchor, *protect, &context);
    for (uint32_t i = 0; i < protect->GetSubTagCount(); ++i) {
        XMLTag* child = protect->GetSubTag(i);
        if (!child)
            continue;
        if (IsNamed(*child, context, Vocabulary::kMarkupCompatibility, u"AlternateContent")) {
            // The same rule as at the root: the objects of the chosen branch.
            if (context.Depth() >= DrawingMLElementLimits::kMaxElementNesting)
                continue;
            context.Enter(*child);
            if (XMLTag* branch = SMLChosenBranch(*child, context)) {
                context.Enter(*branch);
                anchor.ParseContent(branch, &context, anchor.m_bShallow);
                context.Leave();
            }
            context.Leave();
            continue;
        }
        // The shallow flag affects objects only; other children go through ParseSubTag in either
        // mode.
        if (IsObject(XMLNamespaceScope::LocalName(child->NameView())))
            TakeObject(anchor, *child, context, anchor.m_bShallow);
        else
            anchor.ParseSubTag(*child, &context);
    }
}

void SMLGroupParse(OpenXMLBase& object, Object* context)
{
    auto& group = static_cast<SML_grpSp&>(object);
    // The qualified call bypasses virtual dispatch, so it runs the base parse rather than any
    // override in the group. It must come first, because the loop reads the members it fills.
    group.DrawingMLBase::Parse(context);
    // Each kind's field ends up at the last member of that kind: for sp, pic, sp it is the second
    // sp. A kind with no member leaves its field untouched.
    for (const Ref<SML_20_5_Base>& member : group.m_pMembers) {
        const DrawingMLClass& kind = member->Class();
        // Descriptors are compared by address, which works because ClassOf returns one static
        // object per class; a derived class would not match.
        if (&kind == &SML_sp::ClassOf())
            group.m_pSML_sp = static_cast<SML_sp*>(member.get());
        else if (&kind == &SML_grpSp::ClassOf())
            group.m_pSML_grpSp = static_cast<SML_grpSp*>(member.get());
        else if (&kind == &SML_graphicFrame::ClassOf())
            group.m_pSML_graphicFrame = static_cast<SML_graphicFrame*>(member.get());
        else if (&kind == &SML_cxnSp::ClassOf())
            group.m_pSML_cxnSp = static_cast<SML_cxnSp*>(member.get());
        else if (&kind == &SML_pic::ClassOf())
            group.m_pSML_pic = static_cast<SML_pic*>(member.get());
    }
}

} // namespace kelmo
