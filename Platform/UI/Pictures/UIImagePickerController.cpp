/*
 * Shows the pictures of the container's folders as a list of albums and a grid of square
 * thumbnails, and hands the one tapped to the delegate as a full image. An album tap lists its
 * folder into m_items, then buildGrid makes one tile slot an item; the two lists share their
 * indexes, so they must change together. layoutTiles puts buttons only near the rows on screen,
 * and scheduleThumbnails fills them in short passes on the run loop. A pick reads the file again
 * at full size. Neither picking nor cancelling closes the picker; that is left to the delegate.
 */
#include "UIImagePickerController.h"

#include "ScaledJPEG.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

// Shared by every picker and not owned: the container must outlive its use here. While it is null,
// folders list as empty and no picture can be picked.
const ContainerFileSystem* g_fileSystem = nullptr;

const GraphicsColor kGrey { 0.8, 0.8, 0.8, 1 };

struct Entry {
    std::string name;
    uint64_t modificationTime = 0;
    bool isFolder = false;
};

// A folder's files and folders, links left out as the container leaves
// them: one status call on the folder's descriptor a name, not a walk from
// the root each, so an album of 100,000 lists in a blink.
std::vector<Entry> FolderEntries(const std::string& folder)
{
    std::vector<Entry> out;
    if (!g_fileSystem)
        return out;
    auto names = g_fileSystem->list(folder);
    const int fd = names ? g_fileSystem->openFolder(folder) : -1;
    if (fd < 0)
        return out;
    out.reserve(names->size());
    for (std::string& name : *names) {
        struct stat st;
        // A name with a slash would make fstatat look outside this folder. AT_SYMLINK_NOFOLLOW
        // reports a link as itself, so the next test drops it.
        if (name.find('/') != std::string::npos || ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            continue;
        out.push_back(
            { std::move(name), st.st_mtim.tv_sec > 0 ? uint64_t(st.st_mtim.tv_sec) : 0, S_ISDIR(st.st_mode) });
    }
    ::close(fd);
    return out;
}

// Goes by the name alone, without opening the file: "IMG.JPG" passes, ".a.png" is hidden and
// fails, "jpg" has no dot and fails. A wrongly named file shows up later, when its decode fails.
bool IsPictureName(const std::string& name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || name[0] == '.')
        return false;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (const char* known : { "jpg", "jpeg", "png", "gif", "tif", "tiff", "bmp" }) {
        if (extension == known)
            return true;
    }
    return false;
}

// The inverse of an EXIF orientation: the turn that takes the upright
// picture back to the stored bitmap.
int InverseOrientation(int exif)
{
    // 6 and 8 are opposite quarter turns; the flips and the half turn undo themselves.
    return exif == 6 ? 8 : exif == 8 ? 6 : exif;
}

// The decoded file's stored bitmap (for JPEG, the decoder's upright
// picture turned back) and its EXIF orientation.
ImageDecoder::Result DecodeStored(std::span<const uint8_t> bytes, int* exif)
{
    *exif = 1;
    // Decode returns JPEGs upright, but the picked image carries its orientation apart from its
    // pixels. A bitmap stored 4000 x 3000 with EXIF 6 decodes to 3000 x 4000; applying 8 brings
    // back 4000 x 3000 and *exif stays 6.
    ImageDecoder::Result result = ImageDecoder::Decode(bytes);
    if (result.Ok() && result.format == ImageDecoder::Format::kJPEG) {
        *exif = UIImagePickerController::JPEGOrientation(bytes);
        if (*exif != 1)
            ImageDecoder::ApplyOrientation(result, InverseOrientation(*exif));
    }
    return result;
}

