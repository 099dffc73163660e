/*
 * Runs a GL picture transition from setup to teardown, with the drawing itself left to the
 * subclasses' updateTransition. setupWithImage1 makes the context, buffers, program and textures;
 * animateWithEffect then starts a display link whose ticks go through update, updateClearing and
 * updateWithoutClear. The first frame at or past time 1 sets a flag, and the next one is drawn and
 * then ends the run through finishRun, which frees the GL objects and tells the delegate. Without
 * a usable context the same clock runs on with no drawing, so the delegate still hears of the end.
 */
#include "App/Classes/Animations/OpenGL/GLView.h"

#include "App/Classes/Animations/OpenGL/GLCellBarViews.h"
#include "App/Classes/Animations/OpenGL/GLSurfaceViews.h"
#include "App/Classes/Animations/OpenGL/GLTileViews.h"
#include "App/Classes/Animations/OpenGL/GLViewMath.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/GL/GLProgram.h"
#include "Platform/GL/GLTexture.h"
#include "Platform/UI/UIApplication.h"

#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// Counts views with a run in progress. m_countedRun marks whether a view is included, so each
// place that ends a run tests it first and no view is taken off twice.
size_t& LiveRuns()
{
    static size_t count = 0;
    return count;
}

// An engaged value replaces the bundle's shader text, even if it is an empty string; nullopt goes
// back to the resource.
std::optional<std::string>& VertexShaderOverride()
{
    static std::optional<std::string> s_text;
    return s_text;
}

std::optional<std::string>& FragmentShaderOverride()
{
    static std::optional<std::string> s_text;
    return s_text;
}

std::string& ShaderResourceName(bool vertex)
{
    static std::string s_vertex = "VertexShader", s_fragment = "FragmentShader";
    return vertex ? s_vertex : s_fragment;
}

// The rest quad: the picture at rest, filling the view.
const GLVertex kRestQuad[4] = {
    { { -1, -1, 0 }, { 0, 0 }, 1 },
    { { 1, -1, 0 }, { 1, 0 }, 1 },
    { { -1, 1, 0 }, { 0, 1 }, 1 },
    { { 1, 1, 0 }, { 1, 1 }, 1 },
};

// A side in points as the drawing buffers take it: truncated; 0 below 1
// point or when not a number.
int GLBufferSide(double points)
{
    return clampedInt(points, 0, 1 << 30);
}

} // namespace

// Maps an effect number to the class that draws it, or to null for a number outside 0 to 11. The
// entries are function statics, so the pointers stay valid and the same effect gives the same
// address each time.
const GLView::Class* GLView::viewClassForEffectType(int32_t effect)
{
    static const Class kFlash { "GLFlashView", &makeView<GLFlashView> };
    static const Class kRipple { "GLRippleView", &makeView<GLRippleView> };
    static const Class kHoneycomb { "GLHoneycombView", &makeView<GLHoneycombView> };
    static const Class kGlitter { "GLGlitterView", &makeView<GLGlitterView> };
    static const Class kVortex { "GLVortexView", &makeView<GLVortexView> };
    static const Class kShred { "GLShredView", &makeView<GLShredView> };
    static const Class kFerrisWheel { "GLFerrisWheelView", &makeView<GLFerrisWheelView> };
    static const Class kDissolve { "GLDissolveView", &makeView<GLDissolveView> };
    static const Class kBlinds { "GLBlindsView", &makeView<GLBlindsView> };
    static const Class kRandomBars { "GLRandomBarsView", &makeView<GLRandomBarsView> };
    static const Class kRandomBarsAnimation { "GLRandomBarsAnimationView", &makeView<GLRandomBarsAnimationView> };
    static const Class kStrips { "GLStripsView", &makeView<GLStripsView> };
    switch (effect) {
    case 0:
        return &kFlash;
    case 1:
        return &kDissolve;
    case 2:
        return &kBlinds;
    case 3:
        return &kRipple;
    case 4:
        return &kHoneycomb;
    case 5:
        return &kGlitter;
    case 6:
        return &kVortex;
    case 7:
        return &kShred;
    case 8:
        return &kFerrisWheel;
    case 9:
        return &kRandomBars;
    case 10:
        return &kRandomBarsAnimation;
    case 11:
        return &kStrips;
    default:
        return nullptr;
    }
}

