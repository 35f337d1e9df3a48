# The place tables: generated at build time from data/pa_places.csv by the host
# program tools/gen_places.cpp, then compiled into qb_places.
add_executable(gen_places ${CMAKE_SOURCE_DIR}/tools/gen_places.cpp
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
