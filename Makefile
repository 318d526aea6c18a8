# make       set up, build, and fill the game folder build/game
# make run   the same, then start the game there
# make test  the same, then the whole suite, plain and with ASan + UBSan, and
#            every fuzz target for a few seconds
# make fuzz  build the libFuzzer targets (clang, ASan + UBSan) into build/fuzz
# make fuzz-long  run every fuzz target FUZZ_SECONDS (default 600), FUZZ_JOBS
#            at a time (default 3), and print executions per second
# make bench build and print the benchmark figures
# make format  format the C++ sources;  make format-check  fails on any unformatted line
# make web   the browser build in build/web;  make serve-web  serves it on 127.0.0.1
# make windows  the Windows programs in build/windows and build/keldoran-windows-VERSION.zip
# make test-windows  the Windows programs under Wine, against the Linux ones

PACKAGES := cmake g++ make pkg-config libsdl2-dev libgtest-dev libncurses-dev \
            libopenmpt-dev openmpt123 tmux xvfb xauth \
            clang libfuzzer-14-dev libclang-rt-14-dev clang-format
# The journal's window test drives the window and captures it.
PACKAGES += xdotool imagemagick
# Network play.
PACKAGES += libenet-dev
# Pads and key repeat in the window: the X server's repeat rate, virtual pads.
PACKAGES += x11-xserver-utils libx11-dev
# The browser build and its tests (node and npm come with the machine).
PACKAGES += emscripten chromium
# The plain, sanitized and fuzz builds keep their objects between runs.
PACKAGES += ccache
# The Windows build (Debian's mingw-w64; SDL2 from Debian's source package)
# and its tests under Wine.
PACKAGES += g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev zip wine wine64
JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build/asan
FUZZ_BUILD := build/fuzz
FUZZ_TEST_SECONDS := 3
FUZZ_SECONDS := 600
FUZZ_JOBS := 3
# Expanded where used, after deps has installed ccache.
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DKELDORAN_WERROR=ON,) \
               $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)

# Emscripten's tools run on node, which must find Debian's node modules (acorn).
EMSCRIPTEN_ENV := NODE_PATH=$(firstword $(wildcard /usr/share/nodejs /usr/lib/nodejs))
WEB_BUILD := $(BUILD)/web-cmake
WEB_PORT := 8000

VERSION := $(shell awk '/^project.Keldoran VERSION/ {print $$3}' CMakeLists.txt)
WINDOWS_BUILD := $(BUILD)/windows-cmake
WINDOWS_DEPS := $(BUILD)/windows-deps
# Wine without the Mono and Gecko install dialogs, quiet, in a prefix made anew by each test run.
WINE_ENV := WINEPREFIX=$(CURDIR)/$(BUILD)/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

.PHONY: all deps build run test format format-check test-plain test-sanitized test-web web web-test-deps serve-web test-fuzz fuzz fuzz-long windows test-windows bench clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@[ -e $(BUILD)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(BUILD)/game/KELDORAN.CFG
	@[ -e $(BUILD)/game/KELDORAN.INI ] || cp data/KELDORAN.INI $(BUILD)/game/KELDORAN.INI

run: build
	cd $(BUILD)/game && ./keldoran

test: format-check test-plain test-sanitized test-fuzz test-web test-windows

# clang-format with the project's .clang-format, on every tracked C++ file.
FORMAT_FILES = git ls-files '*.cpp' '*.h'
format: deps
	$(FORMAT_FILES) | xargs clang-format -i

format-check: deps
	$(FORMAT_FILES) | xargs clang-format --dry-run --Werror

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE windows

test-sanitized: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DKELDORAN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@[ -e $(ASAN_BUILD)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(ASAN_BUILD)/game/KELDORAN.CFG
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE windows

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELDORAN_FUZZ=ON
	@mkdir -p $(FUZZ_BUILD)/game && [ -e $(FUZZ_BUILD)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(FUZZ_BUILD)/game/KELDORAN.CFG
	cmake --build $(FUZZ_BUILD) --target fuzz -j $(JOBS)

test-fuzz: fuzz
	bash tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) $(JOBS)

fuzz-long: fuzz
	bash tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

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

windows: build
	sh tools/add-debian-sources.sh
	JOBS=$(JOBS) sh tools/windows-deps.sh $(WINDOWS_DEPS)
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DKELDORAN_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_DEPS)/prefix \
	  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/$(BUILD)/windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	sh tools/windows-package.sh $(BUILD) $(VERSION)

test-windows: windows
	rm -rf $(BUILD)/wine && $(WINE_ENV) wineboot -i
	cd $(BUILD) && $(WINE_ENV) ctest --output-on-failure -j $(JOBS) -L windows; \
	  status=$$?; $(WINE_ENV) wineserver -k; exit $$status

bench: build web web-test-deps
	sh tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
