/*
 * Reads, writes and renders chart data: BRAI, a short header followed by a formula, and the typed
 * elements of a SerAr. For an element the caller takes the type byte, gets a matching object from
 * CreateForType and lets it read its body; WriteToStreamWithType puts the type byte back in front.
 * Apart from the string, element bodies are eight raw bytes that the subclasses interpret on
 * demand.
 */
#include "Engine/XLS/XLSChartDataRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelperStrings.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

#include <cstring>

namespace kelmo {

bool BRAI::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_id = stream->ReadByte();
    m_rt = stream->ReadByte();
    m_reserved = stream->ReadUShort();
    m_ifmt = stream->ReadUShort();
    // The header is checked first so that the formula, which brings its own length, is not read
    // from a stream that has already failed.
    return !stream->HasReadFailed() && m_formula->ReadFromStreamWithCCE(stream);
}

bool BRAI::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, m_id) && XLSWrite::U8(stream, m_rt) && XLSWrite::U16(stream, m_reserved)
        && XLSWrite::U16(stream, m_ifmt) && m_formula->WriteToStreamWithCCE(stream);
}

// A chart formula sits in no cell, so row and column 0 serve as its base. The result is true
// whether or not a reference moved.
bool BRAI::MoveReferences(XLSMoveCellReferences& move)
{
    m_formula->MoveReferences(move, 0, 0);
    return true;
}

// An empty formula succeeds with empty text. On failure the text is empty and reason, if given,
// says why; on success reason is left untouched.
bool BRAI::GetFormulaText(const XLSFormulaNames* names, std::u16string& text, std::string* reason) const
{
    text.clear();
    if (m_formula->GetCCE() == 0)
        return true;
    const std::vector<uint8_t>& bytes = m_formula->GetBytes();
    std::string why;
    // The vector holds the tokens and any extra data behind them; GetCCE tells where the tokens
    // end.
    RefPtr<XLSParsedFormula> tokens = XLSFormulaParser::ParseRgceAndRgcb(
        bytes.data(), 0, static_cast<uint32_t>(bytes.size()), m_formula->GetCCE(), &why);
    const XLSPtgRenderContext context { names, false };
    if (tokens && tokens->GetAsText(context, 0, 0, text, &why))
        return true;
    // Rendering may have stopped halfway, so partial text is cleared.
    text.clear();
    if (reason)
        *reason = why;
    return false;
}

void BRAI::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "id", m_id);
    XLSDescribe::Field(out, "rt", m_rt);
    XLSDescribe::Hex(out, "reserved", m_reserved);
    XLSDescribe::Field(out, "ifmt", m_ifmt);
    XLSDescribe::Field(out, "cce", m_formula->GetCCE());
}

// ---- SerAr elements ----

RefPtr<SerRecord> SerRecord::CreateForType(uint8_t type)
{
    switch (type) {
    case kNil:
        return SerNil::Create();
    case kNum:
        return SerNum::Create();
    case kStr:
        return SerStr::Create();
    case kBool:
        return SerBool::Create();
    case kErr:
        return SerErr::Create();
    default:
        // An unknown type has no known body length, so the caller has to test for null and cannot
        // skip the element.
        return nullptr;
    }
}

// ReadFromStream does not take the type byte, so this is the form to use inside a SerAr.
bool SerRecord::WriteToStreamWithType(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, m_type) && WriteToStream(helper, stream);
}

bool SerFixed::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    return stream->ReadDataEx(m_bytes, 0, 8, false);
}

bool SerFixed::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::Bytes(stream, m_bytes, 8);
}

Ref<SerNil> SerNil::Create()
{
    Ref<SerNil> element = adoptRef(new SerNil());
    element->init(kNil);
    return element;
}

Ref<SerNum> SerNum::Create()
{
    Ref<SerNum> element = adoptRef(new SerNum());
    element->init(kNum);
    return element;
}

// Builds the bits from the last byte to the first, as the file is little-endian; the result does
// not depend on the machine's byte order. For 1.0, byte 7 is 0x3F and byte 6 is 0xF0.
double SerNum::Getxnum() const
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | m_bytes[i];
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

// The inverse of Getxnum: byte i takes bits 8 * i and up.
void SerNum::Setxnum(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        m_bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::u16string SerNum::GetAsText() const
{
    Ref<MutableString> text = MutableString::Create();
    MobileHelperStrings::FormatDoubleStringEx(*text, Getxnum(), false);
    return std::u16string(text->View());
}

Ref<SerBool> SerBool::Create()
{
    Ref<SerBool> element = adoptRef(new SerBool());
    element->init(kBool);
    return element;
}

// Writes the flag as exactly 0 or 1, whatever byte was read, and the other seven bytes as kept.
bool SerBool::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, Getf() ? 1 : 0) && XLSWrite::Bytes(stream, m_bytes + 1, 7);
}

Ref<SerErr> SerErr::Create()
{
    Ref<SerErr> element = adoptRef(new SerErr());
    element->init(kErr);
    return element;
}

std::u16string SerErr::GetAsText() const
{
    // A code without a text gives null, which becomes an empty string here.
    const char16_t* text = XLSDocHelper::BErrToText(Geterr());
    return text ? std::u16string(text) : std::u16string();
}

Ref<SerStr> SerStr::Create()
{
    Ref<SerStr> element = adoptRef(new SerStr());
    element->init(kStr);
    element->SetString(u"");
    return element;
}

bool SerStr::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // The form has to be set before reading, and on every read, as it decides the layout. Without
    // a helper BIFF8 is assumed.
    m_string->SetOlderForm(helper && !helper->IsBiff8());
    return m_string->ReadFromStream(stream);
}

bool SerStr::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_string->WriteToStream(stream);
}

// Quotes the text as a formula would, doubling inner quotes: a"b becomes "a""b".
std::u16string SerStr::GetAsText() const
{
    std::u16string text = u"\"";
    for (char16_t c : m_string->GetString()) {
        text += c;
        if (c == u'"')
            text += c;
    }
    return text + u"\"";
}

} // namespace kelmo
