/*
 * Picks the drawing walker by file kind: raw stream bytes are fetched by path from the identity's
 * compound file and handed to the DOC, PPT or XLS code that splits them into blocks. Only a DOC
 * needs a step between, since its FIB must first tell which table stream holds the drawing content
 * and where.
 */
#include "Engine/DocumentService/OfficeArtFileBlocks.h"

#include "Engine/DOC/DOCOfficeArtContent.h"
#include "Engine/PPT/PPTOfficeArtWalk.h"
#include "Engine/XLS/XLSOfficeArtRecords.h"

namespace kelmo {

namespace {

std::span<const uint8_t> StreamBytes(const CompoundFile& file, const char16_t* path)
{
    uint32_t length = 0;
    Ref<String> name = String::Create(path);
    const uint8_t* bytes = file.GetStreamData(name.get(), &length);
    // A null pointer becomes an empty span whatever length holds, so callers test sizes only.
    return bytes ? std::span<const uint8_t>(bytes, length) : std::span<const uint8_t>();
}

} // namespace

OfficeArtFileBlocks::Result OfficeArtFileBlocks::Find(const OfficeFileIdentity& identity)
{
    Result result;
    CompoundFile* file = identity.GetCompoundFile();
    if (!file) {
        result.failure = "not a binary document";
        return result;
    }
    if (identity.IsEncrypted()) {
        result.failure = "the file is encrypted";
        return result;
    }
    switch (identity.GetKind()) {
    case OfficeFileKind::DOC: {
        std::span<const uint8_t> word = StreamBytes(*file, u"\\WordDocument");
        // Set before the FIB is checked, so a DOC result can carry this stream together with a
        // failure.
        result.delayStream = word;
        auto location = DOCOfficeArtContent::ReadDggInfoLocation(word);
        if (!location) {
            result.failure = "the FIB does not locate DggInfo";
            break;
        }
        // Zero length is no failure: blocks stays empty and failure null.
        if (!location->lcbDggInfo)
            break;
        const char* table = DOCOfficeArtContent::TableStreamName(*location);
        std::u16string path = u"\\";
        for (const char* c = table; *c; ++c)
            path += static_cast<char16_t>(*c);
        std::span<const uint8_t> stream = StreamBytes(*file, path.c_str());
        // Subtracting after the first test avoids a wrapping sum. With 1000 bytes, offset 900 and
        // length 200, 200 > 100 fails. An empty table stream ends here too.
        if (location->fcDggInfo > stream.size() || location->lcbDggInfo > stream.size() - location->fcDggInfo) {
            result.failure = "DggInfo lies outside the table stream";
            break;
        }
        std::span<const uint8_t> content = stream.subspan(location->fcDggInfo, location->lcbDggInfo);
        result.content.assign(content.begin(), content.end());
        result.blocks = DOCOfficeArtContent::SplitContent(content, table, location->fcDggInfo, &result.dgglbls);
        break;
    }
    case OfficeFileKind::PPT:
        result.delayStream = StreamBytes(*file, u"\\Pictures");
        result.blocks = PPTOfficeArtWalk::FindDrawings(
            StreamBytes(*file, u"\\PowerPoint Document"), "PowerPoint Document", StreamBytes(*file, u"\\Current User"));
        break;
    case OfficeFileKind::XLS:
        result.blocks = XLSOfficeArtRecords::FindDrawings(StreamBytes(*file, u"\\Workbook"), "Workbook");
        break;
    default:
        result.failure = "OfficeArt is shown for DOC, PPT and XLS files";
    }
    return result;
}

} // namespace kelmo
