# make run    install what is missing, build, start vorlin
# make gallery  the same for the gallery example
# make sketch   the same for the sketch example
# make test   install what is missing, build, run the whole test suite
# make bench  build and run the benchmarks

BUILD_DIR ?= $(CURDIR)/build
export BUILD_DIR

.PHONY: all build run gallery sketch test bench deps clean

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

sketch: build
	@bash scripts/run.sh sketch

test:
	@bash scripts/install-deps.sh test
	@bash scripts/test.sh

bench:
	@bash scripts/install-deps.sh test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $$(nproc) --target benchmarks
	$(BUILD_DIR)/bench/benchmarks

clean:
	rm -rf $(BUILD_DIR)
