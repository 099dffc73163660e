/*
 * Builds the path a motion effect moves its shape along. GetPath creates the preset for the effect
 * number and direction when first asked and keeps it, unless SetPath_ has supplied one;
 * newPresetPath picks the builder and then shifts the points by the motion's own x and y offset.
 * Some builders parse a path text held as a constant; others sample a formula, and AuthoredCurve
 * passes the samples through SmoothThrough and AuthoredPath to get cubics of an exact extent; the
 * rest write their commands directly. Before the shift, presets are drawn from (0, 0), with y
 * growing downwards.
 */
#include "Engine/Presentation/AnimatedMotion.h"

#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// The preset paths given point for point, in the file notation.
constexpr std::u16string_view kPath_86_1 = u"M 0 0 L 0.067 -0.05335 C 0.081 -0.06536 0.102 -0.07203 0.124 -0.07203 C "
                                           u"0.149 -0.07203 0.169 -0.06536 0.183 -0.05335 L 0.25 0 E";
// The same arc with every y negated, so it sags where the one above rises. Both end at x 0.25; a
// change to one needs the same change in the other.
constexpr std::u16string_view kPath_86_2 = u"M 0 0 L 0.067 0.05335 C 0.081 0.06536 0.102 0.07203 0.124 0.07203 C 0.149 "
                                           u"0.07203 0.169 0.06536 0.183 0.05335 L 0.25 0 E";
// This pair runs down to y 0.33345 instead, bulging to the left here and to the right in the next
// one, with every x negated.
constexpr std::u16string_view kPath_86_4 = u"M 0 0 L -0.04 0.08936 C -0.049 0.10804 -0.054 0.13605 -0.054 0.16539 C "
                                           u"-0.054 0.19874 -0.049 0.22541 -0.04 0.24408 L 0 0.33345 E";
constexpr std::u16string_view kPath_86_8 = u"M 0 0 L 0.04 0.08936 C 0.049 0.10804 0.054 0.13605 0.054 0.16539 C 0.054 "
                                           u"0.19874 0.049 0.22541 0.04 0.24408 L 0 0.33345 E";
constexpr std::u16string_view kPath_109_1 = u"M 0 0 L 0 -0.33345 E";
constexpr std::u16string_view kPath_109_2 = u"M 0 0 L 0 0.33345 E";
constexpr std::u16string_view kPath_109_4 = u"M 0 0 L -0.25 0 E";
constexpr std::u16string_view kPath_109_8 = u"M 0 0 L 0.25 0 E";
// A diagonal joins the end of direction 8 with that of direction 1 (8 + 1 = 9); the next one does
// so with direction 2 (8 + 2 = 10).
constexpr std::u16string_view kPath_109_9 = u"M 0 0 L 0.25 -0.33345 E";
constexpr std::u16string_view kPath_109_10 = u"M 0 0 L 0.25 0.33345 E";
constexpr std::u16string_view kPath_88_4
    = u"M 0 0 C -0.004 -0.01067 -0.018 -0.02134 -0.023 -0.02134 C -0.031 0 -0.063 0.16672 -0.063 0.33345 C 0 -0.08403 "
      u"-0.016 -0.16672 -0.031 -0.16672 C -0.016 0 -0.031 0.08403 -0.031 0.16672 C 0 -0.04135 -0.008 -0.08403 -0.016 "
      u"-0.08403 C -0.008 0 -0.016 0.04135 -0.016 0.08403 C 0 -0.02134 -0.004 -0.04135 -0.008 -0.04135 C -0.004 0 "
      u"-0.008 0.02134 -0.008 0.04135 C 0 -0.01067 -0.002 -0.02134 -0.004 -0.02134 C -0.001 0 -0.004 0.01067 -0.004 "
      u"0.02134 C 0 -0.00534 -0.001 -0.01067 -0.002 -0.01067 C 0 -0.00133 -0.002 0.00534 -0.002 0.01067 C 0 -0.00267 0 "
      u"-0.00534 -0.001 -0.00534 C 0 0.00133 -0.001 0.00267 -0.001 0.00534 C 0 -0.00133 0 -0.00267 0 -0.004 C -0.001 0 "
      u"-0.001 0.00133 -0.001 0.00267 C -0.001 0 -0.001 -0.00133 -0.001 -0.00267 C -0.001 0 -0.001 0.00133 -0.001 "
      u"0.00267 E";
constexpr std::u16string_view kPath_124_64
    = u"M 0 0 C 0 0.04402 0.027 0.08003 0.06 0.08003 C 0.099 0.08003 0.113 0.04001 0.119 0.01601 L 0.125 -0.01601 C "
      u"0.131 -0.04001 0.146 -0.08003 0.19 -0.08003 C 0.218 -0.08003 0.25 -0.04402 0.25 0 C 0.25 0.04402 0.218 0.08003 "
      u"0.19 0.08003 C 0.146 0.08003 0.131 0.04001 0.125 0.01601 L 0.119 -0.01601 C 0.113 -0.04001 0.099 -0.08003 0.06 "
      u"-0.08003 C 0.027 -0.08003 0 -0.04402 0 0 Z";
constexpr std::u16string_view kPath_124_128
    = u"M 0 0 C 0.033 0 0.06 0.03601 0.06 0.08003 C 0.06 0.13205 0.03 0.15072 0.012 0.15872 L -0.012 0.16672 C -0.03 "
      u"0.17473 -0.06 0.19473 -0.06 0.25342 C -0.06 0.29077 -0.033 0.33345 0 0.33345 C 0.033 0.33345 0.06 0.29077 0.06 "
      u"0.25342 C 0.06 0.19473 0.03 0.17473 0.012 0.16672 L -0.012 0.15872 C -0.03 0.15072 -0.06 0.13205 -0.06 0.08003 "
      u"C -0.06 0.03601 -0.033 0 0 0 Z";
constexpr std::u16string_view kPath_34_any
    = u"M 0 0 C 0.069 0 0.125 0.07469 0.125 0.16672 C 0.125 0.25876 0.069 0.33345 0 0.33345 C -0.069 0.33345 -0.125 "
      u"0.25876 -0.125 0.16672 C -0.125 0.07469 -0.069 0 0 0 Z";