GLView::GLView(GraphicsRect frame) : GLLayerView(frame)
{
    Identity = matrixIdentity();
    Rotation = Identity;
}

GLView::~GLView()
{
    if (m_countedRun)
        --LiveRuns();
    // A view released mid-run (never by its display link, which keeps it)
    // still frees what it made.
    if (m_context)
        teardown();
    m_displayLink = nullptr;
    m_associatedView = nullptr;
}

void GLView::setShaderResourceNamesForTesting(std::string vertex, std::string fragment)
{
    // An empty name restores the default. Names are read when a view builds its program, so views
    // already set up keep theirs.
    ShaderResourceName(true) = vertex.empty() ? "VertexShader" : std::move(vertex);
    ShaderResourceName(false) = fragment.empty() ? "FragmentShader" : std::move(fragment);
}

void GLView::setShaderSourcesForTesting(std::optional<std::string> vertex, std::optional<std::string> fragment)
{
    VertexShaderOverride() = std::move(vertex);
    FragmentShaderOverride() = std::move(fragment);
}

const GLFunctions& GLView::gl() const
{
    return GLDisplay::functions();
}

void GLView::fail(std::string why)
{
    // The first reason is kept, as later failures tend to follow from it; it is also the only one
    // logged.
    if (!m_failed.empty())
        return;
    m_failed = std::move(why);
    GLDisplay::log("GL view: " + m_failed + "; the effect draws nothing and ends at its time");
}

void GLView::setupWithImage1(const GraphicsImage* image1, const GraphicsImage* image2)
{
    // Setup happens once per view. m_wasSetUp stays set after a failure or a teardown, so another
    // call does nothing then either.
    if (m_context || m_wasSetUp)
        return;
    m_wasSetUp = true;
    const GraphicsRect b = bounds();
    m_bufferWidth = GLBufferSide(b.width);
    m_bufferHeight = GLBufferSide(b.height);
    if (!m_bufferWidth || !m_bufferHeight) {
        fail("a view of zero area or no size has nothing to draw");
        return;
    }
    std::string reason;
    m_context = GLContext::Create(GLContext::API::kGLES2, &reason);
    if (!m_context) {
        fail(reason);
        return;
    }
    // The GL calls below act on the current context, so this precedes the making of any buffer.
    GLContext::setCurrentContext(m_context.get());
    if (!setupBuffers(glLayer())) {
        fail("the drawing buffers could not be made");
        // Frees whatever was made before the failing step; names never made are not yet filled in.
        teardown();
        return;
    }
    const GLFunctions& g = gl();
    // Has to follow setupBuffers, which may replace the size taken from the bounds with that of
    // the drawable.
    g.glViewport(0, 0, m_bufferWidth, m_bufferHeight);
    if (!setupProgram()) {
        teardown();
        return;
    }
    // Locations need the linked program, and the glUniform calls below write to the program in
    // use, which setupProgram has just selected.
    _uniforms[3] = g.glGetUniformLocation(program, "aspect");
    _uniforms[0] = g.glGetUniformLocation(program, "modelView");
    _uniforms[2] = g.glGetUniformLocation(program, "brightness");
    _uniforms[4] = g.glGetUniformLocation(program, "origin");
    _uniforms[5] = g.glGetUniformLocation(program, "rotation");
    // Height over width, negated: 1024 x 768 gives -0.75. Both sides are above 0 here unless the
    // drawable reports otherwise.
    const float aspect = -(float(m_bufferHeight) / float(m_bufferWidth));
    g.glUniform1f(_uniforms[3], aspect);
    m_fieldOfView = fieldOfViewForAspect(aspect);
    m_projection = matrixPerspective(m_fieldOfView, aspect, 0.1f, 100);
    g.glUniformMatrix4fv(_uniforms[0], 1, GL_FALSE, m_projection.m.data());
    Identity = matrixIdentity();
    Rotation = matrixRotate(Identity, 0, { 0, 0, 1 });
    g.glUniformMatrix4fv(_uniforms[5], 1, GL_FALSE, Rotation.m.data());
    // The starting pose is no rotation, z -1 and brightness 0. Effects that never send one of
    // these draw with it throughout.
    g.glUniform4f(_uniforms[4], 0, 0, -1, 1);
    g.glUniform1f(_uniforms[2], 0);
    vertexBuffer = m_context->genBuffer();
    // Drawn before any texture exists. With m_setup false this call also records the vertex
    // layout, which effects that set m_setup before their first draw depend on.
    setAttributes(GL_TRIANGLES, sizeof kRestQuad, kRestQuad, 4, _texture[0]);
    // A missing first picture leaves its texture name as it is, while a missing second one fails
    // the assertion in setupTexture.
    if (image1)
        _texture[0] = setupTexture(image1);
    _texture[1] = setupTexture(image2);
    // Taken once everything is made, to stand against m_objectsLeft, which teardown records.
    m_objectsMade = m_context->liveObjectCount();
}

