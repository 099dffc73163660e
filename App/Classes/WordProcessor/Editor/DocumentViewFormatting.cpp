// The view's formatting commands (character styles, paragraph alignment,
// indents, lists and spacing), their style getters, and the insertion of
// tables and pictures at the caret, each with its undo step.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/TableProperties.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;

namespace {

// The table a cell stands in, and the container that holds that table.
DocumentObjectContainer* ContainerHoldingTableOf(DocumentObjectContainer& cell)
{
    // Climbs from cell to row to table to the table's own parent. A cell detached at either of the
    // first two links gives null, and so does a table whose parent is no container. For a table
    // nested in a cell the answer is that outer cell, not the document.
    BaseChildObject* row = cell.parent();
    BaseChildObject* table = row ? row->parent() : nullptr;
    return table ? DynamicCast<DocumentObjectContainer>(table->parent()) : nullptr;
}

// The point one character back (forward) within its own paragraph; at the
// paragraph's start (end) it stays.
InsertionPoint StepWithinParagraph(const InsertionPoint& ip, bool forward)
{
    // The step is taken on a copy, so the caller's point stays where it was. A point with no
    // paragraph comes back unchanged.
    InsertionPoint moved = ip;
    if (!ip.paragraph)
        return moved;
    const uint32_t at = ip.paragraph->charIndexOfInsertionPoint(ip);
    const uint32_t count = ip.paragraph->getCharacterCount();
    // In a paragraph of 5 characters, index 5 can't step forward and index 0 can't step back. The
    // second test also keeps the unsigned subtraction below from wrapping at 0.
    if (forward ? at >= count : at == 0)
        return moved;
    ip.paragraph->updateInsertionPoint(moved, forward ? at + 1 : at - 1);
    return moved;
}

std::vector<LineEnd> LineEndsOf(DocumentObjectContainer& container, int64_t first, int64_t last)
{
    // Both bounds are included and each index adds exactly one entry, so entry k belongs to object
    // first + k. An object that isn't a paragraph holds its place with LineEnd::None.
    std::vector<LineEnd> ends;
    for (int64_t i = first; i <= last; ++i) {
        auto* paragraph = DynamicCast<Paragraph>(container.objectAtIndex(i));
        ends.push_back(paragraph ? paragraph->lineEnd : LineEnd::None);
    }
    return ends;
}

std::vector<Ref<DocumentObject>> CopiesOfObjects(DocumentObjectContainer& container, int64_t first, int64_t last)
{
    // Unlike LineEndsOf, this skips an index with no object or whose copy is no DocumentObject.
    // The result can therefore be shorter than last - first + 1, and its positions need not match
    // the indices.
    std::vector<Ref<DocumentObject>> copies;
    for (int64_t i = first; i <= last; ++i) {
        RefPtr<BaseChildObject> copy = container.objectAtIndex(i) ? container.objectAtIndex(i)->copyObject() : nullptr;
        if (auto* object = DynamicCast<DocumentObject>(copy.get()))
            copies.push_back(Ref<DocumentObject>(*object));
    }
    return copies;
}

// A paragraph made by a split keeps its text, not its list or spacing.
void ResetAttributes(Paragraph& paragraph)
{
    paragraph.alignment = 0;
    paragraph.m_bBulleted = false;
    paragraph.bulletNumber = 0;
    paragraph.level = 0;
    paragraph.leftMargin = 0;
    paragraph.topMargin = 0;
    paragraph.bottomMargin = 0;
    paragraph.SetLineSpacingMultiplier(1.0);
}

// The picture run that starts at a character index of the paragraph.
ImageBlock* PictureAtCharacter(Paragraph& paragraph, uint32_t character)
{
    // Counts characters as the nodes go by: a text run adds its length, any other node adds 1.
    // With the text "abc" followed by a picture, the picture is found at character 3. An index
    // that falls inside text, or on a node that is no picture, gives null.
    uint64_t at = 0;
    for (const Ref<BaseChildObject>& node : paragraph.objects()) {
        if (auto* text = DynamicCast<TextBlock>(node.get())) {
            at += text->view().size();
            continue;
        }
        if (auto* picture = DynamicCast<ImageBlock>(node.get()); picture && at == character)
            return picture;
        at += 1;
    }
    return nullptr;
}

} // namespace

