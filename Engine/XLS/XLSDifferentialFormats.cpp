/*
 * Reads, measures, writes and copies differential formats: a flags header followed by just those
 * parts of a cell format that the flags announce. DXFN runs through the parts in one fixed order.
 * DXFN12 wraps a DXFN in a byte count and keeps surplus bytes unparsed, and DXFN12List puts a
 * parsed extension behind a DXFN12. GetDataLength has to agree byte for byte with WriteToStream,
 * because it supplies the count that DXFN12 writes and tells DXFN12List whether an extension
 * follows. The helper serves here to choose between BIFF8 and the older character storage.
 */
#include "Engine/XLS/XLSDifferentialFormats.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

namespace {

// A null helper counts as BIFF8, in reading, measuring and writing alike.
bool Biff8(XLSRecordReadWriteHelper* helper)
{
    return !helper || helper->IsBiff8();
}

// count characters after a BIFF8 flags byte (bit 0: 16-bit characters), or
// single bytes in the older form; checked against the data before any
// buffer is sized from the count.
bool ReadCharacters(BaseBinaryInputStream* stream, uint32_t count, bool biff8, std::u16string& text, bool& high)
{
    text.clear();
    // The short circuit matters: the older form has no flags byte, so none may be consumed there.
    // Bits other than bit 0 are dropped.
    high = biff8 && (stream->ReadByte() & 1);
    // The callers pass counts from a byte or a 16-bit word, so this is at most 65535 * 2 = 131070
    // and cannot overflow.
    const uint32_t bytes = count * (high ? 2 : 1);
    if (stream->GetBytesRemaining() < bytes)
        return false;
    text.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        text[i] = high ? static_cast<char16_t>(stream->ReadUShort()) : static_cast<char16_t>(stream->ReadByte());
    return !stream->HasReadFailed();
}

// True for the empty text as well. U+00E9 fits in a byte, U+20AC does not and makes the whole text
// 16-bit.
bool FitsInBytes(std::u16string_view text)
{
    for (char16_t c : text)
        if (c > 0xFF)
            return false;
    return true;
}

uint32_t CharactersLength(std::u16string_view text, bool biff8, bool high)
{
    // Mirrors WriteCharacters. Five characters take 6 bytes in BIFF8 as single bytes, 11 as 16-bit
    // characters, and 5 in the older form, where high has no effect.
    return (biff8 ? 1 : 0) + static_cast<uint32_t>(text.size()) * (biff8 && high ? 2 : 1);
}

bool WriteCharacters(BaseBinaryOutputStream* stream, std::u16string_view text, bool biff8, bool high)
{
    if (biff8 && !XLSWrite::U8(stream, high ? 1 : 0))
        return false;
    for (char16_t c : text) {
        // The older form stores one byte per character whatever high says, just as
        // CharactersLength counts it.
        bool written = biff8 && high ? XLSWrite::U16(stream, c) : XLSWrite::U8(stream, static_cast<uint8_t>(c));
        if (!written)
            return false;
    }
    return true;
}

// Gives the copy a part of its own instead of a shared one, so changing one format leaves the
// other alone. A missing part stays missing.
template <typename T> RefPtr<T> CloneOf(const RefPtr<T>& part)
{
    return part ? DynamicCast<T>(part->Clone()) : nullptr;
}

} // namespace

// ---- Fixed-size parts ----

bool DXFNumIFmt::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_unused = stream->ReadByte();
    m_ifmt = stream->ReadByte();
    // The fixed-size parts report no read failure themselves. Their container checks HasReadFailed
    // once after its last field, which covers them all.
    return true;
}

bool DXFNumIFmt::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The unused byte goes back as it was read, so an unchanged part is written with the same
    // bytes.
    return XLSWrite::U8(stream, m_unused) && XLSWrite::U8(stream, m_ifmt);
}

void DXFNumIFmt::Copy(const XLSRecord& source)
{
    // A source of another type leaves the target unchanged; the other Copy methods here do the
    // same.
    if (auto* other = DynamicCast<DXFNumIFmt>(&source)) {
        m_unused = other->m_unused;
        m_ifmt = other->m_ifmt;
    }
}

void DXFNumIFmt::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "ifmt", m_ifmt);
}

