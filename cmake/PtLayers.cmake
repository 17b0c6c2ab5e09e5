# The layer rule as a build step: a source may include headers of its own folder and of the
# folders below it, never of a folder above (a logic file never includes a window header).
# Each entry lists what a folder's logic may include; its gui/ may add the gui/ of those.
set(PT_LAYER_platform platform)
set(PT_LAYER_common   common platform)
set(PT_LAYER_timeline timeline common platform)
set(PT_LAYER_data     data timeline common platform)
set(PT_LAYER_scene    scene timeline common platform)
set(PT_LAYER_filters  filters scene timeline common platform)
set(PT_LAYER_view     view filters scene data timeline common platform)
set(PT_LAYER_app      app view filters scene data timeline common platform)
set(PT_LAYERS platform common timeline data scene filters view app)

# Logic files (a layer's top folder, and its logic tests in tests/<layer>/) include no GL
# header and of wxWidgets only what the base library holds: strings, files, threads,
# translations and the like, never a window, a device context or an event of a window.
set(PT_WX_BASE_HEADERS
  string arrstr app filename filefn file ffile dir textfile tokenzr strconv stream wfstream
  sstream txtstrm mstream datstrm zstream thread thrimpl atomic intl translation uilocale
  utils stopwatch time datetime log crt wxcrt wxcrtvararg defs buffer longlong hashmap
  vector list dynarray object event module init regex numformatter math platinfo stdpaths
  cmdline config fileconf process timer sharedptr scopedptr weakref base64 uri)
# Layers whose logic headers declare no window or GL type: drawing and page building live
# in the layer's gui/ folder as free functions.
set(PT_LAYERS_WITHOUT_WINDOW_MEMBERS platform common timeline data scene filters view app)
# The type names that mark a window or GL member (also a forward declaration of one).
set(PT_WINDOW_TYPES
  wxWindow wxTopLevelWindow wxFrame wxDialog wxPanel wxScrolledWindow wxControl wxSizer
  wxBoxSizer wxDC wxPaintDC wxMemoryDC wxClientDC wxGraphicsContext wxGLCanvas wxGLContext
  wxMouseEvent wxKeyEvent wxPaintEvent wxSizeEvent wxCommandEvent wxBitmap wxImage wxIcon
  wxColour wxPen wxBrush wxFont wxPoint wxSize wxRect wxMenu
  GLuint GLenum GLint GLfloat GLdouble GLboolean GLsizei GLubyte GLbitfield GLvoid)

set(PT_LAYER_SCRIPT ${CMAKE_BINARY_DIR}/pt_check_layers.cmake)
set(PT_LAYER_RULES "")
foreach(layer ${PT_LAYERS})
  string(APPEND PT_LAYER_RULES "set(PT_LAYER_${layer} \"${PT_LAYER_${layer}}\")\n")
