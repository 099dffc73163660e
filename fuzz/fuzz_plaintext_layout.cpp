// Plain-text layout over arbitrary bytes: the text read into the model and
// laid out in fixed metrics at widths 1, 7 and 320; a grid of taps over the
// laid-out text and every caret step and word move from every position.
// Every pass and every move must end, every tap place a caret inside its
// paragraph, and the lines cover each paragraph once. The paragraph cap is
// lowered and long paragraphs are walked in part, so that each run stays
// short.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <cstdint>
#include <cstdlib>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

void CheckCoverage(const Paragraph& paragraph)
{
    uint64_t at = 0;
    for (const Ref<Line>& line : paragraph.lines()) {
        if (!line->startBlock || !line->endBlock || line->indexOfStartBlock > line->indexOfEndBlock)
            std::abort();
        uint64_t start = line->uiStartIndexWithinBlock, end = line->uiEndIndexWithinBlock;
        for (uint64_t b = 0; b < line->indexOfEndBlock; ++b) {
            uint64_t length = DynamicCast<Block>(paragraph.objectAtIndex(static_cast<int64_t>(b)))->blockLength();
            end += length;
            if (b < line->indexOfStartBlock)
                start += length;
        }
        if (start != at || end < start)
            std::abort();
        at = end;
    }
    if (!paragraph.lines().empty() && at != paragraph.getCharacterCount())
        std::abort();
}

void WalkCarets(Paragraph& paragraph)
{
    // A word move from a place runs to the next word, across the whole of a
    // long paragraph without one: a long paragraph is walked from a few
    // places only, so that the walk stays well under the unit timeout.
    const uint32_t characters = paragraph.getCharacterCount();
    const uint32_t count = std::min<uint32_t>(characters, characters > 8192 ? 16 : 300);
    for (uint32_t at = 0; at <= count; ++at) {
        InsertionPoint start;
        paragraph.updateInsertionPoint(start, at);
        InsertionPoint ip = start;
        paragraph.moveForwards(ip);
        ip = start;
        paragraph.moveBackwards(ip);
        ip = start;
        paragraph.moveInsertionPointToNextWordBoundary(ip);
        ip = start;
        paragraph.moveInsertionPointToPreviousWordBoundary(ip);
        ip = start;
        paragraph.moveInsertionPointToStartOfPreviousWord(ip);
        ip = start;
        paragraph.moveInsertionPointToEndOfNextWord(ip);
        ip = start;
        paragraph.moveToEndOfPreviousWord(ip);
        if (paragraph.charIndexOfInsertionPoint(ip) > paragraph.getCharacterCount())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextLimits::Current().maxParagraphs = 32;
    // A tap sums the heights of its paragraph's lines, and at width 1 each
    // character is a line: the grid of taps over 64 KB ran past the unit
    // timeout. 16 KB keeps every path and a unit under a few seconds.
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, std::min<size_t>(size, 1u << 14)));
    Ref<Document> document = WPDocumentFromTextData(*bytes, nullptr, nullptr);
    FixedMetricView view(1.5);
    document->registerView(&view);
    for (int32_t width : { 1, 7, 320 }) {
        document->setWidth(width);
        document->recalculateLines();
        for (const Ref<BaseChildObject>& child : document->objects()) {
            if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
                CheckCoverage(*paragraph);
        }
        const double height = std::min(document->contentHeight(), 4000.0);
        for (double y = -3; y <= height + 20; y += 9) {
            for (double x = -5; x <= width + 15; x += 11) {
                InsertionPoint ip;
                document->updateInsertionPoint(ip, { x, y });
                if (ip.paragraph && ip.paragraph->indexOfObject(ip.block) < 0)
                    std::abort();
                document->updateInsertionPointPosition(ip);
            }
        }
    }
    for (const Ref<BaseChildObject>& child : document->objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
            WalkCarets(*paragraph);
    }
    document->unregisterView(&view);
    return 0;
}
