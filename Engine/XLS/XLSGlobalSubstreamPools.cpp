// The format record pools of the globals: Font, Format, XF, XFCRC and XFExt
// looked up by index, matched and appended at the end of their runs.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MsoCrc32Compute.h"
#include "Engine/XLS/XLSExtendedFormats.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSGlobalSubstream.h"

#include <algorithm>

namespace kelmo {

namespace {

// The records the globals hold after their pools, in MS-XLS order: a first
// record of a pool goes before the first of these that is there.
constexpr uint16_t kStyle = 0x0293;
constexpr uint16_t kStyleExt = 0x0892;
constexpr uint16_t kTableStyles = 0x088E;
constexpr uint16_t kPalette = 0x0092;
constexpr uint16_t kUsesELFs = 0x0160;

template <typename T> T* RecordAs(const XLSSubstream& substream, uint32_t index)
{
    XLSDocumentRecord* record = substream.GetRecordAt(index);
    return record ? DynamicCast<T>(record->GetXLSRecord()) : nullptr;
}

uint16_t PlaceToIfnt(uint32_t place)
{
    return static_cast<uint16_t>(place >= 4 ? place + 1 : place);
}

} // namespace

bool XLSGlobalSubstream::GetPoolRun(uint16_t number, uint32_t& first, uint32_t& last) const
{
    const int32_t at = GetRecordIndex(number);
    if (at < 0)
        return false;
    first = static_cast<uint32_t>(at);
    last = FindFirstOtherRecord(first, number) - 1;
    return true;
}

uint32_t XLSGlobalSubstream::GetPoolInsertIndex(uint16_t number) const
{
    // The pools that come before this one: after the last record of the
    // nearest that is there.
    static constexpr uint16_t kOrder[]
        = { XLS_Font::kRecordNumber, XLS_Format::kRecordNumber, XF::kRecordNumber, XFCRC::kRecordNumber };
    uint32_t first = 0;
    uint32_t last = 0;
    const auto self = std::find(std::begin(kOrder), std::end(kOrder), number);
    for (auto it = self; it != std::begin(kOrder);) {
        --it;
        if (GetPoolRun(*it, first, last))
            return last + 1;
    }
    // Else before the first pool or record that follows it.
    for (auto it = self == std::end(kOrder) ? self : self + 1; it != std::end(kOrder); ++it) {
        if (GetPoolRun(*it, first, last))
            return first;
    }
    for (uint16_t later : { XFExt::kRecordNumber, kStyle, kStyleExt, kTableStyles, kPalette, kUsesELFs,
             XLSGlobalSubstream::kBoundSheet8, XLSSubstream::kEOF }) {
        const int32_t at = GetRecordIndex(later);
        if (at > 0)
            return static_cast<uint32_t>(at);
    }
    return std::min<uint32_t>(1, GetNumRecords());
}

uint32_t XLSGlobalSubstream::GetPaletteInsertIndex() const
{
    for (uint16_t later : { uint16_t { 0x105C }, uint16_t { 0x00D5 }, uint16_t { 0x00B8 }, uint16_t { 0x01A9 },
             kUsesELFs, XLSGlobalSubstream::kBoundSheet8, XLSSubstream::kEOF }) {
        const int32_t at = GetRecordIndex(later);
        if (at > 0)
            return static_cast<uint32_t>(at);
    }
    return GetNumRecords();
}

// ---- XF

XF* XLSGlobalSubstream::GetXFRecord(uint32_t ixfe) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!GetPoolRun(XF::kRecordNumber, first, last) || ixfe > last - first)
        return nullptr;
    return RecordAs<XF>(*this, first + ixfe);
}

uint32_t XLSGlobalSubstream::GetNumXFRecords() const
{
    uint32_t first = 0;
    uint32_t last = 0;
    return GetPoolRun(XF::kRecordNumber, first, last) ? last - first + 1 : 0;
}

int32_t XLSGlobalSubstream::FindMatchingXFRecordExt(const XF& xf, const XFExt* ext) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!GetPoolRun(XF::kRecordNumber, first, last))
        return -1;
    auto* body = DynamicCast<CellXF>(xf.Data.get());
    const bool extended = body && body->fHasXFExt;
    for (uint32_t at = first; at <= last; ++at) {
        XF* candidate = RecordAs<XF>(*this, at);
        if (!candidate || !xf.Match(*candidate))
            continue;
        const auto ixfe = static_cast<int32_t>(at - first);
        if (!extended)
            return ixfe;
        XFExt* theirs = GetXFExtRecord(static_cast<uint32_t>(ixfe));
        if (ext && theirs && ext->MatchExt(*theirs, true))
            return ixfe;
    }
    return -1;
}

