#pragma once

// A paragraph: its paragraph objects in text order, then its mark (one
// glyph, character 13) unless the section break that follows stands for it.
// It owns its paragraph style, the character style of its mark and the
// style given to the first text typed into it, and carries the paragraph's
// half of the text edits: inserting text, deleting a glyph range, splitting
// in two and styling a range of its text. Offsets are glyph offsets of the
// paragraph's stream.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentObject1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"

#include <string_view>

namespace kelmo {

class ColumnBreak;
class CommentReference;
class DocumentPosition;
class FootEndNote;
class HiddenTextRun;
class InlineItem;
class Line1;
class ObjectAnchor;
class PageBreak;
class ParagraphObject;
class Quv_Field;
class TextRun;

class Paragraph1 : public DocumentObject1 {
public:
    static Ref<Paragraph1> Create(bool hasEndMarker = true) { return adoptRef(new Paragraph1(hasEndMarker)); }
    NodeKind GetKind() const override { return NodeKind::Paragraph; }

    bool HasEndMarker() override { return m_bHasEndMarker; }
    // Model only; the caller reports the change of length.
    void SetHasEndMarker_(bool value) { m_bHasEndMarker = value; }
    // Reports the mark's glyph coming or going when the length is cached.
    void SetHasEndMarker(bool value);

    // ---- Children (owned by the paragraph; kAppend appends) ----
    TextRun* NewTextRun(uint32_t index);
    HiddenTextRun* NewHiddenTextRun(uint32_t index);
    InlineItem* NewInlineItem(uint32_t index);
    ColumnBreak* NewColumnBreak(uint32_t index);
    PageBreak* NewPageBreak(uint32_t index);
    Quv_Field* NewField();
    FootEndNote* NewFootEndNote(bool isEndNote);
    CommentReference* NewCommentReference();
    Line1* NewLine(bool isLong);
    ObjectAnchor* NewObjectAnchor();

    // ---- Text edits ----
    // Puts text at the position and answers the run that took it: at a run
    // boundary the first run grows; where a zero-length object stands (and
    // the position skips such objects) the text goes after it, into a new
    // run before a non-run; a run whose revision state does not match the
    // document's (another author's, or tracked changes switched) gets a
    // fresh run split off at the caret.
    TextRun* InsertText(const DocumentPosition& position, std::u16string_view text);
    // Deletes the glyphs [offset, offset + length) (not the mark): runs are
    // split at both ends and every object inside goes to removed (when
    // given). With tracked changes a removed run leaves a zero-length hidden
    // run with its text, style and revision records and a deletion record,
    // unless one author both inserted and deleted it. Answers the glyphs
    // deleted.
    uint32_t DeleteContent(uint32_t offset, uint32_t length, NodeList* removed);
    // Takes the child at index out into removed; true when a hidden run
    // took its place.
    bool ObjectDeleted(uint32_t index, NodeList* removed);
    // Splits the paragraph at the offset; the objects from there on (after
    // the after-object, which stays) move to the new paragraph that
    // follows this one, which takes this paragraph's styles and mark flag.
    // Answers the new paragraph, owned by the parent; none without one.
    Paragraph1* Split(uint32_t offset, BaseChildObject1* afterObject);
    // Merges the style into the runs of [start, start + count), splitting
    // runs at both ends, and into the initial style when the range reaches
    // the mark.
    void SetTextStyle(uint32_t start, uint32_t count, const CharacterStyle* style, bool overwriteAll);
    void SetFullTextStyle(const CharacterStyle* style);

    // ---- Lookups ----
    // The object at the offset: the first eligible child (after the
    // after-object) whose range holds it, or a zero-length one standing at
    // it unless skip; with intoFields, the object inside a field there.
    BaseChildObject1* DoGetParagraphObjectAtOffsetEx(
        uint32_t offset, bool intoFields, BaseChildObject1* after, bool skip);
    Quv_Field* DoGetFieldAtOffsetEx(uint32_t offset, bool intoFields, BaseChildObject1* after, bool skip);
    // Whether typing may go into the run as it is (Document1 only).
    bool TextRunTrackStateMatch(const TextRun& run) const;
    // Whether a text run with glyphs comes before the run (the one just
    // before it excepted).
    bool IsTextBeforeRun(const BaseChildObject1& run) const;

