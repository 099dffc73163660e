// The editor base opens the insert-object chooser: on the pad in a popover
// holding its navigation wrapper, remembered with the indexes (0, segment),
// from the bar button with the arrow up; on the phone pushed itself, with
// no wrapper, over the editor, any semi-modal panel taken away; the table
// page only when the editor offers it; the host's picker class passed on;
// the page asked for selected; the editor the chooser's delegate. A
// semi-modal panel that leaves with the keys gives them back.

#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UITextView.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace insert_chooser_editor_test {

class ChooserEditor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    bool tables = false;
    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override { }
    void hideKeyboard() override { }
    void markClean() override { }
    void saveWithDelay() override { }
    bool newObjectChooserShouldIncludeTablePicker() override { return tables; }
    void imageAdded(UIImage&) override { ++heard; }
    void tableChosen(const wp::TableProperties&) override { ++heard; }
    void shapeChosen(KelmoObjectBase&) override { ++heard; }
    UIView* defaultKeyView() override { return keys.get(); }
    int heard = 0;
    RefPtr<UIView> keys;

private:
    friend class AbstractOfficeDocumentViewController;
    ChooserEditor() = default;
};

class Idiom {
public:
    explicit Idiom(bool pad) : harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        editor = AbstractOfficeDocumentViewController::create<ChooserEditor>();
        editor->supportsAutoSave = false;
        navigation = TintedNavigationController::controllerWithRootViewController(*editor);
        button = UIBarButtonItem::itemWithTitle("Insert");
        editor->setNavigationItemRightBarButtonItem(button.get());
        harness.window().setRootViewController(navigation.get());
        harness.advance(0.5);
    }
    ~Idiom()
    {
        editor->dismissExistingPopovers();
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        DeviceInfo::SetIdiom(m_idiomBefore);
        ResetCachedSystemChecks();
    }
    std::vector<std::u16string> segments(NewNoteObjectViewController& chooser)
    {
        std::vector<std::u16string> titles;
        UISegmentedControl* control = chooser.GetSegmentedControl();
        for (size_t i = 0; control && i < control->numberOfSegments(); ++i)
            titles.push_back(control->titleForSegmentAtIndex(i));
        return titles;
    }
    const DeviceInfo::InterfaceIdiom m_idiomBefore = DeviceInfo::Idiom();
    UITestHarness harness;
    RefPtr<ChooserEditor> editor;
    RefPtr<TintedNavigationController> navigation;
    RefPtr<UIBarButtonItem> button;
};

TEST(InsertChooserFromEditor, OnThePadInAPopoverWithItsWrapper)
{
    Idiom pad(true);
    Ref<NewNoteObjectViewController> chooser = pad.editor->showNoteObjectChooserFromButton(*pad.button, 4, 0);
    pad.harness.advance(0.5);
    RefPtr<BasePopoverController> popover = pad.editor->popOverController;
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(pad.editor->popoverBarButtonIndex, 0);
    EXPECT_EQ(pad.editor->popoverSegmentIndex, 4);
    EXPECT_EQ(popover->delegate(), pad.editor.get());
    auto* wrapper = dynamic_cast<TintedNavigationController*>(&popover->contentViewController());
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->topViewController(), chooser.get());
    EXPECT_EQ(popover->popoverContentSize(), (GraphicsSize { 320, 460 }));
    EXPECT_EQ(popover->popover().popoverArrowDirection(), kUIPopoverArrowDirectionUp);
    EXPECT_EQ(chooser->delegate(), pad.editor.get());
    // The base offers no table page.
    EXPECT_FALSE(chooser->showTableTab());
    EXPECT_EQ(pad.segments(*chooser), (std::vector<std::u16string> { u"Media", u"Shapes" }));
    EXPECT_EQ(chooser->GetSegmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(pad.navigation->topViewController(), pad.editor.get());
    // A second opening closes the first popover.
    Ref<NewNoteObjectViewController> again = pad.editor->showNoteObjectChooserFromButton(*pad.button, 1, 0);
    pad.harness.advance(0.5);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(pad.editor->popoverSegmentIndex, 1);
}

