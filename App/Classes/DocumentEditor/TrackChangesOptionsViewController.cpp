/*
 * Shows the track changes settings as a grouped table and writes each choice straight to the view
 * delegate. Section 0 switches tracking, section 1 picks one of four views of the document,
 * section 2 sets the author, and the footer holds the accept and reject buttons. Apart from
 * m_bAuthorSwitchOn, the rows are drawn from what the delegate reports, so changes that affect
 * other rows end in a table reload. Accepting or rejecting everything takes two steps:
 * confirmAcceptReject asks, and the alert's callback acts. Control handlers check the shared
 * m_alive flag before calling back.
 */
#include "App/Classes/DocumentEditor/TrackChangesOptionsViewController.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableView.h"

#include <algorithm>
#include <string>

namespace kelmo {

namespace {

std::u16string TrackChangesOptionsText(std::u16string_view key)
{
    // Copies the characters out, because the looked-up String may be released at the end of this
    // statement.
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

// The four view rows: (final, markup) of each, in the table's order.
struct TrackChangesViewRow {
    const char16_t* title;
    // The word final is special in C++ only in certain places, so it can name a field. It is
    // compared with showFinalDocument, and markup with shouldShowTrackChanges.
    bool final;
    bool markup;
};
// The row number is the index here, both when drawing and when choosing. The count of 4 is written
// out separately in numberOfRowsInSection and in the range checks, so a new entry means changing
// those too.
constexpr TrackChangesViewRow kTrackChangesViewRows[] = {
    { u"Original", false, false },
    { u"Original with markup", false, true },
    { u"Final", true, false },
    { u"Final with markup", true, true },
};

} // namespace

void TrackChangesCell::layoutSubviews()
{
    // The base layout runs first, so the label settings below have the last word on every pass.
    UITableViewCell::layoutSubviews();
    textLabel().setAdjustsFontSizeToFitWidth(true);
    textLabel().setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
}

Ref<TrackChangesOptionsViewController> TrackChangesOptionsViewController::initWithStyle(UITableViewStyle)
{
    // The requested style is ignored; the table is always grouped.
    return adoptRef(new TrackChangesOptionsViewController(UITableViewStyle::kGrouped));
}

TrackChangesOptionsViewController::TrackChangesOptionsViewController(UITableViewStyle style)
    : DarkTintedTableViewController(style),
      m_buttonContainer(UIView::Create())
{
}

// Control handlers hold a weak pointer to this flag. Setting it to false stops a control that
// outlives the controller from calling into it, even if something is holding the flag at that
// moment.
TrackChangesOptionsViewController::~TrackChangesOptionsViewController()
{
    *m_alive = false;
}

bool TrackChangesOptionsViewController::hasAuthorName()
{
    // No delegate counts as no name. The name is asked for afresh on each call, so a change made
    // elsewhere shows at the next reload.
    if (!m_viewDelegate)
        return false;
    RefPtr<String> name = m_viewDelegate->GetTrackChangesAuthorName();
    return !MobileHelper::IsEmptySafe(name.get());
}

void TrackChangesOptionsViewController::trackChangesChanged(bool on)
{
    if (m_viewDelegate)
        m_viewDelegate->setTrackChanges(on);
}

void TrackChangesOptionsViewController::setAuthorChanged(bool on)
{
    // Switching on writes no name yet; this flag alone keeps the switch on and the field's row in
    // place until something is typed.
    m_bAuthorSwitchOn = on;
    // Switching off must also clear the name, or hasAuthorName would still be true and the reload
    // would draw the switch as on again.
    if (!on && m_viewDelegate)
        m_viewDelegate->SetTrackChangesAuthorName(String::Create(u"").get());
    // The section goes between one and two rows, so the table has to count again.
    tableView().reloadData();
}

void TrackChangesOptionsViewController::textFieldDidEndEditing(UITextField& field)
{
    // An emptied field stores an empty name. After that, only m_bAuthorSwitchOn keeps the author
    // row at the next reload.
    if (m_viewDelegate)
        m_viewDelegate->SetTrackChangesAuthorName(String::Create(field.text()).get());
}

// Only asks the question; nothing in the document changes until the answer reaches
// alertViewClickedButtonAtIndex.
void TrackChangesOptionsViewController::confirmAcceptReject(long tag)
{
    auto text = [](std::u16string_view key) { return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8(); };
    // Kept in a variable because the alert takes its address, which must stay valid for the length
    // of the call.
    const std::string no = text(u"No");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(text(u"Confirm changes"),
        text(tag == kAcceptAllTag ? u"Are you sure you wish to accept all changes?"
                                  : u"Are you sure you wish to reject all changes?"),
        this, &no, { text(u"Yes") });
    // The tag carries the question over to the callback, so the controller does not have to
    // remember which button was tapped.
    alert->setTag(tag);
    alert->show();
}

void TrackChangesOptionsViewController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    // Index 1 is Yes, the one button listed after the No button. Any other index leaves the
    // changes alone.
    if (index != 1 || !m_viewDelegate)
        return;
    // The same split as in the question: the accept tag accepts, anything else rejects.
    if (alert.tag() == kAcceptAllTag)
        m_viewDelegate->AcceptAllTrackChanges();
    else
        m_viewDelegate->RejectAllTrackChanges();
}

long TrackChangesOptionsViewController::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        // The conditional applies to the whole "or": either a stored name or the switch gives two
        // rows, and neither gives one.
        return hasAuthorName() || m_bAuthorSwitchOn ? 2 : 1;
    default:
        return 0;
    }
}

