// kelmo view FILE [-o OUT]: the document's pages in a window a person reads
// and types into, through the page view of the app; Control+S saves to
// OUT.

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "PasswordInput.h"
#include "OutputQuoting.h"
#include "PrintDocumentPages.h"
#include "ViewEditMenu.h"

#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "App/Classes/CoreTextScrollView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo::tool {

namespace {

// The window's size in pixels, the pages shown at 96 pixels an inch.
constexpr double kWindowWidth = 900;
constexpr double kWindowHeight = 1000;
constexpr double kPixelsPerInch = 96;
constexpr double kMinimumZoom = 0.5;
constexpr double kMaximumZoom = 4;

// OUT must be writable before the window opens: an existing file itself,
// else its directory.
void CheckWritable(const std::string& out)
{
    std::error_code ignored;
    const std::filesystem::path path(out);
    if (std::filesystem::exists(path, ignored)) {
        if (std::filesystem::is_directory(path, ignored) || access(out.c_str(), W_OK) != 0)
            throw CommandError { out + ": cannot be opened for writing" };
        return;
    }
    std::filesystem::path directory = path.parent_path();
    if (directory.empty())
        directory = ".";
    if (!std::filesystem::is_directory(directory, ignored) || access(directory.c_str(), W_OK) != 0)
        throw CommandError { out + ": cannot be opened for writing" };
}

#if KELMO_HAVE_APP && KELMO_HAVE_X11

// The X key names of the modifier keys themselves.
bool IsModifierKeyName(const std::string& name)
{
    for (const char* prefix : { "Shift_", "Control_", "Alt_", "Meta_", "Super_", "Hyper_", "ISO_Level" })
        if (name.rfind(prefix, 0) == 0)
            return true;
    return name == "Caps_Lock" || name == "Num_Lock" || name == "Mode_switch";
}

// The screen around the page view: shows the page under the middle of the
// window as the user scrolls, and the program's own key bindings.
class ViewScreen final : public CoreTextScrollViewDelegate,
                         public UIScrollViewDelegate,
                         public UIPrintInteractionControllerDelegate {
public:
    ViewScreen(
        ServiceDocument& opened, DocumentBase& document, CoreTextScrollView& view, std::string out, std::string title)
        : m_opened(opened),
          m_document(document),
          m_view(view),
          m_out(std::move(out)),
          m_title(std::move(title))
    {
        m_printHost->setView(&m_view);
    }
    ~ViewScreen() override
    {
        UIPrintInteractionController& printer = UIPrintInteractionController::sharedPrintController();
        if (printer.delegate == this)
            printer.reset();
    }
    UIViewController* printInteractionControllerParentViewController(UIPrintInteractionController&) override
    {
        return m_printHost.get();
    }
    void SetDocumentWrapToScreenWidth(bool, bool) override { }
    void scrollViewDidScroll(UIScrollView&) override
    {
        const int64_t page = m_view.pageFromY(m_view.contentOffset().y + m_view.frame().height / 2);
        if (page != CoreTextScrollView::kNotFound && page != m_view.displayedPage())
            m_view.setPage(page);
    }
    // Control + wheel scales the content wrapper; when the zoom ends the
    // scale is folded into the pages' scale factor and they are laid out
    // again at it, so that text stays sharp and hits and the caret stay on
    // the text.
    UIView* viewForZoomingInScrollView(UIScrollView&) override { return &m_view.GetContentWrapperView(); }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double scale) override
    {
        if (m_folding || !std::isfinite(scale) || !(scale > 0) || scale == 1)
            return;
        m_folding = true;
        const GraphicsPoint offset = m_view.contentOffset();
        const double folded = std::clamp(m_view.GetScaleFactor() * scale, kMinimumZoom, kMaximumZoom);
        m_view.setZoomScale(1, false);
        m_view.SetScaleFactor(folded);
        m_view.setMinimumZoomScale(kMinimumZoom / folded);
        m_view.setMaximumZoomScale(kMaximumZoom / folded);
        m_view.recalculateContentSize();
        m_view.layoutPages();
        m_view.setContentOffset(offset);
        m_view.updateCursorPosition(!m_view.cursorController().GetCursorView().isHidden());
        m_folding = false;
    }
    void contentAdded() override { m_unsaved = true; }
    void contentDeleted() override { m_unsaved = true; }

