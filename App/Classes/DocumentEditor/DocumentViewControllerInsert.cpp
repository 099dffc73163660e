// The editor's insertions and arrange calls: pictures, tables and shapes
// from the insert-object chooser, the six breaks, footnotes, endnotes and
// comments from the text panel, and the arrange pages' opacity, order,
// floating and wrap. Each insertion is one undo step between boundaries;
// the engine's operations register the actions.

#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/UI/SmallShell/SmallServices.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UISegmentedControl.h"

#include <algorithm>
#include <cstdio>

namespace kelmo {

namespace {

// Takes a key into the Quv_Localizable table, not finished text, and returns UTF-8 because the
// alerts and panel titles here take std::string.
std::string InsertLabel(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The picture at most kInsertedPictureWidth pixels wide, its aspect kept;
// none for a picture with no pixels.
RefPtr<UIImage> PictureToInsert(const UIImage& image)
{
    const GraphicsImage& bitmap = image.GetCGImage();
    if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return nullptr;
    // Taking the smaller of the two widths means a picture is shrunk but not enlarged: a bitmap
    // narrower than the limit asks for its own width.
    RefPtr<GraphicsImage> shrunk
        = ShrinkImage(bitmap, std::min<double>(bitmap.GetWidth(), DocumentViewController::kInsertedPictureWidth));
    // The result is checked like the source. Null or a side of zero pixels comes back as null,
    // which imageAdded reports as a failed import.
    if (!shrunk || shrunk->GetWidth() <= 0 || shrunk->GetHeight() <= 0)
        return nullptr;
    return UIImage::Create(*shrunk);
}

} // namespace

// The reason is a localization key and is looked up here. Text that is already finished, such as
// the reason imageRefused receives, must not come through this method.
void DocumentViewController::insertFailed(std::u16string_view reason)
{
    const std::string ok = InsertLabel(u"OK");
    Ref<UIAlertView> alert
        = UIAlertView::alertWithTitle(InsertLabel(u"Insert Failed"), InsertLabel(reason), this, &ok, {});
    presentAlert(*alert);
}

void DocumentViewController::closeInsertChooser()
{
    // On the pad, or without a navigation controller, the chooser is treated as a popover;
    // otherwise it is popped off the navigation stack. The insertions call this before they report
    // a failed insertion, so the alert is presented after the chooser has been told to go.
    if (isPad() || !navigationController()) {
        dismissExistingPopovers();
        return;
    }
    // Only a chooser pushed over this screen is popped, never the screen.
    UINavigationController* navigation = navigationController();
    if (navigation->topViewController() && navigation->topViewController() != this)
        navigation->popViewControllerAnimated(true);
}

// ---- Pictures, tables and shapes ----

void DocumentViewController::imageAdded(UIImage& image)
{
    // The feature switch is tested before the page and the read-only state, so a disabled edition
    // explains itself even where the picture could not have gone in anyway.
    if (!IsFeatureEnabled(kFeatureInsertPhoto)) {
        const std::string ok = InsertLabel(u"OK");
        Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
            InsertLabel(u"Feature disabled"), InsertLabel(u"IMPORT_PHOTOS_DISABLED"), this, &ok, {});
        presentAlert(*alert);
        return;
    }
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    if (!active || isLogicallyReadOnly())
        return;
    // The picture is prepared before the first undo boundary, so one that cannot be used ends here
    // with the document untouched and the chooser still open.
    RefPtr<UIImage> picture = PictureToInsert(image);
    if (!picture) {
        insertFailed(u"IMPORT_PHOTO_FAILED");
        return;
    }
    SetUndoBoundary();
    BaseOfficeDocumentFrameView* frame = active->insertImage(*picture);
    // The closing boundary comes before the null check, so the step is closed on the failing path
    // as well as on the successful one.
    SetUndoBoundary();
    closeInsertChooser();
    if (!frame) {
        insertFailed(u"IMPORT_PHOTO_FAILED");
        return;
    }
    // On the pad the new frame takes the focus and becomes the page's active frame, ready for
    // arranging. Elsewhere the picture goes in unselected.
    if (isPad()) {
        frame->becomeFirstResponder();
        active->setActiveFrameView(frame);
    }
    notifyDocumentChanged(0);
    AddAnalyticsEvent("Action", "Image added to document", {}, 0);
}

// The first argument is ignored. The reason is shown as it arrives, without a lookup, and an empty
// one falls back to the general import failure text.
void DocumentViewController::imageRefused(const std::string&, const std::string& reason)
{
    const std::string ok = InsertLabel(u"OK");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        InsertLabel(u"Insert Failed"), reason.empty() ? InsertLabel(u"IMPORT_PHOTO_FAILED") : reason, this, &ok, {});
    presentAlert(*alert);
}

