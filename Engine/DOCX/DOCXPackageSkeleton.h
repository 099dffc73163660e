#pragma once

// The parts of a new DOCX package, as the text a package reads: content
// types, package and main-document relationships, the main document with
// its final section properties, styles (document defaults, latent styles
// and the ten styles every new document starts with), the font table, note
// roots with their two separators, header and footer roots, and the
// bulleted and numbered list definitions. SetupEmptyDOCXDocument zips the
// parts and reads them into a package, so a new package goes through the
// same road as one opened from a file.
//
// Every text begins with the UTF-8 declaration ("standalone" yes). Values
// put into attributes or character data go through EscapeXML, which drops
// the characters XML cannot hold.

#include "Engine/DOCX/DOCXDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DOCXPackageSkeleton final {
public:
    DOCXPackageSkeleton() = delete;

    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // The nine namespace declarations of the main document, numbering,
    // notes, headers and footers, each preceded by a space.
    static const std::string& NineDeclarations();

    // A part beyond the skeleton's own: its archive name (no leading "/")
    // and content type.
    struct PartOverride {
        std::string name;
        std::string contentType;
    };
    struct Relationship {
        std::string id;
        std::string type;
        std::string target;
        bool external = false;
    };

    // "[Content_Types].xml": defaults for jpeg, png, rels and xml; the main
    // document, font table and styles, then the extra parts in order.
    static std::string SetupContentTypes(const std::vector<PartOverride>& extra = {});
    // "_rels/.rels": rId1, the main document.
    static std::string SetupRelationships();
    // "word/document.xml" with an A4 page, 1 in margins, header and footer
    // at 708 twips; an empty paragraph when asked.
    static std::string SetupMainDocument(bool emptyParagraph);
    // "word/_rels/document.xml.rels": rId1 styles, rId2 font table, then
    // the extra ones.
    static std::string SetupMainDocumentRelationships(const std::vector<Relationship>& extra = {});
    // The document defaults' size in half-points: what text sized nowhere
    // else takes.
    static std::string SetupStyles(uint32_t defaultHalfPoints = 22);
    static std::string SetupFontTable();
    // Root and entry names ("footnotes"/"footnote", "endnotes"/"endnote"):
    // the separators "-1" and "0", then the entries' text (each a complete
    // element), then the closing tag.
    static std::string DoSetupFootEndnotes(std::string_view root, std::string_view entry, std::string_view entries);
    static std::string SetupHeaderFooter(bool header, std::string_view content);
    // One "w:abstractNum" (nine bullet or number levels) with the given
    // ids as decimal or hexadecimal text.
    static std::string AddNumberingBulletedList(
        std::string_view abstractId, std::string_view nsid, std::string_view tmpl);
    static std::string AddNumberingNumberedList(
        std::string_view abstractId, std::string_view nsid, std::string_view tmpl);
    // One level of each kind, levels 0-8.
    static std::string AddBulletLevel(uint32_t level);
    static std::string AddNumberLevel(uint32_t level);

    // A zip of the named texts read into a new package. Raises a read error
    // when the package does not read (a fault of ours, never of input).
    static Ref<DOCXDocument> PackageFromParts(const std::vector<std::pair<std::string, std::string>>& parts);
    // The skeleton alone.
    static Ref<DOCXDocument> SetupEmptyDOCXDocument(bool emptyParagraph);

    // Appends UTF-16 text escaped for XML (attribute-safe: "&", "<", ">",
    // quotes), as UTF-8. Control characters other than tab, line feed and
    // carriage return, unpaired surrogates and U+FFFE/U+FFFF are dropped.
    static void EscapeXML(std::string& out, std::u16string_view text);
    static void EscapeXML(std::string& out, std::string_view utf8);
};

} // namespace kelmo
