#pragma once

// Paragraph formatting: alignment, first-line offset, list membership and
// level, line spacing, tabs, indents and spacing (margins) and borders.
// Only specified fields are held; the getters resolve the others along
// ParagraphStyleParentIterator's chain: the list level of slide and sheet
// text, parent named style, based-on style, the owner's parent node, the
// document default. The iterator lives on the
// stack and every walk is bounded (StyleLimits), so resolution allocates
// nothing. The two concrete kinds are DocumentParagraphStyle (word
// processing) and NonDocumentParagraphStyle (slide and sheet text).
//
// Base binary form (23 bytes without objects): mask, margins presence and
// form, first-line offset (double), spacing presence and form, alignment
// (i32), list level (u32), list info presence and form, tab set presence
// and form, border set presence and form.

#include "Engine/Document/Styles/FormatStyleBase.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Lists/ListInfoBase.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/StyleLimits.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/DocumentBase/BorderInfoBase.h"
#include "Platform/Foundation/String.h"

#include <functional>
#include <vector>

namespace kelmo {

class DocumentShading;
class DocumentTextFrameProperties;
class ParagraphStyleBase;

class ParagraphStyleParentIterator {
public:
    ParagraphStyleParentIterator(const ParagraphStyleBase& style, bool checkDocumentDefaults)
        : m_paragraphStyle(style),
          m_checkDocumentDefaults(checkDocumentDefaults)
    {
    }
    // The next parent, borrowed; none when the chain is exhausted.
    ParagraphStyleBase* GetNext();

private:
    const ParagraphStyleBase& m_paragraphStyle;
    bool m_checkDocumentDefaults;
    bool m_handledListParent = false;
    bool m_handledNamedParent = false;
    bool m_handledBasedOnStyle = false;
    bool m_handledOwnersParentsStyle = false;
    bool m_handledDocumentDefault = false;
    // A paragraph in a table cell: what the table's style gives the cell.
    std::vector<ParagraphStyleBase*> m_cellStyles;
    size_t m_cellNext = 0;
};

class ParagraphStyleBase : public FormatStyleBase {
public:
    enum : uint16_t {
        kAlignment = 0x0001,
        kFirstLineOffset = 0x0002,
        kListInfo = 0x0004,
        kListIndent = 0x0008,
        kLineSpacing = 0x0010,
        kTabInfo = 0x0020,
        kMarginInfo = 0x0040,
        kBorderInfo = 0x0100,
    };
    enum Alignment : int32_t { kLeft = 0, kCentre = 1, kRight = 2, kJustified = 3, kDistributed = 4 };
    static constexpr uint32_t kBaseLength = 23;

    // ---- Kind ----
    virtual Ref<ParagraphStyleBase> CreateObject() const = 0;
    // None until the list kinds exist.
    virtual RefPtr<ListInfoBase> CreateListInfo() { return nullptr; }
    ParagraphStyleParentIterator CreateStyleParentIterator(bool checkDocumentDefaults) const
    {
        return ParagraphStyleParentIterator(*this, checkDocumentDefaults);
    }
    virtual void Reset();
    Ref<ParagraphStyleBase> Clone() const;
    RefPtr<InfoBase> CloneInfo() const override { return Clone(); }

    // ---- Resolved ----
    bool GetAlignment(int32_t* out) const { return GetAlignmentEx(out, true); }
    bool GetFirstLineOffset(double* out) const { return GetFirstLineOffsetEx(out, true); }
    MarginInfo* GetMarginInfo() const { return GetMarginInfoEx(true); }
    // The nearest margins record, in the walk's order, that sets one of bits
    // (MarginInfo's), the document defaults last: a paragraph's own indent
    // does not hide the space after its defaults give. None when no style
    // sets it.
    MarginInfo* GetMarginInfoSetting(uint16_t bits) const;
    LineSpacing* GetLineSpacing() const { return GetLineSpacingEx(true); }
    TabInfo* GetTabInfo() const { return GetTabInfoEx(true); }
    BorderInfo* GetBorderInfo() const { return GetBorderInfoEx(true); }
    ListInfoBase* GetListInfo() const { return GetListInfoEx(true); }
    bool GetAlignmentEx(int32_t* out, bool checkDocumentDefaults) const;
    bool GetFirstLineOffsetEx(double* out, bool checkDocumentDefaults) const;
    MarginInfo* GetMarginInfoEx(bool checkDocumentDefaults) const;
    LineSpacing* GetLineSpacingEx(bool checkDocumentDefaults) const;
    TabInfo* GetTabInfoEx(bool checkDocumentDefaults) const;
    BorderInfo* GetBorderInfoEx(bool checkDocumentDefaults) const;
    ListInfoBase* GetListInfoEx(bool checkDocumentDefaults) const;

