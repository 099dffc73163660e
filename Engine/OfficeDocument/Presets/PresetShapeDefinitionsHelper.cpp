/*
 * Turns the built-in preset shape texts into a table of parsed definitions, and evaluates a
 * definition at a given size to get paths, text rectangles, connection sites and adjust handles.
 * Lookups by name or id go through the handler, which builds the table on first use. Each
 * evaluation scales the caller's size so that its longer side is 1, resolves formulas through a
 * PresetShapeEvaluation, and mostly hands positions back as fractions of the sides. Dragging a
 * handle runs the other way: the code finds the adjust value that puts the handle at the wanted
 * point, then can recompute where the handle really lands.
 */
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Presets/PresetShapeEvaluation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

using namespace std::string_view_literals;

namespace {

// One XML text per preset. The order matters, because a text's position here becomes its
// definition's shape id, so inserting or moving an entry renumbers those after it.
constexpr std::u16string_view kPresetTexts[] = {
#include "Engine/OfficeDocument/Presets/PresetShapeTexts.inc"
};

// Hashes the characters viewed, so a name from a caller finds an entry whose key views a different
// string with the same text.
struct StringViewHash {
    size_t operator()(std::u16string_view v) const noexcept { return std::hash<std::u16string_view>()(v); }
};

// The table; built once, under the lock, and read without it afterwards.
std::mutex s_tableLock;
// Keeps the definitions alive. The name map below holds only raw pointers and views, so it must
// never outlast this array. A non-null value here also marks the table as complete.
RefPtr<MutableArray> s_pPresetShapeDefinitions;
// Keys view the definitions' own name strings and values are unowned, so renaming or freeing a
// definition while it is listed would leave a dangling entry.
std::unordered_map<std::u16string_view, PresetShapeDefinition*, StringViewHash> s_pPresetShapeDefinitionNameMap;

// Turns NaN and both infinities into 0, so a division by zero or an overflow in a preset's
// formulas does not reach the output geometry.
double Finite(double v)
{
    return std::isfinite(v) ? v : 0;
}

// The caller must hold s_tableLock. The mutex is not recursive, so nothing called during the build
// may come back through the handler's lookups.
void BuildTable()
{
    if (s_pPresetShapeDefinitions)
        return;
    Ref<MutableArray> definitions = PresetShapeDefinitionsHelper::GetPresetDefinitionsFromStaticStorage_();
    // The map is filled before the array is published, so a build cut short by an exception can
    // leave entries behind; they are dropped before trying again.
    s_pPresetShapeDefinitionNameMap.clear();
    s_pPresetShapeDefinitionNameMap.reserve(definitions->Count());
    for (const RefPtr<Object>& entry : definitions->Elements()) {
        auto* definition = DynamicCast<PresetShapeDefinition>(entry.get());
        // Definitions without a name stay out of the map but remain in the array. With emplace,
        // the first definition of a duplicated name wins.
        if (definition && definition->GetName())
            s_pPresetShapeDefinitionNameMap.emplace(definition->GetName()->View(), definition);
    }
    // Published last: until this assignment the check at the top of the function still sees an
    // unbuilt table, so a build that throws is repeated by the next caller.
    s_pPresetShapeDefinitions = std::move(definitions);
}

} // namespace

// PresetShapeDefinitionsHandler

void PresetShapeDefinitionsHandler::SetupPresetShapeDefinitions()
{
    // Taken on every call, including those that find the table built, so a thread arriving during
    // the build waits for it to finish.
    std::lock_guard lock(s_tableLock);
    BuildTable();
}

uint32_t PresetShapeDefinitionsHandler::CountPresetShapeDefinitions()
{
    SetupPresetShapeDefinitions();
    return s_pPresetShapeDefinitions->Count();
}

// Ids at or beyond the number of definitions give null. The pointer returned is borrowed from the
// table and stays usable only while the table does.
PresetShapeDefinition* PresetShapeDefinitionsHandler::FindPresetShapeDefinitionById(uint32_t id)
{
    SetupPresetShapeDefinitions();
    return id < s_pPresetShapeDefinitions->Count() ? s_pPresetShapeDefinitions->At<PresetShapeDefinition>(id) : nullptr;
}

// The match is exact and case-sensitive. A null name still causes the table to be built before
// null is returned.
PresetShapeDefinition* PresetShapeDefinitionsHandler::FindPresetShapeDefinitionByName(const String* name)
{
    SetupPresetShapeDefinitions();
    if (!name)
        return nullptr;
    auto found = s_pPresetShapeDefinitionNameMap.find(name->View());
    return found == s_pPresetShapeDefinitionNameMap.end() ? nullptr : found->second;
}

// Empties the table so that the next lookup builds it afresh. Lookups read the table without the
// lock, so this must not run beside them, and pointers obtained earlier must not be used
// afterwards unless something else holds a reference.
void PresetShapeDefinitionsHandler::ResetPresetShapeDefinitions_()
{
    std::lock_guard lock(s_tableLock);
    // The map goes first, since its keys and values point into objects that releasing the array
    // may destroy.
    s_pPresetShapeDefinitionNameMap.clear();
    s_pPresetShapeDefinitions = nullptr;
}

// PresetShapeDefinitionsHelper: the table

Ref<MutableArray> PresetShapeDefinitionsHelper::GetAllPresetshapesAsXML_()
{
    Ref<MutableArray> texts = MutableArray::Create(std::size(kPresetTexts));
    for (std::u16string_view text : kPresetTexts)
        texts->Add(RefPtr<Object>(String::Create(text)));
    return texts;
}

