/*
 * Turns the XML of a preset shape into a tree of guides, handles, connection sites and paths, then
 * answers numeric questions about that tree. Reading starts at the definition, which creates each
 * child and hands it its own tag; formulas, coordinates and limits are kept as text, while path
 * sizes and flags are parsed at once. Parent pointers inside paths are set in a last pass, after
 * reading. The getters pass the stored text to a PresetShapeEvaluation and then convert the
 * result: path points by their path's size, limits to adjust-value units, angles through Theta.
 * They are const and leave the tree unchanged.
 */
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OfficeDocument/Presets/PresetShapeEvaluation.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

// The returned view points into the string that holder keeps alive, so it is valid only until
// holder is reassigned or destroyed. Passing the same holder again ends the use of the earlier
// view.
std::u16string_view NameOf(const XMLTag& tag, Ref<String>& holder)
{
    holder = tag.GetName_();
    return holder->View();
}

// Parses independently of the locale. Text that does not start with a number, or whose number is
// out of range, leaves the fallback in place; text after a number is ignored, so "12abc" gives 12.
double ReadDouble(const String* text, double fallback)
{
    if (!text)
        return fallback;
    std::string bytes;
    // A character outside ASCII becomes '?', which ends the number there instead of being cut down
    // to a byte that might look like a digit.
    for (char16_t c : text->View())
        bytes.push_back(c < 128 ? static_cast<char>(c) : '?');
    double value = fallback;
    const char* begin = bytes.data();
    // std::from_chars accepts a leading minus but not a plus, so "+5" would otherwise yield the
    // fallback.
    if (!bytes.empty() && *begin == '+')
        ++begin;
    std::from_chars(begin, bytes.data() + bytes.size(), value);
    return value;
}

bool ReadBool(const String* text, bool fallback)
{
    if (!text)
        return fallback;
    if (text->Equals(u"true") || text->Equals(u"1"))
        return true;
    if (text->Equals(u"false") || text->Equals(u"0"))
        return false;
    // Text that is none of the four accepted words counts as absent, so the caller's default
    // decides.
    return fallback;
}

// A length of a path divided by the path's own size; a size of 0 divides by nothing.
double PerOwnSize(double value, double size)
{
    return size != 0 ? value / size : value;
}

} // namespace

// Only the first argument is examined, not the operator: "val 50000" gives 50000, while "val w"
// answers false and leaves value untouched.
bool Guide::GetNumberArgument(double& value) const
{
    if (m_pFormula.m_pArguments.empty() || !PresetShapeEvaluation::IsNumber(m_pFormula.m_pArguments[0]->View()))
        return false;
    value = PresetShapeDefinitionsHelper::NumberValue_(m_pFormula.m_pArguments[0]->View());
    return true;
}

uint32_t Guide::GetLength() const
{
    // The 1 is the flag byte and the 8 the double. This sum has to change together with Write and
    // Read.
    return MobileHelper::GetStringLength(m_psName.get()) + 1 + 8;
}

// Stops at the first field that fails, so fields written before it stay in the stream. The formula
// is not stored.
bool Guide::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteString_(stream, m_psName.get()) && MobileHelper::WriteBool(stream, m_bCalculatedValue)
        && MobileHelper::WriteDouble(stream, m_dFormulaValue);
}

bool Guide::Read(BaseBinaryInputStream* stream)
{
    // Everything is read into locals first and assigned only after the last field has arrived; a
    // short stream thus cannot leave a half-updated guide.
    ObjectRef name;
    bool flag = false;
    double value = 0;
    if (!MobileHelper::TryReadString_(stream, name, true))
        return false;
    if (!MobileHelper::ReadBool(stream, &flag) || !MobileHelper::ReadDouble(stream, &value))
        return false;
    m_psName = name.TakeStr();
    m_bCalculatedValue = flag;
    m_dFormulaValue = value;
    return true;
}

