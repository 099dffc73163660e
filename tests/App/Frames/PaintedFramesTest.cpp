#include "App/Frames/FrameTestSupport.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/PathAction.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo {
namespace {

using frametest::TestContainer;

// Binds a frame of the kind to the object as a container does, at scale 1:
// the object's rect sits at (18, 18) inside the frame.
template <typename Frame> RefPtr<Frame> FrameFor(TestContainer& container, KelmoObjectBase& object)
{
    const GraphicsRect r = container.GetObjectBaseRect(&object);
    const double m = BaseOfficeDocumentFrameView::kFrameMargin;
    RefPtr<Frame> frame = Frame::initWithFrame({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m });
    if (!frame)
        return nullptr;
    frame->setFrameType(2);
    container.addFrame(*frame);
    frame->SetDorvelObjectBase(&object);
    frame->setScaleFactor(container.getScaleFactor());
    frame->setDelegate(&container);
    return frame;
}

Ref<GraphicsContext> Draw(ShapeFrameView& frame)
{
    const GraphicsRect b = frame.bounds();
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(int(b.width), int(b.height));
    EXPECT_TRUE(c);
    c->Clear({ 1, 1, 1, 1 });
    GraphicsContext::PushCurrent(*c);
    frame.drawRect(b);
    GraphicsContext::PopCurrent();
    return c.releaseNonNull();
}

void ExpectPixel(const GraphicsContext& c, int x, int y, int r, int g, int b, int tolerance = 3)
{
    const GraphicsPixel p = c.GetPixel(x, y);
    EXPECT_LE(std::abs(p.red - r) + std::abs(p.green - g) + std::abs(p.blue - b), tolerance)
        << "at " << x << "," << y << ": " << int(p.red) << "," << int(p.green) << "," << int(p.blue);
}

// A rectangle preset, or (custom) a shape whose paths the test sets.
Ref<DorvelRectangle> Box(double left, double top, double width, double height, bool custom = false)
{
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, custom ? nullptr : KSTR("rect"));
    shape->SetExtent_(left, top, left + width, top + height);
    return shape;
}

TEST(ShapeFramePainting, FillsWithOpacityThenStrokes)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = Box(20, 20, 200, 100);
    shape->SetFillType_(1);
    shape->SetFillColor_(0x2040C0FF);
    shape->GetOrCreateFillStyle()->SetOpacity_(0.5);
    KelmoLineStyle* line = shape->GetLineStyle();
    line->SetHasLine_(true);
    line->SetColor_(0x000000FF);
    line->SetOpacity_(1);
    line->SetThickness_(4 * 72); // four view units at scale 1
    RefPtr<ShapeFrameView> frame = FrameFor<ShapeFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->shapeOpacity, 0.5);
    EXPECT_DOUBLE_EQ(frame->GetBorderWidth(), 4 * 72);
    Ref<GraphicsContext> c = Draw(*frame);
    ExpectPixel(*c, 118, 68, (0x20 + 255) / 2, (0x40 + 255) / 2, (0xC0 + 255) / 2);
    // The outline straddles the edge at x = 18, over the fill.
    ExpectPixel(*c, 18, 68, 0, 0, 0);
    ExpectPixel(*c, 23, 68, (0x20 + 255) / 2, (0x40 + 255) / 2, (0xC0 + 255) / 2);
    ExpectPixel(*c, 12, 68, 255, 255, 255);

    frame->SetOpacity(1);
    EXPECT_DOUBLE_EQ(shape->GetFillStyle()->GetOpacity(), 1);
    Ref<GraphicsContext> opaque = Draw(*frame);
    ExpectPixel(*opaque, 118, 68, 0x20, 0x40, 0xC0);
    EXPECT_EQ(frame->shapeFillColor().alpha, 1);
}

// A path from (x, y) pairs: a move, then lines.
Ref<KelmoPath> Lines(std::initializer_list<std::pair<double, double>> points, bool close = false)
{
    Ref<KelmoPath> path = KelmoPath::Create();
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            path->MoveToPoint(x, y);
        else
            path->LineToPoint(x, y);
        first = false;
    }
    if (close)
        path->Close();
    return path;
}

