// Drawings of DOC-backed documents: the picture records of the data stream
// (built, read back, walked, checked with olefile and against the corpus's
// DOC files), and new drawings and conversions mirrored into the record
// model.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Document/RecordingDOCDocument.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DOCWriterWalks.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kelmo;

namespace {

constexpr uint32_t kDOCDrawingAppend = BaseChildObject1::kAppend;

// The bytes follow i * 7 + type, cut to eight bits, so each image kind gets its own sequence and a
// blip read back under the wrong kind or from a shifted offset fails the comparison. With type t
// the data starts t, t + 7, t + 14.
std::vector<uint8_t> DOCDrawingBytes(int32_t type, size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + type);
    // PNG data starts with the first four bytes of the PNG signature in place of the pattern. The
    // count check keeps these writes inside a shorter vector.
    if (type == ImageAttributes1::kImagePNG && count >= 4)
        bytes[0] = 0x89, bytes[1] = 'P', bytes[2] = 'N', bytes[3] = 'G';
    return bytes;
}

// Sizes are in twips and ratios in thousandths: the defaults give 2880 * 500 / 1000 = 1440 twips,
// one inch wide. A count of 0 leaves the picture without data, which the refusal test relies on.
Ref<ImageAttributes1> DOCDrawingPicture(
    int32_t type, int16_t width = 2880, int16_t height = 1440, uint16_t ratio = 500, size_t count = 40)
{
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = type;
    picture->m_uiOriginalWidth = width;
    picture->m_uiOriginalHeight = height;
    picture->m_usXRatio = ratio;
    // The vertical ratio differs from the horizontal one, so a record that swaps the two scales is
    // noticed: 500 across gives 600 down.
    picture->m_usYRatio = static_cast<uint16_t>(ratio + 100);
    if (count)
        picture->SetData(Data::Create(DOCDrawingBytes(type, count)).get());
    return picture;
}

// One section of paragraphs "abcd", "efgh" in a document backed by a
// recording DOC record model.
struct DOCDrawingPage {
    // The paragraphs are built while the document still has no record model, which is attached
    // last. Positions are then 0 to 3 for "abcd", 4 for its mark, 5 to 8 for "efgh" and 9 for its
    // mark; the edit tests count from these.
    DOCDrawingPage()
    {
        Section1* section = content->NewSection_(kDOCDrawingAppend);
        for (const char16_t* text : { u"abcd", u"efgh" }) {
            Paragraph1* paragraph = section->NewParagraph(kDOCDrawingAppend);
            paragraph->AddObject_(TextRun::Create(text), kDOCDrawingAppend);
            paragraphs.push_back(paragraph);
        }
        content->ClearCache();
        document->m_pDOCDocument = doc.get();
    }
    uint32_t UndoCount() const { return document->GetUndoManager()->GetUndoListLength(); }
    bool Undo() { return document->GetUndoManager()->Undo(nullptr); }
    bool Redo() { return document->GetUndoManager()->Redo(nullptr); }
    // Returns the item edits recorded since the previous call and moves the mark to the end of the
    // list. It relies on the list only growing between calls, since the mark is used as an offset
    // from its start.
    std::vector<DOCDocument::ItemEdit> TakeEdits()
    {
        std::vector<DOCDocument::ItemEdit> edits(doc->GetItemEdits().begin() + taken, doc->GetItemEdits().end());
        taken = doc->GetItemEdits().size();
        return edits;
    }

    // Members are initialised in this order, and content is taken from document, so document has
    // to stay declared first. The raw pointers in content and paragraphs hold no reference of
    // their own.
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent* content = document->GetDocumentContent();
    std::vector<Paragraph1*> paragraphs;
    Ref<recording::RecordingDOCDocument> doc = recording::RecordingDOCDocument::Create();
    size_t taken = 0;
};

// Lets a vector argument convert to the read-only span that ReadPicture takes. The span owns
// nothing, so the bytes passed in must outlive its use.
std::span<const uint8_t> DOCDrawingSpan(std::span<const uint8_t> bytes)
{
    return bytes;
}

// Runs a shell command and returns its standard output; callers that want error text too add 2>&1
// themselves. The status is the exit code, or -1 when the pipe can't be opened or the command ends
// without exiting normally.
std::string DOCDrawingShell(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    // Reads until the pipe reports no more bytes, before pclose waits for the command. Waiting
    // first could block on a child that is still trying to write to a full pipe.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    int raw = ::pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The script is called with "check" to verify given records in a file and with "scan" to list the
// records it finds. Both callers treat its exit code 77 as a reason to skip the test.
std::string DOCDrawingScript()
{
    return std::string(KELMO_TEST_SOURCE_DIR) + "/Document/doc_picture_records.py";
}

// An empty result means the build named no shared directory. The caller tests for that before
// using the joined path, which would otherwise start at the root directory.
std::string DOCDrawingCorpusDir()
{
#ifdef KELMO_SHARED_DIR
    return std::string(KELMO_SHARED_DIR) + "/corpus";
#else
    return {};
#endif
}

} // namespace

// ---- Picture records ----

