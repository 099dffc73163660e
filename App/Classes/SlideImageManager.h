#pragma once

// The one store of slide pictures while a deck plays: per slide index a
// full-size picture, a thumbnail and a flag word, written by the slide
// view cache and read by the presenter view and its slide list, which
// hear of each change unless the writer asks for silence.

#include "App/Classes/PresentersModeProtocol.h"
#include "Platform/UI/UIImage.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class SlideImageManagerListener {
public:
    virtual ~SlideImageManagerListener() = default;
    virtual void cacheRefreshed() = 0;
};

class SlideImageManager {
public:
    // Flag bits of a stored picture.
    enum : uint32_t {
        kFlagNotify = 1,
        kFlagHighResolution = 2,
        kFlagLowResolutionPass = 4,
        kFlagHidden = 8,
        kFlagMemoryPressure = 16,
        kFlagSilent = 32,
    };

    static SlideImageManager& sharedInstance();
    SlideImageManager();
    ~SlideImageManager();
    SlideImageManager(const SlideImageManager&) = delete;
    SlideImageManager& operator=(const SlideImageManager&) = delete;

    // The shared value of a slot that holds no picture (distinct from no
    // slot at all, which reads as null).
    static UIImage& emptyMarker();

    void setImage(UIImage* image, int32_t index, uint32_t flags);
    void setThumbnail(UIImage* image, int32_t index, uint32_t flags);
    // Null outside the list; else the picture or the empty marker.
    UIImage* getThumbnailAtIndex(int32_t index) const;
    // Null outside the list; an empty slot takes the source's blank
    // picture, kept in the slot.
    UIImage* cachedImageForSlideAtIndex(int32_t index);
    // Bit 2 of the slot's flags; false outside the flag list.
    bool highResolutionAtIndex(int32_t index) const;

    // Listeners and the image source are kept alive while they are held.
    void addListener(SlideImageManagerListener* listener);
    void removeListener(SlideImageManagerListener* listener);
    void notifyListenersCacheUpdated();

    void releaseSlideImageResources();
    // Memory is given back by the writers, which store empty slots.
    void reduceMemoryUsage() { }
    void ensureArraysProvideIndex(int32_t index);

    PresentersModeProtocol* imageSource() const { return m_imageSource; }
    void setImageSource(PresentersModeProtocol* source);
    const std::vector<RefPtr<UIImage>>& images() const { return m_images; }
    const std::vector<RefPtr<UIImage>>& thumbnails() const { return m_thumbnails; }
    const std::vector<uint32_t>& flags() const { return m_flags; }
    void setImages(std::vector<RefPtr<UIImage>> images) { m_images = std::move(images); }
    void setThumbnails(std::vector<RefPtr<UIImage>> thumbnails) { m_thumbnails = std::move(thumbnails); }
    void setFlags(std::vector<uint32_t> flags) { m_flags = std::move(flags); }
    size_t listenerCount() const { return m_listeners.size(); }

private:
    struct Held {
        SlideImageManagerListener* listener;
        RefPtr<Object> keep;
    };
    static void put(std::vector<RefPtr<UIImage>>& list, UIImage* image, int32_t index);

    PresentersModeProtocol* m_imageSource = nullptr;
    RefPtr<Object> m_imageSourceKeep;
    std::vector<RefPtr<UIImage>> m_images;
    std::vector<RefPtr<UIImage>> m_thumbnails;
    std::vector<uint32_t> m_flags;
    std::vector<Held> m_listeners;
};

} // namespace kelmo
