/*
 * Plays one GL effect, or one slide transition picked by class name, between two pictures without
 * a screen, and records what it did. The arguments are parsed and checked first; then a test
 * harness hosts the view, and its clock is moved by hand from one requested time to the next, with
 * a PNG written at each. After the last frame the clock keeps moving until the end is reported or
 * a limit passes. JSON lines are gathered on the way and printed at the end. Builds without the GL
 * code refuse the command.
 */
#include "GLEffectPlay.h"

#include "Command.h"
#include "CommandFiles.h"

#if KELMO_HAVE_APP_GL
#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "App/Classes/Animations/OpenGL/GLView.h"
#include "App/Classes/Animations/OpenGL/GLViewTransitions.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace kelmo::tool {

// Compiled in both configurations, so a build without GL still recognises the request and can
// answer it with an error.
bool WantsGLEffect(const std::vector<std::string>& args)
{
    return std::find(args.begin(), args.end(), "--gl-effect") != args.end()
        || std::find(args.begin(), args.end(), "--transition-class") != args.end();
}

#if KELMO_HAVE_APP_GL

namespace {

struct GLEffectOptions {
    // Read only when transitionClass is empty.
    int32_t effect = -1;
    // --transition-class: the slide transition of that class instead.
    std::string transitionClass;
    // "-" in either place means no picture there.
    std::string from, to;
    std::string out;
    bool frames = false;
    // The times the frames are written at, in order.
    std::vector<double> times;
    // 0 takes the size from the second picture.
    int width = 0, height = 0;
    uint32_t options = 0;
    // Kept apart from seed because 0 is a valid seed.
    bool seeded = false;
    uint32_t seed = 0;
    double duration = 1;
    bool json = false;
    // The GL view's drawing budget (--gl-effect), and the processor count
    // a transition's budget takes (--transition-class; 0: the machine's).
    double screenResolution = 0;
    unsigned processors = 0;
};

// The text must be a number to its last character, so "5x" and an empty text fail. The range test
// is a negated "inside", which also turns away NaN, since comparisons with it are false.
double ParseNumber(const std::string& text, const char* what, double low, double high)
{
    double value = NAN;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high))
        throw UsageError { std::string(what) + " takes a number from " + std::to_string(low) + " to "
            + std::to_string(high) };
    return value;
}

RefPtr<GraphicsImage> LoadPicture(const std::string& path)
{
    if (path == "-")
        return nullptr;
    Ref<Data> bytes = ReadWholeFile(path);
    std::string error;
    RefPtr<GraphicsImage> image = ImageDecoder::DecodeImage(bytes->Span(), &error);
    if (!image)
        throw CommandError { path + ": not a picture (" + error + ")" };
    return image;
}

