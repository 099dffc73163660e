/*
 * Wraps a web view that fills this view and redirects edit actions to the browser view inside it.
 * avoidCutAndPasteDeliveryBug fills a set of action names; canPerformAction and performAction both
 * consult that set, so the two agree on where an action goes. Until the set is filled, actions
 * take the base class's route.
 */
#include "JubWebView.h"

namespace kelmo {

Ref<JubWebView> JubWebView::Create(GraphicsRect frame)
{
    return adoptRef(new JubWebView(frame));
}

JubWebView::JubWebView(GraphicsRect frame)
    : UIView(frame),
      m_webView(UIWebView::Create({ 0, 0, frame.width, frame.height }))
{
    m_webView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    addSubview(*m_webView);
}

JubWebView::~JubWebView() = default;

void JubWebView::layoutSubviews()
{
    const GraphicsRect b = bounds();
    // The child's frame is in this view's own coordinates, so it starts at 0, 0 wherever this view
    // sits.
    m_webView->setFrame({ 0, 0, b.width, b.height });
}

void JubWebView::awakeFromNib()
{
    avoidCutAndPasteDeliveryBug();
}

void JubWebView::avoidCutAndPasteDeliveryBug()
{
    for (std::string_view action : kEditActions)
        if (!implementsOwnAction(action))
            m_forwarded.insert(std::string(action));
}

UIView* JubWebView::JubinternalView()
{
    // Just a successful search is remembered; after a miss the next call looks again.
    if (m_internalView)
        return m_internalView;
    for (UIView* view : m_webView->scrollView().subviews()) {
        auto* document = dynamic_cast<UIWebDocumentView*>(view);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        if (document && std::string_view(document->className()).rfind("UIWeb", 0) == 0) {
            m_internalView = document;
            return document;
        }
    }
    return nullptr;
}

bool JubWebView::webView_implement_UIResponderStandardEditActions(
    JubWebView& self, const std::string& action, Object* sender)
{
    UIView* internal = self.JubinternalView();
    return internal && internal->performAction(action, sender);
}

bool JubWebView::canPerformAction(const std::string& action, Object* sender)
{
    if (m_forwarded.count(action)) {
        UIView* internal = JubinternalView();
        // Without an internal view a forwarded action is refused, not offered to the base class.
        return internal && internal->canPerformAction(action, sender);
    }
    return UIView::canPerformAction(action, sender);
}

bool JubWebView::performAction(const std::string& action, Object* sender)
{
    if (m_forwarded.count(action))
        return webView_implement_UIResponderStandardEditActions(*this, action, sender);
    return UIView::performAction(action, sender);
}

} // namespace kelmo
