// kelmo print: a document sent to a printer through the print service's
// job code, with no panel: to a CUPS queue, or as a PDF file with -o.

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "PasswordInput.h"
#include "PrintDocumentPages.h"

#if KELMO_HAVE_APP
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/UI/Print/PrintJob.h"
#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintPanel.h"

#include <algorithm>
#include <memory>
#include <optional>
#endif

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

#if KELMO_HAVE_APP

// -o OUT: the same stream, written as kelmo convert writes files.
class OutputFileSink final : public PrintJobSink {
public:
    // Only the path is kept here; the file is made in begin(), where a failure can be handed back
    // as text.
    explicit OutputFileSink(const std::string& path) : m_path(path) { }
    bool begin(std::string& error) override
    {
        // The sink reports failures by its result and the error text, so a CommandError is turned
        // into those here instead of passing up through the job.
        try {
            m_file.emplace(m_path);
        } catch (const CommandError& failure) {
            error = failure.message;
            return false;
        }
        return true;
    }
    bool write(std::span<const uint8_t> bytes, std::string& error) override
    {
        // m_file is empty until begin() has succeeded, so write() and finish() may only follow a
        // begin() that returned true.
        if (m_file->Write(bytes))
            return true;
        error = m_path + ": the PDF could not be written";
        return false;
    }
    bool finish(std::string& error) override
    {
        try {
            m_file->Commit();
        } catch (const CommandError& failure) {
            error = failure.message;
            return false;
        }
        // Set only after Commit has returned, so description() names the path for a finished file
        // and is empty before that.
        m_done = true;
        return true;
    }
    // Drops the file object without calling Commit.
    void abort() override { m_file.reset(); }
    std::string description() const override { return m_done ? m_path : std::string(); }

private:
    std::string m_path;
    std::optional<StreamedOutputFile> m_file;
    bool m_done = false;
};

// The whole text must be the number: "", "12x", "+5" and a value too large for 64 bits are
// refused. "-3" does parse, so the callers check the range themselves.
int64_t ParseCount(const std::string& option, const std::string& value)
{
    int64_t n = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size())
        throw UsageError { option + " takes a number, not '" + value + "'" };
    return n;
}

void ListDestinations()
{
    std::string error;
    const std::vector<PrintDestination> list = PrintServer::Destinations(&error);
    for (const PrintDestination& d : list)
        std::printf("%s\t%s%s%s%s\n", d.title.c_str(), PrintDestination::StateTitle(d.state),
            d.isDefault ? "\tdefault" : "", d.info.empty() ? "" : "\t", d.info.c_str());
    // Printed even when there are no printers, since -o needs none.
    std::printf("Save as PDF\t(-o OUT.pdf)\n");
    // The server's error is shown only when no destination came back, and the exit status stays
    // that of success.
    if (list.empty() && !error.empty())
        std::fprintf(stderr, "kelmo print: %s\n", error.c_str());
}

#endif

