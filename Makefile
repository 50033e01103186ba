# make run   installs the Debian packages if missing, builds, starts the application
# make test  the same set-up, then the whole test suite
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench sanitize tsan screenshots clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/quillomar-kinetta

test: build
	@cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j $(JOBS)

bench: build
	@bash bench/run.sh all

sanitize:
	@$(MAKE) test BUILD_DIR=build-asan CMAKE_FLAGS=-DQK_SANITIZE=ON BUILD_TYPE=Debug

# The conversion runner's, the player engine's and the playback controller's tests under
# ThreadSanitizer (build-tsan, Debug). tests/tsan.supp lists the races inside uninstrumented
# system libraries.
TSAN_TESTS = ^(FfmpegThreadTest|MainController|ConversionRunAdapter|EncodingTask|.*Player|SeekRequestTest|SeekWindowTest|PlayRangeTest|AudioMixTest|PlaybackController|ControllerTimeline|Seeks/ControllerSeekTable)
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQK_TSAN=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target engine_tests player_tests playback_controller_tests
	@cd build-tsan && TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp second_deadlock_stack=1" \
		xvfb-run -a -s "-screen 0 1920x1080x24" ctest -R '$(TSAN_TESTS)' --output-on-failure

# Each window test named Screenshot.* draws its window with fixture data into build/screenshots.
screenshots: build
	@mkdir -p $(BUILD_DIR)/screenshots
	@cd $(BUILD_DIR) && QK_SCREENSHOT_DIR=$(CURDIR)/$(BUILD_DIR)/screenshots \
		xvfb-run -a -s "-screen 0 1920x1080x24" ctest -R '^Screenshot\.' --output-on-failure -j $(JOBS)
	@ls $(BUILD_DIR)/screenshots

clean:
	@rm -rf $(BUILD_DIR)
