/*
 * Sets up and tears down the text editor's view and keeps the caret, selection and content size in
 * step with the document's layout. Setting a document registers the view, fixes the margins and
 * wrap width, breaks the lines and only then places the caret. Relayout, undo, redo and the end of
 * an edit run go the same way: lines first, then the stored points, then the content size and a
 * redraw. Undo steps gather in a group that stays open until a boundary closes it, and timers are
 * swapped through one helper that invalidates the old one.
 */
#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;

Ref<DocumentView> DocumentView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new DocumentView(frame));
}

DocumentView::DocumentView(GraphicsRect frame, bool startCaretTimer)
    : UIScrollView(frame),
      m_undoManager2(UndoManager::Create(nullptr)),
      m_fonts(kInitialScaleFactor)
{
    // The model measures in the app's font list and reads pictures through
    // the graphics layer's decoders.
    RegisterAppFontList();
    SetPictureLayer(&GraphicsPictureLayer());
    m_scaleFactor = getInitialScaleFactor();
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    setBouncesZoom(false);
    autocapitalizationType = 2;
    autocorrectionType = 2;
    m_insertionPoint = InsertionPoint();
    m_spellErrorSelectionRange = SelectionRange();
    m_selectedRange = SelectionRange();
    setDelegate(this);
    // The parameter hides the method of the same name, hence this->. A virtual call to
    // StartCaretTimerOnInit here would reach this class's version and not a subclass's, so a
    // subclass makes its choice through the argument.
    if (startCaretTimer)
        this->startCaretTimer();
    m_undoManager2->setDelegate(this);
}

DocumentView::~DocumentView()
{
    tearDown();
}

void DocumentView::tearDown()
{
    if (m_document)
        m_document->unregisterView(this);
    // Invalidated, not only dropped: a repeating caret timer would fire
    // into the freed view.
    stopAllTimers();
    // The table overlay asks this view for its measures: it goes with it.
    if (TableSelectionOverlayView* overlay = tableOverlay()) {
        // The overlay loses its delegate before it is removed, so nothing it does while leaving
        // can call back into a view that is being destroyed.
        overlay->setDelegate(nullptr);
        overlay->removeFromSuperview();
    }
    // The loupe magnifies this view: it goes with it.
    if (m_loopView) {
        m_loopView->setViewref(nullptr);
        m_loopView->removeFromSuperview();
    }
    m_undoManager2->setDelegate(nullptr);
    // The constructor made the view its own scroll delegate. A delegate that someone else has put
    // in its place is left alone.
    if (delegate() == this)
        setDelegate(nullptr);
    m_documentViewDelegate = nullptr;
}

