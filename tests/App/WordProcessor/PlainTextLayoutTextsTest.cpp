// Plain-text layout of real texts in the project's fonts: the corpus's
// UTF-8 text and CSV files, Debian's licence texts and every 40th of its
// copyright files, as the reader opens them, at widths 200, 320 and 600 and
// zoom 1.5. Every paragraph's lines cover it once and fit; a pass from any
// line gives the full pass's lines; the container finds each line and child
// at its own y; and every caret position of a sample of paragraphs taps
// back to itself.

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "App/WordProcessor/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo::wp {
namespace {

using layout_support::CoverageFault;
using layout_support::WidthFault;

std::vector<std::string> RealTextPaths()
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ignored;
    const fs::path generated = fs::path(KELMO_SHARED_DIR) / "corpus" / "generated";
    if (fs::is_regular_file(generated / "gen-text-utf8.txt", ignored))
        paths.push_back((generated / "gen-text-utf8.txt").string());
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(generated, ignored)) {
        if (entry.path().extension() == ".csv")
            listed.push_back(entry.path().string());
    }
    for (const auto& entry : fs::directory_iterator("/usr/share/common-licenses", ignored)) {
        if (entry.is_regular_file(ignored))
            listed.push_back(entry.path().string());
    }
    std::sort(listed.begin(), listed.end());
    paths.insert(paths.end(), listed.begin(), listed.end());
    std::vector<std::string> copyrights;
    for (const auto& entry : fs::directory_iterator("/usr/share/doc", ignored)) {
        if (fs::is_regular_file(entry.path() / "copyright", ignored))
            copyrights.push_back((entry.path() / "copyright").string());
    }
    std::sort(copyrights.begin(), copyrights.end());
    for (size_t i = 0; i < copyrights.size(); i += 40)
        paths.push_back(copyrights[i]);
    return paths;
}

std::vector<Ref<Document>> RealTexts()
{
    std::vector<Ref<Document>> documents;
    for (const std::string& path : RealTextPaths()) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty())
            documents.push_back(WPDocumentFromTextData(*Data::Create(bytes), nullptr, nullptr));
    }
    return documents;
}

std::string LinesText(const Paragraph& paragraph)
{
    std::string out;
    for (const Ref<Line>& l : paragraph.lines())
        out += std::to_string(l->indexOfStartBlock) + ":" + std::to_string(l->uiStartIndexWithinBlock) + "-"
            + std::to_string(l->indexOfEndBlock) + ":" + std::to_string(l->uiEndIndexWithinBlock) + "/"
            + std::to_string(l->width) + (l->endsWithHardBreak ? "h " : " ");
    return out;
}

TEST(PlainTextLayoutTexts, LinesCoverFitAndAreFoundAgain)
{
    std::vector<Ref<Document>> documents = RealTexts();
    if (documents.empty())
        GTEST_SKIP() << "no real texts here";
    PlatformDocumentView view(1.5);
    size_t paragraphs = 0, faults = 0;
    for (double width : { 200.0, 320.0, 600.0 }) {
        for (const Ref<Document>& document : documents) {
            document->registerView(&view);
            document->setWidth(static_cast<int32_t>(width));
            document->recalculateLines();
            for (const Ref<BaseChildObject>& child : document->objects()) {
                auto* paragraph = DynamicCast<Paragraph>(child.get());
                if (!paragraph)
                    continue;
                ++paragraphs;
                std::string fault = CoverageFault(*paragraph);
                if (fault.empty())
                    fault = WidthFault(*paragraph, static_cast<int64_t>(width));
                // The lookups and the resumed passes at one width: they
                // walk the children and the lines again for each.
                if (width != 320) {
                    if (!fault.empty() && ++faults <= 20)
                        ADD_FAILURE() << "width " << width << ", paragraph " << document->indexOfObject(paragraph)
                                      << ": " << fault;
                    continue;
                }
                // Each lookup walks the children: the first 300 of a
                // document are asked.
                const bool lookedUp = document->indexOfObject(paragraph) < 300;
                if (fault.empty() && lookedUp && paragraph->height() > 0
                    && document->documentObjectFromY(document->YFromDocumentObject(paragraph)) != paragraph)
                    fault = "the child at its own y is another";
                for (const Ref<Line>& line : lookedUp ? paragraph->lines() : std::vector<Ref<Line>>()) {
                    if (fault.empty() && line->height >= 1
                        && document->lineFromY(document->YFromLine(line.get())) != line.get())
                        fault = "the line at its own y is another";
                }
                // A pass from every line gives the full pass's lines.
                const std::string full = LinesText(*paragraph);
                const auto count = static_cast<int32_t>(paragraph->lines().size());
                const LayoutRect rect { 0, 0, width, 0 };
                for (int32_t k = 1; k < count && fault.empty(); ++k) {
                    paragraph->recalculateLines(rect, nullptr, k);
                    if (LinesText(*paragraph) != full)
                        fault = "the pass from line " + std::to_string(k) + " gives other lines";
                }
                if (!fault.empty() && ++faults <= 20)
                    ADD_FAILURE() << "width " << width << ", paragraph " << document->indexOfObject(paragraph) << ": "
                                  << fault;
            }
            document->unregisterView(&view);
        }
    }
    std::printf("%zu paragraph layouts checked\n", paragraphs);
    EXPECT_EQ(faults, 0u) << "of " << paragraphs << " paragraph layouts";
    EXPECT_GT(paragraphs, 1000u);
}