void DocumentViewController::tableChosen(const wp::TableProperties& properties)
{
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    if (!active || isLogicallyReadOnly())
        return;
    SetUndoBoundary();
    Table1* table = active->insertTableWithProperties(properties);
    closeInsertChooser();
    // The successful path closes its undo step further down, after the new table has been
    // selected, so this early return has to set its own closing boundary.
    if (!table) {
        SetUndoBoundary();
        insertFailed(u"INSERT_TABLE_FAILED");
        return;
    }
    AddAnalyticsEvent("Action", "Table added to document", {}, 0);
    DocumentInfo* info = page->documentInfo();
    RefPtr<DocumentPosition> start = info ? info->document().GetOffsetPosition(table->GetGlyphOffset()) : nullptr;
    if (isPad() && start) {
        // The position has to name a place inside the new table, one level deeper than the table
        // itself. A table whose own level is 0 gives level 1; one nested at level 1 gives level 2.
        // The level is set before the frame lookup, which takes this position.
        start->SetTableLevel(int32_t(QuvAdaptors::tableLevel(*table)) + 1);
        // Selecting is a convenience: if no page or table frame is found for the position, the
        // table stays inserted and the method carries on without a selection.
        if (CoreTextPageInfo* shown = info->pageContainingDocumentPosition(start->GetGlyphOffset(), true))
            if (TableFrame* frame = shown->tableFrameFromDocumentPosition(*start, true))
                page->selectTable(*frame, *start);
    }
    SetUndoBoundary();
    enableButtons();
    notifyDocumentChanged(0);
}

void DocumentViewController::shapeChosen(KelmoObjectBase& shape)
{
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    if (!active || isLogicallyReadOnly())
        return;
    // The chooser keeps its example: the page places a copy.
    RefPtr<KelmoObjectBase> copy = shape.Clone();
    if (!copy) {
        insertFailed(u"INSERT_SHAPE_FAILED");
        return;
    }
    SetUndoBoundary();
    BaseOfficeDocumentFrameView* frame = active->InsertShape(*copy);
    // Floating objects are brought up to date from their anchors inside the undo step, before the
    // closing boundary, and whether or not a frame came back.
    active->UpdateFloatingObjectsFromAnchor();
    closeInsertChooser();
    SetUndoBoundary();
    if (!frame) {
        insertFailed(u"INSERT_SHAPE_FAILED");
        return;
    }
    if (isPad()) {
        frame->becomeFirstResponder();
        active->setActiveFrameView(frame);
    }
    notifyDocumentChanged(0);
    AddAnalyticsEvent("Action", "Shape added to document", {}, 0);
}

// ---- Breaks ----

void DocumentViewController::iPadBreakChanged(UISegmentedControl& control)
{
    // The control's chosen segment is not read. The control serves as the place the popover points
    // at, through its bounds.
    if (!isPad() || isLogicallyReadOnly() || !pageView())
        return;
    // The panel is held in a member while its popover is up, and breakWasInserted lets go of it.
    m_breakPanel = InsertBreakViewController::initWithStyle(UITableViewStyle::kPlain);
    m_breakPanel->setViewDelegate(this);
    m_breakPanel->preferredContentSize = { 320, 260 };
    m_breakPanel->title = InsertLabel(u"Insert");
    Ref<TintedNavigationController> navigation
        = TintedNavigationController::controllerWithRootViewController(*m_breakPanel);
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
    popover->setPopoverContentSize(m_breakPanel->preferredContentSize);
    setPopover(*popover, GetInsertBreakButtonIndex(), kInsertBreakSegmentIndex);
    popover->presentPopoverFromRect(control.bounds(), control, kUIPopoverArrowDirectionUp, true);
}

