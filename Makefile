# make       set up and build what the game needs, and fill the game folder build/game
# make run   the same, then start the game there
# make build everything: the game, the tests, the benchmarks, the tools
# make test  the same, then the whole suite, plain and with ASan + UBSan,
#            every fuzz target for a few seconds, the browser and Windows tests
# make install [PREFIX=/usr/local] [DESTDIR=]   make package   the .deb, checked
# make check-new-machine   make check-package   new Debian 12 trees (root, long)
# make fuzz  build the libFuzzer targets (clang, ASan + UBSan) into build/asan
# make fuzz-long  run every fuzz target FUZZ_SECONDS (default 600), FUZZ_JOBS
#            at a time (default 3), and print executions per second
# make bench build and print the benchmark figures
# make format  format the C++ sources;  make format-check  fails on any unformatted line
# make web   the browser build in build/web;  make serve-web  serves it on 127.0.0.1
# make windows  the Windows programs in build/windows and build/keldoran-windows-VERSION.zip
# make test-windows  the Windows programs under Wine, against the Linux ones

# Debian packages by purpose; each target installs only the lists it needs
# (tools/install-deps.sh, missing ones only). Add a purpose as PACKAGES_X plus deps-x.
# Building and running the game and setup.
PACKAGES_GAME := cmake g++ make pkg-config libsdl2-dev libncurses-dev libenet-dev
# The test suite: GoogleTest, libopenmpt (the sound tests compare with it), the
# real programs in tmux and under Xvfb, the window test's driver and capture
# (xdotool, imagemagick), the X server's repeat rate, virtual pads, the format check.
PACKAGES_TEST := libgtest-dev libopenmpt-dev openmpt123 tmux xvfb xauth xdotool imagemagick \
                 x11-xserver-utils libx11-dev clang-format ccache
# The libFuzzer targets.
PACKAGES_FUZZ := clang libfuzzer-14-dev libclang-rt-14-dev
# The browser build and its tests; Debian's npm joins when the machine has no npm.
PACKAGES_WEB := emscripten chromium nodejs
# The Debian package and its checks.
PACKAGES_PACKAGE := dpkg-dev desktop-file-utils appstream-util lintian
# The Windows build (Debian's mingw-w64; SDL2 from Debian's source package)
# and its tests under Wine.
PACKAGES_WINDOWS := g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev zip wine wine64
# New Debian trees for check-new-machine and check-package.
PACKAGES_NEW_MACHINE := mmdebstrap git

JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
# One clang build with ASan + UBSan and libFuzzer's coverage: the sanitized
# suite and the fuzz targets share its libraries.
ASAN_BUILD := build/asan
FUZZ_BUILD := $(ASAN_BUILD)
FUZZ_TEST_SECONDS := 3
FUZZ_SECONDS := 600
FUZZ_JOBS := 3
# Expanded where used, after deps has installed ccache. ccache takes the
# files compiled with a precompiled header only with this sloppiness.
CCACHE_LAUNCHER := env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DKELDORAN_WERROR=ON,) \
               $(if $(shell command -v ccache),"-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE_LAUNCHER)",)

# Emscripten's tools run on node, which must find Debian's node modules (acorn);
# the folder is looked for when the recipe runs, after deps-web made it.
EMSCRIPTEN_ENV = NODE_PATH=$$(ls -d /usr/share/nodejs /usr/lib/nodejs 2>/dev/null | head -n 1)
WEB_BUILD := $(BUILD)/web-cmake
WEB_PORT := 8000

VERSION := $(shell awk '/^project.Keldoran VERSION/ {print $$3}' CMakeLists.txt)
WINDOWS_BUILD := $(BUILD)/windows-cmake
WINDOWS_DEPS := $(BUILD)/windows-deps
# Wine without the Mono and Gecko install dialogs, quiet, in a prefix made anew by each test run.
WINE_ENV := WINEPREFIX=$(CURDIR)/$(BUILD)/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

