#pragma once

// The document editor's screen: a word-processing document's pages in a
// window, read or typed into, with the editor's key commands (Control+S
// saves, Control+Z and Control+Shift+Z undo and redo, Control+C, X and V
// copy, cut and paste, Control+A select all, Control+B, I and U the character traits, Control+E,
// L, R and J the alignments, Control+P the print panel), Shift and an
// arrow extending the selection,
// Control and the wheel zooming between half and four times the page, and
// the edit menu at the secondary click.

#include "App/Classes/DocumentEditor/EditMenuPopup.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"

#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class UIWindow;

class DocumentEditorScreen final : public CoreTextScrollViewDelegate,
                                   public UIScrollViewDelegate,
                                   public UIPrintInteractionControllerDelegate {
public:
    struct Options {
        // The pages shown at this many pixels an inch.
        double pixelsPerInch = 96;
        // Nothing is edited; the caret is not shown.
        bool readOnly = false;
        // Where the text's and the drawing objects' links go (borrowed;
        // none: links are not opened).
        DocumentDelegate* links = nullptr;
        // Control+S: writes the document where its host keeps it and
        // answers whether it was saved (the host tells the person why not).
        std::function<bool()> save;
        // Control+Shift+S (none: the key saves as Control+S does).
        std::function<void()> saveAs;
        // Control+P where the host prints under its own policy (none: the
        // print panel over the pages).
        std::function<void()> print;
        // Control+Z (back) and Control+Shift+Z or Control+Y: the host's
        // undo and redo in whole steps (none: the screen's own).
        std::function<void(bool back)> undo;
        // The print job's name, and the folder Save as PDF writes into.
        std::string title;
        std::string printFolder = ".";
        // How a print ended, for the person: true when printed, else the
        // reason (empty when the panel was cancelled).
        std::function<void(bool printed, const std::string& reason)> printed;
        // The view the pages fill (borrowed; none: the window itself).
        UIView* parent = nullptr;
    };

    static constexpr double kMinimumZoom = 0.5;
    static constexpr double kMaximumZoom = 4;

    // The page view over document, filling window, shown from the first
    // page.
    static std::unique_ptr<DocumentEditorScreen> open(UIWindow& window, DocumentBase& document, Options options);
    ~DocumentEditorScreen() override;
    // Once the window is shown: unless read-only, the page view takes the
    // keys with the caret at the text's start.
    void begin();

    CoreTextScrollView& pageView() { return *m_view; }
    // The view that holds the page view and takes the keys it leaves.
    UIView* keyHost() const { return m_keyHost.get(); }
    // A key with its modifiers, named as the keyboard names it ("s", "Z",
    // "Left"): true when the screen took it. Key commands sent to the
    // window come here along the responder chain.
    bool keyCommand(const std::string& name, bool control, bool shift);
    // The secondary (right) button at a window point: the edit menu there.
    void secondaryClick(GraphicsPoint at);
    void closeMenu();
    const EditMenuPopup* menu() const { return m_menu.get(); }
    // Whether an edit since the last save is not saved.
    bool unsaved() const { return m_unsaved; }
    // Saves through the options' save; unsaved() is false once it wrote.
    void save();
    // The document was written by another road (Save As, the close
    // prompt's Save): nothing is left unsaved.
    void markSaved() { m_unsaved = false; }
    // The document was changed by another road (a panel's step, its undo
    // or redo): there is something to save.
    void markUnsaved() { m_unsaved = true; }

    void SetDocumentWrapToScreenWidth(bool, bool) override { }
    void scrollViewDidScroll(UIScrollView&) override;
    UIView* viewForZoomingInScrollView(UIScrollView&) override { return &m_view->GetContentWrapperView(); }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double scale) override;
    void contentAdded() override { m_unsaved = true; }
    void contentDeleted() override { m_unsaved = true; }
    // The page view's Insert commands: 0 a tab at the caret, 2 a page
    // break, 3 a column break, each one undo step (read-only: nothing).
    void InsertBreakOfType(int32_t kind) override;
    UIViewController* printInteractionControllerParentViewController(UIPrintInteractionController&) override
    {
        return m_printHost.get();
    }

private:
    DocumentEditorScreen(UIWindow& window, DocumentBase& document, Ref<CoreTextScrollView> view, Options options);

    bool format(const std::string& name);
    void undo(bool back);
    bool editKey(const std::string& name);
    // Control+BackSpace or Delete: the selection, else the word before or
    // after the caret, goes as one undo step the screen counts as unsaved.
    void deleteWord(bool forward);
    void extend(const std::string& arrow);
    void print();

    UIWindow& m_window;
    DocumentBase& m_document;
    Ref<CoreTextScrollView> m_view;
    Options m_options;
    bool m_unsaved = false;
    bool m_folding = false;
    RefPtr<CoreTextPosition> m_anchor, m_free;
    RefPtr<EditMenuPopup> m_menu;
    Ref<UIViewController> m_printHost = UIViewController::Create();
    // Holds the page view, so the key commands the page view does not take
    // reach the screen along the responder chain.
    RefPtr<UIView> m_keyHost;
};

} // namespace kelmo
