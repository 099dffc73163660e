#pragma once

// The Format Cells panel's Alignment page: the selection's horizontal and
// vertical alignment, merge and wrap, each a row of segments. The panel
// sets the four values before the page shows and reads them on Save; the
// page marks those the user changed (only those does Save write), and a
// value the user cleared is mixed again and written by no Save.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Grid/Region.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITableViewCell.h"

#include <cstdint>

namespace kelmo {

class UISegmentedControl;

// A row of the page: its label shrinks to fit, on a clear background. An
// accessory that fills the row starts 10 points into the row as drawn (a
// grouped row is narrower than the table) and ends at the accessory margin.
class FormatCell final : public UITableViewCell {
public:
    static Ref<FormatCell> Create(UITableViewCellStyle style, std::string reuseIdentifier)
    {
        return adoptRef(new FormatCell(style, std::move(reuseIdentifier)));
    }
    bool accessoryFillsRow() const { return m_accessoryFillsRow; }
    void setAccessoryFillsRow(bool on) { m_accessoryFillsRow = on; }
    void layoutSubviews() override;

private:
    bool m_accessoryFillsRow = false;
    FormatCell(UITableViewCellStyle style, std::string reuseIdentifier)
        : UITableViewCell(style, std::move(reuseIdentifier))
    {
    }
};

class FormatCellAlign final : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    enum Changed : unsigned {
        kChangedHorizAlign = 1u << 0,
        kChangedVertAlign = 1u << 1,
        kChangedMergeCells = 1u << 2,
        kChangedWrapText = 1u << 3,
    };
    static constexpr double kAlignmentRowHeight = 60;
    static constexpr double kTextControlRowHeight = 45;

    static Ref<FormatCellAlign> object() { return initWithNibName(); }
    // The title the text of "Align".
    static Ref<FormatCellAlign> initWithNibName();
    ~FormatCellAlign() override;

    ValueObject horizAlign() const { return m_horizAlign; }
    void setHorizAlign(ValueObject v) { m_horizAlign = v; }
    ValueObject vertAlign() const { return m_vertAlign; }
    void setVertAlign(ValueObject v) { m_vertAlign = v; }
    ValueObject mergeCells() const { return m_mergeCells; }
    void setMergeCells(ValueObject v) { m_mergeCells = v; }
    ValueObject wrapText() const { return m_wrapText; }
    void setWrapText(ValueObject v) { m_wrapText = v; }
    bool changedByUser(Changed value) const { return (m_changed & value) != 0; }
    void markChanged(Changed value) { m_changed |= value; }

    UITableView* myTableView() const { return m_myTableView.get(); }
    UISegmentedControl* horizAlignControl() const { return m_horizAlignControl.get(); }
    UISegmentedControl* vertAlignControl() const { return m_vertAlignControl.get(); }
    UISegmentedControl* mergeCellsControl() const { return m_mergeCellsControl.get(); }
    UISegmentedControl* wrapTextControl() const { return m_wrapTextControl.get(); }

    // Codes 0 general, 1 centre, 2 right, 3 left against the segments
    // "Auto", "Left", "Center", "Right"; a code with no segment gives -1.
    static int32_t segmentIndexFromHAlign(int32_t code);
    static int32_t HAlignValueFromSegmentIndex(long index);

    void horizAlignChanged();
    void vertAlignChanged();
    void mergeCellsChanged();
    void wrapTextChanged();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const
    {
        return orientation == UIInterfaceOrientation::kPortrait;
    }

    void loadView() override;
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;

private:
    FormatCellAlign() = default;
    Ref<UISegmentedControl> makeControl(
        std::vector<std::u16string> titles, GraphicsRect frame, long selected, void (FormatCellAlign::*changed)());
    // The field after its control showed index (-1: cleared, the old value
    // kept and mixed again); marks it changed when definite.
    void segmentChosen(ValueObject& field, long index, int32_t value, Changed which);

    ValueObject m_horizAlign;
    ValueObject m_vertAlign;
    ValueObject m_mergeCells;
    ValueObject m_wrapText;
    unsigned m_changed = 0;
    RefPtr<UITableView> m_myTableView;
    RefPtr<UISegmentedControl> m_horizAlignControl;
    RefPtr<UISegmentedControl> m_vertAlignControl;
    RefPtr<UISegmentedControl> m_mergeCellsControl;
    RefPtr<UISegmentedControl> m_wrapTextControl;
};

} // namespace kelmo
