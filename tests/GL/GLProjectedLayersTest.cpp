// Layers under perspective, a second renderer: Mesa's GL ES draws each
// single-sided card as a textured quad with the card's own 4×4 matrix to the
// stage (perspective-correct sampling, back faces culled by the GL), and the
// layer compositor's frame of the same card must agree off the outline
// (GL draws no antialiased edge): inside by the Graphics layer's edge rule,
// outside with nothing drawn.

#include "GLTestSupport.h"

#include "Platform/UI/CALayer.h"
#include "Platform/UI/UITestHarness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace kelmo::GLTestSupport {

namespace {

// The stage, the GL frame and the rendered image share the 240 x 180 size, so Compare can match
// pixels index by index. At rest the centred card leaves 60 pixels free on the left and right and
// 50 above and below, which gives the outside check something to count.
constexpr int kWidth = 240, kHeight = 180, kCardWidth = 120, kCardHeight = 80;

// After the GL divides by p.w, x becomes 2x/width - 1 and y becomes 1 - 2y/height, so the stage
// point (120, 90) lands at the middle of the view and y = 0 at its top. The clip z is 0, so the
// near and far planes cut nothing off a card that lies in front of the viewer.
const char* CardVertexShader()
{
    // Layer points through the card's matrix to stage pixels (y down),
    // then to clip space keeping w, so the GL divides and interpolates.
    return "attribute vec3 vertexCoords;\n"
           "attribute vec2 vertexTexture;\n"
           "attribute float vertexAlpha;\n"
           "uniform mat4 layerToStage;\n"
           "uniform vec2 stageSize;\n"
           "varying vec2 textureCoord;\n"
           "varying float fragmentAlpha;\n"
           "void main() {\n"
           "  vec4 p = layerToStage * vec4(vertexCoords.xy, 0.0, 1.0);\n"
           "  gl_Position = vec4(2.0 * p.x / stageSize.x - p.w, p.w - 2.0 * p.y / stageSize.y, 0.0, p.w);\n"
           "  textureCoord = vertexTexture;\n"
           "  fragmentAlpha = vertexAlpha;\n"
           "}\n";
}

// Four blocks of colour and a white cross, opaque.
std::vector<uint8_t> CardPicture()
{
    std::vector<uint8_t> rgba(size_t(kCardWidth) * kCardHeight * 4);
    for (int y = 0; y < kCardHeight; ++y) {
        for (int x = 0; x < kCardWidth; ++x) {
            uint8_t* p = &rgba[(size_t(y) * kCardWidth + size_t(x)) * 4];
            const bool right = x >= kCardWidth / 2, bottom = y >= kCardHeight / 2;
            const std::array<uint8_t, 3> colour = !right && !bottom ? std::array<uint8_t, 3> { 200, 30, 30 }
                : right && !bottom                                  ? std::array<uint8_t, 3> { 30, 30, 200 }
                : !right                                            ? std::array<uint8_t, 3> { 30, 160, 30 }
                                                                    : std::array<uint8_t, 3> { 230, 190, 20 };
            // The bars are five pixels thick: columns 38 to 42 and rows 24 to 28, since 80 / 3 is
            // 26 in integers. They sit off centre, so a mirrored or flipped card differs from the
            // right one in the cross as well as in the block colours.
            const bool cross = std::abs(x - kCardWidth / 3) < 3 || std::abs(y - kCardHeight / 3) < 3;
            p[0] = cross ? 250 : colour[0];
            p[1] = cross ? 250 : colour[1];
            p[2] = cross ? 250 : colour[2];
            p[3] = 255;
        }
    }
    return rgba;
}

// The largest difference in one channel, alpha included, and not a sum: {200, 30, 30, 255} against
// {205, 28, 30, 255} is 5.
int Distance(const Pixel& a, const Pixel& b)
{
    int d = 0;
    for (size_t c = 0; c < 4; ++c)
        d = std::max(d, std::abs(a[c] - b[c]));
    return d;
}

// A pixel on the outline, whose neighbourhood in GL's frame is neither wholly opaque nor wholly
// empty, enters none of the counts.
struct Comparison {
    size_t inside = 0, outside = 0, badInside = 0, badOutside = 0;
    std::string first;
};

// Pixels whose 3 × 3 neighbourhood in GL's frame is wholly covered compare
// by the edge rule (an edge pixel within 24 of some pixel of the other
// frame's neighbourhood, both ways; others within 8); wholly uncovered ones
// must be empty in ours too.
Comparison Compare(const std::vector<Pixel>& ours, const std::vector<Pixel>& gl)
{
    Comparison out;
    auto at = [](const std::vector<Pixel>& image, int x, int y) -> const Pixel& {
        // Coordinates past the border are pulled back to it, so a border pixel's neighbourhood
        // repeats its own row or column and nothing is read out of range.
        return image[size_t(std::clamp(y, 0, kHeight - 1)) * kWidth + size_t(std::clamp(x, 0, kWidth - 1))];
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool covered = true, empty = true, edge = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int a = at(gl, x + dx, y + dy)[3];
                    covered = covered && a == 255;
                    empty = empty && a == 0;
                    // A jump of more than 32 in either frame makes the pixel an edge pixel, so a
                    // colour border that falls one pixel apart in the two frames is recognised
                    // from both sides.
                    edge = edge || Distance(at(gl, x + dx, y + dy), at(gl, x, y)) > 32
                        || Distance(at(ours, x + dx, y + dy), at(ours, x, y)) > 32;
                }
            }
            const Pixel& o = at(ours, x, y);
            const Pixel& g = at(gl, x, y);
            bool ok = true;
            if (covered) {
                ++out.inside;
                ok = Distance(o, g) <= 8;
                if (!ok && edge) {
                    auto near = [&](const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if (Distance(at(a, x, y), at(b, x + dx, y + dy)) <= 24)
                                    return true;
                        return false;
                    };
                    // Both directions are needed. With one alone, a thin line present in one frame
                    // and missing from the other could pass, as its neighbours would still find
                    // their own colour nearby.
                    ok = near(ours, gl) && near(gl, ours);
                }
                out.badInside += !ok;
            } else if (empty) {
                ++out.outside;
                ok = o[3] <= 8;
                out.badOutside += !ok;
            }
            if (!ok && out.first.empty())
                out.first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): ours " + std::to_string(o[0]) + " "
                    + std::to_string(o[1]) + " " + std::to_string(o[2]) + " " + std::to_string(o[3]) + ", GL "
                    + std::to_string(g[0]) + " " + std::to_string(g[1]) + " " + std::to_string(g[2]) + " "
                    + std::to_string(g[3]);
        }
    }
    return out;
}

} // namespace

