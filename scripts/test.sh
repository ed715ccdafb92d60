#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UndefinedBehaviorSanitizer and runs every test
# headless under Xvfb. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zarv_install_deps

BUILD="$ZARV_ROOT/build-test"
start=$(date +%s)
# The benchmarks are not built here: no test runs them; they are measured in a Release build of
# their own (bench/README.md). A compiler warning fails the build, so none creeps in.
cmake -S "$ZARV_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARV_SANITIZE=ON -DZARV_BENCH=OFF \
      -DZARV_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$BUILD" -j "$(zarv_jobs)"
built=$(date +%s)
echo "Build time: $((built - start)) s"

# llvmpipe renders in the calling thread: no worker threads per GL context (the leak checker stops
# every thread, and a suite running eight programs at once gains nothing from more), no shader cache.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
# gcc 12's sanitizer runtime records bogus dynamic-TLS ranges from __tls_get_addr for libraries
# loaded at run time (the GL driver), and the leak checker then crashes scanning them ("Tracer
# caught signal 11"): leave that interception off; thread-local storage is still scanned.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ZARV_ROOT/scripts/lsan.supp:print_suppressions=0"
# No session bus for the tests: the widgets' accessibility bridge asks it for a screen reader, and a
# desktop's bus would answer while a short test program exits. "disabled:" fails at once, where an
# unset address may start a bus of its own.
export DBUS_SESSION_BUS_ADDRESS="disabled:"
# The optional real-content tests (label openarena_data) run only when asked for by label.
exclude=(-LE openarena_data)
[[ " $* " == *openarena_data* ]] && exclude=()
status=0
(cd "$BUILD" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --output-on-failure -j "$(zarv_jobs)" "${exclude[@]}" "$@") || status=$?
done_t=$(date +%s)
echo "Test time: $((done_t - built)) s"
exit $status
