#pragma once

// Turns WordprocessingML table, row and cell properties ("w:tblPr",
// "w:trPr", "w:tcPr") and table styles into the word-processing model's
// records. Each Read function takes the scope of the element's parent and
// enters the element itself. Only what the XML states is set; a table's
// properties start from the in-flow defaults.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCXReaderWriter/DOCXListReader.h"
#include "Engine/DOCXReaderWriter/DOCXPropertyReader.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DocumentBase/DocumentPropWidth.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"

namespace kelmo {

class Document1;
class DocumentShading;
class NamedStyle;

class DOCXTableReader final {
public:
    // A width element ("w:tblW", "w:tcW", a margin side) as a model width;
    // null when there is no element.
    static RefPtr<DocumentPropWidth> ReadWidth(const XMLNamespaceScope& scope, const XMLTag* width);
    // A border line element ("w:top", "w:insideH"...): style, colour ("auto"
    // and none opaque black, flagged automatic), shadow, eighths of a point
    // and points of space.
    static Ref<BorderLineInfo> ReadBorderLine(const XMLNamespaceScope& scope, const XMLTag& line, Object* owner);
    // "w:shd": pattern, colour (opaque black by default) and fill (white,
    // alpha 0, by default), each automatic when empty or "auto".
    static Ref<DocumentShading> ReadShading(const XMLNamespaceScope& scope, const XMLTag& shd);

    // "w:tblPr" onto properties. A "w:tblStyle" found in styles (may be null)
    // becomes the parent named style.
    static void ReadTableProperties(XMLNamespaceScope& scope, XMLTag& tblPr, DocumentTableProperties& properties,
        const DOCXPropertyReader::StyleMap* styles);
    // A table in the text flow: no wrapping or overlap, no text gaps, left
    // of the text column with no offset.
    static void SetInFlowDefaults(DocumentTableProperties& properties);
    // "w:trPr": conditional-format flags, alignment and the no-split flag.
    static Ref<DocumentTableRowProperties> ReadRowProperties(XMLNamespaceScope& scope, XMLTag& trPr);
    // The height of "w:trPr": rule 1 auto, 2 exact, 3 at least (a height
    // without a rule); inches. Auto, and no "w:trHeight", give (1, 0).
    static void ReadRowHeight(XMLNamespaceScope& scope, XMLTag& trPr, int32_t* rule, double* inches);
    // "w:tcPr": conditional-format flags, width, vertical alignment,
    // margins, shading and borders.
    static Ref<DocumentTableCellProperties> ReadCellProperties(XMLNamespaceScope& scope, XMLTag& tcPr);

    // A table style ("w:style" of type table): its table, row and cell
    // properties and its conditional formats ("w:tblStylePr"; a later one
    // of a type replaces an earlier, "wholeTable" and unknown types are not
    // read). Character styles of the formats are owned by the document.
    static void ReadTableStyle(XMLNamespaceScope& scope, XMLTag& style, NamedStyle& named,
        const DOCXPropertyReader::StyleMap& styles, const DOCXListReader::ListMap* lists);

    // The conditional-format slot of a "w:tblStylePr" type; -1 for none.
    static int32_t ConditionalFormatType(std::u16string_view type);
};

} // namespace kelmo
