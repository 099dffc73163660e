/*
 * Draws the small pictures for the paragraph panels' segments in code and keeps each one by its
 * name. ParagraphPanelImage looks in its map first and calls ArtDrawn on a miss. ArtDrawn sets the
 * colour from the name and hands the shape to a letter, arrow or alignment helper. The helpers set
 * no colour themselves, so the fill and stroke must be set before they run.
 */
#include "App/Classes/UI/Choosers/ParagraphPanelArt.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <map>

namespace kelmo {

namespace {

constexpr double kArtSide = 24;
constexpr double kArtScale = 2;
constexpr GraphicsColor kArtBlack { 0, 0, 0, 1 };
constexpr GraphicsColor kArtOn { 0, 0.48, 1, 1 };

void ArtLine(GraphicsContext& context, double x0, double y0, double x1, double y1)
{
    context.BeginPath();
    context.MoveTo(x0, y0);
    context.LineTo(x1, y1);
    context.StrokePath();
}

// Centres the letter by its measured size. An underlined letter moves up 1.5 points to leave room
// for the bar, which reaches one point past the letter on both sides.
void ArtLetter(GraphicsContext& context, char16_t letter, unsigned traits, bool underline)
{
    Ref<Font> font = Font::Create(nullptr, 17, traits);
    const std::u16string text(1, letter);
    const GraphicsSize size = StringDrawing::SizeOnOneLine(*font, text);
    const double x = (kArtSide - size.width) / 2;
    const double y = (kArtSide - size.height) / 2 - (underline ? 1.5 : 0);
    StringDrawing::DrawAtPoint(context, *font, text, { x, y });
    if (underline)
        context.FillRect({ x - 1, y + size.height - 0.5, size.width + 2, 1.5 });
}

// Four text lines set as the alignment sets them (the last one short).
void ArtAlignment(GraphicsContext& context, int alignment)
{
    const double full = 18, left = 3;
    for (int i = 0; i < 4; ++i) {
        const double y = 6 + i * 4;
        // For alignments 0 to 2 the lines run 18, 12, 18, 12. Justified (3) replaces that with 18,
        // 18, 18, 10.
        double width = (i % 2) ? full - 6 : full;
        if (alignment == 3)
            width = i == 3 ? full - 8 : full;
        // A 12-point line starts at 3 for left, at 6 for centre and at 9 for right. Full lines
        // start at 3 in every case.
        double x = left;
        if (alignment == 1)
            x = left + (full - width) / 2;
        else if (alignment == 2)
            x = left + full - width;
        context.FillRect({ x, y, width, 2 });
    }
}

void ArtArrow(GraphicsContext& context, bool right)
{
    context.SetLineWidth(2);
    for (int i = 0; i < 4; ++i)
        context.FillRect({ 11, 5.0 + i * 4.5, 10, 2 });
    // The shaft lies at height 12 between 2 and 9. Both head strokes run from the tip back to the
    // middle, 5.5, so swapping tip and tail turns the whole arrow round.
    const double tip = right ? 9 : 2, tail = right ? 2 : 9;
    ArtLine(context, tail, 12, tip, 12);
    ArtLine(context, tip, 12, (tip + tail) / 2, 8.5);
    ArtLine(context, tip, 12, (tip + tail) / 2, 15.5);
}

RefPtr<UIImage> ArtDrawn(const std::string& name)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ kArtSide, kArtSide }, kArtScale);
    if (!context)
        return nullptr;
    // Stroke and fill take the same colour because letters and bars are filled while the arrow's
    // shaft and head are stroked.
    const bool on = name.find("_on") != std::string::npos;
    context->SetFillColor(on ? kArtOn : kArtBlack);
    context->SetStrokeColor(on ? kArtOn : kArtBlack);
    // Letters match by prefix, so "bold_black" and "bold_on" share a branch; arrows and alignments
    // need the full name. A name that matches nothing draws nothing and still yields an image.
    if (name.rfind("bold", 0) == 0)
        ArtLetter(*context, u'B', 2, false);
    else if (name.rfind("italic", 0) == 0 || name.rfind("Italicised", 0) == 0)
        ArtLetter(*context, u'I', 1, false);
    else if (name.rfind("underline", 0) == 0)
        ArtLetter(*context, u'U', 0, true);
    else if (name == "arrow_left.png" || name == "arrow_right.png")
        ArtArrow(*context, name == "arrow_right.png");
    else if (name == "left.png")
        ArtAlignment(*context, 0);
    else if (name == "center.png")
        ArtAlignment(*context, 1);
    else if (name == "right.png")
        ArtAlignment(*context, 2);
    else if (name == "justified.png")
        ArtAlignment(*context, 3);
    RefPtr<GraphicsImage> image = context->CreateSharedImage();
    if (!image)
        return nullptr;
    return UIImage::Create(Ref<GraphicsImage>(*image), kArtScale);
}

} // namespace

Ref<UIImage> ParagraphPanelImage(const std::string& name)
{
    // Made once per name: the headers are built again on every request.
    static std::map<std::string, Ref<UIImage>> made;
    // The map holds a reference to each image, so a picture once made stays alive and later calls
    // share it.
    if (auto found = made.find(name); found != made.end())
        return found->second;
    // The toolbar's pictures of the same names are drawn for a dark bar:
    // these are drawn here for the panels' light segments.
    RefPtr<UIImage> image = ArtDrawn(name);
    if (!image) {
        RefPtr<GraphicsContext> blank = GraphicsContext::CreateImageContext({ kArtSide, kArtSide }, kArtScale);
        image = UIImage::Create(Ref<GraphicsImage>(*blank->CreateSharedImage()), kArtScale);
    }
    Ref<UIImage> held(*image);
    made.emplace(name, held);
    return held;
}

} // namespace kelmo
