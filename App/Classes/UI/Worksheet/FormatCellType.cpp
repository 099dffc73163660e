/*
 * Drives a table whose shape follows from m_cellType: section 0 holds the type row, section 1 the
 * options of that type. A tap builds the selectable rows and pushes a chooser; when the chooser
 * exits, its action finds the matching update method, which writes the member, raises a flag in
 * m_changed, pops the chooser and reloads the table. The thousands separator skips that path and
 * writes its value straight from a segmented control. Row positions are decided separately where
 * rows are counted, drawn and tapped, so a change to one needs the same change in the others.
 */
#include "App/Classes/UI/Worksheet/FormatCellType.h"
#include "App/Classes/UI/Worksheet/FormatCellPageView.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Engine/Base/Helpers/MobileHelperCurrency.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UISegmentedControl.h"

#include <string>

namespace kelmo {

namespace {

// Colours are packed with red in the high byte and alpha in the low one, so both are fully opaque.
constexpr uint32_t kBlack = 0x000000FF;
constexpr uint32_t kRed = 0xFF0000FF;

std::u16string TypeText(std::u16string_view key)
{
    // The text is copied into a string the caller owns, so it does not depend on how long the
    // looked-up object lives.
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

std::u16string Decimal(int64_t value)
{
    const std::string digits = std::to_string(value);
    // The digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

// An indeterminate value shows the empty text.
std::u16string Shown(ValueObject v, std::u16string text)
{
    // The text argument is already built when this test runs, so callers format the value even
    // when it is indeterminate and the result is dropped here.
    return ValueObjectIndeterminate(v) ? std::u16string() : text;
}

bool HasOptions(int32_t type)
{
    // General (0), Text (7) and the mixed selection (-3) fall outside the range and get no second
    // section.
    return type >= 1 && type <= 6;
}

// The rows of section 1, by cell type.
long OptionRows(int32_t type)
{
    // Number has decimals, negatives and separator; Currency has the symbol in place of the
    // separator. Date/Time (5) has a date row above a time row, and the remaining option types
    // have a single row.
    switch (type) {
    case 1:
    case 2:
        return 3;
    case 3:
    case 4:
    case 6:
        return 1;
    case 5:
        return 2;
    default:
        return 0;
    }
}

bool IsSeparatorRow(int32_t type, UIIndexPath path)
{
    // Row 2 also exists for type 2, where it is the currency symbol, so the type has to be part of
    // the test.
    return type == 1 && path.section == 1 && path.row == 2;
}

} // namespace

Ref<FormatCellType> FormatCellType::initWithNibName()
{
    Ref<FormatCellType> page = adoptRef(new FormatCellType());
    // The title is kept as UTF-8 while the localized text is UTF-16, hence the detour through
    // String.
    page->title = String::Create(TypeText(u"Type"))->UTF8();
    page->m_isPrefixCurrencySymbol = true;
    return page;
}

FormatCellType::~FormatCellType()
{
    // A chooser can be held elsewhere and outlive the page. Clearing its target here keeps a later
    // exit from being sent to a page that is gone. Fields whose row was never tapped are still
    // null.
    for (GenericChooserViewController* chooser :
        { m_cellTypeChooser.get(), m_decimalPlacesChooser.get(), m_negativeFormatChooser.get(),
            m_currencySymbolChooser.get(), m_dateFormatChooser.get(), m_timeFormatChooser.get() })
        if (chooser)
            chooser->setExitPageTarget(nullptr);
}

void FormatCellType::loadView()
{
    FormatCellPageView page = MakeFormatCellPageView(parentViewController(), *this, *this);
    // The table is kept because returnFromChooser has to reload it after a pick.
    m_myTableView = page.table;
    setView(page.root);
}

// ---- Negative formats

void FormatCellType::SetMembersFromNegativeFormat(int32_t format)
{
    struct Flags {
        int32_t red, minus, brackets;
    };
    // The index is the format number. Format 3, for example, is { 1, 0, 1 }: red and brackets
    // without a minus, which GetNegativeFormatFromMembers turns back into 3. The two must stay
    // inverse to each other.
    static constexpr Flags kFormats[] = { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, { 1, 0, 1 } };
    // GetNegativeFormatFromMembers returns -1 for mixed flags, so handing its result back here
    // leaves them mixed.
    if (format == -1)
        return;
    // Keeps the index inside kFormats; after the assertion the flags stay as they were.
    if (format < 0 || format > 3) {
        BasicAssertFailed("0", __FILE_NAME__, __LINE__, __func__);
        return;
    }
    // All three flags are written together, since a leftover from the earlier format could form a
    // pair such as red with minus, which the reading side asserts against.
    m_showRedNegatives = ValueObjectWithChangedValue(m_showRedNegatives, kFormats[format].red);
    m_showNegativeSymbol = ValueObjectWithChangedValue(m_showNegativeSymbol, kFormats[format].minus);
    m_showBracketNegatives = ValueObjectWithChangedValue(m_showBracketNegatives, kFormats[format].brackets);
}

int32_t FormatCellType::GetNegativeFormatFromMembers() const
{
    // With -1 the row shows no text, and the chooser opens on a value that none of its rows 0 to 3
    // carries.
    if (ValueObjectIndeterminate(m_showRedNegatives) || ValueObjectIndeterminate(m_showNegativeSymbol)
        || ValueObjectIndeterminate(m_showBracketNegatives))
        return -1;
    // Red is tested first and splits into 1 (plain) and 3 (brackets). A minus flag set along with
    // red raises the assertion but does not alter the result.
    if (ValueObjectValue(m_showRedNegatives)) {
        if (ValueObjectValue(m_showNegativeSymbol))
            BasicAssertFailed("!ValueObjectValue(_showNegativeSymbol)", __FILE_NAME__, __LINE__, __func__);
        return ValueObjectValue(m_showBracketNegatives) ? 3 : 1;
    }
    if (!ValueObjectValue(m_showNegativeSymbol))
        return 2;
    if (ValueObjectValue(m_showBracketNegatives))
        BasicAssertFailed("!ValueObjectValue(_showBracketNegatives)", __FILE_NAME__, __LINE__, __func__);
    return 0;
}

std::u16string FormatCellType::stringFromNegativeFormat(int32_t format)
{
    // Formats 2 and 3 share one text and differ only by colour, which the caller must supply;
    // format 1 likewise relies on red to mark the number as negative.
    switch (format) {
    case 0:
        return u"-1234";
    case 1:
        return u"1234";
    case 2:
    case 3:
        return u"(1234)";
    default:
        return {};
    }
}

std::u16string FormatCellType::stringFromDateFormat(int32_t code)
{
    if (code == 1000 || code == 1001)
        return TypeText(u"Auto");
    RefPtr<Date> date = QuvAdaptors::DateWithParams(2001, 3, 14, 0, 0, 0, false);
    RefPtr<String> text = QuvAdaptors::dateStringWithDate(date.get(), code, true);
    // A null text becomes an empty string, so the row stays blank for a code that yields nothing.
    return text ? std::u16string(text->View()) : std::u16string();
}

std::u16string FormatCellType::stringFromTimeFormat(int32_t code)
{
    if (code == 1000 || code == 1001)
        return TypeText(u"Auto");
    // The hours carry over: 2 January 1900, 01:34:03.
    RefPtr<Date> date = QuvAdaptors::DateWithParams(1899, 12, 31, 49, 34, 3, false);
    RefPtr<String> text = QuvAdaptors::timeStringWithDate(date.get(), code, true);
    return text ? std::u16string(text->View()) : std::u16string();
}

// ---- Rows

void FormatCellType::setupCell(UITableViewCell& cell, const std::u16string& text)
{
    setupCell(cell, text, kBlack);
}

void FormatCellType::setupCell(UITableViewCell& cell, const std::u16string& text, uint32_t color)
{
    // The caption is read back from the cell, so SetCellText has to run before setupCell. It is
    // copied first, so that it stays valid while the cell is being changed.
    SetupCell(cell, std::u16string(cell.textLabel().text()), text, color);
}

long FormatCellType::numberOfSectionsInTableView(UITableView&)
{
    return HasOptions(m_cellType) ? 2 : 1;
}

long FormatCellType::numberOfRowsInSection(UITableView&, long section)
{
    if (section == 0)
        return 1;
    return section == 1 ? OptionRows(m_cellType) : 0;
}

std::optional<std::u16string> FormatCellType::titleForHeaderInSection(UITableView&, long section)
{
    if (section == 0)
        return TypeText(u"Type");
    if (section != 1)
        return std::u16string();
    // Date/Time lands in the default and gets an empty header, although it does have option rows.
    switch (m_cellType) {
    case 1:
        return TypeText(u"Number options");
    case 2:
        return TypeText(u"Currency options");
    case 3:
        return TypeText(u"Date options");
    case 4:
        return TypeText(u"Time options");
    case 6:
        return TypeText(u"Percentage options");
    default:
        return std::u16string();
    }
}

RefPtr<UITableViewCell> FormatCellType::cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    // A new cell is made for each request, so no accessory view or selection style carries over
    // from another row.
    Ref<UITableViewCell> cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "MyIdentifier");
    cell->textLabel().setAdjustsFontSizeToFitWidth(true);
    if (indexPath.section == 0) {
        SetCellText(*cell, TypeText(u"Type"));
        // -3 is the mixed selection and shows blank; StringFromCellType is not asked for a name in
        // that case.
        setupCell(*cell, m_cellType == -3 ? std::u16string() : std::u16string(StringFromCellType(m_cellType)->View()));
        return cell;
    }
    if (IsSeparatorRow(m_cellType, indexPath)) {
        SetCellText(*cell, TypeText(u"Use 1000 separator"));
        // A cell without a height yet counts as 44 high, which makes the control 34 high.
        const double height = cell->bounds().height > 0 ? cell->bounds().height : 44;
        // The control is created once and reused across reloads. Its segment is taken from
        // m_show1000Separator at creation; from then on the user's taps flow the other way,
        // through indicator1000Changed.
        if (!m_indicator1000) {
            m_indicator1000 = UISegmentedControl::CreateWithTitles(
                { TypeText(u"Yes"), TypeText(u"No") }, { 0, 0, 120, height - 10 });
            m_indicator1000->setSelectedSegmentIndex(ValueObjectSegmentIndex(m_show1000Separator));
            FormatCellType* self = this;
            m_indicator1000->addTarget(
                this, [self](UIControl&, UIEvent*) { self->indicator1000Changed(); }, kUIControlEventValueChanged);
        }
        // After a reload the control may still sit in the previous cell. A view has one superview,
        // so it is detached before it becomes the accessory of the new cell.
        m_indicator1000->removeFromSuperview();
        cell->setAccessoryView(m_indicator1000);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
        return cell;
    }
    // At most one of these five is true for a given type and row. For type 5, row 0 is the date
    // and row 1 the time, while for type 4 the time is row 0. didSelectRowAtIndexPath repeats the
    // same conditions.
    const bool decimals = indexPath.row == 0 && (m_cellType == 1 || m_cellType == 2 || m_cellType == 6);
    const bool negative = indexPath.row == 1 && (m_cellType == 1 || m_cellType == 2);
    const bool currency = indexPath.row == 2 && m_cellType == 2;
    const bool date = indexPath.row == 0 && (m_cellType == 3 || m_cellType == 5);
    const bool time = (indexPath.row == 0 && m_cellType == 4) || (indexPath.row == 1 && m_cellType == 5);
    if (decimals) {
        SetCellText(*cell, TypeText(u"Decimal places"));
        setupCell(*cell, Shown(m_decimalPlaces, Decimal(ValueObjectValue(m_decimalPlaces))));
    } else if (negative) {
        SetCellText(*cell, TypeText(u"Negative numbers"));
        const int32_t format = GetNegativeFormatFromMembers();
        // Formats 1 and 3 are the red ones in kFormats; -1 goes through as black with an empty
        // text.
        setupCell(*cell, stringFromNegativeFormat(format), format == 1 || format == 3 ? kRed : kBlack);
    } else if (currency) {
        SetCellText(*cell, TypeText(u"Currency Symbol"));
        // The value holds one UTF-16 unit in its low 16 bits: 0x20AC, for instance, shows as the
        // euro sign.
        setupCell(
            *cell, Shown(m_currencySymbol, std::u16string(1, char16_t(ValueObjectValue(m_currencySymbol) & 0xFFFF))));
    } else if (date) {
        // A type with a single format row can call it "Format"; Date/Time has two, so each is
        // named.
        SetCellText(*cell, TypeText(m_cellType == 3 ? u"Format" : u"Date Format"));
        setupCell(*cell, Shown(m_dateFormat, stringFromDateFormat(ValueObjectValue(m_dateFormat))));
    } else if (time) {
        SetCellText(*cell, TypeText(m_cellType == 4 ? u"Format" : u"Time Format"));
        setupCell(*cell, Shown(m_timeFormat, stringFromTimeFormat(ValueObjectValue(m_timeFormat))));
    }
    return cell;
}

std::optional<UIIndexPath> FormatCellType::willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    // Refusing the selection keeps a tap beside the control from reaching didSelectRowAtIndexPath.
    if (IsSeparatorRow(m_cellType, indexPath))
        return std::nullopt;
    return indexPath;
}