TEST(ShapeFramePainting, EnginePathsBecomePlatformPaths)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = Box(0, 0, 200, 100);
    RefPtr<ShapeFrameView> frame = FrameFor<ShapeFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(frame);
    auto bounds = [&](const KelmoPath& path, GraphicsRect in = { 18, 18, 200, 100 }) {
        Ref<GraphicsPath> out = GraphicsPath::Create();
        frame->constructPathFromKelmoPath(path, in, nullptr, out.get(), shape.get());
        return out->GetBoundingBox();
    };
    Ref<KelmoPath> line = Lines({ { 0.5, 0 }, { 0.5, 1 } });
    GraphicsRect b = bounds(line);
    EXPECT_DOUBLE_EQ(b.x, 118);
    EXPECT_DOUBLE_EQ(b.y, 18);
    EXPECT_DOUBLE_EQ(b.height, 100);

    // Own size: fractions still land at the same fractions of the rect; an
    // own size of 0 is ignored rather than scaling by infinity.
    for (double own : { 50.0, 0.0 }) {
        Ref<KelmoPath> sized = Lines({ { 0.25, 0 }, { 0.25, 1 } });
        sized->SetHeightAndWidthSet(true);
        sized->SetWidth(own);
        sized->SetHeight(own * 2);
        b = bounds(sized);
        EXPECT_DOUBLE_EQ(b.x, 18 + 50) << own;
        EXPECT_DOUBLE_EQ(b.height, 100) << own;
    }

    // An arc of radii 0.5 x 0.25 of the box from the left end of a
    // horizontal diameter, half a turn clockwise: it bulges upwards.
    Ref<KelmoPath> half = Lines({ { 0, 0.5 } });
    half->ArcTo(0.25, 0.5, 3.14159265358979, 3.14159265358979);
    b = bounds(half);
    EXPECT_NEAR(b.x, 18, 1e-6);
    EXPECT_NEAR(b.width, 200, 1e-6);
    EXPECT_NEAR(b.y, 18 + 50 - 25, 1e-6);
    EXPECT_NEAR(b.height, 25, 1e-6);

    // Hostile numbers: NaN coordinates read as 0, zero, negative and huge
    // radii, infinite angles, a million points: all bounded, none crash.
    Ref<KelmoPath> wild = KelmoPath::Create();
    wild->MoveToPoint(std::nan(""), 0.5);
    wild->LineToPoint(1e300, INFINITY);
    for (double radius : { 0.0, -1.0, 1e300 })
        wild->ArcTo(radius, radius, 0, 1e300);
    wild->ArcTo(0.5, 0.5, 0, INFINITY);
    wild->ArcTo(0.5, 0.5, std::nan(""), 1);
    for (int i = 0; i < 1000000; ++i)
        wild->LineToPoint((i % 100) / 100.0, (i % 7) / 7.0);
    b = bounds(wild);
    EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.width) && std::isfinite(b.height));
    b = bounds(wild, { 0, 0, 0, 0 });
    EXPECT_TRUE(std::isfinite(b.width));
}

TEST(ShapeFramePainting, FlipsMirrorInsideTheRect)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = Box(0, 0, 200, 100, true);
    shape->SetFlipX_(true);
    shape->SetFillType_(1);
    shape->SetFillColor_(0xFF0000FF);
    shape->GetOrCreateFillStyle()->SetOpacity_(1);
    RefPtr<ShapeFrameView> frame = FrameFor<ShapeFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(frame);
    // A thin band over the left tenth of the box, painted mirrored.
    Ref<KelmoPath> band = Lines({ { 0, 0 }, { 0.1, 0 }, { 0.1, 1 }, { 0, 1 } }, true);
    band->SetFillType(5);
    Ref<MutableArray> paths = MutableArray::Create();
    paths->Add(RefPtr<Object>(band.get()));
    shape->SetPaths_(paths);
    Ref<GraphicsContext> c = Draw(*frame);
    ExpectPixel(*c, 18 + 195, 60, 255, 0, 0);
    ExpectPixel(*c, 18 + 5, 60, 255, 255, 255);
    // Bounding boxes are built without the flip.
    EXPECT_NEAR(frame->GetBoundingBox().x, 18, 1e-9);
    EXPECT_NEAR(frame->GetBoundingBox().width, 20, 1e-9);
}