const StyleObject* DocumentView::styleAtInsertionPoint() const
{
    // While there is a selection, its start speaks for the whole of it; otherwise the caret does.
    // The result is null when that point is no longer live or has no run, so callers need a
    // fallback. The pointer is borrowed, and the callers here read from it at once instead of
    // keeping it.
    const InsertionPoint& at = m_selectedRange.selected ? m_selectedRange.ipstart : m_insertionPoint;
    std::optional<InsertionPoint> live = livePoint(at);
    return live && live->block ? live->block->style() : nullptr;
}

// ---- Character commands ----

void DocumentView::toggleCharacterTrait(bool wp::StyleObject::*trait, int32_t mask)
{
    // The new value is the opposite of the trait at the selection's start and is then given to the
    // whole range. If the first run is bold and the rest isn't, bold is turned off everywhere.
    // With no style to read, the trait is turned on.
    setUndoBoundary();
    const StyleObject* style = styleAtInsertionPoint();
    Ref<StyleChange> change = StyleChange::Create();
    (*change).*trait = !(style && style->*trait);
    // The mask names the one field this change is about. The other fields of the StyleChange were
    // never filled in for this command.
    change->setMask(mask);
    applyStyle(*change);
}

void DocumentView::performBold()
{
    toggleCharacterTrait(&StyleObject::bold, StyleChange::kBold);
}

void DocumentView::performItalic()
{
    toggleCharacterTrait(&StyleObject::italic, StyleChange::kItalic);
}

void DocumentView::performUnderline()
{
    toggleCharacterTrait(&StyleObject::underline, StyleChange::kUnderline);
}

void DocumentView::setFontSize(double size)
{
    if (!std::isfinite(size))
        return;
    setUndoBoundary();
    Ref<StyleChange> change = StyleChange::Create();
    // The size is cut to a whole number before the limits apply, so 12.7 becomes 12. The finite
    // check above is needed because std::clamp would let a NaN through.
    change->fontSize = std::clamp(std::trunc(size), kMinimumFontSize, kMaximumFontSize);
    change->setMask(StyleChange::kSize);
    applyStyle(*change);
}

void DocumentView::setFontIndex(int32_t index)
{
    // An index the font list does not hold names no face to save or draw.
    if (!wp::FontDisplayNameFromIndex(index))
        return;
    setUndoBoundary();
    Ref<StyleChange> change = StyleChange::Create();
    change->fontNameIndex = index;
    change->setMask(StyleChange::kFont);
    applyStyle(*change);
}

void DocumentView::setFontFace(const String* name)
{
    Ref<StyleChange> change = StyleChange::Create();
    change->fontNameIndex = StyleObject::fontIndexOfDisplayName(name);
    change->setMask(StyleChange::kFont);
    applyStyle(*change);
}

void DocumentView::setTextColor(uint32_t colour)
{
    setUndoBoundary();
    Ref<StyleChange> change = StyleChange::Create();
    change->color = colour;
    change->setMask(StyleChange::kColor);
    applyStyle(*change);
}

void DocumentView::setTextBackgroundColor(uint32_t colour)
{
    setUndoBoundary();
    // With the table overlay up, the colour goes to the cells themselves and the method ends here.
    // Otherwise it becomes an ordinary style change on the text.
    if (TableSelectionOverlayVisible()) {
        // The selected cells' own background, not their text's.
        if (!m_document || readOnly || viewOnly)
            return;
        for (TableCell* cell : cellsForCommands()) {
            BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*m_document, *cell);
            if (!ref.isValid())
                continue;
            // The step is given the cell's present colour, so it must be made before the new one
            // is set. A cell that can't be referred to was skipped above, because its change could
            // not be undone.
            Ref<UndoCellStyle> step
                = UndoCellStyle::Create(*m_document, std::move(ref), cell->GetCellBackgroundColor());
            addUndoObject(step, false);
            cell->SetCellBackgroundColor(colour);
        }
        SetDirty(true);
        setNeedsDisplay();
        return;
    }
    Ref<StyleChange> change = StyleChange::Create();
    change->backColor = colour;
    change->setMask(StyleChange::kBackColor);
    applyStyle(*change);
}

void DocumentView::applyStyle(const StyleChange& change)
{
    // The overlay decides the target: the chosen cells, or the selection and caret. Each cell gets
    // a local range from its start to its end, so the view's own selection isn't altered. The null
    // caret means that a cell whose range is empty is left alone by the overload below.
    if (TableSelectionOverlayVisible()) {
        // Each chosen cell whole, a step each in the open group.
        for (TableCell* cell : cellsForCommands()) {
            SelectionRange range;
            cell->moveInsertionPointToStart(range.ipstart);
            cell->moveInsertionPointToEnd(range.ipend);
            range.selected = true;
            applyStyle(change, range, nullptr);
        }
        return;
    }
    applyStyle(change, m_selectedRange, &m_insertionPoint);
}

