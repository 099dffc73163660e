// Writes the settings screen's legal documents as PDF into the folder
// given: "eula.pdf", "privacy.pdf" and "User guide.pdf" (the app's own
// short guide) from the texts below, and "oss.pdf",
// the open-source statement, from the Debian copyright files of the
// packages that hold the shared libraries the build links (the list file
// the build writes; each file's first lines, and where the whole text is). Letter pages, DejaVu Sans, drawn through the
// platform's PDF context over Cairo. Run by the build (App/CMakeLists.txt); not installed.

#include "Platform/Graphics/GraphicsContext.h"

#include <cairo.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <fstream>
#include <string>
#include <vector>

using kelmo::GraphicsContext;
using kelmo::RefPtr;

namespace {

constexpr double kPageWidth = 612, kPageHeight = 792, kMargin = 54;
constexpr double kFontSize = 9, kLineHeight = 12;
// A copyright file longer than this is cut: its whole text stays where the
// statement names it.
constexpr size_t kMaxLinesPerFile = 160;
constexpr size_t kWrapColumns = 100;

// The packages of the libraries the app links, for a build that gives no
// list of them or where dpkg cannot say whose they are.
const char* const kPackages[] = { "zlib1g", "libdeflate0", "libssl3", "libicu72", "libcairo2", "libpango-1.0-0",
    "libharfbuzz0b", "libfreetype6", "libfontconfig1", "libpng16-16", "libjpeg62-turbo", "libgif7", "libtiff6",
    "libhunspell-1.7-0", "libx11-6", "libpoppler-glib8", "libgstreamer1.0-0", "libegl1", "libgles2" };

const char* const kLicence[] = {
    "Kelmo Office - End User Licence",
    "",
    "Kelmo Office is made available to you, the user, to view, edit and create documents,",
    "spreadsheets and presentations inside your organisation's secure container.",
    "",
    "1. You may use the program on the devices your organisation permits.",
    "2. Files you make remain yours; the program stores them only inside the container.",
    "3. The program is provided as it is, without warranty of any kind, to the extent the law",
    "   allows. Its authors are not liable for loss of data or other damage arising from its use.",
    "4. The open-source components the program contains are used under their own licences,",
    "   listed in the Open Source Statement.",
};

const char* const kPrivacy[] = {
    "Kelmo Office - Privacy Policy",
    "",
    "The program sends nothing about you or your files anywhere. It collects no analytics.",
    "Your documents, settings and recent-file list are kept inside your organisation's secure",
    "container. Mail and printing go through the container's own services.",
};

const char* const kUserGuide[] = {
    "Kelmo Office - User Guide",
    "",
    "Your files",
    "The first screen lists the files and folders of your Documents folder, folders first. Tap a",
    "folder to open it and Back to return. Tap + to make a new document, spreadsheet, presentation",
    "or folder. Files other apps hand to Kelmo Office arrive here too.",
    "",
    "Opening and editing",
    "Tap a file to open it. Documents, spreadsheets and presentations open in their editors; tap",
    "the text, a cell or a slide to change it. The toolbar holds formatting, inserting and the",
    "search; Undo and Redo step back and forth through your changes.",
    "",
    "Saving",
    "Save keeps your changes in the file; Save As writes a copy under a new name, format or folder.",
    "Closing a changed file asks whether to save it. Earlier versions of a file are kept beside it.",
    "",
    "Presentations",
    "Play shows the slides full screen with their builds and transitions; tap to go on. With a",
    "second display, the presenter screen shows the next slide, your notes and the clocks.",
    "",
    "Settings",
    "The settings screen chooses how files are listed, the formats of new files, spelling, the",
    "author name of tracked changes and the page size. It also shows this guide, the licence,",
    "the privacy policy and the open-source statement.",
    "",
    "Your organisation's policy",
    "Kelmo Office keeps everything inside your organisation's secure container. Your organisation",
    "may turn printing, pictures, Save As or opening files from other apps off.",
};

std::vector<std::string> Wrap(const std::string& line)
{
    std::vector<std::string> out;
    std::string rest = line;
    while (rest.size() > kWrapColumns) {
        size_t cut = rest.rfind(' ', kWrapColumns);
        if (cut == std::string::npos || cut == 0)
            cut = kWrapColumns;
        out.push_back(rest.substr(0, cut));
        rest = rest.substr(cut);
        while (!rest.empty() && rest.front() == ' ')
            rest.erase(rest.begin());
    }
    out.push_back(rest);
    return out;
}

// Control characters other than tab would make the toy text API stop or
// draw boxes: replaced by a space (tabs by four).
std::string Clean(const std::string& line)
{
    std::string out;
    for (unsigned char c : line) {
        if (c == '\t')
            out += "    ";
        else if (c < 0x20 || c == 0x7F)
            out += ' ';
        else
            out += char(c);
    }
    return out;
}

bool WritePDF(const std::string& path, const std::vector<std::string>& lines)
{
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(path, { 0, 0, kPageWidth, kPageHeight });
    if (!pdf)
        return false;
    size_t next = 0;
    const size_t perPage = size_t((kPageHeight - 2 * kMargin) / kLineHeight);
    do {
        if (!pdf->BeginPage())
            return false;
        const size_t end = std::min(lines.size(), next + perPage);
        pdf->DrawNative([&](cairo_t* cr) {
            // Device space: the page's top left, in points.
            cairo_identity_matrix(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, kFontSize);
            double y = kMargin + kFontSize;
            for (size_t i = next; i < end; ++i, y += kLineHeight) {
                cairo_move_to(cr, kMargin, y);
                cairo_show_text(cr, lines[i].c_str());
            }
        });
        pdf->EndPage();
        next = end;
    } while (next < lines.size());
    return pdf->ClosePDF();
}

std::vector<std::string> FromTexts(const char* const* begin, const char* const* end)
{
    std::vector<std::string> out;
    for (const char* const* line = begin; line != end; ++line)
        for (const std::string& part : Wrap(*line))
            out.push_back(part);
    return out;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Asks dpkg once for the packages of all PATHS: each query reads the whole
// file database. "libcairo2:amd64: /usr/lib/..." gives the name before the
// first colon, against the path after the last ": ".
void AskPackages(const std::vector<std::string>& paths, std::map<std::string, std::string>& answers)
{
    if (paths.empty())
        return;
    std::string command = "dpkg-query -S";
    for (const std::string& path : paths)
        command += " " + Quoted(path);
    FILE* query = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!query)
        return;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, query)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.compare(0, 9, "diversion") == 0)
            continue;
        const size_t split = line.rfind(": ");
        if (split == std::string::npos)
            continue;
        const std::string package = line.substr(0, line.find_first_of(":,"));
        answers.emplace(line.substr(split + 2), package);
    }
    ::pclose(query);
}

