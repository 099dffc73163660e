/*
 * Verifies the system version and the bundled resources, reporting a failure through
 * BasicAssertFailed. The overload without arguments supplies the real lookups, and the other one
 * makes the decisions from whatever lookups it is given.
 */
#include "App/Classes/UI/SmallShell/SmallServices.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

bool PreFlightChecks::runPreFlightChecks()
{
    return runPreFlightChecks({
        [] { return IsOS8OrAbove(); },
        [](const std::string& name) { return imageNamed(name) != nullptr; },
        [](std::string_view name, std::string_view type) {
            // The decoded text is dropped; what counts is that the resource exists and is valid
            // UTF-8.
            std::optional<std::string_view> bytes = Bundle::Resource(name, type);
            std::u16string text;
            return bytes && Unicode::DecodeUTF8(*bytes, text);
        },
    });
}

bool PreFlightChecks::runPreFlightChecks(const Lookups& lookups)
{
    // A version failure returns before any resource is looked up, so a run makes at most one
    // report.
    if (!lookups.versionAtLeast8()) {
        BasicAssertFailed(kVersionReport, __FILE_NAME__, __LINE__, __func__);
        return false;
    }
    const bool image = lookups.hasImage("i_default");
    const bool vertex = lookups.hasTextResource("VertexShader", "vsh");
    const bool fragment = lookups.hasTextResource("FragmentShader", "fsh");
    if (image && vertex && fragment)
        return true;
    BasicAssertFailed(kResourcesReport, __FILE_NAME__, __LINE__, __func__);
    return false;
}

} // namespace kelmo