// A square thumbnail of side pixels: the centre square, each pixel the
// mean of the block it covers.
RefPtr<GraphicsImage> SquareThumbnail(const ImageDecoder::Result& picture, int side)
{
    // A 400 x 300 picture gives square 300, left 50 and top 0; at side 150 each output pixel then
    // covers a 2 x 2 block.
    const int square = std::min(picture.width, picture.height);
    const int left = (picture.width - square) / 2, top = (picture.height - square) / 2;
    // Never enlarged: a picture smaller than side gives a thumbnail of its own shorter side. It
    // also keeps each block at least one pixel wide, so count below is never 0.
    side = std::max(1, std::min(side, square));
    std::vector<uint8_t> out(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        const int y0 = top + int(int64_t(y) * square / side),
                  y1 = std::max(y0 + 1, top + int(int64_t(y + 1) * square / side));
        for (int x = 0; x < side; ++x) {
            const int x0 = left + int(int64_t(x) * square / side);
            const int x1 = std::max(x0 + 1, left + int(int64_t(x + 1) * square / side));
            // At most a 4 x 4 sample of the block keeps big pictures cheap.
            const int stepY = std::max(1, (y1 - y0) / 4), stepX = std::max(1, (x1 - x0) / 4);
            uint32_t sum[4] = { 0, 0, 0, 0 }, count = 0;
            for (int sy = y0; sy < y1; sy += stepY) {
                for (int sx = x0; sx < x1; sx += stepX) {
                    const uint8_t* p = &picture.rgba[(size_t(sy) * picture.width + sx) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                    ++count;
                }
            }
            for (int c = 0; c < 4; ++c)
                out[(size_t(y) * side + x) * 4 + c] = uint8_t(sum[c] / count);
        }
    }
    return GraphicsImage::CreateFromRGBA(side, side, std::move(out));
}

} // namespace

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type)
{
    return type == UIImagePickerControllerSourceType::kPhotoLibrary
        || type == UIImagePickerControllerSourceType::kSavedPhotosAlbum;
}

void UIImagePickerController::setContainer(const ContainerFileSystem* fileSystem)
{
    g_fileSystem = fileSystem;
}

// Walks the JPEG's segments up to the pixel data and returns the first EXIF orientation from 1 to
// 8. Anything missing or malformed counts as 1, upright.
int UIImagePickerController::JPEGOrientation(std::span<const uint8_t> b)
{
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8)
        return 1;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff)
            return 1;
        const uint8_t marker = b[at + 1];
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            return 1;
        // Restart markers and TEM stand alone, with no length to read.
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // Big-endian, and counting its own two bytes: 00 10 is 16, so 14 bytes of payload from at
        // + 4 and the next marker at + 18. The loop's test keeps b.size() - at - 2 from wrapping.
        const size_t length = (size_t(b[at + 2]) << 8) | b[at + 3];
        if (length < 2 || length > b.size() - at - 2)
            return 1;
        if (marker == 0xe1) {
            int exif = ImageDecoder::ReadExifOrientation(b.subspan(at + 4, length - 2));
            if (exif >= 1 && exif <= 8)
                return exif;
        }
        at += 2 + length;
    }
    return 1;
}

// The EXIF value says how the stored bitmap must be turned for showing, so this pairs with the
// turned-back pixels from DecodeStored. Values outside 2 to 8 mean upright.
UIImage::Orientation UIImagePickerController::OrientationForExif(int exif)
{
    using O = UIImage::Orientation;
    switch (exif) {
    case 2:
        return O::kUpMirrored;
    case 3:
        return O::kDown;
    case 4:
        return O::kDownMirrored;
    case 5:
        return O::kLeftMirrored;
    case 6:
        return O::kRight;
    case 7:
        return O::kRightMirrored;
    case 8:
        return O::kLeft;
    default:
        return O::kUp;
    }
}

Ref<UIImagePickerController> UIImagePickerController::Create()
{
    return adoptRef(new UIImagePickerController());
}

UIImagePickerController::UIImagePickerController() : m_cancelItem(UIBarButtonItem::itemWithTitle("Cancel"))
{
    // Holds a plain this: the picker owns the item, so a RefPtr here would make a cycle and
    // neither would be freed.
    m_cancelItem->action = [this](UIBarButtonItem&) { cancel(); };
}

UIImagePickerController::~UIImagePickerController() = default;

