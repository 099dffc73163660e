/*
 * Reads a "w:pPr" into text and tri-state fields, answers typed values from them, and writes
 * changes to the fields and the XML alike. DoSetup makes one pass over the children and hands
 * "numPr" and "framePr" to their own objects; borders wait until they are asked for. A setter
 * stores its own copy of the text, then finds or makes the child element and sets the attribute,
 * while null takes an indent, a spacing, the alignment or the style away. The number properties
 * write through their owner, whose "pPr" must exist before a "numPr" can go into it.
 */
#include "Engine/DOCX/DOCXParagraphProperties.h"

#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// The children of "w:pPr" in schema order.
constexpr std::u16string_view kParagraphPropertiesOrder[] = { u"pStyle", u"keepNext", u"keepLines", u"pageBreakBefore",
    u"framePr", u"widowControl", u"numPr", u"suppressLineNumbers", u"pBdr", u"shd", u"tabs", u"suppressAutoHyphens",
    u"kinsoku", u"wordWrap", u"overflowPunct", u"topLinePunct", u"autoSpaceDE", u"autoSpaceDN", u"bidi",
    u"adjustRightInd", u"snapToGrid", u"spacing", u"ind", u"contextualSpacing", u"mirrorIndents", u"suppressOverlap",
    u"jc", u"textDirection", u"textAlignment", u"textboxTightWrap", u"outlineLvl", u"divId", u"cnfStyle", u"rPr",
    u"sectPr", u"pPrChange" };

// The same ordering one level down: the level stands before the id, whichever of the two is set
// first.
constexpr std::u16string_view kNumberPropertiesOrder[] = { u"ilvl", u"numId", u"numberingChange", u"ins" };

// The leading integer truncated to 16 bits, as the fields hold it.
int16_t Short(const String* text)
{
    // The unsigned steps keep the low 16 bits, so a number out of range wraps instead of stopping
    // at the limit: "65176" becomes -360 and "40000" becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(OpenXMLHelper::NumberFromString(text))));
}

// Puts the characters into a new String, so that a kept field does not share the caller's object.
// Null stays null, which the fields use for an absent attribute.
RefPtr<String> CopyOf(const String* text)
{
    return text ? RefPtr<String>(String::Create(text->View())) : RefPtr<String>();
}

} // namespace

// Shared with tables -------------------------------------------------------------------

int16_t DOCXDocumentObjectProperties::GetLeftMargin(bool* present) const
{
    // The flag is written in both cases, so the caller need not clear it first. A stored "0" and a
    // missing indent both answer 0 and differ in the flag alone.
    if (present)
        *present = m_psLeftIndent_ != nullptr;
    return m_psLeftIndent_ ? Short(m_psLeftIndent_.get()) : 0;
}

int16_t DOCXDocumentObjectProperties::GetRightMargin(bool* present) const
{
    if (present)
        *present = m_psRightIndent_ != nullptr;
    return m_psRightIndent_ ? Short(m_psRightIndent_.get()) : 0;
}

void DOCXDocumentObjectProperties::RemoveIfBare(XMLTag*& held)
{
    // One attribute is enough to keep the element: an "ind" that loses "left" but still has
    // "hanging" stays.
    if (held && held->GetAttributeCount() == 0)
        RemoveChild(held);
}

// The common path of the four indent setters. Null deletes the one attribute and leaves its
// neighbours alone: with left="720" and hanging="360", clearing the hanging indent leaves
// left="720", and clearing the left one too removes the whole "ind".
void DOCXDocumentObjectProperties::SetIndent(RefPtr<String>& kept, std::u16string_view local, const String* value)
{
    kept = CopyOf(value);
    if (!value) {
        if (m_pXMLIndentTag_ && m_pPart) {
            m_pPart->RemoveAttribute(m_pXMLIndentTag_, local);
            RemoveIfBare(m_pXMLIndentTag_);
        }
        return;
    }
    // EnsureChild also fills the held pointer, so an indent set later lands in the same element.
    // Without an element there is nothing to write to and just the kept text changes.
    if (XMLTag* indent = EnsureChild(m_pXMLIndentTag_, u"ind"))
        m_pPart->SetAttribute(indent, local, value);
}

