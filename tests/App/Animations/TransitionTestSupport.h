/*
 * Builds the scene a transition test runs in and records what comes out of it. The fixture's
 * constructor stacks an image view with the incoming slide and, above it, a clipping view of the
 * same size on the harness window. make() then sets a perspective on the upper view and asks
 * BuiltinTransition for a transition by class name, with the fixture's recorder as its delegate.
 * Results are read either from the recorder's lists or as single pixels of a fresh render.
 */
#pragma once

// What the transition tests share: a harness screen of a given size, solid
// pictures, transition records, a delegate that counts reports, and a
// fixture with the transition view over a slide view on the harness.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "Engine/Presentation/Transition.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Both scales are 1, so a point and a pixel coincide and pixel() can take view coordinates as they
// are.
inline UIScreenProfile Landscape(double width, double height)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { width, height };
    profile.scale = 1;
    profile.nativeScale = 1;
    return profile;
}

inline Ref<UIImage> Solid(GraphicsColor colour, double width, double height)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(int(width), int(height));
    context->SetFillColor(colour);
    context->FillRect({ 0, 0, width, height });
    return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
}

inline Ref<Transition> Record(int32_t effect, int32_t options = 0, int32_t speed = 1, uint32_t duration = 0,
    bool thruBlack = false, bool horizontal = false, bool bounced = false)
{
    Ref<Transition> t = Transition::Create();
    t->SetEffect_(effect);
    t->SetOptions_(options);
    t->SetSpeed_(speed);
    t->SetDuration_(duration);
    t->SetThruBlack_(thruBlack);
    t->SetHorizontal_(horizontal);
    t->SetBounced_(bounced);
    return t;
}

// Counts the reports it hears, and can act inside one.
struct Recorder final : ViewTransitionDelegate {
    int count = 0;
    std::vector<bool> finished;
    std::vector<double> times;
    std::function<void(ViewTransition&)> inside;
    void viewTransitionStopped(ViewTransition& transition, bool done) override
    {
        // The three records grow before the hook runs, so an inside() that looks at the recorder
        // finds the current report counted: at the first one count is 1 and both lists hold one
        // entry.
        ++count;
        finished.push_back(done);
        times.push_back(CACurrentMediaTime());
        if (inside)
            inside(transition);
    }
};

const GraphicsColor kRed { 1, 0, 0, 1 }, kBlue { 0, 0, 1, 1 };

class TransitionTest : public ::testing::Test {
protected:
    explicit TransitionTest(double width = 1024, double height = 768)
        : harness(Landscape(width, height)),
          W(width),
          H(height)
    {
        // The reporter is set through a static call and so outlasts one fixture; the destructor
        // puts null back for the test that follows.
        TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
        harness.window().setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        // The slide view under the transition, already showing the incoming
        // slide, as the screen has it.
        below = UIImageView::Create({ 0, 0, W, H }, Solid(kBlue, W, H));
        harness.window().addSubview(*below);
        view = UIView::Create({ 0, 0, W, H });
        view->setClipsToBounds(true);
        harness.window().addSubview(*view);
    }
    ~TransitionTest() override { TransitionAndAnimationBase::setLookupReporter(nullptr); }

    RefPtr<BuiltinTransition> make(const std::string& name, uint32_t options, float duration = 1,
        RefPtr<UIImage> from = nullptr, RefPtr<UIImage> to = nullptr, bool images = true)
    {
        CATransform3D perspective;
        perspective.m34 = ViewTransitionHelper::kPerspective;
        view->layer().setSublayerTransform(perspective);
        // A null picture gets a default, red going out and blue coming in, unless images is false,
        // which passes the null on.
        if (images && !from)
            from = Solid(kRed, W, H);
        if (images && !to)
            to = Solid(kBlue, W, H);
        return BuiltinTransition::transitionWithClassName(
            name, view.get(), &recorder, from, to, options, 0, duration, 1);
    }

    GraphicsPixel pixel(double x, double y)
    {
        // The whole window is rendered again for each call, and the casts cut fractions off: x =
        // 10.9 reads column 10.
        RefPtr<GraphicsContext> picture = harness.render(1);
        return picture->GetPixel(int(x), int(y));
    }

    // Declared first and so destroyed last, after the views that were added to its window.
    UITestHarness harness;
    double W, H;
    Recorder recorder;
    RefPtr<UIImageView> below;
    RefPtr<UIView> view;
};

} // namespace
} // namespace kelmo
