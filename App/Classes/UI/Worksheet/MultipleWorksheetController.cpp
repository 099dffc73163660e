/*
 * Presents a workbook's sheets as a paged strip of pictures, from which one can be opened, added,
 * renamed or deleted. The page control's current page is the shared state: scrolling updates it,
 * and opening, renaming and deleting act on it. loadView builds the controls, then viewDidLoad
 * fills the strip through loadScrollViews, which has to run again when the sheets or the page
 * width change. Pictures are drawn on demand by switching the worksheet's own grid from sheet to
 * sheet. Name prompts and the delete question answer through alertViewClickedButtonAtIndex, and
 * the edits themselves go through m_host.
 */
#include "App/Classes/UI/Worksheet/MultipleWorksheetController.h"

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UIViewController.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

std::string ListText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The insets apply on both sides of a page: on a page 320 points wide the picture runs from 30 to
// 290, 260 points wide.
constexpr double kInsetX = 30;
constexpr double kInsetY = 10;
constexpr double kNameTop = 10;
constexpr double kNameHeight = 40;
constexpr double kStripTop = 50;
constexpr double kBarHeight = 40;
constexpr double kDeleteButtonSide = 25;
constexpr double kDeleteButtonOut = 12;
// The corner that holds the shown page's delete button takes no taps.
constexpr double kCornerSide = 50;

GraphicsSize ScreenSize()
{
    const GraphicsRect bounds = UIScreen::mainScreen().bounds();
    return { bounds.width, bounds.height };
}

} // namespace

// ---- UIWorksheetThumbView

UIWorksheetThumbView::UIWorksheetThumbView(GraphicsRect frame) : UIScrollView(frame) { }

Ref<UIWorksheetThumbView> UIWorksheetThumbView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new UIWorksheetThumbView(frame));
}

// Measured from the screen, not from the strip, and relative to one page; a caller working in
// strip coordinates has to add the content offset. The max keeps a very small screen from giving a
// negative size.
GraphicsRect UIWorksheetThumbView::worksheetFrame()
{
    const GraphicsRect bounds = UIScreen::mainScreen().bounds();
    return { bounds.x + kInsetX, bounds.y + kInsetY, std::max(0.0, bounds.width - 2 * kInsetX),
        std::max(0.0, bounds.height - 2 * kInsetY) };
}

// m_severalFingers stays set once a second finger is down and is cleared only when the count is
// back at 0. With two fingers down and one lifted the count is 1, yet the gesture still counts as
// one of several fingers.
void UIWorksheetThumbView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    m_fingersDown += int(touches.size());
    m_severalFingers = m_severalFingers || m_fingersDown > 1;
    UIScrollView::touchesBegan(touches, event);
}

void UIWorksheetThumbView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    m_fingersDown = std::max(0, m_fingersDown - int(touches.size()));
    if (m_fingersDown == 0)
        m_severalFingers = false;
    UIScrollView::touchesCancelled(touches, event);
}

// The flag is read into single before it is reset; the other way round, the last finger of a pinch
// would pass for a tap.
void UIWorksheetThumbView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    m_fingersDown = std::max(0, m_fingersDown - int(touches.size()));
    // A touch of a gesture that had several fingers down opens nothing,
    // though its fingers lift one at a time.
    const bool single = !m_severalFingers && touches.size() == 1;
    if (m_fingersDown == 0)
        m_severalFingers = false;
    if (single && touches.front()->tapCount() == 1) {
        GraphicsPoint point = touches.front()->locationInView(this);
        point.y += 20;
        const GraphicsRect frame = worksheetFrame();
        // Touch points are in content coordinates, so the corner moves with the offset. On the
        // second page of a strip 320 wide it spans x from 325 to 375, around a delete button that
        // spans 338 to 363.
        const GraphicsRect corner { frame.x - 25 + contentOffset().x, frame.y - 25, kCornerSide, kCornerSide };
        const bool inCorner = point.x >= corner.x && point.x < corner.x + corner.width && point.y >= corner.y
            && point.y < corner.y + corner.height;
        if (!inCorner) {
            if (auto* list = dynamic_cast<MultipleWorksheetController*>(delegate())) {
                // touched() may dismiss this list and drop its last other reference, so one is
                // held for the length of the call.
                Ref<MultipleWorksheetController> keep(*list);
                list->touched();
            }
        }
    }
    UIScrollView::touchesEnded(touches, event);
}

// ---- MultipleWorksheetController

