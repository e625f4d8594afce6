# Runs the reflection generator over a target's headers before the target compiles.
#
#   tessary_reflect(<Target> "<headers>")
#
# Every header that includes "<Base>.generated.h" gets that file in Generated/<Target>/, and the target gets one
# <Target>.gen.cpp with the registration code. The tool rewrites only files whose content changed, so Ninja's
# restat rebuilds only what depends on a header whose reflected shape changed.
set(TESSARY_HEADER_TOOL_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB TESSARY_HEADER_TOOL_SOURCES CONFIGURE_DEPENDS ${TESSARY_HEADER_TOOL_DIR}/*.py)

function(tessary_reflect Target Headers)
  set(OutDir ${CMAKE_BINARY_DIR}/Generated/${Target})
  set(GenCpp ${OutDir}/${Target}.gen.cpp)
  set(Stamp ${OutDir}/${Target}.stamp)
  set(Manifest ${OutDir}/ReflectedHeaders.txt)

  # Which headers are reflected decides the outputs, so it is read here; the tool rewrites the manifest when
  # a header gains or loses its generated include, and the manifest is a configure dependency.
  set(Outputs ${GenCpp})
  set(Reflected "")
  foreach(Header IN LISTS Headers)
    file(STRINGS ${Header} Includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\\.generated\\.h\"")
    if(Includes)
      get_filename_component(Base ${Header} NAME_WLE)
      list(APPEND Outputs ${OutDir}/${Base}.generated.h)
      string(APPEND Reflected "${Header}\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${Manifest} CONTENT "${Reflected}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${Manifest})

  list(JOIN Headers "\n" HeaderLines)
  file(CONFIGURE OUTPUT ${OutDir}/Headers.txt CONTENT "${HeaderLines}\n")

  # The class indexes of linked targets tell which classes are components (their references are instanced) and
  # which header defines a type that a header only declares ahead.
  _tessary_reflected_dependencies(${Target} DependencyDirs)
  set(DependencyArgs "")
  set(DependencyIndexes "")
  foreach(Dir IN LISTS DependencyDirs)
    list(APPEND DependencyArgs --dependency ${Dir})
    list(APPEND DependencyIndexes ${Dir}/Classes.txt)
  endforeach()
  set_property(TARGET ${Target} PROPERTY TESSARY_REFLECT_DIR ${OutDir})

  add_custom_command(
    OUTPUT ${Stamp}
    BYPRODUCTS ${Outputs} ${OutDir}/Classes.txt
    COMMAND ${Python3_EXECUTABLE} -B ${TESSARY_HEADER_TOOL_DIR}/HeaderTool.py
            --target ${Target} --output-dir ${OutDir} --headers ${OutDir}/Headers.txt
            --manifest ${Manifest} --stamp ${Stamp} ${DependencyArgs}
    DEPENDS ${Headers} ${OutDir}/Headers.txt ${TESSARY_HEADER_TOOL_SOURCES} ${DependencyIndexes}
    COMMENT "Generating reflection code for ${Target}"
    VERBATIM)
  # The command belongs to a target of its own: attached to Target it would wait for every library Target
  # links, and the compilation of each module would wait for the link of the modules below it.
  add_custom_target(${Target}Reflection DEPENDS ${Stamp})
  add_dependencies(${Target} ${Target}Reflection)
  target_sources(${Target} PRIVATE ${GenCpp})
  get_target_property(Type ${Target} TYPE)
  if(Type STREQUAL "EXECUTABLE")
    target_include_directories(${Target} PRIVATE ${OutDir})
  else()
    target_include_directories(${Target} PUBLIC ${OutDir})
  endif()
endfunction()

# Output directories of the reflected targets that Target links, directly or through other targets.
function(_tessary_reflected_dependencies Target OutVar)
  set(Pending ${Target})
  set(Seen "")
  set(Dirs "")
  while(Pending)
    list(POP_FRONT Pending Current)
    get_target_property(Links ${Current} LINK_LIBRARIES)
    if(NOT Links)
      continue()
    endif()
    foreach(Link IN LISTS Links)
      if(NOT TARGET ${Link} OR Link IN_LIST Seen)
        continue()
      endif()
      list(APPEND Seen ${Link})
      get_target_property(Imported ${Link} IMPORTED)
      if(Imported)
        continue()
      endif()
      get_target_property(Dir ${Link} TESSARY_REFLECT_DIR)
      if(Dir)
        list(APPEND Dirs ${Dir})
      endif()
      list(APPEND Pending ${Link})
    endforeach()
  endwhile()
  set(${OutVar} ${Dirs} PARENT_SCOPE)
endfunction()

add_test(NAME HeaderToolTests
  COMMAND ${Python3_EXECUTABLE} -B -m unittest discover -s ${TESSARY_HEADER_TOOL_DIR}/Tests -t ${TESSARY_HEADER_TOOL_DIR}
  WORKING_DIRECTORY ${TESSARY_HEADER_TOOL_DIR})
