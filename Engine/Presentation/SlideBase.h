#pragma once

// What every page of a presentation has: its drawing objects under one
// top-level container group, its own or inherited background, its parent
// page (a slide's layout, a layout's master, a notes page's notes master),
// its notes holder and the handles of its backing. The page is the host of
// its objects and of its background fill.
//
// Edits change the model here and mirror into the document's backing: a
// page holding a PPT container (m_pContainer, or m_pNotesContainer for a
// notes page) into the PPT records, else a page holding a PPTX part
// (m_pPPTXSlideBase) into the package, else nothing. Which edits a page
// kind mirrors is its GetMirrorKind: slides and notes pages every shape
// edit, masters and layouts only new placeholders.

#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Engine/Presentation/AnimationTimeline.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/Presentation/SlideNotes.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelmo {

class KelmoImage;
class MasterSlideBase;

class SlideBase : public Object, public KelmoObjectHost {
public:
    ~SlideBase() override;

    // Which edits the page mirrors into its backing.
    enum class MirrorKind { None, Slide, Notes, PlaceholdersOnly };
    virtual MirrorKind GetMirrorKind() const { return MirrorKind::None; }

    // ---- Document and state ----
    PresentationDocument* GetDocument() const { return m_pDocument; }
    // A page without a document answers true to both.
    bool InternalCallsAllowed() const override { return !m_pDocument || m_pDocument->InternalCallsAllowed(); }
    bool SetInternalCallsAllowed(bool allowed) override
    {
        return m_pDocument ? m_pDocument->SetInternalCallsAllowed(allowed) : true;
    }
    // Marks the page and its owning document dirty.
    void SetDirty();
    // Whether an edit marked the page since it was made.
    bool GetDirty() const { return m_bDirty; }
    String* GetName() const { return m_psName.get(); }
    void SetName(const String* name) { m_psName = const_cast<String*>(name); }

    // ---- Parents ----
    SlideBase* GetParentSlide() const { return m_pParentSlide; }
    // Model only; what the page shows changes with it.
    void SetParentSlide(SlideBase* parent)
    {
        m_pParentSlide = parent;
        if (m_pDocument)
            m_pDocument->BumpPageEditStamp();
    }
    // The parent when it is not a layout, else the layout's parent.
    SlideBase* GetMasterSlide() const;
    // Borrowed; never null.
    SlideNotes* GetSlideNotes() const { return m_pSlideNotes.get(); }

    // ---- Theme fonts: the master's (its own for a master kind) ----
    virtual String* GetThemeBodyFontName() const;
    virtual String* GetThemeHeadingFontName() const;
    // The deck: its pages' themes name the fonts of the objects' text.
    OfficeDocument* GetThemeFontsDocument() const override;

    // ---- Hide-parent flag ----
    bool GetHideParentsGraphics() const { return m_bHideParentsGraphics_; }
    void SetHideParentsGraphics_(bool hide)
    {
        m_bHideParentsGraphics_ = hide;
        if (m_pDocument)
            m_pDocument->BumpPageEditStamp();
    }
    void SetHideParentsGraphics(bool hide);

    // ---- The master's date, number and footer ----
    // Which of its master's date, slide-number and footer placeholders the
    // page shows where it holds none of that kind itself; a binary deck's
    // headers-and-footers settings give them per slide.
    static constexpr uint32_t kShowsDate = 1;
    static constexpr uint32_t kShowsSlideNumber = 2;
    static constexpr uint32_t kShowsFooter = 4;
    uint32_t GetShownMasterFields() const { return m_shownMasterFields_; }
    void SetShownMasterFields_(uint32_t shown) { m_shownMasterFields_ = shown; }
    // The footer text the page's own headers-and-footers settings give its
    // master's footer field; none when it follows the deck's.
    const String* GetOwnFooterText() const { return m_psOwnFooterText_.get(); }
    void SetOwnFooterText_(const String* text) { m_psOwnFooterText_ = text ? RefPtr<String>(text->Copy()) : nullptr; }
    // The bit of a placeholder type (12 date, 13 slide number, 14 footer);
    // 0 for the others.
    static uint32_t MasterFieldOfPlaceholderType(int type)
    {
        return type == 12 ? kShowsDate : type == 13 ? kShowsSlideNumber : type == 14 ? kShowsFooter : 0;
    }

