// The metafile side of convert, dump and info: a file whose bytes begin as a
// Windows or an Enhanced Metafile is read into its records and drawn through
// the canvas.

#include "MetafileCommands.h"

#include "Command.h"
#include "CommandFiles.h"

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeBinary/EMFHelper.h"
#include "Engine/OfficeBinary/WMFHelper.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/UILogic/UIEMFHelper.h"
#include "Engine/UILogic/UIWMFHelper.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Graphics/GraphicsLimits.h"
#if KELMO_HAVE_APP
#include "App/Classes/UI/Canvas/UIEMF.h"
#include "App/Classes/UI/Canvas/UIWMF.h"
#include "Platform/Graphics/ImageDecoder.h"
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace kelmo::tool {

namespace {

// The largest side a picture is drawn at from the command line.
constexpr double kMaxSide = 16384;

// Gathers a record's fields as text. Each callback appends one piece with its space in front, such
// as " Left=5", so the whole can follow the fixed columns of a line without further joining. The
// values arrive by reference but are only read here.
class DumpVisitor final : public WMFFieldVisitor {
public:
    void S16(const char* name, int16_t& value) override { Add(name, std::to_string(value)); }
    void U16(const char* name, uint16_t& value) override { Add(name, std::to_string(value)); }
    void S32(const char* name, int32_t& value) override { Add(name, std::to_string(value)); }
    void U32(const char* name, uint32_t& value) override { Add(name, std::to_string(value)); }
    std::string text;

private:
    void Add(const char* name, const std::string& value) { text += std::string(" ") + name + "=" + value; }
};

// One line for a record: offset, name, function, size in words, fields, then any extra text. A
// header has no function number, so it shows "-", and its size comes from GetLength in bytes,
// halved: 18 bytes print as 9 words. Other records already carry their size in words.
std::string RecordLine(WMFRecordBase& record, uint32_t offset, bool header)
{
    DumpVisitor fields;
    record.VisitFields(fields);
    std::string extra = record.DescribeExtra();
    // "0x" and four hex digits with the closing null take 7 of the 8 bytes.
    char function[8];
    std::snprintf(function, sizeof function, "0x%04X", unsigned(record.RecordFunction));
    const uint32_t words = header ? record.GetLength() / 2 : record.RecordSize;
    return std::to_string(offset) + " " + record.GetName() + " " + (header ? std::string("-") : function) + " "
        + std::to_string(words) + fields.text + (extra.empty() ? "" : " " + extra) + "\n";
}

// True only when the whole text is one finite number above zero. "12px" fails because parsing
// stops before the end, and "inf" parses but is turned down by isfinite. out may already have been
// written when the answer is false, so callers must not use it then.
bool ParseNumber(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && std::isfinite(out) && out > 0;
}

// Zero means not asked for. Width and height are set together by --size, which is why the
// default-size functions need to look at width alone.
struct SizeOptions {
    double width = 0, height = 0, dpi = 0;
};

// --size WxH and --dpi D from args; the rest are left in files.
SizeOptions ParseSizeOptions(const std::vector<std::string>& args, std::vector<std::string>& files)
{
    // An option name this loop does not know is kept among the files, so it is caught by the
    // callers' check for exactly two names. When an option is given twice, the later value
    // replaces the earlier.
    SizeOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--size" || args[i] == "--dpi") {
            if (i + 1 >= args.size())
                throw UsageError { args[i] + " needs a value" };
            // The index now stands on the value, so the option's own name is at i - 1 below, and
            // the value is never taken for a file name.
            const std::string& value = args[++i];
            if (args[i - 1] == "--dpi") {
                if (!ParseNumber(value, options.dpi) || options.dpi > 9600)
                    throw UsageError { "--dpi takes a number from above 0 to 9600" };
                continue;
            }
            // The split is at the first x: "640x480" gives 640 and 480, while "640x480x2" fails
            // because "480x2" is not wholly a number.
            const size_t x = value.find('x');
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), options.width)
                || !ParseNumber(value.substr(x + 1), options.height) || options.width > kMaxSide
                || options.height > kMaxSide)
                throw UsageError { "--size takes WxH, each from 1 to 16384" };
        } else
            files.push_back(args[i]);
    }
    return options;
}