// ---- Choosers

void FormatCellType::pushChooser(RefPtr<GenericChooserViewController>& field, std::u16string_view titleKey,
    int32_t value, std::vector<Ref<SelectionObject>> rows)
{
    UINavigationController* navigation = navigationController();
    // A tap while a chooser is already pushed (or on its way) opens no
    // second one.
    if (!navigation || navigation->topViewController() != this)
        return;
    // The earlier chooser of this row is cut off before the field drops it, so a late exit from it
    // no longer reaches the page.
    if (field)
        field->setExitPageTarget(nullptr);
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    field = chooser.get();
    // The action has no room for the callback: the page finds it by the
    // chooser it was sent.
    chooser->setExitPageAction([](Object* target, GenericChooserViewController& sender) {
        // The cast yields null for a null target as well as for an object of another type.
        auto* page = dynamic_cast<FormatCellType*>(target);
        if (!page)
            return;
        // The update methods pop the navigation stack, which may release references to the page;
        // this one keeps it alive until the dispatch is over.
        Ref<FormatCellType> keep(*page);
        // The sender is matched by address against the fields, so the field must be assigned
        // before the chooser can exit. A chooser that has been replaced matches none and is
        // ignored.
        if (&sender == page->m_cellTypeChooser.get())
            page->updateFromCellTypeChooserPage(sender);
        else if (&sender == page->m_decimalPlacesChooser.get())
            page->updateFromDecimalPlacesChooserPage(sender);
        else if (&sender == page->m_negativeFormatChooser.get())
            page->updateFromNegativeFormatChooserPage(sender);
        else if (&sender == page->m_currencySymbolChooser.get())
            page->updateFromCurrencySymbolChooserPage(sender);
        else if (&sender == page->m_dateFormatChooser.get())
            page->updateFromDateFormatChooserPage(sender);
        else if (&sender == page->m_timeFormatChooser.get())
            page->updateFromTimeFormatChooserPage(sender);
    });
    // Target, value, title and rows are all in place before the push, so the chooser has them by
    // the time it loads its view.
    chooser->setExitPageTarget(this);
    chooser->setValue(value);
    chooser->title = String::Create(TypeText(titleKey))->UTF8();
    for (Ref<SelectionObject>& row : rows)
        chooser->selections().push_back(std::move(row));
    navigation->loadAndPushViewController(*chooser, true);
}