TEST(ShapeFramePainting, LayerShadowFromTheStyle)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = Box(0, 0, 100, 100);
    KelmoShadowStyle* shadow = shape->GetShadowStyle();
    shadow->SetHasShadow_(true);
    shadow->SetDistance_(4);
    shadow->SetAngle_(315);
    shadow->SetTransparency_(0.6);
    shadow->SetBlur_(1e6);
    RefPtr<ShapeFrameView> frame = FrameFor<ShapeFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->layer().shadowOffset().width, 2.83, 0.005);
    EXPECT_NEAR(frame->layer().shadowOffset().height, 2.83, 0.005);
    EXPECT_NEAR(frame->layer().shadowOpacity(), 0.4, 1e-9);
    EXPECT_FALSE(frame->layer().masksToBounds());
    EXPECT_TRUE(std::isfinite(frame->layer().shadowRadius()));
}

TEST(ShapeFramePainting, MarginCoversGeometryOutsideTheBox)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = Box(0, 0, 100, 100, true);
    Ref<KelmoPath> over = Lines({ { 0, 0 }, { 1.3, 1.1 } });
    Ref<MutableArray> paths = MutableArray::Create();
    paths->Add(RefPtr<Object>(over.get()));
    shape->SetPaths_(paths);
    RefPtr<ComplexShapeFrameView> preset = FrameFor<ComplexShapeFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(preset);
    EXPECT_NEAR(preset->GetFrameMargin(1), 18 + 30, 1e-4);
    RefPtr<EllipseFrameView> plain = FrameFor<EllipseFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetFrameMargin(1), 18);
}

Ref<ImageAttributes1> PictureBytes(std::vector<uint8_t> bytes, int32_t type)
{
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = type;
    picture->SetData(Data::Create(std::move(bytes)).get());
    return picture;
}

// Quadrants red, green (top right), blue (bottom left), white.
std::vector<uint8_t> Quadrants(int w, int h)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const uint8_t r = !right && !bottom ? 255 : right && bottom ? 255 : 0;
            const uint8_t g = right && !bottom ? 255 : right && bottom ? 255 : 0;
            const uint8_t b = !right && bottom ? 255 : right && bottom ? 255 : 0;
            rgba.insert(rgba.end(), { r, g, b, 255 });
        }
    return rgba;
}

struct PictureScene {
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<KelmoImage> picture;
    RefPtr<ImageFrameView> frame;
    explicit PictureScene(
        std::vector<uint8_t> bytes, int32_t type = ImageAttributes1::kImagePNG, Object* parent = nullptr)
        : picture(KelmoImage::Create(parent, KSTR("rect")))
    {
        picture->SetExtent_(0, 0, 200, 100);
        frame = FrameFor<ImageFrameView>(container.get()[0], picture.get()[0]);
        Ref<ImageAttributes1> attributes = PictureBytes(std::move(bytes), type);
        frame->SetImageData(attributes->GetData(), type, frame->bounds());
    }
};

