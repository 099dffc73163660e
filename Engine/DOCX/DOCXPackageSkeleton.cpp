#include "Engine/DOCX/DOCXPackageSkeleton.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Platform/Foundation/Exception.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <array>
#include <span>

namespace kelmo {

namespace {

constexpr std::string_view kRelationshipsNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kMainNS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string SkeletonAttributes(std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    std::string out;
    for (const auto& [name, value] : values) {
        out += ' ';
        out += name;
        out += "=\"";
        DOCXPackageSkeleton::EscapeXML(out, value);
        out += '"';
    }
    return out;
}

// <w:NAME w:val="VALUE"/>
std::string SkeletonVal(std::string_view name, std::string_view value)
{
    return "<w:" + std::string(name) + SkeletonAttributes({ { "w:val", value } }) + "/>";
}

std::string SkeletonRootAttributesRW()
{
    return " xmlns:r=\"" + std::string(kRelationshipsNS) + "\" xmlns:w=\"" + std::string(kMainNS) + "\"";
}

void AddLatentStyleException(std::string& out, std::string_view name, bool hidden, int priority, bool unhide)
{
    // Every exception the skeleton writes with a quick-format flag sets it
    // to 1; the others leave it out.
    out += "<w:lsdException w:name=\"";
    out += name;
    out += '"';
    if (!hidden)
        out += " w:semiHidden=\"0\"";
    if (priority != -1)
        out += " w:uiPriority=\"" + std::to_string(priority) + "\"";
    if (!unhide)
        out += " w:unhideWhenUsed=\"0\"";
}

void AddLatentStyle(std::string& out, std::string_view name, bool hidden, int priority, bool unhide, bool qFormat)
{
    AddLatentStyleException(out, name, hidden, priority, unhide);
    if (qFormat)
        out += " w:qFormat=\"1\"";
    out += "/>";
}

struct TableFamily {
    std::string_view name;
    int priority;
};

constexpr std::array<TableFamily, 14> kTableFamilies = { { { "Light Shading", 60 }, { "Light List", 61 },
    { "Light Grid", 62 }, { "Medium Shading 1", 63 }, { "Medium Shading 2", 64 }, { "Medium List 1", 65 },
    { "Medium List 2", 66 }, { "Medium Grid 1", 67 }, { "Medium Grid 2", 68 }, { "Medium Grid 3", 69 },
    { "Dark List", 70 }, { "Colorful Shading", 71 }, { "Colorful List", 72 }, { "Colorful Grid", 73 } } };

void AddFamilies(std::string& out, size_t from, size_t to, std::string_view suffix)
{
    for (size_t i = from; i < to; ++i)
        AddLatentStyle(out, std::string(kTableFamilies[i].name) + std::string(suffix), false,
            kTableFamilies[i].priority, false, false);
}

std::string LatentStyles()
{
    std::string out = "<w:latentStyles w:defLockedState=\"0\" w:defUIPriority=\"99\" w:defSemiHidden=\"1\" "
                      "w:defUnhideWhenUsed=\"1\" w:defQFormat=\"0\" w:count=\"267\">";
    AddLatentStyle(out, "Normal", false, 0, false, true);
    AddLatentStyle(out, "heading 1", false, 9, false, true);
    for (int n = 2; n <= 9; ++n)
        AddLatentStyle(out, "heading " + std::to_string(n), true, 9, true, true);
    for (int n = 1; n <= 9; ++n)
        AddLatentStyle(out, "toc " + std::to_string(n), true, 39, true, false);
    AddLatentStyle(out, "caption", true, 35, true, true);
    AddLatentStyle(out, "Title", false, 10, false, true);
    AddLatentStyle(out, "Default Paragraph Font", true, 1, true, false);
    AddLatentStyle(out, "Subtitle", false, 11, false, true);
    AddLatentStyle(out, "Strong", false, 22, false, true);
    AddLatentStyle(out, "Emphasis", false, 20, false, true);
    AddLatentStyle(out, "Table Grid", false, 59, false, false);
    AddLatentStyle(out, "Placeholder Text", true, -1, false, false);
    AddLatentStyle(out, "No Spacing", false, 1, false, true);
    AddFamilies(out, 0, 14, "");
    AddFamilies(out, 0, 6, " Accent 1");
    AddLatentStyle(out, "Revision", true, -1, false, false);
    AddLatentStyle(out, "List Paragraph", false, 34, false, true);
    AddLatentStyle(out, "Quote", false, 29, false, true);
    AddLatentStyle(out, "Intense Quote", false, 30, false, true);
    AddFamilies(out, 6, 14, " Accent 1");
    for (int accent = 2; accent <= 6; ++accent)
        AddFamilies(out, 0, 14, " Accent " + std::to_string(accent));
    AddLatentStyle(out, "Subtle Emphasis", false, 19, false, true);
    AddLatentStyle(out, "Intense Emphasis", false, 21, false, true);
    AddLatentStyle(out, "Subtle Reference", false, 31, false, true);
    AddLatentStyle(out, "Intense Reference", false, 32, false, true);
    AddLatentStyle(out, "Book Title", false, 33, false, true);
    AddLatentStyle(out, "Bibliography", true, 37, true, false);
    AddLatentStyle(out, "TOC Heading", true, 39, true, true);
    return out + "</w:latentStyles>";
}

std::string TableCellMargins()
{
    return "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
           "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>";
}

std::string TableBorders()
{
    std::string out = "<w:tblBorders>";
    for (std::string_view side : { "top", "left", "bottom", "right", "insideH", "insideV" })
        out += "<w:" + std::string(side)
            + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\" w:themeColor=\"text1\"/>";
    return out + "</w:tblBorders>";
}

constexpr std::string_view kSpacingSingle = "<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>";

std::string HeaderFooterStyles(std::string_view id, std::string_view name)
{
    std::string charId = std::string(id) + "Char";
    return "<w:style w:type=\"paragraph\" w:styleId=\"" + std::string(id) + "\">" + SkeletonVal("name", name)
        + SkeletonVal("basedOn", "Normal") + SkeletonVal("link", charId) + SkeletonVal("uiPriority", "99")
        + "<w:unhideWhenUsed/>" + SkeletonVal("rsid", "00875AF0")
        + "<w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"4513\"/><w:tab w:val=\"right\" w:pos=\"9026\"/></w:tabs>"
        + std::string(kSpacingSingle) + "</w:pPr></w:style>"
        + "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"" + charId + "\">"
        + SkeletonVal("name", std::string(id) + " Char") + SkeletonVal("basedOn", "DefaultParagraphFont")
        + SkeletonVal("link", id) + SkeletonVal("uiPriority", "99") + SkeletonVal("rsid", "00875AF0") + "</w:style>";
}

struct FontRow {
    std::string_view name, panose, charset, family, pitch, usb0, usb1, usb2, usb3, csb0, csb1;
};

constexpr std::array<FontRow, 7> kFonts = { {
    { "Symbol", "05050102010706020507", "02", "roman", "variable", "00000000", "10000000", "00000000", "00000000",
        "80000000", "00000000" },
    { "Times New Roman", "02020603050405020304", "00", "roman", "variable", "E0002AEF", "C0007841", "00000009",
        "00000000", "000001FF", "00000000" },
    { "Courier New", "02070309020205020404", "00", "modern", "fixed", "E0002AFF", "C0007843", "00000009", "00000000",
        "000001FF", "00000000" },
    { "Wingdings", "05000000000000000000", "02", "auto", "variable", "00000000", "10000000", "00000000", "00000000",
        "80000000", "00000000" },
    { "Calibri", "020F0502020204030204", "00", "swiss", "variable", "A00002EF", "4000207B", "00000000", "00000000",
        "0000009F", "00000000" },
    { "Verdana", "020B0604030504040204", "00", "swiss", "variable", "A10006FF", "4000205B", "00000010", "00000000",
        "0000019F", "00000000" },
    { "Cambria", "02040503050406030204", "00", "roman", "variable", "A00002EF", "4000004B", "00000000", "00000000",
        "0000009F", "00000000" },
} };

std::string AbstractNum(std::string_view abstractId, std::string_view nsid, std::string_view tmpl, bool bullets)
{
    std::string out = "<w:abstractNum" + SkeletonAttributes({ { "w:abstractNumId", abstractId } }) + ">"
        + SkeletonVal("nsid", nsid) + SkeletonVal("multiLevelType", "hybridMultilevel") + SkeletonVal("tmpl", tmpl);
    for (uint32_t level = 0; level < 9; ++level)
        out += bullets ? DOCXPackageSkeleton::AddBulletLevel(level) : DOCXPackageSkeleton::AddNumberLevel(level);
    return out + "</w:abstractNum>";
}

bool AppendEscapedCharacter(std::string& out, char32_t c)
{
    switch (c) {
    case '&':
        out += "&amp;";
        return true;
    case '<':
        out += "&lt;";
        return true;
    case '>':
        out += "&gt;";
        return true;
    case '"':
        out += "&quot;";
        return true;
    case '\'':
        out += "&apos;";
        return true;
    case '\t':
        out += "&#9;";
        return true;
    case '\n':
        out += "&#10;";
        return true;
    case '\r':
        out += "&#13;";
        return true;
    default:
        break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return false;
    Unicode::AppendUTF8(out, c);
    return true;
}

} // namespace

void DOCXPackageSkeleton::EscapeXML(std::string& out, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendEscapedCharacter(out, c);
    }
}

void DOCXPackageSkeleton::EscapeXML(std::string& out, std::string_view utf8)
{
    // Our own texts are ASCII or valid UTF-8: only the markup characters
    // and controls need care.
    for (char ch : utf8) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            out += ch;
        else
            AppendEscapedCharacter(out, c);
    }
}

