#pragma once

// A paragraph of the plain-text model: blocks in text order, line spacing,
// and the line end that ended it in the file it was read from.

#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/DocumentObject.h"
#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/InsertionPoint.h"
#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/ViewFont.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace kelmo {
class SpellChecker;
}

namespace kelmo::wp {

// The line end after a paragraph in its file.
enum class LineEnd : uint8_t {
    None, // the last paragraph of a text without a final line end, or a new one
    CRLF,
    LF,
    CR,
    LFCR,
};

class Paragraph final : public DocumentObject {
public:
    // No blocks.
    static Ref<Paragraph> init() { return adoptRef(new Paragraph()); }
    // One text block holding the text in the starting style.
    static Ref<Paragraph> initWithText(std::u16string_view text);
    // Under the parent, one empty text block in its document's default
    // style.
    static Ref<Paragraph> initWithParent(BaseChildObject* parent);
    static Ref<Paragraph> paragraphWithText(std::u16string_view text) { return initWithText(text); }
    static Ref<Paragraph> paragraphWithParent(BaseChildObject* parent) { return initWithParent(parent); }

    // A new empty text block: with setupStyle a fresh default style, with
    // add appended.
    Ref<TextBlock> makeTextBlock(bool add, bool setupStyle);
    Ref<TextBlock> addTextBlockWithText(std::u16string_view text, RefPtr<StyleChange> style, bool add);
    // No stack: a second push replaces the first.
    void pushStyle(RefPtr<StyleObject> style) noexcept { currentStyle = std::move(style); }
    void popStyle() noexcept { }
    // A text block holding text with a copy of the current style's values.
    void addText(std::u16string_view text);
    // An image block of the picture (none: 40 by 40) with a copy of the
    // current style's values.
    void addImage(RefPtr<Picture> image);
    void resetStyleToDefaultParagraphStyle(StyleObject& style) const noexcept;
    void removeAllBlocks() { removeAllObjects(); }

    uint32_t getCharacterCount() const noexcept;
    bool containsCharacters() const noexcept;
    bool isEmpty() const noexcept { return !containsCharacters(); }

    double GetLineSpacingMultiplier() const noexcept { return lineSpacingIsMultiplier ? lineSpacing / 240.0 : 1.0; }
    void SetLineSpacingMultiplier(double multiplier) noexcept;

    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

    // ---- Lines ----
    const std::vector<Ref<Line>>& lines() const noexcept { return m_lines; }
    // Breaks the blocks into lines at the rectangle's width, keeping the
    // lines up to the last hard break above fromLine. Refused (no lines)
    // without a view's scale and fonts.
    void recalculateLines(const LayoutRect& rect, bool* lineCountChanged, int32_t fromLine) override;
    // A full pass at the paragraph's own width.
    void recalculateLines() override;
    // Re-measures the lines without re-breaking them.
    void resizeLine(Line& line);
    void resizeLines() override;
    // -1 when none: the last line before k that ends with a hard break.
    int32_t findIndexOfPreviousLineEndingWithHardBreakStartingFromLine(int32_t k) const noexcept;
    double height() override;
    // The heights of the lines above it; 0 for a line of another paragraph.
    double YFromLine(const Line* line) const noexcept;
    // The first line whose bottom is below y; the last one past them all.
    Line* lineFromY(double y) const noexcept;
    // The same over the tops the container gives its lines (each line's
    // top truncated), so that a line is found at its own top.
    Line* lineFromTruncatedY(double y) const noexcept;
    Line* firstLine() const noexcept { return m_lines.empty() ? nullptr : m_lines.front().get(); }
    Line* lastLine() const noexcept { return m_lines.empty() ? nullptr : m_lines.back().get(); }
    int64_t indexOfLine(const Line* line) const noexcept;
    // The line holding a position; at a boundary within a block the later
    // line unless favourEarlierLine (or the earlier is the last).
    Line* getLineFromBlock(const Block* block, uint32_t index, bool favourEarlierLine = false) const noexcept;
    // The height of "x" in the default paragraph style's font.
    double defaultLineHeight();