// The type picks the insertion: 0 types a tab, 1 adds a tab stop, 2 is a page break, 3 a column
// break, and 4 and 5 are section breaks with engine types 0 and 2. The popover and panel go first,
// so they close even when the break is then refused. The order of the numbers has to match what
// the panel sends.
void DocumentViewController::breakWasInserted(int32_t type)
{
    dismissExistingPopovers();
    m_breakPanel = nullptr;
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info || isLogicallyReadOnly())
        return;
    DocumentBase& document = info->document();
    // A copy, so the engine calls and placeCaret can work on it while the page's own insertion
    // point stays put until placeCaret hands the result back.
    Ref<DocumentPosition> at = info->insertionPoint().Clone();
    const uint32_t length = document.GetGlyphLength();
    // The end means the last glyph or beyond, or an empty document. With a length of 10, offset 9
    // is the end (9 + 1 >= 10) and offset 8 is not. The length was read before any insertion, so
    // this has to be asked before the break goes in.
    const auto atEnd = [&] { return length == 0 || uint32_t(at->GetGlyphOffset()) + 1 >= length; };
    // A page, column or section break belongs to the body's paragraphs: a
    // table cell cannot hold one.
    Paragraph1* paragraph = QuvAdaptors::paragraph(*at);
    // A position without a paragraph counts as being in a cell, so types 2 to 5 are refused there
    // too. The two tab cases do not look at this.
    const bool inCell = !paragraph || QuvAdaptors::tableLevel(*paragraph) > 0;
    const auto refuse = [&] {
        insertFailed(u"INSERT_BREAK_FAILED");
        std::fprintf(stderr, "break of type %d refused at %d\n", type, int(at->GetGlyphOffset()));
    };
    // Shows the changed text and then moves the caret. The length is read afresh because the break
    // has changed it, and the caret is kept on the last glyph at most: with a length of 12, offset
    // 12 becomes 11, and an empty document gives 0. Layout comes before updateCursorPosition, so
    // the caret is drawn against the new lines.
    const auto placeCaret = [&](DocumentPosition& where, uint32_t from) {
        info->invalidateLayoutFrom(from);
        page->InvalidateAllPages();
        page->relayoutVisiblePages(true);
        const uint32_t last = document.GetGlyphLength() > 0 ? document.GetGlyphLength() - 1 : 0;
        if (uint32_t(where.GetGlyphOffset()) > last)
            where.MoveTo(last);
        info->setInsertionPoint(where);
        page->updateCursorPosition();
    };
    // The offset is remembered before the break goes in, because layout has to be redone from
    // where the text changed, even if the position has moved by then.
    const uint32_t from = uint32_t(at->GetGlyphOffset());
    // The break and what it types are one step, whoever asked for it.
    SetUndoBoundary();
    switch (type) {
    case 0:
        page->insertTextAtCurrentInsertionPoint(u"\t");
        break;
    case 1:
        insertNonConflictingTabStop();
        break;
    case 2:
    case 3: {
        // Sampled before the break is added; afterwards the length held by atEnd would be out of
        // date.
        const bool end = atEnd();
        // The cell test comes first, so inside a table the engine is not asked at all. A refusal
        // returns before the caret moves and before the change is announced.
        if (inCell || !(type == 2 ? document.AddPageBreak(*at) : document.AddColumnBreak(*at))) {
            refuse();
            return;
        }
        placeCaret(*at, from);
        if (end) {
            page->insertTextAtCurrentInsertionPoint(u"\r");
            // At the end a page break keeps no paragraph of its own after
            // it; a column break keeps the one typed.
            if (type == 2)
                page->deleteBackwardFromInsertionPoint();
        }
        page->paragraphStyleDidChange();
        break;
    }
    case 4:
    case 5: {
        const bool end = atEnd();
        // One value serves both the insertion and the section's own setting below, so the two
        // cannot disagree.
        const int32_t breakType = type == 4 ? 0 : 2;
        if (inCell || !document.AddSectionBreak(*at, breakType)) {
            refuse();
            return;
        }
        // The section is looked up after the break exists, and its type is set before placeCaret,
        // whose relayout then sees it. A section of another class is left as AddSectionBreak made
        // it.
        if (auto* section = dynamic_cast<Section1*>(QuvAdaptors::section(*at)))
            section->SetBreakType_(breakType);
        placeCaret(*at, from);
        // Type 5 at the end of the text types a paragraph and deletes it again, as the page break
        // does. Type 4 skips this and sets the cursor from the current selection range instead.
        if (type == 5 && end) {
            page->insertTextAtCurrentInsertionPoint(u"\r");
            page->deleteBackwardFromInsertionPoint();
        }
        if (type == 4)
            page->setCursorPosition(info->GetSelectionRange(), true, false);
        page->paragraphStyleDidChange();
        break;
    }
    default:
        return;
    }
    SetUndoBoundary();
    notifyDocumentChanged(0);
}

