// The paragraphs a client textbox's text becomes in a shape's text
// document, formatted by what the slide traverser answers.

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListInfoBase.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTTraverser.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/TextPFException.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTTextStyleChain.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

bool PPTTraverser::HasAlignment(const TextPFRun* run, int32_t type, int32_t* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasAlignment(run, type, value);
}
bool PPTTraverser::HasBullet(const TextPFRun* run, int32_t type, bool* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasBullet(run, type, value);
}
bool PPTTraverser::HasBulletChar(const TextPFRun* run, int32_t type, char16_t* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasBulletChar(run, type, value);
}
bool PPTTraverser::HasLineSpacing(const TextPFRun* run, int32_t type, int16_t* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasLineSpacing(run, type, value);
}
bool PPTTraverser::HasSpaceBefore(const TextPFRun* run, int32_t type, int16_t* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasSpaceBefore(run, type, value);
}
bool PPTTraverser::HasSpaceAfter(const TextPFRun* run, int32_t type, int16_t* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasSpaceAfter(run, type, value);
}
bool PPTTraverser::HasLeftMargin(const TextPFRun* run, int32_t type, int16_t* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasLeftMargin(run, type, value);
}
bool PPTTraverser::HasIndent(const TextPFRun* run, int32_t type, int16_t* value) const
{
    return m_pTextStyleChain && m_pTextStyleChain->HasIndent(run, type, value);
}

namespace {

constexpr double kMasterUnitsPerInch = 576.0;
constexpr double kLevelIndent = 0.25;

// Spacing above or below a paragraph: a positive value is hundredths of a
// line of 1.2 em, kept as the model's share of the largest font's size;
// otherwise master units.
void SetSpacing(MarginInfo& margins, int16_t value, bool above)
{
    if (value > 0) {
        const double share = value / 100.0 * PPTHelper::kEmsPerSpacingLine;
        if (above)
            margins.SetTopMarginPercentage_(share);
        else
            margins.SetBottomMarginPercentage_(share);
        return;
    }
    double inches = -value / kMasterUnitsPerInch;
    if (above)
        margins.SetTopMargin_(inches);
    else
        margins.SetBottomMargin_(inches);
}

// The highest tab stop position made, in inches (past any slide's width),
// and the most stops of each kind a paragraph takes.
constexpr double kLastTabStop = 60;
constexpr size_t kMostTabStops = 256;

// The paragraph's explicit stops, then stops every default tab size past
// them where that is not the layout's own half inch. Default stops give way
// to a hanging first line's indent (`hang` inches, 0 for none): its first
// tab goes there, so none is made before it.
void SetTabStops(
    ParagraphStyleBase& style, const TextPFRun* run, int32_t type, const PPTTraverser& traverser, double hang)
{
    const PPTTextStyleChain* chain = traverser.m_pTextStyleChain;
    if (!chain)
        return;
    const TabStops* stops = nullptr;
    int16_t interval = 0;
    const bool explicitStops = chain->HasTabStops(run, type, &stops) && stops && !stops->rgTabStop.empty();
    const bool ownInterval = chain->HasDefaultTabSize(run, type, &interval) && interval > 0 && interval != 288;
    if (!explicitStops && !ownInterval)
        return;
    TabInfo* tabs = style.GetTabInfoForWriting();
    if (!tabs)
        return;
    double last = 0;
    if (explicitStops) {
        size_t made = 0;
        for (const TabStop& stop : stops->rgTabStop) {
            const double at = stop.position / kMasterUnitsPerInch;
            if (at < 0 || at > kLastTabStop)
                continue;
            // Left, centre, right and decimal, as the model numbers them.
            tabs->AddTabStop_(at, stop.type >= 0 && stop.type <= 3 ? stop.type : 0, 0);
            last = std::max(last, at);
            if (++made >= kMostTabStops)
                break;
        }
    }
    if (ownInterval) {
        const double step = interval / kMasterUnitsPerInch;
        size_t made = 0;
        const double from = std::max(last, std::isfinite(hang) ? std::min(hang, kLastTabStop) : 0.0);
        for (double at = step * (std::floor(from / step) + 1); at <= kLastTabStop && made < kMostTabStops;
             at += step, ++made)
            tabs->AddTabStop_(at, 0, 0);
    }
}

} // namespace

