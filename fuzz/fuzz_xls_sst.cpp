// Reads arbitrary bytes as the bodies of an SST record and its Continue
// records (each a 16-bit length, then that many bytes) into the shared
// string table; the table written and read again holds the same strings.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSSharedStringTable.h"
#include "Platform/Foundation/String.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

using namespace kelmo;

namespace {

std::vector<std::span<const uint8_t>> Cut(const uint8_t* data, size_t size, size_t header)
{
    std::vector<std::span<const uint8_t>> pieces;
    size_t at = 0;
    while (size - at >= header + 2) {
        size_t length = data[at + header] | data[at + header + 1] << 8;
        at += header + 2;
        length = std::min(length, size - at);
        pieces.emplace_back(data + at, length);
        at += length;
    }
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<XLSSharedStringTable> table = XLSSharedStringTable::Create();
    if (!table->ReadFromPieces(Cut(data, size, 0)))
        return 0;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    if (!table->WriteToStream(*out))
        std::abort();
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // The written records: number, length, body each.
    Ref<XLSSharedStringTable> again = XLSSharedStringTable::Create();
    std::vector<std::span<const uint8_t>> pieces = Cut(bytes, count, 2);
    if (!pieces.empty())
        pieces.pop_back(); // the ExtSST
    if (!again->ReadFromPieces(pieces) || again->GetNumSSTStrings() != table->GetNumSSTStrings())
        std::abort();
    for (uint32_t i = 0; i < table->GetNumSSTStrings(); ++i)
        if (again->GetSSTString(i)->View() != table->GetSSTString(i)->View())
            std::abort();
    return 0;
}
