// The read-only screens of kelmo view: which files they take, and the
// first screen rendered headless for a page with a picture beside it, a
// PDF, text, a movie, and a page that reaches outside its folder.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/Media/MoviePipeline.h"
#include "Platform/UI/Viewer/ReadOnlyViewer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo::viewertest {
namespace {

namespace fs = std::filesystem;

// The path is built from the process id, so two Folder objects alive in one process would share a
// directory, and the first destroyed would empty it under the other. Each test holds just one, and
// removal at scope end, also after a failed ASSERT or a skip, gives the next test a clean start.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("kelmo-viewer-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(dir / "pages"); }
    ~Folder() { fs::remove_all(dir); }
    // The name may hold a subfolder, but only "pages" is made beforehand. The stream is a
    // temporary, closed at the end of its statement, so the bytes are flushed before the path is
    // handed back.
    fs::path write(const std::string& name, const std::string& bytes)
    {
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// Makes an opaque blue square as PNG bytes. Four bytes go in per pixel, so Blue(4) encodes 64
// bytes of RGBA.
std::string Blue(int side)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < side * side; ++i)
        rgba.insert(rgba.end(), { 0, 0, 255, 255 });
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(side, side, rgba);
    // Built from iterators rather than a C string, because PNG data contains zero bytes that would
    // cut it short.
    return std::string(png.begin(), png.end());
}

TEST(ReadOnlyViewer, TakesPagesPicturesPDFTextAndMoviesOnly)
{
    Folder f;
    using ReadOnlyViewer::Kind;
    EXPECT_EQ(ReadOnlyViewer::KindOfFile(f.write("a.html", "<p>x</p>").string()), Kind::kPage);
    EXPECT_EQ(ReadOnlyViewer::KindOfFile(f.write("a.txt", "words").string()), Kind::kPage);
    // Pictures and PDF by their bytes, whatever the name.
    EXPECT_EQ(ReadOnlyViewer::KindOfFile(f.write("picture.dat", Blue(4)).string()), Kind::kPage);
    EXPECT_EQ(ReadOnlyViewer::KindOfFile(f.write("doc.bin", "%PDF-1.4\n").string()), Kind::kPage);
    // The explicit length 12 (4 + 8) keeps the leading zeros; without it the string would end at
    // the first one and be empty. The literal is split because the "f" of "ftyp" would otherwise
    // be read as another hex digit of \x18.
    EXPECT_EQ(ReadOnlyViewer::KindOfFile(f.write("clip.bin",
                                              std::string("\0\0\0\x18"
                                                          "ftypmp42",
                                                  12))
                                             .string()),
        Kind::kMovie);
    // Office documents and markup under another name are not these screens'.
    EXPECT_EQ(ReadOnlyViewer::KindOfFile(f.write("a.docx", "PK\3\4....").string()), Kind::kNone);
    EXPECT_EQ(ReadOnlyViewer::KindOfFile(f.write("page.png.doc", "<html>").string()), Kind::kNone);
    // Never written, so the .html ending alone is not enough.
    EXPECT_EQ(ReadOnlyViewer::KindOfFile((f.dir / "missing.html").string()), Kind::kNone);
}

TEST(ReadOnlyViewer, RendersThePageWithItsPictureHeadless)
{
    Folder f;
    f.write("pages/blue.png", Blue(50));
    // A real blue picture one level above the page, so a leak would show as blue pixels.
    f.write("secret.png", Blue(50));
    // With no margin and no space between the tags, the first picture covers x 0 to 100 and the
    // second 100 to 200. The pixels tested at x 50 and 150 are therefore their centres.
    fs::path page = f.write("pages/index.html",
        "<body style='margin:0'><img src='blue.png' width=100 height=100>"
        "<img src='../secret.png' width=100 height=100><img src='file:///etc/passwd'>"
        "<img src='http://example.com/x.png'></body>");
    fs::path out = f.dir / "out.png";
    std::string error;
    ASSERT_EQ(ReadOnlyViewer::Run(page.string(), out.string(), &error, 400, 300), 0) << error;
    RefPtr<GraphicsContext> image = GraphicsContext::CreateFromPNGFile(out.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 400);
    EXPECT_EQ(image->GetPixel(50, 50), (GraphicsPixel { 0, 0, 255, 255 }));
    // The folder is the container: "../secret.png" is its own /secret.png,
    // which does not exist, so nothing shows there.
    EXPECT_NE(image->GetPixel(150, 50), (GraphicsPixel { 0, 0, 255, 255 }));
}

