#pragma once

// A print service renderer over a page scroll view's printing protocol:
// the page height given is the printable height less the bands (the
// view's pages keep the document's breaks), each page drawn as laid out,
// scaled to fit the content rectangle and centred in it, the view left in
// print mode from the first page asked for to finishedPrinting. The paper the panel offers
// first is the document's first page's.

#include "Platform/Foundation/Object.h"

namespace kelmo {

class CoreTextScrollView;
class UIPrintPageRenderer;

Ref<UIPrintPageRenderer> CreatePageViewPrintRenderer(CoreTextScrollView& view);

} // namespace kelmo
