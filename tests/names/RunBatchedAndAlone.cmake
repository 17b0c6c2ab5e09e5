# Builds the sources of one target folder into a program twice, each source compiled alone
# and all of them in one batch (one translation unit that includes them in name order, as
# the build's batches do), runs both and checks that the two print different results: the
# fault the private-name check refuses in that tree changes what the program does.
#   cmake -DTARGET=<folder of .cpp files> -DWORK=<folder> -DCXX=<compiler> -P RunBatchedAndAlone.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB sources ${TARGET}/*.cpp)
list(SORT sources)
set(batch "")
foreach(src ${sources})
  string(APPEND batch "#include \"${src}\"\n")
endforeach()
file(WRITE ${WORK}/batch.cpp "${batch}")

foreach(kind alone batched)
  if(kind STREQUAL "alone")
    set(inputs ${sources})
  else()
    set(inputs ${WORK}/batch.cpp)
  endif()
  execute_process(COMMAND ${CXX} -std=c++17 -O1 -o ${WORK}/${kind} ${inputs}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${kind} build failed:\n${out}")
  endif()
  execute_process(COMMAND ${WORK}/${kind} RESULT_VARIABLE code OUTPUT_VARIABLE printed_${kind})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${kind} program failed (exit ${code})")
  endif()
  string(STRIP "${printed_${kind}}" printed_${kind})
  message("${kind}: ${printed_${kind}}")
endforeach()
if(printed_alone STREQUAL printed_batched)
  message(FATAL_ERROR "the program prints the same batched and alone: the tree shows no fault")
endif()