TEST(DOCPictures, RecordsOfEveryBlipKindReadBackWithTheirBytes)
{
    struct Case {
        int32_t type;
        const char* name;
    };
    const Case cases[] = {
        { ImageAttributes1::kImageJPEG, "JPEG" },
        { ImageAttributes1::kImagePNG, "PNG" },
        { ImageAttributes1::kImageEMF, "EMF" },
        { ImageAttributes1::kImageWMF, "WMF" },
        { ImageAttributes1::kImagePICT, "PICT" },
        { ImageAttributes1::kImageDIB, "DIB" },
        { ImageAttributes1::kImageTIFF, "TIFF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ImageAttributes1> picture = DOCDrawingPicture(c.type);
        std::vector<uint8_t> record;
        ASSERT_TRUE(DocHelper1::PictureFromImage(*picture, 1030, 3, record));
        // Placed after other bytes, as in a data stream.
        std::vector<uint8_t> stream(13, 0xAB);
        stream.insert(stream.end(), record.begin(), record.end());
        DOCPictureInfo info;
        ASSERT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(stream), 13, info), DocHelper1::ReadResult::kOk);
        EXPECT_EQ(info.lcb, record.size());
        EXPECT_EQ(info.mm, DocHelper1::kMMShape);
        // The goal is the picture's original size; the scale is kept apart in mx and my and is not
        // multiplied in.
        EXPECT_EQ(info.dxaGoal, 2880);
        EXPECT_EQ(info.dyaGoal, 1440);
        EXPECT_EQ(info.mx, 500);
        EXPECT_EQ(info.my, 600);
        EXPECT_TRUE(info.hasShape);
        EXPECT_EQ(info.shapeType, DocHelper1::kPictureFrameShapeType);
        EXPECT_EQ(info.spid, 1030u);
        EXPECT_EQ(info.pib, 3u);
        EXPECT_EQ(info.imageType, c.type);
        EXPECT_FALSE(info.compressed);
        ASSERT_EQ(info.blipLength, 40u);
        // blipOffset counts from the start of the stream, not from the start of the record, so it
        // already includes the 13 filler bytes.
        std::vector<uint8_t> blip(stream.begin() + info.blipOffset, stream.begin() + info.blipOffset + info.blipLength);
        EXPECT_EQ(blip, DOCDrawingBytes(c.type, 40));
    }
    // An inline shape's record: the shape, its size as the goal, no blip.
    std::vector<uint8_t> shape;
    ASSERT_TRUE(DocHelper1::PictureFromShape(8, 2160, 720, 1031, shape));
    DOCPictureInfo info;
    ASSERT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(shape), 0, info), DocHelper1::ReadResult::kOk);
    EXPECT_EQ(info.lcb, shape.size());
    EXPECT_EQ(info.dxaGoal, 2160);
    EXPECT_EQ(info.dyaGoal, 720);
    // A shape's goal is already its final size, so its horizontal scale is the neutral 1000: 2160
    // twips stays 1.5 inches.
    EXPECT_EQ(info.mx, 1000);
    EXPECT_EQ(info.shapeType, 8);
    EXPECT_EQ(info.spid, 1031u);
    EXPECT_EQ(info.blipLength, 0u);
    EXPECT_EQ(info.imageType, 0);
}

// Covers each refusal: image kinds without a blip form, a picture without data, shape type 0, the
// picture frame type given as a plain shape, and a zero or negative size. The vector starts with
// known bytes so that a partial write before a refusal would show.
TEST(DOCPictures, KindsNoBlipHoldsAreRefused)
{
    std::vector<uint8_t> record { 1, 2, 3 };
    EXPECT_FALSE(DocHelper1::PictureFromImage(*DOCDrawingPicture(ImageAttributes1::kImageGIF), 1, 1, record));
    EXPECT_FALSE(DocHelper1::PictureFromImage(*DOCDrawingPicture(ImageAttributes1::kImageNone), 1, 1, record));
    EXPECT_FALSE(DocHelper1::PictureFromImage(
        *DOCDrawingPicture(ImageAttributes1::kImagePNG, 1440, 1440, 1000, 0), 1, 1, record));
    EXPECT_FALSE(DocHelper1::PictureFromShape(0, 100, 100, 1, record));
    EXPECT_FALSE(DocHelper1::PictureFromShape(DocHelper1::kPictureFrameShapeType, 100, 100, 1, record));
    EXPECT_FALSE(DocHelper1::PictureFromShape(8, 0, 100, 1, record));
    EXPECT_FALSE(DocHelper1::PictureFromShape(8, 100, -5, 1, record));
    EXPECT_EQ(record, (std::vector<uint8_t> { 1, 2, 3 })) << "a refusal leaves the record alone";

    // The model's kinds as shape records: those without a shape type of
    // their own have none.
    const std::pair<int, uint16_t> kinds[] = { { 3, 20 }, { 4, 34 }, { 6, 3 }, { 8, 1 }, { 11, 4 }, { 16, 13 },
        { 29, 11 }, { 50, 109 }, { 51, 177 }, { 10, 0 }, { 15, 0 }, { 52, 0 }, { 2, 0 }, { -1, 0 } };
    // The model's shape kinds and the record's shape types are separate numberings: model kind 8
    // becomes record type 1, while PictureFromShape takes a record type directly. A result of 0
    // means no counterpart, and PictureFromShape refuses that value.
    for (const auto& [kind, msospt] : kinds)
        EXPECT_EQ(DocHelper1::MSOSPTFromShapeType(kind), msospt) << kind;
}

