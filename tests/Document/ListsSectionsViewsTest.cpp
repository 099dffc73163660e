// The lists view and the tree's section, header/footer, field and note
// lines on a hand-built document, against their golden files.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "tools/kelmo/DocumentViews.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace kelmo;

namespace {

// Reads in binary mode so that line ends reach the comparison as they are stored. A golden file
// that can't be opened gives an empty string, so a view that printed text then fails on the
// comparison.
std::string ReadListsGolden(const char* name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Document/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr uint32_t kAtEnd = BaseChildObject1::kAppend;

Paragraph1* ListParagraph(
    Section1& section, DocumentListLevelGroup* group, int32_t style, uint32_t level, std::u16string_view text)
{
    Paragraph1* paragraph = section.NewParagraph(kAtEnd);
    paragraph->AddObject_(TextRun::Create(text), kAtEnd);
    ParagraphStyleBase* paragraphStyle = paragraph->GetOrCreateParagraphStyle();
    // The cast is unchecked: it relies on the style handing out a DocumentListInfo. The list style
    // and the group go on this info, while the level goes on the paragraph style itself.
    auto* info = static_cast<DocumentListInfo*>(paragraphStyle->GetListInfoForWriting());
    info->SetListStyle_(style);
    info->SetListLevelGroup_(group, true);
    paragraphStyle->SetListIndentLevel_(level);
    return paragraph;
}

Quv_Field* AddField(Paragraph1& paragraph, std::u16string_view instructions, std::u16string_view result)
{
    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(String::Create(instructions));
    // The false makes a paragraph without an end mark, so the result adds its text and no
    // paragraph end.
    field->SeparatorRead()->NewParagraphEx(kAtEnd, false)->AddObject_(TextRun::Create(result), kAtEnd);
    // Taken before the move, which leaves the reference empty. The pointer is good for as long as
    // the paragraph keeps the field.
    Quv_Field* raw = field.get();
    paragraph.AddObject_(std::move(field), kAtEnd);
    return raw;
}

// Two numbered lists (the default numbered list and a roman one), a bullet
// list, a plain paragraph between them; a first section with a landscape
// paper, two columns, a default header and a first-page footer; fields and
// a footnote in the second section.
Ref<Document1> ListsDocument(Ref<DocumentListLevelGroup>& roman)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    // A new document already has a section in slot 0, so the first one is fetched and set up, and
    // the second is appended later.
    auto& first = *static_cast<Section1*>(content.GetChildSlot(0));
    first.SetColumnCount_(2);
    first.SetDifferentFirstPage_(true);
    first.SetBreakType_(Section1::kContinuous);
    PaperInfo* paper = first.GetOrCreatePaperInfo();
    paper->SetWidth_(11);
    paper->SetHeight_(8.5);
    paper->SetPortrait_(false);
    first.GetOrCreateDefaultHeader()->NewParagraph(kAtEnd)->AddObject_(TextRun::Create(u"Head"), kAtEnd);
    first.GetOrCreateFirstFooter()->NewParagraph(kAtEnd)->AddObject_(TextRun::Create(u"Foot"), kAtEnd);

    Ref<DocumentListLevelGroup> numbered = DocumentHelper::GetNumberedListGroup();
    Ref<DocumentListLevelGroup> bullets = DocumentHelper::GetBulletedListGroup();
    // Replaces the group the caller passed in. Handing the new one back through the parameter
    // keeps it referenced after this function returns, when the views are printed.
    roman = DocumentListLevelGroup::Create(false, false);
    Ref<DocumentListLevelStyle> level = DocumentListLevelStyle::Create();
    level->SetListType(DocumentHelper::kListTypeUpperRoman);
    level->SetFormat(String::Create(u"Part %1"));
    // A start of 4 is IV in upper roman, which sets this number apart from a list that begins at
    // 1.
    level->SetStartAt(4);
    roman->SetListLevelStyleAt(0, level.get());

    // The levels run 0, 1, 1, 2, 0, so the list goes down two steps and comes back. "third" uses
    // the same group again after a plain paragraph and two other lists, which brings out how
    // numbering carries across them.
    ListParagraph(first, numbered.get(), 2, 0, u"first");
    ListParagraph(first, numbered.get(), 2, 1, u"first a");
    ListParagraph(first, numbered.get(), 2, 1, u"first b");
    ListParagraph(first, numbered.get(), 2, 2, u"first b i");
    ListParagraph(first, numbered.get(), 2, 0, u"second");
    first.NewParagraph(kAtEnd)->AddObject_(TextRun::Create(u"plain"), kAtEnd);
    ListParagraph(first, roman.get(), 2, 0, u"roman");
    ListParagraph(first, bullets.get(), 1, 1, u"bullet");
    ListParagraph(first, numbered.get(), 2, 0, u"third");

    Section1* second = content.NewSection_(kAtEnd);
    Paragraph1* links = second->NewParagraph(kAtEnd);
    AddField(*links, u" hyperlink \"http://example.com/\" ", u"site");
    AddField(*links, u"PAGEREF _Toc1 \\h", u"3");
    links->AddObject_(FootEndNote::Create(false), kAtEnd);
    return document;
}

} // namespace

TEST(ListsSectionsViews, ListsAndTreeMatchTheirGoldenFiles)
{
    Ref<DocumentListLevelGroup> roman = DocumentListLevelGroup::Create(false, false);
    Ref<Document1> document = ListsDocument(roman);
    DocumentContent& content = *document->GetDocumentContent();
    const struct {
        const char* golden;
        std::string printed;
    } views[] = {
        { "views_lists.txt", tool::DumpLists(content) },
        { "views_tree_sections.txt", tool::DumpTree(content) },
    };
    // Both views are printed while the table is built. The expectation doesn't stop the loop, so a
    // mismatch in the lists still lets the tree be compared.
    for (const auto& view : views) {
        SCOPED_TRACE(view.golden);
        EXPECT_EQ(view.printed, ReadListsGolden(view.golden));
    }
    DocumentHelper::CleanUp();
}
