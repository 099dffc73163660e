#pragma once

// A print service renderer for a page scroll view's document: its pages
// laid out as kelmo convert prints them (a view of their own, the final
// view of tracked changes), the page height given the printable height
// less the bands, each page drawn as laid out, scaled to fit the content
// rectangle and centred in it. The shown view is left as it is. The paper
// the panel offers first is the document's first page's.

#include "Platform/Foundation/Object.h"

namespace kelmo {

class CoreTextScrollView;
class UIPrintPageRenderer;

Ref<UIPrintPageRenderer> CreatePageViewPrintRenderer(CoreTextScrollView& view);

} // namespace kelmo
