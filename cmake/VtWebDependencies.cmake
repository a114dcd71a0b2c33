# The browser build (Emscripten). Libraries with no wasm build here (SDL2, libcurl, OpenSSL, zlib,
# libpng) give way to the browser's own facilities (canvas, Web Audio, fetch, IndexedDB, Web
# Crypto) and to Debian's header-only libraries made for this (stb: truetype, image, vorbis).
# The header-only ones are taken from the system's include folder one by one, never the whole
# folder, so no header of the host's C library is seen by the wasm compiler.
set(VT_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${VT_WEB_INCLUDE})
foreach(dir nlohmann fmt spdlog CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${VT_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(vt_web_headers INTERFACE)
target_include_directories(vt_web_headers SYSTEM INTERFACE ${VT_WEB_INCLUDE})
# fmt and spdlog as headers only: their compiled libraries are host code.
target_compile_definitions(vt_web_headers INTERFACE FMT_HEADER_ONLY)
foreach(name nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog CLI11::CLI11)
  add_library(${name} ALIAS vt_web_headers)
endforeach()
# The browser build runs on one thread: work that the desktop hands to a worker runs on the main
# thread (platform/app/worker.h), so nothing links the threads library.
add_library(Threads::Threads INTERFACE IMPORTED)

# The game catches exceptions in places (a damaged file, a number that does not parse).
add_compile_options(-fexceptions)
# Its C++ library has coroutines only under their draft names (platform/scene/task.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(VT_WEB TRUE)

# Libraries whose pieces register themselves are linked whole, as on the desktop; wasm-ld knows
# the flag, CMake's Emscripten platform does not say so.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
