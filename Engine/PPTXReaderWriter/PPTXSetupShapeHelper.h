#pragma once

// The PPTX set-up object of the shared DrawingML reader, one per slide,
// layout or master part: it answers the part's relationships, folder,
// colour map (own override, else the layout's, else the master's) and
// theme (the master's), and gives each placeholder a property chain
// through the matching placeholder of its layout and master, so an
// inherited geometry, transform, fill or line is found there.
//
// ReadSlides reads a whole presentation's shape trees: its slides in
// presentation order, then their layouts and masters, each part once.

#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHyperlink.h"
#include "Engine/Presentation/SlideBase.h"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelmo {

class PPTXSetupShapeHelper : public OpenXMLSetupShapeHelper {
public:
    // part: the archive name of the part ("ppt/slides/slide1.xml"); parent:
    // the layout's helper for a slide, the master's for a layout, null for
    // a master; theme: the master's theme tree.
    static Ref<PPTXSetupShapeHelper> Create(PPTXDocument& package, Ref<String> part, Ref<XMLDocument> tree,
        PPTXSetupShapeHelper* parent, RefPtr<XMLDocument> theme)
    {
        return adoptRef(new PPTXSetupShapeHelper(package, std::move(part), std::move(tree), parent, std::move(theme)));
    }

    OpenXMLDocument* GetOpenXMLDocument() override { return &m_package; }
    RefPtr<Relationships> GetRelationships() override;
    RefPtr<String> GetPathRelativeImageFile(XMLTag* blipParent, bool inherited) override;
    const char16_t* GetRootStartPath() override { return u"/ppt"; }
    RefPtr<String> GetContainerStartPath() override;
    RefPtr<OpenXMLShapeProperties> SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr& nv) override;
    // The shape's own transform, else its placeholder parents'.
    bool SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr& nv) override;
    XMLTag* FindXMLClrMapTag() override;
    XMLDocument* GetThemeXMLDocument() override { return m_pTheme.get(); }
    // After the shape's and its placeholder parents' list styles, the
    // master's: a notes master's notes style; else by the shape, from the
    // master's text styles: a text that is no placeholder the other style
    // (without one, the presentation's default text style), a footer the
    // presentation's default text style, a title the title style, a date,
    // number or untyped placeholder without text the other style, any other
    // placeholder the body style.
    void InheritedListStyles(
        OpenXMLNvSpPr& nv, OpenXMLShapeProperties* properties, std::vector<XMLTag*>& listStyles) override;
    // Level N of a shape's text is defined by the shape's own list style or
    // the closing text style (the master's, by shape kind, as above); the
    // paragraph takes the shape's own level alone when it has one, else the
    // placeholder parents' and the closing style's; the characters take all
    // of them, nearest first.
    bool ListLevelChains(OpenXMLNvSpPr& nv, OpenXMLShapeProperties* properties, XMLTag* txBody,
        std::vector<OpenXMLListLevelChain>& levels) override;
    // Only text that would close on the master's body style is bulleted
    // where the master defines no level: a text box or shape, a title, a
    // footer, a date or a number shows none.
    bool DefaultLevelsBulleted(OpenXMLNvSpPr& nv) override;
    // Text closing on the master's body style.
    bool TextIsOutline(OpenXMLNvSpPr& nv) override { return DefaultLevelsBulleted(nv); }

    // Each shape read is kept under its "p:cNvPr" id (the first of an id
    // wins), for the readers that name shapes by id.
    void ShapeObjectRead(XMLTag* shape, KelmoObjectBase* object) override;
    const std::map<std::u16string, KelmoObjectBase*>& GetShapeIdMap() const { return m_shapeIds; }
    // Date and time fields in the US and UK forms show the moment of the
    // read; other fields keep their stored text.
    RefPtr<String> GetFieldText(XMLTag* fld) override;
    // A line break is a line separator, not a vertical tab.
    char16_t GetLineBreakCharacter() const override { return u'\u2028'; }
    bool ReadsParagraphEndRun() const override { return true; }
    // A link run gets its hyperlink, and is underlined in the theme's link
    // colour unless its own "a:rPr" says otherwise. A field's run is noted
    // with its field in the presentation's PPTX mirror, for the text writer
    // (unless SetNotesTextFields(false)).
    void SetupRunHyperlink(XMLTag* run, TextRun& textRun, CharacterStyle& style) override;
    // False for a reading of text that is not the model's (a body read
    // again to compare with the model), whose runs are not noted.
    void SetNotesTextFields(bool notes) { m_bNotesTextFields = notes; }
    // A shape's click action ("a:hlinkClick" of its "p:cNvPr") as the
    // object's hyperlink: an address with its screen tip, or a jump by its
    // type (4 first, 5 last, 6 next, 7 previous slide, 8 a slide).
    void SetupShapeHyperlink(KelmoObjectBase* object, XMLTag* cNvPr) override;
    // The hyperlink an "a:hlinkClick" stands for: an address (no action, or
    // a file), a jump to the first, last, next or previous slide, or to the
    // slide its relationship names (by that slide's GUID); null for none.
    RefPtr<PresentationHyperlink> CreateHyperlink(XMLTag* hlinkClick);
    // The presentation the slides of jumps are found in (borrowed).
    void SetPresentation(PresentationDocument* presentation) { m_pPresentation = presentation; }

    String* GetPartName() const { return m_psPart.get(); }
    XMLDocument* GetTree() const { return m_pTree.get(); }
    // The part's "p:cSld"/"p:spTree", or null.
    XMLTag* GetShapeTree();
    // The helper of the part this one inherits from (a slide's layout, a
    // layout's master), or null.
    PPTXSetupShapeHelper* GetParentHelper() const { return m_pParent.get(); }
    // The shape of this part's tree whose placeholder matches ph (a
    // placeholder element of a child part): same idx first (not for date,
    // footer and slide number), else the same type (title and centred title
    // alike; body, object and an untyped placeholder alike, a subtitle only
    // with a subtitle); null when none.
    XMLTag* FindMatchingPlaceholder(XMLTag* ph);

    // The helper of a slide part with a tree of the caller's (an edited or
    // generated copy of the part), chained to the part's layout and master
    // as the package names them; null when the part has no layout.
    static RefPtr<PPTXSetupShapeHelper> CreateForSlideTree(
        PPTXDocument& package, const String* slidePart, Ref<XMLDocument> tree);

    struct ReadPart {
        Ref<String> part;
        Ref<SlideBase> slide;
        // The part's helper: its parsed tree and its parents', for readers
        // that take more from the part without parsing it again.
        RefPtr<PPTXSetupShapeHelper> helper;
    };
    // Every slide of the package in presentation order, then the layouts
    // and masters they use, each read once; shapes go into each slide's
    // objects. Parts that cannot be read are left out.
    static std::vector<ReadPart> ReadSlides(PPTXDocument& package, PresentationDocument& presentation);

