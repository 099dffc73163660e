#pragma once

// One slide shown as a container of frames: one frame per visible drawing
// object of the slide, its layout and its master, in drawing order, over
// the slide's background. The view's scale is its width over the slide's
// width in inches, so a logical unit (an inch) is that many view units;
// its frames get that scale as containers pass theirs on.
//
// In edit mode the slide's own objects take touches and an empty
// placeholder shows its prompt ("Double tap to add title") in grey inside a
// light grey outline. In play mode (the slide show, printing, thumbnails)
// no frame takes touches and no prompt is drawn.

#include "App/Classes/Slides/AnimationControlProtocol.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

class GraphicsContext;
class KelmoFillStyle;
class PresentationGraphicWrapper;
class RectangleFrameView;
class Slide;
class SlideBase;
class String;
class Timer;
class UIImage;

class SingleSlideView;

// What an editor learns of its slide view: an edit ended (a shape's text
// written back, a frame moved or resized) and the selection changed.
class SingleSlideViewDelegate {
public:
    virtual void contentChangedInSingleSlideView(SingleSlideView& view) = 0;
    virtual void frameSelectionChanged() { }
    // A shape's text of the slide shown was written back changed (typing
    // ended, a format applied); before is a copy of its text until then.
    virtual void shapeTextChangedInSingleSlideView(SingleSlideView&, KelmoGraphicObjectBase&, Object&) { }
    // A handle or body of a frame pressed and let go (the rulers follow).
    virtual void downOnDraggableInSingleSlideView(SingleSlideView&, BaseOfficeDocumentFrameView&) { }
    virtual void upOnDraggableInSingleSlideView(SingleSlideView&, BaseOfficeDocumentFrameView&) { }
    // The slide's own menu's "Set background", at rect in the slide view.
    virtual void showSlideBackgroundChooserAtRect(GraphicsRect) { }

protected:
    ~SingleSlideViewDelegate() = default;
};

class SingleSlideView : public FloatingItemContainerView, public ShapeTextHistory {
public:
    // An editing view (play mode off); slideWidth in inches.
    static RefPtr<SingleSlideView> initWithFrame(GraphicsRect frame, double slideWidth);
    // A view for playing and rendering (play mode on).
    static RefPtr<SingleSlideView> initBasicWithFrame(GraphicsRect frame, double slideWidth);
    ~SingleSlideView() override;

    // Shows another slide: the frames of its resolved graphics, prompts
    // set up for its rectangles. The same slide again does nothing; none
    // shows a blank slide.
    void setPage(Slide* slide);
    // The frames made again from the page's objects (an edit added, took
    // out or read anew objects of the page on show).
    void reloadObjectsFromPage();
    Slide* GetSlide() const { return m_slide.get(); }
    double slideWidth() const { return m_slideWidth; }

    // Inserts with the editable flag of the entry being loaded: its frame
    // takes touches only when editable. Group members are always editable.
    RefPtr<BaseOfficeDocumentFrameView> insertDorvelObject(KelmoObjectBase* object) override;
    // The slide's scale is view points per inch: handles keep their size
    // in points at the slide's zoom.
    double selectionHandleScale(double childScale) const override { return childScale / 72; }

    // The prompt key for a placeholder kind: title kinds, subtitle kinds,
    // and text for every other kind (none included).
    static std::u16string_view placeholderPromptKey(int shapeType);
    // The localised prompt of the wrapper's object.
    static Ref<String> placeholderTextFromGraphicWrapper(const PresentationGraphicWrapper& wrapper);
    // Hands the frame the placeholder's text, the prompt at its start
    // unless the placeholder was customised.
    static void SetupRectangleFramePlaceholderDocument(
        RectangleFrameView& frame, const PresentationGraphicWrapper& wrapper);

    // The height covered at the bottom by the on-screen keyboard and the
    // bar riding on it; the active object is kept above it.
    double combinedKeyboardAndToolbarHeight() const { return m_combinedKeyboardAndToolbarHeight; }
    void setCombinedKeyboardAndToolbarHeight(double height)
    {
        m_combinedKeyboardAndToolbarHeight = std::isfinite(height) && height > 0 ? height : 0;
    }