    bool key(const UIX11Window::KeyCommand& key)
    {
        // The print panel or its job up: the document takes no keys.
        UIPrintInteractionController& printer = UIPrintInteractionController::sharedPrintController();
        if (printer.isPresented() || printer.isJobRunning()) {
            if (key.name == "Escape")
                printer.dismissAnimated(true);
            return true;
        }
        if (key.control && (key.name == "p" || key.name == "P")) {
            print();
            return true;
        }
        if (key.control && (key.name == "s" || key.name == "S")) {
            save();
            return true;
        }
        if (key.control && (key.name == "z" || key.name == "Z")) {
            undo(!key.shift);
            return true;
        }
        if (key.control && (editKey(key.name) || format(key.name)))
            return true;
        if (key.control)
            return true;
        if (key.shift && (key.name == "Left" || key.name == "Right" || key.name == "Up" || key.name == "Down")) {
            extend(key.name);
            return true;
        }
        // A modifier pressed on its own (Shift before each Shift + Left)
        // ends no extension.
        if (!IsModifierKeyName(key.name))
            m_anchor = nullptr;
        return false;
    }
    bool unsaved() const { return m_unsaved; }

    // The right button: the edit menu at the pointer.
    void secondaryClick(UIWindow& window, GraphicsPoint at)
    {
        closeMenu();
        m_menu = EditMenuPopup::Open(window, m_view, at);
    }
    void closeMenu()
    {
        if (m_menu && m_menu->isOpen())
            m_menu->close();
        m_menu = nullptr;
    }

private:
    // Control + B, I, U: the character traits; E, L, R, J: the alignments.
    bool format(const std::string& name)
    {
        if (m_view.readOnly || name.size() != 1)
            return false;
        static const struct {
            char key;
            void (CoreTextScrollView::*command)();
        } kCommands[] = {
            { 'b', &CoreTextScrollView::performBold },
            { 'i', &CoreTextScrollView::performItalic },
            { 'u', &CoreTextScrollView::performUnderline },
            { 'e', &CoreTextScrollView::centerAlign },
            { 'l', &CoreTextScrollView::leftAlign },
            { 'r', &CoreTextScrollView::rightAlign },
            { 'j', &CoreTextScrollView::justifyAlign },
        };
        const char lower = char(std::tolower(static_cast<unsigned char>(name[0])));
        for (const auto& each : kCommands) {
            if (each.key != lower)
                continue;
            m_view.SetUndoBoundary();
            (m_view.*each.command)();
            m_unsaved = true;
            return true;
        }
        return false;
    }

    // Control + P: the print panel over the page view; Save as PDF writes
    // beside OUT (the current folder without one).
    void print()
    {
        UIPrintInteractionController& printer = UIPrintInteractionController::sharedPrintController();
        closeMenu();
        const std::filesystem::path folder = std::filesystem::path(m_out.empty() ? "." : m_out).parent_path();
        printer.setSaveAsPDFFolder(folder.empty() ? "." : folder.string());
        printer.delegate = this;
        Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
        info->jobName = m_title;
        printer.printInfo = info;
        printer.printPageRenderer = CreatePageViewPrintRenderer(m_view);
        printer.presentAnimated(true, [](UIPrintInteractionController&, bool completed, const UIPrintError* error) {
            if (completed)
                std::fprintf(stderr, "kelmo view: printed\n");
            else
                std::fprintf(stderr, "kelmo view: not printed%s%s\n", error ? ": " : "",
                    error ? PlainEscaped(error->message).c_str() : "");
        });
    }

    void save()
    {
        if (m_out.empty()) {
            std::fprintf(stderr, "kelmo view: read-only (no -o OUT): nothing saved\n");
            return;
        }
        try {
            WriteDocumentToFile(m_opened, DocumentWriteFormat::Same, m_out);
            m_unsaved = false;
            std::fprintf(stderr, "kelmo view: saved %s\n", m_out.c_str());
        } catch (const CommandError& error) {
            std::fprintf(stderr, "kelmo view: %s\n", error.message.c_str());
        }
    }

