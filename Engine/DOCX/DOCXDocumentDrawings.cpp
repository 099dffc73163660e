// New pictures, shapes and breaks, and the placement edits of floating
// items, written into the package's WordprocessingML.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXDrawingEditor.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCX/DOCXRunProperties.h"
#include "Engine/DOCX/DOCXVMLShapes.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OpenXML/ContentTypes.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/Relationships.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kelmo {

namespace dxdraw {

using NS = OpenXMLNamespaces;

// Style declarations ---------------------------------------------------------

struct Declaration {
    // The slice of the style between two separators, spacing and all, so that SetStyle and
    // ClearStyle can write an untouched declaration back exactly as it stood. Like name, it is a
    // view into the caller's string and must not outlive it.
    std::u16string_view text;
    // The trimmed text before the first colon, or the whole trimmed text when there is no colon.
    // Names are compared unit by unit, so "Width" and "width" count as different.
    std::u16string_view name;
};

// Strips only space, tab, carriage return and line feed, and returns a view into the same text. A
// text of nothing but these comes back empty, which SplitStyle uses to drop blank declarations.
std::u16string_view TrimSpace(std::u16string_view text)
{
    while (!text.empty()
        && (text.front() == u' ' || text.front() == u'\t' || text.front() == u'\r' || text.front() == u'\n'))
        text.remove_prefix(1);
    while (
        !text.empty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' || text.back() == u'\n'))
        text.remove_suffix(1);
    return text;
}

// Split at ";" outside double quotes; empty declarations are left out.
std::vector<Declaration> SplitStyle(std::u16string_view style)
{
    std::vector<Declaration> result;
    size_t start = 0;
    bool quoted = false;
    // The loop runs one step past the last character, so the final declaration is emitted without
    // needing a closing ";". In "width:10pt;height:5pt" the separator at 10 yields [0, 10) and the
    // extra step at 21 yields [11, 21).
    for (size_t i = 0; i <= style.size(); ++i) {
        // At the end of the text the quote state is not consulted: a quote left open swallows the
        // remaining separators, and the whole rest becomes one declaration instead of being lost.
        if (i < style.size()) {
            if (style[i] == u'"')
                quoted = !quoted;
            if (quoted || style[i] != u';')
                continue;
        }
        std::u16string_view text = style.substr(start, i - start);
        start = i + 1;
        if (TrimSpace(text).empty())
            continue;
        // Only the first colon splits name from value, so a value may hold colons of its own.
        size_t colon = text.find(u':');
        result.push_back({ text, TrimSpace(colon == std::u16string_view::npos ? text : text.substr(0, colon)) });
    }
    return result;
}

// Text helpers ----------------------------------------------------------------

std::u16string Latin(std::string_view text)
{
    // Widens byte by byte, which is right for ASCII only. The callers pass std::to_chars output,
    // which is ASCII.
    return std::u16string(text.begin(), text.end());
}

std::u16string Int(int64_t value)
{
    // The longest int64 text, "-9223372036854775808", has 20 characters, so the conversion cannot
    // run out of room and its error code is not looked at.
    char buffer[24];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Latin(std::string_view(buffer, result.ptr - buffer));
}

// "%lfpt" of twips / 20: six decimals, locale-free.
std::u16string Points(int16_t twips)
{
    // An int16 of twips is at most 1638.4 points in magnitude, so 48 characters are ample. 720
    // twips become 36 points, written "36.000000pt".
    char buffer[48];
    std::to_chars_result result
        = std::to_chars(buffer, buffer + sizeof buffer, twips / 20.0, std::chars_format::fixed, 6);
    return Latin(std::string_view(buffer, result.ptr - buffer)) + u"pt";
}

std::u16string Fraction(double value)
{
    // The largest double in fixed notation has 309 digits before the point. With sign, point and
    // six decimals that still fits in 400 characters. 0.25 gives "0.250000".
    char buffer[400];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return Latin(std::string_view(buffer, result.ptr - buffer));
}

// Run on measures before they are converted. A NaN passes through std::round and std::clamp
// unchanged, and casting it to an integer is undefined, so the public edits refuse such input
// before they touch the tree.
bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Inches to signed 16-bit twips, rounded half away from zero.
int16_t Twips(double inches)
{
    // Half an inch gives 720. The clamp makes the cast defined: 30 inches would be 43200 twips and
    // is held at 32767, about 22.75 inches. The argument must not be NaN.
    double twips = std::round(inches * 1440);
    return static_cast<int16_t>(std::clamp(twips, -32768.0, 32767.0));
}

// Inches to EMU, held within int32.
int32_t EMU(double inches)
{
    return DOCXDrawingEditor::ClampToInt32(inches * 914400);
}

// DrawingML percentage: fraction x 100000 cut toward zero, never negative.
std::u16string Percentage(double fraction)
{
    // 0.5 becomes "50000", and a product of 12345.6 is cut to 12345. The test is written as "not
    // greater than zero" so that NaN also ends up as "0", and the upper bound keeps the result
    // within an unsigned 32-bit number.
    double value = std::trunc(fraction * 100000);
    if (!(value > 0))
        return u"0";
    return Int(static_cast<int64_t>(std::min(value, 4294967295.0)));
}

// For elements that may already carry the attribute, where a new value has to replace the old one.
// Elements made a moment earlier mostly go through AddAttr instead.
void SetAttr(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    Ref<String> n = String::Create(name);
    Ref<String> v = String::Create(value);
    tag->SetAttributeEx(n.get(), v.get(), true, true);
}

// For attributes of elements this code has just created, where no earlier value can exist. On an
// element that came from the document use SetAttr.
void AddAttr(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    Ref<String> n = String::Create(name);
    Ref<String> v = String::Create(value);
    tag->AddAttributeEx(n.get(), v.get(), true, true);
}

// Returns a copy, so the text stays valid after the attribute is rewritten. A null tag, a missing
// attribute and an empty one all give an empty string; where the difference matters, HasAttr tells
// them apart.
std::u16string AttrText(const XMLTag* tag, std::u16string_view name)
{
    Ref<String> n = String::Create(name);
    RefPtr<String> value = tag ? tag->GetUnquotedAttributeValue(n.get()) : nullptr;
    return value ? std::u16string(value->View()) : std::u16string();
}

// A null tag counts as not having the attribute. The size and offset edits use this to leave a VML
// shape without a style attribute alone.
bool HasAttr(const XMLTag* tag, std::u16string_view name)
{
    Ref<String> n = String::Create(name);
    return tag && tag->HasAttribute(n.get());
}

void RemoveAttr(XMLTag* tag, std::u16string_view name)
{
    Ref<String> n = String::Create(name);
    tag->DeleteAttributeByName(n.get());
}

void SetText(XMLTag* tag, std::u16string_view text)
{
    Ref<String> value = String::Create(text);
    tag->SetCText(value.get());
}

// Names ------------------------------------------------------------------------

// The prefixes new elements take: those the part's root binds, the usual
// ones declared on the root where it binds none.
struct Prefixes {
    // False when there is no root or when no free prefix was found for some namespace. Callers
    // test it before writing, as names built from the other members would not resolve.
    bool ok = true;
    // Prefixes without their colon. An empty one means the root binds that namespace as the
    // default, and Name then writes the bare local name. r and o are never empty, because they are
    // used on attributes, which the default namespace does not reach.
    std::u16string w, r, wp, wp14, a, pic, v, o, w10, mc;
    // Declarations the root lacks: made by Declare, once the edit wrote
    // something that needs them.
    XMLTag* root = nullptr;
    // Prefix and namespace URI of each declaration still to be written. The URI is only a view, so
    // the text behind it has to outlive this object.
    std::vector<std::pair<std::u16string, std::u16string_view>> pending;
    // Writes the missing declarations onto the root and empties the list, so a second call adds
    // nothing. Elements named with a pending prefix do not resolve until this has run. EditForms
    // therefore calls it after a successful edit, and the insertions call it before they write.
    void Declare()
    {
        for (const auto& [prefix, uri] : pending) {
            Ref<String> name = String::Create(u"xmlns:" + prefix);
            Ref<String> value = String::Create(uri);
            root->AddAttributeEx(name.get(), value.get(), true, true);
        }
        pending.clear();
    }

    // An empty prefix yields the bare local name, which lands in the default namespace: "p" plus
    // "r" gives "p:r", an empty prefix plus "r" gives "r".
    std::u16string Name(const std::u16string& prefix, std::u16string_view local) const
    {
        return prefix.empty() ? std::u16string(local) : prefix + u":" + std::u16string(local);
    }
};

// Picks the prefix for one namespace from what the root binds. When there is no usable binding it
// chooses a free prefix and queues its declaration in p.pending; the tree itself is not touched
// here. With allowDefault false, a default-namespace binding is passed over and a real prefix is
// queued.
std::u16string BindPrefix(
    Prefixes& p, XMLNamespaceScope& scope, std::u16string_view uri, std::u16string_view usual, bool allowDefault)
{
    std::u16string_view bound;
    if (scope.PrefixForURI(uri, bound) && (allowDefault || !bound.empty()))
        return std::u16string(bound);
    // The usual prefix, when free; another one otherwise.
    auto taken = [&](const std::u16string& prefix) {
        // The scope knows only what the root already declares, so the queued prefixes must be
        // checked as well. Numbered names can otherwise collide with another usual prefix: "w"
        // with the number 10 is "w10".
        if (!scope.URIForPrefix(prefix).empty())
            return true;
        for (const auto& [pending, pendingURI] : p.pending) {
            if (pending == prefix)
                return true;
        }
        return false;
    };
    std::u16string prefix(usual);
    // Tries the usual prefix, then "wp1", "wp2" and so on up to 99. The loop can also end because
    // the numbers ran out, which is why the last candidate is tested once more below.
    for (int n = 1; taken(prefix) && n < 100; ++n)
        prefix = std::u16string(usual) + Int(n);
    if (taken(prefix))
        p.ok = false;
    else
        p.pending.emplace_back(prefix, uri);
    return prefix;
}

Prefixes PrefixesFor(XMLTag* root)
{
    Prefixes p;
    // Without a root there is nothing to declare prefixes on, so the result is only good for its
    // ok flag.
    if (!root) {
        p.ok = false;
        return p;
    }
    p.root = root;
    // Only the root's own declarations are entered. A prefix bound further down would not hold at
    // every place an edit may write to.
    XMLNamespaceScope scope;
    scope.Enter(*root);
    p.w = BindPrefix(p, scope, NS::kWordprocessingML, u"w", true);
    // Attributes need a prefix: the relationship and Office ones are never
    // the default namespace here.
    p.r = BindPrefix(p, scope, NS::kRelationships, u"r", false);
    p.wp = BindPrefix(p, scope, NS::kWordprocessingDrawing, u"wp", true);
    p.wp14 = BindPrefix(p, scope, NS::kWordprocessingDrawing2010, u"wp14", true);
    p.a = BindPrefix(p, scope, NS::kDrawingML, u"a", true);
    p.pic = BindPrefix(p, scope, NS::kPicture, u"pic", true);
    p.v = BindPrefix(p, scope, NS::kVML, u"v", true);
    p.o = BindPrefix(p, scope, NS::kVMLOffice, u"o", false);
    p.w10 = BindPrefix(p, scope, NS::kVMLWord, u"w10", true);
    p.mc = BindPrefix(p, scope, NS::kMarkupCompatibility, u"mc", true);
    return p;
}

// The index is a position among the parent's children; callers leave it out to append at the end.
// The name has to carry its prefix already, normally through Prefixes::Name.
XMLTag* Add(XMLTag* parent, std::u16string_view name, uint32_t index = UINT32_MAX)
{
    Ref<String> n = String::Create(name);
    return parent->CreateSubTagEx(n.get(), false, index);
}

// Drawing forms -------------------------------------------------------------------

// A DrawingML frame ("wp:anchor" or "wp:inline") or a VML shape element, with
// the declarations in force inside its parent.
struct Form {
    bool vml;
    // Points into the live tree and is not owned. It stops being valid when an edit replaces the
    // element, as SetVMLRoundedCorners does.
    XMLTag* tag;
    // The scope of the parent, without the declarations the tag itself makes. Use it to resolve
    // the tag's own name, and Inside(scope, tag) to resolve the names of its children.
    XMLNamespaceScope scope;
};

// Looks at the local name only, so the caller checks the namespace where it matters. "shapetype"
// is left out on purpose of the list: it is a definition beside the shape, not a shape to edit.
bool IsVMLShapeName(std::u16string_view local)
{
    for (std::u16string_view name :
        { u"shape", u"rect", u"roundrect", u"oval", u"line", u"group", u"polyline", u"arc", u"curve", u"image" }) {
        if (local == name)
            return true;
    }
    return false;
}

// Every form of the drawing element, each branch of an alternate content
// block included (its Choice first). Depth is bounded: a drawing holds
// alternate content at most one level down.
void CollectForms(const XMLNamespaceScope& outer, XMLTag* element, std::vector<Form>& forms, int depth)
{
    if (!element || depth > 3)
        return;
    // The scope is copied before it is entered, so the declarations of this element do not leak to
    // its siblings. Name tests below pair outer with the element itself and scope with its
    // children.
    XMLNamespaceScope scope = outer;
    scope.Enter(*element);
    // Both branches describe the same drawing, and a consumer shows only one of them. Collecting
    // the forms of each lets an edit reach all of them, so the picture does not depend on which
    // branch is read.
    if (DOCXNameIs(outer, *element, NS::kMarkupCompatibility, u"AlternateContent")) {
        for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
            XMLTag* branch = element->GetSubTag(i);
            if (!DOCXNameIs(scope, *branch, NS::kMarkupCompatibility, u"Choice")
                && !DOCXNameIs(scope, *branch, NS::kMarkupCompatibility, u"Fallback"))
                continue;
            // A fresh copy for each branch: what a Choice declares must not be in force inside the
            // Fallback after it.
            XMLNamespaceScope inBranch = scope;
            inBranch.Enter(*branch);
            for (uint32_t k = 0; k < branch->GetSubTagCount(); ++k)
                CollectForms(inBranch, branch->GetSubTag(k), forms, depth + 1);
        }
        return;
    }
    if (DOCXNameIsW(outer, *element, u"drawing")) {
        for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
            XMLTag* child = element->GetSubTag(i);
            if (DOCXNameIs(scope, *child, NS::kWordprocessingDrawing, u"anchor")
                || DOCXNameIs(scope, *child, NS::kWordprocessingDrawing, u"inline"))
                forms.push_back({ false, child, scope });
        }
        return;
    }
    if (DOCXNameIsW(outer, *element, u"pict") || DOCXNameIsW(outer, *element, u"object")) {
        for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
            XMLTag* child = element->GetSubTag(i);
            // The first shape ends the search, so a pict or object gives at most one form. A
            // shapetype in front of it is passed over because IsVMLShapeName does not know that
            // name.
            if (OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(*child), NS::kVML)
                && IsVMLShapeName(XMLNamespaceScope::LocalName(child->NameView()))) {
                forms.push_back({ true, child, scope });
                return;
            }
        }
    }
}

