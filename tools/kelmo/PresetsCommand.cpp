// kelmo presets: the built-in preset geometries with their numbers and the
// adjust values they start from.

#include "Command.h"

#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace kelmo::tool {

namespace {

// A preset's adjust value is mostly read back as a number, so no exponent is wanted: 16667 comes
// out as "16667" and 0.5 as "0.5".
std::string PlainNumber(double value)
{
    // Plain digits, as the definitions write them; room for any finite double.
    char buffer[400];
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    // It puts no zero byte at the end, so the string is built from the two pointers.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

void PrintPreset(const PresetShapeDefinition& definition)
{
    // The line has no fixed number of columns: the number and name come first, then one column for
    // each named guide.
    std::string line = std::to_string(definition.GetShapeId()) + "\t" + definition.GetName()->UTF8();
    for (const Ref<Guide>& guide : definition.m_pAdjustorValueList) {
        if (!guide->m_psName)
            continue;
        // The value the evaluator uses when a shape gives none of its own.
        const double value = PresetShapeDefinitionsHelper::ResolveArgumentValueWithAdjustors(
            guide->m_psName.get(), definition, nullptr);
        line += "\t" + guide->m_psName->UTF8() + "=" + PlainNumber(value);
    }
    std::printf("%s\n", line.c_str());
}

int RunPresets(const std::vector<std::string>& args)
{
    if (args.empty()) {
        // The ids have to run from 0 to count - 1 without gaps, because each lookup's result is
        // dereferenced directly.
        const uint32_t count = PresetShapeDefinitionsHelper::GetCountPresetShapes();
        for (uint32_t id = 0; id < count; ++id)
            PrintPreset(*PresetShapeDefinitionsHandler::FindPresetShapeDefinitionById(id));
        return kExitOK;
    }
    int status = kExitOK;
    for (const std::string& name : args) {
        // A name that is not valid UTF-8 is not refused here; it goes to the lookup like any
        // other.
        Ref<String> text = String::CreateFromUTF8Lossy(name);
        const PresetShapeDefinition* definition = PresetShapeDefinitionsHelper::FindPresetShapeDefinition(text.get());
        if (!definition) {
            std::fprintf(stderr, "kelmo presets: no preset named '%s'\n", name.c_str());
            // A missing name does not end the run: the names after it are still printed, and the
            // failure is kept for the exit status.
            status = kExitFailure;
            continue;
        }
        PrintPreset(*definition);
    }
    return status;
}

const KelmoCommandRegistration s_presets({ "presets", "[NAME...]",
    "list the built-in preset shapes (or the named ones): number, name and default adjust values", RunPresets,
    "Each line is tab-separated: the preset's number, its name, then NAME=VALUE\n"
    "for each adjust value it defines, in its own order. Exit status 1 when a\n"
    "named preset does not exist.\n" });

} // namespace

} // namespace kelmo::tool