    void undo(bool back)
    {
        if (m_view.readOnly)
            return;
        OfficeUndoManager& manager = *m_document.GetUndoManager();
        m_view.SetUndoBoundary();
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        if (back ? !manager.CanUndo() : !manager.CanRedo())
            return;
        if (back)
            manager.Undo(cookie.get());
        else
            manager.Redo(cookie.get());
        m_unsaved = true;
        DocumentInfo& info = *m_view.documentInfo();
        // The text changed under the layout: every page again, the caret
        // kept inside the text.
        info.invalidateLayoutFrom(0);
        m_view.relayoutVisiblePages(true);
        const uint32_t last = m_document.GetGlyphLength() > 0 ? m_document.GetGlyphLength() - 1 : 0;
        Ref<DocumentPosition> caret = info.insertionPoint().Clone();
        if (caret->GetGlyphOffset() > last)
            caret->MoveTo(last);
        info.setInsertionPoint(*caret);
        m_view.updateCursorPosition();
    }

    // Control + C, X, V through the pasteboard (its text is the X
    // clipboard's).
    bool editKey(const std::string& name)
    {
        closeMenu();
        const std::string key = name.size() == 1 ? std::string(1, char(std::tolower(name[0]))) : name;
        if (key == "c") {
            m_view.copy();
        } else if (key == "x" || key == "v") {
            if (m_view.readOnly)
                return true;
            if (key == "x")
                m_view.cut();
            else
                m_view.paste();
            m_unsaved = true;
        } else {
            return false;
        }
        return true;
    }

    // Shift and an arrow: the selection's free end moves through the
    // protocol; the other end stays where the extension began.
    void extend(const std::string& arrow)
    {
        RefPtr<UITextRange> selection = m_view.selectedTextRange();
        if (!selection)
            return;
        auto* range = static_cast<CoreTextRange*>(selection.get());
        // A new extension unless the selection is still the one the last
        // step made (a click or a double click since then starts anew).
        const bool ours = m_anchor && m_free
            && ((m_view.comparePosition(&range->startPosition(), m_anchor.get()) == UIComparisonResult::kSame
                    && m_view.comparePosition(&range->endPosition(), m_free.get()) == UIComparisonResult::kSame)
                || (m_view.comparePosition(&range->startPosition(), m_free.get()) == UIComparisonResult::kSame
                    && m_view.comparePosition(&range->endPosition(), m_anchor.get()) == UIComparisonResult::kSame));
        if (!ours || range->isEmpty()) {
            m_anchor = CoreTextPosition::initWithDocumentPosition(range->startPosition().position());
            m_free = CoreTextPosition::initWithDocumentPosition(range->endPosition().position());
        }
        const int direction = arrow == "Left" ? kUITextLayoutDirectionLeft
            : arrow == "Right"                ? kUITextLayoutDirectionRight
            : arrow == "Up"                   ? kUITextLayoutDirectionUp
                                              : kUITextLayoutDirectionDown;
        RefPtr<UITextPosition> moved = m_view.positionFromPositionInDirection(m_free.get(), direction, 1);
        if (!moved)
            return;
        m_free = static_cast<CoreTextPosition*>(moved.get());
        const bool before = m_view.comparePosition(m_free.get(), m_anchor.get()) == UIComparisonResult::kAscending;
        RefPtr<UITextRange> next = before ? m_view.textRangeFromPosition(m_free.get(), m_anchor.get())
                                          : m_view.textRangeFromPosition(m_anchor.get(), m_free.get());
        if (next)
            m_view.setSelectedTextRange(next.get());
    }

    ServiceDocument& m_opened;
    DocumentBase& m_document;
    CoreTextScrollView& m_view;
    std::string m_out;
    std::string m_title;
    Ref<UIViewController> m_printHost = UIViewController::Create();
    bool m_unsaved = false;
    bool m_folding = false;
    RefPtr<CoreTextPosition> m_anchor, m_free;
    RefPtr<EditMenuPopup> m_menu;
};