// Parses each built-in text as a document of its own whose root element is the definition. It
// works without the handler's table, which lets BuildTable call it while holding the lock.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetPresetDefinitionsFromStaticStorage_()
{
    Ref<MutableArray> definitions = MutableArray::Create(std::size(kPresetTexts));
    uint32_t id = 0;
    for (std::u16string_view text : kPresetTexts) {
        Ref<String> source = String::Create(text);
        RefPtr<XMLDocument> document = XMLHelper::ParseXML(source.get(), false, false);
        // A text that does not parse, or has no root, adds no definition and does not stop the
        // rest from loading.
        if (XMLTag* root = document ? document->GetRootTag() : nullptr) {
            Ref<PresetShapeDefinition> definition = GetPresetDefinition_(*root);
            definition->SetShapeId(id);
            definitions->Add(RefPtr<Object>(std::move(definition)));
        }
        // Counts texts rather than definitions, so an id stays tied to its text's position even
        // after a text that was skipped.
        ++id;
    }
    return definitions;
}

Ref<PresetShapeDefinition> PresetShapeDefinitionsHelper::GetPresetDefinition_(const XMLTag& element)
{
    Ref<PresetShapeDefinition> definition = PresetShapeDefinition::Create();
    definition->Read_(element);
    return definition;
}