TEST(GLProjectedLayers, CardsUnderPerspectiveMatchTheGLsQuads)
{
    KELMO_REQUIRE_GL();
    Scene scene;
    std::string why;
    ASSERT_TRUE(scene.make(kWidth, kHeight, &why)) << why;
    // Compare sorts pixels by GL's alpha. An opaque layer presents alpha 255 everywhere, which
    // would make the whole stage count as covered.
    scene.layer->setOpaque(false);
    GLProgramBuild build = GLProgram::build(
        *scene.context, CardVertexShader(), PassThroughFragmentShader(), GLProgram::effectAttributes());
    ASSERT_TRUE(build.ok()) << build.message();
    const GLFunctions& gl = GLDisplay::functions();
    gl.glUseProgram(build.program);
    gl.glUniform1i(gl.glGetUniformLocation(build.program, "picture"), 0);
    gl.glUniform2f(gl.glGetUniformLocation(build.program, "stageSize"), float(kWidth), float(kHeight));
    RefPtr<GraphicsImage> picture = GraphicsImage::CreateFromRGBA(kCardWidth, kCardHeight, CardPicture());
    ASSERT_TRUE(picture);
    const GLuint texture = GLTexture::createFromImage(*scene.context, picture.get());
    // Front faces wind clockwise on screen, as the card's own corners do.
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(GL_BACK);
    gl.glFrontFace(GL_CW);

    UIScreenProfile profile;
    profile.portraitSize = { kWidth, kHeight };
    profile.scale = 1;
    UITestHarness harness(profile);
    Ref<CALayer> stage = CALayer::Create();
    stage->setFrame({ 0, 0, kWidth, kHeight });
    CATransform3D perspective;
    // A point at height z gets w = 1 - z/500. The card moved 120 nearer has w 0.76 at its centre
    // and grows by about 1.32; the one moved back 300 has w 1.6 and shrinks to 0.625.
    perspective.m34 = -1.0 / 500;
    stage->setSublayerTransform(perspective);
    Ref<CALayer> card = CALayer::Create();
    card->setBounds({ 0, 0, kCardWidth, kCardHeight });
    card->setPosition({ kWidth / 2.0, kHeight / 2.0 });
    card->setContents(picture);
    // This is the compositor's counterpart of the GL's back-face culling. The counts of inside
    // pixels come from GL's frame, so a back drawn here by the compositor would show up as
    // badOutside.
    card->setDoubleSided(false);
    stage->addSublayer(*card);

    struct Case {
        const char* what;
        CATransform3D transform;
        bool drawn;
    };
    const double pi = 3.14159265358979323846;
    // Angles are in radians: 0.87 is just under 50°, -1.22 is about -70° and pi * 0.56 is 100.8°.
    // The card turns about a centre straight in front of the viewer, so its back shows once a
    // plain turn passes 90°.
    const Case cases[] = {
        { "at rest", CATransform3D(), true },
        { "turned 50° about y", CATransform3D::Rotation(0.87, 0, 1, 0), true },
        { "turned −70° about x", CATransform3D::Rotation(-1.22, 1, 0, 0), true },
        { "turned about a slanted axis and moved nearer",
            CATransform3D::Concat(CATransform3D::Rotation(0.7, 1, 1, 0.3), CATransform3D::Translation(10, -5, 120)),
            true },
        { "moved back and turned about y",
            CATransform3D::Concat(CATransform3D::Rotation(-0.9, 0, 1, 0), CATransform3D::Translation(0, 0, -300)),
            true },
        { "turned 120° about y: its back", CATransform3D::Rotation(pi * 2 / 3, 0, 1, 0), false },
        { "turned 100° about x: its back", CATransform3D::Rotation(pi * 0.56, 1, 0, 0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card->setTransform(c.transform);
        // Each case renders into a fresh context, so nothing of the previous card is left in the
        // frame.
        RefPtr<GraphicsContext> frame = GraphicsContext::CreateImageContext({ kWidth, kHeight }, 1);
        ASSERT_TRUE(frame);
        stage->renderInContext(*frame);
        RefPtr<GraphicsImage> oursImage = frame->CreateImageSnapshot();
        ASSERT_TRUE(oursImage);
        const std::vector<Pixel> ours = PremultipliedPixels(*oursImage);

        const CATransform3D m = card->transform3DToSuperlayer();
        const std::array<double, 16> v = m.Values();
        std::array<float, 16> column {};
        // Row-vector m11…m44 read column by column is the column-vector
        // matrix the shader multiplies by.
        for (size_t i = 0; i < 16; ++i)
            column[i] = float(v[i]);
        gl.glUseProgram(build.program);
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(build.program, "layerToStage"), 1, GL_FALSE, column.data());
        const float w = kCardWidth, h = kCardHeight;
        // The corners are in layer points, not clip coordinates, so the matrix has to bring in
        // position and perspective. The order is top left, top right, bottom left, bottom right,
        // which makes the strip's first triangle clockwise on screen.
        const std::array<Vertex, 4> quad { { { 0, 0, 0, 0, 0, 1 }, { w, 0, 0, 1, 0, 1 }, { 0, h, 0, 0, 1, 1 },
            { w, h, 0, 1, 1, 1 } } };
        scene.clear(0, 0, 0, 0);
        scene.draw(GL_TRIANGLE_STRIP, quad, texture);
        ASSERT_TRUE(scene.present());
        const std::vector<Pixel> theirs = PremultipliedPixels(*scene.layer->contents());
        // This has to stop the test, because Compare indexes both frames by the stage size without
        // checking their lengths.
        ASSERT_EQ(ours.size(), theirs.size());

        const Comparison result = Compare(ours, theirs);
        EXPECT_EQ(result.badInside, 0u) << "of " << result.inside << " inside; first at " << result.first;
        EXPECT_EQ(result.badOutside, 0u) << "of " << result.outside << " outside; first at " << result.first;
        // Without a lower bound a GL that drew nothing would pass with no pixel to compare. At
        // rest the card covers 120 x 80 pixels, of which 118 x 78 = 9204 have a fully covered
        // neighbourhood, far above 2000.
        if (c.drawn)
            EXPECT_GT(result.inside, 2000u);
        else
            EXPECT_EQ(result.inside, 0u);
    }
    scene.context->deleteObject(GLObjectKind::kTexture, texture);
    GLProgram::destroy(*scene.context, build);
    scene.destroy();
}

} // namespace kelmo::GLTestSupport
