# The browser build (the `web` preset): Debian's emscripten, WebAssembly and
# WebGL 2. Everything that differs from the desktop build's set-up is here.
#
# - No SDL2 port and no pkg-config files come with the compiler: the window,
#   events and GL context are our own backend (platform/backends/web/).
# - The header-only libraries come from the machine's /usr/include, but only
#   their own folders are put on the include path (through links in the build
#   tree), never /usr/include itself, whose C library headers are not the
#   browser's.
# - Its libc++ 13 lacks a few C++20 pieces the game uses; the compatibility
#   header (platform/compat/libcxx13.h) is included ahead of every file, and a
#   <coroutine> that leads to it stands in for the missing one.
# - The browser build runs without threads, so Threads::Threads is empty.
# - Tail calls are on for the coroutines' hand-overs, and off for every
#   other call (see below).

set(KS_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${KS_WEB_INCLUDE}")
foreach(folder IN ITEMS glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run tools/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${KS_WEB_INCLUDE}/${folder}" SYMBOLIC)
endforeach()
# Written only when it changed (file(CONFIGURE)): a new time stamp on every
# configure would compile every file that includes it again.
file(CONFIGURE OUTPUT "${KS_WEB_INCLUDE}/coroutine" @ONLY CONTENT
"// Written by cmake/Emscripten.cmake: this libc++ has only the experimental
// coroutine header, which the compatibility header brings into std.
#pragma once
#include \"platform/compat/libcxx13.h\"
")

foreach(library IN ITEMS glm::glm nlohmann_json::nlohmann_json Threads::Threads)
  add_library(${library} INTERFACE IMPORTED)
endforeach()
set_target_properties(glm::glm nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KS_WEB_INCLUDE}")
# stb's implementations are compiled by the web backend (stb_implementation.c).
add_library(stb INTERFACE IMPORTED)
set_target_properties(stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${KS_WEB_INCLUDE}")

# Clang (the desktop builds with GCC) counts a lambda capture used only in an
# `if constexpr` branch that is compiled away as unused.
target_compile_options(ks_compile_rules INTERFACE -Wno-unused-lambda-capture)
# The coroutines of this libc++ live in std::experimental, which clang 14
# warns it will stop supporting; this compiler version is fixed.
target_compile_options(ks_compile_rules INTERFACE -Wno-deprecated-experimental-coroutine)
# A coroutine that hands over to another (symmetric transfer, as the async
# waits do) compiles to a tail call; every current browser runs them, and
# this compiler cannot build such a hand-over without them.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Only those hand-overs, which the language requires to be tail calls: this
# compiler also makes a tail call of an ordinary call in tail position whose
# argument is a by-value struct passed as a copy on the caller's stack (a Ref,
# a std::shared_ptr), and releases that stack before the callee runs, so the
# callee's frame writes over its own argument. Every virtual call through a
# second base class's `this` adjustment is such a call (a state's OnEntered
# lost its entry data). tests/web/checks/call_check.cpp shows it.
add_compile_options(-fno-optimize-sibling-calls)
# The game reports authored-data faults by throwing and catching; the
# compiler's default would abort at the first throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_options(
  "SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/compat/libcxx13.h"
  "-isystem${KS_WEB_INCLUDE}")

# The packed data's folders inside the browser's file system.
set(KICKSTAND_ASSETS_DIR "/assets")
set(KICKSTAND_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")

# CMake knows no whole-archive link for this toolchain; its linker (wasm-ld)
# takes the same flags as the desktop's.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
