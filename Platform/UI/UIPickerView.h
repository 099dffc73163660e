#pragma once

// A picker: side-by-side wheels (components) of rows, each wheel showing
// its selected row in the band of the selection indicator across the
// middle.
//
// Rules, as the platform has them and the app assumes:
// - Components and rows come from the data source (below 0: none; past
//   UILimits::kMaxTableRows: cut there). Each row shows the delegate's
//   view for it (handed the view that row last had, or one gone out of
//   view, to reuse) or else its title, centred in the component.
// - Heights and widths: the delegate's, else kRowHeight and the width
//   shared equally less kComponentSpacing between components; a height or
//   width that is NaN, not positive or huge is the default (one line on
//   standard error).
// - A drag spins a wheel with the finger; released, it runs on with the
//   finger's speed, slowing over kSettleSeconds on the run loop's clock,
//   and settles on the row then under the indicator. A tap above or below
//   the indicator, a wheel notch, or Up/Down after a tap on the picker
//   moves that wheel one row (animated the same way).
// - didSelectRow comes once, when a wheel the user moved settles on a row
//   other than the one it left; never for selectRow. selectRow of a row
//   or component outside the counts changes nothing.
//
// What the app uses: the presenter's countdown picker (three components,
// row views of its own), the choosers' wheels.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIView.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class UIPickerView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(UIPickerView&) = 0;
    virtual long numberOfRowsInComponent(UIPickerView&, long component) = 0;
};

class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    virtual std::optional<std::u16string> titleForRow(UIPickerView&, long /*row*/, long /*component*/)
    {
        return std::nullopt;
    }
    // A view for the row; reusing is a view this picker had shown, or null.
    virtual RefPtr<UIView> viewForRow(UIPickerView&, long /*row*/, long /*component*/, UIView* /*reusing*/)
    {
        return nullptr;
    }
    virtual std::optional<double> rowHeightForComponent(UIPickerView&, long) { return std::nullopt; }
    virtual std::optional<double> widthForComponent(UIPickerView&, long) { return std::nullopt; }
    virtual void didSelectRow(UIPickerView&, long /*row*/, long /*component*/) { }
};

class UIPickerView : public UIView {
public:
    static constexpr double kDefaultHeight = 216;
    static constexpr double kRowHeight = 32;
    static constexpr double kComponentSpacing = 5;
    static constexpr double kSideInset = 8;
    static constexpr double kSettleSeconds = 0.3;
    // How far a released wheel runs on: its speed times this (seconds).
    static constexpr double kCoastSeconds = 0.25;

    static Ref<UIPickerView> Create(GraphicsRect frame = {});
    ~UIPickerView() override;

    UIPickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(UIPickerViewDataSource* dataSource);
    UIPickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIPickerViewDelegate* delegate);
    bool showsSelectionIndicator() const { return m_showsIndicator; }
    void setShowsSelectionIndicator(bool on);

    long numberOfComponents();
    long numberOfRowsInComponent(long component);
    GraphicsSize rowSizeForComponent(long component);
    void reloadAllComponents();
    void reloadComponent(long component);
    void selectRow(long row, long component, bool animated);
    // -1 for a component that does not exist or has no rows.
    long selectedRowInComponent(long component);
    // The view shown for a row, when the delegate gives views and the row
    // is in view.
    UIView* viewForRow(long row, long component) const;

    // Geometry, in the picker's coordinates.
    GraphicsRect componentRect(long component);
    GraphicsRect selectionIndicatorRect();
    // The rect of a row where its wheel stands now.
    GraphicsRect rectForRow(long row, long component);
    // The wheel's offset now (rows x row height at rest), for checks.
    double wheelOffset(long component);
    // The component under a point, or -1.
    long componentAtPoint(GraphicsPoint point);

    // Moves a wheel one row (+1 down the list, -1 up) as a tap does.
    void stepComponent(long component, long rows);

    bool canBecomeFirstResponder() override { return true; }
    bool handleKeyCommand(const UIKeyCommand& command) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // A wheel notch over a component (dy > 0 moves down the list).
    void wheelNotch(GraphicsPoint point, double dy);
    void drawRect(const GraphicsRect& dirty) override;
    void layoutSubviews() override;
    // Each titled wheel's selected row: its band and its title.
    std::vector<ShownPart> shownParts() const override;

private:
    explicit UIPickerView(GraphicsRect frame);
    struct Wheel {
        long rows = 0;
        double rowHeight = kRowHeight;
        double width = 0;
        double x = 0;
        long selected = 0;
        double offset = 0;
        // A settling move: from, to, when it began; and the row the user's
        // move left, to tell did-select once.
        double from = 0;
        double to = 0;
        double start = -1;
        long leftRow = -1;
        std::map<long, Ref<UIView>> views;
    };
    void load();
    void ensureLoaded();
    double sanitized(std::optional<double> value, double fallback, const char* what);
    void settle(long component, long row, bool animated, bool byUser);
    void tick();
    void finishSettle(long component);
    void placeViews();
    double maxOffset(const Wheel& wheel) const;

    UIPickerViewDataSource* m_dataSource = nullptr;
    UIPickerViewDelegate* m_delegate = nullptr;
    bool m_showsIndicator = true;
    bool m_loaded = false;
    std::vector<Wheel> m_wheels;
    std::vector<Ref<UIView>> m_reusable;
    RefPtr<Timer> m_timer;
    // The touch: which wheel, where it began, the wheel's offset then, the
    // last samples for the speed.
    long m_touchComponent = -1;
    double m_touchStartY = 0;
    double m_touchStartOffset = 0;
    double m_lastY = 0;
    double m_lastTime = 0;
    double m_speed = 0;
    bool m_dragged = false;
    long m_keyComponent = 0;
};

} // namespace kelmo
