# Checks what scripts/build.sh (and so scripts/run.sh, a new user's first command) builds: the
# program and its help pages, optimised, and none of the tests and benchmarks. The script runs
# as it is, with a stand-in for cmake ahead on the PATH that sends the build folder to a
# throw-away one and only lists the commands of the build (ninja -t commands) instead of running
# them.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P BuildCommandTest.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/bin")
set(tree "${WORK_DIR}/tree")
file(WRITE "${WORK_DIR}/cmake.in" [=[#!/usr/bin/env bash
# The build folder named after -B or --build becomes the throw-away one; a build is only listed.
args=()
building=0
previous=""
for arg in "$@"; do
  if [ "$previous" = "-B" ] || [ "$previous" = "--build" ]; then
    args+=("@TREE@")
  else
    args+=("$arg")
  fi
  [ "$arg" = "--build" ] && building=1
  previous="$arg"
done
[ "$building" -eq 1 ] && args+=(-- -t commands)
exec "@REAL_CMAKE@" "${args[@]}"
]=])
set(TREE "${tree}")
set(REAL_CMAKE "${CMAKE_COMMAND}")
configure_file("${WORK_DIR}/cmake.in" "${WORK_DIR}/bin/cmake" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(ENV{PATH} "${WORK_DIR}/bin:$ENV{PATH}")
execute_process(COMMAND bash "${SOURCE_DIR}/scripts/build.sh" WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scripts/build.sh failed (${status}):\n${output}\n${errors}")
endif()
if(NOT EXISTS "${tree}/CMakeCache.txt")
  message(FATAL_ERROR "scripts/build.sh configured no build folder named after -B")
endif()

file(STRINGS "${tree}/CMakeCache.txt" type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT type MATCHES "=Release$")
  message(FATAL_ERROR "scripts/build.sh does not build an optimised program: ${type}")
endif()
if(NOT output MATCHES " -o app/kov ")
  message(FATAL_ERROR "scripts/build.sh does not build the program:\n${output}")
endif()
string(REGEX MATCHALL "[^\n]* -o (tests|bench|fuzz)/[^\n]*" extra "${output}")
if(extra)
  list(GET extra 0 first)
  message(FATAL_ERROR "scripts/build.sh builds the tests or benchmarks too, for one:\n${first}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