// Only an anchor floats. Inline frames and VML shapes give false, and the position, wrap and
// stacking edits use this to decide whether they apply.
bool IsAnchor(const Form& form)
{
    return !form.vml && DOCXNameIs(form.scope, *form.tag, NS::kWordprocessingDrawing, u"anchor");
}

// The scope must already include the parent's own declarations, as Inside gives it. A null parent
// yields null, which lets lookups be chained, and of several matches the first is returned.
XMLTag* Child(const XMLNamespaceScope& scopeInside, XMLTag* parent, std::u16string_view uri, std::u16string_view local)
{
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i) {
        if (DOCXNameIs(scopeInside, *parent->GetSubTag(i), uri, local))
            return parent->GetSubTag(i);
    }
    return nullptr;
}

// Returns a copy with the tag's declarations added and leaves the outer scope as it was, so scopes
// can be built step by step along a path without being undone.
XMLNamespaceScope Inside(const XMLNamespaceScope& outer, XMLTag* tag)
{
    XMLNamespaceScope scope = outer;
    scope.Enter(*tag);
    return scope;
}

// CT_Anchor's sequence, by rank; alternate content ranks as the element its
// Choice holds.
int AnchorRank(const XMLNamespaceScope& inside, XMLTag* child)
{
    std::u16string_view uri = inside.NamespaceOf(*child);
    std::u16string_view local = XMLNamespaceScope::LocalName(child->NameView());
    if (OpenXMLNamespaces::IsNamespace(uri, NS::kMarkupCompatibility) && local == u"AlternateContent") {
        XMLNamespaceScope in = Inside(inside, child);
        XMLTag* choice = Child(in, child, NS::kMarkupCompatibility, u"Choice");
        // The Choice's first child stands for the block: one that holds "positionV" ranks 2, just
        // like the plain element. An empty or missing Choice gives -1, the rank of anything not
        // recognised.
        if (choice && choice->GetSubTagCount())
            return AnchorRank(Inside(in, choice), choice->GetSubTag(0));
        return -1;
    }
    // The relative sizes come after "a:graphic", which AnchorIndexFor ranks 8; hence 9 and 10.
    if (OpenXMLNamespaces::IsNamespace(uri, NS::kWordprocessingDrawing2010))
        return local == u"sizeRelH" ? 9 : local == u"sizeRelV" ? 10 : -1;
    if (!OpenXMLNamespaces::IsNamespace(uri, NS::kWordprocessingDrawing))
        return -1;
    static constexpr std::u16string_view kOrder[]
        = { u"simplePos", u"positionH", u"positionV", u"extent", u"effectExtent", u"wrapNone", u"wrapSquare",
              u"wrapTight", u"wrapThrough", u"wrapTopAndBottom", u"docPr", u"cNvGraphicFramePr" };
    // Runs parallel to kOrder, so the two must keep the same length and order. The five wrap
    // elements share rank 5 because an anchor holds one of them.
    static constexpr int kRank[] = { 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 6, 7 };
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        if (kOrder[i] == local)
            return kRank[i];
    }
    return -1;
}

// The index before the first child the sequence puts after rank.
uint32_t AnchorIndexFor(const XMLNamespaceScope& inside, XMLTag* anchor, int rank)
{
    // Children of the same rank are passed, so a new element lands after its equals, and unknown
    // children (-1) never stop the search. With simplePos, positionH, extent and docPr present,
    // rank 2 gives index 2 (before extent) and rank 5 gives index 3 (before docPr).
    for (uint32_t i = 0; i < anchor->GetSubTagCount(); ++i) {
        XMLTag* child = anchor->GetSubTag(i);
        int r = AnchorRank(inside, child);
        // "a:graphic" ranks 8.
        if (r < 0 && DOCXNameIs(inside, *child, NS::kDrawingML, u"graphic"))
            r = 8;
        if (r > rank)
            return i;
    }
    return anchor->GetSubTagCount();
}

// The anchor's position element of the axis: a plain one, or the index of
// an alternate content block holding one.
XMLTag* PositionOf(const XMLNamespaceScope& inside, XMLTag* anchor, bool horizontal, int32_t* alternateIndex)
{
    std::u16string_view local = horizontal ? u"positionH" : u"positionV";
    *alternateIndex = -1;
    // A plain element wins wherever it stands. The index of an alternate block is noted on the way
    // and used only if the loop ends without one, and the first such block counts. It stays -1
    // when there is none.
    for (uint32_t i = 0; i < anchor->GetSubTagCount(); ++i) {
        XMLTag* child = anchor->GetSubTag(i);
        if (DOCXNameIs(inside, *child, NS::kWordprocessingDrawing, local))
            return child;
        if (*alternateIndex < 0 && AnchorRank(inside, child) == (horizontal ? 1 : 2)
            && DOCXNameIs(inside, *child, NS::kMarkupCompatibility, u"AlternateContent"))
            *alternateIndex = static_cast<int32_t>(i);
    }
    return nullptr;
}

// The plain position element of the axis: the alternate block replaced by
// a new empty one at its index, or a new one in sequence.
XMLTag* PlainPosition(const Form& form, const Prefixes& p, bool horizontal)
{
    // An existing plain element comes back with its attributes and children, so callers must clear
    // what conflicts with their value. A new one is bare and still needs its "relativeFrom" and a
    // child.
    XMLNamespaceScope inside = Inside(form.scope, form.tag);
    int32_t alternate = -1;
    if (XMLTag* found = PositionOf(inside, form.tag, horizontal, &alternate))
        return found;
    std::u16string name = p.Name(p.wp, horizontal ? u"positionH" : u"positionV");
    // Deleting first and inserting at the same index keeps the element in its place in the
    // anchor's sequence. Both branches of the old block are gone after this.
    if (alternate >= 0) {
        form.tag->DeleteSubTagAtIndex(static_cast<uint32_t>(alternate));
        return Add(form.tag, name, static_cast<uint32_t>(alternate));
    }
    return Add(form.tag, name, AnchorIndexFor(inside, form.tag, horizontal ? 1 : 2));
}

// Codes run from 1 to 8 and depend on the axis: 3 is "column" horizontally and "paragraph"
// vertically. Other codes give an empty view, which the position writers take as "keep what is
// there, or use the default".
std::u16string_view RelativeFrom(int code, bool horizontal)
{
    static constexpr std::u16string_view kH[] = { u"margin", u"page", u"column", u"character", u"leftMargin",
        u"rightMargin", u"insideMargin", u"outsideMargin" };
    static constexpr std::u16string_view kV[] = { u"margin", u"page", u"paragraph", u"line", u"topMargin",
        u"bottomMargin", u"insideMargin", u"outsideMargin" };
    if (code < 1 || code > 8)
        return {};
    return horizontal ? kH[code - 1] : kV[code - 1];
}

// Size relative-to: what "wp14:sizeRelH/V" allows (no column or
// character, paragraph or line): those become the page.
std::u16string_view SizeRelativeFrom(int code, bool horizontal)
{
    // Unlike RelativeFrom this has no empty result: codes outside 1 to 8 become the page too, so
    // the attribute can be written without a check.
    if (code == 3 || code == 4 || code < 1 || code > 8)
        return u"page";
    return RelativeFrom(code, horizontal);
}

std::u16string_view AlignmentName(int code, bool horizontal)
{
    static constexpr std::u16string_view kH[] = { u"left", u"right", u"center", u"inside", u"outside" };
    static constexpr std::u16string_view kV[] = { u"top", u"bottom", u"center", u"inside", u"outside" };
    // Codes run from 1 to 5. Anything else gives an empty view, on which WriteAlignment leaves the
    // present position value alone.
    if (code < 1 || code > 5)
        return {};
    return horizontal ? kH[code - 1] : kV[code - 1];
}

// Removes the first match only and does nothing when there is none. The scope must be the one
// inside the parent.
void DeleteChildNamed(
    const XMLNamespaceScope& inside, XMLTag* parent, std::u16string_view uri, std::u16string_view local)
{
    if (XMLTag* child = Child(inside, parent, uri, local))
        parent->DeleteSubTag(child);
}

// The URI and local name are used to find the child, the prefixed name only to create it. An
// existing child is therefore kept even if it uses another prefix for the same namespace.
XMLTag* GetOrAdd(const XMLNamespaceScope& inside, XMLTag* parent, std::u16string_view uri, std::u16string_view local,
    const std::u16string& name, uint32_t index = UINT32_MAX)
{
    if (XMLTag* found = Child(inside, parent, uri, local))
        return found;
    return Add(parent, name, index);
}

// Moves one axis to a fixed offset in EMU. The position element is reused where there is one, and
// its reference edge changes only when relativeTo is a known code.
void WriteAbsolutePosition(const Form& form, const Prefixes& p, bool horizontal, int32_t emu, int relativeTo)
{
    XMLTag* position = PlainPosition(form, p, horizontal);
    std::u16string_view relative = RelativeFrom(relativeTo, horizontal);
    if (!relative.empty())
        SetAttr(position, u"relativeFrom", relative);
    else if (!HasAttr(position, u"relativeFrom"))
        SetAttr(position, u"relativeFrom", horizontal ? u"column" : u"paragraph");
    // Built after PlainPosition, because that call may have put a new element in place of an
    // alternate block.
    XMLNamespaceScope in = Inside(Inside(form.scope, form.tag), position);
    // A position element holds a single choice of alignment, offset or percentage. The other two
    // must go before the offset is written, or the element would hold competing values.
    DeleteChildNamed(in, position, NS::kWordprocessingDrawing, u"align");
    DeleteChildNamed(in, position, NS::kWordprocessingDrawing2010, horizontal ? u"pctPosHOffset" : u"pctPosVOffset");
    SetText(GetOrAdd(in, position, NS::kWordprocessingDrawing, u"posOffset", p.Name(p.wp, u"posOffset")), Int(emu));
}

// Aligns one axis to a named edge instead of an offset. Alignment and reference are handled apart,
// so a call can change the reference alone by passing an alignment code outside 1 to 5.
void WriteAlignment(const Form& form, const Prefixes& p, bool horizontal, int alignment, int relativeTo)
{
    XMLTag* position = PlainPosition(form, p, horizontal);
    XMLNamespaceScope in = Inside(Inside(form.scope, form.tag), position);
    std::u16string_view name = AlignmentName(alignment, horizontal);
    if (!name.empty()) {
        // The offset and the percentage are the alternatives to an alignment, so they are removed
        // only once it is known that an alignment will replace them.
        DeleteChildNamed(in, position, NS::kWordprocessingDrawing, u"posOffset");
        DeleteChildNamed(
            in, position, NS::kWordprocessingDrawing2010, horizontal ? u"pctPosHOffset" : u"pctPosVOffset");
        SetText(GetOrAdd(in, position, NS::kWordprocessingDrawing, u"align", p.Name(p.wp, u"align")), name);
    }
    std::u16string_view relative = RelativeFrom(relativeTo, horizontal);
    if (!relative.empty())
        SetAttr(position, u"relativeFrom", relative);
    else if (!HasAttr(position, u"relativeFrom"))
        SetAttr(position, u"relativeFrom", horizontal ? u"column" : u"paragraph");
}

// Writes a percentage position as an alternate content block: the Choice holds the percentage for
// consumers that know the 2010 drawing namespace, the Fallback a fixed offset for the others. A
// fraction of 0.25 with 2 inches gives "25000" in the Choice and "1828800" in the Fallback.
void WritePercentagePosition(
    const Form& form, const Prefixes& p, bool horizontal, double fraction, int relativeTo, int32_t fallback)
{
    XMLNamespaceScope inside = Inside(form.scope, form.tag);
    int32_t alternate = -1;
    // The place in the sequence if the axis has no position yet. When a plain element or an
    // alternate block is found, its own index replaces this one, so the new block sits exactly
    // where the old position was.
    uint32_t index = AnchorIndexFor(inside, form.tag, horizontal ? 1 : 2);
    if (XMLTag* plain = PositionOf(inside, form.tag, horizontal, &alternate)) {
        index = static_cast<uint32_t>(form.tag->GetSubTagIndex(plain));
        form.tag->DeleteSubTagAtIndex(index);
    } else if (alternate >= 0) {
        index = static_cast<uint32_t>(alternate);
        form.tag->DeleteSubTagAtIndex(index);
    }
    std::u16string local = horizontal ? u"positionH" : u"positionV";
    XMLTag* block = Add(form.tag, p.Name(p.mc, u"AlternateContent"), index);
    XMLTag* choice = Add(block, p.Name(p.mc, u"Choice"));
    // "Requires" names a prefix, not a URI, so that prefix has to be bound when the file is read.
    // If the root lacks it, the declaration is pending and EditForms writes it after the edit.
    AddAttr(choice, u"Requires", p.wp14);
    XMLTag* chosen = Add(choice, p.Name(p.wp, local));
    std::u16string_view relative = RelativeFrom(relativeTo, horizontal);
    // The old position element is already deleted here, so there is no earlier reference to keep
    // and an unknown code falls back to the page.
    AddAttr(chosen, u"relativeFrom", relative.empty() ? u"page" : relative);
    SetText(Add(chosen, p.Name(p.wp14, horizontal ? u"pctPosHOffset" : u"pctPosVOffset")), Percentage(fraction));
    XMLTag* fallbackTag = Add(Add(block, p.Name(p.mc, u"Fallback")), p.Name(p.wp, local));
    // The fixed offset is measured from the page whatever relativeTo says, so the caller must
    // supply inches from the page edge.
    AddAttr(fallbackTag, u"relativeFrom", u"page");
    SetText(Add(fallbackTag, p.Name(p.wp, u"posOffset")), Int(fallback));
}