// The Debian packages that hold the FILES (by their real paths), "" where
// none does.
std::vector<std::string> PackagesOf(const std::vector<std::string>& files)
{
    std::vector<std::string> real(files.size());
    std::vector<std::string> asked;
    for (size_t i = 0; i < files.size(); ++i) {
        char resolved[PATH_MAX];
        if (!files[i].empty() && ::realpath(files[i].c_str(), resolved))
            asked.push_back(real[i] = resolved);
    }
    std::map<std::string, std::string> answers;
    AskPackages(asked, answers);
    // A merged /usr: the package may name the file under /lib.
    std::vector<std::string> again;
    for (const std::string& path : asked)
        if (!answers.count(path) && path.compare(0, 5, "/usr/") == 0)
            again.push_back(path.substr(4));
    AskPackages(again, answers);
    std::vector<std::string> out;
    for (const std::string& path : real) {
        auto found = answers.find(path);
        if (found == answers.end() && path.compare(0, 5, "/usr/") == 0)
            found = answers.find(path.substr(4));
        out.push_back(found == answers.end() ? std::string() : found->second);
    }
    return out;
}

// The packages of the libraries listed (one path a line), in order; the
// fixed list when there is none.
std::vector<std::string> LinkedPackages(const char* listFile)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    if (listFile) {
        std::ifstream in(listFile);
        std::vector<std::string> paths;
        std::string path;
        while (std::getline(in, path))
            paths.push_back(path);
        for (const std::string& package : PackagesOf(paths))
            if (!package.empty() && seen.insert(package).second)
                out.push_back(package);
    }
    if (out.empty())
        out.assign(std::begin(kPackages), std::end(kPackages));
    return out;
}

std::vector<std::string> OpenSourceStatement(const char* listFile)
{
    std::vector<std::string> out { "Kelmo Office - Open Source Statement", "",
        "Kelmo Office uses the following libraries, each under its own licence, as their Debian",
        "packages' copyright files state:", "" };
    for (const std::string& package : LinkedPackages(listFile)) {
        const std::string path = std::string("/usr/share/doc/") + package + "/copyright";
        std::ifstream in(path);
        out.push_back(std::string("== ") + package);
        if (!in) {
            out.push_back("(its copyright file was not on the build machine)");
            out.push_back("");
            continue;
        }
        std::string line;
        size_t count = 0;
        while (std::getline(in, line)) {
            if (++count > kMaxLinesPerFile) {
                out.push_back("... the whole text is in " + path + " on a Debian system.");
                break;
            }
            for (const std::string& part : Wrap(Clean(line)))
                out.push_back(part);
        }
        out.push_back("");
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER [LINKED-LIBRARIES-LIST]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = WritePDF(folder + "/eula.pdf", FromTexts(std::begin(kLicence), std::end(kLicence)))
        && WritePDF(folder + "/privacy.pdf", FromTexts(std::begin(kPrivacy), std::end(kPrivacy)))
        && WritePDF(folder + "/oss.pdf", OpenSourceStatement(argc == 3 ? argv[2] : nullptr))
        && WritePDF(folder + "/User guide.pdf", FromTexts(std::begin(kUserGuide), std::end(kUserGuide)));
    if (!ok) {
        std::fprintf(stderr, "%s: a legal document could not be written into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
