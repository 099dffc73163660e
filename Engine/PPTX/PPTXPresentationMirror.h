#pragma once

// The PPTX side of one presentation's edits: what the model mirrors into
// its package. New slides, slide moves and deletions reach the presentation
// part; slide flags, backgrounds, new shapes, deletions, z-order and notes
// pages reach the slide parts' XML, and so does a shape's text. Pictures
// keep the model's no-op defaults. The mirror keeps its package alive.

#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPackageEditor.h"
#include "Engine/Presentation/PresentationMirror.h"

#include <unordered_map>
#include <utility>

namespace kelmo {

class TextRun;

class PPTXPresentationMirror : public PresentationPPTXMirror {
public:
    static Ref<PPTXPresentationMirror> Create(PPTXDocument& package)
    {
        return adoptRef(new PPTXPresentationMirror(package));
    }

    // part is a PPTXSlideBase of this package's slide list; other objects
    // are ignored.
    // A new slide part at index linked to the layout's part (populate:
    // with the layout's placeholders).
    RefPtr<Object> NewPPTXSlide(uint32_t index, LayoutSlide* layout, bool populate) override;
    // Attaches the part to the model slide; reading its shapes into the
    // model belongs to the reader.
    void SetupSlideFromPPTXSlide(Slide* slide, Object* part) override;
    Slide* ReadSlideFromPackage(PresentationDocument& presentation, uint32_t index) override;
    // Tables (PPTXPresentationMirrorTables.cpp).
    RefPtr<Object> AddTable(
        Object* part, uint32_t rows, uint32_t columns, double left, double top, double right, double bottom) override;
    KelmoObjectBase* ReadSlideObject(Slide& slide, Object* element) override;
    RefPtr<Object> KeepElement(Object* element) override;
    Object* FindElementLike(Object* part, Object* kept) override;
    RefPtr<Object> PutElement(Object* part, Object* live, Object* kept) override;
    bool EditTableCell(Object* part, Object* frame, const PresentationTableCellEdit& edit) override;
    void MoveSlide(Object* part, uint32_t to) override;
    void DeleteSlide(Object* part) override;
    // A standard layout of the type under the master: its part and the
    // model layout.
    void CreateStandardLayout(MasterSlide* master, int type) override;
    // True the first time only: a presentation's standard layouts are
    // checked once, before its first new slide.
    bool TakeStandardLayoutCheck() noexcept { return !std::exchange(m_bStandardLayoutsChecked, true); }

