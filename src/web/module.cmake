# The web server's library: GnuTLS for HTTPS, and the page's files compiled in
# by generators/gen_page_files.cpp (every file of src/web/page/ but its README.md),
# each also gzip-compressed (zlib, which also compresses the API's text answers).
pkg_check_modules(GNUTLS REQUIRED IMPORTED_TARGET gnutls)
target_link_libraries(qb_web PUBLIC PkgConfig::GNUTLS Threads::Threads PRIVATE ZLIB::ZLIB)

add_executable(gen_page_files ${CMAKE_SOURCE_DIR}/generators/gen_page_files.cpp ${CMAKE_SOURCE_DIR}/src/web/gzip.cpp)
target_include_directories(gen_page_files PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gen_page_files PRIVATE ZLIB::ZLIB)
set(QB_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/web/page)
file(GLOB_RECURSE QB_PAGE_INPUTS CONFIGURE_DEPENDS RELATIVE ${QB_PAGE_DIR} ${QB_PAGE_DIR}/*)
list(FILTER QB_PAGE_INPUTS EXCLUDE REGEX "(^|/)(README\\.md|\\.[^/]*)$")
list(SORT QB_PAGE_INPUTS)
list(TRANSFORM QB_PAGE_INPUTS PREPEND ${QB_PAGE_DIR}/ OUTPUT_VARIABLE QB_PAGE_PATHS)
set(QB_PAGE_CPP ${CMAKE_BINARY_DIR}/generated/web/page_files.cpp)
add_custom_command(
  OUTPUT ${QB_PAGE_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/web
  COMMAND gen_page_files ${QB_PAGE_CPP} ${QB_PAGE_DIR} ${QB_PAGE_INPUTS}
  DEPENDS gen_page_files ${QB_PAGE_PATHS}
  COMMENT "Compiling in the web page's files"
  VERBATIM)
target_sources(qb_web PRIVATE ${QB_PAGE_CPP})
