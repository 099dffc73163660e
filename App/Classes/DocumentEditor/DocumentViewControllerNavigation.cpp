// The document editor's navigation bar (close, keyboard or the ruler's
// Done, and the small toolbar of the insert-object and info buttons),
// which of its buttons are enabled, ruler editing mode, the style panels
// the bar and the format bar open, and the links inside the document.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/TransparentToolbar.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/DocumentEditor/TableStyleViewController.h"
#include "App/Classes/DocumentEditor/DocumentRuler.h"
#include "App/Classes/DocumentEditor/DocumentRulerEditor.h"
#include "App/Classes/DocumentEditor/InlineImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelChartStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Frames/ChartFrameView.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/DocumentEditor/ParagraphStyleChooserView.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/ParagraphStyleStandaloneViewController.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UIWindow.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace kelmo {

namespace {

// UTF-8, because the titles set in this code are std::string while the string table is keyed by
// UTF-16.
std::string Label(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Where a text link of the document leads inside it: the top (anchor
// "_top") or a bookmark by name. A field keeps an anchor-only target as
// written (\l "name"); none for an address or anything else.
struct InnerTarget {
    // When this is true, bookmark stays null, so test top before using bookmark.
    bool top = false;
    RefPtr<String> bookmark;
};

// A result of nullopt means "not an inner link", and both hyperlink methods below then hand the
// link to the base class. For example, a URL field holding \l "Intro" loses its first two
// characters, then the leading space, then the pair of quotes, and yields the bookmark Intro.
std::optional<InnerTarget> InnerTargetOf(Object* link)
{
    // A null link also ends here, since dynamic_cast of a null pointer gives null.
    auto* field = dynamic_cast<DocumentHyperlink*>(link);
    if (!field)
        return std::nullopt;
    std::u16string name;
    if (field->GetType() == DocumentHyperlink::kTypeBookmark) {
        if (!field->GetBookmarkName())
            return std::nullopt;
        name = std::u16string(field->GetBookmarkName()->View());
    } else if (field->GetType() == DocumentHyperlink::kTypeURL && field->GetURL()) {
        std::u16string_view url = field->GetURL()->View();
        // The length test comes first because url[0] and url[1] are read right after it. The
        // switch letter counts in either case; any other URL is an ordinary address and is left to
        // the base class.
        if (url.size() < 2 || url[0] != u'\\' || (url[1] != u'l' && url[1] != u'L'))
            return std::nullopt;
        url.remove_prefix(2);
        while (!url.empty() && url.front() == u' ')
            url.remove_prefix(1);
        // Quotes go only as a pair. The length of at least 2 keeps a lone quote from matching as
        // both front and back, which would make size() - 2 wrap round; two quotes with nothing
        // between them leave an empty name.
        if (url.size() >= 2 && url.front() == u'"' && url.back() == u'"')
            url = url.substr(1, url.size() - 2);
        name = std::u16string(url);
    } else {
        return std::nullopt;
    }
    // An empty bookmark name, a bare \l and an empty pair of quotes all arrive here, and none of
    // them counts as an inner link.
    if (name.empty())
        return std::nullopt;
    InnerTarget target;
    // The comparison is exact, so _Top is looked up as a bookmark of that name and does not mean
    // the start of the document.
    target.top = name == u"_top";
    if (!target.top)
        target.bookmark = String::Create(name);
    return target;
}

} // namespace

// ---- Navigation bar ----

void DocumentViewController::reloadNavigationItems()
{
    // Does nothing while the controller is not inside a navigation controller.
    if (UINavigationController* navigation = navigationController())
        navigation->navigationBar().reloadItems();
}

// The item is built anew on every call, and its class depends on the read-only state, so a change
// of that state has to come back through configureNavigationButtons to take effect in the bar.
void DocumentViewController::SetKeyboardButton()
{
    DocumentViewController* editor = this;
    auto show = [editor](UIBarButtonItem&) { editor->showKeyboard(); };
    // A logically read-only editor shows the button but never enables it.
    if (isLogicallyReadOnly()) {
        Ref<BarButtonItemPrivateEnabled> item = BarButtonItemPrivateEnabled::itemWithImage(
            imageNamed("keyboard.png"), UIBarButtonItem::Style::kPlain, show);
        item->setEnabled(false);
        setNavigationItemRightBarButtonItem(item.get());
        return;
    }
    Ref<UIBarButtonItem> item
        = UIBarButtonItem::itemWithImage(imageNamed("keyboard.png"), nullptr, UIBarButtonItem::Style::kPlain, show);
    setNavigationItemRightBarButtonItem(item.get());
}

void DocumentViewController::SetCloseButton()
{
    DocumentViewController* editor = this;
    Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithTitle(Label(u"CLOSE_BTN"), UIBarButtonItem::Style::kBordered,
        [editor](UIBarButtonItem&) { editor->closeDocument(); });
    setNavigationItemLeftBarButtonItem(item.get());
}

// Uses the same right-hand slot as the keyboard button; configureNavigationButtons picks one of
// the two from m_bRulerEditingMode.
void DocumentViewController::SetRulerDoneButton()
{
    DocumentViewController* editor = this;
    Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithTitle(
        Label(u"Done"), UIBarButtonItem::Style::kBordered, [editor](UIBarButtonItem&) { editor->endRulerEditing(); });
    setNavigationItemRightBarButtonItem(item.get());
}

// Derives the bar's outer buttons from the device and the ruler mode, so set m_bRulerEditingMode
// before calling. On the phone the left slot is emptied during ruler editing, which leaves Done as
// the button that ends the mode and keeps Close out of reach until then.
void DocumentViewController::configureNavigationButtons()
{
    if (isPad())
        setNavigationItemLeftBarButtonItem(substituteLeftBarButtonItem.get());
    else if (m_bRulerEditingMode)
        setNavigationItemLeftBarButtonItem(nullptr);
    else
        SetCloseButton();
    navigationItem().backBarButtonItem = nullptr;
    if (m_bRulerEditingMode)
        SetRulerDoneButton();
    else
        SetKeyboardButton();
    reloadNavigationItems();
}

void DocumentViewController::SetupRightNavigationBarToolbar()
{
    // m_infoButton doubles as the mark that the toolbar is already built. To force a rebuild, set
    // it to null first, as beginRulerEditing and endRulerEditing do; otherwise this call returns
    // without changing anything.
    if (m_infoButton)
        return;
    const bool pad = isPad();
    const double spacing = GetToolbarButtonSpacing(pad);
    const double width = pad ? kPadNavigationToolbarWidth : kPhoneNavigationToolbarWidth;
    Ref<TransparentToolbar> toolbar = TransparentToolbar::Create({ 0, 0, width, 44 });
    // The bar style paints a dark background of its own: clear over the
    // pad's dark navigation bar, kept over the phone's light one so the
    // white buttons show.
    toolbar->setBarStyle(1);
    if (pad)
        toolbar->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    // The button actions hold a plain pointer, not a Ref: this controller keeps the buttons in its
    // members, so a Ref back to it would tie both in a cycle. The actions must therefore not run
    // once the controller is gone.
    DocumentViewController* editor = this;
    m_infoButton = UIBarButtonItem::itemWithImage(imageNamed("info.png"), nullptr, UIBarButtonItem::Style::kPlain,
        [editor](UIBarButtonItem& sender) { editor->infoButtonPressed(sender); });
    m_insertObjectButton = UIBarButtonItem::itemWithImage(imageNamed("insert_picture.png"), nullptr,
        UIBarButtonItem::Style::kPlain, [editor](UIBarButtonItem& sender) { editor->showNoteObjectChooser(sender); });
    // On the pad the gaps are fixed at the given spacing; on the phone they are flexible and share
    // the room the buttons leave in the strip.
    Ref<UIBarButtonItem> space = UIBarButtonItem::itemWithBarButtonSystemItem(
        pad ? kUIBarButtonSystemItemFixedSpace : kUIBarButtonSystemItemFlexibleSpace);
    space->width = spacing;
    m_toolsButton = UIBarButtonItem::itemWithImage(imageNamed("tools.png"), nullptr, UIBarButtonItem::Style::kPlain,
        [editor](UIBarButtonItem& sender) { editor->toolButtonPressed(sender); });
    Ref<UIBarButtonItem> toolsSpace = UIBarButtonItem::itemWithBarButtonSystemItem(
        pad ? kUIBarButtonSystemItemFixedSpace : kUIBarButtonSystemItemFlexibleSpace);
    toolsSpace->width = spacing;
    toolbar->setItems({ *m_insertObjectButton, *space, *m_infoButton, *toolsSpace, *m_toolsButton });
    m_navigationToolbar = toolbar.get();
    // The strip is the right bar item on the pad and the title view on the phone. In the phone's
    // ruler mode a text title takes its place: the buttons are still created, so enableButtons
    // keeps working on them, but the strip is not put into the bar.
    if (pad) {
        Ref<UIBarButtonItem> strip = UIBarButtonItem::itemWithCustomView(*toolbar);
        setNavigationItemRightBarButtonItem(strip.get());
    } else if (m_bRulerEditingMode) {
        // Removes the strip's holder left over from normal mode before the text title is set.
        navigationItem().titleView = nullptr;
        setCustomNavTitle(
            String::Create(Bundle::LocalizedString(u"Edit Tabs and Margins", u"Quv_Localizable")->View()).get(),
            navigationItem(), GraphicsColor { 1, 1, 1, 1 });
    } else {
        // The holder starts one point up and is one point taller than the toolbar: it runs from -1
        // to 44, and the toolbar, at 0 inside it, from -1 to 43.
        Ref<UIView> holder = UIView::Create({ 0, -1, width, 45 });
        holder->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        holder->setOpaque(false);
        holder->addSubview(*toolbar);
        navigationItem().titleView = holder.get();
    }
    m_infoButton->setEnabled(false);
    // Has to follow the creation of both buttons, since enableButtons returns early while either
    // is missing.
    enableButtons();
    reloadNavigationItems();
}

// Recomputes both buttons from the current state of the page, so it can be called after any change
// of selection or of the read-only state. The insert button depends on editability alone, the info
// button also on what is selected.
void DocumentViewController::enableButtons()
{
    // Selection changes may come before the toolbar is built; there is nothing to update then.
    if (!m_infoButton || !m_insertObjectButton)
        return;
    const bool editable = !isLogicallyReadOnly();
    m_insertObjectButton->setEnabled(editable);
    CoreTextScrollView* page = pageView();
    if (!editable || !page) {
        m_infoButton->setEnabled(false);
        return;
    }
    // This test must stay ahead of the one for an active frame view: a selected diagram or chart
    // turns the info button off even when a frame view is active.
    CoreTextPageView* active = page->activePageView();
    if (active && (active->IsDiagramSelected() || active->IsChartSelected())) {
        m_infoButton->setEnabled(false);
        return;
    }
    // These conditions correspond to the panels infoButtonPressed can open: a frame, text with the
    // caret in it, a table selection or an inline image. A new kind of selection needs a place in
    // both methods.
    const bool oneObject = active && active->activeFrameView();
    m_infoButton->setEnabled(oneObject || page->isFirstResponder() || page->isTableCellRowOrColumnSelected()
        || page->TableSelectionOverlayVisible() || page->isInlineImageSelected());
}

// The object passed in is ignored; enableButtons reads the selection from the page itself.
void DocumentViewController::floatingObjectSelected(Object*)
{
    enableButtons();
}

// The order matters: the flag comes first because both set-up calls read it, and m_infoButton is
// cleared so that SetupRightNavigationBarToolbar does not stop at its guard. Without a page the
// bar still changes, but focus, zoom and ruler are left alone.
void DocumentViewController::beginRulerEditing()
{
    m_bRulerEditingMode = true;
    m_infoButton = nullptr;
    SetupRightNavigationBarToolbar();
    configureNavigationButtons();
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    page->becomeFirstResponder();
    page->setZoomScale(page->minimumZoomScale(), true);
    ShowRulerIfAppropriate();
}

void DocumentViewController::endRulerEditing()
{
    m_bRulerEditingMode = false;
    m_infoButton = nullptr;
    // On the phone, ruler mode put its text into the navigation item, so it is cleared before the
    // strip returns as title view. On the pad this mode sets no title, and an existing one is
    // kept.
    if (!isPad())
        navigationItem().title.clear();
    SetupRightNavigationBarToolbar();
    configureNavigationButtons();
    // Gives up the focus that beginRulerEditing took. Unlike there, a missing page does not end
    // the method, and the ruler is still brought up to date.
    if (CoreTextScrollView* page = pageView())
        page->resignFirstResponder();
    ShowRulerIfAppropriate();
}

void DocumentViewController::setToolbarTintColor(const GraphicsColor& colour)
{
    // Either bar may not exist yet. The casts bring both pointers to one common type, which the
    // braced list needs.
    for (SlidingToolbar* bar :
        { static_cast<SlidingToolbar*>(m_formatToolbar.get()), static_cast<SlidingToolbar*>(m_vorlan.get()) })
        if (bar) {
            bar->setLegacyTintColor(colour);
            bar->setToolbarThemeForSDKWithTintColor(colour);
        }
    if (m_ruler)
        m_ruler->setBackgroundColor(colour);
}

void DocumentViewController::setToolbarButtonsTintColor(const GraphicsColor& colour)
{
    // The colour reaches the two bars by different ways: in the format bar it goes to segmented
    // controls held as custom views, and items of other kinds are skipped; in m_vorlan it is set
    // on the items themselves.
    for (const Ref<UIBarButtonItem>& item : m_formatItems)
        if (auto* control = dynamic_cast<UISegmentedControl*>(item->customView.get()))
            control->setTintColor(colour);
    if (m_vorlan)
        for (const Ref<UIBarButtonItem>& item : m_vorlan->items())
            item->tintColor = colour;
}

// ---- The panels the bars open ----

void DocumentViewController::infoButtonPressed(UIBarButtonItem& sender)
{
    CoreTextScrollView* page = pageView();
    // Checked here as well as in enableButtons, so a press arriving after the document became
    // read-only opens nothing.
    if (!page || isLogicallyReadOnly())
        return;
    if (isPad())
        dismissExistingPopovers();
    // The panel follows the first match in this order: active frame, table selection, inline
    // image, then plain text. A frame therefore wins over a table selection that is reported at
    // the same time.
    CoreTextPageView* active = page->activePageView();
    BaseOfficeDocumentFrameView* frame = active ? active->activeFrameView() : nullptr;
    // The editor answers the frame panels' arrange operations once it
    // implements them.
    auto* frameDelegate = dynamic_cast<DorvelImageStyleViewControllerDelegate*>(this);
    RefPtr<UIViewController> panel;
    RefPtr<ParagraphStyleChooserView> presets;
    if (auto* picture = dynamic_cast<ImageFrameView*>(frame)) {
        Ref<DorvelImageStyleViewController> made = DorvelImageStyleViewController::initWithDorvelImageFrame(*picture);
        made->SetShowWrapOption(true);
        made->setViewDelegate(frameDelegate);
        panel = made.get();
    } else if (auto* chart = dynamic_cast<ChartFrameView*>(frame)) {
        Ref<DorvelChartStyleViewController> made = DorvelChartStyleViewController::initWithDorvelChartFrameView(*chart);
        made->SetShowWrapOption(true);
        made->setViewDelegate(frameDelegate);
        panel = made.get();
    } else if (auto* shape = dynamic_cast<ShapeFrameView*>(frame)) {
        // Whether the shape can hold text is passed along, so the panel knows it from the start.
        Ref<DorvelShapeStyleViewController> made
            = DorvelShapeStyleViewController::initWithDorvelShapeFrameView(*shape, shape->SupportsEmbeddedText());
        made->SetShowWrapOption(true);
        made->setViewDelegate(frameDelegate);
        panel = made.get();
    } else if (frame) {
        // A group or a diagram: no panel of its own.
        return;
    } else if (page->isTableCellRowOrColumnSelected() || page->TableSelectionOverlayVisible()) {
        // Cells, rows, columns or the whole table shown in the overlay.
        panel = TableStyleViewController::initWithDelegate(*page).get();
    } else if (page->isInlineImageSelected()) {
        // The panel is given no image, only this editor as its delegate, or null if the editor
        // does not implement that interface.
        Ref<InlineImageStyleViewController> made = InlineImageStyleViewController::initWithInlineImage(nullptr);
        made->setViewDelegate(dynamic_cast<InlineImageStyleViewControllerDelegate*>(this));
        panel = made.get();
    } else {
        // Kept in a variable outside this branch because the end of the method uses it to tell
        // that the text panel was opened. The page is the delegate of both the chooser and the
        // panel around it.
        presets = ParagraphStyleChooserView::initWithFrame({ 0, 0, 320, 436 }, UITableViewStyle::kGrouped);
        presets->setViewDelegate(page);
        Ref<ParagraphStyleViewController> made
            = ParagraphStyleViewController::initWithParagraphStyleChooserDelegate(*page, *presets);
        made->SetShowColumnCountInLayoutPage(true);
        made->SetCharacterStyleButtonsShowState(true);
        panel = made.get();
    }
    if (isPad()) {
        Ref<TintedNavigationController> navigation
            = TintedNavigationController::controllerWithRootViewController(*panel);
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
        // A panel that reports no usable size gets 320 by 480. One missing dimension is enough:
        // 320 by 0 is replaced as a whole.
        const GraphicsSize size = panel->contentSizeForViewInPopover();
        popover->setPopoverContentSize(size.width > 0 && size.height > 0 ? size : GraphicsSize { 320, 480 });
        setPopover(*popover, 0, 0);
        popover->presentPopoverFromBarButtonItem(sender, kUIPopoverArrowDirectionUp, true);
    } else {
        // The panel already open is taken away first, so that pressing the button again does not
        // stack panels.
        popSemiModalViewController();
        pushSemiModalViewController(*panel, true);
    }
    if (!presets)
        return;
    // Runs only when the environment variable is set, whatever its value. The timer holds a
    // reference to the chooser, so its rows can still be read if the panel has been closed in the
    // meantime.
    if (std::getenv("KELMO_REPORT_BAR_GEOMETRY")) {
        // The presets' rows in the window once the popover or the panel
        // has come, for the window checks.
        UIApplication::runLoop().ScheduleTimer(0.5, false, [presets](Timer&) {
            // Pending layout is settled first, so that the row rectangles match what is on screen.
            if (UIWindow* root = presets->window())
                root->layoutIfNeeded();
            for (long row = 0; row < presets->numberOfRowsInSection(*presets, 0); ++row) {
                const GraphicsRect r = presets->rectForRowAtIndexPath({ 0, row });
                // A null target view means window coordinates.
                const GraphicsPoint at = presets->convertPointToView({ r.x, r.y }, nullptr);
                std::fprintf(
                    stderr, "bar-geometry preset%ld 0 %.0f %.0f %.0f %.0f\n", row, at.x, at.y, r.width, r.height);
            }
            std::fflush(stderr);
        });
    }
}

void DocumentViewController::showNoteObjectChooser(UIBarButtonItem& sender)
{
    if (isLogicallyReadOnly())
        return;
    showNoteObjectChooserFromButton(sender, 0, 0);
}

void DocumentViewController::ShowCharacterStyleChooser()
{
    CoreTextScrollView* page = pageView();
    // Null when the format bar has no such control; the popover needs it as its anchor, so nothing
    // opens then.
    UISegmentedControl* control = formatBarControl(GetCharacterStyleControlButtonIndex());
    if (!isPad() || !page || !control || isLogicallyReadOnly())
        return;
    Ref<ParagraphStyleStandaloneViewController> panel = ParagraphStyleStandaloneViewController::Create();
    panel->title = Label(u"Style Options");
    // Not momentary: the buttons stay selected after a tap and so can show which styles are on.
    panel->setMomentaryCharacterStyleButtons(false);
    panel->setViewDelegate(page);
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*panel);
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
    popover->setPopoverContentSize(panel->contentSizeForViewInPopover());
    setPopover(*popover, GetCharacterStyleControlButtonIndex(), -1);
    popover->presentPopoverFromRect(control->bounds(), *control, kUIPopoverArrowDirectionUp, true);
}

// ---- Tab stops ----

void DocumentViewController::insertNonConflictingTabStop()
{
    // Adds a tab stop without the user pointing at a place. A ruler with an empty frame, never put
    // on screen, serves as the go-between: the editor loads the caret paragraph into it, the
    // existing stops are read back from it, and the new position goes in through the editor.
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info || isLogicallyReadOnly() || viewOnly)
        return;
    // The caret paragraph's style as a ruler shows it, and the ruler's own
    // insertion (one undo step that keeps the stops there).
    Ref<DocumentRuler> ruler = DocumentRuler::initWithFrame({ 0, 0, 0, 0 }, 0);
    DocumentRulerEditor editor(*page, info->document());
    editor.setRuler(ruler.get());
    // Has to run before GetParagraphStyle, since it is what fills the new ruler with the caret
    // paragraph's style.
    editor.updateRuler(*ruler);
    const ParagraphStyleBase* style = ruler->GetParagraphStyle();
    if (!style)
        return;
    // Stays empty when the style has no tab information, which is a normal case: the new stop then
    // has nothing to avoid.
    std::vector<double> stops;
    if (TabInfo* tabs = style->GetTabInfo())
        for (uint32_t j = 0; j < tabs->GetTabStopCount(); ++j)
            if (TabStop1* stop = tabs->GetTabStop(j))
                stops.push_back(stop->GetPosition());
    CoreTextPageView* active = page->activePageView();
    // The width is 0 when there is no active page or it has no page information yet.
    const double width = active && active->pageInfo() ? active->pageInfo()->printableWidth() : 0;
    editor.tabStopInsertedAt(NonConflictingTabStop(stops, width));
    // Detaches the temporary ruler before it goes out of scope with this method.
    editor.setRuler(nullptr);
    formatted();
}