void Guide::Read_(const XMLTag& tag)
{
    m_psName = tag.GetUnquotedAttributeValue(KSTR("name"));
    RefPtr<String> formula = tag.GetUnquotedAttributeValue(KSTR("fmla"));
    if (!formula)
        return;
    std::u16string_view text = formula->View();
    bool first = true;
    size_t start = 0;
    // The test is <= so that an empty formula still makes one pass and gets an empty operator.
    // After the last word start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        std::u16string_view word = text.substr(start, end - start);
        if (first) {
            m_pFormula.m_psOperators = String::Create(word);
            // Empty words from doubled or trailing spaces are dropped here, which keeps the
            // argument indexes right: "val  5" has one argument, not two.
            first = false;
        } else if (!word.empty()) {
            m_pFormula.m_pArguments.push_back(String::Create(word));
        }
        start = end + 1;
    }
}

namespace {

// The definition of the handle or connection site that owns a position.
const PresetShapeDefinition* OwnerDefinition(Object* owner)
{
    // The position knows its owner only as an Object, so each owner type is tried in turn. A new
    // kind of owner needs a branch here, or its positions resolve to 0.
    if (auto* handle = DynamicCast<AdjustorHandleBase>(owner))
        return handle->GetParent();
    if (auto* site = DynamicCast<Connection>(owner))
        return site->GetParent();
    return nullptr;
}

} // namespace

void Position::Read_(const XMLTag& tag)
{
    m_psX = tag.GetUnquotedAttributeValue(KSTR("x"));
    m_psY = tag.GetUnquotedAttributeValue(KSTR("y"));
}

// Names have a meaning only within one preset: "adj1" of another definition may be a different
// value or none. The owner is therefore compared by identity before the text is resolved.
double Position::GetX(PresetShapeEvaluation& evaluation) const
{
    return OwnerDefinition(m_pParent) == &evaluation.GetDefinition() ? evaluation.ResolveArgumentValue_(m_psX.get())
                                                                     : 0;
}

double Position::GetY(PresetShapeEvaluation& evaluation) const
{
    return OwnerDefinition(m_pParent) == &evaluation.GetDefinition() ? evaluation.ResolveArgumentValue_(m_psY.get())
                                                                     : 0;
}

// Adjust handles

void AdjustorHandleBase::Read_(const XMLTag& tag)
{
    ReadPosition_(tag);
}

void AdjustorHandleBase::ReadPosition_(const XMLTag& tag)
{
    if (XMLTag* pos = tag.FindSubTag(KSTR("pos"), 0)) {
        m_position.Read_(*pos);
        // A null m_pPosition is how the other methods recognise a handle without "pos". The
        // pointer refers to a member of this same object, so a handle must not be copied member by
        // member.
        m_pPosition = &m_position;
    }
}

void AdjustorHandleXY::Read_(const XMLTag& tag)
{
    m_psGDRefX = tag.GetUnquotedAttributeValue(KSTR("gdRefX"));
    m_psGDRefY = tag.GetUnquotedAttributeValue(KSTR("gdRefY"));
    // The base class's limit pairs are shared by both handle kinds. Here pair 1 belongs to x and
    // pair 2 to y, in the same order as the names returned for adjustors 1 and 2.
    m_psMinAdj1 = tag.GetUnquotedAttributeValue(KSTR("minX"));
    m_psMaxAdj1 = tag.GetUnquotedAttributeValue(KSTR("maxX"));
    m_psMinAdj2 = tag.GetUnquotedAttributeValue(KSTR("minY"));
    m_psMaxAdj2 = tag.GetUnquotedAttributeValue(KSTR("maxY"));
    ReadPosition_(tag);
}

void AdjustorHandlePolar::Read_(const XMLTag& tag)
{
    m_psGDRefR = tag.GetUnquotedAttributeValue(KSTR("gdRefR"));
    m_psGDRefAng = tag.GetUnquotedAttributeValue(KSTR("gdRefAng"));
    // For a polar handle pair 1 limits the radius and pair 2 the angle; the getters rely on this,
    // since each pair is converted differently.
    m_psMinAdj1 = tag.GetUnquotedAttributeValue(KSTR("minR"));
    m_psMaxAdj1 = tag.GetUnquotedAttributeValue(KSTR("maxR"));
    m_psMinAdj2 = tag.GetUnquotedAttributeValue(KSTR("minAng"));
    m_psMaxAdj2 = tag.GetUnquotedAttributeValue(KSTR("maxAng"));
    ReadPosition_(tag);
}

