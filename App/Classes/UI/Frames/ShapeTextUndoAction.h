#pragma once

// A shape's text put back or forward as one undo step: each time a fresh
// copy goes through the shape's text holder (which writes it into the
// file's records), so a text view editing the shape's text in place never
// changes the kept ones.

#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"

namespace kelmo {

class ShapeTextUndoAction final : public UndoAction {
public:
    static Ref<ShapeTextUndoAction> Create(KelmoGraphicObjectBase& shape, Object& before, Object& after)
    {
        return adoptRef(new ShapeTextUndoAction(shape, before, after));
    }
    bool ApplyUndo(UndoCookie*) override { return put(*m_before); }
    bool ApplyRedo(UndoCookie*) override { return put(*m_after); }

private:
    ShapeTextUndoAction(KelmoGraphicObjectBase& shape, Object& before, Object& after)
        : m_shape(shape),
          m_before(before),
          m_after(after)
    {
    }
    bool put(Object& text)
    {
        const EmbeddedTextForm* form = EmbeddedTextForm::Get();
        RefPtr<KelmoDocumentObject> holder = m_shape->GetEmbeddedText(true);
        RefPtr<Object> copy = form ? form->CopyDocument(text) : nullptr;
        if (!holder || !copy)
            return false;
        holder->SetEmbeddedDocument(copy.get());
        return true;
    }
    Ref<KelmoGraphicObjectBase> m_shape;
    Ref<Object> m_before, m_after;
};

} // namespace kelmo