bool Stxp::ReadFromStream(BaseBinaryInputStream* stream)
{
    // The fields take 4 + 4 + 2 + 2 + 4 * 1 = 16 bytes, and WriteToStream has to keep the same
    // order and widths.
    m_twpHeight = stream->ReadInt();
    m_ts = stream->ReadUInt();
    m_bls = stream->ReadShort();
    m_sss = stream->ReadShort();
    m_uls = stream->ReadByte();
    m_bFamily = stream->ReadByte();
    m_bCharSet = stream->ReadByte();
    m_unused = stream->ReadByte();
    return true;
}

bool Stxp::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The signed fields go out through unsigned casts that keep their bits: a height of -1 is
    // written as 0xFFFFFFFF and reads back as -1.
    return XLSWrite::U32(stream, static_cast<uint32_t>(m_twpHeight)) && XLSWrite::U32(stream, m_ts)
        && XLSWrite::U16(stream, static_cast<uint16_t>(m_bls)) && XLSWrite::U16(stream, static_cast<uint16_t>(m_sss))
        && XLSWrite::U8(stream, m_uls) && XLSWrite::U8(stream, m_bFamily) && XLSWrite::U8(stream, m_bCharSet)
        && XLSWrite::U8(stream, m_unused);
}

void Stxp::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<Stxp>(&source)) {
        m_twpHeight = other->m_twpHeight;
        m_ts = other->m_ts;
        m_bls = other->m_bls;
        m_sss = other->m_sss;
        m_uls = other->m_uls;
        m_bFamily = other->m_bFamily;
        m_bCharSet = other->m_bCharSet;
        m_unused = other->m_unused;
    }
}

void Stxp::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "twpHeight", m_twpHeight);
    XLSDescribe::Hex(out, "ts", m_ts);
    XLSDescribe::Signed(out, "bls", m_bls);
    XLSDescribe::Signed(out, "sss", m_sss);
    XLSDescribe::Field(out, "uls", m_uls);
    XLSDescribe::Field(out, "bFamily", m_bFamily);
    XLSDescribe::Field(out, "bCharSet", m_bCharSet);
}

bool DXFALC::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_dwFlags = stream->ReadUInt();
    // Read as signed, so a negative value keeps its sign and is described with it.
    m_ilndent = stream->ReadInt();
    return true;
}

bool DXFALC::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_dwFlags) && XLSWrite::U32(stream, static_cast<uint32_t>(m_ilndent));
}

void DXFALC::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<DXFALC>(&source)) {
        m_dwFlags = other->m_dwFlags;
        m_ilndent = other->m_ilndent;
    }
}

void DXFALC::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_dwFlags);
    XLSDescribe::Signed(out, "ilndent", m_ilndent);
}

bool DXFBdr::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Two separate flag words, 8 bytes in all, carried through without being interpreted.
    m_dwFlags = stream->ReadUInt();
    m_dwFlags2 = stream->ReadUInt();
    return true;
}

bool DXFBdr::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_dwFlags) && XLSWrite::U32(stream, m_dwFlags2);
}

void DXFBdr::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<DXFBdr>(&source)) {
        m_dwFlags = other->m_dwFlags;
        m_dwFlags2 = other->m_dwFlags2;
    }
}

void DXFBdr::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_dwFlags);
    XLSDescribe::Hex(out, "flags2", m_dwFlags2);
}

bool DXFPat::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_dwFlags = stream->ReadUInt();
    return true;
}

bool DXFPat::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_dwFlags);
}

void DXFPat::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<DXFPat>(&source))
        m_dwFlags = other->m_dwFlags;
}

void DXFPat::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_dwFlags);
}

bool DXFProt::ReadFromStream(BaseBinaryInputStream* stream)
{
    // A 16-bit word, unlike the 32-bit flags of the pattern, border and alignment parts.
    m_wFlags = stream->ReadUShort();
    return true;
}

bool DXFProt::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_wFlags);
}

void DXFProt::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<DXFProt>(&source))
        m_wFlags = other->m_wFlags;
}

void DXFProt::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_wFlags);
}

// ---- User number format ----