// The shape properties' transform of the frame's graphic (picture, shape or
// group); none when it has none.
XMLTag* GraphicTransform(const Form& form)
{
    // Walks graphic, graphicData and the first child to the shape properties, entering each
    // element's scope on the way because any of them may declare the namespace the next one uses.
    XMLNamespaceScope inside = Inside(form.scope, form.tag);
    XMLTag* graphic = Child(inside, form.tag, NS::kDrawingML, u"graphic");
    if (!graphic)
        return nullptr;
    XMLNamespaceScope inGraphic = Inside(inside, graphic);
    XMLTag* data = Child(inGraphic, graphic, NS::kDrawingML, u"graphicData");
    if (!data || !data->GetSubTagCount())
        return nullptr;
    XMLNamespaceScope inData = Inside(inGraphic, data);
    XMLTag* shape = data->GetSubTag(0);
    XMLNamespaceScope inShape = Inside(inData, shape);
    for (uint32_t i = 0; i < shape->GetSubTagCount(); ++i) {
        XMLTag* child = shape->GetSubTag(i);
        // Matched by local name alone, since the properties element is in a different namespace
        // for a picture, a shape and a group. The first one found decides, even when it has no
        // transform and the result is null.
        std::u16string_view local = XMLNamespaceScope::LocalName(child->NameView());
        if (local != u"spPr" && local != u"grpSpPr")
            continue;
        return Child(Inside(inShape, child), child, NS::kDrawingML, u"xfrm");
    }
    return nullptr;
}

// Sets one dimension and leaves the other as it is. A VML shape takes it in its style, in points;
// a DrawingML frame takes it in the extent and, where there is one, in the graphic's own
// transform, so both give the same size.
void WriteAbsoluteSize(const Form& form, const Prefixes& p, bool horizontal, double inches)
{
    std::u16string_view attribute = horizontal ? u"cx" : u"cy";
    if (form.vml) {
        std::u16string style = AttrText(form.tag, u"style");
        // A negative size becomes 0. The value passes through twips, so 1 inch is 1440 twips and
        // is written "72.000000pt".
        SetAttr(form.tag, u"style",
            DOCXDocument::SetStyle(style, horizontal ? u"width" : u"height", Points(Twips(std::max(inches, 0.0)))));
        return;
    }
    int32_t emu = std::max(EMU(inches), 0);
    XMLNamespaceScope inside = Inside(form.scope, form.tag);
    XMLTag* extent = Child(inside, form.tag, NS::kWordprocessingDrawing, u"extent");
    if (!extent) {
        // In an anchor the extent goes by rank, while in an inline frame it is the first child.
        // Both attributes are required, so they start at "0" and the asked one is overwritten
        // right after.
        extent = Add(form.tag, p.Name(p.wp, u"extent"), IsAnchor(form) ? AnchorIndexFor(inside, form.tag, 3) : 0);
        SetAttr(extent, u"cx", u"0");
        SetAttr(extent, u"cy", u"0");
    }
    SetAttr(extent, attribute, Int(emu));
    if (XMLTag* transform = GraphicTransform(form)) {
        XMLNamespaceScope inTransform = Inside(inside, transform);
        XMLTag* ext = Child(inTransform, transform, NS::kDrawingML, u"ext");
        if (!ext) {
            XMLTag* off = Child(inTransform, transform, NS::kDrawingML, u"off");
            Ref<String> name = OpenXMLHelper::NameForNewTag(inTransform, NS::kDrawingML, u"a", u"ext");
            // The size follows the offset in a transform, so it goes directly after "off", or
            // first when there is no offset. As with the extent, both attributes get a value
            // before the one asked for is set.
            ext = transform->CreateSubTagEx(name.get(), false, off ? transform->GetSubTagIndex(off) + 1 : 0);
            OpenXMLHelper::DeclareIfUnbound(inTransform, ext, NS::kDrawingML, u"a");
            SetAttr(ext, u"cx", u"0");
            SetAttr(ext, u"cy", u"0");
        }
        SetAttr(ext, attribute, Int(emu));
    }
    // A relative size left on this axis would override the absolute one just written. WriteSize
    // counts on this removal too: the percentage it may add next is then the only one for the
    // axis.
    DeleteChildNamed(inside, form.tag, NS::kWordprocessingDrawing2010, horizontal ? u"sizeRelH" : u"sizeRelV");
}

void WritePercentageSize(const Form& form, const Prefixes& p, bool horizontal, double fraction, int relativeTo)
{
    // Relative sizes belong to anchors. Inline frames and VML shapes keep just the absolute size
    // that WriteAbsoluteSize gave them.
    if (!IsAnchor(form))
        return;
    XMLNamespaceScope inside = Inside(form.scope, form.tag);
    // Appends without looking for an earlier element, so WriteAbsoluteSize must have run first for
    // the same axis. Rank 9 puts the width after the graphic, and rank 10 puts the height after
    // the width.
    XMLTag* size = Add(form.tag, p.Name(p.wp14, horizontal ? u"sizeRelH" : u"sizeRelV"),
        AnchorIndexFor(inside, form.tag, horizontal ? 9 : 10));
    AddAttr(size, u"relativeFrom", SizeRelativeFrom(relativeTo, horizontal));
    SetText(Add(size, p.Name(p.wp14, horizontal ? u"pctWidth" : u"pctHeight")), Percentage(fraction));
}

// Wrapping: the DrawingML element name and the VML type of one wrapping.
struct Wrap {
    std::u16string_view drawingML; // local name
    std::u16string_view vml; // empty: no "w10:wrap"
};

// Accepts the DrawingML element name or the VML word, with or without a prefix: "wp:wrapSquare",
// "wrapSquare" and "square" give the same result. Unknown and empty names mean no wrapping.
Wrap WrapFrom(std::u16string_view name)
{
    std::u16string_view local = XMLNamespaceScope::LocalName(name);
    if (local == u"wrapSquare" || local == u"square")
        return { u"wrapSquare", u"square" };
    if (local == u"wrapTopAndBottom" || local == u"topAndBottom")
        return { u"wrapTopAndBottom", u"topAndBottom" };
    if (local == u"wrapTight" || local == u"tight")
        return { u"wrapSquare", u"tight" };
    if (local == u"wrapThrough" || local == u"through")
        return { u"wrapSquare", u"through" };
    return { u"wrapNone", {} };
}

// Replaces the wrapping of one form. Inline frames are left alone, and the side in wrapText
// reaches only the square wrapping of an anchor.
void WriteWrap(const Form& form, const Prefixes& p, const Wrap& wrap, std::u16string_view wrapText)
{
    if (form.vml) {
        XMLNamespaceScope inside = Inside(form.scope, form.tag);
        XMLTag* existing = Child(inside, form.tag, NS::kVMLWord, u"wrap");
        // In VML no wrapping is expressed by the absence of the element, so an existing one is
        // deleted rather than given a type.
        if (wrap.vml.empty()) {
            if (existing)
                form.tag->DeleteSubTag(existing);
            return;
        }
        if (!existing)
            existing = Add(form.tag, p.Name(p.w10, u"wrap"));
        // Only the type is replaced, so an existing element keeps its other attributes.
        SetAttr(existing, u"type", wrap.vml);
        return;
    }
    if (!IsAnchor(form))
        return;
    XMLNamespaceScope inside = Inside(form.scope, form.tag);
    // Removes whatever wrap elements are present and remembers the lowest index among them, so the
    // new one takes their place in the sequence. UINT32_MAX means there were none, and the place
    // then comes from rank 5.
    uint32_t index = UINT32_MAX;
    for (std::u16string_view local :
        { u"wrapNone", u"wrapSquare", u"wrapTopAndBottom", u"wrapThrough", u"wrapTight" }) {
        if (XMLTag* old = Child(inside, form.tag, NS::kWordprocessingDrawing, local)) {
            index = std::min(index, static_cast<uint32_t>(form.tag->GetSubTagIndex(old)));
            form.tag->DeleteSubTag(old);
        }
    }
    if (index == UINT32_MAX)
        index = AnchorIndexFor(inside, form.tag, 5);
    XMLTag* made = Add(form.tag, p.Name(p.wp, wrap.drawingML), index);
    // Square wrapping requires its side.
    if (wrap.drawingML == u"wrapSquare")
        AddAttr(made, u"wrapText", wrapText.empty() ? u"bothSides" : wrapText);
}

// An empty value removes the declaration instead of writing an empty one. When nothing is left,
// the whole attribute goes, so the shape does not keep an empty style.
void SetVMLStyle(XMLTag* shape, std::u16string_view name, std::u16string_view value)
{
    std::u16string style = AttrText(shape, u"style");
    std::u16string result
        = value.empty() ? DOCXDocument::ClearStyle(style, name) : DOCXDocument::SetStyle(style, name, value);
    if (result.empty())
        RemoveAttr(shape, u"style");
    else
        SetAttr(shape, u"style", result);
}

// A new run, placed before the top-level run that starts at the offset (or
// at the end of the paragraph, also when the run there lies inside a
// hyperlink, field or revision).
XMLTag* NewRunAt(DOCXParagraph& paragraph, const Prefixes& p, uint32_t offset)
{
    // Callers have checked the offset against the paragraph's glyph length and have declared the
    // prefixes. The split may cut an existing run in two, so the child index is looked up only
    // afterwards.
    XMLTag* element = paragraph.GetElement();
    XMLTag* at = paragraph.SplitRunAtOffset(offset);
    std::u16string name = p.Name(p.w, u"r");
    // The index is meaningful only for a direct child of the paragraph. A run nested in something
    // else, or no run at all, leads to appending.
    if (at && paragraph.GetRunParent(at) == element)
        return Add(element, name, static_cast<uint32_t>(element->GetSubTagIndex(at)));
    return Add(element, name);
}

void AddNoProof(XMLTag* run, const Prefixes& p)
{
    // Must come right after the run is created: the run properties have to be the run's first
    // child, and this appends them.
    Add(Add(run, p.Name(p.w, u"rPr")), p.Name(p.w, u"noProof"));
}

} // namespace dxdraw

using namespace dxdraw;

// Style ----------------------------------------------------------------------------

std::u16string DOCXDocument::SetStyle(std::u16string_view style, std::u16string_view name, std::u16string_view value)
{
    // Rewrites a declaration in its place and keeps the others and their order; each repeat of the
    // name gets the new value. "width:10pt; height:5pt" with height set to 7pt gives
    // "width:10pt;height:7pt". An absent name is appended, so an empty style becomes just the new
    // declaration. Empty declarations disappear on the way.
    std::u16string result;
    bool matched = false;
    for (const Declaration& declaration : SplitStyle(style)) {
        if (!result.empty())
            result += u';';
        if (declaration.name == TrimSpace(name)) {
            result += std::u16string(name) + u":" + std::u16string(value);
            matched = true;
        } else {
            result += declaration.text;
        }
    }
    if (!matched) {
        if (!result.empty())
            result += u';';
        result += std::u16string(name) + u":" + std::u16string(value);
    }
    return result;
}

// Drops each declaration of that name and joins the rest with single ";" separators. The result
// can be empty, on which SetVMLStyle removes the attribute.
std::u16string DOCXDocument::ClearStyle(std::u16string_view style, std::u16string_view name)
{
    std::u16string result;
    for (const Declaration& declaration : SplitStyle(style)) {
        if (declaration.name == TrimSpace(name))
            continue;
        if (!result.empty())
            result += u';';
        result += declaration.text;
    }
    return result;
}

// Drawing ids -----------------------------------------------------------------------

namespace dxdraw {

// Numbers of "wp:docPr" ids and of VML ids ("_x0000_s1025", "_x0000_t_7")
// under the root, without recursion.
void CollectDrawingIDs(XMLTag* root, std::vector<uint32_t>& ids)
{
    // An explicit stack keeps deep nesting in a document from using up the call stack.
    std::vector<XMLTag*> stack;
    if (root)
        stack.push_back(root);
    // Reads a plain decimal id or, with afterPrefix, the digits at the end of a VML id:
    // "_x0000_s1025" gives 1025 and "_x0000_t_7" gives 7. A text without trailing digits gives
    // nothing.
    auto number = [](std::u16string_view text, bool afterPrefix) -> std::optional<uint32_t> {
        if (afterPrefix) {
            size_t at = text.find_last_not_of(u"0123456789");
            text = at == std::u16string_view::npos ? text : text.substr(at + 1);
        }
        // At most ten digits are read, so the 64-bit sum cannot overflow. Ten digits can still
        // exceed 32 bits: 4294967296 is turned away by the check after the loop.
        if (text.empty() || text.size() > 10)
            return std::nullopt;
        uint64_t value = 0;
        for (char16_t unit : text) {
            if (unit < u'0' || unit > u'9')
                return std::nullopt;
            value = value * 10 + (unit - u'0');
        }
        if (value > UINT32_MAX)
            return std::nullopt;
        return static_cast<uint32_t>(value);
    };
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        std::u16string_view local = XMLNamespaceScope::LocalName(tag->NameView());
        // Matched by local name, whatever the prefix. Ids that do not parse are skipped, and
        // repeated ids are recorded as often as they occur.
        if (local == u"docPr" || local == u"cNvPr") {
            if (auto n = number(AttrText(tag, u"id"), false))
                ids.push_back(*n);
        } else if (IsVMLShapeName(local) || local == u"shapetype") {
            for (std::u16string_view attribute : { u"id", u"o:spid" }) {
                std::u16string text = AttrText(tag, attribute);
                if (text.starts_with(u"_x0000_"))
                    if (auto n = number(text, true))
                        ids.push_back(*n);
            }
        }
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            stack.push_back(tag->GetSubTag(i));
    }
}

} // namespace dxdraw

