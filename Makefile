# The two commands of the README, and the benchmarks.
CMAKE_GEN := -G Ninja
EXAMPLE ?= examples/placa.tkq

.PHONY: deps run test lint bench build-release build-test clean

deps:
	@scripts/install-deps

build-release: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF
	cmake --build build/release

run: build-release
	scripts/write-install-ini build/release/bin
	build/release/bin/quorl $(EXAMPLE)

build-test: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUORL_SANITIZE=ON
	cmake --build build/test

# The checks that need no build: includes run only downward through the folders, and every C++ file
# is in the house format.
lint:
	scripts/check-layers
	scripts/check-format

test: lint build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $$(nproc)

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF -DQUORL_BENCH=ON
	cmake --build build/bench
	for b in build/bench/bin/bench_*; do $$b; done

clean:
	rm -rf build
