// Reads arbitrary bytes as a formula's data (cce, the tokens, their extra
// data), renders the tokens as text and writes them back: the tokens
// written are the bytes read, and read again render the same text.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSFormulaParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x20000)
        return 0;
    std::string reason;
    RefPtr<XLSParsedFormula> formula = XLSFormulaParser::ParseFormulaData(data, static_cast<uint32_t>(size), &reason);
    if (!formula)
        return 0;
    std::u16string text;
    const bool rendered = formula->GetAsText(XLSPtgRenderContext {}, 3, 7, text);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(100);
    uint32_t cce = 0;
    if (!formula->WriteToStreamNoCCE(out.get(), &cce))
        return 0;
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    const uint32_t readCce = data[0] | uint32_t { data[1] } << 8;
    if (cce != readCce || count < cce || (cce && std::memcmp(bytes, data + 2, cce) != 0))
        std::abort();
    RefPtr<XLSParsedFormula> again = XLSFormulaParser::ParseRgceAndRgcb(bytes, 0, count, cce);
    if (!again)
        std::abort();
    std::u16string second;
    if (again->GetAsText(XLSPtgRenderContext {}, 3, 7, second) != rendered || second != text)
        std::abort();
    return 0;
}
