// The grid's edit commands: which are on offer, insert, clear and delete
// with their refusals, hyperlinks, the cells a fill covers, the edit menu
// and new objects placed in the visible area.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Frames/DiagramFrameView.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelmo {

namespace {

// The one pasteboard type for which canPerformAction offers paste.
constexpr const char* kSheetClipboardType = "com.vantrel.sheet2.1";
constexpr double kMenuDelaySeconds = 0.2;

// Looks the key up in the app's own string table and returns UTF-8, which the alert and the menu
// items take.
std::string Localized(std::u16string_view key)
{
    return Unicode::EncodeUTF8(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

} // namespace

// The empty string means the action is allowed, while null means a code with no message.
// ShowDisallowedError turns both into an empty text, so a new refusal code needs a case here to be
// explained to the user.
const char16_t* MessageKeyForAllowedState(int32_t code)
{
    switch (code) {
    case 0:
        return u"";
    case 1:
        return u"_spreadsheet_action_not_allowed_array";
    case 2:
        return u"_spreadsheet_action_not_allowed_table";
    case 3:
        return u"_spreadsheet_action_not_allowed_pivot_table";
    case 4:
        return u"_spreadsheet_action_not_allowed_protected";
    case kVerdictCellsLeaveSheet:
        return u"_spreadsheet_action_cells_leave_sheet";
    default:
        return nullptr;
    }
}

void ShowDisallowedError(int32_t code)
{
    const char16_t* key = MessageKeyForAllowedState(code);
    const std::string message = key && *key ? Localized(key) : std::string();
    const std::string ok = Localized(u"OK");
    // The alert appears whatever the code, so call this only with a nonzero one.
    UIAlertView::alertWithTitle(std::string(), message, nullptr, &ok, {})->show();
}

// The order of the tests carries the rules. Links and copying are answered before the read-only
// test, so they stay on offer in a read-only grid, while what follows that test needs an editable
// one. An unknown name is refused.
bool GridView::canPerformAction(const std::string& action, Object*)
{
    if (action == "openFieldURL")
        return shouldPerformHyperLinkAction();
    if (action == "select:" || action == "selectAll:")
        return false;
    if (action == "copy:")
        return true;
    if (m_readOnly)
        return false;
    const Region& r = m_selectedRegion;
    if (action == "clearCells")
        return true;
    if (action == "paste:")
        return UIPasteboard::generalPasteboard().containsPasteboardTypes({ kSheetClipboardType });
    if (action == "cut:")
        return !m_selectedFormulaRegionVisible;
    // Inserting is tied to the kind of selection: whole rows offer insertRows, whole columns
    // insertColumns, and a plain block of cells neither.
    if (action == "insertRows")
        return r.rowSelected;
    if (action == "insertColumns")
        return r.colSelected;
    if (action == "deleteRowsOrColumns")
        return r.rowSelected || r.colSelected;
    // Filling needs some data in the range and a block of cells, not whole rows or columns.
    if (action == "autofill")
        return rangeContainsData() && !r.rowSelected && !r.colSelected;
    return false;
}

// Does not ask canPerformAction again. The result tells only that the name was known: an insert
// refused with an alert still returns true.
bool GridView::performAction(const std::string& action, Object*)
{
    if (action == "copy:")
        copy();
    else if (action == "cut:")
        cut();
    else if (action == "paste:")
        paste();
    else if (action == "insertRows")
        insertRows();
    else if (action == "insertColumns")
        insertColumns();
    else if (action == "clearCells")
        clearCells();
    else if (action == "deleteRowsOrColumns")
        deleteRowsOrColumns();
    else if (action == "autofill")
        autofill();
    else if (action == "openFieldURL")
        openFieldURL();
    else
        return false;
    return true;
}

void GridView::copy()
{
    if (m_viewController)
        m_viewController->copyCells();
}

void GridView::cut()
{
    if (m_viewController)
        m_viewController->cutCells();
}

void GridView::paste()
{
    if (m_viewController)
        m_viewController->pasteCells();
    // Cleared even when there is no controller to paste with.
    m_selectionActive = false;
}

void GridView::insertRows()
{
    if (!m_gridController)
        return;
    // The first call, with false, is a trial that returns a refusal code, and the second, with
    // true, does the work. Skipping the trial would lose the message to the user.
    if (const int32_t code = m_gridController->perform(false, m_selectedRegion)) {
        ShowDisallowedError(code);
        return;
    }
    m_gridController->perform(true, m_selectedRegion);
    // The content size has to follow the insertion, or the scrollable area would still be that of
    // the old sheet.
    recalculateContentSize();
    redraw();
}

void GridView::insertColumns()
{
    // The whole region goes to the grid controller, so nothing in insertRows itself tells rows
    // from columns, and one path serves both.
    insertRows();
}

// Two refusals come before anything changes: the sheet's own check of the cells, then the
// controller's trial run. Either one shows its alert and leaves the cells alone.
void GridView::clearCells()
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    const Region& r = m_selectedRegion;
    // The last column is inclusive: column 2 with an extent of 3 ends at 4. The sum is made in 64
    // bits and then held to the sheet's last column, so a huge extent neither overflows nor runs
    // off the sheet. The row below is treated alike.
    const int64_t col2 = std::min<int64_t>(int64_t(r.col) + r.colExtent - 1, kMaxColumns - 1);
    const int64_t row2 = std::min<int64_t>(int64_t(r.row) + r.rowExtent - 1, kMaxRows - 1);
    if (const int32_t code = sheet->CanEditCells(r.col, r.row, int32_t(col2), int32_t(row2))) {
        ShowDisallowedError(code);
        return;
    }
    if (!m_viewController)
        return;
    if (const int32_t code = m_viewController->perform(GridCommand::kClear, false, r)) {
        ShowDisallowedError(code);
        return;
    }
    m_viewController->perform(GridCommand::kClear, true, r);
    redraw();
}

void GridView::deleteRowsOrColumns()
{
    if (!m_viewController)
        return;
    // A copy, so the trial, the deletion and the new selection work from the same region even if
    // m_selectedRegion changes in between.
    const Region r = m_selectedRegion;
    if (const int32_t code = m_viewController->perform(GridCommand::kDelete, false, r)) {
        ShowDisallowedError(code);
        return;
    }
    m_viewController->perform(GridCommand::kDelete, true, r);
    // Shrinks the selection to the one cell at the region's start, with both whole-line flags off.
    // Note that RegionMake takes the row first, unlike the sheet's calls, which take the column
    // first.
    m_viewController->doSelectRegion(RegionMake(r.row, r.col, 1, 1, false, false));
    recalculateContentSize();
    redraw();
}

// Answers only for a single selected cell. The position is checked against the grid before the
// cell is fetched, and a block, a whole row or a whole column gives null.
SpreadsheetHyperlink* GridView::getHyperlinkAtSelectedRegion() const
{
    const Region& r = m_selectedRegion;
    Worksheet* sheet = worksheet();
    if (!sheet || r.rowSelected || r.colSelected || r.rowExtent != 1 || r.colExtent != 1)
        return nullptr;
    Cell* cell = sheet->IsInsideGrid(r.col, r.row) ? sheet->GetCell(r.col, r.row) : nullptr;
    return cell ? cell->GetHyperlink() : nullptr;
}

bool GridView::shouldPerformHyperLinkAction() const
{
    SpreadsheetHyperlink* link = getHyperlinkAtSelectedRegion();
    return link && m_viewController && m_viewController->isHyperlinkSupported(link);
}

void GridView::openFieldURL()
{
    // The link is looked up afresh rather than kept from the time the menu opened, so the cell
    // selected now decides, and nothing happens if it has no link.
    if (SpreadsheetHyperlink* link = getHyperlinkAtSelectedRegion())
        if (m_viewController)
            m_viewController->launchHyperlink(link);
}

// The column title followed by the row title. The result serves as the key of a position in
// m_autoFillCoveredCells, so saving and restoring must both build it here.
std::u16string GridView::cellTitle(int32_t col, int32_t row) const
{
    std::u16string title(WorkSheetViewController::columnTitleAtIndex(col)->View());
    title += WorkSheetViewController::rowTitleAtIndex(row)->View();
    return title;
}

// Visits count cells from the start, rightwards or downwards: column 2, row 5, count 3, horizontal
// gives (2, 5), (3, 5) and (4, 5). A missing map means no visits, so visitors may use
// m_autoFillCoveredCells without testing it.
void GridView::forEachFillPosition(int32_t col, int32_t row, int32_t count, bool horizontal,
    const std::function<void(Worksheet&, int32_t, int32_t, const std::u16string&)>& visit)
{
    Worksheet* sheet = worksheet();
    if (!sheet || !m_autoFillCoveredCells)
        return;
    for (int32_t i = 0; i < count; ++i) {
        // Added in 64 bits, so a start near the integer limit reaches IsInsideGrid unwrapped. The
        // first position outside the grid ends the walk.
        const int64_t c = horizontal ? int64_t(col) + i : col, r = horizontal ? row : int64_t(row) + i;
        if (!sheet->IsInsideGrid(c, r))
            break;
        visit(*sheet, int32_t(c), int32_t(r), cellTitle(int32_t(c), int32_t(r)));
    }
}

// Must run before the fill writes, since it saves what the cells hold at that moment.
void GridView::rememberCoveredCells(int32_t col, int32_t row, int32_t count, bool horizontal)
{
    forEachFillPosition(
        col, row, count, horizontal, [this](Worksheet& sheet, int32_t c, int32_t r, const std::u16string& title) {
            // A position remembered once keeps its first cell: that is what
            // stood there before the fill.
            if (m_autoFillCoveredCells->count(title))
                return;
            // Stores a separate cell, so later edits of the live one do not alter it. An empty
            // position gets a null entry, which still counts as remembered: a second pass will not
            // mistake filled content for the original.
            Cell* cell = sheet.GetCell(c, r);
            (*m_autoFillCoveredCells)[title] = cell ? RefPtr<Cell>(Cell::Create(&sheet, *cell, true)) : nullptr;
        });
}

// Undoes the fill where it no longer reaches: empties the position, then puts back the remembered
// cell if there was one.
void GridView::replaceUncoveredCells(int32_t col, int32_t row, int32_t count, bool horizontal)
{
    forEachFillPosition(
        col, row, count, horizontal, [this](Worksheet& sheet, int32_t c, int32_t r, const std::u16string& title) {
            // A null entry and a missing one come out the same here, and the position is simply
            // left empty.
            auto found = m_autoFillCoveredCells->find(title);
            Cell* stored = found != m_autoFillCoveredCells->end() ? found->second.get() : nullptr;
            // Put back through the sheet's mirrored edits, so a save holds it.
            sheet.EmptyCell(c, r, 0);
            if (stored) {
                // The sheet receives a fresh copy and not the remembered cell itself, whose entry
                // is erased below.
                Ref<Cell> copy = Cell::Create(&sheet, *stored, true);
                sheet.SetCell(c, r, copy.get());
                sheet.LowLevelSetCellValue(c, r, copy.get());
            }
            // Once restored, the position is forgotten, so a fill that covers it again remembers
            // its content anew. The walk goes over positions and not over the map, so erasing here
            // does not disturb it.
            if (found != m_autoFillCoveredCells->end())
                m_autoFillCoveredCells->erase(found);
        });
}

// ---- Edit menu

void GridView::showMenu()
{
    std::vector<UIMenuItem> items;
    // A read-only grid puts only the link command in the menu, which agrees with what
    // canPerformAction allows there.
    if (m_readOnly) {
        items.push_back(UIMenuItem::itemWithTitle(Localized(u"Go to"), "openFieldURL"));
    } else {
        // Two items share the title Insert. canPerformAction tells them apart by whether whole
        // columns or whole rows are selected.
        items = { UIMenuItem::itemWithTitle(Localized(u"Insert"), "insertColumns"),
            UIMenuItem::itemWithTitle(Localized(u"Insert"), "insertRows"),
            UIMenuItem::itemWithTitle(Localized(u"Clear"), "clearCells"),
            UIMenuItem::itemWithTitle(Localized(u"Delete"), "deleteRowsOrColumns"),
            UIMenuItem::itemWithTitle(Localized(u"Fill"), "autofill"),
            UIMenuItem::itemWithTitle(Localized(u"Go to"), "openFieldURL") };
    }
    UIMenuController::sharedMenuController().setMenuItems(std::move(items));
    // Watches for the menu closing only while a keyboard is in use. The flag stops a second
    // showMenu from registering another observer before menuWasHidden has removed the first.
    if (m_viewController && (m_viewController->keyboardVisible() || m_viewController->hardwareKeyboardInUse())
        && !m_observingMenuHide) {
        m_observingMenuHide = true;
        GridView* self = this;
        NotificationCenter::Default().AddObserver(this, &UIMenuController::kDidHideMenuNotification(), nullptr,
            [self](const Notification&) { self->menuWasHidden(); });
    }
    if (isFirstResponder()) {
        showMenuAtSelectedRange();
        return;
    }
    becomeFirstResponder();
    // A grid that has only just become first responder waits 0.2 seconds before showing its menu.
    // hideMenu can still cancel the wait.
    UIApplication::runLoop().PerformAfterDelay(*this, "showMenuAtSelectedRange", kMenuDelaySeconds,
        [](Object& target) { static_cast<GridView&>(target).showMenuAtSelectedRange(); });
}

void GridView::showMenuAtSelectedRange()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    // The grid is recorded as the target view, and hideMenu relies on this to recognise its own
    // menu.
    menu.setTargetRect(rectFromRegion(m_selectedRegion), this);
    menu.setMenuVisible(true, true);
    // Drawn over the window, as a person sees it.
    menu.showCallout();
}

