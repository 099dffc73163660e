#pragma once

// The Format Cells panel's Style page: bold and italic as "Yes"/"No"
// segments, the fill and text colours as swatches that push a colour
// chooser. The panel sets the four values before the page shows and reads
// them on Save; the page marks which of them the user changed, so Save
// writes those only and a value the user left alone stays as the cells
// have it.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>

namespace kelmo {

class ColorChooserViewController;
class UISegmentedControl;

class FormatCellStyle final : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static Ref<FormatCellStyle> object() { return initWithNibName(); }
    // Both colours 0, the title the text of "Style".
    static Ref<FormatCellStyle> initWithNibName();
    ~FormatCellStyle() override;

    // 0xRRGGBBAA; 0 none given or chosen.
    uint32_t backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(uint32_t color) { m_backgroundColor = color; }
    uint32_t textColor() const { return m_textColor; }
    void setTextColor(uint32_t color) { m_textColor = color; }
    // 0 "Yes", 1 "No", -1 none (the cells differ and the user left it).
    int64_t boldSelectedIndex() const { return m_boldSelectedIndex; }
    void setBoldSelectedIndex(int64_t index) { m_boldSelectedIndex = index; }
    int64_t italicSelectedIndex() const { return m_italicSelectedIndex; }
    void setItalicSelectedIndex(int64_t index) { m_italicSelectedIndex = index; }
    // What the user changed since the panel set the values.
    bool boldChangedByUser() const { return m_boldDirty; }
    bool italicChangedByUser() const { return m_italicDirty; }
    bool backgroundColorChangedByUser() const { return m_backgroundDirty; }
    bool textColorChangedByUser() const { return m_textDirty; }

    UITableView* myTableView() const { return m_myTableView.get(); }
    UISegmentedControl* boldControl() const { return m_boldControl.get(); }
    UISegmentedControl* italicControl() const { return m_italicControl.get(); }
    ColorChooserViewController* backgroundColorViewController() const { return m_backgroundChooser.get(); }
    ColorChooserViewController* textColorViewController() const { return m_textChooser.get(); }

    void boldChanged();
    void italicChanged();
    // The choosers' exit actions: the chooser's colour, counted as the
    // user's only when it differs from the colour it was given.
    void updateFromBackgroundColorPage();
    void updateFromTextColorPage();
    bool shouldAutorotateToInterfaceOrientation(long) const { return false; }

    void loadView() override;
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;

private:
    FormatCellStyle() = default;
    RefPtr<UISegmentedControl> makeYesNo(
        int64_t selected, void (FormatCellStyle::*changed)(), double width, double height);
    void chooserReturned(ColorChooserViewController* chooser, uint32_t& field, uint32_t& given, bool& dirty);

    uint32_t m_backgroundColor = 0;
    uint32_t m_textColor = 0;
    int64_t m_boldSelectedIndex = -1;
    int64_t m_italicSelectedIndex = -1;
    // The colour each chooser was last given.
    uint32_t m_backgroundGiven = 0;
    uint32_t m_textGiven = 0;
    bool m_boldDirty = false;
    bool m_italicDirty = false;
    bool m_backgroundDirty = false;
    bool m_textDirty = false;
    RefPtr<UITableView> m_myTableView;
    RefPtr<UISegmentedControl> m_boldControl;
    RefPtr<UISegmentedControl> m_italicControl;
    RefPtr<ColorChooserViewController> m_backgroundChooser;
    RefPtr<ColorChooserViewController> m_textChooser;
};

} // namespace kelmo