// A picture's own size, scaled down evenly (with a line on stderr) where it
// is more than an image holds: a metafile is drawn, not refused, at its size
// or the largest that fits.
void FitOwnSize(double w, double h, SizeOptions& size)
{
    // A side that is not finite becomes 1, and the rest are rounded and held between 1 and
    // kMaxSide: 0.4 x 300 gives 1 x 300. At least one side ends as 1 here, so the pixel count is
    // at most 16384 and the division by w and h below is never reached with a tiny or invalid
    // side.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) {
        size.width = std::clamp(std::isfinite(w) ? std::round(w) : 1.0, 1.0, kMaxSide);
        size.height = std::clamp(std::isfinite(h) ? std::round(h) : 1.0, 1.0, kMaxSide);
        return;
    }
    // One factor for both sides keeps the proportions, and the 1.0 prevents enlarging. For 32768 x
    // 8192 the candidates are 1, 0.5 and 2, so the picture becomes 16384 x 4096.
    double scale = std::min({ 1.0, kMaxSide / w, kMaxSide / h });
    // Both sides may fit while their product does not. The area goes with the square of the scale,
    // hence the root, worked out afresh from the unscaled size. The result is smaller than the
    // scale it replaces, so the side limits still hold.
    if (w * scale * h * scale > double(GraphicsLimits::kMaxImagePixels))
        scale = std::sqrt(double(GraphicsLimits::kMaxImagePixels) / (w * h));
    // Rounding down keeps the product within the pixel limit, where rounding up could pass it. The
    // lower bound is for thin pictures: 100000 x 2 scales to 16384 x 0.33, which floors to 0 and
    // is raised to 1.
    size.width = std::clamp(std::floor(w * scale), 1.0, kMaxSide);
    size.height = std::clamp(std::floor(h * scale), 1.0, kMaxSide);
    if (scale < 1)
        std::fprintf(stderr,
            "kelmo convert: the picture's own size %.0f x %.0f is more than an image holds; drawn at %.0f x %.0f\n", w,
            h, size.width, size.height);
}

// The picture's own size at the dpi asked (96 by default).
void DefaultSize(const WMFObject& wmf, SizeOptions& size)
{
    // An explicit --size wins over --dpi. ParseSizeOptions lets a size through only when both
    // numbers are above zero, so a positive width means the height is set too.
    if (size.width > 0)
        return;
    double w = 0, h = 0;
    wmf.GetPictureSize(size.dpi > 0 ? size.dpi : 96, w, h);
    FitOwnSize(w, h, size);
}

// Reads the whole file into records or throws. A returned object has a header record, which the
// records view dereferences without a check of its own.
Ref<WMFObject> ReadMetafile(const std::string& path)
{
    Ref<Data> bytes = ReadWholeFile(path);
    RefPtr<WMFObject> wmf = WMFHelper::ReadFromWMFData(bytes->Bytes(), uint32_t(bytes->Length()), nullptr);
    if (!wmf || !wmf->m_pHeaderRecord)
        throw CommandError { path + ": an unreadable Windows metafile" };
    return wmf.releaseNonNull();
}

// ---- Enhanced metafiles ----

