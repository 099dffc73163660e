#include "Engine/DOC/DOP.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"

namespace kelmo {

namespace {

constexpr struct {
    uint32_t length;
    const char* name;
} kEditions[] = {
    { 674, "Dop2007" },
    { 616, "Dop2003" },
    { 594, "Dop2002" },
    { 544, "Dop2000" },
    { 500, "Dop97" },
};

// Where pctWwdSaved lies in the view word.
constexpr uint16_t kPctWwdSaved = 0x0FF8;

} // namespace

uint32_t DOP::EditionLength(uint32_t length)
{
    for (const auto& edition : kEditions) {
        if (length >= edition.length)
            return edition.length;
    }
    return 0;
}

const char* DOP::EditionName(uint32_t length)
{
    for (const auto& edition : kEditions) {
        if (length >= edition.length)
            return edition.name;
    }
    return "older than Dop97";
}

namespace {

// Reads each field in turn from a view that holds them.
struct FieldReader {
    MemoryInputStream& in;
    void operator()(uint8_t& value) { value = in.ReadByte(); }
    void operator()(uint16_t& value) { value = in.ReadUShort(); }
    void operator()(int16_t& value) { value = in.ReadShort(); }
    void operator()(uint32_t& value) { value = in.ReadUInt(); }
    void operator()(int32_t& value) { value = in.ReadInt(); }
    void operator()(char16_t& value) { value = static_cast<char16_t>(in.ReadUShort()); }
    template <class T, size_t N> void operator()(std::array<T, N>& values)
    {
        for (T& value : values)
            (*this)(value);
    }
};

struct FieldWriter {
    DOCWriter& out;
    void operator()(uint8_t value) { out.U8(value); }
    void operator()(uint16_t value) { out.U16(value); }
    void operator()(int16_t value) { out.U16(static_cast<uint16_t>(value)); }
    void operator()(uint32_t value) { out.U32(value); }
    void operator()(int32_t value) { out.U32(static_cast<uint32_t>(value)); }
    void operator()(char16_t value) { out.U16(value); }
    template <class T, size_t N> void operator()(const std::array<T, N>& values)
    {
        for (T value : values)
            (*this)(value);
    }
};

// The fields of T (and of its parents), in file order, as bytes.
template <class T> std::vector<uint8_t> FieldBytes(const T& value)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(T::kLength);
    DOCWriter out { *stream };
    FieldWriter io { out };
    T::Transfer(value, io);
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::vector<uint8_t>(bytes, bytes + count);
}

template <class T> void ReadFields(T& value, MemoryInputStream& view)
{
    FieldReader io { view };
    T::Transfer(value, io);
}

template <class T> void WriteFields(const T& value, DOCWriter& out)
{
    FieldWriter io { out };
    T::Transfer(value, io);
}

// Equal in T's fields once the save stamps are cleared in both.
template <class T> bool MatchWithoutStamps(const T& a, const T& b)
{
    T left = a;
    T right = b;
    left.ClearSaveStamps();
    right.ClearSaveStamps();
    return FieldBytes<T>(left) == FieldBytes<T>(right);
}

} // namespace

bool Copts60::Match(const Copts60& other) const
{
    return FieldBytes(*this) == FieldBytes(other);
}

bool Copts80::Match(const Copts80& other) const
{
    return FieldBytes(*this) == FieldBytes(other);
}

bool Copts::Match(const Copts& other) const
{
    return FieldBytes(*this) == FieldBytes(other);
}

bool DopTypography::Match(const DopTypography& other) const
{
    return m_usFlags == other.m_usFlags && cchFollowingPunct == other.cchFollowingPunct
        && cchLeadingPunct == other.cchLeadingPunct;
}

bool Dogrid::Match(const Dogrid& other) const
{
    return FieldBytes(*this) == FieldBytes(other);
}

bool Asumyi::Match(const Asumyi& other) const
{
    return FieldBytes(*this) == FieldBytes(other);
}

bool DopMth::Match(const DopMth& other) const
{
    return FieldBytes(*this) == FieldBytes(other);
}

void DOPBase::ReadBase(MemoryInputStream& view)
{
    ReadFields(*this, view);
}

void DOPBase::WriteBase(DOCWriter& out) const
{
    WriteFields(*this, out);
}

