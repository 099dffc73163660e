// The insert-object chooser through the UI test harness: its pages and
// segments with and without the table page, the picker it makes (or the
// host's), the picker told that it appears and never showing its Cancel,
// the pictures that reach the delegate upright (and none from the camera),
// a real pick from the container's pictures, and the held delegate.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include "Container/ContainerTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kelmo {
namespace insert_chooser_test {

// A delegate that records what the chooser reports, for the tests to compare later. Pictures are
// held by reference and table properties are copied, so both outlast the call. Of a shape just its
// type number is kept. The optional counter shows from outside whether the object still exists.
class Receiver final : public Object, public NewNoteObjectViewControllerDelegate {
public:
    static Ref<Receiver> Create(int* alive = nullptr) { return adoptRef(new Receiver(alive)); }
    ~Receiver() override
    {
        if (m_alive)
            --*m_alive;
    }
    void imageAdded(UIImage& image) override { images.push_back(image); }
    void tableChosen(const wp::TableProperties& properties) override { tables.push_back(properties); }
    void shapeChosen(KelmoObjectBase& example) override { shapes.push_back(example.GetQuvShapeType()); }
    void imageRefused(const std::string& path, const std::string&) override { refused.push_back(path); }
    std::vector<Ref<UIImage>> images;
    std::vector<std::string> refused;
    std::vector<wp::TableProperties> tables;
    std::vector<int> shapes;

private:
    explicit Receiver(int* alive) : m_alive(alive)
    {
        if (m_alive)
            ++*m_alive;
    }
    // Not owned and may be null. The constructor adds one and the destructor takes it away, so the
    // counter has to outlive the receiver.
    int* m_alive;
};

// A 3 x 2 picture whose pixels each differ, so any turn or mirror shows.
Ref<GraphicsImage> Numbered(int width, int height)
{
    // Red grows with x, green with y and blue with both, so pixel (2, 1) is 81, 62, 21. Up to 7 by
    // 5 pixels the values stay below 256 and do not wrap; the tests use 3 by 2 and 6 by 4.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), { uint8_t(40 * x + 1), uint8_t(60 * y + 2), uint8_t(7 * (x + y)), 255 });
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(width, height, std::move(rgba));
    EXPECT_TRUE(image);
    return *image;
}

// Goes through PNG, which loses nothing, so two pictures can be compared byte by byte in one
// common layout however they are stored.
std::vector<uint8_t> RGBA(const GraphicsImage& image)
{
    return ImageDecoder::DecodePNG(ImageDecoder::EncodePNG(image)).rgba;
}

TEST(InsertObjectChooser, TheMediaPageIsThePickerToldItAppears)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
    EXPECT_EQ(chooser->contentSizeForViewInPopover(), (GraphicsSize { 320, 460 }));
    EXPECT_FALSE(chooser->showTableTab());
    // Asking for the view loads it, and the picker and the pages are examined after that. The size
    // and the table switch above are read before loading.
    chooser->view();
    auto* picker = dynamic_cast<UIImagePickerController*>(chooser->imagePicker());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->delegate(), chooser.get());
    EXPECT_FALSE(picker->allowsEditing);
    EXPECT_EQ(picker->sourceType, UIImagePickerControllerSourceType::kPhotoLibrary);
    // The chooser itself was never put in a window here, so the picker can count as visible only
    // because the chooser told it so.
    EXPECT_TRUE(picker->isVisible());
    ASSERT_FALSE(chooser->views().empty());
    // The first page is the picker's own view and not a copy or a wrapper, so the page on show can
    // be compared by pointer.
    EXPECT_EQ(chooser->views()[0].get(), picker->view());
    EXPECT_EQ(chooser->pageOnShow(), picker->view());
    UISegmentedControl* control = chooser->GetSegmentedControl();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->titleForSegmentAtIndex(0), u"Media");
    // The picker's own Cancel gave way to an item of an empty view.
    UIViewController* albums = picker->topViewController();
    ASSERT_TRUE(albums);
    UIBarButtonItem* right = albums->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(right);
    EXPECT_TRUE(right->customView);
    EXPECT_NE(right->title, "Cancel");
    // So on every level it shows.
    Ref<UIViewController> level = UIViewController::Create();
    // The new level brings its own Cancel before it is pushed. Finding a custom view there
    // afterwards shows that the swap is made when a level appears, and not just once for the first
    // one.
    level->navigationItem().setRightBarButtonItem(UIBarButtonItem::itemWithTitle("Cancel").get());
    picker->pushViewController(level, false);
    ASSERT_TRUE(level->navigationItem().rightBarButtonItem());
    EXPECT_TRUE(level->navigationItem().rightBarButtonItem()->customView);
}

