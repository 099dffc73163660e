// A sheet's background picture: the background view's cases (a second
// picture, none after one, never a hit), then workbooks made by the test
// with lxml and PIL: an XLSX sheet whose picture element names a 40 x 30
// PNG, and hostile ones (a PNG declaring 100,000 x 100,000 pixels, a zlib
// bomb, a truncated JPEG, a relationship to a missing part or out of the
// package). The reader gives the picture or none, the window render shows
// the PNG tiled under empty cells exactly as PIL tiles it, and saving keeps
// the image part byte for byte.

#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "App/Classes/UI/Grid/GridBackground.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"
#include "tests/TestDirs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace kelmo;
namespace fs = std::filesystem;

namespace sheet_background_test {

// Makes workbooks with a background picture by running a Python script once, then checks how the
// engine reads, draws and saves them. Every shell command goes through the quoting and running
// helpers at the top. The suite fixture owns one temporary folder that its tests share: they open
// workbooks there, write saved copies beside them, and ask Python again for package parts, pixels
// or stream bytes as an independent answer. The first test needs none of this and drives the
// background view directly with PNGs encoded in memory. Without the Python packages the fixture's
// tests are skipped.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the command to its end and returns its standard output. Error text is included just where
// the command itself ends in 2>&1. The status is what pclose gives, zero for a clean exit, or -1
// when the pipe could not be opened.
std::string RunShell(const std::string& command, int* status)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe) {
        *status = -1;
        return out;
    }
    std::array<char, 4096> chunk;
    // The loop ends at the first read of zero bytes. Appending with the count rather than as a C
    // string keeps zero bytes in the output.
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        out.append(chunk.data(), n);
    *status = ::pclose(pipe);
    return out;
}

// Makes DIR/NAME.xlsx for each kind: openpyxl's workbook of two sheets,
// then lxml adds the first sheet's picture element, its relationship and
// the image part; PIL makes the 40 x 30 PNG (tile.png beside them).
const char kFixtures[] = R"PY(
import io, os, sys, zipfile, zlib, struct
from lxml import etree
from PIL import Image
import openpyxl

out = sys.argv[1]
tile = Image.new("RGB", (40, 30))
for y in range(30):
    for x in range(40):
        tile.putpixel((x, y), (200 + (x * 11) % 56, 120 + (y * 7) % 100, (x * y) % 256))
tile.save(os.path.join(out, "tile.png"))
png = open(os.path.join(out, "tile.png"), "rb").read()

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