    // Not retained.
    SingleSlideViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(SingleSlideViewDelegate* delegate) { m_viewDelegate = delegate; }
    // Ends the text editing of its frames (the text written back into its
    // shape) and tells the delegate when an edit ended.
    void applyUnsavedChanges();
    // A touch that ends text editing or moves a frame is an edit.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void framePositionModified(BaseOfficeDocumentFrameView* frame) override;
    // A frame (a group's member too) selected by a touch of its own: the
    // editor hears the selection changed.
    void frameViewWasSelected(BaseOfficeDocumentFrameView* frame) override;
    // Passed on to the delegate.
    void shapeTextWritten(KelmoGraphicObjectBase& shape, Object& before) override;

    // Play mode: no frame takes touches, none stays selected, no prompt.
    bool playMode() const { return m_playMode; }
    void setPlayMode(bool on);

    // Lays out the view and every frame it holds that waits for it.
    void layoutFramesIfNeeded();
    // After a change of width: the scale made the view's width over the
    // slide's again, every frame placed and drawn at it (a view made at
    // one size and shown at another, as a cached view is).
    void fitScaleToWidth();
    // The slide's background (its layout's or master's when unset), then
    // the frames.
    void drawSlideInContext(GraphicsContext& context);
    // In a window the view draws the background and its frames draw
    // themselves above it, as drawSlideInContext draws them.
    void drawRect(const GraphicsRect& dirty) override;
    // The slide's area in the view: its width, and the slide's height at
    // the view's scale (never past the view); the whole view when the
    // deck's height is not known.
    GraphicsRect slideRect() const;
    // The background the slide shows: its own, else the nearest of its
    // layout and master chain that has one; none for white.
    static KelmoFillStyle* backgroundOfSlide(const SlideBase* slide);
    // Every kind: solid, gradient, picture, pattern.
    static void drawSlideBackground(const SlideBase* slide, const GraphicsRect& rect, GraphicsContext& context);

    // ---- Editing (SingleSlideViewEditing.cpp) ----
    GraphicsPoint GetAppropriatePositionForNewObject() const;
    // A new object of the slide made from a template and selected: a
    // picture half the view wide with its aspect, any other a square a
    // quarter of the view wide, centred. None when no slide is shown or the
    // template's kind makes no slide object.
    RefPtr<BaseOfficeDocumentFrameView> insertDorvelObjectFromObject(KelmoObjectBase* object);
    KelmoObjectBase* AddObjectToSlide(KelmoObjectBase& object);
    // The picture at the centre (no wider than half the view), selected;
    // none without a slide or for a picture of no pixels.
    RefPtr<BaseOfficeDocumentFrameView> insertImage(const UIImage& image);
    RefPtr<BaseOfficeDocumentFrameView> makeImageFrameAtPoint(GraphicsPoint point, const UIImage& image);
    void SetObjectZOrder(uint32_t index, KelmoObjectBase* object);
    // The frame's object deleted from the slide (when the slide holds it),
    // the frame removed, then a content change.
    void frameViewShouldBeRemoved(BaseOfficeDocumentFrameView& frame) override;
    // Keeps the caret above the keyboard, then tells the delegate.
    void contentChanged();
    // When the caret of the active shape's text lies below the area the
    // keyboard and toolbar leave, the scroll view holding the slide scrolls
    // it to 20 points above them; it never scrolls back.
    void scrollActiveObjectIntoView();
    bool allowScrollAnimations() const { return m_allowScrollAnimations; }
    void setAllowScrollAnimations(bool on) { m_allowScrollAnimations = on; }
    bool shapeSelected() const;
    bool chartSelected() const;
    bool imageSelected() const;
    bool textSelected() const;
    bool answersFrameMessage(FrameDelegateMessage message) const override;
    void downOnDraggable(BaseOfficeDocumentFrameView* frame) override;
    void upOnDraggable(BaseOfficeDocumentFrameView* frame) override;
    // The slide's own menu (edit mode): "Set background" alone.
    void showMenuAtPoint(GraphicsPoint point);
    void setBackground();
    bool canBecomeFirstResponder() override { return !m_playMode; }
    // "setBackground" alone, so the menu offers none of the standard items.
    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    GraphicsPoint lastTouchPoint() const { return m_lastMenuPoint; }

