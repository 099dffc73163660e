#include "Engine/DOCX/DOCXParagraph.h"

#include "Engine/DOCX/DOCXParagraphWalker.h"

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
    if (String* edited = text.GetCTextOverride())
        return std::u16string(edited->View());
    RefPtr<String> space = text.GetUnquotedAttributeValue(KSTR("xml:space"));
    bool preserve = space && space->View() == u"preserve";
    Ref<String> value = preserve ? text.GetCTextWithLeadingWhitespace(true) : text.GetCText(true);
    return std::u16string(value->View());
}

// Gives the text element its new text, kept as written.
void SetCountedText(XMLTag& text, std::u16string_view value)
{
    Ref<String> kept = String::Create(value);
    text.SetCText(kept.get());
    if (!text.GetUnquotedAttributeValue(KSTR("xml:space")))
        text.AddAttribute(KSTR("xml:space"), KSTR("preserve"));
}

// The part's own prefix for WordprocessingML elements: the paragraph's.
Ref<String> PrefixOf(const XMLTag& paragraph)
{
    return String::Create(XMLNamespaceScope::Prefix(paragraph.NameView()));
}

// A new run holding one text element at index of parent; answers the text.
XMLTag* NewTextRun(XMLTag& parent, uint32_t index, const String& prefix, std::u16string_view value)
{
    XMLTag* run = parent.CreateSubTagLiteralEx(&prefix, KSTR("r"), false, index);
    XMLTag* text = run->CreateSubTagLiteral(&prefix, KSTR("t"), false);
    SetCountedText(*text, value);
    return text;
}

struct Found {
    DOCXParagraphWalker::Item item {};
    bool found = false;
};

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
    (void)author;
    XMLTag* paragraph = GetElement();
    if (!paragraph || text.empty())
        return nullptr;
    XMLNamespaceScope scope = ScopeOf(*this);
    // The text element holding the offset (the first: one ending there
    // wins), else the first counted element starting at it.
    Found inText;
    Found after;
    uint32_t length = DOCXParagraphWalker::Walk(scope, paragraph, [&](const DOCXParagraphWalker::Item& item) {
        uint64_t end = static_cast<uint64_t>(item.offset) + item.length;
        if (item.kind == DOCXParagraphWalker::ItemKind::kText && item.offset <= offset && offset <= end) {
            inText = { item, true };
            return false;
        }
        if (item.offset >= offset && item.length != 0) {
            after = { item, true };
            return false;
        }
        return true;
    });
    if (inText.found) {
        XMLTag& element = *inText.item.tag;
        std::u16string value = CountedText(element);
        uint32_t at = std::min<uint32_t>(offset - inText.item.offset, static_cast<uint32_t>(value.size()));
        value.insert(at, text);
        SetCountedText(element, value);
        return RefPtr<Object>(&element);
    }
    Ref<String> prefix = PrefixOf(*paragraph);
    if (after.found) {
        // A run of its own before the run that holds the element.
        XMLTag* run = nullptr;
        int32_t inRun = paragraph->FindSubTagIndex(after.item.tag, run);
        XMLTag* parent = nullptr;
        int32_t index = run && inRun >= 0 ? paragraph->FindSubTagIndex(run, parent) : -1;
        if (run == paragraph) {
            parent = paragraph;
            index = inRun;
        }
        if (!parent || index < 0)
            return nullptr;
        return RefPtr<Object>(NewTextRun(*parent, static_cast<uint32_t>(index), *prefix, text));
    }
    if (offset != length)
        return nullptr;
    return RefPtr<Object>(NewTextRun(*paragraph, paragraph->GetSubTagCount(), *prefix, text));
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
    if (offset > DOCXParagraphWalker::GetLength(scope, paragraph))
        return nullptr;
    DOCXParagraphWalker::Walk(scope, paragraph, [&](const DOCXParagraphWalker::Item& item) {
        uint64_t end = static_cast<uint64_t>(item.offset) + item.length;
        if (end <= offset && !(item.length == 0 && item.offset == offset))
            return true;
        if (item.kind == DOCXParagraphWalker::ItemKind::kText && item.offset < offset)
            splitText = item.tag, splitAt = offset - item.offset;
        first = item.tag;
        return false;
    });
    Ref<String> prefix = PrefixOf(*paragraph);
    Ref<XMLTag> made = XMLTag::Create(XMLTag::CombineNames(prefix.get(), KSTR("p")).get(), false, false);
    // The new paragraph's properties are a copy of this one's.
    for (uint32_t i = 0; i < paragraph->GetSubTagCount(); ++i) {
        XMLTag* child = paragraph->GetSubTag(i);
        if (DOCXNameIsW(scope, *child, u"pPr")) {
            made->AddTag(child->Clone(), true);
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
        if (splitText) {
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
    XMLTag* raw = made.get();
    container->InsertTag(std::move(made), static_cast<uint32_t>(index) + 1, true);
    return DOCXParagraph::Create(document, raw);
}

} // namespace kelmo
