#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Window the benchmarks draw in: the demo's size.
const int benchWidth = 1024;
const int benchHeight = 768;

// Bytes the C heap holds right now (cairo, fontconfig, GLU and the C++
// heap all allocate from it).
size_t heapInUse();

double secondsNow();
// CPU time of the calling thread: the canvas's and the kit's own work, and
// cairo's, without the driver's rasterising threads or waits.
double threadSeconds();

// Drains the GL pipeline and gives the time it took to get there, so a
// measured frame includes the rasterising it asked for.
void finishGl();

// Stdout goes to /dev/null for as long as it lives: the canvas prints a
// line per recording, thousands of them here.
class QuietStdout {
  public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

  private:
    int saved;
};

// A fresh directory, removed with its contents afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return root; }
    std::string operator/(const std::string& name) const { return root + "/" + name; }

  private:
    std::string root;
};

long fileSize(const std::string& path);
// The file's bytes, or "" for one that cannot be read.
std::string fileBytes(const std::string& path);

// 10000 as "10,000", for the rows' names.
std::string thousands(long n);

// One line of the summary printed after the run. project and baseline are
// in the row's unit; ratio is what the target applies to.
struct Row {
    std::string key;
    std::string what;
    double project;
    double baseline;
    std::string unit;
    double ratio;
    double target; // 0: reported only
    std::string note;
};

void recordRow(const Row& row);
const std::vector<Row>& rows();
const Row* findRow(const std::string& key);

// pairs, or fewer when BENCH_PAIRS is set: a quick look, or a run under a
// profiler such as bench/instructions.sh.
int cappedPairs(int pairs);

// Fonts, glyph caches, the driver's shaders and the kit's buffers are made
// on first use: one untimed frame of each side keeps that out of the timed
// ones, and draws in each buffer and atlas the size a timed frame needs.
// Out of line, so a profile tells these frames from the timed ones by their
// caller.
void warmUp(const std::vector<std::function<void()>>& sides);

// One side's frames over the rounds of timeSides.
struct SideTimes {
    std::vector<double> seconds; // each frame, glFinish included
    std::vector<double> cpu;     // the main thread's CPU time of each frame
    size_t allocations = 0;      // operator new calls over all its frames
};

// `rounds` rounds (fewer when BENCH_PAIRS is set) in each of which every
// side draws one frame, the order turning by one each round so that no side
// always runs first, on a warmer cache, or right after the same other.
// Each frame is followed by glFinish inside its timed span. The benchmark's
// iteration time is side 0's mean frame. Every side's frames are called
// from this function, which is how bench/instructions.sh finds them.
std::vector<SideTimes> timeSides(benchmark::State& state, int rounds,
                                 const std::vector<std::function<void()>>& sides);

// Times `pairs` project and baseline frames in alternation (the order flips
// every pair so neither side always runs on a warmer cache) and reports the
// project's frame time to the benchmark library. Each callable draws one
// whole frame; both are followed by glFinish inside the timed span.
//
// The headline ratio is the median of the per-pair ratios: each pair runs
// back to back, so a burst of other work on the machine spoils a pair or
// two rather than one side's whole record, and the median sets those
// pairs aside. The ratio of the fastest frames is kept beside it.
struct PairTimes {
    double project;            // median frame, seconds
    double baseline;           // median frame, seconds
    double ratio;              // median of the per-pair project / baseline ratios
    double fastestRatio;       // fastest project frame over fastest baseline frame
    double spread;             // half the interquartile range of the per-pair ratios
    double cpuRatio;           // the same median, main thread CPU time alone
    double projectAllocations; // operator new calls per project frame
    double baselineAllocations;
};

PairTimes timePairs(benchmark::State& state, int pairs, const std::function<void()>& project,
                    const std::function<void()>& baseline);

// "±spread, main thread CPU ratio" for a row's notes.
std::string pairNote(const PairTimes& t);

double median(std::vector<double> values);
double quantile(std::vector<double> values, double q);

// Clears the window to the background, draws frame and counts the pixels
// where it differs from baseline drawn the same way: the check that a
// baseline really draws what the project draws.
size_t differingPixels(const std::function<void()>& frame, const std::function<void()>& baseline);

// Starts a frame as the kit's loop does.
void clearFrame();
