/*
 * Keeps decoded images in a list ordered by last use, with a hash index into that list, both
 * guarded by one mutex in state shared by the whole process. A lookup hashes the bytes, length and
 * type, then compares type and bytes in full; a miss decodes without the lock, looks again, and
 * inserts at the front. Images derived from a cached one pass through the same lookup, keyed by
 * the base's id and a recipe string. Insertions and budget changes end in a trim from the tail.
 */
#include "App/Classes/UI/Canvas/PictureCache.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelmo {

struct PictureCache::State {
    struct Entry {
        uint64_t key = 0;
        int32_t type = 0;
        std::vector<uint8_t> bytes;
        Ref<GraphicsImage> image;
        size_t pixelBytes = 0;
    };
    mutable std::mutex lock;
    std::list<Entry> entries; // most recently used first
    // List iterators survive splices and the erasure of other entries, so they can be stored here.
    // Different pictures may hash alike, hence a multimap.
    std::unordered_multimap<uint64_t, std::list<Entry>::iterator> index;
    // The sum of the entries' pixelBytes; whatever adds or removes an entry must adjust it too.
    size_t pixelBytes = 0;
    size_t budget = size_t(64) << 20;
    uint64_t serial = 0;

    // The caller must hold lock. Goes from least to most recently used and stops once the total
    // fits; if the remaining pictures are all held, the total stays above the budget.
    void Trim()
    {
        for (auto it = entries.end(); pixelBytes > budget && it != entries.begin();) {
            --it;
            // A picture a drawing still holds stays: dropping it would
            // only decode it again for that drawing's next use.
            if (it->image->RefCount() > 1)
                continue;
            // Entries with equal keys are told apart by iterator, and the index loses its
            // reference before the list node is erased.
            auto [first, last] = index.equal_range(it->key);
            for (auto at = first; at != last; ++at)
                if (at->second == it) {
                    index.erase(at);
                    break;
                }
            pixelBytes -= it->pixelBytes;
            it = entries.erase(it);
        }
    }
};

PictureCache& PictureCache::Shared()
{
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static PictureCache* cache = new PictureCache();
    return *cache;
}

PictureCache::State& PictureCache::state() const
{
    static State* state = new State();
    return *state;
}

RefPtr<GraphicsImage> PictureCache::Get(
    std::span<const uint8_t> bytes, int32_t type, const std::function<RefPtr<GraphicsImage>()>& decode)
{
    State& s = state();
    // The key only narrows the search; the full comparison below settles collisions.
    const uint64_t key
        = std::hash<std::string_view> {}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        ^ (uint64_t(uint32_t(type)) << 32) ^ bytes.size();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto [first, last] = s.index.equal_range(key);
        for (auto at = first; at != last; ++at) {
            State::Entry& entry = *at->second;
            if (entry.type == type && entry.bytes.size() == bytes.size()
                && (bytes.empty() || std::memcmp(entry.bytes.data(), bytes.data(), bytes.size()) == 0)) {
                // Splicing moves the node to the front without copying it, so the iterator in the
                // index stays valid.
                s.entries.splice(s.entries.begin(), s.entries, at->second);
                return RefPtr<GraphicsImage>(entry.image);
            }
        }
    }
    // Decoded outside the lock: another thread may decode the same bytes
    // meanwhile, and the first one kept serves from then on.
    RefPtr<GraphicsImage> image = decode ? decode() : nullptr;
    // A make that hands back a cached image (a crop of nothing) keeps it.
    if (!image || image->GetKind() != GraphicsImage::Kind::kColor || image->IsPictureSource())
        return image;
    std::lock_guard<std::mutex> guard(s.lock);
    auto [first, last] = s.index.equal_range(key);
    for (auto at = first; at != last; ++at) {
        State::Entry& entry = *at->second;
        if (entry.type == type && entry.bytes.size() == bytes.size()
            && (bytes.empty() || std::memcmp(entry.bytes.data(), bytes.data(), bytes.size()) == 0))
            return RefPtr<GraphicsImage>(entry.image);
    }
    // Clear does not reset the serial, so an id is not given out again to a later picture.
    const std::string id = "kelmo-picture-" + std::to_string(++s.serial);
    const bool jpeg = type == ImageAttributes1::kImageJPEG && EmbeddableJPEG(bytes);
    image->SetPictureSource(id, jpeg ? bytes : std::span<const uint8_t>());
    State::Entry entry { key, type, std::vector<uint8_t>(bytes.begin(), bytes.end()), image.releaseNonNull(),
        size_t(0) };
    // Four bytes a pixel plus the source bytes: 100 by 50 from 3000 bytes counts as 23000.
    entry.pixelBytes = size_t(entry.image->GetWidth()) * size_t(entry.image->GetHeight()) * 4 + entry.bytes.size();
    s.pixelBytes += entry.pixelBytes;
    s.entries.push_front(std::move(entry));
    s.index.emplace(key, s.entries.begin());
    // This second reference must exist before Trim runs: it lifts the count above one, so a
    // picture larger than the whole budget still survives its own insertion.
    RefPtr<GraphicsImage> result(s.entries.front().image);
    s.Trim();
    return result;
}

RefPtr<GraphicsImage> PictureCache::Derived(
    const GraphicsImage& base, const std::string& how, const std::function<RefPtr<GraphicsImage>()>& make)
{
    if (!base.IsPictureSource())
        return make ? make() : nullptr;
    // The key's bytes are the base's id and how; no picture type is negative.
    const std::string key = base.GetPictureSourceID() + '\n' + how;
    return Get({ reinterpret_cast<const uint8_t*>(key.data()), key.size() }, -1, make);
}

void PictureCache::SetBudget(size_t bytes)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.budget = bytes;
    s.Trim();
}

size_t PictureCache::Count() const
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.entries.size();
}

// Images still held elsewhere live on through their own references.
void PictureCache::Clear()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.entries.clear();
    s.index.clear();
    s.pixelBytes = 0;
}

// Walks the marker segments up to the first scan, rejecting a broken chain, and needs exactly one
// acceptable frame header on the way.
bool PictureCache::EmbeddableJPEG(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    bool upright = true, frame = false;
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return false;
        const uint8_t marker = bytes[at + 1];
        // A marker may be preceded by extra 0xFF fill bytes; step over one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to read.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            break;
        // The big-endian length counts its own two bytes: 00 10 means 16, so the body has 14 bytes
        // and the next marker lies 18 further on.
        const size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size())
            return false;
        const std::span<const uint8_t> body = bytes.subspan(at + 4, length - 2);
        if (marker == 0xE1 && body.size() >= 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0)
            upright = upright && ImageDecoder::ReadExifOrientation(body) <= 1;
        // C4, C8 and CC fall inside the range of frame markers but are not frame headers. In a
        // frame body, byte 0 is the sample precision and byte 5 the component count.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Only 8-bit Huffman frames of 1 or 3 components.
            if (frame || marker > 0xC2 || body.size() < 6 || body[0] != 8 || (body[5] != 1 && body[5] != 3))
                return false;
            frame = true;
        }
        at += 2 + length;
    }
    return frame && upright;
}

} // namespace kelmo
