// The package side of the model's content, paragraph, table, note and
// bookmark edits: each operation finds its elements from the paragraph or
// table element the model node is linked to, changes the part's tree in
// place and marks the part changed, so that a save writes that part again
// and every other entry as it was read.

#include "Engine/DOCX/DOCXDocument.h"

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCX/DOCXRunProperties.h"
#include "Engine/DOCX/DOCXSectionProperties.h"
#include "Engine/DOCX/DOCXTable.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/TabInfo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// The element's parent and its index there; null parent when the element
// is not in the tree (or is its root).
XMLTag* MirrorParentOf(XMLDocument* tree, XMLTag* element, int32_t& index)
{
    // Index -1 with a null parent is the failure answer for a missing tree, a null element, the
    // root itself or an element that the lookup does not find. Callers that add 1 to the index
    // must test the parent too, because -1 would otherwise turn into 0.
    index = -1;
    if (!tree || !tree->GetRootTag() || !element || tree->GetRootTag() == element)
        return nullptr;
    // Found around the last path looked up: paragraphs edited in turn cost
    // no search of the whole body each.
    XMLTag* parent = nullptr;
    uint32_t at = 0;
    if (!XMLNamespaceScope::FindParent(*tree->GetRootTag(), *element, parent, at))
        return nullptr;
    // The index is a position in the parent's list of child tags as it stands now. Inserting or
    // deleting a sibling in front of the element makes it stale, so callers look it up again after
    // such a change.
    index = static_cast<int32_t>(at);
    return parent;
}

// The declarations in force at the element's parent.
XMLNamespaceScope MirrorScopeAbove(XMLDocument* tree, XMLTag* element)
{
    XMLNamespaceScope scope;
    // EnterPath takes in the declarations along the path down to the element, and Leave then drops
    // the element's own. What remains fits the names of the element and its siblings. For the
    // root, or an element outside the tree, the scope returned is empty.
    if (tree && tree->GetRootTag() && element && tree->GetRootTag() != element
        && scope.EnterPath(*tree->GetRootTag(), *element))
        scope.Leave();
    return scope;
}

// The chain from the root down to the element (both included); empty when
// the element is not in the tree.
std::vector<XMLTag*> MirrorAncestry(XMLDocument* tree, XMLTag* element)
{
    std::vector<XMLTag*> chain;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !element)
        return chain;
    XMLTag* at = element;
    // Each step climbs one level; the tree's depth bounds the loop.
    while (at && at != root) {
        // The chain is gathered from the element upwards and reversed at the end, so that index 0
        // is the root and the last entry is the element. DeleteContent relies on that order when
        // it compares two chains from the front.
        chain.push_back(at);
        XMLTag* parent = nullptr;
        // FindSubTagIndex searches below the root and hands back the parent it found. A negative
        // index means the element has been detached, and an empty chain is returned rather than a
        // partial one, so callers need to test only for emptiness.
        if (root->FindSubTagIndex(at, parent) < 0 || !parent)
            return {};
        at = parent;
    }
    if (at != root)
        return {};
    chain.push_back(root);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The "w:p" elements under the element in document order, not entering
// paragraphs (text boxes belong to their drawing's paragraph).
std::vector<XMLTag*> MirrorParagraphsUnder(XMLDocument* tree, XMLTag* element)
{
    std::vector<XMLTag*> found;
    if (!element)
        return found;
    // One level of the walk: the tag, the index of the child to visit next and the declarations in
    // force inside the tag. Keeping the scope per level means that going back up needs no undoing
    // of declarations.
    struct Frame {
        XMLTag* tag;
        uint32_t next;
        XMLNamespaceScope scope;
    };
    std::vector<Frame> stack;
    XMLNamespaceScope scope = MirrorScopeAbove(tree, element);
    // An element that is itself a paragraph is the whole answer. Its name is read in the scope
    // above it, before its own declarations are entered for its children.
    if (DOCXNameIsW(scope, *element, u"p"))
        return { element };
    scope.Enter(*element);
    stack.push_back({ element, 0, scope });
    while (!stack.empty()) {
        // This reference into the vector is valid only until the next push_back, which may move
        // the frames. The child's scope is therefore copied out of it first, and it is not used
        // again after the push.
        Frame& top = stack.back();
        if (top.next >= top.tag->GetSubTagCount()) {
            stack.pop_back();
            continue;
        }
        // The position advances before the child is looked at, so the walk resumes at the
        // following sibling once the child's frame has been popped.
        XMLTag* child = top.tag->GetSubTag(top.next++);
        if (!child)
            continue;
        if (DOCXNameIsW(top.scope, *child, u"p")) {
            found.push_back(child);
            // A paragraph gets no frame of its own, which is what keeps the paragraphs of text
            // boxes inside it out of the result.
            continue;
        }
        XMLNamespaceScope inner = top.scope;
        inner.Enter(*child);
        stack.push_back({ child, 0, std::move(inner) });
    }
    return found;
}

// The column count, with the spacing the section has (708 twips when it
// names none).
void SetSectionColumnCount(DOCXPart* part, XMLTag* sectPr, uint32_t count)
{
    int32_t space = 708;
    if (XMLTag* cols = part->Find(sectPr, u"cols")) {
        // A missing or empty attribute leaves the default of 708. The cap is applied while the
        // number is still unsigned, so the cast to signed cannot wrap: a value of 900000 becomes
        // 31680.
        RefPtr<String> held = part->GetAttribute(cols, u"space");
        if (held && !held->IsEmpty())
            space = static_cast<int32_t>(std::min<uint32_t>(DOCXHelper::LeadingUnsigned(held.get()), 31680));
    }
    DOCXSectionProperties::Create(part, sectPr)->SetColumns(count, space);
}

// Whether a body-level child takes glyphs in the model (paragraph, table,
// block content control).
bool MirrorIsBlock(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    return DOCXNameIsW(scope, tag, u"p") || DOCXNameIsW(scope, tag, u"tbl") || DOCXNameIsW(scope, tag, u"sdt");
}

// The block that follows element in its parent, none at the end.
XMLTag* MirrorNextBlock(XMLDocument* tree, XMLTag* element)
{
    // The search begins one past the element's index and skips children that are no blocks, such
    // as bookmark marks. Siblings share a parent, so the one scope serves for testing each of
    // them.
    int32_t index = -1;
    XMLTag* parent = MirrorParentOf(tree, element, index);
    XMLNamespaceScope scope = MirrorScopeAbove(tree, element);
    for (uint32_t i = static_cast<uint32_t>(index) + 1; parent && i < parent->GetSubTagCount(); ++i)
        if (MirrorIsBlock(scope, *parent->GetSubTag(i)))
            return parent->GetSubTag(i);
    return nullptr;
}

// The first (or last) paragraph of a block content control, those nested
// in it included; none for any other block or one that starts (or ends)
// with a table.
XMLTag* MirrorEdgeParagraphOfControl(const XMLNamespaceScope& above, XMLTag* block, bool last)
{
    XMLNamespaceScope scope = above;
    // Each turn goes one content control deeper, with the scope entered for the control and then
    // for its content. The limit of 64 levels bounds the loop. A table as the edge block fails the
    // name test here and ends the search with null.
    for (int depth = 0; block && depth < 64 && DOCXNameIsW(scope, *block, u"sdt"); ++depth) {
        scope.Enter(*block);
        XMLTag* content = nullptr;
        for (uint32_t i = 0; i < block->GetSubTagCount() && !content; ++i)
            if (DOCXNameIsW(scope, *block->GetSubTag(i), u"sdtContent"))
                content = block->GetSubTag(i);
        // A control without a "w:sdtContent" child has no paragraph to offer, whichever edge was
        // asked for.
        if (!content)
            return nullptr;
        scope.Enter(*content);
        XMLTag* edge = nullptr;
        const uint32_t count = content->GetSubTagCount();
        for (uint32_t n = 0; n < count && !edge; ++n) {
            // With last set the children are read backwards: for a count of 3 the indexes are 2,
            // 1, 0. Children that are no blocks are passed over, so a bookmark mark at the edge
            // does not hide the paragraph beside it.
            XMLTag* child = content->GetSubTag(last ? count - 1 - n : n);
            if (MirrorIsBlock(scope, *child))
                edge = child;
        }
        if (edge && DOCXNameIsW(scope, *edge, u"p"))
            return edge;
        // The edge block is a nested control, a table or null here. Only a nested control lets the
        // loop go on.
        block = edge;
    }
    return nullptr;
}

XMLTag* MirrorFirstParagraphOfControl(const XMLNamespaceScope& above, XMLTag* block)
{
    return MirrorEdgeParagraphOfControl(above, block, false);
}

// The paragraph's glyphs with its mark, the last one.
uint32_t MirrorLengthWithMark(const DOCXParagraph& paragraph)
{
    // A paragraph of five glyphs gives 6 and an empty one gives 1, so 0 is left to mean that there
    // is no element. Callers test for 0 before subtracting 1, as the lengths are unsigned and
    // would wrap.
    return paragraph.GetElement() ? paragraph.GetGlyphLength() + 1 : 0;
}

