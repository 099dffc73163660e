// The text input on the corpus's word-processing files: word and sentence
// boundaries against ICU's break iterators on the plain ASCII body
// paragraphs (where the rules agree by design, words of letters and
// digits and sentences that end at a full stop before a capital, every
// boundary must be equal; the paragraphs the rules split differently are
// counted by reason and printed), and the caret/point round trip on every
// offset of their first pages.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "CorpusSupport.h"

#include <unicode/ubrk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kelmo {
namespace {

std::string CorpusDir()
{
    return test::CorpusRoot().string() + "/";
}

// Plain word-processing files the manifest lists.
std::vector<std::string> CorpusDocx()
{
    std::ifstream manifest(CorpusDir() + "MANIFEST.tsv");
    std::vector<std::string> files;
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() > 3 && cells[1] == "docx" && cells[3] == "no")
            files.push_back(cells[0]);
    }
    return files;
}

RefPtr<Document1> OpenDocx(const std::string& path)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 28);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
    return document && document->GetDocumentContent() ? document : nullptr;
}

RefPtr<Document1> OpenCorpusDocx(const std::string& name)
{
    return OpenDocx(CorpusDir() + name);
}

bool IsAlnum(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Segments of the ICU iterator: word starts and ends of letter and number
// words, or sentence starts.
struct IcuBreaks {
    std::set<int32_t> starts, ends;
    std::vector<std::pair<int32_t, int32_t>> words;
};

IcuBreaks Breaks(const std::u16string& text, UBreakIteratorType type)
{
    IcuBreaks out;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(
        type, "en", reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return out;
    int32_t from = ubrk_first(it);
    for (int32_t to = ubrk_next(it); to != UBRK_DONE; from = to, to = ubrk_next(it)) {
        const int32_t rule = ubrk_getRuleStatus(it);
        if (type == UBRK_SENTENCE) {
            out.starts.insert(from);
        } else if (rule >= UBRK_WORD_NUMBER && rule < UBRK_WORD_KANA) {
            out.starts.insert(from);
            out.ends.insert(to);
            out.words.push_back({ from, to });
        }
    }
    ubrk_close(it);
    return out;
}

// Why the rules split a paragraph's words differently, or empty: ICU
// joins letters and digits across an apostrophe, a full stop, a colon, a
// comma between digits and an underscore; this text input does not.
std::string WordDifference(const std::u16string& t)
{
    for (size_t i = 1; i + 1 < t.size(); ++i)
        if (IsAlnum(t[i - 1]) && IsAlnum(t[i + 1])
            && std::u16string_view(u"'.:,_").find(t[i]) != std::u16string_view::npos)
            return std::string("joined by '") + char(t[i]) + "'";
    for (char16_t c : t)
        if (c == '_')
            return "underscore";
    return {};
}

// Here only a full stop ends a sentence, wherever the next word starts;
// ICU also ends one at ? and !, keeps a full stop before a small letter
// or a digit inside it, and takes closing marks and quotes into it.
std::string SentenceDifference(const std::u16string& t)
{
    // After a paragraph that ends at a full stop, the first word here.
    if (!t.empty() && t[0] == ' ')
        return "leading spaces";
    for (size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (c == '?' || c == '!')
            return "ends at ? or !";
        if (c == '"' || c == '\'' || c == ')' || c == ']' || c == '}')
            return "quotes or closing marks";
        if (c == '.') {
            size_t j = i + 1;
            while (j < t.size() && t[j] == ' ')
                ++j;
            if (j > i + 1 && j < t.size() && !(t[j] >= 'A' && t[j] <= 'Z'))
                return "full stop before a small letter or digit";
            if (j == i + 1 && j < t.size() && t[j] == '.')
                return "full stops in a row";
        }
    }
    return {};
}

TEST(TextInputBoundaries, WordsAndSentencesMatchIcuWhereTheRulesAgree)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::vector<std::string> files = CorpusDocx();
    ASSERT_FALSE(files.empty()) << "no corpus manifest at " << CorpusDir();
    size_t paragraphs = 0, wordAgreed = 0, sentenceAgreed = 0, wordsCompared = 0, wordsTouchingPunctuation = 0,
           endsAfterPunctuation = 0;
    std::map<std::string, size_t> wordReasons, sentenceReasons;
    for (const std::string& name : files) {
        RefPtr<Document1> document = OpenCorpusDocx(name);
        if (!document)
            continue;
        Ref<CoreTextScrollView> view = DocumentScreens::pageView(*document, { .frame = { 0, 0, 800, 600 } });
        DocumentInfo& info = *view->documentInfo();
        DocumentContent& content = *document->GetDocumentContent();
        std::vector<Paragraph1*> body;
        BaseChildObject1::FindInSubtree(content, [&](BaseChildObject1& node) {
            if (node.IsKind(NodeKind::Paragraph) && node.GetParent() && node.GetParent()->IsKind(NodeKind::Section))
                body.push_back(static_cast<Paragraph1*>(&node));
            return false;
        });
        for (Paragraph1* paragraph : body) {
            const uint32_t start = paragraph->GetGlyphOffset();
            const uint32_t length = paragraph->GetGlyphLength();
            if (length < 3)
                continue;
            const std::u16string text(
                info.textFromSelection(*DocumentRange::Create(&content, int32_t(start), int32_t(start + length - 1)))
                    ->View());
            bool ascii = true;
            for (char16_t c : text)
                ascii = ascii && c >= 0x20 && c < 0x7f;
            if (!ascii)
                continue;
            ++paragraphs;
            auto at = [&](size_t i) {
                Ref<DocumentPosition> p = DocumentPosition::Create(&content, 0);
                p->MoveTo(uint32_t(start + i));
                return p;
            };
            const std::string place
                = name + " @" + std::to_string(start) + " \"" + std::string(text.begin(), text.end()) + "\"";
            if (std::string why = WordDifference(text); !why.empty()) {
                ++wordReasons[why];
            } else {
                ++wordAgreed;
                const IcuBreaks icu = Breaks(text, UBRK_WORD);
                for (size_t i = 0; i < text.size(); ++i) {
                    Ref<DocumentPosition> p = at(i);
                    ASSERT_EQ(p->IsAtStartOfWord(true), icu.starts.count(int32_t(i)) > 0) << place << " +" << i;
                    // A word ends here also after punctuation before a
                    // space; after letters and digits the ends agree.
                    if (i > 0 && IsAlnum(text[i - 1])) {
                        ASSERT_EQ(p->IsAtEndOfWord(true), icu.ends.count(int32_t(i)) > 0) << place << " +" << i;
                    } else if (i > 0 && p->IsAtEndOfWord(true)) {
                        ++endsAfterPunctuation;
                    }
                }
                // The word around each of its inner offsets is ICU's word;
                // a word touching punctuation is here the whole run up to
                // the spaces, by design.
                for (const auto& [from, to] : icu.words) {
                    if ((from > 0 && text[size_t(from - 1)] != ' ')
                        || (size_t(to) < text.size() && text[size_t(to)] != ' ')) {
                        ++wordsTouchingPunctuation;
                        continue;
                    }
                    ++wordsCompared;
                    for (int32_t i = from + 1; i < to; ++i) {
                        RefPtr<UITextRange> range = view->rangeEnclosingPosition(
                            CoreTextPosition::initWithDocumentPosition(*at(size_t(i))).get(), kUITextGranularityWord,
                            kUITextStorageDirectionForward);
                        auto* word = dynamic_cast<CoreTextRange*>(range.get());
                        ASSERT_TRUE(word) << place << " +" << i;
                        Ref<DocumentRange> r = word->GetDocumentRange();
                        ASSERT_EQ(r->GetStart()->GetGlyphOffset(), int64_t(start) + from) << place << " +" << i;
                        ASSERT_EQ(r->GetEnd()->GetGlyphOffset(), int64_t(start) + to) << place << " +" << i;
                    }
                }
            }
            if (std::string why = SentenceDifference(text); !why.empty()) {
                ++sentenceReasons[why];
            } else {
                ++sentenceAgreed;
                const IcuBreaks icu = Breaks(text, UBRK_SENTENCE);
                for (size_t i = 0; i < text.size(); ++i)
                    ASSERT_EQ(at(i)->IsAtStartOfSentence(), icu.starts.count(int32_t(i)) > 0) << place << " +" << i;
            }
        }
    }
    std::printf(
        "ASCII body paragraphs %zu: words agree by rule %zu, sentences %zu\n", paragraphs, wordAgreed, sentenceAgreed);
    std::printf("  word ends after punctuation (not ICU's) %zu\n", endsAfterPunctuation);
    std::printf("  word ranges compared %zu, touching punctuation (the run to the spaces here) %zu\n", wordsCompared,
        wordsTouchingPunctuation);
    for (const auto& [why, n] : wordReasons)
        std::printf("  words differ by design (%s): %zu\n", why.c_str(), n);
    for (const auto& [why, n] : sentenceReasons)
        std::printf("  sentences differ by design (%s): %zu\n", why.c_str(), n);
    // The sample reached the comparison in both kinds.
    EXPECT_GT(wordAgreed, 0u);
    EXPECT_GT(wordsCompared, 0u);
    EXPECT_GT(sentenceAgreed, 0u);
}

// The offsets a caret round trip compared, those that did not come back,
// and the first of these described.
struct RoundTrip {
    size_t checked = 0;
    int misses = 0;
    // Offsets whose caret another line's shares: lines the layout laid over
    // each other, where no point can tell the two apart.
    int overlaid = 0;
    std::string first;
};

// closestPositionToPoint at the middle of caretRectForPosition(o) gives o
// back, or o + 1 at a wrapped line's end (the next line's start is the same
// place), on every offset of up to 20 pages.
RoundTrip CaretRoundTrip(Document1& document)
{
    RoundTrip result;
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<CoreTextScrollView> view
        = DocumentScreens::pageView(document, { .frame = harness.window().bounds(), .parent = &harness.window() });
    view->setPage(0);
    DocumentInfo& info = *view->documentInfo();
    DocumentContent* content = &*document.GetDocumentContent();
    int64_t last = 0;
    for (int64_t i = 0; i < 20; ++i) {
        CoreTextPageInfo* page = info.pageInfoForPage(i);
        if (!page || !page->endingDocumentPositionForInfo())
            break;
        last = page->endingDocumentPositionForInfo()->GetGlyphOffset();
    }
    last = std::min<int64_t>(last, int64_t(info.textLength()) - 1);
    auto rectAt = [&](long offset) {
        Ref<DocumentPosition> q = DocumentPosition::Create(content, 0);
        q->MoveTo(uint32_t(offset));
        return view->caretRectForPosition(CoreTextPosition::initWithDocumentPosition(*q).get());
    };
    for (int64_t o = 0; o < last; ++o) {
        Ref<DocumentPosition> at = DocumentPosition::Create(content, 0);
        at->MoveTo(uint32_t(o));
        const GraphicsRect r = rectAt(long(o));
        // Glyphs no line shows (hidden text, anchors) have no caret; a
        // table's cell and row marks are no place in the text.
        if (!(r.height > 0))
            continue;
        const std::u16string glyph(
            info.textFromSelection(*DocumentRange::Create(content, int32_t(o), int32_t(o + 1)))->View());
        if (!glyph.empty() && (glyph[0] == 0 || glyph[0] == 7))
            continue;
        ++result.checked;
        RefPtr<UITextPosition> back = view->closestPositionToPoint({ r.x + r.width / 2, r.y + r.height / 2 });
        const long got = back ? view->offsetFromPosition(view->beginningOfDocument().get(), back.get()) : -1;
        const bool lineEnd = DocumentLayoutHelper::isPositionAtEndOfLine(*at, info);
        // After a glyph of no width the offsets either side are one caret
        // place.
        auto samePlace = [&](long other) {
            if (other < 0)
                return false;
            const GraphicsRect s = rectAt(other);
            return s.x == r.x && s.y == r.y;
        };
        if (got == long(o) || (lineEnd && got == long(o) + 1) || samePlace(got))
            continue;
        if (const GraphicsRect g = rectAt(got); std::fabs(g.x - r.x) < 0.5 && std::fabs(g.y - r.y) < 0.5) {
            ++result.overlaid;
            continue;
        }
        if (!result.misses++) {
            const std::u16string around(
                info.textFromSelection(
                        *DocumentRange::Create(content, int32_t(std::max<int64_t>(0, o - 3)), int32_t(o + 3)))
                    ->View());
            std::string codes;
            for (char16_t c : around)
                codes += std::to_string(int(c)) + " ";
            const GraphicsRect g = got >= 0 ? rectAt(got) : GraphicsRect {};
            result.first = codes + " got rect " + std::to_string(g.x) + "," + std::to_string(g.y) + ","
                + std::to_string(g.height) + " " + std::to_string(o) + " -> " + std::to_string(got) + " ["
                + std::string(around.begin(), around.end()) + "] rect " + std::to_string(r.x) + ","
                + std::to_string(r.y) + "," + std::to_string(r.height);
        }
    }
    return result;
}

TEST(TextInputRoundTrip, EveryOffsetOfTheFirstPagesComesBackFromItsCaret)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const char* const files[] = { "generated/gen-docx-pydocx-sections.docx", "poi/document/57312.docx",
        "poi/document/IllustrativeCases.docx", "poi/document/bug57031.docx", "poi/document/bug65738.docx",
        "poi/document/endnotes.docx", "poi/document/heading123.docx" };
    size_t checked = 0;
    for (const char* name : files) {
        RefPtr<Document1> document = OpenCorpusDocx(name);
        ASSERT_TRUE(document) << name;
        const RoundTrip trip = CaretRoundTrip(*document);
        checked += trip.checked;
        EXPECT_EQ(trip.misses, 0) << name << ": first " << trip.first;
        EXPECT_EQ(trip.overlaid, 0) << name;
    }
    EXPECT_GT(checked, 1000u);
}