TEST(ImageFramePainting, DrawsCroppedFlippedAndFaded)
{
    PictureScene scene(ImageDecoder::EncodePNG(40, 20, Quadrants(40, 20)));
    ASSERT_TRUE(scene.frame->mImage());
    Ref<GraphicsContext> c = Draw(*scene.frame);
    ExpectPixel(*c, 18 + 50, 18 + 25, 255, 0, 0);
    ExpectPixel(*c, 18 + 150, 18 + 25, 0, 255, 0);
    ExpectPixel(*c, 18 + 50, 18 + 75, 0, 0, 255);

    // The middle half stretched over the whole rect: the split stays in
    // the middle, each colour now spans 100 units.
    scene.picture->m_cropLeftPercentage = 0.25;
    scene.picture->m_cropRightPercentage = 0.25;
    c = Draw(*scene.frame);
    ExpectPixel(*c, 18 + 5, 18 + 25, 255, 0, 0);
    ExpectPixel(*c, 18 + 195, 18 + 25, 0, 255, 0);
    scene.picture->m_cropLeftPercentage = scene.picture->m_cropRightPercentage = 0;

    // Flipped both ways: half a turn.
    scene.picture->SetFlipX_(true);
    scene.picture->SetFlipY_(true);
    c = Draw(*scene.frame);
    ExpectPixel(*c, 18 + 50, 18 + 25, 255, 255, 255);
    ExpectPixel(*c, 18 + 150, 18 + 75, 255, 0, 0);
    ExpectPixel(*c, 18 + 50, 18 + 75, 0, 255, 0);
    scene.picture->SetFlipX_(false);
    c = Draw(*scene.frame);
    ExpectPixel(*c, 18 + 50, 18 + 75, 255, 0, 0); // upside down

    scene.picture->SetFlipY_(false);
    scene.frame->shapeOpacity = 0.5;
    c = Draw(*scene.frame);
    ExpectPixel(*c, 18 + 50, 18 + 25, 255, 128, 128, 4);

    // A crop that leaves nothing draws nothing.
    scene.frame->shapeOpacity = 1;
    scene.picture->m_cropLeftPercentage = 0.7;
    scene.picture->m_cropRightPercentage = 0.7;
    c = Draw(*scene.frame);
    ExpectPixel(*c, 18 + 100, 18 + 50, 255, 255, 255);
}

TEST(ImageFramePainting, UndecodablePicturesShowThePlaceholder)
{
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(40, 20, Quadrants(40, 20));
    // A PNG header declaring 30,000 x 30,000 pixels.
    std::vector<uint8_t> huge = png;
    const uint8_t side[4] = { 0, 0, 0x75, 0x30 };
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        { 1, 2, 3, 4, 5 },
        std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),
        huge,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        for (int32_t type : { int32_t(ImageAttributes1::kImagePNG), int32_t(ImageAttributes1::kImageJPEG), int32_t(0),
                 int32_t(ImageAttributes1::kImageEMF), int32_t(ImageAttributes1::kImageWMF) }) {
            SCOPED_TRACE(type);
            // The huge case is a raster picture's header; as metafile bytes
            // it is the metafile readers' business.
            if (i == 3 && (type == ImageAttributes1::kImageEMF || type == ImageAttributes1::kImageWMF))
                continue;
            PictureScene scene(cases[i], type);
            EXPECT_FALSE(scene.frame->mImage());
            Ref<GraphicsContext> c = Draw(*scene.frame);
            // The grey outline of the placeholder along the frame's edge.
            const GraphicsPixel edge = c->GetPixel(0, 60);
            EXPECT_TRUE(edge.red < 230 && edge.red == edge.green && edge.red == edge.blue) << int(edge.red);
        }
    }
}

// A metafile of a 200 x 100 window holding "Table", "of" and "words" in
// a 12-unit Arial, with a black band across its foot.
std::vector<uint8_t> WordsMetafile()
{
    std::vector<uint8_t> b;
    auto words = [&](std::initializer_list<uint16_t> list) {
        for (uint16_t w : list)
            b.insert(b.end(), { uint8_t(w), uint8_t(w >> 8) });
    };
    auto record = [&](uint16_t function, std::initializer_list<uint16_t> list) {
        const uint32_t size = uint32_t(3 + list.size());
        words({ uint16_t(size), uint16_t(size >> 16), function });
        words(list);
    };
    words({ 1, 9, 0x0300, 0, 0, 2, 0, 0, 0 });
    record(0x020B, { 0, 0 }); // window origin
    record(0x020C, { 100, 200 }); // window extent
    record(0x02FB, { 0xFFF4, 0, 0, 0, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006C });
    record(0x012D, { 0 });
    record(0x0521, { 5, 0x6154, 0x6C62, 0x0065, 20, 10 }); // "Table" at (10, 20)
    record(0x0521, { 2, 0x666F, 20, 60 });
    record(0x0521, { 5, 0x6F77, 0x6472, 0x0073, 20, 90 });
    record(0x01FC, { 0, 0, 0, 0 }); // a solid black brush
    record(0x012D, { 1 });
    record(0x041B, { 100, 200, 80, 0 }); // rectangle (0, 80)-(200, 100)
    words({ 3, 0, 0 });
    return b;
}

