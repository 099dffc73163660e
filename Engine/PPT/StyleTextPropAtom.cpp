#include "Engine/PPT/StyleTextPropAtom.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/PPTTraverser.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

namespace kelmo {

namespace {

using MH = MobileHelper;

constexpr size_t kScratchRunsKept = 256;

// Reads runs until they cover length + 1 characters. The sum is kept in 64
// bits, so counts whose 32-bit sum would wrap cannot restart the loop; a
// run that does not fit in the body fails the read. The runs are read into
// the thread's scratch list first, so the block's list takes one exact
// block (each run read takes bytes of the body, so the scratch never
// outgrows what the body holds).
template <typename Run>
bool ReadRuns(
    BlockVector<Run>& runs, uint32_t length, BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    thread_local std::vector<Run> scratch;
    // Emptied on every way out; a hostile block's thousands of runs are
    // not kept for the thread's life.
    struct Empty {
        ~Empty()
        {
            scratch.clear();
            if (scratch.capacity() > kScratchRunsKept)
                std::vector<Run>().swap(scratch);
        }
    } empty;
    scratch.clear();
    runs.clear();
    uint64_t sum = 0;
    do {
        if (stream->GetBytesRemaining() == 0)
            return false;
        scratch.emplace_back(static_cast<uint32_t>(sum > UINT32_MAX ? UINT32_MAX : sum));
        if (!scratch.back().ReadFromStream(stream, helper))
            return false;
        sum += scratch.back().count;
    } while (sum <= length);
    runs.reserve(scratch.size());
    for (Run& run : scratch)
        runs.push_back(std::move(run));
    return true;
}

// The paragraph marks (carriage returns) among the text atom's first
// length characters, and length itself as the text's last mark, counted
// over spans of the text. The two text atoms are looked at in their bytes
// (UTF-16LE units, or one character a byte), without a copy of the text.
// The marks are counted by a cursor that moves forward, so spans taken in
// order (as a block's runs are) cost one pass over the text.
class ParagraphMarks {
public:
    ParagraphMarks(const PPTRecordBase* atom, uint32_t length) : m_length(length)
    {
        if (auto* chars = FinalCast<const TextCharsAtom>(atom)) {
            m_data = chars->GetData();
            m_kind = Kind::Chars;
            m_limit = static_cast<uint32_t>(std::min<size_t>(m_data.size() / 2, length));
        } else if (auto* bytes = FinalCast<const TextBytesAtom>(atom)) {
            m_data = bytes->GetData();
            m_kind = Kind::Bytes;
            m_limit = static_cast<uint32_t>(std::min<size_t>(m_data.size(), length));
        } else if (atom) {
            atom->DescribeText(m_text);
            m_kind = Kind::Text;
            m_limit = static_cast<uint32_t>(std::min<size_t>(m_text.size(), length));
        }
    }

    // The marks in [from, to).
    uint32_t Count(uint64_t from, uint64_t to)
    {
        uint32_t before = Before(static_cast<uint32_t>(std::min<uint64_t>(from, m_limit)));
        uint32_t marks = Before(static_cast<uint32_t>(std::min<uint64_t>(to, m_limit))) - before;
        return marks + (from <= m_length && m_length < to ? 1 : 0);
    }

private:
    enum class Kind { None, Chars, Bytes, Text };

    // The marks in [0, at), at <= m_limit. Marks are rare: the bytes are
    // searched for carriage returns rather than looked at one by one.
    uint32_t Before(uint32_t at)
    {
        if (at < m_at) {
            m_at = 0;
            m_marks = 0;
        }
        if (at == m_at)
            return m_marks;
        switch (m_kind) {
        case Kind::Chars:
            m_marks += CountUnits(2 * size_t { m_at }, 2 * size_t { at }, 2);
            break;
        case Kind::Bytes:
            m_marks += CountUnits(m_at, at, 1);
            break;
        case Kind::Text:
            m_marks += static_cast<uint32_t>(std::count(m_text.begin() + m_at, m_text.begin() + at, u'\r'));
            break;
        case Kind::None:
            break;
        }
        m_at = at;
        return m_marks;
    }

    // Carriage returns among the units of width bytes in m_data's bytes
    // [from, to), both multiples of the width; a UTF-16LE unit has its
    // high byte 0.
    uint32_t CountUnits(size_t from, size_t to, size_t width) const
    {
        uint32_t marks = 0;
        const uint8_t* bytes = m_data.data();
        size_t at = from;
        while (at < to) {
            const void* found = std::memchr(bytes + at, '\r', to - at);
            if (!found)
                break;
            size_t where = static_cast<size_t>(static_cast<const uint8_t*>(found) - bytes);
            if ((where - from) % width == 0 && (width == 1 || bytes[where + 1] == 0))
                ++marks;
            at = where + 1;
        }
        return marks;
    }

