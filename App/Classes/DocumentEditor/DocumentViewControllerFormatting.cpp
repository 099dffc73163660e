// The document editor's formatting surfaces: the pad's format bar of
// momentary segmented controls, the phone's two-page menu toolbar, the
// handlers behind them, undo and redo in whole steps, and the refresh of
// the bars whenever the caret moves.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelmo {

namespace {

// The format bar's items in order; the controls' indexes are fixed.
enum FormatItem : size_t {
    // The numbers missing here (1, 3, 5, 7, 10, 12, 14 and 16) are flexible spaces. The values
    // must match the list built in setupFormatBarItems and the names in reportBarGeometry;
    // kFormatItemCount is the length of both.
    kSaveItem = 0,
    kFontItem = 2,
    kCharacterItem = 4,
    kBreakItem = 6,
    kUndoRedoItem = 8,
    kListsItem = 9,
    kIndentItem = 11,
    kMarkersItem = 13,
    kAlignmentItem = 15,
    kFormatItemCount = 17,
};

// The size in points that the font titles and the wheel start from, and the one FontSizeTitle
// shows when it is given no usable number.
constexpr int32_t kDefaultSize = 11;

// Builds one group of buttons for the format bar. Being momentary, a segment does not stay
// selected after a tap, so a state such as bold on is shown by changing the segment's picture
// instead.
Ref<UISegmentedControl> MomentaryControl(const std::vector<std::string>& images, const std::vector<double>& widths)
{
    Ref<UISegmentedControl> control = segmentsWithImageNames(images);
    control->setMomentary(true);
    control->setSegmentedControlStyle(UISegmentedControlStyle::kBar);
    control->setTintColor(GraphicsColor { 0.25, 0.25, 0.25, 1 });
    double total = 0;
    // Stops at the shorter of the two lists. The frame is as wide as the widths applied: { 50, 50
    // } gives a control of 100 by 30.
    for (size_t i = 0; i < widths.size() && i < control->numberOfSegments(); ++i) {
        control->setWidth(widths[i], i);
        total += widths[i];
    }
    control->setFrame({ 0, 0, total, 30 });
    return control;
}

std::u16string Label(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

} // namespace

// ---- Undo and redo ----

void DocumentViewController::SetUndoBoundary()
{
    if (CoreTextScrollView* page = pageView())
        page->SetUndoBoundary();
}

// Returns the undo manager's tether count, or -1 when there is no document or manager, so that a
// real count of 0 can be told apart from nothing to ask.
int64_t DocumentViewController::undoTetherCount() const
{
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    OfficeUndoManager* manager = document ? document->GetUndoManager() : nullptr;
    return manager ? int64_t(manager->GetTetherCount()) : -1;
}

void DocumentViewController::DoUndo()
{
    undoOrRedo(true);
}

void DocumentViewController::DoRedo()
{
    undoOrRedo(false);
}

// Both directions share this path: close the open step, let the engine change the text, lay the
// pages out again, put the selection back, then refresh the bars and tell the listeners. It does
// nothing when the document is read-only or only being viewed.
void DocumentViewController::undoOrRedo(bool back)
{
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    CoreTextScrollView* page = pageView();
    if (!document || !page || !page->documentInfo() || isLogicallyReadOnly() || viewOnly)
        return;
    // Done before the engine changes the text, so that nothing cached about the old text outlives
    // the undo.
    ClearDocumentInfoCache();
    OfficeUndoManager& manager = *document->GetUndoManager();
    // Nothing to undo: nothing changes and no boundary is set.
    if (back ? !manager.CanUndo() : !manager.CanRedo())
        return;
    // The undo manager gets this cookie, and the selection that belongs to the restored text is
    // read from it afterwards.
    Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
    // The open step (everything since the last boundary) closes first, so
    // it is undone as one.
    manager.StopTethering(nullptr);
    if (back)
        manager.Undo(cookie.get());
    else
        manager.Redo(cookie.get());
    // Tethering starts again at once, so that the edits made after the undo are gathered into a
    // new step.
    manager.StartTethering();
    DocumentInfo& info = *page->documentInfo();
    // The text changed under the layout: every page again.
    info.invalidateLayoutFrom(0);
    page->relayoutVisiblePages(true);
    // A cookie without a selection leaves the current one in force. That too goes through the
    // method below, because the text may now be shorter than the selection's offsets.
    if (DocumentRange* selection = cookie->GetSelection())
        SetSelectionFromUndoRedoCookieSelectionRange(*selection);
    else
        SetSelectionFromUndoRedoCookieSelectionRange(info.GetSelectionRange());
    page->updateCursorPosition();
    selectionChanged();
    page->relayoutVisiblePages(true);
    if (m_screen)
        m_screen->contentAdded();
    // 1 stands for undo and 2 for redo; ordinary edits pass 0, as formatted() does.
    notifyDocumentChanged(back ? 1 : 2);
}

// Puts the selection back after an undo or redo. The range may have been made for a text of
// another length, so its offsets are checked against the current one and fresh positions are built
// from them.
void DocumentViewController::SetSelectionFromUndoRedoCookieSelectionRange(const DocumentRange& range)
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info || !range.GetStart() || !range.GetEnd())
        return;
    DocumentBase& document = info->document();
    const int64_t length = int64_t(document.GetGlyphLength());
    // The highest offset allowed is that of the last glyph, with 0 for an empty text. In a text of
    // 10 glyphs, a range of 14 to 6 is swapped to 6 to 14 and then cut to 6 to 9.
    const int64_t last = length > 0 ? length - 1 : 0;
    // The ends ordered and inside the text: a cookie of a longer text or
    // a reversed range never reaches the page view as it is.
    int64_t start = range.GetStart()->GetGlyphOffset();
    int64_t end = range.GetEnd()->GetGlyphOffset();
    if (end < start)
        std::swap(start, end);
    start = std::clamp<int64_t>(start, 0, last);
    end = std::clamp<int64_t>(end, 0, last);
    // A range that starts in a table row selects the object at that position instead of a run of
    // text. This needs an active page with its page info; without one the code goes on and treats
    // the range as text.
    if (dynamic_cast<TableRow1*>(range.GetStart()->GetStart())) {
        CoreTextPageView* active = page->activePageView();
        if (active && active->pageInfo()) {
            Ref<DocumentPosition> at = info->insertionPoint().Clone();
            at->MoveTo(uint32_t(start));
            page->selectObjectAtDocumentPosition(*at, *active->pageInfo());
            page->scrollCaretIntoView(true, true, true, 20);
            return;
        }
    }
    // The positions are clones of the insertion point moved to the wanted offsets, so they belong
    // to this document and the insertion point itself stays where it is.
    Ref<DocumentPosition> from = info->insertionPoint().Clone();
    from->MoveTo(uint32_t(start));
    Ref<DocumentPosition> to = info->insertionPoint().Clone();
    to->MoveTo(uint32_t(end));
    // A range of one glyph or none becomes a caret at its end: 5 to 6 puts the caret at 6, while 5
    // to 7 is selected.
    if (end - start <= 1)
        info->setInsertionPoint(*to);
    else
        info->SetSelectionRange(*DocumentRange::Create(*from, *to));
    page->scrollCaretIntoView(true, true, true, 20);
}

