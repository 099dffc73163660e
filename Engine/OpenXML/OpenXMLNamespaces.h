#pragma once

// Namespace URIs, relationship types and the package's own content types of
// the OOXML formats, for matching elements on (URI, local name) through
// XMLNamespaceScope and for writing new parts. Each transitional URI that
// has a strict twin keeps it beside it under the same name with "Strict";
// IsNamespace accepts either form.
//
// Names are stable: other areas (the package, the formats) use them.

#include <string_view>

namespace kelmo {

class OpenXMLNamespaces final {
public:
    OpenXMLNamespaces() = delete;

    // Package.
    static constexpr std::u16string_view kContentTypes
        = u"http://schemas.openxmlformats.org/package/2006/content-types";
    static constexpr std::u16string_view kPackageRelationships
        = u"http://schemas.openxmlformats.org/package/2006/relationships";
    static constexpr std::u16string_view kCoreProperties
        = u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
    static constexpr std::u16string_view kDigitalSignature
        = u"http://schemas.openxmlformats.org/package/2006/digital-signature";
    static constexpr std::u16string_view kMarkupCompatibility
        = u"http://schemas.openxmlformats.org/markup-compatibility/2006";
    static constexpr std::u16string_view kDublinCore = u"http://purl.org/dc/elements/1.1/";
    static constexpr std::u16string_view kDublinCoreTerms = u"http://purl.org/dc/terms/";
    static constexpr std::u16string_view kDublinCoreTypes = u"http://purl.org/dc/dcmitype/";
    static constexpr std::u16string_view kXMLSchemaInstance = u"http://www.w3.org/2001/XMLSchema-instance";
    static constexpr std::u16string_view kXML = u"http://www.w3.org/XML/1998/namespace";

    // Shared parts of the office document.
    static constexpr std::u16string_view kExtendedProperties
        = u"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
    static constexpr std::u16string_view kExtendedPropertiesStrict
        = u"http://purl.oclc.org/ooxml/officeDocument/extendedProperties";
    static constexpr std::u16string_view kCustomProperties
        = u"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties";
    static constexpr std::u16string_view kVariantTypes
        = u"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
    static constexpr std::u16string_view kRelationships
        = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    static constexpr std::u16string_view kRelationshipsStrict
        = u"http://purl.oclc.org/ooxml/officeDocument/relationships";
    static constexpr std::u16string_view kMath = u"http://schemas.openxmlformats.org/officeDocument/2006/math";
    static constexpr std::u16string_view kMathStrict = u"http://purl.oclc.org/ooxml/officeDocument/math";
    static constexpr std::u16string_view kBibliography
        = u"http://schemas.openxmlformats.org/officeDocument/2006/bibliography";

    // The three document vocabularies.
    static constexpr std::u16string_view kWordprocessingML
        = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    static constexpr std::u16string_view kWordprocessingMLStrict = u"http://purl.oclc.org/ooxml/wordprocessingml/main";
    static constexpr std::u16string_view kSpreadsheetML = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    static constexpr std::u16string_view kSpreadsheetMLStrict = u"http://purl.oclc.org/ooxml/spreadsheetml/main";
    static constexpr std::u16string_view kPresentationML
        = u"http://schemas.openxmlformats.org/presentationml/2006/main";
    static constexpr std::u16string_view kPresentationMLStrict = u"http://purl.oclc.org/ooxml/presentationml/main";