// The last point written is (0, 0.17606), so the left side is not in the text: the closing Z draws
// it back to the start.
constexpr std::u16string_view kPath_121_any
    = u"M 0 0 C 0 -0.04268 0.026 -0.07736 0.058 -0.07736 L 0.192 -0.07736 C 0.224 -0.07736 0.25 -0.04268 0.25 0 L 0.25 "
      u"0.17606 C 0.25 0.21874 0.224 0.25476 0.192 0.25476 L 0.058 0.25476 C 0.026 0.25476 0 0.21874 0 0.17606 Z";
constexpr std::u16string_view kPath_11_any = u"M 0 0 L 0.125 -0.11204 L 0.25 0 L 0.125 0.11204 L 0 0 Z";
constexpr std::u16string_view kPath_13_any = u"M 0 0 L 0.125 0.2881 L -0.125 0.2881 L 0 0 Z";
constexpr std::u16string_view kPath_22_any
    = u"M 0 0 L 0.125 0 L 0.188 0.14538 L 0.125 0.28943 L 0 0.28943 L -0.063 0.14538 L 0 0 Z";
constexpr std::u16string_view kPath_24_any = u"M 0 0 L 0.073 -0.09737 L 0.177 -0.09737 L 0.25 0 L 0.25 0.13871 L 0.177 "
                                             u"0.23608 L 0.073 0.23608 L 0 0.13871 L 0 0 Z";
constexpr std::u16string_view kPath_25_any = u"M 0 0 L 0.178 0 L 0.25 0.16139 L 0.072 0.16139 L 0 0 Z";
constexpr std::u16string_view kPath_29_any
    = u"M 0 0 L 0.125 0.12138 L 0.077 0.31744 L -0.077 0.31744 L -0.125 0.12138 L 0 0 Z";
constexpr std::u16string_view kPath_43_8 = u"M 0 0 L 0 -0.19607 L 0.25 0 L 0 0 Z";
constexpr std::u16string_view kPath_33_any = u"M 0 0 L 0.25 0 L 0.25 0.33345 L 0 0.33345 L 0 0 Z";
constexpr std::u16string_view kPath_37_any = u"M 0 0 L 0.167 0 L 0.21 0.22274 L -0.04 0.22274 L 0 0 Z";
// Runs right first and then turns up; the next one is its copy with y negated. The pair for 9 and
// 10 ends at the same corners but leaves vertically and turns right.
constexpr std::u16string_view kPath_117_1 = u"M 0 0 L 0.125 0 C 0.181 0 0.25 -0.09203 0.25 -0.16672 L 0.25 -0.33345 E";
constexpr std::u16string_view kPath_117_2 = u"M 0 0 L 0.125 0 C 0.181 0 0.25 0.09203 0.25 0.16672 L 0.25 0.33345 E";
constexpr std::u16string_view kPath_117_9
    = u"M 0 0 L 0 -0.16672 C 0 -0.24142 0.069 -0.33345 0.125 -0.33345 L 0.25 -0.33345 E";
constexpr std::u16string_view kPath_117_10
    = u"M 0 0 L 0 0.16672 C 0 0.24142 0.069 0.33345 0.125 0.33345 L 0.25 0.33345 E";
constexpr std::u16string_view kPath_111_any
    = u"M 0 0 L 0.017 0 C 0.025 0 0.034 -0.01867 0.042 -0.02134 C 0.048 -0.02134 0.059 -0.004 0.064 -0.004 C 0.071 "
      u"-0.004 0.078 -0.00934 0.091 -0.00934 L 0.1 -0.21608 L 0.11 0.03334 L 0.122 0 L 0.132 -0.00934 L 0.156 -0.00133 "
      u"C 0.167 -0.00534 0.176 -0.02267 0.187 -0.02934 C 0.191 -0.03068 0.2 -0.03201 0.206 -0.02934 C 0.212 -0.02668 "
      u"0.217 -0.008 0.219 -0.00667 C 0.222 -0.00133 0.229 -0.00667 0.233 -0.004 L 0.239 0 L 0.25 0 E";
constexpr std::u16string_view kPath_115_2
    = u"M 0 0 L 0.036 0 L 0 0.04802 L 0.036 0 L 0 0.04802 L 0.036 0 L 0 0.04802 L 0.036 0 L 0 0.04802 L 0.036 0 L 0 "
      u"0.04802 L 0.036 0 L 0 0.04802 L 0.036 0 L 0 0.04802 E";
constexpr std::u16string_view kPath_119_any
    = u"M 0 0 C 0.002 -0.004 0.012 -0.04535 0.037 -0.04268 C 0.075 -0.03868 0.09 -0.00934 0.125 -0.03868 C 0.147 "
      u"-0.05602 0.173 -0.10003 0.192 -0.0987 C 0.235 -0.09737 0.244 -0.05202 0.244 -0.01067 C 0.245 0.04802 0.189 "
      u"0.09737 0.121 0.1027 C 0.052 0.1067 -0.005 0.04402 0 0 Z";
constexpr std::u16string_view kPath_10_any
    = u"M 0 0 C -0.014 -0.00667 -0.029 -0.012 -0.044 -0.012 C -0.114 -0.012 -0.169 0.06402 -0.169 0.15605 C -0.169 "
      u"0.24675 -0.114 0.32144 -0.044 0.32144 C -0.029 0.32144 -0.014 0.31744 0 0.31077 C -0.047 0.28677 -0.08 0.22675 "
      u"-0.08 0.15605 C -0.08 0.08403 -0.047 0.02401 0 0 Z";
constexpr std::u16string_view kPath_123_any
    = u"M 0 0 C 0.072 0.07736 0.1 0.20274 0.077 0.31744 C -0.015 0.31077 -0.093 0.23075 -0.125 0.12138 C -0.047 "
      u"0.05335 0.051 0.05735 0.125 0.12138 C 0.092 0.23742 0.011 0.31077 -0.077 0.31744 C -0.101 0.1974 -0.068 "
      u"0.07469 0 0 Z";
constexpr std::u16string_view kPath_16_any
    = u"M 0 0 C 0.03 -0.05068 0.075 -0.0827 0.125 -0.0827 C 0.175 -0.0827 0.22 -0.05068 0.25 0 C 0.22 0.05068 0.175 "
      u"0.0827 0.125 0.0827 C 0.075 0.0827 0.03 0.05068 0 0 Z";
