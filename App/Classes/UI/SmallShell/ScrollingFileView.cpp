/*
 * Draws a horizontal row of white rectangles, one for each entry in the file list, and settles
 * scrolling on one of them. Content size, page frames and snapping share one stride, the page
 * width plus the gap, derived from the bounds. The view is its own scroll delegate, so the end of
 * a drag or deceleration runs snapToDocument, pageForOffset and scrollToPage in turn.
 */
#include "App/Classes/UI/SmallShell/ScrollingFileView.h"

#include "Platform/Graphics/GraphicsContext.h"

namespace kelmo {

Ref<ScrollingFileView> ScrollingFileView::initWithFrame(GraphicsRect frame)
{
    Ref<ScrollingFileView> view = adoptRef(new ScrollingFileView(frame));
    view->setupContentSize();
    view->setDelegate(view.get());
    view->setBackgroundColor(std::nullopt);
    return view;
}

ScrollingFileView::ScrollingFileView(GraphicsRect frame)
    : UIScrollView(frame),
      m_files { u"Test/Test.doc", u"Test2/Test2.doc", u"Test3/Test3.doc" }
{
}

ScrollingFileView::~ScrollingFileView()
{
    // The delegate is this same object, so the link is cut before the base class is torn down.
    setDelegate(nullptr);
}

long ScrollingFileView::GetDocumentImageHeight() const
{
    return long(0.6 * bounds().height);
}

long ScrollingFileView::GetDocumentImageWidth() const
{
    return long(0.8 * double(GetDocumentImageHeight()));
}

// Reads the file count and bounds when called, so it has to run again after either changes.
void ScrollingFileView::setupContentSize()
{
    const long W = long(bounds().width), H = long(bounds().height);
    const long w = GetDocumentImageWidth();
    const long n = long(m_files.size());
    // The margins of (W - w) / 2 let the first and last pages both reach the centre. With W = 320,
    // w = 240 and three files the width is 870 + 80 - 50 = 900, and the largest offset, 580, is
    // exactly two strides of 290.
    setContentSize({ double(n * (w + kGap) + ((W - w) / 2) * 2 - kGap), double(H) });
}

GraphicsRect ScrollingFileView::documentFrame(size_t i) const
{
    const long W = long(bounds().width), H = long(bounds().height);
    const long w = GetDocumentImageWidth(), h = GetDocumentImageHeight();
    return { double((W - w) / 2 + long(i) * (w + kGap)), double((H - h) / 3), double(w), double(h) };
}

void ScrollingFileView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SetFillColor(GraphicsColor { 1, 1, 1, 1 });
    for (size_t i = 0; i < m_files.size(); ++i)
        context->FillRect(documentFrame(i));
}

void ScrollingFileView::scrollToPage(long page)
{
    setContentOffset({ double(page * (GetDocumentImageWidth() + kGap)), 0 }, true);
}

long ScrollingFileView::pageForOffset(double offset) const
{
    const long s = GetDocumentImageWidth() + kGap;
    const long x = long(offset);
    if (s <= 0)
        return 0;
    // Rounds to the nearest page, with an exact half staying on the lower one: for a stride of
    // 290, offset 145 gives page 0 and 146 gives page 1.
    return x / s + (x % s > s / 2 ? 1 : 0);
}

void ScrollingFileView::snapToDocument()
{
    scrollToPage(pageForOffset(contentOffset().x));
}

} // namespace kelmo