MultipleWorksheetController::MultipleWorksheetController() = default;

// The strip and an open prompt can be kept alive by others, so both lose their delegate pointer
// before this object goes.
MultipleWorksheetController::~MultipleWorksheetController()
{
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
    if (m_prompt) {
        m_prompt->setDelegate(nullptr);
        m_prompt->dismiss();
    }
}

Ref<MultipleWorksheetController> MultipleWorksheetController::Create()
{
    return adoptRef(new MultipleWorksheetController());
}

Workbook* MultipleWorksheetController::workbook() const
{
    return m_worksheetScrollView ? m_worksheetScrollView->workbook() : nullptr;
}

// The controls are created without frames. setView has to come before repositionControls, which
// returns early while no view is loaded and would leave them all at zero size.
void MultipleWorksheetController::loadView()
{
    const GraphicsSize size = ScreenSize();
    Ref<UIView> root = UIView::Create({ 0, 0, size.width, size.height });
    root->setBackgroundColor(GraphicsColor { 1.0 / 3, 1.0 / 3, 1.0 / 3, 1 });
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->setTag(kRootViewTag);

    m_worksheetName = UILabel::Create();
    m_worksheetName->setFont(Font::CreateWithUTF8("ArialMT", 22));
    m_worksheetName->setTextColor({ 1, 1, 1, 1 });
    m_worksheetName->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_worksheetName->setTextAlignment(StringDrawing::Alignment::kCenter);

    m_scrollView = UIWorksheetThumbView::initWithFrame({});
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setScrollsToTop(false);
    m_scrollView->setDelegate(this);

    m_pageControl = UIPageControl::Create();
    m_pageControl->addTarget(
        this, [this](UIControl&, UIEvent*) { changePage(); }, kUIControlEventValueChanged);

    m_toolBarView = UIToolbar::Create({});
    m_toolBarView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    setModernBarStyle(*m_toolBarView, AppBarStyle());

    root->addSubview(*m_pageControl);
    root->addSubview(*m_scrollView);
    root->addSubview(*m_worksheetName);
    root->addSubview(*m_toolBarView);
    setView(root.get());
    repositionControls();
    updateWorksheetNameFromPage(0);
    setupToolbarButtons();
}

// Passing true starts the strip at the sheet the grid is showing instead of at the first page.
void MultipleWorksheetController::viewDidLoad()
{
    loadScrollViews(true);
    BaseViewController::viewDidLoad();
}

// The 130 points taken from the height are the 50 above the strip, 40 for the page control and 40
// for the toolbar. On a screen 480 high the strip fills 50 to 400, the page control 400 to 440 and
// the toolbar 440 to 480.
void MultipleWorksheetController::repositionControls()
{
    UIView* root = viewIfLoaded();
    if (!root || !m_scrollView)
        return;
    const GraphicsSize size = ScreenSize();
    const double pageHeight = std::max(0.0, std::trunc(size.height - 130));
    root->setFrame({ 0, 0, size.width, size.height });
    m_worksheetName->setFrame({ 0, kNameTop, size.width, kNameHeight });
    m_scrollView->setFrame({ 0, kStripTop, size.width, pageHeight });
    m_pageControl->setFrame({ 0, size.height - 80, size.width, 40 });
    repositionToolbar();
}

void MultipleWorksheetController::repositionToolbar()
{
    if (!m_toolBarView)
        return;
    const GraphicsSize size = ScreenSize();
    m_toolBarView->setFrame({ 0, size.height - kBarHeight, size.width, kBarHeight });
}

// Asking uses up the permission: a set m_bAllowRotate gives true once, then false until it is set
// again.
bool MultipleWorksheetController::shouldAutorotate()
{
    const bool allow = m_bAllowRotate;
    m_bAllowRotate = false;
    return allow;
}

// The frames are set first because loadScrollViews takes the page width from the strip's bounds.
// Passing false keeps the page the user was on.
void MultipleWorksheetController::didRotateFromInterfaceOrientation()
{
    if (!viewIfLoaded())
        return;
    repositionControls();
    loadScrollViews(false);
    repositionToolbar();
}

// ---- Toolbar

