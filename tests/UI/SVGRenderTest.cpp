// View trees rendered by us and, written as SVG (nested groups with
// transforms, opacity, clip paths, gradient masks, shadows as blurs of
// standard deviation radius / 2, text in the label's font), by
// rsvg-convert, compared by the graphics layer's scene rule. Labels are
// compared by their ink boxes; everything outside them by the rule. Hit
// tests are checked against the colours rsvg paints.

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace RasterCompare;

// Checks our drawing and hit testing against rsvg-convert, using one SVG translation of the live
// layer tree as the common ground. The first test builds numbered view trees, writes each as SVG
// once, has both renderers draw it at two scales, and compares label ink, the other pixels and,
// for shadows, the overall ink. The second colours each view by its tag, so that a painted pixel
// can be turned back into the view the hit test should return. Seeds depend only on the tree
// number, and results go to a shared output directory, where a tree's name keeps its SVG and
// pictures together. Sizes are in points, equal to pixels at scale 1.
constexpr double kWidth = 160, kHeight = 120;

// Six significant digits, so a third becomes 0.333333. Values nearer zero than 1e-12, such as the
// 6e-17 a cosine of 90 degrees leaves, become a plain 0, as does negative zero.
std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

// Scales each channel to 0..255 and rounds it, so 0.4 becomes 102, written 66. Channels must lie
// in 0 to 1 to fit two digits. Alpha is left out; a caller that needs it writes a separate opacity
// attribute.
std::string Colour(const GraphicsColor& c)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
        int(std::lround(c.blue * 255)));
    return buf;
}

// Walks a layer tree into one SVG document. Definitions collect in m_defs while the drawing goes
// to a separate string. Write does not clear m_defs, so each document takes a fresh writer, as the
// tests here do.
class SVGWriter {
public:
    std::string Write(CALayer& root)
    {
        std::string body;
        // Must run before the document is joined, because the walk is what fills m_defs.
        Layer(body, root, true);
        return "<svg xmlns='http://www.w3.org/2000/svg' width='" + Num(kWidth) + "' height='" + Num(kHeight)
            + "' viewBox='0 0 " + Num(kWidth) + " " + Num(kHeight) + "'><defs>" + m_defs + "</defs>" + body + "</svg>";
    }

private:
    // One counter serves masks, filters, clips and gradients, so an id is unique within the
    // document whatever it names.
    std::string Id() { return "d" + std::to_string(++m_next); }

    // Returns a rect tag that is still open: the caller adds its paint attributes, if any, and the
    // closing slash. SVG takes ry from rx when only rx is given.
    static std::string RoundedRect(const GraphicsRect& b, double radius)
    {
        // A corner can take at most half the shorter side: radius 50 on a 90 by 70 box becomes 35.
        radius = std::min({ radius, b.width / 2, b.height / 2 });
        return "<rect x='" + Num(b.x) + "' y='" + Num(b.y) + "' width='" + Num(b.width) + "' height='" + Num(b.height)
            + "'" + (radius > 0 ? " rx='" + Num(radius) + "'" : std::string()) + "";
    }

