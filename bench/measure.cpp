/*
 * Times callables that each draw a whole frame, compares their pixels and gathers results in one
 * table for the summary. timePairs hands its two sides to timeSides, which runs them in turning
 * order between glFinish calls and keeps wall time, CPU time and allocations for each; timePairs
 * then reduces these to medians and ratios through quantile. Benchmarks store their results with
 * recordRow in a table that lives as long as the process, where rows and findRow read them. The
 * timing and pixel functions need a current GL context.
 */
#include "measure.h"

#include "allocationCounter.h"

#include "ofMain.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// A static inside the function is built on first use, so the table is ready whichever caller comes
// first.
std::vector<Row>& rowTable() {
    static std::vector<Row> table;
    return table;
}

} // namespace

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are missing from uordblks; hblkhd adds them.
    return info.uordblks + info.hblkhd;
}

double secondsNow() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void finishGl() {
    glFinish();
}

QuietStdout::QuietStdout() {
    // Text already buffered belongs to the real stdout, so it is flushed before the descriptor is
    // swapped. The destructor flushes for the opposite reason: silenced text must reach /dev/null
    // before the old descriptor returns.
    std::fflush(stdout);
    saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
}

QuietStdout::~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorlin-bench-XXXXXX";
    // mkdtemp writes the final name over the Xs in place. On failure root stays empty, which the
    // destructor checks before it removes anything.
    if (char* made = mkdtemp(pattern.data()))
        root = made;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!root.empty())
        std::filesystem::remove_all(root, ignored);
}

long fileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string thousands(long n) {
    std::string s = std::to_string(n);
    // Works from the right so earlier insertions don't shift later ones: 1234567 gets a comma at
    // 4, then at 1, giving 1,234,567. With three digits at starts at 0 and nothing is inserted.
    for (int at = int(s.size()) - 3; at > 0; at -= 3)
        s.insert(at, ",");
    return s;
}

void recordRow(const Row& row) {
    // A benchmark run again under the same key replaces its row in place, so the table keeps its
    // order and holds one row per key.
    for (Row& existing : rowTable())
        if (existing.key == row.key) {
            existing = row;
            return;
        }
    rowTable().push_back(row);
}

const std::vector<Row>& rows() {
    return rowTable();
}

const Row* findRow(const std::string& key) {
    for (const Row& row : rowTable())
        if (row.key == key)
            return &row;
    return nullptr;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Interpolates between neighbours: for 1, 2, 3, 4 and q = 0.75, at is 2.25, so the result is 3
    // + 0.25 * (4 - 3) = 3.25. At q = 1 the upper index is clamped to the last value.
    const double at = q * (values.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - below) * (values[above] - values[below]);
}

double median(std::vector<double> values) {
    return quantile(std::move(values), 0.5);
}

int cappedPairs(int pairs) {
    if (const char* cap = std::getenv("BENCH_PAIRS"))
        return std::max(1, std::min(pairs, std::atoi(cap)));
    return pairs;
}

void warmUp(const std::vector<std::function<void()>>& sides) {
    for (const std::function<void()>& side : sides)
        side();
    finishGl();
}

std::vector<SideTimes> timeSides(benchmark::State& state, int rounds,
                                 const std::vector<std::function<void()>>& sides) {
    const size_t n = sides.size();
    std::vector<SideTimes> out(n);
    rounds = cappedPairs(rounds);
    for (auto _ : state) {
        double total = 0.0;
        for (int round = 0; round < rounds; ++round)
            for (size_t k = 0; k < n; ++k) {
                // With three sides, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
                const size_t side = (k + size_t(round)) % n;
                // Work still queued from the side before would otherwise be charged to this one.
                finishGl();
                const size_t before = allocationsOnThisThread();
                const double cpuStart = threadSeconds();
                const double start = secondsNow();
                sides[side]();
                finishGl();
                // Taken before the results are stored, so the vectors' growth stays out of the
                // wall time.
                const double elapsed = secondsNow() - start;
                out[side].cpu.push_back(threadSeconds() - cpuStart);
                out[side].allocations += allocationsOnThisThread() - before;
                out[side].seconds.push_back(elapsed);
                if (side == 0)
                    total += elapsed;
            }
        // Total holds side 0's seconds alone. The library uses this value for benchmarks
        // registered with UseManualTime.
        state.SetIterationTime(total / rounds);
    }
    return out;
}

PairTimes timePairs(benchmark::State& state, int pairs, const std::function<void()>& project,
                    const std::function<void()>& baseline) {
    // The project goes first because side 0 supplies the reported iteration time.
    const std::vector<SideTimes> sides = timeSides(state, pairs, {project, baseline});
    const SideTimes &p = sides[0], &b = sides[1];
    PairTimes out;
    std::vector<double> ratios, cpuRatios;
    for (size_t i = 0; i < p.seconds.size(); ++i) {
        // Each side adds one entry a round, so index i is the same round on both sides.
        ratios.push_back(p.seconds[i] / b.seconds[i]);
        cpuRatios.push_back(p.cpu[i] / b.cpu[i]);
    }
    out.project = median(p.seconds);
    out.baseline = median(b.seconds);
    out.ratio = median(ratios);
    // Quantile 0 is the minimum; the two fastest frames may come from different rounds.
    out.fastestRatio = quantile(p.seconds, 0.0) / quantile(b.seconds, 0.0);
    out.spread = 0.5 * (quantile(ratios, 0.75) - quantile(ratios, 0.25));
    out.cpuRatio = median(cpuRatios);
    const double frames = static_cast<double>(p.seconds.size());
    out.projectAllocations = p.allocations / frames;
    out.baselineAllocations = b.allocations / frames;
    state.counters["baseline_ms"] = out.baseline * 1e3;
    state.counters["ratio"] = out.ratio;
    state.counters["cpu_ratio"] = out.cpuRatio;
    return out;
}

void clearFrame() {
    const float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    ofSetupScreen();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

namespace {

std::vector<unsigned char> drawnPixels(const std::function<void()>& frame) {
    clearFrame();
    frame();
    glFinish();
    std::vector<unsigned char> rgba(static_cast<size_t>(benchWidth) * benchHeight * 4);
    // A framebuffer of the benchmark's own when one is bound, else the
    // window's.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glReadBuffer(bound ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // Rows are packed without padding, matching the buffer's size and the four-byte steps of
    // differingPixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, benchWidth, benchHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace

size_t differingPixels(const std::function<void()>& frame, const std::function<void()>& baseline) {
    const std::vector<unsigned char> a = drawnPixels(frame), b = drawnPixels(baseline);
    size_t differing = 0;
    // Alpha is left out, and a pixel counts once however many of its channels differ.
    for (size_t i = 0; i < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

std::string pairNote(const PairTimes& t) {
    char note[128];
    std::snprintf(note, sizeof note, "±%.3f, fastest frames %.3f, main thread CPU %.3f", t.spread,
                  t.fastestRatio, t.cpuRatio);
    return note;
}
