#pragma once

// An OpenGL ES 2 rendering context on the process's surfaceless display.
// Contexts share nothing: each has its own objects, and making one current
// never touches another's. Every object made through a context is counted
// in its ledger (GLObjectKind), so a run can prove it deleted all it made;
// a context destroyed with objects alive logs them once and frees them.
//
// The drawable: renderbufferStorageFromDrawable gives the bound
// renderbuffer RGBA8 storage of a GLLayer's bounds in points (truncated, no
// screen scale), and presentRenderbuffer reads that renderbuffer back and
// sets it as the layer's contents.
//
// Main thread only: calls from another thread are refused (GLDisplay).

#include "Platform/Foundation/Object.h"
#include "Platform/GL/GLCalls.h"
#include "Platform/GL/GLLayer.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelmo {

enum class GLObjectKind { kBuffer, kTexture, kFramebuffer, kRenderbuffer, kShader, kProgram };
constexpr size_t kGLObjectKinds = 6;
// "buffer", "texture"... (singular).
const char* GLObjectKindName(GLObjectKind kind);

class GLContext final : public Object {
public:
    enum class API { kGLES2 = 2 };

    // A new context, not current; null with the reason when GL is absent,
    // the API is not ES 2, or kMaxContexts are alive.
    static RefPtr<GLContext> Create(API api, std::string* reason = nullptr);
    ~GLContext() override;

    // Makes context current with no surface (null: none current); false
    // when refused or when EGL fails.
    static bool setCurrentContext(GLContext* context);
    static GLContext* currentContext();
    bool isCurrent() const { return currentContext() == this; }

    // Storage for the renderbuffer bound to target (GL_RENDERBUFFER) of
    // the layer's bounds in points, truncated; remembers the renderbuffer
    // and the layer. A layer below 1 point, with NaN bounds or none gets no
    // storage (false); one above the largest drawable gets storage of that
    // size, with one line in the log. This context must be current.
    bool renderbufferStorageFromDrawable(GLenum target, GLLayer* layer);
    // Reads the remembered renderbuffer back and sets it, the right way up
    // and in the layer's pixel format, as the layer's contents. A no-op
    // (false) without storage.
    bool presentRenderbuffer(GLenum target);
    GLLayer* drawable() const { return m_drawable.get(); }
    int drawableWidth() const { return m_storageWidth; }
    int drawableHeight() const { return m_storageHeight; }

    // Objects, made in this context, which must be current (0 otherwise).
    // A shader takes its type (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER).
    GLuint createObject(GLObjectKind kind, GLenum shaderType = 0);
    // Deletes an object this context made; names it did not make, 0 and
    // names deleted already are ignored.
    void deleteObject(GLObjectKind kind, GLuint name);
    GLuint genBuffer() { return createObject(GLObjectKind::kBuffer); }
    GLuint genTexture() { return createObject(GLObjectKind::kTexture); }
    GLuint genFramebuffer() { return createObject(GLObjectKind::kFramebuffer); }
    GLuint genRenderbuffer() { return createObject(GLObjectKind::kRenderbuffer); }
    GLuint createShader(GLenum type) { return createObject(GLObjectKind::kShader, type); }
    GLuint createProgram() { return createObject(GLObjectKind::kProgram); }

    size_t liveObjectCount(GLObjectKind kind) const;
    size_t liveObjectCount() const;
    // "1 buffer, 2 textures"; empty when none.
    std::string liveObjectSummary() const;

private:
    GLContext(EGLContext context) : m_context(context) { }
    bool ensureCurrentForCall(const char* operation) const;
    void deleteAllObjects();

    EGLContext m_context;
    std::array<std::unordered_set<GLuint>, kGLObjectKinds> m_objects;
    RefPtr<GLLayer> m_drawable;
    GLuint m_storageRenderbuffer = 0;
    int m_storageWidth = 0;
    int m_storageHeight = 0;
    // The layer's own framebuffer to read through when the caller's bound
    // one does not show the drawable; outside the ledger.
    GLuint m_readFramebuffer = 0;
    std::vector<uint8_t> m_readBack;
};

} // namespace kelmo
