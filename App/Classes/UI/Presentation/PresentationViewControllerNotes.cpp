// The presentation screen's speaker notes: the notes panel opened from the
// tools menu in place of the slide, the notes of the selected slide shown
// and stored back when changed (the strip's notes marker following), and
// the on-screen keyboard's effect on the bars and the slide.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/Slides/SlideNotesView.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Lets speaker notes be edited in a panel that takes the slide's place. Choosing the notes row of
// the tools menu sets _editingPresenterNotes, shows the panel and loads the selected slide's notes
// into it; Done stores them, removes the panel and brings the slide back. m_notesSlide remembers
// which slide the panel's text belongs to, so storing finds it even after the selection has moved.
// The keyboard handlers keep _keyboardHeight, and the panel's frame is worked out from it again
// when the keyboard comes or goes.
std::string NotesLocalized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

// ---- The notes of a slide ----

SlideNotes* PresentationViewController::slideNotesForSlideAtIndex(int64_t index) const
{
    PresentationDocument* deck = presentationDocument();
    // A negative index or a missing deck gives null here, so callers may pass the -1 that stands
    // for no selection.
    Slide* slide = deck && index >= 0 ? deck->FindSlideByIndex(index) : nullptr;
    return slide ? slide->GetSlideNotes() : nullptr;
}

// Same lookup as slideNotesForSlideAtIndex, but it yields the text document rather than the
// slide's notes object.
EmbeddedDocument* PresentationViewController::slideNotesDocumentForSlideAtIndex(int64_t index) const
{
    PresentationDocument* deck = presentationDocument();
    Slide* slide = deck && index >= 0 ? deck->FindSlideByIndex(index) : nullptr;
    return slide ? PresentationHelper::GetNotesDocument(*slide) : nullptr;
}

EmbeddedDocument* PresentationViewController::currentSlideNotesDocument() const
{
    // No strip and no selection both come out as -1 and fall back to slide 0.
    // displaySlideNotesForCurrentlySelectedSlide uses the same rule for m_notesSlide; the two must
    // agree or text would be stored to the wrong slide.
    const int64_t selected = _scrollingSlideList ? _scrollingSlideList->selectedSlideIndex() : -1;
    return slideNotesDocumentForSlideAtIndex(selected < 0 ? 0 : selected);
}

// Writes the panel's document back only when it is dirty and the deck can be edited. The text
// comes from the panel whatever the index says, so the caller must pass the slide the panel was
// filled from.
void PresentationViewController::updateNotesForSlideIfNecessary(int64_t index)
{
    if (!m_slideNotesView || readOnly)
        return;
    auto* document = DynamicCast<EmbeddedDocument>(m_slideNotesView->GetDocument());
    if (!document || !document->IsDirty())
        return;
    if (SlideNotes* notes = slideNotesForSlideAtIndex(index)) {
        // Keeps the panel's document alive through the hand-over, whatever SetNotesDocument lets
        // go of on the way.
        Ref<EmbeddedDocument> keep(*document);
        notes->SetNotesDocument(keep.get());
        document->SetClean(false);
        if (PresentationDocument* deck = presentationDocument())
            deck->SetDirty();
        notifyDocumentChanged(0);
    }
    // The marker follows the text: notes emptied to nothing lose it, and the first words typed add
    // it.
    slideObjectAtIndex(index, !document->IsEmpty());
}

void PresentationViewController::slideObjectAtIndex(int64_t index, bool hasSlideNotesDocument)
{
    if (!_scrollingSlideList)
        return;
    SlideObject* entry = _scrollingSlideList->slideObjectAtIndex(index);
    // An unchanged flag returns early, which saves a redraw of the strip.
    if (!entry || entry->slideNotesPresent() == hasSlideNotesDocument)
        return;
    entry->setSlideNotesPresent(hasSlideNotesDocument);
    // With thumbnails on, just this entry's picture is made again from the slide view; otherwise
    // the strip is redrawn as a whole.
    if (_singleSlideView && _thumbnailsEnabled)
        _scrollingSlideList->updateThumbnailAtIndex(index, _singleSlideView.get());
    else
        _scrollingSlideList->setNeedsDisplay();
}

