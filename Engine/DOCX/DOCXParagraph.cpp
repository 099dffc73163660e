#include "Engine/DOCX/DOCXParagraph.h"

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXLimits.h"
#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/DOCX/DOCXStyles.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <string>

namespace kelmo {

namespace {

// The scope of the paragraph: the declarations from the part's root down
// to the paragraph's parent.
XMLNamespaceScope ScopeOf(const DOCXDocumentObject& paragraph)
{
    XMLNamespaceScope scope;
    XMLDocument* document = paragraph.GetXMLDocument();
    XMLTag* element = paragraph.GetElement();
    if (document && document->GetRootTag() && document->GetRootTag() != element
        && scope.EnterPath(*document->GetRootTag(), *element))
        scope.Leave();
    return scope;
}

// The text of a "w:t" as the walker counts it.
std::u16string CountedText(const XMLTag& text)
{
    return std::u16string(DOCXParagraphWalker::GetCountedText(text)->View());
}

// Whether the text must keep its outer white space through a save.
bool NeedsPreserve(std::u16string_view value)
{
    auto outer = [](char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x2002 || c == 0x2003; };
    return !value.empty() && (outer(value.front()) || outer(value.back()));
}

// Gives the text element its new text, kept as written; xml:space is set
// when the text begins or ends in white space, and never taken away (a
// later reader of the element may already rely on it).
void SetCountedText(XMLTag& text, std::u16string_view value)
{
    Ref<String> kept = String::Create(value);
    text.SetCText(kept.get());
    if (NeedsPreserve(value))
        text.SetAttribute(KSTR("xml:space"), KSTR("preserve"));
}

// The part's own prefix for WordprocessingML elements: the paragraph's.
Ref<String> PrefixOf(const XMLTag& paragraph)
{
    return String::Create(XMLNamespaceScope::Prefix(paragraph.NameView()));
}

// The direct parent of tag below paragraph and its index there; null when
// the tag is not under the paragraph.
XMLTag* ParentOf(XMLTag& paragraph, const XMLTag* tag, int32_t& index)
{
    XMLTag* parent = nullptr;
    index = paragraph.FindSubTagIndex(tag, parent);
    return index >= 0 ? parent : nullptr;
}

// The paragraph's child that holds tag (the tag itself when it is one).
XMLTag* HolderOf(XMLTag& paragraph, XMLTag* tag)
{
    XMLTag* top = tag;
    int32_t index = -1;
    for (XMLTag* parent = ParentOf(paragraph, top, index); parent && parent != &paragraph;
         parent = ParentOf(paragraph, top, index))
        top = parent;
    return index >= 0 ? top : nullptr;
}

XMLTag* FindRunProperties(const XMLNamespaceScope& scope, const XMLTag& run)
{
    for (uint32_t i = 0; i < run.GetSubTagCount(); ++i) {
        if (DOCXNameIsW(scope, *run.GetSubTag(i), u"rPr"))
            return run.GetSubTag(i);
    }
    return nullptr;
}

// A new run at index of parent holding one text element, with a copy of
// the run properties given; answers the text.
XMLTag* NewTextRun(XMLTag& parent, uint32_t index, const String& prefix, std::u16string_view value, const XMLTag* rPr)
{
    XMLTag* run = parent.CreateSubTagLiteralEx(&prefix, KSTR("r"), false, index);
    if (rPr)
        run->AddTag(rPr->Clone(), true);
    XMLTag* text = run->CreateSubTagLiteral(&prefix, KSTR("t"), false);
    SetCountedText(*text, value);
    return text;
}

// A new text element in run at index.
XMLTag* NewText(XMLTag& run, uint32_t index, const String& prefix, std::u16string_view value)
{
    XMLTag* text = run.CreateSubTagLiteralEx(&prefix, KSTR("t"), false, index);
    SetCountedText(*text, value);
    return text;
}

struct Found {
    DOCXParagraphWalker::Item item {};
    bool found = false;
    XMLNamespaceScope scope; // that of the item's run
};

bool IsReference(DOCXParagraphWalker::Glyph glyph)
{
    return glyph == DOCXParagraphWalker::Glyph::kFootnoteReference
        || glyph == DOCXParagraphWalker::Glyph::kEndnoteReference
        || glyph == DOCXParagraphWalker::Glyph::kCommentReference;
}

// Containers of runs that an emptied one is removed with.
bool IsRemovableRunContainer(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    static constexpr std::u16string_view kNames[]
        = { u"ins", u"moveTo", u"hyperlink", u"smartTag", u"customXml", u"fldSimple", u"dir", u"bdo" };
    for (std::u16string_view name : kNames) {
        if (DOCXNameIsW(scope, tag, name))
            return true;
    }
    return false;
}

// Whether the element holds nothing but property elements.
bool HoldsOnlyProperties(const XMLTag& tag)
{
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        std::u16string_view local = XMLNamespaceScope::LocalName(tag.GetSubTag(i)->NameView());
        if (local.size() < 2 || local.substr(local.size() - 2) != u"Pr")
            return false;
    }
    return true;
}

// Marks that stand between runs and count nothing; one strictly inside a
// deleted range goes with it.
bool IsZeroLengthMark(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    static constexpr std::u16string_view kNames[] = { u"bookmarkStart", u"bookmarkEnd", u"commentRangeStart",
        u"commentRangeEnd", u"del", u"moveFrom", u"proofErr", u"permStart", u"permEnd" };
    for (std::u16string_view name : kNames) {
        if (DOCXNameIsW(scope, tag, name))
            return true;
    }
    return false;
}

struct Deletion {
    uint32_t start;
    uint32_t end;
    uint32_t offset = 0;
    bool changed = false;
};

// Whether a child stays in both halves of a split: property elements and
// a ruby's guide.
bool StaysInBothHalves(const XMLTag& child)
{
    std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
    return (local.size() >= 2 && local.substr(local.size() - 2) == u"Pr") || local == u"rt";
}

// Keeps children [from, to) of parent, and those that stay in both halves.
void KeepSpan(XMLTag& parent, int32_t from, int32_t to)
{
    for (int32_t i = static_cast<int32_t>(parent.GetSubTagCount()); i-- > 0;) {
        if ((i < from || i >= to) && !StaysInBothHalves(*parent.GetSubTag(static_cast<uint32_t>(i))))
            parent.DeleteSubTagAtIndex(static_cast<uint32_t>(i));
    }
}

bool HoldsOnlyWhatStays(const XMLTag& tag)
{
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        if (!StaysInBothHalves(*tag.GetSubTag(i)))
            return false;
    }
    return true;
}

// Whether field instructions make a link: their first word is HYPERLINK.
bool IsLinkInstruction(std::u16string_view text)
{
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    size_t end = i;
    while (end < text.size() && !blank(text[end]))
        ++end;
    return Unicode::FoldCase(text.substr(i, end - i)) == u"hyperlink";
}

// Whether top (a paragraph child) is a simple field, and then whether it
// makes a link.
bool IsSimpleField(const XMLNamespaceScope& scope, const XMLTag& top)
{
    return DOCXNameIsW(scope, top, u"fldSimple");
}

bool IsSimpleLinkField(const XMLNamespaceScope& scope, const XMLTag& paragraph, const XMLTag& top)
{
    if (!IsSimpleField(scope, top))
        return false;
    XMLNamespaceScope inParagraph = scope;
    inParagraph.Enter(paragraph);
    RefPtr<String> instructions = DOCXHelper::WordAttribute(inParagraph, top, u"instr");
    return instructions && IsLinkInstruction(instructions->View());
}

// The paragraph children a paragraph split may cut in two: runs, the
// run-level wrappers whose runs the paragraph reads as its own, and links
// (each half a link to the same target).
bool SplitsAcross(const XMLNamespaceScope& scope, const XMLTag& paragraph, const XMLTag& top)
{
    return DOCXNameIsW(scope, top, u"r") || DOCXNameIsW(scope, top, u"sdt") || DOCXNameIsW(scope, top, u"smartTag")
        || DOCXNameIsW(scope, top, u"customXml") || DOCXNameIsW(scope, top, u"hyperlink")
        || IsSimpleLinkField(scope, paragraph, top);
}

