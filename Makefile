# make       set up, build, and fill the game folder build/game
# make run   the same, then start the game there
# make test  the same, then the whole suite, plain and with ASan + UBSan, and
#            every fuzz target for a few seconds
# make fuzz  build the libFuzzer targets (clang, ASan + UBSan) into build/fuzz
# make fuzz-long  run every fuzz target FUZZ_SECONDS (default 600), FUZZ_JOBS
#            at a time (default 3), and print executions per second
# make bench build and print the benchmark figures

PACKAGES := cmake g++ make pkg-config libsdl2-dev libgtest-dev libncurses-dev \
            libopenmpt-dev openmpt123 tmux xvfb xauth \
            clang libfuzzer-14-dev libclang-rt-14-dev
# The journal's window test drives the window and captures it.
PACKAGES += xdotool imagemagick
# Network play.
PACKAGES += libenet-dev
# Pads and key repeat in the window: the X server's repeat rate, virtual pads.
PACKAGES += x11-xserver-utils libx11-dev
JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build/asan
FUZZ_BUILD := build/fuzz
FUZZ_TEST_SECONDS := 3
FUZZ_SECONDS := 600
FUZZ_JOBS := 3
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DKELDORAN_WERROR=ON,) \
               $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)

.PHONY: all deps build run test test-plain test-sanitized test-fuzz fuzz fuzz-long bench clean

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

test: test-plain test-sanitized test-fuzz

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitized: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DKELDORAN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@[ -e $(ASAN_BUILD)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(ASAN_BUILD)/game/KELDORAN.CFG
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELDORAN_FUZZ=ON
	@mkdir -p $(FUZZ_BUILD)/game && [ -e $(FUZZ_BUILD)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(FUZZ_BUILD)/game/KELDORAN.CFG
	cmake --build $(FUZZ_BUILD) --target fuzz -j $(JOBS)

test-fuzz: fuzz
	bash tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) $(JOBS)

fuzz-long: fuzz
	bash tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench: build
	sh tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
