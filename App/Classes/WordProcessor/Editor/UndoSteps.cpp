#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include <algorithm>

namespace kelmo {

using namespace wp;

BaseChildObjectRef BaseChildObjectRef::fromContainer(Document& document, DocumentObjectContainer& container)
{
    BaseChildObjectRef ref;
    std::vector<int64_t> path;
    BaseChildObject* node = &container;
    while (node && node != &document) {
        BaseChildObject* parent = node->parent();
        if (!parent)
            return ref;
        const int64_t index = parent->indexOfObject(node);
        if (index < 0)
            return ref;
        path.push_back(index);
        node = parent;
    }
    if (node != &document)
        return ref;
    std::reverse(path.begin(), path.end());
    ref.m_path = std::move(path);
    ref.m_valid = true;
    return ref;
}

DocumentObjectContainer* BaseChildObjectRef::GetObject(Document& document) const
{
    if (!m_valid)
        return nullptr;
    BaseChildObject* node = &document;
    for (int64_t index : m_path) {
        if (index < 0 || size_t(index) >= node->objectCount())
            return nullptr;
        node = node->objectAtIndex(index);
        if (!node)
            return nullptr;
    }
    return DynamicCast<DocumentObjectContainer>(node);
}

std::optional<InsertionPoint> InsertionPointAt(DocumentObjectContainer& container, UndoPlace place)
{
    if (place.paragraph < 0 || size_t(place.paragraph) >= container.objectCount())
        return std::nullopt;
    auto* paragraph = DynamicCast<Paragraph>(container.objectAtIndex(place.paragraph));
    if (!paragraph || place.character > paragraph->getCharacterCount())
        return std::nullopt;
    InsertionPoint ip;
    paragraph->updateInsertionPoint(ip, place.character);
    if (!ip.paragraph || !ip.block)
        return std::nullopt;
    return ip;
}

std::optional<UndoPlace> PlaceOf(DocumentObjectContainer& container, const InsertionPoint& point)
{
    if (!point.paragraph || point.paragraph->parent() != &container)
        return std::nullopt;
    const int64_t index = container.indexOfObject(point.paragraph);
    if (index < 0)
        return std::nullopt;
    return UndoPlace { index, point.paragraph->charIndexOfInsertionPoint(point) };
}

namespace {

// The place after text typed at a place: a line feed starts the next
// paragraph.
UndoPlace UndoPlaceAfter(UndoPlace at, std::u16string_view text)
{
    for (char16_t unit : text) {
        if (unit == u'\n') {
            ++at.paragraph;
            at.character = 0;
        } else {
            ++at.character;
        }
    }
    return at;
}

// Re-breaks the lines of the container's paragraphs from first to last.
void UndoReBreak(DocumentObjectContainer& container, int64_t first, int64_t last)
{
    const int64_t count = int64_t(container.objectCount());
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i)
        if (auto* object = DynamicCast<DocumentObject>(container.objectAtIndex(i)))
            object->recalculateLines();
    container.layoutDocumentObjects();
}

void UndoPutCaret(UndoBase& step, const InsertionPoint& ip)
{
    if (InsertionPoint* caret = step.insertionPoint())
        *caret = ip;
    if (SelectionRange* range = step.selectionRange()) {
        range->fromInsertionPoint(ip);
        range->selected = false;
    }
}

// Deletes [start, end) of the container; false when a place is gone.
bool UndoDeleteBetween(UndoBase& step, DocumentObjectContainer& container, UndoPlace start, UndoPlace end)
{
    std::optional<InsertionPoint> from = InsertionPointAt(container, start);
    std::optional<InsertionPoint> to = InsertionPointAt(container, end);
    if (!from || !to)
        return false;
    SelectionRange range(*from, *to);
    range.selected = true;
    if (!range.isEmpty())
        container.deleteCharactersInRange(range, false);
    UndoReBreak(container, start.paragraph, start.paragraph);
    if (std::optional<InsertionPoint> caret = InsertionPointAt(container, start))
        UndoPutCaret(step, *caret);
    return true;
}

// Types the text at the place, each line feed alone (it breaks the
// paragraph), the runs between at once; false when the place is gone.
bool UndoTypeAt(UndoBase& step, DocumentObjectContainer& container, UndoPlace at, std::u16string_view text)
{
    std::optional<InsertionPoint> ip = InsertionPointAt(container, at);
    if (!ip)
        return false;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(u'\n', from);
        if (to == from)
            to = from + 1;
        else if (to == std::u16string_view::npos)
            to = text.size();
        container.writeCharacter(text.substr(from, to - from), *ip);
        from = to;
    }
    const UndoPlace after = UndoPlaceAfter(at, text);
    UndoReBreak(container, at.paragraph, after.paragraph);
    if (std::optional<InsertionPoint> caret = InsertionPointAt(container, after))
        UndoPutCaret(step, *caret);
    return true;
}

} // namespace

UndoPlace UndoInsertText::PlaceAfterText(UndoPlace at, std::u16string_view text)
{
    return UndoPlaceAfter(at, text);
}

bool UndoInsertText::extendWith(const BaseChildObjectRef& container, UndoPlace at, std::u16string_view text)
{
    if (!(container == m_container) || at.paragraph != m_end.paragraph || at.character != m_end.character)
        return false;
    m_text.append(text);
    m_end = UndoPlaceAfter(m_end, text);
    return true;
}

void UndoInsertText::undo()
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    if (container)
        UndoDeleteBetween(*this, *container, m_at, m_end);
}

void UndoInsertText::redo()
{
    if (DocumentObjectContainer* container = m_container.GetObject(*m_document))
        UndoTypeAt(*this, *container, m_at, m_text);
}

void UndoDeleteRange::undo()
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    if (!container || m_blocks.empty())
        return;
    std::optional<InsertionPoint> ip = InsertionPointAt(*container, m_start);
    if (!ip)
        return;
    // Fresh copies: the saved ones stay for the next undo.
    std::vector<Ref<DocumentObject>> copies;
    copies.reserve(m_blocks.size());
    for (const Ref<DocumentObject>& block : m_blocks) {
        RefPtr<BaseChildObject> copy = block->copyObject();
        auto* object = DynamicCast<DocumentObject>(copy.get());
        if (!object)
            return;
        copies.push_back(Ref<DocumentObject>(*object));
    }
    container->pasteArray(copies, *ip);
    // The paragraphs spanned take their own line ends again.
    for (size_t i = 0; i < m_lineEnds.size(); ++i) {
        const int64_t index = m_start.paragraph + int64_t(i);
        if (index >= 0 && size_t(index) < container->objectCount())
            if (auto* paragraph = DynamicCast<Paragraph>(container->objectAtIndex(index)))
                paragraph->lineEnd = m_lineEnds[i];
    }
    UndoReBreak(*container, m_start.paragraph, m_end.paragraph);
    if (std::optional<InsertionPoint> caret = InsertionPointAt(*container, m_end))
        UndoPutCaret(*this, *caret);
}

void UndoDeleteRange::redo()
{
    if (DocumentObjectContainer* container = m_container.GetObject(*m_document))
        UndoDeleteBetween(*this, *container, m_start, m_end);
}

} // namespace kelmo
