#pragma once

// The traverser that builds a page's model from its PPT records: the
// drawing's shapes (groups in place, the background shape and deleted or
// empty ones left out) with their anchors, placeholder kinds and text.
// A shape's text is its client text box's, or the block of the page's
// slide-list entry its outline reference names. The walk is a loop over
// a worklist bounded by the drawing's group cap, so nesting costs no stack;
// open groups sit on the OfficeArt traverser's group stack, and each
// shape's properties go through it.

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/PPT/PPTAnimationRecords.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTExtendedTextProps.h"
#include "Engine/PPT/PPTTraverser.h"
#include "Engine/PPTReaderWriter/PPTTextStyleChain.h"
#include "Engine/Presentation/SlideBase.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

namespace kelmo {

class AnimationTimeline;
class DocumentContainer;
class Slide;
class SlideContainer;
class SlideShowSlideInfoAtom;
class PPTInfo;
class PPTRecordBase;

// One text block of a slide-list entry, or of a client text box: its text
// type, its characters and its style atom (borrowed from the records).
struct PPTTextBlock {
    int32_t textType = -1;
    std::u16string text;
    const PPTRecordBase* style = nullptr;
    // The fields standing at a character of the text (slide number, date,
    // header, footer): position and record type.
    std::vector<std::pair<int32_t, uint16_t>> metaCharacters;
    // A date-and-time field's format index, by position.
    std::vector<std::pair<int32_t, int32_t>> dateFormats;
    // What each shows instead of its character, by position: the text the
    // page gives it (its number, its headers and footers).
    std::vector<std::pair<size_t, std::u16string>> fieldTexts;
    // The positions of those that show the slide's number, in order.
    std::vector<size_t> slideNumberFields;
    // The positions of footer fields, sorted.
    std::vector<size_t> footerFields;
    // The shape's version 9 text properties, whose entries the character
    // runs' pp9rt name (the paragraphs' automatic numbers), or null.
    const StyleTextProp9Atom* numbers = nullptr;
    // The text's ruler (its levels' left margins and indents), or null.
    const TextRuler* ruler = nullptr;
    // The character ranges [begin, end) a mouse click acts on (links),
    // as the file lists them.
    std::vector<std::pair<int32_t, int32_t>> links;
    // Records a text range atom of a mouse-click action.
    void AddLink(const PPTRecordBase& record);
};

class PPTTraverserImpl final : public PPTTraverser, public PPTAnimationBuilder {
public:
    // info (borrowed, may be null) gives the pictures shapes show.
    static Ref<PPTTraverserImpl> Create(PPTInfo* info = nullptr) { return adoptRef(new PPTTraverserImpl(info)); }

    SlideBase* GetCurrentSlide() const override { return m_pCurrentSlide; }
    // Scheme colours resolved against the current page's scheme.
    uint32_t GetColorFromOfficeArtCOLORREF(uint32_t colorref) const override;
    ImageAttributes1* GetPicture(uint32_t index) const override;
    // A picture with no shape or group to take it is the page's background.
    bool SetCurrentItemImage(Object* target, ImageAttributes1* picture) override;

    // Builds page's objects from drawing; outline holds the text blocks
    // its outline references name (the page's slide-list entry), or none.
    void TraverseDrawing(SlideBase& page, const DrawingContainer& drawing, const std::vector<PPTTextBlock>* outline);

    // A text block's paragraphs into shape's text document: a carriage
    // return ends a paragraph, a vertical tab stays a line break in its
    // run. Paragraphs take their paragraph run, runs their character run,
    // each formatted through chain; text past the runs takes the last
    // run's formatting, or the chain's alone without a style atom.
    static void SetShapeText(KelmoGraphicObjectBase& shape, const PPTTextBlock& block, const PPTTextStyleChain& chain);
    // The sources of the chain for page: its main master, colour scheme
    // and kind; document may be null.
    static PPTTextStyleSources SourcesForPage(SlideBase& page, const DocumentContainer* document);
    // The text block of a client text box's records, or none when it holds
    // neither characters nor an outline reference; outlineIndex gets the
    // reference's index (-1 without one).
    static bool ReadClientTextbox(const PPTOfficeArtClientTextbox& box, PPTTextBlock& block, int32_t& outlineIndex);

    // The slide's transition and the effects of its time-node tree, after
    // its drawing was traversed (the shapes its effects target).
    void TraverseAnimations(Slide& slide, const SlideContainer& container);
    // The end of the slide's SlideShowSlideInfoAtom: its transition.
    void HandleSlideShowSlideInfoAtomEnd(const SlideShowSlideInfoAtom& atom);
    void ReadAnimationIfNeeded(
        ExtTimeNodeContainer& node, OfficeBinaryTraverserBase* traverser, ExtTimeNodeContainer& parent) override;