    std::span<const uint8_t> m_data;
    std::u16string m_text;
    Kind m_kind = Kind::None;
    uint32_t m_length;
    uint32_t m_limit = 0;
    uint32_t m_at = 0;
    uint32_t m_marks = 0;
};

} // namespace

bool TextPFRun::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    count = MH::ReadUIntX(stream);
    indentLevel = MH::ReadUShortX(stream);
    return pf.ReadFromStream(stream, helper);
}

bool TextPFRun::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    return MH::WriteUInt(stream, count) && MH::WriteUShort(stream, indentLevel) && pf.WriteToStream(stream, helper);
}

bool TextCFRun::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    count = MH::ReadUIntX(stream);
    return cf.ReadFromStream(stream, helper);
}

bool TextCFRun::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    return MH::WriteUInt(stream, count) && cf.WriteToStream(stream, helper);
}

uint32_t StyleTextPropAtom::TextLengthFromState(OfficeBinaryReadWriteHelper* helper)
{
    auto* state = PPTReadWriteHelper::From(helper);
    if (!state)
        return 0;
    if (auto* bytes = FinalCast<TextBytesAtom>(state->m_pCurrentTextBytesAtom))
        return bytes->GetCharCount();
    if (auto* chars = FinalCast<TextCharsAtom>(state->m_pCurrentTextCharsAtom))
        return chars->GetCharCount();
    return 0;
}

bool StyleTextPropAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    uint32_t length = TextLengthFromState(helper);
    if (!ReadRuns(rgTextPFRun, length, stream, helper) || !ReadRuns(rgTextCFRun, length, stream, helper))
        return false;
    // Paragraph ends of the text, for the paragraphs each run covers.
    auto* state = PPTReadWriteHelper::From(helper);
    PPTRecordBase* atom = !state         ? nullptr
        : state->m_pCurrentTextBytesAtom ? state->m_pCurrentTextBytesAtom
                                         : state->m_pCurrentTextCharsAtom;
    ParagraphMarks marks(atom, length);
    for (TextPFRun& run : rgTextPFRun)
        run.m_ulParagraphs = marks.Count(run.m_ulStart, static_cast<uint64_t>(run.m_ulStart) + run.count);
    return true;
}

void StyleTextPropAtom::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    if (auto* ppt = dynamic_cast<PPTTraverser*>(traverser))
        ppt->ResetEmbeddedParagraphIndex();
    for (const TextPFRun& run : rgTextPFRun)
        run.DoTraverse(traverser);
}

bool StyleTextPropAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    for (const TextPFRun& run : rgTextPFRun) {
        if (!run.WriteToStream(stream, helper))
            return false;
    }
    for (const TextCFRun& run : rgTextCFRun) {
        if (!run.WriteToStream(stream, helper))
            return false;
    }
    return true;
}

uint32_t StyleTextPropAtom::GetFieldsLength()
{
    uint32_t length = 0;
    for (const TextPFRun& run : rgTextPFRun)
        length += run.GetLength();
    for (const TextCFRun& run : rgTextCFRun)
        length += run.GetLength();
    return length;
}

bool StyleTextPropAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const StyleTextPropAtom*>(other);
    if (!atom || !PPTRecordBase::Match(other) || atom->rgTextPFRun.size() != rgTextPFRun.size()
        || atom->rgTextCFRun.size() != rgTextCFRun.size())
        return false;
    for (size_t i = 0; i < rgTextPFRun.size(); ++i) {
        if (!rgTextPFRun[i].Match(atom->rgTextPFRun[i]))
            return false;
    }
    for (size_t i = 0; i < rgTextCFRun.size(); ++i) {
        if (!rgTextCFRun[i].Match(atom->rgTextCFRun[i]))
            return false;
    }
    return true;
}

void StyleTextPropAtom::DescribeLines(std::vector<std::string>& lines) const
{
    for (const TextPFRun& run : rgTextPFRun) {
        std::string line = "pf " + std::to_string(run.m_ulStart) + " " + std::to_string(run.count)
            + " level=" + std::to_string(run.indentLevel);
        std::string fields = run.pf.Describe();
        lines.push_back(fields.empty() ? line : line + " " + fields);
    }
    for (const TextCFRun& run : rgTextCFRun) {
        std::string line = "cf " + std::to_string(run.m_ulStart) + " " + std::to_string(run.count);
        std::string fields = run.cf.Describe();
        lines.push_back(fields.empty() ? line : line + " " + fields);
    }
}

} // namespace kelmo
