#pragma once

// What the app adds to texts for drawing into a given context: measuring
// and drawing with text attributes, the context made current for the call
// and its text matrix kept, so text laid out by the text-layout service
// afterwards is not moved.

#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Animations/Jub/Geometry.h"
#include "Platform/Foundation/String.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

namespace kelmo {

class GraphicsContext;

// The attributes a text is measured and drawn with.
struct TextAttributes {
    RefPtr<Font> font; // none: the system font at 12 points
    RefPtr<CGColor> color; // none: opaque black
    StringDrawing::Alignment alignment = StringDrawing::Alignment::kLeft;
};

// The size of the text on one line in the attributes' font.
CGSize sizeWithAttributes(const String& text, const TextAttributes& attributes, GraphicsContext& context);
// The text wrapped within the rect's width, aligned and clipped to the rect,
// in the attributes' font and colour.
void drawInRect(const String& text, CGRect rect, const TextAttributes& attributes, GraphicsContext& context);

} // namespace kelmo
