#pragma once

// What the review pane lists: a tracked change or a comment, with its place
// in the main text, its author and its time. The base answers "nothing"
// for every question; the kinds answer their own.

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Document1;
class DocumentRange;

class ReviewObjectBase : public Object {
public:
    static constexpr uint32_t kNoAuthor = 0xFFFFFFFF;

    Document1* GetDocument() const { return m_pDocument; }

    virtual RefPtr<ReviewObjectBase> Clone() const { return nullptr; }
    virtual void Copy(const ReviewObjectBase& other) { (void)other; }
    virtual uint32_t GetGlyphOffset() const { return 0; }
    virtual uint32_t GetGlyphLength() const { return 0; }
    virtual uint32_t GetLength() const { return 0; }
    virtual uint32_t GetAuthorIndex() const { return kNoAuthor; }
    // Borrowed; none when unknown.
    virtual Date* GetTimestamp() const { return nullptr; }
    // The object's text cut to at most maximum units; none without text.
    virtual RefPtr<String> GetDescription(uint32_t maximum) const
    {
        (void)maximum;
        return nullptr;
    }

    uint32_t GetGlyphOffsetAfterObject() const;
    // A new range over the object's glyphs in the main text (owned by the
    // caller); none without a content root.
    RefPtr<DocumentRange> GetRange() const;
    // Borrowed; none without an author.
    String* GetAuthor() const;
    // The first letter of each word of the author's name, at most nine;
    // a kind that keeps initials of its own answers those.
    virtual Ref<String> GetAuthorInitials() const;
    static Ref<String> InitialsOf(const String* name);

protected:
    explicit ReviewObjectBase(Document1* document) : m_pDocument(document) { }

    // Not owned: the document owns what lists its review objects.
    Document1* m_pDocument;
};

} // namespace kelmo
