#pragma once

// What the app toolkit adds to the UI layer's classes beyond what the layer
// has itself: the version texts from the bundle information, the nearest
// ancestor of a class, and a depth-first walk of a view tree that the
// visitor can stop; screen geometry that keeps its answers upright when a
// status bar frame comes turned; texts on labels that show plain text.

#include "Platform/Foundation/AttributedString.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIView.h"

#include <functional>
#include <string>

namespace kelmo {

// The bundle's short version and build texts.
std::string appVersion();
std::string appBuild();
// The version alone when both texts are equal, else "version (build)".
std::string appVersionAndBuild(const std::string& version, const std::string& build);
std::string appVersionAndBuild();

// The nearest ancestor (not the view) of the class or a subclass; none.
template <typename View> View* superviewOfClass(const UIView& view)
{
    return static_cast<View*>(view.superviewPassing([](UIView& v) { return dynamic_cast<View*>(&v) != nullptr; }));
}

// What a walk carries from visit to visit: the caller's value, the result
// a visitor may set, and the flag that ends the walk.
struct ViewWalkRecord {
    Object* userInfo = nullptr;
    RefPtr<Object> result;
    bool stop = false;
};

// Visits the view and its subviews depth first, parents before children,
// subviews in order, until a visitor sets the stop flag; the result the
// visitors left. The walk is iterative, so a deep tree cannot exhaust the
// stack.
RefPtr<Object> iterateWithTarget(
    UIView& root, const std::function<void(UIView&, ViewWalkRecord&)>& visit, Object* userInfo = nullptr);

// A status bar frame taller than it is wide was reported turned.
bool requireOrientationWorkaround(const GraphicsRect& statusBarFrame);
// (y, x, height, width).
GraphicsRect swappedOrientation(const GraphicsRect& rect);
// The rect, swapped when the status bar frame needs the workaround.
GraphicsRect orientationAware(const GraphicsRect& rect, const GraphicsRect& statusBarFrame);
// The same over the main screen.
bool requireOrientationWorkaroundNow();
GraphicsRect statusBarFrameOrientationAware();
GraphicsRect applicationFrameOrientationAware();
GraphicsRect screenBoundsOrientationAware();
GraphicsSize screenSize();
GraphicsSize applicationFrameSize();
double statusBarHeight();
bool isMainScreenRetina();
// A phone whose longer side is 736 points (667 when zoomed).
bool isMainScreenStandardiPhone6Plus();
bool isMainScreenZoomediPhone6Plus();
// A phone with a native scale above 2.5.
bool isMainScreeniPhone6Plus();
double retinaScaleFactorForiPhone6Plus();

// Labels show plain text: setting an attributed text shows its
// characters (none for null); reading gives them back without attributes.
void setSafeAttributedText(UILabel& label, const MutableAttributedString* text);
Ref<MutableAttributedString> safeAttributedText(const UILabel& label);

} // namespace kelmo
