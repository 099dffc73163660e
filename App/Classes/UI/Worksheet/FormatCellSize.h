#pragma once

// The Format Cells panel's Size page: the first column's width and the
// first row's height of the selection on two sliders, each with a label of
// its value, and a preview rectangle of that size. The numbers are the
// worksheet's own units (points at the sheet's normal font); the page
// marks which slider the user moved since its view loaded, and only that
// dimension does Save write.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Grid/Region.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>

namespace kelmo {

class UILabel;
class UISlider;

// The rectangle of the chosen width and height in points, centred in the
// view: a black outline filled light grey.
class CellSizePreviewView final : public UIView {
public:
    static constexpr int32_t kInitialWidth = 90;
    static constexpr int32_t kInitialHeight = 20;
    static Ref<CellSizePreviewView> initWithFrame(GraphicsRect frame);
    int32_t width() const { return m_width; }
    void setWidth(int32_t width);
    int32_t height() const { return m_height; }
    void setHeight(int32_t height);
    // The rectangle drawn in bounds of the given size.
    GraphicsRect previewRect(GraphicsSize area) const;
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit CellSizePreviewView(GraphicsRect frame);
    int32_t m_width = kInitialWidth;
    int32_t m_height = kInitialHeight;
};

class FormatCellSize final : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kMinimumValue = 10;
    static constexpr double kMaximumWidth = 250;
    static constexpr double kMaximumHeight = 150;

    static Ref<FormatCellSize> object() { return initWithNibName(); }
    // The title the text of "Size".
    static Ref<FormatCellSize> initWithNibName();
    ~FormatCellSize() override;

    ValueObject cellWidth() const { return m_cellWidth; }
    void setCellWidth(ValueObject v) { m_cellWidth = v; }
    ValueObject cellHeight() const { return m_cellHeight; }
    void setCellHeight(ValueObject v) { m_cellHeight = v; }
    bool widthDirty() const { return m_widthDirty; }
    void setWidthDirty(bool on) { m_widthDirty = on; }
    bool heightDirty() const { return m_heightDirty; }
    void setHeightDirty(bool on) { m_heightDirty = on; }

    UITableView* myTableView() const { return m_myTableView.get(); }
    UISlider* widthSlider() const { return m_widthSlider.get(); }
    UISlider* heightSlider() const { return m_heightSlider.get(); }
    UILabel* widthLabel() const { return m_widthLabel.get(); }
    UILabel* heightLabel() const { return m_heightLabel.get(); }
    CellSizePreviewView* cellSizePreviewView() const { return m_cellSizePreviewView.get(); }

    void widthChanged();
    void heightChanged();
    void setupWidthLabel(UILabel& label);
    void setupHeightLabel(UILabel& label);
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
    FormatCellSize() = default;
    // The slider's value as a whole number, toward zero.
    static int32_t Whole(const UISlider* slider);
    void setupLabel(UILabel& label, std::u16string_view key, const UISlider* slider);

    bool m_widthDirty = false;
    bool m_heightDirty = false;
    ValueObject m_cellWidth;
    ValueObject m_cellHeight;
    RefPtr<UILabel> m_widthLabel;
    RefPtr<UILabel> m_heightLabel;
    RefPtr<UITableView> m_myTableView;
    RefPtr<UISlider> m_widthSlider;
    RefPtr<UISlider> m_heightSlider;
    RefPtr<CellSizePreviewView> m_cellSizePreviewView;
};

} // namespace kelmo
