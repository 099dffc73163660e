/*
 * Parses, writes and edits two worksheet records: a scenario, which pairs changing cells with
 * their values, and a reference to a range in some file or sheet. SCENARIO keeps cells and values
 * in two lists matched by index, so each edit has to treat both alike. DConRef joins a cell range
 * with a DConFile, whose text begins with a marker character when it means a sheet of the same
 * workbook. Both records follow cell moves through MoveReferences, and DConRef follows sheet
 * renames too.
 */
#include "Engine/XLS/XLSScenarioRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSSubstream.h"

namespace kelmo {

// ---- SCENARIO ----

bool SCENARIO::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // Clearing first lets a record be read twice without piling up cells, and keeps old ones out
    // of a read that fails early.
    m_rgSLC.clear();
    m_rgst.clear();
    const uint16_t cref = stream->ReadUShort();
    const uint16_t flags = stream->ReadUShort();
    m_fLocked = flags & 1;
    m_fHidden = flags & 2;
    // The counts come as name, comment, user, but the strings follow as name, user, comment. The
    // name has no count of its own and needs cchName; for the other two the count only tells
    // whether a string is present at all.
    const uint8_t cchName = stream->ReadByte();
    const uint8_t cchComment = stream->ReadByte();
    const uint8_t cchUser = stream->ReadByte();
    const bool older = helper && !helper->IsBiff8();
    m_rgchNameUser->SetOlderForm(older);
    m_rgchComment->SetOlderForm(older);
    // Emptied here because a count of 0 skips the read below, which would otherwise leave the text
    // of an earlier read in place.
    m_rgchNameUser->SetString(u"", true);
    m_rgchComment->SetString(u"", true);
    if (!m_rgchName.Read(stream, cchName, !older))
        return false;
    if (cchUser > 0 && !m_rgchNameUser->ReadFromStream(stream))
        return false;
    if (cchComment > 0 && !m_rgchComment->ReadFromStream(stream))
        return false;
    // Each cell takes at least its 4 bytes, a value of 3 (2 before BIFF8)
    // and 2 of rgIfmt: a count past the body fails before anything is made.
    if (uint32_t { cref } * (older ? 7 : 9) > stream->GetBytesRemaining())
        return false;
    m_rgSLC.reserve(cref);
    for (uint16_t i = 0; i < cref; ++i) {
        Ref<SLCO8> cell = SLCO8::Create();
        if (!cell->ReadFromStream(stream))
            return false;
        m_rgSLC.push_back(std::move(cell));
    }
    m_rgst.reserve(cref);
    for (uint16_t i = 0; i < cref; ++i) {
        Ref<XLUnicodeString> value = XLUnicodeString::Create();
        value->SetOlderForm(older);
        if (!value->ReadFromStream(stream))
            return false;
        m_rgst.push_back(std::move(value));
    }
    // rgIfmt: not kept.
    if (stream->GetBytesRemaining() < uint32_t { cref } * 2)
        return false;
    // Two bytes for each cell are stepped over; WriteToStream puts zeros in their place.
    stream->Skip(uint32_t { cref } * 2);
    return !stream->HasReadFailed();
}

// The 7 is two 16-bit fields and three one-byte counts. User and comment add nothing when empty,
// just as the writer omits them. Each cell adds 4 bytes for its position and 2 for its rgIfmt
// entry.
uint32_t SCENARIO::GetDataLength() const
{
    uint32_t length = 7 + m_rgchName.GetDataLength();
    if (m_rgchNameUser->Getcch() > 0)
        length += m_rgchNameUser->GetDataLength();
    if (m_rgchComment->Getcch() > 0)
        length += m_rgchComment->GetDataLength();
    length += 4 * static_cast<uint32_t>(m_rgSLC.size()) + 2 * static_cast<uint32_t>(m_rgSLC.size());
    for (const auto& value : m_rgst)
        length += value->GetDataLength();
    return length;
}

