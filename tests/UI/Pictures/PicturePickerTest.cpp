/*
 * Runs the picture picker on real files. The Picker fixture opens a container in a temporary
 * folder, has a script fill it with pictures and hands its file system to the picker class. Tests
 * then present the picker, open an album, run the loop until the thumbnails are decoded and pick
 * by tap or by call, while the Recorder delegate logs what it is told. Thumbnails arrive in
 * run-loop passes, so a test has to advance the harness before it reads an item's final state. The
 * last tests feed damaged bytes straight to the scaled JPEG decoder and the orientation reader.
 */
#include "Platform/Container/SecureContainer.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/Pictures/ScaledJPEG.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"
#include "Platform/UI/UITestHarness.h"

#include "Container/ContainerTestSupport.h"
#include "Graphics/RasterCompare.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmo {
namespace {

// The processor time this thread spent: a pass's own work, whatever else
// the machine runs at the time.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds join into one double: 2 s and 500,000,000 ns give 2.5. The
    // difference of two readings on the same thread is what counts; work on another thread and
    // time spent asleep are not in it.
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

using testing::ReadHostFile;
using testing::TemporaryFolder;

// Keeps what the picker tells its delegate in the order told, so a test can compare whole lists.
// The lists grow for the life of a test: one that checks a single pick clears picked first and
// then expects a size of 1.
class Recorder final : public UIImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        UIImagePickerController&, const UIImagePickerInfo& info) override
    {
        picked.push_back(info);
    }
    void imagePickerControllerDidCancel(UIImagePickerController&) override { ++cancelled; }
    // What the Parts do: the right item replaced on every level shown.
    void navigationControllerWillShowViewController(UINavigationController&, UIViewController& page, bool) override
    {
        // Set before the page is on screen. The tests later look for this same object on the top
        // page, so a picker that put its own button back after this call would fail them.
        page.navigationItem().setRightBarButtonItem(replacement.get());
        willShow.push_back(page.title);
    }
    void navigationControllerDidShowViewController(UINavigationController&, UIViewController& page, bool) override
    {
        didShow.push_back(page.title);
    }
    std::vector<UIImagePickerInfo> picked;
    int cancelled = 0;
    std::vector<std::string> willShow, didShow;
    Ref<UIBarButtonItem> replacement = UIBarButtonItem::itemWithTitle("Done");
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

// The RGBA pixels of an image.
ImageDecoder::Result Pixels(const GraphicsImage& image)
{
    // PNG is lossless, so the round trip hands back the pixels as they are stored, with no turn
    // applied. The orientation test turns them itself afterwards; a turn made here would count
    // twice.
    return ImageDecoder::DecodePNG(ImageDecoder::EncodePNG(image));
}

