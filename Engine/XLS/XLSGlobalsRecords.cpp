#include "Engine/XLS/XLSGlobalsRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include <algorithm>

namespace kelmo {

using namespace LittleEndian;

Ref<BOF> BOF::Create(uint16_t dt)
{
    Ref<BOF> bof = adoptRef(new BOF());
    bof->m_vers = XLSRecordReadWriteHelper::kBiff8;
    bof->m_dt = dt;
    bof->m_rupBuild = 5612;
    bof->m_rupYear = 1997;
    bof->m_flags1 = 0xC0C1;
    bof->m_flags2 = 0x0306;
    return bof;
}

bool BOF::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_vers = stream->ReadUShort();
    m_dt = stream->ReadUShort();
    m_rupBuild = stream->ReadUShort();
    m_rupYear = stream->ReadUShort();
    m_bNoFlagWords = m_vers >= XLSRecordReadWriteHelper::kBiff8 && stream->GetBytesRemaining() < 8;
    if (HasFlagWords()) {
        m_flags1 = stream->ReadUInt();
        m_flags2 = stream->ReadUInt();
    }
    if (m_dt == kGlobals && helper)
        helper->SetusBiffVersion(m_vers);
    return true;
}

bool BOF::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    bool written = XLSWrite::U16(stream, m_vers) && XLSWrite::U16(stream, m_dt) && XLSWrite::U16(stream, m_rupBuild)
        && XLSWrite::U16(stream, m_rupYear);
    if (written && HasFlagWords())
        written = XLSWrite::U32(stream, m_flags1) && XLSWrite::U32(stream, m_flags2);
    return written;
}

void BOF::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "vers", m_vers);
    XLSDescribe::Hex(out, "dt", m_dt);
    XLSDescribe::Field(out, "rupBuild", m_rupBuild);
    XLSDescribe::Field(out, "rupYear", m_rupYear);
    XLSDescribe::Hex(out, "flags1", m_flags1);
    XLSDescribe::Hex(out, "flags2", m_flags2);
}

BoundSheet8::BoundSheet8() : m_psstName(String::Create()), m_usCodePage(OfficeBinaryHelper::kDefaultCodePage) { }

Ref<BoundSheet8> BoundSheet8::Create(int32_t hsState, int32_t dt, const String* name)
{
    Ref<BoundSheet8> sheet = adoptRef(new BoundSheet8());
    sheet->m_hsState = hsState;
    sheet->m_dt = dt;
    sheet->SetstName(name);
    return sheet;
}

void BoundSheet8::SetstName(const String* name)
{
    m_psstName = name ? String::Create(name->View()) : String::Create();
    m_bReadHighByte = false;
}

bool BoundSheet8::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    bool biff8 = !helper || helper->IsBiff8();
    m_lbPlyPos = stream->ReadUInt();
    m_hsState = stream->ReadByte();
    m_dt = stream->ReadByte();
    if (!biff8) {
        // A byte string in the workbook's code page.
        const uint32_t cch = stream->ReadByte();
        std::vector<uint8_t> bytes(std::min(cch, stream->GetBytesRemaining()));
        if (bytes.size() < cch || (cch && !stream->ReadDataEx(bytes.data(), 0, cch, false)))
            return false;
        m_usCodePage = XLSRecordReadWriteHelper::ConverterCodePage(helper->GetusCodePage());
        m_psstName = String::Create(helper->DecodeByteString(bytes));
        return true;
    }
    if (biff8 && stream->GetBytesRemaining() >= 2) {
        stream->ReadByte();
        m_bReadHighByte = stream->ReadByte() & OfficeBinaryHelper::kStringHighByte;
        stream->Rewind(2);
    }
    m_psstName = OfficeBinaryHelper::ReadShortUnicodeString(biff8, stream, m_usCodePage);
    return true;
}

uint32_t BoundSheet8::GetDataLength(XLSRecordReadWriteHelper* helper) const
{
    bool biff8 = !helper || helper->IsBiff8();
    return 6
        + OfficeBinaryHelper::GetShortUnicodeStringByteLength(biff8, m_psstName.get(), m_bReadHighByte, m_usCodePage);
}

bool BoundSheet8::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    bool biff8 = !helper || helper->IsBiff8();
    return XLSWrite::U32(stream, m_lbPlyPos) && XLSWrite::U8(stream, static_cast<uint8_t>(m_hsState))
        && XLSWrite::U8(stream, static_cast<uint8_t>(m_dt))
        && OfficeBinaryHelper::WriteShortUnicodeString(biff8, m_psstName.get(), m_bReadHighByte, stream, m_usCodePage);
}

bool BoundSheet8::WriteSubstreamOffsetToStream(BaseBinaryOutputStream* stream, uint32_t position, uint32_t offset)
{
    if (!stream->SetPosition(position) || !XLSWrite::U32(stream, offset))
        return false;
    m_lbPlyPos = offset;
    return true;
}

void BoundSheet8::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "lbPlyPos", m_lbPlyPos);
    XLSDescribe::Field(out, "hsState", static_cast<uint32_t>(m_hsState));
    XLSDescribe::Field(out, "dt", static_cast<uint32_t>(m_dt));
    XLSDescribe::Text(out, "stName", m_psstName->View());
}

bool CodePage_::ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    if (offset > length || length - offset < 2)
        return false;
    cv = LoadU16(bytes + offset);
    offset += 2;
    return true;
}

bool CodePage_::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length)
{
    if (!XLSRecord::ReadFromStream(helper, stream, length))
        return false;
    if (helper)
        helper->SetusCodePage(cv);
    return true;
}