    // Writes a layer and its subtree in paint order: background, gradient, label text, sublayers,
    // border. An outer group carries the transform, opacity, mask and shadow, and an inner one the
    // clip, so later parts of the method depend on which group is open.
    void Layer(std::string& out, CALayer& layer, bool root)
    {
        // Leaves out the whole subtree, since sublayers can't show through a hidden or fully faded
        // parent. The negated test also catches an opacity that is not a number.
        if (layer.isHidden() || !(layer.opacity() > 0))
            return;
        // The root gets the identity, so its own coordinates are those of the picture; other
        // layers are placed within their parent's group.
        const GraphicsTransform t = root ? GraphicsTransform() : layer.transformToSuperlayer();
        out += "<g transform='matrix(" + Num(t.a) + " " + Num(t.b) + " " + Num(t.c) + " " + Num(t.d) + " " + Num(t.tx)
            + " " + Num(t.ty) + ")'";
        // Group opacity fades the layer and its sublayers as one picture, so overlapping children
        // don't show through each other.
        if (layer.opacity() < 1)
            out += " opacity='" + Num(layer.opacity()) + "'";
        // The mask layer goes through the same walk into its own string, to keep it out of the
        // visible drawing. User space here includes this group's transform, so the mask lies in
        // the layer's coordinates. An SVG mask weighs luminance times alpha by default, so a mask
        // layer's colours count as well as its alpha.
        if (CALayer* mask = layer.mask()) {
            const std::string id = Id();
            std::string content;
            Layer(content, *mask, false);
            m_defs += "<mask id='" + id + "' maskUnits='userSpaceOnUse' x='-2000' y='-2000' width='4000' height='4000'>"
                + content + "</mask>";
            out += " mask='url(#" + id + ")'";
        }
        if (layer.shadowOpacity() > 0) {
            const std::string id = Id();
            const GraphicsSize o = layer.shadowOffset();
            // Blurs and shifts the drawing's alpha, keeps the flood colour only where that alpha
            // lies, then merges the result under the source. The empty merge node takes the
            // preceding result, the tinted shadow. The colour's alpha and the shadow opacity
            // multiply: 1 and 0.7 give 0.7. The wide fixed region keeps the default one, a small
            // margin round the drawing, from cutting the blur off.
            m_defs += "<filter id='" + id
                + "' filterUnits='userSpaceOnUse' x='-2000' y='-2000' width='4000' height='4000' "
                  // Layers composite in sRGB; the filter's linear default
                  // would blend a view's edge pixels over its shadow otherwise.
                  "color-interpolation-filters='sRGB'>"
                  "<feGaussianBlur in='SourceAlpha' stdDeviation='"
                + Num(layer.shadowRadius() / 2) + "'/><feOffset dx='" + Num(o.width) + "' dy='" + Num(o.height)
                + "' result='o'/><feFlood flood-color='" + Colour(layer.shadowColor()) + "' flood-opacity='"
                + Num(layer.shadowColor().alpha * layer.shadowOpacity())
                + "'/><feComposite in2='o' operator='in'/><feMerge><feMergeNode/><feMergeNode "
                  "in='SourceGraphic'/></feMerge></filter>";
            out += " filter='url(#" + id + ")'";
        }
        out += ">";
        const GraphicsRect b = layer.bounds();
        int close = 0;
        // The clip sits on a group inside the one with the filter. On the same element SVG clips
        // after filtering, which would cut away the shadow outside the bounds.
        if (layer.masksToBounds()) {
            const std::string id = Id();
            m_defs += "<clipPath id='" + id + "'>" + RoundedRect(b, layer.cornerRadius()) + "/></clipPath>";
            out += "<g clip-path='url(#" + id + ")'>";
            ++close;
        }
        if (layer.backgroundColor() && layer.backgroundColor()->alpha > 0) {
            out += RoundedRect(b, layer.cornerRadius()) + " fill='" + Colour(*layer.backgroundColor())
                + "' fill-opacity='" + Num(layer.backgroundColor()->alpha) + "'/>";
        }
        // Start and end points are fractions of the bounds: (0, 0) to (1, 1) on a 50 by 50 box at
        // the origin runs from (0, 0) to (50, 50). User space units keep the colour bands
        // perpendicular to that line even when the box is not square.
        if (auto* gradient = dynamic_cast<CAGradientLayer*>(&layer)) {
            const std::string id = Id();
            m_defs += "<linearGradient id='" + id + "' gradientUnits='userSpaceOnUse' x1='"
                + Num(b.x + gradient->startPoint().x * b.width) + "' y1='"
                + Num(b.y + gradient->startPoint().y * b.height) + "' x2='"
                + Num(b.x + gradient->endPoint().x * b.width) + "' y2='" + Num(b.y + gradient->endPoint().y * b.height)
                + "'>";
            const auto& colours = gradient->colors();
            for (size_t i = 0; i < colours.size(); ++i) {
                // Locations count only when there is one for each colour; otherwise the stops are
                // spread evenly, three colours at 0, 0.5 and 1. The max keeps a single colour from
                // dividing by zero.
                const double at = gradient->locations().size() == colours.size()
                    ? gradient->locations()[i]
                    : double(i) / double(std::max<size_t>(1, colours.size() - 1));
                m_defs += "<stop offset='" + Num(at) + "' stop-color='" + Colour(colours[i]) + "' stop-opacity='"
                    + Num(colours[i].alpha) + "'/>";
            }
            m_defs += "</linearGradient>";
            out += RoundedRect(b, 0) + " fill='url(#" + id + ")'/>";
        }
        if (UIView* view = layer.asView()) {
            if (auto* label = dynamic_cast<UILabel*>(view)) {
                const GraphicsRect text = label->textRect();
                std::string utf8;
                // Each UTF-16 unit is cut to one byte and nothing is escaped, so label texts must
                // be plain ASCII without markup characters.
                for (char16_t c : label->text())
                    utf8 += char(c);
                // SVG places text by its baseline, so the font's ascent is added to the top of the
                // text rectangle. Size and ascent come from the fitted font, the family from the
                // label's own.
                out += "<text x='" + Num(text.x) + "' y='" + Num(text.y + label->fittedFont()->ascent())
                    + "' font-family='" + label->font().familyName() + "' font-size='"
                    + Num(label->fittedFont()->pointSize()) + "' fill='" + Colour(label->textColor()) + "'>" + utf8
                    + "</text>";
            }
        }
        // List order is paint order: later sublayers cover earlier ones.
        for (const Ref<CALayer>& sublayer : layer.sublayers())
            Layer(out, *sublayer, false);
        // Comes after the sublayers, so the border lies over them. SVG centres a stroke on its
        // outline, so the outline moves in by half the width to keep the stroke inside the bounds:
        // width 3 on a 90 by 70 box strokes an 87 by 67 one, and radius 8 becomes 6.5.
        if (layer.borderWidth() > 0) {
            const double w = layer.borderWidth();
            out += RoundedRect({ b.x + w / 2, b.y + w / 2, b.width - w, b.height - w },
                       std::max(0.0, layer.cornerRadius() - w / 2))
                + " fill='none' stroke='" + Colour(layer.borderColor()) + "' stroke-width='" + Num(w) + "'/>";
        }
        while (close-- > 0)
            out += "</g>";
        out += "</g>";
    }

