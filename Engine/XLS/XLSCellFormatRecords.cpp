/*
 * Reads, writes, copies, compares and dumps cell-format records. An XF holds a font index, a
 * number-format index, a word of flags and a body; the style bit in that word decides whether the
 * body is a StyleXF or a CellXF. CellOrStyleXFBase handles the bit layout both bodies share and
 * passes the few bits that differ to the derived type through the SetupFrom and GetFrom hooks.
 * BIFF5 bodies are laid out differently, so XF decodes them itself into the same fields. XFCRC is
 * a separate record with a count and a checksum.
 */
#include "Engine/XLS/XLSCellFormatRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

// Bytes selects the width on file: 1 reads a byte, any other value two bytes. WriteToStream makes
// the same choice, so the two must change together.
template <typename T, int Bytes> bool XLSOneField<T, Bytes>::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_value = Bytes == 1 ? static_cast<T>(stream->ReadByte()) : static_cast<T>(stream->ReadUShort());
    return true;
}

template <typename T, int Bytes> bool XLSOneField<T, Bytes>::WriteToStream(BaseBinaryOutputStream* stream)
{
    return Bytes == 1 ? XLSWrite::U8(stream, static_cast<uint8_t>(m_value))
                      : XLSWrite::U16(stream, static_cast<uint16_t>(m_value));
}

// The cast accepts any object built on the same T and Bytes, whatever its derived class. A source
// of another kind leaves the value as it was.
template <typename T, int Bytes> void XLSOneField<T, Bytes>::Copy(const XLSRecord& source)
{
    if (auto* other = dynamic_cast<const XLSOneField*>(&source))
        m_value = other->m_value;
}

template <typename T, int Bytes> bool XLSOneField<T, Bytes>::Match(const XLSRecord& other) const
{
    auto* field = dynamic_cast<const XLSOneField*>(&other);
    return field && field->m_value == m_value;
}

// The template bodies are in this .cpp, so other source files can link only against the
// instantiations listed here. A new combination of type and width needs its own line.
template class XLSOneField<uint16_t, 2>;
template class XLSOneField<uint8_t, 1>;

Ref<FontIndex> FontIndex::Create(uint16_t ifnt)
{
    Ref<FontIndex> field = adoptRef(new FontIndex());
    field->m_value = ifnt;
    return field;
}

Ref<IFmt> IFmt::Create(uint16_t ifmt)
{
    Ref<IFmt> field = adoptRef(new IFmt());
    field->m_value = ifmt;
    return field;
}

Ref<XFPropTextRotation> XFPropTextRotation::Create(uint8_t trot)
{
    Ref<XFPropTextRotation> field = adoptRef(new XFPropTextRotation());
    field->m_value = trot;
    return field;
}

// A colour index takes only 7 bits on file and does not start on a byte boundary, so the owning
// body packs and unpacks it through Geticv and Seticv.
Ref<IcvXF> IcvXF::Create(uint32_t icv)
{
    Ref<IcvXF> colour = adoptRef(new IcvXF());
    colour->icv = icv;
    return colour;
}

void IcvXF::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<IcvXF>(&source))
        icv = other->icv;
}

bool IcvXF::Match(const XLSRecord& other) const
{
    auto* colour = DynamicCast<IcvXF>(&other);
    return colour && colour->icv == icv;
}

// Every part is created up front; the stream methods, Copy and Match dereference them without null
// tests.
CellOrStyleXFBase::CellOrStyleXFBase()
    : trot(XFPropTextRotation::Create()),
      icvLeft(IcvXF::Create()),
      icvRight(IcvXF::Create()),
      icvTop(IcvXF::Create()),
      icvBottom(IcvXF::Create()),
      icvDiag(IcvXF::Create()),
      icvFore(IcvXF::Create()),
      icvBack(IcvXF::Create())
{
}

// Sets only alignment, wrapping and fill. Borders, rotation, indent and the derived type's flags
// keep their current values.
void CellOrStyleXFBase::Create(
    int32_t alcValue, int32_t alcVValue, bool wrap, int32_t pattern, uint32_t fore, uint32_t back)
{
    alc = alcValue;
    alcV = alcVValue;
    fWrap = wrap;
    fls = pattern;
    icvFore->Seticv(fore);
    icvBack->Seticv(back);
}

