// The panel host's outlines, arrowheads and opacities: the border,
// arrowhead and effects pages change the bound object in place, through
// the public setters (so a deck's part follows at once); the host then
// turns what changed into one step of the document's history. On a deck
// or a sheet the step puts the shape's properties element back whole on
// undo, so the part reads as before; in a word-processing document the
// model is put back and the change made again through the item's own
// undoable edits, which write the document's part.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Bundle.h"

#include <cmath>

namespace kelmo {

namespace {

using Look = PanelHost::LookState;

bool SameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The model alone: the part is put back by the caller.
void PutLookModel(KelmoGraphicObjectBase& shape, const Look& look)
{
    KelmoLineStyle* line = shape.GetLineStyle();
    line->SetHasLine_(look.hasLine);
    line->SetColor_(look.colour);
    line->SetThickness_(look.thickness);
    line->SetStyle_(look.dash);
    line->SetOpacity_(look.lineOpacity);
    if (auto* withLine = DynamicCast<KelmoComplexShapeWithLine>(&shape); withLine && look.line) {
        withLine->SetStartArrowheadStyle_(look.startArrow);
        withLine->SetEndArrowheadStyle_(look.endArrow);
    }
    if (KelmoFillStyle* fill = shape.GetFillStyle(); fill && look.hasFill)
        fill->SetOpacity_(look.fillOpacity);
}

// Through the public setters, in the order that leaves the part right: the
// opacity before the colour (the colour's write carries it), the switch
// last (a colour's write would give a line again).
void PutLookPublic(KelmoGraphicObjectBase& shape, const Look& look)
{
    KelmoLineStyle* line = shape.GetLineStyle();
    line->SetOpacity(look.lineOpacity);
    line->SetColor(ColorTransformHelper::RGBAToClientColor(look.colour));
    line->SetThickness(look.thickness);
    line->SetStyle(look.dash);
    line->SetHasLine(look.hasLine);
    if (auto* withLine = DynamicCast<KelmoComplexShapeWithLine>(&shape); withLine && look.line) {
        withLine->SetStartArrowheadStyle(look.startArrow);
        withLine->SetEndArrowheadStyle(look.endArrow);
    }
    if (KelmoFillStyle* fill = shape.GetFillStyle(); fill && look.hasFill)
        fill->SetOpacity(look.fillOpacity);
    shape.SetParentDirty();
}

void ShowLook(KelmoGraphicObjectBase& shape, const Look& look, Object* kept)
{
    OfficeProtocolInfo* info = shape.GetProtocolInfo();
    if (kept && info && info->RestoreShapeProperties(&shape, kept)) {
        PutLookModel(shape, look);
        shape.SetParentDirty();
        return;
    }
    PutLookPublic(shape, look);
}

class ShapeLookUndoAction final : public UndoAction {
public:
    static Ref<ShapeLookUndoAction> Create(
        KelmoGraphicObjectBase& shape, Look before, RefPtr<Object> keptBefore, Look after, RefPtr<Object> keptAfter)
    {
        return adoptRef(new ShapeLookUndoAction(shape, before, std::move(keptBefore), after, std::move(keptAfter)));
    }
    bool ApplyUndo(UndoCookie*) override
    {
        ShowLook(*m_shape, m_before, m_keptBefore.get());
        return true;
    }
    bool ApplyRedo(UndoCookie*) override
    {
        ShowLook(*m_shape, m_after, m_keptAfter.get());
        return true;
    }

private:
    ShapeLookUndoAction(
        KelmoGraphicObjectBase& shape, Look before, RefPtr<Object> keptBefore, Look after, RefPtr<Object> keptAfter)
        : m_shape(shape),
          m_before(before),
          m_after(after),
          m_keptBefore(std::move(keptBefore)),
          m_keptAfter(std::move(keptAfter))
    {
    }
    Ref<KelmoGraphicObjectBase> m_shape;
    Look m_before;
    Look m_after;
    RefPtr<Object> m_keptBefore;
    RefPtr<Object> m_keptAfter;
};

std::string LineHostText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

bool PanelHost::LookState::same(const LookState& other) const
{
    return hasLine == other.hasLine && colour == other.colour && SameNumber(thickness, other.thickness)
        && dash == other.dash && SameNumber(lineOpacity, other.lineOpacity) && line == other.line
        && startArrow == other.startArrow && endArrow == other.endArrow && hasFill == other.hasFill
        && SameNumber(fillOpacity, other.fillOpacity);
}

KelmoGraphicObjectBase* PanelHost::boundGraphic() const
{
    if (m_shape)
        return m_shape.get();
    if (m_member)
        return m_member.get();
    return m_object ? DynamicCast<KelmoGraphicObjectBase>(m_object->GetGraphic()) : nullptr;
}

PanelHost::LookState PanelHost::lookState() const
{
    KelmoGraphicObjectBase* shape = boundGraphic();
    LookState look;
    if (!shape)
        return look;
    if (shape->HasLineStyle_()) {
        const KelmoLineStyle* line = shape->GetLineStyle();
        look.hasLine = line->GetHasLine();
        look.colour = line->GetColor_();
        look.thickness = line->GetThickness();
        look.dash = line->GetStyle();
        look.lineOpacity = line->GetOpacity();
    }
    if (const auto* withLine = DynamicCast<KelmoComplexShapeWithLine>(shape)) {
        look.line = true;
        look.startArrow = withLine->HasStartArrowhead_() ? withLine->GetStartArrowhead_()->GetStyle() : 0;
        look.endArrow = withLine->HasEndArrowhead_() ? withLine->GetEndArrowhead_()->GetStyle() : 0;
    }
    if (const KelmoFillStyle* fill = shape->GetFillStyle()) {
        look.hasFill = true;
        look.fillOpacity = fill->GetOpacity();
    }
    return look;
}

KelmoLineStyle* PanelHost::boundLineStyle()
{
    KelmoGraphicObjectBase* shape = boundGraphic();
    if (!shape)
        return nullptr;
    const bool made = !shape->HasLineStyle_();
    KelmoLineStyle* line = shape->GetLineStyle();
    // A line style made now is where the history starts.
    if (made)
        m_lookBefore = lookState();
    return line;
}

bool PanelHost::setObjectOpacityInPlace(double opacity)
{
    m_refusal.clear();
    KelmoGraphicObjectBase* shape = boundGraphic();
    KelmoFillStyle* fill = shape ? shape->GetFillStyle() : nullptr;
    if (!fill)
        return refuse("the drawing object has no fill of its own whose opacity could change");
    if (!std::isfinite(opacity))
        return refuse("an opacity must be a number from 0 to 1");
    opacity = std::clamp(opacity, 0.0, 1.0);
    // A word-processing item's part is written by the step; a deck's as the
    // slider moves.
    if (m_object)
        fill->SetOpacity_(opacity);
    else
        fill->SetOpacity(opacity);
    return true;
}

void PanelHost::documentChanged()
{
    m_lookBefore = lookState();
    m_fillBefore = fillState();
    keepTextBefore();
    KelmoGraphicObjectBase* shape = m_shape.get();
    if (OfficeProtocolInfo* info = shape ? shape->GetProtocolInfo() : nullptr)
        m_keptBefore = info->KeepShapeProperties(shape);
}

void PanelHost::putBackLook()
{
    KelmoGraphicObjectBase* shape = boundGraphic();
    if (!shape)
        return;
    OfficeProtocolInfo* info = shape->GetProtocolInfo();
    if (m_shape && m_keptBefore && info && info->RestoreShapeProperties(shape, m_keptBefore.get()))
        PutLookModel(*shape, m_lookBefore);
    else if (m_shape && info)
        PutLookPublic(*shape, m_lookBefore);
    else
        PutLookModel(*shape, m_lookBefore);
}

bool PanelHost::commitShapeLook()
{
    KelmoGraphicObjectBase& shape = *m_shape;
    std::string why;
    if (m_readOnly)
        why = LineHostText(u"The document is read-only: nothing was changed.");
    else if (!shapeStillPresent())
        why = "the drawing object was deleted: nothing was changed";
    else if (!shape.GetProtocolInfo())
        why = "this file's drawing objects are not written back: nothing was changed";
    if (!why.empty()) {
        putBackLook();
        return refuse(why);
    }
    const LookState after = lookState();
    if (after.same(m_lookBefore))
        return true;
    OfficeProtocolInfo* info = shape.GetProtocolInfo();
    // The pages wrote the part as they went: what it holds now is the
    // step's after.
    RefPtr<Object> keptAfter = m_keptBefore ? info->KeepShapeProperties(&shape) : nullptr;
    Ref<ShapeLookUndoAction> action = ShapeLookUndoAction::Create(shape, m_lookBefore, m_keptBefore, after, keptAfter);
    if (m_workbook) {
        m_workbook->AddUndo(std::move(action));
        m_workbook->SetDirty();
    } else {
        OfficeUndoManager& manager = *m_deck->GetUndoManager();
        manager.StartTethering();
        manager.RegisterUndoAction_(action.get());
        manager.StopTethering(nullptr);
        m_deck->SetDirty();
    }
    m_keptBefore = info->KeepShapeProperties(&shape);
    m_fillBefore = fillState();
    redraw(true);
    return true;
}

bool PanelHost::commitObjectLook()
{
    m_refusal.clear();
    if (m_text)
        return refuse("no drawing object is bound");
    if (m_shape)
        return commitShapeLook();
    KelmoGraphicObjectBase* shape = boundGraphic();
    if (!m_object || !shape)
        return refuse("no drawing object is bound");
    if (m_readOnly || !objectStillPresent()) {
        // The in-place change is taken back: nothing may reach the file.
        putBackLook();
        return refuse(m_readOnly ? LineHostText(u"The document is read-only: nothing was changed.")
                                 : "the drawing object was deleted: nothing was changed");
    }
    const LookState after = lookState();
    if (after.same(m_lookBefore))
        return true;
    if (m_member) {
        // A member has no item of its own: its group's item takes the
        // look the pages left as one step, which writes the member.
        const DrawingMemberLook target = DocumentGraphicWrapper::MemberLookOf(*m_member);
        PutLookModel(*shape, m_lookBefore);
        return putMemberLook(target);
    }
    // The pages wrote the model; the item's own edits write it again from
    // the state before, so the part and the history both see it.
    PutLookModel(*shape, m_lookBefore);
    FloatingItem& item = *m_object;
    inOneStep([&] {
        item.SetBorderOpacity(after.lineOpacity);
        item.SetBorderColor_(after.colour);
        item.SetBorderWidth(after.thickness);
        item.SetBorderStyle(after.dash);
        item.SetBorder(after.hasLine);
        if (after.line) {
            item.SetStartArrowheadStyle(after.startArrow);
            item.SetEndArrowheadStyle(after.endArrow);
        }
        if (after.hasFill)
            item.SetOpacity(after.fillOpacity);
    });
    m_fillBefore = fillState();
    redraw(true);
    return true;
}

} // namespace kelmo
