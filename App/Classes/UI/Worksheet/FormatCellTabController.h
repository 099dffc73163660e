#pragma once

// The Format Cells panel: a tab bar of four navigation stacks (Style, Type,
// Size, Align) sharing one Save and one Cancel. setController reads every
// attribute of the selection through the grid controller, definite or
// mixed, into the pages; Save writes back, in a fixed order, the values the
// user changed on a page (a value left alone stays as each cell has it, so
// Save without a change leaves the cells as they were); Cancel writes
// nothing. Either way the panel then sends its exit action once.

#include "App/Classes/UI/Grid/Region.h"
#include "Platform/UI/UITabBarController.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class FormatCellAlign;
class FormatCellSize;
class FormatCellStyle;
class FormatCellType;
class GridController;
class UIBarButtonItem;

class FormatCellTabController final : public UITabBarController {
public:
    using Action = void (*)(Object* target, FormatCellTabController& sender);
    // Runs Save's writes as one step of the opener's (its checks and its
    // undo history); false when the opener refused them.
    using WriteStep = std::function<bool(const std::function<void()>& writes)>;
    static constexpr double kPopoverHeight = 460;

    static Ref<FormatCellTabController> init();
    static Ref<FormatCellTabController> object() { return init(); }
    ~FormatCellTabController() override;

    GridController* gridController() const { return m_gridController; }
    const Region& selectedRegion() const { return m_selectedRegion; }
    void setSelectedRegion(const Region& region) { m_selectedRegion = region; }
    Action exitPageAction() const { return m_exitPageAction; }
    void setExitPageAction(Action action) { m_exitPageAction = action; }
    Object* exitPageTarget() const { return m_exitPageTarget; }
    void setExitPageTarget(Object* target) { m_exitPageTarget = target; }
    void setWriteStep(WriteStep step) { m_writeStep = std::move(step); }
    FormatCellStyle* formatCellStylePage() const { return m_formatCellStylePage.get(); }
    FormatCellType* formatCellTypePage() const { return m_formatCellTypePage.get(); }
    FormatCellSize* formatCellSizePage() const { return m_formatCellSizePage.get(); }
    FormatCellAlign* formatCellAlignPage() const { return m_formatCellAlignPage.get(); }
    UIBarButtonItem* saveButton() const { return m_saveButton.get(); }
    UIBarButtonItem* cancelButton() const { return m_cancelButton.get(); }

    // Stores the grid controller (not retained) and fills the pages from
    // selectedRegion.
    void setController(GridController* controller);
    // Save: true when it wrote (false: already ended, no grid controller,
    // or the opener refused).
    bool updateModelData();
    void cancel();
    // Whether Save or Cancel has ended the panel.
    bool ended() const { return m_ended; }

    static int64_t segmentIndexFromBool(bool value) { return value ? 0 : 1; }
    static bool boolFromSegmentIndex(int64_t index) { return index == 0; }
    // Worksheet style 1 to 4 onto the page's three flags; another style is
    // reported and leaves the flags indeterminate.
    void setNegativeStyle(int32_t style, bool indeterminate);
    // The page's three flags as the worksheet's style 1 to 4.
    int32_t negativeStyleFromPage() const;
    bool shouldAutorotateToInterfaceOrientation(long) const { return false; }
    void viewDidLoad() override;

private:
    FormatCellTabController() = default;
    void build();
    void end();
    void writeChanges();

    GridController* m_gridController = nullptr;
    Region m_selectedRegion {};
    Action m_exitPageAction = nullptr;
    Object* m_exitPageTarget = nullptr;
    WriteStep m_writeStep;
    RefPtr<FormatCellStyle> m_formatCellStylePage;
    RefPtr<FormatCellType> m_formatCellTypePage;
    RefPtr<FormatCellSize> m_formatCellSizePage;
    RefPtr<FormatCellAlign> m_formatCellAlignPage;
    RefPtr<UIBarButtonItem> m_saveButton;
    RefPtr<UIBarButtonItem> m_cancelButton;
    bool m_ended = false;
};

} // namespace kelmo