huge = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 100000, 100000, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(b"\0" * 1000)) + chunk(b"IEND", b"")
bomb = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8000, 8000, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(b"\0" * (60 << 20), 9)) + chunk(b"IEND", b"")
jpeg = io.BytesIO()
tile.save(jpeg, "JPEG")
truncated = jpeg.getvalue()[: len(jpeg.getvalue()) // 3]

kinds = {
    "picture": ("../media/image1.png", "xl/media/image1.png", png),
    "huge": ("../media/image1.png", "xl/media/image1.png", huge),
    "bomb": ("../media/image1.png", "xl/media/image1.png", bomb),
    "truncated": ("../media/image1.jpeg", "xl/media/image1.jpeg", truncated),
    "missing": ("../media/nothere.png", None, None),
    "escape": ("../../../../etc/image1.png", None, None),
}
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
for name, (target, part, data) in kinds.items():
    book = openpyxl.Workbook()
    first = book.active
    first.title = "Pictured"
    first["B2"] = "filled"
    book.create_sheet("Plain")["A1"] = 1
    plain = io.BytesIO()
    book.save(plain)
    src = zipfile.ZipFile(io.BytesIO(plain.getvalue()))
    with zipfile.ZipFile(os.path.join(out, name + ".xlsx"), "w", zipfile.ZIP_DEFLATED) as dst:
        names = src.namelist()
        for item in names:
            body = src.read(item)
            if item == "xl/worksheets/sheet1.xml":
                root = etree.fromstring(body)
                ns = root.nsmap[None]
                picture = etree.SubElement(root, "{%s}picture" % ns, nsmap={"r": R})
                picture.set("{%s}id" % R, "rIdBg")
                # The schema's place: before the table parts and extLst.
                for later in ("tableParts", "extLst"):
                    found = root.find("{%s}%s" % (ns, later))
                    if found is not None:
                        found.addprevious(picture)
                        break
                body = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
            if item == "[Content_Types].xml":
                root = etree.fromstring(body)
                ns = root.nsmap[None]
                for ext, mime in (("png", "image/png"), ("jpeg", "image/jpeg")):
                    if not any(d.get("Extension") == ext for d in root):
                        e = etree.SubElement(root, "{%s}Default" % ns)
                        e.set("Extension", ext)
                        e.set("ContentType", mime)
                body = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
            dst.writestr(item, body)
        rels = etree.Element("{http://schemas.openxmlformats.org/package/2006/relationships}Relationships",
            nsmap={None: "http://schemas.openxmlformats.org/package/2006/relationships"})
        rel = etree.SubElement(rels, "{http://schemas.openxmlformats.org/package/2006/relationships}Relationship")
        rel.set("Id", "rIdBg")
        rel.set("Type", R + "/image")
        rel.set("Target", target)
        dst.writestr("xl/worksheets/_rels/sheet1.xml.rels",
            etree.tostring(rels, xml_declaration=True, encoding="UTF-8", standalone=True))
        if part:
            dst.writestr(part, data)

# An XLS: a corpus workbook's first sheet given a background record (a
# bare DIB of the tile, its core header and bottom-up BGR rows) after its
# WINDOW2, the sheets' offsets moved; the compound file made afresh.
import olefile
sys.path.insert(0, sys.argv[3])
from cfb_build import build_cfb
def dib_of(image):
    w, h = image.size
    rows = []
    for y in range(h - 1, -1, -1):
        row = b"".join(bytes((b, g, r)) for (r, g, b) in (image.getpixel((x, y)) for x in range(w)))
        rows.append(row + b"\0" * ((4 - len(row) % 4) % 4))
    return struct.pack("<IHHHH", 12, w, h, 1, 24) + b"".join(rows)

# The record's body past 8,224 bytes goes on in Continue records.
def bkhim_of(dib):
    body = struct.pack("<HHI", 9, 0, len(dib)) + dib
    out = b""
    kind = 0x00E9
    while body:
        out += struct.pack("<HH", kind, min(len(body), 8224)) + body[:8224]
        body = body[8224:]
        kind = 0x003C
    return out

stream = olefile.OleFileIO(sys.argv[2]).openstream("Workbook").read()
records, at = [], 0
while at + 4 <= len(stream):
    kind, length = struct.unpack_from("<HH", stream, at)
    records.append((at, kind, stream[at:at + 4 + length]))
    at += 4 + length
bofs = [r for r in records if r[1] == 0x0809]
first_sheet = bofs[1][0]
window2 = next(r for r in records if r[1] == 0x023E and r[0] > first_sheet)
insert_at = window2[0] + len(window2[2])

def write_xls(name, bkhim):
    out_stream = bytearray(stream[:insert_at] + bkhim + stream[insert_at:])
    for (pos, kind, raw) in records:
        if kind == 0x0085:
            offset = struct.unpack_from("<I", raw, 4)[0]
            if offset > first_sheet:
                struct.pack_into("<I", out_stream, pos + 4, offset + len(bkhim))
    open(os.path.join(out, name + ".xls"), "wb").write(build_cfb([("Workbook", bytes(out_stream))]))
    open(os.path.join(out, name + ".hex"), "w").write(bkhim.hex())

write_xls("picture", bkhim_of(dib_of(tile)))
# A 100 x 40 picture: 12,012 bytes of DIB, the record continued once.
wide = Image.new("RGB", (100, 40))
for y in range(40):
    for x in range(100):
        wide.putpixel((x, y), ((x * 5) % 256, (y * 9) % 256, (x + y) % 256))
write_xls("split", bkhim_of(dib_of(wide)))
print("made")
)PY";

