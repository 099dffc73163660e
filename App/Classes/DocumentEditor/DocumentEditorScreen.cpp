#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"

#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextRange.h"
#include "App/Classes/Printing/PageViewPrintRenderer.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kelmo {

namespace {

// The key names of the modifier keys themselves.
bool IsModifierKeyName(const std::string& name)
{
    for (const char* prefix : { "Shift_", "Control_", "Alt_", "Meta_", "Super_", "Hyper_", "ISO_Level" })
        if (name.rfind(prefix, 0) == 0)
            return true;
    return name == "Caps_Lock" || name == "Num_Lock" || name == "Mode_switch";
}

// Control with an arrow, Home or End moves by word or to an end of the
// document: the window's own keys.
bool IsControlCaretKey(const std::string& name)
{
    const std::optional<UIKey> key = UIKeyFromName(name);
    return key
        && (*key == UIKey::kLeft || *key == UIKey::kRight || *key == UIKey::kUp || *key == UIKey::kDown
            || *key == UIKey::kHome || *key == UIKey::kEnd);
}

// The page view's superview: what the page view leaves of a key command
// goes to the screen before the window's defaults.
class EditorKeyHost final : public UIView {
public:
    EditorKeyHost(GraphicsRect frame, DocumentEditorScreen& screen) : UIView(frame), m_screen(&screen) { }
    bool handleKeyCommand(const UIKeyCommand& command) override
    {
        if (m_screen && m_screen->keyCommand(command.name, command.control, command.shift))
            return true;
        return UIView::handleKeyCommand(command);
    }
    // The right button over the page (the app's window, where no handler
    // of the window's own takes it): the edit menu at the pointer.
    bool secondaryClick(GraphicsPoint point) override
    {
        if (!m_screen)
            return false;
        m_screen->secondaryClick(convertPointToView(point, nullptr));
        return true;
    }
    // A read-only screen's keys (Control+P, the arrows) come here: nothing
    // there takes text.
    bool canBecomeFirstResponder() override { return m_screen != nullptr; }
    // The screen is gone; the views it showed may stay.
    void detach() { m_screen = nullptr; }

private:
    DocumentEditorScreen* m_screen;
};

} // namespace

std::unique_ptr<DocumentEditorScreen> DocumentEditorScreen::open(
    UIWindow& window, DocumentBase& document, Options options)
{
    // The word-processing editor keeps a section's first space before.
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    UIView* parent = options.parent;
    const GraphicsRect bounds = parent ? parent->bounds() : window.bounds();
    PageScreenOptions screen;
    screen.frame = bounds;
    screen.beforeDocument = [&options](CoreTextScrollView& view) {
        view.setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        view.setPixelsPerLogicalUnit(options.pixelsPerInch);
        // Control + wheel zooms between half and four times the page's
        // size (the scroll view's own limits are 1 and 1: no zoom at all);
        // the screen folds each zoom into the scale factor.
        view.setMinimumZoomScale(kMinimumZoom);
        view.setMaximumZoomScale(kMaximumZoom);
        view.readOnly = options.readOnly;
        view.setDocumentDelegate(options.links);
    };
    Ref<CoreTextScrollView> view = DocumentScreens::pageView(document, screen);
    std::unique_ptr<DocumentEditorScreen> editor(new DocumentEditorScreen(window, document, view, std::move(options)));
    view->setViewDelegate(editor.get());
    view->setDelegate(editor.get());
    Ref<EditorKeyHost> host = adoptRef(new EditorKeyHost(bounds, *editor));
    host->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    editor->m_keyHost = host.get();
    if (parent)
        parent->addSubview(*host);
    else
        window.addSubview(*host);
    host->addSubview(*view);
    view->setPage(0);
    view->loadPage(0);
    view->loadPage(1);
    view->recalculateContentSize();
    return editor;
}

DocumentEditorScreen::DocumentEditorScreen(
    UIWindow& window, DocumentBase& document, Ref<CoreTextScrollView> view, Options options)
    : m_window(window),
      m_document(document),
      m_view(std::move(view)),
      m_options(std::move(options))
{
    m_printHost->setView(m_view.get());
}

