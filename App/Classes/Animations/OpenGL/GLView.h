#pragma once

// The view that plays the OpenGL ES effects of the slide player. A caller
// puts one over the area to animate, hands it up to two pictures
// (setupWithImage1) and starts it (animateWithEffect); every display-link
// frame then makes the view's own context current, clears, lets the effect
// subclass draw (updateTransition) and presents into the view's GL layer.
// The frame after the first with time >= 1 is the last: the effect frees
// its data, every GL object the view made is deleted once, and the
// delegate (borrowed, never retained) hears animationStopped once.
//
// The clock is the run loop's (a harness's virtual clock drives every
// frame). Where GL cannot be used (no EGL device, a view of zero area or
// NaN size, shaders that do not build) the view draws nothing but keeps
// its clock, and still reports its end at the same time, so whoever waits
// for it never stalls; failed() says why, in one line.

#include "Platform/GL/GLCalls.h"
#include "Platform/GL/GLContext.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/UI/CAAnimation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kelmo {

struct GLVector2 {
    float x, y;
};
struct GLVector3 {
    float x, y, z;
};
// One vertex as the vertex buffer holds it.
struct GLVertex {
    GLVector3 position;
    GLVector2 texCoord;
    float alpha;
};
static_assert(sizeof(GLVertex) == 24);
// Column-major 4 x 4; m[12], m[13], m[14] are the translation.
struct Matrix4 {
    std::array<float, 16> m;
};

class GLView;

class GLViewDelegate {
public:
    virtual void animationStopped(bool finished, GLView& view) = 0;

protected:
    ~GLViewDelegate() = default;
};

class GLView : public GLLayerView {
public:
    // A class of the effect table: its name and its view factory.
    struct Class {
        const char* name;
        Ref<GLView> (*viewWithFrame)(GraphicsRect frame);
    };
    // The class of an effect number; none for a number without one.
    static const Class* viewClassForEffectType(int32_t effect);
    static constexpr int32_t kEffectCount = 12;

    ~GLView() override;

    // Context, buffers, program, uniforms, vertex buffer and the textures;
    // image1 may be none (a build). Without GL it only notes why.
    void setupWithImage1(const GraphicsImage* image1, const GraphicsImage* image2);
    // Starts the run; the effect number is not used (the class is the effect).
    void animateWithEffect(int32_t effect, float duration, int32_t options);
    // The display link's frame: clears, then updateWithoutClear.
    virtual void update();
    void updateWithoutClear();
    // The effect's frame; final on the call after the last regular frame.
    virtual void updateTransition(bool final);
    // Uploads count vertices (size bytes) and draws them with one texture.
    void setAttributes(uint32_t mode, int64_t size, const void* data, int32_t count, GLuint texture);
    GLuint setupTexture(const GraphicsImage* picture);
    bool setupBuffers(GLLayer& layer);
    bool setupProgram();
    static double snapTime(float value) { return value < 1 ? double(value) : 1.0; }

    float time() const { return m_time; }
    float duration() const { return _duration; }
    int32_t option() const { return m_option; }
    int bufferWidth() const { return m_bufferWidth; }
    int bufferHeight() const { return m_bufferHeight; }
    bool isAnimation() const { return m_isAnimation; }
    void setIsAnimation(bool on) { m_isAnimation = on; }
    GLViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(GLViewDelegate* delegate) { m_delegate = delegate; }
    UIView* associatedView() const { return m_associatedView; }
    void setAssociatedView(UIView* view) { m_associatedView = view; }
    float screenResolution() const { return m_screenResolution; }
    void setScreenResolution(float value) { m_screenResolution = value; }
    GLContext* context() const { return m_context.get(); }
    void setContext(RefPtr<GLContext> context) { m_context = std::move(context); }
    CADisplayLink* displayLink() const { return m_displayLink.get(); }
    // Without a link the run is over (no longer one of liveRuns).
    void setDisplayLink(RefPtr<CADisplayLink> link);
    bool setup() const { return m_setup; }
    void setSetup(bool on) { m_setup = on; }
    bool prepareToStop() const { return m_prepareToStop; }
    void setPrepareToStop(bool on) { m_prepareToStop = on; }
    GLuint textureOf(int index) const { return _texture[index & 1]; }
    float fieldOfView() const { return m_fieldOfView; }
    const Matrix4& projection() const { return m_projection; }

