# Each subsystem folder gives two libraries:
#   name/*.cpp      -> pt_<name>      logic: wx base, std, no windows, no GL
#   name/gui/*.cpp  -> pt_<name>_gui  windows and drawing, on its own logic and the window
#                                    libraries of the layers below
# A folder without sources of a layer still gets the target (an interface library), so
# the link lines stay the same while the tree grows. There are no cycles.

# pt_logic_library(name DEPS libs...)
function(pt_logic_library name)
  cmake_parse_arguments(PT "" "" "DEPS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(src)
    add_library(pt_${name} STATIC ${src})
    target_link_libraries(pt_${name} PUBLIC ${PT_DEPS} ${PT_WX_BASE_LIBS} Threads::Threads)
  else()
    add_library(pt_${name} INTERFACE)
    target_link_libraries(pt_${name} INTERFACE ${PT_DEPS} ${PT_WX_BASE_LIBS} Threads::Threads)
  endif()
endfunction()

# pt_unity_exclude_x11(sources...): a source that includes the X11 headers is compiled on its
# own, as Xlib's macros (None, Status, DisplayWidth, ...) would break its batch neighbours.
function(pt_unity_exclude_x11)
  foreach(src ${ARGN})
    file(STRINGS ${src} x11 REGEX "^#include <(X11/|GL/glx)")
    if(x11)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # alone, the warning the batches turn off means something again
        set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS -Wsubobject-linkage)
      endif()
    endif()
  endforeach()
endfunction()

# pt_window_headers(target [group]): the window and GL headers, precompiled once per group
# (by the first target of the group that asks) and reused by every other target of it. A
# precompiled header is only taken by sources compiled with its own optimisation and debug
# flags, so targets built with other flags (the test programs) form a group of their own.
# Sources include what they use all the same (scripts/compile_alone.py checks it with
# PT_PCH off).
function(pt_window_headers target)
  if(NOT PT_PCH)
    return()
  endif()
  set(group libraries)
  if(ARGC GREATER 1)
    set(group ${ARGV1})
  endif()
  get_property(first GLOBAL PROPERTY PT_WINDOW_HEADERS_OWNER_${group})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE <wx/wx.h> <GL/gl.h> <GL/glu.h>)
    set_property(GLOBAL PROPERTY PT_WINDOW_HEADERS_OWNER_${group} ${target})
  endif()
endfunction()

# pt_gui_library(name DEPS libs...): links exactly the given libraries, wx core and GL.
function(pt_gui_library name)
  cmake_parse_arguments(PT "" "" "DEPS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/gui/*.cpp)
  if(src)
    add_library(pt_${name}_gui STATIC ${src})
    pt_unity_exclude_x11(${src})
    target_link_libraries(pt_${name}_gui PUBLIC ${PT_DEPS}
      ${PT_WX_GUI_LIBS} OpenGL::GL OpenGL::GLU GLUT::GLUT)
    pt_window_headers(pt_${name}_gui)
  else()
    add_library(pt_${name}_gui INTERFACE)
    target_link_libraries(pt_${name}_gui INTERFACE ${PT_DEPS}
      ${PT_WX_GUI_LIBS} OpenGL::GL OpenGL::GLU GLUT::GLUT)
  endif()
endfunction()
