// The panel host's style picks and arrangement: a pick's line and fill in
// one step; the stacking position among the page's or slide's objects; the
// wrap of a word-processing item and its change to an inline picture.

#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Frames/ShapeTextUndoAction.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <algorithm>

namespace kelmo {

namespace {

// The word-processing items from the back to the front: by z-order, ties
// in the text's order.
std::vector<FloatingItem*> StackedItems(DocumentBase& document)
{
    // The pointers are borrowed from the document's anchors, so the list is built anew for each
    // use and not kept across edits. Anchors that hold no floating item are left out.
    std::vector<FloatingItem*> items;
    if (DocumentContent* content = document.GetDocumentContent())
        for (const Ref<ObjectAnchor>& anchor : content->GetObjectAnchors())
            if (FloatingItem* item = anchor->GetFloatingItem())
                items.push_back(item);
    // Stable, so items of equal z-order keep the anchors' order: three items with orders 3, 1, 3
    // come out as second, first, third.
    std::stable_sort(
        items.begin(), items.end(), [](FloatingItem* a, FloatingItem* b) { return a->GetZOrder() < b->GetZOrder(); });
    return items;
}

// One move of a shape within its slide's stack. Both places are plain positions in the slide's
// object group, and the strong references keep slide and shape alive for as long as the history
// holds the step. Creating the action moves nothing: the caller makes the first move itself.
class SlideOrderUndoAction final : public UndoAction {
public:
    SlideOrderUndoAction(Slide& slide, KelmoObjectBase& shape, uint32_t before, uint32_t after)
        : m_slide(slide),
          m_shape(shape),
          m_before(before),
          m_after(after)
    {
    }
    bool ApplyUndo(UndoCookie*) override
    {
        m_slide->SetObjectZOrder(m_shape.get(), m_before);
        return true;
    }
    bool ApplyRedo(UndoCookie*) override
    {
        m_slide->SetObjectZOrder(m_shape.get(), m_after);
        return true;
    }

private:
    Ref<Slide> m_slide;
    Ref<KelmoObjectBase> m_shape;
    uint32_t m_before, m_after;
};

} // namespace

// Keeps the bound object's text as the baseline that commitObjectStyle compares against. It has to
// run when an object is bound and again after each committed change, or the next commit would take
// an older text for the one before.
void PanelHost::keepTextBefore()
{
    KelmoGraphicObjectBase* shape = m_shape ? m_shape.get()
        : m_object                          ? DynamicCast<KelmoGraphicObjectBase>(m_object->GetGraphic())
                                            : nullptr;
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    // A copy, not the live document: a pick restyles the text in place, and a shared reference
    // would change along with it, so no difference would ever be found.
    m_textBefore = text ? text->CopyOfDocument() : nullptr;
}

// Records a pick that has already been written into the bound object. A shape on a slide or sheet
// goes through commitShapeLook and commitShapeFill in turn; a word-processing item is put back to
// its earlier state and edited again inside one step.
bool PanelHost::commitObjectStyle()
{
    m_refusal.clear();
    if (m_text || !hasBoundObject())
        return refuse("no drawing object is bound");
    if (m_shape) {
        // The outline's and the fill's steps grouped into one of the
        // deck's or the workbook's history.
        OfficeUndoManager* manager = m_deck ? m_deck->GetUndoManager() : nullptr;
        // The commits below open and close groups of their own inside this one. From here on there
        // is no early return, so the closing call at the end is reached on a refusal too.
        if (manager)
            manager->StartTethering();
        // Read before the model is overwritten below; this is the only record of the fill that was
        // picked.
        const FillState fillAfter = fillState();
        const FillState fillBefore = m_fillBefore;
        // The fill is put back while the outline is stepped, then stepped.
        if (KelmoFillStyle* fill = m_shape->GetFillStyle()) {
            // The look state carries the fill's opacity as well. If a pick took it from 1 to 0.5
            // and it stayed in place, commitShapeLook would see a changed outline and record the
            // opacity in its step. The setters used here leave the part alone.
            fill->SetFillType_(fillBefore.type);
            fill->SetColor_(fillBefore.colour);
            fill->SetOpacity_(fillBefore.opacity);
        }
        // True also when the outline did not change, in which case no step is added and the fill
        // still gets its turn. On a refusal the fill stays as it was before the pick.
        bool done = commitShapeLook();
        if (done) {
            KelmoFillStyle* fill = m_shape->GetOrCreateFillStyle();
            // commitShapeFill takes the model's current fill as the state after, so the picked
            // fill must be back in place before the call.
            fill->SetFillType_(fillAfter.type);
            fill->SetColor_(fillAfter.colour);
            fill->SetOpacity_(fillAfter.opacity);
            done = commitShapeFill();
        }
        // A pick on a shape with text also restyled the text: in the same
        // step.
        RefPtr<KelmoDocumentObject> text = m_shape->GetEmbeddedText(false);
        RefPtr<Object> textAfter = text ? text->CopyOfDocument() : nullptr;
        const EmbeddedTextForm* form = EmbeddedTextForm::Get();
        if (done && manager && m_textBefore && textAfter && form && !form->SameDocument(*m_textBefore, *textAfter)) {
            // Nothing is applied here, as the shape already shows the restyled text; the action
            // only holds the two copies to switch between.
            Ref<ShapeTextUndoAction> action = ShapeTextUndoAction::Create(*m_shape, *m_textBefore, *textAfter);
            manager->RegisterUndoAction_(action.get());
            m_deck->SetDirty();
        }
        m_textBefore = textAfter;
        if (manager)
            manager->StopTethering(nullptr);
        return done;
    }
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(m_object->GetGraphic());
    if (!shape)
        return refuse("no drawing object is bound");
    const LookState look = lookState();
    const FillState fill = fillState();
    // Fetched only after both states were read: making a fill earlier would turn the look's
    // hasFill true and make an untouched object seem changed.
    KelmoFillStyle* own = shape->GetOrCreateFillStyle();
    // The pick wrote the model; the item's own edits write it again from
    // the state before, so the part and the history both see it.
    auto putBack = [&] {
        KelmoLineStyle* line = shape->GetLineStyle();
        line->SetHasLine_(m_lookBefore.hasLine);
        line->SetColor_(m_lookBefore.colour);
        line->SetThickness_(m_lookBefore.thickness);
        line->SetStyle_(m_lookBefore.dash);
        own->SetFillType_(m_fillBefore.type);
        own->SetColor_(m_fillBefore.colour);
        own->SetOpacity_(m_fillBefore.opacity);
    };
    // A pick on a shape with text restyled the text in place: the item's
    // text edit writes it to the part, the text before kept in the step.
    RefPtr<KelmoDocumentObject> holder = shape->GetEmbeddedText(false);
    // Held by reference because putBackText replaces the holder's document, while the restyled one
    // is still needed for the edit in the step.
    RefPtr<Object> styled = holder ? holder->GetEmbeddedDocument() : nullptr;
    const EmbeddedTextForm* form = EmbeddedTextForm::Get();
    RefPtr<Object> textBefore = m_textBefore;
    const bool restyled = styled && textBefore && form && !form->SameDocument(*textBefore, *styled);
    auto putBackText = [&] {
        // A fresh copy goes into the shape, so later edits of the live text cannot reach the kept
        // one. The result tells whether the earlier text really went back, and it is false when
        // the text was never restyled.
        RefPtr<Object> copy = restyled ? form->CopyDocument(*textBefore) : nullptr;
        if (copy) {
            holder->SetEmbeddedDocument_(copy.get());
            holder->LinkEmbeddedDocument();
        }
        return bool(copy);
    };
    if (m_readOnly || !objectStillPresent()) {
        // The pick is already in the model, so a refusal has to take it out again, text included.
        putBack();
        putBackText();
        return refuse(m_readOnly ? "The document is read-only: nothing was changed."
                                 : "the drawing object was deleted: nothing was changed");
    }
    if (look.same(m_lookBefore) && fill == m_fillBefore && !restyled)
        return true;
    putBack();
    const bool textPutBack = putBackText();
    FloatingItem& item = *m_object;
    inOneStep([&] {
        // The text edit is made only from the earlier text, so that the step has a true state
        // before to return to.
        if (textPutBack)
            item.SetShapeText(DynamicCast<DocumentBase>(styled.get()));
        item.SetBorderColor_(look.colour);
        item.SetBorderWidth(look.thickness);
        item.SetBorderStyle(look.dash);
        item.SetBorder(look.hasLine);
        item.SetFillColor_(fill.colour);
        item.SetOpacity(fill.opacity);
        // The border and fill switches each follow their colour and other values, so a pick
        // without outline or fill ends on the switch and not on a colour.
        item.SetFillType(fill.type);
    });
    // The committed state becomes the baseline for the next pick.
    m_fillBefore = fillState();
    keepTextBefore();
    redraw(true);
    return true;
}

// Lists objects from back to front. Items without a graphic are skipped, so with A, B and C where
// B has none, C is at 1 here but at 2 in stackingPlace. A workbook's shapes give an empty list.
std::vector<KelmoObjectBase*> PanelHost::stackedObjects() const
{
    std::vector<KelmoObjectBase*> objects;
    if (m_host == Host::kWordDocument && m_document) {
        for (FloatingItem* item : StackedItems(*m_document))
            if (KelmoObjectBase* graphic = item->GetGraphic())
                objects.push_back(graphic);
        return objects;
    }
    auto* slide = m_deck ? static_cast<Slide*>(m_shapeHome.get()) : nullptr;
    KelmoObjectGroup* group = slide ? slide->GetObjects() : nullptr;
    for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i)
        objects.push_back(group->GetObjectAtIndex(i));
    return objects;
}

