// Layer property animations to watch: one cell per kind of animation,
// looping on the media clock (a point on a paced circle, a fade, a growing
// rect, a spring, a turn, colour key frames, a card turning under
// perspective, a sweeping gradient mask, a morphing shape).
//
//   ui_animation_demo                        in an X11 window
//   ui_animation_demo --frozen T             in a window, held at scene time T
//   ui_animation_demo --png DIR --at T...    frames at scene times, headless
//   ui_animation_demo --sample               presentation values for scenes
//                                            read from standard input
//   ui_animation_demo --render W H T[,T...] OUT
//                                            a scene from standard input drawn
//                                            at rising times T (see Render);
//                                            several times write OUT-0.png...
//
// A --sample line is "KEYPATH FROM TO DURATION BEGIN REPEAT AUTOREVERSE FILL
// EASING T..." (basic) or "keyframes KEYPATH VALUES KEYTIMES EASINGS
// DURATION BEGIN REPEAT AUTOREVERSE FILL EASING T..."; numbers of a value
// are joined by commas, values and easings by semicolons, "-" for none;
// FILL is none, forwards, backwards or both; EASING a name or
// cubic:X1,Y1,X2,Y2. It answers one line per line: the value at each T,
// separated by spaces (a transform's sixteen numbers joined by commas).

#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/CAShapeLayer.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#ifdef KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kForever = 1e6;

// Makes an animation that loops from one value to the other with a jump back at the end of a
// cycle. Callers that want a smooth return turn on autoreversing, which doubles the cycle, before
// they add it to a layer.
Ref<CABasicAnimation> Basic(const std::string& keyPath, CAValue from, CAValue to, double duration)
{
    Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath(keyPath);
    a->setFromValue(std::move(from));
    a->setToValue(std::move(to));
    a->setDuration(duration);
    a->setRepeatCount(kForever);
    return a;
}

// Lays the cells out in rows of three, 160 by 120 each. Index 5 gives column 2 and row 1, so its
// origin is (320, 120). Indices 0 to 8 fill the 480 by 360 stage exactly; a tenth cell would fall
// below it.
Ref<CALayer> Cell(CALayer& stage, int index)
{
    Ref<CALayer> cell = CALayer::Create();
    cell->setFrame({ double(index % 3) * 160, double(index / 3) * 120, 160, 120 });
    cell->setBorderWidth(1);
    cell->setBorderColor({ 0.85, 0.85, 0.85, 1 });
    stage.addSublayer(*cell);
    return cell;
}

// The frame is in the parent's coordinates, and the box lies above the sublayers added before it.
Ref<CALayer> Box(CALayer& parent, GraphicsRect frame, GraphicsColor color)
{
    Ref<CALayer> box = CALayer::Create();
    box->setFrame(frame);
    box->setBackgroundColor(color);
    parent.addSublayer(*box);
    return box;
}

