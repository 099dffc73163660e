#pragma once

// The built-in preset geometries (PresetShapeDefinitionsHandler: the table,
// built on first use) and their evaluation for one shape
// (PresetShapeDefinitionsHelper): guide formulas, paths, text rectangle,
// connection sites and adjust handles.
//
// Definitions are shared and never change once read. Every evaluation keeps
// its working values (guide values, the box, the adjust values in force) in
// its own local state, so slides may be drawn on several threads at once.

#include "Engine/OfficeDocument/PresetShapeDefinition.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class XMLDocument;
class XMLTag;

class PresetShapeDefinitionsHandler {
public:
    // Making an instance builds the table; destroying one resets it.
    PresetShapeDefinitionsHandler() { SetupPresetShapeDefinitions(); }
    ~PresetShapeDefinitionsHandler() { ResetPresetShapeDefinitions_(); }
    PresetShapeDefinitionsHandler(const PresetShapeDefinitionsHandler&) = delete;
    PresetShapeDefinitionsHandler& operator=(const PresetShapeDefinitionsHandler&) = delete;

    static void SetupPresetShapeDefinitions();
    static uint32_t CountPresetShapeDefinitions();
    // Borrowed; null when id is not below the count.
    static PresetShapeDefinition* FindPresetShapeDefinitionById(uint32_t id);
    // Borrowed; exact, case-sensitive name; null when absent.
    static PresetShapeDefinition* FindPresetShapeDefinitionByName(const String* name);
    static void ResetPresetShapeDefinitions_();
};

class PresetShapeDefinitionsHelper {
public:
    PresetShapeDefinitionsHelper() = delete;

    // The table.
    static Ref<MutableArray> GetAllPresetshapesAsXML_();
    static Ref<MutableArray> GetPresetDefinitionsFromStaticStorage_();
    static Ref<PresetShapeDefinition> GetPresetDefinition_(const XMLTag& element);
    // Definitions from a document whose root's children are preset elements;
    // not numbered. Null for a missing or empty file, empty data or bad XML.
    static RefPtr<MutableArray> ReadPresetDefinitionsFromXMLFile_(const String* path);
    static RefPtr<MutableArray> ReadPresetDefinitionsFromStream_(const Data* stream);
    static Ref<MutableArray> GetAllPresetDefinitions_(const XMLDocument& document);
    static PresetShapeDefinition* FindPresetShapeDefinition(const String* name);
    static uint32_t GetCountPresetShapes();
    // 0 when the name is not in the table.
    static uint32_t GetPresetShapeId(const String* name);
    // Always null: no preset name is derived from paths.
    static String* GetPresetShapeName(const Array* paths) { (void)paths; return nullptr; }

    // Adjust numbers and names: 0 "adj", 1..10 "adjN", 11 "hf", 12 "vf".
    static uint32_t GetAdjustorId(const String* name);
    // Empty for numbers above 12.
    static Ref<String> GetAdjustorName(uint32_t id);

    // Evaluation. adjustors: KelmoAdjustor entries, may be null or empty;
    // null entries and entries whose value is not finite are skipped.
    static RefPtr<MutableArray> GetShapePathsForAdjustors(const String* name, double width, double height, const Array* adjustors);
    static Ref<MutableArray> GetShapePathsForAdjustors_(const PresetShapeDefinition& definition, double width, double height, const Array* adjustors);
    // The preset's own adjust values in a 1 x 1 box.
    static RefPtr<MutableArray> GetPresetShapePaths(const String* name);
    static bool GetPresetShapeRectDimensions(const String* name, const Array* adjustors, double* left, double* top, double* right, double* bottom, double width, double height);
    // The normalised box: the longer side 1. Sizes that are not finite count as 0.
    static void SetNewWidthAndHightForPresetshape(double width, double height, double& nw, double& nh);
    // The value of a name in a box of nw x nh with the adjust values in force.
    static double ResolveArgumentValueWithAdjustors(const String* name, const PresetShapeDefinition& definition, const Array* adjustors, double nw = 1, double nh = 1);
    // Connection site index: position in box units and angle in radians.
    static bool GetConnectionSite(const PresetShapeDefinition& definition, uint32_t index, const Array* adjustors, double width, double height, double* x, double* y, double* angle);

    static bool IsNumber_(const String* text);
    static double NumberValue_(std::u16string_view text);
    static int GetPathFillModeType(const String* fill);

    static double DegreeFromRadians_(double r) { return r / 6.28318530717958 * 360; }
    static double AdjustAngleToRadians_(double x);
    static double RadiansQuadrantCorrection_(double r, bool a, bool b);

    // The evaluator behind PresetShapePathsProvider.
    static RefPtr<MutableArray> EvaluateForProvider(const String* presetName, const Array* adjustors, double width, double height);
};

} // namespace kelmo