    // ---- Raw ----
    int32_t GetAlignment_() const { return m_eAlignment; }
    double GetFirstLineOffset_() const { return m_firstLineOffset; }
    MarginInfo* GetMarginInfo_() const { return m_pMarginInfo.get(); }
    LineSpacing* GetLineSpacing_() const { return m_pLineSpacing.get(); }
    TabInfo* GetTabInfo_() const { return m_pTabInfo.get(); }
    BorderInfo* GetBorderInfo_() const { return m_pBorderInfo.get(); }
    ListInfoBase* GetListInfo_() const { return m_pListInfo.get(); }
    uint32_t GetListIndentLevel_() const { return m_listIndent; }
    uint32_t GetListIndentLevel() const { return m_listIndent; }

    // Alignments outside 0..4 are stored as 0; offsets that are not finite
    // as 0.
    void SetAlignment_(int32_t value);
    void SetFirstLineOffset_(double inches);
    void ClearFirstLineOffset_();
    void SetListInfo_(RefPtr<ListInfoBase> info);
    void SetListStyle_(int32_t style);
    // Levels above 8 are stored as 8.
    void SetListIndentLevel_(uint32_t level);
    void ClearMarginInfo_();
    MarginInfo* GetMarginInfoForWriting();
    LineSpacing* GetLineSpacingForWriting();
    TabInfo* GetTabInfoForWriting();
    BorderInfo* GetBorderInfoForWriting();
    ListInfoBase* GetListInfoForWriting();

    // ---- Lists ----
    bool IsList() const;
    int32_t GetListStyle() const;
    bool GetIndentLevel(uint32_t* out) const;
    bool GetListIndentAt(double* out) const;
    double GetListIndentAt() const;
    bool GetListBulletOrNumberAlignedAt(double* out) const;
    double GetListBulletOrNumberAlignedAt() const;
    bool GetListIndentAtEx(double* out, bool checkOwn, bool* foundHere, bool checkDocumentDefaults) const;
    bool GetListBulletOrNumberAlignedAtEx(
        double* out, bool checkOwn, bool* foundHere, bool checkDocumentDefaults) const;
    bool GetListBulletOrNumberAlignment(int32_t* out) const;
    bool GetListBulletOrNumberSuffix(int32_t* out) const;
    int32_t GetListStartAtNumber() const;
    // The level style of the stored list level from the list information
    // in effect (for a document list: the own override, else the group's
    // level), borrowed; none without one.
    ListLevelStyleBase* GetListLevelStyle() const;
    // The own list information's level style for that level, made first
    // when missing; none for a kind without list information.
    ListLevelStyleBase* GetListLevelStyleForWriting();
    // That level style's tab stops (made on first use by the writing form).
    TabInfo* GetListTabInfo() const;
    TabInfo* GetListTabInfoForWriting();
    // True when neither is a list, false when only one is, else whether
    // their level styles are of the same kind (ListLevelStyleBase's
    // MatchStyle).
    bool MatchListStyle(const ParagraphStyleBase& other) const;
    virtual bool InSameListGroup(const ParagraphStyleBase& other) const
    {
        (void)other;
        return true;
    }
    virtual void SetListStyle(int32_t style) { (void)style; }

    // ---- Public edits ----
    // Undoable and mirrored: a new style holding only the value is applied
    // at the owning paragraph (DocumentBase::SetParagraphStyle); nothing
    // without an owning paragraph in a document.
    void SetAlignment(int32_t value);
    void SetFirstLineOffset(double inches);
    // That pattern for value (this style or one of its parts): fill sets
    // the new value on a new style of kind's class, or of the document's
    // kind without kind. False when nothing was applied.
    static bool ApplyAtOwningParagraph(
        const InfoBase& value, const ParagraphStyleBase* kind, const std::function<void(ParagraphStyleBase&)>& fill);

