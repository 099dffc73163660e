#pragma once

// The two backings a presentation's pages mirror their edits into, seen
// from the model: the PPT records and the PPTX package. Each open
// presentation holds its own pair (PresentationDocument::m_pPPTMirror and
// m_pPPTXMirror), set by whoever attaches the backing, so two presentations
// never share a writer. The format back-ends implement them; a page holding
// a PPT container mirrors into PPT only, else a page holding a PPTX part
// into PPTX, else nothing.
//
// Every operation has a default that does nothing and hands back none, so a
// back-end implements what it has built and a page's edit stays in the model
// for the rest. Handles are the backing's objects, borrowed.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

class EmbeddedDocument;
class KelmoGraphicObjectBase;
class LayoutSlide;
class MasterSlide;
class NotesMasterSlide;
class NotesSlide;
class PresentationDocument;
class PresentationPackageEditor;
class KelmoObjectBase;
class Slide;
class SlideBase;

// One edit of a slide table's cell: its fill, its four borders, its text's
// bold and colour, or its text.
struct PresentationTableCellEdit {
    enum class Kind { kFill, kBorders, kCharacters, kText };
    Kind kind = Kind::kFill;
    uint32_t row = 0;
    uint32_t column = 0;
    // Engine RGBA; alpha 0: no fill or no line.
    uint32_t color = 0;
    // Border width in points.
    double width = 0;
    bool setBold = false;
    bool bold = false;
    bool setColor = false;
    std::u16string text;
};

class PresentationPPTMirror : public Object {
public:
    // ---- Slides ----
    // A new slide container for the master and the layout's type; answers
    // the container, none when it made none.
    virtual RefPtr<Object> AddEmptySlide(OfficeProtocolInfo*, Object* /*masterContainer*/, LayoutSlide*, Slide*)
    {
        return nullptr;
    }
    // index counts slides before the move and names the gap before the
    // slide at that position.
    virtual void MoveSlide(Object* /*container*/, uint32_t /*index*/, OfficeProtocolInfo*) { }
    virtual void PopulateSlideFromLayout(Slide*, LayoutSlide*) { }
    virtual void DeleteSlide(Object* /*container*/, OfficeProtocolInfo*) { }
    virtual void SetSlideHidden(Object* /*container*/, bool, OfficeProtocolInfo*) { }
    virtual void SetSlideHideParentsGraphics(Object* /*container*/, bool, OfficeProtocolInfo*) { }

