# The preload that keeps every module loaded until the process ends, so
# that leak reports at exit and memcheck's frames can name the GL driver
# (see tests/sanitizer/keep_modules.c). One target for the sanitized suite,
# the fuzzer and scripts/valgrind.sh, always at the top of the build tree:
# BUILD_DIR/libkeep_modules.so. Not instrumented: it does not link the
# project's build flags.
add_library(keep_modules SHARED ${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizer/keep_modules.c)
set_target_properties(keep_modules PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
