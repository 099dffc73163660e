/*
 * Keeps a page's drawing objects, background and notes in the model and writes edits of them into
 * the deck's backing. A maker adds the object to the top-level group and marks the page changed,
 * then MirrorNewObject creates the PPT record or PPTX element and stores its handle on the shape
 * for later deletes, moves and text writes. GetPPTMirror and GetPPTXMirror choose the backing, and
 * at most one of them answers for a page. Backgrounds are looked up along the parent chain. The
 * resolved object list is cached against the document's page edit stamp.
 */
#include "Engine/Presentation/SlideBase.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/PresentationLimits.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideNotes.h"

namespace kelmo {

namespace {

// The colour value that means no colour.
constexpr uint32_t kSlideNoColor = 0xFFFFFF00;

} // namespace

SlideBase::SlideBase(PresentationDocument* document)
    : m_pSlideNotes(SlideNotes::Create(this)),
      m_pDocument(document),
      m_pTopLevelObjects_(KelmoObjectGroup::Create(this, true))
{
}

// The objects, the background and the picture style are reference counted and may outlive the
// page, so their pointers back to it are cleared here. A style whose parent is no longer this page
// is left alone.
SlideBase::~SlideBase()
{
    m_pTopLevelObjects_->ReleaseFromParent(this);
    if (m_pBackground && m_pBackground->GetParent() == this)
        m_pBackground->SetParent(nullptr);
    if (m_pAdjustPictureStyle && m_pAdjustPictureStyle->GetParent() == this)
        m_pAdjustPictureStyle->SetParent(nullptr);
}

// The stamp belongs to the document, so a change on one page makes the resolved object lists of
// its other pages stale too. That is needed because a page may show objects of its layout or
// master.
void SlideBase::SetDirty()
{
    m_bDirty = true;
    if (m_pDocument) {
        m_pDocument->BumpPageEditStamp();
        m_pDocument->SetDirty();
    }
}

SlideBase* SlideBase::GetMasterSlide() const
{
    if (!m_pParentSlide)
        return nullptr;
    // A slide normally sits on a layout, whose parent is the master; a slide attached straight to
    // a master has that as its parent. The climb is at most two links and may end in null when a
    // layout has no parent.
    if (DynamicCast<LayoutSlide>(m_pParentSlide))
        return m_pParentSlide->GetParentSlide();
    return m_pParentSlide;
}

OfficeDocument* SlideBase::GetThemeFontsDocument() const
{
    return m_pDocument;
}

String* SlideBase::GetThemeBodyFontName() const
{
    // Only the master kinds hold names; asking them cannot loop.
    SlideBase* master = GetMasterSlide();
    if (DynamicCast<MasterSlide>(master) || DynamicCast<NotesMasterSlide>(master))
        return master->GetThemeBodyFontName();
    return nullptr;
}

String* SlideBase::GetThemeHeadingFontName() const
{
    SlideBase* master = GetMasterSlide();
    if (DynamicCast<MasterSlide>(master) || DynamicCast<NotesMasterSlide>(master))
        return master->GetThemeHeadingFontName();
    return nullptr;
}

// ---- Backing ----

Object* SlideBase::GetPPTContainer() const
{
    // A notes page has its record in a field of its own. Code that needs the page's record should
    // ask here rather than read m_pContainer, which is not what a notes page is written through.
    return GetMirrorKind() == MirrorKind::Notes ? m_pNotesContainer.get() : m_pContainer.get();
}

// Null when the page has no record, has no document, or the document has no PPT mirror. Callers
// can therefore use one test for "write into the records".
PresentationPPTMirror* SlideBase::GetPPTMirror() const
{
    return GetPPTContainer() && m_pDocument ? m_pDocument->m_pPPTMirror.get() : nullptr;
}

PresentationPPTXMirror* SlideBase::GetPPTXMirror() const
{
    // A record on the page rules out the XML side, even if a part is attached as well. This keeps
    // the two mirrors exclusive, which the if/else pairs in the edits count on.
    if (GetPPTContainer() || !m_pPPTXSlideBase || !m_pDocument)
        return nullptr;
    return m_pDocument->m_pPPTXMirror.get();
}

void SlideBase::SetHideParentsGraphics(bool hide)
{
    InternalCallsScope<SlideBase> scope(*this);
    SetHideParentsGraphics_(hide);
    if (PresentationPPTMirror* ppt = GetPPTMirror())
        ppt->SetSlideHideParentsGraphics(GetPPTContainer(), hide, GetPPTInfo());
    else if (PresentationPPTXMirror* pptx = GetPPTXMirror())
        pptx->SetSlideHideParentsGraphics(m_pPPTXSlideBase.get(), hide);
    SetDirty();
}

// ---- Background ----

KelmoFillStyle* SlideBase::GetBackground() const
{
    const SlideBase* page = this;
    for (uint32_t step = 0; page && step < PresentationLimits::kMaxParentChain; ++step) {
        // The walk ends at the first page that has a background, has no parent, or hides its
        // parents' graphics, and returns what that page holds. A page that hides its parents and
        // has no background of its own therefore gives null instead of the master's fill. The step
        // limit ends the walk when the parents form a cycle.
        if (page->m_pBackground || !page->m_pParentSlide || page->m_bHideParentsGraphics_)
            return page->m_pBackground.get();
        page = page->m_pParentSlide;
    }
    return nullptr;
}

KelmoAdjustPictureStyle* SlideBase::GetAdjustPictureStyle() const
{
    // Bounded like the background: a chain of any length (or a cycle) ends.
    const SlideBase* page = this;
    for (uint32_t step = 0; page && step < PresentationLimits::kMaxParentChain; ++step) {
        // The same three stopping conditions as for the background, so both are inherited from the
        // same pages under the same flag.
        if (page->m_pAdjustPictureStyle || !page->m_pParentSlide || page->m_bHideParentsGraphics_)
            return page->m_pAdjustPictureStyle.get();
        page = page->m_pParentSlide;
    }
    return nullptr;
}

// Replaces any style the page had. The old one is cut loose first because someone else may still
// hold a reference to it. Neither the edit stamp nor the changed state is touched.
KelmoAdjustPictureStyle* SlideBase::CreateAdjustPictureStyle()
{
    if (m_pAdjustPictureStyle && m_pAdjustPictureStyle->GetParent() == this)
        m_pAdjustPictureStyle->SetParent(nullptr);
    m_pAdjustPictureStyle = KelmoAdjustPictureStyle::Create(this);
    return m_pAdjustPictureStyle.get();
}

// Drops the page's earlier fill and starts an empty one. It bumps the edit stamp so cached object
// lists are rebuilt, but does not mark the document changed; callers that make a real edit call
// SetDirty themselves.
KelmoFillStyle* SlideBase::CreateBackground()
{
    if (m_pBackground && m_pBackground->GetParent() == this)
        m_pBackground->SetParent(nullptr);
    m_pBackground = KelmoFillStyle::Create(this);
    if (m_pDocument)
        m_pDocument->BumpPageEditStamp();
    return m_pBackground.get();
}

KelmoFillStyle* SlideBase::GetOrCreateBackground()
{
    if (m_pBackground)
        return m_pBackground.get();
    // Looked up before the page gets a fill of its own, because afterwards GetBackground would
    // find that new, empty fill and nothing would be inherited.
    RefPtr<KelmoFillStyle> inherited = GetBackground();
    if (!inherited && m_pDocument)
        inherited = m_pDocument->GetDefaultBackground();
    KelmoFillStyle* own = CreateBackground();
    if (inherited) {
        // The page starts from a copy, so editing its fill leaves the master, or the document's
        // default, as it was. Without anything to inherit, the new fill stays empty and the page
        // is not marked changed.
        inherited->Copy(*own);
        SetDirty();
    }
    return own;
}

void SlideBase::SetNoBackground()
{
    InternalCallsScope<SlideBase> scope(*this);
    // An own fill of type none is not the same as having no fill object: the lookup stops at this
    // page, so the master's background does not show through.
    CreateBackground()->SetFillType(KelmoFillStyle::kFillNone);
    SetDirty();
}

void SlideBase::SetBackgroundColor(uint32_t clientColor)
{
    InternalCallsScope<SlideBase> scope(*this);
    uint32_t color = ColorTransformHelper::ClientColorToRGBA(clientColor);
    KelmoFillStyle* background = CreateBackground();
    // The comparison is made after the conversion, since the marker is defined in the engine's
    // colour order and not in the client's.
    if (color == kSlideNoColor) {
        background->SetFillType(KelmoFillStyle::kFillNone);
    } else {
        // The colour first: the PPTX side writes the colour it holds when the
        // fill becomes solid.
        background->DoSetColor(color);
        background->SetFillType(KelmoFillStyle::kFillSolid);
    }
    SetDirty();
}

void SlideBase::SetBackgroundColor_(uint32_t color)
{
    // Sets the fill without calling SetDirty, unlike SetBackgroundColor; the edit stamp still
    // moves through CreateBackground. The colour is expected in engine order, as no conversion
    // happens here.
    KelmoFillStyle* background = CreateBackground();
    background->SetColor_(color);
    background->SetFillType_(KelmoFillStyle::kFillSolid);
}

// Writes the fill's type into the backing. A page with a slide record goes to the PPT mirror, and
// a page with only a notes record writes nothing, even if it has a part. The answer is true in
// each case, whether or not something was written.
bool SlideBase::SetBackgroundFillType(KelmoFillStyle* fill, int type)
{
    if (m_pContainer) {
        if (PresentationPPTMirror* ppt = m_pDocument ? m_pDocument->m_pPPTMirror.get() : nullptr)
            ppt->SetSlideFillType(m_pContainer.get(), type, GetPPTInfo());
    } else if (!m_pNotesContainer && m_pPPTXSlideBase) {
        if (PresentationPPTXMirror* pptx = GetPPTXMirror()) {
            // The XML has one call per kind of background, so the type alone is not enough: solid
            // also sends the colour the fill holds now, and any type other than solid or none is
            // written only when the fill has a picture.
            if (type == KelmoFillStyle::kFillSolid)
                pptx->SetSlideBackgroundColor(m_pPPTXSlideBase.get(), fill->GetColor_());
            else if (type == KelmoFillStyle::kFillNone)
                pptx->SetSlideNoBackground(m_pPPTXSlideBase.get());
            else if (fill->GetImage())
                pptx->SetSlideBackgroundImage(m_pPPTXSlideBase.get(), fill->GetImage());
        }
    }
    SetDirty();
    return true;
}

bool SlideBase::SetBackgroundFillColor(KelmoFillStyle*, uint32_t color)
{
    // Only slide records are written here. On a PPTX page the colour travels with the fill type,
    // when SetBackgroundFillType sees a solid fill.
    if (m_pContainer) {
        if (PresentationPPTMirror* ppt = m_pDocument ? m_pDocument->m_pPPTMirror.get() : nullptr) {
            // A colour replaces any background picture.
            ObjectRef blip(m_pOfficeArtFBSE_);
            ppt->SetSlideFillImage(m_pContainer.get(), blip, nullptr, GetPPTInfo());
            // The box went in with the page's current picture entry and comes back with the new
            // one or none. Storing it keeps the page from pointing at an entry that was just taken
            // out. The picture is removed before the colour is set.
            m_pOfficeArtFBSE_ = blip.TakeObject();
            ppt->SetSlideFillColor(m_pContainer.get(), color, GetPPTInfo());
        }
    }
    SetDirty();
    return true;
}

bool SlideBase::SetBackgroundFillImage(KelmoFillStyle*, ImageAttributes1* picture)
{
    // Unlike the type and the colour, a picture is also written for a notes page's record, through
    // a call of its own. A null picture is passed on to the record calls, which take it as
    // removal.
    if (m_pContainer || m_pNotesContainer) {
        if (PresentationPPTMirror* ppt = m_pDocument ? m_pDocument->m_pPPTMirror.get() : nullptr) {
            ObjectRef blip(m_pOfficeArtFBSE_);
            if (m_pContainer)
                ppt->SetSlideFillImage(m_pContainer.get(), blip, picture, GetPPTInfo());
            else
                ppt->SetNotesSlideFillImage(m_pNotesContainer.get(), blip, picture, GetPPTInfo());
            // The entry must be kept, because the next picture change hands it back to the writer
            // as the current one.
            m_pOfficeArtFBSE_ = blip.TakeObject();
        }
    } else if (m_pPPTXSlideBase) {
        if (PresentationPPTXMirror* pptx = GetPPTXMirror())
            pptx->SetSlideBackgroundImage(m_pPPTXSlideBase.get(), picture);
    }
    SetDirty();
    return true;
}

// ---- Drawing objects ----

void SlideBase::ClearResolvedGraphics()
{
    m_resolved.clear();
    m_resolvedStamp = 0;
}

uint32_t SlideBase::GetObjectCount()
{
    // Without a document the stamp is 0, which is treated as never valid, so the list is resolved
    // again on each call. With one, repeated calls between two edits reuse the list.
    uint64_t stamp = m_pDocument ? m_pDocument->GetPageEditStamp() : 0;
    if (!stamp || stamp != m_resolvedStamp) {
        ClearResolvedGraphics();
        PresentationGraphicList list = PresentationHelper::ResolveGraphicsOnSlide(*this);
        m_resolved.assign(list.begin(), list.end());
        // Resolving may attach a PPTX slide to its layout: keep the stamp
        // that follows.
        m_resolvedStamp = m_pDocument ? m_pDocument->GetPageEditStamp() : 0;
    }
    return static_cast<uint32_t>(m_resolved.size());
}

RefPtr<PresentationGraphicWrapper> SlideBase::GetObjectAtIndex(uint32_t index)
{
    // Asking for the count first brings the cached list up to date, so m_resolved may be indexed
    // below. An index past the end gives null, as does an entry without a graphic.
    if (index >= GetObjectCount())
        return nullptr;
    const PresentationGraphicWrapper* entry = m_resolved[index].get();
    if (!entry || !entry->GetGraphic())
        return nullptr;
    // The caller's own wrapper: its flags are the caller's to change.
    return PresentationGraphicWrapper::Create(entry->GetGraphic(), entry->IsEditable(), entry->IsVisible());
}

int SlideBase::GetObjectZOrder(const KelmoObjectBase* object) const
{
    // -1 stands for a null object; the z-order moves treat it as not found.
    return object ? m_pTopLevelObjects_->GetObjectZOrder(object) : -1;
}

int SlideBase::GetMaxZOrder() const
{
    // Returns a count, so the highest usable index is one less. When the top level holds nothing
    // but an own control group, the objects inside it are what counts: such a group with 5 members
    // gives 5, not 1. A single ordinary group or shape gives 1.
    KelmoObjectGroup* group = m_pTopLevelObjects_.get();
    // Bounded by the nesting the group form allows; each step goes one down.
    for (uint32_t depth = 0; depth < 100000; ++depth) {
        if (group->GetSubObjectCount() != 1)
            break;
        auto* only = DynamicCast<KelmoObjectGroup>(group->GetObjectAtIndex(0));
        if (!only || !only->IsOwnControlGroup_())
            break;
        group = only;
    }
    return static_cast<int>(group->GetSubObjectCount());
}

// The first top-level shape that already has text, in object order. Passing false means that
// asking does not give the other shapes an empty text, while CopyShapeText passes true to get one
// made. Groups are not entered.
KelmoGraphicObjectBase* SlideBase::GetBodyShape() const
{
    for (uint32_t i = 0; i < m_pTopLevelObjects_->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(m_pTopLevelObjects_->GetObjectAtIndex(i));
        if (shape && shape->GetEmbeddedText(false))
            return shape;
    }
    return nullptr;
}

// ---- Shape makers ----

void SlideBase::MirrorNewObject(KelmoObjectBase* object, Made made, double x1, double y1, double x2, double y2,
    uint32_t extra, const String* preset, ImageAttributes1* image)
{
    // The object is already in the model; this adds its counterpart in the backing. Masters and
    // layouts are turned away here, so the plain makers change them in the model alone. The box is
    // given by two corners, not by a size, and extra holds the side count of a polygon or the kind
    // of a triangle.
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    MirrorKind kind = GetMirrorKind();
    if (!shape || (kind != MirrorKind::Slide && kind != MirrorKind::Notes))
        return;
    bool notes = kind == MirrorKind::Notes;
    if (PresentationPPTMirror* ppt = GetPPTMirror()) {
        Object* c = GetPPTContainer();
        OfficeProtocolInfo* info = GetPPTInfo();
        RefPtr<Object> made_;
        // Starts empty, and only the picture calls fill it.
        ObjectRef blip;
        switch (made) {
        case Made::Line:
            made_ = notes ? ppt->AddLineToNotesSlide(c, x1, y1, x2, y2, info)
                          : ppt->AddLineToSlide(c, x1, y1, x2, y2, info);
            break;
        case Made::Rectangle:
            made_ = notes ? ppt->AddRectangleToNotesSlide(c, x1, y1, x2, y2, info)
                          : ppt->AddRectangleToSlide(c, x1, y1, x2, y2, info);
            break;
        case Made::Ellipse:
            made_ = notes ? ppt->AddEllipseToNotesSlide(c, x1, y1, x2, y2, info)
                          : ppt->AddEllipseToSlide(c, x1, y1, x2, y2, info);
            break;
        case Made::Polygon:
            made_ = notes ? ppt->AddPolygonToNotesSlide(c, x1, y1, x2, y2, extra, info)
                          : ppt->AddPolygonToSlide(c, x1, y1, x2, y2, extra, info);
            break;
        case Made::Triangle: {
            int triangle = extra ? 1 : 0;
            made_ = notes ? ppt->AddTriangleToNotesSlide(c, x1, y1, x2, y2, triangle, info)
                          : ppt->AddTriangleToSlide(c, x1, y1, x2, y2, triangle, info);
            break;
        }
        case Made::Image:
            made_ = notes ? ppt->AddImageToNotesSlide(c, x1, y1, x2, y2, blip, info)
                          : ppt->AddImageToSlide(c, x1, y1, x2, y2, blip, info);
            if (auto* picture = DynamicCast<KelmoImage>(object))
                picture->m_pOfficeArtFBSE = blip.TakeObject();
            break;
        case Made::ComplexShape:
            made_ = notes ? ppt->AddShapeToNotesSlide_(c, x1, y1, x2, y2, preset, info)
                          : ppt->AddShapeToSlide_(c, x1, y1, x2, y2, preset, info);
            break;
        }
        // Later edits find the record through this handle, so it is stored before the picture data
        // below is written.
        shape->m_pGroupOrShapeContainer = std::move(made_);
        // The records take the picture's bytes once the frame is there.
        auto* picture = made == Made::Image ? DynamicCast<KelmoImage>(object) : nullptr;
        // A picture from NewImage may have no bytes yet, and then just the frame exists. The
        // container test covers a mirror that made no record.
        if (picture && shape->m_pGroupOrShapeContainer && picture->GetImageAttributes()->GetData())
            picture->DataSet();
    } else if (PresentationPPTXMirror* pptx = GetPPTXMirror()) {
        Object* part = m_pPPTXSlideBase.get();
        RefPtr<Object> element;
        switch (made) {
        case Made::Line:
            element = pptx->AddLine(part, x1, y1, x2, y2);
            break;
        case Made::Rectangle:
            element = pptx->AddRectangle(part, x1, y1, x2, y2);
            break;
        case Made::Ellipse:
            element = pptx->AddEllipse(part, x1, y1, x2, y2);
            break;
        case Made::Polygon:
            element = pptx->AddPolygon(part, x1, y1, x2, y2, extra);
            break;
        case Made::Triangle:
            // extra: 0 isosceles, 1 right-angled with its apex at the right
            // edge, 2 right-angled with its apex at the left edge.
            element = pptx->AddTriangle(part, x1, y1, x2, y2, extra ? 1 : 0);
            // The part gets a right-angled triangle first and its apex as a second step: extra 2
            // puts the ratio at 0.0, extra 1 at 1.0. An isosceles triangle keeps what AddTriangle
            // wrote.
            if (extra && element)
                pptx->SetTriangleApexRatio(element.get(), extra == 2 ? 0.0 : 1.0);
            break;
        case Made::Image:
            if (!image)
                return; // a picture without data is not written to a part
            element = pptx->AddImage(part, image, x1, y1, x2, y2);
            break;
        case Made::ComplexShape:
            element = pptx->AddComplexShape_(part, x1, y1, x2, y2, preset);
            break;
        }
        // The PPTX counterpart of the record handle. The picture case without data returns before
        // this line, so the shape keeps its earlier handle.
        shape->m_pXMLGroupOrShapeTag = std::move(element);
    }
}

// The order is the same in the makers below: model first, then the changed mark, then the backing,
// because MirrorNewObject needs the finished shape to hang its handle on.
KelmoObjectBase* SlideBase::NewLineExt(int lineType, double x1, double y1, double x2, double y2)
{
    KelmoObjectBase* line = m_pTopLevelObjects_->NewLine(lineType, x1, y1, x2, y2);
    SetDirty();
    MirrorNewObject(line, Made::Line, x1, y1, x2, y2);
    return line;
}

// Changes the model and marks the page, but writes no record or element; NewRectangle adds that
// step.
KelmoObjectBase* SlideBase::NewRectangle_(const String* preset, double x1, double y1, double x2, double y2)
{
    KelmoObjectBase* rectangle = m_pTopLevelObjects_->NewRectangle(preset, x1, y1, x2, y2);
    SetDirty();
    return rectangle;
}

KelmoObjectBase* SlideBase::NewRectangle(double x1, double y1, double x2, double y2)
{
    KelmoObjectBase* rectangle = NewRectangle_(KSTR("rect"), x1, y1, x2, y2);
    MirrorNewObject(rectangle, Made::Rectangle, x1, y1, x2, y2);
    return rectangle;
}

KelmoObjectBase* SlideBase::NewRectanglePlaceholder(double x1, double y1, double x2, double y2, int placeholderType)
{
    // The placeholder goes into the first group found at the top level, or into the top level
    // itself when there is none. With two groups the second is never used. This form does not
    // reach the backing.
    KelmoObjectGroup* into = m_pTopLevelObjects_.get();
    for (uint32_t i = 0; i < m_pTopLevelObjects_->GetSubObjectCount(); ++i) {
        if (auto* group = DynamicCast<KelmoObjectGroup>(m_pTopLevelObjects_->GetObjectAtIndex(i))) {
            into = group;
            break;
        }
    }
    auto* rectangle = DynamicCast<KelmoGraphicObjectBase>(into->NewRectangle(KSTR("rect"), x1, y1, x2, y2));
    if (rectangle)
        rectangle->SetShapeType_(placeholderType);
    SetDirty();
    return rectangle;
}

KelmoObjectBase* SlideBase::NewRectanglePlaceholder(
    double x1, double y1, double x2, double y2, int placeholderType, int nameNumber)
{
    KelmoObjectBase* object = NewRectanglePlaceholder(x1, y1, x2, y2, placeholderType);
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    MirrorKind kind = GetMirrorKind();
    // Only pages without a mirror kind stop here. Masters and layouts go on, unlike in
    // MirrorNewObject, so their placeholders do reach the backing.
    if (!shape || kind == MirrorKind::None)
        return object;
    if (PresentationPPTMirror* ppt = GetPPTMirror()) {
        if (kind == MirrorKind::Notes) {
            shape->m_pGroupOrShapeContainer = ppt->AddRectanglePlaceholderToNotesSlide(
                GetPPTContainer(), placeholderType, nameNumber, x1, y1, x2, y2, GetPPTInfo());
        } else {
            // A slide's placeholder follows its master's; a master's or
            // layout's carries its own shape type.
            bool slide = kind == MirrorKind::Slide;
            shape->m_pGroupOrShapeContainer = ppt->AddRectanglePlaceholderToSlide(
                GetPPTContainer(), placeholderType, nameNumber, x1, y1, x2, y2, slide, !slide, GetPPTInfo());
        }
    } else if (PresentationPPTXMirror* pptx = GetPPTXMirror()) {
        shape->m_pXMLGroupOrShapeTag
            = pptx->AddRectanglePlaceholder(m_pPPTXSlideBase.get(), placeholderType, nameNumber, x1, y1, x2, y2);
    }
    return object;
}

KelmoObjectBase* SlideBase::NewEllipse(double x1, double y1, double x2, double y2)
{
    KelmoObjectBase* ellipse = m_pTopLevelObjects_->NewEllipse(x1, y1, x2, y2);
    SetDirty();
    MirrorNewObject(ellipse, Made::Ellipse, x1, y1, x2, y2);
    return ellipse;
}

// Bumps the stamp so the new shape is resolved, but does not mark the document changed. NewPolygon
// does that and also writes the backing.
KelmoObjectBase* SlideBase::NewPolygon_(
    const String* preset, double x1, double y1, double x2, double y2, uint32_t sides)
{
    KelmoObjectBase* polygon = m_pTopLevelObjects_->NewPolygon(preset, x1, y1, x2, y2, sides);
    if (m_pDocument)
        m_pDocument->BumpPageEditStamp();
    return polygon;
}

KelmoObjectBase* SlideBase::NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides)
{
    // Side counts without a named preset, such as 3, 9 or 11, keep a null preset. The count itself
    // is still passed to the model and to the backing, so the shape does not depend on the name.
    const String* preset = nullptr;
    switch (sides) {
    case 4:
        preset = KSTR("diamond");
        break;
    case 5:
        preset = KSTR("pentagon");
        break;
    case 6:
        preset = KSTR("hexagon");
        break;
    case 7:
        preset = KSTR("heptagon");
        break;
    case 8:
        preset = KSTR("octagon");
        break;
    case 10:
        preset = KSTR("decagon");
        break;
    case 12:
        preset = KSTR("dodecagon");
        break;
    default:
        break;
    }
    KelmoObjectBase* polygon = NewPolygon_(preset, x1, y1, x2, y2, sides);
    SetDirty();
    MirrorNewObject(polygon, Made::Polygon, x1, y1, x2, y2, sides);
    return polygon;
}