// The complex fields open at child `at` of paragraph, begun in this
// paragraph, their marks all in runs at the paragraph's level (none found
// otherwise). For a lone link field in its result: the runs from its
// begin mark to its separator, [begin, separator], and whether the result
// has shown anything before `at`.
struct OpenFields {
    uint32_t open = 0;
    bool link = false;
    uint32_t begin = 0;
    uint32_t separator = 0;
    bool shown = false;
};

OpenFields FindOpenFields(const XMLNamespaceScope& scope, XMLTag& paragraph, uint32_t at)
{
    XMLNamespaceScope inParagraph = scope;
    inParagraph.Enter(paragraph);
    struct Open {
        uint32_t begin;
        uint32_t separator;
        bool inResult;
        bool shown;
        std::u16string instructions;
    };
    std::vector<Open> open;
    bool markElsewhere = false;
    // Marks below the paragraph's own runs are not followed.
    std::function<void(const XMLNamespaceScope&, const XMLTag&, uint32_t)> findMarks;
    findMarks = [&](const XMLNamespaceScope& outer, const XMLTag& tag, uint32_t depth) {
        if (markElsewhere || depth > 64)
            return;
        XMLNamespaceScope inner = outer;
        inner.Enter(tag);
        for (uint32_t k = 0; k < tag.GetSubTagCount(); ++k) {
            const XMLTag& child = *tag.GetSubTag(k);
            if (DOCXNameIsW(inner, child, u"fldChar") || DOCXNameIsW(inner, child, u"instrText")) {
                markElsewhere = true;
                return;
            }
            findMarks(inner, child, depth + 1);
        }
    };
    for (uint32_t i = 0; i < at && i < paragraph.GetSubTagCount(); ++i) {
        XMLTag& child = *paragraph.GetSubTag(i);
        if (!DOCXNameIsW(inParagraph, child, u"r")) {
            findMarks(inParagraph, child, 0);
            if (markElsewhere)
                return {};
            if (!open.empty() && open.back().inResult && DOCXParagraphWalker::GetLength(inParagraph, &child) > 0)
                open.back().shown = true;
            continue;
        }
        XMLNamespaceScope inRun = inParagraph;
        inRun.Enter(child);
        for (uint32_t k = 0; k < child.GetSubTagCount(); ++k) {
            XMLTag& item = *child.GetSubTag(k);
            if (DOCXNameIsW(inRun, item, u"fldChar")) {
                RefPtr<String> type = DOCXHelper::WordAttribute(inRun, item, u"fldCharType");
                std::u16string_view kind = type ? type->View() : std::u16string_view();
                if (kind == u"begin") {
                    open.push_back({ i, i, false, false, {} });
                } else if (kind == u"separate" && !open.empty()) {
                    open.back().inResult = true;
                    open.back().separator = i;
                } else if (kind == u"end" && !open.empty()) {
                    open.pop_back();
                }
            } else if (DOCXNameIsW(inRun, item, u"instrText")) {
                if (!open.empty() && !open.back().inResult)
                    open.back().instructions += CountedText(item);
            } else if (!open.empty() && open.back().inResult && !DOCXNameIsW(inRun, item, u"rPr")) {
                open.back().shown = true;
            }
        }
    }
    OpenFields found;
    found.open = static_cast<uint32_t>(open.size());
    if (open.size() != 1 || !open[0].inResult || !IsLinkInstruction(open[0].instructions))
        return found;
    // The runs from the begin mark to the separator hold nothing shown.
    for (uint32_t i = open[0].begin; i <= open[0].separator; ++i) {
        XMLTag& child = *paragraph.GetSubTag(i);
        if (DOCXNameIsW(inParagraph, child, u"r") && DOCXParagraphWalker::GetLength(inParagraph, &child) > 0)
            return found;
    }
    found.link = true;
    found.begin = open[0].begin;
    found.separator = open[0].separator;
    found.shown = open[0].shown;
    return found;
}

// Where the fields open at child `at` of parent (the scope that of parent)
// close: the run child and the mark within it of the end mark that brings
// `open` fields, counted from mark `from` of that child on, back to none;
// none when they close elsewhere.
std::optional<std::pair<uint32_t, uint32_t>> FieldsEndMark(
    const XMLNamespaceScope& inParent, XMLTag& parent, uint32_t at, uint32_t from, uint64_t open)
{
    uint64_t depth = open;
    for (uint32_t i = at; i < parent.GetSubTagCount(); ++i) {
        XMLTag& child = *parent.GetSubTag(i);
        if (!DOCXNameIsW(inParent, child, u"r"))
            continue;
        XMLNamespaceScope inRun = inParent;
        inRun.Enter(child);
        for (uint32_t k = i == at ? from : 0; k < child.GetSubTagCount(); ++k) {
            XMLTag& item = *child.GetSubTag(k);
            if (!DOCXNameIsW(inRun, item, u"fldChar"))
                continue;
            RefPtr<String> type = DOCXHelper::WordAttribute(inRun, item, u"fldCharType");
            std::u16string_view kind = type ? type->View() : std::u16string_view();
            if (kind == u"begin")
                ++depth;
            else if (kind == u"end" && depth > 0 && --depth == 0)
                return std::make_pair(i, k);
        }
    }
    return std::nullopt;
}

// The paragraph child after the run that closes the `open` fields open at
// child `at` (marks in the paragraph's own runs); none when they close in
// a later paragraph.
std::optional<uint32_t> AfterOpenFieldsEnd(
    const XMLNamespaceScope& scope, XMLTag& paragraph, uint32_t at, uint32_t open)
{
    XMLNamespaceScope inParagraph = scope;
    inParagraph.Enter(paragraph);
    const std::optional<std::pair<uint32_t, uint32_t>> end = FieldsEndMark(inParagraph, paragraph, at, 0, open);
    return end ? std::optional<uint32_t>(end->first + 1) : std::nullopt;
}

// Closes the open link field before child `at` of paragraph, and opens a
// copy of it (its begin mark, instructions and separator) at the front of
// the paragraph's second half, made.
void CloseAndReopenLinkField(const XMLNamespaceScope& scope, XMLTag& paragraph, uint32_t at, XMLTag& made,
    const OpenFields& field, uint32_t& moveFrom)
{
    XMLNamespaceScope inParagraph = scope;
    inParagraph.Enter(paragraph);
    std::vector<Ref<XMLTag>> opening;
    for (uint32_t i = field.begin; i <= field.separator; ++i) {
        XMLTag& child = *paragraph.GetSubTag(i);
        if (DOCXNameIsW(inParagraph, child, u"r"))
            opening.push_back(child.Clone());
    }
    // The end mark: a copy of the begin run, its mark turned.
    Ref<XMLTag> closing = paragraph.GetSubTag(field.begin)->Clone();
    XMLNamespaceScope inRun = inParagraph;
    inRun.Enter(*closing);
    for (uint32_t k = 0; k < closing->GetSubTagCount(); ++k) {
        XMLTag& item = *closing->GetSubTag(k);
        if (DOCXNameIsW(inRun, item, u"fldChar")) {
            Ref<String> prefix = PrefixOf(item);
            item.SetAttribute(prefix.get(), KSTR("fldCharType"), KSTR("end"));
        }
    }
    paragraph.InsertTag(std::move(closing), at, true);
    ++moveFrom;
    uint32_t place = 0;
    XMLNamespaceScope inMade = scope;
    inMade.Enter(made);
    while (place < made.GetSubTagCount() && DOCXNameIsW(inMade, *made.GetSubTag(place), u"pPr"))
        ++place;
    for (Ref<XMLTag>& run : opening)
        made.InsertTag(std::move(run), place++, true);
}