std::string Number(double value)
{
    // JSON has no NaN or infinity. Nine significant digits are enough to bring back a float
    // exactly, so 0.1f prints as 0.100000001.
    if (!std::isfinite(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
        // negative and be dropped along with the control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out + "\"";
}

// The layer's last presented frame (transparent when none) as a PNG file,
// written beside its target and renamed over it.
void WriteLayerFrame(GLLayer& layer, int width, int height, const std::string& path)
{
    RefPtr<GraphicsContext> picture
        = GraphicsContext::CreateBitmap(width, height, GraphicsContext::BitmapFormat::kRGBA);
    if (!picture)
        throw CommandError { path + ": cannot be written" };
    if (GraphicsImage* frame = layer.contents())
        picture->DrawImage({ 0, 0, double(width), double(height) }, *frame);
    std::filesystem::path target(path);
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. A bare f0.png has no parent path, so "." is used.
    std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the XXXXXX inside the string and creates the file, which reserves the name.
    // The descriptor is not needed, as the picture is written by path.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        throw CommandError { path + ": cannot be written" };
    close(fd);
    std::error_code error;
    if (!picture->WritePNG(temporary)) {
        std::filesystem::remove(temporary, error);
        throw CommandError { path + ": cannot be written" };
    }
    // A reader of the path sees the old file or the finished one. The error code form does not
    // throw, so the temporary file can be removed before the failure is raised.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw CommandError { path + ": cannot be written" };
    }
}

std::string FramePath(const std::string& pattern, int index)
{
    // Plain replacement of the first %d, not a printf format: f%d.png with 3 gives f3.png, and
    // other percent signs stay as they are.
    const size_t at = pattern.find("%d");
    if (at == std::string::npos)
        throw UsageError { "--frames needs %d in OUT" };
    return pattern.substr(0, at) + std::to_string(index) + pattern.substr(at + 2);
}

GLEffectOptions ParseGLEffectOptions(const std::vector<std::string>& args)
{
    GLEffectOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the next argument, so each call consumes one; the loop's own ++i then
        // steps past the last.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError { arg + " needs a value" };
            return args[++i];
        };
        if (arg == "--gl-effect") {
            o.effect = int32_t(ParseNumber(value(), "--gl-effect", -1000, 1000));
        } else if (arg == "--transition-class") {
            o.transitionClass = value();
        } else if (arg == "--pictures") {
            o.from = value();
            o.to = value();
        } else if (arg == "-o") {
            o.out = value();
        } else if (arg == "--frames") {
            const std::string& spec = value();
            const size_t a = spec.find(':'), b = a == std::string::npos ? a : spec.find(':', a + 1);
            if (b == std::string::npos)
                throw UsageError { "--frames takes T0:T1:STEP" };
            o.frames = true;
            const double t0 = ParseNumber(spec.substr(0, a), "--frames", 0, 1e6);
            const double t1 = ParseNumber(spec.substr(a + 1, b - a - 1), "--frames", 0, 1e6);
            const double step = ParseNumber(spec.substr(b + 1), "--frames", 0, 1e6);
            if (step <= 0 || t1 < t0 || (t1 - t0) / step > 10000)
                throw UsageError { "--frames T0:T1:STEP needs T0 <= T1 and a STEP above 0 (at most 10000 frames)" };
            o.times.clear();
            // Each time is computed from the index so that rounding does not build up. The slack
            // keeps the end time: for 0:0.3:0.1 the last product is 0.30000000000000004, just
            // above 0.3, and is still taken.
            for (int index = 0; t0 + step * index <= t1 + 1e-9; ++index)
                o.times.push_back(t0 + step * index);
        } else if (arg == "--times") {
            // T,T,...: the frames at those times, rising.
            const std::string& list = value();
            o.frames = true;
            o.times.clear();
            // Running while at equals the size makes an empty list or a trailing comma yield an
            // empty piece, which ParseNumber rejects. For "0,0.5" the pieces start at 0 and 2, and
            // at then becomes 6, past the size of 5.
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                const double t = ParseNumber(list.substr(at, comma - at), "--times", 0, 1e6);
                // The clock is moved by the difference between neighbouring times, so a falling
                // time would ask it to go back. Equal times pass and write the same moment twice.
                if (!o.times.empty() && t < o.times.back())
                    throw UsageError { "--times are rising" };
                if (o.times.size() == 10000)
                    throw UsageError { "--times takes at most 10000 times" };
                o.times.push_back(t);
                at = comma + 1;
            }
        } else if (arg == "--size") {
            const std::string& size = value();
            const size_t x = size.find('x');
            if (x == std::string::npos)
                throw UsageError { "--size takes WxH" };
            o.width = int(ParseNumber(size.substr(0, x), "--size", 0, 16384));
            o.height = int(ParseNumber(size.substr(x + 1), "--size", 0, 16384));
        } else if (arg == "--options") {
            const std::string& text = value();
            // std::from_chars does not accept a 0x prefix in base 16, so it is cut off first; 0x1F
            // gives 31. A value beyond 32 bits is refused through ec.
            const std::string digits = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0 ? text.substr(2) : text;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), o.options, 16);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
                throw UsageError { "--options takes a hexadecimal word" };
        } else if (arg == "--seed") {
            o.seeded = true;
            o.seed = uint32_t(ParseNumber(value(), "--seed", 0, 2147483647));
        } else if (arg == "--duration") {
            o.duration = ParseNumber(value(), "--duration", -1e7, 1e7);
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--screen-resolution") {
            o.screenResolution = ParseNumber(value(), "--screen-resolution", 0, 1e12);
        } else if (arg == "--processors") {
            o.processors = unsigned(ParseNumber(value(), "--processors", 1, 4096));
        } else {
            throw UsageError { (o.transitionClass.empty() ? "--gl-effect" : "--transition-class")
                + std::string(" does not take ") + arg };
        }
    }
    // The combinations are checked after the loop, so the options may come in any order.
    if (o.to.empty())
        throw UsageError { "--gl-effect needs --pictures FROM TO (FROM - for a build)" };
    if (o.frames && o.out.empty())
        throw UsageError { "--frames needs -o OUT with %d" };
    if (!o.frames && !o.json)
        throw UsageError { "--gl-effect needs --frames with -o, or --json" };
    return o;
}

} // namespace

// The window's picture (transparent where nothing is drawn) as a PNG
// file.
void WriteWindowFrame(UITestHarness& harness, const std::string& path)
{
    RefPtr<GraphicsContext> picture = harness.render(1);
    if (!picture || !picture->WritePNG(path))
        throw CommandError { path + ": cannot be written" };
}