// Hands out an id that no scanned drawing uses and records it as used. The same number also names
// picture media, so the insertions take one id for each picture, chart or shape part that asks.
uint32_t DOCXDocument::GetNextDrawingID()
{
    // The parts are scanned on the first call only. Later ids are known because this method adds
    // each one it returns to the list; an id written in some other way after the scan is not seen.
    if (!m_bDrawingIDsRead) {
        m_bDrawingIDsRead = true;
        if (m_pMainDocumentPart)
            CollectDrawingIDs(m_pMainDocumentPart->GetRootTag(), m_usedDrawingIDs);
        for (const Ref<DOCXPart>& part : ReadHeaderFooterParts())
            CollectDrawingIDs(part->GetRootTag(), m_usedDrawingIDs);
        // Reports each id found to the running counter as the id less one; 0 is passed as it is,
        // since subtracting would wrap round.
        for (uint32_t id : m_usedDrawingIDs)
            UpdateNextDrawingNumber_(id > 0 ? id - 1 : 0);
        // The binary search, the search for a gap and the insertion below all depend on this
        // order.
        std::sort(m_usedDrawingIDs.begin(), m_usedDrawingIDs.end());
    }
    auto used = [&](uint32_t id) { return std::binary_search(m_usedDrawingIDs.begin(), m_usedDrawingIDs.end(), id); };
    uint32_t id = GetNextDrawingNumber_();
    // The counter stops at its end: the lowest free number then.
    if (id == 0 || used(id)) {
        // Walks the sorted list to the first gap: with 1, 2 and 4 in use the result is 3. Repeated
        // ids do no harm, because a number already passed is neither equal to nor above the
        // candidate. 0 is never chosen.
        id = 1;
        for (uint32_t taken : m_usedDrawingIDs) {
            if (taken == id)
                ++id;
            else if (taken > id)
                break;
        }
    }
    // Inserted at its sorted place rather than appended, so the next binary search still works.
    m_usedDrawingIDs.insert(std::upper_bound(m_usedDrawingIDs.begin(), m_usedDrawingIDs.end(), id), id);
    return id;
}

// Placement ------------------------------------------------------------------------

namespace dxdraw {

// The forms of the drawing at the offset, with the part's prefixes; the
// edit runs on each and the part is marked changed when one took it.
struct DrawingAt {
    // Empty when there is no drawing at the offset or when it holds no recognised frame or shape.
    // The tags belong to the tree and go stale if the drawing is replaced or deleted.
    std::vector<Form> forms;
    XMLDocument* tree = nullptr;
    // May be set while forms is empty, as for a drawing whose content is of no known form.
    // DeleteFloatingItem relies on this and asks for the drawing only.
    XMLTag* drawing = nullptr;
    // The scope of the drawing's parent.
    XMLNamespaceScope scope;
};

DrawingAt FindForms(DOCXDocumentObject* element, uint32_t offset)
{
    DrawingAt found;
    XMLTag* paragraph = element ? element->GetElement() : nullptr;
    XMLDocument* tree = element ? element->GetXMLDocument() : nullptr;
    // Without an element, a document or a root the result has a null tree as well, so callers must
    // look at forms or drawing before they use it.
    if (!paragraph || !tree || !tree->GetRootTag())
        return found;
    XMLNamespaceScope scope;
    // Entering the path also enters the paragraph itself. That last step is undone, so the scope
    // handed on is that of the paragraph's parent. A paragraph that is itself the root has no
    // parent, and the scope stays empty.
    if (tree->GetRootTag() != paragraph && scope.EnterPath(*tree->GetRootTag(), *paragraph))
        scope.Leave();
    found.drawing = DOCXParagraphWalker::FindDrawingAtOffset(scope, paragraph, offset, &found.scope);
    found.tree = tree;
    CollectForms(found.scope, found.drawing, found.forms, 0);
    return found;
}

} // namespace dxdraw

namespace {

// Runs the edit on each form; true when one took it.
template <typename Edit> bool EditForms(DOCXDocument& package, DOCXDocumentObject* element, uint32_t offset, Edit edit)
{
    // Common path of the placement edits: find the forms, pick prefixes, run the edit on each
    // form, then declare and mark. Nothing is written before the prefixes are known to be usable,
    // so an early return leaves the tree as it was.
    DrawingAt at = FindForms(element, offset);
    if (at.forms.empty())
        return false;
    Prefixes p = PrefixesFor(at.tree->GetRootTag());
    if (!p.ok)
        return false;
    bool changed = false;
    // The edit stands on the left of the "or" so that it runs for each form even after one has
    // succeeded. Swapped round, short-circuiting would leave the later branches with the old
    // placement.
    for (const Form& form : at.forms)
        changed = edit(form, p) || changed;
    // Declarations go onto the root only after a real change, so a refused edit does not add
    // unused namespaces to the part.
    if (changed) {
        p.Declare();
        package.MarkPartChanged(at.tree);
    }
    return changed;
}

} // namespace

// Affects anchors only. For a drawing with an anchor in its Choice and VML in its Fallback, the
// VML keeps its position and the result is still true, because one form took the edit.
bool DOCXDocument::SetFloatingItemAnchorHorizontalAlignment(
    DOCXDocumentObject* element, uint32_t offset, int alignment, int relativeTo)
{
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes& p) {
        if (!IsAnchor(form))
            return false;
        WriteAlignment(form, p, true, alignment, relativeTo);
        return true;
    });
}

bool DOCXDocument::SetFloatingItemAnchorVerticalAlignment(
    DOCXDocumentObject* element, uint32_t offset, int alignment, int relativeTo)
{
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes& p) {
        if (!IsAnchor(form))
            return false;
        WriteAlignment(form, p, false, alignment, relativeTo);
        return true;
    });
}

namespace {

// Shared by the left and top setters. 1 inch becomes "914400" in an anchor's posOffset and
// "72.000000pt" in a VML shape's margin.
bool WriteAbsoluteOffset(
    DOCXDocument& package, DOCXDocumentObject* element, uint32_t offset, double inches, int relativeTo, bool horizontal)
{
    if (!Finite({ inches }))
        return false;
    return EditForms(package, element, offset, [&](const Form& form, const Prefixes& p) {
        if (form.vml) {
            // A VML shape without a style has no placement to adjust, so it is left untouched and
            // does not count as changed.
            if (!HasAttr(form.tag, u"style"))
                return false;
            SetVMLStyle(form.tag, horizontal ? u"margin-left" : u"margin-top", Points(Twips(inches)));
            std::u16string_view relative = RelativeFrom(relativeTo, horizontal);
            if (!relative.empty())
                SetVMLStyle(form.tag,
                    horizontal ? u"mso-position-horizontal-relative" : u"mso-position-vertical-relative", relative);
            return true;
        }
        if (!IsAnchor(form))
            return false;
        WriteAbsolutePosition(form, p, horizontal, EMU(inches), relativeTo);
        return true;
    });
}

// Takes both the fraction and a length in inches: the inches go into the Fallback of the block
// that WritePercentagePosition writes. Only anchors are changed.
bool WritePercentageOffset(DOCXDocument& package, DOCXDocumentObject* element, uint32_t offset, double fraction,
    int relativeTo, double inches, bool horizontal)
{
    if (!Finite({ fraction, inches }))
        return false;
    return EditForms(package, element, offset, [&](const Form& form, const Prefixes& p) {
        if (!IsAnchor(form))
            return false;
        WritePercentagePosition(form, p, horizontal, fraction, relativeTo, EMU(inches));
        return true;
    });
}

// Shared by the absolute, percentage and image size setters. A null fraction means an absolute
// size; then relativeTo is not used.
bool WriteSize(DOCXDocument& package, DOCXDocumentObject* element, uint32_t offset, double inches, bool horizontal,
    const double* fraction, int relativeTo)
{
    if (!Finite({ inches }) || (fraction && !Finite({ *fraction })))
        return false;
    return EditForms(package, element, offset, [&](const Form& form, const Prefixes& p) {
        if (form.vml && !HasAttr(form.tag, u"style"))
            return false;
        // The absolute size comes first because it also removes the axis's old relative size; in
        // the other order it would delete the percentage just added. It is the size used wherever
        // a percentage is not understood.
        WriteAbsoluteSize(form, p, horizontal, inches);
        if (fraction)
            WritePercentageSize(form, p, horizontal, *fraction, relativeTo);
        return true;
    });
}

} // namespace

bool DOCXDocument::SetFloatingItemAnchorAbsoluteLeft(
    DOCXDocumentObject* element, uint32_t offset, double inches, int relativeTo)
{
    return WriteAbsoluteOffset(*this, element, offset, inches, relativeTo, true);
}

bool DOCXDocument::SetFloatingItemAnchorAbsoluteTop(
    DOCXDocumentObject* element, uint32_t offset, double inches, int relativeTo)
{
    return WriteAbsoluteOffset(*this, element, offset, inches, relativeTo, false);
}

bool DOCXDocument::SetFloatingItemAnchorPercentageLeft(
    DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches)
{
    return WritePercentageOffset(*this, element, offset, fraction, relativeTo, inches, true);
}

bool DOCXDocument::SetFloatingItemAnchorPercentageTop(
    DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches)
{
    return WritePercentageOffset(*this, element, offset, fraction, relativeTo, inches, false);
}

bool DOCXDocument::SetFloatingItemAnchorAbsoluteWidth(DOCXDocumentObject* element, uint32_t offset, double inches)
{
    return WriteSize(*this, element, offset, inches, true, nullptr, 0);
}

bool DOCXDocument::SetFloatingItemAnchorAbsoluteHeight(DOCXDocumentObject* element, uint32_t offset, double inches)
{
    return WriteSize(*this, element, offset, inches, false, nullptr, 0);
}

// The inches are not optional here: they are written as the extent, and they are the whole effect
// on an inline frame or a VML shape.
bool DOCXDocument::SetFloatingItemAnchorPercentageWidth(
    DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches)
{
    return WriteSize(*this, element, offset, inches, true, &fraction, relativeTo);
}

bool DOCXDocument::SetFloatingItemAnchorPercentageHeight(
    DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches)
{
    return WriteSize(*this, element, offset, inches, false, &fraction, relativeTo);
}

// Goes the same way as the floating setter, as WriteSize handles inline frames and anchors alike.
bool DOCXDocument::SetImageWidth(DOCXDocumentObject* element, uint32_t offset, double inches)
{
    return WriteSize(*this, element, offset, inches, true, nullptr, 0);
}

bool DOCXDocument::SetImageHeight(DOCXDocumentObject* element, uint32_t offset, double inches)
{
    return WriteSize(*this, element, offset, inches, false, nullptr, 0);
}

bool DOCXDocument::SetFloatingItemWrapType(
    DOCXDocumentObject* element, uint32_t offset, const String* wrap, const String* wrapText)
{
    // A null wrap reads as an empty name and so means no wrapping. The names are resolved once,
    // before the forms are visited, so all branches get the same choice.
    Wrap chosen = WrapFrom(wrap ? wrap->View() : std::u16string_view());
    std::u16string_view side = wrapText ? wrapText->View() : std::u16string_view();
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes& p) {
        if (!form.vml && !IsAnchor(form))
            return false;
        WriteWrap(form, p, chosen, side);
        return true;
    });
}

bool DOCXDocument::SetFloatingItemBelowText(DOCXDocumentObject* element, uint32_t offset, bool belowText)
{
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes&) {
        if (form.vml) {
            // A negative z-index puts a VML shape behind the text and a positive one in front. An
            // anchor has a flag of its own for this, and its stacking height stays as it was.
            SetVMLStyle(form.tag, u"z-index", belowText ? u"-251658240" : u"251658240");
            return true;
        }
        if (!IsAnchor(form))
            return false;
        SetAttr(form.tag, u"behindDoc", belowText ? u"1" : u"0");
        return true;
    });
}

bool DOCXDocument::SetFloatingItemZOrder(DOCXDocumentObject* element, uint32_t offset, uint32_t order, bool belowText)
{
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes&) {
        if (form.vml) {
            // The order is first held to the int32 range. Below the text it is then shifted down
            // by 2147483647, which keeps the relative order of such shapes: 5 becomes -2147483642
            // and 6 becomes -2147483641.
            int64_t index = std::min<int64_t>(order, INT32_MAX) - (belowText ? 2147483647 : 0);
            SetVMLStyle(form.tag, u"z-index", Int(index));
            return true;
        }
        if (!IsAnchor(form))
            return false;
        // The anchor's stacking, as the reader takes it back.
        SetAttr(form.tag, u"relativeHeight", Int(order));
        SetAttr(form.tag, u"behindDoc", belowText ? u"1" : u"0");
        return true;
    });
}

bool DOCXDocument::DeleteFloatingItem(DOCXDocumentObject* element, uint32_t offset)
{
    // The end of the range is offset + 1, which would wrap to 0 for the largest offset, so that
    // one is refused. The drawing takes up a single position in the paragraph's text.
    if (!FindForms(element, offset).drawing || offset == UINT32_MAX)
        return false;
    return DeleteContent(element, offset, element, offset + 1, 1);
}

bool DOCXDocument::SetFloatingLineConnectorType(DOCXDocumentObject* element, uint32_t offset, const String* type)
{
    // A null type and an empty one both remove the attribute.
    std::u16string_view name = type ? type->View() : std::u16string_view();
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes& p) {
        // Applies to single VML shapes only. A DrawingML frame has no such attribute, and a group
        // is not itself a line.
        if (!form.vml || XMLNamespaceScope::LocalName(form.tag->NameView()) == u"group")
            return false;
        std::u16string attribute = p.Name(p.o, u"connectortype");
        if (name.empty())
            RemoveAttr(form.tag, attribute);
        else
            SetAttr(form.tag, attribute, name);
        return true;
    });
}

// Pictures ---------------------------------------------------------------------------

