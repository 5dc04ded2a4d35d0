# The wizard's main form as the program builds it, without the program's entry and its resource
# script: for programs that host the form themselves (the look tests, the animation bench, the
# screenshot tool). It follows the program's own sources, libraries and resource objects, so it
# never drifts from what ships. Include after setup/.
if(NOT TARGET wizard_form)
  get_target_property(program_sources NimbaraSetup SOURCES)
  get_target_property(program_dir NimbaraSetup SOURCE_DIR)
  set(form_sources)
  set(form_objects)
  foreach(src IN LISTS program_sources)
    if(src MATCHES "^\\$<")
      # Resource objects: they define no symbols, so they join each program directly.
      list(APPEND form_objects ${src})
    elseif(NOT src MATCHES "(^|/)main\\.cpp$" AND NOT src MATCHES "\\.rc$")
      if(NOT IS_ABSOLUTE "${src}")
        set(src ${program_dir}/${src})
      endif()
      list(APPEND form_sources ${src})
    endif()
  endforeach()
  add_library(wizard_form STATIC ${form_sources})
  target_include_directories(wizard_form PUBLIC ${program_dir})
  get_target_property(program_libs NimbaraSetup LINK_LIBRARIES)
  target_link_libraries(wizard_form PUBLIC ${program_libs})
  target_sources(wizard_form INTERFACE ${form_objects})
endif()
