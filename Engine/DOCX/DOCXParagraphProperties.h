/*
 * Keeps the values of a "w:pPr" beside the XML they came from, so that most reads need no search
 * and a setter changes both. The shared base holds the indents and the style reference, the
 * paragraph class adds the rest, and two smaller classes stand for the nested list and frame
 * elements. Values with a setter have a held tag for writing in place and a counted text or a
 * tri-state for reading. The Create functions of the paragraph and frame classes fill the fields
 * at once. The paragraph properties own the other two objects, and the number properties point
 * back to them.
 */
#pragma once

// Paragraph properties ("w:pPr" of a paragraph, a paragraph style or the
// document defaults) with what paragraphs and tables share (indents and the
// style reference), the number properties ("w:numPr": list membership) and
// the text-frame properties ("w:framePr"). Values are kept as the
// attributes' texts; the getters convert. Lengths are twips.

#include "Engine/DOCX/DOCXRunProperties.h"

namespace kelmo {

class DOCXNumbering;
class DOCXListNum;
class DOCXParagraphProperties;

// This base has no reading code of its own: the derived class fills the tags and texts in its
// DoSetup, and the getters and setters here work on what it stored.
class DOCXDocumentObjectProperties : public DOCXPropertiesBase {
public:
    // The texts are borrowed from the fields and null when the attribute is absent. A setter
    // replaces the field's string, so a caller that keeps one across a change must hold its own
    // reference.
    String* GetIndentHang() const noexcept { return m_psIndentHang_.get(); }
    String* GetIndentFirstLine() const noexcept { return m_psIndentFirstLine_.get(); }
    String* GetLeftIndent() const noexcept { return m_psLeftIndent_.get(); }
    String* GetRightIndent() const noexcept { return m_psRightIndent_.get(); }
    String* GetStyle() const noexcept { return m_psStyle_.get(); }
    // Signed 16-bit twips; the flag tells whether the value is there.
    int16_t GetLeftMargin(bool* present) const;
    int16_t GetRightMargin(bool* present) const;

    // Setting one of these two leaves the other in place, and GetFirstLeftMargin prefers the
    // hanging indent. To change to a first-line indent, the hanging one has to be cleared with
    // null as well.
    void SetIndentHang(const String* value) { SetIndent(m_psIndentHang_, u"hanging", value); }
    void SetIndentFirstLine(const String* value) { SetIndent(m_psIndentFirstLine_, u"firstLine", value); }
    // Written under the names that DoSetup looks at first, so a new value wins over a "start" or
    // "end" already in the element.
    void SetLeftIndent(const String* value) { SetIndent(m_psLeftIndent_, u"left", value); }
    void SetRightIndent(const String* value) { SetIndent(m_psRightIndent_, u"right", value); }
    void SetStyle(const String* id);

protected:
    using DOCXPropertiesBase::DOCXPropertiesBase;
    void SetIndent(RefPtr<String>& kept, std::u16string_view local, const String* value);
    // Drops the held child when it has no attribute left.
    void RemoveIfBare(XMLTag*& held);

    // The tags are borrowed pointers into the part's XML, null while there is no such child. They
    // must not be used after the element has been deleted.
    XMLTag* m_pXMLIndentTag_ = nullptr;
    RefPtr<String> m_psIndentHang_;
    RefPtr<String> m_psIndentFirstLine_;
    RefPtr<String> m_psLeftIndent_;
    RefPtr<String> m_psRightIndent_;
    XMLTag* m_pXMLStyleTag_ = nullptr;
    RefPtr<String> m_psStyle_;
};

// An instance does not mean that the paragraph is in a list; that shows in the id text, which is
// null when there is no "numId".
class DOCXNumberProperties : public DOCXPropertiesBase {
public:
    // The owner is kept as a plain pointer, so it must outlive the result even where a caller
    // holds a reference to the number properties.
    static Ref<DOCXNumberProperties> Create(DOCXParagraphProperties* owner);

    String* GetLevel() const noexcept { return m_psLevel.get(); }
    String* GetNumId() const noexcept { return m_psNumId.get(); }
    int32_t GetListLevel() const;
    int32_t GetListNumId() const;
    void SetLevel(const String* text);
    void SetNumId(const String* text);
    void SetValues(int32_t level, const String* numId);
    // Takes the paragraph out of its list.
    void RemoveXMLPropertiesTag();
    void SetupNumberPropertiesFromXMLTag(XMLTag* numPr);

protected:
    bool SetupXMLPropertiesTag() override;
    std::span<const std::u16string_view> ChildOrder() const override;

private:
    DOCXNumberProperties(DOCXPart* part, DOCXParagraphProperties* owner);
    void SetValue(XMLTag*& held, RefPtr<String>& kept, std::u16string_view local, const String* text);