void MultipleWorksheetController::setupToolbarButtons()
{
    if (!m_toolBarView)
        return;
    auto button = [](std::u16string_view key, std::function<void()> action) {
        return UIBarButtonItem::itemWithTitle(
            ListText(key), UIBarButtonItem::Style::kDone, [action = std::move(action)](UIBarButtonItem&) { action(); });
    };
    Ref<UIBarButtonItem> space = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace);
    Ref<UIBarButtonItem> doneItem = button(u"Done", [this] { done(); });
    UIBarButtonItemList items;
    if (m_readOnly) {
        items = { space, doneItem };
    } else if (m_editing) {
        items = { button(u"New Sheet", [this] { newSheet(); }), button(u"Rename Sheet", [this] { renameSheet(); }),
            space, doneItem };
    } else {
        items = { button(u"Edit", [this] { edit(); }), space, doneItem };
    }
    m_toolBarView->setItems(std::move(items), true);
}

void MultipleWorksheetController::edit()
{
    if (m_readOnly)
        return;
    m_editing = true;
    setupToolbarButtons();
    showOrHideDeleteButtons(true);
}

// The one button has two meanings: in edit mode it only leaves that mode, otherwise it opens the
// page shown, just as a tap on the picture does.
void MultipleWorksheetController::done()
{
    if (m_editing) {
        m_editing = false;
        setupToolbarButtons();
        showOrHideDeleteButtons(false);
        return;
    }
    touched();
}

// Finds the buttons by their tag among the strip's subviews, so a button added without
// kDeleteButtonTag would be left as it is.
void MultipleWorksheetController::showOrHideDeleteButtons(bool show)
{
    if (!m_scrollView)
        return;
    for (UIView* child : m_scrollView->subviews()) {
        if (child->tag() == kDeleteButtonTag)
            child->setHidden(!show);
    }
}

// ---- The pictures

void MultipleWorksheetController::loadScrollViews(bool select)
{
    Workbook* book = workbook();
    if (!book || !m_scrollView || !m_worksheetScrollView || !m_worksheetScrollView->worksheetView().gridController())
        return;
    const uint32_t count = book->GetWorksheetCount();
    const int32_t shown = m_worksheetScrollView->worksheetView().gridController()->currentWorksheetIndex();
    const GraphicsRect bounds = m_scrollView->bounds();
    m_scrollView->setContentSize({ bounds.width * double(count), bounds.height });
    m_pageControl->setNumberOfPages(long(count));
    if (select)
        m_pageControl->setCurrentPage(long(std::max(shown, 0)));

    for (UIView* child : m_scrollView->subviews())
        child->removeFromSuperview();
    m_pictures.clear();
    RefPtr<UIImage> deleteImage = imageNamed("delete_button.png");
    for (uint32_t i = 0; i < count; ++i) {
        const GraphicsRect page { bounds.width * double(i), 0, bounds.width, bounds.height };
        const GraphicsRect frame { page.x + kInsetX, page.y + kInsetY, std::max(0.0, page.width - 2 * kInsetX),
            std::max(0.0, page.height - 2 * kInsetY) };
        Ref<UIImageView> image = UIImageView::Create(frame, nullptr);
        // The button straddles the picture's top left corner: with the picture at 30, 10 it starts
        // at 18, -2 and is 25 points wide.
        Ref<UIButton> remove = UIButton::Create(
            { frame.x - kDeleteButtonOut, frame.y - kDeleteButtonOut, kDeleteButtonSide, kDeleteButtonSide });
        remove->setImage(deleteImage);
        // The handler carries no page number, since deleteSheet works on the page control's
        // current page. Buttons start hidden, and showOrHideDeleteButtons reveals them.
        remove->addTarget(
            this, [this](UIControl&, UIEvent*) { deleteSheet(); }, kUIControlEventTouchDown);
        // The grid draws its cells over whatever lies beneath it.
        image->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        m_scrollView->addSubview(*image);
        m_scrollView->addSubview(*remove);
        remove->setTag(kDeleteButtonTag);
        remove->setHidden(true);
        m_pictures.push_back(image.get());
    }
    // Shows the page and its name, and draws the pictures near it.
    doChangePageWithAnimation(false);
    // A rebuild in edit mode (a rotation) keeps the buttons it offers.
    if (m_editing)
        showOrHideDeleteButtons(true);
}