KelmoObjectBase* SlideBase::NewIsoscelesTriangle(double x1, double y1, double x2, double y2)
{
    KelmoObjectBase* triangle = m_pTopLevelObjects_->NewIsoscelesTriangle(KSTR("triangle"), x1, y1, x2, y2);
    SetDirty();
    MirrorNewObject(triangle, Made::Triangle, x1, y1, x2, y2, 0);
    return triangle;
}

KelmoObjectBase* SlideBase::NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft)
{
    KelmoObjectBase* triangle = m_pTopLevelObjects_->NewRightAngledTriangle(x1, y1, x2, y2, apexAtLeft);
    SetDirty();
    // 2 stands for the apex at the left and 1 for the right; 0 is taken by the isosceles triangle.
    // MirrorNewObject decodes these values, so the two places must agree.
    MirrorNewObject(triangle, Made::Triangle, x1, y1, x2, y2, apexAtLeft ? 2 : 1);
    return triangle;
}

KelmoObjectGroup* SlideBase::NewGroup()
{
    KelmoObjectGroup* group = m_pTopLevelObjects_->NewGroup();
    SetDirty();
    return group;
}

KelmoObjectBase* SlideBase::NewImage(double left, double top, double width, double height)
{
    KelmoObjectBase* image = m_pTopLevelObjects_->NewImage(left, top, width, height);
    SetDirty();
    // A notes page adds pictures to its records only with their data.
    if (GetMirrorKind() == MirrorKind::Slide)
        MirrorNewObject(image, Made::Image, left, top, left + width, top + height);
    return image;
}

