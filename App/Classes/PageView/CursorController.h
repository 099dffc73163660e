#pragma once

// The caret and the selection handles of the page view. The caret blinks
// while the selection is empty; a non-empty selection shows a handle at
// each end (a knob over the first character, one under the last), or in
// paragraph selection a knob on the top edge of the first paragraph and
// one on the bottom edge of the last. Both place their views from the
// caret rectangle of a position, in the scroll view's content units; the
// layout state's selection stays the one source of truth.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class CoreTextScrollView;
class DocumentInfo;
class DocumentPosition;
class DocumentRange;

// The caret's rectangle: 12 wide, from the run's ascent plus leading above
// the baseline down to its descent below, x the caret's own (page views'
// offset not added). Empty when no laid-out page holds the position.
GraphicsRect GetCursorRect(const DocumentPosition& position, DocumentInfo* info, CoreTextScrollView* scrollView);

// Caret and handle blue.
GraphicsColor CaretColor();

class CursorView final : public UIView {
public:
    static Ref<CursorView> Create(GraphicsRect frame = {}) { return adoptRef(new CursorView(frame)); }
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit CursorView(GraphicsRect frame) : UIView(frame) { }
};

class CursorController final : public Object {
public:
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.2;
    static constexpr double kWidth = 12;

    static Ref<CursorController> initWithParent(CoreTextScrollView* parent);
    ~CursorController() override;

    UIView& GetCursorView();
    void SetVisible(bool show);
    bool GetVisible() const { return m_visible; }
    void flash();
    void ForceFlashOn();
    GraphicsRect GetCursorRect(const DocumentPosition& position) const;
    void setCursorPosition(const DocumentPosition& position, double offset);
    void setDocumentInfo(DocumentInfo* info) { m_pDocumentInfo = info; }
    bool flashOn() const { return bFlashOn; }
    // The blink timer while shown, else null.
    Timer* timer() const { return m_timer.get(); }

private:
    explicit CursorController(CoreTextScrollView* parent);
    bool bFlashOn = false;
    bool m_visible = false;
    CoreTextScrollView* parent = nullptr;
    DocumentInfo* m_pDocumentInfo = nullptr;
    RefPtr<UIView> cursorView;
    RefPtr<Timer> m_timer;
};

class SelectionHandleView final : public UIView {
public:
    static Ref<SelectionHandleView> initWithFrame(GraphicsRect frame)
    {
        return adoptRef(new SelectionHandleView(frame));
    }
    void drawRect(const GraphicsRect& dirty) override;
    bool start() const { return m_start; }
    void setStart(bool start) { m_start = start; }
    bool showHandleLine() const { return m_showHandleLine; }
    void setShowHandleLine(bool show) { m_showHandleLine = show; }

private:
    explicit SelectionHandleView(GraphicsRect frame) : UIView(frame) { }
    bool m_start = false;
    bool m_showHandleLine = true;
};

class SelectionRangeController final : public Object {
public:
    static constexpr double kHandleExtension = 12;
    static constexpr double kKnobSize = 12;
    static constexpr double kTouchSlop = 8;

    static Ref<SelectionRangeController> initWithParent(CoreTextScrollView* parent);

    void ShowHandles(bool show);
    void SetVisible(bool show);
    bool GetVisible() const { return m_bVisible; }
    void SetSelectionRange(const DocumentRange& range, double offset);
    bool PointOverSelectionStart(GraphicsPoint point) const;
    bool PointOverSelectionEnd(GraphicsPoint point) const;
    void setDocumentInfo(DocumentInfo* info) { m_pDocumentInfo = info; }

    SelectionHandleView& selectionStartHandle() const { return *m_start; }
    SelectionHandleView& selectionEndHandle() const { return *m_end; }
    SelectionHandleView& paragraphSelectionStartHandle() const { return *m_paragraphStart; }
    SelectionHandleView& paragraphSelectionEndHandle() const { return *m_paragraphEnd; }

private:
    explicit SelectionRangeController(CoreTextScrollView* parent);
    bool paragraphMode() const;
    CoreTextScrollView* parent = nullptr;
    DocumentInfo* m_pDocumentInfo = nullptr;
    bool m_bVisible = false;
    Ref<SelectionHandleView> m_start, m_end, m_paragraphStart, m_paragraphEnd;
};

} // namespace kelmo