// Borrows the live grid: each missing picture is made by switching the grid to that sheet,
// redrawing and rendering it, after which the user's sheet and scroll offset are put back. An
// early return between the first switch and the end would leave the grid on the wrong sheet.
void MultipleWorksheetController::showPicturesNear(long page)
{
    if (!m_worksheetScrollView || !m_scrollView || m_pictures.empty())
        return;
    GridView& grid = m_worksheetScrollView->worksheetView();
    GridController* controller = grid.gridController();
    if (!controller)
        return;
    const long last = long(m_pictures.size()) - 1;
    // Clamped at both ends, so for page 0 the window starts at 0 and ends at kPicturesAround, or
    // at the last picture if there are fewer. A page outside the strip still gives valid indexes.
    const long from = std::clamp(page - kPicturesAround, 0L, last), to = std::clamp(page + kPicturesAround, 0L, last);
    // Pictures far from the page go: a thousand sheets keep a handful of
    // bitmaps, not a thousand.
    for (long i = 0; i <= last; ++i) {
        if ((i < from || i > to) && m_pictures[size_t(i)]->image())
            m_pictures[size_t(i)]->setImage(nullptr);
    }
    const int32_t shown = controller->currentWorksheetIndex();
    const GraphicsPoint offset = grid.GetContentOffset();
    bool drew = false;
    const GraphicsRect bounds = m_scrollView->bounds();
    for (long i = from; i <= to; ++i) {
        UIImageView& picture = *m_pictures[size_t(i)];
        // Finished pictures are skipped, which keeps the frequent calls during scrolling cheap. A
        // picture whose rendering failed stays empty and is tried again on the next call.
        if (picture.image())
            continue;
        if (!drew)
            grid.SetContentOffset({ 0, 0 });
        drew = true;
        controller->setWorksheetIndex(int32_t(i));
        grid.redraw();
        RefPtr<GraphicsImage> image = grid.imageRenderToSize({ bounds.width, bounds.height });
        picture.setImage(image ? RefPtr<UIImage>(UIImage::Create(*image)) : nullptr);
    }
    // Nothing was switched, so there is nothing to restore and no need to redraw the grid.
    if (!drew)
        return;
    controller->setWorksheetIndex(shown);
    grid.SetContentOffset(offset);
    grid.redraw();
}

// ---- Paging

void MultipleWorksheetController::doChangePageWithAnimation(bool animated)
{
    if (!m_scrollView || !m_pageControl)
        return;
    const long page = m_pageControl->currentPage();
    const GraphicsRect bounds = m_scrollView->bounds();
    m_scrollView->scrollRectToVisible({ bounds.width * double(page), 0, bounds.width, bounds.height }, animated);
    m_pageControlUsed = true;
    pageWasChanged(page);
}

void MultipleWorksheetController::changePage()
{
    doChangePageWithAnimation(true);
}

void MultipleWorksheetController::scrollViewDidScroll(UIScrollView& view)
{
    if (m_pageControlUsed || !m_pageControl)
        return;
    const double width = view.bounds().width;
    if (!(width > 0))
        return;
    // Rounds to the nearest page, changing over at the half. With a width of 320, an offset of 150
    // gives floor(-0.03) + 1 = 0, and 160 gives floor(0) + 1 = 1.
    const long page = long(std::floor((view.contentOffset().x - width / 2) / width)) + 1;
    m_pageControl->setCurrentPage(page);
    // Reads the page back from the control instead of using the computed one, which is -1 when the
    // strip is pulled more than half a page past its left end.
    pageWasChanged(m_pageControl->currentPage());
}

void MultipleWorksheetController::scrollViewWillBeginDragging(UIScrollView&)
{
    m_pageControlUsed = false;
}

void MultipleWorksheetController::scrollViewDidEndDecelerating(UIScrollView&)
{
    m_pageControlUsed = false;
}

void MultipleWorksheetController::pageWasChanged(long page)
{
    updateWorksheetNameFromPage(page);
    showPicturesNear(page);
}

void MultipleWorksheetController::updateWorksheetNameFromPage(long page)
{
    Workbook* book = workbook();
    if (!m_worksheetName)
        return;
    // The sign is tested before the conversion to unsigned, where -1 would become a huge index.
    // Without a workbook or for a page out of range the label is emptied.
    RefPtr<String> name = book && page >= 0 && uint64_t(page) < book->GetWorksheetCount()
        ? book->GetSheetName(uint32_t(page))
        : nullptr;
    m_worksheetName->setText(name ? std::u16string(name->View()) : std::u16string());
}

// ---- Choosing, adding, renaming, deleting

void MultipleWorksheetController::touched()
{
    Workbook* book = workbook();
    if (!book || !m_pageControl || book->GetWorksheetCount() == 0)
        return;
    const uint32_t page = uint32_t(std::clamp<long>(m_pageControl->currentPage(), 0, book->GetWorksheetCount() - 1));
    if (m_host) {
        m_host->openWorksheet(page);
    } else if (m_worksheetScrollView && m_worksheetScrollView->worksheetView().gridController()) {
        m_worksheetScrollView->worksheetView().gridController()->setWorksheetIndex(int32_t(page));
        m_worksheetScrollView->worksheetDidChange();
    }
    closeView();
}

