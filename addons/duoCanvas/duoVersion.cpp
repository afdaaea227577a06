#include "duoVersion.h"

// Compiled in, so an app can tell the library it links from the headers it
// was compiled with.
const char* duoCanvasVersion() {
    return DUOCANVAS_VERSION_STRING;
}