Paragraph1* PPTOfficeArtClientTextbox::CreateParagraph(int32_t type, EmbeddedDocument& document,
    const StyleTextPropAtom*, const TextPFRun* run, const PPTTraverser& traverser, bool applySpaceBefore, bool empty,
    const TextPFException9* numbers)
{
    DocumentContent* content = document.GetDocumentContent();
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    Paragraph1* paragraph = section ? section->NewParagraph(BaseChildObject1::kAppend) : nullptr;
    ParagraphStyleBase* style = paragraph ? paragraph->GetOrCreateParagraphStyle() : nullptr;
    if (!style)
        return paragraph;

    int32_t alignment = 0;
    style->SetAlignment_(
        traverser.HasAlignment(run, type, &alignment) ? PPTHelper::TextAlignmentFromTextAlignmentEnum(alignment) : 0);

    const uint32_t level = run ? std::min<uint32_t>(run->indentLevel, PPTTextStyleChain::kMaxLevel) : 0;
    style->SetListIndentLevel_(level);
    bool bullet = false;
    // An empty paragraph shows no bullet, and one without a bullet takes no
    // list level.
    const bool bulleted = traverser.HasBullet(run, type, &bullet) && bullet && !empty;
    if (bulleted) {
        if (ListLevelStyleBase* levelStyle = style->GetListLevelStyleForWriting()) {
            levelStyle->SetIndentAt((level + 1) * kLevelIndent);
            levelStyle->SetAlignedAt(-kLevelIndent);
            levelStyle->SetListType(2);
            char16_t character = u'\u2022';
            if (!traverser.HasBulletChar(run, type, &character) || character < 0x20)
                character = u'\u2022';
            if (auto* shown = DynamicCast<NonDocumentListLevelStyle>(levelStyle)) {
                shown->SetBulletChar(String::Create(std::u16string(1, character)).get());
                // The bullet's own face, size and colour where it has them.
                if (const PPTTextStyleChain* chain = traverser.m_pTextStyleChain) {
                    RefPtr<String> face;
                    if (chain->HasBulletFontName(run, type, face) && face && face->Length() > 0)
                        shown->SetBulletFontName(face);
                    int16_t size = 0;
                    if (chain->HasBulletSize(run, type, &size) && size != 0)
                        shown->SetBulletOrNumberFontSize(size > 0 ? size / 100.0 : -double(size), size > 0);
                    uint32_t colour = 0;
                    if (chain->HasBulletColor(run, type, &colour))
                        shown->SetBulletOrNumberColor_(colour);
                }
            }
            // The bullet is a number where the version 9 properties say so;
            // a scheme the records do not define numbers as "1.".
            if (numbers && numbers->fBulletHasAutoNumber.value_or(0) != 0) {
                int32_t numbered = 0;
                if (numbers->bulletAutoNumberScheme) {
                    numbered = PPTHelper::ListTypeFromAutoNumberScheme(numbers->bulletAutoNumberScheme->scheme);
                    levelStyle->SetStartAt(
                        static_cast<uint32_t>(std::max<int16_t>(numbers->bulletAutoNumberScheme->startNum, 1)));
                }
                levelStyle->SetListType(
                    numbered ? numbered : PPTHelper::ListTypeFromAutoNumberScheme(PPTHelper::kArabicPeriodScheme));
            }
        }
    }

    int16_t value = 0;
    if (traverser.HasLineSpacing(run, type, &value)) {
        if (value > 0)
            style->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(value / 100.0, 0);
        else
            style->GetLineSpacingForWriting()->SetLineSpacingPointSize_(-value / kMasterUnitsPerInch * 72.0, true);
    }
    int16_t left = 0;
    const bool hasLeft = traverser.HasLeftMargin(run, type, &left);
    int16_t before = 0, after = 0;
    const bool hasBefore = applySpaceBefore && traverser.HasSpaceBefore(run, type, &before);
    const bool hasAfter = traverser.HasSpaceAfter(run, type, &after);
    if (hasLeft || hasBefore || hasAfter) {
        MarginInfo* margins = style->GetMarginInfoForWriting();
        if (hasBefore)
            SetSpacing(*margins, before, true);
        if (hasAfter)
            SetSpacing(*margins, after, false);
        if (hasLeft)
            margins->SetLeftMargin_(left / kMasterUnitsPerInch);
    }
    // The run's indent is where the first line starts, its left margin
    // where the others do.
    int16_t indent = 0;
    const bool hasIndent = traverser.HasIndent(run, type, &indent);
    if (hasIndent)
        style->SetFirstLineOffset_((indent - left) / kMasterUnitsPerInch);
    SetTabStops(*style, run, type, traverser, hasIndent && indent < left ? left / kMasterUnitsPerInch : 0);
    // A bulleted paragraph's text stands at its left margin and its bullet
    // at its indent, as for one without a bullet (the level's own indents
    // are the layout's, standing over the paragraph's).
    if (bulleted && (hasLeft || hasIndent)) {
        if (ListLevelStyleBase* levelStyle = style->GetListLevelStyleForWriting()) {
            levelStyle->SetIndentAt(left / kMasterUnitsPerInch);
            levelStyle->SetAlignedAt((indent - left) / kMasterUnitsPerInch);
        }
    }
    return paragraph;
}

void PPTOfficeArtClientTextbox::ResetParagraph(
    RefPtr<Paragraph1>& paragraph, RefPtr<TextRun>& run, bool clearSpaceAfter)
{
    if (clearSpaceAfter && paragraph) {
        // Its own margins only: a parent's are shared.
        if (ParagraphStyleBase* style = paragraph->GetParagraphStyle()) {
            if (MarginInfo* margins = style->GetMarginInfo_())
                margins->SetBottomMargin_(0);
        }
    }
    paragraph = nullptr;
    run = nullptr;
}

} // namespace kelmo
