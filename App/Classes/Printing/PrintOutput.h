#pragma once

// Where the app's printing puts what it draws: a PDF written piece by piece
// as its pages end, or whole files (a page's picture, a PDF made in memory).
// The caller decides what a file is (a path, a print job, standard output).

#include "Platform/Graphics/DrawingNotices.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>

namespace kelmo {

// A printing step that failed, in one line. usage: the request itself was
// wrong (a page, resolution or range out of range), not the drawing.
struct PrintFailure {
    std::string message;
    bool usage = false;
};

class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    // The streamed PDF's bytes; false once a write failed (later writes
    // do nothing).
    virtual bool WriteStream(std::span<const uint8_t> bytes) = 0;
    // Whether a streamed write failed.
    virtual bool StreamFailed() const = 0;
    // Ends the stream and hands it over; raises the write's own reason
    // when one failed.
    virtual void CommitStream() = 0;
    // One whole file: page is the page's number from 1 when each page is
    // a file of its own, 0 for the one output.
    virtual void WriteWhole(int64_t page, std::span<const uint8_t> bytes) = 0;
    // A note for the person (a resolution lowered to what a picture holds).
    virtual void Notice(const std::string& text) = 0;
};

// While it lives, what the drawing could not show (DrawingNotices) becomes
// one notice each, naming the place being printed ("page 3: a PNG picture
// is not drawn: image size above the cap"); the same line is said once.
class DrawingNoticeListener {
public:
    explicit DrawingNoticeListener(PrintOutput& output)
        : m_scope([this, &output](const std::string& what) {
              std::string line = m_place.empty() ? what : m_place + ": " + what;
              if (m_said.insert(line).second)
                  output.Notice(line);
          })
    {
    }
    // "page 3", "sheet 'Data'", "slide 2".
    void setPlace(std::string place) { m_place = std::move(place); }

private:
    std::string m_place;
    std::set<std::string> m_said;
    DrawingNotices::Scope m_scope;
};

// printf-style text for a notice, in the C locale's number forms.
std::string PrintNoticeText(const char* format, double first, double second);

} // namespace kelmo