// Splits top (a child of paragraph holding the counted element at, deeper
// than its own children) just before at, or at splitAt inside it when cut
// (at is then a text element): top keeps what comes before, a copy inserted
// after it takes the rest, every level keeping its properties (and a ruby
// its guide) in both. An element left holding nothing else goes. False,
// nothing changed, when at is not under top.
bool SplitHolderAt(XMLTag& paragraph, XMLTag& top, XMLTag& at, uint32_t splitAt, bool cut)
{
    std::vector<int32_t> path;
    for (XMLTag* node = &at; node != &top;) {
        int32_t index = -1;
        XMLTag* parent = ParentOf(paragraph, node, index);
        if (!parent || index < 0 || path.size() > 64)
            return false;
        path.push_back(index);
        node = parent;
    }
    std::reverse(path.begin(), path.end());
    std::u16string value = cut ? CountedText(at) : std::u16string();
    splitAt = std::min<uint32_t>(splitAt, static_cast<uint32_t>(value.size()));
    Ref<XMLTag> tail = top.Clone();
    std::vector<XMLTag*> kept { &top };
    XMLTag* original = &top;
    XMLTag* copy = tail.get();
    for (size_t level = 0; level < path.size(); ++level) {
        const int32_t index = path[level];
        const bool last = level + 1 == path.size();
        XMLTag* nextOriginal = original->GetSubTag(static_cast<uint32_t>(index));
        XMLTag* nextCopy = copy->GetSubTag(static_cast<uint32_t>(index));
        if (!nextOriginal || !nextCopy)
            return false;
        KeepSpan(*copy, index, INT32_MAX);
        KeepSpan(*original, 0, last && !cut ? index : index + 1);
        if (!last)
            kept.push_back(nextOriginal);
        original = nextOriginal;
        copy = nextCopy;
    }
    if (cut) {
        SetCountedText(*copy, std::u16string_view(value).substr(splitAt));
        SetCountedText(at, std::u16string_view(value).substr(0, splitAt));
    }
    // Innermost first: a level emptied by the split leaves its parent.
    for (size_t level = kept.size(); level-- > 1;) {
        if (!HoldsOnlyWhatStays(*kept[level]))
            break;
        int32_t index = -1;
        if (XMLTag* parent = ParentOf(paragraph, kept[level], index))
            parent->DeleteSubTagAtIndex(static_cast<uint32_t>(index));
    }
    paragraph.InsertTag(std::move(tail), static_cast<uint32_t>(paragraph.GetSubTagIndex(&top)) + 1, true);
    return true;
}

// A check box's field as runs of one parent: the run of its begin mark and
// the run of its end mark (children first and last of parent; the same run
// when both marks are in it, end then the index of the end mark in it).
struct CheckBoxField {
    XMLTag* parent = nullptr;
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t end = 0;
};

// The field a check box's begin mark (the scope that of the paragraph's
// parent) opens; none when its
// end is not among the runs after it in the same parent (a field running on
// into a later paragraph keeps what follows its begin as its code, which
// counts as text).
std::optional<CheckBoxField> FindCheckBoxField(const XMLNamespaceScope& scope, XMLTag& paragraph, XMLTag& begin)
{
    int32_t markIndex = -1;
    XMLTag* run = ParentOf(paragraph, &begin, markIndex);
    int32_t runIndex = -1;
    XMLTag* parent = run ? ParentOf(paragraph, run, runIndex) : nullptr;
    if (!parent || runIndex < 0 || markIndex < 0)
        return std::nullopt;
    XMLNamespaceScope inParent = scope;
    if (!inParent.EnterPath(paragraph, *parent))
        return std::nullopt;
    const std::optional<std::pair<uint32_t, uint32_t>> end
        = FieldsEndMark(inParent, *parent, static_cast<uint32_t>(runIndex), static_cast<uint32_t>(markIndex), 0);
    if (!end)
        return std::nullopt;
    return CheckBoxField { parent, static_cast<uint32_t>(runIndex), end->first, end->second };
}

// Whether the counted element lies inside the field, before its end mark.
bool InsideCheckBoxField(XMLTag& paragraph, const CheckBoxField& field, XMLTag* tag)
{
    XMLTag* at = tag;
    int32_t index = -1;
    for (XMLTag* parent = ParentOf(paragraph, at, index); parent; parent = ParentOf(paragraph, at, index)) {
        if (parent == field.parent) {
            auto i = static_cast<uint32_t>(index);
            if (i == field.last && i != field.first) {
                int32_t k = field.parent->GetSubTag(i)->GetSubTagIndex(tag);
                return k >= 0 && static_cast<uint32_t>(k) < field.end;
            }
            return i > field.first && i < field.last;
        }
        at = parent;
    }
    return false;
}

// Removes a check box's field whole: the runs from its begin mark's to its
// end mark's and what stands between them, but the marks that count
// nothing (bookmarks, comment ranges) and that belong to what is around.
// Marks in the begin run before the begin, and in the end run after the
// end, stay in their runs.
void RemoveCheckBoxField(const XMLNamespaceScope& scope, XMLTag& paragraph, const CheckBoxField& field)
{
    XMLNamespaceScope inParent = scope;
    if (!inParent.EnterPath(paragraph, *field.parent))
        return;
    XMLTag* firstRun = field.parent->GetSubTag(field.first);
    XMLTag* lastRun = field.parent->GetSubTag(field.last);
    // Index of the begin mark in its run.
    int32_t markIndex = -1;
    for (uint32_t k = 0; k < firstRun->GetSubTagCount(); ++k) {
        XMLNamespaceScope inRun = inParent;
        inRun.Enter(*firstRun);
        if (DOCXParagraphWalker::IsCheckBoxBegin(inRun, *firstRun->GetSubTag(k))) {
            markIndex = static_cast<int32_t>(k);
            break;
        }
    }
    if (markIndex < 0)
        return;
    // Keeps in run what is not [from, to) of its children, properties aside;
    // answers whether the run still holds anything but properties.
    auto cut = [&](XMLTag& run, uint32_t from, uint32_t to) {
        XMLNamespaceScope inRun = inParent;
        inRun.Enter(run);
        for (uint32_t k = std::min<uint32_t>(to, run.GetSubTagCount()); k-- > from;) {
            if (!DOCXNameIsW(inRun, *run.GetSubTag(k), u"rPr"))
                run.DeleteSubTagAtIndex(k);
        }
        return !HoldsOnlyProperties(run);
    };
    if (field.first == field.last) {
        if (!cut(*firstRun, static_cast<uint32_t>(markIndex), field.end + 1))
            field.parent->DeleteSubTagAtIndex(field.first);
        return;
    }
    bool keepLast = cut(*lastRun, 0, field.end + 1);
    bool keepFirst = cut(*firstRun, static_cast<uint32_t>(markIndex), UINT32_MAX);
    for (uint32_t i = field.last + 1; i-- > field.first;) {
        XMLTag& child = *field.parent->GetSubTag(i);
        if ((i == field.last && keepLast) || (i == field.first && keepFirst) || IsZeroLengthMark(inParent, child))
            continue;
        field.parent->DeleteSubTagAtIndex(i);
    }
}

bool DeleteInRun(const XMLNamespaceScope& scope, XMLTag& run, Deletion& deletion, bool rubyAllowed = true);

// Deletes the glyphs of [start, end) from a ruby's base runs (scope that
// of the ruby's run), as the walker counts them; answers whether the base
// is left without a run that counts, so the ruby can go.
bool DeleteInRuby(const XMLNamespaceScope& scope, XMLTag& ruby, Deletion& deletion)
{
    XMLTag* base = DOCXParagraphWalker::GetRubyBase(scope, ruby);
    if (!base)
        return false;
    XMLNamespaceScope inner = scope;
    inner.Enter(ruby);
    inner.Enter(*base);
    bool counted = false;
    for (uint32_t i = 0; i < base->GetSubTagCount();) {
        XMLTag* child = base->GetSubTag(i);
        if (!DOCXNameIsW(inner, *child, u"r")) {
            ++i;
            continue;
        }
        uint32_t length = DOCXParagraphWalker::GetRunLength(inner, child);
        if (length != 0 && DeleteInRun(inner, *child, deletion, false)) {
            base->DeleteSubTagAtIndex(i);
            continue;
        }
        counted = counted || DOCXParagraphWalker::GetRunLength(inner, child) != 0;
        ++i;
    }
    return !counted;
}