void FormatCellType::didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // The value given to a row is what the update method later reads from chooser.value(), so it
    // must be the stored code and not the position in the list.
    const auto row = [](std::u16string text, int32_t value, uint32_t color = kBlack) {
        Ref<SelectionObject> made = SelectionObject::selectionObjectWithName(*String::Create(text), value);
        made->setColor(color);
        return made;
    };
    std::vector<Ref<SelectionObject>> rows;
    const int32_t type = m_cellType;
    if (indexPath.section == 0) {
        // The index is the cell type compared throughout this class: "Number" is 1, "Date/Time" is
        // 5. Reordering the list would change what a pick means.
        static constexpr const char16_t* kTypes[]
            = { u"General", u"Number", u"Currency", u"Date", u"Time", u"Date/Time", u"Percentage", u"Text" };
        for (int32_t i = 0; i < 8; ++i)
            rows.push_back(row(TypeText(kTypes[i]), i));
        pushChooser(m_cellTypeChooser, u"Type", type, std::move(rows));
        return;
    }
    if (indexPath.section != 1)
        return;
    if (indexPath.row == 0 && (type == 1 || type == 2 || type == 6)) {
        // The same range that updateFromDecimalPlacesChooserPage accepts; widening one needs the
        // other.
        for (int32_t i = 0; i <= 9; ++i)
            rows.push_back(row(Decimal(i), i));
        pushChooser(m_decimalPlacesChooser, u"Decimal Places", ValueObjectValueOrIndeterminate(m_decimalPlaces),
            std::move(rows));
    } else if (indexPath.row == 0 && (type == 3 || type == 5)) {
        for (int32_t code : kDateFormatCodes)
            rows.push_back(row(stringFromDateFormat(code), code));
        pushChooser(
            m_dateFormatChooser, u"Date Format", ValueObjectValueOrIndeterminate(m_dateFormat), std::move(rows));
    } else if ((indexPath.row == 0 && type == 4) || (indexPath.row == 1 && type == 5)) {
        for (int32_t code : kTimeFormatCodes)
            rows.push_back(row(stringFromTimeFormat(code), code));
        pushChooser(
            m_timeFormatChooser, u"Time Format", ValueObjectValueOrIndeterminate(m_timeFormat), std::move(rows));
    } else if (indexPath.row == 1 && (type == 1 || type == 2)) {
        // The rows appear in the order 0, 2, 1, 3, the two black ones first, each carrying its
        // format number from kFormats.
        rows.push_back(row(u"-1234", 0));
        rows.push_back(row(u"(1234)", 2));
        rows.push_back(row(u"1234", 1, kRed));
        rows.push_back(row(u"(1234)", 3, kRed));
        pushChooser(m_negativeFormatChooser, u"Negative Numbers", GetNegativeFormatFromMembers(), std::move(rows));
    } else if (indexPath.row == 2 && type == 2) {
        // Codes 68 and 69 show the same symbol and differ only in its placement, which is why
        // m_isPrefixCurrencySymbol is needed to tell them apart below.
        rows.push_back(row(u"$", 26));
        rows.push_back(row(u"\u00A3", 47));
        rows.push_back(row(u"\u20AC (123)", 68));
        rows.push_back(row(u"(123) \u20AC", 69));
        rows.push_back(row(u"\u00A5", 51));
        // The checkmark goes on the currency the symbol and its placement
        // name (rows carry currency codes, the page a symbol).
        const int32_t code = ValueObjectIndeterminate(m_currencySymbol)
            ? -1
            : MobileHelperCurrency::CurrencyCodeFromCurrencySymbol(
                char16_t(ValueObjectValue(m_currencySymbol) & 0xFFFF), m_isPrefixCurrencySymbol);
        pushChooser(m_currencySymbolChooser, u"Currency Symbol", code, std::move(rows));
    }
}

