# The program's version, read from the one constant that holds it (model/version.h), so the
# package, the man pages and the desktop data never carry a second copy: KELVO_VERSION.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../model/version.h kelvo_version_line
     REGEX "kVersion = \"[^\"]+\"")
string(REGEX REPLACE ".*kVersion = \"([^\"]+)\".*" "\\1" KELVO_VERSION "${kelvo_version_line}")
if(NOT KELVO_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
    message(FATAL_ERROR "model/version.h holds no version kVersion = \"N.N\"")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/../model/version.h)
unset(kelvo_version_line)