// Stores the panel's text to the slide it was loaded from. If that slide was moved from index 2 to
// 5 meanwhile, the loop matches at 5 and stores there; if it is no longer in the deck, nothing is
// stored.
void PresentationViewController::storeShownSlideNotes()
{
    PresentationDocument* deck = presentationDocument();
    if (!deck || !m_notesSlide)
        return;
    // Found by the slide itself: the strip may have been reordered since.
    const std::vector<Ref<Slide>>& slides = deck->GetSlides();
    for (size_t i = 0; i < slides.size(); ++i)
        if (slides[i].get() == m_notesSlide.get()) {
            updateNotesForSlideIfNecessary(int64_t(i));
            return;
        }
}

// ---- The panel ----

void PresentationViewController::showSlideNotesViewOnly()
{
    showSlideNotesView();
    if (_scrollView)
        _scrollView->setHidden(true);
}

// The panel is made on the first call and reused afterwards, since hideSlideNotesView only takes
// it out of its superview. Without a loaded view nothing happens.
void PresentationViewController::showSlideNotesView()
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    if (!m_slideNotesView) {
        m_slideNotesView = SlideNotesView::initWithFrame(root->bounds());
        // hideSlideNotesView finds the panel by this tag, not through the member.
        m_slideNotesView->setTag(kNotesViewTag);
        m_slideNotesView->SetScaleFactor(kNotesScaleFactor);
        m_slideNotesView->setAutoresizesSubviews(true);
        m_slideNotesView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        root->addSubview(*m_slideNotesView);
    } else if (m_slideNotesView->superview() != root) {
        // Placed just above the slide's scroll view, so whatever lies over the slide also lies
        // over the panel.
        if (_scrollView && _scrollView->superview() == root)
            root->insertSubviewAbove(*m_slideNotesView, *_scrollView);
        else
            root->addSubview(*m_slideNotesView);
    }
    // The frame comes first, because displaying the notes measures the panel's width to stop
    // sideways scrolling.
    positionSlideNotes();
    displaySlideNotesForCurrentlySelectedSlide();
}

// Cuts the bars from the screen's bounds one after the other. Each step works on the rectangle
// left by the one before and keeps its size from going below zero.
void PresentationViewController::positionSlideNotes()
{
    UIView* root = viewIfLoaded();
    if (!m_slideNotesView || !root)
        return;
    GraphicsRect area = trimAwayStatusBarFrom(root->bounds());
    area = trimAwayNavigationBarFrom(area);
    area = trimAwayScrollingSlideListFrom(area);
    area = trimAwayToolbarFrom(area);
    area = applyMarginForNotesFrame(area);
    // The on-screen keyboard covers the bottom: the panel stays above it.
    area.height = std::max(0.0, area.height - _keyboardHeight);
    area.width = std::max(0.0, area.width);
    m_slideNotesView->setFrame(area);
    // The new width may be less than the content's, so the content is held to it again after each
    // resize.
    preventHorizontalScrollingInSlideNote(*m_slideNotesView);
}

GraphicsRect PresentationViewController::trimAwayStatusBarFrom(GraphicsRect rect)
{
    const double height = statusBarHeight();
    // A height that is negative or not finite counts as no bar, so a NaN cannot spread through the
    // frame.
    const double bar = std::isfinite(height) && height > 0 ? height : 0;
    return { rect.x, rect.y + bar, rect.width, std::max(0.0, rect.height - bar) };
}

GraphicsRect PresentationViewController::trimAwayNavigationBarFrom(GraphicsRect rect)
{
    UINavigationController* navigation = navigationController();
    if (!navigation || navigation->isNavigationBarHidden())
        return rect;
    const double bar = navigationBarHeight();
    return { rect.x, rect.y + bar, rect.width, std::max(0.0, rect.height - bar) };
}

