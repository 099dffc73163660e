/*
 * Builds a minimal XLSX package in memory from five fixed XML texts. Each text is wrapped as a
 * named ZIP entry, the entries are written to a memory stream, and the stream's bytes become the
 * returned data. The texts refer to one another by part name, relationship id and list position,
 * so a change in one usually needs a matching change in another.
 */
#include "Engine/XLSX/XLSXPackageSkeleton.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

namespace {

// A part whose type is more specific than plain XML needs its own Override with an absolute part
// name; the Default entries settle the rest by extension. A part added to kParts therefore usually
// needs a line here too.
constexpr std::string_view kContentTypes
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "</Types>";

// The target is relative to the package root, so it has no leading "../" or "xl" folder of its own
// to climb out of.
constexpr std::string_view kPackageRelationships
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/>"
      "</Relationships>";

// The sheets element is empty, while the file format asks for at least one sheet, so one has to be
// added before other applications can open the result. The r prefix is declared already because
// sheet elements name their parts through "r:id".
constexpr std::string_view kWorkbook
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4506\"/>"
      "<workbookPr defaultThemeVersion=\"124226\"/>"
      "<bookViews><workbookView xWindow=\"240\" yWindow=\"240\" windowWidth=\"25360\" windowHeight=\"18780\"/>"
      "</bookViews>"
      "<sheets/>"
      "<calcPr calcId=\"125725\"/>"
      "</workbook>";

// Targets here are relative to the workbook's folder: "styles.xml" means "xl/styles.xml". As rId1
// is taken, the next relationship needs another id.
constexpr std::string_view kWorkbookRelationships
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
      "</Relationships>";

// Each count equals the number of children, and fontId, fillId, borderId and xfId are zero-based
// positions in the lists above them. Cells name their format by position in cellXfs: 0 is general,
// 1 the date (numFmtId 14), 2 the percent (numFmtId 9). Spreadsheet applications reserve fills 0
// and 1 for none and gray125, so new fills go after them.
constexpr std::string_view kStyles
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/>"
      "<family val=\"2\"/><scheme val=\"minor\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"3\">"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
      "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
      "<xf numFmtId=\"9\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
      "</cellXfs>"
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "<dxfs count=\"0\"/>"
      "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
      "</styleSheet>";

} // namespace

Ref<Data> XLSXPackageSkeleton::CreateSkeletonData()
{
    static constexpr std::pair<const char*, std::string_view> kParts[] = {
        { "[Content_Types].xml", kContentTypes },
        { "_rels/.rels", kPackageRelationships },
        { "xl/workbook.xml", kWorkbook },
        { "xl/_rels/workbook.xml.rels", kWorkbookRelationships },
        { "xl/styles.xml", kStyles },
    };
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : kParts) {
        // The texts hold ASCII characters only, so their bytes are already the UTF-8 that the XML
        // declarations promise.
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(String::CreateFromLatin1(name).get(), bytes, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    ZipHelper::WriteZipFileToStream(stream.get(), files.get());
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(bytes, length));
}

} // namespace kelmo