bool DXFNumUsr::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // The cb word plays no part in parsing; the character count behind it decides how much is
    // read.
    m_cb = stream->ReadUShort();
    const uint16_t count = stream->ReadUShort();
    return ReadCharacters(stream, count, Biff8(helper), m_fmt, m_bHighByte);
}

uint32_t DXFNumUsr::GetDataLength(XLSRecordReadWriteHelper* helper) const
{
    // A text read as 16-bit stays 16-bit even if it would fit in bytes, and a wide character
    // forces that form. For four plain BIFF8 characters this gives 2 + 2 + 1 + 4 = 9 bytes, or 13
    // when they were read as 16-bit. WriteToStream has to make the same choice, or the counts
    // built on this length go wrong.
    const bool high = m_bHighByte || !FitsInBytes(m_fmt);
    return 2 + 2 + CharactersLength(m_fmt, Biff8(helper), high);
}

bool DXFNumUsr::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // The count field is 16 bits wide, so a longer text is refused before anything is written.
    if (m_fmt.size() > 0xFFFF)
        return false;
    const bool high = m_bHighByte || !FitsInBytes(m_fmt);
    return XLSWrite::U16(stream, m_cb) && XLSWrite::U16(stream, static_cast<uint16_t>(m_fmt.size()))
        && WriteCharacters(stream, m_fmt, Biff8(helper), high);
}

void DXFNumUsr::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<DXFNumUsr>(&source)) {
        m_cb = other->m_cb;
        m_fmt = other->m_fmt;
        m_bHighByte = other->m_bHighByte;
    }
}

void DXFNumUsr::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cb", m_cb);
    XLSDescribe::Text(out, "fmt", m_fmt);
}

// ---- Font ----

bool DXFFntD::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_cchFont = stream->ReadByte();
    // Marks the start of the fixed name area, just after the count byte. The BIFF8 flags byte of
    // the name lies inside the area.
    const uint32_t area = stream->GetOffset();
    m_stFontName.clear();
    if (m_cchFont > 0) {
        bool high = false;
        if (!ReadCharacters(stream, m_cchFont, Biff8(helper), m_stFontName, high))
            return false;
        // A name longer than its area would have been read out of the
        // fields behind it.
        if (stream->GetOffset() - area > kNameArea)
            return false;
    }
    // Moves on to the end of the area whatever the name's length: a five-character BIFF8 name in
    // single bytes has used 6 bytes, an empty one none. The check above keeps this unsigned
    // subtraction from wrapping.
    stream->Skip(area + kNameArea - stream->GetOffset());
    // An existing Stxp is reused and overwritten.
    if (!m_stxp)
        m_stxp = Stxp::Create();
    if (!m_stxp->ReadFromStream(stream))
        return false;
    m_icvFore = stream->ReadInt();
    // These 4 bytes and the 4 skipped further down are not kept; WriteToStream puts zeros in both
    // places.
    stream->Skip(4);
    m_tsNinch = stream->ReadUInt();
    // Any nonzero value counts as set and is written back as 1.
    m_fSssNinch = stream->ReadUInt() != 0;
    m_fUlsNinch = stream->ReadUInt() != 0;
    m_fBlsNinch = stream->ReadUInt() != 0;
    stream->Skip(4);
    m_ich = stream->ReadInt();
    m_cch = stream->ReadInt();
    m_iFnt = stream->ReadUShort();
    return !stream->HasReadFailed();
}