    // Why GL plays nothing here (empty while it does).
    const std::string& failed() const { return m_failed; }
    bool drawsGL() const { return m_context && m_failed.empty(); }
    bool running() const { return m_displayLink != nullptr; }
    // Runs started and not yet ended, over every view: a stopped build's
    // view runs on unseen to its end, so a player that drops its clock
    // waits for these first.
    static size_t liveRuns();
    // Frames delivered and presented in this run.
    unsigned framesDrawn() const { return m_framesDrawn; }
    // The GL objects set-up made, and those still alive after teardown
    // deleted them (0 unless a deletion was missed).
    size_t objectsMade() const { return m_objectsMade; }
    size_t objectsLeftAtTeardown() const { return m_objectsLeft; }
    // Called after each presented frame with the view's time (tools and
    // tests record the run).
    void setFrameListener(std::function<void(GLView&)> listener) { m_frameListener = std::move(listener); }

    // Tests: the clock jumps forward by seconds before the next frame (the
    // run's start and previous frame move back by that much).
    void clockJumpForTesting(double seconds)
    {
        then -= seconds;
        dissThen -= seconds;
    }
    // Tests: shader texts used instead of the bundle's (none: the bundle).
    static void setShaderSourcesForTesting(std::optional<std::string> vertex, std::optional<std::string> fragment);
    // Tests: the bundle's resources looked up under these names (a name the
    // bundle lacks is a missing file); empty puts the shaders' own back.
    static void setShaderResourceNamesForTesting(std::string vertex, std::string fragment);

    // Seconds since the run started, from the run loop's clock.
    double elapsed() const;

protected:
    explicit GLView(GraphicsRect frame);
    template <typename T> static Ref<GLView> makeView(GraphicsRect frame) { return adoptRef(new T(frame)); }

    // Whether the run's time is up (the effects' searches stop there).
    bool timeIsUp() const { return !(elapsed() < double(_duration)); }
    // A frame after clearing the buffers of the mask (0: none), the
    // context made current first.
    void updateClearing(GLbitfield mask);
    // The rest quad, a triangle strip of 4, drawn with one texture.
    void drawRestQuad(GLuint texture);
    // The pose uniforms: "rotation" (kept in Rotation), "origin" and
    // "brightness".
    void sendRotation(const Matrix4& rotation);
    void sendOrigin(float x, float y, float z, float w);
    void sendBrightness(float brightness);
    void setGLFunctionsState(GLenum capability, bool on);
    const GLFunctions& gl() const;

    float m_time = 0;
    float _duration = 0;
    double then = 0;
    double dissThen = 0;
    int32_t m_option = 0;
    Matrix4 Identity {};
    Matrix4 Rotation {};
    GLuint _texture[2] = { 0, 0 };
    int m_bufferWidth = 0, m_bufferHeight = 0;
    GLuint _framebuffer = 0, _renderbuffer = 0, depthbuffer = 0;
    GLuint vertexBuffer = 0;
    GLuint texture = 0;
    GLuint vertexShader = 0, fragmentShader = 0, program = 0;
    GLint _uniforms[6] = { -1, -1, -1, -1, -1, -1 };
    bool m_setup = false;
    bool m_isAnimation = false;
    bool m_prepareToStop = false;
    bool m_countedRun = false;
    float m_screenResolution = 0;
    GLViewDelegate* m_delegate = nullptr;
    UIView* m_associatedView = nullptr;
    RefPtr<GLContext> m_context;
    RefPtr<CADisplayLink> m_displayLink;

private:
    void fail(std::string why);
    void teardown();
    void finishRun();

    std::string m_failed;
    float m_fieldOfView = 0;
    Matrix4 m_projection {};
    unsigned m_framesDrawn = 0;
    size_t m_objectsMade = 0;
    size_t m_objectsLeft = 0;
    bool m_wasSetUp = false;
    std::function<void(GLView&)> m_frameListener;
};

} // namespace kelmo
