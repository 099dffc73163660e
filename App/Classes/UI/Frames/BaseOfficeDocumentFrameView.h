#pragma once

// The base of every on-screen frame of a drawing object, and of every view
// that holds such frames. One class plays three roles:
// - a frame bound to one engine object (dorvelItem), whose view rectangle is
//   the object's rectangle in view units widened by a margin for handles;
// - a container of sub-frames (viewObjects, in stacking order) with a
//   selection (selectedObjects, the first being the active frame);
// - the delegate of its sub-frames: it converts their objects' rectangles,
//   allows their moves, resizes and rotations, and writes their moves back.
//
// Geometry is read and written with the identity transform: a frame shows
// its object's rotation only through its view transform, so every step that
// touches the view rectangle resets the transform and puts it back after.
//
// Touches (select, move with the selected frames, resize by the nearest
// engine handle, two-finger rotation snapping to right angles, edit menu)
// write each step straight into the engine object; no undo step is made.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIView.h"

#include <vector>

namespace kelmo {

class BaseOfficeDocumentFrameView;
class HandleBase;
class KelmoObjectBase;
class KelmoObjectGroup;
class UIScrollView;

// The messages a delegate need not answer.
enum class FrameDelegateMessage {
    kFrameViewWasSelected,
    kDownOnDraggable,
    kUpOnDraggable,
    kFrameMayBeMoved,
    kFramePositionModified,
    kFrameExtentModified,
    kContentVisuallyChanged,
    kDidBeginRotating,
    kDidFinishRotating,
    kGetSubFramesBelongingToGroup,
};

// What a frame asks of the container that serves it. The optional messages
// are sent only when answersFrameMessage says the delegate answers them.
class BaseOfficeDocumentFrameViewDelegate {
public:
    virtual bool answersFrameMessage(FrameDelegateMessage message) const = 0;
    // The object's rectangle in the delegate's view units.
    virtual GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) = 0;
    virtual void frameViewWasSelected(BaseOfficeDocumentFrameView*) { }
    virtual void downOnDraggable(BaseOfficeDocumentFrameView*) { }
    virtual void upOnDraggable(BaseOfficeDocumentFrameView*) { }
    virtual bool frameMayBeMoved(BaseOfficeDocumentFrameView*) { return true; }
    virtual bool frameMayBeResized(BaseOfficeDocumentFrameView* frame) = 0;
    // Asked before a rotation starts, as moves and resizes are, so that a
    // container refusing edits (a read-only page) refuses turns too.
    virtual bool frameMayBeRotated(BaseOfficeDocumentFrameView* frame) = 0;
    virtual void framePositionModified(BaseOfficeDocumentFrameView* frame) = 0;
    virtual void frameExtentModified(BaseOfficeDocumentFrameView*) { }
    virtual void contentVisuallyChanged(BaseOfficeDocumentFrameView*) { }
    virtual void BaseOfficeDocumentFrameViewDidBeginRotating(BaseOfficeDocumentFrameView*) { }
    virtual void BaseOfficeDocumentFrameViewDidFinishRotating(BaseOfficeDocumentFrameView*) { }
    virtual void SetupInitialFrames() = 0;
    virtual bool GetMultipleFramesSelected() = 0;
    virtual void touchesEndedOnSubObject() = 0;
    virtual std::vector<Ref<BaseOfficeDocumentFrameView>> GetSubFramesBelongingToGroup(KelmoObjectBase*) { return {}; }

protected:
    ~BaseOfficeDocumentFrameViewDelegate() = default;
};

// What a frame passes to the document it shows (hyperlinks).
class DocumentDelegate {
public:
    virtual bool isHyperlinkSupported(Object* link) = 0;
    virtual void launchHyperlink(Object* link) = 0;

protected:
    ~DocumentDelegate() = default;
};

// The angle of the line between two touches, in [0, 2π) (view coordinates,
// y down); only differences of two such angles mean anything.
double AngleFromPoints(double x1, double y1, double x2, double y2);

class BaseOfficeDocumentFrameView : public UIView, public BaseOfficeDocumentFrameViewDelegate {
public:
    using FrameList = std::vector<Ref<BaseOfficeDocumentFrameView>>;

