// The presentation screen's rectangles, the space its slide takes, the
// strip's show and hide, and its bars and titles.

#include "App/Classes/UI/Presentation/PresentationViewController.h"

#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Works out the presentation screen's geometry from the outside in: the window's rectangle, the
// bars inside it, the space left for the slide, then the slide's size, scale and place; it also
// builds the bars that take part of that space. The stages talk through shared members: the
// strip's thickness (_scrollingSlideWidth in landscape, _scrollingSlideHeight in portrait), the
// wanted bar visibility, the keyboard height, the play state and the settled zoom. A new geometry
// therefore needs a fixed order: the scroll view is framed first, the slide is sized from it, and
// the slide is centred last. The toolbar counts as taken space while it sits in the view, so
// adding or removing it changes what the slide gets.
std::string LayoutLocalized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Turns NaN, infinities and negative values into 0, so one bad measurement cannot spread through
// the sums below; a NaN height would otherwise survive every subtraction made from it.
double LayoutSane(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

// The platform's standard duration of a bar's show and hide.
constexpr double kBarShowHideDuration = 0.2;

} // namespace

// ---- Rectangles ----

GraphicsRect PresentationViewController::appRect()
{
    GraphicsRect rect = getAppRect();
    // While play is requested the rectangle grows by both bars' heights. The own-window case below
    // replaces the rectangle outright, so this addition does not reach it.
    if (presentationEditorPlayRequested)
        rect.height += navigationBarHeight() + LayoutSane(statusBarHeight());
    if (m_setup.ownWindow) {
        // A window of its own has no status bar above the screen.
        const GraphicsRect screen = UIScreen::mainScreen().bounds();
        rect = { 0, 0, LayoutSane(screen.width), LayoutSane(screen.height) };
    }
    return rect;
}

// The origin stays at 0, 0 and only the height gives up the status bar's share: a 320 by 480
// screen whose application frame starts at 20 yields 320 by 460.
GraphicsRect PresentationViewController::iPhoneAppRect()
{
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    const double top = m_setup.ownWindow ? 0 : LayoutSane(applicationFrameOrientationAware().y);
    return { 0, 0, LayoutSane(screen.width), std::max(0.0, LayoutSane(screen.height) - top) };
}

// On the pad the height and origin come from appRect, but the width is the whole screen's.
GraphicsRect PresentationViewController::mainScreenRect()
{
    if (!isPad())
        return iPhoneAppRect();
    GraphicsRect rect = appRect();
    rect.width = LayoutSane(UIScreen::mainScreen().bounds().width);
    return rect;
}

// Falls back to appRect on the pad when there is no navigation controller or its view is absent,
// so callers get a usable frame in either case.
GraphicsRect PresentationViewController::parentFrame()
{
    if (!isPad())
        return iPhoneAppRect();
    if (UINavigationController* navigation = navigationController(); navigation && navigation->view())
        return navigation->view()->frame();
    return appRect();
}

// Reads the bar's own height without asking whether it is hidden; callers check visibility
// themselves where it matters. Without a navigation controller the height is 0.
double PresentationViewController::navigationBarHeight()
{
    UINavigationController* navigation = navigationController();
    return navigation ? LayoutSane(navigation->navigationBar().frame().height) : 0;
}

// ---- Space for the slide ----

double PresentationViewController::availableScreenHeight()
{
    const double height = _scrollView ? LayoutSane(_scrollView->frame().height) : 0;
    UINavigationController* navigation = navigationController();
    const bool barShown = navigation && !navigation->isNavigationBarHidden();
    const double n = navigationBarHeight();
    // The scroll view's height belongs to the bar's present state, while the result is for the
    // wanted one, so the two are reconciled here. With a height of 460 and a 44 point bar that is
    // hidden but wanted, the result is 416 before the toolbar comes off; a shown bar that should
    // go gives 504. When both agree nothing is corrected. The result is not clamped and can be
    // negative in a very small view.
    double correction = 0;
    if (navigation && !barShown && _navBarAndScrollBarShouldBeVisible)
        correction = -n;
    else if (barShown && !_navBarAndScrollBarShouldBeVisible)
        correction = n;
    return height + correction - toolbarHeight();
}

