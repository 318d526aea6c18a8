# make       set up, build, and fill the game folder build/game
# make run   the same, then start the game there
# make test  the same, then the whole suite, plain and with ASan + UBSan
# make bench build and print the benchmark figures

PACKAGES := cmake g++ make pkg-config libsdl2-dev libgtest-dev libncurses-dev \
            libopenmpt-dev openmpt123 tmux xvfb xauth
JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build/asan
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DKELDORAN_WERROR=ON,) \
               $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)

.PHONY: all deps build run test test-plain test-sanitized bench clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@[ -e $(BUILD)/game/KELDORAN.CFG ] || sh tools/default-config.sh $(BUILD)/game/KELDORAN.CFG

run: build
	cd $(BUILD)/game && ./keldoran

test: test-plain test-sanitized

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitized: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DKELDORAN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	sh tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