// A paragraph that keeps content joins the paragraph after it (heir), the
// first of the block top that follows it, as the model joins them: the
// heir's runs come to this paragraph's end and the heir goes, with the
// outermost of its content controls it leaves holding no paragraph. False,
// and nothing changed, when the runs cannot be moved.
bool MirrorJoinParagraph(
    DOCXDocument& package, DOCXDocumentObject& first, const DOCXParagraph& paragraph, XMLTag& top, XMLTag& heir)
{
    XMLDocument* tree = first.GetXMLDocument();
    const uint32_t length = MirrorLengthWithMark(paragraph);
    const uint32_t moving = MirrorLengthWithMark(*DOCXParagraph::Create(tree, &heir));
    // All checks stand before the first change to the tree, so that a refusal leaves both
    // paragraphs as they were. Joining a paragraph to itself is refused as well.
    if (length == 0 || moving == 0 || first.GetElement() == &heir)
        return false;
    Ref<DOCXDocumentObject> source = DOCXDocumentObject::Create(tree, &heir);
    // The insertion point length - 1 lies just before this paragraph's mark, and moving - 1 leaves
    // the heir's own mark behind. With 4 glyphs here and 3 in the heir, 3 glyphs go in at offset
    // 4. An empty heir has nothing to move and skips the call.
    if (moving > 1 && !package.MoveContent(source.get(), 0, &first, length - 1, moving - 1))
        return false;
    // The ancestry has to be taken before the heir is deleted, since a detached element can no
    // longer be found from the root.
    const std::vector<XMLTag*> chain = MirrorAncestry(tree, &heir);
    int32_t index = -1;
    if (XMLTag* parent = MirrorParentOf(tree, &heir, index))
        parent->DeleteSubTagAtIndex(static_cast<uint32_t>(index));
    // The walk runs from top down to the heir's parent and leaves out the heir, the last entry of
    // the chain. When top is the heir itself there is no enclosing control to clear away and the
    // loop does not run.
    const auto from = std::find(chain.begin(), chain.end(), &top);
    for (auto it = from; &top != &heir && it != chain.end() && it + 1 != chain.end(); ++it)
        if (MirrorParagraphsUnder(tree, *it).empty()) {
            if (XMLTag* parent = MirrorParentOf(tree, *it, index))
                parent->DeleteSubTagAtIndex(static_cast<uint32_t>(index));
            // Removing the outermost empty container takes those inside it along, so the walk ends
            // here. Going on would look at tags that are no longer in the tree.
            break;
        }
    return true;
}

Ref<String> MirrorNumber(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

// Half away from zero, held to 16 bits signed.
int32_t MirrorTwips16(double value)
{
    // NaN and the infinities become 0, as neither rounding nor clamping would give them a usable
    // value. Clamping comes before the cast so that the conversion stays in range: 0.5 gives 1,
    // -0.5 gives -1 and 40000 gives 32767.
    if (!std::isfinite(value))
        return 0;
    double rounded = std::round(value);
    return static_cast<int32_t>(std::clamp(rounded, -32768.0, 32767.0));
}

} // namespace

// ---- Element lookups ----

Ref<DOCXParagraph> DOCXDocument::ParagraphOf(DOCXDocumentObject* element)
{
    // An object that already is a paragraph is used itself rather than wrapped a second time, so
    // what is done through the result is done on the caller's own object. Anything else gets a new
    // wrapper over the same tree and element. Callers check the element for null first.
    Ref<DOCXParagraph> paragraph = DynamicCast<DOCXParagraph>(element)
        ? Ref<DOCXParagraph>(*static_cast<DOCXParagraph*>(element))
        : DOCXParagraph::Create(element->GetXMLDocument(), element->GetElement());
    // Properties made through it belong to the main part only.
    if (m_pMainDocumentPart && element->GetXMLDocument() == m_pMainDocumentPart->GetXMLDocument())
        paragraph->SetPackage(this);
    return paragraph;
}

XMLTag* DOCXDocument::GetBodyTag() const
{
    XMLDocument* tree = m_pMainDocumentPart ? m_pMainDocumentPart->GetXMLDocument() : nullptr;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return nullptr;
    XMLNamespaceScope scope;
    // The root's declarations are entered first, since the prefix of "w:body" is normally declared
    // on the root itself.
    scope.Enter(*root);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        if (DOCXNameIsW(scope, *root->GetSubTag(i), u"body"))
            return root->GetSubTag(i);
    }
    return nullptr;
}

// ---- Text edits ----

bool DOCXDocument::MergeParagraphs(DOCXParagraph& paragraph, DOCXDocumentObject* link)
{
    // The paragraph that joins, past the bookmark marks between the two:
    // section boxes that point at it move to the one it joins.
    XMLDocument* tree = paragraph.GetXMLDocument();
    int32_t index = -1;
    XMLTag* parent = MirrorParentOf(tree, paragraph.GetElement(), index);
    XMLTag* following = nullptr;
    if (parent) {
        XMLNamespaceScope scope = MirrorScopeAbove(tree, paragraph.GetElement());
        // The next paragraph is noted before the merge, while it still has its place in the tree.
        // The scan steps over bookmark marks alone: a table, a content control or anything else
        // ends it with following left null.
        for (uint32_t i = static_cast<uint32_t>(index) + 1; i < parent->GetSubTagCount() && !following; ++i) {
            XMLTag* child = parent->GetSubTag(i);
            if (DOCXNameIsW(scope, *child, u"p"))
                following = child;
            else if (!DOCXNameIsW(scope, *child, u"bookmarkStart") && !DOCXNameIsW(scope, *child, u"bookmarkEnd"))
                break;
        }
    }
    // The boxes are moved only after the merge has succeeded. On failure both paragraphs remain,
    // and the boxes must go on pointing at their own.
    if (!paragraph.MergeWithNext())
        return false;
    if (following)
        ObjectReplaced(following, link);
    return true;
}

