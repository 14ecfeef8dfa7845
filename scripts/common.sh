# shellcheck shell=bash
# Shared by the build and test scripts (sourced, not run).
# KV_JOBS sets the build and test parallelism (default: every core).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KV_JOBS:-$(nproc)}"

# Configures a build tree: kv_configure DIR [cmake arguments...]. ccache
# compiles when it is installed (KV_CCACHE=0 turns it off).
kv_configure() {
  local dir="$1" launcher=""
  shift
  if [[ "${KV_CCACHE:-1}" != 0 ]] && command -v ccache >/dev/null; then
    launcher=ccache
  fi
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" "$@" >/dev/null
}

# Configures a build tree and builds all of it: kv_build DIR [cmake arguments...].
kv_build() {
  kv_configure "$@"
  cmake --build "$1" -j "$jobs"
}

# The sanitizer tree: every library, test and fuzz target under ASan and UBSan.
kv_build_san() {
  kv_build "$root/build-san" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKV_SANITIZE=ON -DKV_FUZZ=ON "$@"
}

# Run-time options of the sanitizers: stop at the first fault with a stack,
# find leaks, except those of the libraries listed in lsan.supp. The thread
# storage of libraries opened at run time (libjpeg-turbo has some) is not
# followed: the leak checker of clang 14 misreads its layout under this
# glibc and crashes at exit. strndup is not checked: the strict string
# checks want its argument terminated, which strndup does not ask, and the
# X keyboard library hands it unterminated names under a real display.
kv_sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0:intercept_strndup=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
  export QT_QPA_PLATFORM=offscreen
}

# Starts a private X server (Xvfb) on a free display for the tests that need
# a real one and names it in KV_PLAYER_TEST_DISPLAY; the server ends with the
# calling script (its EXIT trap).
kv_start_xvfb() {
  local number
  number="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  kv_xvfb_pid=$!
  trap 'kill "$kv_xvfb_pid" 2>/dev/null && wait "$kv_xvfb_pid" 2>/dev/null; true' EXIT
  for _ in $(seq 100); do
    [[ -s "$number" ]] && break
    kill -0 "$kv_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s "$number" ]]; then
    rm -f "$number"
    echo "kv_start_xvfb: Xvfb did not start" >&2
    return 1
  fi
  export KV_PLAYER_TEST_DISPLAY=":$(head -n 1 "$number")"
  rm -f "$number"
}
