// Prints the version an app sees in the headers it was compiled with and
// the one the library it links reports, for consumer.sh to hold against
// CMake's project version and the installed package's. It opens no window.

#include "duoVersion.h"

#include <cstdio>

int main() {
    std::printf("%s %s %d.%d.%d\n", DUOCANVAS_VERSION_STRING, duoCanvasVersion(),
                DUOCANVAS_VERSION_MAJOR, DUOCANVAS_VERSION_MINOR, DUOCANVAS_VERSION_PATCH);
    return 0;
}
