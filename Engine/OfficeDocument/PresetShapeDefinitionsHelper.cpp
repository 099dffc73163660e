/*
 * Turns the preset shape texts into a shared table of definitions, and evaluates a definition for
 * one box and one set of adjust values to give paths, a text rectangle or connection sites. The
 * table and its name index are built under a lock on first use. An evaluation normalises the size
 * so that the longer side is 1, then makes a local Evaluation that resolves names on demand and
 * remembers each guide it has computed. Inside formulas, angles are in 60000ths of a degree; they
 * become radians only when results are handed out.
 */
#include "Engine/OfficeDocument/PresetShapeDefinitionsHelper.h"

#include "Engine/Base/XMLDocument.h"
#include "Engine/Base/XMLHelper.h"
#include "Engine/Base/XMLParser.h"
#include "Engine/Base/XMLTag.h"
#include "Engine/OfficeDocument/DrawingLimits.h"
#include "Engine/OfficeDocument/KelmoAdjustor.h"
#include "Engine/OfficeDocument/KelmoPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

using namespace std::string_view_literals;

namespace {

// The order of the texts matters: a text's position here becomes the shape id of its definition,
// so moving or inserting an entry renumbers the ones after it.
constexpr std::u16string_view kPresetTexts[] = {
#include "Engine/OfficeDocument/PresetShapeTexts.inc"
};

// Theta and Degrees60000 share this constant, which keeps them inverses of each other.
// DegreeFromRadians_ in the header writes out the same digits and must stay in step.
constexpr double kTwoPi = 6.28318530717958;

struct StringViewHash {
    size_t operator()(std::u16string_view v) const noexcept { return std::hash<std::u16string_view>()(v); }
};

// The table; built once, under the lock, and read without it afterwards.
std::mutex s_tableLock;
// Owns the definitions. A non-null value also tells BuildTable that the table is complete.
RefPtr<MutableArray> s_pPresetShapeDefinitions;
// Keys are views into the names of the definitions and values are plain pointers to them, so
// entries are valid only while the array above holds those definitions.
std::unordered_map<std::u16string_view, PresetShapeDefinition*, StringViewHash> s_pPresetShapeDefinitionNameMap;

// 60000ths of a degree to radians: 5400000 / 60000 is 90 degrees, which gives about 1.5708.
double Theta(double v) { return v / 60000 / 360 * kTwoPi; }
double Degrees60000(double r) { return r / kTwoPi * 360 * 60000; }
// Replaces NaN and infinities by 0, so that one overflowing formula cannot put an unusable number
// into a path or rectangle.
double Finite(double v) { return std::isfinite(v) ? v : 0; }

// One adjust value in force during an evaluation: a caller's value, or the
// preset's own (computed from its formula when first asked for).
struct AdjustSlot {
    RefPtr<String> name;
    // Borrowed from the definition; null for a value the caller supplied, which starts in state 2
    // and is never computed.
    const FormulaGuide* formula = nullptr;
    double value = 0;
    uint8_t state = 0; // 0 not computed, 1 being computed, 2 known
};

// The working state of one evaluation. The definition is only read.
class Evaluation {
public:
    // Gathers the adjust values in force. With preset values adj1 and adj2 and a caller's entry
    // for number 2, the list holds the caller's adj2 first and then the preset's adj1, still
    // uncomputed. Only the address of the preset's formula is kept, so the definition must outlive
    // this object.
    Evaluation(const PresetShapeDefinition& definition, double nw, double nh, const Array* adjustors)
        : m_definition(definition), m_right(nw), m_bottom(nh), m_guideValues(definition.m_pGuideList.size(), 0), m_guideStates(definition.m_pGuideList.size(), 0)
    {
        const auto& preset = definition.m_pAdjustorValueList;
        // A preset without adjust values of its own ignores whatever the caller passes.
        if (adjustors && !preset.empty()) {
            for (const RefPtr<Object>& entry : adjustors->Elements()) {
                const KelmoAdjustor* adjustor = DynamicCast<KelmoAdjustor>(entry.get());
                if (!adjustor || !std::isfinite(adjustor->m_dAdjust))
                    continue;
                // Callers identify a value by number while formulas use names, so the number is
                // translated here: 1 becomes "adj1", 11 becomes "hf".
                m_adjust.push_back({ PresetShapeDefinitionsHelper::GetAdjustorName(adjustor->m_uiAdjId), nullptr, adjustor->m_dAdjust, 2 });
            }
        }
        // At least as many usable entries as the preset has adjust values count as a full set, and
        // none of the preset's own are added.
        if (m_adjust.size() >= preset.size() && !m_adjust.empty())
            return;
        for (const Ref<Guide>& guide : preset) {
            bool present = false;
            for (const AdjustSlot& slot : m_adjust)
                present = present || (guide->m_psName && slot.name->Equals(guide->m_psName->View()));
            if (!present)
                m_adjust.push_back({ guide->m_psName, &guide->m_pFormula, 0, 0 });
        }
    }

