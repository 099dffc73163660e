/*
 * Holds one node's or named style's character formatting and finds the effective value of a field
 * through its parents. Raw fields go with a mask whose bits say which of them the style specifies;
 * setters ending in an underscore write both together. Most getters take the first style along
 * CharacterStyleParentIterator's order that specifies the field, while toggles such as bold gather
 * one value per parent type and combine them by exclusive or. The rest merges, compares and copies
 * styles and moves them through a binary form, where GetLength, Read and Write have to agree on
 * the same layout.
 */
#include "Engine/Document/Styles/CharacterStyle.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Styles/StyleLimits.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Engine/OfficeDocument/OfficeDefaults.h"

#include <cmath>

namespace kelmo {

namespace {

// The theme's body and heading fonts in the binary form.
constexpr std::u16string_view kThemeBodyFontMark = u"+mn-lt";
constexpr std::u16string_view kThemeHeadingFontMark = u"+mj-lt";

// The font name the binary form holds: the theme's fonts by their
// placeholder names, as the form has no field of its own for them (a copy
// without them fell back on a default font); reading turns them back.
RefPtr<String> WrittenFontName(String* name, bool heading, bool body)
{
    // A stored name is written as it is, even with a flag set. Without one, the heading flag is
    // tested before the body flag, and with neither flag the result is null.
    if (!name && (heading || body))
        return String::Create(heading ? kThemeHeadingFontMark : kThemeBodyFontMark);
    return RefPtr<String>(name);
}

} // namespace

namespace {

// Two null strings match, but a null one does not match an empty one.
bool StringsMatch(const String* a, const String* b)
{
    if (!a || !b)
        return !a && !b;
    return a->Equals(*b);
}

} // namespace

// ---- Parent chain ----

CharacterStyle* CharacterStyleParentIterator::GetNextWithToggle(bool* toggle)
{
    // A call resumes at the first stage not yet handled: based-on style, named parent, owning
    // paragraph or table cell, list level, document default. A stage is marked handled before it
    // is looked at, so one that gives nothing is not tried again. Nearer sources come first
    // because the lookups keep the first value they meet.
    const CharacterStyle& style = m_characterStyle;
    // The toggle is set for a named parent, the paragraph's inherited style and the document
    // default; a based-on, cell or list level style leaves it false.
    if (toggle)
        *toggle = false;
    // Cleared here so that LastWasListLevel speaks of the style this call returns and not of an
    // earlier one.
    m_lastWasListLevel = false;
    if (!m_handledBasedOnStyle) {
        m_handledBasedOnStyle = true;
        // DoGetToggle leaves the based-on style out when the style has its own value, since that
        // value replaces the based-on one instead of combining with it.
        if (m_checkBasedOn) {
            if (NamedStyle* basedOn = style.GetBasedOnStyle()) {
                if (CharacterStyle* part = basedOn->GetCharacterStyle())
                    return part;
            }
        }
    }
    if (!m_handledNamedParent) {
        m_handledNamedParent = true;
        if (NamedStyle* named = style.GetParentNamedStyle()) {
            BaseChildObject1* node = style.GetOwnerNode();
            // Inside a table of contents the Hyperlink style is passed over, so the entry's text
            // does not take its look from it. The stage still counts as handled and the search
            // goes on with the paragraph.
            bool hyperlinkInContents = node && named->GetName()->Equals(u"Hyperlink") && node->IsInTableOfContents();
            if (!hyperlinkInContents) {
                if (CharacterStyle* part = named->GetCharacterStyle()) {
                    if (toggle)
                        *toggle = true;
                    return part;
                }
            }
        }
    }
    if (!m_handledOwnersParentsStyle) {
        m_handledOwnersParentsStyle = true;
        // For a run this is its paragraph; for a paragraph it is the container, such as a table
        // cell.
        BaseChildObject1* parent = style.GetOwnerNode() ? style.GetOwnerNode()->GetParent() : nullptr;
        if (parent && parent->IsParagraph()) {
            // Returning here ends the stage, so the cell below is looked up only when the
            // paragraph has no inherited style to give.
            if (CharacterStyle* part = static_cast<Paragraph1*>(parent)->GetInheritedCharacterStyle()) {
                if (toggle)
                    *toggle = true;
                return part;
            }
        }
        // Text in a table cell: what the table's style gives the cell, met
        // through the paragraph's own style or, when it has none, by its
        // runs directly.
        BaseChildObject1* cell = nullptr;
        if (parent && style.GetOwnerNode()->IsParagraph())
            cell = parent;
        else if (parent && parent->IsParagraph() && !static_cast<Paragraph1*>(parent)->GetCharacterStyle())
            cell = parent->GetParent();
        if (cell && cell->IsKind(NodeKind::TableCell))
            static_cast<TableCell1*>(cell)->GetTableStyleCharacterStyles(m_cellStyles);
    }
    // The cell's styles are collected once and handed out one per call, with m_cellNext keeping
    // the place. The style itself is skipped, or a lookup on it would recurse into itself.
    while (m_cellNext < m_cellStyles.size()) {
        CharacterStyle* part = m_cellStyles[m_cellNext++];
        if (part != &style)
            return part;
    }
    if (!m_handledListParent) {
        m_handledListParent = true;
        // Slide and sheet text: the list level's character style of the
        // run's paragraph (or of the paragraph that owns this style).
        BaseChildObject1* node = style.GetOwnerNode();
        BaseChildObject1* paragraph = nullptr;
        if (node && node->IsParagraph())
            paragraph = node;
        else if (node && node->IsKind(NodeKind::TextRun))
            paragraph = node->GetParent();
        if (NonDocumentListLevelGroup* group = NonDocumentListLevelGroup::ForParagraph(paragraph)) {
            if (ParagraphStyleBase* paragraphStyle = paragraph->GetParagraphStyle()) {
                // The level is read from the paragraph's own style, so a paragraph without one
                // gets nothing from its list.
                CharacterStyle* part = group->GetCharacterStyleAt(paragraphStyle->GetListIndentLevel_());
                if (part && part != &style) {
                    // DoGetToggle asks for this to file the value under the paragraph type
                    // whatever type the style reports.
                    m_lastWasListLevel = true;
                    return part;
                }
            }
        }
    }
    if (!m_handledDocumentDefault) {
        m_handledDocumentDefault = true;
        // The defaults come last. DoGetToggle and ResolvePlain pass false when they recurse, so a
        // parent cannot answer from the document defaults before the other parents of the first
        // style have been asked.
        if (m_checkDocumentDefaults) {
            BaseChildObject1* node = style.GetOwnerNode();
            DocumentBase* document = node ? node->GetDocument() : nullptr;
            CharacterStyle* defaults = document ? document->GetDocumentDefaultCharacterStyle() : nullptr;
            if (defaults && defaults != &style) {
                if (toggle)
                    *toggle = true;
                return defaults;
            }
        }
    }
    return nullptr;
}

// ---- Creation ----

CharacterStyle::CharacterStyle(Object* owner) : FormatStyleBase(owner), m_pUnderlineQuvColor(KelmoColor::Create())
{
    // These raw values are filled in without adding mask bits, so they do not count as specified
    // and the getters still look to the parents.
    OfficeDefaults* defaults = OfficeDefaults::GetOfficeDefaults();
    m_bBold = defaults->GetBold();
    m_bItalic = defaults->GetItalic();
    m_eUnderline = defaults->GetUnderline() ? 1 : 0;
    m_bSingleStrikethrough = defaults->GetStrikethrough();
    m_colHighlight = defaults->GetHighlightColor();
    // An automatic underline color follows the text color; SetTextColor_ keeps it in step.
    m_pUnderlineQuvColor->SetIsAuto(true);
}

// Gives the slot DoGetToggle files a toggle under. A named style is judged by its own type before
// the owner is looked at, so a paragraph style counts as paragraph level wherever it is met. A run
// has no case of its own and ends as character level.
CharacterStyle::ParentType CharacterStyle::GetParentType() const
{
    if (m_pNamedStyle) {
        switch (m_pNamedStyle->GetStyleType()) {
        case NamedStyle::kParagraph:
        case NamedStyle::kNumbering:
            return kParagraphLevel;
        case NamedStyle::kTable:
            return kTableLevel;
        default:
            return kCharacterLevel;
        }
    }
    if (m_ownerKind == OwnerKind::Document)
        return kDocumentLevel;
    if (BaseChildObject1* node = m_pOwnerNode) {
        switch (node->GetKind()) {
        case NodeKind::Paragraph:
            return kParagraphLevel;
        case NodeKind::Table:
        case NodeKind::TableCell:
            return kTableLevel;
        case NodeKind::DocumentContent:
            return kDocumentLevel;
        default:
            break;
        }
    }
    return kCharacterLevel;
}

// ---- Raw ----

uint32_t CharacterStyle::GetTextColor_() const
{
    // Colors here are RGBA with alpha in the low byte, so this is opaque black, the answer when
    // there is no fill to read a color from.
    if (!m_fillStyle)
        return 0x000000FF;
    switch (m_fillStyle->GetFillType()) {
    case KelmoFillStyle::kFillSolid: {
        double opacity = m_fillStyle->GetOpacity();
        // Opacity is cut down to a byte, not rounded: 0.5 gives 127. A value of 1 or more gives
        // 255, while a negative, infinite or NaN one gives 0, as converting it directly to an
        // unsigned integer would be undefined.
        uint32_t alpha
            = std::isfinite(opacity) && opacity > 0 ? opacity >= 1 ? 255 : static_cast<uint32_t>(opacity * 255) : 0;
        return (m_fillStyle->GetColor_() & 0xFFFFFF00) | alpha;
    }
    case KelmoFillStyle::kFillGradient: {
        KelmoGradient* gradient = m_fillStyle->GetGradient();
        MutableArray* stops = gradient ? gradient->GetGraduationColors() : nullptr;
        // A gradient is represented by its first stop, and one without stops counts as opaque
        // black.
        auto* first = stops && stops->Count() ? stops->At<KelmoGraduationColor>(0) : nullptr;
        return first ? first->GetColor_() : 0x000000FF;
    }
    default:
        return 0x000000FF;
    }
}

// The theme flags win over a stored name, and body over heading. Null is a normal result, for
// instance when no document supplies theme fonts; GetFontName then goes on to the parents. The
// string is borrowed.
String* CharacterStyle::GetFontNameEx_() const
{
    if (m_useThemeBodyFont || m_useThemeHeadingFont) {
        DocumentBase* document = GetDocument();
        // A shape's text asks with the page that holds the shape, whose
        // theme (a slide's master) names the fonts.
        if (auto* embedded = DynamicCast<EmbeddedDocument>(document))
            return embedded->GetThemeFontName(m_useThemeBodyFont, GetRootParent());
        OfficeDocument* root = document ? document->GetThemeFontsDocument() : nullptr;
        if (!root)
            return nullptr;
        // The root parent tells the document which part's theme to use, so the same flag can give
        // different names in different parts.
        Object* part = GetRootParent();
        return m_useThemeBodyFont ? root->GetThemeBodyFontNameForParent_(part)
                                  : root->GetThemeHeadingFontNameForParent_(part);
    }
    return m_psFontName.get();
}

void CharacterStyle::SetUnderlineStyle_(int32_t kind)
{
    // A kind outside the known range becomes 0. The bit is set even for 0, so "no underline" is a
    // specified value that hides a parent's underline.
    m_eUnderline = kind >= 0 && static_cast<uint32_t>(kind) < kUnderlineKindCount ? kind : 0;
    AddToMask(kUnderline);
}

void CharacterStyle::SetStrikethroughStyle_(int32_t style)
{
    // 1 is single and 2 is double; another value clears both. The two flags share one mask bit, so
    // they are specified together.
    m_bSingleStrikethrough = style == 1;
    m_bDoubleStrikethrough = style == 2;
    AddToMask(kStrikethrough);
}

void CharacterStyle::SetCapsStyle_(int32_t style)
{
    // As with strikethrough, the two flags exclude each other and share a bit: 1 is small caps, 2
    // is all caps, and another value turns both off.
    m_bSmallCaps = style == 1;
    m_bAllCaps = style == 2;
    AddToMask(kCaps);
}

void CharacterStyle::SetBaseline_(double fraction)
{
    m_baseline = std::isfinite(fraction) ? fraction : 0;
    AddToMask(kSuperSubscript);
    // The script kind follows the sign of the baseline: 0.3 gives 1, -0.25 gives 2 and 0 gives 0.
    // Both fields hang on the same bit.
    m_eSuperSubscript = m_baseline < 0 ? 2 : m_baseline > 0 ? 1 : 0;
}

void CharacterStyle::SetTextColor_(uint32_t rgba)
{
    AddToMask(kTextColor);
    // The text color has no field of its own but lives in the fill. Setting it therefore turns a
    // gradient into a solid fill, and creating a missing fill also sets kFill.
    KelmoFillStyle* fill = GetOrCreateFillStyle();
    fill->SetFillType_(KelmoFillStyle::kFillSolid);
    fill->SetColor_(rgba);
    // The alpha byte becomes a fraction, for example 0x80 gives 128 / 255, about 0.502.
    fill->SetOpacity_((rgba & 0xFF) / 255.0);
    // An automatic underline color takes over the new text color but stays unspecified, so its bit
    // is dropped. An explicit underline color is left as it is.
    if (m_pUnderlineQuvColor->GetIsAuto()) {
        m_pUnderlineQuvColor->SetColor_(rgba);
        RemoveFromMask(kUnderlineColor);
    }
}

void CharacterStyle::SetFontSize_(double size, double scale)
{
    // The effective size is size times scale. A size of 0 or a non-finite number means "not
    // specified": the fields go back to 0 and 1 and the bit is dropped, so a parent's size shows
    // through.
    if (size != 0 && std::isfinite(size) && std::isfinite(scale)) {
        m_fontSize = size;
        m_dFontScale = scale;
        AddToMask(kFontSize);
    } else {
        m_fontSize = 0;
        m_dFontScale = 1;
        RemoveFromMask(kFontSize);
    }
}

void CharacterStyle::SetFontName_(const String* name)
{
    // A name and the two theme flags are alternatives, so setting a name ends the theme font. A
    // null name drops the bit and lets the parents decide. The string is copied, so later changes
    // to the caller's string do not reach this style.
    m_useThemeBodyFont = m_useThemeHeadingFont = false;
    m_psFontName = name ? RefPtr<String>(name->Copy()) : nullptr;
    if (name)
        AddToMask(kFontName);
    else
        RemoveFromMask(kFontName);
}

void CharacterStyle::SetUseThemeBodyFont_(bool flag)
{
    // Turning the flag on drops the heading flag and the stored name. Turning it off leaves the
    // name and the mask bit as they were.
    m_useThemeBodyFont = flag;
    if (flag) {
        AddToMask(kFontName);
        m_useThemeHeadingFont = false;
        m_psFontName = nullptr;
    }
}

void CharacterStyle::SetUseThemeHeadingFont_(bool flag)
{
    // The mirror of the body flag: turning it on ends the body flag and the stored name, turning
    // it off touches nothing else.
    m_useThemeHeadingFont = flag;
    if (flag) {
        AddToMask(kFontName);
        m_useThemeBodyFont = false;
        m_psFontName = nullptr;
    }
}

void CharacterStyle::SetUnderlineColor_(uint32_t rgba)
{
    AddToMask(kUnderlineColor);
    m_pUnderlineQuvColor->SetColor_(rgba);
    // Without this the lookups would pass the color over as automatic, and the next SetTextColor_
    // would replace it.
    m_pUnderlineQuvColor->SetIsAuto(false);
}

void CharacterStyle::SetUnderlineColorIsAuto_(bool flag)
{
    // Going automatic unspecifies the color. Going back does not set the bit; SetUnderlineColor_
    // does that.
    if (flag)
        RemoveFromMask(kUnderlineColor);
    m_pUnderlineQuvColor->SetIsAuto(flag);
}

void CharacterStyle::SetBorderLineInfo_(RefPtr<BorderLineInfo> border)
{
    // A null border means "not specified", not "no border", so a lookup goes on to the parents.
    m_pBorderLineInfo = std::move(border);
    m_pBorderLineInfo ? AddToMask(kBorder) : RemoveFromMask(kBorder);
}

void CharacterStyle::SetShadowStyle_(RefPtr<KelmoShadowStyle> shadow)
{
    m_shadowStyle = std::move(shadow);
    m_shadowStyle ? AddToMask(kShadow) : RemoveFromMask(kShadow);
}

void CharacterStyle::SetFillStyle_(RefPtr<KelmoFillStyle> fill)
{
    // The fill also holds the text color, so replacing it changes what GetTextColor_ returns; with
    // null that is opaque black.
    m_fillStyle = std::move(fill);
    m_fillStyle ? AddToMask(kFill) : RemoveFromMask(kFill);
}

BorderLineInfo* CharacterStyle::GetOrCreateBorderLineInfo()
{
    // Creating the border sets its bit, so this call makes the style specify a border. It is for
    // editing; to look a border up use GetBorderLineInfo, which changes nothing.
    if (!m_pBorderLineInfo)
        SetBorderLineInfo_(BorderLineInfo::Create(this));
    return m_pBorderLineInfo.get();
}

KelmoShadowStyle* CharacterStyle::GetOrCreateShadowStyle()
{
    if (!m_shadowStyle)
        SetShadowStyle_(KelmoShadowStyle::Create(this));
    return m_shadowStyle.get();
}

KelmoFillStyle* CharacterStyle::GetOrCreateFillStyle()
{
    // Going through the setter marks the new fill as specified; SetTextColor_ relies on this for
    // its storage.
    if (!m_fillStyle)
        SetFillStyle_(KelmoFillStyle::Create(this));
    return m_fillStyle.get();
}

void CharacterStyle::SetTextColor(uint32_t client)
{
    // Public setters take colors in client order while the fields hold RGBA, so the conversion
    // belongs here, before the raw setter.
    SetTextColor_(ColorTransformHelper::ClientColorToRGBA(client));
}

void CharacterStyle::SetHighlightColor(uint32_t client)
{
    SetHighlightColor_(ColorTransformHelper::ClientColorToRGBA(client));
}

void CharacterStyle::SetUnderlineColor(uint32_t client)
{
    SetUnderlineColor_(ColorTransformHelper::ClientColorToRGBA(client));
}

void CharacterStyle::SetFontSize(double points)
{
    // The stored size is divided by the scale so that their product is the size asked for: 12
    // points at a scale of 0.8 are stored as 15. A scale of 0 counts as 1, which avoids a division
    // by zero.
    double scale = m_dFontScale != 0 ? m_dFontScale : 1;
    SetFontSize_(points / scale, scale);
}

// ---- Resolution ----

bool CharacterStyle::CheckParentStyles(bool specified, bool value) const
{
    // Decides whether a toggle's parents are asked. They are when the style has no value, and for
    // owners other than runs and paragraphs. A run or paragraph with its own value asks them only
    // if that value is true and the document's format type is not 1; an explicit false therefore
    // stands alone and stays false.
    if (!specified)
        return true;
    BaseChildObject1* node = m_pOwnerNode;
    NodeKind kind = node ? node->GetKind() : NodeKind::Base;
    bool runOrParagraph = kind == NodeKind::TextRun || kind == NodeKind::HiddenTextRun || kind == NodeKind::Paragraph;
    if (!runOrParagraph)
        return true;
    DocumentBase* document = node->GetDocument();
    return document && document->GetFormatType() != 1 && value;
}

bool CharacterStyle::GetToggle(uint16_t bit, bool CharacterStyle::*field, bool* out) const
{
    InfoInternalCalls bracket(*this);
    return DoGetToggle(bit, field, true, out);
}

bool CharacterStyle::DoGetToggle(uint16_t bit, bool CharacterStyle::*field, bool checkDocumentDefaults, bool* out) const
{
    // Bounds the recursion, for instance when based-on styles form a loop. Past the limit the
    // style counts as unspecified.
    StyleDepthGuard depth;
    if (!depth.ok())
        return false;
    // One slot per parent type: -1 unspecified, else 0 or 1.
    int slots[4] = { -1, -1, -1, -1 };
    bool specified = HasBits(bit);
    bool own = this->*field;
    if (specified)
        slots[GetParentType()] = own ? 1 : 0;
    if (CheckParentStyles(specified, own)) {
        // With an own value the based-on style is left out, but parents of other types still take
        // part in the combination.
        CharacterStyleParentIterator parents(*this, checkDocumentDefaults, !specified);
        while (CharacterStyle* parent = parents.GetNextWithToggle(nullptr)) {
            bool value = false;
            // A level's default is a paragraph-level value: the paragraph's
            // own character style, which meets the same level through its
            // chain, must not count it a second time and cancel it.
            int& slot = slots[parents.LastWasListLevel() ? kParagraphLevel : parent->GetParentType()];
            // The first value found for a type wins, as nearer parents come first. The parent is
            // asked without document defaults, and its answer may already combine several types of
            // its own.
            if (parent->DoGetToggle(bit, field, false, &value) && slot < 0)
                slot = value ? 1 : 0;
        }
    }
    if (slots[kDocumentLevel] >= 0) {
        if (out)
            *out = slots[kDocumentLevel] == 1;
        return true;
    }
    // No type had a value, so the toggle is unspecified and the output is left untouched.
    if (slots[kCharacterLevel] < 0 && slots[kParagraphLevel] < 0 && slots[kTableLevel] < 0)
        return false;
    // Two levels that both turn a toggle on cancel out: a bold run in a paragraph with a bold
    // style gives (true != true) != false, which is not bold. With the table's style bold as well
    // the result is bold again. An unspecified slot counts as off.
    if (out)
        *out = ((slots[kCharacterLevel] == 1) != (slots[kParagraphLevel] == 1)) != (slots[kTableLevel] == 1);
    return true;
}

template <typename Own> bool CharacterStyle::ResolvePlain(bool checkDocumentDefaults, const Own& own) const
{
    // The predicate both tests a style and stores its value, so the search is depth first and ends
    // at the first style that accepts. A parent's whole chain is tried before the next parent.
    if (own(*this))
        return true;
    StyleDepthGuard depth;
    if (!depth.ok())
        return false;
    CharacterStyleParentIterator parents(*this, checkDocumentDefaults, true);
    while (CharacterStyle* parent = parents.GetNext()) {
        if (parent->ResolvePlain(false, own))
            return true;
    }
    return false;
}

// The first style with the bit set decides, even when its value is false or 0, so an explicit
// "off" hides a parent's "on". A null output just tests whether the field is specified.
template <typename T> bool CharacterStyle::ResolveField(uint16_t bit, T CharacterStyle::*field, T* out) const
{
    InfoInternalCalls bracket(*this);
    return ResolvePlain(true, [bit, field, out](const CharacterStyle& s) {
        if (!s.HasBits(bit))
            return false;
        if (out)
            *out = s.*field;
        return true;
    });
}

bool CharacterStyle::GetDoubleStrikethrough(bool* out) const
{
    return ResolveField(kStrikethrough, &CharacterStyle::m_bDoubleStrikethrough, out);
}

bool CharacterStyle::GetUnderlineStyle(int32_t* out) const
{
    return ResolveField(kUnderline, &CharacterStyle::m_eUnderline, out);
}

bool CharacterStyle::GetUnderline(bool* out) const
{
    int32_t kind = 0;
    if (!GetUnderlineStyle(&kind))
        return false;
    if (out)
        *out = kind != 0;
    return true;
}

bool CharacterStyle::GetStrikethroughStyle(int32_t* out) const
{
    // Single and double are looked up separately, so both may come back true; single then wins.
    // The output is written even when neither is specified, as 0.
    bool single = false, twice = false;
    bool hasSingle = GetSingleStrikethrough(&single);
    bool hasDouble = GetDoubleStrikethrough(&twice);
    if (out)
        *out = single ? 1 : twice ? 2 : 0;
    return hasSingle || hasDouble;
}

bool CharacterStyle::GetCapsStyle(int32_t* out) const
{
    // Small caps win when both lookups come back true, and the output becomes 0 when neither is
    // found.
    bool small = false, all = false;
    bool hasSmall = GetSmallCaps(&small);
    bool hasAll = GetAllCaps(&all);
    if (out)
        *out = small ? 1 : all ? 2 : 0;
    return hasSmall || hasAll;
}

bool CharacterStyle::GetSuperSubscriptStyle(int32_t* out) const
{
    return ResolveField(kSuperSubscript, &CharacterStyle::m_eSuperSubscript, out);
}

bool CharacterStyle::GetBaseline(double* out) const
{
    InfoInternalCalls bracket(*this);
    // A level whose baseline is 0 is passed over.
    return ResolvePlain(true, [out](const CharacterStyle& s) {
        if (!s.HasBits(kSuperSubscript) || s.m_baseline == 0)
            return false;
        if (out)
            *out = s.m_baseline;
        return true;
    });
}

bool CharacterStyle::GetTextColorInternalEx(uint32_t* out, bool checkDocumentDefaults) const
{
    InfoInternalCalls bracket(*this);
    // Without the document defaults a caller can tell whether something nearer than the defaults
    // sets the color.
    return ResolvePlain(checkDocumentDefaults, [out](const CharacterStyle& s) {
        if (!s.HasBits(kTextColor))
            return false;
        if (out)
            *out = s.GetTextColor_();
        return true;
    });
}

bool CharacterStyle::GetHighlightColorInternal(uint32_t* out) const
{
    return ResolveField(kHighlight, &CharacterStyle::m_colHighlight, out);
}

bool CharacterStyle::GetUnderlineColorInternal(uint32_t* out) const
{
    InfoInternalCalls bracket(*this);
    return ResolvePlain(true, [out](const CharacterStyle& s) {
        // An automatic color counts as unspecified even with its bit set, so the search passes on
        // and the caller can fall back on the text color, as MatchUsingHierarchy does.
        if (!s.HasBits(kUnderlineColor) || s.m_pUnderlineQuvColor->GetIsAuto())
            return false;
        if (out)
            *out = s.m_pUnderlineQuvColor->GetColor_();
        return true;
    });
}

bool CharacterStyle::GetStrikethrough(bool* out) const
{
    int32_t style = 0;
    if (!GetStrikethroughStyle(&style))
        return false;
    if (out)
        *out = style != 0;
    return true;
}

bool CharacterStyle::GetInHostOrder(bool (CharacterStyle::*internal)(uint32_t*) const, uint32_t* out) const
{
    // The internal lookups work in RGBA; the public getters come through here for client order.
    // When nothing is specified the output stays untouched.
    uint32_t rgba = 0;
    if (!(this->*internal)(&rgba))
        return false;
    if (out)
        *out = ColorTransformHelper::RGBAToClientColor(rgba);
    return true;
}

bool CharacterStyle::GetUnderlineColor(uint32_t* out) const
{
    return GetInHostOrder(&CharacterStyle::GetUnderlineColorInternal, out);
}

bool CharacterStyle::GetTextColor(uint32_t* out) const
{
    return GetInHostOrder(&CharacterStyle::GetTextColorInternal, out);
}

bool CharacterStyle::GetHighlightColor(uint32_t* out) const
{
    return GetInHostOrder(&CharacterStyle::GetHighlightColorInternal, out);
}

KelmoColor* CharacterStyle::GetUnderlineColor() const
{
    uint32_t rgba = 0;
    if (!GetUnderlineColorInternal(&rgba))
        return nullptr;
    // A color found in a parent is copied into this style's own color object, so that the returned
    // pointer belongs to this style. The mask is left alone, so a style without the bit still does
    // not specify the color and gets it afresh on the next call.
    if (!HasBits(kUnderlineColor) || m_pUnderlineQuvColor->GetIsAuto()) {
        m_pUnderlineQuvColor->SetColor_(rgba);
        m_pUnderlineQuvColor->SetIsAuto(false);
    }
    return m_pUnderlineQuvColor.get();
}

bool CharacterStyle::GetFontSize(double* out, bool useDefault) const
{
    InfoInternalCalls bracket(*this);
    // A resolved size of 0 counts as unspecified.
    bool found = ResolvePlain(true, [out](const CharacterStyle& s) {
        double size = s.m_fontSize * s.m_dFontScale;
        if (!s.HasBits(kFontSize) || size == 0 || !std::isfinite(size))
            return false;
        if (out)
            *out = size;
        return true;
    });
    if (!found && useDefault) {
        if (out)
            *out = GetDefaultFontSize();
        return true;
    }
    return found;
}

bool CharacterStyle::GetFontName(String** out, bool useDefault) const
{
    InfoInternalCalls bracket(*this);
    bool found = ResolvePlain(true, [out](const CharacterStyle& s) {
        if (!s.HasBits(kFontName))
            return false;
        // A theme font whose name cannot be found gives null; the level is then passed over
        // although its bit is set.
        String* name = s.GetFontNameEx_();
        if (!name)
            return false;
        if (out)
            *out = name;
        return true;
    });
    if (!found && useDefault) {
        if (out)
            *out = GetDefaultFontName();
        return true;
    }
    return found;
}

bool CharacterStyle::GetUseThemeBodyFont(bool* out) const
{
    // The theme flags share kFontName with the stored name, so a nearer style with a named font
    // answers false and hides a parent's theme font.
    return ResolveField(kFontName, &CharacterStyle::m_useThemeBodyFont, out);
}

bool CharacterStyle::GetUseThemeHeadingFont(bool* out) const
{
    InfoInternalCalls bracket(*this);
    // This flag asks every level with the document defaults.
    if (HasBits(kFontName)) {
        if (out)
            *out = m_useThemeHeadingFont;
        return true;
    }
    StyleDepthGuard depth;
    if (!depth.ok())
        return false;
    CharacterStyleParentIterator parents(*this, true, true);
    while (CharacterStyle* parent = parents.GetNextWithToggle(nullptr)) {
        if (parent->GetUseThemeHeadingFont(out))
            return true;
    }
    return false;
}

bool CharacterStyle::GetBorderLineInfo(BorderLineInfo** out) const
{
    InfoInternalCalls bracket(*this);
    return ResolvePlain(true, [out](const CharacterStyle& s) {
        if (!s.HasBits(kBorder) || !s.m_pBorderLineInfo)
            return false;
        if (out)
            *out = s.m_pBorderLineInfo.get();
        return true;
    });
}

uint32_t CharacterStyle::GetTextColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetTextColorInternal());
}