// The part's bytes through python's zipfile, hex; "none" when absent.
std::string PartHex(const std::string& path, const std::string& part)
{
    // The answer keeps the newline that print adds, so an absent part reads as "none\n" and
    // callers compare with that. The status is not looked at; error text comes back as part of the
    // answer.
    int status = 0;
    return RunShell("/usr/bin/python3 -c "
            + Quoted("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                     "print(z.read(sys.argv[2]).hex() if sys.argv[2] in z.namelist() "
                     "else 'none')\n")
            + " " + Quoted(path) + " " + Quoted(part) + " 2>&1",
        &status);
}

// The folder and the workbooks are built once for the suite because the script is slow work
// compared with a test. Tests may add files to the folder but must leave the made ones as they
// are, since later tests open the same files.
class SheetBackgroundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/kelmo-sheetbackground-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable array and not a string literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        s_dir = pattern;
        int status = 0;
        // With -c, Python's argv[0] is "-c", so the script finds the output folder in argv[1],
        // this corpus workbook in argv[2] and the folder it imports cfb_build from in argv[3]. The
        // order of the arguments below must match.
        const std::string xls = (test::CorpusRoot() / "generated/gen-xls-xlwt.xls").string();
        const std::string readers = std::string(testdirs::TestSourceDir()) + "/readers";
        s_made = RunShell("/usr/bin/python3 -c " + Quoted(kFixtures) + " " + Quoted(s_dir) + " " + Quoted(xls) + " "
                + Quoted(readers) + " 2>&1",
            &status);
        // Output of a failed run is dropped, because an error text could itself contain the word
        // "made" that SetUp looks for.
        if (status != 0)
            s_made.clear();
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }
    // The script prints "made" as its last step, so finding the word means each fixture was
    // written. Any failure of the script ends in a skip and not in a failed test, a corpus
    // workbook that cannot be read included.
    void SetUp() override
    {
        if (s_made.find("made") == std::string::npos)
            GTEST_SKIP() << "python3 with openpyxl, lxml and PIL is needed to make the fixtures";
    }
    // A name is relative to the suite's folder. The read status is passed because the call takes
    // one; callers judge the result by its document and print its reason.
    static DocumentOpenResult Open(const std::string& name)
    {
        DocumentService::OpenRequest request;
        FileManager::ReadStatus unread;
        return DocumentService::OpenFile(s_dir + "/" + name, request, &unread);
    }
    // Saves the document to DIR/saved-NAME and answers the path.
    static std::string Save(ServiceDocument& document, const std::string& name)
    {
        // Same writes the document back in its own format, which the byte comparisons after a save
        // depend on. The check is an EXPECT because gtest's ASSERT macros return without a value
        // and cannot be used in a function that returns a string.
        DocumentSaveResult saved = DocumentService::Write(document, DocumentWriteFormat::Same);
        EXPECT_TRUE(saved.bytes) << saved.reason;
        const std::string path = s_dir + "/saved-" + name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Python or the engine opens it. With no bytes an empty file is written and the
        // path is still returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(saved.bytes ? saved.bytes->Bytes() : nullptr),
                saved.bytes ? std::streamsize(saved.bytes->Length()) : 0);
        return path;
    }

    // The temporary folder's path without a trailing slash; users add "/" themselves.
    static std::string s_dir;
    // What the fixture script printed, or empty when it failed or never ran.
    static std::string s_made;
};

std::string SheetBackgroundTest::s_dir;
std::string SheetBackgroundTest::s_made;

// The type is set by hand and not found from the bytes, so callers must pass PNG data.
Ref<ImageAttributes1> PictureOf(const std::vector<uint8_t>& png)
{
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    image->m_type = ImageAttributes1::kImagePNG;
    image->SetData(Data::Create(std::span<const uint8_t>(png)).get());
    return image;
}

// An opaque picture of one colour: green and blue stay at the vector's zeros, and alpha is raised
// to 255 in each pixel. The cast comes first so that the whole product is computed as size_t; 40 x
// 30 gives 4,800 bytes.
std::vector<uint8_t> SolidPNG(int w, int h, uint8_t red)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 3] = 255;
    }
    return ImageDecoder::EncodePNG(w, h, rgba);
}

