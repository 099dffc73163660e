// The word count kept between counts against the whole count over the
// DOC text (GetDocumentStats, marks as text): the corpus's DOC files, and
// one counter through a run of edits, each of which counts again only the
// runs it touched.

#include "CorpusSupport.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DocumentWordCount.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/Data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace kelmo {
namespace {

uint32_t WholeCount(Document1& document)
{
    uint32_t words = 0, characters = 0, spaces = 0, paragraphs = 0, fifth = 0;
    EXPECT_TRUE(DocHelper1::GetDocumentStats(document, words, characters, spaces, paragraphs, fifth, true));
    return words;
}

uint32_t KeptCount(DocumentWordCount& counter, Document1& document)
{
    uint32_t words = 0;
    EXPECT_TRUE(counter.Count(document, words));
    return words;
}

// Every plain DOC of the corpus up to 64 KB (fields, tables, notes, lists
// and pictures among them), counted twice by one counter: the second
// count reuses every run and gives the same number.
TEST(DocumentWordCount, CorpusFilesCountAsTheWholeText)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    std::string row;
    int counted = 0;
    while (std::getline(manifest, row)) {
        const std::vector<std::string> fields = test::ManifestFields(row);
        if (fields.size() < 4 || fields[0].size() < 4 || fields[0].substr(fields[0].size() - 4) != ".doc"
            || fields[3] != "no" || std::atoll(fields[2].c_str()) > 65536)
            continue;
        SCOPED_TRACE(fields[0]);
        auto bytes = test::ReadFileBytes((test::CorpusRoot() / fields[0]).string());
        if (!bytes)
            continue;
        RefPtr<Document1> model
            = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
        if (!model)
            continue;
        DocumentWordCount counter;
        const uint32_t whole = WholeCount(*model);
        EXPECT_EQ(KeptCount(counter, *model), whole);
        EXPECT_EQ(KeptCount(counter, *model), whole);
        EXPECT_EQ(counter.LeavesCountedAgain(), 0u);
        ++counted;
    }
    EXPECT_GT(counted, 20);
}

// Typing and deleting through one counter: a space splitting a word, one
// beside a space, one at the text's start, a new word, a paragraph mark
// inside a word, a deletion joining two words and one joining two
// paragraphs, and the document emptied. Each count equals the whole count, and an edit in one
// run counts only that run again.
TEST(DocumentWordCount, EditsCountAsTheWholeText)
{
    Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
    DocumentWordCount counter;
    auto insert = [&](uint32_t at, const std::u16string& text) {
        RefPtr<DocumentPosition> position = document->GetOffsetPosition(at);
        ASSERT_TRUE(position);
        document->InsertText(*position, text);
    };
    auto erase = [&](uint32_t from, uint32_t to) {
        RefPtr<DocumentPosition> start = document->GetOffsetPosition(from);
        RefPtr<DocumentPosition> end = document->GetOffsetPosition(to);
        ASSERT_TRUE(start && end);
        document->DeleteContent(*start, *end);
    };
    EXPECT_EQ(KeptCount(counter, *document), WholeCount(*document));
    insert(0, u"Hello wonderful world\tof\u2003words");
    insert(0, u"First paragraph here\r");
    struct Step {
        const char* what;
        std::function<void()> edit;
        uint32_t words;
    };
    const Step steps[] = {
        { "nothing", [] {}, 8 },
        { "a space splitting a word", [&] { insert(3, u" "); }, 9 },
        { "a space beside a space", [&] { insert(4, u" "); }, 9 },
        { "a space at the text's start", [&] { insert(0, u" "); }, 9 },
        { "a word after the space", [&] { insert(1, u"new "); }, 10 },
        { "a new paragraph inside a word", [&] { insert(11, u"\r"); }, 11 },
        { "a deletion joining two words", [&] { erase(4, 6); }, 10 },
        { "a deletion joining two paragraphs", [&] { erase(8, 10); }, 9 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        const uint32_t whole = WholeCount(*document);
        EXPECT_EQ(KeptCount(counter, *document), whole);
        EXPECT_EQ(whole, step.words);
    }
    // One more space in the second paragraph: its one run alone.
    const uint32_t before = KeptCount(counter, *document);
    insert(document->GetGlyphLength() - 4, u" ");
    EXPECT_EQ(KeptCount(counter, *document), WholeCount(*document));
    EXPECT_LE(counter.LeavesCountedAgain(), 2u);
    EXPECT_EQ(KeptCount(counter, *document), before + 1);
    erase(0, document->GetGlyphLength() - 1);
    EXPECT_EQ(KeptCount(counter, *document), WholeCount(*document));
    EXPECT_EQ(KeptCount(counter, *document), 0u);
}

} // namespace
} // namespace kelmo
