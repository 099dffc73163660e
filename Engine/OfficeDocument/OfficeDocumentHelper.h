#pragma once

// Writers of drawing-object edits that need the drawing model's own values
// (fill types, connector types) into a shape's OfficeArt records, for the
// DOC and PPT backings; the process-wide object numbers; and the
// document-kind-neutral search: criteria from a search text, occurrences of
// their terms in a flattened text, mapped back to paragraphs through text
// boundaries.
//
// Search compares case-insensitively by simple case folding, one code point
// for one, so an occurrence has the term's length and offsets stay in the
// text's UTF-16 units; occurrences of one term do not overlap.

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryInfo.h"
#include "Engine/OfficeDocument/Search/OfficeSearchCriteria.h"
#include "Engine/OfficeDocument/Search/OfficeSearchResults.h"
#include "Engine/OfficeDocument/Search/TextSelection.h"

#include <string_view>
#include <vector>

namespace kelmo {

class KelmoPath;

class OfficeDocumentHelper final {
public:
    OfficeDocumentHelper() = delete;

    // Fill type 2 (picture) writes fillType 3, 1 (solid) fillType 0; 0 (none)
    // deletes fillType and fillColor and marks the fill-style Booleans
    // unfilled. Every type then marks the shape as not a background shape.
    static void SetShapeFillType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo* info);
    // Connector types 0-12 set the shape record's type (made when missing,
    // with a new id from info); every type writes its connector style.
    static void SetLineConnectorType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo* info);
    // The connection point (0 to 1) as an adjust value out of 21600.
    static void SetLineConnectionPoint(OfficeArtSpContainer* container, double value, OfficeBinaryInfo* info);

    // The MSOSPT and connector style (cxstyle) of a connector type; types
    // outside 0-12 have no shape type (0) and connector style 0.
    static uint16_t ConnectorTypeToMSOSPT(int type);
    static uint32_t ConnectorTypeToConnectorStyle(int type);
    // The connector type a stored cxstyle reads as: bent the elbow, curved
    // the curved one, straight, none and anything else a plain line.
    static int ConnectorTypeFromMSOCXSTYLE(int32_t style);
    // The BLIP type of the binary drawing records for a picture kind
    // (ImageAttributes1 kinds): PNG 6, EMF 2, WMF 3, PICT 4, DIB 7, TIFF 17;
    // JPEG and everything else 5 (JPEG).
    static uint32_t ImageTypeToMSOBlipType(int type);

    // ---- Shape types ----
    // The OfficeArt shape type (MSOSPT) of a DrawingML preset name, compared
    // without regard to ASCII case: a null name is the rectangle (1), an
    // empty one or "notPrimitive" 0. False, out untouched, for a name not
    // known. Every name PrstFromMSOSPT gives is known, so a shape keeps its
    // type through a read and a write.
    static bool MSOSPTFromPrst(const String* name, int32_t* out);
    // The preset of a shape type: the text-effect, plain-text, 90-degree
    // callout and text-box types are rectangles; 0, negative numbers and
    // numbers above 202 "notPrimitive"; none for 100, which has no preset.
    static const char* PrstFromMSOSPT(int32_t spt);

    // ---- Object numbers ----
    // The next number of the process-wide counter (1 for the first call).
    // Numbers are never reused: once 4294967295 has been handed out the
    // counter stays there and every later call answers 0 (none).
    static uint32_t GetNextObjectNumber();
    static uint32_t get_ulNextObjectNumber();
    static void set_ulNextObjectNumber(uint32_t value);

    // ---- Search ----
    using TextBoundaries = std::vector<Ref<TextBoundary>>;
    using TextSelections = std::vector<Ref<TextSelection>>;

    // Criteria from a search text, owned by the caller. Literal: one list of
    // one term, the whole text. Otherwise words separated by white space
    // (9-13, 32, U+2002, U+2003), a quoted phrase being one word and the
    // quotation marks dropped; the word OR starts a new alternative list and
    // AND is ignored. A null text gives one empty list.
    static Ref<OfficeSearchCriteria> CreateSearchCriteria(const String* text, bool literal);
    // Adds one word to the criteria (see CreateSearchCriteria) and answers
    // the index of the list to go on with; nothing for a null token.
    static uint32_t AddTermToTerms(RefPtr<String> token, uint32_t list, OfficeSearchCriteria& criteria);

    // Collects the occurrences and hands each to the results'
    // CreateSearchResult, appending what it makes.
    static void DoSearch(OfficeSearchCriteria* criteria, OfficeSearchResults* results, const String* text,
        const TextBoundaries& boundaries);
    // Appends the occurrences of every list to out, then sorts out into
    // document order (TextSelectionsSortHelper; equal places keep their order).
    static void AddTextSelections(
        OfficeSearchCriteria* criteria, const String* text, TextSelections& out, const TextBoundaries& boundaries);
    // Appends every occurrence of every term of the list when each term
    // occurs at least once; nothing otherwise (an empty term never occurs).
    static void AddTextSelectionsForTerms(const OfficeSearchCriteria::TermList& terms, const String* text,
        TextSelections& out, const TextBoundaries& boundaries);

    // A drawing path from a motion path's text ("M 0 0 L 0.25 0 E", see
    // OfficeBinaryReaderWriter::ReadPathCommands): numbers read the same in
    // every locale; an empty path for a text that does not begin with a
    // move. Shared by the PPT, PPTX and DOC readers.
    static Ref<KelmoPath> ReadAndCreatePath(std::u16string_view text);
};

} // namespace kelmo
