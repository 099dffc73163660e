// Scenes drawn through the GL layer and presented into a GLLayer, against
// formulas computed here: the picture itself, its projection under the
// effects' perspective, and the blending, culling and depth states the
// effects set.

#include "GLTestSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UITestHarness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace kelmo::GLTestSupport {

namespace {

using GLScenesMatrix = std::array<float, 16>;

// The effects' helpers, column-major, as written in their description.
GLScenesMatrix GLScenesPerspective(float fovDegrees, float aspect, float nearZ, float farZ)
{
    // Degrees times pi / 360 is half the angle in radians, so f is the cotangent of half the field
    // of view: 1 at 90 degrees, about 0.75 at 106.24. The callers pass a negative aspect, which
    // makes m[0] negative and mirrors x; the arithmetic that checks the frames relies on that
    // sign.
    const float f = 1.0f / std::tan(fovDegrees * float(M_PI) / 360.0f);
    GLScenesMatrix m {};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farZ + nearZ) / (nearZ - farZ);
    // This puts -z into w, so a point one unit in front of the eye, at z = -1, has w = 1 and keeps
    // its size through the divide.
    m[11] = -1;
    m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return m;
}

// Rotation about an axis through the origin, stored column by column. The axis is normalised
// first, so only its direction counts, but it must not be zero, as the division by its length
// would give no usable number. With pi / 6 about y, the point (1, 0, 0) goes to about (0.87, 0,
// -0.5), away from the viewer.
GLScenesMatrix GLScenesRotation(float angle, float ax, float ay, float az)
{
    const float length = std::sqrt(ax * ax + ay * ay + az * az);
    const float x = ax / length, y = ay / length, z = az / length;
    const float c = std::cos(angle), s = std::sin(angle), g = 1 - c;
    return { c + g * x * x, g * x * y + z * s, g * x * z - y * s, 0, g * x * y - z * s, c + g * y * y,
        g * y * z + x * s, 0, g * x * z + y * s, g * y * z - x * s, c + g * z * z, 0, 0, 0, 0, 1 };
}

// The element at a row and column is m[col * 4 + row], the layout GL reads. The sums run in
// double, so the expected positions gain little rounding beyond that of the float matrix.
std::array<double, 4> GLScenesApply(const GLScenesMatrix& m, std::array<double, 4> v)
{
    std::array<double, 4> r {};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r[size_t(row)] += double(m[size_t(col * 4 + row)]) * v[size_t(col)];
    return r;
}

// Leaves the program current, which the callers count on when they set further uniforms straight
// afterwards, and hands the build back through the reference because GLProgram::destroy takes it
// later. A program with no active "picture" uniform yields location -1, which glUniform1i ignores,
// so the flat-colour programs can come through here too. A failed build is reported but does not
// stop the caller.
GLuint GLScenesProgram(GLContext& context, std::string_view vs, std::string_view fs, GLProgramBuild& build)
{
    build = GLProgram::build(context, vs, fs, GLProgram::effectAttributes());
    EXPECT_TRUE(build.ok()) << build.message();
    GLDisplay::functions().glUseProgram(build.program);
    GLDisplay::functions().glUniform1i(GLDisplay::functions().glGetUniformLocation(build.program, "picture"), 0);
    return build.program;
}

// The Graphics layer's edge rule, with `tolerance` away from edges: a
// pixel is an edge pixel when its 3 x 3 neighbourhood in either image holds
// a pixel more than 32 away in some channel; an edge pixel matches within
// 24 some pixel of the other image's neighbourhood. Answers the number of
// pixels that fail.
size_t GLScenesMismatches(
    const std::vector<Pixel>& got, const std::vector<Pixel>& want, int w, int h, int tolerance, std::string& first)
{
    // No bounds check here: the callers pass loop coordinates or clamp neighbours first, and both
    // images must hold w x h pixels.
    auto at = [w](const std::vector<Pixel>& image, int x, int y) -> const Pixel& {
        return image[size_t(y) * size_t(w) + size_t(x)];
    };
    auto distance = [](const Pixel& a, const Pixel& b) {
        int d = 0;
        for (int c = 0; c < 4; ++c)
            d = std::max(d, std::abs(a[size_t(c)] - b[size_t(c)]));
        return d;
    };
    size_t bad = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    edge = distance(at(got, nx, ny), at(got, x, y)) > 32
                        || distance(at(want, nx, ny), at(want, x, y)) > 32;
                }
            // The plain comparison decides first. The neighbourhood search is tried just for edge
            // pixels that fail it, which keeps flat areas to the strict tolerance.
            bool ok = distance(at(got, x, y), at(want, x, y)) <= tolerance;
            if (!ok && edge) {
                auto near = [&](const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                            if (distance(at(a, x, y), at(b, nx, ny)) <= 24)
                                return true;
                        }
                    return false;
                };
                // Each image's pixel must find a partner in the other image. A line one pixel out
                // of place passes, while a line that is absent from one image fails.
                ok = near(got, want) && near(want, got);
            }
            if (!ok) {
                // bad is still zero at the first failure, so the message describes the first bad
                // pixel in row order and the later ones are just counted.
                if (!bad) {
                    const Pixel& g = at(got, x, y);
                    const Pixel& e = at(want, x, y);
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " + std::to_string(g[0]) + " "
                        + std::to_string(g[1]) + " " + std::to_string(g[2]) + " " + std::to_string(g[3]) + ", want "
                        + std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]) + " "
                        + std::to_string(e[3]);
                }
                ++bad;
            }
        }
    }
    return bad;
}