// The reference is a single attribute, so null removes the whole "pStyle" without looking at what
// else it holds.
void DOCXDocumentObjectProperties::SetStyle(const String* id)
{
    m_psStyle_ = CopyOf(id);
    if (!id) {
        RemoveChild(m_pXMLStyleTag_);
        return;
    }
    if (XMLTag* style = EnsureChild(m_pXMLStyleTag_, u"pStyle"))
        m_pPart->SetAttribute(style, u"val", id);
}

// Number properties ---------------------------------------------------------------------

Ref<DOCXNumberProperties> DOCXNumberProperties::Create(DOCXParagraphProperties* owner)
{
    // The part is taken from the owner, so both objects edit the same part of the package.
    return adoptRef(new DOCXNumberProperties(owner->GetPart(), owner));
}

// The base gets no owning element, because "numPr" hangs below a "pPr" that may not exist yet.
// SetupXMLPropertiesTag reaches it through the owner instead.
DOCXNumberProperties::DOCXNumberProperties(DOCXPart* part, DOCXParagraphProperties* owner)
    : DOCXPropertiesBase(part, nullptr),
      m_pDOCXParagraphProperties(owner)
{
}

std::span<const std::u16string_view> DOCXNumberProperties::ChildOrder() const
{
    return kNumberPropertiesOrder;
}

// Null is accepted and means that there is no "numPr": the texts stay null until a setter brings
// the element into being. The child tags are kept beside the texts so that the setters change
// existing children in place.
void DOCXNumberProperties::SetupNumberPropertiesFromXMLTag(XMLTag* numPr)
{
    m_pXMLPropertiesTag = numPr;
    if (!numPr || !m_pPart)
        return;
    m_pXMLLevelTag = m_pPart->Find(numPr, u"ilvl");
    m_psLevel = m_pXMLLevelTag ? m_pPart->GetAttribute(m_pXMLLevelTag, u"val") : nullptr;
    m_pXMLNumIdTag = m_pPart->Find(numPr, u"numId");
    m_psNumId = m_pXMLNumIdTag ? m_pPart->GetAttribute(m_pXMLNumIdTag, u"val") : nullptr;
    m_bSetup = true;
}

// A missing level counts as 0, the outermost one, since levels are numbered from 0. GetLevel tells
// a missing level from a stored "0".
int32_t DOCXNumberProperties::GetListLevel() const
{
    return m_psLevel ? OpenXMLHelper::NumberFromString(m_psLevel.get()) : 0;
}

// Answers 0 for a missing id as well as for a stored "0"; a caller that must tell them apart looks
// at GetNumId.
int32_t DOCXNumberProperties::GetListNumId() const
{
    return m_psNumId ? OpenXMLHelper::NumberFromString(m_psNumId.get()) : 0;
}

bool DOCXNumberProperties::SetupXMLPropertiesTag()
{
    if (m_pXMLPropertiesTag)
        return true;
    // The owner's "pPr" comes first, since "numPr" is created inside it. A failure here leaves the
    // held tag null, so the next call tries again.
    if (!m_pPart || !m_pDOCXParagraphProperties->SetupXMLPropertiesTag())
        return false;
    // "numPr" goes to its schema place in "w:pPr" (before the spacing,
    // indents and the mark's run properties).
    static constexpr std::u16string_view kOrder[] = { u"pStyle", u"keepNext", u"keepLines", u"pageBreakBefore",
        u"framePr", u"widowControl", u"numPr", u"suppressLineNumbers", u"pBdr", u"shd", u"tabs", u"suppressAutoHyphens",
        u"kinsoku", u"wordWrap", u"overflowPunct", u"topLinePunct", u"autoSpaceDE", u"autoSpaceDN", u"bidi",
        u"adjustRightInd", u"snapToGrid", u"spacing", u"ind", u"contextualSpacing", u"mirrorIndents",
        u"suppressOverlap", u"jc", u"textDirection", u"textAlignment", u"textboxTightWrap", u"outlineLvl", u"divId",
        u"cnfStyle", u"rPr", u"sectPr", u"pPrChange" };
    m_pXMLPropertiesTag
        = m_pPart->CreateOrderedChild(m_pDOCXParagraphProperties->GetXMLPropertiesTag(), u"numPr", kOrder);
    return m_pXMLPropertiesTag != nullptr;
}