class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion returns from SetUp at once. GoogleTest then leaves out the
        // test body but still runs TearDown, so TearDown must not need a container or a picker to
        // exist.
        if (::access("/usr/bin/python3", X_OK) != 0)
            GTEST_SKIP() << "/usr/bin/python3 is missing";
        ContainerError error;
        m_container = SecureContainer::Open(m_parent.path() + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        // The script writes straight into the container's folder on the host, before any picker
        // lists it. The references go beside root, not into it, and so stay out of the albums.
        std::string command = "/usr/bin/python3 " + std::string(KELMO_TEST_SOURCE_DIR)
            + "/UI/Pictures/make_pictures.py " + m_parent.path() + "/root/Pictures " + references() + " >/dev/null";
        int status = std::system(command.c_str());
        // WEXITSTATUS has a meaning only for a process that ended by exiting, hence WIFEXITED
        // first. Status 77 skips the test; any other status but 0 fails it.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "ImageMagick is not installed";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        // This setting belongs to the class, not to one picker: the second picker in
        // ContainerFoldersBecomeAlbums lists the same container without being told of it.
        UIImagePickerController::setContainer(&m_container->fileSystem());
        m_root = UIViewController::Create();
        m_harness.window().setRootViewController(m_root.get());
        m_harness.window().makeKeyAndVisible();
        picker = UIImagePickerController::Create();
        picker->setDelegate(&recorder);
    }
    // The class would otherwise keep pointing at a file system that dies with m_container when the
    // fixture is destroyed.
    void TearDown() override { UIImagePickerController::setContainer(nullptr); }
    std::string references() const { return m_parent.path() + "/references"; }
    // Finds an item by its container path and gives SIZE_MAX when it is not listed. An index holds
    // until the list is refreshed: one file removed moves the later ones down by one, so the tests
    // look each name up when they need it.
    size_t indexOf(const std::string& name)
    {
        for (size_t i = 0; i < picker->items().size(); ++i) {
            if (picker->items()[i].path == "/Pictures/" + name)
                return i;
        }
        return SIZE_MAX;
    }
    // Run-loop passes until no thumbnail is left to decode.
    size_t passesUntilThumbnailsDone()
    {
        // The result is 0 when nothing was pending at the start and 100 when something still is at
        // the cap, so a caller that must know the wait succeeded has to compare it. Items without
        // a tile are passed over, as no thumbnail is awaited for them.
        size_t passes = 0;
        for (; passes < 100; ++passes) {
            bool pending = false;
            for (size_t i = 0; i < picker->items().size(); ++i) {
                if (picker->tile(i) && picker->items()[i].state == UIImagePickerController::Item::State::kPending)
                    pending = true;
            }
            if (!pending)
                break;
            m_harness.advance(0.01);
        }
        return passes;
    }

    // Members are destroyed in reverse order: the picker goes before the container, the container
    // before the harness whose run loop it was opened on, and the temporary folder last of all.
    TemporaryFolder m_parent;
    UITestHarness m_harness;
    std::unique_ptr<SecureContainer> m_container;
    RefPtr<UIViewController> m_root;
    RefPtr<UIImagePickerController> picker;
    Recorder recorder;
};

TEST(PickerSources, PhotoLibraryAndSavedOnly)
{
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::kPhotoLibrary));
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::kSavedPhotosAlbum));
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::kCamera));
}