    // ---- Play (SingleSlideViewPlay.cpp) ----
    // The scheduler of the slide's builds, retained; none before play
    // prepares one or after the show leaves the slide.
    AnimationControlProtocol* animationScheduler() const { return m_animationScheduler.get(); }
    void setAnimationScheduler(RefPtr<AnimationControlProtocol> scheduler);
    // The scheduler's counts, 0 without one.
    uint64_t totalNumberOfAnimations() const;
    uint32_t numberOfTapAnimations() const;
    uint32_t numberOfAfterPreviousAnimations() const;
    int32_t tapsConsumed() const;
    int32_t numberOfAnimationsStarted() const;
    bool dirtyFromAnimations() const;
    bool animationsPending() const;
    // Whether a tap runs a build (else it moves to the next slide).
    bool shouldPerformAnAnimation() const { return animationsPending(); }
    // The frames that show the object: its own, or its leaves' for a group.
    std::vector<Ref<UIView>> framesOfObject(const KelmoObjectBase* object) const;
    // Ends every build at once and drops the scheduler (leaving the slide).
    void stopTransitionsAndAnimations();

    // ---- The laser dot (SingleSlideViewPlay.cpp) ----
    // Posted by a slide view in play mode held 0.6 s ("point": the dot's
    // top-left corner as fractions of the view's size) and when the finger
    // lifts; followed by every view made with the full constructor.
    static const String& kLaserDotMovedNotification();
    static const String& kLaserDotRemovedNotification();
    static constexpr double kLongPressSeconds = 0.6;
    bool showingLaserDot() const { return m_showingLaserDot; }
    GraphicsPoint laserDotPoint() const { return m_laserDotPoint; }
    void startLongPressTimer();
    void stopLongPressTimer();
    void longPressTimerFired();
    // The dot's corner at (x × width, y × height); nothing for a point that
    // is not finite.
    void showLaserDotAtRelativePoint(GraphicsPoint relative);
    void removeLaserDot();

    // ---- Transitions (SingleSlideViewPlay.cpp) ----
    // What a transition shows behind a slide: none for no slide, a run
    // through black or a slide with no background; a colour (CGColor, with
    // its opacity) for a solid fill; else the background drawn as a
    // picture of size points (none when no picture of that size can be
    // made).
    static RefPtr<Object> backgroundOfSlide(const SlideBase* slide, bool throughBlack, GraphicsSize size);
    // The slide as this view shows it now (frames hidden by pending builds
    // stay hidden), a picture of the view's size at scale 1; none for an
    // empty view or one too large for a picture.
    RefPtr<UIImage> slideImage();
    // The largest side of those pictures (a 8192 x 8192 picture is 256 MB).
    static constexpr double kMaxSlideImageSide = 8192;

private:
    SingleSlideView(GraphicsRect frame, double slideWidth, bool playMode);
    void loadObjectsFromPage();
    // White over the view, then the slide's background over its area.
    void drawBackgroundInContext(GraphicsContext& context);
    // The touch's place as fractions of the view's size, the dot's corner
    // 10 points left and 45 above it; false for a view of no size.
    bool relativeLaserDotPoint(GraphicsPoint at, GraphicsPoint& relative) const;
    void postLaserDotMoved(GraphicsPoint at);

    RefPtr<Slide> m_slide;
    // Copies of inherited objects showing this slide's number, drawn instead
    // of theirs.
    std::vector<RefPtr<KelmoObjectBase>> m_numberedCopies;
    double m_slideWidth;
    bool m_playMode;
    bool m_insertEditable = true;
    GraphicsPoint m_lastMenuPoint {};
    RefPtr<AnimationControlProtocol> m_animationScheduler;
    double m_combinedKeyboardAndToolbarHeight = 0;
    bool m_allowScrollAnimations = true;
    SingleSlideViewDelegate* m_viewDelegate = nullptr;
    // Made with the full constructor: follows the laser-dot notifications.
    bool m_observesLaserDot = false;
    bool m_showingLaserDot = false;
    GraphicsPoint m_laserDotPoint {};
    RefPtr<Timer> m_longPressTimer;
};

} // namespace kelmo
