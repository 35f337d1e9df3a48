# The web page's tests, run by node: its date and URL rules alone (web_page_state),
# the drawn chart's arithmetic, formats, messages and kept places (web_page_model),
# and the page in Debian's chromium (headless) against the real quillby-web
# (web_browser; browser_test.mjs starts the server on a free loopback port).
# scripts/install-deps installs chromium and the browser test's npm packages.
find_program(QB_NODE node REQUIRED)
add_test(NAME web_page_state COMMAND ${QB_NODE} --test ${CMAKE_CURRENT_LIST_DIR}/page_state_test.mjs)
add_test(NAME web_page_model COMMAND ${QB_NODE} --test ${CMAKE_CURRENT_LIST_DIR}/page_model_test.mjs)
if(TARGET quillby-web AND TARGET quillby-predict)
  add_test(NAME web_browser
           COMMAND ${QB_NODE} ${CMAKE_CURRENT_LIST_DIR}/browser_test.mjs
                   --server $<TARGET_FILE:quillby-web> --tool $<TARGET_FILE:quillby-predict>
                   --out ${CMAKE_BINARY_DIR}/web_browser)
  set_tests_properties(web_browser PROPERTIES TIMEOUT 300)
  # Lighthouse (desktop and mobile) and axe over every view, with a screenshot of each.
  add_test(NAME web_audit
           COMMAND ${QB_NODE} ${CMAKE_CURRENT_LIST_DIR}/audit.mjs
                   --server $<TARGET_FILE:quillby-web> --out ${CMAKE_BINARY_DIR}/web_audit)
  set_tests_properties(web_audit PROPERTIES TIMEOUT 300)
  # The page over HTTPS with a certificate made for the test (openssl).
  add_test(NAME web_browser_https
           COMMAND ${QB_NODE} ${CMAKE_CURRENT_LIST_DIR}/https_test.mjs
                   --server $<TARGET_FILE:quillby-web> --tool $<TARGET_FILE:quillby-predict>)
  set_tests_properties(web_browser_https PROPERTIES TIMEOUT 120)
endif()
