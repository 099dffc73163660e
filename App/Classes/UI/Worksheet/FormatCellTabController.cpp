/*
 * Builds the four-tab panel and carries cell attributes between the grid controller and the pages.
 * setController reads the selected region into the pages, marking what differs across the cells as
 * indeterminate or with a sentinel such as -1 or -3. The pages then collect the user's edits along
 * with changed flags, and writeChanges turns those into grid calls for the same region. The region
 * therefore has to be set before setController runs. Save and Cancel share one ended flag, so the
 * first of them to run finishes the panel and later taps do nothing.
 */
#include "App/Classes/UI/Worksheet/FormatCellTabController.h"

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Worksheet/FormatCellAlign.h"
#include "App/Classes/UI/Worksheet/FormatCellSize.h"
#include "App/Classes/UI/Worksheet/FormatCellStyle.h"
#include "App/Classes/UI/Worksheet/FormatCellType.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"

#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

std::string PanelText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The currencies the number-format page offers: a symbol and where it
// stands; any other code reads as no definite symbol.
bool RepresentedCurrency(int32_t code, char16_t& symbol, bool& prefix)
{
    // Prefix is the default, and code 69 alone turns it off: 68 and 69 give the same symbol,
    // before the amount for 68 and after it for 69. For an unlisted code the symbol is left as the
    // caller passed it.
    prefix = true;
    switch (code) {
    case -1: // none: the page's "$" for a type turned Currency
    case 26:
        symbol = u'$';
        return true;
    case 47:
        symbol = u'\u00A3';
        return true;
    case 51:
        symbol = u'\u00A5';
        return true;
    case 68:
        symbol = u'\u20AC';
        return true;
    case 69:
        symbol = u'\u20AC';
        prefix = false;
        return true;
    default:
        return false;
    }
}

// Cuts toward zero, so 64.8 becomes 64. NaN and infinity give 0, and the clamp comes before the
// cast because converting an out-of-range double to int32_t is undefined.
int32_t Truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int32_t(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

} // namespace

Ref<FormatCellTabController> FormatCellTabController::init()
{
    Ref<FormatCellTabController> panel = adoptRef(new FormatCellTabController());
    panel->build();
    return panel;
}

FormatCellTabController::~FormatCellTabController()
{
    m_formatCellStylePage = nullptr;
    m_formatCellTypePage = nullptr;
    m_formatCellSizePage = nullptr;
    m_formatCellAlignPage = nullptr;
}

// The pages and both buttons must exist before the tab table below, which takes bare pointers to
// the pages and hands the buttons to each of them.
void FormatCellTabController::build()
{
    m_formatCellStylePage = FormatCellStyle::object();
    m_formatCellTypePage = FormatCellType::object();
    m_formatCellSizePage = FormatCellSize::object();
    m_formatCellAlignPage = FormatCellAlign::object();
    // The button handlers capture this bare pointer, so the buttons, which the panel owns, add no
    // reference back to it through the capture.
    FormatCellTabController* self = this;
    m_saveButton = UIBarButtonItem::itemWithTitle(
        PanelText(u"Save"), UIBarButtonItem::Style::kDone, [self](UIBarButtonItem&) { self->updateModelData(); });
    m_cancelButton = UIBarButtonItem::itemWithTitle(
        PanelText(u"Cancel"), UIBarButtonItem::Style::kPlain, [self](UIBarButtonItem&) { self->cancel(); });
    struct Tab {
        UIViewController* page;
        const char16_t* title;
        const char* image;
    };
    const Tab tabs[] = {
        { m_formatCellStylePage.get(), u"Style", "cellstyle.png" },
        { m_formatCellTypePage.get(), u"Type", "celltype.png" },
        { m_formatCellSizePage.get(), u"Size", "cellsize.png" },
        { m_formatCellAlignPage.get(), u"Align", "cellalign.png" },
    };
    std::vector<Ref<UIViewController>> stacks;
    for (const Tab& tab : tabs) {
        Ref<TintedNavigationController> navigation
            = TintedNavigationController::controllerWithRootViewController(*tab.page);
        navigation->title = PanelText(tab.title);
        navigation->tabBarItem = UITabBarItem::Create(navigation->title, imageNamed(tab.image));
        // The same two button objects go onto all four pages, so Save or Cancel acts on the whole
        // panel whichever tab is showing.
        tab.page->setNavigationItemRightBarButtonItem(m_saveButton.get());
        tab.page->setNavigationItemLeftBarButtonItem(m_cancelButton.get());
        stacks.push_back(std::move(navigation));
    }
    setViewControllers(std::move(stacks));
    setSelectedIndex(0);
}