namespace dxdraw {

// The picture body of a frame, in CT_Inline/CT_Anchor order.
void AddPictureBody(XMLTag* frame, const Prefixes& p, uint32_t number, const String& relationship, bool png,
    int32_t extentWidth, int32_t extentHeight, int32_t width, int32_t height, bool square)
{
    // The children are appended in schema order, so the order of these statements is the order in
    // the file and must not be changed freely.
    XMLTag* extent = Add(frame, p.Name(p.wp, u"extent"));
    AddAttr(extent, u"cx", Int(extentWidth));
    AddAttr(extent, u"cy", Int(extentHeight));
    XMLTag* effect = Add(frame, p.Name(p.wp, u"effectExtent"));
    AddAttr(effect, u"l", u"19050");
    AddAttr(effect, u"t", u"0");
    AddAttr(effect, u"r", u"0");
    AddAttr(effect, u"b", u"0");
    // Wrapping goes between the effect extent and the properties, and only a floating picture has
    // it; an inline frame does not allow the element.
    if (square)
        AddAttr(Add(frame, p.Name(p.wp, u"wrapSquare")), u"wrapText", u"bothSides");
    // The name counts one behind the id: id 7 is called "Picture 6". The subtraction is done in 64
    // bits so that it cannot wrap for an unsigned 0.
    std::u16string name = u"Picture " + Int(static_cast<int64_t>(number) - 1);
    std::u16string_view description = png ? u"Picture.png" : u"Picture.jpg";
    XMLTag* docPr = Add(frame, p.Name(p.wp, u"docPr"));
    AddAttr(docPr, u"id", Int(number));
    AddAttr(docPr, u"name", name);
    AddAttr(docPr, u"descr", description);
    XMLTag* locks = Add(Add(frame, p.Name(p.wp, u"cNvGraphicFramePr")), p.Name(p.a, u"graphicFrameLocks"));
    AddAttr(locks, u"noChangeAspect", u"1");
    XMLTag* data = Add(Add(frame, p.Name(p.a, u"graphic")), p.Name(p.a, u"graphicData"));
    AddAttr(data, u"uri", NS::kPicture);
    XMLTag* picture = Add(data, p.Name(p.pic, u"pic"));
    XMLTag* nv = Add(picture, p.Name(p.pic, u"nvPicPr"));
    XMLTag* cNvPr = Add(nv, p.Name(p.pic, u"cNvPr"));
    AddAttr(cNvPr, u"id", u"0");
    if (png) {
        AddAttr(cNvPr, u"name", name);
        AddAttr(cNvPr, u"descr", u"Picture.png");
        XMLTag* picLocks = Add(Add(nv, p.Name(p.pic, u"cNvPicPr")), p.Name(p.a, u"picLocks"));
        AddAttr(picLocks, u"noChangeAspect", u"1");
        AddAttr(picLocks, u"noChangeArrowheads", u"1");
    } else {
        AddAttr(cNvPr, u"name", u"Picture.jpg");
        Add(nv, p.Name(p.pic, u"cNvPicPr"));
    }
    XMLTag* fill = Add(picture, p.Name(p.pic, u"blipFill"));
    XMLTag* blip = Add(fill, p.Name(p.a, u"blip"));
    // The relationship id must come from the part that holds this frame. The attribute needs a
    // real prefix, which is why r is never bound to the default namespace.
    AddAttr(blip, p.Name(p.r, u"embed"), relationship.View());
    AddAttr(blip, u"cstate", u"print");
    // If present, the source rectangle must stand between the blip and the stretch.
    if (png)
        Add(fill, p.Name(p.a, u"srcRect"));
    Add(Add(fill, p.Name(p.a, u"stretch")), p.Name(p.a, u"fillRect"));
    XMLTag* properties = Add(picture, p.Name(p.pic, u"spPr"));
    if (png)
        AddAttr(properties, u"bwMode", u"auto");
    XMLTag* transform = Add(properties, p.Name(p.a, u"xfrm"));
    XMLTag* off = Add(transform, p.Name(p.a, u"off"));
    AddAttr(off, u"x", u"0");
    AddAttr(off, u"y", u"0");
    XMLTag* ext = Add(transform, p.Name(p.a, u"ext"));
    AddAttr(ext, u"cx", Int(width));
    AddAttr(ext, u"cy", Int(height));
    XMLTag* geometry = Add(properties, p.Name(p.a, u"prstGeom"));
    AddAttr(geometry, u"prst", u"rect");
    Add(geometry, p.Name(p.a, u"avLst"));
    // The fill follows the geometry in the shape properties, so this has to stay last.
    if (png)
        Add(properties, p.Name(p.a, u"noFill"));
}

} // namespace dxdraw

namespace {

// Common body of the inline and the floating insertion. Null left and top mean inline; a floating
// picture needs both, as only left is tested before both are read. The checks come first, then
// media and relationship, then the markup, so the paragraph is untouched on each failure path.
bool AddPicture(DOCXDocument& package, DOCXDocumentObject* element, uint32_t offset, ImageAttributes1* picture,
    const double* left, const double* top)
{
    if (!element || !element->GetElement() || !picture || !picture->GetData() || !picture->GetData()->Length())
        return false;
    if ((left && !Finite({ *left })) || (top && !Finite({ *top })))
        return false;
    bool png = picture->m_type == ImageAttributes1::kImagePNG;
    // An image kind without a media format cannot be stored. Refusing it here avoids using up an
    // id or adding a relationship for it.
    if (!OpenXMLHelper::GetImageTypeMediaFormat(picture->m_type))
        return false;
    XMLDocument* tree = element->GetXMLDocument();
    // The media relationship belongs to the part that shows the picture:
    // the main part, a header or a footer.
    std::u16string folder;
    if (!package.GetMainDocumentPart() || !tree)
        return false;
    Ref<DOCXParagraph> paragraph = package.ParagraphOf(element);
    if (offset > paragraph->GetGlyphLength())
        return false;
    Prefixes p = PrefixesFor(tree->GetRootTag());
    Relationships* relationships = package.GetPartRelationshipsForEdit(tree, &folder);
    if (!p.ok || !relationships)
        return false;
    // One number serves as the drawing's id and as the base of the media file name.
    uint32_t number = package.GetNextDrawingID();
    RefPtr<String> media = package.AddMedia(number, picture->m_type, picture->GetData());
    if (!media)
        return false;
    // When the path has no slash, rfind gives npos and adding 1 wraps to 0, so the folder comes
    // out empty, as it should for a part at the package root. "word/document.xml" gives "word/".
    std::u16string_view mainPath = OpenXMLHelper::WithoutLeadingSlash(
        package.GetMainPartName() ? package.GetMainPartName()->View() : u"word/document.xml");
    std::u16string_view mainFolder = mainPath.substr(0, mainPath.rfind(u'/') + 1);
    // Media sit beside the main part; a part elsewhere names them whole.
    if (folder != mainFolder)
        media = String::Create(u"/" + std::u16string(mainFolder) + std::u16string(media->View()));
    Ref<String> type = String::Create(OpenXMLRelationshipTypes::kImage);
    // The target is relative for a part in the main folder ("media/img7.png") and absolute for any
    // other ("/word/media/img7.png"), because relative targets are resolved against the folder of
    // the part that owns the relationship.
    RefPtr<String> id = relationships->AddRelationship(type.get(), media.get());
    if (!id)
        return false;
    p.Declare();
    XMLTag* run = NewRunAt(*paragraph, p, offset);
    AddNoProof(run, p);
    XMLTag* frame = Add(Add(run, p.Name(p.w, u"drawing")), p.Name(p.wp, left ? u"anchor" : u"inline"));
    for (std::u16string_view side : { u"distT", u"distB", u"distL", u"distR" })
        AddAttr(frame, side, u"0");
    if (left) {
        // With this flag at "0" the simplePos element is ignored, but the schema still requires
        // both the attribute and the element, hence the zero point written below.
        AddAttr(frame, u"simplePos", u"0");
        AddAttr(frame, u"relativeHeight", u"251658240");
        AddAttr(frame, u"behindDoc", u"0");
        AddAttr(frame, u"locked", u"0");
        AddAttr(frame, u"layoutInCell", u"1");
        AddAttr(frame, u"allowOverlap", u"1");
        XMLTag* simple = Add(frame, p.Name(p.wp, u"simplePos"));
        AddAttr(simple, u"x", u"0");
        AddAttr(simple, u"y", u"0");
        for (bool horizontal : { true, false }) {
            XMLTag* position = Add(frame, p.Name(p.wp, horizontal ? u"positionH" : u"positionV"));
            AddAttr(position, u"relativeFrom", u"page");
            // The offset is rounded to whole twips before it becomes EMU, so it falls on steps of
            // 1/1440 inch: half an inch is 720 twips, or 457200 EMU.
            int32_t emu = DOCXHelper::TwipsToEMU(Twips(horizontal ? *left : *top));
            SetText(Add(position, p.Name(p.wp, u"posOffset")), Int(emu));
        }
    }
    int16_t width = picture->m_uiOriginalWidth, height = picture->m_uiOriginalHeight;
    // Ratios are in thousandths: 1440 twips at 500 give 720. The product is formed in 64 bits and
    // held to int16, so 30000 twips at 1500 become 32767 instead of wrapping round.
    auto scaled = [](int16_t size, uint16_t ratio) {
        return static_cast<int16_t>(std::clamp<int64_t>(int64_t { size } * ratio / 1000, -32768, 32767));
    };
    AddPictureBody(frame, p, number, *id, png, DOCXHelper::TwipsToEMU(width), DOCXHelper::TwipsToEMU(height),
        DOCXHelper::TwipsToEMU(scaled(width, picture->m_usXRatio)),
        DOCXHelper::TwipsToEMU(scaled(height, picture->m_usYRatio)), left != nullptr);
    package.MarkPartChanged(tree);
    return true;
}

} // namespace

bool DOCXDocument::InsertImage(DOCXDocumentObject* element, uint32_t offset, ImageAttributes1* picture)
{
    return AddPicture(*this, element, offset, picture, nullptr, nullptr);
}

bool DOCXDocument::AddFloatingImage(
    DOCXDocumentObject* element, uint32_t offset, double left, double top, ImageAttributes1* picture)
{
    return AddPicture(*this, element, offset, picture, &left, &top);
}

// Asking for the relationships through this method marks them as changed at once, so call it only
// when something is going to be added or removed.
Relationships* DOCXDocument::GetMainPartRelationshipsForEdit()
{
    Relationships* relationships = GetOrCreateMainPartRelationships();
    if (relationships) {
        relationships->GetOrCreateXMLDocument();
        m_bMainRelationshipsChanged = true;
    }
    return relationships;
}

// Returns the relationships of whichever part the document belongs to: the main part, or a header
// or footer already held. Any other document gives null, and the insertions then refuse. The
// result stays owned by this object, and folder gets the part's folder with its trailing slash.
Relationships* DOCXDocument::GetPartRelationshipsForEdit(XMLDocument* tree, std::u16string* folder)
{
    auto folderOf = [](const String* name) {
        std::u16string_view path = name ? OpenXMLHelper::WithoutLeadingSlash(name->View()) : u"word/document.xml";
        size_t slash = path.rfind(u'/');
        return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
    };
    // Parts are recognised by the identity of their XML document, not by name, so tree must be the
    // very object the part holds.
    if (m_pMainDocumentPart && tree == m_pMainDocumentPart->GetXMLDocument()) {
        if (folder)
            *folder = folderOf(GetMainPartName());
        return GetMainPartRelationshipsForEdit();
    }
    DOCXPart* held = nullptr;
    for (const Ref<DOCXPart>& part : m_headerFooterParts) {
        if (part->GetXMLDocument() == tree)
            held = part.get();
    }
    if (!held)
        return nullptr;
    if (folder)
        *folder = folderOf(held->GetName());
    RefPtr<String> relsName = RelsNameForPart(held->GetName());
    if (!relsName)
        return nullptr;
    // A part edited before gets the same object again. Reading the package once more would lose
    // the relationships added since and could hand out their ids a second time.
    for (const auto& [name, relationships] : m_editedPartRelationships) {
        if (name->View() == relsName->View())
            return relationships.get();
    }
    // A part without relationships in the package starts with an empty set. Either way an XML
    // document is made sure of before the set is kept for saving.
    RefPtr<Relationships> read = ReadPartRelationships(held->GetName());
    Ref<Relationships> relationships
        = read && read->GetXMLDocument() ? Ref<Relationships>(*read) : CreateRelationships();
    relationships->GetOrCreateXMLDocument();
    m_editedPartRelationships.emplace_back(relsName.releaseNonNull(), relationships);
    return m_editedPartRelationships.back().second.get();
}

// Stores the picture's bytes under a free name and registers its content type. Two paths are
// involved: m_addedMedia keeps the full package path, while the return value is relative to the
// main part's folder, ready to be a relationship target.
RefPtr<String> DOCXDocument::AddMedia(uint32_t number, int32_t imageType, Data* bytes)
{
    const char16_t* format = OpenXMLHelper::GetImageTypeMediaFormat(imageType);
    const char16_t* contentType = OpenXMLHelper::GetImageTypeContentType(imageType);
    if (!format || !contentType)
        return nullptr;
    // The extension of the kind's media name ("media/img%d.emf").
    const std::u16string_view name(format);
    const std::u16string_view kindExtension = name.substr(name.rfind(u'.') + 1);
    // The fallback when the main part has no name. A named part at the package root gives an empty
    // folder instead.
    std::u16string folder = u"word/";
    if (String* main = GetMainPartName()) {
        std::u16string_view path = OpenXMLHelper::WithoutLeadingSlash(main->View());
        size_t slash = path.rfind(u'/');
        folder = slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
    }
    const std::u16string extension = u"." + std::u16string(kindExtension);
    // A name can be in use in the package as opened or among the pictures added since, which are
    // not in the zip yet; both have to be checked.
    auto taken = [&](const std::u16string& name) {
        Ref<String> text = String::Create(name);
        if (GetZipFile() && GetZipFile()->FindZippedFile(text.get()))
            return true;
        for (const auto& [added, data] : m_addedMedia) {
            if (added->View() == name)
                return true;
        }
        return false;
    };
    // With number 7 and the extension ".png" the first try is "media/img7.png", then
    // "media/img7_1.png", "media/img7_2.png" and so on.
    std::u16string target = u"media/img" + Int(number) + extension;
    for (uint32_t n = 1; taken(folder + target) && n < UINT32_MAX; ++n)
        target = u"media/img" + Int(number) + u"_" + Int(n) + extension;
    // The list shares the data object and does not copy the bytes, so they must not change before
    // the package is saved.
    m_addedMedia.emplace_back(String::Create(folder + target), RefPtr<Data>(bytes));
    if (ContentTypes* contentTypes = GetContentTypes()) {
        using Entry = std::pair<std::u16string_view, std::u16string_view>;
        // The picture's own extension comes last, so its content type is the one that holds if it
        // is also among the three fixed entries.
        for (auto [ext, type] : { Entry { u"jpeg", u"image/jpeg" }, Entry { u"png", u"image/png" },
                 Entry { u"gif", u"image/gif" }, Entry { kindExtension, contentType } }) {
            Ref<String> e = String::Create(ext);
            Ref<String> t = String::Create(type);
            contentTypes->SetExtensionContentType(e.get(), t.get());
        }
        m_bContentTypesChanged = true;
    }
    return String::Create(target);
}