void DocumentView::applyStyle(const StyleChange& change, SelectionRange& range, InsertionPoint* ip)
{
    if (!m_document || readOnly || viewOnly)
        return;
    // A selection flagged as such but empty counts as a caret. Without a caret to fall back on,
    // there is nothing to style.
    const bool selected = range.selected && !range.isEmpty();
    if (!selected && !ip)
        return;
    std::optional<InsertionPoint> start = livePoint(selected ? range.ipstart : *ip);
    std::optional<InsertionPoint> end = selected ? livePoint(range.ipend) : start;
    if (!start || !end)
        return;
    // The start's container is the one that does the styling and that the undo step refers to. It
    // is replaced by the table's container only when the range starts in a cell and ends outside
    // it.
    DocumentObjectContainer* c = containerOf(*start);
    if (!c)
        return;
    // A range that leaves a cell is recorded where the whole table stands.
    if (containerOf(*end) != c && DynamicCast<TableCell>(c))
        if (DocumentObjectContainer* outer = ContainerHoldingTableOf(*c))
            c = outer;
    BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*m_document, *c);
    // True when both paragraphs are immediate children of c, in which case undo can work by
    // character positions. A range from a body paragraph into a table cell fails this and is
    // recorded as whole objects instead.
    const bool direct = start->paragraph->parent() == c && end->paragraph->parent() == c;
    if (!ref.isValid())
        return;
    if (direct) {
        // A caret's change is recorded with a character either side, so
        // that undo takes out the empty run it leaves for the next typing.
        SelectionRange n(selected ? *start : StepWithinParagraph(*start, false),
            selected ? *end : StepWithinParagraph(*start, true));
        // The ends are kept as paragraph and character indices, taken before the change. A caret
        // at character 3 of 10 gives the span 2 to 4; at character 0 it gives 0 to 1, since the
        // backward step stays put.
        const UndoPlace from { c->indexOfImmediateChildDocumentObject(n.ipstart.paragraph),
            n.ipstart.paragraph->charIndexOfInsertionPoint(n.ipstart) };
        const UndoPlace to { c->indexOfImmediateChildDocumentObject(n.ipend.paragraph),
            n.ipend.paragraph->charIndexOfInsertionPoint(n.ipend) };
        // Refused before anything is styled, so no change is made that the step could not
        // describe.
        if (from.paragraph < 0 || to.paragraph < from.paragraph)
            return;
        std::vector<Ref<DocumentObject>> original;
        // The old content has to be copied before either applyStyle call below.
        c->copySelection(n, original);
        if (selected)
            c->applyStyle(change, range);
        else
            c->applyStyle(change, *ip);
        std::vector<Ref<DocumentObject>> final;
        // The places are resolved afresh instead of reusing the old points, since restyling may
        // have replaced the runs those points refer to. If either place can't be found, the final
        // content stays empty and the step is still recorded.
        std::optional<InsertionPoint> a = InsertionPointAt(*c, from);
        std::optional<InsertionPoint> b = InsertionPointAt(*c, to);
        if (a && b)
            c->copySelection(SelectionRange(*a, *b), final);
        Ref<UndoStyleChange> step = UndoStyleChange::Create(*m_document, std::move(ref), from, to, selected,
            std::move(original), std::move(final), LineEndsOf(*c, from.paragraph, to.paragraph));
        addUndoObject(step, false);
    } else {
        // An end inside a table of c: the objects from the start's to the
        // end's, whole, before and after.
        const int64_t first = c->indexOfImmediateChildDocumentObject(start->paragraph);
        // An end that lies inside a table counts as that table's index in c. With the start in
        // object 2 and the end in a cell of the table at index 4, objects 2, 3 and 4 are copied
        // whole.
        const int64_t last = c->indexOfImmediateChildDocumentObject(end->paragraph);
        if (first < 0 || last < first)
            return;
        std::vector<Ref<DocumentObject>> before = CopiesOfObjects(*c, first, last);
        if (selected)
            c->applyStyle(change, range);
        else
            c->applyStyle(change, *ip);
        // The objects after the change are copied in the argument list itself, so this call has to
        // stay below c->applyStyle, just as the copies in before have to stay above it.
        Ref<UndoObjectsChange> step = UndoObjectsChange::Create(
            *m_document, std::move(ref), first, std::move(before), CopiesOfObjects(*c, first, last));
        addUndoObject(step, false);
    }
    // Layout comes first because the point positions refreshed below depend on it. This tail works
    // on the view's own caret and selection, even when the styled range was a cell's local one,
    // and it runs once for each styled cell.
    m_document->layoutDocumentObjects();
    if (DocumentObjectContainer* now = containerOf(m_insertionPoint)) {
        now->updateInsertionPointPosition(m_insertionPoint);
        if (m_selectedRange.selected) {
            if (DocumentObjectContainer* s = containerOf(m_selectedRange.ipstart))
                s->updateInsertionPointPosition(m_selectedRange.ipstart);
            if (DocumentObjectContainer* e = containerOf(m_selectedRange.ipend))
                e->updateInsertionPointPosition(m_selectedRange.ipend);
        }
    }
    updateDocumentSize();
    // The delegate is asked whether it handles this operation before it is called.
    if (m_documentViewDelegate
        && m_documentViewDelegate->respondsToDocumentViewOperation(DocumentViewProtocol::Operation::kFontChanged))
        m_documentViewDelegate->fontChanged();
    SetDirty(true);
    setNeedsDisplay();
}

