// Formatting spread over a selection's paragraphs and tables: character
// styles, line spacing and paragraph spacing, indents, bullets and
// numbering, alignment.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include <algorithm>
#include <cmath>

namespace kelmo::wp {

namespace {

// How a selection spreads over the container's children.
struct Spread {
    // None leaves objects empty, so callers that only loop over objects do nothing without testing
    // the kind.
    enum Kind { None, OneParagraph, OneTable, Several } kind = None;
    // Both are children of the container, except when the two ends share a paragraph: then both
    // are that paragraph, which may sit deeper, in a table's cell.
    DocumentObject* s = nullptr;
    DocumentObject* e = nullptr;
    // The children from s to e, both included.
    std::vector<DocumentObject*> objects;
};

// Turns the two ends into a kind and a list of objects to format. Ends without a paragraph, ends
// that lie under no child of the container and ends in reverse order all give None.
Spread Classify(DocumentObjectContainer& container, const SelectionRange& range)
{
    Spread spread;
    if (!range.ipstart.paragraph || !range.ipend.paragraph)
        return spread;
    // Tested before looking for children, so that a selection inside one cell's paragraph formats
    // that paragraph and not the whole table around it.
    if (range.ipstart.paragraph.get() == range.ipend.paragraph.get()) {
        spread.kind = Spread::OneParagraph;
        spread.s = spread.e = range.ipstart.paragraph;
        spread.objects = { spread.s };
        return spread;
    }
    // Two paragraphs in different cells of one table both lead to that table here, which makes the
    // spread OneTable.
    spread.s = container.immediateChildDocumentObject(range.ipstart.paragraph);
    spread.e = container.immediateChildDocumentObject(range.ipend.paragraph);
    if (!spread.s || !spread.e)
        return spread;
    if (spread.s == spread.e) {
        // A child that is not a table counts as OneParagraph even when two different paragraphs
        // led to it, so applyStyle casts s again before using it as a paragraph.
        spread.kind = DynamicCast<Table>(spread.s) ? Spread::OneTable : Spread::OneParagraph;
        spread.objects = { spread.s };
        return spread;
    }
    const int64_t i = container.indexOfObject(spread.s);
    const int64_t j = container.indexOfObject(spread.e);
    // A start that comes after the end, say i = 4 and j = 2, stays None: nothing is formatted and
    // the ends are not swapped.
    if (i < 0 || j < i)
        return spread;
    spread.kind = Spread::Several;
    // Entries that are not document objects are skipped, so objects can hold fewer than j - i + 1
    // items. Its first and last are still s and e.
    for (int64_t k = i; k <= j; ++k) {
        if (auto* object = DynamicCast<DocumentObject>(container.objectAtIndex(k)))
            spread.objects.push_back(object);
    }
    return spread;
}

// Each end's character index in its paragraph, put back after a change.
struct SavedEnds {
    // Has to be built before the change, while each end still names a valid block and offset. An
    // end without a paragraph stores 0, which restore never uses.
    explicit SavedEnds(const SelectionRange& range)
        : start(range.ipstart.paragraph ? range.ipstart.paragraph->charIndexOfInsertionPoint(range.ipstart) : 0),
          end(range.ipend.paragraph ? range.ipend.paragraph->charIndexOfInsertionPoint(range.ipend) : 0)
    {
    }
    // Finds block and offset again from the character index first, then the point on the page,
    // because updateInsertionPointPosition reads the block and offset. Call it once the lines are
    // re-broken.
    void restore(DocumentObjectContainer& container, SelectionRange& range) const
    {
        if (range.ipstart.paragraph)
            range.ipstart.paragraph->updateInsertionPoint(range.ipstart, start);
        if (range.ipend.paragraph)
            range.ipend.paragraph->updateInsertionPoint(range.ipend, end);
        container.updateInsertionPointPosition(range.ipstart);
        container.updateInsertionPointPosition(range.ipend);
    }
    uint32_t start;
    uint32_t end;
};

void Rebreak(DocumentObject& object)
{
    object.recalculateLines();
}

// A margin in view units: truncated toward zero, within 32 bits.
int32_t MarginOf(double margin) noexcept
{
    // Only NaN differs from itself. It has to go before the clamp, which would hand it through to
    // a cast with no defined result.
    if (!(margin == margin))
        return 0;
    // The clamp comes before the cast, as converting a double outside the 32-bit range is
    // undefined. 12.9 gives 12, -12.9 gives -12 and 1e12 gives INT32_MAX.
    return static_cast<int32_t>(std::clamp(std::trunc(margin), double(INT32_MIN), double(INT32_MAX)));
}

void SetSpacing(DocumentObject& object, double multiplier)
{
    // Objects other than paragraphs keep their spacing; setLineSpacingMultiplier still re-breaks
    // them.
    if (auto* paragraph = DynamicCast<Paragraph>(&object))
        paragraph->SetLineSpacingMultiplier(multiplier);
}

} // namespace

void DocumentObjectContainer::applyStyle(const StyleChange& change, SelectionRange& range)
{
    // Taken ahead of every style call, since restyling part of a paragraph can leave an end's
    // block and offset out of date.
    const SavedEnds saved(range);
    const Spread spread = Classify(*this, range);
    if (spread.kind == Spread::OneParagraph) {
        if (auto* p = DynamicCast<Paragraph>(spread.s)) {
            p->updateStyle(change, range);
            bool scratch = false;
            // The rectangle spans the paragraph's width with both scaled margins added back: a
            // width of 400 with margins of 30 and 10 gives 440. The first term is widened to 64
            // bits, so the whole sum is done there and cannot overflow.
            p->recalculateLines(
                LayoutRect {
                    0, 0, static_cast<double>(int64_t(p->width) + p->leftMarginScaled() + p->rightMarginScaled()), 0 },
                &scratch, 0);
        }
    } else if (spread.kind == Spread::OneTable) {
        static_cast<Table*>(spread.s)->updateStyle(change);
    } else if (spread.kind == Spread::Several) {
        // The first paragraph is styled from the start point to its end, the last from its
        // beginning to the end point, and those between in full. A table is styled whole, even
        // when the selection starts or ends inside it.
        for (DocumentObject* object : spread.objects) {
            if (auto* table = DynamicCast<Table>(object))
                table->updateStyle(change);
            else if (auto* p = DynamicCast<Paragraph>(object)) {
                if (object == spread.s)
                    p->updateStyleToEndFromInsertionPoint(change, range.ipstart);
                else if (object == spread.e)
                    p->updateStyleFromStartToInsertionPoint(change, range.ipend);
                else
                    p->updateStyle(change);
            }
            Rebreak(*object);
        }
    }
    // Comes last because the ends' points are worked out from the new lines.
    saved.restore(*this, range);
}

void DocumentObjectContainer::applyStyle(const StyleChange& change, InsertionPoint& ip)
{
    if (ip.paragraph)
        ip.paragraph->applyStyle(change, ip);
}

// Reports whether at least one child changed. Lines are not re-broken here; that is left to the
// caller.
bool DocumentObjectContainer::updateStyle(const StyleChange& change)
{
    bool changed = false;
    for (const Ref<BaseChildObject>& child : objects()) {
        // The call stands left of the || on purpose: with changed first, short-circuiting would
        // skip every child after the first one that changed.
        if (auto* p = DynamicCast<Paragraph>(child.get()))
            changed = p->updateStyle(change) || changed;
        else if (auto* table = DynamicCast<Table>(child.get()))
            changed = table->updateStyle(change) || changed;
    }
    return changed;
}

void DocumentObjectContainer::setLineSpacingMultiplier(double multiplier, SelectionRange& range)
{
    const Spread spread = Classify(*this, range);
    for (DocumentObject* object : spread.objects) {
        SetSpacing(*object, multiplier);
        Rebreak(*object);
    }
    // The ends keep their block and offset and only get a new point, so it is enough to do this
    // once all the objects are re-broken.
    updateInsertionPointPosition(range.ipstart);
    updateInsertionPointPosition(range.ipend);
}

void DocumentObjectContainer::setLineSpacingMultiplier(double multiplier, InsertionPoint& ip)
{
    if (!ip.paragraph)
        return;
    ip.paragraph->SetLineSpacingMultiplier(multiplier);
    ip.paragraph->recalculateLines();
    updateInsertionPointPosition(ip);
}

void DocumentObjectContainer::setParagraphTopMargin(double margin, SelectionRange& range)
{
    // Tables in the selection take the margin as well, as it is set on the object itself and not
    // on its paragraphs.
    for (DocumentObject* object : Classify(*this, range).objects) {
        object->topMargin = MarginOf(margin);
        Rebreak(*object);
    }
    updateInsertionPointPosition(range.ipstart);
    updateInsertionPointPosition(range.ipend);
}

void DocumentObjectContainer::setParagraphBottomMargin(double margin, SelectionRange& range)
{
    for (DocumentObject* object : Classify(*this, range).objects) {
        object->bottomMargin = MarginOf(margin);
        Rebreak(*object);
    }
    updateInsertionPointPosition(range.ipstart);
    updateInsertionPointPosition(range.ipend);
}

void DocumentObjectContainer::setParagraphTopMargin(double margin, InsertionPoint& ip)
{
    if (!ip.paragraph)
        return;
    ip.paragraph->topMargin = MarginOf(margin);
    ip.paragraph->recalculateLines();
    updateInsertionPointPosition(ip);
}

void DocumentObjectContainer::setParagraphBottomMargin(double margin, InsertionPoint& ip)
{
    if (!ip.paragraph)
        return;
    ip.paragraph->bottomMargin = MarginOf(margin);
    ip.paragraph->recalculateLines();
    updateInsertionPointPosition(ip);
}

// The bounds passed in hold for a single paragraph or table. With several children they are
// replaced by the container's own, 0 to width - 5, so a width of 600 allows up to 595.
void DocumentObjectContainer::indent(int32_t step, SelectionRange& range, int32_t minimum, int32_t maximum)
{
    const SavedEnds saved(range);
    const Spread spread = Classify(*this, range);
    if (spread.kind == Spread::Several) {
        minimum = 0;
        maximum = width - 5;
    }
    for (DocumentObject* object : spread.objects)
        object->indentBy(step, minimum, maximum);
    saved.restore(*this, range);
}

// Hands the same step and bounds down to each child. It neither renumbers lists nor moves a caret.
void DocumentObjectContainer::indentBy(int32_t step, int32_t minimum, int32_t maximum)
{
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* object = DynamicCast<DocumentObject>(child.get()))
            object->indentBy(step, minimum, maximum);
    }
}