// The same on every DOCX of the folder KELMO_ROUNDTRIP_DOCX names (the
// pagination check's generated documents, made by the reader check
// caret_roundtrip_generated).
TEST(TextInputRoundTrip, EveryOffsetOfTheGivenFilesComesBackFromItsCaret)
{
    const char* folder = std::getenv("KELMO_ROUNDTRIP_DOCX");
    if (!folder || !*folder)
        GTEST_SKIP() << "KELMO_ROUNDTRIP_DOCX names no folder (the reader check caret_roundtrip_generated does)";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".docx")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder;
    size_t checked = 0, missed = 0, overlaid = 0;
    for (const std::string& path : files) {
        RefPtr<Document1> document = OpenDocx(path);
        ASSERT_TRUE(document) << path;
        const RoundTrip trip = CaretRoundTrip(*document);
        checked += trip.checked;
        missed += trip.misses > 0;
        overlaid += trip.overlaid > 0;
        EXPECT_EQ(trip.misses, 0) << path << ": first " << trip.first;
        // Lines of balanced columns laid over the next section's.
        EXPECT_EQ(trip.overlaid, 0) << path;
    }
    std::printf("round trip: %zu offsets of %zu files, %zu files with a miss, %zu with overlaid lines\n", checked,
        files.size(), missed, overlaid);
}