// Here the definitions are the children of the root, unlike the built-in texts, where the root is
// itself one definition. No shape ids are assigned, and a document without a root gives an empty
// list.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetAllPresetDefinitions_(const XMLDocument& document)
{
    Ref<MutableArray> definitions = MutableArray::Create();
    XMLTag* top = document.GetRootTag();
    for (uint32_t i = 0; top && i < top->GetSubTagCount(); ++i)
        definitions->Add(RefPtr<Object>(GetPresetDefinition_(*top->GetSubTag(i))));
    return definitions;
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::ReadPresetDefinitionsFromXMLFile_(const String* path)
{
    if (!path)
        return nullptr;
    // Binary mode keeps the platform from translating line endings, so the parser receives the
    // file's exact bytes.
    std::ifstream file(path->UTF8(), std::ios::binary);
    if (!file)
        return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    return ReadPresetDefinitionsFromStream_(data.get());
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::ReadPresetDefinitionsFromStream_(const Data* stream)
{
    // An empty stream gives null, as does one that fails to parse; a document that parses but
    // holds no definitions gives an empty list instead.
    if (!stream || stream->Length() == 0)
        return nullptr;
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(stream->Bytes(), stream->Length(), *options);
    if (!document)
        return nullptr;
    return GetAllPresetDefinitions_(*document);
}

PresetShapeDefinition* PresetShapeDefinitionsHelper::FindPresetShapeDefinition(const String* name)
{
    return name ? PresetShapeDefinitionsHandler::FindPresetShapeDefinitionByName(name) : nullptr;
}

uint32_t PresetShapeDefinitionsHelper::GetCountPresetShapes()
{
    return PresetShapeDefinitionsHandler::CountPresetShapeDefinitions();
}

// An unknown or null name gives 0, which is also the id of the first built-in text. Use
// FindPresetShapeDefinition where the two cases must be told apart.
uint32_t PresetShapeDefinitionsHelper::GetPresetShapeId(const String* name)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    return definition ? definition->GetShapeId() : 0;
}

// Adjust numbers and names

uint32_t PresetShapeDefinitionsHelper::GetAdjustorId(const String* name)
{
    if (!name)
        return 0;
    std::u16string_view text = name->View();
    if (text == u"hf")
        return 11;
    if (text == u"vf")
        return 12;
    uint32_t value = 0;
    // Skips the first three characters without checking them and stops at the first character that
    // is not a digit. The bound on value limits the result to nine digits, 999999999 at most, so
    // the multiplication cannot overflow 32 bits.
    for (size_t i = 3; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - u'0');
    return value;
}

// The reverse of GetAdjustorId for the numbers 0 to 12; larger numbers give an empty string.
// Number 10 needs its own case because the others are built by adding the number to the character
// '0', which works for one digit only.
Ref<String> PresetShapeDefinitionsHelper::GetAdjustorName(uint32_t id)
{
    if (id == 0)
        return String::Create(u"adj");
    if (id <= 10)
        return String::Create(
            u"adj" + std::u16string(id == 10 ? u"10" : std::u16string(1, static_cast<char16_t>(u'0' + id))));
    if (id == 11)
        return String::Create(u"hf");
    if (id == 12)
        return String::Create(u"vf");
    return String::Create();
}

// Evaluation

bool PresetShapeDefinitionsHelper::IsNumber_(const String* text)
{
    if (!text)
        return true;
    std::u16string_view view = text->View();
    for (size_t i = 0; i < view.size(); ++i) {
        char16_t c = view[i];
        if (!((c >= u'0' && c <= u'9') || c == u'.' || (i == 0 && (c == u'+' || c == u'-'))))
            return false;
    }
    return true;
}

// Parses with std::from_chars, which ignores the locale, so the decimal separator is always a dot.
// Only the leading number counts: "12abc" gives 12. Text that does not start with a number, or a
// number out of range, gives 0.
double PresetShapeDefinitionsHelper::NumberValue_(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text)
        bytes.push_back(c < 128 ? static_cast<char>(c) : '?');
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over by hand.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

// The comparison is case-sensitive. A missing or unrecognised fill mode counts as the normal fill.
int PresetShapeDefinitionsHelper::GetPathFillModeType(const String* fill)
{
    if (!fill)
        return KelmoPath::kFillNormal;
    std::u16string_view text = fill->View();
    if (text == u"darken")
        return KelmoPath::kFillDarken;
    if (text == u"darkenLess")
        return KelmoPath::kFillDarkenLess;
    if (text == u"lighten")
        return KelmoPath::kFillLighten;
    if (text == u"lightenLess")
        return KelmoPath::kFillLightenLess;
    if (text == u"none")
        return KelmoPath::kFillNone;
    return KelmoPath::kFillNormal;
}

// Scales the size so that its longer side is 1 and the proportions are kept: 200 by 100 gives 1
// and 0.5, and 100 by 200 gives 0.5 and 1. The evaluations built on this depend on the shape's
// proportions and not on its absolute size.
void PresetShapeDefinitionsHelper::SetNewWidthAndHightForPresetshape(
    double width, double height, double& nw, double& nh)
{
    // A size that is not finite has no shape to give; negative sizes count by magnitude.
    const double w = std::isfinite(width) ? std::fabs(width) : 0;
    const double h = std::isfinite(height) ? std::fabs(height) : 0;
    // A side of 0 stays 0 whatever the other side is, so 5 by 0 gives 1 and 0. Later code tests
    // for that 0 to avoid dividing by it. Equal sides take the second branch below and give 1 and
    // 1.
    nw = w == 0 ? 0 : 1;
    nh = h == 0 ? 0 : 1;
    if (w > h && w != 0)
        nh = h / w;
    else if (h != 0)
        nw = w / h;
}

Ref<MutableArray> PresetShapeDefinitionsHelper::GetShapePathsForAdjustors_(
    const PresetShapeDefinition& definition, double width, double height, const Array* adjustors)
{
    double nw = 0, nh = 0;
    SetNewWidthAndHightForPresetshape(width, height, nw, nh);
    PresetShapeEvaluation evaluation(definition, nw, nh, adjustors);
    return GetKelmoPathsFromPaths_(evaluation);
}

// Replays each stored path into a KelmoPath, resolving its points against the evaluation. The
// result has one entry per stored path, in the same order, even when a path draws nothing.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetKelmoPathsFromPaths_(PresetShapeEvaluation& evaluation)
{
    const PresetShapeDefinition& definition = evaluation.GetDefinition();
    const double nw = evaluation.GetWidth(), nh = evaluation.GetHeight();
    Ref<MutableArray> result = MutableArray::Create(static_cast<uint32_t>(definition.m_pPathList.size()));
    for (const Path& path : definition.m_pPathList) {
        Ref<KelmoPath> out = KelmoPath::Create();
        out->SetExtrusion(path.m_bExtrusion);
        out->SetBorder(path.m_bStroke);
        out->SetFillType(GetPathFillModeType(path.m_psFill.get()));
        // A path with its own width and height keeps its coordinates as resolved. Otherwise they
        // are divided by the box sides to become fractions: at 200 by 100, nh is 0.5 and fy is 2,
        // so a y of 0.25 becomes 0.5. A collapsed side has a factor of 0, which puts all its
        // coordinates at 0.
        const double fx = path.m_bHeightWidthSet ? 1 : (nw > 0 ? 1 / nw : 0);
        const double fy = path.m_bHeightWidthSet ? 1 : (nh > 0 ? 1 / nh : 0);
        // A collapsed side records its own size as 0.
        out->SetWidth(fx != 0 ? Finite(path.m_dWidth / fx) : 0);
        // Dividing by the factor undoes it, so a path without its own size records its height
        // multiplied by nh, while one with its own size records it unchanged.
        out->SetHeight(fy != 0 ? Finite(path.m_dHeight / fy) : 0);
        out->SetHeightAndWidthSet(path.m_bHeightWidthSet);
        // Each value is resolved in document order (x before y), so results
        // never depend on the compiler's order of argument evaluation.
        auto Point = [&](const PathPointXY& p) {
            // The check follows the multiplication because a factor of 0 times an infinite
            // coordinate gives NaN.
            const double x = Finite(fx * p.GetX(evaluation));
            const double y = Finite(fy * p.GetY(evaluation));
            return std::pair { x, y };
        };
        for (const PathElement& element : path.m_pPathElements) {
            const auto& pts = element.m_pPoints;
            switch (element.m_iType) {
            case PathElement::kArc: {
                const PathPointArc& arc = element.m_arc;
                const double wR = Finite(fx * arc.GetWR(evaluation));
                const double hR = Finite(fy * arc.GetHR(evaluation));
                const double stAng = Finite(arc.GetStAng(evaluation));
                const double swAng = Finite(arc.GetSwAng(evaluation));
                // ArcTo takes the height radius before the width radius, the opposite of the order
                // in which they are resolved above. The two angles are passed on without the side
                // factors.
                out->ArcTo(hR, wR, stAng, swAng);
                break;
            }
            case PathElement::kQuadBez:
                // Elements short of points are left out: they have nothing to draw to.
                if (pts.size() >= 2) {
                    auto [x0, y0] = Point(pts[0]);
                    auto [x1, y1] = Point(pts[1]);
                    out->QuadBezToPoint(x0, y0, x1, y1);
                }
                break;
            case PathElement::kCubicBez:
                // A cubic curve needs two control points and an end point; points beyond the third
                // are ignored.
                if (pts.size() >= 3) {
                    auto [x0, y0] = Point(pts[0]);
                    auto [x1, y1] = Point(pts[1]);
                    auto [x2, y2] = Point(pts[2]);
                    out->CubicBezToPoint(x0, y0, x1, y1, x2, y2);
                }
                break;
            case PathElement::kLine:
            case PathElement::kMove:
                if (!pts.empty()) {
                    auto [x, y] = Point(pts[0]);
                    if (element.m_iType == PathElement::kLine)
                        out->LineToPoint(x, y);
                    else
                        out->MoveToPoint(x, y);
                }
                break;
            // Every element type not handled above closes the current path, so a new drawing
            // element needs its own case.
            default:
                out->Close();
                break;
            }
        }
        result->Add(RefPtr<Object>(std::move(out)));
    }
    return result;
}

// Null means that no such preset exists, while a preset without paths gives an empty list.
RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetShapePathsForAdjustors(
    const String* name, double width, double height, const Array* adjustors)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition)
        return nullptr;
    return GetShapePathsForAdjustors_(*definition, width, height, adjustors);
}

