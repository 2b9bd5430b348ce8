# Checks that the README's "Using KOV" part tells a user what no window says: where the automatic
# backups are and how to recover from one, where the single-instance lock is and how to turn the
# rule off, and that a serial port not listed is typed in. The names it must use are read from
# the code, so that the README follows when they change.
# Run as: cmake -DSOURCE_DIR=... -P ReadmeTest.cmake

file(READ "${SOURCE_DIR}/README.md" readme)
string(FIND "${readme}" "## Using KOV" start)
if(start EQUAL -1)
  message(FATAL_ERROR "README.md has no \"Using KOV\" part")
endif()
string(SUBSTRING "${readme}" ${start} -1 using)
string(FIND "${using}" "\n## " end)
string(SUBSTRING "${using}" 0 ${end} using)
# Lines are wrapped anywhere: one space between words.
string(REGEX REPLACE "[ \n]+" " " using "${using}")

set(missing "")
# Takes the first group of `regex` in a source file into `var`; a fault of this check when absent.
function(from_code var file regex)
  file(READ "${SOURCE_DIR}/${file}" text)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${file} no longer matches ${regex}: bring this check up to date")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
macro(expect text why)
  string(FIND "${using}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND missing "\n  \"${text}\" (${why})")
  endif()
endmacro()

# The automatic backups: their names, how many, how often, where that is set, and the recovery.
from_code(last "model/KOVDoc.cpp" "m_nBackupCounter >= ([0-9]+) \\? 1")
from_code(interval "model/KOVDoc.cpp" "m_nAutosaveInterval = ([0-9]+);")
math(EXPR minutes "${interval} / 60000")
from_code(interval_label "app/SettingsDialogs.cpp" "QLabel\\(\"(Backup[^\"]*)\"")
expect("1.bak" "the first backup's name")
expect("${last}.bak" "the last backup's name")
expect("every ${minutes} minutes" "the default backup interval")
expect("${interval_label}" "the setting of the backup interval")
expect("crash" "recovering work after a crash")

# The single-instance rule: the lock file, its folder, and the Preferences box that turns it off.
from_code(lock "platform/gui/SingleInstanceLock.cpp" "\"/([^\"/]+\\.lock)\"")
from_code(single "app/SettingsDialogs.cpp" "kSingleApplicationCheck, \"([^\"]+)\"")
string(REPLACE "&" "" single "${single}")
expect("${lock}" "the lock file's name")
expect("XDG_RUNTIME_DIR" "the lock file's folder")
expect("${single}" "the Preferences box that turns the rule off")

# A meter on a port the list does not show.
from_code(port_label "instruments/dialogs/DistoDlg.cpp" "addRow\\(\"([^\"]*Port)\"")
expect("${port_label}" "the port box of the meter's dialog")
expect("pseudo-terminal" "a meter on a pseudo-terminal")
expect("USB adapter" "a meter on a USB adapter")
expect("not listed" "typing a port that is not listed")

if(missing)
  message(FATAL_ERROR "README.md's \"Using KOV\" part does not say:${missing}")
endif()