struct PDFWord {
    std::string text;
    double x, y;
};

// The frame drawn on a PDF page of its bounds' size, y down as slides
// are drawn there, read back by pdftotext -bbox: its words with their
// boxes' top left corners.
std::vector<PDFWord> PDFWordsOf(ShapeFrameView& frame)
{
    const GraphicsRect box = frame.bounds();
    std::string path = (std::filesystem::temp_directory_path() / "kelmo-frame-pdf-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return {};
    ::close(fd);
    {
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(path, box);
        EXPECT_TRUE(pdf && pdf->BeginPage());
        if (!pdf)
            return {};
        pdf->TranslateCTM(0, box.height);
        pdf->ScaleCTM(1, -1);
        GraphicsContext::PushCurrent(*pdf);
        frame.drawRect(box);
        GraphicsContext::PopCurrent();
        EXPECT_TRUE(pdf->ClosePDF());
    }
    std::string html;
    if (FILE* pipe = ::popen(("pdftotext -bbox '" + path + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            html += buffer;
        ::pclose(pipe);
    }
    std::filesystem::remove(path);
    std::vector<PDFWord> words;
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        double x = 0, y = 0;
        char text[128] = {};
        if (std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" %*[^>]>%127[^<]", &x, &y, text) == 3)
            words.push_back({ text, x, y });
    }
    return words;
}

TEST(ImageFramePainting, MetafilesKeepTheirTextInAPDFUnlessASettingAltersThem)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    Ref<Slide> slide = Slide::Create(nullptr);
    struct Case {
        const char* what;
        bool flip;
        double opacity;
        bool crop;
        const char* words;
        bool onSlide = true;
    } cases[] = {
        { "as is", false, 1, false, "Table of words" },
        // A page's picture keeps its bitmap.
        { "on a page", false, 1, false, "", false },
        // Half a turn: upside down, which pdftotext reads letter by letter.
        { "mirrored", true, 1, false, "s d r o w f o e l b a T" },
        // A fade or a crop is the bitmap's: no text in the page.
        { "faded", false, 0.5, false, "" },
        { "cropped", false, 1, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureScene scene(WordsMetafile(), ImageAttributes1::kImageWMF, c.onSlide ? slide.get() : nullptr);
        scene.picture->SetImage(PictureBytes(WordsMetafile(), ImageAttributes1::kImageWMF).get());
        ASSERT_TRUE(scene.frame->mImage());
        scene.picture->SetFlipY_(c.flip);
        scene.picture->SetFlipX_(c.flip);
        scene.frame->shapeOpacity = c.opacity;
        scene.picture->m_cropLeftPercentage = c.crop ? 0.1 : 0;
        const std::vector<PDFWord> words = PDFWordsOf(*scene.frame);
        std::string text;
        for (const PDFWord& w : words)
            text += (text.empty() ? "" : " ") + w.text;
        EXPECT_EQ(text, c.words);
        // Each word where the window puts it inside the picture at (18, 18):
        // "Table" from (10, 20), "words" from (90, 20); half a turn maps
        // the window's (x, y) to (200 - x, 100 - y).
        if (!c.flip && words.size() == 3) {
            EXPECT_NEAR(words[0].x, 18 + 10, 1.5);
            EXPECT_NEAR(words[2].x, 18 + 90, 1.5);
            EXPECT_NEAR(words[0].y, 18 + 20, 3);
        }
        if (c.flip && !words.empty()) {
            // The "T" ends at (190, 80), its top edge there.
            EXPECT_GT(words.back().x, 18 + 170);
            EXPECT_LT(words.back().x, 18 + 190);
            EXPECT_NEAR(words.back().y, 18 + 80, 3);
        }
    }
}

TEST(ImageFramePainting, ReducesLargePicturesToTheShownSize)
{
    // One view unit a point (72 an inch), as pages and slides at 100 %.
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 72);
    Ref<KelmoImage> picture = KelmoImage::Create(nullptr, KSTR("rect"));
    picture->SetExtent_(0, 0, 300, 200);
    RefPtr<ImageFrameView> frame = FrameFor<ImageFrameView>(container.get()[0], picture.get()[0]);
    ASSERT_TRUE(frame);
    struct Case {
        int w, h;
        uint64_t ratio;
        GraphicsRect fit;
        double tw, th;
    } cases[] = {
        { 3000, 2000, 48, { 0, 0, 300, 200 }, 3000, 2000 }, // well compressed: kept
        { 3000, 2000, 1, { 0, 0, 300, 200 }, 300, 200 },
        { 1000, 1000, 4, { 0, 0, 400, 200 }, 400, 400 },
        { 450, 300, 1, { 0, 0, 300, 200 }, 450, 300 }, // exactly 1.5 times: kept
        { 451, 300, 1, { 0, 0, 300, 200 }, 300, 200 },
        // Far above the pixel cap, whatever the ratio.
        { 30000, 30000, 5000, { 0, 0, 300, 200 }, 4096, 4096 },
        { 20000, 10000, 1, { 0, 0, 30000, 30000 }, 5792, 2896 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " ratio " << c.ratio);
        const GraphicsSize t = frame->TargetSize(c.w, c.h, c.ratio, c.fit);
        EXPECT_NEAR(t.width, c.tw, 1);
        EXPECT_NEAR(t.height, c.th, 1);
        EXPECT_LE(t.width * t.height, double(ImageFrameView::kMaxBitmapPixels));
    }
    // At 200 % a point is two view units: the picture still comes down to
    // its shown size in points, never to the frame's size in inches.
    Ref<TestContainer> zoomed = TestContainer::make({ 0, 0, 800, 800 }, 144);
    RefPtr<ImageFrameView> twice = FrameFor<ImageFrameView>(zoomed.get()[0], picture.get()[0]);
    ASSERT_TRUE(twice);
    const GraphicsSize t = twice->TargetSize(3000, 2000, 1, { 0, 0, 600, 400 });
    EXPECT_NEAR(t.width, 300, 1);
    EXPECT_NEAR(t.height, 200, 1);
    // A small logo stored at about three times its pixels: kept at its
    // shown size, not blurred into a band of a few pixels.
    const GraphicsSize logo = frame->TargetSize(288, 48, 3, { 0, 0, 144, 24 });
    EXPECT_NEAR(logo.width, 144, 1);
    EXPECT_NEAR(logo.height, 24, 1);
    // A real reduction through SetImageData: 900 x 600 stored as a PNG of
    // one colour is far more than 4 times compressed, so it is kept; the
    // same picture as raw-ish noise is not.
    std::vector<uint8_t> noise(900 * 600 * 4);
    uint32_t seed = 1;
    for (size_t i = 0; i < noise.size(); ++i) {
        seed = seed * 1664525 + 1013904223;
        noise[i] = (i % 4 == 3) ? 255 : uint8_t(seed >> 24);
    }
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(900, 600, noise);
    ASSERT_GT(png.size(), 900u * 600 * 4 / 4);
    frame->SetImageData(Data::Create(std::move(png)).get(), ImageAttributes1::kImagePNG, { 0, 0, 300, 200 });
    ASSERT_TRUE(frame->mImage());
    EXPECT_EQ(frame->mImage()->GetWidth(), 300);
    EXPECT_EQ(frame->mImage()->GetHeight(), 200);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(ShapeFrameBehaviour, RotatedHitTestTakesTheBandAndHandles)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 600, 600 }, 1);
    Ref<DorvelRectangle> shape = Box(100, 100, 200, 100);
    RefPtr<ShapeFrameView> frame = FrameFor<ShapeFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(frame);
    // Left of the object's left edge, level with its middle: 10 units out
    // lies in the 18-unit band, 20 units out does not, and no handle is
    // within reach there.
    EXPECT_EQ(frame->hitTest({ 18 - 10, 68 }, nullptr), frame.get());
    EXPECT_EQ(frame->hitTest({ 18 - 20, 30 }, nullptr), nullptr);
    EXPECT_EQ(frame->hitTest({ 118, 68 }, nullptr), frame.get());
    frame->editing = true;
    EXPECT_EQ(frame->hitTest({ 18 - 10, 68 }, nullptr), frame->UIView::hitTest({ 18 - 10, 68 }, nullptr));
}

