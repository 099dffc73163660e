/*
 * Fills a PresetShapeDefinition from one preset's XML tag tree. PresetShapeDefinition::Read_
 * dispatches on the names of the child tags and passes guides, handles and paths on to their own
 * Read_. Path sizes and flags are converted here, while guide formulae are only split into words,
 * not evaluated. A missing attribute leaves a null string or a fallback, and no error is reported.
 * The lists are appended to, so a second Read_ on the same definition would add to the first one's
 * content.
 */
#include "Engine/OfficeDocument/PresetShapeDefinition.h"

#include "Engine/Base/XMLTag.h"

#include <charconv>
#include <string>

namespace kelmo {

namespace {

// The view points into the string that holder keeps alive, so it must not be used after the same
// holder is assigned again.
std::u16string_view NameOf(const XMLTag& tag, Ref<String>& holder)
{
    holder = tag.GetName_();
    return holder->View();
}

// Parses the longest numeric prefix, so "12pt" gives 12, and yields the fallback for null, empty
// or unparsable text.
double ReadDouble(const String* text, double fallback)
{
    if (!text)
        return fallback;
    std::string bytes;
    for (char16_t c : text->View())
        bytes.push_back(c < 128 ? static_cast<char>(c) : '?');
    double value = fallback;
    const char* begin = bytes.data();
    // std::from_chars takes no leading plus sign, so one is skipped by hand.
    if (!bytes.empty() && *begin == '+')
        ++begin;
    // On failure from_chars leaves value untouched, so the fallback set above survives and the
    // error code needs no check.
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
    return fallback;
}

} // namespace

// A guide without fmla keeps a null operator and no arguments, whereas an empty fmla gives an
// empty, non-null operator.
void Guide::Read_(const XMLTag& tag)
{
    m_psName = tag.GetUnquotedAttributeValue(KSTR("name"));
    RefPtr<String> formula = tag.GetUnquotedAttributeValue(KSTR("fmla"));
    if (!formula)
        return;
    std::u16string_view text = formula->View();
    bool first = true;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        std::u16string_view word = text.substr(start, end - start);
        if (first) {
            m_pFormula.m_psOperators = String::Create(word);
            first = false;
        } else if (!word.empty()) {
            // Repeated spaces make empty words, which are dropped so that the argument positions
            // stay right.
            m_pFormula.m_pArguments.push_back(String::Create(word));
        }
        start = end + 1;
    }
}

void Position::Read_(const XMLTag& tag)
{
    m_psX = tag.GetUnquotedAttributeValue(KSTR("x"));
    m_psY = tag.GetUnquotedAttributeValue(KSTR("y"));
}

// Both kinds share the same fields: slot 1 holds X or the radius, slot 2 Y or the angle, so m_kind
// is needed to interpret them.
void AdjustorHandleBase::Read_(const XMLTag& tag)
{
    if (m_kind == kXY) {
        m_psGDRef1Name = tag.GetUnquotedAttributeValue(KSTR("gdRefX"));
        m_psGDRef2Name = tag.GetUnquotedAttributeValue(KSTR("gdRefY"));
        m_psMinAdj1 = tag.GetUnquotedAttributeValue(KSTR("minX"));
        m_psMaxAdj1 = tag.GetUnquotedAttributeValue(KSTR("maxX"));
        m_psMinAdj2 = tag.GetUnquotedAttributeValue(KSTR("minY"));
        m_psMaxAdj2 = tag.GetUnquotedAttributeValue(KSTR("maxY"));
    } else {
        m_psGDRef1Name = tag.GetUnquotedAttributeValue(KSTR("gdRefR"));
        m_psGDRef2Name = tag.GetUnquotedAttributeValue(KSTR("gdRefAng"));
        m_psMinAdj1 = tag.GetUnquotedAttributeValue(KSTR("minR"));
        m_psMaxAdj1 = tag.GetUnquotedAttributeValue(KSTR("maxR"));
        m_psMinAdj2 = tag.GetUnquotedAttributeValue(KSTR("minAng"));
        m_psMaxAdj2 = tag.GetUnquotedAttributeValue(KSTR("maxAng"));
    }
    // Without a pos child m_pPosition stays null, and the position getters then return null.
    if (XMLTag* pos = tag.FindSubTag(KSTR("pos"), 0)) {
        m_position.Read_(*pos);
        m_pPosition = &m_position;
    }
}

void PathElement::Read_(const XMLTag& tag)
{
    Ref<String> holder = String::Create();
    std::u16string_view name = NameOf(tag, holder);
    // Any name not listed, close included, ends up as kClose.
    m_iType = name == u"arcTo" ? kArc : name == u"quadBezTo" ? kQuadBez : name == u"cubicBezTo" ? kCubicBez : name == u"lnTo" ? kLine : name == u"moveTo" ? kMove : kClose;
    // An arc has its radii and angles as attributes, so it returns early and m_pPoints stays
    // empty.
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
    // One of the two is enough: w="100" alone gives a width of 100, a height of 1 and the flag
    // set.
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
            // Set even for an empty avLst, so that case stays distinct from a missing one.
            if (name == u"avLst")
                m_bHasAdjustorValueList = true;
            for (uint32_t j = 0; j < child.GetSubTagCount(); ++j) {
                Ref<Guide> guide = Guide::Create(this);
                guide->Read_(*child.GetSubTag(j));
                list.push_back(std::move(guide));
            }
        } else if (name == u"ahLst") {
            // A holder of its own, since reassigning the outer one could leave name dangling.
            Ref<String> handleName = String::Create();
            for (uint32_t j = 0; j < child.GetSubTagCount(); ++j) {
                std::u16string_view kind = NameOf(*child.GetSubTag(j), handleName);
                if (kind != u"ahXY" && kind != u"ahPolar") {
                    // The null keeps positions in step with ids: for ahXY, an unknown tag and
                    // ahPolar the ids are 1 and 3, at indices 0 and 2.
                    m_pAdjustorHandleList.push_back(nullptr);
                    continue;
                }
                Ref<AdjustorHandleBase> handle = AdjustorHandleBase::Create(this, kind == u"ahXY" ? AdjustorHandleBase::kXY : AdjustorHandleBase::kPolar);
                handle->Read_(*child.GetSubTag(j));
                handle->SetAdjustorHandlerId_(j + 1);
                m_pAdjustorHandleList.push_back(std::move(handle));
            }
        } else if (name == u"cxnLst") {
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
}

// With all false only the guides are reset, and the adjust values keep the results they already
// hold.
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