// Evaluates the preset in a square box with no adjust values supplied by the caller.
RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapePaths(const String* name)
{
    return GetShapePathsForAdjustors(name, 1, 1, nullptr);
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::EvaluateForProvider(
    const String* presetName, const Array* adjustors, double width, double height)
{
    return GetShapePathsForAdjustors(presetName, width, height, adjustors);
}

// Gives the edges of the preset's rectangle as fractions of the sides: with nh at 0.5, a bottom
// edge resolved to 0.4 comes out as 0.8. Any output pointer may be null. When the result is false,
// none of the outputs has been written.
bool PresetShapeDefinitionsHelper::GetPresetShapeRectDimensions(const String* name, const Array* adjustors,
    double* left, double* top, double* right, double* bottom, double width, double height)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition || !definition->m_pRect.GetSetup())
        return false;
    double nw = 0, nh = 0;
    SetNewWidthAndHightForPresetshape(width, height, nw, nh);
    PresetShapeEvaluation evaluation(*definition, nw, nh, adjustors);
    // A collapsed side has no fraction to give: its edges are 0.
    auto Fraction = [](double value, double size) { return size > 0 ? Finite(value / size) : 0; };
    const RectPresetShape& rect = definition->m_pRect;
    if (left)
        *left = Fraction(rect.GetLeft(evaluation), nw);
    if (top)
        *top = Fraction(rect.GetTop(evaluation), nh);
    if (right)
        *right = Fraction(rect.GetRight(evaluation), nw);
    if (bottom)
        *bottom = Fraction(rect.GetBottom(evaluation), nh);
    return true;
}

// Unlike the neighbouring methods, this passes nw and nh to the evaluation as they are, so the
// caller has to normalise the size first.
double PresetShapeDefinitionsHelper::ResolveArgumentValueWithAdjustors(
    const String* name, const PresetShapeDefinition& definition, const Array* adjustors, double nw, double nh)
{
    PresetShapeEvaluation evaluation(definition, nw, nh, adjustors);
    return evaluation.ResolveArgumentValue_(name);
}

// Returns false, with the outputs untouched, when the index is past the last site. The position is
// not divided by the sides as the rectangle's edges are, so it stays in the units of the
// normalised box. Each output pointer may be null.
bool PresetShapeDefinitionsHelper::GetConnectionSite(const PresetShapeDefinition& definition, uint32_t index,
    const Array* adjustors, double width, double height, double* x, double* y, double* angle)
{
    if (index >= definition.m_pConnectionList.size())
        return false;
    double nw = 0, nh = 0;
    SetNewWidthAndHightForPresetshape(width, height, nw, nh);
    PresetShapeEvaluation evaluation(definition, nw, nh, adjustors);
    const Connection& site = *definition.m_pConnectionList[index];
    if (x)
        *x = Finite(site.GetPositionX(evaluation));
    if (y)
        *y = Finite(site.GetPositionY(evaluation));
    if (angle)
        *angle = Finite(site.GetAngle(evaluation));
    return true;
}

// Original lists

const std::vector<RefPtr<AdjustorHandleBase>>* PresetShapeDefinitionsHelper::GetOriginalPresetShapeAdjustorHandles(
    const String* name)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    return definition ? definition->GetAdjustorHandleList() : nullptr;
}

// Builds a new list around the definition's own Guide objects, so changing a guide taken from it
// would change the preset for everyone.
RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetOriginalPresetShapeFormulas(const String* name)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    const std::vector<Ref<Guide>>* guides = definition ? definition->GetGuideList() : nullptr;
    if (!guides)
        return nullptr;
    Ref<MutableArray> list = MutableArray::Create(static_cast<uint32_t>(guides->size()));
    for (const Ref<Guide>& guide : *guides)
        list->Add(guide.get());
    return list;
}

// Adjust handles

