/*
 * Counts the words of a model by walking its content tree in order and joining the share of each
 * leaf and end mark to a running total. A leaf is measured afresh only when its characters differ
 * from those kept in m_leaves, while the join with the text before it is redone on every walk.
 * Count drives the walk, then thins out or drops the kept shares.
 */
#include "Engine/DOC/DocumentWordCount.h"

#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentIterator1.h"

#include <algorithm>

namespace kelmo {

class DocumentWordCountWalk final : public DocumentIterator1 {
public:
    explicit DocumentWordCountWalk(DocumentWordCount& counter) : m_counter(counter) { }

    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override
    {
        if (const char16_t end = DOCTextRule::EndCharacter(node, depth, index, count))
            Add(std::u16string_view(&end, 1));
    }

    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override
    {
        const std::u16string_view text = DOCTextRule::LeafText(node, depth, m_scratch);
        // Shares are keyed by the node's address alone, so the text comparison is also what
        // catches another node that later sits at the same address.
        DocumentWordCount::Share& share = m_counter.m_leaves[&node];
        if (share.pass == 0 || share.text != text) {
            share.text.assign(text);
            Measure(text, share);
            ++m_counter.m_countedAgain;
        }
        share.pass = m_counter.m_pass;
        ++leaves;
        Join(share, text.size());
    }

    void Add(std::u16string_view text)
    {
        DocumentWordCount::Share share;
        Measure(text, share);
        Join(share, text.size());
    }

    uint64_t length = 0;
    uint64_t words = 0;
    size_t leaves = 0;

private:
    static void Measure(std::u16string_view text, DocumentWordCount::Share& share)
    {
        share.words = 0;
        bool before = true;
        for (const char16_t c : text) {
            const bool space = DocHelper::IsTextWhitespace(c);
            share.words += !space && before;
            before = space;
        }
        share.firstIsWord = !text.empty() && !DocHelper::IsTextWhitespace(text.front());
        share.lastIsSpace = !text.empty() && DocHelper::IsTextWhitespace(text.back());
    }

    void Join(const DocumentWordCount::Share& share, size_t size)
    {
        // An empty text must leave m_afterSpace alone: its share has lastIsSpace false, which
        // would cost the next leaf a word start.
        if (size == 0)
            return;
        // Measure takes the first character as after white space, so one start is taken off when
        // the text before ended inside a word: "foo" then "bar baz" gives 1 + (2 - 1) = 2.
        words += share.words - (share.firstIsWord && !m_afterSpace ? 1 : 0);
        m_afterSpace = share.lastIsSpace;
        length += size;
    }

    DocumentWordCount& m_counter;
    std::u16string m_scratch;
    bool m_afterSpace = true;
};

bool DocumentWordCount::Count(Document1& model, uint32_t& words)
{
    m_countedAgain = 0;
    // Pass 0 marks a share never counted.
    if (++m_pass == 0) {
        m_leaves.clear();
        m_pass = 1;
    }
    DocumentWordCountWalk walk(*this);
    if (DocumentContent* content = model.GetDocumentContent())
        content->Iterate(walk);
    // Leaves gone since an earlier count are dropped once they are many.
    if (m_leaves.size() > 2 * walk.leaves + 64)
        std::erase_if(m_leaves, [this](const auto& entry) { return entry.second.pass != m_pass; });
    // A text this long is not kept twice: the next count walks it afresh.
    if (walk.length > kMaxKeptLength)
        m_leaves.clear();
    if (walk.length > DocHelper1::kMaxTextLength)
        return false;
    words = uint32_t(std::min<uint64_t>(walk.words, UINT32_MAX));
    return true;
}

} // namespace kelmo
