#pragma once

// The text of a chunk a word-processing body imports from a part of another
// format ("w:altChunk"): HTML (or XHTML), a web archive holding HTML
// (MIME, its HTML part quoted-printable, base64 or plain) and plain text.
// The chunk's paragraphs come back as plain texts: block elements and
// line breaks end a paragraph, table cells are separated by tabs, the
// head, scripts, styles and comments are left out, white space is
// collapsed (kept inside "pre") and character references decoded. The
// chunk's formatting is not kept.
//
// Hostile input: one pass over the bytes (a web archive's parts are found
// in one more), memory the text itself; an element never closed ends with
// the bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DOCXAltChunkText {
public:
    DOCXAltChunkText() = delete;

    // The chunk's paragraphs by its part's content type; none for a format
    // not read here (RTF, a word-processing package, anything else).
    static std::optional<std::vector<std::u16string>> Paragraphs(
        std::span<const uint8_t> bytes, std::u16string_view contentType);

    // The parts by format, for the tests.
    static std::vector<std::u16string> FromHTML(std::string_view html);
    static std::vector<std::u16string> FromText(std::string_view text);
    // The HTML part of a web archive, decoded; none when it holds none.
    static std::optional<std::string> HTMLOfWebArchive(std::string_view archive);
};

} // namespace kelmo
