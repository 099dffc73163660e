#pragma once

// The built-in preset geometries (PresetShapeDefinitionsHandler: the table,
// built on first use) and their evaluation for one shape
// (PresetShapeDefinitionsHelper): guide formulas, paths, text rectangle,
// connection sites and adjust handles.
//
// Definitions are shared and never change once read. Every evaluation keeps
// its working values (guide values, the box, the adjust values in force) in
// its own PresetShapeEvaluation, so slides may be drawn on several threads at
// once. A handle drag needs nothing kept between its two calls but what the
// handler carries.

#include "Engine/OfficeDocument/Presets/KelmoAdjustmentHandler.h"
#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeEvaluation.h"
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
    // The preset's handle list itself, borrowed (null entries stand for
    // children of "ahLst" that are not handles); null for a name not in the
    // table or a preset without "ahLst".
    static const std::vector<RefPtr<AdjustorHandleBase>>* GetOriginalPresetShapeAdjustorHandles(const String* name);
    // A new array holding the preset's shape guides (Guide); null for a name
    // not in the table or a preset without "gdLst".
    static RefPtr<MutableArray> GetOriginalPresetShapeFormulas(const String* name);
    // Always null: no preset name is derived from paths.
    static String* GetPresetShapeName(const Array* paths)
    {
        (void)paths;
        return nullptr;
    }

    // Adjust numbers and names: 0 "adj", 1..10 "adjN", 11 "hf", 12 "vf".
    static uint32_t GetAdjustorId(const String* name);
    // Empty for numbers above 12.
    static Ref<String> GetAdjustorName(uint32_t id);

    // Evaluation. adjustors: KelmoAdjustor entries, may be null or empty;
    // null entries and entries whose value is not finite are skipped.
    static RefPtr<MutableArray> GetShapePathsForAdjustors(
        const String* name, double width, double height, const Array* adjustors);
    static Ref<MutableArray> GetShapePathsForAdjustors_(
        const PresetShapeDefinition& definition, double width, double height, const Array* adjustors);
    // New paths for the evaluation's definition in its box and adjust values.
    static Ref<MutableArray> GetKelmoPathsFromPaths_(PresetShapeEvaluation& evaluation);
    // The preset's own adjust values in a 1 x 1 box.
    static RefPtr<MutableArray> GetPresetShapePaths(const String* name);
    static bool GetPresetShapeRectDimensions(const String* name, const Array* adjustors, double* left, double* top,
        double* right, double* bottom, double width, double height);
    // The normalised box: the longer side 1. Sizes that are not finite count as 0.
    static void SetNewWidthAndHightForPresetshape(double width, double height, double& nw, double& nh);
    // The value of a name in a box of nw x nh with the adjust values in force.
    static double ResolveArgumentValueWithAdjustors(const String* name, const PresetShapeDefinition& definition,
        const Array* adjustors, double nw = 1, double nh = 1);
    // Connection site index: position in box units and angle in radians.
    static bool GetConnectionSite(const PresetShapeDefinition& definition, uint32_t index, const Array* adjustors,
        double width, double height, double* x, double* y, double* angle);

    static bool IsNumber_(const String* text);
    static double NumberValue_(std::u16string_view text);
    static int GetPathFillModeType(const String* fill);

    static double DegreeFromRadians_(double r) { return AngleHelper::RadiansToDegrees(r); }
    static double AdjustAngleToRadians_(double x);
    static double RadiansQuadrantCorrection_(double r, bool a, bool b);

    // Adjust handles. width and height are the shape's size; positions are
    // fractions of its box (0 on a side of size 0).

    // A new list of new KelmoAdjustor: the values the handles drive, in the
    // order the handles give them, then "hf" and "vf". Empty for a name not
    // in the table or a preset whose handles drive nothing.
    static Ref<MutableArray> GetPresetShapeAdjustors(const String* name);
    // A new list of new KelmoAdjustmentHandler, one per handle, for the
    // preset's own values; null for a name not in the table.
    static RefPtr<MutableArray> GetPresetShapeAdjustorHandles(const String* name, double width, double height);
    // The same with the shape's adjust values (KelmoAdjustor, may be null).
    static RefPtr<MutableArray> GetPresetShapeAdjustorHandlesForAdjustors(
        const String* name, double width, double height, const Array* adjustors);
    static Ref<MutableArray> GetPresetShapeAdjustorHandles_(
        const PresetShapeDefinition& definition, double width, double height, const Array* adjustors);
    // A new KelmoAdjustor for a driven adjust value: its working value when
    // known, else its formula's number; null otherwise.
    static RefPtr<KelmoAdjustor> CreateAdjustorFromGuide(const PresetShapeAdjustorGuide* guide);
    static RefPtr<KelmoAdjustor> CreateAdjustorFromGuide(const Guide* guide);

    // A drag: the handler's point holds the requested position (fractions of
    // the box) and its number names the handle. Answers a new list of the
    // values the handle drives; empty when the preset has no such handle,
    // null when the handler or its preset number is not in the table.
    // Remembers the shape's values on the handler for the corrected position.
    static RefPtr<MutableArray> GetPresetShapeAdjustorsForHandleAdjustor(
        KelmoAdjustmentHandler* handler, const Array* adjustors, double width, double height);
    static Ref<MutableArray> GetPresetShapeAdjustorsForHandlerAdjustor_(const PresetShapeDefinition& definition,
        const KelmoAdjustmentHandler& handler, const Array* adjustors, double width, double height);
    // Where the handle lies under the handler's adjust values (on top of the
    // shape values its drag started from); null when the preset is unknown,
    // has no handles or adjust values, or no handle has the point's number.
    static RefPtr<KelmoAdjustmentPoint> GetPresetShapeAdjustorHandlesCorrectedPosition(
        const KelmoAdjustmentHandler* handler, double width, double height);
    static RefPtr<KelmoAdjustmentPoint> GetPresetShapeAdjustorHandlesCorrectedPosition_(const String* name,
        uint32_t handleId, const Array* adjustors, double width, double height, const Array* shapeAdjustors = nullptr);

    // The value of guide whose handle position along x (y) is nearest the
    // target (box units), searched between min and max. The guide's working
    // value is left at the result.
    static double GetNewAdjustorHandlePositionX_(double target, PresetShapeAdjustorGuide& guide, double min, double max,
        const AdjustorHandleBase& handle, PresetShapeEvaluation& evaluation);
    static double GetNewAdjustorHandlePositionY_(double target, PresetShapeAdjustorGuide& guide, double min, double max,
        const AdjustorHandleBase& handle, PresetShapeEvaluation& evaluation);
    // A polar handle's radius or angle value for the point (box units).
    static double GetNewAngleAdjustorHandlePosition_(double x, double y, const PresetShapeAdjustorGuide& guide,
        double min, double max, const AdjustorHandleBase& handle, PresetShapeEvaluation& evaluation);

    // The scale of an adjust value in the OfficeArt formats: 100000 when the
    // first handle driving it is an XY handle, 60000 when polar, 0 when no
    // handle of the preset drives it.
    static double GetAdjustorHandleScale(const String* name, uint32_t adjustId);

    // The evaluator behind PresetShapePathsProvider.
    static RefPtr<MutableArray> EvaluateForProvider(
        const String* presetName, const Array* adjustors, double width, double height);
};

} // namespace kelmo