bool GLView::setupBuffers(GLLayer& layer)
{
    const GLFunctions& g = gl();
    _renderbuffer = m_context->genRenderbuffer();
    // The storage call names just the target, so the colour renderbuffer must be bound first.
    g.glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffer);
    if (!m_context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, &layer))
        return false;
    // A layer above the largest drawable gets storage of that size.
    m_bufferWidth = m_context->drawableWidth();
    m_bufferHeight = m_context->drawableHeight();
    _framebuffer = m_context->genFramebuffer();
    g.glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _renderbuffer);
    depthbuffer = m_context->genRenderbuffer();
    g.glBindRenderbuffer(GL_RENDERBUFFER, depthbuffer);
    // The depth buffer takes the drawable's size, read above, because GLES2 wants the attachments
    // of a framebuffer to have equal dimensions.
    g.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, m_bufferWidth, m_bufferHeight);
    g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthbuffer);
    // Binds the colour buffer again in place of the depth buffer, as presentRenderbuffer is given
    // only the target.
    g.glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffer);
    return g.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool GLView::setupProgram()
{
    std::optional<std::string> vertexText = VertexShaderOverride();
    std::optional<std::string> fragmentText = FragmentShaderOverride();
    if (!vertexText)
        if (auto text = Bundle::Resource(ShaderResourceName(true), "vsh"))
            vertexText = std::string(*text);
    if (!fragmentText)
        if (auto text = Bundle::Resource(ShaderResourceName(false), "fsh"))
            fragmentText = std::string(*text);
    if (!vertexText || !fragmentText) {
        // If both texts are missing, the message names the vertex shader.
        fail("the shader resource "
            + (vertexText ? ShaderResourceName(false) + ".fsh" : ShaderResourceName(true) + ".vsh") + " is missing");
        return false;
    }
    GLProgramBuild build = GLProgram::build(*m_context, *vertexText, *fragmentText, GLProgram::effectAttributes());
    // Stored before the result is checked, so that teardown can delete what a failed build left
    // behind.
    vertexShader = build.vertexShader;
    fragmentShader = build.fragmentShader;
    program = build.program;
    if (!build.ok()) {
        std::string first = build.message();
        // Build logs can run over several lines; the first one is enough for the log message.
        if (const size_t end = first.find('\n'); end != std::string::npos)
            first.resize(end);
        fail("the effects' shaders did not build (" + first + ")");
        return false;
    }
    gl().glUseProgram(program);
    return true;
}

GLuint GLView::setupTexture(const GraphicsImage* picture)
{
    if (!picture)
        BasicAssertFailed("image", __FILE_NAME__, __LINE__, __func__);
    std::string why;
    // The member keeps the latest name as well, so after setup it equals _texture[1].
    texture = GLTexture::createFromImage(*m_context, picture, &why);
    // A null picture was reported above, so it is not reported a second time here.
    if (picture && !why.empty())
        BasicAssertFailed(why.c_str(), __FILE_NAME__, __LINE__, __func__);
    return texture;
}