// The code units either side of an insertion point in a text block, for
// a failure's message.
std::string UnitsAround(const InsertionPoint& ip)
{
    std::string out;
    auto* text = DynamicCast<TextBlock>(ip.block);
    if (!text)
        return out;
    std::u16string_view units = text->view();
    const size_t from = ip.uiBlockIndex > 0 ? ip.uiBlockIndex - 1 : 0;
    for (size_t i = from; i < units.size() && i <= ip.uiBlockIndex; ++i) {
        char code[12];
        std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(units[i]));
        out += code;
    }
    return out;
}

// Whether the unit before an insertion point is a control or format
// character, which takes no width.
bool AfterZeroWidthCharacter(const InsertionPoint& ip)
{
    auto* text = DynamicCast<TextBlock>(ip.block);
    if (!text || ip.uiBlockIndex == 0 || ip.uiBlockIndex > text->view().size())
        return false;
    const char16_t unit = text->view()[ip.uiBlockIndex - 1];
    return unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || (unit >= 0x200B && unit <= 0x200F) || unit == 0x2060
        || unit == 0xFEFF;
}

TEST(PlainTextLayoutTexts, EveryCaretTapsBackToItself)
{
    std::vector<Ref<Document>> documents = RealTexts();
    if (documents.empty())
        GTEST_SKIP() << "no real texts here";
    PlatformDocumentView view(1.5);
    std::vector<std::pair<Document*, Paragraph*>> all;
    for (const Ref<Document>& document : documents) {
        for (const Ref<BaseChildObject>& child : document->objects()) {
            if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
                all.emplace_back(document.get(), paragraph);
        }
    }
    // Copies of 1,000 paragraphs spread over the texts, 25 to a document,
    // so that a tap walks few children.
    const size_t step = std::max<size_t>(1, all.size() / 1000);
    std::vector<Ref<Document>> samples;
    size_t sampled = 0;
    for (size_t s = 0; s < all.size() && sampled < 1000; s += step, ++sampled) {
        if (sampled % 25 == 0)
            samples.push_back(Document::Create());
        if (RefPtr<BaseChildObject> copy = all[s].second->copyObject())
            samples.back()->addObject2(copy.releaseNonNull());
    }
    size_t positions = 0, faults = 0;
    for (const Ref<Document>& document : samples) {
        document->registerView(&view);
        document->setWidth(320);
        document->recalculateLines();
        for (const Ref<BaseChildObject>& child : document->objects()) {
            auto* paragraph = DynamicCast<Paragraph>(child.get());
            decltype(InsertionPoint().pt) previous {};
            for (uint32_t at = 0; paragraph && at <= paragraph->getCharacterCount(); ++at) {
                InsertionPoint ip;
                paragraph->updateInsertionPoint(ip, at);
                // A tap never puts the caret between a surrogate pair's
                // halves.
                if (auto* text = DynamicCast<TextBlock>(ip.block); text && ip.uiBlockIndex > 0
                    && ip.uiBlockIndex < text->blockLength() && (text->view()[ip.uiBlockIndex] & 0xFC00) == 0xDC00)
                    continue;
                document->updateInsertionPointPosition(ip);
                // After a control or format character drawn without width
                // (a form feed, say) the caret stands where it stood before
                // it: a tap there finds the earlier position.
                const bool sameAsBefore = at > 0 && ip.pt.x == previous.x && ip.pt.y == previous.y;
                previous = ip.pt;
                if (sameAsBefore && AfterZeroWidthCharacter(ip))
                    continue;
                ++positions;
                InsertionPoint tapped;
                document->updateInsertionPoint(tapped, ip.pt);
                const uint32_t back
                    = tapped.paragraph == paragraph ? paragraph->charIndexOfInsertionPoint(tapped) : UINT32_MAX;
                if (back != at && ++faults <= 20)
                    ADD_FAILURE() << "sampled paragraph " << document->indexOfObject(paragraph) << " position " << at
                                  << UnitsAround(ip) << ": caret " << ip.pt.x << "," << ip.pt.y << " taps back to "
                                  << back;
            }
        }
        document->unregisterView(&view);
    }
    std::printf("%zu caret positions in %zu paragraphs checked\n", positions, sampled);
    EXPECT_EQ(faults, 0u) << "of " << positions << " positions in " << sampled << " paragraphs";
    EXPECT_EQ(sampled, std::min<size_t>(1000, all.size()));
}

} // namespace
} // namespace kelmo::wp