// Deletes the glyphs of [start, end) from one run (scope that of the
// run); answers whether the run is left without content.
bool DeleteInRun(const XMLNamespaceScope& scope, XMLTag& run, Deletion& deletion, bool rubyAllowed)
{
    XMLNamespaceScope inner = scope;
    inner.Enter(run);
    for (uint32_t i = 0; i < run.GetSubTagCount();) {
        XMLTag* child = run.GetSubTag(i);
        if (rubyAllowed && DOCXNameIsW(inner, *child, u"ruby")) {
            uint32_t before = deletion.offset;
            if (DeleteInRuby(inner, *child, deletion) && deletion.offset != before) {
                run.DeleteSubTagAtIndex(i);
                deletion.changed = true;
                continue;
            }
            ++i;
            continue;
        }
        DOCXParagraphWalker::Item item { nullptr, DOCXParagraphWalker::ItemKind::kCharacter, 0, 0, &inner };
        if (!DOCXParagraphWalker::Classify(inner, *child, item)) {
            ++i;
            continue;
        }
        uint32_t s = deletion.offset;
        uint32_t e = s + item.length;
        deletion.offset = e;
        if (e <= deletion.start || s >= deletion.end || item.length == 0) {
            ++i;
            continue;
        }
        if (item.kind == DOCXParagraphWalker::ItemKind::kText && (s < deletion.start || e > deletion.end)) {
            std::u16string value = CountedText(*child);
            uint32_t from = std::max(s, deletion.start) - s;
            uint32_t to = std::min(e, deletion.end) - s;
            value.erase(from, to - from);
            SetCountedText(*child, value);
            deletion.changed = true;
            ++i;
            continue;
        }
        run.DeleteSubTagAtIndex(i);
        deletion.changed = true;
    }
    return HoldsOnlyProperties(run);
}

// Deletes [start, end) from the runs under parent (the paragraph or a run
// container; scope that of its children), depth first in element order.
void DeleteIn(const XMLNamespaceScope& scope, XMLTag& parent, Deletion& deletion, uint32_t depth)
{
    for (uint32_t i = 0; i < parent.GetSubTagCount() && deletion.offset < deletion.end;) {
        XMLTag* child = parent.GetSubTag(i);
        uint32_t s = deletion.offset;
        if (DOCXNameIsW(scope, *child, u"r")) {
            uint32_t length = DOCXParagraphWalker::GetRunLength(scope, child);
            bool strictlyInside = deletion.start < s && s < deletion.end;
            bool wholly = length != 0 ? deletion.start <= s && s + length <= deletion.end : strictlyInside;
            if (wholly) {
                parent.DeleteSubTagAtIndex(i);
                deletion.offset = s + length;
                deletion.changed = true;
                continue;
            }
            if (s + length > deletion.start && DeleteInRun(scope, *child, deletion) && length != 0) {
                parent.DeleteSubTagAtIndex(i);
                continue;
            }
            deletion.offset = s + length;
            ++i;
            continue;
        }
        if (IsZeroLengthMark(scope, *child)) {
            if (deletion.start < s && s < deletion.end) {
                parent.DeleteSubTagAtIndex(i);
                deletion.changed = true;
                continue;
            }
            ++i;
            continue;
        }
        // Entered as the walker enters them, so the offsets agree: run
        // containers one level each, an alternate block's preferred branch
        // two (the block and the branch).
        XMLTag* inner = nullptr;
        uint32_t levels = 1;
        XMLNamespaceScope innerScope = scope;
        if (depth < DOCXLimits::kMaxRunContainerDepth) {
            if (DOCXParagraphWalker::IsRunContainer(scope, *child)) {
                inner = child;
                innerScope.Enter(*child);
            } else if (DOCXNameIs(scope, *child, OpenXMLNamespaces::kMarkupCompatibility, u"AlternateContent")) {
                inner = DOCXParagraphWalker::GetPreferredBranch(scope, *child);
                if (inner) {
                    innerScope.Enter(*child);
                    innerScope.Enter(*inner);
                    levels = 2;
                }
            }
        }
        if (!inner) {
            ++i;
            continue;
        }
        bool wasChanged = deletion.changed;
        deletion.changed = false;
        DeleteIn(innerScope, *inner, deletion, depth + levels);
        bool emptied = deletion.changed && inner == child && IsRemovableRunContainer(scope, *child)
            && HoldsOnlyProperties(*child);
        deletion.changed = deletion.changed || wasChanged;
        if (emptied) {
            parent.DeleteSubTagAtIndex(i);
            continue;
        }
        ++i;
    }
}

} // namespace

uint32_t DOCXParagraph::GetGlyphLength() const
{
    if (!GetElement())
        return 0;
    XMLNamespaceScope scope = ScopeOf(*this);
    return DOCXParagraphWalker::GetLength(scope, GetElement());
}