// A slide transition of the named class between the two pictures, in a
// transition view filling the window (its perspective set as the player
// sets it), a view animation block shown in flight as a window shows it.
int RunClassTransition(const GLEffectOptions& o)
{
    RefPtr<GraphicsImage> first = LoadPicture(o.from);
    RefPtr<GraphicsImage> second = LoadPicture(o.to);
    // Read now, because the pictures are moved into the transition below. The size comes from the
    // option, then the second picture, then 1024 by 768.
    const int width = o.width ? o.width : second ? second->GetWidth() : 1024;
    const int height = o.height ? o.height : second ? second->GetHeight() : 768;
    if (o.seeded) {
        // The state is shared by pointer, so copies of the callable go on with one sequence. A
        // given seed repeats the same draws; seed 0 gives 167951807 first.
        auto state = std::make_shared<uint64_t>(o.seed);
        setRandomSource([state] {
            *state = 6364136223846793005ull * *state + 1442695040888963407ull;
            return long(*state >> 33);
        });
    }
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { double(std::max(width, 16)), double(std::max(height, 16)) };
    profile.scale = 1;
    profile.nativeScale = 1;
    UITestHarness harness(profile);
    GLViewTransition::setProcessorCountForTesting(o.processors);
    harness.window().setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    CALayer::setShowsAnimations(true);
    Ref<UIView> view = UIView::Create({ 0, 0, double(width), double(height) });
    view->setClipsToBounds(true);
    harness.window().addSubview(*view);
    CATransform3D perspective;
    perspective.m34 = ViewTransitionHelper::kPerspective;
    view->layer().setSublayerTransform(perspective);
    // Counts the end reports and notes the clock at the latest one, measured from start. The
    // transition is given its address, so it has to live until the run is over.
    struct Reports final : ViewTransitionDelegate {
        int count = 0;
        bool finished = false;
        double at = 0, start = 0;
        UITestHarness* harness = nullptr;
        void viewTransitionStopped(ViewTransition&, bool done) override
        {
            ++count;
            finished = done;
            at = harness->now() - start;
        }
    } reports;
    reports.harness = &harness;
    reports.start = harness.now();
    // Lookup messages are silenced for this one call, as a missing class is raised as an error
    // just below.
    TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
    RefPtr<BuiltinTransition> transition = BuiltinTransition::transitionWithClassName(o.transitionClass, view.get(),
        &reports, first ? RefPtr<UIImage>(UIImage::Create(first.releaseNonNull())) : nullptr,
        second ? RefPtr<UIImage>(UIImage::Create(second.releaseNonNull())) : nullptr, o.options, 0, float(o.duration),
        1);
    TransitionAndAnimationBase::setLookupReporter(nullptr);
    if (!transition)
        throw CommandError { "no transition class " + o.transitionClass };
    transition->runTransition();
    std::vector<std::string> lines;
    double now = 0;
    for (size_t index = 0; index < o.times.size(); ++index) {
        const double t = o.times[index];
        // The requested times count from the start, while advance takes a step: for 0, 0.5, 0.75
        // the steps are 0, 0.5, 0.25.
        harness.advance(t - now);
        now = t;
        WriteWindowFrame(harness, FramePath(o.out, int(index)));
        lines.push_back("{\"written\": " + std::to_string(index) + ", \"at\": " + Number(t) + "}");
    }
    // Twice the duration plus 1, with a negative duration counted as 0: a duration of 1 gives 3.
    // This bounds the wait for a report that might not come.
    const double limit = std::min(std::max(o.duration, 0.0) * 2 + 1.0, 1e7);
    for (int guard = 0; !reports.count && guard < 100000 && now < limit; ++guard) {
        const double next = std::min(limit, now + 0.25);
        harness.advance(next - now);
        now = next;
    }
    transition->stop();
    // This setting and the random source reach beyond this run, so they are put back before the
    // results are printed.
    CALayer::setShowsAnimations(false);
    setRandomSource(nullptr);
    // Printed before the check for an end, so a run that did not finish still leaves its lines,
    // with "at" as null.
    if (o.json) {
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", transition->effectiveOptions());
        std::printf("{\"report\": \"viewTransitionStopped\", \"reports\": %d, \"finished\": %s, \"at\": %s, "
                    "\"class\": %s, \"options\": \"%s\"}\n",
            reports.count, reports.finished ? "true" : "false", reports.count ? Number(reports.at).c_str() : "null",
            Quoted(transition->className()).c_str(), hex);
    }
    if (!reports.count)
        throw CommandError { "the transition did not end" };
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

int RunGLEffect(const std::vector<std::string>& args)
{
    const GLEffectOptions o = ParseGLEffectOptions(args);
    if (!o.transitionClass.empty())
        return RunClassTransition(o);
    const GLView::Class* viewClass = GLView::viewClassForEffectType(o.effect);
    if (!viewClass)
        throw CommandError { "no GL effect " + std::to_string(o.effect) };
    RefPtr<GraphicsImage> first = LoadPicture(o.from);
    RefPtr<GraphicsImage> second = LoadPicture(o.to);
    // Without a size or a second picture this stays 0, unlike in the class transition; the uses
    // below raise it to 16 for the window and 1 for the PNG.
    const int width = o.width ? o.width : second ? second->GetWidth() : 0;
    const int height = o.height ? o.height : second ? second->GetHeight() : 0;
    // Log lines go to stderr so that they do not mix with the JSON on stdout.
    GLDisplay::setLogSink([](const std::string& line) { std::fprintf(stderr, "kelmo play: %s\n", line.c_str()); });
    if (o.seeded) {
        // A scripted source a test can replay: x = (6364136223846793005 x +
        // 1442695040888963407) mod 2^64, each draw the top 31 bits of the
        // new x (the low bits of such a sequence repeat too soon).
        auto state = std::make_shared<uint64_t>(o.seed);
        setRandomSource([state] {
            *state = 6364136223846793005ull * *state + 1442695040888963407ull;
            return long(*state >> 33);
        });
    }
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { double(std::max(width, 16)), double(std::max(height, 16)) };
    profile.scale = 1;
    profile.nativeScale = 1;
    UITestHarness harness(profile);
    Ref<GLView> view = viewClass->viewWithFrame({ 0, 0, double(width), double(height) });
    // No first picture means a build, which the view is told before its pictures are set up.
    view->setIsAnimation(!first);
    view->setScreenResolution(float(o.screenResolution));
    view->glLayer().setOpaque(false);
    harness.window().addSubview(*view);
    view->setupWithImage1(first.get(), second.get());
    std::vector<std::string> lines;
    struct Stopped final : GLViewDelegate {
        bool stopped = false;
        int reports = 0;
        double at = 0;
        UITestHarness* harness = nullptr;
        double start = 0;
        void animationStopped(bool, GLView&) override
        {
            stopped = true;
            ++reports;
            at = harness->now() - start;
        }
    } delegate;
    delegate.harness = &harness;
    delegate.start = harness.now();
    // The delegate and the frame listener are attached before the animation starts, so a frame or
    // an end reported at once is not missed.
    view->setDelegate(&delegate);
    view->setFrameListener([&](GLView& v) {
        lines.push_back("{\"frame\": " + std::to_string(v.framesDrawn()) + ", \"time\": " + Number(v.time())
            + ", \"elapsed\": " + Number(float(v.elapsed())) + "}");
    });
    view->animateWithEffect(o.effect, float(o.duration), int32_t(o.options));
    double now = 0;
    if (o.frames) {
        for (size_t index = 0; index < o.times.size(); ++index) {
            const double t = o.times[index];
            harness.advance(t - now);
            now = t;
            WriteLayerFrame(view->glLayer(), std::max(width, 1), std::max(height, 1), FramePath(o.out, int(index)));
            lines.push_back("{\"written\": " + std::to_string(index) + ", \"at\": " + Number(t)
                + ", \"frame\": " + std::to_string(view->framesDrawn()) + ", \"time\": " + Number(view->time()) + "}");
        }
    }
    // The run goes on to its end (bounded: a run that never reported is
    // a failure).
    const double limit = std::min(std::max(o.duration, 0.0) + 1.0, 1e7);
    // Short steps let the loop stop soon after the report. With a duration of 1 the limit is 2, at
    // most four steps from time 0; if the written frames already went past the limit, no step is
    // taken.
    for (int guard = 0; !delegate.stopped && guard < 100000 && now < limit; ++guard) {
        const double next = std::min(limit, now + 0.5);
        harness.advance(next - now);
        now = next;
    }
    // The listener writes into the local lines, so it is taken off first. The view stays alive
    // through its own reference and is still read for the report.
    view->setFrameListener(nullptr);
    view->removeFromSuperview();
    setRandomSource(nullptr);
    if (o.json) {
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
        // "gl" is true when the view recorded no failure; the text of one goes into "failed".
        std::printf("{\"report\": \"animationStopped\", \"reports\": %d, \"at\": %s, \"frames\": %u, \"class\": %s, "
                    "\"gl\": %s, \"failed\": %s, \"fieldOfView\": %s, \"objectsMade\": %zu, \"objectsLeft\": %zu}\n",
            delegate.reports, delegate.stopped ? Number(delegate.at).c_str() : "null", view->framesDrawn(),
            Quoted(viewClass->name).c_str(), view->failed().empty() ? "true" : "false", Quoted(view->failed()).c_str(),
            Number(view->fieldOfView()).c_str(), view->objectsMade(), view->objectsLeftAtTeardown());
    }
    if (!delegate.stopped)
        throw CommandError { "the GL effect did not end" };
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

#else

// Takes the same call as the GL build, so callers need no condition of their own.
int RunGLEffect(const std::vector<std::string>&)
{
    throw CommandError { "built without the GL effects (libegl-dev, libgles-dev)" };
}

#endif

} // namespace kelmo::tool
