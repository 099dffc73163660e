/*
 * Gives a paragraph's content its offsets: runs are found under the paragraph and its containers,
 * their children are classified, and each counted child goes to a visitor with its offset and
 * length. Walk descends through containers with an explicit stack, VisitRun reads one run, and
 * Classify decides what a child counts. Length, text and drawing lookup are visitors over that
 * same walk, so they agree on offsets. The namespace scope is the shared state: names resolve
 * through it, so an Enter needs its matching Leave on every path.
 */
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXLimits.h"

#include <vector>

namespace kelmo {

namespace {

constexpr std::u16string_view kMC = OpenXMLNamespaces::kMarkupCompatibility;

// Elements whose children are walked like the paragraph's own.
bool IsRunContainerElement(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    // A name added or removed here moves the offsets of whatever follows such an element in a
    // paragraph. Both "sdt" and "sdtContent" are needed, because a content control's runs sit two
    // levels down.
    static constexpr std::u16string_view kNames[] = {
        u"hyperlink",
        u"ins",
        u"moveTo",
        u"smartTag",
        u"customXml",
        u"dir",
        u"bdo",
        u"fldSimple",
        u"sdt",
        u"sdtContent",
    };
    for (std::u16string_view name : kNames) {
        if (DOCXNameIsW(scope, tag, name))
            return true;
    }
    return false;
}

// A row pairs a local name with the glyph reported for it. The length is not stored, as Classify
// sets it to 1 before it reads the tables.
struct OneUnit {
    std::u16string_view local;
    DOCXParagraphWalker::Glyph glyph;
};

// Run children that stand for one character each.
constexpr OneUnit kOneUnit[] = {
    { u"tab", DOCXParagraphWalker::Glyph::kTab },
    { u"br", DOCXParagraphWalker::Glyph::kBreak },
    { u"cr", DOCXParagraphWalker::Glyph::kCarriageReturn },
    { u"sym", DOCXParagraphWalker::Glyph::kSymbol },
    { u"noBreakHyphen", DOCXParagraphWalker::Glyph::kNoBreakHyphen },
    { u"softHyphen", DOCXParagraphWalker::Glyph::kSoftHyphen },
    { u"ptab", DOCXParagraphWalker::Glyph::kPositionTab },
};

// References count only with something to refer to.
constexpr OneUnit kReferences[] = {
    { u"footnoteReference", DOCXParagraphWalker::Glyph::kFootnoteReference },
    { u"endnoteReference", DOCXParagraphWalker::Glyph::kEndnoteReference },
    { u"commentReference", DOCXParagraphWalker::Glyph::kCommentReference },
};

// Whether the element carries a WordprocessingML "id" (an unprefixed one
// too, as some producers write under a default namespace).
bool HasWordID(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    // The scope is that of the run, so a prefix declared on the element itself is looked up first
    // and overrides an outer one. An "id" whose prefix is bound to another namespace does not
    // count, and the search goes on with the next attribute.
    for (uint32_t i = 0; i < tag.GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag.GetAttribute(i);
        if (!attribute || XMLNamespaceScope::LocalName(attribute->NameView()) != u"id")
            continue;
        std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute->NameView());
        if (prefix.empty())
            return true;
        std::u16string_view uri;
        if (!XMLNamespaceScope::OwnBinding(tag, prefix, uri))
            uri = scope.URIForPrefix(prefix);
        if (OpenXMLNamespaces::IsNamespace(uri, OpenXMLNamespaces::kWordprocessingML))
            return true;
    }
    return false;
}

bool IsDrawingElement(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    return DOCXNameIsW(scope, tag, u"drawing") || DOCXNameIsW(scope, tag, u"pict")
        || DOCXNameIsW(scope, tag, u"object");
}

// The test subtracts, so it cannot wrap itself. With a = UINT32_MAX - 1 and b = 3, UINT32_MAX - 3
// is less than a and the result stays at UINT32_MAX.
uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

// Visits the counted children of one run (the scope that of its parent),
// a ruby's base runs in the ruby's place when rubyAllowed. False when the
// visit asked to stop; offset then stands at the item it stopped at.
bool VisitRun(XMLNamespaceScope& scope, XMLTag& run, uint32_t& offset,
    const std::function<bool(const DOCXParagraphWalker::Item&)>& visit, bool rubyAllowed)
{
    scope.Enter(run);
    bool stop = false;
    for (uint32_t i = 0; i < run.GetSubTagCount() && !stop; ++i) {
        XMLTag& child = *run.GetSubTag(i);
        // With rubyAllowed false a nested ruby falls through to Classify, which knows no such name
        // and counts nothing, so the recursion ends after one level.
        if (rubyAllowed && DOCXNameIsW(scope, child, u"ruby")) {
            if (XMLTag* base = DOCXParagraphWalker::GetRubyBase(scope, child)) {
                // Ruby and base are both entered, since either may declare prefixes that the base
                // runs use. A stop ends the loop through its condition, not a return, so the two
                // Leave calls still run.
                scope.Enter(child);
                scope.Enter(*base);
                for (uint32_t j = 0; j < base->GetSubTagCount() && !stop; ++j) {
                    XMLTag& baseRun = *base->GetSubTag(j);
                    if (DOCXNameIsW(scope, baseRun, u"r"))
                        stop = !VisitRun(scope, baseRun, offset, visit, false);
                }
                scope.Leave();
                scope.Leave();
            }
            continue;
        }
        // The item points at the live scope, which changes as soon as the walk moves on. A visitor
        // that wants to keep it has to copy it.
        DOCXParagraphWalker::Item found { nullptr, DOCXParagraphWalker::ItemKind::kCharacter, offset, 1, &scope };
        if (!DOCXParagraphWalker::Classify(scope, child, found))
            continue;
        // The offset moves on only after the visitor accepts the item. For a tab, the text "abc"
        // and a drawing the offsets are 0, 1 and 4, and the run ends at 5; a stop at the drawing
        // leaves 4.
        if (!visit(found))
            stop = true;
        else
            offset = SaturatingAdd(offset, found.length);
    }
    scope.Leave();
    return !stop;
}

} // namespace