void DOPBase::ClearSaveStamps()
{
    dttmCreated = dttmRevised = 0;
    cWords = cCh = cWordsWithSubdocs = cChWithSubdocs = 0;
    m_usView = static_cast<uint16_t>(m_usView & ~kPctWwdSaved);
}

bool DOPBase::Match(const DOPBase& other) const
{
    return MatchWithoutStamps(*this, other);
}

void DOP95::Read95(MemoryInputStream& view)
{
    ReadFields(*this, view);
}

void DOP95::Write95(DOCWriter& out) const
{
    WriteFields(*this, out);
}

bool DOP95::Match(const DOP95& other) const
{
    return MatchWithoutStamps(*this, other);
}

void DOP97::Read97(MemoryInputStream& view)
{
    ReadFields(*this, view);
}

void DOP97::Write97(DOCWriter& out) const
{
    WriteFields(*this, out);
}

void DOP97::ClearSaveStamps()
{
    DOP95::ClearSaveStamps();
    cChWS = cChWSWithSubdocs = 0;
    pDoptypography.rgxchFPunct.fill(0);
    pDoptypography.rgxchLPunct.fill(0);
}

bool DOP97::Match(const DOP97& other) const
{
    return MatchWithoutStamps(*this, other);
}

void DOP2000::Read2000(MemoryInputStream& view)
{
    ReadFields(*this, view);
}

void DOP2000::Write2000(DOCWriter& out) const
{
    WriteFields(*this, out);
}

bool DOP2000::Match(const DOP2000& other) const
{
    return MatchWithoutStamps(*this, other);
}

void DOP2002::Read2002(MemoryInputStream& view)
{
    ReadFields(*this, view);
}

void DOP2002::Write2002(DOCWriter& out) const
{
    WriteFields(*this, out);
}

void DOP2002::ClearSaveStamps()
{
    DOP2000::ClearSaveStamps();
    rsidRoot = 0;
}

bool DOP2002::Match(const DOP2002& other) const
{
    return MatchWithoutStamps(*this, other);
}

void DOP2003::Read2003(MemoryInputStream& view)
{
    ReadFields(*this, view);
}

void DOP2003::Write2003(DOCWriter& out) const
{
    WriteFields(*this, out);
}

bool DOP2003::Match(const DOP2003& other) const
{
    return MatchWithoutStamps(*this, other);
}

void DOP2007::Read2007(MemoryInputStream& view)
{
    ReadFields(*this, view);
}

void DOP2007::Write2007(DOCWriter& out) const
{
    WriteFields(*this, out);
}

bool DOP2007::Match(const DOP2007& other) const
{
    return MatchWithoutStamps(*this, other);
}

bool DOP::Read(MemoryInputStream& view)
{
    const uint32_t length = view.GetLength();
    const uint32_t edition = EditionLength(length);
    if (!edition)
        return false;
    m_ulDOPLength = length;
    m_pDOP = DOP2007();
    switch (edition) {
    case DOP2007::kLength:
        m_pDOP.Read2007(view);
        break;
    case DOP2003::kLength:
        m_pDOP.Read2003(view);
        break;
    case DOP2002::kLength:
        m_pDOP.Read2002(view);
        break;
    case DOP2000::kLength:
        m_pDOP.Read2000(view);
        break;
    default:
        m_pDOP.Read97(view);
        break;
    }
    m_pExtraData.resize(length - edition);
    view.ReadDataEx(m_pExtraData.data(), 0, length - edition, true);
    return true;
}

bool DOP::Write(BaseBinaryOutputStream& stream) const
{
    // A length that no edition holds was never read.
    const uint32_t edition = m_ulDOPLength ? EditionLength(m_ulDOPLength) : kDop2007Length;
    if (!edition)
        return false;
    DOCWriter out { stream };
    switch (edition) {
    case DOP2007::kLength:
        m_pDOP.Write2007(out);
        break;
    case DOP2003::kLength:
        m_pDOP.Write2003(out);
        break;
    case DOP2002::kLength:
        m_pDOP.Write2002(out);
        break;
    case DOP2000::kLength:
        m_pDOP.Write2000(out);
        break;
    default:
        m_pDOP.Write97(out);
        break;
    }
    out.Bytes(m_pExtraData);
    return out.ok;
}