bool FormatCellType::takesPick(
    GenericChooserViewController& chooser, const RefPtr<GenericChooserViewController>& field) const
{
    // A chooser that is no longer the one in the field has been superseded by a later tap on that
    // row.
    if (field.get() != &chooser)
        return false;
    UINavigationController* navigation = navigationController();
    return navigation && navigation->topViewController() == &chooser;
}

void FormatCellType::returnFromChooser()
{
    // The pop is skipped when the page is already on top, since it would then remove the page
    // itself.
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() != this)
        navigation->popViewControllerAnimated(true);
    if (m_myTableView) {
        // The reload shows the new value and, after a change of type, replaces the whole set of
        // rows in section 1.
        m_myTableView->reloadData();
        if (std::optional<UIIndexPath> selected = m_myTableView->indexPathForSelectedRow())
            m_myTableView->deselectRowAtIndexPath(*selected, true);
    }
}

void FormatCellType::updateFromCellTypeChooserPage(GenericChooserViewController& chooser)
{
    if (!takesPick(chooser, m_cellTypeChooser))
        return;
    const int32_t chosen = chooser.value();
    // A value outside the eight types leaves the type and the flags alone, but the chooser is
    // still closed.
    if (chosen < 0 || chosen > 7)
        return returnFromChooser();
    // Going from Date to Time or Date/Time resets the time format to 1000 ("Auto") and flags it,
    // so Save writes it along with the type. The test needs the old type and must stay ahead of
    // the assignment below. Going from Number (1) to Time (4) leaves the time format untouched.
    if (m_cellType == 3 && (chosen == 5 || chosen == 4)) {
        m_timeFormat = ValueObjectWithChangedValue(m_timeFormat, 1000);
        m_changed |= kChangedTimeFormat;
    }
    m_cellType = chosen;
    // The flag is raised even when the type picked equals the current one.
    m_changed |= kChangedCellType;
    returnFromChooser();
}

