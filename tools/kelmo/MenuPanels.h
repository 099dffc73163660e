#pragma once

// The bench's command bar and find bar over a word-processing document's
// page view: "toolbar" a two-page VorlanToolbar whose parents ("Style",
// "Align", "Insert") open pop-ups of the page view's own commands;
// "search" the find bar, whose eight notifications this host answers with
// the engine's search (the bar's options applied), the hit selected, and
// Replace and Replace All each one undo step of the document.
//
// Each panel says where its controls are, in window points, so a script
// (headless steps or xdotool) can reach them:
//   bar X Y W H | item LABEL X Y | field X Y | button NAME X Y |
//   options X Y W H | found N | match I START END | replaced N

#include "Platform/Graphics/GraphicsTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace kelmo {
class ControlBench;
class CoreTextScrollView;
class UITestHarness;
class Document1;
class UIWindow;
} // namespace kelmo

namespace kelmo::tool {

class MenuPanels {
public:
    struct Setup {
        std::string panel;
        bool phone = false;
        bool readOnly = false;
        UIWindow* window = nullptr;
        Document1* document = nullptr;
        CoreTextScrollView* view = nullptr;
        std::function<void(const std::string&)> said;
    };

    static bool shows(const std::string& panel) { return panel == "toolbar" || panel == "search"; }
    // The panel shown over setup.view, its view made the bench's pane.
    static std::unique_ptr<MenuPanels> open(Setup setup, ControlBench& bench);
    ~MenuPanels();
    MenuPanels(const MenuPanels&) = delete;
    // The headless steps of a held finger, in window points: press X Y,
    // move X Y, release. False for any other verb.
    bool step(UITestHarness& harness, const std::string& verb, const std::string& rest);
    MenuPanels& operator=(const MenuPanels&) = delete;

    class State;

private:
    explicit MenuPanels(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
    GraphicsPoint m_held;
};

} // namespace kelmo::tool