TEST(ShapeFrameBehaviour, ReflectionFadesBelowTheShape)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 600, 600 }, 1);
    Ref<DorvelRectangle> shape = Box(0, 0, 200, 100);
    shape->SetFillType_(1);
    shape->SetFillColor_(0xFF0000FF);
    shape->GetOrCreateFillStyle()->SetOpacity_(1);
    KelmoReflectionStyle* reflection = shape->GetReflectionStyle();
    reflection->SetHasReflection_(true);
    reflection->SetTransparency_(0.25);
    RefPtr<ShapeFrameView> frame = FrameFor<ShapeFrameView>(container.get()[0], shape.get()[0]);
    ASSERT_TRUE(frame && frame->hasReflection());
    struct Case {
        double size, distance;
        double maskY, maskHeight;
    } cases[] = { { 0, 0, 0, 100 }, { 0.5, 6, 6, 50 }, { std::nan(""), -3, 0, 100 } };
    for (const Case& c : cases) {
        reflection->SetSize_(c.size);
        reflection->SetDistance_(c.distance);
        frame->layoutSubviews();
        ASSERT_TRUE(frame->reflectionView());
        EXPECT_EQ(frame->reflectionView()->frame().y, 18 + 100);
        EXPECT_EQ(frame->reflectionMaskView()->frame().y, c.maskY);
        EXPECT_EQ(frame->reflectionMaskView()->frame().height, c.maskHeight);
        auto* image = static_cast<UIImageView*>(frame->reflectionView());
        ASSERT_TRUE(image->image());
        // The snapshot is the red shape itself, without outline or handles.
        const GraphicsImage& bitmap = image->image()->GetCGImage();

        const GraphicsPixel p
            = bitmap.GetPixels()[size_t(bitmap.GetHeight() / 2) * bitmap.GetWidth() + bitmap.GetWidth() / 2];
        EXPECT_EQ(p.red, 255);
        EXPECT_EQ(p.green, 0);
    }
    EXPECT_FALSE(frame->takingSnapshot);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// A 200 x 100 context filled through a painter with the picture fill.