    // Registers the object made for a shape id of the current page's
    // drawing; the first of a repeated id stays.
    void AddShapeId(uint32_t spid, KelmoObjectBase* object, bool group)
    {
        m_pIdShapeMap.emplace(spid, IdShape { object, group });
    }
    // The object the current page's drawing made for a shape id, or null;
    // group is set when it is a group's.
    KelmoObjectBase* FindShapeById(uint32_t spid, bool* group = nullptr) const;
    // Where each paragraph of the text given to object ends (its mark's
    // offset, or the text's length for the last).
    void NoteParagraphs(const KelmoObjectBase& object, std::u16string_view text);
    // The paragraphs [first, last] that the character range [start, end)
    // of object's text spans exactly (each paragraph whole, its mark
    // optional at the end); none for a range that cuts one, or an object
    // whose text was not noted.
    std::optional<std::pair<uint32_t, uint32_t>> ParagraphsOfRange(
        const KelmoObjectBase* object, uint32_t start, uint32_t end) const;
    // The current page's colour scheme, or null.
    const std::vector<ColorStruct>* GetColorScheme() const { return m_sources.scheme; }
    // The effects' duration under parent, worked out once per parent.
    uint32_t GetAnimationTimeOf(const ExtTimeNodeContainer& parent);
    // The timeline effects under node go on: the one its interactive
    // sequence ancestor chose, else the slide's main timeline.
    AnimationTimeline* GetTimelineOf(const ExtTimeNodeContainer& node) const;
    void SetTimelineOf(const ExtTimeNodeContainer& node, AnimationTimeline* timeline);

private:
    explicit PPTTraverserImpl(PPTInfo* info);

public:
    // The document container the text defaults come from (borrowed).
    void SetDocumentContainer(const DocumentContainer* document) { m_pDocumentContainer = document; }
    // The number the next pages' slide-number fields show (0: they keep
    // their character, as a master's do), and the headers and footers
    // their other fields show (null: the deck's).
    void SetPageFields(int32_t slideNumber, const PPTRecordBase* headersFooters)
    {
        m_slideNumber = slideNumber;
        m_pHeadersFooters = headersFooters;
    }

private:
    // The text margins of the shape's options.
    static void ReadTextInsets(KelmoGraphicObjectBase& shape, const OfficeArtFOPT& options);
    // One shape of the walk into the current group; false when it makes
    // nothing.
    bool MakeShape(
        const PPTOfficeArtSpContainer& shape, const PPTGroupFrame* frame, const std::vector<PPTTextBlock>* outline);
    // The fill kinds a solid colour does not show: shaded fills become the
    // model's gradient, a picture fill its picture, a pattern fill the
    // preset its tile shows (or a picture pattern of the tile).
    void SetupShapeFillKind(KelmoGraphicObjectBase& shape, const OfficeArtFOPT* options) const;
    // A drawn shape of its own (no master shape, no placeholder, not a text
    // box or picture) whose table leaves its fill or line unsaid takes the
    // drawing group's defaults: filled (where FILLABLE) and lined unless
    // they say otherwise, in their colours where its own table has none.
    void SetupDrawnShapeDefaults(KelmoGraphicObjectBase& shape, const OfficeArtFOPT* options, bool fillable) const;

public:
    // A shaded fill (fill types 4 to 7) of OPTIONS as FILL's gradient, COLOR
    // giving a COLORREF's colour: a page's background reads as a shape's.
    static void ReadShadeFill(KelmoFillStyle& fill, const OfficeArtFOPT& options, uint32_t type,
        const std::function<uint32_t(uint32_t)>& color);
    // A pattern fill whose tile is TILE: the preset the tile shows, or a
    // picture pattern of it.
    static void ReadPatternFill(KelmoFillStyle& fill, const OfficeArtFOPT& options, ImageAttributes1& tile,
        const std::function<uint32_t(uint32_t)>& color);

private:
    PPTInfo* m_pPPTInfo;
    const DocumentContainer* m_pDocumentContainer = nullptr;
    int32_t m_slideNumber = 0;
    const PPTRecordBase* m_pHeadersFooters = nullptr;
    // The texts of the block's fields on the current page.
    void FillFieldTexts(PPTTextBlock& block) const;
    PPTTextStyleSources m_sources;
    SlideBase* m_pCurrentSlide = nullptr;
    struct IdShape {
        KelmoObjectBase* object;
        bool group;
    };
    // The current page's shapes by spid (the first of a repeated id).
    std::unordered_map<uint32_t, IdShape> m_pIdShapeMap;
    std::unordered_map<const ExtTimeNodeContainer*, uint32_t> m_animationTimes;
    std::unordered_map<const KelmoObjectBase*, std::vector<uint32_t>> m_paragraphEnds;
    std::unordered_map<const ExtTimeNodeContainer*, AnimationTimeline*> m_timelines;
};

} // namespace kelmo
