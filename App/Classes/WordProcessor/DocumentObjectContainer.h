#pragma once

// A vertical sequence of document objects (paragraphs and tables): the
// root document, a header or footer, a table cell. Its structure and the
// lookups over it.

#include "App/Classes/WordProcessor/DocumentObject.h"
#include "App/Classes/WordProcessor/InsertionPoint.h"
#include "App/Classes/WordProcessor/Line.h"

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Date.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {
class SpellChecker;
}

namespace kelmo::wp {

class Block;
class Paragraph;
class StyleChange;
class Table;

class DocumentObjectContainer : public BaseChildObject {
public:
    static Ref<DocumentObjectContainer> Create() { return adoptRef(new DocumentObjectContainer()); }

    // A new paragraph (one empty text block in the document's default
    // style) appended as the last child.
    Paragraph& makeParagraph();
    Paragraph& addParagraph() { return makeParagraph(); }
    // A new table without rows appended as the last child.
    Table& makeTable();
    void addDocumentObject(Ref<DocumentObject> object) { addObject2(std::move(object)); }
    void insertDocumentObject(Ref<DocumentObject> object, int32_t index);
    void insertDocumentObjects(const std::vector<Ref<DocumentObject>>& objects, int32_t index);

    DocumentObject* firstDocumentObject() const noexcept;
    DocumentObject* lastDocumentObject() const noexcept;
    DocumentObject* previousDocumentObject(const DocumentObject* child) const noexcept;
    DocumentObject* nextDocumentObject(const DocumentObject* child) const noexcept;
    // The nearest child before (after) the given one at the level: past
    // children of a deeper level, stopping at one of a shallower level.
    DocumentObject* previousDocumentObject(const DocumentObject* child, int32_t level) const noexcept;
    DocumentObject* nextDocumentObject(const DocumentObject* child, int32_t level) const noexcept;
    // The first Document from this container up; null when none.
    Document* document() noexcept;
    // The object itself or its ancestor whose parent is a Document; null
    // when no Document is above it.
    static DocumentObject* topLevelDocumentObject(DocumentObject* object) noexcept;
    // The object itself or its ancestor whose parent is this container.
    DocumentObject* immediateChildDocumentObject(DocumentObject* object) const noexcept;
    int64_t indexOfImmediateChildDocumentObject(DocumentObject* object) const noexcept;
    // indexOfObject, trying the child found last and its neighbours first
    // (edits and checks come paragraph after paragraph).
    int64_t indexOfChildFromHint(const BaseChildObject* child) const noexcept;
    int64_t indexOfTopLevelDocumentObject(DocumentObject* object) const noexcept;
    // Every child is an empty paragraph (true with none); a table makes it
    // false.
    bool isEmpty() const noexcept;
    bool containsTable() const noexcept;

    // ---- Geometry: y values in view pixels of the whole document ----
    // Own margins and content, each truncated.
    double height();
    // The children's bands without the last child's bottom margin.
    double contentHeight();
    // Every child's layoutY: the top of its content. Left for the end of a
    // DeferredLayout while one is open on this container.
    void layoutDocumentObjects();
    // Many edits in a row (Replace All): the container's layout and band
    // record are kept as they stand (positions a little stale, but the same
    // for every lookup) and the whole layout is made once at the end, so a
    // run of n edits walks the children once, not n times.
    class DeferredLayout {
    public:
        explicit DeferredLayout(DocumentObjectContainer& container);
        ~DeferredLayout();
        DeferredLayout(const DeferredLayout&) = delete;
        DeferredLayout& operator=(const DeferredLayout&) = delete;

    private:
        Ref<DocumentObjectContainer> m_container;
    };
    bool layoutDeferred() const noexcept { return m_layoutDeferred > 0; }
    // The top of the child's top margin; the container's offset for an
    // object that is no child.
    double YFromDocumentObject(const DocumentObject* child);
    // The child whose band holds y (a boundary belongs to the lower one);
    // null at or below the last band's end.
    DocumentObject* documentObjectFromY(double y);
    // This container, or the table cell under the point.
    DocumentObjectContainer* documentObjectContainerFromPoint(LayoutPoint point);
    // The children's bands from the container's content top, kept between
    // changes (LayoutEpoch) so that a lookup by y or a drawn frame does not
    // walk every child above it. before[i]: the bands above child i (each
    // its scaled top margin, height and scaled bottom margin); reach[i]: the
    // lowest content bottom (before + height) of children 0..i; end[i]: the
    // lowest band end of children 0..i. reach and end never fall, so a
    // binary search finds the first child concerned even past negative
    // margins. Filled from the top only as far as a lookup needs (valid
    // children), wholly by layoutDocumentObjects.
    struct Bands {
        std::vector<double> before, reach, end;
        size_t valid = 0;
        uint64_t epoch = 0;
        double scale = 0;
    };
    // The whole record.
    const Bands& bands();
    // The bands above child index (the child count: all of them).
    double bandTop(size_t index);
    // The first child whose content bottom reaches y (from the content
    // top); the child count when none does.
    size_t firstChildReaching(double y);
    // indexOfObject, trying the last child found and its neighbours first.
    int64_t indexOfChildNearLast(const DocumentObject* target);
    double YFromLine(const Line* line);
    // Null under a table or past the children.
    Line* lineFromY(double y);
    Line* firstLine() const noexcept;
    Line* lastLine() const noexcept;
    // Gives the children the container's width (tables their columns').
    void fitContentToWidth();