void FormatCellTabController::viewDidLoad()
{
    UITabBarController::viewDidLoad();
    // Opaque, so the screen beneath a full-screen panel does not show
    // through its translucent bars.
    if (UIView* root = viewIfLoaded())
        root->setBackgroundColor(UITableView::groupedBackgroundColor());
}

// Looks the style up in a table of minus, red and brackets: style 1 sets minus alone, and style 4
// sets red and brackets. The indeterminate mark is put on all three flags alike, because
// writeChanges needs the three definite before it turns them back into a style.
void FormatCellTabController::setNegativeStyle(int32_t style, bool indeterminate)
{
    FormatCellType& type = *m_formatCellTypePage;
    struct Flags {
        int32_t minus, red, brackets;
    };
    static constexpr Flags kStyles[] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0, 1, 1 } };
    if (style < 1 || style > 4) {
        BasicAssertFailed("0", __FILE_NAME__, __LINE__, __func__);
        // A style the page cannot show is no style the page may write.
        type.setShowNegativeSymbol(ValueObjectMake(0, true));
        type.setShowRedNegatives(ValueObjectMake(0, true));
        type.setShowBracketNegatives(ValueObjectMake(0, true));
        return;
    }
    const Flags& flags = kStyles[style - 1];
    type.setShowNegativeSymbol(ValueObjectMake(flags.minus, indeterminate));
    type.setShowRedNegatives(ValueObjectMake(flags.red, indeterminate));
    type.setShowBracketNegatives(ValueObjectMake(flags.brackets, indeterminate));
}

// Reverses the table in setNegativeStyle, testing brackets first because red can accompany them:
// red with brackets gives 4, brackets alone 3, minus 1, red alone 2. Combinations outside the
// table are reported, and the branch taken still decides the number. The flags are read without
// regard to their indeterminate marks, so the caller has to check those first.
int32_t FormatCellTabController::negativeStyleFromPage() const
{
    const FormatCellType& type = *m_formatCellTypePage;
    const bool minus = ValueObjectValue(type.showNegativeSymbol()) != 0;
    const bool red = ValueObjectValue(type.showRedNegatives()) != 0;
    const bool brackets = ValueObjectValue(type.showBracketNegatives()) != 0;
    if (brackets) {
        if (minus)
            BasicAssertFailed(
                "!ValueObjectValue(_formatCellTypePage.showNegativeSymbol)", __FILE_NAME__, __LINE__, __func__);
        return red ? 4 : 3;
    }
    if (minus) {
        if (red)
            BasicAssertFailed(
                "!ValueObjectValue(_formatCellTypePage.showRedNegatives)", __FILE_NAME__, __LINE__, __func__);
        return 1;
    }
    if (!red)
        BasicAssertFailed("ValueObjectValue(_formatCellTypePage.showRedNegatives)", __FILE_NAME__, __LINE__, __func__);
    return 2;
}

