/*
 * Carries out undo and redo for typed text, deleted ranges, pictures, cell colours and paragraph
 * style. Steps hold a path of child indices and mostly a place (paragraph index and character),
 * and turn these into live objects only when they run; when the lookup fails, the edit is skipped.
 * Text and picture steps then change the model, break the affected lines again and lay out the
 * container. Style and colour steps swap saved values with live ones, so a second exchange
 * reverses the first. Since places are bare numbers, steps have to run in stack order, against the
 * text they were recorded for.
 */
#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"
#include "App/Classes/WordProcessor/Table.h"

#include <algorithm>

namespace kelmo {

using namespace wp;

// Climbs from the container to the document, noting each node's index in its parent, then turns
// the list round so that it reads downwards. A container at index 2 of a node at index 5 of the
// document is noted as 2, 5 and stored as 5, 2. m_valid is set only when the climb reaches this
// document, so a detached container gives a reference that resolves to null.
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

// Follows the path down again, checking each index against the present child count because the
// tree may have changed since. The result is whatever container stands at that path now, not
// necessarily the same object as before.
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
    // A character equal to the count is accepted: it is the place at the paragraph's end. With a
    // count of 5, places 0 to 5 pass and 6 is refused.
    if (!paragraph || place.character > paragraph->getCharacterCount())
        return std::nullopt;
    InsertionPoint ip;
    paragraph->updateInsertionPoint(ip, place.character);
    // Callers use the paragraph of the returned point without a check of their own, so an
    // incomplete point must not get out.
    if (!ip.paragraph || !ip.block)
        return std::nullopt;
    return ip;
}

// The reverse of InsertionPointAt. The point's paragraph must be a direct child of the container;
// one nested deeper, as in a table cell, has no place here.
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
    // Counts UTF-16 units, so a surrogate pair moves the place by two. From paragraph 2, character
    // 3, the text "ab", a line feed and "c" lead to paragraph 3, character 1.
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
    // Indices outside the container are passed over, so callers can hand in paragraph numbers
    // straight from their places.
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i)
        if (auto* object = DynamicCast<DocumentObject>(container.objectAtIndex(i)))
            object->recalculateLines();
    container.layoutDocumentObjects();
}

// Either pointer may be null, and that part is then left out. The selection is set from the caret
// and marked unselected, so it does not go on describing the text before the step.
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
    // Both ends are looked up before anything is deleted, so a missing end leaves the text as it
    // was.
    std::optional<InsertionPoint> from = InsertionPointAt(container, start);
    std::optional<InsertionPoint> to = InsertionPointAt(container, end);
    if (!from || !to)
        return false;
    SelectionRange range(*from, *to);
    range.selected = true;
    if (!range.isEmpty())
        container.deleteCharactersInRange(range, false);
    UndoReBreak(container, start.paragraph, start.paragraph);
    // The start lies before the deleted text and keeps its numbers, but the point must be looked
    // up afresh: the earlier one may refer to a run that the deletion removed.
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
        // A line feed at the current position is taken as a piece of one unit; without this the
        // piece would be empty and the loop would not advance. "ab", two line feeds and "cd" are
        // written as four pieces: "ab", a line feed, a line feed, "cd".
        if (to == from)
            to = from + 1;
        else if (to == std::u16string_view::npos)
            to = text.size();
        // The same point is passed for every piece, so the pieces follow one another only if
        // writeCharacter moves it past what it wrote.
        container.writeCharacter(text.substr(from, to - from), *ip);
        from = to;
    }
    const UndoPlace after = UndoPlaceAfter(at, text);
    // Runs to the last paragraph the text reaches, since each line feed opened a new one.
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

// Lets one step grow while typing goes on. The new text must begin exactly where the step's text
// ends, in the same container: a step ending at character 3 takes text typed at 3 and ends at 4
// after one unit, but refuses text typed at 1 and stays unchanged. m_end must match the length of
// m_text, because undo deletes up to m_end while redo types m_text.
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

// Pastes the saved blocks back at the start of the deleted range, restores the line ends, then
// breaks the lines and puts the caret at the range's old end.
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
    // All copies are made before the paste, so a block that can't be copied leaves the document
    // untouched rather than half restored.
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
        // Done after the paste, when the paragraphs exist again. With a start paragraph of 4 and
        // three saved line ends, they go to paragraphs 4, 5 and 6.
        const int64_t index = m_start.paragraph + int64_t(i);
        if (index >= 0 && size_t(index) < container->objectCount())
            if (auto* paragraph = DynamicCast<Paragraph>(container->objectAtIndex(index)))
                paragraph->lineEnd = m_lineEnds[i];
    }
    UndoReBreak(*container, m_start.paragraph, m_end.paragraph);
    // m_end was counted before the deletion, so it fits the text only now that the blocks are
    // back.
    if (std::optional<InsertionPoint> caret = InsertionPointAt(*container, m_end))
        UndoPutCaret(*this, *caret);
}