// Albums, then the grid newest first; each JPEG picked carries the
// orientation its EXIF names, and turned upright equals ImageMagick's
// -auto-orient of the same file.
TEST_F(Picker, PicksEachPictureWithItsOrientation)
{
    m_root->presentViewController(*picker, false);
    m_harness.advance(1);
    ASSERT_EQ(picker->albums().size(), 2u);
    EXPECT_EQ(picker->albums()[0].name, "Pictures");
    // The 16 are orient0 to orient9 (10), loop.jpg and pastend.jpg (2) and the four copy files;
    // truncated.jpg, zero.png and huge.png bring them to 19. Saved lies inside Pictures, yet its
    // two files count in its own album and not here.
    EXPECT_EQ(picker->albums()[0].count, 19u) << "16 pictures and 3 hostile ones; the link is not one";
    EXPECT_EQ(picker->albums()[1].name, "Saved");
    EXPECT_EQ(picker->albums()[1].count, 2u);
    EXPECT_EQ(recorder.willShow, (std::vector<std::string> { "Albums" }));
    EXPECT_EQ(recorder.didShow, (std::vector<std::string> { "Albums" }));
    EXPECT_EQ(picker->topViewController()->navigationItem().rightBarButtonItem(), recorder.replacement.get());

    // The tap lands 40 across and 20 down in the view tagged 1 and has to open the first album.
    // The second of harness time that follows lets the transition end, so that didShow names the
    // new page too.
    m_harness.tap(m_harness.pointInView(*picker->topViewController()->view()->viewWithTag(1), { 40, 20 }));
    m_harness.advance(1);
    EXPECT_EQ(recorder.willShow.back(), "Pictures");
    EXPECT_EQ(recorder.didShow.back(), "Pictures");
    EXPECT_EQ(picker->topViewController()->navigationItem().rightBarButtonItem(), recorder.replacement.get());
    // A reference to the picker's own list, not a copy, so the states read further down are the
    // ones the passes have since reached.
    const auto& items = picker->items();
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(items.front().path, "/Pictures/huge.png") << "newest first";
    EXPECT_EQ(items.back().path, "/Pictures/orient0.jpg");
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i - 1].modificationTime, items[i].modificationTime);
    EXPECT_LT(passesUntilThumbnailsDone(), 30u);
    // Damaged files are listed like the others. Once the thumbnail wait is over their items stand
    // at kBroken, and picking one returns false without a word to the delegate, as the empty list
    // below confirms.
    for (const char* broken : { "truncated.jpg", "zero.png", "huge.png" }) {
        size_t index = indexOf(broken);
        ASSERT_NE(index, SIZE_MAX) << broken;
        EXPECT_EQ(items[index].state, UIImagePickerController::Item::State::kBroken) << broken;
        EXPECT_FALSE(picker->pickItem(index)) << broken;
    }
    EXPECT_TRUE(recorder.picked.empty());
    // The grid against its golden render (regenerate with
    // KELMO_UPDATE_GOLDEN=1), by the graphics tests' edge-pixel rule.
    {
        const std::filesystem::path golden
            = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "UI" / "Pictures" / "golden" / "picker-grid.png";
        const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "ui-pictures";
        std::filesystem::create_directories(out);
        // Rendered after the thumbnail wait, so the picture does not depend on how far decoding
        // had got. It is written out before any comparison, which leaves a file to look at when
        // that fails; in update mode the golden is overwritten and nothing is compared.
        RefPtr<GraphicsContext> image = m_harness.render(1);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / "picker-grid.png").string()));
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            std::filesystem::create_directories(golden.parent_path());
            ASSERT_TRUE(image->WritePNG(golden.string()));
        } else {
            const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden);
            ASSERT_GT(expected.width, 0) << "no golden " << golden << "; regenerate with KELMO_UPDATE_GOLDEN=1";
            const RasterCompare::Counts counts
                = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "picker-grid-diff.png");
            EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / "picker-grid.png") << " and its -diff.png";
        }
    }

    // 0 and 9 lie outside EXIF's range of 1 to 8 and have to read as 1, so orient0.jpg and
    // orient9.jpg are both held against orient1.png.
    for (int exif = 0; exif <= 9; ++exif) {
        const std::string name = "orient" + std::to_string(exif) + ".jpg";
        size_t index = indexOf(name);
        ASSERT_NE(index, SIZE_MAX);
        recorder.picked.clear();
        // A picture away from the visible part of the grid may have no tile to tap and is picked
        // by call instead; either way the delegate has to receive exactly one pick.
        if (UIButton* tile = picker->tile(index))
            m_harness.tap(m_harness.pointInView(*tile, { 10, 10 }));
        else
            picker->pickItem(index);
        ASSERT_EQ(recorder.picked.size(), 1u) << name;
        const UIImagePickerInfo& info = recorder.picked[0];
        EXPECT_EQ(info.mediaType, "public.image");
        EXPECT_EQ(info.referenceURL, "/Pictures/" + name);
        ASSERT_TRUE(info.originalImage);
        const int meant = exif >= 1 && exif <= 8 ? exif : 1;
        EXPECT_EQ(info.originalImage->GetOrientation(), UIImagePickerController::OrientationForExif(meant)) << name;
        ImageDecoder::Result upright = Pixels(info.originalImage->GetCGImage());
        // The picked image keeps its stored pixels and carries the turn beside them, so the test
        // makes the turn itself. For 5 to 8 that swaps width and height, which the size checks
        // below would notice if it went wrong.
        ImageDecoder::ApplyOrientation(upright, meant);
        std::string referencePath = references() + "/orient" + std::to_string(meant) + ".png";
        std::string referenceBytes = ReadHostFile(referencePath);
        ImageDecoder::Result reference = ImageDecoder::Decode(Bytes(referenceBytes));
        ASSERT_TRUE(reference.Ok()) << referencePath;
        ASSERT_EQ(upright.width, reference.width) << name;
        ASSERT_EQ(upright.height, reference.height) << name;
        // Averages the absolute difference over all bytes, alpha included: where alpha agrees, a
        // mean of 3 allows 4 for each colour byte, since two JPEG decoders may round differently.
        // The loop runs to the reference's length, so the size assertions above also keep the
        // index inside upright.rgba.
        double total = 0;
        for (size_t i = 0; i < reference.rgba.size(); ++i)
            total += std::abs(int(upright.rgba[i]) - int(reference.rgba[i]));
        EXPECT_LT(total / double(reference.rgba.size()), 3.0) << name << ": mean difference from -auto-orient";
    }
    // An IFD whose next offset loops still names its orientation (6);
    // one past the end reads as up; the other kinds are picked as they are.
    recorder.picked.clear();
    ASSERT_TRUE(picker->pickItem(indexOf("loop.jpg")));
    EXPECT_EQ(recorder.picked.back().originalImage->GetOrientation(), UIImage::Orientation::kRight);
    // GetSize gives the size after the turn: the stored height of 32 becomes the width, where the
    // unturned pictures below keep their stored width of 48.
    EXPECT_EQ(recorder.picked.back().originalImage->GetSize().width, 32) << "upright, a quarter turn";
    for (const char* name : { "pastend.jpg", "copy.png", "copy.gif", "copy.bmp", "copy.tiff" }) {
        recorder.picked.clear();
        ASSERT_TRUE(picker->pickItem(indexOf(name))) << name;
        ASSERT_EQ(recorder.picked.size(), 1u);
        EXPECT_EQ(recorder.picked[0].originalImage->GetOrientation(), UIImage::Orientation::kUp) << name;
        EXPECT_EQ(recorder.picked[0].originalImage->GetSize().width, 48) << name;
    }

    // Removed between listing and tapping: nothing picked, the grid
    // refreshed without it.
    recorder.picked.clear();
    // Deleted on the host, behind the picker's back. The pick fails at once, but the refreshed
    // list is looked for after one more run-loop pass, when 19 items have become 18.
    ASSERT_TRUE(std::filesystem::remove(m_parent.path() + "/root/Pictures/copy.gif"));
    EXPECT_FALSE(picker->pickItem(indexOf("copy.gif")));
    EXPECT_TRUE(recorder.picked.empty());
    m_harness.advance(0.01);
    EXPECT_EQ(indexOf("copy.gif"), SIZE_MAX);
    EXPECT_EQ(picker->items().size(), 18u);

    picker->topViewController()->navigationItem().setRightBarButtonItem(nullptr);
    // None of the picks above may have counted as cancelling, so this single call has to bring the
    // count to exactly 1.
    picker->cancel();
    EXPECT_EQ(recorder.cancelled, 1);
}