// Unpacks the 14-byte BIFF8 body. The reads must stay in this order, since each takes the next
// bytes of the stream; WriteToStream mirrors them.
bool CellOrStyleXFBase::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    uint8_t byte0 = stream->ReadByte();
    // Bits 0-2 are alc, bit 3 wrapping, bits 4-6 alcV, bit 7 fJustLast. 0x1A gives alc 2, wrapping
    // on and alcV 1.
    alc = byte0 & 7;
    fWrap = byte0 & 8;
    alcV = (byte0 >> 4) & 7;
    fJustLast = byte0 & 0x80;
    bool read = trot->ReadFromStream(stream);
    uint8_t byte2 = stream->ReadByte();
    cIndent = byte2 & 0xF;
    fShrinkToFit = byte2 & 0x10;
    // Bit 5 of this byte is not kept, and WriteToStream puts 0 there.
    iReadOrder = (byte2 >> 6) & 3;
    // The meaning of this byte depends on the kind of body, so the derived class stores it; CellXF
    // splits it into six flags.
    SetupFromByte1(stream->ReadByte());
    uint16_t lines = stream->ReadUShort();
    dgLeft = lines & 0xF;
    dgRight = (lines >> 4) & 0xF;
    dgTop = (lines >> 8) & 0xF;
    dgBottom = (lines >> 12) & 0xF;
    // Two 7-bit colours and two diagonal bits. 0x2048 gives left 72, right 64 and grbitDiag 0.
    uint16_t sides = stream->ReadUShort();
    icvLeft->Seticv(sides & 0x7F);
    icvRight->Seticv((sides >> 7) & 0x7F);
    grbitDiag = (sides >> 14) & 3;
    // From the low end: top, bottom and diagonal colour at 7 bits each, the diagonal line at 4,
    // one bit for the derived type, and the fill pattern in the top 6. Pattern 1 alone is
    // 0x04000000.
    uint32_t word = stream->ReadUInt();
    icvTop->Seticv(word & 0x7F);
    icvBottom->Seticv((word >> 7) & 0x7F);
    icvDiag->Seticv((word >> 14) & 0x7F);
    dgDiag = static_cast<int32_t>((word >> 21) & 0xF);
    SetupFromBit2(word & (1u << 25));
    fls = static_cast<int32_t>(word >> 26);
    uint16_t last = stream->ReadUShort();
    icvFore->Seticv(last & 0x7F);
    icvBack->Seticv((last >> 7) & 0x7F);
    SetupFromBits3(last & 0x4000, last & 0x8000);
    return read;
}

bool CellOrStyleXFBase::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // Each field is masked to its width before shifting, here and below, so an oversized value
    // loses its high bits instead of spilling into its neighbour: an alc of 9 would be written as
    // 1.
    uint8_t byte0 = static_cast<uint8_t>((alc & 7) | (fWrap ? 8 : 0) | (alcV & 7) << 4 | (fJustLast ? 0x80 : 0));
    uint8_t byte2 = static_cast<uint8_t>((cIndent & 0xF) | (fShrinkToFit ? 0x10 : 0) | (iReadOrder & 3) << 6);
    uint16_t lines
        = static_cast<uint16_t>((dgLeft & 0xF) | (dgRight & 0xF) << 4 | (dgTop & 0xF) << 8 | (dgBottom & 0xF) << 12);
    uint16_t sides
        = static_cast<uint16_t>((icvLeft->Geticv() & 0x7F) | (icvRight->Geticv() & 0x7F) << 7 | (grbitDiag & 3) << 14);
    // dgDiag and fls are signed, so they are cast to unsigned first; shifting a pattern of 32 or
    // more left by 26 would not fit in a signed int.
    uint32_t word = (icvTop->Geticv() & 0x7F) | (icvBottom->Geticv() & 0x7F) << 7 | (icvDiag->Geticv() & 0x7F) << 14
        | (static_cast<uint32_t>(dgDiag) & 0xF) << 21 | (GetFromBit2() ? 1u << 25 : 0)
        | (static_cast<uint32_t>(fls) & 0x3F) << 26;
    uint16_t last = static_cast<uint16_t>((icvFore->Geticv() & 0x7F) | (icvBack->Geticv() & 0x7F) << 7
        | (GetFromBit3() ? 0x4000 : 0) | (GetFromBit4() ? 0x8000 : 0));
    // The chain stops at the first failed write. Bytes written before that stay in the stream, so
    // a false result means a partial body.
    return XLSWrite::U8(stream, byte0) && trot->WriteToStream(stream) && XLSWrite::U8(stream, byte2)
        && XLSWrite::U8(stream, GetFromByte1()) && XLSWrite::U16(stream, lines) && XLSWrite::U16(stream, sides)
        && XLSWrite::U32(stream, word) && XLSWrite::U16(stream, last);
}