DocumentEditorScreen::~DocumentEditorScreen()
{
    UIPrintInteractionController& printer = UIPrintInteractionController::sharedPrintController();
    if (printer.delegate == this)
        printer.reset();
    closeMenu();
    m_view->setDelegate(nullptr);
    m_view->setViewDelegate(nullptr);
    if (m_keyHost)
        static_cast<EditorKeyHost&>(*m_keyHost).detach();
}

void DocumentEditorScreen::begin()
{
    if (m_view->readOnly) {
        if (m_keyHost)
            m_keyHost->becomeFirstResponder();
        return;
    }
    m_view->becomeFirstResponder();
    DocumentInfo& info = *m_view->documentInfo();
    if (RefPtr<DocumentPosition> start = m_document.GetStartPosition())
        info.setInsertionPoint(*start);
    m_view->updateCursorPosition();
}

void DocumentEditorScreen::scrollViewDidScroll(UIScrollView&)
{
    const int64_t page = m_view->pageFromY(m_view->contentOffset().y + m_view->frame().height / 2);
    if (page != CoreTextScrollView::kNotFound && page != m_view->displayedPage())
        m_view->setPage(page);
}

// Control + wheel scales the content wrapper; when the zoom ends the scale
// is folded into the pages' scale factor and they are laid out again at it,
// so that text stays sharp and hits and the caret stay on the text.
void DocumentEditorScreen::scrollViewDidEndZooming(UIScrollView&, UIView*, double scale)
{
    if (m_folding || !std::isfinite(scale) || !(scale > 0) || scale == 1)
        return;
    m_folding = true;
    const GraphicsPoint offset = m_view->contentOffset();
    const double folded = std::clamp(m_view->GetScaleFactor() * scale, kMinimumZoom, kMaximumZoom);
    m_view->setZoomScale(1, false);
    m_view->SetScaleFactor(folded);
    m_view->setMinimumZoomScale(kMinimumZoom / folded);
    m_view->setMaximumZoomScale(kMaximumZoom / folded);
    m_view->recalculateContentSize();
    m_view->layoutPages();
    m_view->setContentOffset(offset);
    m_view->updateCursorPosition(!m_view->cursorController().GetCursorView().isHidden());
    m_folding = false;
}

bool DocumentEditorScreen::keyCommand(const std::string& name, bool control, bool shift)
{
    // The print panel or its job up: the document takes no keys.
    UIPrintInteractionController& printer = UIPrintInteractionController::sharedPrintController();
    if (printer.isPresented() || printer.isJobRunning()) {
        if (name == "Escape")
            printer.dismissAnimated(true);
        return true;
    }
    if (control && (name == "p" || name == "P")) {
        if (m_options.print)
            m_options.print();
        else
            print();
        return true;
    }
    if (control && (name == "s" || name == "S")) {
        if (shift && m_options.saveAs) {
            m_options.saveAs();
            return true;
        }
        save();
        return true;
    }
    if (control && (name == "z" || name == "Z" || name == "y" || name == "Y")) {
        const bool back = !shift && (name == "z" || name == "Z");
        if (m_options.undo && !m_view->readOnly)
            m_options.undo(back);
        else
            undo(back);
        return true;
    }
    if (control && (editKey(name) || format(name)))
        return true;
    if (control && IsControlCaretKey(name)) {
        m_anchor = nullptr;
        return false;
    }
    if (control && !shift && (UIKeyFromName(name) == UIKey::kBackSpace || UIKeyFromName(name) == UIKey::kDelete)) {
        m_anchor = nullptr;
        deleteWord(UIKeyFromName(name) == UIKey::kDelete);
        return true;
    }
    // Control+W is the editor's close, Control+F its find; the other
    // Control keys stop here.
    if (control)
        return name != "w" && name != "W" && name != "f" && name != "F";
    if (shift && (name == "Left" || name == "Right" || name == "Up" || name == "Down")) {
        extend(name);
        return true;
    }
    // A modifier pressed on its own (Shift before each Shift + Left) ends
    // no extension.
    if (!IsModifierKeyName(name))
        m_anchor = nullptr;
    return false;
}