// Starts or restarts a run. The effect number is ignored, since the view's class already fixes the
// effect. Clearing m_setup makes the subclass rebuild its per-run state.
void GLView::animateWithEffect(int32_t, float duration, int32_t options)
{
    m_option = options;
    _duration = duration;
    then = UIApplication::now();
    m_prepareToStop = false;
    dissThen = then;
    m_setup = false;
    m_framesDrawn = 0;
    if (drawsGL()) {
        GLContext::setCurrentContext(m_context.get());
        gl().glDisable(GL_DEPTH_TEST);
    }
    // A restart drops the old link, so that two links do not drive the view at once.
    if (m_displayLink)
        m_displayLink->invalidate();
    // A restarted view is still counted from before and must not be counted again.
    if (!m_countedRun)
        ++LiveRuns();
    m_countedRun = true;
    // The link's action holds a reference to the view, and the view holds the link. This keeps the
    // view alive during the run; the cycle lasts until the link is dropped, as finishRun does.
    Ref<GLView> self(*this);
    m_displayLink = CADisplayLink::displayLinkWithAction([self](CADisplayLink&) { self->update(); });
    m_displayLink->start();
    // The first frame at once, at time 0: the layer never shows empty over
    // what it stands in for until the first refresh.
    update();
}

size_t GLView::liveRuns()
{
    return LiveRuns();
}

void GLView::setDisplayLink(RefPtr<CADisplayLink> link)
{
    m_displayLink = std::move(link);
    // Taking the link away stops the frames and the count, but frees no GL objects and does not
    // call the delegate.
    if (!m_displayLink && m_countedRun) {
        --LiveRuns();
        m_countedRun = false;
    }
}

double GLView::elapsed() const
{
    return UIApplication::now() - then;
}