int RunWindow(ServiceDocument& opened, DocumentBase& document, const std::string& out, const std::string& title)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { kWindowWidth, kWindowHeight };
    profile.scale = 1;
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, kWindowWidth, kWindowHeight });
    window->setBackgroundColor(GraphicsColor { 0.85, 0.85, 0.85, 1 });
    window->makeKeyAndVisible();
    // The word-processing editor keeps a section's first space before.
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    Ref<CoreTextScrollView> view = CoreTextScrollView::initWithFrame(window->bounds());
    view->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    view->setPixelsPerLogicalUnit(kPixelsPerInch);
    // Control + wheel zooms between half and four times the page's size
    // (the scroll view's own limits are 1 and 1: no zoom at all); the
    // screen folds each zoom into the scale factor.
    view->setMinimumZoomScale(kMinimumZoom);
    view->setMaximumZoomScale(kMaximumZoom);
    view->readOnly = out.empty();
    view->SetDocument(document);
    ViewScreen screen(opened, document, *view, out, title);
    view->setViewDelegate(&screen);
    view->setDelegate(&screen);
    window->addSubview(*view);
    view->setPage(0);
    view->loadPage(0);
    view->loadPage(1);
    view->recalculateContentSize();
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    if (!view->readOnly) {
        view->becomeFirstResponder();
        DocumentInfo& info = *view->documentInfo();
        if (RefPtr<DocumentPosition> start = document.GetStartPosition())
            info.setInsertionPoint(*start);
        view->updateCursorPosition();
    }
    x11->setKeyCommandHandler([&screen](const UIX11Window::KeyCommand& key) { return screen.key(key); });
    x11->setSecondaryClickHandler([&screen, &window](GraphicsPoint at) { screen.secondaryClick(*window, at); });
    const int status = x11->run();
    screen.closeMenu();
    if (screen.unsaved())
        std::fprintf(stderr, "kelmo view: closed with unsaved changes: nothing saved\n");
    view->setDelegate(nullptr);
    view->setViewDelegate(nullptr);
    return status;
}

#endif

int RunView(const std::vector<std::string>& args)
{
    std::string out;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size())
                throw UsageError { "-o needs a file" };
            out = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    PasswordOptions options = ParsePasswordOptions(rest);
    if (options.files.size() != 1)
        throw UsageError { "one FILE" };
    const std::string& input = options.files[0];
    if (!out.empty())
        CheckWritable(out);
#if KELMO_HAVE_APP && KELMO_HAVE_X11
    Ref<ServiceDocument> opened = OpenDocumentFile(input, options, DocumentDepth::Model, "view");
    Document1& document = RequireWordDocument(*opened, input);
    return RunWindow(*opened, document, out, std::filesystem::path(input).filename().string());
#else
    (void)input;
    throw CommandError { "built without a window back end (libx11-dev)" };
#endif
}

std::string ViewDetails()
{
    return kPasswordHelp;
}

const KelmoCommandRegistration s_viewCommand({
    "view",
    "[-o OUT] [--password-file F] FILE",
    "show a word-processing document in a window to read and type into",
    RunView,
    "The pages are shown at 96 pixels an inch in a window on $DISPLAY.\n"
    "Mouse: a click places the caret, a double click selects a word, a triple\n"
    "  click the paragraph; a selection's handles drag its ends; the wheel\n"
    "  scrolls, Control + wheel zooms.\n"
    "Keys: typing, BackSpace, Return and the input method's compositions edit\n"
    "  at the caret; the arrows move it (Shift + arrow extends the selection).\n"
    "Without -o the view is read-only. With -o OUT (checked writable before the\n"
    "window opens):\n"
    "  Control + S          saves to OUT (a temporary file renamed over it)\n"
    "  Control + P          the print panel: a printer of the print server, or\n"
    "                       Save as PDF (beside OUT, else in the current folder)\n"
    "  Control + Z          undoes the last edit\n"
    "  Control + Shift + Z  redoes it\n"
    "  Control + C, X, V    copy, cut and paste (text also to and from the X\n"
    "                       clipboard)\n"
    "  Control + B, I, U    bold, italic, underline of the selection (or of\n"
    "                       what is typed next at the caret)\n"
    "  Control + E, L, R, J centres, left-aligns, right-aligns, justifies\n"
    "  right button         the edit menu of what can be done there; a click\n"
    "                       on an item chooses it\n"
    "Closing the window with unsaved changes saves nothing.\n"
    "Exit: 0 when the window is closed, 1 when the file cannot be opened or\n"
    "OUT cannot be written, 2 for usage.\n",
    ViewDetails,
});

} // namespace
} // namespace kelmo::tool