bool DXFFntD::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    const bool biff8 = Biff8(helper);
    // Worked out afresh from the text, so a name read as 16-bit may go out in single bytes. The
    // part keeps its size, since the padding takes up the difference.
    const bool high = !FitsInBytes(m_stFontName);
    // An empty name has no flags byte either, matching the reader, which skips ReadCharacters when
    // the count is 0.
    const uint32_t nameBytes = m_stFontName.empty() ? 0 : CharactersLength(m_stFontName, biff8, high);
    // Refused before the first byte goes out. It also keeps the padding length below from wrapping
    // under zero.
    if (nameBytes > kNameArea || !m_stxp)
        return false;
    // The count comes from the text and not from m_cchFont, so it fits the characters that follow.
    if (!XLSWrite::U8(stream, static_cast<uint8_t>(m_stFontName.size())))
        return false;
    if (!m_stFontName.empty() && !WriteCharacters(stream, m_stFontName, biff8, high))
        return false;
    static const uint8_t kZeros[kNameArea] = {};
    // Zeros fill the area up to kNameArea, which puts the Stxp at the same offset for every name.
    // This is why DXFN can count the font as the constant kLength.
    return XLSWrite::Bytes(stream, kZeros, kNameArea - nameBytes) && m_stxp->WriteToStream(stream)
        && XLSWrite::U32(stream, static_cast<uint32_t>(m_icvFore)) && XLSWrite::U32(stream, 0)
        && XLSWrite::U32(stream, m_tsNinch) && XLSWrite::U32(stream, m_fSssNinch ? 1 : 0)
        && XLSWrite::U32(stream, m_fUlsNinch ? 1 : 0) && XLSWrite::U32(stream, m_fBlsNinch ? 1 : 0)
        && XLSWrite::U32(stream, 0) && XLSWrite::U32(stream, static_cast<uint32_t>(m_ich))
        && XLSWrite::U32(stream, static_cast<uint32_t>(m_cch)) && XLSWrite::U16(stream, static_cast<uint16_t>(m_iFnt));
}

void DXFFntD::Copy(const XLSRecord& source)
{
    auto* other = DynamicCast<DXFFntD>(&source);
    if (!other)
        return;
    m_cchFont = other->m_cchFont;
    m_stFontName = other->m_stFontName;
    // Stxp is held by pointer, so it is cloned; assigning the pointer would tie both fonts to one
    // object.
    m_stxp = CloneOf(other->m_stxp);
    m_icvFore = other->m_icvFore;
    m_tsNinch = other->m_tsNinch;
    m_fSssNinch = other->m_fSssNinch;
    m_fUlsNinch = other->m_fUlsNinch;
    m_fBlsNinch = other->m_fBlsNinch;
    m_ich = other->m_ich;
    m_cch = other->m_cch;
    m_iFnt = other->m_iFnt;
}

void DXFFntD::DescribeFields(std::string& out) const
{
    XLSDescribe::Text(out, "stFontName", m_stFontName);
    XLSDescribe::Nested(out, "stxp", m_stxp.get());
    XLSDescribe::Signed(out, "icvFore", m_icvFore);
    XLSDescribe::Hex(out, "tsNinch", m_tsNinch);
    XLSDescribe::Field(out, "fSssNinch", m_fSssNinch);
    XLSDescribe::Field(out, "fUlsNinch", m_fUlsNinch);
    XLSDescribe::Field(out, "fBlsNinch", m_fBlsNinch);
    XLSDescribe::Field(out, "iFnt", m_iFnt);
}

// ---- DXFN ----

bool DXFN::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // All parts are dropped first, so that afterwards exactly those announced by the new flags are
    // present.
    m_dxfnumifmt = nullptr;
    m_dxfnumusr = nullptr;
    m_dxffntd = nullptr;
    m_dxfalc = nullptr;
    m_dxfbdr = nullptr;
    m_dxfpat = nullptr;
    m_dxfprot = nullptr;
    m_dwFlags = stream->ReadUInt();
    m_wFlags2 = stream->ReadUShort();
    bool ok = !stream->HasReadFailed();
    // The parts follow each other without tags or lengths, so the flags alone tell what comes
    // next. Testing them in another order would read every later part from the wrong offset.
    if (HasFlag(kNumberFormat)) {
        // The second flag word only picks the kind of number format; it is not looked at unless
        // the first announces one.
        if (HasFlag2(kUserFormat)) {
            m_dxfnumusr = DXFNumUsr::Create();
            ok = ok && m_dxfnumusr->ReadFromStream(helper, stream, 0);
        } else {
            m_dxfnumifmt = DXFNumIFmt::Create();
            ok = ok && m_dxfnumifmt->ReadFromStream(stream);
        }
    }
    if (HasFlag(kFont)) {
        m_dxffntd = DXFFntD::Create();
        // Once a part has failed, ok keeps later ones from being read from a wrong position. Their
        // objects are still created but hold no data from the stream.
        ok = ok && m_dxffntd->ReadFromStream(helper, stream, 0);
    }
    if (HasFlag(kAlignment)) {
        m_dxfalc = DXFALC::Create();
        ok = ok && m_dxfalc->ReadFromStream(stream);
    }
    if (HasFlag(kBorder)) {
        m_dxfbdr = DXFBdr::Create();
        ok = ok && m_dxfbdr->ReadFromStream(stream);
    }
    if (HasFlag(kPattern)) {
        m_dxfpat = DXFPat::Create();
        ok = ok && m_dxfpat->ReadFromStream(stream);
    }
    if (HasFlag(kProtection)) {
        m_dxfprot = DXFProt::Create();
        ok = ok && m_dxfprot->ReadFromStream(stream);
    }
    // Catches a stream that ran out inside a fixed-size part, which returns true regardless.
    return ok && !stream->HasReadFailed();
}