    // ---- Shapes of a slide (and, for placeholders, of a master or layout):
    // each answers the new shape container, none when it made none ----
    virtual RefPtr<Object> AddLineToSlide(Object*, double, double, double, double, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddRectangleToSlide(Object*, double, double, double, double, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    // The flags are those of the new record's OfficeArtFSP.
    virtual RefPtr<Object> AddRectanglePlaceholderToSlide(Object*, int /*placeholderType*/, int /*nameNumber*/, double,
        double, double, double, bool /*fHaveMaster*/, bool /*fHaveSpt*/, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddEllipseToSlide(Object*, double, double, double, double, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddPolygonToSlide(Object*, double, double, double, double, uint32_t, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    // kind 0 isosceles, 1 right-angled.
    virtual RefPtr<Object> AddTriangleToSlide(Object*, double, double, double, double, int, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    // New bytes for the picture of a shape container: the BLIP store entry's
    // picture is replaced, or a new BLIP added, and property points at it.
    // Answers whether the records changed.
    virtual bool SetImageData(Object* /*container*/, uint16_t /*property*/, Object* /*blipEntry*/, Data* /*bytes*/,
        int32_t /*imageType*/, const String* /*description*/, OfficeProtocolInfo*)
    {
        return false;
    }
    // blipEntry receives the picture's BLIP store entry.
    virtual RefPtr<Object> AddImageToSlide(
        Object*, double, double, double, double, ObjectRef& /*blipEntry*/, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    // The records made for a copy of a shape (to) take the placeholder the
    // source's records (from) are, so a picture placeholder stays one.
    virtual void CopyPlaceholderRecord(Object* /*from*/, Object* /*to*/, OfficeProtocolInfo*) { }
    // The PPT side turns the preset name into its shape type.
    virtual RefPtr<Object> AddShapeToSlide_(
        Object*, double, double, double, double, const String* /*preset*/, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual void DeleteShape(Object* /*container*/, Object* /*shape*/, Object* /*blipEntry*/, OfficeProtocolInfo*) { }
    virtual void SetShapeIndex(Object* /*container*/, Object* /*shape*/, uint32_t, OfficeProtocolInfo*) { }

    // ---- The same on a notes container ----
    virtual RefPtr<Object> AddLineToNotesSlide(Object*, double, double, double, double, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddRectangleToNotesSlide(Object*, double, double, double, double, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddRectanglePlaceholderToNotesSlide(
        Object*, int /*placeholderType*/, int /*nameNumber*/, double, double, double, double, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddEllipseToNotesSlide(Object*, double, double, double, double, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddPolygonToNotesSlide(
        Object*, double, double, double, double, uint32_t, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddTriangleToNotesSlide(Object*, double, double, double, double, int, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddImageToNotesSlide(
        Object*, double, double, double, double, ObjectRef& /*blipEntry*/, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddShapeToNotesSlide_(
        Object*, double, double, double, double, const String* /*preset*/, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual void DeleteNotesShape(Object*, Object* /*shape*/, Object* /*blipEntry*/, OfficeProtocolInfo*) { }
    virtual void SetNotesShapeIndex(Object*, Object* /*shape*/, uint32_t, OfficeProtocolInfo*) { }

    // ---- Notes ----
    // A notes container for the slide, or the notes master record when page
    // is a NotesMasterSlide; answers the container.
    virtual RefPtr<Object> AddSlideNotes(Object* /*slideContainer*/, NotesSlide*, OfficeProtocolInfo*)
    {
        return nullptr;
    }
    virtual void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide*) { }
    virtual void AddPlaceholdersToNotesSlide(NotesSlide*, NotesMasterSlide*) { }
    // The text of a shape on a PPT page changed to document.
    virtual void SetShapeText(KelmoGraphicObjectBase*, EmbeddedDocument*, OfficeProtocolInfo*) { }
    // The list-level group new text in a shape of a PPT slide starts from
    // (the format's defaults), owned by the caller; none by default.
    virtual RefPtr<Object> CreateDefaultListLevelGroup(EmbeddedDocument*) { return nullptr; }

    // ---- Backgrounds ----
    // The slide's OfficeArt background shape gets the fill type; type 0
    // sets the follow-master-background flag.
    virtual void SetSlideFillType(Object* /*container*/, int /*type*/, OfficeProtocolInfo*) { }
    // Engine colour order; clears the follow-master-background flag.
    virtual void SetSlideFillColor(Object* /*container*/, uint32_t /*color*/, OfficeProtocolInfo*) { }
    // Replaces the background picture (none removes it); the box holds the
    // page's current BLIP entry going in and the new one (or none) coming
    // out.
    virtual void SetSlideFillImage(
        Object* /*container*/, ObjectRef& /*blipEntry*/, ImageAttributes1*, OfficeProtocolInfo*)
    {
    }
    virtual void SetNotesSlideFillImage(Object*, ObjectRef& /*blipEntry*/, ImageAttributes1*, OfficeProtocolInfo*) { }
};

class PresentationPPTXMirror : public Object {
public:
    // ---- The presentation part ----
    // A new slide part at index linked to the layout's part; answers the
    // part, none when it made none.
    virtual RefPtr<Object> NewPPTXSlide(uint32_t /*index*/, LayoutSlide*, bool /*populate*/) { return nullptr; }
    // Attaches the part to the model slide and reads its content into it.
    virtual void SetupSlideFromPPTXSlide(Slide*, Object* /*part*/) { }
    // to names the gap before the slide at that position before the move.
    virtual void MoveSlide(Object* /*part*/, uint32_t /*to*/) { }
    virtual void DeleteSlide(Object* /*part*/) { }
    // The model layout whose part the slide's part uses, or none.
    virtual LayoutSlide* GetLayoutSlideForSlide(Object* /*part*/, PresentationDocument*) { return nullptr; }
    // Adds one standard layout of the type to the master.
    virtual void CreateStandardLayout(MasterSlide*, int /*type*/) { }

    // ---- Shapes of a slide-like part: each answers the new element ----
    virtual RefPtr<Object> AddLine(Object* /*part*/, double, double, double, double) { return nullptr; }
    virtual RefPtr<Object> AddRectangle(Object*, double, double, double, double) { return nullptr; }
    // A placeholder of the engine's shape type, so the reader finds it again
    // as that placeholder (a notes body holds the notes text).
    virtual RefPtr<Object> AddRectanglePlaceholder(
        Object* /*part*/, int /*placeholderType*/, int /*nameNumber*/, double, double, double, double)
    {
        return nullptr;
    }
    virtual RefPtr<Object> AddEllipse(Object*, double, double, double, double) { return nullptr; }
    virtual RefPtr<Object> AddPolygon(Object*, double, double, double, double, uint32_t) { return nullptr; }
    // kind 0 isosceles, 1 right-angled.
    virtual RefPtr<Object> AddTriangle(Object*, double, double, double, double, int) { return nullptr; }
    virtual void SetTriangleApexRatio(Object* /*element*/, double) { }
    virtual RefPtr<Object> AddImage(Object*, ImageAttributes1*, double, double, double, double) { return nullptr; }
    virtual RefPtr<Object> AddComplexShape_(Object*, double, double, double, double, const String* /*preset*/)
    {
        return nullptr;
    }
    virtual void DeleteShape(Object* /*part*/, Object* /*element*/) { }
    virtual void SetShapeIndex(Object* /*part*/, Object* /*element*/, uint32_t) { }
    virtual void SetSlideHidden(Object* /*part*/, bool) { }
    virtual void SetSlideHideParentsGraphics(Object* /*part*/, bool) { }

    // ---- Notes ----
    // A notes slide part for the slide's part; answers it.
    virtual RefPtr<Object> AddSlideNotes(Object* /*slidePart*/) { return nullptr; }
    // The notes master part for the master's part; answers it.
    virtual RefPtr<Object> AddSlideMasterNotes(Object* /*masterPart*/) { return nullptr; }
    virtual void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide*, Object* /*part*/) { }
    virtual void AddPlaceholdersToNotesSlide(NotesSlide*, Object* /*part*/) { }
    // The text of a shape read from or added to the part changed.
    virtual void SetShapeText(Object* /*element*/, Object* /*part*/, EmbeddedDocument*) { }
    // The list-level group new text in the shape starts from: its own list
    // style over its placeholder parents' and the master's text styles, as
    // the reader builds it. Owned by the caller; none by default.
    virtual RefPtr<Object> SetupShapeTextListLevelGroup(Object* /*part*/, Object* /*element*/, EmbeddedDocument*)
    {
        return nullptr;
    }

    // ---- Text edits by paragraph (PresentationTextEdits) ----
    // Whether the model's slides are the package's slides one for one, so
    // that a text edit goes through the model; after a slide change made in
    // the package alone they are not, and the edits below write the
    // package's XML themselves, counting its paragraphs as the model does.
    virtual bool ModelFollowsPackage(const PresentationDocument&) { return true; }
    // As PresentationTextEdits states them; false with the reason.
    virtual bool ReplaceParagraphText(uint32_t /*paragraph*/, uint32_t /*offset*/, uint32_t /*length*/,
        std::u16string_view /*text*/, std::string* reason)
    {
        return NoTextEdits(reason);
    }
    virtual bool ReplaceText(std::u16string_view /*from*/, std::u16string_view /*to*/, std::string* reason)
    {
        return NoTextEdits(reason);
    }
    // The slide counts from 0 in the package's slide list.
    virtual bool SetNotesText(
        PresentationDocument&, uint32_t /*slide*/, std::u16string_view /*text*/, std::string* reason)
    {
        return NoTextEdits(reason);
    }

    // ---- Slide and object edits made in the package alone ----
    // The package's editor (borrowed); none when the package takes no such
    // edits.
    virtual PresentationPackageEditor* GetPackageEditor() { return nullptr; }
    // A model slide at index read from the package's slide at the same
    // index, one the package alone made (a copy by its editor), so that
    // the model follows the package again without reading the whole deck
    // (borrowed: the deck holds it);
    // none when that slide is already the model's or there is none.
    virtual Slide* ReadSlideFromPackage(PresentationDocument&, uint32_t /*index*/) { return nullptr; }

    // ---- Slide tables (PresentationTableEdits) ----
    // A new table frame of rows × columns empty cells filling the rectangle
    // (inches), at the end of the part's shape tree; none when refused.
    virtual RefPtr<Object> AddTable(
        Object* /*part*/, uint32_t /*rows*/, uint32_t /*columns*/, double, double, double, double)
    {
        return nullptr;
    }
    // The element read into a new model object at the end of the slide's
    // objects (the model's alone; borrowed); none when it makes nothing.
    virtual KelmoObjectBase* ReadSlideObject(Slide&, Object* /*element*/) { return nullptr; }
    // A copy of an element as it stands (none: no copies); a copy of kept
    // put in live's place, or at the end of the part's shape tree without
    // live: the element now there (none when it could not be put).
    virtual RefPtr<Object> KeepElement(Object* /*element*/) { return nullptr; }
    // The part's top-level drawing object of the same drawing id as kept
    // (a copy of one); none.
    virtual Object* FindElementLike(Object* /*part*/, Object* /*kept*/) { return nullptr; }
    virtual RefPtr<Object> PutElement(Object* /*part*/, Object* /*live*/, Object* /*kept*/) { return nullptr; }
    // One cell of a table frame changed; false when it has no such cell.
    virtual bool EditTableCell(Object* /*part*/, Object* /*frame*/, const PresentationTableCellEdit&) { return false; }

    // ---- Backgrounds ----
    // A solid background (engine colour) in the part's XML.
    virtual void SetSlideBackgroundColor(Object* /*part*/, uint32_t) { }
    virtual void SetSlideBackgroundImage(Object* /*part*/, ImageAttributes1*) { }
    virtual void SetSlideNoBackground(Object* /*part*/) { }

private:
    static bool NoTextEdits(std::string* reason)
    {
        if (reason)
            *reason = "the package takes no text edits";
        return false;
    }
};

} // namespace kelmo