// Deletes by the same two places and leaves the caret at the start. The saved blocks are not taken
// again, as they still hold the same content.
void UndoDeleteRange::redo()
{
    if (DocumentObjectContainer* container = m_container.GetObject(*m_document))
        UndoDeleteBetween(*this, *container, m_start, m_end);
}

} // namespace kelmo

namespace kelmo {

using namespace wp;

namespace {

// The picture run right after the place, or null.
ImageBlock* PictureAt(DocumentObjectContainer& container, UndoPlace at, InsertionPoint* where)
{
    std::optional<InsertionPoint> ip = InsertionPointAt(container, at);
    if (!ip)
        return nullptr;
    Paragraph& paragraph = *ip->paragraph;
    // The run holding the next character: a point at a run's end stands
    // before the next run.
    Block* block = ip->block;
    // In a run of length 5, index 5 is its end, so the run after it is examined; index 4 stays in
    // this run.
    if (block && ip->uiBlockIndex >= block->blockLength()) {
        const int64_t index = paragraph.blockIndex(block);
        block = index >= 0 ? DynamicCast<Block>(paragraph.objectAtIndex(index + 1)) : nullptr;
    }
    auto* picture = DynamicCast<ImageBlock>(block);
    // The caller's point is written only when a picture is found. It then stands at index 0 of the
    // picture's own run, which undoing an insertion uses as the start of its deletion.
    if (picture && where) {
        *where = *ip;
        where->block = picture;
        where->uiBlockIndex = 0;
    }
    return picture;
}

} // namespace

// Looks the picture up by place, as the run may have been replaced by an earlier undo and redo.
// The lines are broken again because a new picture size changes how the text around it fits.
void UndoImageResize::apply(uint16_t x, uint16_t y)
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    InsertionPoint where;
    ImageBlock* picture = container ? PictureAt(*container, m_at, &where) : nullptr;
    if (!picture)
        return;
    picture->imageAttributes().m_usXRatio = x;
    picture->imageAttributes().m_usYRatio = y;
    where.paragraph->recalculateLines();
    container->layoutDocumentObjects();
}

Ref<UndoInsertImage> UndoInsertImage::Create(
    Document& document, BaseChildObjectRef container, UndoPlace at, ImageBlock& block)
{
    // A copy: the run in the text may change (a resize) or go.
    RefPtr<BaseChildObject> copy = block.copyObject();
    auto* picture = DynamicCast<ImageBlock>(copy.get());
    // If the copy isn't a picture, a fresh ImageBlock takes its place, so m_block refers to an
    // object in either case.
    Ref<ImageBlock> saved = picture ? Ref<ImageBlock>(*picture) : ImageBlock::init();
    return adoptRef(new UndoInsertImage(document, std::move(container), at, std::move(saved)));
}

// Nothing is deleted unless a picture really stands at the place, so ordinary text there is left
// alone.
void UndoInsertImage::undo()
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    InsertionPoint where;
    if (!container || !PictureAt(*container, m_at, &where))
        return;
    SelectionRange range(where, where);
    // A picture run counts as one character: from index 0 to 1 covers the picture and nothing
    // else.
    range.ipend.uiBlockIndex = 1;
    where.paragraph->deleteCharactersInRange(range);
    where.paragraph->recalculateLines();
    container->layoutDocumentObjects();
    if (std::optional<InsertionPoint> caret = InsertionPointAt(*container, m_at))
        UndoPutCaret(*this, *caret);
}

void UndoInsertImage::redo()
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    std::optional<InsertionPoint> ip = container ? InsertionPointAt(*container, m_at) : std::nullopt;
    if (!ip)
        return;
    const ImageAttributes& saved = m_block->imageAttributes();
    // insertImage takes a single ratio, so the new run has to be found and given the saved pair
    // afterwards.
    ip->paragraph->insertImage(m_block->image(), *ip, saved.m_usXRatio);
    // Both ratios of the saved run: a picture resized on one side comes
    // back as it was, not squared.
    if (ImageBlock* made = PictureAt(*container, m_at, nullptr)) {
        made->imageAttributes().m_usXRatio = saved.m_usXRatio;
        made->imageAttributes().m_usYRatio = saved.m_usYRatio;
    }
    // Must follow the ratios, or the lines would be broken for the wrong picture size.
    ip->paragraph->recalculateLines();
    container->layoutDocumentObjects();
    if (SelectionRange* range = selectionRange())
        range->selected = false;
}