// The scene on a stage whose time starts at 0 where it is built.
Ref<CALayer> BuildScene(CALayer& root)
{
    Ref<CALayer> stage = CALayer::Create();
    stage->setFrame({ 0, 0, 480, 360 });
    // Local time is the parent's time less this begin time, so the scene starts at 0 whatever the
    // media clock reads. The times of --at and --frozen count from here.
    stage->setBeginTime(CACurrentMediaTime());
    root.addSublayer(*stage);
    const GraphicsColor blue { 0.16, 0.38, 0.78, 1 }, orange { 0.93, 0.52, 0.16, 1 }, green { 0.2, 0.62, 0.3, 1 };

    // 0: a dot moving at constant speed round a circle.
    {
        Ref<CALayer> cell = Cell(*stage, 0);
        Ref<CALayer> dot = Box(*cell, { 0, 0, 16, 16 }, blue);
        dot->setCornerRadius(8);
        Ref<GraphicsPath> circle = GraphicsPath::Create();
        // The circle's centre is (80, 60), the middle of the cell. The animation drives the
        // position, which is the dot's centre, so the origin the dot was given does not matter
        // while it runs.
        circle->AddEllipse({ 40, 20, 80, 80 });
        Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("position");
        k->setPath(circle.get());
        // Paced mode shares the time out by distance, not evenly by curve segment. The way round
        // is about 251 units in 2 seconds, so the dot keeps to roughly 126 units a second.
        k->setCalculationMode(CACalculationMode::kPaced);
        k->setDuration(2);
        k->setRepeatCount(kForever);
        dot->addAnimation(*k, "orbit");
    }
    // 1: a fade there and back, eased.
    {
        Ref<CALayer> cell = Cell(*stage, 1);
        Ref<CALayer> box = Box(*cell, { 40, 20, 80, 80 }, orange);
        Ref<CABasicAnimation> fade = Basic("opacity", 1.0, 0.1, 1);
        fade->setAutoreverses(true);
        fade->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
        box->addAnimation(*fade, "fade");
    }
    // 2: bounds growing and shrinking about the centre.
    {
        Ref<CALayer> cell = Cell(*stage, 2);
        Ref<CALayer> box = Box(*cell, { 60, 40, 40, 40 }, green);
        // Changing the bounds leaves the position alone, so the box grows evenly about (80, 60).
        // At its largest it covers x 20 to 140 and y 15 to 105, still inside the cell.
        Ref<CABasicAnimation> grow
            = Basic("bounds", GraphicsRect { 0, 0, 40, 40 }, GraphicsRect { 0, 0, 120, 90 }, 1.5);
        grow->setAutoreverses(true);
        grow->setTimingFunction(CAMediaTimingFunction::functionWithName("easeOut"));
        box->addAnimation(*grow, "grow");
    }
    // 3: a springy scale.
    {
        Ref<CALayer> cell = Cell(*stage, 3);
        Ref<CALayer> box = Box(*cell, { 55, 35, 50, 50 }, blue);
        Ref<CABasicAnimation> spring = Basic("transform.scale", 0.3, 1.4, 1.5);
        // The low damping carries the scale past 1.4 before it settles, when the 50 unit box is 70
        // wide. It does not autoreverse, so a new cycle starts again at 0.3.
        spring->setTimingFunction(CAMediaTimingFunction::springWithDamping(0.3, 0));
        box->addAnimation(*spring, "spring");
    }
    // 4: a turn about z with a scale on the same layer.
    {
        Ref<CALayer> cell = Cell(*stage, 4);
        Ref<CALayer> box = Box(*cell, { 50, 30, 60, 60 }, orange);
        // Turn and pulse go under different keys and drive different parts of the transform, so
        // they must combine and not replace each other. The pulse takes 1.5 seconds there and
        // back, so two pulses fit in one turn and the cell repeats after 3 seconds.
        box->addAnimation(*Basic("transform.rotation.z", 0.0, 2 * kPi, 3), "turn");
        Ref<CABasicAnimation> pulse = Basic("transform.scale", 1.0, 0.6, 0.75);
        pulse->setAutoreverses(true);
        box->addAnimation(*pulse, "pulse");
    }
    // 5: colour key frames.
    {
        Ref<CALayer> cell = Cell(*stage, 5);
        Ref<CALayer> box = Box(*cell, { 40, 20, 80, 80 }, blue);
        Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("backgroundColor");
        // The first and last colours are the same, so the loop closes without a jump. One key time
        // belongs to each value: over 3 seconds, orange is reached at 0.6 and green at 2.1.
        k->setValues({ blue, orange, green, blue });
        k->setKeyTimes({ 0, 0.2, 0.7, 1 });
        k->setDuration(3);
        k->setRepeatCount(kForever);
        box->addAnimation(*k, "colours");
    }
    // 6: a card turning under perspective, a back face behind its front.
    {
        Ref<CALayer> cell = Cell(*stage, 6);
        CATransform3D perspective;
        // Set on the cell, not on the faces, so both share one vanishing point. With a distance of
        // 500, an edge turned 35 units towards the viewer is drawn 1 / (1 - 35/500), or about
        // 1.075 times, as large.
        perspective.m34 = -1.0 / 500;
        cell->setSublayerTransform(perspective);
        // The back face is turned half a turn behind the front; each turns
        // less than half a turn, so neither crosses the way round.
        for (int side = 0; side < 2; ++side) {
            Ref<CALayer> face = Box(*cell, { 45, 15, 70, 90 }, side ? orange : blue);
            // A face turned away from the viewer is not drawn. This is what lets one side of the
            // card give way to the other, though both fill the same frame.
            face->setDoubleSided(false);
            face->setBorderWidth(4);
            face->setBorderColor({ 1, 1, 1, 1 });
            // The front goes from 0 to 171 degrees, the back from about -179.8 to -8.8. The two
            // stay close to half a turn apart, so about when one turns away the other comes into
            // view.
            const double start = side ? -kPi * 0.999 : 0;
            Ref<CABasicAnimation> turn = Basic("transform", CATransform3D::Rotation(start, 0, 1, 0),
                CATransform3D::Rotation(start + kPi * 0.95, 0, 1, 0), 1.5);
            turn->setAutoreverses(true);
            turn->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
            face->addAnimation(*turn, "turn");
        }
    }
    // 7: a gradient mask sweeping across a striped layer.
    {
        Ref<CALayer> cell = Cell(*stage, 7);
        Ref<CALayer> stripes = Box(*cell, { 20, 20, 120, 80 }, green);
        // Six stripes 10 wide and 20 apart leave gaps of the same width, where the green below
        // shows.
        for (int i = 0; i < 6; ++i)
            Box(*stripes, { double(i) * 20, 0, 10, 80 }, blue);
        Ref<CAGradientLayer> mask = CAGradientLayer::Create();
        mask->setFrame({ 0, 0, 120, 80 });
        // A mask works by its alpha; the black plays no part. Clear, opaque and clear again make a
        // band with soft edges, and the start and end points at the same height make it run from
        // left to right.
        mask->setColors({ { 0, 0, 0, 0 }, { 0, 0, 0, 1 }, { 0, 0, 0, 0 } });
        mask->setStartPoint({ 0, 0.5 });
        mask->setEndPoint({ 1, 0.5 });
        stripes->setMask(mask.get());
        // The position is the centre of the 120 wide mask. At -60 it covers -120 to 0, wholly left
        // of the stripes, and at 180 it covers 120 to 240, wholly right. Nothing shows at either
        // end, so the jump back is not seen.
        mask->addAnimation(*Basic("position", GraphicsPoint { -60, 40 }, GraphicsPoint { 180, 40 }, 2), "sweep");
    }
    // 8: a pentagon morphing into a star.
    {
        Ref<CALayer> cell = Cell(*stage, 8);
        Ref<CAShapeLayer> shape = CAShapeLayer::Create();
        shape->setFrame({ 30, 10, 100, 100 });
        shape->setFillColor(orange);
        shape->setStrokeColor(GraphicsColor { 0.3, 0.2, 0.1, 1 });
        shape->setLineWidth(2);
        // Both outlines are built from ten points in the same order, so the paths have matching
        // elements and a point of one can move straight to its partner in the other.
        auto polygon = [](bool star) {
            Ref<GraphicsPath> p = GraphicsPath::Create();
            for (int i = 0; i < 10; ++i) {
                // Without the star all ten points lie at radius 48. With it the odd ones are drawn
                // in to 20 and become the notches.
                const double r = star && i % 2 ? 20 : 48;
                // Starts straight up and steps by 36 degrees. Point 0 is at (50, 2), and the
                // star's point 1 at about (61.8, 33.8).
                const double a = -kPi / 2 + i * kPi / 5;
                if (i == 0)
                    p->MoveTo(50 + r * std::cos(a), 50 + r * std::sin(a));
                else
                    p->LineTo(50 + r * std::cos(a), 50 + r * std::sin(a));
            }
            p->Close();
            return p;
        };
        Ref<GraphicsPath> pentagon = polygon(false);
        shape->setPath(pentagon.get());
        Ref<CABasicAnimation> morph
            = Basic("path", RefPtr<GraphicsPath>(pentagon.get()), RefPtr<GraphicsPath>(polygon(true).get()), 1);
        morph->setAutoreverses(true);
        morph->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
        shape->addAnimation(*morph, "morph");
        cell->addSublayer(*shape);
    }
    // Handed back so that main can stop the scene's time through it for --frozen.
    return stage;
}

