#pragma once

// What the shared DrawingML reader asks of the format it reads for: which
// package and part, against which relationships an "r:embed" resolves, from
// which folder part names start, where the theme and colour map are. This
// class gives the defaults: no package, no properties, no transforms, so a
// shape read with it gets only what the shared reader sets by itself
// (object, hidden flag, geometry and adjust values). The PPTX and XLSX
// set-up objects override what their format needs.
//
// One set-up object serves the read of one part. It keeps, for that read,
// the relationships of every part it parsed and the bytes of every picture
// it inflated, so 10,000 blips naming one picture inflate it once.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelmo {

class CharacterStyle;
class TextRun;

class KelmoDocumentObject;
class KelmoGraphicObjectBase;
class KelmoObjectBase;
class KelmoObjectGroup;

// What one list level of a shape's text inherits, nearest first: the level
// elements ("a:lvl1pPr" and the like) its paragraph formatting is read from,
// and those whose "a:defRPr" give its characters.
struct OpenXMLListLevelChain {
    std::vector<XMLTag*> paragraph;
    std::vector<XMLTag*> character;
    // The closing text style's level element (the last of character), or
    // null: a shape style's font colour stands above it.
    XMLTag* closing = nullptr;
};

class Workbook;

class OpenXMLSetupShapeHelper : public Object {
public:
    static Ref<OpenXMLSetupShapeHelper> Create() { return adoptRef(new OpenXMLSetupShapeHelper()); }

    // The names of the read: every part the read looks into is entered here.
    DrawingMLScope& GetScope() { return m_scope; }

    // The part whose shapes are read when it is not the subclass's usual
    // part ("/xl/drawings/drawing1.xml"), or null.
    void SetXMLDocumentPath(RefPtr<String> path) { m_psXMLDocumentPath = std::move(path); }
    String* GetXMLDocumentPath() const { return m_psXMLDocumentPath.get(); }
    // Relationships used instead of the part's own; null clears.
    void SetRelationshipsOverride(RefPtr<Relationships> relationships)
    {
        m_pRelationshipsOverride = std::move(relationships);
    }