// Null is stored as well: the pages keep what they have, and a later Save writes nothing.
void FormatCellTabController::setController(GridController* controller)
{
    m_gridController = controller;
    if (!controller)
        return;
    GridController& grid = *controller;
    FormatCellStyle& style = *m_formatCellStylePage;
    FormatCellType& type = *m_formatCellTypePage;
    FormatCellSize& size = *m_formatCellSizePage;
    FormatCellAlign& align = *m_formatCellAlignPage;
    // One flag serves all the reads below. Each grid call that is passed its address reports there
    // whether the cells agree, so the result must be used before the next such call.
    bool same = true;
    Region region = m_selectedRegion;
    // 1-4: the Style page.
    const uint32_t fill = grid.cellBackgroundColorAtRegion(region, &same);
    // A mixed colour is not passed on, so the page keeps the value it had, which is 0 on a newly
    // made page.
    if (same)
        style.setBackgroundColor(fill);
    const uint32_t text = grid.cellTextColorAtRegion(region, &same);
    if (same)
        style.setTextColor(text);
    const bool bold = grid.cellBoldAtRegion(region, &same);
    // Maps true to segment 0 and false to segment 1; -1 stands for cells that differ and selects
    // neither segment.
    style.setBoldSelectedIndex(same ? segmentIndexFromBool(bold) : -1);
    const bool italic = grid.cellItalicAtRegion(region, &same);
    style.setItalicSelectedIndex(same ? segmentIndexFromBool(italic) : -1);
    // 5-12: the number-format page.
    const int32_t cellType = grid.cellTypeAtRegion(region, &same);
    // -3 marks a selection of mixed types. writeChanges tests for it and then does not set a type.
    type.setCellType(same ? cellType : -3);
    const bool thousands = grid.cellThousandSeparatorAtRegion(region, &same);
    type.setShow1000Separator(ValueObjectMake(thousands ? 1 : 0, !same));
    const int32_t decimals = grid.cellDecimalPlacesAtRegion(region, &same);
    // The chooser offers 0 to 9; a count past it is no value to show.
    type.setDecimalPlaces(ValueObjectMake(decimals, !same || decimals < 0 || decimals > 9));
    const int32_t negative = grid.cellNegativeStyleAtRegion(region, &same);
    setNegativeStyle(negative, !same);
    const bool prefix = grid.cellPrefixCurrencyAtRegion(region, &same);
    // The grid's prefix flag feeds the page's showCurrencySymbol and goes back through
    // setCellPrefixCurrency on Save. Which side the symbol stands on is a separate value, taken
    // from RepresentedCurrency below.
    type.setShowCurrencySymbol(ValueObjectMake(prefix ? 1 : 0, !same));
    // The grid controller reads every currency it lacks as "$"; the code
    // tells those apart, so they show as no symbol.
    const int32_t code = grid.cellCurrencyCodeAtRegion(region, &same);
    // Null is passed for the flag so that the answer for the currency code survives; the lines
    // below still need it. RepresentedCurrency then replaces the symbol for a code it knows.
    char16_t symbol = grid.cellCurrencySymbolAtRegion(region, nullptr);
    bool before = true;
    const bool represented = RepresentedCurrency(code, symbol, before);
    type.setCurrencySymbol(ValueObjectMake(int32_t(symbol), !same || !represented));
    if (same && represented)
        type.setIsPrefixCurrencySymbol(before);
    // The last argument is false for these plain reads; the same two calls are repeated with true
    // further down when neither finds a format.
    const int32_t date = grid.dateFormatTypeAtRegion(region, &same, false);
    type.setDateFormat(ValueObjectMake(date, !same));
    const int32_t time = grid.timeFormatTypeAtRegion(region, &same, false);
    type.setTimeFormat(ValueObjectMake(time, !same));
    // 13: a combined date-and-time format opens as "Date / Time".
    if (type.cellType() == 3 && ValueObjectValue(type.dateFormat()) == -1
        && ValueObjectValue(type.timeFormat()) == -1) {
        // Reached when the type is 3 and both plain reads gave -1. If both combined reads then
        // give a format, the type becomes 5, which writeChanges saves with a single call for date
        // and time. If either is still -1, the type stays 3.
        const int32_t combinedDate = grid.dateFormatTypeAtRegion(region, &same, true);
        type.setDateFormat(ValueObjectMake(combinedDate, !same));
        const int32_t combinedTime = grid.timeFormatTypeAtRegion(region, &same, true);
        type.setTimeFormat(ValueObjectMake(combinedTime, !same));
        if (ValueObjectValue(type.dateFormat()) != -1 && ValueObjectValue(type.timeFormat()) != -1)
            type.setCellType(5);
    }
    // 14-17: the Alignment page.
    const int32_t horizontal = grid.cellHAlignAtRegion(region, &same);
    // The four alignment values carry their mixed state in the indeterminate mark, which
    // alignWritten later checks together with the user's change.
    align.setHorizAlign(ValueObjectMake(horizontal, !same));
    const int32_t vertical = grid.cellVAlignAtRegion(region, &same);
    align.setVertAlign(ValueObjectMake(vertical, !same));
    const bool merged = grid.cellsMergedAtRegion(region, &same);
    align.setMergeCells(ValueObjectMake(merged ? 1 : 0, !same));
    const bool wrap = grid.cellsWrapAtRegion(region, &same);
    align.setWrapText(ValueObjectMake(wrap ? 1 : 0, !same));
    // 18-19: the first column and row only.
    if (Worksheet* sheet = grid.currentWorksheet()) {
        // Both sizes are marked indeterminate even when the selection is uniform, since just the
        // first column and row are read. Saving them hangs on the page's dirty flags instead.
        // Without a current worksheet the page keeps its values.
        size.setCellWidth(ValueObjectMake(Truncated(sheet->GetColWidth(region.col)), true));
        size.setCellHeight(ValueObjectMake(Truncated(sheet->GetRowHeight(region.row)), true));
    }
}

