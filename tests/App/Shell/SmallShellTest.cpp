// The small shell views and services, and the app's JSON helpers.

#include "App/Classes/Animations/Jub/JsonAdditions.h"
#include "App/Classes/UI/SmallShell/ProgressOverlayView.h"
#include "App/Classes/UI/SmallShell/ScrollingFileView.h"
#include "App/Classes/UI/SmallShell/SmallServices.h"
#include "App/Classes/UI/SmallShell/SmallShellViews.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelmo;

namespace {

using O = UIInterfaceOrientation;
// Both autorotation tests walk this list, so an orientation left out here would go unchecked in
// both.
constexpr O kAll[] = { O::kPortrait, O::kPortraitUpsideDown, O::kLandscapeLeft, O::kLandscapeRight };

// Goes by the view's length and not by a terminator, so the empty text and bytes such as 0xFF
// reach the reader as they are.
Ref<Data> Bytes(std::string_view text)
{
    return Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string Text(const RefPtr<Data>& data)
{
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : "<none>";
}

// Read, then written compact.
std::string Round(std::string_view json)
{
    RefPtr<Object> value = jsonObject(*Bytes(json));
    return value ? Text(dataWithJsonObject(*value)) : "<none>";
}

} // namespace

TEST(SmallShellViews, FixedOrientationLocksToItsOrientation)
{
    Ref<FixedOrientationViewController> portrait
        = FixedOrientationViewController::initWithOrientation(O::kPortrait, kOrientationMaskPortrait);
    for (O o : kAll)
        EXPECT_EQ(portrait->shouldAutorotateToInterfaceOrientation(o), o == O::kPortrait) << int(o);
    EXPECT_EQ(portrait->preferredInterfaceOrientationForPresentation(), O::kPortrait);
    EXPECT_EQ(portrait->supportedInterfaceOrientations(), 2u);
    EXPECT_TRUE(portrait->shouldAutorotate());
    EXPECT_EQ(portrait->modalPresentationStyle(), 0);
    UIView* view = portrait->view();
    EXPECT_EQ(view->autoresizingMask(), 18u);
    // The colour is an optional and must be unset; a view painted in any colour, even a clear one,
    // would fail here.
    EXPECT_FALSE(view->backgroundColor().has_value());

    // The presenter mode's masks by its starting orientation.
    EXPECT_EQ(FixedOrientationViewController::forPresenterStartingIn(O::kPortrait)->mask(), 2u);
    Ref<FixedOrientationViewController> landscape
        = FixedOrientationViewController::forPresenterStartingIn(O::kLandscapeRight);
    // The mask and the single orientation are separate answers: a landscape start gets the mask 24
    // where a portrait start gets 2, yet the per-orientation question still accepts just the one
    // it started in.
    EXPECT_EQ(landscape->mask(), 24u);
    EXPECT_TRUE(landscape->shouldAutorotateToInterfaceOrientation(O::kLandscapeRight));
    EXPECT_FALSE(landscape->shouldAutorotateToInterfaceOrientation(O::kLandscapeLeft));
}

// A callback needs both halves, a target and the action for its direction. The test adds them one
// at a time, then takes the target away while both actions are still set.
TEST(SmallShellViews, PopoverContainerCallsItsTargetOnlyWithAnAction)
{
    Ref<Object> target = Number::CreateInteger(1);
    Ref<iPadGenericViewContainer> container = iPadGenericViewContainer::initWithNibName();
    EXPECT_FALSE(container->target());
    container->setTarget(target.get());
    // A target and no appear action: nothing.
    container->beginAppearanceTransition(true, false);
    container->endAppearanceTransition();
    // The list is read after both begin/end pairs have run, so the test fixes the order between
    // transitions but leaves open whether begin or end makes the call.
    std::vector<std::string> calls;
    container->setAppearAction([&](Object& t, iPadGenericViewContainer& c) {
        // Compares addresses, so the action has to be handed this very target and container and
        // not equal ones; otherwise "appear wrong" lands in the list.
        calls.push_back(std::string("appear ") + (&t == target.get() && &c == container.get() ? "ok" : "wrong"));
    });
    container->setDisappearAction([&](Object&, iPadGenericViewContainer&) { calls.push_back("disappear"); });
    container->beginAppearanceTransition(false, false);
    container->endAppearanceTransition();
    container->beginAppearanceTransition(true, false);
    container->endAppearanceTransition();
    EXPECT_EQ(calls, std::vector<std::string>({ "disappear", "appear ok" }));
    // No target: the actions are not called.
    container->setTarget(nullptr);
    container->beginAppearanceTransition(false, false);
    container->endAppearanceTransition();
    // The disappear action is still set, so it is the missing target alone that keeps the count at
    // the two calls from before.
    EXPECT_EQ(calls.size(), 2u);
}

TEST(SmallShellViews, ModalNavigationTurnsOnThePadOnly)
{
    Ref<UIViewController> root = UIViewController::Create();
    Ref<GenericNavigationController> navigation = GenericNavigationController::controllerWithRootViewController(*root);
    EXPECT_EQ(navigation->topViewController(), root.get());
    for (auto idiom : { DeviceInfo::InterfaceIdiom::Phone, DeviceInfo::InterfaceIdiom::Pad }) {
        DeviceInfo::SetIdiom(idiom);
        // The checks keep their answer between calls, so they are reset after each change of
        // idiom; otherwise the navigation could go on answering for the device before.
        ResetCachedSystemChecks();
        for (O o : kAll)
            EXPECT_EQ(navigation->shouldAutorotateToInterfaceOrientation(o),
                idiom == DeviceInfo::InterfaceIdiom::Pad || o == O::kPortrait)
                << int(o);
    }
    // The idiom is shared by the whole process. It goes back to Phone here for the tests that
    // follow, and since EXPECT does not leave the function, this runs after a failed check too.
    DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Phone);
    ResetCachedSystemChecks();
}

