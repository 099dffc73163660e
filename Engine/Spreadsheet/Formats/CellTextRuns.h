#pragma once

// The formatted runs of a cell's rich text, as its file stores them: each
// run a range of the text with a font. A run's font sets only what its mask
// says; the rest is the font the cell shows. The runs follow each other
// from 0 and cover the whole text they were made for, which they keep: a
// cell whose shown text is another (edited, formatted, cut) shows no runs.

#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CellTextRuns final : public Object {
public:
    enum : uint32_t {
        kName = 0x1,
        kSize = 0x2,
        kColor = 0x4,
        kBold = 0x8,
        kItalic = 0x10,
        kUnderline = 0x20,
        kStrikethrough = 0x40,
        kOutline = 0x80,
        kShadow = 0x100,
        kVertAlign = 0x200,
        // What a run's own properties always state: a flag they leave out
        // is off.
        kEffects = kBold | kItalic | kUnderline | kStrikethrough | kOutline | kShadow | kVertAlign,
    };

    struct Run {
        uint32_t start = 0;
        uint32_t length = 0;
        uint32_t mask = 0;
        // Null when the mask is 0.
        RefPtr<CellFontFormat> font;
    };

    // Runs over text; null unless they follow each other from 0, cover the
    // text exactly, none is empty and at least one sets something.
    static RefPtr<CellTextRuns> Create(Ref<String> text, std::vector<Run> runs);

    // Borrowed: the text the runs cover.
    String* GetText() const noexcept { return m_text.get(); }
    const std::vector<Run>& GetRuns() const noexcept { return m_runs; }
    // Whether these runs are for a cell that shows text.
    bool Covers(const String* text) const noexcept
    {
        return text && (text == m_text.get() || text->View() == m_text->View());
    }
    // The run's font over the cell's (null: the default font): what the run
    // sets, the cell's otherwise.
    static Ref<CellFontFormat> FontOver(const Run& run, const CellFontFormat* base);

private:
    CellTextRuns(Ref<String> text, std::vector<Run> runs) : m_text(std::move(text)), m_runs(std::move(runs)) { }

    Ref<String> m_text;
    std::vector<Run> m_runs;
};

} // namespace kelmo