class EMFDumpVisitor final : public EMFFieldVisitor {
public:
    void U8(const char* name, uint8_t& value) override { Add(name, std::to_string(value)); }
    void U16(const char* name, uint16_t& value) override { Add(name, std::to_string(value)); }
    void S32(const char* name, int32_t& value) override { Add(name, std::to_string(value)); }
    void U32(const char* name, uint32_t& value) override { Add(name, std::to_string(value)); }
    // Floats go through the recording canvas's number format, the same one that the canvas view's
    // size line uses, and not std::to_string with its fixed six decimals.
    void F32(const char* name, float& value) override { Add(name, QuvRecordingCanvas::Number(value)); }
    // Begin and End bracket a group of fields, and groups may nest. Between Begin("Bounds") and
    // its End, a field Left of 5 is written as " Bounds.Left=5".
    void Begin(const char* name) override { m_prefix.push_back(name); }
    void End() override
    {
        // An End without a Begin is ignored, because pop_back on an empty vector is undefined.
        if (!m_prefix.empty())
            m_prefix.pop_back();
    }
    std::string text;

private:
    void Add(const char* name, const std::string& value)
    {
        text += ' ';
        for (const char* part : m_prefix)
            text += std::string(part) + ".";
        text += std::string(name) + "=" + value;
    }
    // Holds the pointers and not copies of the names, so a name passed to Begin must stay valid
    // until its End.
    std::vector<const char*> m_prefix;
};

// offset, record name, type, size, fields; the header names its class.
std::string EMFRecordLine(EMFRecordBase& record)
{
    EMFDumpVisitor fields;
    record.VisitFields(fields);
    std::string extra = record.DescribeExtra();
    // The header is told by its class and not by its type number, so it keeps its name in the line
    // whatever Type_ holds.
    const bool header = dynamic_cast<EMR_HEADERRecordBase*>(&record) != nullptr;
    // The name is null for a type without one. The line then says EMR_UNKNOWN, and the type number
    // in the next column still tells which it was.
    const char* name = EMFRecordName(record.Type_);
    return std::to_string(record.m_uiOffset) + " "
        + (header      ? "EMR_HEADER"
                : name ? name
                       : "EMR_UNKNOWN")
        + " " + std::to_string(record.Type_) + " " + std::to_string(record.Size_)
        + (header || record.Type_ == EMR_COMMENT ? std::string(" class=") + record.GetName() : std::string())
        + fields.text + (extra.empty() ? "" : " " + extra) + "\n";
}

// Looks at the first bytes only. A file that cannot be opened gives false, which sends the callers
// on to the Windows metafile reader.
bool IsEMFFile(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t head[88] = {};
    const size_t count = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // The count actually read is passed along, so in a file shorter than the buffer the zero
    // filling is not taken for content.
    return EMFHelper::LooksLikeEMF(head, uint32_t(count));
}

// The enhanced counterpart of ReadMetafile, with the same promise: the result has a header record,
// or a CommandError is thrown.
Ref<EMFObject> ReadEMF(const std::string& path)
{
    Ref<Data> bytes = ReadWholeFile(path);
    RefPtr<EMFObject> emf = EMFHelper::ReadFromEMFData(bytes->Bytes(), uint32_t(bytes->Length()), nullptr);
    if (!emf || !emf->m_pHeaderRecord)
        throw CommandError { path + ": an unreadable enhanced metafile" };
    return emf.releaseNonNull();
}

// The picture's own size at the dpi asked (96 by default).
void DefaultEMFSize(const EMFObject& emf, SizeOptions& size)
{
    if (size.width > 0)
        return;
    double w = 0, h = 0;
    emf.GetPictureSize(size.dpi > 0 ? size.dpi : 96, w, h);
    FitOwnSize(w, h, size);
}

