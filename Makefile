# make       set up, build, and fill the game folder build/game
# make run   the same, then start the game there
# make test  the same, then the whole suite, plain and with ASan + UBSan
# make bench build and print the benchmark figures
# make web   the browser build in build/web;  make serve-web  serves it on 127.0.0.1

PACKAGES := cmake g++ make pkg-config libsdl2-dev libgtest-dev libgmock-dev libncurses-dev \
            libopenmpt-dev openmpt123 tmux xvfb xauth libbenchmark-dev
PACKAGES += xdotool x11-xserver-utils libx11-dev
# The browser build and its tests (node and npm come with the machine).
PACKAGES += emscripten chromium
JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build/asan
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DKELDORAN_WERROR=ON,) \
               $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)
# SB16 at 220h, IRQ 5, DMA 1, 44100 Hz, slowdown 0
DEFAULT_CFG := '\004\040\002\005\001\104\254\000\000'

# Emscripten's tools run on node, which must find Debian's node modules (acorn).
EMSCRIPTEN_ENV := NODE_PATH=$(firstword $(wildcard /usr/share/nodejs /usr/lib/nodejs))
WEB_BUILD := $(BUILD)/web-cmake
WEB_PORT := 8000

.PHONY: all deps build run test test-plain test-sanitized test-web web web-test-deps serve-web bench clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@[ -e $(BUILD)/game/KELDORAN.CFG ] || printf $(DEFAULT_CFG) > $(BUILD)/game/KELDORAN.CFG
	@[ -e $(BUILD)/game/KELDORAN.INI ] || cp data/KELDORAN.INI $(BUILD)/game/KELDORAN.INI

run: build
	cd $(BUILD)/game && ./keldoran

test: test-plain test-sanitized test-web

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitized: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DKELDORAN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

web: build
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/$(BUILD)/web $(if $(CI),-DKELDORAN_WERROR=ON,)
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	$(EMSCRIPTEN_ENV) sh tools/web-package.sh $(BUILD)

# puppeteer-core drives Debian's chromium; it never downloads a browser.
web-test-deps:
	cd tests/web && npm ci --no-audit --no-fund

test-web: web web-test-deps
	node tests/web/run-tests.js $(BUILD)

serve-web: web
	@echo "Keldoran in the browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops)"
	cd $(BUILD)/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

bench: build web web-test-deps
	sh tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
