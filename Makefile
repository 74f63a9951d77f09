# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
CTEST_FLAGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
INSTALL_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_BUILD_TYPE ?= RelWithDebInfo
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?= -rss_limit_mb=2048 -timeout=10
WEB_BUILD ?= build-web

.PHONY: setup configure build run test bench bench-table install fuzz format format-check clean \
  web-deps web-probe web run-web

setup:
	@bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/railstrike

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_FLAGS)

# What a user keeps: the program alone, built for Release in its own folder, installed stripped.
install: setup
	@cmake -S . -B $(INSTALL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRS_BENCHMARKS=OFF \
	  -DRS_HEADER_CHECK=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(INSTALL_BUILD) -j $(JOBS) --target railstrike
	cmake --install $(INSTALL_BUILD) --prefix $(PREFIX) --strip

# The libFuzzer targets, built with clang under ASan+UBSan (in FUZZ_BUILD, which may be the
# sanitizer build of the tests), each run for FUZZ_SECONDS at once on a corpus seeded from
# assets/ and fuzz/seeds/; a crash, hang or exhausted memory fails.
FUZZ_CMAKE_FLAGS = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRS_FUZZ=ON \
  -DRS_SANITIZE=ON -DRS_BENCHMARKS=OFF
fuzz: setup
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(FUZZ_BUILD_TYPE) \
	  $(FUZZ_CMAKE_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_scene_loader fuzz_input_script fuzz_command_line \
	  fuzz_house_ad_catalogue fuzz_date_stamp
	@FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_FLAGS="$(FUZZ_FLAGS)" bash tools/fuzz.sh

# The browser build's libraries, built once from Debian's sources into a prefix under
# ~/.cache/railstrike-web (RS_WEB_CACHE); web-probe checks the prefix in headless Chromium.
web-deps:
	@JOBS=$(JOBS) bash tools/web/build-deps.sh

web-probe:
	@JOBS=$(JOBS) bash tools/web/probe.sh --browser

# The game for the browser and the runner for node, built with emscripten against that prefix
# into WEB_BUILD (docs/web.md).
web:
	@JOBS=$(JOBS) bash tools/web/build.sh $(WEB_BUILD)

# Serves the browser build (WEB_BUILD, made by make web) on 127.0.0.1:PORT and prints the page's
# address; ISOLATED=1 serves it cross-origin isolated. Ctrl-C stops it.
PORT ?= 8080
run-web:
	@python3 tools/web/serve.py --port $(PORT) $(if $(filter 1,$(ISOLATED)),--isolated) \
	  $(WEB_BUILD)/bin

bench: build
	@for b in $(BUILD)/bin/bench_*; do $$b; done

# Runs every benchmark once and writes docs/benchmarks.md's table and the README's summary.
BENCH_MIN_TIME ?= 0.2
bench-table: build
	@python3 tools/bench-table.py --build $(BUILD) --min-time $(BENCH_MIN_TIME)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD)