void DocumentObjectContainer::indentLeftAtSelectionRange(SelectionRange& range)
{
    indent(-30, range, 0, width - 5);
}

void DocumentObjectContainer::indentRightAtSelectionRange(SelectionRange& range)
{
    indent(30, range, 0, width - 5);
}

void DocumentObjectContainer::indentLeftAtInsertionPoint(InsertionPoint& ip)
{
    // Only a direct child of this container is handled; a paragraph in a table's cell belongs to
    // another container and is left alone.
    Paragraph* q = ip.paragraph;
    if (!q || q->parent() != this)
        return;
    // Must run before the indent, while q->level is still the old level. With items 1, 2, 3 and
    // the caret in 2, the third item is found here and restarts at 1.
    if (DocumentObject* next = nextDocumentObject(q, q->level); next && next->bulletNumber > 0) {
        // The items after q at its old level start a list of their own.
        next->bulletNumber = 1;
        renumberFollowingParagraphs(*next);
    }
    const uint32_t k = q->charIndexOfInsertionPoint(ip);
    q->indentBy(-30, 0, width - 5);
    q->updateInsertionPoint(ip, k);
    updateInsertionPointPosition(ip);
    // q->level is now the level after the indent, so this finds the item q follows there and lets
    // the numbering run on from it through q.
    if (DocumentObject* previous = previousDocumentObject(q, q->level); previous && previous->bulletNumber > 0)
        renumberFollowingParagraphs(*previous);
}

