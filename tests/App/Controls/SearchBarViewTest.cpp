// The search bar driven through the UI test harness on its virtual clock:
// the 0.7 s begin-search after the last keystroke, the eight notifications,
// placement growing upward with the replace row, the options table in a
// popover (pad) or pushed (phone), ending once per search, and hostile
// texts and option dictionaries. Pictures against golden PNGs; regenerate
// with KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='SearchBar*'

#include "App/Classes/UI/Choosers/SearchBarView.h"

#include "App/Classes/iPhone/SharedHelpers.h"
#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace kelmo {
namespace searchtest {

// Sets the idiom for the test's life and puts it back after.
struct Idiom {
    // By the time this body runs, m_before has already been filled by its default initializer, so
    // it holds the idiom from before the change.
    explicit Idiom(bool pad)
    {
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        // The system checks are cached, so the reset has to follow the idiom change, here and in
        // the destructor; otherwise code under test could go on reading answers for the previous
        // idiom.
        ResetCachedSystemChecks();
    }
    ~Idiom()
    {
        DeviceInfo::SetIdiom(m_before);
        ResetCachedSystemChecks();
    }
    const DeviceInfo::InterfaceIdiom m_before = DeviceInfo::Idiom();
};

// Every search-bar notification posted, in order, with the clock.
struct Recorder {
    std::vector<std::pair<std::string, double>> posts;
    // The observers capture this object and the harness by reference, so the recorder has to stay
    // where it was built and the harness has to outlive it. Declared after the fixture in each
    // test, it is destroyed first.
    explicit Recorder(UITestHarness& harness)
    {
        for (const String* name :
            { &SearchBarView::kBeginSearch(), &SearchBarView::kSearchNext(), &SearchBarView::kSearchPrevious(),
                &SearchBarView::kReplaceNext(), &SearchBarView::kReplaceAll(), &SearchBarView::kSearchFilterChanged(),
                &SearchBarView::kFinishedSearching(), &SearchBarView::kRemove() }) {
            // Copies the name one character at a time, which is enough for ASCII names like the
            // ones compared below.
            std::string utf8(name->Str().begin(), name->Str().end());
            // Each name is registered under the same observer, this, which is the key the
            // destructor hands to RemoveObserver. The name is captured by value because the loop's
            // local string is gone before a post arrives.
            NotificationCenter::Default().AddObserver(this, name, nullptr,
                [this, utf8, &harness](const Notification&) { posts.emplace_back(utf8, harness.now()); });
        }
    }
    ~Recorder() { NotificationCenter::Default().RemoveObserver(this); }
    // Drops the times, so a test can check both the order and the number of posts with a single
    // comparison.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& post : posts)
            out.push_back(post.first);
        return out;
    }
};

// Keys are section numbers written as decimal strings. Section 0 gets two rows and section 1 four,
// six rows in all, and the first entry of each section starts out ticked.
Ref<Dictionary> WordOptions()
{
    Ref<Dictionary> options = Dictionary::Create();
    options->Set(u"0", SearchFilterObject::Create(u"Case Sensitivity", { u"Case insensitive", u"Case sensitive" }));
    options->Set(
        u"1", SearchFilterObject::Create(u"Search Type", { u"Contains", u"Begins With", u"Ends With", u"Whole Word" }));
    return options;
}

// Member order matters: the idiom is set before the harness and the bar are built, and being
// destroyed last, it is put back only after both are gone.
struct BarFixture {
    Idiom idiom;
    UITestHarness harness;
    Ref<SearchBarView> bar;
    explicit BarFixture(bool pad)
        : idiom(pad),
          harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone()),
          bar(SearchBarView::initWithFrame(harness.window().bounds()))
    {
        bar->setSearchFilterSections(2, WordOptions());
        harness.window().addSubview(bar);
        // Typed text goes to whichever field has the focus, so without this call typeText in the
        // tests would not reach the search field.
        bar->setFocus();
        harness.advance(0.05);
    }
};