void DocumentViewController::shakeGestureReceived()
{
    auto text = [](std::u16string_view key) { return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8(); };
    const std::string undo = text(u"Undo");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        std::string(), text(u"Undo or Redo recent changes."), this, &undo, { text(u"Redo") });
    // This controller is the delegate of other alerts too, such as the one after Replace All; the
    // tag lets an answer be traced to this prompt.
    alert->setTag(kShakePromptTag);
    alert->show();
}

// ---- The page view's notices ----

void DocumentViewController::selectionChanged()
{
    // Brings the surfaces around the text in line with the caret: the ruler, the pad's font and
    // style buttons, then the enabled state of the buttons. It runs after caret moves and is also
    // called directly after undo and replace.
    CoreTextScrollView* page = pageView();
    if (!page || !page->documentInfo())
        return;
    updateRulerFromSelection();
    // The font and style buttons belong to the pad's full bar. When viewing only, that bar holds
    // nothing but the search button and a space.
    if (isPad() && !viewOnly) {
        updateFontToolbar();
        updateFontStyleToolbar();
    }
    // A caret move drops the style waiting for the next typed character.
    page->documentInfo()->SetNextCharacterStyle(nullptr);
    enableButtons();
}

void DocumentViewController::touched()
{
    // A tap in the text puts away the open panel and submenu and ends the current undo step, so
    // typing before and after the tap is undone separately.
    popSemiModalViewController();
    if (m_vorlan)
        m_vorlan->hideSubMenu();
    enableButtons();
    SetUndoBoundary();
}

void DocumentViewController::returnInserted()
{
    // Each Return ends an undo step, so undo goes back paragraph by paragraph at most. The word
    // count is brought up to date at the same moment rather than at each typed character.
    SetUndoBoundary();
    updateWordCountIfNecessary();
}

void DocumentViewController::characterStyleDidChange()
{
    updateFontStyleToolbar();
    updateFontToolbar();
}

void DocumentViewController::coreTextScrollViewDidBecomeFirstResponder()
{
    // Without the bars no band stands above the pages to make room for:
    // the pages keep their place (a window of its own shows them alone,
    // and a later zoom or click reads them where they are drawn).
    if (!m_formatBarsBuilt)
        return;
    // The view takes its new place first, and the ruler and word count label are set after it.
    repositionViewMaintainingContentOffset();
    repositionRuler();
    positionWordCountLabel(true);
    // While the device turns, the ruler is left alone here and in the resigning counterpart.
    if (!m_bRotating)
        ShowRulerIfAppropriate();
}

void DocumentViewController::coreTextScrollViewDidResignFirstResponder()
{
    if (!m_formatBarsBuilt)
        return;
    // The reverse order of the other method: the ruler goes first, so that the view is placed
    // last, with the ruler already hidden.
    if (!m_bRotating)
        ShowRulerBar(false);
    repositionRuler();
    positionWordCountLabel(true);
    repositionViewMaintainingContentOffset();
}

void DocumentViewController::ShowRulerIfAppropriate()
{
    CoreTextScrollView* page = pageView();
    // The ruler shows in three cases: on the pad while the pages have the keys, in ruler editing
    // mode on either device, and when the document is only viewed.
    const bool show = (isPad() && page && page->isFirstResponder()) || m_bRulerEditingMode || viewOnly;
    ShowRulerBar(show);
    // The view is placed again only when the ruler shows; hiding it here leaves the view where it
    // is.
    if (show)
        repositionView();
}

void DocumentViewController::subObjectDidBeginRotating()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // The page holds still while an object turns under the finger.
    page->setScrollEnabled(false);
    // The zoom limits are saved for subObjectDidFinishRotating. The two calls must come in pairs:
    // a second begin without a finish would save the pinned limits set below, and the page could
    // not be zoomed afterwards.
    m_fRememberedMinimumZoomScale = page->minimumZoomScale();
    m_fRememberedMaximumZoomScale = page->maximumZoomScale();
    // Both limits become the current scale, which leaves no range to zoom in. At a scale of 1.5
    // the page can go neither below nor above 1.5 until the rotation ends.
    page->setMinimumZoomScale(page->zoomScale());
    page->setMaximumZoomScale(page->zoomScale());
    page->setBouncesZoom(false);
}

void DocumentViewController::subObjectDidFinishRotating()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // Undoes each setting made at the start of the rotation, using the saved limits.
    page->setScrollEnabled(true);
    page->setMinimumZoomScale(m_fRememberedMinimumZoomScale);
    page->setMaximumZoomScale(m_fRememberedMaximumZoomScale);
    page->setBouncesZoom(true);
}

// ---- Format bar (pad) ----

UISegmentedControl& DocumentViewController::GetFontControl()
{
    // Made on first use and then kept: setupFormatBarItems empties and refills this same control
    // when it builds the bar, so m_fontControl stays valid across rebuilds.
    if (!m_fontControl)
        m_fontControl = UISegmentedControl::Create();
    return *m_fontControl;
}

// Gives the segmented control in one slot of the bar, or null when the index is past the end or
// the slot holds a flexible space. In the view-only bar of two items, slot 4 gives null and the
// style refresh stops there.
UISegmentedControl* DocumentViewController::formatBarControl(size_t index) const
{
    if (index >= m_formatItems.size())
        return nullptr;
    return dynamic_cast<UISegmentedControl*>(m_formatItems[index]->customView.get());
}

void DocumentViewController::setupFormatBarItems()
{
    // Builds the whole bar from nothing on each call. The page view may not exist yet, so the
    // paragraph button starts as off without one, and the two refreshes at the end return early
    // until there is a page to read from.
    if (!m_formatToolbar)
        return;
    DocumentViewController* editor = this;
    // Ties a control to one of the handlers that take the segmented control. The editor is
    // captured as a plain pointer, so it must outlive the bar's controls.
    auto wire = [editor](UISegmentedControl& control, void (DocumentViewController::*handler)(UISegmentedControl&)) {
        control.addTarget(
            editor,
            [editor, handler](UIControl& sender, UIEvent*) {
                if (auto* segments = dynamic_cast<UISegmentedControl*>(&sender))
                    (editor->*handler)(*segments);
            },
            kUIControlEventValueChanged);
    };
    auto flexible = [] { return UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace); };
    m_formatItems.clear();
    if (viewOnly) {
        // A document that is only viewed gets one page with the search button alone. The method
        // returns before any editing control is made, so the fixed indexes do not apply to this
        // bar.
        m_formatToolbar->setNumberOfPages(1);
        m_formatItems.push_back(itemWithImageNamed(
            "docbar_search.png", UIBarButtonItem::Style::kPlain, [editor](UIBarButtonItem&) { editor->search(); }));
        m_formatItems.push_back(flexible());
        m_formatToolbar->setItems(m_formatItems, true);
        return;
    }
    Ref<UISegmentedControl> save = MomentaryControl({ "save.png" }, { 40 });
    wire(*save, &DocumentViewController::iPadSaveChanged);
    CoreTextScrollView* page = pageView();
    // The picture starts from the page view's present setting, so that it agrees with what
    // nonPrintableChanged later toggles.
    const bool markers = page && page->drawParagraphMarkers();
    Ref<UISegmentedControl> paragraph
        = MomentaryControl({ markers ? "docbar_paragraph_on.png" : "docbar_paragraph.png" }, { 40 });
    wire(*paragraph, &DocumentViewController::nonPrintableChanged);
    UISegmentedControl& font = GetFontControl();
    // Old segments are cleared first, since this control is reused. Segment 0 is for the font name
    // and 1 for the size; both stay empty until updateFontToolbar fills them.
    font.removeAllSegments();
    font.insertSegmentWithTitle(u"", 0);
    font.insertSegmentWithTitle(u"", 1);
    font.setMomentary(true);
    font.setSegmentedControlStyle(UISegmentedControlStyle::kBar);
    font.setTintColor(GraphicsColor { 1, 1, 1, 1 });
    font.setWidth(130, 0);
    font.setWidth(40, 1);
    font.setFrame({ 0, 0, 170, 30 });
    Ref<UISegmentedControl> alignment = MomentaryControl(
        { "docbar_left.png", "docbar_center.png", "docbar_right.png", "docbar_justified.png" }, { 50, 50, 50, 50 });
    wire(*alignment, &DocumentViewController::iPadAlignmentChanged);
    Ref<UISegmentedControl> character
        = MomentaryControl({ "docbar_bold.png", "docbar_Italicised.png", "docbar_underline.png",
                               "docbar_color_text.png", "docbar_color_fill.png" },
            { 50, 50, 50, 50, 50 });
    wire(*character, &DocumentViewController::iPadCharacterStyleChanged);
    Ref<UISegmentedControl> breaks = MomentaryControl({ "docbar_insert_break.png" }, { 40 });
    wire(*breaks, &DocumentViewController::iPadBreakChanged);
    Ref<UISegmentedControl> undo = MomentaryControl({ "docbar_undo.png", "docbar_redo.png" }, { 50, 50 });
    wire(*undo, &DocumentViewController::iPadUndoRedoChanged);
    Ref<UISegmentedControl> lists = MomentaryControl({ "docbar_bullet.png", "docbar_numbering.png" }, { 50, 50 });
    wire(*lists, &DocumentViewController::iPadBulletsAndNumberingChanged);
    Ref<UISegmentedControl> indent
        = MomentaryControl({ "docbar_indent_left.png", "docbar_indent_right.png" }, { 50, 50 });
    wire(*indent, &DocumentViewController::iPadIndentChanged);
    wire(font, &DocumentViewController::iPadFontButtonsChanged);

    auto item = [](UISegmentedControl& control) { return UIBarButtonItem::itemWithCustomView(control); };
    // The order here is what FormatItem numbers. Without a save button a flexible space takes slot
    // 0 instead of being left out, so the later items keep their indexes.
    m_formatItems = {
        showSaveButton() ? item(*save) : flexible(),
        flexible(),
        item(font),
        flexible(),
        item(*character),
        flexible(),
        item(*breaks),
        flexible(),
        item(*undo),
        item(*lists),
        flexible(),
        item(*indent),
        flexible(),
        item(*paragraph),
        flexible(),
        item(*alignment),
        flexible(),
    };
    m_formatToolbar->setItems(m_formatItems, true);
    updateFontToolbar();
    updateFontStyleToolbar();
}