uint32_t CharacterStyle::GetHighlightColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetHighlightColorInternal());
}

double CharacterStyle::GetFontSize() const
{
    double size = GetDefaultFontSize();
    GetFontSize(&size, true);
    return size;
}

String* CharacterStyle::GetFontName() const
{
    String* name = nullptr;
    GetFontName(&name, true);
    return name;
}

BorderLineInfo* CharacterStyle::GetBorderLineInfo() const
{
    // Stays null when no style in the chain has a border. The pointer is borrowed from the style
    // that does, which may be a parent shared with other text.
    BorderLineInfo* border = nullptr;
    GetBorderLineInfo(&border);
    return border;
}

double CharacterStyle::GetDefaultFontSize() const
{
    return OfficeDefaults::GetOfficeDefaults()->GetFontSize();
}

String* CharacterStyle::GetDefaultFontName() const
{
    DocumentBase* document = GetDocument();
    // Without any specified font the theme's body font is used where the document has theme fonts,
    // otherwise the application default.
    if (OfficeDocument* root = document ? document->GetThemeFontsDocument() : nullptr)
        return root->GetThemeBodyFontName();
    return OfficeDefaults::GetOfficeDefaults()->GetFontName_();
}

void CharacterStyle::SetKernMinimumSize_(double points)
{
    // This field has a flag of its own instead of a mask bit, so merging and copying have to
    // handle it apart. A negative or non-finite size becomes 0, which is still specified: it turns
    // pair kerning off and hides a parent's threshold.
    m_hasKernMinimumSize = true;
    m_kernMinimumSize = std::isfinite(points) && points > 0 ? points : 0;
}

