// Alerts with text fields: the styles' fields, typing into them through
// the harness, and the alert controller's actions, enabled flags and
// configured fields.

#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Stands in for a user through UITestHarness and checks both what the harness says it could do and
// what the handlers recorded. The first test counts the fields of the alert view styles, then
// types into a shown alert and taps it, with a handler that reads the field. The second builds an
// alert controller whose field's editing events switch an action on, and taps that action before
// and after typing. In both, text has to go in ahead of the tap that counts, because that tap runs
// the handler and takes the alert down.
TEST(UIAlertViewStyles, FieldsPerStyleAndTypingBeforeTheTap)
{
    const struct {
        UIAlertViewStyle style;
        size_t fields;
        bool firstSecure;
    } kStyles[] = { { UIAlertViewStyle::kDefault, 0, false }, { UIAlertViewStyle::kSecureTextInput, 1, true },
        { UIAlertViewStyle::kPlainTextInput, 1, false }, { UIAlertViewStyle::kLoginAndPasswordInput, 2, false } };
    for (const auto& s : kStyles) {
        SCOPED_TRACE(int(s.style));
        const std::string cancel = "Cancel";
        Ref<UIAlertView> alert = UIAlertView::alertWithTitle("Name", "", nullptr, &cancel, { "OK" });
        alert->setAlertViewStyle(s.style);
        size_t count = 0;
        // Probes upward from 0 until the answer is null, so the count also shows that the index
        // just past the last field gives null.
        while (alert->textFieldAtIndex(count))
            ++count;
        EXPECT_EQ(count, s.fields);
        if (s.fields) {
            EXPECT_EQ(alert->textFieldAtIndex(0)->secureTextEntry, s.firstSecure);
        }
        if (s.fields == 2) {
            EXPECT_TRUE(alert->textFieldAtIndex(1)->secureTextEntry);
        }
    }

    UITestHarness harness;
    const std::string cancel = "Cancel";
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle("Save as", "", nullptr, &cancel, { "Save" });
    alert->setAlertViewStyle(UIAlertViewStyle::kPlainTextInput);
    std::u16string typed;
    // Starts at a value that is no button's index, so a handler that never ran cannot pass for a
    // tap.
    long tapped = -1;
    alert->setHandler([&](UIAlertView& a, long index) {
        tapped = index;
        typed = a.textFieldAtIndex(0)->text();
    });
    alert->show();
    EXPECT_FALSE(harness.typeIntoAlertField(1, "x")) << "one field";
    EXPECT_TRUE(harness.typeIntoAlertField(0, "Budget\n2027"));
    EXPECT_TRUE(harness.tapAlertButton("Save"));
    // With a cancel title given, the first of the other titles answers to index 1.
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(typed, u"Budget2027") << "Return types nothing into a field";
    EXPECT_TRUE(harness.alerts().empty());
}

TEST(UIAlertControllerModel, ActionsEnabledFlagsAndConfiguredFields)
{
    UITestHarness harness;
    Ref<UIAlertController> controller
        = UIAlertController::alertControllerWithTitle("Rename", "New name", UIAlertControllerStyle::kAlert);
    std::vector<std::string> ran;
    Ref<UIAlertAction> ok = UIAlertAction::actionWithTitle(
        "OK", UIAlertActionStyle::kDefault, [&](UIAlertAction& a) { ran.push_back(a.title()); });
    // Starts disabled, so that the first tap below has something to refuse and the typing
    // something to change.
    ok->setEnabled(false);
    EXPECT_TRUE(controller->addAction(ok));
    EXPECT_TRUE(controller->addAction(UIAlertAction::actionWithTitle(
        "Cancel", UIAlertActionStyle::kCancel, [&](UIAlertAction& a) { ran.push_back(a.title()); })));
    EXPECT_FALSE(controller->addAction(UIAlertAction::actionWithTitle("Also cancel", UIAlertActionStyle::kCancel)))
        << "one cancel action";
    EXPECT_TRUE(controller->addTextFieldWithConfigurationHandler([](UITextField& f) { f.setPlaceholder(u"Name"); }));
    ASSERT_EQ(controller->textFields().size(), 1u);
    EXPECT_EQ(controller->textFields()[0]->placeholder(), u"Name");
    // The field's changes enable the action, as the Parts wire it.
    UIAlertAction* raw = ok.get();
    // Runs again at an editing change: "Q3" leaves the text non-empty and enables the action,
    // while clearing the field would disable it again.
    controller->textFields()[0]->addTarget(
        [raw](UIControl& c, UIEvent*) { raw->setEnabled(!static_cast<UITextField&>(c).text().empty()); },
        kUIControlEventEditingChanged);
    controller->present();
    EXPECT_FALSE(harness.tapAlertAction("OK")) << "disabled";
    EXPECT_TRUE(harness.typeIntoAlertControllerField(0, "Q3"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(harness.tapAlertAction("OK"));
    // One entry shows two things: the refused tap ran nothing, and dismissing through OK did not
    // run the cancel action's handler.
    EXPECT_EQ(ran, (std::vector<std::string> { "OK" }));
    EXPECT_FALSE(controller->isPresented());
    EXPECT_FALSE(harness.tapAlertAction("Cancel")) << "dismissed";

    Ref<UIAlertController> sheet
        = UIAlertController::alertControllerWithTitle("", "", UIAlertControllerStyle::kActionSheet);
    EXPECT_FALSE(sheet->addTextFieldWithConfigurationHandler()) << "sheets take no text";
}

} // namespace
} // namespace kelmo