uint16_t XLSGlobalSubstream::InsertXFRecordExt(Ref<XF> xf, uint16_t baseIxfe, bool force)
{
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t at = 0;
    if (GetPoolRun(XF::kRecordNumber, first, last)) {
        at = last + 1;
    } else {
        at = GetPoolInsertIndex(XF::kRecordNumber);
        first = at;
    }
    auto* body = DynamicCast<CellXF>(xf->Data.get());
    InsertXLSRecord_(XF::kRecordNumber, std::move(xf), at);
    const auto ixfe = static_cast<uint16_t>(at - first);
    if (!body)
        return ixfe;
    if (force)
        body->fHasXFExt = true;
    if (!body->fHasXFExt)
        return ixfe;
    if (!UpdateXFCRCRecord()) {
        InsertXLSRecord_(XFCRC::kRecordNumber, XFCRC::Create(), at + 1);
        FullUpdateXFCRCRecord();
    }
    XFExt* base = baseIxfe != 0xFFFF ? GetXFExtRecord(baseIxfe) : nullptr;
    RefPtr<XFExt> ext = base ? base->CreateCellXFExt() : nullptr;
    if (!ext)
        ext = XFExt::Create();
    ext->SetwXFIndex(ixfe);
    InsertXFExtRecord(ext.releaseNonNull());
    return ixfe;
}

XFCRC* XLSGlobalSubstream::GetXFCRCRecord() const
{
    const int32_t at = GetRecordIndex(XFCRC::kRecordNumber);
    return at < 0 ? nullptr : RecordAs<XFCRC>(*this, static_cast<uint32_t>(at));
}

uint32_t XLSGlobalSubstream::ComputedCheckSumForXFFromIdx(
    XLSRecordReadWriteHelper& helper, uint32_t position, uint32_t crc) const
{
    XLSRecord* record = RecordAs<XLSRecord>(*this, position);
    if (!record)
        return crc;
    const uint32_t length = record->GetDataLength(&helper);
    Ref<MemoryOutputStream> buffer = MemoryOutputStream::Create(length);
    if (!record->WriteToStream(&helper, buffer.get()))
        return crc;
    uint32_t count = 0;
    const uint8_t* bytes = buffer->GetBytes(&count);
    return MsoCrc32Compute::CRC(crc, bytes, count);
}

bool XLSGlobalSubstream::UpdateXFCRCRecord()
{
    XFCRC* record = GetXFCRCRecord();
    uint32_t first = 0;
    uint32_t last = 0;
    if (!record || !GetPoolRun(XF::kRecordNumber, first, last))
        return false;
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    record->Setcxfs(static_cast<uint16_t>(last - first + 1));
    record->Setcrc(ComputedCheckSumForXFFromIdx(*helper, last, record->Getcrc()));
    return true;
}

bool XLSGlobalSubstream::FullUpdateXFCRCRecord()
{
    XFCRC* record = GetXFCRCRecord();
    uint32_t first = 0;
    uint32_t last = 0;
    if (!record || !GetPoolRun(XF::kRecordNumber, first, last))
        return false;
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    uint32_t crc = 0;
    for (uint32_t at = first; at <= last; ++at)
        crc = ComputedCheckSumForXFFromIdx(*helper, at, crc);
    record->Setcxfs(static_cast<uint16_t>(last - first + 1));
    record->Setcrc(crc);
    return true;
}

// ---- XFExt

XFExt* XLSGlobalSubstream::GetXFExtRecord(uint32_t ixfe) const
{
    const int32_t firstAt = GetRecordIndex(XFExt::kRecordNumber);
    if (firstAt < 0)
        return nullptr;
    for (uint32_t at = static_cast<uint32_t>(firstAt); at < GetNumRecords(); ++at) {
        auto* ext = RecordAs<XFExt>(*this, at);
        if (ext && ext->GetwXFIndex() == ixfe)
            return ext;
    }
    return nullptr;
}

int32_t XLSGlobalSubstream::FindMatchingXFExtRecord(const XFExt& ext) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!GetPoolRun(XFExt::kRecordNumber, first, last))
        return -1;
    for (uint32_t at = first; at <= last; ++at) {
        auto* candidate = RecordAs<XFExt>(*this, at);
        if (candidate && ext.Match(*candidate))
            return static_cast<int32_t>(at - first);
    }
    return -1;
}