    // Entry point for names outside the guide list, such as path coordinates. These see the whole
    // list, and a null name counts as 0.
    double Resolve(const String* name) { return name ? Resolve(name->View(), kNoAsker) : 0; }
    double Width() const { return m_right; }
    double Height() const { return m_bottom; }

    // Names that depend only on the box, plus fixed angles in 60000ths of a degree: cd4 is
    // 5400000, or 90 degrees. In a 1 x 0.5 box ss is 0.5 and ssd4 is 0.125. Returns false and
    // leaves value alone for an unknown name.
    bool BuiltIn(std::u16string_view name, double& value) const
    {
        const double w = m_right, h = m_bottom;
        const double ss = std::min(w, h), ls = std::max(w, h);
        struct Entry {
            std::u16string_view name;
            double value;
        };
        const Entry table[] = {
            { u"l", 0 }, { u"t", 0 }, { u"r", m_right }, { u"b", m_bottom }, { u"w", w }, { u"h", h },
            { u"hc", m_right * 0.5 }, { u"vc", m_bottom * 0.5 }, { u"ss", ss }, { u"ls", ls },
            { u"cd2", 10800000 }, { u"cd4", 5400000 }, { u"cd8", 2700000 },
            { u"3cd4", 16200000 }, { u"3cd8", 8100000 }, { u"5cd8", 13500000 }, { u"7cd8", 18900000 },
            { u"hd2", h * 0.5 }, { u"hd3", h / 3 }, { u"hd4", h * 0.25 }, { u"hd5", h / 5 }, { u"hd6", h / 6 }, { u"hd8", h * 0.125 }, { u"hd10", h / 10 },
            { u"wd2", w * 0.5 }, { u"wd3", w / 3 }, { u"wd4", w * 0.25 }, { u"wd5", w / 5 }, { u"wd6", w / 6 }, { u"wd8", w * 0.125 }, { u"wd10", w / 10 },
            { u"wd12", w / 12 }, { u"wd32", w * 0.03125 },
            { u"ssd2", ss * 0.5 }, { u"ssd4", ss * 0.25 }, { u"ssd6", ss / 6 }, { u"ssd8", ss * 0.125 }, { u"ssd16", ss * 0.0625 }, { u"ssd32", ss * 0.03125 },
        };
        for (const Entry& entry : table) {
            if (entry.name == name) {
                value = entry.value;
                return true;
            }
        }
        return false;
    }

private:
    // Stand in for a guide index to say who is asking. Both are negative, so they cannot collide
    // with a real index.
    static constexpr ptrdiff_t kNoAsker = -1;
    static constexpr ptrdiff_t kAdjustAsker = -2;