// Takes the strip's height, the bars and a play state allowance off the scroll view's height,
// stopping at 0. _scrollingSlideHeight must be current, so initializeAvailableScreenWidthMembers
// or scrollingSlideListFrame has to run first after a rotation. With 460 in the scroll view, an 80
// point strip and a 44 point toolbar, 336 remain.
double PresentationViewController::availableScreenHeightForSlideView()
{
    float height = float(_scrollView ? LayoutSane(_scrollView->frame().height) : 0);
    height -= float(_scrollingSlideHeight);
    if (editingPresentation() && !_navBarAndScrollBarShouldBeVisible)
        height -= float(navigationBarHeight());
    height -= float(toolbarHeight());
    if (_playState == 2 && !viewOnly)
        height -= 20;
    return std::max(0.0, double(height));
}

// The strip costs width only in landscape and only while the bars are meant to be visible; in
// portrait it lies along the bottom and costs height instead.
double PresentationViewController::availableScreenWidthForSlideView()
{
    double width = _scrollView ? LayoutSane(_scrollView->frame().width) : 0;
    if (isLandscape() && _navBarAndScrollBarShouldBeVisible)
        width -= _scrollingSlideWidth;
    return std::max(0.0, width);
}

// Fits the slide by width first, then shrinks it if the matching height does not fit. With a share
// of 1, scale 1, a 1000 by 600 space and a 4:3 slide, the width starts at 1000 and the height at
// 750, so the width becomes 1000 * 600 / 750 = 800. The height limit applies at any scale, so a
// scale above 1 cannot push the slide past it.
double PresentationViewController::slideWidthForScale(double scale)
{
    const double share = readOnly ? 1.0 : kEditableSlideShare;
    double w = availableScreenWidthForSlideView() * LayoutSane(scale) * share;
    PresentationDocument* deck = presentationDocument();
    // Written as a negated comparison so that a NaN width is caught along with zero and negative
    // ones; the division below relies on it.
    if (!deck || !(deck->GetSlideWidth() > 0) || !std::isfinite(deck->GetSlideHeight() / deck->GetSlideWidth()))
        return w;
    const double h = w * deck->GetSlideHeight() / deck->GetSlideWidth();
    // A side effect of asking for the width: the strip is told the slide's dimensions here, before
    // the height limit is applied, so in the example above it receives 1000 by 750.
    if (_scrollingSlideList)
        _scrollingSlideList->setSlideDimensions({ w, h });
    const double available = availableScreenHeightForSlideView();
    if (h > available && h > 0)
        w *= available / h;
    return w;
}

// Derives the height from the fitted width, so it also passes dimensions to the strip. A deck that
// is absent or has no usable ratio counts as 4:3, which makes a width of 400 give 300.
double PresentationViewController::slideHeightForScale(double scale)
{
    PresentationDocument* deck = presentationDocument();
    const double ratio = deck && deck->GetSlideWidth() > 0 ? deck->GetSlideHeight() / deck->GetSlideWidth() : 0.75;
    return slideWidthForScale(scale) * (std::isfinite(ratio) ? ratio : 0.75);
}

// Counts the strip as present whatever its visibility: its thickness goes to the width in
// landscape and to the height in portrait, and the other member is zeroed so that a rotation
// leaves no stale value.
void PresentationViewController::initializeAvailableScreenWidthMembers()
{
    if (isLandscape()) {
        _scrollingSlideWidth = scrollingSlideListWidth();
        _scrollingSlideHeight = 0;
    } else {
        _scrollingSlideWidth = 0;
        _scrollingSlideHeight = scrollingSlideListWidth();
    }
}

// ---- The strip's show and hide ----

GraphicsRect PresentationViewController::scrollingSlideListFrame(bool show)
{
    // More than a query: outside read-only mode it also updates the thickness members that the
    // slide's space depends on. Calling it with the wrong show value therefore changes the slide's
    // layout even if the returned frame is dropped.
    const double thickness = scrollingSlideListWidth();
    // In read-only mode the strip fills the application frame. The sides are sorted by length and
    // then assigned by orientation, so the result is right even if the frame's width and height
    // have not been swapped yet. The thickness members are left alone.
    if (readOnly) {
        const GraphicsRect frame = applicationFrameOrientationAware();
        const double longer = std::max(frame.width, frame.height), shorter = std::min(frame.width, frame.height);
        return isLandscape() ? GraphicsRect { 0, 0, longer, shorter } : GraphicsRect { 0, 0, shorter, longer };
    }
    const GraphicsRect app = appRect();
    if (isLandscape()) {
        _scrollingSlideWidth = show ? thickness : 0;
        _scrollingSlideHeight = 0;
        // A hidden strip is parked just outside the left edge: 80 points thick, it sits at x = -80
        // and slides in to 0.
        return { show ? 0 : -thickness, app.y, thickness, std::max(0.0, app.height - toolbarHeight()) };
    }
    _scrollingSlideHeight = show ? thickness : 0;
    _scrollingSlideWidth = 0;
    const double width = view() ? view()->frame().width : app.width;
    const double bottom = availableScreenHeight();
    // In portrait it is parked below the usable height instead: with a bottom of 400 and a
    // thickness of 80, it shows at y = 320 and hides at y = 400.
    return { 0, show ? bottom - thickness : bottom, width, thickness };
}

