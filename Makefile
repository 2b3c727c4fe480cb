# Curvana: `make run` builds and starts the program, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
BUILD := build
SANBUILD := build-san
BENCHBUILD := build-bench

.PHONY: run build test test-unit test-sanitized bench deps format clean

deps:
	@scripts/install-deps base test

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/curvana

test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer; any report
# aborts the test that caused it.
test-sanitized: deps
	@cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DCURVANA_SANITIZE=ON >/dev/null
	@cmake --build $(SANBUILD) -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS) -L unit

test: test-unit test-sanitized

# Benchmarks: a release build of the program, its pacing driver, an instrumented copy and the
# drawing primitives, run under a private Xvfb; prints the table and writes bench/results.md.
bench:
	@scripts/install-deps bench
	@cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release -DCURVANA_BENCH=ON -DCURVANA_TESTS=OFF >/dev/null
	@cmake --build $(BENCHBUILD) -j $(JOBS)
	python3 bench/run.py --build $(BENCHBUILD) --out bench/results.md

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANBUILD) $(BENCHBUILD)