RefPtr<Object> DOCXParagraph::InsertText_(std::u16string_view text, uint32_t offset, const String* author)
{
    XMLTag* paragraph = GetElement();
    if (!paragraph || text.empty())
        return nullptr;
    XMLNamespaceScope scope = ScopeOf(*this);
    // The glyph before the offset and the one at it (counted elements).
    Found before;
    Found at;
    uint32_t length = DOCXParagraphWalker::Walk(scope, paragraph, [&](const DOCXParagraphWalker::Item& item) {
        if (item.length == 0)
            return true;
        uint64_t end = static_cast<uint64_t>(item.offset) + item.length;
        if (offset > 0 && item.offset < offset && offset <= end)
            before = { item, true, *item.scope };
        if (item.offset <= offset && offset < end) {
            at = { item, true, *item.scope };
            return false;
        }
        return true;
    });
    // A walk that stopped at the glyph at the offset answers less than the
    // paragraph's length, and the offset lies inside.
    if (!at.found && offset > length)
        return nullptr;
    Ref<String> prefix = PrefixOf(*paragraph);
    int32_t index = -1;
    XMLTag* beforeRun = before.found ? ParentOf(*paragraph, before.item.tag, index) : nullptr;
    XMLTag* atRun = at.found ? ParentOf(*paragraph, at.item.tag, index) : nullptr;
    // In front of the glyph at the offset, in its run.
    auto inFrontOfAt = [&](XMLTag& run) {
        if (at.item.glyph == DOCXParagraphWalker::Glyph::kText) {
            std::u16string value = CountedText(*at.item.tag);
            value.insert(0, text);
            SetCountedText(*at.item.tag, value);
            return RefPtr<Object>(at.item.tag);
        }
        return RefPtr<Object>(NewText(run, static_cast<uint32_t>(run.GetSubTagIndex(at.item.tag)), *prefix, text));
    };
    // Inside one run: the text goes into it.
    if (beforeRun && beforeRun == atRun) {
        if (before.item.glyph == DOCXParagraphWalker::Glyph::kText) {
            std::u16string value = CountedText(*before.item.tag);
            value.insert(offset - before.item.offset, text);
            SetCountedText(*before.item.tag, value);
            return RefPtr<Object>(before.item.tag);
        }
        return inFrontOfAt(*beforeRun);
    }
    // After a check box: after its field's end mark, in the end mark's run;
    // or, when the field's result holds the glyph at the offset, in front
    // of that glyph, as the model puts it at the result's start.
    if (before.found && before.item.glyph == DOCXParagraphWalker::Glyph::kCheckBox) {
        std::optional<CheckBoxField> field = FindCheckBoxField(scope, *paragraph, *before.item.tag);
        if (field && !(at.found && InsideCheckBoxField(*paragraph, *field, at.item.tag)))
            return RefPtr<Object>(NewText(*field->parent->GetSubTag(field->last), field->end + 1, *prefix, text));
        if (field && atRun)
            return inFrontOfAt(*atRun);
    }
    // At the end of the run before: when the run stands in the paragraph,
    // or in an insertion there by the same author (letter case aside), its
    // last glyph is no reference, and no bookmark ends right after it.
    XMLTag* beforeHolder = beforeRun ? HolderOf(*paragraph, beforeRun) : nullptr;
    if (beforeRun && !IsReference(before.item.glyph)) {
        XMLTag* runParent = ParentOf(*paragraph, beforeRun, index);
        bool taken = runParent == paragraph;
        if (!taken && runParent == beforeHolder && author
            && (DOCXNameIsW(scope, *runParent, u"ins") || DOCXNameIsW(scope, *runParent, u"moveTo"))) {
            XMLNamespaceScope holderScope = scope;
            holderScope.Enter(*paragraph);
            RefPtr<String> by = DOCXHelper::WordAttribute(holderScope, *runParent, u"author");
            taken = by && Unicode::FoldCase(by->View()) == Unicode::FoldCase(author->View());
        }
        int32_t holderIndex = paragraph->GetSubTagIndex(beforeHolder);
        XMLTag* next = holderIndex >= 0 && static_cast<uint32_t>(holderIndex) + 1 < paragraph->GetSubTagCount()
            ? paragraph->GetSubTag(static_cast<uint32_t>(holderIndex) + 1)
            : nullptr;
        XMLNamespaceScope inParagraph = scope;
        inParagraph.Enter(*paragraph);
        if (taken && next && DOCXNameIsW(inParagraph, *next, u"bookmarkEnd"))
            taken = false;
        if (taken) {
            if (before.item.glyph == DOCXParagraphWalker::Glyph::kText) {
                std::u16string value = CountedText(*before.item.tag);
                value.append(text);
                SetCountedText(*before.item.tag, value);
                return RefPtr<Object>(before.item.tag);
            }
            return RefPtr<Object>(NewText(
                *beforeRun, static_cast<uint32_t>(beforeRun->GetSubTagIndex(before.item.tag)) + 1, *prefix, text));
        }
    }
    // At the start of the run at the offset, when it stands in the
    // paragraph and does not begin with a reference.
    if (atRun && !IsReference(at.item.glyph) && ParentOf(*paragraph, atRun, index) == paragraph) {
        if (at.item.glyph == DOCXParagraphWalker::Glyph::kText) {
            std::u16string value = CountedText(*at.item.tag);
            value.insert(0, text);
            SetCountedText(*at.item.tag, value);
            return RefPtr<Object>(at.item.tag);
        }
        return RefPtr<Object>(
            NewText(*atRun, static_cast<uint32_t>(atRun->GetSubTagIndex(at.item.tag)), *prefix, text));
    }
    // Between two runs of one run container (a content control, a link, a
    // field's result, an insertion as typing inside one of its runs does),
    // not a deletion: a run of its own there, right after the run before,
    // or the text would land past the container. A tracked insertion of
    // another change then cuts it out of that one.
    if (beforeRun && atRun) {
        int32_t beforeIndex = -1;
        int32_t atIndex = -1;
        XMLTag* shared = ParentOf(*paragraph, beforeRun, beforeIndex);
        if (shared && shared != paragraph && ParentOf(*paragraph, atRun, atIndex) == shared && atIndex > beforeIndex
            && !DOCXNameIsW(scope, *shared, u"del") && !DOCXNameIsW(scope, *shared, u"moveFrom")) {
            // Past the bookmark ends that follow the run before.
            XMLNamespaceScope inContainer = scope;
            inContainer.Enter(*paragraph);
            auto place = static_cast<uint32_t>(beforeIndex) + 1;
            while (place < static_cast<uint32_t>(atIndex)
                && DOCXNameIsW(inContainer, *shared->GetSubTag(place), u"bookmarkEnd"))
                ++place;
            return RefPtr<Object>(
                NewTextRun(*shared, place, *prefix, text, FindRunProperties(before.scope, *beforeRun)));
        }
    }
    // A run of its own, with the properties of the run it follows (else of
    // the one it precedes): after the holder of the glyph before, past the
    // bookmark ends that follow it; else at the front, past the paragraph's
    // properties and the bookmark ends standing there.
    XMLNamespaceScope inParagraph = scope;
    inParagraph.Enter(*paragraph);
    XMLTag* neighbour = beforeRun ? beforeRun : atRun;
    XMLNamespaceScope runScope = beforeRun ? before.scope : at.scope;
    const XMLTag* rPr = neighbour ? FindRunProperties(runScope, *neighbour) : nullptr;
    uint32_t place = 0;
    if (beforeHolder) {
        place = static_cast<uint32_t>(paragraph->GetSubTagIndex(beforeHolder)) + 1;
    } else {
        while (place < paragraph->GetSubTagCount() && DOCXNameIsW(inParagraph, *paragraph->GetSubTag(place), u"pPr"))
            ++place;
    }
    XMLTag* atHolder = atRun ? HolderOf(*paragraph, atRun) : nullptr;
    while (place < paragraph->GetSubTagCount() && paragraph->GetSubTag(place) != atHolder
        && DOCXNameIsW(inParagraph, *paragraph->GetSubTag(place), u"bookmarkEnd"))
        ++place;
    return RefPtr<Object>(NewTextRun(*paragraph, place, *prefix, text, rPr));
}

bool DOCXParagraph::DeleteContent(uint32_t start, uint32_t end)
{
    XMLTag* paragraph = GetElement();
    if (!paragraph || start >= end)
        return false;
    XMLNamespaceScope outer = ScopeOf(*this);
    bool changed = false;
    // A check box the range takes goes whole first, with its field's code
    // and result; the rest of the range closes up behind it.
    // A box whose field ends elsewhere goes as its begin mark's run.
    uint32_t from = start;
    while (from < end) {
        XMLTag* box = nullptr;
        uint32_t at = 0;
        DOCXParagraphWalker::Walk(outer, paragraph, [&](const DOCXParagraphWalker::Item& item) {
            if (item.offset >= end)
                return false;
            if (item.glyph == DOCXParagraphWalker::Glyph::kCheckBox && item.offset >= from) {
                box = item.tag;
                at = item.offset;
                return false;
            }
            return true;
        });
        if (!box)
            break;
        std::optional<CheckBoxField> field = FindCheckBoxField(outer, *paragraph, *box);
        from = at + 1;
        if (!field)
            continue;
        uint32_t before = DOCXParagraphWalker::GetLength(outer, paragraph);
        RemoveCheckBoxField(outer, *paragraph, *field);
        uint32_t after = DOCXParagraphWalker::GetLength(outer, paragraph);
        if (after >= before)
            break;
        changed = true;
        end = std::max(at, end - std::min(end, before - after));
        from = at;
    }
    XMLNamespaceScope scope = outer;
    scope.Enter(*paragraph);
    Deletion deletion { start, end };
    if (start < end)
        DeleteIn(scope, *paragraph, deletion, 0);
    return deletion.changed || changed;
}

