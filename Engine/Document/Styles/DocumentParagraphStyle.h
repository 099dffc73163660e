#pragma once

// The paragraph style of word-processing documents. DocumentParagraphStyle
// adds what only their paragraphs have (keep with next, keep lines, page
// break before, snap to grid, line-number and hyphenation suppression,
// widow control, no space between same-style paragraphs, background
// shading, text frame), with a second set-mask (the doc-mask);
// DocumentParagraphStyleBase resolves those along the parent chain.
//
// Binary form: kind byte 1, the base form, then the doc-mask (u16), seven
// flag bytes, shading and text-frame presence bytes, the shading's form and
// the text frame's. Snap to grid has no byte.

#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"

namespace kelmo {

class DocumentParagraphStyleBase : public ParagraphStyleBase {
public:
    enum : uint16_t {
        kNoSpaceWhenAdjacentSameStyle = 0x001,
        kKeepNext = 0x002,
        kKeepLines = 0x004,
        kPageBreakBefore = 0x008,
        kSnapToGrid = 0x010,
        kSuppressLineNumbers = 0x020,
        kSuppressAutoHyphens = 0x040,
        kWidowControl = 0x080,
        kBackgroundShading = 0x100,
        kTextFrameProperties = 0x200,
    };

    bool GetNoSpaceWhenAdjacentSameStyle(bool* out) const override
    {
        return GetFlagEx(kNoSpaceWhenAdjacentSameStyle, out, true);
    }
    bool GetKeepNext(bool* out) const override { return GetFlagEx(kKeepNext, out, true); }
    bool GetKeepLines(bool* out) const override { return GetFlagEx(kKeepLines, out, true); }
    bool GetPageBreakBefore(bool* out) const override { return GetFlagEx(kPageBreakBefore, out, true); }
    bool GetSuppressLineNumbers(bool* out) const override { return GetFlagEx(kSuppressLineNumbers, out, true); }
    bool GetSuppressAutoHyphens(bool* out) const override { return GetFlagEx(kSuppressAutoHyphens, out, true); }
    bool GetWidowControl(bool* out) const override { return GetFlagEx(kWidowControl, out, true); }
    // Always true; out is false where snapping is impossible (a table cell
    // of a document whose table setting is off), else the resolved value,
    // true by default.
    bool GetSnapToGrid(bool* out) const override;
    bool CanSnapToGrid() const;
    DocumentShading* GetBackgroundShading() const override { return GetBackgroundShadingEx(true); }
    DocumentTextFrameProperties* GetTextFrameProperties() const override { return GetTextFramePropertiesEx(true); }
    DocumentShading* GetBackgroundShadingEx(bool checkDocumentDefaults) const;
    DocumentTextFrameProperties* GetTextFramePropertiesEx(bool checkDocumentDefaults) const;
    bool ShouldApplySpaceBetweenParagraphs(const ParagraphStyleBase* next) const override;

    // The own flag of a doc-mask bit when it is set; nothing here.
    virtual bool GetFlag_(uint16_t bit, bool* out) const
    {
        (void)bit;
        (void)out;
        return false;
    }
    virtual DocumentShading* GetBackgroundShading_() const { return nullptr; }
    virtual DocumentTextFrameProperties* GetTextFrameProperties_() const { return nullptr; }
    bool GetFlagEx(uint16_t bit, bool* out, bool checkDocumentDefaults) const;

protected:
    explicit DocumentParagraphStyleBase(Object* owner) : ParagraphStyleBase(owner) { }
    // The first object held (raw getter held) along the chain.
    template <typename T>
    T* ResolveHeld(bool checkDocumentDefaults, T* (DocumentParagraphStyleBase::*held)() const) const;
};

class DocumentParagraphStyle : public DocumentParagraphStyleBase {
public:
    static constexpr uint32_t kBlockLength = 11;