constexpr std::u16string_view kPath_21_any
    = u"M 0 0 C 0.012 -0.02401 0.033 -0.05869 0.058 -0.05869 C 0.095 -0.05869 0.125 -0.02267 0.125 0.02267 C 0.125 "
      u"0.03735 0.122 0.05068 0.116 0.06269 C 0.117 0.06269 0 0.24275 0 0.24408 C 0 0.24275 -0.117 0.06269 -0.116 "
      u"0.06269 C -0.122 0.05068 -0.125 0.03735 -0.125 0.02267 C -0.125 -0.02267 -0.095 -0.05869 -0.057 -0.05869 C "
      u"-0.033 -0.05869 -0.012 -0.02401 0 0 Z";
constexpr std::u16string_view kPath_30_any
    = u"M 0 0 C -0.118 -0.15739 0.132 -0.15739 0.011 0 C 0.132 -0.15739 0.132 0.17606 0.011 0.01467 C 0.132 0.17606 "
      u"-0.118 0.17606 0 0.01467 C -0.118 0.17606 -0.118 -0.15739 0 0 Z";
constexpr std::u16string_view kPath_130_any
    = u"M 0 0 C 0.069 0 0.124 -0.07469 0.124 -0.16672 C 0.124 -0.07469 0.179 -0.00133 0.248 -0.00133 C 0.179 -0.00133 "
      u"0.125 0.07469 0.125 0.16672 C 0.125 0.07469 0.069 0 0 0 Z";
constexpr std::u16string_view kPath_41_any
    = u"M 0 0 C 0.001 0.04535 0.011 0.0867 0.028 0.11337 C 0.028 0.11471 0.055 0.15072 0.055 0.14939 C 0.07 0.16939 "
      u"0.079 0.1974 0.079 0.22675 C 0.079 0.28543 0.044 0.33212 0 0.33345 C -0.044 0.33212 -0.079 0.28543 -0.079 "
      u"0.22675 C -0.079 0.1974 -0.07 0.16939 -0.055 0.14939 C -0.055 0.15072 -0.028 0.11471 -0.028 0.11337 C -0.011 "
      u"0.0867 -0.001 0.04535 0 0 Z";
constexpr std::u16string_view kPath_17_any = u"M 0 0 L 0.091 -0.04535 L 0.125 -0.16672 L 0.158 -0.04535 L 0.249 0 L "
                                             u"0.158 0.04535 L 0.125 0.16672 L 0.091 0.04535 L 0 0 Z";
constexpr std::u16string_view kPath_18_any
    = u"M 0 0 L 0.029 0.12138 L 0.125 0.12138 L 0.048 0.19607 L 0.077 0.31744 L 0 0.24275 L -0.077 0.31744 L -0.048 "
      u"0.19607 L -0.125 0.12138 L -0.029 0.12138 L 0 0 Z";
constexpr std::u16string_view kPath_19_any
    = u"M 0 0 L 0.036 0.0827 L 0.108 0.0827 L 0.072 0.16672 L 0.108 0.24942 L 0.036 0.24942 L 0 0.33345 L -0.036 "
      u"0.24942 L -0.108 0.24942 L -0.072 0.16672 L -0.108 0.0827 L -0.036 0.0827 L 0 0 Z";
constexpr std::u16string_view kPath_20_any
    = u"M 0 0 L 0.052 0 L 0.089 -0.04935 L 0.125 0 L 0.177 0 L 0.177 0.06936 L 0.213 0.11871 L 0.177 0.16672 L 0.177 "
      u"0.23608 L 0.125 0.23608 L 0.089 0.2841 L 0.052 0.23608 L 0 0.23608 L 0 0.16672 L -0.037 0.11871 L 0 0.06936 L "
      u"0 0 Z";
// The swings shrink from about 0.168 through 0.124 and 0.056 to 0 at the right end, and x is not
// evenly spaced.
constexpr std::u16string_view kPath_108_any
    = u"M 0 0 C 0.002 0.07074 0.007 0.1695 0.025 0.16817 C 0.051 0.16817 0.053 -0.16283 0.084 -0.16416 C 0.112 "
      u"-0.16416 0.097 0.12546 0.124 0.12412 C 0.152 0.12412 0.137 -0.08542 0.167 -0.08542 C 0.194 -0.08542 0.179 "
      u"0.05606 0.203 0.05606 C 0.226 0.05606 0.214 -0.05205 0.235 -0.05205 C 0.247 -0.05205 0.248 -0.02269 0.249 0 E";
// Rises first and then dips; the constant for 0x20000 has every y negated and dips first.
constexpr std::u16string_view kPath_116_0x10000
    = u"M 0 0 C 0 -0.04671 0.028 -0.08275 0.062 -0.08275 C 0.097 -0.08275 0.125 -0.04671 0.125 0 C 0.125 0.04671 0.153 "
      u"0.08275 0.188 0.08275 C 0.222 0.08275 0.25 0.04671 0.25 0 E";
constexpr std::u16string_view kPath_116_0x20000
    = u"M 0 0 C 0 0.04671 0.028 0.08275 0.062 0.08275 C 0.097 0.08275 0.125 0.04671 0.125 0 C 0.125 -0.04671 0.153 "
      u"-0.08275 0.188 -0.08275 C 0.222 -0.08275 0.25 -0.04671 0.25 0 E";

// Serves for positions and for tangent vectors alike.
struct MotionPoint {
    double x;
    double y;
};

Ref<KelmoPath> PresetFromText(std::u16string_view text)
{
    // The text is parsed on each call, so AdjustPathPoints can move the resulting points in place
    // while the constant stays as it is.
    return OfficeDocumentHelper::ReadAndCreatePath(text);
}

// A path holding only an end mark: what a direction builder gives for a
// direction it does not answer.
Ref<KelmoPath> EndOnlyPath()
{
    Ref<KelmoPath> path = KelmoPath::Create();
    path->End();
    return path;
}

