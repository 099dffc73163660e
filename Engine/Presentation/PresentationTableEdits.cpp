/*
 * Runs the insertion or editing of a slide table as one undoable step. InsertTable and EditTable
 * check the slide with TablesKept, get hold of a frame element and pass it to RunStep, which lets
 * the callback write cells straight into that frame, keeps a copy of the result and registers the
 * undo action last. ShowFrame does the swapping for commit, rollback, undo and redo alike: it
 * changes the package first, then rebuilds the model's table from it. A swap leaves a new element
 * and a new KelmoTable behind, so pointers to the old ones must not be used after a step.
 */
#include "Engine/Presentation/PresentationTableEdits.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo {

namespace {

bool RefuseTableEdit(std::string* reason, std::string text)
{
    // Callers may pass no reason; the refusal itself is the false returned.
    if (reason)
        *reason = std::move(text);
    return false;
}

KelmoTable* RefuseTable(std::string* reason, std::string text)
{
    RefuseTableEdit(reason, std::move(text));
    return nullptr;
}

// The slide's top-level table read from frame, and its place.
KelmoTable* ModelTableOf(Slide& slide, const Object* frame, uint32_t* index)
{
    KelmoObjectGroup* objects = slide.GetObjects();
    // A null frame must match nothing, or a table whose own frame tag is null would compare equal
    // to it.
    for (uint32_t i = 0; frame && objects && i < objects->GetSubObjectCount(); ++i) {
        auto* table = DynamicCast<KelmoTable>(objects->GetObjectAtIndex(i));
        if (table && table->m_pXMLGraphicFrameTag.get() == frame) {
            if (index)
                *index = i;
            return table;
        }
    }
    return nullptr;
}

// The frame put to state (none: taken out) in the package, then the
// model's table read again in the old one's place; the frame now there.
RefPtr<Object> ShowFrame(Slide& slide, Object* live, Object* state)
{
    PresentationPPTXMirror* mirror = slide.GetPPTXMirror();
    Object* part = slide.m_pPPTXSlideBase.get();
    uint32_t index = 0;
    // Looked up before the package changes, because the match is by the address of live, which
    // PutElement replaces.
    KelmoTable* model = ModelTableOf(slide, live, &index);
    RefPtr<Object> now;
    if (state && mirror)
        now = mirror->PutElement(part, live, state);
    else if (mirror && live)
        mirror->DeleteShape(part, live);
    KelmoObjectGroup* objects = slide.GetObjects();
    PresentationDocument* deck = slide.GetDocument();
    const bool previous = deck ? deck->SetInternalCallsAllowed(true) : false;
    // The old table goes first because ReadSlideObject appends: with the table at place 1 of 4
    // objects, three remain, the new one arrives at place 3 and is moved back to 1. Without an old
    // table, as when an insertion is redone, it stays at the end.
    if (model && objects)
        objects->DeleteObject(model);
    if (now && mirror) {
        KelmoObjectBase* made = mirror->ReadSlideObject(slide, now.get());
        if (made && model && objects)
            objects->SetObjectIndex(made, index);
    }
    // Puts back the earlier setting rather than false, so a caller that had already allowed
    // internal calls keeps them.
    if (deck)
        deck->SetInternalCallsAllowed(previous);
    slide.SetDirty();
    if (deck)
        deck->SetDirty();
    return now;
}

// The frame is found by its drawing id each time: every step and undo puts
// a new element in its place.
class TableFrameUndoAction final : public UndoAction {
public:
    static Ref<TableFrameUndoAction> Create(Slide& slide, RefPtr<Object> before, Ref<Object> after)
    {
        return adoptRef(new TableFrameUndoAction(slide, std::move(before), std::move(after)));
    }
    bool ApplyUndo(UndoCookie*) override { return put(m_before.get()); }
    bool ApplyRedo(UndoCookie*) override { return put(m_after.get()); }

private:
    TableFrameUndoAction(Slide& slide, RefPtr<Object> before, Ref<Object> after)
        : m_slide(slide),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    bool put(Object* state)
    {
        PresentationPPTXMirror* mirror = m_slide->GetPPTXMirror();
        // Searched by m_after even when undoing, since m_before is null for an inserted table.
        // Once such an insertion is undone nothing is found, and redo passes a null live.
        Object* live = mirror ? mirror->FindElementLike(m_slide->m_pPPTXSlideBase.get(), m_after.get()) : nullptr;
        RefPtr<Object> now = ShowFrame(*m_slide, live, state);
        // ShowFrame returns null both for a removal and for a failed put; only a null state makes
        // that a success.
        return !state || now;
    }