void FormatCellType::updateFromDecimalPlacesChooserPage(GenericChooserViewController& chooser)
{
    if (!takesPick(chooser, m_decimalPlacesChooser))
        return;
    if (chooser.value() >= 0 && chooser.value() <= 9) {
        m_decimalPlaces = ValueObjectWithChangedValue(m_decimalPlaces, chooser.value());
        m_changed |= kChangedDecimalPlaces;
    }
    returnFromChooser();
}

void FormatCellType::updateFromNegativeFormatChooserPage(GenericChooserViewController& chooser)
{
    if (!takesPick(chooser, m_negativeFormatChooser))
        return;
    // With this check the assertion in SetMembersFromNegativeFormat is not reached from here. One
    // flag stands for all three members.
    if (chooser.value() >= 0 && chooser.value() <= 3) {
        SetMembersFromNegativeFormat(chooser.value());
        m_changed |= kChangedNegativeFormat;
    }
    returnFromChooser();
}

void FormatCellType::updateFromDateFormatChooserPage(GenericChooserViewController& chooser)
{
    if (!takesPick(chooser, m_dateFormatChooser))
        return;
    m_dateFormat = ValueObjectWithChangedValue(m_dateFormat, chooser.value());
    m_changed |= kChangedDateFormat;
    returnFromChooser();
}