uint32_t DXFN::GetDataLength(XLSRecordReadWriteHelper* helper) const
{
    // The two flag words, 4 + 2 bytes. With just a pattern and a protection part the total is 6 +
    // 4 + 2 = 12.
    uint32_t length = 6;
    if (m_dxfnumifmt)
        length += m_dxfnumifmt->GetDataLength();
    if (m_dxfnumusr)
        length += m_dxfnumusr->GetDataLength(helper);
    if (m_dxffntd)
        length += DXFFntD::kLength;
    if (m_dxfalc)
        length += m_dxfalc->GetDataLength();
    if (m_dxfbdr)
        length += m_dxfbdr->GetDataLength();
    if (m_dxfpat)
        length += m_dxfpat->GetDataLength();
    if (m_dxfprot)
        length += m_dxfprot->GetDataLength();
    return length;
}

bool DXFN::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // The flags go out as stored, but the parts are chosen by which pointers are set. Whoever adds
    // or removes a part must change its flag too, or a reader will look for the wrong parts.
    bool ok = XLSWrite::U32(stream, m_dwFlags) && XLSWrite::U16(stream, m_wFlags2);
    // Every part is written even after a failure, so the length stays right.
    if (m_dxfnumifmt)
        ok = m_dxfnumifmt->WriteToStream(stream) && ok;
    // The call stands left of ok because && would skip it after an earlier failure if the two were
    // swapped.
    if (m_dxfnumusr)
        ok = m_dxfnumusr->WriteToStream(helper, stream) && ok;
    if (m_dxffntd)
        ok = m_dxffntd->WriteToStream(helper, stream) && ok;
    if (m_dxfalc)
        ok = m_dxfalc->WriteToStream(stream) && ok;
    if (m_dxfbdr)
        ok = m_dxfbdr->WriteToStream(stream) && ok;
    if (m_dxfpat)
        ok = m_dxfpat->WriteToStream(stream) && ok;
    if (m_dxfprot)
        ok = m_dxfprot->WriteToStream(stream) && ok;
    return ok;
}

void DXFN::Copy(const XLSRecord& source)
{
    auto* other = DynamicCast<DXFN>(&source);
    if (!other)
        return;
    // The parts are cloned and the flags copied with them, so the match between flags and parts
    // carries over to the target.
    m_dxfnumifmt = CloneOf(other->m_dxfnumifmt);
    m_dxfnumusr = CloneOf(other->m_dxfnumusr);
    m_dxffntd = CloneOf(other->m_dxffntd);
    m_dxfalc = CloneOf(other->m_dxfalc);
    m_dxfbdr = CloneOf(other->m_dxfbdr);
    m_dxfpat = CloneOf(other->m_dxfpat);
    m_dxfprot = CloneOf(other->m_dxfprot);
    m_dwFlags = other->m_dwFlags;
    m_wFlags2 = other->m_wFlags2;
}

void DXFN::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_dwFlags);
    XLSDescribe::Hex(out, "flags2", m_wFlags2);
    XLSDescribe::Nested(out, "dxfnumifmt", m_dxfnumifmt.get());
    XLSDescribe::Nested(out, "dxfnumusr", m_dxfnumusr.get());
    XLSDescribe::Nested(out, "dxffntd", m_dxffntd.get());
    XLSDescribe::Nested(out, "dxfalc", m_dxfalc.get());
    XLSDescribe::Nested(out, "dxfbdr", m_dxfbdr.get());
    XLSDescribe::Nested(out, "dxfpat", m_dxfpat.get());
    XLSDescribe::Nested(out, "dxfprot", m_dxfprot.get());
}

