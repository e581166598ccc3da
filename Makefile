# The two commands of the README: `make run` and `make test`. PRESET picks the build (dev, ci).
PRESET ?= dev
JOBS ?= $(shell nproc)
# `make fuzz`: how long each fuzz target runs, in seconds; FUZZ_SEEDS_ONLY=1 starts from the kept
# corpus alone (scripts/fuzz.sh).
FUZZ_SECONDS ?= 60
FUZZ_SEEDS_ONLY ?= 0

.PHONY: setup build run test bench fuzz clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@bash scripts/run.sh build/$(PRESET)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done; true

# The fuzz targets, built with clang into build/fuzz, each run for FUZZ_SECONDS on its corpus.
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_SEEDS_ONLY=$(FUZZ_SEEDS_ONLY) bash scripts/fuzz.sh

clean:
	rm -rf build