TEST(InsertObjectChooser, AHostsPickerIsUsedAndANullOneFallsBack)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    int made = 0;
    // Keeps the picker made by the lambda, so the test can check that the chooser uses this very
    // object. It is declared outside because the lambda writes to it by reference.
    RefPtr<UIImagePickerController> hosts;
    Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
    chooser->setImagePickerClass([&]() -> RefPtr<UIViewController> {
        ++made;
        hosts = UIImagePickerController::Create();
        // Both settings are the opposite of what the chooser needs. The checks below show that it
        // overrides them on a host's picker as it would set them on its own.
        hosts->allowsEditing = true;
        hosts->sourceType = UIImagePickerControllerSourceType::kCamera;
        return hosts;
    });
    chooser->view();
    // One load must call the host's function once; a second call would leave the chooser and the
    // test holding different pickers.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(chooser->imagePicker(), hosts.get());
    EXPECT_FALSE(hosts->allowsEditing);
    EXPECT_EQ(hosts->sourceType, UIImagePickerControllerSourceType::kPhotoLibrary);
    EXPECT_EQ(hosts->delegate(), chooser.get());

    Ref<NewNoteObjectViewController> other = NewNoteObjectViewController::init();
    // A host that returns null must not leave the media page empty, so the chooser makes an
    // ordinary picker instead.
    other->setImagePickerClass([]() -> RefPtr<UIViewController> { return nullptr; });
    other->view();
    EXPECT_TRUE(dynamic_cast<UIImagePickerController*>(other->imagePicker()));
}

TEST(InsertObjectChooser, PicturesReachTheDelegateUprightAndNoneFromTheCamera)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
    Ref<Receiver> receiver = Receiver::Create();
    chooser->setDelegate(receiver.get());
    chooser->view();
    auto& picker = *dynamic_cast<UIImagePickerController*>(chooser->imagePicker());
    const Ref<GraphicsImage> stored = Numbered(3, 2);
    // heard says whether the delegate should get the picture at all. The pixel checks are skipped
    // for the case where it should not.
    struct Case {
        UIImage::Orientation orientation;
        UIImagePickerControllerSourceType source;
        bool heard;
    };
    // Covers no turn, a quarter turn and a mirrored turn from the two stored sources. The camera
    // case carries a picture as complete as the others, so its source is the reason it is dropped.
    const Case cases[] = {
        { UIImage::Orientation::kUp, UIImagePickerControllerSourceType::kPhotoLibrary, true },
        { UIImage::Orientation::kRight, UIImagePickerControllerSourceType::kPhotoLibrary, true },
        { UIImage::Orientation::kLeftMirrored, UIImagePickerControllerSourceType::kSavedPhotosAlbum, true },
        { UIImage::Orientation::kDown, UIImagePickerControllerSourceType::kCamera, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        receiver->images.clear();
        // The source is changed on the picker after the chooser has set it up, so the chooser has
        // to look at it at the time of the pick.
        picker.sourceType = c.source;
        UIImagePickerInfo info;
        info.mediaType = "public.image";
        info.originalImage = UIImage::Create(stored, 1, c.orientation).get();
        chooser->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
        ASSERT_EQ(receiver->images.size(), c.heard ? 1u : 0u);
        if (!c.heard)
            continue;
        const UIImage& heard = *receiver->images[0];
        EXPECT_EQ(heard.GetOrientation(), UIImage::Orientation::kUp);
        // The expected pixels come from straightenImage, so this checks that the chooser applies
        // it with the right orientation. The sizes checked after the loop do not depend on that
        // function.
        RefPtr<GraphicsImage> want = straightenImage(*stored, c.orientation);
        ASSERT_TRUE(want);
        EXPECT_EQ(heard.GetCGImage().GetWidth(), want->GetWidth());
        EXPECT_EQ(heard.GetCGImage().GetHeight(), want->GetHeight());
        EXPECT_EQ(RGBA(heard.GetCGImage()), RGBA(*want));
    }
    // A quarter turn swaps the sides.
    picker.sourceType = UIImagePickerControllerSourceType::kPhotoLibrary;
    // The stored picture is 3 by 2, so after a quarter turn it must be 2 wide and 3 high. This
    // answer gives no media type, and the picture must be delivered all the same.
    UIImagePickerInfo turned;
    turned.originalImage = UIImage::Create(stored, 1, UIImage::Orientation::kRight).get();
    receiver->images.clear();
    chooser->imagePickerControllerDidFinishPickingMediaWithInfo(picker, turned);
    ASSERT_EQ(receiver->images.size(), 1u);
    EXPECT_EQ(receiver->images[0]->GetCGImage().GetWidth(), 2);
    EXPECT_EQ(receiver->images[0]->GetCGImage().GetHeight(), 3);
    // No picture in the answer, or no delegate: nothing, and no crash.
    receiver->images.clear();
    // The two silent cases are kept apart: first a delegate but no picture, then a good picture
    // but no delegate.
    chooser->imagePickerControllerDidFinishPickingMediaWithInfo(picker, UIImagePickerInfo {});
    chooser->setDelegate(nullptr);
    chooser->imagePickerControllerDidFinishPickingMediaWithInfo(picker, turned);
    EXPECT_TRUE(receiver->images.empty());
}