// A null text takes the same path as any other and the child element stays. Leaving the list
// altogether is the work of RemoveXMLPropertiesTag.
void DOCXNumberProperties::SetValue(XMLTag*& held, RefPtr<String>& kept, std::u16string_view local, const String* text)
{
    kept = CopyOf(text);
    if (XMLTag* tag = EnsureChild(held, local))
        m_pPart->SetAttribute(tag, u"val", text);
}

void DOCXNumberProperties::SetLevel(const String* text)
{
    SetValue(m_pXMLLevelTag, m_psLevel, u"ilvl", text);
}

void DOCXNumberProperties::SetNumId(const String* text)
{
    SetValue(m_pXMLNumIdTag, m_psNumId, u"numId", text);
}

void DOCXNumberProperties::SetValues(int32_t level, const String* numId)
{
    // SetValues(2, "5") gives an "ilvl" of "2" and a "numId" of "5". SetValue copies the text, so
    // the field does not depend on this local string.
    Ref<String> text = OpenXMLHelper::StringFromNumber(level);
    SetLevel(text.get());
    SetNumId(numId);
}

void DOCXNumberProperties::RemoveXMLPropertiesTag()
{
    XMLTag* parent = m_pDOCXParagraphProperties->GetXMLPropertiesTag();
    // The element is deleted only while it is still a child of the owner's "pPr"; if it is no
    // longer there, just the fields below are cleared.
    if (m_pXMLPropertiesTag && parent && parent->GetSubTagIndex(m_pXMLPropertiesTag) >= 0 && m_pPart)
        m_pPart->DeleteChild(parent, m_pXMLPropertiesTag);
    // The level and id tags lie inside the removed element, so the three pointers must go
    // together. With the id text null, GetListNum answers none, and a later setter starts a new
    // "numPr".
    m_pXMLPropertiesTag = m_pXMLLevelTag = m_pXMLNumIdTag = nullptr;
    m_psLevel = m_psNumId = nullptr;
}

// Text frame -------------------------------------------------------------------------------

Ref<DOCXTextFrameProperties> DOCXTextFrameProperties::Create(DOCXPart* part, XMLTag* framePr)
{
    Ref<DOCXTextFrameProperties> made = adoptRef(new DOCXTextFrameProperties(part));
    made->SetupTextFramePropertiesFromXMLTag(framePr);
    return made;
}

void DOCXTextFrameProperties::SetupTextFramePropertiesFromXMLTag(XMLTag* framePr)
{
    m_pXMLPropertiesTag = framePr;
    // Set before the test for null, so a frame without an element counts as set up too; its
    // getters then answer 0, one line and no width.
    m_bSetup = true;
    if (!framePr || !m_pPart)
        return;
    RefPtr<String> lock = m_pPart->GetAttribute(framePr, u"anchorLock");
    m_anchorLock = lock && lock->View() == u"1";
    // The texts are stored unconverted, so keywords such as the anchors and numbers such as the
    // height take one path. The numeric getters convert on each call.
    auto read
        = [&](RefPtr<String>& field, std::u16string_view local) { field = m_pPart->GetAttribute(framePr, local); };
    read(m_dropCap, u"dropCap");
    read(m_height, u"h");
    read(m_hAnchor, u"hAnchor");
    read(m_hRule, u"hRule");
    read(m_hSpace, u"hSpace");
    read(m_lines, u"lines");
    read(m_vAnchor, u"vAnchor");
    read(m_vSpace, u"vSpace");
    read(m_width, u"w");
    read(m_wrap, u"wrap");
    read(m_x, u"x");
    read(m_xAlign, u"xAlign");
    read(m_y, u"y");
    read(m_yAlign, u"yAlign");
}