bool CharacterStyle::GetKernMinimumSize(double* out) const
{
    InfoInternalCalls bracket(*this);
    return ResolvePlain(true, [out](const CharacterStyle& s) {
        if (!s.m_hasKernMinimumSize)
            return false;
        if (out)
            *out = s.m_kernMinimumSize;
        return true;
    });
}

bool CharacterStyle::GetUsesPairKerning() const
{
    double threshold = 0;
    if (!GetKernMinimumSize(&threshold) || threshold <= 0)
        return false;
    // The threshold is compared with the effective size: at a threshold of 14, text of 14 points
    // is kerned and text of 12 is not.
    return GetFontSize() >= threshold;
}

// ---- Merging, comparing, copying ----

void CharacterStyle::ModifyStyle(const CharacterStyle* source, bool overwriteAll)
{
    // A null source does nothing in a plain merge; with overwriteAll it stands for plain text.
    if (!source) {
        if (!overwriteAll)
            return;
        SetBold(false);
        SetItalic(false);
        SetUnderlineStyle(0);
        // These are written as specified values, so the plain black hides a parent's color instead
        // of letting it through.
        SetTextColor_(0x000000FF);
        SetHighlightColor_(0xFFFFFF00);
        SetFontSize(11);
        SetFontName(nullptr);
        SetStrikethroughStyle(0);
        SetSuperSubscriptStyle(0);
        SetBaseline(0);
        SetUnderlineColor_(0x000000FF);
        SetCapsStyle(0);
        SetHidden(false);
        ClearKernMinimumSize_();
        return;
    }
    // A plain merge takes just what the source specifies. With overwriteAll its raw, unspecified
    // values are taken as well, and the setters that mark their field make them specified here.
    auto take = [&](uint16_t bit) { return overwriteAll || source->HasBits(bit); };
    if (take(kBold))
        SetBold(source->m_bBold);
    if (take(kItalic))
        SetItalic(source->m_bItalic);
    if (take(kUnderline))
        SetUnderlineStyle(source->m_eUnderline);
    if (take(kHighlight))
        SetHighlightColor_(source->m_colHighlight);
    if (take(kHidden))
        SetHidden(source->m_bHidden);
    if (take(kTextColor))
        SetTextColor_(source->GetTextColor_());
    if (take(kFontSize))
        SetFontSize(source->m_fontSize);
    if (take(kFontName)) {
        // A theme font is passed on as a flag, not as the name it stands for, so the text follows
        // the theme of the document this style belongs to.
        if (source->m_useThemeBodyFont)
            SetUseThemeBodyFont_(true);
        else if (source->m_useThemeHeadingFont)
            SetUseThemeHeadingFont_(true);
        else
            SetFontName(source->m_psFontName.get());
    }
    // Kerning is not in the mask, so its own flag decides, and overwriteAll removes a threshold
    // the source lacks.
    if (source->m_hasKernMinimumSize)
        SetKernMinimumSize_(source->m_kernMinimumSize);
    else if (overwriteAll)
        ClearKernMinimumSize_();
    if (take(kStrikethrough))
        SetStrikethroughStyle(source->GetStrikethroughStyle_());
    if (take(kCaps))
        SetCapsStyle(source->GetCapsStyle_());
    if (take(kSuperSubscript)) {
        // Unlike the raw fields above, these two come from the source's resolving getters. The
        // baseline goes first because SetBaseline_ also derives the script from its sign; the
        // script set after it has the last word.
        SetBaseline(source->GetBaseline());
        SetSuperSubscriptStyle(source->GetSuperSubscriptStyle());
    }
    if (take(kUnderlineColor)) {
        SetUnderlineColor_(source->m_pUnderlineQuvColor->GetColor_());
        // SetUnderlineColor_ ends the automatic state, so the source's state is put back
        // afterwards. If that is automatic, the bit just set is dropped again.
        if (overwriteAll)
            SetUnderlineColorIsAuto_(source->m_pUnderlineQuvColor->GetIsAuto());
    }
}