// Sampling.

std::vector<std::string> Split(const std::string& s, char c)
{
    // An empty text gives no items, and a separator at the very end adds none: "1,2," gives two.
    // An empty item in the middle is kept, so "1,,2" gives three and the number parsers then
    // refuse the empty one.
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, c))
        out.push_back(item);
    return out;
}

// "M,x,y,L,x,y,C,x1,y1,x2,y2,x,y,Z...": null when malformed.
RefPtr<GraphicsPath> ParsePath(const std::string& text)
{
    // Reads one flat list in which a letter says how many numbers follow. In "M,0,0,L,10,0,Z" the
    // M takes two, the L two and the Z none. An empty text gives an empty path, not null.
    const std::vector<std::string> f = Split(text, ',');
    Ref<GraphicsPath> path = GraphicsPath::Create();
    std::vector<double> n;
    for (size_t i = 0; i < f.size();) {
        const std::string op = f[i++];
        const size_t count = op == "M" || op == "L" ? 2 : op == "C" ? 6 : op == "Z" ? 0 : size_t(-1);
        // The unknown letter has to be tested first. Adding size_t(-1) to i wraps round to i - 1,
        // which would pass the length test and let the loop below run off the end.
        if (count == size_t(-1) || i + count > f.size())
            return nullptr;
        n.clear();
        for (size_t k = 0; k < count; ++k) {
            char* end = nullptr;
            n.push_back(std::strtod(f[i + k].c_str(), &end));
            // Refuses an empty field, a number with something after it such as "1x", and
            // infinities and NaN, which strtod itself accepts.
            if (end == f[i + k].c_str() || *end || !std::isfinite(n.back()))
                return nullptr;
        }
        i += count;
        if (op == "M")
            path->MoveTo(n[0], n[1]);
        else if (op == "L")
            path->LineTo(n[0], n[1]);
        else if (op == "C")
            path->CubicTo(n[0], n[1], n[2], n[3], n[4], n[5]);
        else
            path->Close();
    }
    // The returned RefPtr takes its own reference before the local one is released, so the path
    // outlives this function.
    return path.get();
}

// Gives null both when the file cannot be opened and when its bytes do not decode as an image;
// callers treat the two alike.
RefPtr<GraphicsImage> LoadImage(const std::string& file)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    // Stops taking bytes in once 64 MiB are held, which bounds the memory used. A longer file
    // reaches the decoder cut short.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && bytes.size() < (64u << 20);)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(in);
    RefPtr<UIImage> image = UIImage::CreateWithData(bytes);
    if (!image)
        return nullptr;
    return image->CopyCGImage().get();
}

