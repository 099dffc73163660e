/*
 * Holds the deck's slides and masters and carries slide edits through to the backing the document
 * has. A new slide is appended, given its layout and moved into place before anything is written
 * to the PPTX package or the PPT records, so the backing is told the final position. Moves and
 * deletes go to the mirror the slide itself reports, PPT tried before PPTX. Changes to either list
 * bump the page edit stamp, which outdates graphics resolved at an older value. Theme font lookups
 * ask the page first and then the document.
 */
#include "Engine/Presentation/PresentationDocument.h"

#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"

#include <algorithm>

namespace kelmo {

PresentationDocument::PresentationDocument()
{
    // The font lookups at the end of this file fall back on these names, so a new document has a
    // font to answer with from the start.
    SetThemeBodyFontName_(String::Create(u"Calibri"));
    SetThemeHeadingFontName_(String::Create(u"Calibri"));
}

PresentationDocument::~PresentationDocument() = default;

// ---- Slide list ----

Slide* PresentationDocument::FindSlideByIndex(int64_t index) const
{
    return index >= 0 && index < static_cast<int64_t>(m_pSlides_.size()) ? m_pSlides_[index].get() : nullptr;
}

int32_t PresentationDocument::GetSlideNumber(const Slide* slide) const
{
    const int index = FindSlideIndex(slide);
    // With a first number of 5, the slide at index 2 shows 7. An unlisted slide must be caught
    // first, or its index of -1 would count as 4.
    return index < 0 ? 0 : m_firstSlideNumber + index;
}

int PresentationDocument::FindSlideIndex(const Slide* slide) const
{
    for (size_t i = 0; i < m_pSlides_.size(); ++i) {
        if (m_pSlides_[i].get() == slide)
            return static_cast<int>(i);
    }
    return -1;
}

int PresentationDocument::FindSlideIndexByGUID(const UID_CLASS& guid) const
{
    // The first match wins, should two slides carry the same GUID.
    for (size_t i = 0; i < m_pSlides_.size(); ++i) {
        if (m_pSlides_[i]->GetGUID().Match(guid))
            return static_cast<int>(i);
    }
    return -1;
}

Slide* PresentationDocument::NewSlide()
{
    m_pSlides_.push_back(Slide::Create(this));
    BumpPageEditStamp();
    return m_pSlides_.back().get();
}

RefPtr<Slide> PresentationDocument::CreateSlide(uint32_t index, LayoutSlide* layout)
{
    return CreateSlideEx(index, layout, true, true);
}

RefPtr<Slide> PresentationDocument::CreateSlideForNewPresentation_(uint32_t index, LayoutSlide* layout)
{
    return CreateSlideEx(index, layout, true, false);
}

// Both backings are optional: without a PPTX or PPT mirror the slide exists in the model alone and
// is still returned.
RefPtr<Slide> PresentationDocument::CreateSlideEx(uint32_t index, LayoutSlide* layout, bool populate, bool markDirty)
{
    // A slide needs a layout of this document; without one the deck stays
    // as it is rather than holding a slide no master explains.
    if (!layout || layout->GetDocument() != this)
        return nullptr;
    // The earlier setting is kept and put back rather than simply cleared, so a caller that
    // already allowed internal calls still has them allowed afterwards.
    bool previous = SetInternalCallsAllowed(true);
    Ref<Slide> slide = *NewSlide();
    slide->SetParentSlide(layout);
    // An index above the new count makes the move fail and leaves the slide last, which is why the
    // position is read back and not taken from index. With 3 slides and index 9, the new slide
    // stays at position 3 and the backing is given 3.
    MoveSlide(GetSlideCount() - 1, index);
    uint32_t position = static_cast<uint32_t>(FindSlideIndex(slide.get()));
    if (m_pPPTXDocument && m_pPPTXMirror) {
        if (RefPtr<Object> part = m_pPPTXMirror->NewPPTXSlide(position, layout, populate))
            m_pPPTXMirror->SetupSlideFromPPTXSlide(slide.get(), part.get());
    }
    SetInternalCallsAllowed(previous);
    // The PPT records are written only under a master that has a container of its own, since the
    // new slide's record is added in relation to it.
    SlideBase* master = layout->GetParentSlide();
    if (master && master->m_pContainer && m_pPPTMirror) {
        slide->m_pContainer
            = m_pPPTMirror->AddEmptySlide(m_pPPTInfo.get(), master->m_pContainer.get(), layout, slide.get());
        if (slide->m_pContainer) {
            // The record is created without a position, so it is moved to match the list before it
            // is filled from the layout.
            m_pPPTMirror->MoveSlide(slide->m_pContainer.get(), position, m_pPPTInfo.get());
            if (populate)
                m_pPPTMirror->PopulateSlideFromLayout(slide.get(), layout);
        }
    }
    if (markDirty)
        SetDirty();
    return RefPtr<Slide>(slide);
}

RefPtr<Slide> PresentationDocument::CloneSlide(Slide* source, uint32_t index)
{
    if (!source)
        return nullptr;
    // The fallback serves only a source whose parent is no layout. A layout belonging to another
    // document is passed on as it is, and CreateSlideEx then refuses it.
    auto* layout = DynamicCast<LayoutSlide>(source->GetParentSlide());
    if (!layout && !m_pMasterSlides.empty())
        layout = m_pMasterSlides.front()->GetUsableLayoutSlide(0);
    // Populating is switched off because the content comes from source; Copy runs last, once the
    // slide has its parent, place and backing.
    RefPtr<Slide> slide = CreateSlideEx(index, layout, false, true);
    if (slide)
        source->Copy(*slide);
    return slide;
}

Ref<Slide> PresentationDocument::ShallowCloneSlide(Slide* source)
{
    // The slide never enters the list, so neither the stamp nor the dirty mark changes. A null
    // source gives an empty slide without a parent.
    Ref<Slide> slide = Slide::Create(this);
    if (source) {
        slide->SetParentSlide(source->GetParentSlide());
        source->Copy(*slide);
    }
    return slide;
}

bool PresentationDocument::MoveSlide(uint32_t from, uint32_t to)
{
    uint32_t count = GetSlideCount();
    if (from >= count || to > count)
        return false;
    if (from == to)
        return true;
    // This reference keeps the slide alive between the erase and the insert.
    Ref<Slide> slide = m_pSlides_[from];
    m_pSlides_.erase(m_pSlides_.begin() + from);
    // The mirrors get the gap as the caller named it, not the lowered index used for the list
    // below.
    if (PresentationPPTMirror* ppt = slide->GetPPTMirror())
        ppt->MoveSlide(slide->m_pContainer.get(), to, m_pPPTInfo.get());
    else if (PresentationPPTXMirror* pptx = slide->GetPPTXMirror())
        pptx->MoveSlide(slide->m_pPPTXSlideBase.get(), to);
    // Erasing shifts the later slides down by one, so a gap beyond from is one lower. In A B C D
    // E, moving 1 to 4 leaves A C D E and inserts at 3, giving A C D B E; moving 3 to 1 needs no
    // correction and gives A D B C E.
    uint32_t at = to > from ? to - 1 : to;
    m_pSlides_.insert(m_pSlides_.begin() + at, slide);
    BumpPageEditStamp();
    SetDirty();
    return true;
}

void PresentationDocument::DeleteSlide(uint32_t index)
{
    if (index >= GetSlideCount())
        return;
    // Held until the end of the method, because the mirrors and the parent checks still use the
    // slide after it has left the list.
    Ref<Slide> slide = m_pSlides_[index];
    if (PresentationPPTMirror* ppt = slide->GetPPTMirror())
        ppt->DeleteSlide(slide->m_pContainer.get(), m_pPPTInfo.get());
    else if (PresentationPPTXMirror* pptx = slide->GetPPTXMirror())
        pptx->DeleteSlide(slide->m_pPPTXSlideBase.get());
    m_pSlides_.erase(m_pSlides_.begin() + index);
    // No page keeps pointing at the slide once it goes: one that had it as
    // its parent takes its parent instead.
    SlideBase* gone = slide.get();
    // A slide that is its own parent leaves no heir; otherwise the pages would be handed the
    // deleted slide again.
    SlideBase* heir = gone->GetParentSlide() == gone ? nullptr : gone->GetParentSlide();
    auto repoint = [&](SlideBase& page) {
        // When the heir is the very page being changed, it gets no parent, so that it does not
        // become its own.
        if (page.GetParentSlide() == gone)
            page.SetParentSlide(heir == &page ? nullptr : heir);
    };
    for (const Ref<Slide>& other : m_pSlides_)
        repoint(*other);
    for (const Ref<MasterSlide>& master : m_pMasterSlides) {
        repoint(*master);
        for (uint32_t i = 0; i < master->GetLayoutSlideCount_(); ++i) {
            if (LayoutSlide* layout = master->GetLayoutSlide_(i))
                repoint(*layout);
        }
    }
    BumpPageEditStamp();
    SetDirty();
}

// ---- Masters ----

MasterSlide* PresentationDocument::GetMasterSlide_(int64_t index) const
{
    return index >= 0 && index < static_cast<int64_t>(m_pMasterSlides.size()) ? m_pMasterSlides[index].get() : nullptr;
}

std::vector<MasterSlide*> PresentationDocument::GetUsableMasterSlides() const
{
    return MasterSlideBase::GetUsableMasterSlideBases(m_pMasterSlides);
}

uint32_t PresentationDocument::GetUsableMasterSlideCount() const
{
    return MasterSlideBase::GetUsableMasterSlideBaseCount(m_pMasterSlides);
}

MasterSlide* PresentationDocument::GetUsableMasterSlide(int64_t index) const
{
    // The index counts usable masters only and does not fit GetMasterSlide_: if the first of three
    // masters is not usable, index 0 here is the one at list position 1.
    return MasterSlideBase::GetUsableMasterSlideBase(m_pMasterSlides, index);
}

int PresentationDocument::FindMasterSlideIndex(const MasterSlide* master) const
{
    for (size_t i = 0; i < m_pMasterSlides.size(); ++i) {
        if (m_pMasterSlides[i].get() == master)
            return static_cast<int>(i);
    }
    return -1;
}

MasterSlide* PresentationDocument::NewMasterSlide()
{
    m_pMasterSlides.push_back(MasterSlide::Create(this));
    BumpPageEditStamp();
    return m_pMasterSlides.back().get();
}

Ref<MasterSlide> PresentationDocument::CreateMasterSlide()
{
    Ref<MasterSlide> master = MasterSlide::Create(this);
    AddMasterSlide(master.get());
    return master;
}

void PresentationDocument::AddMasterSlide(MasterSlide* master)
{
    if (!master)
        return;
    m_pMasterSlides.push_back(Ref<MasterSlide>(*master));
    BumpPageEditStamp();
    SetDirty();
}

void PresentationDocument::DeleteMasterSlide(MasterSlide* master)
{
    auto found = std::find_if(m_pMasterSlides.begin(), m_pMasterSlides.end(),
        [master](const Ref<MasterSlide>& held) { return held.get() == master; });
    if (found == m_pMasterSlides.end())
        return;
    // No slide keeps pointing into the master's pages.
    for (const Ref<Slide>& slide : m_pSlides_) {
        // A slide normally hangs two levels below, under a layout of the master, so both its
        // parent and its parent's parent are compared. This has to precede the erase, which may
        // drop the last reference to the master.
        SlideBase* parent = slide->GetParentSlide();
        if (parent == master || (parent && parent->GetParentSlide() == master))
            slide->SetParentSlide(nullptr);
    }
    m_pMasterSlides.erase(found);
    BumpPageEditStamp();
    SetDirty();
}

// ---- Fonts and styles ----

String* PresentationDocument::GetThemeBodyFontNameForParent_(Object* parent) const
{
    if (auto* page = DynamicCast<SlideBase>(parent)) {
        String* name = page->GetThemeBodyFontName();
        // An empty name counts as none, so the document's font is used instead of a blank one.
        if (name && name->Length() > 0)
            return name;
    }
    return GetThemeBodyFontName();
}

String* PresentationDocument::GetThemeHeadingFontNameForParent_(Object* parent) const
{
    if (auto* page = DynamicCast<SlideBase>(parent)) {
        String* name = page->GetThemeHeadingFontName();
        if (name && name->Length() > 0)
            return name;
    }
    return GetThemeHeadingFontName();
}

RefPtr<Object> PresentationDocument::CreateParagraphStyle_(Object* owner)
{
    return RefPtr<Object>(NonDocumentParagraphStyle::Create(owner));
}

} // namespace kelmo
