#pragma once

// The model of "[Content_Types].xml": the parsed tree, kept and patched in
// place, and the Override entries the package holds on to (styles,
// properties, themes, and what a format keeps). Entries nobody keeps stay
// only in the tree and are written back as they were read.
//
// Elements are found by namespace URI and local name, whatever prefix the
// producer chose; new elements take the root's own prefix. Values are
// escaped when written. Part names are compared without regard to case.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo {

class OpenXMLDocument;

// One Override entry. Its element is borrowed from the tree, which the part
// keeps alive.
class ContentTypePart final : public Object {
public:
    static Ref<ContentTypePart> Create(Ref<String> path, Ref<String> contentType)
    {
        return adoptRef(new ContentTypePart(std::move(path), std::move(contentType)));
    }

    // As written in "PartName", with its leading "/".
    String* GetPath() const noexcept { return m_psPath.get(); }
    String* GetContentType() const noexcept { return m_psContentType.get(); }
    XMLTag* GetXMLTag() const noexcept { return m_pXMLTag; }
    void SetXMLTag(XMLTag* tag, RefPtr<XMLDocument> document)
    {
        m_pXMLTag = tag;
        m_pDocument = std::move(document);
    }

private:
    ContentTypePart(Ref<String> path, Ref<String> contentType)
        : m_psPath(std::move(path)),
          m_psContentType(std::move(contentType))
    {
    }

    Ref<String> m_psPath;
    Ref<String> m_psContentType;
    XMLTag* m_pXMLTag = nullptr;
    RefPtr<XMLDocument> m_pDocument;
};

class ContentTypes : public Object {
public:
    // package is borrowed: the content types belong to it.
    static Ref<ContentTypes> Create(OpenXMLDocument* package) { return adoptRef(new ContentTypes(package)); }

    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    // Walks the tree's entries (see OpenXMLDocument::ContentTypesFromXML);
    // false when the root is not a content-types element.
    bool ReadFromXML(Ref<XMLDocument> document);
    // The package no longer exists: forget it.
    void DetachPackage() noexcept { m_pOpenXMLDocument = nullptr; }

    String* GetStylesPartName() const noexcept { return m_pStyles ? m_pStyles->GetPath() : nullptr; }
    ContentTypePart* GetStyles() const noexcept { return m_pStyles.get(); }
    ContentTypePart* GetDocPropsApps() const noexcept { return m_pDocPropsApps.get(); }
    ContentTypePart* GetDocPropsCore() const noexcept { return m_pDocPropsCore.get(); }
    String* GetRelsContentType() const noexcept { return m_psRelsContentType.get(); }
    String* GetXmlContentType() const noexcept { return m_psXmlContentType.get(); }
    void SetStyles(RefPtr<ContentTypePart> part) { m_pStyles = std::move(part); }
    void SetDocPropsApps(RefPtr<ContentTypePart> part) { m_pDocPropsApps = std::move(part); }
    void SetDocPropsCore(RefPtr<ContentTypePart> part) { m_pDocPropsCore = std::move(part); }
    void AddThemePart(Ref<ContentTypePart> part) { m_pContentTypePartThemes.push_back(std::move(part)); }
    uint32_t GetThemePartCount() const noexcept { return static_cast<uint32_t>(m_pContentTypePartThemes.size()); }
    ContentTypePart* GetThemePart(uint32_t index) const noexcept
    {
        return index < m_pContentTypePartThemes.size() ? m_pContentTypePartThemes[index].get() : nullptr;
    }
    uint32_t GetOverrideCount() const noexcept { return static_cast<uint32_t>(m_pOverrides_.size()); }

    // The content type the tree gives a part name: its Override, else the
    // Default of its extension (any case); null when neither.
    RefPtr<String> GetContentTypeForPartName(const String* name) const;
    // GetContentTypeForPartName for many names, the tree read once: for a
    // caller naming every part of a package of thousands. The tree must not
    // change while it is used.
    class PartNameTypes {
    public:
        explicit PartNameTypes(const ContentTypes& types);
        RefPtr<String> For(const String* name) const;

    private:
        bool m_bTree = false;
        // By case-folded part name (leading "/" dropped) and extension: the
        // first Override's type, and the first Default's that has one.
        std::unordered_map<std::u16string, RefPtr<String>> m_overrides;
        std::unordered_map<std::u16string, RefPtr<String>> m_defaults;
    };

    // Appends an Override element for the part and records it in the part.
    void CreateOverrideTag(ContentTypePart& part);
    // A Default for the extension, inserted first, unless one exists for it
    // in any case (whose content type then stays).
    void SetExtensionContentType(const String* extension, const String* contentType);
    virtual void AddPartNameOverride(const String* name, const String* contentType);
    void RemovePartNameOverride(const String* name);
    // By identity from the added parts, the themes, or the styles and
    // properties fields; the element is not touched. False when the part is
    // none of them.
    virtual bool RemovePart(ContentTypePart* part);
    // The first added part, then theme part, whose path equals name (any
    // case); then the styles, extended- and core-properties parts.
    virtual ContentTypePart* FindPartByName(const String* name) const;
    // The first of format(1), format(2), ... that names no part: no part
    // held, no Override of the tree and no entry of the package's archive
    // has that name (any case, leading "/" ignored), whatever its content
    // type, so a new part never overwrites one that was read. Null for a
    // format without one "%d".
    virtual RefPtr<String> GetNextUniquePartName(const String* format, const String* contentType) const;

protected:
    explicit ContentTypes(OpenXMLDocument* package) : m_pOpenXMLDocument(package) { }

    OpenXMLDocument* GetPackage() const noexcept { return m_pOpenXMLDocument; }
    bool IsPartNameTaken(const String* name) const;

private:
    static bool DoRemovePart(std::vector<Ref<ContentTypePart>>& parts, ContentTypePart* part);
    static ContentTypePart* DoFindPartByName(const std::vector<Ref<ContentTypePart>>& parts, const String* name);

    OpenXMLDocument* m_pOpenXMLDocument;
    RefPtr<ContentTypePart> m_pStyles;
    RefPtr<String> m_psRelsContentType;
    RefPtr<String> m_psXmlContentType;
    RefPtr<ContentTypePart> m_pDocPropsApps;
    RefPtr<ContentTypePart> m_pDocPropsCore;
    std::vector<Ref<ContentTypePart>> m_pOverrides_;
    std::vector<Ref<ContentTypePart>> m_pContentTypePartThemes;
    RefPtr<XMLDocument> m_pXMLDocument;
};

} // namespace kelmo
