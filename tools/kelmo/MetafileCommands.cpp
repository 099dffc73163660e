// The Windows Metafile side of convert, dump and info: a file whose bytes
// begin as a metafile is read into its records and drawn through the canvas.

#include "MetafileCommands.h"

#include "Command.h"
#include "CommandFiles.h"

#include "Engine/OfficeBinary/WMFHelper.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/UILogic/UIWMFHelper.h"
#if KELMO_HAVE_APP
#include "App/Classes/UI/UIWMF.h"
#include "Platform/Graphics/ImageDecoder.h"
#endif

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace kelmo::tool {

namespace {

// The largest side a picture is drawn at from the command line.
constexpr double kMaxSide = 16384;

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

std::string RecordLine(WMFRecordBase& record, uint32_t offset, bool header)
{
    DumpVisitor fields;
    record.VisitFields(fields);
    std::string extra = record.DescribeExtra();
    char function[8];
    std::snprintf(function, sizeof function, "0x%04X", unsigned(record.RecordFunction));
    const uint32_t words = header ? record.GetLength() / 2 : record.RecordSize;
    return std::to_string(offset) + " " + record.GetName() + " " + (header ? std::string("-") : function) + " "
        + std::to_string(words) + fields.text + (extra.empty() ? "" : " " + extra) + "\n";
}

bool ParseNumber(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && std::isfinite(out) && out > 0;
}

struct SizeOptions {
    double width = 0, height = 0, dpi = 0;
};

// --size WxH and --dpi D from args; the rest are left in files.
SizeOptions ParseSizeOptions(const std::vector<std::string>& args, std::vector<std::string>& files)
{
    SizeOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--size" || args[i] == "--dpi") {
            if (i + 1 >= args.size())
                throw UsageError { args[i] + " needs a value" };
            const std::string& value = args[++i];
            if (args[i - 1] == "--dpi") {
                if (!ParseNumber(value, options.dpi) || options.dpi > 9600)
                    throw UsageError { "--dpi takes a number from above 0 to 9600" };
                continue;
            }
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

// The picture's size at dpi: the placeable box at its Inch, else its
// drawing's window extent at 1,440 units an inch.
void DefaultSize(const WMFObject& wmf, SizeOptions& size)
{
    if (size.width > 0)
        return;
    const double dpi = size.dpi > 0 ? size.dpi : 96;
    double w = 0, h = 0, inch = 1440;
    if (const META_PLACEABLERecord* placeable = wmf.GetPlaceable()) {
        w = std::abs(double(placeable->BoundingBox.Right) - placeable->BoundingBox.Left);
        h = std::abs(double(placeable->BoundingBox.Bottom) - placeable->BoundingBox.Top);
        if (placeable->Inch)
            inch = placeable->Inch;
    } else {
        wmf.GetDrawingWindowExtent(w, h);
    }
    size.width = std::clamp(std::round(w / inch * dpi), 1.0, kMaxSide);
    size.height = std::clamp(std::round(h / inch * dpi), 1.0, kMaxSide);
}

Ref<WMFObject> ReadMetafile(const std::string& path)
{
    Ref<Data> bytes = ReadWholeFile(path);
    RefPtr<WMFObject> wmf = WMFHelper::ReadFromWMFData(bytes->Bytes(), uint32_t(bytes->Length()), nullptr);
    if (!wmf || !wmf->m_pHeaderRecord)
        throw CommandError { path + ": an unreadable Windows metafile" };
    return wmf.releaseNonNull();
}

} // namespace

bool IsMetafileFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t head[40] = {};
    const size_t count = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return WMFHelper::LooksLikeWMF(head, uint32_t(count));
}

int RunMetafileConvert(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    SizeOptions size = ParseSizeOptions(args, files);
    if (files.size() != 2)
        throw UsageError { "needs an input and an output file" };
    const std::string& out = files[1];
    if (out.size() < 4 || (out.substr(out.size() - 4) != ".png" && out.substr(out.size() - 4) != ".PNG"))
        throw CommandError { "a metafile is converted to PNG (OUT.png)" };
    Ref<WMFObject> wmf = ReadMetafile(files[0]);
    DefaultSize(*wmf, size);
#if !KELMO_HAVE_APP
    // Pictures are drawn by the app's canvas, which this build leaves out.
    throw CommandError { files[0]
        + ": this kelmo is built without the drawing layers; metafiles convert in a "
          "build with them (the test build)" };
#else
    RefPtr<GraphicsContext> context = UIWMF::CGImageFromWMFObject(wmf.get(), size.width, size.height);
    RefPtr<GraphicsImage> image = context ? context->CreateImageSnapshot() : nullptr;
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
    Ref<WMFObject> wmf = ReadMetafile(files[0]);
    std::string out;
    if (files[1] == "records") {
        out += RecordLine(*wmf->m_pHeaderRecord, 0, true);
        for (const Ref<WMFRecordBase>& record : wmf->m_pRecords) {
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
    Ref<WMFObject> wmf = ReadMetafile(path);
    const META_PLACEABLERecord* placeable = wmf->GetPlaceable();
    const META_HEADERRecord* header = wmf->GetHeader();
    std::printf("kind: WMF%s\n", placeable ? " (placeable)" : "");
    if (placeable) {
        const WMFRect& box = placeable->BoundingBox;
        std::printf("box: %d %d %d %d\n", box.Left, box.Top, box.Right, box.Bottom);
        std::printf("inch: %u\n", unsigned(placeable->Inch));
    }
    std::printf("objects: %u\n", header ? unsigned(header->NumberOfObjects) : 0u);
    std::printf("records: %zu\n", wmf->m_pRecords.size() - (placeable ? 1 : 0));
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
