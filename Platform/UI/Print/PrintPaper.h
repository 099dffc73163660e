#pragma once

// Paper sizes as printers name them (PWG media names), the margins a
// printer cannot print on, and the cleaning of job names for a print
// server's request and a saved file's name.

#include "Platform/Graphics/GraphicsTypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

struct PrintPaper {
    // The PWG media name ("na_letter_8.5x11in"), sent as the job's media.
    std::string name;
    // What the panel shows.
    std::string title;
    // Points, portrait.
    GraphicsSize size;
    // Points the printer cannot print on: left, top, right, bottom.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    GraphicsRect paperRect() const { return { 0, 0, size.width, size.height }; }
    // The paper less its margins, y down from the top left.
    GraphicsRect printableRect() const;
};

class PrintPapers final {
public:
    // A PDF page side is held to this many points.
    static constexpr double kMaxSide = 14400;
    // A side below this is not paper (a printer's 0 mm entry).
    static constexpr double kMinSide = 36;
    // Margins of "Save as PDF", a side.
    static constexpr double kSaveAsPDFMargin = 18;

    static PrintPaper Letter();
    static PrintPaper A4();
    // Letter and A4, the locale's first (Letter in the Americas' Letter
    // countries by LC_PAPER, LC_ALL or LANG).
    static std::vector<PrintPaper> SaveAsPDFPapers();
    static bool LocalePrefersLetter();

    // A printer's media entry in hundredths of a millimetre; none when a
    // side is outside kMinSide..kMaxSide points or a margin would leave
    // nothing printable.
    static std::optional<PrintPaper> FromHundredthsOfMillimetre(
        const std::string& name, int width, int length, int left, int top, int right, int bottom);
    // The PWG name of a size in points: a standard one when within a point
    // of it, else a custom one in points.
    static std::string NameForSize(GraphicsSize points);
    // The shown title of a PWG name ("iso_a4_210x297mm" -> "A4").
    static std::string TitleForName(const std::string& name);
};

class PrintJobNames final {
public:
    // For a print server's job-name: control characters (C0, DEL, C1) and
    // NUL removed, invalid UTF-8 replaced by U+FFFD, at most 255 bytes cut
    // at a character's boundary.
    static std::string ForServer(const std::string& title);
    // For a saved PDF's base name: ForServer, then path separators as "-",
    // leading dots and trailing dots and spaces removed, at most 200 bytes;
    // "Untitled" when nothing is left.
    static std::string ForFile(const std::string& title);
    // A shown name: control characters as \xNN, invalid UTF-8 as U+FFFD,
    // at most maxCharacters characters with "…" when cut.
    static std::string ForDisplay(const std::string& text, size_t maxCharacters = 64);
};

} // namespace kelmo