bool PanelHost::stackingPlace(uint32_t& index, uint32_t& count) const
{
    index = count = 0;
    if (m_object && m_document) {
        const std::vector<FloatingItem*> items = StackedItems(*m_document);
        auto at = std::find(items.begin(), items.end(), m_object.get());
        if (at == items.end())
            return false;
        index = uint32_t(at - items.begin());
        count = uint32_t(items.size());
        return true;
    }
    // The cast is unchecked: it relies on m_shapeHome being the slide whenever a deck is bound.
    // Without a deck there is no slide, and the place is reported as not found.
    auto* slide = m_deck ? static_cast<Slide*>(m_shapeHome.get()) : nullptr;
    KelmoObjectGroup* objects = slide ? slide->GetObjects() : nullptr;
    const int32_t at = objects && m_shape ? objects->GetObjectIndex(m_shape.get()) : -1;
    if (at < 0)
        return false;
    index = uint32_t(at);
    count = objects->GetSubObjectCount();
    return true;
}

bool PanelHost::setStackingPosition(uint32_t position)
{
    m_refusal.clear();
    if (m_readOnly)
        return refuse("The document is read-only: nothing was changed.");
    uint32_t index = 0, count = 0;
    if (!stackingPlace(index, count) || (m_shape && !deckShapeStillPresent()) || (m_object && !objectStillPresent()))
        return refuse("the drawing object was deleted: nothing was changed");
    // The count is at least 1 here, since the object was found in the stack, so the subtraction
    // cannot wrap. With four objects a position of 9 becomes 3, the front.
    position = std::min(position, count - 1);
    if (position == index)
        return true;
    if (m_shape) {
        auto& slide = *static_cast<Slide*>(m_shapeHome.get());
        Ref<SlideOrderUndoAction> action = adoptRef(new SlideOrderUndoAction(slide, *m_shape, index, position));
        // The move is made directly and the action registered after it, holding the old index for
        // undo and the new one for redo.
        slide.SetObjectZOrder(m_shape.get(), position);
        OfficeUndoManager& manager = *m_deck->GetUndoManager();
        manager.StartTethering();
        manager.RegisterUndoAction_(action.get());
        manager.StopTethering(nullptr);
        m_deck->SetDirty();
        redraw(true);
        return true;
    }
    std::vector<FloatingItem*> items = StackedItems(*m_document);
    // The position counts in the finished order. Moving B from 1 to 3 in A, B, C, D first leaves
    // A, C, D, and the insert at 3 gives A, C, D, B.
    items.erase(items.begin() + index);
    items.insert(items.begin() + position, m_object.get());
    // Orders from 1 up, the back first: each item above all behind it.
    inOneStep([&] {
        // Every item is renumbered, not just the moved one: where neighbours share a z-order, no
        // single new value could place an item between them.
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->SetZOrder(uint32_t(i + 1));
    });
    redraw(true);
    return true;
}