KelmoObjectBase* SlideBase::NewImageWithData(
    double left, double top, double width, double height, Data* bytes, int32_t type)
{
    // Wraps the bytes and their type in picture attributes and leaves the rest, including the
    // check of the page kind, to NewImageWithDataEx.
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->SetData(bytes);
    picture->m_type = type;
    return NewImageWithDataEx(left, top, width, height, picture.get());
}

KelmoObjectBase* SlideBase::NewImageWithDataEx(
    double left, double top, double width, double height, ImageAttributes1* picture)
{
    MirrorKind kind = GetMirrorKind();
    // Refused before the model is touched, so a master or layout gets null and is left without a
    // half-made picture.
    if (kind != MirrorKind::Slide && kind != MirrorKind::Notes)
        return nullptr;
    KelmoObjectBase* object = m_pTopLevelObjects_->NewImage(left, top, width, height);
    SetDirty();
    if (auto* image = DynamicCast<KelmoImage>(object)) {
        // The picture is set before mirroring because the record branch reads its bytes from the
        // image object; the PPTX branch takes the picture passed along instead.
        image->SetImage(picture);
        MirrorNewObject(image, Made::Image, left, top, left + width, top + height, 0, nullptr, picture);
    }
    return object;
}

// Takes a position and a size, like the picture makers, and converts them to corners for the
// backing.
KelmoObjectBase* SlideBase::NewComplexShape_(double left, double top, double width, double height, const String* preset)
{
    KelmoObjectBase* shape = m_pTopLevelObjects_->NewComplexShape_(left, top, width, height, preset);
    SetDirty();
    MirrorNewObject(shape, Made::ComplexShape, left, top, left + width, top + height, 0, preset);
    return shape;
}

