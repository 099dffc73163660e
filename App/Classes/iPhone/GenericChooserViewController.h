#pragma once

// A list of choices in a grouped table, divided into sections by heading
// rows, reporting the choice to an exit target and action (neither
// retained). Rows are SelectionObjects: a text, a value, a text colour and
// an optional help link. The chooser also serves a one-wheel picker.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class SelectionObject final : public Object {
public:
    static Ref<SelectionObject> selectionObjectWithName(const String& text, int32_t value);
    static Ref<SelectionObject> selectionObjectWithName(const String& text, int32_t value, const String* link);
    static Ref<SelectionObject> selectionObjectWithSectionName(const String& title);

    bool heading() const { return m_heading; }
    void setHeading(bool heading) { m_heading = heading; }
    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }
    uint32_t color() const { return m_color; }
    void setColor(uint32_t color) { m_color = color; }
    const String& desc() const { return *m_desc; }
    void setDesc(const String& desc) { m_desc = desc.Copy(); }
    const String* url() const { return m_url.get(); }
    void setUrl(const String* url) { m_url = url ? url->Copy() : RefPtr<String>(); }

private:
    SelectionObject() : m_desc(String::Create()) { }
    bool m_heading = false;
    int32_t m_value = 0;
    uint32_t m_color = 0x000000FF;
    Ref<String> m_desc;
    RefPtr<String> m_url;
};

class GenericChooserViewController;

class GenericChooserViewControllerDelegate {
public:
    virtual ~GenericChooserViewControllerDelegate() = default;
    virtual bool shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController&) = 0;
    virtual void accessoryButtonWasTapped(SelectionObject&, GenericChooserViewController&) { }
};

// Where a row's help link opens. Until the help viewer is built, the
// stand-in records the links it is given.
namespace ChooserHelp {
void ShowHelpWithURL(const String& url, UIViewController& from);
void ShowHelpWithURLForViewingInPopover(const String& url, UIViewController& from);
struct Opened {
    std::u16string url;
    bool inPopover = false;
};
const std::vector<Opened>& openedLinks();
void clearOpenedLinks();
// A link the help viewer may open: a scheme of letters, digits, "+", "-"
// or "." after a letter, then ":" and something, with no control
// characters or spaces.
bool isLink(std::u16string_view text);
} // namespace ChooserHelp

class GenericChooserViewController : public DarkTintedViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public UIPickerViewDataSource,
                                     public UIPickerViewDelegate {
public:
    using Action = void (*)(Object* target, GenericChooserViewController& sender);

    static Ref<GenericChooserViewController> controller() { return adoptRef(new GenericChooserViewController()); }
    ~GenericChooserViewController() override;

    GenericChooserViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GenericChooserViewControllerDelegate* delegate) { m_delegate = delegate; }
    // Callers fill the rows here in display order; a change of a row's
    // heading flag after the table has asked is told with reloadSelections.
    std::vector<Ref<SelectionObject>>& selections() { return m_selections; }
    void setSelections(std::vector<Ref<SelectionObject>> selections);
    void reloadSelections();
    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }
    Action exitPageAction() const { return m_exitPageAction; }
    void setExitPageAction(Action action) { m_exitPageAction = action; }
    Object* exitPageTarget() const { return m_exitPageTarget; }
    void setExitPageTarget(Object* target) { m_exitPageTarget = target; }
    bool headersOnlyOnFirstPage() const { return m_headersOnlyOnFirstPage; }
    void setHeadersOnlyOnFirstPage(bool on) { m_headersOnlyOnFirstPage = on; }
    bool viewInPopover() const { return m_viewInPopover; }
    void setViewInPopover(bool on) { m_viewInPopover = on; }
    UITableView* myTableView() const { return m_myTableView.get(); }

    long getNumberOfHeaders();
    // The row shown at the index path; null where none is.
    SelectionObject* objectAtIndexPath(UIIndexPath path);
    void doExitPageAction();
    // The text of the selected table row; empty when none is.
    std::u16string description();
    // What a row's cell shows at its right.
    UITableViewCellAccessoryType accessoryForRow(const SelectionObject& row);
    void selectRow(UIIndexPath path);
    void tapAccessory(UIIndexPath path);

    void loadView() override;

    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void accessoryButtonTappedForRowWithIndexPath(UITableView&, UIIndexPath indexPath) override;

    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long numberOfRowsInComponent(UIPickerView&, long component) override;
    std::optional<std::u16string> titleForRow(UIPickerView&, long row, long component) override;

protected:
    GenericChooserViewController() = default;

private:
    // The heading indices, kept until the rows change.
    const std::vector<size_t>& headings();

    bool m_headersOnlyOnFirstPage = false;
    bool m_viewInPopover = false;
    int32_t m_value = -1;
    GenericChooserViewControllerDelegate* m_delegate = nullptr;
    std::vector<Ref<SelectionObject>> m_selections;
    Action m_exitPageAction = nullptr;
    Object* m_exitPageTarget = nullptr;
    RefPtr<UITableView> m_myTableView;
    std::vector<size_t> m_headings;
    const void* m_headingsData = nullptr;
    size_t m_headingsCount = SIZE_MAX;
};

} // namespace kelmo