// Turns a size into the title of the size segment, dropping any fraction: 10.5 becomes "10 pt".
// OnFontChooserAppear reads the number back from this title, so it must stay at the front.
std::u16string DocumentViewController::FontSizeTitle(double points)
{
    int32_t whole = kDefaultSize;
    // Anything not finite, below 1 or from 100000 up falls back to 11, so 0.5 and NaN both show
    // "11 pt". The test also keeps the value well inside the range of int32_t before the
    // conversion.
    if (std::isfinite(points) && points >= 1 && points < 100000)
        whole = int32_t(std::trunc(points));
    char text[32];
    std::snprintf(text, sizeof text, "%d pt", whole);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Chooses the picture for a trait: a negative state adds "_invalid", a positive one "_on", and 0
// leaves the plain name. For bold, 1 gives "docbar_bold_on"; the caller adds ".png".
std::string DocumentViewController::TraitImageName(const std::string& base, int32_t state)
{
    if (state < 0)
        return base + "_invalid";
    if (state > 0)
        return base + "_on";
    return base;
}

void DocumentViewController::updateFontToolbar()
{
    CoreTextScrollView* page = pageView();
    // Two segments are needed because both titles are set below, and setupFormatBarItems is what
    // adds them.
    if (!m_fontControl || m_fontControl->numberOfSegments() < 2 || !page || !page->documentInfo())
        return;
    int32_t index = 0;
    double size = kDefaultSize;
    // A pending style that names a font decides both titles, since the next typed character will
    // use it. Without a font name, the font comes from the text at the insertion point, and a
    // pending size above 0 still replaces the size found there.
    if (CharacterStyle* next = page->documentInfo()->GetNextCharacterStyle(); next && next->GetFontName()) {
        index = wp::StyleObject::fontIndexOfDisplayName(next->GetFontName());
        size = next->GetFontSize();
    } else {
        index = page->fontIndexFromInsertionPoint();
        size = page->fontSizeFromInsertionPoint();
        if (next && std::isfinite(next->GetFontSize()) && next->GetFontSize() > 0)
            size = next->GetFontSize();
    }
    m_fontControl->setTitle(std::u16string(wp::StyleObject::fontDisplayNameFromIndex(index)->View()), 0);
    m_fontControl->setTitle(FontSizeTitle(size), 1);
}

void DocumentViewController::updateFontStyleToolbar()
{
    // Found by its place in the bar, so the method can be called at any time: before the bar is
    // built, or with the view-only bar, it simply returns.
    UISegmentedControl* control = formatBarControl(kCharacterItem);
    CoreTextScrollView* page = pageView();
    if (!control || control->numberOfSegments() < 3 || !page || !page->documentInfo())
        return;
    int32_t bold = 0, italic = 0, underline = 0;
    if (CharacterStyle* next = page->documentInfo()->GetNextCharacterStyle()) {
        // A pending style is never mixed: on where it says so.
        bool on = false;
        // The getter's result says whether the style states the trait at all and the flag says
        // which way. Both must be true to show it as on; a style silent about bold shows it as
        // off.
        bold = next->GetBold(&on) && on ? 1 : 0;
        on = false;
        italic = next->GetItalic(&on) && on ? 1 : 0;
        on = false;
        underline = next->GetUnderline(&on) && on ? 1 : 0;
    } else {
        // Read from the text, a state can be negative as well, which TraitImageName turns into the
        // "_invalid" picture.
        bold = page->boldFromInsertionPoint();
        italic = page->italicFromInsertionPoint();
        underline = page->underlineFromInsertionPoint();
    }
    // The pictures change only with the states (a caret move mostly
    // keeps them): no decoding on every move.
    const std::array<int32_t, 3> states { bold, italic, underline };
    if (m_traitImagesShown && states == m_traitStates)
        return;
    m_traitStates = states;
    m_traitImagesShown = true;
    control->setImage(imageNamed(TraitImageName("docbar_bold", bold) + ".png"), 0);
    control->setImage(imageNamed(TraitImageName("docbar_Italicised", italic) + ".png"), 1);
    control->setImage(imageNamed(TraitImageName("docbar_underline", underline) + ".png"), 2);
}

// The common ending of the formatting commands: tell the screen that there is content and notify
// the listeners of an ordinary change. Commands that change nothing must not reach it, which is
// why the handlers return early on an unknown segment.
void DocumentViewController::formatted()
{
    if (m_screen)
        m_screen->contentAdded();
    notifyDocumentChanged(0);
}

void DocumentViewController::iPadSaveChanged(UISegmentedControl&)
{
    doSaveWithPrompt();
}

// Bold, italic and underline act at once and then refresh the buttons, because the caret has not
// moved and no selection change need follow.
void DocumentViewController::iPadCharacterStyleChanged(UISegmentedControl& control)
{
    CoreTextScrollView* page = pageView();
    if (!page || isLogicallyReadOnly())
        return;
    switch (control.selectedSegmentIndex()) {
    case 0:
        page->performBold();
        break;
    case 1:
        page->performItalic();
        break;
    case 2:
        page->performUnderline();
        break;
    case 3:
        // The two colour segments just open a palette. Nothing has been formatted yet, so they
        // return before formatted(); applyColor calls it once a colour is chosen.
        iPadSetColor(control, GetCharacterControlButtonIndex(), kTextColorTarget, 3);
        return;
    case 4:
        iPadSetColor(control, GetCharacterControlButtonIndex(), kBackgroundColorTarget, 4);
        return;
    default:
        return;
    }
    updateFontStyleToolbar();
    enableButtons();
    formatted();
}

void DocumentViewController::iPadAlignmentChanged(UISegmentedControl& control)
{
    CoreTextScrollView* page = pageView();
    if (!page || isLogicallyReadOnly())
        return;
    switch (control.selectedSegmentIndex()) {
    case 0:
        page->leftAlign();
        break;
    case 1:
        page->centerAlign();
        break;
    case 2:
        page->rightAlign();
        break;
    case 3:
        page->justifyAlign();
        break;
    // With no known segment chosen nothing was aligned, so the document is not reported as
    // changed.
    default:
        return;
    }
    formatted();
}

void DocumentViewController::iPadBulletsAndNumberingChanged(UISegmentedControl& control)
{
    CoreTextScrollView* page = pageView();
    if (!isPad() || !page || isLogicallyReadOnly())
        return;
    // Segment order as built in setupFormatBarItems: 0 bullets, 1 numbers.
    if (control.selectedSegmentIndex() == 0)
        page->bullet();
    else if (control.selectedSegmentIndex() == 1)
        page->numbering();
    else
        return;
    formatted();
}

void DocumentViewController::iPadIndentChanged(UISegmentedControl& control)
{
    CoreTextScrollView* page = pageView();
    if (!isPad() || !page || isLogicallyReadOnly())
        return;
    // Segment 0 moves the paragraph left and 1 right, in the order of the pictures in the bar.
    if (control.selectedSegmentIndex() == 0)
        page->indentLeft();
    else if (control.selectedSegmentIndex() == 1)
        page->indentRight();
    else
        return;
    formatted();
}

void DocumentViewController::iPadUndoRedoChanged(UISegmentedControl& control)
{
    if (!isPad())
        return;
    // No call to formatted() here: undoOrRedo sends its own notice, and only when a step was
    // really undone or redone.
    if (control.selectedSegmentIndex() == 0)
        DoUndo();
    else if (control.selectedSegmentIndex() == 1)
        DoRedo();
}

void DocumentViewController::nonPrintableChanged(UISegmentedControl& control)
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // Paragraph marks are a matter of display and not of content. The switch therefore also works
    // in a read-only document, and formatted() is not called.
    const bool on = !page->drawParagraphMarkers();
    page->setDrawParagraphMarkers(on);
    if (control.numberOfSegments() > 0)
        control.setImage(imageNamed(on ? "docbar_paragraph_on.png" : "docbar_paragraph.png"), 0);
    // The marks are drawn as part of the pages, so the pages are made invalid before they are laid
    // out again.
    page->invalidateAllPages();
    page->relayoutVisiblePages(true);
}

// ---- Font chooser (pad) ----

void DocumentViewController::iPadFontButtonsChanged(UISegmentedControl& control)
{
    const long segment = control.selectedSegmentIndex();
    // Both segments, name and size, open the same chooser with its two wheels; the segment is only
    // checked for being one of them.
    if (!isPad() || (segment != 0 && segment != 1) || isLogicallyReadOnly() || !view())
        return;
    Ref<FontPicker> picker = FontPicker::initWithFrame(view()->bounds());
    Ref<UIViewController> container = UIViewController::Create();
    container->setView(picker.get());
    container->title = String::Create(Label(u"Choose Font"))->UTF8();
    DocumentViewController* editor = this;
    // Turning the wheels changes nothing in the text. The choice is applied when this button calls
    // iPadFontChanged.
    Ref<UIBarButtonItem> apply = UIBarButtonItem::itemWithTitle(String::Create(Label(u"Apply"))->UTF8(),
        UIBarButtonItem::Style::kBordered, [editor](UIBarButtonItem&) { editor->iPadFontChanged(); });
    container->navigationItem().setRightBarButtonItem(apply.get());
    Ref<TintedNavigationController> navigation
        = TintedNavigationController::controllerWithRootViewController(*container);
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
    popover->setPopoverContentSize({ 320, 220 });
    // The editor base dismisses a popover already open first.
    setPopover(*popover, GetFontControlButtonIndex(), -1);
    // Kept so that iPadFontChanged can read the wheels when Apply is tapped; it is cleared there
    // again.
    m_fontChooser = picker.get();
    OnFontChooserAppear(*picker);
    // The wheels take the keys when touched: the selection the chooser
    // applies to stays.
    if (CoreTextScrollView* page = pageView()) {
        page->setHideSelectionOnNextResignation(false);
        // Remembered before the popover is shown, as the wheels may take the keys from then on.
        // iPadFontChanged gives them back only if the pages had them.
        m_pagesHadKeysBeforeChooser = page->isFirstResponder();
    }
    popover->presentPopoverFromRect(control.bounds(), control, kUIPopoverArrowDirectionUp, true);
    if (std::getenv("KELMO_REPORT_BAR_GEOMETRY")) {
        // Once the popover has come and laid out its bar.
        UIApplication::runLoop().ScheduleTimer(
            0.5, false, [picker, apply](Timer&) { ReportFontChooserGeometry(*picker, *apply); });
    }
}