TEST(InsertObjectChooser, TheDelegateIsHeldUntilTheChooserGoes)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    int alive = 0;
    // The RefPtr takes its hold before the temporary from init is destroyed at the end of the
    // statement, so the chooser survives the line.
    RefPtr<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init().get();
    {
        // When this scope ends the test has no hold of its own on the receiver. A count of 1
        // afterwards proves that the chooser holds it.
        Ref<Receiver> receiver = Receiver::Create(&alive);
        chooser->setDelegate(receiver.get());
    }
    // The editor let go; a pick arriving now still finds it.
    EXPECT_EQ(alive, 1);
    wp::TableProperties record;
    record.numberOfHeaderRows = 1;
    // The two page callbacks are called directly, with no view loaded, so this tests the hold on
    // the delegate and not the pages.
    chooser->tableWasSelected(record);
    RefPtr<KelmoObjectBase> ellipse
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(ellipse);
    chooser->shapeWasSelected(*ellipse);
    // The local receiver is out of scope, so the chooser's own pointer is the way back to it.
    auto* receiver = dynamic_cast<Receiver*>(chooser->delegate());
    ASSERT_TRUE(receiver);
    ASSERT_EQ(receiver->tables.size(), 1u);
    EXPECT_EQ(receiver->tables[0].numberOfHeaderRows, 1);
    EXPECT_EQ(receiver->shapes, std::vector<int> { KelmoObjectBase::kTypeEllipse });
    // Released with the chooser.
    chooser = nullptr;
    // Zero means that the chooser had the last hold and gave it up when it went; a cycle between
    // the two would leave 1.
    EXPECT_EQ(alive, 0);
}

