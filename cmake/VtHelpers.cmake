# Shared compile settings for every target of the project.
add_library(vt_options INTERFACE)
target_compile_options(vt_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(VT_WARNINGS_AS_ERRORS)
  target_compile_options(vt_options INTERFACE -Werror)
endif()
if(VT_SANITIZE)
  target_compile_options(vt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(vt_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(vt_options INTERFACE ${PROJECT_SOURCE_DIR})

# vt_library(NAME [WHOLE] [DEPS ...]): a static library of every .cpp in the calling folder.
# Folders are layers, so a library lists only the layers below it. WHOLE links the archive whole
# into every program that uses it, for libraries whose components register themselves at start-up
# (VT_REGISTER_COMPONENT) and are named only by templates.
function(vt_library name)
  cmake_parse_arguments(ARG "WHOLE" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A platform service has one file per backend: "_desktop.cpp" (SDL2, libcurl, OpenSSL) and
  # "_web.cpp" (the browser's own facilities); each build takes its own.
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "_desktop\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_web\\.cpp$")
  endif()
  if(NOT sources)
    # A layer whose first files are still to come: headers only, for now.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vt_options ${ARG_DEPS})
    return()
  endif()
  if(ARG_WHOLE)
    add_library(${name}_archive STATIC ${sources})
    target_link_libraries(${name}_archive PUBLIC vt_options ${ARG_DEPS})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
  else()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC vt_options ${ARG_DEPS})
  endif()
endfunction()

# vt_test(NAME [DEPS ...] [FIXTURES ...]): one test program of every .cpp in the calling folder;
# FIXTURES names the CTest fixtures its cases need.
function(vt_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;FIXTURES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vt_options vt_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  set(fixtures)
  if(ARG_FIXTURES)
    set(fixtures FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  # The fixtures come first: the environment's list is spread over the arguments after it.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ${fixtures} ENVIRONMENT "VT_RESOURCE_DIR=${PROJECT_SOURCE_DIR}/resources;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
