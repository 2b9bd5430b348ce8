# Installs the built program into a throw-away prefix, as the README's command does, and checks
# what a desktop needs: the program stripped of its debugging symbols, the desktop entry naming
# the icon, and the icon where the desktop looks for it.
# Run as: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DREADELF=... -P InstallTest.cmake

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(program "${PREFIX}/bin/kov")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "The program was not installed as ${program}")
endif()
execute_process(COMMAND "${READELF}" -S "${program}" OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} could not read ${program}")
endif()
if(sections MATCHES "\\.symtab|\\.debug_info")
  message(FATAL_ERROR "The installed program is not stripped: it still has its symbol table")
endif()

set(entry "${PREFIX}/share/applications/kov.desktop")
file(STRINGS "${entry}" icon_lines REGEX "^Icon=")
if(NOT icon_lines STREQUAL "Icon=kov")
  message(FATAL_ERROR "The desktop entry ${entry} names no icon \"kov\" (${icon_lines})")
endif()
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/kov.svg")
if(NOT EXISTS "${icon}")
  message(FATAL_ERROR "The icon was not installed as ${icon}")
endif()
file(READ "${icon}" installed)
file(READ "${SOURCE_DIR}/res/kov.svg" drawn)
if(NOT installed STREQUAL drawn)
  message(FATAL_ERROR "The installed icon ${icon} is not the program's")
endif()

file(REMOVE_RECURSE "${PREFIX}")
