#pragma once

// The undo steps of the formatting and structure edits. Each names itself
// by a "Quv_Localizable" key:
// - DocSetTextStyleUndoAction ("Set Text Style"): the range, the style
//   applied and the runs' and marks' styles before; undo puts those back.
// - DocSetNamedStyleUndoAction ("Set Named Style"): the paragraphs' own
//   styles before; undo gives each its style back.
// - DocSetSectionColumnsUndoAction ("Set Columns"): each section's count
//   before; the sections follow re-made ones by object number.
// - DocAddSectionBreakUndoAction ("Insert Section Break"): undo joins the
//   sections again, the survivor taking the split section's set-up back.
// - DocAddBreakUndoAction ("Insert Page Break", "Insert Column Break").
// - DocAddNoteUndoAction ("Add Footnote", "Add Endnote").
// - DocBookmarkEditUndoAction ("Add Bookmark", "Delete Bookmark"): the
//   very bookmark, listed again or taken out.

#include "Engine/Document/Undo/DocUndoAction.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/BaseChildObject1.h"

#include <string>
#include <vector>

namespace kelmo {

class CharacterStyle;
class NamedStyle;
class Paragraph1;
class ParagraphStyleBase;
class Section1;

// A step with a fixed name key.
class DocKeyedUndoAction : public DocUndoAction {
protected:
    DocKeyedUndoAction(DocumentBase* document, const char16_t* key) : DocUndoAction(document), m_key(key) { }
    String* DoGetDescription() const override;

private:
    const char16_t* m_key;
    mutable RefPtr<String> m_psDescription;
};

class DocSetTextStyleUndoAction final : public DocKeyedUndoAction {
public:
    static Ref<DocSetTextStyleUndoAction> Create(
        DocumentBase* document, uint32_t start, uint32_t end, const CharacterStyle& style, bool replace);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocSetTextStyleUndoAction(
        DocumentBase* document, uint32_t start, uint32_t end, const CharacterStyle& style, bool replace);
    struct Mark {
        Ref<Object> paragraph;
        RefPtr<Object> style;
    };
    uint32_t m_start;
    uint32_t m_end;
    Ref<Object> m_pStyle;
    bool m_bReplace;
    // The header or footer the offsets count in; none for the main story.
    RefPtr<BaseChildObject1> m_pStory;
    NodeList m_originalStyles;
    std::vector<Mark> m_marks;
};

// The paragraphs' own styles (copies without owner, none for none), and
// putting them back in model and backing.
struct ParagraphStyleRecord {
    Ref<Object> paragraph;
    RefPtr<Object> style;
    // The named style the paragraph's style was based on (the document
    // owns it), which a style copy does not carry.
    NamedStyle* parent = nullptr;
    static std::vector<ParagraphStyleRecord> Take(const std::vector<Paragraph1*>& paragraphs);
    static void Restore(DocumentBase& document, const std::vector<ParagraphStyleRecord>& records);
};

class DocSetNamedStyleUndoAction final : public DocKeyedUndoAction {
public:
    static Ref<DocSetNamedStyleUndoAction> Create(
        DocumentBase* document, uint32_t start, uint32_t end, NamedStyle& named);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocSetNamedStyleUndoAction(DocumentBase* document, uint32_t start, uint32_t end, NamedStyle& named);
    uint32_t m_start;
    uint32_t m_end;
    Ref<Object> m_pNamedStyle;
    std::vector<ParagraphStyleRecord> m_originalStyles;
};

class DocSetSectionColumnsUndoAction final : public DocKeyedUndoAction {
public:
    static Ref<DocSetSectionColumnsUndoAction> Create(
        DocumentBase* document, uint32_t start, uint32_t end, uint32_t count);
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocSetSectionColumnsUndoAction(DocumentBase* document, uint32_t start, uint32_t end, uint32_t count);
    struct SectionColumn {
        RefPtr<Object> m_pSection;
        uint32_t m_uiColumns;
    };
    uint32_t m_start;
    uint32_t m_end;
    uint32_t m_uiColumns;
    std::vector<SectionColumn> m_sectionColumns;
};

class DocAddSectionBreakUndoAction final : public DocKeyedUndoAction {
public:
    static Ref<DocAddSectionBreakUndoAction> Create(
        DocumentBase* document, const DocumentPosition& position, int32_t breakType);
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocAddSectionBreakUndoAction(DocumentBase* document, const DocumentPosition& position, int32_t breakType);
    Ref<DocumentPosition> m_pLocation;
    int32_t m_breakType;
    // The split section's set-up before the break.
    RefPtr<Object> m_pSetup;
    uint32_t m_ulSectionObjectNumber = 0;
};

class DocAddBreakUndoAction final : public DocKeyedUndoAction {
public:
    static Ref<DocAddBreakUndoAction> Create(DocumentBase* document, const DocumentPosition& position, bool column);
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocAddBreakUndoAction(DocumentBase* document, const DocumentPosition& position, bool column);
    Ref<DocumentPosition> m_pLocation;
    bool m_bColumn;
};

class DocAddNoteUndoAction final : public DocKeyedUndoAction {
public:
    static Ref<DocAddNoteUndoAction> Create(
        DocumentBase* document, const DocumentPosition& position, std::u16string_view text, bool endnote);
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocAddNoteUndoAction(
        DocumentBase* document, const DocumentPosition& position, std::u16string_view text, bool endnote);
    Ref<DocumentPosition> m_pLocation;
    std::u16string m_text;
    bool m_bEndnote;
};

class DocBookmarkEditUndoAction final : public DocKeyedUndoAction {
public:
    static Ref<DocBookmarkEditUndoAction> Create(DocumentBase* document, DocumentBookmark& bookmark, bool added);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocBookmarkEditUndoAction(DocumentBase* document, DocumentBookmark& bookmark, bool added);
    bool Put(bool listed);
    Ref<DocumentBookmark> m_pBookmark;
    bool m_bAdded;
};

} // namespace kelmo