// Numbers joined by commas (one: a number, two: a point, four: a colour,
// sixteen: a transform), "rect:X,Y,W,H", "path:..." (ParsePath),
// "image:FILE", or "-" for none.
bool ParseValue(const std::string& text, CAValue& value)
{
    // An empty value is a success, not an error: it lets an animation go without a from or a to
    // value.
    if (text == "-") {
        value = {};
        return true;
    }
    if (text.rfind("path:", 0) == 0) {
        // The value is overwritten even when the path is malformed, so a caller must go by the
        // result before using it. The image case below does the same.
        RefPtr<GraphicsPath> path = ParsePath(text.substr(5));
        value = path;
        return bool(path);
    }
    if (text.rfind("image:", 0) == 0) {
        RefPtr<GraphicsImage> image = LoadImage(text.substr(6));
        value = image;
        return bool(image);
    }
    // Four bare numbers already mean a colour, so a rect needs its prefix. The rest is read as a
    // colour and its parts are taken over in order: "rect:0,0,40,20" passes through red 0, green
    // 0, blue 40, alpha 20. This relies on GraphicsColor keeping numbers above 1 as they are.
    const bool rect = text.rfind("rect:", 0) == 0;
    if (rect) {
        CAValue numbers;
        const GraphicsColor* c = nullptr;
        if (!ParseValue(text.substr(5), numbers) || !(c = numbers.As<GraphicsColor>()))
            return false;
        value = GraphicsRect { c->red, c->green, c->blue, c->alpha };
        return true;
    }
    std::vector<double> numbers;
    for (const std::string& part : Split(text, ',')) {
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        // The whole part must be a number, so an empty part or trailing characters fail the value.
        if (end == part.c_str() || *end)
            return false;
        numbers.push_back(v);
    }
    // The count alone decides the type, which the animated property has to match: "0.5" suits an
    // opacity and "80,60" a position. Other counts, such as three, are refused.
    if (numbers.size() == 1)
        value = numbers[0];
    else if (numbers.size() == 2)
        value = GraphicsPoint { numbers[0], numbers[1] };
    else if (numbers.size() == 4)
        value = GraphicsColor { numbers[0], numbers[1], numbers[2], numbers[3] };
    else if (numbers.size() == 16) {
        std::array<double, 16> v {};
        std::copy(numbers.begin(), numbers.end(), v.begin());
        value = CATransform3D::FromValues(v);
    } else
        return false;
    return true;
}

// Null stands for no easing function. It is also the answer for a cubic: without exactly four
// numbers, and callers pass it on without an error. A control number that cannot be read counts as
// 0.
RefPtr<CAMediaTimingFunction> ParseEasing(const std::string& text)
{
    if (text == "-")
        return nullptr;
    if (text.rfind("cubic:", 0) == 0) {
        const std::vector<std::string> p = Split(text.substr(6), ',');
        if (p.size() != 4)
            return nullptr;
        return CAMediaTimingFunction::functionWithControlPoints(
            std::atof(p[0].c_str()), std::atof(p[1].c_str()), std::atof(p[2].c_str()), std::atof(p[3].c_str()));
    }
    return CAMediaTimingFunction::functionWithName(text);
}

// Leaves fill as it was when the word is unknown, so callers reject the line on a false result.
bool ParseFill(const std::string& text, CAFillMode& fill)
{
    if (text == "none")
        fill = CAFillMode::kRemoved;
    else if (text == "forwards")
        fill = CAFillMode::kForwards;
    else if (text == "backwards")
        fill = CAFillMode::kBackwards;
    else if (text == "both")
        fill = CAFillMode::kBoth;
    else
        return false;
    return true;
}

// Nine significant digits are enough to tell any two single-precision numbers apart, so a script
// can compare the output closely. A value that is neither a number, a transform nor a colour, such
// as a point or a rect, comes out as "none".
std::string Format(const CAValue& v)
{
    char buffer[64];
    if (const double* d = v.As<double>()) {
        std::snprintf(buffer, sizeof buffer, "%.9g", *d);
        return buffer;
    }
    if (const CATransform3D* t = v.As<CATransform3D>()) {
        std::string out;
        for (double x : t->Values()) {
            // The separator goes in front of a number once something has been written, so sixteen
            // numbers get fifteen commas.
            std::snprintf(buffer, sizeof buffer, "%s%.9g", out.empty() ? "" : ",", x);
            out += buffer;
        }
        return out;
    }
    if (const GraphicsColor* c = v.As<GraphicsColor>()) {
        std::snprintf(buffer, sizeof buffer, "%.9g,%.9g,%.9g,%.9g", c->red, c->green, c->blue, c->alpha);
        return buffer;
    }
    return "none";
}