    Ref<Slide> m_slide;
    RefPtr<Object> m_before;
    Ref<Object> m_after;
};

// The edits run on the frame; the step recorded, or (refused) the frame
// put back as it was. The model's table after.
KelmoTable* RunStep(Slide& slide, Ref<Object> frame, RefPtr<Object> before, std::vector<uint32_t> cells,
    const PresentationTableEdits::Edits& edits, std::string* reason)
{
    // Dereferenced unchecked: both callers have passed TablesKept.
    PresentationPPTXMirror& mirror = *slide.GetPPTXMirror();
    PresentationDocument& deck = *slide.GetDocument();
    PresentationTableCells table(mirror, *slide.m_pPPTXSlideBase, *frame, std::move(cells));
    std::string why;
    // An empty callback counts as success, which inserts a plain table.
    if (edits && !edits(table, &why)) {
        ShowFrame(slide, frame.get(), before.get());
        return RefuseTable(reason, why.empty() ? "the table was not changed" : why);
    }
    RefPtr<Object> after = mirror.KeepElement(frame.get());
    RefPtr<Object> live = after ? ShowFrame(slide, frame.get(), after.get()) : nullptr;
    KelmoTable* made = live ? ModelTableOf(slide, live.get(), nullptr) : nullptr;
    if (!made) {
        // Rollback has to name the element now in the tree: live once the copy has replaced frame,
        // otherwise frame itself.
        ShowFrame(slide, live ? live.get() : frame.get(), before.get());
        return RefuseTable(reason, "the slide could not read the table back: nothing was changed");
    }
    // Undo finds the frame by its drawing id: one another object of the
    // slide shares would be the one undone.
    if (mirror.FindElementLike(slide.m_pPPTXSlideBase.get(), after.get()) != live.get()) {
        ShowFrame(slide, live.get(), before.get());
        return RefuseTable(reason, "another object of the slide has the table's drawing id: nothing was changed");
    }
    // Created only after the checks above, so a refused step leaves no entry in the history.
    Ref<TableFrameUndoAction> action = TableFrameUndoAction::Create(slide, std::move(before), *after);
    OfficeUndoManager& manager = *deck.GetUndoManager();
    manager.StartTethering();
    manager.RegisterUndoAction_(action.get());
    manager.StopTethering(nullptr);
    return made;
}

bool TablesKept(Slide& slide, std::string* reason)
{
    if (!slide.GetDocument() || !slide.GetDocument()->GetUndoManager())
        return RefuseTableEdit(reason, "the slide is in no deck");
    if (slide.GetPPTMirror() || !slide.GetPPTXMirror() || !slide.m_pPPTXSlideBase)
        return RefuseTableEdit(reason, "this deck's format keeps no new tables here: save a copy as PPTX to add one");
    return true;
}

} // namespace

std::vector<uint32_t> PresentationTableEdits::CellCounts(const KelmoTable& table)
{
    std::vector<uint32_t> counts;
    // A missing row counts as 0 instead of being skipped, so positions stay equal to row numbers:
    // 3 cells, no row, 2 cells gives 3, 0, 2.
    for (uint32_t r = 0; r < table.GetRowCount(); ++r)
        counts.push_back(table.GetRow(r) ? table.GetRow(r)->GetCellCount() : 0);
    return counts;
}

KelmoTable* PresentationTableEdits::InsertTable(Slide& slide, uint32_t rows, uint32_t columns, double left, double top,
    double width, double height, const Edits& edits, std::string* reason)
{
    if (!TablesKept(slide, reason))
        return nullptr;
    // The size becomes right and bottom edges: left 1, top 2, width 6, height 3 is passed as 1, 2,
    // 7, 5.
    RefPtr<Object> frame = slide.GetPPTXMirror()->AddTable(
        slide.m_pPPTXSlideBase.get(), rows, columns, left, top, left + width, top + height);
    if (!frame)
        return RefuseTable(reason, "the slide refused the table: nothing was inserted");
    // The null before marks a table that did not exist, so rollback and undo delete the frame. The
    // parentheses matter: 2 rows of 3 columns gives 3, 3, where braces would give 2, 3.
    return RunStep(slide, *frame, nullptr, std::vector<uint32_t>(rows, columns), edits, reason);
}

KelmoTable* PresentationTableEdits::EditTable(Slide& slide, KelmoTable& table, const Edits& edits, std::string* reason)
{
    if (!TablesKept(slide, reason))
        return nullptr;
    Object* frame = table.m_pXMLGraphicFrameTag.get();
    // Also refuses a table inside a group, as the search covers only the slide's top-level
    // objects.
    if (!frame || ModelTableOf(slide, frame, nullptr) != &table)
        return RefuseTable(reason, "the table is not one of the slide's own");
    // Kept before the callback runs, because its edits change this same frame in place.
    RefPtr<Object> before = slide.GetPPTXMirror()->KeepElement(frame);
    if (!before)
        return RefuseTable(reason, "the table's frame cannot be kept for undo: nothing was changed");
    return RunStep(slide, *frame, std::move(before), CellCounts(table), edits, reason);
}

} // namespace kelmo