// A lone surrogate committed through the input method reaches the saved
// file as the replacement character, and the file opens again.
TEST(TextInputRoundTrip, ALoneSurrogateTypedIsSavedAsTheReplacementCharacter)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Document1> document = OpenCorpusDocx("generated/gen-docx-pydocx-sections.docx");
    ASSERT_TRUE(document);
    Ref<CoreTextScrollView> view = DocumentScreens::pageView(*document, { .frame = { 0, 0, 800, 600 } });
    view->selectRange(*DocumentRange::Create(document->GetDocumentContent(), 0, 0));
    const std::u16string lone(1, char16_t(0xDC01));
    view->setMarkedText(lone, 1, 0);
    view->insertText(lone);
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), ui.get());
    ASSERT_TRUE(saved);
    RefPtr<Document1> back = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), ui.get());
    ASSERT_TRUE(back && back->GetDocumentContent());
    Ref<CoreTextScrollView> reader = DocumentScreens::pageView(*back, { .frame = { 0, 0, 800, 600 } });
    const std::u16string first(
        reader->documentInfo()->textFromSelection(*DocumentRange::Create(back->GetDocumentContent(), 0, 2))->View());
    const std::u16string before(
        view->documentInfo()->textFromSelection(*DocumentRange::Create(document->GetDocumentContent(), 1, 2))->View());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], char16_t(0xFFFD));
    EXPECT_EQ(first[1], before[0]);
}

} // namespace
} // namespace kelmo
