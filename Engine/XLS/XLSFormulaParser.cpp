/*
 * Turns a formula's token bytes into a list of token objects, and that list back into bytes or
 * text. Both directions make two passes in the same token order: first the tokens, then the extra
 * data some of them keep behind the last token. The parsing entry points narrow down to ParseRgce
 * and ParseRgcb, which catch the stream's exceptions and report them as a null or false result. A
 * caller that passes a string also gets the reason.
 */
#include "Engine/XLS/XLSFormulaParser.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"
#include "Platform/Foundation/Exception.h"

#include <cstdio>

namespace kelmo {

namespace {

std::string Hex(uint32_t number)
{
    // At most "0x", eight digits and the terminator, 11 characters, so 16 are enough. One-digit
    // values are padded: 5 gives 0x05.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%02X", number);
    return buffer;
}

// Lets callers that want no explanation pass null.
void SetReason(std::string* reason, std::string text)
{
    if (reason)
        *reason = std::move(text);
}

} // namespace

// Makes the empty token for a number; its contents are read afterwards. Classes that serve several
// numbers are given the number so they know which one they are. Numbers above 0xFF are the
// two-byte forms ParseRgce puts together.
RefPtr<PtgRecord> XLSFormulaParser::CreateToken(uint32_t number)
{
    if (number >= 0x01 && number <= 0x02)
        return PtgExp::Create(number);
    if (number >= 0x03 && number <= 0x15)
        return PtgOperator::Create(number);
    switch (number) {
    case 0x16:
        return PtgMissArg::Create();
    case 0x17:
        return PtgStr::Create();
    case 0x1C:
        return PtgErr::Create();
    case 0x1D:
        return PtgBool::Create();
    case 0x1E:
        return PtgInt::Create();
    case 0x1F:
        return PtgNum::Create();
    case 0x1801:
    case 0x1802:
    case 0x1803:
    case 0x1806:
    case 0x1807:
    case 0x180A:
    case 0x180B:
    case 0x180D:
    case 0x180F:
    case 0x1810:
    case 0x181D:
        return PtgElf::Create(number);
    case 0x1901:
    case 0x1902:
    case 0x1904:
    case 0x1908:
    case 0x1910:
    case 0x1920:
    case 0x1921:
    case 0x1940:
    case 0x1941:
        return PtgAttr::Create(number);
    default:
        break;
    }
    // Two-byte forms missing from the lists above also end here, being larger than 0x7F.
    if (number < 0x20 || number > 0x7F)
        return nullptr;
    // The classed tokens: bits 5 and 6 the data-type class.
    switch (number & 0x1F) {
    // The low five bits choose the kind: 0x24, 0x44 and 0x64 all give 0x04, a reference. The full
    // number is passed on, so the class bits are not lost.
    case 0x00:
        return PtgArray::Create(number);
    case 0x01:
        return PtgFunc::Create(number);
    case 0x02:
        return PtgFuncVar::Create(number);
    case 0x03:
    case 0x19:
        return PtgName::Create(number);
    case 0x04:
    case 0x05:
    case 0x0C:
    case 0x0D:
    case 0x1A:
    case 0x1B:
        return PtgRef::Create(number);
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
        return PtgMem::Create(number);
    case 0x0A:
    case 0x0B:
    case 0x1C:
    case 0x1D:
        return PtgRefErr::Create(number);
    default:
        return nullptr;
    }
}

RefPtr<XLSParsedFormula> XLSFormulaParser::ParseRgce(
    const uint8_t* bytes, uint32_t offset, uint32_t cce, std::string* reason)
{
    // The stream covers the cce token bytes only, so a token that runs over fails instead of
    // taking bytes from the extra data.
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, offset, cce);
    std::vector<Ref<PtgRecord>> rgce;
    uint32_t start = 0;
    try {
        while (stream->GetOffset() < cce) {
            // Kept outside the try block so that the handler can name the token that failed.
            start = stream->GetOffset();
            uint32_t number = stream->ReadByte();
            // These two lead bytes take a second one: 0x19 then 0x04 makes 0x1904.
            if (number == 0x18 || number == 0x19)
                number = number * 256 + stream->ReadByte();
            RefPtr<PtgRecord> token = CreateToken(number);
            if (!token) {
                SetReason(reason, "unknown token " + Hex(number) + " at byte " + std::to_string(start));
                return nullptr;
            }
            // A failed read can show in the return value or only in the stream's flag, so both are
            // tested.
            if (!token->ReadFromStream(stream.get()) || stream->HasReadFailed()) {
                SetReason(reason,
                    std::string(token->GetClassName()) + " at byte " + std::to_string(start) + " does not read");
                return nullptr;
            }
            rgce.push_back(Ref<PtgRecord>(*token));
        }
    } catch (const EngineException&) {
        SetReason(reason,
            "token at byte " + std::to_string(start) + " runs past the " + std::to_string(cce) + " token bytes");
        return nullptr;
    }
    return XLSParsedFormula::Create(std::move(rgce));
}