// Draws on m_albums, so listAlbums must have run. Each button keeps its album's index, not the
// album, so the list must not be reordered while the page is in use.
Ref<UIViewController> UIImagePickerController::makeAlbumsPage()
{
    Ref<UIViewController> page = UIViewController::Create();
    page->title = "Albums";
    page->navigationItem().title = page->title;
    page->navigationItem().setRightBarButtonItem(m_cancelItem.get());
    UIView& view = *page->view();
    view.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    const double width = UIScreen::mainScreen().bounds().width;
    m_albumButtons.clear();
    for (size_t i = 0; i < m_albums.size(); ++i) {
        Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::kSystem);
        button->setFrame({ 0, double(i) * 44, width, 44 });
        // The page takes the width of wherever the picker shows (a panel's
        // page is narrower than the screen).
        button->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
        button->setTitle(Unicode::DecodeUTF8Lossy(m_albums[i].name + " (" + std::to_string(m_albums[i].count) + ")"));
        button->setTag(long(i) + 1);
        button->addTarget([this, i](UIControl&, UIEvent*) { openAlbum(i, true); }, kUIControlEventTouchUpInside);
        view.addSubview(*button);
        m_albumButtons.push_back(button);
    }
    return page;
}

// Builds the first page before the base class loads, unless there are pages already. sourceType
// and listsContainerFolders are read on this path, so they must be set before the view loads.
void UIImagePickerController::viewDidLoad()
{
    if (viewControllers().empty()) {
        if (sourceType == UIImagePickerControllerSourceType::kSavedPhotosAlbum) {
            Ref<UIViewController> page = UIViewController::Create();
            page->title = "Saved Photos";
            page->navigationItem().title = page->title;
            page->navigationItem().setRightBarButtonItem(m_cancelItem.get());
            listItems("/Pictures/Saved");
            buildGrid(*page);
            addChildViewController(page);
        } else {
            listAlbums();
            addChildViewController(makeAlbumsPage());
        }
    }
    UINavigationController::viewDidLoad();
}

void UIImagePickerController::viewWillAppear(bool animated)
{
    UINavigationController::viewWillAppear(animated);
    // The first page is added without a push, so the delegate is told of it here.
    if (m_delegate && topViewController())
        m_delegate->navigationControllerWillShowViewController(*this, *topViewController(), animated);
}

void UIImagePickerController::viewDidAppear(bool animated)
{
    UINavigationController::viewDidAppear(animated);
    if (m_delegate && topViewController())
        m_delegate->navigationControllerDidShowViewController(*this, *topViewController(), animated);
    scheduleThumbnails();
}

void UIImagePickerController::pushViewController(UIViewController& controller, bool animated)
{
    // Keeps the page alive through the delegate call and until the transition ends.
    Ref<UIViewController> keep(controller);
    if (m_delegate)
        m_delegate->navigationControllerWillShowViewController(*this, controller, animated);
    UINavigationController::pushViewController(controller, animated);
    // The grid has its page's size only now: the tiles follow it.
    layoutTiles();
    RefPtr<UIImagePickerController> self(this);
    // self holds the picker until the transition ends; m_delegate is tested again because it may
    // have been cleared meanwhile.
    afterTransition(animated, [self, keep, animated] {
        if (self->m_delegate)
            self->m_delegate->navigationControllerDidShowViewController(*self, keep, animated);
        self->scheduleThumbnails();
    });
}

// The Pictures folder comes first, then its direct subfolders, both listed even at a count of 0.
// Other folders of the container join only when listsContainerFolders is set, and only if they
// hold a picture themselves.
void UIImagePickerController::listAlbums()
{
    m_albums.clear();
    if (!g_fileSystem)
        return;
    auto count = [](const std::string& folder) {
        size_t n = 0;
        for (const Entry& entry : FolderEntries(folder))
            n += !entry.isFolder && IsPictureName(entry.name);
        return n;
    };
    m_albums.push_back({ "Pictures", "/Pictures", count("/Pictures") });
    for (const Entry& entry : FolderEntries("/Pictures")) {
        if (entry.isFolder)
            m_albums.push_back({ entry.name, "/Pictures/" + entry.name, count("/Pictures/" + entry.name) });
    }
    if (!listsContainerFolders)
        return;
    // The user's other folders, breadth first: those holding a picture,
    // named by their path. The program's own (tmp, run) and hidden ones
    // are left out; the walk is bounded in depth and in folders read.
    std::vector<std::pair<std::string, size_t>> pending;
    for (const Entry& entry : FolderEntries("/")) {
        if (entry.isFolder && entry.name != "Pictures" && entry.name != "tmp" && entry.name != "run"
            && entry.name[0] != '.')
            pending.push_back({ "/" + entry.name, 1 });
    }
    std::sort(pending.begin(), pending.end());
    size_t read = 0;
    for (size_t next = 0; next < pending.size() && read < kMaxFoldersRead; ++next, ++read) {
        // A copy, as the push_back below may reallocate pending. With /A holding /A/B and a second
        // root folder /C, the order read is /A, /C, /A/B.
        const auto [folder, depth] = pending[next];
        size_t pictures = 0;
        std::vector<std::string> inner;
        for (const Entry& entry : FolderEntries(folder)) {
            if (entry.name[0] == '.')
                continue;
            if (!entry.isFolder)
                pictures += IsPictureName(entry.name);
            else if (depth < kMaxFolderDepth)
                inner.push_back(folder + "/" + entry.name);
        }
        if (pictures)
            m_albums.push_back({ folder.substr(1), folder, pictures });
        std::sort(inner.begin(), inner.end());
        for (std::string& path : inner)
            pending.push_back({ std::move(path), depth + 1 });
    }
}

