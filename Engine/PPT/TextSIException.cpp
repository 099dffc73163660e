/*
 * Reads and writes special info and rulers as a flag word followed by just the fields whose bits
 * are set. The atoms hand their body to these structs, which take the fields from the stream in
 * one fixed order. Nothing in the stream names a field, so reading, writing and length must agree
 * on that order and on each size. Match compares the decoded values and leaves the carried unused
 * bits out, while Describe turns the same values into text for the dump.
 */
#include "Engine/PPT/TextSIException.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/PPT/PPTTextFields.h"

namespace kelmo {

namespace {

using MH = MobileHelper;
using namespace PPTTextFields;

// Bits 0, 1, 2, 5, 6 and 9, the ones the reader decodes. The complement selects the bits carried
// through unchanged, so a newly decoded bit must be added here as well or it would be written from
// two sources.
constexpr uint32_t kSIFlagBits = 0x267;
// Bits 0-3 hold pp10runid and bit 31 holds grammarError.
constexpr uint32_t kExtensionBits = 0x8000000F;
// Bits 0-12: three single fields, then five left margins and five indents.
constexpr uint32_t kRulerFlagBits = 0x1FFF;

} // namespace

// --- SpellingFlags, SmartTags -----------------------------------------------------

bool SpellingFlags::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // A word of 0x0005 gives error and grammar set, clean unset and unused 0.
    uint16_t word = MH::ReadUShortX(stream);
    error = Bit(word, 0);
    clean = Bit(word, 1);
    grammar = Bit(word, 2);
    unused = word & 0xFFF8;
    // True even when the stream ran short; TextSIException checks HasReadFailed once its fields
    // are read.
    return true;
}

bool SpellingFlags::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    // Masking unused again keeps a value assigned elsewhere from changing the three flag bits.
    return MH::WriteUShort(
        stream, static_cast<uint16_t>(Put(error, 0) | Put(clean, 1) | Put(grammar, 2) | (unused & 0xFFF8)));
}

bool SmartTags::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    count = MH::ReadUIntX(stream);
    rgSmartTagIndex.clear();
    // Checked before the reserve, so a corrupt count cannot ask for a huge block. Dividing the
    // bytes left avoids the overflow that 4 * count could have in 32 bits: with 10 bytes left, 2
    // indexes pass and 3 fail.
    if (stream->HasReadFailed() || count > stream->GetBytesRemaining() / 4)
        return false;
    rgSmartTagIndex.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        rgSmartTagIndex.push_back(MH::ReadUIntX(stream));
    return !stream->HasReadFailed();
}

bool SmartTags::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    // The number written is the list's size, not the count member, so it agrees with the indexes
    // that follow and with GetLength after the list is edited.
    if (!MH::WriteUInt(stream, static_cast<uint32_t>(rgSmartTagIndex.size())))
        return false;
    for (uint32_t index : rgSmartTagIndex) {
        if (!MH::WriteUInt(stream, index))
            return false;
    }
    return true;
}

// --- TextSIException ----------------------------------------------------------------

bool TextSIException::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The fields below are set only when their bit is, so a reused object has to start afresh or
    // it would keep values from an earlier read.
    RemakeInPlace(*this);
    uint32_t flags = MH::ReadUIntX(stream);
    unusedFlags = flags & ~kSIFlagBits;
    if (Bit(flags, 0)) {
        spellInfo.emplace();
        if (!spellInfo->ReadFromStream(stream, helper))
            return false;
    }
    ReadIf(Bit(flags, 1), lid, stream);
    ReadIf(Bit(flags, 2), altLid, stream);
    // Fields do not follow bit order: bidi (bit 6) comes before the extension word (bit 5).
    // WriteToStream repeats this order.
    ReadIf(Bit(flags, 6), bidi, stream);
    if (Bit(flags, 5)) {
        uint32_t word = MH::ReadUIntX(stream);
        // One 32-bit word fills both fields, which is why they are present or absent together. For
        // 0x80000003, pp10runid is 3, grammarError is true and unusedExtension is 0.
        pp10runid = word & 0xF;
        grammarError = Bit(word, 31);
        unusedExtension = word & ~kExtensionBits;
    }
    if (Bit(flags, 9)) {
        // Filled through a non-const pointer first, because the member shares the list as const
        // and copies may then point to it.
        auto tags = std::make_shared<SmartTags>();
        bool read = tags->ReadFromStream(stream, helper);
        // Stored before the result is tested, so after a failure the object still holds the tags
        // as far as they were read.
        smartTags = std::move(tags);
        if (!read)
            return false;
    }
    return !stream->HasReadFailed();
}