// ---- Paragraph commands ----

bool DocumentView::TableSelectionOverlayVisible()
{
    // There is no separate flag: the overlay counts as shown exactly while a subview with this tag
    // exists.
    return viewWithTag(kTableOverlayTag) != nullptr;
}

void DocumentView::setupParagraphStyleUndoObject(DocumentObjectContainer& container)
{
    // The paragraph commands call this before they touch the paragraphs, because the step is made
    // from the document as it stands. The boundary keeps the command apart from whatever edits
    // came before it.
    setUndoBoundary();
    if (!m_document)
        return;
    const InsertionPoint& start = m_selectedRange.selected ? m_selectedRange.ipstart : m_insertionPoint;
    const InsertionPoint& end = m_selectedRange.selected ? m_selectedRange.ipend : m_insertionPoint;
    BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*m_document, container);
    const int64_t first = container.indexOfImmediateChildDocumentObject(start.paragraph);
    const int64_t last = container.indexOfImmediateChildDocumentObject(end.paragraph);
    // Both ends must be found in this container, in forward order. Otherwise no step is added.
    if (!ref.isValid() || first < 0 || last < first)
        return;
    Ref<UndoDocumentObjectStyle> step = UndoDocumentObjectStyle::Create(
        *m_document, std::move(ref), first, start.paragraph->charIndexOfInsertionPoint(start), last);
    addUndoObject(step, true);
}

namespace {

// The live ends of the view's selection, when it is one.
bool SelectionIsLive(DocumentView& view)
{
    // The selected flag alone isn't enough, as either end may have stopped being live. When this
    // is false, the paragraph commands work on the caret.
    return view.selectedRange().selected && view.livePoint(view.selectedRange().ipstart)
        && view.livePoint(view.selectedRange().ipend);
}

} // namespace

void DocumentView::setAlignment(int32_t alignment)
{
    // A code the text layout has no rule for is refused.
    if (alignment < 0 || alignment > 3 || !m_document || readOnly || viewOnly)
        return;
    // With the table overlay up or a dead caret no paragraph changes, yet the spell check at the
    // end still runs.
    if (!TableSelectionOverlayVisible() && livePoint(m_insertionPoint)) {
        if (DocumentObjectContainer* c = containerOf(m_insertionPoint)) {
            setupParagraphStyleUndoObject(*c);
            if (SelectionIsLive(*this)) {
                c->setAlignment(alignment, m_selectedRange);
                // Code 3 is the only alignment that has its lines recalculated here. For a
                // selection the whole container is redone, for a caret just its paragraph. The
                // points are refreshed afterwards because the lines they sat on have been rebuilt.
                if (alignment == 3) {
                    c->recalculateLines();
                    c->updateInsertionPointPosition(m_selectedRange.ipstart);
                    c->updateInsertionPointPosition(m_selectedRange.ipend);
                }
            } else {
                c->setAlignment(alignment, m_insertionPoint);
                if (alignment == 3) {
                    recalculateLinesForParagraph(*m_insertionPoint.paragraph);
                    c->updateInsertionPointPosition(m_insertionPoint);
                }
            }
            m_document->layoutDocumentObjects();
            // The caret is placed again after layout, for every alignment code, since layout can
            // move its paragraph.
            c->updateInsertionPointPosition(m_insertionPoint);
            SetDirty(true);
            setNeedsDisplay();
        }
    }
    if (spellCheckEnabled)
        spellCheckCurrentParagraph();
}