XMLTag* DOCXParagraphWalker::GetRubyBase(const XMLNamespaceScope& scope, XMLTag& ruby)
{
    // The copy keeps the caller's scope unchanged, and entering the ruby lets a prefix declared on
    // it resolve for its children.
    XMLNamespaceScope inner = scope;
    inner.Enter(ruby);
    for (uint32_t i = 0; i < ruby.GetSubTagCount(); ++i) {
        if (DOCXNameIsW(inner, *ruby.GetSubTag(i), u"rubyBase"))
            return ruby.GetSubTag(i);
    }
    return nullptr;
}

Ref<String> DOCXParagraphWalker::GetCountedText(const XMLTag& text)
{
    // Edited text is taken as it is, without a look at xml:space. GetTextLength puts the override
    // first too; if the two ever chose differently, offsets would no longer index the text.
    if (String* edited = text.GetCTextOverride())
        return Ref<String>(*edited);
    RefPtr<String> space = text.GetUnquotedAttributeValue(KSTR("xml:space"));
    bool preserve = space && space->View() == u"preserve";
    return preserve ? text.GetCTextWithLeadingWhitespace(true) : text.GetCText(true);
}

uint32_t DOCXParagraphWalker::GetTextLength(const XMLTag& text)
{
    if (String* edited = text.GetCTextOverride())
        return edited->Length();
    return GetCountedText(text)->Length();
}

XMLTag* DOCXParagraphWalker::GetCheckBoxData(const XMLNamespaceScope& scope, XMLTag& fldChar)
{
    if (!DOCXNameIsW(scope, fldChar, u"fldChar") || !fldChar.GetSubTagCount())
        return nullptr;
    RefPtr<String> type = DOCXHelper::WordAttribute(scope, fldChar, u"fldCharType");
    if (!type || type->View() != u"begin")
        return nullptr;
    // The first form data element, and its first check box.
    auto first = [](const XMLNamespaceScope& in, XMLTag& parent, std::u16string_view local) -> XMLTag* {
        for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
            if (DOCXNameIsW(in, *parent.GetSubTag(i), local))
                return parent.GetSubTag(i);
        }
        return nullptr;
    };
    XMLNamespaceScope inner = scope;
    inner.Enter(fldChar);
    // Only the first form data element is searched. When it holds no check box the answer is null,
    // even if a later one does.
    XMLTag* data = first(inner, fldChar, u"ffData");
    if (!data)
        return nullptr;
    inner.Enter(*data);
    return first(inner, *data, u"checkBox");
}