namespace {

// Searches the adjust values only, not the guides. The first match wins when a name occurs twice,
// and unnamed entries are skipped.
Guide* FindPresetAdjustor(const PresetShapeDefinition* definition, const String* name)
{
    if (!definition || !name)
        return nullptr;
    for (const Ref<Guide>& guide : definition->m_pAdjustorValueList) {
        if (guide->m_psName && guide->m_psName->Equals(name->View()))
            return guide.get();
    }
    return nullptr;
}

} // namespace

Guide* AdjustorHandleBase::GetGuideAdjustor1() const
{
    return FindPresetAdjustor(m_pParent, GetGuideAdjustor1Name());
}

Guide* AdjustorHandleBase::GetGuideAdjustor2() const
{
    return FindPresetAdjustor(m_pParent, GetGuideAdjustor2Name());
}

// Looks in the evaluation's own adjust values, whereas the overload without an argument finds the
// entry in the shared definition.
PresetShapeAdjustorGuide* AdjustorHandleBase::GetGuideAdjustor1(PresetShapeEvaluation& evaluation) const
{
    return evaluation.FindAdjustor(GetGuideAdjustor1Name());
}

PresetShapeAdjustorGuide* AdjustorHandleBase::GetGuideAdjustor2(PresetShapeEvaluation& evaluation) const
{
    return evaluation.FindAdjustor(GetGuideAdjustor2Name());
}

double AdjustorHandleBase::GetPositionX(PresetShapeEvaluation& evaluation) const
{
    return m_pPosition ? m_pPosition->GetX(evaluation) : 0;
}

double AdjustorHandleBase::GetPositionY(PresetShapeEvaluation& evaluation) const
{
    return m_pPosition ? m_pPosition->GetY(evaluation) : 0;
}

// The result is always finite, so the range tests in LengthLimit and AngleLimit never meet a NaN.
double AdjustorHandleBase::ResolveLimit(PresetShapeEvaluation& evaluation, const String* limit) const
{
    const double value = evaluation.ResolveArgumentValue_(limit);
    // Overflowing guides give no usable bound.
    return std::isfinite(value) ? value : 0;
}

// Limits arrive in two forms that only their size tells apart. A guide resolving to 0.5 becomes
// 50000, while a literal 50000 is already in adjust-value units and passes through. Both ends of
// the range are converted too.
double AdjustorHandleBase::LengthLimit(double value)
{
    return value >= -100 && value <= 100 ? value * 100000 : value;
}

// Same idea for angles, but the ends of the range are excluded: 1.5 is taken as radians and
// converted, 5400000 is returned as it is.
double AdjustorHandleBase::AngleLimit(double value)
{
    return value > -62.9 && value < 62.9 ? PresetShapeEvaluation::Degrees60000(value) : value;
}

// Connection sites, text rectangle and path points

double Connection::GetAngle(PresetShapeEvaluation& evaluation) const
{
    return PresetShapeEvaluation::Theta(evaluation.ResolveArgumentValue_(m_psAngle.get()));
}

// The edges are returned as resolved, without the division by a path size that path points get.
double RectPresetShape::GetLeft(PresetShapeEvaluation& evaluation) const
{
    return evaluation.ResolveArgumentValue_(m_psLeft_.get());
}
double RectPresetShape::GetTop(PresetShapeEvaluation& evaluation) const
{
    return evaluation.ResolveArgumentValue_(m_psTop_.get());
}
double RectPresetShape::GetRight(PresetShapeEvaluation& evaluation) const
{
    return evaluation.ResolveArgumentValue_(m_psRight_.get());
}
double RectPresetShape::GetBottom(PresetShapeEvaluation& evaluation) const
{
    return evaluation.ResolveArgumentValue_(m_psBottom_.get());
}

