# Keeps the documentation true: every ```cpp, ```text, ```xml and ```json block of docs/*.md and
# README.md must appear word for word in a program under docs/snippets/ or examples/, or in the
# linking test's files, which the build runs, or under tests/compile_fail/, which the tests
# compile and expect to be refused.
# Usage: cmake -DLUMOX_ROOT=<source tree> -P check_snippets.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT LUMOX_ROOT)
    message(FATAL_ERROR "pass -DLUMOX_ROOT=<lumox source tree>")
endif()

# The program of several files in tests/linking/ shows how exports cross files and libraries.
file(GLOB programs ${LUMOX_ROOT}/docs/snippets/*.cpp ${LUMOX_ROOT}/examples/*.cpp
    ${LUMOX_ROOT}/tests/linking/*.hpp ${LUMOX_ROOT}/tests/linking/*.cpp
    ${LUMOX_ROOT}/tests/compile_fail/*.cpp)
set(compiled "")
foreach(program IN LISTS programs)
    file(READ ${program} text)
    string(APPEND compiled "${text}")
endforeach()

file(GLOB pages ${LUMOX_ROOT}/docs/*.md)
if(EXISTS ${LUMOX_ROOT}/README.md)
    list(APPEND pages ${LUMOX_ROOT}/README.md)
endif()

set(checked 0)
set(missing 0)
foreach(page IN LISTS pages)
    file(READ ${page} text)
    file(RELATIVE_PATH page_name ${LUMOX_ROOT} ${page})
    # A leading line break lets a fence on the first line be found like every other.
    set(rest "\n${text}")
    while(TRUE)
        string(FIND "${rest}" "\n```" open)
        if(open EQUAL -1)
            break()
        endif()
        math(EXPR after_fence "${open} + 4")
        string(SUBSTRING "${rest}" ${after_fence} -1 rest)
        string(FIND "${rest}" "\n" end_of_fence)
        if(end_of_fence EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${rest}" 0 ${end_of_fence} language)
        math(EXPR body_start "${end_of_fence} + 1")
        string(SUBSTRING "${rest}" ${body_start} -1 rest)
        string(FIND "${rest}" "\n```" close)
        if(close EQUAL -1)
            message(SEND_ERROR "${page_name}: a code block is never closed")
            break()
        endif()
        string(SUBSTRING "${rest}" 0 ${close} block)
        # Skip the closing fence line, so that it is not taken for the next opening one.
        math(EXPR after_close "${close} + 4")
        string(SUBSTRING "${rest}" ${after_close} -1 rest)
        string(FIND "${rest}" "\n" end_of_close)
        if(end_of_close EQUAL -1)
            set(rest "")
        else()
            string(SUBSTRING "${rest}" ${end_of_close} -1 rest)
        endif()

        string(STRIP "${language}" language)
        if(NOT language MATCHES "^(cpp|text|xml|json)$")
            continue()
        endif()
        math(EXPR checked "${checked} + 1")
        string(FIND "${compiled}" "${block}" found)
        if(found EQUAL -1)
            string(REGEX MATCH "^[^\n]*" first_line "${block}")
            message(SEND_ERROR "${page_name}: this ${language} block is in no program under "
                "docs/snippets/ or examples/: \"${first_line}\" ...")
            math(EXPR missing "${missing} + 1")
        endif()
    endwhile()
endforeach()

# The README's first example is shown as a whole program, so that it compiles as shown: it must be
# docs/snippets/readme_example.cpp itself, from the first #include line to the end.
file(READ ${LUMOX_ROOT}/README.md readme)
string(REGEX MATCH "```cpp\n[^`]*\n```" readme_example "${readme}")
string(REGEX REPLACE "^```cpp\n(.*)```$" "\\1" readme_example "${readme_example}")
file(READ ${LUMOX_ROOT}/docs/snippets/readme_example.cpp readme_program)
string(FIND "${readme_program}" "\n#include" first_include)
math(EXPR first_include "${first_include} + 1")
string(SUBSTRING "${readme_program}" ${first_include} -1 readme_program)
if(NOT readme_example STREQUAL readme_program)
    message(SEND_ERROR "README.md: the first cpp block is not docs/snippets/readme_example.cpp "
        "from its first #include on")
    math(EXPR missing "${missing} + 1")
endif()

if(checked EQUAL 0)
    message(FATAL_ERROR "no code blocks found in docs/*.md: is the reading of the pages broken?")
endif()
if(missing GREATER 0)
    message(FATAL_ERROR "${missing} of ${checked} code blocks are not compiled")
endif()
message(STATUS "all ${checked} code blocks of the documentation are compiled")
