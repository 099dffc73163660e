/*
 * Keeps pictures, thumbnails and flag words in parallel lists indexed by slide. A setter pads the
 * lists up to its index, writes its own slot and only then tells the listeners, so they read the
 * new value. The lists grow separately and can differ in length, which is why each reader checks
 * the index against its own list. Nothing here locks, so calls must not overlap between threads.
 */
#include "App/Classes/SlideImageManager.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>

namespace kelmo {

SlideImageManager& SlideImageManager::sharedInstance()
{
    static SlideImageManager shared;
    return shared;
}

SlideImageManager::SlideImageManager() = default;

SlideImageManager::~SlideImageManager()
{
    releaseSlideImageResources();
}

UIImage& SlideImageManager::emptyMarker()
{
    // The reference is leaked so the marker is never freed: an empty slot is recognised by
    // comparing this address.
    static UIImage* marker = [] {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 1, 1 }, 1);
        return UIImage::Create(context->CreateImageSnapshot().releaseNonNull()).leakRef();
    }();
    return *marker;
}

void SlideImageManager::ensureArraysProvideIndex(int32_t index)
{
    if (index < 0)
        return;
    // Pads to a length of index, not index + 1, leaving the slot itself for put to append. With
    // empty lists and index 3, three markers go in and the new picture becomes the fourth entry.
    const size_t want = size_t(index);
    while (m_thumbnails.size() < want)
        m_thumbnails.push_back(&emptyMarker());
    while (m_images.size() < want)
        m_images.push_back(&emptyMarker());
    if (m_flags.size() < want)
        m_flags.resize(want, kFlagMemoryPressure);
}

void SlideImageManager::put(std::vector<RefPtr<UIImage>>& list, UIImage* image, int32_t index)
{
    UIImage* entry = image ? image : &emptyMarker();
    // Needs a list of at least index entries; in a shorter one the picture would land at a lower
    // slot.
    if (size_t(index) < list.size())
        list[size_t(index)] = entry;
    else
        list.push_back(entry);
}

void SlideImageManager::setImage(UIImage* image, int32_t index, uint32_t flags)
{
    if (index < 0)
        return;
    ensureArraysProvideIndex(index);
    if (size_t(index) < m_flags.size())
        m_flags[size_t(index)] = flags;
    else
        m_flags.push_back(flags);
    put(m_images, image, index);
    if (!(flags & kFlagSilent))
        notifyListenersCacheUpdated();
}

void SlideImageManager::setThumbnail(UIImage* image, int32_t index, uint32_t flags)
{
    if (index < 0)
        return;
    ensureArraysProvideIndex(index);
    // Only kFlagSilent matters among the flags here: a word already stored for the slot stays as
    // it is.
    put(m_thumbnails, image, index);
    if (!(flags & kFlagSilent))
        notifyListenersCacheUpdated();
}

UIImage* SlideImageManager::getThumbnailAtIndex(int32_t index) const
{
    return index >= 0 && size_t(index) < m_thumbnails.size() ? m_thumbnails[size_t(index)].get() : nullptr;
}

UIImage* SlideImageManager::cachedImageForSlideAtIndex(int32_t index)
{
    if (index < 0 || size_t(index) >= m_images.size())
        return nullptr;
    RefPtr<UIImage>& slot = m_images[size_t(index)];
    if (slot.get() == &emptyMarker()) {
        // Without a source the slot stays empty and reads as none.
        if (!m_imageSource)
            return nullptr;
        slot = m_imageSource->referenceBlankImage();
    }
    return slot.get();
}

bool SlideImageManager::highResolutionAtIndex(int32_t index) const
{
    return index >= 0 && size_t(index) < m_flags.size() && (m_flags[size_t(index)] & kFlagHighResolution);
}

void SlideImageManager::addListener(SlideImageManagerListener* listener)
{
    if (!listener)
        return;
    for (const Held& held : m_listeners)
        if (held.listener == listener)
            return;
    // The cast yields null for a listener that is not an Object; such a one has to be removed
    // before it is destroyed.
    m_listeners.push_back({ listener, dynamic_cast<Object*>(listener) });
}

void SlideImageManager::removeListener(SlideImageManagerListener* listener)
{
    if (!listener)
        return;
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                          [listener](const Held& held) { return held.listener == listener; }),
        m_listeners.end());
}

void SlideImageManager::notifyListenersCacheUpdated()
{
    // A listener may add or remove listeners while it is told: each one
    // held at the start is told once if it is still held.
    const std::vector<Held> told = m_listeners;
    // The copy also holds its own references, so an Object that removes itself in cacheRefreshed
    // is not destroyed during that call.
    for (const Held& held : told) {
        const bool still = std::any_of(
            m_listeners.begin(), m_listeners.end(), [&held](const Held& now) { return now.listener == held.listener; });
        if (still)
            held.listener->cacheRefreshed();
    }
}

void SlideImageManager::releaseSlideImageResources()
{
    m_images.clear();
    m_thumbnails.clear();
    m_flags.clear();
}

void SlideImageManager::setImageSource(PresentersModeProtocol* source)
{
    m_imageSource = source;
    m_imageSourceKeep = dynamic_cast<Object*>(source);
}

} // namespace kelmo
