# make run      install what is missing, build, start vorlin
# make gallery  the same for the gallery example
# make sketch   the same for the sketch example
# make record   the same for the record example
# make today    the same for the today example
# make test     install what is missing, build, run the whole test suite
# make check    the quick loop: build the plain tree, run its unit and
#               end-to-end tests (ctest -L 'unit|e2e')
# make bench    build and run the benchmarks (in build-bench/, Release)
# make fuzz     an open-ended fuzzing campaign: FUZZ_SECONDS long (default
#               600), FUZZ_JOBS workers (default half the cores, at most 8),
#               FUZZ_TARGET=canvas (default), kit_record or plot

BUILD_DIR ?= $(CURDIR)/build
BENCH_BUILD_DIR ?= $(CURDIR)/build-bench
export BUILD_DIR

# Each build's cache options are its preset's, in CMakePresets.json; -B
# keeps the folders these variables name.
.PHONY: all build run gallery sketch record today test check bench fuzz deps clean

all: build

deps:
	@bash scripts/install-deps.sh run

build: deps
	cmake --preset run -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $$(nproc)

run: build
	@bash scripts/run.sh

gallery: build
	@bash scripts/run.sh gallery

sketch: build
	@bash scripts/run.sh sketch

record: build
	@bash scripts/run.sh record

today: build
	@bash scripts/run.sh today

test:
	@bash scripts/install-deps.sh test
	@bash scripts/test.sh

check:
	@bash scripts/install-deps.sh test
	@bash scripts/test.sh check

bench:
	@bash scripts/install-deps.sh test
	cmake --preset bench -B $(BENCH_BUILD_DIR)
	cmake --build $(BENCH_BUILD_DIR) -j $$(nproc) --target benchmarks
	$(BENCH_BUILD_DIR)/bench/benchmarks

fuzz:
	@bash scripts/install-deps.sh test
	@FUZZ_BUILD_DIR=$${FUZZ_BUILD_DIR:-$(BUILD_DIR)-fuzz} bash scripts/fuzz.sh campaign

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-sanitize $(BUILD_DIR)-fuzz $(BENCH_BUILD_DIR)
