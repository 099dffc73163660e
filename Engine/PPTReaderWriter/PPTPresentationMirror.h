#pragma once

// The PPT side of a presentation's page edits: each presentation read from
// PPT holds its own (PresentationDocument::m_pPPTMirror), writing into the
// live records of its PPTInfo through PPTHelper's record operations. An
// operation this writer does not take keeps the mirror's default: the
// edit stays in the model.

#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/Presentation/PresentationMirror.h"

namespace kelmo {

class PPTPresentationMirror final : public PresentationPPTMirror {
public:
    static Ref<PPTPresentationMirror> Create() { return adoptRef(new PPTPresentationMirror()); }

    // New shapes on a slide's drawing, each answering its container.
    RefPtr<Object> AddLineToSlide(
        Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i) override;
    RefPtr<Object> AddRectangleToSlide(
        Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i) override;
    RefPtr<Object> AddEllipseToSlide(
        Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i) override;
    // 4, 5, 6 or 8 sides; none for another count.
    RefPtr<Object> AddPolygonToSlide(
        Object* c, double x1, double y1, double x2, double y2, uint32_t sides, OfficeProtocolInfo* i) override;
    RefPtr<Object> AddTriangleToSlide(
        Object* c, double x1, double y1, double x2, double y2, int kind, OfficeProtocolInfo* i) override;
    // None for a preset the records do not take.
    RefPtr<Object> AddShapeToSlide_(
        Object* c, double x1, double y1, double x2, double y2, const String* preset, OfficeProtocolInfo* i) override;

    // The same on a notes page's drawing.
    RefPtr<Object> AddLineToNotesSlide(
        Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i) override
    {
        return AddLineToSlide(c, x1, y1, x2, y2, i);
    }
    RefPtr<Object> AddRectangleToNotesSlide(
        Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i) override
    {
        return AddRectangleToSlide(c, x1, y1, x2, y2, i);
    }
    RefPtr<Object> AddEllipseToNotesSlide(
        Object* c, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i) override
    {
        return AddEllipseToSlide(c, x1, y1, x2, y2, i);
    }
    RefPtr<Object> AddPolygonToNotesSlide(
        Object* c, double x1, double y1, double x2, double y2, uint32_t sides, OfficeProtocolInfo* i) override
    {
        return AddPolygonToSlide(c, x1, y1, x2, y2, sides, i);
    }
    RefPtr<Object> AddTriangleToNotesSlide(
        Object* c, double x1, double y1, double x2, double y2, int kind, OfficeProtocolInfo* i) override
    {
        return AddTriangleToSlide(c, x1, y1, x2, y2, kind, i);
    }
    RefPtr<Object> AddShapeToNotesSlide_(
        Object* c, double x1, double y1, double x2, double y2, const String* preset, OfficeProtocolInfo* i) override
    {
        return AddShapeToSlide_(c, x1, y1, x2, y2, preset, i);
    }

    // A picture frame whose store entry goes to blipEntry; its bytes come
    // through SetImageData.
    RefPtr<Object> AddImageToSlide(
        Object* c, double x1, double y1, double x2, double y2, ObjectRef& blipEntry, OfficeProtocolInfo* i) override;
    RefPtr<Object> AddImageToNotesSlide(
        Object* c, double x1, double y1, double x2, double y2, ObjectRef& blipEntry, OfficeProtocolInfo* i) override
    {
        return AddImageToSlide(c, x1, y1, x2, y2, blipEntry, i);
    }
    bool SetImageData(Object* container, uint16_t property, Object* blipEntry, Data* bytes, int32_t imageType,
        const String* description, OfficeProtocolInfo* info) override;

    // A new slide's records on its layout, then its placeholders.
    RefPtr<Object> AddEmptySlide(
        OfficeProtocolInfo* info, Object* masterContainer, LayoutSlide* layout, Slide* slide) override;
    void PopulateSlideFromLayout(Slide* slide, LayoutSlide* layout) override;
    // A slide's or a master's placeholder: layouts keep theirs in the
    // model.
    RefPtr<Object> AddRectanglePlaceholderToSlide(Object* c, int type, int number, double x1, double y1, double x2,
        double y2, bool fHaveMaster, bool fHaveSpt, OfficeProtocolInfo* i) override;

    // A first notes page (or the deck's notes master) and its placeholders.
    RefPtr<Object> AddSlideNotes(Object* slideContainer, NotesSlide* page, OfficeProtocolInfo* info) override;
    void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide* notesMaster) override;
    void AddPlaceholdersToNotesSlide(NotesSlide* notes, NotesMasterSlide*) override;
    RefPtr<Object> AddRectanglePlaceholderToNotesSlide(
        Object* c, int type, int number, double x1, double y1, double x2, double y2, OfficeProtocolInfo* i) override;

    void MoveSlide(Object* container, uint32_t index, OfficeProtocolInfo* info) override;
    void DeleteSlide(Object* container, OfficeProtocolInfo* info) override;
    void SetSlideHidden(Object* container, bool hidden, OfficeProtocolInfo*) override;
    void SetSlideHideParentsGraphics(Object* container, bool hide, OfficeProtocolInfo*) override;
    void DeleteShape(Object* container, Object* shape, Object* blipEntry, OfficeProtocolInfo* info) override;
    void SetShapeIndex(Object* container, Object* shape, uint32_t index, OfficeProtocolInfo*) override;
    void DeleteNotesShape(Object* container, Object* shape, Object* blipEntry, OfficeProtocolInfo* info) override
    {
        DeleteShape(container, shape, blipEntry, info);
    }
    void SetNotesShapeIndex(Object* container, Object* shape, uint32_t index, OfficeProtocolInfo* info) override
    {
        SetShapeIndex(container, shape, index, info);
    }
    void SetSlideFillType(Object* container, int type, OfficeProtocolInfo* info) override;
    void SetSlideFillColor(Object* container, uint32_t color, OfficeProtocolInfo* info) override;
    void SetSlideFillImage(
        Object* container, ObjectRef& blipEntry, ImageAttributes1* picture, OfficeProtocolInfo* info) override;
    // The text records of the shape's page (its slide's outline text
    // included) rebuilt from document.
    void SetShapeText(KelmoGraphicObjectBase* shape, EmbeddedDocument* document, OfficeProtocolInfo* info) override;
    void CopyPlaceholderRecord(Object* from, Object* to, OfficeProtocolInfo* info) override;

private:
    PPTPresentationMirror() = default;
};

} // namespace kelmo
