// The PPTX side of slide tables: new table frames, cell edits in place,
// whole frames kept and put back (an undo), and a frame read into the model.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo {

// The corners become a position and a size: left 100 and right 340 give a width of 240. Nothing is
// added when part is not a slide-like part.
RefPtr<Object> PPTXPresentationMirror::AddTable(
    Object* part, uint32_t rows, uint32_t columns, double left, double top, double right, double bottom)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    if (!slide)
        return nullptr;
    return RefPtr<Object>(
        PPTXHelper::AddTable(*slide, *m_package, rows, columns, left, top, right - left, bottom - top));
}

KelmoObjectBase* PPTXPresentationMirror::ReadSlideObject(Slide& slide, Object* element)
{
    // The element must lie in the tree of the very part this model slide is attached to. One held
    // by another slide, or by no part at all, is turned away, so the slide's model never gets an
    // object read from foreign XML.
    auto* part = DynamicCast<PPTXSlideBase>(slide.m_pPPTXSlideBase.get());
    auto* tag = DynamicCast<XMLTag>(element);
    if (!part || !tag || PartHolding(tag) != part)
        return nullptr;
    return PPTXReaderWriter::ReadSlideObject(*m_package, *part, slide, *tag);
}

RefPtr<Object> PPTXPresentationMirror::KeepElement(Object* element)
{
    auto* tag = DynamicCast<XMLTag>(element);
    // A clone is handed out, so the kept tag is a different object from the live one and has no
    // place in the slide's tree. FindElementLike and PutElement take such a copy.
    return tag ? RefPtr<Object>(tag->Clone()) : nullptr;
}

namespace {

// The id of the element's own non-visual drawing properties ("p:cNvPr" in
// its first child); none.
RefPtr<String> DrawingIdOf(const XMLTag& element)
{
    XMLTag* nonVisual = element.GetSubTagCount() ? element.GetSubTag(0) : nullptr;
    static constexpr std::u16string_view kProperties[] = { u"cNvPr" };
    XMLTag* properties = nonVisual ? PPTXSlideXML::ChildByLocal(*nonVisual, kProperties) : nullptr;
    return properties ? properties->GetUnquotedAttributeValue(KSTR("id")) : nullptr;
}

} // namespace

// Tag addresses cannot be compared here, because PutElement inserts a fresh clone each time. The
// drawing id, together with the element's local name, stands in for identity, and the first match
// wins. A kept copy without an id finds nothing.
Object* PPTXPresentationMirror::FindElementLike(Object* part, Object* kept)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    auto* copy = DynamicCast<XMLTag>(kept);
    RefPtr<String> id = copy ? DrawingIdOf(*copy) : nullptr;
    if (!slide || !id)
        return nullptr;
    for (XMLTag* element : PPTXHelper::GetShapeTags(*slide, *m_package)) {
        RefPtr<String> each = DrawingIdOf(*element);
        if (each && each->View() == id->View() && PPTXSlideXML::Local(*element) == PPTXSlideXML::Local(*copy))
            return element;
    }
    return nullptr;
}

RefPtr<Object> PPTXPresentationMirror::PutElement(Object* part, Object* live, Object* kept)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    auto* copy = DynamicCast<XMLTag>(kept);
    if (!slide || !copy)
        return nullptr;
    // The kept copy is cloned again, so it stays out of the tree and can be put back another time.
    // The raw pointer is taken first because put is moved from below.
    Ref<XMLTag> put = copy->Clone();
    XMLTag* made = put.get();
    // A live element is replaced where it stands, so its place among its siblings is kept. With
    // none, the clone is appended to the slide's shapes.
    if (auto* old = DynamicCast<XMLTag>(live)) {
        XMLDocument* tree = slide->PeekXMLDocument();
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        XMLTag* parent = nullptr;
        const int32_t index = root ? root->FindSubTagIndex(old, parent) : -1;
        // The live element is not in this part's tree, so nothing has been touched and the part is
        // not marked changed.
        if (index < 0 || !parent)
            return nullptr;
        parent->ReplaceSubTagAtIndex(uint32_t(index), std::move(put));
    } else if (!PPTXHelper::AppendShapeElement(*slide, *m_package, std::move(put))) {
        return nullptr;
    }
    slide->MarkChanged();
    return RefPtr<Object>(made);
}

bool PPTXPresentationMirror::EditTableCell(Object* part, Object* frame, const PresentationTableCellEdit& edit)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    auto* tag = DynamicCast<XMLTag>(frame);
    // A cell is only looked up when both casts succeed, so a cell that is not null also proves
    // slide is not null for the calls below.
    XMLTag* cell = slide && tag ? PPTXHelper::TableCell(*tag, edit.row, edit.column) : nullptr;
    if (!cell)
        return false;
    switch (edit.kind) {
    case PresentationTableCellEdit::Kind::kFill:
        return PPTXHelper::SetTableCellFill(*slide, *cell, edit.color);
    case PresentationTableCellEdit::Kind::kBorders:
        return PPTXHelper::SetTableCellBorders(*slide, *cell, edit.color, edit.width);
    case PresentationTableCellEdit::Kind::kCharacters:
        return PPTXHelper::SetTableCellCharacters(*slide, *cell, edit.setBold, edit.bold, edit.setColor, edit.color);
    case PresentationTableCellEdit::Kind::kText:
        return PPTXHelper::SetTableCellText(*slide, *cell, edit.text);
    }
    return false;
}

} // namespace kelmo