TEST(InsertObjectChooser, APictureOfTheContainerPickedInThePanel)
{
    // Locals are destroyed in reverse order, so the folder is removed after the container has
    // closed and the run loop it was given has gone.
    testing::TemporaryFolder parent;
    UITestHarness harness(UIScreenProfile::Tablet());
    ContainerError error;
    std::unique_ptr<SecureContainer> container
        = SecureContainer::Open(parent.path() + "/root", harness.runLoop(), &error);
    ASSERT_TRUE(container) << error.message;
    const std::vector<uint8_t> png = ImageDecoder::EncodePNG(Numbered(6, 4));
    ASSERT_TRUE(container->fileSystem().writeFile("/Pictures/dots.png", png));
    // Text under a picture's name is listed but never picked.
    const std::string text = "not a picture at all";
    const std::vector<uint8_t> textBytes(text.begin(), text.end());
    ASSERT_TRUE(container->fileSystem().writeFile("/Pictures/fake.png", textBytes));
    // The container is set for the class, not for one picker, so it must be in place before the
    // chooser makes its picker. It is cleared at the end of the test because the pointer is plain
    // and the container is about to go.
    UIImagePickerController::setContainer(&container->fileSystem());
    {
        Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
        Ref<Receiver> receiver = Receiver::Create();
        chooser->setDelegate(receiver.get());
        Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*chooser);
        harness.window().setRootViewController(navigation.get());
        harness.advance(0.5);
        auto& picker = *dynamic_cast<UIImagePickerController*>(chooser->imagePicker());
        ASSERT_FALSE(picker.albums().empty());
        // The listing goes by file name, so the text file called fake.png counts as a picture here
        // and is found out when it is picked.
        EXPECT_EQ(picker.albums()[0].count, 2u);
        picker.openAlbum(0, false);
        harness.advance(0.5);
        ASSERT_EQ(picker.items().size(), 2u);
        // The items are told apart by path, so the test does not rely on the order of the album.
        // pickItem must return true for the real picture and false for the text.
        for (size_t i = 0; i < picker.items().size(); ++i) {
            const bool fake = picker.items()[i].path == "/Pictures/fake.png";
            EXPECT_EQ(picker.pickItem(i), !fake) << picker.items()[i].path;
        }
        // Both items were picked, yet one picture arrives and one path is refused: a failed pick
        // is reported through imageRefused and never as an image.
        ASSERT_EQ(receiver->images.size(), 1u);
        EXPECT_EQ(receiver->refused, std::vector<std::string> { "/Pictures/fake.png" });
        EXPECT_EQ(receiver->images[0]->GetCGImage().GetWidth(), 6);
        EXPECT_EQ(RGBA(receiver->images[0]->GetCGImage()), RGBA(Numbered(6, 4)));
        // The chooser is taken out of the window and given time to finish while the container is
        // still open, since its picker reads from it.
        harness.window().setRootViewController(nullptr);
        harness.advance(0.5);
    }
    UIImagePickerController::setContainer(nullptr);
}

// The chooser in the pad's popover frame, in a navigation controller.
struct ShownChooser {
    // The table switch and the delegate are set before the navigation view is requested and shown,
    // so the pages are built with the right segments. The height of 504 is 44 more than the 460
    // the chooser asks for in a popover.
    explicit ShownChooser(UITestHarness& harness, bool tables) : m_harness(harness)
    {
        chooser->setShowTableTab(tables);
        chooser->setDelegate(receiver.get());
        navigation->view()->setFrame({ 0, 0, 320, 504 });
        harness.window().addSubview(*navigation->view());
        // The view is added straight to the window and not as its root controller, so the two
        // appearance calls are made by hand.
        navigation->beginAppearanceTransition(true, false);
        navigation->endAppearanceTransition();
        harness.advance(0.5);
    }
    // The harness outlives this object and its window would keep the view. Removing it and running
    // half a second lets the removal finish while the chooser still exists.
    ~ShownChooser()
    {
        navigation->view()->removeFromSuperview();
        m_harness.advance(0.5);
    }
    // A person's tap on segment index of the control.
    void tapSegment(long index)
    {
        // Goes through a real touch at the middle of the segment, converted to window coordinates,
        // and not through a call on the control. The half second afterwards lets the change of
        // page settle.
        UISegmentedControl& control = *chooser->GetSegmentedControl();
        const GraphicsRect r = control.rectForSegmentAtIndex(size_t(index));
        m_harness.tap(m_harness.pointInView(control, { r.x + r.width / 2, r.y + r.height / 2 }));
        m_harness.advance(0.5);
    }
    UITestHarness& m_harness;
    // Members are initialised in the order they are declared, so the chooser has to stay above the
    // navigation controller that takes it as its root. They all exist before the constructor's
    // body runs.
    Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
    Ref<Receiver> receiver = Receiver::Create();
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*chooser);
};

// Lists the titles in index order, so one comparison checks their number, their wording and their
// order.
std::vector<std::u16string> Segments(NewNoteObjectViewController& chooser)
{
    std::vector<std::u16string> titles;
    for (size_t i = 0; i < chooser.GetSegmentedControl()->numberOfSegments(); ++i)
        titles.push_back(chooser.GetSegmentedControl()->titleForSegmentAtIndex(i));
    return titles;
}

