# A file the build reads, named by a cache variable: a missing or unreadable one fails at configure
# time with a message naming the variable and the path.
function(nimbara_require_readable variable)
  set(path "${${variable}}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${variable}: no such file: '${path}'")
  elseif(IS_DIRECTORY "${path}")
    message(FATAL_ERROR "${variable}: a folder, not a file: '${path}'")
  endif()
  execute_process(COMMAND head -c 1 -- "${path}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "${variable}: cannot read '${path}'")
  endif()
endfunction()