bool SCENARIO::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    const uint16_t cref = static_cast<uint16_t>(m_rgSLC.size());
    const uint16_t flags = (m_fLocked ? 1 : 0) | (m_fHidden ? 2 : 0);
    // This order must mirror ReadFromStream: counts as name, comment, user, then strings as name,
    // user, comment. Each count has one byte, so 255 characters is the most it can state.
    if (!XLSWrite::U16(stream, cref) || !XLSWrite::U16(stream, flags)
        || !XLSWrite::U8(stream, static_cast<uint8_t>(m_rgchName.Getcch()))
        || !XLSWrite::U8(stream, static_cast<uint8_t>(m_rgchComment->Getcch()))
        || !XLSWrite::U8(stream, static_cast<uint8_t>(m_rgchNameUser->Getcch())) || !m_rgchName.Write(stream))
        return false;
    if (m_rgchNameUser->Getcch() > 0 && !m_rgchNameUser->WriteToStream(stream))
        return false;
    if (m_rgchComment->Getcch() > 0 && !m_rgchComment->WriteToStream(stream))
        return false;
    for (auto& cell : m_rgSLC)
        if (!cell->WriteToStream(stream))
            return false;
    for (size_t i = 0; i < m_rgSLC.size(); ++i) {
        // A cell added without a value gets an empty one.
        if (i < m_rgst.size() ? !m_rgst[i]->WriteToStream(stream)
                              : !(XLSWrite::U16(stream, 0) && XLSWrite::U8(stream, 0)))
            return false;
    }
    // One zero rgIfmt entry for each cell, which the reader requires to be there.
    for (uint16_t i = 0; i < cref; ++i)
        if (!XLSWrite::U16(stream, 0))
            return false;
    return true;
}

bool SCENARIO::MoveReferences(XLSMoveCellReferences& move)
{
    // Another sheet's edit never reaches this sheet's cells.
    if (!move.GetbThisSheet() || move.Getaction() != XLSMoveCellReferences::kCellsMoved)
        return true;
    // Goes from the last cell to the first so that an erase does not shift the indexes still to be
    // visited. A cell whose MoveReferences returns false is dropped, and its value with it;
    // otherwise the later values would slide onto the wrong cells.
    for (size_t i = m_rgSLC.size(); i-- > 0;) {
        if (m_rgSLC[i]->MoveReferences(move))
            continue;
        m_rgSLC.erase(m_rgSLC.begin() + static_cast<ptrdiff_t>(i));
        if (i < m_rgst.size())
            m_rgst.erase(m_rgst.begin() + static_cast<ptrdiff_t>(i));
    }
    // False tells the caller that the scenario has no cell left.
    return !m_rgSLC.empty();
}

// Fills up missing values first, so that the new value lands at the index of the new cell.
// Example: with 3 cells and 1 value, two empty strings are added, and then both lists grow to 4.
void SCENARIO::AddCell(Ref<SLCO8> cell, std::u16string_view value)
{
    while (m_rgst.size() < m_rgSLC.size()) {
        Ref<XLUnicodeString> empty = XLUnicodeString::Create();
        empty->SetString(u"", true);
        m_rgst.push_back(std::move(empty));
    }
    m_rgSLC.push_back(std::move(cell));
    Ref<XLUnicodeString> text = XLUnicodeString::Create();
    text->SetString(value, true);
    m_rgst.push_back(std::move(text));
}

void SCENARIO::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cref", m_rgSLC.size());
    XLSDescribe::Field(out, "fLocked", m_fLocked);
    XLSDescribe::Field(out, "fHidden", m_fHidden);
    XLSDescribe::Text(out, "rgchName", m_rgchName.GetString());
    XLSDescribe::Text(out, "rgchNameUser", m_rgchNameUser->GetString());
    XLSDescribe::Text(out, "rgchComment", m_rgchComment->GetString());
    for (size_t i = 0; i < m_rgSLC.size(); ++i) {
        const std::string key = "rgSLC" + std::to_string(i);
        XLSDescribe::Nested(out, key.c_str(), m_rgSLC[i].get());
        if (i < m_rgst.size())
            XLSDescribe::Text(out, ("rgst" + std::to_string(i)).c_str(), m_rgst[i]->GetString());
    }
}

