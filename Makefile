# Set-up commands: `make demo` builds and runs the main job, `make test` runs
# the suite under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
RELEASE := build/release
ASAN := build/asan
SOURCES = $(shell find include src tests tools bench -name '*.cpp' -o -name '*.h')

.PHONY: deps release build demo test bench format check-format clean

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
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVELKORA_SANITIZE=ON > /dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

bench: release
	@cmake --build $(RELEASE) -j $(JOBS) --target velkora-bench velkora-cli
	VELKORA_DATA=$(CURDIR)/data scripts/bench-table $(RELEASE)/velkora-bench

format:
	@clang-format -i $(SOURCES)

check-format:
	@clang-format --dry-run -Werror $(SOURCES)

clean:
	rm -rf build