TEST(GridBackground, SecondPictureNoneAfterAPictureAndNoHit)
{
    Ref<GridBackground> background = GridBackground::initWithDelegate(nullptr);
    EXPECT_FALSE(background->isUserInteractionEnabled());
    // The view starts empty, so the image view's sizes checked below come from the pictures and
    // from the content size, not from a starting frame.
    EXPECT_EQ(background->frame(), (GraphicsRect { 0, 0, 0, 0 }));
    background->setBackgroundImageAttributes(PictureOf(SolidPNG(40, 30, 10)).get());
    ASSERT_TRUE(background->imageView());
    EXPECT_EQ(background->imageView()->frame(), (GraphicsRect { 0, 0, 40, 30 }));
    // A second picture: one image view, showing it.
    background->setBackgroundImageAttributes(PictureOf(SolidPNG(16, 8, 200)).get());
    ASSERT_TRUE(background->imageView());
    EXPECT_EQ(background->subviews().size(), 1u);
    // The frame follows the new picture from 40 x 30 to 16 x 8. Together with the single subview
    // this shows that the first picture was replaced and not covered.
    EXPECT_EQ(background->imageView()->frame(), (GraphicsRect { 0, 0, 16, 8 }));
    // The content size: the origin kept.
    background->updateBackgroundImageLayoutForContentSize({ 5000, 9000 });
    EXPECT_EQ(background->imageView()->frame(), (GraphicsRect { 0, 0, 5000, 9000 }));
    // A width that is not a number and a negative height both become zero. A NaN left in the frame
    // would fail the comparison below, since NaN equals nothing.
    background->updateBackgroundImageLayoutForContentSize({ std::nan(""), -3 });
    EXPECT_EQ(background->imageView()->frame(), (GraphicsRect { 0, 0, 0, 0 }));
    // None after a picture: white, the picture's view kept.
    background->setBackgroundColor(GraphicsColor { 0, 0, 1, 1 });
    // The colour was blue just before, so the white found below must have been set by this call
    // and cannot be a leftover.
    background->setBackgroundImageAttributes(nullptr);
    ASSERT_TRUE(background->backgroundColor());
    const GraphicsColor white = *background->backgroundColor();
    EXPECT_TRUE(white.red == 1 && white.green == 1 && white.blue == 1 && white.alpha == 1);
    EXPECT_EQ(background->subviews().size(), 1u);
    // No hit, wherever.
    EXPECT_EQ(background->hitTest({ 3, 3 }, nullptr), nullptr);
    EXPECT_EQ(background->hitTest({ -3, 1e9 }, nullptr), nullptr);
    // A picture that does not decode: no image view.
    Ref<ImageAttributes1> junk = ImageAttributes1::Create();
    junk->m_type = ImageAttributes1::kImagePNG;
    // The first four bytes of a PNG signature followed by junk: the declared type and the opening
    // bytes agree, so it is the decoding that has to fail.
    const uint8_t bytes[] = { 0x89, 'P', 'N', 'G', 1, 2, 3 };
    junk->SetData(Data::Create(std::span<const uint8_t>(bytes)).get());
    background->setBackgroundImageAttributes(junk.get());
    // Unlike a null picture, which leaves the earlier image view in place, one that fails to
    // decode takes it away.
    EXPECT_EQ(background->imageView(), nullptr);
    EXPECT_TRUE(background->subviews().empty());
}

