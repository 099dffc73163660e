#include "Engine/DOCX/DOCXParagraphWalker.h"

#include "Engine/DOCX/DOCXLimits.h"

#include <vector>

namespace kelmo {

namespace {

constexpr std::u16string_view kMC = OpenXMLNamespaces::kMarkupCompatibility;

// Elements whose children are walked like the paragraph's own.
bool IsRunContainer(const XMLNamespaceScope& scope, const XMLTag& tag)
{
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

bool IsOneCharacter(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    static constexpr std::u16string_view kNames[] = {
        u"tab",
        u"br",
        u"cr",
        u"sym",
        u"noBreakHyphen",
        u"softHyphen",
    };
    for (std::u16string_view name : kNames) {
        if (DOCXNameIsW(scope, tag, name))
            return true;
    }
    return false;
}

bool IsDrawing(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    return DOCXNameIsW(scope, tag, u"drawing") || DOCXNameIsW(scope, tag, u"pict") || DOCXNameIsW(scope, tag, u"object")
        || DOCXNameIs(scope, tag, kMC, u"AlternateContent");
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

} // namespace

uint32_t DOCXParagraphWalker::GetTextLength(const XMLTag& text)
{
    if (String* edited = text.GetCTextOverride())
        return edited->Length();
    RefPtr<String> space = text.GetUnquotedAttributeValue(KSTR("xml:space"));
    bool preserve = space && space->View() == u"preserve";
    Ref<String> value = preserve ? text.GetCTextWithLeadingWhitespace(true) : text.GetCText(true);
    return value->Length();
}

XMLTag* DOCXParagraphWalker::GetPreferredBranch(const XMLNamespaceScope& scope, XMLTag& alternateContent)
{
    XMLNamespaceScope inner = scope;
    inner.Enter(alternateContent);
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
        XMLTag* child = frame.tag->GetSubTag(frame.next++);
        if (DOCXNameIsW(scope, *child, u"r")) {
            scope.Enter(*child);
            uint32_t count = child->GetSubTagCount();
            bool stop = false;
            for (uint32_t i = 0; i < count && !stop; ++i) {
                XMLTag* item = child->GetSubTag(i);
                Item found { item, ItemKind::kCharacter, offset, 1, &scope };
                if (DOCXNameIsW(scope, *item, u"t"))
                    found = { item, ItemKind::kText, offset, GetTextLength(*item), &scope };
                else if (IsDrawing(scope, *item))
                    found.kind = ItemKind::kDrawing;
                else if (!IsOneCharacter(scope, *item))
                    continue;
                if (!visit(found))
                    stop = true;
                else
                    offset = SaturatingAdd(offset, found.length);
            }
            scope.Leave();
            if (stop)
                return offset;
            continue;
        }
        if (stack.size() > DOCXLimits::kMaxRunContainerDepth)
            continue;
        if (IsRunContainer(scope, *child)) {
            scope.Enter(*child);
            stack.push_back({ child, 0 });
        } else if (DOCXNameIs(scope, *child, kMC, u"AlternateContent")) {
            if (XMLTag* branch = GetPreferredBranch(scope, *child)) {
                // The branch's children are read under the block's and the
                // branch's declarations: one frame enters both.
                scope.Enter(*child);
                scope.Enter(*branch);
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
        if (item.length == 0 || item.offset + static_cast<uint64_t>(item.length) <= offset)
            return true;
        if (item.offset == offset && item.kind == ItemKind::kDrawing) {
            result = item.tag;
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
