#include "ReviewViews.h"

#include "DocumentViews.h"

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <algorithm>

namespace kelmo::tool {

namespace {

std::string ReviewDate(Date* date, bool zone)
{
    if (!date)
        return "";
    std::string text = OpenXMLHelper::StringFromDate(date)->UTF8();
    if (!zone && !text.empty() && text.back() == 'Z')
        text.pop_back();
    return text;
}

std::string ReviewText(const ReviewObjectBase& object)
{
    RefPtr<String> text = object.GetDescription(0x7FFFFFFF);
    return text ? text->UTF8() : std::string();
}

} // namespace

TextPlaces::TextPlaces(BaseChildObject1& content)
{
    std::vector<BaseChildObject1*> paragraphs = ParagraphsInTextOrder(content);
    m_starts.reserve(paragraphs.size());
    m_ends.reserve(paragraphs.size());
    for (BaseChildObject1* paragraph : paragraphs) {
        m_starts.push_back(paragraph->GetGlyphOffset());
        m_ends.push_back(paragraph->GetGlyphOffsetAfterContent());
    }
    m_ordered = std::is_sorted(m_starts.begin(), m_starts.end()) && std::is_sorted(m_ends.begin(), m_ends.end());
}

TextPlace TextPlaces::At(uint32_t offset) const
{
    // The first paragraph holding the offset, else the last one starting
    // at or before it; in text order the starts and ends only grow, so both
    // are found by halving.
    if (m_ordered) {
        auto count = static_cast<size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin());
        if (count == 0)
            return {};
        auto first = static_cast<size_t>(
            std::lower_bound(m_ends.begin(), m_ends.begin() + static_cast<std::ptrdiff_t>(count), offset)
            - m_ends.begin());
        size_t i = first < count ? first : count - 1;
        return { static_cast<uint32_t>(i), offset - m_starts[i] };
    }
    TextPlace place;
    for (uint32_t i = 0; i < m_starts.size(); ++i) {
        uint32_t start = m_starts[i];
        if (start <= offset && offset <= m_ends[i])
            return { i, offset - start };
        if (start <= offset)
            place = { i, offset - start };
    }
    return place;
}

std::vector<Ref<ReviewObjectBase>> ListReviewObjects(Document1& document)
{
    std::vector<Ref<ReviewObjectBase>> list;
    document.GetReviewObjectsInRange(list, 0, document.GetGlyphLength());
    return list;
}

std::string DumpReviewObjects(Document1& document)
{
    DocumentContent* content = document.GetDocumentContent();
    std::vector<Ref<ReviewObjectBase>> list = ListReviewObjects(document);
    if (!content || list.empty())
        return "";
    std::string out = "review\n";
    TextPlaces places(*content);
    uint32_t number = 0;
    for (const Ref<ReviewObjectBase>& object : list) {
        out += "  " + std::to_string(++number);
        if (auto* change = dynamic_cast<TrackChangeObject*>(object.get())) {
            Quv_TrackChangeInfo* info = change->GetTrackChangeInfo();
            out += " change " + std::to_string(info ? info->GetTrackChangeNumber() : 0)
                + (change->IsDelete() ? " delete" : " insert");
        } else {
            out += " comment";
        }
        String* author = object->GetAuthor();
        std::string date = ReviewDate(object->GetTimestamp(), true);
        TextPlace place = places.At(object->GetGlyphOffset());
        out += " " + (author ? PlainQuoted(author->View()) : std::string("-")) + " " + (date.empty() ? "-" : date) + " "
            + std::to_string(place.paragraph) + ":" + std::to_string(place.offset) + " "
            + std::to_string(object->GetGlyphLength()) + " ";
        RefPtr<String> text = object->GetDescription(0x7FFFFFFF);
        out += text ? PlainQuoted(text->View()) : std::string("-");
        out += "\n";
    }
    return out;
}

std::string ReviewJsonFields(Document1& document)
{
    DocumentContent* content = document.GetDocumentContent();
    std::string changes;
    std::string comments;
    for (const Ref<ReviewObjectBase>& object : ListReviewObjects(document)) {
        String* author = object->GetAuthor();
        std::string who = author ? JsonQuoted(author->UTF8()) : std::string("null");
        if (auto* change = dynamic_cast<TrackChangeObject*>(object.get())) {
            changes += std::string(changes.empty() ? "" : ", ") + "{\"type\": \""
                + (change->IsDelete() ? "delete" : "insert") + "\", \"author\": " + who
                + ", \"text\": " + JsonQuoted(ReviewText(*object)) + "}";
            continue;
        }
        auto* comment = static_cast<CommentX*>(object.get());
        std::string date = ReviewDate(comment->GetTimestamp(), false);
        std::string anchor;
        if (content && comment->GetGlyphLength()) {
            Ref<String> glyphs = content->GetTextInRange(
                comment->GetGlyphOffset(), comment->GetGlyphOffset() + comment->GetGlyphLength());
            std::u16string kept;
            for (char16_t c : glyphs->View())
                kept.push_back(c == 13 || c == 7 ? u'\n' : c == 0 ? u' ' : c);
            anchor = String::Create(std::move(kept))->UTF8();
        }
        comments += std::string(comments.empty() ? "" : ", ") + "{\"author\": " + who
            + ", \"initials\": " + JsonQuoted(comment->GetAuthorInitials()->UTF8())
            + ", \"date\": " + (date.empty() ? std::string("null") : JsonQuoted(date))
            + ", \"text\": " + (comment->GetText() ? JsonQuoted(comment->GetText()->UTF8()) : std::string("null"))
            + ", \"anchor_text\": " + JsonQuoted(anchor) + "}";
    }
    return ReviewJsonFieldsOf(changes, comments);
}

std::string ReviewJsonFieldsOf(const std::string& changes, const std::string& comments)
{
    return ", \"tracked_changes\": [" + changes + "], \"comments\": [" + comments + "]";
}

std::vector<FoundOccurrence> FindInDocument(DocumentBase& document, const String& text)
{
    std::vector<FoundOccurrence> found;
    DocumentContent* content = document.GetDocumentContent();
    RefPtr<DocSearchResults> results = document.Search(&text);
    if (!content || !results)
        return found;
    TextPlaces places(*content);
    for (uint32_t i = 0; i < results->GetResultCount(); ++i) {
        DocumentRange* range = results->GetDocResultAt(i)->GetRange();
        int64_t start = range->GetStart()->GetGlyphOffset();
        int64_t end = range->GetEnd()->GetGlyphOffset();
        if (start < 0 || end < start)
            continue;
        TextPlace place = places.At(static_cast<uint32_t>(start));
        found.push_back({ place.paragraph, place.offset, static_cast<uint32_t>(end - start) });
    }
    return found;
}

} // namespace kelmo::tool
