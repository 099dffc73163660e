// The read-only screens of kelmo view as a program of their own, for the
// window checks in tests/interop until kelmo view reaches them:
// kelmo_view_readonly FILE [-o OUT.png] [--size WxH].

#include "Platform/UI/Viewer/ReadOnlyViewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string file, out;
    double width = 1024, height = 768;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lfx%lf", &width, &height) != 2 || width < 1 || height < 1) {
                std::fprintf(stderr, "kelmo_view_readonly: --size takes WxH\n");
                return 2;
            }
        } else if (file.empty()) {
            file = argv[i];
        } else {
            std::fprintf(stderr, "usage: kelmo_view_readonly FILE [-o OUT.png] [--size WxH]\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: kelmo_view_readonly FILE [-o OUT.png] [--size WxH]\n");
        return 2;
    }
    std::string error;
    int status = kelmo::ReadOnlyViewer::Run(file, out, &error, width, height);
    if (status != 0)
        std::fprintf(stderr, "kelmo_view_readonly: %s\n", error.c_str());
    return status;
}
