#pragma once

// The root of an open presentation: its masters (each owning its layouts),
// its slides in show order, the slide size in inches, a default background,
// and its backings. The slide list and the backing are kept in step:
// creating, cloning, moving and deleting a slide mirror into the slide's
// backing through the document's own mirrors (PresentationMirror.h). None
// of these registers an undo action.

#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/Presentation/PresentationMirror.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class LayoutSlide;
class MasterSlide;
class ParagraphStyleBase;
class Slide;
class UID_CLASS;

class PresentationDocument : public OfficeDocument {
public:
    static Ref<PresentationDocument> Create() { return adoptRef(new PresentationDocument()); }
    ~PresentationDocument() override;

    // ---- Slide list ----
    const std::vector<Ref<Slide>>& GetSlides() const { return m_pSlides_; }
    uint32_t GetSlideCount() const { return static_cast<uint32_t>(m_pSlides_.size()); }
    // Borrowed; none out of range (negative included).
    Slide* FindSlideByIndex(int64_t index) const;
    int FindSlideIndex(const Slide* slide) const;
    int FindSlideIndexByGUID(const UID_CLASS& guid) const;
    // An empty slide appended to the list, borrowed; no parent, no backing,
    // no dirty mark. The readers use it.
    Slide* NewSlide();
    // CreateSlideEx(index, layout, true, true).
    RefPtr<Slide> CreateSlide(uint32_t index, LayoutSlide* layout);
    // CreateSlideEx(index, layout, true, false).
    RefPtr<Slide> CreateSlideForNewPresentation_(uint32_t index, LayoutSlide* layout);
    // A new slide under layout at index, mirrored into the backing. None,
    // and nothing changed, without a layout whose master is in this
    // document: the caller keeps its slides as they are.
    RefPtr<Slide> CreateSlideEx(uint32_t index, LayoutSlide* layout, bool populate, bool markDirty);
    // A slide at index copying source, under source's layout (else the
    // first usable layout of the first master); none without such a layout.
    RefPtr<Slide> CloneSlide(Slide* source, uint32_t index);
    // A copy of source outside the list, without backing.
    Ref<Slide> ShallowCloneSlide(Slide* source);
    // to names the gap before the slide at position to; false when from is
    // not below the count or to above it.
    bool MoveSlide(uint32_t from, uint32_t to);
    void DeleteSlide(uint32_t index);

    // ---- Masters ----
    const std::vector<Ref<MasterSlide>>& GetMasterSlides_() const { return m_pMasterSlides; }
    uint32_t GetMasterSlideCount_() const { return static_cast<uint32_t>(m_pMasterSlides.size()); }
    MasterSlide* GetMasterSlide_(int64_t index) const;
    std::vector<MasterSlide*> GetUsableMasterSlides() const;
    uint32_t GetUsableMasterSlideCount() const;
    MasterSlide* GetUsableMasterSlide(int64_t index) const;
    MasterSlide* FindMasterSlideByIndex(int64_t index) const { return GetUsableMasterSlide(index); }
    int FindMasterSlideIndex(const MasterSlide* master) const;
    // Appended, borrowed; no dirty mark. The readers use it.
    MasterSlide* NewMasterSlide();
    Ref<MasterSlide> CreateMasterSlide();
    void AddMasterSlide(MasterSlide* master);
    // Marks dirty only when the master was in the list.
    void DeleteMasterSlide(MasterSlide* master);

    // ---- Size, background, fonts ----
    double GetSlideWidth() const { return m_slideWidth; }
    double GetSlideHeight() const { return m_slideHeight; }
    void SetSlideWidth_(double inches) { m_slideWidth = inches; }
    void SetSlideHeight_(double inches) { m_slideHeight = inches; }
    // The number the first slide shows; the others count on from it.
    int32_t GetFirstSlideNumber() const { return m_firstSlideNumber; }
    void SetFirstSlideNumber_(int32_t number) { m_firstSlideNumber = number; }
    // The number a slide of this deck shows; 0 for none of its slides.
    int32_t GetSlideNumber(const Slide* slide) const;
    KelmoFillStyle* GetDefaultBackground() const { return m_pDefaultBackground.get(); }
    void SetDefaultBackground(KelmoFillStyle* fill) { SetDefaultBackground_(fill); }
    void SetDefaultBackground_(KelmoFillStyle* fill)
    {
        if (fill != m_pDefaultBackground.get())
            m_pDefaultBackground = fill;
    }
    // A page with a theme font name of its own (its master's) answers it;
    // any other owner, or a page without one, gets the document's.
    String* GetThemeBodyFontNameForParent_(Object* parent) const override;
    String* GetThemeHeadingFontNameForParent_(Object* parent) const override;
    // Slide text uses the non-document paragraph style.
    RefPtr<Object> CreateParagraphStyle_(Object* owner) override;

    // ---- Page state stamp ----
    // Bumped by every page edit; a page's resolved graphics list is kept
    // while the stamp it was made at is current.
    uint64_t GetPageEditStamp() const { return m_uiPageEditStamp; }
    void BumpPageEditStamp() { ++m_uiPageEditStamp; }

    // ---- Backings ----
    // The edit-protocol object (PPTInfo), made by the readers and new-file
    // code of both formats; none otherwise.
    RefPtr<OfficeProtocolInfo> m_pPPTInfo;
    // The PPTX package (a PPTXDocument), or none.
    RefPtr<Object> m_pPPTXDocument;
    // This document's writers into its PPT records and PPTX package.
    RefPtr<PresentationPPTMirror> m_pPPTMirror;
    RefPtr<PresentationPPTXMirror> m_pPPTXMirror;
    // The PPTX side's edit-protocol object, set with the package: drawing
    // edits of objects holding slide XML elements are written through it
    // (the edit-protocol object hands them on; without one, pages use it
    // directly).
    RefPtr<OfficeProtocolInfo> m_pPPTXProtocol;
    // The background a slide falls back on when nothing else is inherited.
    RefPtr<KelmoFillStyle> m_pDefaultBackground;

protected:
    PresentationDocument();

private:
    std::vector<Ref<MasterSlide>> m_pMasterSlides;
    std::vector<Ref<Slide>> m_pSlides_;
    double m_slideWidth = 10.0;
    double m_slideHeight = 7.5;
    int32_t m_firstSlideNumber = 1;
    uint64_t m_uiPageEditStamp = 1;
};

} // namespace kelmo