bool TextSIException::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    // With just one of the two fields set, neither the flag nor the word is written. GetLength
    // applies the same test, and the two must stay alike.
    bool extension = pp10runid && grammarError;
    uint32_t flags = Put(spellInfo.has_value(), 0) | Put(lid.has_value(), 1) | Put(altLid.has_value(), 2)
        | Put(extension, 5) | Put(bidi.has_value(), 6) | Put(smartTags != nullptr, 9) | (unusedFlags & ~kSIFlagBits);
    if (!MH::WriteUInt(stream, flags) || (spellInfo && !spellInfo->WriteToStream(stream, helper))
        || !WriteIf(lid, stream) || !WriteIf(altLid, stream) || !WriteIf(bidi, stream))
        return false;
    // The unused extension bits travel only with this word; without the extension they are
    // dropped.
    if (extension
        && !MH::WriteUInt(stream, Put(*grammarError, 31) | (*pp10runid & 0xFu) | (unusedExtension & ~kExtensionBits)))
        return false;
    return !smartTags || smartTags->WriteToStream(stream, helper);
}

uint32_t TextSIException::GetLength() const
{
    // The flag word is there even when no field is. With lid and the extension held, the length is
    // 4 + 2 + 4 = 10.
    return 4 + (spellInfo ? 2 : 0) + (lid ? 2 : 0) + (altLid ? 2 : 0) + (bidi ? 2 : 0)
        + (pp10runid && grammarError ? 4 : 0) + (smartTags ? smartTags->GetLength() : 0);
}

bool TextSIException::Match(const TextSIException& other) const
{
    // Smart tags count by presence alone, so two different index lists still match.
    return Same(spellInfo, other.spellInfo) && lid == other.lid && altLid == other.altLid && bidi == other.bidi
        && pp10runid == other.pp10runid && grammarError == other.grammarError
        && (smartTags != nullptr) == (other.smartTags != nullptr);
}

void TextSIException::SetSpell(bool error, bool clean, bool grammar)
{
    // Replaces the whole value, so unused bits kept from an earlier read are cleared.
    spellInfo = SpellingFlags { error, clean, grammar, 0 };
}

void TextSIException::SetLang(uint16_t value)
{
    lid = value;
}

void TextSIException::SetAltLang(uint16_t value)
{
    altLid = value;
}

std::string TextSIException::Describe() const
{
    std::string out;
    if (spellInfo) {
        Word(out, "error", spellInfo->error);
        Word(out, "clean", spellInfo->clean);
        Word(out, "grammar", spellInfo->grammar);
    }
    if (lid)
        Word(out, "lang", *lid);
    if (altLid)
        Word(out, "altLang", *altLid);
    if (bidi)
        Word(out, "bidi", *bidi);
    if (pp10runid && grammarError) {
        Word(out, "pp10runid", *pp10runid);
        Word(out, "grammarError", *grammarError);
    }
    if (smartTags)
        Word(out, "smartTags", static_cast<long>(smartTags->rgSmartTagIndex.size()));
    // Drops the leading separator. The empty case is kept apart because substr(1) throws on an
    // empty string.
    return out.empty() ? out : out.substr(1);
}

bool TextSIExceptionAtom::Match(const PPTRecordBase* other) const
{
    // A null or differently typed record gives a null atom, and the result is then false.
    auto* atom = dynamic_cast<const TextSIExceptionAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->textSIException.Match(textSIException);
}

// --- Special-info runs ----------------------------------------------------------------

bool TextSIRun::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    count = MH::ReadUIntX(stream);
    return si.ReadFromStream(stream, helper);
}

bool TextSIRun::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    return MH::WriteUInt(stream, count) && si.WriteToStream(stream, helper);
}

bool TextSpecialInfoAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    // The view ends with the body, so the runs stop there. They are read
    // into the thread's scratch list, then moved into one exact block (a
    // list grown run by run, then trimmed, took two).
    constexpr size_t kScratchRunsKept = 256;
    // Its capacity survives between calls on the same thread, so later atoms can often be read
    // without growing the list again.
    thread_local std::vector<TextSIRun> scratch;
    struct Empty {
        ~Empty()
        {
            // Runs on each way out, failed reads and exceptions included, so no run or shared tag
            // list lingers in the thread. clear() keeps the capacity; the swap gives back a block
            // of more than 256 runs.
            scratch.clear();
            if (scratch.capacity() > kScratchRunsKept)
                std::vector<TextSIRun>().swap(scratch);
        }
    } empty;
    scratch.clear();
    // Emptied before reading, so a failed read leaves no runs rather than a part of them.
    rgSIRun.clear();
    // No run count is stored. Each run holds at least 8 bytes, its count and its flag word.
    while (stream->GetBytesRemaining() > 0) {
        scratch.emplace_back();
        if (!scratch.back().ReadFromStream(stream, helper))
            return false;
    }
    rgSIRun.reserve(scratch.size());
    for (TextSIRun& run : scratch)
        rgSIRun.push_back(std::move(run));
    return true;
}