TEST(SearchBar, OneBeginSearch0_7sAfterTheLastKeystroke)
{
    BarFixture f(false);
    Recorder recorder(f.harness);
    const double start = f.harness.now();
    for (const char* key : { "t", "h", "e" }) {
        f.harness.typeText(key);
        f.harness.advance(0.3);
    }
    // The clock stands at 0.9 s. A timer left running from the first key would have posted at 0.7
    // s, so an empty list shows that later keys restart the wait.
    EXPECT_TRUE(recorder.posts.empty());
    // Moves the clock to 1.4 s, just past the 1.3 s at which the post is due.
    f.harness.advance(0.5);
    ASSERT_EQ(recorder.names(), (std::vector<std::string> { "kSearchBarViewBeginSearch" }));
    // 0.6 s of steps before the third key, then 0.7 s.
    EXPECT_NEAR(recorder.posts[0].second - start, 0.6 + 0.7, 0.06);
    EXPECT_EQ(f.bar->searchString(), u"the");
    // A timer that has fired is dropped, so a null searchTimer() means no search is waiting to
    // begin.
    EXPECT_EQ(f.bar->searchTimer(), nullptr);
    // The replace field starts nothing.
    f.bar->replaceTextField().becomeFirstResponder();
    f.harness.typeText("THE");
    // Two seconds is well over the 0.7 s wait, so a timer started by the replace field would have
    // shown up as a second post.
    f.harness.advance(2);
    EXPECT_EQ(recorder.posts.size(), 1u);
    EXPECT_EQ(f.bar->replaceString(), u"THE");
}

// The keys span about 10 s with gaps of 0.01 s. The pause never reaches 0.7 s while typing goes
// on, so nothing may be posted until the typing stops.
TEST(SearchBar, AThousandKeystrokesPostOneBeginSearch)
{
    BarFixture f(true);
    Recorder recorder(f.harness);
    for (int i = 0; i < 1000; ++i) {
        f.harness.typeText(i % 2 ? "a" : "b");
        f.harness.advance(0.01);
    }
    EXPECT_TRUE(recorder.posts.empty());
    // With the 0.01 s step after the last key this makes 0.71 s of quiet, just enough for the one
    // post.
    f.harness.advance(0.7);
    EXPECT_EQ(recorder.names(), (std::vector<std::string> { "kSearchBarViewBeginSearch" }));
    EXPECT_EQ(f.bar->searchString().size(), 1000u);
    // Posts with no listener have no effect and need no answer.
    NotificationCenter::Default().RemoveObserver(&recorder);
    // The recorder has stopped listening here, so these calls post to nobody. loseFocus must still
    // complete and mark the bar for removal without an observer's reply.
    f.bar->replaceAllButtonClicked();
    f.bar->loseFocus();
    EXPECT_TRUE(f.bar->shouldRemoveFromSuperview());
}

TEST(SearchBar, ButtonsPostTheirNotifications)
{
    BarFixture f(true);
    Recorder recorder(f.harness);
    // Segment 1 means next and segment 0 previous. The selection is set by hand and the handler
    // called directly, while the two replace buttons below go through their control events, which
    // checks their wiring as well.
    f.bar->prevNextControl().setSelectedSegmentIndex(1);
    f.bar->prevOrNextPressed();
    f.bar->prevNextControl().setSelectedSegmentIndex(0);
    f.bar->prevOrNextPressed();
    f.bar->replaceButton().sendActionsForControlEvents(kUIControlEventTouchUpInside);
    f.bar->replaceAllButton().sendActionsForControlEvents(kUIControlEventTouchUpInside);
    EXPECT_EQ(recorder.names(),
        (std::vector<std::string> { "kSearchBarViewSearchNext", "kSearchBarViewSearchPrevious",
            "kSearchBarViewReplaceNext", "kSearchBarViewReplaceAll" }));
}

