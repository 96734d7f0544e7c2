# SQLite for the web build: the amalgamation that scripts/setup --web makes from Debian's source of
# the desktop library's version. One thread, and no extensions loaded from files.
set(SPADETRICKS_SQLITE_DIR ${PROJECT_SOURCE_DIR}/third_party/sqlite CACHE PATH "SQLite's amalgamation for the web build")
if(NOT EXISTS ${SPADETRICKS_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "No SQLite amalgamation in ${SPADETRICKS_SQLITE_DIR}: run scripts/setup --web")
endif()
enable_language(C)
if(NOT TARGET SQLite::SQLite3)
  add_library(spade_sqlite3 STATIC ${SPADETRICKS_SQLITE_DIR}/sqlite3.c)
  target_include_directories(spade_sqlite3 SYSTEM PUBLIC ${SPADETRICKS_SQLITE_DIR})
  target_compile_definitions(spade_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
  add_library(SQLite::SQLite3 ALIAS spade_sqlite3)
endif()
file(STRINGS ${SPADETRICKS_SQLITE_DIR}/sqlite3.h version_line REGEX "^#define SQLITE_VERSION +\"")
string(REGEX MATCH "[0-9.]+" SQLite3_VERSION "${version_line}")
# On the desktop sqlite3.h is a system header that every file may include, the tests among them.
include_directories(SYSTEM ${SPADETRICKS_SQLITE_DIR})
set(SQLite3_FOUND TRUE)