// Starts from one valid record and damages a copy in each step, so every result can be traced to a
// single change. The reason is checked as well as the failure, because callers can tell a short
// stream from a malformed record.
TEST(DOCPictures, HostileRecordsFailWithTheirReason)
{
    std::vector<uint8_t> record;
    ASSERT_TRUE(DocHelper1::PictureFromImage(*DOCDrawingPicture(ImageAttributes1::kImageEMF), 1025, 1, record));
    DOCPictureInfo info;
    // Every truncation: the PICF or the record runs past the bytes.
    for (size_t size = 0; size < record.size(); ++size) {
        std::vector<uint8_t> cut(record.begin(), record.begin() + size);
        // Even a cut inside the drawing has to count as truncation and not as a bad drawing, so
        // the record's claimed length must be held against the available bytes before its shape
        // records are judged.
        DocHelper1::ReadResult result = DocHelper1::ReadPicture(DOCDrawingSpan(cut), 0, info);
        EXPECT_EQ(result, DocHelper1::ReadResult::kTruncated) << size;
    }
    EXPECT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(record), static_cast<uint32_t>(record.size()), info),
        DocHelper1::ReadResult::kTruncated);
    // The largest position tests the bounds arithmetic: in 32 bits, 4294967295 + 68 wraps to 67,
    // which would look like a position inside the stream.
    EXPECT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(record), UINT32_MAX, info), DocHelper1::ReadResult::kTruncated);

    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        DocHelper1::ReadResult result;
    };
    // Offsets count from the start of the record, and values are little-endian. The length is at 0
    // and the header size at 4. After the 68-byte header comes the container's 8-byte record
    // header, with its length at 68 + 4; its first child's header starts at 68 + 8, which puts
    // that length at 68 + 12.
    const std::vector<Case> cases = {
        { "header size 67", 4, { 67, 0 }, DocHelper1::ReadResult::kBadHeader },
        { "lcb smaller than the header", 0, { 10, 0, 0, 0 }, DocHelper1::ReadResult::kBadHeader },
        { "lcb past the bytes", 0, { 0xFF, 0xFF, 0xFF, 0xFF }, DocHelper1::ReadResult::kTruncated },
        // The shape container claims more than the record holds.
        { "container past the record", 68 + 4, { 0xFF, 0xFF, 0xFF, 0x7F }, DocHelper1::ReadResult::kBadDrawing },
        // The shape record claims more than its container holds.
        { "shape record past its container", 68 + 12, { 0xFF, 0, 0, 0 }, DocHelper1::ReadResult::kBadDrawing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = record;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(bad), 0, info), c.result);
    }
    // Every single byte changed: no read strays out of the record.
    for (size_t at = 0; at < record.size(); ++at) {
        // Zero, the largest positive signed byte and all bits set push length fields to small,
        // large and negative-looking values. The outcome isn't fixed, since many changed bytes
        // still leave a readable record; what must hold is the bounds of each successful read.
        for (uint8_t value : { uint8_t { 0 }, uint8_t { 0x7F }, uint8_t { 0xFF } }) {
            std::vector<uint8_t> bad = record;
            bad[at] = value;
            if (DocHelper1::ReadPicture(DOCDrawingSpan(bad), 0, info) == DocHelper1::ReadResult::kOk) {
                ASSERT_LE(info.lcb, bad.size());
                // The sum is taken in 64 bits so that a huge offset and length can't wrap into
                // range. Comparing it with lcb works here because the record starts at 0.
                ASSERT_LE(static_cast<uint64_t>(info.blipOffset) + info.blipLength, info.lcb) << at;
            }
        }
    }
}

// ---- The data stream walk ----

TEST(DOCPictures, DataStreamWalkLaysOutRecordsWhereTheCHPXsPoint)
{
    DOCDrawingPage page;
    // The walks in this test write from the document tree alone, so the record model is detached
    // before anything is added.
    page.document->m_pDOCDocument = nullptr;
    // Index 1 is right after the paragraph's text run, so a second item added to the same
    // paragraph lands in front of the first one.
    auto addInline = [&](uint32_t paragraph, RefPtr<KelmoObjectBase> graphic, double width, double height) {
        Ref<InlineItem> item = InlineItem::Create();
        item->SetGraphic_(graphic.get());
        item->SetWidth_(width);
        item->SetHeight_(height);
        page.paragraphs[paragraph]->AddObject_(item.get(), 1);
        return item;
    };
    Ref<KelmoImage> first = KelmoImage::Create(nullptr, KSTR("rect"));
    first->SetImage(DOCDrawingPicture(ImageAttributes1::kImagePNG).get());
    Ref<KelmoImage> second = KelmoImage::Create(nullptr, KSTR("rect"));
    // Its size, ratio and 300-byte length differ from the first picture's, so the checks below can
    // tell the two records apart by content.
    second->SetImage(DOCDrawingPicture(ImageAttributes1::kImageJPEG, 1440, 720, 1000, 300).get());
    Ref<InlineItem> a = addInline(0, first.get(), 1, 0.5);
    Ref<InlineItem> b = addInline(1, DorvelRectangle::Create(nullptr, KSTR("rect")), 1.5, 0.5);
    Ref<InlineItem> c = addInline(1, second.get(), 1, 0.5);
    page.content->ClearCache();

    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(0);
    // This walk has to run before the CHPX walk. It writes the records and leaves each one's
    // position in its item's save/load cookie; the CHPX walk isn't given the stream and depends on
    // those positions.
    DataStreamDocumentIterator1 walk(*stream);
    page.content->Iterate(walk);
    // The inline rectangle counts too: it gets a record of its own, just without a blip.
    EXPECT_EQ(walk.GetPictureCount(), 3u);
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    std::vector<uint8_t> data(bytes, bytes + count);

    // The CHPX walk puts each record's position on its picture character.
    std::vector<Ref<CHPX>> chpxs;
    CHPXDocumentIterator1 chpxWalk(chpxs, 0x400, false, nullptr);
    page.content->Iterate(chpxWalk);
    std::vector<uint32_t> locations;
    for (const Ref<CHPX>& chpx : chpxs) {
        uint32_t location = 0;
        // Runs without this property are ordinary text and are passed over. A run that has it must
        // cover exactly one character, or neighbouring text would be taken for a picture as well.
        if (DocHelper::GetSPRMValue(chpx->m_pSPRMs, 0x6A03, &location)) {
            EXPECT_EQ(chpx->m_fcMax - chpx->m_fcMin, 1u);
            locations.push_back(location);
        }
    }
    std::vector<uint32_t> cookies;
    // The cookies are collected in document order rather than creation order, to line up with the
    // locations from the CHPX walk.
    for (InlineItem* item : { a.get(), c.get(), b.get() }) {
        auto* holder = dynamic_cast<ImageDataHolder*>(item->GetSaveLoadCookie());
        ASSERT_NE(holder, nullptr);
        cookies.push_back(holder->m_position);
    }
    // Document order: a, then b and c in the second paragraph (c at 1, b
    // pushed to 2).
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0], 0u);
    EXPECT_EQ(locations[0], cookies[0]);
    EXPECT_EQ(locations[1], cookies[1]);
    EXPECT_EQ(locations[2], cookies[2]);

    DOCPictureInfo info;
    // The running sum of record lengths must hit each location exactly and finish at the stream's
    // size, which rules out gaps, overlaps and stray bytes at the end.
    uint32_t at = 0;
    for (uint32_t location : locations) {
        ASSERT_EQ(location, at) << "records follow each other";
        ASSERT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(data), location, info), DocHelper1::ReadResult::kOk);
        at += info.lcb;
    }
    EXPECT_EQ(at, data.size());
    ASSERT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(data), locations[1], info), DocHelper1::ReadResult::kOk);
    EXPECT_EQ(info.imageType, ImageAttributes1::kImageJPEG);
    EXPECT_EQ(info.blipLength, 300u);
    EXPECT_EQ(info.dxaGoal, 1440);
    ASSERT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(data), locations[2], info), DocHelper1::ReadResult::kOk);
    EXPECT_EQ(info.shapeType, 1);
    // The shape was added 1.5 by 0.5 inches, and at 1440 twips to the inch that is 2160 by 720.
    EXPECT_EQ(info.dxaGoal, 2160);
    EXPECT_EQ(info.dyaGoal, 720);

    // The data stream in a compound file, read by olefile.
    Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
    CompoundFileStream* dataStream = file->CreateCompoundFileStream(KSTR("Data"));
    ASSERT_TRUE(dataStream->SetData(Data::Create(data)));
    RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(*file);
    ASSERT_TRUE(written);
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("kelmo-doc-data-" + std::to_string(::getpid()) + ".doc");
    {
        // The enclosing block closes the stream, which flushes the file before the script opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written->Bytes()), written->Length());
    }
    std::string command = "/usr/bin/python3 '" + DOCDrawingScript() + "' check '" + path.string() + "'";
    for (uint32_t location : locations) {
        ASSERT_EQ(DocHelper1::ReadPicture(DOCDrawingSpan(data), location, info), DocHelper1::ReadResult::kOk);
        // Each record is passed as position:length, for example 0:lcb for the first one, so the
        // script has the expected layout to compare with.
        command += " " + std::to_string(location) + ":" + std::to_string(info.lcb);
    }
    int status = 0;
    std::string said = DOCDrawingShell(command + " 2>&1", &status);
    // Removed before the status is looked at, so neither a skip nor a failure leaves the file
    // behind.
    std::filesystem::remove(path);
    if (status == 77)
        GTEST_SKIP() << said;
    EXPECT_EQ(status, 0) << said;
}