void GLView::update()
{
    updateClearing(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLView::updateClearing(GLbitfield mask)
{
    if (drawsGL()) {
        GLContext::setCurrentContext(m_context.get());
        if (mask) {
            // Cleared to transparent, so what lies behind the layer shows wherever the effect
            // draws nothing. A mask of 0 leaves the last contents.
            gl().glClearColor(0, 0, 0, 0);
            gl().glClear(mask);
        }
    }
    updateWithoutClear();
}

void GLView::updateWithoutClear()
{
    // No link means no run, so a late call after finishRun does nothing.
    if (!m_displayLink)
        return;
    const bool drawing = drawsGL();
    if (drawing)
        GLContext::setCurrentContext(m_context.get());
    // A duration of 0 or less (or not a number) is over at once; a clock
    // that jumps by hours gives a large but finite time.
    const double t = _duration > 0 ? elapsed() / double(_duration) : 1.0;
    // Negative times, from a clock set back, become 0 and NaN becomes 1, so the run can end. With
    // a duration of 2, an elapsed 0.5 gives 0.25.
    m_time = !(t >= 0) ? (std::isnan(t) ? 1.0f : 0.0f) : float(std::min(t, 1e9));
    if (drawing) {
        updateTransition(false);
        m_context->presentRenderbuffer(GL_RENDERBUFFER);
    }
    // Frames count and the listener is called even when nothing is drawn.
    ++m_framesDrawn;
    if (m_frameListener)
        m_frameListener(*this);
    // Tested before the flag is set below, so the stop comes one frame after time 1 is first
    // reached and the end pose is presented before teardown. A duration of 0 takes this path too:
    // the frame from animateWithEffect sets the flag and the next tick ends the run.
    if (m_prepareToStop) {
        finishRun();
        return;
    }
    if (m_time >= 1)
        m_prepareToStop = true;
}

void GLView::finishRun()
{
    // Dropping the link may release the last reference to this view, and the delegate may let go
    // of it as well; this one lasts until the method returns.
    Ref<GLView> protect(*this);
    if (drawsGL()) {
        GLContext::setCurrentContext(m_context.get());
        // The subclass drops its state while the context still exists, as some do so with GL
        // calls.
        updateTransition(true);
    }
    if (m_displayLink)
        m_displayLink->invalidate();
    m_displayLink = nullptr;
    if (m_countedRun)
        --LiveRuns();
    m_countedRun = false;
    m_time = 0;
    teardown();
    // Comes last, so the delegate finds the run uncounted, the link gone and the GL objects freed.
    if (GLViewDelegate* target = m_delegate)
        target->animationStopped(true, *this);
}

void GLView::teardown()
{
    if (!m_context)
        return;
    // Deleting needs this view's context to be current; another view's may have been made so since
    // the last frame.
    GLContext::setCurrentContext(m_context.get());
    GLContext& c = *m_context;
    c.deleteObject(GLObjectKind::kBuffer, vertexBuffer);
    c.deleteObject(GLObjectKind::kTexture, texture);
    c.deleteObject(GLObjectKind::kTexture, _texture[0]);
    c.deleteObject(GLObjectKind::kTexture, _texture[1]);
    c.deleteObject(GLObjectKind::kFramebuffer, _framebuffer);
    c.deleteObject(GLObjectKind::kRenderbuffer, depthbuffer);
    c.deleteObject(GLObjectKind::kRenderbuffer, _renderbuffer);
    c.deleteObject(GLObjectKind::kShader, vertexShader);
    c.deleteObject(GLObjectKind::kShader, fragmentShader);
    c.deleteObject(GLObjectKind::kProgram, program);
    // Zeroed so that no stale name outlives its context.
    vertexBuffer = texture = _texture[0] = _texture[1] = 0;
    _framebuffer = depthbuffer = _renderbuffer = 0;
    vertexShader = fragmentShader = program = 0;
    // Read after the deletions and before the context goes, so it shows what they left.
    m_objectsLeft = c.liveObjectCount();
    GLContext::setCurrentContext(nullptr);
    m_context = nullptr;
}

void GLView::updateTransition(bool) { }

// Uploads the vertices and draws them at once with the uniforms last sent. glBufferData copies the
// data, so the caller may pass a local array or clear its list straight after.
void GLView::setAttributes(uint32_t mode, int64_t size, const void* data, int32_t count, GLuint textureName)
{
    if (!m_context || size < 0 || count < 0)
        return;
    const GLFunctions& g = gl();
    g.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STREAM_DRAW);
    // The layout stays recorded against vertexBuffer, so it is set only while m_setup is false.
    // The offsets follow GLVertex: position at 0, texture point after three floats at 12, alpha
    // after two more at 20.
    if (!m_setup) {
        for (GLuint i = 0; i < 3; ++i)
            g.glEnableVertexAttribArray(i);
        g.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GLVertex), reinterpret_cast<const void*>(0));
        g.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GLVertex), reinterpret_cast<const void*>(12));
        g.glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(GLVertex), reinterpret_cast<const void*>(20));
    }
    g.glBindTexture(GL_TEXTURE_2D, textureName);
    // Never more vertices than the data holds.
    const int64_t most = size / int64_t(sizeof(GLVertex));
    g.glDrawArrays(mode, 0, static_cast<GLsizei>(std::min<int64_t>(count, most)));
    g.glBindTexture(GL_TEXTURE_2D, 0);
    g.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLView::drawRestQuad(GLuint textureName)
{
    setAttributes(GL_TRIANGLE_STRIP, sizeof kRestQuad, kRestQuad, 4, textureName);
}

void GLView::sendRotation(const Matrix4& rotation)
{
    // Kept even without a context, so Rotation holds the last pose asked for.
    Rotation = rotation;
    if (m_context)
        gl().glUniformMatrix4fv(_uniforms[5], 1, GL_FALSE, Rotation.m.data());
}

void GLView::sendOrigin(float x, float y, float z, float w)
{
    if (m_context)
        gl().glUniform4f(_uniforms[4], x, y, z, w);
}

void GLView::sendBrightness(float brightness)
{
    if (m_context)
        gl().glUniform1f(_uniforms[2], brightness);
}

void GLView::setGLFunctionsState(GLenum capability, bool on)
{
    if (on)
        gl().glEnable(capability);
    else
        gl().glDisable(capability);
}

} // namespace kelmo