// Needs a grid controller; updateModelData checks for one before this can run. The type is written
// ahead of the formats that belong to it.
void FormatCellTabController::writeChanges()
{
    GridController& grid = *m_gridController;
    const FormatCellStyle& style = *m_formatCellStylePage;
    const FormatCellType& type = *m_formatCellTypePage;
    const FormatCellSize& size = *m_formatCellSizePage;
    const FormatCellAlign& align = *m_formatCellAlignPage;
    const Region region = m_selectedRegion;
    if (style.backgroundColorChangedByUser())
        grid.setCellBackgroundColor(style.backgroundColor(), region);
    if (style.textColorChangedByUser())
        grid.setCellTextColor(style.textColor(), region);
    // The flag alone is not enough: boolFromSegmentIndex would read -1 as false and write that to
    // the cells.
    if (style.boldChangedByUser() && style.boldSelectedIndex() != -1)
        grid.setCellBold(boolFromSegmentIndex(style.boldSelectedIndex()), region);
    if (style.italicChangedByUser() && style.italicSelectedIndex() != -1)
        grid.setCellItalic(boolFromSegmentIndex(style.italicSelectedIndex()), region);
    const int32_t cellType = type.cellType();
    const bool typeChanged = type.changedByUser(FormatCellType::kChangedCellType);
    // A value is written when the user picked it, or when the user picked
    // the type and the value shows, definite, among that type's options.
    const auto written = [&](ValueObject v, FormatCellType::Changed which, bool shown) {
        // Example: the user changes the type to 2 and leaves a definite count of 2 decimals alone.
        // The count is still written, because type 2 shows it. Had the type not been touched, the
        // count would stay out. An indeterminate value is never written, whichever flags are set.
        return !ValueObjectIndeterminate(v) && (type.changedByUser(which) || (typeChanged && shown));
    };
    // With mixed types still unresolved no type is written, but a value the user picked can still
    // go out below through its own flag.
    if (cellType == -3)
        std::fprintf(stderr, "check this code path\n");
    else if (typeChanged)
        grid.setCellType(cellType, region);
    if (written(type.show1000Separator(), FormatCellType::kChangedThousandSeparator, cellType == 1))
        grid.setCellThousandSeparator(ValueObjectValue(type.show1000Separator()) != 0, region);
    // Types 1, 2 and 6 count as showing decimals; the thousands separator above counts for type 1
    // alone.
    const bool hasDecimals = cellType == 1 || cellType == 2 || cellType == 6;
    if (written(type.decimalPlaces(), FormatCellType::kChangedDecimalPlaces, hasDecimals))
        grid.setCellDecimalPlaces(ValueObjectValue(type.decimalPlaces()), region);
    const ValueObject dateFormat = type.dateFormat(), timeFormat = type.timeFormat();
    // -1 is a definite value meaning that no format was found, so it has to be ruled out
    // separately from the indeterminate mark.
    const bool dateKnown = !ValueObjectIndeterminate(dateFormat) && ValueObjectValue(dateFormat) != -1;
    const bool timeKnown = !ValueObjectIndeterminate(timeFormat) && ValueObjectValue(timeFormat) != -1;
    const bool dateChanged = typeChanged || type.changedByUser(FormatCellType::kChangedDateFormat);
    const bool timeChanged = typeChanged || type.changedByUser(FormatCellType::kChangedTimeFormat);
    // Type 3 writes the date format, type 4 the time format, and type 5 both in one call. For type
    // 5 a change to either half is enough, but both halves must be known, because the unchanged
    // one is sent along with it.
    if (cellType == 3 && dateKnown && dateChanged)
        grid.setDateFormatType(ValueObjectValue(dateFormat), region);
    else if (cellType == 4 && timeKnown && timeChanged)
        grid.setTimeFormatType(ValueObjectValue(timeFormat), region);
    else if (cellType == 5 && dateKnown && timeKnown && (dateChanged || timeChanged))
        grid.setDateTimeFormatType(ValueObjectValue(dateFormat), ValueObjectValue(timeFormat), region);
    const bool negativeShown = cellType == 1 || cellType == 2;
    // All three flags must be definite, the third being checked inside written, because
    // negativeStyleFromPage reads their bare values.
    if (!ValueObjectIndeterminate(type.showRedNegatives()) && !ValueObjectIndeterminate(type.showNegativeSymbol())
        && written(type.showBracketNegatives(), FormatCellType::kChangedNegativeFormat, negativeShown))
        grid.setCellNegativeStyle(negativeStyleFromPage(), region);
    // One decision covers both currency calls, so the prefix flag and the symbol are written under
    // the same condition, the first also needing its own definite value.
    const bool currencyWritten = written(type.currencySymbol(), FormatCellType::kChangedCurrencySymbol, cellType == 2);
    if (currencyWritten && !ValueObjectIndeterminate(type.showCurrencySymbol()))
        grid.setCellPrefixCurrency(ValueObjectValue(type.showCurrencySymbol()) != 0, region);
    if (currencyWritten)
        grid.setCellCurrencySymbol(
            char16_t(ValueObjectValue(type.currencySymbol()) & 0xFFFF), region, type.isPrefixCurrencySymbol());
    // Simpler than written above: a new cell type plays no part here, so an alignment value goes
    // out just when the user changed it and it is definite.
    const auto alignWritten = [&](ValueObject v, FormatCellAlign::Changed which) {
        return !ValueObjectIndeterminate(v) && align.changedByUser(which);
    };
    if (alignWritten(align.horizAlign(), FormatCellAlign::kChangedHorizAlign))
        grid.setCellHAlign(ValueObjectValue(align.horizAlign()), region);
    if (alignWritten(align.vertAlign(), FormatCellAlign::kChangedVertAlign))
        grid.setCellVAlign(ValueObjectValue(align.vertAlign()), region);
    if (alignWritten(align.mergeCells(), FormatCellAlign::kChangedMergeCells))
        grid.setCellsMerged(ValueObjectValue(align.mergeCells()) != 0, region);
    if (alignWritten(align.wrapText(), FormatCellAlign::kChangedWrapText))
        grid.setCellsWrap(ValueObjectValue(align.wrapText()) != 0, region);
    // The dirty flag decides alone, as setController marks the sizes indeterminate. The max keeps
    // a negative number from wrapping in the unsigned cast, where -1 would become 4294967295.
    if (size.widthDirty())
        grid.setColWidths(uint32_t(std::max(ValueObjectValue(size.cellWidth()), 0)), region);
    if (size.heightDirty())
        grid.setRowHeights(uint32_t(std::max(ValueObjectValue(size.cellHeight()), 0)), region);
}