bool CharacterStyle::Match(const CharacterStyle& other) const
{
    // Compares the stored values of the two styles alone, without parents and without the mask, so
    // a default value that was not specified matches the same value set explicitly.
    if (m_bBold != other.m_bBold || m_bItalic != other.m_bItalic || m_eUnderline != other.m_eUnderline
        || !m_pUnderlineQuvColor->Match(*other.m_pUnderlineQuvColor)
        || m_bSingleStrikethrough != other.m_bSingleStrikethrough
        || m_bDoubleStrikethrough != other.m_bDoubleStrikethrough || m_eSuperSubscript != other.m_eSuperSubscript
        || GetTextColor_() != other.GetTextColor_() || m_colHighlight != other.m_colHighlight
        || m_fontSize != other.m_fontSize || m_dFontScale != other.m_dFontScale)
        return false;
    // Setting a theme flag clears the stored name, so the flags are compared in place of the
    // names.
    if (m_useThemeBodyFont) {
        if (!other.m_useThemeBodyFont)
            return false;
    } else if (m_useThemeHeadingFont) {
        if (!other.m_useThemeHeadingFont)
            return false;
    } else if (!StringsMatch(m_psFontName.get(), other.m_psFontName.get())) {
        return false;
    }
    if (m_bSmallCaps != other.m_bSmallCaps || m_bAllCaps != other.m_bAllCaps || m_bHidden != other.m_bHidden
        || m_hasKernMinimumSize != other.m_hasKernMinimumSize || m_kernMinimumSize != other.m_kernMinimumSize)
        return false;
    // Two styles without a border match; a border on one side alone does not.
    if (!m_pBorderLineInfo || !other.m_pBorderLineInfo)
        return !m_pBorderLineInfo && !other.m_pBorderLineInfo;
    return m_pBorderLineInfo->Match(*other.m_pBorderLineInfo);
}

