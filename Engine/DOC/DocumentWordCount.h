#pragma once

// The word count of a model's text, as DocHelper1::GetDocumentStats gives
// it with the marks counted as text, kept between counts: a word starts
// at a character other than white space after white space or at the
// text's start, so each leaf's share depends only on its own characters
// and the one before it. A count walks the tree, compares each leaf's
// characters with the ones it had last time and counts again only the
// leaves whose characters changed. Each leaf's characters are kept for
// that comparison (up to kMaxKeptLength in all).

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kelmo {

class BaseChildObject1;
class Document1;

class DocumentWordCount {
public:
    // False where the whole count refuses the text (longer than a new
    // document's text may be); words is then left alone.
    bool Count(Document1& model, uint32_t& words);
    void Clear() { m_leaves.clear(); }

    // The most characters kept between counts (64 MB of copies).
    static constexpr uint64_t kMaxKeptLength = uint64_t(32) << 20;

    // Leaves counted again (their characters new or changed) by the last
    // Count.
    uint32_t LeavesCountedAgain() const { return m_countedAgain; }

    struct Share {
        std::u16string text;
        // Word starts within the text, its first character taken as after
        // white space.
        uint32_t words = 0;
        bool firstIsWord = false;
        bool lastIsSpace = false;
        uint32_t pass = 0;
    };

private:
    friend class DocumentWordCountWalk;
    std::unordered_map<const BaseChildObject1*, Share> m_leaves;
    uint32_t m_pass = 0;
    uint32_t m_countedAgain = 0;
};

} // namespace kelmo