void DocumentViewController::ReportFontChooserGeometry(FontPicker& picker, UIBarButtonItem& apply)
{
    // Layout is brought up to date first, so that the rectangles written below are final.
    if (UIWindow* root = picker.window())
        root->layoutIfNeeded();
    UIPickerView& wheels = picker.pickerView();
    auto report = [](const char* name, long index, const UIView& in, GraphicsRect rect) {
        const GraphicsPoint origin = in.convertPointToView({ rect.x, rect.y }, nullptr);
        std::fprintf(stderr, "bar-geometry %s %ld %.0f %.0f %.0f %.0f\n", name, index, origin.x, origin.y, rect.width,
            rect.height);
    };
    const GraphicsRect band = wheels.selectionIndicatorRect();
    for (long component = 0; component < 2; ++component) {
        // Each wheel keeps its own x and width but takes y and height from the selection band, so
        // the rectangle reported is that of the selected row and not of the whole wheel.
        GraphicsRect wheel = wheels.componentRect(component);
        wheel.y = band.y;
        wheel.height = band.height;
        report(component ? "chooser-sizes" : "chooser-names", wheels.selectedRowInComponent(component), wheels, wheel);
        const std::vector<Ref<String>>& titles = picker.arrayForComponent(component);
        // Writes each title with its row number, which lets a reader of the output work out how
        // many rows a wanted font or size lies from the selected one.
        for (size_t row = 0; row < titles.size(); ++row)
            std::fprintf(stderr, "chooser-%s %zu %s\n", component ? "size" : "font", row, titles[row]->UTF8().c_str());
    }
    if (UIView* button = apply.view())
        report("chooser-apply", 0, *button, button->bounds());
    std::fflush(stderr);
}

void DocumentViewController::OnFontChooserAppear(FontPicker& picker)
{
    picker.setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    // The wheels open on what the bar's titles show, so without the two segments there is nothing
    // to take over.
    if (!m_fontControl || m_fontControl->numberOfSegments() < 2)
        return;
    // The size is read back from the "%d pt" title: 10.5 opens at 10.
    const std::string size = String::Create(m_fontControl->titleForSegmentAtIndex(1))->UTF8();
    // atoi stops at the first character that is not a digit, so "12 pt" gives 12.
    picker.setSelectedFontSize(std::atoi(size.c_str()));
    picker.setSelectedFontName(*String::Create(m_fontControl->titleForSegmentAtIndex(0)));
}

void DocumentViewController::iPadFontChanged()
{
    CoreTextScrollView* page = pageView();
    // A reference of its own keeps the picker, and the name it returned, alive while the popovers
    // are dismissed and the member is cleared.
    RefPtr<FontPicker> picker = m_fontChooser;
    if (!isPad() || !page || !picker)
        return;
    // Each wheel is applied on its own: no selected name leaves the font as it is, and a size of 0
    // or less leaves the size.
    if (const String* name = picker->selectedFontName())
        page->setFontFace(name);
    if (const int size = picker->selectedFontSize(); size > 0)
        page->setFontSize(size);
    // The bar's titles are refreshed after the change because the caret stayed where it was.
    formatted();
    updateFontToolbar();
    dismissExistingPopovers();
    m_fontChooser = nullptr;
    // The keys back to the text they had before the wheels took them.
    if (m_pagesHadKeysBeforeChooser && !page->isFirstResponder())
        page->becomeFirstResponder();
    m_pagesHadKeysBeforeChooser = false;
}

// ---- Colour popover (pad) ----

void DocumentViewController::iPadSetColor(
    UISegmentedControl& control, int32_t barButtonIndex, long target, long segment)
{
    // Opens the palette in a popover that points at the tapped segment. Here target says which
    // colour will be set and travels as the palette's tag, while segment decides the colour first
    // shown, the title and the arrow's place; the two must name the same colour.
    CoreTextScrollView* page = pageView();
    if (!isPad() || !page || isLogicallyReadOnly() || !view())
        return;
    const GraphicsSize size = QuickColorViewController::kSize;
    Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 0, 0, size.width, size.height });
    palette->setTag(target);
    palette->setTarget(this);
    palette->setViewController(this);
    // The palette hands back its target as a plain Object, so the cast finds the editor again; a
    // target of another type is ignored.
    palette->setColorSelectedAction([](Object* editor, QuickColorView&) {
        if (auto* self = dynamic_cast<DocumentViewController*>(editor))
            self->iPadColorSelected();
    });
    // Which colour is read depends on the segment alone.
    palette->setColor(segment == 3 ? page->textColorFromInsertionPoint() : page->backgroundColorFromInsertionPoint());
    Ref<UIViewController> container = UIViewController::Create();
    container->setView(palette.get());
    container->title = String::Create(Label(segment == 3 ? u"Text Color" : u"Fill Color"))->UTF8();
    Ref<TintedNavigationController> navigation
        = TintedNavigationController::controllerWithRootViewController(*container);
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
    popover->setPopoverContentSize(size);
    // The editor base dismisses a popover already open first.
    setPopover(*popover, barButtonIndex, int32_t(segment));
    // Both are needed later: the palette for its tag and colour, the navigation controller for
    // pushing the full chooser.
    m_padColorView = palette.get();
    m_padColorNavigation = navigation.get();
    popover->presentPopoverFromRect(
        rectOfButtonInSegmentedView(control, segment), control, kUIPopoverArrowDirectionUp, true);
    if (std::getenv("KELMO_REPORT_BAR_GEOMETRY"))
        ReportPaletteGeometry("padcolor", *palette);
}

void DocumentViewController::iPadColorSelected()
{
    // Held locally because dismissing the popover and clearing the members below may release the
    // last other reference.
    RefPtr<QuickColorView> palette = m_padColorView;
    if (!palette)
        return;
    if (palette->moreColors()) {
        // The full chooser inside the popover; its colour is applied when
        // it leaves.
        Ref<ColorChooserViewController> chooser = ColorChooserViewController::object();
        chooser->setColor(palette->color());
        chooser->setExitPageTarget(this);
        chooser->setExitPageAction([](Object* editor, ColorChooserViewController& sender) {
            auto* self = dynamic_cast<DocumentViewController*>(editor);
            // The palette's tag still says whether text or background is meant, so the colour from
            // the full chooser goes to the same target. If the palette has been forgotten
            // meanwhile, nothing is applied.
            if (self && self->m_padColorView)
                self->applyColor(self->m_padColorView->tag(), sender.color());
        });
        if (m_padColorNavigation)
            m_padColorNavigation->pushViewController(*chooser, true);
        // Returns with the popover still open and the members still set, as the chooser's exit
        // action depends on m_padColorView.
        return;
    }
    applyColor(palette->tag(), palette->color());
    dismissExistingPopovers();
    m_padColorView = nullptr;
    m_padColorNavigation = nullptr;
}

// ---- Tab stops ----

