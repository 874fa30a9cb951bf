# One static library per layer. Sources are found by folder so that adding a file needs no edit here;
# the dependency rule between layers lives in the LINKS of each call.

# GCC 12 reports false -Wrestrict hits inside std::string at -O3.
set(UNPARK_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
set(UNPARK_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

function(unpark_apply_flags target)
  target_compile_options(${target} PRIVATE ${UNPARK_WARNINGS})
  if(UNPARK_SANITIZE)
    target_compile_options(${target} PRIVATE ${UNPARK_SAN_FLAGS})
    target_link_options(${target} PUBLIC ${UNPARK_SAN_FLAGS})
  endif()
endfunction()

# Headers most sources include, parsed once per target instead of once per file. Project headers
# stay out: a change to one of them would rebuild every file of every target.
set(UNPARK_PCH_HEADERS <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <vector> <nlohmann/json.hpp>)
# GCC 12 loses the system-header status of std::string's code read from a precompiled header, so
# its false -O3 buffer warnings inside std::string (the kind -Wno-restrict silences) then fire.
set(UNPARK_PCH_WARNINGS "$<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-array-bounds>")
# The engine builds them once; every other library and tool of the same flags reuses its copy.
function(unpark_precompile target)
  if(target STREQUAL "unpark_engine")
    target_precompile_headers(${target} PRIVATE ${UNPARK_PCH_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM unpark_engine)
  endif()
  target_compile_options(${target} PRIVATE ${UNPARK_PCH_WARNINGS})
endfunction()

# Bullet's CMake config exposes plain variables; wrap them in one imported target.
function(unpark_bullet_target)
  if(NOT TARGET unpark_bullet)
    add_library(unpark_bullet INTERFACE)
    target_include_directories(unpark_bullet SYSTEM INTERFACE /usr/include/bullet)
    target_link_libraries(unpark_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
  endif()
endfunction()

function(unpark_layer name)
  cmake_parse_arguments(L "NO_UNITY" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  if(name STREQUAL "engine")
    unpark_bullet_target()
  endif()
  set(srcs "")
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${ex}/")
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/generated/layer_${name}.cpp)
    file(WRITE ${stub} "// The ${name} layer has no sources yet.\n")
    set(srcs ${stub})
  endif()
  add_library(unpark_${name} STATIC ${srcs})
  target_include_directories(unpark_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(unpark_${name} PUBLIC ${L_LINKS})
  unpark_apply_flags(unpark_${name})
  unpark_precompile(unpark_${name})
  # Unity batches parse the shared headers once per batch; a layer whose files still repeat a
  # helper's name in their anonymous namespaces opts out.
  if(NOT L_NO_UNITY)
    set_target_properties(unpark_${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

# A test binary per layer: every tests/<layer>/*.cpp, discovered by CTest. Its files build in unity
# batches over the test kit's precompiled GoogleTest, so each batch parses those headers once; a
# helper in a test file's anonymous namespace must therefore have a name of its own in the folder.
function(unpark_test_binary layer)
  cmake_parse_arguments(T "OWN_DEFINES" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${layer} ${srcs} ${CMAKE_SOURCE_DIR}/tests/testkit/main/WorldPerTest.cpp)
  target_link_libraries(test_${layer} PRIVATE ${T_LINKS} unpark_testkit GTest::gtest GTest::gmock)
  unpark_apply_flags(test_${layer})
  set_target_properties(test_${layer} PROPERTIES UNITY_BUILD ON)
  # A binary whose libraries bring macros of their own cannot read the shared headers.
  if(NOT T_OWN_DEFINES)
    target_precompile_headers(test_${layer} REUSE_FROM unpark_testkit)
    target_compile_options(test_${layer} PRIVATE ${UNPARK_PCH_WARNINGS})
  endif()
  gtest_discover_tests(test_${layer} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