// Builds a fresh layer and animation for every line, so no line affects the next. No clock runs:
// the layer is asked for its value at the given times, which may therefore come in any order.
// Blank lines get no answer, and the first line that cannot be read ends the run with 1.
int Sample()
{
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string w; in >> w;)
            f.push_back(w);
        if (f.empty())
            continue;
        Ref<CALayer> layer = CALayer::Create();
        RefPtr<CAPropertyAnimation> animation;
        // Index of the duration, the first timing word: 3 for the basic form and 5 for key frames.
        // From there on both forms have the same layout, so the code below serves both.
        size_t at = 0;
        std::string keyPath;
        bool ok = true;
        if (f[0] == "keyframes" && f.size() >= 11) {
            keyPath = f[1];
            Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath(keyPath);
            std::vector<CAValue> values;
            for (const std::string& s : Split(f[2], ';')) {
                CAValue v;
                // Once one value has failed the rest are not parsed. The list is still filled and
                // set, but the check below turns the line down before anything is sampled.
                ok = ok && ParseValue(s, v);
                values.push_back(v);
            }
            k->setValues(values);
            // A dash leaves the key times unset, which is different from giving an empty list. The
            // easings below are treated the same way.
            if (f[3] != "-") {
                std::vector<double> times;
                for (const std::string& s : Split(f[3], ';'))
                    times.push_back(std::atof(s.c_str()));
                k->setKeyTimes(times);
            }
            if (f[4] != "-") {
                std::vector<RefPtr<CAMediaTimingFunction>> easings;
                for (const std::string& s : Split(f[4], ';'))
                    easings.push_back(ParseEasing(s));
                k->setTimingFunctions(easings);
            }
            animation = k.get();
            at = 5;
        } else if (f.size() >= 10) {
            keyPath = f[0];
            Ref<CABasicAnimation> b = CABasicAnimation::animationWithKeyPath(keyPath);
            CAValue from, to;
            ok = ParseValue(f[1], from) && ParseValue(f[2], to);
            b->setFromValue(from);
            b->setToValue(to);
            animation = b.get();
            at = 3;
        } else {
            ok = false;
        }
        CAFillMode fill = CAFillMode::kRemoved;
        // Asks for the six timing words and at least one time after them. It has to come before
        // the setters below, since a line that fits neither form leaves animation null.
        if (!ok || f.size() < at + 7 || !ParseFill(f[at + 4], fill)) {
            std::fprintf(stderr, "ui_animation_demo: line %d: cannot read it\n", lineNumber);
            return 1;
        }
        animation->setDuration(std::atof(f[at].c_str()));
        animation->setBeginTime(std::atof(f[at + 1].c_str()));
        animation->setRepeatCount(std::atof(f[at + 2].c_str()));
        animation->setAutoreverses(f[at + 3] == "1");
        animation->setFillMode(fill);
        animation->setTimingFunction(ParseEasing(f[at + 5]));
        // Model values a missing fill shows.
        if (keyPath == "opacity")
            layer->setOpacity(1);
        layer->addAnimation(*animation, "sample");
        std::string out;
        // The words from here on are times. In "opacity 0 1 2 0 1 0 none - 0.5 1" the timing
        // starts at word 3, so words 9 and 10 ask for the values at 0.5 and 1 second.
        for (size_t i = at + 6; i < f.size(); ++i) {
            if (!out.empty())
                out += ' ';
            out += Format(layer->presentationValueForKeyPath(keyPath, std::atof(f[i].c_str())));
        }
        std::printf("%s\n", out.c_str());
    }
    return 0;
}

// Timing from "DURATION BEGIN REPEAT AUTOREVERSE FILL EASING [ADDITIVE]"
// at f[at].
bool ReadTiming(const std::vector<std::string>& f, size_t at, CAPropertyAnimation& a)
{
    CAFillMode fill = CAFillMode::kRemoved;
    // Six words, or seven with the additive flag. Unlike in Sample, nothing may follow, so a stray
    // word fails the line.
    if (f.size() < at + 6 || f.size() > at + 7 || !ParseFill(f[at + 4], fill))
        return false;
    // The setters report whether they accept a number, so a duration, begin time or repeat count
    // they refuse fails the line here and is not dropped unnoticed.
    if (!a.setDuration(std::atof(f[at].c_str())) || !a.setBeginTime(std::atof(f[at + 1].c_str()))
        || !a.setRepeatCount(std::atof(f[at + 2].c_str())))
        return false;
    a.setAutoreverses(f[at + 3] == "1");
    a.setFillMode(fill);
    a.setTimingFunction(ParseEasing(f[at + 5]));
    a.setAdditive(f.size() == at + 7 && f[at + 6] == "1");
    // Kept at its end, as a page's fill keeps it.
    a.setRemovedOnCompletion(false);
    return true;
}

// Reads four words from f[at] on without checking that they are there; the callers have tested the
// word count. A word that is not a number counts as 0.
GraphicsRect ReadRect(const std::vector<std::string>& f, size_t at)
{
    return { std::atof(f[at].c_str()), std::atof(f[at + 1].c_str()), std::atof(f[at + 2].c_str()),
        std::atof(f[at + 3].c_str()) };
}