bool CharacterStyle::MatchUsingHierarchy(const CharacterStyle& other) const
{
    // An unspecified or automatic underline color is drawn from the text color here, so it matches
    // an explicit underline color equal to the text's.
    auto underline = [](const CharacterStyle& s) {
        uint32_t color = 0;
        return s.GetUnderlineColorInternal(&color) ? color : s.GetTextColorInternal();
    };
    if (GetBold() != other.GetBold() || GetItalic() != other.GetItalic()
        || GetUnderlineStyle() != other.GetUnderlineStyle() || underline(*this) != underline(other)
        || GetStrikethroughStyle() != other.GetStrikethroughStyle()
        || GetSuperSubscriptStyle() != other.GetSuperSubscriptStyle() || GetBaseline() != other.GetBaseline()
        || GetTextColorInternal() != other.GetTextColorInternal()
        || GetHighlightColorInternal() != other.GetHighlightColorInternal() || GetFontSize() != other.GetFontSize())
        return false;
    // A theme font does not match the same font set by name, since a change of theme would part
    // them.
    bool body = GetUseThemeBodyFont(), heading = GetUseThemeHeadingFont();
    if (body || heading) {
        if (body != other.GetUseThemeBodyFont() || heading != other.GetUseThemeHeadingFont())
            return false;
    } else if (!StringsMatch(GetFontName(), other.GetFontName())) {
        return false;
    }
    // A missing kerning threshold counts as 0, so it matches one that was explicitly turned off.
    if (GetCapsStyle() != other.GetCapsStyle() || GetHidden() != other.GetHidden()
        || ValueOr(&CharacterStyle::GetKernMinimumSize, 0.0) != other.ValueOr(&CharacterStyle::GetKernMinimumSize, 0.0))
        return false;
    BorderLineInfo* mine = GetBorderLineInfo();
    BorderLineInfo* theirs = other.GetBorderLineInfo();
    if (!mine || !theirs)
        return !mine && !theirs;
    return mine->MatchUsingHierarchy(*theirs);
}