    // Whatever the scale, the room left round an object for its handles.
    static constexpr double kFrameMargin = 18;
    // How near (view units) a touch must come to a handle to drag it.
    static constexpr double kHandleTolerance = 18;
    // View coordinates beyond this are refused: no frame is made for such
    // a rectangle and no touch step goes there, so a hostile extent or a
    // handle dragged to 10^300 cannot reach the engine or the renderer.
    static constexpr double kMaximumCoordinate = 1e7;
    static constexpr double kSelectionTimerInterval = 0.01;
    static constexpr double kDraggingTimerInterval = 0.3;
    // The window round each right angle that a rotation snaps in.
    static constexpr double kSnapWindow = 0.05;

    // None when a value of the rectangle is NaN, infinite or beyond
    // kMaximumCoordinate.
    static RefPtr<BaseOfficeDocumentFrameView> initWithFrame(GraphicsRect frame);
    ~BaseOfficeDocumentFrameView() override;

    // ---- Fields ----
    BaseOfficeDocumentFrameViewDelegate* delegate() const { return m_delegate; }
    // A new delegate stops both timers first: they carry the old one.
    void setDelegate(BaseOfficeDocumentFrameViewDelegate* delegate);
    double getScaleFactor() const { return m_scaleFactor; }
    virtual void setScaleFactor(double scale) { m_scaleFactor = scale; }
    bool isChildPositionsRelativeToParent() const { return m_childPositionsRelativeToParent; }
    void setChildPositionsRelativeToParent(bool on) { m_childPositionsRelativeToParent = on; }
    int32_t frameType() const { return m_frameType; }
    void setFrameType(int32_t type) { m_frameType = type; }
    BaseOfficeDocumentFrameView* parentFrame() const { return m_parentFrame; }
    void setParentFrame(BaseOfficeDocumentFrameView* parent) { m_parentFrame = parent; }
    GraphicsRect GetInitialFrame() const { return m_initialFrame; }
    // Records the current view frame.
    void SetInitialFrame() { m_initialFrame = frame(); }
    double GetRememberedRotation() const { return m_rememberedRotation; }
    void SetRememberedRotation(double angle) { m_rememberedRotation = angle; }
    bool mayAllowUserInteraction() const { return m_mayAllowUserInteraction; }
    void setMayAllowUserInteraction(bool on) { m_mayAllowUserInteraction = on; }
    const FrameList& selectedObjects() const { return m_selectedObjects; }
    void setSelectedObjects(FrameList frames);
    const FrameList& viewObjects() const { return m_viewObjects; }
    void setViewObjects(FrameList frames) { m_viewObjects = std::move(frames); }
    KelmoObjectBase* dorvelItem() const { return m_dorvelItem.get(); }
    void setDorvelItem(KelmoObjectBase* object);
    virtual DocumentDelegate* documentDelegate() const { return m_documentDelegate; }
    virtual void setDocumentDelegate(DocumentDelegate* delegate) { m_documentDelegate = delegate; }
    Timer* draggingTimer() const { return m_draggingTimer.get(); }
    Timer* selectionTimer() const { return m_selectionTimer.get(); }
    void setTopLevelView(bool on) { m_bTopLevelView = on; }
    void setCallSuperTouchesEnded(bool on) { m_bCallSuperTouchesEnded = on; }
    bool IsDownOnSelectable() const { return m_bDownOnSelectable; }
    bool isMoving() const { return m_bMoving; }
    bool isRotating() const { return m_bRotating; }
    bool isShowingMenu() const { return m_bShowingMenu; }
    bool isLongPressDown() const { return m_bLongPressDown; }
    HandleBase* draggedHandle() const { return m_pDraggedHandle.get(); }

    // ---- Binding ----
    KelmoObjectBase* GetDorvelObjectBase() const { return m_dorvelItem.get(); }
    virtual void SetDorvelObjectBase(KelmoObjectBase* object) { setDorvelItem(object); }
    KelmoObjectBase* dorvelObjectBase() const { return GetDorvelObjectBase(); }
    KelmoObjectBase* GetActiveDorvelObject() const;

    // ---- Sub-frames ----
    virtual void addFrame(BaseOfficeDocumentFrameView& frame);
    virtual void postAddFrame(BaseOfficeDocumentFrameView&) { }
    virtual void RemoveFrame(BaseOfficeDocumentFrameView& frame);
    virtual void frameViewShouldBeRemoved(BaseOfficeDocumentFrameView& frame);
    void removeAllObjects();
    virtual void willBeRemovedFromParent() { }
    // Lookups by object identity; index receives the position, or the count
    // when nothing matches.
    BaseOfficeDocumentFrameView* documentFrameViewFromKelmoObject(
        const KelmoObjectBase* object, size_t* index = nullptr) const;
    // For a group, the frames of its leaf members (and of the group itself),
    // in stacking order; otherwise the first frame of the object.
    FrameList documentFrameViewsFromKelmoObject(
        const KelmoObjectBase* object, std::vector<size_t>* indices = nullptr) const;
    FrameList documentFrameViewsFromKelmoObjects(const std::vector<const KelmoObjectBase*>& objects) const;
    // Positions out of range are skipped.
    std::vector<KelmoObjectBase*> kelmoObjectsAtIndices(const std::vector<int64_t>& indices) const;
    // Past the count: reports the assertion and answers none.
    KelmoObjectBase* kelmoObjectAtIndex(size_t index) const;