void GridView::hideMenu()
{
    // Cancelling comes first, or a menu still waiting for its delay would open after it was meant
    // to be hidden.
    UIApplication::runLoop().CancelPerforms(*this);
    UIMenuController& menu = UIMenuController::sharedMenuController();
    // The menu controller is shared, so a menu that points at another view is left alone.
    if (menu.isMenuVisible() && menu.targetView() == this)
        menu.setMenuVisible(false, false);
}

// Works once per registration: it clears the flag and removes the observer, so the next showMenu
// can register again.
void GridView::menuWasHidden()
{
    if (!m_observingMenuHide)
        return;
    m_observingMenuHide = false;
    NotificationCenter::Default().RemoveObserver(this);
}

// ---- New objects

RefPtr<BaseOfficeDocumentFrameView> GridView::insertDorvelObject(KelmoObjectBase* object)
{
    RefPtr<BaseOfficeDocumentFrameView> frame = FloatingItemContainerView::insertDorvelObject(object);
    // A failed insertion leaves frame null. The cast then gives null as well, and null is
    // returned.
    if (auto* diagram = dynamic_cast<DiagramFrameView*>(frame.get()))
        diagram->setChildPositionsRelativeToParent(true);
    return frame;
}

// The middle of the view's bounds, in view units. Callers convert it to the sheet's logical units
// themselves.
GraphicsPoint GridView::GetAppropriatePositionForNewObject() const
{
    const GraphicsRect b = bounds();
    return { b.x + b.width / 2, b.y + b.height / 2 };
}