namespace {

// Puts the adjust value at the position of its number when the list is
// longer than that, else at the end.
void InsertAdjustor(MutableArray& list, Ref<KelmoAdjustor>&& adjustor)
{
    const uint32_t at = adjustor->m_uiAdjId;
    // The outcome depends on the order of arrival: 1, 2, 3 end up in order, but 2 followed by 1
    // stays as 2, 1, because 1 is not below the count of 1. Readers should search by number, as
    // FindAdjustorById does, and not index by it.
    if (at < list.Count())
        list.Insert(at, adjustor.get());
    else
        list.Add(adjustor.get());
}

// The first usable entry of the list with that number: null entries and
// values that are not finite are passed over.
const KelmoAdjustor* FindAdjustorById(const Array* adjustors, uint32_t id)
{
    if (!adjustors)
        return nullptr;
    for (const RefPtr<Object>& entry : adjustors->Elements()) {
        const KelmoAdjustor* adjustor = DynamicCast<KelmoAdjustor>(entry.get());
        if (adjustor && adjustor->m_uiAdjId == id && std::isfinite(adjustor->m_dAdjust))
            return adjustor;
    }
    return nullptr;
}

// Gives each of the preset's adjust values in force the shape's value of
// the same number, when the shape has one.
void SeedAdjustors(PresetShapeEvaluation& evaluation, const Array* adjustors)
{
    // Names are matched through their numbers, so "adj" pairs with number 0 and "hf" with 11. A
    // slot without a usable match keeps the preset's value.
    for (PresetShapeAdjustorGuide& slot : evaluation.GetAdjustorValueList()) {
        if (const KelmoAdjustor* value
            = FindAdjustorById(adjustors, PresetShapeDefinitionsHelper::GetAdjustorId(slot.m_psName.get())))
            PresetShapeEvaluation::SetAdjustorValue(slot, value->m_dAdjust);
    }
}

// A position along one side as a fraction of it; a side of 0 gives 0.
double Fraction(double value, double side)
{
    return side > 0 ? Finite(value / side) : 0;
}

// Defined even for reversed limits, where std::clamp would not be: the result is then always one
// of the two limits. A NaN value fails both tests and is returned unchanged.
double Clamp(double value, double min, double max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

// Where the evaluation's box stands among the caller's: every handle
// operation works in the normalised box of the shape's size.
struct NormalisedBox {
    double nw = 0, nh = 0;
    NormalisedBox(double width, double height)
    {
        PresetShapeDefinitionsHelper::SetNewWidthAndHightForPresetshape(width, height, nw, nh);
    }
};

// The value in force, kept within its limits (given in either order): what a
// drag to no point at all leaves.
double CurrentWithinLimits(PresetShapeEvaluation& evaluation, PresetShapeAdjustorGuide& guide, double min, double max)
{
    return Clamp(evaluation.GetAdjustorValue(guide), std::min(min, max), std::max(min, max));
}

// Finds the adjust value that puts the handle at the target on one axis, by halving the range
// between the limits. This relies on the position only rising or only falling as the value grows.
// For instance, if the position is value / 100000 and the limits are 0 and 50000, a target of
// 0.125 tries 25000, then 12500, and stops. The result is left in force in the evaluation.
double SearchAlongAxis(bool alongX, double target, PresetShapeAdjustorGuide& guide, double min, double max,
    const AdjustorHandleBase& handle, PresetShapeEvaluation& evaluation)
{
    // Tries a value by writing it into the live evaluation, so every call overwrites the guide.
    // Formula results from the previous value are cleared first; otherwise the position could be
    // read from stale numbers.
    auto PositionFor = [&](double value) {
        evaluation.ClearCalculatedFormulae_(false);
        PresetShapeEvaluation::SetAdjustorValue(guide, value);
        return alongX ? handle.GetPositionX(evaluation) : handle.GetPositionY(evaluation);
    };
    // A drag to no point at all leaves the value where it was, within its limits.
    if (std::isnan(target)) {
        const double result = CurrentWithinLimits(evaluation, guide, min, max);
        evaluation.ClearCalculatedFormulae_(false);
        PresetShapeEvaluation::SetAdjustorValue(guide, result);
        return result;
    }
    const double pMin = PositionFor(min);
    const double pMax = PositionFor(max);
    // The position may fall as the value grows, so the reachable span is sorted separately from
    // the limits themselves.
    const double lower = std::min(pMin, pMax), upper = std::max(pMin, pMax);
    double result;
    // A target outside the reachable span takes the limit whose position is nearest to it. If the
    // position falls from 0.9 at min to 0.1 at max, a target of 0.05 gives max. Infinite targets
    // end here or in the next branch too.
    if (target < lower) {
        result = pMin > pMax ? max : min;
    } else if (target > upper) {
        result = pMin > pMax ? min : max;
    } else {
        double lo = min, hi = max, prev = max;
        result = max;
        // Halving reaches a fixed midpoint within about 1100 steps for any
        // finite limits; the cap only guards against limits that never meet.
        for (uint32_t step = 0; step < DrawingLimits::kMaxHandleSearchSteps; ++step) {
            const double mid = lo + (hi - lo) * 0.5;
            const double p = PositionFor(mid);
            result = mid;
            // Stops when the midpoint no longer moves, meaning that doubles cannot split the range
            // further, or when the position matches the target by the comparison with 4.
            if (mid == prev || MobileHelper::CompareDoublesWithDP(p, target, 4) == 0)
                break;
            // Keeps the half that still contains the target. With a rising position, one below the
            // target moves the lower end up; with a falling position the same test moves the upper
            // end down.
            if ((pMin <= pMax) == (p < target))
                lo = mid;
            else
                hi = mid;
            prev = mid;
        }
    }
    // The last value tried, or the max limit tried before the search, may still be in the
    // evaluation. Writing the result back lets a following search on the other axis start from the
    // value actually chosen.
    evaluation.ClearCalculatedFormulae_(false);
    PresetShapeEvaluation::SetAdjustorValue(guide, result);
    return result;
}

} // namespace

// Prefers the value already calculated in the evaluation and falls back on the literal number in
// the guide. With neither, the result is null, so a missing value is not mistaken for 0.
RefPtr<KelmoAdjustor> PresetShapeDefinitionsHelper::CreateAdjustorFromGuide(const PresetShapeAdjustorGuide* guide)
{
    if (!guide)
        return nullptr;
    double value = 0;
    if (guide->IsCalculated())
        value = guide->m_dFormulaValue;
    else if (!guide->m_pGuide || !guide->m_pGuide->GetNumberArgument(value))
        return nullptr;
    return KelmoAdjustor::Create(GetAdjustorId(guide->m_psName.get()), value);
}

// Works from the stored definition without an evaluation, so only a guide whose argument is a
// plain number gives a value.
RefPtr<KelmoAdjustor> PresetShapeDefinitionsHelper::CreateAdjustorFromGuide(const Guide* guide)
{
    double value = 0;
    if (!guide || !guide->GetNumberArgument(value))
        return nullptr;
    return KelmoAdjustor::Create(GetAdjustorId(guide->m_psName.get()), value);
}

// Collects the preset's starting values for the adjust values that its handles drive, then adds
// "hf" and "vf". An unknown name gives an empty list, not null.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapeAdjustors(const String* name)
{
    Ref<MutableArray> list = MutableArray::Create();
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition)
        return list;
    for (const RefPtr<AdjustorHandleBase>& handle : definition->m_pAdjustorHandleList) {
        if (!handle)
            continue;
        for (const Guide* guide : { handle->GetGuideAdjustor1(), handle->GetGuideAdjustor2() }) {
            if (RefPtr<KelmoAdjustor> adjustor = CreateAdjustorFromGuide(guide))
                InsertAdjustor(*list, adjustor.releaseNonNull());
        }
    }
    // With nothing driven by a handle the list stays empty, even if the preset defines "hf" or
    // "vf".
    if (list->IsEmpty())
        return list;
    for (const Ref<Guide>& guide : definition->m_pAdjustorValueList) {
        if (!guide->m_psName || !(guide->m_psName->Equals(u"hf") || guide->m_psName->Equals(u"vf")))
            continue;
        if (RefPtr<KelmoAdjustor> adjustor = CreateAdjustorFromGuide(guide.get()))
            InsertAdjustor(*list, adjustor.releaseNonNull());
    }
    return list;
}

