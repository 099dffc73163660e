/*
 * Adds to a scroll view two plain pointers, to a document view and to its screen controller, which
 * start null and are only stored and handed back. Neither is kept alive here, so whoever sets one
 * must clear it before the object it points to goes away.
 */
#pragma once

// A scroll view that holds a document view and the plain-text editor
// screen, neither owned.

#include "Platform/UI/UIScrollView.h"

namespace kelmo {

class DocumentView;
class TextWordProcessorViewController;

class DocumentViewScrollContainer : public UIScrollView, public UIScrollViewDelegate {
public:
    // The constructor is protected, so outside code creates containers through here, with the
    // first reference already held by the returned Ref.
    static Ref<DocumentViewScrollContainer> initWithFrame(GraphicsRect frame)
    {
        return adoptRef(new DocumentViewScrollContainer(frame));
    }

    DocumentView* view() const noexcept { return m_view; }
    void setView(DocumentView* view) noexcept { m_view = view; }
    TextWordProcessorViewController* viewController() const noexcept { return m_viewController; }
    void setViewController(TextWordProcessorViewController* controller) noexcept { m_viewController = controller; }

protected:
    explicit DocumentViewScrollContainer(GraphicsRect frame) : UIScrollView(frame) { }

private:
    DocumentView* m_view = nullptr;
    TextWordProcessorViewController* m_viewController = nullptr;
};

} // namespace kelmo