TEST(GLScenes, ClearColourShowsInTheLayerAndOpaqueDropsAlpha)
{
    KELMO_REQUIRE_GL();
    // The wanted bytes are the clear colour times 255: 0.2, 0.4 and 0.6 give 51, 102 and 153,
    // while 0.25 gives 63.75, so 64. The second and third cases clear with the same colour and
    // differ in opacity alone. An opaque layer turns alpha 128 into 255 and leaves the colour
    // channels as they were, without dividing them by alpha.
    struct Case {
        bool opaque;
        float colour[4];
        Pixel want;
    } cases[] = {
        { true, { 0.2f, 0.4f, 0.6f, 1 }, { 51, 102, 153, 255 } },
        { false, { 0.25f, 0, 0.125f, 0.5f }, { 64, 0, 32, 128 } },
        { true, { 0.25f, 0, 0.125f, 0.5f }, { 64, 0, 32, 255 } },
        { false, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opaque ? "opaque" : "not opaque");
        Scene scene;
        scene.layer->setOpaque(c.opaque);
        std::string why;
        ASSERT_TRUE(scene.make(40, 30, &why)) << why;
        EXPECT_EQ(scene.layer->contents(), nullptr);
        scene.clear(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        ASSERT_TRUE(scene.present());
        ASSERT_NE(scene.layer->contents(), nullptr);
        EXPECT_EQ(scene.layer->contents()->GetWidth(), 40);
        EXPECT_EQ(scene.layer->contents()->GetHeight(), 30);
        EXPECT_EQ(scene.layer->presentedFrames(), 1u);
        const std::vector<Pixel> pixels = PremultipliedPixels(*scene.layer->contents());
        // ASSERT ends the test at the first wrong channel, where EXPECT could print up to 4800
        // failures for the 40 x 30 frame.
        for (const Pixel& p : pixels)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_NEAR(p[size_t(ch)], c.want[size_t(ch)], 1);
        scene.destroy();
        // The context outlives scene.destroy(), so it can still be asked whether the scene's
        // objects have all been deleted.
        EXPECT_EQ(scene.context->liveObjectCount(), 0u);
    }
}

// (a) The rest quad with the labelled picture under a pass-through shader:
// every presented pixel is the picture's, premultiplied, the right way up.
TEST(GLScenes, RestQuadShowsThePictureUprightAndPremultiplied)
{
    KELMO_REQUIRE_GL();
    for (auto [w, h] : { std::pair { 1024, 768 }, std::pair { 300, 200 } }) {
        for (bool halfAlpha : { false, true }) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + (halfAlpha ? ", half alpha" : ""));
            Scene scene;
            // With an opaque layer the presented alpha would be 255, and the comparison with the
            // source's own alpha below would fail for the half-alpha picture.
            scene.layer->setOpaque(!halfAlpha);
            std::string why;
            ASSERT_TRUE(scene.make(w, h, &why)) << why;
            std::vector<uint8_t> rgba = LabelledPicture(w, h, halfAlpha);
            // The bytes are copied before the move below hands them to the picture; the expected
            // pixels are computed from this copy.
            const std::vector<uint8_t> source = rgba;
            RefPtr<GraphicsImage> picture = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
            ASSERT_TRUE(picture);
            GLProgramBuild build;
            GLScenesProgram(*scene.context, PassThroughVertexShader(), PassThroughFragmentShader(), build);
            const GLuint texture = GLTexture::createFromImage(*scene.context, picture.get());
            scene.clear(0, 0, 0, 0);
            // The quad fills a view of the picture's own size, so each pixel centre falls on a
            // texel centre and filtering mixes in no neighbour. That is why a tolerance of 1 is
            // enough.
            scene.draw(GL_TRIANGLE_STRIP, RestQuad(), texture);
            ASSERT_TRUE(scene.present());
            const std::vector<Pixel> got = PremultipliedPixels(*scene.layer->contents());
            ASSERT_EQ(got.size(), size_t(w) * size_t(h));
            size_t bad = 0;
            // One index serves both images, as both run row by row from the top. A picture
            // uploaded or presented upside down would therefore fail here. Four source bytes
            // belong to each pixel, hence i * 4.
            for (size_t i = 0; i < got.size(); ++i) {
                const uint8_t* s = &source[i * 4];
                // Colours are scaled by their own alpha, so a channel of 200 at alpha 128 is
                // expected as about 100.
                const Pixel want { Premultiply(s[0], s[3]), Premultiply(s[1], s[3]), Premultiply(s[2], s[3]), s[3] };
                for (int ch = 0; ch < 4; ++ch) {
                    if (std::abs(got[i][size_t(ch)] - want[size_t(ch)]) > 1) {
                        // Just the first mismatch is printed, since a wrong 1024 x 768 frame holds
                        // 786432 pixels of four channels each; the total follows in the check
                        // after the loop.
                        if (!bad)
                            ADD_FAILURE() << "pixel " << i % size_t(w) << ", " << i / size_t(w) << " channel " << ch
                                          << ": " << got[i][size_t(ch)] << " against " << want[size_t(ch)];
                        ++bad;
                    }
                }
            }
            EXPECT_EQ(bad, 0u);
            scene.context->deleteObject(GLObjectKind::kTexture, texture);
            GLProgram::destroy(*scene.context, build);
            scene.destroy();
            EXPECT_EQ(scene.context->liveObjectCount(), 0u) << scene.context->liveObjectSummary();
        }
    }
}