// A GIF has no blip form, so PictureFromImage refuses it. The walk must turn that refusal into an
// exception; going on quietly would save a document whose picture is lost.
TEST(DOCPictures, DataStreamWalkRaisesWriteErrorForAPictureItCannotWrite)
{
    DOCDrawingPage page;
    page.document->m_pDOCDocument = nullptr;
    Ref<KelmoImage> gif = KelmoImage::Create(nullptr, KSTR("rect"));
    gif->SetImage(DOCDrawingPicture(ImageAttributes1::kImageGIF).get());
    Ref<InlineItem> item = InlineItem::Create();
    item->SetGraphic_(gif.get());
    page.paragraphs[0]->AddObject_(item.get(), 0);
    page.content->ClearCache();
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(0);
    DataStreamDocumentIterator1 walk(*stream);
    // The exception is caught by hand because its name is checked, not just its type. Reaching the
    // line after the walk counts as a failure.
    try {
        page.content->Iterate(walk);
        ADD_FAILURE() << "no exception";
    } catch (const EngineException& error) {
        EXPECT_EQ(error.Name(), "Write Error");
    }
}

// The record model here is a fresh one handed to the walk, not attached to the document, so what
// it holds afterwards came from the walk.
TEST(DOCPictures, CHPXWalkGivesEachFloatingPictureItsAnchorRecordAndStoreEntry)
{
    DOCDrawingPage page;
    page.document->m_pDOCDocument = nullptr;
    auto addAnchor = [&](uint32_t paragraph, uint32_t index, Ref<KelmoObjectBase> graphic) {
        Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
        // The item is created with its anchor and the anchor is then given the item. Both links
        // are set before the anchor enters the paragraph.
        Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
        item->SetGraphic_(graphic.get());
        anchor->SetFloatingItem_(item.get());
        page.paragraphs[paragraph]->AddObject_(anchor.get(), index);
        return anchor;
    };
    Ref<KelmoImage> picture = KelmoImage::Create(nullptr, KSTR("rect"));
    picture->SetImage(DOCDrawingPicture(ImageAttributes1::kImagePNG).get());
    // The arguments are edges, not a size: left 0.25 and right 1.75 inches become 360 and 2520
    // twips, a width of 2160. Top 0.5 and bottom 1.5 become 720 and 2160, a height of 1440.
    picture->SetExtent_(0.25, 0.5, 1.75, 1.5);
    Ref<DorvelRectangle> rectangle = DorvelRectangle::Create(nullptr, KSTR("rect"));
    Ref<ObjectAnchor> shape = addAnchor(0, 1, rectangle);
    Ref<ObjectAnchor> floating = addAnchor(1, 1, picture);
    page.content->ClearCache();

    Ref<DOCDocument> doc = DOCDocument::Create();
    std::vector<Ref<CHPX>> chpxs;
    CHPXDocumentIterator1 walk(chpxs, 0, false, nullptr);
    walk.SetDOCDocument(doc.get());
    page.content->Iterate(walk);
    // "abcd", the shape's anchor, the mark; "efgh", the picture's anchor.
    DocumentDOCBacking::ShapeAnchorRecord* spa = doc->FindMainDocumentSpa(10);
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(spa->left, 360);
    EXPECT_EQ(spa->top, 720);
    EXPECT_EQ(spa->right, 360 + 2160);
    EXPECT_EQ(spa->bottom, 720 + 1440);
    EXPECT_EQ(doc->FindMainDocumentSpa(4), nullptr) << "a shape's anchor gets its character only";
    ASSERT_EQ(doc->GetBlipStore().size(), 1u);
    ASSERT_EQ(doc->GetItemEdits().size(), 1u);
    // The picture must point at the very container object recorded in the edit, since later
    // changes find the record through it. The rectangle got no record and so has no container.
    EXPECT_EQ(picture->m_pGroupOrShapeContainer.get(), doc->GetItemEdits()[0].object.get());
    EXPECT_EQ(rectangle->m_pGroupOrShapeContainer, nullptr);
    // Both anchors' characters are special characters.
    uint32_t special = 0;
    // A null output pointer asks only whether the property is present. The shape's anchor counts
    // here although it has no anchor record.
    for (const Ref<CHPX>& chpx : chpxs)
        special += DocHelper::GetSPRMValue(chpx->m_pSPRMs, 0x0855, nullptr) ? 1 : 0;
    EXPECT_EQ(special, 2u);
}

// ---- The corpus's DOC files ----