endforeach()
string(REPLACE ";" "|" pt_wx_base "${PT_WX_BASE_HEADERS}")
string(REPLACE ";" "|" pt_window_types "${PT_WINDOW_TYPES}")
string(REPLACE ";" ", " pt_strict_text "${PT_LAYERS_WITHOUT_WINDOW_MEMBERS}")
string(APPEND PT_LAYER_RULES "set(PT_WX_BASE \"${pt_wx_base}\")\n")
string(APPEND PT_LAYER_RULES "set(PT_WINDOW_TYPES \"${pt_window_types}\")\n")
string(APPEND PT_LAYER_RULES "set(PT_NO_WINDOW_MEMBERS \"${PT_LAYERS_WITHOUT_WINDOW_MEMBERS}\")\n")
string(APPEND PT_LAYER_RULES "set(PT_NO_WINDOW_MEMBERS_TEXT \"${pt_strict_text}\")\n")
file(WRITE ${PT_LAYER_SCRIPT} "${PT_LAYER_RULES}"
[=[
# Adds "<rel>:<line>: <verb> <name><rest>" to `errors` for each line of `f` whose code (a //
# comment dropped) uses one of the names the alternation `names` matches, as a whole word.
function(pt_report_names f rel names verb rest)
  file(READ ${f} text)
  # One list element per line: brackets and semicolons would split or join lines.
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "(^|[^A-Za-z0-9_])(${names})([^A-Za-z0-9_]|$)")
      string(APPEND errors "${rel}:${number}: ${verb} ${CMAKE_MATCH_2}${rest}\n")
    endif()
  endforeach()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()
set(errors "")
foreach(layer platform common timeline data scene filters view app)
  foreach(kind logic gui test)
    if(kind STREQUAL "logic")
      file(GLOB files ${SRC}/${layer}/*.cpp ${SRC}/${layer}/*.h)
    elseif(kind STREQUAL "gui")
      file(GLOB files ${SRC}/${layer}/gui/*.cpp ${SRC}/${layer}/gui/*.h)
    else()
      file(GLOB files ${SRC}/tests/${layer}/*.cpp ${SRC}/tests/${layer}/*.h)
    endif()
    foreach(f ${files})
      file(RELATIVE_PATH rel ${SRC} ${f})
      file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/([^\"]*)\".*" "\\1;\\2" parts "${line}")
        list(GET parts 0 folder)
        list(GET parts 1 rest)
        if(kind STREQUAL "test" AND folder STREQUAL "tests")
          continue()
        endif()
        string(REGEX MATCH "^gui/" isgui "${rest}")
        list(FIND PT_LAYER_${layer} ${folder} allowed)
        if(allowed EQUAL -1 OR (isgui AND NOT kind STREQUAL "gui"))
          string(APPEND errors "${rel}: includes ${folder}/${rest}, a layer above it\n")
        endif()
      endforeach()
      if(kind STREQUAL "gui")
        continue()
      endif()
      # Logic links wxWidgets' base library only, and no GL.
      file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<(GL|wx)/")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
        if(header MATCHES "^GL/")
          string(APPEND errors "${rel}: includes <${header}>: GL code belongs in ${layer}/gui/\n")
        elseif(NOT header MATCHES "^wx/(${PT_WX_BASE})\\.h$")
          string(APPEND errors "${rel}: includes <${header}>, not in wxWidgets' base library: window code belongs in ${layer}/gui/\n")
        endif()
      endforeach()
      # A logic header of these layers declares no window or GL member.
      list(FIND PT_NO_WINDOW_MEMBERS ${layer} strict)
      if(kind STREQUAL "logic" AND NOT strict EQUAL -1 AND f MATCHES "\\.h$")
        pt_report_names(${f} ${rel} "${PT_WINDOW_TYPES}" declares
                        " in a logic header: drawing and page building are free functions in ${layer}/gui/")
      endif()
    endforeach()
  endforeach()
endforeach()
# The toolkit's casts (wxDynamicCast, wxStaticCast and their kin) begin with a static_cast,
# so a wrong guess is undefined behaviour before any check: the program uses dynamic_cast.
# Tests may keep them.
foreach(folder platform common timeline data scene filters view app tools)
  file(GLOB_RECURSE files ${SRC}/${folder}/*.cpp ${SRC}/${folder}/*.h)
  foreach(f ${files})
    file(READ ${f} text)
    if(NOT text MATCHES "wx(Dynamic|Static)Cast")
      continue()
    endif()
    file(RELATIVE_PATH rel ${SRC} ${f})
    pt_report_names(${f} ${rel} "wxDynamicCast[A-Za-z]*|wxStaticCast[A-Za-z]*" uses
                    ", whose static_cast comes before its check: use dynamic_cast")
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Layer or cast rule broken (logic headers checked for window and GL members: ${PT_NO_WINDOW_MEMBERS_TEXT}):\n${errors}")
endif()
file(WRITE ${STAMP} "ok\n")
]=])

file(GLOB_RECURSE PT_LAYER_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp
  ${CMAKE_SOURCE_DIR}/common/*.h ${CMAKE_SOURCE_DIR}/common/*.cpp
  ${CMAKE_SOURCE_DIR}/timeline/*.h ${CMAKE_SOURCE_DIR}/timeline/*.cpp
  ${CMAKE_SOURCE_DIR}/data/*.h ${CMAKE_SOURCE_DIR}/data/*.cpp
  ${CMAKE_SOURCE_DIR}/scene/*.h ${CMAKE_SOURCE_DIR}/scene/*.cpp
  ${CMAKE_SOURCE_DIR}/filters/*.h ${CMAKE_SOURCE_DIR}/filters/*.cpp
  ${CMAKE_SOURCE_DIR}/view/*.h ${CMAKE_SOURCE_DIR}/view/*.cpp
  ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp
  ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/tools/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/pt_layers.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DSTAMP=${CMAKE_BINARY_DIR}/pt_layers.stamp
          -P ${PT_LAYER_SCRIPT}
  DEPENDS ${PT_LAYER_SOURCES} ${PT_LAYER_SCRIPT}
  COMMENT "Checking the include layers")
add_custom_target(pt_layers ALL DEPENDS ${CMAKE_BINARY_DIR}/pt_layers.stamp)
# Every library waits for the check, so a wrong include stops the build before it compiles.
foreach(layer ${PT_LAYERS})
  foreach(target pt_${layer} pt_${layer}_gui)
    if(TARGET ${target})
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        add_dependencies(${target} pt_layers)
      endif()
    endif()
  endforeach()
endforeach()