// Hiding moves the strip off the edge and does not set its hidden flag, so it can be seen sliding
// out. Showing clears the flag before the move, or a strip hidden elsewhere would slide in unseen.
// With no strip, the thickness members stay as they are.
void PresentationViewController::showScrollingSlideList(bool show, bool animated)
{
    if (!_scrollingSlideList)
        return;
    const GraphicsRect frame = scrollingSlideListFrame(show);
    if (show)
        _scrollingSlideList->setHidden(false);
    if (!animated) {
        _scrollingSlideList->setFrame(frame);
        _scrollingSlideList->setNeedsLayout();
        return;
    }
    // The block holds its own reference, so the strip outlives the animation's start delay even if
    // the screen lets go of it.
    Ref<ScrollingSlideList> strip(*_scrollingSlideList);
    UIView::animateWithDuration(kStripSlideDuration, show ? kStripShowDelay : 0, [strip, frame] {
        strip->setFrame(frame);
        strip->setNeedsLayout();
    });
}

void PresentationViewController::showNavigationBarAndScrollingSlideList(bool show, bool animated)
{
    // Stored before the bar changes, because availableScreenHeight compares this wish with the
    // bar's actual state.
    _navBarAndScrollBarShouldBeVisible = show;
    UINavigationController* navigation = navigationController();
    if (!animated) {
        if (navigation)
            navigation->setNavigationBarHidden(!show, false);
        showScrollingSlideList(show, false);
        positionSlideViewCentrally(false);
        return;
    }
    if (navigation)
        navigation->setNavigationBarHidden(!show, true);
    // Computed after the bar has been told to change and before the animation is queued, so the
    // block moves to a fixed target. It runs even without a strip, which keeps the thickness
    // members in step with show.
    const GraphicsRect frame = scrollingSlideListFrame(show);
    if (show && _scrollingSlideList)
        _scrollingSlideList->setHidden(false);
    // Keeps the screen alive until the completion block has run, since both blocks use its
    // members.
    Ref<PresentationViewController> protect(*this);
    UIView::animateWithDuration(
        kBarShowHideDuration, kStripShowDelay,
        [protect, frame] {
            if (protect->_scrollingSlideList)
                protect->_scrollingSlideList->setFrame(frame);
        },
        [protect](bool) {
            // The slide is centred after the strip has arrived, and on the phone the bottom
            // toolbar follows it.
            protect->positionSlideViewCentrally(true);
            if (!protect->isPad())
                protect->repositionToolbar();
            if (protect->_scrollingSlideList)
                protect->_scrollingSlideList->setNeedsDisplay();
        });
}

void PresentationViewController::layoutSubviews()
{
    repositionToolbar();
    if (!_scrollingSlideList)
        return;
    // A vertical strip runs up under the top bars, so its content is inset by the top guide. A
    // horizontal one needs none, and a leftover inset from before a rotation must be cleared.
    if (_scrollingSlideList->isVertical()) {
        UIEdgeInsets insets = _scrollingSlideList->contentInset();
        insets.top = topGuide();
        _scrollingSlideList->setContentInset(insets);
    } else {
        _scrollingSlideList->setContentInset({ 0, 0, 0, 0 });
    }
}

// The horizontal extent comes from appRect and the vertical one from the parent's frame; a window
// of its own starts at y = 0.
void PresentationViewController::repositionScrollView()
{
    if (!_scrollView)
        return;
    const GraphicsRect app = appRect(), parent = parentFrame();
    _scrollView->setFrame({ app.x, m_setup.ownWindow ? 0 : parent.y, app.width, parent.height });
}