TEST(DOCPictures, CorpusPictureRecordsReadAsOlefileReadsThem)
{
    const std::string corpus = DOCDrawingCorpusDir();
    const char* files[] = { "poi/document/testPictures.doc", "poi/document/Picture_Alternative_Text.doc",
        "poi/document/header_image.doc", "poi/document/vector_image.doc", "poi/document/FloatingPictures.doc",
        "poi/document/pictures_escher.doc" };
    // Files that aren't there are passed over. The test skips if none was found; otherwise enough
    // records must have been compared, so an empty scan can't pass as success.
    uint32_t compared = 0;
    uint32_t present = 0;
    for (const char* name : files) {
        SCOPED_TRACE(name);
        std::string path = corpus + "/" + name;
        if (corpus.empty() || !std::filesystem::exists(path))
            continue;
        ++present;
        int status = 0;
        std::string lines
            = DOCDrawingShell("/usr/bin/python3 '" + DOCDrawingScript() + "' scan '" + path + "'", &status);
        if (status == 77)
            GTEST_SKIP() << lines;
        ASSERT_EQ(status, 0) << lines;
        RefPtr<String> filePath = String::CreateFromUTF8(path);
        uint32_t length = 0;
        RefPtr<Data> data = CompoundFileHelper::ReadStreamFromCompoundFile(filePath.get(), KSTR("\\Data"), &length);
        ASSERT_TRUE(data);
        // The span borrows the bytes held by data, which lives until the end of this file's turn
        // in the loop.
        std::span<const uint8_t> stream(data->Bytes(), data->Length());
        std::istringstream in(lines);
        uint32_t position, lcb, cbHeader, mm;
        int32_t dxa, dya;
        uint32_t mx, my;
        // The script prints one record per line as eight numbers in this order; reading stops at
        // the first line that doesn't fit.
        while (in >> position >> lcb >> cbHeader >> mm >> dxa >> dya >> mx >> my) {
            SCOPED_TRACE(position);
            DOCPictureInfo info;
            DocHelper1::ReadResult result = DocHelper1::ReadPicture(stream, position, info);
            // The scan can list positions whose header is malformed, and the reader has to refuse
            // them for the same reason. This test comes before the length test because a bad
            // header takes precedence when both apply.
            if (cbHeader != DocHelper1::kPICFSize || lcb < cbHeader) {
                EXPECT_EQ(result, DocHelper1::ReadResult::kBadHeader);
                continue;
            }
            if (static_cast<uint64_t>(position) + lcb > stream.size()) {
                EXPECT_EQ(result, DocHelper1::ReadResult::kTruncated);
                continue;
            }
            ASSERT_EQ(result, DocHelper1::ReadResult::kOk);
            EXPECT_EQ(info.lcb, lcb);
            EXPECT_EQ(info.mm, mm);
            EXPECT_EQ(info.dxaGoal, dxa);
            EXPECT_EQ(info.dyaGoal, dya);
            EXPECT_EQ(info.mx, mx);
            EXPECT_EQ(info.my, my);
            ++compared;
            if (mm != DocHelper1::kMMShape || !info.blipLength)
                continue;
            // The blip's bytes begin as their kind's files do.
            const uint8_t* blip = stream.data() + info.blipOffset;
            // Checked before any blip byte is read, and in 64 bits so that the sum can't wrap.
            ASSERT_LE(static_cast<uint64_t>(info.blipOffset) + info.blipLength, stream.size());
            if (info.imageType == ImageAttributes1::kImagePNG) {
                // The name starts at the second byte of a PNG signature, after 0x89.
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(blip) + 1, 3), "PNG");
            } else if (info.imageType == ImageAttributes1::kImageJPEG) {
                EXPECT_TRUE(blip[0] == 0xFF && blip[1] == 0xD8);
            }
        }
    }
    if (present == 0)
        GTEST_SKIP() << "corpus is missing";
    EXPECT_GT(compared, 8u);
}

// ---- Model edits on a DOC-backed document ----