TEST(InsertObjectChooser, WithoutTablesAShapeIsPickedFromSegmentOne)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShownChooser shown(harness, false);
    NewNoteObjectViewController& chooser = *shown.chooser;
    EXPECT_EQ(Segments(chooser), (std::vector<std::u16string> { u"Media", u"Shapes" }));
    ASSERT_EQ(chooser.views().size(), 2u);
    // With the table page off no table chooser is made at all, so callers must expect null here.
    // The shapes then move up to segment 1.
    EXPECT_FALSE(chooser.tableChooser());
    ASSERT_TRUE(chooser.shapeChooser());
    EXPECT_EQ(chooser.shapeChooser()->delegate(), &chooser);
    EXPECT_EQ(chooser.shapeChooser()->autoresizingMask(), 18u);
    shown.tapSegment(1);
    ASSERT_EQ(chooser.pageOnShow(), chooser.shapeChooser());
    const GraphicsRect container = chooser.GetViewContainer()->bounds();
    // The page must fill the container from its origin once it is on show, whatever size it was
    // created with.
    EXPECT_EQ(chooser.shapeChooser()->frame(), (GraphicsRect { 0, 0, container.width, container.height }));
    const std::vector<BaseOfficeDocumentFrameView*> examples = chooser.shapeChooser()->shapeChooser().examples();
    ASSERT_EQ(examples.size(), 48u);
    harness.tap(harness.pointInView(*examples[2], { 30, 30 }));
    harness.advance(0.5);
    ASSERT_EQ(shown.receiver->shapes.size(), 1u);
    // The expected type is read from the very example that was tapped, so the test does not depend
    // on which shape stands third.
    EXPECT_EQ(shown.receiver->shapes[0], examples[2]->GetDorvelObjectBase()->GetQuvShapeType());
}

TEST(InsertObjectChooser, WithTablesTheThirdStyleReachesTheDelegate)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShownChooser shown(harness, true);
    NewNoteObjectViewController& chooser = *shown.chooser;
    EXPECT_EQ(Segments(chooser), (std::vector<std::u16string> { u"Media", u"Tables", u"Shapes" }));
    ASSERT_EQ(chooser.views().size(), 3u);
    ASSERT_TRUE(chooser.tableChooser());
    EXPECT_EQ(chooser.tableChooser()->delegate(), &chooser);
    shown.tapSegment(1);
    ASSERT_EQ(chooser.pageOnShow(), chooser.tableChooser());
    // The cast is to a reference, so a grid of another type throws and fails the test here instead
    // of giving a null to follow.
    auto& grid = dynamic_cast<TableChooserView&>(chooser.tableChooser()->grid());
    const std::vector<ExampleTable*> previews = grid.previews();
    // Stops the test before previews[2] is read if there are fewer than three styles.
    ASSERT_GE(previews.size(), 3u);
    harness.tap(harness.pointInView(*previews[2], { 20, 20 }));
    harness.advance(0.5);
    ASSERT_EQ(shown.receiver->tables.size(), 1u);
    // The expected values are the tapped preview's own, so a report of a neighbouring style would
    // show up wherever its colours or row count differ.
    const wp::TableProperties& want = previews[2]->tableProperties();
    const wp::TableProperties& got = shown.receiver->tables[0];
    EXPECT_EQ(got.headerRowColor, want.headerRowColor);
    EXPECT_EQ(got.rowColor, want.rowColor);
    EXPECT_EQ(got.numberOfNormalRows, want.numberOfNormalRows);
    // Shapes are segment 2 now.
    shown.tapSegment(2);
    EXPECT_EQ(chooser.pageOnShow(), chooser.shapeChooser());
    // Back to the pictures: the picker is the page again.
    shown.tapSegment(0);
    EXPECT_EQ(chooser.pageOnShow(), chooser.imagePicker()->view());
}

