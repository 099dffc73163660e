#pragma once

// A WordprocessingML paragraph ("w:p") of a DOCX package as the text edits
// of the document model reach it. Its offsets are glyph offsets counted
// through DOCXParagraphWalker, the engine's one counter of paragraph
// content. The edits are virtual so that tests can record what reaches the
// package.

#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXParagraphProperties.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class DOCXDocument;
class DOCXStyle;

class DOCXParagraph : public DOCXDocumentObject {
public:
    // element is borrowed from document (see DOCXDocumentObject).
    static Ref<DOCXParagraph> Create(RefPtr<XMLDocument> document, XMLTag* element)
    {
        return adoptRef(new DOCXParagraph(std::move(document), element));
    }

    // The paragraph's content in glyph units; 0 without an element.
    uint32_t GetGlyphLength() const;

    // Inserts text at the glyph offset. Inside one run the text goes into
    // it. At a run boundary it goes at the end of the run before when that
    // run stands in the paragraph (or in an insertion there whose author
    // equals author, letter case aside), its last glyph is no note or
    // comment reference and no bookmark ends right after it; else at the
    // start of the run after, when that one stands in the paragraph and
    // begins with no reference; else into a new run with the part's own
    // prefix and the run properties of the run it follows (or precedes),
    // after the holder of the glyph before, past bookmark ends. xml:space
    // is set on a text that begins or ends in white space. Answers the text
    // element that holds the text (shared), or none when nothing was
    // written (no element, an offset past the end).
    virtual RefPtr<Object> InsertText_(std::u16string_view text, uint32_t offset, const String* author);
    // Splits the paragraph at the glyph offset: a new paragraph after this
    // one takes a copy of its properties and the content from the offset
    // on. Answers the new paragraph, or none (no element, an offset past
    // the end, no parent).
    virtual RefPtr<DOCXParagraph> Split(uint32_t offset);
    // Deletes the glyphs of [start, end): text is cut, other glyphs and
    // runs wholly inside go, marks and zero-length runs strictly inside go
    // (those at start or end stay), and a revision, hyperlink or other run
    // container left empty goes with its last run. Answers whether
    // anything changed.
    bool DeleteContent(uint32_t start, uint32_t end);
    // Joins the next paragraph of the container into this one: its runs
    // and marks follow this paragraph's, bookmark marks standing between
    // the two move in at the join, this paragraph keeps its properties and
    // takes over the other's section break. Refused (false, nothing
    // changed) when no paragraph follows, as before a table.
    bool MergeWithNext();
    // Makes a run begin at the glyph offset: the run holding the glyph
    // there is cut in two (its properties copied) unless it begins there.
    // Answers the run that begins at the offset; none at or past the end.
    XMLTag* SplitRunAtOffset(uint32_t offset);
    // Each run whose counted glyphs lie in [start, end), in document
    // order, after splitting runs at both ends.
    std::vector<XMLTag*> IsolateRuns(uint32_t start, uint32_t end) { return RunsIn(start, end, true); }
    // The runs holding counted glyphs of [start, end), cut at both ends
    // first when split is set.
    std::vector<XMLTag*> RunsIn(uint32_t start, uint32_t end, bool split);
    // The counted item (a "w:t", "w:tab", a drawing...) holding the glyph
    // at the offset, with its run ("w:r") in run when asked; none at or
    // past the end.
    XMLTag* GetContentAtOffset(uint32_t offset, XMLTag** run = nullptr);
    // The run's direct parent below the paragraph (the paragraph itself,
    // an insertion, a hyperlink...); none when it is not in the paragraph.
    XMLTag* GetRunParent(XMLTag* run);

    // ---- Formatting with style fallback ----
    // The package whose styles and numbering the formatting getters read,
    // and, for a paragraph in a table cell, the table ("w:tbl") whose style
    // it takes when it has none of its own; both borrowed.
    void SetPackage(DOCXDocument* package, XMLTag* table = nullptr) noexcept
    {
        m_pPackage = package;
        m_pTable = table;
    }
    // Made once over the first "w:pPr" (or none); owned by the paragraph.
    DOCXParagraphProperties* GetParagraphProperties();
    // The paragraph's style: its "pStyle", the default paragraph style when
    // it names none, looked up once; else, in a table cell, the table's
    // style (not kept). None without a package.
    DOCXStyle* GetStyle();
    // The same, with the table conditional-format bits (DOCXHelper's
    // twelve) of the paragraph's "w:cnfStyle" OR-ed into cnfBits, and for a
    // paragraph in a table cell those of its cell's and then its row's.
    DOCXStyle* GetStyle(uint32_t* cnfBits);
    // Each reads the paragraph's own value, then its style's; the defaults
    // apply without a style. Lengths are signed 16-bit twips.
    String* GetAlign();
    int16_t GetFirstLeftMargin();
    // A list paragraph without its own left indent takes its list level's.
    int16_t GetLeftMargin(uint32_t listLevel, int16_t defaultValue);
    int16_t GetRightMargin(int16_t defaultValue);
    int16_t GetTopMargin(int16_t defaultValue);
    int16_t GetBottomMargin(int16_t defaultValue);
    int32_t GetSpacingLine();
    int32_t GetSpacingLineRule();
    bool GetKeepNext();
    bool GetWidowControl();
    // A negative value is a hanging indent, a positive one a first-line
    // indent (the hanging indent is unsigned), 0 clears both.
    void SetFirstLeftMargin(int16_t value);

    // What was read of the old element (its properties and style) is read
    // again from the new one, which is in the same table as it was.
    void Rebind(XMLTag* element) override
    {
        DOCXDocumentObject::Rebind(element);
        m_pProperties = nullptr;
        m_pStyle = nullptr;
        m_bStyleSetup = false;
    }

protected:
    DOCXParagraph(RefPtr<XMLDocument> document, XMLTag* element) : DOCXDocumentObject(std::move(document), element) { }

private:
    DOCXDocument* m_pPackage = nullptr;
    XMLTag* m_pTable = nullptr;
    RefPtr<DOCXParagraphProperties> m_pProperties;
    DOCXStyle* m_pStyle = nullptr;
    bool m_bStyleSetup = false;
};

} // namespace kelmo