void DocumentEditorScreen::secondaryClick(GraphicsPoint at)
{
    closeMenu();
    m_menu = EditMenuPopup::Open(m_window, *m_view, at);
}

void DocumentEditorScreen::closeMenu()
{
    if (m_menu && m_menu->isOpen())
        m_menu->close();
    m_menu = nullptr;
}

// Control + B, I, U: the character traits; E, L, R, J: the alignments.
bool DocumentEditorScreen::format(const std::string& name)
{
    if (m_view->readOnly || name.size() != 1)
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
        m_view->SetUndoBoundary();
        ((*m_view).*each.command)();
        m_unsaved = true;
        return true;
    }
    return false;
}

void DocumentEditorScreen::deleteWord(bool forward)
{
    if (m_view->readOnly)
        return;
    CoreTextScrollView& text = *m_view;
    RefPtr<UITextRange> range = text.selectedTextRange();
    if (!range || !range->start() || !range->end())
        return;
    if (range->isEmpty()) {
        UITextInputTokenizer* tokenizer = text.tokenizer();
        UITextPosition* at = range->start();
        RefPtr<UITextPosition> to = tokenizer ? tokenizer->positionFromPositionToBoundary(at, kUITextGranularityWord,
                                        forward ? kUITextStorageDirectionForward : kUITextStorageDirectionBackward)
                                              : nullptr;
        if (!to || text.comparePosition(to.get(), at) == UIComparisonResult::kSame)
            return;
        range = forward ? text.textRangeFromPosition(at, to.get()) : text.textRangeFromPosition(to.get(), at);
        if (!range)
            return;
    }
    const uint32_t before = m_document.GetGlyphLength();
    text.SetUndoBoundary();
    text.replaceRange(range.get(), u"");
    text.SetUndoBoundary();
    if (m_document.GetGlyphLength() != before)
        m_unsaved = true;
}

void DocumentEditorScreen::InsertBreakOfType(int32_t kind)
{
    DocumentInfo* info = m_view->documentInfo();
    if (m_view->readOnly || !info)
        return;
    if (kind == 0) {
        m_view->SetUndoBoundary();
        m_view->insertTextAtCurrentInsertionPoint(u"\t");
        m_unsaved = true;
        return;
    }
    // 2 page, 3 column, 4 continuous section, 5 next-page section break.
    if (kind < 2 || kind > 5)
        return;
    closeMenu();
    m_view->SetUndoBoundary();
    // A selection gives way to the break, as typing over it would.
    const DocumentRange& selected = info->GetSelectionRange();
    if (selected.GetStart()->GetGlyphOffset() != selected.GetEnd()->GetGlyphOffset())
        m_view->deleteContentInRange(*DocumentRange::Create(*selected.GetStart(), *selected.GetEnd()));
    Ref<DocumentPosition> at = info->insertionPoint().Clone();
    const uint32_t from = uint32_t(at->GetGlyphOffset());
    if (kind >= 4) {
        const int32_t type = kind == 4 ? 0 : 2;
        if (!m_document.AddSectionBreak(*at, type))
            return;
        // The section after the break starts as asked.
        if (auto* section = dynamic_cast<Section1*>(QuvAdaptors::section(*at)))
            section->SetBreakType_(type);
    } else if (!(kind == 2 ? m_document.AddPageBreak(*at) : m_document.AddColumnBreak(*at))) {
        return;
    }
    m_view->SetUndoBoundary();
    m_unsaved = true;
    info->invalidateLayoutFrom(from);
    m_view->InvalidateAllPages();
    m_view->relayoutVisiblePages(true);
    const uint32_t last = m_document.GetGlyphLength() > 0 ? m_document.GetGlyphLength() - 1 : 0;
    if (uint32_t(at->GetGlyphOffset()) > last)
        at->MoveTo(last);
    info->setInsertionPoint(*at);
    m_view->updateCursorPosition();
}

void DocumentEditorScreen::save()
{
    if (m_options.save && m_options.save())
        m_unsaved = false;
}

