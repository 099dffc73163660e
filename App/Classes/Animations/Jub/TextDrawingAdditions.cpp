/*
 * Measures and draws attributed text in a context the caller supplies. Both public functions run
 * their work inside InContext, which makes that context current and afterwards puts back the text
 * matrix, the text position and the previous current context. Drawing adds a saved graphics state
 * around the fill colour, so the colour does not leak to the caller.
 */
#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace kelmo {

namespace {

// Runs draw with the context current and its text matrix as it was.
template <typename Draw> auto InContext(GraphicsContext& context, Draw&& draw)
{
    // Push and pop must stay paired around draw. The result is held in a variable so the restoring
    // can happen before returning, which is why draw has to return a value.
    GraphicsContext::PushCurrent(context);
    const GraphicsTransform textMatrix = context.GetTextMatrix();
    const GraphicsPoint textPosition = context.GetTextPosition();
    auto result = draw();
    context.SetTextMatrix(textMatrix);
    context.SetTextPosition(textPosition.x, textPosition.y);
    GraphicsContext::PopCurrent();
    return result;
}

Ref<Font> FontOf(const TextAttributes& attributes)
{
    return attributes.font ? Ref<Font>(*attributes.font) : Font::SystemFont(12);
}

} // namespace

CGSize sizeWithAttributes(const String& text, const TextAttributes& attributes, GraphicsContext& context)
{
    return InContext(context, [&] {
        const GraphicsSize size = StringDrawing::SizeOnOneLine(*FontOf(attributes), text.View());
        return CGSize { size.width, size.height };
    });
}

void drawInRect(const String& text, CGRect rect, const TextAttributes& attributes, GraphicsContext& context)
{
    InContext(context, [&] {
        context.SaveState();
        context.SetFillColor(
            attributes.color ? GraphicsColorFromCGColor(*attributes.color) : GraphicsColor { 0, 0, 0, 1 });
        StringDrawing::DrawInRect(context, *FontOf(attributes), text.View(),
            { rect.origin.x, rect.origin.y, rect.size.width, rect.size.height }, attributes.alignment);
        context.RestoreState();
        // A dummy value, because InContext cannot store a void result.
        return 0;
    });
}

} // namespace kelmo