// ---- Notes and comments ----

void DocumentViewController::showTextPanel(int32_t type, const DocumentRange& range, const DocumentPosition& at)
{
    CoreTextScrollView* page = pageView();
    if (!page || !page->documentInfo() || isLogicallyReadOnly())
        return;
    m_textPanel = InsertTextViewController::Create();
    m_textPanel->title = InsertLabel(type == InsertTextViewController::kEndnote ? u"Insert Endnote"
            : type == InsertTextViewController::kFootnote                       ? u"Insert Footnote"
                                                                                : u"Insert Comment");
    m_textPanel->setType(type);
    m_textPanel->setDelegate(this);
    m_textPanel->SetSelectionRange(range);
    m_textPanel->preferredContentSize = { 300, 200 };
    // Earlier popovers go before the new one is registered and presented, so this call cannot
    // close the panel being opened.
    dismissExistingPopovers();
    Ref<TintedNavigationController> navigation
        = TintedNavigationController::controllerWithRootViewController(*m_textPanel);
    if (isPad()) {
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
        popover->setPopoverContentSize(m_textPanel->preferredContentSize);
        setPopover(*popover, 0, 0);
        // The arrow aims at a 10 by 10 box at the position's point, given relative to the page
        // view, so the panel points at the text it belongs to.
        const GraphicsPoint point = page->pointFromDocumentPosition(at);
        popover->presentPopoverFromRect({ point.x, point.y, 10, 10 }, *page, kUIPopoverArrowDirectionDown, true);
    } else {
        presentViewController(*navigation, true);
    }
}

void DocumentViewController::showInsertEndFootnoteAt(const DocumentPosition& position, bool endnote)
{
    CoreTextScrollView* page = pageView();
    if (DocumentInfo* info = page ? page->documentInfo() : nullptr)
        showTextPanel(endnote ? InsertTextViewController::kEndnote : InsertTextViewController::kFootnote,
            info->GetSelectionRange(), position);
}

// A comment covers a whole range, so the start of that range serves as the place the popover
// points at.
void DocumentViewController::showInsertCommentAt(const DocumentRange& range)
{
    showTextPanel(InsertTextViewController::kComment, range, *range.GetStart());
}

void DocumentViewController::didInsertTextItem(InsertTextViewController& item)
{
    // The panel member may hold the last reference, and finish clears it. This one keeps the item
    // alive until the method returns.
    Ref<InsertTextViewController> keep(item);
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    Document1* document = info ? dynamic_cast<Document1*>(&info->document()) : nullptr;
    const auto finish = [&] {
        dismissExistingPopovers();
        // The member is cleared if it still holds this item; a panel opened since then stays.
        if (m_textPanel.get() == &item)
            m_textPanel = nullptr;
    };
    if (!document) {
        // Notes and comments are word-processing items: nothing goes in.
        std::fprintf(stderr, "text item refused: the page view shows no word-processing document\n");
        finish();
        return;
    }
    if (isLogicallyReadOnly()) {
        finish();
        return;
    }
    DocumentRange* range = item.GetSelectionRange();
    // The range is the one from when the panel opened; edits since may have
    // shortened the text, so its ends are kept inside the text now.
    const uint32_t length = document->GetGlyphLength();
    const uint32_t last = length > 0 ? length - 1 : 0;
    // With a length of 20 the last offset is 19, so a range of 15 to 30 becomes 15 to 19. A
    // missing position gives 0. The comparison is made in 64 signed bits, so a negative offset
    // lands on 0 instead of wrapping to a huge one.
    const auto clamp = [&](const DocumentPosition* position) {
        const int64_t offset = position ? position->GetGlyphOffset() : 0;
        return uint32_t(std::clamp<int64_t>(offset, 0, last));
    };
    uint32_t start = range ? clamp(range->GetStart()) : clamp(&info->insertionPoint());
    uint32_t end = range ? clamp(range->GetEnd()) : start;
    // A range running backwards, such as 12 to 5, is turned into 5 to 12, so the start given to
    // AddComment does not lie after the end.
    if (start > end)
        std::swap(start, end);
    const std::u16string text = item.GetText();
    SetUndoBoundary();
    switch (item.type()) {
    case InsertTextViewController::kFootnote:
    case InsertTextViewController::kEndnote: {
        // A note marks a single place, the end of the range: for 5 to 12 its reference goes in at
        // 12. Just the comment case uses both ends.
        RefPtr<DocumentPosition> at = document->GetOffsetPosition(end);
        if (at) {
            if (item.type() == InsertTextViewController::kFootnote)
                document->AddFootnote(*at, text);
            else
                document->AddEndnote(*at, text);
        }
        break;
    }
    case InsertTextViewController::kComment:
        // Once a comment is in, the display of tracked changes is switched on and its panel
        // brought up to date, so that the new comment can be seen. If the engine refuses it, the
        // display stays as it was.
        if (document->AddComment(start, end, String::Create(text).get())) {
            setShouldShowTrackChanges(true);
            ShowOrHideTrackChangeCommentsPanelAsNecessary();
        }
        break;
    default:
        break;
    }
    contentAdded();
    notifyDocumentChanged(0);
    SetUndoBoundary();
    info->invalidateLayoutFrom(std::min(start, end));
    page->InvalidateAllPages();
    page->relayoutVisiblePages(true);
    finish();
    // The keys go back to the page: typing and the save key work on.
    page->becomeFirstResponder();
}

