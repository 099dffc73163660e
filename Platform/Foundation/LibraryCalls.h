#pragma once

// Call tables filled from a shared library on first use, so that a program
// that never reaches a library's feature never loads it (and what it pulls
// in). A table holds one pointer per function, named as the function; an
// X-macro lists them and KELMO_RESOLVE_CALL fills one.

#include <dlfcn.h>

namespace kelmo {

// The library by its soname, opened once and never closed (the libraries
// served keep types, handlers or thread state to the exit), and the table
// filled by resolve(table, symbol); nullptr when the library or any of its
// functions cannot be found. Call it from one function-local static per
// table, which makes the first call thread-safe.
template <class Table, class Resolve> const Table* LoadLibraryCalls(const char* soname, Resolve resolve) noexcept
{
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static Table s_calls;
    bool complete = true;
    auto symbol = [library, &complete](const char* name) {
        void* address = ::dlsym(library, name);
        complete = complete && address;
        return address;
    };
    resolve(s_calls, symbol);
    return complete ? &s_calls : nullptr;
}

#define KELMO_RESOLVE_CALL(name) calls.name = reinterpret_cast<decltype(&::name)>(symbol(#name));

} // namespace kelmo
