// The panel host's shape fills on a deck's slide or a workbook's sheet: a
// pick is put through the fill's public setters, so the format's part
// follows, and kept as one step of the deck's undo manager or the
// workbook's own stack. Where the format can keep the shape's properties
// element, undo puts that element back whole, so the part reads as before.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Bundle.h"

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

struct ShapeFill {
    int type = KelmoFillStyle::kFillNone;
    uint32_t colour = 0xFFFFFF00;
    double opacity = 1;
};

// Through the public setters, in the order that leaves the part right: the
// opacity before the colour (the colour's write carries it), a type of
// none last (a colour's write would make the fill solid again).
void PutShapeFill(KelmoGraphicObjectBase& shape, const ShapeFill& state)
{
    KelmoFillStyle* fill = shape.GetOrCreateFillStyle();
    if (state.type == KelmoFillStyle::kFillSolid) {
        fill->SetFillType(KelmoFillStyle::kFillSolid);
        fill->SetOpacity_(state.opacity);
        fill->DoSetColor(state.colour);
        fill->SetOpacity(state.opacity);
        return;
    }
    fill->SetColor_(state.colour);
    fill->SetOpacity_(state.opacity);
    fill->SetFillType(KelmoFillStyle::kFillNone);
}

void PutShapeFillModel(KelmoGraphicObjectBase& shape, const ShapeFill& state)
{
    KelmoFillStyle* fill = shape.GetOrCreateFillStyle();
    fill->SetFillType_(state.type);
    fill->SetColor_(state.colour);
    fill->SetOpacity_(state.opacity);
}

// The part's own element put back where the format keeps one, else the
// state written through the setters.
void ShowShapeFill(KelmoGraphicObjectBase& shape, const ShapeFill& state, Object* kept)
{
    OfficeProtocolInfo* info = shape.GetProtocolInfo();
    if (kept && info && info->RestoreShapeProperties(&shape, kept)) {
        PutShapeFillModel(shape, state);
        shape.SetParentDirty();
        return;
    }
    PutShapeFill(shape, state);
}

class ShapeFillUndoAction final : public UndoAction {
public:
    static Ref<ShapeFillUndoAction> Create(KelmoGraphicObjectBase& shape, ShapeFill before, RefPtr<Object> keptBefore,
        ShapeFill after, RefPtr<Object> keptAfter, std::function<void()> shown)
    {
        return adoptRef(new ShapeFillUndoAction(
            shape, before, std::move(keptBefore), after, std::move(keptAfter), std::move(shown)));
    }
    bool ApplyUndo(UndoCookie*) override { return put(m_before, m_keptBefore.get()); }
    bool ApplyRedo(UndoCookie*) override { return put(m_after, m_keptAfter.get()); }

private:
    ShapeFillUndoAction(KelmoGraphicObjectBase& shape, ShapeFill before, RefPtr<Object> keptBefore, ShapeFill after,
        RefPtr<Object> keptAfter, std::function<void()> shown)
        : m_shape(shape),
          m_before(before),
          m_after(after),
          m_keptBefore(std::move(keptBefore)),
          m_keptAfter(std::move(keptAfter)),
          m_shown(std::move(shown))
    {
    }
    bool put(const ShapeFill& state, Object* kept)
    {
        ShowShapeFill(*m_shape, state, kept);
        if (m_shown)
            m_shown();
        return true;
    }

    Ref<KelmoGraphicObjectBase> m_shape;
    ShapeFill m_before;
    ShapeFill m_after;
    RefPtr<Object> m_keptBefore;
    RefPtr<Object> m_keptAfter;
    std::function<void()> m_shown;
};

// No fill is no fill whatever colour and opacity it keeps.
template <typename State> bool SameFill(const State& a, const State& b)
{
    if (a.type == KelmoFillStyle::kFillNone && b.type == KelmoFillStyle::kFillNone)
        return true;
    return a == b;
}

std::string ReadOnlyText()
{
    return Bundle::LocalizedString(u"The document is read-only: nothing was changed.", u"Quv_Localizable")->UTF8();
}

} // namespace

OfficeDocument& PanelHost::office() const
{
    if (m_deck)
        return *m_deck;
    if (m_workbook)
        return *m_workbook;
    return *m_document;
}

bool PanelHost::bindShape(const std::vector<KelmoObjectBase*>& objects, int64_t index, const char* where, Object* home,
    const std::vector<int64_t>& members)
{
    if (index < 0 || static_cast<uint64_t>(index) >= objects.size())
        return refuse("there is no drawing object " + std::to_string(index) + " on the " + where + " ("
            + std::to_string(objects.size()) + ")");
    KelmoObjectBase* object = objects[size_t(index)];
    if (!members.empty()) {
        std::string why;
        object = GroupMemberAt(object, members, why);
        if (!object)
            return refuse(why);
    }
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    if (!shape)
        return refuse("drawing object " + std::to_string(index) + " is no shape a fill can be chosen for");
    m_shape = shape;
    m_shapeHome = home;
    m_fillBefore = fillState();
    m_lookBefore = lookState();
    keepTextBefore();
    OfficeProtocolInfo* info = shape->GetProtocolInfo();
    m_keptBefore = info ? info->KeepShapeProperties(shape) : nullptr;
    return true;
}