bool DOCXDocument::AddMediaZipFiles(MutableArray& files)
{
    // Stops at the first failure and reports it, which leaves the list of files incomplete; the
    // caller must then give up the save.
    for (const auto& [name, bytes] : m_addedMedia) {
        // Pictures are compressed already: stored as they are.
        if (!DoAddZippedFile(name.get(), bytes->Span(), files, false))
            return false;
    }
    return true;
}

// Breaks ------------------------------------------------------------------------------

namespace dxdraw {

XMLTag* SectionChild(DOCXPart& part, XMLTag* sectPr, std::u16string_view local)
{
    for (uint32_t i = 0; i < sectPr->GetSubTagCount(); ++i) {
        if (part.Is(*sectPr->GetSubTag(i), local))
            return sectPr->GetSubTag(i);
    }
    return nullptr;
}

void SetBreakType(DOCXPart& part, XMLTag* sectPr, const char* type)
{
    // The schema order of a section's children. A new type element is placed by this list, since
    // appending it would put it after the page size and margins.
    static constexpr std::u16string_view kSectionOrder[]
        = { u"headerReference", u"footerReference", u"footnotePr", u"endnotePr", u"type", u"pgSz", u"pgMar",
              u"paperSrc", u"pgBorders", u"lnNumType", u"pgNumType", u"cols", u"formProt", u"vAlign", u"noEndnote",
              u"titlePg", u"textDirection", u"bidi", u"rtlGutter", u"docGrid", u"printerSettings", u"sectPrChange" };
    XMLTag* tag = SectionChild(part, sectPr, u"type");
    if (!tag)
        tag = part.CreateOrderedChild(sectPr, u"type", std::span<const std::u16string_view>(kSectionOrder));
    // A null type means a continuous break. An existing type element is reused, so there is one at
    // most after the call.
    Ref<String> value = String::CreateFromLatin1(type ? type : "continuous");
    part.SetAttribute(tag, u"val", value.get());
}

} // namespace dxdraw

// Ends a section at the given block by writing a copy of the current section's properties into a
// paragraph. A paragraph is split at the offset; for another block, such as a table, a new
// paragraph is put in front and the offset is not used. The result is the second half of the
// split, or the new paragraph.
RefPtr<Object> DOCXDocument::AddSectionBreak(DOCXDocumentObject* element, uint32_t offset, const char* type)
{
    XMLTag* body = GetBodyTag();
    DOCXPart* part = m_pMainDocumentPart.get();
    // Sections exist only in the main document, so an element of a header or footer is refused.
    if (!element || !element->GetElement() || !body || !part || element->GetXMLDocument() != part->GetXMLDocument())
        return nullptr;
    XMLTag* x = element->GetElement();
    int32_t index = body->GetSubTagIndex(x);
    // The block must be a direct child of the body. A paragraph inside a table cell, for instance,
    // cannot end a section.
    if (index < 0)
        return nullptr;
    XMLTag* ending = nullptr;
    RefPtr<Object> result;
    if (part->Is(*x, u"p")) {
        Ref<DOCXParagraph> paragraph = ParagraphOf(element);
        // The section properties the break cuts, before the split copies
        // this paragraph's properties into the second half.
        bool atEnd = false;
        XMLTag* found = SectionPropertiesFrom(x, &atEnd);
        if (!found)
            return nullptr;
        Ref<XMLTag> copy = found->Clone();
        RefPtr<DOCXParagraph> second = paragraph->Split(offset);
        if (!second)
            return nullptr;
        // A paragraph that ended a section hands that ending to its second
        // half: the split copied its properties, section included.
        ending = x;
        XMLTag* pPr = part->Find(x, u"pPr");
        if (XMLTag* own = pPr ? part->Find(pPr, u"sectPr") : nullptr) {
            pPr->DeleteSubTag(own);
        } else if (XMLTag* secondPPr = part->Find(second->GetElement(), u"pPr")) {
            if (XMLTag* copied = part->Find(secondPPr, u"sectPr"))
                secondPPr->DeleteSubTag(copied);
        }
        if (!pPr)
            pPr = part->CreateChild(x, u"pPr", 0);
        // Last in the properties but for their change record.
        XMLTag* change = part->Find(pPr, u"pPrChange");
        uint32_t at = change ? static_cast<uint32_t>(pPr->GetSubTagIndex(change)) : pPr->GetSubTagCount();
        pPr->InsertTag(std::move(copy), at, true);
        SetBreakType(*part, found, type);
        result = second;
    } else {
        bool atEnd = false;
        XMLTag* found = SectionPropertiesFrom(nullptr, &atEnd);
        // A table: the section it is in ends at the first paragraph after it.
        for (uint32_t i = static_cast<uint32_t>(index); i < body->GetSubTagCount() && !found; ++i) {
            XMLTag* child = body->GetSubTag(i);
            if (part->Is(*child, u"p"))
                found = SectionPropertiesFrom(child, &atEnd);
        }
        if (!found) {
            // Searched from the end, because the body's own section properties are its last child.
            for (uint32_t i = body->GetSubTagCount(); i-- > 0 && !found;) {
                if (part->Is(*body->GetSubTag(i), u"sectPr"))
                    found = body->GetSubTag(i);
            }
        }
        if (!found)
            found = part->CreateChild(body, u"sectPr");
        Ref<XMLTag> copy = found->Clone();
        // Inserted at the block's own index, so the section ends just before the table and the
        // table starts the next one.
        ending = part->CreateChild(body, u"p", static_cast<uint32_t>(index));
        XMLTag* pPr = part->CreateChild(ending, u"pPr");
        pPr->AddTag(std::move(copy), true);
        // The type goes onto the original properties, not the copy: a section's type says how that
        // section itself begins. The copy closes the part before the break and keeps the type it
        // had.
        SetBreakType(*part, found, type);
        Ref<DOCXParagraph> made = DOCXParagraph::Create(Ref<XMLDocument>(*part->GetXMLDocument()), ending);
        // The new wrapper has to know its package before it is handed out, as it was made straight
        // from the markup and not by ParagraphOf.
        made->SetPackage(this);
        result = made;
    }
    part->MarkChanged();
    return result;
}

namespace {

// Shared by page and column breaks, which differ only in the type value. The break gets a run of
// its own, so the formatting of the text around it is not involved.
bool AddBreak(DOCXDocument& package, DOCXDocumentObject* element, uint32_t offset, std::u16string_view type)
{
    if (!element || !element->GetElement() || !element->GetXMLDocument())
        return false;
    Ref<DOCXParagraph> paragraph = package.ParagraphOf(element);
    if (offset > paragraph->GetGlyphLength())
        return false;
    Prefixes p = PrefixesFor(element->GetXMLDocument()->GetRootTag());
    if (!p.ok)
        return false;
    // All checks are done by now. Declaring comes before the new run so that its names resolve as
    // soon as it stands in the tree.
    p.Declare();
    XMLTag* run = NewRunAt(*paragraph, p, offset);
    AddAttr(Add(run, p.Name(p.w, u"br")), p.Name(p.w, u"type"), type);
    package.MarkPartChanged(element->GetXMLDocument());
    return true;
}

} // namespace

bool DOCXDocument::AddPageBreak(DOCXDocumentObject* paragraph, uint32_t offset)
{
    return AddBreak(*this, paragraph, offset, u"page");
}

bool DOCXDocument::AddColumnBreak(DOCXDocumentObject* paragraph, uint32_t offset)
{
    return AddBreak(*this, paragraph, offset, u"column");
}

// Shapes --------------------------------------------------------------------------------

XMLTag* DOCXDocument::DoAddShape(DOCXDocumentObject* element, uint32_t offset, int kind, bool isInline, double left,
    double top, double width, double height)
{
    // This and the checks after it run before anything is declared or split, so a null result
    // means the document is unchanged.
    if (!element || !element->GetElement() || !element->GetXMLDocument() || !Finite({ left, top, width, height }))
        return nullptr;
    if (!DOCXVMLShapes::IsShapeKind(kind))
        return nullptr;
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    if (offset > paragraph->GetGlyphLength())
        return nullptr;
    XMLDocument* tree = element->GetXMLDocument();
    Prefixes p = PrefixesFor(tree->GetRootTag());
    if (!p.ok)
        return nullptr;
    p.Declare();
    XMLTag* run = NewRunAt(*paragraph, p, offset);
    AddNoProof(run, p);
    DOCXVMLShapes::Names names { p.w, p.v, p.o, p.w10 };
    // An inline shape flows with the text, so its left and top are ignored.
    int16_t x = isInline ? 0 : Twips(left), y = isInline ? 0 : Twips(top);
    // Negative sizes become 0. Ids are handed over as a function, so the shape writer draws as
    // many as it needs and each is recorded as used.
    XMLTag* pict = DOCXVMLShapes::AddShape(names, run, kind, isInline, x, y, Twips(std::max(width, 0.0)),
        Twips(std::max(height, 0.0)), [this] { return GetNextDrawingID(); });
    MarkPartChanged(tree);
    return pict;
}

// VML forms of the geometry edits ---------------------------------------------------------

bool DOCXDocument::SetVMLRoundedCorners(DOCXDocumentObject* element, uint32_t offset, bool flag, double ratio)
{
    // VML has two element names for a rectangle, with and without rounded corners, so switching
    // the corners can mean changing the element's name. Other shapes and DrawingML frames are
    // refused.
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes& p) {
        if (!form.vml)
            return false;
        std::u16string_view local = XMLNamespaceScope::LocalName(form.tag->NameView());
        if (local != u"rect" && local != u"roundrect")
            return false;
        XMLTag* shape = form.tag;
        if (local != (flag ? u"roundrect" : u"rect")) {
            // Same attributes and children under the other name.
            XMLTag* parent = nullptr;
            // A tag does not give its parent here, so parent and index are found by searching from
            // the root.
            XMLTag* root = FindForms(element, offset).tree->GetRootTag();
            int32_t index = root->FindSubTagIndex(shape, parent);
            if (!parent || index < 0)
                return false;
            Ref<String> name = String::Create(p.Name(p.v, flag ? u"roundrect" : u"rect"));
            Ref<XMLTag> renamed = XMLTag::Create(name.get(), false, false);
            // Attributes are cloned and children are moved. Taking the first child each time keeps
            // their order and leaves the old element empty before it is deleted.
            for (uint32_t i = 0; i < shape->GetAttributeCount(); ++i)
                renamed->DoAddAttribute(shape->GetAttribute(i)->Clone());
            while (shape->GetSubTagCount()) {
                RefPtr<XMLTag> child = shape->RemoveSubTag(shape->GetSubTag(0));
                renamed->AddTag(child.releaseNonNull(), true);
            }
            parent->DeleteSubTagAtIndex(static_cast<uint32_t>(index));
            // Remembered before the reference is moved into the tree. From here on form.tag refers
            // to the deleted element, so the rest of the edit must go through shape.
            XMLTag* kept = renamed.get();
            parent->InsertTag(std::move(renamed), static_cast<uint32_t>(index), true);
            shape = kept;
        }
        // The ratio is held between 0 and 1, and 0.25 is written "0.250000". A plain rectangle has
        // no use for the attribute, so it is removed.
        if (flag)
            SetAttr(shape, u"arcsize", Fraction(std::clamp(ratio, 0.0, 1.0)));
        else
            RemoveAttr(shape, u"arcsize");
        return true;
    });
}

bool DOCXDocument::SetVMLAdjustment(DOCXDocumentObject* element, uint32_t offset, double fraction, bool firstOnly)
{
    // Only NaN is refused. Infinities are cut to the limits below, so they give the largest or
    // smallest value.
    if (std::isnan(fraction))
        return false;
    // Units of 1/21600; a fraction past what an int holds is cut to it.
    double scaled = std::trunc(std::clamp(fraction, -1e5, 1e5) * 21600);
    int32_t value = static_cast<int32_t>(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
    return EditForms(*this, element, offset, [&](const Form& form, const Prefixes&) {
        if (!form.vml || XMLNamespaceScope::LocalName(form.tag->NameView()) == u"group")
            return false;
        std::u16string adj = AttrText(form.tag, u"adj");
        std::u16string text = Int(value);
        // Keeps the values after the first one: setting 2700 on "5400,10800" gives "2700,10800". A
        // lone value is simply replaced, and an empty list becomes "2700,,", which leaves the
        // second and third value at their defaults.
        if (firstOnly) {
            size_t comma = adj.find(u',');
            if (adj.empty())
                text += u",,";
            else if (comma != std::u16string::npos)
                text += adj.substr(comma);
        }
        SetAttr(form.tag, u"adj", text);
        return true;
    });
}

namespace {

// The shape type beside a VML "v:shape" of the drawing, as the shape names
// it; none when there is none.
XMLTag* ShapeTypeBeside(const DrawingAt& at, XMLTag* shape)
{
    // The parent is found by walking down from the drawing until some tag has the shape as a
    // child. Only the shape's siblings are then searched for the type.
    XMLTag* pict = nullptr;
    std::vector<XMLTag*> stack { at.drawing };
    while (!stack.empty() && !pict) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        for (uint32_t i = 0; tag && i < tag->GetSubTagCount() && !pict; ++i) {
            if (tag->GetSubTag(i) == shape)
                pict = tag;
            stack.push_back(tag->GetSubTag(i));
        }
    }
    std::u16string type = AttrText(shape, u"type");
    // The type attribute is a reference with a leading "#", which is cut off for the comparison:
    // "#_x0000_t5" matches the id "_x0000_t5". A length of 1 or less means no usable reference.
    for (uint32_t i = 0; pict && type.size() > 1 && i < pict->GetSubTagCount(); ++i) {
        XMLTag* child = pict->GetSubTag(i);
        if (XMLNamespaceScope::LocalName(child->NameView()) == u"shapetype"
            && AttrText(child, u"id") == std::u16string_view(type).substr(1))
            return child;
    }
    return nullptr;
}

} // namespace