void CharacterStyle::CopyStyles(const CharacterStyle& source)
{
    // The target keeps its own 0x8000 bit and takes the source's field bits. The fields below are
    // assigned directly, since the setters would change this mask again.
    SetMask(static_cast<uint16_t>((GetMask() & 0x8000) | (source.GetMask() & kFieldBits)));
    m_bBold = source.m_bBold;
    m_bItalic = source.m_bItalic;
    m_eUnderline = source.m_eUnderline;
    m_colHighlight = source.m_colHighlight;
    m_fontSize = source.m_fontSize;
    m_dFontScale = source.m_dFontScale;
    if (source.HasBits(kFontName)) {
        // The string is copied so that the two styles do not share it.
        m_psFontName = source.m_psFontName ? RefPtr<String>(source.m_psFontName->Copy()) : nullptr;
        m_useThemeBodyFont = source.m_useThemeBodyFont;
        m_useThemeHeadingFont = source.m_useThemeHeadingFont;
    } else {
        m_psFontName = nullptr;
        m_useThemeBodyFont = m_useThemeHeadingFont = false;
    }
    m_bSingleStrikethrough = source.m_bSingleStrikethrough;
    m_bDoubleStrikethrough = source.m_bDoubleStrikethrough;
    m_eSuperSubscript = source.m_eSuperSubscript;
    m_baseline = source.m_baseline;
    // The color is copied from the source into the argument, so this style keeps its own color
    // object.
    source.m_pUnderlineQuvColor->Copy(*m_pUnderlineQuvColor);
    m_bSmallCaps = source.m_bSmallCaps;
    m_bAllCaps = source.m_bAllCaps;
    m_bHidden = source.m_bHidden;
    m_hasKernMinimumSize = source.m_hasKernMinimumSize;
    m_kernMinimumSize = source.m_kernMinimumSize;
    // Borders and fills are cloned with this style as their owner, so editing one style does not
    // change the other.
    m_pBorderLineInfo = source.HasBits(kBorder) && source.m_pBorderLineInfo
        ? RefPtr<BorderLineInfo>(source.m_pBorderLineInfo->Clone_(this))
        : nullptr;
    m_shadowStyle = nullptr;
    if (source.HasBits(kShadow) && source.m_shadowStyle) {
        RefPtr<KelmoShapeComponent> shadow = source.m_shadowStyle->Clone();
        // The clone comes back as the base component type, hence the cast; if it failed the shadow
        // would be null.
        m_shadowStyle = RefPtr<KelmoShadowStyle>(dynamic_cast<KelmoShadowStyle*>(shadow.get()));
    }
    // The clone carries the text color too, as it is stored in the fill.
    m_fillStyle = source.HasBits(kFill) && source.m_fillStyle ? RefPtr<KelmoFillStyle>(source.m_fillStyle->Clone_(this))
                                                              : nullptr;
}

