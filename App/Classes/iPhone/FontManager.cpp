#include "App/Classes/iPhone/FontManager.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/FontCollection.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <mutex>

namespace kelmo {

namespace {

struct FontManagerState {
    std::map<std::u16string, FontStyleVariation> fontNames;
    std::vector<Ref<String>> sortedKeys;
    std::vector<std::string> installedFaces; // sorted, for availability checks
    int32_t defaultIndex = -1;
};

FontManagerState& FontState()
{
    static FontManagerState* const s_state = new FontManagerState();
    return *s_state;
}

std::u16string FontKey(std::string_view name)
{
    return Unicode::DecodeUTF8Lossy(name);
}

bool FaceNameContains(std::u16string_view face, std::u16string_view part)
{
    return Unicode::FindIgnoringCase(face, part, 0) >= 0;
}

// The four faces of a family as the text layer resolves the family with each
// role's weight and slant, so that the face the list names is the face text
// is measured and drawn in (a face whose name the name rule misreads, such as
// "C059-BdIta" or "URWBookman-Light", or a role the family lacks, takes
// fontconfig's answer). Only faces of the family itself count: a family that
// is not installed has no faces.
FontStyleVariation ResolvedFaces(const std::string& family)
{
    std::vector<std::string> own = FontCollection::FontNamesForFamilyName(family);
    FontStyleVariation v;
    if (own.empty())
        return v;
    auto face = [&](uint32_t traits) -> RefPtr<String> {
        Ref<Font> font = Font::CreateWithUTF8(family, 12, traits);
        const std::string& name = font->postScriptName();
        if (std::find(own.begin(), own.end(), name) == own.end())
            return nullptr;
        return String::CreateFromUTF8Lossy(name);
    };
    v.setStandardFont(face(0).get());
    v.setBoldFont(face(FontTraitBold).get());
    v.setItalicFont(face(FontTraitItalic).get());
    v.setBoldItalicFont(face(FontTraitBold | FontTraitItalic).get());
    return v;
}

// The installed family that stands for Helvetica or Times: the one the font
// configuration's alias gives the name, so that the face named is the face
// drawn; without such an alias (fontconfig answers its fallback, as for a name
// it does not know), the first installed of the metric clones and their
// nearest kin (for the default family, else any installed family).
std::string StandIn(const std::string& name, std::initializer_list<const char*> candidates, bool orAnyInstalled)
{
    std::vector<std::string> installed = FontCollection::FamilyNames();
    const std::string aliased = Font::CreateWithUTF8(name, 12)->familyName();
    const std::string fallback = Font::CreateWithUTF8("kelmo no such family", 12)->familyName();
    if (!aliased.empty() && aliased != fallback
        && std::find(installed.begin(), installed.end(), aliased) != installed.end())
        return aliased;
    for (const char* candidate : candidates) {
        if (std::find(installed.begin(), installed.end(), candidate) != installed.end())
            return candidate;
    }
    return installed.empty() || !orAnyInstalled ? std::string() : installed.front();
}

} // namespace

FontStyleVariation FontStyleVariation::initWithFontVariationStrings(const std::vector<std::string>& faceNames)
{
    FontStyleVariation v;
    for (const std::string& face : faceNames) {
        Ref<String> name = String::CreateFromUTF8Lossy(face);
        std::u16string_view n = name->View();
        if (FaceNameContains(n, u"BoldItalic") || FaceNameContains(n, u"BoldOblique")
            || FaceNameContains(n, u"HeavyOblique"))
            v.m_boldItalic = name;
        else if (FaceNameContains(n, u"Italic") || FaceNameContains(n, u"Oblique"))
            v.m_italic = name;
        else if (FaceNameContains(n, u"Bold") || FaceNameContains(n, u"Heavy"))
            v.m_bold = name;
        else if (FaceNameContains(n, u"-Light") || FaceNameContains(n, u"-Black"))
            continue;
        else
            v.m_standard = name;
    }
    return v;
}

const std::vector<FontManager::RemappedFamily>& FontManager::RemappingTable()
{
    // Metric-compatible families keep the document's line breaks at scale
    // 1; the others keep the factor that matches their widths.
    static const std::vector<RemappedFamily> s_table = {
        { "Webdings", "OpenSymbol", 1.0f },
        { "Wingdings", "OpenSymbol", 1.0f },
        { "Symbol", "Standard Symbols PS", 1.0f },
        { "Bookman Old Style", "URW Bookman", 1.0f },
        { "Arial Black", "Liberation Sans", 1.15f },
        { "Calibri", "Carlito", 1.0f },
        { "Calibri Light", "Carlito", 1.0f },
        { "Corbel", "Liberation Sans", 0.95f },
        { "Cambria", "Caladea", 1.0f },
        { "Century", "C059", 1.0f },
        { "Garamond", "Liberation Serif", 1.0f },
        { "Rockwell", "Liberation Serif", 1.0f },
        { "Segoe UI Light", "Liberation Sans", 0.91f },
        { "Segoe UI", "Liberation Sans", 1.0f },
        { "Open Sans", "DejaVu Sans", 1.01f },
        { "Segoe Print", "Liberation Sans", 1.0f },
        { "Franklin Gothic Medium", "Liberation Sans", 0.91f },
        { "Century Gothic", "URW Gothic", 1.0f },
        { "Tahoma", "DejaVu Sans", 0.95f },
        { "Consolas", "Liberation Mono", 0.92f },
    };
    return s_table;
}

void FontManager::initialize()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        FontManagerState& state = FontState();
        for (const std::string& family : FontCollection::FamilyNames()) {
            state.fontNames[FontKey(family)] = ResolvedFaces(family);
            for (const std::string& face : FontCollection::FontNamesForFamilyName(family))
                state.installedFaces.push_back(face);
        }
        std::sort(state.installedFaces.begin(), state.installedFaces.end());
        // "Times" and "Helvetica" are the names documents and the app use
        // for the plain serif and sans-serif families: the faces the font
        // configuration's aliases give them (their metric clones).
        state.fontNames[u"Times"] = ResolvedFaces(StandIn("Times", { "Liberation Serif", "Nimbus Roman" }, false));
        state.fontNames[u"Helvetica"]
            = ResolvedFaces(StandIn("Helvetica", { "Liberation Sans", "Nimbus Sans", "DejaVu Sans" }, true));
        for (const RemappedFamily& row : RemappingTable()) {
            FontStyleVariation v = ResolvedFaces(row.installedFamily);
            v.setScale(row.scale);
            state.fontNames[FontKey(row.documentFamily)] = v;
        }
        for (const auto& entry : state.fontNames)
            state.sortedKeys.push_back(String::Create(entry.first));
        std::stable_sort(
            state.sortedKeys.begin(), state.sortedKeys.end(), [](const Ref<String>& a, const Ref<String>& b) {
                return Unicode::CompareIgnoringCase(a->View(), b->View()) < 0;
            });
    });
}

