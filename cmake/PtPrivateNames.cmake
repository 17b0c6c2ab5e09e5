# The batch rule as a build step: each library and program is compiled in batches of
# sources, so a name private to a source (a static function, a name in an anonymous
# namespace, a namespace-scope constant) must be unique within its target, and no source
# has a using-directive at file scope. cmake/private_names.py lists the private names of
# every source and stops the build on a name two sources of one target declare.
# Include this after every target is defined.

function(pt_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    pt_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

set(PT_PRIVATE_NAMES_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/private_names.py)
set(pt_manifest "")
set(pt_checked_sources "")
set(pt_checked_targets "")
pt_collect_targets(${CMAKE_SOURCE_DIR} pt_all_targets)
foreach(target ${pt_all_targets})
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    continue()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(listed FALSE)
  foreach(src ${sources})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
    string(APPEND pt_manifest "${target} ${src}\n")
    list(APPEND pt_checked_sources ${src})
    set(listed TRUE)
  endforeach()
  if(listed)
    list(APPEND pt_checked_targets ${target})
  endif()
endforeach()
list(REMOVE_DUPLICATES pt_checked_sources)
set(pt_manifest_file ${CMAKE_BINARY_DIR}/pt_private_names.txt)
file(CONFIGURE OUTPUT ${pt_manifest_file} CONTENT "${pt_manifest}" @ONLY)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/pt_private_names.stamp
  COMMAND Python3::Interpreter ${PT_PRIVATE_NAMES_SCRIPT}
          --stamp ${CMAKE_BINARY_DIR}/pt_private_names.stamp --root ${CMAKE_SOURCE_DIR}
          ${pt_manifest_file}
  DEPENDS ${pt_checked_sources} ${pt_manifest_file} ${PT_PRIVATE_NAMES_SCRIPT}
  COMMENT "Checking that names private to a source are unique within its target")
add_custom_target(pt_private_names ALL DEPENDS ${CMAKE_BINARY_DIR}/pt_private_names.stamp)
# Every target waits for the check, so a clash stops the build before its batch compiles.
foreach(target ${pt_checked_targets})
  add_dependencies(${target} pt_private_names)
endforeach()