Ref<GraphicsContext> PaintPictureFill(KelmoFillStyle& fill)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(200, 100);
    EXPECT_TRUE(c);
    c->Clear({ 1, 1, 1, 1 });
    Ref<PathAction> painter = PathAction::object();
    painter->m_rect = { 0, 0, 200, 100 };
    painter->scaleFactor = 1;
    c->BeginPath();
    c->AddRect({ 0, 0, 200, 100 });
    painter->FillWithFillStyle(*c, &fill, { 0, 0, 200, 100 }, 0);
    return c.releaseNonNull();
}

Ref<KelmoFillStyle> QuadrantFill()
{
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    // 40 x 20 pixels: a 30 x 15 point tile at 96 pixels an inch.
    fill->SetImage_(
        PictureBytes(ImageDecoder::EncodePNG(40, 20, Quadrants(40, 20)), ImageAttributes1::kImagePNG).get());
    return fill;
}

TEST(PictureFillPainting, TilesRepeatAtThePicturesOwnSizeWithMirrorAndOffset)
{
    Ref<KelmoFillStyle> fill = QuadrantFill();
    KelmoFillStyle::TileInfo tile;
    fill->SetTileInfo_(tile);
    {
        Ref<GraphicsContext> c = PaintPictureFill(fill);
        // Tile (0,0) and its neighbours: red top left of each 30 x 15 tile.
        ExpectPixel(c, 5, 3, 255, 0, 0, 30);
        ExpectPixel(c, 35, 3, 255, 0, 0, 30);
        ExpectPixel(c, 5, 18, 255, 0, 0, 30);
        ExpectPixel(c, 22, 3, 0, 255, 0, 30);
        // Not stretched over the whole rect (its far corner would be
        // white): there it lies in the top left of the seventh tile.
        ExpectPixel(c, 185, 95, 255, 0, 0, 30);
    }
    tile.flipX = true;
    fill->SetTileInfo_(tile);
    {
        Ref<GraphicsContext> c = PaintPictureFill(fill);
        ExpectPixel(c, 5, 3, 255, 0, 0, 30);
        // Every other tile mirrored across x: its top left is green.
        ExpectPixel(c, 35, 3, 0, 255, 0, 30);
        ExpectPixel(c, 65, 3, 255, 0, 0, 30);
    }
    tile = {};
    tile.offsetX = 15;
    fill->SetTileInfo_(tile);
    {
        Ref<GraphicsContext> c = PaintPictureFill(fill);
        // Shifted half a tile: the rect's left edge shows a tile's right half.
        ExpectPixel(c, 5, 3, 0, 255, 0, 30);
        ExpectPixel(c, 20, 3, 255, 0, 0, 30);
    }
    tile = {};
    tile.scaleX = tile.scaleY = 2;
    tile.alignment = 8;
    fill->SetTileInfo_(tile);
    {
        Ref<GraphicsContext> c = PaintPictureFill(fill);
        // 60 x 30 tiles from the bottom right: white bottom right corner.
        ExpectPixel(c, 195, 95, 255, 255, 255, 30);
        ExpectPixel(c, 145, 75, 255, 0, 0, 30);
    }
}