    virtual OpenXMLDocument* GetOpenXMLDocument() { return nullptr; }
    // The override, else the relationships of the document path's part
    // (parsed once per part and kept), else null.
    virtual RefPtr<Relationships> GetRelationships();
    // The archive path of the picture a blip parent's "a:blip" "r:embed"
    // names; null when the id or its target is missing. inherited: the blip
    // was found in a placeholder parent.
    virtual RefPtr<String> GetPathRelativeImageFile(XMLTag* blipParent, bool inherited);
    // The folder of the package's main part ("/ppt"); null in the base.
    virtual const char16_t* GetRootStartPath() { return nullptr; }
    // The folder of the document path (up to its last "/"); null without one.
    virtual RefPtr<String> GetContainerStartPath();
    // A properties record for the element, or null (the base has none).
    virtual RefPtr<OpenXMLShapeProperties> SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr& nv);
    // Applies the element's transform; false when it gave none (the base
    // applies nothing).
    virtual bool SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr& nv);
    // The colour map in force for the part, or null.
    virtual XMLTag* FindXMLClrMapTag() { return nullptr; }
    // The theme of the part, or null.
    virtual XMLDocument* GetThemeXMLDocument() { return nullptr; }

    // The text body of a shape into its text object: the paragraphs
    // inherit the list styles that InheritedListStyles gives.
    virtual void SetupDocumentFromTxBody(KelmoDocumentObject* text, OpenXMLNvSpPr& nv,
        OpenXMLShapeProperties* properties, XMLTag* txBody, XMLTag* fontStyle, XMLTag* fontReference);
    // The "a:lstStyle" elements a shape's paragraphs inherit, nearest first:
    // its own text body's, then its placeholder parents'. A format adds its
    // master's and presentation's text styles.
    virtual void InheritedListStyles(
        OpenXMLNvSpPr& nv, OpenXMLShapeProperties* properties, std::vector<XMLTag*>& listStyles);
    // The list levels of a shape's text, from level 0 up to the first one
    // the format leaves undefined; false when the format keeps no list-level
    // group (its paragraphs stack InheritedListStyles instead, the base).
    virtual bool ListLevelChains(OpenXMLNvSpPr& /*nv*/, OpenXMLShapeProperties* /*properties*/, XMLTag* /*txBody*/,
        std::vector<OpenXMLListLevelChain>& /*levels*/)
    {
        return false;
    }
    // Whether the levels filled in where none is defined show bullets; the
    // base keeps them.
    virtual bool DefaultLevelsBulleted(OpenXMLNvSpPr& /*nv*/) { return true; }
    // Whether the shape's text is an outline (a slide's body text), whose
    // empty bulleted paragraphs below the first level are spaced as empty
    // outline lines; the base has none.
    virtual bool TextIsOutline(OpenXMLNvSpPr& /*nv*/) { return false; }
    // Seam for hyperlinks; the base does nothing.
    virtual void SetupShapeHyperlink(KelmoObjectBase* /*object*/, XMLTag* /*cNvPr*/) { }
    // Told of every object made for a shape element (a group after its
    // members); the base does nothing.
    virtual void ShapeObjectRead(XMLTag* /*shape*/, KelmoObjectBase* /*object*/) { }
    // The text a field shows instead of its stored "a:t", or null to keep
    // the stored text; the base keeps it.
    virtual RefPtr<String> GetFieldText(XMLTag* /*fld*/) { return nullptr; }
    // The character a line break ("a:br") becomes in its own run.
    virtual char16_t GetLineBreakCharacter() const { return u'\v'; }
    // Whether a line break ends its paragraph instead: the text after it
    // starts a new paragraph of the same style, with no spacing between.
    virtual bool LineBreakEndsParagraph() const { return false; }
    // Whether a paragraph's "a:endParaRPr" becomes an empty last run with
    // its character properties.
    virtual bool ReadsParagraphEndRun() const { return false; }
    // After a run's style is set up from its levels and its own "a:rPr"
    // (run: the "a:r" or "a:fld"); the base does nothing.
    virtual void SetupRunHyperlink(XMLTag* /*run*/, TextRun& /*textRun*/, CharacterStyle& /*style*/) { }

    // What a graphic frame holds, in the order it is looked for.
    enum class FrameContent { Table, Chart, Diagram, AlternateContent };
    // Seam for the table, chart and diagram readers: the object made for a
    // graphic frame's content (appended to the container), or null. The
    // base reads tables.
    virtual KelmoObjectBase* AddGraphicFrameContent(FrameContent kind, XMLTag* frame, XMLTag* content,
        KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform);

    // The relationships of a part, parsed on first request and kept for the
    // read; null when the package has none for it. The count tells how many
    // parses were made.
    RefPtr<Relationships> GetPartRelationships(const String* partName);
    // The relationships a part holds in memory (one made since the package
    // was read, whose relationships are not stored yet) stand for it.
    void NotePartRelationships(const String& partName, RefPtr<Relationships> relationships);
    uint32_t GetRelationshipsParseCount() const { return m_relationshipsParses; }
    // The bytes of a picture entry, inflated on first request and kept;
    // null when missing, unreadable, or when it would take the pictures of
    // the read past the read's picture budget (an entry whose declared size
    // does not fit is not inflated at all).
    RefPtr<Data> GetPictureBytes(const String* archivePath);
    uint32_t GetPictureInflationCount() const { return m_pictureInflations; }
    // The table style a table names by id: the package's table-styles part
    // first (its "tableStyles.xml" under the root start path), then the
    // built-in styles; null when neither has it. Each document is parsed
    // once per read, however many tables name it; the style is borrowed
    // from a list the helper keeps for the read.
    DML_20_1_4_2_tblStyle* FindTableStyle(const String* styleId);
    uint32_t GetTableStyleParseCount() const { return m_tableStyleParses; }
    // The package's table-styles part once a lookup has read it; null
    // before, or when the package has none.
    const DML_20_1_4_2_tblStyleLst* GetTableStylesPart() const { return m_tableStylesPart.get(); }
    // How deep frame content (diagrams, alternate content) is being read.
    void EnterFrameContent() { ++m_frameContentDepth; }
    void LeaveFrameContent() { --m_frameContentDepth; }
    uint32_t GetFrameContentDepth() const { return m_frameContentDepth; }
    // DrawingMLLimits::kMaxPictureBytesPerRead unless a host with less
    // memory lowers it.
    void SetPictureBudget(uint64_t bytes) { m_pictureBudget = bytes; }
    // The workbook whose cells the chart references of this read name,
    // borrowed; none outside a spreadsheet. A chart whose parent chain
    // reaches a sheet's wrapper uses that sheet's workbook instead.
    Workbook* GetChartWorkbook() const { return m_pChartWorkbook; }
    void SetChartWorkbook(Workbook* workbook) { m_pChartWorkbook = workbook; }

protected:
    OpenXMLSetupShapeHelper() = default;
    // The inflated bytes of one archive entry, or null: the package's entry
    // by default, not inflated when its declared size is above budget.
    virtual RefPtr<Data> ReadPictureEntry(const String* archivePath, uint64_t budget);

    RefPtr<String> m_psXMLDocumentPath;
    RefPtr<Relationships> m_pRelationshipsOverride;

private:
    DrawingMLScope m_scope;
    std::map<std::u16string, RefPtr<Relationships>> m_relationships;
    uint32_t m_relationshipsParses = 0;
    std::map<std::u16string, RefPtr<Data>> m_pictures;
    uint64_t m_pictureBytes = 0;
    uint64_t m_pictureBudget = DrawingMLLimits::kMaxPictureBytesPerRead;
    uint32_t m_pictureInflations = 0;
    bool m_tableStylesPartRead = false;
    RefPtr<DML_20_1_4_2_tblStyleLst> m_tableStylesPart;
    std::map<std::u16string, RefPtr<DML_20_1_4_2_tblStyleLst>> m_builtInTableStyles;
    uint32_t m_tableStyleParses = 0;
    uint32_t m_frameContentDepth = 0;
    Workbook* m_pChartWorkbook = nullptr;
};

} // namespace kelmo