void DocumentView::setIndent(bool right)
{
    if (!m_document || readOnly || viewOnly)
        return;
    if (!TableSelectionOverlayVisible() && livePoint(m_insertionPoint)) {
        if (DocumentObjectContainer* c = containerOf(m_insertionPoint)) {
            // Recorded before the indent changes. A live selection then has its whole range
            // indented, otherwise the command works at the caret.
            setupParagraphStyleUndoObject(*c);
            if (SelectionIsLive(*this)) {
                if (right)
                    c->indentRightAtSelectionRange(m_selectedRange);
                else
                    c->indentLeftAtSelectionRange(m_selectedRange);
            } else if (right) {
                c->indentRightAtInsertionPoint(m_insertionPoint);
            } else {
                c->indentLeftAtInsertionPoint(m_insertionPoint);
            }
            paragraphsRestyledIn(*c);
        }
    }
    if (spellCheckEnabled)
        spellCheckCurrentParagraph();
}

void DocumentView::paragraphsRestyledIn(DocumentObjectContainer& container)
{
    // Shared ending of the indent and list commands. It uses m_document without a check, so
    // callers must have tested it. Layout precedes the caret update and the document size, which
    // both depend on where the paragraphs ended up.
    m_document->layoutDocumentObjects();
    container.updateInsertionPointPosition(m_insertionPoint);
    updateDocumentSize();
    SetDirty(true);
    setNeedsDisplay();
}

void DocumentView::setBullet(bool bullet, bool numbering, bool toggle)
{
    if (!m_document || readOnly || viewOnly)
        return;
    if (!TableSelectionOverlayVisible() && livePoint(m_insertionPoint)) {
        if (DocumentObjectContainer* c = containerOf(m_insertionPoint)) {
            setupParagraphStyleUndoObject(*c);
            // The three flags are passed on untouched; the only choice made here is between the
            // live selection and the caret.
            if (SelectionIsLive(*this))
                c->bullet(bullet, m_selectedRange, numbering, toggle);
            else
                c->bullet(bullet, m_insertionPoint, numbering, toggle);
            paragraphsRestyledIn(*c);
        }
    }
    if (spellCheckEnabled)
        spellCheckCurrentParagraph();
}

namespace {

// Lets the three spacing setters share one path of checks, undo and layout. kLines carries a
// multiplier that may have a fraction, the other two a margin in whole units.
enum class Spacing { kLines, kAbove, kBelow };

void SetSpacingOn(DocumentObjectContainer& c, Spacing which, double value, SelectionRange* range, InsertionPoint& ip)
{
    // A null range means the caret, so range is dereferenced only in the branch where it is set.
    switch (which) {
    case Spacing::kLines:
        range ? c.setLineSpacingMultiplier(value, *range) : c.setLineSpacingMultiplier(value, ip);
        break;
    case Spacing::kAbove:
        range ? c.setParagraphTopMargin(value, *range) : c.setParagraphTopMargin(value, ip);
        break;
    case Spacing::kBelow:
        range ? c.setParagraphBottomMargin(value, *range) : c.setParagraphBottomMargin(value, ip);
        break;
    }
}

void ApplySpacing(DocumentView& view, Spacing which, double value)
{
    wp::Document* document = view.document123();
    // A NaN would pass through std::clamp unchanged and end up in the paragraph, so non-finite
    // values are turned away first.
    if (!document || view.readOnly || view.viewOnly || !std::isfinite(value))
        return;
    // A live selection is enough on its own here; the caret has to be live only when there is no
    // such selection. The container is then taken from whichever of the two is used.
    const bool selected = SelectionIsLive(view);
    if (!selected && !view.livePoint(view.insertionPoint()))
        return;
    DocumentObjectContainer* c
        = DocumentView::containerOf(selected ? view.selectedRange().ipstart : view.insertionPoint());
    if (!c)
        return;
    // A multiplier keeps its fraction within its limits, while a margin is cut to a whole number
    // first: 7.9 becomes 7 if the maximum allows it, and -3 becomes 0.
    if (which == Spacing::kLines)
        value = std::clamp(
            value, DocumentView::kMinimumLineSpacingMultiplier, DocumentView::kMaximumLineSpacingMultiplier);
    else
        value = std::clamp(std::trunc(value), 0.0, DocumentView::kMaximumParagraphSpacing);
    // One undo step like the other paragraph commands.
    view.setupParagraphStyleUndoObject(*c);
    SetSpacingOn(*c, which, value, selected ? &view.selectedRange() : nullptr, view.insertionPoint());
    document->layoutDocumentObjects();
    // The caret's container is looked up again, because c may have come from the selection's start
    // and need not be the one that holds the caret.
    if (DocumentObjectContainer* now = DocumentView::containerOf(view.insertionPoint()))
        now->updateInsertionPointPosition(view.insertionPoint());
    view.updateDocumentSize();
    view.SetDirty(true);
    view.setNeedsDisplay();
}

} // namespace