// This getter and those for the two spaces, x and y answer 0 both for a missing attribute and for
// a stored "0". GetWidth is the one that tells the two cases apart.
int16_t DOCXTextFrameProperties::GetHeight() const
{
    return m_height ? Short(m_height.get()) : 0;
}

int16_t DOCXTextFrameProperties::GetHSpace() const
{
    return m_hSpace ? Short(m_hSpace.get()) : 0;
}

int16_t DOCXTextFrameProperties::GetVSpace() const
{
    return m_vSpace ? Short(m_vSpace.get()) : 0;
}

int16_t DOCXTextFrameProperties::GetX() const
{
    return m_x ? Short(m_x.get()) : 0;
}

int16_t DOCXTextFrameProperties::GetY() const
{
    return m_y ? Short(m_y.get()) : 0;
}

int32_t DOCXTextFrameProperties::GetLines() const
{
    return m_lines ? OpenXMLHelper::NumberFromString(m_lines.get()) : 1;
}

// Leaves the caller's variable untouched when there is no width. A null pointer asks for the
// presence alone.
bool DOCXTextFrameProperties::GetWidth(int16_t* width) const
{
    if (!m_width)
        return false;
    if (width)
        *width = Short(m_width.get());
    return true;
}

// Paragraph properties -------------------------------------------------------------------

std::span<const std::u16string_view> DOCXParagraphProperties::ChildOrder() const
{
    return kParagraphPropertiesOrder;
}

// Looks before it creates, so a second call with the same name finds the element of the first. The
// result is not entered in the held tags and texts: what a caller writes into it reaches the XML
// but not the getters that answer from fields.
XMLTag* DOCXParagraphProperties::GetOrCreateOrderedChild(std::u16string_view local)
{
    if (!GetPart() || !SetupXMLPropertiesTag())
        return nullptr;
    XMLTag* pPr = GetXMLPropertiesTag();
    if (XMLTag* found = GetPart()->Find(pPr, local))
        return found;
    return GetPart()->CreateOrderedChild(pPr, local, kParagraphPropertiesOrder);
}

bool DOCXParagraphProperties::SetupXMLPropertiesTag()
{
    return CreatePropertiesTagInOwner(u"pPr");
}

