#pragma once

// Four lengths in inches: in a paragraph style the left and right indents
// and the spacing before (top) and after (bottom), which may also be a
// fraction of the largest font's size (slide text); for sections and the document the page
// margins. A paragraph style's margins inherit field by field from the
// margins in effect of the style's first parent. Bit 0x10 marks the left
// margin as cleared, which a merge carries over. Binary form, 34 bytes:
// mask, left, right, top, bottom (doubles); the fraction flags are not
// kept. Lengths that are not finite are stored as 0.

#include "Engine/Document/Styles/InfoBase.h"

namespace kelmo {

class Paragraph1;

class MarginInfo : public InfoBase {
public:
    enum : uint16_t { kLeft = 0x01, kRight = 0x02, kTop = 0x04, kBottom = 0x08, kLeftCleared = 0x10 };
    static constexpr uint32_t kLength = 34;

    static Ref<MarginInfo> Create(Object* owner) { return adoptRef(new MarginInfo(owner)); }

    // Page: 1.25 in left and right, 1 in top and bottom, all specified.
    void SetupPageDefaults();
    // From the office defaults' paragraph margins, all specified.
    void SetupParagraphDefaults();

    // Resolved, inches.
    double GetLeftMargin() const;
    double GetRightMargin() const;
    double GetTopMargin() const;
    double GetBottomMargin() const;
    // With the paragraph whose largest font sizes a fraction.
    double GetTopMarginEx(Paragraph1* paragraph) const;
    double GetBottomMarginEx(Paragraph1* paragraph) const;
    MarginInfo* GetParentMarginInfo() const;

    double GetLeftMargin_() const { return m_leftMargin; }
    double GetRightMargin_() const { return m_rightMargin; }
    double GetTopMargin_() const { return m_topMargin; }
    double GetBottomMargin_() const { return m_bottomMargin; }
    bool GetTopMarginIsPercentage_() const { return m_bTopMarginIsPercentage; }
    bool GetBottomMarginIsPercentage_() const { return m_bBottomMarginIsPercentage; }
    double GetTopMarginPercentage_() const { return m_topMargin; }
    double GetBottomMarginPercentage_() const { return m_bottomMargin; }

    void SetLeftMargin_(double inches);
    void ClearLeftMargin_();
    void SetRightMargin_(double inches);
    void ClearRightMargin_();
    void SetTopMarginEx_(double value, bool isFraction);
    void SetTopMargin_(double inches) { SetTopMarginEx_(inches, false); }
    void SetTopMarginPercentage_(double fraction) { SetTopMarginEx_(fraction, true); }
    void ClearTopMargin_();
    void SetBottomMarginEx_(double value, bool isFraction);
    void SetBottomMargin_(double inches) { SetBottomMarginEx_(inches, false); }
    void SetBottomMarginPercentage_(double fraction) { SetBottomMarginEx_(fraction, true); }
    void ClearBottomMargin_();

    // Undoable and mirrored through the owning paragraph's style
    // (ParagraphStyleBase::ApplyAtOwningParagraph); nothing for margins no
    // paragraph owns.
    void SetLeftMargin(double inches);
    void SetRightMargin(double inches);
    void SetTopMargin(double inches);
    void SetBottomMargin(double inches);

    RefPtr<InfoBase> CloneInfo() const override { return Clone(); }
    Ref<MarginInfo> Clone() const;
    // All six fields, whatever the mask says.
    void Copy(InfoBase& target) const override;
    uint32_t GetLength(Object*) const override { return kLength; }
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;

private:
    explicit MarginInfo(Object* owner) : InfoBase(owner) { }
    // The paragraph of a paragraph-style owner owned by a paragraph.
    Paragraph1* OwningParagraph() const;
    double SpacingEx(bool top, Paragraph1* paragraph) const;
    // A new style holding only this margin, applied at the owning paragraph.
    void ApplyAtOwningParagraph(void (MarginInfo::*set)(double), double inches);
    // The left or right margin: own when its bit is set, else the nearest
    // record's up the owner's chain that sets it.
    double SideMargin(uint16_t bit, double MarginInfo::*field) const;
    MarginInfo* SettingParent(uint16_t bit) const;
    // The top or bottom spacing's raw setter and clearer.
    void SetSpacing_(uint16_t bit, double& field, bool& isFractionField, double value, bool isFraction);
    void ClearSpacing_(uint16_t bit, double& field);

    double m_leftMargin = 0;
    double m_rightMargin = 0;
    double m_topMargin = 0;
    bool m_bTopMarginIsPercentage = false;
    double m_bottomMargin = 0;
    bool m_bBottomMarginIsPercentage = false;
};

} // namespace kelmo