TEST_F(SheetBackgroundTest, TheReaderGivesThePictureAndSavingKeepsItsPart)
{
    DocumentOpenResult opened = Open("picture.xlsx");
    ASSERT_TRUE(opened.document) << opened.reason;
    Workbook* book = opened.document->GetWorkbook();
    ASSERT_TRUE(book);
    // Index 0 is the script's "Pictured" sheet with the picture element, index 1 is "Plain"
    // without one.
    Worksheet* pictured = book->FindWorksheetByIndex(0);
    Worksheet* plain = book->FindWorksheetByIndex(1);
    ASSERT_TRUE(pictured && plain);
    ImageAttributes1* picture = pictured->GetBackgroundImageAttributes();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->m_type, ImageAttributes1::kImagePNG);
    std::ifstream in(s_dir + "/tile.png", std::ios::binary);
    // The extra parentheses round the first iterator make this a variable; without them it would
    // be parsed as the declaration of a function.
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(picture->GetData());
    // The script put tile.png into the package unchanged, so the reader has to hand over the
    // encoded file as it stands, not a decoded or newly encoded picture.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(picture->GetData()->Bytes()), picture->GetData()->Length()), png);
    EXPECT_EQ(plain->GetBackgroundImageAttributes(), nullptr);

    // An edit elsewhere, then a save: the image part and the picture
    // element stay.
    plain->SetCellValue(2, 2, String::Create(u"edited").get(), nullptr);
    const std::string saved = Save(*opened.document, "picture.xlsx");
    EXPECT_EQ(PartHex(saved, "xl/media/image1.png"), PartHex(s_dir + "/picture.xlsx", "xl/media/image1.png"));
    // Two absent parts would also compare equal above, as "none\n" on both sides; this check rules
    // that out.
    EXPECT_NE(PartHex(saved, "xl/media/image1.png"), "none\n");
    DocumentOpenResult again = Open("saved-picture.xlsx");
    ASSERT_TRUE(again.document);
    Worksheet* reread = again.document->GetWorkbook()->FindWorksheetByIndex(0);
    ASSERT_TRUE(reread && reread->GetBackgroundImageAttributes());
    // The length is enough here, as the part's bytes were already compared above. What this adds
    // is that the saved sheet still leads to its picture.
    EXPECT_EQ(reread->GetBackgroundImageAttributes()->GetData()->Length(), png.size());
}

// Reading and decoding are told apart here. The reader may hand over bytes that are no usable
// picture; it is the screen that must end up without one.
TEST_F(SheetBackgroundTest, HostilePicturesOpenTheSheetWithoutAPictureAndAreKept)
{
    // "huge" declares ten thousand million pixels over 1,000 bytes of image data. "bomb" declares
    // 8,000 x 8,000 and inflates to 60 MiB, which at 24,001 bytes a row fills about 2,621 rows.
    // "truncated" is the first third of a JPEG. The last two have a relationship but no part, so
    // the reader has no bytes to give.
    const struct {
        const char* name;
        const char* part;
        bool readerGivesBytes;
    } kCases[] = {
        { "huge.xlsx", "xl/media/image1.png", true },
        { "bomb.xlsx", "xl/media/image1.png", true },
        { "truncated.xlsx", "xl/media/image1.jpeg", true },
        { "missing.xlsx", "xl/media/nothere.png", false },
        { "escape.xlsx", "etc/image1.png", false },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DocumentOpenResult opened = Open(c.name);
        // A bad picture must cost the picture alone and never the workbook.
        ASSERT_TRUE(opened.document) << opened.reason;
        Workbook* book = opened.document->GetWorkbook();
        ASSERT_TRUE(book);
        Worksheet* sheet = book->FindWorksheetByIndex(0);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(bool(sheet->GetBackgroundImageAttributes()), c.readerGivesBytes);
        // The screen: no picture drawn, the sheet shown.
        UITestHarness harness(UIScreenProfile::Tablet());
        // The controller gets its workbook and the view joins the window before worksheetDidLoad,
        // the same order as in the render check. The background view is looked at after that call.
        Ref<GridController> controller = GridController::Create(nullptr);
        controller->setWorkbook(book);
        Ref<WorksheetScrollView> scroll = WorksheetScrollView::initWithFrame({ 0, 0, 768, 900 });
        harness.window().addSubview(*scroll);
        scroll->setController(controller.get());
        scroll->worksheetDidLoad();
        EXPECT_EQ(scroll->backgroundView().imageView(), nullptr);
        EXPECT_TRUE(harness.render());
        // Saved: the part as it was.
        const std::string saved = Save(*opened.document, c.name);
        // For "missing" and "escape" both sides are "none\n": the save must not invent a part for
        // a target that was not there. The escaping target is looked up by the name it has once
        // its leading ".." steps are dropped.
        EXPECT_EQ(PartHex(saved, c.part), PartHex(s_dir + "/" + c.name, c.part));
        // Locals are destroyed in reverse order, the controller before the harness with its
        // window, so the view is taken out while both still exist.
        scroll->removeFromSuperview();
    }
}

