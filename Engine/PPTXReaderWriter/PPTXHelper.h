#pragma once

// The PPTX side of a presentation's edits. Each presentation holds its own
// writer into its package (PresentationDocument::m_pPPTXMirror, a
// PresentationPPTXMirror; PPTXPresentationMirror writes the parts); without
// one a page's edit stays in the model.

#include "Engine/Presentation/PresentationMirror.h"

// New packages: the skeleton, the slide master, standard layouts, notes masters.
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/PPTX/PPTXDocument.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class PPTXHelper final {
public:
    PPTXHelper() = delete;

    using Mirror = PresentationPPTXMirror;

    // ---- New packages (skeleton, master, standard layouts, notes masters) ----
    // Constant attribute values below are written as they stand; text from
    // outside (localised names) is escaped. An empty view means "absent".

    // A new package: content types, package and presentation relationships,
    // the presentation part, presProps, viewProps, tableStyles, theme 1 and
    // slide master 1 (with its theme relationship); no layout, no slide.
    // Null only when the skeleton cannot be read back (out of memory).
    static RefPtr<PPTXDocument> SetupEmptyPPTXDocument();
    static Ref<XMLDocument> SetupContentTypes();
    static Ref<XMLDocument> SetupRelationships();
    static Ref<XMLDocument> SetupPresentation();
    static void AddLevelPropertiesTag(XMLTag* parent, uint32_t level, std::u16string_view marginLeft);
    static Ref<XMLDocument> SetupPresProps();
    static Ref<XMLDocument> SetupViewProps();
    static Ref<XMLDocument> SetupTableStyles();
    // Adds theme part number index + 1 unless the package holds that many
    // themes already: index 0 is the presentation's theme (related from the
    // presentation part), a later one carries the theme-family extension and
    // no presentation relationship.
    static void SetupThemeXML(uint32_t index, PPTXDocument& package);
    static Ref<XMLDocument> DoSetupThemeXML(
        std::u16string_view extensionURI, std::u16string_view versionId, std::u16string_view familyId);
    // Gives a master part (slide or notes master) a new theme of its own and
    // relates it from the master. False when no theme could be added.
    static bool SetupThemeXMLForMasterSlide(PPTXSlideBase& master, PPTXDocument& package);

    // The slide master's tree and the builders shared with layouts and
    // notes masters.
    static Ref<XMLDocument> DoSetupSlideMasterXML();
    static void AddNvGrpSpPrXMLTags(XMLTag* shapeTree);
    static void AddGrpPsPrXMLTags(XMLTag* shapeTree);
    struct PlaceholderShape {
        bool full = false;
        std::u16string_view id, name, type, sz, idx;
        // All four or none.
        std::u16string_view x, y, cx, cy;
        bool anchorCentre = false;
        bool autoFit = false;
        std::u16string_view level1Alignment;
        bool tint = false;
    };
    // Appends one placeholder "p:sp" and answers its "p:txBody".
    static XMLTag* AddMasterTitleShapeXMLTags(XMLTag* shapeTree, const PlaceholderShape& shape);
    static void AddTitlePlaceholderShape(XMLTag* shapeTree, std::u16string_view x, std::u16string_view y,
        std::u16string_view cx, std::u16string_view cy);
    static void AddBodyPlaceholderShape(XMLTag* shapeTree, std::u16string_view name, std::u16string_view idx);
    // master: the master's variant (position, full body, level alignment);
    // otherwise a layout's (idx 10, 11 and 12, no position).
    static void AddDatePlaceholderShape(
        XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, std::u16string_view fieldId, bool master);
    static void AddFooterPlaceholderShape(
        XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, bool master);
    static void AddSlideNumberPlaceholderShape(
        XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, std::u16string_view fieldId, bool master);
    static void AddLevelXMLPTags(
        XMLTag* textBody, std::u16string_view level, std::u16string_view text, bool endParagraph);
    // The five prompt paragraphs of a body placeholder.
    static void AddBodyPromptParagraphs(XMLTag* textBody);
    static void AddLevelProps(XMLTag* parent, uint32_t level, std::u16string_view marginLeft,
        std::u16string_view indent, std::u16string_view alignment, bool spacingAndBullet,
        std::u16string_view spacingPercent, std::u16string_view bullet, std::u16string_view size);
    static void AddClrSchemeMapXMLTags(XMLTag* root);

    // Standard layouts: engine types 19 (title slide), 10 (title and
    // content), 22 (two content); every other type is the blank layout.
    // Adds a layout part under the master part: a package-wide free part
    // name, an id above every master and layout id (the master's last plus
    // one when that is free), the master's relationship and layout list
    // entry (the list made after "p:clrMap" when missing), the content type.
    // Null when no name, id or relationship id is free.
    static PPTXSlideBase* AddSlideLayout(int32_t type, PPTXDocument& package, PPTXSlideBase& master);
    static Ref<XMLDocument> CreateStandardSlideLayoutDocument(int32_t type);
    // The same with the layout's name given (escaped when written).
    static Ref<XMLDocument> CreateStandardSlideLayoutDocumentNamed(int32_t type, const String* name);
    static void DoCreateStandardSlideLayoutTitleDocumentBody(XMLTag* commonSlideData);
    static void DoCreateStandardSlideLayoutTitleAndContentDocumentBody(XMLTag* commonSlideData);
    static void DoCreateStandardSlideLayoutTwoContentDocumentBody(XMLTag* commonSlideData);
    static void DoCreateStandardSlideLayoutBlankDocumentBody(XMLTag* commonSlideData);
    static void AddLayoutTitlePlaceholderShape(XMLTag* shapeTree, std::u16string_view type, std::u16string_view x,
        std::u16string_view y, std::u16string_view cx, std::u16string_view cy);
    static void AddLayoutBodyPlaceholderShape(
        XMLTag* shapeTree, const PlaceholderShape& shape, bool subtitle, bool largerSizes);
    static void AddLayoutSubTitleListLevelStyle(
        XMLTag* listStyle, uint32_t level, std::u16string_view marginLeft, std::u16string_view size, bool tint);
    static void AddLstStyle(XMLTag* textBody, const std::u16string_view (&sizes)[9]);
    // N - 1 for ".../slideLayouts/slideLayoutN.xml"; 0 for another name.
    static uint32_t GetSlideLayoutIndex(const PPTXSlideBase& layout);
    static uint32_t GetSlideLayoutIndexFromName(std::u16string_view partName);
    // The model side: the first of the standard layouts the presentation's
    // first master lacks is added, once per presentation, before its first
    // new slide (a new presentation has all four). Answers the type added,
    // -1 for none.
    static int EnsureStandardLayout(PresentationDocument& presentation);

    // Notes masters.
    static Ref<XMLDocument> DoCreateNotesMasterDocument();
    static void AddNotesMasterHeaderPlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterDatePlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterSlideImagePlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterSlidePlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterFooterPlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterNumberPlaceholderShape(XMLTag* shapeTree);
    // The presentation's notes master: its first listed one; else the one
    // the part's first notes-master relationship names, when that is a
    // readable notes master part (then listed). Borrowed; null for none.
    static PPTXSlideBase* GetPPTXNotesMaster(PPTXSlideBase& part, PPTXDocument& package);
    // The notes master notes need: the presentation's, else a new one with
    // its own theme. Borrowed; null when none can be made.
    static PPTXSlideBase* GetOrCreatePPTXNotesMaster(PPTXDocument& package);
};

} // namespace kelmo
