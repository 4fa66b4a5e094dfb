# Writes the manual page of one program in one language from its own --help and --version
# (help2man) and the sections --help does not hold (man/LANGUAGE/NAME.h2m), as NAME.1 and
# NAME.1.gz.
# Usage: cmake -DHELP2MAN=... -DPERL=... -DGZIP=... -DPROGRAM=path -DLANGUAGE=ja|en
#        -DINCLUDE=NAME.h2m -DOUTPUT=NAME.1 -P make_manpage.cmake
get_filename_component(name "${PROGRAM}" NAME)
get_filename_component(output_folder "${OUTPUT}" DIRECTORY)
# help2man runs the program by name from PATH, so that the usage line shows the name alone,
# through a stand-in that asks for the help in the page's language, unwrapped (groff fills the
# page, and a break inside a Japanese line would become a space there), and gives help2man its
# headings in English.
set(stand_in "${output_folder}/help2man-${name}")
file(MAKE_DIRECTORY "${stand_in}")
file(WRITE "${stand_in}/${name}" "#!/bin/sh
TEVRA_LANG=${LANGUAGE} COLUMNS=100000 '${PROGRAM}' \"$@\" | sed -e 's/^使い方: /Usage: /' -e 's/^オプション:$/Options:/'
")
file(CHMOD "${stand_in}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{PATH} "${stand_in}:$ENV{PATH}")
# The texts are UTF-8; help2man replaces what it cannot encode in the C locale.
execute_process(
    COMMAND "${HELP2MAN}" --locale=C.UTF-8 --no-info --section=1 "--include=${INCLUDE}"
        "--output=${OUTPUT}.tmp" "${name}"
    RESULT_VARIABLE status)
file(REMOVE_RECURSE "${stand_in}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man ${name} failed: ${status}")
endif()
file(READ "${OUTPUT}.tmp" page)
file(REMOVE "${OUTPUT}.tmp")

# The include file states the exit statuses in one line ("0 …、1 …" or "0 …, 1 …"); when --help
# states them too ("終了ステータス: 0 …" or "Exit status: 0 …"), the page takes them from
# --help, so it says what --help says. Either way they become one entry per status.
string(REGEX MATCH "\n\\.SH \"EXIT STATUS\"\n([^\n]*)\n" section "${page}")
if(NOT section)
    message(FATAL_ERROR "${INCLUDE} has no [EXIT STATUS] section")
endif()
set(statuses "${CMAKE_MATCH_1}")
string(REGEX MATCH "\n\\.PP\n(終了ステータス|Exit status): ([^\n]*)" footer "${page}")
if(footer)
    set(statuses "${CMAKE_MATCH_2}")
    string(REPLACE "${footer}" "" page "${page}")
endif()
string(REGEX REPLACE "(、|, )([0-9]+) " "\n.TP\n\\2\n" statuses "${statuses}")
string(REGEX REPLACE "^([0-9]+) " ".TP\n\\1\n" statuses "${statuses}")
string(REPLACE "${section}" "\n.SH \"EXIT STATUS\"\n${statuses}\n" page "${page}")
file(WRITE "${OUTPUT}.tmp" "${page}")
execute_process(
    COMMAND "${PERL}" -CSD "${CMAKE_CURRENT_LIST_DIR}/polish_page.pl" "${OUTPUT}.tmp"
    OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
file(REMOVE "${OUTPUT}.tmp")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "polish_page.pl ${OUTPUT} failed: ${status}")
endif()

execute_process(COMMAND "${GZIP}" -9nc "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${OUTPUT} failed: ${status}")
endif()