// Fields whose child is missing keep their initial null or -1, which is how the getters know that
// a value is absent. When a child occurs twice the later one wins, since a match overwrites what
// an earlier one stored.
void DOCXParagraphProperties::DoSetup()
{
    if (!m_pXMLPropertiesTag || !m_pPart)
        return;
    struct TriState {
        std::u16string_view local;
        int32_t* value;
    };
    // These children differ just in name and target field, so a table joins the two. The pointers
    // refer to members of this object.
    const TriState flags[] = { { u"contextualSpacing", &m_b3ContextualSpacing }, { u"keepNext", &m_b3KeepNext },
        { u"pageBreakBefore", &m_b3PageBreakBefore }, { u"keepLines", &m_b3KeepLines },
        { u"widowControl", &m_b3WidowControl }, { u"suppressLineNumbers", &m_b3SuppressLineNumbers },
        { u"suppressAutoHyphens", &m_b3SuppressAutoHyphens }, { u"snapToGrid", &m_b3SnapToGrid } };
    for (uint32_t i = 0, count = m_pXMLPropertiesTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pXMLPropertiesTag->GetSubTag(i);
        if (NameIs(*child, u"pStyle")) {
            m_pXMLStyleTag_ = child;
            m_psStyle_ = Val(child);
        } else if (NameIs(*child, u"jc")) {
            m_pXMLAlignTag = child;
            m_psAlign = Val(child);
        } else if (NameIs(*child, u"ind")) {
            m_pXMLIndentTag_ = child;
            m_psIndentHang_ = m_pPart->GetAttribute(child, u"hanging");
            m_psIndentFirstLine_ = m_pPart->GetAttribute(child, u"firstLine");
            m_psLeftIndent_ = m_pPart->GetAttribute(child, u"left");
            // "start" and "end" are the direction-neutral names of the same indents and serve as a
            // fallback: left="720" with start="500" gives 720.
            if (!m_psLeftIndent_)
                m_psLeftIndent_ = m_pPart->GetAttribute(child, u"start");
            m_psRightIndent_ = m_pPart->GetAttribute(child, u"right");
            if (!m_psRightIndent_)
                m_psRightIndent_ = m_pPart->GetAttribute(child, u"end");
        } else if (NameIs(*child, u"spacing")) {
            m_pXMLSpacingTag = child;
            m_psSpacingBefore = m_pPart->GetAttribute(child, u"before");
            m_psSpacingAfter = m_pPart->GetAttribute(child, u"after");
            m_psSpacingLine = m_pPart->GetAttribute(child, u"line");
            m_psSpacingLineRule = m_pPart->GetAttribute(child, u"lineRule");
        } else if (NameIs(*child, u"numPr")) {
            m_pNumberProperties = DOCXNumberProperties::Create(this);
            m_pNumberProperties->SetupNumberPropertiesFromXMLTag(child);
        } else if (NameIs(*child, u"rPr")) {
            // These run properties belong to the paragraph mark, not to the text of the runs. For
            // "vanish" the tag is kept and not its value, because GetVanish evaluates it when
            // asked.
            m_pXMLRunPropsTag = child;
            m_pXMLVanishTag = m_pPart->Find(child, u"vanish");
            XMLTag* style = m_pPart->Find(child, u"rStyle");
            m_psCharacterStyle = style ? Val(style) : nullptr;
        } else if (NameIs(*child, u"tabs"))
            m_pXMLTabs = child;
        else if (NameIs(*child, u"bidi"))
            m_pXMLRTLTag = child;
        else if (NameIs(*child, u"cnfStyle")) {
            m_pXMLCnfStyleTag = child;
            m_psCnfStyle = Val(child);
        } else if (NameIs(*child, u"framePr"))
            m_pTextFrameProperties = DOCXTextFrameProperties::Create(m_pPart, child);
        else {
            // The names in the table differ, so at most one entry matches a child. A match moves
            // the field from -1 to 0 or 1, which Tri reports as present.
            for (const TriState& flag : flags) {
                if (NameIs(*child, flag.local)) {
                    *flag.value = OnOff(child) ? 1 : 0;
                    // The one flag here that has a setter, which needs the element in order to
                    // change or remove it.
                    if (flag.value == &m_b3ContextualSpacing)
                        m_pXMLContextualSpacingTag = child;
                }
            }
        }
    }
}

// This getter and the next raise the flag when there is a value and otherwise leave it unwritten,
// unlike the margin and line getters. The caller has to start it at false.
int16_t DOCXParagraphProperties::GetSpacingBeforeTWIPS(bool* present) const
{
    if (!m_psSpacingBefore)
        return 0;
    if (present)
        *present = true;
    return Short(m_psSpacingBefore.get());
}

int16_t DOCXParagraphProperties::GetSpacingAfterTWIPS(bool* present) const
{
    if (!m_psSpacingAfter)
        return 0;
    if (present)
        *present = true;
    return Short(m_psSpacingAfter.get());
}

// Not cut to 16 bits as the margins are. How the number is to be read depends on the rule that
// GetSpacingLineRuleType answers.
int32_t DOCXParagraphProperties::GetSpacingLineNum(bool* present) const
{
    if (present)
        *present = m_psSpacingLine != nullptr;
    return m_psSpacingLine ? OpenXMLHelper::NumberFromString(m_psSpacingLine.get()) : 0;
}

