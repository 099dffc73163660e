#pragma once

// The paragraphs of a DOC document's stories as its format counts them:
// a paragraph ends at a paragraph mark (13), a cell or row mark (7) or a
// page or section break (12); a 7 whose paragraph properties mark a table
// row's end (sprmPFTtp, sprmPFInnerTtp) is no paragraph. Field
// instructions and the field marks (19, 20, 21) are left out and results
// kept; a special character (sprmCFSpec) is one object (U+FFFC) unless it
// names a symbol (sprmCSymbol), which gives its character; a non-breaking
// hyphen (30) is U+2011 and an optional hyphen (31) is left out.

#include "Engine/DOC/DOCDocument.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {

// The field marks of a story as it is read: which fields are open and
// whether their instructions are still running (instruction text is no
// document text). Kept as a stack, so nesting costs no recursion.
class DOCFieldNesting {
public:
    // True for a field mark (begin 19, separator 20, end 21), taken here.
    bool Take(char16_t c)
    {
        if (c == 19) {
            m_fields.push_back(true);
            ++m_instructions;
            return true;
        }
        if (c == 20) {
            if (!m_fields.empty() && m_fields.back()) {
                m_fields.back() = false;
                --m_instructions;
            }
            return true;
        }
        if (c == 21) {
            if (!m_fields.empty()) {
                m_instructions -= m_fields.back() ? 1 : 0;
                m_fields.pop_back();
            }
            return true;
        }
        return false;
    }
    bool InInstructions() const { return m_instructions != 0; }

private:
    std::vector<bool> m_fields;
    size_t m_instructions = 0;
};

class DOCStoryText {
public:
    struct Paragraph {
        uint32_t index;
        uint32_t cp;
        // Characters shown, plus one for the mark.
        uint32_t length;
        // Tab 9, line breaks 11 and 14 kept as they are; other controls too.
        std::u16string text;
    };
    struct Story {
        DOCDocument::Story story;
        uint32_t cp;
        uint32_t length;
        std::vector<Paragraph> paragraphs;
        // Characters after the story's last mark.
        uint32_t trailing = 0;
    };
    static const char* StoryName(DOCDocument::Story story);
    // The story's paragraphs; its range is clipped to the text read.
    static Story ReadStory(DOCDocument& document, DOCDocument::Story story);
    // The same, each paragraph handed to each as it ends instead of kept.
    static Story ReadStory(
        DOCDocument& document, DOCDocument::Story story, const std::function<void(const Paragraph&)>& each);
};

} // namespace kelmo