    // ---- Re-breaking ----
    void recalculateLines();
    void recalculateLines(const LayoutRect& rect) { recalculateLines(rect, false); }
    void recalculateLines(const LayoutRect& rect, bool forceWidth);
    // After an edit at the caret: its paragraph from the line above the
    // caret's (every line with allLines), then the layout.
    void recalculateLines(const LayoutRect& rect, const InsertionPoint& ip, bool* lineCountChanged, bool allLines);
    void resizeLines(const LayoutRect& rect);

    // ---- Caret placement ----
    // Widths on a line include its justification extras (none on a
    // paragraph's last line).
    int32_t widthBetweenStart(int32_t start, int32_t end, Block& block, const Line& line);
    int32_t getBlockWidth(Block& block, const Line& line);
    // The unaligned x where the block's part of the line begins.
    double XOfBlock(const Block& block, const Line& line);
    LayoutPoint pointOfBlock(Block& block);
    void adjustX(int32_t& x, const Line& line, int32_t alignment);
    void unAdjustX(int32_t& x, const Line& line, int32_t alignment);
    // The character of the line nearest the unaligned x.
    void insertionPoint(InsertionPoint& ip, const Line& line, double x);
    // The character nearest a view point; no change without lines.
    virtual void updateInsertionPoint(InsertionPoint& ip, LayoutPoint point);
    // The caret's point from its model position.
    void updateInsertionPointPosition(InsertionPoint& ip);
    // Strictly before.
    bool insertionPoint1(const InsertionPoint& first, const InsertionPoint& second);
    void moveInsertionPointToStart(InsertionPoint& ip);
    void moveInsertionPointToEnd(InsertionPoint& ip);
    bool insertionPointIsAtBeginning(const InsertionPoint& ip);
    bool insertionPointIsAtEnd(const InsertionPoint& ip);

    // ---- Editing across objects ----
    // Typing at the caret: a line feed first makes a paragraph break (the
    // rest is not inserted); else the text goes in and the caret after it.
    // True for a break or a change of the paragraph's line count.
    bool writeCharacter(std::u16string_view text, InsertionPoint& ip);
    // The rest after the caret in a new paragraph after p; null when p is no
    // child.
    RefPtr<Paragraph> splitParagraph(Paragraph& p, InsertionPoint& ip);
    // Appends p's blocks to q and removes p.
    void mergeParagraph(Paragraph& p, Paragraph& q);
    void insertParagraphBlocks(const Paragraph& source, InsertionPoint& ip);
    // Deletes a selection across paragraphs and tables; the selection
    // collapses at its start. backspace: built by one step back from the
    // caret (a table at its start then stays).
    bool deleteCharactersInRange(SelectionRange& range, bool backspace);
    bool moveBackwards(InsertionPoint& ip, bool* moved = nullptr) { return stepBackwards(ip, moved, true); }
    bool moveForwards(InsertionPoint& ip, bool* moved = nullptr) { return stepForwards(ip, moved, true); }
    // The same steps; without leave they stay in this container (a table
    // moving within one of its cells).
    bool stepBackwards(InsertionPoint& ip, bool* moved, bool leave);
    bool stepForwards(InsertionPoint& ip, bool* moved, bool leave);
    bool deleteCharacterBeforeInsertionPoint(InsertionPoint& ip);
    void renumberFollowingParagraphs(DocumentObject& child);
    // Whether the input language is written right to left; the app
    // registers its keyboard's answer.
    static bool (*inputLanguageIsRTL)();