// The authored presets: a smooth curve through sampled points (each span a
// cubic whose controls follow the neighbours, as a Catmull-Rom spline
// does), moved so it starts at (0, 0), then stretched on each side of 0 so
// that every coordinate, controls included, spans exactly the stated
// extent. A side whose stated extent is 0 takes no coordinate past 0.
struct MotionExtent {
    // The minima must be 0 or negative and the maxima 0 or positive, since the start at (0, 0) is
    // always inside. A minimum with the wrong sign would give a negative scale and mirror that
    // side.
    double minX, maxX, minY, maxY;
};

// A span holds no start point: it begins where the span before it ended, or at the path's first
// move.
struct MotionCubic {
    MotionPoint c1, c2, end;
};

// An open curve's end spans take their outer neighbours from before and
// after (samples of the curve past its ends).
std::vector<MotionCubic> SmoothThrough(
    const std::vector<MotionPoint>& points, bool closed, MotionPoint before = {}, MotionPoint after = {})
{
    std::vector<MotionCubic> cubics;
    const size_t n = points.size();
    // A single point has no span, so the caller gets no cubics.
    if (n < 2)
        return cubics;
    // A closed curve has one more span, from the last point back to the first. Sixteen points give
    // 16 spans closed and 15 open.
    const size_t spans = closed ? n : n - 1;
    auto at = [&](int64_t i) -> MotionPoint {
        // The remainder of a negative number is negative in C++, hence the second addition: for 16
        // points, index -1 becomes -1 + 16 = 15, the last point.
        if (closed)
            return points[static_cast<size_t>(
                ((i % static_cast<int64_t>(n)) + static_cast<int64_t>(n)) % static_cast<int64_t>(n))];
        if (i < 0)
            return before;
        if (i >= static_cast<int64_t>(n))
            return after;
        return points[static_cast<size_t>(i)];
    };
    for (size_t s = 0; s < spans; ++s) {
        const int64_t i = static_cast<int64_t>(s);
        // The controls lie a sixth of the neighbours' distance from the ends. For evenly spaced x
        // values 0, 1, 2, 3 the span from 1 to 2 gets controls at 1.333 and 1.667, a straight,
        // even run. The same difference is used on both sides of a joint, so the tangents match
        // and the curve has no corner there.
        MotionPoint p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        cubics.push_back({ { p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6 },
            { p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6 }, p2 });
    }
    return cubics;
}

double StretchSide(double v, double lowScale, double highScale)
{
    // Both sides meet at 0, which maps to 0 under either scale, so the start stays put even when
    // the two scales differ.
    return v < 0 ? v * lowScale : v * highScale;
}

// Start at (0, 0) and stretch to the extent; then the path commands.
Ref<KelmoPath> AuthoredPath(MotionPoint start, std::vector<MotionCubic> cubics, const MotionExtent& extent, bool closed)
{
    // Starting from 0 counts the start point itself, so a curve that never goes left of it has
    // minX 0.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    auto note = [&](MotionPoint& p) {
        p.x -= start.x;
        p.y -= start.y;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (MotionCubic& c : cubics) {
        note(c.c1);
        note(c.c2);
        note(c.end);
    }
    // If the shifted points reach from x -2 to 4 and the extent asks for -0.1 to 0.4, the scales
    // are 0.05 on the left and 0.1 on the right. A side without points gets 0 and avoids a
    // division by zero. The measure includes controls, and a cubic stays within the hull of its
    // four points, so the drawn curve cannot pass the extent but may stop short of it.
    const double lowX = minX < 0 ? extent.minX / minX : 0, highX = maxX > 0 ? extent.maxX / maxX : 0;
    const double lowY = minY < 0 ? extent.minY / minY : 0, highY = maxY > 0 ? extent.maxY / maxY : 0;
    Ref<KelmoPath> path = KelmoPath::Create();
    path->MoveToPoint(0, 0);
    auto sx = [&](double v) { return StretchSide(v, lowX, highX); };
    auto sy = [&](double v) { return StretchSide(v, lowY, highY); };
    for (size_t i = 0; i < cubics.size(); ++i) {
        const MotionCubic& c = cubics[i];
        // A closed curve ends exactly where it began.
        const bool last = closed && i + 1 == cubics.size();
        path->CubicBezToPoint(
            sx(c.c1.x), sy(c.c1.y), sx(c.c2.x), sy(c.c2.y), last ? 0 : sx(c.end.x), last ? 0 : sy(c.end.y));
    }
    if (closed)
        path->Close();
    else
        path->End();
    return path;
}

// Samples of a curve f(t) for t = 0, 1/count ... 1 (closed: without 1).
template <typename Curve> std::vector<MotionPoint> SampleMotionCurve(Curve f, size_t count, bool closed)
{
    std::vector<MotionPoint> points;
    // At t = 1 a closed curve is back at its first sample; keeping both would put a span of no
    // length at the joint.
    const size_t n = closed ? count : count + 1;
    for (size_t i = 0; i < n; ++i)
        points.push_back(f(static_cast<double>(i) / static_cast<double>(count)));
    return points;
}

// The curve is cut into exactly this many spans, whether open or closed, so the count and the
// turns in f belong together: a change to one alters how many samples fall on a turn. f is also
// evaluated one step before 0 and one after 1. An open curve takes its end tangents from those
// samples; a closed one ignores them.
template <typename Curve> Ref<KelmoPath> AuthoredCurve(Curve f, size_t cubics, const MotionExtent& extent, bool closed)
{
    std::vector<MotionPoint> points = SampleMotionCurve(f, cubics, closed);
    MotionPoint start = points[0];
    const double step = 1.0 / static_cast<double>(cubics);
    return AuthoredPath(start, SmoothThrough(points, closed, f(-step), f(1 + step)), extent, closed);
}

// Every x negated, point for point.
Ref<KelmoPath> MirroredX(const KelmoPath& source)
{
    // Works on a clone, so the source keeps its own points.
    Ref<KelmoPath> path = source.Clone();
    for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
        KelmoPathPoint* p = path->GetPathPoint(i);
        // All three pairs are negated whatever the point's type, which spares the switch that
        // AdjustPathPoints needs.
        p->x1 = -p->x1;
        p->x2 = -p->x2;
        p->x3 = -p->x3;
    }
    return path;
}

constexpr double kMotionPi = 3.14159265358979323846;

