// Runs the benchmarks in the kit's window and prints, after the library's
// own report, one table of project / baseline ratios.

#include "measure.h"

#include "ofMain.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Without a display the program starts again on a private Xvfb.
void ensureDisplay(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0')
        return;
    char self[PATH_MAX];
    // readlink adds no terminator, so one byte is held back: a path that fills the buffer still
    // leaves room for the '\0' written after the check.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "benchmarks: no DISPLAY and cannot find myself\n");
        std::exit(1);
    }
    self[length] = '\0';
    // The wrapper comes first as its own argv[0], then this program's path, then the arguments it
    // was started with. execv needs the closing null pointer to find the end.
    std::vector<char*> args = {const_cast<char*>(BENCH_WITH_DISPLAY), self};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(BENCH_WITH_DISPLAY, args.data());
    // execv comes back only when it has failed, so what follows is the failure path.
    std::perror("benchmarks: " BENCH_WITH_DISPLAY);
    std::exit(1);
}

// d. Cost per call at the largest size over the smallest, for a pair of
// rows measured in this run.
void flatness(const std::string& key, const std::string& what, const std::string& small,
              int smallCount, const std::string& large, int largeCount) {
    // A run filtered to some benchmarks may lack either row, and then no flatness row is made.
    // Both pointers lead into the row table, so they must not be read once recordRow has added to
    // it.
    const Row* a = findRow(small);
    const Row* b = findRow(large);
    if (!a || !b)
        return;
    // Milliseconds over the count, times 1e6 below, give nanoseconds: 2 ms over 1,000 calls is
    // 2,000 ns a call. The large size fills the project column, the small one the baseline column.
    const double projectA = a->project / smallCount, projectB = b->project / largeCount;
    const double baseA = a->baseline / smallCount, baseB = b->baseline / largeCount;
    char note[160];
    std::snprintf(note, sizeof note, "baseline's own: %.2fx", baseB / baseA);
    recordRow({key, what, projectB * 1e6, projectA * 1e6, "ns/call", projectB / projectA, 0, note});
}

void printSummary() {
    // The flatness rows are derived from measured ones, so they join the table before the loop
    // below prints it.
    flatness("flat/pdf", "d. per call, recorded frame: 100,000 / 1,000 calls", "pdf/1000", 1000,
             "pdf/100000", 100000);
    flatness("flat/screen", "d. per call, screen frame: 100,000 / 1,000 primitives", "screen/1000",
             1000, "screen/100000", 100000);
    flatness("flat/shape", "d. per vertex, outlined curve shape: 100,000 / 1,000 vertices",
             "shape/outlined/1000", 1000, "shape/outlined/100000", 100000);
    flatness("flat/filled", "d. per vertex, filled curve shape: 100,000 / 1,000 vertices",
             "shape/filled/1000", 1000, "shape/filled/100000", 100000);

    std::printf("\nRenderer: %s (%s), %ld cores\n\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("| Benchmark | Project | Baseline | Ratio | Target | Notes |\n");
    std::printf("|---|---|---|---|---|---|\n");
    int missed = 0;
    for (const Row& row : rows()) {
        char target[32] = "-";
        if (row.target > 0) {
            const bool met = row.ratio <= row.target;
            // A NaN ratio fails the comparison and so counts as missed.
            missed += !met;
            std::snprintf(target, sizeof target, "<= %.2f %s", row.target, met ? "met" : "MISSED");
        }
        std::printf("| %s | %.4g %s | %.4g %s | %.3f | %s | %s |\n", row.what.c_str(), row.project,
                    row.unit.c_str(), row.baseline, row.unit.c_str(), row.ratio, target,
                    row.note.c_str());
    }
    std::printf("\n%d target(s) missed\n", missed);
    if (GLenum error = glGetError())
        std::printf("GL error 0x%x during the run\n", error);
}

} // namespace

int main(int argc, char** argv) {
    // Comes before Initialize, which takes its own flags out of argv: the restarted program must
    // still receive them.
    ensureDisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The benchmarks and the summary both call GL, so the window has to exist before either runs.
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, benchWidth, benchHeight, OF_WINDOW);
    ofBackground(90, 90, 90);
    clearFrame();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