GraphicsRect PresentationViewController::trimAwayScrollingSlideListFrom(GraphicsRect rect)
{
    // A phone gives up the strip's share whether or not the strip shows; a pad does so only while
    // it is visible.
    const double d = !isPad() ? kPhoneNotesStripTrim : isScrollingSlideListVisible() ? kPadNotesStripTrim : 0;
    // In landscape the cut comes off the left, so x moves and the width shrinks; in portrait it
    // comes off the bottom and only the height shrinks.
    if (isLandscape())
        return { rect.x + d, rect.y, std::max(0.0, rect.width - d), rect.height };
    return { rect.x, rect.y, rect.width, std::max(0.0, rect.height - d) };
}

// Only phones lose height to the toolbar, and only while it sits directly in the screen's view.
GraphicsRect PresentationViewController::trimAwayToolbarFrom(GraphicsRect rect)
{
    if (isPad())
        return rect;
    KELMO_BASIC_ASSERT(_toolBarView);
    if (_toolBarView && _toolBarView->superview() == viewIfLoaded())
        rect.height = std::max(0.0, rect.height - kPhoneNotesToolbarTrim);
    return rect;
}

// On a phone, a rectangle of 320 by 400 at (0, 64) becomes 300 by 380 at (10, 74).
GraphicsRect PresentationViewController::applyMarginForNotesFrame(GraphicsRect rect)
{
    const double inset = isPad() ? 30 : 10;
    return { rect.x + inset, rect.y + inset, std::max(0.0, rect.width - 2 * inset),
        std::max(0.0, rect.height - 2 * inset) };
}

// Replaces what the panel shows and records the slide in m_notesSlide. The text shown before is
// not stored here, so a caller moving from one slide to another must store it first.
void PresentationViewController::displaySlideNotesForCurrentlySelectedSlide()
{
    if (!m_slideNotesView)
        return;
    // The colour first: the page takes it when the document is placed.
    m_slideNotesView->setBackgroundColor(presentersMode() ? _offWhiteBackgroundColor : kNotesEditingColor);
    RefPtr<EmbeddedDocument> document = currentSlideNotesDocument();
    // A slide with no notes gets an empty document to type into. It is marked clean, so closing
    // the panel untouched stores nothing.
    if (!document) {
        document = PresentationHelper::CreateNotesDocument(u"");
        document->SetClean(true);
    }
    m_slideNotesView->SetDocument(document.get());
    // Back to the top, or the scroll position of the previous notes would carry over.
    m_slideNotesView->setContentOffset({ 0, 0 });
    PresentationDocument* deck = presentationDocument();
    const int64_t selected = _scrollingSlideList ? _scrollingSlideList->selectedSlideIndex() : -1;
    m_notesSlide = deck ? deck->FindSlideByIndex(selected < 0 ? 0 : selected) : nullptr;
    // Notes can be changed only in an editable deck and outside presenter mode; both touch
    // handling and the panel's own readOnly follow this one value.
    const bool touchable = !readOnly && !presentersMode();
    m_slideNotesView->setUserInteractionEnabled(touchable);
    m_slideNotesView->readOnly = !touchable;
    preventHorizontalScrollingInSlideNote(*m_slideNotesView);
    setTitleForEditingCurrentSlidePresenterNotes();
}

void PresentationViewController::preventHorizontalScrollingInSlideNote(UIScrollView& view)
{
    view.setAlwaysBounceHorizontal(false);
    const GraphicsSize content = view.contentSize();
    const double width = view.bounds().width;
    // Content 700 wide in a view 500 wide is cut to 500 with its height kept, which leaves nothing
    // to scroll to sideways. Narrower content is left alone.
    if (content.width > width)
        view.setContentSize({ width, content.height });
}

void PresentationViewController::hideSlideNotesView()
{
    if (UIView* root = viewIfLoaded())
        if (UIView* panel = root->viewWithTag(kNotesViewTag))
            panel->removeFromSuperview();
    // Done even when no panel was found, so the slide does not stay hidden.
    if (_scrollView)
        _scrollView->setHidden(false);
}

