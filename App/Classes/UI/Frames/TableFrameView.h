#pragma once

// A drawing-object table shown as one frame: a rectangle frame per cell
// (fill and text), rows made tall enough for their cells' text, and the
// cell borders drawn once each on a layer above the cells. The cells take
// no touches: the table moves, resizes and goes as a whole.

#include "App/Classes/UI/Frames/FloatingItemContainerView.h"

namespace kelmo {

class KelmoCell;
class KelmoLineStyle;
class KelmoTable;
class TableFrameView;

class TableFrameBorderLayer final : public UIView {
public:
    static Ref<TableFrameBorderLayer> initWithFrame(GraphicsRect frame);

    KelmoTable* table() const { return m_table.get(); }
    void setTable(KelmoTable* table);
    // Not retained.
    TableFrameView* containerTable() const { return m_containerTable; }
    void setContainerTable(TableFrameView* frame) { m_containerTable = frame; }

    void drawRect(const GraphicsRect& dirty) override;
    void drawBorderStyles(GraphicsContext& context);
    void drawCellBorderStyles(GraphicsContext& context);
    void drawTableBorderStyles(GraphicsContext& context);
    static void drawLineFrom(GraphicsPoint from, GraphicsPoint to, KelmoLineStyle* style, GraphicsContext& context);

    static constexpr long kTag = 30001;

private:
    explicit TableFrameBorderLayer(GraphicsRect frame);

    RefPtr<KelmoTable> m_table;
    TableFrameView* m_containerTable = nullptr;
};

class TableFrameView final : public DiagramContainerView {
public:
    static RefPtr<TableFrameView> initWithFrame(GraphicsRect frame);

    void SetDorvelObjectBase(KelmoObjectBase* object) override;
    RefPtr<BaseOfficeDocumentFrameView> addRectangleFrameFromDorvelRectangle(KelmoObjectBase* object) override;

    // The cell's rectangle in this frame's own coordinates.
    GraphicsRect GetTableCellRect(const KelmoCell& cell);
    // The height the cell's text needs with its insets, logical units; 0
    // for a cell without a frame.
    double GetCellHeightIncludingMargin(const KelmoCell& cell);
    // Rows as tall as their cells' text (and their minimum heights), the
    // cell rectangles written back into the model.
    void dynamicHeightResize();

    void updateSubViewFromObjectPosition(double scale, GraphicsRect rect) override;
    void layoutSubviews() override;
    BaseOfficeDocumentFrameView* getTopLevelView() const override;
    void setScaleFactor(double scale) override;
    void SetTextScaleFactor(double factor);
    void updateTextScaleFactorForFrames();

    bool SupportsEmbeddedText() const { return false; }
    bool TextMayNotWrapInShapeTextTemp() const override { return false; }
    bool shouldDrawFrame() const override;
    bool canBecomeFirstResponder() override { return true; }
    bool canPerformAction(const std::string& action, Object* sender) override;
    void deleteAction();
    void drawOverSubFrames(GraphicsContext& context) override;

    TableFrameBorderLayer* borderLayer() const { return m_borderLayer.get(); }
    KelmoTable* table() const;

private:
    explicit TableFrameView(GraphicsRect frame);
    BaseOfficeDocumentFrameView* cellFrame(const KelmoCell& cell) const;

    RefPtr<TableFrameBorderLayer> m_borderLayer;
};

} // namespace kelmo
