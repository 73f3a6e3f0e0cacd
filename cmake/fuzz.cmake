# The fuzz targets: every tests/fuzz/<name>_fuzz.cpp is one target `<name>_fuzz` over one parser,
# with the libFuzzer entry point LLVMFuzzerTestOneInput.
#
# - Default build (GCC): each target is built in the sanitizer flavour (`<name>_fuzz_san`), linked
#   with our driver (tests/fuzz/driver.cpp) and registered as the CTest test `san.fuzz.<name>`
#   (label `fuzz`): the seed corpus, then a fixed-seed run of random mutations of it, a few
#   seconds at most.
# - VELMORA_FUZZ (the `fuzz` preset, clang): every source is built with libFuzzer's coverage and
#   ASan + UBSan; each target links libFuzzer (`<name>_fuzz`), and `fuzz.<name>` runs it for
#   VELMORA_FUZZ_SECONDS on its seeds, with a fresh output corpus under the build dir.
#
# A target's seed corpus is its own tests/fuzz/corpus/<name>/ (when present) plus the dirs listed
# below in VELMORA_FUZZ_SEEDS_<name>: source-tree paths, or build-tree paths written @BUILD@/...
# The other sources of tests/fuzz/ (not *_fuzz.cpp, not driver.cpp) are shared by every target.

set(VELMORA_FUZZ_SECONDS 3 CACHE STRING "Seconds of random mutations per fuzz test")

set(VELMORA_FUZZ_SEEDS_csv_reader assets/data)
set(VELMORA_FUZZ_SEEDS_level_text assets-src/maps)
set(VELMORA_FUZZ_SEEDS_level_file @BUILD@/assets/maps)
set(VELMORA_FUZZ_SEEDS_runner_script assets/scripts)

if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang (libFuzzer); use the fuzz preset")
  endif()
  # Coverage for libFuzzer on every source, so the parsers under test are instrumented wherever
  # they live; only the fuzz targets link libFuzzer itself (its main()).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
file(GLOB FUZZ_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
list(FILTER FUZZ_SUPPORT_SOURCES EXCLUDE REGEX ".*(_fuzz|/driver)\\.cpp$")
set(FUZZ_DRIVER_SOURCE ${CMAKE_SOURCE_DIR}/tests/fuzz/driver.cpp)

# The seed dirs of one target, as absolute paths.
function(velmora_fuzz_seed_dirs name out)
  set(dirs)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
    list(APPEND dirs ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  endif()
  foreach(d ${VELMORA_FUZZ_SEEDS_${name}})
    if(d MATCHES "^@BUILD@/(.*)$")
      list(APPEND dirs ${CMAKE_BINARY_DIR}/${CMAKE_MATCH_1})
    else()
      list(APPEND dirs ${CMAKE_SOURCE_DIR}/${d})
    endif()
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Defines the fuzz targets and their tests in one build flavour (called by velmora_flavour).
function(velmora_fuzz_targets sfx prefix env)
  foreach(src ${FUZZ_TARGET_SOURCES})
    get_filename_component(target ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${target})
    set(exe ${target}${sfx})
    velmora_fuzz_seed_dirs(${name} seeds)
    if(VELMORA_FUZZ)
      add_executable(${exe} ${src} ${FUZZ_SUPPORT_SOURCES})
      target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
      set(corpus_out ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
      file(MAKE_DIRECTORY ${corpus_out} ${CMAKE_BINARY_DIR}/fuzz-crashes)
      set(command ${exe} -seed=1 -max_total_time=${VELMORA_FUZZ_SECONDS} -timeout=5 -rss_limit_mb=512
                  -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-crashes/${name}- ${corpus_out} ${seeds})
    else()
      add_executable(${exe} ${src} ${FUZZ_SUPPORT_SOURCES} ${FUZZ_DRIVER_SOURCE})
      set(command ${exe} --seconds ${VELMORA_FUZZ_SECONDS} --crash-dir ${CMAKE_BINARY_DIR}/fuzz-crashes ${seeds})
    endif()
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${exe} PRIVATE velmora_runner${sfx} velmora_bot${sfx} velmora_lib${sfx} platform_testing${sfx})
    target_compile_definitions(${exe} PRIVATE VELMORA_FUZZ_NAME="${name}" VELMORA_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
    add_dependencies(${exe} velmora_assets velmora_maps)
    add_test(NAME ${prefix}fuzz.${name} COMMAND ${command})
    set_tests_properties(${prefix}fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT "${env}"
      FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error")
  endforeach()
endfunction()
