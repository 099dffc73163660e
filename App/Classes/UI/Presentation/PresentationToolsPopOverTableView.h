#pragma once

// The presentation editor's tools menu, opened from its tools button: one
// section whose rows are the tools ("Presenter Notes"), sized to its rows
// so its popover or sheet is no larger.

#include "App/Classes/UI/Choosers/ToolbarTableViewController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class PresentationToolsPopOverTableViewDelegate {
public:
    virtual void selectedPresentationToolPopOverItem(int32_t row) = 0;

protected:
    ~PresentationToolsPopOverTableViewDelegate() = default;
};

class PresentationToolsPopOverTableView final : public ToolbarTableViewController {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kLabelFontSize = 17;
    static constexpr const char* kCellIdentifier = "PresentationToolsCell";

    static Ref<PresentationToolsPopOverTableView> initWithStyle(UITableViewStyle style);
    ~PresentationToolsPopOverTableView() override;

    const std::vector<std::u16string>& menuChoices() const { return m_menuChoices; }
    void setMenuChoices(std::vector<std::u16string> choices) { m_menuChoices = std::move(choices); }
    PresentationToolsPopOverTableViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(PresentationToolsPopOverTableViewDelegate* delegate) { m_viewDelegate = delegate; }

    // The widest title in the bold label font plus 80, by the rows' height
    // plus 10, both truncated to whole points.
    GraphicsSize sizeFromContent();

    void loadView() override;
    void viewDidLoad() override { ToolbarTableViewController::viewDidLoad(); }
    void didReceiveMemoryWarning() { }
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long) override { return long(m_menuChoices.size()); }
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath) override { return kRowHeight; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;

private:
    explicit PresentationToolsPopOverTableView(UITableViewStyle style) : ToolbarTableViewController(style) { }

    std::vector<std::u16string> m_menuChoices;
    PresentationToolsPopOverTableViewDelegate* m_viewDelegate = nullptr;
};

} // namespace kelmo
