#pragma once

// The table chooser: 24 ready-made table styles, four layouts in six
// colour schemes, drawn as small tables four to a page. Each preview owns
// its TableProperties record; a tap hands the record to the delegate as a
// constant: a receiver copies what it keeps (fromTableProperties), so the
// chooser's records stay as built.
//
// A record that has no rows or no columns, or more than its preview has
// points for, draws the preview's outer frame only.

#include "App/Classes/UI/Choosers/AbstractPageableChooserView.h"
#include "App/Classes/WordProcessor/TableProperties.h"

#include <vector>

namespace kelmo {

class ExampleTable;

class ExampleTableDelegate {
public:
    virtual ~ExampleTableDelegate() = default;
    virtual void exampleTableWasSelected(ExampleTable& preview) = 0;
};

class ExampleTable final : public UIView {
public:
    static constexpr double kInset = 4;
    static constexpr double kShadowBlur = 4;
    static constexpr uint32_t kInitialLineColor = 0xC0C0C0A0;

    // A clear preview with an empty record: no rows, no columns, line
    // thickness 1 in kInitialLineColor.
    static Ref<ExampleTable> init(GraphicsRect frame = {});
    ~ExampleTable() override;
    // A new preview whose record takes every value of this one's; the
    // delegate is not copied.
    Ref<ExampleTable> copy() const;

    const wp::TableProperties& tableProperties() const { return _tableProperties; }
    wp::TableProperties& mutableTableProperties() { return _tableProperties; }
    void setTableProperties(const wp::TableProperties& properties) { _tableProperties.fromTableProperties(properties); }
    ExampleTableDelegate* delegate() const { return _delegate; }
    void setDelegate(ExampleTableDelegate* delegate) { _delegate = delegate; }

    // Any touch that ends on the preview picks it.
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const GraphicsRect& rect) override;
    // The table is drawn for the preview's size: a new size draws it again.
    void setBounds(GraphicsRect bounds) override;

    // The drawing of a record into a rectangle, for the preview and for
    // pictures made without a view.
    static void drawTable(GraphicsContext& context, const wp::TableProperties& record, GraphicsRect rect);

private:
    explicit ExampleTable(GraphicsRect frame);
    wp::TableProperties _tableProperties;
    ExampleTableDelegate* _delegate = nullptr;
};

class TableChooserViewDelegate {
public:
    virtual ~TableChooserViewDelegate() = default;
    virtual void tableChooserViewContentSizeDidChange(GraphicsSize size) = 0;
    virtual void tableWasSelected(const wp::TableProperties& record) = 0;
};

class TableChooserView final : public ExampleGridChooserView, public ExampleTableDelegate {
public:
    static constexpr int kStyleCount = 24;
    static Ref<TableChooserView> init(GraphicsRect frame = {});
    ~TableChooserView() override;

    // The previews in display order, borrowed.
    std::vector<ExampleTable*> previews() const;
    void exampleTableWasSelected(ExampleTable& preview) override;

    TableChooserViewDelegate* viewDelegate() const { return m_tableViewDelegate; }
    void setViewDelegate(TableChooserViewDelegate* delegate) { m_tableViewDelegate = delegate; }

protected:
    void reportContentSize(GraphicsSize size) override;

private:
    explicit TableChooserView(GraphicsRect frame);
    void buildStyles();
    TableChooserViewDelegate* m_tableViewDelegate = nullptr;
    // Held here as well as in the view tree, which lets go of its subviews
    // before this destructor clears each preview's delegate.
    std::vector<Ref<ExampleTable>> m_previews;
};

class PageableTableChooserViewDelegate {
public:
    virtual ~PageableTableChooserViewDelegate() = default;
    // The picked preview's own record: copy what is kept.
    virtual void tableWasSelected(const wp::TableProperties& record) = 0;
};

class PageableTableChooserView final : public PageableExampleGridView, public TableChooserViewDelegate {
public:
    static Ref<PageableTableChooserView> init(GraphicsRect frame = {});
    ~PageableTableChooserView() override;

    TableChooserView& tableChooser() { return m_tableChooser; }
    void tableChooserViewContentSizeDidChange(GraphicsSize size) override;
    void tableWasSelected(const wp::TableProperties& record) override;

    PageableTableChooserViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PageableTableChooserViewDelegate* delegate) { m_delegate = delegate; }

private:
    explicit PageableTableChooserView(Ref<TableChooserView> chooser);
    TableChooserView& m_tableChooser;
    PageableTableChooserViewDelegate* m_delegate = nullptr;
};

// The table chooser without a page control; its lowest 20 points stay
// empty.
class TableStyleChooserView final : public UIView, public TableChooserViewDelegate, public UIScrollViewDelegate {
public:
    static Ref<TableStyleChooserView> init(GraphicsRect frame = {});
    ~TableStyleChooserView() override;

    TableChooserView& tableChooser() { return *m_chooser; }
    void layoutSubviews() override;
    void tableChooserViewContentSizeDidChange(GraphicsSize) override { }
    void tableWasSelected(const wp::TableProperties& record) override;

    PageableTableChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(PageableTableChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

private:
    explicit TableStyleChooserView(GraphicsRect frame);
    Ref<TableChooserView> m_chooser;
    PageableTableChooserViewDelegate* m_viewDelegate = nullptr;
};

} // namespace kelmo