void MultipleWorksheetController::closeView()
{
    if (m_prompt) {
        // The delegate is cleared before dismissing so that closing the prompt cannot call back
        // into this list.
        m_prompt->setDelegate(nullptr);
        m_prompt->dismiss();
        m_prompt = nullptr;
    }
    if (presentingViewController())
        dismissViewControllerAnimated(true);
}

// Gives the lowest free number, not the count plus one: with a pattern of "Sheet {0}" and sheets 1
// and 3 present, the result is "Sheet 2". The number replaces the first "{0}", or failing that the
// first "%d"; a pattern with neither gets it appended. Without a workbook the first candidate is
// returned.
std::u16string FirstFreeSheetName(const Workbook* book)
{
    const std::u16string pattern(Bundle::LocalizedString(u"SHEET_X", u"Quv_Localizable")->View());
    for (uint32_t n = 1;; ++n) {
        std::u16string candidate = pattern;
        const std::u16string number(String::CreateFromUTF8Lossy(std::to_string(n))->View());
        bool replaced = false;
        for (std::u16string_view token : { std::u16string_view(u"{0}"), std::u16string_view(u"%d") }) {
            const size_t at = candidate.find(token);
            if (at != std::u16string::npos) {
                candidate.replace(at, token.size(), number);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            candidate += number;
        // Three sheets can occupy at most three of the numbers 1 to 4, so the search normally ends
        // by count + 1. The test on n ends the loop even if every lookup reports a match.
        Ref<String> name = String::Create(candidate);
        // Past every sheet's number a name is free.
        if (!book || !book->FindWorksheetByName(name.get()) || n > book->GetWorksheetCount() + 1)
            return candidate;
    }
}

std::u16string MultipleWorksheetController::getNewWorksheetName() const
{
    return FirstFreeSheetName(workbook());
}

// Keeps one name prompt at a time, detaching and dismissing an earlier one. The tag is what later
// tells a rename from a new sheet when the answer arrives.
void MultipleWorksheetController::promptForName(long tag, std::string message, std::u16string text)
{
    if (m_prompt) {
        m_prompt->setDelegate(nullptr);
        m_prompt->dismiss();
    }
    const std::string cancel = ListText(u"Cancel");
    m_prompt
        = UIAlertView::alertWithTitle(ListText(u"Sheet Name"), std::move(message), this, &cancel, { ListText(u"OK") });
    // The style comes before the field is fetched, because it is what gives the alert a text
    // field.
    m_prompt->setAlertViewStyle(UIAlertViewStyle::kPlainTextInput);
    m_prompt->setTag(tag);
    if (UITextField* field = m_prompt->textFieldAtIndex(0)) {
        field->setTextAlignment(StringDrawing::Alignment::kLeft);
        field->setPlaceholder(
            std::u16string(Bundle::LocalizedString(u"<Enter sheet name>", u"Quv_Localizable")->View()));
        field->setText(std::move(text));
    }
    present(*m_prompt);
    // Focus is asked for after the alert is presented, since a field outside a window cannot
    // become first responder.
    if (UITextField* field = m_prompt->textFieldAtIndex(0))
        field->becomeFirstResponder();
}

// Has no delegate, so its OK button is not reported to alertViewClickedButtonAtIndex. cancelStyle
// only chooses whether OK is the cancel button or an ordinary one.
void MultipleWorksheetController::notice(std::u16string_view title, std::u16string_view message, bool cancelStyle)
{
    const std::string ok = ListText(u"OK");
    Ref<UIAlertView> alert = cancelStyle
        ? UIAlertView::alertWithTitle(ListText(title), ListText(message), nullptr, &ok, {})
        : UIAlertView::alertWithTitle(ListText(title), ListText(message), nullptr, nullptr, { ok });
    present(*alert);
}

// A set m_alertPresenter takes over the showing completely; the alert's own show() is then not
// called.
void MultipleWorksheetController::present(UIAlertView& alert)
{
    if (m_alertPresenter)
        m_alertPresenter(alert);
    else
        alert.show();
}

void MultipleWorksheetController::newSheet()
{
    if (m_readOnly || !workbook())
        return;
    promptForName(kNewSheetAlertTag, ListText(u"Enter a name for the new sheet"), getNewWorksheetName());
}

void MultipleWorksheetController::renameSheet()
{
    Workbook* book = workbook();
    if (m_readOnly || !book || !m_pageControl)
        return;
    Worksheet* sheet = book->FindWorksheetByIndex(uint32_t(std::max(0L, m_pageControl->currentPage())));
    if (!sheet)
        return;
    RefPtr<String> name = sheet->GetName();
    promptForName(kRenameAlertTag, ListText(u"Enter a new name for the sheet"),
        name ? std::u16string(name->View()) : std::u16string());
}

// Only asks. The alert is not stored in m_prompt, and that is how the answer is told apart from a
// name prompt's; doDeleteSheet does the work after OK.
void MultipleWorksheetController::deleteSheet()
{
    if (m_readOnly || !workbook())
        return;
    const std::string cancel = ListText(u"Cancel");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(ListText(u"Delete Sheet"),
        ListText(u"Are you sure you wish to delete this sheet?"), this, &cancel, { ListText(u"OK") });
    alert->setTag(kDeleteAlertTag);
    present(*alert);
}

void MultipleWorksheetController::doDeleteSheet()
{
    Workbook* book = workbook();
    if (m_readOnly || !book || !m_pageControl)
        return;
    const uint32_t page = uint32_t(std::max(0L, m_pageControl->currentPage()));
    Worksheet* sheet = book->FindWorksheetByIndex(page);
    if (!sheet)
        return;
    // The last visible sheet stays (a workbook shows at least one), as
    // does the only sheet.
    uint32_t visible = 0;
    // State 0 counts as visible. With three sheets of which one is visible, that one is refused
    // while either hidden sheet may be deleted.
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i)
        visible += book->FindWorksheetByIndex(i)->GetVisibleState() == 0 ? 1 : 0;
    if (book->GetWorksheetCount() < 2 || (sheet->GetVisibleState() == 0 && visible < 2)) {
        notice(u"Delete Sheet", u"You cannot delete the last sheet!", true);
        return;
    }
    if (!m_host || !m_host->deleteWorksheet(page))
        return;
    // The strip is rebuilt after the host has deleted the sheet, since the rebuild reads the new
    // count and names from the workbook.
    m_host->worksheetsChanged();
    loadScrollViews(false);
    showOrHideDeleteButtons(true);
}

// Cancel is button 0 and OK button 1, so any other index ends here. Both references are needed:
// clearing m_prompt may drop the alert's last owner, and closeView may drop this list's.
void MultipleWorksheetController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    Ref<MultipleWorksheetController> keep(*this);
    Ref<UIAlertView> hold(alert);
    // Compared before m_prompt is cleared, as the comparison would fail afterwards. Clearing it
    // even on Cancel leaves no finished prompt for closeView to dismiss.
    const bool named = &alert == m_prompt.get();
    if (named)
        m_prompt = nullptr;
    if (index != 1)
        return;
    if (alert.tag() == kDeleteAlertTag && !named) {
        doDeleteSheet();
        return;
    }
    if (!named)
        return;
    UITextField* field = alert.textFieldAtIndex(0);
    Ref<String> name = String::Create(field ? field->text() : std::u16string());
    Workbook* book = workbook();
    // The workbook and the read-only state are checked again because they may have changed while
    // the prompt was open. An empty name ends the request without a message.
    if (name->View().empty() || !book || m_readOnly)
        return;
    if (alert.tag() == kRenameAlertTag) {
        if (book->FindWorksheetByName(name.get())) {
            notice(u"Error", u"Failed to rename the worksheet. A worksheet already exists with this name.", false);
            return;
        }
        const uint32_t page = uint32_t(std::max(0L, m_pageControl->currentPage()));
        if (!m_host || !m_host->renameWorksheet(page, name.get()))
            return;
        m_host->worksheetsChanged();
        loadScrollViews(false);
        showOrHideDeleteButtons(true);
        return;
    }
    if (alert.tag() == kNewSheetAlertTag) {
        if (book->FindWorksheetByName(name.get())) {
            notice(u"Error", u"Failed to create the worksheet. A worksheet already exists with this name.", false);
            return;
        }
        // A refusal by the host leaves the list open; success closes it, so the strip is not
        // rebuilt here as it is after a rename.
        if (!m_host || !m_host->newSheetWithName(name.get()))
            return;
        closeView();
    }
}

} // namespace kelmo