    // ---- Caret steps (the out flags are never written) ----
    bool moveBackwards(InsertionPoint& ip, bool* movedToPreviousObject, bool skipZeroWidth) const noexcept;
    bool moveBackwards(InsertionPoint& ip, bool skipZeroWidth) const noexcept
    {
        return moveBackwards(ip, nullptr, skipZeroWidth);
    }
    bool moveBackwards(InsertionPoint& ip) const noexcept { return moveBackwards(ip, nullptr, true); }
    bool moveForwards(InsertionPoint& ip, bool* movedToNextObject, bool skipZeroWidth) const noexcept;
    bool moveForwards(InsertionPoint& ip, bool skipZeroWidth) const noexcept
    {
        return moveForwards(ip, nullptr, skipZeroWidth);
    }
    bool moveForwards(InsertionPoint& ip) const noexcept { return moveForwards(ip, nullptr, false); }
    void moveInsertionPointToStart(InsertionPoint& ip) noexcept;
    void moveInsertionPointToEnd(InsertionPoint& ip) noexcept;
    void moveInsertionPointToPreviousBlock(InsertionPoint& ip, const Block* block) const noexcept;
    // No change when the block is the last (or not one of this paragraph's).
    void moveInsertionPointToNextBlock(InsertionPoint& ip, const Block* block) const noexcept;
    uint32_t charIndexOfInsertionPoint(const InsertionPoint& ip) const noexcept;
    int compareInsertionPoint(const InsertionPoint& a, const InsertionPoint& b) const noexcept;
    void updateInsertionPoint(InsertionPoint& ip, uint32_t charIndex) noexcept;
    // The unit after the point; 0 when none.
    char16_t getCharacterAtInsertionPoint(const InsertionPoint& ip) const noexcept;
    bool insertionPointIsAtBeginning(const InsertionPoint& ip) const noexcept;
    bool insertionPointIsAtEnd(const InsertionPoint& ip) const noexcept;
    bool moveInsertionPointToPreviousWordBoundary(InsertionPoint& ip) const noexcept;
    bool moveInsertionPointToNextWordBoundary(InsertionPoint& ip) const noexcept;
    void moveInsertionPointToStartOfPreviousWord(InsertionPoint& ip) const noexcept;
    void moveInsertionPointToEndOfNextWord(InsertionPoint& ip) const noexcept;
    // No move for a point of another paragraph.
    void moveToEndOfPreviousWord(InsertionPoint& ip) const noexcept;
    bool insertionPointIsAtStartOfWord(const InsertionPoint& ip) const noexcept;
    bool insertionPointIsAtEndOfWord(const InsertionPoint& ip) const noexcept;
    // Letters, marks and digits.
    static bool isWordCharacter(char16_t unit) noexcept;

    // ---- Blocks: splitting and merging ----
    // A text block keeps the characters before index and a new block after
    // it takes the rest with a copy of its style values; after a picture an
    // empty text block in its style.
    void splitBlock(Block& block, uint32_t index);
    // Merges equal-styled neighbours of one class (links only with equal
    // URLs) into the later block; true when any merged.
    bool combineBlocks();
    bool combineBlocksInRange(const SelectionRange& range);
    bool combineBlocksBetweenBlockIndex(int64_t first, int64_t last);
    int64_t blockIndex(const Block* block) const noexcept { return indexOfBlock(block); }

    // ---- Editing (no re-break: the callers re-break and re-derive their
    // points from character indices) ----
    void insertString(std::u16string_view text, InsertionPoint& ip);
    // The block made; the paragraph holds a copy of it.
    Ref<ImageBlock> insertImage(RefPtr<Picture> image, InsertionPoint& ip, uint16_t ratio);
    void insertBlocks(const std::vector<Ref<Block>>& blocks, InsertionPoint& ip);
    // False, with no change, without a block or at the paragraph's start.
    bool deleteCharacterBeforeInsertionPoint(InsertionPoint& ip);
    bool deleteCharactersInRange(const SelectionRange& range);
    void deleteCharactersFromStartToInsertionPoint(const InsertionPoint& ip);
    void deleteCharactersToEndFromInsertionPoint(const InsertionPoint& ip);
    // Moves everything after the point into the target (its own blocks
    // dropped); this paragraph keeps at least one block.
    void splitParagraphInto(Paragraph& target, const InsertionPoint& ip);
    // Appends copies of the selected blocks (plain text blocks, style values
    // with mask 0) to the target.
    void copySelection(const SelectionRange& range, Paragraph& target) const;
    void copyFromStartToInsertionPoint(const InsertionPoint& ip, Paragraph& target) const;
    void copyFromInsertionPointToEnd(const InsertionPoint& ip, Paragraph& target) const;
    void copyIntoObject(Paragraph& target) const;
    // Plain texts: a picture reads as one space.
    std::u16string textFromDocumentObject() const;
    std::u16string textFromSelection(const SelectionRange& range) const;
    std::u16string textFromInsertionPoint(const InsertionPoint& ip) const;
    std::u16string textToInsertionPoint(const InsertionPoint& ip) const;
    // The start and the end of the paragraph as points.
    SelectionRange wholeRange() noexcept;

