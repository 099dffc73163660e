/*
 * Carries edits made to slides, notes pages and shapes into PPT records by narrowing the generic
 * arguments and handing them to PPTHelper, or to PPTModifier for a new notes page. The class holds
 * no state: the records to change come in with each call as a container object and an
 * OfficeProtocolInfo, which dynamic_cast turns into a null PPTInfo when it is of another kind.
 * Methods that create something return the new record container as an Object, so the caller can
 * attach it to its model object. Later calls such as DeleteShape, SetShapeIndex and SetShapeText
 * find the shape by that same container.
 */
#include "Engine/PPTReaderWriter/PPTPresentationMirror.h"

#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTModifier.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo {

namespace {

// Lets the shape adders hand back the helper's raw pointer as a counted Object; a null shape
// becomes an empty RefPtr, which is how failure reaches the caller.
RefPtr<Object> Added(OfficeArtSpContainer* shape)
{
    return RefPtr<Object>(shape);
}

} // namespace

RefPtr<Object> PPTPresentationMirror::AddLineToSlide(
    Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i)
{
    // The line, rectangle and ellipse adders differ only in the shape type number they pass: 20
    // here, 1 and 3 in the next two.
    return Added(PPTHelper::AddDrawingShape(c, 20, 0, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

RefPtr<Object> PPTPresentationMirror::AddRectangleToSlide(
    Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i)
{
    return Added(PPTHelper::AddDrawingShape(c, 1, 0, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

RefPtr<Object> PPTPresentationMirror::AddEllipseToSlide(
    Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i)
{
    return Added(PPTHelper::AddDrawingShape(c, 3, 0, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

// Goes through a preset name instead of a fixed type number, so polygons share the lookup that
// AddShapeToSlide_ uses. For example, 6 sides selects "hexagon", while 7 matches no case and
// passes an empty name.
RefPtr<Object> PPTPresentationMirror::AddPolygonToSlide(
    Object* c, double x1, double y1, double x2, double y2, uint32_t sides, OfficeProtocolInfo* i)
{
    const char16_t* preset = sides == 4 ? u"diamond"
        : sides == 5                    ? u"pentagon"
        : sides == 6                    ? u"hexagon"
        : sides == 8                    ? u"octagon"
                                        : u"";
    return Added(PPTHelper::AddDrawingShape(
        c, PPTHelper::ShapeTypeFromPreset(preset), 0, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

RefPtr<Object> PPTPresentationMirror::AddTriangleToSlide(
    Object* c, double x1, double y1, double x2, double y2, int kind, OfficeProtocolInfo* i)
{
    // Any nonzero kind selects type 6, and zero selects type 5.
    return Added(PPTHelper::AddDrawingShape(c, kind ? 6 : 5, 0, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

RefPtr<Object> PPTPresentationMirror::AddShapeToSlide_(
    Object* c, double x1, double y1, double x2, double y2, const String* preset, OfficeProtocolInfo* i)
{
    // A null preset skips the lookup and goes on as type 0, since View() cannot be called on it.
    uint16_t type = preset ? PPTHelper::ShapeTypeFromPreset(preset->View()) : 0;
    return Added(PPTHelper::AddDrawingShape(c, type, 0, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

RefPtr<Object> PPTPresentationMirror::AddImageToSlide(
    Object* c, double x1, double y1, double x2, double y2, ObjectRef& blipEntry, OfficeProtocolInfo* i)
{
    RefPtr<OfficeArtFBSE> entry;
    // The helper answers twice: the shape as its return value and the store entry through the last
    // argument.
    OfficeArtSpContainer* shape = PPTHelper::AddImageToSlide(c, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i), entry);
    // Runs even when no shape was made, so whatever blipEntry held before the call is replaced in
    // every case.
    blipEntry.SetRef(std::move(entry));
    return Added(shape);
}

bool PPTPresentationMirror::SetImageData(Object* container, uint16_t property, Object* blipEntry, Data* bytes,
    int32_t imageType, const String* description, OfficeProtocolInfo* info)
{
    return PPTHelper::StoreImageData(
        container, property, blipEntry, bytes, imageType, description, dynamic_cast<PPTInfo*>(info));
}

void PPTPresentationMirror::CopyPlaceholderRecord(Object* from, Object* to, OfficeProtocolInfo* info)
{
    auto* source = dynamic_cast<OfficeArtSpContainer*>(from);
    auto* made = dynamic_cast<OfficeArtSpContainer*>(to);
    auto* ppt = dynamic_cast<PPTInfo*>(info);
    // The helper takes references, so all three casts must succeed first; otherwise the target is
    // left unchanged and the caller is not told.
    if (source && made && ppt)
        PPTHelper::CopyPlaceholderAtom(*source, *made, *ppt);
}

// Makes the slide's container only. Placeholders come from a separate PopulateSlideFromLayout
// call.
RefPtr<Object> PPTPresentationMirror::AddEmptySlide(
    OfficeProtocolInfo* info, Object* masterContainer, LayoutSlide* layout, Slide* slide)
{
    auto* ppt = dynamic_cast<PPTInfo*>(info);
    SlideContainer* container = PPTHelper::AddEmptySlide(ppt, masterContainer, layout);
    // The persist id ties the model slide to its new record. It is copied only when the container
    // was made, so a failed add leaves the slide's old value in place.
    if (container && slide)
        slide->m_persistIdRef = PPTHelper::PersistIdOf(container, ppt);
    return RefPtr<Object>(container);
}

void PPTPresentationMirror::PopulateSlideFromLayout(Slide* slide, LayoutSlide* layout)
{
    if (slide && layout)
        PPTHelper::PopulateSlideFromLayout(*slide, *layout);
}

// The unnamed bool is fHaveSpt in the declaration and has no effect here.
RefPtr<Object> PPTPresentationMirror::AddRectanglePlaceholderToSlide(Object* c, int type, int number, double x1,
    double y1, double x2, double y2, bool fHaveMaster, bool, OfficeProtocolInfo* i)
{
    // Without a master the container is itself treated as a master slide, which has its own
    // helper; with one, the placeholder goes on an ordinary slide.
    if (!fHaveMaster)
        return Added(
            PPTHelper::AddPlaceholderToMasterSlide(c, type, number, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
    return Added(PPTHelper::AddPlaceholderToSlide(c, type, number, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

RefPtr<Object> PPTPresentationMirror::AddSlideNotes(Object* slideContainer, NotesSlide* page, OfficeProtocolInfo* info)
{
    return PPTModifier::AddSlideNotes(slideContainer, page, dynamic_cast<PPTInfo*>(info));
}

void PPTPresentationMirror::AddPlaceholdersToNotesMasterSlide(NotesMasterSlide* notesMaster)
{
    if (notesMaster)
        PPTHelper::AddPlaceholdersToNotesMasterSlide(*notesMaster);
}

// The notes master argument is ignored: the placeholders are made from the notes page alone.
void PPTPresentationMirror::AddPlaceholdersToNotesSlide(NotesSlide* notes, NotesMasterSlide*)
{
    if (notes)
        PPTHelper::AddPlaceholdersToNotesSlide(*notes);
}

RefPtr<Object> PPTPresentationMirror::AddRectanglePlaceholderToNotesSlide(
    Object* c, int type, int number, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i)
{
    return Added(PPTHelper::AddPlaceholderToNotesSlide(c, type, number, x1, y1, x2, y2, dynamic_cast<PPTInfo*>(i)));
}

void PPTPresentationMirror::MoveSlide(Object* container, uint32_t index, OfficeProtocolInfo* info)
{
    PPTHelper::MoveSlide(container, index, dynamic_cast<PPTInfo*>(info));
}

void PPTPresentationMirror::DeleteSlide(Object* container, OfficeProtocolInfo* info)
{
    PPTHelper::DeleteSlide(container, dynamic_cast<PPTInfo*>(info));
}

void PPTPresentationMirror::SetSlideHidden(Object* container, bool hidden, OfficeProtocolInfo*)
{
    PPTHelper::SetSlideHidden(container, hidden);
}

void PPTPresentationMirror::SetSlideHideParentsGraphics(Object* container, bool hide, OfficeProtocolInfo*)
{
    PPTHelper::SetSlideHideParentsGraphics(container, hide);
}

void PPTPresentationMirror::DeleteShape(Object* container, Object* shape, Object* blipEntry, OfficeProtocolInfo* info)
{
    // Deletion works on the drawing inside the page's container, so the container is resolved to
    // its drawing first. The same path serves notes shapes through DeleteNotesShape.
    PPTHelper::DeleteDrawingShape(PPTHelper::GetDrawing(container), shape, blipEntry, dynamic_cast<PPTInfo*>(info));
}

// Turns a position in the model's object list into a neighbouring record plus a side, because the
// two lists need not line up index for index. With objects A, B, C, D, moving B to index 3 gives
// neighbour D and after true, so the order becomes A, C, D, B. Moving C to index 0 gives neighbour
// A and after false.
void PPTPresentationMirror::SetShapeIndex(Object* container, Object* shape, uint32_t index, OfficeProtocolInfo* info)
{
    // The model still holds the old order: the object now at index is the
    // one the shape goes next to.
    auto* ppt = dynamic_cast<PPTInfo*>(info);
    PresentationDocument* presentation = ppt ? ppt->GetPresentation() : nullptr;
    const Object* neighbour = nullptr;
    bool after = false;
    // Without a PPTInfo or its presentation the loop never runs, and the helper gets a null
    // neighbour and only the raw index.
    for (size_t s = 0; presentation && s < presentation->GetSlides().size(); ++s) {
        Slide& slide = *presentation->GetSlides()[s];
        // Slides are matched by container identity. A container that belongs to no slide in this
        // list, such as a notes page's, also ends with a null neighbour.
        KelmoObjectGroup* objects = slide.m_pContainer.get() == container ? slide.GetObjects() : nullptr;
        if (!objects)
            continue;
        int old = -1;
        for (uint32_t i = 0; i < objects->GetSubObjectCount(); ++i) {
            auto* graphic = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
            if (graphic && graphic->m_pGroupOrShapeContainer.get() == shape)
                old = static_cast<int>(i);
        }
        // An index at or past the end has no object to stand next to, so it yields no neighbour.
        auto* at = index < objects->GetSubObjectCount()
            ? DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(index))
            : nullptr;
        if (old >= 0 && at) {
            neighbour = at->m_pGroupOrShapeContainer.get();
            // Moving up the list, the objects in between shift down by one, so the shape must land
            // behind the one now at index; moving down it lands in front.
            after = static_cast<int>(index) > old;
        }
        break;
    }
    PPTHelper::SetDrawingShapeIndex(PPTHelper::GetDrawing(container), shape, index, neighbour, after);
}

void PPTPresentationMirror::SetShapeText(
    KelmoGraphicObjectBase* shape, EmbeddedDocument* document, OfficeProtocolInfo* info)
{
    auto* ppt = dynamic_cast<PPTInfo*>(info);
    // The root parent is the page that owns the shape, even when the shape sits inside groups; a
    // root that is not a slide page ends the call.
    auto* page = shape ? DynamicCast<SlideBase>(shape->GetRootParent()) : nullptr;
    if (!ppt || !page || !shape->m_pGroupOrShapeContainer)
        return;
    // Only a slide's entry in the slide list holds outline text.
    uint32_t persistId = page->m_pContainer ? PPTHelper::PersistIdOf(page->m_pContainer.get(), ppt) : 0;
    // A persist id of 0 is passed when the page has no container of its own.
    PPTHelper::SetShapeText(shape->m_pGroupOrShapeContainer.get(), document, persistId, ppt);
}

void PPTPresentationMirror::SetSlideFillType(Object* container, int type, OfficeProtocolInfo* info)
{
    PPTHelper::SetSlideFillType(container, type, dynamic_cast<PPTInfo*>(info));
}

void PPTPresentationMirror::SetSlideFillColor(Object* container, uint32_t color, OfficeProtocolInfo* info)
{
    PPTHelper::SetSlideFillColor(container, color, dynamic_cast<PPTInfo*>(info));
}

// The store entry reference is left untouched, unlike in AddImageToSlide, so a caller must not
// expect it to be filled.
void PPTPresentationMirror::SetSlideFillImage(
    Object* container, ObjectRef&, ImageAttributes1* picture, OfficeProtocolInfo* info)
{
    // The background shape's fillBlip counts its store entry itself.
    PPTHelper::SetSlideFillImage(container, picture, dynamic_cast<PPTInfo*>(info));
}

} // namespace kelmo
