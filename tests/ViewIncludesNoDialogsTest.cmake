# Checks that the drawing view stays below the windows of the subsystems: no source of view/
# includes a header of a dialogs folder (library/dialogs, objects/dialogs, exchange/dialogs,
# instruments/dialogs). The shell makes those windows; the view reaches them only through its own
# interfaces.
# Run as: cmake -DSOURCE_DIR=... -P ViewIncludesNoDialogsTest.cmake

file(GLOB sources "${SOURCE_DIR}/view/*.h" "${SOURCE_DIR}/view/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "no sources in ${SOURCE_DIR}/view: bring this check up to date")
endif()

set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_/]*dialogs/")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "the view includes a dialogs folder (hand the window to the view through an interface in view/ instead):${found}")
endif()