const std::string& DOCXPackageSkeleton::NineDeclarations()
{
    static const std::string declarations = " xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                                            " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
                                            " xmlns:r=\""
        + std::string(kRelationshipsNS)
        + "\""
          " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
          " xmlns:v=\"urn:schemas-microsoft-com:vml\""
          " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
          " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
          " xmlns:w=\""
        + std::string(kMainNS)
        + "\""
          " xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"";
    return declarations;
}

std::string DOCXPackageSkeleton::SetupContentTypes(const std::vector<PartOverride>& extra)
{
    std::string out = std::string(kDeclaration)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
          "<Default Extension=\"png\" ContentType=\"image/png\"/>"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    std::vector<PartOverride> parts = {
        { "word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml" },
        { "word/fontTable.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml" },
        { "word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml" },
    };
    parts.insert(parts.end(), extra.begin(), extra.end());
    for (const PartOverride& part : parts)
        out += "<Override"
            + SkeletonAttributes({ { "PartName", "/" + part.name }, { "ContentType", part.contentType } }) + "/>";
    return out + "</Types>";
}

std::string DOCXPackageSkeleton::SetupRelationships()
{
    return std::string(kDeclaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\""
        + std::string(kRelationshipType) + "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
}

std::string DOCXPackageSkeleton::SetupMainDocument(bool emptyParagraph)
{
    // The section properties in schema order (type before the page size,
    // the page numbering before the columns, form protection after them).
    return std::string(kDeclaration) + "<w:document" + NineDeclarations() + "><w:body>"
        + (emptyParagraph ? "<w:p></w:p>" : "")
        + "<w:sectPr><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
          "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
          "w:footer=\"708\" w:gutter=\"0\"/><w:pgNumType w:fmt=\"decimal\"/><w:cols w:space=\"708\"/>"
          "<w:formProt w:val=\"off\"/><w:textDirection w:val=\"lrTb\"/><w:docGrid w:linePitch=\"360\"/>"
          "</w:sectPr></w:body></w:document>";
}

std::string DOCXPackageSkeleton::SetupMainDocumentRelationships(const std::vector<Relationship>& extra)
{
    std::vector<Relationship> all = { { "rId1", std::string(kRelationshipType) + "styles", "styles.xml", false },
        { "rId2", std::string(kRelationshipType) + "fontTable", "fontTable.xml", false } };
    all.insert(all.end(), extra.begin(), extra.end());
    std::string out = std::string(kDeclaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const Relationship& relationship : all) {
        out += "<Relationship"
            + SkeletonAttributes(
                { { "Id", relationship.id }, { "Type", relationship.type }, { "Target", relationship.target } });
        if (relationship.external)
            out += " TargetMode=\"External\"";
        out += "/>";
    }
    return out + "</Relationships>";
}

std::string DOCXPackageSkeleton::SetupStyles(uint32_t defaultHalfPoints)
{
    const std::string size = std::to_string(std::clamp<uint32_t>(defaultHalfPoints, 2, 3276));
    std::string out = std::string(kDeclaration) + "<w:styles" + SkeletonRootAttributesRW() + ">";
    out += "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"minorHAnsi\" "
           "w:hAnsiTheme=\"minorHAnsi\" w:cstheme=\"minorBidi\"/><w:sz w:val=\""
        + size + "\"/><w:szCs w:val=\"" + size
        + "\"/><w:lang w:val=\"en-GB\" w:eastAsia=\"en-US\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
          "<w:pPrDefault><w:pPr>"
        + std::string(kSpacingSingle) + "</w:pPr></w:pPrDefault></w:docDefaults>";
    out += LatentStyles();
    out += "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">" + SkeletonVal("name", "Normal")
        + "<w:qFormat/>" + SkeletonVal("rsid", "0067633D")
        + "<w:rPr><w:rFonts w:ascii=\"Helvetica\" w:hAnsi=\"Helvetica\"/></w:rPr></w:style>";
    out += "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
        + SkeletonVal("name", "Default Paragraph Font") + SkeletonVal("uiPriority", "1")
        + "<w:semiHidden/><w:unhideWhenUsed/></w:style>";
    out += "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">" + SkeletonVal("name", "Normal Table")
        + SkeletonVal("uiPriority", "99") + "<w:semiHidden/><w:unhideWhenUsed/><w:qFormat/>"
        + "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>" + TableCellMargins() + "</w:tblPr></w:style>";
    out += "<w:style w:type=\"numbering\" w:default=\"1\" w:styleId=\"NoList\">" + SkeletonVal("name", "No List")
        + SkeletonVal("uiPriority", "99") + "<w:semiHidden/><w:unhideWhenUsed/></w:style>";
    out += "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\">" + SkeletonVal("name", "List Paragraph")
        + SkeletonVal("basedOn", "Normal") + SkeletonVal("uiPriority", "34") + "<w:qFormat/>"
        + SkeletonVal("rsid", "00BE01B9") + "<w:pPr><w:ind w:left=\"720\"/><w:contextualSpacing/></w:pPr></w:style>";
    out += "<w:style w:type=\"table\" w:styleId=\"TableGrid\">" + SkeletonVal("name", "Table Grid")
        + SkeletonVal("basedOn", "TableNormal") + SkeletonVal("uiPriority", "59") + SkeletonVal("rsid", "00DB2ADA")
        + "<w:pPr>" + std::string(kSpacingSingle) + "</w:pPr><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
        + TableBorders() + TableCellMargins() + "</w:tblPr></w:style>";
    out += HeaderFooterStyles("Header", "header");
    out += HeaderFooterStyles("Footer", "footer");
    return out + "</w:styles>";
}

std::string DOCXPackageSkeleton::SetupFontTable()
{
    std::string out = std::string(kDeclaration) + "<w:fonts" + SkeletonRootAttributesRW() + ">";
    for (const FontRow& font : kFonts) {
        out += "<w:font" + SkeletonAttributes({ { "w:name", font.name } }) + ">" + SkeletonVal("panose1", font.panose)
            + SkeletonVal("charset", font.charset) + SkeletonVal("family", font.family)
            + SkeletonVal("pitch", font.pitch) + "<w:sig"
            + SkeletonAttributes({ { "w:usb0", font.usb0 }, { "w:usb1", font.usb1 }, { "w:usb2", font.usb2 },
                { "w:usb3", font.usb3 }, { "w:csb0", font.csb0 }, { "w:csb1", font.csb1 } })
            + "/></w:font>";
    }
    return out + "</w:fonts>";
}

std::string DOCXPackageSkeleton::DoSetupFootEndnotes(
    std::string_view root, std::string_view entry, std::string_view entries)
{
    std::string e(entry);
    auto separator = [&](std::string_view type, std::string_view id, std::string_view mark) {
        return "<w:" + e + " w:type=\"" + std::string(type) + "\" w:id=\"" + std::string(id) + "\"><w:p><w:pPr>"
            + std::string(kSpacingSingle) + "</w:pPr><w:r><w:" + std::string(mark) + "/></w:r></w:p></w:" + e + ">";
    };
    return std::string(kDeclaration) + "<w:" + std::string(root) + NineDeclarations() + ">"
        + separator("separator", "-1", "separator") + separator("continuationSeparator", "0", "continuationSeparator")
        + std::string(entries) + "</w:" + std::string(root) + ">";
}

std::string DOCXPackageSkeleton::SetupHeaderFooter(bool header, std::string_view content)
{
    std::string name = header ? "w:hdr" : "w:ftr";
    return std::string(kDeclaration) + "<" + name + NineDeclarations() + ">" + std::string(content) + "</" + name + ">";
}

std::string DOCXPackageSkeleton::AddBulletLevel(uint32_t level)
{
    static constexpr std::string_view kTemplates[] = { "08090001", "08090003", "08090005" };
    static constexpr std::string_view kFontsByLevel[] = { "Symbol", "Courier New", "Wingdings" };
    uint32_t k = level % 3;
    std::string out = "<w:lvl w:ilvl=\"" + std::to_string(level) + "\" w:tplc=\"" + std::string(kTemplates[k]) + "\""
        + (level ? " w:tentative=\"1\"" : "") + ">" + SkeletonVal("start", "1") + SkeletonVal("numFmt", "bullet");
    out += "<w:lvlText w:val=\"";
    EscapeXML(out, k == 1 ? std::u16string_view(u"o") : std::u16string_view(u"\uF0B7"));
    out += "\"/>" + SkeletonVal("lvlJc", "left") + "<w:pPr><w:ind w:left=\"" + std::to_string(720 * (level + 1))
        + "\" w:hanging=\"360\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"" + std::string(kFontsByLevel[k]) + "\" w:hAnsi=\""
        + std::string(kFontsByLevel[k]) + "\"" + (k == 1 ? " w:cs=\"Courier New\"" : "")
        + " w:hint=\"default\"/></w:rPr></w:lvl>";
    return out;
}

std::string DOCXPackageSkeleton::AddNumberLevel(uint32_t level)
{
    uint32_t k = level % 3;
    return "<w:lvl w:ilvl=\"" + std::to_string(level) + "\" w:tplc=\"" + (k == 0 ? "0809000F" : "08090019") + "\""
        + (level ? " w:tentative=\"1\"" : "") + ">" + SkeletonVal("start", "1")
        + SkeletonVal("numFmt", k == 0 ? "decimal" : "lowerLetter")
        + SkeletonVal("lvlText", "%" + std::to_string(level + 1) + ".")
        + SkeletonVal("lvlJc", k == 2 ? "right" : "left") + "<w:pPr><w:ind w:left=\""
        + std::to_string(720 * (level + 1)) + "\" w:hanging=\"" + (k == 2 ? "180" : "360") + "\"/></w:pPr></w:lvl>";
}

std::string DOCXPackageSkeleton::AddNumberingBulletedList(
    std::string_view abstractId, std::string_view nsid, std::string_view tmpl)
{
    return AbstractNum(abstractId, nsid, tmpl, true);
}

std::string DOCXPackageSkeleton::AddNumberingNumberedList(
    std::string_view abstractId, std::string_view nsid, std::string_view tmpl)
{
    return AbstractNum(abstractId, nsid, tmpl, false);
}

Ref<DOCXDocument> DOCXPackageSkeleton::PackageFromParts(const std::vector<std::pair<std::string, std::string>>& parts)
{
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : parts) {
        Ref<String> path = String::CreateFromUTF8Lossy(name);
        RefPtr<ZippedFile> file = ZipHelper::CreateZippedFile(
            path.get(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true);
        if (!file)
            EngineException::RaiseOutOfMemory();
        files->Add(RefPtr<Object>(std::move(file)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    RefPtr<MutableData> bytes;
    if (ZipHelper::WriteZipFileToStream(stream.get(), files.get()))
        bytes = stream->TakeData();
    Ref<DOCXDocument> package = DOCXDocument::Create();
    if (!bytes || !package->ReadFromData(Ref<Data>(*bytes)))
        EngineException::RaiseReadError();
    return package;
}

Ref<DOCXDocument> DOCXPackageSkeleton::SetupEmptyDOCXDocument(bool emptyParagraph)
{
    return PackageFromParts({ { "[Content_Types].xml", SetupContentTypes() }, { "_rels/.rels", SetupRelationships() },
        { "word/document.xml", SetupMainDocument(emptyParagraph) },
        { "word/_rels/document.xml.rels", SetupMainDocumentRelationships() }, { "word/styles.xml", SetupStyles() },
        { "word/fontTable.xml", SetupFontTable() } });
}

} // namespace kelmo