// Embedded as a page that is told by hand that it appears, on the saved
// album's source.
TEST_F(Picker, EmbeddedSavedAlbum)
{
    // Set before view() is first asked for, so the page loads straight into the saved album: no
    // album list is shown, and Saved Photos is the one title recorded.
    picker->sourceType = UIImagePickerControllerSourceType::kSavedPhotosAlbum;
    UIView* page = picker->view();
    m_root->view()->addSubview(*page);
    // This pair stands in for a presentation. No time is advanced before the checks, so both
    // delegate calls have to come from within these two lines.
    picker->beginAppearanceTransition(true, false);
    picker->endAppearanceTransition();
    EXPECT_EQ(recorder.willShow, (std::vector<std::string> { "Saved Photos" }));
    EXPECT_EQ(recorder.didShow, (std::vector<std::string> { "Saved Photos" }));
    EXPECT_EQ(picker->topViewController()->navigationItem().rightBarButtonItem(), recorder.replacement.get());
    ASSERT_EQ(picker->items().size(), 2u);
    EXPECT_EQ(picker->items()[0].path, "/Pictures/Saved/s2.png");
    passesUntilThumbnailsDone();
    EXPECT_EQ(picker->cachedThumbnails(), 2u);
    ASSERT_TRUE(picker->pickItem(1));
    EXPECT_EQ(recorder.picked.back().referenceURL, "/Pictures/Saved/s1.jpg");
}