// ---- Delete and z-order ----

void SlideBase::DeleteObject(KelmoObjectBase* object)
{
    // The backing goes first and the model last. The record and element handles are read from the
    // shape, and removing it from the model may release the object that holds them.
    if (!object)
        return;
    MirrorKind kind = GetMirrorKind();
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    if (shape && (kind == MirrorKind::Slide || kind == MirrorKind::Notes)) {
        // A notes page leaves the handles in place.
        bool clear = kind == MirrorKind::Slide;
        // The picture entry is passed along so the mirror can deal with the picture's data as well
        // as its frame. A null entry means the object is no picture or never got one.
        if (PresentationPPTMirror* ppt = GetPPTMirror()) {
            auto* image = DynamicCast<KelmoImage>(object);
            Object* blip = image ? image->m_pOfficeArtFBSE.get() : nullptr;
            if (kind == MirrorKind::Notes)
                ppt->DeleteNotesShape(GetPPTContainer(), shape->m_pGroupOrShapeContainer.get(), blip, GetPPTInfo());
            else
                ppt->DeleteShape(GetPPTContainer(), shape->m_pGroupOrShapeContainer.get(), blip, GetPPTInfo());
            if (clear)
                shape->m_pGroupOrShapeContainer = nullptr;
        } else if (PresentationPPTXMirror* pptx = GetPPTXMirror()) {
            // A shape kept in a graphic frame is deleted by that frame's element; the plain shape
            // tag is used when there is no frame. With neither, the part is left as it is.
            Object* element = shape->m_pXMLGraphicFrameTag ? shape->m_pXMLGraphicFrameTag.get()
                                                           : shape->m_pXMLGroupOrShapeTag.get();
            if (element)
                pptx->DeleteShape(m_pPPTXSlideBase.get(), element);
            if (clear) {
                shape->m_pXMLGraphicFrameTag = nullptr;
                shape->m_pXMLGroupOrShapeTag = nullptr;
            }
        }
    }
    InternalCallsScope<SlideBase> scope(*this);
    // The page counts as changed only when the object really was in the top-level group.
    if (m_pTopLevelObjects_->DeleteObject(object))
        SetDirty();
}

