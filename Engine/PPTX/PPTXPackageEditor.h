/*
 * Declares the adapter that lets code working on PresentationPackageEditor change a PPTX package
 * without knowing its part classes. Handles go out as plain Object pointers and are cast back on
 * each call, so a handle of the wrong kind makes the call fail instead of being misread. Its only
 * state is the package, and edits show up there at once.
 */
#pragma once

// The PPTX package's side of the edits made in it alone
// (PresentationPackageEditor): slide handles are the presentation part's
// slide parts, layout handles its layout parts, object handles the drawing
// elements of a slide's shape tree (PPTXHelper::GetShapeTags).

#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/Presentation/PresentationPackageEditor.h"

namespace kelmo {

class PPTXSlideBase;

// Final and stateless apart from the package, so several editors of one package see the same deck.
class PPTXPackageEditor final : public PresentationPackageEditor {
public:
    static Ref<PPTXPackageEditor> Create(PPTXDocument& package) { return adoptRef(new PPTXPackageEditor(package)); }

    uint32_t GetSlideCount() override;
    Object* GetSlide(uint32_t index) override;
    bool IsSlideReadable(Object* slide) override;
    // Not a pure look-up: when nothing matches, a standard layout may be added to the package.
    Object* FindOrMakeLayout(PresentationDocument& presentation, std::u16string_view name) override;
    bool NewSlide(uint32_t index, Object* layout) override;
    bool DuplicateSlide(uint32_t index) override;
    bool MoveSlide(uint32_t index, uint32_t before) override;
    bool DeleteSlide(uint32_t index) override;
    // Must come before DeleteSlide, as it loads what RestoreSlide needs. Null means that the slide
    // could not be put back faithfully.
    RefPtr<Object> KeepSlide(uint32_t index) override;
    // Takes the object KeepSlide returned, once that slide has been deleted; an index past the end
    // appends.
    bool RestoreSlide(uint32_t index, Object* kept) override;
    bool SetSlideHidden(Object* slide, bool hidden) override;
    bool SetSlideNoBackground(Object* slide) override;
    bool SetSlideBackgroundColor(Object* slide, uint32_t color) override;
    bool SetSlideBackgroundPicture(Object* slide, const PresentationPicture& picture) override;
    bool IsPicture(const Data& bytes) override;

    std::vector<Object*> GetObjects(Object* slide) override;
    bool AddShape(Object* slide, std::u16string_view preset, const PresentationFrame& frame) override;
    bool AddPicture(Object* slide, const PresentationPicture& picture, const PresentationFrame& frame) override;
    bool DeleteObject(Object* slide, Object* object) override;
    bool SetObjectIndex(Object* slide, Object* object, uint32_t index) override;

    // A picture is a "p:pic" element.
    bool IsPictureObject(Object* object) override;
    bool SetNoFill(Object* slide, Object* object) override;
    bool SetFillColor(Object* slide, Object* object, uint32_t color, double opacity) override;
    bool SetPictureOpacity(Object* slide, Object* object, double opacity) override;
    bool SetNoLine(Object* slide, Object* object) override;
    bool SetLineColor(Object* slide, Object* object, uint32_t color, double opacity) override;
    bool SetLineWidth(Object* slide, Object* object, double points) override;
    bool SetLineDash(Object* slide, Object* object, int style) override;
    bool SetLineEnd(Object* slide, Object* object, bool start, int style, double width, double length) override;
    // The outputs are meaningful only when the result is true.
    bool GetFrame(
        Object* slide, Object* object, PresentationFrame* frame, double* degrees, bool* flipH, bool* flipV) override;
    bool SetFrame(Object* slide, Object* object, const PresentationFrame& frame) override;
    bool SetRotation(Object* slide, Object* object, double degrees, bool flipH, bool flipV) override;
    bool SetHidden(Object* slide, Object* object, bool hidden) override;
    bool SetTextAnchor(Object* slide, Object* object, int anchor) override;
    bool SetRounded(Object* slide, Object* object, double ratio) override;
    bool SetNotRounded(Object* slide, Object* object) override;
    bool SetTextBox(Object* slide, Object* object, bool textBox) override;

private:
    explicit PPTXPackageEditor(PPTXDocument& package) : m_package(package) { }

    // A strong reference: the package outlives the editor, and with it the part tree the borrowed
    // handles point into.
    Ref<PPTXDocument> m_package;
};

} // namespace kelmo