// Wave's 16 cubic spans: eight equal humps from x 0 to 0.25, each down to
// y 0.14414 and back.
void AppendWaveHumps(KelmoPath& path)
{
    // Expects the path to stand at (0, 0), since the first cubic starts from there. Each hump is
    // 0.03125 wide; its controls make it leave and reach y 0 vertically and pass the bottom
    // horizontally, so humps meet in a sharp point.
    constexpr double kDepth = 0.14414;
    constexpr double kWidth = 0.25 / 8;
    for (int hump = 0; hump < 8; ++hump) {
        const double x0 = kWidth * hump;
        const double mid = x0 + kWidth / 2;
        // The last hump is pinned to 0.25 rather than left to the sum.
        const double x1 = hump == 7 ? 0.25 : x0 + kWidth;
        path.CubicBezToPoint(x0, kDepth * 0.55, mid - kWidth * 0.28, kDepth, mid, kDepth);
        path.CubicBezToPoint(mid + kWidth * 0.28, kDepth, x1, kDepth * 0.55, x1, 0);
    }
}

} // namespace

// The path stays owned by this object. A custom effect has no preset and gives null until SetPath_
// brings a path. A number that newPresetPath does not list also gives null, and is looked up again
// on the next call.
KelmoPath* AnimatedMotion::GetPath()
{
    if (!m_pPath && m_eEffectType != kCustomEffect)
        m_pPath = newPresetPath();
    return m_pPath.get();
}

// Passing the path already held changes nothing and leaves the argument as it was. Passing null
// drops the stored path, after which GetPath builds the preset anew unless the effect is custom.
void AnimatedMotion::SetPath_(RefPtr<KelmoPath>&& path)
{
    if (path.get() != m_pPath.get())
        m_pPath = std::move(path);
}

// Moves the whole path, the start included: with an x offset of 0.1 a line from 0 to 0.25 runs
// from 0.1 to 0.35. newPresetPath calls it once on each fresh path; a second call on the same path
// would add the offset again.
void AnimatedMotion::AdjustPathPoints(KelmoPath& path) const
{
    const double bx = GetByXPercentage(), by = GetByYPercentage();
    if (bx == 0 && by == 0)
        return;
    for (uint32_t i = 0; i < path.GetPathPointCount(); ++i) {
        KelmoPathPoint* p = path.GetPathPoint(i);
        // The cases fall through on purpose: a cubic uses three coordinate pairs, a quadratic two,
        // a move or line one, so each type shifts exactly the pairs it has. Close and end marks
        // have none and are skipped.
        switch (p->type) {
        case KelmoPathPoint::kCubicBezTo:
            p->x3 += bx;
            p->y3 += by;
            [[fallthrough]];
        case KelmoPathPoint::kQuadBezTo:
            p->x2 += bx;
            p->y2 += by;
            [[fallthrough]];
        case KelmoPathPoint::kMoveTo:
        case KelmoPathPoint::kLineTo:
            p->x1 += bx;
            p->y1 += by;
            break;
        default:
            break;
        }
    }
}

// Only builders with more than one form are given the direction. A listed effect always gets a
// path, even for a direction its builder does not answer, when the path has no drawing in it.
RefPtr<KelmoPath> AnimatedMotion::newPresetPath() const
{
    const uint32_t d = m_eEffectDirectionType;
    RefPtr<KelmoPath> path;
    switch (m_eEffectType) {
    case 10:
        path = CreateCrescentMoonPath();
        break;
    case 11:
        path = CreateDiamondPath();
        break;
    case 13:
        path = CreateEqualTrianglePath();
        break;
    case 16:
        path = CreateFootballPath();
        break;
    case 17:
        path = Create4PointStarPath();
        break;
    case 18:
        path = Create5PointStarPath();
        break;
    case 19:
        path = Create6PointStarPath();
        break;
    case 20:
        path = Create8PointStarPath();
        break;
    case 21:
        path = CreateHeartPath();
        break;
    case 22:
        path = CreateHexagonPath();
        break;
    case 24:
        path = CreateOctagonPath();
        break;
    case 25:
        path = CreateParallelogramPath();
        break;
    case 29:
        path = CreatePentagonPath();
        break;
    case 30:
        path = CreatePlusPath();
        break;
    case 33:
        path = CreateSquarePath();
        break;
    case 34:
        path = CreateCirclePath();
        break;
    case 37:
        path = CreateTrapezoidPath();
        break;
    case 41:
        path = CreateTearDropPath();
        break;
    case 43:
        path = CreateTrianglePath(d);
        break;
    case 86:
        path = CreateArcPath(d);
        break;
    case 88:
        path = CreateBouncePath(d);
        break;
    case 99:
        path = CreateSpiralPath(d);
        break;
    case 103:
        path = CreateWavePath();
        break;
    case 107:
        path = CreateCurvyPath(d);
        break;
    case 108:
        path = CreateDecayingWavePath();
        break;
    // Both numbers share one set of lines.
    case 109:
    case 112:
        path = CreateLinePath(d);
        break;
    case 110:
        path = CreateFunnelPath();
        break;
    case 111:
        path = CreateHeartBeatPath();
        break;
    case 113:
        path = CreateSineWavePath();
        break;
    case 114:
        path = CreateSpringPath();
        break;
    case 115:
        path = CreateStairsPath(d);
        break;
    case 116:
        path = CreateSCurvePath(d);
        break;
    case 117:
        path = CreateTurnPath(d);
        break;
    case 118:
        path = CreateZigzagPath();
        break;
    case 119:
        path = CreateBeanPath();
        break;
    case 121:
        path = CreateCurvedSquarePath();
        break;
    case 122:
        path = CreateCurvedXPath();
        break;
    case 123:
        path = CreateCurvyStarPath();
        break;
    case 124:
        path = CreateFigure8Path(d);
        break;
    case 127:
        path = CreateLoopTheLoopPath();
        break;
    case 128:
        path = CreateNeutronPath();
        break;
    case 129:
        path = CreatePeanutPath();
        break;
    case 130:
        path = CreatePointyStarPath();
        break;
    case 131:
        path = CreateSwooshPath();
        break;
    default:
        // Leaves before the shift below, which needs a path to work on.
        return nullptr;
    }
    AdjustPathPoints(*path);
    return path;
}

// ---- Presets given point for point ----

