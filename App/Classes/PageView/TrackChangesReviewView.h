#pragma once

// The review card of one bubble: a rounded card over a darkened backing
// showing the change's author and date in a coloured header and its text
// below, with Accept and Reject for a tracked change or Delete for a
// comment, and a round close button over its top right corner. The
// container of the bubbles opens it and carries its actions out.

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class TrackChangeInfo;
class TrackChangesViewContainer;
class UITextView;

class RoundCancelButton;

class RoundCancelButtonDelegate {
public:
    virtual ~RoundCancelButtonDelegate() = default;
    virtual void roundCancelButtonTouched(RoundCancelButton& button) = 0;
};

// A 26-point white cross in a white ring over a dark disc.
class RoundCancelButton final : public UIView {
public:
    static Ref<RoundCancelButton> init();
    RoundCancelButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(RoundCancelButtonDelegate* delegate) { m_delegate = delegate; }
    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    RoundCancelButton();
    RoundCancelButtonDelegate* m_delegate = nullptr; // not owned: the card that holds the button
};

// The backing under the card: touches on it are ignored until the card
// has reached its place; then a touch outside the card closes it.
class TrackChangeReviewViewBackingView final : public UIView {
public:
    static Ref<TrackChangeReviewViewBackingView> initWithFrame(GraphicsRect frame);
    bool ready() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit TrackChangeReviewViewBackingView(GraphicsRect frame);
    bool m_ready = false;
};

class TrackChangesReviewView final : public UIView, public RoundCancelButtonDelegate {
public:
    // An action of the container with the card's record.
    using Action = void (TrackChangesViewContainer::*)(TrackChangeInfo&);
    static constexpr long kCloseButtonTag = 10001;
    static constexpr double kCornerSize = 20;
    static constexpr double kControlsHeight = 60;

    static Ref<TrackChangesReviewView> initWithFrame(GraphicsRect frame);
    ~TrackChangesReviewView() override;

    // The record is held: the page's layout may remake its records while
    // the card is open.
    void setTrackChangeInfo(RefPtr<TrackChangeInfo> change) { m_trackChangeInfo = std::move(change); }
    TrackChangeInfo* trackChangeInfo() const { return m_trackChangeInfo.get(); }
    TrackChangeInfo* getTrackChangeInfo() const { return m_trackChangeInfo.get(); }
    Action acceptAction() const { return m_acceptAction; }
    void setAcceptAction(Action action) { m_acceptAction = action; }
    Action rejectAction() const { return m_rejectAction; }
    void setRejectAction(Action action) { m_rejectAction = action; }
    Action deleteAction() const { return m_deleteAction; }
    void setDeleteAction(Action action) { m_deleteAction = action; }
    // Held too: the page view (and its panel) may go while the card is
    // open; the container then acts on nothing.
    TrackChangesViewContainer* target() const { return m_target.get(); }
    void setTarget(TrackChangesViewContainer* target);
    DateFormatter* dateFormatter() const { return m_dateFormatter.get(); }
    void setDateFormatter(RefPtr<DateFormatter> formatter) { m_dateFormatter = std::move(formatter); }
    bool isLoaded() const { return m_bLoaded; }

    GraphicsRect GetTextViewRect() const;
    void didLoad();
    void acceptChange();
    void rejectChange();
    void deleteComment();
    void roundCancelButtonTouched(RoundCancelButton& button) override;
    // Removes the backing (the card's superview) from the view tree and
    // gives the editor the keys again.
    void close();
    void setPageShadow(bool on);
    // Hides the base's: the shadow path follows the bounds.
    void setFrame(GraphicsRect frame);
    void layoutSubviews() override;
    void drawRect(const GraphicsRect& dirty) override;
    // The close button reaches beyond the card's edge and still takes touches.
    bool pointInside(GraphicsPoint point, UIEvent* event) override;
    // Escape closes the card without an action.
    bool canBecomeFirstResponder() override { return true; }
    bool handleKeyCommand(const UIKeyCommand& command) override;

    // The texts shown and the height of the header's line.
    Ref<String> HeaderText() const;
    Ref<String> BodyText() const;
    double HeaderHeight() const;
    UITextView* textView() const { return m_textView.get(); }

private:
    explicit TrackChangesReviewView(GraphicsRect frame);
    void sendAndClose(Action action);
    void colours(GraphicsColor& line, GraphicsColor& fill) const;

    RefPtr<TrackChangeInfo> m_trackChangeInfo;
    bool m_bLoaded = false;
    Action m_rejectAction = nullptr;
    Action m_acceptAction = nullptr;
    Action m_deleteAction = nullptr;
    RefPtr<TrackChangesViewContainer> m_target;
    RefPtr<DateFormatter> m_dateFormatter;
    Ref<Font> m_headerFont;
    Ref<Font> m_bodyFont;
    RefPtr<UITextView> m_textView;
};

// A record's bubble rectangle.
class TrackChangesReviewInfo final : public Object {
public:
    static Ref<TrackChangesReviewInfo> Create() { return adoptRef(new TrackChangesReviewInfo()); }
    TrackChangeInfo* trackChangeInfo() const { return m_trackChangeInfo; }
    void setTrackChangeInfo(TrackChangeInfo* change) { m_trackChangeInfo = change; }
    const GraphicsRect& rect() const { return m_rect; }
    void setRect(const GraphicsRect& rect) { m_rect = rect; }

private:
    TrackChangesReviewInfo() = default;
    TrackChangeInfo* m_trackChangeInfo = nullptr; // not owned
    GraphicsRect m_rect {};
};

} // namespace kelmo
