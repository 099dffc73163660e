#pragma once

// What the read-only viewer shows, for `kelmo container browse --json` when
// its last step opened a file in the viewer: the content's kind, pages,
// text (a reader's copy, line by line), offset and height, whether the
// scroll bar shows, and the alert on show.

namespace kelmo {
class GenericFileViewController;
}

namespace kelmo::tool {

void PrintViewerJson(GenericFileViewController& viewer);

} // namespace kelmo::tool