void DocumentView::setLineSpacingMultiplier(double multiplier)
{
    ApplySpacing(*this, Spacing::kLines, multiplier);
}

void DocumentView::setParagraphTopMargin(double margin)
{
    ApplySpacing(*this, Spacing::kAbove, margin);
}

void DocumentView::setParagraphBottomMargin(double margin)
{
    ApplySpacing(*this, Spacing::kBelow, margin);
}

// ---- Table changes ----

RefPtr<UndoTableChange> DocumentView::beginUndoTableChange(const SelectionRange& range)
{
    // First half of a pair: call this before changing the table and hand the result to
    // endUndoTableChange afterwards. Nothing is added to the undo list yet, so a step that is
    // dropped leaves no trace there.
    if (!m_document || !livePoint(range.ipstart) || !livePoint(range.ipend))
        return nullptr;
    // A range over a table is recorded where the whole table stands.
    DocumentObjectContainer* c = containerOf(range.ipstart);
    if (c && DynamicCast<TableCell>(c))
        c = ContainerHoldingTableOf(*c);
    if (!c)
        return nullptr;
    // From a start inside a cell, the container is now the one around the table and the index is
    // that of the table itself. If the object found is no Table, as with a plain body paragraph,
    // the answer is null.
    const int64_t index = c->indexOfImmediateChildDocumentObject(range.ipstart.paragraph);
    auto* table = index >= 0 ? DynamicCast<Table>(c->objectAtIndex(index)) : nullptr;
    BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*m_document, *c);
    if (!table || !ref.isValid())
        return nullptr;
    // The table is passed for both states. The step takes the final one later, in
    // endUndoTableChange.
    return UndoTableChange::Create(*m_document, std::move(ref), index, *table, *table);
}

void DocumentView::endUndoTableChange(UndoTableChange* step, const SelectionRange&)
{
    // A null step is accepted, so the result of beginUndoTableChange can be passed on untested.
    if (!step || !m_document)
        return;
    // A step that can't take the final table is dropped instead of being recorded half complete.
    if (!step->takeFinalTable())
        return;
    addUndoObject(*step, true);
}

// ---- Style getters ----

int32_t DocumentView::fontSizeFromInsertionPoint()
{
    const StyleObject* style = styleAtInsertionPoint();
    // Fractions are cut, so 11.5 reads as 11, and 0 means that no style was found. The clamp comes
    // before the cast because converting a double outside the range of int32_t is undefined.
    return style ? int32_t(std::clamp(std::trunc(style->fontSize), 0.0, double(INT32_MAX))) : 0;
}

int32_t DocumentView::fontIndexFromInsertionPoint()
{
    const StyleObject* style = styleAtInsertionPoint();
    // Without a style to read, the getter answers with the default font; the two colour getters
    // below likewise have fixed fallbacks.
    return style ? style->fontNameIndex : DefaultFontIndex();
}

uint32_t DocumentView::textColorFromInsertionPoint()
{
    const StyleObject* style = styleAtInsertionPoint();
    return style ? style->color : 0x000000FF;
}

uint32_t DocumentView::backgroundColorFromInsertionPoint()
{
    const StyleObject* style = styleAtInsertionPoint();
    return style ? style->backColor : kNoColour;
}

namespace {

Paragraph* ParagraphAt(DocumentView& view)
{
    // Picks the same point as styleAtInsertionPoint, so the character and paragraph getters
    // describe the same place. Null means the point isn't live.
    const InsertionPoint& at = view.selectedRange().selected ? view.selectedRange().ipstart : view.insertionPoint();
    return view.livePoint(at) ? at.paragraph.get() : nullptr;
}

} // namespace

double DocumentView::lineSpacingMultiplierFromInsertionPoint()
{
    Paragraph* paragraph = ParagraphAt(*this);
    // The fallback of 1.0 equals the multiplier ResetAttributes gives a fresh paragraph. The
    // margin and alignment getters fall back to 0, also matching it.
    return paragraph ? paragraph->GetLineSpacingMultiplier() : 1.0;
}

