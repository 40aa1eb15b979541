# Two entry points: `make play` and `make test`. Both install missing packages and rebuild what is stale.
BUILD ?= build
BUILD_ASAN ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: play test test-sanitize deps build build-asan bench web serve-web test-web

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHADOWSTEP_SANITIZE=ON > /dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)

# With a display: the game in its window. Without one: the autoplay bot plays headless and reports.
play: build
	@bash scripts/play.sh $(BUILD)/app/shadowstep

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

test-sanitize: build-asan
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1800

# Every benchmark program, then each figure beside its goal or its peer. The browser figures get ten
# minutes: a page that never answers must not hold up the native ones.
bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b --benchmark_color=false; done | tee $(BUILD)/bench.log
	@timeout 600 bash scripts/web-bench.sh $(BUILD)/app/shadowstep | tee -a $(BUILD)/bench.log
	@echo "== figures"; sed 's/\x1b\[[0-9;]*m//g' $(BUILD)/bench.log | grep '^figure |'

# The browser build: the page in build-web/, served on loopback, and its tests in headless Chromium.
web:
	@bash scripts/web-build.sh

serve-web: web
	@bash scripts/web-serve.sh build-web

# The replay test compares the page's saves with the native program's, so that is built too.
test-web: web deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target shadowstep
	@python3 tests/web/run_web_tests.py build-web $(BUILD)/app/shadowstep