TEST(SmallShellViews, FileStripGeometryAndSnapping)
{
    Ref<ScrollingFileView> strip = ScrollingFileView::initWithFrame({ 0, 0, 500, 300 });
    EXPECT_EQ(
        strip->files(), std::vector<std::u16string>({ u"Test/Test.doc", u"Test2/Test2.doc", u"Test3/Test3.doc" }));
    EXPECT_EQ(strip->delegate(), strip.get());
    EXPECT_EQ(strip->decelerationRate(), ScrollingFileView::kFastDecelerationRate);
    EXPECT_EQ(strip->GetDocumentImageWidth(), 144);
    EXPECT_EQ(strip->GetDocumentImageHeight(), 180);
    // The first page is centred: (500 - 144) / 2 = 178. Pages lie 194 apart, the 144 of the image
    // and a gap of 50.
    EXPECT_EQ(strip->documentFrame(0), (GraphicsRect { 178, 40, 144, 180 }));
    EXPECT_EQ(strip->documentFrame(2).x, 178 + 2 * 194);
    // Two steps beyond the frame's width, 500 + 2 * 194 = 888, so the strip can scroll to 388,
    // where the third page is centred.
    EXPECT_EQ(strip->contentSize(), (GraphicsSize { 888, 300 }));
    // A page turns once the offset is past half a step of 194: 97 is still page 0 and 98 is page
    // 1, 291 = 194 + 97 is still 1 and 292 is 2. The fraction in 97.9 does not count as past, and
    // an offset pulled left of the start gives page 0, not -1.
    const struct {
        double offset;
        long page;
    } snaps[] = { { 0, 0 }, { 97, 0 }, { 98, 1 }, { 194, 1 }, { 291, 1 }, { 292, 2 }, { 97.9, 0 }, { -20, 0 } };
    for (const auto& s : snaps)
        EXPECT_EQ(strip->pageForOffset(s.offset), s.page) << s.offset;
    // A drag that ends without deceleration snaps to page 1, one that
    // decelerates snaps when the deceleration ends.
    UITestHarness harness;
    harness.window().addSubview(*strip);
    strip->setContentOffset({ 98, 0 });
    strip->scrollViewDidEndDragging(*strip, false);
    harness.advance(1);
    // 98 belongs to page 1, so the strip comes to rest at 1 * 194.
    EXPECT_EQ(strip->contentOffset().x, 194);
    strip->setContentOffset({ 300, 0 });
    strip->scrollViewDidEndDragging(*strip, true);
    harness.advance(1);
    // With deceleration still to come the end of the drag must leave the offset alone, even after
    // a second has passed.
    EXPECT_EQ(strip->contentOffset().x, 300);
    strip->scrollViewDidEndDecelerating(*strip);
    harness.advance(1);
    // 300 is past 291, so it belongs to page 2, which starts at 2 * 194 = 388.
    EXPECT_EQ(strip->contentOffset().x, 388);
    strip->removeFromSuperview();
    // One file fewer: the content shrinks by a page.
    strip->setFiles({ u"a.doc", u"b.doc" });
    strip->setupContentSize();
    EXPECT_EQ(strip->contentSize().width, 888 - 194);
    // A strip too small for a page never divides by zero.
    Ref<ScrollingFileView> tiny = ScrollingFileView::initWithFrame({ 0, 0, 1, 1 });
    EXPECT_EQ(tiny->GetDocumentImageWidth(), 0);
    // The image width is 0, but the gap of 50 is still there as the step. 120 lies 20 past the
    // page at 100, less than half a step, so the answer is 2.
    EXPECT_EQ(tiny->pageForOffset(120), 2);
}