// ---- Arranging ----

FloatingItem* DocumentViewController::floatingItemOfFrame(BaseOfficeDocumentFrameView& frame)
{
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    if (!active || !frame.GetDorvelObjectBase())
        return nullptr;
    FloatingItemInfo* info = active->GetFloatingItemInfoFromKelmoObjectBase(frame.GetDorvelObjectBase());
    return info ? info->floatingItem() : nullptr;
}

void DocumentViewController::TransparencyChanged(double opacity, BaseOfficeDocumentFrameView& frame)
{
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    // NaN has to be turned away here because clamp would pass it through. Finite values are
    // limited instead of refused: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    if (!active || isLogicallyReadOnly() || !std::isfinite(opacity))
        return;
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Every selected object, not only the panel's; the panel's own when
    // the selection does not hold it.
    std::vector<Ref<BaseOfficeDocumentFrameView>> frames;
    // The frames are gathered into a list that holds references, so the loop below does not depend
    // on the page's selection staying as it is.
    for (const auto& each : active->selectedObjects())
        frames.push_back(*each);
    // Frames are compared by address. With A and B selected and the panel opened for C, all three
    // change; with the panel opened for B, it is not added twice.
    if (std::none_of(frames.begin(), frames.end(), [&](const auto& f) { return &*f == &frame; }))
        frames.push_back(frame);
    SetUndoBoundary();
    for (const auto& each : frames) {
        FloatingItem* item = floatingItemOfFrame(*each);
        if (!item)
            continue;
        // The view takes the opacity for the screen and the item takes it for the document.
        // Setting just one would leave the two showing different values.
        each->setOpacity(opacity);
        item->SetOpacity(opacity);
    }
    SetUndoBoundary();
    page->relayoutVisiblePages(true);
    notifyDocumentChanged(0);
}

void DocumentViewController::SetZOrder(uint32_t index, BaseOfficeDocumentFrameView& frame)
{
    FloatingItem* item = floatingItemOfFrame(frame);
    if (!item || isLogicallyReadOnly())
        return;
    if (UIView* parent = frame.superview()) {
        // Removing the view from its parent may drop the last reference to it, so it is held until
        // it has been put back.
        Ref<BaseOfficeDocumentFrameView> keep(frame);
        const size_t count = parent->subviews().size();
        frame.removeFromSuperview();
        // The count was taken before the removal, so count - 1 is the number of siblings left and
        // the highest valid place. With 4 subviews, index 9 becomes 3, in front of the rest, while
        // index 1 stays 1. The engine's item below gets the index as it was given.
        parent->insertSubview(frame, std::min<size_t>(index, count > 0 ? count - 1 : 0));
    }
    SetUndoBoundary();
    item->SetZOrder(index);
    SetUndoBoundary();
    // No null check is needed: floatingItemOfFrame finds an item only when there is a page view.
    pageView()->relayoutVisiblePages(true);
    notifyDocumentChanged(0);
}

