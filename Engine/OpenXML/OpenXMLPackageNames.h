#pragma once

// The namespace URIs, content types and relationship types the package
// model itself needs. Kept apart from the codecs' own table of names so the
// package layer can be read alone.

#include <string_view>

namespace kelmo::OpenXMLPackageNames {

inline constexpr std::u16string_view kContentTypesNamespace
    = u"http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::u16string_view kRelationshipsNamespace
    = u"http://schemas.openxmlformats.org/package/2006/relationships";

inline constexpr std::u16string_view kStylesContentType
    = u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr std::u16string_view kWordStylesContentType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
inline constexpr std::u16string_view kExtendedPropertiesContentType
    = u"application/vnd.openxmlformats-officedocument.extended-properties+xml";
inline constexpr std::u16string_view kCorePropertiesContentType
    = u"application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr std::u16string_view kThemeContentType = u"application/vnd.openxmlformats-officedocument.theme+xml";
inline constexpr std::u16string_view kThemeOverrideContentType
    = u"application/vnd.openxmlformats-officedocument.themeOverride+xml";

// The package's main part, in the transitional and the strict vocabulary.
inline constexpr std::u16string_view kOfficeDocumentRelationship
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::u16string_view kStrictOfficeDocumentRelationship
    = u"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

} // namespace kelmo::OpenXMLPackageNames
