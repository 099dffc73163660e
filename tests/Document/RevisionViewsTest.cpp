// What "kelmo dump FILE tree" prints of revision records and bookmarks, on
// a hand-built document, against its golden file.

#include "DocumentViews.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace kelmo;

namespace revisionviews_test {

// Builds a small document in memory, dumps it as a tree and compares the text with a stored golden
// file. The builder attaches insert and delete records to runs of one paragraph, then adds
// bookmarks to the content, and the test passes the finished document to the dump. The golden file
// is read in binary, so line endings count in the comparison; a file that cannot be opened yields
// an empty string, not an error.
std::string RevisionGolden(const char* name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Document/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Keep new old": "new" inserted by Ana, "old" deleted by Bo (still
// shown as a hidden run), and two bookmarks, one never closed.
Ref<Document1> RevisedDocument()
{
    Ref<Document1> document = Document1::Create();
    uint32_t ana = document->GetOrAddAuthor(*String::Create(u"Ana"));
    uint32_t bo = document->GetOrAddAuthor(*String::Create(u"Bo"));
    DocumentContent& content = *document->GetDocumentContent();
    // Both casts are unchecked: they rely on a new document already holding a section in slot 0
    // whose object 0 is a paragraph.
    auto* paragraph = static_cast<Paragraph1*>(static_cast<Section1*>(content.GetChildSlot(0))->GetObject(0));
    paragraph->AddObject_(TextRun::Create(u"Keep "), BaseChildObject1::kAppend);
    Ref<TextRun> inserted = TextRun::Create(u"new ");
    inserted->m_pTrackInsertInfo = Quv_TrackChangeInfo::Create();
    inserted->m_pTrackInsertInfo->SetTrackChangeNumber(*document, 12);
    inserted->m_pTrackInsertInfo->SetAuthorIndex(ana);
    inserted->m_pTrackInsertInfo->SetTimestamp(Date::Create(1700000000));
    paragraph->AddObject_(inserted, BaseChildObject1::kAppend);
    Ref<HiddenTextRun> deleted = HiddenTextRun::Create(u"old");
    // The deletion goes in its own field, apart from the insert record used above. It gets no
    // timestamp, so the dump also meets a record without one.
    deleted->m_pTrackDeleteInfo_ = Quv_TrackChangeInfo::Create();
    deleted->m_pTrackDeleteInfo_->SetTrackChangeNumber(*document, 13);
    deleted->m_pTrackDeleteInfo_->SetAuthorIndex(bo);
    paragraph->AddObject_(deleted, BaseChildObject1::kAppend);
    // A record whose author the document does not list prints its index.
    Ref<TextRun> stray = TextRun::Create(u"!");
    stray->m_pTrackInsertInfo = Quv_TrackChangeInfo::Create();
    stray->m_pTrackInsertInfo->SetAuthorIndex(7);
    paragraph->AddObject_(stray, BaseChildObject1::kAppend);
    // The embedded quotes put characters in the dump that could be confused with delimiters around
    // a name.
    Ref<String> name = String::Create(u"start \"here\"");
    Ref<DocumentBookmark> first = DocumentBookmark::Create();
    first->SetID(1);
    first->SetName(name.get());
    first->SetStartGlyphOffset(0);
    first->SetEndGlyphOffset(4);
    content.AddBookmark_(first);
    Ref<DocumentBookmark> open = DocumentBookmark::Create();
    open->SetID(2);
    // Start and end are both 5, just past the five characters of "Keep ", and no name is set.
    open->SetStartGlyphOffset(5);
    open->SetEndGlyphOffset(5);
    content.AddBookmark_(open);
    content.ClearCache();
    return document;
}

} // namespace revisionviews_test

TEST(RevisionViews, TreeShowsRevisionRecordsAndBookmarks)
{
    Ref<Document1> document = revisionviews_test::RevisedDocument();
    EXPECT_EQ(tool::DumpTree(*document->GetDocumentContent()),
        revisionviews_test::RevisionGolden("views_tree_revisions.txt"));
}
