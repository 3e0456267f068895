# The two commands of the README, and the benchmarks.
CMAKE_GEN := -G Ninja
EXAMPLE ?= examples/placa.tkq

.PHONY: deps run test lint bench tsan build-release build-test install deb clean

deps:
	@scripts/install-deps

build-release: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF
	cmake --build build/release

# The example runs from a working copy under build/run, which takes whatever the run writes.
run: build-release
	scripts/run-example build/release/bin $(EXAMPLE)

# The installation, as the conventions have it: make install PREFIX=/opt/quorl DESTDIR=/tmp/stage.
# The programs find their data from their own folder, so a staged tree runs where it is put.
PREFIX ?= /usr/local
install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The Debian package of the release build, in build/: sudo apt-get install ./build/quorl_*.deb
deb: build-release
	cd build/release && cpack -G DEB -B "$(CURDIR)/build"
	rm -rf build/_CPack_Packages

# The test build keeps line tables only (-g1): enough for the sanitizers' stack traces, and a fifth
# less to compile and link than full debug information. ccache, where installed, makes a second build
# of the same sources quick (its settings let it keep the precompiled headers).
CCACHE := $(shell command -v ccache 2> /dev/null)
CCACHE_SLOPPY := pch_defines,time_macros,include_file_mtime,include_file_ctime
CCACHE_LAUNCHER := $(if $(CCACHE),"-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=$(CCACHE_SLOPPY);$(CCACHE)")
# lld links the sanitized test programs in a fifth of the default linker's time. The benchmarks are
# built with the tests (not run), so that none falls behind the code.
build-test: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUORL_SANITIZE=ON -DQUORL_BENCH=ON \
		-DCMAKE_CXX_FLAGS_DEBUG=-g1 $(CCACHE_LAUNCHER) \
		$$(command -v ld.lld > /dev/null && echo -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
	cmake --build build/test

# The checks that need no build: includes run only downward through the folders, every C++ file is in
# the house format, and no output of a build or test is tracked.
lint: deps
	scripts/check-layers
	scripts/check-format
	scripts/check-tree --snapshot build/tree-before

# The tests that need a real X server (label xvfb) run afterwards on a virtual one of their own. Then
# the build and the tests must have left the source tree as lint found it (its untracked files).
test: lint build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $$(nproc) -LE xvfb
	cd build/test && QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
		../../scripts/on-own-display ctest --output-on-failure -L xvfb
	scripts/check-tree --since build/tree-before

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF -DQUORL_BENCH=ON
	cmake --build build/bench
	for b in build/bench/bin/bench_*; do $$b; done

# Every test program under ThreadSanitizer (the threads of the core, the solver and the drawing), the
# display tests on a virtual X server of their own; not part of `make test`. Qt is not built with the
# sanitizer: the options and scripts/tsan.supp leave out what happens inside it.
TSAN_RUN := TSAN_OPTIONS="halt_on_error=1 ignore_noninstrumented_modules=1 suppressions=$(CURDIR)/scripts/tsan.supp"
tsan: deps
	cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORL_TSAN=ON $(CCACHE_LAUNCHER)
	cmake --build build/tsan
	cd build/tsan && $(TSAN_RUN) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $$(nproc) -LE xvfb
	cd build/tsan && $(TSAN_RUN) QT_QPA_PLATFORM=xcb ../../scripts/on-own-display ctest --output-on-failure -L xvfb

clean:
	rm -rf build
