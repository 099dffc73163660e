#pragma once

// The Format Cells panel's number-format page ("Type"): the cell type of
// the selection and the options of that type (decimal places, negative
// numbers, thousands separator, currency symbol, date and time formats),
// each option a row that pushes a chooser, the separator a "Yes"/"No"
// control in its row. The panel sets the values before the page shows and
// reads them on Save; the page marks which of them the user changed, so
// Save writes those only.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Grid/Region.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class GenericChooserViewController;
class SelectionObject;
class UISegmentedControl;

class FormatCellType final : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // The values the user can change, as flags of changedValues().
    enum Changed : unsigned {
        kChangedCellType = 1u << 0,
        kChangedDecimalPlaces = 1u << 1,
        kChangedNegativeFormat = 1u << 2,
        kChangedThousandSeparator = 1u << 3,
        kChangedCurrencySymbol = 1u << 4,
        kChangedDateFormat = 1u << 5,
        kChangedTimeFormat = 1u << 6,
    };
    // The date and time format codes the choosers list, in their order.
    static constexpr int32_t kDateFormatCodes[]
        = { 1000, 1, 2, 4, 5, 11, 12, 13, 6, 15, 14, 16, 17, 3, 25, 10, 18, 19, 20, 21 };
    static constexpr int32_t kTimeFormatCodes[] = { 1000, 1, 2, 3, 4, 9, 10 };

    static Ref<FormatCellType> object() { return initWithNibName(); }
    // The title the text of "Type"; the currency symbol placed first.
    static Ref<FormatCellType> initWithNibName();
    ~FormatCellType() override;

    bool isPrefixCurrencySymbol() const { return m_isPrefixCurrencySymbol; }
    void setIsPrefixCurrencySymbol(bool on) { m_isPrefixCurrencySymbol = on; }
    // A UI cell type, -3 when the selected cells differ.
    int32_t cellType() const { return m_cellType; }
    void setCellType(int32_t type) { m_cellType = type; }
    ValueObject decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(ValueObject v) { m_decimalPlaces = v; }
    ValueObject showRedNegatives() const { return m_showRedNegatives; }
    void setShowRedNegatives(ValueObject v) { m_showRedNegatives = v; }
    ValueObject showNegativeSymbol() const { return m_showNegativeSymbol; }
    void setShowNegativeSymbol(ValueObject v) { m_showNegativeSymbol = v; }
    ValueObject showBracketNegatives() const { return m_showBracketNegatives; }
    void setShowBracketNegatives(ValueObject v) { m_showBracketNegatives = v; }
    ValueObject show1000Separator() const { return m_show1000Separator; }
    void setShow1000Separator(ValueObject v) { m_show1000Separator = v; }
    // Carried for the panel; neither shown nor changed here.
    ValueObject showCurrencySymbol() const { return m_showCurrencySymbol; }
    void setShowCurrencySymbol(ValueObject v) { m_showCurrencySymbol = v; }
    // One UTF-16 code unit.
    ValueObject currencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(ValueObject v) { m_currencySymbol = v; }
    ValueObject dateFormat() const { return m_dateFormat; }
    void setDateFormat(ValueObject v) { m_dateFormat = v; }
    ValueObject timeFormat() const { return m_timeFormat; }
    void setTimeFormat(ValueObject v) { m_timeFormat = v; }

    // The Changed flags of what the user picked since the panel set the
    // values.
    unsigned changedValues() const { return m_changed; }
    bool changedByUser(Changed value) const { return (m_changed & value) != 0; }

    GenericChooserViewController* cellTypeChooserViewController() const { return m_cellTypeChooser.get(); }
    GenericChooserViewController* decimalPlacesViewController() const { return m_decimalPlacesChooser.get(); }
    GenericChooserViewController* negativeFormatViewController() const { return m_negativeFormatChooser.get(); }
    GenericChooserViewController* currencySymbolViewController() const { return m_currencySymbolChooser.get(); }
    GenericChooserViewController* dateFormatViewController() const { return m_dateFormatChooser.get(); }
    GenericChooserViewController* timeFormatViewController() const { return m_timeFormatChooser.get(); }
    UITableView* myTableView() const { return m_myTableView.get(); }
    UISegmentedControl* indicator1000() const { return m_indicator1000.get(); }

    // Formats 0 to 3 of the negative-number table; -1 changes nothing.
    void SetMembersFromNegativeFormat(int32_t format);
    // -1 when any of the three flags is indeterminate.
    int32_t GetNegativeFormatFromMembers() const;
    static std::u16string stringFromNegativeFormat(int32_t format);
    // "Auto" for 1000 and 1001, else 14 March 2001 in the code's pattern.
    static std::u16string stringFromDateFormat(int32_t code);
    // "Auto" for 1000 and 1001, else 2 January 1900 01:34:03 in the code's
    // pattern.
    static std::u16string stringFromTimeFormat(int32_t code);
    void setupCell(UITableViewCell& cell, const std::u16string& text);
    void setupCell(UITableViewCell& cell, const std::u16string& text, uint32_t color);

    void updateFromCellTypeChooserPage(GenericChooserViewController& chooser);
    void updateFromDecimalPlacesChooserPage(GenericChooserViewController& chooser);
    void updateFromNegativeFormatChooserPage(GenericChooserViewController& chooser);
    void updateFromDateFormatChooserPage(GenericChooserViewController& chooser);
    void updateFromTimeFormatChooserPage(GenericChooserViewController& chooser);
    void updateFromCurrencySymbolChooserPage(GenericChooserViewController& chooser);
    void indicator1000Changed();
    // Upright portrait only.
    bool shouldAutorotateToInterfaceOrientation(long orientation) const { return orientation == 1; }

    void loadView() override;
    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;

private:
    FormatCellType() = default;
    // Pushes a new chooser into the row's field; its pick comes back to the
    // callback of that field.
    void pushChooser(RefPtr<GenericChooserViewController>& field, std::u16string_view titleKey, int32_t value,
        std::vector<Ref<SelectionObject>> rows);
    // True when the chooser's pick is to be taken: it is the page's current
    // chooser of that row and still on top (a second tap during its pop is
    // not).
    bool takesPick(GenericChooserViewController& chooser, const RefPtr<GenericChooserViewController>& field) const;
    void returnFromChooser();

    bool m_isPrefixCurrencySymbol = true;
    int32_t m_cellType = 0;
    ValueObject m_decimalPlaces;
    ValueObject m_showRedNegatives;
    ValueObject m_showNegativeSymbol;
    ValueObject m_showBracketNegatives;
    ValueObject m_show1000Separator;
    ValueObject m_showCurrencySymbol;
    ValueObject m_currencySymbol;
    ValueObject m_dateFormat;
    ValueObject m_timeFormat;
    unsigned m_changed = 0;
    RefPtr<GenericChooserViewController> m_cellTypeChooser;
    RefPtr<GenericChooserViewController> m_decimalPlacesChooser;
    RefPtr<GenericChooserViewController> m_negativeFormatChooser;
    RefPtr<GenericChooserViewController> m_currencySymbolChooser;
    RefPtr<GenericChooserViewController> m_dateFormatChooser;
    RefPtr<GenericChooserViewController> m_timeFormatChooser;
    RefPtr<UITableView> m_myTableView;
    RefPtr<UISegmentedControl> m_indicator1000;
};

} // namespace kelmo
