# Curvana: `make run` builds and starts the program, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
BUILD := build
SANBUILD := build-san
FUZZBUILD := build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 1
FUZZ_TEST_SECONDS ?= 30
BENCHBUILD := build-bench
WEBBUILD := build-web
# Debian's emscripten runs its JavaScript optimiser with the machine's node, which finds Debian's
# node modules (acorn) only through NODE_PATH when node itself is not Debian's.
WEBENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: run build test test-unit test-realtime test-e2e test-install test-desktop test-sanitized \
        sanitized-build \
        test-web test-fuzz fuzz fuzz-build bench bench-web web web-deps deps format lint-web clean \
        screenshots web-screenshots references package install uninstall

deps:
	@scripts/install-deps base test

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/curvana

# The Debian package, build/package/curvana_VERSION_ARCH.deb, its dependencies computed by
# dpkg-shlibdeps (README, "Installing").
package: build
	@scripts/install-deps package
	cd $(BUILD) && cpack -G DEB

# Installs into PREFIX (default /usr/local), under DESTDIR when set.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what the last install put in place ($(BUILD)/install_manifest.txt), DESTDIR honoured.
uninstall:
	cmake -DMANIFEST=$(CURDIR)/$(BUILD)/install_manifest.txt -P data/uninstall.cmake

# The desktop build's tests by label: unit (quick, no display), realtime (many seconds of sound or
# paced plotting each), e2e (the real window under Xvfb), install (the install and the package).
# test-desktop runs them all at once, so that the long ones overlap.
CTEST = ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-unit: build
	$(CTEST) -L '^unit$$'

test-realtime: build
	$(CTEST) -L '^realtime$$'

test-e2e: build
	$(CTEST) -L '^e2e$$'

test-install: build
	$(CTEST) -L '^install$$'

# The real-time tests mostly wait on the clock (a few per cent of a core), so they run beside the
# others instead of holding one of the JOBS slots while they wait.
BESIDE = $(1) -L '^realtime$$' & realtime=$$!; $(1) -LE '^realtime$$' $(2); rest=$$?; \
	  wait $$realtime && [ $$rest = 0 ]

test-desktop: build
	@$(call BESIDE,$(CTEST))

# The unit and real-time tests once more under AddressSanitizer and UndefinedBehaviorSanitizer;
# any report aborts the test that caused it.
sanitized-build: deps
	@cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DCURVANA_SANITIZE=ON >/dev/null
	@cmake --build $(SANBUILD) -j $(JOBS)

test-sanitized: sanitized-build
	@export ASAN_OPTIONS=abort_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1; \
	  $(call BESIDE,ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS),-L '^unit$$')

# The libFuzzer harnesses of fuzz/, built with clang under ASan and UBSan.
fuzz-build:
	@scripts/install-deps fuzz
	@cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCURVANA_FUZZ=ON -DCURVANA_TESTS=OFF >/dev/null
	@cmake --build $(FUZZBUILD) -j $(JOBS) --target text_fuzzer keys_fuzzer

# Both fuzzers at once for as long as asked, e.g. make fuzz FUZZ_SECONDS=3600 FUZZ_JOBS=3
# (FUZZ_JOBS processes each).
fuzz: fuzz-build
	@fuzz/run text $(FUZZ_SECONDS) $(FUZZ_JOBS) & text=$$!; \
	  fuzz/run keys $(FUZZ_SECONDS) $(FUZZ_JOBS); keys=$$?; wait $$text && [ $$keys = 0 ]

# A bounded run of each fuzzer, side by side, part of make test.
test-fuzz: fuzz-build
	@fuzz/run text $(FUZZ_TEST_SECONDS) & text=$$!; \
	  fuzz/run keys $(FUZZ_TEST_SECONDS); keys=$$?; wait $$text && [ $$keys = 0 ]


# The web version: build-web/curvana.html, one self-contained page (README, "In the browser"), and
# build-web/curvana-test.html, the same page with the hooks the browser tests and bench-web read.
web-deps:
	@scripts/install-deps base web

web: web-deps
	@$(WEBENV) emcmake cmake -S . -B $(WEBBUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEBENV) cmake --build $(WEBBUILD) -j $(JOBS)
	@ls -l $(WEBBUILD)/curvana.html $(WEBBUILD)/curvana-test.html

tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
	@touch $@

# The page in Chromium and Firefox ESR, compared pixel by pixel with the desktop build's scripted
# render: tests/web's `npm test`, one command for both ways in.
test-web: web build tests/web/node_modules/.package-lock.json
	cd tests/web && npm test --silent

# The page's JavaScript and the browser tests' linted (tests/web/eslint.config.mjs, which also
# holds the page to what the packaged emscripten can take) and formatted as make format leaves
# them (tests/web/prettier.config.mjs).
ESLINT := tests/web/node_modules/.bin/eslint -c tests/web/eslint.config.mjs
PRETTIER := tests/web/node_modules/.bin/prettier --config tests/web/prettier.config.mjs
JS_FILES := web/*.js tests/web/*.mjs tests/web/*.js
lint-web: tests/web/node_modules/.package-lock.json
	$(ESLINT) web/ tests/web/
	$(PRETTIER) --check $(JS_FILES)

# Everything above: test-desktop, test-sanitized, test-fuzz, lint-web and test-web, ordered and
# overlapped by scripts/test-all so that two cores finish them in minutes.
test:
	@scripts/test-all "$(MAKE)" $(JOBS)

# The browser's pacing of a 16 000-step curve and the page's size, one line (--json for JSON);
# then Chromium's and Firefox's CPU while plotting, started and typed to as users do (no driver,
# xdotool keys) in a real window (about four minutes).
bench-web: build web tests/web/node_modules/.package-lock.json
	node tests/web/pacing.mjs
	node tests/web/browser-cpu.mjs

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

# The reference pictures of tests/reference, written afresh from the scripted renders of every key
# script. Run it only when a change to the pictures is meant, and review them in the commit.
references: build
	@rm -f tests/reference/*.png
	@CURVANA_WRITE_REFERENCES=$(CURDIR)/tests/reference ./$(BUILD)/tests/reference_tests \
	  --gtest_filter='Scripts/*' --gtest_brief=1
	@echo "$$(ls tests/reference/*.png | wc -l) pictures in tests/reference"

# The page on a phone, portrait and landscape, worked by taps: docs/phone-*.png.
web-screenshots: web tests/web/node_modules/.package-lock.json
	node tests/web/phone-screenshots.mjs docs

# Benchmarks: a release build of the program, its pacing driver, an instrumented copy and the
# drawing primitives, run under a private Xvfb, and the web page's pacing in headless Chromium;
# prints the table and writes bench/results.md.
bench: web tests/web/node_modules/.package-lock.json
	@scripts/install-deps bench
	@cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release -DCURVANA_BENCH=ON -DCURVANA_TESTS=OFF >/dev/null
	@cmake --build $(BENCHBUILD) -j $(JOBS)
	python3 bench/run.py --build $(BENCHBUILD) --out bench/results.md

format: tests/web/node_modules/.package-lock.json
	clang-format -i $$(git ls-files '*.cpp' '*.h')
	$(PRETTIER) --log-level warn --write $(JS_FILES)
	$(ESLINT) --fix web/ tests/web/

clean:
	rm -rf $(BUILD) $(SANBUILD) $(WEBBUILD) $(BENCHBUILD) $(FUZZBUILD)