    // ---- Formatting ----
    // The paragraph's own formatting, borrowed. The paragraph style is made
    // on first write by the document (its kind), the character style (of
    // the paragraph mark, inherited by the runs) as a plain one.
    ParagraphStyleBase* GetParagraphStyle() const override { return m_pParagraphStyle.get(); }
    ParagraphStyleBase* GetOrCreateParagraphStyle();
    // Takes the style and becomes its owner.
    // A paragraph placeholder with a clone of the own style and the glyph
    // length; the Set form replaces the own style by the record's (none
    // drops it), in the backing first, and counts the glyph length against
    // the record.
    void CopyParagraphStyles(const DocumentPosition& start, const DocumentPosition& end, NodeList& records) override;
    void SetParagraphStyles(const DocumentPosition& start, const DocumentPosition& end, const NodeList& records,
        uint32_t& index, uint32_t& consumed) override;
    void SetParagraphStyle_(RefPtr<ParagraphStyleBase> style);
    CharacterStyle* GetCharacterStyle() const { return m_pCharacterStyle.get(); }
    CharacterStyle* GetCharacterStyleEx(bool) const { return m_pCharacterStyle.get(); }
    // The character style this paragraph's runs fall back to: its own, or
    // for a paragraph of a field's result without one, that of the paragraph
    // holding the field (fields nest); null when none.
    CharacterStyle* GetInheritedCharacterStyle() const;
    CharacterStyle* GetOrCreateCharacterStyle();
    // The style given to text typed where no run with text comes before,
    // which is also the mark's own formatting (the runs do not take it);
    // borrowed, null when none.
    CharacterStyle* GetInitialCharacterStyle() const { return m_pInitialCharacterStyle.get(); }
    // How the mark itself looks: its own formatting over the paragraph's
    // named style (unless it names a style of its own); null when it has
    // none, and then it looks as the character style says.
    RefPtr<CharacterStyle> CreateMarkStyle() const;
    CharacterStyle* GetOrCreateInitialCharacterStyle();
    // Keeps a clone (owner: the paragraph); null clears.
    void SetInitialCharacterStyleClone(const CharacterStyle* style);
    void ModifyInitialCharacterStyle(const CharacterStyle* style, bool overwriteAll);
    // The largest resolved font size of the text runs (0 without any).
    double GetLargestFontSize() const;

    // ---- Revisions the views read ----
    // The mark's tracked insertion and deletion, and the paragraph's own
    // formatting before a tracked formatting change (none: unchanged), as
    // the file records them. No change listed, accepted or rejected: the
    // original view puts the old formatting back and joins a paragraph
    // whose mark was inserted to the next one; the final view as printed
    // joins one whose mark was deleted. Shared by copies (the formatting
    // cloned); a split leaves the mark's records with the second half,
    // which keeps the mark.
    RefPtr<Quv_TrackChangeInfo> m_pMarkInsertInfo;
    RefPtr<Quv_TrackChangeInfo> m_pMarkDeleteInfo;
    RefPtr<ParagraphStyleBase> m_pFormerParagraphStyle;

    // ---- Copy and node form ----
    RefPtr<BaseChildObject1> CreateObject() override { return Create(m_bHasEndMarker); }
    // The base copy; unless params turn styles off, clones of the three
    // styles and the mark flag; the mark's records and former formatting.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // Payload: 1 byte style flag, the paragraph style's form, 1 byte mark.
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;
    // Gives the backing a paragraph (a DOC mark, a DOCX paragraph split
    // off), then mirrors the children.
    void LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie) override;

protected:
    explicit Paragraph1(bool hasEndMarker) : m_bHasEndMarker(hasEndMarker) { }
    uint64_t LengthFromChildren(bool, uint64_t sum) override { return sum + (m_bHasEndMarker ? 1 : 0); }
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    char16_t GetClosingMark() override { return m_bHasEndMarker ? 13 : 0; }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;

private:
    template <typename T> T* AddChild(Ref<T> child, uint32_t index);
    // Splits the text run at index at the glyph offset (strictly inside
    // it), inserting the tail after it; answers whether it split.
    bool SplitRunAt(uint32_t index, uint32_t offset);
    bool TrackChangesOn() const;

    bool m_bHasEndMarker;
    RefPtr<ParagraphStyleBase> m_pParagraphStyle;
    RefPtr<CharacterStyle> m_pCharacterStyle;
    RefPtr<CharacterStyle> m_pInitialCharacterStyle;
};

} // namespace kelmo
