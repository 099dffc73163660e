#pragma once

// The sort panel: a grouped table of two rows (the direction, and the key
// column or row), a footer with "Ascending" / "Descending", Sort and
// Cancel in its navigation bar. Choosing the direction or the key pushes
// a chooser; Sort hands the block to the editor screen, which checks and
// sorts it as one worksheet step.

#include "App/Classes/UI/Grid/Region.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>
#include <string>

namespace kelmo {

class GenericChooserViewController;
class GridController;
class UISegmentedControl;
class WorkSheetViewController;

class SortRegionViewController final : public UITableViewController {
public:
    using Action = void (*)(Object* target, SortRegionViewController& sender);
    static constexpr double kMinimumScreenWidth = 320;
    static constexpr double kContentHeight = 300;

    static Ref<SortRegionViewController> tableControllerWithStyle(UITableViewStyle style);
    ~SortRegionViewController() override;

    // Stores the block; whole rows (and not whole columns) sort left to
    // right, anything else top to bottom.
    void setSortRegion(const Region& region);
    const Region& sortRegion() const { return m_sortRegion; }
    const Region& getSortRegion() const { return m_sortRegion; }
    Region& mutableSortRegion() { return m_sortRegion; }
    int32_t sortType() const { return m_sortType; }
    int32_t sortRowOrColumnOffset() const { return m_sortRowOrColumnOffset; }
    bool bAscending() const { return m_bAscending; }
    void setBAscending(bool on);
    GridController* gridController() const { return m_gridController; }
    void setGridController(GridController* controller) { m_gridController = controller; }
    // The screen whose checks the sort passes (borrowed).
    WorkSheetViewController* sheetScreen() const { return m_sheetScreen; }
    void setSheetScreen(WorkSheetViewController* screen) { m_sheetScreen = screen; }
    Object* exitPageTarget() const { return m_exitPageTarget; }
    void setExitPageTarget(Object* target) { m_exitPageTarget = target; }
    Action exitPageAction() const { return m_exitPageAction; }
    void setExitPageAction(Action action) { m_exitPageAction = action; }
    Object* cancelTarget() const { return m_cancelTarget; }
    void setCancelTarget(Object* target) { m_cancelTarget = target; }
    Action cancelAction() const { return m_cancelAction; }
    void setCancelAction(Action action) { m_cancelAction = action; }
    UISegmentedControl* ascendingControl() const { return m_ascendingControl.get(); }
    GenericChooserViewController* sortTypeChooserViewController() const { return m_sortTypeChooser.get(); }
    GenericChooserViewController* rowOrColumnOffsetChooserViewController() const { return m_offsetChooser.get(); }

    // Sorts (when the screen's checks pass), pops the panel and tells the
    // exit target. False when nothing was sorted.
    bool sort();
    void cancel();
    void ascendingChanged();
    void updateFromSortTypeChooserPage(GenericChooserViewController& chooser);
    void updateFromRowOrColumnOffsetChooserPage(GenericChooserViewController& chooser);
    // "Column C" for type 0, "Row 4" for type 1.
    std::u16string rowOrColumnStringFromSortOffsetSelection(int32_t offset) const;
    static std::u16string StringFromSortType(int32_t type);
    GraphicsSize contentSizeForViewInPopoverView() const { return { kMinimumScreenWidth, kContentHeight }; }
    bool shouldAutorotateToInterfaceOrientation(long) const { return false; }
    // The direction chooser (row 0) and the key chooser (row 1), pushed.
    void chooseDirection();
    void chooseKey();

    void viewDidLoad() override;
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;

private:
    explicit SortRegionViewController(UITableViewStyle style);
    void reloadAfterChooser();
    void closePanel();

    Region m_sortRegion = RegionMake(0, 0, 1, 1, false, false);
    int32_t m_sortType = 0;
    int32_t m_sortRowOrColumnOffset = 0;
    bool m_bAscending = true;
    GridController* m_gridController = nullptr;
    WorkSheetViewController* m_sheetScreen = nullptr;
    Object* m_exitPageTarget = nullptr;
    Action m_exitPageAction = nullptr;
    Object* m_cancelTarget = nullptr;
    Action m_cancelAction = nullptr;
    RefPtr<UISegmentedControl> m_ascendingControl;
    RefPtr<GenericChooserViewController> m_sortTypeChooser;
    RefPtr<GenericChooserViewController> m_offsetChooser;
};

} // namespace kelmo