TEST(SmallShellViews, ProgressPanel)
{
    Ref<ProgressOverlayView> panel = ProgressOverlayView::Create({ 0, 0, 375, 667 });
    EXPECT_EQ(panel->backgroundView()->layer().cornerRadius(), 5);
    EXPECT_EQ(panel->progressView()->progress(), 0);
    panel->updateWithProgress(0.3);
    // The value passes through a float, and 0.3f widened to double is not 0.3, so a comparison
    // with 0.3 would fail.
    EXPECT_EQ(panel->progressView()->progress(), double(0.3f));
    // NaN compares false with everything, so an ordinary range check can let it through; it has to
    // end up as 0.
    panel->updateWithProgress(std::nan(""));
    EXPECT_EQ(panel->progressView()->progress(), 0);
    panel->setTitle(u"Unzipping file ...");
    EXPECT_EQ(panel->titleLabel()->text(), u"Unzipping file ...");
    // Called directly because the panel is in no window that would lay it out; the frame below
    // depends on it.
    panel->layoutSubviews();
    const GraphicsRect box = panel->backgroundView()->frame();
    // 375 / 2 is 187.5 and the box is centred at exactly 188; vertically anything within a point
    // of 333.5 will do.
    EXPECT_EQ(box.x + box.width / 2, 375.0 / 2 + 0.5);
    EXPECT_NEAR(box.y + box.height / 2, 667.0 / 2, 1);
}

TEST(SmallServices, AnalyticsHolderKeepsWithoutHolding)
{
    EXPECT_EQ(AnalyticsObject::GetAnalyticsObject(), nullptr);
    Ref<Object> first = Number::CreateInteger(1), second = Number::CreateInteger(2);
    const auto count = first->RefCount();
    AnalyticsObject::SetAnalyticsObject(first.get());
    // The holder takes no reference. Whoever sets an object has to keep it alive for as long as it
    // is set, or clear the holder first.
    EXPECT_EQ(first->RefCount(), count);
    EXPECT_EQ(AnalyticsObject::GetAnalyticsObject(), first.get());
    AnalyticsObject::SetAnalyticsObject(second.get());
    EXPECT_EQ(AnalyticsObject::GetAnalyticsObject(), second.get());
    // Cleared before the two numbers die with this scope. Otherwise the holder would keep a
    // dangling pointer, and the null expected at the top would fail if the test ran again in the
    // same process.
    AnalyticsObject::SetAnalyticsObject(nullptr);
    EXPECT_EQ(AnalyticsObject::GetAnalyticsObject(), nullptr);
}