    // DrawingML.
    static constexpr std::u16string_view kDrawingML = u"http://schemas.openxmlformats.org/drawingml/2006/main";
    static constexpr std::u16string_view kDrawingMLStrict = u"http://purl.oclc.org/ooxml/drawingml/main";
    static constexpr std::u16string_view kWordprocessingDrawing
        = u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    static constexpr std::u16string_view kWordprocessingDrawingStrict
        = u"http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing";
    static constexpr std::u16string_view kSpreadsheetDrawing
        = u"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    static constexpr std::u16string_view kSpreadsheetDrawingStrict
        = u"http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing";
    static constexpr std::u16string_view kPicture = u"http://schemas.openxmlformats.org/drawingml/2006/picture";
    static constexpr std::u16string_view kPictureStrict = u"http://purl.oclc.org/ooxml/drawingml/picture";
    static constexpr std::u16string_view kChart = u"http://schemas.openxmlformats.org/drawingml/2006/chart";
    static constexpr std::u16string_view kChartStrict = u"http://purl.oclc.org/ooxml/drawingml/chart";
    static constexpr std::u16string_view kChartDrawing
        = u"http://schemas.openxmlformats.org/drawingml/2006/chartDrawing";
    static constexpr std::u16string_view kChartDrawingStrict = u"http://purl.oclc.org/ooxml/drawingml/chartDrawing";
    static constexpr std::u16string_view kDiagram = u"http://schemas.openxmlformats.org/drawingml/2006/diagram";
    static constexpr std::u16string_view kDiagramStrict = u"http://purl.oclc.org/ooxml/drawingml/diagram";
    static constexpr std::u16string_view kLockedCanvas
        = u"http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas";
    static constexpr std::u16string_view kLockedCanvasStrict = u"http://purl.oclc.org/ooxml/drawingml/lockedCanvas";
    static constexpr std::u16string_view kDrawingMLCompatibility
        = u"http://schemas.openxmlformats.org/drawingml/2006/compatibility";

    // Vector markup kept for older drawings.
    static constexpr std::u16string_view kVML = u"urn:schemas-microsoft-com:vml";
    static constexpr std::u16string_view kVMLOffice = u"urn:schemas-microsoft-com:office:office";
    static constexpr std::u16string_view kVMLWord = u"urn:schemas-microsoft-com:office:word";
    static constexpr std::u16string_view kVMLExcel = u"urn:schemas-microsoft-com:office:excel";
    static constexpr std::u16string_view kVMLPowerPoint = u"urn:schemas-microsoft-com:office:powerpoint";

    // Published extensions.
    static constexpr std::u16string_view kWordML2010 = u"http://schemas.microsoft.com/office/word/2010/wordml";
    static constexpr std::u16string_view kWordML2012 = u"http://schemas.microsoft.com/office/word/2012/wordml";
    static constexpr std::u16string_view kWordprocessingDrawing2010
        = u"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing";
    static constexpr std::u16string_view kWordprocessingShape
        = u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
    static constexpr std::u16string_view kWordprocessingGroup
        = u"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";
    static constexpr std::u16string_view kWordprocessingCanvas
        = u"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas";
    static constexpr std::u16string_view kWordprocessingInk
        = u"http://schemas.microsoft.com/office/word/2010/wordprocessingInk";
    static constexpr std::u16string_view kDrawingML2010 = u"http://schemas.microsoft.com/office/drawing/2010/main";
    static constexpr std::u16string_view kChart2007 = u"http://schemas.microsoft.com/office/drawing/2007/8/2/chart";
    static constexpr std::u16string_view kDiagramDrawing2008
        = u"http://schemas.microsoft.com/office/drawing/2008/diagram";
    static constexpr std::u16string_view kSpreadsheetML2009
        = u"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
    static constexpr std::u16string_view kSpreadsheetML2009AC
        = u"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
    static constexpr std::u16string_view kPresentationML2010
        = u"http://schemas.microsoft.com/office/powerpoint/2010/main";
    static constexpr std::u16string_view kPresentationML2012
        = u"http://schemas.microsoft.com/office/powerpoint/2012/main";
    // "thm15:themeFamily" of the default theme.
    static constexpr std::u16string_view kThemeML2012 = u"http://schemas.microsoft.com/office/thememl/2012/main";