// Colours and rotation are copied into this object's own parts, so the two bodies share nothing
// afterwards. Either kind of body is accepted as the source, which CreateCellXF relies on to turn
// a style body into a cell body.
void CellOrStyleXFBase::Copy(const XLSRecord& source)
{
    XLSRecord::Copy(source);
    auto* other = DynamicCast<CellOrStyleXFBase>(&source);
    if (!other)
        return;
    alc = other->alc;
    fWrap = other->fWrap;
    alcV = other->alcV;
    fJustLast = other->fJustLast;
    trot->Copy(*other->trot);
    cIndent = other->cIndent;
    fShrinkToFit = other->fShrinkToFit;
    iReadOrder = other->iReadOrder;
    dgLeft = other->dgLeft;
    dgRight = other->dgRight;
    dgTop = other->dgTop;
    dgBottom = other->dgBottom;
    icvLeft->Copy(*other->icvLeft);
    icvRight->Copy(*other->icvRight);
    grbitDiag = other->grbitDiag;
    icvTop->Copy(*other->icvTop);
    icvBottom->Copy(*other->icvBottom);
    icvDiag->Copy(*other->icvDiag);
    dgDiag = other->dgDiag;
    fls = other->fls;
    icvFore->Copy(*other->icvFore);
    icvBack->Copy(*other->icvBack);
}

// Compares the fields both kinds of body share. CellXF::Match first requires the other body to be
// a CellXF and then adds its own flags.
bool CellOrStyleXFBase::Match(const XLSRecord& other) const
{
    auto* body = DynamicCast<CellOrStyleXFBase>(&other);
    return body && alc == body->alc && fWrap == body->fWrap && alcV == body->alcV && fJustLast == body->fJustLast
        && trot->Match(*body->trot) && cIndent == body->cIndent && fShrinkToFit == body->fShrinkToFit
        && iReadOrder == body->iReadOrder && dgLeft == body->dgLeft && dgRight == body->dgRight && dgTop == body->dgTop
        && dgBottom == body->dgBottom && icvLeft->Match(*body->icvLeft) && icvRight->Match(*body->icvRight)
        && grbitDiag == body->grbitDiag && icvTop->Match(*body->icvTop) && icvBottom->Match(*body->icvBottom)
        && icvDiag->Match(*body->icvDiag) && dgDiag == body->dgDiag && fls == body->fls
        && icvFore->Match(*body->icvFore) && icvBack->Match(*body->icvBack);
}