    std::string m_defs;
    int m_next = 0;
};

// What the comparison needs to know about a tree. The label pointers own nothing; the references
// in the caller's keep list must outlive them.
struct Tree {
    std::string name;
    bool text = false;
    bool shadow = false;
    std::vector<UILabel*> labels;
};

// Steps of 0.2 fall on whole 8-bit values (0, 51, 102 and so on), so a plain fill leaves no
// rounding for the renderers to differ on. The braces fix the order of the three draws.
GraphicsColor RandomColour(std::mt19937& random)
{
    std::uniform_int_distribution<int> channel(0, 5);
    return { channel(random) / 5.0, channel(random) / 5.0, channel(random) / 5.0, 1 };
}

// Tree i of 30: nested views with, by i, rotations, scales, clips, fades,
// gradient masks and layers, shadows and labels.
Tree BuildTree(int i, UIWindow& window, std::vector<Ref<UIView>>& keep)
{
    // Seeding by i rebuilds the same tree on each run with the same standard library. Adding or
    // reordering a draw below changes everything drawn after it.
    std::mt19937 random(uint32_t(1000 + i));
    std::uniform_real_distribution<double> unit(0, 1);
    Tree tree;
    tree.name = "tree" + std::to_string(i);
    // The frame ends at most at x = 120 and y = 90, inside the 160 by 120 window, which leaves
    // room for a shadow.
    Ref<UIView> outer = UIView::viewWithFrame({ 10 + 20 * unit(random), 10 + 10 * unit(random), 90, 70 }, &window);
    outer->setBackgroundColor(RandomColour(random));
    keep.push_back(outer);
    if (i % 2 == 0) {
        outer->setClipsToBounds(true);
        if (i % 4 == 0)
            outer->layer().setCornerRadius(8);
    }
    if (i % 5 == 3)
        outer->setAlpha(0.6);
    if (i % 7 == 5)
        outer->setSoftEdgeFromNormalizedY(0.3, 0.9);
    // The remainders overlap on purpose of coverage: i = 13 has a shadow, a border and a fade
    // together. Its radius is 4 + 3 = 7, a standard deviation of 3.5.
    if (i % 6 == 1) {
        outer->layer().setShadowOpacity(0.7);
        outer->layer().setShadowRadius(4 + i % 5);
        outer->layer().setShadowOffset({ 2, 3 });
        outer->setClipsToBounds(false);
        tree.shadow = true;
    }
    if (i % 9 == 4) {
        outer->layer().setBorderWidth(3);
        outer->layer().setBorderColor({ 0, 0, 0, 1 });
    }
    // A child can reach past the outer view, up to x = 100 of its 90, so clipped and unclipped
    // trees really differ.
    for (int k = 0; k < 2; ++k) {
        Ref<UIView> child = UIView::viewWithFrame(
            { 40 * unit(random) + 10 * k, 30 * unit(random), 30 + 20 * unit(random), 25 + 15 * unit(random) },
            outer.get());
        child->setBackgroundColor(RandomColour(random));
        // The angle varies with both numbers: i = 4, k = 0 gives 19 degrees. When i + k is 10 or
        // 22 both conditions hold, and the scaling is set last.
        if ((i + k) % 3 == 1)
            child->setTransform(GraphicsTransform::Rotation((15 + 20 * k + i) * 3.14159265358979 / 180));
        if ((i + k) % 4 == 2)
            child->setTransform(GraphicsTransform::Scaling(1.25, 0.8));
        if (k == 1 && i % 3 == 0) {
            Ref<UIView> grand = UIView::viewWithFrame({ 5, 5, 20, 12 }, child.get());
            grand->setBackgroundColor(RandomColour(random));
            if (i % 2)
                grand->setAlpha(0.5);
        }
    }
    // A layer added straight to the window's layer, without a view made for it here, after the
    // outer view.
    if (i % 8 == 6) {
        Ref<CAGradientLayer> gradient = CAGradientLayer::Create();
        gradient->setFrame({ 100, 60, 50, 50 });
        gradient->setColors({ RandomColour(random), RandomColour(random) });
        gradient->setStartPoint({ 0, 0 });
        gradient->setEndPoint({ 1, 1 });
        window.layer().addSublayer(gradient);
    }
    if (i % 10 >= 8) {
        Ref<UILabel> label = UILabel::Create({ 100, 15.0 + 4 * (i % 3), 56, 24 });
        label->setText(i % 2 ? u"Kelmo" : u"Grid 42");
        label->setFont(Font::CreateWithUTF8("DejaVu Sans", 13));
        label->setTextColor({ 0, 0, 0.4, 1 });
        window.addSubview(label);
        // Keeps the label alive for the raw pointer stored next.
        keep.push_back(label);
        tree.labels.push_back(label.get());
        tree.text = true;
    }
    return tree;
}