void UIImagePickerController::listItems(const std::string& folder)
{
    m_folder = folder;
    m_items.clear();
    for (const Entry& entry : FolderEntries(folder)) {
        if (m_items.size() >= kMaxListed)
            break;
        if (!entry.isFolder && IsPictureName(entry.name))
            m_items.push_back({ folder + "/" + entry.name, entry.modificationTime });
    }
    // Newest first, ties by path so that the order does not hang on the folder's own: times 100,
    // 200, 200 give both 200s by path, then 100.
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        return a.modificationTime != b.modificationTime ? a.modificationTime > b.modificationTime : a.path < b.path;
    });
}

// Fills the one set of items, tiles and grid the picker has, so an earlier album's grid is
// dropped. The items must be listed before buildGrid, which sizes the tiles by them.
void UIImagePickerController::openAlbum(size_t index, bool animated)
{
    if (index >= m_albums.size())
        return;
    Ref<UIViewController> page = UIViewController::Create();
    page->title = m_albums[index].name;
    page->navigationItem().title = page->title;
    page->navigationItem().setRightBarButtonItem(m_cancelItem.get());
    listItems(m_albums[index].path);
    buildGrid(*page);
    pushViewController(page, animated);
}

void UIImagePickerController::buildGrid(UIViewController& page)
{
    if (m_grid)
        m_grid->removeFromSuperview();
    // The page's own size, which it keeps following: the picker may show
    // in a panel narrower than the screen.
    const GraphicsRect area = page.view()->bounds();
    m_grid = UIScrollView::Create({ 0, 0, area.width, area.height });
    m_grid->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    m_grid->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_grid->setDelegate(this);
    page.view()->addSubview(*m_grid);
    m_tiles.clear();
    m_tiles.resize(m_items.size());
    layoutTiles();
}

