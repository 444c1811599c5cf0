# Build helpers shared by every folder: one static library per folder, one test executable per
# library, one precompiled header for all of them.

set(TERMINAL_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/pch.h)

function(terminal_common_target)
  add_library(terminal_common INTERFACE)
  target_link_libraries(terminal_common INTERFACE
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network ZLIB::ZLIB Threads::Threads)
  target_include_directories(terminal_common INTERFACE ${CMAKE_SOURCE_DIR})
  target_compile_options(terminal_common INTERFACE
      -Wall -Wextra -Wno-unused-parameter $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
  target_compile_definitions(terminal_common INTERFACE QT_NO_KEYWORDS)
  if(TERMINAL_FUZZ)
    target_compile_options(terminal_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(terminal_common INTERFACE -fsanitize=address,undefined)
  elseif(TERMINAL_SANITIZE)
    target_compile_options(terminal_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(terminal_common INTERFACE -fsanitize=address,undefined)
  elseif(TERMINAL_TSAN)
    target_compile_options(terminal_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(terminal_common INTERFACE -fsanitize=thread)
  endif()

  if(TERMINAL_FUZZ)
    add_custom_target(fuzz_all)
  endif()

  # Every library reuses this one precompiled header.
  add_library(terminal_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(terminal_pch PUBLIC terminal_common)
  target_precompile_headers(terminal_pch PRIVATE ${TERMINAL_PCH_HEADER})
endfunction()

# terminal_library(<name> SOURCES <files...> [DEPS <libraries...>] [QT <extra Qt targets...>])
function(terminal_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;QT" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC terminal_common ${ARG_DEPS} ${ARG_QT})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_precompile_headers(${name} REUSE_FROM terminal_pch)
endfunction()

# terminal_test(<name> SOURCES <files...> DEPS <libraries...> [LABELS <labels...>] [SHARDS <n>])
# One CTest test per executable (or per shard of it): starting a sanitized Qt process costs more than
# most tests, so tests of one library share a process. Each test still runs headless in a fresh
# temporary program folder (see tests/support).
function(terminal_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE terminal_test_support ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  # Executables build position-independent executables, not libraries: their header is their own.
  target_precompile_headers(${name} PRIVATE ${TERMINAL_PCH_HEADER} <gtest/gtest.h>)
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
        TIMEOUT 900)
  endforeach()
endfunction()

# terminal_folder_library(<name> [DEPS <libraries...>] [QT <extra Qt targets...>])
# The library of the current folder, made of every .cpp in it (subfolders are their own libraries).
function(terminal_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;QT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)  # a folder that has no sources yet
  endif()
  terminal_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS} QT ${ARG_QT})
endfunction()

# terminal_folder_test(<name> [DEPS <libraries...>] [LABELS <labels...>] [SHARDS <n>])
# The test executable of the current tests folder, made of every .cpp in it.
function(terminal_folder_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  terminal_test(${name} SOURCES ${sources} DEPS ${ARG_DEPS} LABELS ${ARG_LABELS} SHARDS ${ARG_SHARDS})
endfunction()

# terminal_fuzz_target(<name> SOURCES <files...> DEPS <libraries...> [SECONDS <n>])
# A libFuzzer target (fuzz preset only) and a CTest that runs it for a bounded time on a fresh corpus,
# seeded from tests/<folder>/fuzz/corpus/<name>/ when that folder exists.
function(terminal_fuzz_target name)
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE terminal_common ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all ${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:${name}> -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10
              ${corpus} ${seeds})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
  file(MAKE_DIRECTORY ${corpus} ${seeds})
endfunction()