double DocumentViewController::NonConflictingTabStop(const std::vector<double>& stops, double printableWidth)
{
    // Tries 0.25, 0.75, 1.25 and so on, and returns the first value that is not in the list. The
    // comparison is exact, so a stop at 0.26 does not block 0.25. With an empty list the answer is
    // 0.25 whatever the width.
    double candidate = 0.25, base = 0.25;
    // Each restart raises the base, so the search ends: at most one step
    // a stop, one restart per pass over the width.
    for (size_t guard = 0; guard < stops.size() * 64 + 64; ++guard) {
        if (std::find(stops.begin(), stops.end(), candidate) == stops.end())
            return candidate;
        candidate += 0.5;
        // With stops at 0.25 and 0.75 and a width of 1, the candidate reaches 1.25, the base rises
        // to 0.45 and 0.45 is returned. Written as a negation so that a width that is not a number
        // also leads to a restart.
        if (!(candidate < printableWidth)) {
            base += 0.2;
            candidate = base;
        }
    }
    return candidate;
}

// ---- Quick colour palette (phone) ----

void DocumentViewController::textColor()
{
    // The full chooser gets the colour at the caret before the palette opens, so it is ready if
    // the person asks for more colours. Without a chooser or page view the palette still opens.
    CoreTextScrollView* page = pageView();
    if (m_moreColorsChooser && page)
        m_moreColorsChooser->setColor(page->textColorFromInsertionPoint());
    setColor(kTextColorTarget);
}

void DocumentViewController::fillColor()
{
    // The same steps as for the text colour, with the background colour at the caret and the
    // background target.
    CoreTextScrollView* page = pageView();
    if (m_moreColorsChooser && page)
        m_moreColorsChooser->setColor(page->backgroundColorFromInsertionPoint());
    setColor(kBackgroundColorTarget);
}

void DocumentViewController::setColor(long target)
{
    if (!m_quickColorView || isLogicallyReadOnly())
        return;
    if (m_moreColorsChooser && m_moreColorsChooser->viewIfLoaded())
        m_moreColorsChooser->view()->setNeedsDisplay();
    // A command given while the palette shows closes it, whichever of the two colours was asked
    // for. The target changes only when the palette is opened again.
    if (!m_quickColorView->isHidden()) {
        hideQuickColorView();
        return;
    }
    if (!isPad()) {
        // Must be set before the keyboard goes: the page view then gives up the keys, and the
        // selection the colour will apply to would otherwise be hidden.
        if (CoreTextScrollView* page = pageView())
            page->setHideSelectionOnNextResignation(false);
        hideKeyboard();
    }
    if (m_dimming) {
        // The dimming view is brought to the front before the palette, which is raised after it
        // and so ends up on top.
        m_dimming->setHidden(false);
        view()->bringSubviewToFront(*m_dimming);
    }
    m_quickColorView->setHidden(false);
    // Clears the request for the full chooser left by an earlier use; colorSelected would
    // otherwise open the chooser instead of applying the tapped colour.
    m_quickColorView->setMoreColors(false);
    view()->bringSubviewToFront(*m_quickColorView);
    m_quickColorView->setTag(target);
    animateColorViewBulgeAnimation();
}

void DocumentViewController::animateColorViewBulgeAnimation()
{
    // The closures share this reference, so the palette exists until both animations have ended,
    // even if the editor drops it before then.
    Ref<QuickColorView> palette(*m_quickColorView);
    // Up to 1.2, back to 1.0, then redrawn.
    UIView::animateWithDuration(
        kBulgeSeconds, 0, [palette] { palette->setTransform(GraphicsTransform::Scaling(kBulgeScale, kBulgeScale)); },
        [palette](bool) {
            UIView::animateWithDuration(
                kBulgeSeconds, 0, [palette] { palette->setTransform(GraphicsTransform::Identity()); },
                [palette](bool) { palette->setNeedsDisplay(); });
        });
}

void DocumentViewController::applyColor(long target, uint32_t colour)
{
    CoreTextScrollView* page = pageView();
    if (!page || isLogicallyReadOnly())
        return;
    // The target is the tag carried by the palette. A value that is neither of the two changes
    // nothing and is not reported as a change.
    if (target == kTextColorTarget)
        page->setTextColor(colour);
    else if (target == kBackgroundColorTarget)
        page->setTextBackgroundColor(colour);
    else
        return;
    formatted();
}

void DocumentViewController::colorSelected()
{
    if (!m_quickColorView)
        return;
    // Asking for more colours pushes the full chooser, and moreColorsSelected applies the colour
    // when that page is left. Otherwise the tapped colour is applied at once.
    if (m_quickColorView->moreColors()) {
        if (m_moreColorsChooser && navigationController()) {
            m_moreColorsChooser->setExitPageTarget(this);
            m_moreColorsChooser->setExitPageAction([](Object* target, ColorChooserViewController&) {
                if (auto* editor = dynamic_cast<DocumentViewController*>(target))
                    editor->moreColorsSelected();
            });
            navigationController()->pushViewController(*m_moreColorsChooser, true);
        }
    } else {
        applyColor(m_quickColorView->tag(), m_quickColorView->color());
    }
    // Hiding keeps the palette and its tag, which moreColorsSelected still reads after the full
    // chooser closes.
    hideQuickColorView();
}

void DocumentViewController::moreColorsSelected()
{
    // The palette gives the target and the chooser the colour, so both must still exist.
    if (m_quickColorView && m_moreColorsChooser)
        applyColor(m_quickColorView->tag(), m_moreColorsChooser->color());
}

void DocumentViewController::colorSelectionCancelled()
{
    // The palette sits in a popover on the pad and in the editor's own view on the phone, hence
    // the two ways to close it.
    if (isPad())
        dismissExistingPopovers();
    else
        hideQuickColorView();
}

void DocumentViewController::hideQuickColorView()
{
    if (m_dimming)
        m_dimming->setHidden(true);
    if (m_quickColorView)
        m_quickColorView->setHidden(true);
}

// ---- Font picker wheel (phone) ----

FontPicker* DocumentViewController::fontPickerWheel() const
{
    // The wheel is not kept in a member: it is found by its tag in the loaded view. Removing it
    // from the view is therefore enough to make it count as closed.
    UIView* root = viewIfLoaded();
    return root ? dynamic_cast<FontPicker*>(root->viewWithTag(kFontPickerTag)) : nullptr;
}

void DocumentViewController::ShowiPhoneToolbar(bool show)
{
    if (m_menuToolbar)
        m_menuToolbar->setHidden(!show);
}

void DocumentViewController::SetFontPickerDoneButton()
{
    // Done and Cancel take the places of the usual navigation buttons while the wheel is up;
    // configureNavigationButtons puts those back.
    DocumentViewController* editor = this;
    Ref<UIBarButtonItem> done = UIBarButtonItem::itemWithTitle(String::Create(Label(u"Done"))->UTF8(),
        UIBarButtonItem::Style::kBordered, [editor](UIBarButtonItem&) { editor->fontPickerDone(); });
    setNavigationItemRightBarButtonItem(done.get());
    reloadNavigationItems();
}