// The order matters: sizing reads the scroll view's new frame, the object frames are laid out for
// the new size, and centring reads the slide's new frame.
void PresentationViewController::handleViewDimensionsChange()
{
    repositionScrollView();
    sizeSlideViewToScrollView();
    if (_singleSlideView)
        _singleSlideView->layoutFramesIfNeeded();
    positionSlideViewCentrally(false);
}

void PresentationViewController::sizeSlideViewToScrollView()
{
    if (!_singleSlideView)
        return;
    initializeAvailableScreenWidthMembers();
    // The fit times the settled zoom, drawn at that size.
    const double w = slideWidthForScale(1) * m_settledZoom, h = slideHeightForScale(1) * m_settledZoom;
    // The x of 0 and the old y are provisional; callers here follow up with
    // positionSlideViewCentrally, which sets the real place.
    _singleSlideView->setFrame({ 0, _singleSlideView->frame().y, w, h });
    if (_scrollView) {
        const GraphicsRect b = _scrollView->bounds();
        // At least as large as the visible bounds, and wide enough for the strip beside the slide.
        _scrollView->setContentSize({ std::max(b.width, w + _scrollingSlideWidth), std::max(b.height, h) });
    }
    // The scale is the drawn width over the slide's own, so 480 for a 960 wide slide is 0.5. With
    // no room the previous scale is kept, as a scale of 0 would draw nothing.
    if (w > 0)
        _singleSlideView->setScaleFactor(w / _singleSlideView->slideWidth());
}

void PresentationViewController::positionSlideViewCentrally(bool animated)
{
    if (!_singleSlideView || !_scrollView)
        return;
    const GraphicsRect f = _singleSlideView->frame();
    double w = f.width, h = f.height;
    const double W = availableScreenWidthForSlideView(), Hs = availableScreenHeightForSlideView();
    const double left = viewOnly ? 0 : _scrollingSlideWidth;
    double y = 0;
    // The slide keeps to the room the on-screen keyboard leaves.
    const double room = std::max(0.0, Hs - _keyboardHeight);
    // Centres vertically when the slide is shorter than the room; otherwise it stays at the top.
    // With 600 available, a 200 point keyboard and a 300 point slide, the room is 400 and y is 50,
    // before the pad's half top guide.
    if (h < room)
        y = (room - h) / 2 + (isPad() ? topGuide() / 2 : 0);
    if (viewOnly) {
        h = std::min(h, Hs);
        w = std::min(w, W);
        _scrollView->setContentInset({ 0, 0, 0, 0 });
    } else {
        // The bottom and right insets let the user scroll parts of the slide out from behind the
        // keyboard and the strip.
        _scrollView->setContentInset({ 0, 0, _scrollingSlideHeight + _keyboardHeight, _scrollingSlideWidth });
    }
    // W already leaves out a visible landscape strip, so left is added back: with a 100 point
    // strip, W = 900 and w = 800, x is 100 + 50 = 150. A slide wider than W starts at left and
    // scrolls.
    const double x = w < W ? left + (W - w) / 2 : left;
    const GraphicsRect target { x, y, w, h };
    if (!animated || presentationEditorPlayRequested) {
        _singleSlideView->setFrame(target);
        return;
    }
    Ref<SingleSlideView> slide(*_singleSlideView);
    UIView::animateWithDuration(0.2, 0, [slide, target] { slide->setFrame(target); });
}

// The strip's direction is set before layoutSubviews, which picks the inset from it. Showing the
// strip by the stored wish also corrects the thickness members, which
// initializeAvailableScreenWidthMembers fills as if the strip were visible.
void PresentationViewController::handleRotation()
{
    initializeAvailableScreenWidthMembers();
    if (_scrollingSlideList)
        _scrollingSlideList->setVertical(isLandscape());
    repositionScrollView();
    sizeSlideViewToScrollView();
    positionSlideViewCentrally(false);
    showScrollingSlideList(_navBarAndScrollBarShouldBeVisible, false);
    layoutSubviews();
}

// ---- Bars ----

double PresentationViewController::toolbarHeight()
{
    // Zero unless the bar really is in this screen's view on the phone, outside play and view-only
    // use. Taking the bar out of the view therefore gives its room back to the slide, whereas
    // merely hiding it does not.
    if (isPad() || _playState != 0 || !_toolBarView || !view())
        return 0;
    return _toolBarView->superview() == view() && !viewOnly ? kToolbarHeight : 0;
}

