# make run      install what is missing, build, start vorlin
# make gallery  the same for the gallery example
# make sketch   the same for the sketch example
# make test     install what is missing, build, run the whole test suite
# make bench    build and run the benchmarks (in build-bench/, Release)
# make fuzz     an open-ended fuzzing campaign: FUZZ_SECONDS long (default
#               600), FUZZ_JOBS workers (default half the cores, at most 8)

BUILD_DIR ?= $(CURDIR)/build
BENCH_BUILD_DIR ?= $(CURDIR)/build-bench
export BUILD_DIR

# The program and the examples only: no test or benchmark libraries needed.
RUN_OPTIONS = -DVORLIN_TESTS=OFF -DVORLIN_BENCH=OFF

.PHONY: all build run gallery sketch test bench fuzz deps clean

all: build

deps:
	@bash scripts/install-deps.sh run

build: deps
	cmake -S . -B $(BUILD_DIR) $(RUN_OPTIONS)
	cmake --build $(BUILD_DIR) -j $$(nproc)

run: build
	@bash scripts/run.sh

gallery: build
	@bash scripts/run.sh gallery

sketch: build
	@bash scripts/run.sh sketch

test:
	@bash scripts/install-deps.sh test
	@bash scripts/test.sh

bench:
	@bash scripts/install-deps.sh test
	cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVORLIN_TESTS=OFF -DVORLIN_BENCH=ON
	cmake --build $(BENCH_BUILD_DIR) -j $$(nproc) --target benchmarks
	$(BENCH_BUILD_DIR)/bench/benchmarks

fuzz:
	@bash scripts/install-deps.sh test
	@FUZZ_BUILD_DIR=$${FUZZ_BUILD_DIR:-$(BUILD_DIR)-fuzz} bash scripts/fuzz.sh campaign

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-sanitize $(BUILD_DIR)-fuzz $(BENCH_BUILD_DIR)