    // The indents layout uses, inches.
    virtual double GetEffectiveLeftMargin() const;
    virtual double GetEffectiveFirstLineOffset() const;

    // The name of the own named style, and of the parent named style (or
    // the content's default); none when neither exists.
    String* GetStyleName() const;
    String* GetParentStyleName() const;

    // ---- Document-only values (nothing specified here) ----
    virtual bool GetNoSpaceWhenAdjacentSameStyle(bool* out) const { return (void)out, false; }
    virtual bool GetKeepNext(bool* out) const { return (void)out, false; }
    virtual bool GetKeepLines(bool* out) const { return (void)out, false; }
    virtual bool GetPageBreakBefore(bool* out) const { return (void)out, false; }
    virtual bool GetSnapToGrid(bool* out) const { return (void)out, false; }
    virtual bool GetSuppressLineNumbers(bool* out) const { return (void)out, false; }
    virtual bool GetSuppressAutoHyphens(bool* out) const { return (void)out, false; }
    virtual bool GetWidowControl(bool* out) const { return (void)out, false; }
    virtual DocumentShading* GetBackgroundShading() const { return nullptr; }
    virtual DocumentTextFrameProperties* GetTextFrameProperties() const { return nullptr; }
    virtual bool ShouldApplySpaceBetweenParagraphs(const ParagraphStyleBase* next) const
    {
        (void)next;
        return true;
    }

    // Merges another style's fields (every formatting edit of a paragraph).
    virtual void ModifyStyle(const ParagraphStyleBase* source, bool overwriteAll);
    void Copy(InfoBase& target) const override;

    uint32_t GetLength(Object* context) const override;

protected:
    explicit ParagraphStyleBase(Object* owner) : FormatStyleBase(owner) { }

    // The walk of every resolved field: own(style) answers whether that
    // style specifies it (and keeps the value); otherwise each parent of
    // the chain is asked in turn, with the document defaults only when
    // parentsWithDefaults.
    template <typename Own> bool Resolve(bool checkDocumentDefaults, bool parentsWithDefaults, const Own& own) const
    {
        if (own(*this))
            return true;
        StyleDepthGuard depth;
        if (!depth.ok())
            return false;
        ParagraphStyleParentIterator parents(*this, checkDocumentDefaults);
        while (ParagraphStyleBase* parent = parents.GetNext()) {
            if (parent->Resolve(parentsWithDefaults, parentsWithDefaults, own))
                return true;
        }
        return false;
    }
    // A held object: the first one found whose style has its bit.
    template <typename T>
    T* ResolveObject(
        bool checkDocumentDefaults, bool parentsWithDefaults, uint16_t bit, RefPtr<T> ParagraphStyleBase::*field) const
    {
        T* found = nullptr;
        Resolve(checkDocumentDefaults, parentsWithDefaults, [&found, bit, field](const ParagraphStyleBase& s) {
            return s.HasBits(bit) && (found = (s.*field).get()) != nullptr;
        });
        return found;
    }
    // A stored value, inside the internal-calls bracket; out is written
    // only when some style has the bit.
    template <typename T>
    bool ResolveValue(bool checkDocumentDefaults, uint16_t bit, T ParagraphStyleBase::*field, T* out) const
    {
        InfoInternalCalls bracket(*this);
        return Resolve(checkDocumentDefaults, false, [out, bit, field](const ParagraphStyleBase& s) {
            if (!s.HasBits(bit))
                return false;
            if (out)
                *out = s.*field;
            return true;
        });
    }
    bool ReadBase(BaseBinaryInputStream& stream, Object* context);
    bool WriteBase(BaseBinaryOutputStream& stream, Object* context) const;
    uint32_t GetBaseLength(Object* context) const;

    RefPtr<MarginInfo> m_pMarginInfo;
    double m_firstLineOffset = 0;
    RefPtr<LineSpacing> m_pLineSpacing;
    int32_t m_eAlignment = 0;
    RefPtr<ListInfoBase> m_pListInfo;
    RefPtr<TabInfo> m_pTabInfo;
    RefPtr<BorderInfo> m_pBorderInfo;
    uint32_t m_listIndent = 0;

private:
    friend class ParagraphStyleParentIterator;
    template <typename Own> bool ResolveList(double* out, bool checkOwn, bool* foundHere, const Own& own) const;
};

} // namespace kelmo