const std::vector<Ref<String>>& FontManager::allFontFamilyNames()
{
    initialize();
    return FontState().sortedKeys;
}

int32_t FontManager::defaultFontIndex()
{
    initialize();
    FontManagerState& state = FontState();
    if (state.defaultIndex < 0) {
        for (size_t i = 0; i < state.sortedKeys.size(); ++i) {
            if (state.sortedKeys[i]->Equals(u"Helvetica")) {
                state.defaultIndex = static_cast<int32_t>(i);
                break;
            }
        }
    }
    return state.defaultIndex;
}

int32_t FontManager::indexOfFontFamilyName(const String* name)
{
    initialize();
    if (!name)
        return defaultFontIndex();
    const auto& keys = FontState().sortedKeys;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i]->Equals(*name))
            return static_cast<int32_t>(i);
    }
    return defaultFontIndex();
}

const String* FontManager::fontFamilyNameFromIndex(int32_t index)
{
    initialize();
    const auto& keys = FontState().sortedKeys;
    if (index < 0 || static_cast<size_t>(index) >= keys.size())
        return nullptr;
    return keys[static_cast<size_t>(index)].get();
}

const FontStyleVariation* FontManager::variationForIndex(int32_t index)
{
    const String* family = fontFamilyNameFromIndex(index);
    if (!family)
        return nullptr;
    auto& names = FontState().fontNames;
    auto it = names.find(family->Str());
    return it == names.end() ? nullptr : &it->second;
}

RefPtr<String> FontManager::fontNameFromIndexAndStyle(int32_t index, bool bold, bool italic, float* fontSize)
{
    const FontStyleVariation* v = variationForIndex(index);
    if (!v || !v->HasFaces())
        v = variationForIndex(defaultFontIndex());
    if (!v)
        return nullptr;
    const String* face = bold && italic ? v->boldItalicFont()
        : bold                          ? v->boldFont()
        : italic                        ? v->italicFont()
                                        : v->standardFont();
    for (const String* fallback : { v->standardFont(), v->boldFont(), v->italicFont(), v->boldItalicFont() }) {
        if (face)
            break;
        face = fallback;
    }
    if (fontSize)
        *fontSize = static_cast<float>(*fontSize * v->scale());
    return face ? RefPtr<String>(face->Copy()) : nullptr;
}

bool FontManager::IsFontAvailable(const String& name)
{
    initialize();
    const FontManagerState& state = FontState();
    if (state.fontNames.count(name.Str()))
        return true;
    std::string utf8 = name.UTF8();
    return std::binary_search(state.installedFaces.begin(), state.installedFaces.end(), utf8);
}

void FontManager::refreshFontNamesWithFonts(
    const std::vector<Ref<String>>& fonts, Progress progress, Completion completion)
{
    RefPtr<String> missing;
    for (const Ref<String>& font : fonts) {
        if (!IsFontAvailable(*font)) {
            missing = font.get();
            break;
        }
    }
    RefPtr<String> error;
    if (missing) {
        Ref<MutableString> text = MutableString::Create(u"font download unavailable: ");
        text->Append(*missing);
        error = std::move(text);
    }
    // Reported on the main loop, after the current event, as a download's
    // end would be; nothing missing is complete at once.
    RunLoop::Main().Perform([progress, completion, error] {
        if (!error && progress)
            progress(1.0);
        if (completion)
            completion(error.get());
    });
}

} // namespace kelmo