    // Tries a number, a built-in name, a guide and an adjust value, in that order; a name found
    // nowhere is 0. The order decides clashes: a guide called "w" can never hide the box width,
    // but a guide does hide an adjust value of the same name.
    double Resolve(std::u16string_view name, ptrdiff_t asker)
    {
        if (IsNumber(name))
            return PresetShapeDefinitionsHelper::NumberValue_(name);
        double value = 0;
        if (BuiltIn(name, value))
            return value;
        const auto& guides = m_definition.m_pGuideList;
        // Formulas of adjust values skip the guides, so they can refer only to numbers, built-in
        // names and other adjust values.
        if (asker != kAdjustAsker) {
            ptrdiff_t i = asker == kNoAsker ? static_cast<ptrdiff_t>(guides.size()) : asker;
            // Searches backwards from just before the asker, so the nearest earlier guide wins. If
            // guides 2 and 4 share a name, guide 4 asking for it gets guide 2, while guide 5 or a
            // path gets guide 4. A guide can therefore redefine a name in terms of its former
            // value.
            while (--i >= 0) {
                if (guides[i]->m_psName && guides[i]->m_psName->Equals(name))
                    return GuideValue(static_cast<size_t>(i));
            }
        }
        // The first match wins, so the earlier of two caller entries with the same number is used.
        // The list does not grow after construction, which keeps the slot reference valid while
        // AdjustValue recurses.
        for (AdjustSlot& slot : m_adjust) {
            if (slot.name && slot.name->Equals(name))
                return AdjustValue(slot);
        }
        return 0;
    }

    // Computes a guide at most once per Evaluation, however many paths and formulas use it. The
    // states mean the same as in AdjustSlot.
    double GuideValue(size_t i)
    {
        if (m_guideStates[i] == 0) {
            m_guideStates[i] = 1;
            m_guideValues[i] = Compute(m_definition.m_pGuideList[i]->m_pFormula, static_cast<ptrdiff_t>(i));
            m_guideStates[i] = 2;
        }
        // A guide being computed reads as 0, so a loop in a definition ends.
        return m_guideValues[i];
    }

    double AdjustValue(AdjustSlot& slot)
    {
        if (slot.state == 0) {
            // Marked before computing because adjust formulas may name each other: if A needs B
            // and B needs A, the inner request finds A in state 1 and reads its initial 0 instead
            // of recursing forever.
            slot.state = 1;
            slot.value = slot.formula ? Compute(*slot.formula, kAdjustAsker) : 0;
            slot.state = 2;
        }
        return slot.value;
    }