void PresentationViewController::iPhoneBottomToolbar()
{
    // The screen's idiom decides, as the strip and the geometry do.
    if (isPad() || viewOnly)
        return;
    _toolBarView = PresentationToolbar::initWithFrame({ 0, 0, appRect().width, kToolbarHeight });
    _toolBarView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    setupToolbarItemsOniPhone();
    view()->addSubview(*_toolBarView);
    if (presentationEditorPlayRequested)
        _toolBarView->setHidden(true);
}

void PresentationViewController::setupToolbarItemsOniPhone()
{
    if (!_toolBarView)
        return;
    // The actions below capture this plain pointer, so they do not keep the screen alive and must
    // not fire after it is gone.
    PresentationViewController* editor = this;
    auto label = [](std::u16string_view key) { return String::CreateFromUTF8Lossy(LayoutLocalized(key))->Str(); };
    auto item = [&](const char* image, std::u16string_view key, UIBarButtonItem::Action action) {
        return MenuItem::itemWithImageNamed(
            image, label(key), UIBarButtonItem::Style::kPlain, editor, std::move(action));
    };
    _toolBarView->setMenuItemSpacing(11);
    _toolBarView->startMenuDefinition();
    if (showSaveButton()) {
        Ref<MenuItem> saveItem = item(
            "save.png", isSaveBack() ? u"Save Back" : u"Save", [editor](UIBarButtonItem&) { editor->editorSave(); });
        // Save Back is one direct button. Otherwise an untitled parent with no action of its own
        // opens a menu of Save, Save As where supported, and Close; the parent is added before the
        // children that name it.
        if (isSaveBack()) {
            _toolBarView->addMenuItem(*saveItem);
        } else {
            Ref<MenuItem> parent = MenuItem::itemWithImageNamed(
                "save.png", std::nullopt, UIBarButtonItem::Style::kPlain, editor, nullptr);
            _toolBarView->addMenuItem(*parent);
            _toolBarView->addMenuItem(*saveItem, parent.get());
            if (supportsSaveAs)
                _toolBarView->addMenuItem(
                    *item("saveas.png", u"Save As", [editor](UIBarButtonItem&) { editor->saveAs(); }), parent.get());
            _toolBarView->addMenuItem(
                *item("close.png", u"Close", [editor](UIBarButtonItem&) { editor->closeDocument(); }), parent.get());
        }
    }
    // Play and notes come with later screens: shown, off.
    Ref<MenuItem> play = item("play.png", u"AE_Play", nullptr);
    play->setEnabled(false);
    _playButtonItem = play.get();
    if (!readOnly) {
        Ref<MenuItem> insert = item(
            "insert_picture.png", u"Insert Object", [editor](UIBarButtonItem&) { editor->showNoteObjectChooser(); });
        Ref<MenuItem> info
            = item("info.png", u"Edit Object", [editor](UIBarButtonItem&) { editor->showFormatPanel(); });
        Ref<MenuItem> notes = item(
            "spanner.png", u"Edit Notes", [editor](UIBarButtonItem& button) { editor->spannerButtonPressed(&button); });
        // Starts off because showFormatPanel does nothing unless exactly one object is selected.
        info->setEnabled(false);
        // Kept so that other methods can reach the buttons, such as setToolbarButtonsTintColor. In
        // read-only mode this method leaves these three unset.
        _insertPictureButtonItem = insert.get();
        _infoButtonItem = info.get();
        _spannerButtonItem = notes.get();
        _toolBarView->addMenuItems({ insert, info, notes, play });
    } else {
        _toolBarView->addMenuItem(*play);
    }
    _toolBarView->endMenuDefinition();
}

void PresentationViewController::topToolbarWithPlayButton()
{
    if (!showTopToolbarWithPlayButton())
        return;
    _toolBarView = PresentationToolbar::initWithFrame({ 0, 0, view()->frame().width, kToolbarHeight });
    _toolBarView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    _spacerButtonItem = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace);
    _playButtonItem = UIBarButtonItem::itemWithTitle(LayoutLocalized(u"AE_Play"), UIBarButtonItem::Style::kPlain);
    _playButtonItem->image = imageNamed("play.png");
    _playButtonItem->setEnabled(false);
    _toolBarView->setMenuItemSpacing(11);
    _spacerButtonItem->width = 11;
    _toolBarView->startMenuDefinition();
    _toolBarView->addMenuItems({ *_spacerButtonItem, *_playButtonItem });
    _toolBarView->endMenuDefinition();
    _toolBarView->setOrientation(int(UIScreen::mainScreen().orientation()));
    view()->addSubview(*_toolBarView);
}

