# Shared helpers for the project's CMake files.

# Folders whose name starts with "engine" or "game" need the engine layer and are skipped when
# it is not built (the sanitizer build).
function(ew_add_subdirectories parent)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${parent}
         ${CMAKE_SOURCE_DIR}/${parent}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${parent}/${child}/CMakeLists.txt)
            continue()
        endif()
        if(NOT EW_BUILD_ENGINE AND child MATCHES "^(engine|game|visuals)")
            continue()
        endif()
        add_subdirectory(${parent}/${child})
    endforeach()
endfunction()

# The battle rules must give the same 32-bit float results everywhere: no fused multiply-add
# contraction and never fast-math.
function(ew_rules_library target)
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# ew_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [TIMEOUT seconds] [COST weight]); ten
# minutes by default. A COST puts the tests first in a parallel run that has no timings of an
# earlier one yet (a fresh build), so that the longest do not start last and run alone.
function(ew_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    if(NOT T_COST)
        set(T_COST 0)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE EW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               EW_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT} COST ${T_COST})
endfunction()

# ew_add_bench(name SOURCES a.cpp LIBS lib1)
function(ew_add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    target_compile_definitions(${name} PRIVATE EW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benches)
endfunction()