Ref<CharacterStyle> CharacterStyle::Clone() const
{
    // The clone gets the same owner, so its lookups start from the same place as this style's.
    Ref<CharacterStyle> clone = Create(m_pOwner_);
    Copy(*clone);
    return clone;
}

void CharacterStyle::Copy(InfoBase& target) const
{
    // The target's 0x8000 bit is saved before the base copy and put back after it, so the source's
    // cannot take its place.
    uint16_t kept = target.GetMask() & 0x8000;
    FormatStyleBase::Copy(target);
    target.SetMask(static_cast<uint16_t>(kept | (target.GetMask() & kFieldBits)));
    // A target of another class gets just the base part.
    if (auto* style = dynamic_cast<CharacterStyle*>(&target))
        style->CopyStyles(*this);
}

uint32_t CharacterStyle::GetLength(Object* context) const
{
    // 5 bytes are the underline color. The 35 are nine single bytes, two for the underline kind,
    // two colors of 4 and two doubles of 8: 9 + 2 + 8 + 16. The name is measured as Write puts it
    // out, so a theme font counts its placeholder.
    return InfoBase::GetLength(context) + 5 + 35
        + MobileHelperBinary::GetStringLength(
            WrittenFontName(m_psFontName.get(), m_useThemeHeadingFont, m_useThemeBodyFont).get())
        + (m_pBorderLineInfo ? BorderLineInfo::kLength : 0);
}