TEST(SmallServices, PreFlightChecksAnswerAndReportOnce)
{
    // Each row after the first makes a single lookup fail, which is enough for a NO. The picture
    // and the two shaders share one report, the version has its own, and a null report means
    // nothing may be printed.
    const struct {
        bool version, image, vertex, fragment, answer;
        const char* report;
    } cases[] = {
        { true, true, true, true, true, nullptr },
        { true, true, true, false, false, PreFlightChecks::kResourcesReport },
        { true, true, false, true, false, PreFlightChecks::kResourcesReport },
        { true, false, true, true, false, PreFlightChecks::kResourcesReport },
        { false, true, true, true, false, PreFlightChecks::kVersionReport },
    };
    for (const auto& c : cases) {
        PreFlightChecks::Lookups lookups {
            [&c] { return c.version; },
            [&c](const std::string& name) { return name == "i_default" && c.image; },
            [&c](std::string_view name, std::string_view type) {
                // A shader is found only under its own type, so a check that mixed up the two
                // types would already fail the first row.
                return (name == "VertexShader" && type == "vsh" && c.vertex)
                    || (name == "FragmentShader" && type == "fsh" && c.fragment);
            },
        };
        testing::internal::CaptureStdout();
        EXPECT_EQ(PreFlightChecks::runPreFlightChecks(lookups), c.answer);
        const std::string printed = testing::internal::GetCapturedStdout();
        if (!c.report) {
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
        // Searching from both ends and landing on the same spot means the phrase is printed at
        // most once.
        EXPECT_EQ(printed.find("Failure to integrate"), printed.rfind("Failure to integrate")) << printed;
    }
    // This build's own resources: both shaders and the presenter's
    // "i_default" picture are there, so the check answers YES and says
    // nothing.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(PreFlightChecks::runPreFlightChecks());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(JsonAdditions, ReadsAndWritesCompactWithTheObjectModel)
{
    RefPtr<Object> value = jsonObject(*Bytes(R"( {"b": [1, 2.5, true, null, "x\u00e9\ud83d\ude00"], "a": {}} )"));
    ASSERT_TRUE(value);
    auto* dictionary = DynamicCast<Dictionary>(value.get());
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(Text(jsonData(*dictionary)), "{\"a\":{},\"b\":[1,2.5,true,null,\"x\xC3\xA9\xF0\x9F\x98\x80\"]}");
    auto* list = DynamicCast<Array>(dictionary->Find(u"b"));
    ASSERT_TRUE(list);
    // The kinds must survive reading, since they are what lets true be written as true and not as
    // 1.
    EXPECT_EQ(DynamicCast<Number>(list->ObjectAt(0))->GetKind(), Number::Kind::Integer);
    EXPECT_EQ(DynamicCast<Number>(list->ObjectAt(2))->GetKind(), Number::Kind::Boolean);
    // A JSON null is a placeholder object that keeps its position in the array, distinct from the
    // null pointer that reports a failed read.
    EXPECT_TRUE(IsNullPlaceholder(list->ObjectAt(3)));
    EXPECT_EQ(Text(jsonData(*list)), "[1,2.5,true,null,\"x\xC3\xA9\xF0\x9F\x98\x80\"]");

    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "0", "0" },
        { "-0.0", "-0.0" },
        { "1e2", "100.0" },
        { "9223372036854775807", "9223372036854775807" },
        { "-9223372036854775808", "-9223372036854775808" },
        { "1.7976931348623157e308", "1.7976931348623157e+308" },
        { "5e-324", "5e-324" },
        { "\"a\\\"b\\\\c\\/d\\n\\t\\u0001\"", "\"a\\\"b\\\\c/d\\u000a\\u0009\\u0001\"" },
        // A lone surrogate reads and writes back as its escape.
        { "\"\\ud800x\"", "\"\\ud800x\"" },
        { "{\"k\":1,\"k\":2}", "{\"k\":2}" },
        { " [ ] ", "[]" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.in), c.out) << c.in;
    EXPECT_EQ(dataString(*Bytes("caf\xC3\xA9"))->Str(), u"caf\u00e9");
}

TEST(JsonAdditions, HostileInputAnswersNone)
{
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    // The cap counts the levels below the outermost array, so kMaxJsonDepth + 1 brackets still
    // read and one more is refused.
    std::string atCap = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    std::string pastCap = std::string(kMaxJsonDepth + 2, '[') + std::string(kMaxJsonDepth + 2, ']');
    // A string that never closes, 8 MB long.
    std::string open = "[\"" + std::string(size_t(8) << 20, 'x');
    // Among these, 1e400 is beyond the range of a double, C0 AF is an overlong form of the slash,
    // and ED A0 80 is a surrogate encoded directly. The escaped lone surrogate in the test above
    // is accepted, the raw one is not.
    const std::string cases[] = { "", "{", "[1,]", "{\"a\":1,}", "[1 2]", "01", ".5", "1.", "-", "+1", "1e", "1e+",
        "NaN", "Infinity", "-Infinity", "1e400", "tru", "nul", "\"\\x\"", "\"\\u12\"", "\"a\nb\"", "\"\xFF\"",
        "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "// c\n1", "1 2", deep, pastCap, open };
    // A failure prints the first 40 bytes only, as one of these texts is 8 MB long.
    for (const std::string& text : cases)
        EXPECT_FALSE(jsonObject(*Bytes(text))) << text.substr(0, 40);
    EXPECT_TRUE(jsonObject(*Bytes(atCap)));
    EXPECT_FALSE(dataString(*Bytes("\xFF")));

    // Writing refuses what JSON cannot hold.
    const double bad[]
        = { std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    // Each value is tried bare and inside an array, because the refusal has to travel up from an
    // element to the whole write.
    for (double v : bad) {
        EXPECT_FALSE(dataWithJsonObject(*Number::CreateDouble(v))) << v;
        Ref<MutableArray> list = MutableArray::Create();
        list->Add(Number::CreateDouble(v).get());
        EXPECT_FALSE(jsonData(*list)) << v;
    }
    EXPECT_FALSE(dataWithJsonObject(*Data::Create()));
    Ref<MutableArray> nested = MutableArray::Create();
    Ref<MutableArray> inner = nested;
    // inner moves down one level a turn while nested keeps the outermost array. The loop adds
    // kMaxJsonDepth + 1 arrays to the first one, the same depth that is refused when reading.
    for (size_t i = 0; i < kMaxJsonDepth + 1; ++i) {
        Ref<MutableArray> next = MutableArray::Create();
        inner->Add(next.get());
        inner = next;
    }
    EXPECT_FALSE(jsonData(*nested));
}
