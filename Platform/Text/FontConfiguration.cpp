/*
 * Chooses and loads one fontconfig configuration on first use, then keeps returning that same
 * pointer. The embedded configuration is tried only when the environment names none, and
 * fontconfig's own loading covers the remaining cases. Both public functions go through the same
 * once-only step, so either may be called first.
 */
#include "Platform/Text/FontConfiguration.h"

#include "Platform/Foundation/EmbeddedResources.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace kelmo::FontConfiguration {

namespace {

struct State {
    FcConfig* config = nullptr;
    bool project = false;
};

// A variable that is set but empty counts as unset.
bool EnvironmentNamesConfiguration()
{
    for (const char* name : { "FONTCONFIG_FILE", "FONTCONFIG_PATH" }) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// Gives null when the resource is absent, does not parse or its fonts cannot be built; the caller
// then falls back. The table ends at an entry with a null name.
FcConfig* LoadProjectConfiguration()
{
    for (const EmbeddedResource* r = EmbeddedResources(); r->name; ++r) {
        if (kResourceName != r->name)
            continue;
        FcConfig* config = FcConfigCreate();
        if (!config)
            return nullptr;
        // The generated resource ends with one zero byte, as the parser needs.
        std::string text(r->data, r->size);
        // Parsing must come first, since the font scan uses the directories it reads.
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue)
            || !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            return nullptr;
        }
        return config;
    }
    return nullptr;
}

const State& Loaded()
{
    static State* s_state = nullptr;
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        auto* state = new State();
        if (!EnvironmentNamesConfiguration()) {
            state->config = LoadProjectConfiguration();
            // Recorded before the fallback below fills the pointer, so a system configuration is
            // never reported as the project's.
            state->project = state->config != nullptr;
            if (!state->config)
                std::fprintf(stderr, "kelmo: the built-in font configuration did not load; using the system's\n");
        }
        // Reached with a named configuration too: fontconfig reads those environment variables
        // itself.
        if (!state->config)
            state->config = FcInitLoadConfigAndFonts();
        // Current takes its own reference; ours lives as long as the process.
        if (state->config)
            FcConfigSetCurrent(state->config);
        s_state = state;
    });
    return *s_state;
}

} // namespace

FcConfig* Current()
{
    return Loaded().config;
}

bool UsesProjectConfiguration()
{
    return Loaded().project;
}

} // namespace kelmo::FontConfiguration