// Swaps the cell's colour with the stored one. If the cell holds 1 and the step 2, the cell gets 2
// and the step keeps 1, ready for the next call. No lines are broken again, since a background
// colour moves no text.
void UndoCellStyle::exchange()
{
    auto* cell = DynamicCast<TableCell>(m_cell.GetObject(*m_document));
    if (!cell)
        return;
    const uint32_t now = cell->GetCellBackgroundColor();
    cell->SetCellBackgroundColor(m_colour);
    m_colour = now;
}

// Records the style the objects have now, so it has to be called before the new style is applied.
// A missing container or an unusable range gives a step without records, whose exchange changes no
// style.
Ref<UndoDocumentObjectStyle> UndoDocumentObjectStyle::Create(
    Document& document, BaseChildObjectRef container, int64_t first, uint32_t character, int64_t last)
{
    Ref<UndoDocumentObjectStyle> step
        = adoptRef(new UndoDocumentObjectStyle(document, std::move(container), first, character));
    DocumentObjectContainer* c = step->m_container.GetObject(document);
    if (!c || first < 0 || last < first)
        return step;
    // Stops at the last child when the range reaches further, so there may be fewer records than
    // the range asks for.
    for (int64_t i = first; i <= last && size_t(i) < c->objectCount(); ++i) {
        auto* object = DynamicCast<DocumentObject>(c->objectAtIndex(i));
        Record record;
        if (object) {
            record.alignment = object->alignment;
            record.bulletNumber = object->bulletNumber;
            record.leftMargin = object->leftMargin;
            record.rightMargin = object->rightMargin;
            record.topMargin = object->topMargin;
            record.bottomMargin = object->bottomMargin;
            record.level = object->level;
            record.width = object->width;
            record.bulleted = object->m_bBulleted;
            if (auto* paragraph = DynamicCast<Paragraph>(object)) {
                record.lineSpacing = paragraph->lineSpacing;
                record.lineSpacingIsMultiplier = paragraph->lineSpacingIsMultiplier;
            }
        }
        // Added even when the child is not a DocumentObject, to keep positions in step: with first
        // at 3, record 2 must belong to child 5.
        step->m_records.push_back(record);
    }
    return step;
}

// Swaps each record with its object, so the records hold the style just replaced and the next call
// brings it back. This works only while the children stand at the indices they had when recorded.
void UndoDocumentObjectStyle::exchange()
{
    DocumentObjectContainer* c = m_container.GetObject(*m_document);
    if (!c)
        return;
    for (size_t k = 0; k < m_records.size(); ++k) {
        const int64_t i = m_first + int64_t(k);
        auto* object = DynamicCast<DocumentObject>(c->objectAtIndex(i));
        if (!object)
            continue;
        Record& r = m_records[k];
        std::swap(object->alignment, r.alignment);
        std::swap(object->bulletNumber, r.bulletNumber);
        std::swap(object->leftMargin, r.leftMargin);
        std::swap(object->rightMargin, r.rightMargin);
        std::swap(object->topMargin, r.topMargin);
        std::swap(object->bottomMargin, r.bottomMargin);
        // Line spacing belongs to paragraphs alone; other objects keep the record's default values
        // unused.
        if (auto* paragraph = DynamicCast<Paragraph>(object)) {
            std::swap(paragraph->lineSpacing, r.lineSpacing);
            std::swap(paragraph->lineSpacingIsMultiplier, r.lineSpacingIsMultiplier);
        }
        std::swap(object->level, r.level);
        std::swap(object->width, r.width);
        std::swap(object->m_bBulleted, r.bulleted);
        // Comes after the swaps, because margins and width decide where lines break.
        object->recalculateLines();
    }
    c->layoutDocumentObjects();
    // A change of style leaves the characters in place, so the stored position still holds. Only
    // the caret is set; the selection is not touched.
    if (std::optional<InsertionPoint> caret = InsertionPointAt(*c, UndoPlace { m_first, m_character }))
        if (InsertionPoint* ip = insertionPoint())
            *ip = *caret;
}

} // namespace kelmo
