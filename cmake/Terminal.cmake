# Build helpers shared by every folder: one static library per folder, one test executable per
# library. Libraries are unity builds, one unit each (file-local names must differ between the
# sources of one library); each library uses the plain precompiled header unless it asks for the Qt
# one, and all targets that use the same header share one build of it.

option(TERMINAL_UNITY_BUILD "Compile each library and test executable as unity builds" ON)
option(TERMINAL_WERROR "Treat compiler warnings as errors" OFF)
set(TERMINAL_UNITY_BATCH 12 CACHE STRING "Sources per unity batch of the sharded test executables and the program")

function(terminal_common_target)
  add_library(terminal_common INTERFACE)
  # lld links the many large instrumented executables in a fraction of the default linker's time
  # (tools/install-deps.sh installs it).
  find_program(TERMINAL_LLD NAMES ld.lld)
  if(TERMINAL_LLD)
    execute_process(COMMAND ${TERMINAL_LLD} --version OUTPUT_VARIABLE lld_version ERROR_QUIET)
    if(lld_version MATCHES "LLD ([0-9]+)")
      set(TERMINAL_LLD_VERSION ${CMAKE_MATCH_1})
      target_link_options(terminal_common INTERFACE -fuse-ld=lld)
    endif()
  endif()
  target_link_libraries(terminal_common INTERFACE
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network ZLIB::ZLIB Threads::Threads)
  target_include_directories(terminal_common INTERFACE ${CMAKE_SOURCE_DIR})
  target_compile_options(terminal_common INTERFACE
      -Wall -Wextra -Wno-unused-parameter $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 warns inside the standard library when it inlines a string concatenation with a
    # literal ("F" + text) or a copy into a vector: memcpy bounds it derives from lengths that
    # cannot occur (GCC bugs 105329, 105651, 106199). These warnings say nothing about this
    # program there; clang and the sanitizer runs keep checking bounds.
    target_compile_options(terminal_common INTERFACE
        $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds>)
  endif()
  if(TERMINAL_WERROR)
    target_compile_options(terminal_common INTERFACE -Werror)
  endif()
  target_compile_definitions(terminal_common INTERFACE QT_NO_KEYWORDS)
  # The tests' own code (targets marked TERMINAL_TEST_CODE, and the precompiled header they share)
  # is compiled without optimisation: it does little beyond calling into the libraries, which stay
  # optimised, and the optimiser and its code generation took two thirds of its compile time. The
  # sanitizers check unoptimised code all the same (they see every access the source makes).
  target_compile_options(terminal_common INTERFACE $<$<BOOL:$<TARGET_PROPERTY:TERMINAL_TEST_CODE>>:-O0>)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Lets ccache cache the precompiled headers and what is compiled with them.
    target_compile_options(terminal_common INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(TERMINAL_SANITIZE OR TERMINAL_FUZZ)
    # The dynamic-type check is left out: the browser engine's library is built without run-time
    # type information, so its own objects, which pass through the program's application-wide
    # event filters, carry no type the check could verify.
    target_compile_options(terminal_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(terminal_common INTERFACE -fsanitize=address,undefined)
    # The instrumented executables are large and many: keep only the sections they use and
    # compress their line tables, so a build fits a small disk.
    target_compile_options(terminal_common INTERFACE -ffunction-sections -fdata-sections -gz)
    target_link_options(terminal_common INTERFACE -Wl,--gc-sections -Wl,--compress-debug-sections=zlib)
    # Packed relative relocations keep the position-independent executables small; lld knows the
    # option from version 15 on (older ones only warn that they do not).
    if(NOT TERMINAL_LLD_VERSION OR TERMINAL_LLD_VERSION VERSION_GREATER_EQUAL 15)
      target_link_options(terminal_common INTERFACE -Wl,-z,pack-relative-relocs)
    endif()
  elseif(TERMINAL_TSAN)
    target_compile_options(terminal_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(terminal_common INTERFACE -fsanitize=thread)
  endif()
  if(TERMINAL_FUZZ)
    # Coverage for libFuzzer in every source, so the fuzz targets link the same libraries as the
    # tests; executables other than the fuzz targets link without the fuzzer's main. The tests' own
    # code (targets marked TERMINAL_TEST_CODE) is never fuzzed and goes without the coverage.
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "The fuzz targets need clang (libFuzzer)")
    endif()
    target_compile_options(terminal_common INTERFACE
        $<$<NOT:$<BOOL:$<TARGET_PROPERTY:TERMINAL_TEST_CODE>>>:-fsanitize=fuzzer-no-link>)
  endif()

  # One build of each precompiled header, reused by every library of the same kind (the tests' one
  # is in tests/CMakeLists.txt).
  foreach(kind std qt)
    add_library(terminal_pch_${kind} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(terminal_pch_${kind} PUBLIC terminal_common)
    target_precompile_headers(terminal_pch_${kind} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_${kind}.h)
  endforeach()

  if(TERMINAL_FUZZ)
    add_custom_target(fuzz_all)
  endif()
endfunction()

# Compiles a target in unity batches when unity builds are on.
function(terminal_unity target)
  set_target_properties(${target} PROPERTIES
      UNITY_BUILD ${TERMINAL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${TERMINAL_UNITY_BATCH})
endfunction()

# Compiles the sources of a library as one unit when unity builds are on, each source listed in
# <apart> (whose file-local names meet names of the others) on its own. Every unit of a library
# compiles the same standard and Qt templates and inline functions again, optimised and
# instrumented: a library in batches of a dozen sources spent about a third of its compile time on
# these copies.
function(terminal_unity_whole target sources apart)
  if(NOT TERMINAL_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set_property(SOURCE ${sources} PROPERTY UNITY_GROUP ${target})
  if(apart)
    list(TRANSFORM apart PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(SOURCE ${apart} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# terminal_library(<name> SOURCES <files...> [DEPS <libraries...>] [QT <extra Qt targets...>] [PCH qt]
#                  [APART <files...>])
# DEPS: exactly the libraries whose headers the library's own files include, linked PRIVATE
# (tools/check-links.py holds every library to that). PCH qt: most sources of the library include
# Qt headers; the others get the plain header. APART: sources (relative to the folder) compiled each
# on its own beside the library's unit, as their file-local names meet those of others.
function(terminal_library name)
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;DEPS;QT;APART" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH std)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC terminal_common ${ARG_QT} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_precompile_headers(${name} REUSE_FROM terminal_pch_${ARG_PCH})
  terminal_unity_whole(${name} "${ARG_SOURCES}" "${ARG_APART}")
endfunction()

# CTest counts two slots per core (tools/test.sh runs `ctest -j` with twice the cores): a test that
# keeps a core busy takes two, one that spends half its time waiting on other processes (the
# end-to-end shards wait on the terminal they drive) takes one, so waiting tests overlap with each
# other and with the rest. The order a fresh tree runs them in (CTest's COST, highest first): the
# waiting shards, then the test executables, then the fuzz targets by their bounded time, so the run
# ends on short tests of known length.
set(TERMINAL_TEST_SLOTS_BUSY 2)
set(TERMINAL_TEST_SLOTS_WAITING 1)
set(TERMINAL_TEST_COST_BUSY 100)
set(TERMINAL_TEST_COST_WAITING 1000)

# terminal_test(<name> SOURCES <files...> DEPS <libraries...> [LABELS <labels...>] [SHARDS <n>]
#               [WAITING] [APART <files...>])
# One CTest test per executable (or per shard of it): starting a sanitized Qt process costs more than
# most tests, so tests of one library share a process. Each test still runs headless in a fresh
# temporary program folder (see tests/support). WAITING: the tests spend about half their time
# waiting on other processes; they take one CTest slot instead of two and start before the others.
# The sources compile as one unit, those in APART (whose file-local names meet others') each on its
# own, like a library's; an executable run in shards keeps its batches, so its shards keep their
# tests.
function(terminal_test name)
  cmake_parse_arguments(ARG "WAITING" "SHARDS" "SOURCES;DEPS;LABELS;APART" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set(slots ${TERMINAL_TEST_SLOTS_BUSY})
  set(cost ${TERMINAL_TEST_COST_BUSY})
  if(ARG_WAITING)
    set(slots ${TERMINAL_TEST_SLOTS_WAITING})
    set(cost ${TERMINAL_TEST_COST_WAITING})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE terminal_test_support ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON TERMINAL_TEST_CODE ON)
  # Compiled as position-independent code like the libraries, so the one test header serves all.
  target_compile_options(${name} PRIVATE -fPIC)
  target_precompile_headers(${name} REUSE_FROM terminal_pch_test)
  if(ARG_SHARDS EQUAL 1)
    terminal_unity_whole(${name} "${ARG_SOURCES}" "${ARG_APART}")
  else()
    terminal_unity(${name})
  endif()
  set(env
      "QT_QPA_PLATFORM=offscreen"
      "TZ=Asia/Shanghai"
      "TERMINAL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      set(test_name ${name})
    else()
      set(test_name ${name}_${shard})
    endif()
    add_test(NAME ${test_name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${test_name} PROPERTIES
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
        LABELS "${ARG_LABELS}"
        PROCESSORS ${slots}
        COST ${cost}
        TIMEOUT 900)
  endforeach()
endfunction()

# terminal_folder_library(<name> [DEPS <libraries...>] [QT <extra Qt targets...>] [PCH qt]
#                         [APART <files...>])
# The library of the current folder, made of every .cpp in it (subfolders are their own libraries).
function(terminal_folder_library name)
  cmake_parse_arguments(ARG "" "PCH" "DEPS;QT;APART" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)  # a folder that has no sources yet
  endif()
  terminal_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS} QT ${ARG_QT} PCH ${ARG_PCH} APART ${ARG_APART})
endfunction()

# terminal_folder_test(<name> [DEPS <libraries...>] [LABELS <labels...>] [SHARDS <n>] [WAITING]
#                      [APART <files...>])
# The test executable of the current tests folder, made of every .cpp in it.
function(terminal_folder_test name)
  cmake_parse_arguments(ARG "WAITING" "SHARDS" "DEPS;LABELS;APART" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(waiting)
  if(ARG_WAITING)
    set(waiting WAITING)
  endif()
  terminal_test(${name} SOURCES ${sources} DEPS ${ARG_DEPS} LABELS ${ARG_LABELS} SHARDS ${ARG_SHARDS} ${waiting}
      APART ${ARG_APART})
endfunction()

# terminal_fuzz_target(<name> SOURCES <files...> DEPS <libraries...> [SECONDS <n>])
# A libFuzzer target (built with TERMINAL_FUZZ, in the same tree as the tests) and a CTest that
# replays the seeds in tests/<folder>/fuzz/corpus/<name>/, then fuzzes for a bounded time.
function(terminal_fuzz_target name)
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE terminal_common ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # Compiled like the libraries (position-independent), so it reads the libraries' Qt header.
  target_compile_options(${name} PRIVATE -fPIC)
  target_precompile_headers(${name} REUSE_FROM terminal_pch_qt)
  add_dependencies(fuzz_all ${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:${name}> -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10
              ${corpus} ${seeds})
  # The bound is wall time: the target keeps a core of its own for it (two slots), so it fuzzes as
  # long as it did when CTest ran one test per core. The longest start first, after the tests.
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600
      PROCESSORS ${TERMINAL_TEST_SLOTS_BUSY} COST ${ARG_SECONDS})
  file(MAKE_DIRECTORY ${corpus} ${seeds})
endfunction()
