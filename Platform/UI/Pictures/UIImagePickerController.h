#pragma once

// The picture picker over the container's /Pictures folder (the photo
// library: it and its subfolders; the saved-photos album: /Pictures/Saved;
// with listsContainerFolders, the other folders holding pictures too),
// read only through the container, so links are never followed. Levels:
// the albums (name and count), then a grid of square thumbnails, newest
// first, 4 a row on the phone idiom and 7 on the pad. A tap picks; a file
// that does not decode shows a grey tile and cannot be picked; one gone
// since the listing picks nothing and refreshes the grid.
//
// Thumbnails are decoded for the visible tiles only, a few a run-loop pass
// (JPEGs at libjpeg's reduced scales), and kept in a cache of
// kThumbnailCacheEntries; tiles scrolled a screen away give theirs up.
//
// The picked picture is the file's stored bitmap carrying its EXIF
// orientation (0, 9 and unreadable EXIF: up), so a caller that turns it
// upright sees what the file means. allowsEditing is accepted and changes
// nothing: there is no editing step.

#include "Platform/Container/ContainerFileSystem.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIViewController.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

enum class UIImagePickerControllerSourceType { kPhotoLibrary = 0, kCamera = 1, kSavedPhotosAlbum = 2 };

class UIImagePickerController;

// The finish callback's dictionary, by its keys' meaning.
struct UIImagePickerInfo {
    std::string mediaType; // "UIImagePickerControllerMediaType": "public.image"
    RefPtr<UIImage> originalImage; // "UIImagePickerControllerOriginalImage"
    std::string referenceURL; // "UIImagePickerControllerReferenceURL": the container path
};

// The picker delegate and the navigation controller delegate in one.
class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(
        UIImagePickerController& picker, const UIImagePickerInfo& info)
        = 0;
    virtual void imagePickerControllerDidCancel(UIImagePickerController&) { }
    // A tile picked whose file gives no picture (path, the reason).
    virtual void imagePickerControllerDidRefuse(UIImagePickerController&, const std::string&, const std::string&) { }
    virtual void navigationControllerWillShowViewController(UINavigationController&, UIViewController&, bool) { }
    virtual void navigationControllerDidShowViewController(UINavigationController&, UIViewController&, bool) { }
};

class UIImagePickerController final : public UINavigationController, private UIScrollViewDelegate {
public:
    // A pass decodes at least one thumbnail and stops at kThumbnailsPerPass
    // or once it has taken kPassBudgetSeconds, so a big picture costs a pass.
    static constexpr size_t kThumbnailsPerPass = 4;
    static constexpr double kPassBudgetSeconds = 0.015;
    static constexpr size_t kThumbnailCacheEntries = 256;
    static constexpr double kThumbnailPixels = 150;
    // Files above this are shown grey and not picked.
    static constexpr uint64_t kMaxPictureBytes = uint64_t(64) << 20;
    // Pictures listed in one album at most.
    static constexpr size_t kMaxListed = 100000;
    // The container's other folders walked for albums: how deep, how many.
    static constexpr size_t kMaxFolderDepth = 4;
    static constexpr size_t kMaxFoldersRead = 512;

    struct Album {
        std::string name;
        std::string path;
        size_t count = 0;
    };
    struct Item {
        std::string path;
        uint64_t modificationTime = 0;
        enum class State { kPending, kShown, kBroken } state = State::kPending;
    };

    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
    // The container pictures are read from (null: none, nothing listed).
    static void setContainer(const ContainerFileSystem* fileSystem);
    // The EXIF orientation (1 to 8) of JPEG bytes; 1 without a readable one.
    static int JPEGOrientation(std::span<const uint8_t> bytes);
    static UIImage::Orientation OrientationForExif(int exif);

    static Ref<UIImagePickerController> Create();
    ~UIImagePickerController() override;

    UIImagePickerControllerSourceType sourceType = UIImagePickerControllerSourceType::kPhotoLibrary;
    std::vector<std::string> mediaTypes { "public.image" };
    bool allowsEditing = false;
    // Albums also of the container's other folders holding pictures
    // (Documents, Inbox...), after the library's: a file chooser over the
    // container rather than the photo library alone.
    bool listsContainerFolders = false;
    UIImagePickerControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIImagePickerControllerDelegate* delegate) { m_delegate = delegate; }

    // The levels: the albums (listed when the view loads), the grid of the
    // album open (newest first).
    const std::vector<Album>& albums() const { return m_albums; }
    const std::vector<Item>& items() const { return m_items; }
    void openAlbum(size_t index, bool animated = false);
    // Picks the grid's item: true when the delegate heard the picture.
    bool pickItem(size_t index);
    void cancel();
    // Decodes a pass's visible thumbnails; how many.
    size_t decodeThumbnails();
    size_t cachedThumbnails() const { return m_cache.size(); }
    UIScrollView* gridView() const { return m_grid.get(); }
    UIButton* tile(size_t index) const { return index < m_tiles.size() ? m_tiles[index].get() : nullptr; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void pushViewController(UIViewController& controller, bool animated) override;
    // Tiles on the grid now (the rows on screen and a screen either side).
    size_t tilesOnGrid() const;

private:
    UIImagePickerController();
    void listAlbums();
    void listItems(const std::string& folder);
    void buildGrid(UIViewController& page);
    void layoutTiles();
    void scrollViewDidScroll(UIScrollView&) override;
    void scheduleThumbnails();
    RefPtr<UIImage> thumbnail(const std::string& path, uint64_t modificationTime, bool* broken);
    Ref<UIViewController> makeAlbumsPage();

    UIImagePickerControllerDelegate* m_delegate = nullptr;
    std::vector<Album> m_albums;
    std::vector<Item> m_items;
    std::string m_folder;
    RefPtr<UIScrollView> m_grid;
    // One per item, made when first on screen.
    std::vector<RefPtr<UIButton>> m_tiles;
    std::vector<Ref<UIButton>> m_albumButtons;
    Ref<UIBarButtonItem> m_cancelItem;
    // Least recently used first.
    std::list<std::pair<std::string, Ref<UIImage>>> m_cache;
    bool m_scheduled = false;
    bool m_listed = false;
};

} // namespace kelmo
