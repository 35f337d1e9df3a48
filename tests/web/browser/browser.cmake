# The web page in Debian's chromium (headless) against the real quillby-web: a ctest
# entry that runs browser_test.mjs, which starts the server on a free loopback port.
# scripts/install-deps installs chromium and the script's npm packages.
if(TARGET quillby-web AND TARGET quillby-predict)
  find_program(QB_NODE node REQUIRED)
  add_test(NAME web_browser
           COMMAND ${QB_NODE} ${CMAKE_CURRENT_LIST_DIR}/browser_test.mjs
                   --server $<TARGET_FILE:quillby-web> --tool $<TARGET_FILE:quillby-predict>
                   --out ${CMAKE_BINARY_DIR}/web_browser)
  set_tests_properties(web_browser PROPERTIES TIMEOUT 300)
endif()
