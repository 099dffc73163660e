/*
 * Tells what kind of drawing element a run holds and finds the relationship id of the picture it
 * shows. GetKind unwraps an alternate block itself, through the preferred branch, while
 * GetBlipEmbedRefId searches the shapes that DOCXDrawingEditor::ResolveShapes returns. Both enter
 * the namespace scope of each element on the way down, since a prefix means only what the
 * enclosing elements bind it to. The XML is read and not changed, and no state is kept between
 * calls.
 */
#include "Engine/DOCX/DOCXDrawing.h"

#include "Engine/DOCX/DOCXDrawingEditor.h"
#include "Engine/DOCX/DOCXLimits.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <vector>

namespace kelmo {

namespace {

// The relationships attribute of that local name on tag (scope that of the
// tag's parent); null when absent.
RefPtr<String> RelationshipAttribute(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local)
{
    for (uint32_t i = 0; i < tag.GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag.GetAttribute(i);
        if (!attribute || XMLNamespaceScope::LocalName(attribute->NameView()) != local)
            continue;
        std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute->NameView());
        std::u16string_view uri;
        // The tag's own declarations come first: scope is the parent's, and the tag may bind the
        // prefix on itself.
        if (!XMLNamespaceScope::OwnBinding(tag, prefix, uri))
            uri = scope.URIForPrefix(prefix);
        // An attribute without a prefix is in no namespace, so a plain "id" is not taken for
        // "r:id".
        if (!prefix.empty() && OpenXMLNamespaces::IsNamespace(uri, OpenXMLNamespaces::kRelationships))
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

// The first descendant of node (node entered in scope) named (uri, local),
// depth first, no deeper than the drawing cap; its attribute attr.
RefPtr<String> FindInDescendants(
    XMLNamespaceScope scope, XMLTag& node, std::u16string_view uri, std::u16string_view local, std::u16string_view attr)
{
    struct Frame {
        XMLTag* tag;
        uint32_t next;
    };
    std::vector<Frame> stack { { &node, 0 } };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.tag->GetSubTagCount()) {
            stack.pop_back();
            // The caller entered the root, so Leave pairs only with the frames pushed below it.
            if (!stack.empty())
                scope.Leave();
            continue;
        }
        // The index moves on before the push below, which may reallocate the stack and leave frame
        // dangling.
        XMLTag* child = frame.tag->GetSubTag(frame.next++);
        if (DOCXNameIs(scope, *child, uri, local)) {
            // A match without the attribute does not end the search; its descendants and later
            // siblings are still looked at.
            if (RefPtr<String> value = RelationshipAttribute(scope, *child, attr))
                return value;
        }
        if (stack.size() < DOCXLimits::kMaxRunContainerDepth) {
            scope.Enter(*child);
            stack.push_back({ child, 0 });
        }
    }
    return nullptr;
}

// The drawing element an alternate block shows: its preferred branch's
// first "w:drawing", "w:pict" or "w:object".
XMLTag* Unwrap(const XMLNamespaceScope& scope, XMLTag* drawing, XMLNamespaceScope& inner)
{
    // Set before the early return, so that a plain drawing gets a usable scope too.
    inner = scope;
    if (!drawing || !DOCXNameIs(scope, *drawing, OpenXMLNamespaces::kMarkupCompatibility, u"AlternateContent"))
        return drawing;
    XMLTag* branch = DOCXParagraphWalker::GetPreferredBranch(scope, *drawing);
    if (!branch)
        return nullptr;
    inner.Enter(*drawing);
    inner.Enter(*branch);
    for (uint32_t i = 0; i < branch->GetSubTagCount(); ++i) {
        XMLTag* child = branch->GetSubTag(i);
        if (DOCXNameIsW(inner, *child, u"drawing") || DOCXNameIsW(inner, *child, u"pict")
            || DOCXNameIsW(inner, *child, u"object"))
            return child;
    }
    return nullptr;
}

} // namespace

DOCXDrawing::Kind DOCXDrawing::GetKind(const XMLNamespaceScope& scope, XMLTag* drawing)
{
    XMLNamespaceScope inner;
    XMLTag* element = Unwrap(scope, drawing, inner);
    if (!element)
        return Kind::kNone;
    if (DOCXNameIsW(inner, *element, u"pict"))
        return Kind::kVML;
    if (DOCXNameIsW(inner, *element, u"object"))
        return Kind::kObject;
    if (!DOCXNameIsW(inner, *element, u"drawing"))
        return Kind::kNone;
    inner.Enter(*element);
    // Both the transitional and the strict namespace count. A "w:drawing" without an anchor is
    // reported as inline, even an empty one.
    if (inner.FindSubTag(*element, OpenXMLNamespaces::kWordprocessingDrawing, u"anchor")
        || inner.FindSubTag(*element, OpenXMLNamespaces::kWordprocessingDrawingStrict, u"anchor"))
        return Kind::kAnchor;
    return Kind::kInline;
}

RefPtr<String> DOCXDrawing::GetBlipEmbedRefId(const XMLNamespaceScope& scope, XMLTag* drawing)
{
    // The first shape that yields an id wins. Groups are passed over, so a picture inside one is
    // not reported.
    for (const DOCXDrawingEditor::Shape& shape : DOCXDrawingEditor::ResolveShapes(scope, drawing)) {
        if (shape.kind == DOCXDrawingEditor::ShapeKind::kPicture) {
            if (RefPtr<String> id
                = FindInDescendants(shape.scope, *shape.node, OpenXMLNamespaces::kDrawingML, u"blip", u"embed"))
                return id;
        } else if (shape.kind == DOCXDrawingEditor::ShapeKind::kVML) {
            if (RefPtr<String> id
                = FindInDescendants(shape.scope, *shape.node, OpenXMLNamespaces::kVML, u"imagedata", u"id"))
                return id;
        }
    }
    return nullptr;
}

} // namespace kelmo