TEST(SearchBar, LoseFocusPostsThePairOncePerSearch)
{
    for (bool pad : { true, false }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        BarFixture f(pad);
        Ref<UINavigationController> nav
            = UINavigationController::controllerWithRootViewController(*UIViewController::Create());
        f.harness.window().setRootViewController(nav.get());
        // The root controller is set after the bar was added to the window, so the bar is brought
        // back above the controller's view.
        f.harness.window().bringSubviewToFront(*f.bar);
        f.bar->setNavController(nav.get());
        // Created after the set-up, so the list holds only what the steps below post.
        Recorder recorder(f.harness);
        // Only the phone pushes the options table onto the navigation stack; the pad shows it in a
        // popover, so this state does not arise there.
        if (!pad) {
            // While the options table is pushed, ending posts nothing.
            f.bar->searchTypeClick();
            // Gives the push animation time to finish before the stack is inspected.
            f.harness.advance(1);
            EXPECT_TRUE(f.bar->isSearchTypeClick());
            EXPECT_EQ(nav->topViewController(), &f.bar->searchTypeViewController());
            // isSearchTypeClick() is true at this point, and that holds back the end of the
            // search: covering the bar with the options table must not count as leaving it.
            f.bar->loseFocus();
            EXPECT_TRUE(recorder.posts.empty());
            // Popped: the field takes the focus back.
            nav->popViewControllerAnimated(false);
            f.harness.advance(1);
            EXPECT_FALSE(f.bar->isSearchTypeClick());
            EXPECT_TRUE(f.bar->searchTextField().isFirstResponder());
        }
        // This call posts the pair. Resigning the field and removing the bar below are further
        // chances to end the same search, yet the list must still hold one pair.
        f.bar->loseFocus();
        EXPECT_TRUE(f.bar->shouldRemoveFromSuperview());
        // The editor removes the bar; the field's end of editing follows.
        f.bar->searchTextField().resignFirstResponder();
        f.bar->removeFromSuperview();
        f.harness.advance(0.5);
        EXPECT_EQ(
            recorder.names(), (std::vector<std::string> { "kSearchBarViewFinishedSearching", "kSearchBarRemove" }));
    }
}

TEST(SearchBar, EndOfEditingEndsTheSearchOnlyForATouchAwayFromTheBar)
{
    BarFixture f(true);
    Recorder recorder(f.harness);
    // A touch on the bar's own tab, above its top edge.
    const GraphicsRect tab = f.bar->showHideReplaceView().frame();
    // The hit test does more than answer: the bar goes by its latest result when editing ends. A
    // point inside, as here, keeps the search open, while the miss further down lets the end of
    // editing finish it.
    EXPECT_TRUE(f.bar->pointInside({ tab.x + 5, tab.y + 5 }, nullptr));
    f.bar->searchTextField().resignFirstResponder();
    EXPECT_TRUE(recorder.posts.empty());
    // The field has just resigned, so it must be focused again for a second end of editing to
    // happen.
    f.bar->setFocus();
    EXPECT_FALSE(f.bar->pointInside({ -50, -400 }, nullptr));
    f.bar->searchTextField().resignFirstResponder();
    EXPECT_EQ(recorder.names(), (std::vector<std::string> { "kSearchBarViewFinishedSearching", "kSearchBarRemove" }));
}

