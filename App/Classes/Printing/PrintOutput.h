#pragma once

// Where the app's printing puts what it draws: a PDF written piece by piece
// as its pages end, or whole files (a page's picture, a PDF made in memory).
// The caller decides what a file is (a path, a print job, standard output).

#include <cstdint>
#include <span>
#include <string>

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

// printf-style text for a notice, in the C locale's number forms.
std::string PrintNoticeText(const char* format, double first, double second);

} // namespace kelmo