int32_t DocumentViewController::GetWrapType(BaseOfficeDocumentFrameView& frame)
{
    FloatingItem* item = floatingItemOfFrame(frame);
    // -1 stands for a frame with no floating item, and so with no wrap to report.
    return item ? item->GetWrapType() : -1;
}

void DocumentViewController::SetWrapType(int32_t wrapType, BaseOfficeDocumentFrameView& frame)
{
    FloatingItem* item = floatingItemOfFrame(frame);
    // A wrap type outside the range is refused, not limited to the nearest one, and both ends of
    // the range are allowed.
    if (!item || isLogicallyReadOnly() || wrapType < FloatingItem::kWrapNone
        || wrapType > FloatingItem::kWrapTopAndBottom)
        return;
    SetUndoBoundary();
    item->SetWrapType(wrapType);
    SetUndoBoundary();
    pageView()->relayoutVisiblePages(true);
    notifyDocumentChanged(0);
}

// Two requests change something: not floating with a frame turns that floating object into an
// inline one, and floating without a frame turns the selected inline image into a floating one.
// The other combinations just close the panel, as does a read-only document. The wrap type matters
// for the second request alone.
void DocumentViewController::SetIsFloating(bool floating, BaseOfficeDocumentFrameView* frame, int32_t wrapType)
{
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    const auto closePanel = [&] {
        if (isPad())
            dismissExistingPopovers();
        else
            popSemiModalViewController();
    };
    if (!active || isLogicallyReadOnly()) {
        closePanel();
        return;
    }
    if (!floating && frame) {
        if (FloatingItem* item = floatingItemOfFrame(*frame)) {
            // The item is held across its own conversion, which may take it out of the document.
            Ref<FloatingItem> keep(*item);
            SetUndoBoundary();
            InlineItem* inlined = item->ConvertToInlineItem();
            SetUndoBoundary();
            page->relayoutVisiblePages(true);
            // The object's selection follows it: the inline image is selected once the relayout
            // has been done, and the frame it had while floating is then deselected.
            if (inlined)
                page->setSelectedInlineImage1(inlined);
            active->deselectActiveFrame();
            notifyDocumentChanged(0);
        }
    } else if (floating && !frame) {
        InlineImageInfo* selected = page->GetSelectedInlineImage();
        if (InlineItem* item = selected ? selected->image() : nullptr) {
            Ref<InlineItem> keep(*item);
            SetUndoBoundary();
            ObjectAnchor* anchor = item->ConvertToFloatingItem(0, 0);
            // The wrap is set before the closing boundary, so one undo takes back the conversion
            // and the wrap together. A wrap type outside the range is ignored, and the item keeps
            // what the conversion gave it.
            if (FloatingItem* floated = anchor ? anchor->GetFloatingItem() : nullptr;
                floated && wrapType >= FloatingItem::kWrapNone && wrapType <= FloatingItem::kWrapTopAndBottom)
                floated->SetWrapType(wrapType);
            SetUndoBoundary();
            // The image is no longer inline, so its inline selection is dropped before the pages
            // are laid out again.
            page->deselectSelectedInlineImage();
            page->relayoutVisiblePages(true);
            active->deselectActiveFrame();
            notifyDocumentChanged(0);
        }
    }
    closePanel();
}

// Carries a style change from the object behind the active frame to the graphic held by the
// floating item. The controller is ignored; the flags are handed on to SetupFromShape.
void DocumentViewController::propertiesChangedInDorvelShapeStyleViewController(
    SwitchableViewController&, uint32_t flags)
{
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    BaseOfficeDocumentFrameView* frame = active ? active->activeFrameView() : nullptr;
    auto* object = frame ? dynamic_cast<KelmoGraphicObjectBase*>(frame->GetDorvelObjectBase()) : nullptr;
    FloatingItem* item = frame ? floatingItemOfFrame(*frame) : nullptr;
    auto* graphic = item ? dynamic_cast<KelmoGraphicObjectBase*>(item->GetGraphic()) : nullptr;
    if (!object || !graphic || isLogicallyReadOnly())
        return;
    SetUndoBoundary();
    // When the frame and the item share one object, the change is already in place and there is
    // nothing to copy. The redraw and the notification are needed either way.
    if (graphic != object)
        graphic->SetupFromShape(object, int(flags));
    SetUndoBoundary();
    page->redrawObjectsOnVisiblePages();
    notifyDocumentChanged(0);
}

} // namespace kelmo
