#pragma once

// A print service renderer over a page scroll view's printing protocol:
// the pages laid out at the printable height less the bands, each page
// drawn into the content rectangle, the view left in print mode from the
// first page asked for to finishedPrinting. The paper the panel offers
// first is the document's first page's.

#include "Platform/Foundation/Object.h"

namespace kelmo {

class CoreTextScrollView;
class UIPrintPageRenderer;

Ref<UIPrintPageRenderer> CreatePageViewPrintRenderer(CoreTextScrollView& view);

} // namespace kelmo
