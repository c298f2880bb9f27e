# Creates the program database from the schema and fills it with the draw history as 七星彩 (type id 229),
# only when it does not exist yet: a user's draws are never overwritten. The file is built under a temporary
# name and renamed when complete, so a failed build leaves no half-filled database behind.
# Inputs: SCHEMA (schema.sql), HISTORY (CSV k_no,k_haoma,draw_date), DATABASE (the file to create).
if(EXISTS "${DATABASE}")
    return()
endif()
find_program(SQLITE3 sqlite3 REQUIRED)

set(type_id 229)
file(STRINGS "${HISTORY}" lines ENCODING UTF-8)
list(POP_FRONT lines header)
if(NOT header STREQUAL "k_no,k_haoma,draw_date")
    message(FATAL_ERROR "${HISTORY}: unexpected header \"${header}\"")
endif()
# Only digits and dates pass into the SQL text, so no line can change what the statements do. The dates are
# stored as the draw-entry window stores its moments (yyyy-MM-dd HH:mm:ss); k_t_num and id as it sets them.
set(rows "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([0-9]+),([0-9]+),([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
        message(FATAL_ERROR "${HISTORY}: unexpected line \"${line}\"")
    endif()
    set(moment "'${CMAKE_MATCH_3} 00:00:00'")
    string(APPEND rows ",\n(${type_id}, ${CMAKE_MATCH_1}, '${CMAKE_MATCH_2}', ${moment}, ${moment}, 0, 1)")
endforeach()
if(rows STREQUAL "")
    message(FATAL_ERROR "${HISTORY}: no draws")
endif()
string(SUBSTRING "${rows}" 2 -1 rows)

file(READ "${SCHEMA}" schema)
set(script "${DATABASE}.sql")
set(new "${DATABASE}.new")
get_filename_component(dir "${DATABASE}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(REMOVE "${new}")
file(WRITE "${script}" "${schema}
BEGIN;
INSERT INTO lishi (typeid, k_no, k_haoma, k_date, k_input_date, k_t_num, id) VALUES
${rows};
COMMIT;
")
# The schema's PRAGMA echoes the journal mode: the output is kept only to report a failure.
execute_process(COMMAND ${SQLITE3} -bail "${new}" INPUT_FILE "${script}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${script}")
if(NOT rc EQUAL 0)
    file(REMOVE "${new}")
    message(FATAL_ERROR "could not create ${DATABASE} from ${SCHEMA} and ${HISTORY}: ${err}")
endif()
file(RENAME "${new}" "${DATABASE}")
list(LENGTH lines count)
message(STATUS "Created ${DATABASE} with ${count} draws")
