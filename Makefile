# Set-up commands: `make demo` builds and runs the main job, `make test` runs
# the suite under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
RELEASE := build/release
ASAN := build/asan
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
SOURCES = $(shell find include src tests tools bench examples fuzz -name '*.cpp' -o -name '*.h')

.PHONY: deps release build demo test bench fuzz format check-format clean

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release > /dev/null

# Everything, optimised.
build: release
	@cmake --build $(RELEASE) -j $(JOBS)

demo: release
	@cmake --build $(RELEASE) -j $(JOBS) --target velkora-cli
	$(RELEASE)/velkora demo

test: deps check-format
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVELKORA_SANITIZE=ON -DVELKORA_BUILD_BENCH=OFF > /dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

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