    // Accepts digits, dots and a leading sign. Every character is checked because some built-in
    // names start with a digit: "3cd4" fails at the c and goes on to BuiltIn. Exponents such as
    // "1e5" are not numbers here.
    static bool IsNumber(std::u16string_view text)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            if ((c >= u'0' && c <= u'9') || c == u'.' || (i == 0 && (c == u'+' || c == u'-')))
                continue;
            return false;
        }
        return true;
    }

    // Evaluates one formula. The asker is handed on to the arguments, so they are looked up from
    // the position of the guide that owns the formula. Missing arguments and unknown operators
    // give 0.
    double Compute(const FormulaGuide& formula, ptrdiff_t asker)
    {
        if (!formula.m_psOperators)
            return 0;
        const std::u16string_view op = formula.m_psOperators->View();
        const auto& args = formula.m_pArguments;
        // Handled before the depth check because it resolves nothing further: its argument is a
        // number or a built-in name, and any other name gives 0.
        if (op == u"val") {
            if (args.empty())
                return 0;
            double value = 0;
            if (IsNumber(args[0]->View()))
                return PresetShapeDefinitionsHelper::NumberValue_(args[0]->View());
            BuiltIn(args[0]->View(), value);
            return value;
        }
        // Deep chains in loaded definitions would exhaust the stack.
        if (m_depth >= DrawingLimits::kMaxGuideResolutionDepth)
            return 0;
        // Counts formulas nested within each other, not formulas in total; it is lowered again
        // once the arguments are known, so siblings do not add up.
        ++m_depth;
        double v[4] = { 0, 0, 0, 0 };
        // All arguments are resolved before the operator is looked at, so "?:" evaluates both of
        // its branches.
        for (size_t i = 0; i < 4 && i < args.size(); ++i)
            v[i] = Resolve(args[i]->View(), asker);
        --m_depth;
        const double x = v[0], y = v[1], z = v[2];
        if (op == u"sqrt")
            return x > 0 ? std::sqrt(x) : 0;
        if (op == u"abs")
            return std::fabs(x);
        if (op == u"sin")
            return x * std::sin(Theta(y));
        if (op == u"cos")
            return x * std::cos(Theta(y));
        if (op == u"tan")
            return x * std::tan(Theta(y));
        // Angles are returned in the unit that sin, cos and tan take back: x = 1 and y = 1 give 45
        // degrees, or about 2700000. Note that x comes first here, unlike in std::atan2.
        if (op == u"at2")
            return x == 0 && y == 0 ? 0 : Degrees60000(std::atan2(y, x));
        // Rounding can push a ratio that should be 1 slightly past it, and asin would then return
        // NaN; the clamp prevents that. co2 needs it for the same reason.
        if (op == u"si2")
            return y == 0 ? 0 : Degrees60000(std::asin(std::clamp(x / y, -1.0, 1.0)));
        if (op == u"co2")
            return y == 0 ? 0 : Degrees60000(std::acos(std::clamp(x / y, -1.0, 1.0)));
        if (op == u"min")
            return y < x ? y : x;
        if (op == u"max")
            return y < x ? x : y;
        // Multiplies before dividing. This is how an adjust value scales a length: 1 x 25000 /
        // 100000 gives 0.25. A zero divisor gives 0.
        if (op == u"*/")
            return z == 0 ? 0 : x * y / z;
        if (op == u"+-")
            return x + y - z;
        if (op == u"+/")
            return z == 0 ? 0 : (x + y) / z;
        if (op == u"?:")
            return x > 0 ? y : z;
        // Holds y between x and z: 0, 75000, 50000 gives 50000. The lower bound is tested first
        // and wins if the bounds are crossed.
        if (op == u"pin")
            return x > y ? x : (y > z ? z : y);
        // Scales x by the cosine of the angle of the vector (y, z), and sat2 by its sine: with 10,
        // 3, 4 they give 6 and 8.
        if (op == u"cat2")
            return x * std::cos(std::atan2(z, y));
        if (op == u"sat2")
            return x * std::sin(std::atan2(z, y));
        if (op == u"mod")
            return std::sqrt(x * x + y * y + z * z);
        return 0;
    }

    const PresetShapeDefinition& m_definition;
    double m_right;
    double m_bottom;
    std::vector<double> m_guideValues;
    std::vector<uint8_t> m_guideStates;
    std::vector<AdjustSlot> m_adjust;
    uint32_t m_depth = 0;
};

// A resolved length of a path divided by the path's own size; a size of 0 divides by nothing.
double PerOwnSize(Evaluation& evaluation, const String* name, double size)
{
    double value = evaluation.Resolve(name);
    return size != 0 ? value / size : value;
}

// Must run with s_tableLock held. The array is published last, so a build that is interrupted by
// an exception leaves it null and the next call starts again from a cleared index.
void BuildTable()
{
    if (s_pPresetShapeDefinitions)
        return;
    Ref<MutableArray> definitions = PresetShapeDefinitionsHelper::GetPresetDefinitionsFromStaticStorage_();
    s_pPresetShapeDefinitionNameMap.clear();
    s_pPresetShapeDefinitionNameMap.reserve(definitions->Count());
    for (const RefPtr<Object>& entry : definitions->Elements()) {
        auto* definition = DynamicCast<PresetShapeDefinition>(entry.get());
        // Unnamed definitions can be reached only by position. emplace keeps an existing key, so
        // the first of two definitions with the same name is the one found.
        if (definition && definition->GetName())
            s_pPresetShapeDefinitionNameMap.emplace(definition->GetName()->View(), definition);
    }
    s_pPresetShapeDefinitions = std::move(definitions);
}

} // namespace

// PresetShapeDefinitionsHandler

void PresetShapeDefinitionsHandler::SetupPresetShapeDefinitions()
{
    std::lock_guard lock(s_tableLock);
    BuildTable();
}

uint32_t PresetShapeDefinitionsHandler::CountPresetShapeDefinitions()
{
    SetupPresetShapeDefinitions();
    return s_pPresetShapeDefinitions->Count();
}