// (b) The same quad under the project's shaders, the effects' projection
// and a turn of 30 degrees about y, against the inverse of the projected
// quad's homography sampled bilinearly.
TEST(GLScenes, PerspectiveTurnMatchesTheProjectedHomography)
{
    KELMO_REQUIRE_GL();
    const auto vertexText = Bundle::Resource("VertexShader", "vsh");
    const auto fragmentText = Bundle::Resource("FragmentShader", "fsh");
    ASSERT_TRUE(vertexText && fragmentText);
    struct Size {
        int w, h;
        float fov;
    } sizes[] = { { 1024, 768, 106.24f }, { 768, 1024, 66.47f }, { 400, 400, 90 }, { 300, 200, 112.9067f } };
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        const int w = size.w, h = size.h;
        // The field of view as the effects choose it from the aspect.
        const float aspect = -(float(h) / float(w));
        // The three branches, with aspect = -h/w: 1024 x 768 gives -0.75 and 80 * -0.75 + 166.24 =
        // 106.24; 768 x 1024 gives about -1.333 and 66.47; the square gives exactly -1 and 90. The
        // table's values guard against a slip in this formula, which the projection and the
        // expected frame both use.
        const float fov = aspect == -1 ? 90 : aspect > -1 ? 80 * aspect + 166.24f : -45.34f * aspect + 6.02f;
        EXPECT_NEAR(fov, size.fov, 0.01);
        Scene scene;
        std::string why;
        ASSERT_TRUE(scene.make(w, h, &why)) << why;
        std::vector<uint8_t> rgba = LabelledPicture(w, h, false);
        const std::vector<uint8_t> source = rgba;
        RefPtr<GraphicsImage> picture = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
        GLProgramBuild build;
        const GLuint program = GLScenesProgram(*scene.context, *vertexText, *fragmentText, build);
        const GLFunctions& gl = GLDisplay::functions();
        const GLScenesMatrix projection = GLScenesPerspective(fov, aspect, 0.1f, 100);
        const GLScenesMatrix rotation = GLScenesRotation(float(M_PI) / 6, 0, 1, 0);
        // The uniform called modelView receives the projection matrix. The turn goes into
        // "rotation" and the step back from the eye into "origin", the same three stages the
        // expected corners are taken through below.
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "modelView"), 1, GL_FALSE, projection.data());
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "rotation"), 1, GL_FALSE, rotation.data());
        gl.glUniform4f(gl.glGetUniformLocation(program, "origin"), 0, 0, -1, 1);
        gl.glUniform1f(gl.glGetUniformLocation(program, "aspect"), aspect);
        gl.glUniform1f(gl.glGetUniformLocation(program, "brightness"), 0);
        const GLuint texture = GLTexture::createFromImage(*scene.context, picture.get());
        scene.clear(0, 0, 0, 1);
        scene.draw(GL_TRIANGLE_STRIP, RestQuad(), texture);
        ASSERT_TRUE(scene.present());
        const std::vector<Pixel> got = PremultipliedPixels(*scene.layer->contents());

        // The corners through the shader's arithmetic, to pixels (y down).
        const double fillX = -1.0 / projection[0], fillY = 1.0 / projection[5];
        // Corners are kept in the strip's order: top left, top right, bottom left, bottom right.
        // fillX and fillY are half the width and height that exactly fill the view one unit from
        // the eye. The minus sign in fillX cancels the negative projection[0], so both are
        // positive.
        double corner[4][2];
        const double st[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
        for (int i = 0; i < 4; ++i) {
            const double x = -1 + 2 * st[i][0], y = -1 + 2 * st[i][1];
            // Both coordinates are negated. For x this undoes the mirroring of the projection; for
            // y it puts t = 0 at the top. Without the turn, the corner (0, 0) would come out at
            // pixel (0, 0).
            std::array<double, 4> eye = GLScenesApply(rotation, { -x * fillX, -y * fillY, 0, 1 });
            // The step back comes after the rotation, so the quad turns about its own middle and
            // not about the eye.
            eye[2] += -1;
            const std::array<double, 4> clip = GLScenesApply(projection, eye);
            // The divide by w makes the perspective, and the y line flips from GL's upward axis to
            // rows from the top. At 1024 x 768 the top left corner has w of about 1.5 and lands
            // near (216, 128); the right edge has w of about 0.5 and falls beyond the right side
            // of the frame.
            corner[i][0] = (clip[0] / clip[3] + 1) / 2 * w;
            corner[i][1] = (1 - clip[1] / clip[3]) / 2 * h;
        }
        // The homography taking (s, t) to pixels, from its four corners
        // (the unit square's standard solution), and its inverse.
        const double x0 = corner[0][0], y0 = corner[0][1], x1 = corner[1][0], y1 = corner[1][1];
        // The solution wants the corners in order around the quad, so strip corner 3 comes before
        // strip corner 2. Taking them in strip order would describe a quad that crosses itself.
        const double x2 = corner[3][0], y2 = corner[3][1], x3 = corner[2][0], y3 = corner[2][1];
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        const double den = dx1 * dy2 - dx2 * dy1;
        const double g = (sx * dy2 - dx2 * sy) / den, hh = (dx1 * sy - sx * dy1) / den;
        // A point (s, t) maps to ((a s + b t + c) / (g s + hh t + 1), (d s + e t + f) / (g s + hh
        // t + 1)). At (1, 0) the numerator of x is x1 + g x1 and the divisor 1 + g, which gives x1
        // back. Were the quad a parallelogram, sx, sy, g and hh would be zero and the mapping
        // affine.
        const double a = x1 - x0 + g * x1, b = x3 - x0 + hh * x3, c = x0;
        const double d = y1 - y0 + g * y1, e = y3 - y0 + hh * y3, f = y0;
        // Inverse by the adjugate.
        const double A = e - f * hh, B = c * hh - b, C = b * f - c * e;
        // The adjugate is not divided by the determinant, because that common factor cancels when
        // s and t are divided by q below.
        const double D = f * g - d, E = a - c * g, F = c * d - a * f;
        const double G = d * hh - e * g, H = b * g - a * hh, I = a * e - b * d;
        // Pixels the quad does not reach keep this opaque black, the colour the scene is cleared
        // to. The loop writes three channels, so alpha stays 255 inside the quad too.
        std::vector<Pixel> want(size_t(w) * size_t(h), Pixel { 0, 0, 0, 255 });
        // Coordinates past the picture repeat its border texels, so the bilinear sum needs no
        // special case at the rim.
        auto texel = [&](int x, int y, int ch) {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            return double(source[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(ch)]);
        };
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                // GL samples at pixel centres, hence the half; leaving it out would shift the
                // whole expected picture by half a pixel.
                const double u = px + 0.5, v = py + 0.5;
                const double q = G * u + H * v + I;
                const double s = (A * u + B * v + C) / q, t = (D * u + E * v + F) / q;
                if (s < 0 || s > 1 || t < 0 || t > 1)
                    continue;
                // Texel centres also lie at halves. With w = 400, s = 0.5 gives tx = 199.5, an
                // equal mix of texels 199 and 200. Near s = 0, tx drops to -0.5, where floor gives
                // -1 while a plain cast to int would give 0 and a negative weight.
                const double tx = s * w - 0.5, ty = t * h - 0.5;
                const int ix = int(std::floor(tx)), iy = int(std::floor(ty));
                const double fx = tx - ix, fy = ty - iy;
                Pixel& out = want[size_t(py) * size_t(w) + size_t(px)];
                for (int ch = 0; ch < 3; ++ch) {
                    const double value = texel(ix, iy, ch) * (1 - fx) * (1 - fy) + texel(ix + 1, iy, ch) * fx * (1 - fy)
                        + texel(ix, iy + 1, ch) * (1 - fx) * fy + texel(ix + 1, iy + 1, ch) * fx * fy;
                    out[size_t(ch)] = int(std::lround(value));
                }
            }
        }
        std::string first;
        // Away from edges the frames may differ by 2, which leaves room for the GL's coarser
        // filtering weights; at the picture's sharp borders and the quad's outline the
        // neighbourhood rule takes over.
        EXPECT_EQ(GLScenesMismatches(got, want, w, h, 2, first), 0u) << "first at " << first;
        // The turn is seen: one side edge, brought nearer, is much taller
        // than the other.
        const double leftEdge = std::abs(corner[2][1] - corner[0][1]),
                     rightEdge = std::abs(corner[3][1] - corner[1][1]);
        // Height on screen goes with 1/w. At 1024 x 768 the half-width is about 1, so the side
        // edges lie at depths of about 0.5 and 1.5 and their heights differ threefold. At 768 x
        // 1024 the ratio is still about 2.5, so 1.5 leaves room and yet rules out an unturned
        // quad.
        EXPECT_GT(std::max(leftEdge, rightEdge), 1.5 * std::min(leftEdge, rightEdge));
        scene.context->deleteObject(GLObjectKind::kTexture, texture);
        GLProgram::destroy(*scene.context, build);
        scene.destroy();
        EXPECT_EQ(scene.context->liveObjectCount(), 0u);
    }
}

