#pragma once

// How the paragraph panel tests touch the pages: a segment's middle, a
// row's label, a stepper's upper (up) or lower half, and steps until a
// stepper shows a number (one step away first when it shows it already,
// so that the value is set on the selection).

#include "App/Classes/iPhone/NumberUpDownView.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITestHarness.h"

#include <cmath>

namespace kelmo::paragraph_taps {

inline void TapSegment(UITestHarness& harness, UISegmentedControl& control, size_t index, double settle = 0.5)
{
    const GraphicsRect r = control.rectForSegmentAtIndex(index);
    harness.tap(harness.pointInView(control, { r.x + r.width / 2, r.y + r.height / 2 }));
    harness.advance(settle);
}

inline void TapRow(UITestHarness& harness, UITableView& table, UIIndexPath path, double settle = 0.6)
{
    const GraphicsRect r = table.rectForRowAtIndexPath(path);
    harness.tap(harness.pointInView(table, { r.x + 40, r.y + r.height / 2 }));
    harness.advance(settle);
}

inline void Step(UITestHarness& harness, NumberUpDownView& control, bool up, double settle = 0.05)
{
    const GraphicsRect b = control.bounds();
    harness.tap(harness.pointInView(control, { b.width / 2, up ? b.height / 4 : b.height * 3 / 4 }));
    harness.advance(settle);
}

// At most 200 taps.
inline void StepTo(UITestHarness& harness, NumberUpDownView& control, double target)
{
    if (std::abs(control.number() - target) <= 1e-9)
        Step(harness, control, control.number() < control.max());
    for (int guard = 0; guard < 200 && std::abs(control.number() - target) > 1e-9; ++guard)
        Step(harness, control, control.number() < target);
}

} // namespace kelmo::paragraph_taps
