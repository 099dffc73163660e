#pragma once

// Test-side view of a compound file's raw bytes, decoded independently of
// the engine's reader: header fields, FAT entries, directory entries and the
// directory trees, so that the writer's layout can be checked byte for byte.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kelmo::cfbtest {

constexpr uint32_t kFree = 0xFFFFFFFFu;
constexpr uint32_t kEnd = 0xFFFFFFFEu;
constexpr uint32_t kFatSect = 0xFFFFFFFDu;
constexpr uint32_t kDifSect = 0xFFFFFFFCu;
constexpr uint32_t kNoStream = 0xFFFFFFFFu;

inline uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b.at(at)) | static_cast<uint32_t>(b.at(at + 1)) << 8
        | static_cast<uint32_t>(b.at(at + 2)) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

inline size_t SectorAt(uint32_t sector)
{
    return 512 + static_cast<size_t>(sector) * 512;
}

// Header field offsets.
enum HeaderField : size_t {
    kCsectFat = 44,
    kSectDirStart = 48,
    kMiniCutoff = 56,
    kSectMiniFatStart = 60,
    kCsectMiniFat = 64,
    kSectDifStart = 68,
    kCsectDif = 72,
    kSectFat = 76,
};

struct RawEntry {
    std::u16string name;
    uint16_t cb = 0;
    uint8_t type = 0;
    uint8_t colour = 0;
    uint32_t left = kNoStream;
    uint32_t right = kNoStream;
    uint32_t child = kNoStream;
    std::vector<uint8_t> clsid;
    uint32_t flags = 0;
    uint32_t start = 0;
    uint32_t size = 0;
    size_t offset = 0; // of the 128 bytes in the file
};

class RawFile {
public:
    explicit RawFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

    uint32_t Header(HeaderField field) const { return U32(m_bytes, field); }
    uint32_t SectFat(uint32_t i) const { return U32(m_bytes, kSectFat + 4 * i); }

    // FAT entry n, through the header's FAT numbers and, beyond 109, the
    // DIFAT chain.
    uint32_t Fat(uint32_t n) const
    {
        uint32_t index = n / 128;
        uint32_t fatSector;
        if (index < 109) {
            fatSector = SectFat(index);
        } else {
            uint32_t dif = Header(kSectDifStart);
            uint32_t k = index - 109;
            while (k >= 127) {
                dif = U32(m_bytes, SectorAt(dif) + 508);
                k -= 127;
            }
            fatSector = U32(m_bytes, SectorAt(dif) + 4 * k);
        }
        return U32(m_bytes, SectorAt(fatSector) + 4 * (n % 128));
    }

    std::vector<uint32_t> Chain(uint32_t start, size_t limit = 1u << 20) const
    {
        std::vector<uint32_t> chain;
        for (uint32_t s = start; s != kEnd && chain.size() < limit; s = Fat(s))
            chain.push_back(s);
        return chain;
    }