// Turns each VML shape that has its own type definition beside it into a right triangle by
// rewriting that definition. Shapes without one, and forms of other kinds, are passed over and do
// not count as changed.
bool DOCXDocument::SetVMLRightTriangle(DOCXDocumentObject* element, uint32_t offset)
{
    DrawingAt at = FindForms(element, offset);
    bool changed = false;
    for (const Form& form : at.forms) {
        if (!form.vml || XMLNamespaceScope::LocalName(form.tag->NameView()) != u"shape")
            continue;
        XMLTag* shapeType = ShapeTypeBeside(at, form.tag);
        if (!shapeType)
            continue;
        // The right triangle's own type: apex over the left corner, no
        // adjust value, formulas or handles.
        Prefixes p = PrefixesFor(at.tree->GetRootTag());
        if (!p.ok)
            continue;
        p.Declare();
        SetAttr(shapeType, p.Name(p.o, u"spt"), u"6");
        // Omitted numbers are 0 in a VML path: start at 0,0, draw to 0,21600, go 21600 to the
        // right, then close. That leaves the right angle at the lower left.
        SetAttr(shapeType, u"path", u"m,l,21600r21600,xe");
        RemoveAttr(shapeType, u"adj");
        // The shape's own adjust values would refer to formulas that are removed below.
        RemoveAttr(form.tag, u"adj");
        // Runs backwards so that a deletion does not shift the children still to be visited. The
        // old path element goes too, as a new one is appended afterwards.
        for (uint32_t i = shapeType->GetSubTagCount(); i-- > 0;) {
            std::u16string_view local = XMLNamespaceScope::LocalName(shapeType->GetSubTag(i)->NameView());
            if (local == u"formulas" || local == u"handles" || local == u"path")
                shapeType->DeleteSubTagAtIndex(i);
        }
        XMLTag* path = Add(shapeType, p.Name(p.v, u"path"));
        SetAttr(path, u"gradientshapeok", u"t");
        SetAttr(path, p.Name(p.o, u"connecttype"), u"custom");
        SetAttr(path, p.Name(p.o, u"connectlocs"), u"0,0;0,10800;0,21600;10800,21600;21600,21600;10800,10800");
        SetAttr(path, u"textboxrect", u"1800,12600,12600,19800");
        changed = true;
    }
    if (changed)
        MarkPartChanged(at.tree);
    return changed;
}

// Writes the whole list of adjust values, but only where the type beside the shape is recognised
// as a built-in preset; the values have a known meaning only there. No prefixes are needed, since
// the one attribute written has none.
bool DOCXDocument::SetVMLPresetAdjustValues(
    DOCXDocumentObject* element, uint32_t offset, const std::vector<int32_t>& values)
{
    DrawingAt at = FindForms(element, offset);
    auto edit = [&](const Form& form) {
        if (!form.vml || XMLNamespaceScope::LocalName(form.tag->NameView()) != u"shape")
            return false;
        XMLTag* shapeType = ShapeTypeBeside(at, form.tag);
        if (!shapeType)
            return false;
        std::vector<std::u16string> formulas;
        // Stays 0 when the type has no such number or it does not start with digits, because
        // std::from_chars leaves its target alone on failure.
        int64_t spt = 0;
        for (uint32_t a = 0; a < shapeType->GetAttributeCount(); ++a) {
            const XMLAttribute* attribute = shapeType->GetAttribute(a);
            if (XMLNamespaceScope::LocalName(attribute->NameView()) == u"spt") {
                RefPtr<String> value = attribute->GetUnquotedValue(true);
                std::string ascii = value ? value->UTF8() : std::string();
                std::from_chars(ascii.data(), ascii.data() + ascii.size(), spt);
            }
        }
        for (uint32_t i = 0; i < shapeType->GetSubTagCount(); ++i) {
            XMLTag* list = shapeType->GetSubTag(i);
            if (XMLNamespaceScope::LocalName(list->NameView()) != u"formulas")
                continue;
            // The equations are collected in file order, as they are compared as a list with those
            // of the preset.
            for (uint32_t k = 0; k < list->GetSubTagCount(); ++k)
                formulas.push_back(AttrText(list->GetSubTag(k), u"eqn"));
        }
        DOCXVMLShapes::PresetForm preset;
        // Held to a small range before it is narrowed to int, so a huge number in the file cannot
        // turn into a valid preset by wrapping.
        int number = static_cast<int>(std::clamp<int64_t>(spt, 0, 1000));
        // The number alone is not enough: the formulas must match that preset too. More values
        // than the preset has adjust names are refused; fewer are accepted and written as they
        // are.
        if (!DOCXVMLShapes::IsPresetForm(number, formulas) || !DOCXVMLShapes::PresetFormOf(number, preset)
            || values.size() > preset.adjustNames.size())
            return false;
        std::u16string text;
        for (size_t i = 0; i < values.size(); ++i)
            text += (i ? u"," : u"") + Int(values[i]);
        SetAttr(form.tag, u"adj", text);
        return true;
    };
    bool changed = false;
    for (const Form& form : at.forms)
        changed = edit(form) || changed;
    if (changed)
        MarkPartChanged(at.tree);
    return changed;
}

// Shape text ------------------------------------------------------------------------------

namespace dxdraw {

// A picture of the story: its block, and for a table the row, the cell
// and the paragraph in the cell, with its glyph offset in the text written
// for its paragraph.
struct StoryPicture {
    // Index into the list StoryBlocks returns, which StoryPictureParagraph later matches with the
    // paragraphs and tables found in the written text box.
    size_t block;
    uint32_t offset;
    RefPtr<ImageAttributes1> picture;
    // SIZE_MAX marks a picture outside any table; cell and cellParagraph mean something only when
    // row is set.
    size_t row = SIZE_MAX, cell = 0, cellParagraph = 0;
};

// A paragraph's text runs; its pictures are noted at their offsets.
DOCXDrawingEditor::TextParagraph StoryParagraph(
    BaseChildObject1& node, std::vector<StoryPicture>& pictures, const StoryPicture& where)
{
    DOCXDrawingEditor::TextParagraph paragraph;
    // Length of the text collected so far, in UTF-16 units. A picture adds nothing to it, so with
    // "ab", a picture and "cd" the picture is at 2, and two neighbouring pictures share one
    // offset.
    uint32_t written = 0;
    for (uint32_t i = 0; i < node.GetObjectCount(); ++i) {
        BaseChildObject1* leaf = node.GetObjectEx(i);
        if (leaf && !leaf->IsDeleted() && leaf->IsKind(NodeKind::InlineItem)) {
            auto* image = DynamicCast<KelmoImage>(static_cast<InlineItem*>(leaf)->GetGraphic());
            if (ImageAttributes1* attributes = image ? image->GetImageAttributes() : nullptr) {
                StoryPicture picture = where;
                picture.offset = written;
                picture.picture = RefPtr<ImageAttributes1>(attributes);
                pictures.push_back(std::move(picture));
            }
            // An inline item is never text. One that is not a picture with image attributes is
            // left out of the story altogether.
            continue;
        }
        if (!leaf || leaf->IsDeleted() || !leaf->IsKind(NodeKind::TextRun))
            continue;
        auto& run = static_cast<TextRunBase&>(*leaf);
        if (!run.GetText_())
            continue;
        // The text is copied, so the blocks do not depend on the model's strings while they are
        // written.
        DOCXDrawingEditor::TextRun piece { std::u16string(run.GetText_()->View()) };
        if (CharacterStyle* style = run.GetCharacterStyle()) {
            piece.bold = style->GetBold();
            piece.italic = style->GetItalic();
            piece.underline = style->GetUnderlineStyle() != 0;
            piece.style = style;
        }
        // A saturating sum: the offset stops at UINT32_MAX instead of wrapping round to a small,
        // wrong position.
        written += static_cast<uint32_t>(std::min<size_t>(piece.text.size(), UINT32_MAX - written));
        paragraph.runs.push_back(std::move(piece));
    }
    if (node.IsParagraph())
        paragraph.style = static_cast<Paragraph1&>(node).GetParagraphStyle();
    return paragraph;
}

// Every paragraph under a node, in order, tables included; walked without
// recursion.
void StoryCellParagraphs(BaseChildObject1& cell, std::vector<DOCXDrawingEditor::TextParagraph>& paragraphs,
    std::vector<StoryPicture>& pictures, StoryPicture where)
{
    // Children are pushed in reverse, so they come off the stack in document order.
    std::vector<BaseChildObject1*> stack;
    for (uint32_t i = cell.GetObjectCount(); i-- > 0;) {
        if (BaseChildObject1* child = cell.GetObjectEx(i))
            stack.push_back(child);
    }
    while (!stack.empty()) {
        BaseChildObject1* node = stack.back();
        stack.pop_back();
        // A deleted node is skipped together with all that lies under it.
        if (node->IsDeleted())
            continue;
        if (node->IsParagraph()) {
            where.cellParagraph = paragraphs.size();
            // The index in where is set from the list's size before this push, so it is the place
            // this paragraph takes. Paragraphs of a nested table are counted in the same row.
            paragraphs.push_back(StoryParagraph(*node, pictures, where));
            continue;
        }
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                stack.push_back(child);
        }
    }
}

// The paragraphs and tables of a text document's story, in order; a table
// inside a cell gives its cells' paragraphs to that cell. Walked without
// recursion.
std::vector<DOCXDrawingEditor::TextBlock> StoryBlocks(DocumentBase& document, std::vector<StoryPicture>& pictures)
{
    std::vector<DOCXDrawingEditor::TextBlock> blocks;
    DocumentContent* content = document.GetDocumentContent();
    if (!content)
        return blocks;
    std::vector<BaseChildObject1*> stack { content };
    while (!stack.empty()) {
        BaseChildObject1* node = stack.back();
        stack.pop_back();
        if (node->IsDeleted())
            continue;
        // Each block is appended once, so the present size is the index of the block about to be
        // made. Row and cell work the same way further down.
        StoryPicture where { blocks.size(), 0, nullptr };
        if (node->IsParagraph()) {
            blocks.push_back({ StoryParagraph(*node, pictures, where), std::nullopt });
            continue;
        }
        if (node->IsKind(NodeKind::Table)) {
            DOCXDrawingEditor::TextTable table;
            for (uint32_t r = 0; r < node->GetObjectCount(); ++r) {
                BaseChildObject1* row = node->GetObjectEx(r);
                // Deleted and foreign children are left out, and the indices count only what is
                // kept. That is what makes them match the rows and cells written into the text
                // box.
                if (!row || row->IsDeleted() || !row->IsKind(NodeKind::TableRow))
                    continue;
                std::vector<DOCXDrawingEditor::TextCell> cells;
                for (uint32_t c = 0; c < row->GetObjectCount(); ++c) {
                    BaseChildObject1* cell = row->GetObjectEx(c);
                    if (!cell || cell->IsDeleted() || !cell->IsKind(NodeKind::TableCell))
                        continue;
                    where.row = table.rows.size();
                    where.cell = cells.size();
                    DOCXDrawingEditor::TextCell text;
                    StoryCellParagraphs(*cell, text.paragraphs, pictures, where);
                    cells.push_back(std::move(text));
                }
                table.rows.push_back(std::move(cells));
            }
            blocks.push_back({ {}, std::move(table) });
            continue;
        }
        // Containers that are neither paragraph nor table are opened in place, so their blocks
        // join the story at the same level.
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                stack.push_back(child);
        }
    }
    return blocks;
}

// The n-th child of parent with that local name; none when fewer.
XMLTag* NthChildNamed(XMLTag* parent, std::u16string_view local, size_t n)
{
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i) {
        XMLTag* child = parent->GetSubTag(i);
        // The counter goes down only on children of the right name, because the name is tested
        // first.
        if (XMLNamespaceScope::LocalName(child->NameView()) == local && n-- == 0)
            return child;
    }
    return nullptr;
}

// The paragraph a picture of the story goes into, in a written text box:
// its blocks are the paragraphs and tables in document order, through
// what wraps them (content controls...).
XMLTag* StoryPictureParagraph(XMLTag* content, const StoryPicture& picture)
{
    XMLTag* block = nullptr;
    size_t seen = 0;
    std::vector<XMLTag*> stack;
    for (uint32_t i = content->GetSubTagCount(); i-- > 0;)
        stack.push_back(content->GetSubTag(i));
    while (!stack.empty() && !block) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        std::u16string_view local = XMLNamespaceScope::LocalName(tag->NameView());
        // A paragraph or table counts as one block and is not entered, just as StoryBlocks counts
        // them. Other elements are opened without counting.
        if (local == u"p" || local == u"tbl") {
            if (seen++ == picture.block)
                block = tag;
            continue;
        }
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            stack.push_back(tag->GetSubTag(i));
    }
    if (!block)
        return nullptr;
    // A picture noted for a plain paragraph must not land in a table. If the kinds do not agree,
    // there is no target and the picture is skipped.
    if (picture.row == SIZE_MAX)
        return XMLNamespaceScope::LocalName(block->NameView()) == u"p" ? block : nullptr;
    // Each step accepts a null parent, so a missing row or cell ends in null here without checks
    // in between.
    XMLTag* cell = NthChildNamed(NthChildNamed(block, u"tr", picture.row), u"tc", picture.cell);
    return NthChildNamed(cell, u"p", picture.cellParagraph);
}

} // namespace dxdraw

// The model's own properties of each paragraph and run of a story written
// into a text box, by the writers the body's edits use.
class DOCXDocument::StoryFormatter final : public DOCXDrawingEditor::TextFormatter {
public:
    StoryFormatter(DOCXDocument& document, XMLDocument* tree)
        : document(document),
          tree(tree),
          part(tree ? document.PartHolding(tree) : nullptr)
    {
    }
    // Styles of another kind are ignored, so the paragraph keeps the plain form it was written in.
    void FormatParagraph(XMLTag& paragraph, const Object& style) override
    {
        auto* own = DynamicCast<ParagraphStyleBase>(&style);
        if (!own)
            return;
        ParagraphFieldWrites writes = DocumentContent::ParagraphStyleFieldWrites(own, true);
        // Tab stops the style has none of are left as the paragraph had
        // them (an empty "w:tabs" is not written); a list the model read
        // but does not show as one (a numbering it has no style for) keeps
        // the file's numbering and named style.
        const bool unshownList = own->GetListInfo_() && !own->IsList();
        // Removes the tab stop write when it carries no object and, for a list that is not shown
        // as one, the two writes that would take the numbering away.
        std::erase_if(writes, [unshownList](const ParagraphFieldWrite& write) {
            return (write.field == ParagraphFieldWrite::kTabStops && !write.object)
                || (unshownList
                    && (write.field == ParagraphFieldWrite::kNoList || write.field == ParagraphFieldWrite::kLevel));
        });
        document.WriteParagraphFieldsOf(tree, &paragraph, writes);
    }
    // Needs the part that holds the text box, as it resolves the run's properties by it. Without
    // one the run keeps its plain formatting.
    void FormatRun(XMLTag& run, const Object& style) override
    {
        auto* own = DynamicCast<CharacterStyle>(&style);
        if (!own || !part)
            return;
        DOCXCharacterStyleValues values = CharacterStyleValues(*own);
        DOCXRunProperties::Create(part, &run, part->Find(&run, u"rPr"))->ModifyCharacterStyle(&values, true);
    }
    // A restyle taken back: the run keeps what the model does not hold.
    void ClearRun(XMLTag& run) override
    {
        XMLTag* properties = part ? part->Find(&run, u"rPr") : nullptr;
        if (!properties)
            return;
        // Default values, with nothing set, go through the same writer as a real style, so only
        // the properties that writer handles are affected.
        DOCXCharacterStyleValues none;
        DOCXRunProperties::Create(part, &run, properties)->ModifyCharacterStyle(&none, true);
    }

