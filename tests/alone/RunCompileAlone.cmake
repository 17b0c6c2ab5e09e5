# Runs scripts/compile_alone.py on a small source tree and checks its verdict.
#   cmake -DTREE=<tree> -DWORK=<folder> -DCXX=<compiler> -DPYTHON=<python> -DSCRIPT=<script>
#         [-DEXPECT=<regex>] [-DELSEWHERE=ON] [-DFILES=<file,...>] -P RunCompileAlone.cmake
# Each .cpp of the tree gets an entry in WORK/compile_commands.json, as a build folder
# configured without batches would hold. Without EXPECT the check must pass; with it, the
# check must fail (a non-zero exit) and its output must match EXPECT. With ELSEWHERE the
# entries name a copy of the tree (WORK/copy), as a build folder configured from another
# checkout would, while the check is given the tree itself. FILES are given to the check
# (paths from the tree), which then compiles only those.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(source_tree ${TREE})
if(ELSEWHERE)
  file(COPY ${TREE}/ DESTINATION ${WORK}/copy)
  set(TREE ${WORK}/copy)
endif()
file(GLOB_RECURSE sources RELATIVE ${TREE} ${TREE}/*.cpp)
list(SORT sources)
set(entries "")
foreach(src ${sources})
  string(REPLACE "/" "_" object ${src})
  if(entries)
    string(APPEND entries ",\n")
  endif()
  string(APPEND entries "{\"directory\": \"${WORK}\", \"command\": \"${CXX} -std=c++17 -Wall -Wextra "
         "-Werror -I${TREE} -o ${object}.o -c ${TREE}/${src}\", \"file\": \"${TREE}/${src}\"}")
endforeach()
file(WRITE ${WORK}/compile_commands.json "[\n${entries}\n]\n")

string(REPLACE "," ";" FILES "${FILES}")
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${WORK} --source ${source_tree} --jobs 2 ${FILES}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(DEFINED EXPECT AND NOT EXPECT STREQUAL "")
  if(code EQUAL 0)
    message(FATAL_ERROR "the compile-alone check passed a tree it must fail")
  endif()
  if(NOT out MATCHES "${EXPECT}")
    message(FATAL_ERROR "the compile-alone check failed without saying: ${EXPECT}")
  endif()
elseif(NOT code EQUAL 0)
  message(FATAL_ERROR "the compile-alone check failed a tree that compiles alone (exit ${code})")
endif()