// Gives -1 when no word-processing item is bound, a value setObjectWrapType refuses.
int32_t PanelHost::objectWrapType() const
{
    return m_object ? m_object->GetWrapType() : -1;
}

bool PanelHost::setObjectWrapType(int32_t wrapType)
{
    m_refusal.clear();
    if (!m_object)
        return refuse(m_shape ? "a slide's shapes have no text wrap" : "no drawing object is bound");
    if (wrapType < FloatingItem::kWrapNone || wrapType > FloatingItem::kWrapTopAndBottom)
        return refuse(
            "the wrap type " + std::to_string(wrapType) + " is none of 0 (none), 1 (around), 2 (above and below)");
    if (m_readOnly || !objectStillPresent())
        return refuse(m_readOnly ? "The document is read-only: nothing was changed."
                                 : "the drawing object was deleted: nothing was changed");
    if (m_object->GetWrapType() == wrapType)
        return true;
    inOneStep([&] { m_object->SetWrapType(wrapType); });
    redraw(true);
    return true;
}

bool PanelHost::makeObjectInline()
{
    m_refusal.clear();
    if (!m_object)
        return refuse(m_shape ? "a slide's shapes are never in line with text" : "no drawing object is bound");
    if (m_readOnly || !objectStillPresent())
        return refuse(m_readOnly ? "The document is read-only: nothing was changed."
                                 : "the drawing object was deleted: nothing was changed");
    // This reference keeps the item alive through the conversion, whatever the document lets go of
    // meanwhile.
    Ref<FloatingItem> item(*m_object);
    if (!item->ConvertToInlineItem())
        return refuse("this drawing object cannot be put in line with text");
    // The binding is dropped only after success; a refused conversion leaves the item bound.
    m_object = nullptr;
    redraw(true);
    return true;
}

} // namespace kelmo
