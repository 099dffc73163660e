/*
 * Paints and arranges one table row, and the title strips above and below a section. The cell's
 * setters store state and mark the cell for layout and drawing; layoutSubviews and drawRect later
 * turn that state into frames and paint. Both passes take their geometry from the same rect
 * methods, which all start from backgroundRect, so content, separator, delete control and
 * accessory agree on where they are. Selection has one source too: selectionFill decides the
 * colour and strength, and layout uses its alpha to show or hide a custom selected background.
 * Header and footer views share the cell's margins so that their titles line up with the rows.
 */
#include "Platform/UI/UITableViewCell.h"

#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UITableView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Left and top edges count as inside, right and bottom edges do not: a rect from 0 to 10 holds x =
// 0 but not x = 10. An empty rect holds no point.
bool CellRectContains(const GraphicsRect& r, GraphicsPoint p)
{
    return r.width > 0 && r.height > 0 && p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

constexpr GraphicsColor kDetailGrey { 0.56, 0.56, 0.58, 1 };
constexpr GraphicsColor kChevronGrey { 0.78, 0.78, 0.8, 1 };
constexpr GraphicsColor kBlueSelection { 0.82, 0.89, 1, 1 };
constexpr GraphicsColor kGreySelection { 0.85, 0.85, 0.85, 1 };
constexpr GraphicsColor kHeaderGrey { 0.43, 0.43, 0.45, 1 };
constexpr GraphicsColor kPlainHeaderFill { 0.97, 0.97, 0.97, 1 };

// A rect with its top corners, bottom corners, both or neither rounded.
void AddGroupPath(GraphicsContext& context, const GraphicsRect& r, double radius, bool top, bool bottom)
{
    // Half the shorter side caps the radius so that two corners on one side cannot overlap: radius
    // 8 on a 300 by 10 rect becomes 5. A radius of 0 skips the arc, and the straight edges then
    // meet in a square corner.
    const double rt = top ? std::min({ radius, r.width / 2, r.height / 2 }) : 0;
    const double rb = bottom ? std::min({ radius, r.width / 2, r.height / 2 }) : 0;
    context.BeginPath();
    context.MoveTo(r.x + rt, r.y);
    context.LineTo(r.MaxX() - rt, r.y);
    // The arcs take a centre, two radii, a start angle and a sweep. With y growing downwards the
    // outline runs clockwise: this corner turns from straight up (-pi/2) to the right (0), and the
    // next three start a quarter turn later each time.
    if (rt > 0)
        context.AddEllipticalArc(r.MaxX() - rt, r.y + rt, rt, rt, -M_PI / 2, M_PI / 2);
    context.LineTo(r.MaxX(), r.MaxY() - rb);
    if (rb > 0)
        context.AddEllipticalArc(r.MaxX() - rb, r.MaxY() - rb, rb, rb, 0, M_PI / 2);
    context.LineTo(r.x + rb, r.MaxY());
    if (rb > 0)
        context.AddEllipticalArc(r.x + rb, r.MaxY() - rb, rb, rb, M_PI / 2, M_PI / 2);
    context.LineTo(r.x, r.y + rt);
    if (rt > 0)
        context.AddEllipticalArc(r.x + rt, r.y + rt, rt, rt, M_PI, M_PI / 2);
    context.ClosePath();
}

void StrokePolyline(
    GraphicsContext& context, std::initializer_list<GraphicsPoint> points, double width, const GraphicsColor& color)
{
    context.BeginPath();
    bool first = true;
    for (GraphicsPoint p : points) {
        if (first)
            context.MoveTo(p.x, p.y);
        else
            context.LineTo(p.x, p.y);
        first = false;
    }
    context.SetStrokeColor(color);
    context.SetLineWidth(width);
    context.SetLineCap(1);
    context.SetLineJoin(1);
    context.StrokePath();
}

} // namespace