// ---- Links ----

DocumentContent* DocumentViewController::bodyContent() const
{
    // Null when no sheet or workbook is open or the workbook holds no word processing document, so
    // callers must check the result.
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    return document ? document->GetDocumentContent() : nullptr;
}

// The top of the document can be reached in any case; a bookmark link counts as supported only
// while a bookmark of that name exists.
bool DocumentViewController::isHyperlinkSupported(Object* link)
{
    std::optional<InnerTarget> inner = InnerTargetOf(link);
    if (!inner)
        return AbstractOfficeDocumentViewController::isHyperlinkSupported(link);
    if (inner->top)
        return true;
    DocumentContent* content = bodyContent();
    return content && content->FindBookmarkByName(inner->bookmark.get());
}

void DocumentViewController::launchHyperlink(Object* link)
{
    std::optional<InnerTarget> inner = InnerTargetOf(link);
    if (!inner) {
        AbstractOfficeDocumentViewController::launchHyperlink(link);
        return;
    }
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info)
        return;
    // Stays 0 for a link to the top, which then needs no bookmark lookup.
    uint32_t offset = 0;
    if (!inner->top) {
        // Looked up again rather than relying on an earlier isHyperlinkSupported, as the bookmark
        // may have been deleted since. If it is gone, the cursor stays where it is.
        DocumentContent* content = bodyContent();
        DocumentBookmark* mark = content ? content->FindBookmarkByName(inner->bookmark.get()) : nullptr;
        if (!mark)
            return;
        offset = mark->GetStartGlyphOffset();
    }
    // A copy is moved, so the page's own insertion point changes only through
    // setCursorAndScrollToPosition.
    Ref<DocumentPosition> at = info->insertionPoint().Clone();
    const uint32_t length = info->document().GetGlyphLength();
    // Keeps the target on an existing glyph: with 100 glyphs an offset of 120 becomes 99. An empty
    // document is handled apart because length - 1 is unsigned and would wrap to a huge number.
    at->MoveTo(length ? std::min(offset, length - 1) : 0);
    page->setCursorAndScrollToPosition(at.get());
    selectionChanged();
}

} // namespace kelmo