TEST(PictureFillPainting, HostileTileScalesAndOffsetsDrawBoundedOrNothing)
{
    Ref<KelmoFillStyle> fill = QuadrantFill();
    const double scales[] = { 0, -1, 1e9, 1e-9, std::nan(""), INFINITY };
    for (double scale : scales) {
        KelmoFillStyle::TileInfo tile;
        tile.scaleX = scale;
        tile.scaleY = scale;
        tile.offsetX = scale * 1e6;
        fill->SetTileInfo_(tile);
        Ref<GraphicsContext> c = PaintPictureFill(fill);
        (void)c;
    }
    // A scale of 0 or less is the picture's own: the first tile is red.
    KelmoFillStyle::TileInfo tile;
    tile.scaleX = tile.scaleY = -1;
    fill->SetTileInfo_(tile);
    ExpectPixel(PaintPictureFill(fill), 5, 3, 255, 0, 0, 30);
    // Not finite values keep their defaults.
    tile.scaleX = std::nan("");
    tile.offsetY = INFINITY;
    fill->SetTileInfo_(tile);
    EXPECT_EQ(fill->GetTileInfo().scaleX, 1);
    EXPECT_EQ(fill->GetTileInfo().offsetY, 0);
}

TEST(PictureFillPainting, StretchedPicturesKeepOnlyTheirSourceRectangle)
{
    Ref<KelmoFillStyle> fill = QuadrantFill();
    {
        Ref<GraphicsContext> c = PaintPictureFill(fill);
        ExpectPixel(c, 50, 25, 255, 0, 0, 30);
        ExpectPixel(c, 150, 25, 0, 255, 0, 30);
    }
    // The picture's left half only: red over blue across the whole width.
    fill->SetCropInfo_(0, 0, 0.5, 0);
    Ref<GraphicsContext> c = PaintPictureFill(fill);
    ExpectPixel(c, 50, 25, 255, 0, 0, 30);
    ExpectPixel(c, 150, 25, 255, 0, 0, 30);
    ExpectPixel(c, 150, 75, 0, 0, 255, 30);
}

} // namespace
} // namespace kelmo
