/*
 * Puts one chart onto one of three targets: a new image, a new page of a PDF, or a rectangle of a
 * context the caller already has. Each entry point turns down a missing chart or an unusable size
 * before it touches its target, then leaves the drawing to DrawInCurrent. That helper makes the
 * context current, settles direction and scale, and has UIChartHelper draw between a matching save
 * and restore.
 */
#include "App/Classes/UI/Canvas/UIChart.h"

#include "App/Classes/UI/Canvas/QuviOSCanvas.h"
#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"
#include "Engine/UILogic/UIChartHelper.h"

#include <cmath>

namespace kelmo {

namespace {

bool Drawable(double width, double height)
{
    return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1
        && width <= QuvCanvas::kMaxImageSide && height <= QuvCanvas::kMaxImageSide;
}

void DrawInCurrent(
    GraphicsContext& context, KelmoChartBase* chart, double width, double height, double scale, bool yDown = false)
{
    GraphicsContext::PushCurrent(context);
    Ref<QuviOSCanvas> canvas = CurrentCanvas();
    canvas->saveState();
    // A PDF page runs y up; the chart is laid out y down.
    if (context.GetKind() == GraphicsContext::Kind::kPDF && !yDown) {
        // With the flip below, chart y becomes height - y: the chart's top edge, 0, lands at page
        // y = height, and its bottom edge at 0.
        canvas->translateCTM(0, float(height));
        canvas->scaleCTM(1, -1);
    }
    canvas->scaleCTM(float(scale), float(scale));
    UIChartHelper::drawChart(chart, *canvas, { 0, 0, width, height });
    canvas->restoreState();
    GraphicsContext::PopCurrent();
}

} // namespace

RefPtr<GraphicsContext> UIChart::CGImageFromChart(KelmoChartBase* chart, double width, double height, double dpi)
{
    if (!chart || !Drawable(width, height) || !std::isfinite(dpi) || dpi <= 0)
        return nullptr;
    const double scale = dpi / 72;
    const double pixelsWide = std::ceil(width * scale), pixelsHigh = std::ceil(height * scale);
    // The limit is tested again in pixels, before the casts to int: 100 points at 144 dpi is scale
    // 2, so 200 pixels.
    if (!Drawable(pixelsWide, pixelsHigh))
        return nullptr;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(int(pixelsWide), int(pixelsHigh));
    if (!context)
        return nullptr;
    DrawInCurrent(*context, chart, width, height, scale);
    return context;
}

bool UIChart::DrawChartOnPDFPage(GraphicsContext& pdf, KelmoChartBase* chart, double width, double height)
{
    if (!chart || !Drawable(width, height))
        return false;
    const GraphicsRect box = { 0, 0, width, height };
    if (!pdf.BeginPage(&box))
        return false;
    DrawInCurrent(pdf, chart, width, height, 1);
    pdf.EndPage();
    return true;
}

bool UIChart::DrawChartInRect(GraphicsContext& context, KelmoChartBase* chart, GraphicsRect rect)
{
    if (!chart || !Drawable(rect.width, rect.height) || !std::isfinite(rect.x) || !std::isfinite(rect.y))
        return false;
    context.SaveState();
    context.TranslateCTM(rect.x, rect.y);
    // The last argument says y already runs down, so a PDF context is not flipped a second time.
    DrawInCurrent(context, chart, rect.width, rect.height, 1, true);
    context.RestoreState();
    return true;
}

} // namespace kelmo