// The window render: the PNG tiled from the cells' corner under empty
// cells, pixel for pixel as PIL tiles it; the filled cell and gridlines
// over it; the sheet without a picture white; switching shows and hides.
void CheckRender(const std::string& dir, DocumentOpenResult opened)
{
    ASSERT_TRUE(opened.document);
    Workbook* book = opened.document->GetWorkbook();
    UIScreenProfile profile = UIScreenProfile::Tablet();
    // At scale 1 a point is a pixel, so the grid's coordinates can be used as image coordinates
    // and a 40 x 30 picture covers exactly 40 x 30 pixels.
    profile.scale = 1;
    UITestHarness harness(profile);
    Ref<GridController> controller = GridController::Create(nullptr);
    controller->setWorkbook(book);
    controller->setWorksheetIndex(0);
    Ref<WorksheetScrollView> scroll = WorksheetScrollView::initWithFrame({ 0, 0, 768, 900 });
    harness.window().addSubview(*scroll);
    scroll->setController(controller.get());
    scroll->worksheetDidLoad();
    harness.advance(0.1);
    ASSERT_TRUE(scroll->backgroundView().imageView());
    EXPECT_FALSE(scroll->backgroundView().isHidden());
    GridView& grid = scroll->worksheetView();
    // The corner where the cells begin, past both headers. The background has to start here, and
    // the script starts its own tiling from the same two numbers.
    const double x0 = grid.getHeaderColumnWidth(), y0 = grid.getHeaderRowHeight();
    EXPECT_EQ(scroll->backgroundView().frame().x, x0);
    EXPECT_EQ(scroll->backgroundView().frame().y, y0);
    RefPtr<GraphicsContext> shot = harness.render(1);
    ASSERT_TRUE(shot);
    const std::string render = dir + "/render.png";
    ASSERT_TRUE(shot->WritePNG(render));
    // Kept for a person to look at.
    std::error_code ignored;
    // The format's number in the name keeps the xlsx and xls renders apart. With an error code
    // given, a failed copy does not throw and the test goes on.
    fs::copy_file(render,
        testdirs::BuildFolder() + "/sheet-background-" + std::to_string(int(opened.document->GetFormat())) + ".png",
        fs::copy_options::overwrite_existing, ignored);
    // The interiors of empty cells C10:F15 and the filled cell B2, in
    // window pixels (the grid's origin is the window's).
    auto rect = [&](int32_t col, int32_t row) {
        // The box is drawn in by 2 at the left and top and by 3 at the right and bottom, which
        // keeps gridlines out, and the rounding goes inwards. Both ends count as inside: a cell at
        // x = 100 that is 64 wide gives 102 to 161, or 60 pixels.
        const double x = grid.XFromCol(col, true), y = grid.YFromRow(row, true);
        return std::to_string(int(std::ceil(x + 2))) + "," + std::to_string(int(std::ceil(y + 2))) + ","
            + std::to_string(int(std::floor(x + grid.getColumnWidth(col) - 3))) + ","
            + std::to_string(int(std::floor(y + grid.getRowHeight(row) - 3)));
    };
    // 24 boxes, each "left,top,right,bottom" and closed by a semicolon; the script strips the last
    // one before it splits the list.
    std::string empties;
    for (int32_t row = 9; row < 15; ++row)
        for (int32_t col = 2; col < 6; ++col)
            empties += rect(col, row) + ";";
    // Builds the expected picture in PIL and prints three counts: pixels of the empty cells that
    // match it, those that do not, and pixels of the filled cell that differ from it. The header
    // sizes arrive as text such as "28.000000", hence float before int.
    const char kCompare[] = R"PY(
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
tile = Image.open(sys.argv[2]).convert("RGB")
x0, y0 = int(float(sys.argv[3])), int(float(sys.argv[4]))
# PIL's tiling of the picture over the content from the cells' corner.
tiled = Image.new("RGB", shot.size, (255, 255, 255))
for y in range(y0, shot.size[1], tile.size[1]):
    for x in range(x0, shot.size[0], tile.size[0]):
        tiled.paste(tile, (x, y))
same = differ = 0
for box in sys.argv[5].strip(";").split(";"):
    a, b, c, d = map(int, box.split(","))
    for y in range(b, d + 1):
        for x in range(a, c + 1):
            if shot.getpixel((x, y)) == tiled.getpixel((x, y)):
                same += 1
            else:
                differ += 1
a, b, c, d = map(int, sys.argv[6].split(","))
covered = sum(1 for y in range(b, d + 1) for x in range(a, c + 1) if shot.getpixel((x, y)) != tiled.getpixel((x, y)))
print(same, differ, covered)
)PY";
    int status = 0;
    const std::string answer = RunShell("/usr/bin/python3 -c " + Quoted(kCompare) + " " + Quoted(render) + " "
            + Quoted(dir + "/tile.png") + " " + std::to_string(x0) + " " + std::to_string(y0) + " " + Quoted(empties)
            + " " + Quoted(rect(1, 1)) + " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << answer;
    // The starting values would each fail the checks below, so an unread number could not pass for
    // a good result.
    long same = 0, differ = -1, covered = 0;
    ASSERT_EQ(std::sscanf(answer.c_str(), "%ld %ld %ld", &same, &differ, &covered), 3) << answer;
    // Zero differences would also be found if hardly a pixel had been compared. Over 5,000 matches
    // in 24 boxes means more than 208 a box on average.
    EXPECT_GT(same, 5000);
    EXPECT_EQ(differ, 0) << "empty cells show the picture as PIL tiles it";
    // The filled cell's text covers part of the picture (drawn over it).
    EXPECT_GT(covered, 0);

    // The plain sheet: hidden, white under its cells; back again: shown.
    controller->setWorksheetIndex(1);
    // The controller changes the sheet first and the scroll view is told afterwards; both steps
    // are made again on the way back.
    scroll->worksheetDidChange();
    EXPECT_TRUE(scroll->backgroundView().isHidden());
    RefPtr<GraphicsContext> plain = harness.render(1);
    ASSERT_TRUE(plain);
    // A point 5 pixels inside D5, clear of the gridlines. On the first sheet an empty cell like
    // this would show the picture.
    const double px = grid.XFromCol(3, true) + 5, py = grid.YFromRow(4, true) + 5;
    const GraphicsPixel white = plain->GetPixel(int(px), int(py));
    EXPECT_EQ(white, (GraphicsPixel { 255, 255, 255, 255 }));
    controller->setWorksheetIndex(0);
    scroll->worksheetDidChange();
    EXPECT_FALSE(scroll->backgroundView().isHidden());
    scroll->removeFromSuperview();
}