void DocumentEditorScreen::undo(bool back)
{
    if (m_view->readOnly)
        return;
    OfficeUndoManager& manager = *m_document.GetUndoManager();
    m_view->SetUndoBoundary();
    Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
    if (back ? !manager.CanUndo() : !manager.CanRedo())
        return;
    if (back)
        manager.Undo(cookie.get());
    else
        manager.Redo(cookie.get());
    m_unsaved = true;
    DocumentInfo& info = *m_view->documentInfo();
    // The text changed under the layout: every page again, the caret kept
    // inside the text.
    info.invalidateLayoutFrom(0);
    m_view->relayoutVisiblePages(true);
    const uint32_t last = m_document.GetGlyphLength() > 0 ? m_document.GetGlyphLength() - 1 : 0;
    Ref<DocumentPosition> caret = info.insertionPoint().Clone();
    if (caret->GetGlyphOffset() > last)
        caret->MoveTo(last);
    info.setInsertionPoint(*caret);
    m_view->updateCursorPosition();
}

// Control + C, X, V through the pasteboard (its text is the window's
// clipboard).
bool DocumentEditorScreen::editKey(const std::string& name)
{
    closeMenu();
    const std::string key = name.size() == 1 ? std::string(1, char(std::tolower(name[0]))) : name;
    if (key == "c") {
        m_view->copy();
    } else if (key == "x" || key == "v") {
        if (m_view->readOnly)
            return true;
        if (key == "x")
            m_view->cut();
        else
            m_view->paste();
        m_unsaved = true;
    } else if (key == "a") {
        m_view->selectAll();
    } else {
        return false;
    }
    return true;
}

// Control + P: the print panel over the page view.
void DocumentEditorScreen::print()
{
    UIPrintInteractionController& printer = UIPrintInteractionController::sharedPrintController();
    closeMenu();
    printer.setSaveAsPDFFolder(m_options.printFolder.empty() ? "." : m_options.printFolder);
    printer.delegate = this;
    Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
    info->jobName = m_options.title;
    printer.printInfo = info;
    printer.printPageRenderer = CreatePageViewPrintRenderer(*m_view);
    auto told = m_options.printed;
    printer.presentAnimated(true, [told](UIPrintInteractionController&, bool completed, const UIPrintError* error) {
        if (told)
            told(completed, error ? error->message : std::string());
    });
}

// Shift and an arrow: the selection's free end moves through the text
// protocol; the other end stays where the extension began.
void DocumentEditorScreen::extend(const std::string& arrow)
{
    RefPtr<UITextRange> selection = m_view->selectedTextRange();
    if (!selection)
        return;
    auto* range = static_cast<CoreTextRange*>(selection.get());
    // A new extension unless the selection is still the one the last step
    // made (a click or a double click since then starts anew).
    const bool ours = m_anchor && m_free
        && ((m_view->comparePosition(&range->startPosition(), m_anchor.get()) == UIComparisonResult::kSame
                && m_view->comparePosition(&range->endPosition(), m_free.get()) == UIComparisonResult::kSame)
            || (m_view->comparePosition(&range->startPosition(), m_free.get()) == UIComparisonResult::kSame
                && m_view->comparePosition(&range->endPosition(), m_anchor.get()) == UIComparisonResult::kSame));
    if (!ours || range->isEmpty()) {
        m_anchor = CoreTextPosition::initWithDocumentPosition(range->startPosition().position());
        m_free = CoreTextPosition::initWithDocumentPosition(range->endPosition().position());
    }
    const int direction = arrow == "Left" ? kUITextLayoutDirectionLeft
        : arrow == "Right"                ? kUITextLayoutDirectionRight
        : arrow == "Up"                   ? kUITextLayoutDirectionUp
                                          : kUITextLayoutDirectionDown;
    RefPtr<UITextPosition> moved = m_view->positionFromPositionInDirection(m_free.get(), direction, 1);
    if (!moved)
        return;
    m_free = static_cast<CoreTextPosition*>(moved.get());
    const bool before = m_view->comparePosition(m_free.get(), m_anchor.get()) == UIComparisonResult::kAscending;
    RefPtr<UITextRange> next = before ? m_view->textRangeFromPosition(m_free.get(), m_anchor.get())
                                      : m_view->textRangeFromPosition(m_anchor.get(), m_free.get());
    if (next)
        m_view->setSelectedTextRange(next.get());
}

} // namespace kelmo