    // ---- Geometry ----
    virtual double GetFrameMargin(double scale) const;
    static double GetFrameHeaderHeight(int32_t type, double scale);
    // The selection outline's width: the scale its handles are drawn at.
    double GetFrameWidth() const { return selectionScale(); }
    double selectionScale() const;
    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override;
    virtual void SetObjectBaseRect(KelmoObjectBase* object, GraphicsRect rect);
    GraphicsRect GetObjectBaseRectFromSubObjects(const KelmoObjectGroup* group);
    GraphicsPoint GetObjectBaseOrigin(KelmoObjectBase* object);
    GraphicsRect GetInnerFrame() const;
    GraphicsRect GetInnerRect() const;
    GraphicsRect GetInnerFrameRelativeToFrame() const;
    GraphicsRect GetContainerFrame(bool useMargin) const;
    GraphicsRect GetContainerRect() const;
    virtual GraphicsRect GetBoundingBox() const { return GetInnerFrame(); }
    virtual GraphicsPoint GetFrameOffsetRelativeToParentOrigin() const;
    GraphicsPoint GetOriginOfFrameView(const BaseOfficeDocumentFrameView& frame) const;
    virtual GraphicsPoint GetFrameOffsetRelativeToBoundingBox(const BaseOfficeDocumentFrameView& frame) const;
    GraphicsPoint GetFrameOffsetRelativeToBoundingBox() const;
    virtual GraphicsPoint GetContentOffset() const { return {}; }
    virtual void SetFrameRect(GraphicsRect rect);
    void updateFrameSize(GraphicsRect rect);
    void updateFrameFromObject();
    virtual void updateSubViewFromObjectPosition(double scale, GraphicsRect rect);
    void updateSubViewsFromObjectPositions();
    virtual void updateFrameSizeIfNecessary();
    void SetContentPosition(double x, double y, BaseOfficeDocumentFrameView& frame);
    virtual void SetContentWidth(double) { }

    // ---- Units ----
    virtual double UnitFromLogicalUnit(double x) const;
    virtual double LogicalUnitFromUnit(double x) const;
    virtual double PixelsFromPoints(double points) const { return UnitFromLogicalUnit(points / 72); }

    // ---- Top-level view ----
    virtual bool SupportsTopLevelView() const { return true; }
    virtual BaseOfficeDocumentFrameView* getTopLevelView() const;
    UIScrollView* getTopLevelViewContainer() const;

    // ---- Selection ----
    bool isSelectedFrame(const BaseOfficeDocumentFrameView* frame) const;
    BaseOfficeDocumentFrameView* activeFrameView() const;
    virtual void setActiveFrameView(BaseOfficeDocumentFrameView* frame);
    void deselectActiveFrame();
    void deselectAllOtherFrames(BaseOfficeDocumentFrameView* frame);
    virtual void HandleFrameViewWasSelected() { }
    virtual void HandleFrameViewWasDeselected() { }
    virtual void redrawObjects();
    virtual FrameList GetSelectedOrGroupedFrames() const { return m_selectedObjects; }
    bool AnySubObjectsDownOnSelectable() const;
    virtual void viewLostFocus() { }

    // ---- Groups ----
    static KelmoObjectBase* GetParentGroup(const KelmoObjectBase* object);
    void SetInitialFrameAccountingForGroups();

    // ---- Permissions ----
    virtual bool ViewMayBeRotated() const { return true; }
    virtual bool canRotate() const { return true; }
    int compareVertically(const BaseOfficeDocumentFrameView& frame) const;