RefPtr<UITableViewCell> TrackChangesOptionsViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    // A new cell each time: every switch and field is made anew with it,
    // placed in a row of the table's width that the table then sizes.
    Ref<TrackChangesCell> cell = TrackChangesCell::Create();
    cell->setFrame({ 0, 0, table.bounds().width, UITableViewCell::kDefaultRowHeight });
    cell->layoutIfNeeded();
    cell->textLabel().setAdjustsFontSizeToFitWidth(true);
    UIView& content = cell->contentView();
    // Captured by value in the handlers, which run long after this method has returned.
    std::weak_ptr<bool> alive = m_alive;
    // This helper takes its surroundings by reference, as it is used only within this call. The
    // handler it installs copies self, alive and handler instead, because it outlasts the call.
    auto makeSwitch = [&](long tag, bool on, void (TrackChangesOptionsViewController::*handler)(bool)) {
        Ref<UISwitch> control = UISwitch::Create();
        const GraphicsRect bounds = content.bounds();
        // Ten points in from the right edge and centred in the height, worked out from the content
        // bounds after the layout above.
        control->setFrame({ bounds.width - UISwitch::kWidth - 10, (bounds.height - UISwitch::kHeight) / 2,
            UISwitch::kWidth, UISwitch::kHeight });
        control->setAutoresizingMask(kUIViewAutoresizingFlexibleLeftMargin | kUIViewAutoresizingFlexibleHeight);
        control->setTag(tag);
        control->setOn(on);
        TrackChangesOptionsViewController* self = this;
        control->addTarget(
            this,
            [self, alive, handler](UIControl& sender, UIEvent*) {
                // Both tests are needed: the flag may be gone altogether, or still be held by
                // someone after the destructor has set it to false.
                if (auto live = alive.lock(); live && *live)
                    (self->*handler)(static_cast<UISwitch&>(sender).isOn());
            },
            kUIControlEventValueChanged);
        cell->setAccessoryView(control.get());
    };
    if (path.section == 0) {
        cell->textLabel().setText(TrackChangesOptionsText(u"Track Changes"));
        makeSwitch(kTrackChangesSwitchTag, m_viewDelegate && m_viewDelegate->trackChanges(),
            &TrackChangesOptionsViewController::trackChangesChanged);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    } else if (path.section == 1 && path.row >= 0 && path.row < 4) {
        const TrackChangesViewRow& row = kTrackChangesViewRows[path.row];
        cell->textLabel().setText(TrackChangesOptionsText(row.title));
        // Both values must match. The four rows cover every pair, so with a delegate one row has
        // the checkmark: final true and markup false marks "Final". Without a delegate none has
        // it.
        const bool current = m_viewDelegate && m_viewDelegate->showFinalDocument() == row.final
            && m_viewDelegate->shouldShowTrackChanges() == row.markup;
        cell->setAccessoryType(
            current ? UITableViewCellAccessoryType::kCheckmark : UITableViewCellAccessoryType::kNone);
    } else if (path.section == 2 && path.row == 0) {
        cell->textLabel().setText(TrackChangesOptionsText(u"Set Author"));
        // The same condition as in numberOfRowsInSection, so the switch is on exactly when the
        // name field has a row.
        makeSwitch(kAuthorSwitchTag, hasAuthorName() || m_bAuthorSwitchOn,
            &TrackChangesOptionsViewController::setAuthorChanged);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    } else if (path.section == 2) {
        const GraphicsRect bounds = content.bounds();
        // Inset 10 points on each side and centred in the height; a row narrower than 20 points
        // gives a width of 0 instead of a negative one.
        Ref<UITextField> field
            = UITextField::Create({ 10, (bounds.height - 24) / 2, std::max(bounds.width - 20, 0.0), 24 });
        field->setTag(kAuthorFieldTag);
        field->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight
            | kUIViewAutoresizingFlexibleLeftMargin | kUIViewAutoresizingFlexibleRightMargin
            | kUIViewAutoresizingFlexibleTopMargin | kUIViewAutoresizingFlexibleBottomMargin);
        field->setPlaceholder(TrackChangesOptionsText(u"Enter author name"));
        RefPtr<String> name = m_viewDelegate ? m_viewDelegate->GetTrackChangesAuthorName() : nullptr;
        field->setText(name ? std::u16string(name->View()) : std::u16string());
        field->setClearButtonMode(UITextFieldViewMode::kWhileEditing);
        // The typed name reaches the delegate through textFieldDidEndEditing, which needs this
        // link.
        field->setDelegate(this);
        content.addSubview(field);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    }
    return cell;
}