TEST(InsertChooserFromEditor, OnThePhonePushedWithoutAWrapper)
{
    Idiom phone(false);
    Ref<UIViewController> panel = UIViewController::Create();
    phone.editor->pushSemiModalViewController(*panel, false);
    ASSERT_TRUE(phone.editor->isSemiModalViewControllerVisible());
    Ref<NewNoteObjectViewController> chooser = phone.editor->showNoteObjectChooserFromButton(*phone.button, 2, 0);
    phone.harness.advance(1);
    EXPECT_FALSE(phone.editor->isSemiModalViewControllerVisible());
    EXPECT_FALSE(phone.navigation->view()->viewWithTag(kSemiModalViewTag));
    EXPECT_FALSE(phone.editor->popOverController);
    EXPECT_EQ(phone.navigation->topViewController(), chooser.get());
    EXPECT_EQ(chooser->parentViewController(), phone.navigation.get());
    EXPECT_EQ(chooser->navigationController(), phone.navigation.get());
    EXPECT_EQ(chooser->delegate(), phone.editor.get());
    EXPECT_TRUE(chooser->isVisible());
    // The chooser covers the editor: the editor's view leaves the window
    // (it stayed over the chooser when the panel's wrapper was still the
    // stack's top).
    EXPECT_FALSE(phone.editor->viewIfLoaded() && phone.editor->viewIfLoaded()->window());
}

// A row or field of a semi-modal panel that took the keys leaves with its
// view: the keys go back to the view that had them before the panel.
TEST(InsertChooserFromEditor, ASemiModalPanelGivesTheKeysBack)
{
    Idiom phone(false);
    Ref<UITextView> page = UITextView::Create({ 0, 100, 300, 200 });
    phone.editor->view()->addSubview(page);
    ASSERT_TRUE(page->becomeFirstResponder());
    Ref<UIViewController> panel = UIViewController::Create();
    Ref<UITextView> field = UITextView::Create({ 0, 0, 200, 40 });
    panel->view()->addSubview(field);
    phone.editor->pushSemiModalViewController(*panel, true);
    phone.harness.advance(1);
    ASSERT_TRUE(field->becomeFirstResponder());
    phone.editor->popSemiModalViewController();
    phone.harness.advance(1);
    EXPECT_FALSE(field->window());
    EXPECT_EQ(UIApplication::firstResponder(), page.get());
    // Keys something else took meanwhile stay there.
    phone.editor->pushSemiModalViewController(*panel, true);
    phone.harness.advance(1);
    Ref<UITextView> other = UITextView::Create({ 0, 320, 300, 40 });
    phone.editor->view()->addSubview(other);
    ASSERT_TRUE(other->becomeFirstResponder());
    phone.editor->popSemiModalViewController();
    phone.harness.advance(1);
    EXPECT_EQ(UIApplication::firstResponder(), other.get());
}

// The phone's chooser is a pushed screen: a field of it that took the keys
// leaves with it, and the editor's key view takes them on its return.
TEST(InsertChooserFromEditor, BackFromThePushedChooserTheEditorTakesTheKeys)
{
    Idiom phone(false);
    Ref<UITextView> page = UITextView::Create({ 0, 100, 300, 200 });
    phone.editor->view()->addSubview(page);
    phone.editor->keys = page.get();
    Ref<NewNoteObjectViewController> chooser = phone.editor->showNoteObjectChooserFromButton(*phone.button, 0, 0);
    phone.harness.advance(1);
    Ref<UITextView> field = UITextView::Create({ 0, 0, 200, 40 });
    chooser->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    phone.navigation->popViewControllerAnimated(true);
    phone.harness.advance(1);
    EXPECT_EQ(phone.navigation->topViewController(), phone.editor.get());
    EXPECT_EQ(UIApplication::firstResponder(), page.get());
}

TEST(InsertChooserFromEditor, TheTablePageAndTheHostsPicker)
{
    Idiom pad(true);
    pad.editor->tables = true;
    int made = 0;
    pad.editor->setImagePickerClass([&made]() -> RefPtr<UIViewController> {
        ++made;
        return UIImagePickerController::Create();
    });
    Ref<NewNoteObjectViewController> chooser = pad.editor->showNoteObjectChooserFromButton(*pad.button, 0, 0);
    pad.harness.advance(0.5);
    EXPECT_TRUE(chooser->showTableTab());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pad.segments(*chooser), (std::vector<std::u16string> { u"Media", u"Tables", u"Shapes" }));
}

} // namespace insert_chooser_editor_test
} // namespace kelmo
