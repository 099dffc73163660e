#pragma once

// Caps of the DrawingML shape reader, in one place so tests can find them.

#include <cstdint>

namespace kelmo::DrawingMLLimits {

// Nested groups read; deeper members are dropped. Real decks nest a few
// levels; the drawing model refuses binary forms nested deeper than its own
// cap (DrawingLimits::kMaxGroupNestingDepth), which this matches.
constexpr uint32_t kMaxGroupDepth = 64;
// Scheme colours resolved inside one another (a theme's scheme entry that
// names a scheme colour): a real theme needs one step; a self-referring one
// stops here and gives the unresolved colour.
constexpr uint32_t kMaxSchemeColorDepth = 4;
// Gradient stops kept per gradient (the first ones in position order after
// sorting): real gradients have a handful; this keeps the sorted insert
// small.
constexpr uint32_t kMaxGradientStops = 1024;
// Inflated picture bytes one read may hold (each picture counted once).
constexpr uint64_t kMaxPictureBytesPerRead = 512ull * 1024 * 1024;
// Placeholder parents walked for inherited text and body properties: a
// slide, its layout and its master need three; a cycle stops here.
constexpr uint32_t kMaxPlaceholderChain = 8;
// Runs and breaks read from one text body; each is a node of the text
// document, so a body of millions of empty runs stops here.
constexpr uint32_t kMaxTextRunsPerBody = 1u << 20;
// Grid columns and the rows or columns one cell may span: real tables have
// tens; a span of 2^31 is clipped here before any width is summed.
constexpr uint32_t kMaxTableSpan = 4096;
// Cells read from one table, each a rectangle with a text document.
constexpr uint32_t kMaxTableCells = 1u << 18;
// Chart indexes ("idx" of series, categories and points) at or beyond this
// are skipped: the chart model refuses them.
constexpr uint64_t kMaxChartIndex = 65535;
// Entries a chart may make beyond twice the points and series its part
// holds: gaps between indexes are paid from this, so a part of a few
// kilobytes cannot name 65,534 series of 65,534 points.
constexpr uint64_t kChartEntrySlack = 4096;
// Cell slots one chart reference may visit on its worksheet, after it is
// clipped to the sheet's used rows and columns: a whole-sheet reference on
// a sheet with cells at far corners stops here.
constexpr uint64_t kMaxChartCellVisits = 1u << 22;
// Graphic-frame content read inside other frame content (a diagram drawing
// holding a diagram, alternate content inside alternate content): real
// files nest one or two; a drawing naming itself stops here.
constexpr uint32_t kMaxFrameNesting = 8;

} // namespace kelmo::DrawingMLLimits
