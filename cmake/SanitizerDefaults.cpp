// Linked into every program of the sanitizer build.
//
// Pango sorts fontconfig's fonts on a thread of its own; a program that ends
// while a sort is under way leaves that sort's font sets unreachable, and
// the leak check then fails a run that did nothing wrong. fontconfig is built
// without frame pointers, so its allocations are known only by its library.
// GLib's first table of quarks, made as the library loads, is dropped on
// purpose when GStreamer's quarks outgrow it (readers may still hold it).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:_dl_init\n";
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_ADDRESS__)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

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

// The leak check takes every writable segment of the program for roots and
// reads it word by word; the check records and the compiler's descriptor
// arrays are nine tenths of kelmo's (over a hundred megabytes), and neither
// ever holds a heap address, only addresses of the program's own data. Their
// places are noted as they are registered, and the runtime is shown the
// program's writable segments without them (a missed root could only make
// the check report more, never hide a leak).
struct AddressRun {
    std::uintptr_t begin;
    std::uintptr_t end;
};
constexpr std::size_t kMaxUnscannedRuns = std::size_t(1) << 16;
AddressRun unscannedRuns[kMaxUnscannedRuns];
std::size_t unscannedCount;
bool unscannedOverflow;
bool unscannedSorted = true;

// Sorted and joined where they touch or overlap; done while the runs are
// noted or before the runtime stops the program's threads, never while
// they are stopped.
__attribute__((no_sanitize_address, no_sanitize_undefined)) void SortUnscanned()
{
    if (unscannedSorted)
        return;
    std::sort(unscannedRuns, unscannedRuns + unscannedCount,
        [](const AddressRun& a, const AddressRun& b) { return a.begin < b.begin; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < unscannedCount; ++i) {
        if (kept && unscannedRuns[i].begin <= unscannedRuns[kept - 1].end)
            unscannedRuns[kept - 1].end = std::max(unscannedRuns[kept - 1].end, unscannedRuns[i].end);
        else
            unscannedRuns[kept++] = unscannedRuns[i];
    }
    unscannedCount = kept;
    unscannedSorted = true;
}

__attribute__((no_sanitize_address, no_sanitize_undefined)) void NoteUnscanned(
    std::uintptr_t begin, std::uintptr_t end)
{
    if (unscannedOverflow || end <= begin)
        return;
    // A file's records come in turn from three sections (places, type
    // names, dynamic-type checks), each laid out in the order they come.
    for (std::size_t back = 1; back <= 4 && back <= unscannedCount; ++back) {
        AddressRun& recent = unscannedRuns[unscannedCount - back];
        if (recent.end == begin) {
            recent.end = end;
            if (back > 1)
                unscannedSorted = false;
            return;
        }
    }
    if (unscannedCount == kMaxUnscannedRuns) {
        // The records of neighbouring files lie side by side: joined, the
        // runs are few.
        SortUnscanned();
        if (unscannedCount > kMaxUnscannedRuns / 2) {
            unscannedOverflow = true;
            return;
        }
    }
    if (unscannedCount && begin < unscannedRuns[unscannedCount - 1].begin)
        unscannedSorted = false;
    unscannedRuns[unscannedCount++] = { begin, end };
}

using PhdrCallback = int (*)(dl_phdr_info*, std::size_t, void*);
using IteratePhdr = int (*)(PhdrCallback, void*);
IteratePhdr realIteratePhdr;
const ElfW(Phdr)* programHeaders;
// The sanitizer runtime's own mappings: only its walks see the program's
// segments split.
std::uintptr_t runtimeBegin;
std::uintptr_t runtimeEnd;

__attribute__((no_sanitize_address, no_sanitize_undefined)) int FindRuntime(
    dl_phdr_info* info, std::size_t, void* data)
{
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t low = UINTPTR_MAX, high = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        low = std::min<std::uintptr_t>(low, info->dlpi_addr + header.p_vaddr);
        high = std::max<std::uintptr_t>(high, info->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    if (address < low || address >= high)
        return 0;
    runtimeBegin = low;
    runtimeEnd = high;
    return 1;
}

constexpr std::size_t kMaxSplitHeaders = 0xffff;
ElfW(Phdr) splitHeaders[kMaxSplitHeaders];

struct RuntimeWalk {
    PhdrCallback callback;
    void* data;
};

// The program's headers with each writable segment cut around the noted
// runs; false when they do not fit.
__attribute__((no_sanitize_address, no_sanitize_undefined)) bool SplitProgramHeaders(
    const dl_phdr_info& info, ElfW(Half)& count)
{
    std::size_t made = 0;
    auto add = [&](const ElfW(Phdr)& header, std::uintptr_t begin, std::uintptr_t end) {
        if (made == kMaxSplitHeaders)
            return false;
        ElfW(Phdr)& piece = splitHeaders[made++];
        piece = header;
        piece.p_vaddr = begin - info.dlpi_addr;
        piece.p_paddr = piece.p_vaddr;
        piece.p_offset = header.p_offset + (piece.p_vaddr - header.p_vaddr);
        piece.p_memsz = end - begin;
        piece.p_filesz = piece.p_memsz;
        return true;
    };
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        std::uintptr_t at = info.dlpi_addr + header.p_vaddr;
        const std::uintptr_t end = at + header.p_memsz;
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_W) || header.p_memsz == 0) {
            if (made == kMaxSplitHeaders)
                return false;
            splitHeaders[made++] = header;
            continue;
        }
        const AddressRun* run = std::upper_bound(unscannedRuns, unscannedRuns + unscannedCount, at,
            [](std::uintptr_t address, const AddressRun& r) { return address < r.end; });
        for (; run != unscannedRuns + unscannedCount && run->begin < end; ++run) {
            if (run->begin > at && !add(header, at, run->begin))
                return false;
            at = std::max(at, run->end);
        }
        if (at < end && !add(header, at, end))
            return false;
    }
    count = static_cast<ElfW(Half)>(made);
    return true;
}