// files holds the input and the output, already counted and checked by RunMetafileConvert. The
// picture is read and sized even in a build that cannot draw, so an unreadable file is reported as
// such first.
int RunEMFConvert(const std::vector<std::string>& files, SizeOptions size)
{
    Ref<EMFObject> emf = ReadEMF(files[0]);
    DefaultEMFSize(*emf, size);
#if !KELMO_HAVE_APP
    throw CommandError { files[0]
        + ": this kelmo is built without the drawing layers; metafiles convert in a "
          "build with them (the test build)" };
#else
    RefPtr<GraphicsContext> context = UIEMF::CGImageFromEMFObject(emf.get(), size.width, size.height);
    // A missing context leaves the image null as well, so the one check below covers both
    // failures.
    RefPtr<GraphicsImage> image = context ? context->CreateSharedImage() : nullptr;
    if (!image)
        throw CommandError { files[0] + ": the picture could not be drawn" };
    const std::vector<uint8_t> png = ImageDecoder::EncodePNG(*image);
    if (png.empty())
        throw CommandError { files[0] + ": the picture could not be encoded" };
    // Written only once the whole PNG is in memory, so a failed drawing or encoding never gets as
    // far as the output file.
    WriteWholeFile(files[1], png);
    return kExitOK;
#endif
}

