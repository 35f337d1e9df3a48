# The place tables: generated at build time from data/pa_places.csv by the host
# program generators/gen_places.cpp, then compiled into qb_places.
add_executable(gen_places ${CMAKE_SOURCE_DIR}/generators/gen_places.cpp
                          ${CMAKE_SOURCE_DIR}/src/places/place_names.cpp)
target_include_directories(gen_places PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(QB_PLACE_DATA ${CMAKE_BINARY_DIR}/generated/place_data.cpp)
add_custom_command(
  OUTPUT ${QB_PLACE_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND gen_places ${CMAKE_SOURCE_DIR}/data/pa_places.csv ${QB_PLACE_DATA}
  DEPENDS gen_places ${CMAKE_SOURCE_DIR}/data/pa_places.csv
  COMMENT "Generating the place tables from data/pa_places.csv"
  VERBATIM)
target_sources(qb_places PRIVATE ${QB_PLACE_DATA})

# The tide stations of Debian's harmonic constituent database (xtide-data, the
# file predict/module.cmake names): generated at build time by the host program
# generators/gen_stations.cpp through libtcd, then compiled into qb_places. The
# generator checks every station's zone against the machine's zone database.
add_executable(gen_stations ${CMAKE_SOURCE_DIR}/generators/gen_stations.cpp
                            ${CMAKE_SOURCE_DIR}/generators/harmonics_db.cpp
                            ${CMAKE_SOURCE_DIR}/src/predict/constituents.cpp)
target_include_directories(gen_stations PRIVATE ${CMAKE_SOURCE_DIR}/src ${QB_TCD_INCLUDE_DIR} ${QB_CCTZ_INCLUDE_DIR})
target_link_libraries(gen_stations PRIVATE ${QB_TCD_LIBRARY} ${QB_CCTZ_LIBRARY})

set(QB_STATION_DATA ${CMAKE_BINARY_DIR}/generated/station_data.cpp)
add_custom_command(
  OUTPUT ${QB_STATION_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND gen_stations ${QB_HARMONICS_TCD} ${QB_STATION_DATA}
  DEPENDS gen_stations ${QB_HARMONICS_TCD}
  COMMENT "Generating the tide stations from ${QB_HARMONICS_TCD}"
  VERBATIM)
target_sources(qb_places PRIVATE ${QB_STATION_DATA})
