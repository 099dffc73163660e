/*
 * Hands the bytes to a web view when the view is loaded, then waits for the finished-load call.
 * That call arms a short one-shot timer, and the timer's callback does the scroll.
 */
#include "App/Classes/iPhone/QuvPDFViewController.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"

namespace kelmo {

Ref<QuvPDFViewController> QuvPDFViewController::initWithData(RefPtr<Data> data)
{
    Ref<QuvPDFViewController> screen = adoptRef(new QuvPDFViewController());
    screen->m_data = std::move(data);
    return screen;
}

QuvPDFViewController::~QuvPDFViewController()
{
    // The timer's callback holds a bare this and the web view has this object as its delegate, so
    // both ties are cut here.
    if (m_fixTimer)
        m_fixTimer->Invalidate();
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

void QuvPDFViewController::loadView()
{
    m_webView = UIWebView::Create(UIScreen::mainScreen().bounds());
    m_webView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_webView->loadData(m_data ? Ref<Data>(*m_data) : Data::Create(), "application/pdf", "utf-8", "/");
    // The web view keeps what it needs.
    m_data = nullptr;
    m_webView->setScalesPageToFit(true);
    m_webView->setDelegate(this);
    setView(m_webView);
}

void QuvPDFViewController::webViewDidFinishLoad(UIWebView& view)
{
    // A load that finishes while a scroll is pending replaces that timer, so one scroll runs.
    if (m_fixTimer)
        m_fixTimer->Invalidate();
    UIWebView* shown = &view;
    m_fixTimer = UIApplication::runLoop().ScheduleTimer(kFixOffsetSeconds, false, [this, shown](Timer&) {
        m_fixTimer = nullptr;
        fixOffset(*shown);
    });
}

void QuvPDFViewController::fixOffset(UIWebView& view)
{
    view.scrollView().setContentOffset({ 0, -view.scrollView().contentInset().top }, false);
}

} // namespace kelmo
