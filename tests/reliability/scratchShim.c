// Preloaded into a test's child, this moves the scratch files tmpfile()
// makes (cairo's PostScript surface writes each page to one) into the
// folder SCRATCH_SHIM_DIR names, so that a test can give them a full file
// system: glibc's tmpfile() ignores TMPDIR. With SCRATCH_SHIM_CALLS=N only
// the first N calls are moved and the rest go where they would have.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

FILE* tmpfile(void) {
    static int calls;
    FILE* (*systems)(void) = (FILE * (*)(void)) dlsym(RTLD_NEXT, "tmpfile");
    const char* dir = getenv("SCRATCH_SHIM_DIR");
    const char* moved = getenv("SCRATCH_SHIM_CALLS");
    if (dir == NULL || (moved != NULL && calls++ >= atoi(moved)))
        return systems();
    const int fd = open(dir, O_TMPFILE | O_RDWR, 0600);
    if (fd < 0)
        return NULL;
    FILE* file = fdopen(fd, "w+");
    if (file == NULL)
        close(fd);
    return file;
}