PresetShapeDefinition* PresetShapeDefinitionsHandler::FindPresetShapeDefinitionById(uint32_t id)
{
    SetupPresetShapeDefinitions();
    return id < s_pPresetShapeDefinitions->Count() ? s_pPresetShapeDefinitions->At<PresetShapeDefinition>(id) : nullptr;
}

PresetShapeDefinition* PresetShapeDefinitionsHandler::FindPresetShapeDefinitionByName(const String* name)
{
    SetupPresetShapeDefinitions();
    if (!name)
        return nullptr;
    auto found = s_pPresetShapeDefinitionNameMap.find(name->View());
    return found == s_pPresetShapeDefinitionNameMap.end() ? nullptr : found->second;
}

// The index goes first because its keys view names owned by the array. Pointers obtained from the
// Find methods are borrowed from that array and must not be kept across a reset; the next lookup
// builds a new table.
void PresetShapeDefinitionsHandler::ResetPresetShapeDefinitions_()
{
    std::lock_guard lock(s_tableLock);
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

// Parses each text into a definition. A text that does not parse, or has no root element, is left
// out of the result.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetPresetDefinitionsFromStaticStorage_()
{
    Ref<MutableArray> definitions = MutableArray::Create(std::size(kPresetTexts));
    uint32_t id = 0;
    for (std::u16string_view text : kPresetTexts) {
        Ref<String> source = String::Create(text);
        RefPtr<XMLDocument> document = XMLHelper::ParseXML(source.ptr(), false, false);
        if (XMLTag* root = document ? document->GetRootTag() : nullptr) {
            Ref<PresetShapeDefinition> definition = GetPresetDefinition_(*root);
            definition->SetShapeId(id);
            definitions->Add(RefPtr<Object>(std::move(definition)));
        }
        // Advances for a skipped text too, so an id always equals the text's position in
        // kPresetTexts.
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

// A document without a root gives an empty array, not null.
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
    std::ifstream file(path->UTF8(), std::ios::binary);
    if (!file)
        return nullptr;
    // Binary mode hands the parser the bytes unchanged. The extra parentheses around the first
    // iterator keep this from being read as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    return ReadPresetDefinitionsFromStream_(data.ptr());
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::ReadPresetDefinitionsFromStream_(const Data* stream)
{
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

// 0 is also the id of the first text, so a caller that must recognise an unknown name should use
// FindPresetShapeDefinition.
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
    // Skips the first three characters unchecked and reads digits up to the first other character:
    // "adj" gives 0 and "adj10" gives 10. The limit stops the value at 999999999 at most, which
    // fits in 32 bits.
    for (size_t i = 3; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - u'0');
    return value;
}

// The inverse of GetAdjustorId for 0 to 12. Evaluation matches caller values by these exact names.
Ref<String> PresetShapeDefinitionsHelper::GetAdjustorName(uint32_t id)
{
    if (id == 0)
        return String::Create(u"adj");
    if (id <= 10)
        return String::Create(u"adj" + std::u16string(id == 10 ? u"10" : std::u16string(1, static_cast<char16_t>(u'0' + id))));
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

// Reads the longest numeric start of the text, whatever the locale: "1.2.3" gives 1.2. Text
// without a number, or one out of range, gives 0.
double PresetShapeDefinitionsHelper::NumberValue_(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text)
        bytes.push_back(c < 128 ? static_cast<char>(c) : '?');
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    // std::from_chars accepts a minus sign but not a plus sign, so the plus is skipped by hand.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

// Names are case-sensitive; null and unrecognised ones fall back to the normal fill.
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

void PresetShapeDefinitionsHelper::SetNewWidthAndHightForPresetshape(double width, double height, double& nw, double& nh)
{
    // A size that is not finite has no shape to give; negative sizes count by magnitude.
    const double w = std::isfinite(width) ? std::fabs(width) : 0;
    const double h = std::isfinite(height) ? std::fabs(height) : 0;
    // 200 x 100 becomes 1 x 0.5 and 100 x 200 becomes 0.5 x 1. A side of 0 stays 0 while the other
    // becomes 1, and two zero sides give 0 x 0.
    nw = w == 0 ? 0 : 1;
    nh = h == 0 ? 0 : 1;
    if (w > h && w != 0)
        nh = h / w;
    else if (h != 0)
        nw = w / h;
}

// Builds one KelmoPath per path of the definition, with coordinates as fractions of the shape. One
// Evaluation serves all paths, so guides they share are computed once.
Ref<MutableArray> PresetShapeDefinitionsHelper::GetShapePathsForAdjustors_(const PresetShapeDefinition& definition, double width, double height, const Array* adjustors)
{
    double nw = 0, nh = 0;
    SetNewWidthAndHightForPresetshape(width, height, nw, nh);
    Evaluation evaluation(definition, nw, nh, adjustors);
    Ref<MutableArray> result = MutableArray::Create(static_cast<uint32_t>(definition.m_pPathList.size()));
    for (const Path& path : definition.m_pPathList) {
        Ref<KelmoPath> out = KelmoPath::Create();
        out->SetExtrusion(path.m_bExtrusion);
        out->SetBorder(path.m_bStroke);
        out->SetFillType(GetPathFillModeType(path.m_psFill.get()));
        // A path with its own size needs only the division in PerOwnSize: 10800 in a width of
        // 21600 gives 0.5. Otherwise coordinates are in box units and are scaled up here: with nh
        // = 0.5 and a path height of 0, y = 0.25 gives 0.5. A collapsed side gets factor 0, which
        // puts its coordinates at 0.
        const double fx = path.m_bHeightWidthSet ? 1 : (nw > 0 ? 1 / nw : 0);
        const double fy = path.m_bHeightWidthSet ? 1 : (nh > 0 ? 1 / nh : 0);
        // A collapsed side records its own size as 0.
        out->SetWidth(fx != 0 ? Finite(path.m_dWidth / fx) : 0);
        out->SetHeight(fy != 0 ? Finite(path.m_dHeight / fy) : 0);
        out->SetHeightAndWidthSet(path.m_bHeightWidthSet);
        // Each value is resolved in document order (x before y), so results
        // never depend on the compiler's order of argument evaluation.
        auto Point = [&](const PathPointXY& p) {
            const double x = Finite(fx * PerOwnSize(evaluation, p.m_psX.get(), path.m_dWidth));
            const double y = Finite(fy * PerOwnSize(evaluation, p.m_psY.get(), path.m_dHeight));
            return std::pair { x, y };
        };
        for (const PathElement& element : path.m_pPathElements) {
            const auto& pts = element.m_pPoints;
            switch (element.m_iType) {
            case PathElement::kArc: {
                const PathPointArc& arc = element.m_arc;
                const double wR = Finite(fx * PerOwnSize(evaluation, arc.m_psWR.get(), path.m_dWidth));
                const double hR = Finite(fy * PerOwnSize(evaluation, arc.m_psHR.get(), path.m_dHeight));
                const double stAng = Finite(Theta(evaluation.Resolve(arc.m_psStAng.get())));
                const double swAng = Finite(Theta(evaluation.Resolve(arc.m_psSwAng.get())));
                // ArcTo takes the height radius before the width radius, the reverse of the order
                // in which they are resolved.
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
            // Every element type not handled above closes the path.
            default:
                out->Close();
                break;
            }
        }
        result->Add(RefPtr<Object>(std::move(out)));
    }
    return result;
}

// Null means the name is unknown; a known preset without paths gives an empty array.
RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetShapePathsForAdjustors(const String* name, double width, double height, const Array* adjustors)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition)
        return nullptr;
    return GetShapePathsForAdjustors_(*definition, width, height, adjustors);
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::GetPresetShapePaths(const String* name)
{
    return GetShapePathsForAdjustors(name, 1, 1, nullptr);
}

RefPtr<MutableArray> PresetShapeDefinitionsHelper::EvaluateForProvider(const String* presetName, const Array* adjustors, double width, double height)
{
    return GetShapePathsForAdjustors(presetName, width, height, adjustors);
}

// Edges are fractions of the shape: at 200 x 100 the name "b" resolves to 0.5 and is divided by nh
// = 0.5 to give 1. Each output pointer may be null, and on false none is written.
bool PresetShapeDefinitionsHelper::GetPresetShapeRectDimensions(const String* name, const Array* adjustors, double* left, double* top, double* right, double* bottom, double width, double height)
{
    PresetShapeDefinition* definition = FindPresetShapeDefinition(name);
    if (!definition || !definition->m_pRect.GetSetup())
        return false;
    double nw = 0, nh = 0;
    SetNewWidthAndHightForPresetshape(width, height, nw, nh);
    Evaluation evaluation(*definition, nw, nh, adjustors);
    // A collapsed side has no fraction to give: its edges are 0.
    auto Fraction = [&](const String* text, double size) { return size > 0 ? Finite(evaluation.Resolve(text) / size) : 0; };
    const RectPresetShape& rect = definition->m_pRect;
    if (left)
        *left = Fraction(rect.m_psLeft_.get(), nw);
    if (top)
        *top = Fraction(rect.m_psTop_.get(), nh);
    if (right)
        *right = Fraction(rect.m_psRight_.get(), nw);
    if (bottom)
        *bottom = Fraction(rect.m_psBottom_.get(), nh);
    return true;
}

// Expects a box that is already normalised and returns the value as computed, without passing it
// through Finite. Each call starts a new Evaluation, so guides are computed again for every name.
double PresetShapeDefinitionsHelper::ResolveArgumentValueWithAdjustors(const String* name, const PresetShapeDefinition& definition, const Array* adjustors, double nw, double nh)
{
    Evaluation evaluation(definition, nw, nh, adjustors);
    return evaluation.Resolve(name);
}

// Positions stay in box units, unlike the fractions of the text rectangle: at 200 x 100 a site at
// "r", "b" is (1, 0.5). An index out of range returns false and writes nothing.
bool PresetShapeDefinitionsHelper::GetConnectionSite(const PresetShapeDefinition& definition, uint32_t index, const Array* adjustors, double width, double height, double* x, double* y, double* angle)
{
    if (index >= definition.m_pConnectionList.size())
        return false;
    double nw = 0, nh = 0;
    SetNewWidthAndHightForPresetshape(width, height, nw, nh);
    Evaluation evaluation(definition, nw, nh, adjustors);
    const Connection& site = *definition.m_pConnectionList[index];
    if (x)
        *x = Finite(evaluation.Resolve(site.m_pPosition.m_psX.get()));
    if (y)
        *y = Finite(evaluation.Resolve(site.m_pPosition.m_psY.get()));
    if (angle)
        *angle = Finite(Theta(evaluation.Resolve(site.m_psAngle.get())));
    return true;
}

// Infers the unit from the size of x: beyond 1000 either way it is 60000ths of a degree, beyond
// 12.58 degrees, otherwise radians. So 5400000 and 90 both give about 1.5708, while 3 stays 3.
// fmod keeps the sign, so -450 becomes -90 degrees.
double PresetShapeDefinitionsHelper::AdjustAngleToRadians_(double x)
{
    double a = (x > 1000 || x < -1000) ? x / 60000 : x;
    if (std::isfinite(a))
        a = std::fmod(a, 360.0);
    // Tests the original x, not a: 5400 has already become 0.09 degrees by now and must still be
    // converted to radians.
    return (x > 12.58 || x < -12.58) ? a / 360 * kTwoPi : a;
}

// The constants are a quarter and three quarters of a turn. When a equals b the angle is mirrored,
// otherwise it is rotated. The result is not wrapped, so it can be negative or exceed a full turn.
double PresetShapeDefinitionsHelper::RadiansQuadrantCorrection_(double r, bool a, bool b)
{
    if (a)
        return b ? 4.712388980384685 - r : r + 1.570796326794895;
    return b ? r + 4.712388980384685 : 1.570796326794895 - r;
}

} // namespace kelmo
