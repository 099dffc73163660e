#pragma once

// The inherited formatting of PPT shape text. Each attribute is looked up
// along a chain: the run's own exception, the main master's text style for
// the text type and level (falling back to the type's parent type and to
// lower levels), the document's own master style (the style of its other
// text), its defaults, and last a built-in default by text type.
// Paragraph attributes consult the master only for shapes linked to a
// master shape; character attributes always do. Other text (type 4) passes
// the master's styles over for the document's own.

#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/TextSIException.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmo {

class DocumentContainer;
class MainMasterContainer;
struct TextMasterStyleLevel;
struct ColorIndexStruct;
struct ColorStruct;

// Where the chain looks; every pointer is borrowed and may be null.
struct PPTTextStyleSources {
    const MainMasterContainer* master = nullptr;
    const DocumentContainer* document = nullptr;
    // The colour scheme in force on the page (eight colours or fewer).
    const std::vector<ColorStruct>* scheme = nullptr;
    bool shapeHasMasterShape = false;
    bool slideIsMaster = false;
};

class PPTTextStyleChain final {
public:
    // The highest outline level a master style holds; deeper levels are
    // looked up as this one.
    static constexpr int32_t kMaxLevel = 4;
    // Other text (outside placeholders) takes the document's own styles:
    // the main master's style of that type is not what it shows.
    static constexpr int32_t kOtherText = 4;

    explicit PPTTextStyleChain(const PPTTextStyleSources& sources) : m_sources(sources) { }
    // The shape's own ruler (borrowed, may be null): its left margin and
    // indent of a level stand over the masters' where the paragraph run
    // gives none.
    void SetRuler(const TextRuler* ruler) { m_ruler = ruler; }

    // Paragraph attributes; run may be null (no paragraph run of its own).
    bool HasAlignment(const TextPFRun* run, int32_t type, int32_t* value) const;
    bool HasBullet(const TextPFRun* run, int32_t type, bool* value) const;
    bool HasBulletChar(const TextPFRun* run, int32_t type, char16_t* value) const;
    // The bullet's own face, size (positive: a percentage of the text's,
    // negative: points) and engine colour 0xRRGGBBAA, where the paragraph's
    // bullet flags say it has one; false where it follows its text.
    bool HasBulletFontName(const TextPFRun* run, int32_t type, RefPtr<String>& value) const;
    bool HasBulletSize(const TextPFRun* run, int32_t type, int16_t* value) const;
    bool HasBulletColor(const TextPFRun* run, int32_t type, uint32_t* value) const;
    bool HasLineSpacing(const TextPFRun* run, int32_t type, int16_t* value) const;
    bool HasSpaceBefore(const TextPFRun* run, int32_t type, int16_t* value) const;
    bool HasSpaceAfter(const TextPFRun* run, int32_t type, int16_t* value) const;
    bool HasLeftMargin(const TextPFRun* run, int32_t type, int16_t* value) const;
    bool HasIndent(const TextPFRun* run, int32_t type, int16_t* value) const;
    // The space between default tab stops (master units) and the explicit
    // stops, the run's, then the ruler's, then the masters'.
    bool HasDefaultTabSize(const TextPFRun* run, int32_t type, int16_t* value) const;
    bool HasTabStops(const TextPFRun* run, int32_t type, const TabStops** value) const;

    // Character attributes at a paragraph's level; run may be null.
    bool HasBold(int32_t level, const TextCFRun* run, int32_t type, bool* value) const;
    bool HasItalic(int32_t level, const TextCFRun* run, int32_t type, bool* value) const;
    bool HasUnderline(int32_t level, const TextCFRun* run, int32_t type, bool* value) const;
    bool HasShadow(int32_t level, const TextCFRun* run, int32_t type, bool* value) const;
    bool HasFontSize(int32_t level, const TextCFRun* run, int32_t type, int16_t* value) const;
    // The engine colour 0xRRGGBBAA.
    bool HasColor(int32_t level, const TextCFRun* run, int32_t type, uint32_t* value) const;
    // The face name of the font collection; null (still found) for a
    // reference past the collection.
    bool HasFontName(int32_t level, const TextCFRun* run, int32_t type, RefPtr<String>& value) const;
    // The face the run's symbol characters (U+F020-U+F0FF) are drawn in:
    // its style chain's symbol font reference; false without one.
    bool HasSymbolFontName(int32_t level, const TextCFRun* run, int32_t type, RefPtr<String>& value) const;
    // The raise (positive) or drop of the characters, a percentage of their
    // size; false where nothing in the chain moves them.
    bool HasEscapement(int32_t level, const TextCFRun* run, int32_t type, int16_t* value) const;
    // The page scheme's colour of linked text (its seventh), engine
    // 0xRRGGBBAA; false without a scheme that holds it.
    bool HasHyperlinkColor(uint32_t* value) const;

    // The level style atom a text type falls back to, and the level a
    // deeper one falls back to: -1 when the chain ends. Types 5, 7 and 8
    // fall back to body (1), centre title (6) to title (0); other types
    // step down a level, ending after level 0.
    struct MasterStep {
        int32_t type;
        int32_t level;
    };
    static MasterStep NextMasterStep(int32_t type, int32_t level);

    // A ColorIndexStruct as an engine colour: index 0xFE is RGB, 0 to 7 the
    // scheme's colour; any other index, or one the scheme lacks, is black.
    static bool ColorFromColorIndexStruct(
        const ColorIndexStruct& color, const std::vector<ColorStruct>* scheme, uint32_t* value);

private:
    template <typename T, typename Get> bool Paragraph(const TextPFRun* run, int32_t type, Get get, T* value) const;
    template <typename T, typename Get>
    bool Character(int32_t level, const TextCFRun* run, int32_t type, Get get, T* value) const;
    // The main master's styles for type at level, stepping down the chain.
    template <typename T, typename Get>
    static bool Master(const MainMasterContainer* master, int32_t type, int32_t level, Get get, T* value);
    // The document's own master style at level, or null.
    const TextMasterStyleLevel* DocumentLevel(int32_t level) const;

    // The face the document's font collection holds at fontRef; false
    // without one.
    bool FaceOfFont(uint16_t fontRef, RefPtr<String>& value) const;
    // The ruler's value of field at the run's level.
    static bool FromRuler(const std::array<std::optional<int16_t>, 5>& field, const TextPFRun* run, int16_t* value);

    PPTTextStyleSources m_sources;
    const TextRuler* m_ruler = nullptr;
};

} // namespace kelmo
