# make run    install what is missing, build, start vorlin
# make gallery  the same for the gallery example
# make test   install what is missing, build, run the whole test suite
# make bench  build and run the benchmarks
# make fuzz   an open-ended fuzzing campaign: FUZZ_SECONDS long (default
#             600), FUZZ_JOBS workers (default half the cores, at most 8)

BUILD_DIR ?= $(CURDIR)/build
export BUILD_DIR

.PHONY: all build run gallery test bench fuzz deps clean

all: build

deps:
	@bash scripts/install-deps.sh run

build: deps
	cmake -S . -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $$(nproc)

run: build
	@bash scripts/run.sh

gallery: build
	@bash scripts/run.sh gallery

test:
	@bash scripts/install-deps.sh test
	@bash scripts/test.sh

bench:
	@bash scripts/install-deps.sh test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $$(nproc) --target benchmarks
	$(BUILD_DIR)/bench/benchmarks

fuzz:
	@bash scripts/install-deps.sh test
	@FUZZ_BUILD_DIR=$${FUZZ_BUILD_DIR:-$(BUILD_DIR)-fuzz} bash scripts/fuzz.sh campaign

clean:
	rm -rf $(BUILD_DIR)