int RunPrint(const std::vector<std::string>& args)
{
#if KELMO_HAVE_APP
    std::string printer, out, paperName;
    bool list = false, landscape = false, printerGiven = false;
    int64_t copies = 1;
    // from = 0 stands for no --pages: a range given by the user starts at 1 or is refused, so 0
    // cannot come from one.
    int64_t from = 0, to = -1;
    std::vector<std::string> rest;
    // Moves i on to the value so that the loop does not read it again as an option. The value is
    // taken as it stands, even when it begins with a dash.
    const auto value = [&](size_t& i) -> const std::string& {
        if (i + 1 >= args.size())
            throw UsageError { args[i] + " needs a value" };
        return args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--printer") {
            printer = value(i);
            printerGiven = true;
        } else if (args[i] == "-o")
            out = value(i);
        else if (args[i] == "--list")
            list = true;
        else if (args[i] == "--landscape")
            landscape = true;
        else if (args[i] == "--copies")
            copies = ParseCount("--copies", value(i));
        else if (args[i] == "--paper") {
            paperName = value(i);
            if (paperName != "letter" && paperName != "a4")
                throw UsageError { "--paper takes letter or a4, not '" + paperName + "'" };
        } else if (args[i] == "--pages") {
            const std::string& range = value(i);
            // "3-7" gives from 3 and to 7. "5" has no dash, so substr takes it all and both ends
            // are 5. "3-" and "-3" leave an empty half, which ParseCount refuses.
            const size_t dash = range.find('-');
            from = ParseCount("--pages", range.substr(0, dash));
            to = dash == std::string::npos ? from : ParseCount("--pages", range.substr(dash + 1));
            if (from < 1 || to < from)
                throw UsageError { "--pages takes A-B with 1 <= A <= B, not '" + range + "'" };
        } else
            rest.push_back(args[i]);
    }
    // --printer is counted by its flag and not by its text, so an empty printer name still
    // conflicts with the others, while an empty -o counts as not given.
    if (int(list) + int(printerGiven) + int(!out.empty()) > 1)
        throw UsageError { "--printer, -o and --list go one at a time" };
    if (list) {
        if (!rest.empty())
            throw UsageError { "--list takes no FILE" };
        ListDestinations();
        return kExitOK;
    }
    // Everything the loop did not know went to rest, the password options among it. They are taken
    // out here, and what still looks like an option afterwards is refused below.
    PasswordOptions options = ParsePasswordOptions(rest);
    for (const std::string& file : options.files)
        if (file.size() > 1 && file[0] == '-')
            throw UsageError { "unknown option " + file };
    if (options.files.size() != 1)
        throw UsageError { "needs one FILE" };
    const std::string& in = options.files[0];
    // The file's name and the server's words are outside text: escaped
    // before they reach the terminal.
    const std::string shown = PlainEscaped(in);
    // Held to the range instead of refused: 0 prints one copy, and a count above the limit prints
    // the limit.
    if (copies < 1 || copies > UIPrintPanelViewController::kMaxCopies) {
        const int64_t held = std::clamp<int64_t>(copies, 1, UIPrintPanelViewController::kMaxCopies);
        std::fprintf(stderr, "kelmo print: %lld copies is outside 1 to %d; printing %lld\n",
            static_cast<long long>(copies), UIPrintPanelViewController::kMaxCopies, static_cast<long long>(held));
        copies = held;
    }
    if (out.empty() && !printerGiven) {
        // The server's default queue.
        const std::vector<PrintDestination> found = PrintServer::Destinations();
        // Only the first destination is looked at: the default queue is expected at the front of
        // the list.
        if (found.empty() || !found.front().isDefault)
            throw CommandError { found.empty() ? "no print server (name one in CUPS_SERVER, or write a PDF with -o)"
                                               : "the print server has no default printer: name one with --printer" };
        printer = found.front().name;
    }

    Ref<ServiceDocument> opened = OpenDocumentFile(in, options, DocumentDepth::Model, "print");
    PrintPagesRequest request;
    // Pages count from 1 on the command line and from 0 in the request: --pages 3-7 becomes first
    // 2 and count 5. Without --pages it is 0 and -1, the whole document.
    request.first = from ? from - 1 : 0;
    request.count = from ? to - from + 1 : -1;
    std::optional<PrintPaper> paper;
    if (!paperName.empty()) {
        paper = paperName == "letter" ? PrintPapers::Letter() : PrintPapers::A4();
        // Turns only a paper named with --paper; without one, --landscape reaches the job through
        // job.landscape alone.
        if (landscape)
            std::swap(paper->size.width, paper->size.height);
        request.paper = paper->size;
    }

    PrintJobOptions job;
    // The job is named after the file, as an editor names it after its title.
    const size_t slash = in.find_last_of('/');
    job.jobName = PrintJobNames::ForServer(slash == std::string::npos ? in : in.substr(slash + 1));
    job.copies = static_cast<int>(copies);
    job.landscape = landscape;
    std::unique_ptr<PrintJob> running;
    // Starts the job at most once, whichever caller comes first: the first page's paper, the first
    // bytes, or the end of the drawing. It captures by reference, so the copy stored in the
    // request shares the same running job.
    const auto start = [&](GraphicsSize first) {
        if (running)
            return;
        // A paper named with --paper wins over the first page's own size.
        job.paper = paper.value_or(PrintPaper { PrintPapers::NameForSize(first), "", first });
        std::unique_ptr<PrintJobSink> sink
            = out.empty() ? PrintServer::CreateJobSink(printer, job) : std::make_unique<OutputFileSink>(out);
        if (!sink)
            throw CommandError { "this kelmo is built without CUPS: write a PDF with -o" };
        running = std::make_unique<PrintJob>(std::move(sink));
        running->start();
    };
    // The job starts when the first page's paper is known: its media.
    request.firstPaper = start;
    PrintPagesResult drawn;
    try {
        drawn = DrawPrintPages(*opened, in, request, [&](std::span<const uint8_t> bytes) {
            // Workbooks and presentations never report a first paper, so their job starts at their
            // first bytes with 612 x 792 points, which is Letter.
            if (!running)
                start({ 612, 792 });
            // A job that has already ended takes no more bytes. False stops the drawing, which
            // then throws the CommandError caught below.
            if (running->isDone())
                return false;
            // Copied because the span points into a buffer that the drawing code reuses once this
            // call returns.
            running->pushWaiting(std::vector<uint8_t>(bytes.begin(), bytes.end()));
            return true;
        });
    } catch (const CommandError& failure) {
        // The server's own reason when the job failed first.
        if (running) {
            // The drawing failed, perhaps because the job did. The job is cancelled and given a
            // limited time to end, so that its own error can be read; when it has none, the
            // drawing's error goes on.
            running->cancel();
            running->waitUntilDone(PrintServer::TimeoutSeconds() * 2);
            if (!running->error().empty())
                throw CommandError { shown + ": " + PlainEscaped(running->error()) };
        }
        throw;
    }
    // A word-processing document whose pages the range missed: nothing is
    // sent (an empty PDF would print as success).
    if (drawn.documentPages >= 0 && drawn.pages == 0)
        throw CommandError { shown + ": the document has " + std::to_string(drawn.documentPages)
            + " pages: no page to print" };
    // Reached without a job when neither a first paper nor any bytes came; the job is started all
    // the same, so that the steps below have one to close and ask.
    if (!running)
        start({ 612, 792 });
    // close() has to come before the wait, as it tells the job that no more bytes follow. The wait
    // of 1e9 seconds is about 31 years, in effect no limit, so a slow printer is not taken for a
    // failed one.
    running->close();
    running->waitUntilDone(1e9);
    if (!running->succeeded())
        throw CommandError { shown + ": "
            + (running->error().empty() ? std::string("the job failed") : PlainEscaped(running->error())) };
    // Goes to stderr, as the other messages of a print do, so stdout stays empty.
    std::fprintf(stderr, "kelmo print: %s: sent to %s\n", shown.c_str(), PlainEscaped(running->description()).c_str());
    return kExitOK;