// With a path width of 21600, an x that resolves to 10800 gives 0.5. A point not yet linked to its
// element or path is divided by 1 and so keeps its resolved value.
double PathPointXY::GetX(PresetShapeEvaluation& evaluation) const
{
    const Path* path = m_pParent ? m_pParent->GetParent() : nullptr;
    return PerOwnSize(evaluation.ResolveArgumentValue_(m_psX.get()), path ? path->m_dWidth : 1);
}

double PathPointXY::GetY(PresetShapeEvaluation& evaluation) const
{
    const Path* path = m_pParent ? m_pParent->GetParent() : nullptr;
    return PerOwnSize(evaluation.ResolveArgumentValue_(m_psY.get()), path ? path->m_dHeight : 1);
}

// The horizontal radius is scaled by the path's width and the vertical one by its height, so an
// arc in a non-square path keeps its proportions to the points.
double PathPointArc::GetWR(PresetShapeEvaluation& evaluation) const
{
    const Path* path = m_pParent ? m_pParent->GetParent() : nullptr;
    return PerOwnSize(evaluation.ResolveArgumentValue_(m_psWR.get()), path ? path->m_dWidth : 1);
}

double PathPointArc::GetHR(PresetShapeEvaluation& evaluation) const
{
    const Path* path = m_pParent ? m_pParent->GetParent() : nullptr;
    return PerOwnSize(evaluation.ResolveArgumentValue_(m_psHR.get()), path ? path->m_dHeight : 1);
}

double PathPointArc::GetStAng(PresetShapeEvaluation& evaluation) const
{
    return PresetShapeEvaluation::Theta(evaluation.ResolveArgumentValue_(m_psStAng.get()));
}
double PathPointArc::GetSwAng(PresetShapeEvaluation& evaluation) const
{
    return PresetShapeEvaluation::Theta(evaluation.ResolveArgumentValue_(m_psSwAng.get()));
}

void PathElement::Read_(const XMLTag& tag)
{
    Ref<String> holder = String::Create();
    std::u16string_view name = NameOf(tag, holder);
    m_iType = name == u"arcTo"  ? kArc
        : name == u"quadBezTo"  ? kQuadBez
        : name == u"cubicBezTo" ? kCubicBez
        : name == u"lnTo"       ? kLine
        : name == u"moveTo"     ? kMove
                                : kClose;
    if (m_iType == kArc) {
        m_arc.m_psWR = tag.GetUnquotedAttributeValue(KSTR("wR"));
        m_arc.m_psHR = tag.GetUnquotedAttributeValue(KSTR("hR"));
        m_arc.m_psStAng = tag.GetUnquotedAttributeValue(KSTR("stAng"));
        m_arc.m_psSwAng = tag.GetUnquotedAttributeValue(KSTR("swAng"));
        return;
    }
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        PathPointXY point;
        point.m_psX = tag.GetSubTag(i)->GetUnquotedAttributeValue(KSTR("x"));
        point.m_psY = tag.GetSubTag(i)->GetUnquotedAttributeValue(KSTR("y"));
        m_pPoints.push_back(std::move(point));
    }
}

void Path::Read_(const XMLTag& tag)
{
    m_bExtrusion = ReadBool(tag.GetUnquotedAttributeValue(KSTR("extrusionOk")).get(), false);
    m_bStroke = ReadBool(tag.GetUnquotedAttributeValue(KSTR("stroke")).get(), true);
    m_psFill = tag.GetUnquotedAttributeValue(KSTR("fill"));
    RefPtr<String> w = tag.GetUnquotedAttributeValue(KSTR("w"));
    RefPtr<String> h = tag.GetUnquotedAttributeValue(KSTR("h"));
    m_dWidth = ReadDouble(w.get(), 1);
    m_dHeight = ReadDouble(h.get(), 1);
    m_bHeightWidthSet = w || h;
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        m_pPathElements.emplace_back();
        m_pPathElements.back().Read_(*tag.GetSubTag(i));
    }
}

