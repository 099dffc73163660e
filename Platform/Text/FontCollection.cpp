/*
 * Asks fontconfig once for the installed faces and answers both lookups from the resulting table.
 * The first call to either function builds a map from family name to sorted faces; later calls
 * only read it, so threads need no further locking. Callers get copies of the names and cannot
 * disturb the shared table.
 */
#include "Platform/Text/FontCollection.h"

#include "Platform/Text/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

namespace kelmo::FontCollection {

namespace {

// Distances are absolute, so lighter and bolder faces count alike: weight 200 against regular 80
// gives 120, and weight 50 gives 30.
struct FontFace {
    std::string postScriptName;
    int widthDistance;
    int weightDistance;
};

struct Families {
    std::map<std::string, std::vector<FontFace>> faces;
};

const Families& InstalledFamilies()
{
    // Read once: the set of installed fonts does not change while we run.
    static Families* s_families = nullptr;
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        // Never freed, so references handed out stay valid until the process ends.
        auto* families = new Families();
        FcConfig* config = FontConfiguration::Current();
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_WIDTH, nullptr);
        // The empty pattern matches every font. If any input is null the set stays null, the loop
        // is skipped and the table is empty.
        FcFontSet* set = config && pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
                continue;
            FcChar8* name = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &name) != FcResultMatch || !name)
                name = nullptr;
            // These defaults stand when a face has no plain integer for the property, because a
            // failed get leaves its output untouched.
            int weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL;
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(set->fonts[i], FC_WIDTH, 0, &width);
            // The entry is made before the name check, so a family whose faces all lack a
            // PostScript name is still listed, with no faces.
            auto& faces = families->faces[reinterpret_cast<const char*>(family)];
            if (!name)
                continue;
            FontFace face { reinterpret_cast<const char*>(name), std::abs(width - FC_WIDTH_NORMAL),
                std::abs(weight - FC_WEIGHT_REGULAR) };
            // The same face may come from several files (OpenType and Type 1
            // copies); keep it once, at its plainest.
            auto same = std::find_if(
                faces.begin(), faces.end(), [&](const FontFace& f) { return f.postScriptName == face.postScriptName; });
            if (same == faces.end()) {
                faces.push_back(face);
            } else if (std::pair(face.widthDistance, face.weightDistance)
                < std::pair(same->widthDistance, same->weightDistance)) {
                *same = face;
            }
        }
        // With faces of (width, weight) distance (0, 0), (0, 120) and (25, 0), the order becomes
        // (25, 0), (0, 120), (0, 0).
        for (auto& [family, faces] : families->faces) {
            std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
                if (a.widthDistance != b.widthDistance)
                    return a.widthDistance > b.widthDistance;
                if (a.weightDistance != b.weightDistance)
                    return a.weightDistance > b.weightDistance;
                // Names are unique within a family by now, so this tie-break makes the order
                // independent of fontconfig's listing order.
                return a.postScriptName < b.postScriptName;
            });
        }
        // The table holds its own string copies, so the set can go. The configuration stays, as it
        // belongs to FontConfiguration.
        if (set)
            FcFontSetDestroy(set);
        if (objects)
            FcObjectSetDestroy(objects);
        if (pattern)
            FcPatternDestroy(pattern);
        s_families = families;
    });
    return *s_families;
}

} // namespace

std::vector<std::string> FamilyNames()
{
    std::vector<std::string> names;
    for (const auto& entry : InstalledFamilies().faces)
        names.push_back(entry.first);
    return names;
}

std::vector<std::string> FontNamesForFamilyName(const std::string& family)
{
    std::vector<std::string> names;
    const auto& faces = InstalledFamilies().faces;
    // The match is exact, byte for byte, so a name differing only in case finds nothing.
    auto it = faces.find(family);
    if (it == faces.end())
        return names;
    for (const FontFace& face : it->second)
        names.push_back(face.postScriptName);
    return names;
}

} // namespace kelmo::FontCollection