// ---- DXFN12 and DXFN12List ----

bool DXFN12::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_dxfn = nullptr;
    m_xfext.clear();
    const uint32_t cbDxf = stream->ReadUInt();
    // A count of 0 means no DXFN, and 2 more bytes follow it. They are read and dropped, so the
    // empty form takes 6 bytes, as GetDataLength says.
    if (cbDxf == 0) {
        stream->ReadUShort();
        return !stream->HasReadFailed();
    }
    // Taken after the count field, because cbDxf does not include its own 4 bytes.
    const uint32_t start = stream->GetOffset();
    m_dxfn = DXFN::Create();
    if (!m_dxfn->ReadFromStream(helper, stream, 0))
        return false;
    const uint32_t consumed = stream->GetOffset() - start;
    if (consumed < cbDxf) {
        // What the DXFN did not use is kept as raw bytes: with a cbDxf of 40 and a DXFN of 12, 28
        // bytes go to m_xfext.
        const uint32_t rest = cbDxf - consumed;
        // Tested before the resize, so a wrong count cannot ask for a buffer larger than the data
        // left.
        if (rest > stream->GetBytesRemaining())
            return false;
        m_xfext.resize(rest);
        return stream->ReadDataEx(m_xfext.data(), 0, rest, false);
    }
    return true;
}

uint32_t DXFN12::GetDataLength(XLSRecordReadWriteHelper* helper) const
{
    return m_dxfn ? 4 + m_dxfn->GetDataLength(helper) + static_cast<uint32_t>(m_xfext.size()) : 6;
}

bool DXFN12::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    if (!m_dxfn)
        return XLSWrite::U32(stream, 0) && XLSWrite::U16(stream, 0);
    // The count leaves out its own 4 bytes: a DXFN of 12 with 28 raw bytes has a data length of 44
    // and writes 40.
    return XLSWrite::U32(stream, GetDataLength(helper) - 4) && m_dxfn->WriteToStream(helper, stream)
        && XLSWrite::Bytes(stream, m_xfext.data(), static_cast<uint32_t>(m_xfext.size()));
}

void DXFN12::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<DXFN12>(&source)) {
        m_dxfn = CloneOf(other->m_dxfn);
        m_xfext = other->m_xfext;
    }
}

void DXFN12::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "dxfn", m_dxfn.get());
    // The raw bytes are not parsed here, so just their number is shown.
    XLSDescribe::Field(out, "xfext.length", m_xfext.size());
}

bool DXFN12List::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length)
{
    const bool read = m_dxfn->ReadFromStream(helper, stream, 0);
    // No flag announces the extension; it is there if the DXFN12 fills less than the given length.
    // With a length of 60 and a DXFN12 of 44 an extension follows, with a length of 44 none does,
    // and one left from an earlier read is dropped.
    if (m_dxfn->GetDataLength(helper) >= length) {
        m_xfext = nullptr;
        return read;
    }
    if (!m_xfext)
        m_xfext = XFExtNoFRT::Create();
    // After a failed DXFN12 the extension is not read, as its start would be unknown.
    return read && m_xfext->ReadFromStream(stream);
}

uint32_t DXFN12List::GetDataLength(XLSRecordReadWriteHelper* helper) const
{
    return m_dxfn->GetDataLength(helper) + (m_xfext ? m_xfext->GetDataLength() : 0);
}

bool DXFN12List::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // The extension follows directly without a marker. A reader finds it again by the length test
    // in ReadFromStream, so the length passed there has to cover both parts.
    return m_dxfn->WriteToStream(helper, stream) && (!m_xfext || m_xfext->WriteToStream(stream));
}

void DXFN12List::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<DXFN12List>(&source)) {
        // The DXFN12 is filled in place and so keeps its identity, while the extension is replaced
        // by a clone, or by null if the source has none.
        m_dxfn->Copy(*other->m_dxfn);
        m_xfext = CloneOf(other->m_xfext);
    }
}

void DXFN12List::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "dxfn", m_dxfn.get());
    XLSDescribe::Nested(out, "xfext", m_xfext.get());
}

} // namespace kelmo
