#pragma once

// The document editor's Tools menu: one section of actions, switches and
// subpages (find, print, spell check, word count, view style, track
// changes, go to and, on the phone, ruler, paragraph markers and Save
// As). It keeps the four states the editor gave it and tells the editor
// of every change and command; the editor outlives it and is not owned.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/DocumentEditor/DocumentNewToolsViewControllerDelegate.h"
#include "Platform/UI/UITableView.h"

#include <memory>
#include <string>

namespace kelmo {

class GenericChooserViewController;
class UITableViewCell;

class DocumentNewToolsViewController final : public DarkTintedTableViewController {
public:
    enum : long {
        kSpellCheckSwitchTag = 10001,
        kWordCountSwitchTag = 10002,
        kMarkersSwitchTag = 10003,
        kViewValueLabelTag = 10004,
    };
    enum : long {
        kFindRow = 0,
        kPrintRow = 1,
        kSpellCheckRow = 2,
        kWordCountRow = 3,
        kViewRow = 4,
        kTrackChangesRow = 5,
        kGotoRow = 6,
        kRulerRow = 7,
        kMarkersRow = 8,
        kSaveAsRow = 9,
    };
    static constexpr double kSubpageWidth = 320;
    static constexpr double kSubpageHeight = 430;

    static Ref<DocumentNewToolsViewController> initWithStyle(UITableViewStyle style = UITableViewStyle::kPlain);
    ~DocumentNewToolsViewController() override;

    bool wordCountEnabled() const { return m_wordCountEnabled; }
    void setWordCountEnabled(bool on) { m_wordCountEnabled = on; }
    bool markersEnabled() const { return m_markersEnabled; }
    void setMarkersEnabled(bool on) { m_markersEnabled = on; }
    bool wrapToScreenEnabled() const { return m_wrapToScreenEnabled; }
    void setWrapToScreenEnabled(bool on) { m_wrapToScreenEnabled = on; }
    bool spellCheckEnabled() const { return m_spellCheckEnabled; }
    void setSpellCheckEnabled(bool on) { m_spellCheckEnabled = on; }
    DocumentNewToolsViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    // The delegate's own screen, which the phone pops back to.
    void setViewDelegate(DocumentNewToolsViewControllerDelegate* delegate, UIViewController* screen)
    {
        m_viewDelegate = delegate;
        m_delegateScreen = screen;
    }

    bool shouldAutorotateToInterfaceOrientation(int) { return false; }
    // The localised "Screen layout" or "Page layout", from the stored
    // setting (not from wrapToScreenEnabled).
    std::u16string viewDescFromCurrentView() const;
    // The value label (tag 10004) and the disclosure of the "View" row.
    void setupCell(UITableViewCell& cell);
    // The view style chooser's exit: the chosen style to the editor.
    void wrapToScreenChangedXXX(GenericChooserViewController& chooser);
    void spellCheckEnabledChanged(bool on);
    void wordCountEnabledChanged(bool on);
    void markersEnabledChanged(bool on);
    // The kind of row index (its place in the full table).
    static bool isSwitchRow(long row) { return row == kSpellCheckRow || row == kWordCountRow || row == kMarkersRow; }

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath path) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath path) override;

private:
    explicit DocumentNewToolsViewController(UITableViewStyle style) : DarkTintedTableViewController(style) { }
    bool onPad() const;
    void popMenu(bool animated);

    bool m_wordCountEnabled = false;
    bool m_markersEnabled = false;
    bool m_wrapToScreenEnabled = false;
    bool m_spellCheckEnabled = false;
    DocumentNewToolsViewControllerDelegate* m_viewDelegate = nullptr;
    UIViewController* m_delegateScreen = nullptr;
    // Cleared when the menu goes, so a switch's late event does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelmo
