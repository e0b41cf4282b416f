# The layers of src/: each a static library that sees only its own folders and those of the
# layers it builds on, so an include that reaches up (or across to a layer it does not build
# on) fails to compile.
#
# A layer's include root is a folder of links to its source folders only, made here
# (build/…/layers/lumika_boosters/game/boosters → src/game/boosters); every include names a
# path from src/ ("game/boosters/RevealBooster.h"), so it reads the same whatever target
# compiles the file. The layer table is kept in global properties, from which the tests make a
# probe of every wall (tests/CMakeLists.txt).
#
#   lumika_layer(TARGET [FOLDERS folder...] [FILES file...] [BUILDS_ON layer...])
#
# FOLDERS are compiled whole (every .cpp below them); FILES are single sources of a folder that
# is no layer of its own (the top of game/), linked with their headers.
function(lumika_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;FILES;BUILDS_ON" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  set(sources)
  set(probe)
  foreach(folder ${L_FOLDERS})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
    if(NOT probe)
      file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
      list(SORT headers)
      list(GET headers 0 probe)
    endif()
  endforeach()
  foreach(file ${L_FILES})
    get_filename_component(parent ${root}/${file} DIRECTORY)
    get_filename_component(stem ${file} NAME_WLE)
    file(MAKE_DIRECTORY ${parent})
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/${file})
    get_filename_component(folder ${file} DIRECTORY)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder}/${stem}.h ${root}/${folder}/${stem}.h
         SYMBOLIC)
    if(NOT probe)
      set(probe ${folder}/${stem}.h)
    endif()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  if(L_BUILDS_ON)
    target_link_libraries(${target} PUBLIC ${L_BUILDS_ON})
  endif()
  set_property(GLOBAL APPEND PROPERTY LUMIKA_LAYERS ${target})
  set_property(GLOBAL PROPERTY LUMIKA_LAYER_${target}_BUILDS_ON ${L_BUILDS_ON})
  set_property(GLOBAL PROPERTY LUMIKA_LAYER_${target}_PROBE ${probe})
endfunction()

# Every layer TARGET builds on, directly or through others, into OUT.
function(lumika_layer_below target out)
  get_property(direct GLOBAL PROPERTY LUMIKA_LAYER_${target}_BUILDS_ON)
  set(all ${direct})
  foreach(layer ${direct})
    lumika_layer_below(${layer} deeper)
    list(APPEND all ${deeper})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()
