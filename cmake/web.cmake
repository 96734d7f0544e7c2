# The web build: the pure libraries, the engine, the store, the headless backend and the simulator
# compiled by emscripten, the programs and test suites run under node (scripts/web; docs/web.md).
# The top CMakeLists includes this file only under emscripten's toolchain.

# Nothing of the desktop: no SDL for the web, and the benchmarks time the native build.
set(SPADETRICKS_DESKTOP OFF CACHE BOOL "Build the SDL2 desktop game")
set(SPADETRICKS_BENCH OFF CACHE BOOL "Build the benchmarks")

# A sequence awaiting another hands over by returning its handle (symmetric transfer): without
# tail calls every hand-over would be a nested call, and a long chain would overflow the stack. The
# whole module needs the engine's tail calls as soon as one function uses them, so all of it is
# compiled with them. A throw inside a sequence ends that sequence alone, as on the desktop, so C++
# exceptions stay on (emscripten turns catching off by default): as WebAssembly's own exceptions,
# which every engine with tail calls has, rather than through JavaScript, whose try around every
# call that may throw made the simulator a quarter slower.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)
# Clang 14 warns that it takes the coroutine traits from libc++ 13's std::experimental, the only
# place that library has them (platform/core/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Programs for node: the host's files as they are (records, traces, stores in temporary folders),
# the exit status returned, memory that grows, and the wasm inside the .js, so that node's fetch
# never looks for it by a URL.
add_link_options(-sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)

# Emscripten's link step runs its JavaScript optimizer under node, which needs Debian's node
# modules (acorn): a node from elsewhere does not look there.
if(EXISTS /usr/share/nodejs)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

# Node runs the programs: node 20 and later have wasm tail calls, node 18 behind a flag. Each .js
# starts with a #! line to the same node, so that tests run it as a program, by its path.
find_program(SPADETRICKS_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
execute_process(COMMAND ${SPADETRICKS_NODE} --version OUTPUT_VARIABLE node_version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^v([0-9]+)" _ "${node_version}")
set(node_command ${SPADETRICKS_NODE})
if(CMAKE_MATCH_1 LESS 20)
  list(APPEND node_command --experimental-wasm-return-call)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${node_command} CACHE STRING "Runs the web build's programs" FORCE)
list(JOIN node_command " " node_line)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web/shebang.js CONTENT "#!/usr/bin/env -S ${node_line}\n")
add_link_options("SHELL:--extern-pre-js ${CMAKE_BINARY_DIR}/web/shebang.js")
string(APPEND CMAKE_CXX_LINK_EXECUTABLE " && chmod +x <TARGET>")
add_link_options("SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/web/node_environment.js")
# The node programs find the Expert's worker module where the build leaves it; a page finds it
# beside its own script.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/web/expert_worker_path.js
     CONTENT "Module['expertWorker'] = '$<TARGET_FILE:spadetricks-expert>';\n")
add_link_options("SHELL:--pre-js ${CMAKE_BINARY_DIR}/web/expert_worker_path.js")

# Host tools run as they are, not under node (the layer check's test).
find_package(Python3 COMPONENTS Interpreter)
if(TARGET Python3::Interpreter)
  set_target_properties(Python3::Interpreter PROPERTIES CROSSCOMPILING_EMULATOR "")
endif()

# The packages the native build finds on the machine, made here from their sources: SQLite from
# third_party/sqlite (scripts/setup --web), GoogleTest from Debian's googletest, CLI11's headers.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/web)
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/web CACHE PATH "CLI11's headers for the web build")

# ---- The page's store: the lock between the game's tabs and the storage permission ----
# (src/platform/web/store/; their glue, store_lock.js and storage_persistence.js, goes with
# whatever links the library, as --pre-js). The page links it; the node programs need none of it.
set(web_store_dir ${CMAKE_CURRENT_LIST_DIR}/../src/platform/web)
add_library(spade_web_store STATIC ${web_store_dir}/store/page_store_lock.cpp ${web_store_dir}/store/storage_persistence.cpp)
target_link_libraries(spade_web_store PUBLIC spade_core PRIVATE spade_warnings)
# Made before the top CMakeLists sets the project's standard: it is set here too.
set_target_properties(spade_web_store PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
target_link_options(spade_web_store INTERFACE "SHELL:--pre-js ${web_store_dir}/store_lock.js"
                    "SHELL:--pre-js ${web_store_dir}/storage_persistence.js")
