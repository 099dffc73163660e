#include "Data.h"

#include <sys/mman.h>

namespace kelmo {

namespace {

// From here on a block is its own mapping, asked for in 2 MiB pages:
// thousands of 4 KiB page faults cost more than the copy that fills them.
constexpr size_t kMappedBlockFrom = 1024 * 1024;
constexpr size_t kLargePage = 2 * 1024 * 1024;

} // namespace

ByteBlock ByteBlock::Allocate(size_t length)
{
    ByteBlock block;
    if (length == 0)
        return block;
    if (length < kMappedBlockFrom) {
        auto* bytes = static_cast<uint8_t*>(std::malloc(length));
        if (!bytes)
            return block;
        block.m_bytes = std::unique_ptr<uint8_t, Release>(bytes, Release { 0 });
        block.m_length = length;
        return block;
    }
    size_t mapped = (length + kLargePage - 1) & ~(kLargePage - 1);
    if (mapped < length)
        return block;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return block;
    // Where the mapping does not start on a large page, the kernel still
    // backs the aligned part of it with large pages.
    ::madvise(p, mapped, MADV_HUGEPAGE);
    block.m_bytes = std::unique_ptr<uint8_t, Release>(static_cast<uint8_t*>(p), Release { mapped });
    block.m_length = length;
    return block;
}

void ByteBlock::Release::operator()(uint8_t* bytes) const noexcept
{
    if (mappedLength)
        ::munmap(bytes, mappedLength);
    else
        std::free(bytes);
}

void ByteBlock::WipeAndFree() noexcept
{
    volatile uint8_t* p = m_bytes.get();
    for (size_t i = 0; i < m_length; ++i)
        p[i] = 0;
    m_bytes.reset();
    m_length = 0;
}

} // namespace kelmo