PREFIX := /usr/local
DEB_VERSION = $$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(BUILD)/CMakeCache.txt)

.PHONY: all deps deps-game deps-test deps-fuzz deps-web deps-windows deps-package deps-new-machine game build run \
        install package check-new-machine check-package \
        test format format-check test-plain sanitized-build test-sanitized test-web web web-test-deps serve-web test-fuzz \
        fuzz fuzz-long windows test-windows bench clean

all: game

deps: deps-game deps-test deps-fuzz deps-web deps-windows

# The player's build takes no recommended extras.
deps-game:
	@sh tools/install-deps.sh --no-recommends $(PACKAGES_GAME)

deps-test: deps-game
	@sh tools/install-deps.sh $(PACKAGES_TEST)

deps-fuzz: deps-game
	@sh tools/install-deps.sh $(PACKAGES_FUZZ)

deps-web: deps-game
	@sh tools/install-deps.sh $(PACKAGES_WEB) $$(command -v npm >/dev/null || echo npm)

deps-windows: deps-game
	@sh tools/install-deps.sh $(PACKAGES_WINDOWS)

deps-package: deps-game
	@sh tools/install-deps.sh $(PACKAGES_PACKAGE)

deps-new-machine:
	@sh tools/install-deps.sh $(PACKAGES_NEW_MACHINE)

# Each stage of `make test` says how long it took when it ends ("stage
# test-web: 212 s"): $(STAGE_START) opens its recipe, $(STAGE_END) closes it.
STAGE_CLOCK = $(BUILD)/stage-clock/$@
STAGE_START = @mkdir -p $(BUILD)/stage-clock && date +%s > $(STAGE_CLOCK)
STAGE_END = @echo "stage $@: $$(( $$(date +%s) - $$(cat $(STAGE_CLOCK)) )) s"

# The default configuration and settings for a game folder that has none.
define fill_game_folder
@[ -e $(1)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(1)/game/KELDORAN.CFG
@[ -e $(1)/game/KELDORAN.INI ] || cp data/KELDORAN.INI $(1)/game/KELDORAN.INI
endef

# The programs `make run` starts and their data, nothing else. A first
# configuration leaves the tests out (GoogleTest need not be there); once
# `make build` turned them on they stay on, unbuilt by this target.
game: deps-game
	$(STAGE_START)
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DKELDORAN_TESTS=OFF)
	cmake --build $(BUILD) --target game -j $(JOBS)
	$(call fill_game_folder,$(BUILD))
	$(STAGE_END)

# Everything: the game, the tests, the benchmarks and the tools. The game
# folder comes first, so that the browser and Windows builds can start.
build: game deps-test
	$(STAGE_START)
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DKELDORAN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(call fill_game_folder,$(BUILD))
	$(STAGE_END)

run: game
	cd $(BUILD)/game && ./keldoran

# Installs the programs, the data, the desktop entry, icons and man pages
# under PREFIX (default /usr/local), staged under DESTDIR when it is set.
install: game
	cmake --build $(BUILD) --target package_files -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package build/keldoran_VERSION_amd64.deb, then its checks.
package: game deps-package
	cmake --build $(BUILD) --target package_files -j $(JOBS)
	cd $(BUILD) && cpack -G DEB
	sh tools/check-package-files.sh $(BUILD)/keldoran_$(DEB_VERSION)_amd64.deb

# The README's commands in new Debian 12 trees (long; not part of `make test`).
check-new-machine: deps-new-machine
	bash tools/check-new-machine.sh

# The package installed into a new Debian 12 tree and played there as a player.
check-package: package deps-new-machine
	cmake --build $(BUILD) --target keldoran-headless -j $(JOBS)
	bash tools/check-package.sh $(BUILD)/keldoran_$(DEB_VERSION)_amd64.deb $(BUILD)