bool XLSFormulaParser::ParseRgcb(
    const uint8_t* bytes, uint32_t offset, uint32_t length, XLSParsedFormula& formula, std::string* reason)
{
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, offset, length);
    try {
        // Nothing in the bytes says whose data comes next; only the token order does. Bytes left
        // after the last token are not reported. On failure earlier tokens have already taken
        // their data, so the caller should drop the formula.
        for (const Ref<PtgRecord>& token : formula.GetRgce()) {
            if (!token->ReadExtraFromStream(stream.get()) || stream->HasReadFailed()) {
                SetReason(reason, std::string("the extra data of ") + token->GetClassName() + " does not read");
                return false;
            }
        }
    } catch (const EngineException&) {
        SetReason(reason, "the extra data runs past the formula's end");
        return false;
    }
    return true;
}

RefPtr<XLSParsedFormula> XLSFormulaParser::ParseRgceAndRgcb(
    const uint8_t* bytes, uint32_t offset, uint32_t length, uint32_t cce, std::string* reason)
{
    // Has to come first: it keeps the token stream inside the given bytes and length - cce below
    // from wrapping.
    if (cce > length) {
        SetReason(reason, "cce " + std::to_string(cce) + " exceeds the " + std::to_string(length) + " formula bytes");
        return nullptr;
    }
    RefPtr<XLSParsedFormula> formula = ParseRgce(bytes, offset, cce, reason);
    // With no bytes behind the tokens the second pass is skipped, and the tokens are returned as
    // the first pass left them.
    if (!formula || cce == length)
        return formula;
    if (!ParseRgcb(bytes, offset + cce, length - cce, *formula, reason))
        return nullptr;
    return formula;
}

RefPtr<XLSParsedFormula> XLSFormulaParser::ParseFormulaData(const uint8_t* bytes, uint32_t length, std::string* reason)
{
    if (length < 2) {
        SetReason(reason, "no formula data");
        return nullptr;
    }
    // For a 12-byte block starting 0x07 0x00, cce is 7 and 10 bytes follow the count, which leaves
    // 3 of extra data.
    const uint32_t cce = bytes[0] | uint32_t { bytes[1] } << 8;
    return ParseRgceAndRgcb(bytes, 2, length - 2, cce, reason);
}

bool XLSParsedFormula::WriteToStreamNoCCE(BaseBinaryOutputStream* stream, uint32_t* cce)
{
    // Measured from here because the stream may already hold other data.
    const uint32_t start = stream->GetPosition();
    for (const Ref<PtgRecord>& token : m_pRgce) {
        if (!token->WriteToStreamWithRecordNumber(stream))
            return false;
    }
    // Has to be taken between the two loops, since cce counts the tokens without their extra data.
    if (cce)
        *cce = stream->GetPosition() - start;
    for (const Ref<PtgRecord>& token : m_pRgce) {
        if (!token->WriteExtraToStream(stream))
            return false;
    }
    return true;
}

bool XLSParsedFormula::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The count goes in front of the tokens but is known only after they are written, so they go
    // to a buffer first. A formula that cannot be written, or is too long for 16 bits, thus leaves
    // stream untouched.
    Ref<MemoryOutputStream> body = MemoryOutputStream::Create(100);
    uint32_t cce = 0;
    if (!WriteToStreamNoCCE(body.get(), &cce) || cce > 0xFFFF)
        return false;
    uint32_t count = 0;
    const uint8_t* bytes = body->GetBytes(&count);
    return XLSWrite::U16(stream, static_cast<uint16_t>(cce)) && XLSWrite::Bytes(stream, bytes, count);
}

bool XLSParsedFormula::GetAsText(
    const XLSPtgRenderContext& context, uint16_t col, uint16_t row, std::u16string& text, std::string* reason) const
{
    XLSPtgStack stack(m_pRgce);
    return stack.GetAsText(context, col, row, text, reason);
}

bool XLSParsedFormula::GetFormulaOrigin(uint16_t* col, uint16_t* row) const
{
    // CreateToken makes a PtgExp for 0x01, which is what the cast below relies on. Number 0x02 has
    // the same class but is refused here. On false neither output is written, and either pointer
    // may be null.
    if (m_pRgce.empty() || m_pRgce.front()->GetptgRecordNumber() != 0x01)
        return false;
    const PtgExp& exp = static_cast<const PtgExp&>(*m_pRgce.front());
    if (col)
        *col = exp.Getcol();
    if (row)
        *row = exp.Getrow();
    return true;
}

} // namespace kelmo
