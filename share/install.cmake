# `make install`: the programs, their man pages, the desktop entry and its
# icon, the web server's systemd unit and its nginx example in the usual
# places under the prefix. Every file installed is also
# listed (relative to the prefix) in <build>/installed_files.txt, which
# share/uninstall.cmake reads for `make uninstall`.
include(GNUInstallDirs)

set(QB_INSTALLED "")
foreach(prog quillby quillby-predict quillby-web)
  if(TARGET ${prog})
    install(TARGETS ${prog} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND QB_INSTALLED ${CMAKE_INSTALL_BINDIR}/${prog})
  endif()
endforeach()

foreach(page quillby.1 quillby-predict.1 quillby-web.1)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND QB_INSTALLED ${CMAKE_INSTALL_MANDIR}/man1/${page})
endforeach()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillby.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
list(APPEND QB_INSTALLED ${CMAKE_INSTALL_DATADIR}/applications/quillby.desktop)

foreach(size IN LISTS QB_ICON_SIZES)
  set(dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  install(FILES ${QB_ICON_DIR}/${size}/quillby.png DESTINATION ${dir})
  list(APPEND QB_INSTALLED ${dir}/quillby.png)
endforeach()

# The unit runs the program where it is installed: the prefix is the one of
# the install (`cmake --install --prefix`), not of the configure.
install(CODE "
  file(READ \"${CMAKE_CURRENT_LIST_DIR}/quillby-web.service\" unit)
  string(REPLACE \"ExecStart=/usr/local/bin/quillby-web\"
         \"ExecStart=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillby-web\" unit \"\${unit}\")
  set(to \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/quillby-web.service\")
  message(STATUS \"Installing: \${to}\")
  file(WRITE \"\${to}\" \"\${unit}\")
")
list(APPEND QB_INSTALLED lib/systemd/system/quillby-web.service)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillby-web-nginx.conf DESTINATION ${CMAKE_INSTALL_DOCDIR})
list(APPEND QB_INSTALLED ${CMAKE_INSTALL_DOCDIR}/quillby-web-nginx.conf)

list(JOIN QB_INSTALLED "\n" QB_INSTALLED_TEXT)
file(WRITE ${CMAKE_BINARY_DIR}/installed_files.txt "${QB_INSTALLED_TEXT}\n")
