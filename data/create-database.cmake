# Creates the program database from the schema and fills it with the draw history as 七星彩 (type id 229),
# only when it does not exist yet: a user's draws are never overwritten. The file is built under a temporary
# name and takes its final name only when complete and only if that name is still free, so a failed build
# leaves no half-filled database behind and a file that appeared meanwhile is kept.
# Inputs: SCHEMA (schema.sql), HISTORY (CSV k_no,k_haoma,draw_date), DATABASE (the file to create).
#
# Every line of the history must have exactly the form the history has: an issue of 1 to 18 digits, a drawn
# number of 7 digits and a real date yyyy-mm-dd, separated by ",", with an optional CR before the line
# feed; the file may start with a UTF-8 byte-order mark. Any other line fails the step, naming the line.
# The bytes are checked before CMake reads them as text, since CMake would split a line at ";", drop a
# trailing "\" or a control character, and end it at a NUL.
if(IS_SYMLINK "${DATABASE}" OR IS_DIRECTORY "${DATABASE}")
    message(FATAL_ERROR "${DATABASE} is a link or a folder, not a database file: left as it is")
endif()
if(EXISTS "${DATABASE}")
    return()
endif()
find_program(SQLITE3 sqlite3 REQUIRED)

set(type_id 229)

# The file as hex pairs, each followed by a blank, so every match below starts at a byte.
file(READ "${HISTORY}" hex HEX)
string(REGEX REPLACE "^efbbbf" "" hex "${hex}")
string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
string(REPLACE "0a " ";" lines "${hex}")
# A final line feed ends the last line; it does not start another.
if(lines MATCHES ";$")
    string(REGEX REPLACE ";$" "" lines "${lines}")
endif()

# The header, then one row per line. Only digits, "," and "-" pass into the SQL text, so no line can change
# what the statements do. The dates are stored as the draw-entry window stores its moments
# (yyyy-MM-dd HH:mm:ss); k_t_num and id as it sets them.
set(digit "[0-9]")
set(issue_form "${digit}+")
set(number_form "${digit}${digit}${digit}${digit}${digit}${digit}${digit}")
set(date_form "(${digit}${digit}${digit}${digit})-(${digit}${digit})-(${digit}${digit})")
set(rows "")
set(count 0)
set(line_number 0)
set(header "6b 5f 6e 6f 2c 6b 5f 68 61 6f 6d 61 2c 64 72 61 77 5f 64 61 74 65 ")  # k_no,k_haoma,draw_date
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    set(place "${HISTORY}, line ${line_number}")
    string(REGEX REPLACE "0d $" "" line "${line}")
    if(line_number EQUAL 1)
        if(NOT line STREQUAL header)
            message(FATAL_ERROR "${place}: the header is not \"k_no,k_haoma,draw_date\"")
        endif()
        continue()
    endif()
    if(NOT line MATCHES "^((3[0-9]|2c|2d) )*$")
        message(FATAL_ERROR "${place}: holds a character other than digits, \",\" and \"-\" (or a CR at its end)")
    endif()
    foreach(char 0 1 2 3 4 5 6 7 8 9)
        string(REPLACE "3${char} " "${char}" line "${line}")
    endforeach()
    string(REPLACE "2c " "," line "${line}")
    string(REPLACE "2d " "-" line "${line}")
    if(NOT line MATCHES "^(${issue_form}),(${number_form}),${date_form}$")
        message(FATAL_ERROR "${place}: not an issue, a drawn number of 7 digits and a date yyyy-mm-dd")
    endif()
    set(issue "${CMAKE_MATCH_1}")
    set(number "${CMAKE_MATCH_2}")
    set(year "${CMAKE_MATCH_3}")
    set(month "${CMAKE_MATCH_4}")
    set(day "${CMAKE_MATCH_5}")
    string(LENGTH "${issue}" issue_length)
    if(issue_length GREATER 18)
        message(FATAL_ERROR "${place}: the issue has more than 18 digits")
    endif()
    # Leading zeros are not read as octal by math(): strip them first.
    string(REGEX REPLACE "^0+(.)" "\\1" y "${year}")
    string(REGEX REPLACE "^0+(.)" "\\1" m "${month}")
    string(REGEX REPLACE "^0+(.)" "\\1" d "${day}")
    set(days_in_month 31 28 31 30 31 30 31 31 30 31 30 31)
    if(m GREATER 0 AND m LESS 13)
        math(EXPR index "${m} - 1")
        list(GET days_in_month ${index} last_day)
        math(EXPR by4 "${y} % 4")
        math(EXPR by100 "${y} % 100")
        math(EXPR by400 "${y} % 400")
        if(m EQUAL 2 AND ((by4 EQUAL 0 AND NOT by100 EQUAL 0) OR by400 EQUAL 0))
            set(last_day 29)
        endif()
    else()
        set(last_day 0)
    endif()
    if(y EQUAL 0 OR d EQUAL 0 OR d GREATER last_day)
        message(FATAL_ERROR "${place}: ${year}-${month}-${day} is no date of the calendar")
    endif()
    set(moment "'${year}-${month}-${day} 00:00:00'")
    string(APPEND rows ",\n(${type_id}, ${issue}, '${number}', ${moment}, ${moment}, 0, 1)")
    math(EXPR count "${count} + 1")
endforeach()
if(line_number EQUAL 0)
    message(FATAL_ERROR "${HISTORY}: empty, not even the header \"k_no,k_haoma,draw_date\"")
endif()
if(count EQUAL 0)
    message(FATAL_ERROR "${HISTORY}: no draws")
endif()
string(SUBSTRING "${rows}" 2 -1 rows)

# The temporary files go into a folder of their own beside the database, made with a name no file has.
file(READ "${SCHEMA}" schema)
get_filename_component(dir "${DATABASE}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND mktemp -d "${dir}/.mstdgkcj.XXXXXXXX"
    RESULT_VARIABLE rc OUTPUT_VARIABLE work ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not make a temporary folder in ${dir}: ${err}")
endif()
set(script "${work}/create.sql")
set(new "${work}/mstdgkcj.dll")
file(WRITE "${script}" "${schema}
BEGIN;
INSERT INTO lishi (typeid, k_no, k_haoma, k_date, k_input_date, k_t_num, id) VALUES
${rows};
COMMIT;
")
# The schema's PRAGMA echoes the journal mode: the output is kept only to report a failure.
execute_process(COMMAND ${SQLITE3} -bail "${new}" INPUT_FILE "${script}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE "${work}")
    message(FATAL_ERROR "could not create ${DATABASE} from ${SCHEMA} and ${HISTORY}: ${err}")
endif()
file(RENAME "${new}" "${DATABASE}" RESULT renamed NO_REPLACE)
file(REMOVE_RECURSE "${work}")
if(NOT renamed STREQUAL "0")
    if(EXISTS "${DATABASE}" OR IS_SYMLINK "${DATABASE}")
        message(STATUS "${DATABASE} appeared meanwhile: left as it is")
        return()
    endif()
    message(FATAL_ERROR "could not create ${DATABASE}: ${renamed}")
endif()
message(STATUS "Created ${DATABASE} with ${count} draws")