// Describes each handle at the given size: its position as fractions of the sides, along with the
// current values of the adjust values it drives. All handles share one evaluation, since nothing
// is changed between them.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandles_(
    const PresetShapeDefinition& definition, double width, double height, const Array* adjustors)
{
    Ref<MutableArray> result = MutableArray::Create();
    if (definition.m_pAdjustorHandleList.empty())
        return result;
    const uint32_t presetId = GetPresetShapeId(definition.GetName());
    NormalisedBox box(width, height);
    PresetShapeEvaluation evaluation(definition, box.nw, box.nh, adjustors);
    for (const RefPtr<AdjustorHandleBase>& handle : definition.m_pAdjustorHandleList) {
        if (!handle)
            continue;
        Ref<KelmoAdjustmentPoint> point = KelmoAdjustmentPoint::Create(handle->GetAdjustorHandlerId());
        point->SetX(Fraction(handle->GetPositionX(evaluation), box.nw));
        point->SetY(Fraction(handle->GetPositionY(evaluation), box.nh));
        Ref<MutableArray> values = MutableArray::Create(2);
        for (String* name : { handle->GetGuideAdjustor1Name(), handle->GetGuideAdjustor2Name() }) {
            if (!name)
                continue;
            // A named adjust value that yields no number is added as a null entry, so readers of
            // this list have to allow for nulls, as FindAdjustorById does. A handle without a name
            // for that slot adds no entry at all.
            RefPtr<KelmoAdjustor> adjustor = CreateAdjustorFromGuide(evaluation.FindAdjustor(name));
            values->Add(RefPtr<Object>(std::move(adjustor)));
        }
        result->Add(KelmoAdjustmentHandler::Create(presetId, std::move(point), std::move(values)).get());
    }
    return result;
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandles(
    const String* name, double width, double height)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition)
        return nullptr;
    return GetPresetShapeAdjustorHandles_(*definition, width, height, nullptr);
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandlesForAdjustors(
    const String* name, double width, double height, const Array* adjustors)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition)
        return nullptr;
    return GetPresetShapeAdjustorHandles_(*definition, width, height, adjustors);
}

double PresetShapeDefinitionsHelper::GetNewAdjustorHandlePositionX_(double target, PresetShapeAdjustorGuide& guide,
    double min, double max, const AdjustorHandleBase& handle, PresetShapeEvaluation& evaluation)
{
    return SearchAlongAxis(true, target, guide, min, max, handle, evaluation);
}

double PresetShapeDefinitionsHelper::GetNewAdjustorHandlePositionY_(double target, PresetShapeAdjustorGuide& guide,
    double min, double max, const AdjustorHandleBase& handle, PresetShapeEvaluation& evaluation)
{
    return SearchAlongAxis(false, target, guide, min, max, handle, evaluation);
}

// Computes a polar handle's value directly from the point instead of searching. The guide's name
// decides whether it is treated as the radius or as the angle; a guide that is neither, or a
// handle that is not polar, gives min.
double PresetShapeDefinitionsHelper::GetNewAngleAdjustorHandlePosition_(double x, double y,
    const PresetShapeAdjustorGuide& guide, double min, double max, const AdjustorHandleBase& handle,
    PresetShapeEvaluation& evaluation)
{
    if (!handle.IsPolar())
        return min;
    const auto& polar = static_cast<const AdjustorHandlePolar&>(handle);
    // Relative to the centre in fractions of the box, so a wide shape is
    // measured as if it were square; a side of 0 puts the point on the centre line.
    const double nw = evaluation.GetWidth(), nh = evaluation.GetHeight();
    const double dx = nw > 0 ? x / nw - 0.5 : 0;
    const double dy = nh > 0 ? y / nh - 0.5 : 0;
    if (guide.m_psName && polar.m_psGDRefR && guide.m_psName->Equals(polar.m_psGDRefR->View())) {
        if (dx == 0 && dy == 0)
            return min;
        // The value drops as the point moves away from the centre: with max at 50000, a distance
        // of 0.2 gives 30000. The result is then held between the limits.
        const double v = max - 100000 * std::sqrt(dx * dx + dy * dy);
        double result = v < min ? min : (v >= max ? max : v);
        // Small positive values are raised to 2000, while 0 and negative values are left alone.
        // With max at 50000, a distance of 0.49 gives 1000 and so returns 2000.
        if (result > 0 && result < 2000)
            result = 2000;
        return result;
    }
    if (guide.m_psName && polar.m_psGDRefAng && guide.m_psName->Equals(polar.m_psGDRefAng->View())) {
        if (dx == 0 && dy == 0)
            return min;
        double angle;
        // On the vertical centre line the angle is a quarter or three quarters of a turn,
        // depending on the sign of dy, which cannot be 0 here.
        if (dx == 0) {
            angle = dy >= 0 ? 1.570796326794895 : 4.712388980384685;
        } else {
            angle = std::atan2(dy, dx);
            // atan2 returns angles from minus pi to pi, and the limits are compared with a full
            // positive turn. With dx at 0.25 and dy at -0.25 it gives -45 degrees, which becomes
            // 315.
            if (angle < 0)
                angle += AngleHelper::kTwoPi;
        }
        // Converts radians to degrees and then to 60000 units per degree before applying the
        // limits, so 315 degrees becomes 18900000.
        return Clamp(angle * 57.29577951308238 * 60000, min, max);
    }
    return min;
}

