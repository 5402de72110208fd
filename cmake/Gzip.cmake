# Files compressed as a Debian package must hold them (gzip -9n): the most
# compression, and no name or time stamp, so that a rebuild gives the same
# bytes. gzip is part of every Debian system.
find_program(ETACS_GZIP gzip REQUIRED)

# etacs_gzip(TARGET OUTPUTS_VAR FILE...): FILE.gz in the current binary
# folder for each FILE, made by TARGET as part of the default build; their
# paths in OUTPUTS_VAR, for install(FILES).
function(etacs_gzip target outputs_var)
  set(outputs)
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/gz/${name})
    # gzip replaces the copy by copy.gz, and leaves the source alone.
    add_custom_command(OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
      COMMAND ${ETACS_GZIP} -9nf ${copy}
      DEPENDS ${file}
      VERBATIM)
    list(APPEND outputs ${copy}.gz)
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set(${outputs_var} ${outputs} PARENT_SCOPE)
endfunction()