    DOCXDocument& document;
    XMLDocument* tree;
    DOCXPart* part;
};

// Takes the new text as a plain string or as a text document and writes it into each form of the
// shape, or into one group member reached by the indices in member. Pictures of a document follow
// in a second pass, once the text stands, because their offsets refer to it. Other kinds of object
// are refused.
bool DOCXDocument::SetFloatingShapeText(
    DOCXDocumentObject* element, uint32_t offset, Object* textDocument, const std::vector<uint32_t>* member)
{
    std::vector<DOCXDrawingEditor::TextBlock> blocks;
    std::vector<StoryPicture> pictures;
    if (String* text = DynamicCast<String>(textDocument)) {
        std::u16string_view rest = text->View();
        // One paragraph per line.
        while (true) {
            // "a\r\nb" gives "a" and "b", since a carriage return with a line feed counts as one
            // break. A break at the end leaves an empty last paragraph, and an empty string gives
            // a single empty one.
            size_t end = rest.find_first_of(u"\r\n\u2029");
            blocks.push_back(
                { { { DOCXDrawingEditor::TextRun { std::u16string(rest.substr(0, end)) } } }, std::nullopt });
            if (end == std::u16string_view::npos)
                break;
            if (rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n')
                ++end;
            rest.remove_prefix(end + 1);
        }
    } else if (auto* document = DynamicCast<DocumentBase>(textDocument)) {
        blocks = StoryBlocks(*document, pictures);
    } else {
        return false;
    }
    DrawingAt at = FindForms(element, offset);
    StoryFormatter formatter(*this, at.tree);
    bool changed = false;
    // Runs over each resolved shape, one per branch for a drawing with alternate content, so they
    // all show the same text.
    for (const DOCXDrawingEditor::Shape& shape : DOCXDrawingEditor::ResolveShapes(at.scope, at.drawing)) {
        std::optional<DOCXDrawingEditor::Shape> target = shape;
        if (member)
            target = DOCXDrawingEditor::GroupMember(shape, *member);
        // A group member's text goes only into a text-bearing shape.
        if (target
            && (!member || target->kind == DOCXDrawingEditor::ShapeKind::kShape
                || target->kind == DOCXDrawingEditor::ShapeKind::kVML))
            changed = DOCXDrawingEditor::SetBlocks(*target, blocks, formatter.part ? &formatter : nullptr) || changed;
    }
    if (changed)
        MarkPartChanged(at.tree);
    // A plain string has no pictures and ends here, as does an edit that no shape took.
    if (!changed || pictures.empty())
        return changed;
    // Pictures of the text go in as this package's own: their media and
    // relationships are added here, under new names and ids. Each text box
    // written (one per branch) gets them, the last first so that offsets
    // stay true.
    std::vector<XMLTag*> contents;
    std::vector<XMLTag*> stack { at.drawing };
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        if (XMLNamespaceScope::LocalName(tag->NameView()) == u"txbxContent") {
            contents.push_back(tag);
            // A text box found is not entered, so boxes nested in its content do not receive the
            // pictures a second time.
            continue;
        }
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            stack.push_back(tag->GetSubTag(i));
    }
    // Holds its own reference to the document while wrappers are made from it and pictures go in.
    Ref<XMLDocument> tree(*at.tree);
    for (XMLTag* content : contents) {
        for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture) {
            XMLTag* target = StoryPictureParagraph(content, *picture);
            if (!target)
                continue;
            Ref<DOCXDocumentObject> paragraph = DOCXDocumentObject::Create(tree, target);
            // The result is not looked at: a picture that cannot be stored is left out, and the
            // text already written stands.
            InsertImage(paragraph.get(), picture->offset, picture->picture.get());
        }
    }
    return changed;
}

// Charts -----------------------------------------------------------------------------

namespace {

constexpr std::u16string_view kChartContentType = u"application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
constexpr std::u16string_view kWorkbookContentType
    = u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
constexpr double kEMUPerInch = 914400;

// The inline frame of a chart: extent, properties and the graphic naming
// the chart part through its relationship. The chart namespace is declared
// on the element that uses it.
XMLTag* AddInlineChart(XMLTag* run, Prefixes& p, uint32_t number, const String& id, int64_t cx, int64_t cy)
{
    // Built by appending in the order CT_Inline demands, like the picture body. The caller has
    // declared the prefixes and taken the drawing id.
    XMLTag* frame = Add(Add(run, p.Name(p.w, u"drawing")), p.Name(p.wp, u"inline"));
    for (std::u16string_view side : { u"distT", u"distB", u"distL", u"distR" })
        AddAttr(frame, side, u"0");
    XMLTag* extent = Add(frame, p.Name(p.wp, u"extent"));
    AddAttr(extent, u"cx", Int(cx));
    AddAttr(extent, u"cy", Int(cy));
    XMLTag* effect = Add(frame, p.Name(p.wp, u"effectExtent"));
    for (std::u16string_view side : { u"l", u"t", u"r", u"b" })
        AddAttr(effect, side, u"0");
    XMLTag* docPr = Add(frame, p.Name(p.wp, u"docPr"));
    AddAttr(docPr, u"id", Int(number));
    AddAttr(docPr, u"name", u"Chart " + Int(number));
    Add(frame, p.Name(p.wp, u"cNvGraphicFramePr"));
    XMLTag* data = Add(Add(frame, p.Name(p.a, u"graphic")), p.Name(p.a, u"graphicData"));
    AddAttr(data, u"uri", NS::kChart);
    XMLTag* chart = Add(data, u"c:chart");
    // Declared on the element itself, so the root needs no binding for the chart namespace and
    // Prefixes does not carry one.
    AddAttr(chart, u"xmlns:c", NS::kChart);
    AddAttr(chart, p.Name(p.r, u"id"), id.View());
    // This element is handed back so that InsertChart can keep it; finding it in the tree later
    // tells whether the chart is still shown.
    return chart;
}

} // namespace

// Adds a chart part, an optional workbook and an inline frame at the offset. The parts are only
// recorded here and are written by AddChartZipFiles, so the names, relationships and content types
// settled now must stay in step with that record until the save.
bool DOCXDocument::InsertChart(DOCXDocumentObject* element, uint32_t offset, Ref<XMLDocument> chartPart, Data* workbook,
    double width, double height)
{
    if (!element || !element->GetElement() || !chartPart->GetRootTag() || !GetMainDocumentPart())
        return false;
    // Both sides must be above 0 and at most 22 inches.
    if (!Finite({ width, height }) || width <= 0 || height <= 0 || width > 22 || height > 22)
        return false;
    XMLDocument* tree = element->GetXMLDocument();
    ContentTypes* contentTypes = GetContentTypes();
    if (!tree || !contentTypes)
        return false;
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    if (offset > paragraph->GetGlyphLength())
        return false;
    Prefixes p = PrefixesFor(tree->GetRootTag());
    std::u16string folder;
    Relationships* relationships = GetPartRelationshipsForEdit(tree, &folder);
    if (!p.ok || !relationships)
        return false;
    // New names beside the main part: never one the package or an earlier
    // edit holds.
    std::u16string_view mainPath
        = OpenXMLHelper::WithoutLeadingSlash(GetMainPartName() ? GetMainPartName()->View() : u"word/document.xml");
    std::u16string mainFolder(mainPath.substr(0, mainPath.rfind(u'/') + 1));
    Ref<String> chartType = String::Create(kChartContentType);
    Ref<String> chartFormat = String::Create(u"/" + mainFolder + u"charts/chart%d.xml");
    // Uniqueness is judged by the content types, which is why the overrides added further down
    // matter: they make the next chart get another number.
    RefPtr<String> chartName = contentTypes->GetNextUniquePartName(chartFormat.get(), chartType.get());
    RefPtr<String> workbookName;
    Ref<String> workbookType = String::Create(kWorkbookContentType);
    if (workbook) {
        Ref<String> format = String::Create(u"/" + mainFolder + u"embeddings/Workbook%d.xlsx");
        workbookName = contentTypes->GetNextUniquePartName(format.get(), workbookType.get());
        if (!workbookName)
            return false;
    }
    if (!chartName)
        return false;
    std::u16string_view chartPath = OpenXMLHelper::WithoutLeadingSlash(chartName->View());
    std::u16string chartFile(chartPath.substr(chartPath.rfind(u'/') + 1));
    // The chart's own relationships: its workbook as "rId1".
    Ref<Relationships> chartRelationships = CreateRelationships();
    chartRelationships->GetOrCreateXMLDocument();
    if (workbookName) {
        std::u16string_view path = OpenXMLHelper::WithoutLeadingSlash(workbookName->View());
        // Charts and workbooks lie in sibling folders, so the path from the chart goes up one
        // level: "../embeddings/Workbook1.xlsx".
        Ref<String> target = String::Create(u"../embeddings/" + std::u16string(path.substr(path.rfind(u'/') + 1)));
        Ref<String> type = String::Create(OpenXMLRelationshipTypes::kPackage);
        RefPtr<String> embedded = chartRelationships->AddRelationship(type.get(), target.get());
        // The chart markup handed in refers to its workbook by this fixed id, so any other id
        // would leave that reference pointing nowhere.
        if (!embedded || embedded->View() != u"rId1")
            return false;
    }
    // Relative when the showing part is in the main folder ("charts/chart1.xml"), absolute
    // otherwise ("/word/charts/chart1.xml"), as for pictures.
    Ref<String> target
        = String::Create(folder == mainFolder ? u"charts/" + chartFile : u"/" + mainFolder + u"charts/" + chartFile);
    Ref<String> relationshipType = String::Create(OpenXMLRelationshipTypes::kChart);
    RefPtr<String> id = relationships->AddRelationship(relationshipType.get(), target.get());
    if (!id)
        return false;
    // Nothing below can fail any more. Adding the overrides this late keeps a refused insertion
    // from claiming part names in the content types.
    contentTypes->AddPartNameOverride(chartName.get(), chartType.get());
    if (workbookName)
        contentTypes->AddPartNameOverride(workbookName.get(), workbookType.get());
    m_bContentTypesChanged = true;
    p.Declare();
    uint32_t number = GetNextDrawingID();
    XMLTag* run = NewRunAt(*paragraph, p, offset);
    // Sizes are rounded to whole EMU: 6 inches are 5486400.
    XMLTag* chart
        = AddInlineChart(run, p, number, *id, std::llround(width * kEMUPerInch), std::llround(height * kEMUPerInch));
    // The names are stored without their leading slash, the form used for zip entries, while the
    // content types use it with the slash. The record also keeps the relationship id, the showing
    // document and the chart element, which are what DropUnshownAddedCharts needs to undo the
    // insertion.
    m_addedCharts.push_back(AddedChart { String::Create(chartPath), std::move(chartPart),
        Ref<XMLDocument>(*chartRelationships->GetXMLDocument()),
        workbookName ? RefPtr<String>(String::Create(OpenXMLHelper::WithoutLeadingSlash(workbookName->View())))
                     : RefPtr<String>(),
        RefPtr<Data>(workbook), id.releaseNonNull(), tree, Ref<XMLTag>(*chart) });
    MarkPartChanged(tree);
    return true;
}

// Takes back charts added in this session whose element is no longer in its document, for example
// after the text around it was deleted. It has to run before AddChartZipFiles, which writes
// whatever is still in the list.
void DOCXDocument::DropUnshownAddedCharts()
{
    ContentTypes* contentTypes = GetContentTypes();
    // Goes backwards so that erasing an entry does not move the ones still to be checked.
    for (size_t i = m_addedCharts.size(); i-- > 0;) {
        AddedChart& added = m_addedCharts[i];
        XMLTag* parent = nullptr;
        XMLTag* root = added.showing->GetRootTag();
        // Searched from the root, because a removed element still exists: the record holds a
        // reference to it. Only its place in the tree shows whether the chart is in use.
        if (root && root->FindSubTagIndex(added.chartTag.get(), parent) >= 0)
            continue;
        std::u16string folder;
        if (Relationships* relationships = GetPartRelationshipsForEdit(added.showing, &folder))
            relationships->DeleteRelationship(added.id.get());
        if (contentTypes) {
            // The slash is put back because the override was registered with it and the recorded
            // name lacks it.
            contentTypes->RemovePartNameOverride(String::Create(u"/" + std::u16string(added.part->View())).get());
            if (added.embedding)
                contentTypes->RemovePartNameOverride(
                    String::Create(u"/" + std::u16string(added.embedding->View())).get());
            m_bContentTypesChanged = true;
        }
        m_addedCharts.erase(m_addedCharts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool DOCXDocument::AddChartZipFiles(MutableArray& files)
{
    for (const AddedChart& added : m_addedCharts) {
        if (!DoAddZipFile(added.part.get(), added.tree.get(), files))
            return false;
        // The workbook is the only thing a chart's relationships name, so without one there is no
        // relationships file to write.
        if (added.embedding) {
            if (!DoAddZipFile(RelsNameForPart(added.part.get()).get(), added.relationships.get(), files))
                return false;
            // A workbook is compressed already: stored as it is.
            if (!DoAddZippedFile(added.embedding.get(), added.workbook->Span(), files, false))
                return false;
        }
    }
    return true;
}

} // namespace kelmo
