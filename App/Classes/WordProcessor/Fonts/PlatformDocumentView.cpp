#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"

#include "App/Classes/iPhone/FontManager.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/GlyphShaper.h"

#include <algorithm>
#include <cmath>

namespace kelmo::wp {

namespace {

class PlatformViewFont final : public ViewFont {
public:
    static Ref<PlatformViewFont> Create(Ref<Font> font) { return adoptRef(new PlatformViewFont(std::move(font))); }
    const Font& font() const noexcept { return *m_font; }

protected:
    // Shaped straight, as the text layer measures a string on one line: the
    // model's word cache is the one in front of it.
    TextSize measureOnOneLine(std::u16string_view text) const override
    {
        const double units = GlyphShaper::WidthInUnits(m_font->face(), m_font->symbolEncoding(), text);
        return { units * m_font->pointSize() / m_font->unitsPerEm(), m_font->lineHeight() };
    }
    bool prefixWidths(std::u16string_view text, std::vector<double>& widths) const override
    {
        if (!GlyphShaper::PrefixWidthsInUnits(m_font->face(), m_font->symbolEncoding(), text, widths))
            return false;
        // As measureOnOneLine scales a sum: the same width to the bit.
        for (double& width : widths)
            width = width * m_font->pointSize() / m_font->unitsPerEm();
        return true;
    }
    bool prefixWidthsKept(
        std::u16string_view text, std::vector<double>& widths, std::unique_ptr<PrefixState>& state) const override
    {
        auto kept = std::make_unique<KeptShaping>();
        if (!GlyphShaper::MakePrefixShaping(m_font->face(), m_font->symbolEncoding(), text, kept->shaping))
            return false;
        widths.resize(kept->shaping.widths.size());
        Scale(kept->shaping.widths, 0, widths);
        state = std::move(kept);
        return true;
    }
    bool splicePrefixWidths(std::u16string_view before, std::u16string_view after, std::vector<double>& widths,
        PrefixState& state) const override
    {
        auto* kept = dynamic_cast<KeptShaping*>(&state);
        size_t firstChanged = 0;
        if (!kept || widths.size() != before.size() + 1
            || !GlyphShaper::SplicePrefixShaping(
                m_font->face(), m_font->symbolEncoding(), before, after, kept->shaping, firstChanged))
            return false;
        // Below the first change the widths stay: only the rest is scaled.
        widths.resize(kept->shaping.widths.size());
        Scale(kept->shaping.widths, firstChanged, widths);
        return true;
    }

private:
    struct KeptShaping final : PrefixState {
        GlyphShaper::PrefixShaping shaping;
    };
    void Scale(const std::vector<double>& units, size_t from, std::vector<double>& widths) const
    {
        for (size_t i = from; i < units.size(); ++i)
            widths[i] = units[i] * m_font->pointSize() / m_font->unitsPerEm();
    }
    explicit PlatformViewFont(Ref<Font> font) : ViewFont(font->descent()), m_font(std::move(font)) { }
    Ref<Font> m_font;
};

// The family a document family of the app's list is drawn in: the installed
// family its row remaps it to, whose widths the row's size factor fits,
// where fontconfig would resolve the name elsewhere (its own fallback for a
// name it does not know); otherwise the name itself, as fontconfig finds it
// (Helvetica: Liberation Sans under the project's fonts, the face other
// programs lay the same text out in; a symbol family keeps its name, which
// tells the font its symbol codes).
RefPtr<String> DrawnFamily(const String& family)
{
    const std::string name = family.UTF8();
    for (const FontManager::RemappedFamily& row : FontManager::RemappingTable()) {
        if (name != row.documentFamily)
            continue;
        const FontStyleVariation* installed = FontManager::variationForIndex(
            FontManager::indexOfFontFamilyName(String::CreateFromLatin1(row.installedFamily).get()));
        if (installed && installed->HasFaces() && Font::CreateWithUTF8(name, 12)->familyName() != row.installedFamily)
            return String::CreateFromLatin1(row.installedFamily);
        break;
    }
    return family.Copy();
}

// The family and the size in points the style asks for at the zoom: the
// family the model's font list names, drawn as DrawnFamily says, at the
// list's size factor.
std::pair<RefPtr<String>, double> FaceOfStyle(const StyleObject& style, double scale)
{
    const String* family = FontDisplayNameFromIndex(style.fontNameIndex);
    if (!family)
        family = FontDisplayNameFromIndex(DefaultFontIndex());
    double factor = 1;
    if (const FontStyleVariation* variation
        = FontManager::variationForIndex(FontManager::indexOfFontFamilyName(family)))
        factor = variation->scale();
    // A size read from another program's record is measured within what a
    // font takes: 1 to 1638 points (12 for no number).
    const double size = std::isnan(style.fontSize) ? 12.0 : std::clamp(style.fontSize, 1.0, 1638.0);
    double points = size * factor * scale;
    if (!std::isfinite(points) || points < 0)
        points = 0;
    return { family ? DrawnFamily(*family) : nullptr, Font::ClampSize(points) };
}

RefPtr<String> AppFaceName(int32_t index, bool bold, bool italic)
{
    return FontManager::fontNameFromIndexAndStyle(index, bold, italic, nullptr);
}

const FontList kAppFontList = {
    &FontManager::defaultFontIndex,
    &FontManager::fontFamilyNameFromIndex,
    &FontManager::indexOfFontFamilyName,
    &AppFaceName,
};

} // namespace

void RegisterAppFontList() noexcept
{
    SetFontList(&kAppFontList);
}

RefPtr<ViewFont> PlatformDocumentView::FontFromStyle(const StyleObject& style)
{
    const auto values = std::make_tuple(style.fontNameIndex, style.bold, style.italic, style.fontSize);
    if (auto found = m_fontsOfStyles.find(values); found != m_fontsOfStyles.end())
        return found->second.get();
    auto [face, points] = FaceOfStyle(style, m_scale);
    // Bold and italic faces of one family are fonts of their own.
    auto key = std::make_tuple(face ? std::u16string(face->View()) : std::u16string(), points,
        (style.bold ? FontTraitBold : 0u) | (style.italic ? FontTraitItalic : 0u));
    if (auto found = m_fonts.find(key); found != m_fonts.end()) {
        m_fontsOfStyles.emplace(values, found->second);
        return found->second.get();
    }
    Ref<ViewFont> font = PlatformViewFont::Create(Font::Create(face.get(), points, std::get<2>(key)));
    m_fonts.emplace(std::move(key), font);
    m_fontsOfStyles.emplace(values, font);
    return font;
}

void PlatformDocumentView::setScaleFactor(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_fontsOfStyles.clear();
}

const Font* PlatformDocumentView::PlatformFontOf(const ViewFont* font)
{
    auto* platform = dynamic_cast<const PlatformViewFont*>(font);
    return platform ? &platform->font() : nullptr;
}

std::string PlatformDocumentView::FontFileOfStyle(const StyleObject& style)
{
    RefPtr<ViewFont> font = FontFromStyle(style);
    return font ? static_cast<PlatformViewFont&>(*font).font().face().filePath : std::string();
}

} // namespace kelmo::wp