TEST_F(SheetBackgroundTest, TheRenderTilesThePictureUnderEmptyCellsAsPILDoes)
{
    {
        SCOPED_TRACE("xlsx");
        // A failed ASSERT inside CheckRender returns from that function alone, so the xls case
        // below still runs.
        CheckRender(s_dir, Open("picture.xlsx"));
    }
    {
        SCOPED_TRACE("xls");
        // This workbook holds the same tile as a bottom-up DIB with BGR pixels, so tile.png is the
        // expected picture here too. Rows read in the wrong order or swapped colours would show up
        // as differing pixels.
        CheckRender(s_dir, Open("picture.xls"));
    }
}

// A picture within one record, and one whose record goes on in a Continue
// record: read whole, and both records kept on save byte for byte.
TEST_F(SheetBackgroundTest, AnXLSBackgroundRecordIsReadAndKeptOnSave)
{
    // The sizes are a 12-byte header plus rows of 3 bytes a pixel: 30 rows of 120, and 40 rows of
    // 300. Both row lengths are multiples of 4, so there is no padding. With 8 bytes of fields in
    // front the second body is 12,020 bytes, of which 8,224 fit the first record and 3,796 go into
    // the Continue record.
    const struct {
        const char* name;
        size_t dibBytes;
    } cases[] = { { "picture", 12u + 30u * 120u }, { "split", 12u + 40u * 300u } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".xls";
        DocumentOpenResult opened = Open(file);
        ASSERT_TRUE(opened.document) << opened.reason;
        Workbook* book = opened.document->GetWorkbook();
        ASSERT_TRUE(book);
        ImageAttributes1* picture = book->FindWorksheetByIndex(0)->GetBackgroundImageAttributes();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->m_type, ImageAttributes1::kImageDIB);
        // An ASSERT, because the code below reads the header bytes and compares up to the end of
        // this data.
        ASSERT_EQ(picture->GetData()->Length(), c.dibBytes);
        // The DIB's header names the picture's size: the continued bytes
        // were joined in order.
        const uint8_t* dib = picture->GetData()->Bytes();
        EXPECT_EQ(dib[0], 12);
        RefPtr<UIImage> decoded = imageWithImageAttributes(picture, 1);
        ASSERT_TRUE(decoded) << "the joined DIB decodes";
        // Width and height are little-endian 16-bit values at bytes 4 and 6. The shift binds
        // before the or, so 100 stored as 0x64 0x00 reads as 100. The decode scale of 1 makes the
        // size equal to the pixel count.
        EXPECT_EQ(decoded->GetSize().width, double(dib[4] | dib[5] << 8));
        EXPECT_EQ(decoded->GetSize().height, double(dib[6] | dib[7] << 8));
        EXPECT_EQ(book->FindWorksheetByIndex(1)->GetBackgroundImageAttributes(), nullptr);
        // The edit is on the other sheet, so the save writes a changed document while the pictured
        // sheet itself is untouched.
        book->FindWorksheetByIndex(1)->SetCellValue(3, 3, String::Create(u"edited").get(), nullptr);
        const std::string saved = Save(*opened.document, file);
        // The script wrote the inserted records as one run of hex digits with no spaces, so a
        // single extraction reads them all.
        std::ifstream in(s_dir + "/" + c.name + ".hex");
        std::string hex;
        in >> hex;
        // The records' bodies joined, past the format, reserved and length
        // fields: the picture the reader must give.
        std::vector<uint8_t> records;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            records.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        std::vector<uint8_t> bodies;
        // Each record is a 2-byte kind, a 2-byte little-endian length and that many bytes of body.
        // Stepping by 4 + length goes from the first record to its Continue record, whose header
        // must not end up inside the picture.
        for (size_t at = 0; at + 4 <= records.size();) {
            const size_t length = records[at + 2] | records[at + 3] << 8;
            bodies.insert(bodies.end(), records.begin() + long(at + 4), records.begin() + long(at + 4 + length));
            at += 4 + length;
        }
        // The 8 extra bytes are the fields before the DIB: 2 for the format, 2 reserved and 4 for
        // the length. They are skipped in the comparison below.
        ASSERT_EQ(bodies.size(), c.dibBytes + 8);
        EXPECT_TRUE(std::equal(bodies.begin() + 8, bodies.end(), dib)) << "the continued bytes joined in order";
        int status = 0;
        // Counts the exact run of record bytes, headers included, in the saved Workbook stream.
        // One match means they were kept once and neither rewritten, split differently nor
        // doubled. The hex text holds only digits and letters, so it needs no quoting.
        const std::string answer = RunShell("/usr/bin/python3 -c "
                + Quoted("import sys, olefile\ns = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                         "print(s.count(bytes.fromhex(sys.argv[2])))\n")
                + " " + Quoted(saved) + " " + hex + " 2>&1",
            &status);
        EXPECT_EQ(answer, "1\n") << "the background records, byte for byte";
    }
}

} // namespace sheet_background_test