void DocumentViewController::SetFontPickerCancelButton()
{
    DocumentViewController* editor = this;
    Ref<UIBarButtonItem> cancel = UIBarButtonItem::itemWithTitle(String::Create(Label(u"Cancel"))->UTF8(),
        UIBarButtonItem::Style::kBordered, [editor](UIBarButtonItem&) { editor->fontPickerCancel(); });
    setNavigationItemLeftBarButtonItem(cancel.get());
    reloadNavigationItems();
}

void DocumentViewController::fontStyle()
{
    CoreTextScrollView* page = pageView();
    // A wheel already on the screen stops a second one from being added, as both would carry the
    // same tag and the search by tag finds a single view.
    if (!page || !view() || isLogicallyReadOnly() || fontPickerWheel())
        return;
    SetFontPickerDoneButton();
    SetFontPickerCancelButton();
    // Set before the keyboard is hidden, so the text the font will apply to stays visibly selected
    // while the wheel is open.
    page->setHideSelectionOnNextResignation(false);
    hideKeyboard();
    ShowiPhoneToolbar(false);
    Ref<FontPicker> wheel = FontPicker::pickerWithParent(*view());
    // The tag must be set before the next call, which finds the wheel by it and would otherwise
    // leave the wheel at its starting rows.
    wheel->setTag(kFontPickerTag);
    updateFontPickerFromInsertionPoint();
    if (std::getenv("KELMO_REPORT_BAR_GEOMETRY")) {
        RefPtr<UIBarButtonItem> done = navigationItem().rightBarButtonItem();
        if (done)
            UIApplication::runLoop().ScheduleTimer(
                0.5, false, [wheel, done](Timer&) { ReportFontChooserGeometry(*wheel, *done); });
    }
}

void DocumentViewController::updateFontPickerFromInsertionPoint()
{
    FontPicker* wheel = fontPickerWheel();
    CoreTextScrollView* page = pageView();
    if (!wheel || !page || !page->documentInfo())
        return;
    int32_t index = 0;
    double size = kDefaultSize;
    if (CharacterStyle* next = page->documentInfo()->GetNextCharacterStyle(); next && next->GetFontName()) {
        index = wp::StyleObject::fontIndexOfDisplayName(next->GetFontName());
        size = next->GetFontSize();
    } else {
        index = page->fontIndexFromInsertionPoint();
        size = page->fontSizeFromInsertionPoint();
    }
    // Whole points; a size that is no usable number leaves the wheel's.
    if (std::isfinite(size) && size >= 1 && size <= 1638)
        wheel->setSelectedFontSize(int(size));
    // The index goes back through the display names, so the name looked for on the wheel is spelt
    // as the style list spells it.
    wheel->setSelectedFontName(*wp::StyleObject::fontDisplayNameFromIndex(index));
}

void DocumentViewController::fontPickerDone()
{
    // Held by reference because removeFromSuperview below may drop the last other one.
    RefPtr<FontPicker> wheel = fontPickerWheel();
    CoreTextScrollView* page = pageView();
    if (!wheel || !page)
        return;
    if (const int size = wheel->selectedFontSize(); size > 0)
        page->setFontSize(size);
    if (const String* name = wheel->selectedFontName())
        page->setFontFace(name);
    // The wheel leaves before the navigation buttons are restored and the pages take the keys,
    // which brings the editor back to its state before fontStyle, now with the new font.
    wheel->removeFromSuperview();
    configureNavigationButtons();
    formatted();
    page->becomeFirstResponder();
    ShowiPhoneToolbar(true);
}

void DocumentViewController::fontPickerCancel()
{
    // Nothing is read from the wheel, so the text keeps its font. The toolbar is shown again even
    // when no wheel was found.
    if (RefPtr<FontPicker> wheel = fontPickerWheel()) {
        wheel->removeFromSuperview();
        if (!isPad())
            configureNavigationButtons();
    }
    ShowiPhoneToolbar(true);
}

// ---- Menu toolbar (phone) ----

void DocumentViewController::setupToolbarItems()
{
    if (!m_vorlan)
        return;
    DocumentViewController* editor = this;
    // Makes an entry with a picture, a translated label and its action. The lambda below it makes
    // a parent, which has neither label nor action, as it exists to hold sub-items.
    auto item = [&](const char* image, std::u16string_view key, UIBarButtonItem::Action action) {
        return MenuItem::itemWithImageNamed(
            image, Label(key), UIBarButtonItem::Style::kPlain, editor, std::move(action));
    };
    auto parent = [&](const char* image) {
        return MenuItem::itemWithImageNamed(image, std::nullopt, UIBarButtonItem::Style::kPlain, editor, nullptr);
    };
    // The page view's commands, found when they run (the page view comes
    // with the document's load, after the bar).
    auto onPage = [editor](void (CoreTextScrollView::*command)()) -> UIBarButtonItem::Action {
        return [editor, command](UIBarButtonItem&) {
            CoreTextScrollView* page = editor->pageView();
            if (!page || editor->isLogicallyReadOnly())
                return;
            (page->*command)();
            editor->formatted();
        };
    };
    // A parent takes its sub-items before it joins the bar: the bar gives
    // the pop-up action only to a parent that has them.
    m_vorlan->startMenuDefinition();
    if (viewOnly) {
        m_vorlan->addMenuItem(*item("docbar_search.png", u"Search", [editor](UIBarButtonItem&) { editor->search(); }));
        // The definition is closed on this early path as well; each start needs its matching end.
        m_vorlan->endMenuDefinition();
        return;
    }
    if (showSaveButton()) {
        Ref<MenuItem> saveItem
            = item("save.png", isSaveBack() ? u"Save Back" : u"Save", [editor](UIBarButtonItem&) { editor->save(); });
        // With Save Back the entry goes directly on the bar. Otherwise Save, Save As (where
        // supported) and Close are gathered under one parent.
        if (isSaveBack()) {
            m_vorlan->addMenuItem(*saveItem);
        } else {
            Ref<MenuItem> menu = parent("save.png");
            m_vorlan->addMenuItem(*saveItem, menu.get());
            if (supportsSaveAs)
                m_vorlan->addMenuItem(
                    *item("saveas.png", u"Save As", [editor](UIBarButtonItem&) { editor->saveAs(); }), menu.get());
            m_vorlan->addMenuItem(
                *item("close.png", u"Close", [editor](UIBarButtonItem&) { editor->closeDocument(); }), menu.get());
            m_vorlan->addMenuItem(*menu);
        }
    }
    Ref<MenuItem> style = parent("docbar_color_text.png");
    m_vorlan->addMenuItems(
        { item("docbar_bold.png", u"Bold", onPage(&CoreTextScrollView::performBold)),
            item("docbar_Italicised.png", u"Italic", onPage(&CoreTextScrollView::performItalic)),
            item("docbar_underline.png", u"Underline", onPage(&CoreTextScrollView::performUnderline)),
            item("docbar_color_text.png", u"Text Color", [editor](UIBarButtonItem&) { editor->textColor(); }),
            item("docbar_color_fill.png", u"Fill Color", [editor](UIBarButtonItem&) { editor->fillColor(); }),
            item("docbar_font_style.png", u"Font Style", [editor](UIBarButtonItem&) { editor->fontStyle(); }) },
        style.get());
    m_vorlan->addMenuItem(*style);
    Ref<MenuItem> align = parent("docbar_left.png");
    m_vorlan->addMenuItems(
        { item("docbar_left.png", u"Left Align", onPage(&CoreTextScrollView::leftAlign)),
            item("docbar_center.png", u"Middle Align", onPage(&CoreTextScrollView::centerAlign)),
            item("docbar_right.png", u"Right Align", onPage(&CoreTextScrollView::rightAlign)),
            item("docbar_justified.png", u"Justify Align", onPage(&CoreTextScrollView::justifyAlign)) },
        align.get());
    m_vorlan->addMenuItem(*align);
    Ref<MenuItem> indent = parent("docbar_indent_left.png");
    m_vorlan->addMenuItems(
        { item("docbar_indent_left.png", u"Indent Left", onPage(&CoreTextScrollView::indentLeft)),
            item("docbar_indent_right.png", u"Indent Right", onPage(&CoreTextScrollView::indentRight)) },
        indent.get());
    m_vorlan->addMenuItem(*indent);
    Ref<MenuItem> lists = parent("docbar_bullet.png");
    m_vorlan->addMenuItems(
        { item("docbar_bullet.png", u"Bullet Paragraph", onPage(&CoreTextScrollView::bullet)),
            item("docbar_numbering.png", u"Number Paragraph", onPage(&CoreTextScrollView::numbering)),
            item("close.png", u"Remove List", onPage(&CoreTextScrollView::clearBulleting)) },
        lists.get());
    m_vorlan->addMenuItem(*lists);
    // Undo and redo skip the onPage wrapper, because undoOrRedo makes its own checks and sends its
    // own notice; the wrapper would add a second one for the same change.
    m_vorlan->addMenuItem(*item("docbar_undo.png", u"Undo", [editor](UIBarButtonItem&) { editor->DoUndo(); }));
    m_vorlan->addMenuItem(*item("docbar_redo.png", u"Redo", [editor](UIBarButtonItem&) { editor->DoRedo(); }));
    for (int i = 0; i < 3; ++i)
        m_vorlan->addMenuItem(*MenuItem::itemWithFlexibleSpacer());
    m_vorlan->endMenuDefinition();
}