// The poses the effects rely on, through the project's shaders: the rest
// quad, the Ferris wheel's first pose and the Vortex sheet's first and last
// all fill the view, the first three with the picture upright and
// unmirrored; and a triangle clockwise in the effects' x-y plane faces the
// viewer under GL's default front face.
TEST(GLScenes, ProjectShadersMeetTheEffectsPoses)
{
    KELMO_REQUIRE_GL();
    const auto vertexText = Bundle::Resource("VertexShader", "vsh");
    const auto fragmentText = Bundle::Resource("FragmentShader", "fsh");
    ASSERT_TRUE(vertexText && fragmentText);
    GLScenesMatrix identity {};
    identity[0] = identity[5] = identity[10] = identity[15] = 1;
    // The step back of one unit sits in the matrix's translation here, element 14 in column order,
    // and the pose's origin is zero. The rest pose does the reverse, and both must give the same
    // frame.
    GLScenesMatrix backOne = identity;
    backOne[14] = -1;
    const GLScenesMatrix halfTurn = GLScenesRotation(float(M_PI), 0, 1, 0);
    struct Pose {
        const char* name;
        const GLScenesMatrix* rotation;
        float origin[4];
        // The sheet hinges on its left edge instead of its middle: x runs from 0 to 2, and the
        // origin's x of 1 or -1 centres it in the view again, before and after the half turn.
        bool sheet; // the Vortex sheet: x from 0 to 2
        bool mirrored;
    } poses[] = {
        { "rest", &identity, { 0, 0, -1, 1 }, false, false },
        { "Ferris wheel's first", &backOne, { 0, 0, 0, 1 }, false, false },
        { "Vortex sheet's first", &identity, { 1, 0, -1, 1 }, true, false },
        { "Vortex sheet's last", &halfTurn, { -1, 0, -1, 1 }, true, true },
    };
    // Neither size is square, so the field-of-view formula below leaves out the branch for an
    // aspect of exactly -1.
    for (auto [w, h] : { std::pair { 1024, 768 }, std::pair { 768, 1024 } }) {
        Scene scene;
        std::string why;
        ASSERT_TRUE(scene.make(w, h, &why)) << why;
        std::vector<uint8_t> rgba = LabelledPicture(w, h, false);
        const std::vector<uint8_t> source = rgba;
        RefPtr<GraphicsImage> picture = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
        GLProgramBuild build;
        const GLuint program = GLScenesProgram(*scene.context, *vertexText, *fragmentText, build);
        const GLFunctions& gl = GLDisplay::functions();
        const float aspect = -(float(h) / float(w));
        const float fov = aspect > -1 ? 80 * aspect + 166.24f : -45.34f * aspect + 6.02f;
        const GLScenesMatrix projection = GLScenesPerspective(fov, aspect, 0.1f, 100);
        // The aspect and brightness uniforms are not set in this test, so they hold zero, the
        // value GL gives uniforms when a program is linked.
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "modelView"), 1, GL_FALSE, projection.data());
        const GLuint texture = GLTexture::createFromImage(*scene.context, picture.get());
        for (const Pose& pose : poses) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", " + pose.name);
            gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "rotation"), 1, GL_FALSE, pose.rotation->data());
            gl.glUniform4f(gl.glGetUniformLocation(program, "origin"), pose.origin[0], pose.origin[1], pose.origin[2],
                pose.origin[3]);
            std::array<Vertex, 4> quad = RestQuad();
            if (pose.sheet) {
                // s is 0 on the left edge and 1 on the right, so the vertices move to x = 0 and x
                // = 2 while their texture coordinates stay as they are.
                for (Vertex& v : quad)
                    v.x = 2 * v.s;
            }
            scene.clear(0, 0, 0, 0);
            scene.draw(GL_TRIANGLE_STRIP, quad, texture);
            ASSERT_TRUE(scene.present());
            const std::vector<Pixel> got = PremultipliedPixels(*scene.layer->contents());
            size_t bad = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // After the half turn the sheet is seen from behind, so screen column 0 must
                    // show the picture's last column: 1023 at a width of 1024.
                    const int sx = pose.mirrored ? w - 1 - x : x;
                    const uint8_t* p = &source[(size_t(y) * size_t(w) + size_t(sx)) * 4];
                    const Pixel& g = got[size_t(y) * size_t(w) + size_t(x)];
                    for (int ch = 0; ch < 4; ++ch)
                        bad += std::abs(g[size_t(ch)] - int(p[ch])) > 1;
                }
            }
            EXPECT_EQ(bad, 0u);
        }
        // Facing: a triangle clockwise in x-y (y up) shows with back faces
        // culled; the same triangle counter-clockwise does not.
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "rotation"), 1, GL_FALSE, identity.data());
        gl.glUniform4f(gl.glGetUniformLocation(program, "origin"), 0, 0, -1, 1);
        gl.glEnable(GL_CULL_FACE);
        gl.glCullFace(GL_BACK);
        for (bool clockwise : { true, false }) {
            SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
            // The projection mirrors x, which reverses the winding: this clockwise triangle
            // arrives on screen counter-clockwise, GL's default front face. All three vertices
            // carry the texture coordinate (0.5, 0.5), so the triangle has one flat colour and the
            // middle pixel is enough to tell whether it was drawn.
            std::array<Vertex, 3> triangle { { { -0.5f, -0.5f, 0, 0.5f, 0.5f, 1 }, { 0, 0.5f, 0, 0.5f, 0.5f, 1 },
                { 0.5f, -0.5f, 0, 0.5f, 0.5f, 1 } } };
            // Swapping two vertices reverses the winding and keeps the same outline, so a
            // difference in the result can come from culling alone.
            if (!clockwise)
                std::swap(triangle[1], triangle[2]);
            scene.clear(0, 0, 0, 0);
            scene.draw(GL_TRIANGLES, triangle, texture);
            ASSERT_TRUE(scene.present());
            const std::vector<Pixel> got = PremultipliedPixels(*scene.layer->contents());
            // The picture's middle (red and green near 128) or the clear black.
            EXPECT_EQ(got[size_t(h / 2) * size_t(w) + size_t(w / 2)][0] > 100, clockwise);
        }
        gl.glDisable(GL_CULL_FACE);
        scene.context->deleteObject(GLObjectKind::kTexture, texture);
        GLProgram::destroy(*scene.context, build);
        scene.destroy();
        EXPECT_EQ(scene.context->liveObjectCount(), 0u);
    }
}

