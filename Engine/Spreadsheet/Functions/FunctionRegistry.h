#pragma once

// The function catalogue as one table: every function the spreadsheet
// knows, in registration order, with its number, name, group, argument
// counts and result type. 182 are implemented functions; 163 are names the
// engine recognises and does not compute (group 9). Two numbers appear
// twice, FIXED (42) and ADDRESS (81): lookups answer the first entry.
//
// Each row carries the factory of its handler, so a new function is one
// row. FunctionHandler's registry operations (FunctionRegistry.cpp) build
// one handler prototype per entry and index them by number and by
// case-folded name, keeping the first match of each.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <span>

namespace kelmo {

class FunctionHandler;

class FunctionRegistry final {
public:
    FunctionRegistry() = delete;

    struct Entry {
        int32_t function;
        const char16_t* name;
        int32_t group;
        uint32_t minArgs;
        uint32_t maxArgs;
        // 1 text, 2 number, 6 logical, 7 error; -1 decided per call.
        int32_t baseType;
        // Makes the function's handler prototype; none for a name the engine
        // does not compute.
        RefPtr<FunctionHandler> (*make)(int32_t function);
    };

    static std::span<const Entry> GetEntries();
    // Whether the number has a working handler (not a catalogue entry that
    // evaluates to #NAME?).
    static bool HasHandler(int32_t function);
};

} // namespace kelmo