TEST(InsertObjectChooser, PagesOutlivingTheChooserReportToNobody)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    // These holds keep the two pages alive after the chooser has gone. The table switch has to be
    // on below, or there would be no table page to hold.
    RefPtr<PageableShapeChooserView> shapes;
    RefPtr<PageableTableChooserView> tables;
    {
        Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
        chooser->setShowTableTab(true);
        chooser->view();
        shapes = chooser->shapeChooser();
        tables = chooser->tableChooser();
    }
    // The chooser must take itself off its pages when it is destroyed; otherwise a later tap on a
    // page would call an object that no longer exists.
    EXPECT_EQ(shapes->delegate(), nullptr);
    EXPECT_EQ(tables->delegate(), nullptr);
}

// An editor closes the chooser as it hears the pick: the last hold on the
// chooser goes inside the report.
class ClosingReceiver final : public Object, public NewNoteObjectViewControllerDelegate {
public:
    // The chooser holds its delegate and this holds the chooser, so the two form a cycle until
    // close breaks it.
    RefPtr<NewNoteObjectViewController> chooser;
    int heard = 0;
    void imageAdded(UIImage&) override { close(); }
    void tableChosen(const wp::TableProperties&) override { close(); }
    void shapeChosen(KelmoObjectBase&) override { close(); }

private:
    void close()
    {
        // Counted before the release, because the chooser may drop its hold on this object as it
        // goes. In the test below a local still keeps the receiver alive.
        ++heard;
        chooser = nullptr;
    }
};

TEST(InsertObjectChooser, TheChooserClosedDuringAPick)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    RefPtr<KelmoObjectBase> ellipse
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(ellipse);
    // 0 picks a picture, 1 a table and 2 a shape, so each of the three ways to report is tried
    // with a chooser of its own.
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        Ref<ClosingReceiver> receiver = adoptRef(new ClosingReceiver());
        // A plain pointer, so that the test adds no hold. When the inner scope ends, the receiver
        // has the one hold the test set up, and the pick below releases it in the middle of the
        // call.
        NewNoteObjectViewController* chooser = nullptr;
        {
            Ref<NewNoteObjectViewController> made = NewNoteObjectViewController::init();
            made->setShowTableTab(true);
            made->setDelegate(receiver.get());
            made->view();
            receiver->chooser = made.get();
            chooser = made.get();
        }
        UIImagePickerController* picker = dynamic_cast<UIImagePickerController*>(chooser->imagePicker());
        ASSERT_TRUE(picker);
        UIImagePickerInfo info;
        info.originalImage = UIImage::Create(Numbered(3, 2)).get();
        if (pick == 0)
            chooser->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
        else if (pick == 1)
            chooser->tableWasSelected(wp::TableProperties {});
        else
            chooser->shapeWasSelected(*ellipse);
        // The chooser may already be gone, so from here on the checks ask the receiver alone. One
        // report and an empty hold show that the call came back after the release.
        EXPECT_EQ(receiver->heard, 1);
        EXPECT_FALSE(receiver->chooser);
    }
}

// Segments tapped one after another faster than anyone could: each tap
// shows its page, and the container never holds two.
TEST(InsertObjectChooser, SegmentsTappedInQuickSuccession)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShownChooser shown(harness, true);
    NewNoteObjectViewController& chooser = *shown.chooser;
    UISegmentedControl& control = *chooser.GetSegmentedControl();
    // Moves forwards and backwards, taps segment 1 twice running and ends on 0, so the picker's
    // view must be the page left on show.
    const long order[] = { 2, 1, 2, 0, 1, 1, 2, 0 };
    for (long index : order) {
        const GraphicsRect r = control.rectForSegmentAtIndex(size_t(index));
        // The tap is sent directly because tapSegment waits half a second. Without that wait each
        // tap lands before the previous change has had time to settle.
        harness.tap(harness.pointInView(control, { r.x + r.width / 2, r.y + r.height / 2 }));
        // Checked straight after the tap: the old page must be out as soon as the new one is in,
        // even if a transition would still be running.
        EXPECT_EQ(chooser.GetViewContainer()->subviews().size(), 1u);
    }
    harness.advance(0.5);
    EXPECT_EQ(chooser.pageOnShow(), chooser.imagePicker()->view());
}

} // namespace insert_chooser_test
} // namespace kelmo
