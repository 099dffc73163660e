#pragma once

// Caps of the GL layer, kept in one place so tests can find them.

namespace kelmo {

struct GLLimits {
    // The largest drawable (a layer's colour storage) side, whatever the
    // driver allows: 4,096 x 4,096 RGBA is 64 MiB read back each frame,
    // far past any screen the effects cover.
    static constexpr int kDrawableCap = 4096;
    // Pictures are scaled to fit this side before upload: a texture larger
    // than the largest drawable shows no more detail, and 16,384 square
    // would hold a gigabyte.
    static constexpr int kTextureCap = 4096;
    // Contexts alive at once; the effects run one per animated view.
    static constexpr int kMaxContexts = 64;
    // Shader texts longer than this are refused before they reach the
    // compiler (the project's are a few hundred bytes).
    static constexpr unsigned long kMaxShaderBytes = 1u << 20;

    // What the driver answers (GL_MAX_RENDERBUFFER_SIZE, GL_MAX_TEXTURE_SIZE).
    int maxRenderbufferSize = 0;
    int maxTextureSize = 0;

    int drawableSide() const { return maxRenderbufferSize < kDrawableCap ? maxRenderbufferSize : kDrawableCap; }
    int textureSide() const { return maxTextureSize < kTextureCap ? maxTextureSize : kTextureCap; }
};

} // namespace kelmo