    // Whether found names the namespace wanted, or its strict twin when wanted
    // is a transitional URI that has one.
    static constexpr bool IsNamespace(std::u16string_view found, std::u16string_view wanted) noexcept
    {
        if (found == wanted)
            return true;
        for (const Twin& twin : kTwins) {
            if (twin.transitional == wanted)
                return found == twin.strict;
        }
        return false;
    }
    // The strict twin of a transitional URI; empty when it has none.
    static constexpr std::u16string_view StrictTwin(std::u16string_view transitional) noexcept
    {
        for (const Twin& twin : kTwins) {
            if (twin.transitional == transitional)
                return twin.strict;
        }
        return {};
    }

private:
    struct Twin {
        std::u16string_view transitional;
        std::u16string_view strict;
    };
    static constexpr Twin kTwins[] = {
        { kExtendedProperties, kExtendedPropertiesStrict },
        { kRelationships, kRelationshipsStrict },
        { kMath, kMathStrict },
        { kWordprocessingML, kWordprocessingMLStrict },
        { kSpreadsheetML, kSpreadsheetMLStrict },
        { kPresentationML, kPresentationMLStrict },
        { kDrawingML, kDrawingMLStrict },
        { kWordprocessingDrawing, kWordprocessingDrawingStrict },
        { kSpreadsheetDrawing, kSpreadsheetDrawingStrict },
        { kPicture, kPictureStrict },
        { kChart, kChartStrict },
        { kChartDrawing, kChartDrawingStrict },
        { kDiagram, kDiagramStrict },
        { kLockedCanvas, kLockedCanvasStrict },
    };
};

// Relationship types ("Type" of a "Relationship").
class OpenXMLRelationshipTypes final {
public:
    OpenXMLRelationshipTypes() = delete;

    static constexpr std::u16string_view kCoreProperties
        = u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
    static constexpr std::u16string_view kThumbnail
        = u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail";
    static constexpr std::u16string_view kDigitalSignatureOrigin
        = u"http://schemas.openxmlformats.org/package/2006/relationships/digital-signature/origin";

#define KELMO_OOXML_REL(name, path)                                                                                    \
    static constexpr std::u16string_view name                                                                          \
        = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" path;
    KELMO_OOXML_REL(kOfficeDocument, "officeDocument")
    KELMO_OOXML_REL(kExtendedProperties, "extended-properties")
    KELMO_OOXML_REL(kCustomProperties, "custom-properties")
    KELMO_OOXML_REL(kCustomXML, "customXml")
    KELMO_OOXML_REL(kCustomXMLProperties, "customXmlProps")
    KELMO_OOXML_REL(kStyles, "styles")
    KELMO_OOXML_REL(kTheme, "theme")
    KELMO_OOXML_REL(kThemeOverride, "themeOverride")
    KELMO_OOXML_REL(kImage, "image")
    KELMO_OOXML_REL(kHyperlink, "hyperlink")
    KELMO_OOXML_REL(kOLEObject, "oleObject")
    KELMO_OOXML_REL(kPackage, "package")
    KELMO_OOXML_REL(kFont, "font")
    KELMO_OOXML_REL(kAudio, "audio")
    KELMO_OOXML_REL(kVideo, "video")
    KELMO_OOXML_REL(kChart, "chart")
    KELMO_OOXML_REL(kChartUserShapes, "chartUserShapes")
    KELMO_OOXML_REL(kDiagramData, "diagramData")
    KELMO_OOXML_REL(kDiagramLayout, "diagramLayout")
    KELMO_OOXML_REL(kDiagramQuickStyle, "diagramQuickStyle")
    KELMO_OOXML_REL(kDiagramColors, "diagramColors")
    KELMO_OOXML_REL(kVMLDrawing, "vmlDrawing")
    KELMO_OOXML_REL(kPrinterSettings, "printerSettings")
    // Word processing.
    KELMO_OOXML_REL(kNumbering, "numbering")
    KELMO_OOXML_REL(kSettings, "settings")
    KELMO_OOXML_REL(kWebSettings, "webSettings")
    KELMO_OOXML_REL(kFontTable, "fontTable")
    KELMO_OOXML_REL(kFootnotes, "footnotes")
    KELMO_OOXML_REL(kEndnotes, "endnotes")
    KELMO_OOXML_REL(kComments, "comments")
    KELMO_OOXML_REL(kHeader, "header")
    KELMO_OOXML_REL(kFooter, "footer")
    KELMO_OOXML_REL(kGlossaryDocument, "glossaryDocument")
    // Spreadsheets.
    KELMO_OOXML_REL(kWorksheet, "worksheet")
    KELMO_OOXML_REL(kChartsheet, "chartsheet")
    KELMO_OOXML_REL(kSharedStrings, "sharedStrings")
    KELMO_OOXML_REL(kCalcChain, "calcChain")
    KELMO_OOXML_REL(kDrawing, "drawing")
    KELMO_OOXML_REL(kTable, "table")
    KELMO_OOXML_REL(kPivotTable, "pivotTable")
    KELMO_OOXML_REL(kPivotCacheDefinition, "pivotCacheDefinition")
    KELMO_OOXML_REL(kPivotCacheRecords, "pivotCacheRecords")
    KELMO_OOXML_REL(kExternalLink, "externalLink")
    // Presentations.
    KELMO_OOXML_REL(kSlide, "slide")
    KELMO_OOXML_REL(kSlideLayout, "slideLayout")
    KELMO_OOXML_REL(kSlideMaster, "slideMaster")
    KELMO_OOXML_REL(kNotesSlide, "notesSlide")
    KELMO_OOXML_REL(kNotesMaster, "notesMaster")
    KELMO_OOXML_REL(kHandoutMaster, "handoutMaster")
    KELMO_OOXML_REL(kPresentationProperties, "presProps")
    KELMO_OOXML_REL(kViewProperties, "viewProps")
    KELMO_OOXML_REL(kTableStyles, "tableStyles")
    KELMO_OOXML_REL(kCommentAuthors, "commentAuthors")
    KELMO_OOXML_REL(kTags, "tags")
#undef KELMO_OOXML_REL