Ref<KelmoPath> AnimatedMotion::CreateArcPath(uint32_t direction)
{
    switch (direction) {
    case 1:
        return PresetFromText(kPath_86_1);
    case 2:
        return PresetFromText(kPath_86_2);
    case 4:
        return PresetFromText(kPath_86_4);
    case 8:
        return PresetFromText(kPath_86_8);
    default:
        return EndOnlyPath();
    }
}

// Here 1 is up, 2 down, 4 left and 8 right, with 9 and 10 the right-hand diagonals. The bits
// differ from those of slide transitions, where 1 is left and 2 top.
Ref<KelmoPath> AnimatedMotion::CreateLinePath(uint32_t direction)
{
    switch (direction) {
    case 1:
        return PresetFromText(kPath_109_1);
    case 2:
        return PresetFromText(kPath_109_2);
    case 4:
        return PresetFromText(kPath_109_4);
    case 8:
        return PresetFromText(kPath_109_8);
    case 9:
        return PresetFromText(kPath_109_9);
    case 10:
        return PresetFromText(kPath_109_10);
    default:
        return EndOnlyPath();
    }
}

// The direction fixes the order as well as the corner: 1 goes right and then up, 9 goes up and
// then right; 2 and 10 do the same downwards.
Ref<KelmoPath> AnimatedMotion::CreateTurnPath(uint32_t direction)
{
    switch (direction) {
    case 1:
        return PresetFromText(kPath_117_1);
    case 2:
        return PresetFromText(kPath_117_2);
    case 9:
        return PresetFromText(kPath_117_9);
    case 10:
        return PresetFromText(kPath_117_10);
    default:
        return EndOnlyPath();
    }
}

Ref<KelmoPath> AnimatedMotion::CreateBouncePath(uint32_t direction)
{
    if (direction == 4)
        return PresetFromText(kPath_88_4);
    if (direction != 8)
        return EndOnlyPath();
    // The right-hand bounce mirrors the left one, but for the first control
    // point of its twelfth cubic span, whose y keeps its own sign.
    Ref<KelmoPath> path = MirroredX(PresetFromText(kPath_88_4));
    uint32_t cubic = 0;
    for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
        KelmoPathPoint* p = path->GetPathPoint(i);
        // The count rises only for cubics, as the type test comes first, so the opening move is
        // not counted. Mirroring leaves y alone; this turns the -0.00133 of that one control into
        // 0.00133.
        if (p->type == KelmoPathPoint::kCubicBezTo && ++cubic == 12)
            p->y1 = -p->y1;
    }
    return path;
}

Ref<KelmoPath> AnimatedMotion::CreateStairsPath(uint32_t direction)
{
    return direction == 2 ? PresetFromText(kPath_115_2) : EndOnlyPath();
}

// The two values lie above the ordinary direction bits and say whether the curve first rises
// (0x10000) or first dips (0x20000).
Ref<KelmoPath> AnimatedMotion::CreateSCurvePath(uint32_t direction)
{
    if (direction == 0x10000)
        return PresetFromText(kPath_116_0x10000);
    if (direction == 0x20000)
        return PresetFromText(kPath_116_0x20000);
    return EndOnlyPath();
}

// Other directions give a path with no points at all, without even the end mark that most builders
// here write.
Ref<KelmoPath> AnimatedMotion::CreateTrianglePath(uint32_t direction)
{
    return direction == 8 ? PresetFromText(kPath_43_8) : KelmoPath::Create();
}

Ref<KelmoPath> AnimatedMotion::CreateCirclePath()
{
    return PresetFromText(kPath_34_any);
}
Ref<KelmoPath> AnimatedMotion::CreateCurvedSquarePath()
{
    return PresetFromText(kPath_121_any);
}
Ref<KelmoPath> AnimatedMotion::CreateDiamondPath()
{
    return PresetFromText(kPath_11_any);
}
Ref<KelmoPath> AnimatedMotion::CreateEqualTrianglePath()
{
    return PresetFromText(kPath_13_any);
}
Ref<KelmoPath> AnimatedMotion::CreateHexagonPath()
{
    return PresetFromText(kPath_22_any);
}
Ref<KelmoPath> AnimatedMotion::CreateOctagonPath()
{
    return PresetFromText(kPath_24_any);
}
Ref<KelmoPath> AnimatedMotion::CreateParallelogramPath()
{
    return PresetFromText(kPath_25_any);
}
Ref<KelmoPath> AnimatedMotion::CreatePentagonPath()
{
    return PresetFromText(kPath_29_any);
}
Ref<KelmoPath> AnimatedMotion::CreateSquarePath()
{
    return PresetFromText(kPath_33_any);
}
Ref<KelmoPath> AnimatedMotion::CreateTrapezoidPath()
{
    return PresetFromText(kPath_37_any);
}
Ref<KelmoPath> AnimatedMotion::CreateHeartBeatPath()
{
    return PresetFromText(kPath_111_any);
}
Ref<KelmoPath> AnimatedMotion::CreateBeanPath()
{
    return PresetFromText(kPath_119_any);
}
Ref<KelmoPath> AnimatedMotion::CreateCrescentMoonPath()
{
    return PresetFromText(kPath_10_any);
}
Ref<KelmoPath> AnimatedMotion::CreateCurvyStarPath()
{
    return PresetFromText(kPath_123_any);
}
Ref<KelmoPath> AnimatedMotion::CreateFootballPath()
{
    return PresetFromText(kPath_16_any);
}
Ref<KelmoPath> AnimatedMotion::CreateHeartPath()
{
    return PresetFromText(kPath_21_any);
}
Ref<KelmoPath> AnimatedMotion::CreatePlusPath()
{
    return PresetFromText(kPath_30_any);
}
Ref<KelmoPath> AnimatedMotion::CreatePointyStarPath()
{
    return PresetFromText(kPath_130_any);
}
Ref<KelmoPath> AnimatedMotion::CreateTearDropPath()
{
    return PresetFromText(kPath_41_any);
}
Ref<KelmoPath> AnimatedMotion::Create4PointStarPath()
{
    return PresetFromText(kPath_17_any);
}
Ref<KelmoPath> AnimatedMotion::Create5PointStarPath()
{
    return PresetFromText(kPath_18_any);
}
Ref<KelmoPath> AnimatedMotion::Create6PointStarPath()
{
    return PresetFromText(kPath_19_any);
}
Ref<KelmoPath> AnimatedMotion::Create8PointStarPath()
{
    return PresetFromText(kPath_20_any);
}
Ref<KelmoPath> AnimatedMotion::CreateDecayingWavePath()
{
    return PresetFromText(kPath_108_any);
}

