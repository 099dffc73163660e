#pragma once

// The read-only screens `kelmo view` shows for files no editor opens: PDF
// files and pictures (known by their bytes), web pages (.htm, .html) and
// text (.txt) in the web view; movies (MP4 and QuickTime, WebM and
// Matroska, Ogg, known by their bytes) in the full-screen movie player.
// The file's folder is the container the page's relative references are
// read from; nothing outside it, and nothing from the network.

#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class UIWindow;

namespace ReadOnlyViewer {

enum class Kind { kNone, kPage, kMovie };

// What the file is for these screens; kNone for everything else (office
// documents go to their editors).
Kind KindOfFile(const std::string& path);

// One screen in a window: the web view or the movie player, filling it.
class Screen {
public:
    virtual ~Screen() = default;
    // Whether the content has loaded (or failed, showing why).
    virtual bool ready() const = 0;
    // Why the file cannot be shown, empty when it can.
    virtual std::string error() const = 0;
    // What the screen's own Done (the movie's) does.
    virtual void setDoneHandler(std::function<void()>) { }
};
std::unique_ptr<Screen> CreateScreen(UIWindow& window, const std::string& path, Kind kind);

// Shows the file: with outPNG, renders the first screen (a movie's first
// frame) headless at the window size into it; else opens an X11 window on
// $DISPLAY and runs until it is closed. 0 on success; 1 with the reason in
// *error.
int Run(
    const std::string& path, const std::string& outPNG, std::string* error, double width = 1024, double height = 768);

} // namespace ReadOnlyViewer

} // namespace kelmo