int32_t DOCXParagraphProperties::GetSpacingLineRuleType(bool* present) const
{
    if (present)
        *present = m_psSpacingLineRule != nullptr;
    if (!m_psSpacingLineRule)
        return 0;
    std::u16string_view rule = m_psSpacingLineRule->View();
    if (Unicode::EqualsIgnoringCase(rule, u"auto"))
        return 1;
    if (Unicode::EqualsIgnoringCase(rule, u"exact"))
        return 2;
    if (Unicode::EqualsIgnoringCase(rule, u"atLeast"))
        return 3;
    // An unknown word gives 0 just as a missing rule does, but the flag was already set to true
    // above, so the two can be told apart.
    return 0;
}

int16_t DOCXParagraphProperties::GetFirstLeftMargin(bool* present) const
{
    if (present)
        *present = m_psIndentHang_ || m_psIndentFirstLine_;
    // The hanging indent wins when both are there: hanging="360" with firstLine="200" gives -360.
    // The minus is applied after the cut to 16 bits.
    if (m_psIndentHang_)
        return static_cast<int16_t>(-Short(m_psIndentHang_.get()));
    if (m_psIndentFirstLine_)
        return Short(m_psIndentFirstLine_.get());
    return 0;
}

bool DOCXParagraphProperties::GetVanish() const
{
    if (!m_pXMLVanishTag)
        return false;
    // The element's presence is not enough, since its value can switch it off.
    return OnOff(m_pXMLVanishTag);
}

// Gives an object even for a paragraph outside any list, so that a caller can set a level or an id
// on it and thereby create the "numPr". When DoSetup has met a "numPr", its object is the one
// returned.
DOCXNumberProperties* DOCXParagraphProperties::GetNumberProperties()
{
    if (!m_pNumberProperties) {
        m_pNumberProperties = DOCXNumberProperties::Create(this);
        if (m_pXMLPropertiesTag && m_pPart)
            m_pNumberProperties->SetupNumberPropertiesFromXMLTag(m_pPart->Find(m_pXMLPropertiesTag, u"numPr"));
    }
    return m_pNumberProperties.get();
}

bool DOCXParagraphProperties::GetBorders(RefPtr<DOCXBorderLineProperty>* top, RefPtr<DOCXBorderLineProperty>* bottom,
    RefPtr<DOCXBorderLineProperty>* left, RefPtr<DOCXBorderLineProperty>* right, RefPtr<DOCXBorderLineProperty>* bar,
    RefPtr<DOCXBorderLineProperty>* between)
{
    if (!m_pXMLPropertiesTag || !m_pPart)
        return false;
    // DoSetup passes over "pBdr", so it is looked up on first use. A find is remembered and a miss
    // is not, so borders added later are seen by the next call.
    if (!m_pXMLBordersTag)
        m_pXMLBordersTag = m_pPart->Find(m_pXMLPropertiesTag, u"pBdr");
    if (!m_pXMLBordersTag)
        return false;
    // A null box means that the caller does not want that border, and a box whose border is
    // missing keeps what it held. An empty "pBdr" therefore answers true with no box filled.
    auto fill = [&](RefPtr<DOCXBorderLineProperty>* box, std::u16string_view local) {
        if (!box)
            return;
        XMLTag* line = m_pPart->Find(m_pXMLBordersTag, local);
        if (!line)
            return;
        Ref<DOCXBorderLineProperty> made = DOCXBorderLineProperty::Create(m_pPart, line);
        made->DoSetup();
        *box = std::move(made);
    };
    fill(top, u"top");
    fill(bottom, u"bottom");
    fill(left, u"left");
    fill(right, u"right");
    fill(bar, u"bar");
    fill(between, u"between");
    return true;
}

DOCXListNum* DOCXParagraphProperties::GetListNum(DOCXNumbering* numbering)
{
    DOCXNumberProperties* number = GetNumberProperties();
    // The number object exists outside a list as well, so the id text decides: null or empty means
    // no list, and the numbering is not searched.
    if (!numbering || !number->GetNumId() || number->GetNumId()->IsEmpty())
        return nullptr;
    return numbering->FindListNum(number->GetNumId());
}