RefPtr<DOCXParagraph> DOCXParagraph::Split(uint32_t offset)
{
    XMLTag* paragraph = GetElement();
    XMLDocument* document = GetXMLDocument();
    if (!paragraph || !document || !document->GetRootTag())
        return nullptr;
    XMLTag* container = nullptr;
    int32_t index = document->GetRootTag()->FindSubTagIndex(paragraph, container);
    if (!container || index < 0)
        return nullptr;
    XMLNamespaceScope scope = ScopeOf(*this);
    // The paragraph child from which content moves: the one holding the
    // first counted element at or after the offset (a text element the
    // offset falls inside is cut first).
    XMLTag* splitText = nullptr;
    uint32_t splitAt = 0;
    XMLTag* first = nullptr;
    XMLTag* previous = nullptr;
    if (offset > DOCXParagraphWalker::GetLength(scope, paragraph))
        return nullptr;
    DOCXParagraphWalker::Walk(scope, paragraph, [&](const DOCXParagraphWalker::Item& item) {
        uint64_t end = static_cast<uint64_t>(item.offset) + item.length;
        if (end <= offset && !(item.length == 0 && item.offset == offset)) {
            previous = item.tag;
            return true;
        }
        if (item.kind == DOCXParagraphWalker::ItemKind::kText && item.offset < offset)
            splitText = item.tag, splitAt = offset - item.offset;
        first = item.tag;
        return false;
    });
    Ref<String> prefix = PrefixOf(*paragraph);
    Ref<XMLTag> made = XMLTag::Create(XMLTag::CombineNames(prefix.get(), KSTR("p")).get(), false, false);
    XMLTag* ownPPr = nullptr;
    // The new paragraph's properties are a copy of this one's.
    for (uint32_t i = 0; i < paragraph->GetSubTagCount(); ++i) {
        XMLTag* child = paragraph->GetSubTag(i);
        if (DOCXNameIsW(scope, *child, u"pPr")) {
            made->AddTag(child->Clone(), true);
            ownPPr = child;
            break;
        }
    }
    uint32_t moveFrom = paragraph->GetSubTagCount();
    if (first) {
        XMLTag* holder = nullptr;
        paragraph->FindSubTagIndex(first, holder);
        // The paragraph child that holds the element.
        XMLTag* top = first;
        while (holder && holder != paragraph) {
            top = holder;
            holder = nullptr;
            paragraph->FindSubTagIndex(top, holder);
        }
        int32_t topIndex = paragraph->GetSubTagIndex(top);
        if (topIndex < 0)
            return nullptr;
        moveFrom = static_cast<uint32_t>(topIndex);
        if (splitText && top->GetSubTagIndex(splitText) < 0) {
            // Inside a content control, a link or a ruby's base: each level
            // splits, both halves keeping its properties (a link its
            // target, a ruby its guide). A simple field stays whole, the
            // break after it, as the model keeps it.
            if (!(IsSimpleField(scope, *top) && !IsSimpleLinkField(scope, *paragraph, *top))
                && (!SplitsAcross(scope, *paragraph, *top)
                    || !SplitHolderAt(*paragraph, *top, *splitText, splitAt, true)))
                return nullptr;
            ++moveFrom;
        } else if (!splitText && top != first && previous && HolderOf(*paragraph, previous) == top
            && IsSimpleField(scope, *top) && !IsSimpleLinkField(scope, *paragraph, *top)) {
            ++moveFrom;
        } else if (!splitText && top != first && previous && HolderOf(*paragraph, previous) == top
            && SplitsAcross(scope, *paragraph, *top)) {
            // Between two counted elements of one run or content control:
            // it keeps the first, a copy of it after it the second on.
            if (!SplitHolderAt(*paragraph, *top, *first, 0, false))
                return nullptr;
            ++moveFrom;
        } else if (splitText) {
            // The run keeps the text before the offset; a copy of it after
            // this one takes the rest and moves.
            if (top == splitText || !DOCXNameIsW(scope, *top, u"r"))
                return nullptr;
            std::u16string value = CountedText(*splitText);
            Ref<XMLTag> tail = top->Clone();
            int32_t textIndex = top->GetSubTagIndex(splitText);
            for (uint32_t i = tail->GetSubTagCount(); i-- > 0;) {
                XMLTag* child = tail->GetSubTag(i);
                if (static_cast<int32_t>(i) < textIndex && !DOCXNameIsW(scope, *child, u"rPr"))
                    tail->DeleteSubTagAtIndex(i);
                else if (static_cast<int32_t>(i) == textIndex)
                    SetCountedText(*child, std::u16string_view(value).substr(splitAt));
            }
            for (uint32_t i = top->GetSubTagCount(); i-- > static_cast<uint32_t>(textIndex) + 1;)
                top->DeleteSubTagAtIndex(i);
            SetCountedText(*splitText, std::u16string_view(value).substr(0, splitAt));
            paragraph->InsertTag(std::move(tail), moveFrom + 1, true);
            ++moveFrom;
        }
    }
    // A link field open there ends in this half and opens again in the
    // next; one that has shown nothing yet moves whole. Any other field
    // stays whole, the break after it, as the model keeps it.
    OpenFields fields = FindOpenFields(scope, *paragraph, moveFrom);
    if (fields.link && fields.shown) {
        CloseAndReopenLinkField(scope, *paragraph, moveFrom, *made, fields, moveFrom);
    } else if (fields.link) {
        moveFrom = fields.begin;
    } else if (fields.open > 0) {
        if (std::optional<uint32_t> after = AfterOpenFieldsEnd(scope, *paragraph, moveFrom, fields.open))
            moveFrom = *after;
    }
    // Everything from there on but the paragraph's properties moves.
    std::vector<RefPtr<XMLTag>> moving;
    while (paragraph->GetSubTagCount() > moveFrom) {
        XMLTag* child = paragraph->GetSubTag(moveFrom);
        if (DOCXNameIsW(scope, *child, u"pPr")) {
            ++moveFrom;
            continue;
        }
        moving.push_back(paragraph->RemoveSubTag(child));
    }
    for (RefPtr<XMLTag>& child : moving)
        made->AddTag(*child, true);
    // The section break ends the second half: this one loses it.
    if (ownPPr) {
        XMLNamespaceScope inPPr = scope;
        inPPr.Enter(*paragraph);
        inPPr.Enter(*ownPPr);
        for (uint32_t k = ownPPr->GetSubTagCount(); k-- > 0;) {
            if (DOCXNameIsW(inPPr, *ownPPr->GetSubTag(k), u"sectPr"))
                ownPPr->DeleteSubTagAtIndex(k);
        }
    }
    XMLTag* raw = made.get();
    container->InsertTag(std::move(made), static_cast<uint32_t>(index) + 1, true);
    return DOCXParagraph::Create(document, raw);
}

bool DOCXParagraph::MergeWithNext()
{
    XMLTag* paragraph = GetElement();
    XMLDocument* document = GetXMLDocument();
    if (!paragraph || !document || !document->GetRootTag())
        return false;
    XMLTag* container = nullptr;
    int32_t index = document->GetRootTag()->FindSubTagIndex(paragraph, container);
    if (!container || index < 0)
        return false;
    XMLNamespaceScope scope = ScopeOf(*this);
    // The next paragraph, past bookmark marks standing between the two,
    // which move into the merged paragraph; a table or anything else
    // there refuses the merge.
    uint32_t next = static_cast<uint32_t>(index) + 1;
    std::vector<XMLTag*> marks;
    while (next < container->GetSubTagCount()
        && (DOCXNameIsW(scope, *container->GetSubTag(next), u"bookmarkStart")
            || DOCXNameIsW(scope, *container->GetSubTag(next), u"bookmarkEnd")))
        marks.push_back(container->GetSubTag(next++));
    if (next >= container->GetSubTagCount() || !DOCXNameIsW(scope, *container->GetSubTag(next), u"p"))
        return false;
    XMLTag* following = container->GetSubTag(next);
    XMLNamespaceScope inFollowing = scope;
    inFollowing.Enter(*following);
    XMLNamespaceScope inParagraph = scope;
    inParagraph.Enter(*paragraph);
    for (XMLTag* mark : marks)
        paragraph->AddTag(*container->RemoveSubTag(mark), true);
    std::vector<RefPtr<XMLTag>> moving;
    XMLTag* followingPPr = nullptr;
    for (uint32_t i = 0; i < following->GetSubTagCount(); ++i) {
        XMLTag* child = following->GetSubTag(i);
        if (DOCXNameIsW(inFollowing, *child, u"pPr"))
            followingPPr = child;
        else
            moving.push_back(child);
    }
    // A section break that ended the following paragraph now ends this one.
    if (followingPPr) {
        XMLNamespaceScope inPPr = inFollowing;
        inPPr.Enter(*followingPPr);
        XMLTag* sectPr = nullptr;
        for (uint32_t i = 0; i < followingPPr->GetSubTagCount() && !sectPr; ++i) {
            if (DOCXNameIsW(inPPr, *followingPPr->GetSubTag(i), u"sectPr"))
                sectPr = followingPPr->GetSubTag(i);
        }
        if (sectPr) {
            XMLTag* pPr = nullptr;
            for (uint32_t i = 0; i < paragraph->GetSubTagCount() && !pPr; ++i) {
                if (DOCXNameIsW(inParagraph, *paragraph->GetSubTag(i), u"pPr"))
                    pPr = paragraph->GetSubTag(i);
            }
            Ref<String> prefix = PrefixOf(*paragraph);
            if (!pPr)
                pPr = paragraph->CreateSubTagLiteralEx(prefix.get(), KSTR("pPr"), false, 0);
            XMLNamespaceScope inOwnPPr = inParagraph;
            inOwnPPr.Enter(*pPr);
            for (uint32_t k = pPr->GetSubTagCount(); k-- > 0;) {
                if (DOCXNameIsW(inOwnPPr, *pPr->GetSubTag(k), u"sectPr"))
                    pPr->DeleteSubTagAtIndex(k);
            }
            // sectPr is followed only by pPrChange among the properties.
            uint32_t at = pPr->GetSubTagCount();
            if (at > 0 && DOCXNameIsW(inOwnPPr, *pPr->GetSubTag(at - 1), u"pPrChange"))
                --at;
            pPr->InsertTag(*followingPPr->RemoveSubTag(sectPr), at, true);
        }
    }
    for (RefPtr<XMLTag>& child : moving)
        paragraph->AddTag(*following->RemoveSubTag(child.get()), true);
    container->DeleteSubTag(following);
    return true;
}