// The steps depend on one another: the extent must be set before placeNewObjectOnSheet, which
// reads it, and the frame is made only once the sheet has accepted the object. Null means that
// nothing became the active frame.
RefPtr<BaseOfficeDocumentFrameView> GridView::insertDorvelObjectFromObject(KelmoObjectBase* object)
{
    if (!object)
        return nullptr;
    const GraphicsPoint centre = GetAppropriatePositionForNewObject();
    const double cx = LogicalUnitFromUnit(centre.x), cy = LogicalUnitFromUnit(centre.y);
    const double frameWidth = LogicalUnitFromUnit(frame().width);
    // A shape starts as a square a quarter of the view wide, a picture at half the width with its
    // own proportions. In a view 9 units wide, a shape is 2.25 by 2.25 and a picture of 1200 by
    // 800 pixels is 4.5 by 3.
    double w = frameWidth / 4, h = w;
    if (auto* image = dynamic_cast<KelmoImage*>(object)) {
        w = frameWidth / 2;
        h = w;
        // The stored sides are 16-bit; read them unsigned, so a picture
        // wider than 32,767 stays positive, and a side of 0 gives a square.
        if (ImageAttributes1* attributes = image->GetImageAttributes()) {
            const uint32_t pw = uint16_t(attributes->m_uiOriginalWidth);
            const uint32_t ph = uint16_t(attributes->m_uiOriginalHeight);
            if (pw > 0 && ph > 0)
                h = w * double(ph) / double(pw);
        }
    }
    const double left = cx - w / 2, top = cy - h / 2;
    object->SetExtent(left, top, left + w, top + h);
    QuvAdaptors::applyDefaultInset(*object);
    if (!placeNewObjectOnSheet(*object))
        return nullptr;
    RefPtr<BaseOfficeDocumentFrameView> frameView = insertDorvelObject(object);
    if (!frameView)
        return nullptr;
    setActiveFrameView(frameView.get());
    return frameView;
}