// The value is the one attribute handled here, so null removes the "jc" element as a whole, as
// SetStyle does with its own.
void DOCXParagraphProperties::SetAlign(const String* value)
{
    m_psAlign = CopyOf(value);
    if (!value) {
        RemoveChild(m_pXMLAlignTag);
        return;
    }
    if (XMLTag* align = EnsureChild(m_pXMLAlignTag, u"jc"))
        m_pPart->SetAttribute(align, u"val", value);
}

// The counterpart of SetIndent. Both paragraph distances and the line settings share one
// "spacing", so clearing before="120" leaves after="200" in place, and the element goes with its
// last attribute.
void DOCXParagraphProperties::SetSpacing(RefPtr<String>& kept, std::u16string_view local, const String* value)
{
    kept = CopyOf(value);
    if (!value) {
        if (m_pXMLSpacingTag && m_pPart) {
            m_pPart->RemoveAttribute(m_pXMLSpacingTag, local);
            RemoveIfBare(m_pXMLSpacingTag);
        }
        return;
    }
    if (XMLTag* spacing = EnsureChild(m_pXMLSpacingTag, u"spacing"))
        m_pPart->SetAttribute(spacing, local, value);
}

void DOCXParagraphProperties::SetSpacingLine(const String* line, const String* rule)
{
    // Line and rule are replaced as a pair: a null rule also drops the earlier rule text, so a
    // number is not left with a rule that was meant for another.
    m_psSpacingLine = CopyOf(line);
    m_psSpacingLineRule = CopyOf(rule);
    // Clearing both where there is no "spacing" is already done, and returning here avoids
    // creating an element for it.
    if (!line && !rule && !m_pXMLSpacingTag)
        return;
    // A value to write needs the element, so it is made if missing. With both null the existing
    // one is used, and RemoveIfBare at the end drops it unless a distance is still in it.
    if ((line || rule) && !EnsureChild(m_pXMLSpacingTag, u"spacing"))
        return;
    if (!m_pPart || !m_pXMLSpacingTag)
        return;
    m_pPart->SetAttribute(m_pXMLSpacingTag, u"line", line);
    m_pPart->SetAttribute(m_pXMLSpacingTag, u"lineRule", rule);
    RemoveIfBare(m_pXMLSpacingTag);
}

void DOCXParagraphProperties::SetContextualSpacing(int32_t state)
{
    // A state other than -1 and 1 counts as off: 2 is stored as 0 and written as "0".
    m_b3ContextualSpacing = state == -1 ? -1 : (state == 1 ? 1 : 0);
    if (state == -1) {
        RemoveChild(m_pXMLContextualSpacingTag);
        return;
    }
    XMLTag* tag = EnsureChild(m_pXMLContextualSpacingTag, u"contextualSpacing");
    if (!tag)
        return;
    // An on/off element without a value means on, so on is written by removing "val". Off has to
    // be written out, because leaving the element away would let the style decide.
    if (state == 1)
        m_pPart->RemoveAttribute(tag, u"val");
    else
        m_pPart->SetAttribute(tag, u"val", KSTR("0"));
}

void DOCXParagraphProperties::SetInitialCharacterStyle(const DOCXCharacterStyleValues* style, bool replace)
{
    // No style to apply and no run properties to change, so no empty "rPr" is made.
    if (!style && !m_pXMLRunPropsTag)
        return;
    // Past this point the held tag is there, which is why the run properties below can be set up
    // on it without an owning element.
    if (!EnsureChild(m_pXMLRunPropsTag, u"rPr"))
        return;
    Ref<DOCXRunProperties> mark = DOCXRunProperties::Create(m_pPart, nullptr, m_pXMLRunPropsTag);
    mark->ModifyCharacterStyle(style, replace);
}

} // namespace kelmo