TEST(DOCDrawings, NewDrawingsReachTheRecordModelAndUndoThroughIt)
{
    // Each case gives one way to add a drawing, the edit it must record and, for floating ones,
    // the expected rectangle in twips. The inline cases leave the rectangle at zero and it isn't
    // read for them.
    struct Case {
        const char* name;
        std::function<BaseChildObject1*(Document1&, DocumentPosition&)> insert;
        DOCDocument::ItemEdit::Kind kind;
        // The anchor rectangle (left, top, width, height), floating only.
        int16_t rect[4];
    };
    const std::vector<Case> cases = {
        { "an inline picture",
            [](Document1& d, DocumentPosition& p) {
                return d.InsertImage(p, *DOCDrawingPicture(ImageAttributes1::kImagePNG));
            },
            DOCDocument::ItemEdit::kInsertInlinePicture, {} },
        { "an inline 1.5 x 0.5 in shape",
            [](Document1& d, DocumentPosition& p) { return d.InsertShape(p, 8, 1.5, 0.5); },
            DOCDocument::ItemEdit::kInsertInlineShape, {} },
        { "a floating 1.5 x 1 in picture at (0.25, 0.5)",
            [](Document1& d, DocumentPosition& p) {
                Ref<ImageAttributes1> picture = DOCDrawingPicture(ImageAttributes1::kImageJPEG, 2160, 1440, 1000);
                // The helper would set the vertical ratio to 1100 and make the height 1440 * 1100
                // / 1000 = 1584. Setting it to 1000 keeps the expected 1440.
                picture->m_usYRatio = 1000;
                return d.AddFloatingImage(p, 0.25, 0.5, *picture);
            },
            DOCDocument::ItemEdit::kInsertFloatingImage, { 360, 720, 2160, 1440 } },
        { "a floating pentagon",
            [](Document1& d, DocumentPosition& p) { return d.AddFloatingShape(12, p, 1, 2, 1.5, 0.25); },
            DOCDocument::ItemEdit::kInsertFloatingShape, { 1440, 2880, 2160, 360 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOCDrawingPage page;
        // An anchor further on moves up by the new character.
        page.doc->AddShapeAnchor_(7, DocumentDOCBacking::ShapeAnchorRecord { 1, 2, 3, 4, 0, 0, 3, true });
        // Offset 2 lies between "b" and "c", ahead of the anchor placed at 7. One inserted
        // character must therefore move that anchor to 8, and its wr value of 3 shows it is the
        // same record.
        RefPtr<DocumentPosition> at = page.document->GetOffsetPosition(2);
        uint32_t before = page.UndoCount();
        BaseChildObject1* node = c.insert(*page.document, *at);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(page.UndoCount(), before + 1);
        EXPECT_EQ(node->GetDOCOffset(), 2u);
        std::vector<DOCDocument::ItemEdit> edits = page.TakeEdits();
        // Further edits may follow, but the insertion has to come first.
        ASSERT_GE(edits.size(), 1u);
        EXPECT_EQ(edits[0].kind, c.kind);
        EXPECT_EQ(edits[0].cp, 2u);
        EXPECT_EQ(page.doc->FindMainDocumentSpa(7), nullptr);
        ASSERT_NE(page.doc->FindMainDocumentSpa(8), nullptr);
        EXPECT_EQ(page.doc->FindMainDocumentSpa(8)->wr, 3);

        bool floating = node->IsKind(NodeKind::ObjectAnchor);
        if (!floating) {
            // The record the character points at, read back.
            DOCPictureInfo info;
            // For an inline item the edit's value is the record's position in the data stream, and
            // its other field is the shape id written into that record.
            ASSERT_EQ(DocHelper1::ReadPicture(
                          DOCDrawingSpan(page.doc->GetDataStream()), static_cast<uint32_t>(edits[0].value), info),
                DocHelper1::ReadResult::kOk);
            EXPECT_EQ(info.spid, edits[0].other);
            auto& item = static_cast<InlineItem&>(*node);
            if (c.kind == DOCDocument::ItemEdit::kInsertInlinePicture) {
                EXPECT_EQ(info.imageType, ImageAttributes1::kImagePNG);
                EXPECT_EQ(info.blipLength, 40u);
                // Goal times scale must match the item's width in the tree: 2880 * 500 / 1000 =
                // 1440 twips, for an item one inch wide.
                EXPECT_EQ(info.dxaGoal * info.mx / 1000, std::lround(item.GetWidth() * 1440));
            } else {
                EXPECT_EQ(info.shapeType, 1) << "the rectangle's shape type";
                EXPECT_EQ(info.dxaGoal, 2160);
                EXPECT_EQ(info.dyaGoal, 720);
            }
        } else {
            auto& anchor = static_cast<ObjectAnchor&>(*node);
            DocumentDOCBacking::ShapeAnchorRecord* spa = page.doc->FindMainDocumentSpa(2);
            ASSERT_NE(spa, nullptr);
            EXPECT_EQ(spa->left, c.rect[0]);
            EXPECT_EQ(spa->top, c.rect[1]);
            EXPECT_EQ(spa->right - spa->left, c.rect[2]);
            EXPECT_EQ(spa->bottom - spa->top, c.rect[3]);
            EXPECT_EQ(spa->wr, DocHelper1::WrapTypeToWR(anchor.GetFloatingItem()->GetWrapType()));
            EXPECT_FALSE(spa->fBelowText);
            // The shape is addressed by the container the model made.
            auto* shape = DynamicCast<KelmoGraphicObjectBase>(anchor.GetFloatingItem()->GetGraphic());
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->m_pGroupOrShapeContainer.get(), edits[0].object.get());
            bool picture = c.kind == DOCDocument::ItemEdit::kInsertFloatingImage;
            auto* container = DynamicCast<OfficeArtSpContainer>(edits[0].object.get());
            ASSERT_TRUE(container && container->GetShapeProp());
            // The instance of the shape record is its shape type: 75 for a picture frame, and 56
            // for the pentagon, which the model calls kind 12.
            EXPECT_EQ(container->GetShapeProp()->GetInstance(), picture ? 75 : 56);
            EXPECT_EQ(container->GetShapeProp()->spid, edits[0].other);
            EXPECT_EQ(page.doc->GetBlipStore().size(), picture ? 1u : 0u);
            // Placement mirrors now find the record.
            anchor.GetFloatingItem()->DoSetBelowText(true);
            EXPECT_TRUE(page.doc->FindMainDocumentSpa(2)->fBelowText);
        }

        // Undo takes it out of the record model; redo writes it again.
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(node->GetParent(), nullptr);
        EXPECT_EQ(page.doc->FindMainDocumentSpa(2) != nullptr, false);
        EXPECT_NE(page.doc->FindMainDocumentSpa(7), nullptr);
        EXPECT_EQ(page.doc->GetBlipStore().size(), 0u);
        ASSERT_TRUE(page.Redo());
        EXPECT_NE(node->GetParent(), nullptr);
        // This batch holds the edits of both the undo and the redo, so the insertion is searched
        // for by kind instead of being expected first.
        edits = page.TakeEdits();
        auto inserted = std::find_if(edits.begin(), edits.end(), [&c](const auto& e) { return e.kind == c.kind; });
        ASSERT_NE(inserted, edits.end());
        EXPECT_EQ(inserted->cp, 2u);
        EXPECT_NE(page.doc->FindMainDocumentSpa(8), nullptr);
    }
}

// Every conversion changes the text and the drawing records together, so the checks look at the
// undo list, the text calls, the item edits and the anchor records. A refusal has to leave all of
// them as they were.
TEST(DOCDrawings, ConversionsReachTheRecordModelOrAreRefusedBeforeAnythingGoes)
{
    // Inline picture to floating and back, each one undoable step.
    {
        DOCDrawingPage page;
        RefPtr<DocumentPosition> at = page.document->GetOffsetPosition(1);
        InlineItem* item = page.document->InsertImage(*at, *DOCDrawingPicture(ImageAttributes1::kImagePNG));
        ASSERT_NE(item, nullptr);
        // Drops the edits of the insertion, so that edits[0] below belongs to the conversion.
        page.TakeEdits();
        uint32_t before = page.UndoCount();
        ObjectAnchor* anchor = item->ConvertToFloatingItem(0.5, 0.25);
        ASSERT_NE(anchor, nullptr);
        EXPECT_GT(page.UndoCount(), before);
        std::vector<recording::TextCall> text = page.doc->textCalls;
        ASSERT_FALSE(text.empty());
        // Text calls are recorded apart from item edits. This shows that the inline picture's
        // character was deleted at 1, but not where that falls relative to the floating insertion.
        EXPECT_EQ(text.back().kind, recording::TextCall::kDeleteContent);
        EXPECT_EQ(text.back().cp, 1u);
        std::vector<DOCDocument::ItemEdit> edits = page.TakeEdits();
        ASSERT_FALSE(edits.empty());
        EXPECT_EQ(edits[0].kind, DOCDocument::ItemEdit::kInsertFloatingImage);
        EXPECT_EQ(edits[0].cp, 1u);
        DocumentDOCBacking::ShapeAnchorRecord* spa = page.doc->FindMainDocumentSpa(1);
        ASSERT_NE(spa, nullptr);
        // The requested place of 0.5 by 0.25 inches is 720 by 360 twips.
        EXPECT_EQ(spa->left, 720);
        EXPECT_EQ(spa->top, 360);
        EXPECT_EQ(spa->right - spa->left, std::lround(item->GetWidth() * 1440));

        // Noted before converting back: a single undo must return to exactly this count, which
        // proves that the deletion and the insertion form one step.
        uint32_t floated = page.UndoCount();
        InlineItem* back = anchor->GetFloatingItem()->ConvertToInlineItem();
        ASSERT_NE(back, nullptr);
        edits = page.TakeEdits();
        ASSERT_GE(edits.size(), 2u);
        // The floating item has to go before the inline picture is written, because both use the
        // character at 1.
        EXPECT_EQ(edits[0].kind, DOCDocument::ItemEdit::kDeleteFloatingItem);
        EXPECT_EQ(edits[1].kind, DOCDocument::ItemEdit::kInsertInlinePicture);
        EXPECT_EQ(edits[1].cp, 1u);
        EXPECT_EQ(page.doc->FindMainDocumentSpa(1), nullptr);
        // An inline picture keeps its bytes in its data stream record, so the entry the floating
        // picture had in the blip store must be gone.
        EXPECT_TRUE(page.doc->GetBlipStore().empty());
        DOCPictureInfo info;
        ASSERT_EQ(DocHelper1::ReadPicture(
                      DOCDrawingSpan(page.doc->GetDataStream()), static_cast<uint32_t>(edits[1].value), info),
            DocHelper1::ReadResult::kOk);
        EXPECT_EQ(info.blipLength, 40u);

        // One undo: floating again, its anchor record back at its character.
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(page.UndoCount(), floated);
        EXPECT_EQ(back->GetParent(), nullptr);
        EXPECT_NE(anchor->GetParent(), nullptr);
        EXPECT_NE(page.doc->FindMainDocumentSpa(1), nullptr);
    }
    // A floating item the record model cannot hold inline or a placement
    // past 16-bit twips: refused with nothing changed.
    {
        DOCDrawingPage page;
        RefPtr<DocumentPosition> at = page.document->GetOffsetPosition(1);
        InlineItem* item = page.document->InsertImage(*at, *DOCDrawingPicture(ImageAttributes1::kImagePNG));
        ASSERT_NE(item, nullptr);
        page.TakeEdits();
        // TakeEdits covers item edits only, so text calls are compared by their number.
        size_t textEdits = page.doc->textCalls.size();
        uint32_t before = page.UndoCount();
        // The left edge, 22.5 * 1440 = 32400 twips, would still fit in 16 signed bits. Adding the
        // picture's width of 1440 puts the right edge at 33840, past 32767, so both edges have to
        // be checked before the inline item is removed.
        EXPECT_EQ(item->ConvertToFloatingItem(22.5, 0), nullptr);
        EXPECT_EQ(page.UndoCount(), before);
        EXPECT_NE(item->GetParent(), nullptr);
        EXPECT_TRUE(page.TakeEdits().empty());
        EXPECT_EQ(page.doc->textCalls.size(), textEdits);
    }
}
