#include "App/Classes/SlideBackgroundCache.h"

#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/Presentation/SlideBase.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace kelmo {

namespace {

// Digests remembered per byte buffer before the memo starts afresh.
constexpr size_t kBgDigestsKept = 4096;

uint64_t BgSigned16(int16_t value)
{
    return uint64_t(int64_t(value));
}

uint64_t BgUnsigned32(uint32_t value)
{
    return uint64_t(value);
}

uint64_t BgMix(uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

uint64_t BgBits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    return bits;
}

// Every setting the filters read, exactly: the key's chain cuts each
// double to a whole number (a brightness of 0.1 and of 0.4 share a key).
uint64_t BgAdjustFingerprint(const KelmoAdjustPictureStyle* adjust)
{
    if (!adjust)
        return 0;
    uint64_t h = 0x84222325cbf29ce4ULL;
    for (uint64_t field : { BgBits(adjust->GetTransparency()), BgBits(adjust->GetBrightness()),
             BgBits(adjust->GetContrast()), BgBits(adjust->GetSharpen()), BgBits(adjust->GetSaturation()),
             BgBits(adjust->GetGain()), BgBits(adjust->GetBlackLevel()), uint64_t(uint32_t(adjust->GetRecolorType())),
             uint64_t(adjust->GetTemperature()), uint64_t(adjust->GetBlackPoint()), uint64_t(adjust->GetWhitePoint()),
             uint64_t(adjust->GetLuminance()) })
        h = BgMix(h ^ field) + 0x9e3779b97f4a7c15ULL;
    return h | 1;
}

size_t BgPixelBytes(const UIImage& image)
{
    const GraphicsImage& pixels = image.GetCGImage();
    return size_t(std::max(0, pixels.GetWidth())) * size_t(std::max(0, pixels.GetHeight())) * 4;
}

} // namespace

struct SlideBackgroundCache::State {
    // The key of the attributes, the digest and length of the bytes, the
    // exact adjust settings.
    using Slot = std::tuple<uint64_t, uint64_t, size_t, uint64_t>;
    struct Entry {
        Ref<UIImage> image;
        size_t bytes;
        std::list<Slot>::iterator recent;
    };
    std::map<Slot, Entry> images;
    // Most recently drawn first.
    std::list<Slot> recency;
    std::unordered_map<const Data*, std::pair<RefPtr<Data>, uint64_t>> digests;
    // Entries holding each image: a raster picture at several scales is one
    // decode (the picture cache's), its pixels counted once.
    std::unordered_map<const GraphicsImage*, size_t> holders;
    // Slide views draw on the main thread; a picture of a slide made off it
    // (a thumbnail, a print) waits rather than races.
    mutable std::mutex lock;
    size_t bound = kDefaultByteBound;
    size_t held = 0;
    uint64_t decodes = 0;

    uint64_t digestOf(Data* bytes)
    {
        if (!bytes)
            return 0;
        auto found = digests.find(bytes);
        if (found != digests.end())
            return found->second.second;
        if (digests.size() >= kBgDigestsKept)
            digests.clear();
        const uint64_t digest = BytesDigest(bytes);
        // The buffer is kept with its digest, so its address is not reused
        // for other bytes while the memo holds it.
        digests.emplace(bytes, std::make_pair(RefPtr<Data>(bytes), digest));
        return digest;
    }

    void hold(const Entry& entry)
    {
        if (holders[&entry.image->GetCGImage()]++ == 0)
            held += entry.bytes;
    }

    void release(const Entry& entry)
    {
        auto it = holders.find(&entry.image->GetCGImage());
        if (it != holders.end() && --it->second == 0) {
            held -= entry.bytes;
            holders.erase(it);
        }
    }

    void evictPast(const Slot& keep)
    {
        while (held > bound && !recency.empty()) {
            const Slot oldest = recency.back();
            if (oldest == keep)
                break;
            auto it = images.find(oldest);
            release(it->second);
            images.erase(it);
            recency.pop_back();
        }
    }
};

SlideBackgroundCache& SlideBackgroundCache::sharedInstance()
{
    // Made once; never freed, so no drawing outlives it at exit.
    static SlideBackgroundCache* shared = new SlideBackgroundCache();
    KELMO_BASIC_ASSERT(shared && "sharedSlideBackgroundCache");
    return *shared;
}

SlideBackgroundCache::SlideBackgroundCache() : m_state(new State()) { }

SlideBackgroundCache::~SlideBackgroundCache()
{
    releaseImageResources();
    delete m_state;
}

uint64_t SlideBackgroundCache::HashStepDouble(uint64_t h, double field)
{
    const double sum = double(31 * h) + field;
    // 2^64 as a double.
    constexpr double kTwo64 = 18446744073709551616.0;
    if (!(sum > 0))
        return 0;
    if (sum >= kTwo64)
        return std::numeric_limits<uint64_t>::max();
    return uint64_t(sum);
}

uint64_t SlideBackgroundCache::TextHash(const ImageAttributes1& attributes)
{
    const String* text = attributes.GetDescription();
    if (!text)
        return 0;
    uint64_t h = 0xcbf29ce484222325ULL;
    for (char16_t unit : text->View()) {
        h ^= uint64_t(unit);
        h *= 0x100000001b3ULL;
    }
    return h;
}

uint64_t SlideBackgroundCache::BytesDigest(const Data* bytes)
{
    if (!bytes || bytes->IsEmpty())
        return 0;
    const uint8_t* p = bytes->Bytes();
    const size_t n = bytes->Length();
    uint64_t h = BgMix(uint64_t(n) ^ 0x9e3779b97f4a7c15ULL);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = BgMix(h ^ word) + 0x9e3779b97f4a7c15ULL;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, n - i);
    return BgMix(h ^ tail ^ (uint64_t(n - i) << 56));
}