// Moves the object in the backing and in the model to the same index, so that both keep the same
// order. The index is not limited here; callers keep it below GetMaxZOrder. On a master or layout
// just the model's order changes.
void SlideBase::SetObjectZOrder(KelmoObjectBase* object, uint32_t index)
{
    if (!object)
        return;
    MirrorKind kind = GetMirrorKind();
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    if (shape && (kind == MirrorKind::Slide || kind == MirrorKind::Notes)) {
        if (PresentationPPTMirror* ppt = GetPPTMirror()) {
            if (kind == MirrorKind::Notes)
                ppt->SetNotesShapeIndex(GetPPTContainer(), shape->m_pGroupOrShapeContainer.get(), index, GetPPTInfo());
            else
                ppt->SetShapeIndex(GetPPTContainer(), shape->m_pGroupOrShapeContainer.get(), index, GetPPTInfo());
        } else if (PresentationPPTXMirror* pptx = GetPPTXMirror()) {
            pptx->SetShapeIndex(m_pPPTXSlideBase.get(), shape->m_pXMLGroupOrShapeTag.get(), index);
        }
    }
    if (m_pTopLevelObjects_->SetObjectIndex(object, index))
        SetDirty();
}

// ---- Copying ----

uint32_t SlideBase::Copy(SlideBase& target)
{
    target.SetHideParentsGraphics(m_bHideParentsGraphics_);
    target.SetShownMasterFields_(m_shownMasterFields_);
    target.SetOwnFooterText_(m_psOwnFooterText_.get());
    // The source's effective background is used, inherited or own, so the target looks the same
    // even under a different master. A background the target already had is overwritten.
    if (KelmoFillStyle* background = GetBackground())
        background->Copy(*target.GetOrCreateBackground());
    uint32_t notMirrored = CopyGroup(*m_pTopLevelObjects_, *target.GetTopLevelObjects(), target);

    // The kind of notes page to make depends on the target; other pages, such as layouts, get
    // none. It is made before the text is set. The text is a copy, so later edits to one page's
    // notes do not show in the other's.
    if (m_pSlideNotes->GetNotesSlide()) {
        if (DynamicCast<MasterSlide>(&target))
            PresentationHelper::GetOrCreateNotesMasterSlide(target);
        else if (DynamicCast<Slide>(&target))
            PresentationHelper::GetOrCreateNotesSlide(target);
        if (EmbeddedDocument* notes = m_pSlideNotes->GetNotesDocument())
            target.GetSlideNotes()->SetNotesDocument(PresentationHelper::CopyNotesDocument(*notes));
    }
    return notMirrored;
}