// Many pictures: the first screen's thumbnails come within a bounded
// number of passes, each pass short; scrolling keeps the tiles and the
// cache within their bounds.
// As the insert chooser's file chooser: the container's other folders
// holding pictures follow the library's albums, by path; the program's own
// folders, hidden ones, folders without pictures and links are left out.
TEST_F(Picker, ContainerFoldersBecomeAlbums)
{
    namespace fs = std::filesystem;
    const fs::path root = m_parent.path() + "/root";
    const fs::path sample = root / "Pictures" / "orient0.jpg";
    ASSERT_TRUE(fs::exists(sample));
    // The same bytes go to every place, so a missing album is down to its folder. b.JPG shows that
    // the case of the ending does not matter, and c.png that a name and its JPEG bytes may
    // disagree. Documents/Trips/Day lies three folders deep and is wanted below; Documents/1/2/3/4
    // lies five deep and is not, so the search stops somewhere between.
    for (const char* place :
        { "Documents/a.jpg", "Documents/Trips/b.JPG", "Documents/Trips/c.png", "Documents/Trips/Day/d.jpg",
            "Documents/.hidden/e.jpg", "Inbox/f.jpg", "tmp/g.jpg", "run/h.jpg", "Documents/1/2/3/4/deep.jpg" }) {
        fs::create_directories((root / place).parent_path());
        fs::copy_file(sample, root / place, fs::copy_options::overwrite_existing);
    }
    fs::create_directories(root / "Documents" / "Letters");
    std::ofstream(root / "Documents" / "Letters" / "note.docx") << "not a picture";
    // Outside is a real folder and earns an album of its own. Followed through Documents/Linked,
    // the same i.jpg would make a second one, for which the wanted list has no place.
    fs::create_directories(root / "Outside");
    fs::copy_file(sample, root / "Outside" / "i.jpg");
    fs::create_directory_symlink(root / "Outside", root / "Documents" / "Linked");

    // Off unless set, as the second picker at the end of this test shows, and turned on before the
    // picker is presented and lists its albums.
    picker->listsContainerFolders = true;
    m_root->presentViewController(*picker, false);
    m_harness.advance(1);
    std::vector<std::pair<std::string, size_t>> albums;
    for (const auto& album : picker->albums())
        albums.push_back({ album.name, album.count });
    // The added folders come level by level, and by path within a level: Outside precedes
    // Documents/Trips. A count covers the folder itself, so Documents has 1 although Trips and Day
    // below it hold three more.
    const std::vector<std::pair<std::string, size_t>> want { { "Pictures", 19 }, { "Saved", 2 }, { "Documents", 1 },
        { "Inbox", 1 }, { "Outside", 1 }, { "Documents/Trips", 2 }, { "Documents/Trips/Day", 1 } };
    EXPECT_EQ(albums, want);
    // An album of a folder picks from it.
    picker->openAlbum(5);
    m_harness.advance(1);
    ASSERT_EQ(picker->items().size(), 2u);
    // With position 0, rfind can match at the very start alone, which makes this a prefix test.
    // Which of the two files comes first is left open.
    EXPECT_EQ(picker->items()[0].path.rfind("/Documents/Trips/", 0), 0u) << picker->items()[0].path;
    passesUntilThumbnailsDone();
    EXPECT_TRUE(picker->pickItem(0));
    ASSERT_EQ(recorder.picked.size(), 1u);
    EXPECT_TRUE(recorder.picked[0].originalImage);
    EXPECT_EQ(recorder.picked[0].referenceURL.rfind("/Documents/Trips/", 0), 0u);

    // Off (the photo library alone), as before.
    RefPtr<UIImagePickerController> library = UIImagePickerController::Create();
    library->view();
    EXPECT_EQ(library->albums().size(), 2u);
}