double DocumentView::paragraphTopMarginFromInsertionPoint()
{
    Paragraph* paragraph = ParagraphAt(*this);
    return paragraph ? double(paragraph->topMargin) : 0.0;
}

double DocumentView::paragraphBottomMarginFromInsertionPoint()
{
    Paragraph* paragraph = ParagraphAt(*this);
    return paragraph ? double(paragraph->bottomMargin) : 0.0;
}

int32_t DocumentView::textAlignmentFromInsertionPoint()
{
    Paragraph* paragraph = ParagraphAt(*this);
    return paragraph ? paragraph->alignment : 0;
}

// ---- Insertion ----

Table* DocumentView::tableWithRows(int64_t rows, int64_t columns, const TableProperties* properties)
{
    if (!m_document || readOnly || viewOnly || rows < 1 || rows > int64_t(Table::kMaximumRows) || columns < 1
        || columns > int64_t(Table::kMaximumColumns))
        return nullptr;
    // The selection is removed first and the caret tested only afterwards, since the deletion
    // decides where the table will go.
    if (m_selectedRange.selected)
        deleteCharacterBeforeCurrentInsertionPoint(true, false);
    if (!livePoint(m_insertionPoint))
        return nullptr;
    DocumentObjectContainer* c = containerOf(m_insertionPoint);
    BaseChildObjectRef ref = c ? BaseChildObjectRef::fromContainer(*m_document, *c) : BaseChildObjectRef();
    if (!c || !ref.isValid())
        return nullptr;
    Ref<Table> table = Table::Create();
    table->setParent(c);
    // At the top level 25 points stay free on each side.
    table->takeWidthFrom(*c);
    // The first row sets the column count cell by cell and the rest come from addRowWithCells. For
    // 3 rows of 2 columns, two cells are added here and the loop from r = 1 adds two more rows.
    TableRow& first = table->addRow();
    for (int64_t k = 0; k < columns; ++k)
        first.addCellWithParagraph();
    first.updateCellWidths();
    for (int64_t r = 1; r < rows; ++r)
        table->addRowWithCells();
    table->recalculateLines();

    setUndoBoundary();
    Paragraph& here = *m_insertionPoint.paragraph;
    // i is the paragraph's index in c and j the caret's character in it; together they say where
    // the table goes. With the caret at the paragraph's beginning no split is needed and the table
    // takes index i, pushing the paragraph down.
    int64_t i = c->indexOfObject(&here);
    uint32_t j = here.charIndexOfInsertionPoint(m_insertionPoint);
    if (!here.insertionPointIsAtBeginning(m_insertionPoint)) {
        // The split is a step of its own in the group, so that undo joins
        // the two halves again.
        Ref<UndoInsertText> split = UndoInsertText::Create(*m_document, ref, UndoPlace { i, j }, u"\n");
        // The step keeps the caret's place from before the split. It gets a copy of ref, because
        // the table's own step below still needs it.
        addUndoObject(split, false);
        if (RefPtr<Paragraph> tail = c->splitParagraph(here, m_insertionPoint)) {
            ResetAttributes(*tail);
            tail->recalculateLines();
            here.recalculateLines();
            // The table goes where the second half now starts. If a caret at character 7 of
            // paragraph 4 leaves the tail at index 5, the split is recorded at 4 and 7, the table
            // is inserted at 5 and the tail moves to 6.
            i = c->indexOfObject(tail.get());
            j = 0;
        }
    }
    c->insertDocumentObject(table, int32_t(i));
    // The properties are applied before the undo step is made, so the step is created from the
    // table as it will finally look.
    if (properties)
        table->updateFromProperties(*properties);
    Ref<UndoInsertTable> step = UndoInsertTable::Create(*m_document, std::move(ref), i, j, *table);
    addUndoObject(step, true);

    // When c is a cell, its own content is laid out before the document around it.
    c->layoutDocumentObjects();
    m_document->layoutDocumentObjects();
    updateDocumentSize();
    // The caret moves into the first cell, and the selection is then collapsed onto it so that
    // neither end keeps referring to the old place.
    if (TableCell* cell = table->topLeftCell()) {
        cell->moveInsertionPointToStart(m_insertionPoint);
        cell->updateInsertionPointPosition(m_insertionPoint);
    }
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    setTableBeingEdited(nullptr);
    selectTable(*table);
    SetDirty(true);
    if (spellCheckEnabled)
        m_document->spellCheck();
    setNeedsDisplay();
    return table.get();
}

