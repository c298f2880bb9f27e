# Puts the settings template in place only when there is no settings file yet. It may come to hold a
# password, so it is owner-only before it takes its name.
if(EXISTS "${TARGET}")
    return()
endif()
get_filename_component(dir "${TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(COPY_FILE "${TEMPLATE}" "${TARGET}.new")
file(CHMOD "${TARGET}.new" PERMISSIONS OWNER_READ OWNER_WRITE)
file(RENAME "${TARGET}.new" "${TARGET}")