bool DOCXDocument::InsertParagraphText(DOCXDocumentObject* element, uint32_t offset, std::u16string_view text)
{
    // Cleared before the arguments are checked, so that a failed insertion does not leave the
    // content of an earlier one behind as the last text taken.
    m_pLastTextTaken = nullptr;
    if (!element || !element->GetElement())
        return false;
    // The object returned is the one that took the text, and null means nothing was inserted. In
    // that case the part is not marked changed.
    RefPtr<Object> took = ParagraphOf(element)->InsertText_(text, offset, m_pTypingAuthor.get());
    if (!took)
        return false;
    XMLTag* run = nullptr;
    // The content is remembered only when it is a tag that stands under this paragraph's element.
    // The lookup also fills in the tag's parent, which is the run the content object is built
    // with.
    if (auto* content = DynamicCast<XMLTag>(took.get());
        content && element->GetElement()->FindSubTagIndex(content, run) >= 0 && run)
        m_pLastTextTaken = DOCXRunContent::Create(element->GetXMLDocument(), content, run);
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

RefPtr<Object> DOCXDocument::CreateParagraph(DOCXDocumentObject* element, uint32_t offset)
{
    if (!element || !element->GetElement())
        return nullptr;
    // Split returns the new paragraph, or null when it could not divide this one. The part is
    // marked only for a real split, and the caller gets the result as it is.
    RefPtr<DOCXParagraph> made = ParagraphOf(element)->Split(offset);
    if (made)
        MarkPartChanged(element->GetXMLDocument());
    return made;
}

bool DOCXDocument::DeleteContent(
    DOCXDocumentObject* first, uint32_t firstOffset, DOCXDocumentObject* last, uint32_t lastOffset, uint32_t count)
{
    // The count serves as a test for an empty request and no more. How far the deletion reaches
    // comes from the two offsets.
    if (!first || !first->GetElement() || count == 0)
        return false;
    // Without a last element the range lies in the first paragraph, and the branch for a single
    // element below handles it.
    if (!last)
        last = first;
    XMLDocument* tree = first->GetXMLDocument();
    // Both ends must be in the same tree, because everything below compares tags and indexes under
    // one root. A range from the body into a header is refused here.
    if (!last->GetElement() || last->GetXMLDocument() != tree)
        return false;
    XMLTag* start = first->GetElement();
    XMLTag* end = last->GetElement();
    Ref<DOCXParagraph> p = ParagraphOf(first);
    bool changed = false;
    if (start == end) {
        uint32_t length = MirrorLengthWithMark(*p);
        if (length == 0)
            return false;
        // The text part of the deletion stops short of the mark. For 5 glyphs the length is 6, so
        // a range from 2 to 6 deletes glyphs 2 to 5 here and leaves the mark to the next step. A
        // range from 2 to 5 never touches the mark.
        uint32_t stop = std::min(lastOffset, length - 1);
        if (firstOffset < stop)
            changed |= p->DeleteContent(firstOffset, stop);
        // The length was taken before the glyphs went, which is right for this comparison:
        // lastOffset counts in the paragraph as it was before the edit.
        if (lastOffset >= length) {
            // The mark goes: the next paragraph joins this one, which keeps
            // its own properties. An empty paragraph that cannot join (a
            // table follows) goes itself; one that still holds content
            // stays, as the join cannot be made.
            if (MergeParagraphs(*p, first)) {
                changed = true;
            } else if (length == 1) {
                int32_t index = -1;
                XMLTag* parent = MirrorParentOf(tree, start, index);
                XMLNamespaceScope scope = MirrorScopeAbove(tree, start);
                bool followed = false;
                XMLTag* next = nullptr;
                for (uint32_t i = static_cast<uint32_t>(index) + 1; parent && i < parent->GetSubTagCount(); ++i)
                    if (MirrorIsBlock(scope, *parent->GetSubTag(i))) {
                        // The first block after the paragraph is kept as next, while later ones
                        // merely confirm followed. A paragraph with no block after it is left
                        // alone, so the last block of a cell or of the body is not removed here.
                        next = next ? next : parent->GetSubTag(i);
                        followed = true;
                    }
                if (parent && followed) {
                    // The model keeps this paragraph and moves the next
                    // one's content into it; when that is the first
                    // paragraph of a content control, this object stands
                    // for that element from now on, or it would point at
                    // the one deleted here.
                    XMLTag* heir = MirrorFirstParagraphOfControl(scope, next);
                    // Boxes are matched by the element their object holds, so they are moved while
                    // the old element is still in the tree. Deletion follows, and Rebind comes
                    // last, after which first answers for the heir.
                    if (heir)
                        ObjectReplaced(start, first);
                    parent->DeleteSubTagAtIndex(static_cast<uint32_t>(index));
                    if (heir)
                        first->Rebind(heir);
                    changed = true;
                }
            } else if (XMLTag* control = MirrorNextBlock(tree, start)) {
                // The heir is null when the block is a table or a control that starts with one.
                // Nothing changes then beyond the glyphs already deleted.
                XMLTag* heir = MirrorFirstParagraphOfControl(MirrorScopeAbove(tree, start), control);
                int32_t index = -1;
                XMLTag* parent = MirrorParentOf(tree, start, index);
                if (heir && parent && MirrorJoinParagraph(*this, *first, *p, *control, *heir))
                    changed = true;
            }
        }
        if (changed)
            MarkPartChanged(tree);
        return changed;
    }

    // The ends lie in different elements from here on. The two chains from the root show the
    // deepest container they share and the child of it that leads to each end.
    std::vector<XMLTag*> startChain = MirrorAncestry(tree, start);
    std::vector<XMLTag*> endChain = MirrorAncestry(tree, end);
    if (startChain.empty() || endChain.empty())
        return false;
    // Counts how far the chains run together. For a start in a cell, with body, table, row, cell
    // and paragraph on its chain, and an end directly in the body, the shared container is the
    // body. The start's top is then the table and the end's top is the paragraph itself.
    size_t common = 0;
    while (common + 1 < startChain.size() && common + 1 < endChain.size()
        && startChain[common + 1] == endChain[common + 1])
        ++common;
    XMLTag* container = startChain[common];
    if (common + 1 >= startChain.size() || common + 1 >= endChain.size())
        return false; // one holds the other: not a range the model makes
    XMLTag* startTop = startChain[common + 1];
    XMLTag* endTop = endChain[common + 1];
    int32_t startIndex = container->GetSubTagIndex(startTop);
    int32_t endIndex = container->GetSubTagIndex(endTop);
    // The end's block must come after the start's. A range given backwards, or a child not found
    // in the container, is refused before anything has changed.
    if (startIndex < 0 || endIndex <= startIndex)
        return false;
    // Taken above the start's block, this scope fits any direct child of the container, and it is
    // used for the block tests from here to the end of the method.
    XMLNamespaceScope scope = MirrorScopeAbove(tree, startTop);

    // The end first, so that the start's indexes stay valid.
    bool endGone = false;
    // The end is a direct child of the container. It loses its text up to the offset but keeps its
    // element, even if the range covers its mark, because the joining further down decides what
    // becomes of it.
    if (endTop == end) {
        Ref<DOCXParagraph> q = ParagraphOf(last);
        uint32_t length = MirrorLengthWithMark(*q);
        uint32_t stop = length ? std::min(lastOffset, length - 1) : 0;
        if (stop > 0)
            changed |= q->DeleteContent(0, stop);
    } else {
        std::vector<XMLTag*> inside = MirrorParagraphsUnder(tree, endTop);
        uint32_t length = MirrorLengthWithMark(*DOCXParagraph::Create(tree, end));
        // The end's block goes whole when the end is its last paragraph and the range reaches past
        // that paragraph's mark. The deletion itself waits until the start has been dealt with, so
        // endIndex still holds for the heir search.
        if (!inside.empty() && inside.back() == end && lastOffset >= length) {
            endGone = true;
        } else {
            // Part of a table: the text of its paragraphs up to the end.
            for (XMLTag* each : inside) {
                Ref<DOCXParagraph> q = DOCXParagraph::Create(tree, each);
                uint32_t l = MirrorLengthWithMark(*q);
                // Paragraphs in front of the end lose all their glyphs, and the end loses those
                // before lastOffset. The marks stay, so the cells keep their paragraphs. The tests
                // on l keep the unsigned subtraction from wrapping for a length of 0.
                uint32_t stop = each == end ? std::min(lastOffset, l ? l - 1 : 0) : (l ? l - 1 : 0);
                if (stop > 0)
                    changed |= q->DeleteContent(0, stop);
                if (each == end)
                    break;
            }
        }
    }
    // The model keeps the first paragraph for what follows the range. When
    // the start's element goes here, the paragraph that takes its content
    // on stands for it from then on: the end, or with the end gone too, the
    // first paragraph after it. Without one the start's block stays.
    XMLTag* heir = nullptr;
    bool startGone = false;
    if (startTop == start) {
        // From the offset to the mark, with the mark kept. For 5 glyphs and an offset of 2, glyphs
        // 2 to 5 go. An offset at or past the mark deletes nothing.
        uint32_t length = MirrorLengthWithMark(*p);
        if (length > 0 && firstOffset < length - 1)
            changed |= p->DeleteContent(firstOffset, length - 1);
    } else {
        std::vector<XMLTag*> inside = MirrorParagraphsUnder(tree, startTop);
        // The start's block may go whole when the start is its first paragraph and the range
        // begins at that paragraph's first glyph. Otherwise text in front of the range would be
        // lost with it.
        if (!inside.empty() && inside.front() == start && firstOffset == 0) {
            if (!endGone) {
                heir = end;
            } else {
                // Looks at the first block after the end's and at no later one. A table there, or
                // a control that starts with a table, gives no heir, and the start's block then
                // stays with its paragraphs emptied.
                for (uint32_t i = static_cast<uint32_t>(endIndex) + 1; i < container->GetSubTagCount() && !heir; ++i) {
                    XMLTag* child = container->GetSubTag(i);
                    if (!MirrorIsBlock(scope, *child))
                        continue;
                    heir = DOCXNameIsW(scope, *child, u"p") ? child : MirrorFirstParagraphOfControl(scope, child);
                    break;
                }
            }
            // This flag and the heir go together: later code rebinds first to the heir only when
            // the flag is set.
            startGone = heir != nullptr;
        }
        if (!startGone) {
            // Turns true at the start paragraph and stays so, which leaves the block's earlier
            // paragraphs untouched. From there on the start is cut from firstOffset and the
            // paragraphs after it from 0.
            bool in = false;
            for (XMLTag* each : inside) {
                in |= each == start;
                if (!in)
                    continue;
                Ref<DOCXParagraph> q = DOCXParagraph::Create(tree, each);
                uint32_t l = MirrorLengthWithMark(*q);
                uint32_t from = each == start ? firstOffset : 0;
                if (l > 0 && from < l - 1)
                    changed |= q->DeleteContent(from, l - 1);
            }
        }
    }
    // Whole blocks between the two, then the ends that went whole. Marks
    // standing between (bookmarks, permissions) stay.
    for (int32_t i = endIndex - 1; i > startIndex; --i) {
        // Running down from the end keeps the indexes still to be visited valid after each
        // deletion. The blocks at startIndex and endIndex themselves are left out, as they are
        // handled separately.
        XMLTag* child = container->GetSubTag(static_cast<uint32_t>(i));
        if (child && MirrorIsBlock(scope, *child)) {
            container->DeleteSubTagAtIndex(static_cast<uint32_t>(i));
            changed = true;
        }
    }
    // Deleted by tag and not by endIndex, because the deletions between the two ends have shifted
    // the positions behind them.
    if (endGone) {
        container->DeleteSubTag(endTop);
        changed = true;
    }
    // Several of these conditions change the tree as they are tested, so the order of the branches
    // matters. Replacing the start's element comes first, then the plain merge, then the empty
    // paragraph before a content control. The join across block edges is tried last, once the
    // tests in front of it hold.
    if (startGone) {
        ObjectReplaced(start, first);
        container->DeleteSubTag(startTop);
        // Rebinding comes after the boxes have been moved and the old block deleted. From here
        // first stands for the paragraph that keeps what follows the range.
        first->Rebind(heir);
        changed = true;
    } else if (startTop == start && MergeParagraphs(*p, first)) {
        // The start's mark was in the range: what follows joins it.
        changed = true;
    } else if (startTop == start && !endGone && MirrorLengthWithMark(*p) == 1
        && MirrorFirstParagraphOfControl(scope, endTop) == end) {
        // An empty paragraph cannot join a content control's first
        // paragraph: it goes, and that paragraph stands for it.
        ObjectReplaced(start, first);
        // The start is empty at this point, with a length of 1, so removing its element loses no
        // text. The object then takes over the control's first paragraph.
        container->DeleteSubTag(startTop);
        first->Rebind(end);
        changed = true;
    } else if (!startGone && !endGone
        && (startTop == start || MirrorEdgeParagraphOfControl(scope, startTop, true) == start)
        && (endTop == end || MirrorFirstParagraphOfControl(scope, endTop) == end)
        && MirrorJoinParagraph(*this, *first, *p, *endTop, *end)) {
        // The start ends its block and the end begins the next (a content
        // control on either side): they join as the model joins them.
        changed = true;
    }
    if (changed)
        MarkPartChanged(tree);
    return changed;
}

// ---- Paragraph formatting ----

std::vector<XMLTag*> DOCXDocument::ParagraphRange(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast)
{
    std::vector<XMLTag*> range;
    // Paragraph fields are written in the main part alone. Elements of a header, a footer or
    // another part give an empty range, which callers treat as nothing to do.
    if (!first || !first->GetElement() || !m_pMainDocumentPart
        || first->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return range;
    XMLDocument* tree = first->GetXMLDocument();
    int32_t i = -1;
    // The body, or the cell that holds both ends: its direct children.
    XMLTag* container = MirrorParentOf(tree, first->GetElement(), i);
    if (!container || i < 0)
        return range;
    // Without a last element the range runs to the end of the container that holds the first.
    int32_t e = static_cast<int32_t>(container->GetSubTagCount());
    if (last && last->GetElement()) {
        if (last->GetXMLDocument() != tree)
            return range;
        int32_t j = container->GetSubTagIndex(last->GetElement());
        if (j < 0) {
            // The ends in different containers (cells of a table, or the
            // body and a cell): every paragraph between them in document
            // order, as the model's range holds them.
            std::vector<XMLTag*> all = MirrorParagraphsUnder(tree, GetBodyTag());
            auto from = std::find(all.begin(), all.end(), first->GetElement());
            auto to = std::find(all.begin(), all.end(), last->GetElement());
            if (from == all.end() || to == all.end() || to < from)
                return range;
            range.assign(from, includeLast ? to + 1 : to);
            return range;
        }
        e = j;
    }
    // With the first at index 2 and the last at 5, the range takes 2 to 5 when the last is
    // included and 2 to 4 when it is not. Without a last element the added 1 would run past the
    // children, which the loop's second bound prevents.
    int32_t stop = e + (includeLast ? 1 : 0);
    XMLNamespaceScope scope = MirrorScopeAbove(tree, first->GetElement());
    for (int32_t k = i; k < stop && k < static_cast<int32_t>(container->GetSubTagCount()); ++k) {
        XMLTag* child = container->GetSubTag(static_cast<uint32_t>(k));
        if (!child)
            continue;
        if (DOCXNameIsW(scope, *child, u"p")) {
            range.push_back(child);
            continue;
        }
        // A table or content control between the two ends: its paragraphs
        // too (without a last one the range is the container's own).
        if (!last || !last->GetElement())
            continue;
        // The helper looks inside nested tables and controls and gives the paragraphs in document
        // order, so the range stays in that order as well.
        std::vector<XMLTag*> inside = MirrorParagraphsUnder(tree, child);
        range.insert(range.end(), inside.begin(), inside.end());
    }
    return range;
}

namespace {

String* MirrorAlignmentValue(int32_t alignment)
{
    // Justified text is called "both" in the file format. An unknown number gives null, which the
    // caller hands to SetAlign just as it does for a cleared alignment.
    switch (alignment) {
    case 0:
        return KSTR("left");
    case 1:
        return KSTR("center");
    case 2:
        return KSTR("right");
    case 3:
        return KSTR("both");
    case 4:
        return KSTR("distribute");
    default:
        return nullptr;
    }
}

void MirrorWriteTabs(DOCXPart* part, DOCXParagraphProperties& properties, XMLTag& paragraph, const TabInfo* tabs)
{
    // A missing list, an empty one and one whose stops are all marked as ignored count alike as
    // having no stops.
    const TabInfo::Stops* given = tabs ? tabs->GetTabStops() : nullptr;
    const bool none = !given
        || std::none_of(given->begin(), given->end(), [](const Ref<TabStop1>& stop) { return !stop->m_bIgnoreStop; });
    // With no stops and no properties there is nothing to remove. Returning here avoids making an
    // empty "w:pPr" just to find that out.
    XMLTag* pPr = properties.GetXMLPropertiesTag();
    if (none && !pPr)
        return;
    if (!none && !properties.SetupXMLPropertiesTag())
        return;
    // Fetched again, because the setup call may have just created the tag.
    pPr = properties.GetXMLPropertiesTag();
    XMLTag* list = nullptr;
    for (uint32_t i = 0; i < pPr->GetSubTagCount() && !list; ++i) {
        if (part->Is(*pPr->GetSubTag(i), u"tabs"))
            list = pPr->GetSubTag(i);
    }
    if (none) {
        // No stops: no "w:tabs" (an empty one is not a valid element).
        if (list)
            part->DeleteChild(pPr, list);
        return;
    }
    if (!list) {
        // After pStyle, keepNext... and numPr, suppressLineNumbers, pBdr,
        // shd: before every later child of the properties.
        static constexpr std::u16string_view kAfter[] = { u"pStyle", u"keepNext", u"keepLines", u"pageBreakBefore",
            u"framePr", u"widowControl", u"numPr", u"suppressLineNumbers", u"pBdr", u"shd" };
        uint32_t at = 0;
        // The position ends up one past the last child that must come first, or 0 when there is
        // none. With the children pStyle, spacing and jc the list goes in at 1, between pStyle and
        // spacing, as the schema fixes the order of these children.
        for (uint32_t i = 0; i < pPr->GetSubTagCount(); ++i) {
            for (std::u16string_view name : kAfter) {
                if (part->Is(*pPr->GetSubTag(i), name))
                    at = i + 1;
            }
        }
        list = part->CreateChild(pPr, u"tabs", at);
    }
    if (!list)
        return;
    (void)paragraph;
    // The list is rebuilt from the stops rather than compared with what is there, so stops missing
    // from the new set do not linger.
    list->DeleteAllSubTags();
    const TabInfo::Stops* stops = tabs ? tabs->GetTabStops() : nullptr;
    if (!stops)
        return;
    static constexpr const char* kTypes[] = { "left", "center", "right", "decimal", "bar" };
    static constexpr const char* kLeaders[] = { "none", "dot", "hyphen", "underscore" };
    for (const Ref<TabStop1>& stop : *stops) {
        if (stop->m_bIgnoreStop)
            continue;
        XMLTag* tab = part->CreateChild(list, u"tab");
        if (!tab)
            return;
        // Clamped because the number is used as an index into the names: -1 becomes "left" and 9
        // becomes "bar". The leader is held to its own table in the same way.
        int32_t type = std::clamp(stop->GetTabStopType(), 0, 4);
        part->SetAttribute(tab, u"val", String::CreateFromLatin1(kTypes[type]).get());
        int32_t leader = std::clamp(stop->GetLeaderType(), 0, 3);
        // A leader of "none" is the default and is left out. A bar tab draws a line and has no gap
        // to fill, so it gets no leader either.
        if (leader != 0 && type != 4)
            part->SetAttribute(tab, u"leader", String::CreateFromLatin1(kLeaders[leader]).get());
        // Positions are turned from inches into twips, 1440 to the inch: 0.5 gives 720. The helper
        // holds the result to 16 bits.
        part->SetAttribute(tab, u"pos", MirrorNumber(MirrorTwips16(stop->GetPosition() * 1440.0)).get());
    }
}

// The paragraph's w:shd from the shading (none: the element removed).
void MirrorWriteShading(DOCXPart* part, DOCXParagraphProperties& properties, const DocumentShading* shading)
{
    if (!shading) {
        // Removing the shading must not create properties, so the tag is only looked up here. A
        // paragraph without "w:pPr" is left as it is.
        XMLTag* pPr = properties.GetXMLPropertiesTag();
        XMLTag* shd = pPr ? part->Find(pPr, u"shd") : nullptr;
        if (shd)
            part->DeleteChild(pPr, shd);
        return;
    }
    // Made in its proper place among the properties when missing and reused when present. The
    // three attributes below are always written, so nothing of an earlier shading's pattern or
    // colours is left in them.
    XMLTag* shd = properties.GetOrCreateOrderedChild(u"shd");
    if (!shd)
        return;
    const KelmoColor* fore = shading->GetForegroundColor();
    const KelmoColor* back = shading->GetBackgroundColor();
    // A missing colour and an automatic one are both written as "auto", and the fill below follows
    // the same rule.
    RefPtr<String> color = !fore || fore->GetIsAuto() ? RefPtr<String>(KSTR("auto"))
                                                      : DOCXHelper::ColorStringFromColor(fore->GetColor_() | 0xFF);
    RefPtr<String> fill = !back || back->GetIsAuto() ? RefPtr<String>(KSTR("auto"))
                                                     : DOCXHelper::ColorStringFromColor(back->GetColor_() | 0xFF);
    part->SetAttribute(shd, u"val", DOCXHelper::GetShadingTypeStringFromShadingPatternType(shading->GetShadingType()));
    part->SetAttribute(shd, u"color", color.get());
    part->SetAttribute(shd, u"fill", fill.get());
}

} // namespace

bool DOCXDocument::WriteParagraphFields(
    DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast, const ParagraphFieldWrites& writes)
{
    std::vector<XMLTag*> range = ParagraphRange(first, last, includeLast);
    if (range.empty())
        return false;
    XMLDocument* tree = first->GetXMLDocument();
    // In the loop the call stands in front of the or, so it runs for each paragraph of the range.
    // With the operands swapped, the first success would keep the others from being written.
    bool wrote = false;
    for (XMLTag* element : range)
        wrote = WriteParagraphFieldsOf(tree, element, writes) || wrote;
    if (wrote)
        MarkPartChanged(tree);
    return wrote;
}

bool DOCXDocument::WriteParagraphFieldsOf(XMLDocument* tree, XMLTag* element, const ParagraphFieldWrites& writes)
{
    DOCXPart* part = m_pMainDocumentPart.get();
    Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(tree, element);
    // The package has to be set before the properties are asked for, because properties made
    // through the paragraph get their part from it. The test of GetPart below turns away
    // properties that have none.
    paragraph->SetPackage(this);
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    if (!properties || !properties->GetPart())
        return false;
    bool wrote = false;
    for (const ParagraphFieldWrite& write : writes) {
        switch (write.field) {
        case ParagraphFieldWrite::kAlignment:
            properties->SetAlign(write.clear ? nullptr : MirrorAlignmentValue(write.value));
            break;
        case ParagraphFieldWrite::kLeftMargin:
            // A zero indent is passed on as null, the same as a cleared one. The spacing cases
            // below differ: there a zero is written out as "0", and null is kept for clearing.
            properties->SetLeftIndent(write.clear || write.value == 0 ? nullptr : MirrorNumber(write.value).get());
            break;
        case ParagraphFieldWrite::kRightMargin:
            properties->SetRightIndent(write.clear || write.value == 0 ? nullptr : MirrorNumber(write.value).get());
            break;
        case ParagraphFieldWrite::kSpaceAbove:
            properties->SetSpacingBefore(write.clear ? nullptr : MirrorNumber(write.value).get());
            break;
        case ParagraphFieldWrite::kSpaceBelow:
            properties->SetSpacingAfter(write.clear ? nullptr : MirrorNumber(write.value).get());
            break;
        case ParagraphFieldWrite::kFirstLineIndent:
            // The indent goes through the paragraph and not its properties, as a 16-bit number in
            // which 0 also stands for a cleared value.
            paragraph->SetFirstLeftMargin(write.clear ? 0 : static_cast<int16_t>(write.value));
            break;
        case ParagraphFieldWrite::kLineSpacing: {
            if (write.clear) {
                properties->SetSpacingLine(nullptr, nullptr);
                break;
            }
            static constexpr const char* kRules[] = { "auto", "exact", "atLeast" };
            // Checked before the value is used as an index into the rule names. A number outside 0
            // to 2 leaves the line spacing as it was.
            if (write.value < 0 || write.value > 2)
                break;
            // Under the "auto" rule the attribute counts 240ths of a line, so 1.5 lines become
            // 360. For "exact" and "atLeast" the number is written in the unit it comes in.
            double amount = write.value == 0 ? write.number * 240.0 : write.number;
            if (!std::isfinite(amount))
                break;
            // Clamped to the 32-bit range before rounding, so that the conversion to an integer is
            // defined for very large amounts.
            int64_t line = static_cast<int64_t>(std::round(std::clamp(amount, -2147483648.0, 2147483647.0)));
            properties->SetSpacingLine(MirrorNumber(line).get(), String::CreateFromLatin1(kRules[write.value]).get());
            break;
        }
        case ParagraphFieldWrite::kNoSpaceSameStyle:
            // Three states are kept apart: -1 when the setting is cleared, 1 for on and 0 for an
            // explicit off.
            properties->SetContextualSpacing(write.clear ? -1 : (write.value ? 1 : 0));
            break;
        case ParagraphFieldWrite::kTabStops:
            // The clear flag is not needed here. An object that is not a TabInfo casts to null,
            // which the writer takes as having no stops and answers by removing the list.
            MirrorWriteTabs(part, *properties, *element, DynamicCast<TabInfo>(write.object));
            break;
        case ParagraphFieldWrite::kShading:
            MirrorWriteShading(part, *properties, write.clear ? nullptr : DynamicCast<DocumentShading>(write.object));
            break;
        case ParagraphFieldWrite::kList:
        case ParagraphFieldWrite::kNoList:
        case ParagraphFieldWrite::kLevel:
            WriteParagraphListField(*paragraph, write);
            break;
        }
        wrote = true;
    }
    // Properties left holding nothing (an undo back to none) go, as the
    // paragraph was read without them.
    XMLTag* pPr = properties->GetXMLPropertiesTag();
    if (pPr && pPr->GetSubTagCount() == 0 && pPr->GetAttributeCount() == 0) {
        int32_t at = element->GetSubTagIndex(pPr);
        if (at >= 0)
            element->DeleteSubTagAtIndex(static_cast<uint32_t>(at));
    }
    return wrote;
}

// The paragraph-format step reaches the package field by field through
// WriteParagraphFields; the whole style it also hands over is not written
// a second time.
bool DOCXDocument::SetParagraphProperties(DOCXDocumentObject*, const ParagraphStyleBase*, bool)
{
    return false;
}

bool DOCXDocument::SetParagraphTabStops(DOCXDocumentObject* element, const TabInfo* tabs)
{
    if (!element || !element->GetElement() || !m_pMainDocumentPart
        || element->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    if (!properties || !properties->GetPart())
        return false;
    // The same writer serves the tab field of WriteParagraphFields, so both routes give the same
    // list. Null tabs remove the one that is there.
    MirrorWriteTabs(m_pMainDocumentPart.get(), *properties, *element->GetElement(), tabs);
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

// ---- Right to left ----

bool DOCXDocument::SetParagraphRTL(DOCXDocumentObject* element, bool value)
{
    if (!element || !element->GetElement() || !m_pMainDocumentPart
        || element->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    if (!properties || !properties->GetPart())
        return false;
    properties->SetRTL(value ? 1 : -1);
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::SetTableRTL(DOCXDocumentObject* element, bool value)
{
    if (!element || !element->GetElement() || !m_pMainDocumentPart
        || element->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    DOCXPart* part = m_pMainDocumentPart.get();
    XMLTag* table = element->GetElement();
    XMLTag* tblPr = nullptr;
    // Looks at the table's direct children only, so the properties of a table nested in a cell are
    // not mistaken for its own.
    for (uint32_t i = 0; i < table->GetSubTagCount() && !tblPr; ++i) {
        if (part->Is(*table->GetSubTag(i), u"tblPr"))
            tblPr = table->GetSubTag(i);
    }
    // Created at index 0, because the table's properties come before its grid and rows.
    if (!tblPr)
        tblPr = part->CreateChild(table, u"tblPr", 0);
    if (!tblPr)
        return false;
    XMLTag* bidi = nullptr;
    for (uint32_t i = 0; i < tblPr->GetSubTagCount() && !bidi; ++i) {
        if (part->Is(*tblPr->GetSubTag(i), u"bidiVisual"))
            bidi = tblPr->GetSubTag(i);
    }
    // The direction is expressed by the element being there: switching it off removes the element,
    // and switching it on when it is already present leaves it untouched.
    if (!value) {
        if (bidi)
            tblPr->DeleteSubTag(bidi);
    } else if (!bidi) {
        // After tblStyle, tblpPr and tblOverlap.
        uint32_t at = 0;
        // Ends one past the last of the three names found, or at 0 without any. With tblStyle and
        // tblW as children the new element goes in at 1, between them.
        for (uint32_t i = 0; i < tblPr->GetSubTagCount(); ++i) {
            XMLTag* child = tblPr->GetSubTag(i);
            if (part->Is(*child, u"tblStyle") || part->Is(*child, u"tblpPr") || part->Is(*child, u"tblOverlap"))
                at = i + 1;
        }
        part->CreateChild(tblPr, u"bidiVisual", at);
    }
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

XMLTag* DOCXDocument::SectionPropertiesFrom(XMLTag* paragraph, bool* atBodyEnd)
{
    *atBodyEnd = false;
    XMLTag* body = GetBodyTag();
    DOCXPart* part = m_pMainDocumentPart.get();
    if (!body || !part)
        return nullptr;
    // The paragraph must be a direct child of the body. One inside a table or content control is
    // not found here, and the result is null.
    int32_t index = paragraph ? body->GetSubTagIndex(paragraph) : -1;
    if (index < 0)
        return nullptr;
    // A section's properties stand in the section's last paragraph, so the search goes forward. It
    // starts with the given paragraph itself, which may be the one that ends its section.
    for (uint32_t i = static_cast<uint32_t>(index); i < body->GetSubTagCount(); ++i) {
        XMLTag* child = body->GetSubTag(i);
        if (!part->Is(*child, u"p"))
            continue;
        for (uint32_t k = 0; k < child->GetSubTagCount(); ++k) {
            XMLTag* pPr = child->GetSubTag(k);
            if (!part->Is(*pPr, u"pPr"))
                continue;
            for (uint32_t m = 0; m < pPr->GetSubTagCount(); ++m) {
                if (part->Is(*pPr->GetSubTag(m), u"sectPr"))
                    return pPr->GetSubTag(m);
            }
        }
    }
    *atBodyEnd = true;
    // No later paragraph ends a section, so the paragraph is in the last one, whose properties are
    // a child of the body. The search goes backwards because that child stands at the body's end.
    for (uint32_t i = body->GetSubTagCount(); i-- > 0;) {
        if (part->Is(*body->GetSubTag(i), u"sectPr"))
            return body->GetSubTag(i);
    }
    return part->CreateChild(body, u"sectPr");
}

bool DOCXDocument::SetSectionRTL(DOCXDocumentObject* element, bool value)
{
    if (!element || !element->GetElement())
        return false;
    bool atEnd = false;
    XMLTag* sectPr = SectionPropertiesFrom(element->GetElement(), &atEnd);
    if (!sectPr)
        return false;
    DOCXPart* part = m_pMainDocumentPart.get();
    XMLTag* bidi = nullptr;
    for (uint32_t i = 0; i < sectPr->GetSubTagCount() && !bidi; ++i) {
        if (part->Is(*sectPr->GetSubTag(i), u"bidi"))
            bidi = sectPr->GetSubTag(i);
    }
    // As with tables, the element's presence is what carries the direction, and switching off
    // means deleting it.
    if (!value) {
        if (bidi)
            sectPr->DeleteSubTag(bidi);
    } else if (!bidi) {
        // Before rtlGutter, docGrid, printerSettings and sectPrChange.
        uint32_t at = sectPr->GetSubTagCount();
        // The backward scan leaves the lowest index among the four names, or the child count when
        // none is there. With pgSz, cols and docGrid as children the element goes in at 2, just
        // before docGrid.
        for (uint32_t i = sectPr->GetSubTagCount(); i-- > 0;) {
            XMLTag* child = sectPr->GetSubTag(i);
            if (part->Is(*child, u"rtlGutter") || part->Is(*child, u"docGrid") || part->Is(*child, u"printerSettings")
                || part->Is(*child, u"sectPrChange"))
                at = i;
        }
        part->CreateChild(sectPr, u"bidi", at);
    }
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

// True when the tag is the element or holds it at any depth.
static bool HoldsTag(const XMLTag* tag, const XMLTag* element)
{
    // Compares the tags by address and not by name or content. The recursion goes as deep as the
    // tree below the tag.
    if (tag == element)
        return true;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        if (HoldsTag(tag->GetSubTag(i), element))
            return true;
    }
    return false;
}

// The index of the body's child that holds the element (a paragraph of the
// body, or the table its cell paragraph is in), or -1.
static int32_t BodyIndexHolding(const XMLTag* body, const XMLTag* element)
{
    // The direct lookup settles the case of a paragraph standing in the body itself. The deep
    // search through each child runs only when that one fails.
    int32_t index = body->GetSubTagIndex(element);
    for (uint32_t i = 0; i < body->GetSubTagCount() && index < 0; ++i) {
        if (HoldsTag(body->GetSubTag(i), element))
            index = static_cast<int32_t>(i);
    }
    return index;
}

bool DOCXDocument::SetSectionColumns(
    DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast, uint32_t count)
{
    XMLTag* body = GetBodyTag();
    DOCXPart* part = m_pMainDocumentPart.get();
    if (!first || !first->GetElement() || !body || !part || count == 0)
        return false;
    int32_t from = BodyIndexHolding(body, first->GetElement());
    if (from < 0)
        return false;
    // Without a last element this lies beyond any child's index, so no section end can stop the
    // loop, and the sections from the first element to the end of the document are all changed.
    int32_t to = static_cast<int32_t>(body->GetSubTagCount());
    if (last && last->GetElement()) {
        to = BodyIndexHolding(body, last->GetElement());
        if (to < 0)
            return false;
        // Leaving out the last element moves the end back by one block, but not in front of the
        // start, so the section of the first element is still covered.
        if (!includeLast && to > from)
            --to;
    }
    bool wrote = false;
    bool stopped = false;
    for (uint32_t i = static_cast<uint32_t>(from); i < body->GetSubTagCount() && !stopped; ++i) {
        XMLTag* child = body->GetSubTag(i);
        if (!part->Is(*child, u"p"))
            continue;
        XMLTag* sectPr = nullptr;
        for (uint32_t k = 0; k < child->GetSubTagCount() && !sectPr; ++k) {
            XMLTag* pPr = child->GetSubTag(k);
            if (!part->Is(*pPr, u"pPr"))
                continue;
            for (uint32_t m = 0; m < pPr->GetSubTagCount() && !sectPr; ++m) {
                if (part->Is(*pPr->GetSubTag(m), u"sectPr"))
                    sectPr = pPr->GetSubTag(m);
            }
        }
        // A paragraph without section properties does not end a section, and the search goes on to
        // the next one.
        if (!sectPr)
            continue;
        SetSectionColumnCount(part, sectPr, count);
        wrote = true;
        // Stops at the first section end that lies at or after the range's last block. With
        // sections ending at 4 and 9 and a range from 2 to 6, both are changed, since the one
        // ending at 9 holds block 6.
        stopped = static_cast<int32_t>(i) >= to;
    }
    // The range reaches into the document's last section, whose properties belong to the body and
    // not to a paragraph. They are created if the body has none.
    if (!stopped) {
        bool atEnd = false;
        XMLTag* sectPr = nullptr;
        for (uint32_t i = body->GetSubTagCount(); i-- > 0 && !sectPr;) {
            if (part->Is(*body->GetSubTag(i), u"sectPr"))
                sectPr = body->GetSubTag(i);
        }
        (void)atEnd;
        if (!sectPr)
            sectPr = part->CreateChild(body, u"sectPr");
        if (sectPr) {
            SetSectionColumnCount(part, sectPr, count);
            wrote = true;
        }
    }
    if (wrote)
        MarkPartChanged(first->GetXMLDocument());
    return wrote;
}

// ---- Track changes switch ----

bool DOCXDocument::EnableTrackChanges(bool value)
{
    XMLDocument* settings = GetOrCreateSettingsXMLDocument();
    XMLTag* root = settings ? settings->GetRootTag() : nullptr;
    if (!root || !m_pSettingsPart)
        return false;
    XMLTag* found = nullptr;
    for (uint32_t i = 0; i < root->GetSubTagCount() && !found; ++i) {
        if (m_pSettingsPart->Is(*root->GetSubTag(i), u"trackRevisions"))
            found = root->GetSubTag(i);
    }
    // The settings already say what was asked for. This counts as success, and the part is not
    // marked, so an unneeded save of it is avoided.
    if (value == (found != nullptr))
        return true;
    if (found) {
        root->DeleteSubTag(found);
    } else {
        // Its place among the settings: after the view and zoom settings
        // and the few that precede it.
        static constexpr std::u16string_view kBefore[] = { u"writeProtection", u"view", u"zoom",
            u"removePersonalInformation", u"removeDateAndTime", u"doNotDisplayPageBoundaries",
            u"displayBackgroundShape", u"printPostScriptOverText", u"printFractionalCharacterWidth", u"printFormsData",
            u"embedTrueTypeFonts", u"embedSystemFonts", u"saveSubsetFonts", u"saveFormsData", u"mirrorMargins",
            u"alignBordersAndEdges", u"bordersDoNotSurroundHeader", u"bordersDoNotSurroundFooter", u"gutterAtTop",
            u"hideSpellingErrors", u"hideGrammaticalErrors", u"activeWritingStyle", u"proofState", u"formsDesign",
            u"attachedTemplate", u"linkStyles", u"stylePaneFormatFilter", u"stylePaneSortMethod", u"documentType",
            u"mailMerge", u"revisionView" };
        uint32_t at = 0;
        // Goes through the children present and remembers the place behind the last one named
        // above. Without any of them the element becomes the first child.
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            for (std::u16string_view name : kBefore) {
                if (m_pSettingsPart->Is(*root->GetSubTag(i), name))
                    at = i + 1;
            }
        }
        m_pSettingsPart->CreateChild(root, u"trackRevisions", at);
    }
    MarkPartChanged(settings);
    return true;
}

// ---- Tables ----

namespace {

// The n-th direct child of the given name (content controls seen through
// by the table's own row and cell lists).
XMLTag* MirrorChildNamed(DOCXPart& part, XMLTag* parent, std::u16string_view local)
{
    // The first match is returned. A null parent gives null instead of failing, which the loop
    // condition takes care of.
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i) {
        if (part.Is(*parent->GetSubTag(i), local))
            return parent->GetSubTag(i);
    }
    return nullptr;
}

// The properties child made as the element's first child when missing.
XMLTag* MirrorEnsureFirstChild(DOCXPart& part, XMLTag* parent, std::u16string_view local, std::u16string_view before)
{
    if (XMLTag* held = MirrorChildNamed(part, parent, local))
        return held;
    // The new child goes to the front unless a sibling that must precede it is named. With tblPrEx
    // given as before, and present as the first child, the place is 1 and not 0.
    uint32_t at = 0;
    for (uint32_t i = 0; i < parent->GetSubTagCount(); ++i) {
        if (!before.empty() && part.Is(*parent->GetSubTag(i), before))
            at = i + 1;
    }
    return part.CreateChild(parent, local, at);
}

// The child in the schema order of the parent's children.
XMLTag* MirrorEnsureOrdered(
    DOCXPart& part, XMLTag* parent, std::u16string_view local, std::span<const std::u16string_view> order)
{
    if (XMLTag* held = MirrorChildNamed(part, parent, local))
        return held;
    // A name missing from the order gets a rank equal to the list's size. No entry then counts as
    // later, and the child is placed after the existing ones.
    size_t rank = std::find(order.begin(), order.end(), local) - order.begin();
    uint32_t at = parent->GetSubTagCount();
    for (uint32_t i = 0; i < parent->GetSubTagCount(); ++i) {
        XMLTag* child = parent->GetSubTag(i);
        // Only names later in the order than the new child can move the place forward. Adding
        // gridSpan to tcW and vAlign: vAlign comes later and stands at 1, so the place is 1.
        // Children the list does not know have no say.
        for (size_t k = rank + 1; k < order.size(); ++k) {
            if (part.Is(*child, order[k])) {
                at = std::min(at, i);
                break;
            }
        }
    }
    return part.CreateChild(parent, local, at);
}

// The position in this list is the rank MirrorEnsureOrdered works with, so a name added here must
// go exactly where the schema has it. A wrong place would put new elements out of order in the
// file.
constexpr std::u16string_view kMirrorTcPrOrder[] = { u"cnfStyle", u"tcW", u"gridSpan", u"hMerge", u"vMerge",
    u"tcBorders", u"shd", u"noWrap", u"tcMar", u"textDirection", u"tcFitText", u"vAlign", u"hideMark", u"headers",
    u"cellIns", u"cellDel", u"cellMerge", u"tcPrChange" };
constexpr std::u16string_view kMirrorTrPrOrder[]
    = { u"cnfStyle", u"divId", u"gridBefore", u"gridAfter", u"wBefore", u"wAfter", u"cantSplit", u"trHeight",
          u"tblHeader", u"tblCellSpacing", u"jc", u"hidden", u"ins", u"del", u"trPrChange" };

} // namespace

XMLTag* DOCXDocument::TableCellTag(DOCXDocumentObject* table, uint32_t row, uint32_t cell)
{
    // Null when the table is not in the main part. The cell methods that use this need no separate
    // check of the table, nor of the main part they go on to use.
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    return wrapper ? wrapper->GetCell(row, cell) : nullptr;
}

RefPtr<DOCXTable> DOCXDocument::MainPartTable(DOCXDocumentObject* table)
{
    // Tables of headers, footers and other parts are turned away here for all the table methods
    // below. Each call builds a new wrapper over the table's element.
    if (!table || !table->GetElement() || !m_pMainDocumentPart
        || table->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return nullptr;
    return DOCXTable::Create(m_pMainDocumentPart.get(), table->GetElement());
}

bool DOCXDocument::SetTableCellColSpan(DOCXDocumentObject* table, uint32_t row, uint32_t cell, uint32_t span)
{
    XMLTag* tc = TableCellTag(table, row, cell);
    if (!tc)
        return false;
    DOCXPart& part = *m_pMainDocumentPart;
    XMLTag* tcPr = MirrorEnsureFirstChild(part, tc, u"tcPr", {});
    if (!tcPr)
        return false;
    // A cell without the element covers one grid column, so a span of 0 or 1 is written by
    // removing it. A span of 3 gives a "w:val" of 3.
    if (span <= 1) {
        if (XMLTag* held = MirrorChildNamed(part, tcPr, u"gridSpan"))
            tcPr->DeleteSubTag(held);
    } else if (XMLTag* gridSpan = MirrorEnsureOrdered(part, tcPr, u"gridSpan", kMirrorTcPrOrder)) {
        part.SetAttribute(gridSpan, u"val", MirrorNumber(span).get());
    }
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

bool DOCXDocument::SetTableCellWidth(DOCXDocumentObject* table, uint32_t row, uint32_t cell, bool specified,
    bool isPercentage, int32_t twips, double fraction)
{
    XMLTag* tc = TableCellTag(table, row, cell);
    if (!tc)
        return false;
    DOCXPart& part = *m_pMainDocumentPart;
    XMLTag* tcPr = MirrorEnsureFirstChild(part, tc, u"tcPr", {});
    XMLTag* tcW = tcPr ? MirrorEnsureOrdered(part, tcPr, u"tcW", kMirrorTcPrOrder) : nullptr;
    if (!tcW)
        return false;
    // Fiftieths of a percent, a whole number as the attribute's type asks.
    int64_t width = 0;
    // A width that is not specified is written as 0 with the type "auto", so that a width left
    // from earlier does not stay in force.
    const char* type = "auto";
    if (specified && isPercentage) {
        // One whole is 5000 in this unit, so a fraction of 0.5 gives 2500. The clamp comes before
        // the conversion to an integer, and a fraction that is not finite gives 0.
        type = "pct";
        width
            = std::isfinite(fraction) ? static_cast<int64_t>(std::round(std::clamp(fraction, 0.0, 100.0) * 5000.0)) : 0;
    } else if (specified) {
        type = "dxa";
        width = twips;
    }
    part.SetAttribute(tcW, u"w", MirrorNumber(width).get());
    part.SetAttribute(tcW, u"type", String::CreateFromLatin1(type).get());
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

bool DOCXDocument::SetTableRowHeight(DOCXDocumentObject* table, uint32_t row, bool specified, double inches, bool exact)
{
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return false;
    std::vector<XMLTag*> rows = wrapper->GetRows();
    // The row number comes from the model and is checked against the rows the package has, since
    // it is used as an index right after.
    if (row >= rows.size())
        return false;
    DOCXPart& part = *m_pMainDocumentPart;
    // The row's exceptions to the table properties, tblPrEx, come before trPr in a row, so a new
    // trPr goes behind them.
    XMLTag* trPr = MirrorEnsureFirstChild(part, rows[row], u"trPr", u"tblPrEx");
    XMLTag* height = trPr ? MirrorEnsureOrdered(part, trPr, u"trHeight", kMirrorTrPrOrder) : nullptr;
    if (!height)
        return false;
    if (specified) {
        // Inches to twips: 0.25 gives 360. The helper caps the height at 32767, a little under
        // 22.76 inches.
        part.SetAttribute(height, u"val", MirrorNumber(MirrorTwips16(inches * 1440.0)).get());
        part.SetAttribute(height, u"hRule", String::CreateFromLatin1(exact ? "exact" : "atLeast").get());
    } else {
        // The element stays and both attributes are overwritten, which leaves nothing of an
        // earlier fixed height.
        part.SetAttribute(height, u"val", KSTR("0"));
        part.SetAttribute(height, u"hRule", KSTR("auto"));
    }
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

bool DOCXDocument::SetTableRowHeader(DOCXDocumentObject* table, uint32_t row, bool on)
{
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return false;
    std::vector<XMLTag*> rows = wrapper->GetRows();
    if (row >= rows.size())
        return false;
    DOCXPart& part = *m_pMainDocumentPart;
    if (on) {
        XMLTag* trPr = MirrorEnsureFirstChild(part, rows[row], u"trPr", u"tblPrEx");
        // The element is made without attributes, as its mere presence marks the row as a header
        // row.
        if (!trPr || !MirrorEnsureOrdered(part, trPr, u"tblHeader", kMirrorTrPrOrder))
            return false;
    } else if (XMLTag* trPr = part.Find(rows[row], u"trPr")) {
        // Repeats until none is left, in case the row holds the element more than once. Leaving on
        // a failed deletion keeps the loop from finding the same element for ever. A row without
        // trPr needs no change and is not given one.
        while (XMLTag* header = part.Find(trPr, u"tblHeader"))
            if (!part.DeleteChild(trPr, header))
                break;
    }
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

bool DOCXDocument::SetTableGridCol(DOCXDocumentObject* table, uint32_t col, int32_t twips)
{
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return false;
    // The wrapper makes the change and reports whether it could. A refusal leaves the part
    // unmarked, and the two shading methods below follow the same pattern.
    if (!wrapper->SetGridCol(col, twips))
        return false;
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

bool DOCXDocument::SetTableCellBackgroundShading(DOCXDocumentObject* table, uint32_t row, uint32_t cell,
    uint32_t foreground, uint32_t background, bool foregroundAuto, bool backgroundAuto, int32_t type)
{
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return false;
    if (!wrapper->SetCellBackgroundShading(row, cell, foreground, background, foregroundAuto, backgroundAuto, type))
        return false;
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

bool DOCXDocument::ClearTableCellBackgroundShading(DOCXDocumentObject* table, uint32_t row, uint32_t cell)
{
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return false;
    if (!wrapper->ClearCellBackgroundShading(row, cell))
        return false;
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

// ---- Registry ----

void DOCXDocument::ObjectReplaced(XMLTag* oldElement, DOCXDocumentObject* replacement)
{
    if (!oldElement || !replacement)
        return;
    // Only boxes whose object still holds the old element are changed, so callers run this before
    // they rebind an object. The box's content is replaced and not its entry in the list, which
    // makes it sound to do so during the walk. The list may hold other kinds of objects, and those
    // are skipped.
    for (const RefPtr<Object>& kept : m_registeredObjects) {
        auto* box = DynamicCast<Section1::DOCXParagraphBox>(kept.get());
        auto* held = box ? DynamicCast<DOCXDocumentObject>(box->Get()) : nullptr;
        if (held && held->GetElement() == oldElement)
            box->Set(RefPtr<Object>(replacement));
    }
}

} // namespace kelmo

namespace kelmo {

void DOCXDocument::WriteParagraphListField(DOCXParagraph& paragraph, const ParagraphFieldWrite& write)
{
    DOCXParagraphProperties* properties = paragraph.GetParagraphProperties();
    DOCXNumberProperties* numbers = properties ? properties->GetNumberProperties() : nullptr;
    if (!numbers)
        return;
    switch (write.field) {
    case ParagraphFieldWrite::kNoList:
        // Takes the numbering off the paragraph before the style is looked at, so the numbering
        // goes in both cases, cleared or not.
        numbers->RemoveXMLPropertiesTag();
        // Leaving the list leaves its paragraph style too: the model's
        // paragraph goes under "Normal", or under no named style without one.
        // A cleared list (a style put back whole) keeps the named style.
        if (!write.clear)
            properties->SetStyle(ParagraphStyleIdNamed(KSTR("Normal")).get());
        break;
    case ParagraphFieldWrite::kLevel:
        // A level means something only for a paragraph that is in a list, and a list has nine
        // levels, 0 to 8. Anything else is ignored and the present level stays.
        if (numbers->GetNumId() && write.value >= 0 && write.value <= 8)
            numbers->SetLevel(MirrorNumber(write.value).get());
        break;
    default:
        WriteParagraphList(paragraph, write);
        break;
    }
}

} // namespace kelmo

#include "Engine/Document/Styles/CharacterStyle.h"

namespace kelmo {

DOCXCharacterStyleValues DOCXDocument::CharacterStyleValues(const CharacterStyle& style)
{
    DOCXCharacterStyleValues values;
    // The mask is cut down to the properties copied below. A bit outside this set would tell the
    // writer to apply a value that was never filled in.
    values.mask = style.GetMask()
        & (CharacterStyle::kBold | CharacterStyle::kItalic | CharacterStyle::kUnderline | CharacterStyle::kTextColor
            | CharacterStyle::kHighlight | CharacterStyle::kFontSize | CharacterStyle::kFontName
            | CharacterStyle::kUnderlineColor | CharacterStyle::kStrikethrough | CharacterStyle::kSuperSubscript
            | CharacterStyle::kCaps | CharacterStyle::kHidden);
    values.strike = style.GetStrikethroughStyle_();
    values.caps = style.GetCapsStyle_();
    values.superSubscript = style.GetSuperSubscriptStyle_();
    values.hidden = style.GetHidden_();
    values.bold = style.GetBold_();
    values.italic = style.GetItalic_();
    values.useThemeBodyFont = style.GetUseThemeBodyFont_();
    values.useThemeHeadingFont = style.GetUseThemeHeadingFont_();
    values.fontName = style.GetFontName_();
    values.fontSize = style.GetFontSize_();
    values.textColor = style.GetTextColor_();
    values.highlightColor = style.GetHighlightColor_();
    int32_t underline = style.GetUnderlineStyle_();
    // The run keeps its kind; one the attribute has no name for is single.
    String* kind = DOCXHelper::UnderlineStringFromDocumentUnderlineStyle(underline);
    // No underline stays 0. A style with a name is looked up by it and held to at least 1, so that
    // an underline which is set cannot turn into none on the way. A style without a name becomes
    // single.
    values.underline = underline == 0 ? 0
        : kind                        ? std::max(1, DOCXHelper::GetDOCXUnderlineStyleFromUnderlineString(kind))
                                      : DOCXHelper::GetDOCXUnderlineStyleFromUnderlineString(KSTR("single"));
    // Without a colour object the mask bit is taken away again, so the underline colour field,
    // which has not been filled in, is not taken as a colour to write.
    if (KelmoColor* color = style.GetUnderlineColor_())
        values.underlineColor = color->GetColor();
    else
        values.mask &= ~static_cast<uint32_t>(CharacterStyle::kUnderlineColor);
    return values;
}

DOCXPart* DOCXDocument::PartHolding(XMLDocument* tree) const
{
    // Trees are matched by address, the main part first and then the headers and footers. Null
    // means the tree belongs to none of these, and the caller then makes no change.
    if (m_pMainDocumentPart && tree == m_pMainDocumentPart->GetXMLDocument())
        return m_pMainDocumentPart.get();
    for (const Ref<DOCXPart>& held : m_headerFooterParts) {
        if (held->GetXMLDocument() == tree)
            return held.get();
    }
    return nullptr;
}

bool DOCXDocument::ModifyCharacterStyle(DOCXDocumentObject* startParagraph, uint32_t startOffset,
    DOCXDocumentObject* endParagraph, uint32_t endOffset, uint32_t length, const CharacterStyle* style, bool writeAll)
{
    if (!startParagraph || !startParagraph->GetElement() || !style || length == 0 || !m_pMainDocumentPart)
        return false;
    XMLDocument* tree = startParagraph->GetXMLDocument();
    DOCXPart* part = PartHolding(tree);
    if (!part)
        return false;
    if (!endParagraph || !endParagraph->GetElement())
        endParagraph = startParagraph;
    DOCXCharacterStyleValues values = CharacterStyleValues(*style);
    // Formats one stretch of one paragraph. IsolateRuns gives the runs that cover exactly the
    // glyphs asked for, so that the text beside them keeps its formatting. The run properties
    // found may be null for a run that has none yet.
    auto apply = [&](XMLTag* element, uint32_t from, uint32_t to) {
        Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(tree, element);
        for (XMLTag* run : paragraph->IsolateRuns(from, to)) {
            XMLTag* rPr = part->Find(run, u"rPr");
            DOCXRunProperties::Create(part, run, rPr)->ModifyCharacterStyle(&values, writeAll);
        }
    };
    XMLTag* first = startParagraph->GetElement();
    XMLTag* last = endParagraph->GetElement();
    if (first == last) {
        // The end is the further of the offset and start plus length. With a start of 3, a length
        // of 4 and an end offset of 0, glyphs 3 to 7 are formatted.
        apply(first, startOffset, std::max(endOffset, startOffset + length));
    } else {
        // The paragraphs from the first to the last in document order:
        // siblings of one container, or every paragraph between the two
        // top-level blocks that hold them.
        std::vector<XMLTag*> all
            = MirrorParagraphsUnder(tree, part == m_pMainDocumentPart.get() ? GetBodyTag() : tree->GetRootTag());
        auto from = std::find(all.begin(), all.end(), first);
        auto to = std::find(all.begin(), all.end(), last);
        // Both paragraphs must be in the list and in document order, or nothing is written. This
        // also makes the inclusive loop below valid, as its last step stays within the list.
        if (from == all.end() || to == all.end() || to < from)
            return false;
        for (auto it = from; it <= to; ++it) {
            uint32_t l = MirrorLengthWithMark(*DOCXParagraph::Create(tree, *it));
            // The first paragraph is formatted from the start offset, the last up to the end
            // offset, and those between from 0 through their mark.
            apply(*it, it == from ? startOffset : 0, it == to ? endOffset : l);
        }
    }
    MarkPartChanged(tree);
    return true;
}

} // namespace kelmo

namespace kelmo {

bool DOCXDocument::SetParagraphTextRTL(DOCXDocumentObject* element, uint32_t start, uint32_t end, bool value)
{
    if (!element || !element->GetElement() || !m_pMainDocumentPart
        || element->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    DOCXPart* part = m_pMainDocumentPart.get();
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    XMLTag* p = element->GetElement();
    std::vector<XMLTag*> runs = paragraph->IsolateRuns(start, end);
    // Taken only for an empty range in a paragraph with no glyphs, where there is no run that
    // could carry the direction. An empty range in a paragraph with text falls through to the
    // refusal below.
    if (runs.empty() && start == end && paragraph->GetGlyphLength() == 0) {
        // An empty paragraph keeps the direction on a run of empty text.
        uint32_t at = 0;
        // Steps over the paragraph's properties, which must stay in front of the runs.
        while (at < p->GetSubTagCount() && part->Is(*p->GetSubTag(at), u"pPr"))
            ++at;
        XMLTag* run = part->CreateChild(p, u"r", at);
        part->CreateChild(run, u"t");
        runs.push_back(run);
    }
    // No run was covered by the range, so there is nothing to write and the part stays unmarked.
    if (runs.empty())
        return false;
    for (XMLTag* run : runs)
        DOCXRunProperties::Create(part, run, part->Find(run, u"rPr"))->SetRunRTL(value);
    // Reached only with at least one run written, whether it was there before or has just been
    // made.
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

} // namespace kelmo
