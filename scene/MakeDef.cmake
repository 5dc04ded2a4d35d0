# Writes a module-definition file naming every export of gdiplus.dll found in mingw's import library.
execute_process(COMMAND ${NM} ${IMPLIB} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "I __imp__[A-Za-z0-9_@]+" imports "${symbols}")
set(text "LIBRARY gdiplus.dll\nEXPORTS\n")
foreach(entry ${imports})
  string(REPLACE "I __imp__" "" name "${entry}")
  string(APPEND text "${name}\n")
endforeach()
file(WRITE ${DEF} "${text}")
