#pragma once

// The undo steps of floating and inline items. A value step is made with
// the document, the item and the new value; when registered it reads the
// old value through Property::Get, and undo and redo hand the old or new
// value to Property::Apply (the item's worker, or its wrapper's operation).
// The delete step keeps the removed node and puts it back in its place.

#include "Engine/Document/Undo/DocUndoAction.h"
#include "Platform/Foundation/Bundle.h"

#include <tuple>

namespace kelmo {

class BaseChildObject1;
class FloatingItem;
class InlineItem;

template <typename Property, typename Item> class DocItemValueUndoAction final : public DocUndoAction {
public:
    using Value = typename Property::Value;
    static Ref<DocItemValueUndoAction> Create(DocumentBase* document, Item* item, Value value)
    {
        return adoptRef(new DocItemValueUndoAction(document, item, value));
    }
    Item* GetItem() const { return static_cast<Item*>(m_pItem.get()); }
    const Value& GetOldValue() const { return m_old; }
    const Value& GetNewValue() const { return m_new; }

protected:
    void DoSetup() override { m_old = Property::Get(*GetItem()); }
    bool DoApplyUndo(DocumentUndoCookie&) override
    {
        Property::Apply(*GetItem(), m_old);
        return true;
    }
    bool DoApplyRedo(DocumentUndoCookie*) override
    {
        Property::Apply(*GetItem(), m_new);
        return true;
    }
    String* DoGetDescription() const override
    {
        if (!m_psDescription)
            m_psDescription = Bundle::LocalizedString(Property::kLabel, u"Quv_Localizable");
        return m_psDescription.get();
    }

private:
    DocItemValueUndoAction(DocumentBase* document, Item* item, Value value)
        : DocUndoAction(document),
          m_pItem(*item),
          m_old(value),
          m_new(value)
    {
    }
    Ref<Object> m_pItem;
    Value m_old;
    Value m_new;
    mutable RefPtr<String> m_psDescription;
};

// Removing a paragraph object (an anchor with its floating item, or an
// inline item): undo puts the same node back at its parent's index, redo
// removes it again. Labels: "Delete Floating Item", "Delete Image".
class DocDeleteItemUndoAction : public DocUndoAction {
public:
    BaseChildObject1* GetNode() const;

protected:
    DocDeleteItemUndoAction(DocumentBase* document, BaseChildObject1* node, const char16_t* label);
    void DoSetup() override;
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;
    String* DoGetDescription() const override;

private:
    Ref<Object> m_pNode;
    RefPtr<Object> m_pParent;
    uint32_t m_uiIndex = 0;
    const char16_t* m_label;
    mutable RefPtr<String> m_psDescription;
};

class DocDeleteFloatingItemUndoAction final : public DocDeleteItemUndoAction {
public:
    // The item's anchor is the node removed.
    static Ref<DocDeleteFloatingItemUndoAction> Create(DocumentBase* document, FloatingItem* item);

private:
    DocDeleteFloatingItemUndoAction(DocumentBase* document, BaseChildObject1* node)
        : DocDeleteItemUndoAction(document, node, u"Delete Floating Item")
    {
    }
};

class DocDeleteInlineItemUndoAction final : public DocDeleteItemUndoAction {
public:
    static Ref<DocDeleteInlineItemUndoAction> Create(DocumentBase* document, InlineItem* item);

private:
    DocDeleteInlineItemUndoAction(DocumentBase* document, BaseChildObject1* node)
        : DocDeleteItemUndoAction(document, node, u"Delete Image")
    {
    }
};

// The inverse: a node that an edit inserted (the replacement a conversion
// makes). Undo removes it, redo puts it back where it was.
class DocInsertItemUndoAction final : public DocUndoAction {
public:
    static Ref<DocInsertItemUndoAction> Create(DocumentBase* document, BaseChildObject1* node);

protected:
    void DoSetup() override;
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocInsertItemUndoAction(DocumentBase* document, BaseChildObject1* node);
    Ref<Object> m_pNode;
    RefPtr<Object> m_pParent;
    uint32_t m_uiIndex = 0;
};

// ---- Conversion between inline and floating items ----
// What a converted drawing copies from the old one (SetupFromShape flags):
// everything but position, end point and shape type, and for a picture not
// the fill colour either.
constexpr int kPictureCopyMask = static_cast<int>(0xFFFFFD7Cu);
constexpr int kShapeCopyMask = static_cast<int>(0xFFFFFDFCu);
class KelmoObjectBase;
// A new drawing of the old one's kind and preset for parent, with nothing
// else of it; none for a kind that cannot be made.
RefPtr<KelmoObjectBase> MakeGraphicOfKind(KelmoObjectBase& old, Object* parent);
// A new drawing of the old one's kind (its picture too) for parent, with
// the old one's properties by the mask, at (0, 0) with the size; none for a
// kind that cannot be made.
RefPtr<KelmoObjectBase> MakeReplacementGraphic(
    KelmoObjectBase& old, int mask, Object* parent, double width, double height);
// Inserts the new item node (an inline item or an anchor) at the index,
// records the insertion when undo is on, and writes it into the DOCX
// backing.
void InsertReplacementItem(BaseChildObject1& node, BaseChildObject1& parent, uint32_t index);
// Writes an item node that just entered the tree (an inline item or an
// anchor) into the document's backing: the DOC record model when there is
// one, else the DOCX package. True when written or when there is no
// backing; false when the backing refused it.
bool WriteItemNodeToDOCX(BaseChildObject1& node);
// Writes an item node put back into the tree (by undo or redo) into the
// backing whole: the element as for a new drawing, then the look, text,
// placement and z-order the model holds over it. Same answer as
// WriteItemNodeToDOCX.
bool RestoreItemNodeInBacking(BaseChildObject1& node);
// Whether a DOC-backed document's record model can hold the drawing as an
// inline item (floating false) or a floating one at (left, top), sizes in
// inches; true without a DOC backing.
bool ItemDrawingFitsDOC(const DocumentBase& document, KelmoObjectBase& graphic, double left, double top, double width,
    double height, bool floating);

} // namespace kelmo
