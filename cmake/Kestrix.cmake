# Shared build helpers: warnings, static libraries per concern folder, and
# extension modules that land in the package folder.

function(kestrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local)
  if(KESTRIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kestrix_library(<target> <folder> [LIBS ...]): a static library of every
# .cpp below <folder>; the folder's parent is on the include path.
function(kestrix_library target folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  kestrix_warnings(${target})
endfunction()

# kestrix_module(<name> <package dir> <binding folder> [LIBS ...]): a Python
# extension module built from the binding folder.  Installed into the wheel
# under <package dir>; a development build also drops it into the source
# tree so that tests run against the checkout.
function(kestrix_module name pkgdir folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  pybind11_add_module(${name} MODULE ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  kestrix_warnings(${name})
  if(SKBUILD)
    install(TARGETS ${name} LIBRARY DESTINATION ${pkgdir})
  else()
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY "${PROJECT_SOURCE_DIR}/${pkgdir}")
  endif()
endfunction()

# kestrix_embed_text(<out.cpp> <symbol> <files...>): bakes text files into a
# C++ source as one string constant (used for Python-side set-up code).
function(kestrix_embed_text out symbol)
  set(files ${ARGN})
  add_custom_command(
    OUTPUT "${out}"
    COMMAND Python::Interpreter "${PROJECT_SOURCE_DIR}/cmake/embed_text.py" "${out}" "${symbol}" ${files}
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/embed_text.py"
    VERBATIM)
endfunction()
