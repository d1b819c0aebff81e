# sonicle2_library(<folder> <sources>...): the static library sonicle2_<folder> from src/<folder>.
#
# Includes name the folder a header lives in ("model/simulation.h"). Each library's include
# directory is a folder of the build that holds one link, <folder> -> src/<folder>, and nothing
# else; a target sees the headers of its own folder and of the libraries it links, so an include
# of a folder it may not use fails to build.
function(sonicle2_include_root target folder)
  set(_root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${_root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${_root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${_root})
endfunction()

function(sonicle2_library folder)
  set(_target sonicle2_${folder})
  add_library(${_target} STATIC ${ARGN})
  sonicle2_include_root(${_target} ${folder})
  target_link_libraries(${_target} PUBLIC sonicle2_warnings)
  # Linked into the tools module too, a shared library.
  set_target_properties(${_target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
