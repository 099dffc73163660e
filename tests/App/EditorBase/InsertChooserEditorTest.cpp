// The editor base opens the insert-object chooser: on the pad in a popover
// holding its navigation wrapper, remembered with the indexes (0, segment),
// from the bar button with the arrow up; on the phone pushed itself, with
// no wrapper, over the editor, any semi-modal panel taken away; the table
// page only when the editor offers it; the host's picker class passed on;
// the page asked for selected; the editor the chooser's delegate.

#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UITestHarness.h"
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
    int heard = 0;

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