void FormatCellType::updateFromTimeFormatChooserPage(GenericChooserViewController& chooser)
{
    if (!takesPick(chooser, m_timeFormatChooser))
        return;
    m_timeFormat = ValueObjectWithChangedValue(m_timeFormat, chooser.value());
    m_changed |= kChangedTimeFormat;
    returnFromChooser();
}

void FormatCellType::updateFromCurrencySymbolChooserPage(GenericChooserViewController& chooser)
{
    if (!takesPick(chooser, m_currencySymbolChooser))
        return;
    const int32_t code = chooser.value();
    const String* symbol = MobileHelperCurrency::GetCurrencySymbol(code);
    // A code without a symbol changes nothing, and the test also guards the read of the first
    // character below.
    if (symbol && symbol->Length() > 0) {
        // Among the rows offered, 69 is the one that places the symbol after the number. The
        // single currency flag covers both placement and symbol.
        m_isPrefixCurrencySymbol = code != 69;
        m_currencySymbol = ValueObjectWithChangedValue(m_currencySymbol, int32_t(symbol->View()[0]));
        m_changed |= kChangedCurrencySymbol;
    }
    returnFromChooser();
}

void FormatCellType::indicator1000Changed()
{
    if (!m_indicator1000)
        return;
    const long segment = m_indicator1000->selectedSegmentIndex();
    m_show1000Separator = ValueObjectWithValueFromSegmentIndex(m_show1000Separator, segment);
    // -1 means that no segment is selected, which does not count as a change by the user.
    if (segment != -1)
        m_changed |= kChangedThousandSeparator;
}

} // namespace kelmo
