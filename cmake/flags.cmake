# The compile and link flags of the project's own targets, in one place.
# Each of our targets links vorlin_build_flags privately (vorlin_flags());
# nothing else does, so a project that adds this one keeps its own flags,
# and a target that must stay uninstrumented simply does not link it.
#   VORLIN_SANITIZE  AddressSanitizer, LeakSanitizer and UBSan
#   VORLIN_FUZZ      coverage for libFuzzer as well (clang only)
add_library(vorlin_build_flags INTERFACE)
target_compile_options(vorlin_build_flags INTERFACE -Wall -Wextra)
if(VORLIN_SANITIZE OR VORLIN_FUZZ)
  target_compile_options(vorlin_build_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vorlin_build_flags INTERFACE -fsanitize=address,undefined)
endif()
if(VORLIN_FUZZ)
  target_compile_options(vorlin_build_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

function(vorlin_flags)
  foreach(target ${ARGN})
    target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:vorlin_build_flags>)
  endforeach()
endfunction()
