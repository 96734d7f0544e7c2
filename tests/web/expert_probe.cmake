# The Expert's worker in a real browser: a page's module that asks it as the game does
# (expert_probe.cpp), and the test that drives it in headless Chromium (expert_worker_test.mjs),
# when Chromium and the npm test packages are there (scripts/setup --web).
add_executable(spadetricks-expert-probe web/expert_probe.cpp)
target_link_libraries(spadetricks-expert-probe PRIVATE spade_expert spade_warnings)
# A page's module, not a node program: none of the node programs' options.
set_property(TARGET spadetricks-expert-probe PROPERTY LINK_OPTIONS
             -fwasm-exceptions -mtail-call --no-entry -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1)

find_program(SPADETRICKS_CHROMIUM NAMES chromium chromium-browser NO_CMAKE_FIND_ROOT_PATH)
if(SPADETRICKS_CHROMIUM AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/web/node_modules/playwright-core)
  add_test(NAME web_expert_worker_in_chromium
           COMMAND ${SPADETRICKS_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/expert_worker_test.mjs test
                   $<TARGET_FILE:spadetricks-expert-probe> $<TARGET_FILE:spadetricks-expert>)
  set_tests_properties(web_expert_worker_in_chromium PROPERTIES ENVIRONMENT CHROMIUM=${SPADETRICKS_CHROMIUM}
                       LABELS web TIMEOUT 300)
endif()
