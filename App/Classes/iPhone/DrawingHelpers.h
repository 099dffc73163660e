#pragma once

// What every drawing part of the app shares: conversion between the
// engine's 32-bit colour values (0xRRGGBBAA, alpha in the low byte) and the
// app's colours, rounded-rectangle paths, and small geometry helpers.

#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Animations/Jub/Geometry.h"
#include "App/Classes/Animations/Jub/PathRecording.h"

#include <array>
#include <cstdint>

namespace kelmo {

class GraphicsContext;
struct GraphicsColor;

// A device RGB colour: red = byte 3 / 255 ... alpha = byte 0 / 255, each
// quotient in single precision.
Ref<CGColor> CGColorFromCOLORREF(uint32_t value);
// Two components (grey, alpha) or four (red, green, blue, alpha), each
// times 255 truncated into its byte; 0 for any other count.
uint32_t COLORREFFromCGColor(const CGColor& color);
// Each channel s + (e - s) x fraction, extrapolating outside 0 to 1.
Ref<CGColor> CGColorFromStartAndEndCOLORREF(uint32_t start, uint32_t end, double fraction);
// The same colour as the graphics layer takes it.
GraphicsColor GraphicsColorFromCOLORREF(uint32_t value);
// A grey (grey, alpha) or RGBA colour as the graphics layer takes it;
// transparent black for any other count of components.
GraphicsColor GraphicsColorFromCGColor(const CGColor& color);
void SetFillColorWithCOLORREF(GraphicsContext& context, uint32_t value);
void SetStrokeColorWithCOLORREF(GraphicsContext& context, uint32_t value);

// A closed rectangle from the middle of its left side, clockwise on screen,
// with its corners rounded; the radius is first limited to half the width
// and half the height (and to 0 from below).
void MakeRoundedRectPath(CGMutablePath& path, CGRect rect, double radius);
// Only the two corners at the larger y (bottom on screen) rounded.
void MakeBottomRoundedRectPath(CGMutablePath& path, CGRect rect, double radius);
// Only the two corners at the smaller y (top on screen) rounded.
void MakeTopRoundedRectPath(CGMutablePath& path, CGRect rect, double radius);
// The rounded rect added to the context's path and stroked.
void DrawRoundedRect(GraphicsContext& context, CGRect rect, double radius);

// Gradient components: red, green, blue and alpha of the start colour, then
// of the end colour, each 0 to 1.
using GradientComponents = std::array<double, 8>;
// In the current context (nothing without one), a two-colour linear
// gradient from start to end over the clip, the start colour extended
// before the start point.
void FillBetweenPointsWithGradient(const GradientComponents& components, CGPoint start, CGPoint end);
// The rect filled with that gradient, top to bottom when vertical, else
// left to right; the context's state is kept.
void DrawRectangularGradient(bool vertical, const GradientComponents& components, CGRect rect);
// A selection handle centred on (x, y): a circle (round) or square of radius
// 6 x scale, filled in the frame-handle grey-blue or the object-handle green
// and outlined in black 1 x scale wide without antialiasing, which stays
// off in the context afterwards.
void drawSelectionHandleEx(GraphicsContext& context, bool frameHandle, bool round, double x, double y, double scale);

double DistanceBetweenPoints(double x1, double y1, double x2, double y2);
// The distance of (px, py) from the segment; a segment of zero length gives
// the distance to its end.
double DistanceFromLine(double px, double py, double x1, double y1, double x2, double y2);
// The angle brought into [0, 2 pi); not finite stays as it is.
double NormalizeAngle(double angle);
// The parameter angle on an ellipse whose x radius is ratio times its y
// radius.
double GetArcToAngle(double angle, double ratio);
// A box of the size of rect turned by angle (radians) about its centre,
// centred where rect is.
CGRect GetBoundingBoxOfRotatedRect(CGRect rect, double angle);
// Each of x, y, width and height truncated toward zero.
CGRect IntegizeRect(CGRect rect);
CGRect EnsureZeroMinimumHeightRect(CGRect rect);
// False exactly when width and height are both 0.
bool IsCGSizeValid(CGSize size);
// The scale a transform applies along x and along y.
double CGContextGetHorizontalScaleFactor(const CGAffineTransform& transform);
double CGContextGetVerticalScaleFactor(const CGAffineTransform& transform);

} // namespace kelmo
