#pragma once

// The policy gate: whether a feature may be used now, from the secure
// container's configuration and policy values. The container's values
// are held here; absent values read as 0. Tests and the embedding set
// them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelmo {

// Feature codes the app asks about.
enum : int32_t {
    kFeaturePasteFromOutside = 100,
    kFeatureOpenIn = 101,
    kFeatureOpenHandedOverFile = 102,
    kFeatureEmailFile = 103,
    kFeaturePrinting = 105,
    kFeatureInsertPhoto = 106,
    kFeatureSaveAs = 107,
};

bool IsFeatureEnabled(int32_t feature);

// The container's configuration ("copyPasteOn") and policy ("allowPrinting",
// "enableInsertPhoto", "enableSaveAs") values.
void SetApplicationConfigurationValue(const std::string& key, int64_t value);
void SetApplicationPolicyValue(const std::string& key, int64_t value);
// A policy value as set (0 when none was).
int64_t ApplicationPolicyValue(const std::string& key);
// Forgets every value set.
void ResetApplicationConfigurationAndPolicy();

// Where values not set above come from while an app runs over a
// container: its live policy, asked each time (the file may change).
// The source answers a configuration key when `configuration` is true,
// else a policy key; nothing when it has no such key.
using ContainerValueSource = std::function<std::optional<int64_t>(bool configuration, const std::string& key)>;
void SetContainerValueSource(ContainerValueSource source);

} // namespace kelmo

namespace kelmo {

// The address crash reports and feedback go to, one for each device kind.
constexpr const char* GetFeedbackEmail(bool pad)
{
    return pad ? "feedback-pad@kelmo.example" : "feedback-phone@kelmo.example";
}

// The first-time-use pages are never shown by the browser.
constexpr bool ProvidesFirstTimeUseMarketingInformation()
{
    return false;
}

// Edition switches of the file side: constants of this edition.
// A real save keeps the previous content as a version.
constexpr bool AllowVersioning()
{
    return true;
}
// Save As offers PDF beside the document's own formats.
constexpr bool SupportSaveAsNonEditableType()
{
    return true;
}
// No platform document wrapper is made for a file entry.
constexpr bool UseUIDocument()
{
    return false;
}
// Encrypted files may be opened.
// The black theme of bars and panels.
constexpr bool BlackTheme()
{
    return true;
}

constexpr bool HasCCATSPermission()
{
    return true;
}

} // namespace kelmo