TEST(ReadOnlyViewer, RendersPDFAndTextAndSaysWhyABrokenFileFails)
{
    Folder f;
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    pdf->BeginPage();
    pdf->SetFillColor({ 1, 0, 0, 1 });
    // Fill components run from 0 to 1, while the pixels read back below run from 0 to 255.
    pdf->FillRect({ 0, 0, 612, 792 });
    pdf->EndPage();
    pdf->ClosePDF();
    // A reference into the context, so pdf must stay alive until the bytes are copied into the
    // string.
    const std::vector<uint8_t>& bytes = pdf->GetPDFBytes();
    fs::path file = f.write("red.pdf", std::string(bytes.begin(), bytes.end()));
    fs::path out = f.dir / "pdf.png";
    std::string error;
    ASSERT_EQ(ReadOnlyViewer::Run(file.string(), out.string(), &error, 400, 300), 0) << error;
    RefPtr<GraphicsContext> image = GraphicsContext::CreateFromPNGFile(out.string());
    ASSERT_TRUE(image);
    EXPECT_GT(image->GetPixel(200, 150).red, 230);
    EXPECT_LT(image->GetPixel(200, 150).green, 30);

    fs::path text = f.write("notes.txt", "first line\nsecond line\n");
    ASSERT_EQ(ReadOnlyViewer::Run(text.string(), out.string(), &error, 400, 300), 0) << error;

    // The header alone is enough to be taken as a page, as doc.bin shows above, so the failure has
    // to come from Run.
    fs::path broken = f.write("broken.pdf", "%PDF-1.4\ngarbage");
    EXPECT_EQ(ReadOnlyViewer::Run(broken.string(), out.string(), &error, 400, 300), 1);
    EXPECT_NE(error.find("PDF"), std::string::npos) << error;
    // The two good runs already wrote this path; a failed run must not remove it.
    EXPECT_TRUE(fs::exists(out));
}

TEST(ReadOnlyViewer, RendersAMoviesFirstFrame)
{
    // The pipeline is needed to read the clip and the command line tool to make it, so lacking
    // either skips the test.
    if (!MoviePipeline::Available() || std::system("command -v gst-launch-1.0 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no GStreamer or gst-launch-1.0";
    Folder f;
    fs::path clip = f.dir / "clip.webm";
    std::string make = "gst-launch-1.0 -q videotestsrc num-buffers=10 pattern=red ! "
                       "video/x-raw,width=160,height=120,framerate=30/1 ! vp8enc deadline=1 ! webmmux ! filesink "
                       "location='"
        + clip.string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "vp8enc or webmmux absent";
    fs::path out = f.dir / "movie.png";
    std::string error;
    ASSERT_EQ(ReadOnlyViewer::Run(clip.string(), out.string(), &error, 400, 300), 0) << error;
    RefPtr<GraphicsContext> image = GraphicsContext::CreateFromPNGFile(out.string());
    ASSERT_TRUE(image);
    // Fitted: 400 x 300, the red frame fills the middle.
    GraphicsPixel middle = image->GetPixel(200, 150);
    // Looser limits than for the PDF, since VP8 is lossy and the colour passes through YUV. The
    // clip's 160 x 120 scales by 2.5 to exactly 400 x 300.
    EXPECT_GT(middle.red, 200);
    EXPECT_LT(middle.green, 60);
}

} // namespace
} // namespace kelmo::viewertest
