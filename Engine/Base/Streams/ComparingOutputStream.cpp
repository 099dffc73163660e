/*
 * Checks written bytes against expected ones by tracking the position, the furthest byte written
 * and the spans that currently differ. Calls that depend on the position first have TakeWindow
 * absorb what PassInline accepted; WriteData and SetPosition then reopen the window. Once
 * m_bFailed is set nothing clears it, so later writes answer -1.
 */
#include "Engine/Base/Streams/ComparingOutputStream.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

namespace {

// Beyond this many differing spans the bytes are taken to differ for good.
constexpr size_t kMaxSpans = 64;

} // namespace

Ref<ComparingOutputStream> ComparingOutputStream::Create(const uint8_t* expected, uint32_t length)
{
    return adoptRef(new ComparingOutputStream(expected, length));
}

void ComparingOutputStream::TakeWindow() noexcept
{
    if (!m_pWindow)
        return;
    // Inline writes moved only m_pWindow, so the position is recovered from it. m_written takes
    // the maximum, since a patch made after seeking back must not shrink it.
    m_position = static_cast<uint32_t>(m_pWindow - m_expected);
    m_written = std::max(m_written, m_position);
    m_pWindow = m_pWindowEnd = nullptr;
}

void ComparingOutputStream::OpenWindow() noexcept
{
    // While a difference is outstanding the window stays closed: a matching write has to go
    // through Clear to remove its span, which PassInline would bypass.
    if (m_bFailed || !m_differing.empty() || !m_expected) {
        m_pWindow = m_pWindowEnd = nullptr;
        return;
    }
    m_pWindowOrigin = m_expected;
    m_pWindow = m_expected + m_position;
    m_pWindowEnd = m_expected + m_length;
}

// A partly covered span keeps its uncovered ends: [4, 10) cleared by [6, 8) leaves [4, 6) and [8,
// 10), still ordered and disjoint.
void ComparingOutputStream::Clear(uint32_t begin, uint32_t end)
{
    std::vector<std::pair<uint32_t, uint32_t>> kept;
    for (const auto& [from, to] : m_differing) {
        if (to <= begin || from >= end) {
            kept.push_back({ from, to });
            continue;
        }
        if (from < begin)
            kept.push_back({ from, begin });
        if (to > end)
            kept.push_back({ end, to });
    }
    m_differing = std::move(kept);
}

int64_t ComparingOutputStream::WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    TakeWindow();
    int64_t written = Compare(bytes + offset, count);
    OpenWindow();
    return written;
}

int64_t ComparingOutputStream::Compare(const uint8_t* source, uint32_t count)
{
    if (m_bFailed)
        return -1;
    if (count == 0)
        return 0;
    // m_position never exceeds m_length, so this subtraction cannot wrap, whereas m_position +
    // count could.
    if (count > m_length - m_position) {
        m_bFailed = true;
        return -1;
    }
    const uint8_t* expected = m_expected + m_position;
    const uint32_t begin = m_position;
    const uint32_t end = m_position + count;
    // Nearly every write is one field of a record that matches: compared in
    // place, without the library call a field's few bytes do not repay.
    if (m_differing.empty() && count <= 8) {
        uint32_t at = 0;
        while (at < count && source[at] == expected[at])
            ++at;
        if (at == count) {
            m_position = end;
            m_written = std::max(m_written, end);
            return count;
        }
    }
    if (!m_differing.empty())
        Clear(begin, end);
    if (std::memcmp(source, expected, count) != 0) {
        // Neither loop needs a bound, because memcmp has already found a difference. At position
        // 10, writing 1 5 3 over expected 1 2 3 gives first 1, last 2 and the span [11, 12).
        uint32_t first = 0;
        while (source[first] == expected[first])
            ++first;
        uint32_t last = count;
        while (source[last - 1] == expected[last - 1])
            --last;
        auto span = std::make_pair(begin + first, begin + last);
        m_differing.insert(std::upper_bound(m_differing.begin(), m_differing.end(), span), span);
        if (m_differing.size() > kMaxSpans) {
            m_bFailed = true;
            return -1;
        }
    }
    m_position = end;
    m_written = std::max(m_written, end);
    return count;
}

bool ComparingOutputStream::WriteByte(uint8_t byte)
{
    return WriteData(&byte, 0, 1) == 1;
}

bool ComparingOutputStream::SetPosition(uint32_t position)
{
    TakeWindow();
    // As a buffer would: never past what has been written.
    bool moved = !m_bFailed && position <= m_written;
    if (moved)
        m_position = position;
    OpenWindow();
    return moved;
}

} // namespace kelmo