uint16_t XLSGlobalSubstream::InsertXFExtRecord(Ref<XFExt> ext)
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (GetPoolRun(XFExt::kRecordNumber, first, last)) {
        InsertXLSRecord_(XFExt::kRecordNumber, std::move(ext), last + 1);
        return static_cast<uint16_t>(last + 1 - first);
    }
    const int32_t crc = GetRecordIndex(XFCRC::kRecordNumber);
    const uint32_t at = crc >= 0 ? static_cast<uint32_t>(crc) + 1 : GetPoolInsertIndex(XFExt::kRecordNumber);
    InsertXLSRecord_(XFExt::kRecordNumber, std::move(ext), at);
    return 0;
}

// ---- Font

XLS_Font* XLSGlobalSubstream::GetFontRecord(uint32_t ifnt) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    const uint32_t place = ifnt > 4 ? ifnt - 1 : ifnt;
    if (!GetPoolRun(XLS_Font::kRecordNumber, first, last) || place > last - first)
        return nullptr;
    return RecordAs<XLS_Font>(*this, first + place);
}

int32_t XLSGlobalSubstream::FindMatchingFontRecord(const XLS_Font& font) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!GetPoolRun(XLS_Font::kRecordNumber, first, last))
        return -1;
    for (uint32_t at = first; at <= last; ++at) {
        auto* candidate = RecordAs<XLS_Font>(*this, at);
        if (candidate && font.Match(*candidate))
            return PlaceToIfnt(at - first);
    }
    return -1;
}

uint16_t XLSGlobalSubstream::InsertFontRecord(Ref<XLS_Font> font)
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!GetPoolRun(XLS_Font::kRecordNumber, first, last)) {
        InsertXLSRecord_(XLS_Font::kRecordNumber, std::move(font), GetPoolInsertIndex(XLS_Font::kRecordNumber));
        return 0;
    }
    InsertXLSRecord_(XLS_Font::kRecordNumber, std::move(font), last + 1);
    return PlaceToIfnt(last + 1 - first);
}

// ---- Format

XLS_Format* XLSGlobalSubstream::GetFormatRecord(uint32_t ifmt) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!GetPoolRun(XLS_Format::kRecordNumber, first, last))
        return nullptr;
    for (uint32_t at = first; at <= last; ++at) {
        auto* format = RecordAs<XLS_Format>(*this, at);
        if (format && format->Getifmt()->Getifmt() == ifmt)
            return format;
    }
    return nullptr;
}

int32_t XLSGlobalSubstream::FindMatchingFormatRecord(const XLS_Format& format) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!GetPoolRun(XLS_Format::kRecordNumber, first, last))
        return -1;
    for (uint32_t at = first; at <= last; ++at) {
        auto* candidate = RecordAs<XLS_Format>(*this, at);
        if (candidate && format.Match(*candidate))
            return static_cast<int32_t>(at);
    }
    return -1;
}

uint16_t XLSGlobalSubstream::GetNewCustomNumberFormatIndex()
{
    if (m_usNextIfmt == 0) {
        m_usNextIfmt = 164;
        for (uint32_t at = 0; at < GetNumRecords(); ++at) {
            if (auto* format = RecordAs<XLS_Format>(*this, at))
                m_usNextIfmt = std::max<uint32_t>(m_usNextIfmt, uint32_t { format->Getifmt()->Getifmt() } + 1);
        }
    }
    // ifmt is 16 bits: past the top the last index is answered again, and
    // the caller's Format then shares it rather than wrap to a built-in.
    const auto answer = static_cast<uint16_t>(std::min<uint32_t>(m_usNextIfmt, 0xFFFF));
    if (m_usNextIfmt < 0xFFFF)
        ++m_usNextIfmt;
    return answer;
}

void XLSGlobalSubstream::InsertFormatRecord(Ref<XLS_Format> format)
{
    uint32_t first = 0;
    uint32_t last = 0;
    const uint32_t at
        = GetPoolRun(XLS_Format::kRecordNumber, first, last) ? last + 1 : GetPoolInsertIndex(XLS_Format::kRecordNumber);
    InsertXLSRecord_(XLS_Format::kRecordNumber, std::move(format), at);
}

void XLSGlobalSubstream::InsertSSTPlaceholder(uint32_t index)
{
    if (m_pSSTPlaceholder)
        return;
    Ref<XLSDocumentRecord> placeholder = XLSDocumentRecord::Create(XLSSharedStringTable::kSST);
    m_pSSTPlaceholder = placeholder.get();
    InsertRecord(std::move(placeholder), index);
}

} // namespace kelmo