// Red, green, blue and alpha, under the same terms as ReadRect. Box and shape lines keep them at
// word 5, after the rect.
GraphicsColor ReadColor(const std::vector<std::string>& f, size_t at)
{
    return { std::atof(f[at].c_str()), std::atof(f[at + 1].c_str()), std::atof(f[at + 2].c_str()),
        std::atof(f[at + 3].c_str()) };
}

// A scene from standard input drawn at scene time t into out. Lines:
//   stage P                          perspective distance (0: none)
//   box X Y W H R G B A SIDED        a layer of a colour
//   image X Y W H FILE SIDED         a layer showing a PNG
//   shape X Y W H R G B A PATH       a shape layer filling a path
//   group X Y W H ... end            a layer holding the layers between
//   mask gradient SX SY EX EY A0 A1  the last layer's mask: black from
//                                    alpha A0 to A1 over its bounds
//   mask shape PATH                  the last layer's mask: a path
//   anim KEYPATH FROM TO TIMING      a basic animation of the last layer
//                                    or mask (TIMING: see ReadTiming)
//   keyanim KEYPATH MODE VALUES KEYTIMES EASINGS TIMING
//                                    a key-frame animation (MODE linear,
//                                    discrete or paced; VALUES "path:..."
//                                    for a path)
// Layers are added in drawing order; values are as ParseValue reads them.
int Render(double width, double height, const std::vector<double>& times, const std::string& out)
{
    // The profile is filled in before the harness is made from it. At scale 1 a unit of the scene
    // is a pixel of the PNG, so W and H are the image's size.
    UIScreenProfile profile;
    profile.portraitSize = { width, height };
    profile.scale = 1;
    UITestHarness harness(profile);
    Ref<CALayer> stage = CALayer::Create();
    stage->setFrame({ 0, 0, width, height });
    harness.window().addSublayer(*stage);
    // The open groups, innermost last. The stage at the bottom is never taken off, so back() is
    // valid for any line.
    std::vector<Ref<CALayer>> parents { stage };
    // The layer or mask that the next mask or animation line applies to. It is null until a first
    // layer has been placed, and such lines fail until then.
    RefPtr<CALayer> last;
    std::string line;
    int lineNumber = 0;
    // Returns the exit status as well as printing, so that a branch can report and leave in one
    // statement.
    auto fail = [&lineNumber] {
        std::fprintf(stderr, "ui_animation_demo: line %d: cannot read it\n", lineNumber);
        return 1;
    };
    // The one way for a layer to enter the scene: it joins the innermost open group and becomes
    // the target of the lines that follow.
    auto place = [&](Ref<CALayer> layer, const GraphicsRect& frame) {
        layer->setFrame(frame);
        parents.back()->addSublayer(*layer);
        last = layer.get();
    };
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string w; in >> w;)
            f.push_back(w);
        if (f.empty())
            continue;
        if (f[0] == "stage" && f.size() == 2) {
            const double d = std::atof(f[1].c_str());
            CATransform3D p;
            // Zero or less leaves the transform flat. "stage 500" sets m34 to -0.002. The
            // transform belongs to the stage, so the line may stand anywhere in the input and acts
            // on all its sublayers.
            if (d > 0)
                p.m34 = -1 / d;
            stage->setSublayerTransform(p);
        } else if (f[0] == "box" && f.size() == 10) {
            Ref<CALayer> box = CALayer::Create();
            box->setBackgroundColor(ReadColor(f, 5));
            box->setDoubleSided(f[9] == "1");
            place(box, ReadRect(f, 1));
        } else if (f[0] == "image" && f.size() == 7) {
            // The file name is a single word, since the line was split at white space, so it
            // cannot contain a space. Paths have the same limit.
            RefPtr<GraphicsImage> picture = LoadImage(f[5]);
            if (!picture)
                return fail();
            Ref<CALayer> layer = CALayer::Create();
            layer->setContents(picture);
            layer->setDoubleSided(f[6] == "1");
            place(layer, ReadRect(f, 1));
        } else if (f[0] == "shape" && f.size() == 10) {
            RefPtr<GraphicsPath> path = ParsePath(f[9]);
            if (!path)
                return fail();
            Ref<CAShapeLayer> shape = CAShapeLayer::Create();
            shape->setPath(path);
            shape->setFillColor(ReadColor(f, 5));
            place(shape, ReadRect(f, 1));
        } else if (f[0] == "group" && f.size() == 5) {
            Ref<CALayer> group = CALayer::Create();
            place(group, ReadRect(f, 1));
            // Pushed after place, so the group itself goes into its parent and the layers that
            // follow go into the group.
            parents.push_back(group);
        } else if (f[0] == "end" && f.size() == 1 && parents.size() > 1) {
            // The group becomes the target again once it is closed. A mask or animation after
            // "end" thus acts on the group as a whole, not on the last layer inside it.
            last = parents.back().get();
            parents.pop_back();
        } else if (f[0] == "mask" && f.size() == 8 && f[1] == "gradient" && last) {
            Ref<CAGradientLayer> mask = CAGradientLayer::Create();
            // A mask's frame is in the coordinates of the layer it masks, so it takes that layer's
            // bounds and not its frame, which would shift it by the layer's origin.
            mask->setFrame(last->bounds());
            mask->setStartPoint({ std::atof(f[2].c_str()), std::atof(f[3].c_str()) });
            mask->setEndPoint({ std::atof(f[4].c_str()), std::atof(f[5].c_str()) });
            mask->setColors({ { 0, 0, 0, std::atof(f[6].c_str()) }, { 0, 0, 0, std::atof(f[7].c_str()) } });
            last->setMask(mask.get());
            // Animations from here on drive the mask. Those meant for the masked layer have to
            // come before its mask line, as nothing later makes that layer the target again unless
            // it is a group still to be closed.
            last = mask.get();
        } else if (f[0] == "mask" && f.size() == 3 && f[1] == "shape" && last) {
            RefPtr<GraphicsPath> path = ParsePath(f[2]);
            if (!path)
                return fail();
            Ref<CAShapeLayer> mask = CAShapeLayer::Create();
            mask->setFrame(last->bounds());
            mask->setPath(path);
            last->setMask(mask.get());
            last = mask.get();
        } else if (f[0] == "anim" && f.size() >= 4 && last) {
            Ref<CABasicAnimation> b = CABasicAnimation::animationWithKeyPath(f[1]);
            CAValue from, to;
            // Values the property's animation refuses fail the line, as do ones that cannot be
            // parsed. Timing starts at word 4, so the shortest full line has ten words: "anim
            // opacity 0 1 1 0 1 0 both -".
            if (!ParseValue(f[2], from) || !ParseValue(f[3], to) || !b->setFromValue(from) || !b->setToValue(to)
                || !ReadTiming(f, 4, *b))
                return fail();
            last->addAnimation(*b);
        } else if (f[0] == "keyanim" && f.size() >= 6 && last) {
            Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath(f[1]);
            if (f[2] == "linear")
                k->setCalculationMode(CACalculationMode::kLinear);
            else if (f[2] == "discrete")
                k->setCalculationMode(CACalculationMode::kDiscrete);
            else if (f[2] == "paced")
                k->setCalculationMode(CACalculationMode::kPaced);
            else
                return fail();
            // A path here is the track the animated value follows, not a key value, so the whole
            // rest of the word goes to ParsePath and is not split at semicolons.
            if (f[3].rfind("path:", 0) == 0) {
                RefPtr<GraphicsPath> path = ParsePath(f[3].substr(5));
                if (!path)
                    return fail();
                k->setPath(path);
            } else {
                std::vector<CAValue> values;
                for (const std::string& s : Split(f[3], ';')) {
                    CAValue v;
                    if (!ParseValue(s, v))
                        return fail();
                    values.push_back(v);
                }
                if (!k->setValues(values))
                    return fail();
            }
            if (f[4] != "-") {
                // These are the key times of the animation. The name hides the frame times passed
                // to Render, which the drawing loop at the end still uses.
                std::vector<double> times;
                for (const std::string& s : Split(f[4], ';'))
                    times.push_back(std::atof(s.c_str()));
                if (!k->setKeyTimes(times))
                    return fail();
            }
            if (f[5] != "-") {
                std::vector<RefPtr<CAMediaTimingFunction>> easings;
                for (const std::string& s : Split(f[5], ';'))
                    easings.push_back(ParseEasing(s));
                k->setTimingFunctions(easings);
            }
            // The timing follows the five words of the key-frame form, so it starts at word 6.
            if (!ReadTiming(f, 6, *k))
                return fail();
            last->addAnimation(*k);
        } else {
            return fail();
        }
    }
    // A group still open when the input ends is an error. It is reported with the number of the
    // last line read.
    if (parents.size() != 1)
        return fail();
    // One clock for all the times, as a window runs it.
    double now = 0;
    for (size_t k = 0; k < times.size(); ++k) {
        // The harness moves by differences, so times of 0.5 and 1.25 advance it by 0.5 and then
        // 0.75. The caller has made sure that the times do not fall, so a step is never negative.
        harness.advance(times[k] - now);
        now = times[k];
        std::string file = out;
        // One time keeps the name as given. With several, the number goes in front of a final
        // ".png", so "out.png" becomes "out-0.png" and "out-1.png"; a name without that ending
        // gets it at the end.
        if (times.size() > 1)
            file.insert(
                file.size() >= 4 && file.ends_with(".png") ? file.size() - 4 : file.size(), "-" + std::to_string(k));
        if (!harness.writePNG(file, 1))
            return 1;
    }
    return 0;
}

} // namespace

