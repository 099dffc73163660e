// The root document's services: the style sheet (lookup ignoring case)
// and the list groups, answered by a word-processing document and by the
// fallbacks of a document without one; the reader options carrying a
// password into the DOCX reader.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/DocumentUIInfo.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Styles/NamedStyle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

// Checks indexed access and name lookup in the style sheet. The two spellings of one name go in as
// NORMAL first, normal second, so a search that stopped at the first match ignoring case would
// give the wrong style for an exact query.
TEST(RootDocumentServices, NamedStylesFoundIgnoringCase)
{
    Ref<Document1> document = Document1::Create();
    NamedStyle* heading = document->AddNamedStyle(*String::Create(u"Heading 1"), 1);
    NamedStyle* upper = document->AddNamedStyle(*String::Create(u"NORMAL"), 1);
    NamedStyle* lower = document->AddNamedStyle(*String::Create(u"normal"), 1);
    DocumentBase& base = *document;
    EXPECT_EQ(base.GetNamedStyleCount(), 3u);
    EXPECT_EQ(base.GetNamedStyle(0), heading);
    // Three styles take indices 0 to 2. Index 3 is the first one outside, and the expected answer
    // is null rather than an error.
    EXPECT_EQ(base.GetNamedStyle(3), nullptr);
    EXPECT_EQ(base.FindStyleByName(String::Create(u"heading 1").get()), heading);
    // An exact match wins over an earlier one that differs in case.
    EXPECT_EQ(base.FindStyleByName(String::Create(u"normal").get()), lower);
    // This spelling equals neither stored name exactly, so the fallback ignoring case decides and
    // the earlier style, added at index 1, wins.
    EXPECT_EQ(base.FindStyleByName(String::Create(u"Normal").get()), upper);
    // Only whole names count: "Heading" is a prefix of the stored "Heading 1" and must not match.
    EXPECT_EQ(base.FindStyleByName(String::Create(u"Heading").get()), nullptr);
    EXPECT_EQ(base.FindStyleByName(nullptr), nullptr);
}

// The document keeps two things apart: an indexed list of groups, and one slot each for the
// default bulleted and numbered group. The test fills the list first and then the slots.
TEST(RootDocumentServices, ListGroupsOfTheRootDocument)
{
    Ref<Document1> document = Document1::Create();
    DocumentBase& base = *document;
    Ref<DocumentListLevelGroup> first = DocumentListLevelGroup::Create(false, false);
    Ref<DocumentListLevelGroup> second = DocumentListLevelGroup::Create(false, false);
    Ref<DocumentListLevelGroup> absent = DocumentListLevelGroup::Create(false, false);
    EXPECT_EQ(base.AddListLevelGroup(first), 0u);
    EXPECT_EQ(base.AddListLevelGroup(second), 1u);
    EXPECT_EQ(base.GetListLevelGroupCount(), 2u);
    EXPECT_EQ(base.FindListLevelGroupIndex(second.get()), 1);
    // The result is signed so that -1 can mean "not in this document". An absent group must not be
    // mistaken for index 0.
    EXPECT_EQ(base.FindListLevelGroupIndex(absent.get()), -1);
    EXPECT_EQ(base.GetListLevelGroupAtIndex(1), second.get());
    EXPECT_EQ(base.GetListLevelGroupAtIndex(2), nullptr);

    // Two groups are already in the list, yet this slot is still empty: adding a group does not
    // choose a default one.
    EXPECT_EQ(base.GetBulletedListGroup(), nullptr);
    Ref<DocumentListLevelGroup> bulleted = DocumentHelper::GetBulletedListGroup();
    Ref<DocumentListLevelGroup> numbered = DocumentHelper::GetNumberedListGroup();
    document->SetBulletedListGroup_(bulleted.get());
    document->SetNumberedListGroup_(numbered.get());
    // The bulleted group is set again while the document already holds it. Both getters must still
    // give the groups that were set.
    document->SetBulletedListGroup_(bulleted.get());
    EXPECT_EQ(base.GetBulletedListGroup(), bulleted.get());
    EXPECT_EQ(base.GetNumberedListGroup(), numbered.get());
    // The document holds its own reference.
    uint32_t held = bulleted->RefCount();
    // Passing null empties the slot. The local reference keeps the group alive, so its count can
    // still be read after the document has let go, and it must have dropped by exactly one.
    document->SetBulletedListGroup_(nullptr);
    EXPECT_EQ(bulleted->RefCount(), held - 1);
}