void SlideBase::CopyShapeText(KelmoObjectBase& source, KelmoObjectBase& made, SlideBase& page)
{
    auto* from = DynamicCast<KelmoGraphicObjectBase>(&source);
    auto* into = DynamicCast<KelmoGraphicObjectBase>(&made);
    if (!from || !into)
        return;
    // On the same layout the copy follows the same placeholder of it.
    auto* origin = DynamicCast<SlideBase>(from->GetRootParent());
    // The placeholder belongs to the shared parent page. Under another parent it would tie the
    // copy to a layout it is not on, so the copy's own link is then left as it is.
    if (origin && origin->GetParentSlide() == page.GetParentSlide())
        into->SetPlaceholderParent_(from->GetPlaceholderParent());
    RefPtr<KelmoDocumentObject> text = from->GetEmbeddedText(false);
    // Checked before the copy is asked for its text, because that call would give a text to a
    // shape whose source has none.
    if (!text || !DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()))
        return;
    RefPtr<KelmoDocumentObject> copy = into->GetEmbeddedText(true);
    text->Copy_(*copy);
    auto* document = DynamicCast<EmbeddedDocument>(copy->GetEmbeddedDocument());
    if (!document)
        return;
    // The copy's paragraphs reach the backing as a typed text does.
    if (PresentationPPTMirror* ppt = page.GetPPTMirror())
        ppt->SetShapeText(into, document, page.GetPPTInfo());
    else if (PresentationPPTXMirror* pptx = page.GetPPTXMirror())
        pptx->SetShapeText(into->m_pXMLGroupOrShapeTag.get(), page.m_pPPTXSlideBase.get(), document);
}

