# The compiled-in fonts: generated at build time from Debian's font packages by
# the host program generators/gen_fonts.cpp, then compiled into qb_pc.
# - font_8x8: console-data's cp865-8x8, the same face as cp850-8x8 but in CP437
#   order except at 9B 9D AF (its o-slash, O-slash and currency sign); those
#   three come by Unicode from cp857-8x8, the same face again with a table.
# - font_8x16: default8x16, read through its Unicode table.
# - Stroked faces from hershey-fonts-data: Triplex (rowmant), Small (rowmans),
#   Sans Serif (futural).
find_package(ZLIB REQUIRED)
add_executable(gen_fonts ${CMAKE_SOURCE_DIR}/generators/gen_fonts.cpp ${CMAKE_SOURCE_DIR}/src/pc/cp437.cpp)
target_include_directories(gen_fonts PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gen_fonts PRIVATE ZLIB::ZLIB)

set(QB_CONSOLEFONTS /usr/share/consolefonts)
set(QB_HERSHEY /usr/share/hershey-fonts)
set(QB_FONT_INPUTS
    ${QB_CONSOLEFONTS}/cp865-8x8.psf.gz ${QB_CONSOLEFONTS}/cp857-8x8.psf.gz
    ${QB_CONSOLEFONTS}/default8x16.psf.gz
    ${QB_HERSHEY}/rowmant.jhf ${QB_HERSHEY}/rowmans.jhf ${QB_HERSHEY}/futural.jhf)
set(QB_FONTS_H ${CMAKE_BINARY_DIR}/generated/pc/fonts.h)
set(QB_FONTS_CPP ${CMAKE_BINARY_DIR}/generated/pc/fonts.cpp)
add_custom_command(
  OUTPUT ${QB_FONTS_H} ${QB_FONTS_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/pc
  COMMAND gen_fonts ${QB_FONTS_H} ${QB_FONTS_CPP}
          --bitmap font_8x8 8 ${QB_CONSOLEFONTS}/cp865-8x8.psf.gz
              --cp437-order-except 9B,9D,AF --fill ${QB_CONSOLEFONTS}/cp857-8x8.psf.gz
          --bitmap font_8x16 16 ${QB_CONSOLEFONTS}/default8x16.psf.gz
          --stroked font_triplex ${QB_HERSHEY}/rowmant.jhf
          --stroked font_small ${QB_HERSHEY}/rowmans.jhf
          --stroked font_sans_serif ${QB_HERSHEY}/futural.jhf
  DEPENDS gen_fonts ${QB_FONT_INPUTS}
  COMMENT "Generating the fonts from console-data and hershey-fonts-data"
  VERBATIM)
target_sources(qb_pc PRIVATE ${QB_FONTS_H} ${QB_FONTS_CPP})

# IANA time zones of the database's stations and --tz: cctz (Debian libcctz-dev),
# reading the machine's zone database (tzdata) at run time.
find_path(QB_CCTZ_INCLUDE_DIR cctz/time_zone.h REQUIRED)
find_library(QB_CCTZ_LIBRARY cctz REQUIRED)
target_include_directories(qb_pc PRIVATE ${QB_CCTZ_INCLUDE_DIR})
target_link_libraries(qb_pc PUBLIC ${QB_CCTZ_LIBRARY})

# The print service's queues and IPP printers: libcups (Debian libcups2-dev).
find_package(Cups REQUIRED)
target_link_libraries(qb_pc PUBLIC Cups::Cups Threads::Threads)