    // ---- Character styles over ranges ----
    // True when the final merge merged blocks.
    bool updateStyle(const StyleChange& change, const SelectionRange& range);
    bool updateStyle(const StyleChange& change);
    bool updateStyleFromStartToInsertionPoint(const StyleChange& change, const InsertionPoint& ip);
    bool updateStyleToEndFromInsertionPoint(const StyleChange& change, const InsertionPoint& ip);
    // At a caret: an empty block in the new style for the text typed next,
    // the point moved into it; the lines re-broken.
    void applyStyle(const StyleChange& change, InsertionPoint& ip);

    // ---- Search and spelling ----
    // A misspelled word by character index and length, with the view points
    // of its ends. A paragraph's own marks name it by place, not by held
    // points, which would keep the paragraph alive through itself.
    struct SpellingError {
        uint32_t location = 0;
        uint32_t length = 0;
        LayoutPoint startPoint;
        LayoutPoint endPoint;
    };
    static constexpr size_t npos = static_cast<size_t>(-1);
    // Where needle occurs in text: forward the first match at or after
    // point, backward the last one ending at or before it; with wholeWord
    // the first (last) whose neighbours in text are no letters or marks.
    // npos for none or an empty needle.
    static size_t findInText(std::u16string_view text, std::u16string_view needle, bool forward, size_t point,
        bool caseSensitive, bool wholeWord);
    // Selects the match found from the point (from the selected range's far
    // end when the range is selected and in the point's paragraph; from the
    // paragraph's start or end when the point is elsewhere) and leaves the
    // point at the match's end. False, the range untouched, when none.
    bool searchText(std::u16string_view text, bool forward, InsertionPoint& ip, SelectionRange& range,
        bool caseSensitive, bool wholeWord);
    // Replaces spellingErrors with the words the checker finds misspelled.
    void spellCheckUsing(SpellChecker& checker);
    // The next misspelled word of text from the point (the start for none).
    std::optional<SelectionRange> selectionRangeOfMisspelledWordInDocumentObjectUsing(
        SpellChecker& checker, std::u16string_view text, const InsertionPoint* ip);
    // The point's character index lies within the range's, both ends in.
    bool range(const SelectionRange& range, const InsertionPoint& ip) const noexcept;
    // The first error holding the point, ends included; null for none.
    const SpellingError* spellErrorFromInsertionPoint(const InsertionPoint& ip) const noexcept;
    // The error as points of this paragraph, with its view points.
    SelectionRange selectionRangeOfSpellingError(const SpellingError& error) noexcept;
    void clearSpellingErrors() noexcept { spellingErrors.clear(); }
    std::vector<SpellingError> spellingErrors;

    bool lineSpacingIsMultiplier = true;
    uint32_t lineSpacing = 240; // 240ths of single spacing when a multiplier
    RefPtr<StyleObject> currentStyle;
    LineEnd lineEnd = LineEnd::None;

private:
    Paragraph() = default;
    void initializeWithText(std::u16string_view text);

    struct BreakPosition {
        Block* block = nullptr;
        uint64_t index = 0; // of the block among the paragraph's
        uint32_t within = 0;
    };
    struct PassState;
    // What a long paragraph's last break pass saw and where it stood at
    // word starts along the way, so that the next pass can go on from the
    // last place an edit cannot have changed (ParagraphLines.cpp).
    struct BreakMemo;
    struct BreakMemoDeleter {
        void operator()(BreakMemo* memo) const noexcept;
    };
    // True when the pass was resumed from the memo and is ready to run on.
    bool resumeFromMemo(PassState& pass, double scale, ViewFont* defaultFont, uint64_t& first, uint32_t& startIndex);
    void startMemo(PassState& pass, uint64_t units, double scale, ViewFont* defaultFont);
    void recordMemoBlockStart(PassState& pass, Block& block, uint64_t index);
    void finishMemo(PassState& pass);
    void addLinesFromBlock(PassState& pass, Block& block, uint64_t& blockIndex, uint32_t& startIndex, bool firstBlock);
    Ref<Line> appendLine();
    // The block's unit width and height of the next word from index.
    TextSize getWidthOfNextWordFromString(PassState& pass, std::u16string_view text, ViewFont& font, uint32_t& index,
        bool& hardBreak, bool& foundWordDelimiter);
    void adjustCharIndex(PassState& pass, TextBlock& block, ViewFont& font, int64_t remaining, uint32_t& index);
    int64_t indexOfBlock(const Block* block) const noexcept;

    std::vector<Ref<Line>> m_lines;
    std::unique_ptr<BreakMemo, BreakMemoDeleter> m_breakMemo;
    // Guards the line list while a full pass empties it.
    std::mutex m_linesLock;
};

} // namespace kelmo::wp