bool DocumentView::IsPad()
{
    // The screen's idiom as it is now (a window may change its profile).
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

// ---- Document and geometry ----

void DocumentView::setDocument(Document* document)
{
    if (m_document && m_document.get() != document)
        m_document->unregisterView(this);
    // An overlay over a table of the old document goes with it.
    hideSelectionOverlayForTable(false);
    m_document = document;
    if (!document) {
        // Every timer, not only the caret's: none may fire for a document
        // that is gone.
        stopAllTimers();
        m_insertionPoint = InsertionPoint();
        m_selectedRange = SelectionRange();
        m_spellErrorSelectionRange = SelectionRange();
        // These are counted references, so keeping them would hold pieces of the cleared document
        // in memory.
        m_selectedImageBlock = nullptr;
        m_selectedObject = nullptr;
        m_tableBeingEdited = nullptr;
        m_documentObjectAtTopOfScreen = nullptr;
        setNeedsDisplay();
        return;
    }
    // Registration comes before the layout because the model measures in the fonts of its
    // registered view. The dimensions come next, since recalculateLines below is given the width
    // they set.
    document->registerView(this);
    SetupDocumentDimensions();
    document->setDefaultParagraphStyle(
        StyleChange::initWithBold(false, false, false, DefaultFontIndex(), 10, 0x000000FF, kNoColour));
    document->recalculateLines(LayoutRect { 0, 0, double(document->width), 0 });
    document->updateInsertionPoint(m_insertionPoint, LayoutPoint { 0, 0 });
    // Both ends of the selection start at the caret, and the flag is then cleared so that this
    // empty range does not count as a selection.
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    updateDocumentSize();
    UpdateParagraphAlignmentForRTL();
    // A document set again after one was cleared blinks its caret again.
    if (!m_caretTimer && (StartCaretTimerOnInit() || isFirstResponder()))
        startCaretTimer();
    setNeedsDisplay();
}

void DocumentView::SetupDocumentDimensions()
{
    if (!m_document)
        return;
    m_document->leftMargin = int32_t(GetDefaultScreenwrapLeftMargin());
    m_document->rightMargin = int32_t(kScreenRightMargin);
    m_document->topMargin = int32_t(GetDefaultTopMargin());
    double available = frame().width;
    if (!IsPad() && m_documentViewDelegate)
        available = m_documentViewDelegate->getAppRect().width;
    // A wrap width of at least 1 whatever the window's size.
    double wrap = std::trunc(available - GetDefaultScreenwrapLeftMargin() - kScreenRightMargin);
    // With a frame 320 wide the wrap is 320 - 10 - 10 = 300; a frame 15 wide would give -5 and
    // becomes 1. Values that are not finite are caught here too, because converting them to
    // int32_t below is undefined.
    if (!std::isfinite(wrap) || wrap < 1)
        wrap = 1;
    m_document->setWidth(int32_t(std::min(wrap, 1.0e6)));
}

void DocumentView::relayoutView()
{
    if (!m_document || m_document->isEmpty())
        return;
    SetupDocumentDimensions();
    m_document->recalculateLines();
    // New line breaks move the points on screen, though not within the text, so each stored point
    // has its position worked out again after the layout.
    if (m_insertionPoint.paragraph)
        m_document->updateInsertionPointPosition(m_insertionPoint);
    if (m_selectedRange.ipstart.paragraph) {
        m_document->updateInsertionPointPosition(m_selectedRange.ipstart);
        m_document->updateInsertionPointPosition(m_selectedRange.ipend);
    }
    if (spellCheckEnabled)
        m_document->spellCheck();
    // The content follows the new breaks.
    updateDocumentSize();
    setNeedsDisplay();
}

void DocumentView::updateDocumentSize()
{
    // During an edit run the layout is deferred and the height is not final; endEditRun calls this
    // again once the run is over.
    if (m_editRun)
        return;
    const GraphicsRect f = frame();
    const double height = m_document ? m_document->height() : 0;
    // Half a frame of empty space follows the text, so its last lines can scroll up from the
    // bottom edge: a height of 1000 in a frame 480 high gives 1240.
    setContentSize({ f.width, height + f.height / 2 });
}

void DocumentView::UpdateParagraphAlignmentForRTL()
{
    if (!m_document || !InputLanguageIsRTL())
        return;
    // Only an empty first paragraph is turned to the right (2), so text that is already there
    // keeps its alignment.
    auto* first = DynamicCast<Paragraph>(m_document->firstDocumentObject());
    if (first && first->isEmpty())
        first->setAlignment(2);
}

// ---- Fonts ----

RefPtr<ViewFont> DocumentView::FontFromStyle(const StyleObject& style)
{
    // setScaleFactor of the view only stores the number. Passing it on with each request keeps the
    // fonts at the current zoom.
    m_fonts.setScaleFactor(m_scaleFactor);
    return m_fonts.FontFromStyle(style);
}

const Font* DocumentView::DrawingFontFromStyle(const StyleObject& style)
{
    RefPtr<ViewFont> font = FontFromStyle(style);
    // Held by the font cache, which keeps every font it made.
    return PlatformDocumentView::PlatformFontOf(font.get());
}

Ref<String> DocumentView::FontNameFromStyle(const StyleObject& style)
{
    return style.fontNameFromStyle();
}

// ---- Undo glue ----

void DocumentView::addUndoObject(UndoBase& step, bool setBoundary)
{
    // The group opened here stays open unless setBoundary is true, so later steps join it and are
    // undone together.
    if (m_undoManager2->groupingLevel() == 0)
        m_undoManager2->beginUndoGrouping();
    step.setInsertionPoint(&m_insertionPoint);
    step.setSelectionRange(&m_selectedRange);
    m_undoManager2->registerUndo(step);
    if (setBoundary)
        setUndoBoundary();
}

void DocumentView::beginUndoStep()
{
    // The boundary must come before the flag: once the flag is set, setUndoBoundary returns at
    // once and earlier edits would stay in this step's group. The flag does not count, so nested
    // pairs end at the first endUndoStep.
    setUndoBoundary();
    m_undoStepHeld = true;
}

void DocumentView::endUndoStep()
{
    m_undoStepHeld = false;
    setUndoBoundary();
}

void DocumentView::beginEditRun()
{
    if (m_document && !m_editRun)
        m_editRun = std::make_unique<wp::DocumentObjectContainer::DeferredLayout>(*m_document);
}

void DocumentView::endEditRun()
{
    if (!m_editRun)
        return;
    // The run has to be dropped first, because updateDocumentSize does nothing while m_editRun is
    // set.
    m_editRun.reset();
    // Each point is placed by its own container, since it may stand in a table cell and not
    // directly in the document.
    for (wp::InsertionPoint* end : { &m_selectedRange.ipstart, &m_selectedRange.ipend, &m_insertionPoint })
        if (wp::DocumentObjectContainer* c = containerOf(*end))
            c->updateInsertionPointPosition(*end);
    updateDocumentSize();
    scrollCaretIntoViewForce(true);
    setNeedsDisplay();
}

void DocumentView::setUndoBoundary()
{
    if (m_undoStepHeld)
        return;
    if (m_undoManager2->groupingLevel() > 0)
        m_undoManager2->endUndoGrouping();
}

void DocumentView::performUndo()
{
    hideSelectionOverlayForTable();
    unmarkText();
    // Closes the group still open from recent edits, so that they are undone as one finished step.
    setUndoBoundary();
    if (m_undoManager2->canUndo())
        m_undoManager2->undo();
}

void DocumentView::performRedo()
{
    hideSelectionOverlayForTable();
    if (m_undoManager2->canRedo())
        m_undoManager2->redo();
}

void DocumentView::cleanupUndoRedoObjects()
{
    m_undoManager2->removeUndoObjects();
}

namespace {

DocumentObjectContainer* ContainerOf(const InsertionPoint& ip)
{
    return ip.paragraph ? DynamicCast<DocumentObjectContainer>(ip.paragraph->parent()) : nullptr;
}

} // namespace

void DocumentView::didCompleteUndo(UndoBase& step)
{
    // The steps re-break the paragraphs they touch.
    (void)step;
    didCompleteRedo(step);
}

void DocumentView::didCompleteRedo(UndoBase&)
{
    if (!m_document)
        return;
    SetDirty(true);
    m_document->layoutDocumentObjects();
    if (DocumentObjectContainer* container = ContainerOf(m_insertionPoint)) {
        container->updateInsertionPointPosition(m_insertionPoint);
        container->updateInsertionPointPosition(m_selectedRange.ipstart);
        container->updateInsertionPointPosition(m_selectedRange.ipend);
        container->layoutDocumentObjects();
    }
    updateDocumentSize();
    scrollCaretIntoView();
    setNeedsDisplay();
}

// ---- Timers ----

void DocumentView::replaceTimer(RefPtr<Timer>& field, RefPtr<Timer> timer)
{
    // Setting the timer a field already holds leaves it running; a null timer stops and clears the
    // field.
    if (field && field != timer)
        field->Invalidate();
    field = std::move(timer);
}

void DocumentView::startCaretTimer()
{
    // The timer holds the view by address; teardown invalidates it.
    DocumentView* view = this;
    replaceTimer(m_caretTimer,
        UIApplication::runLoop().ScheduleTimer(kCaretBlinkSeconds, true, [view](Timer&) { view->caretTimerFired(); }));
}

void DocumentView::stopCaretTimer()
{
    replaceTimer(m_caretTimer, nullptr);
}

void DocumentView::caretTimerFired()
{
    // The caret blinks only while the view holds the focus in a window
    // that has the keyboard.
    const UIWindow* w = window();
    // A view in no window counts as having the keyboard. When focus is lost, the next tick turns a
    // lit caret off, and later ticks ask for no redraw.
    const bool focused = caretEnabled && isFirstResponder() && (!w || w->hasKeyboardFocus());
    const bool on = focused && !caretOn;
    if (on != caretOn) {
        caretOn = on;
        setNeedsDisplay();
    }
}

void DocumentView::stopRangeTimer()
{
    replaceTimer(m_rangeTimer, nullptr);
}

void DocumentView::stopSelectionTimer()
{
    replaceTimer(m_selectionTimer, nullptr);
}

void DocumentView::stopAllTimers()
{
    // A timer field added to the class must be listed here too, or it would outlive the document
    // and the view.
    for (RefPtr<Timer>* timer : { &m_keyboardTimer, &m_spellTimer, &m_caretTimer, &m_rangeTimer, &m_scrollTimer,
             &m_selectionTimer, &m_menuTimer, &m_spellMenuTimer, &m_tableMenuTimer })
        replaceTimer(*timer, nullptr);
}

// ---- Fields ----

void DocumentView::setSelectedImageBlock(ImageBlock* block)
{
    m_selectedImageBlock = block;
    setNeedsDisplay();
}

void DocumentView::setSelectedObject(Table* table)
{
    m_selectedObject = table;
}

void DocumentView::setTableBeingEdited(Table* table)
{
    m_tableBeingEdited = table;
}

void DocumentView::setMarkedTextString(const std::u16string* text)
{
    // Null means no marked text, while an empty string is marked text of no length;
    // markedTextString gives null for the first and a pointer for the second.
    m_hasMarkedText = text != nullptr;
    m_markedText = text ? *text : std::u16string();
}

} // namespace kelmo
