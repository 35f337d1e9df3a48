# The hand-over test: two copies of quillby-web behind nginx with the shipped
# configuration, each stopped and started again under load (wrk); no client
# error allowed. scripts/install-deps installs nginx and wrk.
if(TARGET quillby-web)
  add_test(NAME web_handover
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/handover_test.sh $<TARGET_FILE:quillby-web>
                   ${CMAKE_SOURCE_DIR}/share/quillby-web-nginx.conf)
  # Alone: its load (wrk, nginx, two copies) and the timing it checks are its own.
  set_tests_properties(web_handover PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
