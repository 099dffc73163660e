#pragma once

// The web view's caps, in one place so tests can find them. Each bounds
// work or memory a loaded page could otherwise set without limit.

#include <cstddef>

namespace kelmo::WebLimits {

// Bytes one load may hand the view (HTML, text, a picture).
inline constexpr size_t kMaxContentBytes = 16u * 1024 * 1024;
// Bytes of a PDF handed to the view: its pages are read and drawn one at a
// time, so a large scanned file shows (it is held about twice).
inline constexpr size_t kMaxPDFBytes = 512u * 1024 * 1024;
// Element nesting litehtml's recursive layout is given; deeper pages show
// the "cannot preview" page instead.
inline constexpr size_t kMaxHTMLDepth = 512;
// Elements one page may hold.
inline constexpr size_t kMaxHTMLElements = 200000;
// Bytes one data: URI (after decoding) or one style sheet may give.
inline constexpr size_t kMaxEmbeddedResourceBytes = 8u * 1024 * 1024;
// Sub-resources (pictures, style sheets) one page may load.
inline constexpr size_t kMaxSubresources = 256;
// A length litehtml is given for a font or a box is clamped to this many
// points either way: CSS sizes of 1e9px must not reach Cairo or Pango.
inline constexpr int kMaxCSSLength = 100000;
// Font sizes, in points.
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 1000;
// Content heights kept above this are cut: the scroll view and the tiles
// work in doubles, but a page taller than this is not useful.
inline constexpr double kMaxContentHeight = 1e8;
// Pages of a PDF whose sizes are read at load; a document with more
// shows the first ones only.
inline constexpr int kMaxPDFPages = 200000;
// The side of a PDF page in points; larger pages are drawn shrunk to it.
inline constexpr double kMaxPDFPageSide = 14400;
// The gap between PDF pages, in points.
inline constexpr double kPDFPageGap = 8;
// Print pages one content is cut into; the rest is not printed.
inline constexpr size_t kMaxPrintPages = 100000;
// PDF pages are rendered for print at this many pixels a point at least
// (300 dots an inch), not at the print context's 72.
inline constexpr double kPDFPrintPixelsPerPoint = 300.0 / 72;
// Plain-text lines kept; the rest of a longer file is not shown.
inline constexpr size_t kMaxTextLines = 1000000;

} // namespace kelmo::WebLimits
