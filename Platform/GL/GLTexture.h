#pragma once

// Textures from pictures, as the effects load them: the picture drawn into
// a premultiplied, alpha-last RGBA bitmap of its pixel size and uploaded as
// GL_RGBA / GL_UNSIGNED_BYTE level 0 into the bound 2-D texture, rows so
// that texture row 0 (t = 0) is the picture's top row. A picture larger
// than the largest texture (GLLimits::textureSide) is scaled down to fit,
// keeping its shape, with one line in the log. The bitmap's bytes are
// already R, G, B, A, so no swizzle is needed (GL_EXT_texture_format_BGRA8888
// is not used).

#include "Platform/GL/GLContext.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <string>

namespace kelmo {

class GLTexture {
public:
    // Uploads into the texture bound to GL_TEXTURE_2D of the current
    // context; filters and wraps are the caller's. False, with nothing
    // uploaded, for a null or empty picture or when no bitmap can be made
    // (*why says which: "image" or "spriteContext").
    static bool uploadImage(const GraphicsImage* image, std::string* why = nullptr);
    // A new texture in context (current) with linear filters and edges
    // clamped, the picture uploaded; the texture is left bound. An empty
    // texture when the upload fails.
    static GLuint createFromImage(GLContext& context, const GraphicsImage* image, std::string* why = nullptr);
    // The size a picture is uploaded at.
    static void uploadSize(int width, int height, int& uploadWidth, int& uploadHeight);
};

} // namespace kelmo
