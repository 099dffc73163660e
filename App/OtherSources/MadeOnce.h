#pragma once

// A value made once per process: of any number of concurrent first callers,
// one runs the maker while the others wait for it, and every caller gets the
// one value. The count of values made is 0 or 1 (a maker that gives none
// leaves none, and is not run again).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kelmo {

template <typename T> class MadeOnce {
public:
    // maker() -> std::unique_ptr<T>.
    template <typename Maker> T* get(Maker&& maker)
    {
        std::call_once(m_once, [this, &maker] {
            m_value = maker();
            if (m_value)
                m_made.fetch_add(1, std::memory_order_relaxed);
        });
        return m_value.get();
    }
    uint32_t made() const { return m_made.load(std::memory_order_relaxed); }

private:
    std::once_flag m_once;
    std::unique_ptr<T> m_value;
    std::atomic<uint32_t> m_made { 0 };
};

} // namespace kelmo