uint32_t SlideBase::CopyGroup(KelmoObjectGroup& source, KelmoObjectGroup& destination, SlideBase& page)
{
    // Without a record or part there is nothing the copy could miss, so the count stays 0. A
    // top-level group of two shapes counts 3 on a backed page: the group and each member.
    bool backed = page.GetPPTContainer() || page.m_pPPTXSlideBase;
    uint32_t notMirrored = 0;
    uint32_t placeholders = 0;
    struct Frame {
        KelmoObjectGroup* source;
        KelmoObjectGroup* destination;
        uint32_t next;
    };
    // Walked with a stack of its own: groups may nest deeper than the call
    // stack allows.
    std::vector<Frame> stack { { &source, &destination, 0 } };
    while (!stack.empty()) {
        // This reference ends with the next push or pop on the stack. The values needed later are
        // taken out first, and the group branch goes straight to the next round after its push.
        Frame& frame = stack.back();
        if (frame.next >= frame.source->GetSubObjectCount()) {
            stack.pop_back();
            continue;
        }
        // The position advances before any of the continue statements below, otherwise a null or
        // finished member would be read again without end. The reference keeps the member alive
        // while it is copied.
        RefPtr<KelmoObjectBase> member = frame.source->GetObjectAtIndex(frame.next++);
        KelmoObjectGroup* into = frame.destination;
        if (!member)
            continue;
        if (auto* group = DynamicCast<KelmoObjectGroup>(member.get())) {
            KelmoObjectGroup* made = into->NewGroup();
            // The group's box and child space, so its members land where
            // they were; the members follow one by one.
            group->KelmoGraphicObjectBase::Copy_(*made);
            made->SetChPos_(group->GetChPos_()->GetX(), group->GetChPos_()->GetY());
            made->SetChEnd_(group->GetChEnd_()->GetX(), group->GetChEnd_()->GetY());
            page.SetDirty();
            if (backed)
                ++notMirrored;
            // Pushing the group means its members come next, before its later siblings, so the
            // objects are added in the order of the source. They go into the new group and so
            // never pass the top-level test below.
            stack.push_back({ group, made, 0 });
            continue;
        }
        KelmoObjectBase* made = nullptr;
        // Only the top level has makers that reach the backing.
        if (into == page.GetTopLevelObjects()) {
            // The makers get an empty box because member->Copy below brings over the source's own
            // values; they are called for the backing handle they attach.
            if (auto* line = DynamicCast<KelmoLine>(member.get()))
                made = page.NewLineExt(line->GetConnectorType(), 0, 0, 0, 0);
            else if (DynamicCast<DorvelEllipse>(member.get()))
                made = page.NewEllipse(0, 0, 0, 0);
            else if (DynamicCast<DorvelTriangle>(member.get()))
                made = page.NewIsoscelesTriangle(0, 0, 0, 0);
            else if (auto* rectangle = DynamicCast<DorvelRectangle>(member.get())) {
                // A PPT slide's text holder stays one in its records, so the
                // copy's text follows its master's placeholder as it did.
                const int kind = rectangle->GetShapeType_();
                // The number given to the placeholder counts from 1 within this copy: the first is
                // 1, the second 2. On a PPTX page, or for a rectangle without a shape type, a
                // plain rectangle is made instead.
                if (kind && page.GetPPTContainer() && page.GetMirrorKind() == MirrorKind::Slide)
                    made = page.NewRectanglePlaceholder(0, 0, 0, 0, kind, static_cast<int>(++placeholders));
                else
                    made = page.NewRectangle(0, 0, 0, 0);
            } else if (DynamicCast<DorvelPolygon>(member.get()))
                made = page.NewPolygon(0, 0, 0, 0, 0);
            else if (auto* image = DynamicCast<KelmoImage>(member.get())) {
                ImageAttributes1* picture = image->GetFillStyle() ? image->GetFillStyle()->GetImage() : nullptr;
                double left = image->GetPositionX_();
                double top = image->GetPositionY_();
                // The maker wants a size, so the end corner is turned back into one: from 10 to 40
                // is a width of 30. For a page that takes no pictures the answer is null, and the
                // picture is cloned into the model below.
                made = page.NewImageWithDataEx(left, top, image->GetEndX_() - left, image->GetEndY_() - top, picture);
                // A PPT slide's picture placeholder stays one in its records.
                auto* copied = DynamicCast<KelmoGraphicObjectBase>(made);
                PresentationPPTMirror* ppt = page.GetPPTMirror();
                if (copied && ppt && image->GetShapeType_() && page.GetMirrorKind() == MirrorKind::Slide)
                    ppt->CopyPlaceholderRecord(image->m_pGroupOrShapeContainer.get(),
                        copied->m_pGroupOrShapeContainer.get(), page.GetPPTInfo());
            } else if (DynamicCast<DorvelParallelogram>(member.get())) {
                made = nullptr; // no maker: copied into the model below
            } else if (auto* complex = DynamicCast<KelmoComplexShape>(member.get())) {
                made = page.NewComplexShape_(0, 0, 0, 0, complex->GetPresetShapeType());
            }
            // A null here means no maker exists or the maker declined; the member then falls
            // through to the clone instead of being lost.
            if (made) {
                // The values go over first and the text after, into a shape that already has its
                // backing handle. A member handled here does not add to the count.
                member->Copy(*made);
                CopyShapeText(*member, *made, page);
                continue;
            }
        }
        // Every other kind (text holders, tables, charts, diagrams, anything
        // inside a group) is copied into the model where it stood; the
        // backing does not receive it, which the answer reports.
        if (RefPtr<KelmoObjectBase> copy = member->CloneInternal(into)) {
            into->AddObject(copy.releaseNonNull());
            page.SetDirty();
        }
        if (backed)
            ++notMirrored;
    }
    return notMirrored;
}

} // namespace kelmo

