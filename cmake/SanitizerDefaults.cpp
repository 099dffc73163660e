// Linked into every program of the sanitizer build.
//
// Pango sorts fontconfig's fonts on a thread of its own; a program that ends
// while a sort is under way leaves that sort's font sets unreachable, and
// the leak check then fails a run that did nothing wrong. fontconfig is built
// without frame pointers, so its allocations are known only by its library.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_ADDRESS__)
#include <cstddef>
#include <dlfcn.h>

// g++ gives each undefined-behaviour check's static record (its source place
// and type descriptors) the address checks' red zones and registers it as a
// global: two million records in kelmo, one mapping a page a few hundred of
// them, a third of a short run's time spent at start and exit. Only the
// checks' own runtime ever reads those records, so they are passed over;
// every global of ours keeps its red zones.
namespace {

// The descriptor the compiler passes for each global (libasan's __asan_global).
struct InstrumentedGlobal {
    const void* begin;
    std::size_t size;
    std::size_t sizeWithRedzone;
    const char* name;
    const char* moduleName;
    std::size_t hasDynamicInit;
    const void* location;
    std::size_t odrIndicator;
};

using GlobalsHook = void (*)(void*, long);

// Compared by hand: the runtime's strncmp checks both strings' shadow first,
// which for two million names costs more than the registration it saves.
__attribute__((no_sanitize_address, no_sanitize_undefined)) bool IsCheckRecord(const InstrumentedGlobal& global)
{
    static constexpr char kPrefix[] = "*.Lubsan_";
    if (global.location || !global.name)
        return false;
    for (std::size_t i = 0; i + 1 < sizeof kPrefix; ++i) {
        if (global.name[i] != kPrefix[i])
            return false;
    }
    return true;
}

// Hands the runs of globals that are not check records to the runtime: it
// keeps pointers into the compiler's array, so the array itself is passed.
__attribute__((no_sanitize_address, no_sanitize_undefined)) void PassOurGlobals(
    void* array, long count, const char* hookName, GlobalsHook& hook)
{
    if (!hook)
        hook = reinterpret_cast<GlobalsHook>(dlsym(RTLD_NEXT, hookName));
    auto* globals = static_cast<InstrumentedGlobal*>(array);
    long at = 0;
    while (at < count) {
        while (at < count && IsCheckRecord(globals[at]))
            ++at;
        long end = at;
        while (end < count && !IsCheckRecord(globals[end]))
            ++end;
        if (end > at)
            hook(globals + at, end - at);
        at = end;
    }
}

GlobalsHook registerHook;
GlobalsHook unregisterHook;

}

extern "C" __attribute__((no_sanitize_address, no_sanitize_undefined)) void __asan_register_globals(
    void* globals, long count)
{
    PassOurGlobals(globals, count, "__asan_register_globals", registerHook);
}

extern "C" __attribute__((no_sanitize_address, no_sanitize_undefined)) void __asan_unregister_globals(
    void* globals, long count)
{
    PassOurGlobals(globals, count, "__asan_unregister_globals", unregisterHook);
}
#endif
