#pragma once

// A comment: a text by an author, with its time, over a range of the main
// text. The one-glyph CommentReference at the range's end holds it in the
// text (and keeps it alive, so that a reference put back by undo brings its
// comment back); the document lists the comments in order of their start.

#include "Engine/Document/Review/ReviewObjectBase.h"

#include <atomic>
#include <cstdint>

namespace kelmo {

class CommentReference;

class CommentX final : public ReviewObjectBase {
public:
    // A comment of the document starting at the glyph offset: no author,
    // time, text or reference yet.
    static Ref<CommentX> Create(Document1* document, uint32_t start);

    // Author index and time (now).
    void Setup(uint32_t authorIndex);
    void Update();

    RefPtr<ReviewObjectBase> Clone() const override;
    // The author, the shared time, the initials and the text.
    void Copy(const ReviewObjectBase& other) override;

    // The start in the main text; the end is where the reference stands.
    uint32_t GetGlyphOffset() const override { return m_ulStart; }
    void SetGlyphOffset_(uint32_t start)
    {
        m_ulStart = start;
        NoteChange();
    }
    uint32_t GetGlyphLength() const override;
    uint32_t GetLength() const override { return GetGlyphLength(); }
    uint32_t GetAuthorIndex() const override { return m_uiAuthorIndex; }
    void SetAuthorIndex(uint32_t index) { m_uiAuthorIndex = index; }
    Date* GetTimestamp() const override { return m_pdtTimestamp_.get(); }
    void SetTimestamp(RefPtr<Date> date) { m_pdtTimestamp_ = std::move(date); }
    RefPtr<String> GetDescription(uint32_t maximum) const override;
    // The initials the file gave the comment, else the author's.
    Ref<String> GetAuthorInitials() const override;
    // Borrowed; none when the file gave no initials (an empty value is
    // none too: the author's are shown then).
    String* GetStoredInitials() const { return m_psInitials.get(); }
    void SetStoredInitials(const String* initials);

    // Borrowed; none for a comment without text.
    String* GetText() const { return m_psText.get(); }
    // A copy of the text; none leaves the comment without text.
    void SetText(const String* text);

    // Borrowed: the paragraph owns the reference.
    CommentReference* GetCommentReference() const { return m_pCommentReference; }
    void SetCommentReference(CommentReference* reference)
    {
        m_pCommentReference = reference;
        NoteChange();
    }

    // Counts the changes of any comment's start or reference and of any
    // document's list of comments: a cache of comment extents keys on it
    // (with the offsets' epoch).
    static uint64_t Changes() { return s_changes.load(std::memory_order_relaxed); }
    static void NoteChange() { s_changes.fetch_add(1, std::memory_order_relaxed); }

    // The comment's id in a DOCX package it was read from or written to.
    uint32_t m_uiCommentID = 0;
    // The DOCX layer's objects for the comment (markers, reference run,
    // the "w:comment" element); none until it sets them.
    RefPtr<Object> m_pDOCXCommentStartMarker;
    RefPtr<Object> m_pDOCXCommentEndMarker;
    RefPtr<Object> m_pDOCXCommentReferenceRun;
    RefPtr<Object> m_pXMLCommentContentTag;

private:
    CommentX(Document1* document, uint32_t start) : ReviewObjectBase(document), m_ulStart(start) { }

    uint32_t m_uiAuthorIndex = kNoAuthor;
    RefPtr<Date> m_pdtTimestamp_;
    uint32_t m_ulStart;
    RefPtr<String> m_psText;
    RefPtr<String> m_psInitials;
    CommentReference* m_pCommentReference = nullptr;
    static inline std::atomic<uint64_t> s_changes { 0 };
};

} // namespace kelmo
