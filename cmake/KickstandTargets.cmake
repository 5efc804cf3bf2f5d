# Helpers that keep every module's CMakeLists.txt a few lines long.

# The rules of our own code. Warnings are errors in every preset build
# (KICKSTAND_WARNINGS_AS_ERRORS); library headers (GLM,
# JSON, stb, SDL) come in as system includes, so their own warnings stay
# theirs.
add_library(ks_compile_rules INTERFACE)
target_compile_options(ks_compile_rules INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${KICKSTAND_WARNINGS_AS_ERRORS}>:-Werror>
  # GCC 12 at -O3 reports impossible overlaps inside std::string's own
  # concatenation (a known false positive of its -Wrestrict); it would make
  # every optimised build fail on ordinary string code.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  # No product is fused into the sum it feeds: a fused and a separate
  # multiply-add round differently, and code that must agree to the bit
  # (a ray fan and the single casts it equals, each written for its own
  # vector lanes) would differ wherever the compiler fused one and not the
  # other, as it may on processors with fused instructions (phones).
  -ffp-contract=off)

# Precompiled headers: the standard and library headers that nearly every
# file includes are parsed once per target instead of once per file (parsing
# them was about half of a clean build). The state machine stands on the
# standard library alone, so it gets only those.
option(KS_PRECOMPILED_HEADERS "Precompile the common standard and library headers" ON)
set(KS_PCH_STANDARD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <map> <memory>
  <optional> <string> <string_view> <unordered_map> <utility> <vector>)
set(KS_PCH_LIBRARIES
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp>
  <glm/geometric.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
set(KS_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

# ks_precompile(TARGET [STANDARD_ONLY] [TESTS])
function(ks_precompile target)
  cmake_parse_arguments(ARG "STANDARD_ONLY;TESTS" "" "" ${ARGN})
  if(NOT KS_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${KS_PCH_STANDARD})
  if(NOT ARG_STANDARD_ONLY)
    list(APPEND headers ${KS_PCH_LIBRARIES})
  endif()
  if(ARG_TESTS)
    list(APPEND headers ${KS_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Unity builds: with KS_UNITY_BUILD (the test preset) each module and test
# suite is compiled eight files at a time as one unit, so the templates and
# inline functions the files share are instantiated and compiled once per
# unit instead of once per file (a clean test build takes about half the
# time). Names at file scope (anonymous namespaces, `using` declarations,
# constants) then meet the other files of their unit: a collision shows as a
# redefinition or ambiguity error in the test build only. Rename the local
# name, or list the file below to compile it on its own. The dev preset builds
# file by file, so every file still compiles by itself.
option(KS_UNITY_BUILD "Compile each module's files a few at a time as one unit" OFF)
set(KS_UNITY_STANDALONE
  src/app/bot/level_survey.cpp
  src/platform/backends/web/web_canvas.cpp
  src/platform/cameras/shake_motion.cpp
  src/platform/engine/json_value.cpp
  src/platform/engine/scene_manager.cpp
  src/platform/input/input_system.cpp
  tests/game/game_root_test.cpp
  tests/platform/async/completion_source_test.cpp
  tests/platform/math/saturating_test.cpp
  tests/platform/math/scalar_test.cpp
  tests/platform/physics/ray_tests_test.cpp
  tests/thief/stealing_test.cpp
  tests/thief/thief_game_test.cpp
)

# ks_unity(TARGET SOURCES...)
function(ks_unity target)
  if(NOT KS_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # GCC warns of a type with internal linkage used in a type defined in a
  # header, which every included .cpp file is to it in a unit; each file's
  # own types still have one definition.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    if(relative IN_LIST KS_UNITY_STANDALONE)
      set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# ks_sources(OUT DIRS EXCLUDE)
# Every .cpp under the folders (a list), less those whose path matches the
# EXCLUDE regex (empty: none), into OUT.
function(ks_sources out dirs exclude)
  set(sources "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(exclude)
    list(FILTER sources EXCLUDE REGEX "${exclude}")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# ks_module(NAME DIRS dir... [DEPS target...] [EXCLUDE regex] [STANDARD_ONLY])
# STANDARD_ONLY: the module needs the standard library alone (its precompiled
# header holds nothing else).
# A static library of every .cpp under the given folders.
function(ks_module name)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK;STANDARD_ONLY" "EXCLUDE" "DIRS;DEPS" ${ARGN})
  ks_sources(sources "${ARG_DIRS}" "${ARG_EXCLUDE}")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ks_compile_rules)
    if(ARG_STANDARD_ONLY)
      ks_precompile(${name} STANDARD_ONLY)
    else()
      ks_precompile(${name})
    endif()
    ks_unity(${name} ${sources})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ks_link_whole(TARGET)
# Links every module library whole into an executable. Components and asset
# types register themselves from static initialisers in their own .cpp
# files, which nothing else may reference; a plain static link would drop them.
function(ks_link_whole target)
  foreach(module IN ITEMS ks_statemachine ks_platform ks_backends ks_game)
    if(TARGET ${module})
      get_target_property(type ${module} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${module} WHOLE_ARCHIVE)
      endif()
    endif()
  endforeach()
endfunction()

# ks_test_suite(NAME DIRS dir... DEPS target... [EXCLUDE regex] [NO_LEAK_CHECK] [STANDARD_ONLY])
# NO_LEAK_CHECK is for suites that drive the GL driver (see
# tests/sanitizer/no_leak_check.cpp).
# One GoogleTest binary of every *_test.cpp under the folders; each test is
# registered with CTest on its own so failures name the exact case.
function(ks_test_suite name)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK;STANDARD_ONLY" "EXCLUDE" "DIRS;DEPS" ${ARGN})
  ks_sources(sources "${ARG_DIRS}" "${ARG_EXCLUDE}")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main ks_compile_rules)
  ks_link_whole(${name})
  # The test code itself may be optimised less than the code it tests: the
  # test preset builds it with -Og, which compiles a quarter faster than -O2.
  if(KICKSTAND_TEST_CODE_FLAGS)
    separate_arguments(test_code_flags UNIX_COMMAND "${KICKSTAND_TEST_CODE_FLAGS}")
    target_compile_options(${name} PRIVATE ${test_code_flags})
  endif()
  if(ARG_STANDARD_ONLY)
    ks_precompile(${name} STANDARD_ONLY TESTS)
  else()
    ks_precompile(${name} TESTS)
  endif()
  ks_unity(${name} ${sources})
  target_compile_definitions(${name} PRIVATE
    KICKSTAND_ASSETS_DIR="${KICKSTAND_ASSETS_DIR}"
    KICKSTAND_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")
  if(ARG_NO_LEAK_CHECK)
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/sanitizer/no_leak_check.cpp")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
