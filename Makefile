# The two commands of the README: `make run` starts the game, `make test`
# builds and passes the tests. Both install missing Debian packages first.
BUILD      ?= build
BUILD_WEB  ?= build-web
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
WERROR     ?= ON
FUZZ_SECONDS ?= 20
ARGS       ?=

.PHONY: deps configure build run test test-fast test-asan bench fuzz verify clean format web test-web serve-web

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DQUARRAPIN_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/quarrapin $(ARGS)

# The whole suite: the normal build, the sanitizer build, the built-in
# levels' replays, and short fuzzing runs of the level parser and of the
# whole way of a level file into a play.
test: test-fast verify test-asan fuzz

test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARRAPIN_SANITIZE=ON \
	  -DQUARRAPIN_BENCH=OFF -DQUARRAPIN_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# Each fuzzer's output goes to a log, of which the last lines are shown; the
# fuzzer's own status is the step's, so a crash fails `make test`. The load
# fuzzer plays on the normal build's assets.
fuzz: build
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DQUARRAPIN_FUZZ=ON -DQUARRAPIN_BENCH=OFF \
	  -DBUILD_TESTING=ON -DQUARRAPIN_WERROR=$(WERROR) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_level_data fuzz_level_load
	@mkdir -p $(FUZZ_BUILD)/corpus && cp -n tests/fuzz/corpus/* $(FUZZ_BUILD)/corpus/ 2>/dev/null || true
	@$(FUZZ_BUILD)/tests/fuzz/fuzz_level_data -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -print_final_stats=0 $(FUZZ_BUILD)/corpus > $(FUZZ_BUILD)/fuzz_level_data.log 2>&1; \
	  status=$$?; tail -n 3 $(FUZZ_BUILD)/fuzz_level_data.log; exit $$status
	@mkdir -p $(FUZZ_BUILD)/load_corpus && cp -n tests/fuzz/load_corpus/* assets/levels/[0-9]*.json \
	  $(FUZZ_BUILD)/load_corpus/ 2>/dev/null || true
	@cd $(FUZZ_BUILD) && QUARRAPIN_ASSET_DIR=$(CURDIR)/$(BUILD)/assets \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp tests/fuzz/fuzz_level_load \
	  -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=60 -print_final_stats=0 load_corpus \
	  > fuzz_level_load.log 2>&1; status=$$?; tail -n 3 fuzz_level_load.log; exit $$status

# Every built-in level's shipped replay must win it.
verify: build
	@$(BUILD)/app/quarrapin verify

bench: deps
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARRAPIN_WERROR=$(WERROR) >/dev/null
	@cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The game as a WebAssembly page in $(BUILD_WEB)/ (the assets come from $(BUILD)).
web: build
	@BUILD=$(BUILD) BUILD_WEB=$(BUILD_WEB) JOBS=$(JOBS) WERROR=$(WERROR) scripts/build-web

# The page played by touch in headless Chromium (CI runs it after `make test`).
test-web: web
	@BUILD_WEB=$(BUILD_WEB) scripts/test-web

# The page for a phone on the same network: http://<this machine>:8080/
serve-web: web
	@node scripts/serve-web.js $(BUILD_WEB) --port $(or $(PORT),8080)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BUILD_WEB)