void UIImagePickerController::layoutTiles()
{
    if (!m_grid)
        return;
    const bool pad = UIScreen::mainScreen().profile().idiom == UIUserInterfaceIdiom::kPad;
    const size_t perRow = pad ? 7 : 4;
    const double gap = 2;
    const double width = m_grid->bounds().width;
    // On a phone 320 wide: (320 - 2 * 5) / 4 = 77.5 a side. The floor of 1 covers a page that has
    // no width yet, which would otherwise make side negative and spoil the divisions below.
    const double side = std::max(1.0, (width - gap * double(perRow + 1)) / double(perRow));
    const size_t rows = (m_items.size() + perRow - 1) / perRow;
    m_grid->setContentSize({ width, gap + double(rows) * (side + gap) });
    // Tiles stand for the rows on screen; those a screen away give up
    // their pictures, so memory follows the screen, not the album.
    const GraphicsRect visible = m_grid->bounds();
    // The bounds' origin is the scroll offset, held at 0 when pulled past the top. With side 77.5,
    // offset 1590 and height 480, firstRow is 20 and lastRow, one past the end, is 26 + 1 = 27, so
    // screenRows is 7.
    const size_t firstRow = size_t(std::max(0.0, visible.y / (side + gap)));
    const size_t lastRow = size_t(std::max(0.0, (visible.y + visible.height) / (side + gap))) + 1;
    const size_t screenRows = lastRow - firstRow;
    for (size_t index = 0; index < m_tiles.size(); ++index) {
        const size_t row = index / perRow;
        // Carrying on with those numbers, rows below 13 and above 34 are cleared. Adding to row,
        // rather than subtracting from firstRow, keeps the unsigned values from wrapping near the
        // top.
        if (m_tiles[index] && m_tiles[index]->superview()
            && (row + screenRows < firstRow || row > lastRow + screenRows)) {
            m_tiles[index]->removeFromSuperview();
            m_tiles[index]->setBackgroundImage(nullptr);
            // Back to pending, so the picture is fetched again when the row returns; kBroken
            // stays, so a bad file is not retried.
            if (m_items[index].state == Item::State::kShown)
                m_items[index].state = Item::State::kPending;
        }
    }
    for (size_t row = firstRow; row < std::min(rows, lastRow); ++row) {
        for (size_t column = 0; column < perRow; ++column) {
            const size_t index = row * perRow + column;
            if (index >= m_items.size() || index >= m_tiles.size())
                break;
            if (!m_tiles[index]) {
                Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::kCustom);
                button->setTag(long(index) + 1);
                button->addTarget(
                    [this, index](UIControl&, UIEvent*) { pickItem(index); }, kUIControlEventTouchUpInside);
                m_tiles[index] = button.get();
            }
            UIButton& tile = *m_tiles[index];
            // Placed each time: the grid's width changes with the page's.
            tile.setFrame({ gap + double(column) * (side + gap), gap + double(row) * (side + gap), side, side });
            if (!tile.superview()) {
                tile.setBackgroundColor(
                    m_items[index].state == Item::State::kBroken ? kGrey : GraphicsColor { 0.93, 0.93, 0.93, 1 });
                m_grid->addSubview(tile);
            }
        }
    }
}

void UIImagePickerController::scrollViewDidScroll(UIScrollView&)
{
    layoutTiles();
    scheduleThumbnails();
}

size_t UIImagePickerController::tilesOnGrid() const
{
    return size_t(std::count_if(m_tiles.begin(), m_tiles.end(),
        [](const RefPtr<UIButton>& tile) { return tile && tile->superview() != nullptr; }));
}

// Looks in the cache, then decodes. broken is set on any failure and cleared only once the image
// exists; a cache hit leaves it as the caller passed it, so callers start it at false.
RefPtr<UIImage> UIImagePickerController::thumbnail(const std::string& path, uint64_t modificationTime, bool* broken)
{
    // The modification time is part of the key, so a file changed since gets a new thumbnail once
    // relisted; the old entry ages out.
    const std::string key = path + "\n" + std::to_string(modificationTime);
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == key) {
            // The list runs from least to most recently used: a hit moves to the back, and the
            // trim below drops from the front.
            m_cache.splice(m_cache.end(), m_cache, it);
            return m_cache.back().second.get();
        }
    }
    *broken = true;
    auto status = g_fileSystem ? g_fileSystem->status(path) : std::nullopt;
    if (!status || status->isFolder || status->size == 0 || status->size > kMaxPictureBytes)
        return nullptr;
    auto bytes = g_fileSystem->readFile(path);
    if (!bytes)
        return nullptr;
    // A JPEG at a reduced scale; anything else (or a CMYK JPEG) whole.
    ImageDecoder::Result picture;
    if (ImageDecoder::Sniff(*bytes) == ImageDecoder::Format::kJPEG) {
        picture = DecodeScaledJPEG(*bytes, int(kThumbnailPixels));
        if (picture.error == kScaledJPEGLeavesCMYK)
            picture = ImageDecoder::Decode(*bytes);
    } else {
        picture = ImageDecoder::Decode(*bytes);
    }
    if (!picture.Ok())
        return nullptr;
    const double scale = UIScreen::mainScreen().profile().scale;
    RefPtr<GraphicsImage> image = SquareThumbnail(picture, int(kThumbnailPixels));
    if (!image)
        return nullptr;
    *broken = false;
    Ref<UIImage> made = UIImage::Create(*image, scale);
    m_cache.emplace_back(key, made);
    while (m_cache.size() > kThumbnailCacheEntries)
        m_cache.pop_front();
    return made.get();
}

