#pragma once

// How a worksheet prints: its paper, margins, scale, breaks and the texts
// above and below each page, as its file gives them. Read once by the
// format's reader; the printer pages the sheet by them.

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

struct SheetPageSetup {
    // The most manual breaks kept in either direction: a sheet has no more
    // rows than this.
    static constexpr size_t kMaxBreaks = 1u << 20;
    // Whether the file gave any of it: without, the printer's defaults.
    bool given = false;
    // Margins in inches: the page's edges, and the header's and footer's
    // distance from the top and bottom.
    double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
    bool landscape = false;
    // The paper's code (1 Letter, 9 A4...); 0 for the default.
    int32_t paperSize = 0;
    // Percent, 10 to 400.
    int32_t scale = 100;
    // Fitted to so many pages across and down (0: as many as it takes).
    bool fitToPage = false;
    int32_t fitWidth = 1, fitHeight = 1;
    // Pages in order down the rows first (false) or across first.
    bool overThenDown = false;
    // Each page shows the row numbers and column letters before its cells.
    bool headings = false;
    // The odd pages' header and footer in their field syntax (&P, &N...).
    std::u16string headerText, footerText;
    // Each manual break's first row or column on the new page (0-based),
    // ascending, without repeats.
    std::vector<int32_t> rowBreaks, colBreaks;
};

} // namespace kelmo