    // Strict documents name their main part with this type.
    static constexpr std::u16string_view kOfficeDocumentStrict
        = u"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

    // Published extensions.
    static constexpr std::u16string_view kDiagramDrawing
        = u"http://schemas.microsoft.com/office/2007/relationships/diagramDrawing";
    static constexpr std::u16string_view kStylesWithEffects
        = u"http://schemas.microsoft.com/office/2007/relationships/stylesWithEffects";
    static constexpr std::u16string_view kHDPhoto = u"http://schemas.microsoft.com/office/2007/relationships/hdphoto";
    static constexpr std::u16string_view kMedia = u"http://schemas.microsoft.com/office/2007/relationships/media";
    static constexpr std::u16string_view kVBAProject
        = u"http://schemas.microsoft.com/office/2006/relationships/vbaProject";
    static constexpr std::u16string_view kChartStyle
        = u"http://schemas.microsoft.com/office/2011/relationships/chartStyle";
    static constexpr std::u16string_view kChartColorStyle
        = u"http://schemas.microsoft.com/office/2011/relationships/chartColorStyle";
    static constexpr std::u16string_view kCommentsExtended
        = u"http://schemas.microsoft.com/office/2011/relationships/commentsExtended";
    static constexpr std::u16string_view kPeople = u"http://schemas.microsoft.com/office/2011/relationships/people";
};

// Content types of the package's shared parts.
class OpenXMLContentTypes final {
public:
    OpenXMLContentTypes() = delete;

    static constexpr std::u16string_view kRelationships = u"application/vnd.openxmlformats-package.relationships+xml";
    static constexpr std::u16string_view kCoreProperties
        = u"application/vnd.openxmlformats-package.core-properties+xml";
    static constexpr std::u16string_view kExtendedProperties
        = u"application/vnd.openxmlformats-officedocument.extended-properties+xml";
    static constexpr std::u16string_view kCustomProperties
        = u"application/vnd.openxmlformats-officedocument.custom-properties+xml";
    static constexpr std::u16string_view kTheme = u"application/vnd.openxmlformats-officedocument.theme+xml";
    static constexpr std::u16string_view kThemeOverride
        = u"application/vnd.openxmlformats-officedocument.themeOverride+xml";
    static constexpr std::u16string_view kXML = u"application/xml";
    static constexpr std::u16string_view kWordprocessingStyles
        = u"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
    static constexpr std::u16string_view kSpreadsheetStyles
        = u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
};

} // namespace kelmo