void DocumentObjectContainer::indentRightAtInsertionPoint(InsertionPoint& ip)
{
    Paragraph* q = ip.paragraph;
    if (!q || q->parent() != this)
        return;
    // Kept because the indent can change q->level, and the list that q leaves has to be found by
    // its old level.
    const int32_t oldLevel = q->level;
    const uint32_t k = q->charIndexOfInsertionPoint(ip);
    q->indentBy(30, 0, width - 5);
    q->updateInsertionPoint(ip, k);
    updateInsertionPointPosition(ip);
    // Runs the old level's numbering again from the item before q, closing the gap q leaves: of
    // items 1, 2, 3 with 2 indented, the third follows on from 1.
    if (DocumentObject* previous = previousDocumentObject(q, oldLevel); previous && previous->bulletNumber > 0)
        renumberFollowingParagraphs(*previous);
    if (q->bulletNumber <= 0)
        return;
    // At the new level q either joins the numbered list before it or, with no object before it
    // there, starts one at 1. The items after q are then numbered from it.
    if (DocumentObject* previous = previousDocumentObject(q, q->level)) {
        if (previous->bulletNumber > 0)
            renumberFollowingParagraphs(*previous);
    } else
        q->bulletNumber = 1;
    renumberFollowingParagraphs(*q);
}

void DocumentObjectContainer::setBulleted(bool bulleted, bool numbering)
{
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* table = DynamicCast<Table>(child.get()))
            table->setBulletedAll(bulleted, numbering);
        else if (auto* object = DynamicCast<DocumentObject>(child.get()))
            object->setBulleted(bulleted, true, numbering);
    }
}

