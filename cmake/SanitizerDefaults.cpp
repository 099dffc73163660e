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
