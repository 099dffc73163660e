#pragma once

// Shared by the DOCX tests.

// The WordprocessingML main namespace, as fragments declare it.
inline constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