TEST(RootDocumentServices, FallbacksWithoutAWordProcessingRoot)
{
    // Shape text not yet held by a drawing has no root document.
    Ref<EmbeddedDocument> orphan = EmbeddedDocument::Create();
    // Everything below relies on there being no root document, so this is an assertion that stops
    // the test.
    ASSERT_EQ(orphan->GetRootDocument(), nullptr);
    EXPECT_EQ(orphan->GetNamedStyleCount(), 0u);
    EXPECT_EQ(orphan->GetNamedStyle(0), nullptr);
    EXPECT_EQ(orphan->FindStyleByName(String::Create(u"Normal").get()), nullptr);
    EXPECT_EQ(orphan->GetBulletedListGroup(), nullptr);
    EXPECT_EQ(orphan->GetNumberedListGroup(), nullptr);
    // The returned 0 is also what a first successful add gives in a root document, so it does not
    // show that the group was stored. The count on the next line does: it stays 0.
    EXPECT_EQ(orphan->AddListLevelGroup(DocumentListLevelGroup::Create(false, false)), 0u);
    EXPECT_EQ(orphan->GetListLevelGroupCount(), 0u);
    EXPECT_EQ(orphan->GetListLevelGroupAtIndex(0), nullptr);
    EXPECT_EQ(orphan->FindListLevelGroupIndex(nullptr), -1);
}

// Reads the same bytes twice with the same options object, first without and then with a password,
// so the password is the only input that changes between the null result and the loaded document.
TEST(RootDocumentServices, ReaderOptionsCarryThePassword)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // The environment value is used only when it is set and not empty; otherwise the path built
    // into the test applies.
    std::string root = shared && *shared ? shared : KELMO_SHARED_DIR;
    std::ifstream in(root + "/corpus/poi/document/bug53475-password-is-solrcell.docx", std::ios::binary);
    if (!in)
        GTEST_SKIP() << "corpus is missing";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    Ref<DocumentUIInfo> options = DocumentUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    EXPECT_EQ(DOCXReaderWriter::DocumentFromDOCXData(data.get(), error.get(), options.get()), nullptr);
    options->SetPassword(String::Create(u"solrcell"));
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(data.get(), error.get(), options.get());
    ASSERT_TRUE(document);
    // The text is copied into a string of its own, so the search does not depend on how long the
    // result of GetText lives.
    std::u16string text(document->GetDocumentContent()->GetText()->View());
    EXPECT_NE(text.find(u"This is password protected Word document."), std::u16string::npos);
}

// Inserted text pushes comments that start after the insertion point and leaves one starting
// exactly at it in place. Three characters at offset 5 keep the first comment at 5 and move the
// second from 8 to 11.
TEST(RootDocumentServices, CommentsAfterAnInsertionMove)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    RefPtr<DocumentPosition> start = document->GetStartPosition();
    ASSERT_TRUE(start);
    ASSERT_TRUE(document->InsertText(*start, u"0123456789abcdef"));
    CommentX* atFive = document->AddComment(5, 7, String::Create(u"five").get());
    CommentX* atEight = document->AddComment(8, 10, String::Create(u"eight").get());
    ASSERT_TRUE(atFive && atEight);
    uint32_t fiveStart = atFive->GetGlyphOffset();
    uint32_t eightStart = atEight->GetGlyphOffset();
    ASSERT_EQ(fiveStart, 5u);
    ASSERT_EQ(eightStart, 8u);
    RefPtr<DocumentPosition> at = document->GetOffsetPosition(5);
    ASSERT_TRUE(at);
    ASSERT_TRUE(document->InsertText(*at, u"xyz"));
    EXPECT_EQ(atFive->GetGlyphOffset(), 5u);
    EXPECT_EQ(atEight->GetGlyphOffset(), 11u);
    // Confirms the offset against the text itself: characters 8 and 9, which the second comment
    // covered before, now sit at 11 and 12.
    EXPECT_EQ(content.GetText()->View().substr(11, 2), u"89");
}