private:
    // The text style below every list style of a shape: a notes master's
    // notes style, else by shape kind from the master's text styles or the
    // presentation's default text style; null when there is none.
    XMLTag* ClosingTextStyle(OpenXMLNvSpPr& nv);
    // The name of the closing text style's element for the shape (under
    // "p:txStyles", or "notesStyle", or "defaultTextStyle" for the
    // presentation's); the master part's root.
    std::u16string_view ClosingTextStyleName(OpenXMLNvSpPr& nv, XMLTag** masterRoot);
    // The presentation part's "p:defaultTextStyle"; null without one.
    XMLTag* PresentationDefaultTextStyle();
    // The shape matching ph in the nearest parent part that has one (a
    // slide's layout, else its master), with that part's helper.
    XMLTag* FindParentPlaceholder(XMLTag* ph, PPTXSetupShapeHelper** owner);

    PPTXSetupShapeHelper(PPTXDocument& package, Ref<String> part, Ref<XMLDocument> tree, PPTXSetupShapeHelper* parent,
        RefPtr<XMLDocument> theme);

    // Whether tag is an element of this part's tree.
    bool TreeHolds(const XMLTag* tag);

    PPTXDocument& m_package;
    Ref<String> m_psPart;
    Ref<XMLDocument> m_pTree;
    RefPtr<PPTXSetupShapeHelper> m_pParent;
    RefPtr<XMLDocument> m_pTheme;
    std::map<std::u16string, KelmoObjectBase*> m_shapeIds;
    PresentationDocument* m_pPresentation = nullptr;
    bool m_bNotesTextFields = true;
    std::unordered_set<const XMLTag*> m_treeTags;
    bool m_treeTagsBuilt = false;
};

// The set-up helpers of one read of a package: one per part, made once and
// chained to its parent part's (a slide's layout, a layout's master, a notes
// page's notes master), none for a part whose tree does not read.
class PPTXSetupShapeHelpers {
public:
    // presentation: the model the helpers read into, or null when no model
    // is built.
    PPTXSetupShapeHelpers(PPTXDocument& package, PresentationDocument* presentation)
        : m_package(package),
          m_presentation(presentation)
    {
    }
    PPTXSetupShapeHelper* HelperFor(PPTXSlideBase* part, uint32_t depth = 0);

private:
    PPTXDocument& m_package;
    PresentationDocument* m_presentation;
    std::map<PPTXSlideBase*, RefPtr<PPTXSetupShapeHelper>> m_helpers;
};

} // namespace kelmo