    // Not counted, because the owner holds this object by RefPtr and a count in return would keep
    // the two alive for good.
    DOCXParagraphProperties* m_pDOCXParagraphProperties;
    // This tag and the one for the id lie inside the "numPr" and are cleared together with it.
    XMLTag* m_pXMLLevelTag = nullptr;
    RefPtr<String> m_psLevel;
    XMLTag* m_pXMLNumIdTag = nullptr;
    RefPtr<String> m_psNumId;
};

// The attributes are read once at creation and this class has no setters, so a later change to the
// "framePr" does not show in an existing instance.
class DOCXTextFrameProperties : public DOCXPropertiesBase {
public:
    static Ref<DOCXTextFrameProperties> Create(DOCXPart* part, XMLTag* framePr);

    String* GetDropCap() const noexcept { return m_dropCap.get(); }
    String* GetHAnchor() const noexcept { return m_hAnchor.get(); }
    String* GetHeightRule() const noexcept { return m_hRule.get(); }
    String* GetVAnchor() const noexcept { return m_vAnchor.get(); }
    String* GetWrap() const noexcept { return m_wrap.get(); }
    String* GetXAlign() const noexcept { return m_xAlign.get(); }
    String* GetYAlign() const noexcept { return m_yAlign.get(); }
    int16_t GetHeight() const;
    int16_t GetHSpace() const;
    int16_t GetVSpace() const;
    int16_t GetX() const;
    int16_t GetY() const;
    // 1 without a line count.
    int32_t GetLines() const;
    bool GetWidth(int16_t* width) const;
    bool GetAnchorLock() const noexcept { return m_anchorLock; }

private:
    explicit DOCXTextFrameProperties(DOCXPart* part) : DOCXPropertiesBase(part, nullptr) { }
    void SetupTextFramePropertiesFromXMLTag(XMLTag* framePr);

    bool m_anchorLock = false;
    // Attribute texts, null where the attribute is missing.
    RefPtr<String> m_dropCap, m_height, m_hAnchor, m_hRule, m_hSpace, m_lines, m_vAnchor, m_vSpace, m_width, m_wrap,
        m_x, m_xAlign, m_y, m_yAlign;
};

// The values are those of this one "pPr". Falling back to a style is left to the caller, who
// learns from the present flags whether there is anything to fall back from.
class DOCXParagraphProperties : public DOCXDocumentObjectProperties {
public:
    // paragraph: the "w:p" (null for a style's or the defaults');
    // properties: its "w:pPr" when it has one.
    static Ref<DOCXParagraphProperties> Create(DOCXPart* part, XMLTag* paragraph, XMLTag* properties)
    {
        Ref<DOCXParagraphProperties> made = adoptRef(new DOCXParagraphProperties(part, paragraph));
        // The tag has to be in place before the set-up, as DoSetup reads nothing without one. A
        // null tag is fine and gives an object whose values are absent.
        made->SetXMLPropertiesTag(properties);
        made->Setup_(false);
        return made;
    }

    String* GetAlign() const noexcept { return m_psAlign.get(); }
    String* GetSpacingBefore() const noexcept { return m_psSpacingBefore.get(); }
    String* GetSpacingAfter() const noexcept { return m_psSpacingAfter.get(); }
    String* GetSpacingLine() const noexcept { return m_psSpacingLine.get(); }
    String* GetSpacingLineRule() const noexcept { return m_psSpacingLineRule.get(); }
    String* GetCharacterStyle() const noexcept { return m_psCharacterStyle.get(); }
    String* GetCnfStyle_() const noexcept { return m_psCnfStyle.get(); }
    int16_t GetSpacingBeforeTWIPS(bool* present) const;
    int16_t GetSpacingAfterTWIPS(bool* present) const;
    int32_t GetSpacingLineNum(bool* present) const;
    // "auto" 1, "exact" 2, "atLeast" 3 (any case), else 0.
    int32_t GetSpacingLineRuleType(bool* present) const;
    // False alone may mean off or not stated, so a caller that goes on to the style needs the
    // flag. Passing null for it is allowed.
    bool GetContextualSpacing(bool* present) const { return Tri(m_b3ContextualSpacing, present); }
    bool GetKeepNext(bool* present) const { return Tri(m_b3KeepNext, present); }
    bool GetPageBreakBefore(bool* present) const { return Tri(m_b3PageBreakBefore, present); }
    bool GetKeepLines(bool* present) const { return Tri(m_b3KeepLines, present); }
    bool GetWidowControl(bool* present) const { return Tri(m_b3WidowControl, present); }
    bool GetSuppressLineNumbers(bool* present) const { return Tri(m_b3SuppressLineNumbers, present); }
    bool GetSuppressAutoHyphens(bool* present) const { return Tri(m_b3SuppressAutoHyphens, present); }
    bool GetSnapToGrid(bool* present) const { return Tri(m_b3SnapToGrid, present); }
    // Minus the hanging indent, else the first-line indent.
    int16_t GetFirstLeftMargin(bool* present) const;
    bool GetVanish() const;
    // Borrowed, and null when the "pPr" had no such child.
    XMLTag* GetXMLRunPropsTag() const noexcept { return m_pXMLRunPropsTag; }
    XMLTag* GetXMLTabs() const noexcept { return m_pXMLTabs; }
    // The w:pPr child of that name, made in schema order when missing (the
    // w:pPr too); none without a part.
    XMLTag* GetOrCreateOrderedChild(std::u16string_view local);
    // Null without a "framePr", unlike GetNumberProperties, which makes its object on demand.
    DOCXTextFrameProperties* GetTextFrameProperties() const noexcept { return m_pTextFrameProperties.get(); }
    DOCXNumberProperties* GetNumberProperties();
    // Each box that has its border receives a set-up border line; false
    // without "pBdr".
    bool GetBorders(RefPtr<DOCXBorderLineProperty>* top, RefPtr<DOCXBorderLineProperty>* bottom,
        RefPtr<DOCXBorderLineProperty>* left, RefPtr<DOCXBorderLineProperty>* right,
        RefPtr<DOCXBorderLineProperty>* bar, RefPtr<DOCXBorderLineProperty>* between);
    // The paragraph's numbering instance, or none.
    DOCXListNum* GetListNum(DOCXNumbering* numbering);