// One pass: fills pending tiles in index order and returns how many it handled, broken ones
// included. 0 means no tile on the grid is waiting, which ends the chain in scheduleThumbnails.
size_t UIImagePickerController::decodeThumbnails()
{
    size_t done = 0;
    if (!m_grid)
        return 0;
    layoutTiles();
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // The done == 0 test lets a pass handle one picture even when the time is already spent, so
    // the chain moves on; after that the count and the time both limit it.
    for (size_t index = 0;
         index < m_tiles.size() && done < kThumbnailsPerPass && (done == 0 || spent() < kPassBudgetSeconds); ++index) {
        Item& item = m_items[index];
        if (item.state != Item::State::kPending || !m_tiles[index] || !m_tiles[index]->superview())
            continue;
        bool broken = false;
        RefPtr<UIImage> image = thumbnail(item.path, item.modificationTime, &broken);
        if (broken || !image) {
            item.state = Item::State::kBroken;
            m_tiles[index]->setBackgroundColor(kGrey);
        } else {
            item.state = Item::State::kShown;
            m_tiles[index]->setBackgroundImage(image);
        }
        ++done;
    }
    return done;
}

// At most one pass is queued at a time, however often scrolling asks. Each pass queues the next,
// so the run loop can serve events in between.
void UIImagePickerController::scheduleThumbnails()
{
    if (m_scheduled || !m_grid)
        return;
    m_scheduled = true;
    RefPtr<UIImagePickerController> self(this);
    UIApplication::runLoop().Perform([self] {
        // Cleared before decoding, or the call below would return at once and the chain would stop
        // after one pass.
        self->m_scheduled = false;
        if (self->decodeThumbnails() > 0)
            self->scheduleThumbnails();
    });
}

// Returns true when the picture was read and made, even with no delegate set. A bad index, a
// missing container or a vanished file returns false silently; other failures also give the
// delegate a reason.
bool UIImagePickerController::pickItem(size_t index)
{
    if (index >= m_items.size() || !g_fileSystem)
        return false;
    const Item item = m_items[index];
    auto status = g_fileSystem->status(item.path);
    if (!status) {
        // Gone since the listing: the grid shows what is there now, from
        // the next pass (the tapped tile is still sending its action).
        RefPtr<UIImagePickerController> self(this);
        UIApplication::runLoop().Perform([self] {
            self->listItems(self->m_folder);
            if (UIViewController* page = self->topViewController())
                self->buildGrid(*page);
            self->scheduleThumbnails();
        });
        return false;
    }
    auto refuse = [&](const std::string& reason) {
        if (m_delegate)
            m_delegate->imagePickerControllerDidRefuse(*this, item.path, reason);
        return false;
    };
    if (item.state == Item::State::kBroken)
        return refuse("it is no picture that can be read");
    if (status->isFolder || status->size == 0 || status->size > kMaxPictureBytes)
        return refuse(status->size > kMaxPictureBytes ? "it is too large" : "it is empty");
    auto bytes = g_fileSystem->readFile(item.path);
    if (!bytes)
        return refuse("it cannot be read");
    int exif = 1;
    ImageDecoder::Result stored = DecodeStored(*bytes, &exif);
    if (!stored.Ok()) {
        // Remembered, so the next tap is refused before the file is read.
        m_items[index].state = Item::State::kBroken;
        if (index < m_tiles.size() && m_tiles[index])
            m_tiles[index]->setBackgroundColor(kGrey);
        return refuse(stored.error.empty() ? "it is no picture that can be read" : stored.error);
    }
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(stored.width, stored.height, std::move(stored.rgba));
    if (!image)
        return refuse("its pixels cannot be held");
    UIImagePickerInfo info;
    info.mediaType = "public.image";
    // Scale 1 makes a point one pixel of the stored bitmap; the EXIF turn travels as the
    // orientation rather than in the pixels.
    info.originalImage = UIImage::Create(*image, 1, OrientationForExif(exif)).get();
    info.referenceURL = item.path;
    if (m_delegate)
        m_delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    return true;
}

void UIImagePickerController::cancel()
{
    if (m_delegate)
        m_delegate->imagePickerControllerDidCancel(*this);
}

} // namespace kelmo