void CellOrStyleXFBase::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "alc", alc);
    XLSDescribe::Field(out, "fWrap", fWrap);
    XLSDescribe::Signed(out, "alcV", alcV);
    XLSDescribe::Field(out, "fJustLast", fJustLast);
    XLSDescribe::Field(out, "trot", trot->Gettrot());
    XLSDescribe::Field(out, "cIndent", cIndent);
    XLSDescribe::Field(out, "fShrinkToFit", fShrinkToFit);
    XLSDescribe::Signed(out, "iReadOrder", iReadOrder);
    XLSDescribe::Signed(out, "dgLeft", dgLeft);
    XLSDescribe::Signed(out, "dgRight", dgRight);
    XLSDescribe::Signed(out, "dgTop", dgTop);
    XLSDescribe::Signed(out, "dgBottom", dgBottom);
    XLSDescribe::Field(out, "icvLeft", icvLeft->Geticv());
    XLSDescribe::Field(out, "icvRight", icvRight->Geticv());
    XLSDescribe::Field(out, "grbitDiag", grbitDiag);
    XLSDescribe::Field(out, "icvTop", icvTop->Geticv());
    XLSDescribe::Field(out, "icvBottom", icvBottom->Geticv());
    XLSDescribe::Field(out, "icvDiag", icvDiag->Geticv());
    XLSDescribe::Signed(out, "dgDiag", dgDiag);
    XLSDescribe::Signed(out, "fls", fls);
    XLSDescribe::Field(out, "icvFore", icvFore->Geticv());
    XLSDescribe::Field(out, "icvBack", icvBack->Geticv());
}

// Bits 0 and 1 are ignored, and GetFromByte1 returns them as 0: 0xFF sets all six flags and comes
// back as 0xFC. 0x44 sets fAtrNum and fAtrPat.
void CellXF::SetupFromByte1(uint8_t byte)
{
    fAtrNum = byte & 0x04;
    fAtrFnt = byte & 0x08;
    fAtrAlc = byte & 0x10;
    fAtrBdr = byte & 0x20;
    fAtrPat = byte & 0x40;
    fAtrProt = byte & 0x80;
}

uint8_t CellXF::GetFromByte1() const
{
    return static_cast<uint8_t>((fAtrNum ? 0x04 : 0) | (fAtrFnt ? 0x08 : 0) | (fAtrAlc ? 0x10 : 0)
        | (fAtrBdr ? 0x20 : 0) | (fAtrPat ? 0x40 : 0) | (fAtrProt ? 0x80 : 0));
}

void CellXF::Copy(const XLSRecord& source)
{
    CellOrStyleXFBase::Copy(source);
    // A StyleXF source fails this cast. The shared fields have been copied by then, and the
    // cell-only flags keep their present values.
    if (auto* other = DynamicCast<CellXF>(&source)) {
        fAtrNum = other->fAtrNum;
        fAtrFnt = other->fAtrFnt;
        fAtrAlc = other->fAtrAlc;
        fAtrBdr = other->fAtrBdr;
        fAtrPat = other->fAtrPat;
        fAtrProt = other->fAtrProt;
        fHasXFExt = other->fHasXFExt;
        fsxButton = other->fsxButton;
    }
}

bool CellXF::Match(const XLSRecord& other) const
{
    auto* body = DynamicCast<CellXF>(&other);
    return body && CellOrStyleXFBase::Match(other) && fAtrNum == body->fAtrNum && fAtrFnt == body->fAtrFnt
        && fAtrAlc == body->fAtrAlc && fAtrBdr == body->fAtrBdr && fAtrPat == body->fAtrPat
        && fAtrProt == body->fAtrProt && fHasXFExt == body->fHasXFExt && fsxButton == body->fsxButton;
}

void CellXF::DescribeFields(std::string& out) const
{
    CellOrStyleXFBase::DescribeFields(out);
    XLSDescribe::Field(out, "fAtrNum", fAtrNum);
    XLSDescribe::Field(out, "fAtrFnt", fAtrFnt);
    XLSDescribe::Field(out, "fAtrAlc", fAtrAlc);
    XLSDescribe::Field(out, "fAtrBdr", fAtrBdr);
    XLSDescribe::Field(out, "fAtrPat", fAtrPat);
    XLSDescribe::Field(out, "fAtrProt", fAtrProt);
    XLSDescribe::Field(out, "fHasXFExt", fHasXFExt);
    XLSDescribe::Field(out, "fsxButton", fsxButton);
}

void StyleXF::DescribeFields(std::string& out) const
{
    CellOrStyleXFBase::DescribeFields(out);
    XLSDescribe::Field(out, "unused", unused);
}

