#include "Engine/Document/Editing/DocSearchResults.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include <algorithm>

namespace kelmo {

// ---- DocSearchResult ----

DocSearchResult::DocSearchResult(DocSearchResults* results, uint32_t index, Ref<DocumentRange> range)
    : OfficeSearchResult(results, index),
      m_position(std::move(range))
{
}

Ref<DocSearchResult> DocSearchResult::Create(DocSearchResults* results, uint32_t index, Ref<DocumentRange> range)
{
    return adoptRef(new DocSearchResult(results, index, std::move(range)));
}

// ---- DocSearchResults ----

Ref<DocSearchResults> DocSearchResults::Create(RefPtr<OfficeSearchCriteria> criteria, DocumentBase* document)
{
    return adoptRef(new DocSearchResults(std::move(criteria), document));
}

Ref<String> DocSearchResults::BuildSearchText(DocumentBase& document, std::vector<uint32_t>* paragraphOffsets)
{
    DocumentContent* content = document.GetDocumentContent();
    if (!content)
        return String::Create();
    // One unit per glyph: spaces first, then every visible run's text at
    // its place. A field shows its result only.
    std::u16string text(content->GetGlyphLength(), u' ');
    std::vector<BaseChildObject1*> work { content };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsKind(NodeKind::TextRun)) {
            auto* run = static_cast<TextRun*>(node);
            uint32_t offset = run->GetGlyphOffset();
            std::u16string_view units = run->GetText_()->View();
            if (offset < text.size())
                std::copy_n(units.begin(), std::min<size_t>(units.size(), text.size() - offset), text.begin() + offset);
            continue;
        }
        if (node->IsParagraph() && paragraphOffsets)
            paragraphOffsets->push_back(node->GetGlyphOffset());
        if (node->IsKind(NodeKind::Field)) {
            if (BaseChildObject1* result = static_cast<Quv_Field*>(node)->GetResult())
                work.push_back(result);
            continue;
        }
        for (uint32_t i = node->GetChildSlotCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
    // Nested paragraphs (cells) come in walk order, which is document order.
    return String::Create(std::move(text));
}

RefPtr<OfficeSearchResult> DocSearchResults::CreateSearchResult(TextSelection* selection)
{
    DocumentContent* content = m_pDocument ? m_pDocument->GetDocumentContent() : nullptr;
    if (!selection || !content)
        return nullptr;
    uint64_t start = selection->m_ulParagraphGlyphOffset + selection->m_uiStart;
    uint64_t end = start + selection->m_uiLength;
    if (end > INT32_MAX)
        return nullptr;
    return DocSearchResult::Create(
        this, GetResultCount(), DocumentRange::Create(content, static_cast<int32_t>(start), static_cast<int32_t>(end)));
}

RefPtr<OfficeSearchResult> DocSearchResults::Replace(OfficeSearchResult* result, String* replacement)
{
    auto* found = dynamic_cast<DocSearchResult*>(result);
    if (!found || found->m_pSearchResults != this || !m_pDocument)
        return nullptr;
    InternalCallsScope<DocumentBase> scope(*m_pDocument);
    Ref<DocumentPosition> start = found->GetRange()->GetStart()->Clone();
    Ref<DocumentPosition> end = found->GetRange()->GetEnd()->Clone();
    m_pDocument->ReplaceContent(*start, *end, replacement ? replacement->View() : std::u16string_view());
    RefPtr<DocSearchResults> fresh = m_pDocument->DoSearch(GetSearchCriteria());
    uint32_t b = GetResultCount();
    uint32_t k = found->m_uiIndex;
    uint32_t d = fresh ? fresh->GetResultCount() : 0;
    // The results after the replaced one line up with the end of the
    // fresh list; those before it did not move.
    for (uint32_t i = 0; k + 1 + i < b && i < d; ++i) {
        DocumentRange* target = GetDocResultAt(b - 1 - i)->GetRange();
        DocumentRange* source = fresh->GetDocResultAt(d - 1 - i)->GetRange();
        target->GetStart()->SetOffsetFromStart(source->GetStart()->GetOffsetFromStart());
        target->GetEnd()->SetOffsetFromStart(source->GetEnd()->GetOffsetFromStart());
        target->GetStart()->ClearCache();
        target->GetEnd()->ClearCache();
    }
    RemoveSearchResultAt(k);
    // Occurrences the replacement itself brought beyond the one it may
    // hold come in at its place, in order.
    if (d > b) {
        for (uint32_t j = 0; j < d - b; ++j) {
            DocSearchResult* source = fresh->GetDocResultAt(k + j);
            if (!source)
                break;
            InsertSearchResultAt(k + j, DocSearchResult::Create(this, k + j, source->GetRange()->Clone()));
        }
    }
    RenumberSearchResults();
    m_pDocument->SetDirty();
    return nullptr;
}

uint32_t DocSearchResults::ReplaceAll(String* replacement)
{
    if (!m_pDocument)
        return 0;
    InternalCallsScope<DocumentBase> scope(*m_pDocument);
    const std::u16string_view with = replacement ? replacement->View() : std::u16string_view();
    // In order, so undo walks back from the last; each later result moves
    // by what the replacements before it changed the length, measured.
    int64_t moved = 0;
    const uint32_t count = GetResultCount();
    for (uint32_t i = 0; i < count; ++i) {
        DocumentRange* range = GetDocResultAt(i)->GetRange();
        Ref<DocumentPosition> start = range->GetStart()->Clone();
        Ref<DocumentPosition> end = range->GetEnd()->Clone();
        start->SetOffsetFromStart(static_cast<int32_t>(start->GetOffsetFromStart() + moved));
        end->SetOffsetFromStart(static_cast<int32_t>(end->GetOffsetFromStart() + moved));
        start->ClearCache();
        end->ClearCache();
        const int64_t before = m_pDocument->GetGlyphLength();
        m_pDocument->ReplaceContent(*start, *end, with);
        moved += int64_t(m_pDocument->GetGlyphLength()) - before;
    }
    while (GetResultCount())
        RemoveSearchResultAt(GetResultCount() - 1);
    if (count)
        m_pDocument->SetDirty();
    return count;
}

// ---- DocumentBase's search ----

RefPtr<DocSearchResults> DocumentBase::Search(const String* text)
{
    if (!text)
        return nullptr;
    InternalCallsScope<DocumentBase> scope(*this);
    Ref<OfficeSearchCriteria> criteria = OfficeDocumentHelper::CreateSearchCriteria(text, true);
    return DoSearch(criteria.get());
}

RefPtr<DocSearchResults> DocumentBase::DoSearch(OfficeSearchCriteria* criteria)
{
    Ref<DocSearchResults> results = DocSearchResults::Create(criteria, this);
    std::vector<uint32_t> offsets;
    Ref<String> text = DocSearchResults::BuildSearchText(*this, &offsets);
    OfficeDocumentHelper::TextBoundaries boundaries;
    boundaries.reserve(offsets.size() + 1);
    // Text before the first paragraph (none in practice) still maps.
    if (offsets.empty() || offsets.front() != 0)
        boundaries.push_back(TextBoundary::Create(0, this, GetDocumentContent(), 0));
    for (uint32_t offset : offsets)
        boundaries.push_back(TextBoundary::Create(offset, this, GetDocumentContent(), offset));
    OfficeDocumentHelper::DoSearch(criteria, results.get(), text.get(), boundaries);
    return results;
}

} // namespace kelmo