__attribute__((no_sanitize_address, no_sanitize_undefined)) int ShowSplitProgram(
    dl_phdr_info* info, std::size_t size, void* data)
{
    auto* walk = static_cast<RuntimeWalk*>(data);
    ElfW(Half) count = 0;
    if (info->dlpi_phdr != programHeaders || unscannedOverflow || !unscannedSorted
        || !SplitProgramHeaders(*info, count))
        return walk->callback(info, size, walk->data);
    dl_phdr_info split;
    const std::size_t shown = std::min(size, sizeof split);
    std::memcpy(&split, info, shown);
    split.dlpi_phdr = splitHeaders;
    split.dlpi_phnum = count;
    return walk->callback(&split, shown, walk->data);
}

// Hands the runs of globals that are not check records to the runtime: it
// keeps pointers into the compiler's array, so the array itself is passed.
__attribute__((no_sanitize_address, no_sanitize_undefined)) void PassOurGlobals(
    void* array, long count, const char* hookName, GlobalsHook& hook)
{
    if (!hook) {
        hook = reinterpret_cast<GlobalsHook>(dlsym(RTLD_NEXT, hookName));
        realIteratePhdr = reinterpret_cast<IteratePhdr>(dlsym(RTLD_NEXT, "dl_iterate_phdr"));
        programHeaders = reinterpret_cast<const ElfW(Phdr)*>(getauxval(AT_PHDR));
        if (realIteratePhdr && hook)
            realIteratePhdr(FindRuntime, reinterpret_cast<void*>(hook));
        // This file's own tables hold no heap address either.
        NoteUnscanned(reinterpret_cast<std::uintptr_t>(splitHeaders),
            reinterpret_cast<std::uintptr_t>(splitHeaders + kMaxSplitHeaders));
        NoteUnscanned(reinterpret_cast<std::uintptr_t>(unscannedRuns),
            reinterpret_cast<std::uintptr_t>(unscannedRuns + kMaxUnscannedRuns));
    }
    auto* globals = static_cast<InstrumentedGlobal*>(array);
    NoteUnscanned(reinterpret_cast<std::uintptr_t>(globals), reinterpret_cast<std::uintptr_t>(globals + count));
    long at = 0;
    while (at < count) {
        while (at < count && IsCheckRecord(globals[at])) {
            const auto begin = reinterpret_cast<std::uintptr_t>(globals[at].begin);
            NoteUnscanned(begin, begin + globals[at].sizeWithRedzone);
            ++at;
        }
        long end = at;
        while (end < count && !IsCheckRecord(globals[end]))
            ++end;
        if (end > at)
            hook(globals + at, end - at);
        at = end;
    }
}

GlobalsHook registerHook;

}

extern "C" __attribute__((no_sanitize_address, no_sanitize_undefined)) void __asan_register_globals(
    void* globals, long count)
{
    PassOurGlobals(globals, count, "__asan_register_globals", registerHook);
}

// Every instrumented global is the program's own, and the program is never
// unloaded: handing them back as it ends would only walk the descriptors
// (and fault in their pages) once more, a tenth of a short run's time.
extern "C" __attribute__((no_sanitize_address, no_sanitize_undefined)) void __asan_unregister_globals(void*, long)
{
}

// Walks by the sanitizer runtime (its leak check's among them) see the
// program's writable segments without the noted runs; every other caller
// sees the loader's own headers.
extern "C" __attribute__((no_sanitize_address, no_sanitize_undefined)) int dl_iterate_phdr(
    PhdrCallback callback, void* data)
{
    if (!realIteratePhdr) {
        realIteratePhdr = reinterpret_cast<IteratePhdr>(dlsym(RTLD_NEXT, "dl_iterate_phdr"));
        if (!realIteratePhdr)
            return 0;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(callback);
    if (address < runtimeBegin || address >= runtimeEnd || !programHeaders)
        return realIteratePhdr(callback, data);
    SortUnscanned();
    RuntimeWalk walk { callback, data };
    return realIteratePhdr(ShowSplitProgram, &walk);
}
#endif