bool DOCXParagraphWalker::IsCheckBoxBegin(const XMLNamespaceScope& scope, const XMLTag& fldChar)
{
    return GetCheckBoxData(scope, const_cast<XMLTag&>(fldChar)) != nullptr;
}

bool DOCXParagraphWalker::Classify(const XMLNamespaceScope& scope, XMLTag& child, Item& item)
{
    // These fields are written before the child is recognised, so the item means something only
    // when the answer is true. A reference without an id, for instance, sets its glyph and still
    // answers false, while an empty text answers true with length 0.
    item.tag = &child;
    item.kind = ItemKind::kCharacter;
    item.length = 1;
    if (DOCXNameIsW(scope, child, u"t") || DOCXNameIsW(scope, child, u"delText")) {
        item.kind = ItemKind::kText;
        item.glyph = DOCXNameIsW(scope, child, u"t") ? Glyph::kText : Glyph::kDeletedText;
        item.length = GetTextLength(child);
        return true;
    }
    if (IsDrawingElement(scope, child)) {
        item.kind = ItemKind::kDrawing;
        item.glyph = Glyph::kDrawing;
        return true;
    }
    if (DOCXNameIs(scope, child, kMC, u"AlternateContent")) {
        // A Choice alone still shows its drawing; an empty block holds none.
        if (!GetPreferredBranch(scope, child))
            return false;
        item.kind = ItemKind::kDrawing;
        item.glyph = Glyph::kDrawing;
        return true;
    }
    for (const OneUnit& unit : kOneUnit) {
        if (DOCXNameIsW(scope, child, unit.local)) {
            item.glyph = unit.glyph;
            return true;
        }
    }
    for (const OneUnit& unit : kReferences) {
        if (DOCXNameIsW(scope, child, unit.local)) {
            item.glyph = unit.glyph;
            return HasWordID(scope, child);
        }
    }
    if (IsCheckBoxBegin(scope, child)) {
        item.glyph = Glyph::kCheckBox;
        return true;
    }
    return false;
}

bool DOCXParagraphWalker::IsRunContainer(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    return IsRunContainerElement(scope, tag);
}

char16_t DOCXParagraphWalker::GetTextForm(Glyph glyph) noexcept
{
    switch (glyph) {
    case Glyph::kTab:
        return u'\t';
    case Glyph::kBreak:
    case Glyph::kCarriageReturn:
        return u'\n';
    default:
        return u'\uFFFC';
    }
}

std::u16string DOCXParagraphWalker::GetParagraphText(XMLNamespaceScope& scope, XMLTag* paragraph)
{
    std::u16string text;
    // An index into the result equals the walk's offset: "ab", a tab and "c" give four code units,
    // with "c" at index 3.
    Walk(scope, paragraph, [&](const Item& item) {
        if (item.kind == ItemKind::kText)
            text += GetCountedText(*item.tag)->View();
        else
            text.append(item.length, GetTextForm(item.glyph));
        return true;
    });
    return text;
}

uint32_t DOCXParagraphWalker::GetRunLength(const XMLNamespaceScope& scope, XMLTag* run)
{
    if (!run)
        return 0;
    XMLNamespaceScope inner = scope;
    uint32_t length = 0;
    VisitRun(
        inner, *run, length, [](const Item&) { return true; }, true);
    return length;
}

XMLTag* DOCXParagraphWalker::GetPreferredBranch(const XMLNamespaceScope& scope, XMLTag& alternateContent)
{
    XMLNamespaceScope inner = scope;
    inner.Enter(alternateContent);
    // Fallback is looked for only when no Choice exists, wherever the two stand. A Choice is taken
    // by its name alone; its attributes are not read.
    if (XMLTag* choice = inner.FindSubTag(alternateContent, kMC, u"Choice"))
        return choice;
    return inner.FindSubTag(alternateContent, kMC, u"Fallback");
}

