#pragma once

// A set-up object for DrawingML fragments: it supplies flat shape
// properties (with an optional placeholder parent), the shared transform, a
// theme, a colour map, relationships and picture bytes, and records what
// the graphic-frame seam was asked for.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A full turn in radians, as the reader stores rotations.
inline constexpr double kTwoPi = 6.28318530717958;

namespace kelmo::test {

constexpr const char16_t* kNamespaces
    = u"xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      u"xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
      u"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      u"xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"";

// A theme: dk1 000000, lt1 FFFFFF, dk2 1F497D, lt2 EEECE1, accent1 4F81BD,
// accent2 C0504D, then 9BBB59, 8064A2, 4BACC6, F79646, 0000FF, 800080.
// Line styles 9525 (shade 95 %), 25400 and 38100 EMU of phClr; fill styles
// solid phClr, gradient, solid; background fills solid 123456, solid
// 654321.
inline std::u16string ThemeXML()
{
    return std::u16string(u"<a:theme ") + kNamespaces
        + u" name=\"T\"><a:themeElements><a:clrScheme name=\"S\">"
          u"<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
          u"<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
          u"<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
          u"<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
          u"<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
          u"<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
          u"<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
          u"</a:clrScheme><a:fontScheme name=\"F\"><a:majorFont><a:latin typeface=\"Cambria\"/></a:majorFont>"
          u"<a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme>"
          u"<a:fmtScheme name=\"M\"><a:fillStyleLst>"
          u"<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
          u"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"/></a:gs>"
          u"<a:gs pos=\"100000\"><a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill>"
          u"<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:fillStyleLst>"
          u"<a:lnStyleLst><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"><a:shade val=\"95000\"/>"
          u"</a:schemeClr></a:solidFill></a:ln><a:ln w=\"25400\"><a:solidFill><a:schemeClr val=\"phClr\"/>"
          u"</a:solidFill></a:ln><a:ln w=\"38100\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
          u"</a:ln></a:lnStyleLst><a:effectStyleLst/><a:bgFillStyleLst>"
          u"<a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill>"
          u"<a:solidFill><a:srgbClr val=\"654321\"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme>"
          u"</a:themeElements></a:theme>";
}

// A tree parsed from text; a fragment that is not well formed fails the
// test that wrote it.
inline Ref<XMLDocument> ParseText(const std::u16string& text)
{
    Ref<String> source = String::Create(text);
    RefPtr<XMLDocument> document = XMLHelper::ParseXML(source.get(), false, false);
    if (!document || !document->GetRootTag()) {
        ADD_FAILURE() << "fragment is not well formed";
        return XMLDocument::Create();
    }
    return document.releaseNonNull();
}

class FragmentSetup : public OpenXMLSetupShapeHelper {
public:
    static Ref<FragmentSetup> Create() { return adoptRef(new FragmentSetup()); }

    // The fragment: children of a "p:spTree" with the namespaces declared.
    Ref<XMLDocument> Parse(const std::u16string& children)
    {
        Ref<XMLDocument> document
            = ParseText(std::u16string(u"<p:spTree ") + kNamespaces + u">" + children + u"</p:spTree>");
        GetScope().AddDocument(document.get());
        m_documents.push_back(document);
        return document;
    }
    // Reads the fragment into a new container.
    Ref<KelmoObjectGroup> Read(const std::u16string& children)
    {
        Ref<XMLDocument> document = Parse(children);
        Ref<KelmoObjectGroup> container = KelmoObjectGroup::Create(nullptr, true);
        OpenXMLReaderWriter::AddShapesToContainer(*this, document->GetRootTag(), *container, nullptr);
        m_containers.push_back(container);
        return container;
    }
    void SetTheme(const std::u16string& xml)
    {
        m_theme = ParseText(xml);
        GetScope().AddDocument(m_theme.get());
    }
    // A colour map element (its attributes) or none.
    void SetColorMap(const std::u16string& attributes)
    {
        Ref<XMLDocument> map = ParseText(std::u16string(u"<p:clrMap ") + kNamespaces + u" " + attributes + u"/>");
        GetScope().AddDocument(map.get());
        m_documents.push_back(map);
        m_colorMap = map->GetRootTag();
    }
    // Placeholder shapes of the fragment's first element inherit from this
    // element (the first child of another fragment).
    void SetPlaceholderParent(XMLTag* shape) { m_placeholderParent = shape; }
    void SetRelationships(const std::u16string& relationshipsXML)
    {
        m_relationships = Relationships::Create();
        m_relationships->ReadFromXML(ParseText(relationshipsXML));
    }
    void SetPicture(RefPtr<Data> bytes) { m_picture = std::move(bytes); }

    RefPtr<OpenXMLShapeProperties> SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr& nv) override
    {
        Ref<OpenXMLShapeProperties> properties = OpenXMLShapeProperties::CreateFlatShapeProperties(GetScope(), shape);
        if (m_placeholderParent && nv.GetPlaceholderTag() && shape != m_placeholderParent)
            properties->SetParent(OpenXMLShapeProperties::CreateFlatShapeProperties(GetScope(), m_placeholderParent));
        return properties;
    }
    bool SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr&) override
    {
        return OpenXMLReaderWriter::SetupShapeTransform(GetScope(), object, shape);
    }
    XMLTag* FindXMLClrMapTag() override { return m_colorMap; }
    XMLDocument* GetThemeXMLDocument() override { return m_theme.get(); }
    RefPtr<Relationships> GetRelationships() override { return m_relationships; }
    RefPtr<String> GetContainerStartPath() override { return String::Create(u"/ppt/slides"); }
    KelmoObjectBase* AddGraphicFrameContent(FrameContent kind, XMLTag* frame, XMLTag* content,
        KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform) override
    {
        frameContents.push_back(kind);
        return readFrames ? OpenXMLSetupShapeHelper::AddGraphicFrameContent(kind, frame, content, container, transform)
                          : nullptr;
    }
    // Whether graphic frames are read by the shared readers (tables,
    // charts) or only recorded.
    bool readFrames = false;

    std::vector<FrameContent> frameContents;
    uint32_t pictureReads = 0;

protected:
    // Every path gives the one picture, whatever the budget: the set-up
    // object itself must refuse what does not fit.
    RefPtr<Data> ReadPictureEntry(const String*, uint64_t) override
    {
        ++pictureReads;
        return m_picture;
    }

private:
    FragmentSetup() = default;

    std::vector<Ref<XMLDocument>> m_documents;
    std::vector<Ref<KelmoObjectGroup>> m_containers;
    RefPtr<XMLDocument> m_theme;
    XMLTag* m_colorMap = nullptr;
    XMLTag* m_placeholderParent = nullptr;
    RefPtr<Relationships> m_relationships;
    RefPtr<Data> m_picture;
};

} // namespace kelmo::test