std::optional<UIIndexPath> TrackChangesOptionsViewController::willSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    // Only the view rows are chosen by a touch; the switches and the field
    // take their own.
    if (path.section != 1)
        return std::nullopt;
    return path;
}

void TrackChangesOptionsViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    if (path.section != 1 || path.row < 0 || path.row >= 4 || !m_viewDelegate)
        return;
    const TrackChangesViewRow& row = kTrackChangesViewRows[path.row];
    // The setters below may lead the delegate to close this panel, while m_viewDelegate and the
    // table are still used after them.
    Ref<TrackChangesOptionsViewController> protect(*this);
    // The markup value goes to two setters. Choosing "Original with markup" sends true, then false
    // for the final document, then true again.
    m_viewDelegate->setShouldShowTrackChanges(row.markup);
    m_viewDelegate->setShowFinalDocument(row.final);
    m_viewDelegate->setShowTrackChanges(row.markup);
    // The checkmark moves because the cells ask the delegate again, not because the tapped row is
    // remembered.
    table.reloadData();
}

std::optional<double> TrackChangesOptionsViewController::heightForFooterInSection(UITableView&, long section)
{
    return section == 2 ? kFooterHeight : 0;
}

RefPtr<UIView> TrackChangesOptionsViewController::viewForFooterInSection(UITableView& table, long section)
{
    if (section != 2)
        return nullptr;
    // The buttons are made at the first request and found by tag afterwards. Reloads therefore
    // hand back the same container and do not stack up more buttons.
    if (!m_buttonContainer->viewWithTag(kAcceptAllTag)) {
        // Read once, when the buttons are made. A table 320 wide gives two buttons of 140, from 10
        // to 150 and from 170 to 310.
        const double width = table.frame().width;
        std::weak_ptr<bool> alive = m_alive;
        TrackChangesOptionsViewController* self = this;
        auto button
            = [&](long tag, const char16_t* title, double x, void (TrackChangesOptionsViewController::*handler)()) {
                  Ref<UIButton> made = UIButton::buttonWithType(UIButtonType::kSystem);
                  made->setFrame({ x, 20, std::max(width / 2 - 20, 0.0), 40 });
                  made->setTag(tag);
                  made->setTitle(TrackChangesOptionsText(title));
                  made->addTarget(
                      this,
                      [self, alive, handler](UIControl&, UIEvent*) {
                          // The same guard as the switches use, for a button held beyond the
                          // controller's life.
                          if (auto live = alive.lock(); live && *live)
                              (self->*handler)();
                      },
                      kUIControlEventTouchUpInside);
                  m_buttonContainer->addSubview(made);
              };
        button(kAcceptAllTag, u"Accept All", 10, &TrackChangesOptionsViewController::confirmAcceptAll);
        button(kRejectAllTag, u"Reject All", width / 2 + 10, &TrackChangesOptionsViewController::confirmRejectAll);
    }
    // The controller owns the container, so it lasts from one footer request to the next.
    return m_buttonContainer.get();
}

} // namespace kelmo
