# Compiler settings and the two functions every folder's CMakeLists.txt uses to make its
# library or its test program, so that each folder says only what it links.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Warnings are errors in the project's own checks (test.sh, CI); a packager's build
# keeps them as warnings, so that a new compiler's false positive never stops it.
set(QUILLARY_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(QUILLARY_WERROR)
  list(APPEND QUILLARY_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports overlapping copies inside std::string's own operator+ that
# cannot happen (GCC bug 105651), and uninitialized reads inside the short-string buffer
# of strings it has just assigned; neither says anything about our code, so the first is
# off and the second stays a warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QUILLARY_WARNINGS -Wno-restrict -Wno-error=maybe-uninitialized)
endif()

if(QUILLARY_SANITIZE OR QUILLARY_FUZZ)
  set(QUILLARY_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND QUILLARY_SANITIZERS -fsanitize=float-cast-overflow)  # not part of GCC's "undefined"
  endif()
  add_compile_options(${QUILLARY_SANITIZERS})
  add_link_options(${QUILLARY_SANITIZERS})
endif()
if(QUILLARY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUILLARY_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Link-time optimization of the engine (GCC, Release): a pay period crosses the engine's
# layers a dozen times in small steps, which inline across them when the engine is
# optimized as one at the link. The engine's objects carry both forms: the programs link
# them optimized as one (quillary_optimized_link), everything else (the tests) links the
# ordinary code, so that thirty test programs do not each repeat that optimization.
set(QUILLARY_LTO OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT QUILLARY_SANITIZE AND NOT QUILLARY_FUZZ)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT QUILLARY_LTO LANGUAGES CXX)
endif()

function(quillary_optimized_link)
  if(QUILLARY_LTO)
    set_target_properties(${ARGN} PROPERTIES INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
  endif()
endfunction()

# quillary_library(<name> [QT] [ENGINE] [EXCLUDE <regex>] LINK <libraries>): a static
# library of the calling folder's sources (its subfolders included), linked to the layers
# below it. QT turns on moc and the resource compiler; ENGINE marks the plain C++ layers
# optimized at the link.
function(quillary_library name)
  cmake_parse_arguments(ARG "QT;ENGINE" "EXCLUDE" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h *.qrc)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QUILLARY_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  if(ARG_ENGINE AND QUILLARY_LTO)
    set_target_properties(${name} PROPERTIES INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-ffat-lto-objects>)
    # A program that is not optimized at the link takes the ordinary code. One that is
    # gets GCC 12's impossible-copy-size report from inside std::string's operator+ (the
    # -Wrestrict false positive's relative), which says nothing about our code.
    target_link_options(${name} INTERFACE
      "$<$<CONFIG:Release>:$<IF:$<BOOL:$<TARGET_PROPERTY:INTERPROCEDURAL_OPTIMIZATION_RELEASE>>,-Wno-stringop-overflow,-fno-lto>>")
  endif()
endfunction()

# quillary_gtest(<name> LINK <libraries> [ENVIRONMENT <var=value>...]): one GoogleTest
# program of the calling folder's sources, its cases listed to ctest one by one. Every
# test runs on the same "today" unless it sets its own, from the build folder's top (where
# the compiler's relative source paths, and so __FILE__, start).
function(quillary_gtest name)
  cmake_parse_arguments(ARG "" "" "LINK;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${QUILLARY_WARNINGS})
  list(JOIN ARG_ENVIRONMENT ";" environment)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QUILLARY_TODAY=1998-06-15;${environment}")
endfunction()