    std::vector<RawEntry> Directory() const
    {
        std::vector<RawEntry> entries;
        for (uint32_t sector : Chain(Header(kSectDirStart))) {
            for (int i = 0; i < 4; ++i) {
                size_t at = SectorAt(sector) + 128 * i;
                RawEntry e;
                e.offset = at;
                for (int u = 0; u < 32; ++u) {
                    char16_t unit = static_cast<char16_t>(U16(m_bytes, at + 2 * u));
                    if (!unit)
                        break;
                    e.name.push_back(unit);
                }
                e.cb = U16(m_bytes, at + 64);
                e.type = m_bytes.at(at + 66);
                e.colour = m_bytes.at(at + 67);
                e.left = U32(m_bytes, at + 68);
                e.right = U32(m_bytes, at + 72);
                e.child = U32(m_bytes, at + 76);
                e.clsid.assign(m_bytes.begin() + at + 80, m_bytes.begin() + at + 96);
                e.flags = U32(m_bytes, at + 96);
                e.start = U32(m_bytes, at + 116);
                e.size = U32(m_bytes, at + 120);
                entries.push_back(e);
            }
        }
        return entries;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Directory order: shorter first, then unit by unit upper-cased (ASCII is
// enough for the names the tests use).
inline int CompareNames(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Checks one tree of the directory: a binary search tree in directory order
// and a valid red-black tree (black top; no red node with a red child; the
// same number of black nodes on every path to a missing child). Appends the
// members in order; false with a reason on the first breach.
inline bool CheckTree(const std::vector<RawEntry>& entries, uint32_t top, std::vector<uint32_t>& members,
    std::string& why, bool requireRedBlack = true)
{
    if (top == kNoStream)
        return true;
    if (requireRedBlack && entries.at(top).colour != 1) {
        why = "red top";
        return false;
    }
    int blackHeight = -1;
    std::function<bool(uint32_t, int, bool)> walk = [&](uint32_t sid, int blacks, bool parentRed) -> bool {
        if (sid == kNoStream) {
            if (blackHeight < 0)
                blackHeight = blacks;
            if (requireRedBlack && blacks != blackHeight) {
                why = "unequal black heights";
                return false;
            }
            return true;
        }
        if (sid >= entries.size() || members.size() > entries.size()) {
            why = "bad link";
            return false;
        }
        const RawEntry& e = entries[sid];
        bool red = e.colour == 0;
        if (requireRedBlack && red && parentRed) {
            why = "red child of a red node";
            return false;
        }
        if (!walk(e.left, blacks + (red ? 0 : 1), red))
            return false;
        if (!members.empty() && CompareNames(entries[members.back()].name, e.name) >= 0) {
            why = "out of order";
            return false;
        }
        members.push_back(sid);
        return walk(e.right, blacks + (red ? 0 : 1), red);
    };
    return walk(top, 0, false);
}

// A version-4 file (4096-byte sectors) built byte by byte, as large-file
// writers lay one out: sector 0 the FAT, 1 the directory, 2-3 Big, 4 the
// MiniFAT, 5 the mini stream holding Small (mini sectors 0-1) and Sub\Inner
// (2-5). Directory: root, Big, Small, Sub (storage), Inner; the root's tree
// is Sub with Big left and Small right. big is 5000 bytes, small at most
// 128, inner at most 256.
inline std::vector<uint8_t> MakeVersion4File(
    const std::vector<uint8_t>& big, const std::vector<uint8_t>& small, const std::vector<uint8_t>& inner)
{
    constexpr size_t kSector = 4096;
    std::vector<uint8_t> b(kSector * 7, 0);
    auto sector = [&](uint32_t n) { return kSector * (n + 1); };
    const uint8_t signature[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    std::memcpy(b.data(), signature, 8);
    Put16(b, 24, 0x3E);
    Put16(b, 26, 4);
    Put16(b, 28, 0xFFFE);
    Put16(b, 30, 12);
    Put16(b, 32, 6);
    Put32(b, 40, 1); // directory sectors (version 4 counts them)
    Put32(b, kCsectFat, 1);
    Put32(b, kSectDirStart, 1);
    Put32(b, kMiniCutoff, 4096);
    Put32(b, kSectMiniFatStart, 4);
    Put32(b, kCsectMiniFat, 1);
    Put32(b, kSectDifStart, kEnd);
    Put32(b, kCsectDif, 0);
    for (uint32_t i = 0; i < 109; ++i)
        Put32(b, kSectFat + 4 * i, i ? kFree : 0);
    const uint32_t fat[] = { kFatSect, kEnd, 3, kEnd, kEnd, kEnd };
    for (uint32_t i = 0; i < 1024; ++i)
        Put32(b, sector(0) + 4 * i, i < 6 ? fat[i] : kFree);
    const uint32_t miniFat[] = { 1, kEnd, 3, 4, 5, kEnd };
    for (uint32_t i = 0; i < 1024; ++i)
        Put32(b, sector(4) + 4 * i, i < 6 ? miniFat[i] : kFree);
    std::memcpy(b.data() + sector(2), big.data(), big.size());
    std::memcpy(b.data() + sector(5), small.data(), small.size());
    std::memcpy(b.data() + sector(5) + 128, inner.data(), inner.size());
    struct Entry {
        const char16_t* name;
        uint8_t type;
        uint32_t left, right, child, start, size;
    };
    const Entry entries[] = {
        { u"Root Entry", 5, kNoStream, kNoStream, 3, 5, 384 },
        { u"Big", 2, kNoStream, kNoStream, kNoStream, 2, static_cast<uint32_t>(big.size()) },
        { u"Small", 2, kNoStream, kNoStream, kNoStream, 0, static_cast<uint32_t>(small.size()) },
        { u"Sub", 1, 1, 2, 4, 0, 0 },
        { u"Inner", 2, kNoStream, kNoStream, kNoStream, 2, static_cast<uint32_t>(inner.size()) },
    };
    for (uint32_t i = 0; i < 32; ++i) {
        size_t at = sector(1) + 128 * i;
        Put32(b, at + 68, kNoStream);
        Put32(b, at + 72, kNoStream);
        Put32(b, at + 76, kNoStream);
        if (i >= 5)
            continue;
        const Entry& e = entries[i];
        std::u16string name = e.name;
        for (size_t u = 0; u < name.size(); ++u)
            Put16(b, at + 2 * u, name[u]);
        Put16(b, at + 64, static_cast<uint16_t>(2 * (name.size() + 1)));
        b[at + 66] = e.type;
        b[at + 67] = 1; // black
        Put32(b, at + 68, e.left);
        Put32(b, at + 72, e.right);
        Put32(b, at + 76, e.child);
        Put32(b, at + 116, e.start);
        Put32(b, at + 120, e.size);
    }
    return b;
}

} // namespace kelmo::cfbtest
