#include "Engine/DOCX/DOCXParagraphWalker.h"

#include "Engine/DOCX/DOCXLimits.h"

#include <vector>

namespace kelmo {

namespace {

// Elements whose children are walked like the paragraph's own.
bool IsRunContainer(const XMLTag& tag)
{
    static constexpr std::u16string_view kNames[] = {
        u"w:hyperlink",
        u"w:ins",
        u"w:moveTo",
        u"w:smartTag",
        u"w:customXml",
        u"w:dir",
        u"w:bdo",
        u"w:fldSimple",
        u"w:sdt",
        u"w:sdtContent",
    };
    for (std::u16string_view name : kNames) {
        if (DOCXNameIs(tag, name))
            return true;
    }
    return false;
}

bool IsOneCharacter(const XMLTag& tag)
{
    static constexpr std::u16string_view kNames[] = {
        u"w:tab",
        u"w:br",
        u"w:cr",
        u"w:sym",
        u"w:noBreakHyphen",
        u"w:softHyphen",
    };
    for (std::u16string_view name : kNames) {
        if (DOCXNameIs(tag, name))
            return true;
    }
    return false;
}

bool IsDrawing(const XMLTag& tag)
{
    return DOCXNameIs(tag, u"w:drawing") || DOCXNameIs(tag, u"w:pict") || DOCXNameIs(tag, u"w:object")
        || DOCXNameIs(tag, u"mc:AlternateContent");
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

XMLTag* DOCXParagraphWalker::GetPreferredBranch(const XMLTag& alternateContent)
{
    if (XMLTag* choice = alternateContent.FindSubTag(KSTR("mc:Choice"), 0))
        return choice;
    return alternateContent.FindSubTag(KSTR("mc:Fallback"), 0);
}

uint32_t DOCXParagraphWalker::Walk(XMLTag* paragraph, const std::function<bool(const Item&)>& visit)
{
    if (!paragraph)
        return 0;
    struct Frame {
        XMLTag* tag;
        uint32_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({ paragraph, 0 });
    uint32_t offset = 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.tag->GetSubTagCount()) {
            stack.pop_back();
            continue;
        }
        XMLTag* child = frame.tag->GetSubTag(frame.next++);
        if (DOCXNameIs(*child, u"w:r")) {
            uint32_t count = child->GetSubTagCount();
            for (uint32_t i = 0; i < count; ++i) {
                XMLTag* item = child->GetSubTag(i);
                Item found { item, ItemKind::kCharacter, offset, 1 };
                if (DOCXNameIs(*item, u"w:t"))
                    found = { item, ItemKind::kText, offset, GetTextLength(*item) };
                else if (IsDrawing(*item))
                    found.kind = ItemKind::kDrawing;
                else if (!IsOneCharacter(*item))
                    continue;
                if (!visit(found))
                    return offset;
                offset = SaturatingAdd(offset, found.length);
            }
            continue;
        }
        if (stack.size() > DOCXLimits::kMaxRunContainerDepth)
            continue;
        if (IsRunContainer(*child)) {
            stack.push_back({ child, 0 });
        } else if (DOCXNameIs(*child, u"mc:AlternateContent")) {
            if (XMLTag* branch = GetPreferredBranch(*child))
                stack.push_back({ branch, 0 });
        }
    }
    return offset;
}

uint32_t DOCXParagraphWalker::GetLength(XMLTag* paragraph)
{
    return Walk(paragraph, [](const Item&) { return true; });
}

XMLTag* DOCXParagraphWalker::FindDrawingAtOffset(XMLTag* paragraph, uint32_t offset)
{
    XMLTag* result = nullptr;
    Walk(paragraph, [&](const Item& item) {
        if (item.length == 0 || item.offset + static_cast<uint64_t>(item.length) <= offset)
            return true;
        if (item.offset == offset && item.kind == ItemKind::kDrawing)
            result = item.tag;
        return false;
    });
    return result;
}

} // namespace kelmo
