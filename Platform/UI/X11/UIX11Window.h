#pragma once

// A real window for people: shows a UIWindow's tree, rendered by the same
// renderer as headless renders, in an X11 window, and turns the X server's
// events into the UI layer's: button 1 press, motion and release as one
// touch (tap counts by the window's rule), a button 3 press to the
// program's handler, the wheel as scroll-view offsets (with Control as
// zoom), key presses as key commands through the input method (XIM, the one XMODIFIERS
// names, in a UTF-8 character type while the window is open; an input
// method drawing its pre-edit through us gives marked text, its commit the
// text) or XKB's translation into text and key calls, a resize as a frame
// change, and the close button as a quit. The run loop runs on the real
// clock here. Losing the pointer grab cancels the touch.
//
// The pasteboard's UTF-8 text is the X clipboard: offered when it changes
// here, taken when another program owns the clipboard and the pointer,
// the focus or a key comes to the window (in chunks when it is large; at
// most 16 MB, more is refused whole).
//
// The connection closing under it ends the program with a message.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIWindow.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace kelmo {

// Another window served by a UIX11Window's connection and loop (the
// external display's): it sees each event first, and runs after each pass
// of the loop's work.
class UIX11Companion {
public:
    virtual ~UIX11Companion() = default;
    // An XEvent; true when the companion took it.
    virtual bool handleEvent(void* event) = 0;
    // Waits until the server has drawn what was sent to it (a paced
    // clock's answer follows only then).
    virtual void syncWithServer() { }
    // marked: the trees were marked for display since the last pass, or
    // layers are moving.
    virtual void afterPass(bool marked) = 0;
};

class UIX11Window final {
public:
    // Opens the display (DISPLAY when null) and maps a window of the
    // UIWindow's size at the top left; null with the reason in *error.
    static std::unique_ptr<UIX11Window> Open(UIWindow& window, const char* display, std::string* error);
    // A paced window: its loop runs on its own virtual clock (as a test
    // harness's does), which moves only when a line read from input says
    // so: "advance MS" moves it MS milliseconds on, running each piece of
    // work at its time, and "tick" moves it not at all. After each line the
    // window and its companions are drawn at that time and, once the server
    // has them, "at MS" (the clock's time) is written to answer; a line it
    // cannot read is answered "error: " and the reason. Events still come
    // in real time. Set before anything is scheduled on the loop; input is
    // read without blocking, and its end leaves the clock where it stands.
    static std::unique_ptr<UIX11Window> OpenPaced(
        UIWindow& window, const char* display, int input, std::FILE* answer, std::string* error);
    ~UIX11Window();
    UIX11Window(const UIX11Window&) = delete;
    UIX11Window& operator=(const UIX11Window&) = delete;

    // Runs until the window is closed or quit is asked for; 0 then.
    int run();
    // The loop run drives (over the real clock): work a screen schedules
    // before run goes here.
    RunLoop& runLoop();
    void requestQuit() { m_quit = true; }
    // Renders and shows the tree now.
    void repaint();
    // Writes the shown views to the file KELMO_VIEW_TREE names.
    void writeViewTree();
    // A key press as the program's own bindings see it (UIKeyCommand.h:
    // "s", "Z", "Left", with its modifiers; each auto-repeat of a held key
    // one more, marked as a repeat). A handler answering true takes the
    // key; the others go to the tree (UIWindow::sendKeyCommand).
    using KeyCommand = UIKeyCommand;
    void setKeyCommandHandler(std::function<bool(const KeyCommand&)> handler) { m_keyCommands = std::move(handler); }
    // A press of the secondary (right) button, at its window point; without
    // a handler the view under the pointer, then its superviews, are
    // offered it (UIView::secondaryClick).
    void setSecondaryClickHandler(std::function<void(GraphicsPoint)> handler) { m_secondaryClick = std::move(handler); }
    // The close button: a handler answering false keeps the window (it has
    // begun a close of its own, a prompt for unsaved changes, that quits
    // when it is done); without one the close button quits.
    void setCloseRequestHandler(std::function<bool()> handler) { m_closeRequest = std::move(handler); }

    // Companions are borrowed; each removes itself before it goes.
    void addCompanion(UIX11Companion& companion);
    void removeCompanion(UIX11Companion& companion);
    // The connection (a Display*) and the window (an X Window id).
    void* nativeDisplay() const;
    unsigned long nativeWindow() const;

    struct Impl;

private:
    explicit UIX11Window(std::unique_ptr<Impl> impl);
    void handle(void* event);
    void syncPasteboard(bool import);
    void answerSelection(void* event);
    void receiveSelection(void* event);
    void receiveChunk();
    void takeClipboardText(const std::string& text);
    void takeClipboardData(unsigned long target, const std::string& bytes);
    // Handles the clipboard's answers until the import in flight ends or
    // its bound passes.
    void awaitImport();
    // Tells the input context where the caret is, when it moved.
    void placeInputSpot();
    // Reads the pacing lines waiting on the input; true when one came.
    bool readPacing();
    void answerPacing();
    std::unique_ptr<Impl> m_impl;
    std::function<bool(const KeyCommand&)> m_keyCommands;
    std::function<bool()> m_closeRequest;
    std::function<void(GraphicsPoint)> m_secondaryClick;
    bool m_quit = false;
};

} // namespace kelmo