namespace kelmo {

// Made on first use, so a page without animations carries none. The page keeps the reference and
// the caller borrows it.
AnimationTimeline* SlideBase::GetOrCreateMainAnimationTimeline()
{
    if (!m_pMainAnimationTimeline)
        m_pMainAnimationTimeline = AnimationTimeline::Create();
    return m_pMainAnimationTimeline.get();
}

AnimationTimeline* SlideBase::GetTriggeredAnimationTimeline(const KelmoGraphicObjectBase* trigger) const noexcept
{
    if (!m_pTriggeredAnimationTimelines)
        return nullptr;
    // Compares trigger pointers and takes the first match. Null when the page has no triggered
    // timelines or none for this object.
    for (const Ref<AnimationTimeline>& timeline : *m_pTriggeredAnimationTimelines) {
        if (timeline->GetTriggerObject() == trigger)
            return timeline.get();
    }
    return nullptr;
}

AnimationTimeline* SlideBase::GetOrCreateTriggeredAnimationTimeline(KelmoGraphicObjectBase* trigger)
{
    // The way to avoid duplicates: CreateTriggeredAnimationTimeline does not look for an existing
    // one.
    if (AnimationTimeline* found = GetTriggeredAnimationTimeline(trigger))
        return found;
    return CreateTriggeredAnimationTimeline(trigger);
}

// Always appends, even if the trigger already has a timeline; the lookup would then keep finding
// the earlier one. The list itself is created with the first entry.
AnimationTimeline* SlideBase::CreateTriggeredAnimationTimeline(KelmoGraphicObjectBase* trigger)
{
    if (!m_pTriggeredAnimationTimelines)
        m_pTriggeredAnimationTimelines = std::make_unique<std::vector<Ref<AnimationTimeline>>>();
    Ref<AnimationTimeline> timeline = AnimationTimeline::Create();
    timeline->SetTriggerObject(trigger);
    // Taken before the move below empties the local reference. The pointer stays valid when the
    // list grows, because the list stores references and the timeline itself does not move.
    AnimationTimeline* made = timeline.get();
    m_pTriggeredAnimationTimelines->push_back(std::move(timeline));
    return made;
}

} // namespace kelmo
