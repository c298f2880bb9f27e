# Compiles help.chm from the UTF-8 sources in SOURCE_DIR. CHM viewers read the project, the contents and
# the pages in GBK, so every source is converted first; a character without a GBK form stops the build
# (write "￥" for the yen sign and "&euro;" for the euro sign).
# chmcmd leaves an empty file when it fails, so it writes to a temporary name that is renamed on success.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB sources "${SOURCE_DIR}/*.hhp" "${SOURCE_DIR}/*.hhc" "${SOURCE_DIR}/*.html")
foreach(source ${sources})
    get_filename_component(name "${source}" NAME)
    file(READ "${source}" text)
    string(REPLACE "charset=utf-8" "charset=gb2312" text "${text}")
    file(WRITE "${WORK_DIR}/${name}.utf8" "${text}")
    execute_process(COMMAND "${ICONV}" -f UTF-8 -t GBK "${WORK_DIR}/${name}.utf8"
                    OUTPUT_FILE "${WORK_DIR}/${name}" RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name} holds a character that GBK cannot write: ${err}")
    endif()
    file(REMOVE "${WORK_DIR}/${name}.utf8")
endforeach()

execute_process(COMMAND "${CHMCMD}" --no-html-scan help.hhp WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(compiled "${WORK_DIR}/help-new.chm")
if(EXISTS "${compiled}")
    file(SIZE "${compiled}" size)
else()
    set(size 0)
endif()
if(NOT rc EQUAL 0 OR size EQUAL 0)
    message(FATAL_ERROR "chmcmd could not compile help.chm:\n${out}\n${err}")
endif()
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(RENAME "${compiled}" "${OUTPUT}")