uint32_t DOCXParagraphWalker::Walk(
    XMLNamespaceScope& scope, XMLTag* paragraph, const std::function<bool(const Item&)>& visit)
{
    if (!paragraph)
        return 0;
    struct Frame {
        XMLTag* tag;
        uint32_t next;
    };
    // Every frame on the stack has been entered into the scope; popping it
    // leaves. The guard leaves what is still entered on an early return.
    std::vector<Frame> stack;
    // Declared after the stack, so it is destroyed first and can still read the stack's size. When
    // the loop ends normally the stack is empty and nothing is left to leave.
    struct Unwind {
        XMLNamespaceScope& scope;
        std::vector<Frame>& stack;
        ~Unwind()
        {
            for (size_t i = 0; i < stack.size(); ++i)
                scope.Leave();
        }
    } unwind { scope, stack };
    scope.Enter(*paragraph);
    stack.push_back({ paragraph, 0 });
    uint32_t offset = 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.tag->GetSubTagCount()) {
            stack.pop_back();
            scope.Leave();
            continue;
        }
        // The index is advanced before anything is pushed, because push_back may move the frames
        // and leave this reference dangling.
        XMLTag* child = frame.tag->GetSubTag(frame.next++);
        if (DOCXNameIsW(scope, *child, u"r")) {
            if (!VisitRun(scope, *child, offset, visit, true))
                return offset;
            continue;
        }
        // Runs are handled above this test, so those directly inside the deepest permitted
        // container still count. A container beyond the limit is skipped with its whole content.
        // The paragraph's own frame is in the size, and an alternate content block uses two
        // levels.
        if (stack.size() > DOCXLimits::kMaxRunContainerDepth)
            continue;
        if (IsRunContainerElement(scope, *child)) {
            scope.Enter(*child);
            stack.push_back({ child, 0 });
        } else if (DOCXNameIs(scope, *child, kMC, u"AlternateContent")) {
            if (XMLTag* branch = GetPreferredBranch(scope, *child)) {
                // The branch's children are read under the block's and the
                // branch's declarations: one frame enters both.
                scope.Enter(*child);
                scope.Enter(*branch);
                // This frame only stands for the block's Enter. Its index is already past the end,
                // so once the branch is popped it is popped too, and the block's other branches
                // are never walked.
                stack.push_back({ child, UINT32_MAX });
                stack.push_back({ branch, 0 });
            }
        }
    }
    return offset;
}

uint32_t DOCXParagraphWalker::Walk(XMLTag* paragraph, const std::function<bool(const Item&)>& visit)
{
    XMLNamespaceScope scope;
    return Walk(scope, paragraph, visit);
}

uint32_t DOCXParagraphWalker::GetLength(XMLNamespaceScope& scope, XMLTag* paragraph)
{
    return Walk(scope, paragraph, [](const Item&) { return true; });
}

uint32_t DOCXParagraphWalker::GetLength(XMLTag* paragraph)
{
    XMLNamespaceScope scope;
    return GetLength(scope, paragraph);
}

XMLTag* DOCXParagraphWalker::FindDrawingAtOffset(
    XMLNamespaceScope& scope, XMLTag* paragraph, uint32_t offset, XMLNamespaceScope* drawingScope)
{
    XMLTag* result = nullptr;
    Walk(scope, paragraph, [&](const Item& item) {
        // Items that end at or before the offset are passed, in 64 bits so that the sum cannot
        // wrap. With "abc" at 0 and a drawing at 3, offset 3 passes the text (0 + 3 <= 3) and
        // finds the drawing, while offset 1 stops inside the text and gives null.
        if (item.length == 0 || item.offset + static_cast<uint64_t>(item.length) <= offset)
            return true;
        if (item.offset == offset && item.kind == ItemKind::kDrawing) {
            result = item.tag;
            // Copied during the visit, because the run's scope is left once the walk returns.
            if (drawingScope)
                *drawingScope = *item.scope;
        }
        return false;
    });
    return result;
}

XMLTag* DOCXParagraphWalker::FindDrawingAtOffset(XMLTag* paragraph, uint32_t offset)
{
    XMLNamespaceScope scope;
    return FindDrawingAtOffset(scope, paragraph, offset);
}

} // namespace kelmo