int RunEMFDump(const std::vector<std::string>& files, SizeOptions size)
{
    // The output is gathered in full before anything is printed, so an unknown view name throws
    // without leaving part of a dump on stdout.
    Ref<EMFObject> emf = ReadEMF(files[0]);
    std::string out;
    if (files[1] == "records") {
        // The header record is kept apart from m_pRecords and has to be printed on its own, ahead
        // of the loop.
        out += EMFRecordLine(*emf->m_pHeaderRecord);
        for (const Ref<EMFRecordBase>& record : emf->m_pRecords)
            out += EMFRecordLine(*record);
    } else if (files[1] == "canvas") {
        DefaultEMFSize(*emf, size);
        Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
        canvas->SetLogsDevicePoints(true);
        // The canvas already holds what was logged before the exception, and that part is still
        // printed with exit code kExitOK.
        try {
            UIEMFHelper::drawEMFObject(emf.get(), *canvas, size.width, size.height);
        } catch (const EngineException&) {
            // A bitmap too large for memory ends the log there.
        }
        out = "size " + QuvRecordingCanvas::Number(size.width) + " " + QuvRecordingCanvas::Number(size.height) + "\n"
            + canvas->GetLogText();
    } else
        throw UsageError { "a metafile's views are records and canvas" };
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Output is buffered, so a failed write may show only at the flush. Its result decides the
    // exit code.
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

int RunEMFInfo(const std::string& path)
{
    Ref<EMFObject> emf = ReadEMF(path);
    const EMFHeader& h = emf->m_pHeaderRecord->Header_;
    std::printf("kind: EMF\n");
    std::printf("header: %s\n", emf->m_pHeaderRecord->GetName());
    std::printf("bounds: %d %d %d %d\n", h.Bounds.Left, h.Bounds.Top, h.Bounds.Right, h.Bounds.Bottom);
    std::printf("frame: %d %d %d %d\n", h.Frame_.Left, h.Frame_.Top, h.Frame_.Right, h.Frame_.Bottom);
    // The header record is not in m_pRecords, so 1 is added for it.
    std::printf("records: %zu\n", emf->m_pRecords.size() + 1);
    std::printf("emf+: %s\n", emf->HasEMFPlus() ? "yes" : "no");
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace

bool IsMetafileFile(const std::string& path)
{
    // The error_code overload makes a missing or unreachable path a plain false and not an
    // exception. The test for a regular file comes before fopen because opening a pipe could
    // block, and reading it would use up its bytes.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t head[88] = {};
    const size_t count = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return WMFHelper::LooksLikeWMF(head, uint32_t(count)) || EMFHelper::LooksLikeEMF(head, uint32_t(count));
}

int RunMetafileConvert(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    SizeOptions size = ParseSizeOptions(args, files);
    if (files.size() != 2)
        throw UsageError { "needs an input and an output file" };
    const std::string& out = files[1];
    // The output name is checked before any reading, so a wrong ending costs no parsing. The check
    // against replacing the input also comes before both formats' paths, so it holds for either.
    if (OutputNameKindOf(out) != OutputNameKind::PNG)
        throw CommandError { "a metafile is converted to PNG (OUT.png)" };
    RefuseReplacingInput(files[0], out, false);
    // The format is settled here from the bytes and not the file name. All that is not an enhanced
    // metafile goes to the Windows reader, which throws if it cannot read it.
    if (IsEMFFile(files[0]))
        return RunEMFConvert(files, size);
    Ref<WMFObject> wmf = ReadMetafile(files[0]);
    DefaultSize(*wmf, size);
#if !KELMO_HAVE_APP
    // Pictures are drawn by the app's canvas, which this build leaves out.
    throw CommandError { files[0]
        + ": this kelmo is built without the drawing layers; metafiles convert in a "
          "build with them (the test build)" };
#else
    RefPtr<GraphicsContext> context = UIWMF::CGImageFromWMFObject(wmf.get(), size.width, size.height);
    RefPtr<GraphicsImage> image = context ? context->CreateSharedImage() : nullptr;
    if (!image)
        throw CommandError { files[0] + ": the picture could not be drawn" };
    const std::vector<uint8_t> png = ImageDecoder::EncodePNG(*image);
    if (png.empty())
        throw CommandError { files[0] + ": the picture could not be encoded" };
    WriteWholeFile(out, png);
    return kExitOK;
#endif
}

int RunMetafileDump(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    SizeOptions size = ParseSizeOptions(args, files);
    if (files.size() != 2)
        throw UsageError { "FILE and VIEW are needed" };
    if (IsEMFFile(files[0]))
        return RunEMFDump(files, size);
    Ref<WMFObject> wmf = ReadMetafile(files[0]);
    std::string out;
    if (files[1] == "records") {
        // Offset 0 is right for the first header, placeable or not, as it starts the file.
        out += RecordLine(*wmf->m_pHeaderRecord, 0, true);
        for (const Ref<WMFRecordBase>& record : wmf->m_pRecords) {
            // A META_HEADER found in the list follows a placeable header, so its offset is that
            // record's length and m_uiOffset is not used. It is also printed as a header, with "-"
            // for the function.
            const bool header = dynamic_cast<const META_HEADERRecord*>(record.get()) != nullptr;
            out += RecordLine(*record, header ? META_PLACEABLERecord::kLength : record->m_uiOffset, header);
        }
    } else if (files[1] == "canvas") {
        DefaultSize(*wmf, size);
        Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
        canvas->SetLogsDevicePoints(true);
        UIWMFHelper::drawWMFObject(wmf.get(), *canvas, size.width, size.height);
        out = "size " + QuvRecordingCanvas::Number(size.width) + " " + QuvRecordingCanvas::Number(size.height) + "\n"
            + canvas->GetLogText();
    } else
        throw UsageError { "a metafile's views are records and canvas" };
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

int RunMetafileInfo(const std::string& path)
{
    if (IsEMFFile(path))
        return RunEMFInfo(path);
    Ref<WMFObject> wmf = ReadMetafile(path);
    // Either pointer may be null: without a placeable header the box and inch lines are left out,
    // and without a standard header the object count prints as 0.
    const META_PLACEABLERecord* placeable = wmf->GetPlaceable();
    const META_HEADERRecord* header = wmf->GetHeader();
    std::printf("kind: WMF%s\n", placeable ? " (placeable)" : "");
    if (placeable) {
        const WMFRect& box = placeable->BoundingBox;
        std::printf("box: %d %d %d %d\n", box.Left, box.Top, box.Right, box.Bottom);
        std::printf("inch: %u\n", unsigned(placeable->Inch));
    }
    std::printf("objects: %u\n", header ? unsigned(header->NumberOfObjects) : 0u);
    // With a placeable header the list also holds the standard header, which is taken off the
    // count: 10 entries print as 9.
    std::printf("records: %zu\n", wmf->m_pRecords.size() - (placeable ? 1 : 0));
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