const GraphicsColor& UITableViewCell::separatorColor()
{
    // Static storage keeps the returned reference valid after the call; a plain local would
    // dangle.
    static constexpr GraphicsColor color { 0.78, 0.78, 0.8, 1 };
    return color;
}

const GraphicsColor& UITableViewCell::deleteColor()
{
    static constexpr GraphicsColor color { 1, 0.23, 0.19, 1 };
    return color;
}

const GraphicsColor& UITableViewCell::detailColor()
{
    return kDetailGrey;
}

// The style is fixed here and decides whether a detail label exists. layoutSubviews dereferences
// that label without a check for the non-default styles, so the two must stay in step.
UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView({ 0, 0, 320, kDefaultRowHeight }),
      m_style(style),
      m_reuseIdentifier(std::move(reuseIdentifier)),
      m_contentView(UIView::Create()),
      m_textLabel(UILabel::Create()),
      m_imageView(UIImageView::Create())
{
    // A grouped cell leaves its side insets and rounded corners unpainted, so whatever lies behind
    // has to show through.
    setOpaque(false);
    m_contentView->setOpaque(false);
    // The content view passes touches on to the cell, and the cell to its
    // table; controls inside it take their own.
    addSubview(m_contentView);
    // The image goes in before the labels, which puts the text on top should they overlap.
    m_contentView->addSubview(m_imageView);
    m_contentView->addSubview(m_textLabel);
    // layoutSubviews unhides the image view once it finds an image in it.
    m_imageView->setHidden(true);
    if (style != UITableViewCellStyle::kDefault) {
        m_detailTextLabel = UILabel::Create();
        m_contentView->addSubview(*m_detailTextLabel);
        if (style == UITableViewCellStyle::kValue1) {
            m_detailTextLabel->setTextColor(kDetailGrey);
            m_detailTextLabel->setTextAlignment(StringDrawing::Alignment::kRight);
        } else if (style == UITableViewCellStyle::kValue2) {
            m_textLabel->setFont(Font::SystemFont(15));
            m_textLabel->setTextColor(UIControlColors::kTint);
            m_textLabel->setTextAlignment(StringDrawing::Alignment::kRight);
            m_detailTextLabel->setFont(Font::SystemFont(15));
        } else {
            m_detailTextLabel->setFont(Font::SystemFont(12));
            m_detailTextLabel->setTextColor(kDetailGrey);
        }
    }
    setNeedsLayout();
}

UITableViewCell::~UITableViewCell() = default;

Ref<UITableViewCell> UITableViewCell::Create(UITableViewCellStyle style, std::string reuseIdentifier)
{
    // An out-of-range value has to be caught before construction: the constructor would treat it
    // as a subtitle cell, while the switch in layoutSubviews would match no case and leave the
    // labels without frames.
    const int s = int(style);
    if (s < 0 || s > 3)
        style = UITableViewCellStyle::kDefault;
    return adoptRef(new UITableViewCell(style, std::move(reuseIdentifier)));
}

