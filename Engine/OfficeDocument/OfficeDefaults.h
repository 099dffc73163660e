#pragma once

// The engine-wide formatting used when nothing else is set: character
// styles start from its flags and highlight and fall back to its font name
// and size, paragraph margins start from its margins, and a document
// without theme fonts answers its font name. One instance, made on first
// use and made again with the defaults after CleanupOfficeDefaults. Main
// thread only, like the rest of the engine.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class OfficeDefaults final : public Object {
public:
    // The singleton, borrowed; made with the defaults when there is none.
    static OfficeDefaults* GetOfficeDefaults();
    // Releases the singleton; the next GetOfficeDefaults makes a fresh one.
    static void CleanupOfficeDefaults();
    // The class field itself, borrowed (null before first use).
    static OfficeDefaults* get_pOfficeDefaults();
    // Replaces the singleton (null releases it).
    static void set_pOfficeDefaults(RefPtr<OfficeDefaults> defaults);
    // A detached instance with the defaults, for set_pOfficeDefaults.
    static Ref<OfficeDefaults> Create() { return adoptRef(new OfficeDefaults()); }

    bool GetBold() const { return m_bBold; }
    void SetBold(bool value) { m_bBold = value; }
    bool GetItalic() const { return m_bItalic; }
    void SetItalic(bool value) { m_bItalic = value; }
    bool GetUnderline() const { return m_bUnderline; }
    void SetUnderline(bool value) { m_bUnderline = value; }
    bool GetStrikethrough() const { return m_bStrikethrough; }
    void SetStrikethrough(bool value) { m_bStrikethrough = value; }

    // Engine RGBA.
    uint32_t GetTextColor() const { return m_colText; }
    void SetTextColor(uint32_t color) { m_colText = color; }
    uint32_t GetHighlightColor() const { return m_colHighlight; }
    void SetHighlightColor(uint32_t color) { m_colHighlight = color; }

    // Points.
    double GetFontSize() const { return m_fontSize; }
    void SetFontSize(double size, bool /*unused*/ = false) { m_fontSize = size; }

    // The name with a reference for the caller, or null.
    RefPtr<String> GetFontName() const { return m_psFontName; }
    // The same, borrowed: the singleton keeps its own reference.
    String* GetFontName_() const { return m_psFontName.get(); }
    // Shares the string; null leaves no font name.
    void SetFontName(RefPtr<String> name)
    {
        if (name.get() != m_psFontName.get())
            m_psFontName = std::move(name);
    }

    // Inches; the paragraph values have no setters.
    double GetParagraphLeftMargin() const { return m_luParagraphLeftMargin; }
    double GetParagraphTopMargin() const { return m_luParagraphTopMargin; }
    bool GetParagraphTopMarginIsPercentage() const { return m_bParagraphTopMarginIsPercentage; }
    double GetParagraphRightMargin() const { return m_luParagraphRightMargin; }
    double GetParagraphBottomMargin() const { return m_luParagraphBottomMargin; }
    bool GetParagraphBottomMarginIsPercentage() const { return m_bParagraphBottomMarginIsPercentage; }
    double GetParagraphLineSpacing() const { return m_dParagraphLineSpacing; }
    int32_t GetParagraphLineSpacingType() const { return m_bParagraphLineSpacingType; }
    double GetParagraphLineSpacingReduction() const { return m_dParagraphLineSpacingReduction; }

private:
    OfficeDefaults();

    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikethrough = false;
    double m_fontSize = 11;
    RefPtr<String> m_psFontName;
    // White with alpha 0: no highlight.
    uint32_t m_colHighlight = 0xFFFFFF00;
    // Opaque black.
    uint32_t m_colText = 0x000000FF;
    double m_luParagraphLeftMargin = 0;
    double m_luParagraphTopMargin = 0;
    bool m_bParagraphTopMarginIsPercentage = false;
    double m_luParagraphRightMargin = 0;
    // 10 points.
    double m_luParagraphBottomMargin = 10.0 / 72.0;
    bool m_bParagraphBottomMarginIsPercentage = false;
    double m_dParagraphLineSpacing = 1;
    int32_t m_bParagraphLineSpacingType = 0;
    double m_dParagraphLineSpacingReduction = 0;
};

} // namespace kelmo