void PresentationViewController::setupRightNavigationBarToolbar()
{
    // The toolbar is a custom view inside one bar item, so its width must be worked out by hand.
    // Four buttons with a spacing of 10 on the pad need 22 * 4 + 4 * 10 + 22 = 150; read-only mode
    // has just the play button.
    const int n = readOnly ? 1 : 4;
    const double width = std::floor(22.0 * n + n * toolbarButtonSpacing() + (isPad() ? 22 : 0));
    if (!m_rightToolbar) {
        m_rightToolbar = UIToolbar::Create({ 0, 0, width, kToolbarHeight });
        m_rightToolbar->setBarStyle(1);
        m_rightToolbar->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    } else {
        m_rightToolbar->setFrame({ 0, 0, width, kToolbarHeight });
    }
    setTitleForEditingSlides();
    // This method runs again whenever the buttons are configured, so existing items and the
    // toolbar are reused.
    if (!_playButtonItem) {
        _playButtonItem = UIBarButtonItem::itemWithImage(imageNamed("play.png"), nullptr);
        _playButtonItem->title = LayoutLocalized(u"AE_Play");
        _playButtonItem->setEnabled(false);
    }
    // The info button stands for the whole group: it, the spanner, the insert button and the
    // spacer are made together. They are made in read-only mode too, which is why the info button
    // can be switched off at the end without a null check.
    if (!_infoButtonItem) {
        PresentationViewController* editor = this;
        _infoButtonItem = UIBarButtonItem::itemWithImage(imageNamed("info.png"), nullptr,
            UIBarButtonItem::Style::kPlain, [editor](UIBarButtonItem&) { editor->showFormatPanel(); });
        _spannerButtonItem
            = UIBarButtonItem::itemWithImage(imageNamed("spanner.png"), nullptr, UIBarButtonItem::Style::kPlain,
                [editor](UIBarButtonItem& button) { editor->spannerButtonPressed(&button); });
        _insertPictureButtonItem = UIBarButtonItem::itemWithImage(imageNamed("insert_picture.png"), nullptr,
            UIBarButtonItem::Style::kPlain, [editor](UIBarButtonItem&) { editor->showNoteObjectChooser(); });
        _spacerButtonItem = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFixedSpace);
        _spacerButtonItem->width = toolbarButtonSpacing();
    }
    if (readOnly)
        m_rightToolbar->setItems({ *_playButtonItem });
    else
        m_rightToolbar->setItems({ *_insertPictureButtonItem, *_spacerButtonItem, *_infoButtonItem, *_spacerButtonItem,
            *_spannerButtonItem, *_spacerButtonItem, *_playButtonItem });
    Ref<UIBarButtonItem> strip = UIBarButtonItem::itemWithCustomView(*m_rightToolbar);
    setNavigationItemRightBarButtonItem(strip.get());
    _infoButtonItem->setEnabled(false);
}

