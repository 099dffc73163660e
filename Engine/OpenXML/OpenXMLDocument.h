#pragma once

// One OOXML package (DOCX, XLSX or PPTX) in memory: the archive that was
// read, its content types, its package relationships, the document
// properties, the styles part, the themes and, for a protected source, the
// compound file it came in. Parts the package (or a format) parses are kept
// as XML trees and written back from them; every other entry is written back
// with its own bytes: re-deflated when it was deflated, stored when stored,
// and copied as it stands when it uses another method.
//
// Part names are compared without regard to case after a leading "/" is
// removed. A relationship whose target is external, absolute outside the
// package, or climbs out of it with ".." never names a part that is opened.
//
// The base reads and writes any package; DOCXDocument, XLSXDocument and
// PPTXDocument add the parts of their format.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/OpenXML/ContentTypes.h"
#include "Engine/OpenXML/OXMLTheme.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/OpenXML/Styles_.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <span>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class CompoundFile;

class OpenXMLDocument : public Object {
public:
    ~OpenXMLDocument() override;

    // Reading. False with GetReadFailure saying why when there is no
    // archive, no readable "[Content_Types].xml", or a part the format needs
    // cannot be read.
    bool ReadFromData(const Ref<Data>& data);
    bool ReadFromStream(BaseBinaryInputStream& stream);
    // The package of an archive already read (one left in its file among
    // them): its parts are read from its entries as ReadFromData reads them.
    bool ReadFromZipFile(Ref<ZipFile> zip);
    bool ReadFromFile(const String* path);
    virtual bool DoReadFromStream(BaseBinaryInputStream& stream);
    virtual bool DoReadFromFile(const String* path);
    // A static text, null after a successful read.
    const char* GetReadFailure() const noexcept { return m_pszReadFailure; }

    // Whitespace-only text of every part read is kept (and written back).
    bool GetPreserveWhitespace() const noexcept { return m_bPreserveWhitespace; }
    void SetPreserveWhitespace(bool flag) noexcept { m_bPreserveWhitespace = flag; }

    // A part parsed from the archive, owned by the caller; null when there
    // is no such entry, it cannot be decompressed, or it is not well formed.
    // UTF-8, or UTF-16 with a byte order mark.
    RefPtr<XMLDocument> GetXMLDocumentFromZippedFileEx(const String* startFolder, const String* partName) const;
    // The inflated bytes of a part, for a reader that parses them its own
    // way; null (a refused part noted as the tree reader notes it) when
    // there are none.
    RefPtr<Data> GetZippedFileBytes(const String* partName) const;
    // The options the tree reader parses parts with.
    Ref<XMLParserOptions> GetPartParserOptions() const;
    RefPtr<XMLDocument> GetXMLDocumentFromZippedFile(const String* partName) const
    {
        return GetXMLDocumentFromZippedFileEx(nullptr, partName);
    }
    // Why the first part asked for above that the archive holds gave no
    // bytes (a size past the limits, data that does not inflate to its
    // declared size, a bad CRC), naming the part; empty when none failed.
    // A front end fails the open with it rather than show a document
    // without the part.
    const std::string& GetPartFailure() const noexcept { return m_partFailure; }
    // The name of that part (no leading "/"); empty when none failed.
    const std::u16string& GetFailedPartName() const noexcept { return m_failedPartName; }
    std::vector<Ref<String>> m_unreadableParts;
    std::vector<std::string> m_leftOut;
    // Parts a reader found but could read no XML from (a chart part that is
    // not well-formed), in the order met, each once: the document opens
    // without what they hold, and a front end may say so.
    void NoteUnreadablePart(const String& partName);
    const std::vector<Ref<String>>& GetUnreadableParts() const noexcept { return m_unreadableParts; }
    // What a reader left out of the document, each kind once ("a chunk of
    // another format (application/rtf) was not imported"): the document
    // opens without it, and a front end says so beside what it shows.
    void NoteLeftOut(std::string what)
    {
        if (std::find(m_leftOut.begin(), m_leftOut.end(), what) == m_leftOut.end())
            m_leftOut.push_back(std::move(what));
    }
    const std::vector<std::string>& GetLeftOut() const noexcept { return m_leftOut; }
    // Puts what the part stood for in front of the reason ("sheet 'A': ").
    void QualifyPartFailure(const std::string& prefix);

    // Parsed on first use and kept; borrowed; null when there is none.
    XMLDocument* GetAppDocPropsXMLDocument();
    XMLDocument* GetCoreDocPropsXMLDocument();
    // The title of the core properties (dc:title): null without the part
    // or the element. Setting it edits the part's tree; null removes the
    // element. False without a core properties part.
    RefPtr<String> GetCoreTitle();
    bool SetCoreTitle(const String* title);
    // Whether the core properties differ from what was read: a title set
    // back to what it was leaves the part's bytes as read.
    bool IsCoreDocPropsEdited() const;
    // The styles tree, parsed into the package's Styles_ on first use.
    XMLDocument* GetStylesXMLDocument();
    // The format's style table, made on first use; null when the format has
    // no styles part.
    Styles_* GetStyles();
    // The number in "AppVersion" of the extended properties; 0 without one.
    double GetAppVersion();

    // Themes, in the order of their content-type entries, each with its
    // relationships (null when it has none). Read on first use; false when
    // the content types list no theme (every theme request then gives null).
    bool ReadThemesFromZipFile();
    uint32_t GetThemeCount();
    // Borrowed; null when the index is out of range.
    OXMLTheme* GetTheme(uint32_t index);
    // A theme for this package (a clone of another package's, or one a
    // format built): named by its entry, listed in the content types as a
    // theme override and written with the other themes.
    void AddTheme(Ref<OXMLTheme> theme);
    RefPtr<XMLDocument> GetThemeXMLDocument_(uint32_t index);
    RefPtr<ContentTypePart> GetThemeContentTypePart_(uint32_t index);
    RefPtr<Relationships> GetThemeRelationships_(uint32_t index);

    // Writing. Null or false, with nothing written, when any part cannot be
    // serialised or any entry read cannot be copied.
    RefPtr<Data> SaveToData();
    bool SaveToStream(BaseBinaryOutputStream& stream);
    bool SaveToFile(const String* path);
    // The names of the entries the last save left out because, unpacked,
    // they would land outside the package's folder ("../../x.png", "C:x").
    const std::vector<std::u16string>& GetEntriesLeftOut() const { return m_entriesLeftOut; }
    // The entries to write, in order; null when one cannot be made.
    virtual RefPtr<MutableArray> GetSaveZipFiles();
    // Whether the last list of entries to save wrote a part afresh (from a
    // changed tree, a new part) or left one out; false when every entry
    // went out as read. A package without an archive writes every part.
    bool GetSaveWroteChanges() const noexcept { return m_bSaveWroteChanges; }
    bool AddContentTypesZipFile(MutableArray& files);
    bool AddRelationshipsZipFile(MutableArray& files);
    bool AddAppDocPropsZipFile(MutableArray& files);
    bool AddCoreDocPropsZipFile(MutableArray& files);
    bool AddStylesZipFile(MutableArray& files);
    bool AddThemesZipFile(MutableArray& files);
    // Every entry read that the list does not hold yet, in archive order.
    bool AddAdditionalZipFiles(MutableArray& files);
    // A tree (null adds nothing) or bytes as a new entry; name without "/".
    bool DoAddZipFile(const String* partName, XMLDocument* tree, MutableArray& files);
    // The same for a part written by write (false fails the save).
    bool DoAddZipFile(
        const String* partName, const std::function<bool(BaseBinaryOutputStream&)>& write, MutableArray& files);
    bool DoAddZippedFile(const String* partName, std::span<const uint8_t> bytes, MutableArray& files, bool compress);
    bool DoAddZippedFileFromZippedFile(const ZippedFile& entry, MutableArray& files);
    String* DetermineStylesPartName() const;

    // The next free number for pictures and drawings.
    void SetupNextImageNumber();
    uint32_t PeekNextDrawingNumber() const noexcept { return m_uiDrawingNumber_; }
    // Answers the counter and moves it on (it stays at its largest value
    // rather than wrap).
    uint32_t GetNextDrawingNumber_();
    // n at or above the counter sets it to n + 2 (saturating).
    void UpdateNextDrawingNumber_(uint32_t n);
    Ref<String> GetNextDrawingNumberAsString_();
    // format ("word/media/img%d.png") with the next drawing number for which
    // no entry or part of that name exists; null when none is free.
    RefPtr<String> GetNextMediaPartName(const String* format);

