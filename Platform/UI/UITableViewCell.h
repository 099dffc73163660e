#pragma once

// A table's cell: a view holding a content view (with the text labels and
// the image view of its style), an accessory on the right, and the
// editing controls on the left; and the header and footer view of a
// section.
//
// Rules, as the platform has them and the app assumes:
// - Styles: default 0 (text label only), value 1 (text left, detail right
//   in grey), value 2 (a blue detail label right-aligned in the left third,
//   text after it), subtitle 3 (detail below the text). detailTextLabel is
//   null for the default style.
// - Accessories: none 0, disclosure indicator 1, detail disclosure button
//   2, checkmark 3, detail button 4; an accessoryView takes the
//   accessory's place and is centred vertically kAccessoryMargin from the
//   right edge.
// - Selection styles: none 0, blue 1 (the default), grey 2. A highlighted
//   or selected cell (style other than none) draws the selection fill, or
//   shows its selectedBackgroundView; its labels turn white.
// - Editing: while editing, a row whose editing style is delete shows the
//   round delete control kEditingIndent wide at the left, and the content
//   view moves right by kEditingIndent when the row indents (the app's
//   selection marks at x = -30 plain and -40 grouped come into view so).
//   The delete confirmation shows the Delete button kDeleteButtonWidth wide
//   at the right, in place of the accessory.
// - prepareForReuse runs when the table hands the cell out again from its
//   reuse queue: it clears highlighted, selected and the confirmation.
//
// What the app uses: the four styles, text and detail labels, image view,
// content view, accessory types and views, selection styles, background
// views, reuse identifiers (per position "s%dr%d" too), editing.

#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIView.h"

#include <string>

namespace kelmo {

class UITableView;

enum class UITableViewCellStyle { kDefault = 0, kValue1 = 1, kValue2 = 2, kSubtitle = 3 };
enum class UITableViewCellAccessoryType {
    kNone = 0,
    kDisclosureIndicator = 1,
    kDetailDisclosureButton = 2,
    kCheckmark = 3,
    kDetailButton = 4,
};
enum class UITableViewCellSelectionStyle { kNone = 0, kBlue = 1, kGray = 2 };
enum class UITableViewCellEditingStyle { kNone = 0, kDelete = 1, kInsert = 2 };

// Where a cell sits in its section: grouped tables round the first and
// last cells' outer corners.
enum class UITableViewCellGroupPosition { kNone, kFirst, kMiddle, kLast, kOnly };

class UITableViewCell : public UIView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kEditingIndent = 38;
    static constexpr double kDeleteButtonWidth = 82;
    static constexpr double kAccessoryWidth = 20;
    static constexpr double kAccessoryMargin = 15;
    static constexpr double kDetailButtonSide = 22;
    static constexpr double kDeleteControlSide = 22;
    static constexpr double kTextMargin = 15;
    static constexpr double kSelectionFadeSeconds = 0.3;
    // The grouped style's inset from the table's sides and its corners.
    static constexpr double kGroupedInset = 10;
    static constexpr double kGroupedCornerRadius = 8;

    static Ref<UITableViewCell> Create(UITableViewCellStyle style, std::string reuseIdentifier = {});
    ~UITableViewCell() override;

    UITableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    virtual void prepareForReuse();

    UIView& contentView() { return *m_contentView; }
    UILabel& textLabel() { return *m_textLabel; }
    // Null for the default style.
    UILabel* detailTextLabel() { return m_detailTextLabel.get(); }
    UIImageView& imageView() { return *m_imageView; }

    UITableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    UIView* accessoryView() const { return m_accessoryView.get(); }
    void setAccessoryView(RefPtr<UIView> view);
    UITableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(UITableViewCellSelectionStyle style);
    UIView* backgroundView() const { return m_backgroundView.get(); }
    void setBackgroundView(RefPtr<UIView> view);
    UIView* selectedBackgroundView() const { return m_selectedBackgroundView.get(); }
    void setSelectedBackgroundView(RefPtr<UIView> view);

    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);
    bool showsDeleteConfirmation() const { return m_deleteConfirmation; }

    // The table showing the cell (null when it is in none or in the
    // reuse queue).
    UITableView* tableView() const { return m_table; }

    // Geometry, in the cell's coordinates.
    GraphicsRect backgroundRect() const;
    GraphicsRect accessoryRect() const;
    GraphicsRect deleteControlRect() const;
    GraphicsRect deleteButtonRect() const;
    // The separator under the cell (empty for the last of a grouped
    // section, which the group's outline ends).
    GraphicsRect separatorRect() const;
    // Whether a point falls on the tappable detail button.
    bool isPointOnDetailButton(GraphicsPoint point) const;
    // The fill of the selection now (alpha 0 when none shows).
    GraphicsColor selectionFill() const;

    void layoutSubviews() override;
    void drawRect(const GraphicsRect& dirty) override;
    void setBounds(GraphicsRect bounds) override;

    static const GraphicsColor& separatorColor();
    static const GraphicsColor& deleteColor();
    static const GraphicsColor& detailColor();

protected:
    UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

private:
    friend class UITableView;
    void applyLabelColours();
    void setTable(UITableView* table) { m_table = table; }
    void setEditingState(bool editing, bool indents, UITableViewCellEditingStyle style, bool grouped,
        UITableViewCellGroupPosition position);
    void setDeleteConfirmation(bool shown);

    UITableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    Ref<UIView> m_contentView;
    Ref<UILabel> m_textLabel;
    RefPtr<UILabel> m_detailTextLabel;
    Ref<UIImageView> m_imageView;
    UITableViewCellAccessoryType m_accessoryType = UITableViewCellAccessoryType::kNone;
    RefPtr<UIView> m_accessoryView;
    UITableViewCellSelectionStyle m_selectionStyle = UITableViewCellSelectionStyle::kBlue;
    RefPtr<UIView> m_backgroundView;
    RefPtr<UIView> m_selectedBackgroundView;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_editing = false;
    bool m_indents = true;
    bool m_grouped = false;
    bool m_deleteConfirmation = false;
    UITableViewCellEditingStyle m_editingStyle = UITableViewCellEditingStyle::kNone;
    UITableViewCellGroupPosition m_position = UITableViewCellGroupPosition::kNone;
    // A fading deselection: when it began (negative: none).
    double m_fadeStart = -1;
    UITableView* m_table = nullptr;
};

// The standard header or footer view of a section: a text label, which
// the table's will-display callbacks may restyle.
class UITableViewHeaderFooterView final : public UIView {
public:
    static Ref<UITableViewHeaderFooterView> Create(bool grouped, bool footer);
    UILabel& textLabel() { return *m_textLabel; }
    void layoutSubviews() override;

private:
    UITableViewHeaderFooterView(bool grouped, bool footer);
    Ref<UILabel> m_textLabel;
    bool m_grouped;
    bool m_footer;
};

} // namespace kelmo
