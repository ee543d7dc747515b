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

.PHONY: deps release build demo test docs check-headers check-install bench fuzz format check-format clean

# Every package of every target (scripts/install-deps names the sets).
deps:
	@scripts/install-deps

# The optimised tree: library and program, with the benchmarks when BENCH is
# ON (the tests build with the sanitizers).
BENCH ?= OFF
release:
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORA_BUILD_TESTS=OFF \
		-DVELKORA_BUILD_BENCH=$(BENCH) > /dev/null

# Everything, optimised.
build:
	@scripts/install-deps build bench
	@$(MAKE) release BENCH=ON
	@cmake --build $(RELEASE) -j $(JOBS)

# Only what building and running need is installed, and only the program
# (with the library's objects it links) is built.
demo:
	@scripts/install-deps build
	@$(MAKE) release
	@cmake --build $(RELEASE) -j $(JOBS) --target velkora-cli
	$(RELEASE)/velkora demo

# The library and the program are built optimised too: they must compile
# with the optimiser's warnings as errors, and the consumer test installs
# them (the benchmarks, the rest of that tree, build in CI: `make build`).
test:
	@scripts/install-deps build test
	@$(MAKE) check-format release
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKORA_SANITIZE=ON \
		-DVELKORA_BUILD_BENCH=OFF -DVELKORA_RELEASE_DIR=$(CURDIR)/$(RELEASE) > /dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@scripts/check-headers $(ASAN) --changed
	@cmake --build $(RELEASE) -j $(JOBS) --target installable
	cd $(ASAN) && ctest --output-on-failure -j $(TEST_JOBS)

# The API reference of include/velkora, HTML in build/docs/html (Doxygen,
# installed here only). An undocumented public declaration fails it.
docs:
	@scripts/install-deps docs
	@mkdir -p build/docs
	doxygen docs/Doxyfile

# Every header compiled alone (`make test` checks only the changed ones).
check-headers:
	@scripts/install-deps build test
	scripts/check-headers $(ASAN)

# A host that builds Velkora from its source tree (add_subdirectory, static
# library): a whole build of its own, so not part of `make test`.
check-install:
	@scripts/install-deps build
	scripts/test-consumers --subdirectory . build/subdirectory

bench:
	@scripts/install-deps build bench
	@$(MAKE) release BENCH=ON
	@cmake --build $(RELEASE) -j $(JOBS) --target velkora-bench velkora-cli
	VELKORA_DATA=$(CURDIR)/data scripts/bench-table $(RELEASE)/velkora-bench

# The fuzz targets built with clang and libFuzzer, each run FUZZ_SECONDS.
fuzz:
	@scripts/install-deps build fuzz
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
