#pragma once

// The review page of the document editor's tools: recording on or off,
// the four views (original or final, each with or without markup), the
// author of new changes, and accept or reject all after a confirmation.
// It keeps no state of the document: every value is read from the editor
// and every choice handed straight back.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/DocumentEditor/DocumentNewToolsViewControllerDelegate.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITextField.h"

#include <memory>

namespace kelmo {

// A value-1 cell whose title shrinks to fit its width.
class TrackChangesCell final : public UITableViewCell {
public:
    static Ref<TrackChangesCell> Create() { return adoptRef(new TrackChangesCell()); }
    void layoutSubviews() override;

private:
    TrackChangesCell() : UITableViewCell(UITableViewCellStyle::kValue1, "TrackChangesCell") { }
};

class TrackChangesOptionsViewController final : public DarkTintedTableViewController,
                                                public UITextFieldDelegate,
                                                public UIAlertViewDelegate {
public:
    enum : long {
        kTrackChangesSwitchTag = 10001,
        kAuthorSwitchTag = 10002,
        kAuthorFieldTag = 10003,
        kAcceptAllTag = 10004,
        kRejectAllTag = 10005,
    };
    static constexpr double kFooterHeight = 80;

    // Grouped, whatever style is asked.
    static Ref<TrackChangesOptionsViewController> initWithStyle(UITableViewStyle style = UITableViewStyle::kGrouped);
    ~TrackChangesOptionsViewController() override;

    // Not retained: the editor outlives its tools pages.
    DocumentNewToolsViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(DocumentNewToolsViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    UIView& buttonContainer() const { return *m_buttonContainer; }
    bool authorSwitchOn() const { return m_bAuthorSwitchOn; }

    void trackChangesChanged(bool on);
    void setAuthorChanged(bool on);
    void confirmAcceptAll() { confirmAcceptReject(kAcceptAllTag); }
    void confirmRejectAll() { confirmAcceptReject(kRejectAllTag); }
    void confirmAcceptReject(long tag);

    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath path) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath path) override;
    std::optional<double> heightForFooterInSection(UITableView&, long section) override;
    RefPtr<UIView> viewForFooterInSection(UITableView&, long section) override;
    void textFieldDidEndEditing(UITextField& field) override;
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;

private:
    explicit TrackChangesOptionsViewController(UITableViewStyle style);
    bool hasAuthorName();

    DocumentNewToolsViewControllerDelegate* m_viewDelegate = nullptr;
    bool m_bAuthorSwitchOn = false;
    Ref<UIView> m_buttonContainer;
    // Cleared when the panel goes, so a control's late event does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelmo
