#pragma once

// Scenes drawn through QuvCanvas alone, so the same calls run on the
// recording canvas (whose log is compared with a golden file) and on the
// app's canvas (whose pixels are probed). Each draws into 100 x 100 units,
// y down.

#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"

#include <cmath>
#include <vector>

namespace kelmo::canvasscenes {

inline Ref<String> Text(const char16_t* text)
{
    return String::Create(text);
}

inline Ref<QuvPath> RectPath(QuvCanvas& canvas, QuvRect rect)
{
    Ref<QuvPath> path = canvas.makePath();
    path->addRect(rect, false);
    return path;
}

// Red to blue from x 0 to x 100.
inline RefPtr<QuvGradient> RedToBlue(QuvCanvas& canvas)
{
    return canvas.makeGradient({ canvas.makeColorR(0xFF0000FF), canvas.makeColorR(0x0000FFFF) }, { 0, 1 });
}

// A gradient set before a fill colour still paints fillPath and drawPath.
inline void GradientBeforeFillColor(QuvCanvas& canvas)
{
    RefPtr<QuvGradient> gradient = RedToBlue(canvas);
    canvas.setLinearGradient(gradient.get(), { 0, 0 }, { 100, 0 });
    canvas.setFillColorR(0x00FF00FF);
    canvas.fillPath(RectPath(canvas, { 10, 10, 35, 80 }).get());
    canvas.drawPath(RectPath(canvas, { 55, 10, 35, 80 }).get(), 0);
}

// drawPath in stroke mode with a gradient fills with the gradient and
// strokes nothing.
inline void StrokeModeWithGradient(QuvCanvas& canvas)
{
    canvas.setStrokeColorR(0x000000FF);
    canvas.setLineWidth(8);
    RefPtr<QuvGradient> gradient = RedToBlue(canvas);
    canvas.setLinearGradient(gradient.get(), { 0, 0 }, { 100, 0 });
    canvas.drawPath(RectPath(canvas, { 20, 20, 60, 60 }).get(), 2);
}

// After a gradient fillPath the line width is 1.1: the stroke that follows
// is thin though 8 was set before.
inline void LineWidthAfterGradientFill(QuvCanvas& canvas)
{
    canvas.setLineWidth(8);
    RefPtr<QuvGradient> gradient = RedToBlue(canvas);
    canvas.setLinearGradient(gradient.get(), { 0, 0 }, { 100, 0 });
    canvas.fillPath(RectPath(canvas, { 10, 10, 80, 40 }).get());
    canvas.resetGradient();
    canvas.setStrokeColorR(0x000000FF);
    Ref<QuvPath> line = canvas.makePath();
    line->moveTo(10, 80);
    line->lineTo(90, 80);
    canvas.strokePath(line.get());
}

// saveState, a second gradient on another axis, restoreState: the first
// paints along its own axis.
inline void RestoredGradientKeepsItsAxis(QuvCanvas& canvas)
{
    RefPtr<QuvGradient> first = RedToBlue(canvas);
    canvas.setLinearGradient(first.get(), { 0, 0 }, { 100, 0 });
    canvas.saveState();
    RefPtr<QuvGradient> second
        = canvas.makeGradient({ canvas.makeColorR(0x00FF00FF), canvas.makeColorR(0xFFFF00FF) }, { 0, 1 });
    canvas.setLinearGradient(second.get(), { 0, 0 }, { 0, 100 });
    canvas.restoreState();
    canvas.fillPath(RectPath(canvas, { 0, 0, 100, 100 }).get());
}

// A 2 x 2 tile: red, green / blue, white (24-bit RGB rows of 6 bytes).
inline RefPtr<QuvImage> Tile(QuvCanvas& canvas)
{
    Ref<Data> bytes = Data::Create(std::vector<uint8_t> { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 });
    return canvas.makeImage(2, 2, 8, 24, 6, 0, bytes.get(), 0, bytes->Length());
}

// The pattern tiles the fill of drawPath(3), which strokes too; a fill
// colour then removes the pattern.
inline void PatternThenFillColor(QuvCanvas& canvas)
{
    RefPtr<QuvImage> tile = Tile(canvas);
    canvas.setFillPattern(tile.get());
    canvas.setStrokeColorR(0x000000FF);
    canvas.setLineWidth(4);
    canvas.drawPath(RectPath(canvas, { 20, 20, 50, 50 }).get(), 3);
    canvas.setFillColorR(0xFFFF00FF);
    canvas.drawPath(RectPath(canvas, { 80, 80, 10, 10 }).get(), 0);
}

// drawRect and drawEllipse in stroke mode fill and do not stroke.
inline void DrawRectModeIgnored(QuvCanvas& canvas)
{
    canvas.setFillColorR(0xFF0000FF);
    canvas.setStrokeColorR(0x0000FFFF);
    canvas.setLineWidth(6);
    canvas.drawRect({ 10, 10, 30, 30 }, 2);
    canvas.drawEllipse({ 50, 50, 40, 40 }, 2);
}

// moveTo(NaN, 5) adds nothing, reset leaves the path, boundingBox is zero.
inline QuvRect NaNMoveResetBoundingBox(QuvCanvas& canvas)
{
    Ref<QuvPath> path = canvas.makePath();
    path->moveTo(NAN, 5);
    const bool emptyAfterNaN = path->isEmpty();
    path->moveTo(10, 50);
    path->lineTo(NAN, 3);
    path->lineTo(90, 50);
    path->reset();
    canvas.setStrokeColorR(0x000000FF);
    canvas.setLineWidth(4);
    canvas.strokePath(path.get());
    QuvRect box = path->boundingBox();
    // A non-empty path after NaN would show as a wider box.
    if (!emptyAfterNaN)
        box.width = -1;
    return box;
}

// The factories that answer none, and round rects that draw nothing.
inline int MakersThatReturnNone(QuvCanvas& canvas)
{
    Ref<QuvPath> path = RectPath(canvas, { 10, 10, 20, 20 });
    Ref<QuvTransform> transform = canvas.makeTransform();
    int made = 0;
    made += canvas.makeStrokedPath(path.get()) != nullptr;
    made += canvas.makeDashedPath(path.get()) != nullptr;
    made += canvas.makeTransformedPath(path.get()) != nullptr;
    made += canvas.makeSamePath(path.get()) != nullptr;
    made += canvas.makeConcatTransform(transform.get()) != nullptr;
    made += canvas.makeSameTransform(transform.get()) != nullptr;
    canvas.setFillColorR(0xFF0000FF);
    canvas.drawRoundRect({ 10, 10, 80, 80 }, 5, 5, 0);
    canvas.fillRoundRect({ 10, 10, 80, 80 }, 5, 5);
    canvas.strokeRoundRect({ 10, 10, 80, 80 }, 5, 5);
    return made;
}

// Opaque red through makeColor and makeColorR, painted side by side.
inline void OpaqueRedColors(QuvCanvas& canvas)
{
    canvas.setFillColor(canvas.makeColor(0xFF0000FF).get());
    canvas.fillRect({ 0, 0, 50, 100 });
    canvas.setFillColor(canvas.makeColorR(0xFF0000FF).get());
    canvas.fillRect({ 50, 0, 50, 100 });
}

// The same text in rect rows with alignments 0, 7, 1 and 3.
inline void TextAlignments(QuvCanvas& canvas)
{
    RefPtr<QuvFont> font = canvas.makeFont(Text(u"Liberation Sans").get(), 14, 0);
    canvas.setFillColorR(0x000000FF);
    const int32_t alignments[] = { 0, 7, 1, 3 };
    for (int i = 0; i < 4; ++i)
        canvas.drawTextInRect(Text(u"Hi").get(), { 0, 25.0 * i, 100, 25 }, font.get(), 0, alignments[i]);
}

// Every operation the chart renderer and the metafile renderers use, once
// at least, as they use them.
inline void RendererSequence(QuvCanvas& canvas)
{
    // Chart renderer.
    canvas.saveState();
    canvas.translateCTM(5, 5);
    RefPtr<QuvGradient> gradient = canvas.makeGradient(
        { canvas.makeColorR(0xFF0000FF), canvas.makeColorF(0, 0, 1, 1) }, std::vector<float> { 0, 1 });
    canvas.setLinearGradient(gradient.get(), { 0, 0 }, { 40, 0 });
    Ref<QuvPath> sector = canvas.makePath();
    sector->moveTo(20, 20);
    sector->arcTo(20, 20, 15, 0, 1.5707964f);
    sector->closeSubPath();
    canvas.fillPath(sector.get());
    canvas.resetGradient();
    canvas.setStrokeColor(canvas.makeColorF(0, 0, 0, 1).get());
    canvas.strokePath(sector.get());
    canvas.restoreState();
    canvas.setLineWidth(2);
    canvas.setLineCap(1);
    canvas.setLineJoin(1);
    const float dash[] = { 4, 2 };
    canvas.setLineDash(0, dash, 2);
    canvas.setStrokeColorR(0x008000FF);
    Ref<QuvPath> axis = canvas.makePath();
    axis->moveTo(50, 5);
    axis->lineTo(95, 5);
    axis->cubicTo(95, 10, 90, 15, 85, 15);
    canvas.strokePath(axis.get());
    canvas.setLineDash(0, nullptr, 0);
    canvas.setFillColorR(0xFFA500FF);
    canvas.drawRect({ 50, 20, 40, 10 }, 0);
    Ref<QuvPath> bar = canvas.makePath();
    bar->addRect({ 50, 32, 20, 6 }, false);
    canvas.setFillColor(canvas.makeColorR(0x800080FF).get());
    canvas.fillPath(bar.get());
    RefPtr<QuvFont> font = canvas.makeFont(Text(u"Liberation Sans").get(), 8, 0);
    const QuvSize one = canvas.textSizeWithFont(Text(u"Q1").get(), font.get());
    const QuvSize wrapped = canvas.textSizeWithFont(Text(u"two words").get(), font.get(), { 30, 100 }, 0);
    canvas.setFillColorR(0x000000FF);
    canvas.drawTextAtPoint(Text(u"Q1").get(), { 5, 42 }, font.get());
    canvas.drawLine({ 5, 42 + one.height }, { 5 + one.width, 42 + one.height });
    canvas.drawTextInRect(Text(u"two words").get(), { 60, 42, 30, wrapped.height }, font.get());
    canvas.saveState();
    canvas.rotateCTM(0);
    canvas.restoreState();

    // Metafile renderers.
    canvas.saveState();
    Ref<QuvTransform> frame = canvas.makeTransform(1, 0, 0, 1, 0, 55);
    canvas.concatCTM(frame.get());
    canvas.scaleCTM(1, 1);
    Ref<QuvTransform> ctm = canvas.getCTM();
    Ref<QuvTransform> inverse = ctm->invert();
    // A flipped device space would be turned back upright here.
    Ref<QuvTransform> scale = canvas.makeScaleTransform(1, inverse->isInverted() ? -1 : 1);
    Ref<QuvTransform> move = canvas.makeTranslateTransform(0, 0);
    canvas.concatCTM(scale.get());
    canvas.concatCTM(move.get());
    Ref<QuvPath> clip = canvas.makePath();
    clip->addRect({ 0, 0, 100, 45 }, false);
    canvas.clipToPath(clip.get());
    canvas.setFillColorB(0, 128, 128, 255);
    canvas.setStrokeColorB(0, 0, 0, 255);
    Ref<QuvPath> shape = canvas.makePath();
    shape->moveTo(5, 5);
    shape->lineTo(35, 5);
    shape->quadTo(40, 15, 35, 25);
    shape->lineTo(5, 25);
    shape->closeSubPath();
    shape->addEllipse({ 10, 8, 10, 10 }, false);
    const bool empty = shape->isEmpty();
    canvas.drawPath(shape.get(), empty ? 0 : 4);
    canvas.setFillColor(canvas.makeColorB(255, 0, 0, 255).get());
    canvas.drawPath(RectPath(canvas, { 45, 5, 10, 10 }).get(), 3);
    canvas.setStrokeColorR(0x0000FFFF);
    canvas.drawLine({ 60, 10 }, { 90, 10 });
    RefPtr<QuvImage> tile = Tile(canvas);
    canvas.drawImage({ 60, 15, 10, 10 }, tile.get());
    canvas.setFillPattern(tile.get());
    canvas.drawPath(RectPath(canvas, { 75, 15, 10, 10 }).get(), 0);
    canvas.setFillColorR(0x000000FF);
    RefPtr<QuvFont> text = canvas.makeFont(Text(u"Liberation Serif").get(), 10, 1);
    // The metafile's reference point is the baseline.
    const float ascent = text ? text->getAscender() : 0;
    canvas.drawTextAtPoint(Text(u"wmf").get(), { 5, 40 - ascent }, text.get());
    canvas.restoreState();
}

} // namespace kelmo::canvasscenes
