/*
 * Accepts rich-text runs only when they tile their text, and builds the font a run shows by laying
 * its masked properties over the cell's font.
 */
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"

namespace kelmo {

RefPtr<CellTextRuns> CellTextRuns::Create(Ref<String> text, std::vector<Run> runs)
{
    // next is where the following run must start. Runs (0, 3) and (3, 2) leave it at 5, so they
    // fit only a text of length 5. The 64-bit sum keeps large 32-bit lengths from wrapping round
    // to a false match.
    uint64_t next = 0;
    bool sets = false;
    for (const Run& run : runs) {
        if (run.start != next || run.length == 0 || (run.mask != 0 && !run.font))
            return nullptr;
        next += run.length;
        sets |= run.mask != 0;
    }
    if (!sets || next != text->Length())
        return nullptr;
    return adoptRef(new CellTextRuns(std::move(text), std::move(runs)));
}

Ref<CellFontFormat> CellTextRuns::FontOver(const Run& run, const CellFontFormat* base)
{
    // The setters below work on a fresh copy, so the cell's font stays unchanged.
    Ref<MutableCellFontFormat> font = base ? MutableCellFontFormat::Create(*base)
                                           : MutableCellFontFormat::Create(*CellFontFormat::CreateDefaultFontFormat());
    const CellFontFormat* own = run.font.get();
    if (!own || run.mask == 0)
        return font;
    const uint32_t mask = run.mask;
    // Family, charset and theme flags travel with the name; otherwise the cell's values would stay
    // attached to the run's font name.
    if (mask & kName) {
        font->SetFontName(own->GetFontName());
        font->SetFontFamily(own->GetFontFamily());
        font->SetCharset(own->GetCharset());
        font->SetThemeBodyFont(own->IsThemeBodyFont());
        font->SetThemeHeadingFont(own->IsThemeHeadingFont());
    }
    if (mask & kSize)
        font->SetFontSize(own->GetFontSize());
    if (mask & kColor)
        font->SetTextColor_(own->GetTextColor_());
    if (mask & kBold)
        font->SetBold(own->GetBold());
    if (mask & kItalic)
        font->SetItalic(own->GetItalic());
    if (mask & kUnderline)
        font->SetUnderlineType(own->GetUnderlineType());
    if (mask & kStrikethrough)
        font->SetStrikethrough(own->GetStrikethrough());
    if (mask & kOutline)
        font->SetOutline(own->GetOutline());
    if (mask & kShadow)
        font->SetShadow(own->GetShadow());
    if (mask & kVertAlign)
        font->SetFontVertAlign(own->GetFontVertAlign());
    return font;
}

} // namespace kelmo