// ---- DConFile ----

bool DConFile::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint16_t cch)
{
    // The character count is not part of what is read here; the caller has to read it beforehand.
    // A null helper counts as BIFF8.
    return m_stFile.Read(stream, cch, !(helper && !helper->IsBiff8()));
}

bool DConFile::IsSelfReferencing() const
{
    const std::u16string text = m_stFile.GetString();
    return !text.empty() && text[0] == kSelf;
}

// Empty in two cases: the text does not refer to this workbook, or it is the marker alone. Callers
// that must tell them apart ask IsSelfReferencing first, as DConRef::MoveReferences does.
std::u16string DConFile::GetSheetName() const
{
    return IsSelfReferencing() ? m_stFile.GetString().substr(1) : std::u16string();
}

// Puts the marker in front, so the result refers to this workbook whatever the text was before.
void DConFile::SetSheetName(std::u16string_view name)
{
    std::u16string text(1, kSelf);
    text += name;
    m_stFile.SetString(text, true);
}

// ---- DConRef ----

bool DConRef::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_unused.clear();
    if (!m_ref->ReadFromStream(stream))
        return false;
    const uint16_t cchFile = stream->ReadUShort();
    if (stream->HasReadFailed() || !m_stFile->ReadFromStream(helper, stream, cchFile))
        return false;
    // Bytes after the file text are kept and written back unchanged. This counts on the stream
    // ending at the body's end, or it would take in the records that follow.
    const uint32_t left = stream->GetBytesRemaining();
    if (left == 0)
        return true;
    m_unused.resize(left);
    return stream->ReadDataEx(m_unused.data(), 0, left, false);
}

uint32_t DConRef::GetDataLength() const
{
    // The range takes 6 bytes and the character count 2.
    return 6 + 2 + m_stFile->GetDataLength() + static_cast<uint32_t>(m_unused.size());
}

bool DConRef::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_ref->WriteToStream(stream) && XLSWrite::U16(stream, m_stFile->Getcch()) && m_stFile->WriteToStream(stream)
        && XLSWrite::Bytes(stream, m_unused.data(), static_cast<uint32_t>(m_unused.size()));
}

// Returns true on each path, so the record stays whatever happens to its range. A reference to
// another file is left alone, because edits in this workbook do not move cells there.
bool DConRef::MoveReferences(XLSMoveCellReferences& move)
{
    if (!m_stFile->IsSelfReferencing())
        return true;
    const std::u16string sheet = m_stFile->GetSheetName();
    if (move.Getaction() == XLSMoveCellReferences::kSheetRenamed) {
        // The names must match exactly, letter case included. A reference without a sheet name has
        // nothing to rename, unless the old name is empty as well.
        if (move.GetpsOldSheetName() && move.GetpsNewSheetName() && sheet == move.GetpsOldSheetName()->View())
            m_stFile->SetSheetName(move.GetpsNewSheetName()->View());
        return true;
    }
    if (move.Getaction() != XLSMoveCellReferences::kCellsMoved)
        return true;
    // The moved sheet by its name, found through the workbook the record's
    // substream belongs to; without a name, the sheet the record stands on.
    bool meant = sheet.empty() && move.GetbThisSheet();
    // If the substream, its document or the sheet's name cannot be found, meant stays false and
    // the range is not moved.
    if (!sheet.empty()) {
        auto* substream = DynamicCast<XLSSubstream>(move.GetpRecordSubstream());
        XLSDocument* document = substream ? substream->GetDocument() : nullptr;
        String* moved = document ? document->GetSheetName(move.GetulSheetIndex()) : nullptr;
        meant = moved && sheet == moved->View();
    }
    if (meant)
        m_ref->MoveReferences(move);
    return true;
}

void DConRef::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "ref", m_ref.get());
    XLSDescribe::Text(out, "stFile", m_stFile->GetstFile());
    if (!m_unused.empty())
        XLSDescribe::Field(out, "unused.length", m_unused.size());
}

} // namespace kelmo
