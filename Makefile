# The two commands of the README, and the benchmarks.
CMAKE_GEN := -G Ninja
EXAMPLE ?= examples/placa.tkq

.PHONY: deps run test lint bench tsan build-release build-test clean

deps:
	@scripts/install-deps

build-release: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF
	cmake --build build/release

# The example runs from a working copy under build/run, which takes whatever the run writes.
run: build-release
	scripts/run-example build/release/bin $(EXAMPLE)

# The benchmarks are built with the tests (not run), so that none falls behind the code.
build-test: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUORL_SANITIZE=ON -DQUORL_BENCH=ON
	cmake --build build/test

# The checks that need no build: includes run only downward through the folders, and every C++ file
# is in the house format.
lint: deps
	scripts/check-layers
	scripts/check-format

# The tests that need a real X server (label xvfb) run afterwards on a virtual one of their own.
test: lint build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $$(nproc) -LE xvfb
	cd build/test && QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
		xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L xvfb

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF -DQUORL_BENCH=ON
	cmake --build build/bench
	for b in build/bench/bin/bench_*; do $$b; done

# The core's tests under ThreadSanitizer (the threads of the solver, assembly and smoothing); not part
# of `make test`.
tsan: deps
	cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORL_TSAN=ON
	cmake --build build/tsan --target core_tests
	TSAN_OPTIONS=halt_on_error=1 build/tsan/bin/core_tests

clean:
	rm -rf build