TEST_F(Picker, ManyPicturesStayWithinBounds)
{
    const std::string png = ReadHostFile(m_parent.path() + "/root/Pictures/copy.png");
    const ContainerFileSystem& fs = m_container->fileSystem();
    ASSERT_TRUE(fs.createFolder("/Pictures/Many"));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(fs.writeFile("/Pictures/Many/p" + std::to_string(i) + ".png", Bytes(png)));
    m_root->presentViewController(*picker, false);
    m_harness.advance(1);
    size_t many = SIZE_MAX;
    for (size_t i = 0; i < picker->albums().size(); ++i) {
        if (picker->albums()[i].name == "Many")
            many = i;
    }
    ASSERT_NE(many, SIZE_MAX);
    EXPECT_EQ(picker->albums()[many].count, 200u);
    picker->openAlbum(many, false);
    // Read straight after openAlbum with no pass in between: the tiles are laid out within the
    // call, their thumbnails come later.
    const size_t firstScreen = picker->tilesOnGrid();
    EXPECT_GT(firstScreen, 8u);
    EXPECT_LT(firstScreen, 60u) << "tiles for the screen, not the album";
    size_t passes = 0;
    double longest = 0;
    for (; passes < 200; ++passes) {
        size_t pending = 0;
        // Counts the tiles that are on the grid and still wait. The superview check matters: a
        // tile can be off the grid and still held, as the last line of this test shows for item 0.
        for (size_t i = 0; i < picker->items().size(); ++i)
            pending += picker->tile(i) && picker->tile(i)->superview()
                && picker->items()[i].state == UIImagePickerController::Item::State::kPending;
        if (!pending)
            break;
        const double start = ThreadSeconds();
        m_harness.advance(0.01);
        longest = std::max(longest, ThreadSeconds() - start);
    }
    // One thumbnail a pass needs firstScreen passes, and two more are allowed as slack. The 50 ms
    // bound on the longest pass guards the other side, where too much is decoded in one go.
    EXPECT_LE(passes, firstScreen + 2) << "a thumbnail a pass at the least";
    EXPECT_LT(longest, 0.05) << "a pass of the run loop";
    for (double y = 0; y < picker->gridView()->contentSize().height; y += 300) {
        picker->gridView()->setContentOffset({ 0, y });
        m_harness.advance(0.2);
        // Leaves room for tiles around the visible part: a first screen of 20 would allow 3 * 20 +
        // 8 = 68, still far from the album's 200.
        EXPECT_LE(picker->tilesOnGrid(), 3 * firstScreen + 8);
        EXPECT_LE(picker->cachedThumbnails(), UIImagePickerController::kThumbnailCacheEntries);
    }
    // At the end the screen fills in; the first tiles gave their pictures up.
    for (int pass = 0; pass < 200; ++pass)
        m_harness.advance(0.01);
    const auto& items = picker->items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (picker->tile(i) && picker->tile(i)->superview()) {
            EXPECT_EQ(items[i].state, UIImagePickerController::Item::State::kShown) << i;
        }
    }
    // Item 0 was on the first screen and had its thumbnail, so kPending is a state an item goes
    // back to when its picture is given up. Its tile still exists, detached, and can therefore be
    // asked for its superview.
    EXPECT_EQ(items[0].state, UIImagePickerController::Item::State::kPending);
    EXPECT_FALSE(picker->tile(0)->superview());
}