Ref<DOP> DOP::CreateNew()
{
    Ref<DOP> dop = Create();
    dop->m_pDOP.pDopMth.m_pUnused = { 120, 120, 0, 0 };
    return dop;
}

bool DOP::Match(const DOP& other) const
{
    if (EditionLength(m_ulDOPLength) != EditionLength(other.m_ulDOPLength))
        return false;
    switch (m_ulDOPLength ? EditionLength(m_ulDOPLength) : kDop2007Length) {
    case DOP2007::kLength:
        return m_pDOP.DOP2007::Match(other.m_pDOP);
    case DOP2003::kLength:
        return m_pDOP.DOP2003::Match(other.m_pDOP);
    case DOP2002::kLength:
        return m_pDOP.DOP2002::Match(other.m_pDOP);
    case DOP2000::kLength:
        return m_pDOP.DOP2000::Match(other.m_pDOP);
    default:
        return m_pDOP.DOP97::Match(other.m_pDOP);
    }
}

std::vector<std::string> DOP::GetEditionLines() const
{
    const uint32_t edition = m_ulDOPLength ? EditionLength(m_ulDOPLength) : kDop2007Length;
    if (!edition)
        return {};
    const DOP2007& d = m_pDOP;
    auto n = [](auto value) { return std::to_string(value); };
    std::vector<std::string> lines;
    lines.push_back("DopBase fFacingPages=" + n(d.fFacingPages() ? 1 : 0) + " fAutoHyphen=" + n(d.fAutoHyphen() ? 1 : 0)
        + " fMirrorMargins=" + n(d.fMirrorMargins() ? 1 : 0) + " nFtn=" + n(d.nFtn()) + " nEdn=" + n(d.nEdn())
        + " nRevision=" + n(d.nRevision) + " cPg=" + n(d.cPg) + " cParas=" + n(d.cParas)
        + " lKeyProtDoc=" + n(d.lKeyProtDoc) + " zkSaved=" + n(d.zkSaved()));
    lines.push_back("Dop97 adt=" + n(d.adt) + " lvlDop=" + n(d.lvlDop())
        + " cchFollowingPunct=" + n(d.pDoptypography.cchFollowingPunct)
        + " cchLeadingPunct=" + n(d.pDoptypography.cchLeadingPunct) + " dxaGrid=" + n(d.pDogrid.dxaGrid)
        + " dyaGrid=" + n(d.pDogrid.dyaGrid) + " iViewBy=" + n(d.pAsumyi.iViewBy()) + " nfcFtnRef=" + n(d.nfcFtnRef)
        + " nfcEdnRef=" + n(d.nfcEdnRef) + " hpsZoomFontPag=" + n(d.hpsZoomFontPag) + " dywDispPag=" + n(d.dywDispPag));
    if (edition >= DOP2000::kLength)
        lines.push_back("Dop2000 istdClickParaType=" + n(d.istdClickParaType)
            + " iPixelsPerInch_WebOpt=" + n(d.iPixelsPerInch_WebOpt()) + " verCompatPre10=" + n(d.verCompatPre10));
    if (edition >= DOP2002::kLength)
        lines.push_back("Dop2002 istdTableDflt=" + n(d.istdTableDflt) + " verCompat=" + n(d.verCompat)
            + " grfFmtFilter=" + n(d.grfFmtFilter) + " cpMinRMText=" + n(d.cpMinRMText));
    if (edition >= DOP2003::kLength)
        lines.push_back("Dop2003 iDocProtCur=" + n(d.iDocProtCur()) + " dxaPageLock=" + n(d.dxaPageLock)
            + " dyaPageLock=" + n(d.dyaPageLock) + " pctFontLock=" + n(d.pctFontLock)
            + " ilfoMacAtCleanup=" + n(d.ilfoMacAtCleanup));
    if (edition >= DOP2007::kLength)
        lines.push_back("Dop2007 ssm=" + n(d.ssm()) + " ftcMath=" + n(d.pDopMth.ftcMath)
            + " dxaLeftMargin=" + n(d.pDopMth.dxaLeftMargin) + " dxaRightMargin=" + n(d.pDopMth.dxaRightMargin)
            + " dxaIndentWrapped=" + n(d.pDopMth.dxaIndentWrapped));
    return lines;
}

} // namespace kelmo