TEST(SearchBar, PlacementAndTheReplaceRowGrowingUpward)
{
    for (bool pad : { true, false }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        BarFixture f(pad);
        const SearchBarView::Metrics m = SearchBarView::metrics();
        const GraphicsRect parent = f.harness.window().bounds();
        // The second argument is the height taken by the keyboard. It is subtracted from the
        // bottom of the parent along with one row and the vertical margin, which gives the y
        // expected below.
        f.bar->setSearchBarViewFrameWithinParentFrame(parent, 216);
        f.harness.advance(0.05);
        const GraphicsRect before = f.bar->frame();
        EXPECT_EQ(before,
            (GraphicsRect {
                m.marginX, parent.height - m.rowHeight - m.marginY - 216, parent.width - 2 * m.marginX, m.rowHeight }));
        EXPECT_EQ(f.bar->heightOfSearchBar(), pad ? 44 : 34);
        EXPECT_EQ(f.bar->showHideReplaceView().frame(), m.tab);
        // Row layout.
        const double fw = parent.width - 2 * m.marginX - 4 * m.inner - m.prevNext - m.optionsSlot;
        EXPECT_EQ(f.bar->searchTextField().frame(), (GraphicsRect { m.inner, m.inset, fw, m.rowHeight - 2 * m.inset }));
        // The previous/next control ends one inner gap short of the bar's right edge.
        EXPECT_EQ(f.bar->prevNextControl().frame().x + m.prevNext + m.inner, before.width);
        EXPECT_EQ(f.bar->replaceView().alpha(), 0);

        f.bar->showHideReplaceButtonClicked();
        f.harness.advance(0.3);
        EXPECT_TRUE(f.bar->isReplaceVisible());
        EXPECT_EQ(f.bar->heightOfSearchBar(), pad ? 88 : 68);
        EXPECT_EQ(f.bar->replaceView().alpha(), 1);
        const GraphicsRect after = f.bar->frame();
        // The top moves up by one row while the bottom edge stays put, so the extra row never
        // slides under the keyboard.
        EXPECT_EQ(after.y, before.y - m.rowHeight);
        EXPECT_EQ(after.y + after.height, before.y + before.height);
        // The button stands to the right of a replace field as wide as the search field: one gap
        // before the field, its width fw, then another gap.
        EXPECT_EQ(f.bar->replaceButton().frame(),
            (GraphicsRect { fw + 2 * m.inner, m.inset / 2, m.replace, m.buttonHeight }));
        // Placed again with the row shown: the bottom stays above the keyboard.
        f.bar->setSearchBarViewFrameWithinParentFrame(parent, 216);
        f.harness.advance(0.05);
        EXPECT_EQ(f.bar->frame(), after);
        f.bar->showHideReplaceButtonClicked();
        f.harness.advance(0.3);
        // Compared exactly with the first frame, so that showing and hiding the row leaves no
        // drift behind.
        EXPECT_EQ(f.bar->frame(), before);
    }
}

// A phone screen with no navigation stack (a bare editor window) has
// nothing to push the options on: they show in the popover, and the
// button's second press takes them away.
TEST(SearchBar, OnThePhoneWithNoNavigationStackTheOptionsShowInThePopover)
{
    BarFixture f(false);
    f.bar->searchTypeClick();
    f.harness.advance(0.5);
    ASSERT_TRUE(f.bar->popOver());
    EXPECT_TRUE(f.bar->popOver()->isPopoverVisible());
    // The flag belongs to the pushed table only, so it stays false when the options appear in a
    // popover.
    EXPECT_FALSE(f.bar->isSearchTypeClick());
    f.bar->searchTypeClick();
    f.harness.advance(0.5);
    EXPECT_FALSE(f.bar->popOver()->isPopoverVisible());
}

