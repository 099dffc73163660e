// DOCX open over arbitrary bytes through the DOCX reader/writer (a
// protected file with a fixed password) into the word-processing model, the
// model's lengths and text, its note and comment references, then what the package's wrappers read, the parts
// made on demand, and a save that must open again.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXContentReader.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/NoteContent.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Walk(DOCXDocument& package)
{
    DOCXStyles* styles = package.GetDOCXStyles();
    for (uint32_t i = 0; i < styles->GetStyleCount(); ++i) {
        auto* style = static_cast<DOCXStyle*>(styles->GetStyle(i));
        bool present = false;
        style->GetName();
        style->GetKeepNext(&present);
        style->GetFirstLeftMargin(&present);
        if (DOCXRunProperties* run = style->GetRunProperties()) {
            run->GetFontSize(&present);
            run->GetUnderlineStyle(&present);
            run->SetBold(true);
        }
        if (DOCXParagraphProperties* paragraph = style->GetParagraphProperties()) {
            paragraph->GetSpacingLineRuleType(&present);
            paragraph->GetNumberProperties()->SetValues(1, KSTR("1"));
        }
    }
    package.GetDefaultTabStop();
    package.GetNumbering()->GetAndUpdateNextListNumber_();
    package.GetFootnotes()->CreateNextFootnoteEntry(KSTR("note"));
    package.GetEndnotes()->GetNextEntryId();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    info->SetPassword(String::Create(u"password"));
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), info.get());
    if (!document)
        return 0;
    DOCXDocument* package = DOCXReaderWriter::GetDOCXDocument(document.get());
    Check(package != nullptr);
    DocumentContent* content = document->GetDocumentContent();
    Check(content->GetObjectCount() > 0);
    content->GetGlyphLength();
    content->GetText();
    // Each note and comment reference is one glyph, each note placed once.
    const std::vector<Ref<FootEndNote>>& notes = content->GetFootEndNotes();
    for (const Ref<FootEndNote>& note : notes) {
        Check(
            note->GetGlyphLength() == 1 && note->GetIndex() < notes.size() && note->GetNoteIndex() <= note->GetIndex());
        // Its content is a story of its own, held by the note.
        if (NoteContent* story = note->GetNoteContent(false)) {
            Check(story->GetParent() == note.get());
            story->GetGlyphLength();
            story->GetText();
        }
    }
    for (const Ref<CommentReference>& reference : content->GetCommentReferences())
        Check(reference->GetGlyphLength() == 1);
    // Each listed comment ends at its reference, in the text.
    for (const Ref<CommentX>& comment : document->GetComments()) {
        CommentReference* reference = comment->GetCommentReference();
        Check(reference && reference->GetDocumentContent() == content
            && comment->GetGlyphOffset() <= reference->GetGlyphOffset());
    }
    // The review listing, the original view and a search walk what was read.
    std::vector<Ref<ReviewObjectBase>> review;
    document->GetReviewObjectsInRange(review, 0, content->GetGlyphLength());
    document->GetOriginalDocument()->GetDocumentContent()->GetText();
    document->Search(String::Create(u"e").get());
    DOCXContentReader::NextCommentID(*package);
    Walk(*package);
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), info.get());
    // An entry that does not inflate or match its CRC fails the save.
    if (!saved)
        return 0;
    Ref<ErrorOb> againError = ErrorOb::Create();
    Check(DOCXReaderWriter::DocumentFromDOCXData(saved.get(), againError.get(), info.get()) != nullptr);
    return 0;
}
