# The short examples beside the demo and the programs that docs/ quotes. Each exits with 0 when
# what it shows works; CTest runs them all and checks that every code block of the docs is in one.
find_package(Threads REQUIRED)

# lumox_add_program(NAME SOURCE): one program, registered with CTest under NAME.
function(lumox_add_program name source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE lumox::serialization Threads::Threads)
    lumox_enable_warnings(${name})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

foreach(example polymorphism versioning xml_settings binary_blob shared_objects non_intrusive
        construct_data)
    lumox_add_program(lumox_example_${example} ${CMAKE_CURRENT_LIST_DIR}/${example}.cpp)
endforeach()

get_filename_component(lumox_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(GLOB lumox_doc_snippets CONFIGURE_DEPENDS ${lumox_root}/docs/snippets/*.cpp)
foreach(snippet IN LISTS lumox_doc_snippets)
    get_filename_component(name ${snippet} NAME_WE)
    lumox_add_program(lumox_snippet_${name} ${snippet})
endforeach()

add_test(NAME lumox_docs_code_blocks
    COMMAND ${CMAKE_COMMAND} -DLUMOX_ROOT=${lumox_root} -P ${lumox_root}/docs/check_snippets.cmake)
