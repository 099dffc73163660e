// The effects' 4×4 matrix chains and a layer drawn under them, for
// tests/readers/matrix_chains_numpy.py, and the spring timing curve, for
// tests/readers/spring_timing_numpy.py. One command a line on standard input:
//
//   chain OPS...        the chain's sixteen numbers, m11 to m44
//   draw W H D CW CH OUT OPS...
//                       a W × H stage with the eye D away (m34 = −1/D)
//                       holding, at its middle, a single-sided black card
//                       CW × CH whose transform is the chain; the stage's
//                       frame written as PNG to OUT
//
//   spring ZETA V0 X...  the spring timing function of damping ZETA and
//                       initial velocity V0 at each X ("none" when the
//                       function refuses ZETA and V0)
//
// OPS are Matrix3D steps, each applied after those before it in the chain:
// "translate X Y Z", "rotate ANGLE X Y Z", "scale X Y Z".

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

bool Number(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && !*end && std::isfinite(out);
}

bool Chain(const std::vector<std::string>& f, size_t at, Matrix3D& m)
{
    while (at < f.size()) {
        const std::string& op = f[at];
        const size_t count = op == "rotate" ? 4 : op == "translate" || op == "scale" ? 3 : 0;
        if (!count || at + count >= f.size())
            return false;
        double v[4] = {};
        for (size_t k = 0; k < count; ++k) {
            if (!Number(f[at + 1 + k], v[k]))
                return false;
        }
        if (op == "translate")
            m = m.translate(v[0], v[1], v[2]);
        else if (op == "scale")
            m = m.scale(v[0], v[1], v[2]);
        else
            m = m.rotate(v[0], v[1], v[2], v[3]);
        at += count + 1;
    }
    return true;
}

bool Draw(const std::vector<std::string>& f)
{
    double w, h, d, cw, ch;
    if (f.size() < 7 || !Number(f[1], w) || !Number(f[2], h) || !Number(f[3], d) || !Number(f[4], cw)
        || !Number(f[5], ch) || !(w >= 1 && w <= 2048 && h >= 1 && h <= 2048 && d > 0))
        return false;
    Matrix3D chain;
    if (!Chain(f, 7, chain))
        return false;
    UIScreenProfile profile;
    profile.portraitSize = { w, h };
    profile.scale = 1;
    UITestHarness harness(profile);
    Ref<CALayer> stage = CALayer::Create();
    stage->setFrame({ 0, 0, w, h });
    CATransform3D perspective;
    perspective.m34 = -1 / d;
    stage->setSublayerTransform(perspective);
    harness.window().addSublayer(*stage);
    Ref<CALayer> card = CALayer::Create();
    card->setBounds({ 0, 0, cw, ch });
    card->setPosition({ w / 2, h / 2 });
    card->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    card->setDoubleSided(false);
    card->setTransform(chain.transform());
    stage->addSublayer(*card);
    return harness.writePNG(f[6], 1);
}

} // namespace

int main()
{
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string word; in >> word;)
            f.push_back(word);
        if (f.empty())
            continue;
        bool ok = false;
        if (f[0] == "chain") {
            Matrix3D m;
            ok = Chain(f, 1, m);
            if (ok) {
                const std::array<double, 16> v = m.transform().Values();
                for (size_t i = 0; i < v.size(); ++i)
                    std::printf("%s%.17g", i ? " " : "", v[i]);
                std::printf("\n");
            }
        } else if (f[0] == "spring" && f.size() >= 3) {
            double zeta = 0, v0 = 0;
            ok = Number(f[1], zeta) && Number(f[2], v0);
            RefPtr<CAMediaTimingFunction> spring = ok ? CAMediaTimingFunction::springWithDamping(zeta, v0) : nullptr;
            if (ok && !spring)
                std::printf("none\n");
            for (size_t i = 3; ok && spring && i < f.size(); ++i) {
                double x = 0;
                ok = Number(f[i], x);
                if (ok)
                    std::printf("%s%.17g", i > 3 ? " " : "", spring->solve(x));
            }
            if (ok && spring)
                std::printf("\n");
        } else if (f[0] == "draw") {
            ok = Draw(f);
            if (ok)
                std::printf("drawn\n");
        }
        if (!ok) {
            std::fprintf(stderr, "kelmo_matrix_chains: line %d: cannot read it\n", lineNumber);
            return 1;
        }
        std::fflush(stdout);
    }
    return 0;
}