XMLTag* DOCXParagraph::SplitRunAtOffset(uint32_t offset)
{
    XMLTag* paragraph = GetElement();
    if (!paragraph)
        return nullptr;
    XMLNamespaceScope scope = ScopeOf(*this);
    Found at;
    XMLTag* previousRun = nullptr;
    XMLTag* runBefore = nullptr;
    DOCXParagraphWalker::Walk(scope, paragraph, [&](const DOCXParagraphWalker::Item& item) {
        if (item.length == 0)
            return true;
        uint64_t end = static_cast<uint64_t>(item.offset) + item.length;
        int32_t index = -1;
        XMLTag* run = ParentOf(*paragraph, item.tag, index);
        if (item.offset <= offset && offset < end) {
            at = { item, true, *item.scope };
            runBefore = previousRun;
            return false;
        }
        previousRun = run;
        return true;
    });
    if (!at.found)
        return nullptr;
    int32_t index = -1;
    XMLTag* run = ParentOf(*paragraph, at.item.tag, index);
    if (!run || !DOCXNameIsW(at.scope, *run, u"r"))
        return nullptr;
    bool insideText = at.item.kind == DOCXParagraphWalker::ItemKind::kText && at.item.offset < offset;
    // Already begins there: no counted glyph of the run comes before.
    if (!insideText && runBefore != run)
        return run;
    int32_t runIndex = -1;
    XMLTag* parent = ParentOf(*paragraph, run, runIndex);
    if (!parent)
        return nullptr;
    int32_t cut = run->GetSubTagIndex(at.item.tag);
    Ref<XMLTag> tail = run->Clone();
    XMLNamespaceScope inRun = at.scope;
    for (uint32_t i = tail->GetSubTagCount(); i-- > 0;) {
        XMLTag* child = tail->GetSubTag(i);
        if (static_cast<int32_t>(i) < cut && !DOCXNameIsW(inRun, *child, u"rPr"))
            tail->DeleteSubTagAtIndex(i);
    }
    if (insideText) {
        std::u16string value = CountedText(*at.item.tag);
        uint32_t split = offset - at.item.offset;
        // The clone's text element sits where the cut one was, counted
        // from its kept properties.
        XMLTag* tailText = nullptr;
        for (uint32_t i = 0; i < tail->GetSubTagCount() && !tailText; ++i) {
            if (!DOCXNameIsW(inRun, *tail->GetSubTag(i), u"rPr"))
                tailText = tail->GetSubTag(i);
        }
        if (tailText)
            SetCountedText(*tailText, std::u16string_view(value).substr(split));
        for (uint32_t i = run->GetSubTagCount(); i-- > static_cast<uint32_t>(cut) + 1;)
            run->DeleteSubTagAtIndex(i);
        SetCountedText(*at.item.tag, std::u16string_view(value).substr(0, split));
    } else {
        for (uint32_t i = run->GetSubTagCount(); i-- > static_cast<uint32_t>(cut);)
            run->DeleteSubTagAtIndex(i);
    }
    XMLTag* raw = tail.get();
    parent->InsertTag(std::move(tail), static_cast<uint32_t>(runIndex) + 1, true);
    return raw;
}

std::vector<XMLTag*> DOCXParagraph::RunsIn(uint32_t start, uint32_t end, bool split)
{
    std::vector<XMLTag*> runs;
    XMLTag* paragraph = GetElement();
    if (!paragraph || start >= end)
        return runs;
    if (split) {
        SplitRunAtOffset(end);
        SplitRunAtOffset(start);
    }
    XMLNamespaceScope scope = ScopeOf(*this);
    DOCXParagraphWalker::Walk(scope, paragraph, [&](const DOCXParagraphWalker::Item& item) {
        if (item.length == 0 || static_cast<uint64_t>(item.offset) + item.length <= start)
            return true;
        if (item.offset >= end)
            return false;
        int32_t index = -1;
        XMLTag* run = ParentOf(*paragraph, item.tag, index);
        if (run && (runs.empty() || runs.back() != run))
            runs.push_back(run);
        return true;
    });
    return runs;
}

XMLTag* DOCXParagraph::GetRunParent(XMLTag* run)
{
    XMLTag* paragraph = GetElement();
    int32_t index = -1;
    return paragraph && run ? ParentOf(*paragraph, run, index) : nullptr;
}

// ---- Formatting with style fallback ----

DOCXParagraphProperties* DOCXParagraph::GetParagraphProperties()
{
    if (!m_pProperties) {
        DOCXPart* part = m_pPackage ? m_pPackage->GetMainDocumentPart() : nullptr;
        XMLTag* pPr = nullptr;
        if (XMLTag* paragraph = GetElement()) {
            XMLNamespaceScope scope = ScopeOf(*this);
            scope.Enter(*paragraph);
            for (uint32_t i = 0; i < paragraph->GetSubTagCount() && !pPr; ++i) {
                if (DOCXNameIsW(scope, *paragraph->GetSubTag(i), u"pPr"))
                    pPr = paragraph->GetSubTag(i);
            }
        }
        m_pProperties = DOCXParagraphProperties::Create(part, GetElement(), pPr);
    }
    return m_pProperties.get();
}

DOCXStyle* DOCXParagraph::GetStyle()
{
    if (!m_bStyleSetup) {
        m_bStyleSetup = true;
        if (m_pPackage) {
            DOCXStyles* styles = m_pPackage->GetDOCXStyles();
            String* id = GetParagraphProperties()->GetStyle();
            m_pStyle = !id || id->Length() == 0 ? styles->GetDefaultParagraphStyle() : styles->FindDOCXStyle(id);
        }
    }
    if (m_pStyle || !m_pTable || !m_pPackage)
        return m_pStyle;
    // The table's own style, "w:tblPr/w:tblStyle".
    DOCXPart* part = m_pPackage->GetMainDocumentPart();
    XMLTag* tblPr = part ? part->Find(m_pTable, u"tblPr") : nullptr;
    XMLTag* tblStyle = tblPr ? part->Find(tblPr, u"tblStyle") : nullptr;
    RefPtr<String> id = tblStyle ? part->GetAttribute(tblStyle, u"val") : nullptr;
    return id ? m_pPackage->GetDOCXStyles()->FindDOCXStyle(id.get()) : nullptr;
}

