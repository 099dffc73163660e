#pragma once

// A table-stream structure read into its own class: it reads from a view
// of exactly its pair's bytes (nothing outside them can be reached) and
// writes back the bytes it was read with, unknown and reserved bits
// included, so a save keeps what no edit touched. A structure that does not
// read whole stays a GenericUnknown block.

#include "Platform/Foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryOutputStream;
class MemoryInputStream;

class DOCTableStructure : public Object {
public:
    // False (or Read Error) when the bytes do not make the structure; then
    // the caller keeps them raw.
    virtual bool Read(MemoryInputStream& view) = 0;
    // False on a failed write or a value the file form cannot hold.
    virtual bool Write(BaseBinaryOutputStream& stream) const = 0;
    // The class's name, for views and the counts of what was typed.
    virtual const char* GetClassName() const = 0;
    // The bytes Write gives (empty when it fails).
    std::vector<uint8_t> GetBytes() const;

    // The typed structure a FIB pair holds, or none where the pair stays
    // raw (or is read by its own step).
    static RefPtr<DOCTableStructure> CreateForPair(uint32_t pair);
    // The position tables text edits move in place: the document keeps
    // them as bytes, and a save writes them through their class.
    static bool IsPositionTablePair(uint32_t pair);

protected:
    DOCTableStructure() = default;
};

// A position table of size bytes: n + 1 CPs, then n elements of
// elementLength bytes each. False when the size holds no whole table.
inline bool PositionTableCount(size_t size, uint32_t elementLength, uint32_t& count)
{
    const size_t unit = 4 + size_t(elementLength);
    if (size < 4 || (size - 4) % unit || (size - 4) / unit >= UINT32_MAX)
        return false;
    count = static_cast<uint32_t>((size - 4) / unit);
    return true;
}

// Reads a position table's n + 1 CPs from a view of exactly its bytes;
// false, reading nothing, when they make no whole table.
bool ReadPositionTableCPs(MemoryInputStream& view, uint32_t elementLength, std::vector<uint32_t>& cps);

// Little-endian writes that stop at the first failure.
struct DOCWriter {
    BaseBinaryOutputStream& stream;
    bool ok = true;
    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void Bytes(const std::vector<uint8_t>& bytes);
    void Bytes(const uint8_t* bytes, uint32_t count);
};

} // namespace kelmo
