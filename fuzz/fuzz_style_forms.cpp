// Reads the binary forms of the word-processing formatting values from
// arbitrary bytes: the first byte picks the form, the rest is the form. A
// form that reads must write back to exactly its GetLength bytes, read
// again, and resolve without trouble. Every failure must be a false answer.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Platform/Foundation/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kelmo;

namespace {

// Reads a form, writes it out and reads the result back into the same object, so the second read
// runs over values the first one left. The callables hide the differing signatures of the forms. A
// first read that answers false ends the check quietly; after a good one, every mismatch aborts.
template <typename Form, typename Read, typename Write, typename Length>
void RoundTrip(Form& form, MemoryInputStream& in, const Read& read, const Write& write, const Length& length)
{
    if (!read(form, in))
        return;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    if (!write(form, *out))
        std::abort();
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // The length is asked before the second read touches the form, so it describes what was just
    // written.
    if (count != length(form))
        std::abort();
    Ref<MemoryInputStream> again = MemoryInputStream::Create(bytes, count);
    // The second read must also use up every byte. The first has no such check, so input may carry
    // trailing bytes.
    if (!read(form, *again) || again->GetBytesRemaining() != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The shift binds first, so the limit is 65536 bytes. An empty input has no byte to pick a
    // form with.
    if (size < 1 || size > 1 << 16)
        return 0;
    // An input of one byte gives an empty stream, which still reaches the chosen form's reader.
    Ref<MemoryInputStream> in = MemoryInputStream::Create(data + 1, static_cast<uint32_t>(size - 1));
    // Generic parameters let one trio serve several unrelated form types: this one passes null as
    // the extra argument, the plain trio below is for forms that take none.
    auto info = [](auto& f, BaseBinaryInputStream& s) { return f.Read(s, nullptr); };
    auto infoWrite = [](auto& f, BaseBinaryOutputStream& s) { return f.Write(s, nullptr); };
    auto infoLength = [](auto& f) { return f.GetLength(nullptr); };
    auto plain = [](auto& f, BaseBinaryInputStream& s) { return f.Read(s); };
    auto plainWrite = [](auto& f, BaseBinaryOutputStream& s) { return f.Write(s); };
    auto plainLength = [](auto& f) { return f.GetLength(); };
    try {
        // The remainder covers all ten cases, so a first byte of 23 picks case 3, the tabs.
        switch (data[0] % 10) {
        case 0: {
            Ref<CharacterStyle> style = CharacterStyle::Create();
            RoundTrip(*style, *in, info, infoWrite, infoLength);
            // RoundTrip returns nothing, so these getters also run on a style whose read answered
            // false partway.
            style->GetFontSize();
            style->GetBold();
            style->GetTextColorInternal();
            break;
        }
        case 1: {
            Ref<DocumentParagraphStyle> style = DocumentParagraphStyle::Create();
            RoundTrip(*style, *in, info, infoWrite, infoLength);
            style->GetEffectiveLeftMargin();
            style->GetEffectiveFirstLineOffset();
            break;
        }
        case 2: {
            Ref<NonDocumentParagraphStyle> style = NonDocumentParagraphStyle::Create();
            // Only read here, never written back, and its margins are resolved only if the read
            // succeeds.
            if (style->Read(*in, nullptr)) {
                style->GetEffectiveLeftMargin();
                style->GetEffectiveFirstLineOffset();
            }
            break;
        }
        case 3: {
            Ref<TabInfo> tabs = TabInfo::Create(nullptr);
            RoundTrip(*tabs, *in, info, infoWrite, infoLength);
            // After a failed read this walks whatever stops the object holds.
            for (uint32_t i = 0; i < tabs->GetTabStopCount(); ++i)
                tabs->GetTabStop(i)->GetPosition();
            break;
        }
        case 4: {
            Ref<MarginInfo> margins = MarginInfo::Create(nullptr);
            RoundTrip(*margins, *in, info, infoWrite, infoLength);
            break;
        }
        case 5: {
            Ref<LineSpacing> spacing = LineSpacing::Create(nullptr);
            RoundTrip(*spacing, *in, info, infoWrite, infoLength);
            break;
        }
        case 6: {
            Ref<BorderInfo> borders = BorderInfo::Create(nullptr);
            RoundTrip(*borders, *in, plain, plainWrite, plainLength);
            // The top border may be null and is tested first; the bottom one is passed on as it
            // comes.
            if (BorderLineInfo* top = borders->GetTopBorder())
                BorderLineInfo::GetBorderLineToShow(top, borders->GetBottomBorder());
            break;
        }
        case 7: {
            Ref<DocumentTableCellBorderInfo> borders = DocumentTableCellBorderInfo::Create();
            RoundTrip(*borders, *in, plain, plainWrite, plainLength);
            break;
        }
        case 8: {
            Ref<DocumentShading> shading = DocumentShading::Create();
            RoundTrip(*shading, *in, plain, plainWrite, plainLength);
            break;
        }
        case 9: {
            Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
            RoundTrip(*frame, *in, plain, plainWrite, plainLength);
            break;
        }
        }
    } catch (const EngineException&) {
        // A Read Error is a clean failure.
    }
    return 0;
}
