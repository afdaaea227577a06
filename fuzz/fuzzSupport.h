// What both fuzz targets share: the input read as calls' arguments, a
// file's state before and after a recording, and the program's standard
// output and error taken while it draws.

#pragma once

#include "soundDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fuzz {

// The bound on one call, in the drawing thread's processor time: far above
// what any call takes (microseconds to milliseconds), far below the seconds
// a runaway arc, group or path took.
const double maxCallSeconds = 1.0;

// ---- reading the input ----

class Input {
  public:
    Input(const uint8_t* data, size_t size) : at(data), end(data + size) {}
    bool empty() const { return at >= end; }
    uint8_t byte() { return at < end ? *at++ : 0; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | byte();
        return v;
    }

    // Mostly ordinary coordinates, often the values that break things.
    double number() {
        const uint8_t kind = byte();
        switch (kind % 16) {
        case 0:
            return 0.0;
        case 1:
            return -0.0;
        case 2:
            return NAN;
        case 3:
            return INFINITY;
        case 4:
            return -INFINITY;
        case 5:
            return FLT_MAX;
        case 6:
            return -FLT_MAX;
        case 7:
            return (kind & 16 ? -1 : 1) * std::ldexp(1.0, 20 + byte() % 100);
        case 8:
            return FLT_MIN / (1 + byte());
        case 9: {
            float f;
            const uint32_t bits = u32();
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        case 10: {
            // A large value and one a few units from it: angles whose
            // difference survives while a turn added to them does not.
            const double big = std::ldexp(1.0, 20 + byte() % 100);
            return (kind & 16 ? -1 : 1) * big + static_cast<int8_t>(byte());
        }
        case 11: {
            double d;
            const uint64_t bits = static_cast<uint64_t>(u32()) << 32 | u32();
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        default: {
            const int16_t v = static_cast<int16_t>(byte() << 8 | byte());
            return v / 64.0;
        }
        }
    }
    float f() { return static_cast<float>(number()); }

    int integer() {
        const uint8_t kind = byte();
        switch (kind % 8) {
        case 0:
            return 0;
        case 1:
            return INT_MAX;
        case 2:
            return INT_MIN;
        case 3:
            return -static_cast<int>(byte());
        case 4:
            return static_cast<int>(u32());
        default:
            return byte() | (kind & 8 ? 0x100 : 0);
        }
    }

    // Bytes as they come: valid UTF-8 or not.
    std::string text() {
        const size_t length = std::min<size_t>(byte() % 48, static_cast<size_t>(end - at));
        std::string s(reinterpret_cast<const char*>(at), length);
        at += length;
        return s;
    }

  private:
    const uint8_t* at;
    const uint8_t* end;
};

// ---- a file before and after a recording ----

struct FileState {
    bool exists = false;
    ino_t inode = 0;
    std::string bytes;
};

inline FileState stateOf(const std::string& path) {
    FileState s;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        s.exists = true;
        s.inode = st.st_ino;
        s.bytes = S_ISREG(st.st_mode) ? fileBytes(path) : std::string("<not a file>");
    }
    return s;
}

// ---- standard output and error, as the program writes them ----

// The canvas writes through stdio; the fuzzer's and sanitizers' own reports
// do not, so swapping the streams catches exactly what the canvas says.
class Said {
  public:
    void start() {
        out = open_memstream(&outText, &outLength);
        err = open_memstream(&errText, &errLength);
        realOut = stdout;
        realErr = stderr;
        stdout = out;
        stderr = err;
        outSeen = errSeen = 0;
    }
    void stop() {
        stdout = realOut;
        stderr = realErr;
        std::fclose(out);
        std::fclose(err);
        std::free(outText);
        std::free(errText);
    }
    // The real streams while the fuzzer itself works, so that what the
    // checking libraries print is not taken for the canvas's words.
    void pause() {
        stdout = realOut;
        stderr = realErr;
    }
    void resume() {
        stdout = out;
        stderr = err;
    }
    // What was written since the last call.
    std::string newOut() { return take(out, outText, outLength, outSeen); }
    std::string newErr() { return take(err, errText, errLength, errSeen); }

  private:
    static std::string take(FILE* f, char*& text, size_t& length, size_t& seen) {
        std::fflush(f);
        std::string s(text + seen, length - seen);
        seen = length;
        return s;
    }
    FILE *out = nullptr, *err = nullptr, *realOut = nullptr, *realErr = nullptr;
    char *outText = nullptr, *errText = nullptr;
    size_t outLength = 0, errLength = 0, outSeen = 0, errSeen = 0;
};

// ---- the scratch folders and the counts told at exit ----

// A sketch's folders, as a bundled app has them: it runs in work, and its
// data folder, ../../../data from there, is data.
struct ScratchFolders {
    std::string scratch, work, data;
};

// Made under TMPDIR (else /tmp) with a name that starts with stem; scratch
// is empty when the folder cannot be made.
inline ScratchFolders makeScratchFolders(const char* stem) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    const ScratchFolders folders{pattern, pattern + "/app/Contents/MacOS", pattern + "/data"};
    for (const std::string& dir :
         {pattern + "/app", pattern + "/app/Contents", folders.work, folders.data})
        mkdir(dir.c_str(), 0755);
    return folders;
}

// Removes the scratch folder and tells how many recordings were checked. In
// fork mode each worker's output is dropped, so the counts can also be
// appended to the file FUZZ_STATS names.
inline void reportAtExit(const char* target, const std::string& scratchDir,
                         unsigned long long recordings, unsigned long long saved) {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir, ignored);
    if (recordings == 0)
        return;
    dprintf(2, "%s: %llu recordings completed, %llu saved\n", target, recordings, saved);
    if (const char* stats = std::getenv("FUZZ_STATS"))
        if (FILE* f = std::fopen(stats, "a")) {
            std::fprintf(f, "%llu %llu\n", recordings, saved);
            std::fclose(f);
        }
}

} // namespace fuzz