Ref<XF> XF::Create(
    uint16_t ifntValue, uint16_t ifmtValue, bool locked, bool hidden, bool style, bool prefix, uint32_t parent)
{
    Ref<XF> xf = adoptRef(new XF());
    xf->ifnt = FontIndex::Create(ifntValue);
    xf->ifmt = IFmt::Create(ifmtValue);
    xf->fLocked = locked;
    xf->fHidden = hidden;
    xf->fStyle = style;
    xf->f123Prefix = prefix;
    xf->ixfParent = parent;
    // Data must be the class that fStyle names. ReadFromStream and CreateCellXF keep to the same
    // pairing, and code that changes fStyle has to replace Data with it.
    if (style)
        xf->Data = StyleXF::Create();
    else
        xf->Data = CellXF::Create();
    return xf;
}

// Decodes the 10-byte BIFF5 body. Indent, shrink-to-fit, reading order and the diagonal border are
// not set here and keep their initial values, so Data must be newly created, as it is in
// ReadFromStream.
bool XF::ReadBiff5Body(BaseBinaryInputStream* stream)
{
    const uint8_t align = stream->ReadByte();
    const uint8_t orientation = stream->ReadByte();
    const uint32_t fill = stream->ReadUInt();
    const uint32_t sides = stream->ReadUInt();
    CellOrStyleXFBase& body = *Data;
    body.alc = align & 7;
    body.fWrap = align & 8;
    body.alcV = (align >> 4) & 7;
    body.fJustLast = align & 0x80;
    // Stacked, 90 degrees up, 90 degrees down.
    static constexpr uint8_t kRotations[] = { 0, 255, 90, 180 };
    // Masking with 3 keeps the index inside the four entries. An orientation of 2 becomes a
    // rotation of 90.
    body.trot->Settrot(kRotations[orientation & 3]);
    // The upper six bits are laid out as in the BIFF8 flag byte, so the same hook can take them
    // once the two rotation bits are cleared.
    body.SetupFromByte1(orientation & 0xFC);
    body.icvFore->Seticv(fill & 0x7F);
    body.icvBack->Seticv((fill >> 7) & 0x7F);
    // Bits 14 and 15 are skipped. A fill of 0x00010488 gives foreground 8, background 9 and
    // pattern 1.
    body.fls = static_cast<int32_t>((fill >> 16) & 0x3F);
    body.dgBottom = static_cast<int32_t>((fill >> 22) & 7);
    body.icvBottom->Seticv((fill >> 25) & 0x7F);
    // Line styles have three bits here against four in BIFF8, so they range from 0 to 7. 0x49 sets
    // top, left and right to 1.
    body.dgTop = static_cast<int32_t>(sides & 7);
    body.dgLeft = static_cast<int32_t>((sides >> 3) & 7);
    body.dgRight = static_cast<int32_t>((sides >> 6) & 7);
    body.icvTop->Seticv((sides >> 9) & 0x7F);
    body.icvLeft->Seticv((sides >> 16) & 0x7F);
    body.icvRight->Seticv((sides >> 23) & 0x7F);
    return true;
}

bool XF::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    ifnt = FontIndex::Create();
    bool read = ifnt->ReadFromStream(stream);
    ifmt = IFmt::Create();
    read = read && ifmt->ReadFromStream(stream);
    // Four flag bits, then a 12-bit parent index. 0xFFF5 is locked, a style, with parent 4095.
    // This word has to be read before the body because its style bit picks the body's class.
    uint16_t word = stream->ReadUShort();
    fLocked = word & 1;
    fHidden = word & 2;
    fStyle = word & 4;
    f123Prefix = word & 8;
    ixfParent = word >> 4;
    if (fStyle)
        Data = StyleXF::Create();
    else
        Data = CellXF::Create();
    // Without a helper the record is taken as BIFF8.
    if (helper && !helper->IsBiff8())
        return read && ReadBiff5Body(stream);
    return read && Data->ReadFromStream(helper, stream, 14);
}

