// Draws the file browser's pictures and writes them as PNG into the folder
// given: a page with a folded corner and a band in the colour of its kind
// for every "image_NAME.png" and "document.png", "folder.png", the empty
// folder's "nofiles.png" and the selection marks "NotSelected.png" and
// "IsSelected.png", the toolbar's glyphs and the viewer's scroll bar
// "scrollbar_track.png" and "slider.png". Drawn at two pixels a point (the app reads them at
// scale 2). Run by the build (App/CMakeLists.txt); not installed.

#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <cstdio>
#include <string>

using kelmo::GraphicsColor;
using kelmo::GraphicsContext;
using kelmo::RefPtr;

namespace {

// Shapes below are given in points; a 36-point icon becomes an image of 72 x 72 pixels.
constexpr int kScale = 2;
constexpr int kIconPoints = 36;

// The name becomes the middle of the file name, and lines selects the drawing inside Page. Besides
// the codes listed below, -3 draws a zip's staggered teeth, and any other negative value, such as
// the movie's -4, draws a play triangle.
struct Kind {
    const char* name;
    GraphicsColor band;
    int lines; // text lines (0: a picture's hills, -1: a grid, -2: a screen)
};

constexpr GraphicsColor kWord { 0.17, 0.34, 0.62, 1 };
constexpr GraphicsColor kSheet { 0.13, 0.50, 0.28, 1 };
constexpr GraphicsColor kSlides { 0.82, 0.35, 0.15, 1 };
constexpr GraphicsColor kPicture { 0.52, 0.30, 0.66, 1 };
constexpr GraphicsColor kText { 0.45, 0.47, 0.50, 1 };

const Kind kKinds[] = {
    { "doc", kWord, 4 },
    { "docx", kWord, 4 },
    { "docm", kWord, 4 },
    { "rtf", { 0.10, 0.25, 0.45, 1 }, 4 },
    { "pages", { 0.90, 0.62, 0.10, 1 }, 4 },
    { "xls", kSheet, -1 },
    { "xlsx", kSheet, -1 },
    { "xlsm", kSheet, -1 },
    { "ppt", kSlides, -2 },
    { "pptx", kSlides, -2 },
    { "pptm", kSlides, -2 },
    { "pdf", { 0.78, 0.12, 0.14, 1 }, 4 },
    { "jpg", kPicture, 0 },
    { "gif", kPicture, 0 },
    { "bmp", kPicture, 0 },
    { "png", kPicture, 0 },
    { "text", kText, 5 },
    { "xml", { 0.10, 0.52, 0.55, 1 }, 3 },
    { "code", { 0.10, 0.52, 0.55, 1 }, 3 },
    { "htm", { 0.12, 0.55, 0.80, 1 }, 3 },
    { "zip", { 0.50, 0.36, 0.20, 1 }, -3 },
    { "movie", { 0.15, 0.15, 0.18, 1 }, -4 },
};
// Adding or removing a kind stops the build until this count is changed with it.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == 22);

// Returns a context already scaled to points, or null when the image cannot be created, so callers
// must test the result before drawing.
RefPtr<GraphicsContext> Canvas(int width, int height)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(width * kScale, height * kScale);
    if (context)
        context->ScaleCTM(kScale, kScale);
    return context;
}

RefPtr<GraphicsContext> Canvas(int points)
{
    return Canvas(points, points);
}

// A pill of w x h at (x, y): a rectangle with half-round ends.
void Pill(GraphicsContext& c, double x, double y, double w, double h)
{
    // The radius is half the height, so w should be at least h. The first arc starts at the bottom
    // of the left end and sweeps half a turn to the top, and the second goes from the top of the
    // right end to its bottom. The thumb's 34 x 8 pill at (1, 2) has radius 4, with arc centres at
    // x = 5 and x = 31.
    const double r = h / 2;
    c.BeginPath();
    c.AddEllipticalArc(x + r, y + r, r, r, 3.141592653589793 / 2, 3.141592653589793);
    c.LineTo(x + w - r, y);
    c.AddEllipticalArc(x + w - r, y + r, r, r, -3.141592653589793 / 2, 3.141592653589793);
    c.ClosePath();
    c.FillPath();
}