# The stages run side by side where one does not wait for another (most of
# a suite's time is tests waiting for programs, which leaves cores for the
# builds): the plain build, then its suite; the instrumented build, then the
# sanitized suite and the fuzz runs; the browser and Windows builds once the
# game folder is made, then their tests. Packages first, one install at a
# time. Each stage's output is shown whole when it ends. Under four cores the
# stages run one after another: there the builds would starve the suites'
# timed network games.
TEST_STAGE_JOBS := $(shell [ $(JOBS) -ge 4 ] && echo -j || echo -j1)
test: format-check deps
	$(MAKE) $(TEST_STAGE_JOBS) -O --no-print-directory test-plain test-sanitized test-fuzz test-web test-windows

# clang-format with the project's .clang-format, on every tracked C++ file.
FORMAT_FILES = git ls-files '*.cpp' '*.h'
format: deps-test
	$(FORMAT_FILES) | xargs clang-format -i

format-check: deps-test
	$(FORMAT_FILES) | xargs clang-format --dry-run --Werror

# Where the stages run one after another, a suite runs more tests than cores
# (most of them wait for programs they started; the ones that keep every core
# busy take a lock, tests.cmake; capped for the memory of the instrumented
# programs) and the browser tests run a few at a time. Where the stages run
# side by side they already fill the cores: one test per core, one browser
# test at a time.
ifeq ($(TEST_STAGE_JOBS),-j)
SUITE_JOBS := $(JOBS)
export KELDORAN_WEB_JOBS ?= 1
else
SUITE_JOBS := $(shell echo $$(( $(JOBS) * 2 < $(JOBS) + 4 ? $(JOBS) * 2 : $(JOBS) + 4 )))
endif
test-plain: build
	$(STAGE_START)
	cd $(BUILD) && ctest --output-on-failure -j $(SUITE_JOBS) -LE windows
	$(STAGE_END)

sanitized-build: deps-test deps-fuzz
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DKELDORAN_TESTS=ON -DKELDORAN_FUZZ=ON
	@mkdir -p $(ASAN_BUILD)/game && [ -e $(ASAN_BUILD)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(ASAN_BUILD)/game/KELDORAN.CFG

# After the fuzz targets, so that the fuzz runs need not wait for the tests' build.
test-sanitized: fuzz
	$(STAGE_START)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(SUITE_JOBS) -LE windows
	$(STAGE_END)

fuzz: sanitized-build
	$(STAGE_START)
	cmake --build $(ASAN_BUILD) --target fuzz -j $(JOBS)
	$(STAGE_END)

test-fuzz: fuzz
	$(STAGE_START)
	bash tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) $(JOBS)
	$(STAGE_END)

fuzz-long: fuzz
	bash tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

web: game deps-web
	$(STAGE_START)
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/$(BUILD)/web $(if $(CI),-DKELDORAN_WERROR=ON,)
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	$(EMSCRIPTEN_ENV) sh tools/web-package.sh $(BUILD)
	$(STAGE_END)

# puppeteer-core drives Debian's chromium; it never downloads a browser.
web-test-deps: deps-web
	cd tests/web && npm ci --no-audit --no-fund

test-web: build web web-test-deps
	$(STAGE_START)
	node tests/web/run-tests.js $(BUILD)
	$(STAGE_END)

serve-web: web
	node tools/web-server.js $(BUILD)/web $(WEB_PORT)

windows: game deps-windows
	$(STAGE_START)
	sh tools/add-debian-sources.sh
	JOBS=$(JOBS) sh tools/windows-deps.sh $(WINDOWS_DEPS)
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DKELDORAN_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_DEPS)/prefix \
	  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/$(BUILD)/windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	sh tools/windows-package.sh $(BUILD) $(VERSION)
	$(STAGE_END)

test-windows: windows build
	$(STAGE_START)
	rm -rf $(BUILD)/wine && $(WINE_ENV) wineboot -i && $(WINE_ENV) wineserver -w
	cd $(BUILD) && $(WINE_ENV) ctest --output-on-failure -j $(JOBS) -L windows; \
	  status=$$?; $(WINE_ENV) wineserver -k; exit $$status
	$(STAGE_END)

bench: build web web-test-deps
	sh tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