bool TextSpecialInfoAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    for (const TextSIRun& run : rgSIRun) {
        if (!run.WriteToStream(stream, helper))
            return false;
    }
    return true;
}

uint32_t TextSpecialInfoAtom::GetFieldsLength()
{
    uint32_t length = 0;
    for (const TextSIRun& run : rgSIRun)
        length += run.GetLength();
    return length;
}

bool TextSpecialInfoAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const TextSpecialInfoAtom*>(other);
    // Equal sizes are required first, which keeps the indexing of the other list below in range.
    if (!atom || !PPTRecordBase::Match(other) || atom->rgSIRun.size() != rgSIRun.size())
        return false;
    for (size_t i = 0; i < rgSIRun.size(); ++i) {
        if (!rgSIRun[i].Match(atom->rgSIRun[i]))
            return false;
    }
    return true;
}

void TextSpecialInfoAtom::DescribeLines(std::vector<std::string>& lines) const
{
    // 64 bits, so that adding up 32-bit counts does not wrap. Runs of 5 and 3 give "si 0 5" and
    // "si 5 3".
    uint64_t start = 0;
    for (const TextSIRun& run : rgSIRun) {
        std::string line = "si " + std::to_string(start) + " " + std::to_string(run.count);
        std::string fields = run.si.Describe();
        lines.push_back(fields.empty() ? line : line + " " + fields);
        start += run.count;
    }
}

// --- TextRuler ----------------------------------------------------------------------

bool TextRuler::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    RemakeInPlace(*this);
    uint32_t flags = MH::ReadUIntX(stream);
    unused = flags & ~kRulerFlagBits;
    // cLevels comes first on the file although its flag is bit 1.
    ReadIf(Bit(flags, 1), cLevels, stream);
    ReadIf(Bit(flags, 0), defaultTabSize, stream);
    if (Bit(flags, 2)) {
        tabs.emplace();
        if (!tabs->ReadFromStream(stream, helper))
            return false;
    }
    // Each level's margin and indent lie side by side in the stream, though their bits are five
    // apart: level index 2 uses bits 5 and 10.
    for (int level = 0; level < 5; ++level) {
        ReadIf(Bit(flags, 3 + level), leftMargin[level], stream);
        ReadIf(Bit(flags, 8 + level), indent[level], stream);
    }
    return !stream->HasReadFailed();
}

bool TextRuler::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    uint32_t flags = Put(defaultTabSize.has_value(), 0) | Put(cLevels.has_value(), 1) | Put(tabs.has_value(), 2)
        | (unused & ~kRulerFlagBits);
    for (int level = 0; level < 5; ++level)
        flags |= Put(leftMargin[level].has_value(), 3 + level) | Put(indent[level].has_value(), 8 + level);
    if (!MH::WriteUInt(stream, flags) || !WriteIf(cLevels, stream) || !WriteIf(defaultTabSize, stream)
        || (tabs && !tabs->WriteToStream(stream, helper)))
        return false;
    // A second loop is needed because the complete flag word has to go out before any margin or
    // indent.
    for (int level = 0; level < 5; ++level) {
        if (!WriteIf(leftMargin[level], stream) || !WriteIf(indent[level], stream))
            return false;
    }
    return true;
}

uint32_t TextRuler::GetLength() const
{
    // Each optional number takes 2 bytes, and tabs reports its own size. With defaultTabSize,
    // leftMargin1 and indent1 the length is 4 + 2 + 4 = 10.
    uint32_t length = 4 + (cLevels ? 2 : 0) + (defaultTabSize ? 2 : 0) + (tabs ? tabs->GetLength() : 0);
    for (int level = 0; level < 5; ++level)
        length += (leftMargin[level] ? 2 : 0) + (indent[level] ? 2 : 0);
    return length;
}

bool TextRuler::Match(const TextRuler& other) const
{
    return cLevels == other.cLevels && defaultTabSize == other.defaultTabSize && Same(tabs, other.tabs)
        && leftMargin == other.leftMargin && indent == other.indent;
}

std::string TextRuler::Describe() const
{
    std::string out;
    if (cLevels)
        Word(out, "cLevels", *cLevels);
    if (defaultTabSize)
        Word(out, "defaultTabSize", *defaultTabSize);
    if (tabs)
        Word(out, "tabs", static_cast<long>(tabs->rgTabStop.size()));
    for (int level = 0; level < 5; ++level) {
        // Names count levels from 1, the arrays from 0.
        std::string n = std::to_string(level + 1);
        if (leftMargin[level])
            Word(out, ("leftMargin" + n).c_str(), *leftMargin[level]);
        if (indent[level])
            Word(out, ("indent" + n).c_str(), *indent[level]);
    }
    return out.empty() ? out : out.substr(1);
}

bool TextRulerAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const TextRulerAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->ruler.Match(ruler);
}

} // namespace kelmo
