# Puts the settings template in place only when nothing stands at the settings file's name yet: a link or a
# folder there is the user's and is left alone (the step fails). The file may come to hold a password, so
# it is owner-only from the start: written into a file that mktemp made with mode 0600 beside it, under a
# name no file has, and given its name only if that is still free.
if(IS_SYMLINK "${TARGET}" OR IS_DIRECTORY "${TARGET}")
    message(FATAL_ERROR "${TARGET} is a link or a folder, not a settings file: left as it is")
endif()
if(EXISTS "${TARGET}")
    return()
endif()
get_filename_component(dir "${TARGET}" DIRECTORY)
get_filename_component(name "${TARGET}" NAME)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND mktemp "${dir}/.${name}.XXXXXXXX"
    RESULT_VARIABLE rc OUTPUT_VARIABLE new ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not make a temporary file in ${dir}: ${err}")
endif()
file(READ "${TEMPLATE}" settings)
file(WRITE "${new}" "${settings}")
file(RENAME "${new}" "${TARGET}" RESULT renamed NO_REPLACE)
# CMake makes the name by a hard link and may leave the temporary one too.
file(REMOVE "${new}")
if(NOT renamed STREQUAL "0")
    if(NOT EXISTS "${TARGET}" AND NOT IS_SYMLINK "${TARGET}")
        message(FATAL_ERROR "could not create ${TARGET}: ${renamed}")
    endif()
endif()