bool CodePage_::WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const
{
    if (offset > length || length - offset < 2)
        return false;
    StoreU16(bytes + offset, cv);
    offset += 2;
    return true;
}

void CodePage_::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cv", cv);
}

bool Country::ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    if (offset > length || length - offset < 4)
        return false;
    iCountryDef = LoadU16(bytes + offset);
    iCountryWinIni = LoadU16(bytes + offset + 2);
    offset += 4;
    return true;
}

bool Country::WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const
{
    if (offset > length || length - offset < 4)
        return false;
    StoreU16(bytes + offset, iCountryDef);
    StoreU16(bytes + offset + 2, iCountryWinIni);
    offset += 4;
    return true;
}

void Country::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "iCountryDef", iCountryDef);
    XLSDescribe::Field(out, "iCountryWinIni", iCountryWinIni);
}

Ref<Window1> Window1::Create(uint16_t xWn, uint16_t yWn, uint16_t dxWn, uint16_t dyWn, uint16_t itabCur,
    uint16_t itabFirst, uint16_t ctabSel, uint16_t wTabRatio, uint16_t flags)
{
    Ref<Window1> window = adoptRef(new Window1());
    window->m_xWn = xWn;
    window->m_yWn = yWn;
    window->m_dxWn = dxWn;
    window->m_dyWn = dyWn;
    window->m_itabCur = itabCur;
    window->m_itabFirst = itabFirst;
    window->m_ctabSel = ctabSel;
    window->m_wTabRatio = wTabRatio;
    window->m_wFlags = flags;
    return window;
}

bool Window1::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_xWn = stream->ReadUShort();
    m_yWn = stream->ReadUShort();
    m_dxWn = stream->ReadUShort();
    m_dyWn = stream->ReadUShort();
    m_wFlags = stream->ReadUShort();
    m_itabCur = stream->ReadUShort();
    m_itabFirst = stream->ReadUShort();
    m_ctabSel = stream->ReadUShort();
    m_wTabRatio = stream->ReadUShort();
    return true;
}

bool Window1::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_xWn) && XLSWrite::U16(stream, m_yWn) && XLSWrite::U16(stream, m_dxWn)
        && XLSWrite::U16(stream, m_dyWn) && XLSWrite::U16(stream, m_wFlags) && XLSWrite::U16(stream, m_itabCur)
        && XLSWrite::U16(stream, m_itabFirst) && XLSWrite::U16(stream, m_ctabSel) && XLSWrite::U16(stream, m_wTabRatio);
}

void Window1::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "xWn", m_xWn);
    XLSDescribe::Field(out, "yWn", m_yWn);
    XLSDescribe::Field(out, "dxWn", m_dxWn);
    XLSDescribe::Field(out, "dyWn", m_dyWn);
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "itabCur", m_itabCur);
    XLSDescribe::Field(out, "itabFirst", m_itabFirst);
    XLSDescribe::Field(out, "ctabSel", m_ctabSel);
    XLSDescribe::Field(out, "wTabRatio", m_wTabRatio);
}

Ref<RRTabId> RRTabId::Create(uint32_t count)
{
    Ref<RRTabId> record = adoptRef(new RRTabId());
    for (uint32_t i = 0; i < count; ++i)
        record->m_pTabIds.push_back(i);
    return record;
}

bool RRTabId::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    m_pTabIds.clear();
    uint32_t count = std::min(length, stream->GetBytesRemaining()) / 2;
    m_pTabIds.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        m_pTabIds.push_back(stream->ReadUShort());
    return true;
}

bool RRTabId::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    for (uint32_t id : m_pTabIds)
        if (!XLSWrite::U16(stream, static_cast<uint16_t>(id)))
            return false;
    return true;
}

uint32_t RRTabId::GetTabId(uint32_t index) const
{
    return index < m_pTabIds.size() ? m_pTabIds[index] - 1 : 0;
}

void RRTabId::InsertTab(uint32_t index)
{
    uint32_t id = m_pTabIds.empty() ? 1 : *std::max_element(m_pTabIds.begin(), m_pTabIds.end()) + 1;
    index = std::min<uint32_t>(index, static_cast<uint32_t>(m_pTabIds.size()));
    m_pTabIds.insert(m_pTabIds.begin() + index, id);
}

void RRTabId::MoveTab(uint32_t from, uint32_t to)
{
    if (from == to || from >= m_pTabIds.size() || to >= m_pTabIds.size())
        return;
    uint32_t id = m_pTabIds[from];
    m_pTabIds.erase(m_pTabIds.begin() + from);
    m_pTabIds.insert(m_pTabIds.begin() + to, id);
}

void RRTabId::RemoveTab(uint32_t index)
{
    if (index < m_pTabIds.size())
        m_pTabIds.erase(m_pTabIds.begin() + index);
}

void RRTabId::DescribeFields(std::string& out) const
{
    out += " tabIds=[";
    for (size_t i = 0; i < m_pTabIds.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(m_pTabIds[i]);
    }
    out += ']';
}

bool Compat12::ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    if (!frtHeader->ReadFromData(bytes, length, offset))
        return false;
    if (length - offset < 4)
        return false;
    fNoCompatChk = LoadU32(bytes + offset) != 0;
    offset += 4;
    return true;
}

bool Compat12::WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const
{
    if (!frtHeader->WriteToData(bytes, length, offset) || length - offset < 4)
        return false;
    StoreU32(bytes + offset, fNoCompatChk ? 1 : 0);
    offset += 4;
    return true;
}

void Compat12::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtHeader", frtHeader.get());
    XLSDescribe::Field(out, "fNoCompatChk", fNoCompatChk);
}

} // namespace kelmo