// Ends notes editing. The flag checked first makes a second call do nothing.
void PresentationViewController::doneEditingPresenterNotes()
{
    if (!_editingPresenterNotes)
        return;
    if (m_slideNotesView && m_slideNotesView->isFirstResponder())
        m_slideNotesView->resignFirstResponder();
    // Stored after the panel has given up the keyboard and before it is taken down.
    storeShownSlideNotes();
    _editingPresenterNotes = false;
    if (_scrollingSlideList)
        _scrollingSlideList->setIgnoreSlideNotesMarkers(true);
    configureNavigationButtons(false);
    hideSlideNotesView();
    setTitleForEditingSlides();
    takeKeys();
}

void PresentationViewController::setTitleForEditingCurrentSlidePresenterNotes()
{
    const int64_t selected = _scrollingSlideList ? _scrollingSlideList->selectedSlideIndex() : 0;
    // Slide numbers are shown from 1: index 2 reads as 3, and no selection reads as 1.
    title = NotesLocalized(u"Slide") + " " + std::to_string((selected < 0 ? 0 : selected) + 1) + " "
        + NotesLocalized(u"Notes");
    // The bar reads the title and the items set before it when it lays
    // out: the panel's title and Done show at once.
    if (UINavigationController* navigation = navigationController())
        navigation->titleDidChange();
}

void PresentationViewController::setupRightNavigationBarForEditingPresenterNotes()
{
    if (readOnly)
        return;
    // A plain pointer, because a counted one inside an item the controller itself holds would be a
    // cycle and keep both alive.
    PresentationViewController* self = this;
    const double width = std::floor(22 + toolbarButtonSpacing() + 22);
    Ref<UIToolbar> strip = UIToolbar::Create({ 0, 0, width, kToolbarHeight });
    strip->setBarStyle(1);
    strip->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_notesDoneItem = UIBarButtonItem::itemWithTitle(NotesLocalized(u"Done"), UIBarButtonItem::Style::kDone,
        [self](UIBarButtonItem&) { self->doneEditingPresenterNotes(); });
    strip->setItems({ *m_notesDoneItem });
    setNavigationItemRightBarButtonItem(UIBarButtonItem::itemWithCustomView(*strip).get());
    if (_infoButtonItem)
        _infoButtonItem->setEnabled(false);
}

// ---- The tools menu ----

void PresentationViewController::spannerButtonPressed(UIBarButtonItem* button)
{
    KELMO_BASIC_ASSERT(button);
    if (!_loaded || readOnly || isShuttingDown())
        return;
    Ref<PresentationToolsPopOverTableView> menu
        = PresentationToolsPopOverTableView::initWithStyle(UITableViewStyle::kPlain);
    menu->setViewDelegate(this);
    if (isPad()) {
        // While notes are being edited on a pad, a press only closes open popovers; the menu just
        // made is dropped.
        dismissExistingPopovers();
        if (_editingPresenterNotes)
            return;
        m_toolsMenu = menu;
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*menu);
        popover->setPopoverContentSize(menu->preferredContentSize);
        setPopover(popover, -1, -1);
        if (button)
            popover->presentPopoverFromBarButtonItem(*button, kUIPopoverArrowDirectionUp, true);
    } else {
        m_toolsMenu = menu;
        // A sheet already up is taken down first, so the menu does not stack on top of it.
        popSemiModalViewController();
        pushSemiModalViewController(*menu, true);
    }
}

void PresentationViewController::selectedPresentationToolPopOverItem(int32_t row)
{
    // Only row 0, the notes, is acted on.
    if (row != 0)
        return;
    // Cut off before the menu is dismissed, so nothing it does on the way out calls back here.
    if (m_toolsMenu)
        m_toolsMenu->setViewDelegate(nullptr);
    m_toolsMenu = nullptr;
    if (isPad())
        dismissExistingPopovers();
    else
        popSemiModalViewController();
    // Checked after the dismissal, so the menu closes even when there is no deck to show notes
    // for.
    if (!_loaded || isShuttingDown() || !presentationDocument())
        return;
    // Set before the bar and the panel are arranged: doneEditingPresenterNotes does nothing
    // without it.
    _editingPresenterNotes = true;
    if (_scrollingSlideList)
        _scrollingSlideList->setIgnoreSlideNotesMarkers(false);
    configureNavigationButtons(false);
    showSlideNotesViewOnly();
    // Focus goes to the panel only when it can be typed in.
    if (m_slideNotesView && !readOnly)
        m_slideNotesView->becomeFirstResponder();
}