// Reports the failing path on stderr. Callers turn a false result into exit code 1, which tells
// the build that the pictures are incomplete.
bool Write(GraphicsContext& context, const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    if (!context.WritePNG(path)) {
        std::fprintf(stderr, "browser icons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A page of w x h at (x, y) with its top right corner folded.
void Page(GraphicsContext& c, double x, double y, double w, double h, const GraphicsColor& band, int lines)
{
    // For the icons' 24-point page the fold is 7.2 points on each side.
    const double fold = w * 0.3;
    c.BeginPath();
    c.MoveTo(x, y);
    c.LineTo(x + w - fold, y);
    c.LineTo(x + w, y + fold);
    c.LineTo(x + w, y + h);
    c.LineTo(x, y + h);
    c.ClosePath();
    c.SetFillColor({ 1, 1, 1, 1 });
    c.SetStrokeColor({ 0.55, 0.57, 0.60, 1 });
    c.SetLineWidth(1);
    c.FillAndStrokePath();
    // Left open on purpose: the missing side is the diagonal, which the page's outline has already
    // stroked. Stroke colour and width carry over from above.
    c.BeginPath();
    c.MoveTo(x + w - fold, y);
    c.LineTo(x + w - fold, y + fold);
    c.LineTo(x + w, y + fold);
    c.SetFillColor({ 0.86, 0.87, 0.89, 1 });
    c.FillAndStrokePath();
    // The kind's band across the bottom.
    c.SetFillColor(band);
    // Inset by half the outline's width at the sides and bottom, so the band does not paint over
    // the border.
    c.FillRect({ x + 0.5, y + h * 0.72, w - 1, h * 0.28 - 0.5 });
    GraphicsColor ink { band.red, band.green, band.blue, 0.85 };
    c.SetFillColor(ink);
    // The area for the kind's drawing, below the fold and above the band. For a 24 x 32 page at
    // (6, 2) it runs from x = 9.84 to 26.16 and from y = 11.2 to 23.76, while the band starts at
    // 25.04.
    const double left = x + w * 0.16, right = x + w * 0.84, top = y + fold + 2, bottom = y + h * 0.68;
    if (lines > 0) {
        // Each line gets an equal share of the height and fills 45 percent of it, leaving the rest
        // as spacing. Four lines in 12.56 points give a step of 3.14 and bars about 1.4 high. Odd
        // rows are cut to 70 percent so the block looks like text.
        const double step = (bottom - top) / lines;
        for (int i = 0; i < lines; ++i)
            c.FillRect({ left, top + i * step, (i % 2 ? 0.7 : 1.0) * (right - left), step * 0.45 });
    } else if (lines == 0) {
        c.BeginPath();
        c.MoveTo(left, bottom);
        c.LineTo(left + (right - left) * 0.35, top + 3);
        c.LineTo(left + (right - left) * 0.6, bottom - 4);
        c.LineTo(left + (right - left) * 0.8, top + 6);
        c.LineTo(right, bottom);
        c.ClosePath();
        c.FillPath();
    } else if (lines == -1) {
        c.SetStrokeColor(ink);
        c.SetLineWidth(0.8);
        // Four lines each way enclose 3 x 3 cells. A rectangle with no height or no width is
        // stroked as a plain line.
        for (int i = 0; i <= 3; ++i) {
            c.StrokeRect({ left, top + i * (bottom - top) / 3, right - left, 0 });
            c.StrokeRect({ left + i * (right - left) / 3, top, 0, bottom - top });
        }
    } else if (lines == -2) {
        // The frame keeps the grey stroke set for the page outline; only the filled bar and disc
        // take the kind's ink.
        c.StrokeRect({ left, top, right - left, bottom - top });
        c.FillRect({ left + 2, top + 2, (right - left) * 0.5, 2 });
        c.FillEllipse({ left + (right - left) * 0.55, top + (bottom - top) * 0.4, 6, 6 });
    } else if (lines == -3) {
        // Teeth alternate between two columns that meet at the page's centre line. On a page
        // centred at x = 18, even rows cover 15 to 18 and odd rows 18 to 21.
        for (int i = 0; i < 5; ++i)
            c.FillRect({ x + w / 2 - 1.5 + (i % 2 ? 1.5 : -1.5), top + i * (bottom - top) / 5, 3, 2.5 });
    } else {
        c.BeginPath();
        c.MoveTo(left + 3, top);
        c.LineTo(right - 3, (top + bottom) / 2);
        c.LineTo(left + 3, bottom);
        c.ClosePath();
        c.FillPath();
    }
}

// The darker back with its tab is drawn first and the lighter front over it. The front starts at
// 0.34 of the height and the back's edge lies at 0.24, so a darker strip stays visible between
// them.
void Folder(GraphicsContext& c, double x, double y, double w, double h)
{
    c.SetFillColor({ 0.36, 0.60, 0.86, 1 });
    c.BeginPath();
    c.MoveTo(x, y + h * 0.12);
    c.LineTo(x + w * 0.38, y + h * 0.12);
    c.LineTo(x + w * 0.46, y + h * 0.24);
    c.LineTo(x + w, y + h * 0.24);
    c.LineTo(x + w, y + h);
    c.LineTo(x, y + h);
    c.ClosePath();
    c.FillPath();
    c.SetFillColor({ 0.50, 0.72, 0.93, 1 });
    c.FillRect({ x, y + h * 0.34, w, h * 0.66 });
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, to be told apart from the 1 of a failed image or write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Each picture is written before the next is begun, so a failure leaves the earlier files in
    // the folder.
    for (const Kind& kind : kKinds) {
        RefPtr<GraphicsContext> c = Canvas(kIconPoints);
        if (!c)
            return 1;
        // Leaves margins of 6 points at the sides and 2 above and below, which centres the page on
        // the 36-point canvas.
        Page(*c, 6, 2, 24, 32, kind.band, kind.lines);
        if (!Write(*c, folder, std::string("image_") + kind.name + ".png"))
            return 1;
    }
    RefPtr<GraphicsContext> document = Canvas(kIconPoints);
    RefPtr<GraphicsContext> folderIcon = Canvas(kIconPoints);
    RefPtr<GraphicsContext> empty = Canvas(120);
    RefPtr<GraphicsContext> off = Canvas(30);
    RefPtr<GraphicsContext> on = Canvas(30);
    // Tested together, before any of them is dereferenced.
    if (!document || !folderIcon || !empty || !off || !on)
        return 1;
    Page(*document, 6, 2, 24, 32, { 0.60, 0.62, 0.66, 1 }, 4);
    Folder(*folderIcon, 2, 4, 32, 28);
    // The empty folder: an open tray, pale, with nothing in it.
    empty->SetFillColor({ 0.86, 0.88, 0.91, 1 });
    empty->FillRect({ 14, 40, 92, 62 });
    empty->SetFillColor({ 0.76, 0.79, 0.84, 1 });
    // The tab reaches down to y = 42, two points into the tray that starts at 40, so no gap shows
    // between them.
    empty->FillRect({ 14, 28, 36, 14 });
    empty->SetFillColor({ 0.93, 0.94, 0.96, 1 });
    empty->FillRect({ 20, 52, 80, 44 });
    off->SetStrokeColor({ 0.60, 0.62, 0.66, 1 });
    off->SetLineWidth(1.5);
    off->BeginPath();
    // Same centre and radius as the disc of the selected mark below, so the mark does not shift
    // when one picture replaces the other.
    off->AddEllipticalArc(15, 15, 11, 11, 0, 6.283185307179586);
    off->StrokePath();
    on->SetFillColor({ 0.0, 0.48, 1.0, 1 });
    on->FillEllipse({ 4, 4, 22, 22 });
    on->SetStrokeColor({ 1, 1, 1, 1 });
    on->SetLineWidth(2.5);
    on->BeginPath();
    on->MoveTo(9.5, 15.5);
    on->LineTo(13.5, 19.5);
    on->LineTo(21, 11);
    on->StrokePath();
    // The toolbar's glyphs, 28 points, in the bar's tint.
    const GraphicsColor tint { 0.0, 0.48, 1.0, 1 };
    RefPtr<GraphicsContext> gear = Canvas(28);
    RefPtr<GraphicsContext> newFolder = Canvas(28);
    RefPtr<GraphicsContext> organise = Canvas(28);
    RefPtr<GraphicsContext> bin = Canvas(28);
    RefPtr<GraphicsContext> help = Canvas(28);
    if (!gear || !newFolder || !organise || !bin || !help)
        return 1;
    gear->SetFillColor(tint);
    // Eight discs, one every 45 degrees, with centres 9 points from the middle; subtracting 2.5
    // turns a centre into the corner of a 5-point box. Tooth 0 spans x = 20.5 to 25.5, and the
    // body of radius 8 then covers the inner part, leaving only rounded bumps.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double a = tooth * 3.141592653589793 / 4;
        gear->FillEllipse({ 14 + 9 * std::cos(a) - 2.5, 14 + 9 * std::sin(a) - 2.5, 5, 5 });
    }
    gear->FillEllipse({ 6, 6, 16, 16 });
    // The hub is painted in opaque white over the body, not cut out of it.
    gear->SetFillColor({ 1, 1, 1, 1 });
    gear->FillEllipse({ 10.5, 10.5, 7, 7 });
    newFolder->SetStrokeColor(tint);
    newFolder->SetLineWidth(1.6);
    newFolder->BeginPath();
    newFolder->MoveTo(3, 8);
    newFolder->LineTo(10, 8);
    newFolder->LineTo(12, 10);
    newFolder->LineTo(25, 10);
    newFolder->LineTo(25, 23);
    newFolder->LineTo(3, 23);
    newFolder->ClosePath();
    newFolder->StrokePath();
    // The plus needs a path of its own, since the folder's outline has already been stroked.
    newFolder->BeginPath();
    newFolder->MoveTo(14, 13);
    newFolder->LineTo(14, 21);
    newFolder->MoveTo(10, 17);
    newFolder->LineTo(18, 17);
    newFolder->StrokePath();
    // Organise: two pages and an arrow between them.
    organise->SetStrokeColor(tint);
    organise->SetLineWidth(1.6);
    organise->BeginPath();
    organise->MoveTo(3, 4);
    organise->LineTo(11, 4);
    organise->LineTo(11, 15);
    organise->LineTo(3, 15);
    organise->ClosePath();
    // MoveTo starts a new subpath, so both pages and the arrow go out in one stroke without being
    // joined to each other.
    organise->MoveTo(17, 13);
    organise->LineTo(25, 13);
    organise->LineTo(25, 24);
    organise->LineTo(17, 24);
    organise->ClosePath();
    organise->MoveTo(8, 19);
    organise->LineTo(14, 19);
    organise->MoveTo(12, 17);
    organise->LineTo(14, 19);
    organise->LineTo(12, 21);
    organise->StrokePath();
    bin->SetStrokeColor(tint);
    bin->SetLineWidth(1.6);
    bin->BeginPath();
    // The subpaths in turn are the lid, its handle, the body, which narrows from 14 points at the
    // top to 11 at the bottom, and two ribs.
    bin->MoveTo(5, 7);
    bin->LineTo(23, 7);
    bin->MoveTo(11, 7);
    bin->LineTo(11, 4);
    bin->LineTo(17, 4);
    bin->LineTo(17, 7);
    bin->MoveTo(7, 7);
    bin->LineTo(8.5, 25);
    bin->LineTo(19.5, 25);
    bin->LineTo(21, 7);
    bin->MoveTo(12, 11);
    bin->LineTo(12, 21);
    bin->MoveTo(16, 11);
    bin->LineTo(16, 21);
    bin->StrokePath();
    help->SetStrokeColor(tint);
    help->SetLineWidth(1.6);
    help->BeginPath();
    help->AddEllipticalArc(14, 14, 11, 11, 0, 6.283185307179586);
    help->StrokePath();
    help->BeginPath();
    // The hook of the question mark: it starts at the left, passes over the top to the right and
    // goes on 1.4 radians, about 80 degrees, ending near (14.6, 14.4). The line then leads down to
    // the stem's end at (14, 17), above the dot.
    help->AddEllipticalArc(14, 11, 3.5, 3.5, 3.141592653589793, 3.141592653589793 + 1.4);
    help->LineTo(14, 17);
    help->StrokePath();
    help->SetFillColor(tint);
    help->BeginPath();
    help->AddEllipticalArc(14, 21, 1.1, 1.1, 0, 6.283185307179586);
    help->FillPath();
    // The read-only viewer's scroll bar (a slider turned upright): a thin
    // flat track, stretched along the bar, and a pill-shaped thumb, both
    // see-through grey so the page shows under them.
    RefPtr<GraphicsContext> track = Canvas(8, 4);
    RefPtr<GraphicsContext> thumb = Canvas(36, 12);
    if (!track || !thumb)
        return 1;
    track->SetFillColor({ 0.45, 0.47, 0.50, 0.35 });
    // The strip is 2 points high in a 4-point image, leaving a clear point above and below. It
    // spans the full width, so stretching it along the bar opens no gaps at the ends.
    track->FillRect({ 0, 1, 8, 2 });
    thumb->SetFillColor({ 0.20, 0.21, 0.23, 0.75 });
    Pill(*thumb, 1, 2, 34, 8);
    // The conditions from here on short-circuit, so the first failed write ends the run and the
    // files after it are not attempted.
    if (!Write(*track, folder, "scrollbar_track.png") || !Write(*thumb, folder, "slider.png"))
        return 1;
    if (!Write(*gear, folder, "gear.png") || !Write(*newFolder, folder, "new_folder.png")
        || !Write(*organise, folder, "organise.png") || !Write(*bin, folder, "delete.png")
        || !Write(*help, folder, "help.png"))
        return 1;
    return Write(*document, folder, "document.png") && Write(*folderIcon, folder, "folder.png")
            && Write(*empty, folder, "nofiles.png") && Write(*off, folder, "NotSelected.png")
            && Write(*on, folder, "IsSelected.png")
        ? 0
        : 1;
}
