# The sanitizers' options for running instrumented tests; sourced by scripts/test and
# scripts/monkey. Any report fails the program that made it; leaks are checked when a
# program exits.
#
# AddressSanitizer's new/delete size check stays on: the browser engine trips it inside
# its own library when a page goes (it deletes a Chromium object through a base of
# another size), and that report cannot be suppressed by library. The tests that show web
# pages turn it off for themselves only (CTest ENVIRONMENT_MODIFICATION, see
# tests/app/CMakeLists.txt and cmake/Quillmere.cmake), so it stays on for our code
# everywhere else.
qm_sanitizers="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$qm_sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$qm_sanitizers/ubsan.supp"
unset qm_sanitizers