uint64_t SlideBackgroundCache::Jub_hash(const ImageAttributes1& attributes)
{
    uint64_t h = 1;
    h = HashStep(h, BgSigned16(attributes.m_uiOriginalWidth));
    h = HashStep(h, BgSigned16(attributes.m_uiOriginalHeight));
    h = HashStep(h, uint64_t(attributes.m_usXRatio));
    h = HashStep(h, uint64_t(attributes.m_usYRatio));
    h = HashStep(h, BgUnsigned32(uint32_t(attributes.m_type)));
    return HashStep(h, TextHash(attributes));
}

uint64_t SlideBackgroundCache::Jub_hash(const KelmoAdjustPictureStyle& adjust)
{
    uint64_t h = 1;
    h = HashStepDouble(h, adjust.GetTransparency());
    h = HashStepDouble(h, adjust.GetBrightness());
    h = HashStepDouble(h, adjust.GetContrast());
    h = HashStepDouble(h, adjust.GetSharpen());
    h = HashStep(h, BgUnsigned32(uint32_t(adjust.GetRecolorType())));
    h = HashStepDouble(h, adjust.GetSaturation());
    h = HashStep(h, BgUnsigned32(adjust.GetTemperature()));
    h = HashStep(h, BgUnsigned32(adjust.GetBlackPoint()));
    return HashStep(h, BgUnsigned32(adjust.GetWhitePoint()));
}

uint64_t SlideBackgroundCache::Jub_hashFromImageAttributes(
    const ImageAttributes1& attributes, double scale, const KelmoAdjustPictureStyle* adjust)
{
    // The scale cut toward zero to a signed 64-bit number, held within its
    // range (a conversion past it is undefined).
    int64_t whole = 0;
    if (std::isfinite(scale)) {
        const double cut = std::trunc(scale);
        if (cut >= 9223372036854775807.0)
            whole = std::numeric_limits<int64_t>::max();
        else if (cut <= -9223372036854775808.0)
            whole = std::numeric_limits<int64_t>::min();
        else
            whole = int64_t(cut);
    }
    uint64_t h = 1;
    h = HashStep(h, Jub_hash(attributes));
    h = HashStep(h, uint64_t(whole));
    return HashStep(h, adjust ? Jub_hash(*adjust) : 0);
}

RefPtr<UIImage> SlideBackgroundCache::imageCachedOnSlide(
    const SlideBase* slide, const ImageAttributes1* attributes, double scale)
{
    KELMO_BASIC_ASSERT(attributes);
    KELMO_BASIC_ASSERT(slide);
    KELMO_BASIC_ASSERT(!std::isnan(scale));
    if (!attributes || !slide || std::isnan(scale))
        return nullptr;
    State& s = *m_state;
    std::lock_guard<std::mutex> hold(s.lock);
    const KelmoAdjustPictureStyle* adjust = slide->GetAdjustPictureStyle();
    Data* bytes = attributes->GetData();
    const State::Slot slot { Jub_hashFromImageAttributes(*attributes, scale, adjust), s.digestOf(bytes),
        bytes ? bytes->Length() : 0, BgAdjustFingerprint(adjust) };
    auto found = s.images.find(slot);
    if (found != s.images.end()) {
        s.recency.splice(s.recency.begin(), s.recency, found->second.recent);
        return found->second.image.get();
    }
    // A metafile is played at the view's points per picture point; a raster
    // picture keeps its own pixels (its image's scale stays 1, so a tile
    // keeps its size).
    const bool metafile
        = attributes->m_type == ImageAttributes1::kImageEMF || attributes->m_type == ImageAttributes1::kImageWMF;
    const double pixelsPerPoint = metafile && std::isfinite(scale) && scale > 0 ? scale / 72 : 1;
    RefPtr<UIImage> decoded = imageWithImageAttributes(attributes, pixelsPerPoint);
    ++s.decodes;
    if (!decoded)
        return nullptr;
    Ref<UIImage> image = decoded.releaseNonNull();
    // The slide's picture settings, as a shape's picture takes its own:
    // the duotone and the brightness and contrast of a washed-out picture.
    if (adjust) {
        Ref<GraphicsImage> adjusted = ImageAfterApplyingAdjustPictureStyle(image->CopyCGImage(), adjust);
        if (adjusted.get() != &image->GetCGImage())
            image = UIImage::Create(adjusted, image->GetScale());
    }
    const size_t size = BgPixelBytes(image);
    s.recency.push_front(slot);
    auto made = s.images.emplace(slot, State::Entry { image, size, s.recency.begin() });
    s.hold(made.first->second);
    s.evictPast(slot);
    return image.get();
}

void SlideBackgroundCache::releaseImageResources()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->images.clear();
    m_state->recency.clear();
    m_state->digests.clear();
    m_state->holders.clear();
    m_state->held = 0;
}

void SlideBackgroundCache::setByteBound(size_t bytes)
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->bound = bytes;
    if (!m_state->recency.empty())
        m_state->evictPast(m_state->recency.front());
}

size_t SlideBackgroundCache::byteBound() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->bound;
}

size_t SlideBackgroundCache::bytesHeld() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->held;
}

size_t SlideBackgroundCache::count() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->images.size();
}

uint64_t SlideBackgroundCache::decodes() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->decodes;
}

} // namespace kelmo