bool XF::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // Checked before the first write, so an incomplete record fails without leaving bytes in the
    // stream.
    if (!ifnt || !ifmt || !Data)
        return false;
    // The parent has 12 bits; the cast drops anything above them, so 4095 is the largest index
    // that survives.
    uint16_t word = static_cast<uint16_t>(
        (ixfParent << 4) | (fLocked ? 1 : 0) | (fHidden ? 2 : 0) | (fStyle ? 4 : 0) | (f123Prefix ? 8 : 0));
    return ifnt->WriteToStream(stream) && ifmt->WriteToStream(stream) && XLSWrite::U16(stream, word)
        && Data->WriteToStream(helper, stream);
}

void XF::Copy(const XLSRecord& source)
{
    XLSRecord::Copy(source);
    auto* other = DynamicCast<XF>(&source);
    if (!other)
        return;
    // The parts are cloned instead of shared, so later edits to one record do not show in the
    // other. A part the source lacks becomes null here too.
    ifnt = other->ifnt ? DynamicCast<FontIndex>(other->ifnt->Clone()) : nullptr;
    ifmt = other->ifmt ? DynamicCast<IFmt>(other->ifmt->Clone()) : nullptr;
    Data = other->Data ? DynamicCast<CellOrStyleXFBase>(other->Data->Clone()) : nullptr;
    fLocked = other->fLocked;
    fHidden = other->fHidden;
    fStyle = other->fStyle;
    f123Prefix = other->f123Prefix;
    ixfParent = other->ixfParent;
}

bool XF::Match(const XLSRecord& other) const
{
    auto* xf = DynamicCast<XF>(&other);
    // A record with a missing part matches nothing, not even itself.
    if (!xf || !ifnt || !ifmt || !Data || !xf->ifnt || !xf->ifmt || !xf->Data)
        return false;
    return ifnt->Match(*xf->ifnt) && ifmt->Match(*xf->ifmt) && fLocked == xf->fLocked && fHidden == xf->fHidden
        && fStyle == xf->fStyle && f123Prefix == xf->f123Prefix && ixfParent == xf->ixfParent && Data->Match(*xf->Data);
}

// Returns a separate record and leaves this one unchanged. A cell format comes back as a plain
// copy; a style gets a CellXF body with the shared fields, and the cell-only flags stay at their
// defaults. The parent index is carried over as it is.
Ref<XF> XF::CreateCellXF() const
{
    Ref<XF> clone = Create();
    clone->Copy(*this);
    if (clone->fStyle) {
        Ref<CellXF> body = CellXF::Create();
        if (clone->Data)
            body->Copy(*clone->Data);
        clone->Data = std::move(body);
        clone->fStyle = false;
    }
    return clone;
}

void XF::DescribeFields(std::string& out) const
{
    // A missing index is shown as 0, so the dump does not tell it apart from a real index of 0.
    XLSDescribe::Field(out, "ifnt", ifnt ? ifnt->Getifnt() : 0);
    XLSDescribe::Field(out, "ifmt", ifmt ? ifmt->Getifmt() : 0);
    XLSDescribe::Field(out, "fLocked", fLocked);
    XLSDescribe::Field(out, "fHidden", fHidden);
    XLSDescribe::Field(out, "fStyle", fStyle);
    XLSDescribe::Field(out, "f123Prefix", f123Prefix);
    XLSDescribe::Field(out, "ixfParent", ixfParent);
    XLSDescribe::Nested(out, "Data", Data.get());
}

bool XFCRC::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    bool read = m_frtHeader->ReadFromStream(stream);
    // Two bytes that are read only to reach the count behind them; WriteToStream fills their place
    // with 0.
    stream->ReadUShort();
    m_cxfs = stream->ReadUShort();
    m_crc = stream->ReadUInt();
    return read;
}

// Writes the count and checksum as they are held. This method does not compute them, so they must
// be set beforehand.
bool XFCRC::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_frtHeader->WriteToStream(stream) && XLSWrite::U16(stream, 0) && XLSWrite::U16(stream, m_cxfs)
        && XLSWrite::U32(stream, m_crc);
}

void XFCRC::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtHeader", m_frtHeader.get());
    XLSDescribe::Field(out, "cxfs", m_cxfs);
    XLSDescribe::Hex(out, "crc", m_crc);
}

} // namespace kelmo