    // What a format supplies.
    virtual RefPtr<ContentTypes> CreateContentTypes();
    // Offered every Override entry; true when the entry was kept.
    virtual bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes);
    // The base's choice: styles, properties and theme parts.
    static bool RetainPackagePart(ContentTypePart* part, ContentTypes& contentTypes);
    virtual Ref<Relationships> CreateRelationships();
    // The table of the format's kind; the base makes a plain Styles_.
    virtual Ref<Styles_> CreateStyles();
    // Appends the default theme as the package's theme number index + 1;
    // nothing in the base (it does not know where its format keeps themes).
    virtual void CreateTheme(uint32_t index);

    // The main part's archive name, tree and relationships, once read.
    String* GetMainPartName() const noexcept { return m_psMainPartName.get(); }
    XMLDocument* GetMainPartXMLDocument() const noexcept { return m_pMainPartXMLDocument.get(); }
    Relationships* GetMainPartRelationships() const noexcept { return m_pMainPartRelationships.get(); }

    ZipFile* GetZipFile() const noexcept { return m_pZipFile.get(); }
    ContentTypes* GetContentTypes() const noexcept { return m_pContentTypes.get(); }
    Relationships* GetRelationships() const noexcept { return m_pRelationships.get(); }
    CompoundFile* GetCompoundFile() const noexcept { return m_pCompoundFile.get(); }
    void SetCompoundFile(RefPtr<CompoundFile> file);

    // Relationship parts and targets.
    // "dir/_rels/name.rels" for "dir/name" (leading "/" dropped); null for
    // null or a name ending in "/".
    static RefPtr<String> RelsNameForPart(const String* partName);
    // The part a relationship of sourcePart (null: the package) names, as an
    // archive path without a leading "/"; null when the target is external,
    // a URI, or climbs above the package root with "..".
    static RefPtr<String> ResolveTarget(const String* sourcePart, const Relationship& relationship);
    // The relationships of a part, parsed; an empty set (no tree) when the
    // part has none; null when its relationships part is not readable.
    RefPtr<Relationships> ReadPartRelationships(const String* partName) const;

protected:
    OpenXMLDocument();

    // Reads what the format needs once the package's own parts are in;
    // the base needs nothing more.
    virtual bool ReadFormatParts();
    // The main part, named by the package's officeDocument relationship:
    // parsed with its relationships. False (with the read failure set) when
    // there is none or it is not readable.
    bool ReadMainPart();
    // The same for a main part the format found by name (archive path).
    bool ReadMainPartNamed(const String* name);
    // The main part's relationships, made (without a tree) when it has none;
    // null without a main part.
    Relationships* GetOrCreateMainPartRelationships();
    // Writes the main part and its relationships from their trees.
    bool AddMainPartZipFiles(MutableArray& files);

    // The parts of the format, after the base's and before every other
    // entry; nothing in the base.
    virtual bool AddFormatZipFiles(MutableArray& files);
    // The format's styles part, when it has one, kept as a tree.
    void SetHasStyles(bool flag) noexcept { m_bHasStyles = flag; }
    // CreateTheme for a format: the default theme under the name that format
    // gives ("/xl/theme/theme%d.xml", the index plus one), tied to the main
    // part by a theme relationship when the main part has relationships.
    void DoCreateTheme(uint32_t index, const char* nameFormat);
    void SetReadFailure(const char* failure) noexcept { m_pszReadFailure = failure; }
    // Set by each format's GetSaveZipFiles.
    void SetSaveWroteChanges(bool flag) noexcept { m_bSaveWroteChanges = flag; }
    // The package read, once the archive is there.
    bool ReadPackageParts();

private:
    // The entry's bytes; a refusal is noted as the part failure.
    RefPtr<Data> EntryBytes(ZippedFile& entry) const;
    XMLDocument* GetLazyPart(RefPtr<XMLDocument>& tree, bool& tried, ContentTypePart* part);

    uint32_t m_uiDrawingNumber_ = 1;
    bool m_bPreserveWhitespace = false;
    std::vector<std::u16string> m_entriesLeftOut;
    mutable std::string m_partFailure;
    mutable std::u16string m_failedPartName;
    bool m_bPartFailureQualified = false;
    RefPtr<CompoundFile> m_pCompoundFile;
    RefPtr<ZipFile> m_pZipFile;
    RefPtr<ContentTypes> m_pContentTypes;
    RefPtr<Relationships> m_pRelationships;
    RefPtr<XMLDocument> m_pAppDocPropsXMLDocument;
    RefPtr<XMLDocument> m_pCoreDocPropsXMLDocument;
    RefPtr<Styles_> m_pStyles;
    bool m_bHasStyles = false;
    bool m_bTriedApp = false;
    bool m_bTriedCore = false;
    // The title as read (kept at the first edit), and whether it was there.
    bool m_bCoreTitleEdited = false;
    std::optional<std::u16string> m_readCoreTitle;
    std::optional<std::u16string> m_coreTitle;
    bool m_bTriedStyles = false;
    bool m_bThemesRead = false;
    std::vector<Ref<OXMLTheme>> m_pThemes;
    RefPtr<String> m_psMainPartName;
    RefPtr<XMLDocument> m_pMainPartXMLDocument;
    RefPtr<Relationships> m_pMainPartRelationships;
    const char* m_pszReadFailure = nullptr;
    bool m_bSaveWroteChanges = false;
};

} // namespace kelmo
