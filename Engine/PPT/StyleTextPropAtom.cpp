#include "Engine/PPT/StyleTextPropAtom.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/PPTTraverser.h"

#include <algorithm>
#include <span>
#include <string>
#include <type_traits>

namespace kelmo {

namespace {

using MH = MobileHelper;

// Reads runs until they cover length + 1 characters. The sum is kept in 64
// bits, so counts whose 32-bit sum would wrap cannot restart the loop; a
// run that does not fit in the body fails the read.
template <typename Run>
bool ReadRuns(
    std::vector<Run>& runs, uint32_t length, BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    runs.clear();
    // Most blocks hold one or two runs: room for one, grown as read, so a
    // block of one run takes one exact block (each run read takes bytes of
    // the body, so the list never outgrows what the body holds).
    runs.reserve(1);
    uint64_t sum = 0;
    do {
        if (stream->GetBytesRemaining() == 0)
            return false;
        runs.emplace_back(static_cast<uint32_t>(sum > UINT32_MAX ? UINT32_MAX : sum));
        if (!runs.back().ReadFromStream(stream, helper))
            return false;
        sum += runs.back().count;
    } while (sum <= length);
    // A block keeps only what it read (a no-op when the list is full).
    runs.shrink_to_fit();
    return true;
}

// Where the carriage returns stand among the text atom's first length
// characters, then length. The two text atoms are looked at in their bytes
// (UTF-16LE units, or one character a byte), without a copy of the text.
std::vector<uint32_t> ParagraphEnds(const PPTRecordBase* atom, uint32_t length)
{
    std::vector<uint32_t> ends;
    if (auto* chars = dynamic_cast<const TextCharsAtom*>(atom)) {
        std::span<const uint8_t> data = chars->GetData();
        for (uint32_t i = 0; i < data.size() / 2 && i < length; ++i) {
            if (data[2 * size_t { i }] == '\r' && data[2 * size_t { i } + 1] == 0)
                ends.push_back(i);
        }
    } else if (auto* bytes = dynamic_cast<const TextBytesAtom*>(atom)) {
        std::span<const uint8_t> data = bytes->GetData();
        for (uint32_t i = 0; i < data.size() && i < length; ++i) {
            if (data[i] == '\r')
                ends.push_back(i);
        }
    } else if (atom) {
        std::u16string text;
        atom->DescribeText(text);
        for (uint32_t i = 0; i < text.size() && i < length; ++i) {
            if (text[i] == u'\r')
                ends.push_back(i);
        }
    }
    ends.push_back(length);
    return ends;
}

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
    auto* state = dynamic_cast<PPTReadWriteHelper*>(helper);
    if (!state)
        return 0;
    if (auto* bytes = dynamic_cast<TextBytesAtom*>(state->m_pCurrentTextBytesAtom))
        return bytes->GetCharCount();
    if (auto* chars = dynamic_cast<TextCharsAtom*>(state->m_pCurrentTextCharsAtom))
        return chars->GetCharCount();
    return 0;
}

bool StyleTextPropAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    uint32_t length = TextLengthFromState(helper);
    if (!ReadRuns(rgTextPFRun, length, stream, helper) || !ReadRuns(rgTextCFRun, length, stream, helper))
        return false;
    // Paragraph ends of the text, for the paragraphs each run covers.
    auto* state = dynamic_cast<PPTReadWriteHelper*>(helper);
    PPTRecordBase* atom = !state         ? nullptr
        : state->m_pCurrentTextBytesAtom ? state->m_pCurrentTextBytesAtom
                                         : state->m_pCurrentTextCharsAtom;
    std::vector<uint32_t> ends = ParagraphEnds(atom, length);
    for (TextPFRun& run : rgTextPFRun) {
        uint64_t end = static_cast<uint64_t>(run.m_ulStart) + run.count;
        auto from = std::lower_bound(ends.begin(), ends.end(), run.m_ulStart);
        auto to = std::lower_bound(ends.begin(), ends.end(), end);
        run.m_ulParagraphs = static_cast<uint32_t>(to - from);
    }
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
