// Reads arbitrary bytes as formula text (UTF-8) and turns it into BIFF8
// tokens: a refusal must leave no tokens and give a reason; stored tokens
// write out, read back and render, and the rendered text, entered again,
// is stored and renders as itself.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/PtgBNFHelper.h"
#include "Engine/XLS/XLSFormulaParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

bool Bytes(std::vector<Ref<PtgRecord>> tokens, std::vector<uint8_t>& out, uint32_t* cce)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(64);
    if (!XLSParsedFormula::Create(std::move(tokens))->WriteToStreamNoCCE(stream.get(), cce))
        return false;
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    out.assign(bytes, bytes + count);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x4000)
        return 0;
    Ref<String> text = String::CreateFromUTF8Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<Ref<PtgRecord>> tokens;
    std::string reason;
    if (!PtgBNFHelper::PtgRecordsFromText(text.get(), nullptr, nullptr, tokens, &reason)) {
        if (!tokens.empty() || reason.empty())
            std::abort();
        return 0;
    }
    std::vector<uint8_t> bytes;
    uint32_t cce = 0;
    // A string over 255 characters was refused, so every token writes.
    if (!Bytes(tokens, bytes, &cce))
        std::abort();
    RefPtr<XLSParsedFormula> reread = XLSFormulaParser::ParseRgceAndRgcb(bytes.data(), 0, uint32_t(bytes.size()), cce);
    if (!reread)
        std::abort();
    std::u16string rendered;
    if (!reread->GetAsText(XLSPtgRenderContext {}, 0, 0, rendered))
        std::abort();
    // Our own rendering is fair game: it must store as the same tokens.
    Ref<String> again = String::Create(rendered);
    std::vector<Ref<PtgRecord>> second;
    if (!PtgBNFHelper::PtgRecordsFromText(again.get(), nullptr, nullptr, second, &reason))
        std::abort();
    std::u16string secondText;
    if (!XLSParsedFormula::Create(std::move(second))->GetAsText(XLSPtgRenderContext {}, 0, 0, secondText)
        || secondText != rendered)
        std::abort();
    return 0;
}