void DocumentObjectContainer::bullet(bool bullet, InsertionPoint& ip, bool numbering, bool toggle)
{
    Paragraph* p = ip.paragraph;
    if (!p)
        return;
    const bool b = p->isBulleted();
    // With toggle, asking for bullets on a bulleted paragraph turns them off. Without it the
    // paragraph stays bulleted, and the second argument is false because the state does not
    // change.
    p->setBulleted(bullet && !(toggle && b), toggle || bullet != b, numbering);
    updateInsertionPointPosition(ip);
}

namespace {

// A table passes the list flags to every cell and numbers on through them.
void SetBulletedOn(DocumentObject& object, bool bulleted, bool indent, bool numbering)
{
    if (auto* table = DynamicCast<Table>(&object)) {
        table->setBulletedAll(bulleted, numbering);
        table->renumberParagraphs();
    } else
        object.setBulleted(bulleted, indent, numbering);
}

} // namespace

void DocumentObjectContainer::bullet(bool bullet, SelectionRange& range, bool numbering, bool toggle)
{
    const Spread spread = Classify(*this, range);
    if (spread.kind == Spread::OneParagraph) {
        // Passes the start only; the end's point is brought up to date at the bottom, with the
        // start's.
        this->bullet(bullet, range.ipstart, numbering, toggle);
    } else if (spread.kind == Spread::OneTable) {
        auto* table = static_cast<Table*>(spread.s);
        // A table's state is read from its first paragraph; a table without one counts as not
        // bulleted.
        Paragraph* first = table->firstParagraph();
        const bool b = first && first->isBulleted();
        SetBulletedOn(*table, bullet && !(toggle && b), toggle || bullet != b, numbering);
    } else if (spread.kind == Spread::Several) {
        // The first child's state decides for the whole selection, so a mixed one ends up uniform:
        // with toggle on and the first child bulleted, all of them lose their bullets.
        const bool m = spread.s->isBulleted();
        const bool bulleted = bullet && !(toggle && m);
        const bool indent = toggle || bullet != m;
        SetBulletedOn(*spread.s, bulleted, true, numbering);
        // The first and last children are left out, as they are handled separately: of four
        // objects this touches 1 and 2. Writing k + 1 < size avoids subtracting from an unsigned
        // size.
        for (size_t k = 1; k + 1 < spread.objects.size(); ++k)
            SetBulletedOn(*spread.objects[k], bulleted, indent, numbering);
        for (size_t k = 0; k + 1 < spread.objects.size(); ++k)
            renumberFollowingParagraphs(*spread.objects[k]);
        SetBulletedOn(*spread.e, bulleted, indent, numbering);
        // The last child got its flags after the loop above had numbered the rest, so the
        // numbering runs once more from the first child to take it in.
        renumberFollowingParagraphs(*spread.s);
    }
    updateInsertionPointPosition(range.ipstart);
    updateInsertionPointPosition(range.ipend);
}

// Looks only at the start of the selection, in line with bullet(), where the first object's state
// decides.
bool DocumentObjectContainer::IsBulletedAtSelectionRange(const SelectionRange& range)
{
    if (range.ipstart.paragraph && range.ipstart.paragraph.get() == range.ipend.paragraph.get())
        return range.ipstart.paragraph->isBulleted();
    DocumentObject* s = range.ipstart.paragraph ? immediateChildDocumentObject(range.ipstart.paragraph) : nullptr;
    if (auto* table = DynamicCast<Table>(s)) {
        Paragraph* first = table->firstParagraph();
        return first && first->isBulleted();
    }
    return s && s->isBulleted();
}

bool DocumentObjectContainer::IsBulletedAtInsertionPoint(const InsertionPoint& ip)
{
    return ip.paragraph && ip.paragraph->isBulleted();
}

void DocumentObjectContainer::setAlignment(int32_t alignment)
{
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* object = DynamicCast<DocumentObject>(child.get()))
            object->setAlignmentAll(alignment);
    }
}

void DocumentObjectContainer::setAlignment(int32_t alignment, InsertionPoint& ip)
{
    if (!ip.paragraph)
        return;
    ip.paragraph->alignment = alignment;
    // Alignment moves a line's drawn start and not its breaks, so the caret's point is all that is
    // recomputed here.
    updateInsertionPointPosition(ip);
}

void DocumentObjectContainer::setAlignment(int32_t alignment, SelectionRange& range)
{
    const SavedEnds saved(range);
    for (DocumentObject* object : Classify(*this, range).objects)
        object->setAlignmentAll(alignment);
    saved.restore(*this, range);
}

} // namespace kelmo::wp
