# Set-up commands: `make demo` builds and runs the main job, `make test` runs
# the suite under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# optimised build beside it that the consumer test installs.
JOBS ?= $(shell nproc)
# Tests wait on files and child processes much of the time: twice as many
# run at once as there are cores.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))
MAKEFLAGS += --no-print-directory
RELEASE := build/release
ASAN := build/asan
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
SOURCES = $(shell find include src tests tools bench examples fuzz python -name '*.cpp' -o -name '*.h')

.PHONY: deps release build demo test check-headers check-install bench fuzz format check-format clean

deps:
	@scripts/install-deps

# The optimised tree: library, program and benchmarks (the tests build with
# the sanitizers).
release: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORA_BUILD_TESTS=OFF > /dev/null

# Everything, optimised.
build: release
	@cmake --build $(RELEASE) -j $(JOBS)

demo: release
	@cmake --build $(RELEASE) -j $(JOBS) --target velkora-cli
	$(RELEASE)/velkora demo

# The library and the program are built optimised too: they must compile
# with the optimiser's warnings as errors, and the consumer test installs
# them (the benchmarks, the rest of that tree, build in CI: `make build`).
test: deps check-format release
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKORA_SANITIZE=ON \
		-DVELKORA_BUILD_BENCH=OFF -DVELKORA_RELEASE_DIR=$(CURDIR)/$(RELEASE) > /dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@scripts/check-headers $(ASAN) --changed
	@cmake --build $(RELEASE) -j $(JOBS) --target installable
	cd $(ASAN) && ctest --output-on-failure -j $(TEST_JOBS)

# Every header compiled alone (`make test` checks only the changed ones).
check-headers: deps
	scripts/check-headers $(ASAN)

# A host that builds Velkora from its source tree (add_subdirectory, static
# library): a whole build of its own, so not part of `make test`.
check-install: deps
	scripts/test-consumers --subdirectory . build/subdirectory

bench: release
	@cmake --build $(RELEASE) -j $(JOBS) --target velkora-bench velkora-cli
	VELKORA_DATA=$(CURDIR)/data scripts/bench-table $(RELEASE)/velkora-bench

# The fuzz targets built with clang and libFuzzer, each run FUZZ_SECONDS.
fuzz: deps
	@cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DVELKORA_BUILD_FUZZ=ON -DVELKORA_BUILD_TESTS=OFF \
		-DVELKORA_BUILD_BENCH=OFF -DVELKORA_BUILD_TOOLS=OFF > /dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz-targets
	scripts/run-fuzz $(FUZZ) $(FUZZ_SECONDS)

format:
	@clang-format -i $(SOURCES)

check-format:
	@clang-format --dry-run -Werror $(SOURCES)

clean:
	rm -rf build
