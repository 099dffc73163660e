/*
 * Draws a picture into an RGBA bitmap, at a size the driver takes, and uploads the bytes to the
 * bound texture. createFromImage makes and binds a texture, then calls uploadImage, which asks
 * uploadSize for the dimensions.
 */
#include "Platform/GL/GLTexture.h"

#include "Platform/GL/GLDisplay.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void GLTexture::uploadSize(int width, int height, int& uploadWidth, int& uploadHeight)
{
    // Without a display there are no driver limits to ask, so the fixed cap stands in.
    const int side = GLDisplay::available() ? GLDisplay::info().limits.textureSide() : GLLimits::kTextureCap;
    uploadWidth = width;
    uploadHeight = height;
    if (width <= side && height <= side)
        return;
    const double scale = double(side) / double(std::max(width, height));
    // With a side of 4096, 8192 x 2048 has scale 0.5 and becomes 4096 x 1024. The lower bound
    // matters for thin pictures: 10000 x 1 would round to a height of 0.
    uploadWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, side);
    uploadHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, side);
}

bool GLTexture::uploadImage(const GraphicsImage* image, std::string* why)
{
    auto fail = [&](const char* what) {
        if (why)
            *why = what;
        return false;
    };
    if (!GLDisplay::checkMainThread("GLTexture::uploadImage") || !GLContext::currentContext())
        return fail("context");
    if (!image || image->GetWidth() < 1 || image->GetHeight() < 1)
        return fail("image");
    int width = 0, height = 0;
    uploadSize(image->GetWidth(), image->GetHeight(), width, height);
    if (width != image->GetWidth() || height != image->GetHeight()) {
        GLDisplay::log("GL: a picture of " + std::to_string(image->GetWidth()) + " x "
            + std::to_string(image->GetHeight()) + " pixels is larger than the largest texture; uploaded at "
            + std::to_string(width) + " x " + std::to_string(height));
    }
    RefPtr<GraphicsContext> bitmap = GraphicsContext::CreateBitmap(width, height, GraphicsContext::BitmapFormat::kRGBA);
    if (!bitmap)
        return fail("spriteContext");
    // The picture's first row lands at the bitmap's top; the bytes read
    // back start with the top row, which becomes texture row 0.
    bitmap->DrawImage({ 0, 0, double(width), double(height) }, *image);
    const std::vector<uint8_t> bytes = bitmap->CopyBitmapBytes();
    // glTexImage2D reads width * height * 4 bytes from the pointer without knowing the vector's
    // size, so a short copy must stop here.
    if (bytes.size() < size_t(width) * size_t(height) * 4)
        return fail("spriteContext");
    const GLFunctions& gl = GLDisplay::functions();
    // The alignment is context state that other code may have changed. Rows of 4-byte pixels
    // always meet 4, so GL expects no padding between them.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return true;
}

GLuint GLTexture::createFromImage(GLContext& context, const GraphicsImage* image, std::string* why)
{
    const GLuint texture = context.genTexture();
    if (!texture)
        return 0;
    const GLFunctions& gl = GLDisplay::functions();
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter wants mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The result is not passed on: the caller gets the texture name either way and learns of a
    // failure through why.
    uploadImage(image, why);
    return texture;
}

} // namespace kelmo
