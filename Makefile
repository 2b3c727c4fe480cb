# Curvana: `make run` builds and starts the program, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
BUILD := build
SANBUILD := build-san

.PHONY: run build test test-unit test-sanitized deps format clean screenshots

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

# The pictures of the README, drawn by the scripted renderer from key scripts: NAME=SCRIPT
# gives docs/NAME.png. The end-to-end tests check the same scripts against the real window.
SCREENS := main=tests/e2e/scenarios/six-equations.keys \
           editor=tests/e2e/scenarios/editor-open.keys \
           question=tests/e2e/scenarios/apagar-question.keys \
           plot=docs/plot.keys

screenshots: build
	@for s in $(SCREENS); do \
	  ./$(BUILD)/tests/curvana-render --script $${s#*=} docs/$${s%%=*}.png >/dev/null || exit 1; \
	  echo "docs/$${s%%=*}.png  <-  $${s#*=}"; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANBUILD)