// ---- Authored presets ----

Ref<KelmoPath> AnimatedMotion::CreateFigure8Path(uint32_t direction)
{
    if (direction == 64)
        return PresetFromText(kPath_124_64);
    if (direction == 128)
        return PresetFromText(kPath_124_128);
    if (direction != 0x80000)
        return KelmoPath::Create();
    // Four loops stacked down one side and back up the other: x crosses
    // four times each way while y goes down and up once.
    return AuthoredCurve(
        [](double t) -> MotionPoint {
            // With 16 samples a step is a quarter period of x, so the samples fall exactly on 0,
            // 1, 0, -1 and catch each crossing and each peak. At t = 0.5 y reaches 1, the bottom,
            // and turns back.
            return { std::sin(4 * 2 * kMotionPi * t), (1 - std::cos(2 * kMotionPi * t)) / 2 };
        },
        16, { -0.031, 0.031, 0, 0.33345 }, true);
}

Ref<KelmoPath> AnimatedMotion::CreateLoopTheLoopPath()
{
    // A loop right of the start as six 45-degree arc spans of an ellipse
    // whose right, top and bottom touch x 0.125, y 0 and y 0.1027, entered
    // and left by a line; its mirror image returns on the left.
    constexpr double cx = 0.0775, rx = 0.0475, cy = 0.05135, ry = 0.05135;
    constexpr double kStep = kMotionPi / 4;
    // The usual control length for an arc drawn as a cubic, 4/3 times the tangent of a quarter of
    // its angle. For 45 degrees it is about 0.2652, multiplied into the tangent at each end.
    const double k = 4.0 / 3.0 * std::tan(kStep / 4);
    auto point = [&](double a) -> MotionPoint { return { cx + rx * std::cos(a), cy + ry * std::sin(a) }; };
    auto tangent = [&](double a) -> MotionPoint { return { -rx * std::sin(a), ry * std::cos(a) }; };
    struct Span {
        MotionPoint c1, c2, end;
    };
    std::vector<Span> loop;
    for (int i = 0; i < 6; ++i) {
        // The angle runs from -135 to 135 degrees. As y grows downwards, that leads from the upper
        // left over the top, the right and the bottom to the lower left, leaving the quarter
        // facing the start open for the two lines.
        const double a0 = -3 * kMotionPi / 4 + kStep * i, a1 = a0 + kStep;
        MotionPoint p0 = point(a0), p1 = point(a1), t0 = tangent(a0), t1 = tangent(a1);
        loop.push_back({ { p0.x + k * t0.x, p0.y + k * t0.y }, { p1.x - k * t1.x, p1.y - k * t1.y }, p1 });
    }
    const MotionPoint entry = point(-3 * kMotionPi / 4);
    Ref<KelmoPath> path = KelmoPath::Create();
    path->MoveToPoint(0, 0);
    path->LineToPoint(entry.x, entry.y);
    for (const Span& s : loop)
        path->CubicBezToPoint(s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.end.x, s.end.y);
    // Both loops meet here on the axis at y 0.1027, straight below the start, before the left one
    // begins.
    path->LineToPoint(0, 2 * cy);
    // The mirror loop, run backwards so the path closes at the start.
    MotionPoint exit = loop.back().end;
    path->LineToPoint(-exit.x, exit.y);
    // Testing before the decrement lets the unsigned index run from 5 down to 0 without wrapping.
    for (size_t i = loop.size(); i-- > 0;) {
        // Reversing a span swaps its two controls and ends it where it used to begin, which is the
        // end of the span before it, or the entry point for the first one.
        const MotionPoint to = i > 0 ? loop[i - 1].end : entry;
        path->CubicBezToPoint(-loop[i].c2.x, loop[i].c2.y, -loop[i].c1.x, loop[i].c1.y, -to.x, to.y);
    }
    path->LineToPoint(0, 0);
    path->Close();
    return path;
}

Ref<KelmoPath> AnimatedMotion::CreateSpiralPath(uint32_t direction)
{
    if (direction != 4 && direction != 8)
        return EndOnlyPath();
    // Four turns winding inwards round a centre left of the start, a
    // quarter turn a span; begun a little before the rightmost point so
    // the path first swings out to the right.
    Ref<KelmoPath> left = AuthoredCurve(
        [](double t) -> MotionPoint {
            // Eight pi over 16 spans makes the quarter turn, while the radius falls from 1 to
            // 0.25. All later samples lie left of the first, so the 0.004 to the right comes from
            // the first control alone, which is set by the sample taken before t = 0.
            const double a = -0.35 + 8 * kMotionPi * t;
            const double r = 1 - 0.75 * t;
            return { r * std::cos(a), -r * std::sin(a) };
        },
        16, { -0.246, 0.004, -0.17873, 0.13205 }, false);
    // Only the left-winding form is computed; 8 is its mirror image, so both keep the same
    // vertical extent.
    return direction == 4 ? left : MirroredX(left);
}

Ref<KelmoPath> AnimatedMotion::CreateCurvyPath(uint32_t direction)
{
    if (direction != 4 && direction != 8)
        return EndOnlyPath();
    // Three loops drifting left and down.
    Ref<KelmoPath> left = AuthoredCurve(
        [](double t) -> MotionPoint {
            // Three turns over 22 spans are about 49 degrees each. The swing in x changes at up to
            // 0.12 * 6 pi, about 2.26, against a drift of 1, so x runs backwards for a part of
            // each turn and a loop forms instead of a ripple.
            const double a = 6 * kMotionPi * t;
            return { -t + 0.12 * std::sin(a), 0.1 * (1 - std::cos(a)) + 0.3 * t };
        },
        22, { -0.219, 0.031, 0, 0.22689 }, false);
    return direction == 4 ? left : MirroredX(left);
}