void PresetShapeDefinition::Read_(const XMLTag& tag)
{
    m_psName = tag.GetName_();
    Ref<String> holder = String::Create();
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        const XMLTag& child = *tag.GetSubTag(i);
        std::u16string_view name = NameOf(child, holder);
        if (name == u"avLst" || name == u"gdLst") {
            std::vector<Ref<Guide>>& list = name == u"avLst" ? m_pAdjustorValueList : m_pGuideList;
            (name == u"avLst" ? m_bHasAdjustorValueList : m_bHasGuideList) = true;
            for (uint32_t j = 0; j < child.GetSubTagCount(); ++j) {
                Ref<Guide> guide = Guide::Create(this);
                guide->Read_(*child.GetSubTag(j));
                list.push_back(std::move(guide));
            }
        } else if (name == u"ahLst") {
            m_bHasAdjustorHandleList = true;
            Ref<String> handleName = String::Create();
            for (uint32_t j = 0; j < child.GetSubTagCount(); ++j) {
                std::u16string_view kind = NameOf(*child.GetSubTag(j), handleName);
                if (kind != u"ahXY" && kind != u"ahPolar") {
                    m_pAdjustorHandleList.push_back(nullptr);
                    continue;
                }
                Ref<AdjustorHandleBase> handle = kind == u"ahXY"
                    ? Ref<AdjustorHandleBase>(AdjustorHandleXY::Create(this))
                    : Ref<AdjustorHandleBase>(AdjustorHandlePolar::Create(this));
                handle->Read_(*child.GetSubTag(j));
                handle->SetAdjustorHandlerId_(j + 1);
                m_pAdjustorHandleList.push_back(std::move(handle));
            }
        } else if (name == u"cxnLst") {
            m_bHasConnectionList = true;
            for (uint32_t j = 0; j < child.GetSubTagCount(); ++j) {
                const XMLTag& site = *child.GetSubTag(j);
                Ref<Connection> connection = adoptRef(new Connection(this));
                connection->m_psAngle = site.GetUnquotedAttributeValue(KSTR("ang"));
                if (XMLTag* pos = site.FindSubTag(KSTR("pos"), 0))
                    connection->m_pPosition.Read_(*pos);
                m_pConnectionList.push_back(std::move(connection));
            }
        } else if (name == u"rect") {
            m_pRect.m_psLeft_ = child.GetUnquotedAttributeValue(KSTR("l"));
            m_pRect.m_psTop_ = child.GetUnquotedAttributeValue(KSTR("t"));
            m_pRect.m_psRight_ = child.GetUnquotedAttributeValue(KSTR("r"));
            m_pRect.m_psBottom_ = child.GetUnquotedAttributeValue(KSTR("b"));
            m_pRect.m_bSetup = true;
        } else if (name == u"pathLst") {
            for (uint32_t j = 0; j < child.GetSubTagCount(); ++j) {
                m_pPathList.emplace_back();
                m_pPathList.back().Read_(*child.GetSubTag(j));
            }
        }
    }
    LinkPathParents_();
}

void PresetShapeDefinition::LinkPathParents_()
{
    for (Path& path : m_pPathList) {
        path.m_pParent = this;
        for (PathElement& element : path.m_pPathElements) {
            element.m_pParent = &path;
            element.m_arc.m_pParent = &element;
            for (PathPointXY& point : element.m_pPoints)
                point.m_pParent = &element;
        }
    }
}

AdjustorHandleBase* PresetShapeDefinition::FindAdjustorHandle(uint32_t id) const
{
    for (const RefPtr<AdjustorHandleBase>& handle : m_pAdjustorHandleList) {
        if (handle && handle->GetAdjustorHandlerId() == id)
            return handle.get();
    }
    return nullptr;
}

void PresetShapeDefinition::ClearCalculatedFormulae_(bool all)
{
    for (Ref<Guide>& guide : m_pGuideList) {
        guide->m_bCalculatedValue = false;
        guide->m_dFormulaValue = 0;
    }
    if (all) {
        for (Ref<Guide>& guide : m_pAdjustorValueList) {
            guide->m_bCalculatedValue = false;
            guide->m_dFormulaValue = 0;
        }
    }
}

} // namespace kelmo