    // part is a slide-like part of this package, element one of its
    // drawing objects; the new elements are answered.
    RefPtr<Object> AddLine(Object* part, double left, double top, double right, double bottom) override;
    RefPtr<Object> AddRectangle(Object* part, double left, double top, double right, double bottom) override;
    // A rectangle whose "p:ph" names the type's kind at a free index; a
    // plain rectangle for a type without a kind.
    RefPtr<Object> AddRectanglePlaceholder(Object* part, int placeholderType, int nameNumber, double left, double top,
        double right, double bottom) override;
    RefPtr<Object> AddEllipse(Object* part, double left, double top, double right, double bottom) override;
    // 4, 5, 6 or 8 corners.
    RefPtr<Object> AddPolygon(
        Object* part, double left, double top, double right, double bottom, uint32_t corners) override;
    RefPtr<Object> AddTriangle(Object* part, double left, double top, double right, double bottom, int kind) override;
    RefPtr<Object> AddComplexShape_(
        Object* part, double left, double top, double right, double bottom, const String* preset) override;
    void SetTriangleApexRatio(Object* element, double ratio) override;
    void DeleteShape(Object* part, Object* element) override;
    void SetShapeIndex(Object* part, Object* element, uint32_t index) override;
    void SetSlideHidden(Object* part, bool hidden) override;
    void SetSlideHideParentsGraphics(Object* part, bool hide) override;
    // A notes page under the deck's first notes master, made first when the
    // deck has none.
    RefPtr<Object> AddSlideNotes(Object* slidePart) override;
    // The deck's first notes master part, made when it has none: one notes
    // master serves every slide master.
    RefPtr<Object> AddSlideMasterNotes(Object* masterPart) override;
    // The new part's placeholders become the page's objects, read as the
    // reader reads them, so the notes body is the part's body placeholder.
    void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide* page, Object* part) override;
    void AddPlaceholdersToNotesSlide(NotesSlide* page, Object* part) override;
    // The shape's text body written from the document: only the
    // paragraphs that changed are written again.
    void SetShapeText(Object* element, Object* part, EmbeddedDocument* document) override;
    // The group the reader would give the shape's text (a new
    // NonDocumentListLevelGroup); none for an element not of the part.
    RefPtr<Object> SetupShapeTextListLevelGroup(Object* part, Object* element, EmbeddedDocument* document) override;
    void SetSlideBackgroundColor(Object* part, uint32_t color) override;
    // The picture's bytes as a new media entry of the part (none: no
    // background); a picture of an unknown kind is not written.
    void SetSlideBackgroundImage(Object* part, ImageAttributes1* picture) override;
    // A new "p:pic" of the picture; none for a picture of an unknown kind.
    RefPtr<Object> AddImage(
        Object* part, ImageAttributes1* picture, double left, double top, double right, double bottom) override;
    // Text edits: the model follows while its slides hold this package's
    // slide parts in the package's order; else the edits go into the slide
    // XML (PPTXModifier), paragraphs counted as the model counts them.
    bool ModelFollowsPackage(const PresentationDocument& presentation) override;
    bool ReplaceParagraphText(
        uint32_t paragraph, uint32_t offset, uint32_t length, std::u16string_view text, std::string* reason) override;
    bool ReplaceText(std::u16string_view from, std::u16string_view to, std::string* reason) override;
    // Through the model when one of its slides holds the slide's part (the
    // notes page made in the package when the slide has none), else into
    // the package's notes part.
    bool SetNotesText(
        PresentationDocument& presentation, uint32_t slide, std::u16string_view text, std::string* reason) override;
    // The model layout whose part the slide's part is linked to.
    LayoutSlide* GetLayoutSlideForSlide(Object* part, PresentationDocument* document) override;
    // The package's editor, made on first use; none without a presentation
    // part.
    PresentationPackageEditor* GetPackageEditor() override;
    // The fields noted, let go (with the tags they hold) when the deck is
    // only drawn from then on.
    void ForgetTextFields() noexcept { m_textFields.clear(); }
    // The fields the reader read runs from, for the text writer: a run
    // noted is kept alive here, so its address never names another run.
    void NoteTextField(TextRun& run, Ref<Object> field);
    // The field noted for the run, or none; borrowed.
    Object* GetTextField(const TextRun& run) const;

    // The presentation whose slides text links jump to (borrowed; may be
    // null).
    void SetPresentation(PresentationDocument* presentation) noexcept { m_pPresentation = presentation; }
    void SetSlideNoBackground(Object* part) override;

private:
    explicit PPTXPresentationMirror(PPTXDocument& package) : m_package(package) { }

    // The slide's index in the package's slide list, -1 when not there.
    int64_t SlideIndex(Object* part) const;
    // The slide part whose tree holds the element; null for none.
    PPTXSlideBase* PartHolding(XMLTag* element) const;
    // A new shape of the preset between the corners.
    RefPtr<Object> AddPreset(
        Object* part, std::u16string_view preset, double left, double top, double right, double bottom);

    Ref<PPTXDocument> m_package;
    RefPtr<PPTXPackageEditor> m_pPackageEditor;
    bool m_bStandardLayoutsChecked = false;
    PresentationDocument* m_pPresentation = nullptr;
    std::unordered_map<const Object*, std::pair<Ref<Object>, Ref<Object>>> m_textFields;
};

} // namespace kelmo