struct Ink {
    double total = 0, x = 0, y = 0;
};

// Darkness over white, summed, and its weighted centre.
Ink Measure(const RGBImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto& p = image.At(x, y);
            // White counts 0, black 255 and pure red 170.
            const double v = 255 - (p[0] + p[1] + p[2]) / 3.0;
            ink.total += v;
            ink.x += v * x;
            ink.y += v * y;
        }
    }
    // An all-white picture has no centre, so it stays at (0, 0) instead of dividing by zero.
    if (ink.total > 0)
        ink.x /= ink.total, ink.y /= ink.total;
    return ink;
}

// Pixel bounds, both ends included. The starting values are inverted so that the first ink pixel
// sets all four; x1 below 0 means no ink was found.
struct InkBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// Searches the given box, right and bottom edges excluded, after cutting it to the image. The
// pixel at its top left corner serves as paper, so text must not reach that corner. The tolerance
// of 64 passes over faint glyph edges, where antialiasing differs.
InkBox InkIn(const RGBImage& image, int x0, int y0, int x1, int y1)
{
    InkBox box;
    const auto& paper = image.At(std::clamp(x0, 0, image.width - 1), std::clamp(y0, 0, image.height - 1));
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            if (!Within(image.At(x, y), paper, 64)) {
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

// Thirty trees at two scales make 60 comparisons. A failed expectation lets the rest go on, while
// a failed assertion ends the test.
TEST(UISVGRender, ViewTreesMatchLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-svg";
    std::filesystem::create_directories(dir);
    int passed = 0, total = 0;
    for (int i = 0; i < 30; ++i) {
        UIScreenProfile profile;
        profile.portraitSize = { kWidth, kHeight };
        UITestHarness harness(profile);
        std::vector<Ref<UIView>> keep;
        Tree tree = BuildTree(i, harness.window(), keep);
        const std::string svg = SVGWriter().Write(harness.window());
        const std::string svgPath = (dir / (tree.name + ".svg")).string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // rsvg-convert reads it.
        std::ofstream(svgPath) << svg;
        // The SVG stays in points; the zoom option makes rsvg's picture match our render scale.
        for (int scale : { 1, 2 }) {
            SCOPED_TRACE(tree.name + " at scale " + std::to_string(scale));
            ++total;
            const std::string base = (dir / (tree.name + "-s" + std::to_string(scale))).string();
            ASSERT_TRUE(
                RunQuietly("rsvg-convert -z " + std::to_string(scale) + " -o '" + base + ".png' '" + svgPath + "'"));
            RefPtr<GraphicsContext> ours = harness.render(scale);
            ASSERT_TRUE(ours);
            RGBImage a = FromContext(*ours), b = ReadPNG(base + ".png");
            ASSERT_EQ(a.width, b.width);
            bool ok = true;
            for (UILabel* label : tree.labels) {
                const GraphicsRect f = label->convertRectToView(label->bounds(), nullptr);
                // Start edges round down and end edges up, so partly covered pixels belong to the
                // box: a label from y = 23 to 47 spans rows 46 to 93 at scale 2.
                const int x0 = int(f.x * scale), y0 = int(f.y * scale);
                const int x1 = int(std::ceil(f.MaxX() * scale)), y1 = int(std::ceil(f.MaxY() * scale));
                const InkBox ia = InkIn(a, x0, y0, x1, y1), ib = InkIn(b, x0, y0, x1, y1);
                // Two empty boxes would agree with each other, so ink on our side is required
                // separately.
                EXPECT_GE(ia.x1, 0) << "our label drew nothing";
                const bool agree = std::abs(ia.x0 - ib.x0) <= 1 && std::abs(ia.y0 - ib.y0) <= 1
                    && std::abs(ia.x1 - ib.x1) <= 1 && std::abs(ia.y1 - ib.y1) <= 1;
                EXPECT_TRUE(agree) << "ink boxes (" << ia.x0 << "," << ia.y0 << ")-(" << ia.x1 << "," << ia.y1
                                   << ") and (" << ib.x0 << "," << ib.y0 << ")-(" << ib.x1 << "," << ib.y1 << ")";
                ok = ok && agree;
                // Outside the labels only.
                for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y) {
                    // Copies rsvg's pixels over ours so the label area compares equal below. The
                    // ink boxes must be taken before this.
                    for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x)
                        a.pixels[size_t(y) * size_t(a.width) + size_t(x)]
                            = b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
                }
            }
            const Counts counts = Compare(a, b, base + "-diff.png");
            EXPECT_EQ(counts.strict, 0) << "pixels off by the scene rule";
            ok = ok && counts.strict == 0;
            if (tree.shadow) {
                // A blurred shadow also lies where rsvg's does, as much of it.
                const Ink inkA = Measure(a), inkB = Measure(b);
                // Measured over the whole picture: the centre may move half a pixel and the total
                // may differ by 5 percent of rsvg's.
                EXPECT_NEAR(inkA.x, inkB.x, 0.5);
                EXPECT_NEAR(inkA.y, inkB.y, 0.5);
                EXPECT_NEAR(inkA.total, inkB.total, inkB.total * 0.05);
                // Repeats the limits because the expectations above report failures but return
                // nothing to count.
                ok = ok && std::fabs(inkA.x - inkB.x) <= 0.5 && std::fabs(inkA.y - inkB.y) <= 0.5
                    && std::fabs(inkA.total - inkB.total) <= inkB.total * 0.05;
            }
            passed += ok ? 1 : 0;
        }
    }
    std::printf("view trees matching rsvg by the edge rule: %d / %d\n", passed, total);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Random trees, each view filled in its own colour: at probe points away
// from edges, the colour rsvg paints names the view our hit test returns.
TEST(UISVGRender, HitTestsNameTheViewLibrsvgPaints)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-svg";
    std::filesystem::create_directories(dir);
    int probes = 0;
    for (int t = 0; t < 4; ++t) {
        UIScreenProfile profile;
        profile.portraitSize = { kWidth, kHeight };
        UITestHarness harness(profile);
        std::mt19937 random(uint32_t(77 + t));
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<Ref<UIView>> views;
        // Each new view joins the possible parents, so nesting can be of any depth up to the
        // number of views.
        std::vector<UIView*> parents { &harness.window() };
        for (int v = 0; v < 12; ++v) {
            UIView* parent = parents[size_t(random() % parents.size())];
            Ref<UIView> view = UIView::viewWithFrame(
                { 60 * unit(random), 40 * unit(random), 20 + 50 * unit(random), 20 + 40 * unit(random) }, parent);
            // Colours 1 + v on a 20-step ramp per channel name the view.
            view->setBackgroundColor(GraphicsColor { (v + 1) * 20 / 255.0, (240 - v * 20) / 255.0, 0.5, 1 });
            if (unit(random) < 0.4)
                view->setTransform(GraphicsTransform::Rotation(unit(random) * 1.5));
            if (unit(random) < 0.2)
                view->setTransform(GraphicsTransform::Scaling(1.3, 0.7));
            // What shows outside a parent's bounds is never hit, so every
            // view clips: what is painted is what can be hit.
            view->setClipsToBounds(true);
            // Tags start at 1, which leaves 0 to stand for the window.
            view->setTag(v + 1);
            parents.push_back(view.get());
            views.push_back(view);
        }
        const std::string svgPath = (dir / ("hit" + std::to_string(t) + ".svg")).string();
        std::ofstream(svgPath) << SVGWriter().Write(harness.window());
        const std::string png = (dir / ("hit" + std::to_string(t) + ".png")).string();
        ASSERT_TRUE(RunQuietly("rsvg-convert -o '" + png + "' '" + svgPath + "'"));
        const RGBImage painted = ReadPNG(png);
        ASSERT_EQ(painted.width, int(kWidth));
        // The margin of 2 keeps the 5 by 5 neighbourhood inside the image. The grid has 52 by 39
        // points, at most 2028 probes a tree.
        for (int y = 2; y < painted.height - 2; y += 3) {
            for (int x = 2; x < painted.width - 2; x += 3) {
                // Away from edges: the 5 x 5 around the probe is one colour.
                bool flat = true;
                for (int dy = -2; dy <= 2 && flat; ++dy)
                    for (int dx = -2; dx <= 2 && flat; ++dx)
                        flat = Within(painted.At(x + dx, y + dy), painted.At(x, y), 2);
                if (!flat)
                    continue;
                const auto& p = painted.At(x, y);
                // View fills have blue 0.5, about 128, and red 20 times the tag, so red 60 reads
                // as tag 3. Any other blue is taken for the window, 0. Rounding absorbs small
                // shifts in red.
                const int named = p[2] > 120 && p[2] < 135 ? int(std::lround(p[0] / 20.0)) : 0;
                // Probes the pixel's centre; without a zoom option one pixel is one point.
                UIView* hit = harness.window().hitTest({ x + 0.5, y + 0.5 }, nullptr);
                ASSERT_NE(hit, nullptr);
                EXPECT_EQ(hit == &harness.window() ? 0 : hit->tag(), named) << "tree " << t << " at " << x << "," << y;
                ++probes;
            }
        }
    }
    // Skipped points check nothing, so this fails the test if too few of the possible 8112 were
    // flat.
    EXPECT_GT(probes, 1000);
}

} // namespace
} // namespace kelmo