// Works out the new adjust values for a handle dragged to the handler's position. The list holds
// the first driven value, then the second, leaving out any the handle lacks; it is empty when
// there is no position or no matching handle.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapeAdjustorsForHandlerAdjustor_(
    const PresetShapeDefinition& definition, const KelmoAdjustmentHandler& handler, const Array* adjustors,
    double width, double height)
{
    Ref<MutableArray> result = MutableArray::Create(2);
    const KelmoAdjustmentPoint* point = handler.GetPosition();
    AdjustorHandleBase* handle = point ? definition.FindAdjustorHandle(point->GetAdjustorHandlerId()) : nullptr;
    if (!handle)
        return result;
    NormalisedBox box(width, height);
    PresetShapeEvaluation evaluation(definition, box.nw, box.nh);
    SeedAdjustors(evaluation, adjustors);
    // The driven values and all four limits, once, before any search.
    PresetShapeAdjustorGuide* first = handle->GetGuideAdjustor1(evaluation);
    PresetShapeAdjustorGuide* second = handle->GetGuideAdjustor2(evaluation);
    // Limits can be formulas that depend on the very values being dragged. Reading them after the
    // first search would let that search shift the limits of the second.
    const double min1 = handle->GetMinValAdjustor1(evaluation), max1 = handle->GetMaxValAdjustor1(evaluation);
    const double min2 = handle->GetMinValAdjustor2(evaluation), max2 = handle->GetMaxValAdjustor2(evaluation);
    evaluation.ClearCalculatedFormulae_(false);
    // An infinite request lies beyond every limit. A side of size 0 has no
    // positions to search: like a point that is not a number, a drag along
    // it keeps the value where it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Turns the requested fractions into box units, the units in which the handle reports its
    // position: at 200 by 100, a y of 0.5 becomes 0.25.
    const double x = box.nw > 0 ? point->GetX() * box.nw : nan;
    const double y = box.nh > 0 ? point->GetY() * box.nh : nan;
    auto Append = [&](const PresetShapeAdjustorGuide& guide, double value) {
        result->Add(KelmoAdjustor::Create(GetAdjustorId(guide.m_psName.get()), Finite(value)).get());
    };
    // A handle that is not polar moves its first value along x and its second along y. The y
    // search runs on the same evaluation, so it already sees the new first value.
    if (!handle->IsPolar()) {
        if (first)
            Append(*first, GetNewAdjustorHandlePositionX_(x, *first, min1, max1, *handle, evaluation));
        if (second)
            Append(*second, GetNewAdjustorHandlePositionY_(y, *second, min2, max2, *handle, evaluation));
        return result;
    }
    // Radius and angle each need both coordinates, so one unknown coordinate is enough to keep
    // both values where they were, within their limits.
    const bool pointKnown = !std::isnan(x) && !std::isnan(y);
    if (first)
        Append(*first,
            pointKnown ? GetNewAngleAdjustorHandlePosition_(x, y, *first, min1, max1, *handle, evaluation)
                       : CurrentWithinLimits(evaluation, *first, min1, max1));
    if (second)
        Append(*second,
            pointKnown ? GetNewAngleAdjustorHandlePosition_(x, y, *second, min2, max2, *handle, evaluation)
                       : CurrentWithinLimits(evaluation, *second, min2, max2));
    return result;
}

// Finds the preset through the id stored in the handler and computes the values for its current
// position. As a side effect, it replaces the shape values remembered by the handler.
RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapeAdjustorsForHandleAdjustor(
    KelmoAdjustmentHandler* handler, const Array* adjustors, double width, double height)
{
    PresetShapeDefinition* definition
        = handler ? PresetShapeDefinitionsHandler::FindPresetShapeDefinitionById(handler->GetPresetShapeId()) : nullptr;
    if (!definition)
        return nullptr;
    // A copy: the shape's values change as the result is applied.
    Ref<MutableArray> snapshot = MutableArray::Create(adjustors ? adjustors->Count() : 0);
    if (adjustors) {
        for (const RefPtr<Object>& entry : adjustors->Elements()) {
            if (const KelmoAdjustor* adjustor = DynamicCast<KelmoAdjustor>(entry.get()))
                snapshot->Add(KelmoAdjustor::Create(adjustor->m_uiAdjId, adjustor->m_dAdjust).get());
        }
    }
    // GetPresetShapeAdjustorHandlesCorrectedPosition later reads this snapshot to place the handle
    // against the values the shape had when the drag was evaluated. Null entries and objects of
    // other types have been left out of it.
    handler->m_pShapeAdjustors = std::move(snapshot);
    return GetPresetShapeAdjustorsForHandlerAdjustor_(*definition, *handler, adjustors, width, height);
}