    // ---- Formatting over selections ----
    void applyStyle(const StyleChange& change, SelectionRange& range);
    void applyStyle(const StyleChange& change, InsertionPoint& ip);
    bool updateStyle(const StyleChange& change);
    void setLineSpacingMultiplier(double multiplier, SelectionRange& range);
    void setLineSpacingMultiplier(double multiplier, InsertionPoint& ip);
    void setParagraphTopMargin(double margin, SelectionRange& range);
    void setParagraphBottomMargin(double margin, SelectionRange& range);
    void setParagraphTopMargin(double margin, InsertionPoint& ip);
    void setParagraphBottomMargin(double margin, InsertionPoint& ip);
    void indent(int32_t step, SelectionRange& range, int32_t minimum, int32_t maximum);
    void indentBy(int32_t step, int32_t minimum, int32_t maximum);
    void indentLeftAtSelectionRange(SelectionRange& range);
    void indentRightAtSelectionRange(SelectionRange& range);
    void indentLeftAtInsertionPoint(InsertionPoint& ip);
    void indentRightAtInsertionPoint(InsertionPoint& ip);
    void setBulleted(bool bulleted, bool numbering);
    void bullet(bool bullet, SelectionRange& range, bool numbering, bool toggle);
    void bullet(bool bullet, InsertionPoint& ip, bool numbering, bool toggle);
    bool IsBulletedAtSelectionRange(const SelectionRange& range);
    bool IsBulletedAtInsertionPoint(const InsertionPoint& ip);
    void setAlignment(int32_t alignment);
    void setAlignment(int32_t alignment, InsertionPoint& ip);
    void setAlignment(int32_t alignment, SelectionRange& range);

    // ---- Copy and paste ----
    // Copies of the selected objects (partial paragraphs at the ends, whole
    // tables) appended to the list.
    void copySelection(const SelectionRange& range, std::vector<Ref<DocumentObject>>& list);
    // Puts the selection on the pasteboard: the object list, then its text.
    void copySelection(const SelectionRange& range);
    // The pasteboard's object list merged in at the caret; empty when the
    // pasteboard holds none or bytes that do not read.
    std::vector<Ref<DocumentObject>> pasteAtInsertionPoint(InsertionPoint& ip);
    void pasteArray(const std::vector<Ref<DocumentObject>>& list, InsertionPoint& ip);
    // The list's bytes, this container's background last.
    Ref<Data> dataFromDocumentObjects(const std::vector<Ref<DocumentObject>>& list);
    uint32_t serializedLength(const std::vector<Ref<DocumentObject>>& list);
    // A new list read from the bytes (this container takes the list's
    // background); empty for bytes that are short or no object list.
    std::vector<Ref<DocumentObject>> documentObjectsFromData(std::span<const uint8_t> bytes);
    std::u16string textFromSelection(const SelectionRange& range);
    // Caret steps from the end back to the start (0 for equal ends).
    uint32_t charactersInSelectionRange(const SelectionRange& range);
    void copyIntoObject(DocumentObjectContainer& target) const;

    // ---- Spelling and search ----
    // Each paragraph child (tables skipped) records its misspelled words in
    // the current locale's language, with its marks' view points.
    void spellCheck();
    // The same for one paragraph (a child, or one in a cell of a table).
    void spellCheckParagraph(Paragraph& paragraph);
    void clearSpellingErrors();
    void updateSpellErrorPositionsForParagraph(Paragraph& paragraph);
    // The checker's guesses (at most seven) for the marked word; none before
    // any check, or for a range that is empty, reversed or past the text.
    std::vector<std::u16string> guessesForErrorRange(const SelectionRange& range, Paragraph& paragraph);
    // Searches on from the point through the children (a table's cells in
    // place) in the direction given, without wrapping; true at the first
    // match, which the range then selects (its selected flag left to the
    // caller), the point at its end.
    bool searchText(std::u16string_view text, bool forward, InsertionPoint& ip, SelectionRange& range,
        bool caseSensitive, bool wholeWord);
    // The checker every later check uses, whatever the locale: for tests
    // and tools with a dictionary of their own.
    void setTextChecker(std::shared_ptr<SpellChecker> checker) noexcept;

    uint32_t m_colBackground = 0xFFFFFF00; // no background
    Ref<Date> lastModifiedDate;
    bool spellCheckEnabled = false;

    RefPtr<BaseChildObject> copyObject() const override;

protected:
    DocumentObjectContainer();

private:
    // The checker for the current locale's language, made on first use;
    // null before any check.
    SpellChecker* currentTextChecker(bool make);

    SpellChecker* textChecker = nullptr; // the shared checker of its language
    // Where the last search stopped: a find-next starts there without a
    // walk over the children.
    int64_t m_lastSearchChild = -1;
    std::shared_ptr<SpellChecker> m_givenTextChecker;
    Bands m_bands;
    size_t m_indexHint = 0;
    mutable size_t m_childLookupHint = 0;
    int32_t m_layoutDeferred = 0;
    bool m_layoutPending = false;
    void resetBands(double scale);
    // Child index's entries after those above it; height given when
    // already measured.
    void extendBands(size_t index, const double* height, double scale);
    // Made again after a change, then filled through the first count
    // children.
    void bandsThrough(size_t count);

    // From the child by step (-1 or 1), the first child at the level, past
    // deeper ones and stopping at a shallower one.
    DocumentObject* documentObjectAtLevel(const DocumentObject* child, int32_t level, int64_t step) const noexcept;
};

} // namespace kelmo::wp