// Positions are taken as clip coordinates with w = 1. The tests therefore place vertices directly
// between -1 and 1 with y up, and z reaches the depth test without any perspective.
const char* GLScenesFlatVertexShader()
{
    return "attribute vec3 vertexCoords;\n"
           "attribute vec2 vertexTexture;\n"
           "attribute float vertexAlpha;\n"
           "void main() { gl_Position = vec4(vertexCoords, 1.0); }\n";
}

// (c) Blending of two half-alpha quads under the effects' two functions.
TEST(GLScenes, BlendingOfTwoQuadsFollowsItsFormula)
{
    KELMO_REQUIRE_GL();
    const int w = 90, h = 30;
    struct Case {
        const char* name;
        GLenum destination;
    } cases[] = { { "ONE, ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA },
        { "ONE, ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA } };
    // Both colours are premultiplied, which is why the source factor is ONE: red 0.5 at alpha 0.5
    // is full red at half cover.
    const double first[4] = { 0.5, 0, 0, 0.5 }, second[4] = { 0, 0, 0.25, 0.25 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.layer->setOpaque(false);
        std::string why;
        ASSERT_TRUE(scene.make(w, h, &why)) << why;
        GLProgramBuild build;
        const GLuint program = GLScenesProgram(*scene.context, GLScenesFlatVertexShader(), FlatFragmentShader(), build);
        const GLFunctions& gl = GLDisplay::functions();
        const GLint colour = gl.glGetUniformLocation(program, "colour");
        scene.clear(0, 0, 0, 0);
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(GL_ONE, c.destination);
        // The first quad covers the left two thirds, the second the right.
        gl.glUniform4f(colour, float(first[0]), float(first[1]), float(first[2]), float(first[3]));
        // x = 1/3 falls on column 60 of 90 and x = -1/3 on column 30, so the quads overlap in the
        // middle third and each has a third to itself.
        scene.draw(GL_TRIANGLE_STRIP,
            std::array<Vertex, 4> { { { -1, -1, 0, 0, 0, 1 }, { 1.0f / 3, -1, 0, 0, 0, 1 }, { -1, 1, 0, 0, 0, 1 },
                { 1.0f / 3, 1, 0, 0, 0, 1 } } },
            0);
        gl.glUniform4f(colour, float(second[0]), float(second[1]), float(second[2]), float(second[3]));
        scene.draw(GL_TRIANGLE_STRIP,
            std::array<Vertex, 4> { { { -1.0f / 3, -1, 0, 0, 0, 1 }, { 1, -1, 0, 0, 0, 1 },
                { -1.0f / 3, 1, 0, 0, 0, 1 }, { 1, 1, 0, 0, 0, 1 } } },
            0);
        gl.glDisable(GL_BLEND);
        ASSERT_TRUE(scene.present());
        const std::vector<Pixel> got = PremultipliedPixels(*scene.layer->contents());
        auto blend = [&](const double* src, const double* dst) {
            std::array<double, 4> out {};
            for (int ch = 0; ch < 4; ++ch) {
                const double factor = c.destination == GL_ONE_MINUS_SRC_ALPHA ? 1 - src[3] : 1 - dst[3];
                out[size_t(ch)] = src[ch] + dst[ch] * factor;
            }
            return out;
        };
        const double clear[4] = { 0, 0, 0, 0 };
        const std::array<double, 4> left = blend(first, clear);
        // The overlap separates the two functions. With ONE_MINUS_SRC_ALPHA the first colour is
        // kept at 0.75, giving red 0.375, blue 0.25 and alpha 0.625. With ONE_MINUS_DST_ALPHA it
        // is kept at 0.5, giving 0.25, 0.25 and 0.5. Over the clear background both give the plain
        // source colour.
        const std::array<double, 4> middle = blend(second, left.data());
        const std::array<double, 4> right = blend(second, clear);
        // One column from inside each third, well away from the boundaries at 30 and 60, where a
        // rounding of coverage could matter.
        for (int x : { 5, 45, 85 }) {
            const std::array<double, 4>& want = x < 30 ? left : x < 60 ? middle : right;
            const Pixel& p = got[size_t(15) * size_t(w) + size_t(x)];
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_NEAR(p[size_t(ch)], want[size_t(ch)] * 255, 1) << "x " << x << " channel " << ch;
        }
        GLProgram::destroy(*scene.context, build);
        scene.destroy();
    }
}

TEST(GLScenes, CullingKeepsTheFacingTriangle)
{
    KELMO_REQUIRE_GL();
    const int w = 80, h = 40;
    // Left: clockwise on screen; right: counter-clockwise.
    const std::array<Vertex, 6> triangles { { { -0.9f, -0.8f, 0, 0, 0, 1 }, { -0.5f, 0.8f, 0, 0, 0, 1 },
        { -0.1f, -0.8f, 0, 0, 0, 1 }, { 0.1f, -0.8f, 0, 0, 0, 1 }, { 0.9f, -0.8f, 0, 0, 0, 1 },
        { 0.5f, 0.8f, 0, 0, 0, 1 } } };
    // A cull value of 0 stands for culling left off, the control case that proves both triangles
    // can be seen. GL's default front face is counter-clockwise, so culling back faces removes the
    // left triangle and culling front faces the right one.
    struct Case {
        GLenum cull;
        bool leftShows, rightShows;
    } cases[] = { { 0, true, true }, { GL_BACK, false, true }, { GL_FRONT, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cull);
        Scene scene;
        std::string why;
        ASSERT_TRUE(scene.make(w, h, &why)) << why;
        GLProgramBuild build;
        const GLuint program = GLScenesProgram(*scene.context, GLScenesFlatVertexShader(), FlatFragmentShader(), build);
        const GLFunctions& gl = GLDisplay::functions();
        gl.glUniform4f(gl.glGetUniformLocation(program, "colour"), 1, 1, 1, 1);
        scene.clear(0, 0, 0, 1);
        if (c.cull) {
            gl.glEnable(GL_CULL_FACE);
            gl.glCullFace(c.cull);
        }
        scene.draw(GL_TRIANGLES, triangles, 0);
        gl.glDisable(GL_CULL_FACE);
        ASSERT_TRUE(scene.present());
        const std::vector<Pixel> got = PremultipliedPixels(*scene.layer->contents());
        // The centroids of the two triangles (rows from the top).
        EXPECT_EQ(got[size_t(22) * size_t(w) + 20][0] == 255, c.leftShows);
        // Columns 20 and 60 of 80 are x = -0.5 and 0.5, the columns of the two apexes, so the
        // sampled points lie well inside the triangles and do not depend on how edges are filled.
        EXPECT_EQ(got[size_t(22) * size_t(w) + 60][0] == 255, c.rightShows);
        GLProgram::destroy(*scene.context, build);
        scene.destroy();
    }
}

// Two quads crossing at the middle under the 16-bit depth test: each column
// shows the nearer one, whichever was drawn last.
TEST(GLScenes, DepthTestShowsTheNearerOfTwoCrossingQuads)
{
    KELMO_REQUIRE_GL();
    const int w = 200, h = 20;
    for (bool redFirst : { true, false }) {
        SCOPED_TRACE(redFirst ? "red drawn first" : "green drawn first");
        Scene scene;
        std::string why;
        ASSERT_TRUE(scene.make(w, h, &why)) << why;
        const GLFunctions& gl = GLDisplay::functions();
        GLint depthBits = 0;
        gl.glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        // The width of the band of columns skipped below is reckoned for 16 bits, so another depth
        // format has to be noticed here.
        EXPECT_EQ(depthBits, 16);
        GLProgramBuild build;
        const GLuint program = GLScenesProgram(*scene.context, GLScenesFlatVertexShader(), FlatFragmentShader(), build);
        const GLint colour = gl.glGetUniformLocation(program, "colour");
        scene.clear(0, 0, 0, 1);
        gl.glEnable(GL_DEPTH_TEST);
        // GL_LESS lets a fragment through when it is strictly nearer than what is stored, so at
        // equal depth the quad drawn first would stay. Running both drawing orders shows that the
        // result comes from depth and not from order.
        gl.glDepthFunc(GL_LESS);
        // Red runs from z -0.5 at the left to 0.5 at the right; green the
        // other way.
        const std::array<Vertex, 4> red { { { -1, -1, -0.5f, 0, 0, 1 }, { 1, -1, 0.5f, 0, 0, 1 },
            { -1, 1, -0.5f, 0, 0, 1 }, { 1, 1, 0.5f, 0, 0, 1 } } };
        const std::array<Vertex, 4> green { { { -1, -1, 0.5f, 0, 0, 1 }, { 1, -1, -0.5f, 0, 0, 1 },
            { -1, 1, 0.5f, 0, 0, 1 }, { 1, 1, -0.5f, 0, 0, 1 } } };
        for (int pass = 0; pass < 2; ++pass) {
            // With redFirst the passes draw red then green; without it, pass 0 compares true with
            // false and draws green, and pass 1 draws red.
            const bool drawRed = (pass == 0) == redFirst;
            gl.glUniform4f(colour, drawRed ? 1 : 0, drawRed ? 0 : 1, 0, 1);
            scene.draw(GL_TRIANGLE_STRIP, drawRed ? red : green, 0);
        }
        gl.glDisable(GL_DEPTH_TEST);
        ASSERT_TRUE(scene.present());
        const std::vector<Pixel> got = PremultipliedPixels(*scene.layer->contents());
        size_t bad = 0;
        for (int x = 0; x < w; ++x) {
            const double ndc = (x + 0.5) / w * 2 - 1;
            // With w = 1 depth runs linearly across the view, so half the column's x gives it.
            // Window depth is (z + 1) / 2, which is why the difference is halved below. The
            // columns nearest the middle, 99 and 100, have x of -0.005 and 0.005 and depths 0.0025
            // apart, far more than 2 / 65535, so at this width no column is skipped.
            const double zRed = 0.5 * ndc, zGreen = -0.5 * ndc;
            // Columns whose two depths round to one 16-bit value may show either.
            if (std::abs(zRed - zGreen) / 2 < 2.0 / 65535)
                continue;
            // Depth does not change with y, so one row stands for the whole frame.
            const Pixel& p = got[size_t(10) * size_t(w) + size_t(x)];
            const bool redWins = zRed < zGreen;
            if (p[0] != (redWins ? 255 : 0) || p[1] != (redWins ? 0 : 255))
                ++bad;
        }
        EXPECT_EQ(bad, 0u);
        GLProgram::destroy(*scene.context, build);
        scene.destroy();
    }
}

// A window holding a GL view shows the presented frame where the view is,
// as the layer's contents hold it.
TEST(GLScenes, WindowRenderShowsThePresentedFrame)
{
    KELMO_REQUIRE_GL();
    UITestHarness harness;
    Ref<GLLayerView> view = GLLayerView::Create({ 10, 20, 120, 80 });
    harness.window().addSubview(view);
    // The layer follows the view's bounds.
    EXPECT_EQ(view->glLayer().bounds().width, 120);
    EXPECT_EQ(view->glLayer().bounds().height, 80);

    // Never presented: transparent, the window's white shows through.
    RefPtr<GraphicsContext> before = harness.render(1);
    ASSERT_TRUE(before);
    // The window's colour where the view lies, taken before the first present. It is compared
    // later to show that the pixel really changed.
    const GraphicsPixel blank = before->GetPixel(50, 50);

    RefPtr<GLContext> context = GLContext::Create(GLContext::API::kGLES2);
    ASSERT_TRUE(context);
    GLContext::setCurrentContext(context.get());
    const GLFunctions& gl = GLDisplay::functions();
    const GLuint colour = context->genRenderbuffer();
    gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // The renderbuffer takes its storage from the view's layer, which ties the later present to
    // this view. It is addressed through the binding point, so it has to be bound first.
    ASSERT_TRUE(context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, &view->glLayer()));
    const GLuint framebuffer = context->genFramebuffer();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl.glViewport(0, 0, 120, 80);
    gl.glClearColor(0, 0, 1, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    // A red band over the top quarter of the view (GL's y runs up).
    gl.glEnable(GL_SCISSOR_TEST);
    // The scissor confines the second clear to GL rows 60 to 79, the top 20 of the view. With the
    // view at y = 20 in the window, the band covers window rows 20 to 39.
    gl.glScissor(0, 60, 120, 20);
    gl.glClearColor(1, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(context->presentRenderbuffer(GL_RENDERBUFFER));

    RefPtr<GraphicsContext> after = harness.render(1);
    ASSERT_TRUE(after);
    const GraphicsPixel inside = after->GetPixel(50, 50);
    EXPECT_EQ(inside, (GraphicsPixel { 0, 0, 255, 255 }));
    EXPECT_NE(inside, blank);
    // Window row 25 is the view's row 5, inside the red band, and row 95 is the view's row 75, in
    // the blue. A frame shown upside down would swap the two colours.
    EXPECT_EQ(after->GetPixel(50, 25), (GraphicsPixel { 255, 0, 0, 255 }));
    EXPECT_EQ(after->GetPixel(50, 95), (GraphicsPixel { 0, 0, 255, 255 }));
    // Outside the view the window is as before.
    EXPECT_EQ(after->GetPixel(5, 5), before->GetPixel(5, 5));
    // The view ends at x = 10 + 120 = 130, so column 135 lies just to its right.
    EXPECT_EQ(after->GetPixel(135, 60), before->GetPixel(135, 60));

    context->deleteObject(GLObjectKind::kFramebuffer, framebuffer);
    context->deleteObject(GLObjectKind::kRenderbuffer, colour);
    // Both objects were made and deleted through the context, so its count has to return to zero
    // before it is let go.
    EXPECT_EQ(context->liveObjectCount(), 0u);
    // A finished run's view keeps showing its last frame after its
    // context has gone.
    GLContext::setCurrentContext(nullptr);
    // Drops the test's own reference once the context is no longer current. The render that
    // follows has to take the frame from the layer's contents, with the GL objects it was drawn
    // into already deleted.
    context = nullptr;
    RefPtr<GraphicsContext> finished = harness.render(1);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->GetPixel(50, 50), (GraphicsPixel { 0, 0, 255, 255 }));
    EXPECT_EQ(finished->GetPixel(50, 25), (GraphicsPixel { 255, 0, 0, 255 }));
    view->removeFromSuperview();
}

} // namespace

} // namespace kelmo::GLTestSupport
