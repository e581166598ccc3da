# Fails when the battle server links code of a screen, a handler or the server link, or when the
# battle rules' library refers to such code or lists such a library among its own.
#   cmake -DSERVER=<battle-server> -DRULES=<libbattle.a> "-DRULES_LIBS=<lib> <lib>..." -P this
# The battle scene (battle::scene) is a screen even though it lives beside the rules.
cmake_minimum_required(VERSION 3.25)
set(forbiddenLibraries clientlib logic message handler widget scene)
# A namespace at the start of a name (not nested in another), or one of the two named in full.
set(forbiddenSymbols "(^|[^A-Za-z0-9_:])(scene|handler|login|guide|widget|UIControl|loader)::")
string(APPEND forbiddenSymbols "|logic::nc::|battle::scene::")

set(failed FALSE)

foreach(file IN ITEMS "${SERVER}" "${RULES}")
  execute_process(COMMAND nm -C "${file}" COMMAND grep -E "${forbiddenSymbols}"
                  RESULTS_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE errors)
  list(GET status 0 nmStatus)
  list(GET status 1 grepStatus)
  # An unreadable file must not pass as one without symbols.
  if(NOT nmStatus EQUAL 0 OR grepStatus GREATER 1)
    message(SEND_ERROR "nm cannot read ${file}: ${errors}")
    set(failed TRUE)
  elseif(grepStatus EQUAL 0)
    message(SEND_ERROR "${file} holds or needs:\n${found}")
    set(failed TRUE)
  endif()
endforeach()

separate_arguments(rulesLibs UNIX_COMMAND "${RULES_LIBS}")
foreach(library IN LISTS rulesLibs)
  if(library IN_LIST forbiddenLibraries)
    message(SEND_ERROR "the battle rules' library links ${library}")
    set(failed TRUE)
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "the battle server must link no screen, handler or server link")
endif()
message(STATUS "battle server and battle rules link no screen, handler or server link")
