#pragma once

// The DOC writer's walks that build formatting tables from a document
// tree with no DOC backing yet. They share the text walks' character rule
// (DOCTextRule), so a walk over the same tree puts every property run and
// field mark on the characters the text copy wrote:
// - the CHPX walk covers every character with exactly one CHPX, in order
//   and without gaps (field marks and special characters included);
// - the PAPX walk gives every paragraph one PAPX ending after its end
//   character; rows their own;
// - the field setup walk puts each field's marks at their cps;
// - the list walk turns runs of list paragraphs into DOC lists.

#include "Engine/DOC/DOCWriterRecords.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/Document/Tree/DocumentIterator1.h"

#include <map>
#include <string>
#include <vector>

namespace kelmo {

class CharacterStyle;
class DOCDocument;
class NamedStyle;
class ParagraphStyleBase;

class CHPXDocumentIterator1 final : public DocumentIterator1 {
public:
    // fc: the file position of the text; fontTable: the font names in
    // table order (may be null).
    CHPXDocumentIterator1(
        std::vector<Ref<CHPX>>& chpxs, uint32_t fc, bool unicode, const std::vector<std::u16string>* fontTable)
        : m_pCHPXs(chpxs),
          m_fc(fc),
          m_bUnicode(unicode),
          m_pFontTable(fontTable)
    {
    }

    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

    // A CHPX for the next n characters; fc moves to its end.
    CHPX& CreateCHPX(uint32_t n);
    // A 1-character CHPX of a special character.
    void AddSpecialCharacterProperties(uint32_t picLocation);
    // The run's character properties as modifiers, resolved through its
    // named style; with a record model set, a font the table lacks is
    // added to it.
    void AddCharacterProperties(SPRMList& modifiers, const CharacterStyle& style);

    uint32_t GetFC() const { return m_fc; }
    uint32_t GetCP() const { return m_cp; }
    // The record model that takes each floating picture's anchor record
    // and store entry, at its anchor's cp, and the fonts the runs name
    // (none: anchors get their character's properties only, and fonts are
    // looked up in the font names given).
    void SetDOCDocument(DOCDocument* document) { m_pDOCDocument = document; }
    // The style-sheet slot of each named character style, which the runs
    // of that style name.
    void SetStyleSlots(const std::map<const NamedStyle*, uint16_t>* slots) { m_pStyleSlots = slots; }

private:
    void AddFloatingPicture(BaseChildObject1& anchor);

    DOCDocument* m_pDOCDocument = nullptr;
    const std::map<const NamedStyle*, uint16_t>* m_pStyleSlots = nullptr;
    std::vector<Ref<CHPX>>& m_pCHPXs;
    uint32_t m_fc;
    bool m_bUnicode;
    const std::vector<std::u16string>* m_pFontTable;
    uint32_t m_cp = 0;
    std::u16string m_scratch;
    std::vector<DOCTextRule::FieldMark> m_marks;
};

class PAPXDocumentIterator1 final : public DocumentIterator1 {
public:
    PAPXDocumentIterator1(std::vector<Ref<PAPX>>& papxs, uint32_t fc, bool unicode)
        : m_pPAPXs(papxs),
          m_fc(fc),
          m_bUnicode(unicode)
    {
    }

    void HandleObjectStart(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

    uint32_t GetFC() const { return m_fc; }
    // The paragraph values a style shows, as modifiers.
    static void AddParagraphProperties(PAPX& papx, const ParagraphStyleBase& style);
    // The style-sheet slot of each named paragraph style, which the
    // paragraphs of that style name (none: every paragraph names slot 0).
    void SetStyleSlots(const std::map<const NamedStyle*, uint16_t>* slots) { m_pStyleSlots = slots; }

private:
    static void AddTableMarks(PAPX& papx, uint32_t tableLevel);

    std::vector<Ref<PAPX>>& m_pPAPXs;
    uint32_t m_fc;
    bool m_bUnicode;
    const std::map<const NamedStyle*, uint16_t>* m_pStyleSlots = nullptr;
};

// Runs after the PAPX walk: adds to the PAPX each list paragraph keeps.
class ListFormattingDocumentIterator1 final : public DocumentIterator1 {
public:
    explicit ListFormattingDocumentIterator1(DOCWriterTables& tables) : m_tables(tables) { }

    void HandleObjectStart(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;

    uint32_t GetListCount() const { return m_uiListIndex; }

    // The most lists a DOC file's 16-bit list numbers can name; a
    // paragraph past it keeps its text but joins no list.
    static constexpr uint32_t kMaxLists = 0x7FFE;

private:
    void AddList(int32_t listStyle);

    DOCWriterTables& m_tables;
    int32_t m_prevParagraphListStyle = 0;
    uint32_t m_uiListIndex = 0;
};

// Fills the field table: begin, separator (when the field has a result)
// and end of every field, nested ones included, in cp order; then the
// text length as its last cp.
class FieldSetupDocumentIterator1 final : public DocumentIterator1 {
public:
    explicit FieldSetupDocumentIterator1(DOCWriterTables& tables) : m_tables(tables) { }

    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;
    // Ends the table at the text length reached.
    void Finish() { m_tables.fieldTableEndCp = m_cp; }

    static uint8_t FieldTypeCode(int32_t fieldType);

private:
    DOCWriterTables& m_tables;
    uint32_t m_cp = 0;
    uint32_t m_uiFieldIndex = 0;
    std::u16string m_scratch;
    std::vector<DOCTextRule::FieldMark> m_marks;
};

} // namespace kelmo
