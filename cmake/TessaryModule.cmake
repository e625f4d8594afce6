# One engine-style module: Public/ is the include path of dependents, Private/ its own,
# Tests/ a GoogleTest program registered with CTest.
#
#   tessary_module(<Name> [REFLECTED] [DEPS <targets>...] [PRIVATE_DEPS <targets>...] [TEST_DEPS <targets>...])
include(${CMAKE_SOURCE_DIR}/Engine/Programs/HeaderTool/HeaderTool.cmake)

function(tessary_module Name)
  cmake_parse_arguments(M "REFLECTED" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  set(Dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE Sources CONFIGURE_DEPENDS ${Dir}/Private/*.cpp)
  file(GLOB_RECURSE Headers CONFIGURE_DEPENDS ${Dir}/Public/*.h ${Dir}/Private/*.h)

  add_library(${Name} SHARED ${Sources} ${Headers})
  target_include_directories(${Name} PUBLIC ${Dir}/Public PRIVATE ${Dir}/Private)
  target_link_libraries(${Name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  string(TOUPPER ${Name} Upper)
  # Modules are shared objects with default visibility, so the export macro is empty.
  target_compile_definitions(${Name} PUBLIC ${Upper}_API= PRIVATE ${Upper}_MODULE=1)
  if(M_REFLECTED)
    tessary_reflect(${Name} "${Headers}")
  endif()

  file(GLOB_RECURSE TestSources CONFIGURE_DEPENDS ${Dir}/Tests/*.cpp)
  if(TestSources)
    add_executable(${Name}Tests ${TestSources})
    target_include_directories(${Name}Tests PRIVATE ${Dir}/Private ${Dir}/Tests)
    target_link_libraries(${Name}Tests PRIVATE ${Name} ${M_TEST_DEPS} GTest::gtest GTest::gtest_main)
    if(M_REFLECTED)
      file(GLOB_RECURSE TestHeaders CONFIGURE_DEPENDS ${Dir}/Tests/*.h)
      if(TestHeaders)
        tessary_reflect(${Name}Tests "${TestHeaders}")
      endif()
    endif()
    add_test(NAME ${Name}Tests COMMAND ${Name}Tests)
    set_tests_properties(${Name}Tests PROPERTIES
      ENVIRONMENT "TESSARY_ROOT=${CMAKE_SOURCE_DIR};TESSARY_SAVED_DIR=${CMAKE_BINARY_DIR}/TestSaved/${Name}" TIMEOUT 900)
  endif()
endfunction()
