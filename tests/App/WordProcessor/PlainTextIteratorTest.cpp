// The writer's counting and copying passes: what they count and write for
// each kind of node, and that they give the writer's fresh bytes exactly.

#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kelmo::wp {
namespace {

using Bytes = std::vector<uint8_t>;

// Relies on the empty text block that a new paragraph starts with at index 0, so it has to be
// called before other blocks take that place and not after removeAllBlocks.
void SetText(Paragraph& paragraph, std::u16string_view text)
{
    DynamicCast<TextBlock>(paragraph.objectAtIndex(0))->setText(text);
}

// The link goes after whatever the paragraph holds; cases that want the link alone remove the
// first text block beforehand.
void AddLink(Paragraph& paragraph, std::u16string_view text, std::u16string_view url)
{
    Ref<HyperTextBlock> link = HyperTextBlock::Create();
    link->setText(text);
    link->urlString = String::Create(url);
    paragraph.addObject2(link);
}

// The finished counting pass is kept with the bytes, so that a case can check the count and the
// choice of encoding as well as the output.
struct Passes {
    TextLengthDocumentIterator length;
    Bytes bytes;
    bool overflowed = false;
};

// The two passes as the writer would run them, the buffer sized by the
// count.
Passes RunPasses(Document& document, bool terminate)
{
    Passes passes { TextLengthDocumentIterator(terminate), {}, false };
    document.Iterate(passes.length);
    // The count is in characters, so UTF-16 needs twice as many bytes.
    const size_t size = static_cast<size_t>(passes.length.m_ulTextLength) * (passes.length.m_bUnicode ? 2 : 1);
    // The filler makes a byte that was skipped visible in the comparison. Zero would hide it,
    // being the usual high byte of Latin text in UTF-16.
    passes.bytes.assign(size, 0xEE);
    // The copy must get the same encoding and terminator choice as the count, or the buffer would
    // not fit.
    TextCopyDocumentIterator copy(passes.length.m_bUnicode, passes.bytes, terminate);
    document.Iterate(copy);
    // An offset short of the size would mean that the count promised more than the copy wrote,
    // which the overflow flag alone does not show.
    EXPECT_EQ(copy.m_ulOffset, size);
    passes.overflowed = copy.overflowed();
    return passes;
}

TEST(PlainTextIterators, CountWhatTheyWriteAndMatchTheWriter)
{
    const struct Case {
        const char* name;
        std::function<void(Document&)> build;
        bool unicode;
        uint64_t length;
    } cases[] = {
        { "three paragraphs: CR LF after the first two",
            [](Document& d) {
                // Three paragraphs of 2 and two line ends of 2 make 10; the last paragraph gets no
                // line end.
                SetText(d.makeParagraph(), u"P1");
                SetText(d.makeParagraph(), u"P2");
                SetText(d.makeParagraph(), u"P3");
            },
            false, 10 },
        { "Windows-1252 characters keep their bytes",
            [](Document& d) { SetText(d.makeParagraph(), u"\u20AC \u201Cq\u201D \u2026"); }, false, 7 },
        { "a character without a byte: UTF-16",
            [](Document& d) {
                // One unit, CR LF, then a surrogate pair: 1 + 2 + 2 = 5. Characters outside the
                // basic plane count as two.
                SetText(d.makeParagraph(), u"\u4E2D");
                SetText(d.makeParagraph(), u"\U0001F600");
            },
            true, 5 },
        { "a link of two characters and no URL counts 17",
            [](Document& d) {
                // A link adds 15 characters to its text and URL: 2 + 0 + 15 = 17 here, and 2 + 17
                // + 15 = 34 for the one with the Cyrillic letter.
                Paragraph& p = d.makeParagraph();
                p.removeAllBlocks();
                AddLink(p, u"ab", u"");
            },
            false, 17 },
        { "a link without text counts and writes nothing",
            [](Document& d) {
                Paragraph& p = d.makeParagraph();
                p.removeAllBlocks();
                AddLink(p, u"", u"http://x");
            },
            false, 0 },
        { "a URL's characters choose UTF-16",
            [](Document& d) { AddLink(d.makeParagraph(), u"go", u"http://\u0434.example/"); }, true, 2 + 17 + 15 },
        { "a picture counts one and writes 0x01",
            [](Document& d) {
                Paragraph& p = d.makeParagraph();
                SetText(p, u"a");
                p.addObject2(ImageBlock::initWithImage(nullptr, nullptr));
                SetText(d.makeParagraph(), u"b");
            },
            false, 5 },
        { "a table: cell marks, rows ending CR LF, nested tables, paragraphs in cells",
            [](Document& d) {
                SetText(d.makeParagraph(), u"before");
                Table& table = d.makeTable();
                for (int r = 0; r < 2; ++r) {
                    TableRow& row = table.addRow();
                    TableCell& first = row.addCell();
                    SetText(first.makeParagraph(), u"x");
                    SetText(first.makeParagraph(), u"y");
                    TableCell& second = row.addCell();
                    SetText(second.makeParagraph(), u"z");
                    // The nested table's empty cell gives just its mark and the row's CR LF, then
                    // the outer cell's own mark follows.
                    second.makeTable().addRow().addCell().makeParagraph();
                }
                SetText(d.makeParagraph(), u"after");
            },
            // before CR LF; each row: x CR LF y 07, z CR LF (07 CR LF) 07, CR LF;
            // after
            false, 6 + 2 + 2 * (5 + 7 + 2) + 5 },
        { "an empty document", [](Document&) {}, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = Document::Create();
        c.build(*document);
        Passes passes = RunPasses(*document, false);
        EXPECT_EQ(passes.length.m_bUnicode, c.unicode);
        EXPECT_EQ(passes.length.m_ulTextLength, c.length);
        EXPECT_FALSE(passes.overflowed);
        // The writer's fresh form: the same bytes, after FF FE in UTF-16.
        Ref<Data> written = WPDocumentToTextData(*document, nullptr, nullptr, TextSave::Fresh);
        Bytes expected = passes.bytes;
        // The passes leave out the byte order mark, so it is not part of their count and is added
        // to the expectation alone.
        if (c.unicode)
            expected.insert(expected.begin(), { 0xFF, 0xFE });
        EXPECT_EQ(written->Vector(), expected);

        // The terminator adds one CR LF at the document's end.
        Passes terminated = RunPasses(*document, true);
        EXPECT_EQ(terminated.length.m_ulTextLength, c.length + 2);
        Bytes withEnd = passes.bytes;
        if (c.unicode)
            withEnd.insert(withEnd.end(), { 0x0D, 0x00, 0x0A, 0x00 });
        else
            withEnd.insert(withEnd.end(), { 0x0D, 0x0A });
        EXPECT_EQ(terminated.bytes, withEnd);
    }
}

TEST(PlainTextIterators, TheCopyNeverWritesPastItsBuffer)
{
    Ref<Document> document = Document::Create();
    SetText(document->makeParagraph(), u"abc");
    SetText(document->makeParagraph(), u"\u4E2D");
    // The text needs 6 units, or 12 bytes. All four sizes are too small, and the odd ones end in
    // the middle of a unit.
    for (size_t size : { 0u, 1u, 7u, 9u }) {
        SCOPED_TRACE(size);
        Bytes buffer(size, 0xEE);
        TextCopyDocumentIterator copy(true, buffer, false);
        document->Iterate(copy);
        EXPECT_TRUE(copy.overflowed());
        EXPECT_LE(copy.m_ulOffset, size);
    }
    // Exactly enough room must not count as overflow. The last unit, 4E2D, is written low byte
    // first.
    Bytes exact(12, 0xEE);
    TextCopyDocumentIterator copy(true, exact, false);
    document->Iterate(copy);
    EXPECT_FALSE(copy.overflowed());
    EXPECT_EQ(exact, (Bytes { 'a', 0, 'b', 0, 'c', 0, 0x0D, 0, 0x0A, 0, 0x2D, 0x4E }));
}

} // namespace
} // namespace kelmo::wp
