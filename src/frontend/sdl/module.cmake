# The window front end links SDL2. Its icon is drawn by sdl_icon.cpp; the
# host program generators/gen_icon.cpp writes it out as the desktop icon's PNGs.
if(TARGET qb_frontend_sdl)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  # Xlib itself for its error handlers (a window destroyed from outside, a lost display).
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  target_link_libraries(qb_frontend_sdl PUBLIC PkgConfig::SDL2 PkgConfig::X11)

  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  add_executable(gen_icon ${CMAKE_SOURCE_DIR}/generators/gen_icon.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/sdl_icon.cpp)
  target_include_directories(gen_icon PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(gen_icon PRIVATE PkgConfig::PNG)

  set(QB_ICON_SIZES 16 32 48 64 128 256)
  set(QB_ICON_DIR ${CMAKE_BINARY_DIR}/generated/icons)
  set(QB_ICON_PNGS "")
  foreach(size IN LISTS QB_ICON_SIZES)
    list(APPEND QB_ICON_PNGS ${QB_ICON_DIR}/${size}/quillby.png)
  endforeach()
  add_custom_command(
    OUTPUT ${QB_ICON_PNGS}
    COMMAND gen_icon ${QB_ICON_DIR} ${QB_ICON_SIZES}
    DEPENDS gen_icon
    COMMENT "Drawing the desktop icon"
    VERBATIM)
  add_custom_target(quillby_icons ALL DEPENDS ${QB_ICON_PNGS})
  set(QB_ICON_SIZES ${QB_ICON_SIZES} PARENT_SCOPE)
  set(QB_ICON_DIR ${QB_ICON_DIR} PARENT_SCOPE)
endif()