Ref<KelmoPath> AnimatedMotion::CreateWavePath()
{
    Ref<KelmoPath> path = KelmoPath::Create();
    path->MoveToPoint(0, 0);
    AppendWaveHumps(*path);
    path->End();
    return path;
}

// Uses the same humps as CreateWavePath and differs only in its last command: Close instead of
// End.
Ref<KelmoPath> AnimatedMotion::CreateZigzagPath()
{
    Ref<KelmoPath> path = KelmoPath::Create();
    path->MoveToPoint(0, 0);
    AppendWaveHumps(*path);
    path->Close();
    return path;
}

Ref<KelmoPath> AnimatedMotion::CreateSineWavePath()
{
    // Four periods over x 0 to 0.25, a quarter period a span, with the
    // tangent of a sine at each end of a span.
    constexpr double kCrest = -0.04938, kTrough = 0.05606;
    constexpr double q = 0.25 / 16;
    Ref<KelmoPath> path = KelmoPath::Create();
    path->MoveToPoint(0, 0);
    for (int half = 0; half < 8; ++half) {
        // Even halves go up and odd ones down, so the path begins by rising.
        const double peak = half % 2 == 0 ? kCrest : kTrough;
        const double x0 = 2 * q * half;
        const double xEnd = half == 7 ? 0.25 : x0 + 2 * q;
        // A sine leaves 0 with the slope peak * pi / (2q); over the third of a span at which the
        // control sits, q / 3, that is peak * pi / 6, about -0.0259 for the crest. At the peak the
        // tangent is level, so that control has the peak's own height. The second cubic is the
        // first one mirrored.
        path->CubicBezToPoint(x0 + q / 3, peak * kMotionPi / 6, x0 + 2 * q / 3, peak, x0 + q, peak);
        path->CubicBezToPoint(x0 + q + q / 3, peak, xEnd - q / 3, peak * kMotionPi / 6, xEnd, 0);
    }
    path->End();
    return path;
}

Ref<KelmoPath> AnimatedMotion::CreateFunnelPath()
{
    // Ever narrower sweeps round a centre that sinks down the slide.
    return AuthoredCurve(
        [](double t) -> MotionPoint {
            // The 65 in the formula matches the 65 spans, which makes each a quarter turn, 16.25
            // turns in all. Starting 0.2 before the leftmost angle keeps nearly everything to the
            // right of the start, as the extent of -0.001 to 0.249 asks.
            const double a = kMotionPi - 0.2 + 65 * kMotionPi / 2 * t;
            // The radius shrinks from 1 to 0.1 but never reaches 0, so the last sweep still has
            // width.
            const double r = 1 - 0.9 * t;
            return { r * std::cos(a), 0.4 * r * std::sin(a) + 3 * t };
        },
        65, { -0.001, 0.249, -0.00934, 0.29077 }, false);
}

Ref<KelmoPath> AnimatedMotion::CreateSpringPath()
{
    // Eight coils down the slide.
    return AuthoredCurve(
        [](double t) -> MotionPoint {
            // Thirty-two spans for eight turns give a quarter turn each. The coil's own y changes
            // at up to 0.3 * 16 pi, about 15, against a drift of 4, so y turns back up in a part
            // of each coil.
            const double a = 16 * kMotionPi * t;
            return { std::sin(a), 0.3 * (1 - std::cos(a)) + 4 * t };
        },
        32, { -0.116, 0.115, 0, 0.33345 }, false);
}

Ref<KelmoPath> AnimatedMotion::CreateCurvedXPath()
{
    // Four curved petals crossing in the middle.
    return AuthoredCurve(
        [](double t) -> MotionPoint {
            // The offset of 0.3 starts the curve out on a petal, where r is cos(0.6), about 0.83,
            // and not at the centre. Where r is negative the point falls on the opposite side,
            // which is how one full turn draws four petals.
            const double a = 2 * kMotionPi * t + 0.3;
            const double r = std::cos(2 * a);
            return { r * std::cos(a), r * std::sin(a) * 1.3 };
        },
        16, { -0.11, 0.14, -0.06669, 0.26676 }, true);
}

Ref<KelmoPath> AnimatedMotion::CreateNeutronPath()
{
    // A trefoil of orbits.
    return AuthoredCurve(
        [](double t) -> MotionPoint {
            // The curve is symmetric about x 0, yet the extent gives 0.148 to the left and 0.102
            // to the right; AuthoredPath scales the sides apart, so the left comes out about 1.45
            // times as wide.
            const double a = 2 * kMotionPi * t;
            return { std::sin(a) + 2 * std::sin(2 * a), std::cos(a) - 2 * std::cos(2 * a) };
        },
        28, { -0.148, 0.102, -0.16939, 0.15605 }, true);
}

Ref<KelmoPath> AnimatedMotion::CreatePeanutPath()
{
    // Two bulbs joined by a waist, from the top down and back up.
    return AuthoredCurve(
        [](double t) -> MotionPoint {
            const double a = 2 * kMotionPi * t;
            const double c = std::cos(a);
            // At 90 degrees c is 0 and the half-width 0.5, the waist; at 45 degrees it is about
            // 0.71, a bulb. With 15 samples none falls on the very bottom, but the stretch still
            // brings the lowest control to 0.33345.
            return { std::sin(a) * (0.5 + c * c), (1 - c) / 2 };
        },
        15, { -0.07, 0.069, 0, 0.33345 }, true);
}

Ref<KelmoPath> AnimatedMotion::CreateSwooshPath()
{
    // Out along a shallow curve up and right, back along a fuller one.
    return AuthoredCurve(
        [](double t) -> MotionPoint {
            // The first half draws s from 0 to 1 and the second brings it back. At s = 0.5 the way
            // out is at -0.25 and the way back at about -0.41, and both meet at (1, -1), which the
            // seventh of the 12 samples hits.
            if (t <= 0.5) {
                const double s = t * 2;
                return { s, -s * s };
            }
            const double s = 2 - t * 2;
            // Must stay a closed curve: AuthoredCurve also evaluates t = 1 + 1/12, where s is -1/6
            // and the power is not a number. A closed curve discards that sample; an open one
            // would build its last control from it.
            return { s, -std::pow(s, 1.3) };
        },
        12, { 0, 0.25, -0.23875, 0 }, true);
}

} // namespace kelmo
