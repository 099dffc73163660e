#pragma once

// The poppler-glib functions PDFContent calls, reached through a table
// filled when a PDF is first shown. Most runs never show one, and
// poppler with what it pulls in (its core, NSS, colour management,
// JPEG 2000: a dozen libraries) loaded with the program cost every start
// a sixth of its dynamic loading. Only PDFContent includes this.

#include <poppler.h>

namespace kelmo {

#define KELMO_POPPLER_FUNCTIONS(X)                                                                                     \
    X(poppler_document_get_n_pages)                                                                                    \
    X(poppler_document_get_page)                                                                                       \
    X(poppler_document_new_from_bytes)                                                                                 \
    X(poppler_error_quark)                                                                                             \
    X(poppler_page_get_size)                                                                                           \
    X(poppler_page_get_text)                                                                                           \
    X(poppler_page_render)                                                                                             \
    X(poppler_page_render_for_printing)

struct PopplerCalls {
#define KELMO_POPPLER_POINTER(name) decltype(&::name) name = nullptr;
    KELMO_POPPLER_FUNCTIONS(KELMO_POPPLER_POINTER)
#undef KELMO_POPPLER_POINTER
};

// The table, loaded on the first call (thread-safe); nullptr when the
// library or one of its functions cannot be found, which callers report as
// the PDF not read.
const PopplerCalls* Poppler() noexcept;

// The library's file name, for that report.
const char* PopplerLibraryName() noexcept;

} // namespace kelmo