// Gives null if the picture cannot be encoded as PNG or the sheet will not take it. Unlike
// insertDorvelObjectFromObject, this does not make the new frame active; insertImage does that.
RefPtr<BaseOfficeDocumentFrameView> GridView::makeImageFrameAtPoint(GraphicsPoint point, const UIImage& picture)
{
    const GraphicsImage& bitmap = picture.GetCGImage();
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(bitmap);
    if (png.empty())
        return nullptr;
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    attributes->SetData(Data::Create(std::move(png)).get());
    attributes->m_type = ImageAttributes1::kImagePNG;
    // Sides above 65,535 are held to that limit, then kept as the same 16 bits in a signed field.
    // A width of 40,000 is stored as -25,536 and must be read back as unsigned.
    attributes->m_uiOriginalWidth = int16_t(uint16_t(std::clamp(bitmap.GetWidth(), 0, 65535)));
    attributes->m_uiOriginalHeight = int16_t(uint16_t(std::clamp(bitmap.GetHeight(), 0, 65535)));
    Ref<KelmoImage> image = KelmoImage::Create(nullptr, nullptr);
    image->SetImage(attributes.get());
    // A pixel to a point (the picture was shrunk to the width it should
    // show at), centred at the point; a side of no pixels keeps one point.
    const double w = std::max(bitmap.GetWidth(), 1) / 72.0, h = std::max(bitmap.GetHeight(), 1) / 72.0;
    // Sizes are in inches here, 72 points to one: a picture of 144 by 72 pixels is 2 by 1. Centred
    // on logical point (5, 4), its left is 4 and its top 3.5.
    const double left = LogicalUnitFromUnit(point.x) - w / 2, top = LogicalUnitFromUnit(point.y) - h / 2;
    image->SetExtent(left, top, left + w, top + h);
    if (!placeNewObjectOnSheet(*image))
        return nullptr;
    return addImageFrameFromDorvelImage(image.get());
}

bool GridView::placeNewObjectOnSheet(KelmoObjectBase& object)
{
    Worksheet* sheet = worksheet();
    // Having no sheet counts as success, so the callers still go on to make a frame. False means
    // only that the sheet refused the object.
    if (!sheet)
        return true;
    double left = 0, top = 0, right = 0, bottom = 0;
    object.GetExtent(&left, &top, &right, &bottom);
    if (!sheet->InsertFloatingObject(object, left, top, right, bottom))
        return false;
    // Brings the grid's revision level with the sheet's, so the grid's own insertion does not show
    // up as a difference between the two.
    m_floatingObjectsRevision = sheet->GetFloatingObjectsRevision();
    return true;
}

RefPtr<BaseOfficeDocumentFrameView> GridView::insertImage(const UIImage& picture)
{
    RefPtr<BaseOfficeDocumentFrameView> frameView
        = makeImageFrameAtPoint(GetAppropriatePositionForNewObject(), picture);
    // Only a frame that was really made becomes active, so a failed insertion leaves the current
    // one as it is.
    if (frameView)
        setActiveFrameView(frameView.get());
    return frameView;
}

} // namespace kelmo