    // ---- Background ----
    // The own background, or (without one, with a parent and not hiding
    // the parent's graphics) the parent chain's; may be null. Borrowed.
    KelmoFillStyle* GetBackground() const;
    KelmoFillStyle* GetOwnBackground_() const { return m_pBackground.get(); }
    // The own background, made from what the page showed until now (or the
    // document's default) when missing. Borrowed.
    KelmoFillStyle* GetOrCreateBackground();
    KelmoFillStyle* GetBackgroundToUse() { return GetOrCreateBackground(); }
    // Replaces the own background with a new empty fill. Model only.
    KelmoFillStyle* CreateBackground();
    void SetNoBackground();
    // The picture corrections of the background picture, found as the
    // background is: own, else (with a parent, not hiding the parent's
    // graphics) the parent chain's; may be null. Borrowed.
    KelmoAdjustPictureStyle* GetAdjustPictureStyle() const;
    // Replaces the own corrections with new empty ones. Model only.
    KelmoAdjustPictureStyle* CreateAdjustPictureStyle();
    // Client colour order.
    void SetBackgroundColor(uint32_t clientColor);
    // Engine colour order, model only: a new solid own background.
    void SetBackgroundColor_(uint32_t color);

    // ---- Drawing objects ----
    // The top-level container group, borrowed.
    KelmoObjectGroup* GetObjects() const { return m_pTopLevelObjects_.get(); }
    KelmoObjectGroup* GetTopLevelObjects() const { return m_pTopLevelObjects_.get(); }
    // The objects the page shows, own and inherited (background objects
    // left out): its length and the wrapper at an index (owned by the
    // caller; none out of range). Resolved once per page state.
    uint32_t GetObjectCount();
    RefPtr<PresentationGraphicWrapper> GetObjectAtIndex(uint32_t index);
    // The object's position in the group that holds it; -1 when not held.
    int GetObjectZOrder(const KelmoObjectBase* object) const;
    // Member count of the group reached by stepping into sole container
    // members from the top-level group.
    int GetMaxZOrder() const;
    // The first direct member holding shape text, or none.
    KelmoGraphicObjectBase* GetBodyShape() const;