// ---- Geometry for the window checks ----

void DocumentViewController::reportBarGeometry()
{
    // Writes the places of the buttons to stderr, and only when the environment variable is set;
    // its value does not matter. Ordinary runs stop here before any layout is forced.
    if (!std::getenv("KELMO_REPORT_BAR_GEOMETRY"))
        return;
    auto report = [](const char* name, long page, const UIView& view) {
        const GraphicsPoint origin = view.convertPointToView({ 0, 0 }, nullptr);
        std::fprintf(stderr, "bar-geometry %s %ld %.0f %.0f %.0f %.0f\n", name, page, origin.x, origin.y,
            view.bounds().width, view.bounds().height);
    };
    // Lays out the bars and then their direct subviews, since positions read before layout could
    // be out of date. Either bar may be missing.
    for (UIView* bar : { static_cast<UIView*>(m_formatToolbar.get()), static_cast<UIView*>(m_vorlan.get()) }) {
        if (!bar)
            continue;
        bar->layoutIfNeeded();
        for (UIView* page : bar->subviews())
            page->layoutIfNeeded();
    }
    if (m_formatToolbar) {
        // One name per slot, in the order of FormatItem. The empty names are the flexible spaces,
        // which the loop skips.
        static const char* const kNames[kFormatItemCount] = { "save", "", "font", "", "character", "", "break", "",
            "undo", "lists", "", "indent", "", "markers", "", "alignment", "" };
        const double pageWidth = m_formatToolbar->bounds().width;
        const double offset = m_formatToolbar->scrollView().contentOffset().x;
        for (size_t i = 0; i < m_formatItems.size() && i < kFormatItemCount; ++i) {
            UIView* view = m_formatItems[i]->view();
            if (!view || !*kNames[i])
                continue;
            // Where it shows while its page is the current one.
            const long onPage = i < 9 ? 0 : 1;
            GraphicsPoint origin = view->convertPointToView({ 0, 0 }, nullptr);
            // Adding the scroll offset and taking off the page's start gives the same answer
            // whichever page shows. With pages 768 wide, a button seen at 800 from the first page
            // gives 800 + 0 - 768 = 32; seen at 32 from the second, it gives 32 + 768 - 768 = 32.
            origin.x += offset - onPage * pageWidth;
            std::fprintf(stderr, "bar-geometry %s %ld %.0f %.0f %.0f %.0f\n", kNames[i], onPage, origin.x, origin.y,
                view->bounds().width, view->bounds().height);
        }
        report("pages", 0, m_formatToolbar->pageControl());
    }
    if (m_vorlan) {
        long index = 0;
        for (const Ref<UIBarButtonItem>& each : m_vorlan->itemsToAdd()) {
            if (UIView* view = each->view()) {
                char name[32];
                std::snprintf(name, sizeof name, "menu%ld", index);
                report(name, 0, *view);
            }
            // The index counts entries without a view too, so "menu3" is the fourth entry of the
            // bar whatever the others look like.
            ++index;
        }
        report("pages", 0, m_vorlan->pageControl());
        if (m_quickColorView)
            ReportPaletteGeometry("color", *m_quickColorView);
    }
    if (m_infoButton && m_infoButton->view())
        report("nav-info", 0, *m_infoButton->view());
    if (m_toolsButton && m_toolsButton->view())
        report("nav-tools", 0, *m_toolsButton->view());
    std::fflush(stderr);
}

void DocumentViewController::ReportPaletteGeometry(const char* prefix, QuickColorView& palette)
{
    // The cells are computed from the palette's layout, so that is brought up to date first. Each
    // line names a cell by its prefix and its colour as eight hex digits.
    palette.layoutIfNeeded();
    const GraphicsPoint origin = palette.convertPointToView({ 0, 0 }, nullptr);
    for (int row = 0; row < QuickColorView::kSide; ++row) {
        for (int column = 0; column < QuickColorView::kSide; ++column) {
            const GraphicsRect cell = palette.rectFromRow(row, column);
            // The colours are stored row by row, so the cell at row 2, column 1 has index 2 *
            // kSide + 1. The cell's rectangle is relative to the palette, hence the added origin.
            std::fprintf(stderr, "bar-geometry %s%08x 0 %.0f %.0f %.0f %.0f\n", prefix,
                QuickColorView::kColors[row * QuickColorView::kSide + column], origin.x + cell.x, origin.y + cell.y,
                cell.width, cell.height);
        }
    }
    std::fflush(stderr);
}

} // namespace kelmo