// --sample and --render read a scene from standard input; the other modes show the built-in one.
// --render runs as soon as it is met, so arguments after it are not looked at. Bad arguments
// return 2, and failures while running return 1.
int main(int argc, char** argv)
{
    const char* dir = nullptr;
    std::vector<double> times;
    // Below zero means not asked for, which is why 0 can be used to hold the very first moment.
    double frozen = -1;
    bool sample = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            dir = argv[++i];
        } else if (!std::strcmp(argv[i], "--at")) {
            // Takes words up to the next one that starts with a dash, so "--at 0 0.5 1 --png out"
            // gives three times. A negative number ends the list and is then turned down as an
            // unknown option.
            while (i + 1 < argc && argv[i + 1][0] != '-') {
                char* end = nullptr;
                const double t = std::strtod(argv[++i], &end);
                if (*end || !std::isfinite(t) || t < 0 || t > 1e6) {
                    std::fprintf(stderr, "ui_animation_demo: --at takes times in seconds\n");
                    return 2;
                }
                times.push_back(t);
            }
        } else if (!std::strcmp(argv[i], "--frozen") && i + 1 < argc) {
            frozen = std::atof(argv[++i]);
            if (!std::isfinite(frozen) || frozen < 0 || frozen > 1e6) {
                std::fprintf(stderr, "ui_animation_demo: --frozen takes a time in seconds\n");
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--sample")) {
            sample = true;
        } else if (!std::strcmp(argv[i], "--render") && i + 4 < argc) {
            const double w = std::atof(argv[i + 1]), h = std::atof(argv[i + 2]);
            std::vector<double> at;
            for (const std::string& s : Split(argv[i + 3], ','))
                at.push_back(std::atof(s.c_str()));
            bool rising = !at.empty();
            // The first time is compared with 0 and the others with the one before. "0,0.5,0.5" is
            // accepted, since equal times just draw the same moment again, and "0.5,0.2" is not.
            for (size_t k = 0; k < at.size(); ++k)
                rising = rising && std::isfinite(at[k]) && at[k] >= (k ? at[k - 1] : 0) && at[k] <= 1e6;
            // Written as the negation of what is allowed because comparisons with NaN are false: a
            // NaN size fails the inner test and is refused.
            if (!(w >= 1 && w <= 4096 && h >= 1 && h <= 4096 && rising)) {
                std::fprintf(stderr, "ui_animation_demo: --render W H T[,T...] OUT\n");
                return 2;
            }
            return Render(w, h, at, argv[i + 4]);
        } else {
            std::fprintf(stderr,
                "usage: ui_animation_demo [--frozen T] | --png DIR --at T... | --sample < SCENES\n"
                "       ui_animation_demo --render W H T[,T...] OUT < SCENE\n");
            return 2;
        }
    }
    if (sample)
        return Sample();
    UIScreenProfile profile;
    profile.portraitSize = { 480, 360 };
    profile.scale = 1;
    if (dir) {
        if (times.empty()) {
            std::fprintf(stderr, "ui_animation_demo: --png needs --at T...\n");
            return 2;
        }
        UITestHarness harness(profile);
        // Building the scene reads the media clock for its begin time, so scene time 0 is the
        // moment of this call and the steps below add up to the scene time.
        Ref<CALayer> stage = BuildScene(harness.window());
        double now = 0;
        for (double t : times) {
            // The clock cannot go back. The order is checked here and not while reading the
            // arguments, so frames before the offending time have already been written.
            if (t < now) {
                std::fprintf(stderr, "ui_animation_demo: --at times must rise\n");
                return 2;
            }
            harness.advance(t - now);
            now = t;
            char name[64];
            // Three decimals name the frame: 0.5 gives "frame-0.500.png". Times that agree to the
            // millisecond share a name, and the later frame replaces the earlier.
            std::snprintf(name, sizeof name, "/frame-%.3f.png", t);
            if (!harness.writePNG(std::string(dir) + name, 1)) {
                std::fprintf(stderr, "ui_animation_demo: cannot write %s%s\n", dir, name);
                return 1;
            }
        }
        return 0;
    }
#ifdef KELMO_HAVE_X11
    // Has to come before the window is made, because the window takes its size from the main
    // screen's bounds.
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create(UIScreen::mainScreen().bounds());
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    Ref<CALayer> stage = BuildScene(*window);
    if (frozen >= 0) {
        // With speed 0 the stage's local time no longer follows the clock and equals the offset
        // alone, so the whole scene is held at that time while the window itself keeps running.
        stage->setSpeed(0);
        stage->setTimeOffset(frozen);
    }
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11) {
        std::fprintf(stderr, "ui_animation_demo: %s\n", error.c_str());
        return 1;
    }
    return x11->run();
#else
    (void)frozen;
    // The headless modes have returned before this point, so a build without a window can still
    // sample and render.
    std::fprintf(stderr, "ui_animation_demo: built without a window back end (libx11-dev)\n");
    return 1;
#endif
}