bool PanelHost::shapeStillPresent() const
{
    return m_host == Host::kDeck ? deckShapeStillPresent() : sheetShapeStillPresent();
}

void PanelHost::recordShapeStep(const FillState& before, const FillState& after)
{
    KelmoGraphicObjectBase& shape = *m_shape;
    OfficeProtocolInfo* info = shape.GetProtocolInfo();
    RefPtr<Object> keptBefore = info ? info->KeepShapeProperties(&shape) : nullptr;
    const ShapeFill from { before.type, before.colour, before.opacity };
    const ShapeFill to { after.type, after.colour, after.opacity };
    PutShapeFill(shape, to);
    RefPtr<Object> keptAfter = keptBefore && info ? info->KeepShapeProperties(&shape) : nullptr;
    Ref<ShapeFillUndoAction> action = ShapeFillUndoAction::Create(shape, from, keptBefore, to, keptAfter, nullptr);
    if (m_workbook) {
        m_workbook->AddUndo(std::move(action));
        m_workbook->SetDirty();
    } else {
        // One group of the deck's history of its own.
        OfficeUndoManager& manager = *m_deck->GetUndoManager();
        manager.StartTethering();
        manager.RegisterUndoAction_(action.get());
        manager.StopTethering(nullptr);
        m_deck->SetDirty();
    }
    m_fillBefore = fillState();
}

bool PanelHost::commitShapeFill()
{
    KelmoGraphicObjectBase& shape = *m_shape;
    const FillState after = fillState();
    const ShapeFill before { m_fillBefore.type, m_fillBefore.colour, m_fillBefore.opacity };
    std::string why;
    if (m_readOnly)
        why = ReadOnlyText();
    else if (!shapeStillPresent())
        why = "the drawing object was deleted: nothing was changed";
    else if (!shape.GetProtocolInfo())
        why = "this file's drawing objects are not written back: nothing was changed";
    // The part written again from the state before (the chooser wrote it
    // in place): the source's own element where it was kept.
    OfficeProtocolInfo* info = shape.GetProtocolInfo();
    auto putBack = [&] {
        if (m_keptBefore && info && info->RestoreShapeProperties(&shape, m_keptBefore.get()))
            PutShapeFillModel(shape, before);
        else if (info)
            PutShapeFill(shape, before);
        else
            PutShapeFillModel(shape, before);
    };
    if (!why.empty()) {
        putBack();
        return refuse(why);
    }
    if (SameFill(after, m_fillBefore)) {
        putBack();
        return true;
    }
    if (m_fillBefore.type != KelmoFillStyle::kFillNone && m_fillBefore.type != KelmoFillStyle::kFillSolid) {
        putBack();
        return refuse("the object's fill is not a plain colour: the chooser changes only plain fills");
    }
    putBack();
    recordShapeStep(m_fillBefore, after);
    m_keptBefore = info ? info->KeepShapeProperties(&shape) : nullptr;
    redraw(true);
    return true;
}

bool PanelHost::applyShapeFill(uint32_t colour)
{
    if (!m_shape)
        return refuse("no drawing object is bound");
    if (!shapeStillPresent())
        return refuse("the drawing object was deleted: nothing was changed");
    if (!m_shape->GetProtocolInfo())
        return refuse("this file's drawing objects are not written back: nothing was changed");
    const FillState before = fillState();
    if (before.type != KelmoFillStyle::kFillNone && before.type != KelmoFillStyle::kFillSolid)
        return refuse("the object's fill is not a plain colour: the chooser changes only plain fills");
    const uint8_t alpha = colour & 0xFF;
    // Colours are kept opaque in the model; the alpha is the opacity.
    const FillState after = alpha == 0 ? FillState { KelmoFillStyle::kFillNone, colour | 0xFF, 0 }
                                       : FillState { KelmoFillStyle::kFillSolid, colour | 0xFF, alpha / 255.0 };
    if (SameFill(after, before))
        return true;
    recordShapeStep(before, after);
    m_keptBefore = m_shape->GetProtocolInfo()->KeepShapeProperties(m_shape.get());
    redraw(true);
    return true;
}

bool PanelHost::undoDeckOrWorkbook(bool redo)
{
    bool done = false;
    if (m_workbook) {
        done = redo ? m_workbook->Redo() : m_workbook->Undo();
    } else {
        OfficeUndoManager& manager = *m_deck->GetUndoManager();
        if (redo ? !manager.CanRedo() : !manager.CanUndo())
            return false;
        done = redo ? manager.Redo(nullptr) : manager.Undo(nullptr);
        m_deck->SetDirty();
    }
    // A chooser then edits from what the history left.
    m_fillBefore = fillState();
    if (m_shape && m_shape->GetProtocolInfo())
        m_keptBefore = m_shape->GetProtocolInfo()->KeepShapeProperties(m_shape.get());
    redraw(true);
    return done;
}

} // namespace kelmo
