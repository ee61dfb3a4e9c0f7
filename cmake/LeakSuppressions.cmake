# LeakSanitizer's suppressions compiled into every program and test program of a sanitizer
# build, so that a plain ctest run, gtest's listing of the tests while building, and a program
# started by hand all use them without any environment. The texts are the files below.
set(VIZERAD_LSAN_SUPPRESSION_FILES
    ${PROJECT_SOURCE_DIR}/tests/lsan.supp
    ${PROJECT_SOURCE_DIR}/tests/lsan-toolkit.supp)

function(vizerad_leak_suppressions)
  set(text "")
  foreach(file IN LISTS VIZERAD_LSAN_SUPPRESSION_FILES)
    file(READ ${file} part)
    string(APPEND text "${part}")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endforeach()
  set(source ${PROJECT_BINARY_DIR}/lsan_suppressions.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
       "// Generated from tests/lsan*.supp.\nextern \"C\" const char* __lsan_default_suppressions() {\n  return R\"lsan(@text@)lsan\";\n}\n"
       @ONLY)
  add_library(vizerad_lsan_suppressions OBJECT ${source})

  # Every executable of the build, in every folder.
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:vizerad_lsan_suppressions>)
      endif()
    endforeach()
  endwhile()
endfunction()