// Finds where a handle really stands once its adjust values have been limited, which may differ
// from where it was dragged. Null is returned for an unknown preset or handle, and for a preset
// lacking handles or adjust values.
RefPtr<KelmoAdjustmentPoint> PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandlesCorrectedPosition_(
    const String* name, uint32_t handleId, const Array* adjustors, double width, double height,
    const Array* shapeAdjustors)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition || definition->m_pAdjustorHandleList.empty() || definition->m_pAdjustorValueList.empty())
        return nullptr;
    AdjustorHandleBase* handle = definition->FindAdjustorHandle(handleId);
    if (!handle)
        return nullptr;
    NormalisedBox box(width, height);
    PresetShapeEvaluation evaluation(*definition, box.nw, box.nh);
    // The order sets the priority: the shape's values go in first, then the given ones overwrite
    // those with the same number. Swapping the two calls would undo the drag.
    SeedAdjustors(evaluation, shapeAdjustors);
    SeedAdjustors(evaluation, adjustors);
    // The given values of the driven adjust values are kept within their
    // limits, resolved once all the given values are in place.
    PresetShapeAdjustorGuide* first = handle->GetGuideAdjustor1(evaluation);
    PresetShapeAdjustorGuide* second = handle->GetGuideAdjustor2(evaluation);
    const double min1 = handle->GetMinValAdjustor1(evaluation), max1 = handle->GetMaxValAdjustor1(evaluation);
    const double min2 = handle->GetMinValAdjustor2(evaluation), max2 = handle->GetMaxValAdjustor2(evaluation);
    // Only values present in the given list are limited; one that comes from the shape or the
    // preset is left as it is, even outside the limits.
    auto ClampGiven = [&](PresetShapeAdjustorGuide* guide, double min, double max) {
        if (guide && FindAdjustorById(adjustors, GetAdjustorId(guide->m_psName.get())))
            PresetShapeEvaluation::SetAdjustorValue(*guide, Clamp(guide->m_dFormulaValue, min, max));
    };
    ClampGiven(first, min1, max1);
    // When one adjust value drives both directions, it is limited once, by the first pair of
    // limits.
    if (second != first)
        ClampGiven(second, min2, max2);
    // Resolving the limits may have calculated formulas from values that have since been limited,
    // so those results are cleared before the position is read.
    evaluation.ClearCalculatedFormulae_(false);
    Ref<KelmoAdjustmentPoint> point = KelmoAdjustmentPoint::Create(handleId);
    point->SetX(Fraction(handle->GetPositionX(evaluation), box.nw));
    point->SetY(Fraction(handle->GetPositionY(evaluation), box.nh));
    return point;
}

// Takes the values from the handler itself. If no shape values have been remembered, the preset's
// own values stand in for those the handler does not give.
RefPtr<KelmoAdjustmentPoint> PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandlesCorrectedPosition(
    const KelmoAdjustmentHandler* handler, double width, double height)
{
    PresetShapeDefinition* definition
        = handler ? PresetShapeDefinitionsHandler::FindPresetShapeDefinitionById(handler->GetPresetShapeId()) : nullptr;
    if (!definition || !handler->GetPosition())
        return nullptr;
    return GetPresetShapeAdjustorHandlesCorrectedPosition_(definition->GetName(),
        handler->GetPosition()->GetAdjustorHandlerId(), handler->GetAdjustors(), width, height,
        handler->m_pShapeAdjustors.get());
}

// Tells how many units of the adjust value make up one degree for a polar handle, or the whole for
// any other. The first handle driving that number decides, and 0 means that no handle drives it or
// that the name is unknown.
double PresetShapeDefinitionsHelper::GetAdjustorHandleScale(const String* name, uint32_t adjustId)
{
    const std::vector<RefPtr<AdjustorHandleBase>>* handles = GetOriginalPresetShapeAdjustorHandles(name);
    if (!handles)
        return 0;
    for (const RefPtr<AdjustorHandleBase>& handle : *handles) {
        if (!handle)
            continue;
        for (const Guide* guide : { handle->GetGuideAdjustor1(), handle->GetGuideAdjustor2() }) {
            if (guide && GetAdjustorId(guide->m_psName.get()) == adjustId)
                return handle->IsPolar() ? 60000 : 100000;
        }
    }
    return 0;
}

// Judges the unit by magnitude. Beyond 1000 either way the input is in 60000ths of a degree, from
// there down to 12.58 it is in degrees, and anything smaller is already in radians. So 5400000 and
// 90 both give about 1.5708, while 3 stays 3.
double PresetShapeDefinitionsHelper::AdjustAngleToRadians_(double x)
{
    double a = (x > 1000 || x < -1000) ? x / 60000 : x;
    // Whole turns are removed with the sign kept, so -450 degrees becomes -90. Infinite values
    // skip this step, because fmod would turn them into NaN.
    if (std::isfinite(a))
        a = std::fmod(a, 360.0);
    return (x > 12.58 || x < -12.58) ? AngleHelper::DegreesToRadians(a) : a;
}

// Mirrors or shifts an angle about a quarter or three quarters of a turn, as chosen by the two
// flags. For r = 0.5, both flags set gives about 4.21, only a gives 2.07, only b gives 5.21, and
// neither gives 1.07.
double PresetShapeDefinitionsHelper::RadiansQuadrantCorrection_(double r, bool a, bool b)
{
    if (a)
        return b ? 4.712388980384685 - r : r + 1.570796326794895;
    return b ? r + 4.712388980384685 : 1.570796326794895 - r;
}

} // namespace kelmo