// ---- The keyboard ----

void PresentationViewController::registerForKeyboardNotifications()
{
    // Registering twice would run each handler twice for one notification.
    if (m_keyboardObserved)
        return;
    m_keyboardObserved = true;
    NotificationCenter& centre = NotificationCenter::Default();
    centre.AddObserver(this, &UIKeyboard::kDidShowNotification(), nullptr,
        [this](const Notification& notification) { keyboardWasShown(notification); });
    centre.AddObserver(this, &UIKeyboard::kWillHideNotification(), nullptr,
        [this](const Notification& notification) { keyboardWasHidden(notification); });
}

void PresentationViewController::keyboardWasShown(const Notification& notification)
{
    if (_showKeyboardButtonItem)
        _showKeyboardButtonItem->image = imageNamed("keyboard_pressed.png");
    _hardwareKeyboard = false;
    _keyboardVisible = true;
    GraphicsRect end {};
    // With no frame in the notice, or no slide view to convert it for, the previous height stays
    // in use.
    if (UIRectValue::Get(notification.UserInfo(), UIKeyboard::kFrameEndUserInfoKey, end) && _singleSlideView) {
        if (_singleSlideView->window())
            end = _singleSlideView->convertRectFromView(end, nullptr);
        // A height that is not finite counts as 0, and the clamp keeps the cast to int32_t in
        // range; 216.5 becomes 216.
        const double height = std::isfinite(end.height) ? std::clamp(end.height, 0.0, double(INT32_MAX)) : 0;
        _keyboardHeight = int32_t(height);
    }
    if (_singleSlideView)
        _singleSlideView->setCombinedKeyboardAndToolbarHeight(_keyboardHeight + toolbarHeight());
    // The captured reference keeps the controller alive until the animation has run.
    Ref<PresentationViewController> self(*this);
    UIView::animateWithDuration(UIKeyboard::kAnimationSeconds, 0, [self] { self->repositionToolbar(); });
    positionSlideViewCentrally(true);
    positionSlideNotes();
}

// Runs when the keyboard is about to hide, not once it has gone. The height is set to 0 before the
// bars, the slide and the panel are placed, since they are laid out from it.
void PresentationViewController::keyboardWasHidden(const Notification&)
{
    if (_showKeyboardButtonItem)
        _showKeyboardButtonItem->image = imageNamed("keyboard.png");
    _keyboardVisible = false;
    _keyboardHeight = 0;
    if (_singleSlideView)
        _singleSlideView->setCombinedKeyboardAndToolbarHeight(toolbarHeight());
    Ref<PresentationViewController> self(*this);
    UIView::animateWithDuration(UIKeyboard::kAnimationSeconds, 0, [self] { self->repositionToolbar(); });
    positionSlideViewCentrally(true);
    positionSlideNotes();
}

void PresentationViewController::showKeyboard()
{
    popSemiModalViewController();
    // Focus decides where typing goes: to the notes while they are edited, otherwise to the slide.
    if (_editingPresenterNotes && m_slideNotesView && !readOnly) {
        m_slideNotesView->becomeFirstResponder();
        return;
    }
    if (_singleSlideView)
        _singleSlideView->becomeFirstResponder();
}

void PresentationViewController::showKeyboard(UIBarButtonItem*)
{
    // _keyboardVisible is set by the keyboard notifications, not by this toggle, so the button
    // goes by what the keyboard last reported.
    if (_keyboardVisible)
        hideKeyboard();
    else
        showKeyboard();
}

} // namespace kelmo