// The flag is set before the dismissal, so a tap arriving while that runs is already turned away.
// A panel that was not presented is marked ended without being dismissed.
void FormatCellTabController::end()
{
    m_ended = true;
    if (presentingViewController())
        dismissViewControllerAnimated(true);
}

bool FormatCellTabController::updateModelData()
{
    // A second tap while the panel goes writes nothing more.
    if (m_ended)
        return false;
    // Dismissing the panel or running the exit action may drop the last outside reference, while
    // members are still read after both the dismissal and the write step. This reference keeps the
    // object alive until the method returns.
    Ref<FormatCellTabController> keep(*this);
    end();
    bool wrote = false;
    if (m_gridController) {
        // The opener's step decides whether and when the writes run, and its answer becomes the
        // result. The lambda captures this without a reference, so the step has to run it before
        // returning and must not store it for later.
        if (m_writeStep)
            wrote = m_writeStep([this] { writeChanges(); });
        else {
            writeChanges();
            wrote = true;
        }
    }
    // Sent after the writes, so the target sees the grid as Save left it. It is sent even when the
    // opener refused or there was no grid controller; the outcome is told through the return value
    // alone.
    if (m_exitPageAction)
        m_exitPageAction(m_exitPageTarget, *this);
    return wrote;
}

// Takes the same path as Save without the write step, including the reference that holds the panel
// through the dismissal and the exit action.
void FormatCellTabController::cancel()
{
    if (m_ended)
        return;
    Ref<FormatCellTabController> keep(*this);
    end();
    if (m_exitPageAction)
        m_exitPageAction(m_exitPageTarget, *this);
}

} // namespace kelmo