// Camera-sized JPEGs: thumbnails come from libjpeg's reduced-scale
// decode, so the first screen fills within a bounded number of passes of
// under 50 ms each, and the cache holds small pictures only.
TEST_F(Picker, CameraSizedPicturesKeepPassesShort)
{
    const std::string big = references() + "/camera.jpg";
    const std::string command = "convert -size 4000x3000 gradient:red-blue -attenuate 0.3 +noise Gaussian -quality 85 "
        + big + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(m_container->fileSystem().createFolder("/Pictures/Camera"));
    // Hard links need both names on one file system, which the common temporary folder gives.
    // Symbolic links would not do, as the picker leaves those out. All the names share one
    // modification time, so their order in the grid carries no meaning here.
    const std::string folder = m_parent.path() + "/root/Pictures/Camera/";
    for (int i = 0; i < 2000; ++i) {
        // Links to one file's bytes: the container sees 2,000 pictures.
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
        ASSERT_EQ(::link(big.c_str(), (folder + name).c_str()), 0) << name;
    }
    m_root->presentViewController(*picker, false);
    m_harness.advance(1);
    size_t camera = SIZE_MAX;
    for (size_t i = 0; i < picker->albums().size(); ++i) {
        if (picker->albums()[i].name == "Camera")
            camera = i;
    }
    ASSERT_NE(camera, SIZE_MAX);
    EXPECT_EQ(picker->albums()[camera].count, 2000u);
    picker->openAlbum(camera, false);
    const size_t firstScreen = picker->tilesOnGrid();
    ASSERT_GT(firstScreen, 8u);
    // Runs passes until no tile on the grid waits, then holds their number and the longest one to
    // the bounds. The cap of 200 ends the loop if decoding stalls, and the first check then fails
    // for any grid of fewer than 198 tiles.
    auto fill = [&](const char* where) {
        size_t passes = 0;
        double longest = 0;
        for (; passes < 200; ++passes) {
            size_t pending = 0;
            for (size_t i = 0; i < picker->items().size(); ++i)
                pending += picker->tile(i) && picker->tile(i)->superview()
                    && picker->items()[i].state == UIImagePickerController::Item::State::kPending;
            if (!pending)
                break;
            const double start = ThreadSeconds();
            m_harness.advance(0.01);
            longest = std::max(longest, ThreadSeconds() - start);
        }
        EXPECT_LE(passes, picker->tilesOnGrid() + 2) << where << ": a thumbnail a pass at the least";
        EXPECT_LT(longest, 0.05) << where << ": the longest pass of the run loop";
    };
    fill("the first screen");
    for (size_t i = 0; i < picker->items().size(); ++i) {
        if (!picker->tile(i) || !picker->tile(i)->superview())
            continue;
        ASSERT_EQ(picker->items()[i].state, UIImagePickerController::Item::State::kShown) << i;
        // Measures the image the tile holds, not what is drawn: a full picture shrunk on drawing
        // would look alike but take 4000 * 3000 * 4 bytes, 48 MB, for each tile.
        UIImage* image = picker->tile(i)->backgroundImageForState(0);
        ASSERT_NE(image, nullptr) << i;
        EXPECT_LE(image->GetCGImage().GetWidth(), int(UIImagePickerController::kThumbnailPixels));
        EXPECT_LE(image->GetCGImage().GetHeight(), int(UIImagePickerController::kThumbnailPixels));
    }
    EXPECT_EQ(picker->cachedThumbnails(), picker->tilesOnGrid()) << "the screen's thumbnails only";
    // The picked picture is the whole file.
    ASSERT_TRUE(picker->pickItem(0));
    // Item 0 may well have a thumbnail already; a width of 4000 proves that the pick did not hand
    // that over.
    EXPECT_EQ(recorder.picked.back().originalImage->GetSize().width, 4000);
}

// 20,000 empty pictures (making 100,000 costs the file system seconds):
// the album lists them all, the grid makes tiles for the screen only, and
// each shows grey and picks nothing.
TEST_F(Picker, TwentyThousandFiles)
{
    ASSERT_TRUE(m_container->fileSystem().createFolder("/Pictures/Flood"));
    const std::string folder = m_parent.path() + "/root/Pictures/Flood/";
    for (int i = 0; i < 20000; ++i) {
        // Created and closed with nothing written, so the file is 0 bytes long: its name gets it
        // listed, but there is nothing in it to decode.
        const int fd = ::open((folder + std::to_string(i) + ".png").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0) << i;
        ::close(fd);
    }
    m_root->presentViewController(*picker, false);
    m_harness.advance(1);
    size_t flood = SIZE_MAX;
    for (size_t i = 0; i < picker->albums().size(); ++i) {
        if (picker->albums()[i].name == "Flood")
            flood = i;
    }
    ASSERT_NE(flood, SIZE_MAX);
    picker->openAlbum(flood, false);
    EXPECT_EQ(picker->albums()[flood].count, 20000u);
    EXPECT_EQ(picker->items().size(), 20000u);
    EXPECT_LT(picker->tilesOnGrid(), 60u);
    passesUntilThumbnailsDone();
    EXPECT_EQ(picker->items()[0].state, UIImagePickerController::Item::State::kBroken);
    EXPECT_FALSE(picker->pickItem(0));
    EXPECT_TRUE(recorder.picked.empty());
    // A failed decode leaves no entry behind, so broken pictures take no room in the cache.
    EXPECT_EQ(picker->cachedThumbnails(), 0u);
}