int32_t DocumentView::GetAvailableWidthForImageInsert()
{
    if (!m_document)
        return 0;
    // Half the width between the margins, worked out in 64 bits. A page 612 wide with margins of
    // 72 leaves 468, so the answer is 234.
    const int64_t width = int64_t(m_document->width) - m_document->leftMargin - m_document->rightMargin;
    return int32_t(std::clamp<int64_t>(width / 2, INT32_MIN, INT32_MAX));
}

ImageBlock* DocumentView::insertImage(Picture* picture)
{
    if (!m_document || readOnly || viewOnly || !picture || !livePoint(m_insertionPoint))
        return nullptr;
    // Set before the selection is deleted, so that the deletion doesn't join earlier edits.
    setUndoBoundary();
    if (m_selectedRange.selected) {
        // The deletion leaves the caret at the selection's start.
        deleteCharacterBeforeCurrentInsertionPoint(true, false);
        setInsertionPointToSelectionStart();
        if (!livePoint(m_insertionPoint))
            return nullptr;
    }
    // Taken before the insertion, this index names the new picture afterwards. The block lookup,
    // the undo place and the caret all rely on it.
    const uint32_t a = m_insertionPoint.paragraph->charIndexOfInsertionPoint(m_insertionPoint);
    // The ratio in thousandths: a picture wider than the available width is
    // shown that wide, a narrower one at its own point width, at any zoom.
    const double own = picture->widthInPoints();
    // A width that is not finite or not positive becomes 0. It then counts as narrow below, which
    // also avoids dividing by it.
    const uint32_t w = std::isfinite(own) && own > 0 ? uint32_t(std::min(std::trunc(own), 4294967295.0)) : 0;
    const uint32_t available = uint32_t(GetAvailableWidthForImageInsert());
    const double scale = m_scaleFactor > 0 ? m_scaleFactor : 1.0;
    // With 234 available and a picture 468 wide, the ratio is 234 * 1000 / 468 = 500 at scale 1
    // and 250 at scale 2. A picture that fits gets 1000 at scale 1 and 500 at scale 2.
    const double wanted
        = available < w ? std::trunc(double(available) * 1000 / (double(w) * scale)) : std::trunc(1000 / scale);
    // Clamped before the narrowing to 16 bits. The lower limit of 1 keeps a tiny result from being
    // cut to a ratio of 0.
    const uint16_t ratio = uint16_t(std::clamp(wanted, 1.0, double(kMaxImageRatio)));
    DocumentObjectContainer* c = containerOf(m_insertionPoint);
    BaseChildObjectRef ref = c ? BaseChildObjectRef::fromContainer(*m_document, *c) : BaseChildObjectRef();
    if (!c || !ref.isValid())
        return nullptr;
    Paragraph& paragraph = *m_insertionPoint.paragraph;
    const int64_t i = c->indexOfObject(&paragraph);
    // The paragraph holds a copy of the block made.
    paragraph.insertImage(picture, m_insertionPoint, ratio);
    // The block in the paragraph is found again by its character index, as it is the one the undo
    // step and the caller need.
    ImageBlock* block = PictureAtCharacter(paragraph, a);
    if (!block)
        return nullptr;
    Ref<UndoInsertImage> step = UndoInsertImage::Create(*m_document, std::move(ref), UndoPlace { i, a }, *block);
    addUndoObject(step, true);
    recalculateLinesForParagraph(paragraph);
    m_document->layoutDocumentObjects();
    updateDocumentSize();
    // The insertion changed the paragraph's runs, so the caret is rebuilt from the index and then
    // moved past the picture. Inserted at character 3, the picture leaves the caret at 4.
    paragraph.updateInsertionPoint(m_insertionPoint, a);
    paragraph.moveForwards(m_insertionPoint);
    c->updateInsertionPointPosition(m_insertionPoint);
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    SetDirty(true);
    if (spellCheckEnabled)
        m_document->spellCheck();
    setNeedsDisplay();
    return block;
}

bool DocumentView::insertImageData(std::span<const uint8_t> bytes)
{
    // The picture layer and its decode function may both be absent. In that case, and for empty
    // data, the document isn't touched.
    const PictureLayer* layer = CurrentPictureLayer();
    if (!layer || !layer->decode || bytes.empty())
        return false;
    RefPtr<Picture> picture = layer->decode(bytes);
    // False covers both a failed decode and a refusal by insertImage, for example in a read-only
    // view. The local reference keeps the picture alive during the call.
    return picture && insertImage(picture.get()) != nullptr;
}

} // namespace kelmo
