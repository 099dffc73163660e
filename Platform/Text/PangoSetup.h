#pragma once

// The Pango context text layout runs in, for the layout built over this
// layer: 72 dpi, so a point is a unit; no hinting and unhinted metrics, and
// glyph positions left unrounded, so Pango's widths scale linearly with size
// and zoom as the layer's own do. Fonts come from the layer's font
// configuration. Pango's objects stay behind these functions and the
// types built on them.

#include "Platform/Text/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

namespace kelmo::PangoSetup {

// This thread's context, made on first use and kept for the thread's life:
// Pango's contexts and font maps are not for sharing between threads.
PangoContext* ThreadContext();

// A description of `font`'s face (family, weight, slant) at its size in
// points, for pango_font_description_free.
PangoFontDescription* CreateDescription(const Font& font);

} // namespace kelmo::PangoSetup