// The reduced-scale decoder on hostile JPEGs: a 60,000 x 60,000 header
// refused by the graphics caps before any pixel is made, and every cut of
// a real file failing or decoding, never reading past its end.
TEST_F(Picker, ScaledDecodeOfHostileJPEGs)
{
    const std::vector<uint8_t> plain = Bytes(ReadHostFile(references() + "/base.jpg"));
    ImageDecoder::Result whole = DecodeScaledJPEG(plain, 150);
    ASSERT_TRUE(whole.Ok()) << whole.error;
    // The 150 passed in is no size to grow to: a picture already smaller keeps its 48.
    EXPECT_EQ(whole.width, 48);
    std::vector<uint8_t> huge = plain;
    // Looks for the frame header, FF C0 for baseline or FF C2 for progressive, starting behind the
    // two bytes FF D8 that open a JPEG. The margin of 9 keeps the bytes up to sof + 8, rewritten
    // below, inside the buffer.
    size_t sof = 2;
    while (sof + 9 < huge.size() && !(huge[sof] == 0xff && (huge[sof + 1] == 0xc0 || huge[sof + 1] == 0xc2)))
        ++sof;
    ASSERT_LT(sof + 9, huge.size());
    // 60,000 x 60,000: within libjpeg's own limit, above the caps.
    for (size_t i : { sof + 5, sof + 7 })
        huge[i] = 0xea, huge[i + 1] = 0x60;
    ImageDecoder::Result refused = DecodeScaledJPEG(huge, 150);
    EXPECT_FALSE(refused.Ok());
    // The wording is checked because any failure makes Ok() false; this one has to come from the
    // size.
    EXPECT_NE(refused.error.find("image size"), std::string::npos) << refused.error;
    // Starts at 0, so empty input is tried too. Either outcome is accepted, as libjpeg can fill in
    // what a cut file lacks; a result that calls itself good must still have 4 bytes for each
    // pixel it claims.
    for (size_t cut = 0; cut < plain.size(); cut += 7) {
        // A copy of exactly cut bytes, so a read past it is caught.
        std::vector<uint8_t> part(plain.begin(), plain.begin() + ptrdiff_t(cut));
        ImageDecoder::Result result = DecodeScaledJPEG(part, 150);
        if (result.Ok()) {
            EXPECT_EQ(result.rgba.size(), size_t(result.width) * size_t(result.height) * 4);
        }
    }
}

TEST(PickerExif, HostileSegmentsReadAsUp)
{
    // A segment's length is two bytes, high byte first, and counts itself: 0xffff claims 65,535
    // bytes where four are left, and 0 is less than the length field alone takes. Each case has to
    // end in 1, the upright orientation.
    const std::vector<std::vector<uint8_t>> cases = {
        {}, { 0xff, 0xd8 }, { 0xff, 0xd8, 0xff, 0xe1, 0xff, 0xff, 'E', 'x' }, // a length past the end
        { 0xff, 0xd8, 0xff, 0xe1, 0x00, 0x00 }, // a length below 2
        { 0xff, 0xd8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }, // fill bytes only
    };
    for (const auto& bytes : cases)
        EXPECT_EQ(UIImagePickerController::JPEGOrientation(bytes), 1);
}

} // namespace
} // namespace kelmo