#else
    (void)args;
    throw CommandError { "this kelmo is built without the page views: nothing to print with" };
#endif
}

const KelmoCommandRegistration s_printCommand({
    "print",
    "FILE [--printer NAME | -o OUT.pdf | --list] [--copies N] [--pages A-B] [--paper letter|a4] [--landscape] "
    "[--password-file F]",
    "print FILE through the print server (CUPS), or write the job's PDF",
    RunPrint,
    "The pages are drawn as the app prints them and sent as PDF to the printer\n"
    "NAME (the server's default without --printer; the server is the one CUPS\n"
    "is set up for, CUPS_SERVER included), or written to OUT.pdf with -o.\n"
    "--list shows the destinations as the print panel lists them: name, state,\n"
    "default, description.\n"
    "\n"
    "--copies N: 1 to 99 (other counts are held to that range, with a line on\n"
    "stderr). --pages A-B: those pages (from 1) of a word-processing FILE.\n"
    "--paper: every page fitted to Letter or A4, sent as that media; without it\n"
    "each page keeps its own paper and the job's media is the first page's.\n"
    "--landscape: the job asks for landscape (and turns --paper).\n"
    "\n"
    "Exit status: 0 when the destination took the whole job; 1 when it refused\n"
    "or failed (the server's message on stderr); 2 for usage errors.\n",
});

} // namespace

} // namespace kelmo::tool