namespace {

// The bits of the "w:cnfStyle" in the properties child (local name
// properties) of element; 0 without one.
uint32_t CnfBitsOf(const XMLNamespaceScope& scope, XMLTag& element, std::u16string_view properties)
{
    XMLNamespaceScope inElement = scope;
    inElement.Enter(element);
    for (uint32_t i = 0; i < element.GetSubTagCount(); ++i) {
        XMLTag* child = element.GetSubTag(i);
        if (!DOCXNameIsW(inElement, *child, properties))
            continue;
        XMLNamespaceScope inProperties = inElement;
        inProperties.Enter(*child);
        for (uint32_t j = 0; j < child->GetSubTagCount(); ++j) {
            if (DOCXNameIsW(inProperties, *child->GetSubTag(j), u"cnfStyle"))
                return DOCXHelper::GetCnfValue(inProperties, child->GetSubTag(j));
        }
        return 0;
    }
    return 0;
}

// The nearest element named local (a WordprocessingML "tc" or "tr") that
// holds tag inside table, through content controls and custom XML; none
// past the block nesting cap.
XMLTag* HolderNamed(const XMLNamespaceScope& scope, XMLTag& table, XMLTag* tag, std::u16string_view local)
{
    for (uint32_t depth = 0; tag && depth < DOCXLimits::kMaxBlockDepth; ++depth) {
        XMLTag* holder = nullptr;
        if (table.FindSubTagIndex(tag, holder) < 0 || !holder)
            return nullptr;
        if (DOCXNameIsW(scope, *holder, local))
            return holder;
        tag = holder;
    }
    return nullptr;
}

} // namespace

XMLTag* DOCXParagraph::GetContentAtOffset(uint32_t offset, XMLTag** run)
{
    XMLTag* paragraph = GetElement();
    if (run)
        *run = nullptr;
    if (!paragraph)
        return nullptr;
    XMLNamespaceScope scope = ScopeOf(*this);
    XMLTag* found = nullptr;
    DOCXParagraphWalker::Walk(scope, paragraph, [&](const DOCXParagraphWalker::Item& item) {
        if (item.length == 0 || offset - item.offset >= item.length || offset < item.offset)
            return true;
        found = item.tag;
        return false;
    });
    int32_t index = -1;
    if (found && run)
        *run = ParentOf(*paragraph, found, index);
    return found;
}

DOCXStyle* DOCXParagraph::GetStyle(uint32_t* cnfBits)
{
    DOCXStyle* style = GetStyle();
    XMLTag* paragraph = GetElement();
    if (!cnfBits || !paragraph)
        return style;
    XMLNamespaceScope scope = ScopeOf(*this);
    *cnfBits |= CnfBitsOf(scope, *paragraph, u"pPr");
    if (!m_pTable)
        return style;
    XMLTag* cell = HolderNamed(scope, *m_pTable, paragraph, u"tc");
    XMLTag* row = cell ? HolderNamed(scope, *m_pTable, cell, u"tr") : nullptr;
    if (cell)
        *cnfBits |= CnfBitsOf(scope, *cell, u"tcPr");
    if (row)
        *cnfBits |= CnfBitsOf(scope, *row, u"trPr");
    return style;
}

String* DOCXParagraph::GetAlign()
{
    if (String* own = GetParagraphProperties()->GetAlign())
        return own;
    DOCXStyle* style = GetStyle();
    return style ? style->GetAlign(nullptr) : nullptr;
}

int16_t DOCXParagraph::GetFirstLeftMargin()
{
    bool present = false;
    int16_t own = GetParagraphProperties()->GetFirstLeftMargin(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    return style ? style->GetFirstLeftMargin(nullptr) : 0;
}

int16_t DOCXParagraph::GetLeftMargin(uint32_t listLevel, int16_t defaultValue)
{
    bool present = false;
    DOCXParagraphProperties* properties = GetParagraphProperties();
    int16_t own = properties->GetLeftMargin(&present);
    if (present)
        return own;
    // The list level's "w:pPr/w:ind/@w:left".
    DOCXNumbering* numbering = m_pPackage ? m_pPackage->GetNumberingIfAny() : nullptr;
    DOCXListNum* list = numbering ? properties->GetListNum(numbering) : nullptr;
    DOCXListAbstractNum* abstract = list ? numbering->FindListAbstractNum(list->GetAbstractNumId(), true) : nullptr;
    if (XMLTag* definition = abstract ? abstract->GetAbstractNumTag() : nullptr) {
        DOCXPart* part = numbering->GetPart();
        for (uint32_t n = 0;; ++n) {
            XMLTag* level = part->Find(definition, u"lvl", n);
            if (!level)
                break;
            RefPtr<String> ilvl = part->GetAttribute(level, u"ilvl");
            if (!ilvl || ilvl->View() != String::CreateFromLatin1(std::to_string(listLevel))->View())
                continue;
            XMLTag* pPr = part->Find(level, u"pPr");
            XMLTag* ind = pPr ? part->Find(pPr, u"ind") : nullptr;
            RefPtr<String> left = ind ? part->GetAttribute(ind, u"left") : nullptr;
            if (left)
                return static_cast<int16_t>(
                    static_cast<uint16_t>(static_cast<uint32_t>(OpenXMLHelper::NumberFromString(left.get()))));
            break;
        }
    }
    DOCXStyle* style = GetStyle();
    return style ? style->GetLeftMargin(nullptr) : defaultValue;
}

int16_t DOCXParagraph::GetRightMargin(int16_t defaultValue)
{
    bool present = false;
    int16_t own = GetParagraphProperties()->GetRightMargin(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    if (!style)
        return defaultValue;
    int16_t styled = style->GetRightMargin(&present);
    return present ? styled : defaultValue;
}

int16_t DOCXParagraph::GetTopMargin(int16_t defaultValue)
{
    bool present = false;
    int16_t own = GetParagraphProperties()->GetSpacingBeforeTWIPS(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    return style ? style->GetTopMargin(nullptr) : defaultValue;
}

int16_t DOCXParagraph::GetBottomMargin(int16_t defaultValue)
{
    bool present = false;
    int16_t own = GetParagraphProperties()->GetSpacingAfterTWIPS(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    return style ? style->GetBottomMargin(nullptr) : defaultValue;
}

int32_t DOCXParagraph::GetSpacingLine()
{
    bool present = false;
    int32_t own = GetParagraphProperties()->GetSpacingLineNum(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    return style ? style->GetSpacingLine(nullptr) : 0;
}

int32_t DOCXParagraph::GetSpacingLineRule()
{
    bool present = false;
    int32_t own = GetParagraphProperties()->GetSpacingLineRuleType(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    return style ? style->GetSpacingLineRule(nullptr) : 0;
}

bool DOCXParagraph::GetKeepNext()
{
    bool present = false;
    bool own = GetParagraphProperties()->GetKeepNext(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    return style && style->GetKeepNext(nullptr);
}

bool DOCXParagraph::GetWidowControl()
{
    bool present = false;
    bool own = GetParagraphProperties()->GetWidowControl(&present);
    if (present)
        return own;
    DOCXStyle* style = GetStyle();
    if (!style)
        return true;
    bool styled = style->GetWidowControl(&present);
    return present ? styled : true;
}

void DOCXParagraph::SetFirstLeftMargin(int16_t value)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    if (!properties->GetPart())
        return;
    if (value < 0) {
        properties->SetIndentFirstLine(nullptr);
        properties->SetIndentHang(String::CreateFromLatin1(std::to_string(-static_cast<int32_t>(value))).get());
    } else if (value > 0) {
        properties->SetIndentHang(nullptr);
        properties->SetIndentFirstLine(String::CreateFromLatin1(std::to_string(value)).get());
    } else {
        properties->SetIndentHang(nullptr);
        properties->SetIndentFirstLine(nullptr);
    }
}

} // namespace kelmo