void PresentationViewController::configureNavigationButtons(bool firstTime)
{
    if (!showNavigationButtons())
        return;
    PresentationViewController* editor = this;
    m_closeItem = UIBarButtonItem::itemWithTitle(LayoutLocalized(u"CLOSE_BTN"), UIBarButtonItem::Style::kBordered,
        [editor](UIBarButtonItem&) { editor->closeDocument(); });
    if (isPad()) {
        if (_editingPresenterNotes && !readOnly)
            setupRightNavigationBarForEditingPresenterNotes();
        else
            setupRightNavigationBarToolbar();
        // The substitute left item is put in place only on the first configuration, so later calls
        // leave the left side as it is.
        if (firstTime && substituteLeftBarButtonItem)
            setNavigationItemLeftBarButtonItem(substituteLeftBarButtonItem.get());
    } else if (_editingPresenterNotes) {
        // The notes take the bottom bar's room; Done ends them.
        setNavigationItemRightBarButtonItem(UIBarButtonItem::itemWithTitle(
            LayoutLocalized(u"Done"), UIBarButtonItem::Style::kDone, [editor](UIBarButtonItem&) {
                editor->doneEditingPresenterNotes();
            }).get());
        // Out of the view the toolbar no longer counts in toolbarHeight; the branch below puts it
        // back once the notes are done.
        if (_toolBarView && _toolBarView->superview() == view())
            _toolBarView->removeFromSuperview();
    } else {
        // Rebuilt on each call so that its picture matches the keyboard's current state.
        _showKeyboardButtonItem = UIBarButtonItem::itemWithImage(
            imageNamed(_keyboardVisible ? "keyboard_pressed.png" : "keyboard.png"), nullptr,
            UIBarButtonItem::Style::kPlain, [editor](UIBarButtonItem& button) { editor->showKeyboard(&button); });
        setNavigationItemRightBarButtonItem(_showKeyboardButtonItem.get());
        setNavigationItemLeftBarButtonItem(m_closeItem.get());
        if (_toolBarView && view() && _toolBarView->superview() != view())
            view()->addSubview(*_toolBarView);
        if (_toolBarView)
            _toolBarView->setNeedsDisplay();
    }
    // Runs after the branches above, since the toolbar may just have joined or left the view and
    // the strip's frame depends on its height.
    layoutSubviews();
    showScrollingSlideList(true, false);
    navigationItem().backBarButtonItem = nullptr;
}

void PresentationViewController::createZoomLabel()
{
    m_zoomLabel = ZoomLabel::initWithFrame({});
    m_zoomLabel->setTag(kZoomLabelTag);
    m_zoomLabel->setBackgroundColor(GraphicsColor { 0.2, 0.2, 0.2, 0.7 });
    m_zoomLabel->setHidden(true);
    view()->addSubview(*m_zoomLabel);
    // Made with the label, on the scroll view: it only places the label.
    if (_scrollView && !_zoomGestureRecognizer) {
        PresentationViewController* self = this;
        _zoomGestureRecognizer
            = UIPinchGestureRecognizer::Create([self](UIGestureRecognizer&) { self->zoomGestureReceived(); });
        _zoomGestureRecognizer->setDelegate(this);
        // Pinches are watched without taking the touches away from the slide underneath.
        _zoomGestureRecognizer->setCancelsTouchesInView(false);
        _scrollView->addGestureRecognizer(*_zoomGestureRecognizer);
    }
}

void PresentationViewController::repositionToolbar()
{
    if (!_toolBarView)
        return;
    if (viewOnly) {
        _toolBarView->setFrame({ 0, 0, applicationFrameOrientationAware().width, kToolbarHeight });
        return;
    }
    const GraphicsRect app = appRect();
    // availableScreenHeight has already given up the toolbar's height, so the bar's top at that
    // value puts its bottom on the edge: 460 less 44 is 416, and a 216 point keyboard lifts it to
    // 200.
    _toolBarView->setFrame({ app.x, availableScreenHeight() - _keyboardHeight, app.width, kToolbarHeight });
    const double top = m_setup.ownWindow ? 0 : LayoutSane(applicationFrameOrientationAware().y);
    _toolBarView->setViewRect({ 0, top + navigationBarHeight(), app.width, app.height - _keyboardHeight });
}

void PresentationViewController::setToolbarTintColor(const GraphicsColor& colour)
{
    if (_toolBarView)
        _toolBarView->setToolbarThemeForSDKWithTintColor(colour);
}

void PresentationViewController::setToolbarButtonsTintColor(const GraphicsColor& colour)
{
    if (isPad() || !_toolBarView)
        return;
    // Items not created in the current mode are null and skipped.
    for (UIBarButtonItem* item :
        { _infoButtonItem.get(), _spannerButtonItem.get(), _insertPictureButtonItem.get(), _playButtonItem.get() })
        if (item)
            item->tintColor = colour;
}

// Must run before setTitleForEditingSlides, which may clear the title and later restores it from
// this copy.
void PresentationViewController::saveInitialTitle()
{
    _originalTitle = title;
}

void PresentationViewController::setTitleForEditingSlides()
{
    if (showTitle()) {
        if (title != _originalTitle)
            title = _originalTitle;
    } else {
        title.clear();
    }
    // Shown at once, with the items set before it (the notes' Done gone).
    if (UINavigationController* navigation = navigationController())
        navigation->titleDidChange();
}

} // namespace kelmo