    // ---- Shape makers: borrowed results; none when not made ----
    KelmoObjectBase* NewLine(double x1, double y1, double x2, double y2) { return NewLineExt(0, x1, y1, x2, y2); }
    KelmoObjectBase* NewLineExt(int lineType, double x1, double y1, double x2, double y2);
    KelmoObjectBase* NewRectangle(double x1, double y1, double x2, double y2);
    // Model only.
    KelmoObjectBase* NewRectangle_(const String* preset, double x1, double y1, double x2, double y2);
    // Model only: into the first group of the top level, else the top level.
    KelmoObjectBase* NewRectanglePlaceholder(double x1, double y1, double x2, double y2, int placeholderType);
    // The model step, then the page kind's mirror.
    KelmoObjectBase* NewRectanglePlaceholder(
        double x1, double y1, double x2, double y2, int placeholderType, int nameNumber);
    KelmoObjectBase* NewEllipse(double x1, double y1, double x2, double y2);
    KelmoObjectBase* NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides);
    // Model only, no dirty mark.
    KelmoObjectBase* NewPolygon_(const String* preset, double x1, double y1, double x2, double y2, uint32_t sides);
    KelmoObjectBase* NewIsoscelesTriangle(double x1, double y1, double x2, double y2);
    KelmoObjectBase* NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft);
    KelmoObjectGroup* NewGroup();
    KelmoObjectBase* NewImage(double left, double top, double width, double height);
    // Pictures with data exist on slides and notes pages only.
    KelmoObjectBase* NewImageWithData(double left, double top, double width, double height, Data* bytes, int32_t type);
    KelmoObjectBase* NewImageWithDataEx(double left, double top, double width, double height, ImageAttributes1* image);
    KelmoObjectBase* NewComplexShape_(double left, double top, double width, double height, const String* preset);

    // Removes the object from whichever group holds it.
    void DeleteObject(KelmoObjectBase* object);
    // Moves the object to index inside whichever group holds it.
    void SetObjectZOrder(KelmoObjectBase* object, uint32_t index);

    // ---- Copying ----
    // Copies this page's flags, background, objects and notes onto target,
    // through target's own makers. Answers how many source objects target's
    // backing did not receive (copied into the model only); 0 for a target
    // without backing.
    virtual uint32_t Copy(SlideBase& target);
    // Copies every member of source into destination, keeping the nesting.
    uint32_t CopyGroup(KelmoObjectGroup& source, KelmoObjectGroup& destination, SlideBase& page);
    // A copied shape's text (and placeholder parent), in the model and the
    // page's backing.
    static void CopyShapeText(KelmoObjectBase& source, KelmoObjectBase& made, SlideBase& page);

    // ---- Build animations (filled by the readers, borrowed results) ----
    AnimationTimeline* GetMainAnimationTimeline() const noexcept { return m_pMainAnimationTimeline.get(); }
    AnimationTimeline* GetOrCreateMainAnimationTimeline();
    // Null until a triggered timeline is made.
    const std::vector<Ref<AnimationTimeline>>* GetTriggeredAnimationTimelines() const noexcept
    {
        return m_pTriggeredAnimationTimelines.get();
    }
    // The first timeline whose trigger is the object (by identity), or null.
    AnimationTimeline* GetTriggeredAnimationTimeline(const KelmoGraphicObjectBase* trigger) const noexcept;
    AnimationTimeline* GetOrCreateTriggeredAnimationTimeline(KelmoGraphicObjectBase* trigger);
    AnimationTimeline* CreateTriggeredAnimationTimeline(KelmoGraphicObjectBase* trigger);

    // ---- As the host of its objects and its background ----
    Object* GetRootParent() const override { return const_cast<SlideBase*>(this); }
    // The edit-protocol object, else the PPTX side's.
    OfficeProtocolInfo* GetProtocolInfo() const override
    {
        if (OfficeProtocolInfo* info = GetPPTInfo())
            return info;
        return m_pDocument ? m_pDocument->m_pPPTXProtocol.get() : nullptr;
    }
    void SetParentDirty() override { SetDirty(); }
    bool SetBackgroundFillType(KelmoFillStyle* fill, int type) override;
    bool SetBackgroundFillColor(KelmoFillStyle* fill, uint32_t color) override;
    bool SetBackgroundFillImage(KelmoFillStyle* fill, ImageAttributes1* picture) override;

    // The document's edit-protocol object, borrowed; none without one.
    OfficeProtocolInfo* GetPPTInfo() const { return m_pDocument ? m_pDocument->m_pPPTInfo.get() : nullptr; }
    // The mirror this page writes into, borrowed: PPT when it holds a PPT
    // container and the document a PPT mirror; PPTX likewise (never both).
    PresentationPPTMirror* GetPPTMirror() const;
    PresentationPPTXMirror* GetPPTXMirror() const;
    // The page's PPT container: the notes container for a notes page.
    Object* GetPPTContainer() const;

    // ---- Backing handles (the backing owns what they name) ----
    RefPtr<Object> m_pContainer;
    RefPtr<Object> m_pNotesContainer;
    uint32_t m_persistIdRef = 0;
    RefPtr<Object> m_pOfficeArtFBSE_;
    RefPtr<Object> m_pPPTXSlideBase;

    // Drops the resolved list, for a change the page edit stamp does not
    // see (an object's hidden flag or shape type set by a reader).
    void InvalidateResolvedGraphics_() { m_resolvedStamp = 0; }

protected:
    explicit SlideBase(PresentationDocument* document);

    // What a maker made, for MirrorNewObject.
    enum class Made { Line, Rectangle, Ellipse, Polygon, Triangle, Image, ComplexShape };
    // Mirrors a new model object into the backing as the page kind does;
    // extra is the side count, the triangle kind or the apex flag.
    void MirrorNewObject(KelmoObjectBase* object, Made made, double x1, double y1, double x2, double y2,
        uint32_t extra = 0, const String* preset = nullptr, ImageAttributes1* image = nullptr);

private:
    void ClearResolvedGraphics();

    RefPtr<String> m_psName;
    bool m_bHideParentsGraphics_ = false;
    uint32_t m_shownMasterFields_ = 0;
    RefPtr<String> m_psOwnFooterText_;
    RefPtr<KelmoFillStyle> m_pBackground;
    RefPtr<KelmoAdjustPictureStyle> m_pAdjustPictureStyle;
    SlideBase* m_pParentSlide = nullptr;
    Ref<SlideNotes> m_pSlideNotes;
    PresentationDocument* m_pDocument;
    Ref<KelmoObjectGroup> m_pTopLevelObjects_;

    RefPtr<AnimationTimeline> m_pMainAnimationTimeline;
    std::unique_ptr<std::vector<Ref<AnimationTimeline>>> m_pTriggeredAnimationTimelines;

    // The resolved list of GetObjectAtIndex and the stamp it was made at.
    std::vector<RefPtr<PresentationGraphicWrapper>> m_resolved;
    uint64_t m_resolvedStamp = 0;
    bool m_bDirty = false;
};

} // namespace kelmo