bool CharacterStyle::Read(BaseBinaryInputStream& stream, Object* context)
{
    // The fixed fields are read into locals and assigned once the last of them has arrived, so a
    // stream that ends early leaves the style's own fields as they were.
    uint8_t bold = 0, italic = 0, single = 0, twice = 0, script = 0, small = 0, all = 0, hidden = 0, border = 0;
    uint16_t underline = 0;
    uint32_t textColor = 0, highlight = 0;
    double size = 0, scale = 1;
    Ref<KelmoColor> underlineColor = KelmoColor::Create();
    ObjectRef name;
    uint8_t colorBytes[5];
    auto* in = &stream;
    if (!InfoBase::Read(stream, context) || !MobileHelperBinary::ReadByte(in, &bold)
        || !MobileHelperBinary::ReadByte(in, &italic) || !MobileHelperBinary::ReadUShort(in, &underline, false)
        || !MobileHelperBinary::ReadData(in, colorBytes, 0, 5, false))
        return false;
    uint32_t offset = 0;
    underlineColor->Read(std::span<const uint8_t>(colorBytes, 5), offset);
    if (!MobileHelperBinary::ReadByte(in, &single) || !MobileHelperBinary::ReadByte(in, &twice)
        || !MobileHelperBinary::ReadByte(in, &script) || !MobileHelperBinary::ReadColor(in, &textColor)
        || !MobileHelperBinary::ReadColor(in, &highlight) || !MobileHelperBinary::ReadDouble(in, &size)
        || !MobileHelperBinary::ReadDouble(in, &scale) || !MobileHelperBinary::TryReadString_(in, name, true)
        || !MobileHelperBinary::ReadByte(in, &small) || !MobileHelperBinary::ReadByte(in, &all)
        || !MobileHelperBinary::ReadByte(in, &hidden) || !MobileHelperBinary::ReadByte(in, &border))
        return false;
    uint16_t mask = GetMask();
    m_bBold = bold != 0;
    m_bItalic = italic != 0;
    // Values from the stream are forced into range: an unknown underline or script kind becomes 0,
    // a non-finite size 0 and a non-finite scale 1.
    m_eUnderline = underline < kUnderlineKindCount ? underline : 0;
    underlineColor->Copy(*m_pUnderlineQuvColor);
    m_bSingleStrikethrough = single != 0;
    m_bDoubleStrikethrough = twice != 0;
    m_eSuperSubscript = script <= 2 ? script : 0;
    m_colHighlight = highlight;
    m_fontSize = std::isfinite(size) ? size : 0;
    m_dFontScale = std::isfinite(scale) ? scale : 1;
    m_psFontName = name.Str() ? RefPtr<String>(name.Str()) : nullptr;
    // A theme font travels as its placeholder name (no font has one).
    m_useThemeBodyFont = m_psFontName && m_psFontName->View() == kThemeBodyFontMark;
    m_useThemeHeadingFont = m_psFontName && m_psFontName->View() == kThemeHeadingFontMark;
    // The placeholder is dropped once its flag is set, since flag and name exclude each other in
    // this class.
    if (m_useThemeBodyFont || m_useThemeHeadingFont)
        m_psFontName = nullptr;
    m_bSmallCaps = small != 0;
    m_bAllCaps = all != 0;
    m_bHidden = hidden != 0;
    // Applied only when specified, as setting the color creates a fill.
    if (mask & kTextColor)
        SetTextColor_(textColor);
    // SetTextColor_ may add kFill and drop the underline color's bit, so the mask from before it
    // is put back. The border comes after this, because its setter adds a bit that has to stay.
    SetMask(mask);
    if (border) {
        Ref<BorderLineInfo> line = BorderLineInfo::Create(this);
        // A failure here comes after the other fields have been assigned, so the style is then
        // partly read.
        if (!line->Read(stream))
            return false;
        SetBorderLineInfo_(std::move(line));
    }
    return true;
}

bool CharacterStyle::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    auto* out = &stream;
    // Must be the same form GetLength measured and Read turns back into a flag.
    RefPtr<String> fontName = WrittenFontName(m_psFontName.get(), m_useThemeHeadingFont, m_useThemeBodyFont);
    uint8_t colorBytes[5];
    uint32_t offset = 0;
    m_pUnderlineQuvColor->Write(std::span<uint8_t>(colorBytes, 5), offset);
    // The order and widths mirror Read's and have to change together with it. The chain stops at
    // the first failed write. The border's presence byte goes before the border, which is left out
    // when there is none.
    return InfoBase::Write(stream, context) && MobileHelperBinary::WriteByte(out, m_bBold)
        && MobileHelperBinary::WriteByte(out, m_bItalic)
        && MobileHelperBinary::WriteUShort(out, static_cast<uint16_t>(m_eUnderline))
        && MobileHelperBinary::WriteData(out, colorBytes, 0, 5)
        && MobileHelperBinary::WriteByte(out, m_bSingleStrikethrough)
        && MobileHelperBinary::WriteByte(out, m_bDoubleStrikethrough)
        && MobileHelperBinary::WriteByte(out, static_cast<uint8_t>(m_eSuperSubscript))
        && MobileHelperBinary::WriteColor(out, GetTextColor_()) && MobileHelperBinary::WriteColor(out, m_colHighlight)
        && MobileHelperBinary::WriteDouble(out, m_fontSize) && MobileHelperBinary::WriteDouble(out, m_dFontScale)
        && MobileHelperBinary::WriteString_(out, fontName.get()) && MobileHelperBinary::WriteByte(out, m_bSmallCaps)
        && MobileHelperBinary::WriteByte(out, m_bAllCaps) && MobileHelperBinary::WriteByte(out, m_bHidden)
        && MobileHelperBinary::WriteByte(out, m_pBorderLineInfo ? 1 : 0)
        && (!m_pBorderLineInfo || m_pBorderLineInfo->Write(stream));
}

} // namespace kelmo
