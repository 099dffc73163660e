#pragma once

// What the GL tests share: a scene (a context, a GLLayer, a framebuffer with
// colour storage from the layer and a 16-bit depth buffer, as the effects
// set them up), quads in the effects' vertex layout, the presented pixels,
// and the skip taken when GL is absent.

#include "Platform/GL/GLContext.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLProgram.h"
#include "Platform/GL/GLTexture.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <array>
#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo::GLTestSupport {

#define KELMO_REQUIRE_GL()                                                                                             \
    do {                                                                                                               \
        std::string glAbsentReason;                                                                                    \
        if (!::kelmo::GLDisplay::available(&glAbsentReason))                                                           \
            GTEST_SKIP() << "GL is absent: " << glAbsentReason;                                                        \
    } while (0)

// One vertex as the effects' buffer holds it (24 bytes).
struct Vertex {
    float x, y, z;
    float s, t;
    float alpha;
};
static_assert(sizeof(Vertex) == 24);

// The rest quad, a triangle strip.
inline std::array<Vertex, 4> RestQuad(float z = 0, float alpha = 1)
{
    return { { { -1, -1, z, 0, 0, alpha }, { 1, -1, z, 1, 0, alpha }, { -1, 1, z, 0, 1, alpha },
        { 1, 1, z, 1, 1, alpha } } };
}

// Premultiplied RGBA of one pixel.
using Pixel = std::array<int, 4>;

struct Scene {
    RefPtr<GLContext> context;
    Ref<GLLayer> layer = GLLayer::Create();
    GLuint framebuffer = 0, colour = 0, depth = 0, vertexBuffer = 0;
    int width = 0, height = 0;

    // Makes the context current and the buffers at the layer's size, as the
    // effects' set-up does; false (with why) when any step fails.
    bool make(double w, double h, std::string* why = nullptr)
    {
        std::string reason;
        context = GLContext::Create(GLContext::API::kGLES2, &reason);
        if (!context) {
            if (why)
                *why = reason;
            return false;
        }
        GLContext::setCurrentContext(context.get());
        layer->setBounds({ 0, 0, w, h });
        const GLFunctions& gl = GLDisplay::functions();
        colour = context->genRenderbuffer();
        gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
        const bool stored = context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, layer.get());
        framebuffer = context->genFramebuffer();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        width = context->drawableWidth();
        height = context->drawableHeight();
        depth = context->genRenderbuffer();
        gl.glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (stored)
            gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
        gl.glViewport(0, 0, width, height);
        vertexBuffer = context->genBuffer();
        if (!stored) {
            if (why)
                *why = "no storage";
            return false;
        }
        if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (why)
                *why = "incomplete framebuffer";
            return false;
        }
        return true;
    }

    // Deletes the buffers; the context keeps its count for the test to read.
    void destroy()
    {
        if (!context)
            return;
        GLContext::setCurrentContext(context.get());
        context->deleteObject(GLObjectKind::kBuffer, vertexBuffer);
        context->deleteObject(GLObjectKind::kFramebuffer, framebuffer);
        context->deleteObject(GLObjectKind::kRenderbuffer, depth);
        context->deleteObject(GLObjectKind::kRenderbuffer, colour);
        vertexBuffer = framebuffer = depth = colour = 0;
    }

    void clear(float r, float g, float b, float a)
    {
        const GLFunctions& gl = GLDisplay::functions();
        gl.glClearColor(r, g, b, a);
        gl.glClearDepthf(1);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Uploads vertices and draws them, attributes 0-2 as the effects point
    // them; texture 0 draws with none bound.
    template <size_t N> void draw(GLenum mode, const std::array<Vertex, N>& vertices, GLuint texture)
    {
        const GLFunctions& gl = GLDisplay::functions();
        gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl.glBufferData(GL_ARRAY_BUFFER, sizeof(Vertex) * N, vertices.data(), GL_STREAM_DRAW);
        for (GLuint i = 0; i < 3; ++i)
            gl.glEnableVertexAttribArray(i);
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
        gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
        gl.glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(20));
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glDrawArrays(mode, 0, GLsizei(N));
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    bool present() { return context->presentRenderbuffer(GL_RENDERBUFFER); }
};

// The premultiplied pixels of an ARGB image, rows from the top.
inline std::vector<Pixel> PremultipliedPixels(const GraphicsImage& image)
{
    std::vector<Pixel> pixels;
    cairo_surface_t* surface = image.GetSurface();
    if (!surface)
        return pixels;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            pixels.push_back({ int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24) });
        }
    }
    return pixels;
}

// A test's own shaders: positions as given, y turned so that texture row 0
// (the picture's top) lands at the top of the view; the picture sampled
// unchanged, times the vertex alpha.
inline const char* PassThroughVertexShader()
{
    return "attribute vec3 vertexCoords;\n"
           "attribute vec2 vertexTexture;\n"
           "attribute float vertexAlpha;\n"
           "varying vec2 textureCoord;\n"
           "varying float fragmentAlpha;\n"
           "void main() {\n"
           "  gl_Position = vec4(vertexCoords.x, -vertexCoords.y, vertexCoords.z, 1.0);\n"
           "  textureCoord = vertexTexture;\n"
           "  fragmentAlpha = vertexAlpha;\n"
           "}\n";
}

inline const char* PassThroughFragmentShader()
{
    return "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n"
           "uniform sampler2D picture;\n"
           "varying vec2 textureCoord;\n"
           "varying float fragmentAlpha;\n"
           "void main() { gl_FragColor = texture2D(picture, textureCoord) * fragmentAlpha; }\n";
}

// A flat colour (premultiplied, from the uniform "colour") for the state
// tests, positions as given.
inline const char* FlatFragmentShader()
{
    return "precision mediump float;\n"
           "uniform vec4 colour;\n"
           "void main() { gl_FragColor = colour; }\n";
}

// Unpremultiplied RGBA bytes of a labelled picture: red runs with x, green
// with y, blue marks 32-pixel checker cells, so a flip or a mirror changes
// every pixel; alpha is 255, or 128 on the right half when halfAlpha.
inline std::vector<uint8_t> LabelledPicture(int w, int h, bool halfAlpha)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / std::max(w - 1, 1));
            p[1] = uint8_t(y * 255 / std::max(h - 1, 1));
            p[2] = ((x / 32 + y / 32) % 2) ? 230 : 20;
            p[3] = halfAlpha && x >= w / 2 ? 128 : 255;
        }
    }
    return rgba;
}

inline int Premultiply(int c, int a)
{
    return (c * a + 127) / 255;
}

} // namespace kelmo::GLTestSupport