    void SetAlign(const String* value);
    void SetSpacingBefore(const String* value) { SetSpacing(m_psSpacingBefore, u"before", value); }
    void SetSpacingAfter(const String* value) { SetSpacing(m_psSpacingAfter, u"after", value); }
    void SetSpacingLine(const String* line, const String* rule);
    void SetContextualSpacing(int32_t state);
    // Writes a character style into the paragraph mark's run properties.
    void SetInitialCharacterStyle(const DOCXCharacterStyleValues* style, bool replace);

    // Also called by DOCXNumberProperties, which needs the "pPr" in place before it can add its
    // own element.
    bool SetupXMLPropertiesTag() override;

protected:
    DOCXParagraphProperties(DOCXPart* part, XMLTag* paragraph) : DOCXDocumentObjectProperties(part, paragraph) { }
    void DoSetup() override;
    std::span<const std::u16string_view> ChildOrder() const override;

private:
    // Of the stored values, -1 gives false and not present, 0 gives false and present, and 1 gives
    // true and present.
    static bool Tri(int32_t value, bool* present)
    {
        if (present)
            *present = value != -1;
        return value == 1;
    }
    void SetSpacing(RefPtr<String>& kept, std::u16string_view local, const String* value);

    // Made by DoSetup when it meets a "numPr", otherwise by the first call of GetNumberProperties.
    RefPtr<DOCXNumberProperties> m_pNumberProperties;
    // Kept so that SetInitialCharacterStyle edits the existing "rPr" of the paragraph mark; the
    // vanish tag is a child of it.
    XMLTag* m_pXMLRunPropsTag = nullptr;
    XMLTag* m_pXMLVanishTag = nullptr;
    RefPtr<String> m_psCharacterStyle;
    XMLTag* m_pXMLAlignTag = nullptr;
    RefPtr<String> m_psAlign;
    XMLTag* m_pXMLSpacingTag = nullptr;
    RefPtr<String> m_psSpacingBefore, m_psSpacingAfter, m_psSpacingLine, m_psSpacingLineRule;
    // Stays -1 until DoSetup meets the element. Starting at 0 instead would read as an explicit
    // off and hide the style's setting.
    int32_t m_b3ContextualSpacing = -1, m_b3KeepNext = -1, m_b3PageBreakBefore = -1, m_b3KeepLines = -1,
            m_b3WidowControl = -1, m_b3SuppressLineNumbers = -1, m_b3SuppressAutoHyphens = -1, m_b3SnapToGrid = -1;
    // Kept for SetContextualSpacing; the other flags have no setter here, so their tags are not
    // held.
    XMLTag* m_pXMLContextualSpacingTag = nullptr;
    XMLTag* m_pXMLTabs = nullptr;
    // Filled by the first GetBorders call that finds a "pBdr", not by DoSetup, so null here does
    // not prove that there are no borders.
    XMLTag* m_pXMLBordersTag = nullptr;
    XMLTag* m_pXMLCnfStyleTag = nullptr;
    RefPtr<String> m_psCnfStyle;
    RefPtr<DOCXTextFrameProperties> m_pTextFrameProperties;
};

} // namespace kelmo
