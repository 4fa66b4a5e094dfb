# tevra_add_module(NAME SOURCES src... DEPS dep... [PRIVATE_DEPS dep...]): a static library of
# the listed .cpp files of the current folder. Its link line names the modules it may use, so the
# layering can be read off the build files (tools/module-graph.sh checks it against the
# includes): DEPS are the libraries its headers include, which its users compile against too;
# PRIVATE_DEPS those only its .cpp files include, which its users neither see nor depend on.
function(tevra_add_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "tevra_add_module(${name}): no SOURCES")
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tevra_add_test(NAME SOURCES src... DEPS dep... [LABELS label]): a GoogleTest program
# registered with CTest.
function(tevra_add_test name)
    cmake_parse_arguments(ARG "" "LABELS" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tevra_test_support GTest::gtest_main)
    set(labels)
    if(ARG_LABELS)
        set(labels LABELS ${ARG_LABELS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "TEVRA_REALDATA=${TEVRA_REALDATA_DIR}" ${labels}
        # Every test expects the Japanese default unless it chooses English itself.
        ENVIRONMENT_MODIFICATION "TEVRA_LANG=set:ja")
endfunction()

# Every test of the calling folder added with add_test expects the Japanese default whatever the
# locale it runs in, unless it chooses the language itself. Call at the end of the folder.
function(tevra_tests_in_japanese)
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(tests)
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT_MODIFICATION "TEVRA_LANG=set:ja")
    endif()
endfunction()
