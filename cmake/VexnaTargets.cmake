# One static library per source folder. Sources are globbed so that a new
# class needs no edit here; re-run cmake (the test script does) after adding one.
#
#   vexna_library(<folder> [DEPS <folder>...] [LIBS <target>...])
#
# creates target vexna_<folder> from src/<folder>/*.cpp|*.h|*.ui|*.qrc.
# DEPS name other folders; a folder that does not exist yet is skipped.
function(vexna_library folder)
    cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    set(target vexna_${folder})
    string(REPLACE "-" "_" target ${target})
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_LIBS})
    foreach(dep IN LISTS ARG_DEPS)
        string(REPLACE "-" "_" dep_target vexna_${dep})
        if(TARGET ${dep_target})
            target_link_libraries(${target} PUBLIC ${dep_target})
        endif()
    endforeach()
endfunction()

# One test executable per tests/<folder>/tst_*.cpp, linked with the folder's
# library. Helpers shared by a folder's tests go in tests/<folder>/support/.
# Fixtures live in tests/<folder>/fixtures (VEXNA_FIXTURES) and the 7-Zip
# program link in the build's resources folder (VEXNA_TEST_RESOURCES).
function(vexna_tests folder)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
    string(REPLACE "-" "_" lib vexna_${folder})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
    file(GLOB support_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # Support code is compiled once per folder, not once per test.
    set(support_lib "")
    if(support_sources)
        string(REPLACE "-" "_" support_lib ${folder}_test_support)
        add_library(${support_lib} STATIC ${support_sources} ${support_headers})
        target_include_directories(${support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        if(TARGET ${lib})
            target_link_libraries(${support_lib} PUBLIC ${lib})
        endif()
        target_link_libraries(${support_lib} PUBLIC Qt6::Test ${ARG_LIBS})
        target_compile_definitions(${support_lib} PUBLIC
            VEXNA_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
            VEXNA_TEST_RESOURCES="${VEXNA_BUILD_RESOURCES_DIR}"
            VEXNA_BUILD_BIN="${CMAKE_BINARY_DIR}/bin")
    endif()
    foreach(test_source IN LISTS tests)
        get_filename_component(name ${test_source} NAME_WE)
        set(exe ${folder}_${name})
        string(REPLACE "-" "_" exe ${exe})
        if(support_lib)
            add_executable(${exe} ${test_source})
        else()
            add_executable(${exe} ${test_source} ${support_headers})
        endif()
        target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
        if(TARGET ${lib})
            target_link_libraries(${exe} PRIVATE ${lib})
        endif()
        target_link_libraries(${exe} PRIVATE ${support_lib} Qt6::Test ${ARG_LIBS})
        target_compile_definitions(${exe} PRIVATE
            VEXNA_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
            VEXNA_TEST_RESOURCES="${VEXNA_BUILD_RESOURCES_DIR}"
            VEXNA_BUILD_BIN="${CMAKE_BINARY_DIR}/bin")
        set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
        add_test(NAME ${folder}/${name} COMMAND ${exe})
        set_tests_properties(${folder}/${name} PROPERTIES
            TIMEOUT ${ARG_TIMEOUT}
            LABELS ${folder}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false")
    endforeach()
endfunction()
