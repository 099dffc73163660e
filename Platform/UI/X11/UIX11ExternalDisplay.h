#pragma once

// The external display on the X server: a second window served by the
// main window's loop (UIX11Companion), shown as an external UIScreen while
// it is connected. The window has an X connection of its own, read after
// each pass, so a client killing it (xkill) ends that connection only: an
// unplug. The main connection still brings Control+Alt+D and RandR's
// changes. The screen's image (UIWindow::renderScreen: black where no
// window draws) is put into it (XPutImage) after each pass in which the
// trees were marked.
//
// Where it comes from (--external-display):
// - auto: the display's second X screen (Xvfb's "-screen 1 ..."), a
//   borderless window covering it; its one mode is the X screen's size.
//   Without one, the second RandR monitor of the screen (where the build
//   has libxrandr), a borderless window covering that monitor; a monitor
//   added or removed later connects or disconnects it.
// - WxH: a second top-level window of that size titled "Kelmo Office —
//   external display"; its modes are WxH, then 1024 x 768, 1280 x 720 and
//   1920 x 1080, and a change of mode resizes the window.
// - off: none.
// It is connected at start. Control+Alt+D in the main window disconnects
// it (the window goes) or connects it again; closing it, another client
// destroying it or killing its client is a disconnect and the program goes
// on.

#include "Platform/UI/UIExternalDisplayOption.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/X11/UIX11Window.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo {

class UIX11ExternalDisplay final : public UIX11Companion {
public:
    // Null (with the reason in *error) when the option is off or the
    // display has no place for it; connects it otherwise.
    static std::unique_ptr<UIX11ExternalDisplay> Create(
        UIX11Window& host, const UIExternalDisplayOption& option, std::string* error);
    ~UIX11ExternalDisplay() override;
    UIX11ExternalDisplay(const UIX11ExternalDisplay&) = delete;
    UIX11ExternalDisplay& operator=(const UIX11ExternalDisplay&) = delete;

    // The screen while connected, else null.
    UIScreen* screen() const { return m_screen.get(); }
    bool connectDisplay();
    void disconnectDisplay();
    // Renders the screen and puts it in the window now.
    void repaint();

    bool handleEvent(void* event) override;
    void afterPass(bool marked) override;
    void syncWithServer() override;

    struct Impl;

private:
    UIX11ExternalDisplay(UIX11Window& host, std::unique_ptr<Impl> impl);
    void openWindow();
    void closeWindow();
    void modeChanged();
    bool findMonitor();
    void monitorsChanged();

    UIX11Window& m_host;
    std::unique_ptr<Impl> m_impl;
    RefPtr<UIScreen> m_screen;
    bool m_dirty = true;
};

} // namespace kelmo