    // ---- The delegate role, answered for sub-frames ----
    bool answersFrameMessage(FrameDelegateMessage message) const override;
    void frameViewWasSelected(BaseOfficeDocumentFrameView* frame) override;
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) override { return true; }
    bool frameMayBeResized(BaseOfficeDocumentFrameView*) override { return true; }
    bool frameMayBeRotated(BaseOfficeDocumentFrameView* frame) override;
    void framePositionModified(BaseOfficeDocumentFrameView* frame) override;
    void SetupInitialFrames() override;
    bool GetMultipleFramesSelected() override { return m_bMultipleFramesSelected; }
    void touchesEndedOnSubObject() override;
    FrameList GetSubFramesBelongingToGroup(KelmoObjectBase* group) override;

    // ---- Hooks ----
    virtual void applyUnsavedChanges() { }
    virtual void handlePositionWillChange() { }
    virtual void handlePositionDidChange() { }
    virtual void frameExtentWillChange() { }
    virtual void frameExtentDidChange() { }
    virtual void didRotate() { }
    virtual void addCustomMenuItems() { }
    virtual void doDrawHeaderFrame(GraphicsRect, GraphicsContext&) { }
    // Drawn into a context after this frame's sub-frames (a table's borders
    // lie over its cells).
    virtual void drawOverSubFrames(GraphicsContext&) { }
    // Whether the text of shapes inside this frame may stay unwrapped.
    virtual bool TextMayNotWrapInShapeTextTemp() const { return true; }

    // ---- Transforms ----
    virtual void AddTransforms();
    void applyTransformations() { AddTransforms(); }
    static void PushTransformations(const FrameList& frames);
    static void PopTransformations(const FrameList& frames);

    // ---- Drawing ----
    void drawRect(const GraphicsRect& dirty) override;
    void drawFrame(GraphicsContext& context, GraphicsRect rect);
    virtual bool shouldDrawFrame() const { return m_frameType != 0; }
    virtual bool shouldDrawHandles() const { return false; }
    bool shouldShadeFrameContent() const { return false; }
    virtual void drawSelectionHandles(GraphicsContext& context, GraphicsRect rect);

    // ---- Touches ----
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void startSelectionTimer();
    void stopSelectionTimer();
    void startDraggingTimer();
    void stopDraggingTimer();
    void moveFrames(GraphicsPoint from, GraphicsPoint to);
    virtual void moveFrameRelative(GraphicsRect initialFrame, GraphicsPoint from, GraphicsPoint to);
    static double SnapTo90Degrees(double angle);
    void updateDelegateWithChangeOperation();
    static GraphicsRect normaliseFrame(GraphicsRect rect);

    // ---- Edit menu ----
    virtual void showMenu();
    virtual void hideMenu() { hideMenuAnimated(true); }
    void hideMenuAnimated(bool animated);
    virtual GraphicsRect GetRectForMenu();
    bool resignFirstResponder() override;

protected:
    explicit BaseOfficeDocumentFrameView(GraphicsRect frame);
    static bool IsAcceptableRect(const GraphicsRect& rect);

    bool m_bTopLevelView = false;
    bool m_bCallSuperTouchesEnded = false;

private:
    // Clears what one touch sequence set, reporting nothing.
    void resetTouchState();
    // The touch point on the object from one in the frame (step 5.4 of a
    // touch beginning).
    GraphicsPoint PointOnObject(GraphicsPoint inFrame) const;
    void selectionTimerFired();
    void draggingTimerFired();

    BaseOfficeDocumentFrameViewDelegate* m_delegate = nullptr;
    double m_scaleFactor = 1;
    bool m_bDownOnDraggable = false;
    bool m_childPositionsRelativeToParent = false;
    int32_t m_frameType = 0;
    BaseOfficeDocumentFrameView* m_parentFrame = nullptr;
    GraphicsPoint m_initialDragPoint;
    GraphicsRect m_initialFrame;
    bool m_bMoving = false;
    bool m_bRotating = false;
    bool m_bDownOnSelectable = false;
    double m_initialRotation = 0;
    double m_startRotation = 0;
    double m_rememberedRotation = 0;
    RefPtr<HandleBase> m_pDraggedHandle;
    // The handle moved during this touch: a tap on a handle changes nothing.
    bool m_bHandleDragged = false;
    bool m_bShowingMenu = false;
    bool m_bLongPressDown = false;
    bool m_bMultipleFramesSelected = false;
    bool m_mayAllowUserInteraction = true;
    FrameList m_selectedObjects;
    FrameList m_viewObjects;
    RefPtr<KelmoObjectBase> m_dorvelItem;
    DocumentDelegate* m_documentDelegate = nullptr;
    RefPtr<Timer> m_draggingTimer;
    RefPtr<Timer> m_selectionTimer;
};

} // namespace kelmo