// Clears the passing state alone. Text, image, accessory, custom views and editing state stay as
// the last row left them, so whoever reuses the cell must set those that differ. The fields are
// written directly, so no fade can start, and a fade start of -1 means that none is running.
void UITableViewCell::prepareForReuse()
{
    m_highlighted = m_selected = false;
    m_deleteConfirmation = false;
    m_fadeStart = -1;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type)
{
    const int t = int(type);
    // Values outside the enum become no accessory, so the switches in accessoryRect and drawRect
    // have a case for what is stored.
    m_accessoryType = t < 0 || t > 4 ? UITableViewCellAccessoryType::kNone : type;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setAccessoryView(RefPtr<UIView> view)
{
    if (m_accessoryView == view)
        return;
    // The view may have been given to another parent since it was set; removing it then would pull
    // it out of its new place.
    if (m_accessoryView && m_accessoryView->superview() == this)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(*m_accessoryView);
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setSelectionStyle(UITableViewCellSelectionStyle style)
{
    const int s = int(style);
    // An unknown style falls back to blue rather than to no highlight at all.
    m_selectionStyle = s < 0 || s > 2 ? UITableViewCellSelectionStyle::kBlue : style;
    setNeedsDisplay();
}

void UITableViewCell::setBackgroundView(RefPtr<UIView> view)
{
    if (m_backgroundView && m_backgroundView->superview() == this)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    // Index 0 puts the view behind the content and pushes a selected background, if there is one,
    // up to index 1.
    if (m_backgroundView)
        insertSubview(*m_backgroundView, 0);
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setSelectedBackgroundView(RefPtr<UIView> view)
{
    if (m_selectedBackgroundView && m_selectedBackgroundView->superview() == this)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    // Whichever background is set first, the stack from the back is the same: background, selected
    // background, content.
    if (m_selectedBackgroundView)
        insertSubview(*m_selectedBackgroundView, m_backgroundView ? 1 : 0);
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setHighlighted(bool highlighted, bool)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    // A change of highlight ends a running fade at once; otherwise the old fade would show again
    // when the highlight goes.
    m_fadeStart = -1;
    // Layout is needed as well as drawing, since layoutSubviews is where a custom selected
    // background is shown or hidden.
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setSelected(bool selected, bool animated)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_fadeStart = -1;
    // The flag is already false here, so selectionFill derives the fading strength from the start
    // time alone. Selecting again resets that time and cancels the fade.
    if (!selected && animated && m_selectionStyle != UITableViewCellSelectionStyle::kNone) {
        // The selection fades out over the clock.
        m_fadeStart = UIApplication::now();
        // The timers hold their own references, so the cell outlives its removal from the table
        // until the last one has fired.
        Ref<UITableViewCell> self(*this);
        // Three wake-ups redraw the cell at a third, two thirds and the whole of the fade, where
        // the fill's alpha is about 0.67, 0.33 and 0. After a cancelled fade they merely cause an
        // extra redraw.
        for (int i = 1; i <= 3; ++i) {
            UIApplication::runLoop().ScheduleTimer(kSelectionFadeSeconds * i / 3, false, [self](Timer&) {
                self->setNeedsDisplay();
                self->setNeedsLayout();
            });
        }
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setEditing(bool editing, bool)
{
    // This early return also protects a Delete button shown outside edit mode: setEditingState may
    // pass false again and again without reaching the line that clears the confirmation.
    if (m_editing == editing)
        return;
    m_editing = editing;
    if (!editing)
        m_deleteConfirmation = false;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setEditingState(
    bool editing, bool indents, UITableViewCellEditingStyle style, bool grouped, UITableViewCellGroupPosition position)
{
    // Compares first, so that passing an unchanged state again costs no layout or redraw.
    // setEditing makes the same check for its own flag.
    if (m_indents != indents || m_editingStyle != style || m_grouped != grouped || m_position != position) {
        m_indents = indents;
        m_editingStyle = style;
        m_grouped = grouped;
        m_position = position;
        setNeedsLayout();
        setNeedsDisplay();
    }
    setEditing(editing, false);
}

// Independent of edit mode, so a row can show its Delete button without the delete control. While
// it is shown the accessory gives up its space and the content ends at the button.
void UITableViewCell::setDeleteConfirmation(bool shown)
{
    if (m_deleteConfirmation == shown)
        return;
    m_deleteConfirmation = shown;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setBounds(GraphicsRect bounds)
{
    const GraphicsRect old = this->bounds();
    UIView::setBounds(bounds);
    // The cell's rects depend on the size of the bounds and not on their origin, so a mere move of
    // the origin needs no new layout.
    if (old.width != bounds.width || old.height != bounds.height) {
        setNeedsLayout();
        setNeedsDisplay();
    }
}

// The area the row paints, in the cell's own coordinates. Grouped rows are inset on both sides,
// and a cell narrower than the two insets gets width 0 rather than a negative one.
GraphicsRect UITableViewCell::backgroundRect() const
{
    const GraphicsRect b = bounds();
    if (!m_grouped)
        return { 0, 0, b.width, b.height };
    return { kGroupedInset, 0, std::max(0.0, b.width - 2 * kGroupedInset), b.height };
}

GraphicsRect UITableViewCell::accessoryRect() const
{
    const GraphicsRect bg = backgroundRect();
    const double right = bg.MaxX() - kAccessoryMargin;
    // Zero width is the sign for "no accessory" that layoutSubviews tests. In edit mode an
    // accessory that has been set keeps its place.
    if (m_deleteConfirmation
        || (m_editing && m_accessoryType == UITableViewCellAccessoryType::kNone && !m_accessoryView))
        return { right, 0, 0, 0 };
    if (m_accessoryView) {
        const GraphicsRect f = m_accessoryView->frame();
        // A custom view keeps its own size and is centred in the height; its origin is ignored. A
        // view 20 high in a row 44 high lands at y = 12.
        return { right - f.width, std::round((bg.height - f.height) / 2), f.width, f.height };
    }
    double width = 0;
    switch (m_accessoryType) {
    case UITableViewCellAccessoryType::kNone:
        break;
    case UITableViewCellAccessoryType::kDisclosureIndicator:
    case UITableViewCellAccessoryType::kCheckmark:
        width = kAccessoryWidth;
        break;
    case UITableViewCellAccessoryType::kDetailButton:
        width = kDetailButtonSide;
        break;
    case UITableViewCellAccessoryType::kDetailDisclosureButton:
        width = kDetailButtonSide + 8 + kAccessoryWidth / 2;
        break;
    }
    return { right - width, 0, width, bg.height };
}

GraphicsRect UITableViewCell::deleteControlRect() const
{
    if (!m_editing || m_editingStyle != UITableViewCellEditingStyle::kDelete)
        return {};
    const GraphicsRect bg = backgroundRect();
    // Centred across the strip that the editing indent frees at the left of the background. The
    // empty rect returned above tells drawRect to paint no control.
    return { bg.x + (kEditingIndent - kDeleteControlSide) / 2, std::round((bg.height - kDeleteControlSide) / 2),
        kDeleteControlSide, kDeleteControlSide };
}

GraphicsRect UITableViewCell::deleteButtonRect() const
{
    if (!m_deleteConfirmation)
        return {};
    const GraphicsRect bg = backgroundRect();
    return { bg.MaxX() - kDeleteButtonWidth, 0, kDeleteButtonWidth, bg.height };
}

GraphicsRect UITableViewCell::separatorRect() const
{
    // A cell without a table has no separator setting to consult and keeps its line.
    if (m_table && m_table->separatorStyle() == UITableViewCellSeparatorStyle::kNone)
        return {};
    const GraphicsRect bg = backgroundRect();
    // The last row of a group has the group's own edge beneath it, so it needs no line.
    if (m_grouped
        && (m_position == UITableViewCellGroupPosition::kLast || m_position == UITableViewCellGroupPosition::kOnly))
        return {};
    // The line starts at the text margin and moves right with the content when the row indents for
    // editing.
    const double x = bg.x + kTextMargin + (m_editing && m_indents ? kEditingIndent : 0);
    return { x, bg.height - 1, std::max(0.0, bg.MaxX() - x), 1 };
}

bool UITableViewCell::isPointOnDetailButton(GraphicsPoint point) const
{
    // A custom view replaces the built-in accessory and the Delete button covers its place, so in
    // both cases there is no detail button to hit.
    if (m_accessoryView || m_deleteConfirmation
        || (m_accessoryType != UITableViewCellAccessoryType::kDetailButton
            && m_accessoryType != UITableViewCellAccessoryType::kDetailDisclosureButton))
        return false;
    // For the button with a chevron this rect spans both, so a touch on the chevron counts as the
    // button too. The slack adds 8 points on each side and the full row height.
    const GraphicsRect a = accessoryRect();
    // A finger's slack around the small button.
    const GraphicsRect slack { a.x - 8, 0, a.width + 16, bounds().height };
    return CellRectContains(slack, point);
}

// The order of the tests matters: the "none" style wins over everything, a highlight or selection
// gives full strength, and only then does a fade count. Alpha 0 means that nothing is to be
// painted.
GraphicsColor UITableViewCell::selectionFill() const
{
    GraphicsColor fill = m_selectionStyle == UITableViewCellSelectionStyle::kGray ? kGreySelection : kBlueSelection;
    if (m_selectionStyle == UITableViewCellSelectionStyle::kNone) {
        fill.alpha = 0;
        return fill;
    }
    if (m_highlighted || m_selected)
        return fill;
    if (m_fadeStart >= 0) {
        const double t = (UIApplication::now() - m_fadeStart) / kSelectionFadeSeconds;
        // Strength falls in a straight line: a quarter of the way through it is 0.75. The clamp
        // holds it at 1 if the clock reads earlier than the start.
        fill.alpha = t < 1 ? 1 - std::clamp(t, 0.0, 1.0) : 0;
        return fill;
    }
    fill.alpha = 0;
    return fill;
}

void UITableViewCell::layoutSubviews()
{
    const GraphicsRect bg = backgroundRect();
    if (m_backgroundView)
        m_backgroundView->setFrame(bg);
    if (m_selectedBackgroundView) {
        m_selectedBackgroundView->setFrame(bg);
        // A custom selected background does not fade by degrees: it stays fully visible while
        // alpha is above 0, then vanishes at the layout the last timer asks for.
        m_selectedBackgroundView->setHidden(!(selectionFill().alpha > 0));
    }
    const double indent = m_editing && m_indents ? kEditingIndent : 0;
    const GraphicsRect accessory = accessoryRect();
    // The content ends at the Delete button, else at the accessory, else at the background's right
    // edge.
    double right = m_deleteConfirmation ? deleteButtonRect().x : accessory.width > 0 ? accessory.x : bg.MaxX();
    if (accessory.width > 0 && !m_deleteConfirmation)
        right -= 0; // the accessory's own margin is the text's
    const double x = bg.x + indent;
    // Labels and image are placed inside this view, so their x starts from 0 again and the editing
    // indent moves them without further sums.
    const GraphicsRect content { x, 0, std::max(0.0, right - x), bg.height };
    m_contentView->setFrame(content);
    if (m_accessoryView) {
        m_accessoryView->setHidden(m_deleteConfirmation);
        m_accessoryView->setFrame(accessory);
    }

    const double w = content.width, h = content.height;
    double textX = kTextMargin;
    if (UIImage* image = m_imageView->image()) {
        const GraphicsSize size = image->GetSize();
        // Images shrink to fit the row but are not enlarged. A 100 by 50 image in a row 44 high
        // gets scale 0.44, becoming 44 by 22 at y = 11. The test for a zero size avoids a division
        // by zero.
        const double side = std::min(h, std::max(size.width, size.height));
        const double scale = std::max(size.width, size.height) > 0 ? side / std::max(size.width, size.height) : 0;
        const double iw = size.width * scale, ih = size.height * scale;
        m_imageView->setHidden(false);
        m_imageView->setFrame({ kTextMargin, std::round((h - ih) / 2), iw, ih });
        textX = kTextMargin + iw + kTextMargin;
    } else {
        m_imageView->setHidden(true);
    }
    // Never less than textX, so the widths worked out below cannot be negative even when the image
    // fills the row.
    const double end = std::max(textX, w - (accessory.width > 0 || m_deleteConfirmation ? 8 : kTextMargin));
    switch (m_style) {
    case UITableViewCellStyle::kDefault:
        m_textLabel->setFrame({ textX, 0, end - textX, h });
        break;
    case UITableViewCellStyle::kValue1: {
        // The detail text is served first and the title takes what is left, less a gap of 8. With
        // room from 10 to 210 and a detail 59.2 wide, the detail gets 60 and the title 132.
        // Rounding up keeps the last character from being cut.
        const double dw = std::min(
            std::ceil(StringDrawing::SizeOnOneLine(m_detailTextLabel->font(), m_detailTextLabel->text()).width),
            std::max(0.0, end - textX));
        m_detailTextLabel->setFrame({ end - dw, 0, dw, h });
        m_textLabel->setFrame({ textX, 0, std::max(0.0, end - dw - 8 - textX), h });
        break;
    }
    case UITableViewCellStyle::kValue2: {
        // A fixed title column, narrower only when room runs out, lines up the details of rows
        // that start their text at the same x.
        const double lw = std::min(67.0, std::max(0.0, end - textX));
        m_textLabel->setFrame({ textX, 0, lw, h });
        m_detailTextLabel->setFrame({ textX + lw + 6, 0, std::max(0.0, end - textX - lw - 6), h });
        break;
    }
    case UITableViewCellStyle::kSubtitle: {
        const double th = m_textLabel->font().lineHeight();
        const double dh = m_detailTextLabel->font().lineHeight();
        // The two lines are centred as one block: lines of 21 and 15 in a row of 44 start at y = 4
        // and y = 25.
        const double top = std::round((h - th - dh) / 2);
        m_textLabel->setFrame({ textX, top, end - textX, th });
        m_detailTextLabel->setFrame({ textX, top + th, end - textX, dh });
        break;
    }
    }
}

// Paints from back to front: background, selection, separator, delete control, then either the
// Delete button or the accessory. The separator follows the selection fill so that the fill does
// not cover it.
void UITableViewCell::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect bg = backgroundRect();
    // Plain rows have square corners throughout; a row alone in its group is rounded at both ends.
    const bool top = m_grouped
        && (m_position == UITableViewCellGroupPosition::kFirst || m_position == UITableViewCellGroupPosition::kOnly);
    const bool bottom = m_grouped
        && (m_position == UITableViewCellGroupPosition::kLast || m_position == UITableViewCellGroupPosition::kOnly);
    // A custom background view takes the place of the white fill, just as a custom selected
    // background replaces the selection fill below.
    if (!m_backgroundView) {
        AddGroupPath(*context, bg, kGroupedCornerRadius, top, bottom);
        context->SetFillColor(UIControlColors::kWhite);
        context->FillPath();
    }
    const GraphicsColor fill = selectionFill();
    if (fill.alpha > 0 && !m_selectedBackgroundView) {
        AddGroupPath(*context, bg, kGroupedCornerRadius, top, bottom);
        context->SetFillColor(fill);
        context->FillPath();
    }
    const GraphicsRect separator = separatorRect();
    if (!separator.IsEmpty()) {
        context->SetFillColor(separatorColor());
        context->FillRect(separator);
    }
    // The delete control: a red disc with a white bar.
    const GraphicsRect control = deleteControlRect();
    if (!control.IsEmpty()) {
        context->SetFillColor(deleteColor());
        context->FillEllipse(control);
        context->SetFillColor(UIControlColors::kWhite);
        context->FillRect({ control.x + 5, control.y + control.height / 2 - 1, control.width - 10, 2 });
    }
    if (m_deleteConfirmation) {
        const GraphicsRect button = deleteButtonRect();
        if (bottom)
            AddGroupPath(*context, button, kGroupedCornerRadius, false, false);
        context->SetFillColor(deleteColor());
        context->FillRect(button);
        std::u16string title = u"Delete";
        Ref<Font> font = Font::SystemFont(15);
        const GraphicsSize size = StringDrawing::SizeOnOneLine(font, title);
        context->SetFillColor(UIControlColors::kWhite);
        StringDrawing::DrawAtPoint(*context, font, title,
            { button.x + (button.width - size.width) / 2, button.y + (button.height - size.height) / 2 });
        return;
    }
    if (m_accessoryView)
        return;
    const GraphicsRect a = accessoryRect();
    const double cy = bg.height / 2;
    auto chevron = [&](double x) {
        // Drawn around x, with the tip 3 points to its right. Callers pass the accessory's right
        // edge less 4, which leaves the tip 1 point inside that edge.
        StrokePolyline(*context, { { x - 3.5, cy - 6.5 }, { x + 3, cy }, { x - 3.5, cy + 6.5 } }, 2, kChevronGrey);
    };
    auto detail = [&](double x) {
        // The inset of 0.75 is half the line width of 1.5, so the stroked ring stays within the
        // button's side.
        const GraphicsRect circle { x + 0.75, cy - kDetailButtonSide / 2 + 0.75, kDetailButtonSide - 1.5,
            kDetailButtonSide - 1.5 };
        context->BeginPath();
        context->AddEllipticalArc(circle.x + circle.width / 2, circle.y + circle.height / 2, circle.width / 2,
            circle.height / 2, 0, 2 * M_PI);
        context->ClosePath();
        context->SetStrokeColor(UIControlColors::kTint);
        context->SetLineWidth(1.5);
        context->StrokePath();
        // The "i": a dot over a stem.
        const double mx = x + kDetailButtonSide / 2;
        context->SetFillColor(UIControlColors::kTint);
        // Dot and stem together run from 6 above the middle to 6 below it, which centres the
        // letter in the ring.
        context->FillEllipse({ mx - 1.25, cy - 6, 2.5, 2.5 });
        context->FillRect({ mx - 1, cy - 2, 2, 8 });
    };
    switch (m_accessoryType) {
    case UITableViewCellAccessoryType::kNone:
        break;
    case UITableViewCellAccessoryType::kDisclosureIndicator:
        chevron(a.MaxX() - 4);
        break;
    case UITableViewCellAccessoryType::kCheckmark:
        StrokePolyline(
            *context, { { a.x + 3, cy }, { a.x + 8, cy + 5 }, { a.x + 17, cy - 6 } }, 2, UIControlColors::kTint);
        break;
    case UITableViewCellAccessoryType::kDetailButton:
        detail(a.x);
        break;
    case UITableViewCellAccessoryType::kDetailDisclosureButton:
        detail(a.x);
        chevron(a.MaxX() - 4);
        break;
    }
}

// Header and footer views.

UITableViewHeaderFooterView::UITableViewHeaderFooterView(bool grouped, bool footer)
    : UIView({}),
      m_textLabel(UILabel::Create()),
      m_grouped(grouped),
      m_footer(footer)
{
    setOpaque(false);
    // Plain headers are pinned while rows scroll beneath them, so they need a fill to keep the
    // title readable; the other kinds let the table show through.
    if (!grouped && !footer)
        setBackgroundColor(kPlainHeaderFill);
    m_textLabel->setFont(grouped ? Font::SystemFont(13) : Font::CreateWithUTF8("", 15, 2));
    m_textLabel->setTextColor(grouped ? kHeaderGrey : GraphicsColor { 0, 0, 0, 1 });
    addSubview(m_textLabel);
}

Ref<UITableViewHeaderFooterView> UITableViewHeaderFooterView::Create(bool grouped, bool footer)
{
    return adoptRef(new UITableViewHeaderFooterView(grouped, footer));
}

void UITableViewHeaderFooterView::layoutSubviews()
{
    const GraphicsRect b = bounds();
    // Uses the cell's own inset and margin, so the title starts where the text of a row without an
    // image does.
    const double x = (m_grouped ? UITableViewCell::kGroupedInset : 0) + UITableViewCell::kTextMargin;
    const double lh = m_textLabel->font().lineHeight();
    // Grouped headers sit their text just above the group, footers just
    // below it; plain ones centre it.
    double y = std::round((b.height - lh) / 2);
    // A grouped header 38 high with a 16 point line puts its text at y = 16, ending 6 above the
    // rows. A header too short for that starts at 0 instead of above its top.
    if (m_grouped)
        y = m_footer ? 6 : std::max(0.0, b.height - lh - 6);
    m_textLabel->setFrame({ x, y, std::max(0.0, b.width - 2 * x), lh });
}

} // namespace kelmo