    static Ref<DocumentParagraphStyle> Create(Object* owner = nullptr)
    {
        return adoptRef(new DocumentParagraphStyle(owner));
    }
    Ref<ParagraphStyleBase> CreateObject() const override { return Create(); }
    // ---- Lists ----
    // A document list information owned by this style.
    RefPtr<ListInfoBase> CreateListInfo() override;
    void Reset() override;

    uint16_t GetDocMask() const { return m_wDocMask; }
    bool GetFlag_(uint16_t bit, bool* out) const override;
    // The stored flag whatever its bit says.
    bool GetStoredFlag_(uint16_t bit) const;
    bool GetNoSpaceWhenAdjacentSameStyle_() const { return m_bNoSpaceWhenAdjacentSameStyle; }
    bool GetKeepNext_() const { return m_bKeepNext; }
    bool GetKeepLines_() const { return m_bKeepLines; }
    bool GetPageBreakBefore_() const { return m_bPageBreakBefore; }
    bool GetSnapToGrid_() const { return m_bSnapToGrid; }
    bool GetSuppressLineNumbers_() const { return m_bSuppressLineNumbers; }
    bool GetSuppressAutoHyphens_() const { return m_bSuppressAutoHyphens; }
    bool GetWidowControl_() const { return m_bWidowControl; }
    DocumentShading* GetBackgroundShading_() const override { return m_backGroundShading.get(); }
    DocumentTextFrameProperties* GetTextFrameProperties_() const override { return m_textFrameProperties.get(); }

    // Stores the flag and sets its doc-mask bit.
    void SetFlag_(uint16_t bit, bool value);
    void SetKeepNext_(bool value) { SetFlag_(kKeepNext, value); }
    void SetKeepLines_(bool value) { SetFlag_(kKeepLines, value); }
    void SetPageBreakBefore_(bool value) { SetFlag_(kPageBreakBefore, value); }
    void SetSnapToGrid_(bool value) { SetFlag_(kSnapToGrid, value); }
    void SetSuppressLineNumbers_(bool value) { SetFlag_(kSuppressLineNumbers, value); }
    void SetSuppressAutoHyphens_(bool value) { SetFlag_(kSuppressAutoHyphens, value); }
    void SetWidowControl_(bool value) { SetFlag_(kWidowControl, value); }
    void SetNoSpaceWhenAdjacentSameStyle_(bool value) { SetFlag_(kNoSpaceWhenAdjacentSameStyle, value); }
    void ClearNoSpaceWhenAdjacentSameStyle_();
    void SetBackgroundShading_(RefPtr<DocumentShading> shading);
    void SetTextFrameProperties_(RefPtr<DocumentTextFrameProperties> properties);

    bool InSameListGroup(const ParagraphStyleBase& other) const override;
    // Undoable and mirrored through the owning paragraph, as the other
    // public edits.
    void SetListStyle(int32_t style) override;
    void ModifyStyle(const ParagraphStyleBase* source, bool overwriteAll) override;
    void Copy(InfoBase& target) const override;
    uint32_t GetLength(Object* context) const override;
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;
    // Passes over a document block (for readers of another kind).
    static bool SkipReadWriteInfo(BaseBinaryInputStream& stream);

protected:
    explicit DocumentParagraphStyle(Object* owner) : DocumentParagraphStyleBase(owner) { }

private:
    bool* FlagField(uint16_t bit);
    void InitMembers();

    uint16_t m_wDocMask = 0;
    bool m_bNoSpaceWhenAdjacentSameStyle = false;
    bool m_bKeepNext = false;
    bool m_bKeepLines = false;
    bool m_bPageBreakBefore = false;
    bool m_bSnapToGrid = true;
    bool m_bSuppressLineNumbers = false;
    bool m_bSuppressAutoHyphens = false;
    bool m_bWidowControl = true;
    RefPtr<DocumentShading> m_backGroundShading;
    RefPtr<DocumentTextFrameProperties> m_textFrameProperties;
};

} // namespace kelmo
