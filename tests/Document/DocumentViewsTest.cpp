#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Paragraph1.h"
#include "Engine/Document/Quv_Field.h"
#include "Engine/Document/Section1.h"
#include "Engine/Document/Table1.h"
#include "Engine/Document/TextRun.h"
#include "tools/kelmo/DocumentViews.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace kelmo;

namespace {

std::string ReadViewGolden(const char* name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Document/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A quote, a hidden run, a break, a two-cell table, a field and a second
// section.
Ref<Document1> ViewsDocument()
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    auto& section = *static_cast<Section1*>(content.GetChildSlot(0));
    constexpr uint32_t kEnd = BaseChildObject1::kAppend;
    Paragraph1* first = section.NewParagraph(kEnd);
    first->AddObject_(TextRun::Create(u"Say \"hi\"\\"), kEnd);
    first->AddObject_(HiddenTextRun::Create(u"secret"), kEnd);
    first->AddObject_(TextRun::Create(u"\tend\v\u00e9"), kEnd);
    Table1* table = section.NewTable(kEnd);
    TableRow1* row = table->NewRow_(kEnd);
    row->NewCell_(kEnd)->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"a1"), kEnd);
    TableCell1* second = row->NewCell_(kEnd);
    second->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"b1"), kEnd);
    second->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"b2"), kEnd);
    Paragraph1* withField = section.NewParagraphEx(kEnd, false);
    withField->AddObject_(TextRun::Create(u"Page "), kEnd);
    Ref<Quv_Field> field = Quv_Field::Create();
    field->GetOrCreateInstructions_()->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(u"PAGE"), kEnd);
    field->GetOrCreateResult_()->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(u"7"), kEnd);
    withField->AddObject_(field.get(), kEnd);
    Section1* last = content.NewSection_(kEnd);
    last->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"The end"), kEnd);
    return document;
}

} // namespace

TEST(DocumentViews, TreeTextAndJsonMatchTheirGoldenFiles)
{
    Ref<Document1> document = ViewsDocument();
    DocumentContent& content = *document->GetDocumentContent();
    const struct {
        const char* golden;
        std::string printed;
    } views[] = {
        { "views_tree.txt", tool::DumpTree(content) },
        { "views_text.txt", tool::PlainText(content) },
        { "views_text.json", tool::JsonText(content) },
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.golden);
        EXPECT_EQ(view.printed, ReadViewGolden(view.golden));
    }
}

TEST(DocumentViews, AnEmptyDocumentIsOneEmptyParagraph)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    EXPECT_EQ(tool::PlainText(content), "\n");
    EXPECT_EQ(tool::JsonText(content), "{\"paragraphs\": [\"\"], \"tables\": []}\n");
    EXPECT_EQ(tool::DumpTree(content), "DocumentContent 0 1 1\n  Section1 0 1 1\n    Paragraph1 0 1 1\n");
}
