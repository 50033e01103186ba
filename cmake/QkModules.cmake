# A shared library of ours, installed beside the tools library (lib/quillomar-kinetta). It finds
# its siblings through $ORIGIN, in the build tree as installed (no padded build path, whose
# empty entries would make the loader search the current folder).
function(qk_install_library target)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION lib/quillomar-kinetta)
endfunction()

# Adds each module folder that exists (and is selected by QK_MODULES), and its tests/<module> folder.
function(qk_module_selected dir out)
  if(QK_MODULES STREQUAL "")
    set(${out} TRUE PARENT_SCOPE)
  elseif(dir IN_LIST QK_MODULES)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(qk_add_modules)
  if(NOT QK_MODULES STREQUAL "")
    # Small helpers every module may use.
    list(APPEND QK_MODULES libs/filtertext libs/ffhandles libs/numbertext libs/process libs/logsink)
    # The conversion library renders project inputs through the project library.
    if("libs/fflib" IN_LIST QK_MODULES)
      list(APPEND QK_MODULES libs/slideshow)
    endif()
  endif()
  foreach(dir IN LISTS ARGN)
    qk_module_selected(${dir} selected)
    if(selected AND EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
  if(QK_BUILD_TESTS)
    add_subdirectory(tests/support)
    foreach(dir IN LISTS ARGN)
      qk_module_selected(${dir} selected)
      if(selected AND EXISTS ${CMAKE_SOURCE_DIR}/tests/${dir}/CMakeLists.txt)
        add_subdirectory(tests/${dir})
      endif()
    endforeach()
  endif()
endfunction()
