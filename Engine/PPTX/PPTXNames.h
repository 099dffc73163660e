/*
 * Fixes the spelling of the OOXML identifiers in one place, as compile-time views of string
 * literals that need no allocation or release.
 */
#pragma once

// The namespace URIs and relationship types the presentation package's
// classes match on.

#include <string_view>

namespace kelmo::PPTXNames {

inline constexpr std::u16string_view kPresentationML = u"http://schemas.openxmlformats.org/presentationml/2006/main";
// Doubles as the namespace of the "id" attribute that list entries carry, so it is matched as a
// URI and the prefix bound to it may vary.
inline constexpr std::u16string_view kRelationships
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The presentation tree is built by exact comparison with these types; a relationship whose type
// differs in one character is skipped.
inline constexpr std::u16string_view kSlideType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr std::u16string_view kSlideMasterType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr std::u16string_view kSlideLayoutType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr std::u16string_view kNotesMasterType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesMaster";
inline constexpr std::u16string_view kNotesSlideType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";
inline constexpr std::u16string_view kThemeType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";

} // namespace kelmo::PPTXNames
