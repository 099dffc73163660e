// Plain-text files over arbitrary bytes: read into the plain-text model,
// written back as read, which must give the same bytes, and in the form a
// save chooses, which must read back as the same paragraphs and line ends
// where that form is not open to another reading (8-bit bytes that also
// pass as UTF-8 or as unmarked UTF-16). The paragraph cap is lowered so
// that its path is reached.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

struct Line {
    std::u16string text;
    LineEnd end;
    bool operator==(const Line&) const = default;
};

std::vector<Line> LinesOf(const Document& document)
{
    std::vector<Line> lines;
    for (const Ref<BaseChildObject>& child : document.objects()) {
        auto* paragraph = DynamicCast<Paragraph>(child.get());
        if (!paragraph)
            std::abort();
        std::u16string text;
        for (const Ref<BaseChildObject>& block : paragraph->objects()) {
            if (auto* run = DynamicCast<TextBlock>(block.get()))
                text += run->view();
        }
        lines.push_back({ std::move(text), paragraph->lineEnd });
    }
    // One empty paragraph is the empty text, as no paragraph is.
    if (lines.size() == 1 && lines[0] == Line { u"", LineEnd::None })
        lines.clear();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextLimits::Current().maxParagraphs = 64;
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    Ref<Document> document = WPDocumentFromTextData(*bytes, nullptr, nullptr);
    if (document->objectCount() > 64)
        std::abort();
    Ref<Data> asRead = WPDocumentToTextData(*document, nullptr, nullptr, TextSave::AsRead);
    if (asRead->Length() != size || (size && std::memcmp(asRead->Bytes(), data, size) != 0))
        std::abort();
    Ref<Data> chosen = WPDocumentToTextData(*document, nullptr, nullptr, TextSave::Chosen);
    Ref<Document> again = WPDocumentFromTextData(*chosen, nullptr, nullptr);
    const bool unambiguous
        = again->textEncoding == TextEncoding::EightBit || again->textEncoding == TextEncoding::UTF16LE;
    if (unambiguous && document->objectCount() < 64 && LinesOf(*again) != LinesOf(*document))
        std::abort();
    Ref<Data> fresh = WPDocumentToTextData(*document, nullptr, nullptr, TextSave::Fresh);
    (void)fresh;
    return 0;
}