TEST(SearchBar, OptionsPopoverTableAndFilterPosts)
{
    BarFixture f(true);
    Recorder recorder(f.harness);
    f.bar->searchTypeClick();
    f.harness.advance(0.5);
    ASSERT_TRUE(f.bar->popOver());
    EXPECT_TRUE(f.bar->popOver()->isPopoverVisible());
    // The height comes from the contents: six rows of 44 and two section headers of 30 make 264 +
    // 60 = 324. The width is fixed at 200.
    EXPECT_EQ(f.bar->popOver()->popoverContentSize(), (GraphicsSize { 200, 324 }));
    SearchTypeViewController& options = f.bar->searchTypeViewController();
    UITableView& table = options.tableView();
    EXPECT_EQ(options.numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(options.numberOfRowsInSection(table, 1), 4);
    // Index paths are written as section, then row, so { 1, 0 } is "Contains", the ticked entry of
    // the second section.
    RefPtr<UITableViewCell> ticked = options.cellForRowAtIndexPath(table, { 1, 0 });
    ASSERT_TRUE(ticked);
    EXPECT_EQ(ticked->accessoryType(), UITableViewCellAccessoryType::kCheckmark);
    EXPECT_EQ(ticked->tag(), SearchTypeViewController::kCellTag);
    EXPECT_EQ(ticked->textLabel().text(), u"Contains");
    // The entry already ticked posts too.
    options.didSelectRowAtIndexPath(table, { 1, 0 });
    options.didSelectRowAtIndexPath(table, { 1, 3 });
    options.didSelectRowAtIndexPath(table, { 0, 1 });
    // Three selections give three posts, including the one that changed nothing.
    EXPECT_EQ(recorder.posts.size(), 3u);
    // The dictionary returns a general object, so the entry is cast before its index is read. It
    // shows the pick was stored in the bar's own filters and not just in the table.
    auto* whole = dynamic_cast<SearchFilterObject*>(f.bar->searchFilters()->Find(u"1"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->selectedIndex, 3);
    // The cell is asked for again, since the tick is worked out from the stored index: once row 3
    // is chosen, row 0 has to lose it.
    EXPECT_EQ(options.cellForRowAtIndexPath(table, { 1, 0 })->accessoryType(), UITableViewCellAccessoryType::kNone);
    // Showing the replace row closes the popover.
    f.bar->showHideReplaceButtonClicked();
    f.harness.advance(0.5);
    EXPECT_FALSE(f.bar->popOver()->isPopoverVisible());
}

// Both setters write the hidden state of the same button without consulting each other, so the
// order of the calls decides: read-only followed by view-only off leaves the tab visible.
TEST(SearchBar, ReadOnlyThenViewOnlyLeavesTheTabToTheLastCall)
{
    BarFixture f(false);
    f.bar->setReadOnly(true);
    f.bar->setViewOnly(false);
    EXPECT_FALSE(f.bar->showHideReplaceButton().isHidden());
    f.bar->setReadOnly(false);
    f.bar->setViewOnly(true);
    EXPECT_TRUE(f.bar->showHideReplaceButton().isHidden());
}

TEST(SearchBar, HostileInputs)
{
    BarFixture f(false);
    Recorder recorder(f.harness);
    // The bar removed while its timer is pending: the timer ends with it.
    f.harness.typeText("x");
    // Proves that a timer is really pending; without it the empty list below would show nothing.
    ASSERT_TRUE(f.bar->searchTimer());
    f.bar->removeFromSuperview();
    f.harness.advance(2);
    EXPECT_TRUE(recorder.posts.empty());
    // Freed while pending.
    f.harness.window().addSubview(f.bar);
    f.bar->searchTextField().resignFirstResponder();
    {
        // The inner scope holds the only reference kept by the test. Once the bar is out of the
        // window and the scope ends, the clock runs past the moment when its timer would have
        // fired.
        Ref<SearchBarView> other = SearchBarView::initWithFrame(f.harness.window().bounds());
        f.harness.window().addSubview(other);
        other->setFocus();
        f.harness.typeText("z");
        other->removeFromSuperview();
    }
    f.harness.advance(2);
    EXPECT_EQ(recorder.names().size(), 0u);

    // Long texts and ill-formed bytes typed in.
    f.bar->setFocus();
    f.bar->searchTextField().setText(std::u16string(100000, u'a'));
    // The bytes FF and FE never occur in UTF-8, and ED A0 80 would encode a surrogate, which UTF-8
    // forbids. The valid word after them must still arrive whole.
    f.harness.typeText("\xff\xfe \xed\xa0\x80 na\xc3\xafve");
    f.harness.advance(1);
    // A lower bound, because the test leaves open how many characters the ill-formed bytes turn
    // into.
    EXPECT_GE(f.bar->searchString().size(), 100000u);
    EXPECT_NE(f.bar->searchString().find(u"na\u00efve"), std::u16string::npos);
    ASSERT_TRUE(f.harness.render(1));

    // Option dictionaries with missing, non-numeric or foreign entries and
    // a selection past its entries.
    Ref<Dictionary> odd = Dictionary::Create();
    odd->Set(u"zero", SearchFilterObject::Create(u"H", { u"a" }));
    odd->Set(u"1", String::Create(u"not a filter"));
    Ref<SearchFilterObject> far = SearchFilterObject::Create(u"Far", { u"a", u"b" });
    far->selectedIndex = 99;
    odd->Set(u"2", far);
    // Four sections are announced, but only section 2 has a usable filter: 0 has no key (only
    // "zero"), 1 holds a plain string and 3 is missing. The unusable ones must count as empty.
    f.bar->setSearchFilterSections(4, odd);
    SearchTypeViewController& options = f.bar->searchTypeViewController();
    UITableView& table = options.tableView();
    EXPECT_EQ(options.numberOfRowsInSection(table, 0), 0);
    EXPECT_EQ(options.numberOfRowsInSection(table, 1), 0);
    EXPECT_EQ(options.numberOfRowsInSection(table, 2), 2);
    EXPECT_EQ(options.numberOfRowsInSection(table, 3), 0);
    EXPECT_EQ(options.numberOfRowsInSection(table, -1), 0);
    EXPECT_EQ(options.cellForRowAtIndexPath(table, { 2, 1 })->accessoryType(), UITableViewCellAccessoryType::kNone);
    // Section 3 has no rows at all, yet the table still has to hand out a cell and not a null.
    ASSERT_TRUE(options.cellForRowAtIndexPath(table, { 3, 7 }));
    options.didSelectRowAtIndexPath(table, { 1, 0 });
    options.didSelectRowAtIndexPath(table, { 2, 5 });
    // Neither pick is valid: section 1 is no filter, and row 5 lies past the two entries of
    // section 2. The stored index must therefore remain untouched, even though it is out of range
    // itself.
    EXPECT_EQ(far->selectedIndex, 99);
    // Empty sections still count for their headers: two rows of 44 and four headers of 30 make
    // 208.
    EXPECT_EQ(options.popoverSize(), (GraphicsSize { 200, 44 * 2 + 30 * 4 }));
    f.bar->setSearchFilterSections(-3, nullptr);
    // A negative section count is treated as zero, and the null dictionary that came with it must
    // not be looked into.
    EXPECT_EQ(options.numberOfSectionsInTableView(table), 0);
    EXPECT_EQ(options.numberOfRowsInSection(table, 0), 0);
    // Placement with unusable numbers stays finite.
    f.bar->setSearchBarViewFrameWithinParentFrame({ 0, 0, std::nan(""), INFINITY }, -INFINITY);
    f.harness.advance(0.05);
    const GraphicsRect frame = f.bar->frame();
    EXPECT_TRUE(std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width));
}

TEST(SearchBarPictures, WithAndWithoutTheReplaceRow)
{
    for (bool pad : { false, true }) {
        BarFixture f(pad);
        Ref<UIView> page = UIView::Create(f.harness.window().bounds());
        page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        // Inserted at index 0 so that the white page lies behind the bar.
        f.harness.window().insertSubview(page, 0);
        f.harness.typeText("the");
        // Long enough for the begin-search timer to fire, so no timer is pending when the picture
        // is taken.
        f.harness.advance(1);
        // The same bar serves both pictures and the button toggles the row, so the picture without
        // it has to come first.
        for (bool replace : { false, true }) {
            if (replace) {
                f.bar->showHideReplaceButtonClicked();
                f.harness.advance(0.5);
            }
            const std::string stem = std::string("search-") + (replace ? "replace-" : "") + (pad ? "pad" : "phone");
            SCOPED_TRACE(stem);
            const std::filesystem::path golden
                = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden";
            const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
            std::filesystem::create_directories(out);
            // Only the lower part of the screen, where the bar is.
            RefPtr<GraphicsContext> image = f.harness.render(1);
            ASSERT_TRUE(image);
            const std::string name = stem + "@1x.png";
            // Saved before the comparison, so a mismatch leaves the rendered picture beside the
            // difference image.
            ASSERT_TRUE(image->WritePNG((out / name).string()));
            // Setting the variable to any value rewrites the golden and skips the comparison for
            // that picture.
            if (std::getenv("KELMO_UPDATE_GOLDEN")) {
                ASSERT_TRUE(image->WritePNG((golden / name).string()));
                continue;
            }
            const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
            // A golden that cannot be read comes back with no width; stopping here reports it by
            // name and avoids a meaningless comparison.
            ASSERT_GT(expected.width, 0) << "no golden " << name;
            const RasterCompare::Counts counts
                = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
            EXPECT_EQ(counts.strict, 0) << "see " << (out / name);
        }
    }
}

} // namespace searchtest
} // namespace kelmo
