# The constituents' node factors and equilibrium arguments of 1900..2100:
# generated at build time from Debian's harmonic constituent database
# (xtide-data) by the host program generators/gen_tide_years.cpp through libtcd,
# then compiled into qb_predict. Nothing is read at run time.
find_path(QB_TCD_INCLUDE_DIR tcd.h REQUIRED)
find_library(QB_TCD_LIBRARY tcd REQUIRED)
set(QB_HARMONICS_TCD /usr/share/xtide/harmonics-dwf-20191229-free.tcd
    CACHE FILEPATH "Harmonic constituent database (TCD) the yearly tide factors are generated from")
if(NOT EXISTS ${QB_HARMONICS_TCD})
  message(FATAL_ERROR "No harmonic constituent database at ${QB_HARMONICS_TCD} (Debian package xtide-data)")
endif()

add_executable(gen_tide_years ${CMAKE_SOURCE_DIR}/generators/gen_tide_years.cpp
                              ${CMAKE_SOURCE_DIR}/generators/harmonics_db.cpp
                              ${CMAKE_SOURCE_DIR}/src/predict/constituents.cpp)
target_include_directories(gen_tide_years PRIVATE ${CMAKE_SOURCE_DIR}/src ${QB_TCD_INCLUDE_DIR})
target_link_libraries(gen_tide_years PRIVATE ${QB_TCD_LIBRARY})

set(QB_CONSTITUENT_YEARS ${CMAKE_BINARY_DIR}/generated/constituent_years_data.cpp)
add_custom_command(
  OUTPUT ${QB_CONSTITUENT_YEARS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND gen_tide_years ${QB_HARMONICS_TCD} ${QB_CONSTITUENT_YEARS}
  DEPENDS gen_tide_years ${QB_HARMONICS_TCD}
  COMMENT "Generating the yearly tide factors from ${QB_HARMONICS_TCD}"
  VERBATIM)
target_sources(qb_predict PRIVATE ${QB_CONSTITUENT_YEARS})
# The tide sums are compared bit for bit with their stepwise form: no fused multiply-add.
target_compile_options(qb_predict PRIVATE -ffp-contract=off)
# The tide's column loops run faster unrolled.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/predict/tide.cpp PROPERTIES COMPILE_OPTIONS -funroll-loops)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/predict/activity.cpp PROPERTIES COMPILE_OPTIONS -O3)
