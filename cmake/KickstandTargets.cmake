# Helpers that keep every module's CMakeLists.txt a few lines long.

# Warnings are errors in our own code. Library headers (GLM, JSON, stb, SDL)
# come in as system includes, so their own warnings stay theirs.
add_library(ks_warnings INTERFACE)
target_compile_options(ks_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Woverloaded-virtual -Werror
  # GCC 12 at -O3 reports impossible overlaps inside std::string's own
  # concatenation (a known false positive of its -Wrestrict); it would make
  # every optimised build fail on ordinary string code.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

# ks_module(NAME DIRS dir... [DEPS target...] [EXCLUDE regex])
# A static library of every .cpp under the given folders.
function(ks_module name)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK" "EXCLUDE" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ks_warnings)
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

# ks_test_suite(NAME DIRS dir... DEPS target... [EXCLUDE regex] [NO_LEAK_CHECK])
# NO_LEAK_CHECK is for suites that drive the GL driver (see
# tests/sanitizer/no_leak_check.cpp).
# One GoogleTest binary of every *_test.cpp under the folders; each test is
# registered with CTest on its own so failures name the exact case.
function(ks_test_suite name)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK" "EXCLUDE" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main ks_warnings)
  ks_link_whole(${name})
  target_compile_definitions(${name} PRIVATE
    KICKSTAND_ASSETS_DIR="${KICKSTAND_ASSETS_DIR}"
    KICKSTAND_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")
  if(ARG_NO_LEAK_CHECK)
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/sanitizer/no_leak_check.cpp")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
